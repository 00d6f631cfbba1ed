// Radius and diameter dimensions: points from circles, arcs and ellipses, the elbow, display
// points by kind, values, following a moved curve, leg lengths from a dragged text point,
// explosion into lines (with the tolerance frame) and the texts' side of the leader.
#include "model/dimensions/ndimradial.h"

#include "foundation/base/kvolist.h"
#include "model/annotations/text.h"
#include "model/curves/circle.h"
#include "model/curves/ellipse.h"
#include "model/curves/line.h"
#include "model/entities/linkmgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

Matrix4 Move(double x, double y) {
    Matrix4 m;
    return m.translate(x, y, 0);
}

// A dimension of a kind on a curve, picked at a point and regenerated.
std::unique_ptr<RadialDimen> On(EntData* curve, unsigned char kind, Pt3D const& pick) {
    // Only the picked point is assigned; the callers run Regen themselves, and that brings the
    // count to three: centre, point on the curve and text point. The offsets of 0.5 and 0.25 are
    // the two leg lengths that later tests calculate with.
    auto d = std::make_unique<RadialDimen>();
    d->m_flags.SetSubType(kind);
    d->dimData.firstOffset = 0.5;
    d->dimData.nextOffset = 0.25;
    d->TextPlacement(1);
    // The choice relies on the numeric order of the kinds: from kDimSubDiameter upwards the
    // diameter text is taken, below it the radius text.
    d->SetText(kind >= kDimSubDiameter ? gDiaDimStr : gRadDimStr);
    d->AssignPts(&pick, 1);
    // The curve is the parent and the dimension the child, so Regen takes its geometry from the
    // curve.
    LINK_AddPCLink(curve, d.get(), kDimLinkRadial, 0, 1);
    return d;
}

// Call this while both ends still exist. The tests share one curve among several dimensions, and
// each dimension is unlinked before it is destroyed at the end of its pass.
void Unlink(EntData* curve, DimenClass* d) {
    LINK_RemovePCLink(curve, d);
}

