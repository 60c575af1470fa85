// Checks the publisher-editable content files (songs, stories, prayers) in
// the content folder. Every failure names the file, the entry key and the
// rule that is broken, so the words can be fixed without reading this code.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifndef CANTALUZ_CONTENT_DIR
#error "CANTALUZ_CONTENT_DIR must name the content folder"
#endif

namespace {

using Json = nlohmann::ordered_json;

// ---------------------------------------------------------------------------
// Expected catalogue
// ---------------------------------------------------------------------------

struct ExpectedSong {
    std::string_view key;
    std::size_t lines;
};

struct ExpectedSongLevel {
    int level;
    std::size_t totalLines;
    std::vector<ExpectedSong> songs;
};

const std::vector<ExpectedSongLevel>& expectedSongLevels() {
    static const std::vector<ExpectedSongLevel> levels{
        {1, 358, {{"Karaoke1_1", 12},  {"Karaoke1_2", 24},  {"Karaoke1_3", 12},  {"Karaoke1_4", 28},
                  {"Karaoke1_5", 26},  {"Karaoke1_6", 38},  {"Karaoke1_7", 22},  {"Karaoke1_8", 24},
                  {"Karaoke1_9", 47},  {"Karaoke1_10", 13}, {"Karaoke1_11", 18}, {"Karaoke1_12", 24},
                  {"Karaoke1_13", 20}, {"Karaoke1_14", 33}, {"Karaoke1_15", 16}, {"Karaoke1_16", 1}}},
        {2, 335, {{"Karaoke1_3", 12},  {"Karaoke2_2", 16},  {"Karaoke2_3", 20},  {"Karaoke2_5", 24},
                  {"Karaoke1_5", 26},  {"Karaoke2_6", 32},  {"Karaoke2_7", 22},  {"Karaoke1_11", 18},
                  {"Karaoke2_8", 14},  {"Karaoke2_9", 13},  {"Karaoke2_10", 32}, {"Karaoke2_1", 24},
                  {"Karaoke2_14", 10}, {"Karaoke2_11", 20}, {"Karaoke2_12", 28}, {"Karaoke2_13", 24}}},
        {3, 346, {{"Karaoke3_1", 32},  {"Karaoke1_3", 12},  {"Karaoke3_2", 24},  {"Karaoke1_5", 26},
                  {"Karaoke3_3", 21},  {"Karaoke3_4", 17},  {"Karaoke3_5", 28},  {"Karaoke3_6", 16},
                  {"Karaoke2_3", 20},  {"Karaoke2_11", 20}, {"Karaoke3_7", 12},  {"Karaoke3_8", 18},
                  {"Karaoke1_13", 20}, {"Karaoke3_9", 20},  {"Karaoke3_10", 24}, {"Karaoke3_11", 17},
                  {"Karaoke1_11", 18}, {"Karaoke1_16", 1}}},
    };
    return levels;
}

constexpr std::size_t kDistinctSongs = 40;
constexpr double kLongestSongTime = 241.6;
constexpr int kTimesWithTwoDecimals = 3;
constexpr std::string_view kNoKaraokeKey = "Karaoke1_16";
constexpr std::string_view kNoKaraokeText = "SIN KARAOKE";

// A reused song's copy that is allowed to differ from the first catalogued
// copy, in the text of this many lines (times stay the same).
struct AllowedRewording {
    std::string_view key;
    int level;
    int differingLines;
};
constexpr std::array kAllowedRewordings{
    AllowedRewording{"Karaoke1_11", 2, 2},
    AllowedRewording{"Karaoke2_3", 3, 1},
};

constexpr std::array<std::pair<int, int>, 3> kStoryCounts{{{1, 15}, {2, 14}, {3, 16}}};
// A story's length in characters, by level: level 1's are for four-year-olds, about 300 words
// (some two and a half minutes read aloud at their pace).
struct StoryLength {
    std::size_t least, most;
};
StoryLength storyLength(int level) { return level == 1 ? StoryLength{1000, 2000} : StoryLength{2300, 5700}; }

constexpr int kPrayerCount = 24;
constexpr std::size_t kPrayerMinChars = 80;
constexpr std::size_t kPrayerMaxChars = 650;
constexpr std::array<std::pair<int, int>, 5> kPrayerPairsSharingText{{{1, 2}, {5, 6}, {9, 10}, {11, 12}, {15, 16}}};

std::string songFileName(int level) { return "karaoke/level" + std::to_string(level) + ".json"; }
std::string storyFileName(int level) { return "stories/level" + std::to_string(level) + ".json"; }
const std::string kPrayerFile = "prayers/prayers.json";

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------

// Byte offset of the first byte that does not start a valid UTF-8 sequence
// (overlong forms, surrogates and code points above U+10FFFF are invalid).
std::optional<std::size_t> firstInvalidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        unsigned char minSecond = 0x80;
        unsigned char maxSecond = 0xBF;
        if (b0 < 0x80) {
            length = 1;
        } else if (b0 >= 0xC2 && b0 <= 0xDF) {
            length = 2;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            length = 3;
            if (b0 == 0xE0) minSecond = 0xA0;  // overlong
            if (b0 == 0xED) maxSecond = 0x9F;  // surrogates
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            length = 4;
            if (b0 == 0xF0) minSecond = 0x90;  // overlong
            if (b0 == 0xF4) maxSecond = 0x8F;  // above U+10FFFF
        } else {
            return i;
        }
        if (i + length > bytes.size()) return i;
        for (std::size_t k = 1; k < length; ++k) {
            const auto b = static_cast<unsigned char>(bytes[i + k]);
            const unsigned char lo = k == 1 ? minSecond : 0x80;
            const unsigned char hi = k == 1 ? maxSecond : 0xBF;
            if (b < lo || b > hi) return i;
        }
        i += length;
    }
    return std::nullopt;
}

