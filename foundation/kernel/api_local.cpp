// Drafts, offsets, moves and removal of faces on Open CASCADE's draft, offset and defeaturing
// algorithms (curved faces given other surfaces on the shape modifier), with every face followed
// through their histories.

#include "foundation/kernel/api_local.h"

#include <cmath>
#include <vector>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Defeaturing.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_MakeShape.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepLib_FindSurface.hxx>
#include <BRepOffsetAPI_DraftAngle.hxx>
#include <BRepOffset_MakeOffset.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Plane.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Pln.hxx>

#include "foundation/kernel/journal.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_history.h"
#include "foundation/kernel/occ_local.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/occ_resurface.h"
#include "foundation/kernel/occ_split.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/topology.h"

namespace kernel {

// Checks the faces for every operation here that works on a face list and hands back their common
// body in rep. The result keeps the caller's order, so entry i still goes with the caller's i-th
// distance, angle or target.
std::vector<FACE*> require_faces(int count, FACE* faces[], BodyRep*& rep) {
    if (count < 1 || !faces) fail(NULL_ARGUMENT, "no faces");
    std::vector<FACE*> out;
    rep = nullptr;
    for (int i = 0; i < count; ++i) {
        FACE* f = faces[i];
        require_entity(f);
        if (!is_FACE(f)) fail(WRONG_ENTITY_TYPE, "not a face", f);
        BodyRep* r = EntityAccess::rep(f);
        // rep is still null at the first face, which therefore chooses the body; each later face
        // must match it. Faces on a free shape are refused because the operations install their
        // result into a body.
        if (!r || r->free_top || (rep && r != rep))
            fail(BAD_ARGUMENT, "the faces are not of one body", f);
        // bare_face follows slot_of without testing it, so a face that has lost its slot must be
        // stopped here.
        if (!slot_of(f)) fail(DELETED_ENTITY, "a stale face", f);
        rep = r;
        out.push_back(f);
    }
    return out;
}

// Unwraps a compound that holds exactly one shape, one level deep, so the offset algorithm gets
// the solid or shell itself. A compound of several comes back whole, an empty one fails.
TopoDS_Shape single_shape(const TopoDS_Shape& s) {
    if (s.ShapeType() != TopAbs_COMPOUND) return s;
    TopoDS_Iterator it(s);
    if (!it.More()) fail(BAD_ARGUMENT, "the body is empty");
    const TopoDS_Shape first = it.Value();
    it.Next();
    return it.More() ? s : first;
}

// The face in the body's own frame, without the body's placement, so it is a part of the unplaced
// shape the algorithms run on. The face must have a slot; require_faces has seen to that.
TopoDS_Face bare_face(const FACE* f) {
    return TopoDS::Face(slot_of(f)->shape);
}

// Fails when a solid of the result is inside out. It runs before install, so a refused result
// never reaches the body. Shapes without solids, such as open shells, have nothing to test and
// pass.
void check_result(const TopoDS_Shape& result, const char* what) {
    int check = 1;
    api_get_int_option("lop_check_invert", check);
    if (!check) return;
    // An offset or draft that turned material inside out: a solid that holds the point at
    // infinity. (The full check is the caller's, where it wants one.)
    for (TopExp_Explorer x(result, TopAbs_SOLID); x.More(); x.Next()) {
        // Most results keep a face on their box, which answers without classifying.
        const int sense = sense_from_box(x.Current());
        // 1 means inside out and 0 the right way round; with any other answer the box could not
        // decide and the slower classifier does.
        if (sense == 1) fail(INVALID_RESULT, what);
        if (sense == 0) continue;
        // A sound solid is bounded, so the point at infinity lies outside it. State IN means the
        // faces point inwards, as when a box is offset inwards by more than half its width.
        BRepClass3d_SolidClassifier classify(x.Current());
        classify.PerformInfinitePoint(Precision::Confusion());
        if (classify.State() == TopAbs_IN) fail(INVALID_RESULT, what);
    }
}

// The repair stays off unless the option is set to something other than 0.
bool repair_self_intersections() {
    int repair = 0;
    api_get_int_option("lop_repair_self_int", repair);
    return repair != 0;
}

// Offsets each face by the distance at the same index and lets the neighbours follow. The work
// runs on the unplaced shape, where bare_face finds its faces, and the placement goes back on just
// before install.
void run_offset(const char* name, BodyRep& rep, const std::vector<FACE*>& faces,
                const std::vector<double>& distances) {
    const TopLoc_Location at = rep.state.shape.Location();
    const TopoDS_Shape bare = rep.state.shape.Located(TopLoc_Location());
    const TopoDS_Shape input = single_shape(bare);
    BRepOffset_MakeOffset offset;
    // The general offset of 0 keeps every face not named below in its surface.
    // GeomAbs_Intersection extends neighbouring faces until they meet, where the arc join would
    // put rounded pieces between them.
    offset.Initialize(input, 0.0, Precision::Confusion(), BRepOffset_Skin, Standard_True,
                      repair_self_intersections(), GeomAbs_Intersection);
    for (size_t i = 0; i < faces.size(); ++i) {
        if (!std::isfinite(distances[i])) fail(BAD_ARGUMENT, "the offset is not a number");
        offset.SetOffsetOnFace(bare_face(faces[i]), distances[i]);
    }
    Progress progress(name);
    offset.MakeOffsetShape(progress.start());
    progress.check();
    if (!offset.IsDone() || offset.Shape().IsNull()) fail(ALGORITHM_FAILED, name);
    const TopoDS_Shape result = offset.Shape();
    check_result(result, name);
    ShapeHistory history;
    history.add_input(bare);
    // The history starts from bare while the algorithm ran on input; unwrapping a compound leaves
    // the faces inside the same, so they are still found.
    history.step(drafted_history(input, offset, result));
    // The body changes only in this last step, once every check has passed.
    install(rep, result.Located(at), history, {Source{&rep, Role::target}});
}

} // namespace kernel

