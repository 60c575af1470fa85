#!/usr/bin/env python3
"""A broken catalogue stops the build with the file, the entry's key and the rule, never a
traceback: a table of broken files, each checked through the build's own compile step
(tools/embed_content.py)."""

import json
import shutil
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
]


def main() -> int:
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        for label, breaks, expected in CASES:
            content = Path(tmp) / "content"
            shutil.rmtree(content, ignore_errors=True)
            shutil.copytree(ROOT / "content", content, ignore=shutil.ignore_patterns("art", "audio"))
            breaks(content)
            run = subprocess.run([sys.executable, str(EMBED), "--content", str(content), "--out", str(Path(tmp) / "out.cpp")],
                                 capture_output=True, text=True)
            said = run.stderr
            if run.returncode != 1 or expected not in said or "Traceback" in said:
                failures += 1
                print(f"{label}: exit status {run.returncode}, expected 1 and \"{expected}\"; it said:\n{said}")
    print(f"{len(CASES) - failures} of {len(CASES)} broken catalogues stop the build with their place and rule")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
