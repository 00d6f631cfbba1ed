/*
 * Pins down the limits and special results of the scalar math helpers, above all where they differ
 * from the standard library. The tables evaluate the helpers while they are being built, and a
 * loop then compares each result and prints the row's label on failure. The linear solver is
 * checked both by known solutions and by substituting its answer back.
 */
#include "foundation/geometry/mathu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kPi = 3.14159265358979323846;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(MathuTolerance, PredicatesAtTheirLimits) {
    // ValChanged holds from its limit on and ValIsZero only below it, so the two stay
    // complementary at 1e-8 itself. The f suffix selects float versions with coarser limits. NaN
    // compares false with everything, so ValIsZero cannot be a plain "size below limit" test;
    // rewriting it that way would flip the NaN rows.
    struct Case {
        const char* what;
        short got;
        short want;
    } cases[] = {
        {"ValChanged limit is inclusive", MATHU_ValChanged(0.0, 1e-8), 1},
        {"ValChanged below limit", MATHU_ValChanged(0.0, 9.9e-9), 0},
        {"ValIsZero at limit", MATHU_ValIsZero(1e-8), 0},
        {"ValIsZero below limit", MATHU_ValIsZero(9.9e-9), 1},
        {"float ValChanged within 1e-4", MATHU_ValChanged(1.0f, 1.00005f), 0},
        {"float ValChanged beyond 1e-4", MATHU_ValChanged(1.0f, 1.0002f), 1},
        {"float ValIsZero", MATHU_ValIsZero(5e-5f), 1},
        {"AngleChanged beyond 3.6e-5", MATHU_AngleChanged(10.0, 10.00004), 1},
        {"AngleChanged within", MATHU_AngleChanged(10.0, 10.00003), 0},
        {"float AngleChanged", MATHU_AngleChanged(1.0f, 1.0001f), 1},
        {"AngleIsZero", MATHU_AngleIsZero(3.5e-5), 1},
        {"AngleIsZero at limit", MATHU_AngleIsZero(3.6e-5), 0},
        {"float AngleIsZero", MATHU_AngleIsZero(1e-5f), 1},
        {"ScalarChanged", MATHU_ScalarChanged(1.0, 1.5, 0.5), 1},
        {"ScalarChanged within", MATHU_ScalarChanged(1.0, 1.4, 0.5), 0},
        {"float ScalarChanged", MATHU_ScalarChanged(1.0f, 1.4f, 0.5f), 0},
        {"NaN difference never changed", MATHU_ValChanged(kNaN, 1.0), 0},
        {"NaN angle never changed", MATHU_AngleChanged(kNaN, 1.0), 0},
        {"NaN always zero", MATHU_ValIsZero(kNaN), 1},
        {"NaN angle always zero", MATHU_AngleIsZero(kNaN), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(MathuGuards, ExactValuesAtTheGuards) {
    // Arguments outside the domain give a fixed finite result instead of NaN or infinity. For
    // pow(0, 0) both the tiny-base and the tiny-exponent rule apply, and the base wins with 0,
    // where std::pow gives 1. Likewise atan2(0, 0) is pi/2, where std::atan2 gives 0.
    struct Case {
        const char* what;
        double got;
        double want;
    } cases[] = {
        {"sqrt below guard", MATHU_sqrt(9e-15), 0.0},
        {"sqrt negative", MATHU_sqrt(-4.0), 0.0},
        {"sqrt", MATHU_sqrt(4.0), 2.0},
        {"cos tiny", MATHU_cos(1e-15), 1.0},
        {"sin tiny", MATHU_sin(1e-15), 0.0},
        {"tan tiny", MATHU_tan(-1e-15), 0.0},
        {"asin above 1", MATHU_asin(1.5), kPi / 2},
        {"asin below -1", MATHU_asin(-3.0), -kPi / 2},
        {"asin tiny", MATHU_asin(1e-15), 0.0},
        {"acos above 1", MATHU_acos(1.0000001), 0.0},
        {"acos below -1", MATHU_acos(-2.0), kPi},
        {"acos tiny", MATHU_acos(1e-15), kPi / 2},
        {"atan2 (0,0)", MATHU_atan2(0.0, 0.0), kPi / 2},
        {"log zero", MATHU_log(0.0), 1e-14},
        {"log negative", MATHU_log(-5.0), 1e-14},
        {"log e", MATHU_log(std::exp(1.0)), 1.0},
        {"pow 0^0", MATHU_pow(0.0, 0.0), 0.0},
        {"pow tiny exponent", MATHU_pow(2.0, 1e-15), 1.0},
        {"pow tiny base", MATHU_pow(1e-15, 2.0), 0.0},
        {"pow", MATHU_pow(2.0, 10.0), 1024.0},
        {"floor", MATHU_floor(-2.5), -3.0},
        {"ceiling", MATHU_ceiling(-2.5), -2.0},
        {"round half up", MATHU_round(2.5), 3.0},
        {"round half away from zero", MATHU_round(-2.5), -3.0},
        {"round below half", MATHU_round(2.4999), 2.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.got, c.want) << c.what;
}

TEST(MathuGuards, Atan2NeverGivesMinusPiForZeroY) {
    // On the negative X axis, y = 0 gives +pi, while y = -1e-15 keeps its sign and gives about
    // -pi.
    EXPECT_NEAR(MATHU_atan2(0.0, -1.0), kPi, 1e-13);
    EXPECT_GT(MATHU_atan2(0.0, -1.0), 0.0);
    EXPECT_NEAR(MATHU_atan2(-1e-15, -1.0), -kPi, 1e-13);
    EXPECT_DOUBLE_EQ(MATHU_atan2(1.0, 1e-15), kPi / 2);
}

TEST(MathuRounding, TruncKeepsTheSignInTheFraction) {
    double frac = 0;
    // The parts add up to the input: -2 + -0.75 = -2.75. Flooring would give -3 and 0.25. The
    // fraction pointer may be null.
    EXPECT_DOUBLE_EQ(MATHU_trunc(-2.75, &frac), -2.0);
    EXPECT_DOUBLE_EQ(frac, -0.75);
    EXPECT_DOUBLE_EQ(MATHU_trunc(3.5, nullptr), 3.0);
}

TEST(MathuCosSin, QuarterTurnsAreExact) {
    // Angles are in turns, so 0.25 is 90 degrees, and whole turns drop out: -1.75 is the same as
    // 0.25.
    struct Case {
        double turns, c, s;
    } cases[] = {
        {0.0, 1, 0},  {0.25, 0, 1},  {-0.25, 0, -1}, {0.5, -1, 0},
        {1.5, -1, 0}, {0.75, 0, -1}, {3.0, 1, 0},    {-1.75, 0, 1},
    };
    for (const Case& k : cases) {
        // No sine or cosine can be 9, so an output left unwritten fails.
        double c = 9, s = 9;
        MATHU_CosSin(k.turns, &c, &s);
        EXPECT_EQ(c, k.c) << k.turns;
        EXPECT_EQ(s, k.s) << k.turns;
    }
    double c = 0, s = 0;
    MATHU_CosSin(0.25, &c, &s);
    // EXPECT_EQ takes -0.0 and 0.0 as equal, so the loop above cannot see this sign.
    EXPECT_TRUE(std::signbit(c)); // the quadrant swap gives -sin(0)

    MATHU_CosSin(1.0 / 12.0, &c, &s); // 30 degrees
    EXPECT_NEAR(c, std::sqrt(3.0) / 2, 1e-15);
    EXPECT_NEAR(s, 0.5, 1e-15);
    MATHU_CosSin(-1.0 / 8.0, &c, &s); // -45 degrees
    EXPECT_NEAR(c, std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(s, -std::sqrt(0.5), 1e-15);
}

TEST(MathuLinear, DeterminantAndCramer) {
    double a[3] = {1, 2, 3}, b[3] = {4, 5, 6}, c[3] = {7, 8, 10};
    EXPECT_DOUBLE_EQ(MATHU_Determinant(a, b, c), -3.0);

    // The vectors are columns: the system solved is x[0]*a + x[1]*b + x[2]*c + d = 0, so d holds
    // the negated right-hand side.
    double ex[3] = {1, 0, 0}, ey[3] = {0, 1, 0}, ez[3] = {0, 0, 1}, d[3] = {-1, -2, -3};
    double x[3] = {0, 0, 0};
    EXPECT_EQ(MATHU_LinSysEqu3(ex, ey, ez, d, x), 1);
    EXPECT_DOUBLE_EQ(x[0], 1.0);
    EXPECT_DOUBLE_EQ(x[1], 2.0);
    EXPECT_DOUBLE_EQ(x[2], 3.0);

    // A general system, checked by substituting the solution back.
    double ca[3] = {2, 1, 0}, cb[3] = {1, 0, 1}, cc[3] = {0, -1, 1}, cd[3] = {-5, 0, -4};
    // By hand, 2x + y = 5, x - z = 0 and y + z = 4 give (1, 3, 1).
    ASSERT_EQ(MATHU_LinSysEqu3(ca, cb, cc, cd, x), 1);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(x[0] * ca[k] + x[1] * cb[k] + x[2] * cc[k] + cd[k], 0.0, 1e-12);
}

TEST(MathuLinear, SingularSystemsLeaveTheResultUnwritten) {
    // With two equal columns only x[0] + x[1] counts. For d = (2, 4, 6) a sum of -2 satisfies
    // every row, hence -1. For d = (1, 0, 0) the first row needs -1 and the second 0, hence 0. The
    // 7s must survive both calls.
    double a[3] = {1, 2, 3}, c[3] = {0, 0, 1};
    double x[3] = {7, 7, 7};
    // a = b with d in their span: dependent.
    double dDep[3] = {2, 4, 6};
    EXPECT_EQ(MATHU_LinSysEqu3(a, a, c, dDep, x), -1);
    // a = b with d outside: contradictory.
    double dBad[3] = {1, 0, 0};
    EXPECT_EQ(MATHU_LinSysEqu3(a, a, c, dBad, x), 0);
    EXPECT_EQ(x[0], 7);
    EXPECT_EQ(x[1], 7);
    EXPECT_EQ(x[2], 7);
}

} // namespace