// A leader drawn through n display points explodes into n - 1 lines, which is how the two count
// columns belong together. The diameter kinds measure 4, twice the radius of 2.
TEST(RadialDimenTest, KindsOnACircleMeasureAndShowTheirLeaders) {
    struct Case {
        unsigned char kind;
        double value;
        long displayPts;
        long lines;
    };
    const Case cases[] = {
        {kDimSubRadius, 2, 3, 2},
        {kDimSubRadiusLeader, 2, 4, 3},
        {kDimSubDiameter, 4, 3, 2},
        {kDimSubDiameterLeader, 4, 5, 4},
    };
    CircleClass circle(Pt3D(0, 0, 0), 2.0);
    // The pick lies at 45 degrees, exactly on the circle, since 2 + 2 is the square of the radius.
    // That is far enough from the x axis for the leader to have an elbow.
    const Pt3D pick(std::sqrt(2.0), std::sqrt(2.0), 0);
    for (Case const& c : cases) {
        SCOPED_TRACE(int(c.kind));
        auto d = On(&circle, c.kind, pick);
        ASSERT_EQ(d->Regen(), 1);
        ASSERT_EQ(d->NumDefPts, 3);
        EXPECT_NEAR(d->GetPts(0).x, 0, 1e-9);
        EXPECT_NEAR((d->GetPts(1) - d->GetPts(0)).length(), 2, 1e-9);
        EXPECT_NEAR(d->GetDimValue(), c.value, 1e-9);
        EXPECT_EQ(d->m_numDPts, c.displayPts);
        // The elbow lies on the radius line at the first offset beyond P1.
        const Pt3D e = GetRadialIntersection(*d);
        EXPECT_NEAR((e - d->GetPts(1)).length(), 0.5, 1e-9);
        EXPECT_NEAR(e.y, d->GetPts(2).y, 1e-9) << "the leg runs along x";
        kvoList pieces;
        d->Explode(pieces);
        long lines = 0, arrows = 0;
        for (long i = 0; i < pieces.Qty(); ++i) {
            auto* e2 = static_cast<EntData*>(pieces.Data(i));
            if (e2->m_flags.type == ENT_LINE) {
                ++lines;
                // Only arrows at the start of a line are counted. The diameter with a leader
                // carries two of them, on two different pieces.
                if (e2->m_flags.pen.QryShowArrowStart()) ++arrows;
            }
            delete e2;
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(arrows, c.kind == kDimSubDiameterLeader ? 2 : 1);
        Unlink(&circle, d.get());
    }
}

// The legs are compared as the vector from the arrow point to the text point. Moving the circle by
// 1 along x must carry both points along and leave that vector as it was; changing the radius to 3
// must show in the value.
TEST(RadialDimenTest, TheDimensionFollowsItsCircleAndKeepsItsLegs) {
    CircleClass circle(Pt3D(0, 0, 0), 2.0);
    auto d = On(&circle, kDimSubRadius, Pt3D(0, 2, 0));
    ASSERT_EQ(d->Regen(), 1);
    const Pt3D leg = d->GetPts(2) - d->GetPts(1);
    circle.Modify(2, Move(1, 0), nullptr);
    // The circle is regenerated before the dimension, parent before child, so that the dimension
    // reads the curve as it now is.
    circle.Regen();
    ASSERT_EQ(d->Regen(), 1);
    EXPECT_NEAR(d->GetPts(0).x, 1, 1e-9);
    EXPECT_NEAR(d->GetPts(1).x, 1, 1e-9);
    EXPECT_NEAR(d->GetPts(1).y, 2, 1e-9);
    const Pt3D leg2 = d->GetPts(2) - d->GetPts(1);
    EXPECT_NEAR(leg2.x, leg.x, 1e-9);
    EXPECT_NEAR(leg2.y, leg.y, 1e-9);
    circle.ModifyRadius(3);
    circle.Regen();
    ASSERT_EQ(d->Regen(), 1);
    EXPECT_NEAR(d->GetDimValue(), 3, 1e-9);
    Unlink(&circle, d.get());
}

// The cosine is about 0.9903 at 8 degrees and 0.9877 at 9, so the elbow appears between them. The
// 175 degree row, at about -0.9962, shows that the sign does not matter.
TEST(RadialDimenTest, ARadiusAlongXHasNoElbow) {
    CircleClass circle(Pt3D(0, 0, 0), 2.0);
    struct Case {
        double degrees;
        bool elbow;
    };
    // 8.1 degrees is where |cos| passes 0.99.
    const Case cases[] = {{0, false}, {8, false}, {175, false}, {9, true}, {60, true}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.degrees);
        const double a = c.degrees * M_PI / 180;
        auto d = On(&circle, kDimSubRadius, Pt3D(2 * std::cos(a), 2 * std::sin(a), 0));
        ASSERT_EQ(d->Regen(), 1);
        const Pt3D e = GetRadialIntersection(*d);
        // Having no elbow means that the intersection comes back as the arrow point itself.
        EXPECT_EQ((e - d->GetPts(1)).length() > 1e-6, c.elbow);
        // The number of display points stays at three without an elbow; the middle one then simply
        // halves the straight line between the ends.
        ASSERT_EQ(d->m_numDPts, 3);
        if (!c.elbow) {
            const Pt3D mid = (Pt3D(d->m_dpts[0]) + Pt3D(d->m_dpts[2])) / 2;
            EXPECT_NEAR(d->m_dpts[1].x, mid.x, 1e-4);
            EXPECT_NEAR(d->m_dpts[1].y, mid.y, 1e-4);
        }
        Unlink(&circle, d.get());
    }
}

// The major radius is 40 and the ratio 0.25 makes the minor one 10. The pick (5, 0.2) lies close
// to the major axis and gives 40, or 80 as a diameter; (0.1, 3) lies close to the minor axis and
// gives 10. Both picks are well inside the curve, so P1 has to be calculated and can't be the pick
// itself.
TEST(RadialDimenTest, EllipsesGiveTheNearerRadiusEvenWhenWide) {
    // A major radius far beyond ten units still puts P1 on the curve.
    EllipseClass ellipse(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 40.0, 0.25, 0.0, 360.0, 0);
    struct Case {
        unsigned char kind;
        Pt3D pick;
        double value;
    };
    const Case cases[] = {
        {kDimSubRadius, Pt3D(5, 0.2, 0), 40},
        {kDimSubDiameter, Pt3D(5, 0.2, 0), 80},
        {kDimSubRadius, Pt3D(0.1, 3, 0), 10},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.value);
        auto d = On(&ellipse, c.kind, c.pick);
        ASSERT_EQ(d->Regen(), 1);
        EXPECT_NEAR(d->GetDimValue(), c.value, 1e-6);
        Pt3D foot;
        double t = 0;
        // Projecting P1 back onto the curve gives its foot point, and the distance between the two
        // says how far P1 is off the ellipse.
        ellipse.ProjectPoint(0, d->GetPts(1), &foot, nullptr, &t);
        EXPECT_NEAR((foot - d->GetPts(1)).length(), 0, 1e-4) << "P1 lies on the ellipse";
        Unlink(&ellipse, d.get());
    }
}

