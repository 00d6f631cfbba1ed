// Centre marks and detail labels: the mark's points from its circle and overlap, following the
// circle and ignoring its own moves, a parent that is no circle; the label's circle by
// resolution, its caption under the circle or where the user dragged it.
#include "model/dimensions/ndimcentre.h"

#include "foundation/base/kvolist.h"
#include "model/annotations/text.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/entities/linkmgr.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

Matrix4 Move(double x, double y) {
    Matrix4 m;
    return m.translate(x, y, 0);
}

TEST(CenterMarkTest, TheCrossAndCentreLinesFollowTheCircleOnly) {
    CircleClass circle(Pt3D(1, 1, 0), 2.0);
    CenterMark mark;
    // The overlap is how far the centre lines run beyond the circle: with radius 2 and overlap 1
    // they end 3 from the centre.
    EXPECT_DOUBLE_EQ(CenterMark::AxisOverlap(mark, 1), 1.0);
    LINK_AddPCLink(&circle, &mark, kDimLinkRadial, 0, 1);
    ASSERT_EQ(mark.Regen(), 1);
    ASSERT_EQ(mark.m_numDPts, 13);
    struct Case {
        int index;
        double dx, dy;
    };
    // Cross arms 0.1 from the centre, centre lines from 0.3 to 3.
    const Case cases[] = {{0, 0, 0}, {1, 0.1, 0}, {2, 0, -0.1}, {5, 0.3, 0}, {8, 0, 0.3},
                          {9, 3, 0}, {10, 0, -3}, {11, -3, 0},  {12, 0, 3}};
    // Point 0 is the centre, and the outer ends 9 to 12 run clockwise from +x: +x, -y, -x, +y. The
    // offsets are added to the circle's centre (1,1).
    for (Case const& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_NEAR(mark.m_dpts[c.index].x, 1 + c.dx, 1e-6);
        EXPECT_NEAR(mark.m_dpts[c.index].y, 1 + c.dy, 1e-6);
    }
    mark.Modify(2, Move(5, 5), nullptr);
    EXPECT_DOUBLE_EQ(mark.GetPts(0).x, 1) << "its own move is ignored while it has its circle";
    // The circle is moved and regenerated before the mark, which takes its position from the
    // circle: the centre goes from x = 1 to 2.
    circle.Modify(2, Move(1, 0), nullptr);
    circle.Regen();
    ASSERT_EQ(mark.Regen(), 1);
    EXPECT_DOUBLE_EQ(mark.GetPts(0).x, 2);
    kvoList pieces;
    mark.Explode(pieces);
    EXPECT_EQ(pieces.Qty(), 6);
    for (long i = 0; i < pieces.Qty(); ++i)
        delete static_cast<EntData*>(pieces.Data(i));
    LINK_RemovePCLink(&circle, &mark);
    // Once the link is gone nothing else sets the position, so the same kind of move that was
    // ignored above now takes the mark from 2 to 3.
    mark.Modify(2, Move(1, 0), nullptr);
    EXPECT_DOUBLE_EQ(mark.GetPts(0).x, 3) << "without its circle it moves";
}

TEST(CenterMarkTest, AParentThatIsNoCircleLeavesTheMarkWhereItIs) {
    CircleClass circle(Pt3D(4, 3, 0), 1.5);
    CenterMark mark;
    LINK_AddPCLink(&circle, &mark, kDimLinkRadial, 0, 1);
    // This first regeneration gives the mark a centre of (4,3) and a first offset equal to the
    // radius, 1.5. The line linked afterwards has neither, so Regen must succeed and keep both.
    ASSERT_EQ(mark.Regen(), 1);
    LINK_RemovePCLink(&circle, &mark);
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LINK_AddPCLink(&line, &mark, kDimLinkRadial, 0, 1);
    ASSERT_EQ(mark.Regen(), 1);
    EXPECT_DOUBLE_EQ(mark.GetPts(0).x, 4);
    EXPECT_DOUBLE_EQ(mark.GetPts(0).y, 3);
    EXPECT_DOUBLE_EQ(mark.FirstOffset(1), 1.5);
    LINK_RemovePCLink(&line, &mark);
}

TEST(CenterMarkTest, AMarkDrawnBeforeItsDisplayPointsMakesThemFirst) {
    CircleClass circle(Pt3D(1, 1, 0), 2.0);
    CenterMark mark;
    LINK_AddPCLink(&circle, &mark, kDimLinkRadial, 0, 1);
    ASSERT_EQ(mark.Regen(), 1);
    // Emptying the display points sets up a mark that is drawn before any regeneration has filled
    // them; Draw has to build the 13 points itself.
    mark.AssignDPts(nullptr, 0, 0);
    ASSERT_EQ(mark.m_numDPts, 0);
    mark.Draw(1);
    EXPECT_EQ(mark.m_numDPts, 13) << "the cross and centre lines exist to be drawn";
    LINK_RemovePCLink(&circle, &mark);
}

