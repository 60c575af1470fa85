#include "CuentosTexts.h"

#include "core/GameState.h"

namespace cz {

namespace {

const TextCatalogue& level(int n) {
    static const TextCatalogue levels[3] = {TextCatalogue::read("stories/level1.json", "stories"),
                                            TextCatalogue::read("stories/level2.json", "stories"),
                                            TextCatalogue::read("stories/level3.json", "stories")};
    return levels[n == 2 || n == 3 ? n - 1 : 0];
}

int currentLevel() { return GameState::Instance().CurrentLevelSelected(); }

}  // namespace

const CuentosTexts::TextTable& CuentosTexts::storiesOfLevel(int n) { return level(n).texts; }
const std::vector<std::string>& CuentosTexts::titlesOfLevel(int n) { return level(n).titles; }

const CuentosTexts::TextTable& CuentosTexts::getCuentosTextsDictionaryForCurrentLevel() { return storiesOfLevel(currentLevel()); }

const std::vector<std::string>& CuentosTexts::getCuentosTitlesForCurrentLevel() { return titlesOfLevel(currentLevel()); }

}  // namespace cz
