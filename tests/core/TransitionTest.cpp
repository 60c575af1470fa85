// Screen changes: the loading screen, the 0.5 s fades on both sides and the back button.

#include <gtest/gtest.h>

#include "core/CoreScenes.h"
#include "core/FadeScript.h"
#include "core/GameState.h"
#include "support/TestWorld.h"
#include "toolkit/Sprite.h"

namespace cz::test {
namespace {

struct TransitionTest : ::testing::Test {
    TransitionTest() {
        world.assets.put("Sprites/blanco.png", fakePng(16, 16));
        world.addScene("Loading", kLoadingScreen);
        world.addScene("Main", kMainScreen);
        world.addScene("Menu", kBackScreen);
    }
    float overlayAlpha() { return world.find("FadeScene")->getComponent<TiledSprite>()->color.a; }
    FadeScript* fade() { return world.find("FadeScene")->getComponent<FadeScript>(); }
    TestWorld world;
};

TEST_F(TransitionTest, TheLoadingScreenFadesOutThenMainFadesIn) {
    world.load("Loading");
    EXPECT_EQ(world.log.count("Init GAMESTATE*********"), 1);
    EXPECT_FLOAT_EQ(overlayAlpha(), 1);  // opaque at creation, then cleared by goToScene's first step
    world.frames(1);
    EXPECT_NEAR(overlayAlpha(), 0.033332f, 1e-4);
    world.frames(29);
    EXPECT_EQ(world.engine->sceneName(), "Loading");
    world.frames(1);  // 31 frames cover 0.5 s
    EXPECT_EQ(world.engine->sceneName(), "Main");
    EXPECT_FLOAT_EQ(overlayAlpha(), 1);
    world.frames(30);
    EXPECT_GT(overlayAlpha(), 0);
    EXPECT_TRUE(fade()->fading());
    world.frames(1);
    EXPECT_FLOAT_EQ(overlayAlpha(), 0);
    EXPECT_FALSE(fade()->fading());  // stops updating at exactly 0
    EXPECT_EQ(world.log.count("Init GAMESTATE*********"), 1);
}

TEST_F(TransitionTest, GoToSceneFromAClearOverlayLoadsHalfASecondLater) {
    world.load("Main");
    world.find("Title")->addComponent<Sprite>();  // any component can own the change
    Component* owner = world.find("Title")->components().front().get();
    owner->startSequence(fade()->goToScene("Menu", nullptr));  // the form with a sound
    EXPECT_FLOAT_EQ(fade()->currentAlpha(), 0);
    world.frames(30);
    EXPECT_EQ(world.engine->sceneName(), "Main");
    world.frames(1);
    EXPECT_EQ(world.engine->sceneName(), "Menu");
}

TEST_F(TransitionTest, AChangeDuringAFadeInRestartsFromClear) {
    world.load("Main");
    world.engine->loadScene("Menu");
    world.frames(10);  // fading in
    ASSERT_TRUE(fade()->fading());
    ASSERT_GT(overlayAlpha(), 0.5f);
    world.tap(world.find("Back"));
    world.frames(18);  // the back button's 0.3 s wait
    world.frames(1);
    EXPECT_NEAR(fade()->currentAlpha(), 0, 0.05);  // uncovered, then darkening again
    world.seconds(0.5);
    EXPECT_EQ(world.engine->sceneName(), "Main");
}

TEST_F(TransitionTest, ASecondChangeWhileOneIsUnderWayKeepsTheFirstFade) {
    world.load("Main");
    world.find("Title")->addComponent<Sprite>();
    Component* owner = world.find("Title")->components().front().get();
    owner->startSequence(fade()->goToScene("Menu"));
    world.frames(12);  // 0.2 s: the overlay is 0.4 opaque
    owner->startSequence(fade()->goToScene("Loading"));  // a second tap's change
    EXPECT_EQ(world.log.count("Ya se está cambiando a la pantalla Menu; se ignora el cambio a Loading."), 1);
    EXPECT_NEAR(overlayAlpha(), 0.4, 0.05);  // not cleared again
    world.frames(18);
    EXPECT_NEAR(overlayAlpha(), 1, 0.05);  // opaque when the screen changes
    world.frames(1);
    EXPECT_EQ(world.engine->sceneName(), "Menu");
    world.seconds(1);
    EXPECT_EQ(world.engine->sceneName(), "Menu");
}

TEST_F(TransitionTest, TheBackButtonIgnoresASecondTapAndChangesScreenOnce) {
    world.load("Menu");
    world.frames(1);
    world.tap(world.find("Back"));
    world.frames(2);
    world.tap(world.find("Back"));  // within 0.1 s
    EXPECT_EQ(world.audio.playCount(), 0);  // no click sound asset in this world: silent, no crash
    world.seconds(0.3 + 0.5);
    EXPECT_EQ(world.engine->sceneName(), "Main");
    world.seconds(1);
    EXPECT_EQ(world.engine->sceneName(), "Main");
}

}  // namespace
}  // namespace cz::test
