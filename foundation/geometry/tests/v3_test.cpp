/*
 * The V3 functions are tested group by group: combinations, distances, normals, angles, planes and
 * lines, intersections. Most checks are tables of inputs with results that can be worked out by
 * hand. Degenerate input gets as much attention as ordinary input, since the functions answer it
 * with agreed fallback values: a zero normal, a parameter of 0 or the unchanged point. Angles are
 * in degrees throughout.
 */
#include "foundation/geometry/v3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectNear(Pt3D const& got, Pt3D const& want, double tol, const char* what = "") {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

// V3ScalMult turns (1, 2, 0) into (3, 6, 0), whereas Pt3D's own * would give it length 3.
// V3AffComb accepts a parameter outside 0 to 1: at 1.5 it runs half a segment past the second
// point, 1 + 2 * 1.5 = 4.
TEST(V3Combinations, ScaleComponentsNotLengths) {
    Pt3D out;
    V3AffComb(0.25, Pt3D(0, 0, 0), Pt3D(4, 8, 0), &out);
    ExpectNear(out, Pt3D(1, 2, 0), 0);
    ExpectNear(V3AffComb(1.5, Pt3D(1, 1, 1), Pt3D(3, 1, -1)), Pt3D(4, 1, -2), 0);
    V3ScalMult(3, Pt3D(1, 2, 0), &out);
    ExpectNear(out, Pt3D(3, 6, 0), 0);
    V3LinComb(2, Pt3D(1, 0, 1), -1, Pt3D(0, 3, 1), &out);
    ExpectNear(out, Pt3D(2, -3, 1), 0);
    V3ElemMult(2, Pt3D(1, 2, 3), Pt3D(4, 5, 6), &out);
    ExpectNear(out, Pt3D(8, 20, 36), 0);
    V3AddScalMult(-2, Pt3D(1, 2, 3), Pt3D(1, 1, 1), &out);
    ExpectNear(out, Pt3D(-1, -3, -5), 0);
    ExpectNear(V3VectorProductOfVectors(Pt3D(0, 1, 0), Pt3D(0, 0, 1)), Pt3D(1, 0, 0), 0);
}

TEST(V3Distances, LengthsAndClosestPoint) {
    double d = 0;
    V3SquaredLength(Pt3D(1, 2, 2), &d);
    EXPECT_EQ(d, 9.0);
    float f = 0;
    V3SquaredLength(DPt3D(1, 2, 2), &f);
    EXPECT_EQ(f, 9.0f);
    V3DistSquared(Pt3D(1, 1, 1), Pt3D(2, 3, 3), &d);
    EXPECT_EQ(d, 9.0);
    EXPECT_EQ(V3Dist2Pts(Pt3D(0, 0, 0), Pt3D(3, 4, 0)), 5.0);
    // Points 5e-8 apart are reported as exactly 0 apart; V3QuadNormal depends on this to spot
    // collapsed edges.
    EXPECT_EQ(V3Dist2Pts(Pt3D(0, 0, 0), Pt3D(5e-8, 0, 0)), 0.0);
    V3Dist2Pts(Pt3D(1, 0, 0), Pt3D(1, 0, 2), &d);
    EXPECT_EQ(d, 2.0);

    Pt3D pts[4] = {Pt3D(5, 0, 0), Pt3D(1, 1, 0), Pt3D(-1, 1, 0), Pt3D(0, 0, 9)};
    Pt3D out;
    V3GetClosestPt(Pt3D(0, 1, 0), pts, 4, &out);
    ExpectNear(out, Pt3D(1, 1, 0), 0); // the first of two equally near points
    V3GetClosestPt(Pt3D(0, 0, 8), pts, 4, &out);
    ExpectNear(out, Pt3D(0, 0, 9), 0);
    // With a count of 1 only pts[0] may be looked at, although (0, 0, 9) is nearer.
    V3GetClosestPt(Pt3D(0, 0, 8), pts, 1, &out);
    ExpectNear(out, Pt3D(5, 0, 0), 0);
}

TEST(V3DistancesDeathTest, ClosestPointNeedsPoints) {
    Pt3D out;
    Pt3D p;
    // An empty set has no closest point, so a count of 0 is a programming error and not a silent
    // result.
    EXPECT_DEATH(V3GetClosestPt(Pt3D(), &p, 0, &out), "failed assertion");
}

