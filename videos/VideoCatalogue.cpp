/*
 * Turns the videos JSON into parallel arrays for each level, where one index means the same video
 * in all of a level's arrays. readCatalogue checks the text and gathers the accepted entries by
 * level, and build spreads them over the arrays and joins each path to the content server. make
 * and storedFileNames share one cached reading of the built-in text through entries, while
 * fromText parses its argument at each call. Bad levels and videos are dropped one by one, so one
 * mistake does not empty the rest.
 */
#include "VideoCatalogue.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/CatalogueSchema.h"
#include "core/ContentData.h"
#include "core/Levels.h"
#include "engine/Devices.h"
#include "engine/Log.h"

namespace cz {

namespace {

using Json = nlohmann::ordered_json;
using Entry = VideoCatalogue::Entry;

// Uppercase digits are refused, which keeps the digest in the same form as Sha256::hex returns.
bool isDigest(const std::string& s) { return s.size() == 64 && s.find_first_not_of("0123456789abcdef") == std::string::npos; }

// The content build checks the file against the catalogues' schema, which this reader follows;
// here a malformed entry is skipped with a log line.
const CatalogueSchema& schema() { return CatalogueSchema::of("videos"); }

// The file named for level 1 is the one read for all the levels.
std::string catalogueFile() { return schema().fileOfLevel(1); }

bool isSchemaLevel(int n) { return std::find(schema().levels.begin(), schema().levels.end(), n) != schema().levels.end(); }

// Returns kLevelCount lists whatever the input, empty ones when the document is unusable, so
// callers can index by level without checking.
std::vector<std::vector<Entry>> readCatalogue(const std::string& text) {
    const std::string file = catalogueFile();
    const std::string& list = schema().list;
    const std::string& videos = schema().levelList;
    std::vector<std::vector<Entry>> levels(kLevelCount);
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object and
    // so ends in the log line below.
    const Json doc = Json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains(list) || !doc[list].is_array()) {
        Log::info("El catálogo " + file + " no tiene la lista \"" + list + "\": no habrá vídeos.");
        return levels;
    }
    for (const Json& level : doc[list]) {
        // 0 stands for a missing or non-integer number and is refused with the other bad levels.
        const int n = level.is_object() && level.contains("level") && level["level"].is_number_integer()
                          ? level["level"].get<int>()
                          : 0;
        if (!isLevel(n) || !isSchemaLevel(n) || !level.contains(videos) || !level[videos].is_array()) {
            Log::info("El catálogo " + file + " tiene un nivel sin número (1 a 3) o sin \"" + videos + "\": se omite.");
            continue;
        }
        // Levels may come in any order, and two blocks with the same number add to the same list.
        for (const Json& v : level[videos]) {
            // Hides the parameter text from here on. A missing key or a value of another type
            // reads as "", so the checks below handle both alike.
            auto text = [&](const char* key) {
                return v.is_object() && v.contains(key) && v[key].is_string() ? v[key].get<std::string>() : "";
            };
            // Size and digest start as "not given" and are set only once they pass their checks.
            Entry e{text("title"), text("cover"), text("file"), text("path"), 0, ""};
            if (!schema().hasItsFields(v) || e.title.empty() || e.file.empty() || e.path.empty()) {
                Log::info("El catálogo " + file + " tiene un vídeo sin " + schema().requiredNames() + ": se omite.");
                continue;
            }
            // The stored file is this name plus ".mp4" in the data folder, and nowhere else.
            if (!isPlainFileName(e.file) || e.file.size() > 200) {
                // The limit counts bytes before the extension: a 200-byte name becomes 204 with
                // ".mp4" and 214 with the ".part.meta" of its record, still under the usual 255.
                Log::info("El catálogo " + file + " tiene un vídeo cuyo \"file\" no es un nombre de fichero sencillo (" + e.file +
                          "): se omite.");
                continue;
            }
            // An absent size is fine and stays 0, but one that is given must be a positive whole
            // number: 0, -5, 1.5 or "12" drops the video instead of counting as unknown.
            if (v.contains("size")) {
                if (!v["size"].is_number_unsigned() || v["size"].get<uint64_t>() == 0) {
                    Log::info("El catálogo " + file + " tiene un \"size\" que no es un número de bytes en " + e.file +
                              ": se omite.");
                    continue;
                }
                e.size = v["size"].get<uint64_t>();
            }
            // The same rule as for the size: a digest may be absent, but a wrong one drops the
            // video. A value that is not a string reads as "" and fails isDigest.
            if (v.contains("sha256")) {
                e.sha256 = text("sha256");
                if (!isDigest(e.sha256)) {
                    Log::info("El catálogo " + file + " tiene un \"sha256\" que no son 64 cifras hexadecimales en minúscula en " +
                              e.file + ": se omite.");
                    continue;
                }
            }
            levels[size_t(n - 1)].push_back(std::move(e));
        }
    }
    return levels;
}

const std::vector<std::vector<Entry>>& entries() {
    // Read at the first call and kept for the life of the program, so the skip messages for the
    // built-in text are logged only once.
    static const std::vector<std::vector<Entry>> read = readCatalogue(contentText(catalogueFile()));
    return read;
}

}  // namespace

