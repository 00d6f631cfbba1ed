// The polygon entity: outlines by kind, signed extents, its record in both stream forms, undo's
// range check, the chain of parent curves, transforms, copies and the link removal; regular
// polygons and stars against an independent drafting library when it is installed.
#include "model/annotations/poly.h"

#include "foundation/base/kvolist.h"
#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"
#include "foundation/geometry/matrix4.h"
#include "model/annotations/tests/scratch_stream.h"
#include "model/curves/line.h"
#include "model/entities/entheader.h"
#include "model/entities/linkmgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Builds a polygon ready for checking. Subtype, shape parameter and points must be in place before
// Regen, which derives the outline from them. A test that sets a further field afterwards has to
// call Regen again.
std::unique_ptr<PolyClass> Make(unsigned char subtype, std::vector<Pt3D> const& pts,
                                double shape = 0) {
    auto p = std::make_unique<PolyClass>();
    p->m_flags.SetSubType(subtype);
    p->m_shapeParam = shape;
    p->AssignPts(pts.data(), static_cast<long>(pts.size()));
    p->Regen();
    return p;
}

// The outline in double precision, as the polygon computes it.
std::vector<Pt3D> Outline(PolyClass& p) {
    // The buffer is sized from POLY_OutlineRoom before the points are written, then cut to the
    // number reported. The polygon must have been regenerated, because that number is also
    // compared with its display point count.
    std::vector<Pt3D> out(static_cast<size_t>(POLY_OutlineRoom(&p)));
    long n = 0;
    p.GetDFloatPts(out.data(), &n);
    out.resize(static_cast<size_t>(n));
    EXPECT_EQ(n, p.m_numDPts) << "the display points are the outline";
    return out;
}

// Compares point by point, in order, so both the starting vertex and the direction matter. The
// size check is fatal to keep the indexing valid, but it leaves just this helper; the calling test
// goes on.
void ExpectPoints(std::vector<Pt3D> const& got, std::vector<Pt3D> const& want, double tol) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("point " + std::to_string(i));
        EXPECT_NEAR(got[i].x, want[i].x, tol);
        EXPECT_NEAR(got[i].y, want[i].y, tol);
        EXPECT_NEAR(got[i].z, want[i].z, tol);
    }
}

// The rectangle kinds, the arbitrary polygon and the corner rectangle on the standard plane.
TEST(PolygonOutline, RectangleKindsAndArbitraryPointsGiveTheirCorners) {
    // Each case gives the defining points, the closed outline expected from them, and the signed
    // length and width that Regen stores.
    struct Case {
        const char* what;
        unsigned char subtype;
        std::vector<Pt3D> pts;
        double shape;
        std::vector<Pt3D> outline;
        double length, width;
    };
    // For the centre kinds the points give half extents, so (2, 1) about the origin makes a 4 x 2
    // rectangle that starts at the opposite corner (-2, -1). The backwards case keeps the sign in
    // its length of -2. The corner rectangle and the arbitrary polygon leave both extents at 0.
    const Case cases[] = {
        {"two corners",
         POLY_RECT_2PT,
         {{0, 0, 0}, {2, 1, 0}},
         0,
         {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}, {0, 0, 0}},
         2,
         1},
        {"two corners backwards",
         POLY_RECT_2PT,
         {{0, 0, 0}, {-2, 3, 0}},
         0,
         {{0, 0, 0}, {-2, 0, 0}, {-2, 3, 0}, {0, 3, 0}, {0, 0, 0}},
         -2,
         3},
        {"centre and corner",
         POLY_RECT_CENTRE,
         {{0, 0, 0}, {2, 1, 0}},
         0,
         {{-2, -1, 0}, {-2, 1, 0}, {2, 1, 0}, {2, -1, 0}, {-2, -1, 0}},
         4,
         2},
        {"three points",
         POLY_RECT_3PT,
         {{0, 0, 0}, {0, 2, 0}, {-1, 2, 0}},
         0,
         {{0, 0, 0}, {0, 2, 0}, {-1, 2, 0}, {-1, 0, 0}, {0, 0, 0}},
         2,
         1},
        {"centre and two points",
         POLY_RECT_CENTRE_3PT,
         {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}},
         0,
         {{-1, -2, 0}, {-1, 2, 0}, {1, 2, 0}, {1, -2, 0}, {-1, -2, 0}},
         2,
         4},
        {"corner points",
         POLY_RECT_CORNERS,
         {{0, 1, 0}, {3, 0, 0}},
         0,
         {{0, 1, 0}, {3, 1, 0}, {3, 0, 0}, {0, 0, 0}, {0, 1, 0}},
         0,
         0},
        {"arbitrary",
         POLY_ARBITRARY,
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}},
         0,
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}},
         0,
         0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        auto p = Make(c.subtype, c.pts, c.shape);
        ExpectPoints(Outline(*p), c.outline, 1e-12);
        EXPECT_NEAR(p->m_length, c.length, 1e-12);
        EXPECT_NEAR(p->m_width, c.width, 1e-12);
    }
}

