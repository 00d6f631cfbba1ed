/*
 * Checks the geometry helpers for boxes, planes, axes, normals, tangents, angles and barycentric
 * weights, and the matrix that carries a plane's frame onto the world. Simple inputs are compared
 * with values worked out by hand; general inputs are checked through properties the answer must
 * have, such as perpendicularity. Refused inputs are expected to return 0.
 */
#include "foundation/geometry/geomu.h"

#include "foundation/geometry/mat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A tolerance of 0 demands exact equality. what names the failing case in the message.
void ExpectNear(Pt3D const& got, Pt3D const& want, double tol, const char* what = "") {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

TEST(GeomuBox, ExtentsRoundTripAndCornerOrder) {
    Pt3D min(-1, 2, -3), max(4, 5, 6);
    Pt3D box[8];
    ASSERT_EQ(GEOMU_ExtentsToBox(min, max, box), 1);
    // Corner 2 pairs max x and max z with min y, corner 7 min x with max y and max z; together
    // they pin the corner numbering.
    ExpectNear(box[2], Pt3D(4, 2, 6), 0, "corner 2");
    ExpectNear(box[7], Pt3D(-1, 5, 6), 0, "corner 7");
    Pt3D lo, hi;
    ASSERT_EQ(GEOMU_BoxToExtents(box, &lo, &hi), 1);
    ExpectNear(lo, min, 0);
    ExpectNear(hi, max, 0);

    EXPECT_EQ(GEOMU_ExtentsToBox(min, max, nullptr), 0);
    EXPECT_EQ(GEOMU_BoxToExtents(box, nullptr, &hi), 0);
}

TEST(GeomuPlanes, ThreePlanesMeetWithoutChangingTheCaller) {
    // Each row holds a, b, c, d of ax + by + cz + d = 0, so the first plane is x = 1.
    double x[4] = {1, 0, 0, -1}, y[4] = {0, 1, 0, -2}, z[4] = {0, 0, 1, -3};
    Pt3D p;
    ASSERT_EQ(GEOMU_3PlaneIntersect(x, y, z, &p), 1);
    ExpectNear(p, Pt3D(1, 2, 3), 1e-12);
    // The solver must work on copies or restore its input; these two entries would show a change.
    EXPECT_EQ(x[3], -1.0);
    EXPECT_EQ(z[2], 1.0);

    double par[4] = {1, 0, 0, -5};
    EXPECT_EQ(GEOMU_3PlaneIntersect(x, par, z, &p), 0) << "two parallel planes";

    double eq[4];
    ASSERT_EQ(GEOMU_PtNormToEquation(Pt3D(1, 2, 3), Pt3D(0, 0, 2), eq), 1);
    EXPECT_EQ(eq[2], 2.0);
    // The normal is not normalised: d = -(0 * 1 + 0 * 2 + 2 * 3) = -6.
    EXPECT_EQ(eq[3], -6.0);
}

TEST(GeomuAxes, AxisFromNormalTable) {
    struct Case {
        Pt3D n, x, y;
    } cases[] = {
        {Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D(0, 1, 0)},
        {Pt3D(0, 0, -1), Pt3D(1, 0, 0), Pt3D(0, -1, 0)},
        {Pt3D(0, 1, 0), Pt3D(-1, 0, 0), Pt3D(0, 0, 1)},
        {Pt3D(0, -1, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1)},
        {Pt3D(3, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)},
        {Pt3D(-1, 0, 0), Pt3D(0, -1, 0), Pt3D(0, 0, 1)},
    };
    // In each row x ^ y points along n, so the frames are right-handed. (3, 0, 0) shows that the
    // normal's length has no effect.
    for (auto const& c : cases) {
        Pt3D x, y;
        ASSERT_EQ(GEOMU_AxisFromNormal(c.n, &x, &y), 1);
        ExpectNear(x, c.x, 1e-12, "x");
        ExpectNear(y, c.y, 1e-12, "y");
    }
    // A general normal: both axes unit, perpendicular to it and to each other.
    Pt3D n(1, 2, 3), x, y;
    GEOMU_AxisFromNormal(n, &x, &y);
    // Normalised after the call, so the helper sees the raw vector while the dot products below
    // are measured against a unit one.
    n.normalize();
    EXPECT_NEAR(x.length(), 1, 1e-12);
    EXPECT_NEAR(y.length(), 1, 1e-12);
    EXPECT_NEAR(Dot(x, n), 0, 1e-12);
    EXPECT_NEAR(Dot(y, n), 0, 1e-12);
    EXPECT_NEAR(Dot(x, y), 0, 1e-12);
}

TEST(GeomuNormal, NormFromPts) {
    Pt3D tri[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0)};
    Pt3D n;
    ASSERT_EQ(GEOMU_NormFromPts(tri, 3, &n), 1);
    ExpectNear(n, Pt3D(0, 0, 1), 1e-12);

    // Repeated points are skipped to find the edges; a straight list has no normal.
    Pt3D rep[5] = {Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 2, 0), Pt3D(0, 2, 0), Pt3D(0, 2, -1)};
    // The distinct edges are (0, 2, 0) and (0, 0, -1); their cross product (-2, 0, 0) normalises
    // to (-1, 0, 0).
    ASSERT_EQ(GEOMU_NormFromPts(rep, 5, &n), 1);
    ExpectNear(n, Pt3D(-1, 0, 0), 1e-12);
    Pt3D line[3] = {Pt3D(0, 0, 0), Pt3D(1, 1, 1), Pt3D(2, 2, 2)};
    EXPECT_EQ(GEOMU_NormFromPts(line, 3, &n), 0);
    EXPECT_EQ(GEOMU_NormFromPts(tri, 2, &n), 0);
}