namespace {

using namespace kernel;

// One face's draft: about the plane through its neutral line, leaning from `direction`.
struct FaceDraft {
    // The face to tilt; bare_face looks up its shape when the draft runs.
    FACE* face;
    // The draft direction in the body's frame.
    gp_Dir direction;
    // In radians, measured from direction.
    double angle;
    // The neutral plane: the line where it cuts the face stays in place while the face tilts about
    // it.
    gp_Pln plane;
};

// The drafts (in the body's own frame).
void run_drafts(const char* name, BodyRep& rep, const std::vector<FaceDraft>& drafts) {
    // Location is taken off for the run and put back on the result, as in run_offset, because
    // faces, directions and planes are all given in the body's frame.
    const TopLoc_Location at = rep.state.shape.Location();
    const TopoDS_Shape bare = rep.state.shape.Located(TopLoc_Location());
    for (const FaceDraft& d : drafts)
        if (!std::isfinite(d.angle)) fail(BAD_ARGUMENT, "the draft angle is not a number");
    BRepOffsetAPI_DraftAngle draft(bare);
    for (const FaceDraft& d : drafts) {
        draft.Add(bare_face(d.face), d.direction, d.angle, d.plane, Standard_True);
        // Asked after each Add, so the failure can name the face that caused it.
        if (!draft.AddDone()) fail(ALGORITHM_FAILED, "the face cannot be drafted", d.face);
    }
    // Build is given no progress indicator here, so this is the last point at which the draft can
    // be interrupted.
    poll_interrupt(name);
    draft.Build();
    require_done(draft, name);
    const TopoDS_Shape result = draft.Shape();
    if (result.IsNull()) fail(ALGORITHM_FAILED, name);
    check_result(result, name);
    ShapeHistory history;
    history.add_input(bare);
    history.step(drafted_history(bare, draft, result));
    install(rep, result.Located(at), history, {Source{&rep, Role::target}});
}

// The draft of the faces about `plane` (in the body's own frame), each by its angle.
void run_draft(const char* name, BodyRep& rep, const std::vector<FACE*>& faces, gp_Dir direction,
               const std::vector<double>& angles, const gp_Pln& plane) {
    // All faces share one direction and one neutral plane; angles must hold an entry for each
    // face.
    std::vector<FaceDraft> drafts;
    for (size_t i = 0; i < faces.size(); ++i)
        drafts.push_back({faces[i], direction, angles[i], plane});
    run_drafts(name, rep, drafts);
}

// The plane of the parting edges. Edges along one line leave the plane open: it is the one
// through that line facing the pull direction most.
gp_Pln parting_plane(const TopoDS_Shape& edges, const gp_Dir& pull) {
    // Five points are taken on each edge, both ends included: an edge with parameters 0 to 8 is
    // sampled at 0, 2, 4, 6 and 8. At least one edge is needed, since points.front() is read next.
    std::vector<gp_Pnt> points;
    for (TopExp_Explorer ex(edges, TopAbs_EDGE); ex.More(); ex.Next()) {
        BRepAdaptor_Curve c(TopoDS::Edge(ex.Current()));
        for (int i = 0; i <= 4; ++i)
            points.push_back(
                c.Value(c.FirstParameter() + (c.LastParameter() - c.FirstParameter()) * i / 4));
    }
    const double tol = 1e-6;
    // The point farthest from a gives the longest base, and so the steadiest direction for the
    // straightness test.
    gp_Pnt a = points.front(), b = a;
    for (const gp_Pnt& p : points)
        if (p.Distance(a) > b.Distance(a)) b = p;
    if (b.Distance(a) > tol) {
        const gp_Dir line(gp_Vec(a, b));
        bool straight = true;
        // The cross product with a unit direction has the length of p's distance from the line, so
        // a single point off by more than tol makes the edges not straight.
        for (const gp_Pnt& p : points)
            if (gp_Vec(a, p).Crossed(gp_Vec(line)).Magnitude() > tol) straight = false;
        if (straight) {
            // Taking the part along the line out of the pull leaves the normal closest to it. A
            // line along x with pull (0.6, 0, 0.8) gives (0, 0, 0.8), so the plane faces z.
            const gp_Vec n = gp_Vec(pull) - gp_Vec(line) * gp_Vec(pull).Dot(gp_Vec(line));
            // When the pull runs along the line nothing is left of it, and every plane through the
            // line would be equally good.
            if (n.Magnitude() < tol) fail(NOT_SUPPORTED, "the parting line runs along the pull");
            return gp_Pln(a, gp_Dir(n));
        }
    }
    // Standard_True accepts planes only, so edges that lie on some other common surface count as
    // not found.
    BRepLib_FindSurface find(edges, tol, Standard_True);
    Handle(Geom_Plane) found =
        find.Found() ? Handle(Geom_Plane)::DownCast(find.Surface()) : Handle(Geom_Plane)();
    if (found.IsNull()) fail(NOT_SUPPORTED, "the parting edges do not lie in one plane");
    // FindSurface returns the plane without its location, which has to be applied to bring it to
    // where the edges are.
    return found->Pln().Transformed(find.Location().Transformation());
}

// Takes model space into the body's frame, where the slots' shapes live. For a body placed 10
// along x, the model point x = 12 becomes x = 2.
gp_Trsf into_body(const BodyRep& rep) {
    return rep.state.shape.Location().Transformation().Inverted();
}

// gp_Dir raises an error on a vector of no length, so that case is turned into BAD_ARGUMENT with
// the caller's text first.
gp_Dir unit(const SPAunit_vector& v, const char* what) {
    const gp_Vec g(v.x(), v.y(), v.z());
    if (g.Magnitude() < 1e-12) fail(BAD_ARGUMENT, what);
    return gp_Dir(g);
}

// Planar faces keep the draft and offset forms, which also turn them.
bool is_planar(const TopoDS_Face& face) {
    // Only the kind of surface matters, so the adaptor is told not to work out the face's bounds.
    return BRepAdaptor_Surface(face, Standard_False).GetType() == GeomAbs_Plane;
}

// A planar face's plane (body frame), facing out of the body.
gp_Pln outward_plane(const FACE* f) {
    // A reversed face looks against its plane's axis, so the axis is turned to make it point out
    // of the material. carry_planes reads the sign of offsets and the size of turns from this
    // axis. Call it on planar faces only.
    const TopoDS_Face face = bare_face(f);
    BRepAdaptor_Surface surface(face, Standard_False);
    gp_Pln plane = surface.Plane();
    if (face.Orientation() == TopAbs_REVERSED) plane.SetAxis(plane.Axis().Reversed());
    return plane;
}

// Planar faces carried onto new planes (body frame, each facing the way its face is to face):
// a plane parallel to the old one is an offset; any other is reached by turning the face about
// the line where the two planes cross, which is a draft about the plane through that line
// square to the face. The neighbours follow either way. A face that would turn a right angle
// or more, so facing into where the body was, cannot be carried.
void carry_planes(const char* name, BodyRep& rep, const std::vector<FACE*>& faces,
                  const std::vector<gp_Pln>& planes) {
    // planes[i] belongs to faces[i]. The loop only sorts the faces into turned and shifted ones
    // and fails on those it cannot carry, before anything is changed.
    std::vector<FaceDraft> drafts;
    std::vector<FACE*> shifted;
    std::vector<double> distances;
    for (size_t i = 0; i < faces.size(); ++i) {
        const gp_Pln from = outward_plane(faces[i]);
        const gp_Vec n(from.Axis().Direction()), m(planes[i].Axis().Direction());
        const gp_Vec k = n.Crossed(m);
        // For unit normals this length is the sine of the angle between them, so below 1e-9 the
        // planes count as parallel, facing either the same or opposite ways.
        if (k.Magnitude() < 1e-9) {
            if (n.Dot(m) < 0) fail(ALGORITHM_FAILED, "the face would turn over", faces[i]);
            // The signed distance along the outward normal: a face at z = 5 facing up with its new
            // plane at z = 7 gives 2, and a positive offset adds material.
            const double d = gp_Vec(from.Location(), planes[i].Location()).Dot(n);
            // A face already on its new plane needs no offset. When this holds for all of them,
            // neither run below happens and the body is left alone.
            if (std::fabs(d) > Precision::Confusion()) {
                shifted.push_back(faces[i]);
                distances.push_back(d);
            }
            continue;
        }
        // atan2 of sine and cosine stays accurate for small angles and yields 0 to pi, so a turn
        // beyond a right angle shows up in the next test.
        const double angle = std::atan2(k.Magnitude(), n.Dot(m));
        if (angle > 1.5707963267948966 - 1e-6)
            fail(ALGORITHM_FAILED, "the face would turn a right angle or more", faces[i]);
        // A point of the crossing line: on both planes, in the span of their normals.
        const double c1 = n.Dot(gp_Vec(from.Location().XYZ())),
                     c2 = m.Dot(gp_Vec(planes[i].Location().XYZ())), nm = n.Dot(m);
        // With n = (0, 0, 1), c1 = 5, m = (0.6, 0, 0.8) and c2 = 7, nm is 0.8 and the sum (1.8, 0,
        // 1.8) over 0.36 gives (5, 0, 5), which lies on both planes.
        const gp_Vec x = (n * (c1 - c2 * nm) + m * (c2 - c1 * nm)) / (1 - nm * nm);
        // Turning n about k = n x d by the angle is a positive draft from d.
        const gp_Dir d(gp_Vec(k.Normalized()).Crossed(n));
        // In the same example k points along y, so d is x and the angle about 0.64 radians. The
        // neutral plane x = 5 cuts the face z = 5 in the line through (5, 0, 5) along y, which
        // stays fixed.
        drafts.push_back({faces[i], d, angle, gp_Pln(gp_Pnt(x.XYZ()), d)});
    }
    // The drafts install a new shape before the offsets start. The offsets still reach the right
    // faces because run_offset looks each one up afresh through bare_face instead of using shapes
    // gathered earlier.
    if (!drafts.empty()) run_drafts(name, rep, drafts);
    if (!shifted.empty()) run_offset(name, rep, shifted, distances);
}

} // namespace

