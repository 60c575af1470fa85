#!/usr/bin/env python3
"""Generates the Cantaluz sprite SVGs (run: python3 make_sprites.py [outdir])."""
import collections
import math
import os
import sys

OUT_DIR = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), '..', 'content', 'art', 'sprites')

# ---------------------------------------------------------------- colours
HOME = ((151, 113, 169), (210, 197, 223))
LEVELS = {
    1: ((128, 169, 215), (215, 232, 246)),
    2: ((246, 166, 11), (249, 220, 164)),
    3: ((150, 194, 84), (224, 234, 201)),
}
CORAL = (232, 98, 98)
WHITE = (255, 255, 255)
GOLD = (255, 201, 60)
GOLD_D = (214, 140, 20)
PINK = (244, 127, 168)
PINK_D = (196, 70, 112)
LEAF = (118, 190, 76)
LEAF_L = (152, 212, 104)
LEAF_D = (58, 118, 40)
SOIL = (168, 116, 69)
SOIL_D = (110, 69, 36)
SKIN = (255, 220, 190)
SKIN_D = (214, 156, 116)
HAIR = (138, 90, 59)
HAIR_D = (96, 60, 36)

OUT = 5      # main outline width (design px)
DET = 3.5    # detail line width


def hx(c):
    return '#%02X%02X%02X' % tuple(max(0, min(255, int(round(v)))) for v in c)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def dark(c, t=0.34):
    """Outline tone: the colour pulled towards a deep plum, never black."""
    return mix(c, (48, 30, 58), t)


def lite(c, t=0.35):
    return mix(c, WHITE, t)


def drop_shadow(fid, blur=3.5, dy=4, op=0.28):
    return (f'<filter id="{fid}" x="-30%" y="-30%" width="160%" height="170%" color-interpolation-filters="sRGB">\n'
            f'<feGaussianBlur in="SourceAlpha" stdDeviation="{blur}"/><feOffset dy="{dy}" result="b"/>\n'
            f'<feFlood flood-color="#2B2140" flood-opacity="{op}"/><feComposite in2="b" operator="in"/>\n'
            '<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>\n')


SHADOW = drop_shadow('sh')


def svg(w, h, body, defs='', shadow=True):
    d = (SHADOW if shadow else '') + defs
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n<defs>\n{d}</defs>\n{body}\n</svg>\n')


def vgrad(gid, stops, x1=0, y1=0, x2=0, y2=1):
    s = ''.join(f'<stop offset="{o}" stop-color="{hx(c)}"'
                + (f' stop-opacity="{a}"' if a != 1 else '') + '/>'
                for o, c, a in [(st + (1,))[:3] for st in stops])
    return f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}</linearGradient>\n'


def rgrad(gid, stops, cx=0.5, cy=0.5, r=0.5, user=False):
    s = ''.join(f'<stop offset="{o}" stop-color="{hx(c)}"'
                + (f' stop-opacity="{a}"' if a != 1 else '') + '/>'
                for o, c, a in [(st + (1,))[:3] for st in stops])
    u = ' gradientUnits="userSpaceOnUse"' if user else ''
    return f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}"{u}>{s}</radialGradient>\n'


def star_pts(cx, cy, R, r=None, n=5, rot=-90):
    r = R * 0.48 if r is None else r
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180 / n)
        rr = R if i % 2 == 0 else r
        pts.append(f'{cx + rr * math.cos(a):.1f},{cy + rr * math.sin(a):.1f}')
    return ' '.join(pts)


def star(cx, cy, R, fill=GOLD, stroke=GOLD_D, sw=DET, r=None):
    return (f'<polygon points="{star_pts(cx, cy, R, r)}" fill="{hx(fill)}" stroke="{hx(stroke)}" '
            f'stroke-width="{sw}" stroke-linejoin="round"/>')


def sparkle(cx, cy, R, fill=WHITE, op=1.0):
    """Four-point twinkle."""
    k = R * 0.22
    d = (f'M{cx},{cy - R} Q{cx + k},{cy - k} {cx + R},{cy} Q{cx + k},{cy + k} {cx},{cy + R} '
         f'Q{cx - k},{cy + k} {cx - R},{cy} Q{cx - k},{cy - k} {cx},{cy - R}Z')
    return f'<path d="{d}" fill="{hx(fill)}" opacity="{op}"/>'


def rays(cx, cy, r0, r1, a0, a1, n, col=WHITE, w=2.5, op=0.85):
    """n short rays of light around (cx, cy) between the angles a0..a1 (degrees, clockwise from +x)."""
    out = []
    for i in range(n):
        a = math.radians(a0 + (a1 - a0) * i / max(1, n - 1))
        out.append(f'<line x1="{cx + r0 * math.cos(a):.1f}" y1="{cy + r0 * math.sin(a):.1f}" '
                   f'x2="{cx + r1 * math.cos(a):.1f}" y2="{cy + r1 * math.sin(a):.1f}"/>')
    return f'<g stroke="{hx(col)}" stroke-width="{w}" stroke-linecap="round" opacity="{op}">{"".join(out)}</g>'


def note(x, y, s, fill, stroke=None, double=False, halo=False):
    """Musical note, head centre at (x,y), s = scale; halo draws the outline behind the fill."""
    st = (f' stroke="{hx(stroke)}" stroke-width="{(2 * DET if halo else DET) / s:.2f}" stroke-linejoin="round"'
          + (' paint-order="stroke"' if halo else '')) if stroke else ''
    if not double:
        body = (f'<path d="M5.5,2 L5.5,-30 C12,-26 18,-22 16,-12 C14,-17 10,-19 9.5,-19 L9.5,2 Z" fill="{hx(fill)}"{st}/>'
                f'<ellipse cx="0" cy="2" rx="9" ry="6.8" transform="rotate(-22 0 2)" fill="{hx(fill)}"{st}/>')
    else:
        body = (f'<path d="M5.5,2 L5.5,-30 L31.5,-36 L31.5,-4 L27.5,-4 L27.5,-25 L9.5,-21 L9.5,2 Z" fill="{hx(fill)}"{st}/>'
                f'<ellipse cx="0" cy="2" rx="9" ry="6.8" transform="rotate(-22 0 2)" fill="{hx(fill)}"{st}/>'
                f'<ellipse cx="26" cy="-4" rx="9" ry="6.8" transform="rotate(-22 26 -4)" fill="{hx(fill)}"{st}/>')
    return f'<g transform="translate({x},{y}) scale({s})">{body}</g>'


def write(name, text):
    os.makedirs(OUT_DIR, exist_ok=True)
    with open(os.path.join(OUT_DIR, name + '.svg'), 'w', encoding='utf-8') as f:
        f.write(text)


# ---------------------------------------------------------------- plant motifs
# Local coordinates: ground at y=0, growing upwards (negative y). Stroke widths
# are divided by the scale so every motif keeps the common outline width.

def mound(w, s):
    o = OUT / s
    return (f'<path d="M{-w},2 C{-w * 0.7},{-12} {w * 0.7},{-12} {w},2 C{w * 0.5},8 {-w * 0.5},8 {-w},2Z" '
            f'fill="{hx(SOIL)}" stroke="{hx(SOIL_D)}" stroke-width="{o:.2f}" stroke-linejoin="round"/>')


def leaf(d, s):
    return (f'<path d="{d}" fill="{hx(LEAF)}" stroke="{hx(LEAF_D)}" stroke-width="{OUT / s:.2f}" '
            f'stroke-linejoin="round"/>')


def stem(d, s, w=6):
    return (f'<path d="{d}" fill="none" stroke="{hx(LEAF_D)}" stroke-width="{w + 2 * OUT / s * 0.8:.2f}" stroke-linecap="round"/>'
            f'<path d="{d}" fill="none" stroke="{hx((92, 166, 56))}" stroke-width="{w:.2f}" stroke-linecap="round"/>')


def flower(x, y, pr, s, petal=PINK, petal_d=PINK_D):
    o = DET / s
    out = []
    for i in range(5):
        a = math.radians(-90 + i * 72)
        out.append(f'<circle cx="{x + pr * 1.05 * math.cos(a):.1f}" cy="{y + pr * 1.05 * math.sin(a):.1f}" r="{pr:.1f}" '
                   f'fill="{hx(petal)}" stroke="{hx(petal_d)}" stroke-width="{o:.2f}"/>')
    out.append(f'<circle cx="{x}" cy="{y}" r="{pr * 0.78:.1f}" fill="{hx(GOLD)}" stroke="{hx(GOLD_D)}" stroke-width="{o:.2f}"/>')
    return ''.join(out)


def seedling(s):
    return (stem('M0,-2 C1,-14 -2,-26 0,-36', s) +
            leaf('M0,-34 C-6,-50 -24,-56 -32,-48 C-27,-36 -11,-30 0,-34Z', s) +
            leaf('M0,-36 C8,-56 30,-62 38,-52 C32,-38 13,-32 0,-36Z', s) +
            f'<path d="M-4,-38 C-12,-44 -20,-47 -26,-47" fill="none" stroke="{hx(LEAF_L)}" stroke-width="{2.5 / s:.2f}" stroke-linecap="round"/>'
            f'<path d="M5,-40 C14,-48 24,-53 31,-52" fill="none" stroke="{hx(LEAF_L)}" stroke-width="{2.5 / s:.2f}" stroke-linecap="round"/>' +
            mound(28, s))


def flowering(s):
    return (stem('M0,-2 C2,-30 -3,-56 0,-78', s) +
            stem('M-1,-40 C-12,-44 -22,-50 -30,-58', s, 5) +
            stem('M0,-28 C12,-32 22,-38 30,-46', s, 5) +
            leaf('M0,-12 C-8,-26 -26,-30 -32,-22 C-26,-12 -12,-8 0,-12Z', s) +
            leaf('M0,-16 C8,-30 26,-34 32,-26 C26,-16 12,-12 0,-16Z', s) +
            leaf('M0,-58 C-6,-68 -16,-70 -22,-65 C-17,-57 -8,-54 0,-58Z', s) +
            flower(-32, -62, 7.5, s) + flower(32, -50, 7.5, s, (255, 255, 255), (190, 160, 200)) +
            flower(0, -86, 9.5, s) +
            mound(32, s))


def tree(s):
    o = OUT / s
    blobs = [(0, -92, 30), (-26, -76, 22), (26, -76, 22), (-14, -110, 21), (15, -112, 21), (0, -66, 20)]
    under = ''.join(f'<circle cx="{x}" cy="{y}" r="{r + o / 2:.1f}" fill="{hx(LEAF_D)}"/>' for x, y, r in blobs)
    fill = ''.join(f'<circle cx="{x}" cy="{y}" r="{r - o / 2:.1f}" fill="{hx(LEAF)}"/>' for x, y, r in blobs)
    hl = (f'<circle cx="-16" cy="-106" r="9" fill="{hx(LEAF_L)}"/><circle cx="-28" cy="-82" r="7" fill="{hx(LEAF_L)}"/>'
          f'<circle cx="8" cy="-100" r="6" fill="{hx(LEAF_L)}"/>')
    trunk = (f'<path d="M-9,0 C-7,-20 -6,-40 -4,-62 L4,-62 C6,-40 7,-20 9,0Z" fill="{hx((176, 118, 66))}" '
             f'stroke="{hx(SOIL_D)}" stroke-width="{o:.2f}" stroke-linejoin="round"/>'
             f'<path d="M-2,-40 C-8,-50 -14,-56 -20,-64" fill="none" stroke="{hx(SOIL_D)}" stroke-width="{6 + o * 1.6:.1f}" stroke-linecap="round"/>'
             f'<path d="M-2,-40 C-8,-50 -14,-56 -20,-64" fill="none" stroke="{hx((176, 118, 66))}" stroke-width="6" stroke-linecap="round"/>')
    fruits = ''.join(f'<circle cx="{x}" cy="{y}" r="5.5" fill="{hx((236, 88, 80))}" stroke="{hx((160, 44, 44))}" stroke-width="{DET / s:.2f}"/>'
                     f'<circle cx="{x - 1.8}" cy="{y - 1.8}" r="1.6" fill="#FFFFFF" opacity="0.8"/>'
                     for x, y in [(-22, -70), (20, -90), (26, -68), (-4, -118), (-6, -84)])
    return trunk + under + fill + hl + fruits + mound(34, s)


MOTIFS = {1: seedling, 2: flowering, 3: tree}


def motif(level, x, y, s, line=1):
    """The level's plant at (x, y), scale s; line < 1 thins its outlines for small pictures."""
    return f'<g transform="translate({x},{y}) scale({s})">{MOTIFS[level](s / line)}</g>'


# ---------------------------------------------------------------- figures
# Shared by tiles and badges. Most keep the coordinates of the tile they were first
# drawn for; place() moves and scales them, and their s argument keeps the outlines
# at the common width once scaled.

def num(v):
    """Short coordinate text: whole numbers without a decimal point."""
    return f'{round(v, 2):g}'


def place(body, x=0, y=0, s=1):
    if (x, y, s) == (0, 0, 1):
        return body
    return f'<g transform="translate({num(x)},{num(y)}) scale({num(s)})">{body}</g>'


