// Round and chamfer blends of a 2-cube's edges, in one call and in two phases: volumes, which face
// a chamfer range lands on, the marks' life, and refusals that leave the body as it was.

#include "foundation/kernel/api_blend.h"
#include "foundation/kernel/api_blend_vertex.h"

#include <cmath>
#include <functional>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomLProp_SLProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/spa_transf.h"

#include "foundation/kernel/tests/kernel_test_util.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// What a round of radius r takes off a right-angled edge of length 2.
double round_loss(double r) {
    return (1 - kPi / 4) * r * r * 2;
}

// The edge of the body whose middle is nearest p.
EDGE* edge_at(BODY* b, gp_Pnt p) {
    EDGE* best = nullptr;
    double d = 1e300;
    for (ENTITY* e : edges_of(b)) {
        const double t = centre_of(e).Distance(p);
        if (t < d) {
            d = t;
            best = static_cast<EDGE*>(e);
        }
    }
    return best;
}

double area_of(ENTITY* face) {
    GProp_GProps g;
    BRepGProp::SurfaceProperties(kernel::shape_of(face), g);
    return g.Mass();
}

ENTITY_LIST list_of(std::initializer_list<ENTITY*> es) {
    ENTITY_LIST l;
    for (ENTITY* e : es)
        l.add(e);
    return l;
}

class Blends : public KernelTest {
public:
    // The cube -1 .. 1 on every axis; its edges by their middles.
    void SetUp() override {
        KernelTest::SetUp();
        cube = make_block(2, 2, 2);
    }
    EDGE* top_front() { return edge_at(cube, gp_Pnt(0, -1, 1)); }
    EDGE* top_back() { return edge_at(cube, gp_Pnt(0, 1, 1)); }
    EDGE* bottom_front() { return edge_at(cube, gp_Pnt(0, -1, -1)); }
    BODY* cube = nullptr;
};

