#!/usr/bin/python3
"""Writes DXF fixture drawings with ezdxf and, beside each, what ezdxf reads back from it.

Usage: dxf_fixtures.py OUTDIR [LINES [save]]. With LINES, writes only OUTDIR/lines.dxf (an R2000
file of that many lines) and prints the seconds ezdxf.readfile takes on it; with save, the
seconds its saveas took instead. dxf_fixtures.py OUTDIR solid SOURCE.dxf writes
OUTDIR/solids.dxf: the SAT text ezdxf reads from SOURCE's first 3DSOLID, enciphered again by
ezdxf into a 3DSOLID (layer EZ, colour 3) and a BODY of an R2000 file. dxf_fixtures.py OUTDIR
ocs writes OUTDIR/ocs.dxf, entities with extrusion directions other than +z, and OUTDIR/ocs.txt,
their places in world coordinates as ezdxf computes them, one record a line: "circle X Y Z NX NY
NZ R", "arc SX SY SZ EX EY EZ", "poly X Y Z ..." (vertices), "text X Y Z", "insert X Y Z" and "blockend X1 Y1 Z1 X2 Y2 Z2" (where the block's
points (1, 0, 0) and (0, 1, 0.5) land), "hatch X Y Z ... DX DY DZ" (its four corners and the
direction of its pattern's lines) and "mtext X Y Z DX DY DZ" (its first baseline's start, the insertion point lowered by the height, and its baseline direction). dxf_fixtures.py OUTDIR dims writes OUTDIR/dims.dxf, rendered
dimensions, and OUTDIR/dims.txt: "dim KIND VALUE X1 Y1 Z1 X2 Y2 Z2" (kind 0 horizontal, 1 vertical,
2 aligned, 3 radius, 4 diameter, 5 angle by three points, 6 angle of two lines, 7 and 8 x and y
ordinates; the measurement and the first two points of ours: the measured points, the centre and
chord point, the vertex and first side, the origin and feature) for the kinds a dimension of ours
measures alike, then "picture N", how many keep their picture block (a rotated one at 30
degrees, an overridden text). The radius has its circle and the two-line angle its lines. dxf_fixtures.py OUTDIR sab BODY.sab writes OUTDIR/sab.dxf, an
R2018 file whose 3DSOLID holds those SAB bytes (ezdxf keeps them in ACDSDATA). dxf_fixtures.py
OUTDIR kinds writes OUTDIR/kinds.dxf, an R2010 file of a leader, a mesh, a multiline, a tolerance
frame and a wipeout, and OUTDIR/kinds.txt, what ezdxf reads of them: "leader ARROW X Y Z ...",
"meshv X Y Z" (each vertex), "meshf I J K ..." (each face), "mline X1 Y1 Z1 X2 Y2 Z2" (each line
of the multiline's virtual entities) and "tolerance X Y Z" (its insertion point).
"""

EXTRUSIONS = [(0, 0, -1), (1, 1, 1), (0.01, 0.005, 1), (0, 1, 0), (-0.3, 0.2, -0.9)]


