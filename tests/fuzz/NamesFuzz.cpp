// Fuzzing the catalogue readers with names: the bytes choose entries of the songs, stories,
// prayers and videos catalogues and the names they carry, from a table of names that are not
// plain ("../escaped", "/etc/passwd", "a/b", a NUL, ".", names of 100, 101, 201 and 5,000
// characters...) or from the bytes themselves; an input that begins with "{" is read as it is by
// every reader too. Whatever a reader keeps, its keys are plain names (a recording's name in its
// folder), a video's stored files stay inside the data folder, and its addresses on the content
// server's host; and nothing crashes or throws.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/Devices.h"
#include "karaoke/KaraokeLyrics.h"
#include "stories/TextCatalogue.h"
#include "videos/VideoCatalogue.h"

namespace {

using Json = nlohmann::ordered_json;

// The table is built once, on the first call. A byte of the input is an index into it, so the
// order matters: moving or inserting an entry changes what existing inputs mean. The two names
// holding a NUL are given with their length, since a plain literal would end at that NUL.
const std::vector<std::string>& names() {
    static const std::vector<std::string> table = {"Karaoke1_1",
                                                   "video1_1",
                                                   "ñandú",
                                                   "a b",
                                                   "...x",
                                                   "",
                                                   ".",
                                                   "..",
                                                   "...",
                                                   "../escaped",
                                                   "../../etc/passwd",
                                                   "/etc/passwd",
                                                   "a/b",
                                                   "a\\b",
                                                   "..\\x",
                                                   "C:x",
                                                   std::string("a\0b", 3),
                                                   std::string(1, '\0'),
                                                   ".hidden",
                                                   "a\nb",
                                                   "a\x7f",
                                                   "%2e%2e",
                                                   "x/..",
                                                   "./x",
                                                   std::string(100, 'a'),
                                                   std::string(101, 'a'),
                                                   std::string(200, 'v'),
                                                   std::string(201, 'v'),
                                                   std::string(5000, 'l'),
                                                   "\xc3",
                                                   "a\r",
                                                   "~",
                                                   "$HOME",
                                                   "video1_1.mp4.part"};
    return table;
}

// Kept without its closing slash, which both uses add. onServer can then refuse a host that merely
// starts with the same letters, as one ending in "orgx" would.
const std::string kServer = "https://media.example.org";
// Only compared as text by checkVideos; nothing is read or written there.
const std::filesystem::path kFolder = "/data/cantaluz";

/// Entries of the four catalogues, named as the bytes say.
struct Catalogues {
    Json songs = Json::object(), stories = Json::object(), prayers = Json::object(), videos = Json::object();
};

// Each round of the loop spends one byte on the kind of entry (its remainder by 4) and further
// bytes on the names. The lists are created first, so a catalogue that gets no entry still has its
// empty list.
Catalogues make(const uint8_t* data, size_t size) {
    Catalogues c;
    c.songs["songs"] = Json::array();
    c.stories["stories"] = Json::array();
    c.prayers["prayers"] = Json::array();
    c.videos["levels"] = Json::array();
    // All three levels are there before any video is added, so the index drawn below (0 to 2)
    // finds a list; index 0 is level 1.
    for (int level = 1; level <= 3; ++level) c.videos["levels"].push_back({{"level", level}, {"videos", Json::array()}});
    size_t i = 0;
    // Past the end of the input this gives 0, so an entry cut short is still completed, its name
    // being entry 0 of the table.
    auto next = [&]() -> unsigned { return i < size ? data[i++] : 0; };
    auto name = [&]() {
        const unsigned pick = next();
        // Bytes 0 to 33 pick from the table; from 34 up, the next byte gives a length (its
        // remainder by 64) and the name is taken from the input itself. So 40, 3, x, /, y gives
        // "x/y".
        if (pick < names().size()) return names()[pick];
        const size_t length = std::min<size_t>(next() % 64, size - i);
        std::string raw(reinterpret_cast<const char*>(data + i), length);
        i += length;
        return raw;
    };
    while (i < size) {
        switch (next() % 4) {
            // Title and lines are fixed and well formed, which leaves the key as the only thing
            // that varies between songs.
            case 0: c.songs["songs"].push_back({{"key", name()}, {"title", "T"}, {"lines", {{0.5, "la"}, {1.5, "le"}}}}); break;
            case 1: c.stories["stories"].push_back({{"key", name()}, {"title", "T"}, {"text", "Había una vez."}}); break;
            case 2: c.prayers["prayers"].push_back({{"key", name()}, {"title", "T"}, {"text", "Amén."}}); break;
            case 3: {
                const unsigned level = next() % 3;
                // Declared one after the other so that the bytes of the file come before those of
                // the path. The bytes 3, 1, 9, 12 thus write a video in level 2 with file
                // "../escaped" and path "a/b".
                const std::string file = name(), path = name();
                c.videos["levels"][level]["videos"].push_back({{"title", "T"}, {"cover", "c"}, {"file", file}, {"path", path}});
                break;
            }
        }
    }
    return c;
}

// By default dump throws on text that is not valid UTF-8, which names from the input or the lone
// "\xc3" can be. With replace, such bytes become U+FFFD and the input still reaches the reader.
std::string text(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// A trap ends the process, which libFuzzer reports as a crash together with the input.
void checkSongs(const std::string& json) {
    const cz::KaraokeLyrics::Level level = cz::KaraokeLyrics::parseLevel(json, "karaoke/fuzz.json");
    if (level.songs.size() != level.titles.size()) __builtin_trap();
    for (const auto& [key, lines] : level.songs)
        if (!cz::isPlainName(key) || lines.empty()) __builtin_trap();
}

void checkTexts(const std::string& json, const char* list) {
    const cz::TextCatalogue texts = cz::TextCatalogue::parse(json, "stories/fuzz.json", list);
    if (texts.texts.size() != texts.titles.size()) __builtin_trap();
    for (const auto& [key, body] : texts.texts)
        if (!cz::isPlainName(key)) __builtin_trap();
}

/// True when `url` is on the content server's host.
bool onServer(const std::string& url) { return url.rfind(kServer + "/", 0) == 0; }

void checkVideos(const std::string& json) {
    const cz::VideoCatalogue c = cz::VideoCatalogue::fromText(json, kServer + "/");
    for (int n = 1; n <= 3; ++n) {
        const cz::VideoCatalogue::Level l = c.level(n);
        const size_t count = l.fileNames->size();
        // The lists run in parallel, one index for one video. Their sizes are compared first
        // because the loop below indexes streaming and download with positions counted in
        // fileNames.
        if (l.titles->size() != count || l.sprites->size() != count || l.streaming->size() != count ||
            l.download->size() != count || l.sizes->size() != count || l.digests->size() != count)
            __builtin_trap();
        for (size_t v = 0; v < count; ++v) {
            const std::string& file = (*l.fileNames)[v];
            if (!cz::isPlainFileName(file)) __builtin_trap();
            for (const char* stored : {".mp4", ".mp4.part", ".mp4.part.meta"}) {
                const std::string name = file + stored;
                // The longest ending has 14 characters, so a kept file name can have at most 241
                // bytes: 200 pass, as 214 with the ending.
                if (!cz::isPlainFileName(name) || name.size() > 255) __builtin_trap();
                // Normalising resolves the dots without touching the disk: "../x.mp4" would end up
                // with parent "/data", and "a/b.mp4" one folder too deep.
                if ((kFolder / name).lexically_normal().parent_path() != kFolder) __builtin_trap();
            }
            if (!onServer((*l.streaming)[v]) || !onServer((*l.download)[v])) __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The size is tested first, as libFuzzer also passes empty inputs. No program is lost to this
    // branch: "{" is 123, whose remainder by 4 is 3, and a first byte of 3 starts a video just as
    // well.
    if (size > 0 && data[0] == '{') {
        const std::string raw(reinterpret_cast<const char*>(data), size);
        checkSongs(raw);
        checkTexts(raw, "stories");
        checkTexts(raw, "prayers");
        checkVideos(raw);
        return 0;
    }
    const Catalogues c = make(data, size);
    checkSongs(text(c.songs));
    checkTexts(text(c.stories), "stories");
    checkTexts(text(c.prayers), "prayers");
    checkVideos(text(c.videos));
    return 0;
}
