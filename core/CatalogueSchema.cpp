/*
 * Turns the schema's JSON into per-kind rules and tests catalogue entries against them. of()
 * parses a kind on its first request and keeps the result for later calls; the other methods read
 * only that result or the value they are given. Wrongly typed parts of the schema are passed over,
 * so a damaged one gives fewer rules rather than an exception.
 */
#include "CatalogueSchema.h"

#include <map>

#include <nlohmann/json.hpp>

#include "core/ContentData.h"
#include "engine/Log.h"

namespace cz {

namespace {

const std::string kSchemaFile = "schema/catalogues.json";

// The JSON form a field of each kind takes.
bool hasForm(const CatalogueSchema::Json& value, const std::string& kind) {
    // Only the outer form is tested: an empty array passes, and its pairs are left to isTimedLine
    // and isTextPair. For "bytes", -1 and 1.5 both fail; a kind not named here must be text.
    if (kind == "timed lines" || kind == "text pairs") return value.is_array();
    if (kind == "bytes") return value.is_number_unsigned();
    return value.is_string();
}

}  // namespace

CatalogueSchema CatalogueSchema::parse(const std::string& json, const std::string& file, const std::string& kind) {
    CatalogueSchema schema;
    // With exceptions off, malformed JSON gives a discarded value, which is no object, so it ends
    // in the same logged, empty schema as a missing kind.
    const Json doc = Json::parse(json, nullptr, false);
    const Json* rules = doc.is_object() && doc.contains("catalogues") && doc["catalogues"].is_object() &&
                                doc["catalogues"].contains(kind) && doc["catalogues"][kind].is_object()
                            ? &doc["catalogues"][kind]
                            : nullptr;
    if (!rules) {
        Log::error("El esquema " + file + " no describe los catálogos \"" + kind + "\": quedan vacíos.");
        return schema;
    }
    auto text = [&](const char* key) {
        return rules->contains(key) && (*rules)[key].is_string() ? (*rules)[key].get<std::string>() : "";
    };
    schema.list = text("list");
    schema.levelList = text("level list");
    if (rules->contains("files") && (*rules)["files"].is_array())
        for (const Json& f : (*rules)["files"])
            if (f.is_string()) schema.files.push_back(f.get<std::string>());
    if (rules->contains("levels") && (*rules)["levels"].is_array())
        for (const Json& n : (*rules)["levels"])
            if (n.is_number_integer()) schema.levels.push_back(n.get<int>());
    if (rules->contains("fields") && (*rules)["fields"].is_object())
        for (const auto& [name, field] : (*rules)["fields"].items()) {
            // A field without a text "is" is dropped, so it is never demanded of an entry.
            if (!field.is_object() || !field.contains("is") || !field["is"].is_string()) continue;
            const bool required = field.contains("required") && field["required"].is_boolean() && field["required"].get<bool>();
            schema.fields.push_back({name, field["is"].get<std::string>(), required});
        }
    return schema;
}

const CatalogueSchema& CatalogueSchema::of(const std::string& kind) {
    // Map nodes keep their address, so references already returned stay valid when other kinds are
    // added. An empty schema is kept too, so its error is logged once per kind.
    static std::map<std::string, CatalogueSchema> read;
    auto it = read.find(kind);
    if (it == read.end()) it = read.emplace(kind, parse(contentText(kSchemaFile), kSchemaFile, kind)).first;
    return it->second;
}

std::string CatalogueSchema::fileOfLevel(int level) const {
    // With two files, levels 1 and 2 give files[0] and files[1], while 0 and 3 give "". Testing
    // level >= 1 first keeps a negative level from becoming a huge size_t.
    return level >= 1 && size_t(level) <= files.size() ? files[size_t(level) - 1] : "";
}

bool CatalogueSchema::hasItsFields(const Json& entry) const {
    if (!entry.is_object()) return false;
    for (const Field& f : fields)
        if (f.required && !(entry.contains(f.name) && hasForm(entry[f.name], f.kind))) return false;
    return true;
}

std::string CatalogueSchema::requiredNames() const {
    std::vector<std::string> names;
    for (const Field& f : fields)
        if (f.required) names.push_back("\"" + f.name + "\"");
    std::string said;
    // Three names read "a", "b" o "c": nothing before the first, " o " before the last, a comma
    // before those between.
    for (size_t i = 0; i < names.size(); ++i) said += (i == 0 ? "" : i + 1 == names.size() ? " o " : ", ") + names[i];
    return said;
}

bool CatalogueSchema::isName(const std::string& field) const {
    for (const Field& f : fields)
        if (f.name == field) return f.kind == "name";
    return false;
}

bool CatalogueSchema::isTimedLine(const Json& pair) {
    return pair.is_array() && pair.size() == 2 && pair[0].is_number() && pair[1].is_string();
}

bool CatalogueSchema::isTextPair(const Json& pair) {
    return pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string();
}

}  // namespace cz