// The pick at 80 degrees is on the arc while it spans 0 to 90, but past its end once it stops at
// 40. The kinds without a leader then move to the middle, (0 + 40) / 2 = 20 degrees; the leader
// kinds stay at 80.
TEST(RadialDimenTest, PastTheEndOfAShortenedArcOutsideKindsJumpToTheMiddle) {
    struct Case {
        unsigned char kind;
        bool jumps;
    };
    const Case cases[] = {{kDimSubRadius, true},
                          {kDimSubDiameter, true},
                          {kDimSubRadiusLeader, false},
                          {kDimSubDiameterLeader, false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(int(c.kind));
        CircleClass arc(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 2.0, 0.0, 90.0);
        const double a = 80 * M_PI / 180;
        auto d = On(&arc, c.kind, Pt3D(2 * std::cos(a), 2 * std::sin(a), 0));
        // This first Regen puts P1 at 80 degrees on the full arc. Only then is the arc shortened,
        // so the second Regen meets a point that has fallen off the end.
        ASSERT_EQ(d->Regen(), 1);
        arc.ModifyEndAngle(40.0);
        arc.Regen();
        ASSERT_EQ(d->Regen(), 1);
        const Pt3D p1 = d->GetPts(1);
        // The angle can be read straight from P1 because the arc is centred on the origin and its
        // zero direction is the x axis.
        const double deg = std::atan2(p1.y, p1.x) * 180 / M_PI;
        EXPECT_NEAR(deg, c.jumps ? 20 : 80, 1e-6);
        Unlink(&arc, d.get());
    }
}

TEST(RadialDimenTest, DraggingTheTextSetsTheLegsAndTheArrowPointTakesTheText) {
    CircleClass circle(Pt3D(0, 0, 0), 2.0);
    auto d = On(&circle, kDimSubRadius, Pt3D(0, 2, 0));
    ASSERT_EQ(d->Regen(), 1);
    // No selected point: the text point moves.
    d->Modify(1, Move(1, 1), nullptr);
    // The radius runs straight up, so with legs of 0.5 and 0.25 the text point starts at (0.25,
    // 2.5). Dragged by (1, 1) it is at (1.25, 3.5), which is 1.5 above the arrow point at (0, 2)
    // and 1.25 beside it.
    EXPECT_NEAR(d->FirstOffset(1), 1.5, 1e-9);
    EXPECT_NEAR(d->NextOffset(1), 1.25, 1e-9);
    // The arrow point selected: the text point follows with the legs as they are.
    SelectPId ids[1] = {{1, 1}};
    d->SelectPIds(ids);
    // The array and its count are set separately, so both have to be reset after the move.
    d->m_numSelectPIds = 1;
    d->Modify(1, Move(0, 1), nullptr);
    d->SelectPIds(nullptr);
    d->m_numSelectPIds = 0;
    // The drag took the arrow point to y = 3, but the dimension is still linked to the circle and
    // Modify puts the point back at y = 2.
    EXPECT_NEAR(d->GetPts(1).y, 2, 1e-9) << "back on the circle";
    EXPECT_NEAR(d->FirstOffset(1), 1.5, 1e-9);
    EXPECT_NEAR(d->NextOffset(1), 1.25, 1e-9);
    Unlink(&circle, d.get());
}

// The bare leader gives 2 lines. Kind 7 adds four for its frame, making 6, and kind 8 adds one,
// making 3.
TEST(RadialDimenTest, AToleranceFrameIsExplodedAsItIsDrawn) {
    CircleClass circle(Pt3D(0, 0, 0), 2.0);
    struct Case {
        short type;
        long lines;
    };
    const Case cases[] = {{0, 2}, {7, 6}, {8, 3}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.type);
        auto d = On(&circle, kDimSubRadius, Pt3D(0, 2, 0));
        d->ToleranceType(c.type);
        ASSERT_EQ(d->Regen(), 1);
        kvoList pieces;
        d->Explode(pieces);
        long lines = 0;
        for (long i = 0; i < pieces.Qty(); ++i) {
            auto* e = static_cast<EntData*>(pieces.Data(i));
            lines += e->m_flags.type == ENT_LINE;
            delete e;
        }
        EXPECT_EQ(lines, c.lines);
        Unlink(&circle, d.get());
    }
}

