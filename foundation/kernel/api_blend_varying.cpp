// Blends Open CASCADE has no builder for, cut from the body. A chamfer whose ranges run along a
// chain of edges (its chamfer builder takes only constant ranges) is a wedge lofted through
// triangles across the chain (the chain's point lifted off the body, and the two points the
// ranges mark on the faces, carried a little past them), whose inner side is the chamfer face. A
// round of elliptical section (its fillet builder makes circular ones only) is the prism of the
// region between the faces and the ellipse, along the edge.

#include <algorithm>
#include <cmath>
#include <vector>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GC_MakeArcOfEllipse.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Geom_Surface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Elips.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Vec.hxx>

#include "foundation/kernel/api_blend.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/occ_blend_cut.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_history.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/topology.h"

using namespace kernel;

namespace {

// One face beside the chain, in the body's own frame.
struct Side {
    TopoDS_Face face;
    Handle(Geom_Surface) surface;
    bool planar = false;
    double sense = 1; // turns normal x tangent into the face
};

// The face's outward normal at the surface point nearest p, and that point.
gp_Vec normal_near(const Side& s, gp_Pnt& p) {
    GeomAPI_ProjectPointOnSurf proj(p, s.surface);
    if (!proj.IsDone() || proj.NbPoints() == 0) fail(ALGORITHM_FAILED, "a point off its face");
    double u = 0, v = 0;
    proj.LowerDistanceParameters(u, v);
    p = proj.NearestPoint();
    GeomLProp_SLProps props(s.surface, u, v, 1, 1e-9);
    if (!props.IsNormalDefined()) fail(ALGORITHM_FAILED, "a face without a normal at the chamfer");
    gp_Vec n(props.Normal());
    if (s.face.Orientation() == TopAbs_REVERSED) n.Reverse();
    return n;
}

bool on_face(const Side& s, const gp_Pnt& p, double tol) {
    GeomAPI_ProjectPointOnSurf proj(p, s.surface);
    if (!proj.IsDone() || proj.NbPoints() == 0) return false;
    double u = 0, v = 0;
    proj.LowerDistanceParameters(u, v);
    BRepClass_FaceClassifier where(s.face, gp_Pnt2d(u, v), tol);
    return where.State() != TopAbs_OUT;
}

// The point `range` from p across the chain (tangent t) on the side's surface, walked in the
// plane normal to t: straight on a plane, in short steps pressed back onto a curved surface.
gp_Pnt across(const Side& s, gp_Pnt p, const gp_Vec& t, double range) {
    gp_Vec n = normal_near(s, p);
    if (s.planar) return p.Translated(n.Crossed(t).Normalized() * (s.sense * range));
    const int steps = 16;
    for (int i = 0; i < steps; ++i) {
        gp_Vec dir = n.Crossed(t);
        if (dir.Magnitude() < 1e-12) fail(ALGORITHM_FAILED, "the face runs along the chamfer");
        p.Translate(dir.Normalized() * (s.sense * range / steps));
        n = normal_near(s, p);
    }
    return p;
}

struct ChainPoint {
    gp_Pnt p;
    gp_Vec t; // unit, in the chain's direction
    size_t edge = 0;
};

// The chain's point and tangent at arc length s (clamped to the chain).
ChainPoint chain_at(const blend_path& path, const std::vector<TopoDS_Edge>& shapes, double s) {
    double want = std::clamp(s, 0.0, path.length);
    size_t i = 0;
    while (i + 1 < shapes.size() && want > path.lengths[i]) {
        want -= path.lengths[i];
        ++i;
    }
    BRepAdaptor_Curve c(shapes[i]);
    const double along = path.reversed[i] ? path.lengths[i] - std::min(want, path.lengths[i])
                                          : std::min(want, path.lengths[i]);
    GCPnts_AbscissaPoint ap(c, along, c.FirstParameter());
    const double u = ap.IsDone() ? ap.Parameter() : c.LastParameter();
    ChainPoint out;
    gp_Vec d;
    c.D1(u, out.p, d);
    if (d.Magnitude() < 1e-12) fail(ALGORITHM_FAILED, "the chain has no tangent");
    out.t = d.Normalized() * (path.reversed[i] ? -1.0 : 1.0);
    out.edge = i;
    return out;
}

Side side_of(ENTITY* face) {
    Side s;
    s.face = TopoDS::Face(slot_of(face)->shape);
    s.surface = BRep_Tool::Surface(s.face);
    if (s.surface.IsNull()) fail(ALGORITHM_FAILED, "a face without a surface", face);
    s.planar = BRepAdaptor_Surface(s.face).GetType() == GeomAbs_Plane;
    return s;
}

// Which way normal x tangent runs into the face, found at the edge's middle.
void orient(Side& s, const ChainPoint& mid, double length) {
    gp_Pnt p = mid.p;
    const gp_Vec n = normal_near(s, p);
    gp_Vec dir = n.Crossed(mid.t);
    if (dir.Magnitude() < 1e-12) fail(ALGORITHM_FAILED, "the face runs along the chamfer");
    s.sense = 1;
    if (!on_face(s, p.Translated(dir.Normalized() * (1e-3 * length)), 1e-7)) s.sense = -1;
}

} // namespace

