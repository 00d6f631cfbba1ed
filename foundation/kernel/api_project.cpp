// Planar faces, sheets of faces, and wires projected onto the planar faces of a body.

#include "foundation/kernel/api_project.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepTools.hxx>
#include <BRepTopAdaptor_TopolTool.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Contap_Contour.hxx>
#include <ElCLib.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomProjLib.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>

#include "foundation/kernel/journal.h"
#include "foundation/kernel/occ_curve.h"
#include "foundation/kernel/occ_history.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/options.h"

namespace {

using namespace kernel;

constexpr double kTwoPi = 6.28318530717958647692;

// The parts of a straight or circular contour line that lie inside the face, between the
// points where it crosses the face's boundary (or the whole circle when it crosses none).
void analytic_pieces(const Contap_Line& line, const TopoDS_Face& face,
                     std::vector<TopoDS_Edge>& out) {
    // The curve is cut at its crossing parameters, and each stretch is kept or dropped whole by
    // testing its middle point against the face.
    const bool circle = line.TypeContour() == Contap_Circle;
    Handle(Geom_Curve) g;
    if (circle) {
        g = new Geom_Circle(line.Circle());
    } else {
        g = new Geom_Line(line.Line());
    }
    std::vector<double> ts;
    for (int i = 1; i <= line.NbVertex(); ++i)
        ts.push_back(line.Vertex(i).ParameterOnLine());
    std::sort(ts.begin(), ts.end());
    if (circle) {
        // Crossings may come from different turns of the circle. They are brought into one turn
        // and sorted again, as the shift can change their order.
        for (double& t : ts)
            t = ElCLib::InPeriod(t, 0.0, kTwoPi);
        std::sort(ts.begin(), ts.end());
        // The circle is closed by repeating its first cut one turn later. Cuts at 1 and 4 give the
        // stretches 1 to 4 and 4 to 7.28; no cuts give 0 to 2 pi. A straight line gets no such
        // closing, so with fewer than two crossings it yields nothing.
        if (ts.empty()) ts.push_back(0.0);
        ts.push_back(ts.front() + kTwoPi);
    }
    const double tol = BRep_Tool::Tolerance(face) + Precision::Confusion();
    for (size_t i = 0; i + 1 < ts.size(); ++i) {
        const double a = ts[i], b = ts[i + 1];
        // The same crossing can be reported twice, which would make an edge of no length.
        if (b - a <= Precision::PConfusion()) continue;
        // No crossing lies inside a stretch, so its middle speaks for all of it. A middle on the
        // boundary counts as inside.
        BRepClass_FaceClassifier inside(face, g->Value(0.5 * (a + b)), tol);
        if (inside.State() != TopAbs_IN && inside.State() != TopAbs_ON) continue;
        BRepBuilderAPI_MakeEdge mk(g, a, b);
        if (mk.IsDone()) out.push_back(mk.Edge());
    }
}

// A traced contour line: the cubic through its points.
void traced_piece(const Contap_Line& line, std::vector<TopoDS_Edge>& out) {
    std::vector<gp_Pnt> pts;
    for (int i = 1; i <= line.NbPnts(); ++i) {
        const gp_Pnt p = line.Point(i).Value();
        // Interpolation needs neighbouring points to be distinct, so repeats within the tolerance
        // are dropped. Each point is compared with the last one kept, not with the last one read.
        if (pts.empty() || p.Distance(pts.back()) > Precision::Confusion()) pts.push_back(p);
    }
    // A line that shrinks to a single point gives no edge, and that is not an error.
    if (pts.size() < 2) return;
    Handle(TColgp_HArray1OfPnt) arr = new TColgp_HArray1OfPnt(1, static_cast<int>(pts.size()));
    for (size_t i = 0; i < pts.size(); ++i)
        arr->SetValue(static_cast<int>(i) + 1, pts[i]);
    GeomAPI_Interpolate interp(arr, Standard_False, Precision::Confusion());
    interp.Perform();
    if (!interp.IsDone()) return;
    const Handle(Geom_BSplineCurve) bs = interp.Curve();
    BRepBuilderAPI_MakeEdge mk(bs, bs->FirstParameter(), bs->LastParameter());
    if (mk.IsDone()) out.push_back(mk.Edge());
}

} // namespace