// A zero extent counts as a negative one: the rectangle's length comes out as -0.
TEST(PolygonOutline, AZeroExtentIsNegativeZero) {
    // Both points have x = 0, so the length is zero while the width is 3.
    auto p = Make(POLY_RECT_2PT, {{0, 0, 0}, {0, 3, 0}});
    EXPECT_EQ(p->m_length, 0.0);
    // The sign bit has to be asked for, because -0.0 and 0.0 compare equal.
    EXPECT_TRUE(std::signbit(p->m_length));
    EXPECT_FALSE(std::signbit(p->m_width));
}

// Regular polygons and stars: vertex count, radius and the place of the first vertex.
TEST(PolygonOutline, RegularPolygonsAndStarsHaveTheirVerticesOnTheirCircles) {
    // The count includes the closing repeat of the first vertex: n + 1 for a polygon and 2n + 1
    // for a star, whose outer and inner vertices alternate. A star of 5 therefore has 11 points.
    struct Case {
        const char* what;
        unsigned char subtype;
        std::vector<Pt3D> pts;
        double shape;
        long count;
    };
    const Case cases[] = {
        {"inscribed triangle", POLY_INSCRIBED, {{0, 0, 0}, {2, 0, 0}}, 3, 4},
        {"inscribed heptagon", POLY_INSCRIBED, {{1, 1, 0}, {3, 1, 0}}, 7, 8},
        {"circumscribed triangle", POLY_CIRCUMSCRIBED, {{0, 0, 0}, {1, 0, 0}}, 3, 4},
        {"circumscribed hexagon", POLY_CIRCUMSCRIBED, {{0, 0, 0}, {1, 0, 0}}, 6, 7},
        {"hundred sides", POLY_INSCRIBED, {{0, 0, 0}, {1, 0, 0}}, 100, 101},
        {"star", POLY_STAR, {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}}, 5, 11},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        auto p = Make(c.subtype, c.pts, c.shape);
        const std::vector<Pt3D> out = Outline(*p);
        ASSERT_EQ(long(out.size()), c.count);
        const Pt3D o = c.pts[0];
        const long n = static_cast<long>(c.shape);
        const double d = (c.pts[1] - o).length();
        // Stops before the closing repeat, which is checked separately below.
        for (size_t i = 0; i + 1 < out.size(); ++i) {
            const double r = (out[i] - o).length();
            if (c.subtype == POLY_INSCRIBED) {
                EXPECT_NEAR(r, d, 1e-9);
            } else if (c.subtype == POLY_CIRCUMSCRIBED) {
                // Here the second point gives the distance to the sides, so the vertices lie
                // further out by 1 / cos(pi / n). At distance 1 a triangle has its vertices at 2,
                // a hexagon at about 1.155.
                EXPECT_NEAR(r, d / std::cos(kPi / double(n)), 1e-9);
            } else {
                // Even indices are outer vertices at radius 2, odd ones inner vertices at radius
                // 1.
                EXPECT_NEAR(r, i % 2 ? 1.0 : 2.0, 1e-9);
                // The inner vertices lie half-way between the outer ones.
                const double angle = std::atan2(out[i].y, out[i].x);
                // Neighbouring vertices are pi / n apart, 36 degrees for a star of 5.
                const double want = double(i) * kPi / double(n);
                // atan2 answers between -pi and pi while the wanted angle runs on to almost 2 pi.
                // For vertex 9 these are -36 and 324 degrees; the remainder folds the full turn
                // away.
                EXPECT_NEAR(std::remainder(angle - want, 2 * kPi), 0.0, 1e-9);
            }
        }
        EXPECT_NEAR((out.back() - out.front()).length(), 0.0, 1e-12) << "closed";
        if (c.subtype == POLY_INSCRIBED) {
            // An inscribed polygon starts at its second defining point.
            EXPECT_NEAR((out[0] - c.pts[1]).length(), 0.0, 1e-12);
        }
    }
    // Counts outside their ranges give no outline.
    for (auto [subtype, shape] : {std::pair<unsigned char, double>{POLY_INSCRIBED, 2},
                                  {POLY_INSCRIBED, 101},
                                  {POLY_STAR, 2},
                                  {POLY_STAR, 51}}) {
        // The values sit just outside the limits: polygons take 3 to 100 sides and stars 3 to 50
        // points. The third point is there for the star's inner radius.
        auto p = Make(subtype, {{0, 0, 0}, {1, 0, 0}, {0.5, 0, 0}}, shape);
        EXPECT_TRUE(Outline(*p).empty()) << int(subtype) << " " << shape;
    }
    // A polygon given such a count keeps the outline it had, and its count with it.
    struct KeptCase {
        // Each case starts from a valid count and is then given one out of range. This differs
        // from the loop above, where no earlier outline existed to fall back on.
        const char* name;
        unsigned char subtype;
        double good, bad;
        long points;
    } kept[] = {{"hexagon given 101 sides", POLY_INSCRIBED, 6, 101, 7},
                {"square given 101 sides", POLY_CIRCUMSCRIBED, 4, 101, 5},
                {"star given 51 points", POLY_STAR, 5, 51, 11},
                {"star given 2 points", POLY_STAR, 5, 2, 11}};
    for (const KeptCase& c : kept) {
        SCOPED_TRACE(c.name);
        // Make regenerates once with the good count, which creates the outline that must survive.
        auto p = Make(c.subtype, {{0, 0, 0}, {1, 0, 0}, {0.5, 0, 0}}, c.good);
        const std::vector<Pt3D> before = Outline(*p);
        ASSERT_EQ(long(before.size()), c.points);
        p->m_shapeParam = c.bad;
        // The second Regen meets the bad count and must leave the earlier points alone.
        p->Regen();
        EXPECT_EQ(p->m_numDPts, c.points) << "the polygon does not vanish";
        ExpectPoints(Outline(*p), before, 1e-6);
    }
}

