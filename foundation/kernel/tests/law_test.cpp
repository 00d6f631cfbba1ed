// Law expressions and edges along them.

#include <cmath>
#include <string>

#include "foundation/kernel/api_law.h"
#include "foundation/kernel/law_expr.h"
#include "foundation/kernel/tests/curve_test_util.h"

namespace {

using LawTest = KernelTest;

// A plain TEST without the fixture: parsing and evaluating a law is done here with no modeller
// session running.
TEST(LawExpression, Evaluates) {
    struct Case {
        const char* text;
        double x;
        double expected[3];
    };
    // The expected values fix the grammar. Powers group from the right, 2^3^2 = 2^9 = 512; the
    // minus applies after the power, so -x^2 at 3 is -9; log is to base 10 and ln natural, so
    // log(1000)+ln(e) = 3+1 = 4. Function names may be in capitals, and a missing third component
    // is 0.
    const Case cases[] = {
        {"vec(x, 2*x, 3)", 2.0, {2, 4, 3}},
        {"VEC(cos(x), sin(x))", 0.0, {1, 0, 0}},
        {"vec(x^2, -x^2, 1e1 + .5)", 3.0, {9, -9, 10.5}},
        {"vec(2^3^2, (1+2)*3-4/2, -(-x))", 1.5, {512, 7, 1.5}},
        {"vec(sqrt(16), abs(-2), log(1000)+ln(e))", 0.0, {4, 2, 4}},
        {"vec(pi, t, 0)", 0.25, {3.14159265358979323846, 0.25, 0}},
        {"x*x", 3.0, {3, 9, 0}}, // a scalar law runs along x
    };
    for (const Case& c : cases) {
        std::string why;
        const auto law = law_expression::parse(c.text, &why);
        ASSERT_TRUE(law) << c.text << ": " << why;
        double p[3];
        ASSERT_TRUE(law->evaluate(c.x, p)) << c.text;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(p[i], c.expected[i], 1e-12) << c.text << " component " << i;
    }
}

TEST(LawExpression, RefusesWhatIsNotALaw) {
    const char* bad[] = {"",           "vec(",  "vec(x)",       "vec(x,x,x,x)", "vec(x,,x)",
                         "foo(x)",     "sin x", "vec(x, y, 0)", "(x",           "x)",
                         "vec(x,x) z", "1.2.3", "vec(x, sin(x)"};
    for (const char* text : bad) {
        // A new string for each text, so a reason left by the previous refusal cannot pass for
        // this one's.
        std::string why;
        EXPECT_FALSE(law_expression::parse(text, &why)) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
    // Deep nesting and long texts are refused, not recursed into.
    EXPECT_FALSE(law_expression::parse(std::string(10000, '(') + "x" + std::string(10000, ')')));
    EXPECT_FALSE(law_expression::parse(std::string(3000, '-') + "x"));
    EXPECT_FALSE(law_expression::parse("x+" + std::string(5000, '1')));
    // Values that are not finite are refused at evaluation.
    const auto law = law_expression::parse("vec(x, 1/x, sqrt(x))");
    // At 0 the quotient 1/x has no finite value, at -1 the square root has none, and at 4 all
    // three components do: (4, 0.25, 2). One bad component refuses the whole point.
    ASSERT_TRUE(law);
    double p[3];
    EXPECT_FALSE(law->evaluate(0.0, p));
    EXPECT_FALSE(law->evaluate(-1.0, p));
    EXPECT_TRUE(law->evaluate(4.0, p));
}

// The edge's parameter is the law's x, so both can be compared at the same number. The range 4 pi
// makes two turns and ends at height 4 pi / 10 = 0.4 pi. Points between may be off by 1e-5, the
// ends only by 1e-9.
TEST_F(LawTest, EdgeFollowsTheLaw) {
    EDGE* helix = nullptr;
    ASSERT_TRUE(api_edge_law("vec(cos(x), sin(x), x/10)", 0, 4 * kPi, helix).ok());
    ASSERT_TRUE(helix && helix->geometry());
    for (int i = 0; i <= 100; ++i) {
        const double x = 4 * kPi * i / 100;
        const SPAposition p = helix->geometry()->eval_position(x);
        EXPECT_POS_NEAR(p, std::cos(x), std::sin(x), x / 10, 1e-5);
    }
    EXPECT_POS_NEAR(helix->start_pos(), 1, 0, 0, 1e-9);
    EXPECT_POS_NEAR(helix->end_pos(), 1, 0, 0.4 * kPi, 1e-9);
    api_del_entity(helix);
}

// In order: a text that does not parse, an empty range, a law that stays at one point, a pole at
// 0.5 inside the range, and no text at all, which has an error number of its own. The edge pointer
// must still be null after all five.
TEST_F(LawTest, EdgeRefusesBadLawsAndRanges) {
    EDGE* e = nullptr;
    outcome r = api_edge_law("vec(x, ", 0, 1, e);
    EXPECT_EQ(r.error_number(), BAD_ARGUMENT);
    EXPECT_FALSE(r.detail().empty());
    EXPECT_EQ(api_edge_law("vec(x, 0, 0)", 1, 1, e).error_number(), BAD_ARGUMENT);
    EXPECT_EQ(api_edge_law("vec(1, 1, 1)", 0, 1, e).error_number(), BAD_ARGUMENT);
    EXPECT_EQ(api_edge_law("vec(x, 1/(x-0.5), 0)", 0, 1, e).error_number(), BAD_ARGUMENT);
    EXPECT_EQ(api_edge_law(nullptr, 0, 1, e).error_number(), NULL_ARGUMENT);
    EXPECT_EQ(e, nullptr);
}

} // namespace
