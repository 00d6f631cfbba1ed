// Our solver against libslvs on random chains of lines and arcs: the same degrees of freedom,
// and for fully constrained chains the same solution.
#include "modeling/dcm/tests/slvs_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Solves the same random chain with both solvers, for sixty fixed seeds, and requires matching
// degrees of freedom. Vertices and arc centres are compared only where the chain is fully
// determined, since a chain with freedom left has many valid solutions. The seed fixes the chain
// and the starting noise, so a failing trace can be replayed.
TEST(DcmOracle, RandomChainsOfLinesAndArcsAgreeWithLibslvs) {
    int compared = 0, solutions = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::mt19937 rng(seed);
        const int n = 3 + int(rng() % 5);
        const int drop = int(rng() % 3);
        const dcmtest::Chain chain = dcmtest::RandomChain(rng, n, seed % 3 == 0 ? 0.0 : 0.4, drop);
        SCOPED_TRACE("seed " + std::to_string(seed) + " edges " + std::to_string(n) + " drop " +
                     std::to_string(drop));
        // Equal seeds give both builders the same random sequence without sharing one generator's
        // state.
        std::mt19937 j1(seed * 7), j2(seed * 7);
        dcm::System ours = dcmtest::OurChain(chain, 0.01, j1);
        dcmtest::SlvsSketch theirs;
        dcmtest::SlvsChain(chain, 0.01, j2, theirs);
        const dcm::SolveReport r = ours.Solve();
        ASSERT_EQ(theirs.Solve(), SLVS_RESULT_OKAY);
        ASSERT_EQ(r.result, dcm::Result::Solved);
        EXPECT_EQ(r.dof, theirs.sys.dof);
        ++compared;
        if (drop != 0 || theirs.sys.dof != 0) continue;
        ++solutions;
        for (size_t i = 0; i < chain.N(); ++i) {
            const auto p = ours.PointOf(int(i), dcm::kStart);
            EXPECT_NEAR(p[0], theirs.ParamOf(theirs.vertex[i], 0), 1e-9) << "vertex " << i;
            EXPECT_NEAR(p[1], theirs.ParamOf(theirs.vertex[i], 1), 1e-9) << "vertex " << i;
            // A zero centre handle marks an edge with no centre to compare.
            if (theirs.centre[i]) {
                const auto c = ours.PointOf(int(i), dcm::kCentre);
                EXPECT_NEAR(c[0], theirs.ParamOf(theirs.centre[i], 0), 1e-9) << "centre " << i;
                EXPECT_NEAR(c[1], theirs.ParamOf(theirs.centre[i], 1), 1e-9) << "centre " << i;
            }
        }
    }
    EXPECT_EQ(compared, 60);
    // Guards against the skip above leaving almost no solutions compared.
    EXPECT_GT(solutions, 10);
}

} // namespace
