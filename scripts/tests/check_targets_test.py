#!/usr/bin/env python3
"""The target rename maps the old names (the table's, a test program's tail after an old library
name, the test programs named for another module) and nothing else, changes nothing when run
again, and refuses a name it cannot map; the target check fails a tree that still names an old
target, a library named for a module none of its sources sit in and a test program named for no
module."""
import contextlib
import io
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import check_targets  # noqa: E402
import rename_targets  # noqa: E402

# (what, text, the text renamed)
RENAMES = [
    ("a library and its link line",
     "qm_library(modeling_cad_entities_core SOURCES a.cpp DEPS kxbase modeling_math)",
     "qm_library(model_entities SOURCES a.cpp DEPS foundation_basics foundation_geometry)"),
    ("the longest old name wins", "modeling_acis_kernel modeling_acis",
     "foundation_kernel model_modeler"),
    ("a test program keeps its tail", "qm_tests(modeling_acis_hidden_screen_tests",
     "qm_tests(model_modeler_hidden_screen_tests"),
    ("a test program added since", "modeling_cad_entities_curves_new_thing_tests",
     "model_curves_new_thing_tests"),
    ("a test program of another module", "modeling_cad_entities_solids_trim_tests",
     "tools_solids_trim_tests"),
    ("the layers' libraries, log labels and words that only look alike stay",
     'qm_model qm_model_tests "modeling/curves" xmodeling_base kxbasement',
     'qm_model qm_model_tests "modeling/curves" xmodeling_base kxbasement'),
]

LAYERS = "foundation: foundation/**\nmodel: model/**\ntools: tools/**\napp: app/**\n"


def write(root, tree):
    for path, text in tree.items():
        os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(root, path), "w", encoding="utf-8") as f:
            f.write(text)


def quietly(function, *args):
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        status = function(*args)
    return status, out.getvalue()


def check(cmake):
    with tempfile.TemporaryDirectory() as root:
        write(root, {"scripts/layers.txt": LAYERS, "model/curves/line.cpp": "",
                     "tools/curves/linetool.cpp": "", "model/curves/CMakeLists.txt": cmake})
        return quietly(check_targets.main, [root])


# (what, the model/curves/CMakeLists.txt, what the check says, empty when it passes)
CHECKS = [
    ("named by layer and module",
     "qm_library(model_curves SOURCES line.cpp)\n"
     "qm_library(tools_curves SOURCES ${QM_ROOT}/tools/curves/linetool.cpp)\n"
     "qm_tests(model_curves_line_tests SOURCES tests/line_test.cpp DEPS model_curves)\n"
     "qm_tests(app_lines_tests SOURCES a.cpp DEPS model_curves)\n", ""),
    ("an old name in a link line",
     "qm_library(model_curves SOURCES line.cpp DEPS modeling_math)\n", "run scripts/rename"),
    ("a library named for the wrong module",
     "qm_library(model_lines SOURCES line.cpp)\n", "named by none of its sources' modules"),
    ("a library named by its folder for sources of another layer",
     "qm_library(model_curves_tools SOURCES ${QM_ROOT}/tools/curves/linetool.cpp)\n",
     "(tools_curves)"),
    ("a test program named for no module",
     "qm_tests(model_lines_tests SOURCES tests/line_test.cpp)\n", "not named by a layer"),
    ("a test program without the ending", "qm_tests(model_curves_check SOURCES t.cpp)\n",
     "does not end in _tests"),
]


def rename_tree(tree):
    """Runs the rename twice on a repository of the tree: the status and text of each run."""
    with tempfile.TemporaryDirectory() as root:
        write(root, tree)
        subprocess.run(["git", "init", "-q", root], check=True)
        subprocess.run(["git", "-C", root, "add", "-A"], check=True)
        runs = []
        for _ in range(2):
            status, said = quietly(rename_targets.main, [root])
            with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as f:
                runs.append((status, said, f.read()))
        return runs


def main():
    failed, total = 0, 0
    for what, text, want in RENAMES:
        total += 1
        got, unknown = rename_targets.rename_text(text)
        if got != want or unknown:
            print(f"FAIL rename, {what}: {got!r} (unknown {sorted(unknown)}), want {want!r}")
            failed += 1
    for what, cmake, want in CHECKS:
        total += 1
        status, said = check(cmake)
        if (status != 0) != bool(want) or want not in said:
            print(f"FAIL check, {what}: status {status}, said {said!r}")
            failed += 1

    total += 1
    (first, _, once), (second, said, twice) = rename_tree(
        {"CMakeLists.txt": "qm_tests(modeling_misc_pick_tests DEPS modeling_misc)\n"})
    if (first, second, said) != (0, 0, "") or once != twice or "interaction_selection" not in once:
        print(f"FAIL a second run changes nothing: {first} {second} {said!r} {once!r} {twice!r}")
        failed += 1

    total += 1
    (status, said, text), _ = rename_tree(
        {"CMakeLists.txt": "qm_library(modeling_misc)\nqm_library(modeling_nowhere)\n"})
    if status != 1 or "modeling_nowhere" not in said or "modeling_misc)" not in text:
        print(f"FAIL a name it cannot map writes nothing: {status} {said!r} {text!r}")
        failed += 1
    total += 1
    with tempfile.TemporaryDirectory() as root:
        side = os.path.join(root, "theirs")
        write(root, {"theirs": "target_link_libraries(modeling_ui PUBLIC kxlog)\n"})
        status, said = quietly(rename_targets.main, ["--files", side])
        with open(side, encoding="utf-8") as f:
            text = f.read()
    if status != 0 or text != "target_link_libraries(interaction_ui PUBLIC foundation_logging)\n":
        print(f"FAIL one side of a conflict renamed: {status} {said!r} {text!r}")
        failed += 1
    print(f"{total - failed} of {total} cases pass")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
