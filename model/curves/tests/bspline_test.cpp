/*
 * Exercises the B-spline entity through file records, regeneration, drawing, end slopes, reversal,
 * breaking, picking and copying. The fixture supplies two kinds of regenerated curve, one through
 * given points and one from explicit control points, knots and weights, along with a writer for
 * hand-made records of a chosen version. Results are mostly judged by geometry, sampling points or
 * measuring the distance between curves, because a changed entity may describe the same shape with
 * different data. In a curve through n points, m_pts holds the through-points first, then the
 * start slope point at index n and the end slope point at n + 1, and many checks rely on that
 * layout.
 */
#include "foundation/base/kvolist.h"
#include "model/curves/bspline.h"
#include "model/curves/curverecord.h"
#include "model/curves/tests/freeform_fixture.h"

#include <cmath>

namespace {

class BSplineTest : public CurveEntityTest {
protected:
    BSplClass* Cubic(std::vector<Pt3D> through) {
        auto* s = Own(new BSplClass(through.data(), static_cast<long>(through.size()), 1));
        // EXPECT and not ASSERT, since a gtest ASSERT returns without a value and cannot be used
        // in a function that returns a pointer.
        EXPECT_EQ(s->Regen(), 1);
        return s;
    }
    // A rational control-point B-spline of its own knots and weights.
    BSplClass* Nurbs() {
        kvoList pts(sizeof(Pt3D), 8), weights(sizeof(double), 8), knots(sizeof(double), 8);
        for (Pt3D p :
             {Pt3D(0, 0, 0), Pt3D(1, 2, 0), Pt3D(2.5, 2, 0), Pt3D(4, -1, 0), Pt3D(5, 0, 0)})
            pts.Add(&p);
        for (double w : {1.0, 0.75, 1.25, 1.0, 1.0})
            weights.Add(&w);
        // Five control points of degree 3 need 5 + 3 + 1 = 9 knots. Four equal knots at each end
        // make the curve start and finish on its outer control points, while the lone inner knot
        // at 0.3 and the uneven weights give a shape that changes if either list is lost.
        for (double k : {0.0, 0.0, 0.0, 0.0, 0.3, 1.0, 1.0, 1.0, 1.0})
            knots.Add(&k);
        auto* s = Own(new BSplClass(3, &pts, &weights, &knots));
        EXPECT_EQ(s->Regen(), 1);
        return s;
    }
    // A class record written by hand: version, the five shorts, the seven doubles, the two
    // bytes, the slope status, the rest given by tail.
    static void WriteRecord(long f, char mode, short version, double r7,
                            std::function<void()> const& tail = {}) {
        CurveRecordWriter frame(f, mode);
        FILEIO_write_short(f, mode, version);
        // This block stays open until after tail has run, so whatever tail writes lies inside the
        // class record and is covered by its frame.
        FILEIO_write_start(f, mode, "BSpline");
        FILEIO_write_start(f, mode, "S");
        for (short v : {short(1), short(2), short(3), short(0), short(0)})
            FILEIO_write_short(f, mode, v);
        FILEIO_write_end(f, mode);
        FILEIO_write_start(f, mode, "R");
        // The seventh double is the one that Tolerance() reports after reading.
        for (double v : {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, r7})
            FILEIO_write_double(f, mode, v);
        FILEIO_write_end(f, mode);
        FILEIO_write_start(f, mode, "RD");
        FILEIO_write_char(f, mode, 0);
        FILEIO_write_char(f, mode, 0);
        FILEIO_write_end(f, mode);
        FILEIO_write_start(f, mode, "Slope Status");
        FILEIO_write_char(f, mode, 1);
        FILEIO_write_char(f, mode, 0);
        FILEIO_write_end(f, mode);
        if (tail) tail();
        FILEIO_write_end(f, mode);
        // Finish comes last, once the whole content is written; the size kept by the frame lets a
        // reader step over a record it does not accept.
        frame.Finish();
    }
};

TEST_F(BSplineTest, VersionFourRecordsWithKnotsAndWeightsRoundTrip) {
    BSplClass* s = Nurbs();
    // Distinctive values in two plain fields, so that a field skipped or read out of order shows
    // up after the round trip.
    s->S1 = 7;
    s->R3 = 0.125;
    for (char mode : {char(1), char(2)}) {
        BSplClass back;
        ExpectRoundTrip(s, &back, mode);
        EXPECT_EQ(back.m_flags.subtype, 3);
        EXPECT_EQ(back.S4, BSplClass::kExplicitNurbs);
        EXPECT_EQ(back.S1, 7);
        EXPECT_EQ(back.R3, 0.125);
        EXPECT_EQ(back.m_degree, 3);
        EXPECT_EQ(back.m_knots, s->m_knots);
        EXPECT_EQ(back.m_weights, s->m_weights);
        ASSERT_EQ(back.Regen(), 1);
        EXPECT_LT(DistanceFromCurve(&back, s), 1e-9);
    }
    // The oldest forms write version 3, without the NURBS block.
    for (char mode : {char(1), char(2)}) {
        BSplClass back;
        // The extra argument selects the oldest form of the file, where the entity comes back
        // without its own knots.
        ExpectRoundTrip(s, &back, mode, 1);
        EXPECT_TRUE(back.m_knots.empty());
    }
}

// Read from a file, a B-spline has no curve until its first draw builds it: that curve must be
// the one a regeneration gives (its own knots and weights), not a uniform stand-in.
TEST_F(BSplineTest, TheFirstDrawAfterReadingBuildsTheRegeneratedCurve) {
    BSplClass* s = Nurbs();
    for (char mode : {char(1), char(2)}) {
        SCOPED_TRACE(mode == 1 ? "text" : "binary");
        ScratchStream st;
        ASSERT_EQ(s->WriteHeader(st.Handle(), mode, kCurrentFlavour), ENT_READ_KEEP);
        st.Rewind();
        BSplClass back;
        ASSERT_EQ(back.ReadHeader(st.Handle(), mode), ENT_READ_KEEP);
        ASSERT_EQ(back.m_numDPts, 0) << "not drawn yet";
        back.Draw(1);
        ASSERT_GT(back.m_numDPts, 0);
        EXPECT_EQ(back.S4, BSplClass::kExplicitNurbs);
        // The drawn curve is sampled before Regen replaces it. The samples are then held against
        // both the regenerated curve and the one that was written, so two equally wrong curves
        // would not pass.
        std::vector<Pt3D> drawn;
        for (int i = 0; i <= 40; ++i)
            drawn.push_back(At(&back, i / 40.0));
        ASSERT_EQ(back.Regen(), 1);
        for (int i = 0; i <= 40; ++i) {
            EXPECT_LT((drawn[i] - At(&back, i / 40.0)).length(), 1e-9) << i;
            EXPECT_LT((drawn[i] - At(s, i / 40.0)).length(), 1e-9) << i;
        }
    }
}

TEST_F(BSplineTest, OlderRecordsReadTheToleranceAsAThousandth) {
    for (short version : {short(1), short(2), short(3)}) {
        for (char mode : {char(1), char(2)}) {
            ScratchStream st;
            WriteRecord(st.Handle(), mode, version, 0.0005);
            // A marker just behind the record: reading 4242 back proves that ReadOther consumed
            // exactly the record, no more and no less.
            FILEIO_write_short(st.Handle(), mode, 4242);
            st.Rewind();
            BSplClass back;
            const Pt3D pts[4] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
            // The hand-made record carries no defining points, so they are assigned before it is
            // read.
            back.AssignPts(pts, 4);
            ASSERT_EQ(back.ReadOther(st.Handle(), mode), ENT_READ_KEEP) << version;
            // The stored 0.0005 is used from version 3 on; for versions 1 and 2 it is ignored and
            // 0.001 takes its place.
            EXPECT_EQ(back.Tolerance(), version <= 2 ? 0.001 : 0.0005);
            EXPECT_EQ(back.S2, 2);
            EXPECT_EQ(FILEIO_read_short(st.Handle(), mode), 4242) << "in step after the record";
        }
    }
}

TEST_F(BSplineTest, RecordsOfAnotherVersionOrWithImpossibleCountsAreNotRead) {
    for (char mode : {char(1), char(2)}) {
        ScratchStream st;
        // Version 5 is not accepted, yet the result is a drop and not a failure: the entity is
        // given up while the stream stays usable for what follows.
        WriteRecord(st.Handle(), mode, 5, 0.0005);
        FILEIO_write_short(st.Handle(), mode, 4242);
        st.Rewind();
        BSplClass back;
        EXPECT_EQ(back.ReadOther(st.Handle(), mode), ENT_READ_DROP);
        EXPECT_EQ(FILEIO_read_short(st.Handle(), mode), 4242) << "skipped by its size";

        // A knot count far beyond what the record holds: refused before anything is made.
        ScratchStream big;
        WriteRecord(big.Handle(), mode, 4, 0.0005, [&] {
            FILEIO_write_start(big.Handle(), mode, "More nurb data...");
            FILEIO_write_short(big.Handle(), mode, 3);
            // The count claims 200 million knots, 1.6 GB of doubles, but a single one follows. The
            // count has to be checked against the record before any storage is sized from it.
            FILEIO_write_long(big.Handle(), mode, 200000000);
            FILEIO_write_double(big.Handle(), mode, 0.0);
            FILEIO_write_end(big.Handle(), mode);
        });
        big.Rewind();
        BSplClass huge;
        EXPECT_EQ(huge.ReadOther(big.Handle(), mode), ENT_READ_FAILED);
        EXPECT_TRUE(huge.m_knots.empty());
    }
}

TEST_F(BSplineTest, FreeEndSlopesFollowTheEndTangents) {
    BSplClass* s = Cubic({{0, 0, 0}, {2, 2, 0}, {5, 1, 0}});
    ASSERT_EQ(s->SlopeStart, 3);
    Pt3D p, t;
    s->CalcOnePoint(2, 0, &p, &t);
    t.normalize();
    // Slope points are positions, so the slope is the difference from the end it belongs to. Its
    // length is a third of the neighbouring chord: (0, 0) to (2, 2) gives sqrt(8) / 3, about
    // 0.943, and (2, 2) to (5, 1) gives sqrt(10) / 3 at the other end.
    const Pt3D ss = s->m_pts[3] - s->m_pts[0];
    EXPECT_NEAR(ss.length(), std::sqrt(8.0) / 3, 1e-9);
    // The cross product vanishes for parallel vectors, whichever way they point, so this checks
    // the line of the slope and not its sense.
    EXPECT_NEAR((ss ^ t).length(), 0, 1e-9);
    s->CalcOnePoint(2, 1, &p, &t);
    t.normalize();
    const Pt3D se = s->m_pts[4] - s->m_pts[2];
    EXPECT_NEAR(se.length(), std::sqrt(10.0) / 3, 1e-9);
    EXPECT_NEAR((se ^ t).length(), 0, 1e-9);

    // An explicit start slope by angle: along the work plane's y from P0, the same length.
    const double before = ss.length();
    // Giving an angle also marks the slope as set, and the slope point turns about P0 to (0,
    // 0.943, 0).
    s->ModifyStartAngle(90);
    EXPECT_EQ(s->m_slopeStatus[0], 1);
    EXPECT_PT_NEAR(s->m_pts[3], 0, before, 0, 1e-12);
}

TEST_F(BSplineTest, EndSlopesSetBeforeTheFirstRegenerationStand) {
    const Pt3D pts[3] = {{0, 0, 0}, {2, 2, 0}, {5, 1, 0}};
    auto* s = Own(new BSplClass(pts, 3, 1));
    s->m_pts[3] = Pt3D(0, 1, 0);
    s->m_pts[4] = Pt3D(6, 1, 0);
    // The status is what protects the two points: a slope marked 1 is taken as given by Regen,
    // while a free one follows the tangent of the computed curve.
    s->m_slopeStatus[0] = s->m_slopeStatus[1] = 1;
    ASSERT_EQ(s->Regen(), 1);
    EXPECT_EQ(s->m_slopeStatus[0], 1);
    EXPECT_PT_NEAR(s->m_pts[3], 0, 1, 0, 0);
    Pt3D p, t;
    s->CalcOnePoint(2, 0, &p, &t);
    ASSERT_TRUE(t.normalize());
    // The start slope runs from (0, 0, 0) to (0, 1, 0), so the unit tangent must be +y, this time
    // including its sense.
    EXPECT_PT_NEAR(t, 0, 1, 0, 1e-6);
}

TEST_F(BSplineTest, ResolutionCountsAndControlPointRemoval) {
    auto* s = Own(new BSplClass());
    s->m_flags.SetSubType(3);
    // Only the number of points matters to the resolution, so they can all coincide and no curve
    // is built.
    std::vector<Pt3D> many(400, Pt3D());
    s->AssignPts(many.data(), 400);
    s->m_flags.resolution = 4;
    EXPECT_EQ(s->GetResolution(), 3998);
    s->m_flags.resolution = 2;
    // At this setting the count is five per control point: 2000 for 400 points and 50 for 10.
    EXPECT_EQ(s->GetResolution(), 2000);
    s->AssignPts(many.data(), 10);
    EXPECT_EQ(s->GetResolution(), 50);

    auto* four = Own(new BSplClass());
    four->m_flags.SetSubType(3);
    const Pt3D pts[4] = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}};
    four->AssignPts(pts, 4);
    // With four control points left the count does not drop. The removed point takes the position
    // of its predecessor instead, so index 2 moves from (2, 1, 0) to (1, 1, 0).
    four->RemovePoint(Pt3D(2, 1, 0));
    ASSERT_EQ(four->NumDefPts, 4);
    EXPECT_PT_NEAR(four->m_pts[1], 1, 1, 0, 0);
    EXPECT_PT_NEAR(four->m_pts[2], 1, 1, 0, 0);
    four->RemovePoint(Pt3D(0, 0, 0));
    EXPECT_EQ(four->NumDefPts, 4);
}

