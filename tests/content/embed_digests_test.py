#!/usr/bin/env python3
"""The catalogue compiled into the app carries each served film's size and digest: every entry of
a film that digests.json lists (a film two levels share, in both), none for a film it does not
list, and a broken digests file stops the build naming it. The source catalogue is left alone."""

import json
import re
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
EMBED = ROOT / "tools" / "embed_content.py"
CONTENT = ROOT / "content"
GOOD = {"video1_13": {"size": 123456, "sha256": "ab" * 32}, "video3_2": {"size": 7, "sha256": "0f" * 32}}


def embed(tmp: Path, digests):
    """(exit status, stderr, the compiled videos catalogue or None)."""
    out = tmp / "ContentFiles.cpp"
    out.unlink(missing_ok=True)
    cmd = [sys.executable, str(EMBED), "--content", str(CONTENT), "--out", str(out)]
    if digests is not None:
        path = tmp / "digests.json"
        path.write_text(digests if isinstance(digests, str) else json.dumps(digests), encoding="utf-8")
        cmd += ["--digests", str(path)]
    result = subprocess.run(cmd, capture_output=True, text=True)
    if result.returncode != 0:
        return result.returncode, result.stderr, None
    source = out.read_text(encoding="utf-8")
    body = re.search(r'\{"videos/videos\.json", ((?:R"cz\(.*?\)cz"\s*)+)\}', source, flags=re.S).group(1)
    return 0, result.stderr, json.loads("".join(re.findall(r'R"cz\((.*?)\)cz"', body, flags=re.S)))


def entries(catalogue, file):
    return [v for level in catalogue["levels"] for v in level["videos"] if v["file"] == file]


def main() -> int:
    failures = []

    def check(ok, what):
        if not ok:
            failures.append(what)

    source_before = (CONTENT / "videos" / "videos.json").read_bytes()
    with tempfile.TemporaryDirectory() as tmp:
        tmp = Path(tmp)
        status, err, catalogue = embed(tmp, GOOD)
        check(status == 0, f"good digests: exit {status}: {err}")
        if catalogue:
            shared = entries(catalogue, "video1_13")
            check(len(shared) == 2 and all(v.get("size") == 123456 and v.get("sha256") == "ab" * 32 for v in shared),
                  f"a film two levels share has its digest in both: {shared}")
            check(entries(catalogue, "video3_2")[0].get("size") == 7, "video3_2 has its size")
            other = entries(catalogue, "video1_1")[0]
            check("size" not in other and "sha256" not in other, f"a film digests.json does not list has no fields: {other}")
        for label, digests in [("no digests file", None), ("an empty one", {})]:
            status, err, catalogue = embed(tmp, digests)
            check(status == 0 and catalogue and not any("sha256" in v for lv in catalogue["levels"] for v in lv["videos"]),
                  f"{label}: the catalogue without digests ({status}: {err})")
        for label, digests in [("not JSON", "{"), ("a short digest", {"video1_1": {"size": 5, "sha256": "abc"}}),
                               ("upper-case hex", {"video1_1": {"size": 5, "sha256": "AB" * 32}}),
                               ("a size that is text", {"video1_1": {"size": "5", "sha256": "ab" * 32}}),
                               ("no size", {"video1_1": {"sha256": "ab" * 32}})]:
            status, err, _ = embed(tmp, digests)
            check(status == 1 and "digests.json" in err, f"{label}: stops with a message naming the file ({status}: {err})")
    check((CONTENT / "videos" / "videos.json").read_bytes() == source_before, "the source catalogue is unchanged")
    for f in failures:
        print("FAIL:", f)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
