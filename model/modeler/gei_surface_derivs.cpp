// Closest points on modeler surfaces with the surface's first derivatives there.
#include "foundation/kernel/api_nurbs_convert.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/topology.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_nurbs_edges.h"
#include "model/modeler/gei_pid.h"

// Searches for the nearest point first, then differentiates the face's surface at the u, v that
// search gave. Any output may be null; those given are zeroed up front, so they read zero whenever
// 0 is returned.
short GEI_SurfaceDerivatives(EntData* entity, Pt3D point, Pt3D* closest, Pt3D* du, Pt3D* dv) {
    if (closest) *closest = Pt3D(0, 0, 0);
    if (du) *du = Pt3D(0, 0, 0);
    if (dv) *dv = Pt3D(0, 0, 0);
    ENTITY* object = entity ? GEI_GetEntity(entity) : nullptr;
    if (!object || !is_BODY(object)) return 0;
    double u = 0.0, v = 0.0;
    long faceId = -1;
    Pt3D near;
    if (!GEI_FindClosestPoint(entity, point, &near, &u, &v, &faceId)) return 0;
    FACE* face = faceId != -1 ? ACISIdToFace(static_cast<BODY*>(object), faceId, 0) : nullptr;
    // Reached when the search left the id at -1 or the id names no face of this body; the first
    // listed face then stands in.
    if (!face) {
        ENTITY_LIST faces;
        if (api_get_faces(object, faces).ok() && faces.count() > 0)
            face = static_cast<FACE*>(faces[0]);
    }
    SPAvector a, b;
    // Orders (1, 0) and (0, 1) give the first derivatives along u and v; they are passed on
    // without normalising, so their lengths still depend on the parametrisation.
    if (!face || !api_face_surface_dn(face, u, v, 1, 0, a).ok() ||
        !api_face_surface_dn(face, u, v, 0, 1, b).ok())
        return 0;
    if (closest) *closest = near;
    if (du) *du = Pt3D(a.x(), a.y(), a.z());
    if (dv) *dv = Pt3D(b.x(), b.y(), b.z());
    return 1;
}
