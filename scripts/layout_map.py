#!/usr/bin/env python3
"""The one big layout step for Quillmark, as a dry run: every file of a checkout mapped to a tree
whose top folders are the layers of scripts/layers.txt, the include lines and build paths that
change, and checks that the moved tree keeps the layers and the include graph.

Rule.  A source file keeps the layer scripts/layers.txt gives it today and goes to
        <layer>/<module>/<its path inside its folder>
where <module> is the self-explaining name of the folder it lives in (MODULES below: one name per
folder, the same in every layer, so a module split over layers keeps one name).  A test or test
helper (tests/, testing/) goes beside the highest-layer unit it includes from its own folder or
a folder inside it, or to the folder's own layer when it includes none; test data, README.md,
CMakeLists.txt and other files go to the folder's own layer (the layer the table gives a plain
file of that folder).  The programs of the app layer (app/, iconhelper/, bench/, fuzz/) and
scripts/, docs/, cmake/ stay where they are; the window system's demo joins app/.

  layout_map.py ROOT                     figures only
  layout_map.py ROOT --tsv FILE          also write the mapping, old path TAB new path
  layout_map.py ROOT --apply DIR         also write the moved tree into DIR (must not exist):
                                         files renamed, includes and build paths rewritten, the
                                         seven-line scripts/layers.txt; then check it
  layout_map.py --fix TSV FILE...        after the move: rewrite the include lines of FILE...
                                         (a branch's own new files) that still name old paths,
                                         by the mapping TSV written with --tsv
Nothing is written into ROOT.
"""
import argparse
import collections
import os
import re
import shutil
import subprocess
import sys

LAYERS = ["foundation", "platform", "model", "display", "interaction", "tools", "app"]

