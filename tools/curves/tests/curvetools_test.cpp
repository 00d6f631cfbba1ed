// The curve drawing tools driven through the platform's event seam: a drawing window whose
// view maps model x, y one to one onto its pixels, clicks and drags posted as a user makes
// them, and the drawing, the undo list, the quick bar and the screen read back.

#include "foundation/entities/drawmodes.h"
#include "tools/curves/tests/curvetools_fixture.h"

namespace {

// The tests post their clicks and drags first and then call Run, which starts a tool loop that
// consumes them until the script is dry. Values for the quick bar skip the event queue and go
// straight to the handler, except where RunAfter places them between two events. Results are read
// from the live entities in list order, the name of the top undo command, the beep count and the
// window's pixels. The tools keep their settings in globals, so tests that change them or loop
// over cases reset what the next step depends on. This helper gives the dot product, used to check
// tangent and perpendicular directions.
double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// One row of clicks and what must come of them. With lines at 0 the subtype and points are not
// looked at; the window is compared with its clean pixels instead.
struct LineCase {
    const char* name;
    short option;
    std::vector<Pt3D> clicks;
    size_t lines;
    unsigned char subtype;
    std::vector<Pt3D> points;
};

TEST_F(CurveTools, LinesComeFromTwoClicksAndSameSpotClicksMakeNothing) {
    // In the midpoint row the first click is the middle and the second an end. The other end
    // mirrors it: 2 * 200 - 300 = 100 and 2 * 200 - 250 = 150. The middle itself is stored as the
    // third point.
    const LineCase cases[] = {
        {"single",
         0,
         {Pt3D(100, 100, 0), Pt3D(300, 200, 0)},
         1,
         1,
         {Pt3D(100, 100, 0), Pt3D(300, 200, 0)}},
        {"same spot", 0, {Pt3D(150, 150, 0), Pt3D(150, 150, 0)}, 0, 0, {}},
        {"one click, then another tool", 0, {Pt3D(150, 150, 0)}, 0, 0, {}},
        {"midpoint",
         1,
         {Pt3D(200, 200, 0), Pt3D(300, 250, 0)},
         1,
         7,
         {Pt3D(100, 150, 0), Pt3D(300, 250, 0), Pt3D(200, 200, 0)}},
        {"midpoint on the same spot", 1, {Pt3D(200, 200, 0), Pt3D(200, 200, 0)}, 0, 0, {}},
    };
    for (LineCase const& c : cases) {
        SCOPED_TRACE(c.name);
        for (Pt3D const& p : c.clicks)
            TClick(p);
        // One click leaves the tool waiting when the script runs dry, so that row also checks that
        // an unfinished line is dropped with its preview.
        Run(line_popup, c.option, LINE_uio);
        std::vector<LineClass*> lines = All<LineClass>(ENT_LINE);
        ASSERT_EQ(lines.size(), c.lines);
        if (c.lines == 0) {
            EXPECT_EQ(Pixels(), clean_) << "no preview pixel stays";
            continue;
        }
        EXPECT_EQ(lines[0]->m_flags.subtype, c.subtype);
        EXPECT_EQ(Points(lines[0]), c.points);
        EXPECT_EQ(lines[0]->Color(), globals->m_linePen.GetRGB());
        EXPECT_EQ(TopUndo(), "Line");
        // One undo step takes it away and leaves the window as it was.
        UNDO_UndoCmd(0);
        EXPECT_TRUE(All<LineClass>(ENT_LINE).empty());
        G2D_rect(1, 0, 0, 400, 400, 0);
        // The baseline is captured again for the rows that follow, whose empty results are
        // compared with it. The undo list is emptied as well, so the next row's top command can
        // only be its own.
        clean_ = Pixels();
        undoList_.Clear();
    }
}

TEST_F(CurveTools, ALineStartsExactlyOnASnappedEnd) {
    // The end has fractions that a click on whole pixels cannot produce, so finding 300.25 in the
    // new line proves that the point came from the entity and not from the pointer.
    auto* first = new LineClass(Pt3D(100, 200, 0), Pt3D(300.25, 200.5, 0));
    thelist->Insert(first);
    first->Regen();
    first->DrawAllWindows(kDrawNormal);
    // About 3.4 units from the line's end: 2.25 across and 2.5 up. That is near enough to snap but
    // not on it.
    TClick(Pt3D(298, 198, 0));
    TClick(Pt3D(350, 300, 0));
    Run(line_popup, 0, LINE_uio);
    std::vector<LineClass*> lines = All<LineClass>(ENT_LINE);
    ASSERT_EQ(lines.size(), 2u);
    // Compared exactly, without a tolerance, because a snapped start must be the stored coordinate
    // itself. Both fractions have exact binary forms.
    EXPECT_EQ(lines[1]->m_pts[0].x, 300.25);
    EXPECT_EQ(lines[1]->m_pts[0].y, 200.5);
    EXPECT_EQ(lines[1]->m_pts[0].z, 0.0);
}

TEST_F(CurveTools, ADragFromACircleEndsTangentAlongItAndPerpendicularAcrossIt) {
    struct Case {
        const char* name;
        Pt3D to;
        bool tangent;
    };
    const Case cases[] = {
        {"along the tangent", Pt3D(200, 100, 0), true},
        {"across the circle", Pt3D(200 + 180, 200, 0), false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's circle and line, so that exactly one line is expected below
        // and the drag can only meet the new circle.
        thelist->FreeList(1);
        auto* circle = new CircleClass(Pt3D(200, 200, 0), 50.0);
        thelist->Insert(circle);
        circle->Regen();
        // From the circle's rightmost point: up is along it, right is across it.
        const Pt3D from(250, 200, 0);
        // From (250, 200) the radius points along x. The tangent case drags straight up to (250,
        // 320), at a right angle to it, and the other case drags right to (380, 200), along it.
        const Pt3D to = c.tangent ? Pt3D(250, 320, 0) : c.to;
        TDrag(from, to);
        Run(line_popup, 0, LINE_uio);
        std::vector<LineClass*> lines = All<LineClass>(ENT_LINE);
        ASSERT_EQ(lines.size(), 1u);
        const Pt3D s = lines[0]->m_pts[0], e = lines[0]->m_pts[1];
        EXPECT_NEAR((s - Pt3D(200, 200, 0)).length(), 50.0, 1e-6) << "the start is on the circle";
        // The radius is taken at the start the tool chose, not at the point where the drag began,
        // as the start may have moved along the circle. A dot product of 0 then means tangent, and
        // 1 or -1 means perpendicular to the circle.
        const Pt3D radial = (s - Pt3D(200, 200, 0)).normal();
        const Pt3D along = (e - s).normal();
        if (c.tangent)
            EXPECT_NEAR(Dot(radial, along), 0.0, 1e-6) << "tangent";
        else
            EXPECT_NEAR(std::fabs(Dot(radial, along)), 1.0, 1e-6) << "perpendicular";
    }
}

TEST_F(CurveTools, TypedLineValuesMakeAndChangeLinesWithOneUndoStep) {
    const long beeps = SYS_BeepCount();
    // The fields are start x, y, z, then the offset to the end, then length and angle. The start
    // (0, 0, 0) with the offset (3, 4, 0) gives the end (3, 4, 0).
    Type(lineuio_QBCreate, {0, 0, 0, 3, 4, 0, 5, 0}, 3);
    std::vector<LineClass*> lines = All<LineClass>(ENT_LINE);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Points(lines[0]), (std::vector<Pt3D>{Pt3D(0, 0, 0), Pt3D(3, 4, 0)}));
    EXPECT_EQ(TopUndo(), "New Line");

    struct Case {
        const char* name;
        std::vector<double> fields;
        unsigned char field;
        Pt3D start, end;
        bool changed;
    };
    // All rows change the same line, so each one starts from the result of the row before and
    // their order matters. The typed field decides which values count: length 10 along (3, 4)
    // gives (6, 8) and ignores the 9s, offset (2, 0) from (1, 1) gives (3, 1), and 90 degrees at
    // length 2 gives (1, 3).
    const Case cases[] = {
        {"a length keeps start and direction",
         {9, 9, 9, 3, 4, 0, 10, 0},
         6,
         Pt3D(0, 0, 0),
         Pt3D(6, 8, 0),
         true},
        {"a length of 0 is refused",
         {0, 0, 0, 3, 4, 0, 0, 0},
         6,
         Pt3D(0, 0, 0),
         Pt3D(6, 8, 0),
         false},
        {"relative values move the end",
         {1, 1, 0, 2, 0, 0, 2, 0},
         4,
         Pt3D(1, 1, 0),
         Pt3D(3, 1, 0),
         true},
        {"an angle keeps the length",
         {1, 1, 0, 2, 0, 0, 2, 90},
         7,
         Pt3D(1, 1, 0),
         Pt3D(1, 3, 0),
         true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The highlighted line is the one the handler changes. The count of one line further down
        // shows that no second line is made instead.
        QBAR_Hilite(lines[0]);
        undoList_.Clear();
        WINDOW_fileChangedState = 0;
        const long before = SYS_BeepCount();
        Type(lineuio_QBCreate, c.fields, c.field);
        EXPECT_TRUE(Near(lines[0]->m_pts[0], c.start, 1e-9));
        EXPECT_TRUE(Near(lines[0]->m_pts[1], c.end, 1e-9));
        EXPECT_EQ(All<LineClass>(ENT_LINE).size(), 1u);
        EXPECT_EQ(TopUndo(), c.changed ? "Change Line" : "<none>");
        // Refusal and change exclude each other: a refused value beeps and records nothing, while
        // an accepted one is silent and leaves one named step.
        EXPECT_EQ(SYS_BeepCount() > before, !c.changed);
    }
    EXPECT_GT(SYS_BeepCount(), beeps);
}

TEST_F(CurveTools, MetricDrawingsStartAtTenMillimetres) {
    // A local preferences object stands in for the global one, so the unit can be changed without
    // touching the fixture's. It lives only as long as the test, which is why the pointer is put
    // back at the end.
    UserPrefs own;
    UserPrefs* saved = prefs;
    prefs = &own;
    prefs->m_units->m_unitType = 4;
    // The palettes are built again in the millimetre drawing, in place of the fixture's.
    for (PopUpClass** p : {&line_popup, &arc_popup, &conic_popup}) {
        delete *p;
        *p = nullptr;
    }
    LINE_menu();
    ARC_menu();
    CONIC_menu();
    LINE_uio(); // the script is dry: the first run only takes its defaults
    NewOption = 0;
    // The stored values are in inches, so 10 mm appears as 10 / 25.4, about 0.3937.
    const double mm = 1.0 / 25.4;
    EXPECT_NEAR(qbVals[6], 10 * mm, 1e-12) << "line length";
    EXPECT_NEAR(qbVals[4], 10 * mm, 1e-12);
    EXPECT_NEAR(ParallelOffset, 10 * mm, 1e-12) << "parallel offset";
    EXPECT_NEAR(curRadius, 10 * mm, 1e-12) << "arc radius";
    EXPECT_NEAR(gMajorRadius, 20 * mm, 1e-12);
    EXPECT_NEAR(gMinorRadius, 10 * mm, 1e-12);
    prefs = saved;
}

TEST_F(CurveTools, AChainEndsWithoutLeavingItsSegmentPreview) {
    // Five plain clicks give two segments: the first two coincide and are dropped, (60, 60) starts
    // the chain again, and the next two clicks each end a segment. The control-click at (250, 250)
    // adds none.
    TClick(Pt3D(50, 50, 0));
    TClick(Pt3D(50, 50, 0)); // coinciding ends: no first line, the step starts again
    TClick(Pt3D(60, 60, 0));
    TClick(Pt3D(160, 60, 0));
    TClick(Pt3D(160, 160, 0)); // the next segment
    Move(250, 250);
    TClick(Pt3D(250, 250, 0), kModControl); // a control-click (the right button) ends it
    Run(line_popup, 2, LINE_uio);
    std::vector<LineClass*> lines = All<LineClass>(ENT_LINE);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Points(lines[0]), (std::vector<Pt3D>{Pt3D(60, 60, 0), Pt3D(160, 60, 0)}));
    EXPECT_EQ(Points(lines[1]), (std::vector<Pt3D>{Pt3D(160, 60, 0), Pt3D(160, 160, 0)}));
    EXPECT_EQ(TopUndo(), "Line");
    // Only the two lines remain drawn: every changed pixel lies on one of them.
    EXPECT_EQ(PixelsOffCurves(lines), 0) << "no segment preview stays";
}

TEST_F(CurveTools, CopyModeWithAltPlacesCopiesOnTheWorkLayer) {
    // These two clicks make the source line, 50 units along x. Each copy keeps that offset from
    // its own click, so a click at (200, 200) gives an end at (250, 200).
    TClick(Pt3D(100, 100, 0));
    TClick(Pt3D(150, 100, 0));
    // Alt held: each click copies the last line with its start on the click.
    Move(200, 200, kModOption);
    TClick(Pt3D(200, 200, 0), kModOption);
    TClick(Pt3D(300, 300, 0), kModOption);
    Move(300, 310);
    Run(line_popup, 0, LINE_uio);
    std::vector<LineClass*> lines = All<LineClass>(ENT_LINE);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(Points(lines[1]), (std::vector<Pt3D>{Pt3D(200, 200, 0), Pt3D(250, 200, 0)}));
    EXPECT_EQ(Points(lines[2]), (std::vector<Pt3D>{Pt3D(300, 300, 0), Pt3D(350, 300, 0)}));
    EXPECT_EQ(lines[1]->m_flags.layerId, layerlist->GetWork());
}

TEST_F(CurveTools, ConstructionLinesFromAStrokeGoFirstAndFromTheMenuLast) {
    auto* existing = new LineClass(Pt3D(10, 10, 0), Pt3D(20, 10, 0));
    thelist->Insert(existing);
    // Window pixels, whose rows count downwards: row 150 is model y 400 - 150 = 250. The stroke is
    // level, so the construction line is horizontal through that height.
    short start[2] = {200, 150}, end[2] = {300, 150};
    ASSERT_EQ(LINE_StrokeLine(1, start, end), 1);
    std::vector<LineClass*> lines = All<LineClass>(ENT_LINE);
    ASSERT_EQ(lines.size(), 2u);
    // List order is part of the result: the stroke puts its line before the existing one, while
    // the menu command below appends its line as the third.
    EXPECT_EQ(lines[0]->m_flags.subtype, 3) << "in front of the drawing";
    EXPECT_NEAR(lines[0]->m_pts[0].y, 250, 1e-9) << "horizontal through the stroke's start";
    EXPECT_NEAR(lines[0]->m_pts[1].y, 250, 1e-9);
    EXPECT_GT(std::fabs(lines[0]->m_pts[1].x - lines[0]->m_pts[0].x), 400) << "across the view";
    EXPECT_EQ(TopUndo(), "Stroke Line");

    // From the menu: a vertical one through the click, appended.
    EVT_Snap().SetMaskOnOnly(-SNAP_ENDPOINT, 0);
    Move(120, 130);
    TClick(Pt3D(120, 130, 0));
    LINE_Construct(3);
    lines = All<LineClass>(ENT_LINE);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2]->m_flags.subtype, 3);
    EXPECT_NEAR(lines[2]->m_pts[0].x, 120, 1e-9);
    EXPECT_NEAR(lines[2]->m_pts[1].x, 120, 1e-9);
    EXPECT_EQ(TopUndo(), "Copy Line");
}

