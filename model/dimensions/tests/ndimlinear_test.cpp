// Linear dimensions: extension and dimension lines from the points and offsets, the measured
// value, the text anchors by placement, the line fitted around the text, explosion, following
// the measured line, and damaged input.
#include "model/dimensions/ndimlinear.h"

#include "foundation/base/kvolist.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_header.h"
#include "model/annotations/tests/scratch_stream.h"
#include "model/annotations/text.h"
#include "model/curves/line.h"
#include "model/dimensions/ndimkinds.h"
#include "model/entities/entsnap.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkmgr.h"
#include "model/entities/tests/snap_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Compares by component. The tight default suits coordinates computed directly; callers pass a
// looser one for text boxes and for numbers read back from a file.
void Near(Pt3D const& a, Pt3D const& b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Builds an unlinked dimension in the xy plane and leaves it without a layout, so the caller can
// change fields before Regen. With two points the line is placed from firstOffset; a third point
// places it instead.
std::unique_ptr<DimenClass> Linear(unsigned char sub, std::initializer_list<Pt3D> pts) {
    auto d = std::make_unique<DimenClass>();
    d->m_flags.SetSubType(sub);
    d->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    std::vector<Pt3D> v(pts);
    d->AssignPts(v.data(), long(v.size()));
    d->dimData.firstOffset = 0.5;
    // The extension line starts 0.0625 away from its point and runs 0.125 past the dimension line.
    d->dimData.witnessGap = 0.0625;
    d->dimData.witnessOver = 0.125;
    d->dimData.valueInText = 1;
    d->dimData.toleranceType = 1;
    d->dimData.dimTrailingZeros = 1;
    return d;
}

// The offset counts from the second point, to the left as seen going from the first point to the
// second. That is why exchanging the points puts the line on the other side while firstOffset
// stays 0.5.
TEST(LinearDimenTest, ExtensionAndDimensionLinesFollowPointsAndOffsets) {
    struct Case {
        char const* name;
        unsigned char sub;
        std::vector<Pt3D> pts;
        Pt3D w0, w1, w2, w3, p2;
        double firstOffset;
    };
    // First case: the line lies at y = 1 + 0.5 = 1.5. The extension lines start at 0 + 0.0625 and
    // 1 + 0.0625 and both end at 1.5 + 0.125 = 1.625. Exchanged, the second point is at y = 0 and
    // the line lies at -0.5.
    const Case cases[] = {
        {"2-point horizontal",
         kDimSubHorizontal,
         {{0, 0, 0}, {4, 1, 0}},
         {0, 0.0625, 0},
         {0, 1.625, 0},
         {4, 1.0625, 0},
         {4, 1.625, 0},
         {2, 1.5, 0},
         0.5},
        {"2-point horizontal, points exchanged",
         kDimSubHorizontal,
         {{4, 1, 0}, {0, 0, 0}},
         {4, 0.9375, 0},
         {4, -0.625, 0},
         {0, -0.0625, 0},
         {0, -0.625, 0},
         {2, -0.5, 0},
         0.5},
        // The line against e: the extension lines still run from the points towards it.
        {"3-point horizontal, line below",
         kDimSubHorizontal,
         {{0, 0, 0}, {4, 0, 0}, {2, -1, 0}},
         {0, -0.0625, 0},
         {0, -1.125, 0},
         {4, -0.0625, 0},
         {4, -1.125, 0},
         {2, -1, 0},
         -1},
        {"2-point vertical",
         kDimSubVertical,
         {{0, 0, 0}, {0, 3, 0}},
         {-0.0625, 0, 0},
         {-0.625, 0, 0},
         {-0.0625, 3, 0},
         {-0.625, 3, 0},
         {-0.5, 1.5, 0},
         0.5},
        {"2-point parallel",
         kDimSubParallel,
         {{0, 0, 0}, {3, 0, 0}},
         {0, 0.0625, 0},
         {0, 0.625, 0},
         {3, 0.0625, 0},
         {3, 0.625, 0},
         {1.5, 0.5, 0},
         0.5},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Linear(c.sub, {});
        d->AssignPts(c.pts.data(), long(c.pts.size()));
        // Calls the layout step by itself, without the text work of a full Regen.
        ASSERT_EQ(HVP_CalcLeadersExtensions(d.get()), 1);
        ASSERT_EQ(d->NumDefPts, 3);
        // Reads the offset back from the third point, so it has to follow the layout, which
        // supplies that point in the two-point cases. For the three-point case it replaces the
        // preset 0.5 by -1.
        DIMEN_UpdateFirstOffset(d.get());
        Near(d->witnessPts[0], c.w0);
        Near(d->witnessPts[1], c.w1);
        Near(d->witnessPts[2], c.w2);
        Near(d->witnessPts[3], c.w3);
        Near(d->GetPts(2), c.p2);
        EXPECT_NEAR(d->dimData.firstOffset, c.firstOffset, 1e-9);
    }
}

// The value is a length without a sign: exchanging the points leaves it as it was. The same two
// points give 4 horizontally, 1 vertically and the square root of 17 in parallel.
TEST(LinearDimenTest, ValuesMeasureAlongTheKindsDirection) {
    struct Case {
        unsigned char sub;
        Pt3D a, b;
        double value;
    } const cases[] = {
        {kDimSubHorizontal, {0, 0, 0}, {4, 1, 0}, 4},
        {kDimSubHorizontal, {4, 1, 0}, {0, 0, 0}, 4},
        {kDimSubVertical, {0, 0, 0}, {4, 1, 0}, 1},
        {kDimSubParallel, {0, 0, 0}, {4, 1, 0}, std::sqrt(17.0)},
        {kDimSubParallel, {4, 1, 0}, {0, 0, 0}, std::sqrt(17.0)},
        {kDimSubMinDistance, {0, 0, 0}, {0, 2, 0}, 2},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(int(c.sub));
        auto d = Linear(c.sub, {c.a, c.b});
        ASSERT_EQ(d->Regen(), 1);
        EXPECT_NEAR(d->GetDimValue(), c.value, 1e-9);
        ASSERT_NE(d->GetTextPtr(kDimTextValue), nullptr) << "the value text was made";
    }
}

// Two equal points give a parallel dimension no direction. Regen reports 0 and leaves the last
// good layout in place, so what is drawn stays finite.
TEST(LinearDimenTest, CoincidingParallelPointsKeepThePreviousLayout) {
    auto d = Linear(kDimSubParallel, {{0, 0, 0}, {3, 0, 0}});
    ASSERT_EQ(d->Regen(), 1);
    const Pt3D line0 = d->dimLinePts[0];
    // Written straight into the array, which leaves the laid-out lines untouched until Regen looks
    // at the points.
    d->m_pts[1] = d->m_pts[0];
    EXPECT_EQ(d->Regen(), 0);
    Near(d->dimLinePts[0], line0);
    for (Pt3D const& p : d->witnessPts)
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    // Comparisons with a NaN are false, so a check for a length that is too small doesn't catch it
    // by itself; it needs its own case.
    d->m_pts[1] = Pt3D(std::numeric_limits<double>::quiet_NaN(), 0, 0);
    EXPECT_EQ(d->Regen(), 0) << "a point that is not a number";
    EXPECT_TRUE(std::isfinite(d->dimLinePts[1].x));
}

// Placement 1 centres the text on the line, 3 sets it above and 4 below, with the text offset as
// the gap in the last two.
TEST(LinearDimenTest, HorizontalTextAnchorsByPlacement) {
    for (unsigned char place : {1, 3, 4}) {
        SCOPED_TRACE(int(place));
        auto d = Linear(kDimSubHorizontal, {{0, 0, 0}, {4, 0, 0}, {2, 1.5, 0}});
        d->dimData.textPlacement = place;
        d->dimData.textOffset = 0.1;
        d->dimData.textHeight = 0.25;
        ASSERT_EQ(d->Regen(), 1);
        TextClass* t = d->GetTextPtr(kDimTextValue);
        ASSERT_NE(t, nullptr);
        Pt3D c[5];
        t->GetCornerPoints(0, t->m_pts[0], c);
        // Measured on the laid-out box, because its height need not equal the nominal text height.
        const double w = (c[3] - c[0]).length(), h = (c[1] - c[0]).length();
        ASSERT_GT(w, 0);
        // The text's first point is its lower left corner, so the lower placement has to subtract
        // the box height too. With a box 0.25 high the three give y = 1.375 (on the line), 1.6
        // (above) and 1.15 (below).
        const double y = place == 3 ? 1.5 + 0.1 : place == 4 ? 1.5 - h - 0.1 : 1.5 - h / 2;
        Near(t->m_pts[0], Pt3D(2 - w / 2, y, 0), 1e-6);
    }
}

// The dimension line is kept as two halves, points 0 to 1 and points 2 to 3. The gap between
// points 1 and 2 is where the text interrupts the line.
TEST(LinearDimenTest, TheLineFitsAroundTheText) {
    // A long line with centred text is broken at the outline; "Over" leaves it whole.
    {
        auto d = Linear(kDimSubHorizontal, {{0, 0, 0}, {10, 0, 0}, {5, 1, 0}});
        d->dimData.textPlacement = 1;
        d->dimData.textHeight = 0.25;
        ASSERT_EQ(d->Regen(), 1);
        EXPECT_NEAR(d->dimLinePts[0].x, 0, 1e-9);
        EXPECT_NEAR(d->dimLinePts[3].x, 10, 1e-9);
        EXPECT_LT(d->dimLinePts[1].x, 5);
        EXPECT_GT(d->dimLinePts[2].x, 5);
        EXPECT_NEAR(d->GetDimValue(), 10, 1e-9);
        // Text above the line needs no gap, so the halves meet at the text point, x = 5.
        d->dimData.textPlacement = 3;
        ASSERT_EQ(d->Regen(), 1);
        EXPECT_NEAR(d->dimLinePts[1].x, 5, 1e-9);
        EXPECT_NEAR(d->dimLinePts[2].x, 5, 1e-9);
    }
    // Text dragged beyond the second extension line: half 1 runs on to it, half 2 spans.
    {
        // The text point at 13 lies 3 past the second extension line. The first half reaches out
        // to it and the second covers the measured span; the value remains 10.
        auto d = Linear(kDimSubHorizontal, {{0, 0, 0}, {10, 0, 0}, {13, 1, 0}});
        d->dimData.textPlacement = 1;
        d->dimData.textHeight = 0.25;
        ASSERT_EQ(d->Regen(), 1);
        Near(d->dimLinePts[0], Pt3D(0, 1, 0));
        Near(d->dimLinePts[1], Pt3D(13, 1, 0));
        Near(d->dimLinePts[2], Pt3D(0, 1, 0));
        Near(d->dimLinePts[3], Pt3D(10, 1, 0));
        TextClass* t = d->GetTextPtr(kDimTextValue);
        EXPECT_GT(t->m_pts[0].x, 13) << "the text stands beyond the end of the line";
        EXPECT_NEAR(d->GetDimValue(), 10, 1e-9);
    }
    // A short line: arrows outside on leaders pointing in.
    {
        // At a length of 0.3 the arrows don't stay between the extension lines, and the inner ends
        // of the halves become the outer ends of the leaders.
        auto d = Linear(kDimSubHorizontal, {{0, 0, 0}, {0.3, 0, 0}, {0.15, 1, 0}});
        d->dimData.textPlacement = 3;
        d->dimData.textHeight = 0.05;
        d->dimData.arrowLeader = 0.1875;
        d->dimData.arrowWidth = 0.125;
        ASSERT_EQ(d->Regen(), 1);
        // The leader runs from 0 to -0.1875 on one side and from 0.3 to 0.4875 on the other.
        Near(d->dimLinePts[1], Pt3D(-0.1875, 1, 0), 1e-9);
        Near(d->dimLinePts[2], Pt3D(0.3 + 0.1875, 1, 0), 1e-9);
        EXPECT_NEAR(d->GetDimValue(), 0.3, 1e-9);
    }
}

// A horizontal text wider than a short line, at placement 0 that picks no edge of it, starts
// at the end of the outer leader on the second extension line's side.
TEST(LinearDimenTest, AWideUnplacedTextStartsAtTheOuterLeadersEnd) {
    auto d = Linear(kDimSubHorizontal, {{0, 0, 0}, {0.3, 0, 0}, {0.15, 1, 0}});
    d->dimData.textPlacement = 0;
    d->dimData.textHeight = 0.25;
    d->dimData.arrowLeader = 0.1875;
    d->dimData.arrowWidth = 0.125;
    ASSERT_EQ(d->Regen(), 1);
    Near(d->dimLinePts[2], Pt3D(0.3 + 0.1875, 1, 0), 1e-9);
    Pt3D b[5];
    ASSERT_TRUE(d->GetCornerPoints(0x20, b));
    // Checks the premise: with a text narrower than the line the case named by this test wouldn't
    // arise.
    ASSERT_GT((b[3] - b[0]).length(), 0.3) << "the text is wider than the line";
    EXPECT_NEAR(b[0].x, 0.3 + 0.1875, 1e-9);
}

// The two queries read the untrimmed line and leave the laid-out halves as they were.
TEST(LinearDimenTest, TheQueriesTellWhetherArrowsAndTextGoOutside) {
    struct Case {
        char const* name;
        double length, textAt;
        bool arrowsOut, textOut;
    };
    // The limit counts as outside: a text point exactly on the second extension line at 10 gives
    // true. Text dragged out of a long line doesn't take the arrows with it.
    const Case cases[] = {{"long, centred", 10, 5, false, false},
                          {"short", 0.3, 0.15, true, true},
                          {"long, dragged beyond", 10, 13, false, true},
                          {"long, dragged before", 10, -2, false, true},
                          {"long, on the second extension line", 10, 10, false, true}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Linear(kDimSubHorizontal, {{0, 0, 0}, {c.length, 0, 0}, {c.textAt, 1, 0}});
        d->dimData.textPlacement = 1;
        d->dimData.textHeight = 0.25;
        d->dimData.arrowLeader = 0.1875;
        d->dimData.arrowWidth = 0.125;
        ASSERT_EQ(d->Regen(), 1);
        // Copied after Regen and before the queries, to show that asking changes nothing in the
        // halves.
        Pt3D laid[4];
        std::copy(d->dimLinePts, d->dimLinePts + 4, laid);
        EXPECT_EQ(HVP_ArrowsOutside(d.get()), c.arrowsOut);
        EXPECT_EQ(HVP_TextOutside(d.get()), c.textOut);
        for (int i = 0; i < 4; ++i)
            Near(d->dimLinePts[i], laid[i]);
    }
}

// Two halves and two extension lines make 4 lines. Tolerance type 7 adds the four sides of a box
// and type 8 a single line.
TEST(LinearDimenTest, ExplodeGivesTheHalvesExtensionsAndToleranceBox) {
    for (short type : {1, 7, 8}) {
        SCOPED_TRACE(type);
        auto d = Linear(kDimSubHorizontal, {{0, 0, 0}, {4, 0, 0}, {2, 1, 0}});
        d->dimData.toleranceType = type;
        // Both extension lines are switched on, since the count of 4 depends on them.
        d->dimData.witnessStart = d->dimData.witnessEnd = 1;
        d->dimData.arrowType = 2;
        ASSERT_EQ(d->Regen(), 1);
        kvoList out;
        d->Explode(out);
        long lines = 0, arrows = 0;
        for (long i = 0; i < out.Qty(); ++i) {
            auto* e = static_cast<EntData*>(out.Data(i));
            if (e->m_flags.type == ENT_LINE) {
                ++lines;
                // Both ends of a line are asked, so the total is 2 whichever end of a half carries
                // its arrow.
                arrows += e->m_flags.pen.QryShowArrowStart() + e->m_flags.pen.QryShowArrowEnd();
            }
        }
        EXPECT_EQ(lines, 4 + (type == 7 ? 4 : type == 8 ? 1 : 0));
        EXPECT_EQ(arrows, 2);
        // The list only refers to the pieces; deleting them is up to the test.
        for (long i = 0; i < out.Qty(); ++i)
            delete static_cast<EntData*>(out.Data(i));
    }
}

// The text point keeps its share of the measured length: 1 of 4 is a quarter, so after the second
// point moves to 8 it stands at 2. Its distance from the points stays 1.
TEST(LinearDimenTest, MovingOnePointKeepsTheTextAtItsFraction) {
    auto d = Linear(kDimSubHorizontal, {{0, 0, 0}, {4, 0, 0}, {1, 1, 0}});
    ASSERT_EQ(d->Regen(), 1);
    // With a point selected, Modify moves that point; here it is the second measured one.
    d->AddSelectPId(1, 1);
    Matrix4 m;
    m.translate(4, 0, 0);
    d->Modify(1, m, nullptr);
    Near(d->GetPts(1), Pt3D(8, 0, 0));
    Near(d->GetPts(2), Pt3D(2, 1, 0));
    EXPECT_NEAR(d->GetDimValue(), 8, 1e-9);
    // Dragging the text (point 2) moves the dimension line.
    d->RemoveSelectPId(1, 1);
    // The first selection has been taken back, otherwise the measured point would move along with
    // the text.
    d->AddSelectPId(2, 1);
    // Starts from a new matrix, so the 4 of the earlier drag does not enter this one.
    m = Matrix4();
    m.translate(0, 1, 0);
    d->Modify(1, m, nullptr);
    // The line point rises from y = 1 to 2 above points at y = 0, and the offset follows it.
    EXPECT_NEAR(d->dimData.firstOffset, 2, 1e-9);
    EXPECT_NEAR(d->dimLinePts[0].y, 2, 1e-9);
}

// A drag of the whole dimension lands its line point on the plane along the line of sight.
Pt3D gSight;
// Kept outside the test together with gSight, because the hook that reads them is a lambda without
// captures.
bool gHaveSight = false;

TEST(LinearDimenTest, DraggingTheDimensionMovesItsLinePointAlongTheLineOfSight) {
    struct Case {
        const char* name;
        bool view;
        Pt3D sight, drag, expected;
    };
    // In the angled case the point moves from (1, 1, 0) to (1, 1, 1), and one step along the sight
    // (0, 1, -1) brings it to (1, 2, 0). Without a view, (1, 2, 1) simply loses its z.
    const Case cases[] = {
        // No view: straight back onto the plane.
        {"no view", false, Pt3D(), Pt3D(0, 1, 1), Pt3D(1, 2, 0)},
        // Looking down the plane's normal: the same.
        {"square view", true, Pt3D(0, 0, -1), Pt3D(0, 1, 1), Pt3D(1, 2, 0)},
        // Seen at 45 degrees from below y: a move out of the plane slides along the sight line.
        {"angled view", true, Pt3D(0, 1, -1), Pt3D(0, 0, 1), Pt3D(1, 2, 0)},
        // A sight line lying in the plane cannot reach it: the point stays where it was moved.
        {"edge-on view", true, Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 2, 0)},
    };
    DimenKindDrawHooks& hooks = DIMEN_KindDrawHooks();
    // The hook table is shared by the process; only viewDir is replaced, so only that is kept.
    const auto saved = hooks.viewDir;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        gSight = c.sight;
        gHaveSight = c.view;
        hooks.viewDir = [](Pt3D* dir) {
            *dir = gSight;
            return gHaveSight;
        };
        auto d = Linear(kDimSubHorizontal, {{0, 0, 0}, {4, 0, 0}, {1, 1, 0}});
        ASSERT_EQ(d->Regen(), 1);
        Matrix4 m;
        m.translate(c.drag.x, c.drag.y, c.drag.z);
        // Nothing is selected, so this is a drag of the dimension as a whole. The offset of 2
        // checked below shows that the line point moved away from the measured points.
        d->Modify(1, m, nullptr);
        Near(d->GetPts(2), c.expected);
        EXPECT_NEAR(d->dimData.firstOffset, 2, 1e-9);
    }
    hooks.viewDir = saved;
}