// Number of Unicode code points of a valid UTF-8 string.
std::size_t codePoints(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

bool isBlank(std::string_view text) {
    return text.find_first_not_of(" \t\n\r\f\v") == std::string_view::npos;
}

struct Document {
    std::string file;
    std::optional<Json> json;
    std::string error;
};

Document loadDocument(const std::string& file) {
    Document doc{file, std::nullopt, {}};
    const std::filesystem::path path = std::filesystem::path(CANTALUZ_CONTENT_DIR) / file;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        doc.error = file + ": cannot be opened (" + path.string() + ")";
        return doc;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (const auto offset = firstInvalidUtf8(bytes)) {
        doc.error = file + ": not valid UTF-8 at byte offset " + std::to_string(*offset) +
                    " (save the file as UTF-8)";
        return doc;
    }
    try {
        doc.json = Json::parse(bytes);
    } catch (const Json::parse_error& e) {
        doc.error = file + ": not valid JSON: " + e.what();
    }
    return doc;
}

struct Line {
    double time;
    std::string text;
};

struct Song {
    std::string key;
    std::string title;
    std::vector<Line> lines;
};

struct Entry {  // a story or a prayer
    std::string key;
    std::string title;
    std::string text;
};

// A decoded content file. Malformed parts are described in `problems` and
// left out of the decoded entries.
template <typename T>
struct Catalogue {
    std::string file;
    std::string loadError;  // unreadable, not UTF-8 or not JSON
    std::vector<std::string> problems;
    std::vector<T> entries;
};

std::string where(const std::string& file, const std::string& key) { return file + ", " + key; }

std::string formatTime(double t) {
    std::ostringstream out;
    out.precision(12);
    out << t;
    return out.str();
}

// Reads the top-level list and each entry's "key" and "title" strings,
// handing every entry with a key to `decode` (a missing title stays empty).
template <typename T, typename Decode>
Catalogue<T> loadCatalogue(const std::string& file, const char* listName, Decode decode) {
    Catalogue<T> cat;
    cat.file = file;
    Document doc = loadDocument(file);
    if (!doc.json) {
        cat.loadError = doc.error;
        return cat;
    }
    const Json& root = *doc.json;
    if (!root.is_object() || !root.contains(listName) || !root[listName].is_array()) {
        cat.problems.push_back(file + ": the top level must be an object with an array \"" + listName + "\"");
        return cat;
    }
    std::size_t position = 0;
    for (const Json& item : root[listName]) {
        ++position;
        const std::string label = "entry #" + std::to_string(position);
        if (!item.is_object() || !item.contains("key") || !item["key"].is_string()) {
            cat.problems.push_back(where(file, label) + ": needs a string \"key\"");
            continue;
        }
        const std::string key = item["key"].get<std::string>();
        const bool hasTitle = item.contains("title") && item["title"].is_string();
        if (!hasTitle) cat.problems.push_back(where(file, key) + ": needs a string \"title\"");
        if (auto decoded = decode(item, where(file, key), cat.problems)) {
            decoded->key = key;
            if (hasTitle) decoded->title = item["title"].get<std::string>();
            cat.entries.push_back(std::move(*decoded));
        }
    }
    return cat;
}

std::optional<Song> decodeSong(const Json& item, const std::string& at, std::vector<std::string>& problems) {
    if (item.contains("credits")) {
        const Json& credits = item["credits"];
        const bool wellFormed = credits.is_array() && std::all_of(credits.begin(), credits.end(), [](const Json& c) {
            return c.is_array() && c.size() == 2 && c[0].is_string() && c[1].is_string() &&
                   !isBlank(c[0].get<std::string>()) && !isBlank(c[1].get<std::string>());
        });
        if (!wellFormed) problems.push_back(at + ": \"credits\" must be a list of [role, names] text pairs");
    }
    if (!item.contains("lines") || !item["lines"].is_array()) {
        problems.push_back(at + ": needs an array \"lines\"");
        return std::nullopt;
    }
    Song song;
    std::size_t position = 0;
    for (const Json& line : item["lines"]) {
        ++position;
        if (!line.is_array() || line.size() != 2 || !line[0].is_number() || !line[1].is_string()) {
            problems.push_back(at + ": line #" + std::to_string(position) +
                               " must be a pair [time in seconds, text], e.g. [6.5, \"...\"]");
            continue;
        }
        song.lines.push_back({line[0].get<double>(), line[1].get<std::string>()});
    }
    return song;
}

std::optional<Entry> decodeText(const Json& item, const std::string& at, std::vector<std::string>& problems) {
    if (!item.contains("text") || !item["text"].is_string()) {
        problems.push_back(at + ": needs a string \"text\"");
        return std::nullopt;
    }
    return Entry{{}, {}, item["text"].get<std::string>()};
}

const Catalogue<Song>& songs(int level) {
    static std::map<int, Catalogue<Song>> cache;
    auto it = cache.find(level);
    if (it == cache.end())
        it = cache.emplace(level, loadCatalogue<Song>(songFileName(level), "songs", decodeSong)).first;
    return it->second;
}

const Catalogue<Entry>& stories(int level) {
    static std::map<int, Catalogue<Entry>> cache;
    auto it = cache.find(level);
    if (it == cache.end())
        it = cache.emplace(level, loadCatalogue<Entry>(storyFileName(level), "stories", decodeText)).first;
    return it->second;
}

const Catalogue<Entry>& prayers() {
    static const Catalogue<Entry> cat = loadCatalogue<Entry>(kPrayerFile, "prayers", decodeText);
    return cat;
}

// Compares the keys of a file with the expected keys, position by position.
template <typename T>
void expectKeys(const Catalogue<T>& cat, const std::vector<std::string>& expected) {
    if (cat.entries.empty()) {
        ADD_FAILURE() << cat.file << ": holds no usable entries, expected " << expected.size();
        return;
    }
    const std::size_t n = std::max(cat.entries.size(), expected.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::string actual = i < cat.entries.size() ? cat.entries[i].key : "(nothing)";
        const std::string wanted = i < expected.size() ? expected[i] : "(nothing)";
        if (actual != wanted)
            ADD_FAILURE() << cat.file << ": position " << i + 1 << " holds " << actual << ", expected " << wanted;
    }
}

// Plain text: no markup, single line breaks only, no stray whitespace.
void expectPlainText(const std::string& at, const std::string& text) {
    if (text.find_first_of("<>") != std::string::npos) ADD_FAILURE() << at << ": text contains markup ('<' or '>')";
    if (text.find("\n\n") != std::string::npos) ADD_FAILURE() << at << ": text contains an empty line";
    if (text.find('\r') != std::string::npos) ADD_FAILURE() << at << ": text contains a carriage return";
    if (text.find('\t') != std::string::npos) ADD_FAILURE() << at << ": text contains a tab";
    const std::string_view ws = " \t\n\r\f\v";
    if (!text.empty() && (ws.find(text.front()) != std::string_view::npos || ws.find(text.back()) != std::string_view::npos))
        ADD_FAILURE() << at << ": text starts or ends with whitespace";
}

// One rule for every text: the pronouns that stand for God are written in lower case, as the
// traditional prayers write "tú" ("tú que estás en el cielo"). A capital is a sentence's start.
// Answers the capitalised pronouns found in the middle of a sentence, with what comes before.
std::vector<std::string> capitalisedPronounsMidSentence(const std::string& text) {
    static const std::vector<std::string> pronouns = {"\u00c9l", "T\u00fa", "Ti", "Tu", "Te", "Su", "Sus", "Le", "Lo"};
    static const std::vector<std::string> openers = {"\u00a1", "\u00bf", "\u00ab", "\u2014", "\u201c", "\"", "("};
    const auto isWordByte = [](unsigned char c) { return std::isalnum(c) || c >= 0x80; };
    std::vector<std::string> found;
    for (const std::string& word : pronouns) {
        for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
            const std::size_t end = at + word.size();
            if (end < text.size() && isWordByte(static_cast<unsigned char>(text[end]))) continue;
            std::size_t i = at;  // walk back over spaces and opening marks
            for (bool moved = true; moved;) {
                moved = false;
                while (i > 0 && text[i - 1] == ' ') --i, moved = true;
                for (const std::string& o : openers)
                    if (i >= o.size() && text.compare(i - o.size(), o.size(), o) == 0) i -= o.size(), moved = true;
            }
            if (i == at && i > 0 && isWordByte(static_cast<unsigned char>(text[i - 1]))) continue;  // inside a word
            const bool sentenceStart = i == 0 || std::string_view(".!?\n").find(text[i - 1]) != std::string_view::npos ||
                                       (i >= 3 && text.compare(i - 3, 3, "\u2026") == 0);
            if (!sentenceStart) found.push_back("\"" + text.substr(at >= 20 ? at - 20 : 0, end - (at >= 20 ? at - 20 : 0)) + "\"");
        }
    }
    return found;
}

