#pragma once
// The shape of the content catalogues as content/schema/catalogues.json writes it (compiled into
// the app with the catalogues, as "schema/catalogues.json"): for each kind of catalogue its files,
// the list a file holds and the fields of an entry, with their kinds. The content build refuses a
// catalogue that breaks the schema; the app's readers follow the same schema, leaving out with a
// log line an entry that lacks a field it needs, so that a bad file never stops the app.

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace cz {

class CatalogueSchema {
public:
    using Json = nlohmann::ordered_json;

    struct Field {
        std::string name;      // "lines"
        std::string kind;      // "timed lines": one of the kinds the schema's "about" lists
        bool required = false;
    };

    /// The schema of a kind of catalogue ("karaoke", "stories", "prayers", "videos"), read from the
    /// compiled-in schema on first use; an empty one (no files, no list, no fields, logged) for a
    /// kind it does not hold.
    static const CatalogueSchema& of(const std::string& kind);
    /// The schema of `kind` from the JSON text of a schema file (named in the log line).
    static CatalogueSchema parse(const std::string& json, const std::string& file, const std::string& kind);

    std::vector<std::string> files;  // "karaoke/level1.json", ...: a level's file at level - 1
    std::string list;                // the list a file holds: "songs"
    std::vector<int> levels;         // the videos: the level numbers the list may hold
    std::string levelList;           // the videos: the list inside each level ("videos")
    std::vector<Field> fields;       // in the schema's order

    /// The file of a level (1 for a kind of one file), or "" for a level the schema has no file of.
    std::string fileOfLevel(int level) const;
    /// True when `entry` is an object holding every required field in its kind's form (text,
    /// list or number; the finer rules are the content build's).
    bool hasItsFields(const Json& entry) const;
    /// The required fields as a log line names them: "\"key\", \"title\" o \"lines\"".
    std::string requiredNames() const;
    /// True when `field` is a name: it names a file in a folder, so it must be a plain name.
    bool isName(const std::string& field) const;

    /// The forms of the pairs of a list field: [seconds, text] and [text, text].
    static bool isTimedLine(const Json& pair);
    static bool isTextPair(const Json& pair);
};

}  // namespace cz