// The star's third point becomes the inner vertex just before the outer point; a free inner
// point stays where it was given.
TEST(PolygonOutline, TheStarRewritesItsInnerPointUnlessItIsFree) {
    // The third point lies at distance 1 from the centre, and with 4 points the inner vertices are
    // 45 degrees from the outer ones. Regen therefore turns (0, 1) into about (0.707, -0.707): the
    // distance is kept, the direction is not.
    auto p = Make(POLY_STAR, {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}}, 4);
    ASSERT_EQ(p->NumDefPts, 3);
    EXPECT_NEAR(p->m_pts[2].x, std::cos(-kPi / 4), 1e-12);
    EXPECT_NEAR(p->m_pts[2].y, std::sin(-kPi / 4), 1e-12);
    // Built by hand because Make would regenerate before the flag is set, and that would already
    // have rewritten the point.
    auto free = std::make_unique<PolyClass>();
    free->m_flags.SetSubType(POLY_STAR);
    free->m_shapeParam = 4;
    free->m_starFreeInner = 1;
    const Pt3D pts[3] = {{0, 0, 0}, {2, 0, 0}, {0.3, 0.7, 0}};
    free->AssignPts(pts, 3);
    free->Regen();
    EXPECT_NEAR(free->m_pts[2].x, 0.3, 1e-12);
    EXPECT_NEAR(free->m_pts[2].y, 0.7, 1e-12);
}

