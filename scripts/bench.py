#!/usr/bin/env python3
"""Builds the benchmarks under bench/ in Release and runs them (scripts/bench is the entry).

Plain, it prints every benchmark's own output. With --compare REV it also builds REV (a
detached git worktree and a build directory of its own under build-compare/<commit>, kept for
the next comparison), runs each benchmark of both trees in turn, pair after pair, and prints
for each figure both medians, their ratio and how far the pairs spread. docs/benchmarks.md
says how to read it.
"""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Benchmarks that draw in a window; without a display they run inside a virtual one.
WINDOWED = {"render_bench", "presentation_bench", "readability_bench", "startup_bench"}
# Benchmarks with more than one way to run: each way is a run of its own, with its own figures.
VARIANTS = {"battle_bench": [([], False), (["--window"], True)]}
# A comparison runs everything on both trees several times; these draw for minutes at their
# own length under a software renderer, so there they run shorter (the same on both sides).
COMPARE_ARGS = {"presentation_bench": ["--frames", "200"]}
XVFB = ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24"]
RUN_TIMEOUT = 1800

# A printed figure is a whole line "name: value [unit]"; headings and verdicts never are.
FIGURE = re.compile(r"^\s*(\S.*?):\s+(-?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?)(?:\s+([A-Za-z%/]+))?\s*$")
# For these units a smaller figure is better; for these a larger one.
SMALLER_IS_BETTER = {"ns", "us", "ms", "s", "MB", "%"}
LARGER_IS_BETTER = {"fps"}
# Pairs must agree and the median move at least this much before a change is called one.
NOTEWORTHY = 0.03


def log(message):
    print(message, file=sys.stderr, flush=True)


def default_jobs():
    value = os.environ.get("RIDGELINE_JOBS", "")
    if not value:
        return os.cpu_count() or 2
    if not value.isdigit() or int(value) < 1:
        sys.exit(f"bench: RIDGELINE_JOBS needs a positive number, not {value!r}")
    return int(value)


class Run:
    """One way of running one benchmark program."""

    def __init__(self, bench, args, windowed):
        self.bench = bench
        self.args = args
        self.windowed = windowed
        self.label = " ".join([bench] + args)


def bench_names(src):
    folder = os.path.join(src, "bench")
    if not os.path.isdir(folder):
        return []
    return sorted(f[:-4] for f in os.listdir(folder) if f.endswith("_bench.cpp"))


def runs_of(name, comparing=False):
    extra = COMPARE_ARGS.get(name, []) if comparing else []
    return [Run(name, args + extra, windowed)
            for args, windowed in VARIANTS.get(name, [([], name in WINDOWED)])]


def is_google(src, name):
    """Google Benchmark programs report through --benchmark_out; the others print their figures."""
    with open(os.path.join(src, "bench", name + ".cpp"), encoding="utf-8", errors="replace") as f:
        return "benchmark/benchmark.h" in f.read()


def select(names, only):
    """The benchmarks --only names (battle_bench or battle), or all of them."""
    if not only:
        return names
    wanted = [n if n.endswith("_bench") else n + "_bench"
              for item in only for n in filter(None, item.split(","))]
    unknown = [n for n in wanted if n not in names]
    if unknown:
        sys.exit(f"bench: no benchmark {', '.join(unknown)}; there are: {', '.join(names)}")
    return [n for n in names if n in wanted]


def build(src, build_dir, names, jobs, quiet_log=None):
    """Configures and builds the named benchmark targets; returns ({name: executable}, [failed]).

    A name the tree's build does not define (an older revision without that benchmark, or a
    renderer bench on a machine without a window library) is left out, not an error.
    """
    out = open(quiet_log, "w") if quiet_log else None
    failed = []
    try:
        subprocess.run(["cmake", "-S", src, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release",
                        "-DRIDGELINE_BENCH=ON"], check=True, stdout=out or subprocess.DEVNULL,
                       stderr=out)
        listing = subprocess.run(["cmake", "--build", build_dir, "--target", "help"], check=True,
                                 capture_output=True, text=True).stdout
        targets = set(re.findall(r"[\w.+-]+", listing))
        names = [n for n in names if n in targets]
        if names:
            command = ["cmake", "--build", build_dir, "-j", str(jobs), "--target", *names]
            if subprocess.run(command, stdout=out, stderr=out).returncode != 0:
                # One broken benchmark should not hide the others' figures.
                kept = []
                for name in names:
                    command = ["cmake", "--build", build_dir, "-j", str(jobs), "--target", name]
                    if subprocess.run(command, stdout=out, stderr=out).returncode == 0:
                        kept.append(name)
                    else:
                        failed.append(name)
                        log(f"bench: {name} does not build in {src}" +
                            (f" (see {quiet_log})" if quiet_log else ""))
                names = kept
    except subprocess.CalledProcessError as e:
        sys.exit(f"bench: configuring {src} failed: {e}" + (f" (see {quiet_log})" if quiet_log else ""))
    finally:
        if out:
            out.close()
    built = {n: os.path.join(build_dir, "bench", n) for n in names
             if os.access(os.path.join(build_dir, "bench", n), os.X_OK)}
    return built, failed


