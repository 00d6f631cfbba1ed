// The trim family driven through the platform's event seam: curves cut at selected boundaries
// by Simple Trim and Segment (Alt keeping the picked piece), Divide, Break Location and Join
// Curve, each change one undo step.

#include "foundation/entities/drawmodes.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/curves/bspline.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_surface_cuts.h"
#include "model/surfaces/surfu_derived.h"
#include "tools/curves/tests/curvetools_fixture.h"

#include <gmock/gmock.h>

namespace {

// Model x of a position u along the test line: 30 pixels a unit from x = 50.
double X(double u) {
    return 50 + 30 * u;
}

// The helpers share one layout: the curve under test runs along y = 200, boundaries stand across
// it, and positions are given in u. Expected results can then be written as short numbers instead
// of pixels.
class TrimTools : public CurveTools {
protected:
    // The line is put into the drawing's list, which holds it from then on, so the tests do not
    // delete it themselves.
    LineClass* AddLine(Pt3D a, Pt3D b) {
        auto* l = new LineClass(a, b);
        thelist->Insert(l);
        l->Regen();
        return l;
    }
    // Vertical boundaries at the positions, selected.
    void Boundaries(std::vector<double> const& us) {
        // The boundaries run from y = 100 to y = 300, so they cross the test line, and Spans
        // passes over them because their ends are not at y = 200.
        for (double u : us) {
            LineClass* b = AddLine(Pt3D(X(u), 100, 0), Pt3D(X(u), 300, 0));
            gSelect->SelectOne(b, 0, 1, 0);
        }
    }
    // The live lines along y = 200 as (start u, end u), in list order.
    std::vector<std::pair<double, double>> Spans() {
        // Only the first and last defining points count. Both must be at exactly y = 200, which
        // trims along the line keep. Direction is kept as well: a piece running backwards would
        // show a start larger than its end.
        std::vector<std::pair<double, double>> out;
        for (LineClass* l : All<LineClass>(ENT_LINE))
            if (l->m_pts[0].y == 200 && l->m_pts[l->NumDefPts - 1].y == 200)
                out.push_back(
                    {(l->m_pts[0].x - 50) / 30, (l->m_pts[l->NumDefPts - 1].x - 50) / 30});
        return out;
    }
};

MATCHER_P(SpansNear, want, "") {
    // The sizes are compared first, as the loop indexes both lists by the length of want. The
    // order of the pieces matters too.
    if (arg.size() != want.size()) return false;
    for (size_t i = 0; i < want.size(); ++i)
        if (std::fabs(arg[i].first - want[i].first) > 1e-6 ||
            std::fabs(arg[i].second - want[i].second) > 1e-6)
            return false;
    return true;
}

TEST_F(TrimTools, BoundaryTrimsCutTheLineAndOneUndoRestoresIt) {
    using Spans_ = std::vector<std::pair<double, double>>;
    struct Case {
        const char* name;
        short option;   // 0 Simple Trim, 1 Segment
        double lineEnd; // the line runs from u = 0 to here
        double pick;    // where it is clicked
        unsigned short mods;
        Spans_ want;
    };
    // With boundaries at 3 and 7, a pick at 5 lies between them and takes out 3 to 7, while a pick
    // at 1 takes out 0 to 3. Alt turns this round and keeps the picked piece, or, if the line ends
    // at 2 before reaching a boundary, lengthens it to 3.
    const Case cases[] = {
        {"between the boundaries", 0, 10, 5, 0, {{0, 3}, {7, 10}}},
        {"outside both", 0, 10, 1, 0, {{3, 10}}},
        {"segment keeps every piece", 1, 10, 5, 0, {{0, 3}, {3, 7}, {7, 10}}},
        {"Alt extends a short line to the boundary", 0, 2, 1, kModOption, {{0, 3}}},
        {"Alt keeps the picked piece", 0, 10, 5, kModOption, {{3, 7}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        thelist->FreeList(1);
        gSelect->DeSelect(0);
        // Cleared so that the label and the undo below can only belong to this case's trim.
        undoList_.Clear();
        AddLine(Pt3D(X(0), 200, 0), Pt3D(X(c.lineEnd), 200, 0));
        Boundaries({3, 7});
        TClick(Pt3D(X(c.pick), 200, 0), c.mods);
        // Alt goes up, and a moment passes.
        Move(X(c.pick) + 1, 210);
        Move(X(c.pick) + 2, 210);
        Run(trim_popup, c.option, TRIM_uio);
        EXPECT_THAT(Spans(), SpansNear(c.want)) << ::testing::PrintToString(Spans());
        EXPECT_EQ(TopUndo(), "Trim");
        UNDO_UndoCmd(0);
        // The list must match in full, so the pieces have to be gone as well as the line back.
        EXPECT_THAT(Spans(), SpansNear(Spans_{{0, c.lineEnd}})) << "undo restores the line";
    }
}

TEST_F(TrimTools, ABoundaryThatMissesAsksWhetherTheWholeCurveGoes) {
    // The line ends at u = 2 and the boundary stands at 7, so there is nothing to cut at. Answer 0
    // keeps the line and answer 1 removes it; the question comes once either way.
    for (short answer : {0, 1}) {
        SCOPED_TRACE(answer);
        thelist->FreeList(1);
        gSelect->DeSelect(0);
        boxes_.clear();
        AnswerBoxes(answer);
        AddLine(Pt3D(X(0), 200, 0), Pt3D(X(2), 200, 0));
        Boundaries({7});
        TClick(Pt3D(X(1), 200, 0));
        Run(trim_popup, 0, TRIM_uio);
        EXPECT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(Spans().size(), answer ? 0u : 1u);
    }
}

TEST_F(TrimTools, ShiftInTheBoundaryTrimsAddsBoundariesByTheTrimsOwnMask) {
    // A selection made before allowed no bodies; the trim's boundaries may be bodies.
    LastSelect.typeMask[ENT_SOLID] = 0;
    LastSelect.typeMask[ENT_ASURF] = 0;
    // The flag is set by hand and no click is posted, so entering and leaving the tool must be
    // enough to open the mask and clear the flag.
    gSelect->selectActive = 1;
    Boundaries({3});
    Run(trim_popup, 0, TRIM_uio);
    EXPECT_NE(LastSelect.typeMask[ENT_SOLID], 0);
    EXPECT_NE(LastSelect.typeMask[ENT_ASURF], 0);
    EXPECT_NE(LastSelect.typeMask[ENT_LINE], 0);
    EXPECT_EQ(gSelect->selectActive, 0) << "the selecting flag is cleared on the way out";
}

TEST_F(TrimTools, BreakAndMergeHelpers) {
    // Sorting keeps each point with its parameter, equal parameters in their order.
    double t[4] = {0.7, 0.2, 0.7, 0.1};
    // The two points at 0.7 differ only in y, which lets the checks below see that (7, 0) still
    // comes before (7, 1).
    Pt3D p[4] = {Pt3D(7, 0, 0), Pt3D(2, 0, 0), Pt3D(7, 1, 0), Pt3D(1, 0, 0)};
    SortBreaks(t, p, 4);
    EXPECT_EQ(std::vector<double>(t, t + 4), (std::vector<double>{0.1, 0.2, 0.7, 0.7}));
    EXPECT_EQ(p[0], Pt3D(1, 0, 0));
    EXPECT_EQ(p[2], Pt3D(7, 0, 0));
    EXPECT_EQ(p[3], Pt3D(7, 1, 0));

    struct Case {
        const char* name;
        Pt3D a0, a1, b0, b1;
        // Collinear touching lines merge into one with 2 points, a shared corner gives a polyline
        // of 3, and across a gap both ends are kept, making 4.
        long points; // of the join with Alt; 0 none
    };
    const Case cases[] = {
        {"collinear and touching", Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 0, 0), Pt3D(3, 0, 0), 2},
        {"collinear, b reversed", Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(3, 0, 0), Pt3D(1, 0, 0), 2},
        {"at an angle", Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), 3},
        {"with a gap", Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 1, 0), Pt3D(3, 1, 0), 4},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // These lines live on the stack and are not in the drawing; the join returns a new entity
        // that the test has to delete.
        LineClass a(c.a0, c.a1), b(c.b0, c.b1);
        EntData* joined = nullptr;
        ASSERT_EQ(JoinTwoCurves(&a, &b, 0.001, &joined), 1);
        ASSERT_NE(joined, nullptr);
        EXPECT_EQ(joined->NumDefPts, c.points);
        // Holds for the reversed line too: whichever way b runs, the result goes from 0 to 3.
        if (c.points == 2) {
            EXPECT_EQ(joined->m_pts[0], Pt3D(0, 0, 0));
            EXPECT_EQ(joined->m_pts[1], Pt3D(3, 0, 0));
        }
        delete joined;
    }
}

