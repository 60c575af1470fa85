// The songs of each level, and the lyric timing engine that announces their lines.

#include <gtest/gtest.h>

#include "common/KaraokePlayerController.h"
#include "core/GameState.h"
#include "engine/Log.h"
#include "karaoke/KaraokeLyrics.h"
#include "karaoke/KaraokeSongController.h"
#include "support/TestWorld.h"

namespace cz::test {
namespace {

using Lines = std::vector<std::string>;

// The selected level lives in the GameState singleton, which outlasts a test, so the destructor
// resets it to keep one test's level from reaching the next.
struct Catalogue : ::testing::Test {
    ~Catalogue() override { GameState::resetForTests(); }
    void level(int n) { GameState::Instance().setCurrentLevelSelected(n); }
};

TEST_F(Catalogue, EachLevelHasItsSongsInDisplayOrderWithTheirTitles) {
    struct Case {
        int level;
        size_t songs, lines;
        const char *first, *last;
    };
    // The expected first and last keys show that display order is not key order: level 2 starts
    // with a level 1 song and level 3 ends with one. The line totals catch a line lost or added
    // anywhere in a level.
    for (const Case& c : {Case{1, 16, 358, "Karaoke1_1", "Karaoke1_16"}, Case{2, 16, 335, "Karaoke1_3", "Karaoke2_13"},
                          Case{3, 18, 346, "Karaoke3_1", "Karaoke1_16"}}) {
        level(c.level);
        const auto& songs = KaraokeLyrics::getLyricsDictionaryForCurrentLevel();
        ASSERT_EQ(songs.size(), c.songs);
        EXPECT_EQ(KaraokeLyrics::getKarokeTitlesForCurrentLevel().size(), c.songs);
        EXPECT_EQ(songs[0].first, c.first);
        EXPECT_EQ(songs[c.songs - 1].first, c.last);
        size_t lines = 0;
        for (const auto& [key, table] : songs) {
            lines += table.size();
            // Times must rise strictly, so no two lines of a song share a moment and the last line
            // passed is always a single one.
            for (size_t i = 1; i < table.size(); ++i) EXPECT_LT(table[i - 1].first, table[i].first) << key;
        }
        EXPECT_EQ(lines, c.lines);
    }
    level(2);
    // Songs and titles are separate lists matched only by index, so an entry missing from one
    // would shift every title after it.
    EXPECT_EQ(KaraokeLyrics::getLyricsDictionaryForCurrentLevel()[11].first, "Karaoke2_1");  // title 11 is its title
    EXPECT_EQ(KaraokeLyrics::getKarokeTitlesForCurrentLevel()[11], KaraokeLyrics::titlesOfLevel(2)[11]);
}

TEST_F(Catalogue, ASongWhoseKeyLeadsOutOfItsFolderIsLeftOutWithALogLine) {
    RecordingLogSink log;
    // The text is parsed directly, and the second argument is the name that appears in the log
    // lines. In the raw string the two backslashes are a JSON escape for one, the same key that
    // the C++ literal "sub\\dir" spells below.
    const KaraokeLyrics::Level level = KaraokeLyrics::parseLevel(R"({"songs": [
        {"key": "../../../tmp/fuera", "title": "Fuera", "lines": [[1, "a"]]},
        {"key": "sub\\dir", "title": "Fuera", "lines": [[1, "b"]]},
        {"key": "Karaoke1_1", "title": "Dentro", "lines": [[1, "c"]]}]})",
                                                                 "karaoke/levelX.json");
    // A refused song loses its title as well as its lines, which keeps the two lists aligned.
    EXPECT_EQ(level.titles, std::vector<std::string>{"Dentro"});
    for (const char* key : {"../../../tmp/fuera", "sub\\dir"})
        EXPECT_EQ(log.count(
                      std::string("La canción \"") + key +
                      "\" de karaoke/levelX.json no tiene un nombre simple (sin carpetas ni punto al principio): se omite."),
                  1)
            << key;
}

