/*
 * Builds a face inside a closed wire, on the wire's plane, on a surface filled through its edges
 * or on the surface of a given face, and makes planar disks as sheet bodies. Both covering calls
 * first join the wire body's edges into a single closed wire in model space. The plane is tried
 * before the filling; on a given surface, a face is built for each direction of the wire and one
 * of the two is chosen. Each call works inside run_api and hands its result to the caller only
 * when that succeeded, so the output argument is otherwise left as it was.
 */
#include "foundation/kernel/api_cover_wires.h"

#include <cmath>
#include <vector>

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_MakeFilling.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_Surface.hxx>
#include <ShapeFix_Face.hxx>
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
    // Each edge has to join on to the wire built so far. Anything but one closed wire ends in
    // BAD_ARGUMENT, so callers need not test for closure again.
    ENTITY_LIST edges;
    if (!api_get_edges(wire, edges).ok() || edges.count() == 0) fail(BAD_ARGUMENT, "no edges");
    BRepBuilderAPI_MakeWire mk;
    // The body's placement is applied to every edge, which puts the wire in model space.
    const TopLoc_Location where = body_shape(wire).Location();
    for (int i = 0; i < edges.count(); ++i)
        mk.Add(TopoDS::Edge(shape_of(edges[i]).Moved(where)));
    if (!mk.IsDone()) fail(BAD_ARGUMENT, "the edges do not form one wire");
    const TopoDS_Wire w = mk.Wire();
    if (!BRep_Tool::IsClosed(w)) fail(BAD_ARGUMENT, "the wire is open");
    return w;
}

// The sign carries meaning: the choice between the two sides of a wire on a given surface depends
// on it.
double signed_area(const TopoDS_Face& f) {
    GProp_GProps area;
    BRepGProp::SurfaceProperties(f, area);
    return area.Mass();
}

// Written as a negated comparison so that an area that is not a number is refused too. The sign is
// ignored, so a reversed face passes.
void require_area(const TopoDS_Face& f) {
    if (!(std::fabs(signed_area(f)) > SPAresabs * SPAresabs))
        fail(BAD_ARGUMENT, "the wire encloses no area");
}

} // namespace

// The plane comes first because it gives an exact face; the filling is an approximation used only
// when no plane holds the wire.
outcome api_cover_wires(BODY* wire, FACE*& face) {
    FACE* made = nullptr;
    const outcome r = run_api("api_cover_wires", [&] {
        require_body(wire);
        const TopoDS_Wire w = closed_wire(wire);
        poll_interrupt("api_cover_wires");
        // The true flag restricts the maker to planes, so a failure here means "not planar" and is
        // no error yet.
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
        require_area(TopoDS::Face(f.Current()));
        made = make_free_face(TopoDS::Face(f.Current()));
    });
    if (r.ok()) face = made;
    return r;
}

