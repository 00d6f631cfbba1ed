// Circular edges by id through the edge converter's centre and radius.

#include "model/modeler/gei_edge_centre.h"

#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/topology.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_values.h"

short GEI_BodyToCenterRadius(EntData* entity, long edgeId, Pt3D* centre, double* r1, double* r2,
                             Pt3D* normal) {
    ENTITY* object = entity ? GEI_GetEntity(entity) : nullptr;
    EDGE* edge = is_BODY(object) ? ACISIdToEdge(static_cast<BODY*>(object), edgeId, 0) : nullptr;
    if (!edge) return 0;
    SPAtransf owner;
    GEI_GetXForm(edge, &owner);
    Pt3D c, n;
    double r = 0, angle = 0;
    // The circle's centre and normal come in the body's space.
    if (!GEI_GetCenterRadius(edge, nullptr, &c, &r, &angle, &n)) return 0;
    c = PosPt(PtPos(c) * owner);
    n = UVecPt(PtUVec(n) * owner);
    if (centre) *centre = c;
    if (r1) *r1 = r;
    if (r2) *r2 = r;
    if (normal) *normal = n;
    return 1;
}