# Folder of today -> module name in the target tree (the same under every layer).
MODULES = {
    "kxbase": "basics",
    "kxlog": "logging",
    "kxini": "inifiles",
    "kxmath": "viewframes",
    "modeling/math": "geometry",
    "modeling/base": "base",
    "modeling/base/msglog": "applog",
    "modeling/base/iniutils": "inicache",
    "modeling/base/istring": "strings",
    "modeling/base/store": "toolstore",
    "modeling/base/ticket": "ticket",
    "modeling/base/units": "units",
    "modeling/base/strformat": "textformat",
    "modeling/base/filemgr": "filemgr",
    "modeling/base/globals": "globals",
    "modeling/files/fileio": "filestream",
    "modeling/files": "exchange",
    "modeling/files/lanrekread": "exchange/lanrek",
    "modeling/files/PDFExport": "exchange/pdf",
    "modeling/files/dwgkit": "exchange/dwgkit",
    "modeling/files/iges": "exchange/iges",
    "modeling/files/ClarisCad": "exchange/clariscad",
    "modeling/files/archive3dm": "exchange/archive3dm",
    "modeling/files/oldtoolkit": "exchange/olddxf",
    "modeling/macfiles": "system",
    "modeling/preferences": "preferences",
    "modeling/display": "views",
    "modeling/display/window": "windows",
    "modeling/cad_entities/core": "entities",
    "modeling/cad_entities/curves": "curves",
    "modeling/cad_entities/misc": "annotations",
    "modeling/cad_entities/solids": "solids",
    "modeling/cad_entities/surfaces": "surfaces",
    "modeling/undo": "undo",
    "modeling/dcm": "sketchsolver",
    "modeling/acis": "modeler",
    "modeling/acis/kernel": "kernel",
    "modeling/ui": "ui",
    "modeling/ui/expeval": "ui/expeval",
    "modeling/ui/events": "ui/events",
    "modeling/ui/quickbar": "ui/quickbar",
    "modeling/ui/snap": "ui/snap",
    "modeling/dialogs": "dialogs",
    "modeling/dialogs/convert": "dialogs/convert",
    "modeling/dialogs/dlglog": "dialogs/logs",
    "modeling/misc": "selection",
    "modeling/misc/xform": "transform",
    "modeling/misc/inst": "instances",
    "modeling/misc/corner": "corners",
    "modeling/misc/verify": "verify",
    "modeling/dimensions": "dimensions",
    "modeling/drafting": "drafting",
    "modeling/drafting/auxview": "drawingviews",
    "modeling/photorender": "render",
    "modeling/photorender/engine": "render/engine",
}
# Whole folders that move as they are (the demo is a program of the app layer).
WHOLE = {"modeling/macfiles/demo": "app/windemo"}
# Folders that stay: the app layer's programs and the project's own tooling.
STAYS = ("app/", "iconhelper/", "bench/", "fuzz/", "scripts/", "docs/", "cmake/", ".ci/")
# Lines that name the old folders by word rather than by path: rewritten as a whole, each checked
# to be there once (the strings check's glob keeps its file set: every source of today's
# modeling/, which in the moved tree is the six layers without the former kx* folders).
SPECIAL = {
    "modeling/base/istring/CMakeLists.txt": [
        ("set(QM_STRINGIDS_H ${QM_STRINGIDS_DIR}/modeling/base/istring/stringids.h)",
         "set(QM_STRINGIDS_H ${QM_STRINGIDS_DIR}/foundation/strings/stringids.h)"),
        ("make_directory ${QM_STRINGIDS_DIR}/modeling/base/istring\n",
         "make_directory ${QM_STRINGIDS_DIR}/foundation/strings\n"),
    ],
    # folders whose files went to several places, named where the lines' own files went
    "app/tests/damagedimport_app_test.cpp": [
        ('std::string(QM_SOURCE_ROOT) + "/modeling/files/";',
         'std::string(QM_SOURCE_ROOT) + "/model/exchange/";'),
    ],
    "modeling/drafting/auxview.h": [
        ("// modeling/drafting/auxview/; this header", "// model/drawingviews/; this header"),
    ],
    "modeling/drafting/auxview/CMakeLists.txt": [
        ("bench_gei_display in modeling/acis,", "bench_gei_display in model/modeler,"),
    ],
    # the link check's cases: CMake's "__" climbs out of the case's folder, which is one level
    # less deep in the moved tree (the folder itself is rewritten as a path)
    "scripts/tests/check_links_test.py": [
        ('"model/entities", "__/__/undo/undo.cpp",', '"model/entities", "__/__/model/undo/undo.cpp",'),
        ('("a fuzz source three folders up", "model/annotations", "__/__/__/fuzz/x.cpp",',
         '("a fuzz source two folders up", "model/annotations", "__/__/fuzz/x.cpp",'),
    ],
    "scripts/check_names.py": [
        ('os.path.join(root, "modeling", "ui", "menuids.h")',
         'os.path.join(root, "foundation", "ui", "menuids.h")'),
        ('sources(root, ("app", "modeling", "bench", "fuzz"))',
         'sources(root, ("app", "foundation", "platform", "model", "display", "interaction",'
         ' "tools", "bench", "fuzz"))'),
    ],
    "app/CMakeLists.txt": [
        ("file(GLOB_RECURSE QM_STRING_SOURCES CONFIGURE_DEPENDS ${QM_ROOT}/modeling/*.cpp"
         " ${QM_ROOT}/modeling/*.h\n",
         "file(GLOB_RECURSE QM_STRING_SOURCES CONFIGURE_DEPENDS"
         + "".join(f" ${{QM_ROOT}}/{l}/*.cpp ${{QM_ROOT}}/{l}/*.h" for l in
                   ("foundation", "platform", "model", "display", "interaction", "tools"))
         + "\n"),
        ('list(FILTER QM_STRING_SOURCES EXCLUDE REGEX "/(tests|testing)/")\n',
         'list(FILTER QM_STRING_SOURCES EXCLUDE REGEX "/(tests|testing)/")\n'
         'list(FILTER QM_STRING_SOURCES EXCLUDE REGEX'
         ' "/foundation/(basics|logging|inifiles|viewframes)/")\n'),
    ],
}
NEW_TABLE = """# The layers of the code, lowest first: a file may include headers of its own layer and of the
# layers below it. Each top folder is one layer; the app layer is the programs. Tests and test
# helpers (tests/, testing/) are programs of their own and are not checked.
# scripts/check_layers.py reads this table and fails on any include that runs up it.

foundation: foundation/**
platform: platform/**
model: model/**
display: display/**
interaction: interaction/**
tools: tools/**
app: app/** iconhelper/** bench/** fuzz/**
"""
# Headers the build writes (not in the checkout), by the path they are included with: they move
# with the folder that generates them.
GENERATED = {"modeling/base/istring/stringids.h": "foundation/strings/stringids.h"}
INCLUDE = re.compile(r'^(\s*#\s*include\s+")([^"]+)(".*)$')
OLD_ROOTS = r"(?:modeling|kxbase|kxlog|kxini|kxmath)"
PATH_TOKEN = re.compile(r"(?<![\w.-])((?:/?\.\./)*/?" + OLD_ROOTS + r"/[\w./-]*[\w])")
SOURCE_EXT = (".cpp", ".h", ".inc")
TEXT_EXT = (".cpp", ".h", ".inc", ".py", ".sh", ".cmake", ".md")
NO_TEXT = ("fuzz/corpus/",)  # seeds are data: never rewritten


