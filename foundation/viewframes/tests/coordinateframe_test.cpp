/*
 * Checks the vector and matrix arithmetic, then single frames, then the standard views built on
 * them. Expected axes are written out as numbers and compared with the orientation's columns.
 * Tolerance 0 is used where the arithmetic is exact or both sides come from the same computation,
 * and about 1e-15 where roots and divisions round. Looser limits allow for the distance being
 * stored as a float.
 */
#include "foundation/viewframes/coordinateframe.h"
#include "foundation/viewframes/orient.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using V = Vec3<double>;

// A tolerance of 0 demands equality, yet 0.0 and -0.0 still match because their difference is 0;
// negating an axis does produce -0.0.
void ExpectNear(V const& got, V const& want, double tol, const char* what = "") {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

V Right(CoordinateFrame const& f) {
    return f.orientation.GetCol(0);
}
V Up(CoordinateFrame const& f) {
    return f.orientation.GetCol(1);
}
V Back(CoordinateFrame const& f) {
    return f.orientation.GetCol(2);
}

TEST(Vec3, Arithmetic) {
    V a(3, 4, 0), b(1, 1, 1);
    ExpectNear(a - b, V(2, 3, -1), 0);
    V c = a;
    c -= b;
    ExpectNear(c, V(2, 3, -1), 0);
    EXPECT_EQ(a.Dot(b), 7.0);
    EXPECT_EQ(a.Length(), 5.0);
    V n = a;
    EXPECT_EQ(n.Normalize(), 5.0);
    ExpectNear(n, V(0.6, 0.8, 0), 1e-16);
    V z(0, 0, 0);
    EXPECT_EQ(z.Normalize(), 0.0);
    ExpectNear(z, V(0, 0, 0), 0);
    V keep(7, 7, 7);
    EXPECT_EQ(keep.Normalize(V(0, 0, 0)), 0.0);
    ExpectNear(keep, V(7, 7, 7), 0); // left unchanged
    EXPECT_EQ(keep.Normalize(V(0, 0, -2)), 2.0);
    ExpectNear(keep, V(0, 0, -1), 0);
    V s;
    s.Scale(V(1, -2, 3), 2);
    ExpectNear(s, V(2, -4, 6), 0);
    V x;
    x.Cross(V(1, 0, 0), V(0, 1, 0));
    ExpectNear(x, V(0, 0, 1), 0);
    // Here x is operand and result at once: (0, 0, 1) x (1, 0, 0) comes out as (0, 1, 0) because
    // Cross computes all three components before storing one.
    x.Cross(x, V(1, 0, 0)); // aliasing is safe
    ExpectNear(x, V(0, 1, 0), 0);
}

TEST(Mat3, RowsAndColumns) {
    Mat3<double> m(1, 2, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_EQ(m(1, 2), 6.0);
    m.SetCol(1, V(-1, -2, -3));
    EXPECT_EQ(m(0, 1), -1.0);
    EXPECT_EQ(m(2, 1), -3.0);
    EXPECT_EQ(m(2, 0), 7.0);
    Mat3<double> id = Mat3<double>::Identity();
    EXPECT_EQ(id(0, 0), 1.0);
    EXPECT_EQ(id(0, 1), 0.0);
}

TEST(CoordinateFrame, DefaultFrame) {
    CoordinateFrame f;
    ExpectNear(Right(f), V(1, 0, 0), 0);
    ExpectNear(Back(f), V(0, 0, 1), 0);
    ExpectNear(f.position, V(0, 0, 0), 0);
    EXPECT_EQ(f.distance, 1.0f);
    ExpectNear(f.GetLookVector(), V(0, 0, -1), 0);
}

TEST(CoordinateFrame, ToMatrix4) {
    CoordinateFrame f;
    f.position = V(1, 2, 3);
    // SetView measures its target from the position, so the direction here is (-1, -2, -503),
    // slightly off straight down. The loop below therefore compares with the frame's own
    // orientation, not with Top's exact axes.
    Orient::SetView(f, Orient::Top);
    double m[4][4];
    f.ToMatrix4(m);
    EXPECT_EQ(m[3][0], 1.0);
    EXPECT_EQ(m[3][1], 2.0);
    EXPECT_EQ(m[3][2], 3.0);
    EXPECT_EQ(m[3][3], 1.0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m[i][3], 0.0);
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(m[i][j], f.orientation(i, j));
    }
}

// Each death statement runs in a child process, so the test goes on after the abort. 15 is the
// first value past the last row.
TEST(CoordinateFrameDeathTest, PreconditionsAreAsserted) {
    CoordinateFrame f;
    EXPECT_DEATH(f.ToMatrix4(nullptr), "failed assertion");
    EXPECT_DEATH(Orient::SetView(f, static_cast<Orient::ViewEnum>(15)), "failed assertion");
    EXPECT_DEATH(Orient::SetViewAero(f, static_cast<Orient::ViewEnum>(15)), "failed assertion");
}

// In the first case the view and the hint have a dot product of 1, above 0.99, so X replaces the
// hint: right = (0, 0, 1) x (1, 0, 0) = (0, 1, 0). A view along X rules X out too, and Y takes
// over. The last case has a dot product of -0.995, which tests the limit and the absolute value
// together.
TEST(CoordinateFrame, LookAtReplacesAParallelUpHint) {
    struct Case {
        const char* what;
        V target, up, right, upAxis;
    } cases[] = {
        {"up along the view", V(0, 0, 5), V(0, 0, 1), V(0, 1, 0), V(1, 0, 0)},
        {"up opposite the view", V(0, 0, 5), V(0, 0, -3), V(0, 1, 0), V(1, 0, 0)},
        {"view along X too", V(4, 0, 0), V(1, 0, 0), V(0, 0, 1), V(0, 1, 0)},
        {"view along -X, up opposite", V(-4, 0, 0), V(1, 0, 0), V(0, 0, -1), V(0, 1, 0)},
        {"up nearly opposite", V(0, -10, 0), V(0, 0.995, 0.0998749), V(0, 0, 1), V(1, 0, 0)},
    };
    for (const Case& c : cases) {
        CoordinateFrame f;
        f.position = V(0, 0, 0);
        f.LookAt(c.target, c.up);
        ExpectNear(Right(f), c.right, 1e-15, c.what);
        ExpectNear(Up(f), c.upAxis, 1e-15, c.what);
        EXPECT_NEAR(Right(f).Length(), 1.0, 1e-15) << c.what;
        EXPECT_NEAR(Up(f).Length(), 1.0, 1e-15) << c.what;
    }
}

// The target is 3 from the position but over 10 from the origin, so measuring from the origin
// would fail. The hint's length of 7 must not matter.
TEST(CoordinateFrame, LookAtFromAnOffsetPosition) {
    CoordinateFrame f;
    f.position = V(10, 0, 0);
    f.LookAt(V(10, 3, 0), V(0, 0, 7));
    ExpectNear(f.position, V(10, 0, 0), 0);
    EXPECT_FLOAT_EQ(f.distance, 3.0f);
    ExpectNear(f.GetLookVector(), V(0, 3, 0), 1e-15);
    ExpectNear(Back(f), V(0, -1, 0), 0);
}

struct StandardView {
    int view;
    V right, up, back;
    double distance;
};

// About 0.577, 0.707 and 0.408. They must be defined before the table, which is initialised from
// them in order of definition.
const double kR = 1 / std::sqrt(3.0), kH = std::sqrt(0.5), kS = 1 / std::sqrt(6.0);

// Row 6, worked: the offset (500, -500, 500) has length 500 sqrt(3) = 866.0254. Removing the part
// of (0, 0, 1) along the view leaves (-1/3, 1/3, 2/3), which normalises to (-kS, kS, 2 kS).
const StandardView kSetView[] = {
    {0, V(1, 0, 0), V(0, 0, 1), V(0, -1, 0), 500},
    {1, V(-1, 0, 0), V(0, 0, 1), V(0, 1, 0), 500},
    {2, V(0, -1, 0), V(0, 0, 1), V(-1, 0, 0), 500},
    {3, V(0, 1, 0), V(0, 0, 1), V(1, 0, 0), 500},
    {4, V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), 500},
    {5, V(-1, 0, 0), V(0, 1, 0), V(0, 0, -1), 500},
    {6, V(kH, kH, 0), V(-kS, kS, 2 * kS), V(kR, -kR, kR), 866.0254},
    {7, V(-kH, kH, 0), V(-kS, -kS, 2 * kS), V(kR, kR, kR), 866.0254},
    {8, V(-kH, -kH, 0), V(kS, -kS, 2 * kS), V(-kR, kR, kR), 866.0254},
    {9, V(kH, -kH, 0), V(kS, kS, 2 * kS), V(-kR, -kR, kR), 866.0254},
    {10, V(kH, kH, 0), V(kS, -kS, 2 * kS), V(kR, -kR, -kR), 866.0254},
    {11, V(-kH, kH, 0), V(kS, kS, 2 * kS), V(kR, kR, -kR), 866.0254},
    {12, V(kH, -kH, 0), V(-kS, -kS, 2 * kS), V(-kR, -kR, -kR), 866.0254},
    {13, V(-kH, -kH, 0), V(-kS, kS, 2 * kS), V(-kR, kR, -kR), 866.0254},
};