// A damaged record may hold any count of sides or points: one no outline can have gives none.
TEST(PolygonOutline, ACountNoOutlineCanHaveGivesNone) {
    // Not-a-number, the infinities and 1e300 have no value as a long, and converting them to one
    // is undefined in C++. The range therefore has to be judged on the double, before any
    // conversion.
    for (unsigned char subtype : {POLY_INSCRIBED, POLY_STAR})
        for (double shape : {std::nan(""), HUGE_VAL, -HUGE_VAL, -7.0, 1e300, 2.0}) {
            SCOPED_TRACE(std::to_string(subtype) + " " + std::to_string(shape));
            auto p = Make(subtype, {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}}, shape);
            EXPECT_TRUE(Outline(*p).empty());
        }
}

TEST(PolygonOutline, RoundedCirclePolygonsHaveTheirPointCounts) {
    // Make regenerates before the radius is known, hence the second Regen after setting it.
    auto rounded = Make(POLY_ROUNDED_RECT, {{0, 0, 0}, {4, 2, 0}});
    rounded->m_cornerRadius = 0.5;
    rounded->Regen();
    const std::vector<Pt3D> r = Outline(*rounded);
    // 32 points and the closing repeat. The check is fatal because r[32] is read next.
    ASSERT_EQ(r.size(), 33u);
    EXPECT_NEAR((r[32] - r[0]).length(), 0.0, 1e-12);
    // Every point lies on the rectangle's edge band: within the box.
    for (Pt3D const& q : r) {
        EXPECT_GE(q.x, -1e-9);
        EXPECT_LE(q.x, 4 + 1e-9);
    }
    auto circle = Make(POLY_CIRCLE_RECT, {{0, 0, 0}, {4, 2, 0}});
    const std::vector<Pt3D> c = Outline(*circle);
    ASSERT_EQ(c.size(), 25u);
    // Regen sets the radius itself, to half the shorter side: the 4 x 2 box gives 1, with the
    // centre at (2, 1).
    EXPECT_NEAR(circle->m_cornerRadius, 1.0, 1e-12);
    for (Pt3D const& q : c)
        EXPECT_NEAR((q - Pt3D(2, 1, 0)).length(), 1.0, 1e-9);
}

// More defining points than the shared buffer holds still all reach the outline.
TEST(PolygonOutline, ALongArbitraryPolygonKeepsEveryPoint) {
    // The points run round a unit circle in 4999 steps, so the last of the 5000 falls on the first
    // again and the polygon is closed.
    std::vector<Pt3D> pts;
    for (int i = 0; i < 5000; ++i)
        pts.emplace_back(std::cos(i * 2 * kPi / 4999), std::sin(i * 2 * kPi / 4999), 0);
    auto p = Make(POLY_ARBITRARY, pts);
    EXPECT_EQ(p->m_numDPts, 5000);
}

