// Face, edge and vertex moves of feature solids, and parting lines by curves or a surface.

#include "model/modeler/gei_move_faces.h"

#include <algorithm>
#include <cmath>

#include "foundation/base/kvolist.h"
#include "foundation/geometry/v3.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_boolean_forms.h"
#include "foundation/kernel/api_cover_wires.h"
#include "foundation/kernel/api_edges.h"
#include "foundation/kernel/api_isolines.h"
#include "foundation/kernel/api_local.h"
#include "foundation/kernel/api_project.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_ray.h"
#include "foundation/kernel/api_relations.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/api_warp.h"
#include "foundation/kernel/api_wires.h"
#include "foundation/kernel/bracket.h"
#include "foundation/kernel/curve.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/topology.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_draw.h"
#include "model/modeler/gei_local.h"
#include "model/modeler/gei_local_util.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_profile_values.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/gei_stitch.h"
#include "model/modeler/gei_strings.h"
#include "model/solids/solid.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_draw2d.h"

namespace {

using namespace gei_local;

// Pi / 180. The dialog-side values are degrees while the taper call takes radians: 3 degrees
// become about 0.05236.
constexpr double kDegrees = 0.017453292519943295;
constexpr unsigned kNoPartingMessage = 32, kNoPartingTitle = 33;
const SPAposition kNoBox(0, 0, 0);

SPAposition spa(const Pt3D& p) {
    return SPAposition(p.x, p.y, p.z);
}
Pt3D pt(const SPAposition& p) {
    return Pt3D(p.x(), p.y(), p.z());
}

// Two positions coincide within SPAresabs in every coordinate and in sum.
bool coincide(const Pt3D& a, const Pt3D& b) {
    // Squares are compared, which saves a root. The sum is the stricter test: if SPAresabs is
    // 1e-6, points 0.8e-6 apart in both x and y pass per coordinate, but their sum of 1.28e-12
    // exceeds 1e-12 and they do not coincide.
    const double r2 = double(SPAresabs) * double(SPAresabs);
    const double dx = (a.x - b.x) * (a.x - b.x), dy = (a.y - b.y) * (a.y - b.y),
                 dz = (a.z - b.z) * (a.z - b.z);
    return dx <= r2 && dy <= r2 && dz <= r2 && dx + dy + dz < r2;
}

// The lop options of a retry, set back on every path.
class LopRetry {
public:
    // The object must live exactly as long as the call it is meant for; its end restores the
    // options, on an early return as well. With `on` false it touches no option.
    explicit LopRetry(bool on) : on_(on) {
        if (!on_) return;
        api_set_int_option("lop_repair_self_int", 1);
        api_set_int_option("lop_check_invert", 0);
    }
    ~LopRetry() {
        if (!on_) return;
        api_set_int_option("lop_repair_self_int", 0);
        api_set_int_option("lop_check_invert", 1);
    }

private:
    bool on_;
};

// The move runs from defining point 0 to defining point 1: (1, 0, 0) and (1, 0, 5) give (0, 0, 5).
// With neither point present both read as the origin and the move is zero.
Pt3D translation(SolidClass* feature) {
    return DefPoint(feature, 1) - DefPoint(feature, 0);
}

std::vector<EDGE*> edges_of(ENTITY* e) {
    ENTITY_LIST list;
    api_get_edges(e, list);
    std::vector<EDGE*> out;
    for (int i = 0; i < list.count(); ++i)
        out.push_back(static_cast<EDGE*>(list[i]));
    return out;
}

Pt3D start_of(EDGE* e) {
    return e && e->start() ? pt(e->start()->position()) : Pt3D();
}
Pt3D end_of(EDGE* e) {
    return e && e->end() ? pt(e->end()->position()) : Pt3D();
}

// The position after the move: the new place of the first pair that starts there.
Pt3D moved_to(const Pt3D& p, const std::vector<std::pair<Pt3D, Pt3D>>& moves) {
    // With the single pair (0,0,0) to (0,0,5), an edge from (0,0,0) to (10,0,0) gets the ends
    // (0,0,5) and (10,0,0): the end without a pair stays in place.
    for (const auto& [from, to] : moves)
        if (coincide(p, from)) return to;
    return p;
}

// The new faces that belong to no body (those covering rebuilt wires) are deleted.
void drop_free_faces(ENTITY_LIST& faces) {
    for (int i = 0; i < faces.count(); ++i) {
        ENTITY* owner = nullptr;
        // A face that is its own owner hangs on no body. The list also holds unmoved faces still
        // owned by the working body; they must be left, since they go with that body when the
        // caller drops it.
        if (api_get_owner(faces[i], owner).ok() && owner == faces[i]) api_del_entity(faces[i]);
    }
}

// Rebuilds the faces about the moved positions and stitches them into the feature.
outcome rebuild_and_stitch(BODY* body, SolidClass* feature, const std::vector<int32_t>& moved,
                           const std::vector<int32_t>& fixed,
                           const std::vector<std::pair<Pt3D, Pt3D>>& moves, bool showAtOnce) {
    std::vector<faceEdges> faces;
    // The moved edges must come first: fillFaces keeps the first record of a face. A face with
    // both moved and fixed edges is thus marked as moved and rebuilt; in the other order it would
    // be taken over with its old shape.
    fillFaces(body, moved, faces, true);
    fillFaces(body, fixed, faces, false);
    ENTITY_LIST made;
    outcome r = rebuildFaces(body, faces, moved, made, moves);
    if (!r.ok()) {
        // The outcome goes back to the caller in either case; the flag decides only whether it is
        // also shown here.
        if (showAtOnce) ReportError(r, nullptr, nullptr);
        drop_free_faces(made);
        return r;
    }
    ENTITY_LIST sheets;
    // Stitching works on bodies, so each face first gets a sheet body of its own.
    for (int i = 0; i < made.count(); ++i) {
        FACE* one[1] = {static_cast<FACE*>(made[i])};
        BODY* sheet = nullptr;
        if (api_sheet_from_ff(1, one, sheet).ok()) sheets.add(sheet);
    }
    // Possible only now, after the sheets have been made from these faces.
    drop_free_faces(made);
    // The stitch is given the feature itself, so nothing is assigned here. When it does not
    // succeed, the sheets still belong to this function and are deleted.
    if (sheets.count() == 0 || GEI_ACIS_Stitch(&sheets, feature) != 1) {
        for (int i = 0; i < sheets.count(); ++i)
            api_del_entity(sheets[i]);
        return outcome(API_FAILED, "the rebuilt faces do not close");
    }
    return r;
}

outcome move_vertex(SolidClass* parent, SolidClass* feature) {
    BODY* body = nullptr;
    if (!GEI_CopyBody(parent, &body)) return outcome(API_FAILED);
    // Clears the transform of the copy while the shape stays where it is, so the vertex positions
    // read below are in model space, like the translation.
    api_change_body_trans(body, nullptr);
    const Pt3D t = translation(feature);
    VERTEX* v = ACISIdToVertex(body, gei_profile::PickedId(feature));
    if (!v) {
        Drop(body);
        return outcome(API_FAILED, "no such vertex");
    }
    const Pt3D from = pt(v->position());
    const std::vector<std::pair<Pt3D, Pt3D>> moves = {{from, from + t}};
    std::vector<int32_t> moved, fixed;
    // Sorts the edges by whether an end lies at the old vertex position. At a corner of a cube 3
    // edges touch and 9 do not, so the 3 faces at the corner are rebuilt and the other 3 taken
    // over.
    for (EDGE* e : edges_of(body)) {
        const bool touches = coincide(start_of(e), from) || coincide(end_of(e), from);
        (touches ? moved : fixed).push_back(int32_t(GEI_GetId(e)));
    }
    const outcome r = rebuild_and_stitch(body, feature, moved, fixed, moves, true);
    // The copy served as source for the rebuilt faces and is dropped on success too; the feature's
    // new body comes from the stitch.
    Drop(body);
    return r;
}

} // namespace

