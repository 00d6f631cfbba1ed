/*
 * Checks plane angles, line intersection and bounding boxes, all of which read the global
 * construction plane cp and the global view curview. The fixture points both at fresh objects for
 * each test and clears them afterwards; the tests then reshape those objects to set up a case. One
 * plain test runs without the fixture to cover both pointers being null. The fixture has several
 * aliases so that the tests are reported in separate suites.
 */
#include "foundation/geometry/mat.h"
#include "model/entities/testing/workplane.h"
#include "model/geometry/v3view.h"
#include "model/views/view.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectNear(Pt3D const& got, Pt3D const& want, double tol, const char* what = "") {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

// Installs a construction plane and a view as the current ones for one test.
class CurrentPlaneAndView : public ::testing::Test {
protected:
    // The globals point at members of this fixture, and the test framework builds a new fixture
    // object for each test, so a changed plane or view matrix does not carry over.
    void SetUp() override {
        cp = &plane;
        curview = &view;
    }
    // The members die with the fixture, so the pointers must be reset first. The test without a
    // drawing asserts that both are null.
    void TearDown() override {
        cp = nullptr;
        curview = nullptr;
    }

    CPClass plane;
    ViewClass view;
};

using V3PlaneAngles = CurrentPlaneAndView;

// Angles run from the plane's X axis, clockwise as seen from the tip of its normal, so straight
// down is 90 and straight up is 270. The pair starting at (1,1,0) shows that the direction between
// the points counts, not their position.
TEST_F(V3PlaneAngles, AngleIsClockwiseFromThePlaneXAxis) {
    EXPECT_NEAR(V3_2PtAngle(Pt3D(0, 0, 0), Pt3D(0, -1, 0)), 90, 1e-9);
    EXPECT_NEAR(V3_2PtAngle(Pt3D(0, 0, 0), Pt3D(0, 1, 0)), 270, 1e-9);
    EXPECT_NEAR(V3_2PtAngle(Pt3D(1, 1, 0), Pt3D(3, 1, 0)), 0, 1e-9);
    EXPECT_NEAR(V3_2PtAngle(Pt3D(1, 1, 0), Pt3D(0, 1, 0)), 180, 1e-9);

    // On a plane turned about Z the reference is the plane's own X axis.
    CP_TestFrame(plane, Pt3D(5, 5, 5), Pt3D(0, 1, 0), Pt3D(0, 0, 1));
    // With the plane's X axis along world Y, world X lies a quarter turn clockwise from it. The
    // plane's origin (5,5,5) plays no part.
    EXPECT_NEAR(V3_2PtAngle(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), 90, 1e-9);
}

TEST_F(V3PlaneAngles, StandardViewsNegateDownwardDirections) {
    // The front plane (X axis (1, 0, 0), normal -Y): a direction down and right.
    CP_TestFrame(plane, Pt3D(), Pt3D(1, 0, 0), Pt3D(0, -1, 0));
    // On this plane world Z points up, so this direction is 45 degrees clockwise from the X axis.
    // View subtypes 1, 2 and 3 return it as -45, so a caller cannot count on a result from 0 to
    // 360.
    Pt3D down(1, 0, -1);
    for (unsigned char sub : {1, 2, 3}) {
        view.SetSubType(sub);
        EXPECT_NEAR(V3_2PtAngle(Pt3D(), down), -45, 1e-9) << int(sub);
    }
    view.SetSubType(2);
    EXPECT_NEAR(V3_2PtAngle(Pt3D(), Pt3D(1, 0, 1)), 315, 1e-9); // upward: not negated
    for (unsigned char sub : {0, 4, 7}) {
        view.SetSubType(sub);
        EXPECT_NEAR(V3_2PtAngle(Pt3D(), down), 45, 1e-9) << int(sub);
    }
}

