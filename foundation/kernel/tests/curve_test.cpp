// Curve equations of edges: evaluation, parameters, projection, lengths; free edges and edges of
// bodies.

#include <memory>

#include "foundation/kernel/tests/curve_test_util.h"

namespace {

using CurveTest = KernelTest;

// The offset from start to end is (3, 4, 0), a 3-4-5 triangle. So the length and the end parameter
// are 5 and the unit direction is (0.6, 0.8, 0).
TEST_F(CurveTest, StraightEdgeAnswersItsGeometry) {
    EDGE* e = nullptr;
    ASSERT_TRUE(api_mk_ed_line(SPAposition(1, 2, 3), SPAposition(4, 6, 3), e).ok());
    const curve* g = e->geometry();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->type(), straight_type);
    EXPECT_DOUBLE_EQ(e->start_param(), 0.0);
    EXPECT_NEAR(e->end_param(), 5.0, 1e-12);
    EXPECT_EQ(e->sense(), FORWARD);
    EXPECT_FALSE(e->closed());
    EXPECT_NEAR(e->length(), 5.0, 1e-9);
    EXPECT_POS_NEAR(e->start_pos(), 1, 2, 3, 1e-12);
    EXPECT_POS_NEAR(e->end_pos(), 4, 6, 3, 1e-12);
    // The parameter counts distance from the start: (1, 2) + 2.5 * (0.6, 0.8) = (2.5, 4).
    EXPECT_POS_NEAR(g->eval_position(2.5), 2.5, 4, 3, 1e-12);
    const SPAvector d = g->eval_deriv(1.0);
    EXPECT_NEAR(d.x(), 0.6, 1e-12);
    EXPECT_NEAR(d.y(), 0.8, 1e-12);
    EXPECT_NEAR(g->eval_curvature(1.0).len(), 0.0, 1e-12);
    // The cast is unchecked and rests on the type compared above.
    const auto& s = static_cast<const straight&>(*g);
    EXPECT_POS_NEAR(s.root_point(), 1, 2, 3, 1e-12);
    EXPECT_NEAR(s.direction().y(), 0.8, 1e-12);
    // The bounds 0 and 5 belong to the edge; the line under it runs on without end.
    EXPECT_TRUE(std::isinf(g->param_range().end_pt()));
    // A point beside the line projects to the foot of its perpendicular.
    SPAposition foot;
    SPAunit_vector tan;
    double t = 0;
    // The shift (-0.8, 0.6) is square to the direction, as -0.8 * 0.6 + 0.6 * 0.8 = 0, and so is
    // the change in z. The foot therefore stays at the middle of the edge, parameter 2.5.
    g->point_perp(SPAposition(2.5 - 0.8, 4 + 0.6, 7), foot, tan, t);
    EXPECT_NEAR(t, 2.5, 1e-12);
    EXPECT_POS_NEAR(foot, 2.5, 4, 3, 1e-12);
    EXPECT_NEAR(g->length(0, 5), 5.0, 1e-12);
    // The arguments are a start parameter and a distance: from 1, a walk of 2 at unit speed ends
    // at 3.
    EXPECT_NEAR(g->length_param(1, 2), 3.0, 1e-12);

    SPAbox box;
    ASSERT_TRUE(api_get_entity_box(e, box).ok());
    EXPECT_NEAR(box.low().x(), 1, 1e-6);
    EXPECT_NEAR(box.high().y(), 6, 1e-6);
}

