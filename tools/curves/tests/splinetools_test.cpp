// The spline and helix tools driven through the platform's event seam: splines that enter the
// drawing point by point, each point an undo step, and helixes placed on an axis.

#include "model/curves/acurve.h"
#include "model/curves/bspline.h"
#include "model/curves/curveisect.h"
#include "tools/curves/tests/curvetools_fixture.h"

namespace {

// The tests that drive a tool post their clicks first and call Run afterwards, so the input is
// already waiting when the tool starts. Results are then read from the drawing through Splines or
// All, and from the undo stack through TopUndo.
class SplineTools : public CurveTools {
protected:
    // The base SetUp has to come first, so that the snap mask is put on top of the state it
    // prepares.
    void SetUp() override {
        CurveTools::SetUp();
        // Only end points snap: the clicks land where they are made.
        EVT_Snap().SetMaskOnOnly(-SNAP_ENDPOINT, 0);
    }
    // A second press at the same spot soon after the first: the input ends there.
    void DoubleClick(Pt3D p) {
        TClick(p);
        // This press goes straight to timed_ instead of through TClick. Only x and y are passed
        // on, so the z of the point plays no part in where the click lands.
        timed_.PostMouseDown(At(p.x, p.y).h, At(p.x, p.y).v);
        timed_.PostMouseUp(At(p.x, p.y).h, At(p.x, p.y).v);
    }
    // The pointers are good only until the drawing changes. Undo can take a spline away, so ask
    // again after it.
    std::vector<BSplClass*> Splines() { return All<BSplClass>(ENT_BSPL); }
};

// Stops at NumDefPts, so a spline with too few points gives a shorter vector and a failed
// comparison instead of a read past its points.
std::vector<Pt3D> Head(BSplClass* s, long n) {
    std::vector<Pt3D> out;
    for (long i = 0; i < n && i < s->NumDefPts; ++i)
        out.push_back(s->m_pts[i]);
    return out;
}

TEST_F(SplineTools, ABSplineGrowsPointByPointAndUndoTakesThePointsOutOneByOne) {
    const std::vector<Pt3D> clicks = {Pt3D(100, 100, 0), Pt3D(150, 200, 0), Pt3D(250, 180, 0),
                                      Pt3D(300, 100, 0)};
    // Stops one click short: the last point is sent by DoubleClick, which also ends the input.
    for (size_t i = 0; i + 1 < clicks.size(); ++i)
        TClick(clicks[i]);
    DoubleClick(clicks.back());
    Run(spl_popup, 0, SPLINE_uio);
    std::vector<BSplClass*> splines = Splines();
    ASSERT_EQ(splines.size(), 1u);
    BSplClass* s = splines[0];
    EXPECT_EQ(s->m_flags.subtype, 1);
    // The through points come first and the two slope points last, here at indexes 4 and 5. A
    // failed count stops the test before the points are read.
    ASSERT_EQ(s->NumDefPts, 6) << "four through points and two slope points";
    EXPECT_EQ(Head(s, 4), clicks);
    EXPECT_EQ(s->m_slopeStatus[0], 0) << "an open spline keeps computed slopes";

    struct Step {
        const char* label;
        long throughPoints; // after the undo; 0: the spline is gone
    };
    // The first two points enter together as the step "Spline", and later ones as a "Spline Point"
    // each. Four points therefore undo as 4 to 3, 3 to 2, and then from 2 to no spline at all; a
    // spline of one point does not occur.
    const Step steps[] = {{"Spline Point", 3}, {"Spline Point", 2}, {"Spline", 0}};
    for (Step const& st : steps) {
        SCOPED_TRACE(st.throughPoints);
        // Read before the undo, so the label belongs to the step about to be taken back.
        EXPECT_EQ(TopUndo(), st.label);
        UNDO_UndoCmd(0);
        splines = Splines();
        if (st.throughPoints == 0) {
            EXPECT_TRUE(splines.empty());
            continue;
        }
        ASSERT_EQ(splines.size(), 1u);
        // The slope points stay while through points go: 3 through points make 5 defining points,
        // and 2 make 4.
        EXPECT_EQ(splines[0]->NumDefPts, st.throughPoints + 2);
        EXPECT_EQ(Head(splines[0], st.throughPoints),
                  std::vector<Pt3D>(clicks.begin(), clicks.begin() + st.throughPoints));
    }
}

TEST_F(SplineTools, EachKindStoresItsClicksByItsOwnRule) {
    struct Case {
        const char* name;
        short option;
        std::vector<Pt3D> clicks;
        unsigned char subtype;
        std::vector<Pt3D> head; // the first defining points
        // A vector spline stores control points only, at least four, so three clicks a, b, c
        // become a, b, b, c. A Bezier stores one handle for each anchor, 3 + 3 = 6. A B-spline
        // adds two slope points, 2 + 2 = 4.
        long defining;
    };
    const Pt3D a(100, 100, 0), b(150, 250, 0), c(250, 200, 0), d(320, 120, 0);
    const Case cases[] = {
        {"vector from three clicks doubles the middle", 1, {a, b, c}, 3, {a, b, b, c}, 4},
        {"vector from four clicks", 1, {a, b, c, d}, 3, {a, b, c, d}, 4},
        {"Bezier anchors then their handles", 2, {a, b, c}, 4, {a, b, c}, 6},
        {"B-spline from two clicks", 0, {a, b}, 1, {a, b}, 4},
    };
    for (Case const& k : cases) {
        SCOPED_TRACE(k.name);
        // Empties the drawing so that the single spline expected below is the one from this case.
        thelist->FreeList(1);
        for (size_t i = 0; i + 1 < k.clicks.size(); ++i)
            TClick(k.clicks[i]);
        DoubleClick(k.clicks.back());
        Run(spl_popup, k.option, SPLINE_uio);
        std::vector<BSplClass*> splines = Splines();
        ASSERT_EQ(splines.size(), 1u);
        EXPECT_EQ(splines[0]->m_flags.subtype, k.subtype);
        EXPECT_EQ(splines[0]->NumDefPts, k.defining);
        EXPECT_EQ(Head(splines[0], long(k.head.size())), k.head);
        // The first undo step holds three clicks for a vector spline and two for the other kinds.
        // Four vector clicks or three Bezier clicks therefore end on "Spline Point", while three
        // vector clicks or two B-spline clicks are still inside "Spline".
        EXPECT_EQ(TopUndo(),
                  k.clicks.size() > (k.option == 1 ? 3u : 2u) ? "Spline Point" : "Spline");
    }
}

TEST_F(SplineTools, OnlyABSplineEndingOnItsStartIsClosed) {
    const Pt3D a(100, 100, 0), b(200, 250, 0), c(300, 100, 0);
    for (short option : {0, 1}) {
        SCOPED_TRACE(option);
        thelist->FreeList(1);
        for (Pt3D p : {a, b, c})
            TClick(p);
        // Ending on the start point makes four clicks: a, b, c, a.
        DoubleClick(a);
        Run(spl_popup, option, SPLINE_uio);
        std::vector<BSplClass*> splines = Splines();
        ASSERT_EQ(splines.size(), 1u);
        BSplClass* s = splines[0];
        if (option == 1) {
            EXPECT_EQ(s->m_flags.subtype, 3);
            // The repeated start is stored as an ordinary fourth control point, without slope
            // points.
            EXPECT_EQ(s->NumDefPts, 4) << "a vector spline is never closed";
            continue;
        }
        ASSERT_EQ(s->NumDefPts, 6);
        // An open spline has status 0 here; closing sets both ends to 1, and the slopes are stored
        // at indexes 4 and 5, after the four through points.
        EXPECT_EQ(s->m_slopeStatus[0], 1);
        EXPECT_EQ(s->m_slopeStatus[1], 1);
        EXPECT_TRUE(Near(s->m_pts[5], s->m_pts[4], 1e-12)) << "the end slope is the start slope";
        EXPECT_TRUE(Near(s->m_pts[3], a, 1e-12));
    }
}

TEST_F(SplineTools, AHelixLiesOnItsAxisAndAltMakesItLeftHanded) {
    // Pitch and diameter come from these globals, but the length does not: the axis is clicked
    // from y = 100 to y = 300, so R4 becomes 200 although gHelixLength is 1.
    gHelixPitch = 10;
    gHelixDiameter = 40;
    gHelixLength = 1;
    gHelixAngle = 0;
    TClick(Pt3D(100, 100, 0));
    TClick(Pt3D(100, 300, 0));
    // Alt is already down in this move, before the second axis is started, and stays down for both
    // of its clicks.
    Move(200, 200, kModOption);
    TClick(Pt3D(300, 100, 0), kModOption);
    TClick(Pt3D(300, 300, 0), kModOption);
    // A move without the modifier is how the tool learns that Alt has gone up. The check of
    // gHelixHand at the end depends on it.
    Move(310, 310);
    Run(spl_popup, 3, SPLINE_uio);
    std::vector<ACurveClass*> helixes = All<ACurveClass>(ENT_ACURVE);
    ASSERT_EQ(helixes.size(), 2u);
    struct Want {
        Pt3D axisStart;
        short hand;
    };
    // The helixes are expected in the order they were placed. Hand 1 is right-handed and 0, drawn
    // with Alt, is left-handed.
    const Want want[] = {{Pt3D(100, 100, 0), 1}, {Pt3D(300, 100, 0), 0}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ACurveClass* h = helixes[i];
        EXPECT_EQ(h->m_flags.subtype, ACURVE_HELIX);
        ASSERT_EQ(h->NumDefPts, 3);
        EXPECT_TRUE(Near(h->m_pts[0], want[i].axisStart, 1e-9));
        EXPECT_DOUBLE_EQ(h->R1, 10);
        EXPECT_DOUBLE_EQ(h->R2, 40);
        EXPECT_NEAR(h->R4, 200, 1e-9) << "the axis length";
        EXPECT_EQ(h->S1, want[i].hand);
        // Point 0 is the axis start, point 1 the axis end and point 2 the start of the coil, so
        // this vector has half the diameter as its length: 40 / 2 = 20.
        const Pt3D radial = h->m_pts[2] - h->m_pts[0];
        EXPECT_NEAR(radial.length(), 20, 1e-9) << "the start point on the radius";
        const Pt3D axis = h->m_pts[1] - h->m_pts[0];
        // A dot product of 0 puts the coil's start in the plane through the axis start, square to
        // the axis.
        EXPECT_NEAR(radial.x * axis.x + radial.y * axis.y + radial.z * axis.z, 0, 1e-9);
    }
    EXPECT_EQ(gHelixHand, 1) << "releasing Alt returns to right-handed";
    EXPECT_EQ(TopUndo(), "Helix");
}

TEST_F(SplineTools, AHelixOnOnePointIsRefused) {
    // The answer is set before Run because the box comes up while the tool is running.
    AnswerBoxes(1);
    TClick(Pt3D(150, 150, 0));
    TClick(Pt3D(150, 150, 0));
    Run(spl_popup, 3, SPLINE_uio);
    EXPECT_TRUE(All<ACurveClass>(ENT_ACURVE).empty());
    EXPECT_EQ(boxes_.size(), 1u);
}

TEST_F(SplineTools, TypedHelixValuesAreCheckedAndChangeTheHelixOnShow) {
    struct Case {
        const char* name;
        std::vector<double> typed; // pitch, diameter, length, angle
        double pitch, diameter, length, angle;
    };
    // The order of the cases matters, since they share the globals. The two ignored inputs expect
    // 0.5, 2, 0, 0, which is what the second case left behind: one bad value refuses the whole
    // set, including its good values.
    const Case cases[] = {
        {"no length widens the coils", {0.5, 1, 0, 0}, 0.5, 1.5, 0, 0},
        {"no length with room keeps the diameter", {0.5, 2, 0, 0}, 0.5, 2, 0, 0},
        {"a taper of 90 degrees is ignored", {1, 2, 3, 90}, 0.5, 2, 0, 0},
        {"a pitch of 0 is ignored", {0, 2, 3, 10}, 0.5, 2, 0, 0},
        {"good values", {1, 4, 5, -45}, 1, 4, 5, -45},
    };
    gHelixPitch = 0.25;
    gHelixDiameter = 1;
    gHelixLength = 1;
    gHelixAngle = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Type(QBHelix, c.typed, 0);
        EXPECT_DOUBLE_EQ(gHelixPitch, c.pitch);
        EXPECT_DOUBLE_EQ(gHelixDiameter, c.diameter);
        EXPECT_DOUBLE_EQ(gHelixLength, c.length);
        EXPECT_DOUBLE_EQ(gHelixAngle, c.angle);
    }
    // With a helix on the quick bar the values go into it, one undo step.
    const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(0, 0, 10), Pt3D(1, 0, 0)};
    auto* h = new ACurveClass();
    // The fields have to agree with the points: the axis from z = 0 to z = 10 gives R4 = 10, and
    // the start point 1 away from it gives the diameter R2 = 2.
    h->m_flags.subtype = ACURVE_HELIX;
    h->R1 = 1;
    h->R2 = 2;
    h->R4 = 10;
    h->S1 = 1;
    h->AssignPts(pts, 3);
    ASSERT_EQ(h->Regen(), 1);
    thelist->Insert(h);
    QBAR_Hilite(h);
    Type(QBHelix, {2, 3, 10, 0}, 0);
    EXPECT_DOUBLE_EQ(h->R1, 2);
    EXPECT_DOUBLE_EQ(h->R2, 3);
    EXPECT_EQ(TopUndo(), "Change Helix");
    UNDO_UndoCmd(0);
    EXPECT_DOUBLE_EQ(h->R1, 1);
    // Takes the helix off the quick bar, so that values typed later do not go into it.
    QBAR_Hilite(static_cast<EntData*>(nullptr));
}

