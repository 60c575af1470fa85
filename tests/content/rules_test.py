#!/usr/bin/env python3
"""A broken catalogue stops the build with the file, the entry's key and the rule, never a
traceback, within seconds and bounded memory: a table of broken files, each checked through the
build's own compile step (tools/embed_content.py); and the content build (tools/build_content.py)
stops on one before it makes any recording."""

import json
import resource
import shutil
import time
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
EMBED = ROOT / "tools" / "embed_content.py"


def edit_json(name, change):
    def apply(content: Path):
        path = content / name
        doc = json.loads(path.read_text(encoding="utf-8"))
        change(doc)
        path.write_text(json.dumps(doc, ensure_ascii=False), encoding="utf-8")
    return apply


def write_bytes(name, data):
    def apply(content: Path):
        (content / name).write_bytes(data)
    return apply


def remove(name):
    def apply(content: Path):
        (content / name).unlink()
    return apply


def first_song(change):
    return edit_json("karaoke/level1.json", lambda d: change(d["songs"][0]))


def first_video(change):
    return edit_json("videos/videos.json", lambda d: change(d["levels"][0]["videos"][0]))


HUGE_LINE = "¡Aleluya! " * 1_048_576  # ten million characters
NESTED = b'{"songs": [{"key": "K", "title": "T", "lines": ' + b"[" * 100_000 + b"]" * 100_000 + b"}]}"
PLAIN = "must be a plain name (no / \\ or :, no dot at its start, at most 100 bytes)"


CASES = [
    ("a credit that is a number", first_song(lambda s: s.update(credits=[["Letra", 5]])),
     'karaoke/level1.json, Karaoke1_1: "credits" must be a list of [role, names] pairs of text'),
    ("a title that is a number", first_song(lambda s: s.update(title=5)),
     'karaoke/level1.json, Karaoke1_1: "title" must be text that is not empty'),
    ("a line without its time", first_song(lambda s: s["lines"].__setitem__(0, ["¡Hola!"])),
     'karaoke/level1.json, Karaoke1_1: line 1 must be a pair [time in seconds, text], not ["¡Hola!"]'),
    ("songs that are a number", edit_json("karaoke/level2.json", lambda d: d.update(songs=5)),
     'karaoke/level2.json: the file must hold {"songs": [...]} with one entry at least'),
    ("a level file that is {}", write_bytes("karaoke/level3.json", b"{}"),
     'karaoke/level3.json: the file must hold {"songs": [...]}'),
    ("another object", write_bytes("stories/level2.json", b'{"a": 1}'),
     'stories/level2.json: the file must hold {"stories": [...]}'),
    ("a story without text", edit_json("stories/level1.json", lambda d: d["stories"][2].pop("text")),
     'stories/level1.json, Cuento1_3: "text" must be text that is not empty'),
    ("a key used twice", edit_json("prayers/prayers.json", lambda d: d["prayers"][1].update(key="Oracion1_1")),
     "prayers/prayers.json, Oracion1_1: the key is used twice"),
    ("bytes that are not UTF-8", write_bytes("prayers/prayers.json", b'{"prayers": ["\xe1"]}'),
     "prayers/prayers.json: not UTF-8 at byte 14"),
    ("a truncated file", write_bytes("stories/level3.json", b'{"stories": [{"key": "Cuento3_1",'),
     "stories/level3.json: line 1, column 34: not valid JSON"),
    ("a missing file", remove("karaoke/level1.json"), "karaoke/level1.json: the file is missing"),
    # Limits, and what the app must never be handed.
    ("a line of ten million characters", first_song(lambda s: s["lines"][0].__setitem__(1, HUGE_LINE)),
     "karaoke/level1.json, Karaoke1_1: line 1 has 10485760 characters; a line has at most 200"),
    ("100,000 nested lists", write_bytes("karaoke/level2.json", NESTED),
     "karaoke/level2.json: line 1, column 65: brackets nest more than 20 deep"),
    ("a NaN line time", first_song(lambda s: s["lines"][1].__setitem__(0, float("nan"))),
     "karaoke/level1.json, Karaoke1_1: line 2 is at NaN s; a time is a number of seconds above 0 and at most 900"),
    ("an infinite line time", first_song(lambda s: s["lines"][0].__setitem__(0, float("inf"))),
     "karaoke/level1.json, Karaoke1_1: line 1 is at Infinity s"),
    ("a line at a day's time", first_song(lambda s: s["lines"][-1].__setitem__(0, 86400)),
     "karaoke/level1.json, Karaoke1_1: line 12 is at 86400 s"),
    ("a NaN nobody reads", edit_json("stories/level2.json", lambda d: d.update(extra=float("nan"))),
     "stories/level2.json: NaN is not a number JSON allows"),
    ("a number of 5,000 digits", write_bytes("karaoke/level3.json", b'{"songs": [{"key": "K", "title": "T", "lines": [[' + b"9" * 5000 + b', "a"]]}]}'),
     "karaoke/level3.json: not valid JSON (a number has thousands of digits)"),
    ("a song of 400 lines", first_song(lambda s: s.update(lines=[[i + 1, "la"] for i in range(400)])),
     "karaoke/level1.json, Karaoke1_1: \"lines\" has 400 lines; a song has at most 300"),
    ("200 songs", edit_json("karaoke/level2.json", lambda d: d.update(songs=d["songs"] * 13)),
     "karaoke/level2.json: \"songs\" has 208 entries; a file holds at most 100"),
    ("a title of 500 characters", first_song(lambda s: s.update(title="a" * 500)),
     "karaoke/level1.json, Karaoke1_1: \"title\" has 500 characters; at most 100"),
    ("a story of 30,000 characters", edit_json("stories/level1.json", lambda d: d["stories"][0].update(text="a" * 30000)),
     "stories/level1.json, Cuento1_1: \"text\" has 30000 characters; at most 20000"),
    ("a song key that leads out of its folder", first_song(lambda s: s.update(key="../../escaped")),
     f"karaoke/level1.json, ../../escaped: the key \"../../escaped\" {PLAIN}"),
    ("a prayer key with a folder", edit_json("prayers/prayers.json", lambda d: d["prayers"][0].update(key="sub/Oracion1_1")),
     f"prayers/prayers.json, sub/Oracion1_1: the key \"sub/Oracion1_1\" {PLAIN}"),
    ("a file of 17 MB", write_bytes("stories/level3.json", b" " * (17 * 1024 * 1024)),
     "stories/level3.json: the file has 17825792 bytes; a catalogue has at most 16777216"),
    ("a byte order mark", lambda c: (c / "prayers/prayers.json").write_bytes(b"\xef\xbb\xbf" + (c / "prayers/prayers.json").read_bytes()),
     "prayers/prayers.json: the file starts with a byte order mark"),
    # The videos' catalogue.
    ("a video file that leads out of the data folder", first_video(lambda v: v.update(file="../escaped")),
     f"videos/videos.json, level 1, video 1: \"file\" {PLAIN}, not \"../escaped\""),
    ("a cover that is a number", first_video(lambda v: v.update(cover=5)),
     "videos/videos.json, level 1, video1_1: \"cover\" must be a plain name"),
    ("a title key not in the message table", first_video(lambda v: v.update(title="kVideoTitleNowhere")),
     "videos/videos.json, level 1, video1_1: \"title\" \"kVideoTitleNowhere\" is not a key of the app's message table"),
    ("an address path that climbs", first_video(lambda v: v.update(path="/uploads/../../etc/passwd")),
     "videos/videos.json, level 1, video1_1: \"path\" must be an address path"),
    ("a voice of ten million characters", first_video(lambda v: v.update(voice=HUGE_LINE)),
     "videos/videos.json, level 1, video1_1: \"voice\" has 10485760 characters; at most 200"),
    ("a level that is a word", edit_json("videos/videos.json", lambda d: d["levels"][1].update(level="dos")),
     "videos/videos.json, levels entry 2: a level must be an object with \"level\" 1, 2 or 3"),
    ("levels that are a number", edit_json("videos/videos.json", lambda d: d.update(levels=5)),
     'videos/videos.json: the file must hold {"levels": [...]}'),
]

