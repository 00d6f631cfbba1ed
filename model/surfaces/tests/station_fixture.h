#pragma once
// The plane station the station tests start from: at p facing n (made unit), its base frame its
// frame, in no drawing yet.

#include "foundation/geometry/geomu.h"
#include "model/surfaces/surf.h"

inline SurfClass* TEST_PlaneStation(Pt3D p, Pt3D n) {
    auto* s = new SurfClass();
    s->m_flags.SetSubType(SurfClass::kPlane);
    n.normalize();
    s->normal = n;
    GEOMU_AxisFromNormal(n, &s->axis1, &s->axis2);
    s->baseNormal = s->normal;
    s->baseAxis1 = s->axis1;
    s->baseAxis2 = s->axis2;
    s->AssignPts(&p, 1);
    return s;
}