TEST_F(Blends, OneCallAndTwoPhaseBlendsTakeOffTheirVolume) {
    struct Case {
        const char* name;
        int (*run)(Blends&); // 1 when the blend calls answered success
        double volume;
        size_t faces;
    };
    const Case cases[] = {
        {"one round",
         [](Blends& t) {
             EDGE* e = t.top_front();
             return static_cast<int>(api_blend_edges(1, &e, 0.2).ok());
         },
         8 - round_loss(0.2), 7},
        {"equal chamfer",
         [](Blends& t) {
             return static_cast<int>(api_chamfer_edges(list_of({t.top_front()}), 0.2).ok());
         },
         8 - 0.04, 7},
        {"two-distance chamfer",
         [](Blends& t) {
             return static_cast<int>(api_chamfer_edges(list_of({t.top_front()}), 0.2, 0.4).ok());
         },
         7.92, 7},
        {"two rounds of their own radii fixed together",
         [](Blends& t) {
             ENTITY_LIST a = list_of({t.top_front()}), b = list_of({t.bottom_front()});
             const bool set =
                 api_set_const_rounds(a, 0.2).ok() && api_set_const_rounds(b, 0.3).ok();
             return static_cast<int>(set && api_fix_blends(list_of({a[0], b[0]})).ok());
         },
         8 - round_loss(0.2) - round_loss(0.3), 8},
        {"two chamfers fixed together",
         [](Blends& t) {
             ENTITY_LIST l = list_of({t.top_front(), t.top_back()});
             return static_cast<int>(api_set_const_chamfers(l, 0.2, 0.2).ok() &&
                                     api_fix_blends(l).ok());
         },
         8 - 0.08, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        api_del_entity(cube);
        cube = make_block(2, 2, 2);
        ASSERT_EQ(c.run(*this), 1);
        EXPECT_NEAR(volume_of(cube), c.volume, 1e-6);
        EXPECT_EQ(faces_of(cube).size(), c.faces);
    }
}

TEST_F(Blends, TheLeftRangeLandsOnTheEdgesFirstFace) {
    EDGE* e = top_front();
    ENTITY_LIST faces;
    ASSERT_TRUE(api_get_faces(e, faces).ok());
    ASSERT_EQ(faces.count(), 2);
    ENTITY* first = faces[0];
    ENTITY* second = faces[1];
    ASSERT_TRUE(api_chamfer_edges(list_of({e}), 0.2, 0.4).ok());
    // Each face keeps its entity and loses a strip as wide as its range.
    EXPECT_NEAR(area_of(first), 4 - 0.2 * 2, 1e-6);
    EXPECT_NEAR(area_of(second), 4 - 0.4 * 2, 1e-6);
}

// Ranges that run along the edge: each face keeps its entity and loses a strip that widens as its
// range does, the body the wedge between (half the two ranges' product, integrated). A chain of
// edges, a concave edge or a range of 0 is refused and leaves the body.
TEST_F(Blends, AChamferWhoseRangesVaryCutsTheWedgeBetweenThem) {
    EDGE* e = top_front();
    ENTITY_LIST faces;
    ASSERT_TRUE(api_get_faces(e, faces).ok());
    ASSERT_EQ(faces.count(), 2);
    ENTITY* first = faces[0];
    ENTITY* second = faces[1];
    const double a0 = 0.2, a1 = 0.6, b0 = 0.4, b1 = 0.4;
    ASSERT_TRUE(api_chamfer_edge_varying(list_of({e}), a0, a1, b0, b1).ok());
    // Over the length 2: the integral of (a0 + (a1 - a0) s / 2)(b0 + (b1 - b0) s / 2) / 2.
    const double wedge =
        0.5 * 2 * (a0 * b0 + (a0 * (b1 - b0) + b0 * (a1 - a0)) / 2 + (a1 - a0) * (b1 - b0) / 3);
    EXPECT_NEAR(volume_of(cube), 8 - wedge, 1e-6);
    EXPECT_NEAR(area_of(first), 4 - (a0 + a1), 1e-6);
    EXPECT_NEAR(area_of(second), 4 - (b0 + b1), 1e-6);
    EXPECT_EQ(faces_of(cube).size(), 7u);

    BODY* other = make_block(2, 2, 2);
    struct Case {
        const char* name;
        outcome r;
        err_mess_type error;
    };
    const Case cases[] = {
        {"two edges",
         api_chamfer_edge_varying(
             list_of({edge_at(other, gp_Pnt(0, -1, 1)), edge_at(other, gp_Pnt(0, 1, 1))}), 0.1, 0.2,
             0.1, 0.2),
         NOT_SUPPORTED},
        {"a range of 0",
         api_chamfer_edge_varying(list_of({edge_at(other, gp_Pnt(0, -1, 1))}), 0, 0.2, 0.1, 0.2),
         BAD_ARGUMENT},
        {"two edges meeting at a corner",
         api_chamfer_edge_varying(
             list_of({edge_at(other, gp_Pnt(0, -1, 1)), edge_at(other, gp_Pnt(1, 0, 1))}), 0.1, 0.2,
             0.1, 0.2),
         NOT_SUPPORTED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.r.error_number(), c.error);
    }
    EXPECT_NEAR(volume_of(other), 8, 1e-9);
}

// The integral of f over [a, b] (Simpson's rule).
double integral(const std::function<double(double)>& f, double a, double b) {
    const int n = 200;
    const double h = (b - a) / n;
    double sum = f(a) + f(b);
    for (int i = 1; i < n; ++i)
        sum += f(a + i * h) * (i % 2 ? 4 : 2);
    return sum * h / 3;
}

ENTITY* planar_face_of(EDGE* e, bool planar) {
    for (ENTITY* f : listed(api_get_faces, e))
        if ((BRepAdaptor_Surface(TopoDS::Face(kernel::shape_of(f))).GetType() == GeomAbs_Plane) ==
            planar)
            return f;
    return nullptr;
}

// Varying ranges along a chain of edges that passes from a plane onto a round, and across a face
// that curves away from the edge: the body stays sound and loses the wedge between the chamfer
// face and its faces, each range measured across the chain on its face (the strip each face
// loses).
TEST_F(Blends, AVaryingChamferFollowsChainsAndCurvedFaces) {
    struct Case {
        const char* name;
        BODY* body;
        ENTITY_LIST edges;
        FACE* left;
        ENTITY* right; // a face that lies on the right all along
        double l0, l1, r0, r1;
        double wedge, left_loss, right_loss;
    };
    std::vector<Case> cases;
    {
        // A 4 x 4 x 2 block whose corner edge at (2, 2) is rounded by 1: its top rim runs 3
        // straight, a quarter circle, 3 straight. The left ranges lie on the top.
        BODY* b = make_block(4, 4, 2);
        EDGE* corner = edge_at(b, gp_Pnt(2, 2, 0));
        EXPECT_TRUE(api_blend_edges(1, &corner, 1.0).ok());
        EDGE* arc = edge_at(b, gp_Pnt(1.64, 1.64, 1));
        ENTITY_LIST chain;
        EXPECT_TRUE(api_smooth_edge_seq(arc, chain).ok());
        EXPECT_EQ(chain.count(), 3);
        FACE* top = nullptr;
        for (ENTITY* f : listed(api_get_faces, edge_at(b, gp_Pnt(0, 2, 1))))
            if (centre_of(f).Z() > 0.99) top = static_cast<FACE*>(f);
        const double l0 = 0.2, l1 = 0.6, r0 = 0.3, r1 = 0.5, L = 6 + kPi / 2;
        const auto dl = [=](double s) { return l0 + (l1 - l0) * s / L; };
        const auto dr = [=](double s) { return r0 + (r1 - r0) * s / L; };
        // On the round the section turns about its axis: its centre of area lies dl / 3 in
        // from the rim of radius 1, its top strip's dl / 2 in (the chain is symmetric, so the
        // way it runs does not matter).
        const auto on_round = [](double s) { return s > 3 && s < 3 + kPi / 2; };
        const double wedge = integral(
            [&](double s) { return 0.5 * dl(s) * dr(s) * (on_round(s) ? 1 - dl(s) / 3 : 1); }, 0,
            L);
        const double strip =
            integral([&](double s) { return dl(s) * (on_round(s) ? 1 - dl(s) / 2 : 1); }, 0, L);
        cases.push_back({"a chain from a plane onto a round", b, chain, top, nullptr, l0, l1, r0,
                         r1, wedge, strip, 0});
    }
    {
        // Half a cylinder of radius 2 and height 2 (the half y >= 0): its straight edge at
        // (2, 0) lies between the flat face and the round face, which curves away across it.
        BODY* b = make_cylinder(2, -1, 1);
        BODY* tool = make_block(6, 4, 4);
        EXPECT_TRUE(api_apply_transf(tool, translate_transf(SPAvector(0, -2, 0))).ok());
        EXPECT_TRUE(api_subtract(tool, b).ok());
        EDGE* e = edge_at(b, gp_Pnt(2, 0, 0));
        ENTITY_LIST one;
        one.add(e);
        const double l0 = 0.2, l1 = 0.5, r0 = 0.4, r1 = 0.8;
        // z runs one way or the other along the edge: both give the same wedge.
        const auto area = [&](double z) {
            const double dl = l0 + (l1 - l0) * z / 2, theta = (r0 + (r1 - r0) * z / 2) / 2;
            const double ax = -dl, by = 2 * std::sin(theta);
            const double triangle = 0.5 * std::fabs(ax * by);
            return triangle + 2 * (theta - std::sin(theta)); // and the arc's segment
        };
        cases.push_back({"across a round face", b, one, static_cast<FACE*>(planar_face_of(e, true)),
                         planar_face_of(e, false), l0, l1, r0, r1, integral(area, 0, 2), l0 + l1,
                         r0 + r1});
    }
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.left, nullptr);
        const double volume = volume_of(c.body), left_area = area_of(c.left),
                     right_area = c.right ? area_of(c.right) : 0;
        const outcome r = api_chamfer_edge_varying(c.edges, c.l0, c.l1, c.r0, c.r1, c.left);
        ASSERT_TRUE(r.ok()) << r.detail();
        EXPECT_TRUE(BRepCheck_Analyzer(kernel::body_shape(c.body)).IsValid());
        EXPECT_EQ(lumps_of(c.body).size(), 1u);
        EXPECT_NEAR(volume - volume_of(c.body), c.wedge, 2e-3 * c.wedge);
        EXPECT_NEAR(left_area - area_of(c.left), c.left_loss, 2e-3 * c.left_loss);
        if (c.right) {
            EXPECT_NEAR(right_area - area_of(c.right), c.right_loss, 2e-3 * c.right_loss);
        }
    }
    // A closed chain: ranges running from its start to its end would not meet again.
    BODY* round = make_cylinder(1, 0, 1);
    EXPECT_EQ(
        api_chamfer_edge_varying(list_of({edge_at(round, gp_Pnt(0, 0, 1))}), 0.1, 0.2, 0.1, 0.2)
            .error_number(),
        BAD_ARGUMENT);
    EXPECT_NEAR(volume_of(round), kPi, 1e-6);
}

