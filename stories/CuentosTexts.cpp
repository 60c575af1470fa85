/*
 * Serves story texts and titles from one catalogue per level, kept in a function-local static.
 * CuentosSceneController holds on to a pointer to the table, so a catalogue must stay in place
 * once it has been read.
 */
#include "CuentosTexts.h"

#include <string>

#include "core/Levels.h"

namespace cz {

namespace {

const TextCatalogue& level(int n) {
    static PerLevel<TextCatalogue> levels([](int read) { return TextCatalogue::read("stories", read); });
    return levels(n);
}

}  // namespace

const CuentosTexts::TextTable& CuentosTexts::storiesOfLevel(int n) { return level(n).texts; }
const std::vector<std::string>& CuentosTexts::titlesOfLevel(int n) { return level(n).titles; }

const CuentosTexts::TextTable& CuentosTexts::getCuentosTextsDictionaryForCurrentLevel() { return storiesOfLevel(currentLevel()); }

const std::vector<std::string>& CuentosTexts::getCuentosTitlesForCurrentLevel() { return titlesOfLevel(currentLevel()); }

}  // namespace cz
