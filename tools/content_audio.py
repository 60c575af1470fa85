"""Recordings of the content build: songs, story narrations and prayers.

  content/karaoke/level1..3.json  ->  KaraokeSongs/<key>.ogg    its own tune, each line sung at its time
  content/stories/level1..2.json  ->  Cuentos/<key>.ogg         the title and the story, read aloud
  content/prayers/prayers.json    ->  OracionesSongs/<key>.ogg  the prayer read slowly; sung over a
                                                                tune when its title says it is sung or
                                                                it is sung by custom; a phrase at a
                                                                time with room to repeat it when its
                                                                title says "rezamos juntos"

A song reused by a later level is made once, from its first catalogued copy; a later level's copy
with words of its own gets its own recording, KaraokeSongs/<key>-nivel<level>.ogg, on the song's
tune (the app plays the one whose words it shows). A real recording, content/audio/<folder>/<name>.ogg,
is copied instead of making one.

Beside each recording are its read-along times: KaraokeSongs/<name>.lrc, when each word of each line
is sung (enhanced LRC: "[mm:ss.xx] <mm:ss.xx> word <mm:ss.xx> word", a line per lyric line), and
Cuentos/<key>.times, OracionesSongs/<key>.times, when each sentence of the story or each line of
the prayer is said ("[mm:ss.xx] sentence", a line each). A real recording's are its own,
content/audio/<folder>/<name>.lrc or .times, copied as they are; a real recording without them has
none, and the app shows it line by line. A tune without words (SIN KARAOKE) has none either.

Every output has a stamp, .stamps/<folder>/<key> in the output folder: a digest of exactly what
the recording is made from (its words and the generator's source code). A song's lines as sung
are written beside it, .stamps/KaraokeSongs/<name>.sung.json, for the content test. An output whose stamp
still matches (and whose times file is there) is not made again, so a rebuild only redoes the
recordings whose words changed, and their times with them.
Outputs are written to a hidden temporary file and renamed, so an interrupted build never leaves a
truncated file that looks finished.

submit(pool, content, out) queues the work on the build's thread pool and returns the futures.
"""

import concurrent.futures
import hashlib
import json
import os
import re
import shutil
import sys
from dataclasses import dataclass
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import content_audio_music as music  # noqa: E402
import content_audio_pcm as pcm  # noqa: E402
import content_audio_voice as voice  # noqa: E402

SONG_FILES = ["karaoke/level1.json", "karaoke/level2.json", "karaoke/level3.json"]
STORY_FILES = {"stories/level1.json": 1, "stories/level2.json": 2}  # level 3 is read on screen
PRAYER_FILE = "prayers/prayers.json"

# (libvorbis options, limiter ceiling): modest, these are placeholders
SONG_QUALITY = (["-q:a", "0"], pcm.CEILING["music"])
SPEECH_QUALITY = (["-b:a", "32k"], pcm.CEILING["speech"])
# espeak-ng's words a minute: calm, slower for the youngest. Heard between the pauses, level 1
# comes out at 105 to 125 words a minute, level 2 at 130 to 140.
STORY_RATE = {1: 94, 2: 114}
STORY_PAUSES = {"paragraph": 1.6, "sentence": 0.45, "title": 1.5}  # seconds
PRAYER_RATE = 120
SUNG = re.compile(r"\b(cantad[oa]s?|cantamos|canci[oó]n(es)?)\b")
# Prayers that children sing wherever they say them: sung whatever their title says.
SUNG_BY_CUSTOM = {"Oracion1_7",  # Ángel de la guarda
                  "Oracion1_8",  # Jesusito de mi vida
                  "Oracion1_13",  # Bendita sea tu pureza
                  "Oracion1_14"}  # Dios te salve, Reina y Madre (la Salve)
TOGETHER = re.compile(r"\brezamos juntos\b")  # said a phrase at a time, for the children to repeat


class ContentError(Exception):
    """A catalogue that cannot be used; the message names the file (and the entry)."""


@dataclass
class Recording:
    folder: str
    key: str
    kind: str  # "song", "story" or "prayer"
    inputs: dict  # everything the recording is made from
    cost: float  # rough seconds of audio, to start the longest first


