"""Contact sheets of the map pictures as the player sees them, for review.

Usage: python3 tools/art/preview_cards.py OUTDIR

Writes OUTDIR/chapters.png (every chapter picture in its card_frame with its name plate, the
first card marked done and the second locked), OUTDIR/stories.png (every mini-story picture in
card_frame stretched to the page width) and OUTDIR/icon.png (the application icon at 16, 32, 48
and 256 px, on light and dark ground, and 16 and 32 px blown up). Needs rsvg-convert; the sheets
use a <text> element for the names, which the game itself draws as a label.
"""
import json
import os
import subprocess
import sys
sys.path.insert(0, os.path.dirname(__file__))
from svgkit import ROOT
import maps

ASSETS = os.path.join(ROOT, "assets")


def rsvg(src, dst, *args):
    subprocess.run(["rsvg-convert", *args, src, "-o", dst], check=True)


def sheet(out, name, w, h, body, bg="#6EC6FF"):
    svg = os.path.join(out, name + ".svg")
    with open(svg, "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="%d" height="%d">'
                '<rect width="100%%" height="100%%" fill="%s"/>%s</svg>' % (w, h, bg, "".join(body)))
    rsvg(svg, os.path.join(out, name + ".png"))


def img(x, y, w, h, png):
    return '<image x="%d" y="%d" width="%d" height="%d" href="%s" xlink:href="%s" preserveAspectRatio="none"/>' % (x, y, w, h, png, png)


def stretched_frame(out, w, h):
    """card_frame nine-sliced to w x h (its 48 px borders kept, the middle stretched)."""
    src = os.path.join(out, "frame_src.png")
    rsvg(os.path.join(ASSETS, "Image/ui/card_frame.svg"), src)
    fw, fh = maps.FRAME_W, maps.FRAME_H
    b = maps.CARD_FRAME_NINE[0]
    cells = []
    xs = [(0, b, 0, b), (b, fw - 2 * b, b, w - 2 * b), (fw - b, b, w - b, b)]
    ys = [(0, b, 0, b), (b, fh - 2 * b, b, h - 2 * b), (fh - b, b, h - b, b)]
    for sx, sw, dx, dw in xs:
        for sy, sh, dy, dh in ys:
            # each slice as its own nested picture with a viewBox onto the source
            cells.append('<svg x="%d" y="%d" width="%d" height="%d" viewBox="%d %d %d %d" preserveAspectRatio="none">%s</svg>' % (
                dx, dy, dw, dh, sx, sy, sw, sh, img(0, 0, fw, fh, "frame_src.png")))
    name = "frame_%dx%d" % (w, h)
    sheet(out, name, w, h, cells, bg="none")
    return name + ".png"


def chapter_titles():
    titles = {}
    try:
        with open(os.path.join(ASSETS, "ChapterDataJson.json")) as f:
            for c in json.load(f)["chapterData"]["chapters"]:
                titles[c["nameBgChapter"].rsplit("/", 1)[-1]] = c["nameChapter"]
    except (OSError, KeyError, ValueError):
        pass
    return titles


def chapters(out):
    titles = chapter_titles()
    rsvg(os.path.join(ASSETS, "Image/ui/card_frame.svg"), os.path.join(out, "frame.png"))
    for piece in ("card_lock", "card_label", "chapter_done"):
        rsvg(os.path.join(ASSETS, "Image/ui/%s.svg" % piece), os.path.join(out, piece + ".png"))
    body = []
    cols, gap = 2, 60
    fw, fh, inset = maps.FRAME_W, maps.FRAME_H, maps.FRAME_INSET
    for i, (name, _, _) in enumerate(maps.CHAPTERS):
        png = "chapter_%s.png" % name
        rsvg(os.path.join(ASSETS, "Image/chapter/%s.svg" % name), os.path.join(out, png))
        x, y = gap + (i % cols) * (fw + gap), gap + (i // cols) * (fh + gap)
        body.append(img(x + inset, y + inset, maps.CW, maps.CH, png))
        body.append(img(x, y, fw, fh, "frame.png"))
        if i == 1:
            body.append(img(x, y, fw, fh, "card_lock.png"))
        lx, ly = x + inset + maps.LABEL_X, y + inset + maps.LABEL_TOP
        body.append(img(lx, ly, maps.LABEL_W, maps.LABEL_H + 8, "card_label.png"))
        body.append('<text x="%d" y="%d" font-family="Quicksand" font-weight="bold" font-size="50" fill="#5A3A1A" text-anchor="middle">%s</text>' % (
            lx + maps.LABEL_W // 2, ly + maps.LABEL_H // 2 + 17, titles.get(name, name.replace("_", " ").title())))
        if i == 0:
            body.append(img(x + 860 - 100, y + 70 - 100, 200, 240, "chapter_done.png"))
    rows = (len(maps.CHAPTERS) + cols - 1) // cols
    sheet(out, "chapters", gap + cols * (fw + gap), gap + rows * (fh + gap), body)


def stories(out):
    inset = maps.FRAME_INSET
    w, h = maps.MW + 2 * inset, maps.MH + 2 * inset
    frame = stretched_frame(out, w, h)
    body = []
    cols, gap = 2, 60
    for i, (name, _, _) in enumerate(maps.PLACES):
        png = "ministory_%s.png" % name
        rsvg(os.path.join(ASSETS, "Image/ministory/%s.svg" % name), os.path.join(out, png))
        x, y = gap + (i % cols) * (w + gap), gap + (i // cols) * (h + gap)
        body += [img(x + inset, y + inset, maps.MW, maps.MH, png), img(x, y, w, h, frame)]
    rows = (len(maps.PLACES) + cols - 1) // cols
    sheet(out, "stories", gap + cols * (w + gap), gap + rows * (h + gap), body)


def icon(out):
    body = []
    for row, (res, ground) in enumerate([("icon", "#F2F2F2"), ("icon", "#2A2A38"), ("icon_tile", "#F2F2F2"), ("icon_tile", "#2A2A38")]):
        y = 20 + row * 290
        body.append('<rect x="0" y="%d" width="1080" height="290" fill="%s"/>' % (y - 20, ground))
        x = 20
        for s in (16, 32, 48, 256):
            png = "%s_%d.png" % (res, s)
            rsvg(os.path.join(ASSETS, "Image/app/%s.svg" % res), os.path.join(out, png), "-w", str(s), "-h", str(s))
            body.append(img(x, y, s, s, png))
            x += s + 30
        for s in (16, 32):
            body.append('<image x="%d" y="%d" width="256" height="256" href="%s_%d.png" xlink:href="%s_%d.png" style="image-rendering:pixelated"/>' % (
                x, y, res, s, res, s))
            x += 280
    sheet(out, "icon", 1080, 4 * 290, body)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    chapters(out)
    stories(out)
    icon(out)
    for n in ("chapters", "stories", "icon"):
        print(os.path.join(out, n + ".png"))


if __name__ == "__main__":
    main()