#define ASSERT_LOADED(cat) ASSERT_TRUE((cat).loadError.empty()) << (cat).loadError

// ---------------------------------------------------------------------------
// Tests
// ---------------------------------------------------------------------------

TEST(ContentFiles, AreValidUtf8JsonWithTheExpectedShape) {
    const auto report = [](const auto& cat) {
        EXPECT_TRUE(cat.loadError.empty()) << cat.loadError;
        for (const std::string& problem : cat.problems) ADD_FAILURE() << problem;
    };
    for (int level = 1; level <= 3; ++level) {
        report(songs(level));
        report(stories(level));
    }
    report(prayers());
}

TEST(Songs, EachLevelListsItsSongsInOrderWithTheirLineCounts) {
    for (const ExpectedSongLevel& level : expectedSongLevels()) {
        const Catalogue<Song>& cat = songs(level.level);
        ASSERT_LOADED(cat);
        std::vector<std::string> keys;
        for (const ExpectedSong& s : level.songs) keys.emplace_back(s.key);
        expectKeys(cat, keys);

        std::size_t total = 0;
        for (std::size_t i = 0; i < cat.entries.size(); ++i) {
            total += cat.entries[i].lines.size();
            if (i < level.songs.size() && cat.entries[i].key == level.songs[i].key)
                EXPECT_EQ(cat.entries[i].lines.size(), level.songs[i].lines)
                    << where(cat.file, cat.entries[i].key) << ": wrong number of lines";
        }
        EXPECT_EQ(cat.entries.size(), level.songs.size()) << cat.file << ": wrong number of songs";
        EXPECT_EQ(total, level.totalLines) << cat.file << ": wrong number of lines in all";
    }
}

