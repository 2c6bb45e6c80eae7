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


def splash():
    # The sky behind it (#5CBDFB at the top, #9ADDFF at 0.55, #D8F3FF at the bottom) and the white
    # glow round the tile (radius 430 about (540, 760): 0.7 alpha, 0.25 at 0.6 of the way out, none at
    # the rim) are the boot scene's own gradients: drawn here, they were most of the first start's
    # decoding time. White over white gives the same whichever comes first, so the glow may lie
    # under the rays.
    d = Doc(W, H)
    cx, cy = W / 2, 760
    rays = []
    for i in range(16):
        a0, a1 = i * 22.5, i * 22.5 + 9
        x0, y0 = arc_pt(cx, cy, 1500, a0)
        x1, y1 = arc_pt(cx, cy, 1500, a1)
        rays.append(path("M%s %s L%s %s L%s %s Z" % (fmt(cx), fmt(cy), fmt(x0), fmt(y0), fmt(x1), fmt(y1)), WHITE))
    d.add(g(rays, op=0.12))
    # soft clouds low on the screen, so the loading bar or the intro's first picture can follow
    for x, y, s in [(170, 1540, 1.0), (880, 1450, 0.8), (560, 1700, 1.2)]:
        d.add(g([ell(0, 0, 150, 56, WHITE), circ(-60, -30, 62, WHITE), circ(40, -48, 78, WHITE), ell(0, 14, 170, 40, WHITE)],
                "translate(%s %s) scale(%s)" % (fmt(x), fmt(y), fmt(s)), 0.9))
    d.add(appicon.letter_tile(d, cx, cy - 40, 420, tilt=-6))
    d.add(rounded_star(cx + 230, cy - 270, 70, 31, fill=GOLD, stroke="#A86E00", sw=10))
    d.add(g(logo.logo_items(d, 860), "translate(%s %s)" % (fmt(cx - 430 + 30), fmt(1070))))
    for x, y, s in [(190, 420, 26), (900, 560, 20), (140, 1330, 18), (950, 1360, 24)]:
        d.add(rounded_star(x, y, s, s * 0.45, fill=WHITE, stroke=GOLD, sw=4, op=0.9))
    save("Image/intro/splash", d, "boot screen splash (1080 x 1920): the icon's T tile and the logo on a sunny sky")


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