def _read(content: Path, name: str, list_name: str):
    path = content / name
    try:
        raw = path.read_bytes()
    except OSError as e:
        raise ContentError(f"{path}: cannot be read: {e.strerror}") from None
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        raise ContentError(f"{path}: not valid UTF-8 (bad byte at offset {e.start})") from None
    try:
        data = json.loads(text)
    except json.JSONDecodeError as e:
        raise ContentError(f"{path}: not valid JSON: {e.msg} at line {e.lineno}, column {e.colno}") from None
    entries = data.get(list_name) if isinstance(data, dict) else None
    if not isinstance(entries, list):
        raise ContentError(f'{path}: expected an object with a "{list_name}" list')
    for i, entry in enumerate(entries):
        if not isinstance(entry, dict) or not isinstance(entry.get("key"), str) or not entry["key"]:
            raise ContentError(f"{path}: entry {i + 1} has no key")
    return path, entries


def _text(path, entry, field):
    value = entry.get(field)
    if not isinstance(value, str):
        raise ContentError(f'{path}, {entry["key"]}: "{field}" must be a text')
    return value


def _song_lines(path, entry):
    lines = entry.get("lines")
    if not isinstance(lines, list) or not lines:
        raise ContentError(f'{path}, {entry["key"]}: "lines" must be a list of [time, text] pairs')
    out = []
    for line in lines:
        ok = (isinstance(line, list) and len(line) == 2 and isinstance(line[0], (int, float))
              and not isinstance(line[0], bool) and isinstance(line[1], str))
        if not ok:
            raise ContentError(f'{path}, {entry["key"]}: line {json.dumps(line, ensure_ascii=False)} is not a [time, text] pair')
        if out and line[0] <= out[-1][0]:
            raise ContentError(f'{path}, {entry["key"]}: line at {line[0]} s does not come after {out[-1][0]} s')
        out.append((float(line[0]), line[1]))
    return out


def song_recordings(copies):
    """The recording of each level's copy of the songs, as the app chooses it: copies are
    (level, key, lines) in level order; answers {(level, key): recording name}. A song's first
    copy is sung as <key>; a later copy with other lines as <key>-nivel<L>, L the lowest level
    whose copy has those very lines."""
    first, names = {}, {}
    for level, key, lines in copies:
        variants = first.setdefault(key, [])
        for lines_there, name in variants:
            if lines_there == lines:
                break
        else:
            name = key if not variants else f"{key}-nivel{level}"
            variants.append((lines, name))
        names[(level, key)] = name
    return names


def _songs(content):
    copies = []
    for level, name in enumerate(SONG_FILES, 1):
        path, entries = _read(content, name, "songs")
        copies += [(level, entry["key"], _song_lines(path, entry)) for entry in entries]
    names = song_recordings(copies)
    seen = {}
    for level, key, lines in copies:
        name = names[(level, key)]
        if name not in seen:  # each different copy of a song is sung once
            # The tune stays the song's own: it is seeded by the key, not by the recording's name.
            seen[name] = Recording("KaraokeSongs", name, "song", {"lines": lines, "tune": key},
                                   lines[-1][0] + 5)
    return list(seen.values())


def _stories(content):
    out = []
    for name, level in STORY_FILES.items():
        path, entries = _read(content, name, "stories")
        for entry in entries:
            title, text = _text(path, entry, "title"), _text(path, entry, "text")
            out.append(Recording("Cuentos", entry["key"], "story",
                                 {"title": title, "text": text, "level": level}, len(text) / 12))
    return out


def _prayers(content):
    path, entries = _read(content, PRAYER_FILE, "prayers")
    out = []
    for entry in entries:
        title, text = _text(path, entry, "title"), _text(path, entry, "text")
        out.append(Recording("OracionesSongs", entry["key"], "prayer", {"title": title, "text": text},
                             len(text) / 8))
    return out


def catalogue(content: Path):
    """(recordings, errors): everything to make, and a ContentError per unusable catalogue."""
    recordings, errors = [], []
    for reader in (_songs, _stories, _prayers):
        try:
            recordings += reader(content)
        except ContentError as e:
            errors.append(e)
    return recordings, errors


