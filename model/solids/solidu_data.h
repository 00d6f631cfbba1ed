#pragma once
// What the body operations of the primitive solids take from a solid: sizes, radii, side
// counts and the points they are built about, read from its parameter values, defining points
// and axes by its subtype.

#include <cmath>

#include "model/solids/solid.h"

namespace solidu {

inline double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// The vector's components times s (Pt3D's own * sets the length instead).
inline Pt3D Times(Pt3D const& v, double s) {
    return Pt3D(v.x * s, v.y * s, v.z * s);
}
inline Pt3D Mid(Pt3D const& a, Pt3D const& b) {
    return Pt3D(0.5 * (a.x + b.x), 0.5 * (a.y + b.y), 0.5 * (a.z + b.z));
}
inline Pt3D Unit(Pt3D v) {
    v.normalize();
    return v;
}
inline Pt3D Pt(const SolidClass* s, long i) {
    return s->AllocatedPts() && i < s->NumDefPts ? s->m_pts[i] : Pt3D();
}
// The solid's unit Z axis.
inline Pt3D UnitZ(const SolidClass* s) {
    return Unit(s->ZAxis());
}
// The signed distance of p from the plane through `on` with the solid's Z axis as normal.
inline double AbovePlane(const SolidClass* s, Pt3D const& p, Pt3D const& on) {
    return Dot(p - on, UnitZ(s));
}
// The signed height of a diagonal solid: the height point's distance from the base plane, or
// the kept height (upwards) when the point lies in that plane.
inline double DiagonalHeight(const SolidClass* s, double height) {
    const double h = AbovePlane(s, Pt(s, 2), Pt(s, 0));
    return std::fabs(h) < 1e-3 ? std::fabs(height) : h;
}
// The middle of the axis of a solid built along Z from its points: the one-point mode rises from
// its point by the height, the two-point mode lies between its points, the diagonal mode stands
// on the middle of its corners on the height point's side.
inline Pt3D AxisMiddle(const SolidClass* s, int mode, double height) {
    switch (mode) {
    case 0:
        return Pt(s, 0) + Times(UnitZ(s), 0.5 * height);
    case 1:
        return Mid(Pt(s, 0), Pt(s, 1));
    default: {
        const Pt3D base = Mid(Pt(s, 0), Pt(s, 1));
        return base + Times(UnitZ(s), 0.5 * DiagonalHeight(s, height));
    }
    }
}

} // namespace solidu

// sizes = length, width, height (parameter values 1-3); centre of the box by subtype.
inline void SOLIDU_GetBlockData(SolidClass* s, double sizes[3], Pt3D* centre) {
    for (int i = 0; i < 3; ++i)
        sizes[i] = SOLIDU_Dim(s->data, i);
    if (centre) *centre = solidu::AxisMiddle(s, s->m_flags.subtype - 120, s->data.D3);
}

// ends = base centre, top centre; values = base radius, minor radius, top radius, height.
inline void SOLIDU_GetCylinderData(SolidClass* s, Pt3D ends[2], double values[4]) {
    const int mode =
        s->m_flags.subtype >= 160 ? s->m_flags.subtype - 160 : s->m_flags.subtype - 140;
    switch (mode) {
    case 0:
        ends[0] = solidu::Pt(s, 0);
        ends[1] = ends[0] + solidu::Times(solidu::UnitZ(s), s->data.D4);
        break;
    case 1:
        ends[0] = solidu::Pt(s, 0);
        ends[1] = solidu::Pt(s, 1);
        break;
    default:
        ends[0] = solidu::Mid(solidu::Pt(s, 0), solidu::Pt(s, 1));
        ends[1] = ends[0] + solidu::Times(solidu::UnitZ(s), solidu::DiagonalHeight(s, s->data.D4));
        break;
    }
    values[0] = s->data.D1;
    values[1] = s->data.D1 * s->data.D2;
    values[2] = s->data.D3;
    values[3] = s->data.D4;
}

