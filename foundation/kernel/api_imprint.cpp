// Imprints on Open CASCADE's splitter, edge-face intersections and normal projections.
#include "foundation/kernel/api_imprint.h"

#include <algorithm>
#include <memory>

#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBndLib.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepOffsetAPI_NormalProjection.hxx>
#include <BRepTools.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Surface.hxx>
#include <IntTools_CommonPrt.hxx>
#include <IntTools_EdgeFace.hxx>
#include <IntTools_SequenceOfCommonPrts.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include "foundation/kernel/journal.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_curve.h"
#include "foundation/kernel/occ_history.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/occ_split.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/topology.h"

namespace {

using namespace kernel;

// The threshold below which a tolerance counts as the usual one and adds no fuzziness to an
// intersection.
constexpr double kDefaultResabs = 1e-6;

// Walks down only as far as faces can lie, without an explorer's allocations.
bool has_faces(const TopoDS_Shape& s) {
    // A null shape has no type to ask for, so it is answered before ShapeType is called.
    if (s.IsNull()) return false;
    const TopAbs_ShapeEnum t = s.ShapeType();
    if (t == TopAbs_FACE) return true;
    // The enumeration runs from compound down to vertex, so a greater value is a wire, edge or
    // vertex, none of which can hold a face. A compound of wires is thus settled without visiting
    // their edges.
    if (t > TopAbs_FACE) return false;
    for (TopoDS_Iterator it(s); it.More(); it.Next())
        if (has_faces(it.Value())) return true;
    return false;
}

// An SPAresabs of 1e-6 or finer gives 0, which leaves the splitter to the shapes' own tolerances;
// 1e-5 gives 1e-5, so that gaps of that size count as contact.
double imprint_fuzzy() {
    return SPAresabs > kDefaultResabs ? SPAresabs : 0;
}

// `shape` split by `by`, the step added to the history.
TopoDS_Shape split_step(const TopoDS_Shape& shape, const TopoDS_Shape& by, const char* name,
                        ShapeHistory& history) {
    BRepAlgoAPI_Splitter algo;
    run_splitter(algo, shape, by, name, imprint_fuzzy());
    // The operation can finish and still report errors, so both are asked before its shape is
    // used.
    if (!algo.IsDone() || algo.HasErrors()) fail(ALGORITHM_FAILED, name);
    // Steps must be added in the order the splits run, since each one starts from the shape the
    // one before it made.
    history.step(algo.History());
    return algo.Shape();
}

// `onto` split by `by`; the result replaces onto's shape.
void split(BodyRep* onto, const TopoDS_Shape& by, const char* name) {
    // The shape is registered as the history's input before it is split, and install comes last,
    // so a failed split leaves the body's shape as it was.
    ShapeHistory history;
    history.add_input(onto->state.shape);
    const TopoDS_Shape made = split_step(onto->state.shape, by, name, history);
    install(*onto, made, history, {Source{onto, Role::target}});
}

TopoDS_Shape shape_as(ENTITY* e, TopAbs_ShapeEnum kind, const char* what) {
    require_entity(e);
    const TopoDS_Shape s = shape_of(e);
    // The type must match exactly: a compound holding a single edge is refused as an edge. This is
    // what lets callers cast the result with TopoDS::Edge or TopoDS::Face.
    if (s.IsNull() || s.ShapeType() != kind) fail(BAD_ARGUMENT, what);
    return s;
}

} // namespace

outcome api_imprint(BODY* tool, BODY* blank) {
    return run_api("api_imprint", [&] {
        require_body(tool);
        require_body(blank);
        if (tool == blank) fail(BAD_ARGUMENT, "the tool is the blank", tool);
        BodyRep* tool_rep = rep_of(tool);
        BodyRep* blank_rep = rep_of(blank);
        // Both shapes are held from before the first split, which replaces the blank's. The tool
        // is then cut by the blank as it was given, not by the one already imprinted.
        const TopoDS_Shape tool_before = tool_rep->state.shape;
        const TopoDS_Shape blank_before = blank_rep->state.shape;
        split(blank_rep, tool_before, "api_imprint");
        // The tool is imprinted in turn only when both bodies have faces. A wire tool marks the
        // blank and keeps its own shape.
        if (has_faces(tool_before) && has_faces(blank_before)) {
            split(tool_rep, blank_before, "api_imprint");
        }
    });
}

