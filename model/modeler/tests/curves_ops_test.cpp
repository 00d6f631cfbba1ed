// Edge queries and curve constructions through the modeler.

#include "model/modeler/gei_curve_constructions.h"
#include "model/modeler/gei_edge_queries.h"

#include "foundation/kernel/law_expr.h"
#include "foundation/ui/prompt.h"
#include "model/curves/crvfit.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_curve_services.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/tests/curves_test_util.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surfsubtypes.h"

#include <memory>

namespace {

using namespace curves_test;
using OpsTest = CurvesTest;

// The curves of a list, owned by the test.
template <class T = CurveClass> std::vector<T*> Taken(CurvesTest* test, kvoList& list) {
    std::vector<T*> out;
    for (long i = 0; i < list.Qty(); ++i) {
        auto* e = static_cast<EntData*>(list.Data(i));
        // Ownership passes to the fixture before the cast, so an entry of an unexpected type is
        // still released. Such an entry leaves a null in the result, which keeps the result's size
        // and positions equal to the list's; callers test for null before they use an element.
        test->curves_.push_back(e);
        out.push_back(dynamic_cast<T*>(e));
    }
    return out;
}

TEST_F(OpsTest, EdgeLengthsAndProperties) {
    SolidClass* solid = MakeSolid("block", gei_test::Block(1, 2, 3));
    const std::vector<EDGE*> edges = GEI_EdgesOf(GEI_GetEntity(solid));
    ASSERT_EQ(edges.size(), 12u);
    long type = 0, count = 0;
    Pt3D s, e, ds, de;
    double length = 0.0;
    // -1: the first edge the modeler lists, and the edge count.
    ASSERT_EQ(GEI_EdgeProperties(solid, -1, &type, &s, &e, &ds, &de, &length, &count), 1);
    EXPECT_EQ(count, 12);
    EXPECT_EQ(type, straight_type);
    EXPECT_NEAR(length, edges[0]->length(), 1e-12);
    EXPECT_PT_NEAR(s, PosPt(edges[0]->start_pos()).x, PosPt(edges[0]->start_pos()).y,
                   PosPt(edges[0]->start_pos()).z, 1e-12);
    // An edge away from the front of the list, so that a lookup which ignored the id and fell back
    // to the first edge would have to match this one's length by chance.
    const long id = GEI_GetId(edges[5]);
    ASSERT_EQ(GEI_EdgeProperties(solid, id, &type, &s, &e, &ds, &de, &length, &count), 1);
    EXPECT_NEAR(length, edges[5]->length(), 1e-12);
    EXPECT_NEAR(double(GEI_EdgeLength(solid, id)), edges[5]->length(), 1e-12);
    // An id that no edge of the block carries: the properties call answers 0, and the length call
    // below answers 0.0 instead of an error code.
    EXPECT_EQ(GEI_EdgeProperties(solid, 99999, &type, &s, &e, &ds, &de, &length, &count), 0);
    EXPECT_EQ(double(GEI_EdgeLength(solid, 99999)), 0.0);
    EXPECT_EQ(double(GetEdgeLength(nullptr)), 0.0);

    // Found again by its properties: a length off by 0.0049 matches, by 0.005 does not.
    ASSERT_EQ(GEI_EdgeProperties(solid, id, &type, &s, &e, &ds, &de, &length, &count), 1);
    struct Case {
        double lengthOff;
        Pt3D startOff;
        long found;
    };
    const Case cases[] = {
        {0.0, {}, id},
        {0.0049, {}, id},
        {-0.005, {}, 0}, // 1 - 0.005 lies 0.005 away even in binary
        {0.0, {0.0049, 0, 0}, id},
        {0.0, {0, -0.005, 0}, 0},
    };
    // Each case shifts one quantity from the values just read and leaves the others exact, so a
    // wrong answer points at the tolerance of that quantity. The start point is shifted along x in
    // one case and along y in another, since the limit holds per coordinate or distance alike for
    // a shift along a single axis.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lengthOff);
        double l = length + c.lengthOff;
        Pt3D start = s + c.startOff;
        EXPECT_EQ(GEI_EdgeIDFromProperties(solid, type, start, e, ds, de, l), c.found);
    }
    long otherType = ellipse_type;
    // All positions, directions and the length agree here, so the edge type alone has to reject
    // the match.
    EXPECT_EQ(GEI_EdgeIDFromProperties(solid, otherType, s, e, ds, de, length), 0);
    // A matching edge without an id answers -1.
    GEI_ZeroIds(GEI_GetEntity(solid));
    // This stays last in the test, because clearing the ids makes the id used above useless. The
    // answer -1 keeps "found, but without an id" apart from 0, "not found".
    EXPECT_EQ(GEI_EdgeIDFromProperties(solid, type, s, e, ds, de, length), -1);
}

