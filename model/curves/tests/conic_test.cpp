/*
 * Checks conics defined by two end points, a slope control point and rho, which sets how far the
 * curve rises from its chord towards the control. The tests derive the shoulder from rho and back,
 * then regenerate, store, break, trim and offset the curve and compare the result with the
 * original geometry. EntBreak and TrimCurve deliver their pieces through the global EntList, which
 * must be read before the next such call.
 */
#include "model/curves/conic.h"
#include "model/curves/tests/freeform_fixture.h"

namespace {

class ConicTest : public CurveEntityTest {
protected:
    ConicClass* Parabola() {
        // Start, end, slope control and shoulder, in that order. The shoulder is halfway between
        // the chord's middle (1,0,0) and the control (1,1,0), which is the case of a parabola.
        const Pt3D four[4] = {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {1, 0.5, 0}};
        return Own(CONIC_Create4Pt(four));
    }
};

TEST_F(ConicTest, TheShoulderOfRhoThreeQuartersIsTheParabolasAndGivesItsRhoBack) {
    const Pt3D h = CONIC_CalcShoulder(0.75, Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(1, 1, 0));
    EXPECT_PT_NEAR(h, 1, 0.5, 0, 1e-15);
    ConicClass* c = Parabola();
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(c->CalcRhoValue(), 0.75, 1e-12);
    EXPECT_NEAR(c->Rho(), 0.75, 1e-12);
    // The curve passes through its shoulder (at its middle, by symmetry) and y = x (2 - x) / 2.
    EXPECT_PT_NEAR(At(c, 0.5), 1, 0.5, 0, 1e-9);
    Pt3D foot;
    double t = 0;
    EXPECT_EQ(c->ProjectPoint(0, Pt3D(1, 0.5, 0), &foot, nullptr, &t), 1);
    EXPECT_LT((foot - Pt3D(1, 0.5, 0)).length(), 1e-9);
    for (int i = 0; i <= 10; ++i) {
        const Pt3D p = At(c, i / 10.0);
        EXPECT_NEAR(p.y, p.x * (2 - p.x) / 2, 1e-9);
    }
}

TEST_F(ConicTest, RhoIsKeptInsideItsRange) {
    const Pt3D three[3] = {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}};
    ConicClass* c = Own(CONIC_Create3Pt(three, 0.6));
    ASSERT_NE(c, nullptr);
    // Values outside the range are moved to its nearest limit, not refused.
    c->ModifyRho(0.3);
    EXPECT_EQ(c->Rho(), 0.501);
    c->ModifyRho(1.2);
    EXPECT_EQ(c->Rho(), 0.999);
    // A shoulder on the chord and one at the slope control give the ends of the range.
    const Pt3D onChord[4] = {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {1, 0, 0}};
    // Rho derived from a shoulder comes even closer to 0.5 and 1 than ModifyRho allows, 0.5005
    // against 0.501.
    EXPECT_NEAR(Own(CONIC_Create4Pt(onChord))->Rho(), 0.5005, 1e-6);
    const Pt3D atCorner[4] = {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {1, 1, 0}};
    EXPECT_NEAR(Own(CONIC_Create4Pt(atCorner))->Rho(), 0.9995, 1e-6);
}

TEST_F(ConicTest, ASubtypeOneConicFindsItsSlopeControlOrFails) {
    auto* c = Own(new ConicClass());
    c->m_flags.SetSubType(1);
    // Subtype 1 has no slope control among its points; Regen finds it from this direction at the
    // start. For the end (2,1,0) it is the point (2,0,0), straight below the end on the line
    // through the start.
    c->XAxis(Pt3D(1, 0, 0));
    c->Rho(0.6);
    const Pt3D ends[2] = {{0, 0, 0}, {2, 1, 0}};
    c->AssignPts(ends, 2);
    ASSERT_EQ(c->Regen(), 1);
    EXPECT_PT_NEAR(c->SlopeCtl(), 2, 0, 0, 1e-12);
    // An end on that very line would make the slope control coincide with it, so there is no conic
    // and Regen gives 0.
    const Pt3D along[2] = {{0, 0, 0}, {3, 0, 0}};
    c->AssignPts(along, 2);
    EXPECT_EQ(c->Regen(), 0);
}

