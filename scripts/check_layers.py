#!/usr/bin/env python3
"""Fails when a source file includes a header of a higher layer (scripts/layers.txt). An include
that must stay for a while can be listed in scripts/layers_baseline.txt (there is none today); a
listed include that is gone fails too, so that such a list only ever shrinks.

  check_layers.py [ROOT]              check the tree at ROOT (default: the repository)
  check_layers.py --baseline [ROOT]   print today's upward includes in the baseline's form
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def pattern(text):
    out, i = "", 0
    while i < len(text):
        if text.startswith("**", i):
            out, i = out + ".*", i + 2
        elif text[i] == "*":
            out, i = out + "[^/]*", i + 1
        else:
            out, i = out + re.escape(text[i]), i + 1
    return re.compile(out + "$")


def read_layers(path):
    order, rules = [], []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            name, sep, paths = line.partition(":")
            if not sep or not paths.split():
                sys.exit(f"{path}:{number}: expected 'layer: pattern ...'")
            name = name.strip()
            if name not in order:
                order.append(name)
            rules += [(len(p), pattern(p), order.index(name)) for p in paths.split()]
    rules.sort(key=lambda r: -r[0])
    return order, rules


def layer_of(rules, path):
    for _, regex, layer in rules:
        if regex.match(path):
            return layer
    return None


def sources(root):
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs
                         if not d.startswith((".", "build")) and d not in ("tests", "testing"))
        for name in sorted(files):
            if name.endswith((".cpp", ".h")):
                yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def upward_includes(root, order, rules):
    found, unplaced = [], []
    for path in sources(root):
        own = layer_of(rules, path)
        if own is None:
            unplaced.append(path)
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for line in f:
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = layer_of(rules, m.group(1))
                if target is not None and target > own:
                    found.append(f"{path} -> {m.group(1)}  ({order[own]} -> {order[target]})")
    return found, unplaced


def main(argv):
    make_baseline = "--baseline" in argv
    args = [a for a in argv if a != "--baseline"]
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.abspath(args[0]) if args else os.path.dirname(here)
    order, rules = read_layers(os.path.join(root, "scripts", "layers.txt"))
    found, unplaced = upward_includes(root, order, rules)
    if make_baseline:
        print("\n".join(found))
        return 0
    status = 0
    for path in unplaced:
        print(f"{path}: no layer in scripts/layers.txt holds this file")
        status = 1
    baseline_path = os.path.join(root, "scripts", "layers_baseline.txt")
    baseline = set()
    if os.path.exists(baseline_path):
        with open(baseline_path, encoding="utf-8") as f:
            baseline = {l.strip() for l in f if l.strip() and not l.startswith("#")}
    for entry in found:
        if entry not in baseline:
            print(f"upward include: {entry}")
            status = 1
    for entry in sorted(baseline - set(found)):
        print(f"gone from the code, remove it from the baseline: {entry}")
        status = 1
    if status == 0:
        print(f"layers hold: {len(found)} upward includes"
              + (" left in the baseline" if found else ""))
        kinds = {}
        for entry in found:
            kind = entry.rsplit("(", 1)[1].rstrip(")")
            kinds[kind] = kinds.get(kind, 0) + 1
        for kind, count in sorted(kinds.items(), key=lambda k: -k[1]):
            print(f"  {count:4} {kind}")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
