#!/usr/bin/python3
"""The outside judge of the older DXF translator's files, through ezdxf.

Usage:
  olddxf_oracle.py make FILE VERSION   writes a drawing (R12 or R2000) of the kinds the reader
                                       converts: layers, lines, arcs, polylines of every sort,
                                       3D faces, solids, traces, texts, a block with attributes,
                                       dimensions of types 0 to 6 with DSTYLE overrides, rays,
                                       construction lines, a spline and an ellipse
  olddxf_oracle.py read FILE           prints "acadver V", "errors N" (ezdxf's audit), a
                                       "count KIND N" line per kind of the model space, "layer
                                       NAME COLOUR", "ltype NAME LENGTH", "thickness KIND T", "line x0 y0 x1 y1 LAYER", "circle x y r",
                                       "arc x y r START END EXTRUSION-Z", "solid" and its four
                                       corners, "3dface flags F closes C", "spline fit N control M", "acis KIND FIRSTLINE", "ellipse" with its
                                       axis, ratio and sweep, "insert NAME x y", "dimtype",
                                       "block NAME N" and "text STRING"
Exits 1 when ezdxf cannot read the file.
"""
import sys

import ezdxf


def make(path, version):
    doc = ezdxf.new(version)
    doc.layers.add("Walls", color=1)
    doc.layers.add("Doors", color=5)
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0), dxfattribs={"layer": "Walls"})
    msp.add_circle((5, 5), 2, dxfattribs={"layer": "Doors", "color": 3})
    msp.add_point((7, 8))
    msp.add_arc((0, 0), 3, 0, 90)
    msp.add_polyline2d([(0, 10), (2, 10), (2, 12)])
    msp.add_polyline3d([(0, 0, 0), (1, 1, 1), (2, 0, 2)])
    face = msp.add_polyface()
    face.append_face([(0, 0, 5), (1, 0, 5), (1, 1, 5), (0, 1, 5)])
    mesh = msp.add_polymesh(size=(2, 2))
    for m in range(2):
        for n in range(2):
            mesh.set_mesh_vertex((m, n), (m, n, 7))
    for k in range(3):
        msp.add_3dface([(k, 0, 0), (k + 1, 0, 0), (k + 1, 1, 0), (k, 1, 0)],
                       dxfattribs={"layer": "Walls", "color": 2})
    msp.add_solid([(20, 0), (22, 0), (20, 2), (22, 2)])
    msp.add_trace([(30, 0), (32, 0), (30, 2), (32, 2)])
    msp.add_text("Plan %%c50", dxfattribs={"height": 0.5, "insert": (1, 20)})
    block = doc.blocks.new("Door")
    block.add_line((0, 0), (1, 0))
    block.add_attdef("TAG", (0, 1), dxfattribs={"height": 0.25, "prompt": "Which door"})
    ref = msp.add_blockref("Door", (40, 40))
    ref.add_attrib("TAG", "D1", (40, 41))
    msp.add_linear_dim(base=(3, -2), p1=(0, -4), p2=(6, -4),
                       override={"dimtxt": 0.5, "dimexe": 0.2}).render()
    # Arrows by name and a linear factor of -2 (twice the measured 6), as peers write them.
    named = msp.add_linear_dim(base=(3, -22), p1=(0, -24), p2=(6, -24),
                               override={"dimlfac": -2})
    named.render()
    named.dimension.set_xdata("ACAD", [(1000, "DSTYLE"), (1002, "{"), (1070, 6),
                                       (1000, "_DOT"), (1070, 7), (1000, "_OBLIQUE"),
                                       (1070, 144), (1040, -2.0), (1002, "}")])
    msp.add_aligned_dim(p1=(0, -10), p2=(4, -7), distance=1).render()
    msp.add_radius_dim(center=(20, -10), radius=3, angle=45).render()
    msp.add_diameter_dim(center=(30, -10), radius=2, angle=30).render()
    msp.add_angular_dim_2l(base=(45, -5), line1=((40, -10), (50, -10)),
                           line2=((40, -10), (50, 0))).render()
    msp.add_angular_dim_3p(base=(65, -5), center=(60, -10), p1=(70, -10), p2=(60, 0)).render()
    msp.add_ordinate_x_dim(feature_location=(80, -5), offset=(2, 3), origin=(75, -10)).render()
    if version != "R12":
        msp.add_ray((0, 50), (1, 0))
        msp.add_xline((0, 60), (0, 1))
        msp.add_lwpolyline([(0, 0, 0), (4, 0, 1), (4, 4, 0)], format="xyb", close=True)
        msp.add_mtext("Notes", dxfattribs={"insert": (1, 30), "char_height": 0.5})
        msp.add_spline([(0, 70), (2, 72), (4, 70), (6, 72)])
        msp.add_ellipse((50, 0), major_axis=(4, 0), ratio=0.5)
    doc.saveas(path)


