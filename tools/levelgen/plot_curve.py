#!/usr/bin/python3
"""Plots the difficulty curve from `tavoro-levelgen --curve-report FILE`.

    python3 tools/levelgen/plot_curve.py curve.csv curve.png

Needs Debian's python3-matplotlib.
"""
import csv
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    with open(sys.argv[1], newline="") as f:
        rows = list(csv.DictReader(f))
    chapters = [int(r["chapter"]) for r in rows]
    key = [float(r["avg_key_length"]) for r in rows]
    pool = [float(r["avg_pool_size"]) for r in rows]
    extra = [float(r["avg_extra_words"]) for r in rows]

    fig, left = plt.subplots(figsize=(11, 5.5), dpi=110)
    left.plot(chapters, key, color="#1f77b4", linewidth=2, label="average key-word length")
    left.plot(chapters, pool, color="#ff7f0e", linewidth=2, label="average pool size (tiles)")
    left.set_xlabel("chapter (50 levels each)")
    left.set_ylabel("letters / tiles")
    left.set_ylim(0, 16)
    left.set_xlim(1, max(chapters))
    left.grid(True, alpha=0.3)
    right = left.twinx()
    right.plot(chapters, extra, color="#2ca02c", linewidth=1, alpha=0.6, label="average extra words")
    right.set_ylabel("extra words per level")
    lines = left.get_lines() + right.get_lines()
    left.legend(lines, [l.get_label() for l in lines], loc="lower right")
    left.set_title("Difficulty curve per chapter")
    fig.tight_layout()
    fig.savefig(sys.argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main())