TEST_F(CurveTest, CircleAndEllipseEdges) {
    EDGE* c = circle_edge(1, 1, 2, 0, 2 * kPi);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->closed());
    // A closed edge has one vertex for both ends, so the pointers themselves are equal.
    EXPECT_EQ(c->start(), c->end());
    const curve* g = c->geometry();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->type(), ellipse_type);
    EXPECT_TRUE(g->periodic());
    EXPECT_NEAR(g->param_period(), 2 * kPi, 1e-15);
    EXPECT_NEAR(c->length(), 4 * kPi, 1e-9);
    // The curvature vector points to the centre, 1 / r long.
    const SPAvector k = g->eval_curvature(kPi / 2);
    // At a quarter turn the point is (1, 3), with the centre (1, 1) straight below it, hence (0,
    // -1/2).
    EXPECT_NEAR(k.x(), 0.0, 1e-12);
    EXPECT_NEAR(k.y(), -0.5, 1e-12);
    const auto& el = static_cast<const ellipse&>(*g);
    // A circle has no curve type of its own here: it is an ellipse of ratio 1, and its major axis
    // carries the radius.
    EXPECT_DOUBLE_EQ(el.radius_ratio(), 1.0);
    EXPECT_NEAR(el.major_axis().len(), 2.0, 1e-15);

    // A point at three quarters of a turn: -pi/2 without a guess (the principal range), 3 pi/2
    // near a guess of 4.
    const SPAposition p(1, -2, 0);
    // The point lies 3 below the centre of a circle of radius 2, so it is off the curve. The
    // parameter is that of its nearest point (1, -1).
    EXPECT_NEAR(g->param(p), -kPi / 2, 1e-12);
    const double guess = 4.0;
    // The guess chooses among parameters a whole turn apart: 3 pi/2 is about 4.71 and lies 0.71
    // from 4, while -pi/2 lies 5.57 away.
    EXPECT_NEAR(g->param(p, &guess), 3 * kPi / 2, 1e-12);

    EDGE* e = nullptr;
    // The major axis points along +y here. The minor axis is normal x major, which is -x, with
    // length 0.5 * 4 = 2. That puts pi/2 at (-2, 0, 0) and pi at (0, -4, 0).
    ASSERT_TRUE(api_mk_ed_ellipse(SPAposition(0, 0, 0), SPAunit_vector(0, 0, 1), SPAvector(0, 4, 0),
                                  0.5, 0, kPi, e)
                    .ok());
    SPAposition centre;
    SPAunit_vector normal;
    SPAvector major;
    // The starting values differ from the expected answers, so a call that left ratio, a0 or a1
    // unwritten would show up.
    double ratio = 0, a0 = 1, a1 = 0;
    ASSERT_TRUE(api_get_ellipse_parameters(e, centre, normal, major, ratio, a0, a1).ok());
    EXPECT_NEAR(major.y(), 4, 1e-12);
    EXPECT_NEAR(ratio, 0.5, 1e-12);
    EXPECT_NEAR(a0, 0, 1e-15);
    EXPECT_NEAR(a1, kPi, 1e-15);
    EXPECT_POS_NEAR(e->end_pos(), 0, -4, 0, 1e-12);
    EXPECT_POS_NEAR(e->geometry()->eval_position(kPi / 2), -2, 0, 0, 1e-12);
    // Half the perimeter of the 4 by 2 ellipse (Ramanujan's value).
    const double h = (4.0 - 2.0) * (4.0 - 2.0) / ((4.0 + 2.0) * (4.0 + 2.0));
    // With half axes 4 and 2, h is 4/36 and the perimeter comes to about 19.377, so the half turn
    // is about 9.688 long.
    const double perimeter = kPi * 6.0 * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h)));
    EXPECT_NEAR(e->length(), perimeter / 2, 1e-4);
    // A line is refused by the kind of its curve, since an EDGE pointer alone does not tell
    // whether the edge is an ellipse.
    EXPECT_EQ(
        api_get_ellipse_parameters(line_edge(0, 0, 1, 0), centre, normal, major, ratio, a0, a1)
            .error_number(),
        WRONG_ENTITY_TYPE);
}

