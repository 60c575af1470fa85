// The videos screen: the level's grid filled tile by tile, the catalogue behind it, delete mode.

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>

#include "core/LocalizedMessages.h"
#include "core/Utils.h"
#include "engine/Log.h"
#include "toolkit/Sprite.h"
#include "videos/VideoPlayer.h"
#include "videos/VideosScreen.h"

namespace cz::test {
namespace {

// Opens the videos screen at a chosen level and checks the grid, the catalogue lists behind it,
// delete mode and the film panel. The optional second argument of open sets how long the grid may
// fill, so a test can look at it while tiles are still being added. Files a test wants to find
// stored are written before open. Taps come singly or in quick pairs, since a button ignores a
// second tap for 0.1 s. Films go to a recorder that stands in for a real player, and the tests end
// or fail them by hand.
struct VideosScreenTest : ::testing::Test, VideosScreen {};

TEST_F(VideosScreenTest, EachLevelFillsAFourColumnGridOneTileEveryTwentiethOfASecond) {
    struct Case {
        int level;
        size_t count;
        const char* firstTitle;
        const char* firstCover;
    };
    // The counts are the videos of each level; level 4 has none and must give an empty grid
    // without failing.
    for (const Case& c : {Case{1, 15, "Las iglesias, casas de Dios", "1_1"}, Case{2, 14, "Dios nos regala la naturaleza", "2_1"},
                          Case{3, 13, "Los diez mandamientos", "3_1"}, Case{4, 0, "", ""}}) {
        SCOPED_TRACE(c.level);
        // No filling time is allowed, so the first tile can be seen alone.
        open(c.level, 0);
        EXPECT_EQ(screen->videoItems().size(), c.count ? 1u : 0u);  // the first at once
        // Tiles come every 0.05 s, and the wait allows 0.07 s for each plus 0.3 s: 1.35 s for the
        // 15 of level 1, whose last tile is due after about 0.7 s.
        world.seconds(0.07 * double(c.count) + 0.3);
        ASSERT_EQ(screen->videoItems().size(), c.count);
        for (size_t i = 0; i < c.count; ++i) {
            // Columns are 235 apart and rows 250, filled from left to right and then downwards.
            // Tile 5 is in column 1 of row 1, so x = -368 + 235 = -133 and y = 202 - 250 = -48.
            EXPECT_FLOAT_EQ(tileObject(i)->localPosition.x, -368.f + 235.f * float(i % 4));
            EXPECT_FLOAT_EQ(tileObject(i)->localPosition.y, 202.f - 250.f * float(i / 4));
            EXPECT_EQ(tileObject(i)->localScale, (Vec3{1, 1, 1}));
            // The catalogue holds file names without an extension; the tile adds .mp4.
            EXPECT_EQ(tile(i).getVideoFileName(), screen->catalogue().level(c.level).fileNames->at(i) + ".mp4");
        }
        if (c.count) {
            EXPECT_EQ(tile(0).lblTitle->text, c.firstTitle);
            EXPECT_EQ(tile(0).sprBackground->spriteName, c.firstCover);
            EXPECT_EQ(tile(0).lblDescargar->text, "Descargar vídeo");
        }
        EXPECT_EQ(world.find("Frame/TopBar/Title")->getComponent<Label>()->text, "VÍDEOS");
    }
}

TEST_F(VideosScreenTest, TheCatalogueFollowsTheContentRules) {
    open(1, 0);
    const VideoCatalogue& c = screen->catalogue();
    std::set<std::string> files;
    for (int level : {1, 2, 3}) {
        const VideoCatalogue::Level l = c.level(level);
        // 16 - level gives 15, 14 and 13 videos for levels 1, 2 and 3.
        ASSERT_EQ(l.titles->size(), size_t(16 - level));
        for (size_t i = 0; i < l.titles->size(); ++i) {
            EXPECT_FALSE(LocalizedMessages::getLocalizedMessageForKey(l.titles->at(i)).empty()) << l.titles->at(i);
            EXPECT_EQ(l.streaming->at(i), l.download->at(i));
            // The catalogue file holds bare paths; by this point the host has been put in front of
            // them, so the pattern covers the full address.
            EXPECT_TRUE(std::regex_match(l.download->at(i),
                                         std::regex(R"(https://videos\.test/uploads/resources/s\d{3}/\d{7}/video\.mp4)")))
                << l.download->at(i);
            files.insert(l.fileNames->at(i));
        }
    }
    EXPECT_EQ(files.size(), 40u);  // level 2's second and third are level 1's 13th and 14th
    const VideoCatalogue::Level one = c.level(1), two = c.level(2);
    // The pairs are indexes from 0: 12 and 13 in level 1 match 1 and 2 in level 2. Name, cover and
    // address must agree, or one stored file would stand for two different videos.
    for (auto [in1, in2] : {std::pair{12, 1}, std::pair{13, 2}}) {
        EXPECT_EQ(one.fileNames->at(size_t(in1)), two.fileNames->at(size_t(in2)));
        EXPECT_EQ(one.sprites->at(size_t(in1)), two.sprites->at(size_t(in2)));
        EXPECT_EQ(one.download->at(size_t(in1)), two.download->at(size_t(in2)));
    }
}

// Reads a catalogue from text, without a screen. Of its nine entries the first and last are good;
// between them come three file names that lead elsewhere, two bad sizes and two bad digests. A bad
// entry is dropped alone, and reading goes on after it.
TEST(VideoCatalogueReader, SkipsEntriesWhoseFileLeadsOutOfTheDataFolderOrWhoseSizeOrDigestIsMalformed) {
    RecordingLogSink log;
    const std::string digest(64, 'a');
    const VideoCatalogue c = VideoCatalogue::fromText(R"({"levels": [{"level": 1, "videos": [
        {"title": "t", "cover": "c", "file": "video1_1", "path": "/a.mp4", "size": 1234, "sha256": ")" +
                                                          digest + R"("},
        {"title": "t", "cover": "c", "file": "../escaped", "path": "/b.mp4"},
        {"title": "t", "cover": "c", "file": "sub/video", "path": "/b.mp4"},
        {"title": "t", "cover": "c", "file": "..", "path": "/b.mp4"},
        {"title": "t", "cover": "c", "file": "video1_2", "path": "/c.mp4", "size": -5},
        {"title": "t", "cover": "c", "file": "video1_2", "path": "/c.mp4", "size": "big"},
        {"title": "t", "cover": "c", "file": "video1_2", "path": "/c.mp4", "sha256": ")" +
                                                          std::string(64, 'A') + R"("},
        {"title": "t", "cover": "c", "file": "video1_2", "path": "/c.mp4", "sha256": "abc"},
        {"title": "t", "cover": "c", "file": "video1_3", "path": "/d.mp4"}]}]})",
                                                      "https://videos.test");
    // The lists stay parallel after the skips: index 1 is video1_3 in all three. Its entry gives
    // neither size nor digest, which reads as 0 and an empty text, and that is allowed, unlike a
    // malformed value.
    EXPECT_EQ(*c.level(1).fileNames, (std::vector<std::string>{"video1_1", "video1_3"}));
    EXPECT_EQ(*c.level(1).sizes, (std::vector<uint64_t>{1234, 0}));
    // A digest is 64 lowercase hex digits; the same length in capitals was among the entries
    // refused.
    EXPECT_EQ(*c.level(1).digests, (std::vector<std::string>{digest, ""}));
    EXPECT_EQ(
        log.count(
            "El catálogo videos/videos.json tiene un vídeo cuyo \"file\" no es un nombre de fichero sencillo (../escaped): se omite."),
        1);
    int skipped = 0;
    // The reasons differ from line to line, so the lines are counted by their common ending.
    for (const auto& line : log.lines) skipped += line.message.find(": se omite.") != std::string::npos;
    EXPECT_EQ(skipped, 7);
}