TEST_F(CurveTools, AltSwitchesAChainToATangentArcSegment) {
    // Other snaps could pull the clicks aside, and the positions below are checked to 1e-9.
    EVT_Snap().SetMaskOnOnly(-SNAP_ENDPOINT, 0);
    TClick(Pt3D(50, 50, 0));
    TClick(Pt3D(150, 50, 0));
    Move(200, 100, kModOption); // Alt goes down: the next segment is an arc
    // The arc leaves (150, 50) along the line's x direction and ends at (250, 150). Its centre is
    // therefore (150, 150), 100 units from both ends.
    TClick(Pt3D(250, 150, 0), kModOption);
    Move(260, 160); // released
    TClick(Pt3D(300, 300, 0), kModControl);
    Run(line_popup, 2, LINE_uio);
    std::vector<LineClass*> lines = All<LineClass>(ENT_LINE);
    std::vector<CircleClass*> arcs = All<CircleClass>(ENT_CIRCLE);
    ASSERT_EQ(lines.size(), 1u);
    // The closing control-click adds neither a line nor an arc, so one of each is left.
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0]->m_flags.subtype, 10);
    EXPECT_TRUE(Near(arcs[0]->m_pts[0], Pt3D(150, 50, 0), 1e-9)) << "it starts at the line's end";
    EXPECT_TRUE(Near(arcs[0]->m_pts[2], Pt3D(250, 150, 0), 1e-9));
    // Tangent to the line at its start: the centre lies straight above the start.
    EXPECT_NEAR(arcs[0]->Center().x, 150, 1e-6);
    EXPECT_EQ(TopUndo(), "Arc");
}

