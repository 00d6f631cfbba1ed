// Distances between drawing entities and curves from law expressions, through the modeler.

#include <cmath>

#include "model/curves/point.h"
#include "model/modeler/gei_curve_constructions.h"
#include "model/modeler/gei_entity_relations.h"
#include "model/modeler/tests/curves_test_util.h"

namespace {

using namespace curves_test;
using RelationsTest = CurvesTest;

// The geometry is simple enough to work out by hand. The line b stands at x = 4 and starts 3 above
// a, so the nearest pair is an inner point of a, (4, 0, 0), and the start of b, (4, 3, 0).
TEST_F(RelationsTest, DistanceBetweenCurvesAndPoints) {
    LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    LineClass* b = Line(Pt3D(4, 3, 0), Pt3D(4, 8, 0));
    Pt3D pa, pb;
    double d = -1;
    ASSERT_EQ(GEI_EntityDistance(a, b, &pa, &pb, &d), 1);
    EXPECT_NEAR(d, 3.0, 1e-9);
    EXPECT_PT_NEAR(pa, 4, 0, 0, 1e-9);
    EXPECT_PT_NEAR(pb, 4, 3, 0, 1e-9);

    auto* point = Own(new PointClass(Pt3D(2, 0, 5)));
    // The points come back in argument order: with the point entity passed first, pb is its foot
    // on the line.
    ASSERT_EQ(GEI_EntityDistance(point, a, &pa, &pb, &d), 1);
    EXPECT_NEAR(d, 5.0, 1e-9);
    EXPECT_PT_NEAR(pb, 2, 0, 0, 1e-9);

    d = 42;
    EXPECT_EQ(GEI_EntityDistance(a, nullptr, &pa, &pb, &d), 0);
    EXPECT_EQ(d, 42);
}

TEST_F(RelationsTest, CrossingLinesMeetAtDistanceZeroAndMeasuringIsNotInterrupted) {
    LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    // This line starts at y = -3, so it passes through a at (4, 0, 0) and both nearest points
    // coincide there.
    LineClass* b = Line(Pt3D(4, -3, 0), Pt3D(4, 8, 0));
    globals->m_interruptOn = 1;
    globals->m_modelerDisplay = 1;
    Pt3D pa, pb;
    double d = -1;
    ASSERT_EQ(GEI_EntityDistance(a, b, &pa, &pb, &d), 1);
    EXPECT_NEAR(d, 0.0, 1e-9);
    EXPECT_PT_NEAR(pa, 4, 0, 0, 1e-9);
    EXPECT_PT_NEAR(pb, 4, 0, 0, 1e-9);
    // The flags are back as they were.
    EXPECT_EQ(globals->m_interruptOn, 1);
    EXPECT_EQ(globals->m_modelerDisplay, 1);
}

TEST_F(RelationsTest, CurveFromALaw) {
    CurveClass* curve = nullptr;
    ASSERT_EQ(GEI_EdgeFromLaw("vec(x, x^2, 0)", 0, 2, &curve), 1);
    ASSERT_NE(curve, nullptr);
    Own(curve);
    EXPECT_EQ(curve->m_flags.type, ENT_BSPL);
    // Each y is compared with the square of the same point's x, so the check holds however t maps
    // onto x. The end points below pin the range 0 to 2.
    for (double t : {0.0, 0.3, 0.5, 1.0}) {
        Pt3D p;
        ASSERT_EQ(curve->CalcOnePoint(1, t, &p, nullptr), 1);
        EXPECT_NEAR(p.y, p.x * p.x, 1e-4) << t;
    }
    Pt3D start, end;
    curve->CalcOnePoint(1, 0, &start, nullptr);
    curve->CalcOnePoint(1, 1, &end, nullptr);
    EXPECT_PT_NEAR(start, 0, 0, 0, 1e-6);
    EXPECT_PT_NEAR(end, 2, 4, 0, 1e-6);

    // A refused law is reported once and makes nothing.
    curve = reinterpret_cast<CurveClass*>(0x1);
    // The pointer goes in non-null, so a null afterwards shows that the call itself cleared it.
    EXPECT_EQ(GEI_EdgeFromLaw("vec(x, x^", 0, 1, &curve), 0);
    EXPECT_EQ(curve, nullptr);
    EXPECT_EQ(boxes.size(), 1u);
}

} // namespace
