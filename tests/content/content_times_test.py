#!/usr/bin/env python3
"""The writers of the read-along times (tools/content_times.py): the files they write are the
ones the app reads (the fixtures of tests/e2e/read_along/, which the end-to-end run reads), and
what they refuse."""

import os
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
import content_times  # noqa: E402

FIXTURES = ROOT / "tests" / "e2e" / "read_along"


class Stamps(unittest.TestCase):
    def test_seconds_become_minutes_seconds_and_hundredths(self):
        for seconds, text in [(0, "00:00.00"), (5.6, "00:05.60"), (62.346, "01:02.35"), (59.996, "01:00.00"),
                              (6000.5, "100:00.50")]:
            self.assertEqual(content_times.format_stamp(seconds), text)
        with self.assertRaises(ValueError):
            content_times.format_stamp(-0.1)


class Files(unittest.TestCase):
    def write(self, writer, *args, **kwargs):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "Sub", "file")
            writer(path, *args, **kwargs)
            self.assertEqual(os.listdir(os.path.dirname(path)), ["file"])  # no temporary left
            return Path(path).read_text(encoding="utf-8")

    def test_a_songs_word_times_are_the_lrc_the_app_reads(self):
        lines = [[(5.0, "¡Buenos"), (5.6, "días,"), (6.2, "Señor!")],
                 [(8.0, "¡Buenos"), (8.6, "días,"), (9.2, "Señor!")],
                 (11.0, [(11.0, "Ya"), (11.4, "salió"), (11.8, "el"), (12.2, "sol,")]),
                 (14.0, [(14.0, "te"), (14.5, "canto"), (15.0, "con"), (15.5, "amor.")])]
        text = self.write(content_times.write_word_times, lines, title="Buenos días, Señor")
        self.assertEqual(text, (FIXTURES / "KaraokeSongs" / "Karaoke1_1.lrc").read_text(encoding="utf-8"))

    def test_a_recordings_sentence_times_keep_each_sentences_first_words(self):
        sentences = [(0.5, "Gloria al Padre,"), (1.7, "y al Hijo,"), (2.9, "y al Espíritu Santo."),
                     (4.1, "Como era en el principio,"), (5.3, "ahora y siempre,"),
                     (6.5, "por los siglos de los siglos."), (7.7, "Amén.")]
        text = self.write(content_times.write_sentence_times, sentences)
        self.assertEqual(text, (FIXTURES / "OracionesSongs" / "Oracion1_4.times").read_text(encoding="utf-8"))
        long = self.write(content_times.write_sentence_times, [(1, "Una  dos\ntres cuatro cinco seis siete ocho nueve diez")])
        self.assertEqual(long, "[00:01.00] Una dos tres cuatro cinco seis siete ocho\n")

    def test_what_the_app_could_not_read_is_refused_and_nothing_is_written(self):
        bad = [
            (content_times.write_word_times, [[(1, "dos palabras")]]),
            (content_times.write_word_times, [[(1, "a<b")]]),
            (content_times.write_word_times, [[(2, "uno"), (1, "dos")]]),
            (content_times.write_word_times, [[(1, "uno")], [(0.5, "dos")]]),
            (content_times.write_word_times, [[]]),
            (content_times.write_sentence_times, [(1, "   ")]),
            (content_times.write_sentence_times, [(2, "Una."), (1, "Otra.")]),
        ]
        for writer, entries in bad:
            with self.subTest(entries=entries), tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "file")
                with self.assertRaises(ValueError):
                    writer(path, entries)
                self.assertEqual(os.listdir(folder), [])


if __name__ == "__main__":
    unittest.main()
