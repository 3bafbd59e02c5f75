#!/usr/bin/env python3
"""Draws the playtest chart: how each level went, by level, for one playtest or two.

Usage: playtest_chart.py PLAYTEST.csv OUT.png
       playtest_chart.py [--compare] A.csv B.csv OUT.png [--labels NAME_A NAME_B]
       playtest_chart.py --readme [--build DIR] [--jobs J]

The chart names each playtest's loadout and skill and shows, level by level: the share of
runs won, died and left unfinished; health lost in percent of the player's health; the time
to win; the kills reached on every run that failed; and a strip with each level's place and
a moon for its nights. Every figure shows the spread of the runs (the lowest to the highest)
round the mean. With two inputs (before and after a change, or two loadouts) they are laid
side by side in two colours; --labels names them, otherwise their loadout and skill (and
their folders, when those are the same) do.

--readme plays the README's playtest with the built game (every level, 3 runs each,
campaign loadout; J worker processes, default $RIDGELINE_JOBS or 4) and replaces
docs/playtest.png with its chart.
"""
import csv
import math
import os
import shutil
import subprocess
import sys
import tempfile
from collections import defaultdict

# The two playtests' colours, and the outcomes' (one hue each, the second playtest paler).
SERIES = ["#2f6db5", "#d07a1f"]
OUTCOMES = [("won", "#4a8f3c"), ("died", "#b5472f"), ("unfinished", "#9a9a9a")]
PLACES = {
    "desert": "#d9b877",
    "forest": "#5d8a4a",
    "village": "#a7886a",
    "snow": "#dfe7ee",
    "nighttown": "#5a6480",
}
MOON = "#f4e9a8"
SPARE_PLACES = ["#c9a0dc", "#8fc1b5", "#e0a3a3", "#b0b060", "#7fa7d6"]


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


class ChartError(Exception):
    pass


def number(row, key, default=None):
    value = row.get(key)
    if value is None or value == "":
        if default is None:
            raise ChartError("a row of level %s has no %s" % (row.get("level", "?"), key))
        return default
    try:
        return float(value)
    except ValueError:
        raise ChartError("a row of level %s has %s %r, not a number" % (row.get("level", "?"), key, value))


class Playtest:
    """One playtest.csv, its runs grouped by level."""

    def __init__(self, path):
        self.path = path
        self.runs = defaultdict(list)
        with open(path, newline="") as f:
            reader = csv.DictReader(f)
            missing = {"level", "outcome", "kills", "total", "time", "health_lost"} - set(reader.fieldnames or [])
            if missing:
                raise ChartError("%s has no column %s" % (path, ", ".join(sorted(missing))))
            for row in reader:
                level = int(number(row, "level"))
                # Results written before health_max was kept: the player's health by the
                # level's rule (100 on the first three levels, 60 after).
                row["health_max"] = number(row, "health_max", 100.0 if level <= 3 else 60.0)
                self.runs[level].append(row)
        if not self.runs:
            raise ChartError("no runs in " + path)
        rows = [r for rs in self.runs.values() for r in rs]
        self.loadout = sorted({r.get("loadout") or "?" for r in rows})
        self.skill = sorted({r.get("skill") or "?" for r in rows})
        self.total = len(rows)
        self.won = sum(1 for r in rows if r["outcome"] == "won")

    def levels(self):
        return sorted(self.runs)

    def describe(self):
        loadout = "/".join(self.loadout)
        skill = "/".join(self.skill)
        loadout = "loadout not recorded" if loadout == "?" else loadout + " loadout"
        skill = "skill not recorded" if skill == "?" else skill + " skill"
        return "%s, %s" % (loadout, skill)

    def place(self, level):
        rows = self.runs.get(level, [])
        if not rows or not rows[0].get("environment"):
            return None, False
        return rows[0]["environment"], rows[0].get("night") in ("1", "true")


def spread(values):
    """Mean, lowest and highest of the values; NaN for none."""
    if not values:
        return float("nan"), float("nan"), float("nan")
    return sum(values) / len(values), min(values), max(values)


def summary(test, level):
    """What the chart draws for one level of one playtest."""
    rows = test.runs.get(level, [])
    won = [r for r in rows if r["outcome"] == "won"]
    return {
        "runs": len(rows),
        "share": {name: (100.0 * sum(1 for r in rows if r["outcome"] == name) / len(rows) if rows else 0.0)
                  for name, _ in OUTCOMES},
        "health_lost": spread([100.0 * number(r, "health_lost") / max(r["health_max"], 1e-6) for r in rows]),
        "time_to_win": spread([number(r, "time") for r in won]),
        # How close each failed run came, died and unfinished apart.
        "failed": [(r["outcome"], 100.0 * number(r, "kills") / max(number(r, "total"), 1.0)) for r in rows
                   if r["outcome"] in ("died", "unfinished")],
    }


