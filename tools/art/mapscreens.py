"""The backdrop of the chapter map and the level map: assets/Image/background/map_sky.

The cards and pages scroll over it, so it stays calm: a soft sky, a few clouds, a dotted trail
that winds down the screen, and hills at the bottom behind the page dots.
"""
import math
from svgkit import *
from scenekit import *

W, H = 1080, 1920


def trail_points():
    # A winding trail from the top to the bottom of the screen.
    pts = []
    for i in range(0, 41):
        t = i / 40.0
        y = 120 + t * 1560
        x = 540 + 330 * math.sin(t * math.pi * 3.2 + 0.6)
        pts.append((x, y))
    return pts


def map_sky(d):
    d.add(rect(0, 0, W, H, d.lin([(0, "#7CCBFF"), (0.55, "#B8E4FF"), (1, "#DDF3FF")])))
    d.add(circ(900, 170, 220, d.rad([(0, "#FFF6C8", 0.8), (1, "#FFF6C8", 0)])), circ(900, 170, 70, "#FFE98A"))
    d.add(cloud(170, 260, 1.1, op=0.8), cloud(820, 620, 0.8, op=0.7), cloud(240, 1020, 0.9, op=0.6), cloud(880, 1300, 1.0, op=0.6))
    pts = trail_points()
    for k, (x, y) in enumerate(pts):
        if k % 2 == 0:
            d.add(circ(x, y, 11, WHITE, op=0.55))
    d.add(path("M0 1660 Q260 1560 540 1640 Q820 1560 1080 1650 V1920 H0 Z", "#A8DC8A"),
          path("M0 1760 Q420 1680 1080 1770 V1920 H0 Z", "#8ACC6E"))
    for x, s in ((90, 0.8), (990, 0.7), (760, 0.55)):
        d.add(tree(x, 1700, s, "#57B04D"))


BAR_H = 290


def top_bar(d):
    # A sky-blue band with a scalloped lower edge; the maps' lists are clipped just above the
    # scallops, so cards slide under the band instead of ending on a hard line.
    edge = BAR_H - 40
    pts = "M0 0 H%d V%d" % (W, edge)
    n = 12
    for i in range(n, 0, -1):
        x0 = W * i / n
        x1 = W * (i - 1) / n
        pts += " Q%s %s %s %s" % (fmt((x0 + x1) / 2), fmt(edge + 34), fmt(x1), fmt(edge))
    pts += " Z"
    d.add(g(path(pts, "#1A4A7A"), "translate(0 10)", 0.18))
    d.add(path(pts, d.lin([(0, "#4FA8EC"), (1, "#7CC6FA")])))
    d.add(rect(0, edge - 30, W, 6, WHITE, op=0.25))


def build():
    d = Doc(W, H)
    map_sky(d)
    save("Image/background/map_sky", d, "chapter and level map backdrop: calm sky with a dotted trail, hills at the bottom")
    d = Doc(W, BAR_H)
    top_bar(d)
    save("Image/ui/map_top_bar", d, "top band of the chapter and level maps (home / back buttons and the title ribbon sit on it); "
         "the lists end under its scalloped edge at y %d" % (BAR_H - 40))
