#!/usr/bin/env python3
"""Checks the house style of docs/conventions.md that a script can see:
  - no constants named with a k prefix (kMaxStep): constants are lowerCamel;
  - helper namespaces named for their folder: engine::<area> in engine/<area>/,
    services::<service>, the kit's own namespace in kits/<kit>/, ridgeline::<folder> in
    game/<folder>/ (tests may name theirs freely);
  - file and folder names in snake_case.
Names the game's design gives (components, handlers, fields) are not constants of ours and
are not looked at.

  scripts/check_names.py              check the repository
  scripts/check_names.py --self-test  plant one fault of each kind in memory, expect each caught
  scripts/check_names.py --pending scripts/names_pending.txt
      the same, but the names listed there (left from before the check) pass until they
      are fixed; a listed name that is fixed fails too, so the list only shrinks
"""
import argparse
import os
import re
import sys

ROOTS = ("engine", "services", "kits", "game", "apps", "tests")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
# Files whose names tools fix.
FIXED_NAMES = {"CMakeLists.txt"}
SNAKE_FILE = re.compile(r"^[a-z0-9_]+(\.[a-z0-9_]+)*$")
# A qualified name (icu::DateFormat::kShort) is a library's, declared and named elsewhere;
# ours are caught where they are declared.
K_CONSTANT = re.compile(r"(?<!::)\bk[A-Z][A-Za-z0-9_]*\b")
NAMESPACE_OR_BRACE = re.compile(r"\bnamespace\s+([A-Za-z_][\w:]*)\s*\{|\bnamespace\s*\{|\{|\}")
# Namespaces a file may open without owning them: to specialise a library's templates, or
# to declare another layer's types ahead (namespace engine { class Engine; }).
FOREIGN_TOPS = {"std", "testing", "engine", "services", "shooter", "touch", "gore", "ridgeline"}
CODE_NOISE = re.compile(
    r'//[^\n]*|/\*.*?\*/|R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.DOTALL
)


def strip(text):
    """The code without comments and literals, newlines kept so line numbers hold."""
    return CODE_NOISE.sub(lambda m: "\n" * m.group(0).count("\n"), text)


def expected_namespaces(path):
    """(top namespace, the folders nested namespaces may be named for) or None when
    the file's namespaces are not checked."""
    parts = path.split("/")[:-1]
    if parts[0] == "engine":
        return "engine", parts[1:]
    if parts[0] == "services":
        return "services", parts[1:]
    if parts[0] == "kits" and len(parts) > 1:
        return parts[1], parts[2:]
    if parts[0] == "game":
        return "ridgeline", parts[1:]
    if parts[0] == "apps":
        return "ridgeline", []
    return None


# Vocabulary every folder of a layer speaks is named for what it holds, not for a folder:
# the layers of a kit or of the game, the game's profile keys, the house style (its
# builders, and the palette, type and spacing within it). `detail` holds what a header
# must show but nobody should call.
VOCABULARY = {"layers", "keys", "style"}


def named_for_folder(nested, folders):
    if nested and nested[-1] == "detail":
        nested = nested[:-1]
    for i, name in enumerate(nested):
        if name in VOCABULARY:
            return nested[:i] == folders[:i]
    return nested == folders[: len(nested)]


def namespace_problems(path, code):
    expected = expected_namespaces(path)
    if expected is None:
        return []
    top, folders = expected
    problems, stack = [], []  # stack: a namespace's names, or None for any other brace
    for match in NAMESPACE_OR_BRACE.finditer(code):
        token = match.group(0)
        if token == "}":
            if stack:
                stack.pop()
            continue
        if token == "{" or match.group(1) is None:
            stack.append(None if token == "{" else [])
            continue
        names = match.group(1).split("::")
        outer = [n for entry in stack if entry for n in entry]
        full = outer + names
        stack.append(names)
        if full[0] != top and full[0] in FOREIGN_TOPS:
            continue
        line = code.count("\n", 0, match.start()) + 1
        if full[0] != top:
            problems.append(f"{path}:{line}: namespace {'::'.join(full)}: code here is in namespace {top}")
        elif not named_for_folder(full[1:], folders):
            want = "::".join([top] + folders) if folders else top
            problems.append(
                f"{path}:{line}: namespace {'::'.join(full)}: a helper namespace here is named for its "
                f"folder ({want})"
            )
    return problems


