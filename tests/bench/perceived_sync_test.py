"""The pieces of bench/perceived_sync.py that decide its figures: the voice onset finder, the
lining up of a clip with a recording, the recording's clock, and the pairing of lit frames with
the words they show."""

import math
import random
import sys
import tempfile
import unittest
from array import array
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
sys.path.insert(0, str(ROOT / "bench"))
import perceived_sync as ps  # noqa: E402
import voice_onsets as vo  # noqa: E402

RATE = 44100


def pcm(seconds, parts):
    """Mono 16-bit samples: a quiet low hum (the music) with `parts` added: (start, length,
    frequency, amplitude, ramp seconds) of a tone with a little noise (a voice)."""
    rnd = random.Random(3)
    out = array("h")
    for i in range(int(seconds * RATE)):
        t = i / RATE
        x = 0.2 * math.sin(2 * math.pi * 220 * t)
        for start, length, freq, amp, ramp in parts:
            if start <= t < start + length:
                gain = min(1.0, (t - start) / ramp) if ramp else 1.0
                x += gain * amp * (math.sin(2 * math.pi * freq * t) + 0.3 * (rnd.random() - 0.5))
        out.append(int(max(-1.0, min(1.0, x)) * 32000))
    return out.tobytes()


class OnsetsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        cls.voice = [(1.234, 0.3, 3000, 0.5, 0), (2.5, 0.3, 2600, 0.5, 0.02)]
        cls.clip = Path(cls.dir.name) / "clip.wav"
        vo.write_wav(cls.clip, pcm(3.2, cls.voice), RATE)
        cls.levels = vo.band_levels(cls.clip)

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def test_the_voice_is_found_where_it_starts_over_the_music(self):
        for known, truth, within in ((1.20, 1.234, 0.006), (1.26, 1.234, 0.006), (2.45, 2.5, 0.02)):
            with self.subTest(known=known):
                found = vo.onset(self.levels, known)
                self.assertIsNotNone(found)
                self.assertLessEqual(abs(found - truth), within)
        self.assertIsNone(vo.onset(self.levels, 0.6), "the music alone starts no voice")

    def test_a_clip_is_found_in_a_recording_that_plays_it_later(self):
        lead = 0.8
        recording = Path(self.dir.name) / "recording.wav"
        vo.write_wav(recording, bytes(int(lead * RATE) * 2) + pcm(3.2, self.voice) + bytes(RATE * 2), RATE)
        at = vo.offset_in(vo.band_levels(recording), self.levels, clip_seconds=3.0)
        self.assertAlmostEqual(at, lead, delta=0.011)
        self.assertIsNone(vo.offset_in(self.levels[:100], self.levels, clip_seconds=3.0))


class ClockAndStatsTest(unittest.TestCase):
    def test_the_recording_clock_takes_the_read_least_late(self):
        rnd = random.Random(5)
        start, reads = 100.0, []
        for k in range(1, 400):
            frames = k * 220
            reads.append((start + frames / RATE + 0.0004 + rnd.random() * 0.004 + (0.1 if k % 50 == 0 else 0), frames))
        clock = vo.recording_clock(reads, RATE)
        self.assertGreaterEqual(clock, start)
        self.assertLess(clock - start, 0.0006)

    def test_signed_summaries(self):
        for xs, want in (([], (0, None, None, None)), ([0.03, -0.01, 0.02], (3, 0.02, -0.01, 0.03)),
                         ([0.04, -0.02, 0.0, 0.01], (4, 0.005, -0.02, 0.04))):
            with self.subTest(xs=xs):
                got = vo.summary(xs)
                self.assertEqual(got[0], want[0])
                for g, w in zip(got[1:], want[1:]):
                    if w is None:
                        self.assertTrue(math.isnan(g))
                    else:
                        self.assertAlmostEqual(g, w)


class PairingTest(unittest.TestCase):
    def test_words_pair_with_the_first_frame_that_showed_them_lit(self):
        line = [(5.0, "¡Buenos"), (5.9, "días,"), (6.7, "Señor!")]
        lines = [(5.0, line), (8.0, [(t + 3, w) for t, w in line]), (11.0, [(11.0, "Ya"), (11.4, "salió")])]
        events = [(1.0, "¡Buenos"), (2.0, "¡Buenos días,"), (2.5, "¡Buenos días, Señor!"),
                  (4.0, "¡Buenos"),                      # the same words: the next line
                  (5.0, "¡Buenos días, Señor!"),         # two words in one frame (after a stall)
                  (6.0, "otra cosa"), (7.0, "Ya salió")]  # unknown text skipped; a new line, two at once
        got = ps.shown_karaoke(events, lines)
        self.assertEqual([(k, t, at) for k, t, at in got], [
            ("word", 5.0, 1.0), ("line", 5.0, 1.0), ("word", 5.9, 2.0), ("word", 6.7, 2.5),
            ("word", 8.0, 4.0), ("line", 8.0, 4.0), ("word", 8.9, 5.0), ("word", 9.7, 5.0),
            ("word", 11.0, 7.0), ("line", 11.0, 7.0), ("word", 11.4, 7.0)])

    def test_sentences_pair_with_their_times_in_order(self):
        entries = [(3.8, "Al principio no había nada."), (7.0, "No había sol ni luna, ni flores ni"),
                   (12.4, "Al principio no había nada.")]
        events = [(10.0, "Al principio no había nada."), (13.0, "No había sol ni luna, ni flores ni animales."),
                  (18.0, "Al principio no había nada.")]
        self.assertEqual(ps.shown_sentences(events, entries), [("line", 3.8, 10.0), ("line", 7.0, 13.0),
                                                               ("line", 12.4, 18.0)])


if __name__ == "__main__":
    unittest.main()