TEST(Orient, StandardViews) {
    for (const StandardView& s : kSetView) {
        CoordinateFrame f;
        Orient::SetView(f, static_cast<Orient::ViewEnum>(s.view));
        ExpectNear(Right(f), s.right, 1e-15, std::to_string(s.view).c_str());
        ExpectNear(Up(f), s.up, 1e-15, std::to_string(s.view).c_str());
        ExpectNear(Back(f), s.back, 1e-15, std::to_string(s.view).c_str());
        EXPECT_NEAR(f.distance, s.distance, 1e-4) << s.view;
        // The viewer sits at the offset: the look vector points back at the origin.
        V look = f.GetLookVector();
        V viewer(-look.x, -look.y, -look.z);
        ExpectNear(viewer, V(s.back.x * s.distance, s.back.y * s.distance, s.back.z * s.distance),
                   1e-3, std::to_string(s.view).c_str());
    }

    CoordinateFrame front;
    Orient::SetView(front, Orient::Front);
    ExpectNear(front.GetLookVector(), V(0, 500, 0), 1e-12);

    CoordinateFrame oblique;
    Orient::SetView(oblique, Orient::Oblique);
    V e(382.1755, -256.2, 195.712);
    EXPECT_NEAR(oblique.distance, e.Length(), 1e-3);
    V back = e;
    back.Normalize();
    ExpectNear(Back(oblique), back, 1e-15);
    EXPECT_NEAR(Right(oblique).z, 0.0, 1e-15); // the up vector keeps the right axis level
}

