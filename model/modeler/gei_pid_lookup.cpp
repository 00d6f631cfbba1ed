// From persistent ids to faces, edges and vertices, and the id lists around them.

#include <cmath>

#include "foundation/base/kvolist.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/topology.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_pid_util.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_values.h"
#include "model/solids/solid.h"

namespace {

// Walks an entity's faces, edges or vertices and matches them against a persistent id, a list
// position or a point. The lookups on a bare BODY report a refused query, while those that start
// from an entity fetch its body first and report nothing. Elements are searched in the modeler's
// order and a search for one id ends at the first match, so that order decides between elements
// sharing an id.
constexpr double kSamePoint = 1e-6;

void add_id(kvoList* ids, long id) {
    const int32_t record = static_cast<int32_t>(id);
    ids->Add(&record);
}

// The first element whose id matches; a refused query is reported.
ENTITY* find_by_id(BODY* body, IdKind kind, long id, short loose) {
    // A null body counts as "not found" and is not reported; only a query the modeler refuses is.
    if (!body) return nullptr;
    outcome r;
    const std::vector<ENTITY*> elements = GEI_Elements(body, kind, &r);
    if (!r.ok()) {
        ReportError(r, nullptr, nullptr);
        return nullptr;
    }
    for (ENTITY* e : elements) {
        if (GEI_SameID(GEI_GetId(e), id, loose)) return e;
    }
    return nullptr;
}

} // namespace

FACE* ACISIdToFace(BODY* body, long id, short loose) {
    return static_cast<FACE*>(find_by_id(body, IdKind::faces, id, loose));
}

EDGE* ACISIdToEdge(BODY* body, long id, short loose) {
    return static_cast<EDGE*>(find_by_id(body, IdKind::edges, id, loose));
}

// Vertices are addressed by their position in the list of api_get_vertices, not by an id. With 8
// vertices, 0 to 7 are valid, and -1 or 8 gives null.
VERTEX* ACISIdToVertex(BODY* body, long index) {
    if (!body) return nullptr;
    ENTITY_LIST vertices;
    const outcome r = api_get_vertices(body, vertices);
    if (!r.ok()) {
        ReportError(r, nullptr, nullptr);
        return nullptr;
    }
    if (index < 0 || index >= vertices.count()) return nullptr;
    return static_cast<VERTEX*>(vertices[static_cast<int>(index)]);
}

// Kind 1 searches faces, 2 edges, 3 faces and then edges; any other kind gives 0.
short GEI_IDInEntity(long id, SolidClass* solid, short kind, short loose) {
    if (id < 0 || !solid) return 0;
    ENTITY* body = GEI_GetEntity(solid);
    if (!body) return 0;
    auto search = [&](IdKind k) {
        outcome r;
        for (ENTITY* e : GEI_Elements(body, k, &r)) {
            if (GEI_SameID(GEI_GetId(e), id, loose)) return true;
        }
        return false;
    };
    if ((kind == 1 || kind == 3) && search(IdKind::faces)) return 1;
    if ((kind == 2 || kind == 3) && search(IdKind::edges)) return 1;
    return 0;
}

short GEI_EdgesFromFaceId(EntData* entity, long faceId, kvoList* ids) {
    ENTITY* body = GEI_GetEntity(entity);
    if (!body || !ids) return 1;
    for (ENTITY* face : GEI_Elements(body, IdKind::faces)) {
        // Only the first face with this id contributes edge ids. The result is 1 even when none
        // matches, so callers must look at the list.
        if (GEI_GetId(face) == faceId) {
            GetIdsFromEntity(face, 2, ids);
            break;
        }
    }
    return 1;
}

short GEI_EdgeIdsAtVertex(EntData* entity, Pt3D& point, kvoList* ids) {
    ENTITY* body = GEI_GetEntity(entity);
    if (!body) return 0;
    if (!ids) return 1;
    SPAtransf transf;
    GEI_GetXForm(body, &transf);
    ENTITY_LIST vertices;
    if (!api_get_vertices(body, vertices).ok()) return 1;
    for (int i = 0; i < vertices.count(); ++i) {
        // Vertex positions are in body space and the point is in model space, so the body's
        // transform is applied before comparing.
        const Pt3D p = PosPt(static_cast<VERTEX*>(vertices[i])->position() * transf);
        if (std::fabs(p.x - point.x) >= kSamePoint || std::fabs(p.y - point.y) >= kSamePoint ||
            std::fabs(p.z - point.z) >= kSamePoint) {
            continue;
        }
        ENTITY_LIST edges;
        if (!api_get_edges(vertices[i], edges).ok()) continue;
        // The search goes on after a match, so an edge between two matching vertices is added
        // twice.
        for (int k = 0; k < edges.count(); ++k) {
            const long id = GEI_GetId(edges[k]);
            if (id != -1) add_id(ids, id);
        }
    }
    return 1;
}

short GEI_FaceFromEdge(EntData* entity, long edgeId, long* faceId) {
    ENTITY* body = GEI_GetEntity(entity);
    if (!body) return 0;
    for (ENTITY* face : GEI_Elements(body, IdKind::faces)) {
        for (ENTITY* edge : GEI_Elements(face, IdKind::edges)) {
            // An edge shared by two faces yields the one listed earlier. When no face has the
            // edge, *faceId stays untouched.
            if (GEI_GetId(edge) == edgeId) {
                if (faceId) *faceId = GEI_GetId(face);
                return 1;
            }
        }
    }
    return 0;
}
