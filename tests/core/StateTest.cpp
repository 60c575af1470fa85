// The app state, the constants and the colour schemes.

#include <gtest/gtest.h>

#include "core/GameState.h"
#include "core/Levels.h"
#include "core/Utils.h"
#include "support/TestWorld.h"

namespace cz::test {
namespace {

TEST(GameStateTest, StartsAtLevelOneInSpanishAndLogsItsCreationOnce) {
    // The sink has to exist before the singleton is created, or the creation message would be
    // missed. The reset drops any instance left by an earlier test, so the next Instance() call
    // creates one and logs.
    RecordingLogSink log;
    GameState::resetForTests();
    GameState& s = GameState::Instance();
    EXPECT_EQ(s.CurrentLevelSelected(), 1);
    EXPECT_EQ(s.Language(), "ES");
    s.setCurrentLevelSelected(3);
    // The same address and the kept level show that a second call returns the existing object.
    EXPECT_EQ(&GameState::Instance(), &s);
    EXPECT_EQ(GameState::Instance().CurrentLevelSelected(), 3);
    EXPECT_EQ(log.count("Init GAMESTATE*********"), 1);
    EXPECT_EQ(log.count("Cannot have two instances of singleton. Self destruction in 3..."), 0);
    GameState::resetForTests();
}

TEST(ColorSchemes, TableLookupsAndCopies) {
    struct Case {
        std::string key;
        int top[3], bottom[3];
    };
    const Case cases[] = {
        {"Level1", {128, 169, 215}, {215, 232, 246}}, {"Level2", {246, 166, 11}, {249, 220, 164}},
        {"Level3", {150, 194, 84}, {224, 234, 201}},  {"Home", {151, 113, 169}, {210, 197, 223}},
        {"", {151, 113, 169}, {210, 197, 223}},        // unknown keys give "Home"
        {"level1", {151, 113, 169}, {210, 197, 223}},  // case matters
    };
    for (const Case& c : cases) {
        ColorScheme s = Utils::getColorSchemeForKey(c.key);
        EXPECT_EQ(s.colorTopBar, Color::rgb255(c.top[0], c.top[1], c.top[2])) << c.key;
        EXPECT_EQ(s.colorBottomBar, Color::rgb255(c.bottom[0], c.bottom[1], c.bottom[2])) << c.key;
        EXPECT_EQ(s.colorFont, s.colorTopBar) << c.key;
        EXPECT_FLOAT_EQ(s.colorTopBar.a, 1) << c.key;
    }
    // The lookup returns a copy. Clearing its top colour must leave the table's entry as it was
    // for the next caller.
    ColorScheme copy = Utils::getColorSchemeForKey("Level2");
    copy.colorTopBar = {0, 0, 0, 0};
    EXPECT_EQ(Utils::getColorSchemeForKey("Level2").colorTopBar, Color::rgb255(246, 166, 11));
    EXPECT_EQ(Utils::dictColorSchemes().size(), 4u);
    EXPECT_EQ(Utils::dictColorSchemes()[0].first, "Home");
}

TEST(ColorSchemes, TheCurrentLevelPicksItsScheme) {
    GameState::resetForTests();
    // Levels 0 and 4 have no scheme: their key is empty, and an empty key gives the "Home"
    // colours.
    for (auto [level, key] :
         std::vector<std::pair<int, std::string>>{{1, "Level1"}, {2, "Level2"}, {3, "Level3"}, {0, ""}, {4, ""}}) {
        GameState::Instance().setCurrentLevelSelected(level);
        EXPECT_EQ(Utils::colorKeyForLevel(level), key);
        EXPECT_EQ(Utils::colorSchemeForCurrentLevel(), Utils::getColorSchemeForKey(key));
    }
    GameState::resetForTests();
}

TEST(Levels, EachLevelIsReadOnceWhenFirstAskedForAndAnyOtherValueReadsLevelOne) {
    // Records each call of the reader, in order, so the test can tell a fresh read from a kept
    // value.
    std::vector<int> reads;
    PerLevel<std::string> kept([&](int level) {
        reads.push_back(level);
        return "nivel " + std::to_string(level);
    });
    EXPECT_EQ(kept(3), "nivel 3");
    EXPECT_TRUE((reads == std::vector<int>{3}));  // the levels not asked for are not read
    // Equal addresses mean the same stored text, not just equal words. The first value, 0, causes
    // the one read of level 1, and 4, -1 and 1 then find it kept. With level 3 before and level 2
    // after, the reads are 3, 1, 2.
    for (int other : {0, 4, -1, 1}) EXPECT_EQ(&kept(other), &kept(1)) << other;
    EXPECT_EQ(kept(2), "nivel 2");
    EXPECT_EQ(&kept(3), &kept(3));
    EXPECT_TRUE((reads == std::vector<int>{3, 1, 2}));
}

TEST(Constants, KaraokeScreenAndTagAreSpelledDifferently) {
    // Pins both spellings letter by letter, so bringing the two into line fails here.
    EXPECT_EQ(Utils::kSceneKaraoke, "Karoke");
    EXPECT_EQ(Utils::kTagKaraoke, "Karaoke");
    EXPECT_EQ(Utils::kTagDeleteVideo, "BorraVideo");
    EXPECT_EQ(Utils::kTagDownloadVideo, "DescargaVideo");
}

}  // namespace
}  // namespace cz::test