TEST_F(VideosScreenTest, AVideoStoredFromLevelOneShowsAsStoredOnLevelTwo) {
    // This is the 13th video of level 1, which level 2 lists second, as tile 1. Stored videos are
    // found by file name, whatever level they were downloaded from.
    world.write("video1_13.mp4", "a video");
    open(2);
    EXPECT_TRUE(tile(1).isThisVideoDownloaded());
    EXPECT_FALSE(tile(2).isThisVideoDownloaded());
    EXPECT_FALSE(shown(tile(1).containerDescargar));
    EXPECT_TRUE(shown(tile(2).containerDescargar));
}

TEST_F(VideosScreenTest, DeleteModeSwitchesEveryTileAndTheButtonShowsTheMode) {
    world.write("video1_2.mp4", "a video");
    open(1);
    auto* sprite = world.find("DeleteMode/Button")->getComponent<Sprite>();
    toggleDeleteMode();
    EXPECT_TRUE(screen->deleteModeOn());
    EXPECT_EQ(sprite->spriteName, "borrar_activo");
    EXPECT_FALSE(shown(screen->lblBorrar->gameObject()));
    EXPECT_TRUE(shown(screen->lblCancelar->gameObject()));
    // A stored tile offers delete; the others are greyed out and keep play and download.
    EXPECT_TRUE(shown(tile(1).btnBorrar));
    EXPECT_FALSE(shown(tile(1).btnPlay));
    EXPECT_FALSE(shown(tile(1).layerDeactivated));
    EXPECT_TRUE(shown(tile(0).layerDeactivated));
    EXPECT_TRUE(shown(tile(0).btnPlay));
    EXPECT_FALSE(shown(tile(0).btnBorrar));
    // A second tap within 0.1 s finds the button blocked.
    world.tap(world.find("DeleteMode/Button"));
    world.tap(world.find("DeleteMode/Button"));
    // The first of the two taps left delete mode. Had the second counted as well, the mode would
    // be on again.
    EXPECT_FALSE(screen->deleteModeOn());
    EXPECT_EQ(sprite->spriteName, "borrar");
    for (size_t i = 0; i < 15; ++i) EXPECT_EQ(tile(i).getStatus(), VideoItemController::tStatus::normal);
    EXPECT_TRUE(shown(screen->lblBorrar->gameObject()));
}