def dims_fixture(out):
    doc = ezdxf.new("R2000", setup=True)
    msp = doc.modelspace()
    # What the radius and the two-line angle measure, for them to follow.
    msp.add_circle((20, 0), 2)
    sides = [((30, 0), (34, 0)), ((30, 1), (32, 3))]
    for a, b in sides:
        msp.add_line(a, b)
    made = [(0, msp.add_linear_dim(base=(0, 3), p1=(0, 0), p2=(4, 1))),
            (1, msp.add_linear_dim(base=(6, 0), p1=(0, 0), p2=(4, 1), angle=90)),
            (2, msp.add_aligned_dim(p1=(10, 0), p2=(13, 4), distance=1)),
            (3, msp.add_radius_dim(center=(20, 0), radius=2, angle=45)),
            (4, msp.add_diameter_dim(center=(40, 0), radius=1.5, angle=30)),
            (5, msp.add_angular_dim_3p(base=(52, 2), center=(50, 0), p1=(54, 0), p2=(52, 3))),
            (6, msp.add_angular_dim_2l(base=(33, 2), line1=sides[0], line2=sides[1])),
            (7, msp.add_ordinate_x_dim(feature_location=(63, 4), offset=(1, 2), origin=(60, 0))),
            (8, msp.add_ordinate_y_dim(feature_location=(63, 4), offset=(2, 1), origin=(60, 0)))]
    others = [msp.add_linear_dim(base=(0, 8), p1=(0, 6), p2=(4, 7), angle=30),
              msp.add_linear_dim(base=(0, 12), p1=(0, 10), p2=(4, 10), text="TYP")]
    r = lambda v: " ".join("%.17g" % x for x in v)
    records = []
    for kind, d in made:
        d.render()
        e = d.dimension
        m = e.get_measurement()
        x = e.dxf
        if kind in (3, 4):
            centre = x.defpoint if kind == 3 else x.defpoint.lerp(x.defpoint4)
            points = (centre, x.defpoint4)
        elif kind == 5:
            points = (x.defpoint4, x.defpoint2)
        elif kind in (7, 8):
            m = abs(m.x) if kind == 7 else abs(m.y)
            points = (x.defpoint, x.defpoint2)
        else:
            points = (x.defpoint2, x.defpoint3)
        records.append("dim %d %.17g %s %s" % (kind, m, r(points[0]), r(points[1])))
    for d in others:
        d.render()
    records.append("picture %d" % len(others))
    doc.saveas(os.path.join(out, "dims.dxf"))
    with open(os.path.join(out, "dims.txt"), "w") as f:
        f.write("\n".join(records) + "\n")


TOLERANCE = ("{\\Fgdt;j}%%v{\\Fgdt;n}0.5{\\Fgdt;m}%%v%%vA%%vB{\\Fgdt;l}%%vC^J"
             "{\\Fgdt;f}%%v0.1%%v%%vA")


def kinds_fixture(out):
    doc = ezdxf.new("R2010", setup=True)
    msp = doc.modelspace()
    r = lambda v: " ".join("%.17g" % x for x in v)
    records = []
    leader = msp.add_leader([(0, 0), (2, 1), (4, 1, 0.5)])
    records.append("leader %d %s" % (leader.dxf.get("has_arrowhead", 1),
                                     " ".join(r(v) for v in leader.vertices)))
    mesh = msp.add_mesh()
    with mesh.edit_data() as m:
        m.vertices = [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0), (0.5, 0.5, 1)]
        m.faces = [(0, 1, 4), (1, 2, 4), (2, 3, 4), (3, 0, 4), (0, 3, 2, 1)]
    records += ["meshv %s" % r(v) for v in mesh.vertices]
    records += ["meshf %s" % " ".join(str(i) for i in f) for f in mesh.faces]
    mline = msp.add_mline([(10, 0), (14, 0), (14, 3)], dxfattribs={"scale_factor": 2})
    records += ["mline %s %s" % (r(e.dxf.start), r(e.dxf.end)) for e in mline.virtual_entities()]
    tol = msp.new_entity("TOLERANCE", dxfattribs={"insert": (20, 5), "content": TOLERANCE,
                                                  "dimstyle": "Standard"})
    records.append("tolerance %s" % r(tol.dxf.insert))
    msp.add_wipeout([(30, 0), (31, 0), (31, 1), (30, 1)])
    doc.saveas(os.path.join(out, "kinds.dxf"))
    with open(os.path.join(out, "kinds.txt"), "w") as f:
        f.write("\n".join(records) + "\n")