def microphone(strong, x, y, rot=-22, s=1, hand=None):
    """Hand microphone, head up, centred at (x, y); returns (defs, body)."""
    hand = hand or strong
    defs = (vgrad('head', [(0, WHITE), (1, (222, 222, 232))]) +
            vgrad('hand', [(0, lite(hand, 0.2)), (1, dark(hand, 0.1))], 0, 0, 1, 0) +
            '<clipPath id="hc"><circle cx="0" cy="-30" r="27"/></clipPath>\n')
    ds = dark(strong)
    o, d, g = num(OUT / s), num(DET / s), num(2.5 / s)
    grille = ''.join(f'<line x1="{gx}" y1="-60" x2="{gx}" y2="0" stroke="{hx(lite(strong, 0.25))}" stroke-width="{g}"/>'
                     for gx in range(-24, 28, 8)) + \
        ''.join(f'<line x1="-30" y1="{gy}" x2="30" y2="{gy}" stroke="{hx(lite(strong, 0.25))}" stroke-width="{g}"/>'
                for gy in range(-54, 0, 8))
    sc = '' if s == 1 else f' scale({num(s)})'
    body = (f'<g transform="translate({num(x)},{num(y)}) rotate({num(rot)}){sc}">'
            f'<path d="M-13,-4 L-8,52 C-7,60 7,60 8,52 L13,-4Z" fill="url(#hand)" stroke="{hx(ds)}" stroke-width="{o}" stroke-linejoin="round"/>'
            f'<rect x="-4" y="14" width="8" height="12" rx="4" fill="#FFFFFF" opacity="0.9"/>'
            f'<circle cx="0" cy="-30" r="27" fill="url(#head)"/>'
            f'<g clip-path="url(#hc)">{grille}</g>'
            f'<circle cx="0" cy="-30" r="27" fill="none" stroke="{hx(ds)}" stroke-width="{o}"/>'
            f'<rect x="-20" y="-8" width="40" height="11" rx="5.5" fill="{hx(strong)}" stroke="{hx(ds)}" stroke-width="{d}"/>'
            f'<ellipse cx="-10" cy="-42" rx="8" ry="5" fill="#FFFFFF" transform="rotate(-30 -10 -42)"/>'
            f'</g>')
    return defs, body


def praying_child(strong, s=1):
    """Child from the chest up, eyes closed, hands together; head centre (80, 68).
    Returns (body, head): the body runs off the bottom, so the caller clips it.
    Uses the gradient 'shirt'."""
    ds = dark(strong)
    o, d = num(OUT / s), num(DET / s)
    body = (f'<path d="M36,150 C36,118 54,104 80,104 C106,104 124,118 124,150Z" fill="url(#shirt)" stroke="{hx(ds)}" stroke-width="{o}" stroke-linejoin="round"/>'
            f'<path d="M66,106 Q80,116 94,106" fill="none" stroke="#FFFFFF" stroke-width="{num(4 / s)}" stroke-linecap="round" opacity="0.9"/>'
            # forearms in a V up to the praying hands
            f'<path d="M50,156 L74,130 M110,156 L86,130" fill="none" stroke="{hx(ds)}" stroke-width="{16 + 2 * DET / s:.1f}" stroke-linecap="round"/>'
            f'<path d="M50,156 L74,130 M110,156 L86,130" fill="none" stroke="{hx(lite(strong, 0.12))}" stroke-width="16" stroke-linecap="round"/>'
            + praying_hands(s))
    head = (f'<circle cx="80" cy="68" r="28" fill="{hx(SKIN)}" stroke="{hx(SKIN_D)}" stroke-width="{o}"/>'
            f'<path d="M52,66 C50,40 70,34 82,36 C98,36 110,46 108,66 C104,56 96,50 88,48 C84,54 70,58 58,58 C55,61 53,64 52,66Z" '
            f'fill="{hx(HAIR)}" stroke="{hx(HAIR_D)}" stroke-width="{d}" stroke-linejoin="round"/>'
            + calm_face(s))
    return body, head


def praying_hands(s=1):
    """Two palms pressed together, fingertips up at (80, 95)."""
    t = num(2.5 / s)
    return (f'<path d="M80,95 C86,95 91,108 92,120 C93,130 89,136 80,137 C71,136 67,130 68,120 C69,108 74,95 80,95Z" fill="{hx(SKIN)}" '
            f'stroke="{hx(SKIN_D)}" stroke-width="{num(DET / s)}" stroke-linejoin="round"/>'
            f'<path d="M80,98 L80,135" stroke="{hx(SKIN_D)}" stroke-width="{t}" stroke-linecap="round"/>'
            f'<path d="M72,128 Q73,121 78,120 M88,128 Q87,121 82,120" fill="none" stroke="{hx(SKIN_D)}" stroke-width="{t}" stroke-linecap="round"/>')


def calm_face(s=1):
    """Closed eyes, rosy cheeks and a smile for a head centred at (80, 68)."""
    t = num(3 / s)
    return (f'<path d="M66,72 Q71,76 76,72" fill="none" stroke="{hx(HAIR_D)}" stroke-width="{t}" stroke-linecap="round"/>'
            f'<path d="M84,72 Q89,76 94,72" fill="none" stroke="{hx(HAIR_D)}" stroke-width="{t}" stroke-linecap="round"/>'
            f'<circle cx="64" cy="80" r="5" fill="{hx(PINK)}" opacity="0.45"/><circle cx="96" cy="80" r="5" fill="{hx(PINK)}" opacity="0.45"/>'
            f'<path d="M75,84 Q80,88 85,84" fill="none" stroke="{hx((200, 90, 90))}" stroke-width="{t}" stroke-linecap="round"/>')


def kneeling_child(strong, sleeve, s=1):
    """Child kneeling in profile, facing right, hands together, head a little bowed; the knee
    rests on the ground at (0, 0). Uses the gradient 'shirt', which should end in the sleeve colour."""
    ds = dark(strong)
    o, d = OUT / s, DET / s

    def limb(path, w, col, line=ds):
        return (f'<path d="{path}" fill="none" stroke="{hx(line)}" stroke-width="{num(w + 2 * d)}" stroke-linecap="round" stroke-linejoin="round"/>'
                f'<path d="{path}" fill="none" stroke="{hx(col)}" stroke-width="{num(w)}" stroke-linecap="round" stroke-linejoin="round"/>')
    trousers, trousers_d = lite(HOME[0], 0.1), dark(HOME[0], 0.3)
    legs = (f'<ellipse cx="-40" cy="-7" rx="9" ry="7" fill="{hx((126, 86, 70))}" stroke="{hx(SOIL_D)}" stroke-width="{num(d)}"/>' +
            limb('M2,-9 L-34,-9', 16, trousers, trousers_d) + limb('M-2,-40 L3,-10', 20, trousers, trousers_d))
    torso = (f'<path d="M-16,-36 C-19,-58 -12,-80 3,-80 C17,-80 22,-60 18,-36 C10,-31 -8,-31 -16,-36Z" fill="url(#shirt)" '
             f'stroke="{hx(ds)}" stroke-width="{num(o)}" stroke-linejoin="round"/>')
    arm = limb('M4,-70 L15,-54 L25,-68', 11, sleeve)
    hands = (f'<path d="M27,-88 C32,-84 33,-74 30,-66 C27,-62 22,-63 22,-68 C21,-76 23,-84 27,-88Z" fill="{hx(SKIN)}" '
             f'stroke="{hx(SKIN_D)}" stroke-width="{num(d)}" stroke-linejoin="round"/>')
    head = (f'<g transform="rotate(8 4 -80)">'
            f'<circle cx="6" cy="-100" r="22" fill="{hx(SKIN)}" stroke="{hx(SKIN_D)}" stroke-width="{num(o)}"/>'
            f'<path d="M-16,-96 C-18,-116 0,-126 14,-121 C22,-118 27,-112 28,-105 C20,-108 13,-110 8,-106 '
            f'C4,-100 -2,-92 -10,-88 C-14,-89 -16,-92 -16,-96Z" '
            f'fill="{hx(HAIR)}" stroke="{hx(HAIR_D)}" stroke-width="{num(d)}" stroke-linejoin="round"/>'
            f'<path d="M14,-95 Q18,-92 22,-95" fill="none" stroke="{hx(HAIR_D)}" stroke-width="{num(3 / s)}" stroke-linecap="round"/>'
            f'<circle cx="16" cy="-89" r="4" fill="{hx(PINK)}" opacity="0.45"/>'
            f'<path d="M22,-86 Q24.5,-84.5 26,-87" fill="none" stroke="{hx((200, 90, 90))}" stroke-width="{num(2.5 / s)}" stroke-linecap="round"/>'
            f'</g>')
    return legs + torso + arm + hands + head


def candle(strong, s=1):
    """Lit candle in a dish, glowing; flame tip at (150, 52), dish at (150, 130). Returns (defs, body)."""
    ds = dark(strong)
    defs = (rgrad('halo', [(0, (255, 243, 190), 1), (0.5, (255, 238, 170), 0.55), (1, (255, 238, 170), 0)]) +
            rgrad('fl', [(0, (255, 250, 220)), (0.45, (255, 214, 80)), (1, (246, 140, 30))], 0.5, 0.7, 0.6) +
            vgrad('cand', [(0, (255, 250, 236)), (1, (246, 228, 196))], 0, 0, 1, 0))
    d, t = num(DET / s), num(2.5 / s)
    body = (f'<circle cx="150" cy="66" r="34" fill="url(#halo)"/>'
            f'<rect x="140" y="82" width="20" height="46" rx="5" fill="url(#cand)" stroke="{hx((196, 160, 110))}" stroke-width="{d}"/>'
            f'<path d="M150,82 L150,76" stroke="{hx((110, 80, 60))}" stroke-width="{t}" stroke-linecap="round"/>'
            f'<path d="M150,52 C158,62 160,70 156,76 C153,80 147,80 144,76 C140,70 143,62 150,52Z" fill="url(#fl)" '
            f'stroke="{hx((232, 140, 30))}" stroke-width="{t}" stroke-linejoin="round"/>'
            f'<ellipse cx="150" cy="130" rx="20" ry="6" fill="{hx(strong)}" stroke="{hx(ds)}" stroke-width="{d}"/>'
            f'<path d="M140,88 L140,120" stroke="#FFFFFF" stroke-width="{num(3 / s)}" stroke-linecap="round" opacity="0.8"/>')
    return defs, body


def dove(x, y, s, sw=2.5, line='#C2B0D3'):
    """White dove gliding to the right, body centre at (x, y)."""
    return (f'<g transform="translate({num(x)},{num(y)}) scale({num(s)})" stroke="{line}" stroke-width="{num(sw)}" stroke-linejoin="round">'
            '<path d="M-22,4 L-36,-4 C-37,4 -34,11 -27,13Z" fill="#F4EEF8"/>'
            '<path d="M-24,6 C-16,-4 4,-6 14,-2 C17,-10 29,-11 32,-3 C33,1 30,4 26,5 C20,14 -4,17 -24,6Z" fill="#FFFFFF"/>'
            '<path d="M-6,0 C-16,-14 -10,-30 6,-34 C3,-24 10,-13 11,-2Z" fill="#FFFFFF"/>'
            '<path d="M32,-5 L38,-2 L31,0Z" fill="#F2B04A" stroke="none"/>'
            '<circle cx="26" cy="-4" r="1.6" fill="#6B5A78" stroke="none"/></g>')


BOOK_PAGES = (vgrad('pgL', [(0, (236, 232, 240)), (0.25, WHITE), (1, WHITE)], 1, 0, 0, 0) +
              vgrad('pgR', [(0, (236, 232, 240)), (0.25, WHITE), (1, WHITE)], 0, 0, 1, 0))


def open_book(strong, s=1):
    """Open book in a cover of the level colour, spine at x=100 (pages 32..168, 42..126).
    Uses the gradients of BOOK_PAGES."""
    ds = dark(strong)
    o, d = num(OUT / s), num(DET / s)
    return (f'<path d="M100,58 C80,48 46,46 24,54 L24,132 C50,124 80,126 100,136 C120,126 150,124 176,132 L176,54 C154,46 120,48 100,58Z" '
            f'fill="{hx(strong)}" stroke="{hx(ds)}" stroke-width="{o}" stroke-linejoin="round"/>'
            f'<path d="M100,52 C82,42 54,40 32,46 L32,120 C56,114 82,116 100,126Z" fill="url(#pgL)" '
            f'stroke="{hx(ds)}" stroke-width="{d}" stroke-linejoin="round"/>'
            f'<path d="M100,52 C118,42 146,40 168,46 L168,120 C144,114 118,116 100,126Z" fill="url(#pgR)" '
            f'stroke="{hx(ds)}" stroke-width="{d}" stroke-linejoin="round"/>')


# ---------------------------------------------------------------- badges
Disk = collections.namedtuple('Disk', 'c cy r hill_y k')


def badge(level, size, numeral=False, art=None):
    """Round level badge: a coloured disk with a snowy hill in a pale ring. Inside it the
    numeral and the motif, the motif alone, or art(level, Disk) -> (defs, clipped, over):
    clipped is drawn inside the disk (under its glassy sheen), over on top of everything."""
    strong, light = LEVELS[level]
    c = size / 2
    cy = c - 4 * size / 200
    R = size * 0.43
    r = size * 0.355
    hill_y = cy + r * 0.62
    k = size / 200
    a_defs, clipped, over = art(level, Disk(c, cy, r, hill_y, k)) if art else ('', '', '')
    defs = (vgrad('disk', [(0, lite(strong, 0.28)), (0.55, strong), (1, dark(strong, 0.12))]) +
            vgrad('ring', [(0, lite(light, 0.5)), (1, light)]) +
            f'<clipPath id="dc"><circle cx="{c}" cy="{cy}" r="{r}"/></clipPath>\n' + a_defs)
    body = [f'<g filter="url(#sh)"><circle cx="{c}" cy="{cy}" r="{R}" fill="url(#ring)" '
            f'stroke="{hx(dark(strong))}" stroke-width="{OUT}"/></g>',
            f'<circle cx="{c}" cy="{cy}" r="{r}" fill="url(#disk)" stroke="{hx(dark(strong, 0.2))}" stroke-width="{DET}"/>',
            f'<g clip-path="url(#dc)">'
            f'<path d="M{c - R},{hill_y + 6} Q{c},{hill_y - r * 0.22} {c + R},{hill_y + 6} L{c + R},{size} L{c - R},{size}Z" '
            f'fill="{hx(lite(light, 0.45))}" stroke="{hx(dark(strong, 0.1))}" stroke-width="{DET}"/>{clipped}'
            f'<ellipse cx="{c - r * 0.35}" cy="{cy - r * 0.62}" rx="{r * 0.45}" ry="{r * 0.16}" fill="#FFFFFF" opacity="0.28" '
            f'transform="rotate(-18 {c - r * 0.35} {cy - r * 0.62})"/></g>']
    if art:
        body.append(over)
    elif numeral:
        body.append(f'<text x="{c - 36 * k:.1f}" y="{cy + 36 * k:.1f}" font-family="Andika" font-weight="bold" '
                    f'font-size="{104 * k:.1f}" text-anchor="middle" fill="#FFFFFF" stroke="{hx(dark(strong, 0.3))}" '
                    f'stroke-width="{2 * OUT + 1}" stroke-linejoin="round" paint-order="stroke">{level}</text>')
        body.append(motif(level, c + 32 * k, hill_y + 2, 0.7 * k))
    else:
        sc = 0.76 * k
        body.append(motif(level, c, hill_y + 4 * k, sc))
    if not art:
        # twinkles in the sky of the badge
        body.append(sparkle(c + r * 0.62, cy - r * 0.5, 7 * k, WHITE, 0.9))
        if level >= 2:
            body.append(sparkle(c - r * 0.7, cy - r * 0.05 if not numeral else cy - r * 0.62, 5 * k, WHITE, 0.8))
    return svg(size, size, '\n'.join(body), defs)