// Every kind of curve gives its parameter back when a point evaluated there is projected onto it.
TEST_F(CurveTest, ProjectingAnEvaluatedPointGivesItsParameterBack) {
    // The table holds plain pointers and does not delete the edges; the name goes into the trace,
    // so a failure tells which curve it came from.
    struct Case {
        const char* name;
        EDGE* edge;
    };
    std::vector<Case> cases;
    cases.push_back({"line", line_edge(-1, 2, 5, -3)});
    cases.push_back({"arc", circle_edge(0, 0, 3, 0.5, 2.5)});
    // The calls below share this one pointer, so each result must be pushed into the table before
    // the next call overwrites it.
    EDGE* e = nullptr;
    // The range from -1 to 2 puts parameter 0 inside the edge, so negative parameters must come
    // back as well.
    EXPECT_TRUE(api_mk_ed_ellipse(SPAposition(1, 0, 2), SPAunit_vector(0, 1, 0), SPAvector(0, 0, 5),
                                  0.3, -1, 2, e)
                    .ok());
    cases.push_back({"ellipse", e});
    EXPECT_TRUE(api_mk_ed_conic(SPAposition(1, 0, 0), SPAunit_vector(0, 1, 0), SPAposition(0, 1, 0),
                                SPAunit_vector(1, 0, 0), 0.3, e)
                    .ok());
    cases.push_back({"conic", e});
    const SPAposition through[] = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 1}, {6, -1, 0}};
    // The zero vector as the second tangent leaves the end free; the start is held to the x
    // direction.
    EXPECT_TRUE(
        api_mk_ed_cubic(5, through, SPAunit_vector(1, 0, 0), SPAunit_vector(0, 0, 0), 1e-3, e)
            .ok());
    cases.push_back({"cubic", e});
    const SPAposition ctrl[] = {{0, 0, 0}, {1, 3, 0}, {2, -1, 1}, {4, 2, 0}, {5, 0, 0}, {7, 1, 2}};
    // Six points of degree 3 need 6 + 3 + 1 = 10 knots. Four equal knots at either end clamp the
    // curve to its first and last points, and the range is 0 to 3.
    const double knots[] = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
    EXPECT_TRUE(
        api_mk_ed_int_ctrlpts(3, false, false, false, 6, ctrl, nullptr, 1e-6, 10, knots, 1e-9, e)
            .ok());
    cases.push_back({"control points", e});
    // The weights must differ: with equal weights the rational curve would be the same as the
    // polynomial one before it.
    const double w[] = {1, 2, 0.5, 1, 3, 1};
    EXPECT_TRUE(
        api_mk_ed_int_ctrlpts(3, true, false, false, 6, ctrl, w, 1e-6, 10, knots, 1e-9, e).ok());
    cases.push_back({"rational", e});
    EXPECT_TRUE(api_curve_bezier(SPAposition(0, 0, 0), SPAposition(1, 2, 0), SPAposition(3, 2, 0),
                                 SPAposition(4, 0, 1), e)
                    .ok());
    cases.push_back({"bezier", e});
    EXPECT_TRUE(api_edge_helix(SPAposition(0, 0, 0), SPAposition(0, 0, 10), SPAvector(1, 0, 0), 2,
                               2.5, true, e)
                    .ok());
    cases.push_back({"helix", e});
    EXPECT_TRUE(api_edge_spiral(SPAposition(0, 0, 0), SPAvector(0, 0, 1), SPAvector(1, 0, 0), 0.5,
                                3 * kPi, true, e)
                    .ok());
    cases.push_back({"spiral", e});
    // The one-element arrays go with the count of 1 in the call, which has to match their length.
    const double pitch[] = {1.0}, turn[] = {4 * kPi}, th[] = {0}, ta[] = {0};
    EXPECT_TRUE(api_edge_spring_taper(SPAposition(0, 0, 0), SPAvector(0, 0, 1),
                                      SPAposition(2, 0, 0), 0.2, false, 1, pitch, turn, th, ta, e)
                    .ok());
    cases.push_back({"spring", e});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.edge, nullptr);
        const curve* g = c.edge->geometry();
        ASSERT_NE(g, nullptr);
        const double s = c.edge->start_param(), en = c.edge->end_param();
        // Both ends are among the samples, where a projection could stop short or, on a periodic
        // curve, land a turn away.
        for (double f : {0.0, 0.13, 0.5, 0.77, 1.0}) {
            const double t = s + (en - s) * f;
            // The middle of the range serves as guess for the whole edge. The arc spans 2 and the
            // ellipse 3, so no sample is further than 1.5 from the guess. That is under half a
            // turn, and the nearest equivalent parameter is the sample itself.
            const double guess = 0.5 * (s + en);
            const double back = g->param(g->eval_position(t), &guess);
            EXPECT_NEAR(back, t, 1e-9) << "at " << f;
            // Without a guess a periodic curve may answer one turn off, and 7.0 just covers 2 pi =
            // 6.28. Other curves still have to return the parameter itself.
            EXPECT_NEAR(g->param(g->eval_position(t)), t, g->periodic() ? 7.0 : 1e-9);
        }
    }
}

