// Edges from curve data: lines, arcs, ellipses, the conic, interpolating cubics, control-point
// B-splines and their knots, Bezier curves; copies, spline forms, arc-length forms, smoothness.

#include <BRep_Tool.hxx>
#include <Geom_BSplineCurve.hxx>

#include "foundation/kernel/occ_curve.h"
#include "foundation/kernel/tests/curve_test_util.h"

namespace {

using EdgeTest = KernelTest;

TEST_F(EdgeTest, ConicShoulderFollowsRho) {
    // The quarter from (1, 0) to (0, 1) with its apex at (1, 1): the midpoint of the conic is
    // M + rho (S - M), M = (0.5, 0.5).
    const struct {
        // The midpoint works out as 0.5 + 0.5 * rho in both x and y: rho 0.2 gives 0.6, and 0.414
        // gives 0.707.
        double rho;
        double mid;
    } cases[] = {{0.414, 0.707}, {0.001, 0.5005}, {0.5, 0.75}, {0.999, 0.9995}, {0.2, 0.6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rho);
        EDGE* e = nullptr;
        // Both tangents point from their end of the curve to the apex (1, 1). The second therefore
        // runs against the curve's own direction at its end.
        ASSERT_TRUE(api_mk_ed_conic(SPAposition(1, 0, 0), SPAunit_vector(0, 1, 0),
                                    SPAposition(0, 1, 0), SPAunit_vector(1, 0, 0), c.rho, e)
                        .ok());
        const curve* g = e->geometry();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->type(), intcurve_type);
        EXPECT_DOUBLE_EQ(e->start_param(), 0.0);
        EXPECT_DOUBLE_EQ(e->end_param(), 1.0);
        EXPECT_POS_NEAR(g->eval_position(0.5), c.mid, c.mid, 0, 1e-12);
        EXPECT_POS_NEAR(e->start_pos(), 1, 0, 0, 1e-12);
        EXPECT_POS_NEAR(e->end_pos(), 0, 1, 0, 1e-12);
        // Tangent at the ends towards the apex.
        EXPECT_NEAR(g->eval_direction(0).y(), 1.0, 1e-12);
        // The curve leaves its end along -x, the reverse of the (1, 0, 0) passed in.
        EXPECT_NEAR(g->eval_direction(1).x(), -1.0, 1e-12);
        bs3_curve bs = static_cast<const intcurve*>(g)->cur();
        EXPECT_EQ(bs3_curve_degree(bs), 2);
        // At rho = 0.5 the conic is a parabola, which a polynomial of degree 2 can carry; for the
        // other values the curve has to be rational.
        EXPECT_TRUE(bs3_curve_rational(bs) || c.rho == 0.5);
    }
    // rho' = sqrt 2 - 1 is the exact circular quarter.
    EDGE* q = nullptr;
    ASSERT_TRUE(api_mk_ed_conic(SPAposition(1, 0, 0), SPAunit_vector(0, 1, 0), SPAposition(0, 1, 0),
                                SPAunit_vector(1, 0, 0), std::sqrt(2.0) - 1, q)
                    .ok());
    for (double t = 0; t <= 1.0; t += 0.05) {
        // This rho puts the midpoint at 0.5 + 0.5 * 0.41421 = 0.70711 = cos 45 degrees. The
        // samples between show that the whole quarter keeps to the unit circle, not just its ends
        // and middle.
        EXPECT_NEAR(distance_to_point(q->geometry()->eval_position(t), SPAposition(0, 0, 0)), 1.0,
                    1e-12);
    }
}

TEST_F(EdgeTest, ConicRefusesWhatIsNoConic) {
    EDGE* e = nullptr;
    const SPAposition p0(1, 0, 0), p1(0, 1, 0);
    const SPAunit_vector up(0, 1, 0), left(1, 0, 0);
    // Rho lies strictly between 0 and 1. At 0 the curve would flatten to its chord and at 1 it
    // would run into the apex.
    EXPECT_EQ(api_mk_ed_conic(p0, up, p1, left, 0.0, e).error_number(), BAD_ARGUMENT);
    EXPECT_EQ(api_mk_ed_conic(p0, up, p1, left, 1.0, e).error_number(), BAD_ARGUMENT);
    // Parallel tangents, tangents pointing away from their meeting point, skew tangents.
    EXPECT_EQ(api_mk_ed_conic(p0, up, p1, up, 0.4, e).error_number(), BAD_ARGUMENT);
    // From (1, 0) pointing down, the tangent line still passes through (1, 1), but behind the
    // start, so no apex lies ahead.
    EXPECT_EQ(api_mk_ed_conic(p0, SPAunit_vector(0, -1, 0), p1, left, 0.4, e).error_number(),
              BAD_ARGUMENT);
    // The second tangent climbs out of the plane z = 0: it reaches x = 1 at height 1, where the
    // first tangent line is not, so the two lines do not meet.
    EXPECT_EQ(api_mk_ed_conic(p0, up, p1, SPAunit_vector(1, 0, 1), 0.4, e).error_number(),
              BAD_ARGUMENT);
    // With both ends at the same point there is no chord to build on.
    EXPECT_EQ(api_mk_ed_conic(p0, up, p0, left, 0.4, e).error_number(), BAD_ARGUMENT);
    // The refusals above all left the out pointer as it was.
    EXPECT_EQ(e, nullptr);
}

