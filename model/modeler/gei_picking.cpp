// Picks and rays through the modeler layer. A body's shapes lie in model space, so hits,
// parameters and normals need no mapping; edge curves are read in body space and mapped through
// the owner transform.

#include "model/modeler/gei_picking.h"

#include <vector>

#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_ray.h"
#include "foundation/kernel/curve.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/face_geometry.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/topology.h"
#include "model/entities/entdata.h"
#include "model/entities/entselect.h"
#include "model/geometry/v3view.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_projectpt.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_values.h"
#include "model/views/view.h"

namespace {

// Answers picks, ray queries and face parameter queries on entities that have a modeler object.
// BodyOf first finds the body behind the entity; GEI_ProjectPtOnBody then picks a ray query by
// mode, while GEI_SelectEntity builds its own ray from the current view and a pick box. Both share
// RayTest for ordered face hits. GEI_InstallPicking places the ray query in a slot through which
// other code can reach it. The functions keep no state of their own, but selection depends on the
// global curview.
constexpr int kModelerHits = 40;  // what the modeler is asked for
constexpr int kRecordedHits = 20; // what a ray test keeps
constexpr double kDefaultTol = 0.001;
constexpr long kPickVertices = 500;

// An entity may be bound to a part of a body, such as a face; the owner lookup then leads to the
// body. Null covers both an entity without a modeler object and an owner that is not a body.
BODY* BodyOf(EntData* e) {
    ENTITY* object = e ? GEI_GetEntity(e) : nullptr;
    if (!object) return nullptr;
    if (is_BODY(object)) return static_cast<BODY*>(object);
    ENTITY* owner = nullptr;
    return api_get_owner(object, owner).ok() && is_BODY(owner) ? static_cast<BODY*>(owner)
                                                               : nullptr;
}

SPAunit_vector Dir(const Pt3D& d) {
    return SPAunit_vector(d.x, d.y, d.z);
}

// The face's outward normal at (u, v); (0, 0, 1) where it has none.
Pt3D NormalAt(FACE* face, const SPApar_pos& uv) {
    SPAposition p;
    SPAunit_vector n;
    if (!api_face_eval(face, uv.u, uv.v, false, p, n).ok()) return Pt3D(0, 0, 1);
    return UVecPt(n);
}

// The ray test shared by the first-face query and the pick test: the face hits in order along
// the ray (at most 20), each with its point start + t dir and face id.
struct RayHits {
    std::vector<Pt3D> points;
    std::vector<long> ids;
    FACE* firstFace = nullptr;
    SPApar_pos firstUv;
};

// Appends to out, so callers pass a fresh RayHits. A true result guarantees at least one point,
// one id and firstFace, and the callers index element 0 on the strength of that.
bool RayTest(BODY* body, Pt3D dir, Pt3D start, double tol, RayHits& out) {
    std::vector<ray_hit> hits;
    // The unit length makes t a distance in model units: start (0, 0, 10), direction (0, 0, -2)
    // and t = 4 give the point (0, 0, 6).
    const Pt3D unit = dir.normal();
    if (!api_ray_test_body(PtPos(start), Dir(unit), tol > 0 ? tol : kDefaultTol, kModelerHits, body,
                           hits)
             .ok())
        return false;
    for (const ray_hit& h : hits) {
        if (static_cast<int>(out.ids.size()) >= kRecordedHits) break;
        // Edge and vertex hits are dropped and do not count towards the 20 kept, which is why more
        // hits are asked for than are recorded.
        if (!is_FACE(h.entity)) continue;
        if (!out.firstFace) {
            out.firstFace = static_cast<FACE*>(h.entity);
            out.firstUv = h.uv;
        }
        out.points.push_back(start + unit * h.t);
        out.ids.push_back(GEI_GetId(h.entity));
    }
    return !out.ids.empty();
}

// Each output may be null, and nothing is written on a miss.
short FirstFace(BODY* body, Pt3D dir, Pt3D start, double tol, Pt3D* pts, Pt3D* normal, double* u,
                double* v, long* id) {
    RayHits hits;
    if (!RayTest(body, dir, start, tol, hits)) return 0;
    if (pts) pts[0] = hits.points[0];
    if (id) *id = hits.ids[0];
    if (u) *u = hits.firstUv.u;
    if (v) *v = hits.firstUv.v;
    if (normal) *normal = NormalAt(hits.firstFace, hits.firstUv);
    return 1;
}

// The return value is the number of points: 1 for the hit alone, 2 when a straight edge adds a
// second one. The array behind pts therefore needs room for two.
short FirstEdge(BODY* body, Pt3D dir, Pt3D start, double tol, Pt3D* pts, long* id) {
    std::vector<ray_hit> hits;
    if (!api_ray_edges(PtPos(start), Dir(dir.normal()), tol, body, hits).ok() || hits.empty())
        return 0;
    auto* edge = static_cast<EDGE*>(hits[0].entity);
    if (id) *id = GEI_GetId(edge);
    if (pts) pts[0] = PosPt(hits[0].point);
    const curve* c = edge->geometry();
    if (!c || c->type() != straight_type) return 1;
    SPAtransf owner;
    GEI_GetXForm(edge, &owner);
    const double mid = (edge->start_param() + edge->end_param()) / 2;
    // The curve is evaluated in body space, so this point goes through the owner transform; the
    // hit point above is already in model space.
    if (pts) pts[1] = PosPt(c->eval_position(mid) * owner);
    return 2;
}

// The last hit of the face, or of an edge or vertex of it, along the ray.
short GivenFace(BODY* body, Pt3D dir, Pt3D start, Pt3D* pts, Pt3D* normal, double* u, double* v,
                long* id) {
    // Here id is an input naming the wanted face, while the other two modes write the face or edge
    // they found into it.
    FACE* face = id ? ACISIdToFace(body, *id, 0) : nullptr;
    if (!face) return 0;
    std::vector<ray_hit> hits;
    if (!api_ray_test_body(PtPos(start), Dir(dir.normal()), kDefaultTol, kModelerHits, body, hits)
             .ok())
        return 0;
    const ray_hit* last = nullptr;
    for (const ray_hit& h : hits) {
        bool ours = h.entity == face;
        // A ray through the rim may report the edge or vertex instead of the face, so such a hit
        // counts when the wanted face is among its neighbours.
        if (!ours && !is_FACE(h.entity)) {
            ENTITY_LIST faces;
            api_get_faces(h.entity, faces);
            ours = faces.lookup(face) >= 0;
        }
        // Overwritten on each match, so the farthest hit along the ray remains.
        if (ours) last = &h;
    }
    if (!last) return 0;
    SPApar_pos uv = last->uv;
    // The parameters of an edge or vertex hit do not belong to the face, so they are found again
    // from the closest point on it. The returned point is still the ray's hit, not that foot.
    if (last->entity != face) {
        SPAposition foot;
        double d = 0;
        if (!api_face_closest_point(face, last->point, foot, d, uv).ok()) return 0;
    }
    if (pts) pts[0] = PosPt(last->point);
    if (u) *u = uv.u;
    if (v) *v = uv.v;
    if (normal) *normal = NormalAt(face, uv);
    return 1;
}

short ProjectPtSlot(EntData* e, short mode, Pt3D dir, Pt3D start, double tol, Pt3D* pts,
                    Pt3D* normal, double* u, double* v, long* id) {
    return GEI_ProjectPtOnBody(e, mode, dir, start, tol, pts, normal, u, v, id);
}

} // namespace