// A rectangle with one corner at `corner`, running `width` along the plane's x direction and
// `height` along normal x that direction. Without a normal it faces +z. The caller's pointer is
// set only on success.
outcome api_face_plane(const SPAposition& corner, double width, double height,
                       const SPAunit_vector* normal, FACE*& face) {
    FACE* made = nullptr;
    const outcome r = run_api("api_face_plane", [&] {
        if (!std::isfinite(corner.x()) || !std::isfinite(corner.y()) ||
            !std::isfinite(corner.z())) {
            fail(BAD_ARGUMENT, "the corner is not a number");
        }
        // Written as a negated comparison so that NaN, for which every comparison is false, is
        // refused as well.
        if (!(width > SPAresabs) || !(height > SPAresabs) || !std::isfinite(width) ||
            !std::isfinite(height)) {
            fail(BAD_ARGUMENT, "the sizes must be positive");
        }
        gp_Vec n(0, 0, 1);
        if (normal) n = gp_Vec(normal->x(), normal->y(), normal->z());
        // A unit vector has length 1, so anything below one half is a zero vector rather than a
        // rounding error.
        if (n.Magnitude() < 0.5) fail(BAD_ARGUMENT, "no normal");
        n.Normalize();
        gp_Vec x(1, 0, 0);
        // Lays the world x axis into the plane by removing its part along the normal, which keeps
        // the width along x where possible.
        x -= n * x.Dot(n);
        // The normal runs along x and nothing usable is left, so y takes over. For the normal (1,
        // 0, 0) the width then runs along y and the height along z.
        if (x.Magnitude() < 1e-6) {
            x = gp_Vec(0, 1, 0);
            x -= n * x.Dot(n);
        }
        const gp_Pln plane(gp_Ax3(to_gp(corner), gp_Dir(n), gp_Dir(x)));
        BRepBuilderAPI_MakeFace mk(plane, 0.0, width, 0.0, height);
        require_done(mk, "planar face");
        made = make_free_face(mk.Face());
    });
    if (r.ok()) face = made;
    return r;
}

// Gathers free faces into one shell and makes a body of it; edges are not sewn together here. On
// success the entries of `faces` are replaced by the new body's faces, in the same order; on
// failure both `faces` and `body` stay untouched.
outcome api_mk_by_faces(BODY* in_body, int count, FACE* faces[], BODY*& body) {
    BODY* made = nullptr;
    std::vector<FACE*> became;
    const outcome r = run_api("api_mk_by_faces", [&] {
        if (in_body) fail(NOT_SUPPORTED, "adding faces to a body");
        if (count < 1 || !faces) fail(BAD_ARGUMENT, "no faces");
        std::vector<BodyRep*> reps;
        std::unordered_set<const ENTITY*> seen;
        BRep_Builder b;
        TopoDS_Shell shell;
        b.MakeShell(shell);
        ShapeHistory history;
        for (int i = 0; i < count; ++i) {
            require_entity(faces[i]);
            if (!is_FACE(faces[i])) fail(WRONG_ENTITY_TYPE, "not a face", faces[i]);
            BodyRep* rep = free_rep(faces[i]);
            if (!rep) fail(NOT_TOP_LEVEL, "the face belongs to a body", faces[i]);
            // A repeated face would put the same shape into the shell twice and list its owner
            // twice as a source.
            if (!seen.insert(faces[i]).second) fail(BAD_ARGUMENT, "a face is given twice");
            reps.push_back(rep);
            const TopoDS_Shape f = shape_of(faces[i]);
            history.add_input(f);
            b.Add(shell, f);
        }
        std::vector<Source> sources;
        for (BodyRep* rep : reps)
            sources.push_back(Source{rep, Role::consumed});
        // The history and the consumed sources tie the new body's faces to the free faces they
        // come from.
        made = create_body(shell, &history, sources);
        const Topology& t = *rep_of(made)->state.topo;
        for (int i = 0; i < count; ++i) {
            // Looks each input up by its shape in the new body's topology. This still reads the
            // old faces, so it has to run before their owners are deleted below.
            const int k = t.find(Key{K_FACE, key_shape(shape_of(faces[i])), {}, 0});
            if (k < 0) fail(ALGORITHM_FAILED, "a face was lost in the sheet");
            became.push_back(static_cast<FACE*>(t.slots[k].entity));
        }
        for (BodyRep* rep : reps)
            journal_delete(rep);
    });
    if (r.ok()) {
        body = made;
        for (int i = 0; i < count; ++i)
            faces[i] = became[i];
    }
    return r;
}

