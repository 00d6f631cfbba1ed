/*
 * Exercises line entities built from point lists: projection, evaluation, trimming, breaking,
 * offsetting, storage of the points, and writing and reading records. A test makes a line directly
 * or through Poly, passes it through the fixture's Own, calls one operation and compares points,
 * parameters and result codes. The subtype decides how the points are joined, so it is set before
 * Regen derives anything from it. EntBreak hands its pieces back through the shared EntList, while
 * Break fills a list given by the caller, so results are collected in two different ways.
 */
#include "curves_fixture.h"

#include "foundation/base/kvolist.h"
#include "model/entities/entheader.h"

#include <cmath>

namespace {

using LineTest = CurveEntityTest;

// Subtype 1 joins the points into one run; subtype 2 takes them as separate pairs, so four points
// make two segments with a gap between them. The subtype goes in before Regen, which works by
// subtype, as the midpoint line further down shows.
LineClass* Poly(std::vector<Pt3D> pts, unsigned char subtype = 1) {
    auto* line = new LineClass();
    line->m_flags.SetSubType(subtype);
    line->AssignPts(pts.data(), long(pts.size()));
    line->Regen();
    return line;
}

TEST_F(LineTest, ProjectPointOnATwoPointLine) {
    auto* line = Own(new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0)));
    Pt3D foot, tangent;
    double t = 0;
    // With 0 as first argument the foot is held to the line: the point projects to x = -2, so the
    // start comes back with t = 0, and the result 0 tells that the true foot lay outside.
    EXPECT_EQ(line->ProjectPoint(0, Pt3D(-2, 1, 0), &foot, &tangent, &t), 0);
    EXPECT_PT_NEAR(foot, 0, 0, 0, 0);
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(line->ProjectPoint(1, Pt3D(-2, 1, 0), &foot, &tangent, &t), 1);
    EXPECT_PT_NEAR(foot, -2, 0, 0, 1e-12);
    EXPECT_NEAR(t, -0.2, 1e-12);
    // With 1 the line is extended both ways and the foot is filled in on both sides, yet the
    // result differs: 1 before the start, 0 past the end. Callers cannot read 0 here as "no foot".
    EXPECT_EQ(line->ProjectPoint(1, Pt3D(12, 1, 0), &foot, &tangent, &t), 0);
    EXPECT_PT_NEAR(foot, 12, 0, 0, 1e-12);
    EXPECT_NEAR(t, 1.2, 1e-12);
}

TEST_F(LineTest, EdgeFacesAndTrimArrowsAreEachCurvesOwn) {
    auto* a = Own(new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0)));
    auto* b = Own(new LineClass(Pt3D(0, 1, 0), Pt3D(10, 1, 0)));
    EXPECT_EQ(a->FaceId1(), 0);
    EXPECT_EQ(a->QryTrimArrowsOn(), 0);
    // Turning arrows off on a curve that has none, with a null direction, must be harmless.
    a->SetTrimArrowsOn(0, nullptr);
    a->FaceIds(3, 4);
    a->EdgeId(7);
    const Pt3D down(0, 0, -1);
    a->SetTrimArrowsOn(1, &down);
    EXPECT_EQ(a->FaceId1(), 3);
    EXPECT_EQ(a->FaceId2(), 4);
    EXPECT_EQ(a->EdgeId(), 7);
    EXPECT_EQ(a->QryTrimArrowsOn(), 1);
    // The second line must still show its defaults. Values kept in storage shared between curves
    // would show up here as 3 and 4.
    EXPECT_EQ(b->FaceId1(), 0);
    EXPECT_EQ(b->FaceId2(), 0);
    EXPECT_EQ(b->QryTrimArrowsOn(), 0);
    a->SetTrimArrowsOn(0, nullptr);
    EXPECT_EQ(a->QryTrimArrowsOn(), 0);
    EXPECT_EQ(a->FaceId2(), 4) << "turning the arrows off keeps the faces";
    a->FaceIds(0, 0);
    EXPECT_EQ(a->FaceId1(), 0);
}

