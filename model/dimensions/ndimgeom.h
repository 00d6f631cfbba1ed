#pragma once
// Small vector helpers of the per-kind dimension code.
#include "foundation/geometry/pt3d.h"

#include <cmath>

namespace dimgeom {

inline double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Pt3D Cross(Pt3D const& a, Pt3D const& b) {
    return Pt3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
inline double Len(Pt3D const& v) {
    return std::sqrt(Dot(v, v));
}
inline Pt3D Mul(Pt3D const& v, double s) {
    return Pt3D(v.x * s, v.y * s, v.z * s);
}
// The direction of v; the zero vector stays zero.
inline Pt3D Unit(Pt3D const& v) {
    const double l = Len(v);
    return l > 1e-300 ? Mul(v, 1.0 / l) : Pt3D(0, 0, 0);
}
inline Pt3D Mid(Pt3D const& a, Pt3D const& b) {
    return Mul(a + b, 0.5);
}
inline double Sign(double x) {
    return x >= 0 ? 1.0 : -1.0;
}
// p moved along the plane's normal into the plane through o.
inline Pt3D OntoPlane(Pt3D const& p, Pt3D const& o, Pt3D const& normal) {
    const Pt3D n = Unit(normal);
    return p - Mul(n, Dot(p - o, n));
}
// p moved along dir into the plane through o (p itself when dir runs in the plane).
inline Pt3D AlongOntoPlane(Pt3D const& p, Pt3D const& dir, Pt3D const& o, Pt3D const& normal) {
    const double dn = Dot(dir, normal);
    if (std::fabs(dn) < 1e-12) return p;
    return p + Mul(dir, Dot(o - p, normal) / dn);
}
// The foot of p on the line through a with direction d.
inline Pt3D OntoLine(Pt3D const& p, Pt3D const& a, Pt3D const& d) {
    const double l = Dot(d, d);
    return l > 1e-24 ? a + Mul(d, Dot(p - a, d) / l) : a;
}
// Where the lines a + s·u and b + t·v come closest, taken as their meeting point; false when
// they run parallel (within 1e-4 of the sine).
inline bool LineLine(Pt3D const& a, Pt3D const& u, Pt3D const& b, Pt3D const& v, Pt3D* at) {
    const Pt3D n = Cross(u, v);
    const double nn = Dot(n, n);
    if (nn < 1e-8 * Dot(u, u) * Dot(v, v)) return false;
    const double s = Dot(Cross(b - a, v), n) / nn;
    *at = a + Mul(u, s);
    return true;
}

} // namespace dimgeom

namespace dimgeom {

// v turned by degrees counter-clockwise about the unit axis (right hand).
inline Pt3D Turn(Pt3D const& v, Pt3D const& axis, double degrees) {
    const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
    const Pt3D k = Unit(axis);
    return Mul(v, c) + Mul(Cross(k, v), s) + Mul(k, Dot(k, v) * (1 - c));
}

// The angle from u - o to v - o counter-clockwise about n, 0 up to 360.
inline double AngleAbout(Pt3D const& u, Pt3D const& o, Pt3D const& v, Pt3D const& n) {
    const Pt3D a = u - o, b = v - o, k = Unit(n);
    double deg = std::atan2(Dot(Cross(a, b), k), Dot(a, b)) * 180.0 / M_PI;
    if (deg < 0) deg += 360.0;
    if (deg >= 360.0) deg -= 360.0;
    return deg;
}

} // namespace dimgeom