def load_checker(root):
    sys.dont_write_bytecode = True  # nothing is written into ROOT, not even a __pycache__
    sys.path.insert(0, os.path.join(root, "scripts"))
    import check_layers  # the project's own table reader and matcher
    return check_layers


def owning_folder(path):
    """The folder of MODULES (or WHOLE) a path lies in, and the path inside it."""
    parts = path.split("/")
    for i in range(len(parts) - 1, 0, -1):
        folder = "/".join(parts[:i])
        if folder in WHOLE or folder in MODULES:
            return folder, "/".join(parts[i:])
    return None, path


def is_test(rest):
    return rest.split("/")[0] in ("tests", "testing")


def resolve(include, includer, tree):
    """The file a quoted include names: beside the includer first, then from the root."""
    beside = os.path.normpath(os.path.join(os.path.dirname(includer), include))
    if beside in tree:
        return beside, "beside"
    if include in tree:
        return include, "root"
    return None, None


def includes_of(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="surrogateescape") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line.rstrip("\n"))
            if m:
                yield number, m.group(2)


def build_mapping(root, cl):
    order, rules = cl.read_layers(os.path.join(root, "scripts", "layers.txt"))
    files = subprocess.check_output(["git", "-C", root, "ls-files"], text=True).split("\n")
    files = [f for f in files if f]
    tree = set(files)
    layer = {}
    for f in files:
        got = cl.layer_of(rules, f)
        layer[f] = order[got] if got is not None else None
    mapping, why = {}, {}
    tests = []
    for f in files:
        if f.startswith(STAYS) or "/" not in f:
            mapping[f], why[f] = f, "stays"
            continue
        folder, rest = owning_folder(f)
        if folder is None:
            sys.exit(f"{f}: no folder of the module table holds it")
        if folder in WHOLE:
            mapping[f], why[f] = WHOLE[folder] + "/" + rest, "whole folder"
            continue
        if is_test(rest) and f.endswith(SOURCE_EXT):
            tests.append((f, folder, rest))
            continue
        own = layer[f]
        if own is None:
            sys.exit(f"{f}: no layer in scripts/layers.txt holds it")
        mapping[f] = f"{own}/{MODULES[folder]}/{rest}"
        if f.endswith(SOURCE_EXT) and not is_test(rest):
            why[f] = "source: its layer today"
        else:
            why[f] = "folder's own layer"
    # Tests: beside the highest unit they include of their own folder or of a folder inside it
    # (helpers in testing/ first, so that a test including a helper can follow it); ties go to
    # their own folder.
    tests.sort(key=lambda t: 0 if t[2].startswith("testing/") else 1)
    for f, folder, rest in tests:
        best = None  # (layer index, own folder first, module)
        for _, inc in includes_of(root, f):
            target, _ = resolve(inc, f, tree)
            if target is None:
                continue
            tf, trest = owning_folder(target)
            if tf is None or not (tf == folder or tf.startswith(folder + "/")) or tf in WHOLE:
                continue
            if is_test(trest):
                got, module = mapping.get(target, "").split("/")[0], MODULES[folder]
            else:
                got, module = layer[target], MODULES[tf]
            if got not in LAYERS:
                continue
            key = (LAYERS.index(got), tf == folder, module)
            if best is None or key[:2] > best[:2]:
                best = key
        if best is None:
            mapping[f] = f"{layer[f] or LAYERS[0]}/{MODULES[folder]}/{rest}"
            why[f] = "test: folder's own layer"
        else:
            mapping[f] = f"{LAYERS[best[0]]}/{best[2]}/{rest}"
            why[f] = "test: beside the highest unit it includes"
    return files, tree, mapping, why, layer, order, rules


