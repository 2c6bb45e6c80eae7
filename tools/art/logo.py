"""The game's logo lettering "Tavoro", drawn as round strokes (no font, no text element)."""
from svgkit import *

LETTERS = [
    (ORANGE, ["M10 92 H170", "M90 92 V300"]),
    (GOLD, ["M312 232 m-64 0 a64 64 0 1 0 128 0 a64 64 0 1 0 -128 0", "M376 168 V300"]),
    (GREEN, ["M436 168 L500 300 L564 168"]),
    (BLUE, ["M680 234 m-66 0 a66 66 0 1 0 132 0 a66 66 0 1 0 -132 0"]),
    (VIOLET, ["M800 300 V172", "M800 232 Q800 166 872 170"]),
    (RED, ["M974 234 m-66 0 a66 66 0 1 0 132 0 a66 66 0 1 0 -132 0"]),
]


def logo_items(d, width=900):
    s = width / 1170.0
    out = []
    for _, ps in LETTERS:   # shadow
        out += [path(p, None, "#000000", 92, 0.25) for p in ps]
    out = [g(out, "translate(0 14)")]
    for _, ps in LETTERS:   # common dark outline so letters read as one word
        out += [path(p, None, BROWN, 92) for p in ps]
    for c, ps in LETTERS:
        out += [path(p, None, c, 60) for p in ps]
        out += [path(p, None, tint(c, 0.3), 26, 0.9) for p in ps]
    for c, ps in LETTERS:
        out += [path(p, None, WHITE, 12, 0.45) for p in ps[:1]]
    out.append(rounded_star(178, 60, 40, 17, fill=GOLD, stroke="#A86E00", sw=5))
    out.append(rounded_star(1046, 140, 26, 11, fill=WHITE, stroke=GOLD, sw=4))
    return [g(out, "translate(%s 0) scale(%s)" % (fmt(40 * s), fmt(s)))]


def build():
    d = Doc(900, 330)
    d.add(logo_items(d))
    save("Image/ui/logo", d, "the game's logo lettering (splash, loading screen, intro)")
