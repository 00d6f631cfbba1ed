// Balloons: the box beside the leader's end by direction and landing, the circle and slot
// frames without a landing, each frame's exploded pieces, drags and the arrow tip kept on its
// curve.
#include "model/dimensions/ndimballoon.h"

#include "foundation/base/kvolist.h"
#include "model/annotations/text.h"
#include "model/curves/line.h"
#include "model/entities/linkmgr.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

Matrix4 Move(double x, double y) {
    Matrix4 m;
    return m.translate(x, y, 0);
}

// The width of 1 makes the frame one unit across, which gives the halves of 0.5 in the expected
// corners. The landing goes into arrowLeader, and a second text is set for the kinds that show
// two.
void Make(BalloonDim& b, unsigned char kind, Pt3D const& p0, Pt3D const& p1, double landing) {
    b.m_flags.SetSubType(kind);
    BalloonDim::SetWidth(b, 1.0);
    b.dimData.arrowLeader = landing;
    const Pt3D pts[2] = {p0, p1};
    b.AssignPts(pts, 2);
    b.SetTextStr(kDimTextValue, "1");
    if (DIMEN_IsTwoTextBalloon(kind)) b.SetTextStr(1, "2");
}

void ExpectAt(Pt3D const& a, double x, double y) {
    EXPECT_NEAR(a.x, x, 1e-9);
    EXPECT_NEAR(a.y, y, 1e-9);
}

TEST(BalloonTest, TheBoxStandsBesideTheLeadersEndByItsDirection) {
    struct Case {
        char const* name;
        unsigned char kind;
        Pt3D dir;
        double landing;
        double ulx, uly, lrx, lry; // relative to P1
    };
    const double s = std::sqrt(0.5);
    // A leader rising to the right carries the square on top, while one rising to the left has it
    // at its side. The circle's centre lies half a width further along the leader, at 0.5 * s in x
    // and y. The upright slot has its centre at (0.8 - 0.2) / 2 = 0.3 above P1, the level one at
    // 0.5 beside it. A landing of 0.0005 is too short to change the side but still shifts the box
    // by its length.
    const Case cases[] = {
        {"right", 85, Pt3D(1, 0, 0), 0, 0, 0.5, 1, -0.5},
        {"left", 85, Pt3D(-1, 0, 0), 0, -1, 0.5, 0, -0.5},
        {"up right", 85, Pt3D(s, s, 0), 0, -0.5, 1, 0.5, 0},
        {"down right", 85, Pt3D(s, -s, 0), 0, -0.5, 0, 0.5, -1},
        {"up left", 85, Pt3D(-s, s, 0), 0, -1, 0.5, 0, -0.5},
        {"down left", 85, Pt3D(-s, -s, 0), 0, -1, 0.5, 0, -0.5},
        {"vertical", 85, Pt3D(0, 1, 0), 0, -0.5, 1, 0.5, 0},
        {"landing right", 85, Pt3D(s, s, 0), 0.5, 0.5, 0.5, 1.5, -0.5},
        {"tiny landing", 85, Pt3D(s, s, 0), 0.0005, -0.5 + 0.0005, 1, 0.5 + 0.0005, 0},
        {"circle", 84, Pt3D(s, s, 0), 0, 0.5 * s - 0.5, 0.5 * s + 0.5, 0.5 * s + 0.5,
         0.5 * s - 0.5},
        {"slot up", 89, Pt3D(0, 1, 0), 0, -0.5, 0.8, 0.5, -0.2},
        // Off vertical by rounding only: still no sideways shift.
        {"slot nearly up", 89, Pt3D(1e-10, 1, 0), 0, -0.5, 0.8, 0.5, -0.2},
        {"slot right", 89, Pt3D(1, 0, 0), 0, 0, 0.5, 1, -0.5},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        BalloonDim b;
        // The leader's end is away from the origin, so a corner computed without adding P1 would
        // fail.
        const Pt3D p1(3, 2, 0);
        Make(b, c.kind, p1 - c.dir, p1, c.landing);
        Pt3D ul, lr;
        GetLeaderStartPt(b, nullptr, &ul, &lr);
        ExpectAt(ul - p1, c.ulx, c.uly);
        ExpectAt(lr - p1, c.lrx, c.lry);
    }
}