TEST_F(CurveTest, CopiesOfCurves) {
    EDGE* e = nullptr;
    ASSERT_TRUE(api_mk_ed_ellipse(SPAposition(1, 0, 0), SPAunit_vector(0, 0, 1), SPAvector(2, 0, 0),
                                  0.5, 0, 2 * kPi, e)
                    .ok());
    // The reference is to the edge's own curve, while the copies made below belong to the caller
    // and are held by unique_ptr.
    const curve& g = *e->geometry();
    std::unique_ptr<curve> same(g.make_copy());
    EXPECT_EQ(same->type(), ellipse_type);
    EXPECT_POS_NEAR(same->eval_position(1.0), g.eval_position(1.0).x(), g.eval_position(1.0).y(), 0,
                    1e-15);

    // Turned and moved: still an ellipse, at the image of each parameter.
    const SPAtransf turn =
        rotate_transf(kPi / 2, SPAvector(0, 0, 1)) * translate_transf(SPAvector(0, 0, 3));
    std::unique_ptr<curve> turned(g.transformed_copy(turn));
    // This has to be an ASSERT, because the next line casts without a check.
    ASSERT_EQ(turned->type(), ellipse_type);
    // The centre (1, 0, 0) turns to (0, 1, 0) and is then lifted to (0, 1, 3).
    EXPECT_POS_NEAR(static_cast<const ellipse&>(*turned).centre(), 0, 1, 3, 1e-12);
    const SPAposition image = g.eval_position(0.7) * turn;
    EXPECT_POS_NEAR(turned->eval_position(0.7), image.x(), image.y(), image.z(), 1e-12);

    // Stretched unevenly: an intcurve through the images of the ellipse's points.
    const SPAtransf stretch = scale_transf(1, 3, 1);
    std::unique_ptr<curve> stretched(g.transformed_copy(stretch));
    // The image has half axes 2 along x and 3 along y, which is still an ellipse in shape. The
    // copy is an intcurve all the same, so callers may not count on the type surviving uneven
    // scaling.
    ASSERT_EQ(stretched->type(), intcurve_type);
    for (double t : {0.3, 2.0, 4.5}) {
        const SPAposition p = g.eval_position(t) * stretch;
        SPAposition foot;
        SPAunit_vector tan;
        double u = 0;
        // Parameters of the stretched copy are not assumed to match those of the ellipse. The
        // image point is projected, and just its distance from the curve is judged.
        stretched->point_perp(p, foot, tan, u);
        EXPECT_LT(distance_to_point(foot, p), 1e-9);
    }
    // A straight stays straight.
    std::unique_ptr<curve> line(line_edge(0, 0, 1, 1)->geometry()->transformed_copy(stretch));
    ASSERT_EQ(line->type(), straight_type);
    // The direction (1, 1) becomes (1, 3) and is made unit again by dividing by sqrt 10.
    EXPECT_NEAR(static_cast<const straight&>(*line).direction().y(), 3 / std::sqrt(10.0), 1e-12);
}

TEST_F(CurveTest, ArcLengthParametersRoundTrip) {
    EDGE* e = nullptr;
    // Half axes 3 and 1.2 make the speed swing between 1.2 and 3 along the parameter, so length
    // and parameter are not proportional and the inverse has real work to do.
    ASSERT_TRUE(api_mk_ed_ellipse(SPAposition(0, 0, 0), SPAunit_vector(0, 0, 1), SPAvector(3, 0, 0),
                                  0.4, 0, 2 * kPi, e)
                    .ok());
    const curve* g = e->geometry();
    for (double t : {0.3, 1.7, 4.0, 6.0}) {
        const double len = g->length(0.2, t);
        // Both calls must start from the same parameter, 0.2, for the second to undo the first.
        EXPECT_NEAR(g->length_param(0.2, len), t, 1e-9);
    }
    // Length is signed: measured against the parameter direction it is negative.
    EXPECT_LT(g->length(2, 1), 0.0);
    EXPECT_NEAR(g->length(1, 2), -g->length(2, 1), 1e-12);
    // Beyond the end of an open curve the parameter stops at the end.
    EDGE* b = nullptr;
    ASSERT_TRUE(api_curve_bezier(SPAposition(0, 0, 0), SPAposition(1, 1, 0), SPAposition(2, 1, 0),
                                 SPAposition(3, 0, 0), b)
                    .ok());
    // The Bezier curve runs from 0 to 1, and a distance of 100 is far more than its length. The
    // answer is the end parameter itself, not a value run on past it.
    EXPECT_DOUBLE_EQ(b->geometry()->length_param(0, 100), 1.0);
    EXPECT_NEAR(b->geometry()->length_param(0, b->length()), 1.0, 1e-9);
}

