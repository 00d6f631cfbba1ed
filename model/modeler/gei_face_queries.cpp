// Face questions through the modeler layer. The shapes of a body's faces lie in model space
// (its transform is part of them), so the answers need no mapping.

#include "model/modeler/gei_face_queries.h"

#include <cmath>
#include <limits>
#include <vector>

#include "foundation/kernel/api_query.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/face_geometry.h"
#include "foundation/kernel/topology.h"
#include "model/entities/featclues.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_edge_lists.h"
#include "model/modeler/gei_edge_queries.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_pid_util.h"
#include "model/modeler/gei_values.h"
#include "model/solids/solid.h"

namespace {

// An offset rather than a limit: it is taken off both parameters to get the fractions, so u =
// 1000.25 and v = 1000.5 become 0.25 and 0.5. The test is strictly greater, so exactly 1000 stays
// an ordinary parameter.
constexpr double kFractionBase = 1000.0;
// The starting value of the nearest-face search; a face at this distance or farther is never
// chosen.
constexpr double kNoDistance = 1e12;
constexpr short kUserCancelled = 333; // the application error code of an interrupt

// Null covers a null entity as well as an object of another kind, so callers need only one test
// before they use body calls.
BODY* BodyOf(const EntData* e) {
    ENTITY* object = e ? GEI_GetEntity(e) : nullptr;
    return is_BODY(object) ? static_cast<BODY*>(object) : nullptr;
}

FACE* FaceOf(const EntData* e, long faceId) {
    BODY* body = BodyOf(e);
    return body ? ACISIdToFace(body, faceId, 0) : nullptr;
}

// Adapts GEI_EdgeIDFromProperties to the clue table, which passes the properties by pointer. All
// six are dereferenced, so one null gives 0, and a negative result also becomes 0: the caller only
// has to test for zero.
long EdgeIdFromProperties(EntData* e, long* kind, Pt3D* start, Pt3D* end, Pt3D* startTangent,
                          Pt3D* endTangent, double* length) {
    if (!kind || !start || !end || !startTangent || !endTangent || !length) return 0;
    const long id =
        GEI_EdgeIDFromProperties(e, *kind, *start, *end, *startTangent, *endTangent, *length);
    return id > 0 ? id : 0;
}

// The table entry takes a SolidClass, while GEI_FindClosestPoint takes any EntData; function
// pointers do not convert between the two, hence this forwarder.
short FindClosestOfSolid(SolidClass* s, Pt3D p, Pt3D* closest, double* u, double* v, long* faceId) {
    return GEI_FindClosestPoint(s, p, closest, u, v, faceId);
}

} // namespace

long GEI_GetFaceType(EntData* e, long faceId, Pt3D* first, Pt3D* second, double* radius1,
                     double* radius2, long* faceCount) {
    BODY* body = BodyOf(e);
    // Filled before the face is looked up, so the count is valid even when the function returns 0
    // for an unknown face. The other outputs are written only on success.
    if (faceCount)
        *faceCount = body ? static_cast<long>(GEI_Elements(body, IdKind::faces).size()) : 0;
    FACE* face = nullptr;
    if (body && faceId == -1) {
        ENTITY_LIST faces;
        if (api_get_faces(body, faces).ok() && faces.count() > 0)
            face = static_cast<FACE*>(faces[0]);
    } else if (body) {
        face = ACISIdToFace(body, faceId, 0);
    }
    face_surface_info info;
    if (!face || !api_face_surface(face, info).ok()) return 0;
    if (first) *first = PosPt(info.origin);
    if (second) *second = Pt3D(info.axis.x(), info.axis.y(), info.axis.z());
    if (radius1) *radius1 = info.radius1;
    if (radius2) *radius2 = info.radius2;
    return info.kind;
}

// Walks the face's edges and, for each, the faces on that edge, collecting ids until two different
// ones are found. Returning 1 means the walk was done, not that neighbours exist: a lone sheet
// face gives 1 with both ids 0.
short GEI_GetFaceNeigbors(EntData* e, long faceId, long* face1, long* face2) {
    FACE* face = FaceOf(e, faceId);
    if (face1) *face1 = 0;
    if (face2) *face2 = 0;
    if (!face) return 0;
    ENTITY_LIST edges;
    if (!api_get_edges(face, edges).ok()) return 0;
    std::vector<long> found;
    for (int i = 0; i < edges.count() && found.size() < 2; ++i) {
        ENTITY_LIST faces;
        // An edge whose faces cannot be listed is passed over, so the remaining edges can still
        // supply neighbours.
        if (!api_get_faces(edges[i], faces).ok()) continue;
        for (int k = 0; k < faces.count() && found.size() < 2; ++k) {
            // Compared by pointer, so an edge with this face on both sides adds nothing.
            if (faces[k] == face) continue;
            const long id = GEI_GetId(faces[k]);
            bool seen = false;
            // Two faces may share several edges. If the faces across the edges are 7, 7 and 9 in
            // turn, the result is 7 and 9, not 7 twice.
            for (long f : found)
                seen = seen || f == id;
            if (!seen) found.push_back(id);
        }
    }
    if (face1 && !found.empty()) *face1 = found[0];
    if (face2 && found.size() > 1) *face2 = found[1];
    return 1;
}

