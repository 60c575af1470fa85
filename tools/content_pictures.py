"""Pictures of the content build: story illustrations and gallery pictures, each at full size and
as a thumbnail.

  content/art/stories/<Name>.svg   ->  Cuentos/<Name>.png (1280 x 960 px), Cuentos/<Name>_min.png (400 x 300 px)
  content/art/pictures/<Name>.svg  ->  Imagenes/<Name>.png (1600 x 1200 px), ImagenesMin/<Name>.png (560 x 420 px)
  content/art/icon/cantaluz.svg    ->  Icon/cantaluz_<N>.png (N x N px, N in ICON_SIZES): the window's icon and
                                       the desktop's (installed in the icon theme; build_content.py copies the SVG)

The sources are drawn on a 4:3 canvas (viewBox 0 0 800 600). A thumbnail is the same picture made
smaller, so it stays sharp. Pictures are drawn at 2 pixels per design pixel, like the sprites.
"""

import os
import subprocess
from pathlib import Path

# (source folder under content/art, packaged folder, full size, thumbnail folder, thumbnail suffix, thumbnail size)
KINDS = [
    ("stories", "Cuentos", (1280, 960), "Cuentos", "_min", (400, 300)),
    ("pictures", "Imagenes", (1600, 1200), "ImagenesMin", "", (560, 420)),
]

ICON_SIZES = (48, 128, 256)


def _fresh(output: Path, source: Path) -> bool:
    return output.exists() and output.stat().st_mtime >= source.stat().st_mtime


def _render(svg: Path, png: Path, size):
    if _fresh(png, svg):
        return
    png.parent.mkdir(parents=True, exist_ok=True)
    tmp = png.with_suffix(".tmp.png")
    cmd = ["rsvg-convert", "-w", str(size[0]), "-h", str(size[1]), str(svg), "-o", str(tmp)]
    result = subprocess.run(cmd, capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"{svg}: rsvg-convert failed: {result.stderr.strip()}")
    os.replace(tmp, png)


def submit(pool, content: Path, out: Path):
    jobs = []
    for source, folder, full, thumb_folder, suffix, thumb in KINDS:
        for svg in sorted((content / "art" / source).glob("*.svg")):
            jobs.append(pool.submit(_render, svg, out / folder / f"{svg.stem}.png", full))
            jobs.append(pool.submit(_render, svg, out / thumb_folder / f"{svg.stem}{suffix}.png", thumb))
    icon = content / "art" / "icon" / "cantaluz.svg"
    if icon.exists():
        for size in ICON_SIZES:
            jobs.append(pool.submit(_render, icon, out / "Icon" / f"cantaluz_{size}.png", (size, size)))
    return jobs
