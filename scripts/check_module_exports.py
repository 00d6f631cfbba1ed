#!/usr/bin/env python3
"""Fails (exit 1) when a module the program opens at run time needs a symbol that neither the
program's dynamic symbol table nor the libraries the two of them load define.

    check_module_exports.py PROGRAM MODULE
"""
import subprocess
import sys


def dynamic(path, which):
    out = subprocess.run(["nm", "-D", which, path], capture_output=True, text=True,
                         check=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split()
        if which == "--undefined-only" and (len(parts) != 2 or parts[0] != "U"):
            continue  # weak references may stay unresolved
        if parts:
            names.add(parts[-1].split("@")[0])
    return names


def libraries(path):
    out = subprocess.run(["ldd", path], capture_output=True, text=True, check=True).stdout
    return [line.split("=>")[1].split()[0] for line in out.splitlines()
            if "=>" in line and "/" in line.split("=>")[1]]


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    program, module = sys.argv[1:]
    defined = dynamic(program, "--defined-only")
    for lib in set(libraries(program)) | set(libraries(module)):
        defined |= dynamic(lib, "--defined-only")
    missing = sorted(dynamic(module, "--undefined-only") - defined)
    for name in missing:
        print(f"{module}: {name} is not exported by {program}", file=sys.stderr)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