# ---------------------------------------------------------------- tiles 200x160
def card(strong, light):
    defs = vgrad('card', [(0, lite(light, 0.55)), (1, light)])
    return defs, (f'<g filter="url(#sh)"><rect x="8" y="6" width="184" height="138" rx="24" fill="url(#card)" '
                  f'stroke="{hx(strong)}" stroke-width="{OUT}"/></g>')


CARD_CLIP = '<clipPath id="cc"><rect x="10.5" y="8.5" width="179" height="133" rx="21.5"/></clipPath>\n'


def tile_karaoke(level):
    strong, light = LEVELS[level]
    d, c = card(strong, light)
    m_defs, mic = microphone(strong, 84, 76)
    defs = d + m_defs
    ds = dark(strong)
    acc, acc_d = ((240, 110, 96), (176, 62, 56)) if level == 2 else (GOLD, GOLD_D)
    notes = (note(130, 62, 1.05, strong, ds, double=True) +
             note(150, 114, 0.9, acc, acc_d) +
             note(34, 84, 0.72, PINK, PINK_D))
    sp = sparkle(170, 30, 8, WHITE) + sparkle(36, 30, 6, WHITE) + sparkle(124, 130, 5, WHITE, 0.9)
    extra = ''
    if level >= 2:
        extra += note(172, 80, 0.6, acc, acc_d)
    if level >= 3:
        extra += star(40, 124, 7, GOLD, GOLD_D, 3)
    return svg(200, 160, c + sp + mic + notes + extra, defs)


def tile_videos(level):
    strong, light = LEVELS[level]
    d, c = card(strong, light)
    ds = dark(strong)
    defs = d + vgrad('scr', [(0, WHITE), (1, lite(light, 0.35))]) + \
        vgrad('frm', [(0, lite(strong, 0.15)), (1, dark(strong, 0.08))])
    holes = ''.join(f'<rect x="{x}" y="{y}" width="9" height="6" rx="2.5" fill="#FFFFFF" opacity="0.95"/>'
                    for x in range(40, 160, 17) for y in (21, 108))
    screen = (f'<path d="M88,118 L112,118 L120,134 L80,134Z" fill="{hx(ds)}" stroke="{hx(ds)}" stroke-width="{DET}" stroke-linejoin="round"/>'
              f'<rect x="26" y="14" width="148" height="106" rx="16" fill="url(#frm)" stroke="{hx(ds)}" stroke-width="{OUT}"/>'
              f'{holes}'
              f'<rect x="38" y="32" width="124" height="70" rx="8" fill="url(#scr)" stroke="{hx(ds)}" stroke-width="{DET}"/>'
              f'<circle cx="100" cy="67" r="25" fill="{hx(CORAL)}" stroke="{hx(dark(CORAL))}" stroke-width="{OUT}"/>'
              f'<path d="M93,54 L115,67 L93,80Z" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="5" stroke-linejoin="round"/>'
              f'<ellipse cx="90" cy="53" rx="9" ry="4" fill="#FFFFFF" opacity="0.35" transform="rotate(-30 90 53)"/>')
    sp = sparkle(148, 44, 6, GOLD) + sparkle(52, 90, 5, lite(strong, 0.1))
    extra = ''
    if level >= 2:
        extra += sparkle(54, 46, 4.5, GOLD)
    if level >= 3:
        extra += sparkle(148, 90, 4.5, PINK)
    return svg(200, 160, c + screen + sp + extra, defs)


def tile_cuentos(level):
    strong, light = LEVELS[level]
    d, c = card(strong, light)
    defs = d + BOOK_PAGES + \
        rgrad('glow', [(0, (255, 246, 196), 0.95), (1, (255, 246, 196), 0)]) + \
        '<clipPath id="pic"><rect x="42" y="62" width="48" height="40" rx="6"/></clipPath>\n'
    book = open_book(strong)
    # little picture on the left page: a hill with the level's plant, a sun
    pic = (f'<g clip-path="url(#pic)"><rect x="42" y="62" width="48" height="40" fill="{hx(lite(light, 0.2))}"/>'
           f'<circle cx="80" cy="72" r="6" fill="{hx(GOLD)}"/>'
           f'<path d="M38,96 Q66,82 94,96 L94,106 L38,106Z" fill="{hx(LEAF_L)}"/></g>'
           f'<rect x="42" y="62" width="48" height="40" rx="6" fill="none" stroke="{hx(lite(strong, 0.1))}" stroke-width="2.5"/>'
           + motif(level, 62, 92, 0.3))
    lines = ''.join(f'<path d="M112,{y} C128,{y - 4} 144,{y - 5} 156,{y - 3}" fill="none" stroke="{hx(lite(strong, 0.2))}" '
                    f'stroke-width="4" stroke-linecap="round"/>' for y in (72, 86, 100))
    st = (f'<circle cx="100" cy="30" r="26" fill="url(#glow)"/>' + star(100, 30, 16, GOLD, GOLD_D, DET) +
          sparkle(130, 24, 6, WHITE) + sparkle(72, 22, 5, WHITE))
    extra = ''
    if level >= 2:
        extra += sparkle(160, 30, 5, GOLD)
    if level >= 3:
        extra += sparkle(40, 32, 5, GOLD)
    return svg(200, 160, c + book + pic + lines + st + extra, defs)


def tile_oraciones(level):
    strong, light = LEVELS[level]
    d, c = card(strong, light)
    c_defs, flame = candle(strong)
    defs = d + CARD_CLIP + c_defs + vgrad('shirt', [(0, lite(strong, 0.15)), (1, strong)]) + \
        rgrad('soft', [(0, WHITE, 0.85), (1, WHITE, 0)])
    body, head = praying_child(strong)
    child = f'<g clip-path="url(#cc)"><circle cx="80" cy="78" r="58" fill="url(#soft)"/>{body}</g>{head}'
    sp = sparkle(124, 30, 6, GOLD) + sparkle(176, 34, 5, WHITE) + sparkle(28, 40, 6, WHITE)
    extra = ''
    if level >= 2:
        extra += sparkle(28, 100, 4.5, GOLD)
    if level >= 3:
        extra += star(176, 106, 6, GOLD, GOLD_D, 3)
    return svg(200, 160, c + child + flame + sp + extra, defs)


def tile_imagenes(level):
    strong, light = LEVELS[level]
    d, c = card(strong, light)
    ds = dark(strong)
    defs = d + vgrad('sky', [(0, lite(light, 0.1)), (1, WHITE)]) + \
        vgrad('frm', [(0, lite(strong, 0.15)), (1, dark(strong, 0.08))]) + \
        '<clipPath id="pc"><rect x="46" y="34" width="108" height="80" rx="4"/></clipPath>\n'
    rays = ''.join(f'<line x1="{128 + 13 * math.cos(math.radians(a)):.1f}" y1="{54 + 13 * math.sin(math.radians(a)):.1f}" '
                   f'x2="{128 + 19 * math.cos(math.radians(a)):.1f}" y2="{54 + 19 * math.sin(math.radians(a)):.1f}" '
                   f'stroke="{hx(GOLD)}" stroke-width="3" stroke-linecap="round"/>' for a in range(0, 360, 45))
    pic = (f'<g clip-path="url(#pc)"><rect x="46" y="34" width="108" height="80" fill="url(#sky)"/>'
           f'{rays}<circle cx="128" cy="54" r="10" fill="{hx(GOLD)}" stroke="{hx(GOLD_D)}" stroke-width="2.5"/>'
           f'<path d="M52,50 q5,-6 10,0 q5,-5 9,1 q3,4 -2,5 h-16 q-4,-2 -1,-6Z" fill="#FFFFFF"/>'
           f'<path d="M40,96 C70,74 96,84 120,96 C136,88 150,84 160,88 L160,120 L40,120Z" fill="{hx(LEAF_L)}"/>'
           f'<path d="M40,108 C70,96 110,98 160,110 L160,120 L40,120Z" fill="{hx(LEAF)}"/>'
           + motif(level, 76, 92, 0.28) +
           f'</g>')
    frame = (f'<rect x="30" y="18" width="140" height="112" rx="14" fill="url(#frm)" stroke="{hx(ds)}" stroke-width="{OUT}"/>'
             f'<rect x="40" y="28" width="120" height="92" rx="7" fill="#FFFFFF" stroke="{hx(dark(strong, 0.2))}" stroke-width="2.5"/>'
             + pic +
             f'<rect x="46" y="34" width="108" height="80" rx="4" fill="none" stroke="{hx(lite(strong, 0.05))}" stroke-width="2"/>'
             f'<path d="M36,26 Q36,22 42,22 L70,22" stroke="#FFFFFF" stroke-width="3" stroke-linecap="round" fill="none" opacity="0.7"/>')
    sp = sparkle(178, 26, 6, WHITE) + sparkle(20, 120, 5, WHITE) + sparkle(176, 132, 4.5, GOLD)
    extra = ''
    if level >= 2:
        extra += sparkle(22, 30, 4.5, GOLD)
    if level >= 3:
        extra += sparkle(180, 80, 4, PINK)
    return svg(200, 160, c + frame + sp + extra, defs)


# ---------------------------------------------------------------- round buttons
def round_button(fill, symbol, outline=None, gtop=None, gbot=None, size=120, r=48, lift=4, shine=0.25):
    """Shaded disc with a top sheen, lifted `lift` px above the middle to leave room for the shadow."""
    outline = outline or dark(fill)
    gtop = gtop or lite(fill, 0.25)
    gbot = gbot or dark(fill, 0.1)
    c, cy, k = size / 2, size / 2 - lift, r / 48
    hx_, hy = num(c - 14 * k), num(cy - 26 * k)
    defs = vgrad('bg', [(0, gtop), (0.6, fill), (1, gbot)])
    body = (f'<g filter="url(#sh)"><circle cx="{num(c)}" cy="{num(cy)}" r="{num(r)}" fill="url(#bg)" stroke="{hx(outline)}" stroke-width="{OUT}"/></g>'
            f'<ellipse cx="{hx_}" cy="{hy}" rx="{num(20 * k)}" ry="{num(8 * k)}" fill="#FFFFFF" opacity="{shine}" transform="rotate(-25 {hx_} {hy})"/>'
            + symbol)
    return svg(size, size, body, defs)


def btn_libros():
    p, lt = HOME
    pd = dark(p, 0.2)

    def book(x, y, w, h, band):
        # white cover, coloured spine band on the left, page edges on the right
        lines = ''.join(f'<path d="M{x + w - 15},{y + h * f:.1f} H{x + w - 4}" stroke="{hx(lt)}" stroke-width="1.8" stroke-linecap="round"/>'
                        for f in (0.3, 0.5, 0.7))
        return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="5" fill="#FFFFFF"/>'
                f'<rect x="{x + 6}" y="{y}" width="7" height="{h}" fill="{hx(band)}"/>'
                f'<rect x="{x + w - 18}" y="{y + 3}" width="15" height="{h - 6}" rx="3" fill="#F6F1FA"/>' + lines)
    sym = (f'<path d="M30,87 H90" stroke="{hx(pd)}" stroke-width="3" stroke-linecap="round" opacity="0.5"/>' +
           book(30, 68, 60, 17, (255, 200, 90)) + book(36, 50, 52, 17, (244, 150, 180)) +
           f'<g transform="rotate(-8 58 40)">{book(32, 32, 50, 16, (128, 169, 215))}</g>')
    return round_button(p, sym)


def btn_editorial():
    w = 'stroke="#FFFFFF" fill="none" stroke-linecap="round"'
    sym = (f'<circle cx="60" cy="56" r="27" {w} stroke-width="5.5"/>'
           f'<ellipse cx="60" cy="56" rx="11" ry="27" {w} stroke-width="4.5"/>'
           f'<path d="M33,56 H87 M38,42 Q60,48 82,42 M38,70 Q60,64 82,70" {w} stroke-width="4.5"/>')
    return round_button(HOME[0], sym)


def btn_info():
    sym = ('<circle cx="60" cy="33" r="8" fill="#FFFFFF"/>'
           '<path d="M50,49 H63 V75 H68 V81 H50 V75 H55 V55 H50Z" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="4" stroke-linejoin="round"/>')
    return round_button(HOME[0], sym)


def btn_cerrar():
    sym = ('<path d="M43,39 L77,73 M77,39 L43,73" stroke="#FFFFFF" stroke-width="13" stroke-linecap="round"/>')
    return round_button(CORAL, sym)