TEST_F(LineTest, ProjectPointOnAPolyline) {
    auto* line = Own(Poly({Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(10, 10, 0)}));
    Pt3D foot, tangent;
    double t = 0;
    EXPECT_EQ(line->ProjectPoint(0, Pt3D(10, 5, 1), &foot, &tangent, &t), 1);
    EXPECT_PT_NEAR(foot, 10, 5, 0, 1e-12);
    // Each segment takes an equal share of t whatever its length: halfway along the second of two
    // gives (1 + 0.5) / 2 = 0.75.
    EXPECT_NEAR(t, 0.75, 1e-12);
    EXPECT_PT_NEAR(tangent, 0, 1, 0, 1e-12);
    // Unlike the two-point line above, a polyline answers 1 even when the foot was held at its
    // start.
    EXPECT_EQ(line->ProjectPoint(0, Pt3D(-2, 1, 0), &foot, &tangent, &t), 1);
    EXPECT_PT_NEAR(foot, 0, 0, 0, 0);
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(line->ProjectPoint(1, Pt3D(-2, 1, 0), &foot, &tangent, &t), 1);
    EXPECT_PT_NEAR(foot, -2, 0, 0, 1e-12);
    // Before the start, t is counted in lengths of the first segment and not divided by the number
    // of segments: -2 / 10 = -0.2, not -0.1.
    EXPECT_NEAR(t, -0.2, 1e-12);
}

TEST_F(LineTest, DisjointSegmentsReportWhetherAPairHoldsTheFoot) {
    auto* pairs = Own(Poly({Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(5, 0, 0), Pt3D(5, 2, 0)}, 2));
    // The pairs are 1 and 2 long; the gap of 4 between them does not count.
    EXPECT_NEAR(pairs->Length(), 3.0, 1e-12);
    Pt3D foot, tangent;
    double t = 0;
    EXPECT_EQ(pairs->ProjectPoint(0, Pt3D(5.5, 1, 0), &foot, &tangent, &t), 1);
    EXPECT_PT_NEAR(foot, 5, 1, 0, 1e-12);
    // For separate pairs t is the fraction within the pair that holds the foot, here 1 / 2. Spread
    // over both pairs it would have been 0.75.
    EXPECT_NEAR(t, 0.5, 1e-12);
    // Over no pair: the nearest end, and a result that says the point is not on the curve
    // (never the origin with success).
    EXPECT_EQ(pairs->ProjectPoint(0, Pt3D(3, -1, 0), &foot, &tangent, &t), 0);
    // The ends (1, 0) and (5, 0) are equally far from (3, -1), at the square root of 5; the
    // earlier one is kept.
    EXPECT_PT_NEAR(foot, 1, 0, 0, 1e-12);
}

TEST_F(LineTest, EvaluationAndLength) {
    auto* line = Own(new LineClass(Pt3D(0, 0, 0), Pt3D(8, 0, 0)));
    EXPECT_NEAR(line->GetCurveLength(0.25, 0.5), 2.0, 1e-12);
    auto* poly = Own(Poly({Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(4, 4, 0)}));
    // The range that gave a quarter of the two-point line gives the polyline's whole length, 4 + 4
    // = 8.
    EXPECT_NEAR(poly->GetCurveLength(0.25, 0.5), 8.0, 1e-12);
    Pt3D p, dir(9, 9, 9);
    poly->CalcOnePoint(1, 0.5, &p, &dir);
    EXPECT_PT_NEAR(p, 4, 0, 0, 1e-12);
    EXPECT_PT_NEAR(dir, 9, 9, 9, 0); // mode 1 leaves the direction inside the run
    // So close to 0 the parameter snaps to the first point: unsnapped, x would be 0.00005 * 2 * 4
    // = 0.0004, and the check allows no difference. At the ends mode 1 does write the direction.
    poly->CalcOnePoint(1, 0.00005, &p, &dir);
    EXPECT_PT_NEAR(p, 0, 0, 0, 0);
    EXPECT_PT_NEAR(dir, 1, 0, 0, 1e-12);
    // The same snap at the far end: 0.9995 would otherwise give y = 0.999 * 4 = 3.996.
    poly->CalcOnePoint(1, 0.9995, &p, &dir);
    EXPECT_PT_NEAR(p, 4, 4, 0, 0);

    double t = -1;
    poly->CalcPointAtLength(0.0, &p, &dir, &t);
    EXPECT_PT_NEAR(p, 0, 0, 0, 0);
    EXPECT_EQ(t, 0.0);
    // A length beyond the total of 8 stops at the last point with t = 1 and does not run on past
    // it.
    poly->CalcPointAtLength(100.0, &p, &dir, &t);
    EXPECT_PT_NEAR(p, 4, 4, 0, 0);
    EXPECT_EQ(t, 1.0);
    // Zero-length segments and negative lengths never divide by zero.
    auto* repeated = Own(Poly({Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(2, 0, 0)}));
    EXPECT_EQ(repeated->CalcPointAtLength(1.0, &p, &dir, &t), 1);
    EXPECT_PT_NEAR(p, 1, 0, 0, 1e-12);
    EXPECT_EQ(repeated->CalcPointAtLength(-1.0, &p, &dir, &t), 1);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(t));
    EXPECT_PT_NEAR(p, 0, 0, 0, 0);
}