TEST_F(CurveTools, ATypedDiameterResizesTheLastArcSegmentAboutItsStart) {
    auto* arc = new CircleClass();
    arc->m_flags.subtype = 10;
    // The start, a point giving the direction at the start, and the end. Leaving (0, 0) along x
    // and reaching (10, 10) puts the centre at (0, 10), which makes the radius 10.
    Pt3D three[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(10, 10, 0)};
    arc->AssignPts(three, 3);
    ASSERT_NE(arc->Regen(), 0);
    thelist->Insert(arc);
    QBAR_Hilite(arc);
    const long beeps = SYS_BeepCount();
    Type(QBCircleCenter, {0}, 0);
    EXPECT_NEAR(arc->Radius(), 10, 1e-9) << "a diameter of 0 is ignored";
    // The bar takes a diameter, so 30 gives a radius of 15. The start must stay fixed, which means
    // the centre moves and not the beginning of the arc.
    Type(QBCircleCenter, {30}, 0);
    EXPECT_NEAR(arc->Radius(), 15, 1e-9);
    EXPECT_TRUE(Near(arc->m_pts[0], Pt3D(0, 0, 0), 1e-9)) << "the start stays";
    EXPECT_EQ(TopUndo(), "Circle") << "the change is one undo step";
    // Covers both entries: the ignored 0 is silent too, unlike the refused length in the line
    // test.
    EXPECT_EQ(SYS_BeepCount(), beeps);
}

