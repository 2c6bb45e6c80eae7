"""Pieces of the small illustrated scenes on the chapter and mini-story cards.

Cards are looked at on their own (nothing is laid over them but a name), so their colours are
only lightly softened, unlike the backgrounds behind the board. Every part is drawn about its
own anchor and placed with at(); outlines are a darker shade of the fill, 4 px at card size.
"""
import math
from svgkit import *

LW = 4


def P(c, m=0.08):
    """A card colour: the palette softened just enough to sit together."""
    return mute(c, m)


def O(c):
    """The outline of a fill."""
    return shade(P(c), 0.62)


def at(items, x, y, s=1.0, rot=0, flip=False, op=None):
    tr = "translate(%s %s)" % (fmt(x), fmt(y))
    if rot:
        tr += " rotate(%s)" % fmt(rot)
    if s != 1 or flip:
        tr += " scale(%s %s)" % (fmt(-s if flip else s), fmt(s))
    return g(items, tr, op)


def box(x, y, w, h, c, r=10, sw=LW):
    return rr(x, y, w, h, r, P(c), O(c), sw)


def blob(cx, cy, rx, ry, c, sw=LW, extra=""):
    return ell(cx, cy, rx, ry, P(c), O(c), sw, extra=extra)


def ball(cx, cy, r, c, sw=LW):
    return circ(cx, cy, r, P(c), O(c), sw)


def shape(d_, c, sw=LW):
    return path(d_, P(c), O(c), sw)


def shine(x, y, w, h, op=0.4):
    return rr(x, y, w, h, min(w, h) / 2, WHITE, op=op)


def rot(a, x=0, y=0):
    return 'transform="rotate(%s %s %s)"' % (fmt(a), fmt(x), fmt(y))


# --- sky and weather ---------------------------------------------------------

SKIES = {
    "day": ("#5DBBFA", "#C4ECFF"),
    "sunny": ("#46B2F8", "#D2F2FF"),
    "evening": ("#FF9A6A", "#FFE2A6"),
    "dusk": ("#5A5AA8", "#F2A07A"),
    "night": ("#1C2A5E", "#46579C"),
    "rain": ("#7D93AE", "#C8D6E2"),
    "winter": ("#86C3EE", "#EAF6FF"),
    "indoor": ("#FFF1D6", "#FFE2B4"),
}


def sky(d, w, h, kind="day"):
    top, bot = SKIES[kind]
    return rect(0, 0, w, h, d.lin([(0, top), (1, bot)]))


def sun(d, x, y, r=44, rays=False):
    items = [circ(x, y, r * 2.2, d.rad([(0, "#FFF6C8", 0.85), (0.55, "#FFF6C8", 0.35), (1, "#FFF6C8", 0)]))]
    if rays:
        for i in range(10):
            a = i * 36
            x0, y0 = arc_pt(x, y, r * 1.3, a)
            x1, y1 = arc_pt(x, y, r * 1.65, a)
            items.append(line(x0, y0, x1, y1, "#FFD95A", 9))
    items += [circ(x, y, r, d.lin([(0, "#FFEE9A"), (1, "#FFC83D")]), "#F0A81C", LW),
              ell(x - r * 0.3, y - r * 0.35, r * 0.32, r * 0.18, WHITE, op=0.6, extra=rot(-30, x - r * 0.3, y - r * 0.35))]
    return items


def moon(x, y, r=34):
    """A crescent opening to the right, with a faint halo."""
    top = arc_pt(x, y, r, 20)
    bot = arc_pt(x, y, r, 160)
    d_ = "M%s %s A%s %s 0 1 0 %s %s A%s %s 0 0 1 %s %s Z" % (fmt(top[0]), fmt(top[1]), fmt(r), fmt(r), fmt(bot[0]), fmt(bot[1]),
                                                           fmt(r * 0.8), fmt(r * 0.8), fmt(top[0]), fmt(top[1]))
    return [circ(x, y, r * 1.8, "#FFF6C8", op=0.12), path(d_, "#FFF3C0", "#E8D890", 3)]


def stars(pts, c="#FFF6C8"):
    out = []
    for i, (x, y) in enumerate(pts):
        s = 7 + (i * 5) % 6
        out.append(rounded_star(x, y, s, s * 0.42, fill=c, op=0.9))
    return out


def cloud(x, y, s=1.0, c="#FFFFFF", op=0.95, outline=None):
    parts = [ell(0, 6, 78, 30, c), ell(-44, 0, 40, 30, c), ell(42, -2, 46, 34, c), ell(-4, -24, 44, 38, c)]
    items = []
    if outline:
        items += [ell(0, 6, 78, 30, None, outline, 8), ell(-44, 0, 40, 30, None, outline, 8), ell(42, -2, 46, 34, None, outline, 8),
                  ell(-4, -24, 44, 38, None, outline, 8)]
    items += parts
    return at(items, x, y, s, op=op)


def rain_cloud(x, y, s=1.0):
    c = "#EEF2F7"
    return at([ell(0, 6, 84, 32, "#B9C6D6"), ell(-46, -2, 44, 32, c), ell(44, -4, 50, 36, c), ell(-2, -26, 48, 40, c),
               ell(0, 4, 80, 28, c)], x, y, s)


def scatter(i, seed):
    """The i-th of an evenly spread, repeatable set of points in the unit square (no random numbers,
    so the pictures come out byte for byte the same on every run)."""
    return (0.5 + seed * 0.1234 + i * 0.7548776662) % 1.0, (0.5 + seed * 0.3571 + i * 0.5698402910) % 1.0


def raindrops(x0, y0, x1, y1, n, seed=1, c="#7FB8F0"):
    out = []
    for i in range(n):
        fx, fy = scatter(i, seed)
        x = x0 + (x1 - x0) * fx
        y = y0 + (y1 - y0) * fy
        out.append(path("M%s %s L%s %s" % (fmt(x), fmt(y), fmt(x - 8), fmt(y + 26)), None, c, 6, 0.85))
    return out


def snowflakes(x0, y0, x1, y1, n, seed=1):
    out = []
    for i in range(n):
        fx, fy = scatter(i, seed)
        r = 4 + (i * 7) % 6
        out.append(circ(x0 + (x1 - x0) * fx, y0 + (y1 - y0) * fy, r, WHITE, op=0.92))
    return out


def confetti(x0, y0, x1, y1, n, seed=1):
    cols = [ORANGE, GOLD, GREEN, BLUE, VIOLET, RED, "#FF7FB0"]
    out = []
    for i in range(n):
        fx, fy = scatter(i, seed)
        x, y = x0 + (x1 - x0) * fx, y0 + (y1 - y0) * fy
        c = cols[i % len(cols)]
        if i % 3 == 0:
            out.append(circ(x, y, 6, P(c)))
        else:
            out.append(rr(x - 5, y - 9, 10, 18, 3, P(c), extra=rot((i * 47) % 180, x, y)))
    return out


# --- ground --------------------------------------------------------------------

def hill(w, y, amp, c, h=560, phase=0.5, sw=LW):
    """Rolling ground from y (its crest is amp higher at phase of the width) to the bottom."""
    cx = w * phase
    d_ = "M-10 %s Q%s %s %s %s T%s %s V%s H-10 Z" % (fmt(y), fmt(cx * 0.5), fmt(y - amp), fmt(cx), fmt(y - amp * 0.5),
                                                    fmt(w + 10), fmt(y), fmt(h + 10))
    return path(d_, P(c), O(c), sw)


def ground(w, y, c, h=560):
    return [rect(-10, y, w + 20, h - y + 10, P(c)), line(-10, y, w + 10, y, O(c), LW)]