// The ids name places on the parent line: -1 gives its start and -3 its end. The swap flag
// exchanges which end feeds which point, and the text point keeps its fraction, 2 of 4 becoming 3
// of 6.
TEST(LinearDimenTest, ALinkedDimensionFollowsItsLine) {
    LineClass line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    struct Case {
        char const* name;
        uint16_t flags;
        long id1, id2;
        Pt3D p0, p1, p2;
    } const cases[] = {
        {"ends", 0, -1, -3, {0, 0, 0}, {6, 0, 0}, {3, 1, 0}},
        {"swapped", kDimFlagSwapEnds, -1, -3, {6, 0, 0}, {0, 0, 0}, {3, 1, 0}},
        // A reference that no longer resolves keeps its previous point.
        {"lost", 0, -1, 7, {0, 0, 0}, {4, 0, 0}, {2, 1, 0}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The line is shared by the cases and the previous one left it 6 long, so it is set back
        // first.
        line.m_pts[1] = Pt3D(4, 0, 0);
        line.Regen();
        auto d = Linear(kDimSubHorizontal, {});
        // The starting points already match the flag, so the first Regen finds nothing to move.
        const Pt3D start = c.flags ? Pt3D(4, 0, 0) : Pt3D(0, 0, 0);
        const Pt3D end = c.flags ? Pt3D(0, 0, 0) : Pt3D(4, 0, 0);
        const Pt3D pts[3] = {start, end, Pt3D(2, 1, 0)};
        d->AssignPts(pts, 3);
        d->dimData.dimFlags = c.flags;
        d->parentPointId1 = int32_t(c.id1);
        d->parentPointId2 = int32_t(c.id2);
        ASSERT_TRUE(LINK_AddPCLink(&line, d.get(), kDimLinkLinear, 0, 0));
        // Settles the dimension on the line at length 4, so that the next Regen has a real change
        // to follow.
        ASSERT_EQ(d->Regen(), 1);
        line.m_pts[1] = Pt3D(6, 0, 0);
        line.Regen();
        ASSERT_EQ(d->Regen(), 1);
        Near(d->GetPts(0), c.p0);
        Near(d->GetPts(1), c.p1);
        Near(d->GetPts(2), c.p2);
        // Needed before d goes at the end of the pass, since the line lives on into the next case.
        LINK_RemovePCLink(&line, d.get());
    }
}

TEST(LinearDimenTest, ARegenerationRebuildsTheSnapPointsAndALaterLayoutFollowsThePoints) {
    auto recorder = std::make_unique<SnapRecorder>();
    auto d = Linear(kDimSubHorizontal, {{0, 0, 0}, {4, 0, 0}, {2, 1, 0}});
    ASSERT_EQ(d->Regen(), 1);
    // Copied out because the recorder is destroyed in the next step, before the result is checked.
    const std::vector<EntData*> updated = recorder->updated;
    recorder.reset();
    EXPECT_NE(std::find(updated.begin(), updated.end(), d.get()), updated.end())
        << "the snap cache is told of the new points";

    // A display-point pass from outside a regeneration lays the lines out again.
    d->m_pts[1] = Pt3D(6, 0, 0);
    // Called from outside, this pass runs the layout first: the second point at 6 gives an
    // extension line starting at (6, 0.0625).
    d->CalcDisplayPts(1, 0);
    Near(d->witnessPts[2], Pt3D(6, 0.0625, 0));
    EXPECT_NEAR(d->GetDimValue(), 6, 1e-9);
    // The pass a regeneration makes itself does not run the layout a second time.
    d->m_pts[1] = Pt3D(8, 0, 0);
    // The flag says that Regen has just laid out the lines. The value therefore stays at 6
    // although the point is already at 8.
    d->CalcDisplayPts(kDimFromRegen, 0);
    EXPECT_NEAR(d->GetDimValue(), 6, 1e-9);
}

// Regen refuses the dimension, yet drawing code may still ask for its pieces and extents, and both
// have to work on what little there is.
TEST(LinearDimenTest, DamagedDimensionsDrawAndExplodeSafely) {
    // One point, no text items, a zero plane.
    DimenClass d;
    d.m_flags.SetSubType(kDimSubParallel);
    const Pt3D p(1, 1, 0);
    d.AssignPts(&p, 1);
    EXPECT_EQ(d.Regen(), 0);
    kvoList out;
    d.Explode(out);
    for (long i = 0; i < out.Qty(); ++i)
        delete static_cast<EntData*>(out.Data(i));
    // Starts as an inverted box, so any point added would replace the limits. If nothing is added
    // they stay at 1e9, which still counts as finite.
    Pt3D lo(1e9, 1e9, 1e9), hi(-1e9, -1e9, -1e9);
    d.GetExtents(0, &lo, &hi);
    EXPECT_TRUE(std::isfinite(lo.x) && std::isfinite(hi.x));
}

// The fuzzer's seeds of linear records (its first byte: bit 0 the binary form): each reads into
// a linear dimension whose layout then comes out as it was, and a record cut short is refused.
TEST(LinearDimenTest, TheFuzzersLinearSeedsReadAndLayOutAgain) {
    struct Seed {
        char const* name;
        unsigned char flags;
        short tolerance;
        unsigned char place;
    } const seeds[] = {
        {"linear_text", 0, 1, 1},
        {"linear_binary", 1, 1, 1},
        {"linear_boxed_binary", 1, 7, 2},
        {"linear_deviation_text", 0, 3, 3},
        {"linear_deviation_binary", 1, 3, 3},
    };
    const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(2, 1, 0)};
    for (Seed const& seed : seeds) {
        SCOPED_TRACE(seed.name);
        // Bit 0 of the flag byte chooses the form: set gives mode 2, binary, and clear gives mode
        // 1, text.
        const char mode = (seed.flags & 1) ? 2 : 1;
        auto d = Linear(kDimSubHorizontal, {});
        d->AssignPts(pts, 3);
        d->dimData.toleranceType = seed.tolerance;
        d->dimData.tolUpper = 0.01;
        d->dimData.tolLower = -0.02;
        d->dimData.textPlacement = seed.place;
        d->dimData.textHeight = 0.2;
        // Prefix and suffix fill further text slots, so their positions are compared as well.
        d->SetTextStr(kDimTextPrefix, "2X");
        d->SetTextStr(kDimTextSuffix, "TYP");
        ASSERT_EQ(d->Regen(), 1);
        // The positions after the first Regen are the reference for the second, which must not let
        // the texts drift. Empty slots are passed over both times.
        Pt3D first[kDimTextSlots];
        for (short i = 0; i < kDimTextSlots; ++i)
            if (TextClass* t = d->GetTextPtr(i)) first[i] = t->m_pts[0];
        ASSERT_EQ(d->Regen(), 1);
        for (short i = 0; i < kDimTextSlots; ++i)
            if (TextClass* t = d->GetTextPtr(i)) {
                SCOPED_TRACE(i);
                Near(t->m_pts[0], first[i]);
            }
        const std::string path = std::string(QM_DIMEN_SEEDS) + "/" + seed.name;
        // Setting this variable rewrites the seed files from the dimension just built; the run
        // then goes on to read them like any other.
        if (std::getenv("QM_UPDATE_GOLDEN")) {
            ScratchStream f;
            d->WriteOther(f.Handle(), mode, 10);
            f.Rewind();
            std::FILE* out = std::fopen(path.c_str(), "wb");
            ASSERT_NE(out, nullptr);
            // The flag byte comes before the record and is not part of it; the reading side takes
            // it off again before collecting the bytes.
            std::fputc(seed.flags, out);
            // An int is needed here, so that a byte of 255 in a binary record isn't taken for the
            // end of the file.
            for (int c; (c = std::getc(FILEIO_File(f.Handle()))) != EOF;)
                std::fputc(c, out);
            std::fclose(out);
        }
        std::FILE* in = std::fopen(path.c_str(), "rb");
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(std::fgetc(in), seed.flags);
        std::string bytes;
        for (int c; (c = std::getc(in)) != EOF;)
            bytes.push_back(char(c));
        std::fclose(in);
        // The reader goes by this global version, so it is set to the program's own before the
        // records are read.
        FILE_OpenedLastBuildVer = FILEIO_PROGRAM_VERSION;
        // The whole record has to be read and half of it refused; a refused one isn't laid out.
        for (size_t cut : {bytes.size(), bytes.size() / 2}) {
            ScratchStream f;
            std::fwrite(bytes.data(), 1, cut, FILEIO_File(f.Handle()));
            f.Rewind();
            DimenClass back;
            back.m_flags.SetSubType(kDimSubHorizontal);
            // The kind and points are supplied here before reading, and the settings from the
            // record then act on them in Regen.
            back.AssignPts(pts, 3);
            const short read = back.ReadOther(f.Handle(), mode);
            if (cut < bytes.size()) {
                EXPECT_EQ(read, ENT_READ_FAILED) << "a record cut short";
                continue;
            }
            ASSERT_EQ(read, ENT_READ_KEEP);
            ASSERT_EQ(back.Regen(), 1);
            for (int i = 0; i < 4; ++i) {
                Near(back.witnessPts[i], d->witnessPts[i]);
                Near(back.dimLinePts[i], d->dimLinePts[i]);
            }
            for (short i = 0; i < kDimTextSlots; ++i) {
                TextClass* a = d->GetTextPtr(i);
                TextClass* b = back.GetTextPtr(i);
                // A slot that is empty on one side has to be empty on the other; only then are the
                // positions compared.
                ASSERT_EQ(a == nullptr, b == nullptr) << i;
                if (a && b) Near(b->m_pts[0], a->m_pts[0]);
            }
            kvoList pieces;
            back.Explode(pieces);
            // A lower bound only, since the seeds differ in their texts and tolerance boxes.
            EXPECT_GE(pieces.Qty(), 4);
            for (long i = 0; i < pieces.Qty(); ++i)
                delete static_cast<EntData*>(pieces.Data(i));
        }
    }
}