def ocs_fixture(out):
    doc = ezdxf.new("R2000")
    doc.blocks.new("MARK").add_line((0, 0), (1, 0))
    msp = doc.modelspace()
    records = []
    r = lambda v: " ".join("%.17g" % x for x in v)
    for i, n in enumerate(EXTRUSIONS):
        a = {"extrusion": n}
        c = msp.add_circle((1 + i, 2, 0.5), 1.5, dxfattribs=a)
        w = c.ocs()
        records.append("circle %s %s %.17g" % (r(w.to_wcs(c.dxf.center)), r(w.uz), 1.5))
        arc = msp.add_arc((2, -1 - i, 0.25), 2, 30 + 10 * i, 200, dxfattribs=a)
        records.append("arc %s %s" % (r(arc.start_point), r(arc.end_point)))
        lw = msp.add_lwpolyline([(0, 0), (3, 1 + i), (2, 4)], dxfattribs=dict(a, elevation=1.5))
        records.append("poly %s" % " ".join(r(v) for v in lw.vertices_in_wcs()))
        pl = msp.add_polyline2d([(1, 1), (4, 2), (5, 5 + i)], dxfattribs=a)
        pl.dxf.elevation = (0, 0, 0.75)
        records.append("poly %s" % " ".join(r(w.to_wcs(Vec3(v.dxf.location.x,
                                                               v.dxf.location.y, 0.75)))
                                            for v in pl.vertices))
        t = msp.add_text("OCS", dxfattribs=dict(a, insert=(3, 4 + i, 0.5), height=0.5))
        records.append("text %s" % r(w.to_wcs(t.dxf.insert)))
        b = msp.add_blockref("MARK", (6, 1 + i, 0.5), dxfattribs=dict(a, rotation=30, xscale=2))
        records.append("insert %s" % r(w.to_wcs(b.dxf.insert)))
        m = b.matrix44()
        records.append("blockend %s %s" % (r(m.transform((1, 0, 0))), r(m.transform((0, 1, 0.5)))))
        h = msp.add_hatch(dxfattribs=a)
        h.dxf.elevation = (0, 0, 0.5)
        corners = [(7 + i, 0), (9 + i, 0), (9 + i, 1), (7 + i, 1)]
        h.paths.add_polyline_path(corners)
        h.set_pattern_fill("ANSI31", scale=0.5)
        along = w.to_wcs(Vec3.from_deg_angle(45)).normalize()
        if along.x + along.y + along.z < 0:
            along = -along
        records.append("hatch %s %s" % (" ".join(r(w.to_wcs(Vec3(x, y, 0.5))) for x, y in corners),
                                        r(along)))
        mt = msp.add_mtext("M", dxfattribs=dict(a, insert=(1, 2 + i, 0.5), rotation=20,
                                                 char_height=0.5))
        # Ours stands on its first baseline: the point hung from lowered by the height.
        below = Vec3(mt.dxf.insert) - w.to_wcs(Vec3.from_deg_angle(110)).normalize() * 0.5
        records.append("mtext %s %s" % (r(below),
                                        r(w.to_wcs(Vec3.from_deg_angle(20)).normalize())))
    doc.saveas(os.path.join(out, "ocs.dxf"))
    with open(os.path.join(out, "ocs.txt"), "w") as f:
        f.write("\n".join(records) + "\n")

import os
import sys
import time

import ezdxf
from ezdxf.math import Vec3

VERSIONS = ["R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"]