def command_for(run, exe, google, scratch):
    """The command line and environment of one run, in a scratch directory of its own.

    The scratch directory is the run's working directory and its TMPDIR, so even a revision
    whose benchmarks write their files into the temporary directory cannot meet another run's.
    """
    env = dict(os.environ, TMPDIR=scratch)
    command = [os.path.abspath(exe), *run.args]
    out = None
    if google:
        out = os.path.join(scratch, "figures.json")
        command += [f"--benchmark_out={out}", "--benchmark_out_format=json", "--benchmark_color=false"]
    if run.windowed and not os.environ.get("DISPLAY"):
        command = XVFB + command
        env["LIBGL_ALWAYS_SOFTWARE"] = "1"
    return command, env, out


# Google Benchmark's console colours, which it writes even into a pipe.
COLOUR = re.compile(r"\x1b\[[0-9;]*m")


def parse_printed(text):
    figures = {}
    for line in text.splitlines():
        m = FIGURE.match(line)
        if not m or any(pattern.match(line) for pattern, _ in LEGACY):
            continue
        name, n = m.group(1), 2
        while name in figures:
            name, n = f"{m.group(1)} #{n}", n + 1
        figures[name] = (float(m.group(2)), m.group(3) or "")
    return figures


# How the timed benchmarks printed their figures before they printed one a line, so that older
# revisions can still be compared: (pattern, [(figure, unit, scale)]), the figure's name
# formatted with the pattern's named groups.
NUMBER = r"(-?\d+(?:\.\d+)?)"
LEGACY_CASES = {"falling and settling": "fall", "standing (animated, 13 hittable limbs each)": "standing",
                "3 s after the blasts, pieces flying": "blast"}