// The faces tilt about the plane through point square to direction. Both are given in model space
// and taken into the body's frame first, because the draft runs there.
outcome api_taper_faces(int count, FACE* faces[], const SPAposition& point,
                        const SPAunit_vector& direction, double angle, const SPAposition&,
                        const SPAposition&, int) {
    return run_api("api_taper_faces", [&] {
        BodyRep* rep = nullptr;
        const std::vector<FACE*> list = require_faces(count, faces, rep);
        const gp_Trsf in = into_body(*rep);
        const gp_Dir d = unit(direction, "no draft direction").Transformed(in);
        const gp_Pln plane(to_gp(point).Transformed(in), d);
        // The one angle is repeated for every face, as run_draft reads an angle for each.
        run_draft("api_taper_faces", *rep, list, d, std::vector<double>(list.size(), angle), plane);
    });
}

outcome api_edge_taper_faces(int count, FACE* faces[], int edge_count, EDGE* edges[],
                             const SPAunit_vector& direction, double angle, const SPAposition& lo,
                             const SPAposition& hi, int) {
    // A negative count turned into size_t would ask for a huge vector, so it becomes an empty one;
    // require_faces then rejects the count before any angle is read.
    const std::vector<double> angles(size_t(count > 0 ? count : 0), angle);
    return api_edge_taper_faces(count, faces, angles.data(), edge_count, edges, direction, lo, hi);
}

