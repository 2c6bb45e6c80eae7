"""Flat illustrated places behind the board and the story: assets/Image/background.

Every colour goes through P(), which mutes it (so letters stay readable on top)
and applies the time of day of the picture being drawn.
"""
from svgkit import *
import logo

W, H = 1080, 1920
MOOD = {"tone": None, "f": 0.0}
MOODS = {"day": (None, 0.0), "evening": ("#FF9A5A", 0.22), "night": ("#2A3A78", 0.42)}


def P(c, m=0.3):
    c = mute(c, m)
    if MOOD["tone"]:
        c = mix(c, MOOD["tone"], MOOD["f"])
    return c


def O(c):
    """Soft outline colour for a background fill."""
    return shade(P(c), 0.68)


def box(x, y, w, h, c, r=18, sw=4):
    return rr(x, y, w, h, r, P(c), O(c), sw)


def sky(d, y0, y1):
    if MOOD["tone"] == "#2A3A78":
        top, bot = "#2C3E7A", "#5A6AA8"
    elif MOOD["tone"]:
        top, bot = "#FFB27A", "#FFE0B0"
    else:
        top, bot = SKY_TOP, SKY_BOTTOM
    return rect(0, y0, W, y1 - y0, d.lin([(0, mute(top, 0.15)), (1, mute(bot, 0.15))]))


def cloud(x, y, s=1.0, op=0.85):
    c = P("#FFFFFF", 0.1)
    return g([ell(0, 0, 90, 44, c), ell(-70, 14, 60, 34, c), ell(72, 16, 64, 32, c), ell(10, -30, 56, 40, c)],
             "translate(%s %s) scale(%s)" % (fmt(x), fmt(y), fmt(s)), op)


def stars():
    if MOOD["tone"] != "#2A3A78":
        return []
    pts = [(120, 140), (300, 90), (520, 200), (760, 110), (930, 240), (640, 60), (200, 330), (860, 380), (420, 320)]
    return [rounded_star(x, y, 10, 4, fill="#FFF6C8") for x, y in pts] + [circ(880, 160, 46, "#FFF6C8"), circ(900, 146, 40, "#2C3E7A")]


def window(d, x, y, w, h, curtains=None, outside="sky"):
    items = [box(x - 16, y - 16, w + 32, h + 32, "#FFFFFF", 16)]
    items.append(rr(x, y, w, h, 8, d.lin([(0, P(SKY_TOP if not MOOD["tone"] else MOOD["tone"], 0.2)), (1, P(SKY_BOTTOM, 0.2))])))
    if MOOD["tone"] == "#2A3A78":
        items.append(rr(x, y, w, h, 8, "#2C3E7A", op=0.85))
        items.append(circ(x + w * 0.7, y + h * 0.3, min(w, h) * 0.1, "#FFF6C8"))
    else:
        items.append(g(cloud(0, 0, 0.5), "translate(%s %s)" % (fmt(x + w * 0.35), fmt(y + h * 0.35))))
    if outside == "city":
        for i in range(5):
            bw = w / 5
            bh = h * (0.35 + 0.12 * ((i * 7) % 4))
            items.append(rect(x + i * bw, y + h - bh, bw - 6, bh, P("#8AA0B8"), op=0.9))
    items += [path("M%s %s V%s M%s %s H%s" % (fmt(x + w / 2), fmt(y), fmt(y + h), fmt(x), fmt(y + h / 2), fmt(x + w)), None, P("#FFFFFF", 0.1), 12),
              rr(x, y, w, h, 8, None, O("#FFFFFF"), 4)]
    if curtains:
        cw = w * 0.34
        lx, rx_ = x - 40, x + w + 40
        items.append(path("M%s %s H%s Q%s %s %s %s H%s Z" % (fmt(lx), fmt(y - 40), fmt(lx + cw), fmt(lx + cw * 0.45), fmt(y + h * 0.55), fmt(lx + cw * 0.7), fmt(y + h + 70), fmt(lx)), P(curtains), O(curtains), 4))
        items.append(path("M%s %s H%s Q%s %s %s %s H%s Z" % (fmt(rx_), fmt(y - 40), fmt(rx_ - cw), fmt(rx_ - cw * 0.45), fmt(y + h * 0.55), fmt(rx_ - cw * 0.7), fmt(y + h + 70), fmt(rx_)), P(curtains), O(curtains), 4))
        items.append(rr(x - 70, y - 56, w + 140, 22, 11, P("#B88A5A"), O("#B88A5A"), 4))
    return items


def plant(x, y, s=1.0, pot="#E07A4A"):
    leaf = P("#57A84D")
    lo = O("#57A84D")
    items = []
    for a in (-50, -20, 10, 40, -35, 25):
        items.append(ell(0, -70, 26, 70, leaf, lo, 4, extra='transform="rotate(%d 0 0)"' % a))
    items.append(path("M-60 0 H60 L46 90 H-46 Z", P(pot), O(pot), 4))
    items.append(rr(-66, -10, 132, 26, 10, P(pot), O(pot), 4))
    return g(items, "translate(%s %s) scale(%s)" % (fmt(x), fmt(y), fmt(s)))


def frame_picture(x, y, w, h, c="#8EC8A0"):
    return [box(x, y, w, h, "#C8965A", 10), rect(x + 16, y + 16, w - 32, h - 32, P("#FFF4D6")),
            path("M%s %s L%s %s L%s %s L%s %s Z" % (fmt(x + 16), fmt(y + h - 16), fmt(x + w * 0.4), fmt(y + h * 0.4), fmt(x + w * 0.6), fmt(y + h * 0.65), fmt(x + w - 16), fmt(y + h - 16)), P(c)),
            circ(x + w * 0.7, y + h * 0.33, min(w, h) * 0.1, P(GOLD))]


def floor_boards(d, y, c="#D8B088"):
    items = [rect(0, y, W, H - y, d.lin([(0, P(c)), (1, P(shade(c, 0.88)))]))]
    for i in range(1, 8):
        yy = y + (H - y) * (i / 8.0) ** 1.3
        items.append(line(0, yy, W, yy, O(c), 3, 0.5))
    items.append(rect(0, y - 14, W, 28, P(shade(c, 0.8))))
    return items


def wall(d, c, stripes=None, y1=1260):
    items = [rect(0, 0, W, y1, d.lin([(0, P(tint(c, 0.1))), (1, P(c))]))]
    if stripes:
        for i in range(0, W, 120):
            items.append(rect(i, 0, 60, y1, P(stripes), op=0.35))
    return items


def rug(cx, cy, rx, ry, c):
    return [ell(cx, cy, rx, ry, P(c), O(c), 4), ell(cx, cy, rx * 0.75, ry * 0.7, None, P(tint(c, 0.4)), 8)]


