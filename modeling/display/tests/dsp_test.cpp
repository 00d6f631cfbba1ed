/*
 * Checks the 2D display primitives by drawing into a recorder and comparing the window pixels it
 * collected with values worked out by hand. The fixture supplies the global state the primitives
 * read, namely the current view and the globals, and its recorder takes the place of the real
 * output for as long as a test runs. Its view maps one unit to one pixel with y turned over, so
 * expected numbers can be read straight off the model points. Tests that draw several times clear
 * the recorder in between, since segments and shapes otherwise pile up.
 */
#include "modeling/base/globals/globals.h"
#include "modeling/cad_entities/core/entdata.h"
#include "modeling/cad_entities/core/pen.h"
#include "modeling/cad_entities/misc/penstyles.h"
#include "modeling/display/dsp.h"
#include "modeling/display/testing/recording_output.h"
#include "modeling/display/view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Seg = RecordingOutput::Segment;

// A top view in which one model unit is one pixel: model (x, y) is pixel (x, 300 - y).
class Dsp : public ::testing::Test {
protected:
    // The view range of 400 by 300 units has the same size as the window, which gives the
    // one-to-one scale; a test that changes the range has to set the scales as well.
    void SetUp() override {
        globals = &g;
        view.MakeView(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        view.SetWinLimits(0, 0, 400, 300);
        view.viewMin = Pt3D(0, 0, -1000);
        view.viewMax = Pt3D(400, 300, 1000);
        curview = &view;
    }
    // Both globals point at members of the fixture, so they are reset before those members are
    // destroyed.
    void TearDown() override {
        curview = nullptr;
        globals = nullptr;
    }
    // DSP_DrawLine overwrites the points it is given with view coordinates, so the line is drawn
    // from a local array and the tables of cases keep their model points.
    void Line(Pt3D a, Pt3D b, pwLineFont* pen = nullptr) {
        Pt3D pts[2] = {a, b};
        DSP_DrawLine(2, pts, pen, 2);
    }
    // A line font of the table for the test's pattern.
    unsigned char Font(std::vector<double> values) {
        // Positive values are dashes, negative ones gaps and zero a dot. Entries are not taken out
        // again, so the table grows with each call and the index returned is the new last one,
        // which has to fit in an unsigned char.
        LineFontEntry e;
        e.count = static_cast<double>(values.size());
        for (size_t i = 0; i < values.size(); ++i)
            e.values[i] = values[i];
        LFM_Table().push_back(e);
        return static_cast<unsigned char>(LFM_Table().size() - 1);
    }
    GlobalClass g;
    ViewClass view;
    // Constructing this member installs it as the output, before SetUp runs; destroying it puts
    // the previous output back.
    RecordingOutput out;
};

TEST_F(Dsp, ThinLinesAreClippedToTheView) {
    struct Case {
        const char* name;
        Pt3D a, b;
        std::vector<Seg> segments;
        bool drawn;
    };
    const Case cases[] = {
        {"inside", Pt3D(10, 10, 0), Pt3D(50, 10, 0), {{10, 290, 50, 290}}, true},
        {"left end outside", Pt3D(-50, 100, 0), Pt3D(100, 100, 0), {{0, 200, 100, 200}}, true},
        {"both ends outside", Pt3D(-10, 150, 0), Pt3D(500, 150, 0), {{0, 150, 400, 150}}, true},
        {"beyond one edge", Pt3D(-10, 10, 0), Pt3D(-5, 200, 0), {}, false},
        {"above the window", Pt3D(10, 400, 0), Pt3D(300, 301, 0), {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        out.Clear();
        // The flag has to be cleared for each case, or a line drawn earlier would hide that a
        // clipped one left it unset.
        g.m_drawn = 0;
        Line(c.a, c.b);
        EXPECT_EQ(out.segments, c.segments);
        EXPECT_EQ(g.m_drawn != 0, c.drawn);
    }
}

TEST_F(Dsp, ThePenMovesToTheClippedStart) {
    Pt3D pts[3] = {Pt3D(10, 10, 0), Pt3D(-20, 10, 0), Pt3D(10, 40, 0)};
    DSP_DrawLine(3, pts, nullptr, 2);
    // The second segment enters at x = 0: the pen jumps there instead of drawing from (0, 290).
    ASSERT_EQ(out.segments.size(), 2u);
    EXPECT_EQ(out.segments[0], (Seg{10, 290, 0, 290}));
    // From (-20, 10) to (10, 40) x and y grow alike, so the line meets x = 0 at y = 30, which is
    // pixel 300 - 30 = 270.
    EXPECT_EQ(out.segments[1], (Seg{0, 270, 10, 260}));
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
    // A dash of 10 and a gap of 5 repeat every 15 pixels, so dashes start at 0, 15 and 30, and the
    // last ends exactly at 40. A dot is recorded as a segment of no length; the one due at 30 lies
    // past the line's end at 25. Dashes of a tenth of a pixel can't be told apart, so that line
    // comes out whole.
    const Case cases[] = {
        {"dash gap",
         {10, -5},
         Pt3D(0, 10, 0),
         Pt3D(40, 10, 0),
         {{0, 290, 10, 290}, {15, 290, 25, 290}, {30, 290, 40, 290}}},
        {"shorter than the first dash",
         {10, -5},
         Pt3D(0, 10, 0),
         Pt3D(4, 10, 0),
         {{0, 290, 4, 290}}},
        {"dot and gap",
         {0, -10},
         Pt3D(0, 10, 0),
         Pt3D(25, 10, 0),
         {{0, 290, 0, 290}, {10, 290, 10, 290}, {20, 290, 20, 290}}},
        {"too fine draws solid", {0.1, -0.1}, Pt3D(0, 10, 0), Pt3D(40, 10, 0), {{0, 290, 40, 290}}},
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
    // The pattern runs on round the corner: 10 of the first dash's 15 units lie on the first leg
    // and 5 on the second, from pixel 290 to 285. After the gap of 5 the next dash starts at 280
    // and is cut off at the line's end, 270.
    const std::vector<Seg> expected = {{0, 290, 10, 290}, {10, 290, 10, 285}, {10, 280, 10, 270}};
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
    // The line lies at pixel row 300 - 100 = 200, and half of the 10 pixel width goes to each side
    // of it: 195 to 205.
    EXPECT_EQ(s.ys, (std::vector<short>{205, 195, 195, 205}));
    EXPECT_TRUE(out.segments.empty());

    out.Clear();
    Line(Pt3D(-100, 100, 0), Pt3D(-20, 100, 0), &pen); // outside: nothing
    EXPECT_TRUE(out.shapes.empty());
    EXPECT_TRUE(out.segments.empty());

    out.Clear();
    // At one pixel the pen takes the thin line path even while printing, so a segment is recorded
    // instead of a polygon.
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
    // Widths count 72 pixels to the inch and the sign is dropped, so -0.5 gives 36. Zero still
    // gives one pixel, and 10 inches gives 400 rather than 720.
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
    // The chevron's tip is the line's end at (100, 250). Its back corners lie the arrow length of
    // 10 behind it and half the width of 4 to either side, at rows 248 and 252, with the notch at
    // x = 92. The filled kind draws the same outline and adds one shape. Kinds 4 and 12 add
    // nothing to the line.
    const Case cases[] = {
        {"frame chevron",
         3,
         {{100, 250, 90, 248}, {90, 248, 92, 250}, {92, 250, 90, 252}, {90, 252, 100, 250}},
         0},
        {"filled chevron",
         1,
         {{100, 250, 90, 248}, {90, 248, 92, 250}, {92, 250, 90, 252}, {90, 252, 100, 250}},
         1},
        {"slash right", 5, {{95, 255, 105, 245}, {100, 250, 100, 250}}, 0},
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
        EXPECT_EQ(out.segments[0], (Seg{0, 250, 100, 250}));
        // The line itself is recorded first and at full length, so the arrowhead is compared from
        // the second segment on.
        EXPECT_EQ(std::vector<Seg>(out.segments.begin() + 1, out.segments.end()), c.arrow);
        EXPECT_EQ(out.shapes.size(), c.fills);
    }
}

TEST_F(Dsp, AClippedAwayChevronIsNotFilled) {
    // Both points lie left of the window, so neither the outline nor the fill of this filled kind
    // may appear.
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
    // On entry the array holds the line's two points, and room is its full size. The chevron needs
    // five points, its tip repeated to close the outline; with room for two, the count comes back
    // as 0.
    for (const Case& c : {Case{6, 5}, Case{2, 0}}) {
        SCOPED_TRACE(c.room);
        std::vector<Pt3D> pts(static_cast<size_t>(c.room), Pt3D(0, 0, 0));
        pts[0] = Pt3D(0, 50, 0);
        pts[1] = Pt3D(100, 50, 0);
        long count = 2;
        short closed = 1;
        DSP_GetArrowPts(count, pts.data(), c.room, &pen, closed);
        EXPECT_EQ(count, c.count); // the end arrowhead's set replaces the start's
        if (count) EXPECT_DOUBLE_EQ(pts[0].x, 100);
    }
}

TEST_F(Dsp, ArrowheadNames) {
    char buf[32];
    EXPECT_STREQ(DSP_ArrowType2Text(7, buf, sizeof buf), "Filled Circle");
    EXPECT_EQ(DSP_ArrowType2Text(9, buf, sizeof buf), nullptr);
    EXPECT_EQ(DSP_Text2ArrowType("filled circle"), 7);
    EXPECT_EQ(DSP_Text2ArrowType(""), 4);
    // Names match whatever their case but only in full: a mere beginning gives 4, the kind that
    // draws no arrowhead.
    EXPECT_EQ(DSP_Text2ArrowType("Filled"), 4);
}

TEST_F(Dsp, MarkersAndPoints) {
    Pt3D p(100, 100, 0);
    DSP_DrawMarker(&p, 1);
    ASSERT_EQ(out.shapes.size(), 1u);
    // The marker is a diamond reaching 3 pixels each way from pixel (100, 200).
    EXPECT_EQ(out.shapes[0].xs, (std::vector<short>{97, 100, 103, 100}));
    EXPECT_EQ(out.shapes[0].ys, (std::vector<short>{200, 197, 200, 203}));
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
    // Seen along z, the four top edges repeat the bottom ones and are left out, so 8 of the 12
    // edges remain. DSP_DrawBoxExtents below leaves none out and records all 12.
    EXPECT_EQ(out.segments.size(), 8u); // the top face coincides with the bottom one
    out.Clear();
    DSP_DrawBoxExtents(Pt3D(10, 10, 0), Pt3D(50, 50, 5));
    EXPECT_EQ(out.segments.size(), 12u);
}

TEST_F(Dsp, NormalsAreAShaftAndAnOpenHead) {
    DSP_DrawNormal(Pt3D(10, 10, 0), Pt3D(1, 0, 0), 50, 1);
    EXPECT_TRUE(out.shapes.empty());
    EXPECT_EQ(out.segments.size(), 4u); // three head edges and the shaft
    EXPECT_EQ(out.segments.back(), (Seg{10, 290, 60, 290}));
}

TEST_F(Dsp, DisplayLists) {
    // Two polylines, and one of 4500 points drawn in pieces that share their joints.
    std::vector<DPt3D> list = {DPt3D(3, 0, 0),   DPt3D(2, 0, 0),   DPt3D(10, 10, 0),
                               DPt3D(20, 10, 0), DPt3D(2, 0, 0),   DPt3D(10, 20, 0),
                               DPt3D(20, 20, 0), DPt3D(4500, 0, 0)};
    for (int i = 0; i < 4500; ++i)
        list.push_back(DPt3D(static_cast<float>(i % 300), 100.0f + (i % 2), 0));
    // The x of the first entry is the number of polylines, and each polyline starts with an entry
    // whose x is its number of points. That makes 1 + 1 + 4499 segments here.
    DSP_DrawDisplayList(5, list.data(), static_cast<long>(list.size()));
    ASSERT_EQ(out.segments.size(), 2u + 4499u);
    EXPECT_EQ(out.segments[0], (Seg{10, 290, 20, 290}));
    EXPECT_EQ(out.segments[1], (Seg{10, 280, 20, 280}));
    // Segment 2 is the first of the long polyline, so from 3 on each must start where the one
    // before ended; a lost joint between two pieces would show here.
    for (size_t i = 3; i < out.segments.size(); ++i) {
        EXPECT_EQ(out.segments[i].x1, out.segments[i - 1].x2);
        EXPECT_EQ(out.segments[i].y1, out.segments[i - 1].y2);
    }

    out.Clear();
    DSP_DrawDisplayList(4, list.data(), static_cast<long>(list.size()));
    EXPECT_TRUE(out.segments.empty());
    // A count beyond the list's capacity is not followed.
    list[7].x = 1e7f;
    // The broken count belongs to the third polyline, so the two before it are still drawn.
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
    // The list may move when it grows, so the pointer each append returns replaces the earlier
    // one.
    list = DSP_AddMultiList(&e, pts, 2);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(e.m_numDPts, 3 + 1 + 501); // grown to n + b + 501 on the first append
    EXPECT_FLOAT_EQ(list[0].x, 2);
    EXPECT_FLOAT_EQ(list[1].x, 3);
    // Entry 0 counts the polylines. The first takes entries 1 to 4, its count and three points, so
    // the second's count is at 5 and its second point, (4, 5, 6), at 7.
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
    view.DrawAxis(1);
    // Z points at the viewer: its axis is a point at the origin; X and Y are 100 units (40 px).
    const Seg z{200, 100, 200, 100}, x{200, 100, 240, 100}, y{200, 100, 200, 60};
    // The axes are looked up wherever they stand among the strokes, so the test does not depend on
    // the drawing order.
    EXPECT_NE(std::find(out.segments.begin(), out.segments.end(), z), out.segments.end());
    EXPECT_NE(std::find(out.segments.begin(), out.segments.end(), x), out.segments.end());
    EXPECT_NE(std::find(out.segments.begin(), out.segments.end(), y), out.segments.end());
    EXPECT_EQ(out.segments.size(), 3u + 3 + 2 + 5); // axes, Z, X and Y strokes
    out.Clear();
    g.m_printing = 1;
    view.DrawAxis(1);
    EXPECT_TRUE(out.segments.empty());
    g.m_printing = 0;
}

TEST_F(Dsp, CompassPointsMakeAStarAroundTheCentre) {
    Pt3D pts[10];
    const double r = view.GetCompassPoints(100, 100, pts);
    EXPECT_NEAR(r, 90, 1e-9); // from pixel 0 to pixel 90 in a one-unit-per-pixel view
    EXPECT_NEAR(pts[2].y - pts[0].y, r, 1e-9); // north up the screen
    EXPECT_NEAR(pts[4].x - pts[0].x, r, 1e-9); // east to the right
    // Entry 0 is the centre and entries 1 to 8 go round it, with north at 2 and east at 4; entry 9
    // repeats entry 1 to close the ring.
    EXPECT_TRUE(pts[9] == pts[1]);
}

} // namespace
