/*
 * Turns time files into what is needed to light text while a recording plays. For single words,
 * parseEnhancedLrc() reads the times, and wordEnds() and litBytes() turn a moment into a number of
 * lit bytes. For sentences, parseSentenceTimes() reads the times, placeSentences() finds each
 * opening in the full text and sentenceAt() picks the current one. Nothing is kept between calls,
 * and positions are byte offsets. Both lookups stop at the first later time, so they need times in
 * ascending order.
 */
#include "ReadAlongTimes.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <utility>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace cz {

namespace {

// These are four ASCII characters, and no byte of a multi-byte UTF-8 character equals one, so
// cutting at spaces cannot split a letter.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string trimmed(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && isSpace(s[a])) ++a;
    while (b > a && isSpace(s[b - 1])) --b;
    return s.substr(a, b - a);
}

/// The lines of a text file, with a byte order mark and carriage returns left out.
std::vector<std::string> textLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank lines are kept, so that an index plus one is the line's number in the file, as the
        // log messages give it.
        lines.push_back(line);
    }
    return lines;
}

/// An LRC tag line ([ar: Artist]): letters, a colon, anything.
bool isTagLine(const std::string& line) {
    if (line.size() < 3 || line[0] != '[' || line.back() != ']') return false;
    size_t i = 1;
    while (i < line.size() && std::isalpha(static_cast<unsigned char>(line[i]))) ++i;
    // Asking for i > 1 means at least one letter, which keeps a time such as [00:12.00] from
    // passing as a tag.
    return i > 1 && i < line.size() && line[i] == ':';
}

/// Reads "[mm:ss.xx]" (or "<mm:ss.xx>" with open '<') at `i`, moving past it.
std::optional<float> stampAt(const std::string& line, size_t& i, char open, char close) {
    if (i >= line.size() || line[i] != open) return std::nullopt;
    const size_t end = line.find(close, i + 1);
    if (end == std::string::npos) return std::nullopt;
    const auto t = parseStamp(line.substr(i + 1, end - i - 1));
    if (t) i = end + 1;
    return t;
}

void skipSpaces(const std::string& s, size_t& i) {
    while (i < s.size() && isSpace(s[i])) ++i;
}

void logBadLine(const std::string& file, size_t number, const std::string& what) {
    Log::info("La línea " + std::to_string(number) + " de " + file + " no se entiende (" + what + "): se omite.");
}

}  // namespace

std::optional<std::string> readTimesBeside(const std::string& recording, const char* extension, const std::string& withoutIt) {
    Engine* engine = Engine::current();
    if (!engine) return std::nullopt;
    if (auto bytes = engine->assets().read(recording, {extension})) return std::string(bytes->begin(), bytes->end());
    Log::info(recording + " no trae sus tiempos (" + recording + extension + "): " + withoutIt + ".");
    return std::nullopt;
}

std::optional<float> parseStamp(const std::string& text) {
    const size_t colon = text.find(':');
    // One to three characters of minutes are accepted, which also keeps stoi() in range below.
    if (colon == std::string::npos || colon == 0 || colon > 3) return std::nullopt;
    auto digits = [](const std::string& s) {
        return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::string minutes = text.substr(0, colon), rest = text.substr(colon + 1);
    const size_t dot = rest.find('.');
    const std::string seconds = rest.substr(0, dot), fraction = dot == std::string::npos ? "" : rest.substr(dot + 1);
    // A dot needs one to three digits after it: 1:02 and 1:02.5 pass, while 1:2 and a bare dot
    // after 1:02 do not.
    if (!digits(minutes) || !digits(seconds) || seconds.size() != 2 || (dot != std::string::npos && !digits(fraction)) ||
        fraction.size() > 3)
        return std::nullopt;
    const int s = std::stoi(seconds);
    if (s >= 60) return std::nullopt;
    float value = float(std::stoi(minutes) * 60 + s);
    float scale = 0.1f;
    for (char c : fraction) {
        // For 01:02.35 the value goes from 62 by 3 x 0.1 and 5 x 0.01 to 62.35.
        value += float(c - '0') * scale;
        scale /= 10;
    }
    return value;
}

std::vector<TimedLine> parseEnhancedLrc(const std::string& text, const std::string& file) {
    std::vector<TimedLine> out;
    const std::vector<std::string> lines = textLines(text);
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string line = trimmed(lines[n]);
        if (line.empty() || isTagLine(line)) continue;
        size_t i = 0;
        const auto lineTime = stampAt(line, i, '[', ']');
        if (!lineTime) {
            logBadLine(file, n + 1, "no empieza por [mm:ss.xx]");
            continue;
        }
        TimedLine timed{*lineTime, {}};
        // One bad stamp drops the whole line: litBytes() pairs times with words by index, so a
        // missing word would shift those after it.
        bool ok = true;
        // Each turn takes one stamp and the text up to the next. Noche after 10.0 and de after
        // 10.6 give two entries with those times.
        for (skipSpaces(line, i); i < line.size(); skipSpaces(line, i)) {
            const auto wordTime = stampAt(line, i, '<', '>');
            if (!wordTime) {
                ok = false;
                break;
            }
            skipSpaces(line, i);
            const size_t next = line.find('<', i);
            const std::string word = trimmed(line.substr(i, next == std::string::npos ? std::string::npos : next - i));
            i = next == std::string::npos ? line.size() : next;
            // A stamp with no word after it marks the end of the line's last word: no word of its own.
            if (word.empty()) continue;
            // Equal times pass, so two words may light together. The line's own time is not
            // compared with its words' times.
            if (!timed.words.empty() && *wordTime < timed.words.back().time) {
                ok = false;
                break;
            }
            timed.words.push_back({*wordTime, word});
        }
        if (!ok || timed.words.empty()) {
            logBadLine(file, n + 1, "cada palabra va tras su <mm:ss.xx>, en orden");
            continue;
        }
        out.push_back(std::move(timed));
    }
    return out;
}

