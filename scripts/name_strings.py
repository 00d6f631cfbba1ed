#!/usr/bin/env python3
"""Rewrites string fetches by a bare id (`SS_Text(615)`, and a file's own `Text(615)` where that
`Text` hands its id straight to SS_Text) into the id's name from the generated string-id header
(`SS_Text(kStr615_PickFirstCurve)`), and the same in the calls of the wrappers that only hand
their id to SS_Text (`ENTEDIT_Text`, `UiText`, `CURVETOOL_Text`), adds the header's include where it is missing and formats
the lines it changed. A fetch of a run of texts by offset (`SS_Text(5527 + i)`) gets its first
id's name. Ids the string master has no text for keep their number. Running it again changes
nothing; run it after merging a branch that adds bare fetches, then build.

  name_strings.py [--ids HEADER] [ROOT]

HEADER is the built tree's generated/foundation/strings/stringids.h (ROOT/build/... by default).
The names check (check_names.py) finds bare fetches with the same rules.
"""
import os
import re
import subprocess
import sys

FOLDERS = ("app", "foundation", "platform", "model", "display", "interaction", "tools", "bench",
           "fuzz")
INCLUDE = '#include "foundation/strings/stringids.h"'
ISTRING = '#include "foundation/strings/istring.h"'
# Wrappers whose one argument is a string id handed straight to SS_Text.
WRAPPERS = ("ENTEDIT_Text", "UiText", "CURVETOOL_Text")
# A fetch by number: the id is the call's whole argument or the first term of a sum.
FETCH = re.compile(r"(?<![\w.>])((?:\w+::)?(?:SS_Text|Text|" + "|".join(WRAPPERS) +
                   r"))\(\s*(\d+)u?(?=\s*[)+\-])")
# A Text of one integral id whose body only hands the id to SS_Text.
PASS_THROUGH = re.compile(
    r"\bText\(\s*(?:unsigned|short|int|long|unsigned short|unsigned int)\s+(\w+)\s*\)\s*\{"
    r"\s*return\s+SS_Text\(\s*(?:static_cast<\w+(?:\s+\w+)?>\(\s*)?(\w+)\s*\)?\s*\)\s*;\s*\}")
# Any other one-argument Text (a control's text, a field's): such a file's Text(5) is no fetch.
OTHER_TEXT = re.compile(r"\bText\(\s*(?:const\s+)?[\w:<>]+\s*[&*]?\s*\w+\s*\)\s*(?:const\s*)?\{")
DECLARATION = re.compile(r"std::string\s+Text\(\s*(?:unsigned|short|int|long)(?:\s+\w+)?\s*\)\s*;")
LOCAL_INCLUDE = re.compile(r'^#include "([^"]+)"', re.M)


def is_test(path):
    return any(part in path for part in ("/tests/", "/testing/", "/journeys/"))


def sources(root):
    for top in FOLDERS:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if not d.startswith((".", "build")))
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
                    if not is_test(path):
                        yield path


