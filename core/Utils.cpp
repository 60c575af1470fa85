/*
 * Lists the app's screen names and picks the colours that go with a level. The current level
 * becomes a key, the key is looked up in a table built on first use, and a key the table lacks
 * falls back to the "Home" scheme.
 */
#include "Utils.h"

#include <string>

#include "core/Levels.h"

namespace cz {

const std::vector<std::string>& Utils::sceneNames() {
    static const std::vector<std::string> names = {"Loading",    kSceneMain,    kSceneMenu,      kSceneKaraoke,
                                                   kSceneVideos, kSceneCuentos, kSceneOraciones, kSceneImagenes};
    return names;
}

const OrderedMap<std::string, ColorScheme>& Utils::dictColorSchemes() {
    static const OrderedMap<std::string, ColorScheme> table = [] {
        OrderedMap<std::string, ColorScheme> t;
        auto c = Color::rgb255;
        t.insert(kDictionaryKeyForColorSchemeForHome, {c(151, 113, 169, 255), c(210, 197, 223, 255), c(151, 113, 169, 255)});
        t.insert(kDictionaryKeyForColorSchemeForLevel1, {c(128, 169, 215, 255), c(215, 232, 246, 255), c(128, 169, 215, 255)});
        t.insert(kDictionaryKeyForColorSchemeForLevel2, {c(246, 166, 11, 255), c(249, 220, 164, 255), c(246, 166, 11, 255)});
        t.insert(kDictionaryKeyForColorSchemeForLevel3, {c(150, 194, 84, 255), c(224, 234, 201, 255), c(150, 194, 84, 255)});
        return t;
    }();
    return table;
}

ColorScheme Utils::getColorSchemeForKey(const std::string& colorKey) {
    const auto& table = dictColorSchemes();
    // A missing key gives null here. The lookup below then relies on the "Home" entry that
    // dictColorSchemes inserts, so that entry must stay.
    if (const ColorScheme* s = table.find(colorKey)) return *s;
    return table.at(kDictionaryKeyForColorSchemeForHome);
}

// For example, 2 gives "Level2", while 0 gives "", which getColorSchemeForKey then turns into the
// "Home" colours.
std::string Utils::colorKeyForLevel(int level) {
    // Unlike the catalogues, which read level 1 for any other value, the colours use the empty key.
    return isLevel(level) ? "Level" + std::to_string(level) : "";
}

ColorScheme Utils::colorSchemeForCurrentLevel() { return getColorSchemeForKey(colorKeyForLevel(currentLevel())); }

}  // namespace cz