// The unit normal of the face's surface at its point nearest p.
gp_Dir normal_at(const TopoDS_Face& f, const gp_Pnt& p) {
    const Handle(Geom_Surface) s = BRep_Tool::Surface(f);
    GeomAPI_ProjectPointOnSurf proj(p, s);
    double u = 0, v = 0;
    proj.LowerDistanceParameters(u, v);
    GeomLProp_SLProps props(s, u, v, 1, 1e-9);
    return props.Normal();
}

// A corner rebuilt to a setback: where three rounds meet, on sharp edges (the vertex blend) and
// where three chamfers meet (sharp all round, so the patch only passes through the rim).
// The body stays one sound solid, holds more than with the ball cut out and less than before, and
// the patch meets every face around it tangentially (but beside sharp edges), the setback away
// from the corner. Setbacks
// that reach nothing, or take in everything, are refused and leave the body.
TEST_F(Blends, ACornerPatchCoversWhatTheSetbackCutsBack) {
    struct Case {
        const char* name;
        double radius;  // of the rounds first fixed along the corner's three edges; 0 for none
        double chamfer; // of the chamfers fixed so instead
        double setback;
    };
    const Case cases[] = {
        {"three rounds meet in the patch", 0.2, 0, 0.7},
        {"a vertex blend of sharp edges", 0.0, 0, 0.5},
        {"three chamfers meet in the patch", 0.0, 0.2, 0.7},
    };
    const gp_Pnt corner(1, 1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        api_del_entity(cube);
        cube = make_block(2, 2, 2);
        if (c.radius > 0) {
            ENTITY_LIST three =
                list_of({edge_at(cube, gp_Pnt(0, 1, 1)), edge_at(cube, gp_Pnt(1, 0, 1)),
                         edge_at(cube, gp_Pnt(1, 1, 0))});
            ASSERT_TRUE(api_set_const_rounds(three, c.radius).ok());
            ASSERT_TRUE(api_fix_blends(three).ok());
        }
        if (c.chamfer > 0) {
            ENTITY_LIST three =
                list_of({edge_at(cube, gp_Pnt(0, 1, 1)), edge_at(cube, gp_Pnt(1, 0, 1)),
                         edge_at(cube, gp_Pnt(1, 1, 0))});
            ASSERT_TRUE(api_set_const_chamfers(three, c.chamfer, c.chamfer).ok());
            ASSERT_TRUE(api_fix_blends(three).ok());
        }
        const double before = volume_of(cube);
        const outcome r = api_blend_vertex_setback(cube, SPAposition(1, 1, 1), c.setback);
        ASSERT_TRUE(r.ok()) << r.detail();
        const TopoDS_Shape made = kernel::body_shape(cube);
        EXPECT_TRUE(BRepCheck_Analyzer(made).IsValid());
        EXPECT_EQ(lumps_of(cube).size(), 1u);
        const double octant = kPi * c.setback * c.setback * c.setback / 6;
        EXPECT_LT(volume_of(cube), before);
        EXPECT_GT(volume_of(cube), before - octant);
        // The patch: the face nearest the corner.
        TopoDS_Face patch;
        double nearest = 1e300;
        for (TopExp_Explorer x(made, TopAbs_FACE); x.More(); x.Next()) {
            GProp_GProps g;
            BRepGProp::SurfaceProperties(x.Current(), g);
            if (g.CentreOfMass().Distance(corner) < nearest) {
                nearest = g.CentreOfMass().Distance(corner);
                patch = TopoDS::Face(x.Current());
            }
        }
        TopTools_IndexedDataMapOfShapeListOfShape owners;
        TopExp::MapShapesAndAncestors(made, TopAbs_EDGE, TopAbs_FACE, owners);
        int rim = 0;
        for (TopExp_Explorer x(patch, TopAbs_EDGE); x.More(); x.Next()) {
            const TopoDS_Edge e = TopoDS::Edge(x.Current());
            BRepAdaptor_Curve curve(e);
            const gp_Pnt mid = curve.Value((curve.FirstParameter() + curve.LastParameter()) / 2);
            EXPECT_NEAR(mid.Distance(corner), c.setback, 0.02 * c.setback);
            // Beside a sharp edge the patch turns from one face to the other.
            const double off_edges = std::min({std::hypot(1 - mid.Y(), 1 - mid.Z()),
                                               std::hypot(1 - mid.X(), 1 - mid.Z()),
                                               std::hypot(1 - mid.X(), 1 - mid.Y())});
            if (c.chamfer > 0 || (c.radius == 0 && off_edges < 0.25 * c.setback)) continue;
            for (const TopoDS_Shape& f : owners.FindFromKey(e)) {
                if (f.IsSame(patch)) continue;
                ++rim;
                const double turn = normal_at(patch, mid).Angle(normal_at(TopoDS::Face(f), mid));
                EXPECT_LT(std::min(turn, kPi - turn), 0.02)
                    << "at " << mid.X() << " " << mid.Y() << " " << mid.Z();
            }
        }
        EXPECT_GE(rim, c.chamfer > 0 ? 0 : 3);
    }
    struct Refusal {
        const char* name;
        SPAposition corner;
        double setback;
        err_mess_type error;
    };
    const Refusal refusals[] = {
        {"no setback", {1, 1, 1}, 0.0, BAD_ARGUMENT},
        {"nothing within the setback", {5, 5, 5}, 0.5, BAD_ARGUMENT},
        {"the whole body within the setback", {1, 1, 1}, 5.0, BAD_ARGUMENT},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        BODY* block = make_block(2, 2, 2);
        EXPECT_EQ(api_blend_vertex_setback(block, r.corner, r.setback).error_number(), r.error);
        EXPECT_NEAR(volume_of(block), 8, 1e-9);
        EXPECT_EQ(faces_of(block).size(), 6u);
    }
}