TEST_F(BSplineTest, ReversalKeepsTheCurve) {
    BSplClass* s = Cubic({{0, 0, 0}, {2, 2, 0}, {5, 1, 0}, {6, 3, 0}});
    s->m_slopeStatus[0] = 1;
    s->m_pts[4] = Pt3D(0, 1, 0);
    ASSERT_EQ(s->Regen(), 1);
    // Copied after Regen, which may still move the slope point of the free end, and copied by
    // value because reversal rewrites m_pts in place.
    const std::vector<Pt3D> before(s->m_pts, s->m_pts + s->NumDefPts);
    ASSERT_EQ(s->Direction(0), 1);
    // The set slope travels with its end: status 1 moves from the start to the end, and the second
    // reversal brings it back.
    EXPECT_EQ(s->m_slopeStatus[1], 1);
    ASSERT_EQ(s->Direction(0), 1);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_PT_NEAR(s->m_pts[i], before[i].x, before[i].y, before[i].z, 1e-9);
    EXPECT_EQ(s->m_slopeStatus[0], 1);

    // A control-point curve of uneven knots and weights: the reversed curve is the same curve.
    BSplClass* n = Nurbs();
    BSplClass* ref = Nurbs();
    // Over the same range the inner knot has to move from 0.3 to 0.7 and the weights have to
    // change order with their points. Reversing the points alone would give another curve.
    ASSERT_EQ(n->Direction(0), 1);
    EXPECT_LT(DistanceFromCurve(n, ref), 1e-9);
    // The distance check ignores direction, so this one shows that the curve really was turned
    // round.
    EXPECT_LT((At(n, 0) - At(ref, 1)).length(), 1e-9);
}

