/*
 * Reads the embedded JSON list into entries grouped by level, then lays them out as parallel
 * arrays with full addresses. The entries are parsed once and shared by later calls, while the
 * addresses are built anew for each catalogue from the server it is given. Bad data costs only the
 * level or video concerned, or gives empty levels if the document itself can't be used. An index
 * stands for the same video in all five arrays of a level.
 */
#include "VideoCatalogue.h"

#include <nlohmann/json.hpp>

#include "core/ContentData.h"
#include "engine/Log.h"

namespace cz {

namespace {

using Json = nlohmann::ordered_json;

// `title`, `file` and `path` are never empty in an accepted entry; `cover` may be.
struct Entry {
    std::string title, cover, file, path;
};

// The content test checks the file; here a malformed entry is skipped with a log line.
std::vector<std::vector<Entry>> readCatalogue() {
    const std::string file = "videos/videos.json";
    // The three slots exist even if reading fails, so `make` can index 0 to 2 without a test.
    std::vector<std::vector<Entry>> levels(3);
    // The `false` turns exceptions off: malformed text gives a discarded value, which the object
    // test below rejects.
    const Json doc = Json::parse(contentText(file), nullptr, false);
    if (!doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array()) {
        Log::info("El catálogo " + file + " no tiene la lista \"levels\": no habrá vídeos.");
        return levels;
    }
    for (const Json& level : doc["levels"]) {
        // Anything but an integer becomes 0, which fails the range test below; 2.0 counts as a
        // non-integer too.
        const int n = level.is_object() && level.contains("level") && level["level"].is_number_integer() ? level["level"].get<int>() : 0;
        if (n < 1 || n > 3 || !level.contains("videos") || !level["videos"].is_array()) {
            Log::info("El catálogo " + file + " tiene un nivel sin número (1 a 3) o sin \"videos\": se omite.");
            continue;
        }
        for (const Json& v : level["videos"]) {
            // A missing key and a value that isn't a string both come back as "", so one emptiness
            // test covers them.
            auto text = [&](const char* key) { return v.is_object() && v.contains(key) && v[key].is_string() ? v[key].get<std::string>() : ""; };
            Entry e{text("title"), text("cover"), text("file"), text("path")};
            if (e.title.empty() || e.file.empty() || e.path.empty()) {
                Log::info("El catálogo " + file + " tiene un vídeo sin \"title\", \"file\" o \"path\": se omite.");
                continue;
            }
            // Level 2 goes into slot 1. If a level number occurs twice, its videos are appended to
            // the same slot in document order.
            levels[size_t(n - 1)].push_back(std::move(e));
        }
    }
    return levels;
}

}  // namespace

// Leaves exactly one slash at the joint: "base//" with "uploads/a" and "base" with "/uploads/a"
// both give "base/uploads/a". An empty path gives the server without its final slashes.
std::string VideoCatalogue::address(const std::string& contentServer, const std::string& path) {
    std::string base = contentServer;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + (path.empty() || path.front() == '/' ? path : "/" + path);
}

VideoCatalogue VideoCatalogue::make(const std::string& contentServer) {
    // Initialised on the first call only; a later call with another server reuses the entries and
    // changes just the addresses.
    static const std::vector<std::vector<Entry>> entries = readCatalogue();
    VideoCatalogue c;
    // Rows are levels and columns follow the order of the pushes below; swapping a column here
    // would put values in the wrong array without a compile error.
    std::vector<std::string>* arrays[3][5] = {
        {&c.arrayVideoTitlesLevel1, &c.arraySpriteNamesLevel1, &c.arrayVideoFileNamesLevel1, &c.arrayVideoURLsForStreamingLevel1, &c.arrayVideoURLsForDownloadLevel1},
        {&c.arrayVideoTitlesLevel2, &c.arraySpriteNamesLevel2, &c.arrayVideoFileNamesLevel2, &c.arrayVideoURLsForStreamingLevel2, &c.arrayVideoURLsForDownloadLevel2},
        {&c.arrayVideoTitlesLevel3, &c.arraySpriteNamesLevel3, &c.arrayVideoFileNamesLevel3, &c.arrayVideoURLsForStreamingLevel3, &c.arrayVideoURLsForDownloadLevel3}};
    for (size_t l = 0; l < 3; ++l) {
        // Each entry adds one element to all five arrays, an empty cover included, which keeps
        // their indexes aligned.
        for (const Entry& e : entries[l]) {
            arrays[l][0]->push_back(e.title);
            arrays[l][1]->push_back(e.cover);
            arrays[l][2]->push_back(e.file);
            arrays[l][3]->push_back(address(contentServer, e.path));
            arrays[l][4]->push_back(address(contentServer, e.path));
        }
    }
    return c;
}

// The pointers refer to this object's own arrays, so they are valid only while this catalogue
// lives, and a caller with an unchecked level number has to test them for null.
VideoCatalogue::Level VideoCatalogue::level(int n) const {
    switch (n) {
        case 1: return {&arrayVideoTitlesLevel1, &arraySpriteNamesLevel1, &arrayVideoFileNamesLevel1, &arrayVideoURLsForStreamingLevel1, &arrayVideoURLsForDownloadLevel1};
        case 2: return {&arrayVideoTitlesLevel2, &arraySpriteNamesLevel2, &arrayVideoFileNamesLevel2, &arrayVideoURLsForStreamingLevel2, &arrayVideoURLsForDownloadLevel2};
        case 3: return {&arrayVideoTitlesLevel3, &arraySpriteNamesLevel3, &arrayVideoFileNamesLevel3, &arrayVideoURLsForStreamingLevel3, &arrayVideoURLsForDownloadLevel3};
        default: return {nullptr, nullptr, nullptr, nullptr, nullptr};
    }
}

}  // namespace cz