TEST(GeomuTangents, CircleTangentPoints) {
    Pt3D out[2];
    ASSERT_EQ(GEOMU_CirTangentFromPt(Pt3D(0, 0, 1), Pt3D(0, 0, 0), 1.0, Pt3D(2, 0, 0), out), 1);
    // With radius 1 and distance 2 the tangent points lie 1 / 2 = 0.5 along the line to p and
    // sqrt(1 - 0.25) to either side. The order of the two is part of the check.
    ExpectNear(out[0], Pt3D(0.5, std::sqrt(0.75), 0), 1e-12);
    ExpectNear(out[1], Pt3D(0.5, -std::sqrt(0.75), 0), 1e-12);
    EXPECT_EQ(GEOMU_CirTangentFromPt(Pt3D(0, 0, 1), Pt3D(), 1.0, Pt3D(0.5, 0, 0), out), 0);
    EXPECT_EQ(GEOMU_CirTangentFromPt(Pt3D(0, 0, 1), Pt3D(), 0.0, Pt3D(0.001, 0, 0), out), 0);

    // In a tilted plane away from the origin: each point is on the circle and its radius is
    // perpendicular to the line from p.
    Pt3D normal(0, 1, 1), centre(3, 1, 2);
    normal.normalize();
    // (4, 0, 0) is perpendicular to the normal, so p lies in the circle's plane, twice the radius
    // from its centre.
    Pt3D p = centre + Pt3D(4, 0, 0);
    ASSERT_EQ(GEOMU_CirTangentFromPt(normal, centre, 2.0, p, out), 1);
    for (Pt3D const& t : out) {
        EXPECT_NEAR((t - centre).length(), 2.0, 1e-9);
        EXPECT_NEAR(Dot(t - centre, t - p), 0.0, 1e-9);
        EXPECT_NEAR(Dot(t - centre, normal), 0.0, 1e-9);
    }
}

TEST(GeomuTangents, EllipseTangentPoints) {
    const double a = 2, b = 1;
    Pt3D centre(1, 1, 0), p(1, 4, 0), out[2];
    ASSERT_EQ(GEOMU_EllipseTangentFromPt(Pt3D(0, 0, 1), centre, Pt3D(1, 0, 0), a, b, p, out), 1);
    // Relative to the centre p is (0, 3). Halving x turns the ellipse into a unit circle with
    // tangent points at y = 1/3 and x = ±0.943, so the real ones lie at x = ±1.886, y = 1/3 from
    // the centre.
    for (Pt3D const& t : out) {
        Pt3D l = t - centre;
        EXPECT_NEAR(l.x * l.x / (a * a) + l.y * l.y / (b * b), 1.0, 1e-9) << "on the ellipse";
        // The gradient of the ellipse at t is perpendicular to the line from p.
        Pt3D grad(l.x / (a * a), l.y / (b * b), 0);
        EXPECT_NEAR(Dot(grad, t - p), 0.0, 1e-9);
    }
    EXPECT_GT(std::fabs(out[0].x - out[1].x), 1.0) << "two distinct points";

    // Relative to the centre this is (4, 0), outside the ellipse with its semi-axis of 2, so the
    // expected 0 comes from lying on the x axis and not from being inside.
    EXPECT_EQ(
        GEOMU_EllipseTangentFromPt(Pt3D(0, 0, 1), centre, Pt3D(1, 0, 0), a, b, Pt3D(5, 1, 0), out),
        0)
        << "on the ellipse's x axis";
    EXPECT_EQ(GEOMU_EllipseTangentFromPt(Pt3D(0, 0, 1), centre, Pt3D(1, 0, 0), a, b,
                                         Pt3D(1, 1.5, 0), out),
              0)
        << "inside";
}