TEST_F(Blends, MarksAreReplacedAndTakenOffByTheFix) {
    ENTITY_LIST l = list_of({top_front()});
    ASSERT_TRUE(api_set_const_rounds(l, 0.5).ok());
    ASSERT_TRUE(api_set_const_rounds(l, 0.2).ok()); // the later mark holds
    EXPECT_TRUE(blend_marked(top_front()));
    ASSERT_TRUE(api_fix_blends(l).ok());
    EXPECT_NEAR(volume_of(cube), 8 - round_loss(0.2), 1e-6);
    for (ENTITY* e : edges_of(cube))
        EXPECT_FALSE(blend_marked(static_cast<EDGE*>(e)));
    // Nothing is left to fix.
    EXPECT_FALSE(api_fix_blends(list_of({top_back()})).ok());
}

TEST_F(Blends, TheGraphFollowsMarkedEdgesThroughSharedVertices) {
    // The three edges at the corner (1, -1, 1) and the far bottom-back edge.
    EDGE* a = top_front();
    EDGE* b = edge_at(cube, gp_Pnt(1, 0, 1));
    EDGE* c = edge_at(cube, gp_Pnt(1, -1, 0));
    EDGE* far = edge_at(cube, gp_Pnt(0, 1, -1));
    ASSERT_TRUE(api_set_const_rounds(list_of({a, b, c, far}), 0.2).ok());
    ENTITY_LIST graph;
    ASSERT_TRUE(api_blend_graph(a, graph).ok());
    EXPECT_EQ(graph.count(), 3);
    EXPECT_EQ(graph[0], a);
    EXPECT_LT(graph.lookup(far), 0);
    EXPECT_FALSE(api_blend_graph(edge_at(cube, gp_Pnt(-1, 0, 1)), graph).ok()); // unmarked
    ASSERT_TRUE(api_fix_blends(graph).ok());
    // The far edge was not in the list: it keeps its entity and its mark, and three edges are
    // rounded (their corner adds a little back).
    EXPECT_GT(volume_of(cube), 8 - 3 * round_loss(0.2));
    EXPECT_LT(volume_of(cube), 8 - 2 * round_loss(0.2));
    EXPECT_EQ(edge_at(cube, gp_Pnt(0, 1, -1)), far);
    EXPECT_TRUE(blend_marked(far));
}