def rewrite_includes(root, files, tree, mapping):
    """Per file, the include lines whose text changes: (line number, old text, new text)."""
    changes, unresolved, styles = {}, 0, collections.Counter()
    for f in files:
        if not f.endswith(SOURCE_EXT):
            continue
        new_f = mapping[f]
        for number, inc in includes_of(root, f):
            target, how = resolve(inc, f, tree)
            if target is None and inc in GENERATED:
                changes.setdefault(f, []).append((number, inc, GENERATED[inc]))
                styles["generated header"] += 1
                continue
            if target is None:
                unresolved += 1
                continue
            new_t = mapping[target]
            if how == "beside" and os.path.dirname(new_t) == os.path.dirname(new_f):
                text = os.path.relpath(new_t, os.path.dirname(new_f))
            elif how == "beside":
                text = new_t
                styles["beside -> root"] += 1
            else:
                text = new_t
            if text != inc:
                changes.setdefault(f, []).append((number, inc, text))
    return changes, unresolved, styles


def map_token(token, base, tree, mapping, dirs, files_only=False, data_fallback=True):
    """A path token of today (file or folder, from the root or from base) in the moved tree:
    (new path or None, what it named or None). A folder maps when its files land in one folder,
    or, failing that, when its data files (not sources) do."""
    lead = re.match(r"^((?:/?\.\./)*/?)", token).group(1)
    bare = token[len(lead):]
    for cand in (bare, os.path.normpath(os.path.join(base, token)) if base else None):
        if cand is None:
            continue
        if cand in GENERATED:
            return GENERATED[cand], cand
        if cand in tree:
            return mapping[cand], cand
        if cand in dirs and not files_only:
            groups = [dirs[cand]]
            if data_fallback:
                groups.append([f for f in dirs[cand] if not f.endswith(SOURCE_EXT)])
            for group in groups:
                images = set()
                for f in group:
                    tail = f[len(cand):]
                    images.add(mapping[f][: -len(tail)] if mapping[f].endswith(tail) else None)
                if len(images) == 1 and None not in images:
                    return images.pop(), cand
            return None, cand
        if cand in dirs:
            return None, cand
    return None, None


def folder_index(files):
    dirs = collections.defaultdict(list)
    for f in files:
        parts = f.split("/")
        for i in range(1, len(parts)):
            dirs["/".join(parts[:i])].append(f)
    return dirs


def build_dir_of(token, tree, mapping):
    """A build-tree path (build/<source folder>/<target>): the source folder part moves where
    that folder's CMakeLists.txt goes."""
    parts = token.split("/")
    for i in range(len(parts), 0, -1):
        cm = "/".join(parts[:i]) + "/CMakeLists.txt"
        if cm in tree:
            return "/".join([os.path.dirname(mapping[cm])] + parts[i:])
    return None


def comment_start(line, in_block):
    """Where a C++ line's comment text starts (len(line) if it has none), for a line that is not
    inside a string; in_block says the line opens inside a /* */ comment."""
    if in_block:
        return 0
    stripped = line.lstrip()
    if stripped.startswith(("//", "/*", "* ", "*/")) or stripped == "*":
        return 0
    quote = None
    i = 0
    while i < len(line):
        c = line[i]
        if quote:
            if c == "\\":
                i += 1
            elif c == quote:
                quote = None
        elif c in "\"'":
            quote = c
        elif line.startswith(("//", "/*"), i):
            return i
        i += 1
    return len(line)