outcome MoveFace(SolidClass* parent, SolidClass* feature, short attempt) {
    outcome result(API_FAILED);
    BODY* body = nullptr;
    // Each attempt starts from a fresh copy of the parent, so whatever a failed first try did to
    // its body has no effect on the second.
    if (!GEI_CopyBody(parent, &body)) return result;
    std::vector<FACE*> faces = RecordFaces(body, feature, kGEIMaxMoveFaces, nullptr);
    if (faces.empty()) {
        Drop(body);
        return outcome(API_FAILED, "no face to move");
    }
    const Pt3D t = translation(feature);
    {
        // The braces end the changed options right after the move, before the body is assigned or
        // dropped.
        LopRetry retry(attempt == 1);
        result = api_move_faces(int(faces.size()), faces.data(),
                                translate_transf(SPAvector(t.x, t.y, t.z)), kNoBox, kNoBox);
    }
    // The body has one owner from here on: the feature on success, otherwise it is deleted.
    if (result.ok())
        Assign(feature, body);
    else
        Drop(body);
    return result;
}

outcome MoveEdge(SolidClass* parent, SolidClass* feature, short) {
    BODY* body = nullptr;
    if (!GEI_CopyBody(parent, &body)) return outcome(API_FAILED);
    // As for a vertex move, the ends of the edges have to be in model space before the translation
    // is added to them.
    api_change_body_trans(body, nullptr);
    const Pt3D t = translation(feature);
    EDGE* edge = ACISIdToEdge(body, gei_profile::PickedId(feature), 0);
    if (!edge) {
        Drop(body);
        return outcome(API_FAILED, "no such edge");
    }
    // Both ends get the same translation, so the picked edge keeps its length and direction; its
    // neighbours are stretched to follow.
    const Pt3D a = start_of(edge), b = end_of(edge);
    const std::vector<std::pair<Pt3D, Pt3D>> moves = {{a, a + t}, {b, b + t}};
    std::vector<int32_t> moved, fixed;
    for (EDGE* e : edges_of(body)) {
        // The picked edge is left out of both lists and added by itself below. For a cube edge
        // this gives 4 moved neighbours and 7 fixed edges, and so 4 faces to rebuild and 2 to take
        // over.
        if (e == edge) continue;
        const Pt3D s = start_of(e), f = end_of(e);
        const bool touches = coincide(s, a) || coincide(f, a) || coincide(s, b) || coincide(f, b);
        (touches ? moved : fixed).push_back(int32_t(GEI_GetId(e)));
    }
    // The moved edge itself is carried along whole: its faces are rebuilt around it.
    std::vector<int32_t> rebuilt = moved;
    // Its id must be among the moved ones, or rebuildFaces would copy the edge at its old place
    // and the wire would not join up with the moved neighbours.
    rebuilt.push_back(int32_t(GEI_GetId(edge)));
    const outcome r = rebuild_and_stitch(body, feature, rebuilt, fixed, moves, false);
    Drop(body);
    return r;
}

