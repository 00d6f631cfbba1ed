// Intersections of curve entities, fairing and B-splines from points.

#include <cmath>
#include <vector>

#include "model/curves/acurve.h"
#include "model/curves/bspline.h"
#include "model/curves/curveisect.h"
#include "model/curves/tests/curves_fixture.h"
#include "model/modeler/gei_edges_to_curves.h"

namespace {

using CurveIsectTest = CurveEntityTest;

TEST_F(CurveIsectTest, LinesAndTheirExtensions) {
    LineClass* a = Own(new LineClass(Pt3D(0, 0, 0), Pt3D(2, 0, 0)));
    LineClass* b = Own(new LineClass(Pt3D(1, -1, 0), Pt3D(1, 1, 0)));
    LineClass* parallel = Own(new LineClass(Pt3D(0, 1, 0), Pt3D(2, 1, 0)));
    LineClass* short_ = Own(new LineClass(Pt3D(3, -1, 0), Pt3D(3, 1, 0)));
    Pt3D pts[kCurveIsectMax];
    // No valid count is negative, so a call that leaves the count untouched cannot pass for one
    // that found nothing.
    long count = -1;
    CURVE_IntersectObjects(a, b, 0, pts, &count);
    ASSERT_EQ(count, 1);
    EXPECT_PT_NEAR(pts[0], 1, 0, 0, 1e-9);
    CURVE_IntersectObjects(a, parallel, 0, pts, &count);
    EXPECT_EQ(count, 0);
    CURVE_IntersectObjects(a, parallel, 1, pts, &count);
    EXPECT_EQ(count, 0);
    // The crossing (3, 0, 0) lies within short_ but one unit beyond the end of a, so it appears
    // only when the third argument allows extension.
    CURVE_IntersectObjects(a, short_, 0, pts, &count);
    EXPECT_EQ(count, 0);
    CURVE_IntersectObjects(a, short_, 1, pts, &count);
    ASSERT_EQ(count, 1);
    EXPECT_PT_NEAR(pts[0], 3, 0, 0, 1e-9);

    // A line and an arc that misses it: with extend, the full circle's crossings.
    CircleClass* arc =
        Own(new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1.0, 0, 90));
    // The line y = -0.5 meets the unit circle at x = -0.866 and 0.866. Both points lie below the
    // quarter from 0 to 90 degrees, hence none without extension and two with it.
    LineClass* below = Own(new LineClass(Pt3D(-2, -0.5, 0), Pt3D(2, -0.5, 0)));
    CURVE_IntersectObjects(arc, below, 0, pts, &count);
    EXPECT_EQ(count, 0);
    CURVE_IntersectObjects(arc, below, 1, pts, &count);
    EXPECT_EQ(count, 2);
}

TEST_F(CurveIsectTest, PolylineHitsAreBounded) {
    // The second zigzag is the first shifted by half a unit and turned over. They cross once in
    // each unit of x, first at (0.75, 0.5) and then at (1.75, -0.5), which makes 60 crossings.
    std::vector<Pt3D> zig, zag;
    for (int i = 0; i <= 60; ++i) {
        zig.push_back(Pt3D(i, i % 2 ? 1 : -1, 0));
        zag.push_back(Pt3D(i + 0.5, i % 2 ? -1 : 1, 0));
    }
    LineClass* a = Own(new LineClass(zig.data(), static_cast<long>(zig.size())));
    LineClass* b = Own(new LineClass(zag.data(), static_cast<long>(zag.size())));
    Pt3D pts[kCurveIsectMax];
    long count = 0;
    CURVE_IntersectObjects(a, b, 0, pts, &count);
    // The count stops one below the array's size, so the last entry stays unused however many
    // crossings there are.
    EXPECT_EQ(count, kCurveIsectMax - 1);
}

// Makes a B-spline of subtype 3 whose defining points are its control points, and regenerates it
// before handing it out. The caller owns the result and passes it to Own.
BSplClass* ControlCurve(std::vector<Pt3D> const& pts) {
    auto* b = new BSplClass(pts.data(), static_cast<long>(pts.size()), 3);
    b->Regen();
    return b;
}