TEST_F(Blends, RefusalsLeaveTheBodyAsItWas) {
    BODY* other = make_block(1, 1, 1);
    struct Case {
        const char* name;
        outcome result;
        err_mess_type error; // 0: any failure
    };
    ENTITY_LIST one = list_of({top_front()});
    ENTITY_LIST chamfered = list_of({top_back()});
    ASSERT_TRUE(api_set_const_chamfers(chamfered, 0.2, 0.2).ok());
    ASSERT_TRUE(api_set_const_rounds(one, 0.2).ok());
    const Case cases[] = {
        {"radius 0", api_blend_edges(one, 0.0), BAD_ARGUMENT},
        {"no edges", api_blend_edges(ENTITY_LIST(), 0.2), NULL_ARGUMENT},
        {"a face in the list", api_chamfer_edges(list_of({faces_of(cube)[0]}), 0.2),
         WRONG_ENTITY_TYPE},
        {"edges of two bodies", api_blend_edges(list_of({top_front(), edges_of(other)[0]}), 0.1),
         BAD_ARGUMENT},
        {"a setback", api_set_const_rounds(one, 0.2, 0.1, 0.1), NOT_SUPPORTED},
        {"a chamfer setback", api_set_const_chamfers(one, 0.2, 0.2, 0.0, 0.3), NOT_SUPPORTED},
        {"rounds and chamfers together", api_fix_blends(list_of({one[0], chamfered[0]})),
         NOT_SUPPORTED},
        {"a radius larger than the cube", api_blend_edges(one, 5.0), 0},
        {"a chamfer wider than the face", api_chamfer_edges(one, 3.0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.result.ok());
        if (c.error) {
            EXPECT_EQ(c.result.error_number(), c.error);
        }
    }
    EXPECT_NEAR(volume_of(cube), 8, 1e-9);
    EXPECT_EQ(faces_of(cube).size(), 6u);
    api_del_entity(other);
}

} // namespace

