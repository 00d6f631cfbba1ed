// Operations on curves: intersections, splitting, fillets, tangent lines and circles, faceting,
// projection onto a plane.

#include "foundation/kernel/tests/curve_test_util.h"

namespace {

using CurveOpsTest = KernelTest;

std::vector<curve_curve_int> take(curve_curve_int* list) {
    std::vector<curve_curve_int> out;
    while (list) {
        out.push_back(*list);
        curve_curve_int* next = list->next;
        delete list;
        list = next;
    }
    return out;
}

std::vector<curve_curve_int> intersect(EDGE* a, EDGE* b, bool bounded) {
    curve_curve_int* list = nullptr;
    EXPECT_TRUE(api_intersect_curves(a, b, bounded, list).ok());
    return take(list);
}

TEST_F(CurveOpsTest, IntersectionsOfEdges) {
    EDGE* line = line_edge(-2, 0.5, 2, 0.5);
    EDGE* circle = circle_edge(0, 0, 1, 0, 2 * kPi);
    std::vector<curve_curve_int> hits = intersect(line, circle, true);
    ASSERT_EQ(hits.size(), 2u);
    const double x = std::sqrt(0.75);
    EXPECT_POS_NEAR(hits[0].int_point, -x, 0.5, 0, 1e-9);
    EXPECT_POS_NEAR(hits[1].int_point, x, 0.5, 0, 1e-9);
    EXPECT_LT(hits[0].param1, hits[1].param1);
    for (const curve_curve_int& h : hits) {
        EXPECT_LT(distance_to_point(line->geometry()->eval_position(h.param1), h.int_point), 1e-9);
        EXPECT_LT(distance_to_point(circle->geometry()->eval_position(h.param2), h.int_point),
                  1e-9);
    }

    // Segments that do not reach each other meet only when taken whole.
    EDGE* a = line_edge(0, 0, 1, 0);
    EDGE* b = line_edge(3, -1, 3, 1);
    EXPECT_TRUE(intersect(a, b, true).empty());
    hits = intersect(a, b, false);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_POS_NEAR(hits[0].int_point, 3, 0, 0, 1e-9);
    EXPECT_NEAR(hits[0].param1, 3.0, 1e-9);
    EXPECT_NEAR(hits[0].param2, 1.0, 1e-9);
    // An arc and a line beyond its ends: whole, the arc is its circle.
    EDGE* arc = circle_edge(0, 0, 1, 0, kPi / 2);
    EXPECT_TRUE(intersect(arc, line_edge(-2, -0.5, 2, -0.5), true).empty());
    EXPECT_EQ(intersect(arc, line_edge(-2, -0.5, 2, -0.5), false).size(), 2u);

    // A tangent line touches once; collinear overlapping lines give the ends of the overlap.
    hits = intersect(line_edge(-2, 1, 2, 1), circle, true);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_POS_NEAR(hits[0].int_point, 0, 1, 0, 1e-6);
    hits = intersect(line_edge(0, 0, 4, 0), line_edge(2, 0, 6, 0), true);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_POS_NEAR(hits[0].int_point, 2, 0, 0, 1e-9);
    EXPECT_POS_NEAR(hits[1].int_point, 4, 0, 0, 1e-9);
    EXPECT_NEAR(hits[1].param2, 2.0, 1e-9);

    // A spline curve crossing a line twice.
    EDGE* s1 = nullptr;
    EDGE* s2 = nullptr;
    ASSERT_TRUE(api_curve_bezier(SPAposition(0, 0, 0), SPAposition(1, 3, 0), SPAposition(2, -3, 0),
                                 SPAposition(3, 0, 0), s1)
                    .ok());
    ASSERT_TRUE(api_mk_ed_line(SPAposition(0, 0.1, 0), SPAposition(3, 0.1, 0), s2).ok());
    hits = intersect(s1, s2, true);
    EXPECT_EQ(hits.size(), 2u);
    for (const curve_curve_int& h : hits)
        EXPECT_NEAR(h.int_point.y(), 0.1, 1e-9);

    curve_curve_int* list = nullptr;
    EXPECT_EQ(api_intersect_curves(a, nullptr, true, list).error_number(), NULL_ARGUMENT);
    delete_curve_curve_ints(list);
}

TEST_F(CurveOpsTest, SplittingEdges) {
    EDGE* line = line_edge(0, 0, 4, 0);
    new ATTRIB_TEST(line, 5);
    ENTITY_LIST pieces;
    const SPAposition at(1, 0.5, 0);
    ASSERT_TRUE(api_split_curve(line, &at, nullptr, pieces).ok());
    ASSERT_EQ(pieces.count(), 2);
    auto* p0 = static_cast<EDGE*>(pieces[0]);
    auto* p1 = static_cast<EDGE*>(pieces[1]);
    EXPECT_NEAR(p0->length(), 1.0, 1e-12);
    EXPECT_NEAR(p1->length(), 3.0, 1e-12);
    EXPECT_POS_NEAR(p0->end_pos(), 1, 0, 0, 1e-12);
    EXPECT_POS_NEAR(p1->start_pos(), 1, 0, 0, 1e-12);
    EXPECT_EQ(value_of(p0), 5);
    EXPECT_EQ(value_of(p1), 5);
    EXPECT_NEAR(line->length(), 4.0, 1e-12); // left as it was
    ENTITY* owner = nullptr;
    ASSERT_TRUE(api_get_owner(p1, owner).ok());
    EXPECT_EQ(owner, p1);

    // At an end there is nothing to split.
    ENTITY_LIST none;
    const SPAposition end(4, 0, 0);
    EXPECT_EQ(api_split_curve(line, &end, nullptr, none).error_number(), BAD_ARGUMENT);
    EXPECT_EQ(none.count(), 0);

    // A closed circle split at one point: one edge from there round; at two points: two arcs.
    EDGE* circle = circle_edge(0, 0, 1, 0, 2 * kPi);
    const SPAposition top(0, 2, 0);
    ASSERT_TRUE(api_split_curve(circle, &top, nullptr, none).ok());
    ASSERT_EQ(none.count(), 1);
    auto* round = static_cast<EDGE*>(none[0]);
    EXPECT_TRUE(round->closed());
    EXPECT_POS_NEAR(round->start_pos(), 0, 1, 0, 1e-12);
    EXPECT_NEAR(round->length(), 2 * kPi, 1e-9);

    // Split by another edge wherever it crosses.
    ENTITY_LIST arcs;
    ASSERT_TRUE(api_split_curve(circle, nullptr, line_edge(-2, 0.5, 2, 0.5), arcs).ok());
    ASSERT_EQ(arcs.count(), 2);
    const double l0 = static_cast<EDGE*>(arcs[0])->length();
    const double l1 = static_cast<EDGE*>(arcs[1])->length();
    EXPECT_NEAR(l0 + l1, 2 * kPi, 1e-9);
    EXPECT_NEAR(std::min(l0, l1), 2 * kPi / 3, 1e-9);

    // A closed spline split at one point (across its closing point).
    EDGE* spline = nullptr;
    ASSERT_TRUE(api_edge_to_spline(circle, spline).ok());
    ENTITY_LIST s;
    ASSERT_TRUE(api_split_curve(spline, &top, nullptr, s).ok());
    ASSERT_EQ(s.count(), 1);
    EXPECT_NEAR(static_cast<EDGE*>(s[0])->length(), 2 * kPi, 1e-9);
    EXPECT_POS_NEAR(static_cast<EDGE*>(s[0])->start_pos(), 0, 1, 0, 1e-9);

    // The same spline split at two points at once, one of them its closing point (its end as
    // much as its start): two pieces that run round from one point to the other.
    const std::vector<SPAposition> two = {spline->end_pos(), top};
    ENTITY_LIST halves;
    ASSERT_TRUE(api_split_curve(spline, two, halves).ok());
    ASSERT_EQ(halves.count(), 2);
    const auto* h0 = static_cast<EDGE*>(halves[0]);
    const auto* h1 = static_cast<EDGE*>(halves[1]);
    EXPECT_NEAR(h0->length() + h1->length(), 2 * kPi, 1e-9);
    EXPECT_NEAR(h0->length(), kPi / 2, 1e-6);
    EXPECT_POS_NEAR(h0->start_pos(), 1, 0, 0, 1e-9);
    EXPECT_POS_NEAR(h0->end_pos(), 0, 1, 0, 1e-9);
}

TEST_F(CurveOpsTest, FilletOfTwoLinesIsTangentToBoth) {
    EDGE* a = line_edge(0, 0, 4, 0);
    EDGE* b = line_edge(0, 0, 0, 4);
    const struct {
        SPAposition pick_a, pick_b;
        double cx, cy;
    } cases[] = {
        {{2, 0, 0}, {0, 2, 0}, 0.5, 0.5},   // in the corner the edges make
        {{-2, 0, 0}, {0, 2, 0}, -0.5, 0.5}, // the lines taken past their ends
        {{2, 0, 0}, {0, -2, 0}, 0.5, -0.5},
    };
    for (const auto& c : cases) {
        EDGE* arc = nullptr;
        ASSERT_TRUE(api_curve_fillet(entity_with_ray(a, pick_ray(c.pick_a, SPAvector())),
                                     entity_with_ray(b, pick_ray(c.pick_b, SPAvector())), 0.5,
                                     false, false, arc)
                        .ok());
        const curve* g = arc->geometry();
        ASSERT_EQ(g->type(), ellipse_type);
        const auto& el = static_cast<const ellipse&>(*g);
        EXPECT_POS_NEAR(el.centre(), c.cx, c.cy, 0, 1e-9);
        EXPECT_NEAR(el.major_axis().len(), 0.5, 1e-9);
        EXPECT_NEAR(arc->length(), kPi / 4, 1e-9); // a quarter turn
        // It starts on the first line and ends on the second, tangent to each.
        EXPECT_POS_NEAR(arc->start_pos(), c.cx, 0, 0, 1e-9);
        EXPECT_POS_NEAR(arc->end_pos(), 0, c.cy, 0, 1e-9);
        EXPECT_NEAR(std::fabs(g->eval_direction(arc->start_param()).x()), 1.0, 1e-9);
        EXPECT_NEAR(std::fabs(g->eval_direction(arc->end_param()).y()), 1.0, 1e-9);
    }
    // Picked with a view ray from above: where the ray meets the plane counts.
    EDGE* arc = nullptr;
    ASSERT_TRUE(
        api_curve_fillet(entity_with_ray(a, pick_ray(SPAposition(2, 0, 9), SPAvector(0, 0, -1))),
                         entity_with_ray(b, pick_ray(SPAposition(0, 2, 9), SPAvector(0, 0, -1))),
                         0.5, false, false, arc)
            .ok());
    EXPECT_POS_NEAR(static_cast<const ellipse*>(arc->geometry())->centre(), 0.5, 0.5, 0, 1e-9);

    // A line and a circle.
    EDGE* circle = circle_edge(3, 1.8, 1, 0, 2 * kPi);
    ASSERT_TRUE(
        api_curve_fillet(entity_with_ray(a, pick_ray(SPAposition(2, 0, 0), SPAvector())),
                         entity_with_ray(circle, pick_ray(SPAposition(2.2, 1.4, 0), SPAvector())),
                         0.5, false, false, arc)
            .ok());
    const auto& el = static_cast<const ellipse&>(*arc->geometry());
    EXPECT_NEAR(el.centre().y(), 0.5, 1e-9);
    EXPECT_NEAR(distance_to_point(el.centre(), SPAposition(3, 1.8, 0)), 1.5, 1e-9);
    EXPECT_LT(el.centre().x(), 3.0); // the one nearer the pick

    EDGE* none = nullptr;
    EXPECT_EQ(api_curve_fillet(entity_with_ray(a, pick_ray()), entity_with_ray(b, pick_ray()), 0.5,
                               true, false, none)
                  .error_number(),
              NOT_SUPPORTED);
    EXPECT_EQ(api_curve_fillet(entity_with_ray(a, pick_ray()), entity_with_ray(b, pick_ray()), 0,
                               false, false, none)
                  .error_number(),
              BAD_ARGUMENT);
    // Curves not in one plane.
    EDGE* skew = nullptr;
    ASSERT_TRUE(api_mk_ed_line(SPAposition(0, 1, 1), SPAposition(1, 1, 3), skew).ok());
    EXPECT_EQ(api_curve_fillet(entity_with_ray(a, pick_ray()), entity_with_ray(skew, pick_ray()),
                               0.5, false, false, none)
                  .error_number(),
              BAD_ARGUMENT);
    EXPECT_EQ(none, nullptr);
}

TEST_F(CurveOpsTest, CircleTangentToThreeCurves) {
    // The triangle (0, 0), (4, 0), (0, 3): its incircle has radius 1 about (1, 1).
    EDGE* a = line_edge(0, 0, 4, 0);
    EDGE* b = line_edge(4, 0, 0, 3);
    EDGE* c = line_edge(0, 3, 0, 0);
    for (bool full : {true, false}) {
        SCOPED_TRACE(full);
        EDGE* circle = nullptr;
        ASSERT_TRUE(
            api_curve_arc_3curve(entity_with_ray(a, pick_ray(SPAposition(1, 0, 0), SPAvector())),
                                 entity_with_ray(b, pick_ray(SPAposition(2, 1.5, 0), SPAvector())),
                                 entity_with_ray(c, pick_ray(SPAposition(0, 1, 0), SPAvector())),
                                 full, circle)
                .ok());
        const auto& el = static_cast<const ellipse&>(*circle->geometry());
        EXPECT_POS_NEAR(el.centre(), 1, 1, 0, 1e-9);
        EXPECT_NEAR(el.major_axis().len(), 1.0, 1e-9);
        EXPECT_POS_NEAR(circle->start_pos(), 1, 0, 0, 1e-9);
        EXPECT_EQ(circle->closed(), full);
        if (!full) {
            EXPECT_POS_NEAR(circle->end_pos(), 0, 1, 0, 1e-9);
            // Through the second point of contact, (1.6, 1.8).
            SPAposition foot;
            SPAunit_vector t;
            double u = 0;
            circle->geometry()->point_perp(SPAposition(1.6, 1.8, 0), foot, t, u);
            EXPECT_GT(u, circle->start_param());
            EXPECT_LT(u, circle->end_param());
        }
    }
}

TEST_F(CurveOpsTest, TangentLines) {
    // From (2, 0) to the unit circle: the contact nearest the pick.
    EDGE* circle = circle_edge(0, 0, 1, 0, 2 * kPi);
    const SPAposition from(2, 0, 0);
    for (double side : {1.0, -1.0}) {
        EDGE* line = nullptr;
        ASSERT_TRUE(api_curve_line_tangent(
                        nullptr,
                        entity_with_ray(circle, pick_ray(SPAposition(0.4, side, 0), SPAvector())),
                        &from, nullptr, line)
                        .ok());
        EXPECT_POS_NEAR(line->start_pos(), 0.5, side * std::sqrt(3.0) / 2, 0, 1e-9);
        EXPECT_POS_NEAR(line->end_pos(), 2, 0, 0, 1e-12);
        EXPECT_EQ(line->geometry()->type(), straight_type);
    }
    // The same to a spline form of the circle, which the solver works out by iteration.
    EDGE* spline = nullptr;
    ASSERT_TRUE(api_edge_to_spline(circle, spline).ok());
    EDGE* line = nullptr;
    ASSERT_TRUE(api_curve_line_tangent(
                    nullptr, entity_with_ray(spline, pick_ray(SPAposition(0.4, 1, 0), SPAvector())),
                    &from, nullptr, line)
                    .ok());
    EXPECT_POS_NEAR(line->start_pos(), 0.5, std::sqrt(3.0) / 2, 0, 1e-7);

    // Tangent to two circles: over their tops.
    EDGE* other = circle_edge(4, 0, 1, 0, 2 * kPi);
    const entity_with_ray second(other, pick_ray(SPAposition(4, 1.2, 0), SPAvector()));
    ASSERT_TRUE(api_curve_line_tangent(
                    nullptr, entity_with_ray(circle, pick_ray(SPAposition(0, 1.2, 0), SPAvector())),
                    nullptr, &second, line)
                    .ok());
    EXPECT_POS_NEAR(line->start_pos(), 0, 1, 0, 1e-9);
    EXPECT_POS_NEAR(line->end_pos(), 4, 1, 0, 1e-9);

    EDGE* none = nullptr;
    EXPECT_EQ(
        api_curve_line_tangent(&from, entity_with_ray(circle, pick_ray()), &from, nullptr, none)
            .error_number(),
        NOT_SUPPORTED);
    // From inside the circle there is none.
    const SPAposition inside(0.2, 0, 0);
    EXPECT_FALSE(
        api_curve_line_tangent(nullptr, entity_with_ray(circle, pick_ray()), &inside, nullptr, none)
            .ok());
    EXPECT_EQ(none, nullptr);
}

// The largest distance from the polyline through the points to the curve.
double sag(const curve& g, const std::vector<SPAposition>& pts) {
    double worst = 0.0;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        for (int k = 1; k < 8; ++k) {
            const double f = k / 8.0;
            const SPAposition q = pts[i] + f * (pts[i + 1] - pts[i]);
            SPAposition foot;
            SPAunit_vector t;
            double u = 0;
            const double guess = g.param(pts[i]);
            g.point_perp(q, foot, t, u, &guess);
            worst = std::fmax(worst, distance_to_point(q, foot));
        }
    }
    return worst;
}