SECONDS = 10  # each broken file is told within this
MEGABYTES = 600  # the most any check may take


def fresh_copy(tmp: Path) -> Path:
    content = tmp / "content"
    shutil.rmtree(content, ignore_errors=True)
    shutil.copytree(ROOT / "content", content, ignore=shutil.ignore_patterns("art", "audio"))
    return content


def judge(label, run, expected, seconds) -> bool:
    said = run.stderr
    if run.returncode != 1 or expected not in said or "Traceback" in said or seconds > SECONDS:
        print(f"{label}: exit status {run.returncode} after {seconds:.1f} s, expected 1 and \"{expected}\"; it said:\n{said[:2000]}")
        return False
    return True


def main() -> int:
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        for label, breaks, expected in CASES:
            content = fresh_copy(Path(tmp))
            breaks(content)
            start = time.monotonic()
            run = subprocess.run([sys.executable, str(EMBED), "--content", str(content), "--out", str(Path(tmp) / "out.cpp")],
                                 capture_output=True, text=True)
            failures += not judge(label, run, expected, time.monotonic() - start)
        # The content build itself: the rules run before any recording is made.
        content = fresh_copy(Path(tmp))
        next(breaks for label, breaks, _ in CASES if label == "a line of ten million characters")(content)
        start = time.monotonic()
        run = subprocess.run([sys.executable, str(ROOT / "tools" / "build_content.py"), "--source", tmp, "--out", str(Path(tmp) / "assets")],
                             capture_output=True, text=True)
        if not judge("the content build", run, "build_content: content/karaoke/level1.json, Karaoke1_1: line 1 has",
                     time.monotonic() - start):
            failures += 1
        elif (Path(tmp) / "assets").exists():
            failures += 1
            print("the content build made assets from a broken catalogue")
    megabytes = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
    if megabytes > MEGABYTES:
        failures += 1
        print(f"a check took {megabytes:.0f} MB; at most {MEGABYTES}")
    print(f"{len(CASES) + 1 - failures} of {len(CASES) + 1} broken catalogues stop the build with their place and rule "
          f"(at most {megabytes:.0f} MB)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
