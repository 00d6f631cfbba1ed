#pragma once
// Conversions between the system's points and the modeler's values (plain copies).

#include "foundation/geometry/dpt3d.h"
#include "foundation/geometry/pt3d.h"
#include "foundation/kernel/spa_values.h"

inline Pt3D PosPt(const SPAposition& p) {
    return Pt3D(p.x(), p.y(), p.z());
}
inline SPAposition PtPos(const Pt3D& p) {
    return SPAposition(p.x, p.y, p.z);
}
inline SPAposition PtPos(const DPt3D& p) {
    return SPAposition(p.x, p.y, p.z);
}
inline SPAvector PtVec(const Pt3D& p) {
    return SPAvector(p.x, p.y, p.z);
}
// Normalised by the modeler; a zero vector stays zero.
inline SPAunit_vector PtUVec(const Pt3D& p) {
    return SPAunit_vector(p.x, p.y, p.z);
}
inline Pt3D UVecPt(const SPAunit_vector& v) {
    return Pt3D(v.x(), v.y(), v.z());
}