def constant_problems(path, code):
    problems, seen = [], set()
    for match in K_CONSTANT.finditer(code):
        name = match.group(0)
        if name not in seen:
            seen.add(name)
            line = code.count("\n", 0, match.start()) + 1
            problems.append(f"{path}:{line}: {name}: constants are lowerCamel, without a k prefix")
    return problems


def file_name_problems(paths):
    """Source files and the folders that hold them; data files (fuzz seeds, levels.json)
    keep the names their tools or tests give them."""
    problems, seen = [], set()
    for path in paths:
        if not path.endswith(SOURCE_SUFFIXES):
            continue
        parts = path.split("/")
        for depth, name in enumerate(parts):
            where = "/".join(parts[: depth + 1])
            if where in seen or name in FIXED_NAMES:
                continue
            seen.add(where)
            if not SNAKE_FILE.match(name):
                problems.append(f"{where}: file and folder names are snake_case")
    return problems


def read_tree(root):
    """{repository path: text, or None for a file that is not source}."""
    files = {}
    for top in ROOTS:
        for folder, dirs, names in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if not d.startswith("."))
            for name in sorted(n for n in names if not n.startswith(".")):
                full = os.path.join(folder, name)
                path = os.path.relpath(full, root).replace(os.sep, "/")
                if name.endswith(SOURCE_SUFFIXES):
                    with open(full, encoding="utf-8", errors="replace") as f:
                        files[path] = f.read()
                else:
                    files[path] = None
    return files


def check(files):
    problems = file_name_problems(sorted(files))
    for path, text in sorted(files.items()):
        if text is not None:
            code = strip(text)
            problems += constant_problems(path, code) + namespace_problems(path, code)
    return problems


def self_test():
    """Planted faults, each in a tree that is otherwise clean."""
    clean = {
        "engine/physics/a.h": "namespace engine::physics {\nconstexpr int maxSteps = 4;\n}\n",
        "game/arsenal/b.cpp": 'namespace ridgeline {\nnamespace arsenal {\nconst char* t = "kNotCode";\n}\n'
        "namespace {\nint f() { return 0; }\n}\n}  // namespace ridgeline\n// kNotCodeEither\n",
        "kits/touch/c.h": "namespace touch {\nnamespace fs = std::filesystem;\nint s = icu::DateFormat::kShort;\n}\n"
        "namespace std {}\n",
        "tests/game/d_test.cpp": "namespace gore_test {}\n",
        "game/data/levels.json": None,
    }
    failures = [f"the clean tree fails: {p}" for p in check(clean)]
    plants = [
        ("a k-prefixed constant", "engine/physics/a.h", "namespace engine::physics {\nconstexpr int kMax = 4;\n}\n"),
        ("a helper namespace not named for its folder", "game/arsenal/b.cpp",
         "namespace ridgeline::shop {\nint x;\n}\n"),
        ("an engine area's namespace in another area", "engine/physics/a.h", "namespace engine::render {}\n"),
        ("a service in another namespace", "services/ads/e.h", "namespace ads {}\n"),
        ("a nested namespace in a kit", "kits/touch/c.h", "namespace touch { namespace layout {} }\n"),
        ("a file in UpperCamel", "game/arsenal/WeaponData.h", ""),
        ("a folder in UpperCamel", "engine/Physics/x.h", ""),
    ]
    for what, path, text in plants:
        planted = dict(clean)
        planted[path] = text
        if not any(p.startswith(path.split("/W")[0].split("/P")[0]) or path in p for p in check(planted)):
            failures.append(f"{what} ({path}) was not caught")
    return failures


def without_line(problem):
    return re.sub(r"^([^:]+):\d+:", r"\1:", problem)


def without_pending(problems, pending_file):
    with open(pending_file, encoding="utf-8") as f:
        pending = {line.strip() for line in f if line.strip() and not line.startswith("#")}
    left = [p for p in problems if without_line(p) not in pending]
    found = {without_line(p) for p in problems}
    return left + [f"{p}: fixed, so take it off {pending_file}" for p in sorted(pending - found)]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--self-test", action="store_true")
    parser.add_argument("--pending", help="a list of known problems, one a line, without line numbers")
    args = parser.parse_args()
    problems = self_test() if args.self_test else check(read_tree(args.root))
    if args.pending and not args.self_test:
        problems = without_pending(problems, args.pending)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"names: {len(problems)} problems", file=sys.stderr)
        return 1
    print("names: self-test caught every planted fault" if args.self_test else "names: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
