#!/usr/bin/env python3
"""Fails when an object file of a build needs a symbol that only objects of a higher layer
(scripts/layers.txt) define: the link-level twin of check_layers.py. A header may sit in a low
layer while the .cpp that defines its functions sits high; the includes then hold and the link
still runs up. Test, fuzz and benchmark objects are programs of their own and are not checked.

  check_links.py [BUILD]   check the objects under BUILD (default: the repository's build/)

It fails too when a header of a layer declares a function or an extern variable that only a
higher layer defines: a reader of the lower layer is promised code that is not there, and the
first lower caller fails at link time far from the cause. A pointer the shell installs (a hook)
is a variable of the lower layer and is not such a promise.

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


# Tokens of a header once comments and preprocessor lines are gone.
TOKEN = re.compile(r'"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'|::|->|[A-Za-z_]\w*|\d[\w.]*|\S')
IDENTIFIER = re.compile(r"[A-Za-z_]\w*$")
# A statement holding one of these declares no function or variable defined elsewhere.
NOT_DECLARING = {"typedef", "using", "template", "static", "inline", "constexpr", "consteval",
                 "friend", "static_assert", "operator", "concept", "{}"}
TYPE_KEYS = {"class", "struct", "union", "enum"}
LINKAGE = (["extern", '"C"'], ["extern", '"C++"'])


def header_tokens(text):
    text = re.sub(r"//[^\n]*|/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r"\\\n", " ", text)
    return TOKEN.findall(re.sub(r"^\s*#[^\n]*", " ", text, flags=re.M))


def block_end(tokens, i):
    """The index of the '}' closing the '{' at i."""
    depth = 0
    for j in range(i, len(tokens)):
        depth += {"{": 1, "}": -1}.get(tokens[j], 0)
        if depth == 0:
            return j
    return len(tokens)


def header_declarations(text):
    """(qualified name, "function" or "variable") of what a header declares at namespace scope
    without defining it: functions without a body and extern variables. Class bodies, inline and
    template code, and anonymous namespaces define their own and are passed over."""
    tokens = header_tokens(text)
    found, scopes, statement, parens, i = [], [], [], 0, 0
    while i < len(tokens):
        t = tokens[i]
        if t == "{" and parens:
            i = block_end(tokens, i)
            statement.append("{init}")
        elif t == "{":
            words = [w for w in statement if w != "inline"]
            if words[:1] == ["namespace"]:
                scopes.append("::".join(w for w in words[1:] if w != "::") or None)
                statement = []
            elif words in LINKAGE:
                scopes.append("")
                statement = []
            else:
                i = block_end(tokens, i)
                if "(" in statement and "=" not in statement[:statement.index("(")] \
                        and not TYPE_KEYS & set(statement):
                    statement = []  # a function's body ends its statement
                else:
                    statement.append("{}")  # a type's or an initializer's: on to the ';'
        elif t == "}":
            if scopes:
                scopes.pop()
            statement = []
        elif t == ";":
            if None not in scopes:
                prefix = "::".join(s for s in scopes if s)
                found += [(f"{prefix}::{n}" if prefix else n, kind)
                          for n, kind in declared(statement)]
            statement = []
        else:
            parens += {"(": 1, ")": -1}.get(t, 0)
            statement.append(t)
        i += 1
    return found


def declared(statement):
    if statement[:2] in LINKAGE:
        statement = statement[2:]
    while statement[:2] == ["[", "["]:  # an attribute
        ends = [j for j in range(1, len(statement)) if statement[j - 1:j + 1] == ["]", "]"]]
        statement = statement[ends[0] + 1:] if ends else []
    if not statement or NOT_DECLARING & set(statement) or statement[0] in TYPE_KEYS:
        return []
    if statement[0] == "extern":
        return [(n, "variable") for n in declarators(statement[1:])]
    if "(" not in statement:
        return []
    opening = statement.index("(")
    if "=" in statement[:opening] or statement[opening + 1:opening + 2] in (["*"], ["&"]):
        return []  # a variable, or a pointer to a function (a hook, defined where it lives)
    name = statement[:opening]
    if len(name) < 2 or not IDENTIFIER.match(name[-1]) or ">" in name:
        return []  # a macro's use, or a template's
    parts, j = [name[-1]], len(name) - 2
    while j >= 1 and name[j] == "::" and IDENTIFIER.match(name[j - 1]):
        parts.insert(0, name[j - 1])
        j -= 2
    return [("::".join(parts), "function")] if j >= 0 else []


def declarators(tokens):
    """The names of "T a, b[3];"; none for a pointer to a function or a definition."""
    names, depth, last = [], 0, None
    for t in tokens + [","]:
        if t == "(" and depth == 0 or t == "=":
            return []
        if t in ("(", "[", "<"):
            depth += 1
        elif t in (")", "]", ">"):
            depth -= 1
        elif depth == 0 and t == ",":
            names += [last] if last else []
            last = None
        elif depth == 0 and IDENTIFIER.match(t):
            last = t
    return names


def defined_name(plain):
    """The qualified name of a demangled symbol of a function or variable ("a::f(int)" is
    "a::f"); None for what no header declares so (templates, vtables, anonymous namespaces)."""
    plain = re.sub(r"\[abi:\w+\]", "", plain)
    name = plain.split("(", 1)[0]
    if not name or " " in name or "<" in name or name.endswith("::"):
        return None
    return name


def headers_above_their_code(root, order, rules, found, tables):
    """Declarations of a header whose every definition is in a higher layer."""
    defined = {}
    for (_, source, layer), (names, _) in zip(found, tables):
        for name in names:
            defined.setdefault(name, (layer, source))
            if layer < defined[name][0]:
                defined[name] = (layer, source)
    plain = demangle(sorted(defined))
    lowest = {}
    for mangled, where in defined.items():
        name = defined_name(plain.get(mangled, mangled))
        if name and (name not in lowest or where[0] < lowest[name][0]):
            lowest[name] = where
    promises = []
    for path in check_layers.sources(root):
        layer = check_layers.layer_of(rules, path)
        if not path.endswith(".h") or layer is None:
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            declarations = header_declarations(f.read())
        for name, kind in declarations:
            if name in lowest and lowest[name][0] > layer:
                promises.append((path, kind, name, order[layer], order[lowest[name][0]],
                                 lowest[name][1]))
    return sorted(set(promises))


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
    return sorted(ups), found, tables


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(here)
    build = os.path.abspath(argv[0]) if argv else os.path.join(root, "build")
    if not os.path.isdir(build):
        sys.exit(f"{build}: no build tree")
    order, rules = check_layers.read_layers(os.path.join(root, "scripts", "layers.txt"))
    ups, found, tables = upward_references(build, order, rules)
    promises = headers_above_their_code(root, order, rules, found, tables)
    for path, kind, name, layer, defined_layer, defined_in in promises:
        print(f"declared below its code: {path} declares the {kind} {name}  "
              f"({layer}, defined in {defined_layer}: {defined_in})")
    plain = demangle(sorted({u[1] for u in ups}))
    for source, name, layer, defined_layer, defined_in in ups:
        print(f"upward reference: {source} -> {plain.get(name, name)}  "
              f"({order[layer]} -> {order[defined_layer]}, defined in {defined_in})")
    if ups:
        kinds = collections.Counter((order[u[2]], order[u[3]]) for u in ups)
        print(f"{len(ups)} upward references from {len({u[0] for u in ups})} files, "
              f"{len({u[1] for u in ups})} symbols: "
              + ", ".join(f"{n} {a} -> {b}" for (a, b), n in kinds.most_common()))
    if promises:
        print(f"{len(promises)} declarations in {len({p[0] for p in promises})} headers "
              "of a layer below their code: declare each in a header of its own layer")
    if ups or promises:
        return 1
    print(f"links hold: 0 upward references in {len(found)} objects, every header's functions "
          "defined in its layer or below")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