def rewrite_texts(root, files, tree, mapping, dirs, synthetic=None):
    """Path tokens in code strings, scripts and documents: rewritten when they name a file or a
    folder of today (in C++ only files: a folder's name in a string is a log source name);
    kept when they name nothing, such as the log's source names."""
    rewritten, kept, ambiguous = collections.Counter(), collections.Counter(), []
    new_text = {}
    for f in files:
        if f.startswith(NO_TEXT) or f == "scripts/layers.txt" or f.endswith("CMakeLists.txt"):
            continue
        if not (f.endswith(TEXT_EXT) or f == ".ci/run"):
            continue
        code = f.endswith(SOURCE_EXT)
        with open(os.path.join(root, f), encoding="utf-8", errors="surrogateescape") as fh:
            lines = fh.read().split("\n")
        out, touched = [], False
        in_block = False
        # A folder's README is titled by its folder: the title follows the file.
        if f.endswith("README.md") and lines and lines[0] == "# " + os.path.dirname(f):
            if os.path.dirname(mapping[f]) != os.path.dirname(f):
                lines[0] = "# " + os.path.dirname(mapping[f])
                rewritten[f] += 1
                touched = True
            out.append(lines[0])
            lines = lines[1:]
        for line in lines:
            if code and INCLUDE.match(line):
                out.append(line)
                continue
            # in C++, a path in a comment is a path as in a document (files and folders)
            opens = comment_start(line, in_block) if code else len(line)
            if code:
                tail = line[opens:] if opens < len(line) else ""
                if in_block:
                    in_block = "*/" not in line
                elif "/*" in tail[:2] or line.lstrip().startswith("/*"):
                    in_block = "*/" not in tail[2:]

            def sub(m):
                nonlocal touched
                tok = m.group(1)
                before = line[: m.start()]
                if re.search(r"(^|[^\w])build(-asan)?/$", before):
                    new = build_dir_of(tok, tree, mapping)
                    if new and new != tok:
                        rewritten[f] += 1
                        touched = True
                        return new
                    kept[f] += 1
                    return tok
                in_comment = code and m.start() >= opens
                quoted = (code and not in_comment
                          and line[: m.start()].replace('\\"', "").count('"') % 2 == 1)
                lead = re.match(r"^((?:/?\.\./)*/?)", tok).group(1)
                if quoted and not lead:
                    # a bare path in a C++ string is a name the program prints (the log's source
                    # names); only a path joined to a folder ("/...", "/../...") is a path
                    kept[f] += 1
                    return tok
                # in C++ code a folder's name is a path only joined to a folder (a test's data
                # beside the source root); a comment names files and folders as a document does
                files_only = code and not in_comment and not (quoted and lead)
                # (a comment in code speaks of the sources: a split folder is not its data's)
                new, old = map_token(tok, None, tree, mapping, dirs, files_only=files_only,
                                     data_fallback=not in_comment)
                if new is None and f.startswith("scripts/tests/") and synthetic is not None:
                    # a made-up file of a check's own test: placed by the same rule as a real one
                    new = synthetic(tok)
                if new is None and old is not None and not files_only:
                    ambiguous.append(f"{f}: {tok}")
                    return tok
                if new is None:
                    kept[f] += 1
                    return tok
                if lead + new != tok:
                    rewritten[f] += 1
                    touched = True
                return lead + new
            out.append(PATH_TOKEN.sub(sub, line))
        if touched:
            new_text[f] = "\n".join(out)
    return rewritten, kept, ambiguous, new_text


CMAKE_TOKEN = re.compile(r'(?<![\w${}/.-])(\$\{(?:QM_ROOT|CMAKE_CURRENT_SOURCE_DIR|CMAKE_SOURCE_DIR)\}/)?'
                         r'([\w.+-]+(?:/[\w.+-]+)*)')


def rewrite_cmake(root, files, tree, mapping, dirs):
    """Each CMakeLists.txt of a moved folder goes to its folder's own layer; its source and path
    tokens are rewritten relative to where it lands, or from ${QM_ROOT} when they land elsewhere."""
    result, stats, flagged = {}, collections.Counter(), []
    for f in files:
        if not f.endswith("CMakeLists.txt") or f == "CMakeLists.txt":
            continue
        old_dir, new_dir = os.path.dirname(f), os.path.dirname(mapping[f])
        with open(os.path.join(root, f), encoding="utf-8") as fh:
            text = fh.read()

        def sub(m):
            prefix, tok = m.group(1) or "", m.group(2)
            if not re.search(r"[A-Za-z0-9]", tok):
                return m.group(0)
            if prefix and "CMAKE_CURRENT_SOURCE_DIR" not in prefix:
                base_tok = tok  # from the root
                if base_tok in tree or base_tok in dirs:
                    new, _ = map_token(base_tok, None, tree, mapping, dirs)
                    if new is None:
                        flagged.append(f"{f}: {prefix}{tok}")
                        return m.group(0)
                    if new != base_tok:
                        stats["root paths"] += 1
                    return prefix + new
                return m.group(0)
            cand = os.path.normpath(os.path.join(old_dir, tok))
            if cand not in tree and cand not in dirs:
                return m.group(0)
            if cand not in tree and not prefix and "/" not in tok and "." not in tok:
                # a bare word that happens to be a folder name (a target, a keyword): only
                # add_subdirectory arguments are folders, and those are checked below
                if not re.search(r"add_subdirectory\(\s*" + re.escape(tok) + r"\s*\)", text):
                    return m.group(0)
            new, _ = map_token(cand, None, tree, mapping, dirs)
            if new is None:
                flagged.append(f"{f}: {tok}")
                return m.group(0)
            rel = os.path.relpath(new, new_dir)
            if rel.startswith(".."):
                stats["sources from elsewhere"] += 1
                return "${QM_ROOT}/" + new
            if rel != tok or prefix:
                stats["sources renamed"] += 1
            return (prefix + rel) if prefix else rel
        new_text = CMAKE_TOKEN.sub(sub, text)
        # A comment names folders and files from the root, as a document does.
        lines = new_text.split("\n")
        for i, line in enumerate(lines):
            hash_at = line.find("#")
            if hash_at < 0:
                continue

            def comment_sub(m):
                new, _ = map_token(m.group(1), None, tree, mapping, dirs)
                if new is None:
                    flagged.append(f"{f}: {m.group(1)} (comment)")
                    return m.group(1)
                stats["comment paths"] += 1
                return re.match(r"^((?:/?\.\./)*/?)", m.group(1)).group(1) + new
            lines[i] = line[:hash_at] + PATH_TOKEN.sub(comment_sub, line[hash_at:])
        new_text = "\n".join(lines)
        if new_text != text or f != mapping[f]:
            result[f] = new_text
    # The root's folder list.
    with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as fh:
        top = fh.read()

    def folder_sub(m):
        d = m.group(1)
        cm = d + "/CMakeLists.txt"
        if cm in mapping and mapping[cm] != cm:
            stats["root folder list"] += 1
            return m.group(0).replace(d, os.path.dirname(mapping[cm]))
        return m.group(0)
    result["CMakeLists.txt"] = re.sub(r"(?m)^\s+((?:modeling|kx)[\w/]*)\s*$", folder_sub, top)
    return result, stats, flagged