// ---- Editing

// A selection record of the spline with the picked defining points and the pick position.
void Pick(EntData* e, std::vector<long> const& ids, Pt3D at) {
    SelectInfoStruct hit;
    // A failed assertion here leaves only this helper; the calling test goes on without the
    // selection.
    ASSERT_TRUE(ENTSEL_NewRecord(&hit));
    hit.entity = e;
    // With an empty list no point is added to the record, which the last Bezier step below uses to
    // pick the curve as a whole.
    for (long id : ids)
        hit.pickIds[hit.pickCount++] = static_cast<int32_t>(id);
    hit.pickPoints[0] = at;
    entsel_AddSelect(&hit, 1, 1);
    ENTSEL_FreeRecord(&hit);
}

BSplClass* Through(std::vector<Pt3D> pts) {
    CurveClass* c = nullptr;
    const long n = long(pts.size());
    // Makes room for the two slope points behind the through points; n keeps the count from
    // before. The vector is a copy, so the caller's points are not resized.
    pts.resize(pts.size() + 2);
    if (!CURVE_MakeSplineCurve(pts.data(), n, 1, &c)) return nullptr;
    thelist->Insert(c);
    return static_cast<BSplClass*>(c);
}

TEST_F(SplineTools, RemovingAPointStopsAtEachKindsMinimum) {
    AnswerBoxes(1);
    struct Case {
        const char* name;
        short option; // the drawing option
        std::vector<Pt3D> clicks;
        // For B-splines these counts include the two slope points: three through points are 5, and
        // dropping one gives 4.
        long before, after; // defining points
        bool refused;
    };
    const Pt3D a(100, 100, 0), b(150, 250, 0), c(250, 200, 0), d(320, 120, 0);
    const Case cases[] = {
        {"vector from three clicks is at its minimum", 1, {a, b, c}, 4, 4, true},
        {"vector from four clicks keeps four points", 1, {a, b, c, d}, 4, 4, false},
        {"B-spline of three points drops to two", 0, {a, b, c}, 5, 4, false},
        {"B-spline of two points is at its minimum", 0, {a, b}, 4, 4, true},
    };
    for (Case const& k : cases) {
        SCOPED_TRACE(k.name);
        thelist->FreeList(1);
        boxes_.clear();
        for (size_t i = 0; i + 1 < k.clicks.size(); ++i)
            TClick(k.clicks[i]);
        DoubleClick(k.clicks.back());
        Run(spl_popup, k.option, SPLINE_uio);
        ASSERT_EQ(Splines().size(), 1u);
        BSplClass* s = Splines()[0];
        ASSERT_EQ(s->NumDefPts, k.before);
        // The first point: the doubled middle of a vector spline offers two points to pick.
        const Pt3D removed = k.refused ? k.clicks[0] : k.clicks[1];
        // A vector spline's inner control points are picked only while they are shown.
        if (k.option == 1) s->m_flags.displayBits |= ENT_SHOW_POINTS;
        TClick(removed);
        Run(spl_popup, 5, SPLINE_uio);
        // For the vector spline of four clicks the count is 4 before and after, so it is the
        // comparison of the points below that shows the removal.
        EXPECT_EQ(s->NumDefPts, k.after);
        EXPECT_EQ(boxes_.size(), k.refused ? 1u : 0u) << "the minimum is told";
        if (k.option == 1 && k.clicks.size() == 4) {
            // Three control points are kept as four with the middle one doubled.
            EXPECT_EQ(Head(s, 4), (std::vector<Pt3D>{a, c, c, d}));
        }
        if (!k.refused) {
            EXPECT_EQ(TopUndo(), "Remove Point");
            UNDO_UndoCmd(0);
            EXPECT_EQ(s->NumDefPts, k.before);
        }
    }
}

