// Curve geometry through the modeler edge: evaluation and projection, lengths, derivatives and
// display points.

#include "model/modeler/gei_curve_services.h"

#include "model/globals/globals.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/tests/curves_test_util.h"

namespace {

using namespace curves_test;
using ServicesTest = CurvesTest;

// Evaluation and projection have to be inverses for each kind of curve: the point at t, projected
// back, gives t, the same point and the same direction.
TEST_F(ServicesTest, EvaluatedAtTAndProjectedBackGivesT) {
    struct Kind {
        const char* name;
        CurveClass* curve;
    };
    std::vector<Kind> kinds = {
        {"line", Line(Pt3D(1, 2, 3), Pt3D(4, -2, 5))},
        {"arc", Arc(Pt3D(1, 0, 0), 2.0, 30, 250)},
        {"circle", Arc(Pt3D(0, 0, 0), 1.5, 0, 360)},
        {"conic", Conic(Pt3D(2, 0, 0), Pt3D(0, 3, 0), Pt3D(2, 3, 0), 0.6)},
        {"ellipse arc", Ellipse(Pt3D(0, 0, 1), 3.0, 1.0, 20, 200)},
        {"full ellipse", Ellipse(Pt3D(0, 0, 0), 3.0, 1.0, 0, 360)},
        {"fit spline", FitSpline({{0, 0, 0}, {3, 0, 0}, {6, 2, 0}},
                                 {{1, 1, 0}, {4, 0, 0}, {7, 3, 0}}, {1, 1, 1})},
        {"interpolating B-spline",
         BSpline(1, {{0, 0, 0}, {1, 2, 0}, {3, 1, 1}, {4, 3, 0}, {0, 0, 0}, {0, 0, 0}})},
        {"Bezier B-spline",
         BSpline(2,
                 {{0, 0, 0}, {1, 2, 0}, {2, 2, 0}, {3, 0, 0}, {4, -2, 0}, {5, -2, 0}, {6, 0, 0}})},
        {"control-point B-spline",
         BSpline(3, {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}, {6, 1, 0}})},
        {"helix", Helix(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 1.0, 2.0, 2.5)},
    };
    EllipseClass* quarters = Ellipse(Pt3D(0, 0, 0), 2, 1, 0, 360);
    quarters->m_flags.SetSubType(4);
    // Three successive corners of a 4 by 2 box about the origin, which fits the half axes 2 and 1
    // given above.
    const Pt3D corners[3] = {{-2, -1, 0}, {2, -1, 0}, {2, 1, 0}};
    quarters->AssignPts(corners, 3);
    kinds.push_back({"parallelogram ellipse", quarters});
    // The subtype and points have to be in place before the loop below calls GEI_GetEdge, which
    // makes a missing edge from what the entity holds at that moment.
    auto* cubic = Own(new ACurveClass());
    cubic->m_flags.SetSubType(2);
    const Pt3D through[5] = {{0, 0, 0}, {2, 1, 0}, {3, 3, 1}, {0, 0, 0}, {0, 0, 0}};
    cubic->AssignPts(through, 5);
    kinds.push_back({"modeler-curve cubic", cubic});

    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        ASSERT_NE(GEI_GetEdge(k.curve), nullptr);
        // The inner values are mostly off centre, so a reversed parameter shows: 0.37 would come
        // back as 0.63, while 0.5 alone would hide it.
        for (double t : {0.0, 0.1, 0.37, 0.5, 0.83, 1.0}) {
            SCOPED_TRACE(t);
            Pt3D p, tangent;
            ASSERT_EQ(GEI_CurveEvalPoint(k.curve, t, &p, &tangent), 1);
            Pt3D foot, dir;
            // The value on entry selects the form of the answer. 0.0 asks for t between 0 and 1
            // along the curve, whereas -10 would ask for the modeler's own parameter.
            double back = 0.0;
            ASSERT_EQ(GEI_CurveProjectPoint(k.curve, p, &foot, &dir, &back), 1);
            const bool closed = GEI_GetEdge(k.curve)->closed();
            // On a closed curve t = 0 and t = 1 are the same point, so the projection may answer
            // either one.
            if (closed && (t == 0.0 || t == 1.0)) {
                EXPECT_TRUE(std::fabs(back) < 1e-9 || std::fabs(back - 1.0) < 1e-9) << back;
            } else {
                EXPECT_NEAR(back, t, 1e-9);
            }
            EXPECT_NEAR((foot - p).length(), 0.0, 1e-9);
            // Only directions are compared. The two vectors may differ in length, as the evaluated
            // tangent is a derivative and need not be a unit vector.
            EXPECT_NEAR((dir.normal() - tangent.normal()).length(), 0.0, 1e-6);
        }
    }
    EXPECT_EQ(globals->m_interruptOn, 1);
}