// Projects each wire edge onto each planar face of the target within reach and adds the parts that
// land to the target as wires. Faces turned away or hidden behind others are not left out, so one
// edge can land several times. The wire body is only read.
outcome api_project_wire(BODY* wire, BODY* target, const SPAunit_vector& dir, double dist) {
    return run_api("api_project_wire", [&] {
        require_body(wire);
        require_body(target);
        if (wire == target) fail(BAD_ARGUMENT, "a wire cannot be projected onto itself");
        BodyRep* wrep = rep_of(wire);
        BodyRep* trep = rep_of(target);
        // A wire body is recognised by having no faces at all.
        if (!wrep->state.topo->by_kind[K_FACE].empty()) fail(WRONG_ENTITY_TYPE, "not a wire body");
        const gp_Vec d(dir.x(), dir.y(), dir.z());
        if (d.Magnitude() < 0.5) fail(BAD_ARGUMENT, "no direction");
        // The negated comparison refuses NaN too.
        if (!(dist > 0.0)) fail(BAD_ARGUMENT, "the distance must be positive");

        BRep_Builder b;
        TopoDS_Compound landed;
        b.MakeCompound(landed);
        int count = 0;
        for (int fi : trep->state.topo->by_kind[K_FACE]) {
            const TopoDS_Face face = TopoDS::Face(placed_shape(*trep, trep->state.topo->slots[fi]));
            BRepAdaptor_Surface surf(face, Standard_False);
            if (surf.GetType() != GeomAbs_Plane) continue;
            const gp_Pln pln = surf.Plane();
            const gp_Vec n(pln.Axis().Direction());
            const double along = d.Dot(n);
            // Also protects the division by `along` below.
            if (std::fabs(along) < 1e-9) continue; // the direction runs along the face
            Handle(Geom_Plane) plane = new Geom_Plane(pln);
            for (TopExp_Explorer ex(wrep->state.shape, TopAbs_EDGE); ex.More(); ex.Next()) {
                const TopoDS_Edge e = TopoDS::Edge(ex.Current());
                double f = 0, l = 0;
                const Handle(Geom_Curve) c = edge_curve(e, f, l);
                if (c.IsNull()) continue;
                // Each point moves forward along the direction, within the distance.
                bool within = true;
                // The edge is judged by its two ends and its middle, and is taken or dropped
                // whole: it is not trimmed to the distance.
                for (double t : {f, 0.5 * (f + l), l}) {
                    const gp_Pnt p = c->Value(t);
                    // The distance to travel along d from p to the plane; negative means the plane
                    // lies behind. From z = 5 with d = (0, 0, -1) to the plane z = 0 with normal
                    // +z: (0 - 5) / -1 = 5.
                    const double s = gp_Vec(p, pln.Location()).Dot(n) / along;
                    if (s < -SPAresabs || s > dist + SPAresabs) within = false;
                }
                if (!within) continue;
                // The projection follows d, which may be oblique to the plane, and keeps the
                // parameters of the trimmed curve.
                const Handle(Geom_Curve) proj = GeomProjLib::ProjectOnPlane(
                    new Geom_TrimmedCurve(c, f, l), plane, gp_Dir(d), Standard_True);
                if (proj.IsNull()) continue;
                BRepBuilderAPI_MakeEdge mk(proj, proj->FirstParameter(), proj->LastParameter());
                if (!mk.IsDone()) continue;
                // The projected edge lies in the face's unbounded plane; the common part cuts it
                // to the face's outline and holes. It may come back in several pieces or in none.
                BRepAlgoAPI_Common common(mk.Edge(), face);
                if (!common.IsDone() || common.HasErrors()) continue;
                for (TopExp_Explorer pe(common.Shape(), TopAbs_EDGE); pe.More(); pe.Next()) {
                    b.Add(landed, pe.Current());
                    ++count;
                }
            }
        }
        // Fails before install is reached, so a projection that lands nowhere leaves the target
        // unchanged.
        if (count == 0) fail(ALGORITHM_FAILED, "nothing of the wire lands on the body");
        TopoDS_Compound all;
        b.MakeCompound(all);
        // What the target already holds goes in first and the new wires after it. Its old shape is
        // the history's input, so what was there can be followed into the new shape.
        for (TopoDS_Iterator it(trep->state.shape); it.More(); it.Next())
            b.Add(all, it.Value());
        const TopoDS_Shape wires = edges_into_wires(landed);
        for (TopoDS_Iterator it(wires); it.More(); it.Next())
            b.Add(all, it.Value());
        ShapeHistory history;
        history.add_input(trep->state.shape);
        install(*trep, all, history, {Source{trep, Role::target}});
    });
}

