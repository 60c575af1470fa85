#!/usr/bin/env python3
"""The recording generator on a small catalogue of its own: what it rebuilds, how it fails, where
the sung words go, and how it prepares text for the voice.

  python3 tests/content/audio_generator_test.py
"""

import concurrent.futures
import json
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))
import content_audio  # noqa: E402
import content_audio_music as music  # noqa: E402
import content_audio_pcm as pcm  # noqa: E402
import content_audio_voice as voice  # noqa: E402

sys.path.insert(0, str(Path(__file__).resolve().parent))
import audio_test  # noqa: E402

CREDITS = [["Letra", "Prueba"], ["Música", "Prueba"]]
SONG = {"key": "Karaoke1_1", "title": "Buenos días", "credits": CREDITS,
        "lines": [[2, "¡Buenos días, Señor!"], [5, "gracias por el sol,"], [8, "Amén."]]}
# Its second line is too long for the 2 s before the third: it must be sung faster.
HURRY = {"key": "Karaoke1_2", "title": "Deprisa", "credits": CREDITS,
         "lines": [[1.5, "Tengo un ángel"], [4, "que me cuida de noche y de día"], [6, "y me quiere."]]}
CATALOGUE = {
    "karaoke/level1.json": {"songs": [SONG, HURRY]},
    # A later copy of a song, with other words: it gets a recording of its own.
    "karaoke/level2.json": {"songs": [dict(SONG, lines=[[2, "Otra letra"], [5, "que no suena"]])]},
    "karaoke/level3.json": {"songs": []},
    "stories/level1.json": {"stories": [{"key": "Cuento1_1", "title": "La luz",
                                         "text": "Dios dijo:\n—¡Luz! ¡Luz! —y la luz apareció—.\nFin."}]},
    "stories/level2.json": {"stories": []},
    "prayers/prayers.json": {"prayers": [
        {"key": "Oracion1_1", "title": "Gracias", "text": "Gracias, Señor,\npor este día.\nAmén."},
        {"key": "Oracion1_2", "title": "Gracias (cantada)", "text": "Gracias, Señor,\npor este día.\nAmén."}]},
}
OUTPUTS = ["KaraokeSongs/Karaoke1_1", "KaraokeSongs/Karaoke1_1-nivel2", "KaraokeSongs/Karaoke1_2", "Cuentos/Cuento1_1",
           "OracionesSongs/Oracion1_1", "OracionesSongs/Oracion1_2"]


class Fixture(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        root = Path(self.tmp.name)
        self.content, self.out = root / "content", root / "assets"
        for name, data in CATALOGUE.items():
            self.write(name, data)

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, name, data):
        path = self.content / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(json.dumps(data, ensure_ascii=False, indent=2), encoding="utf-8")

    def build(self):
        """{output: made it?} of the recordings that did not fail, and the build's errors, as the
        content build runs it."""
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            jobs = content_audio.submit(pool, self.content, self.out)
        errors = [str(j.exception()) for j in jobs if j.exception()]
        recordings, unusable = content_audio.catalogue(self.content)
        # submit queues the unusable catalogues first, then the recordings longest first.
        order = sorted(recordings, key=lambda r: -r.cost)
        made = {f"{r.folder}/{r.key}": j.result() for r, j in zip(order, jobs[len(unusable):]) if not j.exception()}
        return made, errors

    def ogg(self, name) -> Path:
        return self.out / f"{name}.ogg"