TEST_F(V3PlaneAngles, SetAnglePlacesAPointOnThePlane) {
    Pt3D base(1, 1, 0), pt(9, 9, 9);
    // The angle here runs counter-clockwise: 90 degrees leads from (1,1,0) up to (1,3,0), a
    // direction V3_2PtAngle reports as 270. Values from one function cannot be passed straight to
    // the other.
    V3SetAngle(&base, &pt, 2, 90);
    ExpectNear(pt, Pt3D(1, 3, 0), 1e-14);

    // Length 0 keeps the current distance.
    Pt3D keep(4, 5, 0);
    // The point starts 3 across and 4 up from the base, a distance of 5, so at 180 degrees it
    // lands at x = 1 - 5 = -4.
    V3SetAngle(&base, &keep, 0, 180);
    ExpectNear(keep, Pt3D(-4, 1, 0), 1e-14);

    // The plane's second axis is normal cross X axis, here world Z, which is why 90 degrees leads
    // to (0,0,3).
    CP_TestFrame(plane, Pt3D(), Pt3D(0, 1, 0), Pt3D(1, 0, 0));
    Pt3D o(0, 0, 0), p;
    V3SetAngle(&o, &p, 3, 90);
    ExpectNear(p, Pt3D(0, 0, 3), 1e-14);
}

// Uses TEST and not the fixture, since the fixture would install a plane and a view. The asserts
// make sure that earlier tests have left both globals null.
TEST(V3PlaneAnglesWithoutDrawing, WorldPlaneAndModelCoordinates) {
    ASSERT_EQ(cp, nullptr);
    ASSERT_EQ(curview, nullptr);
    EXPECT_NEAR(V3_2PtAngle(Pt3D(0, 0, 0), Pt3D(0, -1, 0)), 90, 1e-9);
    Pt3D base(0, 0, 0), pt;
    V3SetAngle(&base, &pt, 1, 90);
    ExpectNear(pt, Pt3D(0, 1, 0), 1e-14);
    Pt3D pts[2] = {Pt3D(1, 2, 3), Pt3D(-1, 0, 5)};
    Pt3D min, max;
    // The flag asks for view coordinates, but with no current view the box comes out in model
    // coordinates.
    V3GetDExtents(pts, 2, 1, V3_EXTENTS_IN_VIEW, &min, &max);
    ExpectNear(min, Pt3D(-1, 0, 3), 0);
    ExpectNear(max, Pt3D(1, 2, 5), 0);
}

using V3LineIntersect = CurrentPlaneAndView;