LEGACY = [
    (rf"^  mean {NUMBER} ms per frame, 95th percentile {NUMBER} ms, {NUMBER}% of the",
     [("frame mean", "ms", 1), ("frame p95", "ms", 1), ("budget used", "%", 1)]),
    (rf"^  {NUMBER} frames per second$", [("frame rate", "fps", 1)]),
    (rf"^  kills {NUMBER}, peak memory {NUMBER} MB$", [("kills", "", 1), ("peak memory", "MB", 1)]),
    (rf"^  (?P<case>.+?): \d+ frames, ms per frame mean {NUMBER}  median {NUMBER}  p95 {NUMBER}  max {NUMBER}"
     rf" \(frame \d+\)  \(cpu mean {NUMBER}\)",
     [("{case} mean", "ms", 1), ("{case} median", "ms", 1), ("{case} p95", "ms", 1), ("{case} max", "ms", 1),
      ("{case} cpu mean", "ms", 1)]),
    (rf"^  the frame of the blasts \(.*\): {NUMBER} ms", [("blast frame", "ms", 1)]),
    (rf"^  all bodies below 0\.1 m/s after {NUMBER} s; {NUMBER} of",
     [("fall all bodies below 0.1 m/s after", "s", 1), ("fall bodies asleep at the end", "", 1)]),
    (rf"^  not every body below 0\.1 m/s within 8 s; {NUMBER} of", [("fall bodies asleep at the end", "", 1)]),
    (rf"^  objects in the scene now: {NUMBER}$", [("blast objects in the scene at the end", "", 1)]),
    (rf"^shooter_bench: (?P<n>\d+) soldiers \+ player, .* navigation {NUMBER} ms$",
     [("{n} soldiers navigation build", "ms", 1)]),
    (rf"^  ms per frame: mean {NUMBER}  median {NUMBER}  p95 {NUMBER}  p99 {NUMBER}  max {NUMBER}$",
     [("{n} soldiers frame mean", "ms", 1), ("{n} soldiers frame median", "ms", 1),
      ("{n} soldiers frame p95", "ms", 1), ("{n} soldiers frame p99", "ms", 1),
      ("{n} soldiers frame max", "ms", 1)]),
    (rf"^  soldier shots {NUMBER}, player shots {NUMBER}, objects {NUMBER}$",
     [("{n} soldiers soldier shots", "", 1), ("{n} soldiers player shots", "", 1), ("{n} soldiers objects", "", 1)]),
    (rf"^far-plane scan: {NUMBER} us per frame .*, {NUMBER} us per ray",
     [("scan per frame", "us", 1), ("scan per ray", "us", 1)]),
    (rf"^  (?P<case>with the scan|without the scan): +{NUMBER} ms per frame, {NUMBER} objects drawn, far plane {NUMBER}",
     [("{case} frame", "ms", 1), ("{case} drawn", "objects", 1), ("{case} far plane", "", 1)]),
    (rf"^  (?P<case>\w+) +{NUMBER} fps  \({NUMBER} ms per frame, render scale {NUMBER}, {NUMBER} objects drawn\)$",
     [("{case} frame rate", "fps", 1), ("{case} frame", "ms", 1), ("{case} render scale", "", 1),
      ("{case} drawn", "objects", 1)]),
    (rf"^ +(?P<case>\d+ m (?:tiled|monolithic)) +(?:ok  |FAIL)  +{NUMBER} ms +{NUMBER} polygons +{NUMBER} us/m2$",
     [("{case} build", "ms", 1), ("{case} polygons", "", 1), ("{case} build per m2", "us", 1)]),
    (rf"^(?P<case>BM_\S+): {NUMBER} ms per frame = {NUMBER} frames per second = {NUMBER} of the",
     [("{case} frame", "ms", 1), ("{case} frame rate", "fps", 1), ("{case} budget used", "%", 100)]),
]
LEGACY = [(re.compile(pattern), names) for pattern, names in LEGACY]


def parse_legacy(text):
    figures = {}
    groups = {"n": "?"}
    for line in text.splitlines():
        for pattern, names in LEGACY:
            m = pattern.match(line)
            if not m:
                continue
            named = m.groupdict()
            if named.get("n"):
                groups["n"] = named["n"]  # the soldier count heads the lines that follow
            if named.get("case"):
                groups["case"] = LEGACY_CASES.get(named["case"], named["case"])
            numbers = [g for i, g in enumerate(m.groups(), 1) if i not in m.re.groupindex.values()]
            for (name, unit, scale), value in zip(names, numbers):
                figures.setdefault(name.format(**groups), (float(value) * scale, unit))
            break
    return figures


def parse_google(path):
    figures = {}
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except (OSError, ValueError):
        return figures
    for b in data.get("benchmarks", []):
        if b.get("run_type", "iteration") != "iteration" or b.get("error_occurred") or b.get("skipped"):
            continue
        figures[b["name"]] = (float(b["real_time"]), b.get("time_unit", "ns"))
    return figures


def measure(run, exe, google):
    """Runs once, quietly; returns (figures, exit status, seconds)."""
    scratch = tempfile.mkdtemp(prefix="ridgeline-bench-")
    try:
        command, env, out = command_for(run, exe, google, scratch)
        start = time.monotonic()
        try:
            p = subprocess.run(command, cwd=scratch, env=env, capture_output=True, text=True,
                               errors="replace", timeout=RUN_TIMEOUT)
            stdout, status = p.stdout, p.returncode
        except subprocess.TimeoutExpired as e:
            stdout = e.stdout.decode(errors="replace") if isinstance(e.stdout, bytes) else (e.stdout or "")
            status = "timed out"
        seconds = time.monotonic() - start
        stdout = COLOUR.sub("", stdout)
        figures = parse_printed(stdout)
        for name, value in parse_legacy(stdout).items():
            figures.setdefault(name, value)
        if out:
            figures.update(parse_google(out))
        return figures, status, seconds
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def git(*args, cwd=ROOT):
    return subprocess.run(["git", "-C", cwd, *args], check=True, capture_output=True, text=True).stdout.strip()