class Rebuilds(Fixture):
    def test_rebuild_redoes_only_what_changed(self):
        made, errors = self.build()
        self.assertEqual(errors, [])
        self.assertEqual(sorted(made), sorted(OUTPUTS))
        self.assertTrue(all(made.values()))
        for name in OUTPUTS:
            info = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "stream=codec_name,sample_rate",
                                   "-of", "csv=p=0", str(self.ogg(name))], capture_output=True, text=True)
            self.assertEqual(info.stdout.strip(), "vorbis,44100", name)

        made, _ = self.build()
        self.assertFalse(any(made.values()), "nothing changed, nothing to make")

        # Other words in the later copy of a song remake that copy's recording only; a later copy
        # that shows the first copy's words again is played with the first recording.
        self.write("karaoke/level2.json", {"songs": [dict(SONG, lines=[[2, "Y otra más"]])]})
        made, _ = self.build()
        self.assertEqual(sorted(k for k, v in made.items() if v), ["KaraokeSongs/Karaoke1_1-nivel2"])
        self.write("karaoke/level3.json", {"songs": [SONG]})
        self.assertFalse(any(self.build()[0].values()))
        self.write("karaoke/level1.json", {"songs": [dict(SONG, lines=SONG["lines"][:2]), HURRY]})
        story = CATALOGUE["stories/level1.json"]["stories"][0]
        self.write("stories/level1.json", {"stories": [dict(story, text="Otro cuento.\nFin.")]})
        made, _ = self.build()
        # Level 3 still shows the old words: they are its own now.
        self.assertEqual(sorted(k for k, v in made.items() if v),
                         ["Cuentos/Cuento1_1", "KaraokeSongs/Karaoke1_1", "KaraokeSongs/Karaoke1_1-nivel3"])

    def test_every_level_is_played_the_words_it_shows(self):
        self.write("karaoke/level3.json", {"songs": [SONG]})
        self.build()
        expected = audio_test.catalogue(self.content)
        songs = {k: v for k, v in expected.items() if v["kind"] == "song"}
        self.assertEqual(sorted(k for _, k in songs), ["Karaoke1_1", "Karaoke1_1-nivel2", "Karaoke1_2"])
        self.assertEqual(songs[("KaraokeSongs", "Karaoke1_1")]["shown"][1][0], 3, "level 3 shows level 1's words")
        for (folder, key), info in songs.items():
            self.assertEqual(audio_test.check_sung_words(info, folder, key, self.out), [], key)
        # Level 2's words changed and the recording was not made again: the check names the level.
        self.write("karaoke/level2.json", {"songs": [dict(SONG, lines=[[2, "Otra letra"], [5, "que sí suena"]])]})
        info = audio_test.catalogue(self.content)[("KaraokeSongs", "Karaoke1_1-nivel2")]
        problems = audio_test.check_sung_words(info, "KaraokeSongs", "Karaoke1_1-nivel2", self.out)
        self.assertEqual(len(problems), 1)
        self.assertIn("level 2 shows Karaoke1_1 with other words", problems[0])
        self.assertIn("at 5 s", problems[0])

    def test_an_interrupted_recording_is_never_taken_for_finished(self):
        self.build()
        song = self.ogg("KaraokeSongs/Karaoke1_2")
        before = song.read_bytes()
        self.write("karaoke/level1.json", {"songs": [SONG, dict(HURRY, lines=HURRY["lines"][:1])]})

        real_make = content_audio.make

        def interrupted(rec, dst):
            dst.write_bytes(b"OggS half a file")
            raise OSError("disk full")

        content_audio.make = interrupted
        try:
            _, errors = self.build()
        finally:
            content_audio.make = real_make
        self.assertEqual(len(errors), 1)
        self.assertIn("KaraokeSongs/Karaoke1_2", errors[0])
        self.assertEqual(song.read_bytes(), before, "the old recording stays until a new one is complete")
        self.assertEqual([p.name for p in song.parent.iterdir() if "tmp" in p.name], [])
        made, errors = self.build()
        self.assertEqual((errors, made["KaraokeSongs/Karaoke1_2"]), ([], True), "its stamp is still the old one")

    def test_a_real_recording_wins(self):
        real = self.content / "audio" / "OracionesSongs" / "Oracion1_1.ogg"
        real.parent.mkdir(parents=True)
        subprocess.run(["sox", "-n", "-r", "44100", str(real), "synth", "0.5", "sine", "440"], check=True)
        self.build()
        self.assertEqual(self.ogg("OracionesSongs/Oracion1_1").read_bytes(), real.read_bytes())
        real.unlink()
        made, _ = self.build()
        self.assertTrue(made["OracionesSongs/Oracion1_1"], "made again once the real one is gone")
        self.assertNotEqual(self.ogg("OracionesSongs/Oracion1_1").stat().st_size, 0)


