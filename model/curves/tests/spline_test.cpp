/*
 * Checks splines that run through given points, each point having a slope that is either computed
 * or set explicitly. The expected numbers come from plain geometry, such as chord lengths, circle
 * tangents and parameter arithmetic, or from a second copy of the same curve. Several operations
 * change the spline in place, so a test that needs the old shape builds another copy or samples
 * points beforehand. NumDefPts counts two for each through-point, so five through-points give 10.
 */
#include "model/curves/spline.h"
#include "model/curves/tests/freeform_fixture.h"

#include <cmath>

namespace {

class SplineTest : public CurveEntityTest {
protected:
    // The points come by value, so a test can pass a braced list and the constructor gets a
    // modifiable array. Own takes charge of the new spline; the tests only use the plain pointer.
    SplineClass* Through(std::vector<Pt3D> pts) {
        return Own(new SplineClass(pts.data(), static_cast<long>(pts.size()), 0));
    }
    // Five through-points make four segments, each a quarter of the parameter range, so the
    // through-points lie at t = 0, 0.25, 0.5, 0.75 and 1.
    SplineClass* Wavy() { return Through({{0, 0, 0}, {1, 2, 0}, {3, 1, 0}, {4, 3, 0}, {6, 0, 0}}); }
};

// The chord (4, 3, 0) has length 5, and a handle reaches a quarter of it, 1.25, in the direction
// of travel: (1, 1) + (1, 0.75) = (2, 1.75), and past the end (5, 4) + (1, 0.75) = (6, 4.75). The
// stored magnitude of the first slope stays 0 all the same.
TEST_F(SplineTest, TwoAutomaticPointsMakeAStraightSegment) {
    SplineClass* s = Through({{1, 1, 0}, {5, 4, 0}});
    ASSERT_EQ(s->NumDefPts, 4);
    EXPECT_PT_NEAR(s->GetControlSlope(0), 2, 1.75, 0, 1e-12);
    EXPECT_PT_NEAR(s->GetControlSlope(1), 6, 4.75, 0, 1e-12);
    EXPECT_NEAR(s->m_slopes[1].magnitude, 1.25, 1e-12);
    EXPECT_EQ(s->m_slopes[0].magnitude, 0.0);
    for (int i = 0; i <= 10; ++i) {
        const Pt3D p = At(s, i / 10.0);
        // The cross product with the chord (4, 3), zero exactly when the point is on the line.
        EXPECT_NEAR((p.x - 1) * 3 - (p.y - 1) * 4, 0.0, 1e-9) << i;
    }
}

TEST_F(SplineTest, GlobalToLocalTable) {
    SplineClass* s = Wavy(); // five through-points, four segments
    struct Row {
        double t, local;
        short segment;
    };
    // With four segments t * 4 gives segment and local value: 0.3 becomes 1.2, segment 1 at 0.2.
    // Values close to a segment's end snap to it: 0.2502 becomes 1.0008 and local 0, 0.7499
    // becomes 2.9996 and local 1 of segment 2. t = 1 is the end of segment 3, not the start of a
    // fifth segment.
    for (const Row& r :
         {Row{0.5, 0.0, 2}, Row{0.9995, 1.0, 3}, Row{0.00005, 0.0, 0}, Row{0.3, 0.2, 1},
          Row{0.2502, 0.0, 1}, Row{0.7499, 1.0, 2}, Row{0.0, 0.0, 0}, Row{1.0, 1.0, 3}}) {
        double local = -1;
        short segment = -1;
        s->globalToLocal(r.t, &local, &segment);
        EXPECT_NEAR(local, r.local, 1e-12) << r.t;
        EXPECT_EQ(segment, r.segment) << r.t;
    }
}

TEST_F(SplineTest, AutomaticSlopesFollowTheCircleThroughNeighbours) {
    // Collinear points: every direction is P1 - P0.
    SplineClass* line = Through({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}});
    // Only the direction is compared, since handle lengths depend on the chords; a handle of no
    // length would have no direction and stops the test.
    for (long i = 0; i < 3; ++i) {
        Pt3D d = line->GetControlSlope(i) - line->GetPts(i);
        ASSERT_TRUE(d.normalize());
        EXPECT_PT_NEAR(d, 1, 0, 0, 1e-12);
    }
    // Points on the unit circle: the circle's tangents in the direction of travel.
    const double r2 = std::sqrt(0.5);
    SplineClass* arc = Through({{1, 0, 0}, {r2, r2, 0}, {0, 1, 0}});
    const Pt3D tangents[3] = {{0, 1, 0}, {-r2, r2, 0}, {-1, 0, 0}};
    for (long i = 0; i < 3; ++i) {
        Pt3D d = arc->GetControlSlope(i) - arc->GetPts(i);
        ASSERT_TRUE(d.normalize());
        EXPECT_PT_NEAR(d, tangents[i].x, tangents[i].y, 0, 1e-12);
    }
}