TEST_F(EdgeTest, LinesArcsAndEllipses) {
    EDGE* e = nullptr;
    // A distance of 1e-7 counts as no length at all, so the two ends are treated as one point.
    EXPECT_EQ(api_mk_ed_line(SPAposition(1, 1, 1), SPAposition(1, 1, 1 + 1e-7), e).error_number(),
              BAD_ARGUMENT);

    // The arc through three points starts at the first, runs through the second.
    ASSERT_TRUE(api_curve_arc_3pt(SPAposition(1, 0, 0), SPAposition(0, 1, 0), SPAposition(-1, 0, 0),
                                  false, e)
                    .ok());
    // The arc has its parameter 0 at the first point, whatever that point's angle, and the half
    // turn ends at pi.
    EXPECT_DOUBLE_EQ(e->start_param(), 0.0);
    EXPECT_NEAR(e->end_param(), kPi, 1e-12);
    EXPECT_POS_NEAR(e->geometry()->eval_position(kPi / 2), 0, 1, 0, 1e-12);
    // Clockwise points: the normal turns over, the arc still runs through the middle point.
    ASSERT_TRUE(api_curve_arc_3pt(SPAposition(1, 0, 0), SPAposition(0, -1, 0),
                                  SPAposition(-1, 0, 0), false, e)
                    .ok());
    // Going from (1, 0) by (0, -1) to (-1, 0) is clockwise seen from +z. The normal has to be -z
    // for the parameter to keep growing along the arc.
    EXPECT_NEAR(static_cast<const ellipse*>(e->geometry())->normal().z(), -1.0, 1e-12);
    EXPECT_POS_NEAR(e->geometry()->eval_position(kPi / 2), 0, -1, 0, 1e-12);
    // The flag asks for the whole circle through the points instead of the arc: radius 2, length 4
    // pi, starting and ending at the first point.
    ASSERT_TRUE(api_curve_arc_3pt(SPAposition(2, 0, 0), SPAposition(0, 2, 0), SPAposition(-2, 0, 0),
                                  true, e)
                    .ok());
    EXPECT_TRUE(e->closed());
    EXPECT_NEAR(e->length(), 4 * kPi, 1e-9);
    EXPECT_POS_NEAR(e->start_pos(), 2, 0, 0, 1e-12);
    EDGE* none = nullptr;
    // Three points in a line have no circle through them.
    EXPECT_EQ(api_curve_arc_3pt(SPAposition(0, 0, 0), SPAposition(1, 1, 1), SPAposition(2, 2, 2),
                                false, none)
                  .error_number(),
              BAD_ARGUMENT);

    // Angles: an end below the start is taken one turn on; 10 to 370 degrees is a whole turn.
    ASSERT_TRUE(api_mk_ed_ellipse(SPAposition(0, 0, 0), SPAunit_vector(0, 0, 1), SPAvector(2, 0, 0),
                                  0.5, 5.0, 1.0, e)
                    .ok());
    // From 5.0 to 1.0 the end becomes 1 + 2 pi, about 7.28, so the edge sweeps about 2.28 forwards
    // instead of 4 backwards.
    EXPECT_NEAR(e->end_param() - e->start_param(), 1.0 + 2 * kPi - 5.0, 1e-12);
    ASSERT_TRUE(api_mk_ed_ellipse(SPAposition(0, 0, 0), SPAunit_vector(0, 0, 1), SPAvector(2, 0, 0),
                                  0.5, 10 * kPi / 180, 370 * kPi / 180, e)
                    .ok());
    // The angles differ by 360 degrees, which makes the edge closed although neither of them is 0.
    EXPECT_TRUE(e->closed());
    // A ratio above 1 would make the minor axis longer than the major one, so it is refused and
    // the axes are not swapped.
    EXPECT_EQ(api_mk_ed_ellipse(SPAposition(0, 0, 0), SPAunit_vector(0, 0, 1), SPAvector(2, 0, 0),
                                1.5, 0, 1, none)
                  .error_number(),
              BAD_ARGUMENT);
    // The major axis (2, 0, 1) is not square to the normal: their product is 1, not 0.
    EXPECT_EQ(api_mk_ed_ellipse(SPAposition(0, 0, 0), SPAunit_vector(0, 0, 1), SPAvector(2, 0, 1),
                                0.5, 0, 1, none)
                  .error_number(),
              BAD_ARGUMENT);
}