TEST_F(V3LineIntersect, SegmentsAndLines) {
    // Points 0 and 1 span the first segment, points 2 and 3 the second; s and t are the positions
    // along them, 0 at the start and 1 at the end. The fields at, s and t are read only when want
    // is not 0.
    struct Case {
        const char* what;
        Pt3D p[4];
        short mode, unbounded, want;
        Pt3D at;
        double s, t;
    } cases[] = {
        {"crossing, mode 0",
         {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(1, -1, 0), Pt3D(1, 1, 0)},
         0,
         0,
         1,
         Pt3D(1, 0, 0),
         0.5,
         0.5},
        {"beyond the end",
         {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, -1, 0), Pt3D(2, 1, 0)},
         0,
         0,
         0,
         Pt3D(),
         0,
         0},
        {"beyond the end, unbounded",
         {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, -1, 0), Pt3D(2, 1, 0)},
         0,
         1,
         1,
         Pt3D(2, 0, 0),
         2,
         0.5},
        {"parallel",
         {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 1, 0)},
         3,
         1,
         0,
         Pt3D(),
         0,
         0},
        {"skew lines in the xy projection",
         {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(1, -1, 5), Pt3D(1, 1, 5)},
         3,
         0,
         1,
         Pt3D(1, 0, 0),
         0.5,
         0.5},
        {"yz projection",
         {Pt3D(0, 0, 0), Pt3D(0, 4, 0), Pt3D(0, 1, -1), Pt3D(0, 1, 1)},
         1,
         0,
         1,
         Pt3D(0, 1, 0),
         0.25,
         0.5},
        {"xz projection picked by mode 0",
         {Pt3D(0, 0, 0), Pt3D(0, 0, 4), Pt3D(-1, 0, 3), Pt3D(1, 0, 3)},
         0,
         0,
         1,
         Pt3D(0, 0, 3),
         0.75,
         0.5},
        {"collinear input, mode 0",
         {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0), Pt3D(3, 0, 0)},
         0,
         1,
         0,
         Pt3D(),
         0,
         0},
        {"unknown mode",
         {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(1, -1, 0), Pt3D(1, 1, 0)},
         5,
         0,
         0,
         Pt3D(),
         0,
         0},
        {"just inside the end tolerance",
         {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1.0000005, -1, 0), Pt3D(1.0000005, 1, 0)},
         3,
         0,
         1,
         Pt3D(1.0000005, 0, 0),
         1.0000005,
         0.5},
    };
    // The table shows that the returned point lies on the first segment: the skew pair gives z = 0
    // although the second segment is at z = 5. Without the unbounded flag, s = 2 is rejected, but
    // an overrun of 0.0000005 still passes as an end hit.
    for (const Case& c : cases) {
        Pt3D pts[4] = {c.p[0], c.p[1], c.p[2], c.p[3]};
        // Starting from (9,9,9) shows that a failed call overwrites out with the first point, so
        // callers must test the return value and not the point.
        Pt3D out(9, 9, 9);
        double params[2] = {-7, -7};
        EXPECT_EQ(V3Intersect(pts, &out, params, c.mode, c.unbounded, 0.0), c.want) << c.what;
        if (c.want) {
            ExpectNear(out, c.at, 1e-12, c.what);
            EXPECT_NEAR(params[0], c.s, 1e-12) << c.what;
            EXPECT_NEAR(params[1], c.t, 1e-12) << c.what;
        } else {
            ExpectNear(out, c.p[0], 0, c.what); // out holds p0 on failure
        }
    }
    Pt3D pts[4] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(1, -1, 0), Pt3D(1, 1, 0)};
    Pt3D out;
    // The parameter array is optional.
    EXPECT_EQ(V3Intersect(pts, &out, nullptr, 0, 0, 0.0), 1);
}

TEST_F(V3LineIntersect, ViewModeWorksInViewCoordinates) {
    // A view looking along +Y: view x is model x, view y is model z.
    Matrix4 m(Pt3D(1, 0, 0), Pt3D(0, 0, 1), Pt3D(0, -1, 0));
    view.SetViewMatrix(m);
    // In view coordinates the segments run from (0,0) to (2,0) and from (1,-1) to (1,1), crossing
    // at (1,0). Their model y values, 3 and -5, are depth, and the result takes the 3 of the first
    // segment.
    Pt3D pts[4] = {Pt3D(0, 3, 0), Pt3D(2, 3, 0), Pt3D(1, -5, -1), Pt3D(1, -5, 1)};
    Pt3D out;
    double params[2];
    EXPECT_EQ(V3Intersect(pts, &out, params, 4, 0, 0.0), 1);
    // The point lies on the first segment in model coordinates.
    ExpectNear(out, Pt3D(1, 3, 0), 1e-15);
    EXPECT_NEAR(params[0], 0.5, 1e-15);
    // Seen in plain xy these segments are parallel.
    EXPECT_EQ(V3Intersect(pts, &out, params, 3, 1, 0.0), 0);
}

using V3Extents = CurrentPlaneAndView;