TEST(Orient, AerospaceViews) {
    // Front and back lie along X, left and right along Y; top, bottom and view 14 are shared.
    struct Case {
        int view;
        V back;
    } cases[] = {
        {0, V(-1, 0, 0)},      {1, V(1, 0, 0)},      {2, V(0, -1, 0)},       {3, V(0, 1, 0)},
        {4, V(0, 0, 1)},       {5, V(0, 0, -1)},     {6, V(-kR, -kR, kR)},   {7, V(-kR, kR, kR)},
        {8, V(kR, kR, kR)},    {9, V(kR, -kR, kR)},  {10, V(-kR, -kR, -kR)}, {11, V(-kR, kR, -kR)},
        {12, V(kR, -kR, -kR)}, {13, V(kR, kR, -kR)},
    };
    // Only the back axis is compared here; Front's full frame is checked after the loop.
    for (const Case& c : cases) {
        CoordinateFrame f;
        Orient::SetViewAero(f, static_cast<Orient::ViewEnum>(c.view));
        ExpectNear(Back(f), c.back, 1e-15, std::to_string(c.view).c_str());
    }
    CoordinateFrame a;
    Orient::SetViewAero(a, Orient::Front);
    ExpectNear(Right(a), V(0, -1, 0), 1e-15);
    ExpectNear(Up(a), V(0, 0, 1), 1e-15);
    ExpectNear(Back(a), V(-1, 0, 0), 1e-15);

    CoordinateFrame s, t;
    Orient::SetView(s, Orient::Oblique);
    Orient::SetViewAero(t, Orient::Oblique);
    // Both offsets of view 14 are equal, so the two calls do the same arithmetic and must agree
    // exactly.
    ExpectNear(Back(s), Back(t), 0);
}

} // namespace
