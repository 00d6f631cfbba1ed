/*
 * Stateless geometry on points and vectors: combinations, distances, normals, angles, projections
 * and intersections. Results are returned or written through an out pointer, and nothing is kept
 * between calls. Most functions reduce to the two Dot helpers, and the angle functions convert to
 * degrees at the end. Degenerate input normally leads to a fixed fallback value; only
 * V3GetClosestPt asserts.
 */
#include "foundation/geometry/v3.h"

#include "foundation/basics/qm_assert.h"
#include "foundation/geometry/mat.h"
#include "foundation/geometry/mathu.h"

#include <cmath>

namespace {

constexpr double kRadToDeg = 57.29577951308232;

double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

float Dot(DPt3D const& a, DPt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Multiplies the components. Pt3D's own * sets the length instead: 10 with (3, 4, 0) gives (30,
// 40, 0) here and (6, 8, 0) there.
Pt3D Scaled(double s, Pt3D const& a) {
    return Pt3D(s * a.x, s * a.y, s * a.z);
}

DPt3D Scaled(float s, DPt3D const& a) {
    return DPt3D(s * a.x, s * a.y, s * a.z);
}

// The test against 0 is not as strict as it looks, because V3Dist2Pts returns 0 for very small
// gaps such as 5e-8.
bool Distinct(Pt3D const& a, Pt3D const& b) {
    return V3Dist2Pts(a, b) > 0.0;
}

int Sign(double v) {
    return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0);
}

// The two working coordinates of a projection that drops axis 1 (x), 2 (y) or 3 (z).
void Project(Pt3D const& p, short drop, double* u, double* v) {
    // Values other than 1 and 2 act as 3, so V3LineHalfPlane checks the range before it calls.
    switch (drop) {
    case 1:
        *u = p.y;
        *v = p.z;
        break;
    case 2:
        *u = p.x;
        *v = p.z;
        break;
    default:
        *u = p.x;
        *v = p.y;
        break;
    }
}

} // namespace

// The result is complete before *out is written, so out may point at a or b. The combination
// functions below share this property.
void V3AffComb(double t, Pt3D const& a, Pt3D const& b, Pt3D* out) {
    *out = V3AffComb(t, a, b);
}

