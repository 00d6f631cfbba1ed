"""Measures dimensions with ezdxf. "file DXF": for each DIMENSION of the model space writes
"dim <type> <measurement> <stored measurement or nan>", and "insunits <n>". "angle CASES": for
each case line "vx vy ax ay bx by px py" (the vertex, a point on each ray into the sector, the
dimension line's point) writes the angle of ezdxf's own two-line angular dimension. "texts DXF":
for each DIMENSION of the model space writes "dimtext <type> '<its text>'"."""
import math
import sys

import ezdxf

mode, path = sys.argv[1], sys.argv[2]
if mode == "file":
    doc = ezdxf.readfile(path)
    print("insunits %d" % doc.header.get("$INSUNITS", 0))
    for dim in doc.modelspace().query("DIMENSION"):
        try:
            value = dim.get_measurement()
        except (TypeError, ZeroDivisionError):
            value = float("nan")
        if not isinstance(value, float):
            value = float("nan")
        stored = dim.dxf.get("actual_measurement", float("nan"))
        print("dim %d %.17g %.17g" % (dim.dimtype, value, stored))
elif mode == "texts":
    doc = ezdxf.readfile(path)
    for dim in doc.modelspace().query("DIMENSION"):
        print("dimtext %d '%s'" % (dim.dimtype, dim.dxf.get("text", "")))
else:
    doc = ezdxf.new(setup=True)
    msp = doc.modelspace()
    with open(path) as cases:
        for line in cases:
            vx, vy, ax, ay, bx, by, px, py = map(float, line.split())
            dim = msp.add_angular_dim_2l(base=(px, py), line1=((vx, vy), (ax, ay)),
                                         line2=((vx, vy), (bx, by)))
            dim.render()
            print("angle %.17g" % dim.dimension.get_measurement())
