#!/usr/bin/env python3
"""The generated sprites hold their promises to the app.

  - content/art/sprites/ holds exactly what tools/make_sprites.py writes (no stale or hand-edited copies),
    and the generator writes the same bytes on every run;
  - the sprites the app tints (btn_media, barra_progreso) are light neutral greys where opaque;
  - barra_progreso stretches as a nine-slice: every column between its 10 px ends is the same;
  - btn_media_bloqueado covers the whole disc of btn_media, and only it;
  - the media symbols are centred (play a little right of centre, as it should look);
  - the cd spins about its centre: its outline is round, its hole open, its sheen lopsided.

Run: python3 sprites_test.py [repository root]
"""

import filecmp
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib
from pathlib import Path

ROOT = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else Path(__file__).resolve().parents[1]
SPRITES = ROOT / "content" / "art" / "sprites"
GENERATOR = ROOT / "tools" / "make_sprites.py"


def read_png(path):
    """RGBA rows of an 8-bit RGBA PNG (what rsvg-convert writes), as a list of lists of tuples."""
    data = Path(path).read_bytes()
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", chunk[:10])
            assert (depth, colour) == (8, 6), f"{path}: not 8-bit RGBA"
        elif kind == b"IDAT":
            idat += chunk
        pos += 12 + n
    raw, stride, rows, prev = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[i:i + 4]) for i in range(0, stride, 4)])
        prev = line
    return rows


class Rendered:
    """The sprites rasterized as the content build does (2 pixels per design pixel)."""
    _dir = tempfile.TemporaryDirectory()
    _cache = {}

    @classmethod
    def get(cls, name):
        if name not in cls._cache:
            png = Path(cls._dir.name) / f"{name}.png"
            subprocess.run(["rsvg-convert", "-z", "2", str(SPRITES / f"{name}.svg"), "-o", str(png)], check=True)
            cls._cache[name] = read_png(png)
        return cls._cache[name]


def alpha_box(img, threshold=128):
    pts = [(x, y) for y, row in enumerate(img) for x, p in enumerate(row) if p[3] >= threshold]
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


class GeneratorTest(unittest.TestCase):
    def test_checked_in_sprites_are_the_generators_output_and_it_is_stable(self):
        with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
            for out in (a, b):
                subprocess.run([sys.executable, str(GENERATOR), out], check=True)
            names = sorted(p.name for p in Path(a).glob("*.svg"))
            self.assertTrue(names)
            _, mismatch, errors = filecmp.cmpfiles(a, b, names, shallow=False)
            self.assertEqual(mismatch + errors, [], "the generator is not deterministic")
            _, mismatch, errors = filecmp.cmpfiles(a, SPRITES, names, shallow=False)
            self.assertEqual(mismatch + errors, [], "run tools/make_sprites.py: these sprites differ from its output")


class TintedSpritesTest(unittest.TestCase):
    def test_tinted_sprites_are_light_neutral_greys(self):
        # a multiply tint keeps the hue of the sprite: any colour here would shift the level colour
        for name in ("btn_media", "barra_progreso"):
            with self.subTest(name):
                opaque = [p for row in Rendered.get(name) for p in row if p[3] >= 230]
                self.assertTrue(opaque)
                worst_cast = max(max(p[:3]) - min(p[:3]) for p in opaque)
                darkest = min(min(p[:3]) for p in opaque)
                self.assertLessEqual(worst_cast, 16, "a coloured pixel")
                self.assertGreaterEqual(darkest, 150, "too dark: tinted it would be nearly black")

    def test_progress_track_middle_columns_are_identical(self):
        img = Rendered.get("barra_progreso")
        self.assertEqual((len(img[0]), len(img)), (400, 40))
        columns = {tuple(row[x] for row in img) for x in range(20, 380)}
        self.assertEqual(len(columns), 1, "the stretched middle of the track is not uniform")

    def test_blocked_overlay_covers_the_button_disc_exactly(self):
        button, cover = Rendered.get("btn_media"), Rendered.get("btn_media_bloqueado")
        self.assertEqual(len(button), len(cover))
        for y, (brow, crow) in enumerate(zip(button, cover)):
            for x, (b, c) in enumerate(zip(brow, crow)):
                if b[3] == 255 and c[3] == 0:
                    self.fail(f"disc pixel ({x},{y}) left uncovered")
                if c[3] >= 128 and b[3] < 128:
                    self.fail(f"overlay pixel ({x},{y}) outside the disc")
        middle = cover[len(cover) // 2 - 20][len(cover) // 2]
        self.assertTrue(140 <= middle[3] <= 170, f"overlay opacity {middle[3] / 255:.2f}, wanted about 0.6")


class SymbolTest(unittest.TestCase):
    def test_media_symbols_are_centred(self):
        # (name, wanted horizontal offset of the shape's box from the middle, in 2x pixels)
        for name, dx_min, dx_max in (("icono_play", 2, 8), ("icono_pause", -1, 1), ("icono_stop", -1, 1)):
            with self.subTest(name):
                img = Rendered.get(name)
                x0, y0, x1, y1 = alpha_box(img, 200)
                self.assertLessEqual(abs((y0 + y1) / 2 - 40), 1.5)
                self.assertTrue(dx_min <= (x0 + x1) / 2 - 40 <= dx_max, f"box {x0}..{x1}")
                self.assertTrue(all(p[:3] == (255, 255, 255) for row in img for p in row if p[3] == 255),
                                "the symbol is not pure white")

    def test_cd_spins_about_its_centre(self):
        img = Rendered.get("cd")
        n = len(img)
        self.assertEqual(img[n // 2][n // 2][3], 0, "the centre hole is not transparent")
        coverage_diff = colour_diff = count = 0
        for y in range(n):
            for x in range(n):
                p, q = img[y][x], img[n - 1 - y][n - 1 - x]
                coverage_diff = max(coverage_diff, abs(p[3] - q[3]))
                if p[3] == 255 and q[3] == 255:
                    colour_diff += sum(abs(p[i] - q[i]) for i in range(3))
                    count += 1
        # edge antialiasing and the blur differ by a few levels; a disc off centre by one pixel by far more
        self.assertLessEqual(coverage_diff, 40, "the outline is not round about the centre")
        self.assertGreater(colour_diff / count, 6, "the sheen looks the same half a turn on: turning would not show")


if __name__ == "__main__":
    unittest.main()