# --- places -----------------------------------------------------------------

def bedroom(d):
    d.add(wall(d, "#C9B8E8", "#E0D6F4"), floor_boards(d, 1260))
    d.add(window(d, 330, 260, 420, 380, curtains="#F2A0B0"))
    d.add(frame_picture(110, 320, 150, 190), frame_picture(820, 360, 170, 130, "#A0B8E8"))
    d.add(rug(540, 1500, 420, 110, "#F2B0C0"))
    # bed
    d.add(box(120, 760, 60, 560, "#B07A50", 20), box(900, 960, 50, 360, "#B07A50", 20),
          box(150, 1040, 780, 220, "#F2F2F8", 30),
          path("M170 1060 Q540 980 930 1060 V1250 H170 Z", P("#7FA8E8"), O("#7FA8E8"), 4),
          path("M170 1120 Q540 1050 930 1120", None, P("#A8C8F4"), 10),
          box(190, 930, 260, 120, "#FFFFFF", 50), box(470, 940, 220, 110, "#FFE8F0", 50))
    # nightstand + lamp
    d.add(box(890, 1080, 160, 190, "#C8965A", 14), rr(910, 1150, 120, 12, 6, O("#C8965A")),
          path("M930 930 H1010 L1040 1010 H900 Z", P(GOLD), O(GOLD), 4), rect(962, 1010, 16, 70, P("#8A6A4A")))