// Adds to `faces` one record for each face next to the given edges, with the ids of the face's
// whole boundary, not just the edges passed in. Ids are stored instead of pointers and looked up
// again by rebuildFaces, so both calls need the same body.
void fillFaces(BODY* body, std::vector<int32_t> edgeIds, std::vector<faceEdges>& faces,
               bool moved) {
    for (int32_t id : edgeIds) {
        EDGE* e = ACISIdToEdge(body, id, 0);
        if (!e) continue;
        ENTITY_LIST list;
        const outcome r = api_get_faces(e, list);
        if (!r.ok()) ReportError(r, nullptr, nullptr);
        for (int i = 0; i < list.count(); ++i) {
            const int32_t fid = int32_t(GEI_GetId(list[i]));
            // An edge usually lies between two faces and a face has several edges, so the same
            // face turns up repeatedly. The first record stays, its `moved` flag included.
            const bool known = std::any_of(faces.begin(), faces.end(),
                                           [fid](const faceEdges& f) { return f.faceId == fid; });
            if (known) continue;
            faceEdges rec;
            rec.faceId = fid;
            rec.moved = moved;
            ENTITY_LIST edges;
            const outcome er = api_get_edges(list[i], edges);
            if (!er.ok()) {
                // The record is still added, with no edge ids; if it is marked as moved,
                // rebuildFaces finds no edges for it and leaves the face out.
                ReportError(er, nullptr, nullptr);
            } else {
                for (int k = 0; k < edges.count(); ++k)
                    rec.edgeIds.push_back(int32_t(GEI_GetId(edges[k])));
            }
            faces.push_back(rec);
        }
    }
}