def flower(x, y, c=RED, s=1.0, stem=True):
    items = []
    if stem:
        items.append(path("M0 0 V34", None, P("#3F9A3A"), 5))
        items.append(blob(9, 20, 9, 5, "#57C84D", 3, rot(-30, 9, 20)))
    for i in range(5):
        px, py = arc_pt(0, 0, 10, i * 72)
        items.append(circ(px, py, 8, P(c), O(c), 3))
    items.append(circ(0, 0, 7, P(GOLD), O(GOLD), 3))
    return at(items, x, y - 34 * s if stem else y, s)


def bush(x, y, s=1.0, c="#57B04D"):
    return at([blob(-34, -22, 34, 28, c), blob(30, -22, 36, 30, c), blob(0, -38, 40, 36, c), rect(-60, -14, 120, 14, P(c)),
               line(-62, 0, 62, 0, O(c), LW), ell(-6, -56, 16, 7, WHITE, op=0.3)], x, y, s)


def tree(x, y, s=1.0, c="#57B04D", trunk="#A8764A", fruit=None):
    items = [box(-11, -90, 22, 92, trunk, 8),
             blob(-40, -110, 44, 40, c), blob(40, -112, 44, 42, c), blob(0, -150, 56, 52, c), blob(0, -104, 48, 34, c),
             ell(-18, -176, 22, 10, WHITE, op=0.3)]
    if fruit:
        items += [ball(fx, fy, 8, fruit, 3) for fx, fy in [(-30, -120), (24, -150), (36, -108), (-8, -178)]]
    return at(items, x, y, s)


def pine(x, y, s=1.0, c="#3E9A5A", snow=False):
    items = [box(-10, -30, 20, 32, "#8A5A3A", 6)]
    tiers = [(-150, 40), (-110, 56), (-66, 72)]
    for top, half in tiers:
        items.append(shape("M0 %s L%s %s Q0 %s %s %s Z" % (fmt(top), fmt(half), fmt(top + 86), fmt(top + 96), fmt(-half), fmt(top + 86)), c))
        if snow:
            items.append(path("M0 %s L%s %s Q0 %s %s %s Z" % (fmt(top + 2), fmt(half * 0.45), fmt(top + 40), fmt(top + 48), fmt(-half * 0.45), fmt(top + 40)), WHITE, "#B8D0E6", 3))
    return at(items, x, y, s)


def palm(x, y, s=1.0, flip=False):
    trunk = "#C8945A"
    items = [path("M0 0 Q-6 -80 24 -170", None, O(trunk), 30), path("M0 0 Q-6 -80 24 -170", None, P(trunk), 22)]
    for t in (0.2, 0.4, 0.6, 0.8):
        px = (1 - t) ** 2 * 0 + 2 * (1 - t) * t * -6 + t * t * 24
        py = (1 - t) ** 2 * 0 + 2 * (1 - t) * t * -80 + t * t * -170
        items.append(path("M%s %s h22" % (fmt(px - 11), fmt(py)), None, O(trunk), 3))
    leaf = "#3FA84A"
    for a in (-150, -105, -60, -15, 30):
        items.append(at([shape("M0 0 Q40 -30 96 -6 Q50 -2 0 0 Z", leaf)], 24, -172, rot=a + 90))
    items += [ball(16, -164, 9, "#8A5A2A", 3), ball(32, -162, 9, "#8A5A2A", 3)]
    return at(items, x, y, s, flip=flip)


def fence(x0, x1, y, c="#FFFFFF", h=56, step=34):
    items = [box(x0, y - h * 0.7, x1 - x0, 10, c, 4), box(x0, y - h * 0.35, x1 - x0, 10, c, 4)]
    x = x0
    while x < x1 - 10:
        items.append(shape("M%s %s V%s L%s %s L%s %s V%s Z" % (fmt(x), fmt(y), fmt(y - h + 10), fmt(x + 8), fmt(y - h), fmt(x + 16), fmt(y - h + 10), fmt(y)), c, 3))
        x += step
    return items


# --- buildings -----------------------------------------------------------------

def window_pane(x, y, w, h, lit=False, frame=WHITE, curtain=None):
    glass = "#FFE27A" if lit else "#BFE6FF"
    items = [rr(x - 5, y - 5, w + 10, h + 10, 6, P(frame), O(frame), 3),
             rr(x, y, w, h, 3, P(glass))]
    if not lit:
        items.append(path("M%s %s L%s %s L%s %s Z" % (fmt(x + 2), fmt(y + h * 0.6), fmt(x + w * 0.55), fmt(y + 2), fmt(x + 2), fmt(y + 2)), WHITE, op=0.45))
    if curtain:
        items += [path("M%s %s H%s Q%s %s %s %s Z" % (fmt(x), fmt(y), fmt(x + w * 0.3), fmt(x + w * 0.12), fmt(y + h * 0.5), fmt(x), fmt(y + h)), P(curtain)),
                  path("M%s %s H%s Q%s %s %s %s Z" % (fmt(x + w), fmt(y), fmt(x + w * 0.7), fmt(x + w * 0.88), fmt(y + h * 0.5), fmt(x + w), fmt(y + h)), P(curtain))]
    items.append(path("M%s %s V%s M%s %s H%s" % (fmt(x + w / 2), fmt(y), fmt(y + h), fmt(x), fmt(y + h / 2), fmt(x + w)), None, P(frame), 4))
    return items


def door(x, y, w, h, c="#B0683A", knob=GOLD):
    return [shape("M%s %s V%s Q%s %s %s %s V%s Z" % (fmt(x), fmt(y + h), fmt(y + w / 2), fmt(x + w / 2), fmt(y - w * 0.05), fmt(x + w), fmt(y + w / 2), fmt(y + h)), c),
            rr(x + w * 0.2, y + w * 0.45, w * 0.6, h * 0.3, 4, WHITE, op=0.18),
            circ(x + w * 0.78, y + h * 0.6, 4, P(knob))]


def house(x, base, w, h, wall, roof, roof_h=None, windows=2, lit=False, chimney=False, door_c="#B0683A", curtain=None, heart=False):
    """A small house standing on base, left edge at x."""
    roof_h = roof_h or w * 0.42
    items = []
    if chimney:
        items.append(box(x + w * 0.66, base - h - roof_h * 0.8, w * 0.14, roof_h * 0.6, "#C86A50", 4))
    items.append(box(x, base - h, w, h, wall, 6))
    items.append(shape("M%s %s L%s %s L%s %s Z" % (fmt(x - 14), fmt(base - h + 4), fmt(x + w / 2), fmt(base - h - roof_h), fmt(x + w + 14), fmt(base - h + 4)), roof))
    items.append(path("M%s %s L%s %s" % (fmt(x + w * 0.2), fmt(base - h - roof_h * 0.45), fmt(x + w * 0.38), fmt(base - h - roof_h * 0.78)), None, WHITE, 5, 0.35))
    dw = min(w * 0.26, 46)
    items += door(x + w / 2 - dw / 2, base - dw * 1.7, dw, dw * 1.7, door_c)
    if heart:
        items.append(heart_shape(x + w / 2, base - h - roof_h * 0.36, roof_h * 0.2, "#FF7F9A"))
    wy = base - h + h * 0.18
    ws = min(w * 0.2, 40)
    if windows >= 2:
        for wx in (x + w * 0.1, x + w * 0.9 - ws):
            items += window_pane(wx, wy, ws, ws, lit, curtain=curtain)
    elif windows == 1:
        items += window_pane(x + w / 2 - ws / 2, base - h - roof_h * 0.5, ws * 0.9, ws * 0.9, lit)
    return items


