// Hidden-line segments find the edge they come from, whether a body meets its topology once or
// holds one shape at two places; the colouring of a body and its edges in one call.

#include "foundation/kernel/api_hidden.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "foundation/kernel/api_rgb.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/tests/kernel_test_util.h"

namespace {

class HiddenTest : public KernelTest {};

// A body holding the unit box at the origin and the same box again at (5, -5, 0).
BODY* TwiceTheSameBox() {
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(-0.5, -0.5, -0.5), 1, 1, 1).Shape();
    gp_Trsf beside;
    beside.SetTranslation(gp_Vec(5, -5, 0));
    TopoDS_Compound both;
    BRep_Builder builder;
    builder.MakeCompound(both);
    builder.Add(both, box);
    builder.Add(both, box.Moved(TopLoc_Location(beside)));
    BODY* body = nullptr;
    EXPECT_TRUE(kernel::run_api("twice", [&] { body = kernel::create_body(both); }).ok());
    return body;
}

TEST_F(HiddenTest, EverySegmentLiesOnTheEdgeItNames) {
    BODY* apart = make_block(1, 1, 1);
    BODY* moved = make_block(1, 1, 1);
    ASSERT_TRUE(api_apply_transf(moved, translate_transf(SPAvector(5, -5, 0))).ok());
    struct Case {
        const char* name;
        std::vector<BODY*> bodies;
        size_t seen; // edges with a visible piece
    };
    const Case cases[] = {
        {"two bodies", {apart, moved}, 18},
        // The body lists a topology met twice once, at its first place: only those edges are
        // the body's, and no piece of the other place may be taken for one of them.
        {"one body holding one box twice", {TwiceTheSameBox()}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ENTITY_LIST bodies;
        for (BODY* b : c.bodies)
            bodies.add(b);
        std::vector<ihl_segment> segments;
        ASSERT_TRUE(
            api_ihl_compute(bodies, SPAposition(10, 10, 10), SPAposition(0, 0, 0), false, segments)
                .ok());
        size_t visible = 0;
        std::set<ENTITY*> edges;
        for (const ihl_segment& s : segments) {
            ASSERT_NE(s.entity, nullptr) << "a box has no outline of its own";
            Bnd_Box box;
            BRepBndLib::Add(kernel::shape_of(s.entity), box);
            box.Enlarge(1e-6);
            EXPECT_FALSE(box.IsOut(gp_Pnt(s.start.x(), s.start.y(), s.start.z())));
            EXPECT_FALSE(box.IsOut(gp_Pnt(s.end.x(), s.end.y(), s.end.z())));
            if (s.visible) visible += edges.insert(s.entity).second ? 1 : 0;
        }
        EXPECT_EQ(visible, c.seen) << "nine edges of each box are seen";
        EXPECT_EQ(edges.size(), c.seen);
    }
}

// The drawn length of the edges of a compound that HLRBRep_HLRToShape gives (null: none).
double LengthOf(const TopoDS_Shape& shape) {
    double length = 0;
    for (TopExp_Explorer e(shape, TopAbs_EDGE); !shape.IsNull() && e.More(); e.Next()) {
        BRepAdaptor_Curve curve(TopoDS::Edge(e.Current()));
        length += GCPnts_AbscissaPoint::Length(curve);
    }
    return length;
}

// Against Open CASCADE's exact hidden-line removal, in the drawing plane: the visible and hidden
// lengths of round bodies and holed blocks, a hole's blended rim among them, whether a seam lies
// on the silhouette, faces the viewer or lies aside. A seam's own line is no edge; the
// silhouette on it is one.
TEST_F(HiddenTest, RoundBodiesShowTheirSilhouettesAsTheExactRemovalDoes) {
    auto axis = [](double seam, gp_Pnt at = gp_Pnt(0, 0, 0)) {
        return gp_Ax2(at, gp_Dir(0, 0, 1), gp_Dir(std::cos(seam), std::sin(seam), 0));
    };
    const TopoDS_Shape block = BRepPrimAPI_MakeBox(gp_Pnt(-2, -2, 0), 4, 4, 2).Shape();
    auto holed = [&](double seam) {
        return BRepAlgoAPI_Cut(block,
                               BRepPrimAPI_MakeCylinder(axis(seam, gp_Pnt(0, 0, -1)), 0.75, 4))
            .Shape();
    };
    // The hole's top rim blended, as a blend feature makes it.
    auto blended = [&](double radius) {
        const TopoDS_Shape h = holed(0);
        BRepFilletAPI_MakeFillet fillet(h);
        for (TopExp_Explorer x(h, TopAbs_EDGE); x.More(); x.Next()) {
            BRepAdaptor_Curve c(TopoDS::Edge(x.Current()));
            const gp_Pnt p = c.Value(c.FirstParameter());
            if (std::fabs(p.Z() - 2) < 1e-9 && std::hypot(p.X(), p.Y()) < 1)
                fillet.Add(radius, TopoDS::Edge(x.Current()));
        }
        return fillet.Shape();
    };
    const double quarter = std::acos(0.0);
    struct Case {
        std::string name;
        TopoDS_Shape shape;
        gp_Dir toEye;
        // An outline lies in a face seen edge-on (a blend meeting a face tangentially): the two
        // removals class it differently, so only the edges seen and the total are compared.
        bool edgeOn = false;
    };
    const Case cases[] = {
        {"cylinder, seam on the silhouette", BRepPrimAPI_MakeCylinder(axis(0), 1.5, 4).Shape(),
         gp_Dir(0, -1, 0)},
        {"cylinder, seam on the far silhouette",
         BRepPrimAPI_MakeCylinder(axis(2 * quarter), 1.5, 4).Shape(), gp_Dir(0, -1, 0)},
        {"cylinder, seam facing the viewer",
         BRepPrimAPI_MakeCylinder(axis(-quarter), 1.5, 4).Shape(), gp_Dir(0, -1, 0)},
        {"cylinder from above and aside", BRepPrimAPI_MakeCylinder(axis(0), 1.5, 4).Shape(),
         gp_Dir(1, -1, 1)},
        {"cone, seam on the silhouette", BRepPrimAPI_MakeCone(axis(0), 1.5, 0.5, 3).Shape(),
         gp_Dir(0, -1, 0)},
        {"cone, seam facing the viewer", BRepPrimAPI_MakeCone(axis(0), 1.5, 0.5, 3).Shape(),
         gp_Dir(1, 0, 0)},
        {"holed block from the front", holed(0), gp_Dir(0, -1, 0)},
        {"holed block from the side", holed(0), gp_Dir(1, 0, 0)},
        {"holed block, turned hole, from the side", holed(quarter), gp_Dir(1, 0, 0)},
        {"holed block from above", holed(0), gp_Dir(0, 0, 1)},
        {"holed block from above and aside", holed(0), gp_Dir(1, -1, 1)},
        {"blended hole from the front", blended(0.2), gp_Dir(0, -1, 0), true},
        {"blended hole from the side", blended(0.2), gp_Dir(1, 0, 0), true},
        {"blended hole from above", blended(0.2), gp_Dir(0, 0, 1)},
        {"blended hole from above and aside", blended(0.2), gp_Dir(1, -1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* body = nullptr;
        ASSERT_TRUE(kernel::run_api("shape", [&] { body = kernel::create_body(c.shape); }).ok());
        ENTITY_LIST bodies;
        bodies.add(body);
        const gp_Vec d(c.toEye);
        std::vector<ihl_segment> segments;
        ASSERT_TRUE(api_ihl_compute(bodies, SPAposition(10 * d.X(), 10 * d.Y(), 10 * d.Z()),
                                    SPAposition(0, 0, 0), false, segments)
                        .ok());
        double seen = 0, hidden = 0, edgesSeen = 0;
        for (const ihl_segment& s : segments) {
            const gp_Vec v(s.end.x() - s.start.x(), s.end.y() - s.start.y(),
                           s.end.z() - s.start.z());
            const double drawn = (v - d * (v * d)).Magnitude();
            (s.visible ? seen : hidden) += drawn;
            if (s.visible && s.entity) edgesSeen += drawn;
        }
        Handle(HLRBRep_Algo) exact = new HLRBRep_Algo();
        exact->Add(c.shape);
        exact->Projector(HLRAlgo_Projector(gp_Ax2(gp_Pnt(0, 0, 0), c.toEye)));
        exact->Update();
        exact->Hide();
        HLRBRep_HLRToShape lines(exact);
        const double wantSeen = LengthOf(lines.VCompound()) + LengthOf(lines.OutLineVCompound()) +
                                LengthOf(lines.Rg1LineVCompound());
        const double wantHidden = LengthOf(lines.HCompound()) + LengthOf(lines.OutLineHCompound()) +
                                  LengthOf(lines.Rg1LineHCompound());
        // The facets stand a little inside the round faces.
        if (c.edgeOn) {
            const double wantEdges =
                LengthOf(lines.VCompound()) + LengthOf(lines.Rg1LineVCompound());
            EXPECT_NEAR(edgesSeen, wantEdges, 2e-3 * wantEdges);
            EXPECT_NEAR(seen + hidden, wantSeen + wantHidden, 2e-3 * (wantSeen + wantHidden));
            continue;
        }
        EXPECT_NEAR(seen, wantSeen, 2e-3 * wantSeen);
        EXPECT_NEAR(hidden, wantHidden, 2e-3 * std::max(1.0, wantHidden));
    }
}

// The exact curves against the removal itself, seen along several directions: their visible and
// hidden lengths are the removal's, every point lies on the plane through the origin across the
// viewing direction and inside the body's outline there, arcs keep their radius. A block with
// one vertical edge blended is the case where a faceted drawing showed loose lines.
TEST_F(HiddenTest, ExactCurvesHoldWhatTheExactRemovalSeesOnTheDrawingPlane) {
    const TopoDS_Shape block = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 4, 3, 2).Shape();
    auto filleted = [&] {
        BRepFilletAPI_MakeFillet fillet(block);
        for (TopExp_Explorer x(block, TopAbs_EDGE); x.More(); x.Next()) {
            BRepAdaptor_Curve c(TopoDS::Edge(x.Current()));
            const gp_Pnt a = c.Value(c.FirstParameter()), b = c.Value(c.LastParameter());
            if (std::fabs(a.X() - 4) < 1e-9 && std::fabs(a.Y() - 3) < 1e-9 &&
                std::fabs(b.X() - 4) < 1e-9 && std::fabs(b.Y() - 3) < 1e-9)
                fillet.Add(0.5, TopoDS::Edge(x.Current()));
        }
        return fillet.Shape();
    };
    const TopoDS_Shape holed =
        BRepAlgoAPI_Cut(
            block, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(2, 1.5, -1), gp_Dir(0, 0, 1)), 0.75, 4))
            .Shape();
    struct Case {
        std::string name;
        TopoDS_Shape shape;
        gp_Dir toEye;
    };
    const Case cases[] = {
        {"filleted block from above", filleted(), gp_Dir(0, 0, 1)},
        {"filleted block from the front", filleted(), gp_Dir(0, -1, 0)},
        {"filleted block from the right", filleted(), gp_Dir(1, 0, 0)},
        {"filleted block, isometric", filleted(), gp_Dir(1, -1, 1)},
        {"holed block from the front", holed, gp_Dir(0, -1, 0)},
        {"holed block, isometric", holed, gp_Dir(1, -1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* body = nullptr;
        ASSERT_TRUE(kernel::run_api("shape", [&] { body = kernel::create_body(c.shape); }).ok());
        ENTITY_LIST bodies;
        bodies.add(body);
        const gp_Vec d(c.toEye);
        std::vector<phl_curve> curves;
        ASSERT_TRUE(api_phl_compute(bodies,
                                    SPAposition(2 + 50 * d.X(), 1.5 + 50 * d.Y(), 1 + 50 * d.Z()),
                                    SPAposition(2, 1.5, 1), SPAvector(1, 0, 0), false, 1e-4, curves)
                        .ok());
        ASSERT_FALSE(curves.empty());
        Bnd_Box box;
        BRepBndLib::Add(c.shape, box);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        double seen = 0, hidden = 0;
        for (const phl_curve& k : curves) {
            double length = 0;
            if (k.form == phl_curve::form_kind::arc) {
                length = k.radius * std::fabs(k.end_angle - k.start_angle);
                const gp_Vec n(k.normal.x(), k.normal.y(), k.normal.z());
                EXPECT_NEAR(std::fabs(n * d), 1, 1e-9) << "an arc lies in the drawing plane";
            } else {
                for (size_t i = 1; i < k.points.size(); ++i)
                    length +=
                        gp_Pnt(k.points[i - 1].x(), k.points[i - 1].y(), k.points[i - 1].z())
                            .Distance(gp_Pnt(k.points[i].x(), k.points[i].y(), k.points[i].z()));
            }
            (k.visible ? seen : hidden) += length;
            EXPECT_EQ(k.body, 0);
            for (const SPAposition& p : k.points) {
                const gp_Vec v(p.x(), p.y(), p.z());
                EXPECT_NEAR(v * d, 0, 1e-7) << "on the plane through the origin";
                // Inside the box's corners seen along d: their places on the plane, across and
                // up it.
                const gp_Vec u = gp_Vec(d).Crossed(gp_Vec(0, 0, 1)).Magnitude() > 1e-9
                                     ? gp_Vec(d).Crossed(gp_Vec(0, 0, 1)).Normalized()
                                     : gp_Vec(1, 0, 0);
                for (const gp_Vec& w : {u, gp_Vec(d).Crossed(u)}) {
                    double lo = 1e300, hi = -1e300;
                    for (double cx : {x0, x1})
                        for (double cy : {y0, y1})
                            for (double cz : {z0, z1}) {
                                const double along = gp_Vec(cx, cy, cz) * w;
                                lo = std::min(lo, along);
                                hi = std::max(hi, along);
                            }
                    EXPECT_GE(v * w, lo - 1e-6);
                    EXPECT_LE(v * w, hi + 1e-6);
                }
            }
        }
        Handle(HLRBRep_Algo) exact = new HLRBRep_Algo();
        exact->Add(c.shape);
        exact->Projector(HLRAlgo_Projector(gp_Ax2(gp_Pnt(0, 0, 0), c.toEye)));
        exact->Update();
        exact->Hide();
        HLRBRep_HLRToShape lines(exact);
        const double wantSeen = LengthOf(lines.VCompound()) + LengthOf(lines.OutLineVCompound()) +
                                LengthOf(lines.Rg1LineVCompound());
        const double wantHidden = LengthOf(lines.HCompound()) + LengthOf(lines.OutLineHCompound()) +
                                  LengthOf(lines.Rg1LineHCompound());
        EXPECT_NEAR(seen, wantSeen, 1e-4 * wantSeen);
        EXPECT_NEAR(hidden, wantHidden, 1e-4 * std::max(1.0, wantHidden));
        EXPECT_GT(hidden, 0) << "the far edges";
    }
}

TEST_F(HiddenTest, WithoutHiddenSegmentsTheVisibleOnesComeBackAlone) {
    BODY* block = make_block(1, 2, 3);
    ENTITY_LIST bodies;
    bodies.add(block);
    std::vector<ihl_segment> all, seen;
    const SPAposition eye(10, 7, 5), target(0, 0, 0);
    ASSERT_TRUE(api_ihl_compute(bodies, eye, target, false, all).ok());
    ASSERT_TRUE(api_ihl_compute(bodies, eye, target, false, seen, false).ok());
    std::vector<const ihl_segment*> visible;
    for (const ihl_segment& s : all)
        if (s.visible) visible.push_back(&s);
    ASSERT_LT(visible.size(), all.size()) << "some edge of the block is hidden";
    ASSERT_EQ(seen.size(), visible.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(seen[i].visible);
        EXPECT_EQ(seen[i].entity, visible[i]->entity);
        EXPECT_EQ(seen[i].start.x(), visible[i]->start.x());
        EXPECT_EQ(seen[i].end.z(), visible[i]->end.z());
    }
}

// The body and every edge get the colour, an entity that has it already is left alone, the
// edges come back as api_get_edges lists them, and a refused call changes nothing.
TEST_F(HiddenTest, ColouringABodyWithItsEdgesGivesEachItsColourOrChangesNone) {
    BODY* block = make_block(1, 1, 1);
    const std::vector<ENTITY*> edges = edges_of(block);
    auto own = [](ENTITY* e) {
        rgb_color c{-1, -1, -1};
        bool found = false;
        EXPECT_TRUE(api_rh_get_entity_rgb(e, c, false, found).ok());
        return found ? c.red + 10 * c.green + 100 * c.blue : -1.0;
    };
    // One edge has the colour already, the rest get it.
    ASSERT_TRUE(api_rh_set_entity_rgb(edges[3], rgb_color{0, 1, 0}).ok());
    std::vector<ENTITY*> listed{block};
    ASSERT_TRUE(api_rh_set_body_edges_rgb(block, rgb_color{0, 1, 0}, listed).ok());
    EXPECT_EQ(listed, edges);
    EXPECT_EQ(own(block), 10.0);
    for (ENTITY* e : edges)
        EXPECT_EQ(own(e), 10.0);

    BODY* gone = make_block(1, 1, 1);
    ASSERT_TRUE(api_del_entity(gone).ok());
    struct Case {
        const char* name;
        BODY* body;
        rgb_color colour;
    };
    const Case cases[] = {
        {"a channel above 1", block, {0, 0, 1.5}},
        {"a channel that is no number", block, {0, std::nan(""), 1}},
        {"a deleted body", gone, {0, 0, 1}},
        {"no body", nullptr, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ENTITY*> out{block};
        EXPECT_FALSE(api_rh_set_body_edges_rgb(c.body, c.colour, out).ok());
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(own(block), 10.0);
        for (ENTITY* e : edges)
            EXPECT_EQ(own(e), 10.0);
    }
}

// Colouring a body with its edges leaves every entity the colour that colouring each alone
// gives it, whatever it had before (none, the same, another): on twin blocks, entity by entity.
TEST_F(HiddenTest, ColouringABodyWithItsEdgesMatchesColouringEachAlone) {
    BODY* one = make_block(2, 1, 1);
    BODY* other = make_block(2, 1, 1);
    auto listed = [&](BODY* b) {
        std::vector<ENTITY*> all{b};
        for (ENTITY* e : edges_of(b))
            all.push_back(e);
        return all;
    };
    const std::vector<ENTITY*> many = listed(one), alone = listed(other);
    ASSERT_EQ(many.size(), alone.size());
    const rgb_color colours[] = {{0, 0, 0}, {1, 0.5, 0.25}, {0.2, 0.4, 0.6}, {1, 1, 1}};
    auto own = [](ENTITY* e) {
        rgb_color c{-1, -1, -1};
        bool found = false;
        EXPECT_TRUE(api_rh_get_entity_rgb(e, c, false, found).ok());
        return std::vector<double>{found ? 1.0 : 0.0, c.red, c.green, c.blue};
    };
    std::vector<ENTITY*> edges;
    for (size_t round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        // Beforehand some entities get a colour of their own, the same on both blocks.
        for (size_t i = 0; i < many.size(); ++i) {
            if ((i + round) % 3 != 0) continue;
            const rgb_color& c = colours[(i + round) % std::size(colours)];
            ASSERT_TRUE(api_rh_set_entity_rgb(many[i], c).ok());
            ASSERT_TRUE(api_rh_set_entity_rgb(alone[i], c).ok());
        }
        const rgb_color& c = colours[round % std::size(colours)];
        ASSERT_TRUE(api_rh_set_body_edges_rgb(one, c, edges).ok());
        ASSERT_EQ(edges.size() + 1, many.size());
        for (ENTITY* e : alone)
            ASSERT_TRUE(api_rh_set_entity_rgb(e, c).ok());
        for (size_t i = 0; i < many.size(); ++i)
            EXPECT_EQ(own(many[i]), own(alone[i])) << i;
    }
}

} // namespace