TEST(DetailDimenTest, TheCircleFollowsTheResolution) {
    struct Case {
        unsigned char level;
        long points;
    };
    // The point counts do not rise steadily with the level: 4 gives 250 and 5 gives 125, so they
    // cannot be replaced by a simple formula of the level.
    const Case cases[] = {{0, 50}, {1, 55}, {2, 70}, {3, 95}, {4, 250}, {5, 125}};
    DetailDimen d;
    const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0)};
    d.AssignPts(pts, 2);
    d.SetTextStr(kDimTextValue, "DETAIL A");
    ASSERT_EQ(d.Regen(), 1);
    for (Case const& c : cases) {
        SCOPED_TRACE(int(c.level));
        // Setting the resolution rebuilds the display points at once, with no Regen call in
        // between.
        d.SetResolution(c.level);
        ASSERT_EQ(d.m_numDPts, c.points);
        // The radius is the distance between the two definition points, here 2, and a point a
        // third of the way round must lie on it.
        EXPECT_NEAR(Pt3D(d.m_dpts[c.points / 3]).length(), 2, 1e-6);
        EXPECT_NEAR(d.m_dpts[0].x, d.m_dpts[c.points - 1].x, 1e-9) << "closed";
    }
    kvoList pieces;
    d.Explode(pieces);
    // The loop ended at level 5 with 125 points. The last repeats the first, so there are 124
    // segments, and with the caption 125 pieces.
    EXPECT_EQ(pieces.Qty(), 1 + d.m_numDPts - 1) << "the caption and one line a segment";
    for (long i = 0; i < pieces.Qty(); ++i)
        delete static_cast<EntData*>(pieces.Data(i));
}

TEST(DetailDimenTest, TheCaptionStandsUnderTheCircleUntilTheUserPlacesIt) {
    DetailDimen d;
    const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0)};
    d.AssignPts(pts, 2);
    TextClass* caption = d.SetTextStr(kDimTextValue, "DETAIL A");
    // The height is set before Regen because the caption's distance depends on it: 1.2 * 0.25 + 2
    // = 2.3 below the centre.
    caption->SetHeight(0.25f, 1);
    ASSERT_EQ(d.Regen(), 1);
    // Regen adds the caption's place as a third definition point to the two that were assigned.
    ASSERT_EQ(d.NumDefPts, 3);
    EXPECT_NEAR(d.GetPts(2).y, -(1.2 * 0.25 + 2), 1e-6);
    Pt3D c[5];
    caption->GetCornerPoints(0, caption->m_pts[0], c);
    EXPECT_NEAR((c[0].x + c[3].x) / 2, 0, 1e-6) << "centred under the circle";
    // The caption dragged alone stays where it was put.
    SelectPId ids[1] = {{2, 1}};
    d.SelectPIds(ids);
    // The selection is a pointer and a separate count, so both are set here and both are cleared
    // after the move.
    d.m_numSelectPIds = 1;
    d.Modify(1, Move(1, -1), nullptr);
    d.SelectPIds(nullptr);
    d.m_numSelectPIds = 0;
    const Pt3D placed = d.GetPts(2);
    ASSERT_EQ(d.Regen(), 1);
    // Once the caption has been dragged, Regen must not centre it under the circle again; its text
    // stays on the third point.
    EXPECT_DOUBLE_EQ(d.GetPts(2).x, placed.x);
    EXPECT_DOUBLE_EQ(caption->m_pts[0].x, placed.x);
    // Two points dragged together move the whole label with its caption.
    SelectPId two[2] = {{0, 1}, {2, 1}};
    d.SelectPIds(two);
    d.m_numSelectPIds = 2;
    // Point 1 is not selected but moves too, from x = 2 to 5, so the radius remains 2 and the
    // label is shifted without being resized.
    d.Modify(1, Move(3, 0), nullptr);
    d.SelectPIds(nullptr);
    d.m_numSelectPIds = 0;
    EXPECT_DOUBLE_EQ(d.GetPts(0).x, 3);
    EXPECT_DOUBLE_EQ(d.GetPts(1).x, 5);
    EXPECT_NEAR(d.GetPts(2).x, placed.x + 3, 1e-9);
}

} // namespace
