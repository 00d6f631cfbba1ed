/*
 * Works out angles, points and line intersections relative to the construction plane or view, and
 * the bounding boxes of point arrays. The helpers in the unnamed namespace supply the fallbacks
 * when cp or curview is null, so the public functions need not test the plane themselves.
 * Conversion to view coordinates is done on copies, which keeps the caller's points in model
 * coordinates. The box passed to an extents function is read as well as written.
 */
#include "model/geometry/v3view.h"

#include "foundation/geometry/mat.h"
#include "foundation/geometry/v3.h"
#include "model/entities/cplane.h"
#include "model/views/view.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

Pt3D PlaneXAxis() {
    return cp ? cp->CurXAxis() : Pt3D(1, 0, 0);
}

Pt3D PlaneNormal() {
    return cp ? cp->CurNormal() : Pt3D(0, 0, 1);
}

void ToView(long n, Pt3D* pts) {
    if (curview) curview->ModToView(n, pts, 0);
}

// The box grown by p, in place: a drawing's extents pass this over every display point.
inline void GrowBy(Pt3D const& p, Pt3D* min, Pt3D* max) {
    min->x = std::min(min->x, p.x);
    min->y = std::min(min->y, p.y);
    min->z = std::min(min->z, p.z);
    max->x = std::max(max->x, p.x);
    max->y = std::max(max->y, p.y);
    max->z = std::max(max->z, p.z);
}

void Grow(Pt3D p, short flags, Pt3D* min, Pt3D* max) {
    if (flags & V3_EXTENTS_IN_VIEW) ToView(1, &p);
    min->x = std::min(min->x, p.x);
    min->y = std::min(min->y, p.y);
    min->z = std::min(min->z, p.z);
    max->x = std::max(max->x, p.x);
    max->y = std::max(max->y, p.y);
    max->z = std::max(max->z, p.z);
}

// An inverted box, so the first point sets both corners: x = 5 gives min(1e12, 5) = 5 and
// max(-1e12, 5) = 5.
void StartBox(Pt3D* min, Pt3D* max) {
    *min = Pt3D(1e12, 1e12, 1e12);
    *max = Pt3D(-1e12, -1e12, -1e12);
}

// Display-list counts are floats; anything that is not a sensible count reads as none.
long CountOf(float f) {
    // NaN fails both comparisons and gives 0. A fraction is cut off, so 3.7 reads as 3.
    return (f > 0.0f && f < 2147483647.0f) ? static_cast<long>(f) : 0;
}

double U(Pt3D const& p, short mode) {
    return mode == 1 ? p.y : p.x;
}

double V(Pt3D const& p, short mode) {
    return mode == 3 || mode == 4 ? p.y : p.z;
}

} // namespace

double V3_2PtAngle(Pt3D const& a, Pt3D const& b) {
    Pt3D v = (b - a).normal();
    double r = V3_3PtAngle(v, Pt3D(), PlaneXAxis(), PlaneNormal());
    // The standard right, front and top views measure a downward direction the other way.
    unsigned char sub = curview ? curview->IsSubType(255) : 0;
    if (sub >= 1 && sub <= 3 && v.z < 0.0) return -r;
    return r;
}

void V3SetAngle(Pt3D* base, Pt3D* pt, double length, double angle) {
    // Measured before *pt is overwritten below.
    if (length == 0.0) length = V3Dist2Pts(*base, *pt);
    Pt3D q = *base + PlaneXAxis() * length;
    Matrix4 rot;
    MAT_RotateArbAxis(*base, PlaneNormal(), angle, &rot);
    MAT_MultPts(1, &q, rot);
    *pt = q;
}