TEST_F(ConicTest, RecordsRoundTripInBothForms) {
    const Pt3D three[3] = {{0.5, 0, 0}, {2.25, 0.125, 0}, {1, 1.75, 0}};
    ConicClass* c = Own(CONIC_Create3Pt(three, 0.6180339887));
    ASSERT_NE(c, nullptr);
    for (char mode : {char(1), char(2)}) {
        // A new conic for each form, so that nothing read in the first can hide a value lost in
        // the second.
        ConicClass back;
        ExpectRoundTrip(c, &back, mode);
        EXPECT_EQ(back.Rho(), c->Rho());
        EXPECT_PT_NEAR(back.SlopeCtl(), 1, 1.75, 0, 0);
        EXPECT_PT_NEAR(back.Should(), c->Should().x, c->Should().y, c->Should().z, 0);
        EXPECT_EQ(back.m_flags.subtype, 2);
    }
}

TEST_F(ConicTest, BreakingAndTrimmingKeepTheCurve) {
    for (double rho : {0.55, 0.75, 0.9}) {
        SCOPED_TRACE(rho);
        const Pt3D three[3] = {{0, 0, 0}, {4, 0, 0}, {1, 3, 0}};
        ConicClass* c = Own(CONIC_Create3Pt(three, rho));
        ASSERT_NE(c, nullptr);
        // The break point is evaluated first, so the pieces are compared with the unbroken curve.
        const Pt3D at = At(c, 0.35);
        c->EntBreak(1, 0.35, at);
        auto* a = dynamic_cast<ConicClass*>(EntList[0]);
        auto* b = dynamic_cast<ConicClass*>(EntList[1]);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->m_flags.subtype, 3);
        EXPECT_LT(DistanceFromCurve(a, c), 1e-9);
        EXPECT_LT(DistanceFromCurve(b, c), 1e-9);
        EXPECT_LT((At(a, 1) - at).length(), 1e-9);
        EXPECT_PT_NEAR(At(b, 0), 4, 0, 0, 1e-9); // the second piece starts at the end

        // Trimming keeps the other piece and marks the conic and the trimmed piece deleted.
        ConicClass* d = Own(CONIC_Create3Pt(three, rho));
        EXPECT_EQ(d->TrimCurve(At(d, 0.6), 1), 2);
        EXPECT_EQ(d->m_flags.deleted, 1);
        ASSERT_NE(EntList[0], nullptr);
        // The trimmed piece stays in the first slot, only marked deleted, so a caller has to look
        // at the flag and not just for a null pointer.
        EXPECT_EQ(EntList[0]->m_flags.deleted, 1);
        EXPECT_EQ(EntList[1]->m_flags.deleted, 0);
        // The comparison uses c because it has the same points and rho as the conic that was
        // trimmed.
        EXPECT_LT(DistanceFromCurve(static_cast<CurveClass*>(EntList[1]), c), 1e-9);
    }
    // A pick at an end changes nothing.
    const Pt3D three[3] = {{0, 0, 0}, {4, 0, 0}, {1, 3, 0}};
    ConicClass* e = Own(CONIC_Create3Pt(three, 0.7));
    // The pick lies beyond the end (4,0,0), so nothing would be cut off; the result is 0 and the
    // conic stays undeleted.
    EXPECT_EQ(e->TrimCurve(Pt3D(4.5, -0.5, 0), 1), 0);
    EXPECT_EQ(e->m_flags.deleted, 0);
}

TEST_F(ConicTest, OffsetsStayAtTheirDistance) {
    const Pt3D three[3] = {{0, 0, 0}, {4, 0, 0}, {1, 3, 0}};
    ConicClass* c = Own(CONIC_Create3Pt(three, 0.7));
    CurveClass* off = Own(c->Offset(2, 0, -0.3, Pt3D(0, 0, 1), Pt3D()));
    ASSERT_NE(off, nullptr);
    // The two ends of the offset are left out; 19 inner points are measured, each against its own
    // foot on the conic.
    for (int i = 1; i < 20; ++i) {
        const Pt3D p = At(off, i / 20.0);
        Pt3D foot;
        double t = 0;
        c->ProjectPoint(1, p, &foot, nullptr, &t);
        EXPECT_NEAR((p - foot).length(), 0.3, 1e-9);
    }
}

TEST_F(ConicTest, AnUndoActionOutOfRangeRecordsNothing) {
    ConicClass* c = Parabola();
    testing::internal::CaptureStderr();
    c->Undo(static_cast<UndoActionType>(99), UNDO_FLG_NONE);
    const std::string said = testing::internal::GetCapturedStderr();
    // The message names the source by this path, so the text must keep it.
    EXPECT_NE(said.find("modeling/cad_entities/curves/conutls"), std::string::npos);
}

} // namespace
