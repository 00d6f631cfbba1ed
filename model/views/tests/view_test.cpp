/*
 * Checks ViewClass by itself, with no drawing loaded: points go from model to view space through
 * the view matrix, then to window pixels through the scale, viewMin and the window edges, and back
 * again. Tables of named cases hold inputs and expected results, and SCOPED_TRACE puts the case
 * into a failure message. The state shared between tests is global, so a test that reads the
 * printing flag points globals at a local object first and clears the pointer before that object
 * dies.
 */
#include "model/views/view.h"

#include "model/globals/globals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

TEST(ViewClass, ModelToViewByTheViewMatrix) {
    ViewClass v;
    Pt3D pts[2] = {Pt3D(1, 2, 3), Pt3D(0, 0, 0)};
    v.ModToView(2, pts, 0);
    EXPECT_TRUE(pts[0] == Pt3D(1, 2, 3)); // a new view is the identity

    // The quarter turn about axis 3 takes (1, 2, 3) to (2, -1, 3), the translation lifts z to 13,
    // and w = 2 halves it all to (1, -0.5, 6.5). The origin shows the translation alone: 10 / 2 =
    // 5.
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
    // 255 asks for whatever subtype is set, with 0 for none; another number answers itself on a
    // match and 0 otherwise, so the result serves as both a test and a value.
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

// A view of pixel-sized units: the window 400 x 300 shows view x 0..400, y 0..300.
ViewClass PixelView() {
    ViewClass v;
    v.SetWinLimits(0, 0, 400, 300);
    v.viewMin = Pt3D(0, 0, -1000);
    v.viewMax = Pt3D(400, 300, 1000);
    return v;
}

TEST(ViewClass, PixelsAreRoundedAndClamped) {
    struct Case {
        const char* name;
        double x;
        bool printing;
        short viewToWin; // ViewToWin's x
        short modToWin;  // ModToWin's x, clamped to the 16-bit range only
    };
    // The half is added before truncating towards zero: 10.4 gives 10.9 and so 10, -0.7 gives -0.2
    // and so 0. Far out, ViewToWin stops at 16000, or at 32700 when printing, while ModToWin
    // ignores the flag.
    const Case cases[] = {
        {"inside", 10.4, false, 10, 10},
        {"left of the window", -0.7, false, 0, 0},
        {"half up", 10.5, false, 11, 11},
        {"half a pixel below -16000", -16000.7, false, -16000, -16000},
        {"far right", 40000, false, 16000, 32735},
        {"far right printing", 40000, true, 32700, 32735},
        {"far left", -40000, false, -16000, -32736},
    };
    GlobalClass g;
    globals = &g;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g.m_printing = c.printing;
        ViewClass v = PixelView();
        short wx = 0, wy = 0;
        v.ViewToWin(c.x, 0, 0, &wx, &wy);
        EXPECT_EQ(wx, c.viewToWin);
        EXPECT_EQ(wy, 299) << "300 - 0.5, truncated";
        v.ModToWin(Pt3D(c.x, 0, 0), &wx, &wy);
        EXPECT_EQ(wx, c.modToWin);
    }
    globals = nullptr;
}

