#!/usr/bin/python3
"""Writes a mixed R2000 drawing with ezdxf and prints the seconds ezdxf.readfile takes on it.

Usage: links_dxf.py OUT.dxf COUNT [render]. Of every ten entities three are lines (one of them
measured by the group's dimension), one a circle, one an arc, one a text, one a lightweight
polyline, two references to one of five blocks (turned and scaled) and one a linear dimension
with a block of its own: rendered by ezdxf with render, else made here (two lines and a text),
which is quicker for the largest drawings; then only with render is ezdxf's reading timed (0 is
printed otherwise). A file already there of that count and kind is kept.
"""
import os
import sys
import time

import ezdxf


def write(path, count, render):
    doc = ezdxf.new("R2000", setup=True)
    blocks = []
    for b in range(5):
        name = "PART%d" % b
        block = doc.blocks.new(name)
        block.add_line((0, 0), (1 + b, 0))
        block.add_line((1 + b, 0), (1 + b, 1))
        block.add_circle((0.5, 0.5), 0.25)
        blocks.append(name)
    msp = doc.modelspace()
    for g in range(count // 10):
        x, y = (g % 300) * 12.0, (g // 300) * 12.0
        msp.add_line((x, y), (x + 4, y))
        msp.add_line((x, y + 1), (x + 4, y + 2))
        msp.add_line((x, y + 3), (x + 1, y + 5))
        msp.add_circle((x + 6, y + 2), 1.5)
        msp.add_arc((x + 9, y + 2), 1.0, 10, 200)
        msp.add_text("G%d" % g, dxfattribs={"height": 0.5, "insert": (x, y + 6)})
        msp.add_lwpolyline([(x + 5, y + 6), (x + 7, y + 6), (x + 7, y + 8)])
        for k in range(2):
            msp.add_blockref(blocks[(2 * g + k) % 5], (x + 2 + 4 * k, y + 9),
                             dxfattribs={"rotation": 15.0 * k, "xscale": 1 + k, "yscale": 1 + k})
        if render:
            msp.add_linear_dim(base=(x, y - 1), p1=(x, y), p2=(x + 4, y)).render()
            continue
        picture = doc.blocks.new_anonymous_block(type_char="D")
        picture.add_line((x, y - 1), (x + 4, y - 1))
        picture.add_line((x, y), (x, y - 1.2))
        picture.add_text("4", dxfattribs={"height": 0.25, "insert": (x + 2, y - 0.9)})
        msp.new_entity("DIMENSION", dxfattribs={
            "geometry": picture.name, "dimstyle": "Standard", "dimtype": 32,
            "defpoint": (x + 4, y - 1), "text_midpoint": (x + 2, y - 0.9),
            "defpoint2": (x, y), "defpoint3": (x + 4, y), "angle": 0})
    doc.saveas(path)


def main():
    path, count = sys.argv[1], int(sys.argv[2])
    render = len(sys.argv) > 3 and sys.argv[3] == "render"
    stamp = path + ".count"
    kind = "%d %d" % (count, render)
    if not (os.path.exists(path) and os.path.exists(stamp) and open(stamp).read() == kind):
        write(path, count, render)
        with open(stamp, "w") as f:
            f.write(kind)
    if not render:
        print(0)
        return
    start = time.perf_counter()
    ezdxf.readfile(path)
    print(time.perf_counter() - start)


if __name__ == "__main__":
    main()
