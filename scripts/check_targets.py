#!/usr/bin/env python3
"""Fails on CMake target names that do not say where their code lives: any name of the folders
before the move (scripts/rename_targets.py renames them), a library not named by the layer and
module of one of its sources (layer_module[_suffix]), and a test program not named by a layer
and one of its modules (layer_module[_what]_tests). The programs' own layer (app/, the icon
helper) has no modules: its names start with the layer's folder.

  check_targets.py [ROOT]
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402
import rename_targets  # noqa: E402

CALL = re.compile(r"\b(qm_library|qm_tests)\(\s*([A-Za-z0-9_]+)([^)]*)\)")
KEYWORD = re.compile(r"^[A-Z][A-Z_]*$")
# Top folders whose files sit directly in them: their targets are named by the folder alone.
FLAT = ("app", "iconhelper")


def cmake_files(root):
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith((".", "build")))
        for name in sorted(files):
            if name == "CMakeLists.txt" or name.endswith(".cmake"):
                yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def strip_comments(text):
    return re.sub(r"#[^\n]*", "", text)


def sources_of(folder, body):
    """The repository paths of the SOURCES of one call's arguments."""
    out, listing = [], False
    for word in body.split():
        if KEYWORD.match(word):
            listing = word == "SOURCES"
            continue
        if not listing:
            continue
        if word.startswith("${QM_ROOT}/"):
            out.append(word[len("${QM_ROOT}/"):])
        elif word.startswith("${CMAKE_CURRENT_SOURCE_DIR}/"):
            out.append(f"{folder}/{word[len('${CMAKE_CURRENT_SOURCE_DIR}/'):]}")
        elif not word.startswith("$"):
            out.append(os.path.normpath(os.path.join(folder, word)).replace(os.sep, "/"))
    return out


def module_prefix(path):
    """layer_module of a source path, or the flat folder's name."""
    parts = path.split("/")
    if parts[0] in FLAT or len(parts) < 3:
        return parts[0]
    return f"{parts[0]}_{parts[1]}"


def named_by(name, prefix):
    return name == prefix or name.startswith(prefix + "_")


def problems(root):
    order, _ = check_layers.read_layers(os.path.join(root, "scripts", "layers.txt"))
    out = []
    for path in cmake_files(root):
        with open(os.path.join(root, path), encoding="utf-8") as f:
            text = strip_comments(f.read())
        for word in sorted(set(rename_targets.OLD_WORD.findall(text))):
            out.append(f"{path}: {word} is a name of the folders before the move; run "
                       f"scripts/rename_targets.py")
        folder = os.path.dirname(path) or "."
        for kind, name, body in CALL.findall(text):
            if kind == "qm_library":
                prefixes = {module_prefix(p) for p in sources_of(folder, body)}
                if prefixes and not any(named_by(name, p) for p in prefixes):
                    out.append(f"{path}: library {name} is named by none of its sources' "
                               f"modules ({', '.join(sorted(prefixes))})")
                continue
            if not name.endswith("_tests"):
                out.append(f"{path}: test program {name} does not end in _tests")
                continue
            parts = name.split("_")
            flat = parts[0] in FLAT
            module = parts[0] in order and len(parts) > 2 and os.path.isdir(
                os.path.join(root, parts[0], parts[1]))
            if not flat and not module:
                out.append(f"{path}: test program {name} is not named by a layer and one of its "
                           f"modules (layer_module[_what]_tests)")
    return out


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.abspath(argv[0]) if argv else os.path.dirname(here)
    found = problems(root)
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
