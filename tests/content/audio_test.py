#!/usr/bin/env python3
"""Checks the recordings of a built assets folder against the catalogues they were made from.

  python3 tests/content/audio_test.py --assets build/assets [--content content]

Every song, story narration and prayer must be there as 44.1 kHz OGG Vorbis at the common
loudness, without clipping, with its read-along times beside it: when each word of each line is
sung, the words as the screen shows them, or when each sentence of the text is said, all rising
within the recording. A song must last a few seconds past its last sung word, its voice must
start at each line's time and stand clearly above the music; a narration must be as long as its
text and pause at its paragraphs. A real recording from content/audio must have been copied as is.
Exits 1 after naming every file and its problem.
"""

import argparse
import concurrent.futures
import json
import math
import os
import re
import subprocess
import sys
import warnings
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))
import content_audio  # noqa: E402  (which prayers are sung, which said together)

with warnings.catch_warnings():
    warnings.simplefilter("ignore", DeprecationWarning)
    import audioop

LOUDNESS = -16.0
LOUDNESS_TOLERANCE = {"song": 1.0, "speech": 1.5}
PEAK_MAX = -0.1  # dBFS of the decoded samples
# The voice is placed at each line's time; the detector finds most onsets to the 10 ms frame but
# lags on soft first sounds (m, n, l, t).
ONSET_EARLY, ONSET_LATE, ONSET_MEDIAN = 0.06, 0.15, 0.04
VOICE_OVER_MUSIC = 9.0  # dB between the loud and the quiet tenth of a sung line (music alone: 5-7)
ENV_RATE, FRAME = 8000, 0.01


def catalogue(content: Path):
    """{(folder, key): info} of the recordings the build must make."""
    out = {}
    for (level, key), name in shown_songs(content).items():
        entry = out.setdefault(("KaraokeSongs", name["recording"]), {"kind": "song", "lines": name["lines"], "shown": []})
        entry["shown"].append((level, key, name["lines"]))
    for level in (1, 2):
        for story in json.loads((content / f"stories/level{level}.json").read_text("utf-8"))["stories"]:
            out[("Cuentos", story["key"])] = {"kind": "story", "text": story["text"], "title": story["title"],
                                              "level": level}
    for prayer in json.loads((content / "prayers/prayers.json").read_text("utf-8"))["prayers"]:
        out[("OracionesSongs", prayer["key"])] = {"kind": "prayer", "text": prayer["text"], "title": prayer["title"],
                                                  "key": prayer["key"]}
    return out


def shown_songs(content: Path):
    """{(level, key): {"lines", "recording"}}: the lines each level shows and the recording the app
    plays with them: the key where the lines are the song's first copy's (in the lowest level that
    holds it), else <key>-nivel<L>, L the lowest level showing these very lines."""
    out, copies = {}, {}
    for level in (1, 2, 3):
        for song in json.loads((content / f"karaoke/level{level}.json").read_text("utf-8"))["songs"]:
            seen = copies.setdefault(song["key"], [])
            same = [lv for lv, lines in seen if lines == song["lines"]]
            if not seen:
                name = song["key"]
            elif same:
                name = out[(same[0], song["key"])]["recording"]
            else:
                name = f'{song["key"]}-nivel{level}'
            seen.append((level, song["lines"]))
            out[(level, song["key"])] = {"lines": song["lines"], "recording": name}
    return out


def check_sung_words(info, folder, key, assets: Path):
    """Every level's copy of a song is played with a recording made from the lines it shows."""
    sung_file = assets / ".stamps" / folder / f"{key}.sung.json"
    try:
        sung = json.loads(sung_file.read_text("utf-8"))
    except (OSError, ValueError):
        return [f"{sung_file} does not say what the recording sings: build the content again"]
    if sung == "real recording":
        return []
    problems = []
    for level, song_key, lines in info["shown"]:
        if [list(x) for x in sung] != [list(x) for x in lines]:
            wrong = [f"{t:g} s" for (t, text), (_, shown) in zip(sung, lines) if text != shown]
            problems.append(f"level {level} shows {song_key} with other words than this recording sings "
                            f"(at {_some(wrong) or 'other times'})")
    return problems


_STAMP = r"\d{1,3}:[0-5]\d(?:\.\d{1,3})?"
_TIMED_LINE = re.compile(rf"\[({_STAMP})\] ?(.*)")
_TIMED_WORD = re.compile(rf"<({_STAMP})>(?: ([^<]*[^<\s]))?")
_TAG = re.compile(r"\[[A-Za-z]+:.*\]")  # an LRC tag ([ar: ...]), which the app passes over
_SPACES = re.compile(r"[ \t\r\n]+")  # where the app splits a line into its words