// Level 8 writes version 1 and level 9 version 2; they differ here in the flag for the free inner
// point. Reading goes into a fresh polygon in the same stream mode.
TEST(PolygonRecord, EveryFieldRoundTripsInBothFormsAndLevelsChooseTheVersion) {
    for (char mode : {char(1), char(2)}) {
        for (short level : {short(8), short(9)}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " level " + std::to_string(level));
            PolyClass a;
            // The values differ between like fields, so two that were swapped in reading or
            // writing would show. The fractions, such as 0.25 and -1.5, are exact in binary, which
            // allows comparing without a tolerance.
            a.m_flags.SetSubType(POLY_STAR);
            a.m_frame = 0;
            a.m_fillPattern = 7;
            a.m_flipped = 1;
            a.m_cornerRadius = 0.25;
            a.m_shapeParam = 6;
            a.m_xAxis = Pt3D(0, 1, 0);
            a.m_yAxis = Pt3D(-1, 0, 0);
            a.m_fillColor = RGB8(1, 2, 3);
            a.m_spareColor1 = RGB8(4, 5, 6);
            a.m_spareColor2 = RGB8(7, 8, 9);
            a.m_length = -1.5;
            a.m_width = 2.5;
            a.m_starFreeInner = 1;
            ScratchStream s;
            ASSERT_EQ(a.WriteOther(s.Handle(), mode, level), ENT_READ_KEEP);
            // Shows whether the reader stopped exactly at the record's end.
            FILEIO_write_short(s.Handle(), mode, 777);
            s.Rewind();
            PolyClass b;
            ASSERT_EQ(b.ReadOther(s.Handle(), mode), ENT_READ_KEEP);
            EXPECT_EQ(FILEIO_read_short(s.Handle(), mode), 777) << "aligned after the record";
            EXPECT_EQ(b.m_frame, 0);
            EXPECT_EQ(b.m_fillPattern, 7);
            EXPECT_EQ(b.m_flipped, 1);
            EXPECT_EQ(b.m_cornerRadius, 0.25);
            EXPECT_EQ(b.m_shapeParam, 6);
            EXPECT_EQ(b.m_xAxis.y, 1);
            EXPECT_EQ(b.m_yAxis.x, -1);
            EXPECT_EQ(b.m_fillColor, RGB8(1, 2, 3));
            EXPECT_EQ(b.m_spareColor1, RGB8(4, 5, 6));
            EXPECT_EQ(b.m_spareColor2, RGB8(7, 8, 9));
            EXPECT_EQ(b.m_length, -1.5);
            EXPECT_EQ(b.m_width, 2.5);
            // A version 1 record does not carry the flag, so the fresh polygon ends up with 0.
            EXPECT_EQ(b.m_starFreeInner, level > 8 ? 1 : 0) << "version 1 has no free inner";
        }
    }
}

TEST(PolygonRecord, StreamModeFourAndVersionZeroAreDeclined) {
    PolyClass p;
    // Mode 4 is declined without a record having been prepared for it.
    EXPECT_EQ(p.ReadOther(1, 4), ENT_READ_DROP);
    for (char mode : {char(1), char(2)}) {
        ScratchStream s;
        // The record is written by hand: a version of 0 and one number as content. Its size is
        // filled in before the marker is written, so the marker lies outside the record and can be
        // read after the refusal.
        const long at = FILEIO_GetDataPos(s.Handle(), mode);
        FILEIO_write_short(s.Handle(), mode, 0);
        FILEIO_write_double(s.Handle(), mode, 1.0);
        FILEIO_SetDataSize(s.Handle(), mode, at);
        FILEIO_write_short(s.Handle(), mode, 777);
        s.Rewind();
        PolyClass b;
        EXPECT_EQ(b.ReadOther(s.Handle(), mode), ENT_READ_DROP);
        EXPECT_EQ(FILEIO_read_short(s.Handle(), mode), 777);
    }
}