TEST_F(LineTest, ClosedTolerance) {
    // The gap between first and last point decides. The two cases sit just either side of 1e-5, so
    // a change of the tolerance by a tenth or so fails one of them.
    auto* open = Own(Poly({Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1.1e-5, 0)}));
    EXPECT_EQ(open->IsClosed(), 0);
    auto* closed = Own(Poly({Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0.9e-5, 0)}));
    EXPECT_EQ(closed->IsClosed(), 1);
}

TEST_F(LineTest, TrimKeepsThePolylineOnItsPath) {
    auto* a = Own(Poly({Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(10, 10, 0)}));
    // The second argument names the end that moves: 2 replaces the last point by the foot, 1 the
    // first. The given point lies off the path, so the cut falls at its foot (10, 4), not at (11,
    // 4).
    ASSERT_EQ(a->TrimCurve(Pt3D(11, 4, 0), 2), 1);
    ASSERT_EQ(a->NumDefPts, 3);
    EXPECT_PT_NEAR(a->m_pts[2], 10, 4, 0, 1e-12);
    auto* b = Own(Poly({Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(10, 10, 0)}));
    ASSERT_EQ(b->TrimCurve(Pt3D(11, 4, 0), 1), 1);
    // The foot is on the second segment, so the whole first segment goes and two points remain.
    ASSERT_EQ(b->NumDefPts, 2);
    EXPECT_PT_NEAR(b->m_pts[0], 10, 4, 0, 1e-12);
    EXPECT_PT_NEAR(b->m_pts[1], 10, 10, 0, 0);
    // A point over no segment (outside the corner) trims at the nearest point of the path
    // instead of leaving the points undefined.
    auto* c = Own(Poly({Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(10, 10, 0)}));
    ASSERT_EQ(c->TrimCurve(Pt3D(12, -2, 0), 2), 1);
    for (long i = 0; i < c->NumDefPts; ++i)
        EXPECT_TRUE(std::isfinite(c->m_pts[i].x));
    EXPECT_PT_NEAR(c->m_pts[c->NumDefPts - 1], 10, 0, 0, 1e-12);
}

TEST_F(LineTest, EntBreakLeavesTwoPiecesInTheDrawing) {
    auto* line = Own(Poly({Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(10, 10, 0)}));
    // The parameter and the point describe the same place: (1 + 0.5) / 2 = 0.75 is (10, 5).
    line->EntBreak(0, 0.75, Pt3D(10, 5, 0));
    ASSERT_NE(EntList[0], nullptr);
    ASSERT_NE(EntList[1], nullptr);
    auto* a = static_cast<LineClass*>(EntList[0]);
    auto* b = static_cast<LineClass*>(EntList[1]);
    ASSERT_EQ(a->NumDefPts, 3);
    EXPECT_PT_NEAR(a->m_pts[2], 10, 5, 0, 1e-12);
    ASSERT_EQ(b->NumDefPts, 2);
    EXPECT_PT_NEAR(b->m_pts[0], 10, 5, 0, 1e-12);
    // The pieces are 15 and 5 long, and the broken line still has its own 20 afterwards, so
    // EntBreak works on copies of the points.
    EXPECT_NEAR(a->Length() + b->Length(), line->Length(), 1e-9);
    // A parameter this near 1 would leave a piece of almost no length, so nothing is broken.
    // EntList is cleared as well, which keeps the previous pieces from being taken for a new
    // result.
    line->EntBreak(0, 0.99995, Pt3D(10, 9.9, 0));
    EXPECT_EQ(EntList[0], nullptr);
    // A point over no segment breaks nothing.
    line->EntBreak(0, 0.5, Pt3D(12, -2, 0));
    EXPECT_EQ(EntList[0], nullptr);
    EXPECT_EQ(EntList[1], nullptr);
}

