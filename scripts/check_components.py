#!/usr/bin/env python3
"""Checks that a component's files can be found from its name (docs/conventions.md):
  - a class deriving from engine::Component, directly or through a base that does, is
    declared in a file named for it in snake case (MineLevelManager -> mine_level_manager.h,
    TextArray1 -> text_array1.h);
  - a screen builder x_screen.cpp sits beside a component X;
  - a GoogleTest suite named for a component (Foo or FooTest) lives in foo_test.cpp.
A few tiny classes may share a file for a reason (a family's bases, the engine's UI
controls); scripts/component_index.txt lists them as "Class path reason". An entry that no
longer holds (the class moved, vanished or now sits in its own file) fails too, so the
index stays true.

  scripts/check_components.py              check the repository
  scripts/check_components.py --self-test  plant one fault of each kind in memory, expect each caught
"""
import argparse
import os
import re
import sys

COMPONENT_ROOTS = ("engine", "kits", "game")
TEST_ROOT = "tests"
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
HEADER_SUFFIXES = (".h", ".hpp")
ROOT_CLASS = "Component"
ROOT_HEADER = "engine/core/component.h"
INDEX = "scripts/component_index.txt"

CODE_NOISE = re.compile(
    r'//[^\n]*|/\*.*?\*/|R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.DOTALL
)
# A class head up to its body or its end: `class A final : public b::B<T>, C {` or `class A;`.
CLASS_HEAD = re.compile(r"\b(?:class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?([A-Za-z_]\w*)\s*(?:final\s*)?(:[^;{}()]*)?([;{])")
NAMESPACE_OPEN = re.compile(r"\bnamespace(?:\s+[A-Za-z_][\w:]*)?\s*\{")
TEST_MACRO = re.compile(r"\b(?:TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\s*\(\s*([A-Za-z_]\w*)\s*,")
TEMPLATE_ARGS = re.compile(r"<[^<>]*>")


def strip(text):
    """The code without comments and literals, newlines kept so line numbers hold."""
    return CODE_NOISE.sub(lambda m: "\n" * m.group(0).count("\n"), text)


def snake(name):
    """MineLevelManager -> mine_level_manager, MainMenuUI -> main_menu_ui, TextArray1 -> text_array1."""
    s = re.sub(r"([A-Z]+)([A-Z][a-z])", r"\1_\2", name)
    s = re.sub(r"([a-z0-9])([A-Z])", r"\1_\2", s)
    return s.lower()


def stem(path):
    return os.path.splitext(os.path.basename(path))[0]


def base_names(bases):
    """The unqualified names of the bases in `: public a::B<T>, private C`."""
    if not bases:
        return []
    text = bases[1:]
    while TEMPLATE_ARGS.search(text):
        text = TEMPLATE_ARGS.sub("", text)
    names = []
    for part in text.split(","):
        words = [w for w in part.split() if w not in ("public", "protected", "private", "virtual")]
        if words:
            names.append(words[-1].split("::")[-1])
    return names


def class_definitions(path, code):
    """(name, bases, line, at namespace scope) for every class with a body in the file."""
    found = []
    # Brace kinds: True for a namespace's, False for any other; a class head's `{` is
    # recorded when the head is matched, so the scan below walks the code once.
    heads = {m.end(3) - 1: m for m in CLASS_HEAD.finditer(code) if m.group(3) == "{"}
    namespaces = {m.end() - 1 for m in NAMESPACE_OPEN.finditer(code)}
    stack = []
    for i, ch in enumerate(code):
        if ch == "{":
            if i in heads:
                m = heads[i]
                found.append((m.group(1), base_names(m.group(2)), code.count("\n", 0, m.start()) + 1,
                              all(stack)))
            stack.append(i in namespaces)
        elif ch == "}" and stack:
            stack.pop()
    return found


def read_tree(root):
    files = {}
    for top in COMPONENT_ROOTS + (TEST_ROOT,):
        for folder, dirs, names in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if not d.startswith("."))
            for name in sorted(names):
                if name.endswith(SOURCE_SUFFIXES):
                    full = os.path.join(folder, name)
                    with open(full, encoding="utf-8", errors="replace") as f:
                        files[os.path.relpath(full, root).replace(os.sep, "/")] = f.read()
    return files


