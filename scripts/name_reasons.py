#!/usr/bin/env python3
"""Rewrites the dialog event reasons written as numbers (`reason == 0x500`, `r != 0xE00`,
`kvoEventPushBtn ok(0x500, ...)`) into their names from platform/system/sys_toolkit.h
(`kEvPushClick`), adds that include where it is missing and formats the lines it changed.
Ranges (`r >= 0x900 && r <= 0x908`) keep their numbers. Running it again changes nothing; run it
after merging a branch that adds such reasons, then build.

  name_reasons.py [ROOT]

The names check (check_names.py) finds numbered reasons with the same rules.
"""
import os
import re
import subprocess
import sys

import name_strings

TABLE = "platform/system/sys_toolkit.h"
INCLUDE = f'#include "{TABLE}"'
# The dialogs, the shell and the tools handle the toolkit's events.
FOLDERS = ("app", "interaction", "tools")
# A reason compared with a number, or a number an event is made with.
COMPARED = re.compile(r"(?:\b(?:r|reason|m_reason)|\bReason\(\))\)?\s*(?:==|!=)\s*(?:short\()?"
                      r"(0x[0-9A-Fa-f]+)\b")
MADE = re.compile(r"\bkvoEvent\w*(?:\s+\w+)?\(\s*(0x[0-9A-Fa-f]+)\b")


def reasons(root):
    """The named reasons of the toolkit's table by value; the mouse and key reasons of group 0
    (1, 2, 3) are left out, since such small numbers mean other things too."""
    with open(os.path.join(root, TABLE), encoding="utf-8") as f:
        found = re.findall(r"constexpr unsigned short (kEv\w+) = (0x[0-9A-Fa-f]+);", f.read())
    return {int(v, 16): n for n, v in found if int(v, 16) >= 0x100}


def sources(root):
    for path in name_strings.sources(root):
        if path.startswith(tuple(f + "/" for f in FOLDERS)):
            yield path


def calls(line, named):
    """The numbered reasons of one line: (start, end, value) of each number, comments left
    out."""
    code = line.split("//", 1)[0]
    found = []
    for pattern in (COMPARED, MADE):
        for m in pattern.finditer(code):
            value = int(m.group(1), 16)
            if value in named:
                found.append((m.start(1), m.end(1), value))
    return sorted(found)


def rewrite(root, path, named):
    with open(os.path.join(root, path), encoding="utf-8") as f:
        lines = f.read().split("\n")
    changed = []
    for i, line in enumerate(lines):
        found = calls(line, named)
        for start, end, value in reversed(found):
            line = line[:start] + named[value] + line[end:]
        if found:
            lines[i] = line
            changed.append(i)
    if not changed:
        return False
    text = "\n".join(lines)
    if INCLUDE not in text:
        text, at = name_strings.add_include(text, path, INCLUDE, beside=None)
        changed = [i + 1 if i >= at else i for i in changed] + [at]
    with open(os.path.join(root, path), "w", encoding="utf-8") as f:
        f.write(text)
    spans = [f"--lines={i + 1}:{i + 1}" for i in sorted(changed)]
    subprocess.run(["clang-format", "-i", *spans, os.path.join(root, path)], check=True)
    return True


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.abspath(argv[0]) if argv else os.path.dirname(here)
    named = reasons(root)
    count = sum(rewrite(root, p, named) for p in sources(root))
    print(f"{count} files rewritten")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
