// Our solver against libslvs on random chains of lines and arcs: the same degrees of freedom,
// and for fully constrained chains the same solution; fully defined tangent chains and long
// staircases to 1e-9; and the judgement of a redundant but consistent sketch.
#include "model/sketchsolver/tests/slvs_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

TEST(DcmOracle, RandomChainsOfLinesAndArcsAgreeWithLibslvs) {
    int compared = 0, solutions = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::mt19937 rng(seed);
        // This gives 3 to 7 edges and, below, 0 to 2 left-out distances. Every draw comes from the
        // seeded generator, so a seed named in a failure rebuilds the same chain.
        const int n = 3 + int(rng() % 5);
        const int drop = int(rng() % 3);
        // Every third seed makes a chain of lines alone; in the others an edge after the first is
        // an arc with probability 0.4.
        const dcmtest::Chain chain = dcmtest::RandomChain(rng, n, seed % 3 == 0 ? 0.0 : 0.4, drop);
        SCOPED_TRACE("seed " + std::to_string(seed) + " edges " + std::to_string(n) + " drop " +
                     std::to_string(drop));
        // Two generators with equal seeds give both builders the same jitter in the same order, so
        // both solvers start from the same vertices. Distances also admit mirrored shapes, and
        // starting alike keeps the two solutions comparable.
        std::mt19937 j1(seed * 7), j2(seed * 7);
        dcm::System ours = dcmtest::OurChain(chain, 0.01, j1);
        dcmtest::SlvsSketch theirs;
        dcmtest::SlvsChain(chain, 0.01, j2, theirs);
        const dcm::SolveReport r = ours.Solve();
        ASSERT_EQ(theirs.SolveToPrecision(), SLVS_RESULT_OKAY);
        ASSERT_EQ(r.result, dcm::Result::Solved);
        // The count on the libslvs side is filled in by the solve above, so it must not be read
        // earlier.
        EXPECT_EQ(r.dof, theirs.sys.dof);
        ++compared;
        // With freedom left, each solver may stop at a different valid shape, so positions are
        // compared only for chains with nothing left out. A chain of n vertices has 2n
        // coordinates, three of them held by the fixed vertex and the horizontal edge, and 2n - 3
        // distances: for n = 5, five edges and two diagonals make 7.
        if (drop != 0 || theirs.sys.dof != 0) continue;
        ++solutions;
        for (size_t i = 0; i < chain.N(); ++i) {
            const auto p = ours.PointOf(int(i), dcm::kStart);
            EXPECT_NEAR(p[0], theirs.ParamOf(theirs.vertex[i], 0), 1e-9) << "vertex " << i;
            EXPECT_NEAR(p[1], theirs.ParamOf(theirs.vertex[i], 1), 1e-9) << "vertex " << i;
            // Entity handles start at 1, so a centre of 0 marks an edge that is a line and has
            // none.
            if (theirs.centre[i]) {
                const auto c = ours.PointOf(int(i), dcm::kCentre);
                EXPECT_NEAR(c[0], theirs.ParamOf(theirs.centre[i], 0), 1e-9) << "centre " << i;
                EXPECT_NEAR(c[1], theirs.ParamOf(theirs.centre[i], 1), 1e-9) << "centre " << i;
            }
        }
    }
    EXPECT_EQ(compared, 60);
    // The skip above could leave the position checks unused without any failure; this demands that
    // enough chains reached them.
    EXPECT_GT(solutions, 10);
}

