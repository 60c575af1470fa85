/*
 * Turns each level's karaoke catalogue into a song table with matching titles, and answers lookups
 * of lines, recordings and word times. parseLevel builds a Level, level() keeps it, and the
 * lookups by level or key read it through songsOfLevel and titlesOfLevel. Callers get references
 * into the kept tables, so nothing may change them after parsing. recordingOfSong names the audio
 * that fits a song's lines; that name, with its folder in front, is what wordTimesOfSong needs to
 * find the word times.
 */
#include "KaraokeLyrics.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "common/ReadAlongTimes.h"
#include "common/TimeText.h"
#include "core/CatalogueSchema.h"
#include "core/ContentData.h"
#include "core/Levels.h"
#include "engine/Assets.h"
#include "engine/Log.h"

namespace cz {

namespace {

using Json = nlohmann::ordered_json;

using Level = KaraokeLyrics::Level;

}  // namespace

// The content build checks these files against the catalogues' schema, which this reader follows;
// here a malformed entry is skipped with a log line, so a bad file never stops the app.
KaraokeLyrics::Level KaraokeLyrics::parseLevel(const std::string& json, const std::string& file) {
    const CatalogueSchema& schema = CatalogueSchema::of("karaoke");
    Level level;
    // The false turns exceptions off: text that is not JSON gives a discarded value, which is no
    // object and so ends in the log line below.
    const Json doc = Json::parse(json, nullptr, false);
    if (!doc.is_object() || !doc.contains(schema.list) || !doc[schema.list].is_array()) {
        Log::info("El catálogo " + file + " no tiene la lista \"" + schema.list + "\": el nivel queda sin canciones.");
        return level;
    }
    for (const Json& song : doc[schema.list]) {
        if (!schema.hasItsFields(song)) {
            Log::info("El catálogo " + file + " tiene una canción sin " + schema.requiredNames() + ": se omite.");
            continue;
        }
        if (schema.isName("key") && !isPlainName(song["key"].get<std::string>())) {
            // The key names the song's recording in its folder: it must not lead out of it.
            Log::info("La canción \"" + song["key"].get<std::string>() + "\" de " + file +
                      " no tiene un nombre simple (sin carpetas ni punto al principio): se omite.");
            continue;
        }
        KaraokeLyrics::LineTable lines;
        for (const Json& line : song["lines"]) {
            if (CatalogueSchema::isTimedLine(line)) lines.insert(line[0].get<float>(), line[1].get<std::string>());
        }
        if (lines.empty()) {
            Log::info("La canción " + song["key"].get<std::string>() + " de " + file + " no tiene líneas: se omite.");
            continue;
        }
        // A repeated key is dropped before its title is added, because titles are matched to songs
        // by position: an extra title would shift the ones after it.
        if (level.songs.contains(song["key"].get<std::string>())) {
            Log::info("La canción " + song["key"].get<std::string>() + " está dos veces en " + file + ": se omite la segunda.");
            continue;
        }
        level.songs.insert(song["key"].get<std::string>(), std::move(lines));
        level.titles.push_back(song["title"].get<std::string>());
    }
    return level;
}

namespace {

const Level& level(int n) {
    // Static, so the references handed out and the dictLyrics pointer kept by a KaraokeSong stay
    // good between calls.
    static PerLevel<Level> levels([](int read) {
        const std::string file = CatalogueSchema::of("karaoke").fileOfLevel(read);
        return KaraokeLyrics::parseLevel(contentText(file), file);
    });
    return levels(n);
}

}  // namespace

const KaraokeLyrics::SongTable& KaraokeLyrics::songsOfLevel(int n) { return level(n).songs; }
const std::vector<std::string>& KaraokeLyrics::titlesOfLevel(int n) { return level(n).titles; }

const KaraokeLyrics::SongTable& KaraokeLyrics::getLyricsDictionaryForCurrentLevel() { return songsOfLevel(currentLevel()); }

const std::vector<std::string>& KaraokeLyrics::getKarokeTitlesForCurrentLevel() { return titlesOfLevel(currentLevel()); }

const KaraokeLyrics::LineTable& KaraokeLyrics::getLyricsForSong(const std::string& songKeyInDictionary) {
    static const LineTable none;
    const LineTable* lines = getLyricsDictionaryForCurrentLevel().find(songKeyInDictionary);
    assert(lines && "a song key of another level, or no song at all");
    return lines ? *lines : none;
}

// Walks the levels upwards until a copy equals the current level's, times as well as words. If
// level 1 has other lines under the key and levels 2 and 3 share theirs, level 3 finds a
// difference at 1, clears first, matches at 2 and gets the key with "-nivel2"; level 1 matches
// itself at once and gets the bare key. An unknown key comes back unchanged.
std::string KaraokeLyrics::recordingOfSong(const std::string& songKeyInDictionary) {
    const LineTable* mine = getLyricsDictionaryForCurrentLevel().find(songKeyInDictionary);
    if (!mine) return songKeyInDictionary;
    auto same = [](const LineTable& a, const LineTable& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    };
    bool first = true;  // no lower level holds the song yet
    for (int n = 1; n <= kLevelCount; ++n) {
        const LineTable* copy = songsOfLevel(n).find(songKeyInDictionary);
        if (!copy) continue;
        if (same(*copy, *mine)) return first ? songKeyInDictionary : songKeyInDictionary + "-nivel" + std::to_string(n);
        first = false;
    }
    return songKeyInDictionary;
}

std::vector<std::vector<float>> KaraokeLyrics::wordTimesOfSong(const std::string& recording, const LineTable& lines) {
    // One list per line from the start, so that an index means the same line in both even when
    // there is no file.
    std::vector<std::vector<float>> times(lines.size());
    const auto text = readTimesBeside(recording, ".lrc", "la letra se ilumina por líneas");
    if (!text) return times;
    const std::string file = recording + ".lrc";
    for (const TimedLine& timed : parseEnhancedLrc(*text, file)) {
        // lines.size() stands for no match yet. With lines at 12.00 and 12.06, a time of 12.04 is
        // within reach of both, and the second wins with 0.02 against 0.04; on a tie the earlier
        // line stays.
        size_t nearest = lines.size();
        for (size_t i = 0; i < lines.size(); ++i)
            if (std::fabs(lines[i].first - timed.time) <= 0.05f &&
                (nearest == lines.size() ||
                 std::fabs(lines[i].first - timed.time) < std::fabs(lines[nearest].first - timed.time)))
                nearest = i;
        if (nearest == lines.size()) {
            Log::info("La línea de " + file + " a los " + floatText(timed.time) +
                      " s no es de ninguna línea de la canción: se omite.");
            continue;
        }
        // Times belong to words by position alone, so a different count would light the wrong
        // words; the spelling is not compared.
        if (wordEnds(lines[nearest].second).size() != timed.words.size()) {
            Log::info("La línea \"" + lines[nearest].second + "\" de " + file +
                      " no tiene las mismas palabras que la canción: sus palabras no se iluminan.");
            continue;
        }
        for (const TimedWord& w : timed.words) times[nearest].push_back(w.time);
    }
    return times;
}

}  // namespace cz