TEST_F(OpsTest, StartOfAWireAndTheFittingEvaluator) {
    BODY* wire = nullptr;
    const Pt3D pts[3] = {{1, 0, 0}, {3, 0, 0}, {3, 2, 0}};
    ASSERT_EQ(GEI_PtsToWire(pts, 3, 0, 0, wire), 1);
    Keep(wire);
    // The wire is built at z = 0 and then moved, so a start read without the body's placement
    // would come out as (1, 0, 0) and not (1, 0, 4). A translation leaves the direction as it was.
    ASSERT_TRUE(api_apply_transf(wire, translate_transf(SPAvector(0, 0, 4))).ok());
    Pt3D p, d;
    // The start of the body's first edge, in model space (the body's placement applied).
    ASSERT_EQ(GEI_GetStartDirection(wire, nullptr, &p, &d), 1);
    EXPECT_PT_NEAR(p, 1, 0, 4, 1e-12);
    // The direction is normalised before the comparison, so the test fixes where it points and not
    // how long it is.
    EXPECT_PT_NEAR(d.normal(), 1, 0, 0, 1e-12);
    EDGE* loose = LineEdge(Pt3D(0, 5, 0), Pt3D(0, 6, 0));
    ASSERT_EQ(GEI_GetStartDirection(nullptr, loose, &p, &d), 1);
    EXPECT_PT_NEAR(p, 0, 5, 0, 1e-12);
    EXPECT_EQ(GEI_GetStartDirection(nullptr, nullptr, &p, &d), 0);

    // The evaluator maps its 0..1 parameter onto the range val0..val1 of the edge held in ent0.
    // Here 0.5 gives 1 + 0.5 * (3 - 1) = 2, and the unit-long edge from y = 5 to y = 6 reaches y =
    // 5 + 2 = 7 there. That lies beyond the edge's end, so the parameter must not be clamped to
    // the edge.
    CrvRules rules;
    rules.ent0 = loose;
    rules.val0 = 1.0;
    rules.val1 = 3.0;
    ASSERT_EQ(GetACISPt(0.5, &rules, &p, &d), 1);
    EXPECT_PT_NEAR(p, 0, 7, 0, 1e-12);
    // Without an edge there is nothing to evaluate, and the call must answer 0 and not follow the
    // null pointer.
    rules.ent0 = nullptr;
    EXPECT_EQ(GetACISPt(0.5, &rules, &p, &d), 0);
}