// ---- Circles and arcs

TEST_F(CurveTools, AltCyclesTangentCirclesAndTheNextPairKeepsTheOneOnShow) {
    auto* a = new CircleClass(Pt3D(100, 200, 0), 50.0);
    auto* b = new CircleClass(Pt3D(300, 200, 0), 50.0);
    for (CircleClass* c : {a, b}) {
        thelist->Insert(c);
        c->Regen();
    }
    // A circle of radius 80 touching both from outside has its centre 80 + 50 = 130 from each. The
    // two centres are 200 apart, so there are two solutions, near (200, 283) and (200, 117), and
    // Alt has another candidate to move to.
    curRadius = 80;
    // Collects the centres of the circles the tool made, leaving out the two it was given.
    auto centres = [&] {
        std::vector<Pt3D> out;
        for (CircleClass* c : All<CircleClass>(ENT_CIRCLE))
            if (c != a && c != b) out.push_back(c->Center());
        return out;
    };
    struct Snapshot {
        std::vector<Pt3D> shown;
        std::string undo;
    };
    std::vector<Snapshot> seen;
    // The candidates of one pair, then Alt pressed and released, then the same pair again.
    TClick(Pt3D(150, 200, 0));
    TClick(Pt3D(250, 200, 0));
    Move(200, 300);
    // The modifier goes down on one move and up on the next, so this is a single press and should
    // advance the candidate by one.
    Move(200, 300, kModOption);
    Move(200, 301);
    Move(200, 302);
    // Picking the same pair again ends the choice for the first pair, so the candidate then on
    // show must be kept as a circle of its own.
    TClick(Pt3D(150, 200, 0));
    TClick(Pt3D(250, 200, 0));
    Move(200, 310);
    Run(cir_popup, 3, CIRCLE_uio);
    // When the option ends the candidate on show is kept too.
    const std::vector<Pt3D> kept = centres();
    ASSERT_EQ(kept.size(), 2u) << "the first pair's circle and the second's";
    for (Pt3D const& c : kept) {
        EXPECT_NEAR((c - a->Center()).length(), 130, 1e-6) << "tangent to both";
        EXPECT_NEAR((c - b->Center()).length(), 130, 1e-6);
    }
    // Alt was pressed for the first pair only, so the two kept circles must be the two different
    // solutions.
    EXPECT_FALSE(Near(kept[0], kept[1], 1e-6))
        << "Alt showed the next candidate before it was kept";
    EXPECT_EQ(TopUndo(), "Circle");
    // Two undo commands for two kept circles; if both had gone into one step, or one had made
    // several, the list would not come out right.
    UNDO_UndoCmd(0);
    UNDO_UndoCmd(0);
    EXPECT_TRUE(centres().empty()) << "each kept circle is one undo step";
}

TEST_F(CurveTools, TheCentreQuickBarMakesACircleOnlyFromADiameter) {
    // The fields are the centre and the diameter. A diameter of 3 gives the radius 1.5, and 0 must
    // not leave a circle of no size in the drawing.
    Type(QBCircleCenterOn, {1, 2, 0, 0}, 3);
    EXPECT_TRUE(All<CircleClass>(ENT_CIRCLE).empty()) << "a diameter of 0 does nothing";
    Type(QBCircleCenterOn, {1, 2, 0, 3}, 3);
    std::vector<CircleClass*> circles = All<CircleClass>(ENT_CIRCLE);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0]->m_flags.subtype, 2);
    EXPECT_NEAR(circles[0]->Radius(), 1.5, 1e-12);
    EXPECT_TRUE(Near(circles[0]->Center(), Pt3D(1, 2, 0), 1e-12));
    EXPECT_TRUE(Near(circles[0]->Normal(), Pt3D(0, 0, 1), 1e-12));
    EXPECT_EQ(TopUndo(), "Circle");
}

