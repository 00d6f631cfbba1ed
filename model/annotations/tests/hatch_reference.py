"""Hatches polygons with ezdxf for comparison with our own scan lines.

Input (a file): the first line holds the line angle in degrees and the spacing, then each
polygon as its point count followed by that many "x y" lines. Prints one "x1 y1 x2 y2" line per
segment. --count prints only the number of segments; --load-only reads the input and stops
(the cost of starting the interpreter, importing and reading, to subtract from a timing).
"""
import sys

from ezdxf.math import Vec2
from ezdxf.render.hatching import HatchBaseLine, hatch_polygons


def read(path):
    with open(path) as f:
        words = f.read().split()
    angle, spacing = float(words[0]), float(words[1])
    at, polygons = 2, []
    while at < len(words):
        n = int(words[at])
        at += 1
        pts = [Vec2(float(words[at + 2 * i]), float(words[at + 2 * i + 1])) for i in range(n)]
        at += 2 * n
        polygons.append(pts)
    return angle, spacing, polygons


def main():
    flags = [a for a in sys.argv[1:] if a.startswith("--")]
    path = [a for a in sys.argv[1:] if not a.startswith("--")][0]
    angle, spacing, polygons = read(path)
    if "--load-only" in flags:
        return
    baseline = HatchBaseLine(
        Vec2(0, 0), Vec2.from_deg_angle(angle), Vec2.from_deg_angle(angle + 90) * spacing
    )
    lines = hatch_polygons(baseline, polygons)
    if "--count" in flags:
        print(sum(1 for _ in lines))
        return
    out = sys.stdout
    for line in lines:
        out.write("%r %r %r %r\n" % (line.start.x, line.start.y, line.end.x, line.end.y))


if __name__ == "__main__":
    main()