short V3Intersect(Pt3D* pts, Pt3D* out, double* params, short mode, short unbounded,
                  double tolerance) {
    const Pt3D& p0 = pts[0];
    const Pt3D& p1 = pts[1];
    *out = p0;

    if (mode == 0) {
        Pt3D na = (p1 - p0) ^ (pts[3] - pts[2]);
        Pt3D nb = (p1 - p0) ^ (pts[2] - p1);
        // nb still has length when the two lines are parallel but apart, where na is zero, so a
        // plane is found for them too.
        Pt3D n = nb.length() > na.length() ? nb : na;
        n.normalize();
        if (n.length() < 1e-4) return 0;
        mode = V3CalcDrop(n);
    }
    if (mode < 1 || mode > 4) return 0;

    Pt3D q[4] = {pts[0], pts[1], pts[2], pts[3]};
    if (mode == 4) ToView(4, q);

    // Solves q0 + s(q1 - q0) = q2 + t(q3 - q2) by Cramer's rule. In mode 3, (0,0)-(4,0) with
    // (1,-1)-(1,3) gives den = -16, s = -4 / -16 = 0.25 and t = -4 / -16 = 0.25, the point (1,0).
    double ex = U(q[1], mode) - U(q[0], mode), ey = V(q[1], mode) - V(q[0], mode);
    double fx = U(q[2], mode) - U(q[3], mode), fy = V(q[2], mode) - V(q[3], mode);
    double den = ex * fy - ey * fx;
    if (std::fabs(den) <= 1e-5) return 0; // parallel

    double du = U(q[0], mode) - U(q[2], mode), dv = V(q[0], mode) - V(q[2], mode);
    double s = (fx * dv - fy * du) / den;
    double t = (du * ey - ex * dv) / den;
    if (!unbounded) {
        // s and t are fractions of their segments, so the slack at the ends is a millionth of the
        // segment's length, not a fixed distance.
        if (s < -1e-6 || s > 1.000001) return 0;
        if (t < -1e-6 || t > 1.000001) return 0;
    }

    // The point is taken on the original segment, also when the test ran in view coordinates.
    *out = V3AffComb(s, p0, p1);
    if (params) {
        params[0] = s;
        params[1] = t;
    }
    return 1;
}

void V3GetDExtents(Pt3D* pts, long n, short init, short flags, Pt3D* min, Pt3D* max) {
    if (!pts || n <= 0) return;
    if (init) StartBox(min, max);
    if (!(flags & V3_EXTENTS_IN_VIEW)) {
        Pt3D lo = *min, hi = *max;
        for (long i = 0; i < n; ++i)
            GrowBy(pts[i], &lo, &hi);
        *min = lo;
        *max = hi;
        return;
    }
    // Into the view a few at a time, each point as ToView turns it alone.
    Pt3D view[16];
    // i moves on by the batch size m: 40 points go as 16, 16 and 8.
    for (long i = 0; i < n;) {
        const long m = std::min<long>(n - i, long(std::size(view)));
        std::copy(pts + i, pts + i + m, view);
        ToView(m, view);
        for (long k = 0; k < m; ++k)
            GrowBy(view[k], min, max);
        i += m;
    }
}

void V3GetSExtents(DPt3D* pts, long n, short init, short flags, Pt3D* min, Pt3D* max) {
    if (!pts || n <= 0) return;
    if (init) StartBox(min, max);
    if (!(flags & V3_EXTENTS_IN_VIEW)) {
        Pt3D lo = *min, hi = *max;
        for (long i = 0; i < n; ++i)
            GrowBy(Pt3D(pts[i]), &lo, &hi);
        *min = lo;
        *max = hi;
        return;
    }
    for (long i = 0; i < n; ++i)
        Grow(Pt3D(pts[i]), flags, min, max);
}

// There is no init here, so the caller starts the box.
void V3MultiListExtents(DPt3D* list, short flags, Pt3D* min, Pt3D* max) {
    if (!list) return;
    long polylines = CountOf(list[0].x);
    DPt3D* at = list + 1;
    for (long i = 0; i < polylines; ++i) {
        long count = CountOf(at->x);
        V3GetSExtents(at + 1, count, 0, flags, min, max);
        // Steps over the count element and its points: with counts 3 and 1, at goes from element 1
        // to 5 and then to 7.
        at += 1 + count;
    }
}