def tower(x, base, w, h, c, lit=False, cols=3, top=True, win_c=None):
    items = [box(x, base - h, w, h, c, 4)]
    if top:
        items.append(box(x - 6, base - h - 10, w + 12, 14, shade(c, 0.85), 4))
    pad = w * 0.14
    cw = (w - pad * 2) / cols
    rows = max(1, int((h - 30) / 40))
    for r_ in range(rows):
        for k in range(cols):
            on = lit and ((r_ * 3 + k * 5 + int(x)) % 4 != 0)
            wc = win_c or ("#FFE27A" if on else ("#2C3E70" if lit else "#D8F0FF"))
            items.append(rr(x + pad + k * cw + cw * 0.15, base - h + 20 + r_ * 40, cw * 0.7, 24, 3, P(wc)))
    return items


def awning(x, y, w, h, a="#F25555", b="#FFFFFF", n=6):
    """A striped shop awning with scalloped edge, its top edge at y."""
    sw = w / n
    items = [shape("M%s %s H%s L%s %s H%s Z" % (fmt(x + 10), fmt(y), fmt(x + w - 10), fmt(x + w), fmt(y + h), fmt(x)), b)]
    for i in range(n):
        if i % 2 == 0:
            x0, x1 = x + i * sw, x + (i + 1) * sw
            t0, t1 = x + 10 + i * (w - 20) / n, x + 10 + (i + 1) * (w - 20) / n
            items.append(path("M%s %s H%s L%s %s H%s Z" % (fmt(t0), fmt(y), fmt(t1), fmt(x1), fmt(y + h), fmt(x0)), P(a)))
    for i in range(n):
        x0 = x + i * sw
        items.append(path("M%s %s A%s %s 0 0 0 %s %s Z" % (fmt(x0), fmt(y + h), fmt(sw / 2), fmt(sw / 2.4), fmt(x0 + sw), fmt(y + h)),
                          P(a if i % 2 == 0 else b), O(a), 3))
    items.append(path("M%s %s H%s L%s %s H%s Z" % (fmt(x + 10), fmt(y), fmt(x + w - 10), fmt(x + w), fmt(y + h), fmt(x)), None, O(a), LW))
    return items


def bunting(x0, y0, x1, y1, n=9, sag=30, cols=(RED, GOLD, GREEN, BLUE, VIOLET, ORANGE)):
    items = [path("M%s %s Q%s %s %s %s" % (fmt(x0), fmt(y0), fmt((x0 + x1) / 2), fmt(max(y0, y1) + sag * 2), fmt(x1), fmt(y1)), None, P("#8A6A4A"), 3)]
    for i in range(n):
        t = (i + 0.5) / n
        px = (1 - t) ** 2 * x0 + 2 * (1 - t) * t * (x0 + x1) / 2 + t * t * x1
        py = (1 - t) ** 2 * y0 + 2 * (1 - t) * t * (max(y0, y1) + sag * 2) + t * t * y1
        c = cols[i % len(cols)]
        items.append(poly([(px - 14, py - 2), (px + 14, py - 2), (px, py + 26)], P(c), O(c), 3))
    return items


def string_lights(x0, y0, x1, y1, n=10, sag=24, cols=(GOLD, RED, GREEN, BLUE, "#FF7FB0")):
    mid = (max(y0, y1) + sag * 2)
    items = [path("M%s %s Q%s %s %s %s" % (fmt(x0), fmt(y0), fmt((x0 + x1) / 2), fmt(mid), fmt(x1), fmt(y1)), None, "#3A3A50", 3)]
    for i in range(n):
        t = (i + 0.5) / n
        px = (1 - t) ** 2 * x0 + 2 * (1 - t) * t * (x0 + x1) / 2 + t * t * x1
        py = (1 - t) ** 2 * y0 + 2 * (1 - t) * t * mid + t * t * y1
        c = cols[i % len(cols)]
        items += [circ(px, py + 8, 14, c, op=0.3), ell(px, py + 8, 6, 8, c, shade(c, 0.6), 2)]
    return items


# --- things ------------------------------------------------------------------------

def heart_shape(cx, cy, s, c=RED, sw=LW, outline=True):
    d_ = ("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
        fmt(cx), fmt(cy + s * 0.9),
        fmt(cx - s * 1.5), fmt(cy - s * 0.1), fmt(cx - s * 0.7), fmt(cy - s * 1.2), fmt(cx), fmt(cy - s * 0.45),
        fmt(cx + s * 0.7), fmt(cy - s * 1.2), fmt(cx + s * 1.5), fmt(cy - s * 0.1), fmt(cx), fmt(cy + s * 0.9)))
    if outline:
        return g([path(d_, P(c), O(c), sw), ell(cx - s * 0.5, cy - s * 0.45, s * 0.22, s * 0.14, WHITE, op=0.55, extra=rot(-35, cx - s * 0.5, cy - s * 0.45))])
    return path(d_, P(c))


def balloon(x, y, c, s=1.0, string=70):
    return at([path("M0 44 Q-10 %s 4 %s" % (fmt(44 + string * 0.5), fmt(44 + string)), None, P("#8A7A6A"), 3),
               blob(0, 0, 30, 38, c), shape("M-6 44 L6 44 L0 36 Z", c, 3),
               ell(-11, -14, 8, 12, WHITE, op=0.5, extra=rot(25, -11, -14))], x, y, s)


def gift(x, y, w, c=RED, ribbon=GOLD):
    h = w * 0.8
    return [box(x, y - h, w, h, c, 6), box(x - 6, y - h - w * 0.22, w + 12, w * 0.24, c, 6),
            rect(x + w * 0.42, y - h - w * 0.22, w * 0.16, h + w * 0.22, P(ribbon)),
            blob(x + w * 0.34, y - h - w * 0.3, w * 0.16, w * 0.1, ribbon, 3, rot(25, x + w * 0.34, y - h - w * 0.3)),
            blob(x + w * 0.66, y - h - w * 0.3, w * 0.16, w * 0.1, ribbon, 3, rot(-25, x + w * 0.66, y - h - w * 0.3))]


def cardboard(x, y, w, h, tape=True):
    c = "#D9A76A"
    items = [box(x, y - h, w, h, c, 4), box(x - 4, y - h - 4, w + 8, h * 0.22, shade(c, 0.92), 4)]
    if tape:
        items.append(rect(x + w * 0.42, y - h - 4, w * 0.16, h * 0.5, P("#F2D8A8")))
    items.append(path("M%s %s h%s" % (fmt(x + w * 0.15), fmt(y - h * 0.35), fmt(w * 0.3)), None, O(c), 3))
    return items


def cup(x, y, s=1.0, c=WHITE, steam=True):
    items = [shape("M-24 -40 H24 L18 0 H-18 Z", c), path("M22 -32 Q40 -30 34 -14 Q30 -8 19 -10", None, O(c), 7),
             path("M22 -32 Q40 -30 34 -14 Q30 -8 19 -10", None, P(c), 3), rr(-26, -46, 52, 10, 5, P("#8A5A3A"), O("#8A5A3A"), 3)]
    if steam:
        items += [path("M-8 -56 q-8 -12 0 -22 q8 -10 0 -22", None, WHITE, 5, 0.8), path("M8 -60 q-8 -12 0 -22", None, WHITE, 5, 0.7)]
    return at(items, x, y, s)


def book(x, y, w, h, c, rot_=0):
    return at([box(0, -h, w, h, c, 4), rect(4, -h + 4, 8, h - 8, P(shade(c, 0.8))),
               rect(w - 10, -h + 6, 6, h - 12, P("#FFF4D6")), path("M%s %s h%s" % (fmt(w * 0.3), fmt(-h * 0.6), fmt(w * 0.45)), None, WHITE, 4, 0.6)],
              x, y, rot=rot_)