TEST_F(LineTest, BreakIntoAList) {
    auto* line = Own(new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0)));
    kvoList near;
    Pt3D at[2] = {Pt3D(0.00005, 0, 0), Pt3D(5, 0, 0)};
    // One cut, a hair from the start, gives a single piece rather than an extra sliver.
    line->Break(at, 1, &near);
    ASSERT_EQ(near.Qty(), 1);
    Own(static_cast<EntData*>(near.Data(0)));
    kvoList three;
    Pt3D two[2] = {Pt3D(3, 0, 0), Pt3D(6, 0, 0)};
    line->Break(two, 2, &three);
    ASSERT_EQ(three.Qty(), 3);
    double total = 0;
    for (long i = 0; i < three.Qty(); ++i)
        total += Own(static_cast<LineClass*>(three.Data(i)))->Length();
    // Cuts at 3 and 6 give pieces of 3, 3 and 4. The sum shows that nothing is lost or covered
    // twice, in whatever order the pieces are listed.
    EXPECT_NEAR(total, 10.0, 1e-12);

    auto* poly = Own(Poly({Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(10, 10, 0)}));
    kvoList pieces;
    Pt3D cuts[2] = {Pt3D(5, 0, 0), Pt3D(10, 5, 0)};
    poly->Break(cuts, 2, &pieces);
    ASSERT_EQ(pieces.Qty(), 3);
    total = 0;
    for (long i = 0; i < pieces.Qty(); ++i)
        total += Own(static_cast<LineClass*>(pieces.Data(i)))->Length();
    // Here the middle piece turns the corner: 5, then 5 + 5, then 5.
    EXPECT_NEAR(total, 20.0, 1e-12);
}

TEST_F(LineTest, OffsetMitresTheCorners) {
    auto* line = Own(Poly({Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 1, 0)}));
    // A positive distance goes to the left of the direction of travel, seen against the normal: up
    // from the first segments, towards smaller x from the last.
    auto* off = Own(line->Offset(0, 0, 0.5, Pt3D(0, 0, 1), Pt3D()));
    ASSERT_NE(off, nullptr);
    ASSERT_EQ(off->NumDefPts, 4);
    EXPECT_PT_NEAR(off->m_pts[0], 0, 0.5, 0, 1e-12);
    // The neighbours of this point are collinear, so their offsets have no single crossing; the
    // point just moves straight across.
    EXPECT_PT_NEAR(off->m_pts[1], 1, 0.5, 0, 1e-12);
    EXPECT_PT_NEAR(off->m_pts[2], 1.5, 0.5, 0, 1e-12);
    EXPECT_PT_NEAR(off->m_pts[3], 1.5, 1, 0, 1e-12);
    // Through a point on the other side: that side, at that distance.
    auto* seg = Own(new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0)));
    // With 1 as first argument the distance argument, 0 here, plays no part; side and distance
    // come from the point, 2 below the segment.
    auto* below = Own(seg->Offset(1, 0, 0, Pt3D(0, 0, 1), Pt3D(4, -2, 0)));
    ASSERT_NE(below, nullptr);
    EXPECT_PT_NEAR(below->m_pts[0], 0, -2, 0, 1e-12);
    EXPECT_PT_NEAR(below->m_pts[1], 10, -2, 0, 1e-12);
}

