// Shadow edges and wires of curve entities: point lists, lines, circles, conics, groups,
// polygons and surfaces, the shadow edge's life, and evaluation along an edge.

#include "model/modeler/gei_shadow_edges.h"

#include <bit>
#include <cstdint>

#include "foundation/kernel/api_save.h"
#include "foundation/kernel/testing/stored_bytes.h"
#include "foundation/ui/prompt.h"
#include "model/annotations/group.h"
#include "model/annotations/poly.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/attrib_kvoid.h"
#include "model/modeler/gei_curve_services.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/tests/curves_test_util.h"
#include "model/solids/solidsubtypes.h"
#include "model/surfaces/ssurf.h"

namespace {

using namespace curves_test;
using ShadowTest = CurvesTest;

std::vector<Pt3D> VertexPositions(BODY* b) {
    std::vector<Pt3D> out;
    ENTITY_LIST vs;
    EXPECT_TRUE(api_get_vertices(b, vs).ok());
    for (int i = 0; i < vs.count(); ++i)
        out.push_back(PosPt(static_cast<VERTEX*>(vs[i])->position()));
    return out;
}

TEST_F(ShadowTest, PointListsDropConsecutiveDuplicatesAndClose) {
    struct Case {
        const char* name;
        std::vector<Pt3D> pts;
        short closed;
        int edges;
        bool closedWire;
    };
    const double d = 0.9e-5; // below the duplicate distance
    const Case cases[] = {
        {"plain", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0, 2, false},
        {"repeat dropped", {{0, 0, 0}, {1, 0, 0}, {1 + d, 0, 0}, {1, 1, 0}}, 0, 2, false},
        {"just apart kept", {{0, 0, 0}, {1, 0, 0}, {1 + 2e-5, 0, 0}, {1, 1, 0}}, 0, 3, false},
        // Consecutive points are compared, not the last one kept.
        {"creeping run",
         {{0, 0, 0}, {1, 0, 0}, {1 + d, 0, 0}, {1 + 2 * d, 0, 0}, {1, 1, 0}},
         0,
         2,
         false},
        {"later repeat kept", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 0, 0}, {2, 0, 0}}, 0, 4, false},
        {"outline repeating its start", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}, 1, 3, true},
        {"last replaced by the first",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.01, 0.01, 0}},
         1,
         4,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* body = nullptr;
        ASSERT_EQ(GEI_PtsToWire(c.pts.data(), static_cast<long>(c.pts.size()), c.closed, 0, body),
                  1);
        Keep(body);
        EXPECT_EQ(EdgeCount(body), c.edges);
        ASSERT_NE(body->wire(), nullptr);
        EXPECT_EQ(is_closed_wire(body->wire()), c.closedWire);
    }
    EXPECT_TRUE(boxes.empty());

    // One point is a lone vertex; no points is nothing.
    BODY* dot = nullptr;
    const Pt3D p(1, 2, 3);
    ASSERT_EQ(GEI_PtsToWire(&p, 1, 0, 0, dot), 1);
    Keep(dot);
    EXPECT_EQ(EdgeCount(dot), 0);
    ASSERT_EQ(VertexPositions(dot).size(), 1u);
    EXPECT_PT_NEAR(VertexPositions(dot)[0], 1, 2, 3, 1e-12);
    BODY* none = nullptr;
    EXPECT_EQ(GEI_PtsToWire(&p, 0, 0, 0, none), 0);
}