outcome api_imprint_wires(const std::vector<BODY*>& wires, BODY* blank) {
    return run_api("api_imprint", [&] {
        require_body(blank);
        // All the wires are checked and gathered before any split, so a bad one late in the list
        // costs no work and changes nothing.
        std::vector<TopoDS_Shape> tools;
        for (BODY* w : wires) {
            require_body(w);
            if (w == blank) fail(BAD_ARGUMENT, "the tool is the blank", w);
            const TopoDS_Shape& s = rep_of(w)->state.shape;
            if (has_faces(s)) fail(BAD_ARGUMENT, "the tool is no wire", w);
            tools.push_back(s);
        }
        // No wires is a success that leaves the blank alone, with nothing installed.
        if (tools.empty()) return;
        BodyRep* rep = rep_of(blank);
        // One history spans every split and the body is installed once at the end. If the third of
        // five wires fails, the blank still has its first shape, not one with two imprints.
        ShapeHistory history;
        history.add_input(rep->state.shape);
        TopoDS_Shape current = rep->state.shape;
        for (const TopoDS_Shape& tool : tools) {
            // Each split starts from the shape an install would have kept.
            current = normalise_body_shape(split_step(current, tool, "api_imprint", history));
        }
        install(*rep, current, history, {Source{rep, Role::target}});
    });
}

outcome api_edfa_int(EDGE* edge, FACE* face, std::vector<SPAposition>& points) {
    std::vector<SPAposition> found;
    const outcome r = run_api("api_edfa_int", [&] {
        const TopoDS_Edge e = TopoDS::Edge(shape_as(edge, TopAbs_EDGE, "not an edge"));
        const TopoDS_Face f = TopoDS::Face(shape_as(face, TopAbs_FACE, "not a face"));
        // A degenerated edge is a single point in space, such as a sphere's pole, with no curve to
        // intersect. It succeeds with no points, as does an edge without a 3D curve.
        if (BRep_Tool::Degenerated(e)) return;
        double first = 0, last = 0;
        Handle(Geom_Curve) c = BRep_Tool::Curve(e, first, last);
        if (c.IsNull()) return;
        IntTools_EdgeFace x;
        x.SetEdge(e);
        x.SetFace(f);
        // Keeps the search to the edge's own stretch of its curve, which may run on far beyond it.
        x.SetRange(first, last);
        x.SetFuzzyValue(SPAresabs > kDefaultResabs ? SPAresabs : 0.0);
        x.Perform();
        if (!x.IsDone()) fail(ALGORITHM_FAILED, "edge-face intersection");
        const IntTools_SequenceOfCommonPrts& parts = x.CommonParts();
        for (int i = 1; i <= parts.Length(); ++i) {
            const IntTools_CommonPrt& p = parts(i);
            // A common part of edge type is a stretch where the edge runs along the face. It has
            // no single point to report, so only point contacts are kept.
            if (p.Type() != TopAbs_VERTEX) continue;
            // The parameter belongs to the edge, so evaluating the edge's curve there gives the
            // point in model space.
            found.push_back(to_spa(c->Value(p.VertexParameter1())));
        }
    });
    if (r.ok()) points = std::move(found);
    return r;
}

outcome api_project_curve_to_surface(EDGE* edge, FACE* face, EDGE*& projected) {
    EDGE* made = nullptr;
    const outcome r = run_api("api_project_curve_to_surface", [&] {
        const TopoDS_Shape e = shape_as(edge, TopAbs_EDGE, "not an edge");
        const TopoDS_Shape f = shape_as(face, TopAbs_FACE, "not a face");
        BRepOffsetAPI_NormalProjection proj(f);
        proj.Add(e);
        proj.Build();
        if (!proj.IsDone()) fail(ALGORITHM_FAILED, "projection");
        // The first edge found becomes the result: where the projection falls into several pieces,
        // the others are not returned.
        TopExp_Explorer x(proj.Projection(), TopAbs_EDGE);
        if (!x.More()) fail(ALGORITHM_FAILED, "the curve does not land on the surface");
        double first = 0, last = 0;
        Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(x.Current()), first, last);
        if (c.IsNull()) fail(ALGORITHM_FAILED, "the projection has no curve");
        made = make_free_edge(c, first, last);
    });
    // The caller's pointer is written only on success and otherwise keeps its value.
    if (r.ok()) projected = made;
    return r;
}