TEST_F(LineTest, ProjectionAndDuplicates) {
    auto* up = Own(new LineClass(Pt3D(0, 0, 0), Pt3D(0, 0, 5)));
    // Seen along its own direction the line shrinks to a point, so the result is another class.
    // Callers must check the type before using it as a line.
    EntData* p = Own(up->ProjectCurve(Pt3D(), Pt3D(0, 0, 1), 0));
    ASSERT_NE(dynamic_cast<PointClass*>(p), nullptr);
    EXPECT_PT_NEAR(p->m_pts[0], 0, 0, 0, 0);
    auto* slant = Own(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 5)));
    auto* flat = dynamic_cast<LineClass*>(Own(slant->ProjectCurve(Pt3D(), Pt3D(0, 0, 1), 0)));
    ASSERT_NE(flat, nullptr);
    EXPECT_PT_NEAR(flat->m_pts[1], 1, 0, 0, 1e-12);

    auto* d = Own(Poly({Pt3D(0, 0, 0), Pt3D(0.0000005, 0.0000005, 0.0000005), Pt3D(2, 0, 0),
                        Pt3D(2, 0.000001, 0)}));
    // The first two points are about 0.87e-6 apart, the last two 1e-6. Only one of these close
    // pairs is merged.
    CheckForDuplicatePts(d);
    EXPECT_EQ(d->NumDefPts, 3);
}

// Whether the line's points lie within the line itself.
bool HeldInItself(LineClass* line) {
    // Compared as byte addresses against the object's own extent; a line without points has a null
    // pointer and counts as not inside.
    const auto* at = reinterpret_cast<const char*>(line->m_pts);
    const auto* self = reinterpret_cast<const char*>(line);
    return at && at >= self && at < self + sizeof(LineClass);
}

TEST_F(LineTest, PointsLiveInTheLineWhileTheyFit) {
    // Counts assigned in turn, the last from the line's own points where they suffice, and
    // where the points then lie.
    struct Case {
        std::vector<long> counts;
        bool inside;
    };
    const Case cases[] = {
        {{2}, true},        {{1, 2}, true},    {{2, 1}, true},  {{2, 3}, false},
        {{2, 3, 2}, false}, {{3, 0, 2}, true}, {{2, 0}, false}, {{3, 1, 2}, true},
    };
    for (Case const& c : cases) {
        auto* line = Own(new LineClass());
        long step = 0;
        for (long n : c.counts) {
            ++step;
            std::vector<Pt3D> pts;
            for (long i = 0; i < n; ++i)
                pts.push_back(Pt3D(double(10 * step + i), double(i), -1.0));
            // This choice separates two similar cases. In {2, 3, 2} the last step reuses the three
            // points' outside block, so it stays outside; in {3, 1, 2} only one point is held, so
            // two come from a fresh array and land inside.
            const bool own = line->m_pts && line->NumDefPts >= n && n > 0;
            if (own)
                for (long i = 0; i < n; ++i)
                    line->m_pts[i] = pts[size_t(i)];
            // When own is set, source and destination are the same array, so AssignPts must not
            // release or clear its points before reading them.
            ASSERT_EQ(line->AssignPts(own ? line->m_pts : pts.data(), n), 1);
            ASSERT_EQ(line->NumDefPts, n);
            SCOPED_TRACE("step " + std::to_string(step) + " of " + std::to_string(c.counts.size()));
            for (long i = 0; i < n; ++i)
                EXPECT_PT_NEAR(line->m_pts[i], double(10 * step + i), double(i), -1, 0);
        }
        EXPECT_EQ(HeldInItself(line), c.inside) << c.counts.back();
        // AllocatedPts tells whether the line has points, not where they are: it is 1 for points
        // held inside as well.
        EXPECT_EQ(line->AllocatedPts(), c.counts.back() > 0);
        if (c.counts.back() == 0) continue;
        auto* copy = Own(line->Copy(Matrix4()));
        ASSERT_NE(copy, nullptr);
        // A copy chooses its room by count alone: after {2, 3, 2} the source is outside, but its
        // two-point copy is inside.
        EXPECT_EQ(HeldInItself(copy), c.counts.back() <= 2) << "a copy's own points";
    }
    // Moved in its own room, from one of its points to the other.
    auto* line = Own(new LineClass(Pt3D(1, 2, 3), Pt3D(4, 5, 6)));
    ASSERT_TRUE(HeldInItself(line));
    // Source and destination overlap within the line.
    ASSERT_EQ(line->AssignPts(line->m_pts + 1, 1), 1);
    EXPECT_PT_NEAR(line->m_pts[0], 4, 5, 6, 0);
}