def seconds(stamp: str) -> float:
    minutes, rest = stamp.split(":")
    return int(minutes) * 60 + float(rest)


def _words(line: str):
    """[(seconds, word)] of the stamps of an enhanced LRC line (a last stamp may close it with no
    word: ""), or None when the line is not only stamps and words."""
    found = list(_TIMED_WORD.finditer(line))
    if not found or "".join(m.group(0) + " " for m in found).strip() != line.strip():
        return None
    if any(not m.group(2) for m in found[:-1]):
        return None
    return [(seconds(m.group(1)), m.group(2) or "") for m in found]


def read_times(path: Path, song: bool):
    """The entries of a times file: [(seconds, text)], for a song [(seconds, [(seconds, word)])];
    and the numbers of the lines that are not in its format."""
    entries, bad = [], []
    for n, line in enumerate(path.read_text("utf-8").lstrip("\ufeff").splitlines(), 1):
        line = line.strip()
        if not line or _TAG.fullmatch(line):
            continue
        m = _TIMED_LINE.fullmatch(line)
        body = (_words(m.group(2)) if song else m.group(2).strip()) if m else None
        if not body:
            bad.append(n)
            continue
        entries.append((seconds(m.group(1)), body))
    return entries, bad


def _loose(text: str) -> str:
    return " ".join(text.split())


def spoken_units(info):
    """What a made narration or prayer says one after the other: the sentences of a story, the
    lines of a prayer (its phrases)."""
    if info["kind"] == "story":
        return [s for paragraph in info["text"].split("\n") for s in content_audio.sentences(paragraph)]
    return [line for line in info["text"].split("\n") if content_audio.voice.words(line)]


def check_times(folder, key, info, assets: Path, content: Path, duration: float):
    """The read-along times beside a recording: there, in their format, rising within it; a song's
    lines at the catalogue's times with the words each level shows; a text's sentences all timed,
    in order. A real recording's are the publisher's own, copied, or none."""
    extension = content_audio.TIMES_EXTENSION[info["kind"]]
    path = assets / folder / f"{key}{extension}"
    real = content / "audio" / folder / f"{key}.ogg"
    if real.exists():
        given = real.with_suffix(extension)
        if not given.exists():
            return [f"has {path.name}, but its real recording brings no times"] if path.exists() else []
        if not path.exists() or path.read_bytes() != given.read_bytes():
            return [f"{path.name} differs from the real recording's {given}"]
        generated = False
    else:
        generated = True
    song = info["kind"] == "song"
    if song and content_audio.music.is_instrumental(info["lines"]):
        return [f"has {path.name}, but nothing in it is sung"] if path.exists() else []
    if not path.exists():
        return [f"{path.name} missing beside it: build the content again"]
    entries, bad = read_times(path, song)
    problems = [f"{path.name}: line {_some([str(n) for n in bad])} not in its format"] if bad else []
    stamps = [t for t, words in entries for t in ([t] + [w for w, _ in words] if song else [t])]
    backwards = [f"{b:.2f} s" for a, b in zip(stamps, stamps[1:]) if b < a]
    if backwards:
        problems.append(f"{path.name}: times go back at {_some(backwards)}")
    outside = [f"{t:.2f} s" for t in stamps if not 0 <= t < duration]
    if outside:
        problems.append(f"{path.name}: times {_some(outside)} outside the recording's {duration:.1f} s")
    if not entries and not bad:
        problems.append(f"{path.name} times nothing")
    if song:
        for level, song_key, lines in info["shown"]:
            for t, words in entries:
                # As the app does: the lyric line within 0.05 s, and as many words.
                text = min(((abs(t - lt), lt_text) for lt, lt_text in lines if abs(t - lt) <= 0.05), default=(0, None))[1]
                if text is None:
                    problems.append(f"{path.name}: level {level}'s {song_key} has no line at {t:.2f} s")
                elif [w for _, w in words if w] != [w for w in _SPACES.split(text) if w]:
                    problems.append(f"{path.name}: at {t:.2f} s it times \"{' '.join(w for _, w in words)}\", "
                                    f"level {level}'s {song_key} shows \"{text}\"")
            untimed = [f"{t:g} s" for t, text in lines
                       if content_audio.voice.words(text) and not any(abs(t - et) <= 0.05 for et, _ in entries)]
            if generated and untimed:
                problems.append(f"{path.name}: no word times for level {level}'s lines at {_some(untimed)}")
    else:
        # Each sentence must be found in the text after the one before, as the app places them.
        text, at, missing, places = _loose(info["text"]), 0, [], []
        for _, sentence in entries:
            found = text.find(_loose(sentence), at)
            if found < 0:
                missing.append(f'"{sentence[:40]}"')
            else:
                at = found + 1
                places.append(found)
        if missing:
            problems.append(f"{path.name}: {_some(missing, 3)} not in the text (or not in that order)")
        elif generated:
            units, starts, at = spoken_units(info), [], 0
            for unit in units:
                starts.append(text.find(_loose(unit), at))
                at = starts[-1] + len(_loose(unit))
            if len(entries) != len(units):
                problems.append(f"{path.name}: times {len(entries)} sentences of the {len(units)} the recording says")
            elif places != starts:
                wrong = [f'"{entries[k][1][:40]}"' for k, (a, b) in enumerate(zip(places, starts)) if a != b]
                problems.append(f"{path.name}: {_some(wrong, 3)} found elsewhere in the text than the sentence it times")
    return problems


