"""Pieces around the reward popups: the wheel's stand and stop button, the shop's awning, sign
and shelf, and the hourglass of the video series: assets/Image/popups."""
from svgkit import *


def wheel_parts():
    # The stand the wheel sits on: two gold legs meeting under the hub and a rounded base.
    d = Doc(520, 300)
    leg = "M260 10 L120 230 H190 L260 110 L330 230 H400 Z"
    d.add(g(path(leg, "#000"), "translate(0 %d)" % SHADOW_DY, SHADOW_OP),
          path(leg, d.lin([(0, "#FFE07A"), (1, "#D88A10")]), "#8A5A00", OUTLINE),
          rr(40, 220, 440, 66, 30, "#000", op=SHADOW_OP),
          rr(40, 212, 440, 66, 30, d.lin([(0, "#FF9B5A"), (1, "#E0572A")]), shade(ORANGE, 0.45), OUTLINE),
          rr(62, 222, 396, 14, 7, WHITE, op=0.4))
    for x in (110, 180, 250, 320, 390):
        d.add(circ(x + 10, 256, 8, "#FFFBE0", shade(ORANGE, 0.45), 3))
    save("Image/popups/wheel_stand", d, "stand under the lucky wheel: legs meet at (260, 10), put it so that point hides behind the hub")

    # The stop button laid over the hub while a turn can be stopped.
    d = Doc(210, 210)
    d.add(circ(105, 105 + SHADOW_DY, 96, "#000", op=SHADOW_OP),
          circ(105, 105, 96, d.lin([(0, "#FF8A7A"), (1, "#D8322A")]), "#7A1410", 6),
          circ(105, 105, 78, None, "#FFFFFF", 5, op=0.55),
          ell(72, 62, 30, 13, WHITE, op=0.5, extra='transform="rotate(-35 72 62)"'))
    save("Image/popups/wheel_stop", d, "red stop button over the wheel hub; label STOP drawn by the game in white")


def shop_parts():
    # A striped awning with a scalloped hem over the shop's counter.
    W, H = 1040, 300
    d = Doc(W, H)
    d.add(rr(20, 30 + SHADOW_DY, W - 40, 190, 26, "#000", op=SHADOW_OP),
          rr(20, 22, W - 40, 40, 20, d.lin([(0, "#B86A3A"), (1, "#7A4020")]), "#4A2410", OUTLINE))
    stripes = 10
    sw_ = (W - 80) / stripes
    for i in range(stripes):
        x0 = 40 + i * sw_
        col = RED if i % 2 == 0 else "#FFF4E4"
        top = 58
        bottom = 200
        d.add(path("M%s %s H%s L%s %s H%s Z" % (fmt(x0), top, fmt(x0 + sw_), fmt(x0 + sw_ + 6 * (i - stripes / 2 + 0.5) / stripes * 4),
                                              bottom, fmt(x0 + 6 * (i - stripes / 2 - 0.5) / stripes * 4)),
                   d.lin([(0, tint(col, 0.15)), (1, shade(col, 0.9))])))
        cx = x0 + sw_ / 2
        d.add(path("M%s %s Q%s %s %s %s Z" % (fmt(x0), bottom - 2, fmt(cx), bottom + 70, fmt(x0 + sw_), bottom - 2),
                   d.lin([(0, col), (1, shade(col, 0.8))]), shade(RED, 0.55) if col == RED else "#C8A888", 3))
    d.add(rr(36, 54, W - 72, 14, 7, "#000", op=0.15),
          path("M40 200 H%d" % (W - 40), None, "#7A2A20", 3, op=0.4))
    save("Image/popups/shop_awning", d, "striped shop awning with a scalloped hem (top of the shop popup, 1040 wide); the sign hangs over its middle")

    # The shop's name board.
    d = Doc(560, 150)
    d.add(path("M120 0 V40 M440 0 V40", None, "#7A4020", 8),
          rr(20, 30 + SHADOW_DY, 520, 110, 34, "#000", op=SHADOW_OP),
          rr(20, 30, 520, 110, 34, d.lin([(0, "#FFD86A"), (1, "#F0A020")]), "#8A5A00", 6),
          rr(44, 44, 472, 18, 9, WHITE, op=0.45))
    for x in (52, 508):
        d.add(circ(x, 85, 10, "#FFF4D6", "#8A5A00", 3))
    save("Image/popups/shop_sign", d, "gold name board hanging from the awning; title drawn by the game in white, centred at (280, 85)")

    # The shelf the offers stand on.
    d = Doc(880, 40)
    d.add(rr(0, 6 + 4, 880, 30, 12, "#000", op=0.2),
          rr(0, 4, 880, 30, 12, d.lin([(0, "#D89A5A"), (1, "#9A5A2A")]), "#5A3010", 4),
          rr(16, 8, 848, 6, 3, WHITE, op=0.35))
    save("Image/popups/shop_shelf", d, "wooden shelf under the shop's offer cards")

    # The hourglass of the waiting panel between the videos of a series.
    d = Doc(160, 200)
    frame = d.lin([(0, "#C07A3A"), (1, "#7A4A20")])
    glass = "M40 30 H120 Q120 80 88 100 Q120 120 120 170 H40 Q40 120 72 100 Q40 80 40 30 Z"
    d.add(g(path(glass, "#000"), "translate(0 %d)" % SHADOW_DY, SHADOW_OP),
          path(glass, "#E8F6FF", "#6A8AA8", 4, op=0.95),
          path("M56 52 H104 Q100 78 80 92 Q60 78 56 52 Z", GOLD),
          path("M80 104 L82 150", None, GOLD, 4),
          path("M52 166 Q80 136 108 166 Z", GOLD),
          rr(24, 12, 112, 26, 10, frame, "#4A2A10", 4),
          rr(24, 162, 112, 26, 10, frame, "#4A2A10", 4),
          ell(56, 60, 6, 16, WHITE, op=0.6))
    save("Image/popups/hourglass", d, "hourglass on the waiting panel between two videos of a series")


def build():
    wheel_parts()
    shop_parts()
