// Modeler edges back into curve entities, and the B-spline data of a curve's edge.

#include "model/modeler/gei_edges_to_curves.h"

#include "foundation/ui/prompt.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_curve_services.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/tests/curves_test_util.h"

namespace {

using namespace curves_test;
using ConvertTest = CurvesTest;

EntData* Convert(EDGE* edge, short mode, SPAtransf* xf = nullptr) {
    EntData* out = reinterpret_cast<EntData*>(0x1);
    const short made = GEI_ConvertEdge(edge, xf, mode, 3, &out);
    EXPECT_EQ(made != 0, out != nullptr);
    return out;
}

TEST_F(ConvertTest, CircularEdgesBecomeArcs) {
    // A closed circular edge: a 360-degree arc (subtype 5) that starts at the edge's end.
    EDGE* closed = EllipseEdge(Pt3D(1, 1, 0), 2.0, 1.0, kPi / 2, kPi / 2 + 2 * kPi);
    auto* full = Own(dynamic_cast<CircleClass*>(Convert(closed, 0)));
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->m_flags.IsSubType(255), 5);
    EXPECT_EQ(full->m_flags.resolution, 3);
    EXPECT_DOUBLE_EQ(full->Angle(), 360.0);
    EXPECT_NEAR(full->Radius(), 2.0, 1e-12);
    EXPECT_PT_NEAR(full->Center(), 1, 1, 0, 1e-12);
    ASSERT_EQ(full->NumDefPts, 2);
    EXPECT_PT_NEAR(full->GetPts(1), 1, 3, 0, 1e-12);
    EXPECT_PT_NEAR(full->CalcOnePoint(0.0), 1, 3, 0, 1e-9);

    // An arc: its sweep counter-clockwise from the edge's start, in every mode.
    EDGE* arc = EllipseEdge(Pt3D(0, 0, 0), 1.0, 1.0, 0, 3 * kPi / 2);
    for (short mode : {short(0), short(4), short(6)}) {
        auto* c = Own(dynamic_cast<CircleClass*>(Convert(arc, mode)));
        ASSERT_NE(c, nullptr);
        EXPECT_NEAR(c->Angle(), 270.0, 1e-9);
        EXPECT_PT_NEAR(c->CalcOnePoint(1.0), 0, -1, 0, 1e-9);
    }
    // The transform places it.
    SPAtransf up = translate_transf(SPAvector(0, 0, 5));
    auto* moved = Own(dynamic_cast<CircleClass*>(Convert(arc, 6, &up)));
    ASSERT_NE(moved, nullptr);
    EXPECT_PT_NEAR(moved->Center(), 0, 0, 5, 1e-12);
}

TEST_F(ConvertTest, EllipticalEdgesBecomeEllipsesOrFittedCurves) {
    // A ratio of exactly 0.99999999 is an ellipse, not a circle.
    EDGE* nearly = EllipseEdge(Pt3D(0, 0, 0), 1.0, 0.99999999, 0, 2 * kPi);
    EXPECT_NE(dynamic_cast<EllipseClass*>(Own(Convert(nearly, 6))), nullptr);

    // A closed elliptical edge is a full ellipse whatever its start.
    EDGE* closed = EllipseEdge(Pt3D(0, 0, 0), 2.0, 0.5, 1.0, 1.0 + 2 * kPi);
    auto* full = Own(dynamic_cast<EllipseClass*>(Convert(closed, 6)));
    ASSERT_NE(full, nullptr);
    EXPECT_DOUBLE_EQ(full->StartAngle(), 0.0);
    EXPECT_DOUBLE_EQ(full->EndAngle(), 360.0);
    EXPECT_NEAR(full->MajorRadius(), 2.0, 1e-12);
    EXPECT_NEAR(full->MinorRadius(), 1.0, 1e-12);

    // An elliptical arc: its angles from the major axis, and a length that matches.
    EDGE* arc = EllipseEdge(Pt3D(0, 0, 0), 2.0, 0.5, kPi / 2, kPi);
    auto* el = Own(dynamic_cast<EllipseClass*>(Convert(arc, 6)));
    ASSERT_NE(el, nullptr);
    EXPECT_NEAR(el->StartAngle(), 90.0, 1e-9);
    EXPECT_NEAR(el->EndAngle(), 180.0, 1e-9);
    double length = 0.0;
    ASSERT_EQ(GEI_GetCurveLength(el, &length, 0.0, 1.0), 1);
    EXPECT_NEAR(length, arc->length(), 1e-6);

    // The angles are those of the end points about the centre: away from the axes they are not
    // the ellipse's own parameters, the entity's length would differ, and the edge is fitted.
    EDGE* oblique = EllipseEdge(Pt3D(0, 0, 0), 2.0, 0.5, 0.3, 1.2);
    EntData* fitted = Own(Convert(oblique, 6));
    ASSERT_NE(fitted, nullptr);
    EXPECT_EQ(dynamic_cast<EllipseClass*>(fitted), nullptr);
    Pt3D end;
    ASSERT_EQ(EdgeEvalPoint(GEI_GetEdge(fitted), 1.0, &end, nullptr), 1);
    EXPECT_PT_NEAR(end, PosPt(oblique->end_pos()).x, PosPt(oblique->end_pos()).y, 0, 1e-9);
    // A non-uniform scale makes no ellipse of it at all.
    SPAtransf squash = scale_transf(1.0, 3.0, 1.0);
    EntData* none = reinterpret_cast<EntData*>(0x1);
    EXPECT_EQ(GEI_ConvertEdge(arc, &squash, 6, 2, &none), 0);
    EXPECT_EQ(none, nullptr);
}