def kitchen(d):
    d.add(wall(d, "#F4E2B8"), floor_boards(d, 1300, "#C8D0D8"))
    # checker floor
    for i in range(0, W, 90):
        for j, yy in enumerate(range(1300, H, 90)):
            if (i // 90 + j) % 2 == 0:
                d.add(rect(i, yy, 90, 90, P("#FFFFFF"), op=0.5))
    # backsplash tiles
    d.add(rect(0, 760, W, 240, P("#DDEFF4")))
    for x in range(0, W, 60):
        d.add(line(x, 760, x, 1000, O("#DDEFF4"), 2, 0.5))
    for y in range(760, 1000, 60):
        d.add(line(0, y, W, y, O("#DDEFF4"), 2, 0.5))
    d.add(window(d, 380, 300, 320, 300, curtains="#F28A6A"))
    # upper cabinets
    for x in (40, 770):
        d.add(box(x, 220, 270, 420, "#9CC8A8", 16), rr(x + 124, 400, 22, 70, 10, P("#FFFFFF")))
    # counter
    d.add(box(0, 1000, 760, 300, "#9CC8A8", 0), rect(0, 980, 780, 40, P("#E8E0D0")),
          line(250, 1030, 250, 1290, O("#9CC8A8"), 4), line(500, 1030, 500, 1290, O("#9CC8A8"), 4))
    # stove & pot
    d.add(box(520, 940, 180, 40, "#5A5A6A", 8), box(548, 860, 130, 90, "#E86A4A", 20), rr(530, 850, 170, 20, 10, P("#C8503A")))
    # fridge
    d.add(box(800, 660, 250, 640, "#E8F0F4", 30), line(800, 900, 1050, 900, O("#E8F0F4"), 4),
          rr(830, 760, 18, 100, 9, P("#A0A8B0")), rr(830, 940, 18, 120, 9, P("#A0A8B0")))
    d.add(plant(150, 930, 0.6), box(320, 890, 100, 90, "#F4C85A", 16))


def bathroom(d):
    d.add(rect(0, 0, W, 1320, P("#BFE4EE")))
    for x in range(0, W, 90):
        d.add(line(x, 0, x, 1320, P("#FFFFFF"), 3, 0.6))
    for y in range(0, 1320, 90):
        d.add(line(0, y, W, y, P("#FFFFFF"), 3, 0.6))
    d.add(rect(0, 1320, W, 600, P("#E8EEF4")))
    for i in range(0, W, 120):
        for j, yy in enumerate(range(1320, H, 120)):
            if (i // 120 + j) % 2:
                d.add(rect(i, yy, 120, 120, P("#C8D4E0"), op=0.6))
    # tub
    d.add(path("M40 1000 H700 V1160 Q700 1300 560 1300 H180 Q40 1300 40 1160 Z", P("#FFFFFF"), O("#FFFFFF"), 5),
          rr(20, 980, 700, 40, 20, P("#F4F8FA"), O("#FFFFFF"), 4),
          path("M110 980 V880 Q110 830 160 830 Q200 830 200 870", None, P("#A0A8B0"), 14),
          ell(300, 985, 150, 20, P("#FFFFFF")), circ(240, 960, 30, P("#FFFFFF")), circ(290, 950, 38, P("#FFFFFF")), circ(350, 962, 28, P("#FFFFFF")),
          ell(520, 960, 34, 26, P(GOLD), O(GOLD), 4), circ(548, 930, 18, P(GOLD), O(GOLD), 4), poly([(562, 928), (584, 934), (562, 940)], P(ORANGE)))
    # mirror and sink
    d.add(ell(900, 520, 130, 170, P("#E8F4FA"), O("#B8895A"), 12), path("M840 440 L900 380 M860 500 L940 420", None, P("#FFFFFF"), 10),
          box(800, 860, 200, 60, "#FFFFFF", 30), rect(880, 920, 40, 400, P("#FFFFFF")), rect(880, 920, 40, 400, None, O("#FFFFFF"), 4),
          rr(884, 800, 32, 60, 10, P("#A0A8B0")))
    # towel
    d.add(rr(80, 340, 300, 20, 10, P("#A0A8B0")), box(120, 350, 220, 300, "#F2A0B0", 16), rect(120, 560, 220, 24, P("#FFFFFF"), op=0.7))
    d.add(plant(760, 1230, 0.55, "#7FB8E0"))


def street(d):
    d.add(sky(d, 0, 1200), stars(), cloud(220, 200), cloud(820, 320, 0.8))
    cols = ["#E8A080", "#F4D08A", "#A8C8E8", "#C8B0E0", "#A8D8B0"]
    x = -20
    heights = [620, 780, 540, 700, 600]
    for i, c in enumerate(cols):
        w = 240
        h = heights[i]
        top = 1200 - h
        d.add(box(x, top, w, h + 30, c, 10))
        d.add(rect(x - 10, top - 10, w + 20, 30, P(shade(c, 0.85))))
        lit = MOOD["tone"] == "#2A3A78"
        for r in range(top + 60, 1100, 130):
            for k in range(2):
                d.add(rr(x + 40 + k * 100, r, 60, 80, 8, P("#FFF0A8") if lit and (r + k + i) % 3 else P("#E8F4FA"), O("#E8F4FA"), 3))
        x += w - 10
    d.add(box(440, 1060, 90, 140, "#8A6A4A", 8))
    d.add(rect(0, 1200, W, 160, P("#D8D0C8")), rect(0, 1200, W, 14, P("#B8B0A8")),
          rect(0, 1360, W, 560, P("#7A7A88")))
    for x in range(40, W, 240):
        d.add(rr(x, 1620, 140, 20, 10, P("#FFFFFF"), op=0.8))
    # lamp post and tree
    d.add(rect(120, 760, 18, 470, P("#4A5A6A")), path("M128 770 Q128 720 190 720", None, P("#4A5A6A"), 14),
          ell(196, 736, 34, 20, P("#FFF0A8"), O("#4A5A6A"), 4))
    d.add(rect(862, 1000, 30, 220, P("#8A6A4A")), circ(877, 930, 110, P("#6AB85A"), O("#6AB85A"), 4), circ(820, 980, 70, P("#6AB85A"), O("#6AB85A"), 4))
    # car
    d.add(path("M330 1500 Q340 1420 420 1410 L470 1340 H660 L730 1410 Q800 1420 800 1500 Z", P("#F25555"), O("#F25555"), 5),
          path("M490 1360 H640 L690 1410 H470 Z", P("#BFE4F4"), O("#F25555"), 4),
          circ(440, 1500, 44, P("#3A3A48"), O("#3A3A48"), 4), circ(690, 1500, 44, P("#3A3A48"), O("#3A3A48"), 4),
          circ(440, 1500, 16, P("#C8C8D0")), circ(690, 1500, 16, P("#C8C8D0")))


def park(d):
    d.add(sky(d, 0, 1100), stars(), cloud(250, 240, 1.1), cloud(800, 160, 0.8))
    d.add(path("M0 980 Q270 820 560 960 Q820 850 1080 940 V1920 H0 Z", P("#8ED07A")),
          path("M0 1120 Q400 1020 1080 1100 V1920 H0 Z", P("#7AC46A")),
          path("M420 1920 Q500 1500 600 1120 H680 Q640 1500 760 1920 Z", P("#E8D4A8")))
    for x, y, s in [(150, 980, 1.0), (930, 1000, 1.2), (300, 1060, 0.7)]:
        d.add(g([rect(-18, 0, 36, 200, P("#8A6A4A"), O("#8A6A4A"), 4), circ(0, -40, 120, P("#5AAE4E"), O("#5AAE4E"), 4),
                 circ(-70, 10, 80, P("#5AAE4E"), O("#5AAE4E"), 4), circ(70, 0, 86, P("#5AAE4E"), O("#5AAE4E"), 4),
                 circ(-30, -80, 12, P(RED)), circ(40, -20, 12, P(RED)), circ(-60, 20, 12, P(RED))],
                "translate(%d %d) scale(%s)" % (x, y, fmt(s))))
    d.add(ell(230, 1500, 190, 70, P("#8ED0F4"), O("#8ED0F4"), 4), ell(200, 1485, 80, 18, P("#FFFFFF"), op=0.5))
    # bench
    d.add(box(740, 1250, 280, 26, "#C8965A", 8), box(740, 1200, 280, 26, "#C8965A", 8), box(740, 1300, 280, 30, "#C8965A", 8),
          rect(760, 1330, 20, 80, P("#5A5A6A")), rect(980, 1330, 20, 80, P("#5A5A6A")))
    for x, y, c in [(120, 1700, "#F28AA0"), (900, 1650, GOLD), (980, 1760, "#8E6CFF"), (200, 1820, GOLD)]:
        d.add([circ(x + dx, y + dy, 12, P(c)) for dx, dy in [(0, -16), (16, 0), (0, 16), (-16, 0)]], circ(x, y, 9, P("#FFF4D6")))


def office(d):
    d.add(wall(d, "#D8E0E8"), floor_boards(d, 1280, "#A8B0C0"))
    d.add(window(d, 90, 220, 420, 520, outside="city"), window(d, 580, 220, 420, 520, outside="city"))
    # clock
    d.add(circ(540, 880, 70, P("#FFFFFF"), O("#8A8A98"), 8), line(540, 880, 540, 836, P(BROWN), 8), line(540, 880, 574, 896, P(BROWN), 8))
    # shelf
    d.add(box(760, 840, 280, 24, "#C8965A", 6))
    for i, c in enumerate(["#F25555", "#3DA9F5", "#FFC83D", "#57C84D", "#8E6CFF"]):
        d.add(rr(780 + i * 46, 760 - (i % 2) * 14, 38, 80 + (i % 2) * 14, 6, P(c), O(c), 3))
    # desk with computer
    d.add(box(100, 1060, 640, 40, "#C8965A", 10), rect(130, 1100, 30, 180, P("#8A6A4A")), rect(680, 1100, 30, 180, P("#8A6A4A")),
          box(480, 1100, 200, 150, "#B88A5A", 10),
          box(220, 860, 280, 190, "#4A5A6A", 16), rr(240, 878, 240, 150, 8, P("#8ED0F4")), rect(345, 1040, 30, 24, P("#4A5A6A")),
          box(560, 990, 80, 70, "#FFFFFF", 16), path("M640 1010 Q670 1020 640 1040", None, O("#FFFFFF"), 8))
    d.add(plant(900, 1190, 0.9))
    # chair
    d.add(box(300, 1150, 200, 40, "#3DA9F5", 20), box(320, 1000, 160, 160, "#3DA9F5", 30), rect(390, 1190, 20, 110, P("#5A5A6A")))


def shop_place(d):
    d.add(wall(d, "#F4E4C8"), floor_boards(d, 1320, "#D8C8B0"))
    # awning
    for i in range(0, W, 135):
        d.add(path("M%d 0 H%d V150 Q%d 200 %d 150 Z" % (i, i + 135, i + 67, i), P(RED if (i // 135) % 2 == 0 else "#FFFFFF"), O("#F25555"), 3))
    # shelves with goods
    for row, y in enumerate((420, 640, 860)):
        d.add(box(40, y + 150, 1000, 26, "#C8965A", 6))
        x = 60
        k = row
        while x < 1000:
            c = ["#F25555", "#3DA9F5", "#FFC83D", "#57C84D", "#8E6CFF", "#FF8A3D"][k % 6]
            if k % 3 == 0:
                d.add(box(x, y + 40, 90, 110, c, 12), rect(x + 10, y + 80, 70, 24, P("#FFFFFF"), op=0.7))
                x += 110
            elif k % 3 == 1:
                d.add(rr(x + 8, y + 20, 44, 130, 16, P(c), O(c), 4), rr(x + 18, y + 8, 24, 20, 6, P(c), O(c), 3))
                x += 70
            else:
                d.add(circ(x + 40, y + 112, 38, P(c), O(c), 4))
                x += 90
            k += 1
    # counter with register
    d.add(box(300, 1120, 740, 220, "#E8A070", 14), rect(300, 1110, 740, 30, P("#F4C8A0")),
          box(760, 1000, 180, 120, "#5A6A7A", 16), rr(780, 1016, 140, 50, 6, P("#8ED0F4")),
          box(380, 1050, 120, 70, "#FFC83D", 10), circ(600, 1080, 40, P("#F25555"), O("#F25555"), 4), circ(640, 1060, 36, P("#57C84D"), O("#57C84D"), 4))
    d.add(plant(140, 1230, 0.8, "#3DA9F5"))


def livingroom(d):
    d.add(wall(d, "#F4D8C0", "#F8E4D4"), floor_boards(d, 1270, "#C8A07A"))
    d.add(window(d, 110, 260, 360, 420, curtains="#8EC8A0"))
    d.add(frame_picture(640, 330, 320, 220, "#F2A080"))
    d.add(rug(540, 1500, 460, 120, "#A8C8E8"))
    # sofa
    d.add(box(560, 930, 470, 180, "#8E9CE8", 40), box(520, 1040, 550, 150, "#8E9CE8", 40),
          box(500, 1000, 90, 210, "#7A88D8", 40), box(1000, 1000, 90, 210, "#7A88D8", 40),
          box(640, 980, 150, 110, "#FFC8A0", 30), box(820, 980, 150, 110, "#FFE8A0", 30),
          rect(560, 1200, 24, 60, P("#8A6A4A")), rect(1000, 1200, 24, 60, P("#8A6A4A")))
    # lamp
    d.add(rect(380, 880, 16, 390, P("#6A5A4A")), path("M320 780 H456 L490 890 H286 Z", P("#FFE8A0"), O("#FFE8A0"), 4), ell(388, 1268, 70, 16, P("#6A5A4A")))
    # coffee table
    d.add(box(140, 1300, 340, 40, "#C8965A", 14), rect(170, 1340, 20, 90, P("#8A6A4A")), rect(430, 1340, 20, 90, P("#8A6A4A")),
          box(240, 1260, 70, 44, "#FFFFFF", 12), ell(380, 1290, 50, 14, P(GOLD), O(GOLD), 3))
    d.add(plant(90, 1250, 0.75))


def home_sky(d, rays=False):
    MOOD["tone"], MOOD["f"] = None, 0
    d.add(rect(0, 0, W, H, d.lin([(0, SKY_TOP), (1, SKY_BOTTOM)])))
    if rays:
        d.add(g(rays_group(d), "translate(540 760)"))
    d.add(
          circ(860, 260, 200, d.rad([(0, "#FFF6C8", 0.9), (1, "#FFF6C8", 0)])), circ(860, 260, 80, "#FFE98A"),
          cloud(200, 300, 1.2, 0.95), cloud(700, 560, 0.9, 0.9), cloud(300, 900, 0.7, 0.8), cloud(900, 1100, 1.0, 0.85))
    # a little town on rolling hills
    d.add(path("M0 1500 Q300 1380 560 1470 Q820 1370 1080 1460 V1920 H0 Z", "#9ADB84"))
    for i, (x, w, h, c) in enumerate([(80, 140, 200, "#F4A080"), (240, 120, 260, "#FFD080"), (380, 160, 180, "#A8C8F4"),
                                      (600, 130, 240, "#C8B0F0"), (760, 150, 200, "#F4A0B8"), (930, 110, 230, "#FFE0A0")]):
        top = 1480 - h
        d.add(rr(x, top, w, h + 40, 10, c, shade(c, 0.6), 4), poly([(x - 14, top + 10), (x + w / 2, top - 60), (x + w + 14, top + 10)], shade(c, 0.8), shade(c, 0.6), 4),
              rr(x + w / 2 - 20, top + 40, 40, 50, 8, "#FFF4D6", shade(c, 0.6), 3))
    d.add(path("M0 1600 Q400 1500 1080 1600 V1920 H0 Z", "#7ACC6A"))


def loading(d):
    home_sky(d, rays=True)
    d.add(g(logo.logo_items(d), "translate(90 600)"))


def rays_group(d):
    items = []
    for i in range(16):
        items.append(wedge(0, 0, 900, i * 22.5, i * 22.5 + 11, WHITE))
    return g(items, None, 0.14)


PLACES = {
    "bedroom": (bedroom, "a bedroom"),
    "kitchen": (kitchen, "a kitchen"),
    "bathroom": (bathroom, "a bathroom"),
    "street": (street, "a town street"),
    "park": (park, "a park"),
    "office": (office, "an office"),
    "shop": (shop_place, "a shop"),
    "livingroom": (livingroom, "a living room"),
}

# Story pictures named by the animation events; each is one of the places at a time of day.
STORY = {
    "1": ("street", "day"), "2": ("park", "day"), "room": ("bedroom", "day"), "bg": ("livingroom", "day"),
    "bg1": ("kitchen", "day"), "bg2": ("bathroom", "day"), "bg3": ("office", "day"), "bg4": ("shop", "day"),
    "bg5": ("park", "evening"), "bg6": ("street", "evening"), "bg7": ("bedroom", "night"), "bg8": ("kitchen", "evening"),
    "bg12": ("livingroom", "evening"), "bg16": ("office", "evening"), "bg17": ("shop", "evening"), "bg18": ("street", "night"),
    "bg19": ("park", "night"), "bg20": ("bathroom", "evening"), "bg22": ("livingroom", "night"), "bg23": ("bedroom", "evening"),
    "bg24": ("office", "night"), "bg26": ("kitchen", "night"), "bg27": ("shop", "night"), "bg28": ("bathroom", "night"),
}


def draw(place, mood):
    MOOD["tone"], MOOD["f"] = MOODS[mood]
    d = Doc(W, H)
    PLACES[place][0](d)
    MOOD["tone"], MOOD["f"] = None, 0
    return d


def build():
    for name, (fn, what) in PLACES.items():
        for mood in ("day", "evening", "night"):
            res = name if mood == "day" else "%s_%s" % (name, mood)
            save("Image/background/" + res, draw(name, mood), "%s (%s)" % (what, mood))
    for name, (place, mood) in sorted(STORY.items()):
        save("Image/background/" + name, draw(place, mood), "story picture: %s (%s)" % (PLACES[place][1], mood))
    d = Doc(W, H)
    home_sky(d)
    save("Image/background/home_sky", d, "home screen sky with a little town")
    d = Doc(W, H)
    loading(d)
    save("Image/background/loading", d, "boot / loading screen with the logo (loading bar goes at y about 1500)")
    build_story_places()
    build_scenery()


# --- places of the story plan ----------------------------------------------------

def bunting(y, x0=0, x1=W, sag=60, n=9):
    items = [path("M%d %d Q%d %d %d %d" % (x0, y, (x0 + x1) / 2, y + sag * 2, x1, y), None, P("#8A6A4A"), 4)]
    cols = [RED, GOLD, BLUE, GREEN, VIOLET, ORANGE]
    for i in range(n):
        t = (i + 0.5) / n
        x = x0 + (x1 - x0) * t
        yy = y + sag * 4 * t * (1 - t)
        items.append(poly([(x - 30, yy), (x + 30, yy), (x, yy + 60)], P(cols[i % len(cols)]), O(cols[i % len(cols)]), 3))
    return items


def paving(d, y, c="#D8CCBC"):
    items = [rect(0, y, W, H - y, d.lin([(0, P(c)), (1, P(shade(c, 0.9)))]))]
    for j, yy in enumerate(range(y + 30, H, 90)):
        items.append(line(0, yy, W, yy, O(c), 3, 0.45))
        off = 60 if j % 2 else 0
        for x in range(off, W, 120):
            items.append(line(x, yy, x, yy + 90, O(c), 3, 0.45))
    return items


def tree(x, y, s=1.0, leaf="#5AAE4E"):
    return g([rect(-18, 0, 36, 200, P("#8A6A4A"), O("#8A6A4A"), 4), circ(0, -40, 120, P(leaf), O(leaf), 4),
              circ(-70, 10, 80, P(leaf), O(leaf), 4), circ(70, 0, 86, P(leaf), O(leaf), 4)],
             "translate(%d %d) scale(%s)" % (x, y, fmt(s)))


def cafe(d):
    d.add(wall(d, "#F4D8B0", "#F8E4C8", 1280), rect(0, 980, W, 300, P("#B07A50")), rect(0, 970, W, 24, P("#8A5A3A")))
    for x in range(40, W, 110):
        d.add(rr(x, 1010, 80, 240, 10, P(shade("#B07A50", 1.08)), O("#B07A50"), 3))
    d.add(floor_boards(d, 1280, "#C89868"))
    d.add(window(d, 560, 240, 440, 440, outside="city"))
    # awning over the window
    for i in range(6):
        d.add(path("M%d 180 H%d V250 Q%d 290 %d 250 Z" % (520 + i * 87, 607 + i * 87, 563 + i * 87, 520 + i * 87), P("#3DA9F5" if i % 2 == 0 else "#FFFFFF"), O("#3DA9F5"), 3))
    # menu board
    d.add(box(80, 250, 380, 300, "#4A5A4A", 14), rr(96, 266, 348, 268, 8, None, P("#C8965A"), 10))
    for i, w in enumerate((220, 180, 240, 160)):
        d.add(rr(130, 300 + i * 56, w, 18, 9, P("#FFFFFF"), op=0.7), circ(400, 309 + i * 56, 12, P(GOLD)))
    # counter with coffee machine, cups and cakes
    d.add(box(0, 880, 520, 420, "#E8A070", 10), rect(0, 866, 540, 30, P("#F4C8A0")))
    d.add(box(60, 700, 190, 170, "#A8B0C0", 20), rr(90, 730, 130, 60, 10, P("#5A5A6A")), rect(140, 790, 30, 50, P("#5A5A6A")),
          box(120, 830, 70, 40, "#FFFFFF", 10))
    d.add(box(300, 790, 160, 80, "#FFFFFF", 30), path("M310 790 Q380 700 450 790 Z", P("#FFE8F0"), O("#FFE8F0"), 4), circ(380, 730, 14, P(RED)))
    # hanging lamps
    for x in (300, 780):
        d.add(line(x, 0, x, 120, P("#5A4A3A"), 4), path("M%d 120 H%d L%d 190 H%d Z" % (x - 40, x + 40, x + 70, x - 70), P("#FFC83D"), O("#FFC83D"), 4),
              ell(x, 196, 40, 10, P("#FFF0A8"), op=0.8))
    # a little table with two chairs
    d.add(box(700, 1180, 34, 200, "#8A6A4A", 10), ell(717, 1180, 150, 30, P("#FFFFFF"), O("#FFFFFF"), 4),
          box(640, 1130, 60, 50, "#FFFFFF", 14), box(770, 1140, 50, 40, "#F4C8A0", 14))
    for x, side in ((520, 1), (914, -1)):
        d.add(box(x - (0 if side > 0 else 30), 1000, 30, 230, "#8A5A3A", 12),
              box(x - (0 if side > 0 else 110), 1200, 140, 30, "#C8784A", 10),
              rect(x + (10 if side > 0 else -20), 1230, 16, 120, P("#8A5A3A")), rect(x + (110 if side > 0 else -120), 1230, 16, 120, P("#8A5A3A")))
    d.add(plant(1000, 1230, 0.7))


def market(d):
    d.add(sky(d, 0, 1100), stars(), cloud(200, 220, 1.0), cloud(860, 340, 0.8))
    d.add(street_row(d, 1100))
    d.add(paving(d, 1100, "#E0D4C0"))
    d.add(bunting(180, 0, W, 50, 10))
    stalls = [(40, "#F25555", ["#F25555", "#FF8A3D", "#FFC83D"]), (400, "#57C84D", ["#57C84D", "#8ED07A", "#F25555"]), (760, "#3DA9F5", ["#FFC83D", "#8E6CFF", "#FF8A3D"])]
    for x, c, fruit in stalls:
        w = 300
        d.add(rect(x + 10, 560, 18, 640, P("#8A6A4A")), rect(x + w - 28, 560, 18, 640, P("#8A6A4A")))
        for i in range(5):
            d.add(path("M%d 470 H%d V560 Q%d 610 %d 560 Z" % (x + i * 60, x + i * 60 + 60, x + i * 60 + 30, x + i * 60), P(c if i % 2 == 0 else "#FFFFFF"), O(c), 3))
        d.add(box(x - 10, 420, w + 20, 60, c, 14))
        d.add(box(x, 900, w, 300, "#C8965A", 10), line(x, 1000, x + w, 1000, O("#C8965A"), 4), line(x, 1100, x + w, 1100, O("#C8965A"), 4))
        for k, fc in enumerate(fruit):
            bx = x + 20 + k * 92
            d.add(box(bx, 820, 80, 90, "#B07A50", 8))
            for j in range(3):
                d.add(circ(bx + 16 + j * 24, 820 - (j % 2) * 8, 16, P(fc), O(fc), 3))
    d.add(tree(980, 1010, 0.6), box(470, 1260, 140, 90, "#B07A50", 10))
    for j in range(4):
        d.add(circ(500 + j * 26, 1250, 16, P(ORANGE), O(ORANGE), 3))


def street_row(d, base):
    items = []
    cols = ["#E8A080", "#F4D08A", "#A8C8E8", "#C8B0E0", "#A8D8B0", "#F4B0A0"]
    x = -30
    for i, c in enumerate(cols):
        w, h = 200, 380 + (i * 97) % 200
        items.append(box(x, base - h, w, h + 20, c, 10))
        for r in range(base - h + 50, base - 60, 110):
            items.append(rr(x + 40, r, 50, 66, 8, P("#E8F4FA"), O("#E8F4FA"), 3))
            items.append(rr(x + 110, r, 50, 66, 8, P("#E8F4FA"), O("#E8F4FA"), 3))
        x += w - 10
    return items


def beach(d):
    sky_top = 1000
    d.add(sky(d, 0, sky_top), stars(), cloud(260, 240, 1.1), cloud(820, 400, 0.8))
    if not MOOD["tone"]:
        d.add(circ(840, 260, 90, P("#FFE98A", 0.05)), circ(840, 260, 140, P("#FFF6C8", 0.05), op=0.35))
    d.add(rect(0, 880, W, 340, d.lin([(0, P("#4AB8E8")), (1, P("#7AD0F0"))])))
    for y in (930, 1000, 1080, 1160):
        for x in range(-40, W, 180):
            d.add(path("M%d %d Q%d %d %d %d" % (x, y, x + 45, y - 18, x + 90, y), None, P("#FFFFFF"), 6, 0.6))
    d.add(path("M0 1200 Q300 1160 540 1190 Q800 1220 1080 1180 V1920 H0 Z", P("#F4DCA0")),
          path("M0 1200 Q300 1160 540 1190 Q800 1220 1080 1180", None, P("#FFFFFF"), 14, 0.8))
    for x, y in [(120, 1500), (400, 1700), (760, 1560), (940, 1800), (260, 1840)]:
        d.add(ell(x, y, 16, 8, P("#D8BC80")))
    # palm tree
    d.add(path("M140 1320 Q110 1000 190 760", None, P("#B07A50"), 40), path("M140 1320 Q110 1000 190 760", None, O("#B07A50"), 4))
    for a in (-70, -30, 10, 50, 100, 150):
        d.add(ell(190, 760, 160, 34, P("#57A84D"), O("#57A84D"), 4, extra='transform="rotate(%d 190 760) translate(120 0)"' % a))
    d.add(circ(176, 790, 20, P("#8A5A3A")), circ(206, 796, 20, P("#8A5A3A")))
    # umbrella and towel
    d.add(line(800, 1000, 770, 1390, P("#8A6A4A"), 14))
    d.add(path("M580 1100 Q800 860 1020 1100 Z", P(RED), O(RED), 5))
    for x0, x1 in ((653, 727), (800, 800)):
        if x0 == x1:
            d.add(path("M800 930 Q830 1010 854 1100 H746 Q770 1010 800 930 Z", P("#FFFFFF"), O(RED), 4))
        else:
            d.add(path("M700 960 Q672 1030 664 1100 H600 Q640 1000 700 960 Z", P("#FFFFFF"), O(RED), 4),
                  path("M900 960 Q928 1030 936 1100 H1000 Q960 1000 900 960 Z", P("#FFFFFF"), O(RED), 4))
    d.add(circ(800, 924, 12, P(GOLD), O(GOLD), 3))
    d.add(rr(560, 1400, 360, 140, 20, P("#8E6CFF"), O("#8E6CFF"), 4), path("M600 1400 V1540 M680 1400 V1540 M760 1400 V1540 M840 1400 V1540", None, P("#FFFFFF"), 10, 0.5))
    # bucket and sandcastle
    d.add(path("M300 1320 H420 V1260 H390 V1230 H360 V1260 H330 V1230 H300 Z", P("#E8C880"), O("#E8C880"), 4),
          path("M450 1330 L470 1250 H540 L560 1330 Z", P(BLUE), O(BLUE), 4), path("M470 1250 Q505 1200 540 1250", None, O(BLUE), 5))


def station(d):
    d.add(sky(d, 0, 900), stars(), cloud(300, 200, 0.9), cloud(900, 300, 0.7))
    d.add(street_row(d, 900))
    # roof
    d.add(path("M-20 380 L540 200 L1100 380 V440 H-20 Z", P("#8A9AB8"), O("#8A9AB8"), 5), rect(-20, 420, W + 40, 30, P("#6A7A98")))
    for x in (90, 530, 970):
        d.add(rect(x - 18, 440, 36, 900, P("#6A7A98")), rect(x - 30, 1320, 60, 30, P("#5A6A88")))
    # clock
    d.add(line(540, 450, 540, 520, P("#5A6A88"), 8), circ(540, 590, 76, P("#FFFFFF"), O("#5A6A88"), 10),
          line(540, 590, 540, 540, P(BROWN), 8), line(540, 590, 578, 606, P(BROWN), 8))
    # train
    d.add(box(-40, 760, 1160, 340, "#F25555", 40), rect(-40, 1040, 1160, 40, P("#C84A4A")))
    for x in range(20, W, 200):
        d.add(rr(x, 810, 150, 130, 16, P("#BFE4F4"), O("#F25555"), 5))
    d.add(rect(-40, 960, 1160, 24, P("#FFFFFF"), op=0.7))
    d.add(rect(0, 1100, W, 60, P("#5A5A6A")))
    for x in range(0, W, 60):
        d.add(rect(x, 1110, 30, 40, P("#8A6A4A")))
    # platform
    d.add(rect(0, 1160, W, H - 1160, d.lin([(0, P("#D8D0C8")), (1, P("#C0B8B0"))])), rect(0, 1160, W, 30, P(GOLD)))
    for x in range(0, W, 60):
        d.add(rect(x, 1160, 30, 30, P("#3A3A48"), op=0.4))
    # bench and sign
    d.add(box(700, 1330, 300, 30, "#3DA9F5", 10), box(700, 1270, 300, 30, "#3DA9F5", 10), rect(730, 1360, 16, 80, P("#5A5A6A")), rect(960, 1360, 16, 80, P("#5A5A6A")))
    d.add(box(180, 540, 260, 90, "#3A5A9A", 14), rr(210, 570, 140, 22, 11, P("#FFFFFF"), op=0.8), poly([(370, 560), (410, 585), (370, 610)], P("#FFFFFF")))
    d.add(box(80, 1300, 120, 120, "#B07A50", 14), rect(80, 1350, 120, 14, P("#8A5A3A")))


def studio(d):
    d.add(wall(d, "#E8E0F4", None, 1280), floor_boards(d, 1280, "#D8B088"))
    # big windows
    for x in (60, 400, 740):
        d.add(window(d, x, 180, 280, 420))
    # mirror with a dance bar
    d.add(box(60, 700, 520, 440, "#E8F4FA", 12), path("M120 760 L260 720 M140 860 L400 760", None, P("#FFFFFF"), 14, 0.7),
          rect(40, 980, 560, 18, P("#B07A50")), rect(80, 996, 14, 120, P("#8A6A4A")), rect(540, 996, 14, 120, P("#8A6A4A")))
    # easel with a picture
    d.add(path("M760 1300 L840 760 L920 1300 M840 760 V1240", None, P("#B07A50"), 16),
          box(720, 800, 240, 220, "#FFFFFF", 8), circ(800, 880, 40, P(GOLD)), path("M740 1000 L820 920 L880 970 L940 900 V1000 Z", P("#8ED07A")),
          rect(720, 1020, 240, 20, P("#8A6A4A")))
    # guitar on a stand
    d.add(path("M1010 1300 L990 1240 M1010 1300 L1040 1240", None, P("#5A5A6A"), 8),
          ell(1010, 1180, 56, 70, P("#E8A050"), O("#E8A050"), 4), ell(1010, 1090, 42, 50, P("#E8A050"), O("#E8A050"), 4),
          circ(1010, 1150, 16, P("#5A3A2A")), rect(1000, 880, 20, 200, P("#8A5A3A")), rr(990, 860, 40, 40, 8, P("#5A3A2A")))
    # shelf with paint pots
    d.add(box(640, 640, 360, 24, "#C8965A", 6))
    for i, c in enumerate([RED, GOLD, BLUE, GREEN, VIOLET]):
        d.add(rr(660 + i * 68, 584, 54, 56, 10, P(c), O(c), 3))


def garden(d):
    d.add(sky(d, 0, 1000), stars(), cloud(240, 260, 1.0), cloud(860, 180, 0.8))
    d.add(rect(0, 900, W, 140, P("#8ED07A")))
    # fence
    for x in range(-20, W, 90):
        d.add(path("M%d 1080 V860 L%d 830 L%d 860 V1080 Z" % (x, x + 35, x + 70), P("#F4E4C8"), O("#F4E4C8"), 4))
    d.add(rect(0, 900, W, 24, P("#E8D4B0")), rect(0, 1010, W, 24, P("#E8D4B0")))
    # shed
    d.add(box(760, 640, 280, 440, "#B07A50", 10), poly([(730, 660), (900, 520), (1070, 660)], P("#C84A4A"), O("#C84A4A"), 5),
          box(840, 820, 120, 260, "#8A5A3A", 8), circ(940, 950, 10, P(GOLD)))
    d.add(rect(0, 1060, W, H - 1060, P("#7AC46A")))
    # vegetable beds
    for y in (1180, 1420):
        d.add(box(80, y, 560, 140, "#9A6A40", 20))
        for x in range(120, 620, 90):
            d.add(ell(x, y + 10, 30, 44, P("#57A84D"), O("#57A84D"), 3), ell(x + 24, y + 4, 24, 38, P("#6ABC5A"), O("#57A84D"), 3))
    for x in (130, 310, 490):
        d.add(circ(x, 1440, 22, P(ORANGE), O(ORANGE), 3), circ(x + 60, 1440, 22, P(RED), O(RED), 3))
    # sunflowers
    for x, y in [(720, 1140), (820, 1100), (920, 1160)]:
        d.add(line(x, y, x, y + 260, P("#57A84D"), 12), ell(x - 30, y + 140, 30, 14, P("#57A84D")))
        for a in range(0, 360, 30):
            d.add(ell(x, y - 46, 14, 30, P(GOLD), O(GOLD), 3, extra='transform="rotate(%d %d %d)"' % (a, x, y)))
        d.add(circ(x, y, 30, P("#8A5A3A")))
    # watering can
    d.add(box(760, 1460, 150, 110, "#3DA9F5", 20), path("M910 1480 L990 1430", None, P("#3DA9F5"), 18), path("M780 1460 Q835 1390 890 1460", None, O("#3DA9F5"), 10))
    for x, y, c in [(120, 1700, "#F28AA0"), (300, 1780, GOLD), (980, 1700, "#8E6CFF"), (620, 1800, RED)]:
        d.add([circ(x + dx, y + dy, 14, P(c)) for dx, dy in [(0, -18), (18, 0), (0, 18), (-18, 0)]], circ(x, y, 10, P("#FFF4D6")))


def square(d):
    d.add(sky(d, 0, 1000), stars(), cloud(200, 200, 0.9), cloud(760, 300, 1.0))
    d.add(street_row(d, 1000))
    # town hall with a clock tower
    d.add(box(340, 420, 400, 600, "#F4E4C8", 10), poly([(320, 440), (540, 300), (760, 440)], P("#C84A4A"), O("#C84A4A"), 5),
          box(470, 180, 140, 180, "#F4E4C8", 10), poly([(450, 190), (540, 90), (630, 190)], P("#C84A4A"), O("#C84A4A"), 5),
          circ(540, 270, 50, P("#FFFFFF"), O("#8A8A98"), 6), line(540, 270, 540, 236, P(BROWN), 6), line(540, 270, 566, 280, P(BROWN), 6))
    for x in (380, 500, 620):
        d.add(rr(x, 520, 80, 140, 30, P("#BFE4F4"), O("#F4E4C8"), 4))
    d.add(rr(490, 840, 100, 180, 40, P("#8A6A4A"), O("#8A6A4A"), 4))
    d.add(paving(d, 1000, "#E0D0C0"))
    d.add(bunting(140, 0, 480, 60, 6), bunting(140, 600, W, 60, 6))
    # fountain
    d.add(ell(540, 1240, 300, 70, P("#A8B0C0"), O("#A8B0C0"), 5), ell(540, 1226, 260, 50, P("#8ED0F4")),
          rect(520, 1080, 40, 150, P("#A8B0C0")), ell(540, 1080, 90, 24, P("#A8B0C0"), O("#A8B0C0"), 4),
          path("M540 1070 Q500 1000 460 1110 M540 1070 Q580 1000 620 1110 M540 1070 V990", None, P("#BFE4F4"), 10, 0.9))
    for x in (120, 960):
        d.add(rect(x, 760, 18, 470, P("#4A5A6A")), ell(x + 9, 760, 34, 22, P("#FFF0A8"), O("#4A5A6A"), 4))
    d.add(tree(230, 1040, 0.6), tree(860, 1040, 0.65))
    d.add(box(60, 1380, 260, 26, "#C8965A", 8), box(60, 1330, 260, 26, "#C8965A", 8), rect(80, 1406, 18, 70, P("#5A5A6A")), rect(280, 1406, 18, 70, P("#5A5A6A")))


def shelter(d):
    d.add(wall(d, "#CDE8D0", "#DDF0DE", 1300), floor_boards(d, 1300, "#C8D0C0"))
    for x, y, a in [(120, 200, -20), (300, 150, 10), (820, 160, -10), (980, 240, 20), (560, 120, 0)]:
        d.add(g([ell(0, 20, 34, 28, P("#8AB890")), circ(-30, -20, 12, P("#8AB890")), circ(-10, -36, 12, P("#8AB890")),
                 circ(12, -36, 12, P("#8AB890")), circ(32, -20, 12, P("#8AB890"))], "translate(%d %d) rotate(%d)" % (x, y, a)))
    # kennels with open doors
    for i, (x, c) in enumerate([(40, "#F4C87A"), (380, "#9CC8F4"), (720, "#F4A8B8")]):
        d.add(box(x, 560, 320, 560, c, 16), poly([(x - 16, 580), (x + 160, 430), (x + 336, 580)], P(shade(c, 0.85)), O(c), 5),
              rr(x + 70, 760, 180, 360, 90, P("#5A4A3A"), O(c), 5), rr(x + 100, 500, 120, 40, 12, P("#FFFFFF"), O(c), 3))
        d.add(circ(x + 160, 520, 10, P(c)))
    # food bowls, a bone, a dog bed, a scratch post
    d.add(ell(240, 1440, 90, 30, P(RED), O(RED), 4), ell(240, 1430, 70, 16, P("#8A5A3A")),
          ell(440, 1460, 80, 28, P(BLUE), O(BLUE), 4), ell(440, 1450, 60, 14, P("#8ED0F4")))
    d.add(ell(820, 1500, 220, 80, P("#B06ACB"), O("#B06ACB"), 5), ell(820, 1480, 160, 50, P("#E0B8F0")))
    d.add(g([rr(-60, -12, 120, 24, 12, P("#FFF4D6"), O("#FFF4D6"), 3), circ(-60, -14, 16, P("#FFF4D6")), circ(-60, 14, 16, P("#FFF4D6")),
             circ(60, -14, 16, P("#FFF4D6")), circ(60, 14, 16, P("#FFF4D6"))], "translate(600 1380) rotate(-15)"))
    d.add(box(980, 1000, 60, 320, "#E8C880", 10), box(940, 960, 140, 40, "#B07A50", 10))


STORY_PLACES = {
    "cafe": (cafe, "a cafe"),
    "market": (market, "an outdoor market"),
    "beach": (beach, "a beach"),
    "station": (station, "a train station"),
    "studio": (studio, "an art, music and dance studio"),
    "garden": (garden, "a back garden"),
    "square": (square, "a town square with a fountain"),
    "shelter": (shelter, "an animal shelter"),
}


def build_story_places():
    for name, (fn, what) in STORY_PLACES.items():
        MOOD["tone"], MOOD["f"] = None, 0
        d = Doc(W, H)
        fn(d)
        save("Image/background/" + name, d, "story place: %s (day)" % what)


# --- ambient pieces that move over the places (story_scenery skeleton) ------------

def _scenery():
    parts = {}

    def part(name, w, h, pivot, items, what):
        parts[name] = (w, h, pivot, items, what)

    c = P("#FFFFFF", 0.1)
    part("cloud", 300, 150, (150, 75), [ell(150, 86, 110, 48, c), ell(70, 96, 64, 38, c), ell(232, 98, 62, 36, c), ell(150, 56, 66, 46, c)], "a drifting cloud")
    o = P("#4A4A5A")
    part("bird_up", 100, 60, (50, 40), [path("M8 20 Q30 6 50 36 Q70 6 92 20", None, o, 7)], "a gull, wings up")
    part("bird_down", 100, 60, (50, 40), [path("M8 44 Q30 30 50 36 Q70 30 92 44", None, o, 7)], "a gull, wings down")
    wc = P("#FF9AC8", 0.15)
    part("butterfly_a", 90, 70, (45, 35), [ell(26, 26, 22, 18, wc, O("#FF9AC8"), 3), ell(64, 26, 22, 18, wc, O("#FF9AC8"), 3),
                                           ell(30, 50, 14, 12, wc, O("#FF9AC8"), 3), ell(60, 50, 14, 12, wc, O("#FF9AC8"), 3), rr(42, 18, 6, 40, 3, o)], "a butterfly, wings open")
    part("butterfly_b", 90, 70, (45, 35), [ell(36, 28, 10, 20, wc, O("#FF9AC8"), 3), ell(54, 28, 10, 20, wc, O("#FF9AC8"), 3), rr(42, 18, 6, 40, 3, o)], "a butterfly, wings closed")
    part("steam", 100, 180, (50, 176), [path("M34 170 Q10 130 34 96 Q58 62 34 24", None, P("#FFFFFF", 0.05), 12, 0.7),
                                         path("M70 170 Q46 134 70 100 Q94 66 70 36", None, P("#FFFFFF", 0.05), 10, 0.5)], "steam rising from a cup")
    part("sparkle", 80, 80, (40, 40), [rounded_star(40, 40, 36, 8, n=4, fill=P("#FFF6C8", 0.05)), circ(40, 40, 8, "#FFFFFF")], "a twinkle of light")
    part("balloon", 90, 220, (45, 216), [path("M45 120 Q36 170 50 216", None, O("#F25555"), 3), ell(45, 62, 40, 54, P("#F25555", 0.15), O("#F25555"), 4),
                                          poly([(38, 118), (52, 118), (45, 128)], P("#F25555", 0.15)), ell(32, 44, 10, 16, "#FFFFFF", op=0.5)], "a balloon on a string")
    part("wave", 260, 60, (130, 30), [path("M10 40 Q50 10 90 36 Q130 60 170 30 Q210 6 250 36", None, P("#FFFFFF", 0.05), 10, 0.8)], "a line of foam on the sea")
    part("bubble", 200, 160, (100, 156), [circ(60, 100, 14, P("#BFE4F4", 0.05), op=0.9), circ(100, 60, 18, P("#BFE4F4", 0.05), op=0.9),
                                           circ(146, 96, 12, P("#BFE4F4", 0.05), op=0.9), circ(120, 130, 9, "#FFFFFF", op=0.8)], "fountain droplets")
    return parts


SCENERY_PARTS = {k: (w, h, pivot) for k, (w, h, pivot, _, _) in _scenery().items()}


def build_scenery():
    MOOD["tone"], MOOD["f"] = None, 0
    for name, (w, h, pivot, items, what) in _scenery().items():
        d = Doc(w, h)
        d.add(items)
        save("Image/background/scenery/" + name, d, "scenery: %s; pivot (%d, %d)" % (what, pivot[0], pivot[1]))