def btn_atras():
    g = hx((80, 80, 80))
    sym = (f'<path d="M82,56 H44" stroke="{g}" stroke-width="13" stroke-linecap="round"/>'
           f'<path d="M60,36 L40,56 L60,76" fill="none" stroke="{g}" stroke-width="13" stroke-linecap="round" stroke-linejoin="round"/>')
    return round_button((250, 250, 250), sym, outline=(196, 196, 204), gtop=(255, 255, 255), gbot=(232, 232, 238))


# ---------------------------------------------------------------- tintable shapes
def panel():
    return svg(96, 96, '<rect x="0" y="0" width="96" height="96" rx="28" fill="#FFFFFF"/>', shadow=False)


def barra():
    return svg(64, 64, '<rect x="0" y="0" width="64" height="64" rx="16" fill="#FFFFFF"/>', shadow=False)


def blanco():
    return svg(8, 8, '<rect x="0" y="0" width="8" height="8" fill="#FFFFFF"/>', shadow=False)


def sombra():
    defs = ('<filter id="bl" x="0" y="0" width="96" height="96" filterUnits="userSpaceOnUse">'
            '<feGaussianBlur stdDeviation="4.5"/></filter>\n')
    return svg(96, 96, '<rect x="14" y="14" width="68" height="68" rx="18" fill="#000000" fill-opacity="0.25" filter="url(#bl)"/>',
               defs, shadow=False)


# ---------------------------------------------------------------- proximamente 260x200
def proximamente():
    p, lt = HOME
    defs = (rgrad('bgc', [(0, WHITE), (0.7, lite(lt, 0.4)), (1, lt)]) +
            vgrad('handle', [(0, (240, 176, 104)), (1, (206, 128, 64))], 0, 0, 1, 0) +
            vgrad('ferr', [(0, (236, 236, 242)), (1, (176, 176, 190))], 0, 0, 1, 0))
    bg = f'<g filter="url(#sh)"><circle cx="130" cy="98" r="88" fill="url(#bgc)" stroke="{hx(lite(p, 0.2))}" stroke-width="{OUT}"/></g>'
    # painted rainbow swoosh in the level colours
    arcs = ''
    cols = [HOME[0], LEVELS[1][0], LEVELS[3][0], LEVELS[2][0]]
    for i, col in enumerate(cols):
        rr = 62 - i * 10
        if i == 0:   # the outer band is still being painted
            a = math.radians(38)
            end = f'{130 + rr * math.cos(a):.1f},{136 - rr * math.sin(a):.1f}'
            arcs += (f'<path d="M{130 - rr},136 A{rr},{rr} 0 0 1 {end}" fill="none" stroke="{hx(col)}" '
                     f'stroke-width="10" stroke-linecap="round"/>')
        else:
            arcs += (f'<path d="M{130 - rr},136 A{rr},{rr} 0 0 1 {130 + rr},136" fill="none" stroke="{hx(col)}" '
                     f'stroke-width="10" stroke-linecap="round"/>')
    paint = HOME[0]
    a = math.radians(38)
    tip = (130 + 62 * math.cos(a) + 2, 136 - 62 * math.sin(a) + 1)
    th = math.radians(-38)
    dx, dy = math.sin(th), -math.cos(th)
    ox, oy = tip[0] - 58 * dx * 0.9, tip[1] - 58 * dy * 0.9
    brush = (f'<g transform="translate({ox:.1f},{oy:.1f}) rotate(-38) scale(0.9)">'
             f'<rect x="-8" y="-8" width="16" height="50" rx="8" fill="url(#handle)" stroke="{hx(SOIL_D)}" stroke-width="{OUT / 0.9:.2f}"/>'
             f'<rect x="-10" y="-26" width="20" height="22" rx="4" fill="url(#ferr)" stroke="{hx((110, 110, 128))}" stroke-width="{DET / 0.9:.2f}"/>'
             f'<path d="M-10,-26 C-12,-40 -6,-52 0,-60 C6,-52 12,-40 10,-26Z" fill="{hx(paint)}" '
             f'stroke="{hx(dark(paint))}" stroke-width="{DET / 0.9:.2f}" stroke-linejoin="round"/>'
             f'<path d="M-4,-30 C-5,-40 -2,-48 0,-52" fill="none" stroke="#FFFFFF" stroke-width="2.5" stroke-linecap="round" opacity="0.6"/>'
             f'<circle cx="0" cy="34" r="3" fill="{hx(SOIL_D)}"/>'
             f'</g>')
    stars = (star(72, 58, 15, GOLD, GOLD_D, DET) + star(186, 46, 11, GOLD, GOLD_D, DET) + star(116, 30, 8, (255, 224, 120), GOLD_D, 3) +
             sparkle(150, 70, 7, WHITE) + sparkle(56, 118, 7, GOLD) + sparkle(210, 92, 6, PINK) + sparkle(96, 84, 5, WHITE))
    drops = (f'<circle cx="92" cy="162" r="5" fill="{hx(LEVELS[1][0])}"/><circle cx="108" cy="168" r="3.5" fill="{hx(PINK)}"/>'
             f'<circle cx="150" cy="166" r="4" fill="{hx(LEVELS[3][0])}"/>')
    return svg(260, 200, bg + arcs + stars + drops + brush, defs)


# ---------------------------------------------------------------- backgrounds
def cloud(x, y, s, op=0.92):
    parts = [(0, 0, 34), (34, -14, 30), (66, 0, 26), (-30, 8, 22), (92, 10, 18)]
    c = ''.join(f'<circle cx="{cx}" cy="{cy}" r="{r}"/>' for cx, cy, r in parts)
    return (f'<g transform="translate({x},{y}) scale({s})" opacity="{op}">'
            f'<g fill="#E9DDF2" transform="translate(0,6)">{c}<rect x="-30" y="0" width="122" height="30" rx="15"/></g>'
            f'<g fill="#FFFFFF">{c}<rect x="-30" y="0" width="122" height="30" rx="15"/></g></g>')


def fondo_main():
    defs = (vgrad('sky', [(0, (150, 172, 226)), (0.3, (196, 186, 232)), (0.55, (246, 210, 214)),
                          (0.72, (255, 228, 190)), (1, (255, 242, 204))]) +
            rgrad('sun', [(0, (255, 252, 228), 1), (0.25, (255, 240, 190), 0.85), (1, (255, 226, 170), 0)],
                  512, 600, 520, user=True) +
            rgrad('ray', [(0, WHITE, 0.4), (0.55, WHITE, 0.12), (1, WHITE, 0.02)], 512, 600, 700, user=True) +
            vgrad('h1', [(0, (206, 224, 170)), (1, (180, 210, 140))]) +
            vgrad('h2', [(0, (174, 214, 120)), (1, (142, 192, 92))]) +
            vgrad('h3', [(0, (146, 200, 96)), (1, (112, 170, 70))]) +
            vgrad('h4', [(0, (124, 186, 78)), (1, (96, 156, 60))]))
    rays = ''
    for i in range(-7, 8):
        a = math.radians(-90 + i * 12.5)
        w = math.radians(3.2)
        L = 900
        x1, y1 = 512 + L * math.cos(a - w), 600 + L * math.sin(a - w)
        x2, y2 = 512 + L * math.cos(a + w), 600 + L * math.sin(a + w)
        rays += f'<path d="M512,600 L{x1:.0f},{y1:.0f} L{x2:.0f},{y2:.0f}Z"/>'
    body = [f'<rect width="1024" height="768" fill="url(#sky)"/>',
            f'<g fill="url(#ray)">{rays}</g>',
            f'<rect width="1024" height="768" fill="url(#sun)"/>',
            cloud(96, 118, 1.15), cloud(858, 84, 0.95), cloud(28, 330, 0.7, 0.85), cloud(930, 298, 0.75, 0.85),
            sparkle(250, 60, 9, WHITE, 0.9), sparkle(790, 240, 7, WHITE, 0.8), sparkle(150, 250, 6, WHITE, 0.8),
            sparkle(960, 200, 6, WHITE, 0.8), sparkle(60, 40, 5, WHITE, 0.7)]
    # far hill with a little chapel
    body.append('<path d="M0,548 C130,500 280,512 400,540 C520,566 640,560 720,534 C820,500 940,500 1024,520 L1024,768 L0,768Z" fill="url(#h1)"/>')
    chapel = ('<g transform="translate(880,486)">'
              '<rect x="-18" y="0" width="36" height="28" fill="#FFFFFF" stroke="#B9A6C8" stroke-width="2.5"/>'
              '<path d="M-24,2 L0,-16 L24,2Z" fill="#C98B9B" stroke="#A66A7C" stroke-width="2.5" stroke-linejoin="round"/>'
              '<rect x="-6" y="-34" width="12" height="20" fill="#FFFFFF" stroke="#B9A6C8" stroke-width="2.5"/>'
              '<path d="M-9,-33 L0,-42 L9,-33Z" fill="#C98B9B" stroke="#A66A7C" stroke-width="2.5" stroke-linejoin="round"/>'
              '<path d="M0,-43 V-56 M-5,-51 H5" stroke="#E0A93A" stroke-width="3" stroke-linecap="round"/>'
              '<path d="M-4,28 V18 A4,4 0 0 1 4,18 V28Z" fill="#C9A0D6"/>'
              '<circle cx="0" cy="-25" r="3" fill="#FFE08A"/></g>')
    body.append(chapel)
    # little round trees on the far hill
    for x, y, s in [(150, 512, 1.0), (182, 518, 0.8), (640, 548, 0.85)]:
        body.append(f'<g transform="translate({x},{y}) scale({s})"><rect x="-3" y="-4" width="6" height="16" rx="3" fill="#A27A5A"/>'
                    f'<circle cx="0" cy="-14" r="15" fill="#8CBF62"/><circle cx="-5" cy="-19" r="6" fill="#A9D47E"/></g>')
    body.append('<path d="M0,612 C160,566 330,584 500,616 C660,646 820,590 1024,594 L1024,768 L0,768Z" fill="url(#h2)"/>')
    body.append('<path d="M0,690 C180,650 370,668 560,696 C760,724 900,664 1024,668 L1024,768 L0,768Z" fill="url(#h3)"/>')
    body.append('<path d="M0,748 C220,720 420,730 620,752 C800,770 920,734 1024,738 L1024,768 L0,768Z" fill="url(#h4)"/>')
    # flowers scattered on the hills
    fl = ''
    import random
    rnd = random.Random(7)
    cols = [(255, 255, 255), (255, 214, 110), (244, 160, 196), (200, 170, 230)]
    spots = [(60, 660), (120, 680), (230, 648), (300, 690), (410, 640), (700, 640), (790, 690), (860, 626),
             (930, 660), (990, 640), (40, 740), (160, 730), (350, 720), (480, 728), (600, 740), (760, 742),
             (880, 718), (980, 716), (540, 672), (650, 700)]
    for x, y in spots:
        col = rnd.choice(cols)
        r = rnd.uniform(3.2, 5)
        fl += ''.join(f'<circle cx="{x + r * math.cos(math.radians(a)):.1f}" cy="{y + r * math.sin(math.radians(a)):.1f}" r="{r * 0.75:.1f}" fill="{hx(col)}"/>'
                      for a in range(0, 360, 72))
        fl += f'<circle cx="{x}" cy="{y}" r="{r * 0.6:.1f}" fill="#FFC93C"/>'
    body.append(fl)
    # a small dove gliding on the right
    body.append(dove(944, 404, 1.15))
    return svg(1024, 768, '\n'.join(body), defs, shadow=False)


def fondo_seccion():
    c = (236, 231, 242)
    c2 = (243, 237, 226)
    import random
    rnd = random.Random(3)
    items = []
    # a loose, hand-scattered feel: jittered grid of small motifs in one 256 px tile
    for gy in range(4):
        for gx in range(4):
            x = gx * 64 + 32 + rnd.uniform(-14, 14)
            y = gy * 64 + 32 + rnd.uniform(-14, 14)
            kind = (gx + 2 * gy + rnd.randint(0, 2)) % 5
            col = c if (gx + gy) % 2 == 0 else c2
            if kind == 0:
                items.append(f'<polygon points="{star_pts(x, y, rnd.uniform(7, 10))}" fill="{hx(col)}" stroke="{hx(col)}" stroke-width="3" stroke-linejoin="round"/>')
            elif kind == 1:
                items.append(note(x - 6, y + 10, rnd.uniform(0.45, 0.6), col))
            elif kind == 2:
                items.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{rnd.uniform(2.5, 4):.1f}" fill="{hx(col)}"/>')
            elif kind == 3:
                items.append(sparkle(round(x, 1), round(y, 1), rnd.uniform(5, 7), col))
            else:
                items.append(note(x - 12, y + 10, 0.45, col, double=True))
    tile = ''.join(items)
    defs = (vgrad('bg', [(0, (254, 252, 250)), (1, (246, 243, 240))]) +
            f'<pattern id="pt" width="256" height="256" patternUnits="userSpaceOnUse" patternTransform="rotate(-8)">{tile}</pattern>\n' +
            rgrad('glow', [(0, WHITE, 0.9), (1, WHITE, 0)], 512, 260, 520, user=True))
    body = ('<rect width="1024" height="768" fill="url(#bg)"/>'
            '<rect width="1024" height="768" fill="url(#pt)"/>'
            '<rect width="1024" height="768" fill="url(#glow)"/>')
    return svg(1024, 768, body, defs, shadow=False)


