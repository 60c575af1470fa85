// The shared audio player widget on its real widget file: loading, play, pause, stop, the end of a
// song, seeking with the bar, the CD picture and the four events.

#include <gtest/gtest.h>

#include <algorithm>

#include "common/KaraokePlayerController.h"
#include "core/GameState.h"
#include "support/TestWorld.h"
#include "toolkit/ScrollBar.h"
#include "toolkit/Sprite.h"

namespace cz::test {
namespace {

// Runs the player in a small scene with silent recordings of 120 s and 6 s. The player's static
// events are written down as strings in the order they come, so a test can compare the whole
// sequence at once. Time moves only when a test advances the world, which is what makes the
// timings below exact enough to check.
struct PlayerTest : ::testing::Test {
    // `include` is the JSON of the player's object, spliced into the scene, so that a derived
    // fixture can load the same widget with other settings.
    explicit PlayerTest(const std::string& include = R"({"widget": "AudioPlayer", "position": [512, 380, 0]})") {
        world.assets.put("KaraokeSongs/long.wav", silentWav(120));
        world.assets.put("KaraokeSongs/short.wav", silentWav(6));
        world.assets.put("Audios/Click2.wav", silentWav(0.05));
        world.addAppScreens();
        world.addScene("P", R"({"objects": [)" + include + R"(, {"widget": "FadeOverlay"}]})");
        world.load("P");
        player = world.find("Player")->getComponent<KaraokePlayerController>();
        using P = KaraokePlayerController;
        // The position is rounded to the nearest second, so a pause at 30.3 s reads "pause 30" and
        // the few frames around a tap do not matter. The address of `events` is the subscriber's
        // identity, which the destructor needs to unsubscribe.
        P::onPlayerPlay.subscribe(&events, [this](float t) { events.push_back("play " + std::to_string(int(t + 0.5f))); });
        P::onPlayerPause.subscribe(&events, [this](float t) { events.push_back("pause " + std::to_string(int(t + 0.5f))); });
        P::onPlayerStop.subscribe(&events, [this] { events.push_back("stop"); });
        P::onPlayerSongFinished.subscribe(&events, [this] { events.push_back("finished"); });
    }
    // The events are static and outlive the fixture: a handler left subscribed would write into a
    // destroyed `events` during a later test. The loop takes the two events without an argument;
    // the two that carry a position have another type and are unsubscribed one by one.
    ~PlayerTest() override {
        for (auto* e : {&KaraokePlayerController::onPlayerStop, &KaraokePlayerController::onPlayerSongFinished})
            e->unsubscribe(&events);
        KaraokePlayerController::onPlayerPlay.unsubscribe(&events);
        KaraokePlayerController::onPlayerPause.unsubscribe(&events);
        GameState::resetForTests();
    }
    // Half a second is the length of the blocked look, so the player accepts taps when this
    // returns.
    void load(const std::string& path) {
        player->SetSong(path);
        world.seconds(0.5);
    }
    // A button acts a moment after its tap. The 0.3 s let that action happen before the test goes
    // on, and they count as playing time when a song is running.
    void tap(const char* button) {
        world.tap(world.find(std::string("Player/") + button));
        world.seconds(0.3);
    }
    // Asks the whole hierarchy: a widget that is active itself but sits under a hidden parent does
    // not count as shown.
    bool shows(const char* name) { return world.find(std::string("Player/") + name)->activeInHierarchy(); }
    TestWorld world;
    KaraokePlayerController* player = nullptr;
    std::vector<std::string> events;
};

TEST_F(PlayerTest, ALoadShowsTheBlockedLookForHalfASecondAndIgnoresTaps) {
    player->SetSong("KaraokeSongs/long");
    for (const char* overlay : {"Play/Blocked", "Stop/Blocked"}) EXPECT_TRUE(shows(overlay));
    EXPECT_TRUE(shows("Loading"));
    world.tap(world.find("Player/Play"));  // during the load: nothing at all
    // 0.45 s is just short of the half second and the next 0.05 s complete it, so the two checks
    // stand on either side of the moment the clip is loaded.
    world.seconds(0.45);
    EXPECT_TRUE(player->isBlocked());
    EXPECT_EQ(world.log.count("Cargando clip: KaraokeSongs/long"), 0);
    world.seconds(0.05);
    EXPECT_EQ(world.log.count("Cargando clip: KaraokeSongs/long"), 1);
    EXPECT_FALSE(player->isBlocked());
    EXPECT_FALSE(shows("Play/Blocked") || shows("Loading"));
    // Longer than the 0.3 s a tap takes to act: a tap that had been kept for later instead of
    // ignored would have started the song by now.
    world.seconds(0.5);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(events.empty());  // a load raises nothing
}

TEST_F(PlayerTest, PlayPauseAndStopRaiseTheirEventsWithTheAudioPosition) {
    load("KaraokeSongs/long");
    tap("Play");
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(shows("Pause"));
    EXPECT_FALSE(shows("Play"));
    world.seconds(30);
    tap("Pause");
    const float elapsed = player->elapsed();
    world.seconds(2);
    EXPECT_FLOAT_EQ(player->elapsed(), elapsed);  // paused: the time stands still
    tap("Play");
    EXPECT_EQ(events, (std::vector<std::string>{"play 0", "pause 30", "play 30"}));
    world.seconds(10);
    // 30 s and 10 s of play plus the 0.3 s of a tap give 40.3 s of 120, about 0.336 of the bar.
    // The tolerance of 0.01 is 1.2 s of the song.
    EXPECT_NEAR(player->songProgressBar->value(), 40.3 / 120, 0.01);
    tap("Stop");
    EXPECT_EQ(events.back(), "stop");
    EXPECT_FLOAT_EQ(player->songProgressBar->value(), 0);
    EXPECT_FLOAT_EQ(player->audioTime(), 0);
    EXPECT_TRUE(shows("Play"));
    // One click for each of the four taps: Play, Pause, Play, Stop.
    EXPECT_EQ(std::count(world.sounds.played.begin(), world.sounds.played.end(), "Audios/Click2"), 4);  // their own click
}

// Play starts at the source's position: a second tap on Play during the first one's 0.3 s goes
// on with the song instead of starting it again, and a seek while stopped is where Play starts.
TEST_F(PlayerTest, PlayStartsWhereTheAudioIsEvenWhenTappedTwice) {
    load("KaraokeSongs/long");
    // Starts the list of sounds afresh, so the count further down covers just the two taps on
    // Play.
    world.sounds.played.clear();
    world.tap(world.find("Player/Play"));
    world.seconds(0.1);
    world.tap(world.find("Player/Play"));
    world.seconds(0.2);
    ASSERT_TRUE(player->isPlaying());
    float before = player->audioTime();
    // The first tap's Play has come by 0.3 s and the second's is due near 0.4 s. The loop watches
    // the position frame by frame until the second event arrives; the limit of 30 frames keeps a
    // missing event from hanging the test.
    for (int frame = 0; frame < 30 && events.size() < 2; ++frame) {  // up to the second tap's Play
        world.frames(1);
        EXPECT_GE(player->audioTime(), before) << "the song started again: its beginning is heard twice";
        before = player->audioTime();
    }
    // Without this the loop could pass on a song that never moved from 0.
    EXPECT_GT(before, 0.05f);
    EXPECT_EQ(std::count(world.sounds.played.begin(), world.sounds.played.end(), "KaraokeSongs/long"), 1);
    // The second Play comes about 0.1 s into the song, which rounds to 0 as well.
    EXPECT_EQ(events, (std::vector<std::string>{"play 0", "play 0"}));

    tap("Stop");
    GameObject* bar = world.find("Player/Progress");
    // The bar is driven through its handlers in the order of a real drag: down, the new value, up.
    // A quarter of 120 s is 30 s.
    player->downSongProgressBar(bar);
    player->songProgressBar->setValue(0.25f);
    player->upSongProgressBar(bar);
    tap("Play");
    EXPECT_EQ(events.back(), "play 30");
    EXPECT_NEAR(player->audioTime(), 30, 0.05);
}

TEST_F(PlayerTest, TheSongEndsWhenItsAudioHasPlayedToTheEnd) {
    load("KaraokeSongs/short");
    tap("Play");
    // The song lasts 6 s: at 5.5 s it must still be playing, and the next 0.6 s carry it past its
    // end.
    world.seconds(5.5);
    EXPECT_TRUE(player->isPlaying());
    world.seconds(0.6);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(player->hasFinished());
    // The natural end raises both events, "stop" first and "finished" after it.
    EXPECT_EQ(events, (std::vector<std::string>{"play 0", "stop", "finished"}));
    EXPECT_EQ(world.log.count("Hemos terminado de reproducir la cancion"), 1);
    EXPECT_TRUE(shows("Play"));
    EXPECT_FLOAT_EQ(player->songProgressBar->value(), 0);
}

TEST_F(PlayerTest, DraggingTheBarSeeksOnReleaseAndFreezesTheEndCheckMeanwhile) {
    load("KaraokeSongs/long");
    tap("Play");
    world.seconds(1);
    GameObject* bar = world.find("Player/Progress");
    const Vec3 c = bar->worldPosition();
    // Pressing 200 left of the centre and moving ten times by 20 brings the pointer to the centre,
    // and the release there means 0.5 of 120 s, so 60 s.
    world.engine->queuePointer(PointerPhase::Down, {c.x - 200, c.y});
    world.frames(1);
    EXPECT_TRUE(player->isSliding());
    for (int i = 1; i <= 10; ++i) {
        world.engine->queuePointer(PointerPhase::Move, {c.x - 200 + 20.f * float(i), c.y});
        world.frames(1);
    }
    world.engine->queuePointer(PointerPhase::Up, {c.x, c.y});  // the middle of the bar: half the song
    world.frames(1);
    EXPECT_FALSE(player->isSliding());
    EXPECT_NEAR(player->audioTime(), 60, 0.1);
    EXPECT_NEAR(player->elapsed(), 60, 0.1);
    EXPECT_EQ(events.back(), "play 60");
    // The last move and the release are at the same point, so a single line shows the value is not
    // logged by both.
    EXPECT_EQ(world.log.count("Value: 0.5"), 1);
    // While paused a seek raises nothing; the next Play says where it starts.
    tap("Pause");
    player->downSongProgressBar(bar);
    player->songProgressBar->setValue(0.25f);
    player->upSongProgressBar(bar);
    EXPECT_EQ(events.back(), "pause 60");
    tap("Play");
    EXPECT_EQ(events.back(), "play 30");
}

TEST_F(PlayerTest, WithoutAClipPlayOnlySaysSoAndTheBarLetsGo) {
    load("KaraokeSongs/none");
    EXPECT_EQ(world.log.count("No hay audio en KaraokeSongs/none (.ogg o .wav): el reproductor queda sin clip."), 1);
    tap("Play");
    EXPECT_EQ(world.log.count("ERROR!!! No tenemos un clip valido!!!"), 1);
    EXPECT_FALSE(player->isPlaying());
    GameObject* bar = world.find("Player/Progress");
    // Even with no clip to seek in, the release must end the slide, or the player would stay in
    // its sliding state.
    player->downSongProgressBar(bar);
    player->upSongProgressBar(bar);
    EXPECT_FALSE(player->isSliding());
    tap("Stop");
    player->PausePlayer();
    // Without a clip, neither the taps on Play and Stop nor a direct pause tells the listeners
    // anything.
    EXPECT_TRUE(events.empty());
}

TEST_F(PlayerTest, HiddenWhilePlayingOrLoadingItStopsWithItsAudio) {
    // A player inside a panel that closes: the audio stops, and shown again the player is
    // stopped at 0, neither taking the stopped audio for a finished song nor staying blocked.
    load("KaraokeSongs/long");
    tap("Play");
    world.seconds(10);
    world.find("Player")->setActive(false);
    EXPECT_FALSE(player->source()->isPlaying());
    world.find("Player")->setActive(true);
    // Gives the player some frames in which it could mistake the silent source for a song that
    // ended.
    world.seconds(0.2);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(shows("Play"));
    EXPECT_FALSE(shows("Pause"));
    EXPECT_FLOAT_EQ(world.find("Player/Progress")->getComponent<ScrollBar>()->value(), 0);
    EXPECT_EQ(world.log.count("Hemos terminado de reproducir la cancion"), 0);
    // Hiding raises no "stop": listeners get no event from it.
    EXPECT_EQ(events, (std::vector<std::string>{"play 0"}));
    tap("Play");
    EXPECT_NEAR(player->audioTime(), 0, 0.2);

    // Hidden right after SetSong, with no time passed, so the load is still pending and the
    // blocked look is on.
    player->SetSong("KaraokeSongs/short");
    world.find("Player")->setActive(false);  // the load stops with the player's sequences
    world.find("Player")->setActive(true);
    EXPECT_FALSE(player->isBlocked());
    EXPECT_FALSE(shows("Play/Blocked"));
    EXPECT_FALSE(shows("Loading"));
}

TEST_F(PlayerTest, InCDModeThePictureTurnsAtAHundredDegreesASecondEvenWhenSilent) {
    EXPECT_EQ(world.find("Player/CDCaption")->getComponent<Label>()->text, "Reproducción continua");
    tap("CD");
    EXPECT_TRUE(player->isCDModeOn());
    const float from = world.find("Player/CD")->rotation;
    world.seconds(1);
    // One second at 100 degrees lowers the rotation by 100; the margin of 2 degrees allows for
    // 0.02 s of frame timing. No song was loaded, so the turning does not depend on audio.
    EXPECT_NEAR(world.find("Player/CD")->rotation - from, -100, 2);
    tap("CD");
    EXPECT_FALSE(player->isCDModeOn());
}

TEST_F(PlayerTest, TheButtonsTakeTheLevelsTopBarColour) {
    for (const char* b : {"Play", "Pause", "Stop"})
        EXPECT_EQ(world.find(std::string("Player/") + b)->getComponent<Sprite>()->color, Color::rgb255(128, 169, 215)) << b;
}

// Loads the widget with overrides from the screen data: the CD hidden and a caption of its own.
struct PlayerWithoutCD : PlayerTest {
    PlayerWithoutCD()
        : PlayerTest(R"({"widget": "AudioPlayer", "set": {"CD.active": false, "CDCaption/Label.text": "Mi texto"}})") {}
};

// The usual caption is "Reproducción continua"; one set by the screen must not be overwritten with
// it.
TEST_F(PlayerWithoutCD, KeepsTheCaptionOfTheScreenData) {
    EXPECT_EQ(world.find("Player/CDCaption")->getComponent<Label>()->text, "Mi texto");
}

}  // namespace
}  // namespace cz::test
