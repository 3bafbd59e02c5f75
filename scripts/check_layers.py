#!/usr/bin/env python3
"""Fails on an #include that points up or across the order of layers.

The order is the table under "## Layers the build checks" in docs/architecture.md; this
script only reads it. Each row names code on the left and what that code may include on
the right, and what those rows may include in turn, on down:
  `engine/ui/`       the files directly in that folder (not its subfolders)
  `tests/engine/**`  that folder and everything under it
  `engine/audio/mixer`  one file's header and source (mixer.h, mixer.cpp)
Several names on the left make one row. On the right `engine/**` stands for every row
under engine/. A file belongs to the most specific row that names it; a file that no row
names is an error too, so a new folder takes its place in the table before it grows.

  scripts/check_layers.py              check the repository
  scripts/check_layers.py --self-test  plant bad includes in memory and expect each caught
"""
import argparse
import os
import posixpath
import re
import sys

ROOTS = ("engine", "services", "kits", "game", "apps", "tests")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
HEADING = "## Layers the build checks"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
NAME = re.compile(r"`([^`]+)`")


class TableError(Exception):
    pass


def parse_table(text):
    """[(names on the left, names on the right)] from the section's markdown table."""
    start = text.find("\n" + HEADING + "\n")
    if start < 0:
        raise TableError(f'no "{HEADING}" section')
    section = text[start + len(HEADING) + 2 :]
    end = section.find("\n## ")
    section = section if end < 0 else section[:end]
    rows = []
    for line in section.splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if not line.lstrip().startswith("|") or len(cells) != 2 or set(cells[0]) <= set("-: "):
            continue
        left, right = NAME.findall(cells[0]), NAME.findall(cells[1])
        if left:  # the header row names nothing in backquotes
            rows.append((left, right))
    if not rows:
        raise TableError(f'the "{HEADING}" section holds no table rows')
    return rows


class Layers:
    def __init__(self, rows):
        self.row_of_name = {}
        for index, (left, _) in enumerate(rows):
            for name in left:
                if name in self.row_of_name:
                    raise TableError(f"`{name}` is named by two rows")
                self.row_of_name[name] = index
        self.labels = [", ".join(left) for left, _ in rows]
        direct = []
        for left, right in rows:
            targets = set()
            for name in right:
                found = self._expand(name)
                if not found:
                    raise TableError(f"row {', '.join(left)}: `{name}` names no row of the table")
                targets |= found
            direct.append(targets)
        self.allowed = []
        for index in range(len(rows)):
            seen, todo = set(), list(direct[index])
            while todo:
                row = todo.pop()
                if row not in seen:
                    seen.add(row)
                    todo.extend(direct[row])
            self.allowed.append(seen)
        for a in range(len(rows)):
            for b in self.allowed[a]:
                if b != a and a in self.allowed[b]:
                    raise TableError(f"{self.labels[a]} and {self.labels[b]} may include each other")

    def _expand(self, name):
        if name.endswith("/**"):
            prefix = name[:-2]
            return {row for key, row in self.row_of_name.items() if key.startswith(prefix)}
        return {self.row_of_name[name]} if name in self.row_of_name else set()

    def row_of(self, path):
        """The most specific row naming a repository path, or None."""
        stem = posixpath.splitext(path)[0]
        if stem in self.row_of_name:
            return self.row_of_name[stem]
        folder = posixpath.dirname(path) + "/"
        if folder in self.row_of_name:
            return self.row_of_name[folder]
        best = None
        for key, row in self.row_of_name.items():
            if key.endswith("/**") and path.startswith(key[:-2]):
                if best is None or len(key) > len(best[0]):
                    best = (key, row)
        return best[1] if best else None


def read_tree(root):
    """{repository path: text} of every source file under the checked folders."""
    files = {}
    for top in ROOTS:
        for folder, dirs, names in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if not d.startswith("."))
            for name in sorted(names):
                if name.endswith(SOURCE_SUFFIXES):
                    full = os.path.join(folder, name)
                    with open(full, encoding="utf-8", errors="replace") as f:
                        files[os.path.relpath(full, root).replace(os.sep, "/")] = f.read()
    return files


