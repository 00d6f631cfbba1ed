// Length dimensions: the value along the curve, segment counts by resolution, explosion, ends
// tracked by point ids and drags that stick, the side flipped by the text point, freezing.
#include "modeling/dimensions/ndimlength.h"

#include "modeling/base/kvolist.h"
#include "modeling/cad_entities/core/linkmgr.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/misc/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

Matrix4 Move(double x, double y) {
    Matrix4 m;
    return m.translate(x, y, 0);
}

// A dimension of the stretch 0.25 to 0.75 of a line four long, offset 0.5.
struct Fixture {
    LineClass line{Pt3D(0, 0, 0), Pt3D(4, 0, 0)};
    std::unique_ptr<LengthDimen> dim = std::make_unique<LengthDimen>();
    Fixture() {
        const Pt3D pts[2] = {Pt3D(1, 0, 0), Pt3D(3, 0, 0)};
        dim->AssignPts(pts, 2);
        dim->startParam = 0.25;
        dim->endParam = 0.75;
        dim->dimData.firstOffset = 0.5;
        dim->SetText("#");
        LINK_AddPCLink(&line, dim.get(), kDimLinkLinear, 0, 1);
    }
    // The destructor body runs before the members are destroyed, so the link goes while both the
    // line and the dimension still exist. It also runs after the freezing test has already removed
    // the link itself.
    ~Fixture() { LINK_RemovePCLink(&line, dim.get()); }
};

// Explodes the dimension and returns the number of lines, with the lines that carry a start arrow
// and the texts counted through the pointers.
long Lines(DimenClass& d, long* arrows, long* texts) {
    kvoList pieces;
    d.Explode(pieces);
    long lines = 0;
    *arrows = *texts = 0;
    for (long i = 0; i < pieces.Qty(); ++i) {
        auto* e = static_cast<EntData*>(pieces.Data(i));
        if (e->m_flags.type == ENT_LINE) {
            ++lines;
            *arrows += e->m_flags.pen.QryShowArrowStart();
        }
        *texts += e->m_flags.type == ENT_TEXT;
        // The exploded pieces belong to the caller, so each is deleted once it has been counted.
        delete e;
    }
    return lines;
}

TEST(LengthDimenTest, TheValueAndSegmentsFollowTheCurveAndResolution) {
    Fixture f;
    ASSERT_EQ(f.dim->Regen(), 1);
    // Half of the line, from 0.25 to 0.75 of a length of 4, is 2.
    EXPECT_NEAR(f.dim->GetDimValue(), 2, 1e-9);
    // The two measured ends and the text anchor, which Regen added to the two points assigned by
    // the fixture.
    ASSERT_EQ(f.dim->NumDefPts, 3);
    EXPECT_NEAR(f.dim->GetPts(2).y, 0.5, 1e-9) << "the anchor at the offset";
    struct Case {
        unsigned char level;
        long segments;
    };
    // The counts do not rise steadily with the level: level 5 has fewer segments than level 4.
    const Case cases[] = {{0, 49}, {1, 54}, {2, 69}, {3, 94}, {4, 249}, {5, 124}};
    for (Case const& c : cases) {
        SCOPED_TRACE(int(c.level));
        f.dim->SetResolution(c.level);
        // Two points for each segment and four more: 49 segments give 102 points.
        ASSERT_EQ(f.dim->m_numDPts, 2 * c.segments + 4);
        EXPECT_NEAR(f.dim->m_dpts[0].y, 0.5, 1e-6);
        long arrows = 0, texts = 0;
        EXPECT_EQ(Lines(*f.dim, &arrows, &texts), c.segments + 4);
        EXPECT_EQ(arrows, 2);
        EXPECT_EQ(texts, 1);
    }
}

