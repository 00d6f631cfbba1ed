// Section fitting: fixed and adaptive fits with rules of known behaviour, the start search,
// interrupts, and the kinds' rules and inputs through the surface's parent links.
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/modeler/tests/curves_test_util.h"
#include "model/surfaces/sectionfit.h"
#include "model/surfaces/ssurf.h"

#include <cmath>
#include <vector>

namespace {

// Drives the section fitter with small rules whose behaviour is known, then with the real section
// rules, and last through surfaces whose inputs hang on parent links. SurfFit asks the rule in the
// set for a curve at one parameter after another and keeps the curves as sections. The test rules
// log each parameter here, which lets a test check the order of the search. The set points at the
// fixture's rules, so inputs and tolerance can be changed between fits, but sections must be
// deleted before the set is used again.
std::vector<double> calls;
// A negative value means no interrupt. It lives at file scope, like the log, because the rules are
// plain functions that receive nothing from the fixture.
int interruptAfter = -1;

// Both ends of the section move along straight lines as t grows, so a chord between two sections
// is exact and gives the fitter nothing to refine.
EntData* StraightRule(double t, SurfRules*) {
    calls.push_back(t);
    return new LineClass(Pt3D(0, 10 * t, 0), Pt3D(1, 10 * t, 0));
}
EntData* NeverRule(double t, SurfRules*) {
    calls.push_back(t);
    return nullptr;
}
// The start edge swings in z as 2 sin(9t), while the end edge stays straight, so the need for more
// sections comes from one edge alone.
EntData* WavyRule(double t, SurfRules*) {
    calls.push_back(t);
    // The call is logged before the test, so with a limit of 12 the 13th call raises the code. It
    // still returns a curve, which leaves the fitter with one more section to dispose of.
    if (interruptAfter >= 0 && int(calls.size()) > interruptAfter) globals->m_errorCode = 333;
    return new LineClass(Pt3D(0, 10 * t, std::sin(9.0 * t) * 2.0), Pt3D(1, 10 * t, 0));
}

class SectionFitTest : public curves_test::CurvesTest {
protected:
    void SetUp() override {
        CurvesTest::SetUp();
        calls.clear();
        interruptAfter = -1;
        set = SectionStruct{};
        rules = SurfRules{};
        // Must follow the reset of the set, which would otherwise clear this pointer again.
        set.rules = &rules;
        rules.tolerance = 0.005;
    }
    void TearDown() override {
        SURFIT_DeleteSections(&set);
        for (CurveClass* c : {set.startEdge, set.endEdge})
            if (c) GEI_DeleteCurveEntity(c);
        // The code is global, so an interrupt raised in one test would otherwise reach the next.
        globals->m_errorCode = 0;
        // The surfaces go before the base TearDown, while the curves they are linked to still
        // exist.
        for (ASurfClass* s : surfaces_)
            delete s;
        surfaces_.clear();
        CurvesTest::TearDown();
    }
    void ExpectOrdered(double minGap) {
        for (int i = 1; i < set.sectionCount; ++i)
            EXPECT_GE(set.params[i] - set.params[i - 1], minGap) << i;
    }
    ASurfClass* Surface(unsigned char kind, short link, std::vector<EntData*> parents) {
        auto* s = new ASurfClass();
        // Putting each new surface in front also covers surfaces built on other surfaces: with two
        // parents already in the list, the blend is still deleted first.
        surfaces_.insert(surfaces_.begin(), s); // deleted before its parents
        s->m_flags.SetSubType(kind);
        // The order of the parents is the order of the links, and the kinds tell their inputs
        // apart by that position.
        for (EntData* p : parents)
            EXPECT_EQ(LINK_AddPCLink(p, s, link, 0, 1), 1);
        return s;
    }
    SectionStruct set;
    SurfRules rules;
    std::vector<ASurfClass*> surfaces_;
};

} // namespace

TEST_F(SectionFitTest, FixedModeMakesEverySectionOnce) {
    set.sectionRule = StraightRule;
    set.fixedCount = 1;
    set.fixedSections = 50;
    EXPECT_EQ(SurfFit(&set), 1);
    ASSERT_EQ(set.sectionCount, 51);
    for (int i = 0; i <= 50; ++i)
        EXPECT_DOUBLE_EQ(set.params[i], i / 50.0) << i;
    // Fifty steps put neighbours 0.02 apart; 0.019 leaves room for rounding.
    ExpectOrdered(0.019);
}