// What the bar shows before anything is typed is the last curve's values: a Return with nothing
// typed makes nothing, and a typed start or centre alone is where the curve being drawn begins,
// the pointer giving the rest.
TEST_F(CurveTools, TypedStartsBeginTheCurveAndAnUntypedReturnMakesNothing) {
    // One bar entry made while a tool is running. shown holds every value in the bar, and typed
    // lists the fields a person changed, which is the only difference the handler has to go by.
    struct Case {
        const char* name;
        PopUpClass** palette;
        short option;
        void (*loop)();
        QBAR_Callback handler;
        std::vector<double> shown;
        std::vector<short> typed; // empty: a stray Return
    };
    const Case cases[] = {
        {"line, stray Return",
         &line_popup,
         0,
         LINE_uio,
         lineuio_QBCreate,
         {0, 0, 0, 30, 40, 0, 50, 53.13},
         {}},
        {"line, start typed",
         &line_popup,
         0,
         LINE_uio,
         lineuio_QBCreate,
         {10, 20, 0, 30, 40, 0, 50, 53.13},
         {0, 1}},
        {"circle, stray Return", &cir_popup, 0, CIRCLE_uio, QBCircleCenterOn, {0, 0, 0, 20}, {}},
        {"circle, centre typed",
         &cir_popup,
         0,
         CIRCLE_uio,
         QBCircleCenterOn,
         {10, 20, 0, 20},
         {0, 1}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        thelist->FreeList(1);
        undoList_.Clear();
        // The pointer rests in the drawing, the values are entered, then one click.
        Move(150, 150);
        Move(151, 150);
        TClick(Pt3D(200, 100, 0));
        // The lambda runs later, inside Run, so it keeps a pointer to the row, which lives in the
        // array for the whole test.
        Case const* in = &c;
        // The step runs after two events have been served. Those are the two plain moves, so the
        // values arrive before the click at (200, 100) is read.
        timed_.RunAfter(2, [in] {
            if (in->typed.empty())
                ReturnUntyped(in->handler, in->shown, 3);
            else
                Type(in->handler, in->shown, static_cast<unsigned char>(in->typed.back()), 0,
                     in->typed);
        });
        Run(*c.palette, c.option, c.loop);
        const bool line = c.handler == lineuio_QBCreate;
        // After a stray Return only one click has been made, which is not enough for a curve. A
        // line or circle found here would have come from the values on show.
        if (c.typed.empty()) {
            EXPECT_TRUE(All<LineClass>(ENT_LINE).empty());
            EXPECT_TRUE(All<CircleClass>(ENT_CIRCLE).empty()) << "no default circle at 0,0";
            continue;
        }
        if (line) {
            std::vector<LineClass*> lines = All<LineClass>(ENT_LINE);
            ASSERT_EQ(lines.size(), 1u) << "one line, from the typed start to the click";
            EXPECT_TRUE(Near(lines[0]->m_pts[0], Pt3D(10, 20, 0), 1e-9));
            // The typed start is held to 1e-9, while the end, which comes from a click in the
            // window, is allowed one unit.
            EXPECT_TRUE(Near(lines[0]->m_pts[1], Pt3D(200, 100, 0), 1.0));
        } else {
            std::vector<CircleClass*> circles = All<CircleClass>(ENT_CIRCLE);
            ASSERT_EQ(circles.size(), 1u) << "one circle, about the typed centre to the click";
            EXPECT_TRUE(Near(circles[0]->Center(), Pt3D(10, 20, 0), 1e-9));
            // The radius reaches from the typed centre (10, 20) to the click: 190 across and 80
            // up, about 206.2. The 20 shown as diameter must not be used, as it was not typed.
            EXPECT_NEAR(circles[0]->Radius(), (Pt3D(200, 100, 0) - Pt3D(10, 20, 0)).length(), 1.0);
        }
    }
}

// Typed changes of existing curves are one undo step each and mark the drawing changed.
TEST_F(CurveTools, QuickBarChangesOfExistingCurvesAreUndoable) {
    // Each row builds a curve of the subtype its handler edits, and values that differ from it, so
    // that both the change and its undo can be seen in the points.
    struct Case {
        const char* name;
        std::function<EntData*()> make;
        QBAR_Callback handler;
        std::vector<double> fields;
        unsigned char field;
        const char* label;
    };
    // Builds a circle or arc from its subtype and defining points and regenerates it, as a curve
    // from the tools would be. The caller inserts it into the list.
    auto circle = [](unsigned char sub, std::vector<Pt3D> pts) {
        auto* c = new CircleClass();
        c->m_flags.subtype = sub;
        c->AssignPts(pts.data(), long(pts.size()));
        c->Regen();
        return c;
    };
    const Case cases[] = {
        {"centre",
         [&] {
             return circle(2, {Pt3D(0, 0, 0), Pt3D(1, 0, 0)});
         },
         QBCircleCenterOn,
         {5, 5, 0, 4},
         3,
         "Circle"},
        {"opposite",
         [&] {
             return circle(7, {Pt3D(0, 0, 0), Pt3D(2, 0, 0)});
         },
         QBCircleOpposite,
         {1, 1, 0, 4, 0, 0},
         3,
         "Circle"},
        {"three points",
         [&] {
             return circle(3, {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(-1, 0, 0)});
         },
         QBCircle3Pts,
         {2, 0, 0, 0, 2, 0, -2, 0, 0},
         0,
         "Circle"},
        {"arc by centre",
         [&] {
             return circle(9, {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)});
         },
         QBArcCenter,
         {0, 0, 0, 2, 0, 90},
         3,
         "Circle"},
        {"tangent arc",
         [&] {
             return circle(10, {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0)});
         },
         QBArcTangent,
         {0, 0, 0, 10, 2, 2, 0},
         3,
         "Circle"},
        {"ellipse",
         [] {
             auto* e = new EllipseClass();
             e->m_flags.subtype = 6;
             Pt3D two[2] = {Pt3D(0, 0, 0), Pt3D(2, 1, 0)};
             e->AssignPts(two, 2);
             e->Regen();
             return static_cast<EntData*>(e);
         },
         QBEllipse,
         {3, 3, 0, 2, 0, 1, 90},
         0,
         "Ellipse"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EntData* e = c.make();
        thelist->Insert(e);
        // Taken before the handler runs, so it serves twice: the points must differ from it after
        // the change and equal it again after undo.
        const std::vector<Pt3D> before = Points(e);
        undoList_.Clear();
        WINDOW_fileChangedState = 0;
        // Makes this curve the one the bar edits. Curves of earlier rows stay in the list but are
        // no longer highlighted.
        QBAR_Hilite(e);
        Type(c.handler, c.fields, c.field);
        EXPECT_NE(Points(e), before) << "the curve changed";
        EXPECT_EQ(TopUndo(), c.label);
        EXPECT_NE(WINDOW_fileChangedState, 0) << "the drawing is marked changed";
        UNDO_UndoCmd(0);
        EXPECT_EQ(Points(e), before) << "undo restores it";
    }
}

TEST_F(CurveTools, CircleAndArcOptionsFromClicks) {
    struct Case {
        const char* name;
        PopUpClass** palette;
        short option;
        void (*loop)();
        std::vector<Pt3D> clicks;
        unsigned char subtype;
        double radius;
    };
    // The radii follow from the clicks: 50 from centre to point, half of 200 for the diameter, 50
    // for three points around (200, 200), and 60 for the arc by centre.
    const Case cases[] = {
        {"centre and point",
         &cir_popup,
         0,
         CIRCLE_uio,
         {Pt3D(200, 200, 0), Pt3D(250, 200, 0)},
         2,
         50},
        {"diameter", &cir_popup, 1, CIRCLE_uio, {Pt3D(100, 200, 0), Pt3D(300, 200, 0)}, 7, 100},
        {"three points",
         &cir_popup,
         2,
         CIRCLE_uio,
         {Pt3D(150, 200, 0), Pt3D(200, 250, 0), Pt3D(250, 200, 0)},
         3,
         50},
        {"arc through three points",
         &arc_popup,
         1,
         ARC_uio,
         {Pt3D(150, 200, 0), Pt3D(200, 250, 0), Pt3D(250, 200, 0)},
         8,
         50},
        {"arc by centre",
         &arc_popup,
         0,
         ARC_uio,
         {Pt3D(200, 200, 0), Pt3D(260, 200, 0), Pt3D(200, 260, 0)},
         9,
         60},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        thelist->FreeList(1);
        // Only end points snap: the clicks land where they are made.
        EVT_Snap().SetMaskOnOnly(-SNAP_ENDPOINT, 0);
        for (Pt3D const& p : c.clicks)
            TClick(p);
        Run(*c.palette, c.option, c.loop);
        std::vector<CircleClass*> circles = All<CircleClass>(ENT_CIRCLE);
        ASSERT_EQ(circles.size(), 1u);
        EXPECT_EQ(circles[0]->m_flags.subtype, c.subtype);
        EXPECT_NEAR(circles[0]->Radius(), c.radius, 1e-9)
            << ::testing::PrintToString(Points(circles[0]));
        EXPECT_EQ(TopUndo(), "Circle");
    }
}

