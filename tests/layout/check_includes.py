#!/usr/bin/env python3
"""Holds the tree's layers: reads every #include "..." of the C++ sources and fails on one that
the READMEs' tables forbid, naming the file and the line.

The rules come from the READMEs themselves:
- the top-level README's table of layers (a row a layer: `| `engine/` | ... | `engine/` |`):
  what each layer may include, by layer;
- each layer's README (engine/, framework/, game/): a table whose last column is "may
  include", a row a folder; a folder may include itself, its own subfolders' headers when they
  have no row of their own, and what its row names in backquotes (`core/`, `render/gles/`, or a
  whole layer as `engine/`).
Tests and benchmarks (tests/<layer>/..., bench/<layer>/...) stand on the layer they mirror:
they may include anything of that layer and of the layers it may include, the tests' and
benchmarks' own helpers of those layers, and the suite's shared helpers (tests/fuzz/,
bench/support/).

    check_includes.py ROOT          check the tree at ROOT; exit 1 listing every broken rule
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
TICKED = re.compile(r"`([^`]+/)`")
SOURCES = (".h", ".hpp", ".cpp", ".cc")
SKIP_DIRS = {"build", "node_modules", ".git", "corpus"}


def table_rows(readme):
    """Yields (first cell, last cell) of every table row of a README under a header whose last
    column is "may include"."""
    in_table = False
    with open(readme, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line.startswith("|"):
                in_table = False
                continue
            cells = [c.strip() for c in line.strip("|").split("|")]
            if cells[-1].lower() == "may include":
                in_table = True
                continue
            if in_table and not set(line) <= set("|-: "):
                yield cells[0], cells[-1]


def ticked(cell):
    return [t for t in TICKED.findall(cell)]


def load_rules(root):
    layers = {}
    for first, last in table_rows(os.path.join(root, "README.md")):
        names = ticked(first)
        if names:
            layers[names[0].rstrip("/")] = {t.rstrip("/") for t in ticked(last)}
    folders = {}
    for layer in layers:
        readme = os.path.join(root, layer, "README.md")
        if not os.path.exists(readme):
            continue
        for first, last in table_rows(readme):
            names = ticked(first)
            if not names:
                continue
            folder = layer + "/" + names[0].rstrip("/")
            allowed = set()
            for t in ticked(last):
                t = t.rstrip("/")
                top = t.split("/")[0]
                allowed.add(t if top in layers else layer + "/" + t)
            folders[folder] = allowed
    return layers, folders


def owner(path, folders):
    """The longest folder with a row that holds path, or None."""
    best = None
    for folder in folders:
        if path.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


def within(path, area):
    return path == area or path.startswith(area + "/")


def check(root):
    layers, folders = load_rules(root)
    if not layers:
        return ["README.md: no table of layers with a \"may include\" column"]
    problems = []
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames[:] = sorted(d for d in dirnames if d not in SKIP_DIRS and not d.startswith("."))
        rel_dir = os.path.relpath(dirpath, root).replace(os.sep, "/")
        parts = rel_dir.split("/")
        if parts[0] in ("tests", "bench"):
            if len(parts) < 2 or parts[1] not in layers:
                continue  # a folder of the suite's own (fuzzers, the layout check)
            mirrored, layer, as_test = "/".join(parts[1:]), parts[1], True
        elif parts[0] in layers:
            mirrored, layer, as_test = rel_dir, parts[0], False
        else:
            continue
        for name in sorted(filenames):
            if not name.endswith(SOURCES):
                continue
            path = rel_dir + "/" + name
            with open(os.path.join(dirpath, name), encoding="utf-8", errors="replace") as f:
                lines = f.readlines()
            for number, line in enumerate(lines, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1)
                if os.path.exists(os.path.join(dirpath, target)) and "/" not in target:
                    continue  # beside the file
                why = verdict(target, layer, mirrored + "/" + name, as_test, layers, folders)
                if why:
                    problems.append(f"{path}:{number}: includes \"{target}\": {why}")
    return problems


def verdict(target, layer, mirrored, as_test, layers, folders):
    top = target.split("/")[0]
    if as_test and top in ("tests", "bench"):
        helper_layer = target.split("/")[1] if target.count("/") >= 2 else ""
        if helper_layer not in layers:
            return None  # the suite's own shared helpers (tests/fuzz/, bench/support/)
        if helper_layer in layers and (helper_layer == layer or helper_layer in layers[layer]):
            return None
        return f"{top}/{layer}/ may use only the helpers of its own layer and those below it"
    if top not in layers:
        return None  # a library's header
    if top != layer and top not in layers[layer]:
        return f"the {layer} layer may not include the {top} layer"
    if as_test:
        return None  # a test may reach anything of its layer and of those below it
    home = owner(mirrored, folders)
    if home is None or top != layer:
        return None
    if within(target, home) and owner(target, folders) in (home, None):
        return None
    allowed = folders[home]
    if any(within(target, a) for a in allowed):
        return None
    there = owner(target, folders) or target.rsplit("/", 1)[0]
    return f"{home}/ may not include {there}/ (its README's \"may include\")"


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    problems = check(os.path.abspath(argv[1]))
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) break the layers' rules", file=sys.stderr)
        return 1
    print("every include follows the layers' rules")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