TEST_F(SectionFitTest, ARuleThatNeverAnswersGivesNoSections) {
    set.sectionRule = NeverRule;
    EXPECT_EQ(SurfFit(&set), 0);
    EXPECT_EQ(set.sectionCount, 0);
    ASSERT_GE(calls.size(), 200u);
    // The start is searched upwards in steps of a tenth of the tolerance, 200 times.
    EXPECT_EQ(calls[0], 0.0);
    EXPECT_NEAR(calls[199], 199 * 0.0005, 1e-12);
    // After 200 misses ending at 0.0995 the next parameter jumps past 0.4, so the fine search from
    // the start has ended by then.
    EXPECT_GT(calls[200], 0.4);
}

TEST_F(SectionFitTest, AdaptiveFitsRefineOnlyWhereTheEdgesBend) {
    set.sectionRule = StraightRule;
    EXPECT_EQ(SurfFit(&set), 1);
    EXPECT_EQ(set.sectionCount, 3);
    // The set is used again below, so its curves are freed first and the count goes back to zero.
    SURFIT_DeleteSections(&set);
    EXPECT_EQ(set.sectionCount, 0);
    // A wavy start edge and a tolerance nothing meets: bounded by the limits.
    set.sectionRule = WavyRule;
    rules.tolerance = 1e-12;
    // A tolerance that cannot be met is not a failure. The fit stops at its limits, at most 199
    // sections and no two closer than 0.001, and still answers 1.
    EXPECT_EQ(SurfFit(&set), 1);
    EXPECT_GT(set.sectionCount, 3);
    EXPECT_LE(set.sectionCount, 199);
    ExpectOrdered(0.001);
}

TEST_F(SectionFitTest, EscapeDuringTheRefinementLeavesNoSections) {
    set.sectionRule = WavyRule;
    rules.tolerance = 1e-6;
    interruptAfter = 12;
    EXPECT_EQ(SurfFit(&set), 0);
    EXPECT_EQ(set.sectionCount, 0);
    // The slots themselves must be empty, not just the count zero, because TearDown passes this
    // same set to the deletion again.
    for (EntData* e : set.sections)
        EXPECT_EQ(e, nullptr);
}

TEST_F(SectionFitTest, RevolvedSectionsSearchTheirStartAndFollowTheAngle) {
    // The profile starts on the axis, where the radius is zero and there is no arc to make. At
    // parameter t its distance from the axis is 2t.
    LineClass* profile = Line(Pt3D(0, 0, 0), Pt3D(2, 0, 2));
    LineClass* axis = Line(Pt3D(0, 0, -5), Pt3D(0, 0, 5));
    rules.inputs[0] = profile;
    rules.inputs[1] = axis;
    rules.values[0] = 90.0;
    set.sectionRule = GetSORSection;
    EXPECT_EQ(SurfFit(&set), 1);
    ASSERT_GE(set.sectionCount, 3);
    // The first section is filed under 0 although it was made a little further on. In steps of
    // 0.0005, t = 0.0025 gives a radius of 0.005, which is not beyond the tolerance, and t = 0.003
    // gives 0.006, which lies between the two bounds below.
    EXPECT_EQ(set.params[0], 0.0);
    Pt3D start;
    static_cast<CurveClass*>(set.sections[0])->CalcOnePoint(1, 0.0, &start, nullptr);
    const double off = std::hypot(start.x, start.y);
    EXPECT_GT(off, 0.005);
    EXPECT_LT(off, 0.0065);
    // A negative angle turns the other way about the axis, by the same amount.
    struct Case {
        double angle, y;
    };
    // At t = 0.5 the profile is at (1, 0, 1), one unit from the axis. A quarter turn takes it to
    // (0, 1, 1), and the opposite turn to (0, -1, 1).
    for (const Case& c : {Case{90.0, 1.0}, Case{-90.0, -1.0}}) {
        SCOPED_TRACE(c.angle);
        rules.values[0] = c.angle;
        EntData* arc = Own(GetSORSection(0.5, &rules));
        ASSERT_NE(arc, nullptr);
        const Pt3D end = static_cast<CurveClass*>(arc)->CalcOnePoint(1.0);
        EXPECT_PT_NEAR(end, 0, c.y, 1, 1e-9);
    }
}

