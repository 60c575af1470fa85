// The karaoke screen on its real screen file: the song list, the first song, the three lyric
// lines with their glide, Stop, and a song change.

#include <gtest/gtest.h>

#include "core/GameState.h"
#include "core/Utils.h"
#include "karaoke/KaraokeSceneController.h"
#include "support/AppScreen.h"

namespace cz::test {
namespace {

using Lines = std::vector<std::string>;

struct KaraokeScreenTest : ::testing::Test, AppScreen<KaraokeSceneController> {
    KaraokeScreenTest() : AppScreen(Utils::kSceneKaraoke, 2) {
        for (const char* key : {"Karaoke1_1", "Karaoke1_2", "Karaoke1_3", "Karaoke1_16", "Karaoke3_1"})
            world.assets.put(std::string("KaraokeSongs/") + key + ".wav", silentWav(50));
    }
    Lines shown() const { return {screen->lblLyricLine1->text, screen->lblLyricLine2->text, screen->lblLyricLine3->text}; }
    bool highlighted() const { return screen->sprHighLightLyricLine->gameObject()->activeInHierarchy(); }
    GameObject* entry(size_t i) const { return screen->containerSongItems->child(i); }
    void tapPlayer(const char* button) {
        world.tap(world.find(std::string("Player/") + button));
        world.seconds(0.3);
    }
};

TEST_F(KaraokeScreenTest, TheListFillsThreeColumnsOfSixAndTheFirstSongIsLoaded) {
    struct Case {
        int level;
        size_t count;
        const char* first;
    };
    for (const Case& c : {Case{1, 16, "Karaoke1_1"}, Case{2, 16, "Karaoke1_3"}, Case{3, 18, "Karaoke3_1"}}) {
        open(c.level, 0);
        EXPECT_EQ(screen->containerSongItems->children().size(), 1u);  // the first at once, then one every 0.05 s
        world.seconds(0.07 * double(c.count) + 0.6);  // 0.05 s is 4 frames of 0.016666 s
        ASSERT_EQ(screen->containerSongItems->children().size(), c.count);
        for (size_t i = 0; i < c.count; ++i) {
            const Vec3 p = entry(i)->localPosition;
            EXPECT_FLOAT_EQ(p.x, -328.f + 328.f * float(i / 6));
            EXPECT_FLOAT_EQ(p.y, -42.f * float(i % 6));
            EXPECT_EQ(entry(i)->localScale, (Vec3{1, 1, 1}));
        }
        auto* first = entry(0)->getComponent<SongItemController>();
        EXPECT_TRUE(first->isSelected());
        EXPECT_EQ(first->getSongFileName(), c.first);
        EXPECT_EQ(first->getSongTitle(), KaraokeLyrics::titlesOfLevel(c.level)[0]);
        EXPECT_EQ(world.log.count(std::string("Cargando clip: KaraokeSongs/") + c.first), 1) << c.level;
        EXPECT_EQ(first->sprBackground->color, Utils::colorSchemeForCurrentLevel().colorFont);
        EXPECT_EQ(entry(1)->getComponent<SongItemController>()->sprBackground->color,
                  Utils::colorSchemeForCurrentLevel().colorBottomBar);
        EXPECT_EQ(screen->sprLevelSelected->spriteName, "caraoke_" + std::to_string(c.level));
        EXPECT_TRUE(highlighted());
        world.log.lines.clear();
    }
}

TEST_F(KaraokeScreenTest, TheLinesFollowTheSongAndGlideIntoPlace) {
    open(1);
    EXPECT_EQ(shown(), (Lines{"¡Buenos días, Señor!", "¡Buenos días, Señor!", "Ya salió el sol,"}));
    const Vec3 rest1 = screen->lblLyricLine1->gameObject()->worldPosition();
    tapPlayer("Play");
    world.seconds(5.05);  // the first key (5 s): its announcement is the one dropped
    // The first label reads the same before and after the second line comes up, so the third label
    // is the one that tells whether the text has moved.
    EXPECT_EQ(shown()[2], "Ya salió el sol,");
    world.seconds(3);  // 8 s: the second line comes up
    EXPECT_EQ(shown(), (Lines{"¡Buenos días, Señor!", "Ya salió el sol,", "te canto con amor."}));
    GameObject* line1 = screen->lblLyricLine1->gameObject();
    EXPECT_LT(line1->worldPosition().y, rest1.y - 30);  // on its way up from 65 below
    world.seconds(0.3);
    EXPECT_NEAR(line1->worldPosition().y, rest1.y, 0.5);
    EXPECT_NEAR(line1->localScale.x, 1.05, 0.001);
    EXPECT_EQ(screen->lblLyricLine3->gameObject()->localScale, (Vec3{1, 1, 1}));
    EXPECT_TRUE(highlighted());
    tapPlayer("Stop");  // stopped: three empty lines, no highlight
    world.seconds(0.3);
    EXPECT_EQ(shown(), (Lines{"", "", ""}));
    EXPECT_FALSE(highlighted());
}

TEST_F(KaraokeScreenTest, AtTheLastLineOnlyTheFirstLabelIsFilled) {
    open(1);
    tapPlayer("Play");
    world.seconds(5.2);  // past the first line, whose announcement the screen drops
    auto* player = world.find("Player")->getComponent<KaraokePlayerController>();
    // 43.5 / 50 places the bar at 43.5 s. No frame runs between the three calls, so playback
    // cannot move the bar before the release reads it.
    player->songProgressBar->setValue(43.5f / 50);
    player->downSongProgressBar(nullptr);
    player->upSongProgressBar(nullptr);
    world.frames(2);
    EXPECT_EQ(shown(), (Lines{"gracias por tu amor.", "", ""}));
    EXPECT_TRUE(highlighted());
}

// The Stop comes before the first key at 5 s, so the opening text stays, unlike a Stop after lines
// have come up, which empties the labels.
TEST_F(KaraokeScreenTest, AStopBeforeTheFirstLineKeepsTheFirstLinesOnScreen) {
    open(1);
    tapPlayer("Play");
    world.seconds(1);
    tapPlayer("Stop");
    EXPECT_EQ(shown(), (Lines{"¡Buenos días, Señor!", "¡Buenos días, Señor!", "Ya salió el sol,"}));
}

TEST_F(KaraokeScreenTest, TappingASongMovesTheSelectionAndLoadsItsLinesAndAudio) {
    open(1);
    tapPlayer("Play");
    world.seconds(9);
    world.log.lines.clear();
    world.tap(entry(15));  // "SIN KARAOKE"
    // The text changes with the tap itself; the audio follows only after the player's half-second
    // load.
    EXPECT_EQ(shown(), (Lines{"SIN KARAOKE", "", ""}));
    EXPECT_TRUE(highlighted());
    EXPECT_FALSE(entry(0)->getComponent<SongItemController>()->isSelected());
    EXPECT_TRUE(entry(15)->getComponent<SongItemController>()->isSelected());
    EXPECT_EQ(screen->selectedItem(), entry(15));
    EXPECT_EQ(world.log.count("Stop en el player..."), 2);  // the engine's stop, then the player's
    world.seconds(0.5);
    EXPECT_EQ(world.log.count("Cargando clip: KaraokeSongs/Karaoke1_16"), 1);
    tapPlayer("Play");
    world.seconds(1.2);
    EXPECT_EQ(shown(), (Lines{"SIN KARAOKE", "", ""}));  // its one announcement was the dropped one
    world.tap(entry(15));  // the selected song again: the same change, the same song reloaded
    world.seconds(0.5);
    // The log was not cleared in between, so 2 is the first load plus the reload.
    EXPECT_EQ(world.log.count("Cargando clip: KaraokeSongs/Karaoke1_16"), 2);
}

TEST_F(KaraokeScreenTest, ALevelsCopyWithItsOwnWordsPlaysItsOwnRecording) {
    world.assets.put("KaraokeSongs/Karaoke1_11-nivel2.wav", silentWav(50));
    open(2);
    world.log.lines.clear();
    world.tap(entry(7));  // Karaoke1_11, whose level-2 words differ from level 1's
    world.seconds(0.5);
    EXPECT_EQ(entry(7)->getComponent<SongItemController>()->getSongFileName(), "Karaoke1_11");
    EXPECT_EQ(world.log.count("Cargando clip: KaraokeSongs/Karaoke1_11-nivel2"), 1);
    EXPECT_EQ(world.log.count("No hay audio en KaraokeSongs/Karaoke1_11-nivel2 (.ogg o .wav): el reproductor queda sin clip."),
              0);
}

TEST_F(KaraokeScreenTest, ASongTappedWhileTheListStillComesInIsTheOneLoaded) {
    // After 0.2 s at least three entries exist, at 0, 0.067 and 0.133 s, so entry 2 can be tapped
    // while the others are still to come.
    open(1, 0.2);
    world.tap(entry(2));
    world.seconds(1.5);
    EXPECT_EQ(world.log.count("Cargando clip: KaraokeSongs/Karaoke1_3"), 1);
    // The automatic choice of the first song must not replace or precede the user's.
    EXPECT_EQ(world.log.count("Cargando clip: KaraokeSongs/Karaoke1_1"), 0);
    EXPECT_TRUE(entry(2)->getComponent<SongItemController>()->isSelected());
    EXPECT_FALSE(entry(0)->getComponent<SongItemController>()->isSelected());
}

/// Word times for the first song's first lines; the fourth line's list does not match its words.
const char* const kBuenosDiasLrc =
    "[ti: Buenos días, Señor]\n"
    "[00:05.00] <00:05.00> ¡Buenos <00:05.60> días, <00:06.20> Señor!\n"
    "[00:08.00] <00:08.00> ¡Buenos <00:08.60> días, <00:09.20> Señor!\n"
    "[00:11.00] <00:11.00> Ya <00:11.40> salió <00:11.80> el <00:12.20> sol,\n"
    "[00:14.00] <00:14.00> te <00:14.50> canto\n";

TEST_F(KaraokeScreenTest, TheWordsOfTheCurrentLineLightAsTheyAreSungThroughSeekPauseAndStop) {
    world.assets.put("KaraokeSongs/Karaoke1_1.lrc", kBuenosDiasLrc);
    open(1);
    Label* line = screen->lblLyricLine1;
    EXPECT_EQ(line->highlightColor, KaraokeSceneController::kSungWordColors[0]);
    EXPECT_EQ(world.log.count(
                  "La línea \"te canto con amor.\" de KaraokeSongs/Karaoke1_1.lrc no tiene las mismas palabras que la "
                  "canción: sus palabras no se iluminan."),
              1);
    auto* player = screen->audioPlayer;
    double now = 0;  // the audio's position, seconds
    auto until = [&](double t) {
        world.seconds(t - now);
        now = t;
    };
    auto seek = [&](double t) {
        player->songProgressBar->setValue(float(t / 50));
        player->downSongProgressBar(nullptr);
        player->upSongProgressBar(nullptr);
        world.frames(1);
        now = t + TestWorld::kDt;
    };
    tapPlayer("Play");
    struct Step {
        double at;
        const char* line;
        const char* lit;
    };
    // One by one at their times; a new line with the same words starts unlit again.
    for (const Step& s :
         {Step{4.9, "¡Buenos días, Señor!", ""}, Step{5.05, "¡Buenos días, Señor!", "¡Buenos"},
          Step{5.65, "¡Buenos días, Señor!", "¡Buenos días,"}, Step{7.9, "¡Buenos días, Señor!", "¡Buenos días, Señor!"},
          Step{8.05, "¡Buenos días, Señor!", "¡Buenos"}, Step{11.85, "Ya salió el sol,", "Ya salió el"},
          Step{14.6, "te canto con amor.", ""}}) {  // a line whose times do not fit lights nothing
        until(s.at);
        EXPECT_EQ(line->text, s.line) << s.at;
        EXPECT_EQ(line->highlightedText(), s.lit) << s.at;
    }
    // A seek back into a line, then within it, then before the first line (whose lines stay).
    seek(11.5);
    EXPECT_EQ(line->text, "Ya salió el sol,");
    EXPECT_EQ(line->highlightedText(), "Ya salió");
    seek(11.1);
    EXPECT_EQ(line->highlightedText(), "Ya");
    seek(2);
    EXPECT_EQ(line->text, "Ya salió el sol,");
    EXPECT_EQ(line->highlightedText(), "");
    // Paused, the lit words stay; resumed, they go on from there.
    seek(5.7);
    EXPECT_EQ(line->highlightedText(), "¡Buenos días,");
    tapPlayer("Pause");
    world.seconds(2);
    EXPECT_EQ(line->highlightedText(), "¡Buenos días,");
    tapPlayer("Play");
    now = 5.7 + 0.3;
    until(6.3);
    EXPECT_EQ(line->highlightedText(), "¡Buenos días, Señor!");
    // Stop clears the lines and their light; playing again lights them from the start (the
    // line of the key announced last comes back only with the next key, as the lines do).
    tapPlayer("Stop");
    EXPECT_EQ(line->text, "");
    EXPECT_EQ(line->highlightedText(), "");
    tapPlayer("Play");
    now = 0;
    until(8.65);
    EXPECT_EQ(line->text, "¡Buenos días, Señor!");
    EXPECT_EQ(line->highlightedText(), "¡Buenos días,");
}

TEST_F(KaraokeScreenTest, ASongWithoutWordTimesKeepsItsLinesUnlitAndSaysSoOnce) {
    open(1);
    EXPECT_EQ(world.log.count("KaraokeSongs/Karaoke1_1 no trae sus tiempos (KaraokeSongs/Karaoke1_1.lrc): la letra se ilumina "
                              "por líneas."),
              1);
    tapPlayer("Play");
    world.seconds(9);
    EXPECT_EQ(shown(), (Lines{"¡Buenos días, Señor!", "Ya salió el sol,", "te canto con amor."}));
    EXPECT_TRUE(highlighted());
    EXPECT_EQ(screen->lblLyricLine1->highlightedText(), "");
    EXPECT_EQ(world.log.count("KaraokeSongs/Karaoke1_1 no trae sus tiempos (KaraokeSongs/Karaoke1_1.lrc): la letra se ilumina "
                              "por líneas."),
              1);
}

}  // namespace
}  // namespace cz::test