TEST_F(ConvertTest, SplineEdgesByMode) {
    // Non-rational: a B-spline entity in mode 6 (control points), a modeler curve in modes 3
    // and 4, a fitted curve otherwise.
    const SPAposition through[4] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
    EDGE* cubic = nullptr;
    ASSERT_TRUE(
        api_mk_ed_cubic(4, through, SPAunit_vector(0, 0, 0), SPAunit_vector(0, 0, 0), 0.001, cubic)
            .ok());
    Keep(cubic);
    auto* bspline = Own(dynamic_cast<BSplClass*>(Convert(cubic, 6)));
    ASSERT_NE(bspline, nullptr);
    EXPECT_EQ(bspline->m_flags.IsSubType(255), 3);
    EXPECT_EQ(bspline->S4, BSplClass::kExplicitNurbs);
    EXPECT_EQ(bspline->m_flags.resolution, 3);
    // The edge was only lent: the B-spline's regeneration built its own.
    EXPECT_NE(GEI_GetEntity(bspline), static_cast<ENTITY*>(cubic));
    EXPECT_NE(GEI_GetEdge(bspline), nullptr);
    for (short mode : {short(3), short(4)}) {
        auto* ac = Own(dynamic_cast<ACurveClass*>(Convert(cubic, mode)));
        ASSERT_NE(ac, nullptr);
        EXPECT_NE(GEI_GetEntity(ac), cubic); // a copy
        EXPECT_NEAR(GEI_GetEdge(ac)->length(), cubic->length(), 1e-12);
    }
    auto* fit = Own(dynamic_cast<BSplClass*>(Convert(cubic, 0)));
    ASSERT_NE(fit, nullptr);
    EXPECT_EQ(fit->m_flags.IsSubType(255), 1);
    Pt3D end;
    ASSERT_EQ(EdgeEvalPoint(GEI_GetEdge(fit), 1.0, &end, nullptr), 1);
    EXPECT_PT_NEAR(end, 3, 1, 0, 1e-9);

    // Rational (a circle's spline form): a modeler curve in mode 6.
    EDGE* circle = EllipseEdge(Pt3D(0, 0, 0), 1.0, 1.0, 0, kPi / 2);
    EDGE* rational = nullptr;
    ASSERT_TRUE(api_edge_to_spline(circle, rational).ok());
    Keep(rational);
    EXPECT_NE(dynamic_cast<ACurveClass*>(Own(Convert(rational, 6))), nullptr);

    // Lines in every mode; straight ends transformed.
    EDGE* line = LineEdge(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    SPAtransf over = translate_transf(SPAvector(0, 2, 0));
    for (short mode : {short(0), short(3), short(6)}) {
        auto* l = Own(dynamic_cast<LineClass*>(Convert(line, mode, &over)));
        ASSERT_NE(l, nullptr);
        EXPECT_PT_NEAR(l->GetPts(0), 0, 2, 0, 1e-12);
        EXPECT_PT_NEAR(l->GetPts(1), 1, 2, 0, 1e-12);
    }
    EntData* out = reinterpret_cast<EntData*>(0x1);
    EXPECT_EQ(GEI_ConvertEdge(nullptr, nullptr, 6, 2, &out), 0);
    EXPECT_EQ(out, nullptr);
}

TEST_F(ConvertTest, BSplineDataOfACurve) {
    // The NURBS holder: a line's spline form, cut to the edge, its range the first and last
    // knot; the flags are put back.
    LineClass* line = Line(Pt3D(1, 0, 0), Pt3D(4, 0, 0));
    globals->m_interruptOn = 1;
    NURBCurveClass nurbs;
    ASSERT_EQ(GEI_GetBSplineInfo(line, &nurbs, 1), 1);
    EXPECT_EQ(globals->m_interruptOn, 1);
    EXPECT_EQ(promptStatus.allowed, 1);
    EXPECT_EQ(nurbs.m_rational, 0);
    ASSERT_GE(nurbs.m_numPoints, 2);
    EXPECT_PT_NEAR(nurbs.m_points[0], 1, 0, 0, 1e-12);
    EXPECT_PT_NEAR(nurbs.m_points[nurbs.m_numPoints - 1], 4, 0, 0, 1e-12);
    EXPECT_DOUBLE_EQ(nurbs.m_weights[0], 1.0);
    EXPECT_EQ(nurbs.m_numKnots, nurbs.m_numPoints + nurbs.m_degree + 1);
    EXPECT_DOUBLE_EQ(nurbs.m_paramStart, nurbs.m_knots[0]);
    EXPECT_DOUBLE_EQ(nurbs.m_paramEnd, nurbs.m_knots[nurbs.m_numKnots - 1]);

    // A rational arc gives its weights.
    CircleClass* arc = Arc(Pt3D(0, 0, 0), 1.0, 0, 90);
    NURBCurveClass round;
    ASSERT_EQ(GEI_GetBSplineInfo(arc, &round, 1), 1);
    EXPECT_EQ(round.m_rational, 1);
    EXPECT_PT_NEAR(round.m_points[0], 1, 0, 0, 1e-12);

    // The list form: a null weights pointer answers 0 and makes nothing.
    short degree = 0, rational = 0;
    kvoList *points = nullptr, *knots = nullptr, *weights = nullptr;
    EXPECT_EQ(GEI_GetBSplineInfo(arc, &degree, &rational, &points, nullptr, &knots), 0);
    EXPECT_EQ(points, nullptr);
    EXPECT_EQ(knots, nullptr);
    ASSERT_EQ(GEI_GetBSplineInfo(arc, &degree, &rational, &points, &weights, &knots), 1);
    EXPECT_EQ(rational, 1);
    ASSERT_NE(weights, nullptr);
    EXPECT_EQ(weights->Qty(), points->Qty());
    delete points;
    delete weights;
    delete knots;

    // A curve without an edge has no data.
    LineClass* dot = Line(Pt3D(0, 0, 0), Pt3D(0, 0, 0));
    NURBCurveClass empty;
    EXPECT_EQ(GEI_GetBSplineInfo(dot, &empty, 1), 0);
    EXPECT_EQ(empty.m_points, nullptr);

    // Degrees: a spline edge's, and none for others.
    BSplClass* spline = BSpline(3, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}});
    short d = -1;
    EXPECT_EQ(GEI_CurveGetDegree(spline, &d), 1);
    EXPECT_EQ(d, 3);
    EXPECT_EQ(GEI_CurveGetDegree(line, &d), 0);
    EXPECT_EQ(d, 0);

    // The count form: a spline edge's control points, none for other edges.
    long count = -1;
    EXPECT_EQ(GEI_GetBSplineInfo(spline, &count), 1);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(GEI_GetBSplineInfo(line, &count), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(ConvertTest, BSplineDataOfAMovedBodysLineEdgeIsInModelSpace) {
    // The spline form of an edge of a moved body is read with that body's placement, as a
    // spline edge of it is.
    SolidClass* solid = MakeSolid("block", gei_test::Block(1, 1, 1));
    ASSERT_TRUE(api_apply_transf(GEI_GetEntity(solid), translate_transf(SPAvector(10, 0, 0))).ok());
    EDGE* edge = GEI_EdgesOf(GEI_GetEntity(solid))[0];
    auto* holder = Own(new BSplClass());
    GEI_SetEntity(holder, edge);
    NURBCurveClass nurbs;
    const short read = GEI_GetBSplineInfo(holder, &nurbs, 1);
    Pt3D start;
    EdgeEvalPoint(edge, 0.0, &start, nullptr);
    GEI_SetEntity(holder, nullptr);
    ASSERT_EQ(read, 1);
    EXPECT_PT_NEAR(nurbs.m_points[0], start.x, start.y, start.z, 1e-9);
    EXPECT_GE(start.x, 9.0);
}

TEST_F(ConvertTest, BodiesToCurvesWithIdsAndSilhouettes) {
    SolidClass* solid = MakeSolid("block", gei_test::Block(1, 2, 3));
    solid->m_flags.resolution = 4;
    kvoList edges, silhouettes;
    ASSERT_EQ(GEI_KVOToCurves(solid, 1, 0, nullptr, nullptr, &edges, &silhouettes), 1);
    ASSERT_EQ(edges.Qty(), 12);
    EXPECT_EQ(silhouettes.Qty(), 0);
    const std::vector<EDGE*> bodyEdges = GEI_EdgesOf(GEI_GetEntity(solid));
    for (long i = 0; i < edges.Qty(); ++i) {
        auto* c = Own(static_cast<CurveClass*>(static_cast<EntData*>(edges.Data(i))));
        ASSERT_NE(dynamic_cast<LineClass*>(c), nullptr);
        EXPECT_EQ(c->EdgeId(), GEI_GetId(bodyEdges[size_t(i)]));
        EXPECT_GT(c->FaceId1(), 0);
        EXPECT_GT(c->FaceId2(), 0);
        EXPECT_NE(c->FaceId1(), c->FaceId2());
        EXPECT_EQ(c->m_flags.layerId, solid->m_flags.layerId);
    }
    // Two null lists: nothing converted, still 1 for an entity with a body.
    EXPECT_EQ(GEI_KVOToCurves(solid, 1, 0, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(GEI_BodyToCurves(nullptr, 1, 2, 0, nullptr, nullptr, &edges, nullptr), 0);
    auto* bare = Make<SolidClass>();
    EXPECT_EQ(GEI_KVOToCurves(bare, 1, 0, nullptr, nullptr, &edges, nullptr), 0);

    // A cylinder seen from the side: its two circles, and two silhouette lines in mode 1 (the
    // planar ends show none).
    SolidClass* cylinder = MakeSolid("cylinder", gei_test::Cylinder(1.0, 0.0, 2.0));
    Pt3D from(10, 0, 1), to(0, 0, 1);
    kvoList circles, outline;
    ASSERT_EQ(GEI_KVOToCurves(cylinder, 1, 1, &from, &to, &circles, &outline), 1);
    EXPECT_EQ(circles.Qty(), 2);
    ASSERT_EQ(outline.Qty(), 2);
    for (kvoList* list : {&circles, &outline})
        for (long i = 0; i < list->Qty(); ++i)
            Own(static_cast<EntData*>(list->Data(i)));
    for (long i = 0; i < outline.Qty(); ++i) {
        auto* l = dynamic_cast<LineClass*>(static_cast<EntData*>(outline.Data(i)));
        ASSERT_NE(l, nullptr);
        EXPECT_NEAR(std::fabs(l->GetPts(0).y), 1.0, 1e-9);
        EXPECT_EQ(l->EdgeId(), 0);
        EXPECT_GT(l->FaceId1(), 0);
    }
}

TEST_F(ConvertTest, EdgesFoundByIdComeOutWhereTheSolidIs) {
    SolidClass* solid = MakeSolid("block", gei_test::Block(1, 2, 3));
    ASSERT_TRUE(api_apply_transf(GEI_GetEntity(solid), translate_transf(SPAvector(0, 0, 7))).ok());
    EDGE* edge = GEI_EdgesOf(GEI_GetEntity(solid))[0];
    const long id = GEI_GetId(edge);
    Pt3D start, end;
    ASSERT_EQ(EdgeEvalPoint(edge, 0.0, &start, nullptr), 1);
    ASSERT_EQ(EdgeEvalPoint(edge, 1.0, &end, nullptr), 1);

    CurveClass* curve = nullptr;
    ASSERT_EQ(GEI_ExplodeEdge(solid, id, &curve), 1);
    Own(curve);
    auto* line = dynamic_cast<LineClass*>(curve);
    ASSERT_NE(line, nullptr);
    EXPECT_PT_NEAR(line->GetPts(0), start.x, start.y, start.z, 1e-9);
    EXPECT_PT_NEAR(line->GetPts(1), end.x, end.y, end.z, 1e-9);
    EXPECT_EQ(GEI_ExplodeEdge(solid, 99999, &curve), 0);
    EXPECT_EQ(curve, nullptr);

    Pt3D mid;
    ASSERT_EQ(GEI_EdgeParamToPoint(solid, id, 0.5, &mid), 1);
    EXPECT_PT_NEAR(mid, (start.x + end.x) / 2, (start.y + end.y) / 2, (start.z + end.z) / 2, 1e-9);
    EXPECT_EQ(GEI_EdgeParamToPoint(solid, 99999, 0.5, &mid), 0);
}

TEST_F(ConvertTest, CentreRadiusAndDerivatives) {
    EDGE* arc = EllipseEdge(Pt3D(1, 0, 0), 2.0, 1.0, 0, kPi / 2);
    Pt3D centre, normal;
    double radius = 0.0, angle = 0.0;
    ASSERT_EQ(GEI_GetCenterRadius(arc, nullptr, &centre, &radius, &angle, &normal), 1);
    EXPECT_PT_NEAR(centre, 1, 0, 0, 1e-12);
    EXPECT_PT_NEAR(normal, 0, 0, 1, 1e-12);
    EXPECT_NEAR(radius, 2.0, 1e-12);
    EXPECT_NEAR(angle, kPi / 2, 1e-12); // the modeler's angles
    EDGE* circle = EllipseEdge(Pt3D(0, 0, 0), 1.0, 1.0, 0, 2 * kPi);
    ASSERT_EQ(GEI_GetCenterRadius(circle, nullptr, &centre, &radius, &angle, &normal), 1);
    EXPECT_DOUBLE_EQ(angle, 360.0);
    EDGE* oval = EllipseEdge(Pt3D(0, 0, 0), 1.0, 0.5, 0, 2 * kPi);
    EXPECT_EQ(GEI_GetCenterRadius(oval, nullptr, &centre, &radius, &angle, &normal), 0);
    EXPECT_EQ(GEI_GetCenterRadius(LineEdge(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), nullptr, &centre, &radius,
                                  &angle, &normal),
              0);

    // Derivatives with respect to the edge's own parameter: the radius of a circle.
    CircleClass* c = Arc(Pt3D(0, 0, 0), 2.0, 0, 360);
    const double ts[2] = {0.0, 0.25};
    Pt3D d1[2], d2[2];
    ASSERT_EQ(GEI_GetDerivatives(c, 2, ts, d1, d2), 1);
    EXPECT_PT_NEAR(d1[0], 0, 2, 0, 1e-9);
    EXPECT_PT_NEAR(d2[0], -2, 0, 0, 1e-9);
    EXPECT_PT_NEAR(d1[1], -2, 0, 0, 1e-9);
    LineClass* dot = Line(Pt3D(0, 0, 0), Pt3D(0, 0, 0));
    EXPECT_EQ(GEI_GetDerivatives(dot, 2, ts, d1, d2), 0);
}

TEST_F(ConvertTest, ScalingACurvesControlPoints) {
    BSplClass* spline = BSpline(3, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}});
    EDGE* before = GEI_GetEdge(spline);
    ASSERT_NE(before, nullptr);
    const double length = before->length();
    Matrix4 twice;
    twice.scale(2.0);
    ASSERT_EQ(GEI_ScaleCurve(spline, &twice), 1);
    EDGE* after = GEI_GetEdge(spline);
    ASSERT_NE(after, before);
    EXPECT_FALSE(gei_test::Alive(before));
    EXPECT_NEAR(after->length(), 2.0 * length, 1e-9);
    EXPECT_PT_NEAR(PosPt(after->end_pos()), 6, 2, 0, 1e-9);

    // No edge: nothing to scale.
    LineClass* dot = Line(Pt3D(0, 0, 0), Pt3D(0, 0, 0));
    EXPECT_EQ(GEI_ScaleCurve(dot, &twice), 0);
}

} // namespace
