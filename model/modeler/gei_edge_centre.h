#pragma once
// The centre and radius of a circular edge of a body, by persistent edge id, in model space.

#include "foundation/geometry/pt3d.h"

class EntData;

// Centre, radii (both the circle's radius) and normal of the edge with that id; 0 when the
// body has no such edge or it is not circular.
short GEI_BodyToCenterRadius(EntData* entity, long edgeId, Pt3D* centre, double* r1, double* r2,
                             Pt3D* normal);
