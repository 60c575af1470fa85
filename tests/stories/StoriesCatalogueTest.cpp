// The story and prayer catalogues: counts, key order, title pairing, the level fallbacks, the
// shared prayer list, and a malformed file read without throwing.

#include <gtest/gtest.h>

#include "core/GameState.h"
#include "engine/Log.h"
#include "stories/CuentosTexts.h"
#include "stories/OracionesLyrics.h"

namespace cz::test {
namespace {

// Checks the text catalogues without opening a screen: the stories of each level, the prayers
// shared by the levels, and the parser, fed with JSON written in the test. Texts and titles are
// two parallel lists joined by index, so sizes and pairing are checked together. The accessors
// pick their list from the level held in the GameState singleton. Tests change that level, so the
// fixture's destructor resets it; otherwise the next test would start on a leftover one.
struct CatalogueTest : ::testing::Test {
    ~CatalogueTest() override { GameState::resetForTests(); }
};

TEST_F(CatalogueTest, EachLevelHasItsStoriesInKeyOrderWithATitleEach) {
    struct Case {
        int level;
        size_t count;
    };
    for (const Case& c : {Case{1, 15}, Case{2, 14}, Case{3, 16}}) {
        const auto& stories = CuentosTexts::storiesOfLevel(c.level);
        const auto& titles = CuentosTexts::titlesOfLevel(c.level);
        // ASSERT rather than EXPECT: the loop indexes both lists up to the count, and a shorter
        // list would be read past its end.
        ASSERT_EQ(stories.size(), c.count) << c.level;
        ASSERT_EQ(titles.size(), c.count) << c.level;
        for (size_t n = 0; n < c.count; ++n) {
            // Keys count from 1 and by number, so index 9 holds "Cuento1_10". A plain alphabetical
            // order would put that key at index 1 and fail here.
            EXPECT_EQ(stories[n].first, "Cuento" + std::to_string(c.level) + "_" + std::to_string(n + 1));
            // A whole text came through: the content rules' shortest story is 1,000 characters.
            EXPECT_GE(stories[n].second.size(), 1000u) << stories[n].first;
            EXPECT_EQ(stories[n].second.find('<'), std::string::npos) << "plain text: " << stories[n].first;
            EXPECT_FALSE(titles[n].empty());
        }
    }
}

TEST_F(CatalogueTest, TheCurrentLevelPicksTheStoriesAndAnyOtherLevelReadsLevelOne) {
    for (int level : {1, 2, 3, 0, 4, -1}) {
        GameState::Instance().setCurrentLevelSelected(level);
        // Levels 2 and 3 stand for themselves; 1, 0, 4 and -1 all give 1.
        const int expected = level == 2 || level == 3 ? level : 1;
        // Comparing addresses proves that both calls return the same stored list, not an equal
        // copy.
        EXPECT_EQ(&CuentosTexts::getCuentosTextsDictionaryForCurrentLevel(), &CuentosTexts::storiesOfLevel(expected)) << level;
        EXPECT_EQ(&CuentosTexts::getCuentosTitlesForCurrentLevel(), &CuentosTexts::titlesOfLevel(expected)) << level;
    }
}

TEST_F(CatalogueTest, EveryLevelHasTheSameTwentyFourPrayers) {
    GameState::Instance().setCurrentLevelSelected(1);
    // Kept as pointers so that the loop at the end can compare identity after the level changes.
    const auto* prayers = &OracionesLyrics::getLyricsDictionaryForCurrentLevel();
    const auto* titles = &OracionesLyrics::getOracionesTitlesForCurrentLevel();
    ASSERT_EQ(prayers->size(), 24u);
    ASSERT_EQ(titles->size(), 24u);
    for (size_t n = 0; n < 24; ++n) EXPECT_EQ((*prayers)[n].first, "Oracion1_" + std::to_string(n + 1));
    // Pairs that share one text under two titles and recordings.
    for (auto [a, b] : {std::pair{1, 2}, {5, 6}, {9, 10}, {11, 12}, {15, 16}}) {
        // The pairs hold the numbers used in the keys, so {5, 6} compares indexes 4 and 5.
        EXPECT_EQ((*prayers)[size_t(a - 1)].second, (*prayers)[size_t(b - 1)].second) << a;
        EXPECT_NE((*titles)[size_t(a - 1)], (*titles)[size_t(b - 1)]) << a;
    }
    for (int level : {2, 3, 7}) {
        GameState::Instance().setCurrentLevelSelected(level);
        EXPECT_EQ(&OracionesLyrics::getLyricsDictionaryForCurrentLevel(), prayers);
        EXPECT_EQ(&OracionesLyrics::getOracionesTitlesForCurrentLevel(), titles);
    }
}

TEST_F(CatalogueTest, MalformedEntriesAreLeftOutWithALogLineAndTitlesStayPaired) {
    // Created before the first parse, and shared by every parse below, so each count covers the
    // whole test.
    RecordingLogSink log;
    // Of the six entries, three are incomplete: a numeric title, no key, and a bare string. The
    // second "Cuento1_1" is dropped as a repeat and the first stays, which leaves "Uno" and
    // "Tres".
    const TextCatalogue c = TextCatalogue::parse(R"({"stories": [
        {"key": "Cuento1_1", "title": "Uno", "text": "a"},
        {"key": "Cuento1_2", "title": 7, "text": "b"},
        {"title": "Sin clave", "text": "c"},
        "no es una entrada",
        {"key": "Cuento1_1", "title": "Repetido", "text": "d"},
        {"key": "Cuento1_3", "title": "Tres", "text": "e"}]})",
                                                 "stories/levelX.json", "stories");
    ASSERT_EQ(c.texts.size(), 2u);
    EXPECT_EQ(c.texts[1].first, "Cuento1_3");
    EXPECT_EQ(c.titles, (std::vector<std::string>{"Uno", "Tres"}));
    EXPECT_EQ(log.count("El catálogo stories/levelX.json tiene una entrada sin \"key\", \"title\" o \"text\": se omite."), 3);
    EXPECT_EQ(log.count("El catálogo stories/levelX.json tiene una clave vacía o repetida (\"Cuento1_1\"): se omite."), 1);

    // A key names the recording in its folder: one that leads out of it is left out too.
    const TextCatalogue escaping = TextCatalogue::parse(R"({"prayers": [
        {"key": "../../escaped", "title": "Fuera", "text": "a"}, {"key": "Oracion1_1/..", "title": "Fuera", "text": "b"},
        {"key": ".oculta", "title": "Fuera", "text": "c"}, {"key": "Oracion1_2", "title": "Dentro", "text": "d"}]})",
                                                        "prayers/prayers.json", "prayers");
    EXPECT_EQ(escaping.titles, std::vector<std::string>{"Dentro"});
    for (const char* key : {"../../escaped", "Oracion1_1/..", ".oculta"})
        EXPECT_EQ(log.count(std::string("El catálogo prayers/prayers.json tiene una clave que no es un nombre simple (\"") + key +
                            "\": sin carpetas ni punto al principio): se omite."),
                  1)
            << key;

    // An empty input, a cut-off object, a top-level array, and an object in place of the list: one
    // log line each, hence the 4 below.
    for (const char* broken : {"", "{", "[]", R"({"prayers": {}})"}) {
        const TextCatalogue empty = TextCatalogue::parse(broken, "prayers/prayers.json", "prayers");
        EXPECT_TRUE(empty.texts.empty() && empty.titles.empty()) << broken;
    }
    EXPECT_EQ(log.count("El catálogo prayers/prayers.json no tiene la lista \"prayers\": queda vacío."), 4);
}

}  // namespace
}  // namespace cz::test