// The pixel of a view point is the one the rounding in doubles gives: the half-up distance
// added to the window's edge (taken from it for y), the sum truncated towards zero in the 16-bit
// range, then the drawn range. Every input below, far, negative, at halves, NaN and infinite,
// under several edges and scales.
TEST(ViewClass, PixelsAreThoseOfTheRoundingInDoubles) {
    // NaN fails v == v and becomes 0. The limits are compared in double because casting an
    // out-of-range double to short is undefined.
    auto toShort = [](double v) -> short {
        if (!(v == v)) return 0;
        if (v > 32735) return 32735;
        if (v < -32736) return -32736;
        return static_cast<short>(v);
    };
    const double inf = std::numeric_limits<double>::infinity();
    // From 2^52 on a double has no fraction, and 2^63 no longer fits a signed 64-bit integer, so
    // these values would expose a careless shortcut through integers.
    const double values[] = {0.0,
                             -0.0,
                             0.49999999999999994,
                             0.5,
                             -0.5,
                             -0.7,
                             10.5,
                             -10.5,
                             16000.4,
                             -16000.6,
                             32767,
                             -32769,
                             1e9,
                             -1e9,
                             0x1p52 + 2,
                             -0x1p52 - 2,
                             0x1p62,
                             -0x1p62,
                             0x1p63,
                             -0x1p63,
                             1e300,
                             -1e300,
                             inf,
                             -inf,
                             std::numeric_limits<double>::quiet_NaN(),
                             1e-300};
    const short edges[] = {0, 7, -5, 300, -32768, 32767};
    const double scales[] = {1.0, 3.25, -2.0};
    GlobalClass g;
    globals = &g;
    for (bool printing : {false, true}) {
        g.m_printing = printing;
        const short lim = printing ? 32700 : 16000;
        auto drawn = [lim](short v) { return std::clamp<short>(v, short(-lim), lim); };
        for (short edge : edges)
            for (double scale : scales)
                for (double x : values) {
                    SCOPED_TRACE(::testing::Message() << "edge " << edge << " scale " << scale
                                                      << " x " << x << " printing " << printing);
                    ViewClass v = PixelView();
                    v.SMinX = edge;
                    v.SMaxY = edge;
                    v.xScale = v.yScale = scale;
                    v.viewMin = Pt3D(1.5, -2.5, -1000);
                    short wx = 0, wy = 0;
                    v.ViewToWin(x, x, 0, &wx, &wy);
                    // The brackets fix the order of the floating-point steps: the half joins the
                    // distance first, then the edge. For x = 10.5, edge 7 and scale 1 this gives 7
                    // + 9.5 = 16.5, pixel 16, and for y 7 - 13.5 = -6.5, pixel -6.
                    const double fx = edge + ((x - 1.5) * scale + 0.5);
                    const double fy = edge - ((x + 2.5) * scale + 0.5);
                    EXPECT_EQ(wx, drawn(toShort(fx)));
                    EXPECT_EQ(wy, drawn(toShort(fy)));
                }
    }
    globals = nullptr;
}

// The half-up distance is placed against the window's edge before the truncation: a y of 10.2
// over a bottom row of 400 is trunc(400 - 10.7) = 389, not 400 - trunc(10.7).
TEST(ViewClass, APixelIsTheEdgeAndTheDistanceTruncatedTogether) {
    struct Case {
        const char* name;
        short left, bottom;
        double x, y;
        short wx, wy;
    };
    // With the left edge at -5, -5 + 2.7 = -2.3 gives -2, where -5 + trunc(2.7) would be -3. Above
    // the top edge 400 - 401.5 = -1.5 gives -1, so a pixel may lie outside the window.
    const Case cases[] = {
        {"y above a row", 0, 400, -10.7, 10.2, -10, 389},
        {"y on a row", 0, 400, 0, 10, 0, 389},
        {"y on the half", 0, 400, 0, 9.5, 0, 390},
        {"just below the top edge", 0, 400, 0, 400.2, 0, 0},
        {"above the top edge", 0, 400, 0, 401, 0, -1},
        {"left edge left of zero", -5, 400, 2.2, 0, -2, 399},
        {"left of the left edge", 5, 400, -3.2, 0, 2, 399},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewClass v;
        v.SetWinLimits(c.left, 0, 800, c.bottom);
        v.viewMin = Pt3D(0, 0, -1000);
        v.viewMax = Pt3D(800, 400, 1000);
        short wx = 0, wy = 0;
        v.ViewToWin(c.x, c.y, 0, &wx, &wy);
        EXPECT_EQ(wx, c.wx);
        EXPECT_EQ(wy, c.wy);
        wx = wy = 0;
        v.ModToWin(Pt3D(c.x, c.y, 0), &wx, &wy);
        EXPECT_EQ(wx, c.wx);
        EXPECT_EQ(wy, c.wy);
    }
}

