#pragma once
// Areas of bodies and faces and the properties of planar faces, in model space.

#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

class ENTITY;
class FACE;

// The area of every face of the entity (a body, a lump, a shell or a face), each face counted
// once. req_rel_accy: relative accuracy asked for (0 or less: 1e-7); est_rel_accy_achieved
// receives the estimate reached (0 for an exact answer). An edge or vertex has no area: fails.
outcome api_ent_area(ENTITY* entity, double req_rel_accy, double& area,
                     double& est_rel_accy_achieved);

// Properties of a planar face as a thin plate: its area, its centroid and, about the centroid,
// its two principal second moments of area with their axes (unit vectors in the face's plane;
// the smaller moment first). A face that does not lie on a plane fails (WRONG_ENTITY_TYPE).
struct planar_face_props {
    double area = 0.0;
    SPAposition centroid;
    double moments[2] = {0.0, 0.0};
    SPAunit_vector axes[2];
};
outcome api_planar_face_pr(FACE* face, double req_rel_accy, planar_face_props& props);