TEST_F(CurveTools, AnArcByCentreKeepsTurningPastAHalfCircle) {
    // Only end points snap: no guide from the centre pulls the last click aside.
    EVT_Snap().SetMaskOnOnly(-SNAP_ENDPOINT, 0);
    // Centre, start to the right, then the pointer goes round counter-clockwise to below.
    TClick(Pt3D(200, 200, 0));
    TClick(Pt3D(260, 200, 0));
    // The pointer passes 180 degrees in small steps. The final position alone could also mean 60
    // degrees clockwise, so the tool has to follow the way round to arrive at 300.
    for (double deg : {20.0, 90.0, 170.0, 190.0, 260.0, 300.0}) {
        const double a = deg * M_PI / 180;
        Move(200 + 60 * std::cos(a), 200 + 60 * std::sin(a));
    }
    TClick(Pt3D(200 + 60 * std::cos(300 * M_PI / 180), 200 + 60 * std::sin(300 * M_PI / 180), 0));
    Run(arc_popup, 0, ARC_uio);
    std::vector<CircleClass*> arcs = All<CircleClass>(ENT_CIRCLE);
    ASSERT_EQ(arcs.size(), 1u);
    // At a radius of 60, one pixel is nearly one degree, so the tolerance covers a click that
    // falls on whole pixels.
    EXPECT_NEAR(arcs[0]->Angle(), 300.0, 1.0) << "the sweep grew past 180 degrees";
}

TEST_F(CurveTools, AnArcPreviewBackOnItsStartLeavesNoPixel) {
    TClick(Pt3D(200, 200, 0));
    TClick(Pt3D(260, 200, 0));
    Move(230, 250);
    // A sweep of zero has no arc to draw, so the preview from the move before must be erased
    // without another taking its place.
    Move(260, 200); // onto the start: the preview goes
    Run(arc_popup, 0, ARC_uio);
    EXPECT_TRUE(All<CircleClass>(ENT_CIRCLE).empty());
    // The centre and start marks stay erased too once the step is abandoned.
    std::vector<uint32_t> now = Pixels();
    long differing = 0;
    // The index is turned back into column and row. Both marks lie at height 200, the middle of
    // the 400-pixel window, so the model height serves as the row without being turned over.
    for (size_t i = 0; i < now.size(); ++i) {
        const int x = int(i % 400), y = int(i / 400);
        // Away from the two accepted point marks.
        const bool nearMark = (std::abs(x - 200) < 6 && std::abs(y - 200) < 6) ||
                              (std::abs(x - 260) < 6 && std::abs(y - 200) < 6);
        if (!nearMark && now[i] != clean_[i]) ++differing;
    }
    EXPECT_EQ(differing, 0);
}

// ---- Ellipses and conics

TEST_F(CurveTools, TypedEllipseAndRhoValues) {
    // The bar's values come back as the centre (1, 1), the major radius 2 and the minor radius 1.
    Type(QBEllipse, {1, 1, 0, 2, 0, 1, 90}, 3);
    std::vector<EllipseClass*> ellipses = All<EllipseClass>(ENT_ELLIPSE);
    ASSERT_EQ(ellipses.size(), 1u);
    EXPECT_NEAR(ellipses[0]->MajorRadius(), 2, 1e-9);
    EXPECT_NEAR(ellipses[0]->MinorRadius(), 1, 1e-9);
    EXPECT_TRUE(Near(ellipses[0]->Center(), Pt3D(1, 1, 0), 1e-9));
    EXPECT_EQ(TopUndo(), "Ellipse");

    struct Case {
        double typed, stored;
    };
    // A typed rho is held between 0.501 and 0.999: 1.2 comes down to 0.999, 0.3 goes up to 0.501,
    // and 0.6 is kept as it is.
    for (Case c : {Case{1.2, 0.999}, Case{0.3, 0.501}, Case{0.6, 0.6}}) {
        SCOPED_TRACE(c.typed);
        Type(QBConic, {c.typed}, 0);
        EXPECT_DOUBLE_EQ(gRho, c.stored);
    }
}

TEST_F(CurveTools, EllipseAndConicOptionsFromClicks) {
    struct Case {
        const char* name;
        short option;
        std::vector<Pt3D> clicks;
        int type;
        unsigned char subtype;
    };
    // A type of 0 marks the row that must make nothing: its two clicks share the same y, so the
    // box they span has no height and no ellipse fits in it.
    const Case cases[] = {
        {"centre", 0, {Pt3D(200, 200, 0), Pt3D(260, 230, 0)}, ENT_ELLIPSE, 6},
        {"diagonal", 1, {Pt3D(100, 100, 0), Pt3D(200, 160, 0)}, ENT_ELLIPSE, 1},
        {"on an axis line", 0, {Pt3D(200, 200, 0), Pt3D(260, 200, 0)}, 0, 0},
        {"two-point conic", 4, {Pt3D(100, 100, 0), Pt3D(200, 200, 0)}, ENT_CONIC, 1},
        {"three-point conic",
         5,
         {Pt3D(100, 100, 0), Pt3D(100, 200, 0), Pt3D(200, 200, 0)},
         ENT_CONIC,
         2},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        thelist->FreeList(1);
        for (Pt3D const& p : c.clicks)
            TClick(p);
        Run(conic_popup, c.option, CONIC_uio);
        // Gathers the whole list and not just one type, so a stray entity of another kind would
        // also be noticed.
        std::vector<EntData*> made;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            made.push_back(el->Data());
        if (c.type == 0) {
            EXPECT_TRUE(made.empty()) << "a rectangle of no height is refused";
            continue;
        }
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->m_flags.type, c.type);
        EXPECT_EQ(made[0]->m_flags.subtype, c.subtype);
    }
}

