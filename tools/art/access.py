"""Pictures of the play-for-everyone settings (assets/Image/ui, assets/Image/icons).

- The colour-vision twins of the answer-slot outcome looks ("<look>_cv"): correct, extra and wrong
  differ by brightness (bright, middle, dark) and by a mark (a check, a star, a cross over stripes)
  as well as by hue, so they stay apart whatever colours the player tells apart.
- The keyboard focus ring, nine-sliced around the focused button.
- The glyphs of the settings rows: colour-vision mode, larger text, reduced motion (on and off).
"""
from svgkit import *
from maps import write_slice
import icons

# Body box of the answer slots (ui.tiles_and_slots).
W, H = 150, 170
BX, BY, BW, BH, R = 6, 6, 138, 146, 28

# The three outcome looks. Relative luminance of the bodies: about 0.8, 0.2 and 0.03.
CORRECT_TOP, CORRECT, CORRECT_EDGE = "#FBFFF0", "#D4F7A8", "#1F5A18"
EXTRA_TOP, EXTRA, EXTRA_EDGE = "#8C9BFF", "#5565E6", "#1C2478"
WRONG_TOP, WRONG, WRONG_EDGE = "#4C1424", "#300A14", "#0E0205"


def _slot(d, top, body, edge, sw=7):
    return [
        rr(BX, BY + 8 + SHADOW_DY, BW, BH, R, "#000000", op=SHADOW_OP),
        rr(BX, BY + 8, BW, BH, R, shade(body, 0.7), edge, sw),
        rr(BX, BY, BW, BH, R, d.lin([(0, top), (1, body)]), edge, sw),
    ]


def _badge(cx, cy, fill, ring, mark):
    return [circ(cx, cy + 3, 21, "#000000", op=0.3), circ(cx, cy, 21, fill, ring, 4)] + mark


def outcome_twins():
    # Correct: bright, a thick dark edge and a check badge in the corner.
    d = Doc(W, H)
    d.add(_slot(d, CORRECT_TOP, CORRECT, CORRECT_EDGE, 8),
          gloss(BX + 14, BY + 9, BW - 28, 26, 13, 0.6),
          _badge(122, 28, CORRECT_EDGE, WHITE, [path("M111 28 L119 37 L134 19", None, WHITE, 6)]))
    save("Image/ui/slot_correct_cv", d, "answer slot, correct key word, colour-vision mode: bright with a check (letter #5A3A1A)", (36, 36, 36, 44))

    # Extra: middle brightness, a dashed white inner ring and a gold star badge.
    d = Doc(W, H)
    d.add(_slot(d, EXTRA_TOP, EXTRA, EXTRA_EDGE),
          rr(BX + 12, BY + 12, BW - 24, BH - 24, R - 10, None, WHITE, 5, op=0.9, extra='stroke-dasharray="14 10"'),
          _badge(122, 28, GOLD, EXTRA_EDGE, [rounded_star(122, 29, 15, 7, fill=WHITE, stroke=EXTRA_EDGE, sw=2)]))
    save("Image/ui/slot_extra_cv", d, "answer slot, extra word, colour-vision mode: middle blue with a dashed ring and a star (white letter)", (36, 36, 36, 44))

    # Wrong: dark, diagonal stripes and a cross badge.
    d = Doc(W, H)
    d.add(_slot(d, WRONG_TOP, WRONG, WRONG_EDGE),
          [line(x1, y1, x2, y2, WHITE, 10, op=0.13) for x1, y1, x2, y2 in _stripes()],
          _badge(122, 28, WHITE, WRONG_EDGE, [path("M113 19 L131 37 M131 19 L113 37", None, WRONG_EDGE, 6)]))
    save("Image/ui/slot_wrong_cv", d, "answer slot, wrong word, colour-vision mode: dark with stripes and a cross (white letter)", (36, 36, 36, 44))


def _clip(x1, y1, x2, y2, x0, y0, xm, ym):
    """The part of a segment inside a rectangle (Liang-Barsky), or None."""
    dx, dy = x2 - x1, y2 - y1
    t0, t1 = 0.0, 1.0
    for p, q in [(-dx, x1 - x0), (dx, xm - x1), (-dy, y1 - y0), (dy, ym - y1)]:
        if p == 0:
            if q < 0:
                return None
            continue
        t = q / p
        if p < 0:
            t0 = max(t0, t)
        else:
            t1 = min(t1, t)
    if t0 >= t1:
        return None
    return (x1 + t0 * dx, y1 + t0 * dy, x1 + t1 * dx, y1 + t1 * dy)


def _stripes():
    """Diagonal stripes over the slot body, kept inside the rounded outline."""
    x0, y0, xm, ym = BX + 16, BY + 16, BX + BW - 16, BY + BH - 16
    out = []
    for k in range(-8, 12):
        a = BX + k * 24
        seg = _clip(a, ym + 40, a + 110, y0 - 40, x0, y0, xm, ym)
        if seg:
            out.append(seg)
    return out


def focus_ring():
    # Dark under-stroke and a bright gold stroke: visible on sky, cream, white and dark alike.
    d = Doc(120, 120)
    d.add(rr(12, 12, 96, 96, 34, None, "#1A1640", 22, op=0.85),
          rr(12, 12, 96, 96, 34, None, "#FFD23D", 13),
          rr(12, 12, 96, 96, 34, None, WHITE, 3, op=0.9))
    save("Image/ui/focus_ring", d, "keyboard focus ring, nine-sliced around the focused button (drawn on top)", (48, 48, 48, 48))
    write_slice("Image/ui/focus_ring", (48, 48, 48, 48))


def setting_glyphs():
    def put(name, what, content):
        d = Doc(icons.S, icons.S)
        d.add(content)
        save("Image/icons/" + name, d, what + " (white glyph for a round button)")

    slash = ([path("M22 22 L106 106", None, BROWN, 22)], [path("M22 22 L106 106", None, RED, 12)])
    eye = icons.outlined("M10 64 Q64 10 118 64 Q64 118 10 64 Z M64 42 a22 22 0 1 0 0.01 0 Z")
    # Three swatches under the eye: the mode is about telling colours apart.
    swatches = ([], [circ(64, 64, 12, BROWN)])
    put("colorvision_on", "colour-vision mode on", icons.combine(eye, swatches))
    put("colorvision_off", "colour-vision mode off", icons.combine(eye, swatches, slash))

    big_a = "M18 110 L48 22 H66 L96 110 H76 L69 88 H45 L38 110 Z M50 72 H64 L57 48 Z"
    small_a = "M88 110 L102 68 H112 L126 110 H116 L113 100 H101 L98 110 Z M103 92 H111 L107 79 Z"
    put("largetext_on", "larger text on", icons.combine(icons.outlined(big_a, 9), icons.outlined(small_a, 7)))
    put("largetext_off", "larger text off", icons.combine(icons.outlined(big_a, 9), icons.outlined(small_a, 7), slash))

    ball = icons.outlined("M84 64 m-26 0 a26 26 0 1 0 52 0 a26 26 0 1 0 -52 0 Z")
    speed = icons.stroked("M12 44 H44 M6 64 H40 M12 84 H44", 8, 7)
    # On: the ball rests on a line (no motion); off: the ball streaks.
    put("motion_reduced_on", "reduced motion on (a ball at rest)", icons.combine(ball, icons.stroked("M44 100 H124", 8, 7)))
    put("motion_reduced_off", "reduced motion off (a moving ball)", icons.combine(ball, speed))


def build():
    outcome_twins()
    focus_ring()
    setting_glyphs()
