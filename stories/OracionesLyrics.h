#pragma once
// The prayers: one catalogue for every level, the prayer texts by key ("Oracion1_<n>", also the
// name of the prayer's recording) and the titles in the same order. Built on first use from the
// content catalogue compiled into the app (content/prayers/prayers.json) and never changed.

#include <string>
#include <vector>

#include "stories/TextCatalogue.h"

namespace cz {

class OracionesLyrics {
public:
    using TextTable = TextCatalogue::TextTable;

    /// The prayers, in display order, whatever the current level.
    static const TextTable& getLyricsDictionaryForCurrentLevel();
    /// Their titles: the title at n - 1 belongs to "Oracion1_<n>".
    static const std::vector<std::string>& getOracionesTitlesForCurrentLevel();
};

}  // namespace cz