TEST(V3Normals, TrianglesAndQuads) {
    ExpectNear(V3TriNormal(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)), Pt3D(0, 0, 1), 0);
    ExpectNear(V3TriNormal(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0)), Pt3D(0, 0, 0), 0);
    // (0, 2, 0) ^ (1, 0, 0) is (0, 0, -2): corner order decides the side, and the length is
    // brought to 1.
    DPt3D dn = V3TriNormal(DPt3D(0, 0, 0), DPt3D(0, 2, 0), DPt3D(1, 0, 0));
    EXPECT_EQ(dn.z, -1.0f);

    // p0 = p1: the triangle p1, p2, p3.
    ExpectNear(V3QuadNormal(Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 0, 1)),
               Pt3D(0, -1, 0), 0);
    // p1 = p2: the triangle p2, p3, p0.
    ExpectNear(V3QuadNormal(Pt3D(0, 1, 0), Pt3D(1, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0)),
               Pt3D(0, 0, 1), 0);
    // A regular quad: the first three corners.
    ExpectNear(V3QuadNormal(Pt3D(0, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 1, 0), Pt3D(1, 0, 0)),
               Pt3D(0, 0, -1), 0);
}

// The axis to drop is that of the largest component by magnitude, with ties going to z before y:
// (1, 1, 1) gives 3 and (1, 1, 0) gives 2.
TEST(V3Normals, DropAxisAndPerpendicular) {
    struct DropCase {
        Pt3D v;
        short want;
    } drops[] = {
        {Pt3D(1, 1, 1), 3},  {Pt3D(1, 1, 0), 2}, {Pt3D(2, 1, 0), 1},
        {Pt3D(0, -5, 4), 2}, {Pt3D(0, 0, 0), 3},
    };
    for (const DropCase& c : drops)
        EXPECT_EQ(V3CalcDrop(c.v), c.want);

    // The rows around 1e-6 pin the strict limits. An x of 1e-7 is ignored and gives (1, 0, 0); an
    // x of exactly 1e-6 is not, and gives z = -1e-6 / 4 = -2.5e-7.
    struct PerpCase {
        Pt3D v, want;
    } perps[] = {
        {Pt3D(0, 0, 0), Pt3D(1, 0, 0)},    {Pt3D(1, 2, 4), Pt3D(0, 1, -0.5)},
        {Pt3D(0, 0, 5), Pt3D(1, 0, 0)},    {Pt3D(3, 0, 1), Pt3D(0, 1, 0)},
        {Pt3D(3, 1, 0), Pt3D(0, 0, 1)},    {Pt3D(0, 2, 1), Pt3D(1, 0, 0)},
        {Pt3D(1e-7, 2, 4), Pt3D(1, 0, 0)}, {Pt3D(1e-6, 2, 4), Pt3D(1, 0, -2.5e-7)},
        {Pt3D(1e-6, 2, 0), Pt3D(0, 0, 1)}, {Pt3D(1e-6, 1e-6, 5), Pt3D(1, -1, 0)},
    };
    for (const PerpCase& c : perps) {
        Pt3D p = V3GetPerpVec(c.v);
        ExpectNear(p, c.want, 1e-15);
        // Components below 1e-6 are taken as zero, so the dot product may be off by that much:
        // (1e-7, 2, 4) with (1, 0, 0) leaves 1e-7.
        EXPECT_NEAR(p.x * c.v.x + p.y * c.v.y + p.z * c.v.z, 0.0, 1e-6);
    }
}