TEST_F(CurveTest, FreeEdgesStandAlone) {
    EDGE* e = line_edge(0, 0, 1, 0);
    ENTITY* owner = nullptr;
    // A free edge is its own owner, and its vertices answer with the edge.
    ASSERT_TRUE(api_get_owner(e, owner).ok());
    EXPECT_EQ(owner, e);
    ASSERT_TRUE(api_get_owner(e->start(), owner).ok());
    EXPECT_EQ(owner, e);
    EXPECT_EQ(e->coedge(), nullptr);
    // The listing counts the edge it starts from, whereas wires and coedges come back empty
    // because nothing was built around the edge.
    EXPECT_EQ(edges_of(e), std::vector<ENTITY*>{e});
    EXPECT_EQ(vertices_of(e).size(), 2u);
    EXPECT_TRUE(listed(api_get_wires, e).empty());
    EXPECT_TRUE(listed(api_get_coedges, e).empty());
    EXPECT_EQ(e->start()->edge(), e);
    // A vertex of a free edge is no top-level entity.
    EXPECT_EQ(api_del_entity(e->start()).error_number(), NOT_TOP_LEVEL);

    // Deleted in a bracket that fails: still there afterwards.
    {
        // The bracket macro supplies the result that is assigned here and read after API_END, so
        // the braces keep this result apart from that of the next bracket.
        API_BEGIN
        result = api_del_entity(e);
        check_outcome(result);
        // The error is raised after the deletion has gone through, so there is a finished change
        // for the bracket to undo.
        sys_error(API_FAILED);
        API_END
        EXPECT_FALSE(result.ok());
    }
    // The same pointer is good again after the rollback, and the edge can be deleted a second
    // time, now for good.
    EXPECT_TRUE(kernel::is_live(e));
    EXPECT_TRUE(api_del_entity(e).ok());
    EXPECT_FALSE(kernel::is_live(e));

    // An edge made in a bracket that fails is gone.
    EDGE* lost = nullptr;
    {
        // The pointer is declared outside the braces so that it can still be asked about once the
        // edge has been undone.
        API_BEGIN
        result = api_mk_ed_line(SPAposition(0, 0, 0), SPAposition(1, 1, 1), lost);
        sys_error(API_FAILED);
        API_END
    }
    EXPECT_FALSE(kernel::is_live(lost));
}

TEST_F(CurveTest, EdgesOfATransformedBodyAnswerInBodySpace) {
    BODY* b = make_cylinder(2, 0, 5);
    // The first edge listed is taken to be the base circle of radius 2 at z = 0; the checks below
    // depend on that order.
    EDGE* base = body_edges(b)[0];
    const curve* before = base->geometry();
    ASSERT_NE(before, nullptr);
    ASSERT_EQ(before->type(), ellipse_type);
    SPAbox box0;
    ASSERT_TRUE(api_get_entity_box(base, box0).ok());

    // Both the shift and the turn are about the x axis, so the order of the product does not
    // matter, and x changes by exactly 10.
    ASSERT_TRUE(api_apply_transf(b, translate_transf(SPAvector(10, 0, 0)) *
                                        rotate_transf(kPi / 2, SPAvector(1, 0, 0)))
                    .ok());
    // The curve is fetched afresh after the transform; the earlier pointer is not used again.
    const curve* g = base->geometry();
    ASSERT_NE(g, nullptr);
    const auto& el = static_cast<const ellipse&>(*g);
    // The transform stays with the body: the edge's circle is still centred on the origin with its
    // normal along z, although the body has moved and turned.
    EXPECT_POS_NEAR(el.centre(), 0, 0, 0, 1e-9);
    EXPECT_NEAR(el.normal().z(), 1.0, 1e-12);
    EXPECT_NEAR(base->start_pos().z(), 0.0, 1e-9);
    // The model-space box moved with the body.
    SPAbox box1;
    ASSERT_TRUE(api_get_entity_box(base, box1).ok());
    // The box, unlike the geometry, is in model space, and turning about x leaves its x extent
    // alone.
    EXPECT_NEAR(box1.mid().x(), box0.mid().x() + 10, 1e-6);

    // Scaled: the geometry in body space keeps its size, the edge's parameters match it.
    ASSERT_TRUE(api_apply_transf(b, scale_transf(3)).ok());
    const curve* s = base->geometry();
    ASSERT_NE(s, nullptr);
    // The radius stays 2, not 6, and the length stays 2 * pi * 2 = 4 pi, not 12 pi: the scale is
    // not applied to an edge's answers.
    EXPECT_NEAR(static_cast<const ellipse&>(*s).major_axis().len(), 2.0, 1e-9);
    EXPECT_NEAR(base->length(), 4 * kPi, 1e-7);
    const double mid = 0.5 * (base->start_param() + base->end_param());
    EXPECT_NEAR(distance_to_point(s->eval_position(mid), SPAposition(0, 0, 0)), 2.0, 1e-9);

    // A copy is in the body's own space.
    new ATTRIB_TEST(base, 7);
    EDGE* copy = nullptr;
    ASSERT_TRUE(api_edge(base, copy).ok());
    // The copy has the unscaled length as well. The attribute goes along with it, and the original
    // keeps its own.
    EXPECT_NEAR(copy->length(), 4 * kPi, 1e-7);
    EXPECT_EQ(value_of(copy), 7);
    EXPECT_EQ(value_of(base), 7);
}

} // namespace