def run(cmd) -> subprocess.CompletedProcess:
    return subprocess.run(cmd, capture_output=True)


def probe(path: Path):
    r = run(["ffprobe", "-v", "error", "-show_entries", "stream=codec_name,sample_rate,channels:format=duration",
             "-of", "json", str(path)])
    if r.returncode != 0:
        return None
    info = json.loads(r.stdout)
    streams = info.get("streams") or [{}]
    return {"codec": streams[0].get("codec_name"), "rate": int(streams[0].get("sample_rate", 0)),
            "channels": streams[0].get("channels"), "duration": float(info["format"].get("duration", 0))}


def loudness_and_peak(path: Path):
    r = run(["ffmpeg", "-nostdin", "-hide_banner", "-nostats", "-i", str(path),
             "-af", "ebur128=peak=sample:framelog=verbose", "-f", "null", "-"])
    text = r.stderr.decode(errors="replace")
    i = re.findall(r"I:\s+(-?[\d.]+|-inf) LUFS", text)
    p = re.findall(r"Peak:\s+(-?[\d.]+|-inf) dBFS", text)
    value = lambda s: -math.inf if s == "-inf" else float(s)  # noqa: E731
    return (value(i[-1]) if i else None), (value(p[-1]) if p else None)


def envelope(path: Path, band: bool, frame: float = FRAME):
    """Level per frame (10 ms) in dBFS: of the voice band (1.8-3.8 kHz, where the music is quiet),
    or of everything."""
    chain = "highpass=f=1800,highpass=f=1800,lowpass=f=3800" if band else "anull"
    r = run(["ffmpeg", "-v", "error", "-i", str(path), "-af", chain, "-ac", "1", "-ar", str(ENV_RATE),
             "-f", "s16le", "-"])
    raw, n = r.stdout, int(ENV_RATE * frame) * 2
    return [20 * math.log10(max(1, audioop.rms(raw[i:i + n], 2)) / 32768) for i in range(0, len(raw) - n + 1, n)]


ONSET_FRAME, ONSET_RATE = 0.005, 16000