TEST(LengthDimenTest, TrackedEndsFollowTheirPointAndADraggedEndSticks) {
    Fixture f;
    f.dim->parentPointId2 = 1; // the end sits on the line's second point
    f.dim->endParam = 1.0;
    ASSERT_EQ(f.dim->Regen(), 1);
    // From parameter 0.25 to 1 on a length of 4: 4 - 1 = 3.
    EXPECT_NEAR(f.dim->GetDimValue(), 3, 1e-9);
    // The line grows to 6, so the start at 0.25 moves to x = 1.5 and the tracked end to x = 6.
    f.line.m_pts[1] = Pt3D(6, 0, 0);
    f.line.Regen();
    ASSERT_EQ(f.dim->Regen(), 1);
    // The tracked end follows the line's point; the other keeps its parameter (1.5 of 6).
    EXPECT_NEAR(f.dim->GetDimValue(), 4.5, 1e-9);
    // Dragging the tracked end off the point: it stays where it was dropped.
    SelectPId ids[1] = {{1, 1}};
    f.dim->m_selectPIds = ids;
    f.dim->m_numSelectPIds = 1;
    // The end at (6, 0) is dropped at (4, 0.3), beside the line; the checks below expect it at x =
    // 4 on the line, so the value is 4 - 1.5 = 2.5.
    f.dim->Modify(1, Move(-2, 0.3), nullptr);
    // The selection points at a local array, so it is cleared before that array goes out of scope.
    f.dim->m_selectPIds = nullptr;
    f.dim->m_numSelectPIds = 0;
    ASSERT_EQ(f.dim->Regen(), 1);
    // The drag ended the tracking; otherwise Regen would pull the end back to the line's point.
    EXPECT_EQ(f.dim->parentPointId2, 0);
    EXPECT_NEAR(f.dim->GetPts(1).x, 4, 1e-9);
    EXPECT_NEAR(f.dim->GetDimValue(), 2.5, 1e-9);
}

TEST(LengthDimenTest, TheTextPointSetsTheOffsetAndSide) {
    Fixture f;
    ASSERT_EQ(f.dim->Regen(), 1);
    EXPECT_FALSE(f.dim->dimData.dimFlags & kDimLengthFlipped);
    // The text goes from y = 0.5 to y = -1. The side is kept in the flag, so the offset read below
    // is the positive distance 1.
    f.dim->Modify(1, Move(0, -1.5), nullptr);
    EXPECT_TRUE(f.dim->dimData.dimFlags & kDimLengthFlipped) << "crossed to the other side";
    EXPECT_NEAR(f.dim->FirstOffset(1), 1.0, 1e-9);
    EXPECT_NEAR(f.dim->m_dpts[0].y, -1.0, 1e-6);
}

TEST(LengthDimenTest, WithoutItsCurveItFreezesAndDrawsTheSame) {
    Fixture f;
    ASSERT_EQ(f.dim->Regen(), 1);
    const long points = f.dim->m_numDPts;
    // Copied by value, to be compared after the next Regen may have rebuilt the display points.
    const Pt3D first(f.dim->m_dpts[0]);
    LINK_RemovePCLink(&f.line, f.dim.get());
    ASSERT_EQ(f.dim->Regen(), 1);
    // Once frozen, the drawn points have become the definition points, replacing the three of the
    // live dimension.
    ASSERT_EQ(f.dim->NumDefPts, points);
    EXPECT_DOUBLE_EQ(f.dim->GetPts(0).y, first.y);
    // With no curve to measure, the value is 0.
    EXPECT_DOUBLE_EQ(f.dim->GetDimValue(), 0);
    long arrows = 0, texts = 0;
    // The point count is 2 x segments + 4, so this recovers the segments and adds the same four
    // lines as in the live case.
    EXPECT_EQ(Lines(*f.dim, &arrows, &texts), (points - 4) / 2 + 4);
    EXPECT_EQ(arrows, 2);
    f.dim->Modify(2, Move(1, 0), nullptr);
    EXPECT_DOUBLE_EQ(f.dim->GetPts(0).x, first.x + 1) << "it moves as a whole";
}

TEST(LengthDimenTest, TheImportersConstructorRefusesPointsOffTheCurve) {
    LineClass line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    // The first point lies 0.01 off the line. The refusal shows as a dimension without definition
    // points.
    LengthDimen off(&line, Pt3D(1, 0.01, 0), Pt3D(3, 0, 0), Pt3D(), Pt3D(0, 0, 1));
    EXPECT_EQ(off.NumDefPts, 0);
    LengthDimen on(&line, Pt3D(3, 0, 0), Pt3D(4, 0, 0), Pt3D(), Pt3D(0, 0, 1));
    ASSERT_EQ(on.NumDefPts, 2);
    // x = 3 on a line of length 4 is parameter 0.75.
    EXPECT_NEAR(on.startParam, 0.75, 1e-9);
    EXPECT_NEAR(on.endParam, 1.0, 1e-9);
    EXPECT_EQ(on.parentPointId2, 1) << "the end on the line's second point is tracked";
}

} // namespace