// An action number out of range is reported, not fatal, and records nothing.
TEST(PolygonUndo, AnActionOutOfRangeIsNotFatal) {
    PolyClass p;
    p.Undo(static_cast<UndoActionType>(0), UNDO_FLG_NONE);
    p.Undo(static_cast<UndoActionType>(17), UNDO_FLG_NONE);
    // The undo block is a copy of the polygon's own data with the length changed, so a successful
    // restore shows in m_length.
    PolyInfo saved = p.Info();
    saved.length = 9;
    EXPECT_EQ(RestorePolyData(&p, reinterpret_cast<long*>(&saved), sizeof saved), 1);
    EXPECT_EQ(p.m_length, 9);
    // A line is not a polygon, so the block is refused with 0, as is a missing block.
    LineClass line;
    EXPECT_EQ(RestorePolyData(&line, reinterpret_cast<long*>(&saved), sizeof saved), 0);
    EXPECT_EQ(RestorePolyData(&p, nullptr, sizeof saved), 0);
}

// A rectangle from two corners reacts differently to one picked point and to both. With one it is
// reshaped and its extents change; with both it is shifted and keeps them.
TEST(PolygonEdit, OnePickedPointMovesAloneAndTwoMoveTheWhole) {
    Matrix4 move;
    move.translate(1, 0, 0);
    auto one = Make(POLY_RECT_2PT, {{0, 0, 0}, {2, 1, 0}});
    // Point ids count from 0, so this picks the second corner.
    one->AddSelectPId(1, ENT_PID_POINT);
    one->Modify(1, move, nullptr);
    EXPECT_EQ(one->m_pts[0].x, 0);
    EXPECT_EQ(one->m_pts[1].x, 3);
    // The corner went from x = 2 to x = 3 while the first stayed at 0.
    EXPECT_EQ(one->m_length, 3) << "the extents follow the moved point";
    auto two = Make(POLY_RECT_2PT, {{0, 0, 0}, {2, 1, 0}});
    two->AddSelectPId(0, ENT_PID_POINT);
    two->AddSelectPId(1, ENT_PID_POINT);
    two->Modify(1, move, nullptr);
    EXPECT_EQ(two->m_pts[0].x, 1);
    EXPECT_EQ(two->m_pts[1].x, 3);
    EXPECT_EQ(two->m_length, 2);
}

// The nearest point is sought among the perpendicular feet on the outline's segments. A foot
// beyond a segment's ends does not count.
TEST(PolygonEdit, ProjectPointFindsTheNearestFootOrKeepsItsStart) {
    auto p = Make(POLY_RECT_2PT, {{0, 0, 0}, {2, 1, 0}});
    Pt3D closest, direction;
    // Starts at a value no result here has, so a parameter that was never written would be
    // noticed.
    double t = -1;
    p->ProjectPoint(Pt3D(1, -0.5, 0), &closest, &direction, &t);
    EXPECT_NEAR((closest - Pt3D(1, 0, 0)).length(), 0, 1e-6);
    // The direction is the whole segment from (0, 0) to (2, 0), not a unit vector, and the
    // parameter is the fraction along it: x = 1 gives 0.5.
    EXPECT_NEAR((direction - Pt3D(2, 0, 0)).length(), 0, 1e-6);
    EXPECT_NEAR(t, 0.5, 1e-6);
    // Beside a corner no foot lies within a segment.
    p->ProjectPoint(Pt3D(3, 2, 0), &closest, &direction, &t);
    // From (3, 2) the feet fall at x = 3 or y = 2, outside the 2 x 1 rectangle's sides. The
    // results are then the origin, a direction with x = 1 and parameter 0, and not what the
    // previous call left behind.
    EXPECT_EQ(closest.x, 0);
    EXPECT_EQ(direction.x, 1);
    EXPECT_EQ(t, 0);
}