def lamp_post(x, y, h=220, lit=False):
    c = "#5A6A7A"
    items = [box(x - 6, y - h, 12, h, c, 5), box(x - 16, y - 10, 32, 12, c, 5),
             path("M%s %s Q%s %s %s %s" % (fmt(x), fmt(y - h + 4), fmt(x), fmt(y - h - 30), fmt(x + 30), fmt(y - h - 26)), None, O(c), 14),
             path("M%s %s Q%s %s %s %s" % (fmt(x), fmt(y - h + 4), fmt(x), fmt(y - h - 30), fmt(x + 30), fmt(y - h - 26)), None, P(c), 8)]
    if lit:
        items.append(circ(x + 34, y - h - 12, 46, "#FFE27A", op=0.3))
    items.append(shape("M%s %s h28 l8 18 h-44 Z" % (fmt(x + 20), fmt(y - h - 30)), "#4A5A6A", 3))
    items.append(ell(x + 34, y - h - 10, 14, 8, "#FFE27A", "#C8A020", 3))
    return items


def car(x, y, c=RED, s=1.0, flip=False):
    return at([shape("M-86 -18 Q-88 -44 -62 -46 L-44 -76 Q-40 -82 -32 -82 H30 Q38 -82 44 -76 L66 -46 Q92 -44 90 -18 Z", c),
               shape("M-36 -72 H-2 V-48 H-50 Z", "#CDEBFF", 3), shape("M6 -72 H34 L52 -48 H6 Z", "#CDEBFF", 3),
               rr(-84, -30, 14, 8, 4, P(GOLD)), rr(72, -34, 14, 8, 4, WHITE),
               ball(-50, -16, 18, "#3A3A48"), circ(-50, -16, 7, P(GREY)), ball(52, -16, 18, "#3A3A48"), circ(52, -16, 7, P(GREY)),
               path("M-60 -44 H60", None, WHITE, 4, 0.4)], x, y, s, flip=flip)


def truck(x, y, c=ORANGE, s=1.0):
    """A small moving van, facing right; boxes in its open back."""
    return at([box(-150, -150, 190, 128, "#F4F0E6", 8), rect(-140, -140, 170, 10, WHITE, op=0.6),
               box(-120, -122, 60, 56, "#D9A76A", 4), box(-70, -102, 50, 36, "#D9A76A", 4),
               shape("M40 -110 H90 Q104 -110 110 -96 L126 -60 Q132 -48 132 -36 V-22 H40 Z", c),
               shape("M54 -100 H88 L104 -66 H54 Z", "#CDEBFF", 3),
               rect(-150, -64, 190, 16, P(c)), path("M-150 -64 H40 M-150 -48 H40", None, O(c), 3),
               box(-154, -30, 290, 12, "#7A7A8A", 4),
               ball(-100, -18, 22, "#3A3A48"), circ(-100, -18, 8, P(GREY)), ball(86, -18, 22, "#3A3A48"), circ(86, -18, 8, P(GREY))],
              x, y, s)


def suitcase(x, y, w, h, c=BLUE):
    return [path("M%s %s V%s Q%s %s %s %s V%s" % (fmt(x + w * 0.32), fmt(y - h), fmt(y - h - 18), fmt(x + w * 0.32), fmt(y - h - 26), fmt(x + w * 0.5), fmt(y - h - 26), fmt(y - h)),
                 None, O("#5A5A6A"), 8),
            box(x, y - h, w, h, c, 12), rect(x + w * 0.22, y - h, 8, h, P(shade(c, 0.8))), rect(x + w * 0.7, y - h, 8, h, P(shade(c, 0.8))),
            rr(x + w * 0.35, y - h * 0.6, w * 0.3, h * 0.22, 5, P(GOLD), O(GOLD), 3), shine(x + 8, y - h + 8, w * 0.15, h * 0.5, 0.35)]


def umbrella(x, y, r, c=RED, c2=None, handle=True, rot_=0):
    c2 = c2 or WHITE
    items = []
    if handle:
        items += [path("M0 0 V%s Q0 %s %s %s" % (fmt(r * 1.05), fmt(r * 1.3), fmt(-r * 0.2), fmt(r * 1.2)), None, O("#5A4A3A"), 9),
                  path("M0 0 V%s Q0 %s %s %s" % (fmt(r * 1.05), fmt(r * 1.3), fmt(-r * 0.2), fmt(r * 1.2)), None, P("#8A6A4A"), 4)]
    canopy = "M%s 0 A%s %s 0 0 1 %s 0 Q%s %s %s 0 Q%s %s 0 0 Q%s %s %s 0 Q%s %s %s 0 Z" % (
        fmt(-r), fmt(r), fmt(r * 0.9), fmt(r), fmt(r * 0.75), fmt(-r * 0.18), fmt(r * 0.5), fmt(r * 0.25), fmt(-r * 0.18),
        fmt(-r * 0.25), fmt(-r * 0.18), fmt(-r * 0.5), fmt(-r * 0.75), fmt(-r * 0.18), fmt(-r))
    items.append(path(canopy, P(c), O(c), LW))
    items.append(path("M0 %s Q%s %s %s 0 Q%s %s %s 0 Z" % (fmt(-r * 0.9), fmt(-r * 0.3), fmt(-r * 0.5), fmt(-r * 0.25), fmt(-r * 0.05), fmt(-r * 0.2), fmt(r * 0.25)), P(c2), op=0.9))
    items.append(path("M0 %s Q%s %s %s %s" % (fmt(-r * 0.9), fmt(r * 0.3), fmt(-r * 0.5), fmt(r * 0.25), fmt(-r * 0.1)), None, O(c), 3))
    items.append(rr(-4, -r * 0.9 - 14, 8, 16, 4, P("#8A6A4A")))
    return at(items, x, y, rot=rot_)


def firework(cx, cy, r, c):
    items = [circ(cx, cy, r * 0.9, c, op=0.12)]
    for i in range(12):
        a = i * 30
        x0, y0 = arc_pt(cx, cy, r * 0.3, a)
        x1, y1 = arc_pt(cx, cy, r, a)
        items.append(line(x0, y0, x1, y1, c, 6))
        items.append(circ(x1, y1, 5, WHITE))
    items.append(circ(cx, cy, 7, WHITE))
    return items


def sparkle(x, y, s=22, c="#FFF3B0"):
    return path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        fmt(x), fmt(y - s), fmt(x + s * 0.12), fmt(y - s * 0.12), fmt(x + s), fmt(y),
        fmt(x + s * 0.12), fmt(y + s * 0.12), fmt(x), fmt(y + s), fmt(x - s * 0.12), fmt(y + s * 0.12), fmt(x - s), fmt(y),
        fmt(x - s * 0.12), fmt(y - s * 0.12), fmt(x), fmt(y - s)), c, "#F5B32A", 3)


def music_note(x, y, s=1.0, c=VIOLET):
    return at([path("M12 -50 V0", None, O(c), 8), path("M12 -50 Q26 -42 30 -28", None, O(c), 8),
               ell(0, 0, 14, 10, P(c), O(c), 3, extra=rot(-20, 0, 0))], x, y, s)


def bench(x, y, w=180, c="#C8864A"):
    return [box(x + 14, y - 34, 12, 34, "#6A6A7A", 4), box(x + w - 26, y - 34, 12, 34, "#6A6A7A", 4),
            box(x, y - 44, w, 14, c, 5), box(x, y - 96, w, 14, c, 5), box(x, y - 74, w, 14, c, 5)]


def table_round(x, y, w=120, c=WHITE):
    return [box(x - 5, y - 70, 10, 70, "#6A6A7A", 4), box(x - 26, y - 8, 52, 10, "#6A6A7A", 4), blob(x, y - 72, w / 2, 12, c)]


def easel(x, y, s=1.0, art=True):
    wood = "#C8864A"
    items = [path("M-40 0 L-6 -190 M40 0 L6 -190 M0 -150 L0 0", None, O(wood), 14), path("M-40 0 L-6 -190 M40 0 L6 -190 M0 -150 L0 0", None, P(wood), 8),
             box(-70, -178, 140, 110, WHITE, 4), box(-76, -72, 152, 12, wood, 4)]
    if art:
        items += [rect(-62, -170, 124, 94, P("#CDEBFF")), path("M-62 -76 L-20 -120 L6 -98 L30 -124 L62 -90 V-76 Z", P("#57C84D")),
                  circ(34, -148, 12, P(GOLD))]
    return at(items, x, y, s)