// The factor is 25 / 64 = 0.390625. The chords are 4 and 2, so the middle point takes the shorter
// one, 0.78125, while the ends have just one chord each. The tangent's own length does not count:
// (0, 3, 0) still puts the last handle at y = 0.78125.
TEST_F(SplineTest, ExplicitSlopesFromTangentsTakeTwentyFiveSixtyFourthsOfTheShorterChord) {
    auto* s = Own(new SplineClass());
    const Pt3D pts[3] = {{0, 0, 0}, {4, 0, 0}, {6, 0, 0}};
    const Pt3D tangents[3] = {{1, 1, 0}, {1, 0, 0}, {0, 3, 0}};
    ASSERT_EQ(s->AssignSplineData(3, pts, tangents), 1);
    EXPECT_NEAR(s->m_slopes[0].magnitude, 0.390625 * 4, 1e-12);
    EXPECT_NEAR(s->m_slopes[1].magnitude, 0.390625 * 2, 1e-12);
    EXPECT_NEAR(s->m_slopes[2].magnitude, 0.390625 * 2, 1e-12);
    EXPECT_EQ(s->m_slopes[1].kind, SPLINE_SLOPE_EXPLICIT);
    EXPECT_PT_NEAR(s->GetControlSlope(2), 6, 0.78125, 0, 1e-12);
    // A slope of no length stands for the z direction.
    EXPECT_PT_NEAR(SPLINE_GetLeftBPoint(Pt3D(1, 1, 1), Pt3D(1, 1, 1), 2), 1, 1, -1, 0);
}

TEST_F(SplineTest, RecordsRoundTripInBothForms) {
    SplineClass* s = Wavy();
    // One explicit slope among automatic ones makes the record carry both kinds. The first
    // magnitude, 0, has to come back as 0 and not as a computed length.
    s->m_slopes[2].kind = SPLINE_SLOPE_EXPLICIT;
    s->m_slopes[2].magnitude = 0.3125;
    for (char mode : {char(1), char(2)}) {
        SplineClass back;
        ExpectRoundTrip(s, &back, mode);
        ASSERT_EQ(back.m_slopes.size(), 5u);
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(back.m_slopes[i].kind, s->m_slopes[i].kind);
            EXPECT_EQ(back.m_slopes[i].magnitude, s->m_slopes[i].magnitude);
        }
        EXPECT_EQ(back.m_slopes[0].magnitude, 0.0);
    }
}

TEST_F(SplineTest, ARecordCountingMoreSlopesThanItHoldsIsRefused) {
    SplineClass* s = Wavy();
    ScratchStream st;
    ASSERT_EQ(s->WriteOther(st.Handle(), 2, kCurrentFlavour), ENT_READ_KEEP);
    st.Rewind();
    // The record holds five slopes, but this spline already has 200 through-points, so the record
    // ends long before the slopes are complete. After the refusal no partly read slopes may
    // remain.
    SplineClass big;
    std::vector<Pt3D> many(400, Pt3D());
    big.AssignPts(many.data(), 400); // 200 through-points read by the header
    EXPECT_EQ(big.ReadOther(st.Handle(), 2), ENT_READ_FAILED);
    EXPECT_TRUE(big.m_slopes.empty());
}