// Unmoved faces are passed on as they are; for a moved one a new boundary is made edge by edge,
// joined into a wire and covered with a face. `newFaces` therefore mixes faces of `body` with free
// ones, and the caller has to clear up the free ones, also after a failure.
outcome rebuildFaces(BODY* body, std::vector<faceEdges>& faces,
                     const std::vector<int32_t>& movedIds, ENTITY_LIST& newFaces,
                     const std::vector<std::pair<Pt3D, Pt3D>>& moves) {
    outcome result(API_FAILED);
    auto isMoved = [&](int32_t id) {
        return std::find(movedIds.begin(), movedIds.end(), id) != movedIds.end();
    };
    for (const faceEdges& rec : faces) {
        if (!rec.moved) {
            FACE* f = ACISIdToFace(body, rec.faceId, 0);
            if (!f) continue;
            // Taken as it is: the sheets made of the new faces copy it.
            newFaces.add(f);
            result = outcome();
            continue;
        }
        std::vector<EDGE*> edges;
        for (int32_t id : rec.edgeIds) {
            EDGE* e = ACISIdToEdge(body, id, 0);
            if (!e) continue;
            EDGE* made = nullptr;
            if (isMoved(id)) {
                // A moved edge is replaced by a line between its new ends, which would lose the
                // shape of an arc or spline, so a curved one ends the whole rebuild.
                if (!e->geometry() || e->geometry()->type() != straight_type) {
                    result = outcome(API_FAILED, "a moved edge is not straight", e);
                    ReportError(result, nullptr, nullptr);
                    // The edges made so far for this face are in no wire yet and would be left
                    // behind. Faces finished earlier are in `newFaces` and stay the caller's to
                    // delete.
                    for (EDGE* m : edges)
                        api_del_entity(m);
                    return result;
                }
                result = api_mk_ed_line(spa(moved_to(start_of(e), moves)),
                                        spa(moved_to(end_of(e), moves)), made);
            } else {
                // An edge that does not move is copied, because the wire takes its edges over and
                // the original has to stay in the body.
                result = api_edge(e, made);
            }
            if (result.ok() && made) edges.push_back(made);
        }
        BODY* wire = nullptr;
        // An empty list is turned into a failure here, so the wire call never gets zero edges.
        result = edges.empty() ? outcome(API_FAILED)
                               : api_make_ewire(int(edges.size()), edges.data(), wire);
        if (!result.ok()) {
            // No wire took these edges, so they are deleted one by one; after a success they go
            // with the wire.
            for (EDGE* m : edges)
                api_del_entity(m);
            continue; // no planar surface of curves here: the face is left out
        }
        FACE* face = nullptr;
        result = api_cover_wires(wire, face);
        // The wire was only the boundary to cover and is deleted whether or not a face came of it.
        api_del_entity(wire);
        if (!result.ok()) {
            ReportError(result, nullptr, nullptr);
            return result;
        }
        newFaces.add(face);
    }
    return result;
}