TEST(BalloonTest, EachFrameExplodesIntoWhatItDraws) {
    struct Case {
        unsigned char kind;
        double landing;
        long lines, circles;
    };
    // The landing changes the number of lines: kinds 90 and 91 lose one with a landing of 0.5 (3
    // to 2 and 7 to 6), while 86 gains one even at 0.0005 (3 to 4).
    const Case cases[] = {
        {84, 0, 2, 1},   {85, 0, 6, 0}, {86, 0, 3, 0},   {86, 0.0005, 4, 0},
        {87, 0, 4, 0},   {88, 0, 3, 0}, {89, 0, 6, 0},   {90, 0, 3, 1},
        {90, 0.5, 2, 1}, {91, 0, 7, 0}, {91, 0.5, 6, 0}, {103, 0.3, 2, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.landing);
        BalloonDim b;
        Make(b, c.kind, Pt3D(0, 0, 0), Pt3D(1, 1, 0), c.landing);
        ASSERT_EQ(b.Regen(), 1);
        ASSERT_EQ(b.m_numDPts, 5);
        kvoList pieces;
        b.Explode(pieces);
        long lines = 0, circles = 0, arrows = 0;
        for (long i = 0; i < pieces.Qty(); ++i) {
            auto* e = static_cast<EntData*>(pieces.Data(i));
            if (e->m_flags.type == ENT_LINE) {
                ++lines;
                // Just one line, the leader, may carry an arrowhead, and it sits at the line's
                // start.
                arrows += e->m_flags.pen.QryShowArrowStart();
            }
            circles += e->m_flags.type == ENT_CIRCLE;
            delete e;
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(circles, c.circles);
        EXPECT_EQ(arrows, 1);
    }
}

TEST(BalloonTest, ADragMovesTheLeadersEndAndTheTipStaysOnItsCurve) {
    LineClass line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    BalloonDim b;
    Make(b, 84, Pt3D(1, 0, 0), Pt3D(2, 1, 0), 0);
    LINK_AddPCLink(&line, &b, kDimLinkRadial, 0, 1);
    ASSERT_EQ(b.Regen(), 1);
    // The drag adds (0.5,0.5) to the leader's end alone; the tip at (1,0) is tied to the line and
    // must not leave it.
    b.Modify(1, Move(0.5, 0.5), nullptr);
    ExpectAt(b.GetPts(0), 1, 0);
    ExpectAt(b.GetPts(1), 2.5, 1.5);
    // The text sits in the circle.
    TextClass* t = b.GetTextPtr(kDimTextValue);
    Pt3D ul, lr;
    GetLeaderStartPt(b, nullptr, &ul, &lr);
    // The text's point is its left edge, so half its width is added to reach its middle, which
    // must be the middle of the frame.
    EXPECT_NEAR(t->m_pts[0].x + t->GetTextWidth() / 2, (ul.x + lr.x) / 2, 1e-6);
    // Raising the line by 1 takes the tip from (1,0) to (1,1), and the leader's end follows by the
    // same amount, from (2.5,1.5) to (2.5,2.5). The line is regenerated first, as the balloon
    // reads its parent.
    line.m_pts[0] = Pt3D(0, 1, 0);
    line.m_pts[1] = Pt3D(4, 1, 0);
    line.Regen();
    ASSERT_EQ(b.Regen(), 1);
    ExpectAt(b.GetPts(0), 1, 1);
    ExpectAt(b.GetPts(1), 2.5, 2.5);
    LINK_RemovePCLink(&line, &b);
}

} // namespace

namespace {

TEST(BalloonTest, ASplitFrameWithoutItsSecondTextDrawsAndExplodesItsFrame) {
    for (unsigned char kind : {kDimSubSplitCircle, kDimSubSplitSquare}) {
        SCOPED_TRACE(int(kind));
        BalloonDim b;
        Make(b, kind, Pt3D(0, 0, 0), Pt3D(1, 1, 0), 0.2);
        // Make gives these split kinds two texts, so the second is taken away here; frame and
        // explosion must then cope with a null item.
        b.SetTextStr(1, nullptr);
        ASSERT_EQ(b.GetTextPtr(1), nullptr);
        ASSERT_EQ(b.Regen(), 1);
        EXPECT_GT(b.m_numDPts, 2);
        kvoList pieces;
        b.Explode(pieces);
        long lines = 0, texts = 0;
        for (long i = 0; i < pieces.Qty(); ++i) {
            auto* e = static_cast<EntData*>(pieces.Data(i));
            lines += e->m_flags.type == ENT_LINE;
            texts += e->m_flags.type == ENT_TEXT;
            delete e;
        }
        EXPECT_GE(lines, 2) << "the leader and the frame";
        EXPECT_EQ(texts, 1) << "only the first text";
    }
}

} // namespace
