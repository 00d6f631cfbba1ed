// The grid, lock and plane-test operations of the construction plane that snapping needs, in
// their smallest form (the plane seen along its normal).

#include "modeling/cad_entities/core/cplane.h"
#include "modeling/cad_entities/core/entdata.h"

#include <cmath>
#include <unordered_map>

namespace {
double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Pt3D Along(Pt3D const& o, Pt3D const& d, double t) {
    return Pt3D(o.x + d.x * t, o.y + d.y * t, o.z + d.z * t);
}
// The foot of p on the line through base along d (d need not be unit).
Pt3D Foot(Pt3D const& base, Pt3D const& d, Pt3D const& p) {
    // Dividing by the squared length is what lets d have any length. For base 0, d (0.5, 0.5, 0)
    // and p (2, 0, 0), t is 1 / 0.5 = 2 and the foot is (1, 1, 0). A d shorter than 1e-12 has no
    // usable direction and gives base.
    const double dd = Dot(d, d);
    if (dd < 1e-24) return base;
    return Along(base, d, Dot(p - base, d) / dd);
}
double Dist(Pt3D const& a, Pt3D const& b) {
    return (a - b).length();
}
} // namespace

void CPClass::OnGrid(double* x, double* y, double* z) {
    if (!x || !y || !z) return;
    const Pt3D d = Pt3D(*x, *y, *z) - origin_;
    auto round = [](double v, double g) {
        // Written so that a NaN spacing is caught along with zero and negative ones; the
        // coordinate then falls to the plane's origin.
        if (!(g > 0)) return 0.0;
        // Rounds the magnitude and restores the sign, so halves go away from zero on both sides:
        // with spacing 0.25, 0.375 becomes 0.5 and -0.375 becomes -0.5.
        const double n = std::floor(std::fabs(v) / g + 0.5);
        return std::copysign(n * g, v);
    };
    const double u = round(Dot(d, xAxis_), SnapDX), v = round(Dot(d, yAxis_), SnapDY);
    // The distance along the normal is left out, so the result also lands in the plane.
    const Pt3D r = Along(Along(origin_, xAxis_, u), yAxis_, v);
    *x = r.x, *y = r.y, *z = r.z;
}

void CPClass::LockPt(short mode, Pt3D const& base, Pt3D* p) {
    if (!p) return;
    const Pt3D diag((xAxis_.x + yAxis_.x) / 2, (xAxis_.y + yAxis_.y) / 2,
                    (xAxis_.z + yAxis_.z) / 2);
    const Pt3D anti((yAxis_.x - xAxis_.x) / 2, (yAxis_.y - xAxis_.y) / 2,
                    (yAxis_.z - xAxis_.z) / 2);
    switch (mode) {
    case 1:
        *p = Foot(base, xAxis_, *p);
        return;
    case 2:
        *p = Foot(base, yAxis_, *p);
        return;
    case 3:
        *p = Foot(base, diag, *p);
        return;
    case 4:
        *p = Foot(base, normal_, *p);
        return;
    case 0: {
        const Pt3D fx = Foot(base, xAxis_, *p), fy = Foot(base, yAxis_, *p);
        const Pt3D f45 = Foot(base, diag, *p), f135 = Foot(base, anti, *p);
        const double dx = Dist(fx, *p), dy = Dist(fy, *p), d45 = Dist(f45, *p),
                     d135 = Dist(f135, *p);
        // From base 0, (3, 1, 0) is 1 from the x axis and 1.41 from the diagonal, so it goes to
        // (3, 0, 0), while (3, 2, 0) goes to (2.5, 2.5, 0). A point on the normal through base is
        // equally far from all four lines, no strict test holds, and it stays put.
        Pt3D r = *p;
        if (dx <= dy && dx <= d45 && dx < d135) r = fx;
        if (dy <= dx && dy <= d45 && dy < d135) r = fy;
        if (d45 <= dx && d45 <= dy && d45 < d135) r = f45;
        if (d135 <= dx && d135 <= dy && d135 < d45) r = f135;
        *p = r;
        return;
    }
    default:
        return;
    }
}

short CPClass::EntInWorkPlane(EntData const* e) {
    if (!e || !e->m_pts || e->NumDefPts <= 0) return 0;
    auto near = [&](Pt3D const& q) { return std::fabs(Dot(q - origin_, normal_)) <= 0.0001; };
    const int32_t t = e->m_flags.type;
    // Surfaces and points are judged by their first definition point alone; curves need all of
    // theirs within the tolerance, and other types count as outside.
    if (t == ENT_SURF || t == ENT_POINT) return near(e->m_pts[0]) ? 1 : 0;
    const bool curve = t == ENT_LINE || t == ENT_CIRCLE || t == ENT_CONIC || t == ENT_SPLINE ||
                       t == ENT_ELLIPSE || t == ENT_ACURVE || t == ENT_BSPL;
    if (!curve) return 0;
    for (int32_t i = 0; i < e->NumDefPts; ++i)
        if (!near(e->m_pts[i])) return 0;
    return 1;
}

namespace {
unsigned char gNewCPOnOff = 0;
// Keyed by the plane's address, so a copied plane does not take the flag along.
std::unordered_map<CPClass const*, unsigned char>& DisplayFlags() {
    static std::unordered_map<CPClass const*, unsigned char> flags;
    return flags;
}
} // namespace

unsigned char CPClass::DisplayCP() {
    auto it = DisplayFlags().find(this);
    // A plane without its own entry answers with the value last set on any plane.
    return it == DisplayFlags().end() ? gNewCPOnOff : it->second;
}

void CPClass::DisplayCP(unsigned char on) {
    DisplayFlags()[this] = on;
    gNewCPOnOff = on;
}
