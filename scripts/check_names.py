#!/usr/bin/env python3
"""Fails on numbers that have names: a literal draw mode in a DrawAllWindows call anywhere in the
sources, a bare menu id in the shell (app/) and the menu commands (interaction/ui/instream.cpp),
where the names of foundation/ui/menuids.h are to be used, a subtype compared with a literal
(`subtype == 237`) outside the few files whose entity kinds have no named subtypes yet, a string
fetched by a bare id (`SS_Text(615)`, or `ENTEDIT_Text(615)` through a wrapper that hands its id to
SS_Text: name_strings.py names them) and a dialog event reason written as a number
(`reason == 0x500`: name_reasons.py names them). Bare fetches and reasons still allowed are listed in
names_allowed.txt, which may only shrink: an entry the code no longer has fails too.

  check_names.py [ROOT]
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import name_reasons  # noqa: E402
import name_strings  # noqa: E402

DRAW_CALL = re.compile(r"DrawAllWindows\(\s*-?\d+\s*\)")
MENU_CALLS = ("Perform_Option", "instream_options", "INSTREAM_HasCommand", "MENU_IsUnbuilt",
              "POPUP_SetCurOption", "POPUP_GetPopup", "POPUP_Display", "EnableItem", "CheckItem",
              "SetString", "SYS_MenuOfId", "Action", "COMMAND_Find")
SUBTYPE_COMPARISON = re.compile(r"\bsubtype\s*(?:==|!=)\s*\d+\b")
# Files that still compare subtypes of kinds without an enumeration (polygons, lights,
# symbols, dimensions); a file leaves this list when its kind is named, and none joins it.
UNNAMED_SUBTYPES = {
    "model/modeler/gei_shadow_edges.cpp",
    "model/entities/pwentlist.cpp",
    "model/entities/pwgeom.cpp",
    "model/entities/pwsymbols.cpp",
    "model/solids/solidu_other.cpp",
    "model/exchange/lanrek/lkexport.cpp",
    "model/exchange/lanrek/lkimport.cpp",
    "interaction/selection/entseltool.cpp",
    "interaction/ui/snap/sccache.cpp",
}
MENU_CONTEXTS = [
    re.compile(r"\bcase\s+(\d+)\s*:"),
    re.compile(r"\b\w*[Mm]enu\w*\s*(?:==|!=|=)\s*(\d+)\b"),
    re.compile(r"\b(?:" + "|".join(MENU_CALLS) + r")\(\s*(\d+)\b"),
]


def menu_ids(root):
    with open(os.path.join(root, "foundation", "ui", "menuids.h"), encoding="utf-8") as f:
        values = {int(v) for v in re.findall(r"=\s*(\d+)\s*,", f.read())}
    # Items run from 1; only the ids no item can be taken for are told apart from them.
    return {v for v in values if v >= 100}


def sources(root, folders):
    for top in folders:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if not d.startswith((".", "build")))
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def strip_comment(line):
    return line.split("//", 1)[0]


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.abspath(argv[0]) if argv else os.path.dirname(here)
    ids = menu_ids(root)
    found = []
    for path in sources(root, ("app", "foundation", "platform", "model", "display", "interaction", "tools", "bench", "fuzz")):
        shell = (path.startswith("app/") and "/tests/" not in path and "/journeys/" not in path) \
            or path == "interaction/ui/instream.cpp"
        test = any(part in path for part in ("/tests/", "/testing/", "/journeys/"))
        subtypes = not test and path not in UNNAMED_SUBTYPES
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                code = strip_comment(line)
                if DRAW_CALL.search(code):
                    found.append(f"{path}:{number}: a literal draw mode: use its name "
                                 "(foundation/entities/drawmodes.h)")
                if subtypes and SUBTYPE_COMPARISON.search(code):
                    found.append(f"{path}:{number}: a literal subtype: use its name (solidsubtypes.h, "
                                 "curvesubtypes.h, surfsubtypes.h next to the entity)")
                if not shell:
                    continue
                for context in MENU_CONTEXTS:
                    for m in context.finditer(code):
                        if int(m.group(1)) in ids:
                            found.append(f"{path}:{number}: menu id {m.group(1)}: use its name "
                                         "(foundation/ui/menuids.h)")
    found += numbered_texts_and_reasons(root)
    for line in found:
        print(line)
    if not found:
        print("names hold: no literal draw modes or subtypes, no bare menu ids in the shell, "
              "string ids or event reasons")
    return 1 if found else 0


def allowed(root):
    path = os.path.join(root, "scripts", "names_allowed.txt")
    if not os.path.exists(path):
        return set()
    with open(path, encoding="utf-8") as f:
        return {l.strip() for l in f if l.strip() and not l.startswith("#")}


def numbered_texts_and_reasons(root):
    """Bare string ids and numbered reasons outside the tests, held to the allow-list (entries
    `path string 1895`, `path reason 0x908`)."""
    found, seen = [], set()
    allow = allowed(root)
    fetches = name_strings.Fetches(root)
    texts = name_strings.master_ids(root)
    reasons = name_reasons.reasons(root) if os.path.exists(
        os.path.join(root, name_reasons.TABLE)) else {}
    reason_files = set(name_reasons.sources(root))
    for path, text in sorted(fetches.texts.items()):
        for number, line in enumerate(text.split("\n"), 1):
            for _, _, ident in fetches.calls(path, line):
                entry = f"{path} string {ident}"
                seen.add(entry)
                if ident in texts:
                    found.append(f"{path}:{number}: string id {ident}: use its name (kStr{ident}_..., "
                                 "scripts/name_strings.py)")
                elif entry not in allow:
                    found.append(f"{path}:{number}: string id {ident} has no text: give it one or "
                                 "list it in scripts/names_allowed.txt")
            if path in reason_files:
                for _, _, value in name_reasons.calls(line, reasons):
                    found.append(f"{path}:{number}: event reason {value:#x}: use its name "
                                 f"({reasons[value]}, scripts/name_reasons.py)")
    for entry in sorted(allow - seen):
        found.append(f"gone from the code, remove it from scripts/names_allowed.txt: {entry}")
    return found


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
