/*
 * Derives plane equations, axes, normals, tangent points and weights from plain points, keeping no
 * state between calls. Both tangent functions take the same path: PlaneFrame brings the curve to
 * the origin of the XY plane, the problem is solved there in two dimensions, and the inverse
 * matrix carries the answers back.
 */
#include "foundation/geometry/geomu.h"

#include "foundation/geometry/mat.h"
#include "foundation/geometry/mathu.h"
#include "foundation/geometry/matrix4.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRadToDeg = 57.29577951308232;

double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

double AbsSum(Pt3D const& v) {
    return std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z);
}

// The frame of a circle or an ellipse: translate the centre to the origin and turn the normal
// onto +Z (and, when given, the X axis onto +X).
Matrix4 PlaneFrame(Pt3D const& normal, Pt3D const& centre, Pt3D const* xAxis) {
    Matrix4 t;
    t.translate(-centre.x, -centre.y, -centre.z);
    Matrix4 m = t * Matrix4(normal, Pt3D(0, 0, 1));
    if (xAxis) {
        // The second turn must start from where the first one left the X axis, so the axis goes
        // through m before that turn is built.
        Pt3D x = *xAxis;
        MAT_MultNormals(1, &x, m);
        m = m * Matrix4(x, Pt3D(1, 0, 0));
    }
    return m;
}

} // namespace

short GEOMU_BoxToExtents(Pt3D* box, Pt3D* min, Pt3D* max) {
    if (!box || !min || !max) return 0;
    // The results stay in locals until the loop ends, so min and max may point into box.
    Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
    for (int i = 0; i < 8; ++i) {
        lo = Pt3D(std::min(lo.x, box[i].x), std::min(lo.y, box[i].y), std::min(lo.z, box[i].z));
        hi = Pt3D(std::max(hi.x, box[i].x), std::max(hi.y, box[i].y), std::max(hi.z, box[i].z));
    }
    *min = lo;
    *max = hi;
    return 1;
}

short GEOMU_ExtentsToBox(Pt3D const& min, Pt3D const& max, Pt3D* box) {
    if (!box) return 0;
    box[0] = Pt3D(min.x, min.y, min.z);
    box[1] = Pt3D(max.x, min.y, min.z);
    box[2] = Pt3D(max.x, min.y, max.z);
    box[3] = Pt3D(min.x, min.y, max.z);
    box[4] = Pt3D(min.x, max.y, min.z);
    box[5] = Pt3D(max.x, max.y, min.z);
    box[6] = Pt3D(max.x, max.y, max.z);
    box[7] = Pt3D(min.x, max.y, max.z);
    return 1;
}

short GEOMU_3PlaneIntersect(double* plane1, double* plane2, double* plane3, Pt3D* p) {
    // The solver reduces its rows in place; work on copies.
    double a[3][4];
    double* planes[3] = {plane1, plane2, plane3};
    for (int i = 0; i < 3; ++i)
        std::copy(planes[i], planes[i] + 4, a[i]);
    double* rows[3] = {a[0], a[1], a[2]};
    double x[3];
    // MAT_Gauss also keeps the constant on the left-hand side, so plane rows go in unchanged: (1,
    // 0, 0, -2) gives x = 2.
    if (!MAT_Gauss(3, rows, x)) return 0;
    *p = Pt3D(x[0], x[1], x[2]);
    return 1;
}

short GEOMU_PtNormToEquation(Pt3D const& p, Pt3D const& n, double* eq) {
    eq[0] = n.x;
    eq[1] = n.y;
    eq[2] = n.z;
    eq[3] = -Dot(n, p);
    return 1;
}

short GEOMU_AxisFromNormal(Pt3D n, Pt3D* x, Pt3D* y) {
    n.normalize();
    const double lim = 0.999999;
    Pt3D ax;
    // Within about 0.0014 radians of a coordinate axis, x snaps to a fixed axis. Near X or Y that
    // is what (0, 0, 1) x n gives exactly on the axis; near Z that product vanishes, so (1, 0, 0)
    // serves both signs.
    if (std::fabs(n.z) > lim)
        ax = Pt3D(1, 0, 0);
    else if (n.y < -lim)
        ax = Pt3D(1, 0, 0);
    else if (n.y > lim)
        ax = Pt3D(-1, 0, 0);
    else if (n.x < -lim)
        ax = Pt3D(0, -1, 0);
    else if (n.x > lim)
        ax = Pt3D(0, 1, 0);
    else if (std::fabs(n.x) < 1e-6 && std::fabs(n.y) < 1e-6)
        ax = Pt3D(0, 1, 0) ^ n;
    else
        ax = Pt3D(0, 0, 1) ^ n;
    ax.normalize();
    Pt3D ay = n ^ ax;
    ay.normalize();
    *x = ax;
    *y = ay;
    return 1;
}