def table_figures(root):
    lines = patterns = exceptions = lines_with_exc = 0
    with open(os.path.join(root, "scripts", "layers.txt"), encoding="utf-8") as f:
        for line in f:
            lines += 1
            body = line.split("#", 1)[0].strip()
            if not body:
                continue
            pats = body.partition(":")[2].split()
            patterns += len(pats)
            exc = [p for p in pats if not p.endswith("/**")]
            exceptions += len(exc)
            lines_with_exc += bool(exc)
    return lines, patterns, exceptions, lines_with_exc


def apply(root, out, files, mapping, changes, texts, cmake):
    if os.path.exists(out):
        sys.exit(f"{out} exists; give a new folder")
    for f in files:
        dst = os.path.join(out, mapping[f])
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        src = os.path.join(root, f)
        if f in cmake:
            with open(dst, "w", encoding="utf-8") as fh:
                fh.write(cmake[f])
        elif f == "scripts/layers.txt":
            with open(dst, "w", encoding="utf-8") as fh:
                fh.write(NEW_TABLE)
        elif f in changes or f in texts:
            if f in texts:
                lines = texts[f].split("\n")
            else:
                with open(src, encoding="utf-8", errors="surrogateescape") as fh:
                    lines = fh.read().split("\n")
            for number, old, new in changes.get(f, []):
                m = INCLUDE.match(lines[number - 1])
                assert m and m.group(2) == old, (f, number)
                lines[number - 1] = m.group(1) + new + m.group(3)
            with open(dst, "w", encoding="utf-8", errors="surrogateescape") as fh:
                fh.write("\n".join(lines))
        else:
            shutil.copy2(src, dst)


def cmake_paths(base, tree_files):
    """Path tokens of every CMakeLists.txt under base that name no file or folder of the tree:
    (files, tokens looked at, tokens that name nothing)."""
    dirs = folder_index(tree_files)
    looked = missing = 0
    for f in tree_files:
        if not f.endswith("CMakeLists.txt"):
            continue
        d = os.path.dirname(f)
        with open(os.path.join(base, f), encoding="utf-8") as fh:
            text = fh.read()
        for m in re.finditer(r"(\$\{QM_ROOT\}/|\$\{CMAKE_SOURCE_DIR\}/|\$\{CMAKE_CURRENT_SOURCE_DIR\}/)?"
                             r"((?:[\w.+-]+/)*[\w+-]+\.(?:cpp|h|inc|py|sh|cmake|png|ps|vq3|txt|tga|ini))\b",
                             text):
            prefix, tok = m.group(1) or "", m.group(2)
            if prefix in ("${QM_ROOT}/", "${CMAKE_SOURCE_DIR}/"):
                cand = tok
            else:
                cand = os.path.normpath(os.path.join(d, tok))
            if "#" in text[text.rfind("\n", 0, m.start()) + 1: m.start()]:
                continue  # a comment
            looked += 1
            missing += cand not in tree_files and cand not in dirs
    return looked, missing


