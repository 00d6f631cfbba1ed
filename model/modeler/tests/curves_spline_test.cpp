// Shadow edges of fit splines, B-splines, modeler curves and ellipses, and NURBS data bound to a
// curve entity.

#include "model/modeler/gei_ellipse_edges.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/gei_spline_edges.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_curve_services.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/modeler/tests/curves_test_util.h"

namespace {

using namespace curves_test;
using SplineTest = CurvesTest;

// The control points and knots of an edge's B-spline.
struct Spline {
    int degree = 0;
    bool rational = false;
    std::vector<SPAposition> pts;
    std::vector<double> weights, knots;
};
Spline SplineOf(EDGE* e) {
    Spline s;
    const curve* g = e->geometry();
    EXPECT_EQ(g->type(), intcurve_type);
    if (g->type() == intcurve_type)
        bs3_curve_to_array(static_cast<const intcurve*>(g)->cur(), s.degree, s.rational, s.pts,
                           s.weights, s.knots);
    return s;
}

TEST_F(SplineTest, FitSplinesAreBezierPiecesJoined) {
    // One through-point has no piece.
    SplineClass* one = FitSpline({{0, 0, 0}}, {{1, 0, 0}}, {1});
    EDGE* edge = nullptr;
    EXPECT_EQ(GEI_KVOToEdge(one, edge), 0);

    // Two through-points: one Bezier piece from the first slope point to the second's mirror.
    SplineClass* two = FitSpline({{0, 0, 0}, {3, 0, 0}}, {{1, 1, 0}, {4, 1, 0}}, {1, 1});
    ASSERT_EQ(GEI_KVOToEdge(two, edge), 1);
    Keep(edge);
    Spline s = SplineOf(edge);
    ASSERT_EQ(s.pts.size(), 4u);
    EXPECT_PT_NEAR(PosPt(s.pts[1]), 1, 1, 0, 1e-12);
    // The left control point of (3, 0): its slope point mirrored, at the slope's magnitude.
    const double r = 1.0 / std::sqrt(2.0);
    EXPECT_PT_NEAR(PosPt(s.pts[2]), 3 - r, -r, 0, 1e-12);

    // Three through-points: two pieces joined into one edge through all of them.
    SplineClass* three =
        FitSpline({{0, 0, 0}, {3, 0, 0}, {6, 2, 0}}, {{1, 1, 0}, {4, 0, 0}, {7, 3, 0}}, {1, 1, 1});
    ASSERT_EQ(GEI_KVOToEdge(three, edge), 1);
    Keep(edge);
    EXPECT_PT_NEAR(PosPt(edge->start_pos()), 0, 0, 0, 1e-9);
    EXPECT_PT_NEAR(PosPt(edge->end_pos()), 6, 2, 0, 1e-9);
    SPAposition foot;
    SPAunit_vector tangent;
    double u = 0.0;
    edge->geometry()->point_perp(SPAposition(3, 0, 0), foot, tangent, u);
    EXPECT_PT_NEAR(PosPt(foot), 3, 0, 0, 1e-9);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SplineTest, BezierSplinesTakeWholePiecesOnly) {
    struct Case {
        int points;
        Pt3D end;
    };
    // Points along x: a piece is four points, the next shares the last; leftovers are ignored.
    for (const Case& c : {Case{4, Pt3D(3, 0, 0)}, Case{6, Pt3D(3, 0, 0)}, Case{7, Pt3D(6, 0, 0)}}) {
        SCOPED_TRACE(c.points);
        std::vector<Pt3D> pts;
        for (int i = 0; i < c.points; ++i)
            pts.emplace_back(i, i % 3 == 0 ? 0.0 : 1.0, 0);
        BSplClass* bezier = BSpline(2, pts);
        EDGE* edge = nullptr;
        ASSERT_EQ(GEI_KVOToEdge(bezier, edge), 1);
        Keep(edge);
        EXPECT_PT_NEAR(PosPt(edge->start_pos()), 0, 0, 0, 1e-9);
        EXPECT_PT_NEAR(PosPt(edge->end_pos()), c.end.x, c.end.y, 0, 1e-9);
    }
    BSplClass* short3 = BSpline(2, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    EDGE* edge = nullptr;
    EXPECT_EQ(GEI_KVOToEdge(short3, edge), 0);
}

TEST_F(SplineTest, ControlPointSplinesCarryTheirKnotsBothWays) {
    // Without stored NURBS data: a clamped uniform cubic of n + 4 knots; read back, the same.
    for (int n : {4, 5, 8}) {
        SCOPED_TRACE(n);
        std::vector<Pt3D> pts;
        for (int i = 0; i < n; ++i)
            pts.emplace_back(i, (i % 2) * 2.0, 0);
        BSplClass* spline = BSpline(3, pts);
        EDGE* edge = GEI_GetEdge(spline);
        ASSERT_NE(edge, nullptr);
        Spline s = SplineOf(edge);
        EXPECT_EQ(s.degree, 3);
        ASSERT_EQ(s.pts.size(), static_cast<size_t>(n));
        ASSERT_EQ(s.knots.size(), static_cast<size_t>(n + 4));
        std::vector<double> want(4, 0.0);
        for (int i = 1; i <= n - 4; ++i)
            want.push_back(double(i) / (n - 3));
        want.insert(want.end(), 4, 1.0);
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_NEAR(s.knots[i] / s.knots.back(), want[i], 1e-12) << i;

        // The edge's data read back into lists: the same counts, no weights.
        short degree = 0, rational = 1;
        kvoList *points = nullptr, *knots = nullptr;
        kvoList* weights = reinterpret_cast<kvoList*>(0x1);
        ASSERT_EQ(GEI_GetBSplineInfo(spline, &degree, &rational, &points, &weights, &knots), 1);
        EXPECT_EQ(degree, 3);
        EXPECT_EQ(rational, 0);
        EXPECT_EQ(points->Qty(), n);
        EXPECT_EQ(knots->Qty(), n + 4);
        EXPECT_EQ(weights, reinterpret_cast<kvoList*>(0x1)); // left as the caller set it
        EXPECT_PT_NEAR(*static_cast<Pt3D*>(points->Data(n - 1)), n - 1, ((n - 1) % 2) * 2.0, 0,
                       1e-12);
        delete points;
        delete knots;

        // And into a new control-point B-spline entity, whose edge gives them again.
        ASSERT_EQ(GEI_GetBSplineInfo(spline, &degree, &rational, &points, &weights, &knots), 1);
        BSplClass* copy = Own(new BSplClass(degree, points, nullptr, knots));
        delete points;
        delete knots;
        EXPECT_EQ(copy->m_knots.size(), static_cast<size_t>(n + 4));
        EDGE* again = GEI_GetEdge(copy);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(SplineOf(again).knots.size(), static_cast<size_t>(n + 4));
    }
    // Too few points for a uniform cubic: nothing, silently.
    BSplClass* three = BSpline(3, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    EDGE* edge = nullptr;
    EXPECT_EQ(GEI_KVOToEdge(three, edge), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SplineTest, InterpolatingSplinesDropRepeatsAndUseTheSlopesThatAreSet) {
    // Through-points then the start and end slope points; a repeated through-point is dropped.
    BSplClass* spline =
        BSpline(1, {{0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {0, 1, 0}, {3, 2, 0}});
    EDGE* edge = GEI_GetEdge(spline);
    ASSERT_NE(edge, nullptr);
    EXPECT_PT_NEAR(PosPt(edge->start_pos()), 0, 0, 0, 1e-12);
    EXPECT_PT_NEAR(PosPt(edge->end_pos()), 3, 1, 0, 1e-12);
    // Free ends: the slope points do not matter.
    Pt3D d;
    EdgeEvalPoint(edge, 0.0, nullptr, &d);
    const Pt3D freeStart = d.normal();

    spline->m_slopeStatus[0] = 1;
    spline->m_slopeStatus[1] = 1;
    ASSERT_EQ(GEI_CurveRegen(spline), 1);
    edge = GEI_GetEdge(spline);
    EdgeEvalPoint(edge, 0.0, nullptr, &d);
    EXPECT_PT_NEAR(d.normal(), 0, 1, 0, 1e-9); // towards the start slope point
    EdgeEvalPoint(edge, 1.0, nullptr, &d);
    EXPECT_PT_NEAR(d.normal(), 0, 1, 0, 1e-9); // from the last point to the end slope point
    EXPECT_GT((freeStart - Pt3D(0, 1, 0)).length(), 1e-3);

    // A single through-point cannot be interpolated: the modeler's refusal is reported.
    BSplClass* dot = BSpline(1, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EDGE* none = nullptr;
    EXPECT_EQ(GEI_KVOToEdge(dot, none), 0);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(SplineTest, HelicesSpiralsAndSprings) {
    // A helix of height 6 and pitch 2 about z, diameter 4, from its start direction.
    ACurveClass* helix = Helix(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 2.0, 4.0, 6.0);
    const Pt3D pts[3] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    helix->AssignPts(pts, 3);
    EDGE* edge = GEI_GetEdge(helix);
    ASSERT_NE(edge, nullptr);
    EXPECT_PT_NEAR(PosPt(edge->start_pos()), 2, 0, 0, 1e-6);
    EXPECT_PT_NEAR(PosPt(edge->end_pos()), 2, 0, 6, 1e-6);
    EXPECT_EQ(globals->m_interruptOn, 1);

    // Height 0: a flat spiral in the plane through P0 normal to P1 - P0, whatever the axis
    // length: from radius 2 (the pitch) growing by 2 a turn through (10 / 4 - 1) 2 pi = 3 pi, so
    // it ends at radius 5, half the diameter.
    ACurveClass* spiral = Helix(Pt3D(0, 0, 1), Pt3D(0, 0, 7), 2.0, 10.0, 0.0);
    edge = GEI_GetEdge(spiral);
    ASSERT_NE(edge, nullptr);
    const SPAposition s = edge->start_pos(), e = edge->end_pos();
    EXPECT_NEAR(std::hypot(s.x(), s.y()), 2.0, 1e-6);
    EXPECT_NEAR(std::hypot(e.x(), e.y()), 5.0, 1e-6);
    EXPECT_NEAR(s.z(), 1.0, 1e-9);
    EXPECT_NEAR(e.z(), 1.0, 1e-9);
    EXPECT_NEAR(edge->end_param() - edge->start_param(), 3 * kPi, 1e-9);

    // Silent refusals: a diameter not above twice the pitch, no pitch, coincident axis points.
    EDGE* none = nullptr;
    EXPECT_EQ(GEI_KVOToEdge(Helix(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 5.0, 10.0, 0.0), none), 0);
    EXPECT_EQ(GEI_KVOToEdge(Helix(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 0.0, 10.0, 5.0), none), 0);
    EXPECT_EQ(GEI_KVOToEdge(Helix(Pt3D(0, 0, 0), Pt3D(0, 0, 0), 1.0, 10.0, 5.0), none), 0);
    EXPECT_TRUE(boxes.empty());

    // A taper makes a spring on a cone: it starts at P2 and widens as it rises.
    ACurveClass* spring = Helix(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 1.0, 2.0, 3.0, 10.0);
    spring->AssignPts(pts, 3);
    edge = GEI_GetEdge(spring);
    ASSERT_NE(edge, nullptr);
    EXPECT_PT_NEAR(PosPt(edge->start_pos()), 1, 0, 0, 1e-6);
    const SPAposition top = edge->end_pos();
    EXPECT_NEAR(top.z(), 3.0, 1e-6);
    EXPECT_NEAR(std::hypot(top.x(), top.y()), 1.0 + 3.0 * std::tan(10.0 * kPi / 180.0), 1e-6);
}

TEST_F(SplineTest, ModelerCurvesOfNurbsDataAndOfASolidsEdge) {
    // NURBS data: a quadratic of three points.
    auto* nurbs = Own(new ACurveClass());
    nurbs->m_flags.SetSubType(20);
    nurbs->SetNurbData(new NURBCurveClass());
    NURBCurveClass& d = *nurbs->m_nurbs;
    d.m_degree = 2;
    d.m_numPoints = 3;
    d.m_points = reinterpret_cast<Pt3D*>(SafeMalloc(3 * sizeof(Pt3D), 1));
    d.m_points[0] = Pt3D(0, 0, 0);
    d.m_points[1] = Pt3D(1, 2, 0);
    d.m_points[2] = Pt3D(2, 0, 0);
    d.m_numKnots = 6;
    d.m_knots = reinterpret_cast<double*>(SafeMalloc(6 * sizeof(double), 1));
    for (int i = 0; i < 6; ++i)
        d.m_knots[i] = i < 3 ? 0.0 : 1.0;
    Pt3D mid;
    ASSERT_EQ(EdgeEvalPoint(GEI_GetEdge(nurbs), 0.5, &mid, nullptr), 1);
    EXPECT_PT_NEAR(mid, 1, 1, 0, 1e-12);
    auto* empty = Own(new ACurveClass());
    empty->m_flags.SetSubType(20);
    EDGE* none = nullptr;
    EXPECT_EQ(GEI_KVOToEdge(empty, none), 0);

    // Following a solid's edge by its id: a free copy of it (in the solid's own space).
    SolidClass* solid = MakeSolid("block", gei_test::Block(1, 2, 3));
    EDGE* followed = GEI_EdgesOf(GEI_GetEntity(solid))[3];
    auto* follower = Own(new ACurveClass());
    follower->m_flags.SetSubType(1);
    follower->PId = static_cast<int32_t>(GEI_GetId(followed));
    ASSERT_EQ(LINK_AddPCLink(solid, follower, 65, 0, 1), 1);
    EDGE* edge = nullptr;
    ASSERT_EQ(GEI_KVOToEdge(follower, edge), 1);
    Keep(edge);
    ENTITY* owner = nullptr;
    ASSERT_TRUE(api_get_owner(edge, owner).ok());
    EXPECT_EQ(owner, edge); // free
    EXPECT_NEAR(edge->length(), followed->length(), 1e-12);
    BODY* wire = nullptr;
    ASSERT_EQ(GEI_KVOToWire(follower, wire), 1);
    Keep(wire);
    follower->PId = 99999;
    EXPECT_EQ(GEI_KVOToEdge(follower, edge), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SplineTest, ModelerCurvesThroughPointsAndOfTheirOwnGeometry) {
    // A cubic through points comes as a wire whatever was asked; as an edge, a free copy.
    auto* cubic = Own(new ACurveClass());
    cubic->m_flags.SetSubType(2);
    const Pt3D pts[5] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}};
    cubic->AssignPts(pts, 5);
    cubic->S1 = 1;
    EDGE* edge = GEI_GetEdge(cubic);
    ASSERT_NE(edge, nullptr);
    ENTITY* owner = nullptr;
    ASSERT_TRUE(api_get_owner(edge, owner).ok());
    EXPECT_EQ(owner, edge);
    Pt3D d;
    EdgeEvalPoint(edge, 0.0, nullptr, &d);
    EXPECT_PT_NEAR(d.normal(), 0, 1, 0, 1e-9);

    // Its own geometry (subtype 0): copies of its edge, the edge itself staying the curve's.
    auto* own = Own(new ACurveClass());
    EDGE* mine = LineEdge(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    objects_.pop_back();
    GEI_SetEntity(own, mine);
    EDGE* copy = nullptr;
    ASSERT_EQ(GEI_KVOToEdge(own, copy), 1);
    Keep(copy);
    EXPECT_NE(copy, mine);
    BODY* wire = nullptr;
    ASSERT_EQ(GEI_KVOToWire(own, wire), 1);
    Keep(wire);
    EXPECT_EQ(GEI_GetEntity(own), mine);
    EXPECT_EQ(GEI_GetEdge(own), mine);

    // A degree-5 NURBS B-spline (subtype 4) gives a copy of its own edge; without one, none.
    BSplClass* nurbs = BSpline(4, {{0, 0, 0}, {1, 1, 0}});
    EDGE* none = nullptr;
    EXPECT_EQ(GEI_KVOToEdge(nurbs, none), 0);
    const double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    ASSERT_EQ(GEI_ControlPtsToCurve(3, 0, 4, 8, knots, pts, nullptr, nurbs), 1);
    ASSERT_EQ(GEI_KVOToEdge(nurbs, copy), 1);
    Keep(copy);
    EXPECT_NE(copy, GEI_GetEdge(nurbs));
    ASSERT_EQ(GEI_KVOToWire(nurbs, wire), 1);
    Keep(wire);
}

TEST_F(SplineTest, ControlPointsBecomeABoundWireOrAReportedFailure) {
    auto* curve = Own(new ACurveClass());
    const Pt3D pts[4] = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}};
    const double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    ASSERT_EQ(GEI_ControlPtsToCurve(3, 0, 4, 8, knots, pts, nullptr, curve), 1);
    ENTITY* bound = GEI_GetEntity(curve);
    ASSERT_TRUE(is_BODY(bound));
    EXPECT_EQ(EdgeCount(bound), 1);
    EXPECT_PT_NEAR(PosPt(GEI_GetEdge(curve)->end_pos()), 3, 0, 0, 1e-12);

    // Refused data (knots running backwards): reported, and the curve keeps what it had.
    const double backwards[8] = {1, 1, 1, 1, 0, 0, 0, 0};
    EXPECT_EQ(GEI_ControlPtsToCurve(3, 0, 4, 8, backwards, pts, nullptr, curve), 0);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(GEI_GetEntity(curve), bound);
}

TEST_F(SplineTest, ConicQuarters) {
    // The quarter of the parallelogram's inscribed ellipse: modeler rho 0.414 puts its middle at
    // (0.707, 0.707).
    const Pt3D p[3] = {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    EDGE* quarter = Keep(ConicFrom3Pts(p));
    ASSERT_NE(quarter, nullptr);
    EXPECT_PT_NEAR(EdgePos(quarter, 0.5), 0.707, 0.707, 0, 1e-12);
    // Coincident points are refused and reported.
    const Pt3D flat[3] = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    EXPECT_EQ(ConicFrom3Pts(flat), nullptr);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(SplineTest, ModelerEllipses) {
    struct Case {
        const char* name;
        double major, minor, start, end;
        Pt3D startPos, endPos;
        double ratio;
        bool closed;
    };
    const Case cases[] = {
        {"quarter", 2, 1, 0, 90, {2, 0, 0}, {0, 1, 0}, 0.5, false},
        // The stored minor radius is the larger: the y axis is the major axis and the angles
        // run 90 less from it, so the same points come out.
        {"axis swap", 1, 2, 0, 90, {1, 0, 0}, {0, 2, 0}, 0.5, false},
        {"full", 2, 1, 0, 360, {2, 0, 0}, {2, 0, 0}, 0.5, true},
        {"once round from 10", 2, 1, 10, 370, {2, 0, 0}, {2, 0, 0}, 0.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EllipseClass* shape = Ellipse(Pt3D(0, 0, 0), c.major, c.minor, c.start, c.end);
        shape->Radii(c.major, c.minor);
        EDGE* edge = GEI_GetEdge(shape);
        ASSERT_NE(edge, nullptr);
        ASSERT_EQ(edge->geometry()->type(), ellipse_type);
        const auto& el = static_cast<const ellipse&>(*edge->geometry());
        EXPECT_NEAR(el.radius_ratio(), c.ratio, 1e-12);
        EXPECT_EQ(edge->closed(), c.closed);
        EXPECT_PT_NEAR(PosPt(edge->start_pos()), c.startPos.x, c.startPos.y, 0, 1e-9);
        EXPECT_PT_NEAR(PosPt(edge->end_pos()), c.endPos.x, c.endPos.y, 0, 1e-9);
    }
    // The swap takes the y axis as the major axis.
    EllipseClass* swapped = Ellipse(Pt3D(0, 0, 0), 1, 2, 0, 90);
    swapped->Radii(1, 2);
    const auto& el = static_cast<const ellipse&>(*GEI_GetEdge(swapped)->geometry());
    EXPECT_NEAR(el.major_axis().x(), 0.0, 1e-12);
    EXPECT_NEAR(el.major_axis().y(), 2.0, 1e-12);
    EXPECT_NEAR(std::fmod(GEI_GetEdge(swapped)->start_param() + 2 * kPi, 2 * kPi), 1.5 * kPi,
                1e-12); // -90 degrees

    // Radii below 1e-6: nothing, silently.
    EllipseClass* thin = Ellipse(Pt3D(0, 0, 0), 1, 1, 0, 360);
    thin->Radii(1, 0.5e-6);
    EDGE* none = nullptr;
    EXPECT_EQ(GEI_KVOToEdge(thin, none), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SplineTest, ParallelogramEllipsesAreModelerEllipsesOfTheirDerivedAxes) {
    // Subtype 4: three corners of the rectangle [-2, 2] x [-1, 1]. The edge is the modeler
    // ellipse of the axes the entity derives, so its parameter is the eccentric angle.
    auto make = [&](double start, double end) {
        EllipseClass* e = Ellipse(Pt3D(0, 0, 0), 2, 1, start, end);
        e->m_flags.SetSubType(4);
        const Pt3D corners[3] = {{-2, -1, 0}, {2, -1, 0}, {2, 1, 0}};
        e->AssignPts(corners, 3);
        EXPECT_EQ(e->Regen(), 1);
        return e;
    };
    EllipseClass* full = make(0, 360);
    EDGE* edge = GEI_GetEdge(full);
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->geometry()->type(), ellipse_type);
    EXPECT_TRUE(edge->closed());
    EXPECT_NEAR(full->MajorRadius() * full->MinorRadius(), 2.0, 1e-12);
    for (int i = 0; i <= 8; ++i) {
        Pt3D p;
        ASSERT_EQ(EdgeEvalPoint(edge, i / 8.0, &p, nullptr), 1);
        EXPECT_NEAR(p.x * p.x / 4 + p.y * p.y, 1.0, 1e-12);
        Pt3D q;
        full->PointAtAngle(45.0 * i, &q, nullptr);
        EXPECT_PT_NEAR(p, q.x, q.y, q.z, 1e-12);
    }

    // A quarter from the end of the x radius to the end of the y radius.
    EllipseClass* quarter = make(0, 90);
    EDGE* q = GEI_GetEdge(quarter);
    ASSERT_NE(q, nullptr);
    EXPECT_FALSE(q->closed());
    const Pt3D x = quarter->Center() + Pt3D(quarter->XAxis().x * quarter->MajorRadius(),
                                            quarter->XAxis().y * quarter->MajorRadius(), 0);
    const Pt3D y = quarter->Center() + Pt3D(quarter->YAxis().x * quarter->MinorRadius(),
                                            quarter->YAxis().y * quarter->MinorRadius(), 0);
    EXPECT_PT_NEAR(PosPt(q->start_pos()), x.x, x.y, 0, 1e-9);
    EXPECT_PT_NEAR(PosPt(q->end_pos()), y.x, y.y, 0, 1e-9);

    // Subtype 2: the centre, the end of the first half axis and the corner beyond it.
    EllipseClass* centred = Ellipse(Pt3D(0, 0, 0), 2, 1, 0, 360);
    centred->m_flags.SetSubType(2);
    const Pt3D axes[3] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}};
    centred->AssignPts(axes, 3);
    ASSERT_EQ(centred->Regen(), 1);
    EXPECT_NEAR(centred->MajorRadius(), 2.0, 1e-12);
    EXPECT_NEAR(centred->MinorRadius(), 1.0, 1e-12);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SplineTest, JoiningAndRefitting) {
    EDGE* a = LineEdge(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EDGE* b = LineEdge(Pt3D(1, 0, 0), Pt3D(1, 2, 0));
    EDGE* joined = nullptr;
    ASSERT_EQ(JoinTwoEdges(a, b, joined), 1);
    Keep(joined);
    EXPECT_PT_NEAR(PosPt(joined->start_pos()), 0, 0, 0, 1e-12);
    EXPECT_PT_NEAR(PosPt(joined->end_pos()), 1, 2, 0, 1e-12);
    EXPECT_NEAR(joined->length(), 3.0, 1e-9);
    // Ends that do not meet are not joined.
    EDGE* apart = LineEdge(Pt3D(5, 0, 0), Pt3D(6, 0, 0));
    EDGE* none = nullptr;
    EXPECT_EQ(JoinTwoEdges(a, apart, none), 0);
    EXPECT_EQ(none, nullptr);

    EDGE* arc = EllipseEdge(Pt3D(0, 0, 0), 3, 0.5, 0, kPi);
    EDGE* refit = Keep(RefitEdge(arc, 0.001));
    ASSERT_NE(refit, nullptr);
    EXPECT_NEAR(refit->start_param(), 0.0, 1e-12);
    EXPECT_NEAR(refit->end_param(), arc->length(), 1e-3);
    EXPECT_EQ(RefitEdge(nullptr, 0.001), nullptr);
}

// A control-point B-spline read from a file has no shadow edge: its display points come from
// the curve the edge would have, to the bit what the edge gives, and no edge is made.
TEST_F(SplineTest, ControlPointBSplinesWithoutAnEdgeDisplayAsTheirEdge) {
    ASSERT_TRUE(globals && globals->m_ptBuf);
    struct Case {
        const char* name;
        std::vector<Pt3D> pts;
        int degree = 0; // 0: the clamped uniform cubic
        std::vector<double> knots, weights;
        unsigned char resolution = 2;
        bool made = true;
    };
    const std::vector<Pt3D> wave = {{0, 0, 0},  {1, 2, 0}, {2, -1, 1}, {3, 3, 0},
                                    {5, 0, -2}, {6, 1, 0}, {8, -3, 4}};
    const double r2 = std::sqrt(0.5);
    const Case cases[] = {
        {"four points", {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}}},
        {"seven points in space", wave},
        {"finest", wave, 0, {}, {}, 4},
        {"coarsest", wave, 0, {}, {}, 1},
        {"huge", {{1e7, 0, 0}, {2e7, 3e7, 0}, {4e7, -1e7, 5e6}, {6e7, 0, 0}}},
        {"tiny", {{0, 0, 0}, {1e-5, 2e-5, 0}, {3e-5, -1e-5, 0}, {4e-5, 0, 0}}},
        {"closed", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}}},
        {"rational quarter circle",
         {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
         2,
         {0, 0, 0, 1, 1, 1},
         {1, r2, 1}},
        {"degree 2 with an inner knot",
         {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}, {3, 2, 0}},
         2,
         {0, 0, 0, 0.5, 1, 1, 1}},
        {"too few points", {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 0, {}, {}, 2, false},
        {"knots going back",
         {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}, {3, 2, 0}},
         2,
         {0, 0, 0, 0.8, 0.2, 1, 1},
         {},
         2,
         false},
    };
    auto display = [](BSplClass* s, std::vector<Pt3D>& out) {
        const short r = GEI_CurveCalcDisplay(s);
        out.assign(globals->m_ptBuf, globals->m_ptBuf + (r ? s->m_numDPts : 0));
        return r;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BSplClass* s = BSpline(3, c.pts);
        s->m_flags.resolution = c.resolution;
        if (c.degree) {
            s->S4 = BSplClass::kExplicitNurbs;
            s->m_degree = static_cast<short>(c.degree);
            s->m_knots = c.knots;
            s->m_weights = c.weights;
        }
        std::vector<Pt3D> unmade, edged;
        const short r0 = display(s, unmade);
        EXPECT_EQ(GEI_GetEntity(s), nullptr);
        EXPECT_EQ(GEI_GetEdge(s) != nullptr, c.made);
        const short r1 = display(s, edged);
        EXPECT_EQ(r0, c.made ? 1 : 0);
        EXPECT_EQ(r0, r1);
        ASSERT_EQ(unmade.size(), edged.size());
        for (size_t i = 0; i < unmade.size(); ++i) {
            EXPECT_EQ(std::bit_cast<uint64_t>(unmade[i].x), std::bit_cast<uint64_t>(edged[i].x));
            EXPECT_EQ(std::bit_cast<uint64_t>(unmade[i].y), std::bit_cast<uint64_t>(edged[i].y));
            EXPECT_EQ(std::bit_cast<uint64_t>(unmade[i].z), std::bit_cast<uint64_t>(edged[i].z));
        }
    }
    // Other B-splines are displayed from their edge.
    BSplClass* through = BSpline(1, wave);
    ASSERT_EQ(GEI_CurveCalcDisplay(through), 1);
    EXPECT_NE(GEI_GetEntity(through), nullptr);
}

} // namespace
