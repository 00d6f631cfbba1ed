"""Measures linear dimensions with ezdxf: reads lines "kind x0 y0 x1 y1 x2 y2 gap over" and
writes, for each, the measurement and the two extension lines of the rendered block
("value sx sy ex ey sx sy ex ey"), or "none" when a line is missing."""
import math
import sys

import ezdxf

doc = ezdxf.new(setup=True)
msp = doc.modelspace()
with open(sys.argv[1]) as cases, open(sys.argv[2], "w") as out:
    for line in cases:
        kind, x0, y0, x1, y1, x2, y2, gap, over = line.split()
        p0, p1 = (float(x0), float(y0)), (float(x1), float(y1))
        base = (float(x2), float(y2))
        if kind == "77":
            angle = 0.0
        elif kind == "78":
            angle = 90.0
        else:
            angle = math.degrees(math.atan2(p1[1] - p0[1], p1[0] - p0[0]))
        dim = msp.add_linear_dim(base=base, p1=p0, p2=p1, angle=angle, dimstyle="EZDXF",
                                 override={"dimexo": float(gap), "dimexe": float(over)})
        dim.render()
        value = dim.dimension.get_measurement()
        lines = [e for e in dim.dimension.get_geometry_block() if e.dxftype() == "LINE"]

        def near(e, p):
            s = e.dxf.start
            return math.hypot(s.x - p[0], s.y - p[1]) <= float(gap) + 1e-6

        ext = []
        for p in (p0, p1):
            found = [e for e in lines if near(e, p)]
            ext.append(found[0] if found else None)
        if None in ext:
            out.write("none\n")
            continue
        coords = " ".join("%.17g %.17g %.17g %.17g" % (e.dxf.start.x, e.dxf.start.y,
                                                      e.dxf.end.x, e.dxf.end.y) for e in ext)
        out.write("%.17g %s\n" % (value, coords))
