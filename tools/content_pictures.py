"""Pictures of the content build: story illustrations and gallery pictures, each at full size and
as a thumbnail.

  content/art/stories/<Name>.svg   ->  Cuentos/<Name>.png (1280 x 960 px), Cuentos/<Name>_min.png (400 x 300 px)
  content/art/pictures/<Name>.svg  ->  Imagenes/<Name>.png (1600 x 1200 px), ImagenesMin/<Name>.png (560 x 420 px)
  content/art/icon/cantaluz.svg    ->  Icon/cantaluz_<N>.png (N x N px, N in ICON_SIZES): the window's icon and
                                       the desktop's (installed in the icon theme; build_content.py copies the SVG)

The sources are drawn on a 4:3 canvas (viewBox 0 0 800 600). A thumbnail is the same picture made
smaller, so it stays sharp. Pictures are drawn at 2 pixels per design pixel, like the sprites.

Every PNG is drawn by rsvg-convert and then written again by ffmpeg with the same pixels and no
per-row filter: the app decodes that about twice as fast as the adaptive filters rsvg-convert
chooses, and the file is smaller.

Every picture but the icons also comes at half that density, drawn from its source at half the
size, as <Name>@1x.png beside it: a window that shows one pixel per design pixel (or fewer) reads
that one, a quarter of the pixels to decode. Only pictures of even width and height get one, so
that twice its size is the full picture's.
"""

import os
import struct
from pathlib import Path

from content_files import fresh, run

# (source folder under content/art, packaged folder, full size, thumbnail folder, thumbnail suffix, thumbnail size)
KINDS = [
    ("stories", "Cuentos", (1280, 960), "Cuentos", "_min", (400, 300)),
    ("pictures", "Imagenes", (1600, 1200), "ImagenesMin", "", (560, 420)),
]

ICON_SIZES = (48, 128, 256)


def png_size(png: Path):
    """(width, height) from a PNG's header."""
    with open(png, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise RuntimeError(f"{png}: not a PNG file")
    return struct.unpack(">II", head[16:24])


def draw(svg: Path, png: Path, size_args):
    """Rasterizes `svg` into `png` with rsvg-convert (`size_args`: its -w/-h or -z options), then
    re-encodes it losslessly for quick decoding (see above). `png` is replaced whole."""
    png.parent.mkdir(parents=True, exist_ok=True)
    drawn, tmp = png.with_suffix(".drawn.png"), png.with_suffix(".tmp.png")
    steps = [
        ["rsvg-convert", *size_args, str(svg), "-o", str(drawn)],
        ["ffmpeg", "-v", "error", "-nostdin", "-y", "-i", str(drawn), "-pred", "none", "-compression_level", "9",
         "-frames:v", "1", "-update", "1", str(tmp)],
    ]
    try:
        for cmd in steps:
            run(cmd, str(svg))
        os.replace(tmp, png)
    finally:
        drawn.unlink(missing_ok=True)
        tmp.unlink(missing_ok=True)


def half_density_path(png: Path) -> Path:
    return png.with_name(png.stem + "@1x.png")


def render_half(svg: Path, png: Path):
    """Draws <png>@1x.png from the source at half the size of the full picture `png`."""
    half = half_density_path(png)
    if fresh(half, svg) and fresh(half, png):
        return
    w, h = png_size(png)
    if w % 2 or h % 2:
        half.unlink(missing_ok=True)  # no half-density file: the full one is read at every scale
        return
    _render(svg, half, (w // 2, h // 2), with_half=False)


def _render(svg: Path, png: Path, size, with_half=True):
    if not fresh(png, svg):
        draw(svg, png, ["-w", str(size[0]), "-h", str(size[1])])
    if with_half:
        render_half(svg, png)


def submit(pool, content: Path, out: Path):
    jobs = []
    for source, folder, full, thumb_folder, suffix, thumb in KINDS:
        for svg in sorted((content / "art" / source).glob("*.svg")):
            jobs.append(pool.submit(_render, svg, out / folder / f"{svg.stem}.png", full))
            jobs.append(pool.submit(_render, svg, out / thumb_folder / f"{svg.stem}{suffix}.png", thumb))
    icon = content / "art" / "icon" / "cantaluz.svg"
    if icon.exists():
        for size in ICON_SIZES:
            jobs.append(pool.submit(_render, icon, out / "Icon" / f"cantaluz_{size}.png", (size, size), False))
    return jobs
