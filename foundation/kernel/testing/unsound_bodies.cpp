// Unsound bodies built on Open CASCADE directly, bypassing the layer's constructions.

#include "foundation/kernel/testing/unsound_bodies.h"

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <GC_MakeSegment.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include "foundation/kernel/occ_body.h"

// BRep_Builder assembles topology without checking closure, which is what lets a solid be made
// round an open shell.
BODY* make_unsound_open_box() {
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(2, 2, 2).Shape();
    BRep_Builder b;
    TopoDS_Shell shell;
    b.MakeShell(shell);
    int n = 0;
    for (TopExp_Explorer f(box, TopAbs_FACE); f.More(); f.Next()) {
        // n runs from 1 to 6 over the box's faces, so the first five go in and the sixth stays
        // out.
        if (++n < 6) b.Add(shell, f.Current());
    }
    TopoDS_Solid solid;
    b.MakeSolid(solid);
    b.Add(solid, shell);
    return kernel::create_body(solid);
}

BODY* make_tolerant_open_box() {
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(2, 2, 2).Shape();
    BRep_Builder b;
    TopoDS_Shell shell;
    b.MakeShell(shell);
    TopoDS_Shape missing;
    int n = 0;
    for (TopExp_Explorer f(box, TopAbs_FACE); f.More(); f.Next()) {
        if (++n < 6)
            b.Add(shell, f.Current());
        else
            missing = f.Current();
    }
    // Neighbouring faces of the box share their edges, so loosening the missing face's edges also
    // loosens them in the five faces already in the shell.
    for (TopExp_Explorer e(missing, TopAbs_EDGE); e.More(); e.Next())
        b.UpdateEdge(TopoDS::Edge(e.Current()), 1e-3);
    TopoDS_Solid solid;
    b.MakeSolid(solid);
    b.Add(solid, shell);
    return kernel::create_body(solid);
}

BODY* make_unsound_edge() {
    const Handle(Geom_TrimmedCurve) segment = GC_MakeSegment(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0));
    const TopoDS_Vertex v0 = BRepBuilderAPI_MakeVertex(gp_Pnt(0, 0, 0));
    // The segment ends at (10, 0, 0), so this vertex is 0.5 away in y, far beyond the edge's
    // tolerance of 1e-7.
    const TopoDS_Vertex v1 = BRepBuilderAPI_MakeVertex(gp_Pnt(10, 0.5, 0));
    BRep_Builder b;
    TopoDS_Edge e;
    b.MakeEdge(e, segment, 1e-7);
    b.Add(e, v0.Oriented(TopAbs_FORWARD));
    b.Add(e, v1.Oriented(TopAbs_REVERSED));
    // The segment is parametrised by length from its first point, so 0 to 10 covers all of it.
    b.Range(e, 0, 10);
    TopoDS_Wire w;
    b.MakeWire(w);
    b.Add(w, e);
    return kernel::create_body(w);
}
