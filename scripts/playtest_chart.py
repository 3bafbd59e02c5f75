#!/usr/bin/env python3
"""Draws the playtest chart: win rate, time to win and health lost by level.

Usage: playtest_chart.py PLAYTEST.csv OUT.png
       playtest_chart.py --readme [--build DIR] [--jobs J]

--readme plays the README's playtest with the built game (every level, 3 runs each,
campaign loadout; J worker processes, default $RIDGELINE_JOBS or 4) and replaces
docs/playtest.png with its chart.
"""
import csv
import os
import shutil
import subprocess
import sys
import tempfile
from collections import defaultdict


def regenerate_readme_chart(argv):
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = os.path.join(source, "build")
    jobs = os.environ.get("RIDGELINE_JOBS", "4")
    args = argv[2:]
    while args:
        if args[0] in ("--build", "--jobs") and len(args) > 1:
            if args[0] == "--build":
                build = args[1]
            else:
                jobs = args[1]
            args = args[2:]
        else:
            print(__doc__.strip(), file=sys.stderr)
            return 2
    game = os.path.join(build, "ridgeline")
    if not os.access(game, os.X_OK):
        print("playtest_chart: no built game at " + game + " (build first, or give --build DIR)",
              file=sys.stderr)
        return 1
    with tempfile.TemporaryDirectory(prefix="ridgeline-playtest-") as out:
        command = [game, "playtest", "--runs", "3", "--loadout", "campaign", "--jobs", jobs,
                   "--out", out]
        print(" ".join(command), file=sys.stderr)
        if subprocess.call(command) != 0:
            return 1
        chart = os.path.join(source, "docs", "playtest.png")
        # A fresh file beside the target, renamed over it: the README never shows half a
        # picture, and nothing planted under a fixed name is written through.
        fd, staged = tempfile.mkstemp(dir=os.path.dirname(chart), prefix=".playtest.png.")
        try:
            with os.fdopen(fd, "wb") as f, open(os.path.join(out, "playtest.png"), "rb") as drawn:
                shutil.copyfileobj(drawn, f)
            os.chmod(staged, 0o644)
            os.replace(staged, chart)
        except BaseException:
            os.unlink(staged)
            raise
        print("playtest_chart: wrote " + chart, file=sys.stderr)
    return 0


def main(argv):
    if len(argv) >= 2 and argv[1] == "--readme":
        return regenerate_readme_chart(argv)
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
    # Only drawing needs matplotlib; --readme runs with any Python.
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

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
