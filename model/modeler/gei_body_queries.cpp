// Topology counts and vertex points through the modeler layer's listings.

#include "model/modeler/gei_body_queries.h"

#include "foundation/kernel/api_query.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/topology.h"
#include "model/modeler/gei_binding.h"

// Lists an entity's topology through the modeler's query calls and hands back plain points or
// counts, so callers need no modeler types. Each function first resolves the entity to its modeler
// object and answers 0 without one. GEI_GetFaceEdgeQty is built on GEI_CountItems.
short GEI_GetAllVertices(EntData* entity, Pt3D* out, long max, long* n) {
    if (n) *n = 0;
    ENTITY* object = GEI_GetEntity(entity);
    if (!object) return 0;
    ENTITY_LIST vertices;
    // A refused listing still answers 1, with n at 0; the return value tells only that there was
    // an object.
    if (!api_get_vertices(object, vertices).ok()) return 1;
    SPAtransf owner;
    GEI_GetXForm(object, &owner);
    long written = 0;
    // A null out writes nothing and leaves the count 0, so this cannot be used to ask for the
    // needed size.
    for (int i = 0; i < vertices.count() && out && written < max; ++i) {
        const SPAposition p = static_cast<VERTEX*>(vertices[i])->position() * owner;
        out[written++] = Pt3D(p.x(), p.y(), p.z());
    }
    if (n) *n = written;
    return 1;
}

long GEI_CountItems(EntData* entity, short kind) {
    ENTITY* object = GEI_GetEntity(entity);
    if (!object) return 0;
    using Lister = outcome (*)(ENTITY*, ENTITY_LIST&);
    // The listers share one signature, so the switch only picks which to run and the counting is
    // written once.
    Lister lister = nullptr;
    switch (kind) {
    case 1:
        lister = api_get_lumps;
        break;
    case 2:
        lister = api_get_shells;
        break;
    case 3:
        lister = api_get_loops;
        break;
    case 4:
        lister = api_get_faces;
        break;
    case 5:
        lister = api_get_wires;
        break;
    case 6:
        lister = api_get_edges;
        break;
    case 7:
        lister = api_get_coedges;
        break;
    case 8:
        lister = api_get_vertices;
        break;
    default:
        return 0; // tolerant entities are never made here
    }
    ENTITY_LIST list;
    return lister(object, list).ok() ? list.count() : 0;
}

short GEI_GetFaceEdgeQty(EntData* entity, long& faces, long& edges) {
    faces = 0;
    edges = 0;
    if (!GEI_GetEntity(entity)) return 0;
    faces = GEI_CountItems(entity, 4);
    edges = GEI_CountItems(entity, 6);
    return 1;
}
