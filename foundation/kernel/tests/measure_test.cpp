// Areas, planar-face properties and the findings of the edge and face checks.

#include <algorithm>
#include <cmath>
#include <vector>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Ax1.hxx>

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_check.h"
#include "foundation/kernel/api_measure.h"
#include "foundation/kernel/testing/unsound_bodies.h"

#include "foundation/kernel/tests/kernel_test_util.h"

namespace {

using MeasureTest = KernelTest;

constexpr double kPi = 3.14159265358979323846;

TEST_F(MeasureTest, AreasCountEveryFaceOnceInModelSpace) {
    BODY* block = make_block(1, 2, 3);
    BODY* cylinder = make_cylinder(1, 0, 2);
    BODY* moved = make_block(1, 2, 3);
    // Moving the block must not change its area, so the moved copy expects the same 22 as the
    // block at rest.
    ASSERT_TRUE(api_apply_transf(moved, translate_transf(SPAvector(10, -4, 7))).ok());
    // The 1 x 2 x 3 block has 2 * (2 + 6 + 3) = 22. The cylinder has 4 pi on its side and pi on
    // either end, 6 pi together. The single-face cases depend on the order of faces_of: index 1 of
    // the block has to be a 1 x 2 face, index 0 of the cylinder the curved side.
    struct Case {
        const char* name;
        ENTITY* entity;
        double area;
    } cases[] = {
        {"block", block, 2 * (2 + 6 + 3)},
        {"moved block", moved, 2 * (2 + 6 + 3)},
        {"one face of it", faces_of(block)[1], 2},
        {"cylinder", cylinder, 2 * kPi * 2 + 2 * kPi},
        {"its side", faces_of(cylinder)[0], 4 * kPi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both start at -1, a value no valid answer has, so an output the call leaves unset fails
        // the checks below.
        double area = -1, achieved = -1;
        ASSERT_TRUE(api_ent_area(c.entity, 0.001, area, achieved).ok());
        // The tolerance grows with the expected area: 0.022 for the whole block, 0.002 for its 1 x
        // 2 face.
        EXPECT_NEAR(area, c.area, 1e-3 * c.area);
        EXPECT_GE(achieved, 0.0);
        EXPECT_LE(achieved, 0.01);
    }
}

TEST_F(MeasureTest, WhatHasNoFacesHasNoArea) {
    BODY* block = make_block(1, 1, 1);
    double area = 5, achieved = 5;
    // The parameter is a plain ENTITY, so an edge compiles and has to be turned away at run time.
    EXPECT_FALSE(api_ent_area(edges_of(block)[0], 0.001, area, achieved).ok());
    EXPECT_FALSE(api_ent_area(nullptr, 0.001, area, achieved).ok());
    EXPECT_EQ(area, 5) << "a refused request leaves the answer";
}

TEST_F(MeasureTest, APlanarFaceGivesItsCentroidMomentsAndAxes) {
    // The top face of a 4 x 2 block moved by (1, 2, 3): a 4 x 2 rectangle centred at (1, 2, 4).
    BODY* block = make_block(4, 2, 2);
    ASSERT_TRUE(api_apply_transf(block, translate_transf(SPAvector(1, 2, 3))).ok());
    planar_face_props p;
    // The cast is not checked at run time, so index 1 must be a face, and here the top one, for
    // the numbers below to hold.
    ASSERT_TRUE(api_planar_face_pr(static_cast<FACE*>(faces_of(block)[1]), 0.001, p).ok());
    EXPECT_NEAR(p.area, 8, 1e-9);
    EXPECT_NEAR(p.centroid.x(), 1, 1e-9);
    EXPECT_NEAR(p.centroid.y(), 2, 1e-9);
    EXPECT_NEAR(p.centroid.z(), 4, 1e-9);
    // About the long axis (x) the moment is b h^3 / 12 = 4 * 8 / 12; about y 2 * 64 / 12.
    EXPECT_NEAR(p.moments[0], 4.0 * 8.0 / 12.0, 1e-6);
    // Moments and axes are paired by index, the smaller first: 2.667 with x, 10.667 with y.
    // Swapping either array without the other breaks the pairing.
    EXPECT_NEAR(p.moments[1], 2.0 * 64.0 / 12.0, 1e-6);
    // An axis and its opposite describe the same principal direction, so the sign is left free.
    EXPECT_NEAR(std::fabs(p.axes[0].x()), 1, 1e-9);
    EXPECT_NEAR(std::fabs(p.axes[1].y()), 1, 1e-9);
    EXPECT_NEAR(p.axes[0].z(), 0, 1e-9) << "the axes lie in the face's plane";
    EXPECT_NEAR(p.axes[1].z(), 0, 1e-9);
}

TEST_F(MeasureTest, ACurvedFaceHasNoPlanarProperties) {
    BODY* cylinder = make_cylinder(1, 0, 2);
    planar_face_props p;
    // The 7 is a marker: if it is still there after a refusal, the call wrote nothing to the area.
    p.area = 7;
    // The entity really is a face, so the cast is valid; what gets refused is its curved surface.
    EXPECT_FALSE(api_planar_face_pr(static_cast<FACE*>(faces_of(cylinder)[0]), 0.001, p).ok());
    EXPECT_EQ(p.area, 7);
    EXPECT_FALSE(api_planar_face_pr(nullptr, 0.001, p).ok());
    EXPECT_EQ(p.area, 7);
}

TEST_F(MeasureTest, EdgeAndFaceChecksNumberTheirFindings) {
    BODY* block = make_block(1, 1, 1);
    std::vector<int> statuses;
    ASSERT_TRUE(api_check_edge(static_cast<EDGE*>(edges_of(block)[3]), statuses).ok());
    ASSERT_TRUE(api_check_face(static_cast<FACE*>(faces_of(block)[2]), statuses).ok());
    EXPECT_TRUE(statuses.empty()) << "a sound block has nothing to report";

    BODY* bad = make_unsound_edge();
    // The outcome says whether the check ran, the list what it found, so an unsound edge still
    // answers ok.
    ASSERT_TRUE(api_check_edge(static_cast<EDGE*>(edges_of(bad)[0]), statuses).ok());
    // This has to stop the test, since back() on an empty vector is undefined.
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back(), check_vertex_off);
    // Looking at the last entry alone would miss a repeated number, hence the count over the whole
    // list.
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), check_vertex_off), 1)
        << "each number once";
}