TEST_F(Catalogue, AnyOtherLevelReadsLevelOne) {
    for (int other : {0, 4, -1}) {
        level(other);
        // Addresses are compared, not contents: another level must return level 1's own tables,
        // not equal copies of them.
        EXPECT_EQ(&KaraokeLyrics::getLyricsDictionaryForCurrentLevel(), &KaraokeLyrics::songsOfLevel(1));
        EXPECT_EQ(&KaraokeLyrics::getKarokeTitlesForCurrentLevel(), &KaraokeLyrics::titlesOfLevel(1));
        EXPECT_EQ(&KaraokeLyrics::getLyricsForSong("Karaoke1_1"), KaraokeLyrics::songsOfLevel(1).find("Karaoke1_1"));
    }
}

TEST_F(Catalogue, ReusedSongsAreEachLevelsOwnCopy) {
    level(2);
    // Both tables are held across the level changes below, which works because selecting another
    // level leaves the tables already handed out in place.
    const auto* two = &KaraokeLyrics::getLyricsForSong("Karaoke1_3");
    const auto& eleven2 = KaraokeLyrics::getLyricsForSong("Karaoke1_11");
    level(3);
    EXPECT_NE(&KaraokeLyrics::getLyricsForSong("Karaoke1_3"), two);
    level(1);
    const auto& eleven1 = KaraokeLyrics::getLyricsForSong("Karaoke1_11");
    int differing = 0;
    // Compares the words and not the times. Level 2's copy of Karaoke1_11 differs from level 1's
    // in exactly two lines.
    for (size_t i = 0; i < eleven1.size(); ++i) differing += eleven1[i].second != eleven2[i].second;
    EXPECT_EQ(differing, 2);
    const auto& sin = KaraokeLyrics::getLyricsForSong("Karaoke1_16");
    ASSERT_EQ(sin.size(), 1u);
    EXPECT_FLOAT_EQ(sin[0].first, 1);
    EXPECT_EQ(sin[0].second, "SIN KARAOKE");
}

TEST_F(Catalogue, ACopyWithItsOwnWordsHasItsOwnRecording) {
    struct Case {
        int level;
        const char *key, *recording;
    };
    // The suffix goes to a level's copy only when its words differ from the recording under the
    // plain key. Karaoke1_3 on level 3 is a separate copy too, yet it keeps the plain name.
    for (const Case& c :
         {Case{1, "Karaoke1_11", "Karaoke1_11"}, Case{2, "Karaoke1_11", "Karaoke1_11-nivel2"},
          Case{3, "Karaoke1_11", "Karaoke1_11"},  // level 3 sings level 1's words again
          Case{2, "Karaoke2_3", "Karaoke2_3"}, Case{3, "Karaoke2_3", "Karaoke2_3-nivel3"}, Case{3, "Karaoke1_3", "Karaoke1_3"},
          Case{2, "Karaoke2_1", "Karaoke2_1"}, Case{1, "Karaoke9_9", "Karaoke9_9"}}) {  // not in the catalogue: the key itself
        level(c.level);
        EXPECT_EQ(KaraokeLyrics::recordingOfSong(c.key), c.recording) << c.level << " " << c.key;
    }
}

// ---- The lyric timing engine, driven by the player's events -----------------------------------------

struct LyricEngine : ::testing::Test {
    // The scene holds the engine alone, with no audio player, so the tests raise the player's
    // events by hand and the engine estimates the position from the time that passes.
    LyricEngine() {
        world.addScene("S", R"({"objects": [{"name": "E", "components": [{"type": "KaraokeSongController"}]}]})");
        world.load("S");
        engine = world.find("E")->getComponent<KaraokeSongController>();
        // The address of announced serves only as the key of this subscription, and the destructor
        // passes the same address to remove it.
        KaraokeSongController::onLyricUpdated.subscribe(&announced, [this](const Lines& l) { announced.push_back(l); });
    }
    // onLyricUpdated is static and outlives the fixture. Without this the next announcement would
    // call a lambda whose this is gone.
    ~LyricEngine() override {
        KaraokeSongController::onLyricUpdated.unsubscribe(&announced);
        GameState::resetForTests();
    }
    // Raises the event a real player sends on Play or after a seek, with the position in seconds.
    void play(float at) { KaraokePlayerController::onPlayerPlay.raise(at); }
    TestWorld world;
    KaraokeSongController* engine = nullptr;
    std::vector<Lines> announced;
};