TEST_F(CurveIsectTest, FairingMovesWithinItsAllowance) {
    std::vector<Pt3D> pts;
    for (int i = 0; i < 12; ++i)
        pts.push_back(Pt3D(i, i % 2 ? 0.3 : -0.3, 0));
    BSplClass* curve = Own(ControlCurve(pts));
    // An allowance of 0 still counts as success but must leave the points exactly as they were,
    // hence the zero tolerance below.
    ASSERT_EQ(CURVE_Fair(curve, 0.0), 1);
    for (int i = 0; i < 12; ++i)
        EXPECT_PT_NEAR(curve->m_pts[i], pts[i].x, pts[i].y, 0, 0);

    ASSERT_EQ(CURVE_Fair(curve, 0.1), 1);
    for (int i = 0; i < 12; ++i)
        EXPECT_LE((curve->m_pts[i] - pts[i]).length(), 0.1 + 1e-12) << i;
    // The end control points may not move at all, whatever the allowance.
    EXPECT_PT_NEAR(curve->m_pts[0], pts[0].x, pts[0].y, 0, 0);
    EXPECT_PT_NEAR(curve->m_pts[11], pts[11].x, pts[11].y, 0, 0);
    // The upper bound alone would also pass if nothing moved. This inner point has to use more
    // than half of its allowance.
    EXPECT_GT((curve->m_pts[5] - pts[5]).length(), 0.05);

    // Other kinds and too few control points are refused.
    LineClass* line = Own(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    EXPECT_EQ(CURVE_Fair(line, 1.0), 0);
    BSplClass* two = Own(ControlCurve({Pt3D(0, 0, 0), Pt3D(1, 0, 0)}));
    EXPECT_EQ(CURVE_Fair(two, 1.0), 0);
}

TEST_F(CurveIsectTest, FairingManyControlPoints) {
    std::vector<Pt3D> pts;
    for (int i = 0; i < 1500; ++i)
        pts.push_back(Pt3D(i * 0.01, std::sin(i * 0.3) * 0.01, 0));
    BSplClass* curve = Own(ControlCurve(pts));
    ASSERT_EQ(CURVE_Fair(curve, 0.001), 1);
    // Fairing must not change the number of points; the loop below indexes up to 1,500 on that
    // ground.
    ASSERT_EQ(curve->NumDefPts, 1500);
    for (int i = 0; i < 1500; ++i)
        EXPECT_LE((curve->m_pts[i] - pts[i]).length(), 0.001 + 1e-12);
}

TEST_F(CurveIsectTest, SplinesFromPoints) {
    Pt3D pts[6] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
    CurveClass* curve = nullptr;
    // The third argument is the subtype of the spline to make, as the checks on m_flags.subtype
    // show.
    ASSERT_EQ(CURVE_MakeSplineCurve(pts, 4, 1, &curve), 1);
    Own(curve);
    EXPECT_EQ(curve->m_flags.subtype, 1);
    Pt3D p;
    curve->CalcOnePoint(1, 1, &p, nullptr);
    EXPECT_PT_NEAR(p, 3, 1, 0, 1e-6);
    CurveClass* bez = nullptr;
    EXPECT_EQ(CURVE_MakeSplineCurve(pts, 4, 4, &bez), 0); // answers 0, yet makes the spline
    ASSERT_NE(bez, nullptr);
    // Ownership goes by the pointer and not by the answer; freeing only after a 1 would leak this
    // spline.
    Own(bez);
    EXPECT_EQ(bez->m_flags.subtype, 4);
}

} // namespace