def read(path):
    # ezdxf takes R13 and R14 as 2000: the version is the file's own $ACADVER.
    acadver = ""
    with open(path, "rb") as f:
        lines = f.read().split(b"\n")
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
    counts = {}
    msp = doc.modelspace()
    for e in msp:
        counts[e.dxftype()] = counts.get(e.dxftype(), 0) + 1
    for kind in sorted(counts):
        print("count", kind, counts[kind])
    for layer in doc.layers:
        print("layer", layer.dxf.name, layer.dxf.color)
    for lt in doc.linetypes:
        length = [t.value for t in lt.pattern_tags.tags if t.code == 40]
        print("ltype %s %.6f" % (lt.dxf.name, length[0] if length else 0.0))
    for e in msp:
        t = e.dxftype()
        if e.dxf.hasattr("thickness") and e.dxf.thickness:
            print("thickness %s %.6f" % (t, e.dxf.thickness))
        if t == "LINE":
            s, f = e.dxf.start, e.dxf.end
            print("line %.6f %.6f %.6f %.6f %s" % (s.x, s.y, f.x, f.y, e.dxf.layer))
        elif t == "CIRCLE":
            c = e.dxf.center
            print("circle %.6f %.6f %.6f" % (c.x, c.y, e.dxf.radius))
            print("circle-extrusion %.6f" % e.dxf.extrusion.z)
        elif t == "INSERT":
            p = e.dxf.insert
            print("insert %s %.6f %.6f" % (e.dxf.name, p.x, p.y))
        elif t == "ARC":
            c = e.dxf.center
            print("arc %.6f %.6f %.6f %.6f %.6f %.6f" % (c.x, c.y, e.dxf.radius, e.dxf.start_angle,
                                                       e.dxf.end_angle, e.dxf.extrusion.z))
        elif t == "SOLID":
            print("solid " + " ".join("%.6f %.6f" % (e.dxf.get(v).x, e.dxf.get(v).y)
                                      for v in ("vtx0", "vtx1", "vtx2", "vtx3")))
        elif t == "3DFACE":
            same = e.dxf.vtx3.isclose(e.dxf.vtx0)
            print("3dface flags %d closes %d" % (e.dxf.invisible, 1 if same else 0))
        elif t in ("3DSOLID", "BODY", "REGION"):
            sat = list(e.acis_data)
            print("acis", t, sat[0] if sat else "")
            print("acisrecords", sum(1 for line in sat if "#" in line))
        elif t == "SPLINE":
            print("spline fit %d control %d" % (len(e.fit_points), len(e.control_points)))
            print("splineflags %d %d" % (len(e.control_points), e.dxf.flags))
        elif t == "ELLIPSE":
            print("ellipse %.6f %.6f ratio %.6f sweep %.6f" % (e.dxf.major_axis.x, e.dxf.major_axis.y,
                                                            e.dxf.ratio,
                                                            e.dxf.end_param - e.dxf.start_param))
        elif t == "DIMENSION":
            print("dimtype", e.dimtype, "block", e.dxf.get("geometry", ""))
            p10, p15 = e.dxf.defpoint, e.dxf.get("defpoint4", (0, 0, 0))
            print("dimpoints %d %.6f %.6f %.6f %.6f" % (e.dimtype, p10[0], p10[1], p15[0], p15[1]))
        elif t == "TEXT":
            print("text", e.dxf.text)
    for b in doc.blocks:
        if not b.name.startswith("*"):
            print("block", b.name, len(b))
    return 0


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3])
        sys.exit(0)
    if len(sys.argv) == 3 and sys.argv[1] == "read":
        sys.exit(read(sys.argv[2]))
    print(__doc__)
    sys.exit(2)