short GEOMU_NormFromPts(Pt3D* pts, long n, Pt3D* normal) {
    if (!pts || n < 3) return 0;
    const double lim = 1e-7;
    long i = 0;
    Pt3D u;
    for (; i < n - 1; ++i) {
        u = pts[i + 1] - pts[i];
        if (AbsSum(u) > lim) break;
    }
    if (i >= n - 1) return 0;
    u.normalize();
    for (long j = i + 1; j < n - 1; ++j) {
        Pt3D e = pts[j + 1] - pts[j];
        if (AbsSum(e) <= lim) continue;
        // Each trial product goes to *normal before it is tested, so after a 0 for collinear
        // points it holds a near-zero vector.
        Pt3D c = u ^ e;
        *normal = c;
        if (c.length() > lim) {
            normal->normalize();
            return 1;
        }
    }
    return 0;
}

short GEOMU_CirTangentFromPt(Pt3D const& normal, Pt3D const& centre, double r, Pt3D p, Pt3D* out) {
    Matrix4 m = PlaneFrame(normal, centre, nullptr);
    Matrix4 inv;
    if (!MAT_InverseMatrix(m, &inv)) return 0;
    MAT_MultPts(1, &p, m);
    double q = p.x * p.x + p.y * p.y;
    if (q < 1e-4) return 0;
    if (r > MATHU_sqrt(q)) return 0; // inside the circle
    double k = r * r / q;
    // The chord joining the touch points crosses the line to p at k times p, and e is the sideways
    // offset in the same units. For r = 3 and p = (5, 0): k = 0.36, e = 0.48, giving (1.8, 2.4)
    // and (1.8, -2.4).
    double e = MATHU_sqrt(std::fabs(k - k * k));
    out[0] = Pt3D(k * p.x - e * p.y, k * p.y + e * p.x, 0);
    out[1] = Pt3D(k * p.x + e * p.y, k * p.y - e * p.x, 0);
    MAT_MultPts(2, out, inv);
    return 1;
}

short GEOMU_EllipseTangentFromPt(Pt3D const& normal, Pt3D const& centre, Pt3D const& xAxis,
                                 double a, double b, Pt3D p, Pt3D* out) {
    Matrix4 m = PlaneFrame(normal, centre, &xAxis);
    Matrix4 inv;
    if (!MAT_InverseMatrix(m, &inv)) return 0;
    MAT_MultPts(1, &p, m);
    double e = b * p.x, f = a * p.y;
    double g = MATHU_sqrt(e * e + f * f);
    // This test comes before the division: g is at least |f|, so it cannot be zero below.
    if (std::fabs(f) < 1e-4) return 0;
    double s = a * b / g;
    if (s > 1.0) return 0; // p inside the ellipse: no line through it touches it
    // The tangent at parameter t passes through p when e cos t + f sin t = a b, which is sin(t +
    // phi) = s. For a = 2, b = 1, p = (0, 2): s = 0.5 and phi = 0, so t is 30 or 150 degrees.
    double phi = std::atan2(e, f);
    double psi = std::asin(s);
    double t1 = psi - phi, t2 = M_PI - psi - phi;
    out[0] = Pt3D(a * std::cos(t1), b * std::sin(t1), 0);
    out[1] = Pt3D(a * std::cos(t2), b * std::sin(t2), 0);
    MAT_MultPts(2, out, inv);
    return 1;
}

double GEOMU_GetXYAngle(Pt3D a, Pt3D b) {
    double deg = std::atan2(b.y - a.y, b.x - a.x) * kRadToDeg;
    if (deg < 0.0) deg += 360.0;
    // Adding 360 to a tiny negative angle can round to exactly 360, which must become 0 to stay in
    // range.
    return deg >= 360.0 ? 0.0 : deg;
}

short GEOMU_BarycentricCoords(Pt3D& p, Pt3D& a, Pt3D& b, Pt3D& c, double* wa, double* wb,
                              double* wc) {
    // Each length is twice a triangle's area; the factor cancels in the division. Lengths have no
    // sign, so the weights are never negative, even for p outside the triangle.
    double ua = ((b - p) ^ (c - p)).length();
    double ub = ((c - p) ^ (a - p)).length();
    double uc = ((a - p) ^ (b - p)).length();
    double sum = ua + ub + uc;
    if (sum < 1e-6) {
        *wa = *wb = *wc = 1.0 / 3.0;
        return 0;
    }
    *wa = ua / sum;
    *wb = ub / sum;
    *wc = uc / sum;
    return 1;
}