outcome api_chamfer_edge_varying(const ENTITY_LIST& list, double left_start, double left_end,
                                 double right_start, double right_end, FACE* left_face) {
    return run_api("api_chamfer_edge_varying", [&] {
        for (double d : {left_start, left_end, right_start, right_end})
            if (!std::isfinite(d) || !(d > SPAresabs))
                fail(BAD_ARGUMENT, "the chamfer ranges are not above 0");
        if (list.count() == 0) fail(NULL_ARGUMENT, "no edge to chamfer");
        blend_path path;
        const outcome chained = api_smooth_edges_to_curve(list, path);
        if (!chained.ok()) fail(NOT_SUPPORTED, "a varying chamfer runs along one chain of edges");
        // The ranges run the way the first listed edge does.
        EDGE* first = static_cast<EDGE*>(list[0]);
        const auto at = std::find(path.edges.begin(), path.edges.end(), first);
        if (at != path.edges.end() && path.reversed[at - path.edges.begin()]) {
            std::reverse(path.edges.begin(), path.edges.end());
            std::reverse(path.lengths.begin(), path.lengths.end());
            std::reverse(path.reversed.begin(), path.reversed.end());
            path.reversed.flip();
        }
        const size_t n = path.edges.size();
        const VERTEX* chain_start =
            path.reversed[0] ? path.edges[0]->end() : path.edges[0]->start();
        const VERTEX* chain_end =
            path.reversed[n - 1] ? path.edges[n - 1]->start() : path.edges[n - 1]->end();
        if (!chain_start || !chain_end) fail(BAD_ARGUMENT, "the edge has no ends", first);
        // Ranges running from start to end would not meet again where a closed chain closes.
        if (chain_start == chain_end)
            fail(BAD_ARGUMENT, "the ranges of a varying chamfer cannot close a closed chain");
        if (!(path.length > SPAresabs)) fail(BAD_ARGUMENT, "the edge has no length", first);
        BodyRep* rep = EntityAccess::rep(first);
        const TopLoc_Location loc = rep->state.shape.Location();
        const TopoDS_Shape bare = rep->state.shape.Located(TopLoc_Location());
        std::vector<TopoDS_Edge> shapes;
        for (EDGE* e : path.edges) {
            if (bl_edge_mid_convex(e) != 1)
                fail(NOT_SUPPORTED, "a varying chamfer of an edge that is not convex", e);
            shapes.push_back(TopoDS::Edge(slot_of(e)->shape));
        }
        std::vector<double> starts(n, 0.0);
        for (size_t i = 1; i < n; ++i)
            starts[i] = starts[i - 1] + path.lengths[i - 1];
        // A corner in the chain would need the wedges mitred there.
        for (size_t i = 1; i < n; ++i) {
            const double eps = 1e-9 * path.length;
            const gp_Vec in = chain_at(path, shapes, starts[i] - eps).t;
            const gp_Vec on = chain_at(path, shapes, starts[i] + eps).t;
            if (in.Angle(on) > 0.01)
                fail(NOT_SUPPORTED, "a varying chamfer of edges that meet at a corner",
                     path.edges[i]);
        }
        // The faces on each side of every edge: the left of the first edge is left_face (or its
        // first face); further on, the face that goes on from the one before.
        std::vector<Side> left(n), right(n);
        ENTITY* prev_left = nullptr;
        gp_Vec prev_normal;
        for (size_t i = 0; i < n; ++i) {
            ENTITY_LIST faces;
            check_outcome(api_get_faces(path.edges[i], faces));
            if (faces.count() != 2) fail(BAD_ARGUMENT, "the edge has not two faces", path.edges[i]);
            int l = 0;
            if (i == 0) {
                if (left_face && faces.lookup(left_face) >= 0) l = faces.lookup(left_face);
            } else if (faces.lookup(prev_left) >= 0) {
                l = faces.lookup(prev_left);
            } else {
                // Where the chain passes from face to face, the left face turns the same way.
                const ChainPoint p = chain_at(path, shapes, starts[i]);
                gp_Pnt q0 = p.p, q1 = p.p;
                const gp_Vec n0 = normal_near(side_of(faces[0]), q0),
                             n1 = normal_near(side_of(faces[1]), q1);
                l = n1.Dot(prev_normal) > n0.Dot(prev_normal) ? 1 : 0;
            }
            left[i] = side_of(faces[l]);
            right[i] = side_of(faces[1 - l]);
            const ChainPoint mid = chain_at(path, shapes, starts[i] + path.lengths[i] / 2);
            orient(left[i], mid, path.lengths[i]);
            orient(right[i], mid, path.lengths[i]);
            prev_left = faces[l];
            const ChainPoint end = chain_at(path, shapes, starts[i] + path.lengths[i]);
            gp_Pnt q = end.p;
            prev_normal = normal_near(left[i], q);
        }
        const double length = path.length;
        const auto range = [&](double a, double b, double s) { return a + (b - a) * s / length; };
        // One straight edge between planes: the chamfer face is exactly ruled between its ends
        // and meets the faces along exact lines.
        const auto straight = [&](size_t i) {
            return left[i].planar && right[i].planar &&
                   BRepAdaptor_Curve(shapes[i]).GetType() == GeomAbs_Line;
        };
        const bool exact = n == 1 && straight(0);
        struct Section {
            gp_Pnt lifted, a, b;
        };
        const auto section = [&](double s, size_t i) {
            ChainPoint c = chain_at(path, shapes, s);
            const bool beyond = s < 0 || s > length;
            if (s < 0) c.p.Translate(c.t * s);
            if (s > length) c.p.Translate(c.t * (s - length));
            const double dl = range(left_start, left_end, s), dr = range(right_start, right_end, s);
            if (!(dl > 0) || !(dr > 0)) fail(BAD_ARGUMENT, "the chamfer ranges run out at an end");
            const gp_Pnt a = across(left[i], c.p, c.t, dl), b = across(right[i], c.p, c.t, dr);
            // The ranges must stay on their faces (as a constant chamfer's must).
            const double tol = 1e-6 * std::max(1.0, length);
            if (!beyond && (!on_face(left[i], a, tol) || !on_face(right[i], b, tol)))
                fail(ALGORITHM_FAILED, "the chamfer is wider than its face", path.edges[i]);
            gp_Pnt pl = c.p, pr = c.p;
            gp_Vec out = normal_near(left[i], pl) + normal_near(right[i], pr);
            if (out.Magnitude() < 1e-9) fail(ALGORITHM_FAILED, "the faces fold onto each other");
            out.Normalize();
            // Carried past the faces so the chamfer face crosses them instead of touching them.
            const gp_Vec ab(a, b);
            const double past = exact ? 0.0 : 0.25;
            return Section{c.p.Translated(out * (0.25 * (dl + dr))), a.Translated(ab * -past),
                           b.Translated(ab * past)};
        };
        // A wedge for each edge, lofted smoothly through sections across it (a straight edge
        // between planes ruled between its ends), neighbours sharing the section where they meet;
        // the whole runs a little past both ends of the chain, straight on, its ranges carried on.
        const double reach = 0.05 * length;
        const int per_edge = 12;
        TopTools_ListOfShape wedges;
        Section joint{};
        for (size_t i = 0; i < n; ++i) {
            std::vector<Section> sections;
            if (i == 0) sections.push_back(section(-reach, 0));
            sections.push_back(i == 0 ? section(0, 0) : joint);
            // (On a ruled wedge the sections between its ends only check the ranges' faces.)
            for (int k = 1; k <= per_edge; ++k)
                sections.push_back(section(starts[i] + path.lengths[i] * k / per_edge, i));
            joint = sections.back();
            if (i + 1 == n) sections.push_back(section(length + reach, i));
            if (straight(i)) sections.erase(sections.begin() + 1, sections.end() - 1);
            BRepOffsetAPI_ThruSections wedge(Standard_True,
                                             straight(i) ? Standard_True : Standard_False);
            for (const Section& s : sections)
                wedge.AddWire(BRepBuilderAPI_MakePolygon(s.lifted, s.a, s.b, Standard_True).Wire());
            wedge.CheckCompatibility(Standard_False);
            poll_interrupt("api_chamfer_edge_varying");
            wedge.Build();
            require_done(wedge, "varying chamfer");
            wedges.Append(wedge.Shape());
        }
        TopoDS_Shape tool = wedges.First();
        if (n > 1) {
            BRepAlgoAPI_Fuse whole;
            TopTools_ListOfShape first, rest = wedges;
            first.Append(rest.First());
            rest.RemoveFirst();
            whole.SetArguments(first);
            whole.SetTools(rest);
            whole.Build();
            if (!whole.IsDone() || whole.HasErrors() || whole.Shape().IsNull())
                fail(ALGORITHM_FAILED, "the varying chamfer's pieces do not join");
            tool = whole.Shape();
        }
        BRepAlgoAPI_Cut cut(bare, tool);
        if (!cut.IsDone() || cut.HasErrors() || cut.Shape().IsNull())
            fail(ALGORITHM_FAILED, "the varying chamfer cannot be cut");
        if (!BRepCheck_Analyzer(cut.Shape()).IsValid())
            fail(ALGORITHM_FAILED, "the varying chamfer leaves an unsound body");
        ShapeHistory history;
        history.add_input(bare);
        history.step(cut.History());
        poll_interrupt("api_chamfer_edge_varying");
        install(*rep, cut.Shape().Located(loc), history, {Source{rep, Role::target}});
    });
}

