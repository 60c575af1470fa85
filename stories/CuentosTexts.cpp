#include "CuentosTexts.h"

#include <optional>
#include <string>

#include "core/Levels.h"

namespace cz {

namespace {

// A level's texts are read when it is first opened (a class seldom visits all three) and kept.
const TextCatalogue& level(int n) {
    static std::optional<TextCatalogue> levels[3];
    const int i = catalogueLevel(n) - 1;
    if (!levels[i]) levels[i] = TextCatalogue::read("stories/level" + std::to_string(i + 1) + ".json", "stories");
    return *levels[i];
}

}  // namespace

const CuentosTexts::TextTable& CuentosTexts::storiesOfLevel(int n) { return level(n).texts; }
const std::vector<std::string>& CuentosTexts::titlesOfLevel(int n) { return level(n).titles; }

const CuentosTexts::TextTable& CuentosTexts::getCuentosTextsDictionaryForCurrentLevel() { return storiesOfLevel(currentLevel()); }

const std::vector<std::string>& CuentosTexts::getCuentosTitlesForCurrentLevel() { return titlesOfLevel(currentLevel()); }

}  // namespace cz