TEST_F(TrimTools, DivideCutsEqualLengthsAndOneLeavesTheCurve) {
    struct Case {
        long count;
        std::vector<double> ends; // piece ends along the line (units of 30)
    };
    // The line is 6 units long, so three parts end at 2, 4 and 6. A count of 1 has one end, at 6,
    // which is the line as it was.
    const Case cases[] = {{3, {2, 4, 6}}, {1, {6}}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.count);
        thelist->FreeList(1);
        undoList_.Clear();
        AddLine(Pt3D(X(0), 200, 0), Pt3D(X(6), 200, 0));
        numDivides = c.count;
        TClick(Pt3D(X(1), 200, 0));
        Run(trim_popup, 2, TRIM_uio);
        std::vector<double> ends;
        // Rounded to six decimals so that the vectors can be compared exactly.
        for (auto const& s : Spans())
            ends.push_back(std::round(s.second * 1e6) / 1e6);
        EXPECT_EQ(ends, c.ends);
    }
    // A typed count below 1 is refused.
    numDivides = 4;
    Type(QBTrimModify, {0.5}, 0);
    EXPECT_EQ(numDivides, 4);
    // The fraction is dropped, not rounded: 2.7 becomes 2.
    Type(QBTrimModify, {2.7}, 0);
    EXPECT_EQ(numDivides, 2);
}