TEST_F(SplineTools, SlopeMethodsChangeOnlyWhatThePickNames) {
    // Method 1 frees only the picked end.
    BSplClass* s = Through({Pt3D(10, 10, 0), Pt3D(20, 15, 0), Pt3D(30, 10, 0)});
    ASSERT_NE(s, nullptr);
    s->m_hasSlopeStatus = true;
    s->m_slopeStatus[0] = s->m_slopeStatus[1] = 1;
    // Slope points are positions, not vectors: (10, 15) on the end (10, 10) means the slope (0,
    // 5).
    s->m_pts[3] = Pt3D(10, 15, 0);
    s->m_pts[4] = Pt3D(30, 15, 0);
    s->Regen();
    Pick(s, {0}, s->m_pts[0]);
    SPLINE_ApplySlopeMethod(1);
    EXPECT_EQ(s->m_slopeStatus[0], 0);
    EXPECT_EQ(s->m_slopeStatus[1], 1);
    gSelect->DeSelect(0);

    // Method 3 twice on the same end restores it.
    s->m_slopeStatus[0] = 1;
    s->m_pts[3] = Pt3D(13, 14, 0);
    s->Regen();
    // The slope point is mirrored through its end: (13, 14) lies (3, 4) from (10, 10), so it goes
    // to (7, 6), and the second pass brings it back.
    for (Pt3D want : {Pt3D(7, 6, 0), Pt3D(13, 14, 0)}) {
        Pick(s, {3}, s->m_pts[3]);
        SPLINE_ApplySlopeMethod(3);
        EXPECT_TRUE(Near(s->m_pts[3], want, 1e-12));
        gSelect->DeSelect(0);
    }

    // Method 4: a slope along the plane's X axis shows 0; 90 turns it a quarter, same length.
    s->m_pts[3] = Pt3D(15, 10, 0);
    s->Regen();
    // Static because a lambda without captures can still reach it, as a plain function pointer
    // requires. The start value -1 would show that the question was not asked.
    static double shown = -1;
    SPLINE_askAngle = [](const char*, double, double, double* v) -> short {
        shown = *v;
        *v = 90;
        return 1;
    };
    Pick(s, {0}, s->m_pts[0]);
    SPLINE_ApplySlopeMethod(4);
    // The hook outlives this test, so it is cleared as soon as the method has run.
    SPLINE_askAngle = nullptr;
    EXPECT_NEAR(shown, 0, 1e-9);
    EXPECT_TRUE(Near(s->m_pts[3], Pt3D(10, 15, 0), 1e-9));
    EXPECT_EQ(s->m_slopeStatus[0], 1);
    gSelect->DeSelect(0);

    // Method 5 on a Bezier: the first anchor changes nothing, its handle point is resized.
    auto* bez = new BSplClass();
    const Pt3D anchors[3] = {Pt3D(0, 0, 0), Pt3D(10, 10, 0), Pt3D(20, 0, 0)};
    // The pointer passed in is not null here, so the existing object is filled; Through passes
    // null and gets a new one.
    CurveClass* made = bez;
    CURVE_MakeSplineCurve(const_cast<Pt3D*>(anchors), 3, 4, &made);
    thelist->Insert(bez);
    ASSERT_EQ(bez->NumDefPts, 6);
    // Anchor j has its handle at index 3 + j. This one is placed 1 away from its anchor, and the
    // resize below is measured from there.
    bez->m_pts[3] = Pt3D(1, 0, 0);
    const Pt3D before = bez->m_pts[3];
    Pick(bez, {0}, bez->m_pts[0]);
    SPLINE_ApplySlopeMethod(5);
    EXPECT_EQ(bez->m_pts[3], before);
    gSelect->DeSelect(0);
    Pick(bez, {3}, bez->m_pts[3]);
    SPLINE_ApplySlopeMethod(5);
    EXPECT_NEAR((bez->m_pts[3] - bez->m_pts[0]).length(), bez->AutoBezMagnitude(0) / 2, 1e-9);
    gSelect->DeSelect(0);

    // Method 1 on a Bezier with no picked points gives every anchor a new handle.
    bez->m_pts[3] = Pt3D(0, 7, 0);
    bez->m_pts[4] = Pt3D(10, 3, 0);
    bez->m_pts[5] = Pt3D(20, 9, 0);
    Pick(bez, {}, Pt3D(10, 10, 0));
    SPLINE_ApplySlopeMethod(1);
    for (long j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        EXPECT_NEAR((bez->m_pts[3 + j] - bez->m_pts[j]).length(), bez->AutoBezMagnitude(j) / 2,
                    1e-9);
    }
    // The chord from the first anchor to the last is horizontal, so a handle starting at y = 10
    // has to stay at y = 10.
    EXPECT_NEAR(bez->m_pts[4].y, 10, 1e-6) << "the middle handle runs along the chord";
    gSelect->DeSelect(0);
}

} // namespace