namespace {

TEST_F(Blends, SmoothChainsRunThroughTangentJoinsOnly) {
    EDGE* e = top_front();
    ASSERT_TRUE(api_blend_edges(1, &e, 0.2).ok());
    // The round's arc on the left face joins the two straight edges of that face tangentially,
    // and they meet the rest of the cube at right angles.
    EDGE* arc = edge_at(cube, gp_Pnt(-1, -0.927, 0.927)); // its centre of mass
    ASSERT_NE(arc, nullptr);
    ENTITY_LIST chain;
    ASSERT_TRUE(api_smooth_edge_seq(arc, chain).ok());
    ASSERT_EQ(chain.count(), 3);
    EXPECT_EQ(chain[0], arc);
    EXPECT_GE(chain.lookup(edge_at(cube, gp_Pnt(-1, 0.1, 1))), 0);   // top-left, shortened
    EXPECT_GE(chain.lookup(edge_at(cube, gp_Pnt(-1, -1, -0.1))), 0); // front-left, shortened
    ENTITY_LIST alone;
    ASSERT_TRUE(api_smooth_edge_seq(bottom_front(), alone).ok());
    EXPECT_EQ(alone.count(), 1);
    EXPECT_FALSE(api_smooth_edge_seq(nullptr, alone).ok());
}

} // namespace

#include <BRepClass3d_SolidClassifier.hxx>