TEST_F(TrimTools, DivideCutsEveryKindOfCurveIntoEqualPiecesThatCoverIt) {
    struct Case {
        const char* name;
        // A maker instead of a ready curve, so that a curve exists only once its case runs, after
        // the drawing has been emptied. The lambdas refer to the point arrays above, which
        // therefore have to outlive the cases.
        std::function<CurveClass*()> make;
        Pt3D click; // a point on the curve
    };
    const Pt3D z(0, 0, 1), x(1, 0, 0);
    const Pt3D poly[3] = {Pt3D(50, 100, 0), Pt3D(250, 100, 0), Pt3D(250, 300, 0)};
    const Pt3D control[5] = {Pt3D(50, 200, 0), Pt3D(100, 300, 0), Pt3D(150, 100, 0),
                             Pt3D(250, 300, 0), Pt3D(300, 200, 0)};
    // The first and last points are the same, which closes the curve.
    const Pt3D loop[5] = {Pt3D(50, 200, 0), Pt3D(150, 300, 0), Pt3D(250, 200, 0), Pt3D(150, 100, 0),
                          Pt3D(50, 200, 0)};
    const Case cases[] = {
        {"a line", [&] { return new LineClass(Pt3D(50, 200, 0), Pt3D(290, 200, 0)); },
         Pt3D(100, 200, 0)},
        {"a polyline", [&] { return new LineClass(poly, 3); }, Pt3D(150, 100, 0)},
        {"a full circle", [&] { return new CircleClass(Pt3D(200, 200, 0), 80); },
         Pt3D(280, 200, 0)},
        {"an arc", [&] { return new CircleClass(Pt3D(200, 200, 0), z, x, 80, 0, 270); },
         Pt3D(200, 280, 0)},
        {"a full ellipse",
         [&] { return new EllipseClass(Pt3D(200, 200, 0), x, z, 100, 0.5, 0, 360, 2); },
         Pt3D(300, 200, 0)},
        {"a B-spline", [&] { return new BSplClass(control, 5, 3); }, Pt3D(50, 200, 0)},
        {"a closed B-spline", [&] { return new BSplClass(loop, 5, 3); }, Pt3D(50, 200, 0)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        thelist->FreeList(1);
        gSelect->DeSelect(0);
        undoList_.Clear();
        CurveClass* curve = c.make();
        thelist->Insert(curve);
        curve->Regen();
        // Measured before the tool runs, as the reference for the lengths of the pieces.
        const double length = curve->GetCurveLength(0, 1);
        numDivides = 4;
        TClick(c.click);
        Run(trim_popup, 2, TRIM_uio);
        std::vector<CurveClass*> pieces;
        // Collects what is live apart from the original. List order is taken as the order along
        // the curve, and the end-to-start check below depends on that. The cast holds because the
        // drawing was emptied and then given only this curve.
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (EntData* e = el->Data(); e != curve && !e->m_flags.deleted)
                pieces.push_back(static_cast<CurveClass*>(e));
        ASSERT_EQ(pieces.size(), 4u);
        // The divided curve is marked, not freed, so its points can still be read below and undo
        // can bring it back.
        EXPECT_TRUE(curve->m_flags.deleted);
        // Each piece starts where the one before ends, from the curve's start to its end.
        Pt3D at = curve->CalcOnePoint(0);
        for (CurveClass* p : pieces) {
            // The length tolerance grows with the curve, a thousandth of its whole length, because
            // lengths of curved pieces are not exact. The gaps between pieces have a fixed limit
            // instead.
            EXPECT_NEAR(p->GetCurveLength(0, 1), length / 4, length * 1e-3);
            EXPECT_LT((p->CalcOnePoint(0) - at).length(), 1e-3);
            at = p->CalcOnePoint(1);
        }
        // Closes the chain: after the last piece, at must be the end of the original. Together
        // with the start point and the joints this shows that no stretch is left out.
        EXPECT_LT((at - curve->CalcOnePoint(1)).length(), 1e-3);
        UNDO_UndoCmd(0);
        EXPECT_FALSE(curve->m_flags.deleted) << "one undo brings the curve back";
    }
}

TEST_F(TrimTools, LinkedCurvesAskFirstAndSegmentRemovesTheLinks) {
    struct Case {
        const char* name;
        // Mode 2 is the one that removes the links when the answer is yes; mode 0 only asks
        // whether to go on and leaves them in place.
        short mode;
        short answer, result;
        bool linksLeft;
    };
    const Case cases[] = {
        {"trim, no", 0, 0, 0, true},
        {"trim, yes", 0, 1, 1, true},
        {"segment, yes removes the links", 2, 1, 1, false},
        {"segment, no", 2, 0, 0, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        thelist->FreeList(1);
        boxes_.clear();
        AnswerBoxes(c.answer);
        LineClass* curve = AddLine(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
        LineClass* parent = AddLine(Pt3D(0, 5, 0), Pt3D(10, 5, 0));
        ASSERT_EQ(LINK_AddPCLink(parent, curve, 1, 0, 1), 1);
        EXPECT_EQ(CheckTrimLinks(curve, 1, c.mode), c.result);
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].text, c.mode == 2 ? "Unlink?" : "Linked?");
        // With the second argument 0 the function does not ask, so it serves as a probe: 0 means
        // there are links, 1 means there are none.
        EXPECT_EQ(CheckTrimLinks(curve, 0, 0), c.linksLeft ? 0 : 1) << "links left";
        // The same probe from the other end of the link. Removing it from the curve must free the
        // parent too.
        EXPECT_EQ(CheckTrimLinks(parent, 0, c.mode), c.linksLeft ? 0 : 1)
            << "without asking a linked curve is refused";
    }
    thelist->FreeList(1);
    EXPECT_EQ(CheckTrimLinks(AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), 1, 0), 1) << "no links";
}

