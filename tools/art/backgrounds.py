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
