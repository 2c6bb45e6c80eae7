"""Pictures of the first-start cartoon and the boot screen (assets/Image/intro).

The splash builds on the application icon's tile and the logo lettering; the props (moving boxes,
a suitcase, the moving van) sit in front of the shared story backgrounds next to the characters,
at the characters' scale (a person is about 880 px tall). Props face right, like the cat.

Usage: python3 tools/art/intro.py (also run by make_art.py)
"""
import math
import os
import sys
sys.path.insert(0, os.path.dirname(__file__))
from svgkit import *
import appicon
import logo

W, H = 1080, 1920
CARD = "#D9A05B"
CARD_DARK = "#A8703A"
TAPE = "#F2D9A0"


# The boot splash is drawn by the boot scene from parts (assets/Scenes/Boot.json places them):
# a sky gradient (#5CBDFB at the top, #9ADDFF at 0.55, #D8F3FF at the bottom), 16 faint white
# wedges and a white glow round the tile (radius 430 about (540, 760): 0.7 alpha, 0.25 at 0.6 of
# the way out, none at the rim) as colour triangles, then the pictures below and the logo
# (Image/ui/logo, 860 wide at (140, 1070)). One full-screen picture of it all took the first start
# most of its time to rasterise; the parts are a fraction of the screen.
SPLASH_TILE = (540, 720, 420, -6)           # centre, side, tilt of the icon's T tile
SPLASH_STAR = (770, 490, 70, 31)            # the gold star on the tile's corner: centre, radii
SPLASH_CLOUDS = [(170, 1540, 1.0), (880, 1450, 0.8), (560, 1700, 1.2)]  # centre, scale
SPLASH_STARS = [(190, 420, 26), (900, 560, 20), (140, 1330, 18), (950, 1360, 24)]  # centre, radius
CLOUD_BOX = (-172, -128, 172, 58)           # a cloud's extent about its centre at scale 1
STAR_BOX = 36                               # half the small star's picture at radius 26


def splash_parts():
    """Each part's picture and where it lies on the 1080 x 1920 splash (x0, y0, x1, y1)."""
    cx, cy, side, tilt = SPLASH_TILE
    # The tile's body, lip and shadow about its centre, turned; then the star.
    half, low = side / 2 + 5, side / 2 + side * 0.12 + 5
    a = math.radians(tilt)
    corners = [(x * math.cos(a) - y * math.sin(a), x * math.sin(a) + y * math.cos(a)) for x in (-half, half) for y in (-half, low)]
    sx, sy, ro, _ = SPLASH_STAR
    x0 = math.floor(min(min(p[0] for p in corners) + cx, sx - ro - 6))
    y0 = math.floor(min(min(p[1] for p in corners) + cy, sy - ro - 6))
    x1 = math.ceil(max(max(p[0] for p in corners) + cx, sx + ro + 6))
    y1 = math.ceil(max(max(p[1] for p in corners) + cy, sy + ro + 6))
    parts = [("tile", (x0, y0, x1, y1))]
    for i, (x, y, k) in enumerate(SPLASH_CLOUDS):
        parts.append(("cloud%d" % i, (x + k * CLOUD_BOX[0], y + k * CLOUD_BOX[1], x + k * CLOUD_BOX[2], y + k * CLOUD_BOX[3])))
    for i, (x, y, r) in enumerate(SPLASH_STARS):
        k = r / 26.0
        parts.append(("star%d" % i, (x - STAR_BOX * k, y - STAR_BOX * k, x + STAR_BOX * k, y + STAR_BOX * k)))
    parts.append(("logo", (140, 1070, 1000, 1070 + 330 * 860 / 900.0)))
    return parts


def splash():
    cx, cy, side, tilt = SPLASH_TILE
    (_, (x0, y0, x1, y1)) = splash_parts()[0]
    d = Doc(x1 - x0, y1 - y0)
    sx, sy, ro, ri = SPLASH_STAR
    d.add(appicon.letter_tile(d, cx - x0, cy - y0, side, tilt=tilt))
    d.add(rounded_star(sx - x0, sy - y0, ro, ri, fill=GOLD, stroke="#A86E00", sw=10))
    save("Image/intro/splash_tile", d, "boot splash: the icon's T tile with its gold star")
    w, h = CLOUD_BOX[2] - CLOUD_BOX[0], CLOUD_BOX[3] - CLOUD_BOX[1]
    d = Doc(w, h)
    d.add(g([ell(0, 0, 150, 56, WHITE), circ(-60, -30, 62, WHITE), circ(40, -48, 78, WHITE), ell(0, 14, 170, 40, WHITE)],
            "translate(%s %s)" % (fmt(-CLOUD_BOX[0]), fmt(-CLOUD_BOX[1])), 0.9))
    save("Image/intro/splash_cloud", d, "boot splash: a soft cloud, low on the screen")
    d = Doc(2 * STAR_BOX, 2 * STAR_BOX)
    d.add(rounded_star(STAR_BOX, STAR_BOX, 26, 26 * 0.45, fill=WHITE, stroke=GOLD, sw=4, op=0.9))
    save("Image/intro/splash_star", d, "boot splash: a small white star")


