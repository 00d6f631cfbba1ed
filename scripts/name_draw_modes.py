#!/usr/bin/env python3
"""Rewrites DrawAllWindows calls whose draw mode is a literal into the mode's name
(foundation/entities/drawmodes.h), adds the include where it is missing and formats the
file. Run it over a branch before merging it when the branch adds such calls.

  name_draw_modes.py FILE...
"""
import re
import subprocess
import sys

NAMES = {"0": "kDrawErase", "1": "kDrawNormal", "2": "kDrawXor", "-2": "kDrawXorOff",
         "3": "kDrawDirection", "4": "kDrawEraseOutline", "5": "kDrawInvalidate",
         "10": "kDrawHighlight", "-10": "kDrawHighlightOff", "20": "kDrawInEveryMode"}
CALL = re.compile(r"DrawAllWindows\(\s*(-?\d+)\s*\)")
HEADER = '#include "foundation/entities/drawmodes.h"'


def rewrite(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    changed = CALL.sub(lambda m: f"DrawAllWindows({NAMES[m.group(1)]})", text)
    if changed == text:
        return False
    if HEADER not in changed and not path.endswith("drawmodes.h"):
        # Into the block of project includes; clang-format then sorts the block (a file's own
        # header stays first).
        lines = changed.split("\n")
        first = next((i for i, l in enumerate(lines) if l.startswith('#include "')), None)
        at = first + 1 if first is not None else 0
        lines.insert(at, HEADER)
        changed = "\n".join(lines)
    with open(path, "w", encoding="utf-8") as f:
        f.write(changed)
    subprocess.run(["clang-format", "-i", path], check=True)
    return True


if __name__ == "__main__":
    n = sum(rewrite(p) for p in sys.argv[1:])
    print(f"{n} files rewritten")
