#include "display/views/viewdecor.h"
#include "foundation/geometry/geomu.h"
#include "foundation/logging/testing/logcapture.h"
#include "foundation/strings/istring.h"
#include "foundation/ui/prompt.h"
#include "interaction/dialogs/pagelayout.h"
#include "interaction/ui/lowerhooks.h"
#include "model/annotations/penstyles.h"
#include "model/dialogs/drawsize.h"
#include "model/entities/entdata.h"
#include "model/entities/pen.h"
#include "model/geometry/v3view.h"
#include "model/globals/globals.h"
#include "model/views/dsp.h"
#include "model/views/testing/recording_output.h"
#include "model/views/view.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_printing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using Seg = RecordingOutput::Segment;

// A top view in which one model unit is one pixel: model (x, y) is pixel (x, 299 - y), the
// truncation of 300 - (y + 0.5).
class Dsp : public ::testing::Test {
protected:
    void SetUp() override {
        globals = &g;
        view.MakeView(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        view.SetWinLimits(0, 0, 400, 300);
        view.viewMin = Pt3D(0, 0, -1000);
        view.viewMax = Pt3D(400, 300, 1000);
        curview = &view;
    }
    void TearDown() override {
        curview = nullptr;
        globals = nullptr;
    }
    void Line(Pt3D a, Pt3D b, pwLineFont* pen = nullptr) {
        Pt3D pts[2] = {a, b};
        DSP_DrawLine(2, pts, pen, 2);
    }
    // A line font of the table for the test's pattern.
    unsigned char Font(std::vector<double> values) {
        LineFontEntry e;
        e.count = static_cast<double>(values.size());
        for (size_t i = 0; i < values.size(); ++i)
            e.values[i] = values[i];
        LFM_Table().push_back(e);
        return static_cast<unsigned char>(LFM_Table().size() - 1);
    }
    GlobalClass g;
    ViewClass view;
    RecordingOutput out;
};

// The hidden-line display tells of its work on the prompt line and then says again what the
// prompt said before.
TEST_F(Dsp, HiddenLinesShowTheirPromptWhileTheyWork) {
    static std::string during;
    static short modeSeen = 0;
    DSP_SetHiddenLines([](short mode) {
        during = promptState.text;
        modeSeen = mode;
    });
    PROMPT_Message(1, 0, "Pick a line");
    HIDDEN_Lines(8);
    DSP_SetHiddenLines(nullptr);
    EXPECT_EQ(modeSeen, 8);
    EXPECT_EQ(during, SS_Text(560));
    EXPECT_NE(during, "Pick a line");
    EXPECT_EQ(promptState.text, "Pick a line");
    EXPECT_EQ(promptState.kind, 1);
}

TEST_F(Dsp, ThinLinesAreClippedToTheView) {
    struct Case {
        const char* name;
        Pt3D a, b;
        std::vector<Seg> segments;
        bool drawn;
    };
    const Case cases[] = {
        {"inside", Pt3D(10, 10, 0), Pt3D(50, 10, 0), {{10, 289, 50, 289}}, true},
        {"left end outside", Pt3D(-50, 100, 0), Pt3D(100, 100, 0), {{0, 199, 100, 199}}, true},
        {"both ends outside", Pt3D(-10, 150, 0), Pt3D(500, 150, 0), {{0, 149, 400, 149}}, true},
        {"beyond one edge", Pt3D(-10, 10, 0), Pt3D(-5, 200, 0), {}, false},
        {"above the window", Pt3D(10, 400, 0), Pt3D(300, 301, 0), {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        out.Clear();
        g.m_drawn = 0;
        Line(c.a, c.b);
        EXPECT_EQ(out.segments, c.segments);
        EXPECT_EQ(g.m_drawn != 0, c.drawn);
    }
}

// The view box of a model box is measured in the view: seen from the side, model z is the
// view's up, so the box's height is its view extent in y.
TEST_F(Dsp, ABoxsViewExtentsAreMeasuredInTheView) {
    view.MakeView(Pt3D(100, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    Pt3D lo, hi;
    DSP_BoxViewExtents(Pt3D(0, 0, 0), Pt3D(1, 2, 3), &lo, &hi);
    Pt3D corners[8];
    GEOMU_ExtentsToBox(Pt3D(0, 0, 0), Pt3D(1, 2, 3), corners);
    view.ModToView(8, corners, 0);
    Pt3D wantLo = corners[0], wantHi = corners[0];
    for (Pt3D const& c : corners) {
        wantLo = Pt3D(std::min(wantLo.x, c.x), std::min(wantLo.y, c.y), std::min(wantLo.z, c.z));
        wantHi = Pt3D(std::max(wantHi.x, c.x), std::max(wantHi.y, c.y), std::max(wantHi.z, c.z));
    }
    for (auto [got, want] : {std::pair{lo, wantLo}, std::pair{hi, wantHi}}) {
        EXPECT_NEAR(got.x, want.x, 1e-9);
        EXPECT_NEAR(got.y, want.y, 1e-9);
        EXPECT_NEAR(got.z, want.z, 1e-9);
    }
    EXPECT_NEAR(hi.y - lo.y, 3.0, 1e-9) << "the box's height, not its depth in y";
}

// The view box is exactly the box of the eight transformed corners, in every view: turned,
// scaled and moved matrices, flat and inverted boxes, far coordinates, and perspective.
TEST_F(Dsp, ABoxsViewExtentsAreThoseOfItsCorners) {
    struct View {
        const char* name;
        Pt3D eye, up;
        double eyeDistance;
    };
    const View views[] = {
        {"top", Pt3D(0, 0, 100), Pt3D(0, 1, 0), -100},
        {"side", Pt3D(100, 0, 0), Pt3D(0, 0, 1), -100},
        {"oblique", Pt3D(37, -53, 71), Pt3D(0.2, 0.1, 1), -100},
        {"from below", Pt3D(-3, 7, -90), Pt3D(1, 1, 0), -100},
        {"perspective", Pt3D(37, -53, 71), Pt3D(0, 0, 1), 250},
    };
    struct Box {
        Pt3D min, max;
    };
    const Box boxes[] = {
        {Pt3D(0, 0, 0), Pt3D(1, 2, 3)},
        {Pt3D(-0.1, -7.3, 1e-9), Pt3D(0.3, 11.9, 4.7)},
        {Pt3D(5, 5, 5), Pt3D(5, 5, 5)},
        {Pt3D(3, 4, 5), Pt3D(-1, -2, -3)},
        {Pt3D(-1e9, 2e8, -3e7), Pt3D(1e9, 2.5e8, 3e7)},
        {Pt3D(1e12, 1e12, 1e12), Pt3D(-1e12, -1e12, -1e12)},
        {Pt3D(-1.5e308, -1e308, 0), Pt3D(1.5e308, 1e308, 1)},
    };
    for (View const& v : views) {
        view.MakeView(v.eye, Pt3D(0, 0, 0), v.up);
        Matrix4 m = view.ViewMatrix();
        // A scale and a move on top of the turn, as zooming and panning leave it.
        for (int k = 0; k < 3; ++k) {
            for (int r = 0; r < 3; ++r)
                m(r, k) *= 1.7;
            m(3, k) = 12.5 - 3.25 * k;
        }
        for (Matrix4 const& matrix : {view.ViewMatrix(), m}) {
            view.SetViewMatrix(matrix);
            view.eyeDistance = v.eyeDistance;
            for (Box const& b : boxes) {
                SCOPED_TRACE(std::string(v.name) + " " + std::to_string(b.min.x));
                Pt3D corners[8];
                GEOMU_ExtentsToBox(b.min, b.max, corners);
                view.ModToView(8, corners, 0);
                Pt3D wantLo(1e12, 1e12, 1e12), wantHi(-1e12, -1e12, -1e12);
                for (Pt3D const& c : corners) {
                    wantLo = Pt3D(std::min(wantLo.x, c.x), std::min(wantLo.y, c.y),
                                  std::min(wantLo.z, c.z));
                    wantHi = Pt3D(std::max(wantHi.x, c.x), std::max(wantHi.y, c.y),
                                  std::max(wantHi.z, c.z));
                }
                Pt3D lo, hi;
                DSP_BoxViewExtents(b.min, b.max, &lo, &hi);
                // Bit for bit: window rectangles round from these.
                EXPECT_EQ(lo.x, wantLo.x);
                EXPECT_EQ(lo.y, wantLo.y);
                EXPECT_EQ(lo.z, wantLo.z);
                EXPECT_EQ(hi.x, wantHi.x);
                EXPECT_EQ(hi.y, wantHi.y);
                EXPECT_EQ(hi.z, wantHi.z);
            }
        }
    }
    view.eyeDistance = -100;
}

// With no view the box is measured in model space: bit for bit the box of its eight corners as
// the extents scan gives it, for every pairing of ordinary, signed zero, far, infinite and NaN
// bounds (the start box's 1e12 included).
TEST_F(Dsp, ABoxsExtentsWithNoViewAreThoseOfItsCorners) {
    curview = nullptr;
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double values[] = {0.0,   -0.0,  1.0,    -1.0, 2.5,  1e12, -1e12, 2e12,
                             -2e12, 1e300, 5e-324, inf,  -inf, nan,  -nan};
    const int n = static_cast<int>(std::size(values));
    auto same = [](Pt3D const& a, Pt3D const& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    int cases = 0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // Each pair in x, and pairs shifted along the table in y and z.
            const Pt3D min(values[i], values[(i + 3) % n], values[(j + 5) % n]);
            const Pt3D max(values[j], values[(j + 7) % n], values[(i + 1) % n]);
            Pt3D corners[8];
            GEOMU_ExtentsToBox(min, max, corners);
            Pt3D wantLo, wantHi;
            V3GetDExtents(corners, 8, 1, V3_EXTENTS_IN_VIEW, &wantLo, &wantHi);
            Pt3D lo(7, 7, 7), hi(7, 7, 7);
            DSP_BoxViewExtents(min, max, &lo, &hi);
            EXPECT_TRUE(same(lo, wantLo)) << i << " " << j;
            EXPECT_TRUE(same(hi, wantHi)) << i << " " << j;
            ++cases;
        }
    }
    EXPECT_EQ(cases, n * n);
    Pt3D lo;
    DSP_BoxViewExtents(Pt3D(1, 2, 3), Pt3D(4, 5, 6), &lo, nullptr);
    EXPECT_TRUE(same(lo, Pt3D(1, 2, 3))) << "either bound may be left out";
}

TEST_F(Dsp, ThePenMovesToTheClippedStart) {
    Pt3D pts[3] = {Pt3D(10, 10, 0), Pt3D(-20, 10, 0), Pt3D(10, 40, 0)};
    DSP_DrawLine(3, pts, nullptr, 2);
    // The second segment enters at x = 0: the pen jumps there instead of drawing from (0, 289).
    ASSERT_EQ(out.segments.size(), 2u);
    EXPECT_EQ(out.segments[0], (Seg{10, 289, 0, 289}));
    EXPECT_EQ(out.segments[1], (Seg{0, 269, 10, 259}));
    // And the caller's points now hold view coordinates.
    EXPECT_DOUBLE_EQ(pts[1].x, -20);
}

TEST_F(Dsp, DashedLines) {
    struct Case {
        const char* name;
        std::vector<double> pattern;
        Pt3D a, b;
        std::vector<Seg> segments;
    };
    const Case cases[] = {
        {"dash gap",
         {10, -5},
         Pt3D(0, 10, 0),
         Pt3D(40, 10, 0),
         {{0, 289, 10, 289}, {15, 289, 25, 289}, {30, 289, 40, 289}}},
        {"shorter than the first dash",
         {10, -5},
         Pt3D(0, 10, 0),
         Pt3D(4, 10, 0),
         {{0, 289, 4, 289}}},
        {"dot and gap",
         {0, -10},
         Pt3D(0, 10, 0),
         Pt3D(25, 10, 0),
         {{0, 289, 0, 289}, {10, 289, 10, 289}, {20, 289, 20, 289}}},
        {"too fine draws solid", {0.1, -0.1}, Pt3D(0, 10, 0), Pt3D(40, 10, 0), {{0, 289, 40, 289}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        out.Clear();
        pwLineFont pen;
        pen.SetLineStyle(Font(c.pattern));
        Line(c.a, c.b, &pen);
        EXPECT_EQ(out.segments, c.segments);
    }
}

TEST_F(Dsp, DashesFollowTheCornersOfAPolyline) {
    pwLineFont pen;
    pen.SetLineStyle(Font({15, -5}));
    Pt3D pts[3] = {Pt3D(0, 10, 0), Pt3D(10, 10, 0), Pt3D(10, 30, 0)};
    DSP_DrawLine(3, pts, &pen, 2);
    const std::vector<Seg> expected = {{0, 289, 10, 289}, {10, 289, 10, 284}, {10, 279, 10, 269}};
    EXPECT_EQ(out.segments, expected);
}

TEST_F(Dsp, WidePensAreFilledStrips) {
    pwLineFont pen;
    pen.SetWidth(-10.0f / 72); // 10 pixels
    g.m_printing = 1;          // wide pens are styled while printing
    Line(Pt3D(10, 100, 0), Pt3D(110, 100, 0), &pen);
    ASSERT_EQ(out.shapes.size(), 1u);
    const RecordingOutput::Shape& s = out.shapes[0];
    EXPECT_EQ(s.kind, 'P');
    EXPECT_EQ(s.xs, (std::vector<short>{10, 10, 110, 110}));
    EXPECT_EQ(s.ys, (std::vector<short>{204, 194, 194, 204}));
    EXPECT_TRUE(out.segments.empty());

    out.Clear();
    Line(Pt3D(-100, 100, 0), Pt3D(-20, 100, 0), &pen); // outside: nothing
    EXPECT_TRUE(out.shapes.empty());
    EXPECT_TRUE(out.segments.empty());

    out.Clear();
    pen.SetWidth(-1.0f / 72); // 1 pixel: thin
    Line(Pt3D(10, 100, 0), Pt3D(110, 100, 0), &pen);
    EXPECT_TRUE(out.shapes.empty());
    EXPECT_EQ(out.segments.size(), 1u);
    g.m_printing = 0;
}

TEST_F(Dsp, PixelWidths) {
    struct Case {
        double inches;
        short pixels;
    };
    for (const Case& c : {Case{0, 1}, Case{1.0 / 72, 1}, Case{-0.5, 36}, Case{10, 400}}) {
        SCOPED_TRACE(c.inches);
        EXPECT_EQ(DSP_WidthToPixelWidth(c.inches), c.pixels);
    }
    curview = nullptr;
    EXPECT_EQ(DSP_WidthToPixelWidth(1), 0);
}

TEST_F(Dsp, ArrowheadsAtTheEnds) {
    struct Case {
        const char* name;
        unsigned char kind;
        std::vector<Seg> arrow; // after the line itself
        size_t fills;
    };
    const Case cases[] = {
        {"frame chevron",
         3,
         {{100, 249, 90, 247}, {90, 247, 92, 249}, {92, 249, 90, 251}, {90, 251, 100, 249}},
         0},
        {"filled chevron",
         1,
         {{100, 249, 90, 247}, {90, 247, 92, 249}, {92, 249, 90, 251}, {90, 251, 100, 249}},
         1},
        {"slash right", 5, {{95, 254, 105, 244}, {100, 249, 100, 249}}, 0},
        {"none", 4, {}, 0},
        {"unknown", 12, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        out.Clear();
        pwLineFont pen;
        pen.SetArrowEnd(c.kind).ShowArrowEnd(1).SetArrowLength(10).SetArrowWidth(4);
        Line(Pt3D(0, 50, 0), Pt3D(100, 50, 0), &pen);
        ASSERT_GE(out.segments.size(), 1u);
        EXPECT_EQ(out.segments[0], (Seg{0, 249, 100, 249}));
        EXPECT_EQ(std::vector<Seg>(out.segments.begin() + 1, out.segments.end()), c.arrow);
        EXPECT_EQ(out.shapes.size(), c.fills);
    }
}

TEST_F(Dsp, AClippedAwayChevronIsNotFilled) {
    DSP_DrawArrow2(Pt3D(-50, 50, 0), Pt3D(-100, 50, 0), view.viewNorm, 10, 4, 1, 1);
    EXPECT_TRUE(out.segments.empty());
    EXPECT_TRUE(out.shapes.empty());
}

TEST_F(Dsp, ArrowPointsForExportersFitTheirRoom) {
    pwLineFont pen;
    pen.SetArrowStart(11).ShowArrowStart(1).SetArrowEnd(3).ShowArrowEnd(1);
    pen.SetArrowLength(10).SetArrowWidth(4);
    struct Case {
        long room, count;
    };
    for (const Case& c : {Case{6, 5}, Case{2, 0}}) {
        SCOPED_TRACE(c.room);
        std::vector<Pt3D> pts(static_cast<size_t>(c.room), Pt3D(0, 0, 0));
        pts[0] = Pt3D(0, 50, 0);
        pts[1] = Pt3D(100, 50, 0);
        long count = 2;
        short closed = 1;
        DSP_GetArrowPts(count, pts.data(), c.room, &pen, closed);
        EXPECT_EQ(count, c.count); // the end arrowhead's set replaces the start's
        if (count) {
            EXPECT_DOUBLE_EQ(pts[0].x, 100);
        }
    }
}

TEST_F(Dsp, ArrowheadNames) {
    char buf[32];
    EXPECT_STREQ(DSP_ArrowType2Text(7, buf, sizeof buf), "Filled Circle");
    EXPECT_EQ(DSP_ArrowType2Text(9, buf, sizeof buf), nullptr);
    EXPECT_EQ(DSP_Text2ArrowType("filled circle"), 7);
    EXPECT_EQ(DSP_Text2ArrowType(""), 4);
    EXPECT_EQ(DSP_Text2ArrowType("Filled"), 4);
}

TEST_F(Dsp, MarkersAndPoints) {
    Pt3D p(100, 100, 0);
    DSP_DrawMarker(&p, 1);
    ASSERT_EQ(out.shapes.size(), 1u);
    EXPECT_EQ(out.shapes[0].xs, (std::vector<short>{97, 100, 103, 100}));
    EXPECT_EQ(out.shapes[0].ys, (std::vector<short>{199, 196, 199, 202}));
    out.Clear();
    Pt3D edge(0, 100, 0); // on the window's border: skipped
    DSP_DrawMarker(&edge, 1);
    DSP_DrawPnt(edge);
    EXPECT_TRUE(out.shapes.empty());
    DSP_DrawPnt(p);
    DSP_DrawHilitePnt(p, 1);
    ASSERT_EQ(out.shapes.size(), 2u);
    EXPECT_EQ(out.shapes[0].kind, 'S');
    EXPECT_EQ(out.shapes[1].kind, 'H');
}

TEST_F(Dsp, ABoxSeenEdgeOnDrawsEachEdgeOnce) {
    Pt3D c[8] = {Pt3D(10, 10, 0), Pt3D(50, 10, 0), Pt3D(50, 50, 0), Pt3D(10, 50, 0),
                 Pt3D(10, 10, 5), Pt3D(50, 10, 5), Pt3D(50, 50, 5), Pt3D(10, 50, 5)};
    DSP_DrawBox(c);
    EXPECT_EQ(out.segments.size(), 8u); // the top face coincides with the bottom one
    out.Clear();
    DSP_DrawBoxExtents(Pt3D(10, 10, 0), Pt3D(50, 50, 5));
    EXPECT_EQ(out.segments.size(), 12u);
}

TEST_F(Dsp, NormalsAreAShaftAndAnOpenHead) {
    DSP_DrawNormal(Pt3D(10, 10, 0), Pt3D(1, 0, 0), 50, 1);
    EXPECT_TRUE(out.shapes.empty());
    EXPECT_EQ(out.segments.size(), 4u); // three head edges and the shaft
    EXPECT_EQ(out.segments.back(), (Seg{10, 289, 60, 289}));
}

TEST_F(Dsp, DisplayLists) {
    // Two polylines, and one of 4500 points drawn in pieces that share their joints.
    std::vector<DPt3D> list = {DPt3D(3, 0, 0),   DPt3D(2, 0, 0),   DPt3D(10, 10, 0),
                               DPt3D(20, 10, 0), DPt3D(2, 0, 0),   DPt3D(10, 20, 0),
                               DPt3D(20, 20, 0), DPt3D(4500, 0, 0)};
    for (int i = 0; i < 4500; ++i)
        list.push_back(DPt3D(static_cast<float>(i % 300), 100.0f + (i % 2), 0));
    DSP_DrawDisplayList(5, list.data(), static_cast<long>(list.size()));
    ASSERT_EQ(out.segments.size(), 2u + 4499u);
    EXPECT_EQ(out.segments[0], (Seg{10, 289, 20, 289}));
    EXPECT_EQ(out.segments[1], (Seg{10, 279, 20, 279}));
    for (size_t i = 3; i < out.segments.size(); ++i) {
        EXPECT_EQ(out.segments[i].x1, out.segments[i - 1].x2);
        EXPECT_EQ(out.segments[i].y1, out.segments[i - 1].y2);
    }

    out.Clear();
    DSP_DrawDisplayList(4, list.data(), static_cast<long>(list.size()));
    EXPECT_TRUE(out.segments.empty());
    // A count beyond the list's capacity is not followed.
    list[7].x = 1e7f;
    DSP_DrawDisplayList(5, list.data(), static_cast<long>(list.size()));
    EXPECT_EQ(out.segments.size(), 2u);
}

TEST_F(Dsp, AppendingToDisplayLists) {
    EntData e;
    Pt3D pts[3] = {Pt3D(1, 2, 3), Pt3D(4, 5, 6), Pt3D(7, 8, 9)};
    EXPECT_EQ(DSP_AddMultiList(&e, pts, 3), nullptr); // no list
    Pt3D head(0, 0, 0);
    ASSERT_EQ(e.AssignDPts(&head, 5, 1), 1);
    DPt3D* list = DSP_AddMultiList(&e, pts, 3);
    ASSERT_NE(list, nullptr);
    list = DSP_AddMultiList(&e, pts, 2);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(e.m_numDPts, 3 + 1 + 501); // grown to n + b + 501 on the first append
    EXPECT_FLOAT_EQ(list[0].x, 2);
    EXPECT_FLOAT_EQ(list[1].x, 3);
    EXPECT_FLOAT_EQ(list[5].x, 2);
    EXPECT_FLOAT_EQ(list[7].y, 5);
    DSP_DrawDisplayList(5, list, e.m_numDPts);
    EXPECT_EQ(out.segments.size(), 3u);
}

TEST_F(Dsp, AxesAreAFifthOfTheViewLongWithTheirLetters) {
    view.viewMin = Pt3D(-500, -250, -1000);
    view.viewMax = Pt3D(500, 250, 1000);
    view.xScale = view.yScale = 0.4; // 1000 x 500 units in 400 x 200 pixels
    view.SetWinLimits(0, 0, 400, 200);
    VIEW_DrawAxis(view, 1);
    // Z points at the viewer: its axis is a point at the origin; X and Y are 100 units (40 px).
    const Seg z{200, 99, 200, 99}, x{200, 99, 240, 99}, y{200, 99, 200, 59};
    EXPECT_NE(std::find(out.segments.begin(), out.segments.end(), z), out.segments.end());
    EXPECT_NE(std::find(out.segments.begin(), out.segments.end(), x), out.segments.end());
    EXPECT_NE(std::find(out.segments.begin(), out.segments.end(), y), out.segments.end());
    EXPECT_EQ(out.segments.size(), 3u + 3 + 2 + 5); // axes, Z, X and Y strokes
    out.Clear();
    g.m_printing = 1;
    VIEW_DrawAxis(view, 1);
    EXPECT_TRUE(out.segments.empty());
    g.m_printing = 0;
}

TEST_F(Dsp, CompassPointsMakeAStarAroundTheCentre) {
    Pt3D pts[10];
    const double r = view.GetCompassPoints(100, 100, pts);
    EXPECT_NEAR(r, 90, 1e-9); // from pixel 0 to pixel 90 in a one-unit-per-pixel view
    EXPECT_NEAR(pts[2].y - pts[0].y, r, 1e-9); // north up the screen
    EXPECT_NEAR(pts[4].x - pts[0].x, r, 1e-9); // east to the right
    EXPECT_TRUE(pts[9] == pts[1]);
}

// A printer of 72 dots per inch whose printable area is 50 x 30 inches, with margins of 1 inch
// at the top, left and right and 2 at the bottom.
class PageBorder : public Dsp {
protected:
    void SetUp() override {
        Dsp::SetUp();
        // The page breaks are measured by the page layout, as the shell installs it.
        UI_InstallLowerHooks();
        page.origin = Pt3D(10, 20, 0);
        page.width = 100;
        page.height = 90;
        g.m_pageProps = &page;
    }
    void TearDown() override {
        Printer(false);
        g.m_pageProps = nullptr;
        Dsp::TearDown();
    }
    // The printing session's page: 50 x 30 printable inches with margins of an inch, two below.
    static void Printer(bool on) {
        SYS_ResetPrinting();
        if (!on) return;
        SYS_PrintDialogResponder().pageSetup = [](SysPageFormat& f, const SysPrintDestination&) {
            f.orientation = kSysPortrait;
            f.paper.width = 52 * 72;
            f.paper.height = 33 * 72;
            f.paper.left = f.paper.top = f.paper.right = 72;
            f.paper.bottom = 144;
            return short(1);
        };
        SYS_SetUpPage(0);
        SYS_PrintDialogResponder() = {};
    }
    // The four sides of a rectangle of model corners, as ClipAndDraw draws a closed polyline.
    static std::vector<Seg> Rect(short x1, short y1, short x2, short y2) {
        auto px = [](short y) { return static_cast<short>(299 - y); };
        return {{x1, px(y1), x2, px(y1)},
                {x2, px(y1), x2, px(y2)},
                {x2, px(y2), x1, px(y2)},
                {x1, px(y2), x1, px(y1)}};
    }
    long Coloured(RGB8 c) const {
        return std::count_if(out.segments.begin(), out.segments.end(), [c](Seg const& s) {
            return s.colour == RecordedColour{-1, c};
        });
    }
    DrawSizeProps page;
};

TEST_F(PageBorder, TilesFrameMarkerAndMargins) {
    Printer(true);
    VIEW_DrawBorder(view, 1);
    // 2 columns of 50 and 3 rows of 30 cover the 100 x 90 page: six tiles, then the page
    // frame and the margin frame.
    ASSERT_EQ(out.segments.size(), 6u * 4 + 4 + 4);
    EXPECT_EQ(Coloured(RGB8(200, 200, 200)), 24);
    EXPECT_EQ(Coloured(RGB8(100, 100, 100)), 8);
    const std::vector<Seg> firstTile(out.segments.begin(), out.segments.begin() + 4);
    EXPECT_EQ(firstTile, Rect(10, 20, 60, 50));
    const std::vector<Seg> lastTile(out.segments.begin() + 20, out.segments.begin() + 24);
    EXPECT_EQ(lastTile, Rect(60, 80, 110, 110));
    const std::vector<Seg> frame(out.segments.begin() + 24, out.segments.begin() + 28);
    EXPECT_EQ(frame, Rect(10, 20, 110, 110));
    const std::vector<Seg> margins(out.segments.begin() + 28, out.segments.end());
    EXPECT_EQ(margins, Rect(9, 18, 111, 111));
    // The marker at the page origin.
    ASSERT_EQ(out.shapes.size(), 1u);
    EXPECT_EQ(out.shapes[0].kind, 'P');
    EXPECT_EQ(out.shapes[0].xs, (std::vector<short>{7, 10, 13, 10}));
    EXPECT_EQ(out.shapes[0].ys, (std::vector<short>{279, 276, 279, 282}));

    out.Clear();
    VIEW_DrawBorder(view, 2); // the frame keeps the tiles' colour
    EXPECT_EQ(Coloured(RGB8(200, 200, 200)), 32);
}

TEST_F(PageBorder, WithoutPrinterOrPageOnlyWhatIsKnownIsDrawn) {
    VIEW_DrawBorder(view, 1); // no printer: no tiles and no margins, the frame still
    EXPECT_EQ(out.segments, Rect(10, 20, 110, 110));
    EXPECT_EQ(out.shapes.size(), 1u);
    Printer(true);
    struct Case {
        const char* name;
        bool printing, auxView, page;
    };
    for (const Case c :
         {Case{"printing", true, false, true}, Case{"a drawing view's own view", false, true, true},
          Case{"no page properties", false, false, false}}) {
        SCOPED_TRACE(c.name);
        out.Clear();
        g.m_printing = c.printing;
        view.auxView = c.auxView;
        g.m_pageProps = c.page ? &page : nullptr;
        VIEW_DrawBorder(view, 1);
        EXPECT_TRUE(out.segments.empty());
        EXPECT_TRUE(out.shapes.empty());
    }
    g.m_printing = 0;
    view.auxView = 0;
}

TEST_F(PageBorder, RowsAndColumnsKeepTheSlackAndReportRaisedCounts) {
    Printer(true);
    page.overlap = 0;
    struct Case {
        const char* name;
        double width, overlap;
        int cols;
        short result;
    };
    const Case cases[] = {
        {"two exact pages", 100, 0, 2, 1},
        {"inside the slack", 100.0005, 0, 2, 1},
        {"beyond the slack", 100.01, 0, 3, 1},
        {"with an overlap", 98.5, 0.5, 2, 1}, // pitch 49.5, 2 x 49.5 + 0.5 covers 99.5
        {"smaller than the overlap", 0.2, 0.5, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int rows = -1, cols = -1;
        double h = 0, w = 0;
        EXPECT_EQ(DRAWSIZE_CalcRowCols(rows, cols, &h, &w, c.width, 30, c.overlap, 1), c.result);
        EXPECT_EQ(cols, c.cols);
        EXPECT_NEAR(w, 50 - c.overlap, 1e-9);
    }
    g.m_pageProps = nullptr;
    int rows = -1, cols = -1;
    EXPECT_EQ(DRAWSIZE_CalcRowCols(rows, cols, nullptr, nullptr, 100, 30, 0, 1), 0);
    EXPECT_EQ(rows, -1) << "no page properties: nothing written";
    EXPECT_EQ(cols, -1);
}

TEST_F(Dsp, CompassIsFourQuartersWithTheirLetters) {
    VIEW_DrawCompass(view, 1, 100, 100);
    // r = 90 pixels: the centre, taken through the model, lands on row 99 and the tips at
    // (100, 9), (190, 99), (100, 189) and (10, 99).
    ASSERT_EQ(out.shapes.size(), 4u);
    const short colours[4] = {3, 0, 2, 0};
    for (int q = 0; q < 4; ++q) {
        EXPECT_EQ(out.shapes[q].kind, 'P');
        EXPECT_EQ(out.shapes[q].xs[0], 100);
        EXPECT_EQ(out.shapes[q].ys[0], 99);
        EXPECT_EQ(out.shapes[q].colour.index, colours[q]);
    }
    EXPECT_EQ(out.shapes[0].xs[2], 100);
    EXPECT_EQ(out.shapes[0].ys[2], 9);
    EXPECT_EQ(out.shapes[1].xs[2], 190);
    // N, E, S and W strokes: 3 + 6 + 5 + 4 segments; N starts 9 pixels right of its tip. The
    // strokes go from the tip's pixel through the model too, so they land a row up again.
    ASSERT_EQ(out.segments.size(), 18u);
    EXPECT_EQ(out.segments[0], (Seg{109, 0, 109, 8}));
    // S at (+9, -7.5) truncates to (+9, -7).
    EXPECT_EQ(out.segments[9], (Seg{109, 181, 105, 178}));

    out.Clear();
    VIEW_DrawCompass(view, 1, 100, 250); // the south tip at y 340 is outside the window
    EXPECT_EQ(out.shapes.size(), 4u);
    EXPECT_EQ(out.segments.size(), 3u + 6 + 4);

    out.Clear();
    VIEW_DrawCompass(view, 0, 100, 100); // erasing: all in the background colour
    ASSERT_EQ(out.shapes.size(), 4u);
    for (const auto& s : out.shapes)
        EXPECT_EQ(s.colour, (RecordedColour{-1, RGB8(255, 255, 255)}));

    out.Clear();
    g.m_printing = 1;
    VIEW_DrawCompass(view, 1, 100, 100);
    EXPECT_TRUE(out.shapes.empty());
    EXPECT_TRUE(out.segments.empty());
    g.m_printing = 0;
}

// The 3D dash walk: stretches go to the 3D layer in model points, dots as points of size 2.
class Dashed3D : public Dsp {
protected:
    void SetUp() override {
        Dsp::SetUp();
        g.m_draw3D = 1;
    }
    void TearDown() override {
        g.m_draw3D = 0;
        Dsp::TearDown();
    }
    // The stretches as (from, to) x values of a line along x.
    std::vector<std::pair<double, double>> Stretches() const {
        std::vector<std::pair<double, double>> xs;
        for (const auto& l : out.lines3D)
            xs.emplace_back(l.front().x, l.back().x);
        return xs;
    }
    std::vector<Pt3D> Dots() const {
        std::vector<Pt3D> dots;
        for (const auto& d : out.points3D) {
            EXPECT_EQ(d.size, 2);
            dots.push_back(d.p);
        }
        return dots;
    }
};

TEST_F(Dashed3D, DashesAreCentredSoBothEndsLookAlike) {
    using Spans = std::vector<std::pair<double, double>>;
    struct Case {
        const char* name;
        std::vector<double> pattern;
        double length;
        Spans stretches;
    };
    const Case cases[] = {
        {"shorter than the pattern less half a dash: solid", {10, -5}, 9, {{0, 9}}},
        {"whole repetitions end on a dash", {10, -5}, 40, {{0, 10}, {15, 25}, {30, 40}, {40, 40}}},
        {"the left-over splits between the end dashes",
         {10, -5},
         35,
         {{0, 7.5}, {12.5, 22.5}, {27.5, 35}}},
        {"ending inside a gap centres the pattern", {10, -5}, 28, {{0, 11.5}, {16.5, 28}}},
        {"a longer pattern centred",
         {10, -5, 2.5, -5},
         40,
         {{0, 13.75}, {18.75, 21.25}, {26.25, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        out.Clear();
        pwLineFont pen;
        pen.SetLineStyle(Font(c.pattern));
        Line(Pt3D(0, 100, 0), Pt3D(c.length, 100, 0), &pen);
        const Spans got = Stretches();
        ASSERT_EQ(got.size(), c.stretches.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, c.stretches[i].first, 1e-9) << i;
            EXPECT_NEAR(got[i].second, c.stretches[i].second, 1e-9) << i;
        }
        EXPECT_TRUE(out.points3D.empty());
        EXPECT_TRUE(out.segments.empty()) << "nothing reaches the 2D window";
    }
}

TEST_F(Dashed3D, DotsStartOnTheFirstPointAndShareTheLeftOverWithTheEndGaps) {
    pwLineFont pen;
    pen.SetLineStyle(Font({0, -10}));
    Line(Pt3D(0, 100, 0), Pt3D(35, 100, 0), &pen);
    std::vector<double> xs;
    for (const Pt3D& d : Dots())
        xs.push_back(d.x);
    EXPECT_EQ(xs, (std::vector<double>{0, 12.5, 22.5, 35}));
    EXPECT_TRUE(out.lines3D.empty());

    // Shorter than the pattern and its last gap: a dot at each end, also of a polyline whose
    // second point is not its end.
    out.Clear();
    Pt3D bend[3] = {Pt3D(0, 100, 0), Pt3D(5, 100, 0), Pt3D(5, 105, 0)};
    DSP_DrawLine(3, bend, &pen, 2);
    const std::vector<Pt3D> dots = Dots();
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_TRUE(dots[0] == Pt3D(0, 100, 0));
    EXPECT_TRUE(dots[1] == Pt3D(5, 105, 0));
}

TEST_F(Dsp, TwoToneSeparatorsPairTheirShades) {
    RGB8 seven, five;
    G2D_GetShadeColor(7, &seven);
    G2D_GetShadeColor(5, &five);
    const RecordedColour s7{-1, seven}, s5{-1, five};
    DSP_DrawHLine3D(50, 10, 20, 1);
    DSP_DrawVLine3D(5, 30, 10, 0);
    const std::vector<Seg> want = {
        {20, 10, 50, 10, s7}, {20, 11, 50, 11, s5}, {5, 10, 5, 30, s5}, {6, 10, 6, 30, s7}};
    ASSERT_EQ(out.segments, want);
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(out.segments[i].colour, want[i].colour) << i;
}

// Layers drawn first to last, each over the others with its alpha, leave each its own share.
TEST(BlendAlphas, EachLayerKeepsItsShare) {
    struct Case {
        double w[3];
        double a[3];
    } const cases[] = {
        {{1, 1, 1}, {1.0, 0.5, 1.0 / 3}},
        {{1, 0, 0}, {1, 0, 0}},
        {{0.5, 0, 0}, {0.5, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}},
        {{0.2, -1, 0.3}, {0.2 / 0.7, 0, 0.3}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w[0] << " " << c.w[1] << " " << c.w[2]);
        double w[3] = {c.w[0], c.w[1], c.w[2]}, a[3] = {-1, -1, -1};
        CalcValues(w, a, 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(a[i], c.a[i], 1e-12) << i;
    }
}

TEST(BlendAlphas, ImpossibleLayersAreLogged) {
    logtest::TakeLog();
    double w[2] = {1, 1}, a[2];
    CalcValues(w, a, 0);
    EXPECT_NE(logtest::TakeLog().find("error size!"), std::string::npos);
    // A top layer that all but covers what lies under it leaves the lower one no way through.
    double tiny[2] = {1e-9, 1.0};
    CalcValues(tiny, a, 2);
    EXPECT_NE(logtest::TakeLog().find("error r1!"), std::string::npos);
    CalcValues(w, a, 2);
    EXPECT_EQ(logtest::TakeLog().find("error"), std::string::npos);
}

} // namespace
