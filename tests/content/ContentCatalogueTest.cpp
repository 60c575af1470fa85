// Checks the publisher-editable content files (songs, stories, prayers) in the content folder
// against the rules the app and its recordings rely on, whatever the catalogue holds: how keys
// are formed and ordered, rising times, a reused song's copies, plain text, lengths fit for the
// level. The shape of the files (the fields, their kinds and limits) is the catalogues' schema's
// (content/schema/catalogues.json), which the build checks; this test takes the files and their
// lists from it and leaves out an entry that lacks its fields. Every failure names the file, the
// entry key and the rule that is broken, so the words can be fixed without reading this code.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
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

// A story's length in characters, by level: level 1's are for four-year-olds, about 300 words
// (some two and a half minutes read aloud at their pace).
struct TextLength {
    std::size_t least, most;
};
TextLength storyLength(int level) { return level == 1 ? TextLength{1000, 2000} : TextLength{2300, 5700}; }
constexpr TextLength kPrayerLength{80, 650};

// The one line of a song offered without sing-along text (its recording is a tune without words).
constexpr std::string_view kNoKaraokeText = "SIN KARAOKE";

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------

// Byte offset of the first byte that does not start a valid UTF-8 sequence
// (overlong forms, surrogates and code points above U+10FFFF are invalid).
std::optional<std::size_t> firstInvalidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Plain char may be signed, which would make bytes from 0x80 up negative and break the
        // range comparisons below.
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        // The usual range of a continuation byte. Four lead bytes narrow it, and for the second
        // byte only; later bytes keep the full range.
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
            // Reached by a continuation byte with no lead (0x80 to 0xBF), by 0xC0 and 0xC1, which
            // could only begin overlong forms, and by 0xF5 to 0xFF.
            return i;
        }
        // A sequence cut short by the end of the file. For the bytes 61 C3, i is 1 and length 2; 3
        // exceeds the size 2, so the offset returned is 1. This check also keeps the loop below
        // inside the buffer.
        if (i + length > bytes.size()) return i;
        for (std::size_t k = 1; k < length; ++k) {
            const auto b = static_cast<unsigned char>(bytes[i + k]);
            const unsigned char lo = k == 1 ? minSecond : 0x80;
            const unsigned char hi = k == 1 ? maxSecond : 0xBF;
            // The offset is that of the lead byte, not of the byte that failed. For E0 80 80 the
            // second byte is below 0xA0, and the position of E0 is returned.
            if (b < lo || b > hi) return i;
        }
        i += length;
    }
    return std::nullopt;
}