short GEI_SolidMoveFace(SolidClass* parent, SolidClass* feature) {
    if (!parent || !feature) return 0;
    outcome r;
    // Option 4 says what was picked: 3 a face, 2 an edge, 1 a vertex. Another value gives 0
    // without an alert, since nothing was tried.
    switch (gei_profile::Option(feature, 4)) {
    case 3:
        r = MoveFace(parent, feature, 0);
        // The second attempt runs with the retry options and replaces the outcome of the first, so
        // when both fail the alert describes the second.
        if (!r.ok()) r = MoveFace(parent, feature, 1);
        break;
    case 2:
        r = MoveEdge(parent, feature, 0);
        break;
    case 1:
        r = move_vertex(parent, feature);
        break;
    default:
        return 0;
    }
    if (!r.ok()) {
        Report(r, feature);
        return 0;
    }
    return 1;
}

// Takes a point on the face by running a line of constant u through the middle of its parameter
// box and evaluating the middle of that line. For u from 0 to 4 the line is at u = 2.
// GEI_SolidPartingLine compares such points to tell the upper face from the lower.
Pt3D CalcFacePt(FACE* face) {
    Pt3D p(0, 0, 0);
    if (!face) return p;
    API_BEGIN
    SPApar_pos low, high;
    // A failed outcome leaves the block for API_END, and the point stays at the origin.
    check_outcome(api_face_uv_box(face, low, high));
    // The line in model space, where the pull direction and the base point are.
    SPAtransf placed;
    GEI_GetXForm(face, &placed);
    ENTITY_LIST iso;
    check_outcome(api_face_v_iso((low.u + high.u) / 2, face, placed, iso));
    // A hole or notch can break the line into several edges; the first is used, so the point comes
    // from the middle of an actual piece of the line.
    if (iso.count() > 0) {
        EDGE* e = static_cast<EDGE*>(iso[0]);
        if (e->geometry())
            p = pt(e->geometry()->eval_position((e->start_param() + e->end_param()) / 2));
    }
    // The lines were made for this measurement alone, so the unused pieces are deleted as well.
    for (int i = 0; i < iso.count(); ++i)
        api_del_entity(iso[i]);
    API_END
    return p;
}

short IsSameEdge(EDGE* a, EDGE* b) {
    if (!a || !b || !a->geometry() || !b->geometry()) return 0;
    short same = 0;
    API_BEGIN
    const double sa = a->start_param(), ea = a->end_param();
    const double sb = b->start_param(), eb = b->end_param();
    // Cheap tests first: parameter range and length must agree within 1e-6. Edges with ranges 0 to
    // 10 and -10 to 0 are thus taken as different even if they cover the same points.
    if (std::fabs(sa - sb) <= 1e-6 && std::fabs(ea - eb) <= 1e-6 &&
        std::fabs(a->length() - b->length()) <= 1e-6) {
        // Compared in model space: a body's edges lie in its own space, a curve's free edge in
        // model space.
        SPAtransf ta, tb;
        GEI_GetXForm(a, &ta);
        GEI_GetXForm(b, &tb);
        // Two edges of equal range and length can still lie apart, so their middle points are
        // compared, within 1e-5. The end points themselves are not looked at.
        const SPAposition ma = a->geometry()->eval_position((sa + ea) / 2) * ta;
        const SPAposition mb = b->geometry()->eval_position((sb + eb) / 2) * tb;
        if ((ma - mb).len() <= 1e-5) same = 1;
    }
    API_END
    return same;
}

