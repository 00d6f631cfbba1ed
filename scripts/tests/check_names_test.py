#!/usr/bin/env python3
"""The names check on small trees: literal draw modes and subtypes anywhere and bare menu ids in the
shell fail it; names, items and the tests' own literals pass."""
import os
import shutil
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check_names.py")
MENU_IDS = "enum MenuId : short {\n    kFileMenu = 129,\n    kNamedPlanesMenu = 12,\n};\n"

CASES = [
    ("names pass",
     {"app/shell.cpp": "void f() { e->DrawAllWindows(kDrawNormal); Perform_Option(kFileMenu, 2); }\n"},
     0, "names hold"),
    ("a literal draw mode fails anywhere",
     {"display/views/x.cpp": "void f() { e->DrawAllWindows(-2); }\n"}, 1,
     "display/views/x.cpp:1: a literal draw mode"),
    ("a bare menu id in a case of the shell fails",
     {"app/shell.cpp": "switch (m) {\ncase 129:\n    break;\n}\n"}, 1,
     "app/shell.cpp:2: menu id 129"),
    ("a bare menu id compared or passed in the menu commands fails",
     {"interaction/ui/instream.cpp": "if (menuId == 129) instream_options(129, 1);\n"}, 1,
     "interaction/ui/instream.cpp:1: menu id 129"),
    ("items and small numbers are not menu ids",
     {"app/shell.cpp": "switch (item) {\ncase 12:\ncase 7:\n    break;\n}\n"}, 0, "names hold"),
    ("the tests and the other folders may use the values",
     {"app/tests/a_test.cpp": "instream_options(129, 1);\n",
      "interaction/selection/y.cpp": "case 129:\n"}, 0, "names hold"),
    ("a subtype compared with a literal fails outside the tests",
     {"model/solids/x.cpp": "bool f() { return s->m_flags.subtype != 237; }\n",
      "model/solids/tests/x_test.cpp": "if (s->m_flags.subtype == 16) {}\n"}, 1,
     "model/solids/x.cpp:1: a literal subtype"),
    ("a named subtype and a kind not named yet pass",
     {"display/views/x.cpp": "if (e->m_flags.subtype == kLineConstruction) {}\n",
      "interaction/ui/snap/sccache.cpp": "if (text.m_flags.subtype == 1) {}\n"}, 0, "names hold"),
    ("a comment is not code",
     {"app/shell.cpp": "// case 129: DrawAllWindows(1)\n"}, 0, "names hold"),
]


def main():
    failures = 0
    for name, files, status, text in CASES:
        root = tempfile.mkdtemp()
        for path, body in dict(files, **{"foundation/ui/menuids.h": MENU_IDS}).items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(body)
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        shutil.rmtree(root)
        if done.returncode != status or text not in done.stdout:
            print(f"FAIL {name}: status {done.returncode}, output:\n{done.stdout}")
            failures += 1
        else:
            print(f"ok   {name}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