// The sphere of the subtype: 100 p0 and `D1`; 101 p0 and the distance p0-p1; 102 standing on
// the rectangle p0-p1 of the solid's plane, touching it at its centre, radius the half shorter
// side. Any other subtype writes nothing; 0.
inline short SOLIDU_SphereOf(const SolidClass* s, double* radius, Pt3D* centre) {
    switch (s->m_flags.subtype) {
    case 100:
        if (radius) *radius = s->data.D1;
        if (centre) *centre = solidu::Pt(s, 0);
        return 1;
    case 101:
        if (radius) *radius = (solidu::Pt(s, 1) - solidu::Pt(s, 0)).length();
        if (centre) *centre = solidu::Pt(s, 0);
        return 1;
    case 102: {
        const Pt3D c = solidu::Mid(solidu::Pt(s, 0), solidu::Pt(s, 1));
        const Pt3D d = c - solidu::Pt(s, 0);
        const double a = std::fabs(solidu::Dot(d, solidu::Unit(s->data.XAxis)));
        const double b = std::fabs(solidu::Dot(d, solidu::Unit(s->data.YAxis)));
        const double r = a < b ? a : b;
        if (radius) *radius = r;
        if (centre) *centre = c + solidu::Times(solidu::UnitZ(s), r);
        return 1;
    }
    default:
        return 0;
    }
}

inline void SOLIDU_GetSphereData(SolidClass* s, double* radius, Pt3D* centre) {
    SOLIDU_SphereOf(s, radius, centre);
}

// values = height, base radius, minor radius, top radius.
inline void SOLIDU_GetPyramidData(SolidClass* s, Pt3D* middle, double values[4], short* sides) {
    if (middle) *middle = solidu::AxisMiddle(s, s->m_flags.subtype - 130, s->data.D1);
    values[0] = s->data.D1;
    values[1] = s->data.D2;
    values[2] = s->data.D2 * s->data.D3;
    values[3] = s->data.D4;
    if (sides) *sides = s->data.S1;
}

// values = height, radius, minor radius.
inline void SOLIDU_GetPrismData(SolidClass* s, Pt3D* middle, double values[3], short* sides) {
    if (middle) *middle = solidu::AxisMiddle(s, s->m_flags.subtype - 135, s->data.D1);
    values[0] = s->data.D1;
    values[1] = s->data.D2;
    values[2] = s->data.D2 * s->data.D3;
    if (sides) *sides = s->data.S1;
}

// The centre of a torus: p0 (150, 151); for 152 the middle of its square raised by half the
// height point's signed distance; (0, 0, 0) for any other subtype.
inline Pt3D SOLIDU_TorusCenter(const SolidClass* s) {
    switch (s->m_flags.subtype) {
    case 150:
    case 151:
        return solidu::Pt(s, 0);
    case 152: {
        const Pt3D c = solidu::Mid(solidu::Pt(s, 0), solidu::Pt(s, 1));
        const double h = solidu::AbovePlane(s, solidu::Pt(s, 2), solidu::Pt(s, 0));
        return c + solidu::Times(solidu::UnitZ(s), 0.5 * h);
    }
    default:
        return Pt3D();
    }
}

inline void SOLIDU_GetTorusData(SolidClass* s, Pt3D* centre, double radii[2]) {
    const unsigned char sub = s->m_flags.subtype;
    if (centre && sub >= 150 && sub <= 152) *centre = SOLIDU_TorusCenter(s);
    radii[0] = s->data.D1;
    radii[1] = s->data.D2;
}

// The centre of an ellipsoid: its first point (163, 164); for the diagonal one (165) the middle
// of the base corner and the opposite corner raised by twice the Z radius towards the height
// point's side of the base (upwards when it lies in the base plane); (0, 0, 0) otherwise.
inline Pt3D SOLIDU_EllipsoidCenter(const SolidClass* s) {
    if (!s->AllocatedPts() || s->NumDefPts < 1) return Pt3D();
    switch (s->m_flags.subtype) {
    case 163:
    case 164:
        return solidu::Pt(s, 0);
    case 165: {
        const double h = solidu::AbovePlane(s, solidu::Pt(s, 2), solidu::Pt(s, 1));
        const double side = h < -1e-6 ? -1.0 : 1.0;
        return solidu::Mid(solidu::Pt(s, 0),
                           solidu::Pt(s, 1) +
                               solidu::Times(solidu::UnitZ(s), side * 2 * s->data.D3));
    }
    default:
        return Pt3D();
    }
}

// The three radii (parameters 1 to 3, kept current by every regeneration) and the centre.
inline void SOLIDU_GetEllipsoidData(SolidClass* s, double* r1, double* r2, double* r3,
                                    Pt3D* centre) {
    if (r1) *r1 = s->data.D1;
    if (r2) *r2 = s->data.D2;
    if (r3) *r3 = s->data.D3;
    if (centre) *centre = SOLIDU_EllipsoidCenter(s);
}
