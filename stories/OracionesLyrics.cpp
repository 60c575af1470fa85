/*
 * Reads the prayers once, on first use, and serves both texts and titles from that single static
 * catalogue without consulting the level.
 */
#include "OracionesLyrics.h"

namespace cz {

namespace {
const TextCatalogue& prayers() {
    static const TextCatalogue catalogue = TextCatalogue::read("prayers", 1);
    return catalogue;
}
}  // namespace

const OracionesLyrics::TextTable& OracionesLyrics::getLyricsDictionaryForCurrentLevel() { return prayers().texts; }

const std::vector<std::string>& OracionesLyrics::getOracionesTitlesForCurrentLevel() { return prayers().titles; }

}  // namespace cz