def palette(x, y, s=1.0):
    return at([shape("M0 -40 Q60 -44 64 -4 Q66 30 28 34 Q14 36 12 22 Q10 10 -4 14 Q-30 20 -46 2 Q-56 -34 0 -40 Z", "#E8C08A"),
               circ(-24, -16, 8, P(RED)), circ(-2, -26, 8, P(GOLD)), circ(24, -26, 8, P(GREEN)), circ(42, -10, 8, P(BLUE)), circ(36, 14, 7, P(VIOLET))],
              x, y, s)


def guitar(x, y, s=1.0, rot_=0, c="#E07A3A"):
    return at([box(-8, -230, 16, 130, "#8A5A3A", 5), box(-14, -262, 28, 40, "#6A4A2A", 8),
               shape("M0 -120 Q-40 -122 -40 -84 Q-40 -62 -26 -56 Q-52 -44 -52 -14 Q-50 18 0 18 Q50 18 52 -14 Q52 -44 26 -56 Q40 -62 40 -84 Q40 -122 0 -120 Z", c),
               ball(0, -56, 14, "#5A3A2A", 3), rr(-18, -20, 36, 10, 4, P("#5A3A2A")),
               path("M-3 -230 V-20 M3 -230 V-20", None, "#F4F0E6", 1.5)], x, y, s, rot=rot_)


def lightbulb(x, y, s=1.0):
    return at([circ(0, -10, 76, "#FFF6C8", op=0.45), ball(0, -20, 40, "#FFE27A"), shine(-26, -46, 16, 28, 0.6),
               box(-18, 16, 36, 12, GREY, 4), box(-15, 28, 30, 10, GREY, 4),
               path("M-12 -10 Q0 10 12 -10", None, "#F0A81C", 4)], x, y, s)


def cake(x, y, w=150, c="#FF9AB8", top="cherry"):
    h = w * 0.36
    return [box(x, y - h, w, h, "#FFF4D6", 10), shape("M%s %s H%s V%s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
                fmt(x), fmt(y - h), fmt(x + w), fmt(y - h + 16), fmt(x + w * 0.84), fmt(y - h + 30), fmt(x + w * 0.66), fmt(y - h + 14),
                fmt(x + w * 0.5), fmt(y - h + 30), fmt(x + w * 0.34), fmt(y - h + 14), fmt(x + w * 0.16), fmt(y - h + 30), fmt(x), fmt(y - h + 16)), c),
            box(x + w * 0.15, y - h * 2, w * 0.7, h, "#FFF4D6", 10),
            shape("M%s %s H%s V%s Q%s %s %s %s Q%s %s %s %s Z" % (fmt(x + w * 0.15), fmt(y - h * 2), fmt(x + w * 0.85), fmt(y - h * 2 + 14),
                                                                 fmt(x + w * 0.67), fmt(y - h * 2 + 26), fmt(x + w * 0.5), fmt(y - h * 2 + 12),
                                                                 fmt(x + w * 0.33), fmt(y - h * 2 + 26), fmt(x + w * 0.15), fmt(y - h * 2 + 14)), c),
            ] + ({"candle": [box(x + w * 0.47, y - h * 2 - 26, w * 0.06, 26, "#8EC8FF", 3), ell(x + w * 0.5, y - h * 2 - 34, 6, 10, "#FFC83D", "#F07A1C", 3)],
                  "heart": [heart_shape(x + w * 0.5, y - h * 2 - 14, w * 0.09, "#FF6F8A", 3)],
                  "cherry": [ball(x + w * 0.5, y - h * 2 - 4, max(5, w * 0.05), RED, 3)]}[top])


def train(x, y, s=1.0, c=RED, cars=1):
    items = []
    for k in range(cars):
        cx = -260 - k * 250
        items += [box(cx, -150, 230, 130, "#3DA9F5" if k % 2 == 0 else GREEN, 14), rect(cx, -60, 230, 14, P(WHITE), op=0.7)]
        for j in range(3):
            items += window_pane(cx + 22 + j * 70, -128, 46, 44)
        items += [ball(cx + 50, -14, 18, "#3A3A48"), ball(cx + 180, -14, 18, "#3A3A48")]
    items += [shape("M-20 -150 H120 Q176 -150 196 -96 L206 -60 V-20 H-20 Z", c), shape("M96 -138 H130 Q160 -136 174 -96 H96 Z", "#CDEBFF", 3),
              box(-6, -132, 78, 54, WHITE, 6), rect(-20, -60, 226, 14, WHITE, op=0.7), circ(190, -40, 9, P(GOLD), O(GOLD), 3),
              box(-24, -172, 110, 26, shade(c, 0.8), 10),
              ball(30, -14, 18, "#3A3A48"), circ(30, -14, 7, P(GREY)), ball(150, -14, 18, "#3A3A48"), circ(150, -14, 7, P(GREY))]
    return at(items, x, y, s)


def clock_face(cx, cy, r, c=WHITE, rim="#C8864A", hours=(10, 2)):
    h, m = hours
    ha = (h % 12) * 30 + m * 0.5
    hx, hy = arc_pt(cx, cy, r * 0.45, ha)
    mx, my = arc_pt(cx, cy, r * 0.7, m * 30)
    items = [circ(cx, cy, r, P(rim), O(rim), LW), circ(cx, cy, r * 0.8, P(c))]
    for k in range(12):
        px, py = arc_pt(cx, cy, r * 0.68, k * 30)
        items.append(circ(px, py, max(2, r * 0.05), P(BROWN)))
    items += [line(cx, cy, hx, hy, P(BROWN), max(3, r * 0.1)), line(cx, cy, mx, my, P(BROWN), max(3, r * 0.07)), circ(cx, cy, max(3, r * 0.08), P(RED))]
    return items


def fountain(cx, base, s=1.0):
    water = "#8FD4FF"
    return at([blob(0, -8, 150, 26, "#C8C0B4"), blob(0, -26, 150, 26, "#DCD6CC"), ell(0, -28, 128, 18, P(water)),
               box(-16, -110, 32, 86, "#DCD6CC", 6), blob(0, -112, 60, 12, "#C8C0B4"), ell(0, -114, 50, 8, P(water)),
               path("M0 -120 Q-50 -190 -96 -36 M0 -120 Q50 -190 96 -36 M0 -120 V-176", None, P(water), 8, 0.9),
               circ(0, -180, 10, P(water))], cx, base, s)


def bird(x, y, s=1.0):
    return path("M%s %s q%s %s %s 0 q%s %s %s 0" % (fmt(x - 14 * s), fmt(y), fmt(7 * s), fmt(-10 * s), fmt(14 * s), fmt(7 * s), fmt(-10 * s), fmt(14 * s)),
                None, "#4A5A7A", 4)


def mountain(x, base, w, h, c="#8AA8C8", snow=True):
    items = [shape("M%s %s L%s %s Q%s %s %s %s L%s %s Z" % (fmt(x - w / 2), fmt(base), fmt(x - w * 0.06), fmt(base - h + 10),
                                                             fmt(x), fmt(base - h - 6), fmt(x + w * 0.06), fmt(base - h + 10), fmt(x + w / 2), fmt(base)), c)]
    # the shaded right flank
    items.append(path("M%s %s L%s %s L%s %s Z" % (fmt(x + 2), fmt(base - h + 4), fmt(x + w / 2 - 4), fmt(base - 2), fmt(x + w * 0.1), fmt(base - 2)), "#000000", op=0.08))
    if snow:
        sx = w * 0.17
        sy = h * 0.3
        items.append(path("M%s %s L%s %s Q%s %s %s %s L%s %s L%s %s L%s %s L%s %s Z" % (
            fmt(x - w * 0.06), fmt(base - h + 10), fmt(x - sx), fmt(base - h + sy), fmt(x - sx * 0.5), fmt(base - h + sy + 14),
            fmt(x - sx * 0.25), fmt(base - h + sy - 4), fmt(x + sx * 0.15), fmt(base - h + sy + 12), fmt(x + sx * 0.55), fmt(base - h + sy - 2),
            fmt(x + sx), fmt(base - h + sy), fmt(x + w * 0.06), fmt(base - h + 10)), WHITE, "#B8D0E6", 3))
    return items