TEST(V3Angles, VectorAngles) {
    EXPECT_DOUBLE_EQ(V3_2VecAngle(Pt3D(1, 0, 0), Pt3D(0, 3, 0)), 90.0);
    EXPECT_DOUBLE_EQ(V3_2VecAngle(Pt3D(1, 0, 0), Pt3D(-2, 0, 0)), 180.0);
    EXPECT_NEAR(V3_2VecAngle(Pt3D(1, 0, 0), Pt3D(1, 1, 0)), 45.0, 1e-12);
    // A zero vector has no direction; its dot product of 0 reads as a right angle.
    EXPECT_DOUBLE_EQ(V3_2VecAngle(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), 90.0);

    // The normal sets the sense of turning. The same two arms measure 90 about +z and 270 about
    // -z, so results run round the full circle instead of stopping at 180.
    struct Case {
        Pt3D p1, vertex, p2, n;
        double want;
    } cases[] = {
        {Pt3D(1, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1), 90},
        {Pt3D(1, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, -1), 270},
        {Pt3D(2, 1, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1), 180},
        {Pt3D(2, 1, 5), Pt3D(1, 1, 5), Pt3D(3, 1, 5), Pt3D(0, 0, 1), 0},
        {Pt3D(1, 0, 0), Pt3D(0, 0, 0), Pt3D(1, -1, 0), Pt3D(0, 0, 1), 315},
        {Pt3D(0, 1, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 90},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(V3_3PtAngle(c.p1, c.vertex, c.p2, c.n), c.want, 1e-9);

    EXPECT_NEAR(V3VecAngle(Pt3D(1, 1, 0)), 45, 1e-12);   // drops z
    EXPECT_NEAR(V3VecAngle(Pt3D(0, -1, 1)), 135, 1e-12); // drops x: atan2(z, y)
    EXPECT_NEAR(V3VecAngle(Pt3D(-1, 0, 0)), 180, 1e-12); // drops y: atan2(0, -1), never -180
    // The subtracted angle is atan(0.1 / 2) in degrees.
    EXPECT_NEAR(V3VecAngle(Pt3D(-2, 0.1, 0)), 180 - 2.862405226111749, 1e-9);
    EXPECT_NEAR(V3VecAngle(Pt3D(1, 0.5, -1)), -45, 1e-12); // drops y: atan2(z, x)
}

// Azimuth runs from x towards y, from 0 up to 360, and elevation from the xy plane. Straight up or
// down the azimuth carries no information and is fixed at 0.
TEST(V3Angles, AzimuthAndElevation) {
    struct Case {
        Pt3D v;
        double az, el;
    } cases[] = {
        {Pt3D(0, 0, 1), 0, 90},   {Pt3D(0, 0, -3), 0, -90}, {Pt3D(-1, -1, 0), 225, 0},
        {Pt3D(0, -1, 0), 270, 0}, {Pt3D(0, 2, 0), 90, 0},   {Pt3D(-1, 0, 1), 180, 45},
        {Pt3D(1, 0, 0), 0, 0},    {Pt3D(1, -1, 0), 315, 0}, {Pt3D(-1, 1, 0), 135, 0},
    };
    for (const Case& c : cases) {
        double az = -1, el = -1;
        V3VecToAZEL(c.v, &az, &el);
        EXPECT_NEAR(az, c.az, 1e-12);
        EXPECT_NEAR(el, c.el, 1e-12);
        // The length of the vector is lost in the two angles, so the way back yields the unit
        // vector.
        if (c.el != 90 && c.el != -90) ExpectNear(V3AzElToVec(az, el), c.v.normal(), 1e-15);
    }
    double az = 7;
    // If either pointer is null nothing is written, so az keeps its 7.
    V3VecToAZEL(Pt3D(1, 0, 0), &az, nullptr);
    EXPECT_EQ(az, 7.0);
    ExpectNear(V3AzElToVec(0, 0), Pt3D(1, 0, 0), 0);
}

TEST(V3Planes, DistancesAndProjections) {
    EXPECT_DOUBLE_EQ(V3DistPtPlaneNormal(Pt3D(1, 2, 5), Pt3D(0, 0, 1), Pt3D(0, 0, 2)), 3.0);
    ExpectNear(V3ProjPtPlane(Pt3D(1, 2, 5), Pt3D(0, 0, 1), Pt3D(0, 0, 2)), Pt3D(1, 2, 2), 0);
    // The point lies below the plane here, so the signed distance is -3 and the step must go
    // upwards.
    ExpectNear(V3ProjPtPlane(Pt3D(1, 2, -1), Pt3D(0, 0, 1), Pt3D(0, 0, 2)), Pt3D(1, 2, 2), 0);
    // A zero normal describes no plane, and the point comes back unchanged.
    ExpectNear(V3ProjPtPlane(Pt3D(1, 2, 5), Pt3D(0, 0, 0), Pt3D(0, 0, 2)), Pt3D(1, 2, 5), 0);
    EXPECT_DOUBLE_EQ(V3DistPtPlane(Pt3D(0, 0, 4), Pt3D(1, 0, 1), Pt3D(0, 0, 1), Pt3D(0, 1, 1)),
                     3.0);

    Pt3D out;
    // The returned value counts axis lengths and not units: 6 / 4 = 1.5, and 1.5 * 2 = 3.
    EXPECT_DOUBLE_EQ(V3ProjPtToAxis(Pt3D(3, 4, 0), Pt3D(2, 0, 0), &out), 1.5);
    ExpectNear(out, Pt3D(3, 0, 0), 0);
    // An axis this short has a squared length of 1e-10, too small to divide by, so the foot is the
    // origin.
    EXPECT_EQ(V3ProjPtToAxis(Pt3D(3, 4, 0), Pt3D(1e-5, 0, 0), &out), 0.0);
    ExpectNear(out, Pt3D(0, 0, 0), 0);
}

// Neither the length nor the sense of the direction matters. From z = 5 along (0, 0, -2) the step
// is (2 - 5) / -2 = 1.5, which reaches z = 2.
TEST(V3Planes, ProjectAlongADirection) {
    struct Case {
        const char* what;
        Pt3D p, d, n, s, want;
    } cases[] = {
        {"crossing, plane off origin", Pt3D(1, 1, 5), Pt3D(0, 0, -2), Pt3D(0, 0, 1), Pt3D(0, 0, 2),
         Pt3D(1, 1, 2)},
        {"crossing, plane through origin", Pt3D(1, 1, 5), Pt3D(1, 0, -1), Pt3D(0, 0, 1),
         Pt3D(0, 0, 0), Pt3D(6, 1, 0)},
        {"parallel, plane off origin", Pt3D(1, 1, 5), Pt3D(1, 0, 0), Pt3D(0, 0, 1), Pt3D(0, 0, 2),
         Pt3D(1, 1, 5)},
        // Any plane gives the point back for a parallel direction, the origin's too.
        {"parallel, plane through origin", Pt3D(1, 1, 5), Pt3D(1, 0, 0), Pt3D(0, 0, 1),
         Pt3D(0, 0, 0), Pt3D(1, 1, 5)},
        {"zero direction", Pt3D(1, 1, 5), Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(0, 0, 0),
         Pt3D(1, 1, 5)},
    };
    for (const Case& c : cases)
        ExpectNear(V3ProjPoint(c.p, c.d, c.n, c.s), c.want, 1e-15, c.what);
}

// The line is endless, so the parameter is not clamped: 2 lies past b and -0.5 before a. Points
// that equal an end within tolerance snap to it with exactly 0 or 1, and a line of zero length
// gives a and 0.
TEST(V3Planes, ProjectOntoALine) {
    struct Case {
        Pt3D p, a, b, foot;
        double t;
    } cases[] = {
        {Pt3D(5, 5, 0), Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(5, 0, 0), 0.5},
        {Pt3D(20, 1, 0), Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(20, 0, 0), 2},
        {Pt3D(-5, 1, 0), Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(-5, 0, 0), -0.5},
        {Pt3D(3, 3, 3), Pt3D(1, 1, 1), Pt3D(1, 1, 1), Pt3D(1, 1, 1), 0},
        {Pt3D(1.0000001, 1, 1), Pt3D(1, 1, 1), Pt3D(4, 1, 1), Pt3D(1, 1, 1), 0},
        {Pt3D(4, 1, 1.0000001), Pt3D(1, 1, 1), Pt3D(4, 1, 1), Pt3D(4, 1, 1), 1},
    };
    for (const Case& c : cases) {
        Pt3D out;
        EXPECT_DOUBLE_EQ(V3ProjPtToLine(c.p, c.a, c.b, &out), c.t);
        ExpectNear(out, c.foot, 0);
    }
    DPt3D out;
    EXPECT_FLOAT_EQ(V3ProjPtToLine(DPt3D(5, 5, 0), DPt3D(0, 0, 0), DPt3D(10, 0, 0), &out), 0.5f);
    EXPECT_FLOAT_EQ(out.x, 5.0f);
    EXPECT_FLOAT_EQ(out.y, 0.0f);
    // Float points compare within 1e-4, so 10.00005 counts as the end itself and gives 1, not
    // 1.000005.
    EXPECT_EQ(V3ProjPtToLine(DPt3D(10.00005f, 0, 0), DPt3D(0, 0, 0), DPt3D(10, 0, 0), &out), 1.0f);
}

TEST(V3Intersections, SegmentAndPlane) {
    struct Case {
        const char* what;
        Pt3D a, b;
        short want;
        Pt3D at;
    } cases[] = {
        {"crossing", Pt3D(0, 0, -1), Pt3D(0, 0, 3), 1, Pt3D(0, 0, 0)},
        {"slanted", Pt3D(0, 0, -1), Pt3D(4, 0, 1), 1, Pt3D(2, 0, 0)},
        {"same side", Pt3D(0, 0, 1), Pt3D(0, 0, 3), 0, Pt3D()},
        {"in the plane", Pt3D(0, 0, 0), Pt3D(5, 0, 0), 0, Pt3D()},
        {"degenerate on the plane", Pt3D(0, 0, 0), Pt3D(0, 0, 0), 0, Pt3D()},
        {"end on the plane", Pt3D(1, 2, 0), Pt3D(1, 2, 4), 1, Pt3D(1, 2, 0)},
    };
    for (const Case& c : cases) {
        // The marker value shows that the output is not written when there is no single crossing.
        Pt3D out(9, 9, 9);
        EXPECT_EQ(V3LinePlnIntersect(c.a, c.b, Pt3D(), Pt3D(0, 0, 1), &out), c.want) << c.what;
        ExpectNear(out, c.want ? c.at : Pt3D(9, 9, 9), 1e-15, c.what);
    }
}

// Left of the line from b to c in the projected plane is -1, right is 1 and on it 0. Mode 0 picks
// the axis itself, and an unknown mode such as 7 also answers 0, so 0 alone does not prove that
// the point is on the line.
TEST(V3Intersections, HalfPlaneAndColinear) {
    EXPECT_EQ(V3LineHalfPlane(Pt3D(0, 1, 0), Pt3D(0, 0, 0), Pt3D(1, 0, 0), 3), -1);
    EXPECT_EQ(V3LineHalfPlane(Pt3D(0, -1, 0), Pt3D(0, 0, 0), Pt3D(1, 0, 0), 3), 1);
    EXPECT_EQ(V3LineHalfPlane(Pt3D(2, 0, 0), Pt3D(0, 0, 0), Pt3D(1, 0, 0), 3), 0);
    EXPECT_EQ(V3LineHalfPlane(Pt3D(0, 0, 1), Pt3D(0, 0, 0), Pt3D(0, 1, 0), 1), -1);
    EXPECT_EQ(V3LineHalfPlane(Pt3D(0, 1, 0), Pt3D(0, 0, 0), Pt3D(1, 0, 0), 0), -1);
    EXPECT_EQ(V3LineHalfPlane(Pt3D(0, 1, 0), Pt3D(0, 0, 0), Pt3D(1, 0, 0), 7), 0);

    EXPECT_EQ(V3Colinear(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0)), 1);
    EXPECT_EQ(V3Colinear(Pt3D(0, 0, 0), Pt3D(1, 1e-5, 0), Pt3D(2, 0, 0)), 0);
    EXPECT_EQ(V3Colinear(Pt3D(0, 0, 0), Pt3D(5, 5, 5), Pt3D(5, 5, 5)), 1);
    // The line through a and c has no ends here, so a point past c still counts.
    EXPECT_EQ(V3Colinear(Pt3D(0, 0, 0), Pt3D(3, 1e-7, 0), Pt3D(1, 0, 0)), 1); // beyond c
    EXPECT_EQ(V3Colinear(DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(2, 0, 0)), 1);
    EXPECT_EQ(V3Colinear(DPt3D(0, 0, 0), DPt3D(1, 1e-3f, 0), DPt3D(2, 0, 0)), 0);
}

} // namespace