outcome api_edge_taper_faces(int count, FACE* faces[], const double angles[], int edge_count,
                             EDGE* edges[], const SPAunit_vector& direction, const SPAposition&,
                             const SPAposition&) {
    return run_api("api_edge_taper_faces", [&] {
        BodyRep* rep = nullptr;
        const std::vector<FACE*> list = require_faces(count, faces, rep);
        if (!angles) fail(NULL_ARGUMENT, "no draft angles");
        if (edge_count < 1 || !edges) fail(NULL_ARGUMENT, "no parting edges");
        BRep_Builder builder;
        TopoDS_Compound parting;
        builder.MakeCompound(parting);
        for (int i = 0; i < edge_count; ++i) {
            require_entity(edges[i]);
            if (!is_EDGE(edges[i])) fail(WRONG_ENTITY_TYPE, "not an edge", edges[i]);
            // Edges of another body lie in another frame, and a stale one has no slot to take a
            // shape from.
            if (EntityAccess::rep(edges[i]) != rep || !slot_of(edges[i]))
                fail(BAD_ARGUMENT, "a parting edge is not of the faces' body", edges[i]);
            // The slot's shape is in the body's frame, so the plane found from the compound comes
            // out in the same frame as d.
            builder.Add(parting, slot_of(edges[i])->shape);
        }
        const gp_Dir d = unit(direction, "no draft direction").Transformed(into_body(*rep));
        // angles is copied for count entries, which is sound only because require_faces has
        // refused a count below 1 and the null test came first.
        run_draft("api_edge_taper_faces", *rep, list, d,
                  std::vector<double>(angles, angles + count), parting_plane(parting, d));
    });
}

