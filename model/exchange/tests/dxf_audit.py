#!/usr/bin/python3
"""Reads a DXF file with ezdxf and prints what it found, one fact a line.

Usage: dxf_audit.py FILE. Prints "acadver V", "errors N", "fixes N" (of ezdxf's audit), "ownfixes N"
(the fixes of ezdxf's own file of the same drawing: read unaudited, written and read again), "insunits N", a "count KIND N" line per kind
of the model space, "block NAME N" per block with its entity count, "line x0 y0 x1 y1" per line,
"insert NAME" per block reference, "acis KIND LINES FIRSTLINE" per modeler body,
"hatch PATTERN PATHS LINES" per hatch and "hatchpath FLAGS VERTICES" per boundary path,
"dimblock NAME EXISTS", "dimtype N", "dimtext TEXT", "dimvalue V" (ezdxf's measurement; the
ordinate's larger component) and "dimpoints" (10, 13, 14, 15 and 11 as x y z) per dimension,
"extents X0 Y0 X1 Y1" ($EXTMIN and $EXTMAX), and per paper space layout "layout NAME N" (its
viewport count) and "viewport NAME ID CX CY W H VX VY VH" (centre, size, view centre and height),
"appid NAME" per registered application, "style NAME|FONT|FLAGS|LASTHEIGHT" per text style and
"comment TEXT" per 999 comment line.
Exits 1 when ezdxf cannot read the file.
"""
import io
import math
import sys

import ezdxf
import ezdxf.comments

def main(path):
    with open(path, "rb") as f:
        raw = f.read()
    acadver = ""
    lines = raw.split(b"\n")
    for i, line in enumerate(lines):
        if line.strip() == b"$ACADVER" and i + 2 < len(lines):
            acadver = lines[i + 2].strip().decode()
            break
    try:
        doc = ezdxf.readfile(path)
    except Exception as e:  # noqa: BLE001 - any failure to read is the answer
        print("unreadable", type(e).__name__, e)
        return 1
    auditor = doc.audit()
    print("acadver", acadver)
    print("errors", len(auditor.errors))
    for err in auditor.errors:
        print("error", err.code, err.message)
    print("fixes", len(auditor.fixes))
    for fix in auditor.fixes:
        print("fix", fix.code, fix.message)
    own = ezdxf.readfile(path)
    buf = io.StringIO()
    own.write(buf)
    own = ezdxf.read(io.StringIO(buf.getvalue()))
    print("ownfixes", len(own.audit().fixes))
    print("insunits", doc.header.get("$INSUNITS", 0))
    counts = {}
    for e in doc.modelspace():
        counts[e.dxftype()] = counts.get(e.dxftype(), 0) + 1
        if e.dxftype() == "LINE":
            s, t = e.dxf.start, e.dxf.end
            print("line %.12g %.12g %.12g %.12g" % (s.x, s.y, t.x, t.y))
        elif e.dxftype() == "INSERT":
            print("insert", e.dxf.name)
        elif e.dxftype() == "DIMENSION":
            print("dimblock", e.dxf.geometry, e.dxf.geometry in doc.blocks)
            print("dimtype", e.dimtype)
            print("dimtext", e.dxf.get("text", ""))
            if e.dimtype == 1:
                # ezdxf 0.18 measures aligned ones along group 50 (0): the points' distance.
                m = e.dxf.defpoint2.distance(e.dxf.defpoint3)
            else:
                m = e.get_measurement()
            if not isinstance(m, (int, float)):
                m = abs(m.x) if e.dxf.dimtype & 64 else abs(m.y)
            print("dimvalue %.12g" % m)
            pts = [e.dxf.get(k, (0, 0, 0)) for k in
                   ("defpoint", "defpoint2", "defpoint3", "defpoint4", "text_midpoint")]
            print("dimpoints", " ".join("%.12g %.12g %.12g" % tuple(p) for p in pts))
        elif e.dxftype() == "TEXT":
            print("text", e.dxf.text)
        elif e.dxftype() == "HATCH":
            lines = len(e.pattern.lines) if e.pattern else 0
            print("hatch", e.dxf.pattern_name, len(e.paths), lines)
            if e.pattern and e.pattern.lines:
                # The scale peers draw the named pattern at, and the spacing of its first line.
                dx, dy = e.pattern.lines[0].offset
                a = math.radians(e.pattern.lines[0].angle)
                print("hatchscale %.17g %.17g" % (e.dxf.pattern_scale,
                                                  abs(-math.sin(a) * dx + math.cos(a) * dy)))
            for path in e.paths:
                vertices = len(path.vertices) if hasattr(path, "vertices") else -1
                print("hatchpath", path.path_type_flags, vertices)
        elif e.dxftype() in ("3DSOLID", "BODY", "REGION"):
            sat = list(e.acis_data)
            print("acis", e.dxftype(), len(sat), sat[0] if sat else "")
    lo, hi = doc.header.get("$EXTMIN", (0, 0, 0)), doc.header.get("$EXTMAX", (0, 0, 0))
    print("extents %.17g %.17g %.17g %.17g" % (lo[0], lo[1], hi[0], hi[1]))
    for layout in doc.layouts:
        if layout.is_modelspace:
            continue
        ports = [e for e in layout if e.dxftype() == "VIEWPORT"]
        print("layout", layout.name, len(ports))
        for v in ports:
            x = v.dxf
            print("viewport %s %d %.17g %.17g %.17g %.17g %.17g %.17g %.17g" % (
                layout.name, x.id, x.center[0], x.center[1], x.width, x.height,
                x.view_center_point[0], x.view_center_point[1], x.view_height))
    for tag in ezdxf.comments.from_file(path):
        print("comment", tag.value)
    for app in doc.appids:
        print("appid", app.dxf.name)
    for st in doc.styles:
        print("style %s|%s|%d|%.12g" % (st.dxf.name, st.dxf.font, st.dxf.flags,
                                        st.dxf.last_height))
    for kind, n in sorted(counts.items()):
        print("count", kind, n)
    for b in doc.blocks:
        if not b.name.lower().startswith(("*model", "*paper")):
            print("block", b.name, len(b))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
