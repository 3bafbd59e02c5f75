#!/usr/bin/env python3
"""Draws the playtest chart: win rate, time to win and health lost by level.

Usage: playtest_chart.py PLAYTEST.csv OUT.png
"""
import csv
import sys
from collections import defaultdict

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    runs = defaultdict(list)
    with open(argv[1], newline="") as f:
        for row in csv.DictReader(f):
            runs[int(row["level"])].append(row)
    if not runs:
        print("playtest_chart: no runs in " + argv[1], file=sys.stderr)
        return 1
    levels = sorted(runs)
    win_rate, win_time, health = [], [], []
    for level in levels:
        rows = runs[level]
        won = [r for r in rows if r["outcome"] == "won"]
        win_rate.append(100.0 * len(won) / len(rows))
        win_time.append(sum(float(r["time"]) for r in won) / len(won) if won else float("nan"))
        health.append(sum(float(r["health_lost"]) for r in rows) / len(rows))

    fig, axes = plt.subplots(3, 1, figsize=(11, 8), sharex=True)
    axes[0].bar(levels, win_rate, color="#4a8f3c")
    axes[0].set_ylabel("won (%)")
    axes[0].set_ylim(0, 105)
    axes[1].plot(levels, win_time, "o-", color="#2f6db5", markersize=3)
    axes[1].set_ylabel("time to win (s)")
    axes[2].plot(levels, health, "o-", color="#b5472f", markersize=3)
    axes[2].set_ylabel("health lost")
    axes[2].set_xlabel("level")
    for ax in axes:
        ax.grid(True, alpha=0.3)
    total = sum(len(runs[l]) for l in levels)
    won_total = sum(1 for l in levels for r in runs[l] if r["outcome"] == "won")
    fig.suptitle("Autoplay playtest: %d of %d runs won" % (won_total, total))
    fig.tight_layout()
    fig.savefig(argv[2], dpi=90)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