def check(root, out, files, tree, mapping, cl):
    """The moved tree keeps the layers and the include graph."""
    problems = []
    new_tree = {mapping[f] for f in files}
    back = {v: k for k, v in mapping.items()}
    edges_old = edges_new = 0
    for f in files:
        if not f.endswith(SOURCE_EXT):
            continue
        old = [(n, resolve(i, f, tree)[0]) for n, i in includes_of(root, f)]
        new = [(n, resolve(i, mapping[f], new_tree)[0]) for n, i in includes_of(out, mapping[f])]
        for (n1, t1), (n2, t2) in zip(old, new):
            if t1 is None and t2 is None:
                continue
            edges_old += t1 is not None
            edges_new += t2 is not None
            if t1 is None or t2 is None or back.get(t2) != t1:
                problems.append(f"{f}:{n1}: include of {t1} became {t2}")
    result = subprocess.run([sys.executable, os.path.join(root, "scripts", "check_layers.py"), out],
                            capture_output=True, text=True)
    before = subprocess.run([sys.executable, os.path.join(root, "scripts", "check_layers.py"), root],
                            capture_output=True, text=True)
    return problems, edges_old, edges_new, before, result


def fix(tsv, paths):
    table = {}
    with open(tsv, encoding="utf-8") as fh:
        for line in fh:
            if line.startswith("#"):
                continue
            old, new, _ = line.rstrip("\n").split("\t")
            table[old] = new
    table.update(GENERATED)
    total = 0
    for path in paths:
        with open(path, encoding="utf-8", errors="surrogateescape") as fh:
            lines = fh.read().split("\n")
        n = 0
        for i, line in enumerate(lines):
            m = INCLUDE.match(line)
            if m and m.group(2) in table:
                lines[i] = m.group(1) + table[m.group(2)] + m.group(3)
                n += 1
        if n:
            with open(path, "w", encoding="utf-8", errors="surrogateescape") as fh:
                fh.write("\n".join(lines))
        print(f"{path}: {n} include lines rewritten")
        total += n
    return 0


