#!/usr/bin/env python3
"""The link check finds the source of every object, also of sources a CMakeLists lists from
another folder (CMake writes "__" for each ".." in the object's path), and reads from a header
the functions and variables it promises and not the ones it defines itself."""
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

# (name, header text, the declarations the check holds it to)
HEADERS = [
    ("functions and globals", "short DXF_Read(FileNameSpec spec, short);\n"
     "extern double gAngle;\nextern short a, b[3], c;\n",
     [("DXF_Read", "function"), ("gAngle", "variable"), ("a", "variable"),
      ("b", "variable"), ("c", "variable")]),
    ("inline code, templates and types define their own",
     "inline short gToolHeight = 0;\ninline int Twice(int x) { return 2 * x; }\n"
     "template <class T> T Id(T t);\nclass A { void Method(); int f(int); };\n"
     "struct B;\nenum class C : short { kOne };\nstatic int Local();\n"
     "constexpr short kMax = 3;\nusing Maker = void (*)(int);\n", []),
    ("a hook pointer is the lower layer's own variable",
     "extern void (*gRegen)(EntData*);\ninline void (*gHook)(int) = nullptr;\n", []),
    ("a body ends a statement without a ';'",
     "int Twice(int x) { return 2 * x; }\nvoid After();\n", [("After", "function")]),
    ("an initializer's braces in a default argument",
     "void Place(Pt3D at = Pt3D{0, 0, 0}, int n = {});\n", [("Place", "function")]),
    ("namespaces qualify, an anonymous one hides",
     "namespace qm::io {\nvoid Read();\nnamespace {\nvoid Hidden();\n}\n}\n"
     "extern \"C\" {\nint c_entry(void);\n}\n",
     [("qm::io::Read", "function"), ("c_entry", "function")]),
    ("comments, preprocessor lines and attributes",
     "#define DECL(x) void x();\n// void Commented();\n/* void Block(); */\n"
     "[[nodiscard]] bool Ready();\nDECL(Macro);\n", [("Ready", "function")]),
]
DEMANGLED = [
    ("TEXT_Install()", "TEXT_Install"),
    ("dxfwrite_LayerName[abi:cxx11](char const*)", "dxfwrite_LayerName"),
    ("qm::io::Read(int) const", "qm::io::Read"),
    ("gAngle", "gAngle"),
    ("void Id<int>(int)", None),
    ("vtable for TextClass", None),
    ("qm::(anonymous namespace)::x", None),
]


def main():
    failed = 0
    for name, text, want in HEADERS:
        got = check_links.header_declarations(text)
        if got != want:
            print(f"FAIL {name}: read {got}, want {want}")
            failed += 1
    for plain, want in DEMANGLED:
        got = check_links.defined_name(plain)
        if got != want:
            print(f"FAIL {plain}: named {got}, want {want}")
            failed += 1
    for name, folder, source, want in CASES:
        got = check_links.source_path(folder, source)
        if got != want:
            print(f"FAIL {name}: {folder} + {source} gave {got}, want {want}")
            failed += 1
    if not check_links.checked("model/undo/undo.cpp") or check_links.checked("fuzz/x.cpp"):
        print("FAIL: a library source must be checked and a fuzz source not")
        failed += 1
    total = len(CASES) + len(HEADERS) + len(DEMANGLED) + 1
    print(f"{total - failed} of {total} cases pass")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