TEST_F(LyricEngine, AnnouncesEachLineWithTheTwoAfterItWhenPlaybackReachesIt) {
    engine->loadSongForKaraoke("Karaoke1_1");  // lines at 5, 8, 11, ... 43 s
    EXPECT_EQ(engine->getFirstLyricLines(3), (Lines{"¡Buenos días, Señor!", "¡Buenos días, Señor!", "Ya salió el sol,"}));
    EXPECT_EQ(engine->getFirstLyricLines(0), Lines{});
    play(0);
    EXPECT_EQ(world.log.count("Play en el player. Time: 0"), 1);
    // The first line is at 5 s: nothing may come by 4.9 s, and exactly one announcement by 5.1 s.
    world.seconds(4.9);
    EXPECT_TRUE(announced.empty());
    world.seconds(0.2);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], (Lines{"¡Buenos días, Señor!", "¡Buenos días, Señor!", "Ya salió el sol,"}));
    // The keys jumped over are not announced one by one, so the count goes from 1 to 2. Places
    // past the end of the song are filled with empty strings, so a list always has three entries.
    play(40.5);  // a seek forward over several keys: only the last one passed
    world.frames(1);
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_EQ(announced[1], (Lines{"Gracias por el día,", "gracias por tu amor.", ""}));  // the second-last line
    world.seconds(3);
    EXPECT_EQ(announced.back(), (Lines{"gracias por tu amor.", "", ""}));
    // Pause and play from the same place: nothing is said again.
    const size_t before = announced.size();
    KaraokePlayerController::onPlayerPause.raise(44);
    EXPECT_EQ(world.log.count("Pause en el player..."), 1);
    const float pausedAt = engine->position();
    world.seconds(1);
    EXPECT_FLOAT_EQ(engine->position(), pausedAt);  // the estimate stands still
    // The last key was announced before the pause and 44 s is still past it, so resuming must not
    // announce it again.
    play(44);
    world.seconds(0.5);
    EXPECT_EQ(announced.size(), before);
}

TEST_F(LyricEngine, ASeekBackAnnouncesTheLineThereUnlessItIsBeforeTheFirst) {
    engine->loadSongForKaraoke("Karaoke1_1");
    play(12);
    world.frames(1);
    EXPECT_EQ(announced.back()[0], "Ya salió el sol,");  // the 11 s line
    play(9);
    world.frames(1);
    EXPECT_EQ(announced.back()[0], "¡Buenos días, Señor!");  // the 8 s line
    const size_t before = announced.size();
    // Two seconds of play from 2 s reach only 4 s, short of the first key at 5 s, so no
    // announcement is due.
    play(2);  // before the first key: the screen keeps what it shows
    world.seconds(2);
    EXPECT_EQ(announced.size(), before);
}

TEST_F(LyricEngine, EachStopClearsTheLinesOnceAndResetsThePosition) {
    engine->loadSongForKaraoke("Karaoke1_16");
    EXPECT_EQ(engine->getFirstLyricLines(3), (Lines{"SIN KARAOKE", "", ""}));
    play(0);
    world.seconds(1.1);
    EXPECT_EQ(announced, (std::vector<Lines>{{"SIN KARAOKE", "", ""}}));
    for (int i = 0; i < 2; ++i) KaraokePlayerController::onPlayerStop.raise();  // playing or not
    EXPECT_EQ(world.log.count("Stop en el player..."), 2);
    // One announcement for the song's only line and one clear for each of the two stops.
    EXPECT_EQ(announced.size(), 3u);
    EXPECT_EQ(announced.back(), (Lines{"", "", ""}));
    EXPECT_FALSE(engine->isPlaying());
    EXPECT_FLOAT_EQ(engine->position(), 0);
    // Disabling the object ends its subscription to the player's events, so the play raised next
    // must leave the engine stopped.
    world.find("E")->setActive(false);  // disabled: it no longer hears the player
    play(0);
    EXPECT_FALSE(engine->isPlaying());
}

