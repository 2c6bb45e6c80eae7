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


def build():
    d = Doc(W, H)
    map_sky(d)
    save("Image/background/map_sky", d, "chapter and level map backdrop: calm sky with a dotted trail, hills at the bottom")