TEST_F(TrimTools, JoinWithAltMergesAndWithoutMovesTheSecondEnd) {
    // With Alt: two collinear touching lines become one.
    LineClass* a = AddLine(Pt3D(X(0), 200, 0), Pt3D(X(3), 200, 0));
    LineClass* b = AddLine(Pt3D(X(3), 200, 0), Pt3D(X(6), 200, 0));
    TClick(Pt3D(X(1), 200, 0), kModOption);
    TClick(Pt3D(X(5), 200, 0), kModOption);
    // These moves carry no modifier, so Alt is up again after the two clicks.
    Move(10, 10);
    Move(12, 10);
    Run(trim_popup, 5, TRIM_uio);
    // Both originals stay in the list marked as deleted, which is what lets the single undo below
    // bring them back.
    EXPECT_TRUE(a->m_flags.deleted && b->m_flags.deleted);
    std::vector<LineClass*> live = All<LineClass>(ENT_LINE);
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0]->NumDefPts, 2);
    EXPECT_EQ(live[0]->m_pts[0], Pt3D(X(0), 200, 0));
    EXPECT_EQ(live[0]->m_pts[1], Pt3D(X(6), 200, 0));
    EXPECT_EQ(TopUndo(), "Join");
    UNDO_UndoCmd(0);
    // Two again, not three: the joined line goes when the originals return.
    EXPECT_EQ(All<LineClass>(ENT_LINE).size(), 2u);

    // Without: the end of the second nearer its pick moves onto the first's nearer end.
    thelist->FreeList(1);
    // The earlier pointers went with the emptied list, so both are set again here.
    a = AddLine(Pt3D(100, 100, 0), Pt3D(200, 100, 0));
    b = AddLine(Pt3D(210, 150, 0), Pt3D(300, 150, 0));
    // The picks choose the ends: (190, 100) is nearer to (200, 100) on the first line, and (220,
    // 150) is nearer to (210, 150) on the second. That end moves to (200, 100), and the far end at
    // (300, 150) stays.
    TClick(Pt3D(190, 100, 0));
    TClick(Pt3D(220, 150, 0));
    Run(trim_popup, 5, TRIM_uio);
    EXPECT_EQ(a->m_pts[1], Pt3D(200, 100, 0)) << "the first stays";
    EXPECT_EQ(b->m_pts[0], Pt3D(200, 100, 0));
    EXPECT_EQ(b->m_pts[1], Pt3D(300, 150, 0));
}

