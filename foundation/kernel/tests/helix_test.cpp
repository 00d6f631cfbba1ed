// Helices, springs and flat spirals.

#include "foundation/kernel/tests/curve_test_util.h"

namespace {

using HelixTest = KernelTest;

// The largest distance from the curve, sampled, to what `expected(angle)` says.
template <class F> double worst(const EDGE* e, F expected) {
    // Both curves are compared at the same parameter, not at the nearest point. A curve of the
    // right shape that runs at another speed therefore fails too, so the tests using this also pin
    // the parameter to the turning angle in radians.
    const curve* g = e->geometry();
    double w = 0.0;
    const double s = e->start_param(), en = e->end_param();
    // Both ends are sampled: i = 0 gives s and i = 200 gives en exactly, 201 points in all.
    for (int i = 0; i <= 200; ++i) {
        const double t = s + (en - s) * i / 200;
        w = std::fmax(w, distance_to_point(g->eval_position(t), expected(t)));
    }
    return w;
}

TEST_F(HelixTest, HelixTurnsAboutItsAxis) {
    for (bool right : {true, false}) {
        SCOPED_TRACE(right);
        EDGE* h = nullptr;
        // The start direction (1, 0, 3) leans along the axis on purpose. Only its part across the
        // axis, (1, 0, 0), may count, and its length must not: with radius 2 the start is (1 + 2,
        // 1, 0).
        ASSERT_TRUE(api_edge_helix(SPAposition(1, 1, 0), SPAposition(1, 1, 10), SPAvector(1, 0, 3),
                                   2, 2.5, right, h)
                        .ok());
        EXPECT_DOUBLE_EQ(h->start_param(), 0.0);
        EXPECT_NEAR(h->end_param(), 4 * 2 * kPi, 1e-12); // four turns
        EXPECT_POS_NEAR(h->start_pos(), 3, 1, 0, 1e-12);
        EXPECT_POS_NEAR(h->end_pos(), 3, 1, 10, 1e-9);
        // Handedness mirrors only the y term. The rise stays 2.5 per 2 pi, so both hands end at
        // the same point after 10 / 2.5 = 4 whole turns.
        const double sign = right ? 1 : -1;
        EXPECT_LT(worst(h,
                        [&](double t) {
                            return SPAposition(1 + 2 * std::cos(t), 1 + sign * 2 * std::sin(t),
                                               2.5 * t / (2 * kPi));
                        }),
                  1e-6);
        EXPECT_EQ(h->geometry()->type(), intcurve_type);
    }
    // Each refused call gets this null pointer, and the check at the end shows that none of them
    // left an edge in it. In order: an axis of no length, radius 0, pitch 0, and a start direction
    // along the axis, which has no part across it.
    EDGE* none = nullptr;
    const SPAposition a(0, 0, 0), b(0, 0, 5);
    EXPECT_EQ(api_edge_helix(a, a, SPAvector(1, 0, 0), 1, 1, true, none).error_number(),
              BAD_ARGUMENT);
    EXPECT_EQ(api_edge_helix(a, b, SPAvector(1, 0, 0), 0, 1, true, none).error_number(),
              BAD_ARGUMENT);
    EXPECT_EQ(api_edge_helix(a, b, SPAvector(1, 0, 0), 1, 0, true, none).error_number(),
              BAD_ARGUMENT);
    EXPECT_EQ(api_edge_helix(a, b, SPAvector(0, 0, 1), 1, 1, true, none).error_number(),
              BAD_ARGUMENT);
    EXPECT_EQ(none, nullptr);
}

TEST_F(HelixTest, FlatSpiralGrowsByItsWidthEachTurn) {
    // Diameter 10 at a pitch of 2: from radius 2 through (10 / 4 - 1) 2 pi = 3 pi, to radius 5.
    EDGE* s = nullptr;
    // The start direction's length is the first radius, here 2, while the normal's length of 2
    // must have no effect.
    ASSERT_TRUE(api_edge_spiral(SPAposition(0, 0, 1), SPAvector(0, 0, 2), SPAvector(2, 0, 0), 2,
                                3 * kPi, true, s)
                    .ok());
    EXPECT_NEAR(s->end_param(), 3 * kPi, 1e-12);
    EXPECT_POS_NEAR(s->start_pos(), 2, 0, 1, 1e-12);
    // At 3 pi the radius is 2 + 2 * 1.5 = 5 and the cosine is -1, hence x = -5.
    EXPECT_POS_NEAR(s->end_pos(), -5, 0, 1, 1e-9);
    EXPECT_LT(worst(s,
                    [](double t) {
                        const double r = 2 + 2 * t / (2 * kPi);
                        return SPAposition(r * std::cos(t), r * std::sin(t), 1);
                    }),
              1e-6);
    SPAposition centroid;
    SPAunit_vector normal;
    BODY* w = nullptr;
    EDGE* edges[] = {s};
    ASSERT_TRUE(api_make_ewire(1, edges, w).ok());
    ASSERT_TRUE(is_planar_wire(w->wire(), centroid, normal));
    // The sign matters: a right-handed spiral runs counterclockwise about +z, and the wire's
    // normal must follow that sense even though the wire is open.
    EXPECT_NEAR(normal.z(), 1.0, 1e-9);

    // Left-handed: clockwise about the normal.
    ASSERT_TRUE(api_edge_spiral(SPAposition(0, 0, 0), SPAvector(0, 0, 1), SPAvector(1, 0, 0), 1,
                                kPi / 2, false, s)
                    .ok());
    // A quarter turn at width 1 adds 0.25 to the radius of 1, and turning clockwise puts the end
    // on -y.
    EXPECT_POS_NEAR(s->end_pos(), 0, -1.25, 0, 1e-9);
    EDGE* none = nullptr;
    EXPECT_EQ(api_edge_spiral(SPAposition(0, 0, 0), SPAvector(0, 0, 1), SPAvector(1, 0, 0), 0, kPi,
                              true, none)
                  .error_number(),
              BAD_ARGUMENT);
    EXPECT_EQ(api_edge_spiral(SPAposition(0, 0, 0), SPAvector(0, 0, 1), SPAvector(0, 0, 1), 1, kPi,
                              true, none)
                  .error_number(),
              BAD_ARGUMENT);
}

TEST_F(HelixTest, SpringsOnACone) {
    const double taper = 0.2;
    const double pitch[] = {1.0}, turns[] = {4 * kPi};
    EDGE* s = nullptr;
    // The start point gives both the radius, 2, and the direction of angle zero. A single section
    // has no transition, so null heights and transition angles are accepted here.
    ASSERT_TRUE(api_edge_spring_taper(SPAposition(0, 0, 0), SPAvector(0, 0, 3),
                                      SPAposition(2, 0, 0), taper, true, 1, pitch, turns, nullptr,
                                      nullptr, s)
                    .ok());
    EXPECT_LT(worst(s,
                    [&](double t) {
                        const double h = t / (2 * kPi);
                        // The taper is an angle in radians from the axis, so the radius grows by
                        // tan(taper) per unit of height. Two turns at pitch 1 climb 2.
                        const double r = 2 + h * std::tan(taper);
                        return SPAposition(r * std::cos(t), r * std::sin(t), h);
                    }),
              1e-6);
    EXPECT_POS_NEAR(s->end_pos(), 2 + 2 * std::tan(taper), 0, 2, 1e-9);

    // Two sections and a smooth transition between them: pitch 1 for a turn, half a turn rising
    // 0.75, pitch 2 for two turns.
    const double pitches[] = {1.0, 2.0}, angles[] = {2 * kPi, 4 * kPi};
    const double heights[] = {0.75}, transition[] = {kPi};
    ASSERT_TRUE(api_edge_spring_taper(SPAposition(0, 0, 0), SPAvector(0, 0, 1),
                                      SPAposition(1, 0, 0), 0.0, true, 2, pitches, angles, heights,
                                      transition, s)
                    .ok());
    // The sections' angles and the transition add up: 2 pi + pi + 4 pi.
    EXPECT_NEAR(s->end_param(), 7 * kPi, 1e-12);
    EXPECT_NEAR(s->end_pos().z(), 1 + 0.75 + 4, 1e-9);
    // The parameter runs on through the sections, so 2 pi is where the transition begins and 3 pi
    // where it ends, 0.75 higher.
    EXPECT_NEAR(s->geometry()->eval_position(2 * kPi).z(), 1.0, 1e-6);
    EXPECT_NEAR(s->geometry()->eval_position(3 * kPi).z(), 1.75, 1e-6);
    std::vector<curve_irregularity> irr;
    ASSERT_TRUE(api_check_cur_smoothness(s, irr).ok());
    // The list need not be empty: irregularities of a kind other than 0 are let through.
    for (const curve_irregularity& i : irr)
        EXPECT_NE(i.kind, 0) << "a kink at " << i.param;

    EDGE* none = nullptr;
    EXPECT_EQ(api_edge_spring_taper(SPAposition(0, 0, 0), SPAvector(0, 0, 1), SPAposition(0, 0, 1),
                                    0.1, true, 1, pitch, turns, nullptr, nullptr, none)
                  .error_number(),
              BAD_ARGUMENT); // the start on the axis
    // 1.6 is just past a right angle (about 1.571), beyond which the taper describes no cone
    // around the axis.
    EXPECT_EQ(api_edge_spring_taper(SPAposition(0, 0, 0), SPAvector(0, 0, 1), SPAposition(1, 0, 0),
                                    1.6, true, 1, pitch, turns, nullptr, nullptr, none)
                  .error_number(),
              BAD_ARGUMENT);
    // Narrowing to nothing before the spring ends.
    EXPECT_EQ(api_edge_spring_taper(SPAposition(0, 0, 0), SPAvector(0, 0, 1),
                                    SPAposition(0.1, 0, 0), -0.5, true, 1, pitch, turns, nullptr,
                                    nullptr, none)
                  .error_number(),
              BAD_ARGUMENT);
    // With two sections the heights and transition angles are required, so the nulls that passed
    // for one section are refused, with a different error from the bad values above.
    EXPECT_EQ(api_edge_spring_taper(SPAposition(0, 0, 0), SPAvector(0, 0, 1), SPAposition(1, 0, 0),
                                    0.0, true, 2, pitches, angles, nullptr, nullptr, none)
                  .error_number(),
              NULL_ARGUMENT);
    EXPECT_EQ(none, nullptr);
}

} // namespace