TEST_F(SectionFitTest, WidthTestsDifferByRule) {
    // Edges exactly one tolerance apart.
    rules.tolerance = 1.0;
    rules.inputs[0] = Line(Pt3D(0, 0, 0), Pt3D(0, 10, 0));
    rules.inputs[1] = Line(Pt3D(1, 0, 0), Pt3D(1, 10, 0));
    rules.inputs[2] = Line(Pt3D(0.5, 0, 50), Pt3D(0.5, 10, 50)); // rho 0.5 for kind 15
    rules.inputs[3] = Line(Pt3D(0.5, 0, 0), Pt3D(0.5, 10, 0));   // spine (kind 65)
    rules.inputs[4] = Line(Pt3D(0.5, 0, 0), Pt3D(0.5, 10, 0));   // spine (kind 15)
    // The width equals the tolerance exactly, and the flat rule still makes a section.
    EntData* flat = Own(GetPolyFlatSection(0.5, &rules));
    ASSERT_NE(flat, nullptr);
    EXPECT_PT_NEAR(static_cast<CurveClass*>(flat)->CalcOnePoint(0.0), 0, 5, 0, 1e-9);
    // The same slot means different things to the two rules, so it has to be changed between the
    // calls.
    rules.inputs[3] = Line(Pt3D(0.5, 0, 1), Pt3D(0.5, 10, 1)); // slope control (kind 15)
    // The conic rule wants the width to be greater than the tolerance: 1 against 1 gives nothing,
    // while 1 against 0.5 below gives a section.
    EXPECT_EQ(GetPolyRhoSCSection(0.5, &rules), nullptr);
    rules.tolerance = 0.5;
    EntData* conic = Own(GetPolyRhoSCSection(0.5, &rules));
    ASSERT_NE(conic, nullptr);
    EXPECT_PT_NEAR(static_cast<CurveClass*>(conic)->CalcOnePoint(1.0), 1, 5, 0, 1e-9);
}

TEST_F(SectionFitTest, KindsFindTheirInputsThroughTheParentLinks) {
    LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(0, 10, 0));
    LineClass* b = Line(Pt3D(1, 0, 0), Pt3D(1, 10, 0));
    LineClass* spare = Line(Pt3D(0, 0, 1), Pt3D(0, 10, 1));
    LineClass* spine = Line(Pt3D(0.5, 0, 0), Pt3D(0.5, 10, 0));
    ASurfClass* flat = Surface(65, LINK_POLY_SURF, {a, b, spare, spine});
    EXPECT_EQ(SURFIT_Sections(flat, &set), 1);
    // This is the count that 50 fixed steps give, although the test sets no mode itself.
    EXPECT_EQ(set.sectionCount, 51);
    EXPECT_EQ(set.startEdge, nullptr);
    EXPECT_EQ(set.endEdge, nullptr);
    for (int i = 0; i < set.sectionCount; ++i)
        EXPECT_EQ(set.sections[i]->m_flags.membership, 1) << i;
    SURFIT_DeleteSections(&set);
    // A missing input: nothing fitted.
    ASurfClass* lacking = Surface(65, LINK_POLY_SURF, {a, b, spine});
    EXPECT_EQ(SURFIT_Sections(lacking, &set), 0);
    EXPECT_EQ(set.sectionCount, 0);
    EXPECT_EQ(SURFIT_Sections(flat, nullptr), 0);
}

TEST_F(SectionFitTest, TwoRailProfilesMustTouchBothRails) {
    LineClass* rail1 = Line(Pt3D(0, 0, 0), Pt3D(0, 10, 0));
    LineClass* rail2 = Line(Pt3D(5, 0, 0), Pt3D(5, 10, 0));
    // The profile's ends lie only 0.002 above the rails, and that is already enough for the sweep
    // to be refused with one alert.
    Pt3D off[3] = {Pt3D(0, 0, 0.002), Pt3D(2.5, 0, 1), Pt3D(5, 0, 0.002)};
    CircleClass* away = Own(CIRCLE_Create3Pt(off, 2, nullptr, nullptr));
    ASSERT_NE(away, nullptr);
    ASurfClass* sweep = Surface(23, LINK_SWEEP_SURF, {rail1, rail2, away});
    EXPECT_EQ(SURFIT_Sections(sweep, &set), 0);
    EXPECT_EQ(set.sectionCount, 0);
    EXPECT_EQ(boxes.size(), 1u);
    // On the rails: sections along them (fixed mode preset by the caller).
    Pt3D on[3] = {Pt3D(0, 0, 0), Pt3D(2.5, 0, 1), Pt3D(5, 0, 0)};
    CircleClass* arc = Own(CIRCLE_Create3Pt(on, 2, nullptr, nullptr));
    ASurfClass* good = Surface(23, LINK_SWEEP_SURF, {rail1, rail2, arc});
    set.fixedCount = 1;
    set.fixedSections = 10;
    EXPECT_EQ(SURFIT_Sections(good, &set), 1);
    ASSERT_EQ(set.sectionCount, 11);
    // Still the one alert from the refused profile; the good one adds none.
    EXPECT_EQ(boxes.size(), 1u);
    // Section 5 of 10 steps is at t = 0.5, where the first rail is at (0, 5, 0), and the arc
    // starts on that rail.
    const Pt3D mid = static_cast<CurveClass*>(set.sections[5])->CalcOnePoint(0.0);
    EXPECT_NEAR(mid.y, 5.0, 1e-6);
}