def labels_for(tests, given):
    if given:
        return given
    names = [t.describe() for t in tests]
    if len(tests) == 2 and names[0] == names[1]:
        folders = [os.path.basename(os.path.dirname(os.path.abspath(t.path))) or t.path for t in tests]
        if folders[0] == folders[1]:
            folders = [os.path.basename(t.path) for t in tests]
        names = ["%s (%s)" % (folder, name) for folder, name in zip(folders, names)]
    return names


def draw(tests, labels, out):
    # Only drawing needs matplotlib; --readme runs with any Python.
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from matplotlib.patches import Patch
    from matplotlib.lines import Line2D

    levels = sorted(set().union(*(t.levels() for t in tests)))
    count = len(tests)
    width = 0.8 / count
    offsets = [(i - (count - 1) / 2.0) * width for i in range(count)]

    fig, axes = plt.subplots(
        5, 1, figsize=(max(11, 0.22 * len(levels) + 4), 11.5), sharex=True,
        gridspec_kw={"height_ratios": [0.32 * count, 1.1, 1, 1, 1]})
    strip, outcome_ax, health_ax, time_ax, kills_ax = axes

    # Where and when each level is fought: one cell per level and playtest, a moon for night.
    places = {}
    for i, (t, offset) in enumerate(zip(tests, offsets)):
        for level in levels:
            env, night = t.place(level)
            if env is None:
                continue
            if env not in places:
                spare = SPARE_PLACES[len([p for p in places if p not in PLACES]) % len(SPARE_PLACES)]
                places[env] = PLACES.get(env, spare)
            strip.bar(level, 1, width=0.95, bottom=count - 1 - i, color=places[env], edgecolor="white",
                      linewidth=0.5)
            if night:
                strip.plot(level, count - 0.5 - i, marker="o", color=MOON, markeredgecolor="#141a2e",
                           markersize=5.5)
    strip.set_ylim(0, count)
    strip.set_yticks([count - 0.5 - i for i in range(count)])
    strip.set_yticklabels(["place" if count == 1 else "place " + "AB"[i] for i in range(count)], fontsize=8)
    strip.tick_params(axis="y", length=0)
    for side in ("top", "right", "left"):
        strip.spines[side].set_visible(False)
    handles = [Patch(color=c, label=p) for p, c in places.items()]
    handles.append(Line2D([], [], marker="o", color=MOON, markeredgecolor="#141a2e", linestyle="",
                          markersize=5.5, label="night"))
    if places:
        strip.add_artist(strip.legend(handles=handles, loc="lower left", bbox_to_anchor=(0.0, 1.0),
                                      ncol=len(handles), fontsize=8, frameon=False))
    else:
        strip.text(0.5, 0.5, "places not recorded in these results", transform=strip.transAxes,
                   ha="center", va="center", fontsize=8, color="#666666")

    # Outcomes: each playtest's runs of a level as one stacked bar, won at the bottom.
    for i, (t, offset) in enumerate(zip(tests, offsets)):
        bottom = [0.0] * len(levels)
        for name, color in OUTCOMES:
            share = [summary(t, level)["share"][name] for level in levels]
            outcome_ax.bar([l + offset for l in levels], share, width=width * 0.95, bottom=bottom, color=color,
                           alpha=1.0 if i == 0 else 0.6, edgecolor=SERIES[i] if count > 1 else "none",
                           linewidth=0.6)
            bottom = [b + s for b, s in zip(bottom, share)]
    outcome_ax.set_ylabel("runs (%)")
    if count > 1:
        outcome_ax.set_title("each level: A on the left (solid), B on the right (pale)", fontsize=8, loc="left")
    outcome_ax.set_ylim(0, 100)
    # Above the strip, right, across from the places: never over a bar.
    strip.add_artist(strip.legend(handles=[Patch(color=c, label="runs " + n) for n, c in OUTCOMES],
                                  loc="lower right", bbox_to_anchor=(1.0, 1.0), ncol=3, fontsize=8,
                                  frameon=False))

    def spread_series(ax, key):
        for i, (t, offset) in enumerate(zip(tests, offsets)):
            xs, mean, low, high = [], [], [], []
            for level in levels:
                m, lo, hi = summary(t, level)[key]
                if math.isnan(m):
                    continue
                xs.append(level + offset)
                mean.append(m)
                # The mean of equal runs can land a rounding step outside them.
                low.append(max(0.0, m - lo))
                high.append(max(0.0, hi - m))
            if xs:
                ax.errorbar(xs, mean, yerr=[low, high], fmt="o-", color=SERIES[i], markersize=3, linewidth=1,
                            elinewidth=0.8, capsize=1.5, label=labels[i])

    spread_series(health_ax, "health_lost")
    health_ax.set_ylabel("health lost (%)")
    health_ax.set_ylim(0, 105)

    spread_series(time_ax, "time_to_win")
    time_ax.set_ylabel("time to win (s)")
    time_ax.set_ylim(bottom=0)

    # Every failed run as a point at the kills it reached: how close it came.
    for i, (t, offset) in enumerate(zip(tests, offsets)):
        for name, marker in (("died", "o"), ("unfinished", "x")):
            xs, ys = [], []
            for level in levels:
                for outcome, percent in summary(t, level)["failed"]:
                    if outcome == name:
                        xs.append(level + offset)
                        ys.append(percent)
            if xs:
                kills_ax.scatter(xs, ys, marker=marker, s=18, color=SERIES[i] if count > 1 else OUTCOMES[
                    1 if name == "died" else 2][1], label="%s%s" % (name, " (" + labels[i] + ")" if count > 1 else ""))
    kills_ax.set_ylabel("kills on failed\nruns (% of total)")
    kills_ax.set_ylim(-5, 105)
    if kills_ax.get_legend_handles_labels()[0]:
        kills_ax.legend(loc="lower left", fontsize=8, framealpha=0.85)
    else:
        kills_ax.text(0.5, 0.5, "no failed runs", transform=kills_ax.transAxes, ha="center", va="center",
                      fontsize=9, color="#666666")
    kills_ax.set_xlabel("level")
    if count > 1:
        health_ax.legend(loc="upper left", fontsize=8, framealpha=0.85)

    for ax in axes[1:]:
        ax.grid(True, alpha=0.3)
    step = 1 if len(levels) <= 20 else 5
    ticks = [l for l in levels if l % step == 0 or l == levels[0]]
    kills_ax.set_xticks(ticks)
    kills_ax.set_xlim(levels[0] - 0.7, levels[-1] + 0.7)

    lines = ["%s%s: %d of %d runs won" % ("AB"[i] + ". " if count > 1 else "", labels[i], t.won, t.total)
             for i, t in enumerate(tests)]
    fig.suptitle("Autoplay playtest\n" + "\n".join(lines), fontsize=11)
    fig.text(0.995, 0.005, "bars and whiskers: mean and the lowest to the highest run", ha="right",
             fontsize=7, color="#666666")
    # Room above the axes for the title's lines and the legends' row.
    fig.tight_layout(rect=(0, 0, 1, 1.0 - 0.018 * (len(lines) + 1)))
    fig.savefig(out, dpi=90)
    plt.close(fig)


