// Wire bodies made in one go: of one new edge without a free edge to wrap, of several
// polylines without combining one body at a time.

#include "foundation/kernel/api_wire_make.h"

#include <functional>

#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Wire.hxx>

#include "foundation/kernel/edge_shapes.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_operation.h"

namespace {

using namespace kernel;

// The wire api_make_ewire builds round the edge (forward, as a free edge holds it), installed
// once; the outputs are answered only on success.
outcome made_wire(const char* name, EDGE*& edge, BODY*& body,
                  const std::function<TopoDS_Edge()>& make) {
    BODY* made = nullptr;
    EDGE* made_edge = nullptr;
    const outcome r = run_api(name, [&] {
        const TopoDS_Edge e = make();
        if (e.IsNull()) fail(ALGORITHM_FAILED, "no edge");
        BRepBuilderAPI_MakeWire mk;
        mk.Add(TopoDS::Edge(e.Oriented(TopAbs_FORWARD)));
        if (!mk.IsDone()) fail(ALGORITHM_FAILED, "the edges do not connect");
        made = create_body(mk.Wire());
        const Topology& t = *rep_of(made)->state.topo;
        if (t.by_kind[K_EDGE].size() != 1) fail(ALGORITHM_FAILED, "an edge was lost in the wire");
        made_edge = static_cast<EDGE*>(t.slots[t.by_kind[K_EDGE].front()].entity);
    });
    if (r.ok()) {
        edge = made_edge;
        body = made;
    }
    return r;
}

} // namespace

outcome api_mk_wire_line(const SPAposition& start, const SPAposition& end, EDGE*& edge,
                         BODY*& body) {
    return made_wire("api_mk_wire_line", edge, body, [&] { return line_edge(start, end); });
}

outcome api_mk_wire_ellipse(const SPAposition& centre, const SPAunit_vector& normal,
                            const SPAvector& major_axis, double radius_ratio, double start,
                            double end, EDGE*& edge, BODY*& body) {
    return made_wire("api_mk_wire_ellipse", edge, body, [&] {
        return ellipse_edge(centre, normal, major_axis, radius_ratio, start, end);
    });
}

outcome api_mk_wire_arc_3pt(const SPAposition& p1, const SPAposition& p2, const SPAposition& p3,
                            bool full, EDGE*& edge, BODY*& body) {
    return made_wire("api_mk_wire_arc_3pt", edge, body,
                     [&] { return arc_3pt_edge(p1, p2, p3, full); });
}

outcome api_mk_wire_conic(const SPAposition& start, const SPAunit_vector& start_tangent,
                          const SPAposition& end, const SPAunit_vector& end_tangent, double rho,
                          EDGE*& edge, BODY*& body) {
    return made_wire("api_mk_wire_conic", edge, body,
                     [&] { return conic_edge(start, start_tangent, end, end_tangent, rho); });
}

outcome api_make_wires(int count, const int* sizes, const SPAposition* points, BODY*& body) {
    BODY* made = nullptr;
    const outcome r = run_api("api_make_wires", [&] {
        if (count < 1 || !sizes) fail(BAD_ARGUMENT, "no points");
        // Each polyline's own root is a compound of its one wire or vertex; combining puts those
        // side by side in one compound.
        BRep_Builder b;
        TopoDS_Compound c;
        b.MakeCompound(c);
        const SPAposition* p = points;
        for (int i = 0; i < count; ++i) {
            b.Add(c, polyline_shape(sizes[i], p));
            p += sizes[i];
        }
        made = create_body(c);
    });
    if (r.ok()) body = made;
    return r;
}
