#!/usr/bin/env python3
"""The link check finds the source of every object, also of sources a CMakeLists lists from
another folder (CMake writes "__" for each ".." in the object's path)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import check_links  # noqa: E402

CASES = [
    ("a source of its own folder", "model/undo", "undo.cpp", "model/undo/undo.cpp"),
    ("a source two folders up", "model/entities", "__/__/model/undo/undo.cpp",
     "model/undo/undo.cpp"),
    ("a source listed from the root", ".", "app/main.cpp", "app/main.cpp"),
    ("a fuzz source two folders up", "model/annotations", "__/__/fuzz/x.cpp",
     "fuzz/x.cpp"),
]


def main():
    failed = 0
    for name, folder, source, want in CASES:
        got = check_links.source_path(folder, source)
        if got != want:
            print(f"FAIL {name}: {folder} + {source} gave {got}, want {want}")
            failed += 1
    if not check_links.checked("model/undo/undo.cpp") or check_links.checked("fuzz/x.cpp"):
        print("FAIL: a library source must be checked and a fuzz source not")
        failed += 1
    print(f"{len(CASES) + 1 - failed} of {len(CASES) + 1} cases pass")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
