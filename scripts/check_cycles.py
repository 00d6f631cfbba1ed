#!/usr/bin/env python3
"""Fails when the biggest include loop of a layer grows past its ceiling (scripts/cycles.txt).

A unit is a source without its extension (x.h and x.cpp are one unit); unit a ties to unit b
when a file of a includes a header of b. A loop is a set of units each of which reaches every
other through such ties (a strongly connected component): none of them can be read, built or
tested apart from the rest. Only ties inside one layer count; the layer check keeps the others
pointing down. A loop smaller than its ceiling passes and asks for the ceiling to come down,
so that the table only ever shrinks.

  check_cycles.py [ROOT]            check the tree at ROOT (default: the repository)
  check_cycles.py --show LAYER      print the units of the layer's biggest loop
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def unit(path):
    return os.path.splitext(path)[0]


def include_graph(root, files):
    """unit -> the units of the same file set its files include."""
    present = set(files)
    graph = {unit(p): set() for p in files}
    for path in files:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for target in INCLUDE.findall(f.read()):
                if target in present and unit(target) != unit(path):
                    graph[unit(path)].add(unit(target))
    return graph


def biggest_loop(graph):
    """The largest strongly connected component (Tarjan's, without recursion)."""
    index, low, on_stack, stack, best = {}, {}, set(), [], []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, edges = work[-1]
            advanced = False
            for nxt in edges:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter
                    counter += 1
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(graph[nxt]))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > len(best):
                    best = sorted(component)
    return best if len(best) > 1 else []


def read_ceilings(path):
    ceilings = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].split()
            if not line:
                continue
            if len(line) != 2 or not line[1].isdigit():
                sys.exit(f"{path}:{number}: expected 'layer units'")
            ceilings[line[0]] = int(line[1])
    return ceilings


def layer_loops(root):
    order, rules = check_layers.read_layers(os.path.join(root, "scripts", "layers.txt"))
    files = {}
    for path in check_layers.sources(root):
        layer = check_layers.layer_of(rules, path)
        if layer is not None:
            files.setdefault(order[layer], []).append(path)
    return {name: biggest_loop(include_graph(root, files.get(name, []))) for name in order}


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    if argv[:1] == ["--show"] and len(argv) == 2:
        for member in layer_loops(os.path.dirname(here)).get(argv[1], []):
            print(member)
        return 0
    root = os.path.abspath(argv[0]) if argv else os.path.dirname(here)
    ceilings = read_ceilings(os.path.join(root, "scripts", "cycles.txt"))
    status = 0
    for layer, loop in layer_loops(root).items():
        ceiling = ceilings.get(layer, 0)
        size = len(loop)
        if size > ceiling:
            print(f"{layer}: the biggest include loop has {size} units, over its ceiling of "
                  f"{ceiling} in scripts/cycles.txt; cut the new tie (check_cycles.py --show "
                  f"{layer} lists the loop)")
            status = 1
        elif size < ceiling:
            print(f"{layer}: the biggest include loop has {size} units, below its ceiling of "
                  f"{ceiling}: lower the ceiling in scripts/cycles.txt to {size}")
        else:
            print(f"{layer}: the biggest include loop has {size} units (ceiling {ceiling})")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