def resolve(path, include, files):
    """The repository path an include names, or None for one outside the repository
    (a generated header such as build_config.h)."""
    beside = posixpath.normpath(posixpath.join(posixpath.dirname(path), include))
    if beside in files:
        return beside
    if include in files or include.split("/")[0] in ROOTS:
        return posixpath.normpath(include)
    return None


def check(files, layers):
    problems = []
    for path in sorted(files):
        row = layers.row_of(path)
        if row is None:
            problems.append(f"{path}: its folder is not in the layer table")
            continue
        text = files[path]
        for match in INCLUDE.finditer(text):
            target = resolve(path, match.group(1), files)
            if target is None:
                continue
            line = text.count("\n", 0, match.start()) + 1
            target_row = layers.row_of(target)
            if target_row is None:
                problems.append(f'{path}:{line}: includes "{match.group(1)}", whose folder is not in the layer table')
            elif target_row != row and target_row not in layers.allowed[row]:
                problems.append(
                    f'{path}:{line}: includes "{match.group(1)}": {layers.labels[row]} may not include '
                    f"{layers.labels[target_row]}"
                )
    return problems


def self_test(files, layers, table_text):
    """Each planted fault must be caught, naming the file it was planted in; the tree
    as it stands must pass, or the planted faults prove nothing."""
    failures = []
    baseline = check(files, layers)
    if baseline:
        failures.append("the tree itself fails the check, so the plants prove nothing")

    def first(prefix):
        return next((p for p in sorted(files) if p.startswith(prefix) and p.endswith(".h")), None)

    plants = [
        ("an engine floor including up", first("engine/base/"), "engine/core/engine.h"),
        ("a kit including another kit", first("kits/touch/"), "kits/shooter/weapon.h"),
        ("the engine including the game", first("engine/render/"), "game/data/profile_keys.h"),
        ("a lower game folder including a higher one", first("game/data/"), "game/battle/count_down.h"),
        ("an engine test including the game", first("tests/engine/"), "game/data/profile_keys.h"),
        ("an include written relative to the file", first("engine/ui/"), "../physics/collider.h"),
    ]
    for what, path, include in plants:
        if path is None:
            failures.append(f"{what}: no file to plant it in")
            continue
        planted = dict(files)
        planted[path] = f'#include "{include}"\n' + files[path]
        if not any(p.startswith(path + ":1:") for p in check(planted, layers)):
            failures.append(f'{what}: "{include}" in {path} was not caught')
    stray = dict(files)
    stray["engine/unlisted/thing.h"] = "#pragma once\n"
    if not any(p.startswith("engine/unlisted/thing.h:") for p in check(stray, layers)):
        failures.append("a file in a folder the table does not name was not caught")
    for what, table in [
        ("a cycle", "| `a/` | `b/` |\n| `b/` | `a/` |"),
        ("a name that is no row", "| `a/` | `c/` |"),
    ]:
        try:
            Layers(parse_table(f"\n{HEADING}\n\n| code | may include |\n| --- | --- |\n{table}\n"))
            failures.append(f"a table with {what} was accepted")
        except TableError:
            pass
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    with open(os.path.join(args.root, "docs", "architecture.md"), encoding="utf-8") as f:
        table_text = f.read()
    try:
        layers = Layers(parse_table(table_text))
    except TableError as e:
        print(f"docs/architecture.md: {e}", file=sys.stderr)
        return 1
    files = read_tree(args.root)
    problems = self_test(files, layers, table_text) if args.self_test else check(files, layers)
    for problem in problems:
        print(problem, file=sys.stderr)
    if not problems:
        print("layers: self-test caught every planted fault" if args.self_test else f"layers: {len(files)} files ok")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