TEST_F(ShadowTest, AModelerRefusalOfAPointListIsReported) {
    // Kept points closer than the modeler's resolution: the wire cannot be made.
    const Pt3D pts[] = {{0, 0, 0}, {0.99e-5, 0, 0}, {-0.011e-5, 0, 0}};
    BODY* body = nullptr;
    EXPECT_EQ(GEI_PtsToWire(pts, 3, 0, 0, body), 0);
    EXPECT_EQ(body, nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Modeler Error");
}

TEST_F(ShadowTest, LinesPolylinesAndSegments) {
    // Two points: an edge; as a wire, a one-edge body.
    LineClass* line = Line(Pt3D(0, 0, 0), Pt3D(3, 4, 0));
    EDGE* edge = nullptr;
    ASSERT_EQ(GEI_KVOToEdge(line, edge), 1);
    Keep(edge);
    EXPECT_NEAR(edge->length(), 5.0, 1e-12);
    BODY* wire = nullptr;
    ASSERT_EQ(GEI_KVOToWire(line, wire), 1);
    Keep(wire);
    EXPECT_EQ(EdgeCount(wire), 1);

    // A polyline has no single edge but an open polyline wire.
    LineClass* poly = Polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}});
    EDGE* none = nullptr;
    EXPECT_EQ(GEI_KVOToEdge(poly, none), 0);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(GEI_GetCurveEntity(poly), nullptr);
    ASSERT_EQ(GEI_KVOToWire(poly, wire), 1);
    Keep(wire);
    EXPECT_EQ(EdgeCount(wire), 3);
    EXPECT_FALSE(is_closed_wire(wire->wire()));

    // Separate segments: one body of the pairs; a trailing odd point is ignored.
    LineClass* segments =
        Polyline({{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {1, 2, 0}, {0, 4, 0}, {1, 4, 0}, {9, 9, 0}},
                 ENT_SUB_LINE_SEGMENTS);
    ASSERT_EQ(GEI_KVOToWire(segments, wire), 1);
    Keep(wire);
    EXPECT_EQ(EdgeCount(wire), 3);

    // A line whose ends coincide within 1e-6 per coordinate gives nothing, silently.
    LineClass* dot = Line(Pt3D(1, 1, 1), Pt3D(1 + 0.5e-6, 1, 1 - 0.5e-6));
    EXPECT_EQ(GEI_KVOToEdge(dot, edge), 0);
    EXPECT_EQ(GEI_KVOToWire(dot, wire), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ShadowTest, ConicRhoMapsOntoTheModelerRho) {
    // The quarter from (1, 0) to (0, 1) with its tangents meeting at (1, 1): the conic's middle
    // is the shoulder M + rho' (S - M), M = (0.5, 0.5).
    struct Case {
        double rho, modelerRho;
    };
    const Case cases[] = {
        {0.3, 0.001}, {0.5, 0.001}, {0.707, 0.414}, {0.75, 0.5}, {1.0, 0.999}, {1.5, 0.999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rho);
        ConicClass* conic = Conic(Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 1, 0), c.rho);
        EDGE* edge = nullptr;
        ASSERT_EQ(GEI_KVOToEdge(conic, edge), 1);
        Keep(edge);
        const double m = 0.5 + 0.5 * c.modelerRho;
        EXPECT_PT_NEAR(EdgePos(edge, 0.5), m, m, 0, 1e-9);
        EXPECT_PT_NEAR(EdgePos(edge, 0.0), 1, 0, 0, 1e-12);
        EXPECT_PT_NEAR(EdgePos(edge, 1.0), 0, 1, 0, 1e-12);
    }
    // rho' = 0.414 puts the quarter's middle at (0.707, 0.707).
    ConicClass* quarter = Conic(Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 1, 0), 0.707);
    Pt3D mid;
    ASSERT_EQ(EdgeEvalPoint(GEI_GetEdge(quarter), 0.5, &mid, nullptr), 1);
    EXPECT_PT_NEAR(mid, 0.707, 0.707, 0, 1e-12);

    // A slope control point on an end point: nothing, silently.
    ConicClass* flat = Conic(Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 0, 0), 0.6);
    EDGE* none = nullptr;
    EXPECT_EQ(GEI_KVOToEdge(flat, none), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ShadowTest, CirclesAndArcs) {
    // Angle exactly 360: the full circle from 0 to 2 pi.
    CircleClass* circle = Arc(Pt3D(1, 2, 0), 2.0, 0, 360);
    EDGE* edge = nullptr;
    ASSERT_EQ(GEI_KVOToEdge(circle, edge), 1);
    Keep(edge);
    EXPECT_TRUE(edge->closed());
    EXPECT_NEAR(edge->start_param(), 0.0, 1e-12);
    EXPECT_NEAR(edge->end_param(), 2 * kPi, 1e-12);
    EXPECT_NEAR(edge->length(), 4 * kPi, 1e-9);

    // An arc whose stored x axis leans out of its plane still gets its major axis in the plane.
    CircleClass* arc = Arc(Pt3D(0, 0, 0), 1.0, 0, 90);
    arc->SetArc(Pt3D(1, 0, 1), 0, 90);
    ASSERT_EQ(GEI_KVOToEdge(arc, edge), 1);
    Keep(edge);
    EXPECT_PT_NEAR(EdgePos(edge, 0.0), 1, 0, 0, 1e-12);
    EXPECT_PT_NEAR(EdgePos(edge, 1.0), 0, 1, 0, 1e-12);

    // An arc through three points: the modeler's three-point arc; when it refuses (points on a
    // line), the arc from centre and angles.
    CircleClass* three = Arc(Pt3D(0, 0, 0), 1.0, 90, 180);
    three->m_flags.SetSubType(8);
    const Pt3D onArc[3] = {{0, 1, 0}, {-0.7071067811865476, 0.7071067811865476, 0}, {-1, 0, 0}};
    three->AssignPts(onArc, 3);
    ASSERT_EQ(GEI_KVOToEdge(three, edge), 1);
    Keep(edge);
    EXPECT_PT_NEAR(EdgePos(edge, 0.0), 0, 1, 0, 1e-12);
    EXPECT_PT_NEAR(EdgePos(edge, 1.0), -1, 0, 0, 1e-12);
    const Pt3D inLine[3] = {{0, 5, 0}, {1, 5, 0}, {2, 5, 0}};
    three->AssignPts(inLine, 3);
    ASSERT_EQ(GEI_KVOToEdge(three, edge), 1);
    Keep(edge);
    EXPECT_PT_NEAR(EdgePos(edge, 0.0), 0, 1, 0, 1e-12);
    EXPECT_NEAR(edge->length(), kPi / 2, 1e-9);

    // A radius below 1e-6 gives nothing, silently.
    CircleClass* tiny = Arc(Pt3D(0, 0, 0), 0.5e-6, 0, 360);
    EXPECT_EQ(GEI_KVOToEdge(tiny, edge), 0);
    EXPECT_TRUE(boxes.empty());
}