TEST_F(CurveTools, AltAfterAFinishedEllipsePlacesCopiesAndBeforeOnePlacesNothing) {
    // Copies are expected at the exact click, so guides and other snaps are kept out.
    EVT_Snap().SetMaskOnOnly(-SNAP_ENDPOINT, 0);
    // Alt before any ellipse: nothing is copied.
    TClick(Pt3D(300, 300, 0), kModOption);
    Move(300, 310);
    TClick(Pt3D(100, 100, 0));
    TClick(Pt3D(140, 120, 0));
    Move(150, 150);
    TClick(Pt3D(250, 250, 0), kModOption);
    Move(260, 260);
    Run(conic_popup, 0, CONIC_uio);
    std::vector<EllipseClass*> ellipses = All<EllipseClass>(ENT_ELLIPSE);
    // Three places were tried, but the first Alt click came before there was an ellipse to copy.
    // Only the later one at (250, 250) adds a second.
    ASSERT_EQ(ellipses.size(), 2u) << "the ellipse and one copy";
    EXPECT_TRUE(Near(ellipses[1]->m_pts[0], Pt3D(250, 250, 0), 1e-9)) << "centre on the click";
    EXPECT_NEAR(ellipses[1]->MajorRadius(), ellipses[0]->MajorRadius(), 1e-9);
    EXPECT_EQ(ellipses[1]->m_flags.layerId, layerlist->GetWork());
    EXPECT_EQ(TopUndo(), "Ellipse");
}

TEST_F(CurveTools, RhoTypedForAFourPointConicMovesItsShoulder) {
    auto* conic = new ConicClass();
    conic->m_flags.subtype = 3;
    // The ends, the point where the end tangents meet, and the shoulder. The shoulder is 2 above
    // the chord and the tangent point 5, so rho starts at 2 / 5 = 0.4. The typed 0.8 moves the
    // shoulder to a height of 4.
    Pt3D four[4] = {Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(5, 5, 0), Pt3D(5, 2, 0)};
    conic->AssignPts(four, 4);
    conic->Regen();
    thelist->Insert(conic);
    QBAR_Hilite(conic);
    Type(QBConic, {0.8}, 0);
    EXPECT_DOUBLE_EQ(gRho, 0.8);
    // gRho alone would not prove much. The curve's own value shows that the shoulder was moved,
    // since Regen works from the four points.
    EXPECT_NEAR(conic->Rho(), 0.8, 1e-6) << "the regenerated conic keeps the typed rho";
    EXPECT_EQ(TopUndo(), "Change Rho");
    UNDO_UndoCmd(0);
    EXPECT_TRUE(Near(conic->m_pts[3], Pt3D(5, 2, 0), 1e-12)) << "undo puts the shoulder back";
}

// ---- Points

TEST_F(CurveTools, PointsFromClicksAreOneUndoStepEach) {
    EVT_Snap().SetMaskOnOnly(-SNAP_ENDPOINT, 0);
    // With 0 a click places a point where it lands; the next test sets 1 to have points spread
    // along a picked curve.
    LastPointSelect = 0;
    TClick(Pt3D(120, 130, 0));
    TClick(Pt3D(220, 230, 0));
    Run(line_popup, 4, LINE_uio);
    std::vector<PointClass*> points = All<PointClass>(ENT_POINT);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_TRUE(Near(points[0]->m_pts[0], Pt3D(120, 130, 0), 1e-9));
    EXPECT_TRUE(Near(points[1]->m_pts[0], Pt3D(220, 230, 0), 1e-9));
    EXPECT_EQ(TopUndo(), "Point");
    UNDO_UndoCmd(0);
    EXPECT_EQ(All<PointClass>(ENT_POINT).size(), 1u);
}

TEST_F(CurveTools, APickedCurveGetsPointsAlongItAndAPickedPointNone) {
    auto* line = new LineClass(Pt3D(100, 100, 0), Pt3D(300, 100, 0));
    thelist->Insert(line);
    line->Regen();
    auto* lone = new PointClass(Pt3D(200, 300, 0));
    thelist->Insert(lone);
    lone->Regen();
    LastPointSelect = 1;
    // Five points with both ends included divide the 200 units into four gaps of 50: x is 100,
    // 150, 200, 250 and 300.
    gNumPts = 5;
    TClick(Pt3D(200, 100, 0)); // on the line
    TClick(Pt3D(200, 300, 0)); // on the point: the mask leaves points out
    Run(line_popup, 4, LINE_uio);
    // Put back at once, before the checks, since the setting is global and later point tests would
    // otherwise start in the wrong mode.
    LastPointSelect = 0;
    std::vector<PointClass*> points = All<PointClass>(ENT_POINT);
    ASSERT_EQ(points.size(), 1u + 1u + 5u) << "the lone point, the group point and five along";
    EXPECT_TRUE(Near(points[2]->m_pts[0], Pt3D(100, 100, 0), 1e-9));
    EXPECT_TRUE(Near(points.back()->m_pts[0], Pt3D(300, 100, 0), 1e-9));
    EXPECT_EQ(TopUndo(), "Points Along Curve");
}

TEST_F(CurveTools, AParallelLineFollowsTheDragAndATypedDistanceNeedsASource) {
    // A distance typed before any line was picked only stores the distance.
    Type(QBLineParallel, {2.5}, 0);
    EXPECT_DOUBLE_EQ(ParallelOffset, 2.5);
    EXPECT_TRUE(All<LineClass>(ENT_LINE).empty());

    auto* source = new LineClass(Pt3D(100, 100, 0), Pt3D(300, 100, 0));
    thelist->Insert(source);
    source->Regen();
    // The drag starts on the source and ends 60 above it, so the parallel is expected at y = 160
    // with the source's length of 200.
    TDrag(Pt3D(200, 100, 0), Pt3D(200, 160, 0));
    Run(line_popup, 3, LINE_uio);
    std::vector<LineClass*> lines = All<LineClass>(ENT_LINE);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[1]->m_pts[0].y, 160, 1e-9) << "through the end of the drag";
    EXPECT_NEAR(lines[1]->m_pts[1].y, 160, 1e-9);
    EXPECT_NEAR(lines[1]->m_pts[1].x - lines[1]->m_pts[0].x, 200, 1e-9);
    // A typed distance then places a new parallel of the same source on the dragged side.
    QBAR_Hilite(static_cast<EntData*>(nullptr));
    Type(QBLineParallel, {30}, 0);
    lines = All<LineClass>(ENT_LINE);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NEAR(lines[2]->m_pts[0].y, 130, 1e-9);
    EXPECT_EQ(TopUndo(), "New Line");
}