def tent(x, base, w, h, c=ORANGE):
    return [shape("M%s %s L%s %s L%s %s Z" % (fmt(x - w / 2), fmt(base), fmt(x), fmt(base - h), fmt(x + w / 2), fmt(base)), c),
            shape("M%s %s L%s %s L%s %s Z" % (fmt(x - w * 0.14), fmt(base), fmt(x), fmt(base - h * 0.62), fmt(x + w * 0.14), fmt(base)), shade(c, 0.6), 3),
            path("M%s %s L%s %s" % (fmt(x), fmt(base - h - 16), fmt(x), fmt(base - h + 4)), None, O("#8A6A4A"), 5),
            poly([(x, base - h - 16), (x + 24, base - h - 10), (x, base - h - 4)], P(RED), O(RED), 2)]


def campfire(x, base, s=1.0):
    return at([box(-44, -14, 88, 14, "#8A5A3A", 6, ), box(-40, -22, 80, 14, "#A8764A", 6),
               circ(0, -34, 50, "#FFC83D", op=0.2),
               shape("M0 -86 Q30 -56 26 -30 Q22 -14 0 -14 Q-22 -14 -26 -30 Q-30 -56 0 -86 Z", ORANGE),
               path("M0 -60 Q14 -40 12 -28 Q10 -20 0 -20 Q-10 -20 -12 -28 Q-14 -40 0 -60 Z", P(GOLD))], x, base, s)


def ferris_wheel(cx, cy, r, cols=(RED, GOLD, GREEN, BLUE, VIOLET, ORANGE, "#FF7FB0", "#34B89E")):
    frame = "#FFFFFF"
    items = [path("M%s %s L%s %s L%s %s" % (fmt(cx - r * 0.55), fmt(cy + r * 1.2), fmt(cx), fmt(cy), fmt(cx + r * 0.55), fmt(cy + r * 1.2)), None, O("#7A8AA8"), 16),
             path("M%s %s L%s %s L%s %s" % (fmt(cx - r * 0.55), fmt(cy + r * 1.2), fmt(cx), fmt(cy), fmt(cx + r * 0.55), fmt(cy + r * 1.2)), None, P("#DCE6F2"), 9),
             circ(cx, cy, r, None, O("#7A8AA8"), 12), circ(cx, cy, r, None, P(frame), 6), circ(cx, cy, r * 0.55, None, P(frame), 4, op=0.8)]
    for i in range(len(cols)):
        px, py = arc_pt(cx, cy, r, i * 360.0 / len(cols))
        items.append(line(cx, cy, px, py, P(frame), 4))
    for i, c in enumerate(cols):
        px, py = arc_pt(cx, cy, r, i * 360.0 / len(cols))
        items += [path("M%s %s V%s" % (fmt(px), fmt(py), fmt(py + 10)), None, O("#7A8AA8"), 3),
                  shape("M%s %s H%s Q%s %s %s %s H%s Q%s %s %s %s Z" % (fmt(px - 20), fmt(py + 8), fmt(px + 20), fmt(px + 22), fmt(py + 30), fmt(px + 14), fmt(py + 36),
                                                                      fmt(px - 14), fmt(px - 22), fmt(py + 30), fmt(px - 20), fmt(py + 8)), c, 3)]
    items.append(ball(cx, cy, 14, GOLD))
    return items


def circus_tent(x, base, w, h, a=RED, b=WHITE, n=6):
    top = base - h
    body_top = base - h * 0.45
    items = []
    sw = w / n
    for i in range(n):
        c = a if i % 2 == 0 else b
        items.append(path("M%s %s L%s %s L%s %s L%s %s Z" % (fmt(x - w / 2 + i * sw), fmt(body_top), fmt(x - w / 2 + (i + 1) * sw), fmt(body_top),
                                                           fmt(x - w / 2 + (i + 1) * sw), fmt(base), fmt(x - w / 2 + i * sw), fmt(base)), P(c)))
        items.append(path("M%s %s L%s %s L%s %s Z" % (fmt(x), fmt(top), fmt(x - w / 2 - 10 + i * (w + 20) / n), fmt(body_top),
                                                     fmt(x - w / 2 - 10 + (i + 1) * (w + 20) / n), fmt(body_top)), P(b if i % 2 == 0 else a)))
    items.append(rect(x - w / 2, body_top, w, h * 0.55, None, O(a), LW))
    items.append(path("M%s %s L%s %s L%s %s Z" % (fmt(x), fmt(top), fmt(x - w / 2 - 10), fmt(body_top), fmt(x + w / 2 + 10), fmt(body_top)), None, O(a), LW))
    items += [shape("M%s %s Q%s %s %s %s V%s H%s Z" % (fmt(x - w * 0.12), fmt(base), fmt(x), fmt(base - h * 0.5), fmt(x + w * 0.12), fmt(base), fmt(base), fmt(x - w * 0.12)), "#5A3A5A", 3),
              path("M%s %s V%s" % (fmt(x), fmt(top), fmt(top - 24)), None, O("#8A6A4A"), 4),
              poly([(x, top - 26), (x + 26, top - 18), (x, top - 10)], P(GOLD), O(GOLD), 2)]
    return items


def stall(x, base, w, h, a=RED, goods=None):
    """A market stall: awning on two posts over a counter."""
    items = [box(x + 6, base - h, 12, h, "#A8764A", 4), box(x + w - 18, base - h, 12, h, "#A8764A", 4)]
    items += awning(x - 8, base - h - 10, w + 16, 50, a)
    items += [box(x, base - 70, w, 70, "#C8864A", 6), rect(x + 8, base - 54, w - 16, 6, O("#C8864A"), op=0.5)]
    if goods:
        items += goods(x, base - 70, w)
    return items