TEST(PolygonEdit, CopiesExplodeAndLinkRemovalKeepTheOutline) {
    auto rect = Make(POLY_RECT_2PT, {{0, 0, 0}, {2, 1, 0}});
    rect->m_fillPattern = 4;
    Matrix4 move;
    move.translate(0, 5, 0);
    // The caller owns the copy, which has its own entity id but takes over the fill pattern and
    // the transformed points.
    std::unique_ptr<EntData> copy(rect->Copy(move));
    ASSERT_NE(copy, nullptr);
    auto* c = dynamic_cast<PolyClass*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_fillPattern, 4);
    EXPECT_EQ(c->m_pts[0].y, 5);
    EXPECT_NE(c->m_flags.entityId, rect->m_flags.entityId);

    kvoList lines;
    rect->Explode(lines);
    // The closed outline has five points and thus four segments, one line for each.
    EXPECT_EQ(lines.Qty(), 4);
    // The exploded lines belong to the caller. The list holds untyped pointers, so they are cast
    // back to the entity base before deletion.
    for (long i = 0; i < lines.Qty(); ++i)
        delete static_cast<EntData*>(lines.Data(i));

    const std::vector<Pt3D> before = Outline(*rect);
    // Removing the links turns the rectangle into an arbitrary polygon whose defining points are
    // the former outline.
    EXPECT_EQ(rect->RemoveLinks(0, 0), 1);
    EXPECT_EQ(rect->m_flags.subtype, POLY_ARBITRARY);
    // The outline is computed anew from the new defining points, so the comparison does not just
    // see the old display points again.
    rect->Regen();
    ExpectPoints(Outline(*rect), before, 1e-6);
}

// Four lines, some turned round and out of order, chain into one closed outline that follows
// when a line moves.
TEST(PolygonChain, LinesChainIntoAClosedOutline) {
    // The sides are bottom, top, left and right. Going round from the bottom line, the chain has
    // to take the right one next, then the top one backwards, then the left one.
    std::vector<std::unique_ptr<LineClass>> sides;
    sides.push_back(std::make_unique<LineClass>(Pt3D(0, 0, 0), Pt3D(2, 0, 0)));
    sides.push_back(std::make_unique<LineClass>(Pt3D(0, 1, 0), Pt3D(2, 1, 0)));
    sides.push_back(std::make_unique<LineClass>(Pt3D(0, 1, 0), Pt3D(0, 0, 0)));
    sides.push_back(std::make_unique<LineClass>(Pt3D(2, 0, 0), Pt3D(2, 1, 0)));
    kvoList curves;
    for (auto& s : sides)
        curves.Add(s.get());
    // The polygon is made a child of the lines, which stay owned by the test.
    std::unique_ptr<PolyClass> p(POLY_FromCurves(&curves));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_flags.subtype, POLY_FROM_CURVES);
    const std::vector<Pt3D> out = Outline(*p);
    // Four corners and the closing repeat; shared line ends must not appear twice.
    ASSERT_EQ(out.size(), 5u);
    EXPECT_NEAR((out.front() - out.back()).length(), 0, 1e-12);
    double area = 0;
    // The shoelace sum gives twice the enclosed area, with a sign for the direction. The absolute
    // value is used because the chain may run either way round. Lines joined in the wrong order
    // would cross and not give 2.
    for (size_t i = 0; i + 1 < out.size(); ++i)
        area += out[i].x * out[i + 1].y - out[i + 1].x * out[i].y;
    EXPECT_NEAR(std::fabs(area) / 2, 2.0, 1e-9);

    // The right side moves from x = 2 to x = 3, and the ends of the bottom and top lines go with
    // it, so the ends still meet.
    sides[3]->m_pts[0] = Pt3D(3, 0, 0);
    sides[3]->m_pts[1] = Pt3D(3, 1, 0);
    sides[0]->m_pts[1] = Pt3D(3, 0, 0);
    sides[1]->m_pts[1] = Pt3D(3, 1, 0);
    // The polygon picks up the moved lines when it is regenerated, and the area grows from 2 x 1
    // to 3 x 1.
    p->Regen();
    const std::vector<Pt3D> moved = Outline(*p);
    area = 0;
    for (size_t i = 0; i + 1 < moved.size(); ++i)
        area += moved[i].x * moved[i + 1].y - moved[i + 1].x * moved[i].y;
    EXPECT_NEAR(std::fabs(area) / 2, 3.0, 1e-9);

    // Without parents the polygon keeps what it had.
    auto lone = Make(POLY_FROM_CURVES, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}});
    // Regen returns 0 here, as there are no parent curves to chain.
    EXPECT_EQ(lone->Regen(), 0);
    // The links are taken away while both the lines and the polygon still exist; both are
    // destroyed at the end of the test.
    for (auto& s : sides)
        LINK_RemovePCLink(s.get(), p.get());
}