TEST(GeomuAngles, XYAngleAndBarycentric) {
    struct {
        Pt3D b;
        double deg;
    } cases[] = {{Pt3D(1, 0, 5), 0},
                 {Pt3D(0, 1, 0), 90},
                 {Pt3D(-1, 0, 0), 180},
                 {Pt3D(0, -1, 0), 270},
                 {Pt3D(1, -1e-20, 0), 0}};
    // The first case has z = 5 and shows that height is ignored. The last lies just below the X
    // axis and must give 0, not 360.
    for (auto const& c : cases)
        EXPECT_NEAR(GEOMU_GetXYAngle(Pt3D(), c.b), c.deg, 1e-12);

    Pt3D a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    double wa, wb, wc;
    ASSERT_EQ(GEOMU_BarycentricCoords(a, a, b, c, &wa, &wb, &wc), 1);
    EXPECT_NEAR(wa, 1, 1e-12);
    EXPECT_NEAR(wb, 0, 1e-12);
    EXPECT_NEAR(wc, 0, 1e-12);
    Pt3D mid(0.25, 0.25, 0);
    // The weights sum to 1 and b and c each take 0.25, which leaves 0.5 for a.
    ASSERT_EQ(GEOMU_BarycentricCoords(mid, a, b, c, &wa, &wb, &wc), 1);
    EXPECT_NEAR(wa, 0.5, 1e-12);
    EXPECT_NEAR(wb, 0.25, 1e-12);
    Pt3D same = a;
    // A triangle shrunk to one point returns 0, yet the weights are still written; wc is checked
    // to be one third.
    EXPECT_EQ(GEOMU_BarycentricCoords(same, a, a, a, &wa, &wb, &wc), 0);
    EXPECT_DOUBLE_EQ(wc, 1.0 / 3.0);
}

TEST(MatFrame, MatrixFromAxisCarriesThePlaneFrameOntoTheWorld) {
    Pt3D normals[] = {Pt3D(0, 0, 1), Pt3D(0, 1, 0), Pt3D(0, 0, -1), Pt3D(1, 2, 3)};
    for (Pt3D n : normals) {
        Pt3D x, y;
        Matrix4 m;
        // Success is 0 here, unlike the GEOMU_ calls above, which return 1.
        EXPECT_EQ(MAT_MatrixFromAxis(n, &x, &y, &m, 0), 0);
        Pt3D gx, gy;
        GEOMU_AxisFromNormal(n, &gx, &gy);
        // Tolerance 0: both functions must produce identical axes, not merely close ones.
        ExpectNear(x, gx, 0, "same axes as GEOMU_AxisFromNormal");
        ExpectNear(y, gy, 0);
        // n is replaced by its unit vector because (1, 2, 3) would otherwise land on a longer
        // vector than (0, 0, 1).
        Pt3D axes[3] = {x, y, n.normal()};
        MAT_MultNormals(3, axes, m);
        ExpectNear(axes[0], Pt3D(1, 0, 0), 1e-9, "x -> X");
        ExpectNear(axes[1], Pt3D(0, 1, 0), 1e-9, "y -> Y");
        ExpectNear(axes[2], Pt3D(0, 0, 1), 1e-9, "n -> Z");

        // Transposed, the rotation goes the other way: world X onto the plane's x axis.
        Matrix4 t;
        // Also shows that both axis outputs may be null when the matrix alone is wanted.
        MAT_MatrixFromAxis(n, nullptr, nullptr, &t, 1);
        Pt3D wx(1, 0, 0);
        MAT_MultNormals(1, &wx, t);
        ExpectNear(wx, x, 1e-9, "X -> x");
    }
}

} // namespace
