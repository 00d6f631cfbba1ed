#pragma once
// LEAST FORM of the modeler's ray query on a body, until the face queries are built: no face is
// ever hit, so the answer is 0 and the outputs are left as they were (the normal excepted).

#include "modeling/math/pt3d.h"

class EntData;

inline short GEI_ProjectPt(EntData* e, short mode, Pt3D dir, Pt3D start, double tol, Pt3D* pts,
                           Pt3D* normal, double* u, double* v, long* id) {
    (void)e, (void)mode, (void)dir, (void)start, (void)tol, (void)pts, (void)u, (void)v, (void)id;
    if (normal) *normal = Pt3D(0, 0, 1);
    return 0;
}
