"""Win ribbon, medals, rage bar, chests, lucky wheel, daily gift cells, shop cards: assets/Image/popups."""
from svgkit import *
import icons


def win_ribbon():
    d = Doc(900, 300)
    c, o = RED, shade(RED, 0.5)
    tailL = [poly([(150, 150), (20, 150), (70, 200), (20, 250), (170, 250)], shade(c, 0.8), o, OUTLINE),
             poly([(150, 220), (190, 250), (150, 250)], shade(c, 0.5), o, OUTLINE)]
    tailR = [poly([(900 - x, y) for x, y in [(150, 150), (20, 150), (70, 200), (20, 250), (170, 250)]], shade(c, 0.8), o, OUTLINE),
             poly([(900 - x, y) for x, y in [(150, 220), (190, 250), (150, 250)]], shade(c, 0.5), o, OUTLINE)]
    body = "M160 120 Q450 86 740 120 L740 232 Q450 200 160 232 Z"
    d.add(g(path(body, "#000"), "translate(0 %d)" % SHADOW_DY, SHADOW_OP), tailL, tailR,
          path(body, d.lin([(0, tint(c, 0.3)), (1, c)]), o, OUTLINE),
          path("M180 132 Q450 100 720 132 L720 150 Q450 120 180 150 Z", WHITE, op=0.35))
    for cx, cy, s in [(300, 78, 46), (450, 52, 62), (600, 78, 46)]:
        d.add(g(rounded_star(cx, cy, s, s * 0.48, fill="#000"), "translate(0 6)", 0.2),
              rounded_star(cx, cy, s, s * 0.48, fill=d.lin([(0, "#FFE98A"), (1, GOLD)]), stroke="#B07A00", sw=OUTLINE),
              rounded_star(cx - s * 0.12, cy - s * 0.15, s * 0.35, s * 0.15, fill=WHITE, op=0.45))
    save("Image/popups/win_ribbon", d, "win popup title ribbon with three stars; title label (white) centred at (450, 170)")


MEDALS = [
    ("medal1", "bronze", "#D98A4A", "#8A4A1A"),
    ("medal2", "silver", "#D6DEE6", "#6A7888"),
    ("medal3", "gold", "#FFD23D", "#A86E00"),
    ("medal4", "platinum", "#BFEFF2", "#3E8A96"),
    ("medal5", "diamond", "#C9B8FF", "#5A3EC0"),
]


def medals():
    for i, (name, kind, c, o) in enumerate(MEDALS):
        d = Doc(240, 280)
        strap = [(60, 0), (110, 0), (140, 120), (90, 120)]
        strap2 = [(180, 0), (130, 0), (100, 120), (150, 120)]
        d.add(poly(strap, "#3DA9F5", "#1F5F9A", OUTLINE), poly(strap2, "#F25555", "#8A2A2A", OUTLINE),
              circ(120, 178 + SHADOW_DY, 92, "#000", op=SHADOW_OP))
        if kind == "diamond":
            d.add(rounded_star(120, 178, 100, 76, 12, -90, d.lin([(0, tint(c, 0.4)), (1, c)]), o, OUTLINE))
        d.add(circ(120, 178, 88, d.lin([(0, tint(c, 0.45)), (0.6, c), (1, shade(c, 0.85))]), o, OUTLINE),
              circ(120, 178, 68, None, shade(c, 0.8), 6))
        if kind == "diamond":
            gem = [(120, 128), (162, 160), (120, 232), (78, 160)]
            d.add(poly(gem, "#7FE3FF", "#1F6FA0", OUTLINE), poly([(120, 128), (140, 160), (120, 232), (100, 160)], "#BFF3FF"),
                  path("M78 160 H162", None, "#1F6FA0", 4))
        else:
            d.add(rounded_star(120, 182, 50, 24, fill=shade(c, 0.88), stroke=o, sw=4))
            for k in range(i + 1):
                x = 120 + (k - i / 2.0) * 22
                d.add(circ(x, 248, 7, WHITE, o, 3))
        d.add(ell(82, 128, 26, 12, WHITE, op=0.55, extra='transform="rotate(-35 82 128)"'))
        save("Image/popups/" + name, d, "medal level %d (%s) shown on the win popup" % (i + 1, kind))


def rage_bar():
    d = Doc(640, 76)
    d.add(rr(40, 10 + SHADOW_DY, 592, 56, 28, "#000", op=SHADOW_OP),
          rr(40, 10, 592, 56, 28, "#3A2410", BROWN, OUTLINE, fop=0.6),
          rr(52, 16, 568, 10, 5, WHITE, op=0.15))
    save("Image/popups/ragebar_frame", d, "rage-point bar frame (the flame icon sits over its left end at x 0..80)", (44, 30, 34, 38))
    d = Doc(580, 44)
    d.add(rr(2, 2, 576, 40, 20, d.lin([(0, "#FFD23D"), (0.6, ORANGE), (1, RED)], 0, 0, 1, 0), shade(RED, 0.55), 3),
          rr(14, 7, 552, 10, 5, WHITE, op=0.45))
    save("Image/popups/ragebar_fill", d, "rage-point bar fill (yellow to red), inside ragebar_frame at (50, 16)", (22, 20, 22, 20))