def main(argv):
    if argv[:1] == ["--fix"]:
        return fix(argv[1], argv[2:])
    ap = argparse.ArgumentParser()
    ap.add_argument("root")
    ap.add_argument("--tsv")
    ap.add_argument("--apply")
    args = ap.parse_args(argv)
    root = os.path.abspath(args.root)
    cl = load_checker(root)
    files, tree, mapping, why, layer, order, rules = build_mapping(root, cl)
    dirs = folder_index(files)
    assert len(set(mapping.values())) == len(mapping), "two files land on one path"
    changes, unresolved, styles = rewrite_includes(root, files, tree, mapping)
    def synthetic(path):
        folder, rest = owning_folder(path)
        got = cl.layer_of(rules, path)
        if folder is None or folder in WHOLE or got is None:
            return None
        return f"{order[got]}/{MODULES[folder]}/{rest}"
    texts = rewrite_texts(root, files, tree, mapping, dirs, synthetic)
    cmake, cstats, cflagged = rewrite_cmake(root, files, tree, mapping, dirs)

    rewritten_t, kept_t, ambiguous_t, new_text = texts
    for f, pairs in SPECIAL.items():
        if f in cmake:
            text = cmake[f]
        elif f in new_text:
            text = new_text[f]
        else:
            with open(os.path.join(root, f), encoding="utf-8") as fh:
                text = fh.read()
        for old, new in pairs:
            assert text.count(old) == 1, (f, old)
            text = text.replace(old, new)
        if f.endswith("CMakeLists.txt"):
            cmake[f] = text
        else:
            new_text[f] = text
    # The strings check's glob finds the same sources in the moved tree.
    old_glob = {mapping[f] for f in files if f.startswith(("modeling/", "app/")) and f.endswith((".cpp", ".h"))
                and not re.search("/(tests|testing)/", f)}
    new_glob = {mapping[f] for f in files if mapping[f].split("/")[0] in LAYERS
                and mapping[f].endswith((".cpp", ".h")) and not re.search("/(tests|testing)/", mapping[f])
                and not re.search("^foundation/(basics|logging|inifiles|viewframes)/", mapping[f])}
    moved = [f for f in files if mapping[f] != f]
    kinds = collections.Counter(why[f] for f in moved)
    include_lines = sum(len(v) for v in changes.values())
    all_includes = sum(1 for f in files if f.endswith(SOURCE_EXT) for _ in includes_of(root, f))
    print(f"files in the checkout: {len(files)}; moved: {len(moved)}")
    for k, v in kinds.most_common():
        print(f"  {v:5} {k}")
    print(f"include lines: {all_includes}; rewritten: {include_lines} in {len(changes)} files"
          f" ({unresolved} name files outside the tree and stay)")
    for k, v in styles.items():
        print(f"  {v:5} include lines of kind: {k}")
    lines, patterns, exc, lwe = table_figures(root)
    print(f"scripts/layers.txt today: {lines} lines, {patterns} patterns, {exc} of them naming"
          f" files or one level of a folder (exceptions) on {lwe} lines")
    print(f"scripts/layers.txt after: {len([l for l in NEW_TABLE.splitlines() if l and not l.startswith('#')])}"
          " lines, one whole top folder each, 0 exceptions")
    # Modules per layer, and islands (a module with one or two sources in a layer).
    per = collections.defaultdict(collections.Counter)
    for f in files:
        new = mapping[f]
        top = new.split("/")[0]
        if top in LAYERS[:-1] and f.endswith(SOURCE_EXT) and not is_test(owning_folder(f)[1]):
            folder, _ = owning_folder(f)
            per[top][MODULES[folder]] += 1
    islands = [(t, m, n) for t in per for m, n in per[t].items() if n <= 2]
    split = collections.defaultdict(set)
    for t in per:
        for m in per[t]:
            split[m].add(t)
    print("sources per layer folder: " + ", ".join(
        f"{t} {sum(per[t].values())} in {len(per[t])} modules" for t in LAYERS[:-1]))
    print(f"modules in more than one layer: {sum(1 for m in split if len(split[m]) > 1)}"
          f" of {len(split)}; islands (1-2 sources of a module in a layer): {len(islands)}")
    for t, m, n in sorted(islands):
        print(f"    {t}/{m}: {n}")
    rewritten, kept, ambiguous = rewritten_t, kept_t, ambiguous_t
    print(f"lines rewritten by name (SPECIAL): {sum(len(v) for v in SPECIAL.values())};"
          f" the strings check's glob (with app/) finds {len(new_glob)}"
          f" sources, today's {len(old_glob)}; the same: {old_glob == new_glob}")
    print(f"path tokens in strings, scripts and documents: {sum(rewritten.values())} rewritten in"
          f" {len(rewritten)} files; {sum(kept.values())} kept (they name no file: the log's"
          f" source names); {len(ambiguous)} ambiguous (a folder now split)")
    for a in ambiguous:
        print(f"    {a}" + ("  (rewritten by SPECIAL)" if a.startswith(tuple(SPECIAL)) else ""))
    print(f"CMakeLists.txt: {sum(1 for f in cmake if f != 'CMakeLists.txt' and mapping[f] != f)} moved;"
          + ", ".join(f" {k} {v}" for k, v in cstats.items()) + f"; flagged {len(cflagged)}")
    for c in cflagged:
        print(f"    {c}" + ("  (rewritten by SPECIAL)" if c.startswith(tuple(SPECIAL)) else ""))
    if args.tsv:
        with open(args.tsv, "w", encoding="utf-8") as fh:
            fh.write("# old path\tnew path\trule\n")
            for f in files:
                if mapping[f] != f:
                    fh.write(f"{f}\t{mapping[f]}\t{why[f]}\n")
    if args.apply:
        apply(root, args.apply, files, mapping, changes, new_text, cmake)
        problems, eo, en, before, after = check(root, args.apply, files, tree, mapping, cl)
        print(f"moved tree written; include edges resolved before {eo}, after {en};"
              f" changed targets: {len(problems)}")
        for p in problems[:20]:
            print(f"    {p}")
        lo, mo = cmake_paths(root, files)
        ln, mn = cmake_paths(args.apply, sorted(mapping[f] for f in files))
        print(f"CMake path tokens: today {lo} looked at, {mo} name nothing in the tree;"
              f" moved {ln} looked at, {mn} name nothing")
        print("check_layers today: " + before.stdout.strip().splitlines()[0])
        print("check_layers moved: " + (after.stdout.strip().splitlines() or ["?"])[0]
              + f" (exit {after.returncode})")
        if after.returncode:
            print(after.stdout[:2000])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