def build(version):
    doc = ezdxf.new(version, setup=True)
    doc.header["$INSUNITS"] = 1
    doc.layers.add("RED", color=1)
    doc.layers.add("FROZEN", color=3).freeze()
    off = doc.layers.add("OFF", color=5)
    off.off()
    doc.layers.add("DASHED", color=4, linetype="DASHED")
    blk = doc.blocks.new("TAG", base_point=(0, 0))
    blk.add_line((0, 0), (1, 0))
    blk.add_circle((0, 0), 0.5)
    blk.add_attdef("NAME", (0, -1), dxfattribs={"height": 0.2})
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0), dxfattribs={"layer": "RED"})
    msp.add_line((1.25, 2.5), (3.125, -4.0625), dxfattribs={"color": 2})
    msp.add_line((0, 5), (5, 5), dxfattribs={"layer": "DASHED"})
    msp.add_circle((4, 4), 1.5, dxfattribs={"layer": "FROZEN"})
    msp.add_arc((2, 2), 1, 30, 120, dxfattribs={"color": 7})
    msp.add_point((7, 7))
    msp.add_text("Hello %%c25", dxfattribs={"height": 0.5, "insert": (1, 8), "rotation": 30})
    msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 1)])
    ref = msp.add_blockref("TAG", (20, 20), dxfattribs={"rotation": 90})
    ref.add_attrib("NAME", "A1", (20, 19), dxfattribs={"height": 0.2})
    msp.add_polyline2d([(0, 0), (1, 1), (2, 0)], dxfattribs={"layer": "OFF"})
    if version != "R12":
        msp.add_lwpolyline([(0, 0, 0), (2, 0, 0.5), (2, 2, 0), (0, 2, 0)], format="xyb",
                           close=True)
        msp.add_spline_control_frame  # present in every version we use
        msp.add_open_spline([(0, 0), (1, 3), (3, 3), (4, 0), (6, 1)], degree=3)
        msp.add_spline([(0, 10), (2, 12), (4, 9), (6, 11)])
        msp.add_ellipse((10, 10), major_axis=(3, 1), ratio=0.5)
        msp.add_mtext("Line one\\PLine two", dxfattribs={"char_height": 0.3,
                                                         "insert": (12, 2)})
        msp.add_xline((0, 0), (1, 1))
        msp.add_ray((1, 0), (0, 1))
        hatch = msp.add_hatch(color=2)
        hatch.set_pattern_fill("ANSI31", scale=0.5)
        hatch.paths.add_polyline_path([(30, 0), (35, 0), (35, 5), (30, 5)])
        solid = msp.add_hatch(color=3)
        solid.paths.add_polyline_path([(40, 0), (42, 0, 1), (42, 2), (40, 2)], is_closed=True)
    return doc


def expected(path):
    doc = ezdxf.readfile(path)
    msp = doc.modelspace()
    out = {"counts": {}, "lines": [], "circles": [], "arcs": [], "layers": {}, "splines": []}
    for e in msp:
        out["counts"][e.dxftype()] = out["counts"].get(e.dxftype(), 0) + 1
        if e.dxftype() == "LINE":
            out["lines"].append({"start": list(e.dxf.start), "end": list(e.dxf.end),
                                 "layer": e.dxf.layer, "rgb": list(aci_rgb(doc, e))})
        elif e.dxftype() == "CIRCLE":
            out["circles"].append({"center": list(e.dxf.center), "radius": e.dxf.radius})
        elif e.dxftype() == "ARC":
            out["arcs"].append({"center": list(e.dxf.center), "radius": e.dxf.radius,
                                "start": e.dxf.start_angle, "end": e.dxf.end_angle})
        elif e.dxftype() == "SPLINE":
            tool = e.construction_tool()
            if e.fit_point_count() and not e.control_point_count():
                pts = [list(p) for p in e.fit_points]
                out["splines"].append({"fit": pts})
            else:
                t0, t1 = tool.knots()[0], tool.knots()[-1]
                ts = [t0 + (t1 - t0) * i / 10 for i in range(11)]
                out["splines"].append({"points": [list(tool.point(t)) for t in ts],
                                       "params": ts})
    # The entities of the blocks are converted too.
    for block in doc.blocks:
        if block.block_record.is_any_layout:
            continue
        for e in block:
            if e.dxftype() != "ATTDEF":
                out["counts"][e.dxftype()] = out["counts"].get(e.dxftype(), 0) + 1
    for layer in doc.layers:
        out["layers"][layer.dxf.name] = {"frozen": layer.is_frozen(), "off": layer.is_off(),
                                         "color": abs(layer.dxf.color)}
    return out