TEST_F(CurveOpsTest, FacetingStaysWithinTheTolerance) {
    EDGE* circle = circle_edge(0, 0, 2, 0, 2 * kPi);
    EDGE* spline = nullptr;
    ASSERT_TRUE(api_curve_bezier(SPAposition(0, 0, 0), SPAposition(1, 4, 0), SPAposition(3, -4, 2),
                                 SPAposition(4, 0, 0), spline)
                    .ok());
    for (EDGE* e : {circle, spline}) {
        for (double tol : {0.05, 0.001}) {
            std::vector<SPAposition> pts(4000);
            std::vector<double> ts(4000);
            int n = 0;
            const curve& g = *e->geometry();
            ASSERT_TRUE(api_facet_curve(g, e->start_param(), e->end_param(), tol, 4000, n,
                                        pts.data(), ts.data())
                            .ok());
            ASSERT_GE(n, 3);
            ASSERT_LT(n, 4000);
            pts.resize(n);
            EXPECT_LE(sag(g, pts), tol * 1.01);
            EXPECT_DOUBLE_EQ(ts[0], e->start_param());
            EXPECT_DOUBLE_EQ(ts[n - 1], e->end_param());
            for (int i = 1; i < n; ++i)
                EXPECT_GT(ts[i], ts[i - 1]);
        }
    }
    // A finer tolerance needs more points; capped at the room given.
    SPAposition few[5];
    int n = 0;
    ASSERT_TRUE(api_facet_curve(*circle->geometry(), 0, 2 * kPi, 1e-4, 5, n, few, nullptr).ok());
    EXPECT_EQ(n, 5);
    // A straight needs its two ends only.
    EDGE* line = line_edge(0, 0, 3, 4);
    ASSERT_TRUE(api_facet_curve(*line->geometry(), 0, 5, 1e-6, 5, n, few, nullptr).ok());
    EXPECT_EQ(n, 2);
    EXPECT_POS_NEAR(few[1], 3, 4, 0, 1e-12);
    EXPECT_EQ(api_facet_curve(*line->geometry(), 0, 5, 0, 5, n, few, nullptr).error_number(),
              BAD_ARGUMENT);
}