TEST(Songs, HaveTitlesAndNonBlankLinesInRisingTimeOrder) {
    for (int level = 1; level <= 3; ++level) {
        const Catalogue<Song>& cat = songs(level);
        ASSERT_LOADED(cat);
        for (const Song& song : cat.entries) {
            const std::string at = where(cat.file, song.key);
            if (isBlank(song.title)) ADD_FAILURE() << at << ": title is empty";
            if (song.lines.empty()) ADD_FAILURE() << at << ": has no lines";
            if (!song.lines.empty() && song.lines.front().time < 1.0)
                ADD_FAILURE() << at << ": first line at " << formatTime(song.lines.front().time)
                              << " s, must be at 1 s or later";
            for (std::size_t i = 0; i < song.lines.size(); ++i) {
                const Line& line = song.lines[i];
                if (isBlank(line.text))
                    ADD_FAILURE() << at << ": line at " << formatTime(line.time) << " s is empty or blank";
                if (i > 0 && !(line.time > song.lines[i - 1].time))
                    ADD_FAILURE() << at << ": line at " << formatTime(line.time)
                                  << " s does not come after the previous line ("
                                  << formatTime(song.lines[i - 1].time) << " s)";
            }
        }
    }
}

TEST(Songs, TimesUseOneDecimalSaveThreeAndTheLongestEndsAt241_6) {
    // 0 for whole seconds, 1 or 2 for that many decimals, 3 for more.
    const auto decimals = [](double t) {
        double scale = 1.0;
        for (int d = 0; d <= 2; ++d, scale *= 10.0)
            if (std::abs(t * scale - std::round(t * scale)) < 1e-6) return d;
        return 3;
    };
    std::vector<std::string> twoDecimalTimes;
    double latest = 0.0;
    std::string latestAt = "(no song)";
    for (int level = 1; level <= 3; ++level) {
        const Catalogue<Song>& cat = songs(level);
        ASSERT_LOADED(cat);
        for (const Song& song : cat.entries) {
            for (const Line& line : song.lines) {
                const std::string at = where(cat.file, song.key) + " at " + formatTime(line.time) + " s";
                const int d = decimals(line.time);
                if (d == 2) twoDecimalTimes.push_back(at);
                if (d > 2) ADD_FAILURE() << at << ": times take at most one decimal (two only for the three exceptions)";
                if (line.time > latest) {
                    latest = line.time;
                    latestAt = at;
                }
            }
        }
    }
    std::string list;
    for (const std::string& at : twoDecimalTimes) list += "\n  " + at;
    EXPECT_EQ(twoDecimalTimes.size(), static_cast<std::size_t>(kTimesWithTwoDecimals))
        << "exactly " << kTimesWithTwoDecimals << " times over all song files may carry two decimals; found:" << list;
    EXPECT_NEAR(latest, kLongestSongTime, 1e-9) << "the latest line of all songs must be at "
                                                << formatTime(kLongestSongTime) << " s; latest is " << latestAt;
}