TEST_F(BSplineTest, BreakingKeepsThePiecesOnTheCurve) {
    for (BSplClass* s : {Cubic({{0, 0, 0}, {2, 2, 0}, {5, 1, 0}, {6, 3, 1}}), Nurbs()}) {
        const Pt3D at = At(s, 0.37);
        s->EntBreak(1, 0.37, at);
        // The two pieces are found in the first two slots of EntList for each spline in the loop.
        // The cast gives null for an empty slot or an entity that is no curve, which the
        // assertions catch before use.
        auto* a = dynamic_cast<CurveClass*>(EntList[0]);
        auto* b = dynamic_cast<CurveClass*>(EntList[1]);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_LT(DistanceFromCurve(a, s), 1e-9);
        EXPECT_LT(DistanceFromCurve(b, s), 1e-9);
        // The order of the pieces matters: the first ends at the break and the second begins
        // there.
        EXPECT_LT((At(a, 1) - at).length(), 1e-9);
        EXPECT_LT((At(b, 0) - at).length(), 1e-9);
        // The base cannot trim a B-spline: nothing changes.
        EXPECT_EQ(s->TrimCurve(at, 1), 0);
    }
}

// Only the points on the curve pick a B-spline whose defining points are hidden: the
// through-points, or the first and the last control point (answering with its own index); a
// Bezier chain is never picked.
TEST_F(BSplineTest, HiddenDefiningPointsOffTheCurveAreNotPicked) {
    BSplClass* nurbs = Nurbs();
    BSplClass* cubic = Cubic({Pt3D(0, 0, 0), Pt3D(2, 1, 0), Pt3D(4, 0, 0)});
    const Pt3D chainPts[4] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0), Pt3D(2, 1, 0), Pt3D(3, 0, 0)};
    auto* chain = Own(new BSplClass(chainPts, 4, 2));
    struct Case {
        const char* name;
        BSplClass* spline;
        Pt3D at;
        unsigned char shown;
        long id; // -1 no hit
    } cases[] = {
        {"a middle control point", nurbs, Pt3D(1, 2, 0), 0, -1},
        {"a middle control point, shown", nurbs, Pt3D(1, 2, 0), 1, 1},
        {"the last control point", nurbs, Pt3D(5, 0, 0), 0, 4},
        {"the first control point", nurbs, Pt3D(0, 0, 0), 0, 0},
        {"a through-point", cubic, Pt3D(2, 1, 0), 0, 1},
        {"the end slope point", cubic, cubic->m_pts[4], 0, -1},
        {"the end slope point, shown", cubic, cubic->m_pts[4], 1, 4},
        {"a Bezier chain's point", chain, Pt3D(1, 1, 0), 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spline->m_flags.displayBits = c.shown;
        SelectStruct request;
        request.testPoints = 1;
        // Segments are left out of the test, because the curve itself passes through some of these
        // boxes and could be hit where no point should be.
        request.testSegments = 0;
        SelectInfoStruct info;
        ASSERT_TRUE(ENTSEL_NewRecord(&info));
        double box[4] = {c.at.x - 0.1, c.at.y - 0.1, c.at.x + 0.1, c.at.y + 0.1};
        // Picking must leave the number of defining points as it found it, whether or not
        // something is hit.
        const int32_t before = c.spline->NumDefPts;
        const short hit = c.spline->EntSelect(request, box, &info);
        EXPECT_EQ(c.spline->NumDefPts, before);
        EXPECT_EQ(hit != 0, c.id >= 0);
        if (hit && c.id >= 0) {
            ASSERT_GE(info.pickCount, 1);
            EXPECT_EQ(info.pickIds[0], c.id);
        }
        ENTSEL_FreeRecord(&info);
        c.spline->m_flags.displayBits = 0;
    }
    EXPECT_PT_NEAR(nurbs->m_pts[1], 1, 2, 0, 0); // the control points are as they were
}

TEST_F(BSplineTest, CopiesKeepEveryField) {
    BSplClass* s = Nurbs();
    s->R5 = 9.5;
    // The default matrix leaves the geometry in place, so the copy can be compared directly with
    // its source.
    auto* copy = Own(s->Copy(Matrix4()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->R5, 9.5);
    EXPECT_EQ(copy->m_knots, s->m_knots);
    EXPECT_LT(DistanceFromCurve(copy, s), 1e-9);
    // With no data to restore from, the call reports 0.
    EXPECT_EQ(RestoreBSpline(copy, nullptr, 0), 0);
}

} // namespace