def parse(argv):
    args = list(argv[1:])
    labels = None
    if "--labels" in args:
        at = args.index("--labels")
        if len(args) < at + 3:
            raise ChartError("--labels takes two names")
        labels = args[at + 1:at + 3]
        del args[at:at + 3]
    compare = False
    if args and args[0] == "--compare":
        compare = True
        args = args[1:]
    if compare and len(args) != 3:
        raise ChartError("--compare takes two results and the chart to write")
    if len(args) not in (2, 3):
        raise ChartError(None)
    inputs, out = args[:-1], args[-1]
    if labels and len(inputs) != 2:
        raise ChartError("--labels names the two results of a comparison")
    return inputs, out, labels


def main(argv):
    if len(argv) >= 2 and argv[1] == "--readme":
        return regenerate_readme_chart(argv)
    try:
        inputs, out, labels = parse(argv)
        tests = [Playtest(path) for path in inputs]
        draw(tests, labels_for(tests, labels), out)
    except ChartError as e:
        if e.args and e.args[0]:
            print("playtest_chart: " + e.args[0], file=sys.stderr)
        else:
            print(__doc__.strip(), file=sys.stderr)
        return 2 if not (e.args and e.args[0]) or "takes" in e.args[0] or "names" in e.args[0] else 1
    except OSError as e:
        print("playtest_chart: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