outcome api_offset_faces(int count, FACE* faces[], double distance, const SPAposition& low,
                         const SPAposition& high) {
    // A count below 1 must not size the vector below. It goes straight on with null distances, and
    // require_faces reports the count before the distances are looked at.
    if (count < 1) return api_offset_faces(count, faces, nullptr, low, high);
    const std::vector<double> distances(size_t(count), distance);
    return api_offset_faces(count, faces, distances.data(), low, high);
}

// A positive distance moves a face outwards, a negative one into the material; 0 leaves it where
// it is.
outcome api_offset_faces(int count, FACE* faces[], const double distances[], const SPAposition&,
                         const SPAposition&) {
    return run_api("api_offset_faces", [&] {
        BodyRep* rep = nullptr;
        const std::vector<FACE*> list = require_faces(count, faces, rep);
        if (!distances) fail(NULL_ARGUMENT, "no offsets");
        run_offset("api_offset_faces", *rep, list,
                   std::vector<double>(distances, distances + count));
    });
}

outcome api_move_faces(int count, FACE* faces[], const SPAtransf& transf, const SPAposition&,
                       const SPAposition&) {
    return run_api("api_move_faces", [&] {
        BodyRep* rep = nullptr;
        const std::vector<FACE*> list = require_faces(count, faces, rep);
        // Scaling or shearing would change the shape of the moved faces, which neither of the two
        // ways below provides for.
        if (classify(transf) != TransfKind::rigid) fail(NOT_SUPPORTED, "only rigid motions");
        // The motion as it acts in the body's frame.
        const gp_Trsf in = into_body(*rep);
        // Read from right to left: out to model space, the motion, back into the body. For a body
        // placed 10 along x and a half turn about the model's z axis, the body point x = 2 goes to
        // 12, then -12, then -22.
        const gp_Trsf t = in * to_gp_trsf(transf) * in.Inverted();
        // One curved face in the list sends all of them, planar ones included, through
        // run_resurface.
        bool planar = true;
        for (FACE* f : list)
            planar = planar && is_planar(bare_face(f));
        if (planar) {
            std::vector<gp_Pln> planes;
            // The planes go in facing outwards and the motion turns their axes along, so
            // carry_planes sees which way each face is to look.
            for (FACE* f : list)
                planes.push_back(outward_plane(f).Transformed(t));
            carry_planes("api_move_faces", *rep, list, planes);
            return;
        }
        // Curved faces take their surfaces carried by the motion; the neighbours meet them
        // there.
        std::vector<Resurface> moved;
        // Transformed returns a new surface, so the one the body still uses is not altered. The
        // motion t goes along with each face.
        for (FACE* f : list)
            moved.push_back(
                {f,
                 Handle(Geom_Surface)::DownCast(BRep_Tool::Surface(bare_face(f))->Transformed(t)),
                 t});
        run_resurface("api_move_faces", *rep, moved);
    });
}