std::vector<TimedSentence> parseSentenceTimes(const std::string& text, const std::string& file) {
    std::vector<TimedSentence> out;
    const std::vector<std::string> lines = textLines(text);
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string line = trimmed(lines[n]);
        if (line.empty()) continue;
        size_t i = 0;
        const auto time = stampAt(line, i, '[', ']');
        const std::string start = time ? trimmed(line.substr(i)) : "";
        if (!time || start.empty()) {
            logBadLine(file, n + 1, "[mm:ss.xx] y las primeras palabras de la frase");
            continue;
        }
        // The comparison is with the last line kept, so one time that is too late also drops the
        // lines after it until they catch up: of 5, 3 and 4, just 5 stays.
        if (!out.empty() && *time < out.back().time) {
            logBadLine(file, n + 1, "su tiempo es anterior al de la frase de antes");
            continue;
        }
        out.push_back({*time, start});
    }
    return out;
}

std::vector<size_t> wordEnds(const std::string& line) {
    std::vector<size_t> ends;
    // An end is the offset just past a word: "Ave Maria" gives 3 and 9, and a longer run of spaces
    // adds no entry.
    for (size_t i = 0; i < line.size(); ++i)
        if (!isSpace(line[i]) && (i + 1 == line.size() || isSpace(line[i + 1]))) ends.push_back(i + 1);
    return ends;
}

size_t litBytes(const std::string& line, const std::vector<float>& times, float seconds) {
    const std::vector<size_t> ends = wordEnds(line);
    size_t lit = 0;
    // With ends 3 and 9 and times 1.0 and 1.5, second 1.2 lights 3 bytes, and any moment before
    // 1.0 lights none. The shorter list sets the limit.
    for (size_t k = 0; k < times.size() && k < ends.size() && times[k] <= seconds; ++k) lit = ends[k];
    return lit;
}

namespace {

/// Where `start` begins and ends in `text` at or after `from`, runs of spaces matching any run of
/// spaces.
std::optional<std::pair<size_t, size_t>> findLoosely(const std::string& text, const std::string& start, size_t from) {
    for (size_t at = from; at < text.size(); ++at) {
        // Reading start[0] relies on a start that is neither empty nor led by a space, as
        // parseSentenceTimes() delivers it.
        if (isSpace(text[at]) || text[at] != start[0]) continue;
        size_t i = at, j = 0;
        while (i < text.size() && j < start.size()) {
            if (isSpace(start[j])) {
                // A space in start needs at least one in the text; then both runs are skipped
                // whole, so a line break in the text matches a single space.
                if (!isSpace(text[i])) break;
                while (j < start.size() && isSpace(start[j])) ++j;
                while (i < text.size() && isSpace(text[i])) ++i;
            } else if (text[i] == start[j]) {
                ++i;
                ++j;
            } else {
                break;
            }
        }
        if (j == start.size()) return std::pair{at, i};
    }
    return std::nullopt;
}

}  // namespace

std::vector<SentenceSpan> placeSentences(const std::string& text, const std::vector<TimedSentence>& sentences,
                                         const std::string& file) {
    std::vector<SentenceSpan> spans;
    size_t from = 0;
    for (const TimedSentence& s : sentences) {
        const auto at = findLoosely(text, s.start, from);
        if (!at) {
            Log::info("La frase \"" + s.start + "\" de " + file + " no está en el texto (o no en ese orden): se omite.");
            // The search position stays where it was, so a sentence that is not found does not
            // keep later ones from being placed.
            continue;
        }
        spans.push_back({s.time, at->first, text.size()});
        // The next sentence starts after the words that placed this one: the same words again
        // inside this sentence ("Y Dios dijo: que haya luz. Dios dijo: que haya agua.") are not it.
        from = at->second;
    }
    for (size_t k = 0; k < spans.size(); ++k) {
        // A sentence runs to the next one placed, and so takes in the text of any skipped between
        // them. In "Uno dos. Tres." with starts Uno and Tres, the ends are 8 (9 less the space)
        // and 14.
        size_t end = k + 1 < spans.size() ? spans[k + 1].begin : text.size();
        while (end > spans[k].begin && isSpace(text[end - 1])) --end;
        spans[k].end = end;
    }
    return spans;
}

std::optional<size_t> sentenceAt(const std::vector<SentenceSpan>& spans, float seconds) {
    std::optional<size_t> found;
    // The last time not later than seconds wins: with times 0, 4 and 9, second 5 gives index 1.
    // Before the first time there is no sentence, and after the last time the last one stays
    // current.
    for (size_t k = 0; k < spans.size() && spans[k].time <= seconds; ++k) found = k;
    return found;
}

}  // namespace cz
