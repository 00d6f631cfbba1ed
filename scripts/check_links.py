#!/usr/bin/env python3
"""Fails when an object file of a build needs a symbol that only objects of a higher layer
(scripts/layers.txt) define: the link-level twin of check_layers.py. A header may sit in a low
layer while the .cpp that defines its functions sits high; the includes then hold and the link
still runs up. Test, fuzz and benchmark objects are programs of their own and are not checked.

  check_links.py [BUILD]   check the objects under BUILD (default: the repository's build/)

Reads the objects with nm; run it after building everything.
"""
import collections
import concurrent.futures
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

# build/<folder>/CMakeFiles/<target>.dir/<source>.o
OBJECT = re.compile(r"(.*)/CMakeFiles/([^/]+)\.dir/(.*)\.o$")
# nm's defined global symbols: text, data, bss, read-only, weak, unique.
DEFINED = set("TDBRVWu")


def source_path(folder, source):
    """The source's path from the root: CMake names a source listed from another folder's
    CMakeLists with "__" for each "..", so folder "a/b" and "__/c/x.cpp" is "a/c/x.cpp"."""
    parts = [] if folder == "." else folder.split("/")
    for part in source.split("/"):
        if part == "__" and parts:
            parts.pop()
        else:
            parts.append(part)
    return "/".join(parts)


def checked(source):
    """Whether a source belongs to the code the layers describe (not a test or tool program)."""
    if "/tests/" in source or "/testing/" in source:
        return False
    return not source.startswith(("fuzz/", "bench/", "app/tests/", "app/journeys/"))


def objects(build, rules):
    """(object path, source path, layer) for every object of a placed, checked source."""
    for folder, dirs, files in os.walk(build):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith((".cpp.o", ".cc.o")):
                continue
            path = os.path.join(folder, name)
            m = OBJECT.match(os.path.relpath(path, build).replace(os.sep, "/"))
            if not m:
                continue
            source = source_path(m.group(1), m.group(3))
            if not checked(source):
                continue
            layer = check_layers.layer_of(rules, source)
            if layer is not None:
                yield path, source, layer


def symbols(path):
    """(defined, undefined) global symbol names of one object."""
    out = subprocess.run(["nm", "--format=posix", path], capture_output=True, text=True,
                         check=True).stdout
    defined, undefined = set(), set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) < 2:
            continue
        name, kind = parts[0], parts[1]
        if kind == "U":
            undefined.add(name)
        elif kind in DEFINED:
            defined.add(name)
    return defined, undefined


def demangle(names):
    if not names:
        return {}
    out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True)
    plain = out.stdout.splitlines()
    return dict(zip(names, plain)) if len(plain) == len(names) else {n: n for n in names}


def upward_references(build, order, rules):
    found = list(objects(build, rules))
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        tables = list(pool.map(lambda o: symbols(o[0]), found))
    # The lowest layer defining each symbol, and a source there that defines it.
    lowest = {}
    for (_, source, layer), (defined, _) in zip(found, tables):
        for name in defined:
            if name not in lowest or layer < lowest[name][0]:
                lowest[name] = (layer, source)
    ups = set()
    for (_, source, layer), (_, undefined) in zip(found, tables):
        for name in undefined:
            if name in lowest and lowest[name][0] > layer:
                ups.add((source, name, layer, *lowest[name]))
    return sorted(ups), len(found)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(here)
    build = os.path.abspath(argv[0]) if argv else os.path.join(root, "build")
    if not os.path.isdir(build):
        sys.exit(f"{build}: no build tree")
    order, rules = check_layers.read_layers(os.path.join(root, "scripts", "layers.txt"))
    ups, checked_objects = upward_references(build, order, rules)
    plain = demangle(sorted({u[1] for u in ups}))
    for source, name, layer, defined_layer, defined_in in ups:
        print(f"upward reference: {source} -> {plain.get(name, name)}  "
              f"({order[layer]} -> {order[defined_layer]}, defined in {defined_in})")
    if ups:
        kinds = collections.Counter((order[u[2]], order[u[3]]) for u in ups)
        print(f"{len(ups)} upward references from {len({u[0] for u in ups})} files, "
              f"{len({u[1] for u in ups})} symbols: "
              + ", ".join(f"{n} {a} -> {b}" for (a, b), n in kinds.most_common()))
        return 1
    print(f"links hold: 0 upward references in {checked_objects} objects")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