TEST(Songs, SinKaraokeIsASingleMarkerLineAtOneSecond) {
    for (int level = 1; level <= 3; ++level) {
        const Catalogue<Song>& cat = songs(level);
        ASSERT_LOADED(cat);
        for (const Song& song : cat.entries) {
            if (song.key != kNoKaraokeKey) continue;
            const bool isMarker = song.lines.size() == 1 && song.lines[0].time == 1.0 && song.lines[0].text == kNoKaraokeText;
            EXPECT_TRUE(isMarker) << where(cat.file, song.key) << ": must hold exactly one line [1, \""
                                  << kNoKaraokeText << "\"]";
        }
    }
}

TEST(Songs, ReusedSongsMatchTheirFirstCataloguedCopy) {
    struct Copy {
        int level;
        const std::string* file;
        const Song* song;
    };
    std::map<std::string, std::vector<Copy>> copies;
    for (int level = 1; level <= 3; ++level) {
        const Catalogue<Song>& cat = songs(level);
        ASSERT_LOADED(cat);
        for (const Song& song : cat.entries) copies[song.key].push_back({level, &cat.file, &song});
    }
    EXPECT_EQ(copies.size(), kDistinctSongs) << "wrong number of different songs over the three levels";

    for (const auto& [key, list] : copies) {
        const Copy& first = list.front();
        for (std::size_t c = 1; c < list.size(); ++c) {
            const Copy& copy = list[c];
            const std::string at = where(*copy.file, key) + " (copy of " + *first.file + ")";
            int allowed = 0;
            for (const AllowedRewording& r : kAllowedRewordings)
                if (r.key == key && r.level == copy.level) allowed = r.differingLines;

            EXPECT_EQ(copy.song->title, first.song->title) << at << ": title differs";
            if (copy.song->lines.size() != first.song->lines.size()) {
                ADD_FAILURE() << at << ": has " << copy.song->lines.size() << " lines, the first copy has "
                              << first.song->lines.size();
                continue;
            }
            int differing = 0;
            for (std::size_t i = 0; i < copy.song->lines.size(); ++i) {
                const Line& mine = copy.song->lines[i];
                const Line& theirs = first.song->lines[i];
                if (std::abs(mine.time - theirs.time) > 1e-9)
                    ADD_FAILURE() << at << ": line #" << i + 1 << " is at " << formatTime(mine.time)
                                  << " s, the first copy has " << formatTime(theirs.time) << " s";
                if (mine.text != theirs.text) ++differing;
            }
            EXPECT_EQ(differing, allowed) << at << ": number of lines whose text differs from the first copy";
        }
    }
}

