// Face and edge counts and the face across an edge, on the modeler layer's listings.

#include "model/modeler/gei_face_counts.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_save.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/topology.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_pid.h"
#include "model/solids/solid.h"

namespace {

// Given to the links of both profiles in AddExtrudeSolid, so the kind alone does not tell the
// first from the second.
constexpr short kLinkExtrudeProfile = 31;

// The lister decides what is counted. On a return of 0 *count is left unwritten, so callers must
// test the return before reading it.
short Count(EntData* entity, long* count, outcome (*lister)(ENTITY*, ENTITY_LIST&)) {
    ENTITY* body = entity ? GEI_GetEntity(entity) : nullptr;
    if (!body) return 0;
    ENTITY_LIST list;
    lister(body, list);
    if (count) *count = list.count();
    return 1;
}

} // namespace

short GEI_GetFaceCounts(EntData* entity, long* count) {
    return Count(entity, count, api_get_faces);
}

short GEI_GetEdgeCounts(EntData* entity, long* count) {
    return Count(entity, count, api_get_edges);
}

// Looks across one edge only, the first the modeler lists for the face. Both ids are zeroed up
// front, so an early return leaves no stale values.
short GEI_GetFaceEdgeNeighbor(EntData* entity, long faceId, long* edgeId, long* neighbourId) {
    if (edgeId) *edgeId = 0;
    if (neighbourId) *neighbourId = 0;
    ENTITY* body = entity ? GEI_GetEntity(entity) : nullptr;
    FACE* face =
        body && is_BODY(body) ? ACISIdToFace(static_cast<BODY*>(body), faceId, 0) : nullptr;
    if (!face) return 0;
    ENTITY_LIST edges;
    api_get_edges(face, edges);
    if (edges.count() == 0) return 0;
    if (edgeId) *edgeId = GEI_GetId(edges[0]);
    ENTITY_LIST faces;
    api_get_faces(edges[0], faces);
    // An edge with a single face has nothing across it: the result is 0, yet *edgeId already holds
    // that edge's id.
    if (faces.count() < 2) return 0;
    if (neighbourId) {
        // The list order is not assumed: for faces {A, B} and a start face B, the first test
        // stores A's id and the second stores nothing.
        if (faces[0] != face) *neighbourId = GEI_GetId(faces[0]);
        if (faces[1] != face) *neighbourId = GEI_GetId(faces[1]);
    }
    return 1;
}

ENTITY* retrieve_sat_file(const char* path) {
    if (!path) return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    ENTITY_LIST list;
    // The empty test comes first, so the restore never gets a zero-length buffer.
    if (data.empty() || !api_restore_entity_list(data.data(), data.size(), list).ok())
        return nullptr;
    // Only the first is handed back: the others are not wanted.
    for (int i = 1; i < list.count(); ++i)
        api_del_entity(list[i]);
    return list.count() > 0 ? list[0] : nullptr;
}

short AddExtrudeSolid(SolidClass* solid, EntData* profile, EntData* second, Pt3D unused) {
    (void)unused;
    if (!solid) return 0;
    if (profile) LINK_AddPCLink(profile, solid, kLinkExtrudeProfile, 0, 1);
    if (second) LINK_AddPCLink(second, solid, kLinkExtrudeProfile, 0, 1);
    if (thelist) thelist->Insert(solid);
    // Runs after the links are added, so they are already in place when the solid regenerates.
    solid->Regen();
    return 1;
}
