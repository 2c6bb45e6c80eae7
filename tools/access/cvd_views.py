#!/usr/bin/env python3
"""Simulated colour-vision views of a picture (a screenshot of the game).

Usage: python3 tools/access/cvd_views.py IN.png OUTDIR [--scale N]

Writes OUTDIR/<name>_protanopia.png, _deuteranopia.png, _tritanopia.png and _views.png (the
original and the three simulations side by side). The simulation is the one of Machado, Oliveira and
Fernandes (2009) at full severity, applied to linear RGB; tests/gameplay/ColorVisionTest.cpp uses
the same matrices. --scale N keeps every N-th pixel (a quicker, smaller sheet).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngio

MATRICES = {
    "protanopia": ((0.152286, 1.052583, -0.204868), (0.114503, 0.786281, 0.099216), (-0.003882, -0.048116, 1.051998)),
    "deuteranopia": ((0.367322, 0.860646, -0.227968), (0.280085, 0.672501, 0.047413), (-0.011820, 0.042940, 0.968881)),
    "tritanopia": ((1.255528, -0.076749, -0.178779), (-0.078411, 0.930809, 0.147602), (0.004733, 0.691367, 0.303900)),
}

TO_LINEAR = [((c / 255.0) / 12.92) if c <= 10 else (((c / 255.0) + 0.055) / 1.055) ** 2.4 for c in range(256)]


def to_srgb(v):
    v = min(1.0, max(0.0, v))
    s = v * 12.92 if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055
    return int(round(s * 255))


def simulate(rows, w, m):
    out, cache = [], {}
    for r in rows:
        o = bytearray(len(r))
        for x in range(0, len(r), 4):
            key = bytes(r[x:x + 3])
            px = cache.get(key)
            if px is None:
                lr, lg, lb = TO_LINEAR[r[x]], TO_LINEAR[r[x + 1]], TO_LINEAR[r[x + 2]]
                px = bytes(to_srgb(m[i][0] * lr + m[i][1] * lg + m[i][2] * lb) for i in range(3))
                cache[key] = px
            o[x:x + 3] = px
            o[x + 3] = r[x + 3]
        out.append(o)
    return out


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    src, outdir = argv[1], argv[2]
    step = int(argv[argv.index("--scale") + 1]) if "--scale" in argv else 1
    w, h, rows = pngio.read(src)
    if step > 1:
        rows = [bytearray(b"".join(bytes(r[4 * x:4 * x + 4]) for x in range(0, w, step))) for r in rows[::step]]
        w, h = (w + step - 1) // step, len(rows)
    os.makedirs(outdir, exist_ok=True)
    name = os.path.splitext(os.path.basename(src))[0]
    views = [rows]
    for kind, m in MATRICES.items():
        sim = simulate(rows, w, m)
        pngio.write(os.path.join(outdir, "%s_%s.png" % (name, kind)), w, h, sim)
        views.append(sim)
    gap = 12
    sheet = []
    for y in range(h):
        line = bytearray()
        for i, v in enumerate(views):
            if i:
                line += bytes([40, 40, 40, 255]) * gap
            line += v[y]
        sheet.append(line)
    pngio.write(os.path.join(outdir, "%s_views.png" % name), 4 * w + 3 * gap, h, sheet)
    print("%s: original, protanopia, deuteranopia, tritanopia -> %s" % (src, outdir))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