TEST(Stories, EachLevelListsItsStoriesInOrderWithTitlesAndFittingLengths) {
    std::size_t longestBelowLevel3 = 0;
    std::size_t longestAtLevel3 = 0;
    for (const auto& [level, count] : kStoryCounts) {
        const Catalogue<Entry>& cat = stories(level);
        ASSERT_LOADED(cat);
        std::vector<std::string> keys;
        for (int n = 1; n <= count; ++n) keys.push_back("Cuento" + std::to_string(level) + "_" + std::to_string(n));
        expectKeys(cat, keys);

        for (const Entry& story : cat.entries) {
            const std::string at = where(cat.file, story.key);
            if (isBlank(story.title)) ADD_FAILURE() << at << ": title is empty";
            const std::size_t length = codePoints(story.text);
            const StoryLength fits = storyLength(level);
            if (length < fits.least || length > fits.most)
                ADD_FAILURE() << at << ": text has " << length << " characters, must have " << fits.least << " to "
                              << fits.most << " on level " << level;
            std::size_t& longest = level == 3 ? longestAtLevel3 : longestBelowLevel3;
            longest = std::max(longest, length);
        }
    }
    EXPECT_GT(longestAtLevel3, longestBelowLevel3)
        << storyFileName(3) << ": the longest story must be at level 3 (longest there " << longestAtLevel3
        << " characters, elsewhere " << longestBelowLevel3 << ")";
}

TEST(Prayers, ListTheirPrayersInOrderWithTitlesAndFittingLengths) {
    const Catalogue<Entry>& cat = prayers();
    ASSERT_LOADED(cat);
    std::vector<std::string> keys;
    for (int n = 1; n <= kPrayerCount; ++n) keys.push_back("Oracion1_" + std::to_string(n));
    expectKeys(cat, keys);

    for (const Entry& prayer : cat.entries) {
        const std::string at = where(cat.file, prayer.key);
        if (isBlank(prayer.title)) ADD_FAILURE() << at << ": title is empty";
        const std::size_t length = codePoints(prayer.text);
        if (length < kPrayerMinChars || length > kPrayerMaxChars)
            ADD_FAILURE() << at << ": text has " << length << " characters, must have " << kPrayerMinChars << " to "
                          << kPrayerMaxChars;
    }
}