TEST_F(SplineTest, BreakingTrimmingAndInsertingKeepTheShape) {
    // 0.5 and 0.75 are through-points, while 0.1 and 0.63 fall inside a segment (0.63 * 4 = 2.52),
    // so both ways of cutting are covered.
    for (double t : {0.1, 0.5, 0.63, 0.75}) {
        SCOPED_TRACE(t);
        SplineClass* s = Wavy();
        const Pt3D at = At(s, t);
        s->EntBreak(1, t, at);
        auto* a = dynamic_cast<SplineClass*>(EntList[0]);
        auto* b = dynamic_cast<SplineClass*>(EntList[1]);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_LT(DistanceFromCurve(a, s), 1e-9);
        EXPECT_LT(DistanceFromCurve(b, s), 1e-9);
        EXPECT_LT((At(a, 1) - at).length(), 1e-9);
        EXPECT_LT((At(b, 0) - at).length(), 1e-9);

        // The second argument picks the part to keep: 2 keeps the part that ends at the cut, 1 the
        // part that starts there.
        SplineClass* keep = Wavy();
        ASSERT_EQ(keep->TrimCurve(at, 2), 1);
        EXPECT_LT(DistanceFromCurve(keep, s), 1e-9);
        EXPECT_LT((At(keep, 1) - at).length(), 1e-9);
        SplineClass* other = Wavy();
        ASSERT_EQ(other->TrimCurve(at, 1), 1);
        EXPECT_LT(DistanceFromCurve(other, s), 1e-9);
        EXPECT_LT((At(other, 0) - at).length(), 1e-9);
    }
    // A part of no length is refused.
    SplineClass* s = Wavy();
    EXPECT_EQ(s->TrimCurve(Pt3D(-1, -1, 0), 2), 0);
    EXPECT_EQ(s->NumDefPts, 10);

    // Inserting a through-point keeps the shape; at a through-point it does nothing.
    SplineClass* more = Wavy();
    SplineClass* ref = Wavy();
    Pt3D p = At(more, 0.4);
    more->AddOnePoint(&p);
    EXPECT_EQ(more->NumDefPts, 12);
    EXPECT_LT(DistanceFromCurve(more, ref, 60), 1e-9);
    Pt3D onPoint = more->GetPts(2);
    more->AddOnePoint(&onPoint);
    EXPECT_EQ(more->NumDefPts, 12);
}

// A point 1e-6 away is no match and leaves all 10 definition points. A spline with two
// through-points ignores the call, as one point would make no curve.
TEST_F(SplineTest, RemovingAPointNeedsAnExactMatchAndThreePoints) {
    SplineClass* s = Wavy();
    s->RemovePoint(Pt3D(1, 2 + 1e-6, 0));
    EXPECT_EQ(s->NumDefPts, 10);
    s->RemovePoint(Pt3D(1, 2, 0));
    EXPECT_EQ(s->NumDefPts, 8);
    SplineClass* two = Through({{0, 0, 0}, {1, 1, 0}});
    two->RemovePoint(Pt3D(0, 0, 0));
    EXPECT_EQ(two->NumDefPts, 4);
}

TEST_F(SplineTest, ReversalKeepsTheShape) {
    SplineClass* s = Wavy();
    s->m_slopes[1].kind = SPLINE_SLOPE_EXPLICIT;
    s->m_slopes[1].magnitude = 0.7;
    s->m_flags.SetSubType(5); // nothing recomputed: the handles as they are
    ASSERT_EQ(s->Regen(), 1);
    // Sampled before Direction turns the same object around; afterwards the old point at t is
    // expected at 1 - t.
    std::vector<Pt3D> before;
    for (int i = 0; i <= 40; ++i)
        before.push_back(At(s, i / 40.0));
    ASSERT_EQ(s->Direction(0), 1);
    for (int i = 0; i <= 40; ++i)
        EXPECT_LT((At(s, 1.0 - i / 40.0) - before[static_cast<size_t>(i)]).length(), 1e-9) << i;
}

TEST_F(SplineTest, OffsetsStayAtTheirDistance) {
    SplineClass* s = Wavy();
    CurveClass* off = Own(s->Offset(2, 0, 0.2, Pt3D(0, 0, 1), Pt3D()));
    ASSERT_NE(off, nullptr);
    // Equal parameters on the two curves need not lie opposite each other, so each sample is
    // projected back onto the base curve and the distance to its foot is measured.
    for (int i = 1; i < 20; ++i) {
        const Pt3D p = At(off, i / 20.0);
        Pt3D foot;
        double t = 0;
        s->ProjectPoint(1, p, &foot, nullptr, &t);
        EXPECT_NEAR((p - foot).length(), 0.2, 1e-9) << i;
    }
}

} // namespace