# ---------------------------------------------------------------- title 640x200
def titulo():
    defs = (vgrad('tg', [(0, (255, 214, 84)), (0.5, (250, 160, 40)), (1, (236, 98, 86))]) +
            '<filter id="ts" x="-10%" y="-20%" width="120%" height="150%" color-interpolation-filters="sRGB">'
            '<feGaussianBlur in="SourceAlpha" stdDeviation="4"/><feOffset dy="5" result="b"/>'
            '<feFlood flood-color="#3A2458" flood-opacity="0.35"/><feComposite in2="b" operator="in"/>'
            '<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>\n' +
            rgrad('sg', [(0, (255, 250, 220), 1), (1, (255, 240, 170), 0)]))
    t = 'x="318" y="140" font-family="Andika" font-weight="bold" font-size="108" text-anchor="middle" letter-spacing="1"'
    body = (f'<g filter="url(#ts)"><text {t} fill="#FFFFFF" stroke="#7A4F96" stroke-width="22" stroke-linejoin="round">Cantaluz</text></g>'
            f'<text {t} fill="#FFFFFF" stroke="#FFFFFF" stroke-width="12" stroke-linejoin="round">Cantaluz</text>'
            f'<text {t} fill="url(#tg)">Cantaluz</text>'
            # shine on the letters
            f'<circle cx="596" cy="46" r="40" fill="url(#sg)"/>'
            + star(596, 46, 24, GOLD, GOLD_D, DET)
            + sparkle(562, 20, 8, WHITE) + sparkle(626, 84, 6, WHITE) + sparkle(70, 34, 7, WHITE) +
            note(36, 104, 1.35, (150, 112, 200), (255, 255, 255), halo=True) +
            note(22, 178, 1.0, (240, 120, 110), (255, 255, 255), double=True, halo=True) +
            note(598, 166, 1.25, (110, 154, 206), (255, 255, 255), halo=True))
    return svg(640, 200, body, defs, shadow=False)


# ---------------------------------------------------------------- karaoke badges 150x150
def karaoke_art(level, g):
    strong, light = LEVELS[level]
    ds = dark(strong)
    x, y, r = g.c, g.cy, g.r
    m_defs, mic = microphone(strong, x + 0.12 * r, y + 0.02 * r, -20, 0.6, hand=light)
    acc, acc_d = ((240, 110, 96), (176, 62, 56)) if level == 2 else (GOLD, GOLD_D)
    plant = motif(level, x - 0.5 * r, g.hill_y + 4 * g.k, 0.36, line=0.6)
    notes = (note(x + 0.48 * r, y - 0.02 * r, 0.62, WHITE, ds, double=True) +
             note(x - 0.66 * r, y - 0.48 * r, 0.48, acc, acc_d))
    sp = sparkle(x + 0.58 * r, y - 0.56 * r, 5 * g.k, WHITE, 0.9)
    return m_defs, plant, mic + notes + sp


# ---------------------------------------------------------------- prayer panel pictures 170x170
# Warm, calm scenes in the level's badge: level 1 a small child praying by a candle,
# level 2 a child kneeling under the dove, level 3 an open Bible with a rosary, a candle
# and light from above.
CANDLE_S = 0.62


def prayer_art(level, g):
    strong, light = LEVELS[level]
    # the level 1 child fills the disk's foot in the tile's blue; the kneeling one stands against it in pale
    cloth = (lite(strong, 0.15), strong) if level == 1 else (lite(light, 0.6), light)
    c_defs, flame = candle(strong, CANDLE_S)
    defs = (c_defs + vgrad('shirt', [(0, cloth[0]), (1, cloth[1])]) +
            rgrad('soft', [(0, (255, 246, 214), 0.9), (1, (255, 246, 214), 0)]))
    s_defs, clipped, over = PRAYER_SCENES[level](level, g, flame)
    return defs + s_defs, clipped, over


def candle_at(flame, x, y):
    """The candle of candle(strong, CANDLE_S) with its dish centred at (x, y)."""
    return place(flame, x - 150 * CANDLE_S, y - 130 * CANDLE_S, CANDLE_S)


def prayer_child(level, g, flame):
    strong = LEVELS[level][0]
    x, y, r, k = g.c, g.cy, g.r, g.k
    s = 0.68
    body, head = praying_child(strong, s)
    px, py = x - 0.12 * r - 80 * s, y + 0.14 * r - 68 * s   # puts the head centre at (x - 0.12 r, y + 0.14 r)
    glow = f'<circle cx="{num(x)}" cy="{num(y - 0.1 * r)}" r="{num(0.9 * r)}" fill="url(#soft)"/>'
    clipped = glow + place(body, px, py, s) + motif(level, x - 0.7 * r, g.hill_y + 4 * k, 0.34, line=0.6)
    over = (place(head, px, py, s) + candle_at(flame, x + 0.62 * r, g.hill_y + 6 * k) +
            sparkle(x + 0.2 * r, y - 0.62 * r, 5 * k, GOLD) + sparkle(x - 0.66 * r, y - 0.4 * r, 4 * k, WHITE))
    return '', clipped, over


def prayer_dove(level, g, flame):
    strong, light = LEVELS[level]
    x, y, r, k = g.c, g.cy, g.r, g.k
    s = 0.6
    child = place(kneeling_child(strong, light, s), x - 0.22 * r, g.hill_y - 2 * k, s)
    ds, dx, dy = 0.54, x + 0.46 * r, y - 0.5 * r
    bird = f'<g transform="translate({num(dx)},{num(dy)}) scale(-1,1)">{dove(0, 0, ds, DET / ds, hx(dark(strong, 0.1)))}</g>'
    halo = (f'<circle cx="{num(dx)}" cy="{num(dy)}" r="{num(0.42 * r)}" fill="url(#soft)"/>' +
            rays(dx, dy, 17 * k, 24 * k, 200, 340, 5))
    clipped = halo + motif(level, x + 0.5 * r, g.hill_y + 4 * k, 0.3, line=0.6)
    over = child + bird + sparkle(x - 0.6 * r, y - 0.3 * r, 4 * k, WHITE) + sparkle(x + 0.22 * r, y + 0.02 * r, 4.5 * k, GOLD)
    return '', clipped, over


def rosary(ox, oy, r):
    """Rosary lying on the ground: a ring of beads centred at (ox, oy), a short tail and the cross."""
    bead, gap = (150, 110, 170), 0.065 * r
    spots = [(ox + 0.2 * r * math.cos(math.radians(a)), oy + gap * math.sin(math.radians(a)), 2.4) for a in range(0, 360, 24)]
    spots += [(ox - 0.06 * r - 0.1 * r * t, oy + gap + 0.045 * r * t, 2.4 if t < 1 else 3) for t in (0.3, 0.65, 1)]
    beads = ''.join(f'<circle cx="{num(px)}" cy="{num(py)}" r="{rr}" fill="{hx(lite(bead, 0.25))}" stroke="{hx(dark(bead))}" '
                    f'stroke-width="1.5"/>' for px, py, rr in spots)
    cx, cy = ox - 0.16 * r - 6, oy + gap + 0.06 * r + 4
    arms = f'M{num(cx)},{num(cy - 6)} V{num(cy + 8)} M{num(cx - 4.5)},{num(cy - 1.5)} H{num(cx + 4.5)}'
    return (beads + f'<g transform="rotate(-30 {num(cx)} {num(cy)})">'
            f'<path d="{arms}" stroke="{hx(dark(bead))}" stroke-width="5" stroke-linecap="round"/>'
            f'<path d="{arms}" stroke="{hx(GOLD)}" stroke-width="2.4" stroke-linecap="round"/></g>')


def prayer_bible(level, g, flame):
    strong = LEVELS[level][0]
    x, y, r, k = g.c, g.cy, g.r, g.k
    s = 0.42
    bx, by = x - 0.04 * r, g.hill_y - 2 * k          # foot of the book's spine
    sx, sy = x, y - 1.3 * r                          # where the light comes from, above the disk
    fan = ''
    for i in range(-3, 4):
        a, w = math.radians(90 + i * 16), math.radians(4.5)
        fan += (f'<path d="M{num(sx)},{num(sy)} L{num(sx + 3 * r * math.cos(a - w))},{num(sy + 3 * r * math.sin(a - w))} '
                f'L{num(sx + 3 * r * math.cos(a + w))},{num(sy + 3 * r * math.sin(a + w))}Z"/>')
    defs = BOOK_PAGES + rgrad('beam', [(0, WHITE, 0.75), (0.6, WHITE, 0.25), (1, WHITE, 0)], sx, sy, 2.2 * r, user=True)
    # a cross on the left page, lines of text on the right, a ribbon marker
    page = (f'<path d="M52,72 H80 M66,60 V96" stroke="{hx(GOLD)}" stroke-width="{num(7 / s)}" stroke-linecap="round"/>'
            f'<path d="M52,72 H80 M66,60 V96" stroke="{hx(GOLD_D)}" stroke-width="{num(2.2 / s)}" stroke-linecap="round" opacity="0.5"/>' +
            ''.join(f'<path d="M114,{yy} C128,{yy - 4} 142,{yy - 5} 154,{yy - 3}" fill="none" stroke="{hx(lite(strong, 0.2))}" '
                    f'stroke-width="{num(3 / s)}" stroke-linecap="round"/>' for yy in (66, 80, 94, 108)) +
            f'<path d="M96,126 L96,150 L102,144 L108,150 L108,128" fill="{hx(CORAL)}" stroke="{hx(dark(CORAL))}" '
            f'stroke-width="{num(DET / s)}" stroke-linejoin="round"/>')
    book = place(open_book(strong, s) + page, bx - 100 * s, by - 136 * s, s)
    clipped = f'<g fill="url(#beam)">{fan}</g>' + motif(level, x - 0.7 * r, g.hill_y + 4 * k, 0.3, line=0.6)
    over = (book + rosary(bx + 0.2 * r, by + 0.15 * r, r) + candle_at(flame, x + 0.68 * r, g.hill_y + 6 * k) +
            sparkle(x - 0.36 * r, y - 0.6 * r, 4.5 * k, GOLD) + sparkle(x + 0.4 * r, y - 0.66 * r, 4 * k, WHITE))
    return defs, clipped, over


PRAYER_SCENES = {1: prayer_child, 2: prayer_dove, 3: prayer_bible}


# ---------------------------------------------------------------- audio player
# The app tints btn_media and barra_progreso with the level colour (a multiply), so they
# are drawn in white and light greys: white becomes the level colour, grey its shade.
MEDIA = 84
MEDIA_R = 31         # disc radius; the outline reaches MEDIA_R + OUT / 2
ICON = 40


def btn_media():
    rim = f'<circle cx="{MEDIA // 2}" cy="{MEDIA // 2}" r="{MEDIA_R - 4}" fill="none" stroke="#FFFFFF" stroke-width="2" opacity="0.55"/>'
    return round_button((236, 236, 240), rim, outline=(180, 178, 190), gtop=(246, 246, 248), gbot=(212, 210, 220),
                        size=MEDIA, r=MEDIA_R, lift=0, shine=0.85)


def btn_media_bloqueado():
    # covers btn_media's disc and outline exactly; the dots sit below the symbol, which shows faded through
    c = MEDIA // 2
    dots = ''.join(f'<circle cx="{c + dx}" cy="{c + 22}" r="3" fill="{hx((142, 140, 154))}"/>' for dx in (-9, 0, 9))
    body = f'<circle cx="{c}" cy="{c}" r="{MEDIA_R + OUT / 2}" fill="#FFFFFF" opacity="0.6"/>' + dots
    return svg(MEDIA, MEDIA, body, shadow=False)


ICON_STYLE = 'fill="#FFFFFF" stroke="#FFFFFF" stroke-linejoin="round"'
ICON_SHADOW = drop_shadow('ish', 0.8, 1.2, 0.35)


def icon(shape):
    """White media symbol with a faint plum edge and a tiny shadow, so it reads on any tint."""
    edge = shape.replace(ICON_STYLE, 'fill="none" stroke="#2B2140" stroke-opacity="0.22" stroke-linejoin="round"')
    return svg(ICON, ICON, f'<g filter="url(#ish)">{edge}{shape}</g>', ICON_SHADOW, shadow=False)


def icono_play():
    # the triangle's weight is on its left, so it sits right of the middle to look centred
    return icon(f'<path d="M12.5,8.5 L32,20 L12.5,31.5Z" {ICON_STYLE} stroke-width="6"/>')


def icono_pause():
    return icon(f'<rect x="9" y="7.5" width="6" height="25" rx="2" {ICON_STYLE} stroke-width="3"/>'
                f'<rect x="25" y="7.5" width="6" height="25" rx="2" {ICON_STYLE} stroke-width="3"/>')


def icono_stop():
    return icon(f'<rect x="9.5" y="9.5" width="21" height="21" rx="3.5" {ICON_STYLE} stroke-width="3"/>')


def barra_progreso():
    # nine-slice track: the rounded ends stay inside the outer 10 px, every column between is the same
    defs = (vgrad('tk', [(0, (204, 202, 212)), (0.4, (228, 227, 234)), (1, (248, 248, 250))]) +
            '<clipPath id="tc"><rect x="1.5" y="1.5" width="197" height="17" rx="8.5"/></clipPath>\n')
    body = ('<rect x="1.5" y="1.5" width="197" height="17" rx="8.5" fill="url(#tk)"/>'
            '<g clip-path="url(#tc)"><rect x="-10" y="-3" width="220" height="9" rx="4.5" fill="none" stroke="#2B2140" '
            'stroke-opacity="0.12" stroke-width="4"/></g>'
            '<path d="M8,15.5 H192" stroke="#FFFFFF" stroke-width="1.6" stroke-linecap="round" opacity="0.9"/>'
            '<rect x="1.5" y="1.5" width="197" height="17" rx="8.5" fill="none" stroke="#BCBAC8" stroke-width="2.5"/>')
    return svg(200, 20, body, defs, shadow=False)


def bola_progreso():
    defs = drop_shadow('ksh', 1.4, 1.6, 0.3) + rgrad('kb', [(0, WHITE), (0.6, (250, 250, 252)), (1, (224, 222, 232))], 0.4, 0.35, 0.65)
    body = ('<g filter="url(#ksh)"><circle cx="18" cy="17.5" r="12" fill="url(#kb)" stroke="#B4B1C2" stroke-width="2.5"/></g>'
            '<ellipse cx="14" cy="12.5" rx="5" ry="3" fill="#FFFFFF" transform="rotate(-30 14 12.5)"/>')
    return svg(36, 36, body, defs, shadow=False)