TEST_F(CurveOpsTest, FacetingEndsWithinItsRoomWhateverTheCurve) {
    // A damaged file's coordinate far out of range once kept the sampling going for ever; a huge
    // wavy curve at a fine tolerance would ask for millions of points.
    struct Case {
        const char* name;
        SPAposition p[4];
        int error; // 0: faceted within the room
    };
    const Case cases[] = {
        {"an end far beyond the model",
         {{1.5, 15.5, 0}, {0.7, 15.5, 0}, {0, 14.8, 0}, {0, 1e200, 0}},
         BAD_ARGUMENT},
        {"a start far beyond the model",
         {{0, 1.4e306, 0}, {0, 13, 0}, {0.7, 12.5, 0}, {1.5, 12.5, 0}},
         BAD_ARGUMENT},
        {"just past the model's range",
         {{0, 0, 0}, {1, 1, 0}, {2, -1, 0}, {2e12, 0, 0}},
         BAD_ARGUMENT},
        {"a huge wave inside the range",
         {{0, 0, 0}, {3e11, 9e11, 0}, {6e11, -9e11, 0}, {9e11, 0, 0}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EDGE* e = nullptr;
        ASSERT_TRUE(api_curve_bezier(c.p[0], c.p[1], c.p[2], c.p[3], e).ok());
        std::vector<SPAposition> pts(4000);
        int n = -1;
        const outcome r = api_facet_curve(*e->geometry(), e->start_param(), e->end_param(), 1e-4,
                                          4000, n, pts.data(), nullptr);
        if (c.error) {
            EXPECT_EQ(r.error_number(), c.error);
            EXPECT_EQ(n, 0);
        } else {
            ASSERT_TRUE(r.ok());
            EXPECT_GE(n, 3);
            EXPECT_LE(n, 4000);
        }
    }
}

TEST_F(CurveOpsTest, CurveProjectedOntoAPlane) {
    // A sheet of 10 by 10 at z = 0, a tilted circle above it projected straight down.
    FACE* face = nullptr;
    ASSERT_TRUE(api_face_plane(SPAposition(-5, -5, 0), 10, 10, nullptr, face).ok());
    ENTITY* owner = nullptr;
    ASSERT_TRUE(api_get_owner(face, owner).ok());
    EXPECT_EQ(owner, face);
    EXPECT_EQ(face->shell(), nullptr);
    FACE* faces[] = {face};
    BODY* sheet = nullptr;
    ASSERT_TRUE(api_mk_by_faces(nullptr, 1, faces, sheet).ok());
    EXPECT_NE(faces[0], face);
    EXPECT_EQ(faces_of(sheet), std::vector<ENTITY*>{faces[0]});
    EXPECT_EQ(body_edges(sheet).size(), 4u);
    SPAbox box;
    ASSERT_TRUE(api_get_entity_box(sheet, box).ok());
    EXPECT_NEAR(box.low().x(), -5, 1e-6);
    EXPECT_NEAR(box.high().y(), 5, 1e-6);

    EDGE* c = nullptr;
    ASSERT_TRUE(api_mk_ed_ellipse(SPAposition(0, 0, 3), SPAunit_vector(0, 0.6, 0.8),
                                  SPAvector(2, 0, 0), 1.0, 0, 2 * kPi, c)
                    .ok());
    EDGE* edges[] = {c};
    BODY* wire = nullptr;
    ASSERT_TRUE(api_make_ewire(1, edges, wire).ok());
    EXPECT_FALSE(api_project_wire(wire, sheet, SPAunit_vector(0, 0, -1), 1.0).ok()); // too far
    EXPECT_FALSE(api_project_wire(wire, sheet, SPAunit_vector(1, 0, 0), 10).ok());   // along it
    EXPECT_EQ(body_edges(sheet).size(), 4u);
    ASSERT_TRUE(api_project_wire(wire, sheet, SPAunit_vector(0, 0, -1), 10).ok());
    const std::vector<EDGE*> all = body_edges(sheet);
    ASSERT_EQ(all.size(), 5u);
    EDGE* projected = all[4];
    // The circle seen from above: an ellipse of half axes 2 and 1.6, in the sheet's plane.
    SPAbox pb;
    ASSERT_TRUE(api_get_entity_box(projected, pb).ok());
    EXPECT_NEAR(pb.high().x(), 2, 1e-6);
    EXPECT_NEAR(pb.high().y(), 1.6, 1e-6);
    EXPECT_NEAR(pb.high().z(), 0, 1e-6);
    EXPECT_TRUE(projected->closed());
    EXPECT_EQ(faces_of(sheet).size(), 1u); // the face is not cut
    EXPECT_EQ(body_edges(wire).size(), 1u);

    FACE* none = nullptr;
    EXPECT_EQ(api_face_plane(SPAposition(0, 0, 0), 0, 1, nullptr, none).error_number(),
              BAD_ARGUMENT);
    BODY* nb = nullptr;
    FACE* of_body[] = {faces[0]};
    EXPECT_EQ(api_mk_by_faces(nullptr, 1, of_body, nb).error_number(), NOT_TOP_LEVEL);
}

TEST_F(CurveOpsTest, SilhouettesOfFaces) {
    // A cylinder of radius 2 along z from 0 to 5, seen along -x: two straight silhouettes.
    BODY* cyl = make_cylinder(2, 0, 5);
    FACE* side = static_cast<FACE*>(faces_of(cyl)[0]);
    ENTITY_LIST sil;
    ASSERT_TRUE(
        api_silhouette_edges(side, SPAtransf(), SPAposition(10, 0, 2), SPAposition(0, 0, 2), 0, sil)
            .ok());
    ASSERT_EQ(sil.count(), 2);
    std::vector<double> ys;
    for (int i = 0; i < sil.count(); ++i) {
        auto* e = static_cast<EDGE*>(sil[i]);
        EXPECT_EQ(e->geometry()->type(), straight_type);
        EXPECT_NEAR(e->length(), 5.0, 1e-9);
        EXPECT_NEAR(e->start_pos().x(), 0.0, 1e-9);
        ys.push_back(e->start_pos().y());
    }
    std::sort(ys.begin(), ys.end());
    EXPECT_NEAR(ys[0], -2, 1e-9);
    EXPECT_NEAR(ys[1], 2, 1e-9);
    // Its flat ends show none.
    ENTITY_LIST none;
    ASSERT_TRUE(api_silhouette_edges(static_cast<FACE*>(faces_of(cyl)[1]), SPAtransf(),
                                     SPAposition(10, 0, 2), SPAposition(0, 0, 2), 0, none)
                    .ok());
    EXPECT_EQ(none.count(), 0);

    // A sphere seen from anywhere: the great circle across the view.
    BODY* ball = nullptr;
    ASSERT_TRUE(api_solid_sphere(SPAposition(1, 1, 1), 3, ball).ok());
    ENTITY_LIST round;
    ASSERT_TRUE(api_silhouette_edges(static_cast<FACE*>(faces_of(ball)[0]), SPAtransf(),
                                     SPAposition(0, 0, 10), SPAposition(0, 0, 0), 0, round)
                    .ok());
    double total = 0.0;
    for (int i = 0; i < round.count(); ++i) {
        auto* e = static_cast<EDGE*>(round[i]);
        total += e->length();
        EXPECT_NEAR(e->start_pos().z(), 1.0, 1e-9);
    }
    EXPECT_NEAR(total, 6 * kPi, 1e-6);

    // An elliptic cylinder (a spline surface): traced silhouettes at the ends of its minor axis.
    BODY* oval = nullptr;
    ASSERT_TRUE(
        api_solid_cylinder_cone(SPAposition(0, 0, 0), SPAposition(0, 0, 5), 3, 1, 3, nullptr, oval)
            .ok());
    ENTITY_LIST traced;
    ASSERT_TRUE(api_silhouette_edges(static_cast<FACE*>(faces_of(oval)[0]), SPAtransf(),
                                     SPAposition(10, 0, 2), SPAposition(0, 0, 2), 0, traced)
                    .ok());
    ASSERT_GE(traced.count(), 2);
    double traced_length = 0.0;
    for (int i = 0; i < traced.count(); ++i) {
        auto* e = static_cast<EDGE*>(traced[i]);
        traced_length += e->length();
        EXPECT_NEAR(std::fabs(e->start_pos().y()), 1.0, 1e-4);
        EXPECT_NEAR(e->start_pos().x(), 0.0, 1e-4);
    }
    EXPECT_NEAR(traced_length, 10.0, 1e-2);

    // A moved body: with its transform the silhouettes lie in model space.
    ASSERT_TRUE(api_apply_transf(cyl, translate_transf(SPAvector(0, 0, 100))).ok());
    ENTITY_LIST moved;
    ASSERT_TRUE(api_silhouette_edges(side, *cyl->transform(), SPAposition(10, 0, 2),
                                     SPAposition(0, 0, 2), 0, moved)
                    .ok());
    ASSERT_EQ(moved.count(), 2);
    EXPECT_NEAR(std::fmin(static_cast<EDGE*>(moved[0])->start_pos().z(),
                          static_cast<EDGE*>(moved[0])->end_pos().z()),
                100, 1e-9);
}

} // namespace