// Tries to close the gap by extending the neighbours and, failing that, simply takes the faces
// out. Either way the history comes from the tool that made the result, so the remaining faces can
// be followed.
outcome api_remove_faces(int count, FACE* faces[], const SPAposition&, const SPAposition&) {
    return run_api("api_remove_faces", [&] {
        BodyRep* rep = nullptr;
        const std::vector<FACE*> list = require_faces(count, faces, rep);
        const TopLoc_Location at = rep->state.shape.Location();
        const TopoDS_Shape bare = rep->state.shape.Located(TopLoc_Location());
        BRepAlgoAPI_Defeaturing defeat;
        defeat.SetShape(bare);
        for (FACE* f : list)
            defeat.AddFaceToRemove(bare_face(f));
        defeat.SetRunParallel(run_parallel());
        // Without this the algorithm may record no history, and defeat.History() is needed for the
        // install.
        defeat.SetToFillHistory(Standard_True);
        poll_interrupt("api_remove_faces");
        defeat.Build();
        ShapeHistory history;
        history.add_input(bare);
        TopoDS_Shape result;
        // Warnings count as failure too: the algorithm may finish while leaving in place a face it
        // could not remove, and reports that only as a warning.
        if (defeat.IsDone() && !defeat.HasErrors() && !defeat.Shape().IsNull() &&
            !defeat.HasWarnings()) {
            result = defeat.Shape();
            history.step(defeat.History());
        } else {
            // The neighbours cannot close the gap: the faces go and the body stays open.
            Handle(BRepTools_ReShape) reshape = new BRepTools_ReShape;
            for (FACE* f : list)
                reshape->Remove(bare_face(f));
            // The removals take effect in Apply, so the reshape's history is read only afterwards.
            result = reshape->Apply(bare);
            history.step(reshape->History());
        }
        // A null result stops here, ahead of install, so the body keeps its shape.
        if (result.IsNull()) fail(ALGORITHM_FAILED, "api_remove_faces");
        install(*rep, result.Located(at), history, {Source{rep, Role::target}});
    });
}

// Takes one face out of its body, which stays open there, and makes a new body of it at the same
// place in model space. new_body is set only on success.
outcome api_unhook_face(FACE* face, BODY*& new_body) {
    BODY* made = nullptr;
    const outcome r = run_api("api_unhook_face", [&] {
        // A list of one lets require_faces run its usual checks on the face, a null one included.
        FACE* one[1] = {face};
        BodyRep* rep = nullptr;
        require_faces(1, one, rep);
        const TopLoc_Location at = rep->state.shape.Location();
        const TopoDS_Shape bare = rep->state.shape.Located(TopLoc_Location());
        const TopoDS_Face f = bare_face(face);
        Handle(BRepTools_ReShape) reshape = new BRepTools_ReShape;
        reshape->Remove(f);
        const TopoDS_Shape rest = reshape->Apply(bare);
        if (rest.IsNull()) fail(ALGORITHM_FAILED, "api_unhook_face");
        // Two histories start from the same shape: kept follows what remains through the reshape,
        // while moved has no step because the face goes over unchanged.
        ShapeHistory kept;
        kept.add_input(bare);
        kept.step(reshape->History());
        ShapeHistory moved;
        moved.add_input(bare);
        // The body's placement is put in front of the face's own location, which keeps the face
        // where it was. The new body is made while rep still holds the shape the face came from;
        // the install after it replaces that shape.
        made = create_body(f.Located(at * f.Location()), &moved, {Source{rep, Role::kept}});
        install(*rep, rest.Located(at), kept, {Source{rep, Role::target}});
    });
    if (r.ok()) new_body = made;
    return r;
}