void GEI_GetExtents(EntData* entity, short flags, Pt3D* min, Pt3D* max) {
    ENTITY* object = GEI_GetEntity(entity);
    SPAbox box;
    // On any failure min and max keep the values the caller gave them.
    if (!object || !min || !max || !api_get_entity_box(object, box).ok()) return;
    const SPAposition lo = box.low(), hi = box.high();
    // The bits of i choose low or high per axis: i = 5 sets bits 0 and 2 and gives high x, low y,
    // high z.
    Pt3D corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] =
            Pt3D(i & 1 ? hi.x() : lo.x(), i & 2 ? hi.y() : lo.y(), i & 4 ? hi.z() : lo.z());
    V3GetDExtents(corners, 8, 0, flags, min, max);
}

short GEI_SelectEntity(EntData* entity, const SelectStruct& request, double* box,
                       SelectInfoStruct* info, double tol) {
    ENTITY* object = GEI_GetEntity(entity);
    if (!object || !info) return 0;
    const uint32_t options = request.pickFlags;
    // Vertices come before faces: with 0x20, which asks for both, a vertex in the box ends the
    // pick and no ray is shot.
    if ((options & 0x01) || (options & 0x20)) {
        // The body's vertices (at most 500) against the pick box.
        ENTITY_LIST listed;
        api_get_vertices(object, listed);
        SPAtransf owner;
        GEI_GetXForm(object, &owner);
        short hit = 0;
        for (int i = 0; i < listed.count() && i < kPickVertices && box && curview && !hit; ++i) {
            const Pt3D at = PosPt(static_cast<VERTEX*>(listed[i])->position() * owner);
            // ModToView overwrites its argument, so the view copy is tested while the model point
            // is kept for the record.
            Pt3D p = at;
            curview->ModToView(1, &p, 0);
            // The box holds low x, low y, high x, high y in view coordinates; a point exactly on
            // its border is inside.
            if (p.x < box[0] || p.x > box[2] || p.y < box[1] || p.y > box[3]) continue;
            // A vertex is recorded by its index in the list, not by a modeler id as faces are.
            hit = ENTSEL_AddPId(info, entity, i, at, nullptr, 4);
        }
        if (hit) return hit;
    }
    BODY* body = BodyOf(entity);
    if (!(options & (0x04 | 0x08 | 0x20)) || !body || !curview || !box) return 0;
    const Pt3D dir = (curview->refPt - curview->eyePt).normal();
    Pt3D centre;
    curview->ViewToMod((box[0] + box[2]) / 2, (box[1] + box[3]) / 2, 0, &centre.x, &centre.y,
                       &centre.z);
    // The ray starts 100 view widths behind the pick point, so that bodies nearer to the eye still
    // lie ahead of it. A view from x = -5 to 5 is 10 wide and gives 1000.
    const double backOff = 100.0 * (curview->viewMax.x - curview->viewMin.x);
    const Pt3D start = centre - dir * backOff;
    RayHits hits;
    if (!RayTest(body, dir, start, tol, hits)) return 0;
    // Every face hit in order: its point (the first ten kept) and its id, with the first hit's
    // face parameters.
    double uv[2] = {hits.firstUv.u, hits.firstUv.v};
    for (size_t i = 0; i < hits.ids.size() && i < 20; ++i)
        if (!ENTSEL_AddPId(info, entity, hits.ids[i], hits.points[i], uv, 6)) break;
    // Reports that the ray met a face, even when the info record stopped taking entries early.
    return 1;
}