TEST_F(TrimTools, BreakingAFullCircleGivesTwoArcs) {
    auto* c = new CircleClass(Pt3D(200, 200, 0), 50);
    thelist->Insert(c);
    c->Regen();
    // A full circle has no ends, so one break point would not separate anything. The two clicks
    // are at 0 and 180 degrees on the radius of 50.
    TClick(Pt3D(250, 200, 0));
    TClick(Pt3D(150, 200, 0));
    Run(trim_popup, 4, TRIM_uio);
    std::vector<CircleClass*> arcs = All<CircleClass>(ENT_CIRCLE);
    ASSERT_EQ(arcs.size(), 2u);
    // Only the sum is checked, so the test does not depend on which arc comes first.
    EXPECT_NEAR(arcs[0]->Angle() + arcs[1]->Angle(), 360, 1e-6);
    EXPECT_EQ(TopUndo(), "Break");
}

TEST_F(TrimTools, TheViewCuttersKeepWhatLiesInsideTheCircleOrLeftOfTheLine) {
    CircleClass circle(Pt3D(200, 200, 0), 50);
    circle.Regen();
    auto* inside = AddLine(Pt3D(190, 200, 0), Pt3D(210, 200, 0));
    auto* outside = AddLine(Pt3D(300, 300, 0), Pt3D(350, 300, 0));
    auto* crossing = AddLine(Pt3D(100, 200, 0), Pt3D(200, 200, 0));
    // The points are taken in pairs, as subtype 2: a short segment inside the circle, and one from
    // y = 100 to y = 190 that enters the circle at y = 150.
    const Pt3D pairs[4] = {Pt3D(195, 190, 0), Pt3D(205, 190, 0), Pt3D(200, 100, 0),
                           Pt3D(200, 190, 0)};
    auto* segments = new LineClass(pairs, 4);
    segments->m_flags.subtype = 2;
    thelist->Insert(segments);
    segments->Regen();
    // The codes are 1 for outside, 2 for inside and 3 for crossing.
    EXPECT_EQ(ClassifyCurve(outside, &circle), 1);
    EXPECT_EQ(ClassifyCurve(inside, &circle), 2);
    EXPECT_EQ(ClassifyCurve(crossing, &circle), 3);

    kvoList in, out;
    for (EntData* e : {static_cast<EntData*>(inside), static_cast<EntData*>(outside),
                       static_cast<EntData*>(crossing), static_cast<EntData*>(segments)})
        in.Add(e);
    // The result matches the number of curves put in, not of those kept; the line cutter below
    // returns 2 and gives out one curve.
    EXPECT_EQ(TrimListToCircle(&in, &out, &circle), 4);
    std::vector<std::pair<double, double>> spans;
    for (long i = 0; i < out.Qty(); ++i) {
        auto* l = static_cast<LineClass*>(out.Data(i));
        // Stores smallest x plus smallest y, and largest x plus largest y, so the direction of a
        // line does not matter. The crossing line, cut to x = 150 to 200 at y = 200, gives 350 and
        // 400.
        spans.push_back(
            {std::min(l->m_pts[0].x, l->m_pts[1].x) + std::min(l->m_pts[0].y, l->m_pts[1].y),
             std::max(l->m_pts[0].x, l->m_pts[1].x) + std::max(l->m_pts[0].y, l->m_pts[1].y)});
    }
    ASSERT_EQ(out.Qty(), 4);
    EXPECT_EQ(out.Data(0), inside) << "inside is kept whole";
    EXPECT_NEAR(spans[1].first, 150 + 200, 1e-6) << "the crossing line from the circle";
    EXPECT_NEAR(spans[1].second, 200 + 200, 1e-6);
    EXPECT_NEAR(spans[2].first, 195 + 190, 1e-6) << "the inside segment whole";
    EXPECT_NEAR(spans[3].first, 200 + 150, 1e-6) << "the crossing segment cut";
    EXPECT_EQ(outside->m_flags.deleted, 1);
    EXPECT_EQ(crossing->m_flags.deleted, 2);
    EXPECT_EQ(segments->m_flags.deleted, 1);
    // Starts at 1 because entry 0 is the inside line itself, still held by the drawing. The others
    // are new curves outside the list and belong to the test.
    for (long i = 1; i < out.Qty(); ++i)
        delete static_cast<EntData*>(out.Data(i));

    // The line cutter keeps the left side looking along the vector.
    kvoList in2, out2;
    // The cut stands at x = 100 and the vector points up, so left means smaller x. This line is
    // cut to 50 to 100, and the one from 120 to 150 goes completely.
    auto* across = AddLine(Pt3D(50, 300, 0), Pt3D(150, 300, 0));
    auto* right = AddLine(Pt3D(120, 50, 0), Pt3D(150, 50, 0));
    in2.Add(across);
    in2.Add(right);
    LineClass cut(Pt3D(100, 0, 0), Pt3D(100, 400, 0));
    cut.Regen();
    EXPECT_EQ(CutListWithLine(&in2, &out2, &cut, Pt3D(0, 1, 0)), 2);
    ASSERT_EQ(out2.Qty(), 1);
    auto* kept = static_cast<LineClass*>(out2.Data(0));
    EXPECT_NEAR(std::max(kept->m_pts[0].x, kept->m_pts[1].x), 100, 1e-6);
    EXPECT_NEAR(std::min(kept->m_pts[0].x, kept->m_pts[1].x), 50, 1e-6);
    EXPECT_EQ(right->m_flags.deleted, 1);
    delete kept;
}

