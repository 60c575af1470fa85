// The read-along times files: their stamps, the enhanced LRC of songs, the sentence starts of
// narrations, and how words and sentences are found in their texts.

#include <gtest/gtest.h>

#include "common/ReadAlongTimes.h"
#include "engine/Log.h"

namespace cz::test {
namespace {

// The accepted cases have one or two digits of minutes, two of seconds below 60, and at most three
// decimals, which may be missing: "01:02.5" is 60 + 2.5 = 62.5 s. Anything else gives no value
// rather than a guess.
TEST(ReadAlongTimes, StampsReadAsSeconds) {
    struct Case {
        const char* text;
        std::optional<float> seconds;
    };
    for (const Case& c :
         {Case{"00:05.00", 5.f}, Case{"01:02.5", 62.5f}, Case{"10:00.125", 600.125f}, Case{"0:07", 7.f},
          Case{"00:60.00", std::nullopt}, Case{"00:5.00", std::nullopt}, Case{"00:05.0000", std::nullopt},
          Case{"ab:cd", std::nullopt}, Case{"0005.00", std::nullopt}, Case{"", std::nullopt}, Case{"-1:05.00", std::nullopt}}) {
        const auto got = parseStamp(c.text);
        // An ASSERT, so that the values are compared only when both sides agree on having one.
        ASSERT_EQ(got.has_value(), c.seconds.has_value()) << c.text;
        if (got) EXPECT_NEAR(*got, *c.seconds, 1e-4) << c.text;
    }
}

TEST(ReadAlongTimes, AnEnhancedLrcGivesEachWordItsTimeAndSkipsWhatItCannotRead) {
    RecordingLogSink log;
    // Begins with a UTF-8 byte order mark and mixes line endings, as files from different editors
    // do; neither may end up in a word or spoil the first line.
    const std::string lrc =
        "\xEF\xBB\xBF[ti: Buenos días]\r\n"
        "[00:05.00] <00:05.00> ¡Buenos <00:05.80> días, <00:06.60> Señor! <00:07.40>\r\n"
        "\n"
        "[00:08.00] sin sus palabras\n"               // no word stamps
        "[00:09.00] <00:09.50> dos <00:09.20> tres\n"  // out of order
        "nada que leer\n"
        "[00:11.00]<00:11.00>Ya <00:11.50>salió\n";
    const auto lines = parseEnhancedLrc(lrc, "KaraokeSongs/X.lrc");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].time, 5);
    ASSERT_EQ(lines[0].words.size(), 3u);  // the closing stamp has no word of its own
    EXPECT_EQ(lines[0].words[1].word, "días,");
    EXPECT_FLOAT_EQ(lines[0].words[2].time, 6.6f);
    EXPECT_EQ(lines[1].words[1].word, "salió");
    // Lines are numbered from 1 as an editor shows them, with the tag line and the empty line
    // counted, though those two are skipped without a complaint.
    for (int n : {4, 5, 6})
        EXPECT_TRUE(log.anyStartsWith("La línea " + std::to_string(n) + " de KaraokeSongs/X.lrc no se entiende")) << n;
}

TEST(ReadAlongTimes, SentenceStartsAreFoundInTheirTextInOrder) {
    RecordingLogSink log;
    const std::string text = "Jesús iba de pueblo en pueblo. Hablaba del amor\nde Dios.  \n—Vamos a llevar a los niños.\nFin.";
    const auto starts = parseSentenceTimes(
        "[00:00.50] Jesús iba\n"
        "[00:03.00] Hablaba del amor de Dios\n"  // across a line feed
        "[00:05.00] no está en el texto\n"
        "[00:04.00] antes de tiempo\n"           // earlier than the one before: left out
        "[00:06.00]\n"                           // no words
        "[00:07.25] —Vamos\n",
        "Cuentos/C.times");
    // Parsing knows nothing of the text, so the phrase at 5.00 still counts here and sets the
    // order: 4.00 is rejected against it, although it is later than the 3.00 before. Placing then
    // drops the unknown phrase, which leaves three.
    ASSERT_EQ(starts.size(), 4u);
    const auto spans = placeSentences(text, starts, "Cuentos/C.times");
    ASSERT_EQ(spans.size(), 3u);
    // Spans are byte offsets with the end excluded, so they cut the UTF-8 text directly.
    auto sentence = [&](size_t k) { return text.substr(spans[k].begin, spans[k].end - spans[k].begin); };
    EXPECT_EQ(sentence(0), "Jesús iba de pueblo en pueblo.");
    EXPECT_EQ(sentence(1), "Hablaba del amor\nde Dios.");  // the spaces before the next one left out
    EXPECT_EQ(sentence(2), "—Vamos a llevar a los niños.\nFin.");  // the last runs to the end
    EXPECT_EQ(log.count("La frase \"no está en el texto\" de Cuentos/C.times no está en el texto (o no en ese orden): se omite."),
              1);
    EXPECT_TRUE(log.anyStartsWith("La línea 4 de Cuentos/C.times"));
    EXPECT_TRUE(log.anyStartsWith("La línea 5 de Cuentos/C.times"));
    struct Case {
        float seconds;
        std::optional<size_t> sentence;
    };
    // A sentence begins exactly at its time and lasts until the next one's: 2.99 is still the
    // first, 3 the second. Before 0.5 there is none, and the last has no end.
    for (const Case& c : {Case{0, std::nullopt}, Case{0.5f, 0}, Case{2.99f, 0}, Case{3, 1}, Case{100, 2}})
        EXPECT_EQ(sentenceAt(spans, c.seconds), c.sentence) << c.seconds;
}

// "Dios dijo: que" also occurs at byte 2, inside the first sentence. The search for a phrase must
// go on after the words already matched, not just after where they began, or the first span would
// be cut to "Y".
TEST(ReadAlongTimes, ASentenceStartingWithWordsOfTheOneBeforeIsPlacedWhereItBegins) {
    const std::string text = "Y Dios dijo: que haya luz. Dios dijo: que haya agua.";
    const auto starts = parseSentenceTimes("[00:01.00] Y Dios dijo: que haya luz.\n[00:04.00] Dios dijo: que\n",
                                           "Cuentos/C.times");
    const auto spans = placeSentences(text, starts, "Cuentos/C.times");
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(text.substr(spans[0].begin, spans[0].end - spans[0].begin), "Y Dios dijo: que haya luz.");
    EXPECT_EQ(text.substr(spans[1].begin, spans[1].end - spans[1].begin), "Dios dijo: que haya agua.");
}

// The result is a length in bytes, ending with a word and not with the spaces after it. At 6.59 s
// the words of 5 and 5.8 have begun and that of 6.6 has not, so the double space stays unlit.
TEST(ReadAlongTimes, TheLitPartOfALineEndsWithTheLastWordSung) {
    const std::string line = "¡Buenos días,  Señor!";
    const std::vector<float> times{5, 5.8f, 6.6f};
    struct Case {
        float seconds;
        const char* lit;
    };
    for (const Case& c : {Case{4.9f, ""}, Case{5, "¡Buenos"}, Case{6.59f, "¡Buenos días,"}, Case{60, "¡Buenos días,  Señor!"}})
        EXPECT_EQ(line.substr(0, litBytes(line, times, c.seconds)), c.lit) << c.seconds;
    EXPECT_EQ(litBytes(line, {}, 60), 0u);          // no times: nothing lit
    EXPECT_EQ(litBytes("uno", {1, 2, 3}, 60), 3u);  // more times than words: the line, no further
}

}  // namespace
}  // namespace cz::test
