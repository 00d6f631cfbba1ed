#!/usr/bin/env python3
"""The names check on small trees: literal draw modes and subtypes anywhere, bare menu ids in the
shell, bare string ids with a text and numbered event reasons fail it; names, items, the tests' own
literals and the allow-list's entries pass, and an allow-list entry the code no longer has fails."""
import os
import shutil
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check_names.py")
MENU_IDS = "enum MenuId : short {\n    kFileMenu = 129,\n    kNamedPlanesMenu = 12,\n};\n"
MASTER = "# texts\n615\tPick the first curve\n616\tPick the second curve\n"
TOOLKIT = ("inline constexpr unsigned short kEvMouseBtn = 0x2;\n"
           "inline constexpr unsigned short kEvPushClick = 0x500;\n"
           "inline constexpr unsigned short kEvSelChange = 0xE00;\n")
OWN_TEXT = "std::string Text(unsigned id) {\n    return SS_Text(id);\n}\n"
TREE = {"foundation/ui/menuids.h": MENU_IDS, "app/data/Strings_English.txt": MASTER,
        "platform/system/sys_toolkit.h": TOOLKIT}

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
    ("a string fetched by an id that has a text fails, also as the first of a run",
     {"model/x.cpp": "void f(int i) { SS_Text(615 + i); }\n",
      "tools/y.cpp": "void g() { auto t = SS_Text(616u); }\n"}, 1,
     "model/x.cpp:1: string id 615: use its name"),
    ("a file's own Text that hands its id to SS_Text is a fetch, also through its header",
     {"tools/y.cpp": OWN_TEXT + "void g() { Text(616); }\n",
      "tools/s/pass.h": "std::string Text(unsigned id);\n",
      "tools/s/pass.cpp": '#include "tools/s/pass.h"\n' + OWN_TEXT,
      "tools/s/user.cpp": '#include "tools/s/pass.h"\nvoid u() { Text(615); }\n'}, 1,
     "tools/s/user.cpp:2: string id 615"),
    ("the wrappers that hand their id to SS_Text fetch by it too",
     {"interaction/dialogs/p.cpp": "void p() { ENTEDIT_Text(615); }\n",
      "model/views/v.cpp": "void v() { UiText(616); }\n",
      "tools/curves/c.cpp": "void c(short i) { CURVETOOL_Text(615 + i); }\n"}, 1,
     "tools/curves/c.cpp:1: string id 615: use its name"),
    ("a wrapper's named fetch passes",
     {"interaction/dialogs/p.cpp": "void p() { ENTEDIT_Text(kStr615_PickFirstCurve); }\n"}, 0,
     "names hold"),
    ("another Text, a member's Text and a longer name are no fetches",
     {"tools/z.cpp": "std::string Text(short box) {\n    return Field(box);\n}\n"
                     "void h() { Text(615); }\n",
      "tools/w.cpp": "void k() { doc.Text(615); label->Text(615); SYS_ErrText(615); }\n"}, 0,
     "names hold"),
    ("names, ids without a text on the allow-list and the tests' fetches pass",
     {"tools/y.cpp": "void g(int i) { SS_Text(kStr615_PickFirstCurve); SS_Text(1895 + i); }\n",
      "tools/tests/y_test.cpp": "TEST(A, B) { SS_Text(615); }\n",
      "scripts/names_allowed.txt": "# unnamed\ntools/y.cpp string 1895\n"}, 0, "names hold"),
    ("an id without a text that the allow-list does not hold fails",
     {"tools/y.cpp": "void g() { SS_Text(1895); }\n"}, 1,
     "tools/y.cpp:1: string id 1895 has no text"),
    ("an allow-list entry the code no longer has fails",
     {"tools/y.cpp": "void g() { SS_Text(kStr615_PickFirstCurve); }\n",
      "scripts/names_allowed.txt": "tools/y.cpp string 1895\n"}, 1,
     "gone from the code, remove it from scripts/names_allowed.txt: tools/y.cpp string 1895"),
    ("a reason compared with or made from a number fails where the toolkit's events are handled",
     {"interaction/dialogs/d.cpp": "if (id == kOK && reason == 0x500) {}\n"
                                   "if (event.Reason() != short(0xE00)) return 0;\n",
      "app/b.cpp": "kvoEventPushBtn ok(0x500, FindCtl(kvoIdOK));\n"}, 1,
     "interaction/dialogs/d.cpp:2: event reason 0xe00: use its name (kEvSelChange"),
    ("named reasons, ranges, the small mouse reasons and other folders pass",
     {"interaction/dialogs/d.cpp": "if (reason == kEvPushClick || r == 0x2) {}\n"
                                   "if (r >= 0x900 && r <= 0x908) {}\n",
      "model/x.cpp": "if (r == 0x500) {}\n"}, 0, "names hold"),
]


def main():
    failures = 0
    for name, files, status, text in CASES:
        root = tempfile.mkdtemp()
        for path, body in dict(TREE, **files).items():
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