TEST_F(TrimTools, AModelerSurfaceBoundaryCutsTheLineWhereItCrossesIt) {
    GEI_InstallFacetServices(true);
    // Two upright planes at u = 5 and u = 8, across the line, as one surface.
    const SPAunit_vector along_x(1, 0, 0);
    // The faces start at y = 0 and z = -50, so the line at y = 200 and z = 0 goes through them and
    // not along an edge.
    FACE* faces[2] = {nullptr, nullptr};
    for (int k = 0; k < 2; ++k)
        ASSERT_TRUE(
            api_face_plane(SPAposition(X(k ? 8 : 5), 0, -50), 400, 100, &along_x, faces[k]).ok());
    BODY* body = nullptr;
    ASSERT_TRUE(api_mk_by_faces(nullptr, 2, faces, body).ok());
    auto* surface = new ASurfClass();
    GEI_SetEntity(surface, body);
    thelist->Insert(surface);
    LineClass* line = AddLine(Pt3D(X(0), 200, 0), Pt3D(X(10), 200, 0));

    // More crossings than room: the first are answered, not none.
    Pt3D one[1];
    // Starts at -1 so that a count that was not written cannot pass for an answer.
    short count = -1;
    EXPECT_EQ(GEI_CurveSurfaceIntersect(surface, line, 1, one, &count), 1);
    EXPECT_EQ(count, 1);

    gSelect->SelectOne(surface, 0, 1, 0);
    // The pick at 2 lies before the first crossing, so 0 to 5 is removed. The second crossing at 8
    // does not cut the rest.
    TClick(Pt3D(X(2), 200, 0));
    Run(trim_popup, 0, TRIM_uio);
    EXPECT_THAT(Spans(), SpansNear(std::vector<std::pair<double, double>>{{5, 10}}))
        << ::testing::PrintToString(Spans());
}