def box_items(d, w=240, h=190, label=True):
    o = CARD_DARK
    items = [
        ell(w / 2, h + 6, w * 0.55, 16, "#000000", op=0.18),
        rr(0, 24, w, h - 24, 10, d.lin([(0, "#E8B574"), (1, CARD)]), o, OUTLINE),
        path("M0 34 L%s 0 L%s 0 L%s 34 Z" % (fmt(w * 0.18), fmt(w * 0.82), fmt(w)), "#F0C68A", o, OUTLINE),
        rect(w / 2 - 18, 2, 36, h - 4, TAPE, op=0.95),
        line(w / 2 - 18, 30, w / 2 - 18, h - 2, o, 3),
        line(w / 2 + 18, 30, w / 2 + 18, h - 2, o, 3),
    ]
    if label:
        items += [rr(24, 70, 70, 44, 6, WHITE, o, 3), line(34, 84, 82, 84, "#9AA0AA", 4), line(34, 98, 70, 98, "#9AA0AA", 4)]
        items.append(path("M%s %s l14 -18 l14 18 m-14 -18 v34" % (fmt(w - 70), fmt(h - 48)), None, o, 5))
    return items


def boxes():
    d = Doc(520, 420)
    d.add(g(box_items(d, 260, 200), "translate(0 206)"))
    d.add(g(box_items(d, 230, 180), "translate(270 226)"))
    d.add(g(box_items(d, 220, 180, label=False), "translate(130 26) rotate(-4 110 90)"))
    save("Image/intro/box_stack", d, "three moving boxes stacked (the living room on moving day)")


def suitcase():
    d = Doc(230, 280)
    o = "#7A2E2E"
    d.add(ell(115, 268, 110, 12, "#000000", op=0.18),
          path("M78 64 V28 Q78 12 94 12 H136 Q152 12 152 28 V64", None, "#5A3A1A", 14),
          rr(10, 56, 210, 200, 26, d.lin([(0, "#FF7B7B"), (1, "#E04848")]), o, OUTLINE),
          rr(10, 120, 210, 26, 0, "#C43A3A", op=0.8),
          rr(40, 56, 22, 200, 0, "#FFD0D0", op=0.55),
          rr(168, 56, 22, 200, 0, "#FFD0D0", op=0.55),
          rr(28, 68, 120, 18, 9, WHITE, op=0.35),
          circ(60, 262, 12, "#3A3A44"), circ(170, 262, 12, "#3A3A44"),
          rounded_star(150, 196, 26, 12, fill=GOLD, stroke="#A86E00", sw=4))
    save("Image/intro/suitcase", d, "Mia's red suitcase with a star sticker (about 210 x 250)")


def van():
    Wv, Hv = 760, 420
    d = Doc(Wv, Hv)
    o = "#2E5E8E"
    body = d.lin([(0, "#FFFFFF"), (1, "#DDE9F5")])
    d.add(ell(Wv / 2, Hv - 18, Wv * 0.46, 20, "#000000", op=0.2))
    # cargo box
    d.add(rr(10, 40, 470, 300, 24, body, o, OUTLINE),
          rr(30, 60, 430, 26, 13, WHITE, op=0.8),
          rr(10, 250, 470, 34, 0, BLUE, op=0.9),
          rr(10, 284, 470, 14, 0, GOLD))
    d.add(g(box_items(d, 120, 96, label=False), "translate(60 128) rotate(-6 60 48)"))
    d.add(rounded_star(390, 150, 46, 20, fill=GOLD, stroke="#A86E00", sw=6))
    # cab, facing right
    d.add(path("M490 120 H610 Q650 120 672 160 L730 250 Q742 268 742 290 V330 Q742 340 732 340 H490 Z", d.lin([(0, "#7CC8FF"), (1, BLUE)]), o, OUTLINE),
          path("M520 146 H604 Q628 146 642 170 L684 240 H520 Z", d.lin([(0, "#E8F7FF"), (1, "#B4E2FF")]), o, 4),
          path("M540 160 L560 160 L532 220 L520 220 Z", WHITE, op=0.6),
          rr(700, 288, 44, 22, 10, "#FFE27A", "#B8860B", 3),
          rr(520, 262, 40, 12, 6, o))
    for cx in (140, 610):
        d.add(circ(cx, 344, 58, "#3A3A44", "#1E1E24", OUTLINE), circ(cx, 344, 26, "#C8CCD6", "#1E1E24", 4), circ(cx, 344, 8, "#1E1E24"))
    save("Image/intro/van", d, "the little moving van, facing right (about 740 x 400), boxes and a star on its side")


def build():
    splash()
    boxes()
    suitcase()
    van()


if __name__ == "__main__":
    build()
    print("%d pictures" % len(REGISTRY))
