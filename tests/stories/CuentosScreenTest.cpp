// The stories screen on its real screen file: the grid, the panel with illustration, title, text
// and narration, level 3 without narration, scrolling to the last line, the guards, closing,
// missing assets, a story of any length, and reading along: the sentence being read highlighted
// and followed, a tap on a sentence reading from there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "core/GameState.h"
#include "core/Utils.h"
#include "stories/CuentosSceneController.h"
#include "support/AppScreen.h"
#include "toolkit/Label.h"

namespace cz::test {
namespace {

struct CuentosScreenTest : ::testing::Test, AppScreen<CuentosSceneController> {
    CuentosScreenTest() : AppScreen("Cuentos", 2) {}
    /// The pictures (and, levels 1 and 2, the narrations) of a level's stories.
    void addAssets(int level, size_t count) {
        for (size_t n = 1; n <= count; ++n) {
            const std::string name = "CuentoIlustracion" + std::to_string(level) + "_" + std::to_string(n);
            world.assets.put("Cuentos/" + name + ".png", fakePng(1280, 960));
            world.assets.put("Cuentos/" + name + "_min.png", fakePng(400, 300));
            if (level != 3)
                world.assets.put("Cuentos/Cuento" + std::to_string(level) + "_" + std::to_string(n) + ".wav", silentWav(30));
        }
    }
    GameObject* tile(size_t i) const { return screen->containerCuentoItems->child(i); }
    CuentoItemController* item(size_t i) const { return tile(i)->getComponent<CuentoItemController>(); }
    void openStory(size_t i) { tapAndWait(tile(i), 0.85); }  // 0.3 s to the panel, then the player's 0.5 s load
    void close() { tapAndWait(world.find("Cuento/Close"), 0.35); }
    bool panelShown() const { return screen->containerCuento->activeInHierarchy(); }
    std::string loadedClip() const { return clipOf(*screen->audioPlayer); }
    /// The text's last line lies inside the scroll area's viewport.
    bool lastLineInView() const {
        const Rect view = *screen->scrollAreaController->clipRect();
        const Rect text = screen->lblCuentoText->estimatedBounds();
        return text.y >= view.y - 0.5f && text.y <= view.y + view.h;
    }
};

TEST_F(CuentosScreenTest, TheGridHasFourColumnsBuiltOneTileAFrameThenPopsIn) {
    struct Case {
        int level;
        size_t count;
    };
    for (const Case& c : {Case{1, 15}, Case{2, 14}, Case{3, 16}}) {
        addAssets(c.level, c.count);
        open(c.level, 0);
        world.frames(1);
        // Taken as a starting point instead of a fixed number, because only the growth by one tile
        // per frame matters here.
        const size_t first = screen->containerCuentoItems->children().size();
        world.frames(1);
        EXPECT_EQ(screen->containerCuentoItems->children().size(), first + 1) << "one a frame";
        EXPECT_EQ(tile(0)->localScale, (Vec3{0, 0, 0}));
        // Allows 0.05 s per tile plus 1 s for the growth to finish, so 15 tiles get 1.75 s.
        world.seconds(double(c.count) * 0.05 + 1);
        // The loop below indexes tiles, items and titles up to this count, so a short list must
        // end the test here.
        ASSERT_EQ(screen->containerCuentoItems->children().size(), c.count);
        ASSERT_EQ(screen->cuentoItems().size(), c.count);
        const auto& titles = CuentosTexts::titlesOfLevel(c.level);
        for (size_t i = 0; i < c.count; ++i) {
            const std::string name = "CuentoIlustracion" + std::to_string(c.level) + "_" + std::to_string(i + 1);
            // Integer division gives the row and the remainder the column. Tile 6 is in column 2
            // of row 1: x is -360 + 480 = 120 and y is 245 - 174 = 71.
            EXPECT_EQ(tile(i)->localPosition, (Vec3{-360.f + 240.f * float(i % 4), 245.f - 174.f * float(i / 4), 0})) << i;
            EXPECT_EQ(tile(i)->localScale, (Vec3{1, 1, 1}));
            EXPECT_EQ(item(i)->renderMiniatura->spriteName, name + "_min");
            EXPECT_EQ(item(i)->renderMiniatura->collection, "Cuentos");
            EXPECT_EQ(item(i)->getCuentoSpriteName(), name);
            EXPECT_EQ(item(i)->getCuentoTitle(), titles[i]);
            EXPECT_EQ(item(i)->getCuentoFileName(), "Cuento" + std::to_string(c.level) + "_" + std::to_string(i + 1));
        }
        EXPECT_EQ(world.log.count("Hemos terminado de crear los items para los cuentos..."), 1);
        EXPECT_EQ(screen->lblTitle->text, "CUENTOS");
        EXPECT_EQ(screen->sprTopBar->color, Utils::colorSchemeForCurrentLevel().colorTopBar);
        EXPECT_EQ(screen->sprCuentoContainerBottomBar->color, Utils::colorSchemeForCurrentLevel().colorBottomBar);
        EXPECT_EQ(screen->audioPlayer->gameObject()->activeSelf(), c.level != 3);
        // The log outlives the scene, so it is emptied to let the next level count its own
        // finishing line from zero.
        world.log.lines.clear();
    }
    // Level 2 ends with a row of two.
    EXPECT_EQ(CuentosTexts::storiesOfLevel(2).size() % 4, 2u);
}

TEST_F(CuentosScreenTest, TheSeventhStoryOfLevelOneOpensWithItsPictureTextAndNarration) {
    addAssets(1, 15);
    open(1);
    world.tap(tile(6));
    world.seconds(0.25);
    EXPECT_FALSE(panelShown());  // the press pulse plays first
    // Now 0.35 s after the tap, just past the 0.3 s the panel takes to appear.
    world.seconds(0.1);
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(screen->lblCuentoTitleEnFlotante->text, CuentosTexts::titlesOfLevel(1)[6]);
    EXPECT_EQ(screen->lblCuentoText->text, CuentosTexts::storiesOfLevel(1)[6].second);
    EXPECT_EQ(screen->renderSpriteCuento->spriteName, "CuentoIlustracion1_7");
    EXPECT_EQ(screen->renderSpriteCuento->collection, "Cuentos");
    EXPECT_EQ(world.log.count("Path: Cuentos/Cuento1_7"), 1);
    world.seconds(0.5);
    // Clip paths carry no file extension, although the asset was registered as a .wav.
    EXPECT_EQ(loadedClip(), "Cuentos/Cuento1_7");
    EXPECT_FALSE(screen->audioPlayer->isPlaying());  // the reader starts it
    // Unlike a prayer in its list, an opened story does not leave its tile selected.
    for (size_t i = 0; i < 15; ++i) EXPECT_FALSE(item(i)->isSelected());
    EXPECT_EQ(world.log.count("Falta la imagen \"CuentoIlustracion1_7\" (Cuentos/CuentoIlustracion1_7.png); se deja vacía."), 0);
}

TEST_F(CuentosScreenTest, LevelThreeShowsTheStoryWithoutPlayerOrNarration) {
    addAssets(3, 16);
    open(3);
    EXPECT_FALSE(screen->audioPlayer->gameObject()->activeInHierarchy());
    // With no player to make room for, the illustration sits at its separate position for stories
    // without narration.
    EXPECT_EQ(screen->containerIlustracion->localPosition, screen->posIlustracionSinNarracion);
    openStory(15);
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(screen->lblCuentoText->text, CuentosTexts::storiesOfLevel(3)[15].second);
    EXPECT_EQ(screen->renderSpriteCuento->spriteName, "CuentoIlustracion3_16");
    EXPECT_FALSE(screen->audioPlayer->gameObject()->activeInHierarchy());
    for (const auto& line : world.log.lines) {
        // rfind with position 0 returns 0 only when the line starts with the prefix, so these two
        // checks mean that no narration was looked up or loaded.
        EXPECT_NE(line.message.rfind("Path: ", 0), 0u) << line.message;
        EXPECT_NE(line.message.rfind("Cargando clip: ", 0), 0u) << line.message;
    }
}

TEST_F(CuentosScreenTest, TheTextScrollsToItsLastLineAndEachOpeningStartsAtTheTop) {
    addAssets(3, 16);
    open(3);
    openStory(0);
    ScrollArea* area = screen->scrollAreaController;
    EXPECT_FLOAT_EQ(area->scrollPosition(), 0);
    // The story must be longer than the viewport, or the scrolling checks below would pass without
    // any scrolling.
    EXPECT_FALSE(lastLineInView());
    const float height = screen->lblCuentoText->estimatedBounds().h;
    // Kept for the second story, whose content length must be its own text height plus this same
    // margin.
    const float air = area->contentLength - height;  // the text and the air below it
    EXPECT_GT(air, 0);
    EXPECT_LT(air, 80);
    // Far more than the text needs, so the position must be clamped to maxScroll and not run past
    // it.
    area->wheel(-1000);  // the wheel, all the way down
    world.frames(1);
    EXPECT_FLOAT_EQ(area->scrollPosition(), area->maxScroll());
    EXPECT_TRUE(lastLineInView());
    close();
    openStory(1);  // another story: from its top, with its own length
    EXPECT_FLOAT_EQ(area->scrollPosition(), 0);
    const float height2 = screen->lblCuentoText->estimatedBounds().h;
    // If both stories had the same height, a length left over from the first would go unnoticed in
    // the next check.
    EXPECT_NE(height2, height);
    EXPECT_NEAR(area->contentLength, height2 + air, 0.01);
    // Dragged with a finger to the end: the last line comes into view too.
    for (int i = 0; i < 30 && area->scrollPosition() < area->maxScroll(); ++i) {
        // Each pass is one complete finger gesture. The loop ends at the bottom or after 30
        // gestures, so a list that does not move fails the test instead of hanging it.
        area->dragBegin({});
        area->dragMove({}, {0, 400});
        area->dragEnd({});
        world.frames(1);
    }
    EXPECT_TRUE(lastLineInView());
    // A story opened over an open panel replaces it, from the top again.
    world.tap(world.find("Cuento/Close"));  // (the close is guarded, and only this one runs)
    world.seconds(0.35);
    openStory(2);
    EXPECT_FLOAT_EQ(area->scrollPosition(), 0);
    EXPECT_EQ(screen->lblCuentoTitleEnFlotante->text, CuentosTexts::titlesOfLevel(3)[2]);
}

TEST_F(CuentosScreenTest, RepeatedTapsOnATileOrTheCloseButtonDoNothing) {
    addAssets(1, 15);
    open(1);
    world.tap(tile(3));
    world.frames(2);
    world.tap(tile(3));  // within the 0.1 s of the press pulse
    world.seconds(1);
    // The path is logged once per opening, so a count of one shows that the second tap did not
    // open the story again.
    EXPECT_EQ(world.log.count("Path: Cuentos/Cuento1_4"), 1);
    // Earlier taps have already made sounds, so the close is judged by the increase from here.
    const size_t pops = world.sounds.played.size();
    world.tap(world.find("Cuento/Close"));
    world.seconds(0.15);
    world.tap(world.find("Cuento/Close"));  // while its 0.3 s close runs
    // By now 0.45 s have passed since the first tap on close, enough for its 0.3 s to run out.
    world.seconds(0.3);
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(world.sounds.played.size(), pops + 1);  // one click
}

TEST_F(CuentosScreenTest, ClosingAStoryStopsItsNarration) {
    addAssets(2, 14);
    open(2);
    openStory(0);
    world.tap(world.find("Cuento/Player/Play"));
    world.seconds(1.5);
    // The narration lasts 30 s, so after 1.5 s it must still be running; otherwise the check after
    // close would prove nothing about stopping it.
    ASSERT_TRUE(screen->audioPlayer->source()->isPlaying());
    close();
    EXPECT_FALSE(screen->audioPlayer->source()->isPlaying());
    openStory(5);
    // The next story brings its own clip and waits with the Play button showing, with nothing left
    // of the stopped narration.
    EXPECT_EQ(loadedClip(), "Cuentos/Cuento2_6");
    EXPECT_FALSE(screen->audioPlayer->isPlaying());
    EXPECT_TRUE(world.find("Cuento/Player/Play")->activeInHierarchy());
    // Being stopped by the close does not count as reaching the end, so the finished message must
    // not appear.
    EXPECT_EQ(world.log.count("Hemos terminado de reproducir la cancion"), 0);
}

TEST_F(CuentosScreenTest, MissingPicturesAndNarrationLeaveThemEmptyWithOneLineEach) {
    open(2);  // no asset of level 2 at all
    ASSERT_EQ(screen->cuentoItems().size(), 14u);
    EXPECT_EQ(world.log.count(
                  "Falta la imagen \"CuentoIlustracion2_1_min\" (Cuentos/CuentoIlustracion2_1_min.png); se deja vacía."),
              1);
    openStory(0);
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(world.log.count("Falta la imagen \"CuentoIlustracion2_1\" (Cuentos/CuentoIlustracion2_1.png); se deja vacía."), 1);
    EXPECT_EQ(world.log.count("No hay audio en Cuentos/Cuento2_1 (.ogg o .wav): el reproductor queda sin clip."), 1);
    EXPECT_EQ(screen->audioPlayer->source()->clip(), 0u);
    world.tap(world.find("Cuento/Player/Play"));
    world.seconds(0.4);
    EXPECT_EQ(world.log.count("ERROR!!! No tenemos un clip valido!!!"), 1);
}

TEST_F(CuentosScreenTest, AStoryOfAnyLengthCostsAFrameWhatAShortOneCosts) {
    addAssets(1, 15);
    open(1);
    openStory(2);
    world.frames(1);
    // Baseline for the huge story: the draws of one frame with an ordinary story open.
    const int shortStory = world.renderer.draws;
    close();
    std::string huge;
    while (huge.size() < 50000) huge += "La oveja se perdió en el monte y el pastor la buscó. ";
    huge += std::string(4000, 'o') + " fin.";  // a word far wider than the panel
    // Replaces the content of the fifth tile before it is opened. The file and picture names
    // remain those of story 5, so its assets are still found.
    item(4)->setCuentoItem("Muy largo", "Cuento1_5", huge, "CuentoIlustracion1_5", "CuentoIlustracion1_5_min");
    openStory(4);
    ScrollArea* area = screen->scrollAreaController;
    // Makes sure the text really was laid out at full length before the draw counts are compared.
    EXPECT_GT(area->maxScroll(), 30000);
    // The top, middle and end show different lines, and the cost must stay level at each of them.
    for (float position : {0.f, area->maxScroll() / 2, area->maxScroll()}) {
        area->setScrollPosition(position);
        world.frames(1);
        // Four extra draws are allowed over the ordinary story, however many lines lie outside the
        // view.
        EXPECT_LE(world.renderer.draws, shortStory + 4) << position;
    }
    EXPECT_TRUE(lastLineInView());
    // Ids handed out minus textures freed gives those still alive: with nextId at 301 and 20
    // freed, 280 remain.
    EXPECT_LE(world.renderer.nextId - 1 - world.renderer.freed, 400);  // textures: the screen's, not the story's lines
}

/// A story's sentences as a narration reads them (each starts after ". " or a line feed), and the
/// times file a recording of it would bring: made from the catalogue's text, whatever its words.
struct StorySentences {
    explicit StorySentences(std::string story) : text(std::move(story)) {
        starts.push_back(0);
        for (size_t i = 0; i + 1 < text.size(); ++i)
            if (text[i] == '\n' || (text[i] == '.' && text[i + 1] == ' ')) starts.push_back(i + (text[i] == '\n' ? 1 : 2));
    }
    /// The sentence of the last paragraph's first line.
    size_t lastParagraph() const {
        return size_t(std::find(starts.begin(), starts.end(), text.rfind('\n') + 1) - starts.begin());
    }
    /// What the highlight shows from sentence `k` up to sentence `next`'s start (the end: npos).
    std::string shown(size_t k, size_t next) const {
        std::string s = text.substr(starts[k], next < starts.size() ? starts[next] - starts[k] : std::string::npos);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\n')) s.pop_back();
        return s;
    }
    /// A times file starting sentence k at seconds t, for each (k, t), with its first three words.
    std::string times(const std::vector<std::pair<size_t, float>>& sentences) const {
        std::string out;
        for (auto [k, t] : sentences) {
            std::string words;
            size_t at = starts[k];
            for (int n = 0; n < 3 && at < text.size(); ++n) {
                const size_t end = text.find_first_of(" \n", at);
                words += (n ? " " : "") + text.substr(at, end - at);
                at = end == std::string::npos ? text.size() : end + 1;
            }
            char stamp[16];
            std::snprintf(stamp, sizeof stamp, "[%02d:%05.2f] ", int(t) / 60, double(t) - 60 * (int(t) / 60));
            out += stamp + words + "\n";
        }
        return out;
    }
    std::string text;
    std::vector<size_t> starts;
};

/// The seventh story of level 1.
StorySentences seventhStory() { return StorySentences(CuentosTexts::storiesOfLevel(1)[6].second); }

TEST_F(CuentosScreenTest, TheSentenceBeingReadIsHighlightedAndFollowedAsTheNarrationPlays) {
    addAssets(1, 15);
    const StorySentences story = seventhStory();
    const size_t last = story.lastParagraph();
    world.assets.put("Cuentos/Cuento1_7.times", story.times({{0, 0.5f}, {1, 2}, {2, 4}, {3, 6}, {last, 10}}));
    open(1);
    openStory(6);
    Label* text = screen->lblCuentoText;
    ScrollArea* area = screen->scrollAreaController;
    ASSERT_EQ(text->text, story.text);
    EXPECT_EQ(text->highlightBand, ReadAlong::bandColor(Utils::colorSchemeForCurrentLevel().colorBottomBar,
                                                        Utils::colorSchemeForCurrentLevel().colorTopBar));
    EXPECT_EQ(text->highlightedText(), "");  // loaded, not playing yet
    world.tap(world.find("Cuento/Player/Play"));
    world.seconds(0.3);
    struct Step {
        double at;  // seconds into the narration
        std::string sentence;
    };
    double now = 0;
    for (const Step& s :
         {Step{0.4, ""}, Step{0.6, story.shown(0, 1)}, Step{2.1, story.shown(1, 2)}, Step{6.1, story.shown(3, last)}}) {
        world.seconds(s.at - now);
        now = s.at;
        EXPECT_EQ(text->highlightedText(), s.sentence) << s.at;
    }
    EXPECT_EQ(area->scrollPosition(), 0);  // all in sight so far: the text stays
    // The last paragraph is far below: the text glides until it is in sight, not at once.
    world.seconds(10.05 - now);
    EXPECT_EQ(text->highlightedText(), story.shown(last, std::string::npos));
    const float start = area->scrollPosition();
    world.seconds(1.5);
    EXPECT_GT(area->scrollPosition(), start + 100);
    const Rect view = *area->clipRect();
    const Vec2 sentence = *text->pointOf(text->highlightBegin());
    EXPECT_TRUE(view.contains(sentence.x, sentence.y));
    // The child scrolls back to the top: the text stays there for 3 s, then follows again.
    world.engine->queueWheel({view.x + view.w / 2, view.y + view.h / 2}, 1000);
    world.frames(1);
    EXPECT_EQ(area->scrollPosition(), 0);
    world.seconds(2.8);
    EXPECT_EQ(area->scrollPosition(), 0);
    world.seconds(1.5);
    EXPECT_GT(area->scrollPosition(), 100);
    // Paused, the sentence stays lit; stopped, none.
    world.tap(world.find("Cuento/Player/Pause"));
    world.seconds(1);
    EXPECT_EQ(text->highlightedText(), story.shown(last, std::string::npos));
    world.tap(world.find("Cuento/Player/Stop"));
    world.seconds(0.4);
    EXPECT_EQ(text->highlightedText(), "");
}

TEST_F(CuentosScreenTest, ATapOnTheThirdSentenceReadsFromThere) {
    addAssets(1, 15);
    const StorySentences story = seventhStory();
    world.assets.put("Cuentos/Cuento1_7.times", story.times({{0, 0.5f}, {1, 2}, {2, 4}, {3, 6}}));
    open(1);
    openStory(6);
    Label* text = screen->lblCuentoText;
    auto tapOn = [&](size_t k) {
        const Vec2 p = *text->pointOf(story.starts[k] + 2);
        world.engine->queuePointer(PointerPhase::Down, p);
        world.engine->queuePointer(PointerPhase::Up, p);
        world.frames(1);
    };
    // A drag that starts on a sentence scrolls the text and reads nothing.
    const Vec2 from = *text->pointOf(story.starts[3] + 2);
    world.engine->queuePointer(PointerPhase::Down, from);
    world.frames(1);
    for (int i = 1; i <= 10; ++i) {
        world.engine->queuePointer(PointerPhase::Move, {from.x, from.y + 20.f * float(i)});
        world.frames(1);
    }
    world.engine->queuePointer(PointerPhase::Up, {from.x, from.y + 200});
    world.frames(1);
    EXPECT_GT(screen->scrollAreaController->scrollPosition(), 100);
    EXPECT_FALSE(screen->audioPlayer->isPlaying());
    screen->scrollAreaController->setScrollPosition(0);
    world.frames(1);
    tapOn(2);  // stopped: it plays from the sentence's start
    EXPECT_TRUE(screen->audioPlayer->isPlaying());
    EXPECT_NEAR(screen->audioPlayer->audioTime(), 4, 0.05);
    EXPECT_EQ(text->highlightedText(), story.shown(2, 3));
    EXPECT_EQ(world.log.count("Leemos desde la frase 3 (4 s)"), 1);
    world.seconds(0.5);
    tapOn(0);  // playing: it moves there and goes on
    EXPECT_TRUE(screen->audioPlayer->isPlaying());
    EXPECT_NEAR(screen->audioPlayer->audioTime(), 0.5, 0.05);
    EXPECT_EQ(text->highlightedText(), story.shown(0, 1));
}

TEST_F(CuentosScreenTest, WithoutTimesOrNarrationNothingIsHighlighted) {
    addAssets(1, 15);
    addAssets(3, 16);
    world.assets.put("Cuentos/Cuento3_1.times",
                     "[00:00.50] " + CuentosTexts::getCuentosTextsDictionaryForCurrentLevel()[0].second.substr(0, 10));
    // Level 1 without a times file: said once, read as before, a tap on the text does nothing.
    open(1);
    openStory(6);
    EXPECT_EQ(world.log.count(
                  "Cuentos/Cuento1_7 no trae sus tiempos (Cuentos/Cuento1_7.times): el texto se lee sin resaltar sus frases."),
              1);
    world.tap(world.find("Cuento/Player/Play"));
    world.seconds(3);
    EXPECT_EQ(screen->lblCuentoText->highlightedText(), "");
    const float before = screen->audioPlayer->audioTime();
    const Vec2 p = *screen->lblCuentoText->pointOf(0);
    world.engine->queuePointer(PointerPhase::Down, p);
    world.engine->queuePointer(PointerPhase::Up, p);
    world.frames(1);
    EXPECT_GT(screen->audioPlayer->audioTime(), before);
    // Level 3 has no narration: no times are read and nothing lights.
    GameState::resetForTests();
    world.log.mark();
    open(3);
    openStory(0);
    world.seconds(3);
    EXPECT_FALSE(world.log.anyStartsWith("Cuentos/Cuento3_1"));
    EXPECT_EQ(screen->lblCuentoText->highlightedText(), "");
}

}  // namespace
}  // namespace cz::test