outcome api_points_on_body(BODY* body, const std::vector<std::vector<SPAposition>>& sets,
                           double within, std::vector<bool>& on) {
    std::vector<bool> answers;
    const outcome r = run_api("api_points_on_body", [&] {
        require_body(body);
        if (!(within > 0)) fail(BAD_ARGUMENT, "the distance is not above 0");
        // What is costly to set up for a face is kept here across all the points of all the sets.
        // The unique_ptr members make it movable only, hence the move into faces.
        struct Face {
            TopoDS_Face face;
            Handle(Geom_Surface) surface;
            Bnd_Box box;
            std::unique_ptr<GeomAPI_ProjectPointOnSurf> foot; // set up on the surface once
            std::unique_ptr<BRepTopAdaptor_FClass2d> inside;  // made when first asked
            double u0 = 0, u1 = 0, v0 = 0, v1 = 0;            // its parameter box, with it
        };
        std::vector<Face> faces;
        for (TopExp_Explorer x(rep_of(body)->state.shape, TopAbs_FACE); x.More(); x.Next()) {
            Face f;
            f.face = TopoDS::Face(x.Current());
            f.surface = BRep_Tool::Surface(f.face);
            if (f.surface.IsNull()) continue;
            // The box is taken from the geometry and not from a mesh. It is then widened by the
            // distance, so that a point just off the face but within reach is not thrown out by
            // the box test.
            BRepBndLib::Add(f.face, f.box, Standard_False);
            f.box.Enlarge(within);
            faces.push_back(std::move(f));
        }
        auto near_edge = [within](const TopoDS_Face& face, const gp_Pnt& p) {
            for (TopExp_Explorer x(face, TopAbs_EDGE); x.More(); x.Next()) {
                double first = 0, last = 0;
                const Handle(Geom_Curve) c =
                    BRep_Tool::Curve(TopoDS::Edge(x.Current()), first, last);
                if (c.IsNull()) continue;
                // The ends are measured separately because a projection finds only perpendicular
                // feet. For a line from x = 0 to 10, a point at x = 10.5 has no foot at all, yet
                // lies 0.5 from the end.
                if (c->Value(first).Distance(p) < within || c->Value(last).Distance(p) < within)
                    return true;
                GeomAPI_ProjectPointOnCurve foot(p, c, first, last);
                if (foot.NbPoints() > 0 && foot.LowerDistance() < within) return true;
            }
            return false;
        };
        // A point counts when its foot on a surface lies inside that surface's face: a foot
        // outside, or no foot at all, leaves the answer to the full distance.
        auto lies_on = [&](const gp_Pnt& p) {
            for (Face& f : faces) {
                // A cheap rejection that also puts off building the projector until some point
                // comes near the face.
                if (f.box.IsOut(p)) continue;
                if (!f.foot) {
                    // Over the surface's whole domain, as a projector made for each point.
                    double su0 = 0, su1 = 0, sv0 = 0, sv1 = 0;
                    f.surface->Bounds(su0, su1, sv0, sv1);
                    f.foot = std::make_unique<GeomAPI_ProjectPointOnSurf>();
                    f.foot->Init(f.surface, su0, su1, sv0, sv1);
                }
                GeomAPI_ProjectPointOnSurf& foot = *f.foot;
                foot.Perform(p);
                // The surface may extend well past its face, so being close to it only makes the
                // point a candidate; whether the foot lies within the face is settled below.
                if (foot.NbPoints() < 1 || !(foot.LowerDistance() < within)) continue;
                double u = 0, v = 0;
                foot.LowerDistanceParameters(u, v);
                // The face's boundary polygon answers most points; the exact boundary the rest.
                if (!f.inside) {
                    f.inside =
                        std::make_unique<BRepTopAdaptor_FClass2d>(f.face, Precision::PConfusion());
                    // The parameter box is filled in together with the classifier, so a face whose
                    // inside is set also has valid u0 to v1.
                    BRepTools::UVBounds(f.face, f.u0, f.u1, f.v0, f.v1);
                }
                // Within reach of an edge is within reach of the face: most points off the
                // polygon's inside are ends of curves that run up to the face's boundary. A
                // foot at the rim of the parameter box asks the edges first, which spares the
                // polygon handing it on to the exact boundary; either order gives one answer.
                const double du = std::max(within, 1e-6 * (f.u1 - f.u0));
                const double dv = std::max(within, 1e-6 * (f.v1 - f.v0));
                const bool rim = u < f.u0 + du || u > f.u1 - du || v < f.v0 + dv || v > f.v1 - dv;
                if (rim && near_edge(f.face, p)) return true;
                if (f.inside->Perform(gp_Pnt2d(u, v)) == TopAbs_IN) return true;
                if (!rim && near_edge(f.face, p)) return true;
                // Reached only when the polygon does not say inside and no edge is near. It is
                // built anew for each such point, which is why it comes last; if it says outside,
                // the next face is tried.
                BRepClass_FaceClassifier exact(f.face, gp_Pnt2d(u, v), Precision::PConfusion());
                if (exact.State() == TopAbs_IN || exact.State() == TopAbs_ON) return true;
            }
            return false;
        };
        for (const std::vector<SPAposition>& points : sets) {
            bool all = true;
            // Stops at the first point that is off the body. An empty set has none, so its answer
            // is true.
            for (size_t i = 0; all && i < points.size(); ++i)
                all = lies_on(gp_Pnt(points[i].x(), points[i].y(), points[i].z()));
            answers.push_back(all);
        }
    });
    // The answers stand in the order of sets, one for each, and reach the caller only if the whole
    // run succeeded.
    if (r.ok()) on = std::move(answers);
    return r;
}

outcome api_points_on_body(BODY* body, const std::vector<SPAposition>& points, double within,
                           bool& on) {
    std::vector<bool> answers;
    const outcome r = api_points_on_body(body, {points}, within, answers);
    // One set went in, so a successful call has exactly one answer to read; after a failure there
    // may be none, and on is left alone.
    if (r.ok()) on = answers.at(0);
    return r;
}
