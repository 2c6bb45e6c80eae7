"""Small helpers for writing the game's SVG pictures.

Everything here emits plain shapes, paths, gradients and transforms only,
because the runtime's SVG loader understands nothing fancier (no filters,
masks, clip paths, text, CSS or <use>).
"""
import math
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
IMAGE_DIR = os.path.join(ROOT, "assets", "Image")

# Palette shared by every picture.
SKY_TOP = "#6EC6FF"
SKY_BOTTOM = "#A8E4FF"
CREAM = "#FFF4D6"
BROWN = "#5A3A1A"
ORANGE = "#FF8A3D"
GOLD = "#FFC83D"
GREEN = "#57C84D"
RED = "#F25555"
VIOLET = "#8E6CFF"
BLUE = "#3DA9F5"
GREY = "#B8B8C0"
WHITE = "#FFFFFF"

OUTLINE = 5          # outline width at the reference size
SHADOW_DY = 8        # drop shadow offset
SHADOW_OP = 0.25     # drop shadow opacity

REGISTRY = []        # (resource path, width, height, purpose, nine-slice or None)


def _rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def _hex(r, g, b):
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(round(v)))) for v in (r, g, b))


def shade(c, f):
    """Darker version of c; f=0.7 keeps 70 % of each channel."""
    r, g, b = _rgb(c)
    return _hex(r * f, g * f, b * f)


def tint(c, f):
    """Mix c with white by f (0 = c, 1 = white)."""
    r, g, b = _rgb(c)
    return _hex(r + (255 - r) * f, g + (255 - g) * f, b + (255 - b) * f)


def mix(a, b, f):
    ra, ga, ba = _rgb(a)
    rb, gb, bb = _rgb(b)
    return _hex(ra + (rb - ra) * f, ga + (gb - ga) * f, ba + (bb - ba) * f)


def mute(c, f=0.35, toward="#C8C4BC"):
    """Soften a colour for backgrounds so the board stays readable."""
    return mix(c, toward, f)


def _attrs(fill=None, stroke=None, sw=None, op=None, fop=None, extra=""):
    a = []
    a.append('fill="%s"' % (fill if fill else "none"))
    if stroke:
        a.append('stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (stroke, fmt(sw if sw is not None else OUTLINE)))
    if op is not None:
        a.append('opacity="%s"' % fmt(op))
    if fop is not None:
        a.append('fill-opacity="%s"' % fmt(fop))
    if extra:
        a.append(extra)
    return " ".join(a)


def fmt(v):
    if isinstance(v, str):
        return v
    if abs(v - round(v)) < 1e-6:
        return str(int(round(v)))
    return ("%.2f" % v).rstrip("0").rstrip(".")


def pct(v):
    """A fraction of the shape's box as a percentage."""
    return v if isinstance(v, str) else fmt(v * 100) + "%"


def rr(x, y, w, h, r, fill=None, stroke=None, sw=None, op=None, fop=None, extra=""):
    r = min(r, w / 2, h / 2)
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" ry="%s" %s/>' % (
        fmt(x), fmt(y), fmt(w), fmt(h), fmt(r), fmt(r), _attrs(fill, stroke, sw, op, fop, extra))


def rect(x, y, w, h, fill=None, stroke=None, sw=None, op=None, extra=""):
    return '<rect x="%s" y="%s" width="%s" height="%s" %s/>' % (
        fmt(x), fmt(y), fmt(w), fmt(h), _attrs(fill, stroke, sw, op, None, extra))


def circ(cx, cy, r, fill=None, stroke=None, sw=None, op=None, extra=""):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (fmt(cx), fmt(cy), fmt(r), _attrs(fill, stroke, sw, op, None, extra))


def ell(cx, cy, rx, ry, fill=None, stroke=None, sw=None, op=None, extra=""):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (
        fmt(cx), fmt(cy), fmt(rx), fmt(ry), _attrs(fill, stroke, sw, op, None, extra))


def path(d, fill=None, stroke=None, sw=None, op=None, extra=""):
    return '<path d="%s" %s/>' % (d, _attrs(fill, stroke, sw, op, None, extra))


def line(x1, y1, x2, y2, stroke, sw, op=None):
    return path("M%s %sL%s %s" % (fmt(x1), fmt(y1), fmt(x2), fmt(y2)), None, stroke, sw, op)


def poly(pts, fill=None, stroke=None, sw=None, op=None, closed=True):
    d = "M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in pts) + (" Z" if closed else "")
    return path(d, fill, stroke, sw, op)