// A curve's wire body is its edge wrapped, whichever way the converter makes it.
TEST_F(ShadowTest, AWireIsTheCurvesEdgeWrapped) {
    CircleClass* three = Arc(Pt3D(0, 0, 0), 1.0, 90, 180);
    three->m_flags.SetSubType(8);
    const Pt3D onArc[3] = {{0, 1, 0}, {-0.7071067811865476, 0.7071067811865476, 0}, {-1, 0, 0}};
    three->AssignPts(onArc, 3);
    CircleClass* inLine = Arc(Pt3D(0, 0, 0), 1.0, 90, 180);
    inLine->m_flags.SetSubType(8);
    const Pt3D straight[3] = {{0, 5, 0}, {1, 5, 0}, {2, 5, 0}};
    inLine->AssignPts(straight, 3);
    // Anchors and their handles, never regenerated: the converter makes its NURBS curve first.
    BSplClass* handles = BSpline(4, {{0, 0, 0}, {3, 0, 0}, {1, 1, 0}, {4, 1, 0}});
    struct Case {
        const char* name;
        EntData* curve;
    };
    const Case cases[] = {
        {"line", Line(Pt3D(0, 0, 0), Pt3D(3, 4, 1))},
        {"circle", Arc(Pt3D(1, 2, 0), 2.0, 0, 360)},
        {"arc", Arc(Pt3D(0, 0, 0), 1.0, 30, 300)},
        {"arc through three points", three},
        {"three points in a line", inLine},
        {"conic", Conic(Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 1, 0), 0.707)},
        {"ellipse", Ellipse(Pt3D(1, 1, 0), 3, 1, 0, 360)},
        {"elliptical arc", Ellipse(Pt3D(0, 0, 0), 3, 1, 45, 200)},
        {"ellipse taller than wide", Ellipse(Pt3D(0, 0, 0), 1, 3, 10, 100)},
        {"Bezier spline by its handles", handles},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EDGE* edge = nullptr;
        ASSERT_EQ(GEI_KVOToEdge(c.curve, edge), 1);
        BODY* wrapped = nullptr;
        ASSERT_TRUE(GEI_EdgeToWire(edge, wrapped).ok());
        Keep(wrapped);
        BODY* wire = nullptr;
        ASSERT_EQ(GEI_KVOToWire(c.curve, wire), 1);
        Keep(wire);
        EXPECT_EQ(stored_bytes(wire), stored_bytes(wrapped));
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ShadowTest, GroupsJoinAtMost199Edges) {
    struct Case {
        int members;
        int edges;
    };
    for (const Case& c : {Case{3, 3}, Case{199, 199}, Case{250, 199}}) {
        SCOPED_TRACE(c.members);
        auto* group = Own(new GroupClass());
        for (int i = 0; i < c.members; ++i)
            GROUP_AddMember(group, Own(new LineClass(Pt3D(i, 0, 0), Pt3D(i + 1, 0, 0))));
        BODY* wire = nullptr;
        ASSERT_EQ(GEI_KVOToWire(group, wire), 1);
        Keep(wire);
        EXPECT_EQ(EdgeCount(wire), c.edges);
        // As an edge, the first member's.
        EDGE* edge = nullptr;
        ASSERT_EQ(GEI_KVOToEdge(group, edge), 1);
        Keep(edge);
        EXPECT_PT_NEAR(PosPt(edge->start_pos()), 0, 0, 0, 1e-12);
        EXPECT_PT_NEAR(PosPt(edge->end_pos()), 1, 0, 0, 1e-12);
        for (EntData* m : GROUP_Members(group))
            GEI_DeleteObject(GEI_GetEntity(m));
    }

    // Members that do not chain make no wire: the failure is reported.
    auto* apart = Own(new GroupClass());
    GROUP_AddMember(apart, Own(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0))));
    GROUP_AddMember(apart, Own(new LineClass(Pt3D(5, 5, 0), Pt3D(6, 5, 0))));
    BODY* wire = nullptr;
    EXPECT_EQ(GEI_KVOToWire(apart, wire), 0);
    EXPECT_EQ(boxes.size(), 1u);

    // A group without curves has no edge.
    auto* empty = Own(new GroupClass());
    EDGE* edge = nullptr;
    EXPECT_EQ(GEI_KVOToEdge(empty, edge), 0);
    EXPECT_EQ(GEI_GetCurveEntity(empty), nullptr);
}