// Number of Unicode code points of a valid UTF-8 string.
std::size_t codePoints(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool isBlank(std::string_view text) { return text.find_first_not_of(" \t\n\r\f\v") == std::string_view::npos; }

// Holds either the parsed JSON or an error message, never both; callers test `json` to tell which.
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
        doc.error = file + ": not valid UTF-8 at byte offset " + std::to_string(*offset) + " (save the file as UTF-8)";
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

// The decoder fills only the lines; loadCatalogue() adds the key and title.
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

template <typename T>
struct Catalogue {
    std::string file;
    int level = 1;          // the level the file is of (1 for the prayers)
    std::string loadError;  // unreadable, not UTF-8, not JSON or without its list
    std::vector<T> entries;
};

std::string where(const std::string& file, const std::string& key) { return file + ", " + key; }

std::string formatTime(double t) {
    std::ostringstream out;
    // Twelve significant digits in the default format print 241.6 as "241.6", without the trailing
    // zeros of std::to_string, and do not round away extra decimals that a message has to show.
    out.precision(12);
    out << t;
    return out.str();
}

// The catalogues' schema: the files of a kind and the list each holds.
struct KindOfCatalogue {
    std::vector<std::string> files;
    std::string list;
};

KindOfCatalogue kindOfCatalogue(const std::string& kind) {
    static const Json schema = [] {
        const Document doc = loadDocument("schema/catalogues.json");
        return doc.json ? *doc.json : Json::object();
    }();
    KindOfCatalogue k;
    if (!schema.contains("catalogues") || !schema["catalogues"].contains(kind)) return k;
    const Json& rules = schema["catalogues"][kind];
    k.list = rules.value("list", "");
    for (const Json& f : rules.value("files", Json::array())) k.files.push_back(f.get<std::string>());
    return k;
}

// Reads the list of the file and hands each entry with a text "key" and "title" to `decode`;
// an entry without them is the schema's to report, and is left out here.
template <typename T, typename Decode>
Catalogue<T> loadCatalogue(const std::string& kind, int level, Decode decode) {
    const KindOfCatalogue k = kindOfCatalogue(kind);
    Catalogue<T> cat;
    cat.level = level;
    if (level < 1 || std::size_t(level) > k.files.size()) {
        cat.loadError = "the catalogues' schema names no file of \"" + kind + "\" for level " + std::to_string(level);
        return cat;
    }
    cat.file = k.files[std::size_t(level) - 1];
    Document doc = loadDocument(cat.file);
    if (!doc.json) {
        cat.loadError = doc.error;
        return cat;
    }
    const Json& root = *doc.json;
    if (!root.is_object() || !root.contains(k.list) || !root[k.list].is_array()) {
        cat.loadError = cat.file + ": the top level must be an object with an array \"" + k.list + "\"";
        return cat;
    }
    for (const Json& item : root[k.list]) {
        if (!item.is_object() || !item.contains("key") || !item["key"].is_string() || !item.contains("title") ||
            !item["title"].is_string())
            continue;
        if (auto decoded = decode(item)) {
            decoded->key = item["key"].get<std::string>();
            decoded->title = item["title"].get<std::string>();
            cat.entries.push_back(std::move(*decoded));
        }
    }
    return cat;
}

std::optional<Song> decodeSong(const Json& item) {
    if (!item.contains("lines") || !item["lines"].is_array()) return std::nullopt;
    Song song;
    for (const Json& line : item["lines"])
        if (line.is_array() && line.size() == 2 && line[0].is_number() && line[1].is_string())
            song.lines.push_back({line[0].get<double>(), line[1].get<std::string>()});
    return song;
}

std::optional<Entry> decodeText(const Json& item) {
    if (!item.contains("text") || !item["text"].is_string()) return std::nullopt;
    return Entry{{}, {}, item["text"].get<std::string>()};
}

int levelCount(const std::string& kind) { return int(kindOfCatalogue(kind).files.size()); }

const Catalogue<Song>& songs(int level) {
    static std::map<int, Catalogue<Song>> cache;
    auto it = cache.find(level);
    if (it == cache.end()) it = cache.emplace(level, loadCatalogue<Song>("karaoke", level, decodeSong)).first;
    return it->second;
}

const Catalogue<Entry>& stories(int level) {
    static std::map<int, Catalogue<Entry>> cache;
    auto it = cache.find(level);
    if (it == cache.end()) it = cache.emplace(level, loadCatalogue<Entry>("stories", level, decodeText)).first;
    return it->second;
}

const Catalogue<Entry>& prayers() {
    static const Catalogue<Entry> cat = loadCatalogue<Entry>("prayers", 1, decodeText);
    return cat;
}

// The level and number of a key made of `prefix`, a level, "_" and a number ("Karaoke2_11"), or
// nothing when the key is not of that form.
std::optional<std::pair<int, int>> keyNumbers(const std::string& key, std::string_view prefix) {
    if (key.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const std::string rest = key.substr(prefix.size());
    const std::size_t underscore = rest.find('_');
    const auto number = [](const std::string& digits) -> std::optional<int> {
        if (digits.empty() || digits.size() > 4 || digits[0] == '0' ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            return std::nullopt;
        return std::stoi(digits);
    };
    if (underscore == std::string::npos) return std::nullopt;
    const auto level = number(rest.substr(0, underscore));
    const auto n = number(rest.substr(underscore + 1));
    if (!level || !n) return std::nullopt;
    return std::make_pair(*level, *n);
}

// The n-th entry of a story or prayer file is "<prefix><level>_<n>": the app names the entry's
// illustration, narration and title by its place.
void expectKeysNumberedByPlace(const Catalogue<Entry>& cat, std::string_view prefix) {
    EXPECT_FALSE(cat.entries.empty()) << cat.file << ": holds no usable entries";
    for (std::size_t i = 0; i < cat.entries.size(); ++i) {
        const std::string wanted = std::string(prefix) + std::to_string(cat.level) + "_" + std::to_string(i + 1);
        if (cat.entries[i].key != wanted)
            ADD_FAILURE() << where(cat.file, cat.entries[i].key) << ": entry " << i + 1 << " must have the key " << wanted
                          << " (the entries are numbered by their place, from 1)";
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
            if (!sentenceStart)
                found.push_back("\"" + text.substr(at >= 20 ? at - 20 : 0, end - (at >= 20 ? at - 20 : 0)) + "\"");
        }
    }
    return found;
}

#define ASSERT_LOADED(cat) ASSERT_TRUE((cat).loadError.empty()) << (cat).loadError

// ---------------------------------------------------------------------------
// Tests
// ---------------------------------------------------------------------------

TEST(ContentFiles, TheSchemasFilesAreValidUtf8JsonHoldingTheirList) {
    ASSERT_GT(levelCount("karaoke"), 0) << "content/schema/catalogues.json names no song files";
    for (int level = 1; level <= levelCount("karaoke"); ++level)
        EXPECT_TRUE(songs(level).loadError.empty()) << songs(level).loadError;
    for (int level = 1; level <= levelCount("stories"); ++level)
        EXPECT_TRUE(stories(level).loadError.empty()) << stories(level).loadError;
    EXPECT_TRUE(prayers().loadError.empty()) << prayers().loadError;
}

TEST(Songs, KeysNameTheLevelThatFirstCataloguedTheSongWhichHoldsItsFirstCopy) {
    for (int level = 1; level <= levelCount("karaoke"); ++level) {
        const Catalogue<Song>& cat = songs(level);
        ASSERT_LOADED(cat);
        EXPECT_FALSE(cat.entries.empty()) << cat.file << ": holds no usable songs";
        for (const Song& song : cat.entries) {
            const std::string at = where(cat.file, song.key);
            const auto numbers = keyNumbers(song.key, "Karaoke");
            if (!numbers) {
                ADD_FAILURE() << at << ": a song key is \"Karaoke\", a level, \"_\" and a number (Karaoke2_11)";
            } else if (numbers->first > level) {
                ADD_FAILURE() << at << ": names level " << numbers->first << ", after this file's level " << level
                              << " (a key names the level that first catalogued the song)";
            } else if (numbers->first < level) {
                const auto& first = songs(numbers->first).entries;
                if (std::none_of(first.begin(), first.end(), [&](const Song& s) { return s.key == song.key; }))
                    ADD_FAILURE() << at << ": the song is not in " << songs(numbers->first).file
                                  << ", the level its key names (a reused song keeps the key of its first copy)";
            }
        }
    }
}

TEST(Songs, LinesComeInRisingTimesFromOneSecondWithTwoDecimalsAtMost) {
    const auto decimals = [](double t) {  // 0, 1 or 2 for that many decimals, 3 for more
        double scale = 1.0;
        for (int d = 0; d <= 2; ++d, scale *= 10.0)
            if (std::abs(t * scale - std::round(t * scale)) < 1e-6) return d;
        return 3;
    };
    for (int level = 1; level <= levelCount("karaoke"); ++level) {
        const Catalogue<Song>& cat = songs(level);
        ASSERT_LOADED(cat);
        for (const Song& song : cat.entries) {
            const std::string at = where(cat.file, song.key);
            if (!song.lines.empty() && song.lines.front().time < 1.0)
                ADD_FAILURE() << at << ": first line at " << formatTime(song.lines.front().time) << " s, must be at 1 s or later";
            for (std::size_t i = 0; i < song.lines.size(); ++i) {
                const Line& line = song.lines[i];
                if (isBlank(line.text)) ADD_FAILURE() << at << ": line at " << formatTime(line.time) << " s is empty or blank";
                if (i > 0 && !(line.time > song.lines[i - 1].time))
                    ADD_FAILURE() << at << ": line at " << formatTime(line.time) << " s does not come after the previous line ("
                                  << formatTime(song.lines[i - 1].time) << " s)";
                if (decimals(line.time) > 2)
                    ADD_FAILURE() << at << ": line at " << formatTime(line.time) << " s: a time takes two decimals at most";
            }
        }
    }
}

TEST(Songs, SinKaraokeIsASongsOnlyLineAtOneSecond) {
    for (int level = 1; level <= levelCount("karaoke"); ++level) {
        const Catalogue<Song>& cat = songs(level);
        ASSERT_LOADED(cat);
        for (const Song& song : cat.entries) {
            const bool marked = std::any_of(song.lines.begin(), song.lines.end(),
                                            [](const Line& l) { return l.text == kNoKaraokeText; });
            if (!marked) continue;
            const bool isMarker = song.lines.size() == 1 && song.lines[0].time == 1.0;
            EXPECT_TRUE(isMarker) << where(cat.file, song.key) << ": a song without sing-along text holds exactly one line [1, \""
                                  << kNoKaraokeText << "\"]";
        }
    }
}

TEST(Songs, AReusedSongKeepsItsTitleAndTheTimesOfItsFirstCopy) {
    struct Copy {
        const std::string* file;
        const Song* song;
    };
    std::map<std::string, std::vector<Copy>> copies;
    for (int level = 1; level <= levelCount("karaoke"); ++level) {
        const Catalogue<Song>& cat = songs(level);
        ASSERT_LOADED(cat);
        for (const Song& song : cat.entries) copies[song.key].push_back({&cat.file, &song});
    }
    // Its words may differ: such a copy is sung by a recording of its own (content/README.md, Keys).
    for (const auto& [key, list] : copies) {
        const Copy& first = list.front();
        for (std::size_t c = 1; c < list.size(); ++c) {
            const Copy& copy = list[c];
            const std::string at = where(*copy.file, key) + " (copy of " + *first.file + ")";
            EXPECT_EQ(copy.song->title, first.song->title) << at << ": title differs";
            if (copy.song->lines.size() != first.song->lines.size()) {
                ADD_FAILURE() << at << ": has " << copy.song->lines.size() << " lines, the first copy has "
                              << first.song->lines.size();
                continue;
            }
            for (std::size_t i = 0; i < copy.song->lines.size(); ++i)
                if (std::abs(copy.song->lines[i].time - first.song->lines[i].time) > 1e-9)
                    ADD_FAILURE() << at << ": line #" << i + 1 << " is at " << formatTime(copy.song->lines[i].time)
                                  << " s, the first copy has " << formatTime(first.song->lines[i].time) << " s";
        }
    }
}

TEST(Songs, KeyNumbersAreReadAsTheirForm) {
    using Numbers = std::optional<std::pair<int, int>>;
    struct Case {
        const char* key;
        Numbers numbers;
    };
    for (const Case& c : {Case{"Karaoke2_11", std::make_pair(2, 11)}, Case{"Karaoke1_1", std::make_pair(1, 1)},
                          Case{"Karaoke2_", std::nullopt}, Case{"Karaoke_3", std::nullopt}, Case{"Karaoke02_3", std::nullopt},
                          Case{"Karaoke2-3", std::nullopt}, Case{"Cuento1_3", std::nullopt}, Case{"Karaoke1_3b", std::nullopt}}) {
        EXPECT_EQ(keyNumbers(c.key, "Karaoke"), c.numbers) << c.key;
    }
}

TEST(Stories, EachLevelNumbersItsStoriesByPlaceWithLengthsFitForTheLevel) {
    for (int level = 1; level <= levelCount("stories"); ++level) {
        const Catalogue<Entry>& cat = stories(level);
        ASSERT_LOADED(cat);
        expectKeysNumberedByPlace(cat, "Cuento");
        for (const Entry& story : cat.entries) {
            const std::size_t length = codePoints(story.text);
            const TextLength fits = storyLength(level);
            if (length < fits.least || length > fits.most)
                ADD_FAILURE() << where(cat.file, story.key) << ": text has " << length << " characters, must have " << fits.least
                              << " to " << fits.most << " on level " << level;
        }
    }
}

TEST(Prayers, AreNumberedByPlaceWithFittingLengthsAndASharedTextUnderAnotherTitle) {
    const Catalogue<Entry>& cat = prayers();
    ASSERT_LOADED(cat);
    expectKeysNumberedByPlace(cat, "Oracion");
    for (const Entry& prayer : cat.entries) {
        const std::size_t length = codePoints(prayer.text);
        if (length < kPrayerLength.least || length > kPrayerLength.most)
            ADD_FAILURE() << where(cat.file, prayer.key) << ": text has " << length << " characters, must have "
                          << kPrayerLength.least << " to " << kPrayerLength.most;
    }
    // A prayer may come twice (spoken and sung): the same text, each with its own title and recording.
    for (std::size_t i = 0; i < cat.entries.size(); ++i)
        for (std::size_t j = i + 1; j < cat.entries.size(); ++j)
            if (cat.entries[i].text == cat.entries[j].text && cat.entries[i].title == cat.entries[j].title)
                ADD_FAILURE() << where(cat.file, cat.entries[j].key) << ": has the same text and title as " << cat.entries[i].key
                              << "; a prayer that comes twice has a title for each";
}

TEST(StoriesAndPrayers, ArePlainText) {
    const auto check = [](const Catalogue<Entry>& cat) {
        EXPECT_TRUE(cat.loadError.empty()) << cat.loadError;
        for (const Entry& entry : cat.entries) expectPlainText(where(cat.file, entry.key), entry.text);
    };
    for (int level = 1; level <= levelCount("stories"); ++level) check(stories(level));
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
                ADD_FAILURE() << where(cat.file, entry.key) << ": a pronoun in capitals in the middle of a sentence, " << f
                              << ": write it in lower case";
    };
    for (int level = 1; level <= levelCount("stories"); ++level) check(stories(level));
    check(prayers());
}

}  // namespace
