#include "foundation/kernel/api_cover_wires.h"

#include <cmath>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_MakeFilling.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax3.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include "foundation/kernel/api_query.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_curve.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/topology.h"

namespace {

using namespace kernel;

// The wire's edges joined into one closed wire, in model space.
TopoDS_Wire closed_wire(BODY* wire) {
    ENTITY_LIST edges;
    if (!api_get_edges(wire, edges).ok() || edges.count() == 0) fail(BAD_ARGUMENT, "no edges");
    BRepBuilderAPI_MakeWire mk;
    const TopLoc_Location where = body_shape(wire).Location();
    for (int i = 0; i < edges.count(); ++i)
        mk.Add(TopoDS::Edge(shape_of(edges[i]).Moved(where)));
    if (!mk.IsDone()) fail(BAD_ARGUMENT, "the edges do not form one wire");
    const TopoDS_Wire w = mk.Wire();
    if (!BRep_Tool::IsClosed(w)) fail(BAD_ARGUMENT, "the wire is open");
    return w;
}

} // namespace

outcome api_cover_wires(BODY* wire, FACE*& face) {
    FACE* made = nullptr;
    const outcome r = run_api("api_cover_wires", [&] {
        require_body(wire);
        const TopoDS_Wire w = closed_wire(wire);
        poll_interrupt("api_cover_wires");
        BRepBuilderAPI_MakeFace planar(w, Standard_True);
        if (planar.IsDone()) {
            made = make_free_face(planar.Face());
            return;
        }
        // No plane holds the wire: a surface filled through its edges.
        BRepOffsetAPI_MakeFilling fill;
        for (TopExp_Explorer x(w, TopAbs_EDGE); x.More(); x.Next())
            fill.Add(TopoDS::Edge(x.Current()), GeomAbs_C0);
        fill.Build();
        require_done(fill, "filling");
        TopExp_Explorer f(fill.Shape(), TopAbs_FACE);
        if (!f.More()) fail(ALGORITHM_FAILED, "filling");
        // A wire folded onto a line encloses nothing to fill.
        GProp_GProps area;
        BRepGProp::SurfaceProperties(f.Current(), area);
        if (!(std::fabs(area.Mass()) > SPAresabs * SPAresabs))
            fail(BAD_ARGUMENT, "the wire encloses no area");
        made = make_free_face(TopoDS::Face(f.Current()));
    });
    if (r.ok()) face = made;
    return r;
}

outcome api_make_planar_disk(const SPAposition& centre, const SPAunit_vector& normal, double radius,
                             BODY*& body) {
    BODY* made = nullptr;
    const outcome r = run_api("api_make_planar_disk", [&] {
        if (!std::isfinite(radius) || radius <= SPAresabs)
            fail(BAD_ARGUMENT, "the radius must be positive");
        const SPAvector n = normal;
        if (n.len() < 0.5) fail(BAD_ARGUMENT, "no normal");
        const gp_Ax2 axes(to_gp(centre), gp_Dir(to_gp(n)));
        const TopoDS_Edge rim = BRepBuilderAPI_MakeEdge(gp_Circ(axes, radius)).Edge();
        const TopoDS_Wire w = BRepBuilderAPI_MakeWire(rim).Wire();
        BRepBuilderAPI_MakeFace mk(gp_Pln(gp_Ax3(axes)), w, Standard_True);
        require_done(mk, "disk");
        made = create_body(mk.Face());
    });
    if (r.ok()) body = made;
    return r;
}