def times_file(name: str) -> str:
    return name + (".lrc" if name.startswith("KaraokeSongs/") else ".times")


class ReadAlongTimes(Fixture):
    def check_times(self):
        """{recording: the content test's problems with its times}"""
        out = {}
        for (folder, key), info in audio_test.catalogue(self.content).items():
            duration = audio_test.probe(self.ogg(f"{folder}/{key}"))["duration"]
            out[f"{folder}/{key}"] = audio_test.check_times(folder, key, info, self.out, self.content, duration)
        return out

    def test_every_recording_has_its_times_redone_only_with_it(self):
        self.build()
        self.assertEqual(self.check_times(), {name: [] for name in OUTPUTS})
        lrc = (self.out / times_file("KaraokeSongs/Karaoke1_1")).read_text("utf-8")
        self.assertEqual(lrc.splitlines()[0], "[00:02.00] <00:02.00> ¡Buenos <00:02.94> días, <00:03.69> Señor!")
        # Each sentence by its first words, not the title; the second "¡Luz!" with the word after it,
        # else the app would find it inside the first.
        story = (self.out / "Cuentos/Cuento1_1.times").read_text("utf-8").splitlines()
        self.assertEqual([line[11:] for line in story], ["Dios dijo:", "—¡Luz!", "¡Luz! —y", "—y la luz apareció—.", "Fin."])
        before = {n: (self.out / times_file(n)).stat().st_mtime_ns for n in OUTPUTS}
        self.assertFalse(any(self.build()[0].values()))
        self.assertEqual({n: (self.out / times_file(n)).stat().st_mtime_ns for n in OUTPUTS}, before)
        # A lost times file is made again, with its recording.
        (self.out / "OracionesSongs/Oracion1_2.times").unlink()
        made, _ = self.build()
        self.assertEqual([k for k, v in made.items() if v], ["OracionesSongs/Oracion1_2"])
        self.assertTrue((self.out / "OracionesSongs/Oracion1_2.times").exists())

    def test_the_times_are_where_the_voice_starts(self):
        self.build()
        for name in ["KaraokeSongs/Karaoke1_1", "KaraokeSongs/Karaoke1_1-nivel2", "Cuentos/Cuento1_1",
                     "OracionesSongs/Oracion1_1", "OracionesSongs/Oracion1_2"]:
            song = name.startswith("Karaoke")
            entries, _ = audio_test.read_times(self.out / times_file(name), song)
            # A line or a sentence starts after a rest, not within its run of words or syllables.
            band = audio_test.envelope(self.ogg(name), band=True)
            for t, _ in entries:
                i = round(t / audio_test.FRAME)
                rest = sorted(band[i - 20: i - 2])[9]
                self.assertGreater(max(band[i: i + 30]) - rest, 20, f"{name}: no rest before {t:.2f} s")
            times = [w for _, words in entries for w, _ in words] if song else [t for t, _ in entries]
            if song:  # the words that follow a rest: within a quick run the detector hears the last one
                times = [t for before, t in zip([-1.0] + times, times) if t - before >= 0.25]
            errors = audio_test.onset_errors(self.ogg(name), times)
            with self.subTest(name=name, errors=errors):
                self.assertNotIn(None, errors)
                self.assertLessEqual(abs(sorted(errors)[len(errors) // 2] - 0.01), 0.015)
                # Soft first sounds (the f of "Fin") are heard a little late.
                self.assertTrue(all(-0.03 <= e <= 0.06 for e in errors))

    def test_a_real_recording_brings_its_own_times_or_none(self):
        self.build()
        real = self.content / "audio" / "OracionesSongs" / "Oracion1_1.ogg"
        real.parent.mkdir(parents=True)
        subprocess.run(["sox", "-n", "-r", "44100", str(real), "synth", "6", "sine", "440"], check=True)
        times = self.out / "OracionesSongs/Oracion1_1.times"
        self.build()
        self.assertFalse(times.exists(), "the made recording's times are not the real one's")
        self.assertEqual(self.check_times()["OracionesSongs/Oracion1_1"], [])
        given = real.with_suffix(".times")
        given.write_text("[00:00.50] Gracias, Señor,\n[00:02.00] por este día.\n", encoding="utf-8")
        made, _ = self.build()
        self.assertTrue(made["OracionesSongs/Oracion1_1"])
        self.assertEqual(times.read_bytes(), given.read_bytes())
        self.assertEqual(self.check_times()["OracionesSongs/Oracion1_1"], [], "a publisher may time part of it")
        given.write_text("[00:00.50] Gracias, Señor,\n[00:09.00] por este día.\n", encoding="utf-8")
        self.build()
        self.assertIn("outside the recording", " ".join(self.check_times()["OracionesSongs/Oracion1_1"]))

    def test_the_check_names_each_fault(self):
        self.build()
        cases = [
            # (times file, what to do to its text, what the problem says)
            ("KaraokeSongs/Karaoke1_1", lambda t: t.replace("> días,", "> noches,"), '"¡Buenos noches, Señor!"'),
            ("KaraokeSongs/Karaoke1_1", lambda t: t.replace("[00:05.00]", "[00:05.50]"), "has no line at 5.50 s"),
            ("KaraokeSongs/Karaoke1_1", lambda t: t.replace("<00:03.69>", "<00:01.69>"), "times go back at 1.69 s"),
            ("KaraokeSongs/Karaoke1_1", lambda t: "\n".join(t.splitlines()[:2]), "no word times for level 1's lines at 8 s"),
            ("KaraokeSongs/Karaoke1_1-nivel2", lambda t: t.replace("<00:02.75> letra", "<00:02.75>letra"), "line 1 not in its format"),
            ("Cuentos/Cuento1_1", lambda t: t.replace("Fin.", "Fin. Y colorín colorado."), "not in the text"),
            ("Cuentos/Cuento1_1", lambda t: "\n".join(t.splitlines()[1:]), "times 4 sentences of the 5 the recording says"),
            ("Cuentos/Cuento1_1", lambda t: t.replace("[00:", "[09:"), "outside the recording"),
            ("OracionesSongs/Oracion1_2", lambda t: "\n".join(reversed(t.splitlines())), "times go back"),
            ("OracionesSongs/Oracion1_1", None, "missing beside it"),
        ]
        for name, change, message in cases:
            with self.subTest(name=name, message=message):
                path = self.out / times_file(name)
                original = path.read_text("utf-8")
                path.unlink() if change is None else path.write_text(change(original), encoding="utf-8")
                problems = self.check_times()
                path.write_text(original, encoding="utf-8")
                self.assertEqual([n for n, p in problems.items() if p], [name])
                self.assertIn(message, " ".join(problems[name]))
        # Level 2 now shows other words than its recording sings and times.
        self.write("karaoke/level2.json", {"songs": [dict(SONG, lines=[[2, "Otra letra"], [5, "que sí suena"]])]})
        self.assertIn("level 2's Karaoke1_1 shows \"que sí suena\"", " ".join(self.check_times()["KaraokeSongs/Karaoke1_1-nivel2"]))


class BadCatalogues(Fixture):
    BAD_UTF8 = b'{"stories": [{"key": "Cuento1_1", "title": "\xff"}]}'
    BAD_BYTE = BAD_UTF8.index(b"\xff")
    CASES = [
        # (file, its bytes, what the message must say besides the file)
        ("karaoke/level2.json", b'{"songs": [', "line 1, column 12"),
        ("stories/level1.json", BAD_UTF8, f"offset {BAD_BYTE}"),
        ("karaoke/level1.json", json.dumps({"songs": [{"key": "Karaoke1_1", "title": "x"}]}).encode(),
         'Karaoke1_1: "lines"'),
        ("karaoke/level3.json", json.dumps({"songs": [dict(SONG, lines=[[5, "a"], [5, "b"]])]}).encode(),
         "does not come after"),
        ("karaoke/level3.json", json.dumps({"songs": [dict(SONG, lines=[["5", "a"]])]}).encode(),
         "is not a [time, text] pair"),
        ("prayers/prayers.json", b'{"oraciones": []}', '"prayers" list'),
        ("stories/level2.json", None, "cannot be read"),
    ]

    def test_the_message_names_the_file(self):
        for name, data, message in self.CASES:
            with self.subTest(name=name, message=message):
                path = self.content / name
                original = path.read_bytes()
                path.unlink() if data is None else path.write_bytes(data)
                _, errors = content_audio.catalogue(self.content)
                path.write_bytes(original)
                self.assertEqual(len(errors), 1)
                self.assertIn(str(path), str(errors[0]))
                self.assertIn(message, str(errors[0]))

    def test_the_build_fails_on_it_and_makes_the_rest(self):
        (self.content / "karaoke/level1.json").write_bytes(b"{")
        made, errors = self.build()
        self.assertEqual(len(errors), 1)
        self.assertIn("karaoke/level1.json", errors[0])
        self.assertEqual(sorted(made), sorted(n for n in OUTPUTS if not n.startswith("Karaoke")))


class Singing(unittest.TestCase):
    def test_every_line_starts_on_time_and_ends_before_the_next(self):
        for song in (SONG, HURRY):
            score = music.compose(song["key"], [(float(t), text) for t, text in song["lines"]], "test")
            times = [t for t, _ in song["lines"]]
            starts = sorted(t for t, _ in score.voice)
            for i, t in enumerate(times):
                with self.subTest(key=song["key"], line=t):
                    self.assertIn(t, [round(s, 6) for s in starts], "a word starts at the line's time")
                    if i + 1 < len(times):
                        ends = [s + pcm.duration(c) for s, c in score.voice if t <= s < times[i + 1]]
                        self.assertLessEqual(max(ends), times[i + 1] - 0.2)
            self.assertGreater(score.end, max(score.voice_ends) + 2.0, "the music goes on after the voice")

    def test_a_note_per_syllable_in_a_childs_range_and_at_a_childs_pace(self):
        for song in (SONG, HURRY):  # HURRY's second line has 11 syllables in 2.5 s
            lines = [(float(t), text) for t, text in song["lines"]]
            score = music.compose(song["key"], lines, "test")
            sung = [n.midi - score.style.lift for n in score.notes if n.part == "melody"]
            self.assertTrue(all(60 <= m <= 72 for m in sung), f"{song['key']}: {sung} outside C4..C5")
            for i, (t, text) in enumerate(lines):
                end = lines[i + 1][0] if i + 1 < len(lines) else 1e9
                chunks = sorted((s, c) for s, c in score.voice if t <= s < end)
                with self.subTest(key=song["key"], line=text):
                    self.assertEqual(len(chunks), len(voice.sung_syllables(text)), "one sung chunk a syllable")
                    span = chunks[-1][0] + pcm.duration(chunks[-1][1]) - chunks[0][0]
                    if len(chunks) / (end - t - music.LINE_MARGIN) <= 3.5:  # else it must hurry
                        self.assertLessEqual(len(chunks) / span, 3.5, "syllables a second")


class Text(unittest.TestCase):
    def test_dialogue_dashes_are_never_read(self):
        cases = [
            ("—¡Que haya luz!", "¡Que haya luz!"),
            ("—¡Qué pena! —dijo Lucía—. La lluvia", "¡Qué pena! dijo Lucía. La lluvia"),
            ("por la mariquita —dijo Lucía, riéndose.", "por la mariquita, dijo Lucía, riéndose."),
            ("—Hoy —dijo— quiero rezar", "Hoy, dijo, quiero rezar"),
            ("gracias — amén", "gracias, amén"),
        ]
        for text, spoken in cases:
            self.assertEqual(voice.readable(text), spoken)
        ssml = voice.reading_ssml(["Pan & miel.", "—Sí."], 1.0, 0.3, title="Uno")
        self.assertNotIn("—", ssml)
        self.assertIn("&amp;", ssml)
        self.assertEqual(ssml.count('<break time="1000ms"/>'), 2, "a pause after each paragraph")

    def test_sung_words_and_sung_prayers(self):
        self.assertEqual(voice.words("¡Ven aquí, niño! —dijo"), ["Ven", "aquí", "niño", "dijo"])
        for word, parts in [("María", "Ma rí a"), ("gracias", "gra cias"), ("guitarra", "gui ta rra"),
                            ("quiero", "quie ro"), ("sombrero", "som bre ro"), ("construir", "cons truir"),
                            ("ahora", "a ho ra"), ("leer", "le er"), ("hoy", "hoy"), ("Dios", "Dios"),
                            ("noche", "no che"), ("calle", "ca lle"), ("acción", "ac ción")]:
            self.assertEqual(voice.syllables(word), parts.split(), word)
        for title, key, sung in [("Padrenuestro cantado", "", True), ("Bendición de la mesa (cantada)", "", True),
                                 ("Canción de cuna", "", True), ("Ave María (rezamos juntos)", "", False),
                                 ("Gloria", "Oracion1_4", False), ("Jesusito de mi vida", "Oracion1_8", True)]:
            self.assertEqual(content_audio.is_sung(title, key), sung, title)
        self.assertTrue(content_audio.is_together("Ave María (rezamos juntos)"))
        self.assertFalse(content_audio.is_together("Ave María"))

    def test_praying_together_leaves_each_phrase_as_long_a_silence(self):
        said, times = content_audio.together("Gracias, Señor,\npor este día.", "test")
        env = pcm.envelope(said, 0.01)
        runs, current = [], None  # (sounding?, seconds)
        for level in env:
            loud = level >= voice.THRESHOLD
            if current and current[0] == loud:
                current[1] += 0.01
            else:
                current = [loud, 0.01]
                runs.append(current)
        # Sound and silence alternate; a word break is short, the silence after a phrase long.
        phrases = [r[1] for r in runs if r[0]]
        long_silences = [r[1] for r in runs if not r[0] and r[1] >= 0.8]
        self.assertEqual(len(long_silences), 2, runs)
        self.assertGreaterEqual(min(long_silences), 0.8 * max(phrases))

    def test_sentences_and_words_are_timed_as_the_screen_shows_them(self):
        for paragraph, expected in [
            ("—¿Qué te pasa, Hugo? —le preguntó Pablo.", ["—¿Qué te pasa, Hugo?", "—le preguntó Pablo."]),
            ("El oso: «¡Grrr, grrr!». Y el niño… se rió.", ["El oso: «¡Grrr, grrr!».", "Y el niño…", "se rió."]),
            ("—¡Hola!—dijo. Fin", ["—¡Hola!—dijo.", "Fin"]),  # no space after the mark: one sentence
        ]:
            self.assertEqual(content_audio.sentences(paragraph), expected)
        # A word's time is its first syllable's; a dash sung as nothing takes the next word's time.
        onsets = [1.0, 1.3, 1.6, 2.0, 2.4]  # Ma rí a, ven, ya
        for line, line_onsets, expected in [
            ("María — ven ya", onsets, [1.0, 2.0, 2.0, 2.4]),
            ("¡María,  ven ya!", onsets, [1.0, 2.0, 2.4]),
            ("ya —", [2.4], [2.4, 2.4]),  # a dash at the end takes the word before's
            ("María ven", onsets, None),  # not an onset a syllable
        ]:
            got = content_audio.word_times(line, line_onsets)
            self.assertEqual(got and [t for t, _ in got], expected, line)
        self.assertEqual([w for _, w in content_audio.word_times("¡María,  ven ya!", onsets)], ["¡María,", "ven", "ya!"])
        self.assertEqual(content_audio.stamp(62.004), "01:02.00")
        self.assertEqual(content_audio.stamp(59.996), "01:00.00")

    def test_onomatopoeia_are_sounds_not_spelt(self):
        ssml = voice.reading_ssml(["El oso: «¡Grrr, grrr!». Y el niño: shhh."], 1.0, 0.3)
        self.assertEqual(ssml.count('<phoneme alphabet="espeak" ph="gR*R*"/>'), 2, ssml)
        self.assertIn('ph="S:"', ssml)
        self.assertIn("Y el niño", ssml, "a word of one letter is a word")
        self.assertNotIn("rrr", ssml.replace("ph=", ""))


if __name__ == "__main__":
    unittest.main()