TEST(ViewClass, WindowAndViewRoundTrip) {
    ViewClass v = PixelView();
    v.xScale = v.yScale = 2;
    v.viewMin = Pt3D(-10, -20, -1000);
    double x, y, z;
    // The casts pick the overload for short pixels. x = -10 + 40 / 2 = 10, and y counts from the
    // bottom edge: -20 + (300 - 100) / 2 = 80.
    v.WinToView(static_cast<short>(40), static_cast<short>(100), &x, &y, &z);
    EXPECT_DOUBLE_EQ(x, 10);
    EXPECT_DOUBLE_EQ(y, 80);
    EXPECT_DOUBLE_EQ(z, 0);
    double wx, wy;
    // The overload with double results adds no half pixel and does not truncate, which is what
    // lets the round trip return the starting pixel.
    v.ViewToWin(x, y, 0.0, &wx, &wy);
    EXPECT_DOUBLE_EQ(wx, 40);
    EXPECT_DOUBLE_EQ(wy, 100);
}

TEST(ViewClass, PerspectiveProjectsOnlyPointsInFrontOfTheEye) {
    struct Case {
        const char* name;
        double z;
        bool projected;
    };
    // A point within about 0.001 of the eye, or behind it, is left as it is, which avoids dividing
    // by a distance near zero. At z = 0.9999 the distance is 0.0011 and x = 300 lands at 200 + 100
    // * 1.001 / 0.0011 = 91200.
    const Case cases[] = {{"0.001 in front", 1.0, false},
                          {"0.0011 in front", 1.001 - 0.0011, true},
                          {"behind the eye", 1.5, false},
                          {"on the plane", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewClass v = PixelView();
        v.eyeDistance = 1.001; // perspective on, eye at (200, 150, 1.001)
        Pt3D p(300, 150, c.z);
        v.ModToView(1, &p, 0);
        const double d = 1.001, zd = c.z - d;
        const double expected = c.projected ? (200 * c.z - d * 300) / zd : 300;
        EXPECT_NEAR(p.x, expected, 1e-9);
        EXPECT_DOUBLE_EQ(p.z, c.z);
    }
}

TEST(ViewClass, PerspectiveSwitchAndFocalLength) {
    ViewClass v;
    // The sign of eyeDistance is the switch and its size the focal length: above zero is on, below
    // is off. Turning -0.0 on leaves nothing above zero, so perspective stays off.
    v.eyeDistance = -0.0;
    v.Perspective(1);
    EXPECT_FALSE(v.Perspective());
    v.eyeDistance = -100;
    // FocalLength takes the size of its argument and keeps the switch: 150 while off stores -150,
    // and -80 while on stores 80.
    v.FocalLength(150);
    EXPECT_DOUBLE_EQ(v.eyeDistance, -150);
    v.Perspective(1);
    EXPECT_DOUBLE_EQ(v.eyeDistance, 150);
    v.FocalLength(-80);
    EXPECT_DOUBLE_EQ(v.eyeDistance, 80);
    v.eyeDistance = 0;
    // Reading the focal length can also write: a zero distance is replaced by 100, stored as -100
    // so that perspective stays off.
    EXPECT_DOUBLE_EQ(v.FocalLength(), 100);
    EXPECT_DOUBLE_EQ(v.eyeDistance, -100);
}

TEST(ViewClass, WinToModIsTheSameWithAndWithoutPerspective) {
    ViewClass v = PixelView();
    v.MakeView(Pt3D(10, 20, 30), Pt3D(1, 2, 3), Pt3D(0, 0, 1));
    double a[3], b[3];
    // The way back from a pixel leaves the projection out, so both readings must give the same
    // model point.
    v.WinToMod(static_cast<short>(123), static_cast<short>(45), &a[0], &a[1], &a[2]);
    v.Perspective(1);
    v.eyeDistance = 100;
    v.WinToMod(static_cast<short>(123), static_cast<short>(45), &b[0], &b[1], &b[2]);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-9);
}

TEST(ViewClass, ScaleInPercent) {
    ViewClass v;
    EXPECT_EQ(v.GetScale(), 0); // SMinX = SMaxX
    v.SetWinLimits(0, 0, 720, 360);
    v.viewMin = Pt3D(0, 0, 0);
    v.viewMax = Pt3D(5, 5, 0);
    EXPECT_DOUBLE_EQ(v.GetScale(), 200); // 720 px over 5 in at 72 dpi
}

bool Near(Pt3D const& a, Pt3D const& b, double tol = 1e-4) {
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}