def other_tree(rev):
    """A detached worktree of `rev` under build-compare/<commit>/src, reused when present."""
    try:
        commit = git("rev-parse", "--verify", "--quiet", rev + "^{commit}")
    except subprocess.CalledProcessError:
        sys.exit(f"bench: {rev!r} is not a commit")
    base = os.path.join(ROOT, "build-compare", commit)
    src = os.path.join(base, "src")
    try:
        fresh = git("rev-parse", "HEAD", cwd=src) != commit
    except (subprocess.CalledProcessError, FileNotFoundError, NotADirectoryError):
        fresh = True
    if fresh:
        shutil.rmtree(src, ignore_errors=True)
        git("worktree", "prune")
        os.makedirs(base, exist_ok=True)
        git("worktree", "add", "--detach", src, commit)
    return commit, base, src


def forget_tree(base, src):
    subprocess.run(["git", "-C", ROOT, "worktree", "remove", "--force", src], capture_output=True)
    shutil.rmtree(base, ignore_errors=True)
    subprocess.run(["git", "-C", ROOT, "worktree", "prune"], capture_output=True)


def plain(args):
    names = select(bench_names(ROOT), args.only)
    build_dir = os.path.join(ROOT, "build-release")
    built, failed = build(ROOT, build_dir, names, args.jobs)
    for name in names:
        if name not in built:
            print(f"== {name}: " + ("does not build" if name in failed else "not part of this build"), flush=True)
            continue
        for run in runs_of(name):
            print(f"== {run.label}", flush=True)
            scratch = tempfile.mkdtemp(prefix="ridgeline-bench-")
            try:
                # Plain runs print the console table only.
                command, env, _ = command_for(run, built[name], False, scratch)
                status = subprocess.run(command, cwd=scratch, env=env).returncode
            finally:
                shutil.rmtree(scratch, ignore_errors=True)
            if status != 0:
                print(f"== {run.label} exited with {status}", flush=True)
                failed.append(run.label)
    if failed:
        print(f"bench: exited with an error: {', '.join(failed)}")
        return 1
    return 0


def fmt(value):
    if value is None:
        return "-"
    return f"{value:.4g}" if abs(value) < 1e6 else f"{value:.3e}"


def verdict(unit, ratios):
    if len(ratios) < 2:
        return ""
    mid = statistics.median(ratios)
    if abs(mid - 1.0) < NOTEWORTHY:
        return ""
    if not (min(ratios) > 1.0 or max(ratios) < 1.0):
        return "noise?"
    bigger = mid > 1.0
    if unit in SMALLER_IS_BETTER:
        return "worse" if bigger else "better"
    if unit in LARGER_IS_BETTER:
        return "better" if bigger else "worse"
    return "differs"


def compare(args):
    commit, base, src = other_tree(args.compare)
    short = commit[:10]
    here = git("rev-parse", "--short=10", "HEAD")
    dirty = bool(git("status", "--porcelain", "--untracked-files=no"))
    here_names, there_names = bench_names(ROOT), bench_names(src)
    names = select(sorted(set(here_names) | set(there_names)), args.only)

    log(f"bench: building the current tree in build-release")
    current_log = os.path.join(ROOT, "build-release", "bench-build.log")
    os.makedirs(os.path.dirname(current_log), exist_ok=True)
    current, _ = build(ROOT, os.path.join(ROOT, "build-release"), [n for n in names if n in here_names],
                    args.jobs, current_log)
    log(f"bench: building {args.compare} ({short}) in {os.path.relpath(base, ROOT)}")
    other, _ = build(src, os.path.join(base, "build"), [n for n in names if n in there_names], args.jobs,
                  os.path.join(base, "build.log"))
    google = {"current": {n: is_google(ROOT, n) for n in current},
              "other": {n: is_google(src, n) for n in other}}

    plan = [run for name in names for run in runs_of(name, comparing=True)]
    started = time.monotonic()
    results = {}
    total = sum(args.runs * ((r.bench in current) + (r.bench in other)) for r in plan)
    done = 0
    for run in plan:
        sides = [("current", current.get(run.bench)), ("other", other.get(run.bench))]
        record = results[run.label] = {"current": [], "other": [], "status": {"current": [], "other": []},
                                       "run": run}
        for pair in range(args.runs):
            # Who goes first alternates, so a machine growing busier does not favour one side.
            for side, exe in (sides if pair % 2 == 0 else sides[::-1]):
                if not exe:
                    continue
                figures, status, seconds = measure(run, exe, google[side][run.bench])
                done += 1
                log(f"bench: [{done}/{total}] {run.label} ({side}, pair {pair + 1}): {seconds:.1f} s"
                    + (f", exit {status}" if status != 0 else ""))
                record[side].append(figures)
                record["status"][side].append(status)
    print_comparison(results, args, short, os.path.relpath(base, ROOT), here, dirty, current, other)
    log(f"bench: {time.monotonic() - started:.0f} s of runs")
    if args.no_keep:
        forget_tree(base, src)
    return 0