namespace {

TEST_F(CurveIsectTest, PlanesAlignmentAndProjection) {
    LineClass* a = Own(new LineClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1)));
    // b crosses a's start plane (z = 0) at its parameter 0.2: reversed.
    LineClass* b = Own(new LineClass(Pt3D(0, 0, -0.2), Pt3D(0, 1, 0.8)));
    Pt3D hits[10];
    short n = 0;
    // From z = -0.2 to 0.8 the line reaches z = 0 after 0.2 of its length, where y is 0.2 as well.
    ASSERT_EQ(CURVE_PlnIntersection(b, Pt3D(0, 0, 0), Pt3D(0, 0, 1), hits, &n), 1);
    EXPECT_PT_NEAR(hits[0], 0, 0.2, 0, 1e-9);
    // The answer 1 says that b was reversed, in place; its start is now its former end.
    EXPECT_EQ(CURVE_AlignCurves(a, b, 0), 1);
    EXPECT_PT_NEAR(b->m_pts[0], 0, 1, 0.8, 1e-12);
    // Now it crosses at 0.8: left as it is.
    EXPECT_EQ(CURVE_AlignCurves(a, b, 0), 0);
    EXPECT_PT_NEAR(b->m_pts[0], 0, 1, 0.8, 1e-12);

    // A control-point B-spline in a plane parallel to the target keeps its kind.
    Pt3D pts[5] = {{0, 0, 2}, {1, 1, 2}, {2, 0, 2}, {3, 1, 2}, {4, 0, 2}};
    BSplClass* spline = Own(ControlCurve(std::vector<Pt3D>(pts, pts + 5)));
    kvoList in, out;
    in.Add(spline);
    in.Add(a);
    ASSERT_EQ(CURVE_ProjectToPlane(&in, &out, Pt3D(0, 0, 0), Pt3D(0, 0, 1), 0), 1);
    // The line a stands along the plane's normal and shrinks to a point, yet it still yields an
    // entry beside the spline.
    ASSERT_EQ(out.Qty(), 2);
    auto* projected = Own(static_cast<EntData*>(out.Data(0)));
    Own(static_cast<EntData*>(out.Data(1)));
    EXPECT_EQ(projected->m_flags.type, ENT_BSPL);
    EXPECT_EQ(projected->m_flags.subtype, 3);
    Pt3D p;
    static_cast<CurveClass*>(projected)->CalcOnePoint(1, 0.5, &p, nullptr);
    EXPECT_NEAR(p.z, 0.0, 1e-9);
}

} // namespace

namespace {

TEST_F(CurveIsectTest, FairingANurbsCurveKeepsItsKnots) {
    std::vector<Pt3D> pts;
    for (int i = 0; i < 9; ++i)
        pts.push_back(Pt3D(i, i % 2 ? 0.4 : -0.4, 0));
    BSplClass temp(pts.data(), static_cast<long>(pts.size()), 3);
    ASSERT_EQ(temp.Regen(), 1);
    NURBCurveClass nurb;
    ASSERT_EQ(GEI_GetBSplineInfo(&temp, &nurb, 1), 1);
    auto* curve = Own(new ACurveClass(&nurb));
    curve->Regen();
    // The knots are copied out first, so that the later comparison does not depend on storage that
    // fairing could touch.
    const std::vector<double> knots(nurb.m_knots, nurb.m_knots + nurb.m_numKnots);
    ASSERT_EQ(CURVE_Fair(curve, 0.1), 1);
    // The data is fetched again after fairing, since the check concerns what the curve holds now
    // and not the nurb it was built from.
    NURBCurveClass* after = curve->NurbData();
    ASSERT_NE(after, nullptr);
    ASSERT_EQ(after->m_numPoints, 9);
    EXPECT_EQ(std::vector<double>(after->m_knots, after->m_knots + after->m_numKnots), knots);
    double moved = 0;
    for (int i = 0; i < 9; ++i) {
        EXPECT_LE((after->m_points[i] - pts[i]).length(), 0.1 + 1e-12) << i;
        moved += (after->m_points[i] - pts[i]).length();
    }
    // The loop only limits the movement from above; this sum shows that fairing did change the
    // curve.
    EXPECT_GT(moved, 0.1);
}

} // namespace
