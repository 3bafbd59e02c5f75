#!/usr/bin/env python3
"""Prints where a playtest stands against the campaign curve's targets (docs/playtest.md).

Usage: playtest_targets.py PLAYTEST.csv [MORE.csv ...]

One block per file: each target with PASS, FAIL or NEAR and the figures behind it, so a
designer sees why, not just whether. The targets are for the campaign loadout at average
skill, 3 runs a level; other loadouts and skills are printed against the same lines to show
where they stand (the start loadout adds its own line: levels 1-20 won). It is a report to
read beside the chart, not a test: it exits 0 whatever the curve does, and non-zero only
for a file it cannot read.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from playtest_chart import ChartError, Playtest, number  # noqa: E402

# Item by item, as docs/playtest.md writes them down.
WIN_EARLY = (1, 10)
WIN_LATE = (51, 60)
WIN_LATE_BAND = (70.0, 85.0)
HEALTH_EARLY = (1, 5)
HEALTH_EARLY_BAND = (7.5, 12.5)  # "about 10 %"
HEALTH_LATE = (51, 60)
HEALTH_LATE_BAND = (50.0, 65.0)
NEIGHBOUR_POINTS = 20.0
FIRST_FIGHT = 2  # level 1 is a deer
FIRST_PACED = 4
LEAST_TIME = 20.0
START_LOADOUT_WON = (1, 20)
# "About": a band missed by no more than this still reads NEAR, not FAIL.
SLACK = 5.0
FLAT_STEP = 2.0


def health_percent(row):
    return 100.0 * number(row, "health_lost") / max(row["health_max"], 1e-6)


def mean(values):
    return sum(values) / len(values) if values else float("nan")


def in_range(test, first, last):
    return [l for l in test.levels() if first <= l <= last]


def win_rate(test, levels):
    rows = [r for l in levels for r in test.runs[l]]
    return 100.0 * sum(1 for r in rows if r["outcome"] == "won") / len(rows) if rows else float("nan")


def level_health(test, level):
    return mean([health_percent(r) for r in test.runs[level]])


def band_verdict(value, low, high):
    if low <= value <= high:
        return "PASS"
    if low - SLACK <= value <= high + SLACK:
        return "NEAR"
    return "FAIL"


def fmt_levels(levels):
    return ", ".join(str(l) for l in levels) if levels else "none"


def report(test):
    lines = []

    def line(verdict, target, figures):
        lines.append("%-4s  %s\n      %s" % (verdict, target, figures))

    levels = test.levels()
    # Every level won in at least 2 of 3.
    short = [(l, sum(1 for r in test.runs[l] if r["outcome"] == "won"), len(test.runs[l])) for l in levels]
    short = [s for s in short if s[1] * 3 < s[2] * 2]
    line("PASS" if not short else "FAIL", "every level won in at least 2 of 3 runs",
         "%d of %d runs won; below: %s" % (test.won, test.total,
                                           ", ".join("%d (%d/%d)" % s for s in short) or "none"))

    # Win rate falling from 100 % to about 70-85 %.
    early, late = win_rate(test, in_range(test, *WIN_EARLY)), win_rate(test, in_range(test, *WIN_LATE))
    bands = []
    for first in range(1, max(levels) + 1, 10):
        got = in_range(test, first, first + 9)
        if got:
            bands.append("%d-%d %.0f%%" % (first, first + 9, win_rate(test, got)))
    verdict = "PASS" if early == 100.0 else "FAIL"
    late_verdict = band_verdict(late, *WIN_LATE_BAND)
    if verdict == "PASS" and late_verdict != "PASS":
        verdict = late_verdict
    line(verdict, "win rate 100 %% on %d-%d, about %.0f-%.0f %% on %d-%d" % (WIN_EARLY + WIN_LATE_BAND + WIN_LATE),
         "; ".join(bands))

    # Health lost, rising in 5-level means without a step back.
    means = []
    for first in range(1, max(levels) + 1, 5):
        got = in_range(test, first, first + 4)
        if got:
            means.append((first, mean([level_health(test, l) for l in got])))
    early_h = mean([level_health(test, l) for l in in_range(test, *HEALTH_EARLY)])
    late_h = mean([level_health(test, l) for l in in_range(test, *HEALTH_LATE)])
    verdicts = [band_verdict(early_h, *HEALTH_EARLY_BAND), band_verdict(late_h, *HEALTH_LATE_BAND)]
    verdict = "FAIL" if "FAIL" in verdicts else "NEAR" if "NEAR" in verdicts else "PASS"
    line(verdict, "health lost about 10 %% on %d-%d, %.0f-%.0f %% on %d-%d" % (HEALTH_EARLY + HEALTH_LATE_BAND
                                                                              + HEALTH_LATE),
         "%.1f %% on %d-%d, %.1f %% on %d-%d" % ((early_h,) + HEALTH_EARLY + (late_h,) + HEALTH_LATE))
    steps = [(b[0], b[1] - a[1]) for a, b in zip(means, means[1:])]
    back = [s for s in steps if s[1] < 0.0]
    # A step back of a point or two is a flat stretch within the runs' spread, not a dip.
    verdict = "PASS" if not back else "NEAR" if all(d >= -FLAT_STEP for _, d in back) else "FAIL"
    line(verdict, "no 5-level mean of health lost below the one before",
         "means [%s] %%\n      steps [%s]; against the trend: %s" % (
             ", ".join("%.0f" % m for _, m in means),
             ", ".join("%+.0f" % d for _, d in steps),
             ", ".join("%d-%d %+.1f" % (f, f + 4, d) for f, d in back) or "none"))

    # No level more than 20 points off its neighbours' mean (the ends have one neighbour).
    # Level 1 is a deer hunt: no one fires on it, so it is no fight's neighbour.
    fights = [l for l in levels if l >= FIRST_FIGHT]
    off = []
    for i, l in enumerate(fights):
        neighbours = [fights[j] for j in (i - 1, i + 1) if 0 <= j < len(fights)]
        if not neighbours:
            continue
        d = level_health(test, l) - mean([level_health(test, n) for n in neighbours])
        if abs(d) > NEIGHBOUR_POINTS:
            off.append((l, d))
    line("PASS" if not off else "FAIL",
         "no level more than %.0f points off its neighbours' mean health lost" % NEIGHBOUR_POINTS,
         "%d off: %s" % (len(off), ", ".join("%d %+.0f" % o for o in off) or "none"))

    # Soldiers fire at the player on every level from 2: a run that lost no health was
    # never hit, which on these levels means they hardly got a shot in.
    untouched = [l for l in levels if l >= FIRST_FIGHT
                 and any(number(r, "health_lost") <= 0.0 for r in test.runs[l])]
    line("PASS" if not untouched else "FAIL", "soldiers fire at the player on every level from %d" % FIRST_FIGHT,
         "levels with a run that lost no health: %s" % fmt_levels(untouched))

    # Time to win at least 20 s from level 4.
    quick = []
    wins = 0
    for l in levels:
        if l < FIRST_PACED:
            continue
        times = [number(r, "time") for r in test.runs[l] if r["outcome"] == "won"]
        wins += len(times)
        fast = [t for t in times if t < LEAST_TIME]
        if fast:
            quick.append((l, min(fast), len(fast)))
    line("PASS" if not quick else "FAIL", "time to win at least %.0f s from level %d" % (LEAST_TIME, FIRST_PACED),
         "%d of %d wins under; levels: %s" % (sum(q[2] for q in quick), wins,
                                              ", ".join("%d (%.0f s)" % q[:2] for q in quick) or "none"))

    if "start" in test.loadout:
        got = in_range(test, *START_LOADOUT_WON)
        lost = [l for l in got if any(r["outcome"] != "won" for r in test.runs[l])]
        line("PASS" if not lost else "FAIL", "start loadout: levels %d-%d won" % START_LOADOUT_WON,
             "levels with a run not won: %s" % fmt_levels(lost))
    return lines


def main(argv):
    if len(argv) < 2 or argv[1] in ("-h", "--help"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    for path in argv[1:]:
        try:
            test = Playtest(path)
            lines = report(test)
        except (ChartError, OSError, ValueError) as e:
            print("playtest_targets: %s" % e, file=sys.stderr)
            return 1
        seeds = sorted({r.get("seed") for rs in test.runs.values() for r in rs if r.get("seed")})
        print("%s: %s%s, %d runs" % (path, test.describe(), (", seed " + "/".join(seeds)) if seeds else "",
                                     test.total))
        for l in lines:
            print(l)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