TEST_F(V3Extents, GrowAndInitialise) {
    Pt3D pts[3] = {Pt3D(1, 5, -2), Pt3D(-3, 0, 4), Pt3D(2, 2, 2)};
    Pt3D min(0, 0, 0), max(0, 0, 0);
    V3GetDExtents(pts, 3, 1, 0, &min, &max);
    ExpectNear(min, Pt3D(-3, 0, -2), 0);
    ExpectNear(max, Pt3D(2, 5, 4), 0);

    // Without init the box given is extended.
    Pt3D more[1] = {Pt3D(10, -10, 0)};
    V3GetDExtents(more, 1, 0, 0, &min, &max);
    ExpectNear(min, Pt3D(-3, -10, -2), 0);
    ExpectNear(max, Pt3D(10, 5, 4), 0);

    // An empty or missing array leaves the box, even with init.
    V3GetDExtents(pts, 0, 1, 0, &min, &max);
    V3GetDExtents(nullptr, 3, 1, 0, &min, &max);
    V3GetSExtents(nullptr, 3, 1, 0, &min, &max);
    ExpectNear(min, Pt3D(-3, -10, -2), 0);
    ExpectNear(max, Pt3D(10, 5, 4), 0);

    DPt3D d[2] = {DPt3D(0.5f, 1, 1), DPt3D(-0.5f, 3, 1)};
    // The box reached from -3 to 10 in x before this call, so the result of -0.5 to 0.5 proves
    // that it was reset.
    V3GetSExtents(d, 2, 1, 0, &min, &max);
    ExpectNear(min, Pt3D(-0.5, 1, 1), 0);
    ExpectNear(max, Pt3D(0.5, 3, 1), 0);
    EXPECT_EQ(pts[0].x, 1.0); // the arrays are not changed
}

TEST_F(V3Extents, ViewCoordinatesOnRequest) {
    Matrix4 m;
    m.scale(2);
    m.translate(0, 0, 100);
    view.SetViewMatrix(m);
    Pt3D pts[2] = {Pt3D(1, 2, 3), Pt3D(-1, 0, 0)};
    Pt3D min, max;
    // The matrix scales first and then moves: z = 3 becomes 2 * 3 + 100 = 106. The points are
    // transformed on the way into the box, and the caller's array stays in model coordinates.
    V3GetDExtents(pts, 2, 1, V3_EXTENTS_IN_VIEW, &min, &max);
    ExpectNear(min, Pt3D(-2, 0, 100), 0);
    ExpectNear(max, Pt3D(2, 4, 106), 0);
    ExpectNear(pts[0], Pt3D(1, 2, 3), 0);

    DPt3D d[1] = {DPt3D(1, 1, 1)};
    // The view flag is tested as a bit, so another bit set beside it does not switch it off.
    V3GetSExtents(d, 1, 1, V3_EXTENTS_IN_VIEW | 1, &min, &max);
    ExpectNear(max, Pt3D(2, 2, 102), 0);
}

TEST_F(V3Extents, DisplayLists) {
    // Three polylines: two points, none, one point.
    DPt3D list[] = {DPt3D(3, 0, 0), DPt3D(2, 0, 0), DPt3D(1, 1, 1), DPt3D(-1, 4, 0),
                    DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(0, 0, -6)};
    Pt3D min(0, 0, 0), max(0, 0, 0);
    V3MultiListExtents(list, 0, &min, &max);
    ExpectNear(min, Pt3D(-1, 0, -6), 0); // the caller's box is extended, not reset
    ExpectNear(max, Pt3D(1, 4, 1), 0);

    Matrix4 m;
    m.translate(10, 0, 0);
    view.SetViewMatrix(m);
    // This function has no init argument, so the box starts inside out and the first point sets
    // both corners.
    Pt3D vmin(1e12, 1e12, 1e12), vmax(-1e12, -1e12, -1e12);
    V3MultiListExtents(list, V3_EXTENTS_IN_VIEW, &vmin, &vmax);
    ExpectNear(vmin, Pt3D(9, 0, -6), 0);
    ExpectNear(vmax, Pt3D(11, 4, 1), 0);

    V3MultiListExtents(nullptr, 0, &min, &max);
    DPt3D none[] = {DPt3D(0, 0, 0)};
    V3MultiListExtents(none, 0, &min, &max);
    // A damaged count reads as no points.
    DPt3D bad[] = {DPt3D(1, 0, 0), DPt3D(NAN, 0, 0)};
    V3MultiListExtents(bad, 0, &min, &max);
    // One check covers the three calls above: a null list, a list of zero polylines and a count
    // that is not a number all leave the box as it was.
    ExpectNear(min, Pt3D(-1, 0, -6), 0);
    ExpectNear(max, Pt3D(1, 4, 1), 0);
}

} // namespace