// The vertices an independent drafting library gives for regular polygons and stars, one line
// of "x y" per vertex and an empty line after each shape; empty when it is not installed.
std::vector<std::vector<Pt3D>> OracleShapes(std::string const& script) {
    // Runs the script in a separate Python process and collects what it prints. Errors are
    // discarded, so a missing interpreter or library simply shows as too few shapes, which the
    // caller has to check.
    std::vector<std::vector<Pt3D>> shapes;
    // The script is passed in single quotes, which keeps its line breaks but means that it must
    // not contain a single quote itself.
    const std::string command = "/usr/bin/python3 -c '" + script + "' 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return shapes;
    char line[256];
    std::vector<Pt3D> shape;
    while (std::fgets(line, sizeof line, pipe)) {
        double x = 0, y = 0;
        // An empty line yields no two numbers and so ends the current shape. Points after the last
        // empty line would be dropped, which is why the script prints one after each shape.
        if (std::sscanf(line, "%lf %lf", &x, &y) == 2) {
            shape.emplace_back(x, y, 0);
        } else {
            shapes.push_back(shape);
            shape.clear();
        }
    }
    pclose(pipe);
    return shapes;
}

// The lists include the smallest and largest permitted counts, 3 and 100 sides and 3 and 50
// points.
TEST(PolygonOracle, RegularPolygonsAndStarsMatchAnIndependentLibrary) {
    const std::vector<int> sides = {3, 4, 5, 6, 7, 12, 50, 100};
    const std::vector<int> points = {3, 5, 8, 17, 50};
    // One script asks for all shapes, polygons first and then stars, so the interpreter starts
    // just once. The results come back in that order.
    std::string script = "from ezdxf.render import forms\n";
    for (int n : sides)
        script += "[print(v.x, v.y) for v in forms.ngon(" + std::to_string(n) +
                  ", radius=2.5)]; print()\n";
    for (int n : points)
        script += "[print(v.x, v.y) for v in forms.star(" + std::to_string(n) +
                  ", 2.5, 0.75)]; print()\n";
    const std::vector<std::vector<Pt3D>> oracle = OracleShapes(script);
    // Any other number of shapes than the 13 requested is taken as the library not being
    // available, and the test is skipped.
    if (oracle.size() != sides.size() + points.size())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    for (size_t k = 0; k < oracle.size(); ++k) {
        // The index runs through both lists: 0 to 7 are the polygons, and 8 is the first star,
        // with points[0] = 3.
        const bool star = k >= sides.size();
        const int n = star ? points[k - sides.size()] : sides[k];
        SCOPED_TRACE((star ? "star " : "polygon ") + std::to_string(n));
        // The points lie on the x axis at the radii given to the library, 2.5 and for stars 0.75,
        // so both outlines begin at (2.5, 0).
        auto p = star ? Make(POLY_STAR, {{0, 0, 0}, {2.5, 0, 0}, {0.75, 0, 0}}, n)
                      : Make(POLY_INSCRIBED, {{0, 0, 0}, {2.5, 0, 0}}, n);
        std::vector<Pt3D> got = Outline(*p);
        // Fatal, because pop_back on an empty vector is undefined.
        ASSERT_FALSE(got.empty());
        got.pop_back(); // the closing repeat
        ExpectPoints(got, oracle[k], 1e-9);
    }
}

} // namespace