def chest(open_):
    d = Doc(340, 320)
    wood, wo = "#C27A3A", "#6A3A14"
    band, bo = GOLD, "#A86E00"
    d.add(ell(170, 300, 140, 18, "#000", op=SHADOW_OP))
    if open_:
        d.add(circ(170, 150, 150, d.rad([(0, "#FFF6C8", 0.95), (1, "#FFE27A", 0)])))
        # lid thrown back
        d.add(path("M50 140 L70 40 Q170 10 270 40 L290 140 Z", d.lin([(0, "#8A4A1A"), (1, "#A8622A")]), wo, OUTLINE),
              path("M80 60 Q170 36 260 60 L272 128 H68 Z", "#5A2A0A", op=0.5),
              path("M150 26 L156 138 H184 L190 26 Z", band, bo, 4))
        # coins and sparkles in the chest
        for x, y in [(110, 150), (150, 136), (190, 138), (230, 150), (130, 160), (210, 162)]:
            d.add(icons.coin_shape(d, x, y, 26, face=False))
        d.add(icons.coin_shape(d, 170, 150, 32))
        for x, y, s in [(70, 80, 22), (280, 90, 18), (120, 40, 14), (240, 30, 16)]:
            d.add(path("M{0} {1} Q{2} {3} {4} {5} Q{2} {6} {0} {7} Q{8} {6} {9} {5} Q{8} {3} {0} {1} Z".format(
                fmt(x), fmt(y - s), fmt(x + s * 0.2), fmt(y - s * 0.2), fmt(x + s), fmt(y), fmt(y + s * 0.2), fmt(y + s), fmt(x - s * 0.2), fmt(x - s)), WHITE, GOLD, 2))
    # box
    d.add(rr(40, 160, 260, 136, 18, d.lin([(0, wood), (1, shade(wood, 0.8))]), wo, OUTLINE),
          path("M44 210 H296", None, wo, 4), path("M44 250 H296", None, wo, 4),
          rr(40, 160, 260, 24, 12, WHITE, op=0.12),
          rect(68, 160, 26, 136, band), rect(246, 160, 26, 136, band),
          path("M68 160 V296 M94 160 V296 M246 160 V296 M272 160 V296", None, bo, 4),
          rr(40, 160, 260, 136, 18, None, wo, OUTLINE))
    if not open_:
        d.add(path("M40 170 V110 Q40 60 170 56 Q300 60 300 110 V170 Z", d.lin([(0, tint(wood, 0.2)), (1, wood)]), wo, OUTLINE),
              path("M68 168 V76 M94 168 V64 M246 168 V64 M272 168 V76", None, bo, 4),
              path("M68 168 V76 Q80 68 94 64 V168 Z M246 168 V64 Q260 68 272 76 V168 Z", band),
              path("M68 168 V76 M94 168 V64 M246 168 V64 M272 168 V76", None, bo, 4),
              path("M60 96 Q170 66 280 96", None, WHITE, 8, op=0.25),
              path("M40 170 V110 Q40 60 170 56 Q300 60 300 110 V170 Z", None, wo, OUTLINE))
    lock_y = 160
    d.add(rr(146, lock_y - 18, 48, 58, 12, band, bo, OUTLINE), circ(170, lock_y + 6, 7, BROWN), rr(166, lock_y + 8, 8, 16, 4, BROWN))
    save("Image/popups/chest_" + ("open" if open_ else "closed"), d,
         "rage chest, %s" % ("open with coins and glow" if open_ else "closed (beside the rage bar)"))


WHEEL_COLOURS = ["#FF8A3D", "#FFC83D", "#57C84D", "#3DA9F5", "#8E6CFF", "#F25555"]