TEST_F(ServicesTest, ProjectionParameterForms) {
    LineClass* line = Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    // -10 on entry: the modeler's own parameter (the distance along a straight).
    double t = -10.0;
    Pt3D foot, tangent;
    ASSERT_EQ(GEI_CurveProjectPoint(line, Pt3D(3, 1, 0), &foot, &tangent, &t), 1);
    EXPECT_NEAR(t, 3.0, 1e-12);
    CircleClass* arc = Arc(Pt3D(0, 0, 0), 1.0, 0, 90);
    arc->AssignDPts(nullptr, 0, 0); // the cases without display points first
    // The line's answer has overwritten t with 3, so the request for the modeler's parameter must
    // be set again before this call.
    t = -10.0;
    ASSERT_EQ(GEI_CurveProjectPoint(arc, Pt3D(0, 5, 0), &foot, &tangent, &t), 1);
    // On an arc the modeler's parameter is the angle in radians, and the foot is the end of the
    // quarter circle.
    EXPECT_NEAR(t, kPi / 2, 1e-12);

    // Feet at the ends answer exactly 0 and 1.
    t = 0.5;
    ASSERT_EQ(GEI_CurveProjectPoint(line, Pt3D(0, 2, 0), &foot, &tangent, &t), 1);
    EXPECT_EQ(t, 0.0);
    ASSERT_EQ(GEI_CurveProjectPoint(line, Pt3D(4, -2, 0), &foot, &tangent, &t), 1);
    EXPECT_EQ(t, 1.0);
    // The line is 4 long, yet the tangent has length 1: it is the derivative by the modeler's
    // parameter, here distance, and not by t, which would give (4, 0, 0).
    EXPECT_PT_NEAR(tangent, 1, 0, 0, 1e-12);
    ASSERT_EQ(GEI_CurveProjectPoint(arc, Pt3D(0, 3, 0), &foot, &tangent, &t), 1);
    EXPECT_EQ(t, 1.0);
    EXPECT_PT_NEAR(tangent, -1, 0, 0, 1e-12); // the derivative, radius 1

    // Beyond the end of an open curve without display points: t above 1, the foot on the
    // curve's extension.
    const Pt3D beyond(std::cos(2 * kPi / 3), std::sin(2 * kPi / 3), 0);
    // The target lies at 120 degrees and twice the radius. The arc spans 90 degrees, so t = 120 /
    // 90 = 4/3, and the foot drops back onto the circle of radius 1.
    ASSERT_EQ(GEI_CurveProjectPoint(arc, beyond * 2.0, &foot, &tangent, &t), 1);
    EXPECT_NEAR(t, 4.0 / 3.0, 1e-12);
    EXPECT_PT_NEAR(foot, beyond.x, beyond.y, 0, 1e-12);
    // With display points the answer comes from the displayed polyline, run on along its last
    // segment.
    ASSERT_EQ(GEI_CurveCalcDisplay(arc), 1);
    // At least two display points are needed, because the last segment is read below at m_numDPts
    // - 2 and m_numDPts - 1.
    ASSERT_GE(arc->m_numDPts, 2);
    ASSERT_EQ(GEI_CurveProjectPoint(arc, beyond * 2.0, &foot, &tangent, &t), 1);
    const Pt3D a = arc->m_dpts[arc->m_numDPts - 2], b = arc->m_dpts[arc->m_numDPts - 1];
    // The cross product with a unit direction has the length of the distance from the foot to the
    // line through a and b, so near zero means the foot lies on the extended segment.
    EXPECT_NEAR(((foot - a) ^ (b - a).normal()).length(), 0.0, 1e-6);
    EXPECT_NEAR(tangent.length(), 1.0, 1e-6);
    EXPECT_PT_NEAR(tangent, (b - a).normal().x, (b - a).normal().y, 0, 1e-6);
    EXPECT_GT(t, 1.0);

    // No edge: 0, the outputs untouched.
    LineClass* dot = Line(Pt3D(0, 0, 0), Pt3D(0, 0, 0));
    t = 0.25;
    EXPECT_EQ(GEI_CurveProjectPoint(dot, Pt3D(1, 1, 1), &foot, &tangent, &t), 0);
    EXPECT_EQ(t, 0.25);
}

