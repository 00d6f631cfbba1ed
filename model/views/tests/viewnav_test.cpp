#include "model/globals/globals.h"
#include "model/views/view.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Services of a drawing whose extents (view coordinates) the test sets; repaints and
// mark-changed calls are counted.
struct FakeDrawing {
    static inline Pt3D lo{1e12, 1e12, 1e12}, hi{-1e12, -1e12, -1e12};
    static inline int repaints = 0, marks = 0, extentCalls = 0;
    static inline short scrollH = -1, scrollV = -1;
};

class ViewNav : public ::testing::Test {
protected:
    void SetUp() override {
        FakeDrawing::lo = Pt3D(1e12, 1e12, 1e12);
        FakeDrawing::hi = Pt3D(-1e12, -1e12, -1e12);
        FakeDrawing::repaints = FakeDrawing::marks = FakeDrawing::extentCalls = 0;
        ViewServices s;
        s.markChanged = [] { ++FakeDrawing::marks; };
        s.extents = [](short, Pt3D* lo, Pt3D* hi) {
            ++FakeDrawing::extentCalls;
            *lo = FakeDrawing::lo;
            *hi = FakeDrawing::hi;
        };
        s.repaint = [](ViewClass*, short, short, short, PictClass*) { ++FakeDrawing::repaints; };
        s.setScrollValues = [](short h, short v) {
            FakeDrawing::scrollH = h;
            FakeDrawing::scrollV = v;
        };
        VIEW_SetServices(s);
        view.SetWinLimits(0, 0, 400, 200);
        view.viewMin = Pt3D(0, 0, -1000);
        view.viewMax = Pt3D(400, 200, 1000);
        curDrawView = curview = &view;
    }
    void TearDown() override {
        VIEW_SetServices(ViewServices());
        curDrawView = curview = nullptr;
    }
    void Drawing(Pt3D lo, Pt3D hi) {
        FakeDrawing::lo = lo;
        FakeDrawing::hi = hi;
    }
    ViewClass view;
};