TEST_F(VideosScreenTest, DeleteModeTurnedOnWhileTheGridFillsReachesOnlyTheTilesMadeSoFar) {
    // After 0.2 s only a few of the 15 tiles exist.
    open(1, 0.2);
    toggleDeleteMode();
    // The toggle also waits 0.15 s after its tap, so this count can include tiles added after the
    // mode changed. That is why the checks use tile 0, which was there before the tap, and made +
    // 1, which certainly came later.
    const size_t made = screen->videoItems().size();
    world.seconds(1.5);
    ASSERT_EQ(screen->videoItems().size(), 15u);
    EXPECT_EQ(tile(0).getStatus(), VideoItemController::tStatus::deleting);
    EXPECT_EQ(tile(made + 1).getStatus(), VideoItemController::tStatus::normal);
}

TEST_F(VideosScreenTest, TheVideoPanelTakesTheLevelsColoursAndItsCloseButtonHidesIt) {
    open(3, 0.5);
    GameObject* panel = screen->videoPlayer;
    // The panel is switched on directly, without a film, and given a frame to take its colours.
    panel->setActive(true);
    world.frames(1);
    auto* player = panel->getComponent<VideoPlayer>();
    const ColorScheme scheme = Utils::getColorSchemeForKey("Level3");
    EXPECT_EQ(player->sprTopBar->color, scheme.colorTopBar);
    EXPECT_EQ(player->sprBottomBar->color, scheme.colorBottomBar);
    EXPECT_EQ(player->btnRestart->getComponent<Sprite>()->color, scheme.colorTopBar);
    world.log.lines.clear();
    world.tap(player->btnPlay);
    world.tap(player->btnPlay);  // within 0.1 s: blocked
    // One sound for two taps shows that the blocked tap did nothing at all, not even click.
    EXPECT_EQ(world.sounds.played.size(), 1u);
    world.tap(player->btnClose);
    // Closing runs as a short sequence, so the panel is still to be hidden right after the tap.
    world.seconds(0.35);
    EXPECT_EQ(world.log.count("Salimos del video..."), 1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(player->spinner->activeSelf());
    EXPECT_FALSE(player->btnClose->activeSelf());
}

TEST_F(VideosScreenTest, PlayingAnAddressAsksTheMoviePlayerForBlackFullControlsAndAspectFit) {
    // Keeps what the panel asks of the player: the address, the options and the area. The other
    // calls do nothing.
    struct Spy : MoviePlayer {
        MovieOptions options;
        std::string url;
        Rect area;
        void play(const std::string& u, const MovieOptions& o) override { url = u, options = o; }
        bool playing() const override { return false; }
        void stop() override {}
        void setPaused(bool) override {}
        void restart() override {}
        void setCaptions(bool) override {}
        void setArea(const Rect& a) override { area = a; }
        bool takeFailure() override { return false; }
    } spy;
    MovieRecorder recorder(&spy);
    // The old engine has to go first. A plain assignment would build the new one before destroying
    // the old, and both would exist at once on the same devices.
    world.engine.reset();
    world.engine = std::make_unique<Engine>(EngineDevices{.assets = &world.assets,
                                                          .renderer = &world.renderer,
                                                          .audio = &world.sounds,
                                                          .browser = &world.browser,
                                                          .files = world.files,
                                                          .http = &world.http,
                                                          .movies = &recorder});
    // The new engine knows none of the app's screens until they are added again.
    world.addAppScreens();
    open(1, 0.5);
    screen->videoPlayer->getComponent<VideoPlayer>()->playVideoMobileFromURL("https://videos.test/a.mp4");
    EXPECT_EQ(spy.url, "https://videos.test/a.mp4");
    EXPECT_EQ(spy.options.background, (Color{0, 0, 0, 1}));
    EXPECT_EQ(spy.options.controls, MovieControls::Full);
    EXPECT_EQ(spy.options.scaling, MovieScaling::AspectFit);
    // The area is 1024 by 576, a 16:9 picture, and runs from y = 96 to 672.
    EXPECT_EQ(spy.area, (Rect{0, 96, 1024, 576}));  // the panel's picture area, between its bars
    EXPECT_EQ(recorder.played, std::vector<std::string>{"https://videos.test/a.mp4"});
    world.engine.reset();  // the screen goes before the spy it plays on
}

TEST_F(VideosScreenTest, TheWordsBesideTheDeleteModeButtonDoWhatItDoes) {
    open(1);
    GameObject* words = world.find("DeleteMode/Words");
    auto* sprite = world.find("DeleteMode/Button")->getComponent<Sprite>();
    // The words pass their tap on to the button, so its picture changes and its block applies to
    // them too.
    world.tap(words);  // "Borrar vídeos"
    world.seconds(0.15);
    EXPECT_TRUE(screen->deleteModeOn());
    EXPECT_EQ(sprite->spriteName, "borrar_activo");
    EXPECT_TRUE(shown(screen->lblCancelar->gameObject()));
    EXPECT_EQ(tile(0).getStatus(), VideoItemController::tStatus::deleting);
    world.tap(words);  // "Terminar"
    world.tap(words);  // within 0.1 s: the button is blocked, as when it is tapped itself
    EXPECT_FALSE(screen->deleteModeOn());
    EXPECT_EQ(sprite->spriteName, "borrar");
    EXPECT_TRUE(shown(screen->lblBorrar->gameObject()));
}

/// The videos screen on level 1 with a film playing in its panel.
struct FilmPlaying : VideosScreenTest {
    // Starts the film on the player itself, without going through a tile, so no video has to be
    // stored first.
    void SetUp() override {
        open(1, 1);
        panel = screen->videoPlayer;
        player = panel->getComponent<VideoPlayer>();
        player->playVideoMobileFromURL("file:///datos/video1_1.mp4");
        world.frames(1);
    }
    // A queued key is handled in the next frame, so one is run before returning.
    void key(Key k) {
        world.engine->queueKey(k);
        world.frames(1);
    }
    GameObject* panel = nullptr;
    VideoPlayer* player = nullptr;
};

TEST_F(FilmPlaying, ThePanelShowsAroundTheFilmUntilItIsLeftAnyWay) {
    struct Case {
        const char* way;
        // The test passes itself in, which lets the table hold plain functions that capture
        // nothing.
        std::function<void(FilmPlaying&)> leave;
        bool closeButton;   // went through the close button ("Salimos del video...")
        std::string message;  // in the message box after it, "" for none
    };
    const Case cases[] = {
        {"Escape", [](FilmPlaying& t) { t.key(Key::Escape); }, true, ""},
        {"Back", [](FilmPlaying& t) { t.key(Key::Back); }, true, ""},
        {"the close button", [](FilmPlaying& t) { t.world.tap(t.player->btnClose); }, true, ""},
        {"the film's end", [](FilmPlaying& t) { t.world.movies.finish(); }, false, ""},
        {"a film that cannot play", [](FilmPlaying& t) { t.world.movies.fail(); }, false, VideoPlayer::kMessagePlayFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        // The previous case closed the panel, so the film is started afresh for this one.
        player->playVideoMobileFromURL("file:///datos/video1_1.mp4");
        world.frames(1);
        ASSERT_TRUE(panel->activeSelf());
        ASSERT_TRUE(player->btnClose->activeSelf());
        ASSERT_TRUE(world.movies.playing());
        world.log.lines.clear();
        c.leave(*this);
        world.seconds(0.35);
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_FALSE(world.movies.playing());
        // The film's end and its failure hide the panel by another route than the close button, so
        // they leave no such line in the log. Both keys do go through the button.
        EXPECT_EQ(world.log.count("Salimos del video..."), c.closeButton ? 1 : 0);
        EXPECT_EQ(modalShown(), !c.message.empty());
        if (!c.message.empty()) EXPECT_EQ(modalText(), c.message);
        EXPECT_EQ(world.engine->sceneName(), "Videos");  // the keys closed the panel, not the screen
        if (modalShown()) {
            world.tap(world.find("Modal"));
            world.seconds(0.25);
        }
    }
}

TEST_F(FilmPlaying, ThePanelsButtonsAndTheSpaceBarDriveTheFilm) {
    world.tap(player->btnPause);
    EXPECT_TRUE(world.movies.paused);
    world.seconds(0.35);
    world.tap(player->btnPlay);
    EXPECT_FALSE(world.movies.paused);
    key(Key::Space);
    EXPECT_TRUE(world.movies.paused);
    key(Key::Space);
    EXPECT_FALSE(world.movies.paused);
    // The film is paused on purpose before the restart, to show that restarting also lifts the
    // pause.
    key(Key::Space);
    world.tap(player->btnRestart);  // from the start, playing
    EXPECT_EQ(world.movies.restarts, 1);
    EXPECT_FALSE(world.movies.paused);
    EXPECT_TRUE(world.movies.playing());
}

TEST_F(FilmPlaying, CaptionsAreOffAtFirstAndTheirButtonShowsAndHidesThem) {
    auto* sprite = player->btnCaptions->getComponent<Sprite>();
    EXPECT_FALSE(world.movies.captions);
    // The button shows that captions are off by being partly transparent; switched on, it is
    // opaque.
    EXPECT_NEAR(sprite->color.a, VideoPlayer::kCaptionsOffAlpha, 0.001);
    world.tap(player->btnCaptions);
    EXPECT_TRUE(world.movies.captions);
    EXPECT_NEAR(sprite->color.a, 1, 0.001);
    world.tap(player->btnCaptions);  // within 0.1 s: blocked
    // Had the second tap counted, captions would be off again here.
    EXPECT_TRUE(world.movies.captions);
    world.seconds(0.35);
    world.tap(player->btnCaptions);
    EXPECT_FALSE(world.movies.captions);
    // The next screen starts with them off again.
    world.tap(player->btnCaptions);
    open(1, 0.5);
    EXPECT_FALSE(world.movies.captions);
}

TEST_F(FilmPlaying, LeavingTheScreenEndsTheFilm) {
    // The scene is changed directly, without the Back button or the panel's close button, so the
    // film has to end with the screen itself.
    world.load("Menu");
    EXPECT_FALSE(world.movies.playing());
}

}  // namespace
}  // namespace cz::test