TEST_F(ServicesTest, LengthsAndPointsAtLengths) {
    CircleClass* circle = Arc(Pt3D(0, 0, 0), 2.0, 0, 360);
    double length = -1.0;
    ASSERT_EQ(GEI_GetCurveLength(circle, &length, 0.0, 1.0), 1);
    EXPECT_NEAR(length, 4 * kPi, 1e-9);
    // From t = 0.25 to 0.5 is a quarter of the circumference: 4 pi / 4 = pi.
    ASSERT_EQ(GEI_GetCurveLength(circle, &length, 0.25, 0.5), 1);
    EXPECT_NEAR(length, kPi, 1e-9);

    double t = 0.0;
    Pt3D p, d;
    ASSERT_EQ(GEI_GetPtAtLength(circle, kPi, &t, &p, &d), 1);
    EXPECT_NEAR(t, 0.25, 1e-9);
    EXPECT_PT_NEAR(p, 0, 2, 0, 1e-9);
    // At or beyond the length: the end, t = 1.
    for (double beyond : {4 * kPi, 100.0}) {
        // On a full circle the end is also the start, (2, 0, 0), so it is t = 1 that shows the
        // length was held to the end.
        ASSERT_EQ(GEI_GetPtAtLength(circle, beyond, &t, &p, &d), 1);
        EXPECT_DOUBLE_EQ(t, 1.0);
        EXPECT_PT_NEAR(p, 2, 0, 0, 1e-9);
    }

    LineClass* dot = Line(Pt3D(0, 0, 0), Pt3D(0, 0, 0));
    // Here a failure sets the length to 0, unlike the projection, which leaves its outputs alone.
    // The 7 makes the change visible.
    length = 7.0;
    EXPECT_EQ(GEI_GetCurveLength(dot, &length, 0.0, 1.0), 0);
    EXPECT_EQ(length, 0.0);
    EXPECT_EQ(GEI_GetPtAtLength(dot, 1.0, &t, &p, &d), 0);
}

TEST_F(ServicesTest, DerivativesAndCurvature) {
    CircleClass* circle = Arc(Pt3D(1, 0, 0), 2.0, 0, 360);
    Pt3D p, d1, d2;
    ASSERT_EQ(GEI_EvalDerivatives(circle, 0.0, &p, &d1, &d2), 1);
    EXPECT_PT_NEAR(p, 3, 0, 0, 1e-12);
    // Derivatives are by the angle in radians: the first has the length of the radius, 2, and the
    // second points from the curve to the centre with the same length.
    EXPECT_PT_NEAR(d1, 0, 2, 0, 1e-12);
    EXPECT_PT_NEAR(d2, -2, 0, 0, 1e-12);
    Pt3D k;
    ASSERT_EQ(GEI_CurveCurvature(circle, 0.0, &p, &k), 1);
    // The curvature vector points towards the centre and its length is one over the radius, 1 / 2.
    EXPECT_PT_NEAR(k, -0.5, 0, 0, 1e-12);

    LineClass* dot = Line(Pt3D(0, 0, 0), Pt3D(0, 0, 0));
    // The nines show what each call does on failure: GEI_EvalDerivatives zeroes its outputs, while
    // GEI_CurveCurvature leaves k untouched.
    p = d1 = d2 = Pt3D(9, 9, 9);
    EXPECT_EQ(GEI_EvalDerivatives(dot, 0.5, &p, &d1, &d2), 0);
    EXPECT_PT_NEAR(p, 0, 0, 0, 0);
    EXPECT_PT_NEAR(d2, 0, 0, 0, 0);
    k = Pt3D(9, 9, 9);
    EXPECT_EQ(GEI_CurveCurvature(dot, 0.5, &p, &k), 0);
    EXPECT_PT_NEAR(k, 9, 9, 9, 0);
    EXPECT_EQ(GEI_CurveEvalPoint(dot, 0.5, &p, &d1), 0);
}