// An independent measure: ezdxf's DIMENSION with the same definition points gives the same
// value, and its extension lines (gap DIMEXO, overshoot DIMEXE) are ours.
TEST(LinearDimenTest, EzdxfMeasuresAndRendersTheSameDimensions) {
    // Tries the import with its output discarded; a non-zero status skips the test, so it only
    // runs where the module is installed.
    if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    struct Case {
        unsigned char sub;
        Pt3D p0, p1, p2;
    } const cases[] = {
        {kDimSubHorizontal, {0, 0, 0}, {4, 1, 0}, {2, 1.5, 0}},
        {kDimSubHorizontal, {4, 1, 0}, {0, 0, 0}, {2, 1.5, 0}},
        {kDimSubHorizontal, {0, 0, 0}, {4, 1, 0}, {2, -2, 0}},
        {kDimSubHorizontal, {0, 0, 0}, {4, 1, 0}, {2, 0.5, 0}},
        {kDimSubVertical, {0, 0, 0}, {1, 3, 0}, {-1, 1.5, 0}},
        {kDimSubVertical, {1, 3, 0}, {0, 0, 0}, {2.5, 1.5, 0}},
        {kDimSubParallel, {0, 0, 0}, {4, 1, 0}, {1.5, 2.5, 0}},
        {kDimSubParallel, {4, 1, 0}, {0, 0, 0}, {2.5, -1.5, 0}},
        {kDimSubParallel, {0, 0, 0}, {0, -3, 0}, {1, -1, 0}},
    };
    // The process id keeps the files of test runs going on at the same time apart.
    const std::string dir = "/tmp/qm_linear_oracle_" + std::to_string(getpid());
    const std::string in = dir + ".in", out = dir + ".out";
    // Kept until the script has answered, so one call can serve all the cases.
    std::vector<std::unique_ptr<DimenClass>> dims;
    {
        // Lives in a block of its own, so the file is flushed and closed before the script opens
        // it.
        std::ofstream f(in);
        // 17 significant digits bring a double back unchanged, so both sides measure the same
        // points.
        f.precision(17);
        for (Case const& c : cases) {
            auto d = Linear(c.sub, {c.p0, c.p1, c.p2});
            ASSERT_EQ(d->Regen(), 1);
            // One line per case: the kind, the x and y of the three points, then the gap and the
            // overshoot. z is left out because it is 0 throughout.
            f << int(c.sub) << ' ' << c.p0.x << ' ' << c.p0.y << ' ' << c.p1.x << ' ' << c.p1.y
              << ' ' << c.p2.x << ' ' << c.p2.y << ' ' << d->dimData.witnessGap << ' '
              << d->dimData.witnessOver << '\n';
            dims.push_back(std::move(d));
        }
    }
    const std::string script = std::string(QM_DIMEN_TESTS) + "/linear_oracle.py";
    ASSERT_EQ(std::system(("/usr/bin/python3 " + script + " " + in + " " + out).c_str()), 0);
    std::ifstream f(out);
    // The answers are matched to the dimensions by position, so the script's output has to keep
    // the order of its input.
    for (size_t i = 0; i < dims.size(); ++i) {
        SCOPED_TRACE(i);
        std::string line;
        ASSERT_TRUE(std::getline(f, line));
        ASSERT_NE(line, "none") << "ezdxf drew both extension lines";
        std::istringstream s(line);
        // Nine numbers are expected, the value and then the x and y of four extension line points.
        // Starting from zero gives any number missing from the line a defined value.
        double value = 0, e[8] = {};
        s >> value;
        for (double& v : e)
            s >> v;
        DimenClass* d = dims[i].get();
        EXPECT_NEAR(d->GetDimValue(), value, 1e-9);
        // The points pass through a file written by the script, so they get a looser tolerance
        // than the value.
        Near(d->witnessPts[0], Pt3D(e[0], e[1], 0), 1e-6);
        Near(d->witnessPts[1], Pt3D(e[2], e[3], 0), 1e-6);
        Near(d->witnessPts[2], Pt3D(e[4], e[5], 0), 1e-6);
        Near(d->witnessPts[3], Pt3D(e[6], e[7], 0), 1e-6);
    }
    std::remove(in.c_str());
    std::remove(out.c_str());
}

} // namespace