// A flat sheet over u = 0 to 10, y = 100 to 300, split by a selected line across it at u = 5
// (and through the whole sheet, so it cuts it in two).
class SplitSurface : public TrimTools {
protected:
    void SetUp() override {
        // The base fixture must be up first, since the view and the drawing it provides are
        // changed below.
        TrimTools::SetUp();
        GEI_InstallFacetServices(true);
        TRIM_SetSurfaceMaker(SURFU_MakeSurfaces);
        SmartCursor->SetFilterOption(SNAP_FACE, 1, 0);
        // Pick rays run from an eye above the drawing straight down.
        curview->eyePt = Pt3D(200, 200, 1000);
        curview->refPt = Pt3D(200, 200, 0);
        FACE* face = nullptr;
        ASSERT_TRUE(
            api_face_plane(SPAposition(X(0), 100, 0), X(10) - X(0), 200, nullptr, face).ok());
        BODY* body = nullptr;
        ASSERT_TRUE(api_mk_by_faces(nullptr, 1, &face, body).ok());
        sheet_ = new ASurfClass();
        GEI_AssignBody(sheet_, body, 0);
        thelist->Insert(sheet_);
        sheet_->Regen();
        sheet_->DrawAllWindows(kDrawNormal);
    }
    void TearDown() override {
        // The surface maker is a global hook, so it is taken out again before the base is torn
        // down; otherwise it would stay for other tests.
        TRIM_SetSurfaceMaker(nullptr);
        TrimTools::TearDown();
    }
    // The areas of the live surfaces other than the sheet, in u units squared (a unit is 30).
    std::vector<double> PieceAreas() {
        std::vector<double> out;
        for (ASurfClass* s : All<ASurfClass>(ENT_ASURF)) {
            if (s == sheet_ || s->m_flags.membership) continue;
            double a = 0;
            EXPECT_EQ(GEI_SurfaceArea(s, &a), 1);
            out.push_back(a / 900.0);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // Counts entries whatever their state, including those set aside. Read next to PieceAreas it
    // shows pieces that exist but were not kept.
    long ListSize() {
        long n = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            ++n;
        return n;
    }
    ASurfClass* sheet_ = nullptr;
};

TEST_F(SplitSurface, APickedSheetIsSplitByTheSelectedLineAndOnlyKeptPiecesStay) {
    struct Case {
        const char* name;
        short option; // 0 Simple Trim, 1 Segment
        unsigned short mods;
        std::vector<double> areas; // the pieces left, in units of u squared
    };
    // The sheet is 10 by 200/30 units; the line cuts it at u = 5, the pick is at u = 2.
    const double half = 5 * 200 / 30.0;
    const Case cases[] = {
        {"simple trim removes the piece under the pick", 0, 0, {half}},
        {"with Alt it keeps only that piece", 0, kModOption, {half}},
        {"segment keeps both", 1, 0, {half, half}},
    };
    // Runs from y = 50 to y = 350, past both edges of the sheet at 100 and 300, so that the cut
    // goes right through.
    LineClass* cutter = AddLine(Pt3D(X(5), 50, 0), Pt3D(X(5), 350, 0));
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        gSelect->DeSelect(1);
        gSelect->SelectOne(cutter, 0, 1, 0);
        // Taken anew for each case, so that entries from earlier cases do not count.
        const long before = ListSize();
        TClick(Pt3D(X(2), 200, 0), c.mods);
        Run(trim_popup, c.option, TRIM_uio);
        EXPECT_THAT(PieceAreas(), ::testing::Pointwise(::testing::DoubleNear(1e-6), c.areas));
        EXPECT_EQ(sheet_->m_flags.membership, 1) << "the sheet is set aside";
        EXPECT_EQ(ListSize(), before + 2) << "pieces that are not kept stay, set aside";
        EXPECT_EQ(TopUndo(), "Split Surface");
        // Both simple trims leave the same area, so area alone cannot tell which half was kept.
        // With Alt it must be the half under the pick, which ends at X(5) = 200.
        if (c.mods == kModOption) {
            // The kept piece is the one left of the line.
            for (ASurfClass* s : All<ASurfClass>(ENT_ASURF)) {
                if (s == sheet_ || s->m_flags.membership) continue;
                // The box starts inside out, so the first extents put into it replace these
                // values.
                Pt3D lo(1e9, 1e9, 1e9), hi(-1e9, -1e9, -1e9);
                s->GetExtents(0, &lo, &hi);
                EXPECT_LT(hi.x, X(5) + 1e-6);
            }
        }
        UNDO_UndoCmd(0);
        EXPECT_EQ(sheet_->m_flags.membership, 0) << "one undo brings the sheet back";
        EXPECT_TRUE(PieceAreas().empty());
    }
}

TEST_F(SplitSurface, ASplitThatMakesNoPieceTellsSoAndLeavesNothingBehind) {
    // Nothing selected but the sheet itself: no cutter, so no piece.
    gSelect->SelectOne(sheet_, 0, 1, 0);
    const long before = ListSize();
    AnswerBoxes(1);
    TClick(Pt3D(X(2), 200, 0));
    Run(trim_popup, 0, TRIM_uio);
    // An unchanged size means that a failed split leaves no entry, not even one set aside.
    EXPECT_EQ(ListSize(), before);
    EXPECT_EQ(sheet_->m_flags.membership, 0);
    ASSERT_FALSE(boxes_.empty());
    EXPECT_EQ(boxes_.back().text, "No pieces");
}

TEST_F(SplitSurface, ACutLeavingOnePieceAsksBeforeSimpleTrimDeletesTheWholeSheet) {
    // The line stops inside the sheet: the split gives the sheet back in one piece.
    LineClass* cutter = AddLine(Pt3D(X(5), 150, 0), Pt3D(X(5), 250, 0));
    // No comes first: it leaves the sheet in place, so the yes round can start with the same
    // sheet.
    for (short answer : {0, 1}) {
        SCOPED_TRACE(answer ? "yes" : "no");
        gSelect->DeSelect(1);
        gSelect->SelectOne(cutter, 0, 1, 0);
        AnswerBoxes(answer);
        boxes_.clear();
        // Read in each round, since the lone piece from the round before may still be in the list.
        const long before = ListSize();
        TClick(Pt3D(X(2), 200, 0));
        Run(trim_popup, 0, TRIM_uio);
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].text, "Delete the whole surface?");
        EXPECT_TRUE(PieceAreas().empty());
        EXPECT_EQ(ListSize(), before + 1) << "the lone piece stays set aside either way";
        // Membership is 1 when set aside, so it can be compared with the answer directly.
        EXPECT_EQ(sheet_->m_flags.membership, answer) << "only yes sets the sheet aside";
        if (answer) {
            EXPECT_EQ(TopUndo(), "Split Surface");
            UNDO_UndoCmd(0);
            EXPECT_EQ(sheet_->m_flags.membership, 0);
        }
    }
}

} // namespace
