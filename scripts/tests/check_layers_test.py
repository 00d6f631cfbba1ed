#!/usr/bin/env python3
"""The layer check on small trees: an upward include that the baseline does not list fails it, a
listed one passes, and a baseline entry whose include is gone fails it too."""
import os
import shutil
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check_layers.py")

LAYERS = """low: low/**
high: high/**
top: high/tools/*uio.*
"""


def tree(files):
    root = tempfile.mkdtemp()
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)
    return root


def run(root):
    done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
    return done.returncode, done.stdout


CASES = [
    ("a downward include passes",
     {"low/a.h": "", "high/b.cpp": '#include "low/a.h"\n'}, 0, "layers hold: 0"),
    ("an upward include fails",
     {"low/a.cpp": '#include "high/b.h"\n', "high/b.h": ""}, 1,
     "upward include: low/a.cpp -> high/b.h  (low -> high)"),
    ("an upward include in the baseline passes",
     {"low/a.cpp": '#include "high/b.h"\n', "high/b.h": "",
      "scripts/layers_baseline.txt": "# old\nlow/a.cpp -> high/b.h  (low -> high)\n"}, 0,
     "layers hold: 1"),
    ("a baseline entry that is gone fails",
     {"low/a.cpp": "", "high/b.h": "",
      "scripts/layers_baseline.txt": "low/a.cpp -> high/b.h  (low -> high)\n"}, 1,
     "gone from the code"),
    ("the most specific pattern places a file",
     {"high/tools/lineuio.cpp": "", "high/c.cpp": '#include "high/tools/lineuio.h"\n',
      "high/tools/lineuio.h": ""}, 1, "(high -> top)"),
    ("tests may include any layer",
     {"low/tests/a_test.cpp": '#include "high/b.h"\n', "high/b.h": ""}, 0, "layers hold: 0"),
    ("a file that no layer holds fails",
     {"other/x.cpp": ""}, 1, "no layer in scripts/layers.txt holds this file"),
]


def main():
    failures = 0
    for name, files, status, text in CASES:
        root = tree(dict(files, **{"scripts/layers.txt": LAYERS}))
        got, out = run(root)
        shutil.rmtree(root)
        if got != status or text not in out:
            print(f"FAIL {name}: status {got}, output:\n{out}")
            failures += 1
        else:
            print(f"ok   {name}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
