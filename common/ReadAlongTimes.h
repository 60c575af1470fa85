#pragma once
// The times a recording brings beside it, for reading along (content/README.md, "Read-along
// times"): when each word of a song's line is sung, when each sentence of a narration or a prayer
// is read. Files are UTF-8 text, one entry a line, times as [mm:ss.xx]:
//
//   songs (KaraokeSongs/<recording>.lrc, enhanced LRC):
//       [00:05.00] <00:05.00> ¡Buenos <00:05.60> días, <00:06.30> Señor!
//   narrations and prayers (Cuentos/<key>.times, OracionesSongs/<key>.times):
//       [00:03.20] Había una vez
//
// A line that does not read as one of these is left out, logged with the file and its number;
// nothing throws. LRC tag lines ([ar: ...], [ti: ...]) and blank lines are ignored.

#include <optional>
#include <string>
#include <vector>

namespace cz {

struct TimedWord {
    float time = 0;  // seconds from the start of the recording
    std::string word;
};

/// A line of a song: its own time and its words' times, in order.
struct TimedLine {
    float time = 0;
    std::vector<TimedWord> words;
};

/// The start of a sentence: its time and its first words as the text has them.
struct TimedSentence {
    float time = 0;
    std::string start;
};

/// A sentence placed in its text: bytes [begin, end), trailing spaces left out.
struct SentenceSpan {
    float time = 0;
    size_t begin = 0, end = 0;
};

/// The times file beside a recording ("KaraokeSongs/Karaoke1_1" + ".lrc") from the packaged
/// assets, or none: a recording without one is logged (once: each load asks once), saying
/// `withoutIt` (what the reader sees instead).
std::optional<std::string> readTimesBeside(const std::string& recording, const char* extension, const std::string& withoutIt);

/// "mm:ss", "mm:ss.x", "mm:ss.xx" or "mm:ss.xxx" in seconds, or none.
std::optional<float> parseStamp(const std::string& text);

/// The timed lines of an enhanced LRC file (`file` names it in the log lines).
std::vector<TimedLine> parseEnhancedLrc(const std::string& text, const std::string& file);
/// The timed sentence starts of a times file.
std::vector<TimedSentence> parseSentenceTimes(const std::string& text, const std::string& file);

/// The byte where each word of a line ends (words are split at spaces), in order.
std::vector<size_t> wordEnds(const std::string& line);
/// The bytes of `line` lit at `seconds`: up to the end of the last word whose time has come.
/// `times` holds one time a word (of wordEnds); 0 when none has come.
size_t litBytes(const std::string& line, const std::vector<float>& times, float seconds);

/// Finds each sentence's start in `text`, in order, each after the one before (spaces and line
/// feeds match any run of spaces): a sentence runs to the next one's start, the last to the end
/// of the text. A start that cannot be found is left out, logged with `file`.
std::vector<SentenceSpan> placeSentences(const std::string& text, const std::vector<TimedSentence>& sentences,
                                         const std::string& file);
/// The index of the sentence being read at `seconds` (the last one that has started), or none.
std::optional<size_t> sentenceAt(const std::vector<SentenceSpan>& spans, float seconds);

}  // namespace cz