def generator_digest() -> str:
    """The source code of the generator: changing it remakes every recording."""
    h = hashlib.sha256()
    here = Path(__file__).resolve().parent
    # content_times.py writes the times files of the recordings.
    for path in sorted([here / "content_audio.py"] + list(here.glob("content_audio_*.py"))
                       + list(here.glob("content_times.py"))):
        h.update(path.name.encode() + b"\0" + path.read_bytes() + b"\0")
    return h.hexdigest()


def digest(rec: Recording, generator: str) -> str:
    data = {"generator": generator, "kind": rec.kind, "key": rec.key, "inputs": rec.inputs}
    return hashlib.sha256(json.dumps(data, sort_keys=True, ensure_ascii=False).encode("utf-8")).hexdigest()


def is_sung(title: str, key: str = "") -> bool:
    return key in SUNG_BY_CUSTOM or bool(SUNG.search(title.lower()))


def is_together(title: str) -> bool:
    return bool(TOGETHER.search(title.lower()))


# espeak-ng ends a clause with a short silence of its own before a break: a pause made here between
# two pieces read apart gets as much more, so the reading keeps its pace.
CLAUSE_GAP = 0.1
_SENTENCE_END = re.compile(r"[.!?\u2026][)\]\u00bb\u201d\u2019\"']*[ \t]+(?=\S)")


def sentences(paragraph: str):
    """The sentences of a paragraph, as the text has them: each ends at a full stop, a question or
    exclamation mark or an ellipsis (with the quotes closing after it) that a space follows."""
    out, start = [], 0
    for m in _SENTENCE_END.finditer(paragraph):
        out.append(paragraph[start:m.end()].rstrip())
        start = m.end()
    out.append(paragraph[start:].strip())
    return [s for s in out if s]


def _say(text: str, rate: int, what: str, sentence_pause: float) -> bytes:
    """The text read aloud, from its first sound to its last."""
    ssml = voice.reading_ssml([text], paragraph_pause=0.0, sentence_pause=sentence_pause)
    return voice.trim(voice.espeak(ssml, voice.SPEAKING_VOICE, rate, what))


def read_aloud(pieces, rate: int, what: str, sentence_pause: float = 0.0):
    """Reads pieces [(text, pause after it in seconds, timed?)] one at a time: the speech and
    [(seconds, text)], where each timed piece's voice starts (its sound trimmed to start at once)."""
    out, times = bytearray(), []
    for text, pause, timed in pieces:
        said = _say(text, rate, what, sentence_pause)
        if said:
            if timed:
                times.append((pcm.duration(out), text))
            out += said
        out += pcm.silence(pause + CLAUSE_GAP)
    return bytes(out), times


def together(text: str, what: str):
    """Call and response: each line said, then a silence as long as it, for the children to say
    it after the voice; and [(seconds, line)], when each line is said."""
    out, times = bytearray(), []
    for line in text.split("\n"):
        said = _say(line, PRAYER_RATE, what, 0.3)
        if said:
            times.append((pcm.duration(out), line))
            out += said + pcm.silence(pcm.duration(said) + 0.4)
    return bytes(out), times


def _shifted(times, by: float):
    return [(t + by, text) for t, text in times]


def make(rec: Recording, dst: Path):
    """Makes one recording into dst (an .ogg); answers when it sings or says what: for a song,
    per line of its lyrics the onsets of its sung syllables; for a narration or a prayer,
    [(seconds, sentence or line)]."""
    what = f"{rec.folder}/{rec.key}"
    i = rec.inputs
    if rec.kind == "song":
        sound, times = music.song(i["tune"], i["lines"], what)
        pcm.encode(sound, dst, what, *SONG_QUALITY)
    elif rec.kind == "story":
        # The title is read but not timed: the screen shows the text only.
        pieces = [(i["title"], STORY_PAUSES["title"], False)]
        for paragraph in i["text"].split("\n"):
            said = sentences(paragraph)
            pieces += [(s, STORY_PAUSES["paragraph" if k == len(said) - 1 else "sentence"], True)
                       for k, s in enumerate(said)]
        speech, times = read_aloud(pieces, STORY_RATE[i["level"]], what)
        speech = pcm.tame(speech, what)
        lead = 0.4
        times = _shifted(times, lead)
        pcm.encode(bytes(pcm.silence(lead)) + speech + bytes(pcm.silence(1.0)), dst, what, *SPEECH_QUALITY)
    elif is_sung(i["title"], rec.key):
        sound, times = music.sung_prayer(rec.key, i["text"], what)
        pcm.encode(sound, dst, what, *SONG_QUALITY)
    else:
        # A prayer is read a line at a time (its lines are its phrases), a pause after each.
        lead = 1.5
        if is_together(i["title"]):
            speech, times = together(i["text"], what)
        else:
            speech, times = read_aloud([(line, 0.8, True) for line in i["text"].split("\n")], PRAYER_RATE, what,
                                       sentence_pause=0.3)  # tamed with the pad
        pcm.encode(music.under(rec.key, speech, lead, what), dst, what, *SPEECH_QUALITY)
        times = _shifted(times, lead)
    return times