def aci_rgb(doc, e):
    from ezdxf.colors import aci2rgb
    aci = e.dxf.color
    if aci == 256:
        aci = abs(doc.layers.get(e.dxf.layer).dxf.color)
    if aci in (0, 7):
        return (0, 0, 0)
    return aci2rgb(aci)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    if len(sys.argv) > 3 and sys.argv[2] == "sab":
        doc = ezdxf.new("R2018")
        with open(sys.argv[3], "rb") as f:
            doc.modelspace().add_3dsolid(dxfattribs={"color": 5}).sab = f.read()
        doc.saveas(os.path.join(out, "sab.dxf"))
        return
    if len(sys.argv) > 2 and sys.argv[2] == "dims":
        dims_fixture(out)
        return
    if len(sys.argv) > 2 and sys.argv[2] == "kinds":
        kinds_fixture(out)
        return
    if len(sys.argv) > 2 and sys.argv[2] == "ocs":
        ocs_fixture(out)
        return
    if len(sys.argv) > 3 and sys.argv[2] == "solid":
        source = ezdxf.readfile(sys.argv[3])
        sat = [e for e in source.modelspace() if e.dxftype() == "3DSOLID"][0].sat
        doc = ezdxf.new("R2000")
        # The SAT text's lengths are in the source file's unit.
        doc.header["$INSUNITS"] = source.header.get("$INSUNITS", 0)
        doc.layers.add("EZ", color=3)
        msp = doc.modelspace()
        msp.add_3dsolid(dxfattribs={"layer": "EZ", "color": 3}).sat = list(sat)
        msp.add_body().sat = list(sat)
        doc.saveas(os.path.join(out, "solids.dxf"))
        return
    if len(sys.argv) > 2:
        doc = ezdxf.new("R2000")
        msp = doc.modelspace()
        for i in range(int(sys.argv[2])):
            msp.add_line((i, 0), (i, 1 + i * 0.001))
        path = os.path.join(out, "lines.dxf")
        start = time.perf_counter()
        doc.saveas(path)
        saved = time.perf_counter() - start
        start = time.perf_counter()
        ezdxf.readfile(path)
        print(saved if len(sys.argv) > 3 and sys.argv[3] == "save" else
              time.perf_counter() - start)
        return
    table = {}
    for version in VERSIONS:
        for fmt in ("asc", "bin"):
            name = "%s_%s.dxf" % (version, fmt)
            path = os.path.join(out, name)
            build(version).saveas(path, fmt=fmt)
            table[name] = expected(path)
    # One record a line: "file NAME", then "count KIND N", "line X Y Z X Y Z LAYER R G B",
    # "circle X Y Z R", "arc X Y Z R START END", "layer NAME FROZEN OFF COLOR",
    # "fit N X Y Z" (fit points of spline N) and "eval N T X Y Z" (control-point spline N).
    with open(os.path.join(out, "expected.txt"), "w") as f:
        for name, t in table.items():
            f.write("file %s\n" % name)
            for kind, n in t["counts"].items():
                f.write("count %s %d\n" % (kind, n))
            r = lambda v: " ".join("%.17g" % x for x in v)
            for l in t["lines"]:
                f.write("line %s %s %s %d %d %d\n" % (r(l["start"]), r(l["end"]), l["layer"],
                                                       *l["rgb"]))
            for c in t["circles"]:
                f.write("circle %s %.17g\n" % (r(c["center"]), c["radius"]))
            for a in t["arcs"]:
                f.write("arc %s %.17g %.17g %.17g\n" % (r(a["center"]), a["radius"], a["start"],
                                                        a["end"]))
            for n, l in t["layers"].items():
                f.write("layer %s %d %d %d\n" % (n, l["frozen"], l["off"], l["color"]))
            for i, sp in enumerate(t["splines"]):
                for p in sp.get("fit", []):
                    f.write("fit %d %s\n" % (i, r(p)))
                for tt, p in zip(sp.get("params", []), sp.get("points", [])):
                    f.write("eval %d %.17g %s\n" % (i, tt, r(p)))


if __name__ == "__main__":
    main()