TEST_F(SectionFitTest, ClosedTwoRailProfilesSpanTheRails) {
    // Rails 5 apart at t = 0, meeting at t = 1.
    rules.inputs[0] = Line(Pt3D(0, 0, 0), Pt3D(0, 10, 0));
    rules.inputs[1] = Line(Pt3D(5, 0, 0), Pt3D(0, 10, 0));
    struct Case {
        const char* name;
        EntData* profile;
        short type;
    };
    const Case cases[] = {
        {"full circle", Own(new CircleClass(Pt3D(2.5, 0, 0), 2.5, Pt3D(0, 1, 0))), ENT_CIRCLE},
        {"full ellipse",
         Own(new EllipseClass(Pt3D(2.5, 0, 0), Pt3D(2.5, 0, 0), Pt3D(0, 1, 0), 0.5, 0.0, 360.0, 2)),
         ENT_ELLIPSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rules.inputs[2] = c.profile;
        EntData* start = Own(GetSweep2Section2(0.0, &rules));
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(start->m_flags.type, c.type);
        // Across the chord from the first rail's start to its foot (4, 2, 0) on the second.
        double far = 0.0;
        // The reach is taken as a maximum because an ellipse gets that far only at the ends of its
        // long axis. The chord from (0, 0, 0) to (4, 2, 0) is the root of 20 long with its middle
        // at (2, 1, 0), so half of it is the root of 5, about 2.236.
        for (int k = 0; k < 16; ++k) {
            const Pt3D p = static_cast<CurveClass*>(start)->CalcOnePoint(k / 16.0);
            far = std::max(far, (p - Pt3D(2, 1, 0)).length());
        }
        EXPECT_NEAR(far, std::sqrt(5.0), 1e-3);
        EntData* end = Own(GetSweep2Section2(1.0, &rules));
        ASSERT_NE(end, nullptr);
        // At t = 1 both rails are at (0, 10, 0), so there is no chord to scale to and a closed
        // profile also shrinks to a point entity.
        EXPECT_EQ(end->m_flags.type, ENT_POINT);
    }
}

TEST_F(SectionFitTest, TangentFitsNeedTheNamedEdgesOfBothSurfaces) {
    auto* first = new ASurfClass();
    auto* second = new ASurfClass();
    surfaces_.push_back(first);
    surfaces_.push_back(second);
    LineClass* edge = Line(Pt3D(0, 0, 0), Pt3D(0, 10, 0));
    edge->EdgeId(7);
    first->m_edgeCurves.push_back({edge, 0, 0});
    LineClass* rho = Line(Pt3D(0, 0, 50), Pt3D(0, 10, 50));
    LineClass* spine = Line(Pt3D(0.5, 0, 0), Pt3D(0.5, 10, 0));
    ASurfClass* blend = Surface(56, LINK_POLY_SURF, {first, second, rho, spine});
    // The edges are named by number, one for each surface. The first surface does hold an edge 7,
    // so the refusal below comes from the second one alone.
    blend->m_constructDoubles[2] = 7.0;
    blend->m_constructDoubles[3] = 8.0; // not an edge of the second surface
    EXPECT_EQ(SURFIT_Sections(blend, &set), 0);
    EXPECT_EQ(set.sectionCount, 0);
    EXPECT_EQ(GetSpringCurve(first, 7), edge);
    EXPECT_EQ(GetSpringCurve(second, 8), nullptr);
    first->m_edgeCurves.clear(); // the line belongs to the test
}
