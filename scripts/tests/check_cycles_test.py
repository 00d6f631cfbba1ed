#!/usr/bin/env python3
"""The cycle check finds a layer's biggest include loop, counts a header and its source as one
unit, and fails a tree whose loop has grown past its ceiling."""
import contextlib
import io
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import check_cycles  # noqa: E402

# (name, unit -> units it includes, the biggest loop)
GRAPHS = [
    ("a chain has no loop", {"a": {"b"}, "b": {"c"}, "c": set()}, []),
    ("two units tied both ways", {"a": {"b"}, "b": {"a"}, "c": {"a"}}, ["a", "b"]),
    ("the bigger of two loops", {"a": {"b"}, "b": {"a"}, "c": {"d"}, "d": {"e"}, "e": {"c"}},
     ["c", "d", "e"]),
    ("a loop through a long way round",
     {"a": {"b"}, "b": {"c"}, "c": {"d"}, "d": {"a", "x"}, "x": set()}, ["a", "b", "c", "d"]),
]

# A tree whose model layer ties curve and entity both ways through the source of one of them.
TREE = {
    "scripts/layers.txt": "foundation: foundation/**\nmodel: model/**\n",
    "model/curve.h": '#include "foundation/pt.h"\n',
    "model/curve.cpp": '#include "model/curve.h"\n#include "model/entity.h"\n',
    "model/entity.h": '#include "model/curve.h"\n',
    "model/alone.h": '#include "model/entity.h"\n',
    "foundation/pt.h": "",
}


def run(tree, ceilings):
    with tempfile.TemporaryDirectory() as root:
        for path, text in {**tree, "scripts/cycles.txt": ceilings}.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            status = check_cycles.main([root])
        return status, out.getvalue()


def main():
    failed, total = 0, 0
    for name, graph, want in GRAPHS:
        total += 1
        got = check_cycles.biggest_loop(graph)
        if got != want:
            print(f"FAIL {name}: found {got}, want {want}")
            failed += 1
    for ceiling, want_status, want_text in [("model 2\n", 0, "2 units (ceiling 2)"),
                                           ("model 1\n", 1, "over its ceiling of 1"),
                                           ("model 3\n", 0, "lower the ceiling"),
                                           ("", 1, "over its ceiling of 0")]:
        total += 1
        status, text = run(TREE, ceiling)
        if status != want_status or want_text not in text:
            print(f"FAIL ceiling {ceiling.strip() or 'none'}: status {status}, said {text!r}")
            failed += 1
    print(f"{total - failed} of {total} cases pass")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
