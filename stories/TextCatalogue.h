#pragma once
// A catalogue of texts read from a content file compiled into the app: a list of entries with a
// key, a title and a plain text ({"stories": [...]} or {"prayers": [...]}, content/README.md), as
// the catalogues' schema describes them (core/CatalogueSchema.h).
// The keys keep the file's order, and the n-th title belongs to the n-th key. A malformed entry
// (a key that is not a plain name among them: it names a recording in its folder) is left out
// with a log line; a missing or broken file gives an empty catalogue. Nothing throws.

#include <string>
#include <vector>

#include "core/OrderedMap.h"

namespace cz {

struct TextCatalogue {
    /// Key -> text, in the file's order.
    using TextTable = OrderedMap<std::string, std::string>;

    TextTable texts;
    std::vector<std::string> titles;  // one per key, in the same order

    /// Reads the catalogue of a kind ("stories", "prayers") for a level: the schema's file of the
    /// level ("stories/level1.json"; level 1 for a kind of one file); an empty catalogue for another.
    static TextCatalogue read(const std::string& kind, int level);
    /// The catalogue of a kind from the JSON text of `file` (named in the log lines).
    static TextCatalogue parse(const std::string& json, const std::string& file, const std::string& kind);
};

}  // namespace cz
