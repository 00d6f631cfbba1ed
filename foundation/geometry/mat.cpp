#include "foundation/geometry/mat.h"

#include "foundation/geometry/geomu.h"
#include "foundation/geometry/mathu.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace {

constexpr double kDegToRad = 0.017453292519943295;

struct Entries {
    double m[4][4];
    double* operator[](int i) { return m[i]; }
    const double* operator[](int i) const { return m[i]; }
};

constexpr Entries kIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

// r := a x b, each entry summed in the order the matrix product sums it; two entries of a row
// at once (each lane does exactly the scalar sum).
using Pair = double __attribute__((vector_size(16)));

Pair PairAt(const double* p) {
    Pair v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void Product(Entries const& a, Entries const& b, Entries& r) {
    for (int h = 0; h < 4; h += 2) {
        const Pair b0 = PairAt(&b[0][h]), b1 = PairAt(&b[1][h]), b2 = PairAt(&b[2][h]),
                   b3 = PairAt(&b[3][h]);
        for (int i = 0; i < 4; ++i) {
            const Pair v = a[i][0] * b0 + a[i][1] * b1 + a[i][2] * b2 + a[i][3] * b3;
            std::memcpy(&r[i][h], &v, sizeof v);
        }
    }
}

double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Matrix4 Translation(Pt3D const& p) {
    Matrix4 t;
    t.translate(p.x, p.y, p.z);
    return t;
}

// The arbitrary-axis rule: the in-plane X axis is world Y (for a normal near Z) or world Z
// crossed with the normal.
void ArbitraryAxes(Pt3D const& n, double limit, Pt3D* x, Pt3D* y) {
    Pt3D ax =
        (std::fabs(n.x) < limit && std::fabs(n.y) < limit) ? Pt3D(0, 1, 0) ^ n : Pt3D(0, 0, 1) ^ n;
    ax.normalize();
    Pt3D ay = n ^ ax;
    ay.normalize();
    *x = ax;
    *y = ay;
}

} // namespace

namespace {

// Moves points in place; the float points of display lists round each result once.
template <class Point> void MultPointsInPlace(long n, Point* pts, Matrix4 const& m) {
    if (!pts) return;
    using Coord = decltype(pts->x);
    const double m00 = m(0, 0), m01 = m(0, 1), m02 = m(0, 2);
    const double m10 = m(1, 0), m11 = m(1, 1), m12 = m(1, 2);
    const double m20 = m(2, 0), m21 = m(2, 1), m22 = m(2, 2);
    const double m30 = m(3, 0), m31 = m(3, 1), m32 = m(3, 2);
    for (long i = 0; i < n; ++i) {
        Point& p = pts[i];
        double x = p.x, y = p.y, z = p.z;
        p.x = static_cast<Coord>(x * m00 + y * m10 + z * m20 + m30);
        p.y = static_cast<Coord>(x * m01 + y * m11 + z * m21 + m31);
        p.z = static_cast<Coord>(x * m02 + y * m12 + z * m22 + m32);
    }
}

} // namespace

bool MAT_Same(Matrix4 const& a, Matrix4 const& b) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (a(i, j) != b(i, j)) return false;
    auto same = [](Pt3D const& p, Pt3D const& q) { return p.x == q.x && p.y == q.y && p.z == q.z; };
    return a.Type() == b.Type() && a.Scale() == b.Scale() && a.Angle() == b.Angle() &&
           same(a.XAxis(), b.XAxis()) && same(a.YAxis(), b.YAxis()) && same(a.Origin(), b.Origin());
}

void MAT_MultPts(long n, Pt3D* pts, Matrix4 const& m) {
    MultPointsInPlace(n, pts, m);
}

void MAT_MultDPts(long n, DPt3D* pts, Matrix4 const& m) {
    MultPointsInPlace(n, pts, m);
}

void MAT_MultNormals(long n, Pt3D* v, Matrix4 const& m) {
    if (!v) return;
    for (long i = 0; i < n; ++i) {
        double x = v[i].x, y = v[i].y, z = v[i].z;
        Pt3D r(x * m(0, 0) + y * m(1, 0) + z * m(2, 0), x * m(0, 1) + y * m(1, 1) + z * m(2, 1),
               x * m(0, 2) + y * m(1, 2) + z * m(2, 2));
        r.normalize();
        v[i] = r;
    }
}