def fruit_row(x, y, w, cols=(RED, ORANGE, GOLD, GREEN)):
    out = []
    n = int(w / 28)
    for k in range(n):
        c = cols[(k // 3) % len(cols)]
        out.append(ball(x + 16 + k * (w - 32) / max(1, n - 1), y - 12 - (k % 2) * 8, 13, c, 3))
    return out


def snowman(x, base, s=1.0):
    return at([blob(0, -50, 56, 50, WHITE), blob(0, -130, 40, 38, WHITE), blob(0, -196, 30, 29, WHITE),
               path("M-36 -158 Q0 -140 36 -158", None, O(RED), 18), path("M-36 -158 Q0 -140 36 -158", None, P(RED), 11),
               box(16, -162, 16, 46, RED, 6),
               circ(-10, -202, 4, P(BROWN)), circ(12, -202, 4, P(BROWN)), shape("M0 -192 L26 -186 L0 -182 Z", ORANGE, 2),
               circ(0, -128, 5, P(BROWN)), circ(0, -104, 5, P(BROWN)),
               path("M-36 -130 L-78 -160 M-64 -150 L-72 -170", None, P("#8A5A3A"), 6), path("M36 -130 L80 -152", None, P("#8A5A3A"), 6),
               box(-26, -240, 52, 20, "#3A3A48", 4), box(-36, -224, 72, 10, "#3A3A48", 4)], x, base, s)


def cabin(x, base, w, h, lit=True):
    wood = "#B07A4A"
    items = [box(x, base - h, w, h, wood, 6)]
    for k in range(1, 5):
        items.append(line(x + 4, base - h + h * k / 5, x + w - 4, base - h + h * k / 5, O(wood), 3))
    items += [shape("M%s %s L%s %s L%s %s Z" % (fmt(x - 24), fmt(base - h + 6), fmt(x + w / 2), fmt(base - h - w * 0.42), fmt(x + w + 24), fmt(base - h + 6)), "#8A4A3A"),
              path("M%s %s L%s %s L%s %s Z" % (fmt(x - 16), fmt(base - h), fmt(x + w / 2), fmt(base - h - w * 0.36), fmt(x + w + 16), fmt(base - h)), WHITE, "#B8D0E6", 3),
              box(x + w * 0.7, base - h - w * 0.42, w * 0.14, w * 0.3, "#8A8A96", 4)]
    items += window_pane(x + w * 0.14, base - h * 0.72, w * 0.26, h * 0.34, lit)
    items += door(x + w * 0.56, base - h * 0.7, w * 0.26, h * 0.7, "#7A4A2A")
    return items


def watering_can(x, y, s=1.0, c=BLUE):
    return at([path("M30 -50 Q60 -90 92 -86", None, O(c), 12), path("M30 -50 Q60 -90 92 -86", None, P(c), 6),
               shape("M84 -96 l20 -8 l6 18 l-22 6 Z", c, 3),
               path("M-30 -58 Q-64 -70 -58 -30 Q-54 -12 -36 -16", None, O(c), 10), path("M-30 -58 Q-64 -70 -58 -30 Q-54 -12 -36 -16", None, P(c), 4),
               box(-36, -70, 76, 70, c, 12), shine(-28, -62, 14, 44, 0.35)], x, y, s)


def sunflower(x, y, h=150, s=1.0):
    items = [path("M0 0 V%s" % fmt(-h), None, O("#3F9A3A"), 9), path("M0 0 V%s" % fmt(-h), None, P("#57C84D"), 5),
             blob(14, -h * 0.45, 18, 8, "#57C84D", 3, rot(-30, 14, -h * 0.45)), blob(-14, -h * 0.3, 18, 8, "#57C84D", 3, rot(30, -14, -h * 0.3))]
    for i in range(12):
        px, py = arc_pt(0, -h, 24, i * 30)
        items.append(blob(px, py, 14, 7, GOLD, 3, rot(i * 30 + 90, px, py)))
    items += [ball(0, -h, 18, "#8A5A2A", 3), circ(-5, -h - 5, 4, "#A8764A")]
    return at(items, x, y, s)


def veg_bed(x, y, w, crops="carrot"):
    items = [box(x, y - 30, w, 34, "#A8764A", 6), rect(x + 6, y - 30, w - 12, 10, P("#7A5230"))]
    n = int(w / 46)
    for k in range(n):
        px = x + 26 + k * (w - 52) / max(1, n - 1)
        if crops == "carrot":
            items += [path("M%s %s l-8 -26 M%s %s l0 -30 M%s %s l8 -26" % (fmt(px), fmt(y - 30), fmt(px), fmt(y - 30), fmt(px), fmt(y - 30)), None, P("#3FA84A"), 6),
                      shape("M%s %s h20 l-10 14 Z" % (fmt(px - 10), fmt(y - 32)), ORANGE, 3)]
        else:
            items += [blob(px, y - 40, 18, 14, "#57C84D", 3), ball(px, y - 44, 7, RED, 2)]
    return items


def butterfly(x, y, s=1.0, c=VIOLET):
    return at([blob(-12, -6, 12, 14, c, 3, rot(-20, -12, -6)), blob(12, -6, 12, 14, c, 3, rot(20, 12, -6)),
               blob(-9, 10, 8, 9, shade(c, 1.0), 3), blob(9, 10, 8, 9, c, 3), rr(-3, -14, 6, 30, 3, P(BROWN)),
               path("M-2 -14 q-6 -10 -10 -10 M2 -14 q6 -10 10 -10", None, P(BROWN), 2)], x, y, s)


def bone(x, y, s=1.0, rot_=0):
    c = "#FFF4D6"
    return at([box(-30, -7, 60, 14, c, 7), ball(-30, -8, 10, c, 3), ball(-30, 8, 10, c, 3), ball(30, -8, 10, c, 3), ball(30, 8, 10, c, 3),
               rect(-30, -6, 60, 12, P(c))], x, y, s, rot=rot_)


def paw(x, y, s=1.0, c=BROWN, op=0.9):
    return at([ell(0, 6, 14, 12, c), circ(-14, -10, 6, c), circ(-5, -17, 6, c), circ(5, -17, 6, c), circ(14, -10, 6, c)], x, y, s, op=op)


def pet_ball(x, y, r=20, c=RED):
    return [ball(x, y, r, c), path("M%s %s Q%s %s %s %s" % (fmt(x - r), fmt(y), fmt(x), fmt(y + r * 0.7), fmt(x + r), fmt(y)), None, WHITE, 4), shine(x - r * 0.55, y - r * 0.65, r * 0.5, r * 0.3, 0.6)]


# --- people and animals ----------------------------------------------------------------

SKIN = ["#FFD3B0", "#E8B08A", "#C68A5E", "#8E5A3A"]
HAIR = {"brown": "#7A4A2A", "red": "#B8542C", "dark": "#3A2A20", "blond": "#E8B84A", "grey": "#C8C8D0", "black": "#2A2020"}


# How far each arm swings out from hanging straight down, in degrees.
ARM_POSES = {"down": 14, "out": 55, "up": 140, "wave": 125, "hip": 30, "front": -20}


def person(skin=SKIN[0], hair="#3A2A20", top=ORANGE, legs="#5A8AD8", style="short", arms=("down", "down"),
           dress=False, extra=None, shoes="#5A4A4A", face="smile", behind=None):
    """A chibi figure standing with its feet at (0, 0), about 200 px tall. arms: (left, right) poses."""
    items = []
    if behind:
        items += behind
    if style in ("long", "bun_long"):
        items.append(shape("M-46 -168 Q-50 -106 -34 -100 H34 Q50 -106 46 -168 Z", hair))
    # legs and shoes
    for lx in (-14, 14):
        items.append(rr(lx - 10, -74, 20, 70, 10, P(legs if not dress else skin), O(legs if not dress else skin), LW))
        items.append(ell(lx + (4 if lx > 0 else -4), -4, 16, 9, P(shoes), O(shoes), LW))
    # arms (drawn under the body)
    arm_items = []
    for side, pose in zip((-1, 1), arms):
        if pose is None:
            continue
        a = ARM_POSES.get(pose, pose if isinstance(pose, (int, float)) else 14)
        arm_items.append(at([rr(-10, -4, 20, 58, 10, P(top), O(top), LW), ball(0, 58, 11, skin)], side * 30, -118, rot=side * a * -1 if side < 0 else -a))
    items += arm_items
    # body
    if dress:
        items.append(shape("M-28 -128 H28 Q34 -100 48 -66 Q0 -56 -48 -66 Q-34 -100 -28 -128 Z", top))
    else:
        items.append(rr(-34, -130, 68, 68, 24, P(top), O(top), LW))
        items.append(rect(-32, -80, 64, 14, P(legs)))
        items.append(rr(-34, -130, 68, 68, 24, None, O(top), LW))
    items.append(shine(-24, -122, 12, 34, 0.3))
    if extra:
        items += extra.get("body", [])
    # head
    items += [ball(-44, -168, 10, skin), ball(44, -168, 10, skin), ball(0, -172, 46, skin)]
    hb = {
        "short": "M-48 -168 Q-52 -222 0 -224 Q52 -222 48 -168 Q40 -192 18 -196 L8 -186 L0 -198 Q-30 -196 -48 -168 Z",
        "spiky": "M-48 -166 Q-54 -214 -20 -222 L-12 -238 L2 -224 L16 -238 L22 -220 Q54 -212 48 -166 Q40 -194 14 -198 Q-28 -198 -48 -166 Z",
        "long": "M-50 -160 Q-54 -224 0 -226 Q54 -224 50 -160 Q44 -200 0 -202 Q-44 -200 -50 -160 Z",
        "ponytail": "M-48 -168 Q-52 -222 0 -224 Q52 -222 48 -168 Q30 -202 -6 -200 Q-30 -196 -48 -168 Z",
        "bun": "M-48 -168 Q-52 -222 0 -224 Q52 -222 48 -168 Q30 -202 0 -202 Q-30 -202 -48 -168 Z",
        "bun_long": "M-50 -160 Q-54 -224 0 -226 Q54 -224 50 -160 Q44 -200 0 -202 Q-44 -200 -50 -160 Z",
        "bald": "M-46 -180 Q-44 -200 -30 -206 Q-40 -186 -46 -180 Z M46 -180 Q44 -200 30 -206 Q40 -186 46 -180 Z",
    }
    if style == "ponytail":
        items.append(shape("M40 -196 Q84 -186 70 -124 Q62 -150 42 -170 Z", hair))
    if style in ("bun", "bun_long"):
        items.append(ball(0, -226, 20, hair))
    items.append(shape(hb[style], hair))
    if style == "ponytail":
        items.append(ball(40, -200, 8, GOLD, 3))
    # face
    if face == "happy":
        items += [path("M-24 -172 Q-16 -184 -8 -172", None, P("#2A1A10"), 5), path("M8 -172 Q16 -184 24 -172", None, P("#2A1A10"), 5)]
    else:
        items += [ell(-16, -172, 7, 9, "#2A1A10"), ell(16, -172, 7, 9, "#2A1A10"), circ(-14, -176, 2.6, WHITE), circ(18, -176, 2.6, WHITE)]
    items += [ell(-28, -154, 8, 5, "#FF8A8A", op=0.5), ell(28, -154, 8, 5, "#FF8A8A", op=0.5)]
    if face in ("open", "happy"):
        items.append(path("M-12 -152 Q0 -134 12 -152 Z", P("#C8404A"), P(BROWN), 3))
    else:
        items.append(path("M-11 -152 Q0 -140 11 -152", None, P(BROWN), 4))
    if extra:
        items += extra.get("head", [])
    return items


def hero(**kw):
    """The story's hero as the cards show her: red-brown ponytail, coral top, blue trousers."""
    base = dict(skin=SKIN[0], hair=HAIR["red"], top="#FF7F6E", legs="#5A8AD8", style="ponytail", shoes="#FF5A8A")
    base.update(kw)
    return person(**base)


def friend(**kw):
    """The boy of the cast: dark spiky hair, teal hoodie."""
    base = dict(skin=SKIN[1], hair=HAIR["dark"], top="#34B89E", legs="#C8A070", style="spiky", shoes="#3DA9F5")
    base.update(kw)
    return person(**base)


def tie(c=BLUE):
    return [shape("M-6 -128 H6 L9 -92 L0 -82 L-9 -92 Z", c, 3)]


def hand_at(pose, side, s=1.0):
    """Where a person's hand ends up for an arm pose (side -1 left, 1 right), feet at the origin."""
    a = math.radians(ARM_POSES.get(pose, pose if isinstance(pose, (int, float)) else 14))
    return ((side * 30 + side * 58 * math.sin(a)) * s, (-118 + 58 * math.cos(a)) * s)


def briefcase(x, y, c="#8A5A3A"):
    """A briefcase whose handle top is at (x, y)."""
    y += 46
    return [path("M%s %s v-10 h20 v10" % (fmt(x - 10), fmt(y - 36)), None, O(c), 6), box(x - 26, y - 38, 52, 38, c, 6), rect(x - 26, y - 24, 52, 5, O(c))]


def dog(c="#E8A860", belly="#FFF4D6", collar=RED, tongue=True, tail_up=True):
    """A sitting puppy facing front, paws at (0, 0), about 130 px tall."""
    o = O(c)
    items = []
    if tail_up:
        items += [path("M38 -24 Q74 -40 66 -82", None, o, 20), path("M38 -24 Q74 -40 66 -82", None, P(c), 12)]
    items += [blob(0, -38, 46, 42, c), blob(0, -34, 26, 30, belly, 3),
              blob(-22, -4, 18, 10, c), blob(22, -4, 18, 10, c),
              blob(0, -102, 44, 40, c),
              blob(-42, -98, 14, 30, shade(c, 0.78), LW, rot(18, -42, -98)), blob(42, -98, 14, 30, shade(c, 0.78), LW, rot(-18, 42, -98)),
              blob(0, -84, 24, 17, belly, 3),
              ell(0, -94, 10, 7, "#2A1A10"), circ(-3, -96, 2.5, WHITE),
              ell(-17, -112, 7, 9, "#2A1A10"), ell(17, -112, 7, 9, "#2A1A10"), circ(-15, -115, 2.5, WHITE), circ(19, -115, 2.5, WHITE),
              path("M-10 -80 Q0 -72 0 -84 Q0 -72 10 -80", None, o, 3)]
    if tongue:
        items.append(path("M-6 -78 Q0 -62 6 -78 Z", P("#FF7F8A"), O("#FF7F8A"), 2))
    items += [path("M-26 -66 Q0 -56 26 -66", None, O(collar), 10), path("M-26 -66 Q0 -56 26 -66", None, P(collar), 6), ball(0, -56, 7, GOLD, 3)]
    return items


def cat(c="#F5A84A", tail=True):
    """A sitting cat facing front, paws at (0, 0), about 120 px tall."""
    o = O(c)
    items = []
    if tail:
        items += [path("M30 -10 Q70 -14 60 -60", None, o, 16), path("M30 -10 Q70 -14 60 -60", None, P(c), 9)]
    items += [blob(0, -36, 36, 38, c), blob(0, -28, 18, 22, "#FFF4D6", 3), blob(-16, -4, 14, 8, c), blob(16, -4, 14, 8, c),
              shape("M-36 -100 L-32 -142 L-8 -120 Z", c), shape("M36 -100 L32 -142 L8 -120 Z", c),
              blob(0, -98, 38, 32, c),
              ell(-14, -102, 6, 8, "#2A1A10"), ell(14, -102, 6, 8, "#2A1A10"), circ(-12, -105, 2, WHITE), circ(16, -105, 2, WHITE),
              shape("M-5 -90 H5 L0 -85 Z", "#FF8A9A", 2),
              path("M-8 -80 Q0 -76 0 -84 Q0 -76 8 -80", None, o, 3),
              path("M-18 -88 H-40 M-18 -84 L-38 -78 M18 -88 H40 M18 -84 L38 -78", None, o, 2),
              path("M-10 -126 l4 10 M0 -128 v10 M10 -126 l-4 10", None, shade(P(c), 0.8), 4)]
    return items


def dog_house(x, base, w, h, c=RED):
    return [box(x, base - h, w, h, "#F4E2B8", 6),
            shape("M%s %s L%s %s L%s %s Z" % (fmt(x - 14), fmt(base - h + 6), fmt(x + w / 2), fmt(base - h - w * 0.45), fmt(x + w + 14), fmt(base - h + 6)), c),
            shape("M%s %s V%s A%s %s 0 0 1 %s %s V%s Z" % (fmt(x + w * 0.28), fmt(base), fmt(base - h * 0.45), fmt(w * 0.22), fmt(w * 0.22),
                                                         fmt(x + w * 0.72), fmt(base - h * 0.45), fmt(base)), "#4A3A3A", 3)]