TEST_F(ServicesTest, DisplayPointCountsByRule) {
    // The buffer has to hold 4000 points, the most that oldGEI_GetEdgePts is expected to write in
    // the cases below.
    std::vector<Pt3D> pts(4000);
    // The count goes in as a request and comes out as the number of points written. A negative
    // entry is an exact demand, a positive one a starting count that length, tolerance and
    // curvature can raise.
    struct Case {
        const char* name;
        double length;
        long entry;
        double tolerance;
        long count;
    };
    const Case cases[] = {
        {"negative entry: exactly that many", 3.0, -50, 0.01, 50},
        {"0.3 long, fine", 0.3, 10, 0.001, 90},
        {"0.3 long, medium", 0.3, 10, 0.005, 60},
        {"0.3 long, coarse", 0.3, 10, 0.05, 30},
        {"0.2 long, fine", 0.2, 10, 0.001, 60},
        {"0.05 long, coarse", 0.05, 10, 0.05, 10},
        // A straight has no sagitta: the entry count stays.
        {"long straight", 3.0, 12, 0.01, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EDGE* edge = LineEdge(Pt3D(0, 0, 0), Pt3D(c.length, 0, 0));
        long count = c.entry;
        ASSERT_EQ(oldGEI_GetEdgePts(edge, pts.data(), &count, c.tolerance, 1, 0), 1);
        EXPECT_EQ(count, c.count);
        EXPECT_PT_NEAR(pts[0], 0, 0, 0, 1e-12);
        // Both end points are included in the count, so the last one sits at count - 1.
        EXPECT_PT_NEAR(pts[size_t(count - 1)], c.length, 0, 0, 1e-12);
    }

    // The sagitta of the entry spacing: on a circle of radius 1 with 10 points the chord over
    // two spaces (80 degrees) stands 1 - cos(40 deg) = 0.234 from the middle point; over a
    // tolerance of 0.01 that is 23 times as many points.
    EDGE* circle = EllipseEdge(Pt3D(0, 0, 0), 1.0, 1.0, 0, 2 * kPi);
    long count = 10;
    ASSERT_EQ(oldGEI_GetEdgePts(circle, pts.data(), &count, 0.01, 1, 0), 1);
    // The ratio 0.234 / 0.01 = 23.4 is cut to 23 before it multiplies the 10 points, giving 230
    // and not 234.
    EXPECT_EQ(count, 230);
    // A long, strongly curved edge is held to the buffer.
    EDGE* big = EllipseEdge(Pt3D(0, 0, 0), 1000.0, 1.0, 0, 2 * kPi);
    count = 100;
    ASSERT_EQ(oldGEI_GetEdgePts(big, pts.data(), &count, 0.001, 1, 0), 1);
    EXPECT_LE(count, 4000);
    EXPECT_GT(count, 1000);
    // An exact demand is held to the buffer as well; 5000 points would run past the end of pts.
    count = -5000;
    ASSERT_EQ(oldGEI_GetEdgePts(big, pts.data(), &count, 0.001, 1, 0), 1);
    EXPECT_EQ(count, 4000);

    // Even spacing by arc length.
    EDGE* oval = EllipseEdge(Pt3D(0, 0, 0), 3.0, 0.3, 0, kPi);
    // Five points make four spaces. The last argument, 1, asks for them to be even along the
    // curve.
    count = -5;
    ASSERT_EQ(oldGEI_GetEdgePts(oval, pts.data(), &count, 0.01, 1, 1), 1);
    ASSERT_EQ(count, 5);
    const double step = (pts[1] - pts[0]).length();
    EXPECT_GT(step, 0.5);
    EXPECT_EQ(oldGEI_GetEdgePts(nullptr, pts.data(), &count, 0.01, 1, 0), 0);
}

TEST_F(ServicesTest, DisplayPointsByFacetingAndResolution) {
    std::vector<Pt3D> pts(4000);
    // Faceting keeps every point within the tolerance of the circle.
    EDGE* circle = EllipseEdge(Pt3D(0, 0, 0), 1.0, 1.0, 0, 2 * kPi);
    long count = 0;
    ASSERT_EQ(GEI_GetEdgePts(circle, pts.data(), &count, 0.001, 1, 0), 1);
    EXPECT_GT(count, 20);
    for (long i = 0; i + 1 < count; ++i) {
        // A chord is furthest from its circle at its middle. With the centre at the origin and
        // radius 1 that gap is 1 - |mid|: a 5 degree chord gives 0.00095 and passes, a 6 degree
        // one gives 0.00137 and fails.
        const Pt3D mid = V3AffComb(0.5, pts[size_t(i)], pts[size_t(i + 1)]);
        EXPECT_LE(1.0 - mid.length(), 0.001 + 1e-9);
    }
    // Even length goes by the count rules.
    count = -7;
    // With the even-length argument set, the negative count is again an exact demand, so no
    // faceting decides the number.
    ASSERT_EQ(GEI_GetEdgePts(circle, pts.data(), &count, 0.001, 1, 1), 1);
    EXPECT_EQ(count, 7);

    // A curve's display points at its resolution's tolerance, into its own display array.
    CircleClass* arc = Arc(Pt3D(0, 0, 0), 1.0, 0, 180);
    // The same arc is used for each resolution, so each call has to replace the display points
    // left by the one before.
    for (unsigned char resolution : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(int(resolution));
        arc->m_flags.resolution = resolution;
        ASSERT_EQ(GEI_CurveCalcDisplay(arc), 1);
        long expected = 0;
        // The expected count comes from faceting the arc's own edge at the tolerance for this
        // resolution, which ties the stored points to GEI_DisplayTolerance without fixed numbers.
        ASSERT_EQ(GEI_GetEdgePts(GEI_GetEdge(arc), pts.data(), &expected,
                                 GEI_DisplayTolerance(resolution), 1, 0),
                  1);
        EXPECT_EQ(arc->m_numDPts, expected);
        EXPECT_NEAR(arc->m_dpts[0].x, 1.0f, 1e-6);
    }
    EXPECT_DOUBLE_EQ(GEI_DisplayTolerance(4), 0.001);
    EXPECT_DOUBLE_EQ(GEI_DisplayTolerance(5), 0.005);
    EXPECT_DOUBLE_EQ(GEI_DisplayTolerance(0), 0.0);

    // A helix at resolution 2 is faceted at a fifth of that tolerance (0.01).
    ACurveClass* helix = Helix(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 1.0, 4.0, 3.0);
    helix->m_flags.resolution = 2;
    ASSERT_EQ(GEI_CurveCalcDisplay(helix), 1);
    count = 0;
    // The 0.01 passed here is already the reduced tolerance: 0.05 for resolution 2, divided by 5.
    ASSERT_EQ(GEI_GetEdgePts(GEI_GetEdge(helix), pts.data(), &count, 0.01, 1, 0), 1);
    EXPECT_EQ(helix->m_numDPts, count);

    // No edge: 0, and the old display points stay.
    LineClass* dot = Line(Pt3D(0, 0, 0), Pt3D(0, 0, 0));
    EXPECT_EQ(GEI_CurveCalcDisplay(dot), 0);
}

} // namespace
