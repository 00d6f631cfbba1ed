/*
 * Checks the construction plane's default axes and how it turns a model point into plane
 * coordinates.
 */
#include "modeling/cad_entities/core/cplane.h"

#include <gtest/gtest.h>

namespace {

TEST(CPClass, WorldPlaneByDefault) {
    CPClass p;
    EXPECT_TRUE(p.CurLoc() == Pt3D(0, 0, 0));
    EXPECT_TRUE(p.CurXAxis() == Pt3D(1, 0, 0));
    EXPECT_TRUE(p.CurYAxis() == Pt3D(0, 1, 0));
    EXPECT_TRUE(p.CurNormal() == Pt3D(0, 0, 1));
    Pt3D c;
    p.ModToCon(Pt3D(1, 2, 3), &c);
    EXPECT_TRUE(c == Pt3D(1, 2, 3));
    EXPECT_EQ(cp, nullptr);
}

TEST(CPClass, PlaneCoordinates) {
    // The front plane through (0, 5, 0): X along world X, normal toward the viewer (-Y).
    CPClass p(Pt3D(0, 5, 0), Pt3D(2, 0, 0), Pt3D(0, -3, 0));
    EXPECT_TRUE(p.CurXAxis() == Pt3D(1, 0, 0));
    EXPECT_TRUE(p.CurNormal() == Pt3D(0, -1, 0));
    EXPECT_TRUE(p.CurYAxis() == Pt3D(0, 0, 1));
    Pt3D c;
    p.ModToCon(Pt3D(4, 2, 7), &c);
    // From the origin (0, 5, 0) the point is offset (4, -3, 7); its dot products with X, Y and the
    // normal give 4, 7 and 3.
    EXPECT_TRUE(c == Pt3D(4, 7, 3));
}

} // namespace