namespace {

bool finite(const gp_XYZ& p) {
    return std::isfinite(p.X()) && std::isfinite(p.Y()) && std::isfinite(p.Z());
}

// A face whose numbers are not all finite (a damaged drawing's) sends the contour search into a
// loop that never ends; its bounds, a grid of its points and its vertices tell.
bool finite_face(const TopoDS_Face& f, const BRepAdaptor_Surface& surf) {
    // Infinite parameter bounds are refused as well, so a face without limits in some direction
    // counts as not finite.
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    BRepTools::UVBounds(f, u0, u1, v0, v1);
    for (double x : {u0, u1, v0, v1})
        if (!std::isfinite(x)) return false;
    // Nine points, at the start, middle and end of both parameter ranges.
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 2; ++j)
            if (!finite(surf.Value(u0 + (u1 - u0) * i / 2, v0 + (v1 - v0) * j / 2).XYZ()))
                return false;
    for (TopExp_Explorer e(f, TopAbs_VERTEX); e.More(); e.Next())
        if (!finite(BRep_Tool::Pnt(TopoDS::Vertex(e.Current())).XYZ())) return false;
    return true;
}

} // namespace

// Finds where the face turns away from the viewer and returns those curves as free edges.
// Projection 0 looks in parallel from `from` towards `to`; projection 1 looks from the eye point
// `from`. New edges are appended to the list, and only on success.
outcome api_silhouette_edges(FACE* face, const SPAtransf& transf, const SPAposition& from,
                             const SPAposition& to, int projection, ENTITY_LIST& edges) {
    std::vector<EDGE*> made;
    const outcome r = run_api("api_silhouette_edges", [&] {
        require_entity(face);
        if (!is_FACE(face)) fail(WRONG_ENTITY_TYPE, "not a face", face);
        const Slot* slot = slot_of(face);
        if (!slot) fail(DELETED_ENTITY, "the face is no longer part of its body", face);
        if (projection != 0 && projection != 1) fail(BAD_ARGUMENT, "unknown projection");
        if (transf.singular()) fail(BAD_ARGUMENT, "the transform is singular");
        const gp_Vec view(to_gp(from), to_gp(to));
        // Only the parallel view needs two distinct points; the perspective one searches from the
        // eye point alone.
        if (projection == 0 && view.Magnitude() <= SPAresabs)
            fail(BAD_ARGUMENT, "no view direction");
        // The face in the space the caller asks for: its body's space mapped by transf.
        TopoDS_Shape shape = placed_shape(*EntityAccess::rep(face), *slot);
        const SPAtransf body = transf_of(face);
        // Takes the body's own transform out again and puts transf in its place. When the two are
        // equal the result is the identity and the face is used without a copy.
        const SPAtransf change = body.inverse() * transf;
        if (!change.identity()) {
            if (classify(change) == TransfKind::general) {
                fail(NOT_SUPPORTED, "silhouettes under a shear or an uneven scale");
            }
            // Works on a copy, so the body's own geometry is not changed.
            BRepBuilderAPI_Transform op(shape, to_gp_trsf(change), Standard_True);
            require_done(op, "transform");
            shape = op.Shape();
        }
        const TopoDS_Face f = TopoDS::Face(shape);
        Handle(BRepAdaptor_Surface) surf = new BRepAdaptor_Surface(f);
        if (surf->GetType() == GeomAbs_Plane) return; // a plane shows no silhouette
        // Has to come before the search, which might never return on such input. The view vector
        // involves both points, so `to` must be finite in a perspective view too.
        if (!finite(view.XYZ()) || !finite(to_gp(from).XYZ()) || !finite_face(f, *surf))
            fail(BAD_ARGUMENT, "the face's geometry is not finite", face);
        Handle(BRepTopAdaptor_TopolTool) domain = new BRepTopAdaptor_TopolTool(surf);
        Contap_Contour contour;
        if (projection == 0) {
            contour.Perform(surf, domain, view);
        } else {
            contour.Perform(surf, domain, to_gp(from));
        }
        if (!contour.IsDone()) fail(ALGORITHM_FAILED, "silhouette");
        std::vector<TopoDS_Edge> pieces;
        for (int i = 1; i <= contour.NbLines(); ++i) {
            const Contap_Line& line = contour.Line(i);
            switch (line.TypeContour()) {
            // Straight and circular contours have exact curves that may run past the face, so they
            // are cut at its boundary. Walked contours exist only as a row of points and are
            // fitted instead.
            case Contap_Lin:
            case Contap_Circle:
                analytic_pieces(line, f, pieces);
                break;
            case Contap_Walking:
                traced_piece(line, pieces);
                break;
            default:
                break; // along the face's boundary: the boundary edge shows it already
            }
        }
        // Entities are made only after the whole search has succeeded. Each piece becomes its own
        // edge; touching pieces are not joined.
        for (const TopoDS_Edge& e : pieces)
            made.push_back(make_free_edge(e));
    });
    if (r.ok()) {
        for (EDGE* e : made)
            edges.add(e);
    }
    return r;
}