// A pick on the centre (where a snap to the centre puts it) gives no direction: the dimension
// still measures the circle, running along x, and keeps measuring it when regenerated again.
TEST(RadialDimenTest, APickAtTheCentreMeasuresAlongX) {
    struct Case {
        unsigned char kind;
        double value;
    } const cases[] = {{kDimSubRadius, 2}, {kDimSubDiameter, 4}};
    // The centre is away from the origin, so the expected point (3, 1) shows that the fallback
    // direction starts at the centre: 1 + 2 along x.
    CircleClass circle(Pt3D(1, 1, 0), 2.0);
    for (Case const& c : cases) {
        SCOPED_TRACE(int(c.kind));
        auto d = On(&circle, c.kind, Pt3D(1, 1, 0));
        ASSERT_EQ(d->Regen(), 1);
        EXPECT_NEAR(d->GetDimValue(), c.value, 1e-9);
        EXPECT_NEAR(d->GetPts(1).x, 3, 1e-9) << "on the circle along x";
        EXPECT_NEAR(d->GetPts(1).y, 1, 1e-9);
        // The second Regen starts from the point that the first one put on the circle, no longer
        // from the pick on the centre.
        ASSERT_EQ(d->Regen(), 1);
        EXPECT_NEAR(d->GetDimValue(), c.value, 1e-9);
        Unlink(&circle, d.get());
    }
}

// Regen reports the unusable parent by returning 0, and the points must be exactly those assigned.
// Once the link is gone the same dimension regenerates with 1 and still keeps its points.
TEST(RadialDimenTest, AParentThatIsNoCircleFailsAndChangesNothing) {
    LineClass line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    auto d = std::make_unique<RadialDimen>();
    const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0), Pt3D(2, 2, 0)};
    d->AssignPts(pts, 3);
    LINK_AddPCLink(&line, d.get(), kDimLinkRadial, 0, 1);
    EXPECT_EQ(d->Regen(), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(d->GetPts(i).x, pts[i].x);
        EXPECT_DOUBLE_EQ(d->GetPts(i).y, pts[i].y);
    }
    Unlink(&line, d.get());
    // Without a parent the points stay and only the texts are rebuilt.
    EXPECT_EQ(d->Regen(), 1);
    EXPECT_DOUBLE_EQ(d->GetPts(2).x, 2);
}

// The picks (1.2, 1.6) and (-1.2, 1.6) both lie on the circle and mirror each other, so the texts
// must stand on opposite sides of their text points.
TEST(RadialDimenTest, LevelTextsStandOnTheLeadersSide) {
    CircleClass circle(Pt3D(0, 0, 0), 2.0);
    struct Case {
        Pt3D pick;
        bool right;
    };
    const Case cases[] = {{Pt3D(1.2, 1.6, 0), true}, {Pt3D(-1.2, 1.6, 0), false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.right);
        auto d = On(&circle, kDimSubDiameter, c.pick);
        ASSERT_EQ(d->Regen(), 1);
        TextClass* t = d->GetTextPtr(kDimTextValue);
        ASSERT_NE(t, nullptr);
        ASSERT_NE(d->GetTextPtr(kDimTextPrefix), nullptr);
        EXPECT_STREQ(d->GetTextPtr(kDimTextPrefix)->m_text, "\xAF");
        // Only the first character is compared, so the test does not depend on how many decimals
        // follow the 4.
        EXPECT_EQ(std::string(t->m_text).substr(0, 1), "4");
        Pt3D box[5];
        // The corner nearest the leader is the one to check: corner 0 when the text stands to the
        // right, corner 3 when it stands to the left. If that corner clears the text point, the
        // rest of a level box does too.
        ASSERT_TRUE(d->GetCornerPoints(0, box));
        const double p2 = d->GetPts(2).x;
        if (c.right)
            EXPECT_GT(box[0].x, p2);
        else
            EXPECT_LT(box[3].x, p2);
        Unlink(&circle, d.get());
    }
}

} // namespace
