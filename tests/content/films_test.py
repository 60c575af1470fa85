#!/usr/bin/env python3
"""The films of the content build, as a family gets them from the content server: each one's
pictures its own, 1280 x 720 H.264 + AAC, 60 to 180 s, at the app's loudness with no long silence,
Spanish captions that say what the voice reads, and the size and digest the app will check.

Only the sound is decoded (a few seconds for all), never the pictures.

  films_test.py --content content --served build/content-server
"""

import argparse
import concurrent.futures
import hashlib
import json
import re
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))
import content_videos  # noqa: E402

LOUDNESS, LOUDNESS_MARGIN = -16.0, 1.0
LONGEST_SILENCE = 2.0  # seconds under -45 dBFS
MOST_BYTES = 12 << 20  # a download a family on a slow line still finishes


def drawing(svg: Path) -> str:
    """The SVG's shapes without their colours or comments: two pictures that differ only in colour
    are the same drawing."""
    text = re.sub(r"<!--.*?-->", "", svg.read_text(encoding="utf-8"), flags=re.S)
    text = re.sub(r"#[0-9A-Fa-f]{3,8}\b|rgba?\([^)]*\)", "", text)
    return re.sub(r"\s+", " ", text)


def picture_problems(films, content: Path):
    problems, owner, drawings = [], {}, {}
    for key, film in films.items():
        for p in film["pictures"]:
            art = p["art"]
            if owner.setdefault(art, key) != key:
                problems.append(f"{key}: shows {art}, already shown by {owner[art]}")
            same = drawings.setdefault(drawing(content / "art" / f"{art}.svg"), (art, key))
            if same[0] != art and same[1] != key:
                problems.append(f"{key}: {art} is {same[0]} of {same[1]} in other colours")
    return problems


def probe(path: Path):
    out = subprocess.run(["ffprobe", "-v", "error", "-show_streams", "-show_format", "-of", "json", str(path)],
                         capture_output=True, text=True, check=True).stdout
    return json.loads(out)


def captions(path: Path):
    srt = subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-i", str(path), "-map", "0:s:0", "-f", "srt", "-"],
                         capture_output=True, text=True, check=True).stdout
    return [" ".join(block.split("\n")[2:]).strip() for block in srt.strip().split("\n\n") if block.strip()]


def sound(path: Path):
    """(integrated loudness in LUFS, longest silence in seconds) of the film's sound."""
    err = subprocess.run(["ffmpeg", "-nostdin", "-hide_banner", "-nostats", "-i", str(path), "-vn", "-sn",
                          "-af", "ebur128,silencedetect=n=-45dB:d=0.5", "-f", "null", "-"],
                         capture_output=True, text=True).stderr
    loudness = float(re.findall(r"I:\s+(-?[\d.]+) LUFS", err)[-1])
    silences = [float(s) for s in re.findall(r"silence_duration: ([\d.]+)", err)]
    starts = re.findall(r"silence_start: ([\d.]+)", err)
    if len(starts) > len(silences):  # silent to the very end
        silences.append(float(probe(path)["format"]["duration"]) - float(starts[-1]))
    return loudness, max(silences, default=0.0)


def film_problems(key, film, path: Path, digests, real: bool):
    if not path.is_file():
        return [f"{key}: no film at {path}"]
    size = path.stat().st_size
    want = {"size": size, "sha256": hashlib.sha256(path.read_bytes()).hexdigest()}
    problems = [] if digests.get(key) == want else [f"{key}: digests.json says {digests.get(key)}, the file is {want}"]
    if real:
        return problems  # a publisher's video is served as it came
    info = probe(path)
    streams = {s["codec_type"]: s for s in info["streams"]}
    v, a, s = streams.get("video", {}), streams.get("audio", {}), streams.get("subtitle", {})
    if (v.get("codec_name"), v.get("width"), v.get("height")) != ("h264", 1280, 720):
        problems.append(f"{key}: picture is {v.get('codec_name')} {v.get('width')}x{v.get('height')}, not h264 1280x720")
    if a.get("codec_name") != "aac":
        problems.append(f"{key}: sound is {a.get('codec_name')}, not aac")
    if (s.get("codec_name"), s.get("tags", {}).get("language")) != ("mov_text", "spa"):
        problems.append(f"{key}: no Spanish mov_text captions")
    else:
        said = captions(path)
        if said != [film["title"]] + film["lines"]:
            problems.append(f"{key}: the captions are not the title and the lines: {said[:3]}...")
    duration = float(info["format"]["duration"])
    if not 60 <= duration <= 180:
        problems.append(f"{key}: lasts {duration:.1f} s, not 60 to 180")
    if size > MOST_BYTES:
        problems.append(f"{key}: {size} bytes, more than {MOST_BYTES}")
    loudness, silence = sound(path)
    if abs(loudness - LOUDNESS) > LOUDNESS_MARGIN:
        problems.append(f"{key}: sound at {loudness:.1f} LUFS, not {LOUDNESS} +- {LOUDNESS_MARGIN}")
    if silence > LONGEST_SILENCE:
        problems.append(f"{key}: {silence:.1f} s of silence")
    return problems


def frame_problems():
    """The camera's frame stays inside the picture (and clear of a cover's rounded corners)
    wherever the subject stands."""
    problems = []
    for size, inset in [((1600, 1200), (0, 0)), ((1600, 900), (0, 0)), ((1600, 700), (0, 0)),
                        ((1600, 1024), content_videos.COVER_INSET)]:
        for focus in [(0, 0), (1, 1), (0.5, 0.45), (1, 0), (0, 1)]:
            x, y, w, h = content_videos.frame_window(size, focus, inset)
            left, top = inset[0] * size[0] - 1, inset[1] * size[1] - 1  # whole even pixels
            inside = left <= x and top <= y and x + w <= size[0] - left and y + h <= size[1] - top
            if not inside or abs(w / h - 16 / 9) > 0.01 or w % 2 or h % 2:
                problems.append(f"frame of a {size} picture round {focus}: {(x, y, w, h)}")
    return problems


def main() -> int:
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--content", required=True, type=Path)
    p.add_argument("--served", required=True, type=Path, help="the content server's folder")
    args = p.parse_args()
    films = content_videos.read_films(args.content)
    problems = frame_problems() + picture_problems(films, args.content)
    if len(films) != 40:
        problems.append(f"{len(films)} films, not 40")
    digests = json.loads((args.served / "digests.json").read_text(encoding="utf-8"))
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        jobs = [pool.submit(film_problems, key, film, args.served / film["path"].lstrip("/"), digests,
                            (args.content / "videos" / f"{key}.mp4").exists())
                for key, film in films.items()]
        for job in jobs:
            problems += job.result()
    for problem in problems:
        print(problem)
    print(f"{len(films)} films, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