def cd():
    # It spins in the app, so it is drawn about its exact centre, its shadow has no offset
    # and the sheen is lopsided: a symmetric shine would look still while turning.
    c, R, hole, hub, label = 50, 46, 7.5, 15, 25
    spectrum = [(255, 140, 180), (255, 180, 120), (255, 226, 110), (160, 230, 150), (120, 210, 235), (140, 160, 250), (200, 150, 240)]

    def wedge(a0, a1, col, op):
        p0, p1 = math.radians(a0), math.radians(a1)
        return (f'<path d="M{c},{c} L{c + 60 * math.cos(p0):.1f},{c + 60 * math.sin(p0):.1f} '
                f'A60,60 0 0 1 {c + 60 * math.cos(p1):.1f},{c + 60 * math.sin(p1):.1f}Z" fill="{hx(col)}" opacity="{op}"/>')

    # a broad rainbow fan at the upper left with a white glint, a narrow faint one at the lower right
    sheen = (''.join(wedge(180 + i * 14, 196 + i * 14, col, 0.6) for i, col in enumerate(spectrum)) +
             ''.join(wedge(18 + i * 9, 29 + i * 9, col, 0.4) for i, col in enumerate(spectrum[2:6])) +
             wedge(226, 240, WHITE, 0.9) + wedge(50, 56, WHITE, 0.5))
    line = (160, 162, 180)
    defs = ('<filter id="soft" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="3"/></filter>\n' +
            vgrad('silver', [(0, (248, 249, 252)), (0.5, (222, 225, 234)), (1, (198, 202, 216))], 0.15, 0, 0.85, 1) +
            rgrad('lab', [(0, (255, 248, 226)), (1, (255, 222, 150))]) +
            f'<mask id="hole"><rect width="100" height="100" fill="#FFFFFF"/><circle cx="{c}" cy="{c}" r="{hole}" fill="#000000"/></mask>\n'
            f'<clipPath id="data"><path d="M{c - R},{c} A{R},{R} 0 1 1 {c + R},{c} A{R},{R} 0 1 1 {c - R},{c}Z '
            f'M{c - label},{c} A{label},{label} 0 1 0 {c + label},{c} A{label},{label} 0 1 0 {c - label},{c}Z"/></clipPath>\n')
    grooves = ''.join(f'<circle cx="{c}" cy="{c}" r="{rr}" fill="none" stroke="#FFFFFF" stroke-width="1" opacity="0.3"/>'
                      for rr in (30, 35, 40))
    body = (f'<g mask="url(#hole)">'
            f'<circle cx="{c}" cy="{c}" r="{R + 1}" fill="#2B2140" opacity="0.22" filter="url(#soft)"/>'
            f'<circle cx="{c}" cy="{c}" r="{R}" fill="url(#silver)"/>'
            f'<g clip-path="url(#data)"><g filter="url(#soft)">{sheen}</g>{grooves}</g>'
            f'<circle cx="{c}" cy="{c}" r="{label}" fill="url(#lab)" stroke="{hx(lite(GOLD_D, 0.3))}" stroke-width="2"/>'
            + note(c - 1.5, c - 15.5, 0.32, HOME[0]) + sparkle(c + 15, c + 10, 3.5, WHITE) +
            f'<circle cx="{c}" cy="{c}" r="{hub}" fill="#F4F5F9" stroke="{hx(lite(line, 0.4))}" stroke-width="1.5"/>'
            f'<circle cx="{c}" cy="{c}" r="{R}" fill="none" stroke="{hx(line)}" stroke-width="{DET}"/>'
            f'<circle cx="{c}" cy="{c}" r="{hole}" fill="none" stroke="{hx(line)}" stroke-width="2.5"/>'
            f'</g>')
    return svg(100, 100, body, defs, shadow=False)


# ---------------------------------------------------------------- videos screen
TRASH = ('<path d="M40,44 H80 M52,44 V38 H68 V44" fill="none" stroke="#FFFFFF" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>'
         '<path d="M45,50 L49,84 H71 L75,50Z" fill="#FFFFFF"/>')


def borrar(active):
    """The delete-mode button: a bin on white; on red while delete mode is on."""
    if active:
        sym = TRASH.replace('#FFFFFF', '#FFFFFF')
        return round_button(CORAL, sym)
    g = hx(CORAL)
    sym = TRASH.replace('#FFFFFF', g)
    return round_button((250, 250, 250), sym, outline=(196, 196, 204), gtop=(255, 255, 255), gbot=(232, 232, 238))


def btn_play_video():
    sym = f'<path d="M51,37 L82,56 L51,75Z" fill="{hx(CORAL)}" stroke="{hx(CORAL)}" stroke-width="8" stroke-linejoin="round"/>'
    return round_button((255, 255, 255), sym, outline=(255, 255, 255), gtop=(255, 255, 255), gbot=(238, 234, 244), shine=0.0)


def icono_descargar():
    return svg(32, 32, '<path d="M16,5 V20 M9,14 L16,21 L23,14" fill="none" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round" '
               'stroke-linejoin="round"/><path d="M6,26 H26" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round"/>', shadow=False)


def icono_papelera():
    return svg(32, 32, '<path d="M7,9 H25 M12,9 V6 H20 V9" fill="none" stroke="#FFFFFF" stroke-width="3" stroke-linecap="round" '
               'stroke-linejoin="round"/><path d="M9,12 L11,27 H21 L23,12Z" fill="#FFFFFF"/>', shadow=False)


def icono_guardado():
    """A stored video: a green disc with a white tick."""
    return svg(32, 32, f'<circle cx="16" cy="16" r="14" fill="{hx(LEAF)}" stroke="{hx(LEAF_D)}" stroke-width="2"/>'
               '<path d="M9,16.5 L14,21 L23,11" fill="none" stroke="#FFFFFF" stroke-width="3.5" stroke-linecap="round" '
               'stroke-linejoin="round"/>', shadow=False)


def disco_progreso():
    """The dark disc behind a download's percentage, with a light ring."""
    return svg(96, 96, '<circle cx="48" cy="48" r="44" fill="#2B2140" fill-opacity="0.62"/>'
               '<circle cx="48" cy="48" r="40" fill="none" stroke="#FFFFFF" stroke-opacity="0.7" stroke-width="4" '
               'stroke-dasharray="188 64" stroke-linecap="round"/>', shadow=False)


def marco_portada():
    """The frame round a cover: a white rounded border, clear inside (nine-slice)."""
    return svg(64, 64, '<rect x="2" y="2" width="60" height="60" rx="12" fill="none" stroke="#FFFFFF" stroke-width="4"/>'
               '<rect x="4.5" y="4.5" width="55" height="55" rx="10" fill="none" stroke="#3E2C52" stroke-opacity="0.18" stroke-width="1.5"/>',
               shadow=False)


# ---------------------------------------------------------------- video covers 200x128
# Each cover: a sky of its own, gentle hills, and the subject's picture in the middle.
def cv_fig(x, y, col, s=1, halo=False, arms_up=False):
    """A child figure (feet at y): round head, bell body."""
    k = s
    body = (f'<path d="M{x - 13 * k},{y} C{x - 12 * k},{y - 20 * k} {x - 8 * k},{y - 30 * k} {x},{y - 31 * k} '
            f'C{x + 8 * k},{y - 30 * k} {x + 12 * k},{y - 20 * k} {x + 13 * k},{y}Z" fill="{hx(col)}" stroke="{hx(dark(col))}" stroke-width="{DET}"/>')
    head = f'<circle cx="{x}" cy="{y - 39 * k}" r="{9.5 * k}" fill="{hx(SKIN)}" stroke="{hx(SKIN_D)}" stroke-width="{DET * 0.8}"/>'
    hair = f'<path d="M{x - 9.5 * k},{y - 40 * k} A{9.5 * k},{9.5 * k} 0 0 1 {x + 9.5 * k},{y - 40 * k} Q{x},{y - 45 * k} {x - 9.5 * k},{y - 40 * k}Z" fill="{hx(HAIR)}"/>'
    ring = (f'<ellipse cx="{x}" cy="{y - 52 * k}" rx="{9 * k}" ry="{3 * k}" fill="none" stroke="{hx(GOLD)}" stroke-width="3"/>' if halo else '')
    arms = (f'<path d="M{x - 9 * k},{y - 24 * k} L{x - 18 * k},{y - 40 * k} M{x + 9 * k},{y - 24 * k} L{x + 18 * k},{y - 40 * k}" '
            f'stroke="{hx(dark(col))}" stroke-width="{5 * k}" stroke-linecap="round"/>' if arms_up else '')
    return arms + body + head + hair + ring


def cv_church(strong):
    w, ds = hx(WHITE), hx(dark(strong))
    return (f'<path d="M70,104 V66 L100,42 L130,66 V104Z" fill="{w}" stroke="{ds}" stroke-width="{OUT}" stroke-linejoin="round"/>'
            f'<path d="M92,104 V86 A8,8 0 0 1 108,86 V104Z" fill="{hx(SOIL)}" stroke="{ds}" stroke-width="{DET}"/>'
            f'<path d="M100,42 V20 M92,28 H108" stroke="{hx(GOLD_D)}" stroke-width="5" stroke-linecap="round"/>'
            f'<circle cx="100" cy="64" r="7" fill="{hx(lite(strong, 0.2))}" stroke="{ds}" stroke-width="{DET}"/>')


def cv_cakes():
    out = ''
    for x, col in ((74, PINK), (100, GOLD), (126, (160, 120, 220))):
        out += (f'<path d="M{x - 14},96 L{x - 11},78 H{x + 11} L{x + 14},96Z" fill="{hx((236, 196, 140))}" stroke="{hx(SOIL_D)}" stroke-width="{DET}"/>'
                f'<path d="M{x - 13},80 C{x - 14},66 {x + 14},66 {x + 13},80Z" fill="{hx(col)}" stroke="{hx(dark(col))}" stroke-width="{DET}"/>'
                f'<circle cx="{x}" cy="68" r="3.5" fill="{hx(CORAL)}"/>')
    return out


def cv_book(strong):
    return place(open_book(strong), 20, 8, 0.8)


def cv_world():
    return (f'<circle cx="100" cy="66" r="32" fill="{hx((92, 160, 230))}" stroke="{hx((48, 96, 160))}" stroke-width="{OUT}"/>'
            f'<path d="M80,52 C90,44 100,52 96,62 C92,70 80,66 78,74 C72,66 72,58 80,52Z M108,74 C116,66 128,70 124,82 C118,92 106,90 108,74Z" '
            f'fill="{hx(LEAF)}" stroke="{hx(LEAF_D)}" stroke-width="{DET}"/>'
            f'<circle cx="140" cy="34" r="12" fill="{hx(GOLD)}" stroke="{hx(GOLD_D)}" stroke-width="{DET}"/>' + rays(140, 34, 16, 24, 0, 360, 8, GOLD, 3, 0.9))


def cv_heart(col=CORAL, x=100, y=70, s=1):
    return (f'<path d="M{x},{y + 26 * s} C{x - 40 * s},{y} {x - 30 * s},{y - 30 * s} {x},{y - 14 * s} '
            f'C{x + 30 * s},{y - 30 * s} {x + 40 * s},{y} {x},{y + 26 * s}Z" fill="{hx(col)}" stroke="{hx(dark(col))}" stroke-width="{OUT}" stroke-linejoin="round"/>'
            f'<ellipse cx="{x - 14 * s}" cy="{y - 10 * s}" rx="{6 * s}" ry="{3.5 * s}" fill="#FFFFFF" opacity="0.5" transform="rotate(-30 {x - 14 * s} {y - 10 * s})"/>')


def cv_cross_heart():
    return (f'<path d="M100,20 V100 M76,44 H124" stroke="{hx(SOIL_D)}" stroke-width="16" stroke-linecap="round"/>'
            f'<path d="M100,20 V100 M76,44 H124" stroke="{hx((196, 140, 84))}" stroke-width="9" stroke-linecap="round"/>' +
            cv_heart(CORAL, 100, 60, 0.45) + rays(100, 50, 40, 54, 200, 340, 7, GOLD, 3, 0.8))


def cv_mary(mantle=(92, 140, 220)):
    return (f'<path d="M100,32 C76,34 70,76 66,104 H134 C130,76 124,34 100,32Z" fill="{hx(mantle)}" stroke="{hx(dark(mantle))}" stroke-width="{OUT}"/>'
            f'<circle cx="100" cy="54" r="13" fill="{hx(SKIN)}" stroke="{hx(SKIN_D)}" stroke-width="{DET}"/>'
            f'<path d="M85,56 C86,38 114,38 115,56 C112,44 88,44 85,56Z" fill="{hx(WHITE)}"/>'
            f'<ellipse cx="100" cy="30" rx="16" ry="5" fill="none" stroke="{hx(GOLD)}" stroke-width="4"/>'
            + ''.join(star(x, y, 5, GOLD, GOLD_D, 2) for x, y in ((62, 36), (140, 40), (150, 76))))


def cv_manger():
    return (f'<path d="M60,104 L100,60 L140,104" fill="none" stroke="{hx(SOIL_D)}" stroke-width="9" stroke-linejoin="round"/>'
            f'<path d="M78,100 L84,84 H116 L122,100Z" fill="{hx((214, 170, 96))}" stroke="{hx(SOIL_D)}" stroke-width="{DET}"/>'
            f'<ellipse cx="100" cy="82" rx="14" ry="7" fill="{hx(WHITE)}" stroke="{hx((190, 170, 200))}" stroke-width="2"/>'
            f'<circle cx="100" cy="76" r="6" fill="{hx(SKIN)}" stroke="{hx(SKIN_D)}" stroke-width="2"/>'
            + star(100, 30, 13, GOLD, GOLD_D) + rays(100, 30, 16, 26, 0, 360, 10, GOLD, 2.5, 0.8))