// Gives each face the surface of its target and lets the neighbours meet it there. Planar faces
// with planar targets are carried by offset and draft, any other mix by new surfaces.
outcome api_tweak_faces(int count, FACE* faces[], FACE* targets[], int reverse[],
                        const SPAposition&, const SPAposition&) {
    return run_api("api_tweak_faces", [&] {
        BodyRep* rep = nullptr;
        const std::vector<FACE*> list = require_faces(count, faces, rep);
        if (!targets) fail(NULL_ARGUMENT, "no target faces");
        const gp_Trsf in = into_body(*rep);
        std::vector<gp_Pln> planes;
        std::vector<Resurface> resurfaced;
        bool planar = true;
        for (size_t i = 0; i < list.size(); ++i) {
            require_entity(targets[i]);
            // The target arrives in model space and may belong to any body, so its surface and
            // plane are both taken through `in` before use.
            const TopoDS_Shape target = shape_of(targets[i]);
            if (target.IsNull() || target.ShapeType() != TopAbs_FACE)
                fail(WRONG_ENTITY_TYPE, "the target is not a face", targets[i]);
            const TopoDS_Face tf = TopoDS::Face(target);
            const TopoDS_Face face = bare_face(list[i]);
            // Once a curved face or target turns this false it stays false for the rest of the
            // loop.
            planar = planar && is_planar(face) && is_planar(tf);
            // The face faces as the target does, or the other way when asked.
            const bool flip = (tf.Orientation() == TopAbs_REVERSED) != (reverse && reverse[i]);
            // Example: a forward target without reverse gives flip = false. If the face itself is
            // reversed, the two differ and the surface is turned with UReversed, so that the
            // reversed face on it looks the way the target does.
            Handle(Geom_Surface) surface =
                Handle(Geom_Surface)::DownCast(BRep_Tool::Surface(tf)->Transformed(in));
            // The face keeps its orientation, so its new surface faces the way it is to face.
            if (flip != (face.Orientation() == TopAbs_REVERSED)) surface = surface->UReversed();
            // Collected for planar faces too, since a curved one later in the list sends them all
            // to run_resurface. No motion is given, as the new surface is not the old one moved.
            resurfaced.push_back({list[i], surface, std::nullopt});
            // planes grows only while everything so far is planar, so if planar is still true at
            // the end it holds exactly one plane for each face.
            if (planar) {
                gp_Pln plane = BRepAdaptor_Surface(tf).Plane().Transformed(in);
                // carry_planes expects each plane to face as its face is to face, so the axis is
                // turned here rather than the surface.
                if (flip) plane.SetAxis(plane.Axis().Reversed());
                planes.push_back(plane);
            }
        }
        if (planar)
            carry_planes("api_tweak_faces", *rep, list, planes);
        else
            run_resurface("api_tweak_faces", *rep, resurfaced);
    });
}

// Splits body where tool meets it and leaves tool as it was, since only the body's result is
// installed.
outcome api_imprint_edges(BODY* tool, BODY* body) {
    return run_api("api_imprint_edges", [&] {
        require_body(tool);
        require_body(body);
        if (tool == body) fail(BAD_ARGUMENT, "the tool is the body", tool);
        BodyRep* rep = rep_of(body);
        // The placement stays on here, unlike in the operations above: the two bodies have frames
        // of their own and must meet as they lie in model space. The result is therefore installed
        // without being placed again.
        const TopoDS_Shape& shape = rep->state.shape;
        BRepAlgoAPI_Splitter splitter;
        run_splitter(splitter, shape, rep_of(tool)->state.shape, "api_imprint_edges");
        if (!splitter.IsDone() || splitter.HasErrors() || splitter.Shape().IsNull())
            fail(ALGORITHM_FAILED, "api_imprint_edges");
        ShapeHistory history;
        // The history starts from the placed shape because that is what the splitter was given.
        history.add_input(shape);
        history.step(splitter.History());
        install(*rep, splitter.Shape(), history, {Source{rep, Role::target}});
    });
}
