/*
 * Turns the JSON text of a content file into a key-to-text table and a parallel list of titles.
 * read picks the file by kind and level and hands its text to parse. parse checks the list, then
 * each entry, and adds to both containers only once an entry has passed every check.
 */
#include "TextCatalogue.h"

#include <nlohmann/json.hpp>

#include "core/CatalogueSchema.h"
#include "core/ContentData.h"
#include "engine/Assets.h"
#include "engine/Log.h"

namespace cz {

TextCatalogue TextCatalogue::read(const std::string& kind, int level) {
    const std::string file = CatalogueSchema::of(kind).fileOfLevel(level);
    return parse(contentText(file), file, kind);
}

TextCatalogue TextCatalogue::parse(const std::string& json, const std::string& file, const std::string& kind) {
    using Json = nlohmann::ordered_json;
    const CatalogueSchema& schema = CatalogueSchema::of(kind);
    const std::string& listName = schema.list;
    TextCatalogue catalogue;
    // With exceptions off, broken or empty JSON gives a discarded value, which is no object, so
    // the test below catches it too.
    const Json doc = Json::parse(json, nullptr, false);
    if (!doc.is_object() || !doc.contains(listName) || !doc[listName].is_array()) {
        Log::info("El catálogo " + file + " no tiene la lista \"" + listName + "\": queda vacío.");
        return catalogue;
    }
    for (const Json& entry : doc[listName]) {
        if (!schema.hasItsFields(entry)) {
            Log::info("El catálogo " + file + " tiene una entrada sin " + schema.requiredNames() + ": se omite.");
            continue;
        }
        const std::string key = entry["key"].get<std::string>();
        // The first entry with a key wins; a later one is dropped whole, its title included.
        if (key.empty() || catalogue.texts.contains(key)) {
            Log::info("El catálogo " + file + " tiene una clave vacía o repetida (\"" + key + "\"): se omite.");
            continue;
        }
        if (schema.isName("key") && !isPlainName(key)) {  // the key names the recording in its folder: it must not lead out of it
            Log::info("El catálogo " + file + " tiene una clave que no es un nombre simple (\"" + key +
                      "\": sin carpetas ni punto al principio): se omite.");
            continue;
        }
        // The two containers grow together: a skip between these lines would shift later titles
        // onto the wrong keys.
        catalogue.texts.insert(key, entry["text"].get<std::string>());
        catalogue.titles.push_back(entry["title"].get<std::string>());
    }
    return catalogue;
}

}  // namespace cz