def wheel():
    R = 360
    d = Doc(720, 720)
    cx = cy = 360
    d.add(circ(cx, cy + SHADOW_DY, 352, "#000", op=SHADOW_OP),
          circ(cx, cy, 352, d.lin([(0, "#FFE07A"), (1, "#E59A1A")]), "#8A5A00", 6))
    for i, c in enumerate(WHEEL_COLOURS):
        d.add(wedge(cx, cy, 300, i * 60, i * 60 + 60, d.rad([(0, tint(c, 0.45)), (1, c)], 0.5, 0.5, 0.5), shade(c, 0.6), 4))
    for i in range(6):
        x, y = arc_pt(cx, cy, 300, i * 60)
        d.add(line(cx, cy, x, y, WHITE, 8, op=0.9))
    d.add(circ(cx, cy, 300, None, "#8A5A00", 6))
    for k in range(18):
        x, y = arc_pt(cx, cy, 327, k * 20 + 10)
        d.add(circ(x, y, 11, "#FFFBE0" if k % 2 == 0 else "#FF6A3D", "#8A5A00", 3))
    save("Image/popups/wheel", d,
         "lucky wheel, 6 sectors. Unrotated, sector k spans 60k..60(k+1) degrees clockwise from 12 o'clock "
         "(with the pointer at the top and positive rotation counter-clockwise, the sector under the pointer at angle a is floor(a/60)). "
         "Put sector k's icon at radius 200 and its amount at radius 120 on the bisector 60k+30 degrees")

    d = Doc(130, 160)
    pin = "M65 150 L20 60 Q10 14 65 10 Q120 14 110 60 Z"
    d.add(g(path(pin, "#000"), "translate(0 %d)" % SHADOW_DY, SHADOW_OP),
          path(pin, d.lin([(0, tint(RED, 0.3)), (1, RED)]), shade(RED, 0.5), OUTLINE),
          circ(65, 52, 20, WHITE, shade(RED, 0.5), 4), ell(46, 34, 12, 6, WHITE, op=0.5))
    save("Image/popups/wheel_pointer", d, "wheel pointer; tip at (65, 150), place it over the wheel's top edge")

    d = Doc(170, 170)
    d.add(circ(85, 85 + SHADOW_DY, 72, "#000", op=SHADOW_OP),
          circ(85, 85, 72, d.lin([(0, "#FFE98A"), (1, GOLD)]), "#A86E00", 6),
          circ(85, 85, 52, None, "#E8A91C", 5),
          rounded_star(85, 88, 34, 16, fill="#F0A81C"),
          ell(60, 52, 20, 9, WHITE, op=0.6, extra='transform="rotate(-35 60 52)"'))
    save("Image/popups/wheel_center", d, "wheel hub (also the tap-to-stop button face)")


def daily():
    def cell(name, top, bot, out, what, w=200, h=250, glow=False):
        d = Doc(w, h)
        if glow:
            d.add(rr(0, 0, w, h, 38, GOLD, op=0.35))
        d.add(rr(8, 8 + SHADOW_DY, w - 16, h - 22, 30, "#000", op=SHADOW_OP),
              rr(8, 8, w - 16, h - 22, 30, d.lin([(0, top), (1, bot)]), out, OUTLINE),
              rr(22, 16, w - 44, 20, 10, WHITE, op=0.35),
              rr(22, h - 80, w - 44, 50, 18, WHITE, op=0.55))
        save("Image/popups/" + name, d, what, (40, 40, 40, 54))
    cell("daily_cell", "#BFE6FF", "#7FC8F8", "#2F78B8", "daily gift day 1-6 cell, not yet due; day tag at top, icon in the middle, amount in the lower band")
    cell("daily_cell_today", "#FFF1B0", GOLD, "#A86E00", "daily gift cell of today (gold, shakes)", glow=True)
    cell("daily_cell_big", "#D8CCFF", VIOLET, "#4A32A8", "daily gift day 7 cell (big, several gifts side by side)", w=440)
    d = Doc(200, 250)
    d.add(rr(8, 8, 184, 228, 30, "#2B2B3A", op=0.45),
          circ(100, 120, 50, d.lin([(0, tint(GREEN, 0.3)), (1, GREEN)]), shade(GREEN, 0.5), OUTLINE),
          path("M76 122 L94 140 L126 104", None, shade(GREEN, 0.5), 20), path("M76 122 L94 140 L126 104", None, WHITE, 12))
    save("Image/popups/daily_cell_received", d, "overlay on a received daily gift cell (dim + check)", (40, 40, 40, 54))
    for name, c in [("daily_tag_blue", BLUE), ("daily_tag_red", RED)]:
        d = Doc(180, 64)
        o = shade(c, 0.55)
        tag = "M14 8 H166 L156 32 L166 56 H14 L24 32 Z"
        d.add(g(path(tag, "#000"), "translate(0 4)", 0.2), path(tag, d.lin([(0, tint(c, 0.3)), (1, c)]), o, OUTLINE),
              path("M28 14 H150 L146 22 H30 Z", WHITE, op=0.35))
        save("Image/popups/" + name, d, "daily gift day tag (%s); day label in white" % ("other days" if c == BLUE else "today"))


def shop():
    for name, top, out, what in [("shop_card", "#FFFFFF", "#7FB8E0", "shop offer card"),
                                 ("shop_card_best", "#FFF8DA", "#D99A00", "shop offer card, best value (gold frame)")]:
        d = Doc(320, 420)
        d.add(rr(8, 8 + SHADOW_DY, 304, 396, 34, "#000", op=SHADOW_OP),
              rr(8, 8, 304, 396, 34, d.lin([(0, top), (1, tint(out, 0.75))]), out, 6),
              rr(24, 24, 272, 230, 24, d.rad([(0, WHITE), (1, tint(out, 0.55))]), op=0.9),
              rr(28, 18, 264, 16, 8, WHITE, op=0.5))
        if "best" in name:
            d.add(path("M230 8 H312 V90 Z", RED, shade(RED, 0.5), 4),
                  rounded_star(286, 36, 18, 8, fill=GOLD, stroke="#A86E00", sw=3))
        save("Image/popups/" + name, d, what + "; item icon centred at (160, 140), amount label at y 285, price button at the bottom (y 330..390)", (44, 44, 44, 54))


def build():
    win_ribbon()
    medals()
    rage_bar()
    chest(False)
    chest(True)
    wheel()
    daily()
    shop()