def print_comparison(results, args, short, where, here, dirty, current, other):
    print(f"current: {here}{' with uncommitted changes' if dirty else ''} (build-release)")
    print(f"other:   {args.compare} = {short} ({where})")
    print(f"{args.runs} pairs of runs; ratio = median of current/other over the pairs, "
          f"spread = their min-max\n")
    for label, record in results.items():
        run = record["run"]
        print(label)
        if run.bench not in other and run.bench not in current:
            print("  built in neither tree")
            continue
        if run.bench not in other:
            print(f"  missing in {args.compare}: figures of the current tree only")
        elif run.bench not in current:
            print(f"  missing in the current tree: figures of {args.compare} only")
        names = []
        for side in ("current", "other"):
            for figures in record[side]:
                names += [n for n in figures if n not in names]
        width = max([len(n) for n in names] + [6])
        if not names:
            print("  no figures")
        else:
            print(f"  {'figure':<{width}} {'current':>10} {'other':>10} {'unit':<7} {'ratio':>6}  spread")
        for name in names:
            unit = ""
            values = {}
            for side in ("current", "other"):
                values[side] = [f.get(name) for f in record[side]]
                unit = unit or next((v[1] for v in values[side] if v), "")
            cur = [v[0] for v in values["current"] if v]
            oth = [v[0] for v in values["other"] if v]
            ratios = [c[0] / o[0] for c, o in zip(values["current"], values["other"]) if c and o and o[0] != 0]
            cur_m = statistics.median(cur) if cur else None
            oth_m = statistics.median(oth) if oth else None
            if ratios:
                ratio = f"{statistics.median(ratios):6.3f}"
                spread = f"{min(ratios):.3f}-{max(ratios):.3f}"
                note = verdict(unit, ratios)
            else:
                ratio, spread = "", ""
                note = ("missing in the current tree" if not cur else
                        f"missing in {args.compare}" if not oth else "")
            print(f"  {name:<{width}} {fmt(cur_m):>10} {fmt(oth_m):>10} {unit:<7} {ratio:>6}  {spread:<13} {note}"
                  .rstrip())
        for side in ("current", "other"):
            bad = [s for s in record["status"][side] if s != 0]
            if bad:
                print(f"  {side}: exited with {', '.join(str(s) for s in sorted(set(bad), key=str))} "
                      f"in {len(bad)} of {len(record['status'][side])} runs")
        print()


def main():
    parser = argparse.ArgumentParser(prog="scripts/bench", description=__doc__.splitlines()[0])
    parser.add_argument("--compare", metavar="REV", help="compare against this revision (branch, tag, commit)")
    parser.add_argument("--runs", type=int, default=5, metavar="N", help="pairs of runs with --compare (5)")
    parser.add_argument("--only", action="append", metavar="NAME",
                        help="only these benchmarks (battle_bench or battle; repeat or separate with commas)")
    parser.add_argument("--jobs", type=int, default=default_jobs(), metavar="N",
                        help="build jobs ($RIDGELINE_JOBS, else the processor count)")
    parser.add_argument("--no-keep", action="store_true",
                        help="with --compare, remove the other revision's worktree and build afterwards")
    args = parser.parse_args()
    if args.runs < 1 or args.jobs < 1:
        parser.error("--runs and --jobs need a positive number")
    return compare(args) if args.compare else plain(args)


if __name__ == "__main__":
    sys.exit(main())
