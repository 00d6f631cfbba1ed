/*
 * Checks the matrix transform and the subtype query of a view, and that no view is current before
 * a drawing exists.
 */
#include "modeling/display/view.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewClass, ModelToViewByTheViewMatrix) {
    ViewClass v;
    Pt3D pts[2] = {Pt3D(1, 2, 3), Pt3D(0, 0, 0)};
    v.ModToView(2, pts, 0);
    EXPECT_TRUE(pts[0] == Pt3D(1, 2, 3)); // a new view is the identity

    // The point (1, 2, 3) turns to (2, -1, 3), moves to z = 13 and is halved by w = 2.
    Matrix4 m(3, 90);
    m.translate(0, 0, 10);
    m(3, 3) = 2; // homogeneous: divided by w
    v.SetViewMatrix(m);
    v.ModToView(2, pts, 0);
    EXPECT_TRUE(pts[0] == Pt3D(1, -0.5, 6.5));
    EXPECT_TRUE(pts[1] == Pt3D(0, 0, 5));
}

TEST(ViewClass, SubtypeQueries) {
    ViewClass v;
    EXPECT_EQ(v.IsSubType(255), 0);
    v.SetSubType(3);
    EXPECT_EQ(v.IsSubType(255), 3);
    EXPECT_EQ(v.IsSubType(3), 3);
    EXPECT_EQ(v.IsSubType(2), 0);
    EXPECT_EQ(v.IsSubType(0), 0);
}

TEST(ViewClass, NoCurrentViewWithoutADrawing) {
    EXPECT_EQ(curview, nullptr);
    EXPECT_EQ(curDrawView, nullptr);
}

} // namespace