def read(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        return f.read()


def master_ids(root):
    """The ids the English master has a text for: each has a name in the generated header."""
    ids = set()
    with open(os.path.join(root, "app", "data", "Strings_English.txt"), encoding="utf-8",
              errors="replace") as f:
        for line in f:
            m = re.match(r"(\d+)\t", line)
            if m:
                ids.add(int(m.group(1)))
    return ids


def defines_pass_through(text):
    return any(m.group(1) == m.group(2) for m in PASS_THROUGH.finditer(text))


def has_other_text(text):
    bodies = len(OTHER_TEXT.findall(text))
    return bodies > sum(1 for m in PASS_THROUGH.finditer(text) if m.group(1) == m.group(2))


class Fetches:
    """Which files' `Text` is a string fetch: a file that defines the pass-through itself, or
    includes a header that defines one or declares one a source of its folder defines."""

    def __init__(self, root):
        self.root = root
        self.texts = {p: read(root, p) for p in sources(root)}
        defining = {p for p, t in self.texts.items() if defines_pass_through(t)}
        self.headers = {p for p in defining if p.endswith(".h")}
        for path, text in self.texts.items():
            if path.endswith(".h") and DECLARATION.search(text):
                folder = os.path.dirname(path)
                if any(os.path.dirname(d) == folder and f'#include "{path}"' in self.texts[d]
                       for d in defining):
                    self.headers.add(path)
        self.fetching = set()
        for path, text in self.texts.items():
            if has_other_text(text):
                continue
            if path in defining or any(h in self.headers for h in LOCAL_INCLUDE.findall(text)):
                self.fetching.add(path)

    def calls(self, path, line):
        """The bare fetches of one line: (start, end, id) of each number, comments left out."""
        code = line.split("//", 1)[0]
        found = []
        for m in FETCH.finditer(code):
            name = m.group(1).rsplit("::", 1)[-1]
            if name == "SS_Text" or name in WRAPPERS or path in self.fetching:
                found.append((m.start(2), m.end(0), int(m.group(2))))
        return found


def names(header):
    with open(header, encoding="utf-8") as f:
        return {int(v): n for n, v in re.findall(r"^\s+(kStr\w+) = (\d+),$", f.read(), re.M)}


def add_include(text, path, include=INCLUDE, beside=ISTRING):
    """The include goes after `beside` where the file has it, else into the first block of
    project includes at its sorted place (after the file's own header, which stays first)."""
    lines = text.split("\n")
    if beside in lines:
        at = lines.index(beside) + 1
        lines.insert(at, include)
        return "\n".join(lines), at
    includes = [i for i, l in enumerate(lines) if l.startswith('#include "')]
    if not includes:
        at = next((i for i, l in enumerate(lines) if l.startswith("#include")), None)
        if at is None:
            at = next((i + 1 for i, l in enumerate(lines) if l.startswith("#pragma once")), 0)
        lines.insert(at, include)
        return "\n".join(lines), at
    blocks = []
    for i in includes:
        if blocks and blocks[-1][-1] == i - 1:
            blocks[-1].append(i)
        else:
            blocks.append([i])
    own = "/" + os.path.splitext(os.path.basename(path))[0] + '.h"'
    block = blocks[0]
    if lines[block[0]].endswith(own):
        block = block[1:] or (blocks[1] if len(blocks) > 1 else [])
    if not block:
        at = blocks[0][0] + 1
    else:
        at = next((i for i in block if lines[i] > include), block[-1] + 1)
    lines.insert(at, include)
    return "\n".join(lines), at


def rewrite(root, path, fetches, named):
    text = fetches.texts[path]
    lines = text.split("\n")
    changed = []
    for i, line in enumerate(lines):
        calls = [c for c in fetches.calls(path, line) if c[2] in named]
        if not calls:
            continue
        for start, end, ident in reversed(calls):
            number = re.match(r"\d+u?", line[start:end]).group(0)
            line = line[:start] + named[ident] + line[start + len(number):]
        lines[i] = line
        changed.append(i)
    if not changed:
        return False
    text = "\n".join(lines)
    if INCLUDE not in text and path != "foundation/strings/istring.h":
        text, at = add_include(text, path)
        changed = [i + 1 if i >= at else i for i in changed] + [at]
    with open(os.path.join(root, path), "w", encoding="utf-8") as f:
        f.write(text)
    spans = [f"--lines={i + 1}:{i + 1}" for i in sorted(changed)]
    subprocess.run(["clang-format", "-i", *spans, os.path.join(root, path)], check=True)
    return True


def main(argv):
    header = None
    if argv[:1] == ["--ids"]:
        header, argv = argv[1], argv[2:]
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.abspath(argv[0]) if argv else os.path.dirname(here)
    header = header or os.path.join(root, "build", "generated", "foundation", "strings",
                                    "stringids.h")
    if not os.path.exists(header):
        print(f"no {header}: build the tree first (it generates the names)")
        return 2
    known = master_ids(root)
    named = {i: n for i, n in names(header).items() if i in known}
    fetches = Fetches(root)
    count = sum(rewrite(root, p, fetches, named) for p in sorted(fetches.texts))
    print(f"{count} files rewritten")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