// The typed pointers leave only a missing entity to refuse (a face passed as an edge would be
// undefined before the call).
TEST_F(MeasureTest, ChecksRefuseAMissingEntity) {
    std::vector<int> statuses;
    EXPECT_FALSE(api_check_edge(nullptr, statuses).ok());
    EXPECT_FALSE(api_check_face(nullptr, statuses).ok());
    EXPECT_TRUE(statuses.empty());
}

// A closed loop of four cubic pieces that meet only tangentially, as one B-spline edge: the faces
// swept from it measure as the section says (Pappus for the turn), where the plain adaptive
// rule was off by 6 % on the prism and 30 % on the turn.
TEST_F(MeasureTest, BodiesSweptFromATangentJoinedSplineMeasureAsTheirSection) {
    const gp_Pnt p[4] = {gp_Pnt(-3, -2.5, 0), gp_Pnt(-1, -2.5, 0), gp_Pnt(-0.8, -1.5, 0),
                         gp_Pnt(-2.5, -1.3, 0)};
    GeomConvert_CompCurveToBSplineCurve joined;
    for (int i = 0; i < 4; ++i) {
        const gp_Pnt a = p[i], b = p[(i + 1) % 4];
        // The tangent at a corner is a sixth of the vector from the corner before it to the one
        // after. For i = 0, ta = (p[1] - p[3]) / 6 = (0.25, -0.2). The tb of one piece equals the
        // ta of the next, which makes the joints tangent. Adding 3 modulo 4 steps back one corner
        // without a negative index.
        const gp_Vec ta = gp_Vec(p[(i + 3) % 4], b) / 6, tb = gp_Vec(a, p[(i + 2) % 4]) / 6;
        TColgp_Array1OfPnt poles(1, 4);
        poles(1) = a;
        poles(2) = a.Translated(ta);
        poles(3) = b.Translated(-tb);
        poles(4) = b;
        // Add answers false when a piece does not touch the curve built so far within the
        // tolerance, so the pieces must be added in loop order.
        ASSERT_TRUE(
            joined.Add(GeomConvert::CurveToBSplineCurve(new Geom_BezierCurve(poles)), 1e-7));
    }
    const TopoDS_Wire wire =
        BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(joined.BSplineCurve()).Edge()).Wire();
    // The true asks for a plane only: the face is built if the wire is planar.
    const TopoDS_Face section = BRepBuilderAPI_MakeFace(wire, true).Face();
    // The section by a fine polygon of the loop (shoelace), and its perimeter.
    double a = 0, cx = 0, perimeter = 0;
    const Handle(Geom_BSplineCurve) loop = joined.BSplineCurve();
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
        const double t0 =
            loop->FirstParameter() + (loop->LastParameter() - loop->FirstParameter()) * i / n;
        const double t1 =
            loop->FirstParameter() + (loop->LastParameter() - loop->FirstParameter()) * (i + 1) / n;
        const gp_Pnt u = loop->Value(t0), v = loop->Value(t1);
        // Twice the signed area of the triangle from the origin to this chord; the sum over the
        // loop is twice the section's area.
        const double cross = u.X() * v.Y() - v.X() * u.Y();
        a += cross;
        cx += (u.X() + v.X()) * cross;
        perimeter += u.Distance(v);
    }
    // The sign of a depends on which way the loop runs, so the area takes its absolute value. The
    // centroid is cx / (6 * (a / 2)) = cx / (3 * a), where the sign cancels out.
    const double area = std::fabs(a / 2), centre = cx / (3 * a);
    BODY* prism = kernel::create_body(BRepPrimAPI_MakePrism(section, gp_Vec(0, 0, 4)).Shape());
    // The axis is the line x = -5 parallel to y. The section lies wholly to its right, so the
    // centroid travels a circle of radius centre + 5, as Pappus needs. With no angle given the
    // turn is a full one.
    BODY* turn = kernel::create_body(
        BRepPrimAPI_MakeRevol(section, gp_Ax1(gp_Pnt(-5, 0, 0), gp_Dir(0, 1, 0))).Shape());
    EXPECT_NEAR(volume_of(prism), 4 * area, 1e-4 * area);
    EXPECT_NEAR(volume_of(turn), 2 * kPi * (centre + 5) * area, 1e-3 * area);
    double total = -1, achieved = -1;
    ASSERT_TRUE(api_ent_area(prism, 0.001, total, achieved).ok());
    // Two end faces, plus a side as long as the perimeter and 4 high.
    EXPECT_NEAR(total, 2 * area + 4 * perimeter, 1e-3 * total);
}

} // namespace