// Here the engine is linked to a real player and follows its audio clock, where the fixture above
// lets it estimate the time. The scene therefore needs a player, a sound file and the app's own
// screens.
TEST(LyricEngineFollowingTheAudio, AnnouncesInTheFrameTheAudioReachesTheLineWhateverTheFrames) {
    TestWorld world;
    // The 50 s of silence run past the last line at 43 s, so every line comes due before the song
    // ends by itself.
    world.assets.put("KaraokeSongs/Karaoke1_1.wav", silentWav(50));
    world.addAppScreens();
    world.addScene("S", R"({"objects": [
      {"name": "E", "components": [{"type": "KaraokeSongController", "audioPlayer": "Player"}]},
      {"widget": "AudioPlayer"}, {"widget": "FadeOverlay"}]})");
    world.load("S");
    auto* engine = world.find("E")->getComponent<KaraokeSongController>();
    auto* player = world.find("Player")->getComponent<KaraokePlayerController>();
    struct Said {
        std::string line;
        double audio, shown;  // the audio's time and the time the frame shows, when announced
    };
    std::vector<Said> said;
    int key = 0;
    // The lambda holds said and player by reference, so it has to be unsubscribed before this
    // function returns.
    KaraokeSongController::onLyricUpdated.subscribe(&key, [&](const Lines& l) {
        said.push_back({l[0], player->audioTime(), player->shownTime()});
    });
    engine->loadSongForKaraoke("Karaoke1_1");
    player->startSequence(player->SetSong("KaraokeSongs/Karaoke1_1", [](bool) {}));
    // Gives the song's loading sequence time to finish before Play is pressed.
    world.seconds(0.6);
    player->Play();
    // Irregular frames, one long stall: each line comes in the first frame that shows its time,
    // at most a little (kMostShownAhead) before the audio reaches it.
    const auto& lines = KaraokeLyrics::getLyricsForSong("Karaoke1_1");
    // One round of six frames lasts 0.61 s, so 50 s take about 490 frames, and the limit of 2000
    // only ends the loop if the player never stops. The 0.5 s stall is shorter than the gap
    // between lines, so it cannot jump over one.
    const double frames[] = {0.005, 0.04, 0.5, 0.012, 0.033, 0.02};
    for (int i = 0; player->isPlaying() && i < 2000; ++i) {
        const size_t before = said.size();
        const double from = player->audioTime();
        world.frames(1, frames[i % 6]);
        // When the frame began, the audio had not yet reached the line it announced, so no line
        // comes a frame late. The clear sent by the stop has an empty first line and no time to
        // compare.
        if (said.size() > before && !said.back().line.empty()) EXPECT_LT(from, lines[said.size() - 1].first);
    }
    ASSERT_EQ(said.size(), 12u + 1);  // every line (none skipped by the stall here), then the stop's clear
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(said[i].line, lines[i].second);
        // A line is never announced before the shown time reaches it. The audio itself may be
        // behind by up to kMostShownAhead, and the small tolerances absorb rounding.
        EXPECT_GE(said[i].shown, lines[i].first);
        EXPECT_GE(said[i].audio, lines[i].first - KaraokePlayerController::kMostShownAhead - 1e-4);
        EXPECT_LE(said[i].shown - said[i].audio, KaraokePlayerController::kMostShownAhead + 1e-4);
        EXPECT_LT(said[i].audio, lines[i].first + 0.5 + 1e-3);  // within the frame that passed it
    }
    EXPECT_EQ(world.log.count("Hemos terminado de reproducir la cancion"), 1);
    KaraokeSongController::onLyricUpdated.unsubscribe(&key);
}

}  // namespace
}  // namespace cz::test