short GEI_ProjectPtOnBody(EntData* entity, short mode, Pt3D dir, Pt3D start, double tol, Pt3D* pts,
                          Pt3D* normal, double* u, double* v, long* id) {
    // Set before any test, so a caller gets (0, 0, 1) on failure and for edge hits, which have no
    // normal.
    if (normal) *normal = Pt3D(0, 0, 1);
    BODY* body = BodyOf(entity);
    // A zero direction cannot be normalised and is refused before any of the modes does so.
    if (!body || dir.length() <= 0) return 0;
    switch (mode) {
    case 1:
        return FirstFace(body, dir, start, tol, pts, normal, u, v, id);
    case 2:
        return FirstEdge(body, dir, start, tol, pts, id);
    case 3:
        return GivenFace(body, dir, start, pts, normal, u, v, id);
    default:
        return 0;
    }
}

short GEI_PtOnSurface(const Pt3D& p, EntData* entity) {
    ENTITY* object = GEI_GetEntity(entity);
    if (!object) return 0;
    ptent_rel_type rel = ptent_outside;
    // Only a clear answer of outside gives 0. A point inside a solid gives 1 like one on its
    // boundary, and so does a query that fails.
    if (!api_ptent_rel(PtPos(p), object, rel).ok()) return 1;
    return rel == ptent_outside ? 0 : 1;
}

// The point need not lie on the face: the parameters are those of the closest point, and the
// distance is discarded. An unknown face id gives 0 silently, a modeler failure is reported first.
short GEI_CalcUV(EntData* entity, long faceId, Pt3D p, double* u, double* v) {
    BODY* body = BodyOf(entity);
    FACE* face = body ? ACISIdToFace(body, faceId, 0) : nullptr;
    if (!face) return 0;
    SPAposition foot;
    double d = 0;
    SPApar_pos uv;
    const outcome r = api_face_closest_point(face, PtPos(p), foot, d, uv);
    if (!r.ok()) {
        ReportError(r, entity, nullptr);
        return 0;
    }
    if (u) *u = uv.u;
    if (v) *v = uv.v;
    return 1;
}

// Null outputs are skipped, so a caller can ask for a single bound. Failure gives 0 without a
// report and writes nothing.
short GEI_GetMinMaxUV(EntData* entity, long faceId, double* umin, double* umax, double* vmin,
                      double* vmax) {
    BODY* body = BodyOf(entity);
    FACE* face = body ? ACISIdToFace(body, faceId, 0) : nullptr;
    SPApar_pos lo, hi;
    if (!face || !api_face_uv_box(face, lo, hi).ok()) return 0;
    if (umin) *umin = lo.u;
    if (umax) *umax = hi.u;
    if (vmin) *vmin = lo.v;
    if (vmax) *vmax = hi.v;
    return 1;
}

// Passing false empties the slot again, so code that calls through it has to expect null.
void GEI_InstallPicking(bool on) {
    GEI_ProjectPtSlot() = on ? &ProjectPtSlot : nullptr;
}