def g(content, transform=None, op=None):
    a = ""
    if transform:
        a += ' transform="%s"' % transform
    if op is not None:
        a += ' opacity="%s"' % fmt(op)
    if isinstance(content, (list, tuple)):
        content = "".join(content)
    return "<g%s>%s</g>" % (a, content)


def star_pts(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = ro if i % 2 == 0 else ri
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rounded_star(cx, cy, ro, ri, n=5, rot=-90, fill=GOLD, stroke=None, sw=None, op=None):
    return poly(star_pts(cx, cy, ro, ri, n, rot), fill, stroke, sw, op)


def arc_pt(cx, cy, r, deg):
    """Point at deg measured clockwise from 12 o'clock."""
    a = math.radians(deg - 90)
    return cx + r * math.cos(a), cy + r * math.sin(a)


def wedge(cx, cy, r, a0, a1, fill, stroke=None, sw=None):
    x0, y0 = arc_pt(cx, cy, r, a0)
    x1, y1 = arc_pt(cx, cy, r, a1)
    large = 1 if (a1 - a0) > 180 else 0
    d = "M%s %s L%s %s A%s %s 0 %d 1 %s %s Z" % (fmt(cx), fmt(cy), fmt(x0), fmt(y0), fmt(r), fmt(r), large, fmt(x1), fmt(y1))
    return path(d, fill, stroke, sw)


def annulus(cx, cy, ro, ri, fill, stroke=None, sw=None, op=None):
    """A ring drawn as one path with an even-odd hole."""
    d = ("M%s %s A%s %s 0 1 1 %s %s A%s %s 0 1 1 %s %s Z " % (fmt(cx - ro), fmt(cy), fmt(ro), fmt(ro), fmt(cx + ro), fmt(cy), fmt(ro), fmt(ro), fmt(cx - ro), fmt(cy)) +
         "M%s %s A%s %s 0 1 0 %s %s A%s %s 0 1 0 %s %s Z" % (fmt(cx - ri), fmt(cy), fmt(ri), fmt(ri), fmt(cx + ri), fmt(cy), fmt(ri), fmt(ri), fmt(cx - ri), fmt(cy)))
    return path(d, fill, stroke, sw, op, 'fill-rule="evenodd"')


class Doc:
    """One SVG picture: defs (gradients) plus body shapes."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._n = 0

    def add(self, *items):
        for it in items:
            if isinstance(it, (list, tuple)):
                self.body.extend(it)
            else:
                self.body.append(it)
        return self

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1):
        """Vertical (default) linear gradient; stops = [(offset, colour[, opacity])]."""
        self._n += 1
        gid = "g%d" % self._n
        s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (fmt(o), c, (' stop-opacity="%s"' % fmt(rest[0])) if rest else "")
                    for o, c, *rest in stops)
        # Percentages: the game's SVG rasteriser reads bare fractions as user units, which squeezes
        # the whole gradient into the shape's first pixel.
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>' % (gid, pct(x1), pct(y1), pct(x2), pct(y2), s))
        return "url(#%s)" % gid

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5):
        self._n += 1
        gid = "g%d" % self._n
        s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (fmt(o), c, (' stop-opacity="%s"' % fmt(rest[0])) if rest else "")
                    for o, c, *rest in stops)
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s">%s</radialGradient>' % (gid, pct(cx), pct(cy), pct(r), s))
        return "url(#%s)" % gid

    def text(self):
        d = "<defs>%s</defs>" % "".join(self.defs) if self.defs else ""
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">%s%s</svg>\n' %
                (fmt(self.w), fmt(self.h), fmt(self.w), fmt(self.h), d, "".join(self.body)))


def save(res, doc, purpose, nine=None):
    """Write doc as assets/<res>.svg and remember it for the index.

    nine: (left, top, right, bottom) border sizes for nine-slice scaling.
    """
    assert res.startswith("Image/")
    out = os.path.join(ROOT, "assets", res + ".svg")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w") as f:
        f.write(doc.text())
    REGISTRY.append((res, doc.w, doc.h, purpose, nine))
    return out


def shadow_rr(x, y, w, h, r):
    return rr(x, y + SHADOW_DY, w, h, r, "#000000", op=SHADOW_OP)


def gloss(x, y, w, h, r, op=0.35):
    """The soft white highlight across the top of a rounded body."""
    return rr(x, y, w, h, r, WHITE, op=op)