TEST_F(LineTest, MidpointLine) {
    auto* mid = Own(new LineClass());
    mid->m_flags.SetSubType(ENT_SUB_LINE_7);
    const Pt3D ends[2] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0)};
    mid->AssignPts(ends, 2);
    // Regen appends the midpoint as a third stored point; GetNumDefPts still counts the two ends.
    ASSERT_EQ(mid->Regen(), 1);
    EXPECT_EQ(mid->NumDefPts, 3);
    EXPECT_EQ(mid->GetNumDefPts(), 2);
    EXPECT_PT_NEAR(mid->m_pts[2], 2, 0, 0, 0);
    // Setting the length keeps the midpoint at x = 2 and moves both ends by half: 2 - 5 = -3 and 2
    // + 5 = 7.
    mid->Length(10.0);
    EXPECT_PT_NEAR(mid->m_pts[0], -3, 0, 0, 1e-12);
    EXPECT_PT_NEAR(mid->m_pts[1], 7, 0, 0, 1e-12);
    // The derived midpoint is no point of the curve for the generic operations.
    Pt3D foot, tangent;
    double t = 0;
    EXPECT_EQ(mid->ProjectPoint(0, Pt3D(6, 1, 0), &foot, &tangent, &t), 1);
    // Measured from end to end: (6 + 3) / 10 = 0.9.
    EXPECT_NEAR(t, 0.9, 1e-12);
}

TEST_F(LineTest, MidpointLineAtHeaderVersionFourReadsAsAPlainLine) {
    auto* mid = Own(new LineClass());
    mid->m_flags.SetSubType(ENT_SUB_LINE_7);
    const Pt3D ends[2] = {Pt3D(1, 2, 3), Pt3D(5, 6, 7)};
    mid->AssignPts(ends, 2);
    mid->Regen();
    for (char mode : {char(1), char(2)}) {
        ScratchStream s;
        ASSERT_EQ(ENTU_HeaderVersion(7), 4);
        // Flavour 7 maps to header version 4, where this subtype is written as 1 and the derived
        // third point is left out.
        ASSERT_EQ(mid->WriteHeader(s.Handle(), mode, 7), ENT_READ_KEEP);
        EXPECT_EQ(mid->m_flags.subtype, ENT_SUB_LINE_7) << "unchanged in memory";
        s.Rewind();
        LineClass back;
        ASSERT_EQ(back.ReadHeader(s.Handle(), mode), ENT_READ_KEEP) << int(mode);
        EXPECT_EQ(back.m_flags.subtype, 1);
        ASSERT_EQ(back.NumDefPts, 2);
        EXPECT_PT_NEAR(back.m_pts[0], 1, 2, 3, 0);
        EXPECT_PT_NEAR(back.m_pts[1], 5, 6, 7, 0);
    }
}

TEST_F(LineTest, ConstructionLineGoesToTheConstructionLayer) {
    auto* c = Own(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    const unsigned short layer = c->m_flags.layerId;
    const unsigned short construction = layerlist->FindByNameUser("Construction", 1, 0xFFFF);
    c->SetConstruct();
    EXPECT_EQ(c->m_flags.subtype, ENT_SUB_CONSTRUCTION);
    // The layer changes only if the construction layer exists and is visible; otherwise the line
    // keeps the layer it had.
    if (construction && layerlist->IsVisible(construction))
        EXPECT_EQ(c->m_flags.layerId, construction);
    else
        EXPECT_EQ(c->m_flags.layerId, layer);
    const RGB8 colour = c->Color();
    EXPECT_EQ(colour.red, 255);
    EXPECT_EQ(colour.green, 0);
    EXPECT_EQ(colour.blue, 255);
}

} // namespace