Pt3D V3AffComb(double t, Pt3D const& a, Pt3D const& b) {
    return Pt3D(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}

void V3LinComb(double s, Pt3D const& a, double t, Pt3D const& b, Pt3D* out) {
    *out = Pt3D(s * a.x + t * b.x, s * a.y + t * b.y, s * a.z + t * b.z);
}

void V3ElemMult(double s, Pt3D const& a, Pt3D const& b, Pt3D* out) {
    *out = Pt3D(s * a.x * b.x, s * a.y * b.y, s * a.z * b.z);
}

void V3AddScalMult(double s, Pt3D const& a, Pt3D const& b, Pt3D* out) {
    *out = Pt3D(s * a.x + b.x, s * a.y + b.y, s * a.z + b.z);
}

void V3ScalMult(double s, Pt3D const& a, Pt3D* out) {
    *out = Scaled(s, a);
}

void V3SquaredLength(Pt3D const& a, double* out) {
    *out = Dot(a, a);
}

void V3SquaredLength(DPt3D const& a, float* out) {
    *out = Dot(a, a);
}

void V3DistSquared(Pt3D const& a, Pt3D const& b, double* out) {
    Pt3D d = a - b;
    *out = Dot(d, d);
}

double V3Dist2Pts(Pt3D const& a, Pt3D const& b) {
    Pt3D d = a - b;
    return MATHU_sqrt(Dot(d, d));
}

void V3Dist2Pts(Pt3D const& a, Pt3D const& b, double* out) {
    *out = V3Dist2Pts(a, b);
}

Pt3D V3VectorProductOfVectors(Pt3D a, Pt3D b) {
    return a ^ b;
}

void V3GetClosestPt(Pt3D const& p, Pt3D* pts, long n, Pt3D* out) {
    // pts[0] is read before the loop as the first candidate, hence at least one point is required.
    QM_ASSERT(pts != nullptr && n >= 1);
    long best = 0;
    double bestDist = V3Dist2Pts(p, pts[0]);
    for (long i = 1; i < n; ++i) {
        double d = V3Dist2Pts(p, pts[i]);
        // Strictly less, so the earliest of equally near points wins.
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    *out = pts[best];
}

Pt3D V3TriNormal(Pt3D const& a, Pt3D const& b, Pt3D const& c) {
    Pt3D n = (b - a) ^ (c - a);
    // When the corners are colinear the cross product is zero and so is the normal. Callers can
    // get a zero vector here and not a unit one.
    n.normalize();
    return n;
}

DPt3D V3TriNormal(DPt3D const& a, DPt3D const& b, DPt3D const& c) {
    DPt3D n = (b - a) ^ (c - a);
    n.normalize();
    return n;
}

Pt3D V3QuadNormal(Pt3D const& p0, Pt3D const& p1, Pt3D const& p2, Pt3D const& p3) {
    // Pick three corners that are not coincident, so a quad with a collapsed edge still has a
    // normal.
    if (Distinct(p1, p2)) {
        // Each choice keeps the corners in their cyclic order, so the normal stays on the same
        // side whichever edge has collapsed. If two opposite edges collapse, the last choice
        // yields a zero normal.
        if (Distinct(p0, p1)) return V3TriNormal(p0, p1, p2);
        if (Distinct(p2, p3)) return V3TriNormal(p1, p2, p3);
    }
    return V3TriNormal(p2, p3, p0);
}

short V3CalcDrop(Pt3D v) {
    double ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
    // The >= signs settle ties in favour of z, then y.
    if (az >= ax && az >= ay) return 3;
    if (ay >= ax && ay >= az) return 2;
    return 1;
}

Pt3D V3GetPerpVec(Pt3D v) {
    // A magnitude of exactly 1e-6 is neither tiny nor large.
    const double lim = 1e-6;
    bool tinyX = std::fabs(v.x) < lim, tinyY = std::fabs(v.y) < lim, tinyZ = std::fabs(v.z) < lim;
    bool largeX = std::fabs(v.x) > lim, largeY = std::fabs(v.y) > lim;

    if (tinyX && tinyY && tinyZ) return Pt3D(1, 0, 0);
    if (largeX) {
        if (tinyY) return Pt3D(0, 1, 0);
        if (tinyZ) return Pt3D(0, 0, 1);
        // The dot product cancels: y * 1 + z * (-y / z) = 0. Dividing by z is possible because the
        // tinyZ case has already returned.
        return Pt3D(0, 1, -v.y / v.z);
    }
    if (largeY) {
        if (tinyX) return Pt3D(1, 0, 0);
        if (tinyZ) return Pt3D(0, 0, 1);
        return Pt3D(1, 0, -v.x / v.z);
    }
    if (tinyX) return Pt3D(1, 0, 0);
    if (tinyY) return Pt3D(0, 1, 0);
    // Reached only when x and y both have a magnitude of exactly 1e-6, so the quotient is 1 or -1.
    return Pt3D(1, -v.x / v.y, 0);
}

double V3_2VecAngle(Pt3D a, Pt3D b) {
    // The vectors are passed by value, so normalizing them does not reach the caller.
    a.normalize();
    b.normalize();
    return MATHU_acos(Dot(a, b)) * kRadToDeg;
}

double V3_3PtAngle(Pt3D const& p1, Pt3D const& vertex, Pt3D const& p2, Pt3D const& n) {
    Pt3D g = (p1 - vertex).normal();
    Pt3D h = (p2 - vertex).normal();
    double a = MATHU_acos(Dot(g, h)) * kRadToDeg;

    // acos gives the unsigned angle; turning g by it about n tells which way round it is.
    Matrix4 rot;
    MAT_RotateArbAxis(Pt3D(), n, a, &rot);
    MAT_MultPts(1, &g, rot);
    // If the turned g misses h, the true angle runs the other way. For x and y about -z, a is 90
    // but g lands on -y, 2 away from h, so the answer is 270. The normal n is expected to be
    // perpendicular to both arms.
    return V3Dist2Pts(g, h) < 0.001 ? a : 360.0 - a;
}

double V3VecAngle(Pt3D v) {
    v.normalize();
    double ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
    // The smallest component is dropped, the reverse of V3CalcDrop, which names the largest. On a
    // tie x goes first, then y, so (-1, 0, 0) is measured in the xz plane.
    if (ax <= ay && ax <= az) return MATHU_atan2(v.z, v.y) * kRadToDeg;
    if (ay <= ax && ay <= az) return MATHU_atan2(v.z, v.x) * kRadToDeg;
    return MATHU_atan2(v.y, v.x) * kRadToDeg;
}

void V3VecToAZEL(Pt3D v, double* az, double* el) {
    if (!az || !el) return;
    const double tol = 1e-14;
    v.normalize();
    if (!MATHU_ScalarChanged(v.z, 1.0, tol)) {
        *el = 90.0;
        *az = 0.0;
        return;
    }
    if (!MATHU_ScalarChanged(v.z, -1.0, tol)) {
        *el = -90.0;
        *az = 0.0;
        return;
    }
    *el = MATHU_asin(v.z) * kRadToDeg;
    // A vanishing x is handled apart since y / x below would divide by it.
    if (!MATHU_ScalarChanged(v.x, 0.0, tol)) {
        *az = v.y > 0.0 ? 90.0 : 270.0;
    } else if (!MATHU_ScalarChanged(v.y, 0.0, tol)) {
        *az = v.x > 0.0 ? 0.0 : 180.0;
    } else {
        // atan covers only -90 to 90. Left of the y axis 180 is added, (-1, -1) giving 45 + 180 =
        // 225; in the fourth quadrant 360 is added, (1, -1) giving -45 + 360 = 315.
        double a = MATHU_atan(v.y / v.x) * kRadToDeg;
        if (v.x < 0.0)
            a += 180.0;
        else if (v.y < 0.0)
            a += 360.0;
        *az = a;
    }
}

Pt3D V3AzElToVec(double az, double el) {
    double a = az / kRadToDeg, e = el / kRadToDeg;
    double ce = MATHU_cos(e);
    return Pt3D(ce * MATHU_cos(a), ce * MATHU_sin(a), MATHU_sin(e));
}

double V3DistPtPlaneNormal(Pt3D const& p, Pt3D const& n, Pt3D const& q) {
    // Signed, positive on the side n points to, and a true distance only when n has unit length.
    return Dot(p - q, n);
}

Pt3D V3ProjPtPlane(Pt3D const& p, Pt3D const& n, Pt3D const& q) {
    double d = V3DistPtPlaneNormal(p, n, q);
    // Here * is used for its length-setting: n * d is a step of length d, reversed when d is
    // negative. A zero n stays zero and returns p.
    return p - n * d;
}

double V3DistPtPlane(Pt3D const& p, Pt3D const& a, Pt3D const& b, Pt3D const& c) {
    // The sign of the distance follows the corner order; swapping a and c flips it.
    Pt3D m = ((a - b) ^ (c - b)).normal();
    return Dot(p - b, m);
}

Pt3D V3ProjPoint(Pt3D const& p, Pt3D const& d, Pt3D const& n, Pt3D const& s) {
    // A direction that does not cross the plane leaves the point where it is, whether or not
    // the plane passes through the origin.
    double k = Dot(n, d);
    // Written as a negated comparison so that a NaN also returns p.
    if (!(std::fabs(k) > 1e-6)) return p;
    double u = (Dot(n, s) - Dot(n, p)) / k;
    return p + Scaled(u, d);
}

double V3ProjPtToAxis(Pt3D const& p, Pt3D const& axis, Pt3D* out) {
    double len = Dot(axis, axis);
    // len is a squared length, so the limit of 1e-9 means an axis about 3e-5 long.
    double t = len > 1e-9 ? Dot(axis, p) / len : 0.0;
    *out = Scaled(t, axis);
    return t;
}

double V3ProjPtToLine(Pt3D const& p, Pt3D const& a, Pt3D const& b, Pt3D* out) {
    // This == is tolerant, so a nearby p snaps to the end exactly. The check for a comes first and
    // wins when both ends coincide.
    if (p == a) {
        *out = a;
        return 0.0;
    }
    if (p == b) {
        *out = b;
        return 1.0;
    }
    Pt3D d = b - a;
    double len = Dot(d, d);
    double t = len > 1e-9 ? Dot(p - a, d) / len : 0.0;
    *out = a + Scaled(t, d);
    return t;
}

float V3ProjPtToLine(DPt3D const& p, DPt3D const& a, DPt3D const& b, DPt3D* out) {
    if (p == a) {
        *out = a;
        return 0.0f;
    }
    if (p == b) {
        *out = b;
        return 1.0f;
    }
    DPt3D d = b - a;
    float len = Dot(d, d);
    float t = len > 1e-8f ? Dot(p - a, d) / len : 0.0f;
    *out = a + Scaled(t, d);
    return t;
}

short V3LinePlnIntersect(Pt3D const& a, Pt3D const& b, Pt3D const& q, Pt3D const& n, Pt3D* out) {
    double da = Dot(a - q, n);
    double db = Dot(b - q, n);
    // Zero counts as a sign of its own: a segment lying in the plane has no single crossing.
    if (Sign(da) == Sign(db)) return 0;
    // The signs differ, so the two distances cannot both be zero and the sum is positive. With da
    // = -1 and db = 3, f is 1 / 4.
    double f = std::fabs(da) / (std::fabs(da) + std::fabs(db));
    *out = V3AffComb(f, a, b);
    return 1;
}

short V3LineHalfPlane(Pt3D const& a, Pt3D const& b, Pt3D const& c, short mode) {
    // Dropping the largest component of the normal keeps the projected triangle as large as
    // possible. Colinear points give a zero normal and fall to axis 3.
    if (mode == 0) mode = V3CalcDrop(((a - b) ^ (c - b)).normal());
    if (mode < 1 || mode > 3) return 0;
    double au, av, bu, bv, cu, cv;
    Project(a, mode, &au, &av);
    Project(b, mode, &bu, &bv);
    Project(c, mode, &cu, &cv);
    // The cross product of a - b and c - b in the projection; only an exact 0 counts as on the
    // line.
    double k = (au - bu) * (cv - bv) - (cu - bu) * (av - bv);
    return k > 0.0 ? 1 : (k < 0.0 ? -1 : 0);
}

short V3Colinear(Pt3D const& a, Pt3D const& b, Pt3D const& c) {
    const double tol = 1e-6;
    // If b coincides with an end the points are colinear whatever the third one is. If a and c
    // coincide instead, the foot below is a, and a distant b gives 0.
    if (V3Dist2Pts(a, b) < tol || V3Dist2Pts(c, b) < tol) return 1;
    Pt3D foot;
    V3ProjPtToLine(b, a, c, &foot);
    return V3Dist2Pts(b, foot) < tol;
}

short V3Colinear(DPt3D const& a, DPt3D const& b, DPt3D const& c) {
    const float tol = 1e-6f;
    if ((a - b).length() < tol || (c - b).length() < tol) return 1;
    DPt3D foot;
    V3ProjPtToLine(b, a, c, &foot);
    // The foot is found in floats, then widened so that the distance is measured in double.
    return V3Dist2Pts(Pt3D(b), Pt3D(foot)) < 1e-6;
}