TEST_F(ShadowTest, PolygonsOfLinkedCurvesAndSurfaces) {
    // A polygon built from curves: its linked curves chained into one closed wire, whatever
    // their order.
    auto* polygon = Own(new PolyClass());
    polygon->m_flags.SetSubType(6);
    const Pt3D corners[4] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
    std::vector<LineClass*> sides;
    for (int i : {0, 2, 1, 3})
        sides.push_back(Line(corners[i], corners[(i + 1) % 4]));
    for (LineClass* side : sides)
        ASSERT_EQ(LINK_AddPCLink(side, polygon, 27, 0, 1), 1);
    BODY* wire = nullptr;
    ASSERT_EQ(GEI_KVOToWire(polygon, wire), 1);
    Keep(wire);
    EXPECT_EQ(EdgeCount(wire), 4);
    EXPECT_TRUE(is_closed_wire(wire->wire()));

    // A surface with a body answers a copy of it; one without a body and without curves
    // answers nothing.
    auto* surface = Make<ASurfClass>();
    BODY* sheet = nullptr;
    EXPECT_EQ(GEI_KVOToWire(surface, sheet), 0);
    GEI_AssignBody(surface, gei_test::Block(1, 1, 1), 0);
    ASSERT_EQ(GEI_KVOToWire(surface, sheet), 1);
    Keep(sheet);
    EXPECT_NE(sheet, GEI_GetEntity(surface));
    EXPECT_EQ(gei_test::Faces(sheet).size(), 6u);

    // One without a body gets the planar face its sketch curves bound, and answers its copy.
    auto* profiled = Make<ASurfClass>();
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(
            LINK_AddPCLink(Line(corners[i], corners[(i + 1) % 4]), profiled, LINK_SKETCH, 0, 1), 1);
    BODY* face = nullptr;
    ASSERT_EQ(GEI_KVOToWire(profiled, face), 1);
    Keep(face);
    ASSERT_NE(GEI_GetEntity(profiled), nullptr) << "the body is installed";
    EXPECT_NE(face, GEI_GetEntity(profiled));
    EXPECT_EQ(gei_test::Faces(face).size(), 1u);
    double area = 0;
    EXPECT_EQ(GEI_SurfaceArea(profiled, &area), 1);
    EXPECT_NEAR(area, 2.0, 1e-9);
}