def cv_angel():
    return (f'<path d="M96,58 C70,40 60,56 66,74 C76,70 88,68 96,66Z M104,58 C130,40 140,56 134,74 C124,70 112,68 104,66Z" '
            f'fill="{hx(WHITE)}" stroke="{hx((190, 170, 210))}" stroke-width="{DET}"/>' + cv_fig(100, 102, (250, 246, 255), 1.2, halo=True))


def cv_family():
    return cv_fig(72, 104, (92, 140, 220), 1.15) + cv_fig(128, 104, (176, 118, 66), 1.25) + cv_fig(100, 104, CORAL, 0.8) + \
        cv_heart(PINK, 100, 30, 0.3)


def cv_water():
    return (f'<path d="M100,24 C112,44 124,58 124,72 A24,24 0 0 1 76,72 C76,58 88,44 100,24Z" fill="{hx((120, 190, 240))}" '
            f'stroke="{hx((48, 110, 180))}" stroke-width="{OUT}"/>'
            f'<ellipse cx="90" cy="66" rx="5" ry="9" fill="#FFFFFF" opacity="0.6"/>' + dove(128, 20, 0.5))


def cv_sun_heart():
    return rays(100, 62, 34, 52, 0, 360, 16, GOLD, 4, 0.9) + cv_heart(CORAL, 100, 62, 0.75)


def cv_sower():
    return motif(1, 70, 104, 0.9) + motif(1, 130, 104, 0.7) + motif(2, 100, 104, 0.75) + \
        ''.join(f'<circle cx="{x}" cy="{y}" r="2.5" fill="{hx(SOIL_D)}"/>' for x, y in ((52, 60), (60, 52), (150, 56), (142, 66)))


def cv_hands():
    return rays(100, 66, 40, 56, 200, 340, 7, GOLD, 3, 0.8) + place(praying_hands(), -36, -120, 1.7)


def cv_friends(n=5):
    cols = [CORAL, (92, 140, 220), LEAF, GOLD_D, (160, 120, 220), PINK]
    xs = [100 + (i - (n - 1) / 2) * 24 for i in range(n)]
    return ''.join(cv_fig(x, 104, cols[i % len(cols)], 0.9 if i % 2 else 1.0) for i, x in enumerate(xs))


def cv_saints():
    return cv_fig(70, 104, (120, 100, 180), 1.05, halo=True) + cv_fig(130, 104, (196, 90, 70), 1.05, halo=True) + \
        cv_fig(100, 100, GOLD_D, 1.2, halo=True, arms_up=True)


def cv_nature():
    return motif(3, 64, 104, 0.55) + motif(2, 118, 104, 0.7) + flower(150, 92, 5, 1) + flower(90, 96, 5, 1, (255, 255, 255), (190, 160, 200))


def cv_boat(col=(196, 120, 70), storm=False):
    waves = ''.join(f'<path d="M{x},98 q10,-8 20,0 t20,0" fill="none" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round" opacity="0.9"/>'
                    for x in (30, 80, 130))
    sea = f'<rect x="0" y="92" width="200" height="40" fill="{hx((64, 130, 200))}"/>'
    boat = (f'<path d="M58,84 H142 L128,102 H72Z" fill="{hx(col)}" stroke="{hx(dark(col))}" stroke-width="{OUT}" stroke-linejoin="round"/>'
            f'<path d="M100,84 V34" stroke="{hx(SOIL_D)}" stroke-width="5"/>'
            f'<path d="M104,38 L132,78 H104Z" fill="{hx(WHITE)}" stroke="{hx((190, 170, 210))}" stroke-width="{DET}"/>')
    cloud = (f'<path d="M30,40 a14,14 0 0 1 26,-6 a12,12 0 0 1 20,8 H30Z" fill="{hx((140, 140, 170))}"/>'
             f'<path d="M52,44 l-6,14 h8 l-6,14" fill="none" stroke="{hx(GOLD)}" stroke-width="3"/>' if storm else '')
    return sea + boat + waves + cloud


def cv_tablets():
    t = ''
    for x in (74, 126):
        t += (f'<path d="M{x - 22},104 V50 A22,22 0 0 1 {x + 22},50 V104Z" fill="{hx((220, 214, 204))}" stroke="{hx((120, 110, 100))}" stroke-width="{OUT}"/>')
        t += ''.join(f'<path d="M{x - 12},{y} H{x + 12}" stroke="{hx((120, 110, 100))}" stroke-width="3" stroke-linecap="round"/>' for y in (56, 68, 80, 92))
    return t + rays(100, 30, 10, 22, 180, 360, 7, GOLD, 3, 0.9)


def cv_crown():
    return (f'<path d="M70,90 L66,50 L84,66 L100,42 L116,66 L134,50 L130,90Z" fill="{hx(GOLD)}" stroke="{hx(GOLD_D)}" stroke-width="{OUT}" stroke-linejoin="round"/>'
            + ''.join(f'<circle cx="{x}" cy="80" r="5" fill="{hx(c)}"/>' for x, c in ((84, CORAL), (100, (92, 140, 220)), (116, LEAF))) +
            f'<path d="M40,100 q20,-30 40,-6" fill="none" stroke="{hx(SOIL_D)}" stroke-width="4"/>')


def cv_fish():
    return (f'<path d="M110,64 C96,48 70,50 60,64 C70,78 96,80 110,64 L126,52 V76Z" fill="{hx((92, 160, 230))}" stroke="{hx((48, 96, 160))}" stroke-width="{OUT}" stroke-linejoin="round"/>'
            f'<circle cx="72" cy="62" r="3" fill="#2B2140"/>')


def cv_jars():
    out = ''
    for x in (72, 100, 128):
        out += (f'<path d="M{x - 10},58 H{x + 10} L{x + 8},64 C{x + 18},74 {x + 16},98 {x + 10},104 H{x - 10} C{x - 16},98 {x - 18},74 {x - 8},64Z" '
                f'fill="{hx((200, 140, 96))}" stroke="{hx(SOIL_D)}" stroke-width="{DET}"/>'
                f'<ellipse cx="{x}" cy="60" rx="9" ry="3" fill="{hx((150, 40, 90))}"/>')
    return out + ''.join(sparkle(x, y, 5, GOLD) for x, y in ((80, 40), (124, 34), (100, 28)))


def cv_tree_climber():
    return motif(3, 100, 106, 0.85) + cv_fig(112, 70, (140, 100, 60), 0.55)


def cv_house():
    return (f'<path d="M64,104 V66 L100,40 L136,66 V104Z" fill="{hx((250, 226, 190))}" stroke="{hx(SOIL_D)}" stroke-width="{OUT}" stroke-linejoin="round"/>'
            f'<path d="M58,68 L100,36 L142,68" fill="none" stroke="{hx(CORAL)}" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="M88,104 V78 H112 V104Z" fill="{hx(GOLD)}" stroke="{hx(SOIL_D)}" stroke-width="{DET}"/>'
            + cv_fig(150, 104, (120, 160, 90), 0.8) + cv_heart(PINK, 100, 24, 0.25))


def cv_bread_fish():
    loaves = ''.join(f'<ellipse cx="{x}" cy="{y}" rx="16" ry="10" fill="{hx((226, 170, 96))}" stroke="{hx(SOIL_D)}" stroke-width="{DET}"/>'
                     for x, y in ((68, 92), (94, 96), (120, 92), (80, 80), (106, 80)))
    basket = f'<path d="M52,92 H148 L138,110 H62Z" fill="{hx((180, 120, 60))}" stroke="{hx(SOIL_D)}" stroke-width="{OUT}"/>'
    return place(cv_fish(), 40, -26, 0.7) + place(cv_fish(), 86, -20, 0.6) + loaves + basket


def cv_palms():
    leaf_ = lambda x, r: (f'<g transform="rotate({r} {x} 104)"><path d="M{x},104 C{x - 4},70 {x},40 {x},28" fill="none" stroke="{hx(LEAF_D)}" stroke-width="4"/>'
                          + ''.join(f'<path d="M{x},{y} l-14,-6 M{x},{y} l14,-6" stroke="{hx(LEAF)}" stroke-width="5" stroke-linecap="round"/>' for y in range(40, 100, 10)) + '</g>')
    return leaf_(70, -20) + leaf_(130, 20) + cv_fig(100, 104, (250, 246, 255), 1.1)


def cv_supper():
    return (f'<rect x="44" y="84" width="112" height="10" rx="4" fill="{hx((180, 120, 60))}" stroke="{hx(SOIL_D)}" stroke-width="{DET}"/>'
            f'<path d="M88,50 H112 C112,66 106,72 100,72 C94,72 88,66 88,50Z M100,72 V82 M90,82 H110" fill="{hx(GOLD)}" stroke="{hx(GOLD_D)}" stroke-width="{DET}"/>'
            f'<ellipse cx="130" cy="78" rx="14" ry="7" fill="{hx((226, 170, 96))}" stroke="{hx(SOIL_D)}" stroke-width="{DET}"/>'
            + rays(100, 56, 16, 28, 200, 340, 7, GOLD, 3, 0.9))


def cv_tomb():
    return (f'<path d="M56,104 C56,56 144,56 144,104Z" fill="{hx((180, 176, 170))}" stroke="{hx((110, 104, 100))}" stroke-width="{OUT}"/>'
            f'<path d="M84,104 C84,80 116,80 116,104Z" fill="{hx((60, 50, 70))}"/>'
            f'<circle cx="138" cy="96" r="12" fill="{hx((150, 146, 140))}" stroke="{hx((110, 104, 100))}" stroke-width="{DET}"/>'
            + rays(100, 40, 12, 30, 180, 360, 9, GOLD, 4, 0.95) + f'<circle cx="100" cy="40" r="10" fill="{hx(GOLD)}"/>')


def cv_flames():
    fl = ''.join(f'<path d="M{x},{y} c-8,-10 -4,-20 0,-26 c4,6 8,16 0,26Z" fill="{hx((255, 140, 60))}" stroke="{hx(GOLD_D)}" stroke-width="2"/>'
                 for x, y in ((64, 60), (100, 50), (136, 60)))
    return dove(78, 6, 0.9) + fl + cv_friends(3).replace('104', '112')


def cv_sheep():
    wool = ''.join(f'<circle cx="{x}" cy="{y}" r="11" fill="#FFFFFF" stroke="{hx((190, 180, 200))}" stroke-width="2"/>'
                   for x, y in ((86, 74), (100, 68), (114, 74), (92, 86), (108, 86), (122, 80)))
    return (f'<path d="M92,90 V104 M116,90 V104" stroke="#2B2140" stroke-width="5" stroke-linecap="round"/>' + wool +
            f'<ellipse cx="76" cy="76" rx="9" ry="11" fill="#2B2140"/>' + cv_fig(150, 104, (160, 120, 80), 0.95))


def cv_gifts():
    return (star(100, 26, 12, GOLD, GOLD_D) +
            ''.join(f'<rect x="{x - 11}" y="{84}" width="22" height="20" rx="3" fill="{hx(c)}" stroke="{hx(dark(c))}" stroke-width="{DET}"/>'
                    f'<path d="M{x},{84} V104 M{x - 11},94 H{x + 11}" stroke="{hx(GOLD)}" stroke-width="3"/>'
                    for x, c in ((70, CORAL), (100, (120, 100, 190)), (130, LEAF))) +
            ''.join(f'<path d="M{x - 10},{y} L{x - 6},{y - 10} L{x},{y - 4} L{x + 6},{y - 10} L{x + 10},{y}Z" fill="{hx(GOLD)}" stroke="{hx(GOLD_D)}" stroke-width="2"/>'
                    for x, y in ((70, 80), (100, 80), (130, 80))))


def cv_temple():
    cols = ''.join(f'<rect x="{x}" y="60" width="8" height="40" fill="#FFFFFF" stroke="{hx((170, 150, 120))}" stroke-width="2"/>' for x in (62, 82, 110, 130))
    return (f'<path d="M52,60 L100,34 L148,60Z" fill="{hx((250, 236, 200))}" stroke="{hx((170, 150, 120))}" stroke-width="{DET}"/>' + cols +
            f'<rect x="52" y="100" width="96" height="6" fill="{hx((250, 236, 200))}" stroke="{hx((170, 150, 120))}" stroke-width="2"/>'
            + cv_fig(100, 100, (250, 246, 255), 0.7))


def cv_blessing():
    return cv_fig(100, 104, (250, 246, 255), 1.35, arms_up=True) + cv_fig(62, 104, CORAL, 0.7) + cv_fig(138, 104, LEAF, 0.7) + \
        cv_fig(80, 104, GOLD_D, 0.6) + cv_fig(122, 104, (120, 100, 190), 0.62)


def cv_helping():
    return cv_fig(80, 104, (92, 140, 220), 1.1, arms_up=True) + cv_fig(118, 104, (196, 140, 84), 1.0) + cv_heart(CORAL, 100, 30, 0.32)


def cv_church_family():
    return cv_church((150, 194, 84)) + cv_fig(46, 104, CORAL, 0.8) + cv_fig(154, 104, (92, 140, 220), 0.8) + \
        cv_fig(30, 104, GOLD_D, 0.62) + cv_fig(170, 104, PINK, 0.62)


def cv_sacraments():
    return (f'<path d="M86,46 H114 C114,64 108,72 100,72 C92,72 86,64 86,46Z M100,72 V86 M88,86 H112" fill="{hx(GOLD)}" stroke="{hx(GOLD_D)}" stroke-width="{DET}"/>'
            f'<circle cx="100" cy="38" r="12" fill="#FFFFFF" stroke="{hx((200, 190, 210))}" stroke-width="2"/>'
            + place(cv_water(), 96, 24, 0.5) + place(candle((200, 120, 180))[1], -6, 30, 0.55))


def cv_mass():
    return cv_supper() + cv_friends(4).replace('104', '120')


def cv_moses():
    sea = (f'<path d="M0,60 C30,50 50,70 70,60 V132 H0Z M200,60 C170,50 150,70 130,60 V132 H200Z" fill="{hx((64, 130, 200))}" stroke="{hx((40, 90, 150))}" stroke-width="{DET}"/>')
    return sea + cv_fig(100, 104, (196, 140, 84), 1.2) + f'<path d="M118,104 L126,54" stroke="{hx(SOIL_D)}" stroke-width="5" stroke-linecap="round"/>'


