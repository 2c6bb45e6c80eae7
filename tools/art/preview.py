"""Render every picture to PNG and lay them out on contact sheets for review.

Usage: python3 tools/art/preview.py OUTDIR [prefix ...]
"""
import os, subprocess, sys, math
sys.path.insert(0, os.path.dirname(__file__))
from svgkit import ROOT

def main():
    out = sys.argv[1]
    prefixes = sys.argv[2:] or [""]
    os.makedirs(out, exist_ok=True)
    base = os.path.join(ROOT, "assets")
    files = []
    for dp, _, fs in os.walk(os.path.join(base, "Image")):
        for f in sorted(fs):
            if f.endswith(".svg"):
                rel = os.path.relpath(os.path.join(dp, f), base)
                if any(rel.startswith(p) for p in prefixes):
                    files.append(rel)
    files.sort()
    cells = []
    for rel in files:
        png = rel.replace("/", "__")[:-4] + ".png"
        cell = 260 if not rel.startswith("Image/background") else 540
        subprocess.run(["rsvg-convert", "-w", str(cell), "-a", os.path.join(base, rel), "-o", os.path.join(out, png)], check=True)
        cells.append((rel, png))
    cols = 6
    size = 280
    rows = math.ceil(len(cells) / cols)
    parts = []
    for i, (rel, png) in enumerate(cells):
        x, y = (i % cols) * size, (i // cols) * size
        parts.append('<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>' % (x, y, size, size, "#D8E8F0" if (i + i // cols) % 2 else "#EEF3E4"))
        parts.append('<image x="%d" y="%d" width="%d" height="%d" href="%s" xlink:href="%s" preserveAspectRatio="xMidYMid meet"/>' % (x + 10, y + 10, size - 20, size - 20, png, png))
    sheet = os.path.join(out, "sheet.svg")
    with open(sheet, "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="%d" height="%d">%s</svg>' % (cols * size, rows * size, "".join(parts)))
    subprocess.run(["rsvg-convert", sheet, "-o", os.path.join(out, "sheet.png")], check=True)
    for i, (rel, _) in enumerate(cells):
        print(i, rel)

if __name__ == "__main__":
    main()
