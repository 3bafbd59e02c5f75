#!/usr/bin/env python3
"""The playtest chart on a small fixture of results: what it reads out of them, and that it
draws one playtest and a comparison of two. Usage: playtest_chart_test.py PLAYTEST_CHART.py"""
import importlib.machinery
import math
import os
import subprocess
import sys
import tempfile
import types
import unittest

CHART = None

HEADER = ("level,run,outcome,kills,total,time,health_lost,shots,hit_rate,health_max,rounds_left,"
          "environment,night,loadout,skill")
# Level 1 won twice; level 4 won once, died once (12 of 20), unfinished once (18 of 20).
AFTER = [
    "1,1,won,3,3,30.0,10.0,40,0.500,100.0,150,forest,0,campaign,average",
    "1,2,won,3,3,50.0,30.0,40,0.500,100.0,150,forest,0,campaign,average",
    "4,1,won,20,20,90.0,30.0,300,0.400,60.0,20,nighttown,1,campaign,average",
    "4,2,died,12,20,70.0,60.0,200,0.300,60.0,0,nighttown,1,campaign,average",
    "4,3,unfinished,18,20,300.0,45.0,400,0.300,60.0,90,nighttown,1,campaign,average",
]
# The same levels before: an older file with none of the later columns.
BEFORE_OLD = [
    "level,run,outcome,kills,total,time,health_lost,shots,hit_rate",
    "1,1,won,3,3,20.0,0.0,10,0.500",
    "4,1,died,5,20,40.0,60.0,100,0.100",
]


def load():
    loader = importlib.machinery.SourceFileLoader("playtest_chart", CHART)
    module = types.ModuleType(loader.name)
    loader.exec_module(module)
    return module


class Fixture(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory(prefix="playtest-chart-")
        self.chart = load()

    def tearDown(self):
        self.dir.cleanup()

    def write(self, name, lines):
        path = os.path.join(self.dir.name, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")
        return path

    def run_chart(self, *args):
        return subprocess.run([sys.executable, CHART] + list(args), capture_output=True, text=True)


class ReadsTheResults(Fixture):
    def test_a_level_in_percent_with_its_spread_and_the_failed_runs_apart(self):
        t = self.chart.Playtest(self.write("after/playtest.csv", [HEADER] + AFTER))
        self.assertEqual((t.won, t.total), (3, 5))
        self.assertEqual(t.describe(), "campaign loadout, average skill")
        self.assertEqual(t.place(4), ("nighttown", True))
        self.assertEqual(t.place(1), ("forest", False))
        four = self.chart.summary(t, 4)
        self.assertAlmostEqual(four["share"]["won"], 100.0 / 3)
        self.assertAlmostEqual(four["share"]["died"], 100.0 / 3)
        self.assertAlmostEqual(four["share"]["unfinished"], 100.0 / 3)
        # 30, 60 and 45 of 60 health: 50, 100 and 75 %.
        mean, low, high = four["health_lost"]
        self.assertAlmostEqual(mean, 75.0)
        self.assertEqual((low, high), (50.0, 100.0))
        self.assertEqual(four["time_to_win"], (90.0, 90.0, 90.0), "only won runs have a time to win")
        self.assertEqual(four["failed"], [("died", 60.0), ("unfinished", 90.0)])
        one = self.chart.summary(t, 1)
        self.assertEqual(one["health_lost"], (20.0, 10.0, 30.0), "level 1's player has 100 health")
        self.assertEqual(one["failed"], [])

    def test_an_older_file_reads_with_the_health_rule_and_no_places(self):
        t = self.chart.Playtest(self.write("before/playtest.csv", BEFORE_OLD))
        self.assertEqual(self.chart.summary(t, 4)["health_lost"], (100.0, 100.0, 100.0))
        self.assertEqual(t.place(4), (None, False))
        self.assertEqual(t.describe(), "loadout not recorded, skill not recorded")
        self.assertTrue(math.isnan(self.chart.summary(t, 4)["time_to_win"][0]))

    def test_two_alike_playtests_are_named_by_their_folders(self):
        a = self.chart.Playtest(self.write("before/playtest.csv", [HEADER] + AFTER[:2]))
        b = self.chart.Playtest(self.write("after/playtest.csv", [HEADER] + AFTER))
        self.assertEqual(self.chart.labels_for([a, b], None),
                         ["before (campaign loadout, average skill)", "after (campaign loadout, average skill)"])
        self.assertEqual(self.chart.labels_for([a, b], ["old", "new"]), ["old", "new"])


class Draws(Fixture):
    def assertPng(self, path):
        with open(path, "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")
        self.assertGreater(os.path.getsize(path), 10000)

    def test_one_playtest_and_a_comparison_both_ways_of_asking(self):
        after = self.write("after/playtest.csv", [HEADER] + AFTER)
        before = self.write("before/playtest.csv", BEFORE_OLD)
        for args in ([after], [before, after], ["--compare", before, after],
                     [before, after, "--labels", "before", "after"]):
            out = os.path.join(self.dir.name, "chart.png")
            if os.path.exists(out):
                os.unlink(out)
            done = self.run_chart(*(args + [out]))
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertPng(out)

    def test_equal_runs_whose_mean_rounds_outside_them_still_draw(self):
        # Three wins in 26.1 s have a mean time a rounding step above 26.1.
        rows = [f"7,{r},won,5,5,26.1,0.1,50,0.500,60.0,90,desert,0,campaign,average" for r in (1, 2, 3)]
        out = os.path.join(self.dir.name, "chart.png")
        done = self.run_chart(self.write("equal/playtest.csv", [HEADER] + rows), out)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertPng(out)

    def test_bad_input_is_named_and_draws_nothing(self):
        out = os.path.join(self.dir.name, "chart.png")
        cases = [
            (["--compare", self.write("a.csv", [HEADER] + AFTER), out], 2, "--compare takes"),
            ([self.write("empty.csv", [HEADER]), out], 1, "no runs"),
            ([self.write("short.csv", ["level,run,outcome", "1,1,won"]), out], 1, "no column"),
            ([self.write("nan.csv", [HEADER, AFTER[0].replace("30.0", "lots", 1)]), out], 1, "not a number"),
            ([os.path.join(self.dir.name, "missing.csv"), out], 1, "No such file"),
        ]
        for args, status, words in cases:
            done = self.run_chart(*args)
            self.assertEqual(done.returncode, status, (args, done.stderr))
            self.assertIn(words, done.stderr)
            self.assertFalse(os.path.exists(out))


if __name__ == "__main__":
    CHART = sys.argv.pop(1)
    unittest.main()