TEST_F(CurveTools, CountsAlongCurvesAreClampedAndRedistributeOnlyTheirOwnCommand) {
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(100, 0, 0));
    thelist->Insert(line);
    // The picked curves are kept in a global list, so it is emptied before use and again at the
    // end, when this line must no longer be referred to.
    CrvList.Reset(1, 0);
    CrvList.Add(line, nullptr);
    auto points = [&] { return All<PointClass>(ENT_POINT).size(); };

    struct Case {
        short n;
        size_t placed; // the group point and n points
    };
    // The smallest counts are tried because a spacing from n - 1 gaps would be zero gaps for one
    // point.
    for (Case c : {Case{1, 2}, Case{2, 3}}) {
        SCOPED_TRACE(c.n);
        ASSERT_EQ(MakePtsOnCrv(&CrvList, c.n, nullptr), 1);
        EXPECT_EQ(points(), c.placed);
        UNDO_UndoCmd(0);
        EXPECT_EQ(points(), 0u);
    }
    ASSERT_EQ(MakePtsOnCrv(&CrvList, 3, nullptr), 1);
    std::vector<PointClass*> placed = All<PointClass>(ENT_POINT);
    // A typed count acts on the distribution the highlighted point belongs to. The loop highlights
    // a new point each time, because the old ones are replaced along with their group.
    QBAR_Hilite(placed.back());
    struct Typed {
        double count;
        short stored;
    };
    // Counts are held to 1 to 255 with one beep: 300 leaves 255 points plus the group point, 256
    // in all, and 0 leaves 1 plus the group point.
    for (Typed t : {Typed{300, 255}, Typed{0, 1}}) {
        SCOPED_TRACE(t.count);
        const long beeps = SYS_BeepCount();
        Type(QBPointsAlongCurve, {t.count}, 0);
        EXPECT_EQ(gNumPts, t.stored);
        EXPECT_EQ(SYS_BeepCount(), beeps + 1);
        EXPECT_EQ(points(), size_t(t.stored) + 1) << "the old distribution was replaced";
        EXPECT_EQ(TopUndo(), "Redistribute");
        QBAR_Hilite(All<PointClass>(ENT_POINT).back());
    }
    // Another command on top: a typed count never undoes it.
    auto* other = new LineClass(Pt3D(0, 10, 0), Pt3D(10, 10, 0));
    thelist->Insert(other);
    // Puts an unrelated command on top of the distribution's own. Replacing the points must not
    // take back whatever command happens to be last, so both the name and the second line have to
    // survive.
    undo->InitList("Other", 1);
    other->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    undo->CloseList();
    Type(QBPointsAlongCurve, {4}, 0);
    EXPECT_EQ(TopUndo(), "Other");
    EXPECT_EQ(All<LineClass>(ENT_LINE).size(), 2u);
    CrvList.Reset(1, 0);
}

TEST_F(CurveTools, AGridOnASurfaceIsPlacedByItsGroupPointFromItsOwnCounts) {
    GEI_InstallFacetServices(true);
    FACE* face = nullptr;
    ASSERT_TRUE(api_face_plane(SPAposition(0, 0, 0), 10, 20, nullptr, face).ok());
    FACE* faces[1] = {face};
    BODY* body = nullptr;
    ASSERT_TRUE(api_mk_by_faces(nullptr, 1, faces, body).ok());
    auto* surface = new ASurfClass();
    GEI_SetEntity(surface, body);
    thelist->Insert(surface);
    // M and N are globals that the tool reads as grid counts; the values are kept here and put
    // back at the end.
    const double savedM = M, savedN = N;
    M = 3;
    N = 4;
    // Remembered before the grid is made. The group point must have the same layer afterwards,
    // which it would lose if the counts were packed into that field.
    const unsigned short layer = surface->m_flags.layerId;
    ASSERT_EQ(POINT_PlaceOnSurfaces({surface}), 1);
    std::vector<PointClass*> points = All<PointClass>(ENT_POINT);
    ASSERT_EQ(points.size(), 1u + 12u) << "the group point and its 3 x 4 grid";
    PointClass* group = points[0];
    EXPECT_EQ(group->m_flags.subtype, POINT_SUB_SURFACE_GRID);
    EXPECT_EQ(group->m_flags.layerId, layer) << "the counts stay out of the layer field";
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    // Starts at 1 to leave out the group point, which need not be part of the grid. The extent in
    // x and y must match the 10 by 20 face, so the outer points lie on its edges.
    for (size_t i = 1; i < points.size(); ++i) {
        minX = std::min(minX, points[i]->m_pts[0].x);
        maxX = std::max(maxX, points[i]->m_pts[0].x);
        minY = std::min(minY, points[i]->m_pts[0].y);
        maxY = std::max(maxY, points[i]->m_pts[0].y);
    }
    EXPECT_NEAR(maxX - minX, 10, 1e-6) << "the grid spans the surface";
    EXPECT_NEAR(maxY - minY, 20, 1e-6);
    // The group point regenerates the same grid from what it keeps itself.
    M = N = 7;
    // The globals now say 7 by 7, which would give 49 points and the group point. Still finding 13
    // shows that the counts come from the group point itself.
    group->Regen();
    EXPECT_EQ(All<PointClass>(ENT_POINT).size(), 13u);
    UNDO_UndoCmd(0);
    EXPECT_TRUE(All<PointClass>(ENT_POINT).empty()) << "one undo step takes the grid away";
    M = savedM;
    N = savedN;
    GEI_InstallFacetServices(false);
}

} // namespace
