#!/usr/bin/env python3
"""The curve's target report on made-up playtests: a smooth campaign passes every line, and
each kind of fault fails its own line and names the level. Usage:
playtest_targets_test.py PLAYTEST_TARGETS.py"""
import os
import subprocess
import sys
import tempfile
import unittest

TARGETS = None

HEADER = ("level,run,outcome,kills,total,time,health_lost,shots,hit_rate,health_max,rounds_left,"
          "environment,night,loadout,skill")


def smooth_campaign():
    """Runs by level: health lost rising from 10 % to 60 %, every run won in 40 s but for
    one loss on each of five late levels (the late band's 83 %)."""
    runs = {}
    for level in range(1, 61):
        health_max = 100.0 if level <= 3 else 60.0
        percent = 0.0 if level == 1 else 10.0 + 50.0 * (level - 2) / 58.0
        runs[level] = [["won", 40.0, health_max * percent / 100.0, health_max] for _ in range(3)]
    for level in (52, 54, 56, 58, 60):
        # One lost run, and the two won ones easier, so the level keeps its neighbours' mean.
        runs[level][0] = ["died", 30.0, 60.0, 60.0]
        for r in runs[level][1:]:
            r[2] = 60.0 * 0.45
    return runs


def lines_of(runs):
    out = [HEADER]
    for level, rs in sorted(runs.items()):
        for i, (outcome, time, lost, health_max) in enumerate(rs, 1):
            kills = 5 if outcome == "won" else 2
            out.append("%d,%d,%s,%d,5,%.1f,%.1f,30,0.4,%.1f,100,forest,0,campaign,average"
                       % (level, i, outcome, kills, time, lost, health_max))
    return out


class Report(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory(prefix="playtest-targets-")

    def tearDown(self):
        self.dir.cleanup()

    def report(self, lines):
        path = os.path.join(self.dir.name, "playtest.csv")
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")
        done = subprocess.run([sys.executable, TARGETS, path], capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        # Target line -> (verdict, the figures indented below it).
        report, target = {}, None
        for text in done.stdout.splitlines()[1:]:
            if text.startswith(" "):
                verdict, figures = report[target]
                report[target] = (verdict, (figures + " " + text.strip()).strip())
            else:
                target = text[6:]
                report[target] = (text[:4].strip(), "")
        return report

    def line(self, report, start):
        found = [v for k, v in report.items() if k.startswith(start)]
        self.assertEqual(len(found), 1, "no one line starts %r in %s" % (start, list(report)))
        return found[0]

    def test_a_smooth_campaign_passes_every_line(self):
        report = self.report(lines_of(smooth_campaign()))
        self.assertEqual(len(report), 7)
        for target, (verdict, figures) in report.items():
            self.assertEqual(verdict, "PASS", "%s: %s" % (target, figures))
        self.assertIn("51-60 83%", self.line(report, "win rate")[1])

    def test_each_fault_fails_its_own_line_and_names_the_level(self):
        def lost_twice(runs):
            runs[30][0] = runs[30][1] = ["died", 30.0, 60.0, 60.0]

        def spike(runs):
            for r in runs[20]:
                r[2] = 60.0 * 0.55

        def untouched(runs):
            runs[7][2][2] = 0.0

        def quick(runs):
            runs[5][1][1] = 12.0

        def dip(runs):
            # A whole 5-level stretch easier than the one before it.
            for level in range(36, 41):
                for r in runs[level]:
                    r[2] = 60.0 * 0.25

        cases = [
            (lost_twice, "every level won", "30 (1/3)"),
            (spike, "no level more than", "20 +"),
            (untouched, "soldiers fire", "7"),
            (quick, "time to win", "5 (12 s)"),
            (dip, "no 5-level mean", "36-40"),
        ]
        for fault, target, named in cases:
            with self.subTest(target=target):
                runs = smooth_campaign()
                fault(runs)
                verdict, figures = self.line(self.report(lines_of(runs)), target)
                self.assertEqual(verdict, "FAIL", figures)
                self.assertIn(named, figures)

    def test_a_late_band_won_too_often_is_near_then_fails(self):
        for losses, verdict in (((52, 54, 56, 58, 60), "PASS"), ((54, 56, 58), "NEAR"), ((), "FAIL")):
            with self.subTest(losses=losses):
                runs = smooth_campaign()
                for level in set((52, 54, 56, 58, 60)) - set(losses):
                    runs[level][0] = ["won", 40.0, 60.0 * 0.45, 60.0]
                self.assertEqual(self.line(self.report(lines_of(runs)), "win rate")[0], verdict)

    def test_a_file_it_cannot_read_is_an_error_not_a_report(self):
        path = os.path.join(self.dir.name, "broken.csv")
        with open(path, "w") as f:
            f.write("level,run\n1,1\n")
        done = subprocess.run([sys.executable, TARGETS, path], capture_output=True, text=True)
        self.assertEqual(done.returncode, 1)
        self.assertIn("no column", done.stderr)
        self.assertEqual(done.stdout, "")


if __name__ == "__main__":
    TARGETS = sys.argv.pop(1)
    unittest.main()