# ---- read-along times ----
#
# Beside each recording, when it sings each word (songs: <name>.lrc, enhanced LRC, a line per lyric
# line, "[mm:ss.xx] <mm:ss.xx> word <mm:ss.xx> word", the words as the screen shows them, split at
# spaces) or starts each sentence (narrations and prayers: <key>.times, "[mm:ss.xx] its first
# words" a line). The files are written by content_times.py, the formats' own writers, which the
# app's reader follows; without it, by the same format's writers here. A real recording brings its
# own, content/audio/<folder>/<name>.lrc or .times, copied as it is; one without keeps the line
# behaviour in the app.

try:
    import content_times  # noqa: E402
except ImportError:
    content_times = None

TIMES_EXTENSION = {"song": ".lrc", "story": ".times", "prayer": ".times"}
_SPACES = re.compile(r"[ \t\r\n]+")  # where the screen splits a line into words
SENTENCE_START_WORDS = 8  # the words of a sentence's start the app finds it by


def stamp(seconds: float) -> str:
    """mm:ss.xx"""
    hundredths = max(0, round(seconds * 100))
    minutes, rest = divmod(hundredths, 6000)
    return f"{minutes:02d}:{rest // 100:02d}.{rest % 100:02d}"


def word_times(text: str, onsets):
    """[(seconds, word)] of a lyric line, its words split at spaces as the screen shows them: a
    word's time is its first sung syllable's; a word with nothing sung (a dash) takes the next
    word's time, or the last one's. None when the onsets are not one a syllable of the line."""
    tokens = [t for t in _SPACES.split(text) if t]
    counts = [len(voice.sung_syllables(t)) for t in tokens]
    if sum(counts) != len(onsets) or not onsets:
        return None
    times, k = [], 0
    for n in counts:
        times.append(onsets[k] if n else None)
        k += n
    for j in range(len(times) - 2, -1, -1):
        if times[j] is None:
            times[j] = times[j + 1]
    last = onsets[0]
    for j, t in enumerate(times):
        times[j] = last = last if t is None else t
    return list(zip(times, tokens))


def song_times(lines, onsets):
    """[(line's time, [(seconds, word)])] of the sung lines of a song: lines are its (time, text),
    onsets the sung syllables' of each."""
    out = []
    for (t, text), line_onsets in zip(lines, onsets):
        words = word_times(text, line_onsets)
        if words:
            out.append((t, words))
    return out


def _write_word_times(path, lines):
    _write_atomically(Path(path), "".join(f"[{stamp(t)}] " + " ".join(f"<{stamp(w)}> {word}" for w, word in words)
                                          + "\n" for t, words in lines))


def _write_sentence_times(path, sentences):
    _write_atomically(Path(path), "".join(f"[{stamp(t)}] " + " ".join(text.split()[:SENTENCE_START_WORDS]) + "\n"
                                          for t, text in sentences))


def write_times(rec: Recording, made, path: Path):
    """Writes the times of a recording made here: `made` is what make() answered."""
    if rec.kind == "song":
        writer = content_times.write_word_times if content_times else _write_word_times
        writer(str(path), song_times(rec.inputs["lines"], made))
    else:
        writer = content_times.write_sentence_times if content_times else _write_sentence_times
        writer(str(path), starts(rec.inputs["text"], made))


