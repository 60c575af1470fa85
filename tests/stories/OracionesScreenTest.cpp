// The prayers screen on its real screen file: the two-column list, the same prayers on every
// level with the level's colours and pictures, the panel with its recording, the close that stops
// the player, its guard, and a missing recording.

#include <gtest/gtest.h>

#include "core/GameState.h"
#include "core/Utils.h"
#include "stories/OracionesSceneController.h"
#include "support/AppScreen.h"

namespace cz::test {
namespace {

struct OracionesScreenTest : ::testing::Test, AppScreen<OracionesSceneController> {
    OracionesScreenTest() : AppScreen("Oraciones", 1.5) {
        for (int n = 1; n <= 24; ++n)
            if (n != 20) world.assets.put("OracionesSongs/Oracion1_" + std::to_string(n) + ".wav", silentWav(n == 3 ? 2 : 40));
    }
    GameObject* entry(size_t i) const { return screen->containerSongItems->child(i); }
    SongItemController* item(size_t i) const { return entry(i)->getComponent<SongItemController>(); }
    void choose(size_t i) { tapAndWait(entry(i), 0.85); }  // 0.3 s to the panel, then the player's 0.5 s load
    void close() { tapAndWait(world.find("Oracion/Close"), 0.35); }
    bool panelShown() const { return screen->containerFlotante->activeInHierarchy(); }
    std::string loadedClip() const { return clipOf(*screen->audioPlayer); }
};

TEST_F(OracionesScreenTest, EveryLevelListsTheSamePrayersInTwoColumnsInItsOwnColours) {
    const auto& prayers = OracionesLyrics::getLyricsDictionaryForCurrentLevel();
    const auto& titles = OracionesLyrics::getOracionesTitlesForCurrentLevel();
    for (int level : {1, 2, 3}) {
        open(level, 0);
        EXPECT_EQ(screen->containerSongItems->children().size(), 1u);  // the first at once, then one every 0.03 s
        world.seconds(24 * 0.034 + 0.5);
        ASSERT_EQ(screen->containerSongItems->children().size(), 24u) << level;
        const ColorScheme scheme = Utils::colorSchemeForCurrentLevel();
        for (size_t i = 0; i < 24; ++i) {
            EXPECT_EQ(entry(i)->localPosition, (Vec3{i < 12 ? 50.f : 540.f, -130.f - 43.f * float(i % 12), 0})) << i;
            EXPECT_EQ(entry(i)->localScale, (Vec3{1, 1, 1}));
            EXPECT_EQ(item(i)->getSongFileName(), prayers[i].first);
            EXPECT_EQ(item(i)->getSongTitle(), titles[i]);
            EXPECT_EQ(item(i)->getSongLyrics(), prayers[i].second);
            EXPECT_FALSE(item(i)->isSelected());
            EXPECT_EQ(item(i)->sprBackground->color, scheme.colorBottomBar);
        }
        EXPECT_EQ(entry(12)->localPosition, (Vec3{540, -130, 0}));
        EXPECT_EQ(entry(23)->localPosition, (Vec3{540, -603, 0}));
        EXPECT_EQ(screen->lblTitle->text, "ORACIONES");
        for (SlicedSprite* bar : {screen->sprTopBar, screen->sprTopBarSecondary, screen->sprColoredForFlotante})
            EXPECT_EQ(bar->color, scheme.colorTopBar);
        EXPECT_EQ(screen->sprOracionesForLevel->spriteName, "oraciones_" + std::to_string(level));
        EXPECT_EQ(screen->sprFlotanteForLevel->spriteName, "oraciones_flotante_" + std::to_string(level));
        EXPECT_EQ(world.log.count("Hemos terminado de crear los items para las oraciones..."), 1);
        world.log.lines.clear();
    }
}

TEST_F(OracionesScreenTest, AChosenPrayerIsHighlightedAndOpensWithItsTextAndRecording) {
    open(3);
    world.tap(entry(0));
    EXPECT_TRUE(item(0)->isSelected());  // at once
    world.seconds(0.25);
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(screen->selectedItem(), nullptr);  // set with the panel, 0.3 s after the tap
    world.seconds(0.6);
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(screen->selectedItem(), entry(0));
    EXPECT_EQ(loadedClip(), "OracionesSongs/Oracion1_1");
    const std::string text = screen->lblLyrics->text;
    // Prayer 2 shares prayer 1's text, under its own title and recording. (The panel covers
    // the list: it is closed first.)
    close();
    choose(1);
    EXPECT_FALSE(item(0)->isSelected());
    EXPECT_TRUE(item(1)->isSelected());
    EXPECT_EQ(screen->lblLyrics->text, text);
    EXPECT_EQ(screen->lblSongTitle->text, OracionesLyrics::getOracionesTitlesForCurrentLevel()[1]);
    EXPECT_EQ(loadedClip(), "OracionesSongs/Oracion1_2");
    EXPECT_EQ(item(1)->sprBackground->color, Utils::colorSchemeForCurrentLevel().colorFont);
    EXPECT_FALSE(screen->audioPlayer->isPlaying());
}

TEST_F(OracionesScreenTest, ClosingHidesThePanelAndStopsAndRewindsThePlayer) {
    open(1);
    choose(2);  // a 2 s recording
    world.tap(world.find("Oracion/Player/Play"));
    world.seconds(3);  // it ends by itself
    EXPECT_FALSE(screen->audioPlayer->isPlaying());
    close();
    EXPECT_NEAR(screen->audioPlayer->audioTime(), 0, 0.01);
    choose(13);
    world.tap(world.find("Oracion/Player/Play"));
    world.seconds(5);
    ASSERT_TRUE(screen->audioPlayer->source()->isPlaying());
    close();
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(screen->audioPlayer->source()->isPlaying());
    EXPECT_NEAR(screen->audioPlayer->audioTime(), 0, 0.01);
    EXPECT_FLOAT_EQ(screen->audioPlayer->elapsed(), 0);
    EXPECT_TRUE(item(13)->isSelected());  // the highlight stays until another prayer is chosen
}

TEST_F(OracionesScreenTest, ATapOnCloseWhileItsCloseRunsDoesNothing) {
    open(1);
    choose(4);
    const size_t sounds = world.sounds.played.size();
    world.tap(world.find("Oracion/Close"));
    world.seconds(0.15);
    world.tap(world.find("Oracion/Close"));
    world.seconds(0.35);
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(world.sounds.played.size(), sounds + 1);
    choose(5);  // and the screen takes taps again
    EXPECT_TRUE(panelShown());
}

TEST_F(OracionesScreenTest, AMissingRecordingLeavesThePlayerWithoutAClip) {
    open(2);
    choose(19);  // Oracion1_20 has no recording
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(world.log.count("No hay audio en OracionesSongs/Oracion1_20 (.ogg o .wav): el reproductor queda sin clip."), 1);
    EXPECT_EQ(screen->audioPlayer->source()->clip(), 0u);
    close();  // stopping a player without a clip is harmless
    EXPECT_FALSE(panelShown());
}

TEST_F(OracionesScreenTest, TheSentenceBeingPrayedIsHighlightedAndATapPraysFromOne) {
    world.assets.put("OracionesSongs/Oracion1_4.times",
                     "[00:00.50] Gloria al Padre,\n[00:04.00] Como era en el principio,\n[00:08.00] Amén.\n");
    open(2);
    choose(3);
    Label* text = screen->lblLyrics;
    EXPECT_EQ(text->highlightBand, ReadAlong::bandColor(Utils::colorSchemeForCurrentLevel().colorBottomBar,
                                                        Utils::colorSchemeForCurrentLevel().colorTopBar));
    world.tap(world.find("Oracion/Player/Play"));
    world.seconds(0.3 + 4.1);
    EXPECT_EQ(text->highlightedText(), "Como era en el principio,\nahora y siempre,\npor los siglos de los siglos.");
    const Vec2 p = *text->pointOf(text->text.find("Amén"));
    world.engine->queuePointer(PointerPhase::Down, p);
    world.engine->queuePointer(PointerPhase::Up, p);
    world.frames(1);
    EXPECT_NEAR(screen->audioPlayer->audioTime(), 8, 0.05);
    EXPECT_EQ(text->highlightedText(), "Amén.");
    close();  // the player stops: nothing lit
    EXPECT_EQ(text->highlightedText(), "");
}

}  // namespace
}  // namespace cz::test