TEST(ViewClass, StandardOrientations) {
    struct Case {
        int id;
        short aero;
        Pt3D eye;
        Pt3D up;
    };
    // The aero flag moves the eye of id 1 from +x to +y. An up of Pt3D() means that the case does
    // not check it. The eye of id 39 is 500 from the origin, like those on the axes, since its
    // squares add up to about 250000.
    const Case cases[] = {
        {1, 0, Pt3D(500, 0, 0), Pt3D(0, 0, 1)},  {1, 1, Pt3D(0, 500, 0), Pt3D(0, 0, 1)},
        {2, 0, Pt3D(0, -500, 0), Pt3D(0, 0, 1)}, {3, 0, Pt3D(0, 0, 500), Pt3D(0, 1, 0)},
        {4, 0, Pt3D(-500, 0, 0), Pt3D(0, 0, 1)}, {5, 0, Pt3D(0, 500, 0), Pt3D(0, 0, 1)},
        {6, 0, Pt3D(0, 0, -500), Pt3D(0, 1, 0)}, {7, 0, Pt3D(500, -500, 500), Pt3D()},
        {7, 1, Pt3D(-500, -500, 500), Pt3D()},   {30, 0, Pt3D(500, 500, 500), Pt3D()},
        {37, 0, Pt3D(-500, -500, -500), Pt3D()}, {39, 0, Pt3D(382.1755, -256.2, 195.712), Pt3D()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " aero " << c.aero);
        ViewClass v;
        ASSERT_EQ(v.MakeView(c.id, c.aero), 1);
        EXPECT_TRUE(Near(v.eyePt, c.eye, 1e-3));
        EXPECT_TRUE(Near(v.refPt, Pt3D(0, 0, 0)));
        if (c.up.length() > 0) {
            EXPECT_TRUE(Near(v.upPt, c.up));
        }
        // The eye maps onto the view's z axis, towards the viewer.
        Pt3D e = v.eyePt;
        v.ModToView(1, &e, 0);
        EXPECT_NEAR(e.x, 0, 1e-6);
        EXPECT_NEAR(e.y, 0, 1e-6);
        EXPECT_GT(e.z, 0);
    }
    ViewClass a, b;
    a.MakeView(8, 0);
    b.MakeView(39, 0);
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            EXPECT_DOUBLE_EQ(a.viewMatrix(r, k), b.viewMatrix(r, k));
}

TEST(ViewClass, UnknownOrientationIdKeepsTheView) {
    ViewClass v;
    v.MakeView(3, 0);
    const Pt3D eye = v.eyePt;
    EXPECT_EQ(v.MakeView(99, 0), 0);
    EXPECT_TRUE(Near(v.eyePt, eye));
}

TEST(ViewClass, UpAlongTheViewingDirectionIsReplaced) {
    struct Case {
        const char* name;
        Pt3D up;
    };
    // An up parallel to the line of sight has no part across it, so no sideways axis can be
    // derived; the x axis takes its place, whichever way the up pointed.
    const Case cases[] = {{"up along the view", Pt3D(0, 0, 1)},
                          {"up against the view", Pt3D(0, 0, -1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewClass v;
        v.MakeView(Pt3D(0, 0, -10), Pt3D(0, 0, 0), c.up);
        EXPECT_TRUE(Near(v.upPt, Pt3D(1, 0, 0)));
        // The matrix is a proper rotation: the inverse takes view points back.
        Pt3D p(1, 2, 3);
        v.ModToView(1, &p, 0);
        double x, y, z;
        v.ViewToMod(p.x, p.y, p.z, &x, &y, &z);
        EXPECT_TRUE(Near(Pt3D(x, y, z), Pt3D(1, 2, 3), 1e-9));
    }
}

TEST(ViewClass, CopiesOfTheDataRestoreAView) {
    ViewClass v = PixelView();
    // This copies only the ViewStruct part of the view, and the assignment below writes only that
    // part back. UpdateExtents changes the window and moves prevIndex on, so both must return, to
    // 400 and 0.
    const ViewStruct saved = v;
    v.UpdateExtents(Pt3D(0, 0, 0), Pt3D(10, 10, 0));
    static_cast<ViewStruct&>(v) = saved;
    EXPECT_DOUBLE_EQ(v.viewMax.x, 400);
    EXPECT_EQ(v.prevIndex, 0);
}

} // namespace
