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

Every output has a stamp, .stamps/<folder>/<key> in the output folder: a digest of exactly what
the recording is made from (its words and the generator's source code). A song's lines as sung
are written beside it, .stamps/KaraokeSongs/<name>.sung.json, for the content test. An output whose stamp
still matches is not made again, so a rebuild only redoes the recordings whose words changed.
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
    for path in sorted([here / "content_audio.py"] + list(here.glob("content_audio_*.py"))):
        h.update(path.name.encode() + b"\0" + path.read_bytes() + b"\0")
    return h.hexdigest()


def digest(rec: Recording, generator: str) -> str:
    data = {"generator": generator, "kind": rec.kind, "key": rec.key, "inputs": rec.inputs}
    return hashlib.sha256(json.dumps(data, sort_keys=True, ensure_ascii=False).encode("utf-8")).hexdigest()


def is_sung(title: str, key: str = "") -> bool:
    return key in SUNG_BY_CUSTOM or bool(SUNG.search(title.lower()))


def is_together(title: str) -> bool:
    return bool(TOGETHER.search(title.lower()))


def together(text: str, what: str) -> bytes:
    """Call and response: each line said, then a silence as long as it, for the children to say
    it after the voice."""
    out = bytearray()
    for line in text.split("\n"):
        ssml = voice.reading_ssml([line], paragraph_pause=0.0, sentence_pause=0.3)
        said = voice.trim(voice.espeak(ssml, voice.SPEAKING_VOICE, PRAYER_RATE, what))
        if said:
            out += said + pcm.silence(pcm.duration(said) + 0.4)
    return bytes(out)


def make(rec: Recording, dst: Path):
    """Makes one recording into dst (an .ogg)."""
    what = f"{rec.folder}/{rec.key}"
    i = rec.inputs
    if rec.kind == "song":
        pcm.encode(music.song(i["tune"], i["lines"], what), dst, what, *SONG_QUALITY)
    elif rec.kind == "story":
        ssml = voice.reading_ssml(i["text"].split("\n"), paragraph_pause=STORY_PAUSES["paragraph"],
                                  sentence_pause=STORY_PAUSES["sentence"], title=i["title"],
                                  title_pause=STORY_PAUSES["title"])
        speech = voice.espeak(ssml, voice.SPEAKING_VOICE, STORY_RATE[i["level"]], what)
        speech = pcm.tame(speech, what)
        pcm.encode(bytes(pcm.silence(0.4)) + speech + bytes(pcm.silence(1.0)), dst, what, *SPEECH_QUALITY)
    elif is_sung(i["title"], rec.key):
        pcm.encode(music.sung_prayer(rec.key, i["text"], what), dst, what, *SONG_QUALITY)
    elif is_together(i["title"]):
        pcm.encode(music.under(rec.key, together(i["text"], what), 1.5, what), dst, what, *SPEECH_QUALITY)
    else:
        ssml = voice.reading_ssml(i["text"].split("\n"), paragraph_pause=0.8, sentence_pause=0.3)
        speech = voice.espeak(ssml, voice.SPEAKING_VOICE, PRAYER_RATE, what)  # tamed with the pad
        pcm.encode(music.under(rec.key, speech, 1.5, what), dst, what, *SPEECH_QUALITY)


def _write_atomically(path: Path, data: str):
    tmp = path.with_name(f".{path.name}.tmp")
    tmp.write_text(data, encoding="utf-8")
    os.replace(tmp, path)


def build(rec: Recording, content: Path, out: Path, generator: str) -> bool:
    """Makes or copies one recording unless its stamp says it is up to date; True if it did."""
    dst = out / rec.folder / f"{rec.key}.ogg"
    stamp = out / ".stamps" / rec.folder / rec.key
    real = content / "audio" / rec.folder / f"{rec.key}.ogg"
    if real.exists():
        st = real.stat()
        wanted = f"real {st.st_size} {st.st_mtime_ns}"
    else:
        wanted = digest(rec, generator)
    try:
        if dst.exists() and stamp.read_text(encoding="utf-8") == wanted:
            return False
    except OSError:
        pass
    dst.parent.mkdir(parents=True, exist_ok=True)
    stamp.parent.mkdir(parents=True, exist_ok=True)
    tmp = dst.with_name(f".{dst.stem}.tmp.ogg")
    what = f"{rec.folder}/{rec.key}"
    try:
        if real.exists():
            shutil.copyfile(real, tmp)
        else:
            make(rec, tmp)
        os.replace(tmp, dst)
    except Exception as e:
        if str(e).startswith(what):
            raise
        raise RuntimeError(f"{what}: {type(e).__name__}: {e}") from e
    finally:
        if tmp.exists():
            tmp.unlink()
    _write_atomically(stamp, wanted)
    if rec.kind == "song":  # what it sings, for the content test to hold against what each level shows
        lines = "real recording" if real.exists() else rec.inputs["lines"]
        _write_atomically(stamp.with_name(f"{rec.key}.sung.json"), json.dumps(lines, ensure_ascii=False))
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