namespace {

// One draft of both sides: the first faces by `a` degrees, the others by `b` (0 leaves them).
outcome draft_both(const std::vector<FACE*>& first, const std::vector<FACE*>& second,
                   std::vector<EDGE*> parting, const Pt3D& pull, double a, double b) {
    std::vector<FACE*> faces = first;
    // Angles run parallel to the faces, one for each entry, so the two lists must always grow
    // together.
    std::vector<double> angles(first.size(), a * kDegrees);
    // With 0 the second side is not passed at all, so its faces are not named to the taper.
    if (b != 0.0) {
        for (FACE* f : second) {
            // A face can border parting edges on both sides. It may not get two angles, so it
            // keeps that of the first side.
            if (std::find(faces.begin(), faces.end(), f) != faces.end()) continue;
            faces.push_back(f);
            angles.push_back(b * kDegrees);
        }
    }
    return api_edge_taper_faces(int(faces.size()), faces.data(), angles.data(), int(parting.size()),
                                parting.data(), SPAunit_vector(pull.x, pull.y, pull.z), kNoBox,
                                kNoBox);
}

void draw_highlighted(ENTITY* e, short colour) {
    G2D_pendrawmode(1, 2, 1);
    G2D_setcolor(colour);
    DisplayEntity(e, nullptr);
}

// Cuts `body` along the surface and drafts the faces on both sides of the new edges. The tool copy
// is freed here on every path, while `body` stays the caller's, which drops it when 0 comes back.
short parting_by_surface(BODY* body, EntData* surface, SolidClass* feature, const Pt3D& pull) {
    BODY* tool = nullptr;
    if (!GEI_CopyBody(surface, &tool)) return 0;
    // Must be taken before the imprint: the new edges are recognised afterwards by not being in
    // this list.
    const std::vector<EDGE*> before = edges_of(body);
    BODY* graph = nullptr;
    outcome r = api_slice(tool, body, nullptr, graph);
    if (r.ok()) r = api_imprint_edges(graph, body);
    // The graph is needed only for the imprint and goes before the outcome is looked at, so a
    // failed imprint does not leave it behind.
    if (graph) api_del_entity(graph);
    if (!r.ok()) {
        GEI_ShowErrorEnts(r);
        ReportError(r, nullptr, nullptr);
        Drop(tool);
        return 0;
    }
    std::vector<FACE*> first, second;
    std::vector<EDGE*> parting;
    for (EDGE* e : edges_of(body)) {
        // Being new is not enough: an old edge split by the imprint can give a new one that does
        // not follow the surface. The relation to the tool and the test of the end points below
        // sort these out.
        if (std::find(before.begin(), before.end(), e) != before.end()) continue;
        if (int(parting.size()) >= kGEIMaxPartingEdges) break;
        edge_entity_rel* rel = nullptr;
        if (!api_edent_rel(e, tool, rel).ok() || !rel) continue;
        const bool along = edent_containment(*rel) != 3 && edent_contact(*rel) == 0;
        delete rel;
        if (!along) continue;
        bool outside = false;
        // One end outside the tool is enough to refuse the edge. A point test that fails does not
        // count as outside.
        for (VERTEX* v : {e->start(), e->end()}) {
            point_containment where = point_unknown;
            if (v && api_point_in_body(v->position(), tool, where).ok() && where == point_outside)
                outside = true;
        }
        ENTITY_LIST faces;
        api_get_faces(e, faces);
        // An edge needs a face on either side to part them, so one with fewer than two is passed
        // over.
        if (outside || faces.count() < 2) continue;
        // The first and last face of the list are the two sides, in the list's order; unlike the
        // curve path, no heights are compared here.
        first.push_back(static_cast<FACE*>(faces[0]));
        second.push_back(static_cast<FACE*>(faces[faces.count() - 1]));
        parting.push_back(e);
    }
    // The relations and point tests were the last use of the tool; the collected edges and faces
    // belong to `body`.
    Drop(tool);
    if (parting.empty()) return 0;
    // The sides get angles of opposite sign: parameters 3 and 2 give +3 degrees for the first
    // faces and -2 for the second. A second parameter of 0 leaves the second side alone.
    return draft_both(first, second, parting, pull, gei_profile::Param(feature, 1),
                      -gei_profile::Param(feature, 2))
                   .ok()
               ? 1
               : 0;
}

} // namespace