void kernel::cut_elliptical_round(EDGE* edge, double first, double second) {
    for (double d : {first, second})
        if (!std::isfinite(d) || !(d > SPAresabs))
            fail(BAD_ARGUMENT, "the ranges of an elliptical round are not above 0");
    require_entity(edge);
    ENTITY_LIST faces;
    check_outcome(api_get_faces(edge, faces));
    if (faces.count() != 2) fail(BAD_ARGUMENT, "the edge has not two faces", edge);
    if (bl_edge_mid_convex(edge) != 1)
        fail(NOT_SUPPORTED, "an elliptical round of an edge that is not convex", edge);
    BodyRep* rep = EntityAccess::rep(edge);
    const TopLoc_Location loc = rep->state.shape.Location();
    const TopoDS_Shape bare = rep->state.shape.Located(TopLoc_Location());
    const TopoDS_Edge e = TopoDS::Edge(slot_of(edge)->shape);
    if (BRepAdaptor_Curve(e).GetType() != GeomAbs_Line)
        fail(NOT_SUPPORTED, "an elliptical round of a curved edge", edge);
    if (!edge->start() || !edge->end()) fail(BAD_ARGUMENT, "the edge has no ends", edge);
    const gp_Pnt p0 = BRep_Tool::Pnt(TopoDS::Vertex(slot_of(edge->start())->shape)),
                 p1 = BRep_Tool::Pnt(TopoDS::Vertex(slot_of(edge->end())->shape));
    const double length = p0.Distance(p1);
    if (!(length > SPAresabs)) fail(BAD_ARGUMENT, "the edge has no length", edge);
    const gp_Vec t = gp_Vec(p0, p1) / length;
    Side l = side_of(faces[0]), r = side_of(faces[1]);
    if (!l.planar || !r.planar)
        fail(NOT_SUPPORTED, "an elliptical round between faces that are not planar", edge);
    const ChainPoint mid{p0.Translated(t * (length / 2)), t, 0};
    orient(l, mid, length);
    orient(r, mid, length);
    gp_Pnt q = mid.p;
    const gp_Vec ul = normal_near(l, q).Crossed(t).Normalized() * l.sense;
    q = mid.p;
    const gp_Vec ur = normal_near(r, q).Crossed(t).Normalized() * r.sense;
    // The ranges must stay on their faces (as a circular round's must).
    const double tol = 1e-6 * std::max(1.0, length);
    for (int i = 0; i <= 8; ++i) {
        const gp_Pnt p = p0.Translated(t * (length * i / 8));
        if (!on_face(l, p.Translated(ul * first), tol) ||
            !on_face(r, p.Translated(ur * second), tol))
            fail(ALGORITHM_FAILED, "the round is wider than its faces", edge);
    }
    // The circle touching both faces 1 from the edge, mapped by the affine map that stretches
    // the first face's direction by `first` and the second's by `second`: an ellipse touching
    // the faces where the ranges end, as the circle did.
    const double cos_angle = ul.Dot(ur);
    const double sin_angle = std::sqrt(std::max(0.0, 1 - cos_angle * cos_angle));
    if (!(sin_angle > 1e-6)) fail(ALGORITHM_FAILED, "the faces meet tangentially", edge);
    const double k = 1 / (1 + cos_angle);
    const double circle = (ul * (k - 1) + ur * k).Magnitude();
    const auto stretched = [&](double along_l, double along_r) {
        return ul * (along_l * first) + ur * (along_r * second);
    };
    // Conjugate half-diameters of the ellipse: the images of two perpendicular radii.
    const gp_Vec u = stretched(circle, 0);
    const gp_Vec w = stretched(-circle * cos_angle / sin_angle, circle / sin_angle);
    const double phi = 0.5 * std::atan2(2 * u.Dot(w), u.Dot(u) - w.Dot(w));
    gp_Vec major = u * std::cos(phi) + w * std::sin(phi);
    gp_Vec minor = u * -std::sin(phi) + w * std::cos(phi);
    if (major.Magnitude() < minor.Magnitude()) std::swap(major, minor);
    // The section at the start, a little before the edge so that the prism runs past both ends.
    const double reach = 0.05 * length;
    const gp_Pnt p = p0.Translated(t * -reach);
    const gp_Pnt centre = p.Translated(stretched(k, k));
    const gp_Pnt a = p.Translated(ul * first), b = p.Translated(ur * second);
    const gp_Elips ellipse(gp_Ax2(centre, gp_Dir(t), gp_Dir(major)), major.Magnitude(),
                           minor.Magnitude());
    // Of the two arcs between the contact points, the one facing the edge.
    Handle(Geom_TrimmedCurve) arc;
    double nearest = 1e300;
    for (const bool sense : {true, false}) {
        GC_MakeArcOfEllipse make(ellipse, a, b, sense);
        if (!make.IsDone()) continue;
        const Handle(Geom_TrimmedCurve) c = make.Value();
        const double d = c->Value((c->FirstParameter() + c->LastParameter()) / 2).Distance(p);
        if (d < nearest) nearest = d, arc = c;
    }
    if (arc.IsNull()) fail(ALGORITHM_FAILED, "the elliptical section cannot be made", edge);
    BRepBuilderAPI_MakeWire wire;
    wire.Add(BRepBuilderAPI_MakeEdge(p, a).Edge());
    wire.Add(BRepBuilderAPI_MakeEdge(arc).Edge());
    wire.Add(BRepBuilderAPI_MakeEdge(b, p).Edge());
    if (!wire.IsDone()) fail(ALGORITHM_FAILED, "the elliptical section does not close", edge);
    BRepBuilderAPI_MakeFace section(wire.Wire(), Standard_True);
    require_done(section, "elliptical section");
    BRepPrimAPI_MakePrism prism(section.Face(), t * (length + 2 * reach));
    require_done(prism, "elliptical round");
    BRepAlgoAPI_Cut cut(bare, prism.Shape());
    if (!cut.IsDone() || cut.HasErrors() || cut.Shape().IsNull())
        fail(ALGORITHM_FAILED, "the elliptical round cannot be cut");
    if (!BRepCheck_Analyzer(cut.Shape()).IsValid())
        fail(ALGORITHM_FAILED, "the elliptical round leaves an unsound body");
    ShapeHistory history;
    history.add_input(bare);
    history.step(cut.History());
    poll_interrupt("api_fix_blends");
    install(*rep, cut.Shape().Located(loc), history, {Source{rep, Role::target}});
}