TEST_F(ShadowTest, SketchesAndCoveredGroupsBecomeBodies) {
    // A sketch solid: the wire of its curves, chained.
    auto* sketch = Make<SolidClass>();
    sketch->m_flags.SetSubType(kSolidSketch);
    const Pt3D corners[4] = {{0, 0, 0}, {3, 0, 0}, {3, 1, 0}, {0, 1, 0}};
    for (int i : {2, 0, 3, 1})
        ASSERT_EQ(LINK_AddPCLink(Line(corners[i], corners[(i + 1) % 4]), sketch, LINK_SKETCH, 0, 1),
                  1);
    BODY* wire = nullptr;
    ASSERT_EQ(GEI_KVOToWire(sketch, wire), 1);
    Keep(wire);
    EXPECT_EQ(EdgeCount(wire), 4);
    EXPECT_TRUE(is_closed_wire(wire->wire()));

    // Two circles one inside the other join into no wire, but cover a ring.
    auto* ring = Own(new GroupClass());
    GROUP_AddMember(ring, Arc(Pt3D(0, 0, 0), 2, 0, 360));
    GROUP_AddMember(ring, Arc(Pt3D(0, 0, 0), 1, 0, 360));
    BODY* covered = nullptr;
    ASSERT_EQ(GEI_KVOToWire(ring, covered), 1);
    Keep(covered);
    EXPECT_EQ(gei_test::Faces(covered).size(), 1u);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ShadowTest, ShadowEdgesAreMadeOnDemandAndRebuiltWithTheirIds) {
    // Not regenerated yet, so it has no shadow edge: the unit circle about the origin.
    CircleClass* circle = Own(new CircleClass());
    EXPECT_EQ(GEI_GetEntity(circle), nullptr);
    EDGE* first = GEI_GetEdge(circle);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GEI_GetEntity(circle), first); // bound on the spot
    EXPECT_EQ(GEI_GetEdge(circle), first);   // and reused
    EXPECT_EQ(GEI_GetId(first), -1);         // no ids here

    // A rebuild gives a new edge with the old one's id, and the old one goes.
    GEI_SetId(first, 42);
    circle->Radius(3.0);
    ASSERT_EQ(GEI_CurveRegen(circle), 1);
    EDGE* second = GEI_GetEdge(circle);
    ASSERT_NE(second, first);
    EXPECT_NEAR(second->length(), 6 * kPi, 1e-9);
    EXPECT_EQ(GEI_GetId(second), 42);
    EXPECT_FALSE(gei_test::Alive(first));

    // A rebuild that fails keeps the edge it had.
    circle->Radius(0.0);
    EXPECT_EQ(GEI_CurveRegen(circle), 0);
    EXPECT_EQ(GEI_GetEdge(circle), second);

    // The flags are put back as they were.
    globals->m_interruptOn = 1;
    promptStatus.allowed = 1;
    circle->Radius(2.0);
    EXPECT_EQ(GEI_CurveRegen(circle), 1);
    EXPECT_EQ(globals->m_interruptOn, 1);
    EXPECT_EQ(promptStatus.allowed, 1);

    // Points never get one; a modeler curve of its own geometry needs no rebuild.
    auto* point = Own(new PointClass(Pt3D(1, 1, 1)));
    EDGE* edge = nullptr;
    EXPECT_EQ(GEI_KVOToEdge(point, edge), 1);
    EXPECT_EQ(edge, nullptr);
    EXPECT_EQ(GEI_GetCurveEntity(point), nullptr);
    EXPECT_EQ(GEI_CurveRegen(point), 1);
    BODY* dot = nullptr;
    ASSERT_EQ(GEI_KVOToWire(point, dot), 1);
    Keep(dot);
    auto* own = Own(new ACurveClass());
    EXPECT_EQ(GEI_CurveRegen(own), 1);
    EXPECT_EQ(GEI_GetEntity(own), nullptr);

    // Without anything bindable, the first edge of a wire of the entity.
    LineClass* poly = Polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    EDGE* loose = GEI_GetEdge_WithWire(poly);
    ASSERT_NE(loose, nullptr);
    Keep(loose);
    EXPECT_EQ(GEI_GetEntity(poly), nullptr);
}