// Both ways work on a copy of the parent: imprint the parting onto it, find the edges this gave,
// draft the faces beside them, then assign. Until that last step the feature is not touched, so a
// failure leaves it as it was.
short GEI_SolidPartingLine(SolidClass* parent, kvoList* curves, EntData* surface,
                           SolidClass* feature) {
    if (!parent || !feature) return 0;
    // The pull direction is the feature's X axis. It is made a unit vector because heights are
    // measured along it and the taper takes it as a direction.
    Pt3D pull = feature->data.XAxis;
    pull.normalize();
    BODY* body = nullptr;
    if (!GEI_CopyBody(parent, &body)) return 0;
    // A surface takes precedence: when one is given, the curves are not looked at.
    if (surface) {
        const short done = parting_by_surface(body, surface, feature, pull);
        if (done)
            Assign(feature, body);
        else
            Drop(body);
        return done;
    }
    // A missing list counts as no curves; both loops are then skipped and the alert about a
    // missing parting line follows.
    const long n = curves ? curves->Qty() : 0;
    for (long i = 0; i < n; ++i) {
        BODY* wire = nullptr;
        if (!GEI_KVOToWire(static_cast<EntData*>(curves->Data(i)), wire) || !wire) {
            Drop(body);
            return 0;
        }
        // The wires are imprinted one after another into the same copy. One failure gives up the
        // whole copy, even if earlier wires went in, after drawing the wire at fault highlighted.
        const outcome r = api_imprint_edges(wire, body);
        if (!r.ok()) {
            draw_highlighted(wire, 3);
            ReportError(r, nullptr, nullptr);
            Drop(wire);
            Drop(body);
            return 0;
        }
        Drop(wire);
    }
    const Pt3D base = DefPoint(feature, 0);
    std::vector<FACE*> upper, lower;
    std::vector<EDGE*> parting;
    // Collected after the last imprint, since each imprint can add or split edges and an earlier
    // list would miss them.
    const std::vector<EDGE*> all = edges_of(body);
    for (long i = 0; i < n && int(parting.size()) < kGEIMaxPartingEdges; ++i) {
        EDGE* curveEdge = GEI_GetEdge(static_cast<EntData*>(curves->Data(i)));
        EDGE* match = nullptr;
        // The imprint does not say which edges came from which curve, so each curve's own edge is
        // matched against the body by shape.
        for (EDGE* e : all)
            if (IsSameEdge(curveEdge, e)) {
                match = e;
                break;
            }
        // A curve that was split on the body, or lies off it, matches no edge and is left out; the
        // others still count.
        if (!match) continue;
        ENTITY_LIST faces;
        api_get_faces(match, faces);
        // Upper and lower have a meaning only between exactly two faces.
        if (faces.count() != 2) continue;
        FACE* f0 = static_cast<FACE*>(faces[0]);
        FACE* f1 = static_cast<FACE*>(faces[1]);
        Pt3D onAxis;
        // Height is the distance from defining point 0 along the pull direction, taken at a point
        // inside each face, as both faces share the edge itself. With h0 = 2 and h1 = 5, f1 is the
        // upper face; at equal heights it is f0.
        const double h0 = V3ProjPtToAxis(CalcFacePt(f0) - base, pull, &onAxis);
        const double h1 = V3ProjPtToAxis(CalcFacePt(f1) - base, pull, &onAxis);
        upper.push_back(h1 > h0 ? f1 : f0);
        lower.push_back(h1 > h0 ? f0 : f1);
        parting.push_back(match);
    }
    // Without a matched edge there is nothing to draft about. The user is told, and the imprinted
    // copy is dropped.
    if (parting.empty()) {
        Drop(body);
        SYS_AlertDialog(3, GEI_String(kNoPartingMessage).c_str(),
                        GEI_String(kNoPartingTitle).c_str());
        return 0;
    }
    // Upper faces take parameter 1 with its sign turned and lower faces parameter 2 as it is. With
    // 3 and 0 the upper faces get -3 degrees and the lower side is not passed on.
    const outcome r = draft_both(upper, lower, parting, pull, -gei_profile::Param(feature, 1),
                                 gei_profile::Param(feature, 2));
    if (!r.ok()) {
        ReportError(r, nullptr, nullptr);
        Drop(body);
        return 0;
    }
    Assign(feature, body);
    return 1;
}
