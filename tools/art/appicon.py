"""The application icon (assets/Image/app) and the home screen's title plaque.

The icon is one cream letter tile with the logo's orange T, on a sky tile: few, fat shapes, so it
still reads as a T on a tile at 16 x 16 px. Strokes are at least 1/170 of the icon wide.
"""
from svgkit import *
import logo

S = 512


def letter_tile(d, cx, cy, size, tilt=-8):
    """A cream tile with the T, centred at (cx, cy), tile body size x size."""
    h = size
    r = size * 0.2
    x0, y0 = -size / 2, -size / 2
    lip = size * 0.07
    out = "#6A4420"
    t = size / 300.0
    items = [
        rr(x0, y0 + lip + size * 0.05, size, h, r, "#000000", op=0.28),
        rr(x0, y0 + lip, size, h, r, "#E2BE7E", out, 12 * t),
        rr(x0, y0, size, h, r, d.lin([(0, "#FFFCF0"), (0.6, CREAM), (1, "#FFE8B4")]), out, 12 * t),
        rr(x0 + size * 0.12, y0 + size * 0.06, size * 0.76, size * 0.15, size * 0.075, WHITE, op=0.75),
    ]
    bar_y = y0 + size * 0.3
    stem = "M%s %s H%s M0 %s V%s" % (fmt(-size * 0.27), fmt(bar_y), fmt(size * 0.27), fmt(bar_y), fmt(y0 + size * 0.8))
    items += [
        path(stem, None, BROWN, 92 * t),
        path(stem, None, ORANGE, 56 * t),
        path("M%s %s H%s" % (fmt(-size * 0.24), fmt(bar_y - 8 * t), fmt(size * 0.2)), None, WHITE, 14 * t, 0.5),
    ]
    return g(items, "translate(%s %s) rotate(%s)" % (fmt(cx), fmt(cy), fmt(tilt)))


def backdrop(d):
    m, r = 16, 104
    return [
        rr(m, m + 10, S - 2 * m, S - 2 * m, r, "#000000", op=0.22),
        rr(m, m, S - 2 * m, S - 2 * m, r, d.lin([(0, "#8FD6FF"), (1, "#2F9BEA")]), "#1F6FB8", 10),
        circ(S / 2, S / 2 - 10, 200, d.rad([(0, WHITE, 0.55), (1, WHITE, 0)])),
        rr(m + 40, m + 14, S - 2 * m - 80, 56, 28, WHITE, op=0.25),
    ]


def icon():
    d = Doc(S, S)
    d.add(backdrop(d))
    d.add(letter_tile(d, S / 2, S / 2 + 4, 300))
    d.add(rounded_star(392, 122, 58, 26, fill=GOLD, stroke="#A86E00", sw=10))
    save("Image/app/icon", d, "application icon (desktop menu, window): the T tile on a sky tile; reads down to 16 x 16")

    d = Doc(S, S)
    d.add(letter_tile(d, S / 2, S / 2 - 6, 380))
    d.add(rounded_star(418, 86, 62, 28, fill=GOLD, stroke="#A86E00", sw=10))
    save("Image/app/icon_tile", d, "the icon's T tile alone on a clear ground (splash, about box, launchers that add their own plate)")


def title_plaque():
    """The logo on a cream board with a gold rim, for the top of the home screen."""
    W, H = 960, 420
    d = Doc(W, H)
    o = "#B86E12"
    d.add(rr(20, 20 + SHADOW_DY + 4, W - 40, H - 50, 70, "#000000", op=SHADOW_OP),
          rr(20, 20, W - 40, H - 50, 70, d.lin([(0, "#FFE07A"), (1, "#F5A623")]), o, OUTLINE),
          rr(44, 44, W - 88, H - 98, 50, d.lin([(0, "#FFFDF4"), (1, "#FFEFC8")]), "#D9A24A", 4),
          rr(80, 28, W - 160, 12, 6, WHITE, op=0.5))
    for x, y in [(74, 74), (W - 74, 74), (74, H - 104), (W - 74, H - 104)]:
        d.add(circ(x, y, 9, "#F5A623", o, 3), circ(x - 2, y - 3, 3, WHITE, op=0.7))
    lw = 800
    # the lettering spans x 4..770 and y 14..246 at this width: centre it on the board
    d.add(g(logo.logo_items(d, lw), "translate(94 75)"))
    for cx, cy, s in [(40, 40, 30), (W - 44, H - 70, 24)]:
        d.add(rounded_star(cx, cy, s, s * 0.45, fill=GOLD, stroke="#A86E00", sw=4))
    save("Image/ui/title_plaque", d, "home screen title: the logo lettering on a gold-rimmed cream board (top of the home screen, centred)")


def build():
    icon()
    title_plaque()