// Joins with exactly one slash however the two parts are written: "base//" with "a.mp4" and "base"
// with "/a.mp4" both give "base/a.mp4". An empty path gives the base alone, without a final slash.
std::string VideoCatalogue::address(const std::string& contentServer, const std::string& path) {
    std::string base = contentServer;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + (path.empty() || path.front() == '/' ? path : "/" + path);
}

// Names come in level order, and a file listed twice appears twice.
std::vector<std::string> VideoCatalogue::storedFileNames() {
    std::vector<std::string> names;
    for (const auto& level : entries())
        for (const Entry& e : level) names.push_back(e.file + kVideoExtension);
    return names;
}

// Another content server only rebuilds the addresses; the catalogue is not parsed again.
VideoCatalogue VideoCatalogue::make(const std::string& contentServer) { return build(entries(), contentServer); }

VideoCatalogue VideoCatalogue::fromText(const std::string& json, const std::string& contentServer) {
    return build(readCatalogue(json), contentServer);
}

VideoCatalogue VideoCatalogue::build(const std::vector<std::vector<Entry>>& entries, const std::string& contentServer) {
    VideoCatalogue c;
    // Rows are levels and columns are titles, sprites, file names, streaming and download, in the
    // order the loop below writes them. The pointers refer to c's own members and are not kept
    // after the return.
    std::vector<std::string>* arrays[3][5] = {{&c.arrayVideoTitlesLevel1, &c.arraySpriteNamesLevel1, &c.arrayVideoFileNamesLevel1,
                                               &c.arrayVideoURLsForStreamingLevel1, &c.arrayVideoURLsForDownloadLevel1},
                                              {&c.arrayVideoTitlesLevel2, &c.arraySpriteNamesLevel2, &c.arrayVideoFileNamesLevel2,
                                               &c.arrayVideoURLsForStreamingLevel2, &c.arrayVideoURLsForDownloadLevel2},
                                              {&c.arrayVideoTitlesLevel3, &c.arraySpriteNamesLevel3, &c.arrayVideoFileNamesLevel3,
                                               &c.arrayVideoURLsForStreamingLevel3, &c.arrayVideoURLsForDownloadLevel3}};
    std::vector<uint64_t>* sizes[3] = {&c.arrayVideoSizesLevel1, &c.arrayVideoSizesLevel2, &c.arrayVideoSizesLevel3};
    std::vector<std::string>* digests[3] = {&c.arrayVideoSha256Level1, &c.arrayVideoSha256Level2, &c.arrayVideoSha256Level3};
    // Needs at least three lists in entries, which readCatalogue provides as long as kLevelCount
    // is 3 or more.
    for (size_t l = 0; l < 3; ++l) {
        for (const Entry& e : entries[l]) {
            // Every array gets a value for each entry, even a 0 or "" for what is not given;
            // skipping one would shift the later videos against each other.
            sizes[l]->push_back(e.size);
            digests[l]->push_back(e.sha256);
            arrays[l][0]->push_back(e.title);
            arrays[l][1]->push_back(e.cover);
            arrays[l][2]->push_back(e.file);
            arrays[l][3]->push_back(address(contentServer, e.path));
            arrays[l][4]->push_back(address(contentServer, e.path));
        }
    }
    return c;
}

// The pointers refer to this object's vectors, so the catalogue must outlive the Level. The values
// are positional and must follow the order of Level's fields.
VideoCatalogue::Level VideoCatalogue::level(int n) const {
    switch (n) {
        case 1:
            return {&arrayVideoTitlesLevel1,          &arraySpriteNamesLevel1,
                    &arrayVideoFileNamesLevel1,       &arrayVideoURLsForStreamingLevel1,
                    &arrayVideoURLsForDownloadLevel1, &arrayVideoSizesLevel1,
                    &arrayVideoSha256Level1};
        case 2:
            return {&arrayVideoTitlesLevel2,          &arraySpriteNamesLevel2,
                    &arrayVideoFileNamesLevel2,       &arrayVideoURLsForStreamingLevel2,
                    &arrayVideoURLsForDownloadLevel2, &arrayVideoSizesLevel2,
                    &arrayVideoSha256Level2};
        case 3:
            return {&arrayVideoTitlesLevel3,          &arraySpriteNamesLevel3,
                    &arrayVideoFileNamesLevel3,       &arrayVideoURLsForStreamingLevel3,
                    &arrayVideoURLsForDownloadLevel3, &arrayVideoSizesLevel3,
                    &arrayVideoSha256Level3};
        // Callers with an unchecked number must test for null before using the arrays.
        default: return {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    }
}

}  // namespace cz