TEST_F(ViewNav, FitKeepsTheAspectAndCentresTheBox) {
    struct Case {
        const char* name;
        Pt3D a, b;
        double scale, xmin, ymin;
    };
    const Case cases[] = {
        {"tall box uses the height", Pt3D(0, 0, 0), Pt3D(10, 100, 0), 2, 5 - 100, 0},
        {"wide box uses the width", Pt3D(0, 0, 0), Pt3D(100, 10, 0), 4, 0, 5 - 25},
        {"corners in any order", Pt3D(100, 10, 0), Pt3D(0, 0, 0), 4, 0, 5 - 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.UpdateExtents(c.a, c.b);
        EXPECT_DOUBLE_EQ(view.xScale, c.scale);
        EXPECT_DOUBLE_EQ(view.yScale, c.scale);
        EXPECT_DOUBLE_EQ(view.viewMin.x, c.xmin);
        EXPECT_DOUBLE_EQ(view.viewMin.y, c.ymin);
        EXPECT_DOUBLE_EQ(view.viewMax.x - view.viewMin.x, 400 / c.scale);
    }
}

TEST_F(ViewNav, EmptyBoxesAndNarrowWindowsChangeNothing) {
    struct Case {
        const char* name;
        short right, bottom;
        Pt3D a, b;
    };
    const Case cases[] = {{"zero box", 400, 200, Pt3D(5, 5, 0), Pt3D(5, 5, 0)},
                          {"window 1 px wide", 1, 200, Pt3D(0, 0, 0), Pt3D(10, 10, 0)},
                          {"window 1 px high", 400, 1, Pt3D(0, 0, 0), Pt3D(10, 10, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.SetWinLimits(0, 0, c.right, c.bottom);
        const ViewStruct before = view;
        view.UpdateExtents(c.a, c.b);
        EXPECT_EQ(view.prevIndex, before.prevIndex);
        EXPECT_EQ(view.viewMin.x, before.viewMin.x);
        EXPECT_EQ(view.oldViewMaxX[0], before.oldViewMaxX[0]);
    }
}

TEST_F(ViewNav, PreviousViewRingWrapsAndToggles) {
    for (int i = 0; i < 9; ++i)
        view.UpdateExtents(Pt3D(0, 0, 0), Pt3D(10.0 + i, 10, 0));
    EXPECT_EQ(view.prevIndex, 1); // the ninth fit overwrote slot 0
    const Pt3D lo = view.viewMin, hi = view.viewMax;
    view.PreviousView(1);
    EXPECT_NE(view.viewMax.x, hi.x);
    view.PreviousView(1);
    EXPECT_DOUBLE_EQ(view.viewMin.x, lo.x);
    EXPECT_DOUBLE_EQ(view.viewMax.x, hi.x);
    EXPECT_DOUBLE_EQ(view.viewMax.y, hi.y);
}

TEST_F(ViewNav, ScrollCodes) {
    struct Case {
        const char* name;
        short vertical;
        double code, result, dx, dy; // result and the move of viewMin
    };
    const Case cases[] = {
        {"query half", 1, 1050, 0.5, 0, 0},  {"query clamps", 1, 1500, 1, 0, 0},
        {"page right", 0, 200, 200, -40, 0}, {"step up", 1, 202, 202, 0, 4},
        {"step down", 1, -202, -202, 0, -4}, {"page left", 0, -200, -200, 40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const Pt3D before = view.viewMin;
        EXPECT_DOUBLE_EQ(view.Scroll(c.vertical, c.code), c.result);
        EXPECT_NEAR(view.viewMin.x - before.x, c.dx, 1e-9);
        EXPECT_NEAR(view.viewMin.y - before.y, c.dy, 1e-9);
    }
}

TEST_F(ViewNav, AbsoluteScrollPlacesTheDrawing) {
    // The window (400 x 200 units) is larger than the drawing (100 x 50).
    Drawing(Pt3D(10, 20, 0), Pt3D(110, 70, 0));
    view.Scroll(1, 0);
    EXPECT_DOUBLE_EQ(view.viewMin.y, 20); // the lower edges meet
    view.Scroll(0, 0);
    EXPECT_DOUBLE_EQ(view.viewMax.x, 110); // the right edges meet
    // A position beyond 1 counts as 1.
    const Pt3D at1 = (view.Scroll(0, 1), view.viewMin);
    view.Scroll(0, 2.5);
    EXPECT_DOUBLE_EQ(view.viewMin.x, at1.x);
}

TEST_F(ViewNav, ScrollBarsFollowTheView) {
    Drawing(Pt3D(0, 0, 0), Pt3D(100, 50, 0));
    view.UpdateScrollValues();
    EXPECT_EQ(FakeDrawing::scrollH, 100);
    EXPECT_EQ(FakeDrawing::scrollV, 0);
}

TEST_F(ViewNav, APageTakesTheDrawingsExtentsOnceAndTheNextPageAnew) {
    GlobalClass g;
    globals = &g;
    ViewServices s = VIEW_Services();
    // A 3D repaint asks for the camera, whose depth range comes from the drawing's extents.
    s.repaint = [](ViewClass* v, short, short, short, PictClass*) {
        ++FakeDrawing::repaints;
        Pt3D eye, target;
        double nearD = 0, farD = 0;
        VIEW_GetEyePtAndLimits(v, eye, target, nearD, farD, 0, 0);
    };
    VIEW_SetServices(s);
    Drawing(Pt3D(0, 0, 0), Pt3D(1000, 50, 0));
    view.Scroll(0, -200);
    EXPECT_EQ(FakeDrawing::repaints, 1);
    EXPECT_EQ(FakeDrawing::extentCalls, 1); // the repaint's walk serves the scroll bars
    EXPECT_EQ(FakeDrawing::marks, 1);       // the move, before its repaint
    const short first = FakeDrawing::scrollH;
    // An edit, a delete or a hidden layer between two pages changes the extents: the next page
    // walks them again and its scroll bars show the new ones, as a lone update does.
    Drawing(Pt3D(0, 0, 0), Pt3D(4000, 50, 0));
    view.Scroll(0, -200);
    EXPECT_EQ(FakeDrawing::extentCalls, 2);
    const short paged = FakeDrawing::scrollH;
    EXPECT_NE(paged, first);
    view.UpdateScrollValues();
    EXPECT_EQ(FakeDrawing::extentCalls, 3);
    EXPECT_EQ(FakeDrawing::scrollH, paged);
    globals = nullptr;
}

TEST_F(ViewNav, AMoveScopeKeepsExtentsPerModeAndViewMatrix) {
    Drawing(Pt3D(0, 0, 0), Pt3D(10, 10, 0));
    auto ask = [](short mode) {
        Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
        VIEW_DrawingExtents(mode, &lo, &hi);
        return hi;
    };
    {
        ViewMoveScope moving;
        ask(2);
        ask(2);
        EXPECT_EQ(FakeDrawing::extentCalls, 1);
        ask(4); // the selection's are its own
        EXPECT_EQ(FakeDrawing::extentCalls, 2);
        // A turned view sees the drawing anew, and so does another view.
        view.MakeView(Pt3D(0, -500, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
        ask(2);
        EXPECT_EQ(FakeDrawing::extentCalls, 3);
        ViewClass other;
        curview = &other;
        ask(2);
        EXPECT_EQ(FakeDrawing::extentCalls, 4);
        curview = &view;
        // A perspective view's coordinates follow more than its matrix.
        view.eyeDistance = 100;
        ask(2);
        ask(2);
        EXPECT_EQ(FakeDrawing::extentCalls, 6);
        view.eyeDistance = -100;
    }
    // Outside a scope every call asks.
    Drawing(Pt3D(0, 0, 0), Pt3D(20, 20, 0));
    EXPECT_DOUBLE_EQ(ask(2).x, 20);
    EXPECT_DOUBLE_EQ(ask(2).x, 20);
    EXPECT_EQ(FakeDrawing::extentCalls, 8);
}

TEST_F(ViewNav, AZoomBringsTheWindowExtentsUpToDateOnceAndLeavesThemSo) {
    static GlobalClass g;
    g.m_extentsStale = 0;
    globals = &g;
    ViewServices s = VIEW_Services();
    // As the entity layer does: a mark makes the window extents stale, and asking for the
    // drawing's extents brings them up to date.
    s.markChanged = [] {
        ++FakeDrawing::marks;
        g.m_extentsStale = 1;
    };
    s.extents = [](short, Pt3D* lo, Pt3D* hi) {
        ++FakeDrawing::extentCalls;
        g.m_extentsStale = 0;
        *lo = FakeDrawing::lo;
        *hi = FakeDrawing::hi;
    };
    s.repaint = [](ViewClass* v, short, short, short, PictClass*) {
        ++FakeDrawing::repaints;
        Pt3D eye, target;
        double nearD = 0, farD = 0;
        VIEW_GetEyePtAndLimits(v, eye, target, nearD, farD, 0, 0);
    };
    VIEW_SetServices(s);
    Drawing(Pt3D(0, 0, 0), Pt3D(1000, 50, 0));
    view.Change(22);
    EXPECT_EQ(FakeDrawing::repaints, 1);
    EXPECT_EQ(FakeDrawing::extentCalls, 1);
    EXPECT_EQ(FakeDrawing::marks, 1);
    EXPECT_EQ(g.m_extentsStale, 0);
    // A page moves the view again: marked, brought up to date, and left so.
    view.Scroll(0, 200);
    EXPECT_EQ(FakeDrawing::marks, 2);
    EXPECT_EQ(FakeDrawing::extentCalls, 2);
    EXPECT_EQ(g.m_extentsStale, 0);
    {
        // Inside a scope a move after the refresh is marked all the same.
        ViewMoveScope moving;
        Pt3D lo, hi;
        VIEW_DrawingExtents(2, &lo, &hi);
        view.UpdateExtents(Pt3D(0, 0, 0), Pt3D(10, 10, 0));
        EXPECT_EQ(FakeDrawing::marks, 3);
        EXPECT_EQ(g.m_extentsStale, 1);
    }
    // A refresh not seen (nothing was stale) is not taken for one.
    {
        ViewMoveScope moving;
        Pt3D lo, hi;
        g.m_extentsStale = 0;
        VIEW_DrawingExtents(2, &lo, &hi);
        view.Change(1);
        EXPECT_EQ(FakeDrawing::marks, 4);
    }
    globals = nullptr;
}

TEST_F(ViewNav, ScaleModes) {
    const double w = view.viewMax.x - view.viewMin.x;
    view.Scale(3, 0); // a factor of 0 means 1
    EXPECT_DOUBLE_EQ(view.viewMax.x - view.viewMin.x, w);
    const ViewStruct before = view;
    view.Scale(1, 5); // only clears the prompt
    EXPECT_EQ(view.prevIndex, before.prevIndex);
    view.Scale(3, 2);
    EXPECT_DOUBLE_EQ(view.viewMax.x - view.viewMin.x, w / 2);
    EXPECT_DOUBLE_EQ(view.xScale, 2);
    view.Scale(4, 1); // 1:1 at 72 dpi
    EXPECT_NEAR(view.xScale, 72, 1e-9);
}

TEST_F(ViewNav, ZoomUpDoublesTheScale) {
    const double s = view.GetScale();
    view.Change(22);
    EXPECT_DOUBLE_EQ(view.GetScale(), 2 * s);
    view.Change(23);
    EXPECT_DOUBLE_EQ(view.GetScale(), s);
}

TEST_F(ViewNav, ZoomOutPairsEachEdgeWithItsOwn) {
    // The picked rectangle lies 100 units inside the left and right edges and 50 inside the top
    // and bottom: those distances are added outside the same edges (pairing the top with the
    // bottom would give -150 to 350).
    view.Zoom(5, 100, 50, 300, 150);
    EXPECT_DOUBLE_EQ(view.viewMin.x, -100);
    EXPECT_DOUBLE_EQ(view.viewMax.x, 500);
    EXPECT_DOUBLE_EQ(view.viewMin.y, -50);
    EXPECT_DOUBLE_EQ(view.viewMax.y, 250);
}

TEST_F(ViewNav, ZoomWindowFitsThePixels) {
    view.Zoom(3, 300, 150, 100, 50);
    EXPECT_DOUBLE_EQ(view.viewMin.x, 100);
    EXPECT_DOUBLE_EQ(view.viewMax.x, 300);
    EXPECT_DOUBLE_EQ(view.viewMin.y, 50);
}

TEST_F(ViewNav, ZoomCursorKeepsThePointUnderTheCursor) {
    double x0, y0, z0, x1, y1, z1;
    view.WinToMod(static_cast<short>(120), static_cast<short>(60), &x0, &y0, &z0);
    view.ZoomCursor(120, 60, 1.25);
    view.WinToMod(static_cast<short>(120), static_cast<short>(60), &x1, &y1, &z1);
    EXPECT_NEAR(x0, x1, 1e-9);
    EXPECT_NEAR(y0, y1, 1e-9);
    EXPECT_DOUBLE_EQ(view.xScale, 1.25);
}

// -1 zooms about the smart cursor's last pixel, and about the drawing's middle while the cursor
// has none.
TEST_F(ViewNav, ZoomCursorWithoutAPixelTakesTheSmartCursorsLastOne) {
    struct Case {
        const char* name;
        bool cursorShown;
        short x, y; // the pixel whose model point stays
    };
    const Case cases[] = {{"the smart cursor's pixel", true, 300, 50},
                          {"no cursor: the middle", false, 200, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewServices s = VIEW_Services();
        s.drawLimits = [](short* l, short* t, short* r, short* b) {
            *l = 0, *t = 0, *r = 400, *b = 200;
            return true;
        };
        s.cursorPixel = c.cursorShown ? [](short* x, short* y) {
            *x = 300, *y = 50;
            return true;
        } : [](short*, short*) { return false; };
        VIEW_SetServices(s);
        view.viewMin = Pt3D(0, 0, -1000);
        view.viewMax = Pt3D(400, 200, 1000);
        view.Change(1);
        double x0, y0, z0, x1, y1, z1;
        view.WinToMod(c.x, c.y, &x0, &y0, &z0);
        view.ZoomCursor(-1, -1, 2);
        view.WinToMod(c.x, c.y, &x1, &y1, &z1);
        EXPECT_NEAR(x0, x1, 1e-9);
        EXPECT_NEAR(y0, y1, 1e-9);
    }
}

TEST_F(ViewNav, ExtentsFitWithMarginsOrGoHome) {
    view.Extents(0, 1); // empty drawing: home, 72 px per unit about the origin
    EXPECT_DOUBLE_EQ(view.xScale, 72);
    EXPECT_NEAR((view.viewMin.x + view.viewMax.x) / 2, 0, 1e-9);
    Drawing(Pt3D(0, 0, 0), Pt3D(100, 10, 0));
    view.Change(25);
    EXPECT_DOUBLE_EQ(view.viewMin.x, -5);
    EXPECT_DOUBLE_EQ(view.viewMax.x, 105);
    // With perspective on the drawing is fitted twice, and perspective stays on.
    view.eyeDistance = 100;
    FakeDrawing::extentCalls = 0;
    view.Extents(0, 0);
    EXPECT_EQ(FakeDrawing::extentCalls, 2);
    EXPECT_TRUE(view.Perspective());
}

TEST_F(ViewNav, RotateTurnsTheCameraAboutAViewAxis) {
    view.MakeView(3, 0);
    const Pt3D eye = view.eyePt;
    view.Rotate(4, Pt3D(0, 0, 0), 30); // not an axis: repaint only
    EXPECT_DOUBLE_EQ(view.eyePt.z, eye.z);
    EXPECT_EQ(FakeDrawing::repaints, 1);
    view.Rotate(2, Pt3D(0, 0, 0), 90); // about the view's up: top becomes a side view
    EXPECT_NEAR(view.eyePt.z, 0, 1e-3);
    EXPECT_NEAR(std::fabs(view.eyePt.x), 500, 1e-3);
}

TEST_F(ViewNav, FlipMirrorsTheEyeThroughTheReference) {
    view.MakeView(Pt3D(10, 20, 30), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    view.Flip();
    EXPECT_NEAR(view.eyePt.x, -10, 1e-4);
    EXPECT_NEAR(view.eyePt.z, -30, 1e-4);
}

TEST_F(ViewNav, UnknownCommandsOnlyMarkChanged) {
    const ViewStruct before = view;
    view.Change(7);
    EXPECT_EQ(FakeDrawing::repaints, 0);
    EXPECT_EQ(FakeDrawing::marks, 1);
    EXPECT_EQ(view.viewMin.x, before.viewMin.x);
}

TEST_F(ViewNav, FieldOfViewSetsTheWindow) {
    view.MakeView(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    view.SetFieldOfView(2 * std::atan(0.5)); // half of the height is 50
    EXPECT_NEAR(view.viewMax.y - view.viewMin.y, 100, 1e-4);
    EXPECT_NEAR(view.ZoomFieldOfView(0), 2 * std::atan(0.5), 1e-6);
}

TEST_F(ViewNav, EyePointAndDepthRangeFollowTheDrawing) {
    GlobalClass g;
    globals = &g;
    view.MakeView(Pt3D(0, 0, 500), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    Drawing(Pt3D(-10, -10, -5), Pt3D(10, 10, 5)); // 10 deep: grown by 2.5 on each side
    struct Case {
        const char* name;
        double eyeDistance;
        short perspective;
        double nearD, farD;
    };
    const Case cases[] = {{"parallel", -100, 0, 492.5, 507.5},
                          {"perspective", 100, 1, 92.5, 107.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.eyeDistance = c.eyeDistance;
        Pt3D eye, target;
        double nearD = 0, farD = 0;
        VIEW_GetEyePtAndLimits(&view, eye, target, nearD, farD, 0, c.perspective);
        EXPECT_NEAR(nearD, c.nearD, 1e-9);
        EXPECT_NEAR(farD, c.farD, 1e-9);
        EXPECT_NEAR(eye.z, c.perspective ? 100 : 500, 1e-3);
    }
    // A drawing behind the eye of a parallel view moves the eye back in front of it.
    Drawing(Pt3D(-10, -10, 600), Pt3D(10, 10, 700));
    view.eyeDistance = -100;
    Pt3D eye, target;
    double nearD = 0, farD = 0;
    VIEW_GetEyePtAndLimits(&view, eye, target, nearD, farD, 0, 0);
    EXPECT_DOUBLE_EQ(nearD, 0.01);
    EXPECT_GT(eye.z, 700);
    globals = nullptr;
}

} // namespace