TEST(Prayers, OnlyThePairedPrayersShareATextUnderDifferentTitles) {
    const Catalogue<Entry>& cat = prayers();
    ASSERT_LOADED(cat);
    std::map<std::string, const Entry*> byKey;
    for (const Entry& prayer : cat.entries) byKey[prayer.key] = &prayer;
    const auto key = [](int n) { return "Oracion1_" + std::to_string(n); };

    for (const auto& [a, b] : kPrayerPairsSharingText) {
        const auto first = byKey.find(key(a));
        const auto second = byKey.find(key(b));
        if (first == byKey.end() || second == byKey.end()) {
            ADD_FAILURE() << cat.file << ": the paired prayers " << key(a) << " and " << key(b) << " must both exist";
            continue;
        }
        EXPECT_EQ(second->second->text, first->second->text)
            << where(cat.file, key(b)) << ": must carry the same text as " << key(a);
        EXPECT_NE(second->second->title, first->second->title)
            << where(cat.file, key(b)) << ": must have a different title from " << key(a);
    }

    const auto paired = [&](const std::string& x, const std::string& y) {
        return std::any_of(kPrayerPairsSharingText.begin(), kPrayerPairsSharingText.end(), [&](const auto& p) {
            return (key(p.first) == x && key(p.second) == y) || (key(p.first) == y && key(p.second) == x);
        });
    };
    for (std::size_t i = 0; i < cat.entries.size(); ++i)
        for (std::size_t j = i + 1; j < cat.entries.size(); ++j)
            if (cat.entries[i].text == cat.entries[j].text && !paired(cat.entries[i].key, cat.entries[j].key))
                ADD_FAILURE() << where(cat.file, cat.entries[j].key) << ": has the same text as "
                              << cat.entries[i].key << "; only the listed pairs may share a text";
}

TEST(StoriesAndPrayers, ArePlainText) {
    const auto check = [](const Catalogue<Entry>& cat) {
        EXPECT_TRUE(cat.loadError.empty()) << cat.loadError;
        for (const Entry& entry : cat.entries) expectPlainText(where(cat.file, entry.key), entry.text);
    };
    for (int level = 1; level <= 3; ++level) check(stories(level));
    check(prayers());
}

TEST(StoriesAndPrayers, WriteThePronounsOfGodInLowerCaseOutsideASentencesStart) {
    struct Case {
        const char* text;
        std::size_t found;
    };
    for (const Case& c : {Case{"Dios nos hizo parecidos a \u00c9l.", 1}, Case{"es un regalo, y \u00c9l te quiere", 1},
                          Case{"Nos cuida. \u00c9l est\u00e1 aqu\u00ed.", 0}, Case{"\u00c9l sab\u00eda", 0},
                          Case{"dijo:\n\u2014\u00a1\u00c9l puede curarla!", 0}, Case{"Vino. \u00ab\u00c9l\u00bb, dijo", 0},
                          Case{"hablaba con \u00e9l cada d\u00eda", 0}, Case{"Elena y \u00c9lia", 0},
                          Case{"perdona, T\u00fa que nos quieres", 1}, Case{"Tomaba su pan y Su vino", 1}}) {
        EXPECT_EQ(capitalisedPronounsMidSentence(c.text).size(), c.found) << c.text;
    }
    const auto check = [](const Catalogue<Entry>& cat) {
        for (const Entry& entry : cat.entries)
            for (const std::string& f : capitalisedPronounsMidSentence(entry.text))
                ADD_FAILURE() << where(cat.file, entry.key) << ": a pronoun in capitals in the middle of a sentence, "
                              << f << ": write it in lower case";
    };
    for (int level = 1; level <= 3; ++level) check(stories(level));
    check(prayers());
}

}  // namespace