void MAT_MultSNormals(long n, DPt3D* v, Matrix4 const& m) {
    if (!v) return;
    for (long i = 0; i < n; ++i) {
        double x = v[i].x, y = v[i].y, z = v[i].z;
        DPt3D r(static_cast<float>(x * m(0, 0) + y * m(1, 0) + z * m(2, 0)),
                static_cast<float>(x * m(0, 1) + y * m(1, 1) + z * m(2, 1)),
                static_cast<float>(x * m(0, 2) + y * m(1, 2) + z * m(2, 2)));
        r.normalize();
        v[i] = r;
    }
}

void Mat_MultPtsW(long n, Pt3D* pts, Matrix4 const& m) {
    if (!pts) return;
    for (long i = 0; i < n; ++i) {
        Pt3D& p = pts[i];
        double w = p.x * m(0, 3) + p.y * m(1, 3) + p.z * m(2, 3) + m(3, 3);
        Pt3D q = p * m;
        // A w too close to zero would blow the point up; such points are stored undivided.
        if (w != 1.0 && std::fabs(w) >= 1e-7) {
            double k = 1.0 / w;
            q.x *= k;
            q.y *= k;
            q.z *= k;
        }
        p = q;
    }
}

short MAT_InverseMatrix(Matrix4 const& m, Matrix4* out) {
    Matrix4 copy(m);
    short ok = 0;
    copy.inverse(&ok);
    *out = copy;
    return ok;
}

void MAT_RotateArbAxis(Pt3D const& base, Pt3D axis, double degrees, Matrix4* out) {
    axis.normalize();
    double d = MATHU_sqrt(axis.y * axis.y + axis.z * axis.z);
    double a = degrees * kDegToRad;

    // Turn the axis into the XZ plane (about X), onto Z (about Y), rotate about Z, turn back:
    // the same products, entry for entry, as the chain of matrices would give, on bare arrays
    // (arcs take two of these each, so a drawing's read makes hundreds of thousands).
    Entries t1 = kIdentity, rx = kIdentity, iRx = kIdentity, ry = kIdentity, iRy = kIdentity,
            rz = kIdentity, t2 = kIdentity;
    const Pt3D back = base.neg();
    t1[3][0] += back.x;
    t1[3][1] += back.y;
    t1[3][2] += back.z;
    if (d > 1e-4) {
        const double c = axis.z / d, s = axis.y / d;
        rx[1][1] = c;
        rx[1][2] = s;
        rx[2][1] = -s;
        rx[2][2] = c;
        iRx[1][1] = c;
        iRx[1][2] = -s;
        iRx[2][1] = s;
        iRx[2][2] = c;
    }
    ry[0][0] = d;
    ry[0][2] = axis.x;
    ry[2][0] = -axis.x;
    ry[2][2] = d;
    iRy[0][0] = d;
    iRy[0][2] = -axis.x;
    iRy[2][0] = axis.x;
    iRy[2][2] = d;
    // Exact quarter turns for the common case.
    const double c = degrees == 90.0 ? 0.0 : MATHU_cos(a);
    const double s = degrees == 90.0 ? 1.0 : MATHU_sin(a);
    rz[0][0] = c;
    rz[0][1] = s;
    rz[1][0] = -s;
    rz[1][1] = c;
    t2[3][0] += base.x;
    t2[3][1] += base.y;
    t2[3][2] += base.z;

    Entries p1, p2;
    Product(t1, rx, p1);
    Product(p1, ry, p2);
    Product(p2, rz, p1);
    Product(p1, iRy, p2);
    Product(p2, iRx, p1);
    Product(p1, t2, p2);

    Matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r(i, j) = p2[i][j];
    r.Type(MAT_TYPE_ROTATE);
    r.Origin(base);
    r.XAxis(axis);
    r.Angle(degrees);
    r.Scale(1.0);
    r.YAxis(Pt3D());
    *out = r;
}

short MAT_BuildCoordXForm(Pt3D const& fromOrigin, Pt3D* fromAxes, Pt3D const& toOrigin,
                          Pt3D* toAxes, Matrix4* out) {
    Matrix4 t = Translation(fromOrigin.neg());

    // Opposite axes would give a mirror; turn half way round the other axis instead so the
    // result stays a rotation.
    Matrix4 r1(fromAxes[2], toAxes[2]);
    if (Dot(fromAxes[2], toAxes[2]) < -0.9999) MAT_RotateArbAxis(Pt3D(), fromAxes[0], 180.0, &r1);

    Pt3D g = fromAxes[0] * r1;
    Matrix4 r2(g, toAxes[0]);
    if (Dot(g, toAxes[0]) < -0.9999) MAT_RotateArbAxis(Pt3D(), fromAxes[2] * r1, 180.0, &r2);

    Matrix4 r = t * r1 * r2;
    r.translate(toOrigin.x, toOrigin.y, toOrigin.z);
    *out = r;
    return 1;
}