short GEI_SolidPtNorm(EntData* e, long faceId, double u, double v, Pt3D* point, Pt3D* normal) {
    return GEI_CalcPtNorm(BodyOf(e), faceId, u, v, point, normal);
}

short GEI_CalcPtNorm(BODY* body, long faceId, double u, double v, Pt3D* point, Pt3D* normal) {
    FACE* face = body ? ACISIdToFace(body, faceId, 0) : nullptr;
    if (!face) return 0;
    // Both values must be above the base. With u = 1000.5 and v = 0.3 neither is shifted, and the
    // pair goes to the evaluator as plain surface parameters.
    const bool fractions = u > kFractionBase && v > kFractionBase;
    if (fractions) {
        u -= kFractionBase;
        v -= kFractionBase;
    }
    SPAposition p;
    SPAunit_vector n;
    if (!api_face_eval(face, u, v, fractions, p, n).ok()) return 0;
    if (point) *point = PosPt(p);
    if (normal) *normal = UVecPt(n);
    return 1;
}

// Without the edge both outputs are left as they were, unlike GEI_GetFaceNeigbors, which zeroes
// them first.
short GEI_GetFaceFromEdge(SolidClass* s, long edgeId, long* face1, long* face2) {
    BODY* body = BodyOf(s);
    EDGE* edge = body ? ACISIdToEdge(body, edgeId, 0) : nullptr;
    if (!edge) return 0;
    // An edge of one face (a sheet's boundary) gives that face and 0.
    return FacesFromEdge(edge, face1, face2);
}

// Tries each candidate face in turn and keeps the nearest foot with its face and parameters.
// *faceId is both input and output: after a success it holds the face found, so a caller that
// reuses the variable must set it back to -1, or the next search is confined to that face.
short GEI_FindClosestToBody(BODY* body, Pt3D& p, Pt3D* closest, double* u, double* v,
                            long* faceId) {
    if (!body) return 0;
    const long wanted = faceId ? *faceId : -1;
    const SPAposition target = PtPos(p);
    double best = kNoDistance;
    FACE* bestFace = nullptr;
    SPAposition bestFoot;
    SPApar_pos bestUv;
    for (ENTITY* f : GEI_Elements(body, IdKind::faces)) {
        if (wanted > 0 && GEI_GetId(f) != wanted) continue;
        SPAposition foot;
        double distance = 0;
        SPApar_pos uv;
        // Strictly less, so of two faces at the same distance, as at a shared edge, the earlier
        // one in the list wins. A face that gives no answer is passed over.
        if (api_face_closest_point(static_cast<FACE*>(f), target, foot, distance, uv).ok() &&
            distance < best) {
            best = distance;
            bestFace = static_cast<FACE*>(f);
            bestFoot = foot;
            bestUv = uv;
        }
        // A cancel drops even a face already found; no output has been written by then, so the
        // caller's values are intact.
        if (globals && globals->m_errorCode == kUserCancelled) return 0;
        if (bestFace && distance == 0.0) break;
    }
    if (!bestFace) return 0;
    if (closest) *closest = PosPt(bestFoot);
    if (u) *u = bestUv.u;
    if (v) *v = bestUv.v;
    if (faceId) *faceId = GEI_GetId(bestFace);
    return 1;
}

short GEI_FindClosestPoint(EntData* e, Pt3D p, Pt3D* closest, double* u, double* v, long* faceId) {
    return GEI_FindClosestToBody(BodyOf(e), p, closest, u, v, faceId);
}

namespace {
// The copy replaces the receiver's body (deleted); a failed copy leaves it as it was.
void CopyBodyOver(const EntData* from, EntData* to, short idMode) {
    BODY* copy = nullptr;
    // The copy is made before anything of the receiver is deleted, which is what keeps the old
    // body when copying fails.
    if (!from || !to || from == to || !GEI_CopyBody(from, &copy)) return;
    // The old body has to go before the copy is attached; after GEI_SetEntity the same call would
    // act on the new one.
    GEI_Delete(to);
    GEI_SetEdgeFaceID(copy, idMode);
    GEI_SetEntity(to, copy);
}
} // namespace

// The members are plain function pointers, so a changed signature in one of these functions needs
// a matching change in FeatureClueQueries or an adapter like the two above.
void GEI_InstallFeatureClueQueries() {
    FeatureClueQueries q;
    q.getFaceType = &GEI_GetFaceType;
    q.getFaceNeighbors = &GEI_GetFaceNeigbors;
    q.solidPtNorm = &GEI_SolidPtNorm;
    q.edgeProperties = &GEI_EdgeProperties;
    q.edgeIdFromProperties = &EdgeIdFromProperties;
    q.getFaceFromEdge = &GEI_GetFaceFromEdge;
    q.findClosestPoint = &FindClosestOfSolid;
    q.copyEntity = &CopyBodyOver;
    FEATU_SetClueQueries(q);
}