def read_index(text):
    """{(class, path): reason}, and the lines that are not entries."""
    entries, malformed = {}, []
    for number, line in enumerate(text.splitlines(), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        parts = line.split(None, 2)
        if len(parts) < 3:
            malformed.append(f"{INDEX}:{number}: an entry is 'Class path reason': {line}")
        else:
            entries[(parts[0], parts[1])] = parts[2]
    return entries, malformed


def components(files):
    """{name: [(path, line, at namespace scope)]} for every class reaching engine::Component."""
    definitions = []  # (name, bases, path, line, at namespace scope)
    for path, text in files.items():
        if path.startswith(COMPONENT_ROOTS):
            for name, bases, line, top in class_definitions(path, strip(text)):
                definitions.append((name, bases, path, line, top))
    derived = {ROOT_CLASS}
    grew = True
    while grew:
        grew = False
        for name, bases, path, _, _ in definitions:
            if name not in derived and any(b in derived for b in bases):
                derived.add(name)
                grew = True
    found = {}
    for name, _, path, line, top in definitions:
        if name in derived and not (name == ROOT_CLASS and path == ROOT_HEADER):
            found.setdefault(name, []).append((path, line, top))
    return found


def check(files, index_text):
    """Problems, each 'path:line: what'."""
    index, problems = read_index(index_text)
    used = set()
    found = components(files)

    def allowed(name, path):
        if (name, path) in index:
            used.add((name, path))
            return True
        return False

    for name, places in sorted(found.items()):
        for path, line, top in places:
            if not top:
                continue  # a nested class goes where its outer class goes
            if stem(path) != snake(name) and not allowed(name, path):
                problems.append(f"{path}:{line}: component {name} is declared in a file not named "
                                f"{snake(name)}{os.path.splitext(path)[1]}")

    by_snake = {snake(n): n for n in found}
    for path in sorted(files):
        if path.startswith(COMPONENT_ROOTS) and path.endswith("_screen.cpp"):
            controller = stem(path)[: -len("_screen")]
            if controller not in by_snake and stem(path) not in by_snake:
                problems.append(f"{path}: a screen builder is named for its component, and there is no "
                                f"component whose snake-case name is {controller}")

    for path, text in sorted(files.items()):
        if not path.startswith(TEST_ROOT + "/"):
            continue
        code = strip(text)
        seen = set()
        for m in TEST_MACRO.finditer(code):
            suite = m.group(1)
            name = suite if suite in found else suite[: -len("Test")] if suite.endswith("Test") else None
            if name not in found or (name, suite) in seen:
                continue
            seen.add((name, suite))
            if stem(path) != snake(name) + "_test" and not allowed(name, path):
                line = code.count("\n", 0, m.start()) + 1
                problems.append(f"{path}:{line}: suite {suite} tests component {name}, so it lives in "
                                f"{snake(name)}_test.cpp")

    for name, path in sorted(set(index) - used):
        problems.append(f"{INDEX}: {name} {path}: the entry no longer holds (the class moved, vanished or "
                        "has its own file): take it off or correct it")
    return problems


def self_test():
    """Planted faults, each in a tree that is otherwise clean."""
    root = "namespace engine {\nclass Component {\npublic:\n virtual ~Component();\n};\n}\n"
    clean = {
        ROOT_HEADER: root,
        "engine/ui/control.h": "namespace engine::ui {\nclass Control : public engine::Component {};\n"
        "class Button final : public Control {\n struct Look { int a; };\n};\n}\n",
        "game/mines/mine_level_manager.h": "// class Wrong : public Component {}\nnamespace ridgeline {\n"
        "class MineLevelManager : public engine::Component {\n class Part : public engine::Component {};\n};\n"
        "struct Plain { int x; };\n}\n",
        "game/mines/mine_level_manager_screen.cpp": "void build() {}\n",
        "game/text/text_array1.h": "template <class T> class Base : public engine::Component {};\n"
        "class TextArray1 : public Base<std::vector<int>> {};\n",
        "game/app/main_menu_ui.h": "class MainMenuUI : public engine::Component {};\n",
        "game/app/main_menu_ui_screen.cpp": "\n",
        "tests/game/mines/mine_level_manager_test.cpp": "TEST(MineLevelManager, Starts) {}\n"
        "TEST_F(MineLevelManagerTest, Ends) {}\nTEST(Plain, Anywhere) {}\n",
        "tests/engine/ui/control_test.cpp": "TEST(Button, Clicks) {}\n",
    }
    index = "# comment\nButton engine/ui/control.h the controls share one header\n" \
        "Button tests/engine/ui/control_test.cpp the controls share one test file\n" \
        "Base game/text/text_array1.h the family's base sits with its one member\n"
    failures = [f"the clean tree fails: {p}" for p in check(clean, index)]
    plants = [
        ("a component in a file not named for it", "game/mines/mines.h",
         "class MineLevelManager2 : public engine::Component {};\n", index),
        ("a component through a base in another file", "game/text/other.h",
         "class TextArray2 : public Base<int> {};\n", index),
        ("a screen builder without its component", "game/mines/spin_wheel_screen.cpp", "\n", index),
        ("a component's suite in another test file", "tests/game/mines/other_test.cpp",
         "TEST_F(MineLevelManager, Moves) {}\n", index),
        ("an index entry whose class vanished", "game/app/unused.h", "\n",
         index + "Gone game/app/unused.h it used to be here\n"),
        ("an index entry for a class that has its own file", "game/app/unused.h", "\n",
         index + "MainMenuUI game/app/main_menu_ui.h not needed\n"),
        ("a malformed index entry", "game/app/unused.h", "\n", index + "Button\n"),
    ]
    for what, path, text, planted_index in plants:
        planted = dict(clean)
        planted[path] = text
        if not check(planted, planted_index):
            failures.append(f"{what} ({path}) was not caught")
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    if args.self_test:
        problems = self_test()
    else:
        index_path = os.path.join(args.root, INDEX)
        index_text = ""
        if os.path.exists(index_path):
            with open(index_path, encoding="utf-8") as f:
                index_text = f.read()
        problems = check(read_tree(args.root), index_text)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"components: {len(problems)} problems", file=sys.stderr)
        return 1
    print("components: self-test caught every planted fault" if args.self_test else "components: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
