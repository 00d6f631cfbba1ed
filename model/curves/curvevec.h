#pragma once
// Small helpers shared by the curve classes and utilities. Pt3D's own operator* sets a vector's
// length, so plain scaling and dot products are spelled out here.

#include "foundation/geometry/mat.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/geometry/pt3d.h"
#include "model/curves/curve.h"
#include "model/entities/entlistextents.h"

inline double CRV_Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// s times v (a true multiple, also for short vectors).
inline Pt3D CRV_Times(double s, Pt3D const& v) {
    return Pt3D(s * v.x, s * v.y, s * v.z);
}
// p + s v.
inline Pt3D CRV_Along(Pt3D const& p, double s, Pt3D const& v) {
    return Pt3D(p.x + s * v.x, p.y + s * v.y, p.z + s * v.z);
}

// p turned by degrees about the axis through base.
inline Pt3D CRV_Turned(Pt3D const& p, Pt3D const& base, Pt3D const& axis, double degrees) {
    Matrix4 m;
    MAT_RotateArbAxis(base, axis, degrees, &m);
    Pt3D q = p;
    MAT_MultPts(1, &q, m);
    return q;
}

// The entity as a curve when it is one (its class type is the curve class), else null.
inline CurveClass* CRV_AsCurve(void* data) {
    auto* e = static_cast<EntData*>(data);
    return e && e->ClassType() == ENT_CLASS_CURVE ? dynamic_cast<CurveClass*>(e) : nullptr;
}
// True when both entities have cached screen boxes and these do not meet.
inline bool CRV_ScreenBoxesDisjoint(EntData const* a, EntData const* b) {
    if (!a->m_extents || !b->m_extents) return false;
    ENTLIST_UpdateWindowExtents(0);
    const short* r = a->m_extents->winRect;
    const short* s = b->m_extents->winRect;
    return r[2] < s[0] || s[2] < r[0] || r[3] < s[1] || s[3] < r[1];
}