def cv_whale():
    return (f'<rect x="0" y="84" width="200" height="48" fill="{hx((64, 130, 200))}"/>'
            f'<path d="M40,92 C50,60 120,56 150,78 L176,64 L170,92 L176,110 L150,98 C120,116 50,116 40,92Z" fill="{hx((90, 110, 170))}" stroke="{hx((50, 60, 110))}" stroke-width="{OUT}" stroke-linejoin="round"/>'
            f'<circle cx="64" cy="84" r="4" fill="#FFFFFF"/><path d="M80,60 C78,48 86,40 90,34 M80,60 C84,50 94,46 100,46" fill="none" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round"/>')


def cover(sky, body, level, stars=False):
    """A 200 x 128 cover: the sky `sky` (top, bottom), a hill in the level's light colour, the picture."""
    strong, light = LEVELS[level]
    defs = (vgrad('sky', [(0, sky[0]), (1, sky[1])]) +
            '<clipPath id="cv"><rect x="0" y="0" width="200" height="128" rx="12"/></clipPath>\n')
    hills = (f'<path d="M0,104 C40,92 70,98 100,102 C140,96 170,90 200,100 V128 H0Z" fill="{hx(lite(light, 0.1))}"/>'
             f'<path d="M0,112 C50,104 120,116 200,108 V128 H0Z" fill="{hx(light)}"/>')
    twinkle = (''.join(sparkle(x, y, 4, WHITE, 0.9) for x, y in ((22, 20), (178, 26), (160, 56), (36, 60))) if stars else
               sparkle(24, 22, 5, WHITE, 0.9) + sparkle(176, 30, 4, WHITE, 0.8))
    return svg(200, 128, f'<g clip-path="url(#cv)"><rect width="200" height="128" fill="url(#sky)"/>{twinkle}{hills}{body}</g>', defs,
               shadow=False)


DAY = ((150, 200, 245), (226, 240, 252))
DAWN = ((255, 196, 150), (255, 236, 214))
DUSK = ((150, 120, 200), (246, 200, 214))
NIGHT = ((44, 52, 110), (110, 110, 170))
MEADOW = ((176, 226, 200), (236, 248, 230))
GOLDEN = ((255, 214, 120), (255, 244, 210))
ROSE = ((244, 170, 200), (252, 230, 238))


def covers():
    """The cover of every video, by its sprite name (content/videos/videos.json)."""
    b1, b2, b3 = (LEVELS[i][0] for i in (1, 2, 3))
    return {
        '1_1': cover(DAY, cv_church(b1), 1), '1_2': cover(ROSE, cv_cakes(), 1),
        '03_la_biblia': cover(GOLDEN, cv_book(b1), 1), '04_la_creacion': cover(MEADOW, cv_world(), 1),
        '05_el_salvador': cover(DAWN, cv_cross_heart(), 1), '06_la_virgen': cover(DAY, cv_mary(), 1),
        '07_navidad': cover(NIGHT, cv_manger(), 1, stars=True), '08_el_anuncio': cover(DUSK, cv_angel(), 1),
        '09_la_familia': cover(DAWN, cv_family(), 1), '10_el_bautismo': cover(DAY, cv_water(), 1),
        '11_bienaventuranzas': cover(GOLDEN, cv_sun_heart(), 1), '12_el_sembrador': cover(MEADOW, cv_sower(), 1),
        '1_13': cover(DUSK, cv_hands(), 1), '1_14': cover(DAY, cv_friends(6), 1), '1_15': cover(GOLDEN, cv_saints(), 1),
        '2_1': cover(MEADOW, cv_nature(), 2), '2_4': cover(DAWN, cv_moses(), 2), '2_5': cover(DUSK, cv_fig(54, 104, (92, 140, 220), 1.0) + cv_fig(146, 104, (176, 118, 66), 1.1) + cv_manger(), 2),
        '2_6': cover(NIGHT, cv_gifts(), 2, stars=True), '2_7': cover(GOLDEN, cv_temple(), 2), '2_8': cover(ROSE, cv_blessing(), 2),
        '2_9': cover(MEADOW, cv_sheep(), 2), '2_10': cover(DAY, cv_helping(), 2), '2_11': cover(DAWN, cv_palms(), 2),
        '2_12': cover(DUSK, cv_supper(), 2), '2_13': cover(DAWN, cv_tomb(), 2), '2_14': cover(DAY, cv_church_family(), 2),
        '3_1': cover(GOLDEN, cv_tablets(), 3), '3_2': cover(DAY, cv_crown(), 3), '3_3': cover(DUSK, cv_whale(), 3),
        '3_4': cover(ROSE, cv_jars(), 3), '3_5': cover(MEADOW, cv_tree_climber(), 3), '3_6': cover(DAWN, cv_house(), 3),
        '3_7': cover(NIGHT, cv_boat(storm=True), 3, stars=True), '3_8': cover(DAY, cv_bread_fish(), 3),
        '3_9': cover(DUSK, cv_cross_heart(), 3), '3_10': cover(GOLDEN, cv_flames(), 3), '3_11': cover(DAY, cv_sacraments(), 3),
        '3_12': cover(ROSE, cv_mass(), 3), '3_13': cover(DAY, cv_mary((60, 110, 200)), 3),
    }


# ---------------------------------------------------------------- the app's icon 256x256
# The main screen in a rounded tile: the morning sky with its sun, the green hills, and the
# title's purple note with the golden star. Only shapes (no text), so it draws the same in any
# desktop's icon theme, and bold enough to read at 48 px.
def app_icon():
    defs = (vgrad('isky', [(0, (140, 164, 224)), (0.4, (196, 186, 232)), (0.7, (248, 212, 212)), (1, (255, 236, 196))]) +
            rgrad('isun', [(0, (255, 252, 232), 1), (0.3, (255, 240, 190), 0.9), (1, (255, 226, 170), 0)],
                  128, 176, 150, user=True) +
            vgrad('ihill', [(0, (164, 212, 110)), (1, (118, 176, 72))]) +
            vgrad('ihill2', [(0, (130, 192, 82)), (1, (96, 156, 60))]) +
            vgrad('inote', [(0, (176, 132, 224)), (1, (122, 79, 150))]) +
            vgrad('icross', [(0, (255, 222, 120)), (1, (232, 168, 56))]) +
            '<clipPath id="itile"><rect x="8" y="8" width="240" height="240" rx="54"/></clipPath>\n' +
            drop_shadow('ish', 4, 4, 0.3))
    rays_ = ''
    for i in range(-5, 6):
        a = math.radians(-90 + i * 16)
        w = math.radians(4.5)
        L = 260
        x1, y1 = 128 + L * math.cos(a - w), 176 + L * math.sin(a - w)
        x2, y2 = 128 + L * math.cos(a + w), 176 + L * math.sin(a + w)
        rays_ += f'<path d="M128,176 L{x1:.0f},{y1:.0f} L{x2:.0f},{y2:.0f}Z"/>'
    scene = (f'<rect x="0" y="0" width="256" height="256" fill="url(#isky)"/>'
             f'<g fill="#FFFFFF" opacity="0.22">{rays_}</g>'
             f'<rect x="0" y="0" width="256" height="256" fill="url(#isun)"/>'
             + cloud(30, 58, 0.55, 0.95) +
             '<path d="M0,196 C60,176 120,182 170,198 C206,210 236,200 256,192 L256,256 L0,256Z" fill="url(#ihill)"/>'
             '<path d="M0,226 C70,208 150,214 256,232 L256,256 L0,256Z" fill="url(#ihill2)"/>'
             + ''.join(f'<circle cx="{x}" cy="{y}" r="3.2" fill="{c}"/>'
                       for x, y, c in [(46, 224, '#FFFFFF'), (92, 236, '#FFD66E'), (196, 238, '#F4A0C4'), (222, 226, '#FFFFFF')]))
    # What the app holds, big enough to read at 48 px: an open storybook, the purple note of the
    # songs and the golden cross of the prayers rising from it, their outlines white like the
    # title's letters.
    book = ('<g filter="url(#ish)">'
            # the cover under the pages
            '<path d="M24,170 C64,156 104,160 128,176 C152,160 192,156 232,170 L232,222 C192,208 152,212 128,228 '
            'C104,212 64,208 24,222 Z" fill="#7A4F96" stroke="#FFFFFF" stroke-width="8" stroke-linejoin="round" '
            'paint-order="stroke"/>'
            # the two pages
            '<path d="M34,164 C70,150 106,154 128,170 L128,218 C106,204 70,200 34,214 Z" fill="#FFFDF6" '
            'stroke="#C9B8DA" stroke-width="3" stroke-linejoin="round"/>'
            '<path d="M222,164 C186,150 150,154 128,170 L128,218 C150,204 186,200 222,214 Z" fill="#FFF6E4" '
            'stroke="#C9B8DA" stroke-width="3" stroke-linejoin="round"/>'
            # lines of the story
            '<g fill="none" stroke="#D6C8E4" stroke-width="4" stroke-linecap="round">'
            '<path d="M50,176 C72,169 94,170 112,178 M50,192 C72,185 94,186 112,194"/>'
            '<path d="M206,176 C184,169 162,170 144,178 M206,192 C184,185 162,186 144,194"/></g>'
            '</g>')
    n = ('<g filter="url(#ish)" transform="translate(74,136) scale(0.74)">'
         '<path d="M14,0 L14,-118 C40,-104 64,-88 58,-52 C52,-70 38,-78 30,-80 L30,0 Z" '
         'fill="url(#inote)" stroke="#FFFFFF" stroke-width="11" stroke-linejoin="round" paint-order="stroke"/>'
         '<ellipse cx="0" cy="2" rx="30" ry="22" transform="rotate(-22 0 2)" fill="url(#inote)" '
         'stroke="#FFFFFF" stroke-width="11" paint-order="stroke"/>'
         '<ellipse cx="-8" cy="-6" rx="9" ry="5" transform="rotate(-22 -8 -6)" fill="#FFFFFF" opacity="0.45"/>'
         '</g>')
    # the prayers: a golden cross in the light, with a little heart where its arms meet
    hands = ('<g filter="url(#ish)" transform="translate(176,152)">'
             '<path d="M-11,0 L-11,-62 L-34,-62 L-34,-84 L-11,-84 L-11,-112 L11,-112 L11,-84 L34,-84 L34,-62 '
             'L11,-62 L11,0 Z" fill="url(#icross)" stroke="#FFFFFF" stroke-width="10" stroke-linejoin="round" '
             'paint-order="stroke"/>'
             '<path d="M0,-64 C-8,-70 -12,-74 -12,-79 C-12,-84 -6,-86 0,-80 C6,-86 12,-84 12,-79 C12,-74 8,-70 0,-64 Z" '
             'fill="#F47FA8"/>'
             '<path d="M-5,-106 L-5,-90" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round" opacity="0.6"/>'
             '</g>')
    glow = rgrad('istar', [(0, (255, 250, 220), 1), (1, (255, 240, 170), 0)])
    body = (f'<g clip-path="url(#itile)">{scene}</g>'
            '<rect x="8" y="8" width="240" height="240" rx="54" fill="none" stroke="#7A4F96" stroke-opacity="0.35" stroke-width="3"/>'
            '<circle cx="176" cy="100" r="60" fill="url(#istar)"/>'
            + n + hands + book
            + sparkle(128, 42, 9, WHITE) + sparkle(222, 58, 7, WHITE) + sparkle(36, 72, 6, WHITE, 0.9))
    return svg(256, 256, body, defs + glow, shadow=False)


def main():
    write('fondo_main', fondo_main())
    write('fondo_seccion', fondo_seccion())
    write('titulo', titulo())
    for lv in (1, 2, 3):
        write(f'btn_nivel_{lv}', badge(lv, 200, True))
        write(f'nivel_{lv}', badge(lv, 160, False))
        write(f'karaoke_{lv}', tile_karaoke(lv))
        write(f'videos_{lv}', tile_videos(lv))
        write(f'cuentos_{lv}', tile_cuentos(lv))
        write(f'oraciones_{lv}', tile_oraciones(lv))
        write(f'imagenes_{lv}', tile_imagenes(lv))
    write('btn_libros', btn_libros())
    write('btn_editorial', btn_editorial())
    write('btn_info', btn_info())
    write('btn_cerrar', btn_cerrar())
    write('btn_atras', btn_atras())
    write('panel', panel())
    write('barra', barra())
    write('blanco', blanco())
    write('sombra', sombra())
    write('proximamente', proximamente())
    for lv in (1, 2, 3):
        write(f'caraoke_{lv}', badge(lv, 150, art=karaoke_art))
        write(f'oraciones_flotante_{lv}', badge(lv, 170, art=prayer_art))
    write('btn_media', btn_media())
    write('btn_media_bloqueado', btn_media_bloqueado())
    write('icono_play', icono_play())
    write('icono_pause', icono_pause())
    write('icono_stop', icono_stop())
    write('barra_progreso', barra_progreso())
    write('bola_progreso', bola_progreso())
    write('cd', cd())
    write('borrar', borrar(False))
    write('borrar_activo', borrar(True))
    write('btn_play_video', btn_play_video())
    write('icono_descargar', icono_descargar())
    write('icono_papelera', icono_papelera())
    write('disco_progreso', disco_progreso())
    write('icono_guardado', icono_guardado())
    write('marco_portada', marco_portada())
    for name, art in covers().items():
        write(name, art)
    icon_dir = os.path.join(OUT_DIR, '..', 'icon')
    os.makedirs(icon_dir, exist_ok=True)
    with open(os.path.join(icon_dir, 'cantaluz.svg'), 'w', encoding='utf-8') as f:
        f.write(app_icon())


if __name__ == '__main__':
    main()