namespace {

// 1 when the point lies inside the body's material.
bool inside(BODY* b, gp_Pnt p) {
    BRepClass3d_SolidClassifier c(kernel::body_shape(b), p, 1e-7);
    return c.State() == TopAbs_IN;
}

// Beside an edge along x at y = -1, z = 1: a point 0.05 in from both faces is cut away by a
// round of radius above 0.05 / (1 - 1/sqrt 2) = 0.1707.
gp_Pnt near_top_front(double x) {
    return gp_Pnt(x, -0.95, 0.95);
}

TEST_F(Blends, ARadiusLawRunsFromItsFirstPointToItsLast) {
    struct Case {
        const char* name;
        SPAposition thin, thick; // the ends of the top-front edge, r 0.1 and 0.3
    };
    const Case cases[] = {
        {"the edge's start thin", SPAposition(-1, -1, 1), SPAposition(1, -1, 1)},
        {"the edge's end thin", SPAposition(1, -1, 1), SPAposition(-1, -1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* b = make_block(2, 2, 2);
        EDGE* e = edge_at(b, gp_Pnt(0, -1, 1));
        const SPAposition at[2] = {c.thick, c.thin}; // given out of order on purpose
        const double radii[2] = {0.3, 0.1};
        std::unique_ptr<var_radius> law;
        ASSERT_TRUE(api_make_radius_pos_rads(2, at, radii, law).ok());
        ASSERT_TRUE(api_set_abh_blends(list_of({e}), *law).ok());
        ASSERT_TRUE(api_fix_blends(list_of({e})).ok());
        const double thinX = c.thin.x() * 0.9, thickX = c.thick.x() * 0.9;
        EXPECT_TRUE(inside(b, near_top_front(thinX))) << "r 0.11 leaves the point";
        EXPECT_FALSE(inside(b, near_top_front(thickX))) << "r 0.29 cuts it away";
        // A linear radius takes off (1 - pi/4) times the integral of r squared.
        EXPECT_NEAR(volume_of(b), 8 - (1 - kPi / 4) * 2 * (0.01 + 0.03 + 0.09) / 3, 2e-3);
        api_del_entity(b);
    }
}

TEST_F(Blends, ParametersAndTwoEndsFollowThePathOfTheList) {
    // Parameters run along the path from its first edge's free end.
    ENTITY_LIST one = list_of({top_front()});
    blend_path path;
    ASSERT_TRUE(api_smooth_edges_to_curve(one, path).ok());
    const SPAposition start = path.eval(0.0);
    const double params[3] = {0.0, 0.5, 1.0}, radii[3] = {0.1, 0.2, 0.3};
    std::unique_ptr<var_radius> law;
    ASSERT_TRUE(api_make_radius_param_rads(3, params, radii, law).ok());
    ASSERT_TRUE(api_set_abh_blends(one, *law, &path).ok());
    ASSERT_TRUE(api_fix_blends(one).ok());
    EXPECT_TRUE(inside(cube, near_top_front(start.x() * 0.9)));
    EXPECT_FALSE(inside(cube, near_top_front(-start.x() * 0.9)));

    BODY* b = make_block(2, 2, 2);
    EDGE* e = edge_at(b, gp_Pnt(0, -1, 1));
    ASSERT_TRUE(api_make_radius_two_ends(0.3, 0.1, law).ok());
    ASSERT_TRUE(api_set_abh_blends(list_of({e}), *law).ok()) << "the list's own path";
    blend_path own;
    ASSERT_TRUE(api_smooth_edges_to_curve(list_of({e}), own).ok());
    const double first = own.eval(0.0).x();
    ASSERT_TRUE(api_fix_blends(list_of({e})).ok());
    EXPECT_FALSE(inside(b, near_top_front(first * 0.9)));
    EXPECT_TRUE(inside(b, near_top_front(-first * 0.9)));
    api_del_entity(b);
}

TEST_F(Blends, AFixedWidthIsTheChordBetweenTheContactLines) {
    // On a right angle the chord w is r sqrt 2 for a round and d sqrt 2 for a chamfer.
    std::unique_ptr<var_radius> width;
    ASSERT_TRUE(api_make_radius_fixed_width(0.2 * std::sqrt(2.0), width).ok());
    ASSERT_TRUE(api_set_abh_blends(list_of({top_front()}), *width).ok());
    ASSERT_TRUE(api_set_abh_blends(list_of({top_back()}), *width, nullptr, true).ok());
    ASSERT_TRUE(api_fix_blends(list_of({top_front()})).ok());
    EXPECT_NEAR(volume_of(cube), 8 - round_loss(0.2), 1e-6);
    ASSERT_TRUE(api_fix_blends(list_of({top_back()})).ok());
    EXPECT_NEAR(volume_of(cube), 8 - round_loss(0.2) - 0.04, 1e-6);
}

TEST_F(Blends, LawsTheBuilderCannotMakeAreRefused) {
    std::unique_ptr<var_radius> law;
    EXPECT_EQ(api_make_radius_rot_ellipse(0.2, -0.4, law).error_number(), BAD_ARGUMENT);
    EXPECT_EQ(law, nullptr);
    const SPAposition one[1] = {SPAposition(-1, -1, 1)};
    const double r[1] = {0.1};
    EXPECT_EQ(api_make_radius_pos_rads(1, one, r, law).error_number(), BAD_ARGUMENT);
    EXPECT_EQ(api_make_radius_constant(-0.1, law).error_number(), BAD_ARGUMENT);
    ASSERT_TRUE(api_make_radius_two_ends(0.1, 0.3, law).ok());
    ENTITY_LIST e = list_of({top_front()});
    EXPECT_EQ(api_set_abh_blends(e, *law, nullptr, true).error_number(), NOT_SUPPORTED)
        << "a chamfer whose distance varies";
    EXPECT_EQ(api_set_abh_blends(e, *law, nullptr, false, 0.1, 0.0).error_number(), NOT_SUPPORTED);
    EXPECT_FALSE(blend_marked(top_front()));
}

// Rounds of elliptical section, marked and fixed: each face loses the strip its range marks, and
// the body the region between the faces and the ellipse: the affine image of the circular
// round's, the product of the ranges times what a round touching both faces 1 from the edge
// takes off (tan(a/2) - (pi - a) tan(a/2)^2 / 2 for faces at the angle a). A curved edge is not
// supported and keeps its body.
TEST_F(Blends, AnEllipticalRoundTouchesEachFaceWhereItsRangeEnds) {
    struct Case {
        const char* name;
        double bevel; // the top front edge chamfered first, making 135-degree edges
        gp_Pnt edge;
        double first, second, angle;
    };
    const Case cases[] = {
        {"a right angle", 0, gp_Pnt(0, -1, 1), 0.2, 0.4, kPi / 2},
        {"an open angle", 0.5, gp_Pnt(0, -0.5, 1), 0.2, 0.3, 3 * kPi / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        api_del_entity(cube);
        cube = make_block(2, 2, 2);
        if (c.bevel > 0) {
            ASSERT_TRUE(api_chamfer_edges(list_of({top_front()}), c.bevel).ok());
        }
        EDGE* e = edge_at(cube, c.edge);
        ENTITY_LIST faces;
        ASSERT_TRUE(api_get_faces(e, faces).ok());
        ENTITY* first = faces[0];
        ENTITY* second = faces[1];
        const double volume = volume_of(cube), first_area = area_of(first),
                     second_area = area_of(second);
        std::unique_ptr<var_radius> law;
        ASSERT_TRUE(api_make_radius_rot_ellipse(c.first, c.second, law).ok());
        ENTITY_LIST one = list_of({e});
        ASSERT_TRUE(api_set_abh_blends(one, *law).ok());
        const outcome r = api_fix_blends(one);
        ASSERT_TRUE(r.ok()) << r.detail();
        EXPECT_TRUE(BRepCheck_Analyzer(kernel::body_shape(cube)).IsValid());
        const double h = std::tan(c.angle / 2);
        const double unit = h - (kPi - c.angle) * h * h / 2;
        EXPECT_NEAR(volume - volume_of(cube), 2 * c.first * c.second * unit, 1e-6);
        EXPECT_NEAR(first_area - area_of(first), 2 * c.first, 1e-6);
        EXPECT_NEAR(second_area - area_of(second), 2 * c.second, 1e-6);
    }
    // The arc of a rounded corner's rim.
    BODY* b = make_block(4, 4, 2);
    EDGE* corner = edge_at(b, gp_Pnt(2, 2, 0));
    ASSERT_TRUE(api_blend_edges(1, &corner, 1.0).ok());
    const double before = volume_of(b);
    std::unique_ptr<var_radius> law;
    ASSERT_TRUE(api_make_radius_rot_ellipse(0.2, 0.3, law).ok());
    ENTITY_LIST arc = list_of({edge_at(b, gp_Pnt(1.64, 1.64, 1))});
    ASSERT_TRUE(api_set_abh_blends(arc, *law).ok());
    EXPECT_EQ(api_fix_blends(arc).error_number(), NOT_SUPPORTED);
    EXPECT_NEAR(volume_of(b), before, 1e-9);
}

TEST_F(Blends, EdgesAreOrderedIntoOneChainOrRefused) {
    // Three edges of the top face, given out of order, form a chain from a free end.
    EDGE* left = edge_at(cube, gp_Pnt(-1, 0, 1));
    EDGE* right = edge_at(cube, gp_Pnt(1, 0, 1));
    blend_path path;
    ASSERT_TRUE(api_smooth_edges_to_curve(list_of({top_front(), left, right}), path).ok());
    ASSERT_EQ(path.edges.size(), 3u);
    EXPECT_EQ(path.edges[1], top_front());
    EXPECT_NEAR(path.length, 6.0, 1e-9);
    const SPAposition mid = path.eval(0.5);
    EXPECT_NEAR(mid.y(), -1.0, 1e-9);
    EXPECT_NEAR(std::fabs(mid.x()), 0.0, 1e-9);
    const SPAposition end = path.eval(1.0);
    EXPECT_NEAR(std::fabs(end.y()), 1.0, 1e-9) << "the far end of a side edge";
    // Three edges at one corner branch.
    EDGE* front_left = edge_at(cube, gp_Pnt(-1, -1, 0));
    EXPECT_FALSE(api_smooth_edges_to_curve(list_of({top_front(), left, front_left}), path).ok());
}

TEST_F(Blends, ABoxEdgeIsConvexAndARoundedOneIsTangent) {
    EXPECT_EQ(bl_edge_mid_convex(top_front()), 1);
    EDGE* e = top_front();
    ASSERT_TRUE(api_blend_edges(1, &e, 0.2).ok());
    EXPECT_EQ(bl_edge_mid_convex(edge_at(cube, gp_Pnt(0, -0.8, 1))), 0)
        << "the round meets the top tangentially";
}

} // namespace

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/spa_transf.h"

namespace {

TEST_F(Blends, BlendingIntoANewBodyLeavesTheEdgesOwnBody) {
    // A placed cube whose faces carry values: the new body keeps the placement, and the faces the
    // blend leaves carry copies of the values; the cube stays whole.
    ASSERT_TRUE(api_apply_transf(cube, translate_transf(SPAvector(0, 0, 3))).ok());
    for (ENTITY* f : faces_of(cube))
        new ATTRIB_TEST(f, 7);
    struct Case {
        const char* name;
        bool chamfer;
        double volume;
    };
    for (const Case& c : {Case{"round", false, 8 - round_loss(0.2)}, Case{"chamfer", true, 7.96}}) {
        SCOPED_TRACE(c.name);
        BODY* made = nullptr;
        ENTITY_LIST one = list_of({edge_at(cube, gp_Pnt(0, -1, 4))});
        ASSERT_EQ(one.count(), 1);
        const outcome r = c.chamfer ? api_chamfer_edges_copy(one, 0.2, -1.0, made)
                                    : api_blend_edges_copy(one, 0.2, made);
        ASSERT_TRUE(r.ok());
        ASSERT_NE(made, nullptr);
        EXPECT_NEAR(volume_of(made), c.volume, 1e-6);
        EXPECT_NEAR(volume_of(cube), 8, 1e-9);
        EXPECT_EQ(faces_of(cube).size(), 6u);
        ASSERT_NE(made->transform(), nullptr);
        EXPECT_NEAR(made->transform()->translation().z(), 3.0, 1e-12);
        int carried = 0;
        for (ENTITY* f : faces_of(made))
            carried += value_of(f) == 7;
        EXPECT_EQ(carried, 6) << "the blend face is new";
        api_del_entity(made);
    }
    BODY* none = nullptr;
    EXPECT_FALSE(api_blend_edges_copy(list_of({top_front()}), 5.0, none).ok());
    EXPECT_EQ(none, nullptr);
}

} // namespace
