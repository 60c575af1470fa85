// Button feedback (press pulse, blocking, click sounds) and the message box.

#include <gtest/gtest.h>

#include "core/ButtonUIScript.h"
#include "core/ClickGuard.h"
#include "core/CoreScenes.h"
#include "core/ModalController.h"
#include "support/TestWorld.h"
#include "toolkit/Label.h"
#include "toolkit/Sprite.h"

namespace cz::test {
namespace {

struct ButtonTest : ::testing::Test {
    ButtonTest() {
        world.assets.put("Audios/pop.wav", silentWav(0.1));
        world.assets.put("Audios/Click2.wav", silentWav(0.05));
        world.addScene("Menu", kBackScreen);
        world.load("Menu");
        back = world.find("Back");
        ui = back->getComponent<ButtonUIScript>();
    }
    TestWorld world;
    GameObject* back = nullptr;
    ButtonUIScript* ui = nullptr;
};

TEST_F(ButtonTest, EffectScalePulsesPlaysAndBlocksForATenthOfASecond) {
    ui->effectScale(back, true);
    EXPECT_TRUE(ui->getBlocked());
    EXPECT_EQ(world.audio.playCount(), 1);
    world.frames(3);  // 0.05 s: at the bottom of the pulse
    EXPECT_NEAR(back->localScale.x, 0.95, 0.005);
    ui->effectScale(back, true);  // inside the window: nothing at all
    EXPECT_EQ(world.audio.playCount(), 1);
    world.frames(4);  // 7 frames of 0.016666 s cover 0.1 s
    EXPECT_FLOAT_EQ(back->localScale.x, 1);
    EXPECT_FALSE(ui->getBlocked());
    ui->effectScale(back, true);  // 0.1 s later: the full pulse again
    EXPECT_EQ(world.audio.playCount(), 2);
    EXPECT_TRUE(ui->getBlocked());
}

TEST_F(ButtonTest, ExplicitBlockingIsStillClearedByThePendingUnblock) {
    ui->effectScale(back, false);
    ui->setBlocked(true);
    world.seconds(0.1);
    EXPECT_FALSE(ui->getBlocked());
}

TEST_F(ButtonTest, TheClickPlayerIsMadeOnceAndKeepsItsFirstClip) {
    ui->effectScale(back, false);
    EXPECT_EQ(back->getComponent<AudioSource>(), nullptr);  // no sound asked: no player
    ui->playSoundClickSecondary();
    auto* player = back->getComponent<AudioSource>();
    ASSERT_NE(player, nullptr);
    const ClipId secondary = player->clip();
    ui->playSoundClick();  // replays the first clip
    EXPECT_EQ(player->clip(), secondary);
    EXPECT_EQ(world.audio.clipOf(1), secondary);
    int players = 0;
    for (auto& c : back->components()) players += dynamic_cast<AudioSource*>(c.get()) != nullptr;
    EXPECT_EQ(players, 1);
}

TEST_F(ButtonTest, ABrokenClickSoundLeavesTheButtonSilent) {
    world.assets.put("Audios/pop.wav", std::string("RIFF broken"));  // before the first click loads it
    ui->effectScale(back, true);
    EXPECT_EQ(world.audio.playCount(), 0);
    EXPECT_TRUE(ui->getBlocked());  // the pulse still runs
    EXPECT_EQ(world.log.count("El sonido \"Audios/pop\" no se puede leer (Audios/pop.ogg o .wav); se deja sin sonido."), 1);
}

TEST_F(ButtonTest, SpriteFeedbackChangesOnlyWhatIsSet) {
    auto* sprite = back->addComponent<Sprite>();
    sprite->spriteName = "boton";
    ui->showSpriteDown(back);
    ui->showSpriteUp(back);
    EXPECT_EQ(sprite->spriteName, "boton");  // empty names: no change
    GameObject* caption = world.find("Modal/Text");
    ui->goLabelButton = caption;
    ui->kSpriteNameDown = "boton_pulsado";
    ui->kSpriteNameUp = "boton";
    ui->showSpriteDown(back);
    EXPECT_EQ(sprite->spriteName, "boton_pulsado");
    EXPECT_EQ(caption->localPosition, (Vec3{2, -2, 0}));
    ui->showSpriteUp(back);
    EXPECT_EQ(sprite->spriteName, "boton");
    EXPECT_EQ(caption->localPosition, (Vec3{0, 0, 0}));
}

TEST_F(ButtonTest, TheMessageBoxShowsItsTextAndClosesOnceWhenTappedTwice) {
    auto* modal = world.find("Modal")->getComponent<ModalController>();
    modal->showWithMessage("No hay conexión a internet");
    EXPECT_TRUE(world.find("Modal")->activeInHierarchy());
    EXPECT_EQ(world.find("Modal/Text")->getComponent<Label>()->text, "No hay conexión a internet");
    world.frames(1);
    world.tap(world.find("Modal"));
    world.frames(2);
    world.tap(world.find("Modal"));
    EXPECT_EQ(world.log.count("Click Modal"), 2);
    world.seconds(0.2);
    EXPECT_FALSE(world.find("Modal")->activeInHierarchy());
    modal->showWithMessage("otra");
    world.seconds(0.3);
    EXPECT_TRUE(world.find("Modal")->activeInHierarchy());  // the second tap's close died with the hide
}

TEST_F(ButtonTest, AGuardedClickTestsItsFlagsWaitsActsAndReleasesTheScreenWhenAsked) {
    struct Case {
        ClickGuard::Release release;
        bool flagWhenActing, flagAfter;
    };
    const Case cases[] = {{ClickGuard::Release::AfterAction, true, false},
                          {ClickGuard::Release::BeforeAction, false, false},
                          {ClickGuard::Release::Never, true, true}};
    for (const Case& c : cases) {
        bool screenBlocked = false;
        const int plays = world.audio.playCount();
        std::vector<bool> actions;  // the screen flag seen by each action
        auto act = [&] { actions.push_back(screenBlocked); };
        const ClickGuard guard{.screenBlocked = &screenBlocked, .release = c.release};
        ui->startSequence(guardedClick(back, guard, act));
        EXPECT_TRUE(screenBlocked);
        EXPECT_EQ(world.audio.playCount(), plays + 1);  // the pulse and its sound
        ui->startSequence(guardedClick(back, guard, act));  // a second tap while the first runs
        world.seconds(0.3);
        EXPECT_EQ(actions, std::vector<bool>{c.flagWhenActing});
        EXPECT_EQ(screenBlocked, c.flagAfter);
    }
    // A held button is still unblocked by its pulse's pending unblock; with the sound alone it
    // stays blocked for good, and only a guard that skips the button's flag still runs.
    ui->startSequence(guardedClick(back, {.holdButton = true}, [] {}));
    world.seconds(0.5);
    EXPECT_FALSE(ui->getBlocked());
    ui->startSequence(guardedClick(back, {.feedback = ClickGuard::Feedback::Sound, .holdButton = true}, [] {}));
    world.seconds(0.5);
    EXPECT_TRUE(ui->getBlocked());
    int runs = 0;
    ui->startSequence(guardedClick(back, {}, [&] { ++runs; }));
    ui->startSequence(guardedClick(back, {.testButton = false}, [&] { ++runs; }));
    world.seconds(0.3);
    EXPECT_EQ(runs, 1);
}

// The buttons that answer at once (the film panel's, the browser's steps, a song in a list): what
// runs in the tap itself, what after the wait, the button's flag at each moment and its click.
TEST(GuardedClickAtOnce, ActsInTheTapFreesTheButtonWhenAskedAndWaitsOnlyForWhatFollows) {
    using F = ClickGuard::Feedback;
    using Free = ClickGuard::Free;
    struct Case {
        const char* name;
        ClickGuard guard;
        bool withAct;
        bool blockedAtOnce, blockedAfterWait;  // the button's flag just after the tap, and 0.3 s on
        const char* clip;                       // the one clip the tap started
        bool pulsed;
        bool endsWithTheTap;  // nothing after the wait and no flag to free: the click is over at once
    };
    const Case cases[] = {
        {"pulse", {}, true, true, false, "Audios/pop", true, false},
        {"pulse, freed at once", {.freeButton = Free::AfterFeedback}, true, false, false, "Audios/pop", true, false},
        {"held, freed after the wait",
         {.feedback = F::Sound, .holdButton = true, .freeButton = Free::AfterWait},
         false,
         true,
         false,
         "Audios/pop",
         false,
         false},
        {"softer click alone", {.feedback = F::SecondarySound}, false, false, false, "Audios/Click2", false, true},
        {"pulse with the softer click", {.feedback = F::SecondaryPulse}, true, true, false, "Audios/Click2", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        world.assets.put("Audios/pop.wav", silentWav(0.1));
        world.assets.put("Audios/Click2.wav", silentWav(0.05));
        world.addScene("Menu", kBackScreen);
        world.load("Menu");
        GameObject* back = world.find("Back");
        auto* ui = back->getComponent<ButtonUIScript>();
        std::vector<std::string> done;
        std::function<void()> act;
        if (c.withAct) act = [&] { done.push_back("act"); };
        ui->startSequence(guardedClick(back, c.guard, act, [&] { done.push_back("at once"); }));
        EXPECT_EQ(done, std::vector<std::string>{"at once"});  // inside the tap, before any frame
        EXPECT_EQ(ui->getBlocked(), c.blockedAtOnce);
        EXPECT_EQ(world.sounds.played, std::vector<std::string>{c.clip});
        EXPECT_EQ(ui->sequenceCount() == 0, c.endsWithTheTap);
        world.frames(3);
        EXPECT_EQ(back->localScale.x < 1, c.pulsed);
        world.seconds(0.2);
        EXPECT_EQ(done.size(), 1u);
        world.seconds(0.1);
        const std::vector<std::string> expected = c.withAct ? std::vector<std::string>{"at once", "act"}
                                                            : std::vector<std::string>{"at once"};
        EXPECT_EQ(done, expected);
        EXPECT_EQ(ui->getBlocked(), c.blockedAfterWait);
    }
}

TEST_F(ButtonTest, AGuardedClickRefusedByTheButtonsFlagSaysSoWhenAsked) {
    ui->setBlocked(true);
    int runs = 0;
    const ClickGuard guard{.refusedLog = "Boton bloqueado!!!"};
    ui->startSequence(guardedClick(
        back, guard, [&] { ++runs; }, [&] { ++runs; }));
    ui->startSequence(guardedClick(back, {}, [&] { ++runs; }));
    world.seconds(0.5);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(world.log.count("Boton bloqueado!!!"), 1);
    EXPECT_EQ(world.sounds.played, std::vector<std::string>{});
}

TEST(MessageBoxWidget, ShowsAMessageOverTheScreenAndClosesWhenTapped) {
    TestWorld world;
    world.addAppScreens();
    world.addScene(
        "Box",
        R"({"objects": [{"name": "Under", "components": [{"type": "Button", "click": "Under/ButtonUIScript.scaleDown"}, {"type": "ButtonUIScript"}]},
      {"widget": "MessageBox"}, {"widget": "FadeOverlay"}]})");
    world.load("Box");
    auto* modal = world.find("Modal")->getComponent<ModalController>();
    modal->showWithMessage("No hay conexión a Internet");
    EXPECT_EQ(modal->lblModal->text, "No hay conexión a Internet");
    EXPECT_TRUE(world.find("Modal")->activeInHierarchy());
    world.log.lines.clear();
    world.tap(world.find("Under"));  // the box covers the screen: the tap reaches the box only
    EXPECT_EQ(world.log.count("Click Modal"), 1);
    world.seconds(0.2);
    EXPECT_FALSE(world.find("Modal")->activeInHierarchy());
}

}  // namespace
}  // namespace cz::test