def onset_errors(path: Path, times):
    """For each time (seconds), where the voice nearest it starts, less the time: positive when
    the sound comes after the time. The voice starts where its level first comes within 20 dB of
    its peak of the next 0.2 s, 10 dB at least over the quietest of the 0.1 s before it; it is
    heard over 1.8 kHz, where the music is quiet and a hiss (s, f) is loud. A nasal's hum (m, n)
    is under that: it is found at its vowel. None where no sound starts near the time."""
    r = run(["ffmpeg", "-v", "error", "-i", str(path), "-af", "highpass=f=1800,highpass=f=1800", "-ac", "1",
             "-ar", str(ONSET_RATE), "-f", "s16le", "-"])
    raw, n = r.stdout, int(ONSET_RATE * ONSET_FRAME) * 2
    env = [20 * math.log10(max(1, audioop.rms(raw[i:i + n], 2)) / 32768) for i in range(0, len(raw) - n + 1, n)]
    per_second = round(1 / ONSET_FRAME)
    out = []
    for t in times:
        i0 = int(round(t * per_second))
        floor = min(env[max(0, i0 - per_second // 10): max(1, i0 - 1)], default=-120.0)
        peak = max(env[max(0, i0 - 6): i0 + per_second // 5], default=-120.0)
        start = None
        if peak - floor >= 15:
            level = max(floor + 10, peak - 20)
            start = next((i for i in range(max(0, i0 - 8), min(len(env), i0 + 30)) if env[i] >= level), None)
        out.append(None if start is None else start * ONSET_FRAME - t)
    return out


def _median(xs):
    xs = sorted(xs)
    return xs[len(xs) // 2] if xs else -120.0


def _some(items, shown=6):
    return ", ".join(items[:shown]) + (f" and {len(items) - shown} more" if len(items) > shown else "")


def check_song(lines, duration, path, problems):
    instrumental = len(lines) == 1 and lines[0][1].strip().upper() == "SIN KARAOKE"
    if instrumental:
        if not 100 <= duration <= 140:
            problems.append(f"lasts {duration:.1f} s; the instrumental should last about two minutes")
        return
    band = envelope(path, band=True)
    full = envelope(path, band=False)
    off, silent, jumps, spreads, errors = [], [], [], [], []
    for (t, _), (t_next, _) in zip(lines, lines[1:] + [(lines[-1][0] + 3.0, "")]):
        # While a line is sung, the music alone sounds only between the words: the loud frames
        # (the voice) must stand well above the quiet ones.
        sung = sorted(full[int(t / FRAME): int(min(t_next - 0.25, t + 2.0) / FRAME)])
        if len(sung) > 20:
            spreads.append(sung[int(len(sung) * 0.9)] - sung[int(len(sung) * 0.1)])
        i0 = int(round(t / FRAME))
        floor = _median(band[max(0, i0 - 22): max(1, i0 - 4)])  # the music just before the line
        peak = max(band[i0: min(i0 + 60, int((t_next - 0.2) / FRAME))], default=-120.0)  # its first words
        jumps.append(peak - floor)
        if peak - floor < 12:
            silent.append(f"{t:g}")
            continue
        # The voice starts where the band first comes near the word's level: the music's own
        # attacks there stay far below it.
        level = max(floor + 10, peak - 20)
        onset = next((i for i in range(max(0, i0 - 20), min(len(band), i0 + 40)) if band[i] >= level), i0)
        errors.append(onset * FRAME - t)
        if not -ONSET_EARLY <= errors[-1] <= ONSET_LATE:
            off.append(f"{t:g} s ({errors[-1]:+.2f} s)")
    if _median(jumps) < 20:
        problems.append(f"no voice over the music: a line start raises the voice band by {_median(jumps):.1f} dB "
                        "(median; 20 dB at least expected)")
        return
    if silent:
        problems.append(f"no voice starts at the lines at {_some(silent)} s")
    if off:
        problems.append(f"the voice does not start at the line's time at {_some(off)}")
    if errors and abs(_median(errors)) > ONSET_MEDIAN:
        problems.append(f"the voice starts {_median(errors):+.2f} s from the lines' times (median; at most "
                        f"{ONSET_MEDIAN:g} s expected)")
    if spreads and _median(spreads) < VOICE_OVER_MUSIC:
        problems.append(f"the voice is not clearly above the music: while a line is sung, the level spans "
                        f"{_median(spreads):.1f} dB (median; {VOICE_OVER_MUSIC:g} dB at least expected)")
    if duration <= lines[-1][0]:
        problems.append(f"ends at {duration:.1f} s, before its last line at {lines[-1][0]:g} s")
        return
    # The end of the last sung word: the band's last run of 30 ms near the voice's level.
    i_last = int(round(lines[-1][0] / FRAME))
    level = max(band[i_last:], default=-120.0) - 20
    loud = [i for i in range(i_last, len(band) - 2) if min(band[i:i + 3]) >= level]
    end_voice = (loud[-1] + 3) * FRAME if loud else lines[-1][0]
    if not 1.5 <= duration - end_voice <= 8.0:
        problems.append(f"lasts {duration - end_voice:.1f} s past its last sung word at {end_voice:.1f} s "
                        "(1.5 to 8 s expected)")


def pauses(path: Path, shortest: float) -> int:
    """How many times the voice stops for `shortest` seconds or more."""
    band = envelope(path, band=True)
    quiet = sorted(band)[int(len(band) * 0.9)] - 35 if band else 0
    count, run = 0, 0
    for level in band + [0.0]:
        if level < quiet:
            run += 1
            continue
        count += run * FRAME >= shortest
        run = 0
    return count


# Words a minute while the voice speaks (its pauses of a quarter second or more left out): calm
# enough for the youngest children.
STORY_WPM = {1: 130, 2: 145}


def speaking_seconds(path: Path) -> float:
    """How long the voice speaks, pauses of 0.25 s or more left out."""
    env = envelope(path, band=False)
    quiet = sorted(env)[int(len(env) * 0.9)] - 35 if env else 0
    silent, run = 0, 0
    for level in env + [0.0]:
        if level < quiet:
            run += 1
            continue
        if run * FRAME >= 0.25:
            silent += run
        run = 0
    return (len(env) - silent) * FRAME


def check_speech(info, duration, path, problems):
    text = info["text"]
    prayer = info["kind"] == "prayer"
    sung = prayer and content_audio.is_sung(info["title"], info["key"])
    together = prayer and not sung and content_audio.is_together(info["title"])
    low = 2.5 if sung else 2.0 if together else 4.5 if prayer else 6
    high = 11 if together else 22
    rate = len(text) / duration
    if not low <= rate <= high:
        problems.append(f"lasts {duration:.1f} s for {len(text)} characters ({rate:.1f} a second; {low:g} to {high:g} expected)")
    if sung:  # the music goes on between its lines
        return
    if together:  # after each phrase, as long a silence for the children to say it again
        found, phrases = pauses(path, 1.0), text.count("\n") + 1
        if found < phrases - 1:
            problems.append(f"leaves {found} pauses of 1 s or more for {phrases} phrases to repeat")
        return
    if info["kind"] == "story":
        words = len(re.findall(r"\w+", info["title"] + " " + text))
        wpm = words / max(1.0, speaking_seconds(path)) * 60
        if wpm > STORY_WPM[info["level"]]:
            problems.append(f"reads {wpm:.0f} words a minute while speaking (at most {STORY_WPM[info['level']]} on "
                            f"level {info['level']})")
    # A story pauses a long while after each paragraph, a prayer after each line.
    shortest = 1.2 if info["kind"] == "story" else 0.5
    found, breaks = pauses(path, shortest), text.count("\n")
    if found < 0.8 * breaks:
        problems.append(f"pauses {found} times for {breaks} line breaks (for {shortest:g} s at least)")


def check(folder, key, info, assets: Path, content: Path):
    path = assets / folder / f"{key}.ogg"
    if not path.exists():
        return ["missing"]
    p = probe(path)
    if p is None:
        return ["not a readable audio file"]
    problems = check_times(folder, key, info, assets, content, p["duration"])
    real = content / "audio" / folder / f"{key}.ogg"
    if real.exists():
        return problems + ([] if real.read_bytes() == path.read_bytes() else ["differs from the real recording " + str(real)])
    if p["codec"] != "vorbis" or p["rate"] != 44100 or p["channels"] not in (1, 2):
        problems.append(f"is {p['codec']} at {p['rate']} Hz with {p['channels']} channels; "
                        "OGG Vorbis at 44100 Hz, mono or stereo expected")
    lufs, peak = loudness_and_peak(path)
    tolerance = LOUDNESS_TOLERANCE["song" if info["kind"] == "song" else "speech"]
    if lufs is None or abs(lufs - LOUDNESS) > tolerance:
        problems.append(f"loudness {lufs} LUFS; {LOUDNESS:g} +- {tolerance:g} expected")
    if peak is None or peak > PEAK_MAX:
        problems.append(f"peaks at {peak} dBFS: clipped (at most {PEAK_MAX} expected)")
    if info["kind"] == "song":
        problems += check_sung_words(info, folder, key, assets)
        check_song(info["lines"], p["duration"], path, problems)
    else:
        check_speech(info, p["duration"], path, problems)
    return problems


def main() -> int:
    here = Path(__file__).resolve()
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--assets", required=True, type=Path, help="a built assets folder")
    parser.add_argument("--content", type=Path, default=here.parents[2] / "content", help="the content folder")
    args = parser.parse_args()
    try:
        expected = catalogue(args.content)
    except (OSError, ValueError, KeyError) as e:
        print(f"audio_test: cannot read the catalogues in {args.content}: {e}", file=sys.stderr)
        return 1
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        results = {k: pool.submit(check, *k, info, args.assets, args.content) for k, info in expected.items()}
    failed = 0
    for (folder, key), job in sorted(results.items()):
        for problem in job.result():
            print(f"{args.assets / folder / (key + '.ogg')}: {problem}", file=sys.stderr)
            failed += 1
    print(f"audio_test: {len(expected)} recordings checked, {failed} problems")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
