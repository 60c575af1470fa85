#pragma once
// The illustrated stories of the three levels: for each level the story texts by key
// ("Cuento<L>_<n>", also the name of the story's narration) and the titles in the same order.
// Built on first use from the content catalogues compiled into the app
// (content/stories/level<N>.json) and never changed. A level other than 2 or 3 reads level 1.

#include <string>
#include <vector>

#include "stories/TextCatalogue.h"

namespace cz {

class CuentosTexts {
public:
    using TextTable = TextCatalogue::TextTable;

    /// The current level's stories (GameState), in display order.
    static const TextTable& getCuentosTextsDictionaryForCurrentLevel();
    /// The current level's titles: the title at n - 1 belongs to the n-th story.
    static const std::vector<std::string>& getCuentosTitlesForCurrentLevel();

    /// The stories and titles of a level (1, 2 or 3; another value reads level 1).
    static const TextTable& storiesOfLevel(int level);
    static const std::vector<std::string>& titlesOfLevel(int level);
};

}  // namespace cz