// Checks that the wire lies on the surface, builds the face for both directions of the wire, picks
// one and turns it to face as `surface` does.
outcome api_cover_wires(BODY* wire, FACE* surface, FACE*& face) {
    FACE* made = nullptr;
    const outcome r = run_api("api_cover_wires", [&] {
        require_body(wire);
        require_entity(surface);
        const TopoDS_Shape on = shape_of(surface);
        if (on.IsNull() || on.ShapeType() != TopAbs_FACE) fail(WRONG_ENTITY_TYPE, "not a face");
        Handle(Geom_Surface) s = BRep_Tool::Surface(TopoDS::Face(on));
        // Trimming would limit the new face to the old surface patch. Trimmed surfaces can be
        // nested, hence the loop.
        while (!s.IsNull() && s->IsKind(STANDARD_TYPE(Geom_RectangularTrimmedSurface)))
            s = Handle(Geom_RectangularTrimmedSurface)::DownCast(s)->BasisSurface();
        if (s.IsNull()) fail(BAD_ARGUMENT, "the face has no surface");
        const TopoDS_Wire w = closed_wire(wire);
        poll_interrupt("api_cover_wires");
        // The wire must lie on the surface: its parameter curves are projections onto it.
        std::vector<gp_Pnt> pts;
        double size = 0.0;
        for (TopExp_Explorer x(w, TopAbs_EDGE); x.More(); x.Next())
            sample_edge(TopoDS::Edge(x.Current()), 9, pts);
        for (const gp_Pnt& p : pts)
            size = std::fmax(size, p.Distance(pts.front()));
        // The size is the greatest distance from the first sample, with a floor of 1 for small
        // wires: a size of 50 allows 5e-5, a size of 0.2 still allows 1e-6.
        const double tol = 1e-6 * std::fmax(1.0, size);
        for (const gp_Pnt& p : pts) {
            GeomAPI_ProjectPointOnSurf foot(p, s);
            if (foot.NbPoints() == 0 || foot.LowerDistance() > tol)
                fail(BAD_ARGUMENT, "the wire does not lie on the surface");
        }
        // The face lies to the wire's left (seen from the surface's side). A wire run the other
        // way round bounds nothing finite on an open surface (a negative area); on a closed one
        // both sides are faces, and the side holding a point just left of the wire is taken.
        const auto face_of = [&](const TopoDS_Wire& boundary) {
            BRepBuilderAPI_MakeFace mk(s, boundary, Standard_True);
            require_done(mk, "face on the surface");
            ShapeFix_Face fix(mk.Face());
            // Reorienting must stay off: the fixer could turn the wire round, and the choice below
            // relies on the two candidates keeping their opposite directions.
            fix.FixOrientationMode() = 0;
            fix.Perform();
            return fix.Face();
        };
        const TopoDS_Face forward = face_of(w), backward = face_of(TopoDS::Wire(w.Reversed()));
        TopoDS_Face f = signed_area(forward) > 0 ? forward : backward;
        // Two positive areas mean that both sides are finite faces, as with a loop round a sphere,
        // so area alone cannot decide.
        if (signed_area(forward) > 0 && signed_area(backward) > 0) {
            const TopoDS_Edge e = TopoDS::Edge(TopExp_Explorer(w, TopAbs_EDGE).Current());
            BRepAdaptor_Curve c(e);
            gp_Pnt p;
            gp_Vec t;
            c.D1(0.5 * (c.FirstParameter() + c.LastParameter()), p, t);
            // The curve's tangent follows the edge's geometry; a reversed edge runs against it in
            // the wire.
            if (e.Orientation() == TopAbs_REVERSED) t.Reverse();
            GeomAPI_ProjectPointOnSurf foot(p, s);
            double u = 0, v = 0;
            foot.LowerDistanceParameters(u, v);
            gp_Pnt at;
            gp_Vec du, dv;
            s->D1(u, v, at, du, dv);
            // Surface normal times tangent points left of the direction of travel. With du along
            // x, dv along y and the wire running along x, the normal is z and the side is y.
            const gp_Vec side = du.Crossed(dv).Crossed(t);
            // The product vanishes where the surface has no normal, such as at a pole, or where
            // the tangent is zero. No side can be told there and `forward` stays.
            if (side.Magnitude() > 1e-12) {
                // The step is a thousandth of the wire's size and at least 1e-6: a wire of size 20
                // is probed 0.02 beside its edge.
                const gp_Pnt left =
                    p.Translated(side.Normalized() * (1e-3 * std::fmax(size, 1e-3)));
                BRepClass_FaceClassifier inside(forward, left, 1e-3 * std::fmax(size, 1e-3));
                if (inside.State() != TopAbs_IN) f = backward;
            }
        }
        require_area(f);
        // The surface was taken without the orientation of its face, so that is applied here,
        // after the side has been settled.
        if (on.Orientation() == TopAbs_REVERSED) f.Reverse();
        made = make_free_face(f);
    });
    if (r.ok()) face = made;
    return r;
}

// The rim circle and the plane share one set of axes, so the rim runs counter-clockwise about the
// normal and the disk faces along it.
outcome api_make_planar_disk(const SPAposition& centre, const SPAunit_vector& normal, double radius,
                             BODY*& body) {
    BODY* made = nullptr;
    const outcome r = run_api("api_make_planar_disk", [&] {
        // The finiteness test is needed beside the comparison, which is false for a radius that is
        // not a number.
        if (!std::isfinite(radius) || radius <= SPAresabs)
            fail(BAD_ARGUMENT, "the radius must be positive");
        const SPAvector n = normal;
        // A unit vector has length 1 or, when unset, 0, so any limit between them tells the two
        // apart. This must come before gp_Dir, which throws on a zero vector.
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