TEST(DcmOracle, FullyDefinedSketchesSolveToWhereLibslvsPutsThem) {
    struct Case {
        std::string name;
        std::function<void(dcmtest::Twin&)> build;
    };
    const double q = M_PI / 2;
    const Case cases[] = {
        {"line, arc and line turning a right angle",
         [q](dcmtest::Twin& t) {
             // The figures are slightly off the answer, so that there is work to do. The exact
             // sketch runs from (0, 0) to (4, 0), round the centre (4, 1) with radius 1 to (5, 1),
             // and up to (5, 4).
             const int l0 = t.Line(0, 0, 4.01, 0.02), arc = t.Arc(4.02, 1.01, 1.02, -q, 0.01),
                       l1 = t.Line(5.01, 1.02, 4.98, 4);
             t.FixStart(l0);
             t.Horizontal(l0);
             t.Length(l0, 4);
             t.Coincident(l0, dcm::kEnd, arc, dcm::kStart);
             t.Tangent(l0, dcm::kEnd, arc, dcm::kStart);
             t.Diameter(arc, 2);
             t.Coincident(arc, dcm::kEnd, l1, dcm::kStart);
             // Tangent takes the line first whatever the order along the chain, so here the line's
             // start comes before the arc's end.
             t.Tangent(l1, dcm::kStart, arc, dcm::kEnd);
             t.Vertical(l1);
             t.Length(l1, 3);
         }},
        {"line, arc and line turning 135 degrees",
         [q](dcmtest::Twin& t) {
             // An anticlockwise arc heads 90 degrees ahead of its radius. Ending at -90 + 135 = 45
             // degrees it leaves in the direction of 135 degrees, the angle demanded of the last
             // line below.
             const double a1 = -q + 3 * M_PI / 4;
             const double ex = 4 + 1.5 * std::cos(a1), ey = 1.5 + 1.5 * std::sin(a1);
             const int l0 = t.Line(0, 0, 3.98, 0.01), arc = t.Arc(4.01, 1.49, 1.51, -q, a1 + 0.02),
                       l1 = t.Line(ex, ey, ex - 2.1, ey + 2.2);
             t.FixStart(l0);
             t.Horizontal(l0);
             t.Length(l0, 4);
             t.Coincident(l0, dcm::kEnd, arc, dcm::kStart);
             t.Tangent(l0, dcm::kEnd, arc, dcm::kStart);
             t.Diameter(arc, 3);
             t.Coincident(arc, dcm::kEnd, l1, dcm::kStart);
             t.Tangent(l1, dcm::kStart, arc, dcm::kEnd);
             t.Angle(l0, l1, 3 * M_PI / 4);
             t.Length(l1, 3);
         }},
        {"line, two arcs and line in an S",
         [q](dcmtest::Twin& t) {
             // Up round the first arc, then on round the second the other way, which runs
             // anticlockwise from the last line back to the first arc.
             const int l0 = t.Line(0, 0, 2, 0.01), a = t.Arc(2.01, 1, 1, -q, 0.02),
                       b = t.Arc(4.01, 1.01, 1.02, q + 0.01, M_PI - 0.02),
                       l1 = t.Line(4, 2.01, 6, 2.02);
             t.FixStart(l0);
             t.Horizontal(l0);
             t.Length(l0, 2);
             t.Coincident(l0, dcm::kEnd, a, dcm::kStart);
             t.Tangent(l0, dcm::kEnd, a, dcm::kStart);
             t.Diameter(a, 2);
             // The second arc is stored anticlockwise, from the last line back to the first arc,
             // so the two arcs meet end to end and the line joins at its start.
             t.Coincident(a, dcm::kEnd, b, dcm::kEnd);
             t.ArcTangent(a, dcm::kEnd, b, dcm::kEnd);
             t.Diameter(b, 2);
             t.Coincident(b, dcm::kStart, l1, dcm::kStart);
             t.Tangent(l1, dcm::kStart, b, dcm::kStart);
             t.Horizontal(l1);
             t.Length(l1, 2);
             // Without this, both arcs could turn by any equal angle and the last line would still
             // be horizontal, leaving one freedom. At a quarter turn each, the last line starts at
             // (4, 2), which is sqrt(16 + 4) from the origin.
             t.Distance(l0, dcm::kStart, l1, dcm::kStart, std::sqrt(20.0));
         }},
        {"staircase of 400 lines", [](dcmtest::Twin& t) { dcmtest::Staircase(t, 400); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        dcmtest::Twin t;
        c.build(t);
        const dcm::SolveReport r = t.ours.Solve();
        ASSERT_EQ(t.theirs.SolveToPrecision(), SLVS_RESULT_OKAY);
        ASSERT_EQ(r.result, dcm::Result::Solved);
        EXPECT_EQ(t.theirs.sys.dof, 0);
        EXPECT_EQ(r.dof, 0);
        for (dcm::Curve const& k : t.ours.Curves())
            EXPECT_NE(k.state, dcm::kUnder);
        // The difference covers starts, ends and arc centres, so an arc that meets its neighbours
        // but has its centre elsewhere would still fail.
        EXPECT_LT(t.Difference(), 1e-9);
    }
}

TEST(DcmOracle, ALongStaircaseWithFreeStepsHasTheDegreesOfFreedomLibslvsFinds) {
    dcmtest::Twin t;
    dcmtest::Staircase(t, 300, 10);
    const dcm::SolveReport r = t.ours.Solve();
    // One solve is enough here, since only the degrees of freedom are compared and not positions
    // to 1e-9.
    ASSERT_EQ(t.theirs.Solve(), SLVS_RESULT_OKAY);
    ASSERT_EQ(r.result, dcm::Result::Solved);
    EXPECT_EQ(r.dof, t.theirs.sys.dof);
    EXPECT_EQ(r.dof, 30);
    // Each free step and what rides on it is under-defined; what comes before the first is not.
    auto const& curves = t.ours.Curves();
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(curves[size_t(i)].state, dcm::kFull) << i;
    for (int i = 9; i < 300; ++i)
        EXPECT_EQ(curves[size_t(i)].state, dcm::kUnder) << i;
}

TEST(DcmOracle, ARedundantButConsistentRectangleSolvesAndShowsOverDefined) {
    // Both horizontals, both verticals and the bottom fixed: the bottom's horizontal repeats
    // what the fixed constraint holds. libslvs calls that inconsistent and solves nothing; the
    // sketch here keeps solving, and the curves the repeated set holds show over-defined.
    dcmtest::Twin t;
    const int bottom = t.Line(0, 0, 4, 0), right = t.Line(4, 0, 4, 2), top = t.Line(4, 2, 0, 2),
              left = t.Line(0, 2, 0, 0);
    const int ring[] = {bottom, right, top, left};
    for (int i = 0; i < 4; ++i)
        t.Coincident(ring[i], dcm::kEnd, ring[(i + 1) % 4], dcm::kStart);
    t.Horizontal(bottom);
    t.Horizontal(top);
    t.Vertical(right);
    t.Vertical(left);
    // Our side holds the whole line with one constraint, while libslvs needs one for each end
    // point. The two are therefore added separately and not through a call that builds both.
    t.Ours(dcm::kFixed, bottom, -1, dcm::kWhole, dcm::kWhole, -1.0);
    t.theirs.Constrain(SLVS_C_WHERE_DRAGGED, 0, t.curves[size_t(bottom)].start, 0, 0, 0);
    t.theirs.Constrain(SLVS_C_WHERE_DRAGGED, 0, t.curves[size_t(bottom)].end, 0, 0, 0);
    EXPECT_EQ(t.theirs.Solve(), SLVS_RESULT_INCONSISTENT);

    // The width is held at 4, so only the height can follow the drag to 3; the x of 5 is not
    // reached.
    t.ours.Drag(top, dcm::kStart, 5, 3);
    const dcm::SolveReport r = t.ours.Solve();
    ASSERT_EQ(r.result, dcm::Result::Solved);
    // Eight rows of coincidence, four of direction and four of the fixed bottom make 16 on 16
    // unknowns. One repeats the others, so 15 count and one freedom is left.
    EXPECT_EQ(r.dof, 1) << "the height is left";
    EXPECT_NEAR(t.ours.PointOf(top, dcm::kStart)[1], 3, 1e-9);
    EXPECT_NEAR(t.ours.PointOf(top, dcm::kStart)[0], 4, 1e-9);
    // Both partners of the repetition are marked, the horizontal and the fixed constraint on the
    // bottom, whichever was added first. The horizontal on the top must stay unmarked, which is
    // why the curve is tested as well as the kind.
    for (dcm::Constraint const& c : t.ours.Constraints())
        EXPECT_EQ(c.redundant,
                  (c.kind == dcm::kFixed || c.kind == dcm::kHorizontal) && c.a == bottom)
            << c.kind << " on " << c.a;
    EXPECT_EQ(t.ours.Curves()[size_t(bottom)].state, dcm::kOver);
    // The right side touches the over-defined bottom but is no part of the repeated set; its
    // length is still free.
    EXPECT_EQ(t.ours.Curves()[size_t(right)].state, dcm::kUnder);
}

} // namespace