TEST_F(OpsTest, TruncatingBSplines) {
    const SPAposition through[4] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
    EDGE* edge = nullptr;
    ASSERT_TRUE(
        api_mk_ed_cubic(4, through, SPAunit_vector(0, 0, 0), SPAunit_vector(0, 0, 0), 0.001, edge)
            .ok());
    Keep(edge);
    // The cast relies on the cubic edge having an intcurve as its geometry. The spline obtained
    // here still belongs to that edge, so the test never deletes it.
    bs3_curve bs = static_cast<const intcurve*>(edge->geometry())->cur();
    const SPAinterval r = bs3_curve_range(bs);
    struct Case {
        const char* name;
        double t0, t1;
        bool whole;
    };
    // The second case passes the range negated and swapped, as an edge running against its curve
    // would state it: for a range of 0 to 3 that is -3 to 0. It has to yield the full curve in the
    // curve's own range. The third case keeps the middle half, for example 1 to 3 out of 0 to 4.
    const Case cases[] = {
        {"its range", r.start_pt(), r.end_pt(), true},
        {"its range backwards", -r.end_pt(), -r.start_pt(), true},
        {"a middle part", r.start_pt() + 0.25 * r.length(), r.start_pt() + 0.75 * r.length(),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bs3_curve cut = truncate_bs3_curve(edge, bs, c.t0, c.t1);
        ASSERT_NE(cut, nullptr);
        // Even when nothing is cut off, the result is a curve of its own. If it were the edge's
        // spline, the delete at the end of the loop would destroy geometry the edge still uses.
        ASSERT_NE(cut, bs);
        const SPAinterval got = bs3_curve_range(cut);
        if (c.whole) {
            EXPECT_DOUBLE_EQ(got.start_pt(), r.start_pt());
            EXPECT_DOUBLE_EQ(got.end_pt(), r.end_pt());
        } else {
            EXPECT_NEAR(got.start_pt(), c.t0, 1e-12);
            EXPECT_NEAR(got.end_pt(), c.t1, 1e-12);
        }
        bs3_curve_delete(cut);
    }
}

TEST_F(OpsTest, CurveAndPlane) {
    // A zigzag crossing the plane y = 0 twelve times.
    std::vector<Pt3D> zig;
    // The bound is inclusive: 13 points make 12 segments, and the sign of y changes along each
    // one, so each crosses the plane once. The first runs from (0, -1) to (1, 1) and crosses at x
    // = 0.5.
    for (int i = 0; i <= 12; ++i)
        zig.emplace_back(i, i % 2 ? 1.0 : -1.0, 0);
    auto* line = Own(new LineClass(zig.data(), long(zig.size())));
    Pt3D points[20];
    short count = 0;
    ASSERT_EQ(GEI_CurvePlaneIntersection(line, Pt3D(0, 0, 0), Pt3D(0, 1, 0), points, &count), 1);
    EXPECT_EQ(count, 9); // room 10 by default, and one less is written
    // On entry a negative count states the room in the array, on return the variable holds the
    // number of points. It therefore has to be set again before each call. Room for 20 matches the
    // array's size and leaves 19 usable places, enough for all 12 crossings.
    count = -20;
    ASSERT_EQ(GEI_CurvePlaneIntersection(line, Pt3D(0, 0, 0), Pt3D(0, 1, 0), points, &count), 1);
    ASSERT_EQ(count, 12);
    EXPECT_PT_NEAR(points[0], 0.5, 0, 0, 1e-9);
    // A plane the modeler cannot cut with (no normal) is a failure, not an empty success.
    count = -20;
    EXPECT_EQ(GEI_CurvePlaneIntersection(line, Pt3D(0, 0, 0), Pt3D(0, 0, 0), points, &count), 0);
    EXPECT_EQ(count, 0);
    // A curve without a wire has no intersections.
    LineClass* dot = Line(Pt3D(0, 0, 0), Pt3D(0, 0, 0));
    count = -20;
    EXPECT_EQ(GEI_CurvePlaneIntersection(dot, Pt3D(0, 0, 0), Pt3D(0, 1, 0), points, &count), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(OpsTest, NearestPointsAndPointsOntoCubics) {
    const Pt3D pts[3] = {{0, 0, 0}, {2, 0, 0}, {-2, 0, 0}};
    EXPECT_EQ(GetClosestPoint(Pt3D(0, 0, 0), pts, 3), 0);
    // The answer is an index from the pointer passed in, not from the start of the array: 0 here
    // means pts[1]. Both candidates lie at a distance of sqrt(8).
    EXPECT_EQ(GetClosestPoint(Pt3D(0, 2, 0), pts + 1, 2), 0); // equally near: the first
    // The distances are 1.5, 3.5 and 0.5, so the last point wins. With no points at all, as in the
    // next check, the answer is -1, which cannot be mistaken for an index.
    EXPECT_EQ(GetClosestPoint(Pt3D(-1.5, 0, 0), pts, 3), 2);
    EXPECT_EQ(GetClosestPoint(Pt3D(0, 0, 0), pts, 0), -1);

    // The second and third points coincide, which gives a span of zero length that the curve
    // through them has to cope with. All points lie on the x axis, so the foot of (1.5, 3, 0) is
    // straight below it at (1.5, 0, 0).
    const Pt3D through[4] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    Pt3D foot;
    ASSERT_EQ(GEI_ProjectPolyPts(through, 4, Pt3D(1.5, 3, 0), nullptr, &foot), 1);
    EXPECT_PT_NEAR(foot, 1.5, 0, 0, 1e-9);
    // A single point defines no curve, so there is nothing to project onto and the call fails.
    EXPECT_EQ(GEI_ProjectPolyPts(through, 1, Pt3D(1.5, 3, 0), nullptr, &foot), 0);
}

TEST_F(OpsTest, ALawBecomesASurfaceWithinItsToleranceAndABadOneIsReported) {
    struct Case {
        const char* law;
        double u0, u1, v0, v1;
    };
    const Case cases[] = {
        {"vec(u, v, u*v)", 0, 1, 0, 1},
        {"vec(cos(u)*(2 + v), sin(u)*(2 + v), v)", 0, 3, -1, 1},
        {"u*u - v*v", -1, 1, -1, 1}, // a scalar law: the height over (u, v)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.law);
        ASurfClass* surface = nullptr;
        ASSERT_EQ(GEI_SurfaceFromLaw(c.law, c.u0, c.u1, c.v0, c.v1, &surface), 1);
        ASSERT_NE(surface, nullptr);
        Own(surface);
        EXPECT_EQ(surface->m_flags.subtype, kASurfNurbs);
        // The law is parsed a second time on the test's side, which gives reference points that do
        // not come from the surface being checked.
        const std::unique_ptr<law_expression> law = law_expression::parse(c.law);
        ASSERT_TRUE(law);
        // Points of the law across the range lie on the surface.
        for (double fu : {0.13, 0.5, 0.91})
            for (double fv : {0.07, 0.5, 0.77}) {
                // All three coordinates are used for every law, so a scalar law also has to fill
                // them: u*u - v*v yields (u, v, u*u - v*v). The fractions avoid the borders; for
                // the second law 0.13 and 0.07 give u = 0.39 and v = -0.86.
                double p[3];
                ASSERT_TRUE(law->evaluate(c.u0 + fu * (c.u1 - c.u0), c.v0 + fv * (c.v1 - c.v0), p));
                Pt3D q;
                double u = 0, v = 0;
                long id = -1;
                ASSERT_EQ(GEI_FindClosestPoint(surface, Pt3D(p[0], p[1], p[2]), &q, &u, &v, &id),
                          1);
                // Distance to the closest point is measured, not the difference at equal
                // parameters. The surface may thus be parameterised differently from the law and
                // still pass, as long as its shape stays within 1e-4.
                EXPECT_LT((q - Pt3D(p[0], p[1], p[2])).length(), 1e-4);
            }
    }
    EXPECT_TRUE(boxes.empty());
    // The pointer starts as a non-null dummy that is never followed, so the null check after the
    // call proves that a failure clears the output.
    ASurfClass* surface = reinterpret_cast<ASurfClass*>(0x1);
    EXPECT_EQ(GEI_SurfaceFromLaw("vec(u, v", 0, 1, 0, 1, &surface), 0);
    EXPECT_EQ(surface, nullptr);
    EXPECT_EQ(boxes.size(), 1u) << "a law that does not read is reported";
    // This law reads correctly, but its range for u runs from -1 to 1 and contains u = 0, where
    // 1/u has no value. The number of alerts is cumulative, hence 2 below.
    EXPECT_EQ(GEI_SurfaceFromLaw("vec(u, v, 1/u)", -1, 1, 0, 1, &surface), 0);
    EXPECT_EQ(boxes.size(), 2u) << "a law without a value in its range is reported";
}

TEST_F(OpsTest, WhatThisModelerLayerCannotDoIsReported) {
    // A single face cannot be moved alone.
    SolidClass* solid = MakeSolid("block", gei_test::Block(1, 1, 1));
    auto* face = static_cast<FACE*>(gei_test::Faces(GEI_GetEntity(solid))[0]);
    // The refusal has two signs, and both are checked: the return value 0 for the caller and one
    // alert for the user.
    EXPECT_EQ(TranslateFace(face, Pt3D(5, 5, 5)), 0);
    EXPECT_EQ(boxes.size(), 1u);

    // Reparameterising: a circle's spline form is far from arc length, a line is not.
    auto* holder = Own(new ACurveClass());
    EDGE* spline = nullptr;
    // The source is half an ellipse whose minor radius is a tenth of its major one, so equal
    // parameter steps cover very unequal lengths and the reparameterisation has real work to do.
    ASSERT_TRUE(api_edge_to_spline(EllipseEdge(Pt3D(0, 0, 0), 1, 0.1, 0, kPi), spline).ok());
    BODY* wire = nullptr;
    ASSERT_TRUE(GEI_EdgeToWire(spline, wire).ok());
    // The holder is given a wire body here, while the straight case below holds a bare edge, so
    // both kinds of entity pass through the call.
    GEI_SetEntity(holder, wire);
    EXPECT_EQ(GEI_SmoothParameterization(holder), 1);
    auto* straight = Own(new ACurveClass());
    GEI_SetEntity(straight, LineEdge(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    // The line edge made just above is the last entry in the fixture's list of kept objects. The
    // curve holds it now, so it is taken off that list to keep it from being released twice.
    // Nothing else may be registered between the two statements, or the wrong entry would be
    // dropped.
    objects_.pop_back();
    EXPECT_EQ(GEI_SmoothParameterization(straight), 0);
}

TEST_F(OpsTest, IntersectionsOfCurves) {
    CircleClass* circle = Arc(Pt3D(0, 0, 0), 1.0, 0, 360);
    LineClass* line = Line(Pt3D(0, -2, 0), Pt3D(0, 2, 0));
    Pt3D points[50];
    long count = 0;
    GEI_CurveCurveIntersect(circle, line, nullptr, points, &count);
    ASSERT_EQ(count, 2);
    // The order of the two points is left open: each test accepts (0, 1) or (0, -1) first, and the
    // sum of zero makes sure that they are not the same point twice.
    EXPECT_NEAR(std::fabs(points[0].y), 1.0, 1e-9);
    EXPECT_NEAR(points[0].y + points[1].y, 0.0, 1e-9);
    // The entry count's size caps the points.
    count = -1;
    // Unlike the plane intersection above, where one place of the room stays unused, the size of a
    // negative count is here the exact limit: -1 lets one point through and -3 lets three.
    GEI_CurveCurveIntersect(circle, line, nullptr, points, &count);
    EXPECT_EQ(count, 1);
    // A wave crossing its axis more than 50 times: at most 50 by default, 3 for -3.
    std::vector<Pt3D> wave;
    // The control points alternate about the axis 70 times, which gives more crossings than the
    // array has places. The default limit of 50 is thus what keeps the call within points[50].
    for (int i = 0; i < 70; ++i)
        wave.emplace_back(i, i % 2 ? 1.0 : -1.0, 0);
    BSplClass* wavy = BSpline(3, wave);
    LineClass* axis = Line(Pt3D(-1, 0, 0), Pt3D(71, 0, 0));
    count = 0;
    GEI_CurveCurveIntersect(wavy, axis, nullptr, points, &count);
    EXPECT_EQ(count, 50);
    count = -3;
    GEI_CurveCurveIntersect(wavy, axis, nullptr, points, &count);
    EXPECT_EQ(count, 3);
    // Curves without edges meet nowhere.
    LineClass* dot = Line(Pt3D(0, 0, 0), Pt3D(0, 0, 0));
    // A positive leftover on entry must not survive: with no edges to intersect, the count has to
    // be overwritten with 0.
    count = 5;
    GEI_CurveCurveIntersect(dot, line, nullptr, points, &count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(globals->m_interruptOn, 1);
}

TEST_F(OpsTest, TangentPointsLinesAndCircles) {
    CircleClass* circle = Arc(Pt3D(0, 0, 0), 1.0, 0, 360);
    Pt3D points[10];
    short count = 0;
    // For a circle of radius 1 and a point at distance 2, the tangents touch at x = 1 * 1 / 2 =
    // 0.5 and y = +-sqrt(1 - 0.25). The order of the two points is not fixed, so y is compared by
    // size.
    ASSERT_EQ(GEI_TangentPoints(circle, Pt3D(2, 0, 0), Pt3D(0, 0, 1), points, &count), 1);
    ASSERT_EQ(count, 2);
    for (short i = 0; i < count; ++i) {
        EXPECT_NEAR(points[i].x, 0.5, 1e-6);
        EXPECT_NEAR(std::fabs(points[i].y), std::sqrt(0.75), 1e-6);
    }

    Pt3D ends[2];
    // Two tangents lead from (2, 0, 0) to the circle. The pick at (0.5, 1, 0) lies near the upper
    // touching point and selects it, so the sign of y is checked here. The fixed point comes back
    // as the second end.
    ASSERT_EQ(GEI_LineTangent(circle, Pt3D(0.5, 1, 0), Pt3D(0, 0, 0), Pt3D(2, 0, 0), ends), 1);
    EXPECT_NEAR(ends[0].x, 0.5, 1e-6);
    EXPECT_NEAR(ends[0].y, std::sqrt(0.75), 1e-6);
    EXPECT_PT_NEAR(ends[1], 2, 0, 0, 1e-9);

    // The circle inscribed in the triangle (0, 0), (4, 0), (0, 3): radius 1 about (1, 1).
    CurveClass* sides[3] = {Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0)), Line(Pt3D(4, 0, 0), Pt3D(0, 3, 0)),
                            Line(Pt3D(0, 3, 0), Pt3D(0, 0, 0))};
    // The picks stand in the same order as the sides, one on each. They matter because three lines
    // have four circles tangent to all of them, one inside the triangle and three outside. The
    // expected radius is (3 + 4 - 5) / 2 = 1.
    Pt3D picks[3] = {{1, 0, 0}, {2, 1.5, 0}, {0, 1, 0}};
    CurveClass* out = nullptr;
    ASSERT_EQ(GEI_CircleFrom3Curves(sides, picks, &out), 1);
    auto* in = Own(dynamic_cast<CircleClass*>(out));
    ASSERT_NE(in, nullptr);
    EXPECT_NEAR(in->Radius(), 1.0, 1e-6);
    EXPECT_PT_NEAR(in->Center(), 1, 1, 0, 1e-6);
    EXPECT_DOUBLE_EQ(in->Angle(), 360.0);
}

TEST_F(OpsTest, FilletOfTwoLinesIsTangentToBoth) {
    LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    LineClass* b = Line(Pt3D(4, 0, 0), Pt3D(4, 3, 0));
    // The picks lie on the two legs on either side of the corner (4, 0). The centre is half a unit
    // inside both lines, at (4 - 0.5, 0 + 0.5).
    Pt3D pickA(3, 0, 0), pickB(4, 1, 0);
    CurveClass* out = nullptr;
    ASSERT_EQ(GEI_FilletCurve(a, b, 0.5, pickA, pickB, &out), 1);
    auto* arc = Own(dynamic_cast<CircleClass*>(out));
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->Radius(), 0.5, 1e-9);
    EXPECT_PT_NEAR(arc->Center(), 3.5, 0.5, 0, 1e-9);
    EXPECT_NEAR(arc->Angle(), 90.0, 1e-6);
    // Its ends touch the lines, where its tangent runs along them.
    Pt3D s, ds, e, de;
    ASSERT_EQ(GEI_CurveEvalPoint(arc, 0.0, &s, &ds), 1);
    ASSERT_EQ(GEI_CurveEvalPoint(arc, 1.0, &e, &de), 1);
    // The arc may run either way, so its ends are first assigned to the lines. The end on the
    // first line has y = 0, the other has y = 0.5, which makes y enough to tell them apart. The
    // tangents are compared by size for the same reason.
    const bool startOnA = std::fabs(s.y) < 1e-9;
    const Pt3D onA = startOnA ? s : e, onB = startOnA ? e : s;
    const Pt3D tanA = startOnA ? ds : de, tanB = startOnA ? de : ds;
    EXPECT_PT_NEAR(onA, 3.5, 0, 0, 1e-9);
    EXPECT_PT_NEAR(onB, 4, 0.5, 0, 1e-9);
    EXPECT_NEAR(std::fabs(tanA.normal().x), 1.0, 1e-9);
    EXPECT_NEAR(std::fabs(tanB.normal().y), 1.0, 1e-9);

    // Parallel lines far apart have no fillet of that radius: 0, no alert.
    LineClass* c = Line(Pt3D(0, 5, 0), Pt3D(4, 5, 0));
    // The lines are 5 apart, and a circle touching both would need a radius of 2.5. The output
    // still points to the first arc at this point, so the null check below shows that it is
    // cleared.
    EXPECT_EQ(GEI_FilletCurve(a, c, 0.5, pickA, pickB, &out), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(OpsTest, OffsetsOfAnLShapedWire) {
    // Along +x to (4, 0), then up to (4, 3): a left turn; its normal is +z, and a positive
    // distance goes to the right, outside the corner.
    LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    LineClass* b = Line(Pt3D(4, 0, 0), Pt3D(4, 3, 0));
    kvoList l;
    l.Add(a);
    l.Add(b);

    // Arc gaps: two offset lines joined by a quarter circle about the corner.
    kvoList arcOut;
    ASSERT_EQ(GEI_OffsetCollection(&l, 1.0, kGEIGapArc, &arcOut), 1);
    std::vector<CurveClass*> pieces = Taken(this, arcOut);
    ASSERT_EQ(pieces.size(), 3u);
    int lines = 0;
    for (CurveClass* c : pieces) {
        // The order of the pieces is not assumed; each is checked by its type. The arc spans the
        // gap from (4, -1) to (5, 0), the two places where the offset lines stop short of each
        // other.
        if (auto* arc = dynamic_cast<CircleClass*>(c)) {
            EXPECT_PT_NEAR(arc->Center(), 4, 0, 0, 1e-9);
            EXPECT_NEAR(arc->Radius(), 1.0, 1e-9);
            EXPECT_NEAR(arc->Angle(), 90.0, 1e-6);
            EXPECT_EQ(arc->m_flags.resolution, 2);
        } else if (auto* line = dynamic_cast<LineClass*>(c)) {
            ++lines;
            const Pt3D p = line->GetPts(0), q = line->GetPts(1);
            // The direction of a piece is left open as well, so its end at the corner is found
            // with max or min: x = 4 on the leg at y = -1, and y = 0 on the leg at x = 5.
            const bool horizontal = std::fabs(p.y - q.y) < 1e-9;
            if (horizontal) {
                EXPECT_NEAR(p.y, -1.0, 1e-9);
                EXPECT_NEAR(std::max(p.x, q.x), 4.0, 1e-9);
            } else {
                EXPECT_NEAR(p.x, 5.0, 1e-9);
                EXPECT_NEAR(std::min(p.y, q.y), 0.0, 1e-9);
            }
        }
    }
    EXPECT_EQ(lines, 2);

    // Natural gaps: the lines run on until they meet at (5, -1).
    kvoList naturalOut;
    ASSERT_EQ(GEI_OffsetCollection(&l, 1.0, kGEIGapNatural, &naturalOut), 1);
    std::vector<LineClass*> legs = Taken<LineClass>(this, naturalOut);
    ASSERT_EQ(legs.size(), 2u);
    for (LineClass* leg : legs) {
        // A piece that is not a line would be null here, so this has to stop the test before the
        // leg is used.
        ASSERT_NE(leg, nullptr);
        const Pt3D p = leg->GetPts(0), q = leg->GetPts(1);
        const bool atCorner =
            (p - Pt3D(5, -1, 0)).length() < 1e-9 || (q - Pt3D(5, -1, 0)).length() < 1e-9;
        EXPECT_TRUE(atCorner);
    }

    // The default offset, and one curve alone.
    kvoList plainOut;
    // A negative distance goes to the left: the legs move to y = 0.5 and x = 3.5 and are trimmed
    // where they cross, at (3.5, 0.5). The same input list serves all three offsets, so an offset
    // must leave its source curves unchanged.
    ASSERT_EQ(GEI_OffsetCollection(&l, -0.5, 0, &plainOut), 1);
    EXPECT_EQ(Taken(this, plainOut).size(), 2u); // inside the corner: cut back, no gap
    CurveClass* single = nullptr;
    // The normal is passed in for a lone curve, since a straight line does not determine a plane.
    // With +z, a positive distance again goes to the right of the direction +x, to y = -1.
    ASSERT_EQ(GEI_OffsetCurve(a, Pt3D(0, 0, 1), 1.0, 0.0, &single), 1);
    auto* moved = Own(dynamic_cast<LineClass*>(single));
    ASSERT_NE(moved, nullptr);
    EXPECT_PT_NEAR(moved->GetPts(0), 0, -1, 0, 1e-9);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(OpsTest, OffsetFailuresAreReportedUnlessTheGapModeIsGiven) {
    // Not in a plane: no offset.
    auto* bent = Own(new LineClass());
    // The first three points lie in z = 0 and the last one rises to z = 1, so no plane contains
    // them all.
    const Pt3D pts[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}};
    bent->AssignPts(pts, 4);
    kvoList one;
    one.Add(bent);
    kvoList out;
    // The same failure is run twice. With a gap mode given it is silent, and the caller learns of
    // it from the 0 alone; with mode 0 it also raises an alert. Neither run may add to the output
    // list.
    EXPECT_EQ(GEI_OffsetCollection(&one, 0.1, kGEIGapArc, &out), 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(GEI_OffsetCollection(&one, 0.1, 0, &out), 0);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(out.Qty(), 0);
}

TEST_F(OpsTest, BreakingRebuildingAndJoining) {
    LineClass* line = Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    kvoList pieces;
    ASSERT_EQ(GEI_BreakCurve(line, Pt3D(1, 0, 0), &pieces), 1);
    std::vector<LineClass*> parts = Taken<LineClass>(this, pieces);
    ASSERT_EQ(parts.size(), 2u);
    // The pieces come in the order of the original curve and share the break point, the end of the
    // first being the start of the second.
    EXPECT_PT_NEAR(parts[0]->GetPts(1), 1, 0, 0, 1e-12);
    EXPECT_PT_NEAR(parts[1]->GetPts(0), 1, 0, 0, 1e-12);
    // At an end there is nothing to split: reported, nothing appended.
    kvoList none;
    EXPECT_EQ(GEI_BreakCurve(line, Pt3D(4, 0, 0), &none), 0);
    EXPECT_EQ(none.Qty(), 0);
    EXPECT_EQ(boxes.size(), 1u);

    // Rebuilt by arc length: a modeler curve at resolution 2.
    EllipseClass* oval = Ellipse(Pt3D(0, 0, 0), 3, 1, 0, 180);
    CurveClass* rebuilt = nullptr;
    ASSERT_EQ(GEI_RebuildCurve(oval, 0.001, &rebuilt), 1);
    auto* ac = Own(dynamic_cast<ACurveClass*>(rebuilt));
    ASSERT_NE(ac, nullptr);
    EXPECT_EQ(ac->m_flags.resolution, 2);
    // The starting value lies far above the limit, so a metric that was never filled in would fail
    // the check.
    double metric = 1.0;
    ASSERT_TRUE(api_edge_arclength_metric(GEI_GetEdge(ac), metric).ok());
    EXPECT_LT(metric, 0.01);

    // Joining exactly two curves into the target; one or three leave it as it was.
    LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    // The arc starts at (1, 0) heading along +x and ends at (2, 1) heading along +y. It continues
    // the first line smoothly, and the third curve continues it in turn, so the list of three is
    // refused for its count and not for a kink.
    CircleClass* b = Arc(Pt3D(1, 1, 0), 1.0, 270, 360);
    LineClass* c = Line(Pt3D(2, 1, 0), Pt3D(2, 3, 0));
    auto* target = Own(new ACurveClass());
    kvoList two, single, three;
    two.Add(a);
    two.Add(b);
    single.Add(a);
    three.Add(a);
    three.Add(b);
    three.Add(c);
    EXPECT_EQ(GEI_JoinSmoothCurves(&single, target, 1), 0);
    EXPECT_EQ(GEI_JoinSmoothCurves(&three, target, 1), 0);
    EXPECT_EQ(GEI_GetEntity(target), nullptr);
    ASSERT_EQ(GEI_JoinSmoothCurves(&two, target, 1), 1);
    EDGE* joined = GEI_GetEdge(target);
    ASSERT_NE(joined, nullptr);
    EXPECT_NEAR(joined->length(), 1.0 + kPi / 2, 1e-6);
    // A kink refuses the join when smoothness is asked for.
    LineClass* up = Line(Pt3D(1, 0, 0), Pt3D(1, 2, 0));
    kvoList kinked;
    kinked.Add(a);
    kinked.Add(up);
    auto* other = Own(new ACurveClass());
    EXPECT_EQ(GEI_JoinSmoothCurves(&kinked, other, 1), 0);
    EXPECT_EQ(GEI_GetEntity(other), nullptr);
    // The same two curves and the same target succeed once smoothness is not required, which shows
    // that the right angle at (1, 0) caused the refusal and that the refusal left the target
    // usable.
    EXPECT_EQ(GEI_JoinSmoothCurves(&kinked, other, 0), 1);
}

TEST_F(OpsTest, ProjectingCurvesOntoAPlane) {
    // A circle tilted about x, projected along z onto the plane z = -2.
    auto* circle = Arc(Pt3D(0, 0, 1), 1.0, 0, 360);
    // The axes are a right-handed orthonormal set turned about x, with 0.6 and 0.8 as cosine and
    // sine. Projection along z keeps x and shrinks the circle's other axis to 0.6, which gives the
    // ellipse tested below.
    Pt3D axes[3] = {{1, 0, 0}, {0, 0.6, 0.8}, {0, -0.8, 0.6}};
    circle->SetAxis(axes);
    CurveClass* out = nullptr;
    ASSERT_EQ(GEI_ProjectCurve(circle, Pt3D(0, 0, -2), Pt3D(0, 0, 1), 1, &out), 1);
    Own(out);
    ASSERT_NE(GEI_GetEdge(out), nullptr);
    for (double t : {0.0, 0.3, 0.6}) {
        Pt3D p;
        ASSERT_EQ(GEI_CurveEvalPoint(out, t, &p, nullptr), 1);
        EXPECT_NEAR(p.z, -2.0, 1e-6);
        // On the ellipse x^2 + (y / 0.6)^2 = 1.
        EXPECT_NEAR(p.x * p.x + (p.y / 0.6) * (p.y / 0.6), 1.0, 1e-4);
    }

    // A line lying on the side of the plane the direction points to.
    LineClass* above = Line(Pt3D(0, 0, 0.2), Pt3D(2, 1, 0.2));
    ASSERT_EQ(GEI_ProjectCurve(above, Pt3D(0, 0, 0), Pt3D(0, 0, 1), 1, &out), 1);
    auto* flat = Own(dynamic_cast<LineClass*>(out));
    ASSERT_NE(flat, nullptr);
    EXPECT_PT_NEAR(flat->GetPts(0), 0, 0, 0, 1e-9);
    EXPECT_PT_NEAR(flat->GetPts(1), 2, 1, 0, 1e-9);

    // A curve that is not planar: 0, no alert.
    BSplClass* twisted = BSpline(3, {{0, 0, 0}, {1, 0, 1}, {2, 1, 0}, {3, 1, 2}, {4, 0, 0}});
    // The output still holds the flattened line from the call before, so the null check shows that
    // a refused projection clears it.
    EXPECT_EQ(GEI_ProjectCurve(twisted, Pt3D(0, 0, 0), Pt3D(0, 0, 1), 1, &out), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(OpsTest, SilhouettesOfASolid) {
    // The solid is made without a body; the sphere is built separately and assigned before the
    // silhouette is taken.
    SolidClass* sphere = MakeSolid("ball", nullptr);
    BODY* ball = nullptr;
    ASSERT_TRUE(api_solid_sphere(SPAposition(0, 0, 0), 2.0, ball).ok());
    GEI_AssignBody(sphere, ball, 0);
    Pt3D from(0, 0, 10), to(0, 0, 0);
    kvoList out;
    ASSERT_EQ(GEI_GetSilhouette(sphere, from, to, out), 1);
    std::vector<CircleClass*> rims = Taken<CircleClass>(this, out);
    ASSERT_GE(rims.size(), 1u);
    double sweep = 0.0;
    for (CircleClass* rim : rims) {
        ASSERT_NE(rim, nullptr);
        // The full radius of 2 means that the two points give just a viewing direction. Seen in
        // perspective from a distance of 10, the rim would be smaller, 2 * sqrt(1 - 0.04), or
        // about 1.96.
        EXPECT_NEAR(rim->Radius(), 2.0, 1e-6);
        EXPECT_EQ(rim->m_flags.resolution, 2);
        // The rim may arrive as one circle or as several arcs, so the sweeps are added up and have
        // to close to 360 degrees.
        sweep += rim->Angle();
    }
    EXPECT_NEAR(sweep, 360.0, 1e-6);
    auto* bare = Make<SolidClass>();
    EXPECT_EQ(GEI_GetSilhouette(bare, from, to, out), 0);
}

} // namespace