TEST_F(EdgeTest, InterpolatingCubicsRunThroughTheirPoints) {
    const SPAposition pts[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
    // A zero vector in place of a tangent means that the end is not held to any direction.
    const SPAunit_vector free_end(0, 0, 0);
    struct Ends {
        SPAunit_vector start, end;
    };
    // The four cases are both ends free, just the start held, just the end held, and both held.
    const Ends ends[] = {{free_end, free_end},
                         {SPAunit_vector(0, 1, 0), free_end},
                         {free_end, SPAunit_vector(1, 0, 0)},
                         {SPAunit_vector(1, 0, 0), SPAunit_vector(0, -1, 0)}};
    for (const Ends& en : ends) {
        EDGE* e = nullptr;
        ASSERT_TRUE(api_mk_ed_cubic(4, pts, en.start, en.end, 1e-3, e).ok());
        const curve* g = e->geometry();
        for (const SPAposition& p : pts) {
            SPAposition foot;
            SPAunit_vector t;
            double u = 0;
            // The parameters that the fit gives to the inner points are not known here, so each
            // point is projected and its distance from the curve is measured.
            g->point_perp(p, foot, t, u);
            EXPECT_LT(distance_to_point(foot, p), 1e-9);
        }
        EXPECT_DOUBLE_EQ(e->start_param(), 0.0);
        // A held end is told from a free one by a nonzero x or y, which is enough because the
        // tangents in the table lie in the plane.
        if (en.start.x() != 0 || en.start.y() != 0) {
            const SPAunit_vector d = g->eval_direction(e->start_param());
            EXPECT_NEAR(d.x(), en.start.x(), 1e-9);
            EXPECT_NEAR(d.y(), en.start.y(), 1e-9);
        }
        if (en.end.x() != 0 || en.end.y() != 0) {
            const SPAunit_vector d = g->eval_direction(e->end_param());
            // The end tangent runs along the curve, out of its last point. This is unlike the
            // conic, whose second tangent points back to the apex.
            EXPECT_NEAR(d.x(), en.end.x(), 1e-9);
            EXPECT_NEAR(d.y(), en.end.y(), 1e-9);
        }
    }
    // Two points make a curve; coincident neighbours make none.
    EDGE* e = nullptr;
    EXPECT_TRUE(api_mk_ed_cubic(2, pts, free_end, free_end, 1e-3, e).ok());
    // The middle two points are 1e-8 apart, too close to count as separate, and the whole call is
    // refused; the double point is not dropped.
    const SPAposition twice[] = {{0, 0, 0}, {1, 1, 0}, {1, 1, 1e-8}, {2, 0, 0}};
    EDGE* none = nullptr;
    EXPECT_EQ(api_mk_ed_cubic(4, twice, free_end, free_end, 1e-3, none).error_number(),
              BAD_ARGUMENT);
    EXPECT_EQ(api_mk_ed_cubic(1, pts, free_end, free_end, 1e-3, none).error_number(), BAD_ARGUMENT);
    EXPECT_EQ(none, nullptr);
}

TEST_F(EdgeTest, BezierCurve) {
    EDGE* e = nullptr;
    ASSERT_TRUE(api_curve_bezier(SPAposition(0, 0, 0), SPAposition(1, 3, 0), SPAposition(3, 3, 0),
                                 SPAposition(4, 0, 0), e)
                    .ok());
    // (p0 + 3 p1 + 3 p2 + p3) / 8 at the middle.
    EXPECT_POS_NEAR(e->geometry()->eval_position(0.5), 2, 2.25, 0, 1e-12);
    // The derivative at the start is 3 (p1 - p0) = 3 * (1, 3) = (3, 9).
    const SPAvector d0 = e->geometry()->eval_deriv(0);
    EXPECT_NEAR(d0.x(), 3, 1e-12);
    EXPECT_NEAR(d0.y(), 9, 1e-12);
    bs3_curve bs = static_cast<const intcurve*>(e->geometry())->cur();
    EXPECT_EQ(bs3_curve_degree(bs), 3);
    // Four points at degree 3 are a single Bezier piece, so no inner knot has been put in.
    EXPECT_EQ(bs3_curve_num_ctlpts(bs), 4);
}

// Knots in full (each repeated by its multiplicity) against Open CASCADE's distinct knots with
// multiplicities, both ways.
TEST_F(EdgeTest, KnotFormsConvertBothWays) {
    // The multiplicities add up to the length of the full list: 4 + 1 + 1 + 1 + 4 = 11 in the
    // first case, and 4 + 3 + 4 = 11 in the last, where the knot 1 joins two cubic pieces.
    const struct {
        const char* name;
        std::vector<double> flat;
        std::vector<double> knots;
        std::vector<int> mults;
    } cases[] = {
        {"clamped uniform cubic of 7 points",
         {0, 0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1, 1},
         {0, 0.25, 0.5, 0.75, 1},
         {4, 1, 1, 1, 4}},
        {"uniform",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         std::vector<int>(10, 1)},
        {"piecewise Bezier", {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}, {0, 1, 2}, {4, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> ks;
        std::vector<int> ms;
        ASSERT_TRUE(kernel::flat_to_occ_knots(c.flat, 1e-9, ks, ms));
        // The values are compared exactly: the conversion may merge and count knots but may not
        // change their values.
        EXPECT_EQ(ks, c.knots);
        EXPECT_EQ(ms, c.mults);
        EXPECT_EQ(kernel::occ_to_flat_knots(ks, ms), c.flat);
    }
    // Knots within the tolerance are one knot; knots that go back are refused.
    std::vector<double> ks;
    std::vector<int> ms;
    // The third knot is 1e-12 and the fourth is 0 again. This small step back is within 1e-9, so
    // the four count as one knot and nothing is refused.
    ASSERT_TRUE(kernel::flat_to_occ_knots({0, 0, 1e-12, 0, 1, 1, 1, 1}, 1e-9, ks, ms));
    EXPECT_EQ(ms, (std::vector<int>{4, 4}));
    std::string why;
    // The step from 1 back to 0.5 is far beyond the tolerance, and the reason is written to the
    // optional string.
    EXPECT_FALSE(kernel::flat_to_occ_knots({0, 0, 1, 0.5, 2, 2}, 1e-9, ks, ms, &why));
    EXPECT_FALSE(why.empty());
}

TEST_F(EdgeTest, ControlPointBSplinesKeepTheirArrayForm) {
    // One point is lifted to z = 1, so the curve does not lie in a plane and a lost z would be
    // noticed.
    const SPAposition ctrl[] = {{0, 0, 0}, {1, 2, 0}, {2, -1, 0}, {3, 2, 0},
                                {4, 0, 1}, {5, 1, 0}, {6, 0, 0}};
    const int n = 7;
    // The clamped uniform cubic of n points: n + 4 knots.
    std::vector<double> clamped = {0, 0, 0, 0};
    // For n = 7 this adds 1/4, 2/4 and 3/4, and with four knots at either end there are 11.
    for (int i = 1; i <= n - 4; ++i)
        clamped.push_back(static_cast<double>(i) / (n - 3));
    clamped.insert(clamped.end(), {1, 1, 1, 1});
    ASSERT_EQ(clamped.size(), static_cast<size_t>(n + 4));
    std::vector<double> uniform;
    for (int i = 0; i < n + 4; ++i)
        uniform.push_back(i);
    const double w[] = {1, 2, 1, 0.5, 1, 1, 3};
    // The range of a cubic runs from its fourth knot to its fourth from last. For the uniform
    // knots 0 to 10 that is 3 to 7, and the curve does not reach its first and last points, so the
    // end check is left out there.
    const struct {
        const char* name;
        const std::vector<double>* knots;
        bool rational;
        SPAinterval range;
        bool ends_on_points;
    } cases[] = {{"clamped", &clamped, false, SPAinterval(0, 1), true},
                 {"uniform", &uniform, false, SPAinterval(3, 7), false},
                 {"clamped rational", &clamped, true, SPAinterval(0, 1), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EDGE* e = nullptr;
        // The weights are passed in the non-rational cases too, and the flag decides: the array
        // read back later must hold none.
        ASSERT_TRUE(api_mk_ed_int_ctrlpts(3, c.rational, false, false, n, ctrl, w, 1e-6,
                                          static_cast<int>(c.knots->size()), c.knots->data(), 1e-9,
                                          e)
                        .ok());
        EXPECT_NEAR(e->start_param(), c.range.start_pt(), 1e-12);
        EXPECT_NEAR(e->end_param(), c.range.end_pt(), 1e-12);
        if (c.ends_on_points) {
            EXPECT_POS_NEAR(e->start_pos(), 0, 0, 0, 1e-12);
            EXPECT_POS_NEAR(e->end_pos(), 6, 0, 0, 1e-12);
        }
        // This is the edge's own curve, merely read here, so it is not deleted at the end of the
        // loop.
        bs3_curve bs = static_cast<const intcurve*>(e->geometry())->cur();
        int degree = 0;
        bool rational = false;
        std::vector<SPAposition> pts;
        std::vector<double> weights, knots;
        bs3_curve_to_array(bs, degree, rational, pts, weights, knots);
        EXPECT_EQ(degree, 3);
        EXPECT_EQ(rational, c.rational);
        ASSERT_EQ(pts.size(), static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            EXPECT_LT(distance_to_point(pts[i], ctrl[i]), 1e-15);
        // The knots must come back exactly as given, in full form, with nothing merged, rescaled
        // or left out.
        EXPECT_EQ(knots, *c.knots);
        EXPECT_EQ(weights.size(), c.rational ? static_cast<size_t>(n) : 0u);
        // Made again from what came out: the same curve.
        bs3_curve again =
            bs3_curve_from_ctrlpts(degree, rational, false, n, pts.data(), weights.data(), 1e-6,
                                   static_cast<int>(knots.size()), knots.data(), 0);
        ASSERT_NE(again, nullptr);
        const double mid = c.range.mid_pt();
        EXPECT_LT(distance_to_point(bs3_curve_position(mid, again), bs3_curve_position(mid, bs)),
                  1e-14);
        // The delete call also clears the variable it is given, as the next line checks.
        bs3_curve_delete(again);
        EXPECT_EQ(again, nullptr);
    }
    // The form without the outer knots gives the same curve as the full one.
    EDGE* full = nullptr;
    EDGE* short_form = nullptr;
    ASSERT_TRUE(api_mk_ed_int_ctrlpts(3, false, false, false, n, ctrl, nullptr, 1e-6, n + 4,
                                      clamped.data(), 1e-9, full)
                    .ok());
    // Starting one knot in and passing n + 2 = 9 of the 11 drops the first and the last knot. The
    // number of knots is what tells the two forms apart.
    ASSERT_TRUE(api_mk_ed_int_ctrlpts(3, false, false, false, n, ctrl, nullptr, 1e-6, n + 2,
                                      clamped.data() + 1, 1e-9, short_form)
                    .ok());
    EXPECT_LT(distance_to_point(full->geometry()->eval_position(0.3),
                                short_form->geometry()->eval_position(0.3)),
              1e-15);

    EDGE* none = nullptr;
    // The helper fills in good values for the other arguments, so that a refusal comes from the
    // one thing the caller spoils.
    const auto bad = [&](int degree, int num_knots, const double* knots, bool closed = false) {
        return api_mk_ed_int_ctrlpts(degree, false, closed, false, n, ctrl, nullptr, 1e-6,
                                     num_knots, knots, 1e-9, none)
            .error_number();
    };
    // Ten knots fit neither the full form of 11 nor the short form of 9.
    EXPECT_EQ(bad(3, n + 3, clamped.data()), BAD_ARGUMENT);       // a knot short
    // Degree 8 needs at least 9 points, and there are 7.
    EXPECT_EQ(bad(8, n + 4, clamped.data()), BAD_ARGUMENT);       // too few points for the degree
    EXPECT_EQ(bad(3, n + 4, clamped.data(), true), BAD_ARGUMENT); // ends differ
    std::vector<double> backwards = clamped;
    // The swap gives 0.5 before 0.25, a real step back and not one within the tolerance.
    std::swap(backwards[4], backwards[5]);
    EXPECT_EQ(bad(3, n + 4, backwards.data()), BAD_ARGUMENT);
    // The count of 11 is right, so it is not the reason for the refusal. An inner knot of a cubic
    // can be repeated 3 times at most before the curve may come apart there.
    std::vector<double> five = {0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5, 1, 1, 1};
    EXPECT_EQ(bad(3, n + 4, five.data()), BAD_ARGUMENT); // an interior knot repeated 4 times
    // The last of the three flags gets its own error number, so a caller can tell an unsupported
    // request from bad data.
    EXPECT_EQ(api_mk_ed_int_ctrlpts(3, false, false, true, n, ctrl, nullptr, 1e-6, n + 4,
                                    clamped.data(), 1e-9, none)
                  .error_number(),
              NOT_SUPPORTED);
    EXPECT_EQ(none, nullptr);
}

TEST_F(EdgeTest, B3CurvesSplitAndConnect) {
    EDGE* e = nullptr;
    ASSERT_TRUE(api_curve_bezier(SPAposition(0, 0, 0), SPAposition(1, 2, 0), SPAposition(3, 2, 0),
                                 SPAposition(4, 0, 0), e)
                    .ok());
    // The curve is copied so that splitting and deleting below do not touch the one inside the
    // edge.
    bs3_curve whole = bs3_curve_copy(static_cast<const intcurve*>(e->geometry())->cur());
    const SPAposition at = bs3_curve_position(0.3, whole);
    bs3_curve rest = bs3_curve_copy(whole);
    // The split returns the part before 0.3 and cuts its argument down to the part after it, so a
    // caller who still needs the whole must keep a copy.
    bs3_curve before = bs3_curve_split(rest, 0.3);
    ASSERT_NE(before, nullptr);
    EXPECT_NEAR(bs3_curve_range(before).end_pt(), 0.3, 1e-15);
    EXPECT_NEAR(bs3_curve_range(rest).start_pt(), 0.3, 1e-15);
    EXPECT_LT(distance_to_point(bs3_curve_position(0.3, rest), at), 1e-14);
    // A cut at the very start or outside the range would leave one part empty, so there is no
    // result.
    EXPECT_EQ(bs3_curve_split(rest, 0.3), nullptr); // at its start now
    EXPECT_EQ(bs3_curve_split(rest, 5.0), nullptr);

    // Joined again: the parameter runs on, the points are the whole curve's.
    bs3_curve joined = bs3_curve_connect(before, rest);
    ASSERT_NE(joined, nullptr);
    EXPECT_NEAR(bs3_curve_range(joined).start_pt(), 0.0, 1e-15);
    // The second part is added with its parameter running on: 0 to 0.3, then 0.3 to 1.
    EXPECT_NEAR(bs3_curve_range(joined).end_pt(), 1.0, 1e-14);
    for (double t : {0.1, 0.3, 0.6, 0.9}) {
        EXPECT_LT(distance_to_point(bs3_curve_position(t, joined), bs3_curve_position(t, whole)),
                  1e-12);
    }
    // The extra knot at the joint can go again.
    bs3_curve_rem_extra_knots(joined, 1e-9);
    int degree = 0;
    bool rational = false;
    std::vector<SPAposition> pts;
    std::vector<double> w, knots;
    bs3_curve_to_array(joined, degree, rational, pts, w, knots);
    // Back to the 4 points of a single cubic, which is possible because both parts came from the
    // same polynomial.
    EXPECT_EQ(pts.size(), 4u);
    // Curves that do not meet are not joined.
    EXPECT_EQ(bs3_curve_connect(rest, before), nullptr);
    bs3_curve_delete(joined);
    bs3_curve_delete(before);
    bs3_curve_delete(rest);
    bs3_curve_delete(whole);
}

TEST_F(EdgeTest, TangentPointsFromAPoint) {
    // A circle of radius 1 about the origin as a B-spline: from (2, 0) the tangents touch at
    // (1/2, +-sqrt(3)/2).
    EDGE* c = circle_edge(0, 0, 1, 0, 2 * kPi);
    EDGE* s = nullptr;
    ASSERT_TRUE(api_edge_to_spline(c, s).ok());
    // The curve belongs to the spline edge, so the test does not delete it.
    bs3_curve bs = static_cast<const intcurve*>(s->geometry())->cur();
    SPAposition pts[10];
    // The value -1 cannot be a real count, so it tells an unwritten answer from one of 0.
    int count = -1;
    ASSERT_TRUE(bs3_curve_line_tan_pt_crv(SPAposition(2, 0, 0), bs, SPAunit_vector(0, 0, 1), 10,
                                          count, pts));
    ASSERT_EQ(count, 2);
    for (int i = 0; i < count; ++i) {
        // The radius to a touching point is square to the tangent, so x = r * r / distance = 1 / 2
        // and y follows from the unit circle.
        EXPECT_NEAR(pts[i].x(), 0.5, 1e-9);
        // The sign is dropped because the order of the two points is not fixed.
        EXPECT_NEAR(std::fabs(pts[i].y()), std::sqrt(3.0) / 2, 1e-9);
    }
    // At most the room given.
    ASSERT_TRUE(bs3_curve_line_tan_pt_crv(SPAposition(2, 0, 0), bs, SPAunit_vector(0, 0, 1), 1,
                                          count, pts));
    // The fourth argument is the room in the array; with room for 1 the call succeeds and gives 1
    // of the 2 points.
    EXPECT_EQ(count, 1);
    // From inside the circle no tangent line exists.
    ASSERT_TRUE(bs3_curve_line_tan_pt_crv(SPAposition(0.2, 0, 0), bs, SPAunit_vector(0, 0, 1), 10,
                                          count, pts));
    // Finding nothing is a success with count 0, not an error.
    EXPECT_EQ(count, 0);
}

TEST_F(EdgeTest, CopiesAndOtherForms) {
    EDGE* c = circle_edge(0, 0, 2, 0, kPi);
    new ATTRIB_TEST(c, 3);
    EDGE* copy = nullptr;
    ASSERT_TRUE(api_edge(c, copy).ok());
    EXPECT_NE(copy, c);
    EXPECT_EQ(value_of(copy), 3);
    // A plain copy keeps the kind of curve, while the spline form made next turns it into an
    // intcurve. Both are new edges that take the attribute along.
    EXPECT_EQ(copy->geometry()->type(), ellipse_type);

    EDGE* spline = nullptr;
    ASSERT_TRUE(api_edge_to_spline(c, spline).ok());
    EXPECT_EQ(spline->geometry()->type(), intcurve_type);
    EXPECT_EQ(value_of(spline), 3);
    EXPECT_LT(distance_to_point(spline->start_pos(), c->start_pos()), 1e-12);
    EXPECT_LT(distance_to_point(spline->end_pos(), c->end_pos()), 1e-12);
    // Half of the circumference 4 pi.
    EXPECT_NEAR(spline->length(), 2 * kPi, 1e-9);

    // The arc-length form of an ellipse: unit speed, parameter 0 to the length.
    EDGE* el = nullptr;
    ASSERT_TRUE(api_mk_ed_ellipse(SPAposition(0, 0, 0), SPAunit_vector(0, 0, 1), SPAvector(3, 0, 0),
                                  0.4, 0, 2 * kPi, el)
                    .ok());
    double metric = 0;
    ASSERT_TRUE(api_edge_arclength_metric(el, metric).ok());
    // The metric grows with the distance from unit speed. The ellipse, with speeds between 1.2 and
    // 3, is above 1, and the refitted edge must be close to 0.
    EXPECT_GT(metric, 1.0);
    EDGE* refit = nullptr;
    ASSERT_TRUE(api_edge_arclength_param(el, true, 1e-5, refit).ok());
    EXPECT_DOUBLE_EQ(refit->start_param(), 0.0);
    EXPECT_NEAR(refit->end_param(), el->length(), 1e-4);
    ASSERT_TRUE(api_edge_arclength_metric(refit, metric).ok());
    EXPECT_LT(metric, 1e-3);
    // A quarter of the way along is a quarter of the length.
    const double quarter = 0.25 * refit->end_param();
    // At unit speed, parameter and length from the start are the same number, so the quarter
    // parameter is also the length up to there.
    EXPECT_NEAR(refit->geometry()->length(0, quarter), quarter, 1e-4);
    EXPECT_LT(distance_to_point(refit->end_pos(), el->end_pos()), 1e-12);
}

TEST_F(EdgeTest, SmoothnessFindsKinksAndSpeedJumps) {
    // Two Bezier pieces meeting at (1, 0): with a kink, with a speed jump only, smoothly.
    const struct {
        const char* name;
        SPAposition second_handle;
        // The kinds seen in this test are 0 for a break in direction, 1 for a jump in speed and 2
        // for a jump in curvature.
        int kind; // -1: none
    } cases[] = {{"kink", SPAposition(1, 1, 0), 0},
                 {"speed", SPAposition(3, 0, 0), 1},
                 {"smooth", SPAposition(1.5, 0, 0), -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EDGE* a = nullptr;
        EDGE* b = nullptr;
        // This piece reaches (1, 0) with derivative 3 * (1 - 0.5) = 1.5 along x. The second starts
        // with 3 * (handle - (1, 0)): (0, 3) turns the corner, (6, 0) changes the speed, and (1.5,
        // 0) matches.
        ASSERT_TRUE(api_curve_bezier(SPAposition(-2, 1, 0), SPAposition(-1, 0, 0),
                                     SPAposition(0.5, 0, 0), SPAposition(1, 0, 0), a)
                        .ok());
        ASSERT_TRUE(api_curve_bezier(SPAposition(1, 0, 0), c.second_handle, SPAposition(3, 1, 0),
                                     SPAposition(4, 2, 0), b)
                        .ok());
        bs3_curve joined = bs3_curve_connect(static_cast<const intcurve*>(a->geometry())->cur(),
                                             static_cast<const intcurve*>(b->geometry())->cur());
        ASSERT_NE(joined, nullptr);
        EDGE* j = nullptr;
        ASSERT_TRUE(api_mk_ed_bs3_curve(joined, j).ok());
        // The edge is used after this, so it does not depend on the joined curve; the caller
        // remains the one to delete it.
        bs3_curve_delete(joined);
        std::vector<curve_irregularity> irr;
        ASSERT_TRUE(api_check_cur_smoothness(j, irr).ok());
        if (c.kind < 0) {
            // A curvature jump may remain; nothing worse.
            for (const curve_irregularity& i : irr)
                EXPECT_EQ(i.kind, 2);
        } else {
            ASSERT_FALSE(irr.empty());
            EXPECT_EQ(irr[0].kind, c.kind);
            EXPECT_POS_NEAR(irr[0].position, 1, 0, 0, 1e-12);
            // The first piece covers 0 to 1 and the second runs on from there, which puts the
            // joint at 1.
            EXPECT_NEAR(irr[0].param, 1.0, 1e-12);
        }
    }
    std::vector<curve_irregularity> irr;
    ASSERT_TRUE(api_check_cur_smoothness(circle_edge(0, 0, 1, 0, 1), irr).ok());
    EXPECT_TRUE(irr.empty());
}

// An ellipse in a parallelogram from four conic quarters, joined into one closed B-spline,
// given an arc-length parameter and cut to a share of its perimeter.
TEST_F(EdgeTest, ClosedCurveFromConicQuarters) {
    // The corners run anticlockwise around a rectangle of 4 by 2; the curve touches its sides at
    // their midpoints.
    const SPAposition c[4] = {{-2, -1, 0}, {2, -1, 0}, {2, 1, 0}, {-2, 1, 0}};
    auto mid = [](const SPAposition& a, const SPAposition& b) {
        return SPAposition(0.5 * (a.x() + b.x()), 0.5 * (a.y() + b.y()), 0.5 * (a.z() + b.z()));
    };
    bs3_curve joined = nullptr;
    for (int q = 0; q < 4; ++q) {
        // For q = 0 the apex is (2, 1), and the quarter goes from (2, 0) to (0, 1). The next one
        // starts at (0, 1), so consecutive quarters share an end and can be connected.
        const SPAposition& apex = c[(q + 2) % 4];
        const SPAposition from = mid(c[(q + 1) % 4], apex), to = mid(apex, c[(q + 3) % 4]);
        EDGE* e = nullptr;
        // The midpoint share 0.707 turns into rho by undoing 0.5 + 0.5 * rho: (0.707 - 0.5) * 2 =
        // 0.414, close to the sqrt 2 - 1 of a true ellipse. Both tangents point to the apex, as
        // the call expects.
        ASSERT_TRUE(api_mk_ed_conic(from, normalise(apex - from), to, normalise(apex - to),
                                    (0.707 - 0.5) * 2, e)
                        .ok());
        bs3_curve piece = static_cast<const intcurve*>(e->geometry())->cur();
        if (!joined) {
            // The first piece is copied because joined gets deleted on the next round, and the
            // original belongs to its edge.
            joined = bs3_curve_copy(piece);
            continue;
        }
        bs3_curve next = bs3_curve_connect(joined, piece);
        ASSERT_NE(next, nullptr);
        // Connecting gives a new curve, so the former one has to be deleted before its pointer is
        // replaced.
        bs3_curve_delete(joined);
        joined = next;
    }
    bs3_curve_rem_extra_knots(joined, 0.001);
    // Four quarters of range 0 to 1 run on to 4, and taking out extra knots does not change the
    // range.
    EXPECT_NEAR(bs3_curve_range(joined).end_pt(), 4.0, 1e-12);
    EDGE* closed = nullptr;
    ASSERT_TRUE(api_mk_ed_bs3_curve(joined, closed).ok());
    bs3_curve_delete(joined);
    EXPECT_TRUE(closed->closed());
    EXPECT_POS_NEAR(closed->start_pos(), 2, 0, 0, 1e-12);
    // Parameter 1 is the joint of the first two quarters, the top side's midpoint.
    EXPECT_POS_NEAR(closed->geometry()->eval_position(1.0), 0, 1, 0, 1e-12);
    std::vector<curve_irregularity> irr;
    ASSERT_TRUE(api_check_cur_smoothness(closed, irr).ok());
    // Jumps in speed or curvature may remain, since rho is rounded and the pieces are fitted
    // separately; a kink may not.
    for (const curve_irregularity& i : irr)
        EXPECT_NE(i.kind, 0);

    EDGE* refit = nullptr;
    ASSERT_TRUE(api_edge_arclength_param(closed, true, 0.001, refit).ok());
    EXPECT_TRUE(refit->closed());
    const curve& g = *refit->geometry();
    // After the refit the end parameter is the length, so fractions of it below are fractions of
    // the perimeter.
    const double len = refit->end_param();
    EXPECT_NEAR(len, closed->length(), 1e-3);
    // From a quarter of the perimeter to a half: a quarter of its length.
    EDGE* share = nullptr;
    ASSERT_TRUE(
        api_make_edge_from_curve(g, g.eval_position(0.25 * len), g.eval_position(0.5 * len), share)
            .ok());
    EXPECT_NEAR(share->length(), 0.25 * len, 1e-3);
    // The same point twice: the whole curve from there, its ends one vertex.
    ASSERT_TRUE(
        api_make_edge_from_curve(g, g.eval_position(0.25 * len), g.eval_position(0.25 * len), share)
            .ok());
    // Equal points on a closed curve mean one full round and not an edge of no length.
    EXPECT_EQ(share->start(), share->end());
    EXPECT_NEAR(share->length(), len, 1e-3);
}

TEST_F(EdgeTest, EdgesAlongAGivenCurve) {
    // On a circle: between two points forward, across the closing point, and whole from a point.
    EDGE* c = circle_edge(0, 0, 1, 0, 2 * kPi);
    const curve& g = *c->geometry();
    EDGE* e = nullptr;
    ASSERT_TRUE(api_make_edge_from_curve(g, SPAposition(0, 1, 0), SPAposition(1, 0, 0), e).ok());
    // The edge follows the curve forwards from pi/2 to 2 pi; the shorter way back of pi/2 is not
    // taken.
    EXPECT_NEAR(e->end_param() - e->start_param(), 1.5 * kPi, 1e-12);
    ASSERT_TRUE(api_make_edge_from_curve(g, SPAposition(0, -1, 0), SPAposition(0, -1, 0), e).ok());
    EXPECT_TRUE(e->closed());
    EXPECT_NEAR(e->length(), 2 * kPi, 1e-9);
    EXPECT_POS_NEAR(e->start_pos(), 0, -1, 0, 1e-12);

    // On a closed B-spline (a circle in spline form): whole from a point that is not its start,
    // and across its closing point.
    EDGE* s = nullptr;
    ASSERT_TRUE(api_edge_to_spline(c, s).ok());
    const curve& sg = *s->geometry();
    // The spline circle is closed but not periodic, so going past its closing point cannot be done
    // by adding a turn to the parameter. The two calls below cover that case.
    ASSERT_FALSE(sg.periodic());
    ASSERT_TRUE(api_make_edge_from_curve(sg, SPAposition(0, 1, 0), SPAposition(0, 1, 0), e).ok());
    EXPECT_TRUE(e->closed());
    EXPECT_NEAR(e->length(), 2 * kPi, 1e-9);
    EXPECT_POS_NEAR(e->start_pos(), 0, 1, 0, 1e-12);
    ASSERT_TRUE(api_make_edge_from_curve(sg, SPAposition(0, -1, 0), SPAposition(0, 1, 0), e).ok());
    EXPECT_NEAR(e->length(), kPi, 1e-9);
    // Halfway lies (1, 0), the circle's closing point, so the edge went through it and not round
    // by (-1, 0).
    EXPECT_POS_NEAR(e->geometry()->eval_position(0.5 * (e->start_param() + e->end_param())), 1, 0,
                    0, 1e-6);

    // On an open curve the end must come after the start.
    EDGE* l = line_edge(0, 0, 4, 0);
    EDGE* none = nullptr;
    // The points lie 1 beside the line and are taken at their feet, (1, 0) and (3, 0), which gives
    // the length 2.
    ASSERT_TRUE(
        api_make_edge_from_curve(*l->geometry(), SPAposition(1, 1, 0), SPAposition(3, 1, 0), e)
            .ok());
    EXPECT_NEAR(e->length(), 2.0, 1e-12);
    // An open curve offers no way round from 3 to 1, so the call refuses and does not swap the
    // ends.
    EXPECT_EQ(
        api_make_edge_from_curve(*l->geometry(), SPAposition(3, 0, 0), SPAposition(1, 0, 0), none)
            .error_number(),
        BAD_ARGUMENT);
}

} // namespace
