#!/usr/bin/env python3
"""Builds the packaged assets from content/ into the build tree.

  scenes/<Name>.json        copied from assets/scenes/
  widgets/<Name>.json       copied from assets/widgets/ (parts that several screens include)
  Sprites/<name>.png        content/art/sprites/<name>.svg rasterized at 2 pixels per design pixel,
                            and at 1 as Sprites/<name>@1x.png (see content_pictures.py)
  Fonts/Andika-*.ttf        the children's font, from Debian's fonts-sil-andika
  Audios/pop.ogg, Click2.ogg   click sounds: content/audio/Audios/<name>.ogg if it exists,
                            else synthesized with sox

The story illustrations and gallery pictures are made by content_pictures.py, the songs,
narrations and prayer recordings, with the times of their words and sentences beside them, by
content_audio.py, the videos of the local content server
(beside the assets, not in them) by content_videos.py.

Work is skipped for outputs newer than their sources (recordings: whose inputs' digest is unchanged),
so a rebuild only redoes what changed.
"""

import argparse
import concurrent.futures
import os
import shutil
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import content_audio  # noqa: E402
from content_files import fresh, run  # noqa: E402
import content_pictures  # noqa: E402
import content_rules  # noqa: E402
import content_videos  # noqa: E402

FONT_DIR = Path("/usr/share/fonts/truetype/andika")
FONTS = ["Andika-Regular.ttf", "Andika-Bold.ttf"]

# Click sounds: (name, sox effect chain). "pop" is a soft rising bubble, "Click2" a light wooden tick.
CLICKS = {
    "pop": ["synth", "0.09", "sine", "420-880", "fade", "q", "0.004", "0.09", "0.06", "gain", "-7"],
    "Click2": ["synth", "0.045", "pluck", "1320", "fade", "q", "0.002", "0.045", "0.03", "gain", "-6"],
}


def copy(src: Path, dst: Path):
    if fresh(dst, src):
        return
    dst.parent.mkdir(parents=True, exist_ok=True)
    shutil.copyfile(src, dst)


def rasterize(svg: Path, png: Path):
    if not fresh(png, svg):
        content_pictures.draw(svg, png, ["-z", "2"])
    content_pictures.render_half(svg, png)


def click_sound(name: str, effects, content: Path, out: Path):
    dst = out / "Audios" / f"{name}.ogg"
    real = content / "audio" / "Audios" / f"{name}.ogg"
    if real.exists():
        copy(real, dst)
        return
    if dst.exists():
        return
    dst.parent.mkdir(parents=True, exist_ok=True)
    tmp = dst.with_suffix(".tmp.ogg")
    run(["sox", "-n", "-r", "44100", "-c", "1", str(tmp)] + effects)
    os.replace(tmp, dst)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--source", required=True, type=Path, help="the repository root")
    parser.add_argument("--out", required=True, type=Path, help="the packaged assets folder to fill")
    args = parser.parse_args()
    root, out = args.source, args.out
    content = root / "content"
    # A broken catalogue stops the build before anything is made from it (a recording of a line
    # of ten million characters would take all the machine's memory).
    problems = content_rules.check_all(content)
    for p in problems:
        print(f"build_content: content/{p}", file=sys.stderr)
    if problems:
        return 1

    jobs = []
    # The cores this process may use (a CI runner or taskset may give fewer than the machine has).
    workers = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else (os.cpu_count() or 2)
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        for scene in sorted((root / "assets" / "scenes").glob("*.json")):
            jobs.append(pool.submit(copy, scene, out / "scenes" / scene.name))
        for widget in sorted((root / "assets" / "widgets").glob("*.json")):
            jobs.append(pool.submit(copy, widget, out / "widgets" / widget.name))
        for svg in sorted((content / "art" / "sprites").glob("*.svg")):
            jobs.append(pool.submit(rasterize, svg, out / "Sprites" / (svg.stem + ".png")))
        icon = content / "art" / "icon" / "cantaluz.svg"
        if icon.exists():
            jobs.append(pool.submit(copy, icon, out / "Icon" / icon.name))
        for font in FONTS:
            src = FONT_DIR / font
            if not src.exists():
                print(f"build_content: missing {src}: install the package fonts-sil-andika", file=sys.stderr)
                return 1
            jobs.append(pool.submit(copy, src, out / "Fonts" / font))
        for name, effects in CLICKS.items():
            jobs.append(pool.submit(click_sound, name, effects, content, out))
        jobs += content_pictures.submit(pool, content, out)
        jobs += content_audio.submit(pool, content, out)
        jobs += content_videos.submit(pool, content, out)
        failures = [j.exception() for j in jobs if j.exception()]
    if not failures:
        content_videos.write_digests(content, out)  # once every film is made: the app's catalogue reads it
    for f in failures:
        print(f"build_content: {f}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