short MAT_BuildCoordXFormXY(Pt3D const& fromOrigin, Pt3D* fromAxes, Pt3D toOrigin, Pt3D* toAxes,
                            Matrix4* out) {
    Matrix4 t = Translation(fromOrigin.neg());
    Matrix4 r1(fromAxes[0], toAxes[0]);
    Pt3D g = fromAxes[1] * r1;
    Matrix4 r2(g, toAxes[1]);
    Matrix4 r = t * (r1 * r2);
    r.translate(toOrigin.x, toOrigin.y, toOrigin.z);
    *out = r;
    return 1;
}

short MAT_MirrorMat(Matrix4* out, Pt3D const& point, Pt3D dir, Pt3D const& normal) {
    // Bring the plane normal onto +Z and the line direction onto +X, mirror y -> -y, and turn
    // back. A zero normal or direction makes one of the turns singular: there is no plane.
    Matrix4 a(normal, Pt3D(0, 0, 1));
    Matrix4 aInv(a);
    short okA = 0;
    aInv.inverse(&okA);
    if (!okA) return 0;

    Pt3D d = dir * a;
    Matrix4 b(d, Pt3D(1, 0, 0));
    Matrix4 bInv(b);
    short okB = 0;
    bInv.inverse(&okB);
    if (!okB) return 0;

    Matrix4 mirror;
    mirror(1, 1) = -1.0;

    Matrix4 r = Translation(point.neg()) * a * b * mirror * bInv * aInv;
    r.translate(point.x, point.y, point.z);
    *out = r;
    return 1;
}

short MAT_MatrixFromAxis(Pt3D n, Pt3D* x, Pt3D* y, Matrix4* m, short transposed) {
    Pt3D ax, ay;
    GEOMU_AxisFromNormal(n, &ax, &ay);
    if (x) *x = ax;
    if (y) *y = ay;
    if (m) {
        // The frame builder compares its axes by dot products, so give it a unit normal.
        n.normalize();
        Pt3D from[3] = {ax, ay, n};
        Pt3D world[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
        MAT_BuildCoordXForm(Pt3D(), from, Pt3D(), world, m);
        if (transposed) m->transpose();
    }
    return 0;
}

short oldMAT_MatrixFromAxis(Pt3D n, Pt3D* x, Pt3D* y, Matrix4* m, short transposed) {
    ArbitraryAxes(n, 0.015625, x, y);
    if (m) {
        *m = Matrix4(*x, *y, n);
        if (transposed) m->transpose();
    }
    return 0;
}

short MAT_Arb_Matrix(Pt3D n, Matrix4* m) {
    n.normalize();
    Pt3D x, y;
    ArbitraryAxes(n, 1e-4, &x, &y);
    *m = Matrix4(x, y, n);
    return 1;
}

short MAT_Gauss(short n, double** rows, double* x) {
    const double tol = 1e-10;
    if (n > 8) return 0;

    for (int i = 0; i < n; ++i) {
        double biggest = 0.0;
        for (int j = 0; j < n; ++j)
            biggest = std::fmax(biggest, std::fabs(rows[i][j]));
        if (biggest < tol) return 0;
    }

    for (int k = 0; k < n; ++k) {
        int r = k;
        for (int i = k + 1; i < n; ++i)
            if (std::fabs(rows[i][k]) > std::fabs(rows[r][k])) r = i;
        std::swap(rows[k], rows[r]);
        double pivot = rows[k][k];
        if (std::fabs(pivot) < tol) return 0;
        for (int j = k; j <= n; ++j)
            rows[k][j] /= pivot;
        for (int i = k + 1; i < n; ++i) {
            double f = rows[i][k];
            for (int j = k; j <= n; ++j)
                rows[i][j] -= f * rows[k][j];
        }
    }

    // The constant column sits on the left-hand side, hence the sign.
    for (int i = n - 1; i >= 0; --i) {
        if (std::fabs(rows[i][i]) < tol) return 0;
        double sum = rows[i][n];
        for (int j = i + 1; j < n; ++j)
            sum += rows[i][j] * x[j];
        x[i] = -sum;
    }
    return 1;
}
