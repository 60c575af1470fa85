// The main screen on its real screen file: level choice, credits, links and their guards.

#include <gtest/gtest.h>

#include "core/GameState.h"
#include "core/Settings.h"
#include "screens/MainController.h"
#include "support/TestWorld.h"

namespace cz::test {
namespace {

// Runs the main screen inside a TestWorld: the fixture loads it and lets its opening animation
// pass, then each test taps objects found by path or tag, advances time, and reads back the scene,
// the game state, the opened addresses and the sounds. Buttons act after a delay, so the waits
// between a tap and its checks are part of what is tested. GameState is shared by the whole
// process, so the destructor resets it for the next test.
struct MainScreenTest : ::testing::Test {
    MainScreenTest() {
        world.assets.put("Audios/pop.wav", silentWav(0.1));
        world.addAppScreens();
        world.load("Main");
        // Must outlast the title's slide: the first test reads its final position with no wait of
        // its own.
        world.seconds(0.7);
    }
    ~MainScreenTest() override { GameState::resetForTests(); }
    GameObject* tagged(const std::string& tag) {
        GameObject* found = nullptr;
        forEachInTree(world.engine->sceneRoot(), [&](GameObject* o) {
            // The walk cannot be stopped from here, so the check on found keeps the first match
            // instead of the last; with no match the result is null.
            if (!found && o->tag == tag) found = o;
        });
        return found;
    }
    bool creditsShown() { return world.find("Creditos")->activeInHierarchy(); }
    TestWorld world;
};

TEST_F(MainScreenTest, TheTitleSlidesIntoPlace) { EXPECT_EQ(world.find("Title")->worldPosition(), (Vec3{512, 600, 1})); }

// The second tap comes five frames after the first, while the first choice is pending. The play
// count staying at 1 shows it was refused at once, and level 2 after the menu opens shows it was
// not merely delayed.
TEST_F(MainScreenTest, ALevelChosenTwiceStoresOnlyTheFirstAndOpensTheMenuOnce) {
    world.tap(tagged("Level2"));
    EXPECT_EQ(world.audio.playCount(), 1);
    EXPECT_FLOAT_EQ(tagged("Level2")->localScale.x, 1);  // a click sound, no pulse
    world.frames(5);
    world.tap(tagged("Level3"));
    EXPECT_EQ(world.audio.playCount(), 1);
    world.seconds(0.3);
    EXPECT_EQ(GameState::Instance().CurrentLevelSelected(), 2);
    world.seconds(0.5);
    EXPECT_EQ(world.engine->sceneName(), "Menu");
    EXPECT_EQ(GameState::Instance().CurrentLevelSelected(), 2);
}

TEST_F(MainScreenTest, WhileTheInformationButtonWaitsOtherButtonsAreIgnored) {
    world.tap(world.find("Info"));
    world.frames(3);
    world.tap(world.find("Books"));
    world.tap(world.find("Publisher"));
    world.tap(tagged("Level1"));
    world.seconds(0.3);
    EXPECT_TRUE(creditsShown());
    // Gives an ignored tap time to act late, so the empty list means never rather than not yet.
    world.seconds(1);
    EXPECT_TRUE(world.browser.opened.empty());
    EXPECT_EQ(world.engine->sceneName(), "Main");
    // The panel covers the level buttons; its close button hides it again.
    world.tap(tagged("Level1"));
    // Longer than the 0.8 s in which a level choice opens the menu above, so still being on Main
    // proves the tap was stopped.
    world.seconds(1);
    EXPECT_EQ(world.engine->sceneName(), "Main");
    world.tap(world.find("Creditos/Close"));
    world.seconds(0.3);
    EXPECT_FALSE(creditsShown());
}

TEST_F(MainScreenTest, TheLinksOpenTheirAddressesForEveryLanguage) {
    const Settings& s = Settings::current();
    for (const char* language : {"ES", "VAL", "EN"}) {
        GameState::Instance().setLanguage(language);
        // Cleared each round so that entries 0 and 1 belong to this language.
        world.browser.opened.clear();
        world.tap(world.find("Books"));
        // Lets the first link finish, since a button tapped while another waits is ignored.
        world.seconds(0.3);
        world.tap(world.find("Publisher"));
        world.seconds(0.3);
        ASSERT_EQ(world.browser.opened.size(), 2u);
        EXPECT_EQ(world.browser.opened[0], s.booksUrl) << language;
        EXPECT_EQ(world.browser.opened[1], std::string(language) == "ES" ? s.publisherUrlEs : s.publisherUrlCat);
    }
    GameState::Instance().setLanguage("ES");
    auto* main = world.find("Controller")->getComponent<MainController>();
    main->showCreditos();
    world.browser.opened.clear();
    main->startSequence(main->clickLinkAtInfo(world.find("Creditos/Scroll/Content/Link")));
    world.seconds(0.2);
    EXPECT_EQ(world.browser.opened, std::vector<std::string>{s.privacyUrl});
}

TEST_F(MainScreenTest, TheHotspotMovesOnlyOverThePlainCredits) {
    auto* main = world.find("Controller")->getComponent<MainController>();
    GameObject* link = world.find("Creditos/Scroll/Content/Link");
    const Vec3 fromData = link->localPosition;
    main->showCreditos();  // the rich label is the visible one
    EXPECT_EQ(link->localPosition, fromData);
    // The labels are swapped while the credits are hidden because showCreditos places the hotspot
    // when it is called.
    main->hideCreditos();
    world.find("Creditos/Scroll/Content/Rich")->setActive(false);
    world.find("Creditos/Scroll/Content/Plain")->setActive(true);
    main->showCreditos();
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(link->localPosition, (Vec3{-33, -2371, 0}));
    EXPECT_FALSE(world.find("Creditos/Scroll/Content/Plain")->getComponent<Label>()->text.empty());
}

}  // namespace
}  // namespace cz::test