TEST_F(ShadowTest, EvaluationFollowsTheEdgeAndItsBody) {
    EDGE* line = LineEdge(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    Pt3D p, d;
    ASSERT_EQ(EdgeEvalPoint(line, 0.25, &p, &d), 1);
    EXPECT_PT_NEAR(p, 1, 0, 0, 1e-12);
    EXPECT_PT_NEAR(d, 1, 0, 0, 1e-12); // the curve's own derivative, not normalised
    ASSERT_EQ(EdgeEvalPoint(line, 0.5, &p, nullptr), 1);
    EXPECT_PT_NEAR(p, 2, 0, 0, 1e-12);

    // No edge: zero vectors and 0.
    p = Pt3D(5, 5, 5);
    d = Pt3D(5, 5, 5);
    EXPECT_EQ(EdgeEvalPoint(nullptr, 0.5, &p, &d), 0);
    EXPECT_PT_NEAR(p, 0, 0, 0, 0);
    EXPECT_PT_NEAR(d, 0, 0, 0, 0);

    // An edge of a body is evaluated in model space, also after the body moved since the last
    // evaluation of that edge.
    BODY* block = Keep(gei_test::Block(2, 2, 2));
    EDGE* edge = GEI_EdgesOf(block)[0];
    Pt3D before, after;
    ASSERT_EQ(EdgeEvalPoint(edge, 0.0, &before, nullptr), 1);
    ASSERT_TRUE(api_apply_transf(block, translate_transf(SPAvector(10, 0, 0))).ok());
    ASSERT_EQ(EdgeEvalPoint(edge, 0.0, &after, nullptr), 1);
    EXPECT_PT_NEAR(after - before, 10, 0, 0, 1e-9);
}

// Bits, so that +0 and -0 are told apart.
bool SameBits(const Pt3D& a, const Pt3D& b) {
    return std::bit_cast<uint64_t>(a.x) == std::bit_cast<uint64_t>(b.x) &&
           std::bit_cast<uint64_t>(a.y) == std::bit_cast<uint64_t>(b.y) &&
           std::bit_cast<uint64_t>(a.z) == std::bit_cast<uint64_t>(b.z);
}

// An arc with no shadow edge is evaluated without making one, to the bit what its edge gives.
TEST_F(ShadowTest, AnArcWithoutAnEdgeEvaluatesToItsEdgesBits) {
    // An arc as a drawing's reader leaves it: without the shadow edge its constructor made.
    auto withoutEdge = [&](CircleClass* arc) {
        Keep(GEI_GetEntity(arc));
        GEI_SetEntity(arc, nullptr);
        return arc;
    };
    const Pt3D z(0, 0, 1), x(1, 0, 0);
    Pt3D tilted(1, 2, 3);
    tilted.normalize();
    const double nan = std::nan("");
    struct Case {
        const char* name;
        Pt3D centre, normal, xAxis;
        double r, start, end;
        bool made = true; // false where the modeler makes no edge of it
    };
    const Case cases[] = {
        {"quarter", {0, 0, 0}, z, x, 1, 0, 90},
        {"across 0", {5, -3, 2}, z, x, 2.5, 300, 60},
        {"start after end", {0, 0, 0}, z, x, 1, 200, 100},
        {"beyond a turn", {1, 1, 1}, z, x, 3, 370, 500},
        {"below 0", {1, 1, 1}, z, x, 3, -90, -10},
        {"both below a turn back", {0, 0, 0}, z, x, 3, -400, -300},
        {"a whole turn of angles", {0, 0, 0}, z, x, 1, 30, 390},
        {"equal angles", {0, 0, 0}, z, x, 1, 45, 45},
        {"tilted", {1, 2, 3}, tilted, {1, -1, 0}, 7, 15, 250},
        {"axis leaning out of the plane", {0, 0, 0}, tilted, {1, 0, 0}, 2, 10, 80},
        {"normal almost along z", {0, 0, 0}, {1e-9, -1e-9, 1}, x, 4, 20, 170},
        {"normal against z", {0, 0, 0}, {0, 0, -1}, x, 4, 20, 170},
        {"axis almost along the normal", {0, 0, 0}, z, {1e-7, 0, 1}, 1, 0, 120, false},
        {"radius 1e-5", {3, 4, 5}, z, x, 1e-5, 10, 200},
        {"radius 1e7", {1e7, -1e7, 0}, tilted, {1, -1, 0}, 1e7, 100, 359},
        {"centre at -0", {-0.0, -0.0, -0.0}, z, x, 1, 190, 260},
        {"not a number", {nan, 0, 0}, z, x, 1, 0, 90, false},
    };
    const double ts[] = {0.0, 1.0, 0.5, 0.3};
    for (const Case& c : cases) {
        for (double t : ts) {
            SCOPED_TRACE(testing::Message() << c.name << " t=" << t);
            // The fields as a reader sets them, angles and axes as stored.
            CircleClass* arc = withoutEdge(Arc(Pt3D(0, 0, 0), 1.0, 0, 90));
            arc->Center(c.centre);
            arc->Normal(c.normal);
            arc->XAxis(c.xAxis);
            arc->Radius(c.r);
            arc->StartAngle(c.start);
            arc->EndAngle(c.end);
            arc->Angle(c.end - c.start);
            Pt3D p0(9, 9, 9), d0(9, 9, 9), p1(9, 9, 9), d1(9, 9, 9);
            const short r0 = GEI_CurveEvalPoint(arc, t, &p0, &d0);
            EXPECT_EQ(GEI_GetEntity(arc), nullptr);
            const short r1 = EdgeEvalPoint(GEI_GetEdge(arc), t, &p1, &d1);
            EXPECT_EQ(r0, r1);
            EXPECT_TRUE(SameBits(p0, p1)) << p0.x << " " << p0.y << " " << p0.z;
            EXPECT_TRUE(SameBits(d0, d1));
            EXPECT_EQ(r0, c.made ? 1 : 0);
            EXPECT_EQ(GEI_GetEntity(arc) != nullptr, c.made);
        }
    }
    // A full circle too.
    CircleClass* circle = withoutEdge(Own(new CircleClass(Pt3D(2, 3, 4), 5.0, tilted)));
    Pt3D p0, d0, p1, d1;
    ASSERT_EQ(GEI_CurveEvalPoint(circle, 0.7, &p0, &d0), 1);
    EXPECT_EQ(GEI_GetEntity(circle), nullptr);
    ASSERT_EQ(EdgeEvalPoint(GEI_GetEdge(circle), 0.7, &p1, &d1), 1);
    EXPECT_TRUE(SameBits(p0, p1));
    EXPECT_TRUE(SameBits(d0, d1));

    // A three-point arc rebuilds its circle from its points: it is evaluated on its edge.
    CircleClass* three = Arc(Pt3D(0, 0, 0), 1.0, 90, 180);
    three->m_flags.SetSubType(8);
    const Pt3D onArc[3] = {{0, 1, 0}, {-0.7071067811865476, 0.7071067811865476, 0}, {-1, 0, 0}};
    three->AssignPts(onArc, 3);
    withoutEdge(three);
    ASSERT_EQ(GEI_CurveEvalPoint(three, 1.0, &p0, nullptr), 1);
    EXPECT_NE(GEI_GetEntity(three), nullptr);
    EXPECT_PT_NEAR(p0, -1, 0, 0, 1e-12);
}

} // namespace
