#pragma once
// Small vector and view helpers shared by the snap engine's sources.

#include "foundation/geometry/pt3d.h"
#include "model/views/view.h"

#include <cmath>
#include <cstdlib>

namespace snapgeom {

inline double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Pt3D Along(Pt3D const& o, Pt3D const& d, double t) {
    return Pt3D(o.x + d.x * t, o.y + d.y * t, o.z + d.z * t);
}
inline Pt3D Mul(Pt3D const& v, double s) {
    return Pt3D(v.x * s, v.y * s, v.z * s);
}
inline bool Same(Pt3D const& a, Pt3D const& b, double tol = 0.000001) {
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}
// The foot of p on the line through a along d.
inline Pt3D Foot(Pt3D const& a, Pt3D const& d, Pt3D const& p) {
    const double dd = Dot(d, d);
    return dd < 1e-24 ? a : Along(a, d, Dot(p - a, d) / dd);
}
// p moved along dir onto the plane through o with normal n (p itself when dir lies in it).
inline Pt3D OntoPlane(Pt3D const& p, Pt3D const& dir, Pt3D const& o, Pt3D const& n) {
    const double h = Dot(n, dir);
    if (std::fabs(h) <= 0.000001) return p;
    return Along(p, dir, (Dot(n, o) - Dot(n, p)) / h);
}
inline void ToWin(Pt3D const& p, short* x, short* y) {
    *x = *y = -32000;
    if (curview) curview->ModToWin(p.x, p.y, p.z, x, y);
}
inline Pt3D FromWin(short x, short y) {
    Pt3D m;
    if (curview) curview->WinToMod(x, y, &m.x, &m.y, &m.z);
    return m;
}
// The viewing direction (eye towards the drawing) in model coordinates.
inline Pt3D ViewDir() {
    return curview ? curview->viewNorm : Pt3D(0, 0, -1);
}

} // namespace snapgeom