def starts(text: str, sentences):
    """Each timed sentence by its first words, as the app finds it: in the text, from just after
    where it found the sentence before. A short sentence may be found inside the one before it
    ("¡Veo!" in "—¡Veo! ¡Veo!"): it takes as many of the words that follow it as set it apart."""
    flat = " ".join(text.split())  # the app matches any run of spaces or line breaks with any other
    out, at, before = [], 0, -1
    for t, sentence in sentences:
        words = sentence.split()
        place = flat.find(" ".join(words), at)
        if not words or place < 0:  # not a piece of the text as it is: as it was said
            out.append((t, sentence))
            continue
        following = flat[place:].split(" ")[:SENTENCE_START_WORDS]
        n = min(len(words), SENTENCE_START_WORDS)
        while n < len(following) and flat.find(" ".join(following[:n]), before + 1) != place:
            n += 1
        out.append((t, " ".join(following[:n])))
        at, before = place + len(" ".join(words)), place
    return out


def _write_atomically(path: Path, data):
    tmp = path.with_name(f".{path.name}.tmp")
    tmp.write_bytes(data if isinstance(data, bytes) else data.encode("utf-8"))
    os.replace(tmp, path)


def _real_stamp(*paths: Path) -> str:
    parts = []
    for p in paths:
        if p.exists():
            st = p.stat()
            parts.append(f"{p.suffix} {st.st_size} {st.st_mtime_ns}")
    return "real " + " ".join(parts)


def build(rec: Recording, content: Path, out: Path, generator: str) -> bool:
    """Makes or copies one recording and its times unless its stamp says they are up to date; True
    if it did."""
    dst = out / rec.folder / f"{rec.key}.ogg"
    dst_times = out / rec.folder / f"{rec.key}{TIMES_EXTENSION[rec.kind]}"
    stamp_file = out / ".stamps" / rec.folder / rec.key
    real = content / "audio" / rec.folder / f"{rec.key}.ogg"
    real_times = real.with_suffix(TIMES_EXTENSION[rec.kind])
    instrumental = rec.kind == "song" and music.is_instrumental(rec.inputs["lines"])
    if real.exists():
        wanted = _real_stamp(real, real_times)
        needs_times = real_times.exists()
    else:
        wanted = digest(rec, generator)
        needs_times = not instrumental  # a tune without words has no words to time
    try:
        if dst.exists() and stamp_file.read_text(encoding="utf-8") == wanted and dst_times.exists() == needs_times:
            return False
    except OSError:
        pass
    dst.parent.mkdir(parents=True, exist_ok=True)
    stamp_file.parent.mkdir(parents=True, exist_ok=True)
    tmp = dst.with_name(f".{dst.stem}.tmp.ogg")
    tmp_times = dst_times.with_name(f".{dst_times.name}.tmp")
    what = f"{rec.folder}/{rec.key}"
    try:
        if real.exists():
            shutil.copyfile(real, tmp)
            if needs_times:
                shutil.copyfile(real_times, tmp_times)
        else:
            made = make(rec, tmp)
            if needs_times:
                write_times(rec, made, tmp_times)
        # The old times go first: a recording is never left beside another recording's times.
        dst_times.unlink(missing_ok=True)
        os.replace(tmp, dst)
        if needs_times:
            os.replace(tmp_times, dst_times)
    except Exception as e:
        if str(e).startswith(what):
            raise
        raise RuntimeError(f"{what}: {type(e).__name__}: {e}") from e
    finally:
        for t in (tmp, tmp_times):
            if t.exists():
                t.unlink()
    _write_atomically(stamp_file, wanted)
    if rec.kind == "song":  # what it sings, for the content test to hold against what each level shows
        lines = "real recording" if real.exists() else rec.inputs["lines"]
        _write_atomically(stamp_file.with_name(f"{rec.key}.sung.json"), json.dumps(lines, ensure_ascii=False))
    return True


def _failed(error: Exception):
    f = concurrent.futures.Future()
    f.set_exception(error)
    return f


def submit(pool, content, out):
    content, out = Path(content), Path(out)
    recordings, errors = catalogue(content)
    generator = generator_digest()
    jobs = [_failed(e) for e in errors]
    for rec in sorted(recordings, key=lambda r: -r.cost):
        jobs.append(pool.submit(build, rec, content, out, generator))
    return jobs
