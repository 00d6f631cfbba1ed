// Primitive bodies: their topology, listing order and navigation.

#include <cmath>
#include <functional>
#include <set>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pln.hxx>

#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/tests/kernel_test_util.h"

namespace {

// Builds blocks, cylinders, cones, spheres, tori and an open sheet through the kernel, then checks
// the entities it lists for them against positions, counts, volumes and moments worked out by
// hand. A listing's order counts as part of the contract: tests take a face or edge by index and
// confirm it by its centre. From the listings they move on to navigation by pointers, where going
// out and coming back must reach the same entity. Later tests turn to the kernel's own records of
// live bodies and entities. Two tests expect the list of live bodies to be empty at their end, so
// they rely on starting with none.
constexpr double kPi = 3.14159265358979323846;

using PrimitiveTest = KernelTest;

// The checks are non-fatal, so one call reports each coordinate that is off. A failure points at
// the lines in here, not at the caller, which is why loops over many entities add a SCOPED_TRACE.
void expect_at(const ENTITY* e, double x, double y, double z) {
    const gp_Pnt c = centre_of(e);
    EXPECT_NEAR(c.X(), x, 1e-9);
    EXPECT_NEAR(c.Y(), y, 1e-9);
    EXPECT_NEAR(c.Z(), z, 1e-9);
}

// TopoDS::Edge is a checked cast, so the entity's shape must really be an edge.
GeomAbs_CurveType curve_type(const ENTITY* edge) {
    return BRepAdaptor_Curve(TopoDS::Edge(kernel::shape_of(edge))).GetType();
}

TEST_F(PrimitiveTest, BlockListsItsFacesAndEdgesByRole) {
    // Three different sizes give each face and edge a centre of its own, so swapped axes or
    // swapped roles show up. The block is centred on the origin: half sizes 1, 2 and 3 put the
    // bottom at z = -3 and the right side at x = 1.
    BODY* b = make_block(2, 4, 6);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->transform(), nullptr);
    EXPECT_EQ(lumps_of(b).size(), 1u);
    EXPECT_EQ(listed(api_get_shells, b).size(), 1u);
    const std::vector<ENTITY*> faces = faces_of(b);
    // Fatal, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(faces.size(), 6u);
    expect_at(faces[0], 0, 0, -3); // bottom
    expect_at(faces[1], 0, 0, 3);  // top
    expect_at(faces[2], 0, -2, 0); // front
    expect_at(faces[3], 1, 0, 0);  // right
    expect_at(faces[4], 0, 2, 0);  // back
    expect_at(faces[5], -1, 0, 0); // left

    const std::vector<ENTITY*> edges = edges_of(b);
    ASSERT_EQ(edges.size(), 12u);
    // Edge midpoints. The zero coordinate is the axis the edge runs along: {-1, 0, -3} lies at the
    // left (x = -1) and the bottom (z = -3) and runs along y.
    const double expected[12][3] = {
        {-1, 0, -3}, {0, 2, -3},  {1, 0, -3}, {0, -2, -3}, // bottom: left, back, right, front
        {-1, 0, 3},  {0, 2, 3},   {1, 0, 3},  {0, -2, 3},  // top: left, back, right, front
        {1, -2, 0},  {-1, -2, 0}, {1, 2, 0},  {-1, 2, 0},  // front-right, front-left, back-...
    };
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        expect_at(edges[i], expected[i][0], expected[i][1], expected[i][2]);
    }
    EXPECT_EQ(vertices_of(b).size(), 8u);
    // Six faces with four coedges each make 24, which is two for each of the 12 edges.
    for (ENTITY* f : faces) {
        const std::vector<ENTITY*> loops = loops_of(f);
        ASSERT_EQ(loops.size(), 1u);
        EXPECT_EQ(listed(api_get_coedges, loops[0]).size(), 4u);
    }
    EXPECT_NEAR(volume_of(b), 48.0, 1e-9);
    // The same body lists the same way every time, and a new block lists like it.
    EXPECT_EQ(faces_of(b), faces);
    // The second block has entities of its own, so its edges are compared by position where the
    // first block's faces could be compared by pointer.
    BODY* again = make_block(2, 4, 6);
    const std::vector<ENTITY*> edges2 = edges_of(again);
    for (int i = 0; i < 12; ++i)
        expect_at(edges2[i], expected[i][0], expected[i][1], expected[i][2]);
}

TEST_F(PrimitiveTest, NavigationFollowsTheListing) {
    BODY* b = make_block(2, 2, 2);
    const std::vector<ENTITY*> faces = faces_of(b);
    LUMP* lump = b->lump();
    ASSERT_NE(lump, nullptr);
    EXPECT_EQ(lump->next(), nullptr);
    EXPECT_EQ(lump->body(), b);
    SHELL* shell = lump->shell();
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->lump(), lump);
    std::vector<ENTITY*> walked;
    // The chain of next() pointers must give the same faces in the same order as the listing, and
    // end in null.
    for (FACE* f = shell->face(); f; f = f->next())
        walked.push_back(f);
    EXPECT_EQ(walked, faces);

    // Index 1 is the top by the listing order checked in the block test.
    FACE* top = static_cast<FACE*>(faces[1]);
    EXPECT_EQ(top->shell(), shell);
    LOOP* loop = top->loop();
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->next(), nullptr);
    EXPECT_EQ(loop->face(), top);
    COEDGE* c = loop->start();
    // Counts the steps round the ring. The limit of 10 ends the loop when a broken ring never
    // returns to its start; n is then 10 and the check for 4 fails instead of the test hanging.
    int n = 0;
    do {
        EXPECT_EQ(c->loop(), loop);
        EXPECT_EQ(c->wire(), nullptr);
        EXPECT_EQ(c->end(), c->next()->start()); // the ring is connected
        EXPECT_EQ(c->next()->previous(), c);
        COEDGE* partner = c->partner();
        ASSERT_NE(partner, nullptr); // a closed body: every edge has two coedges
        EXPECT_NE(partner->loop()->face(), top);
        EXPECT_EQ(partner->edge(), c->edge());
        // Two neighbouring faces of a closed body run along their shared edge in opposite
        // directions, so the senses must differ.
        EXPECT_NE(partner->sense(), c->sense());
        EXPECT_EQ(partner->partner(), c);
        c = c->next();
        ++n;
    } while (c != loop->start() && n < 10);
    EXPECT_EQ(n, 4);

    EDGE* e = loop->start()->edge();
    EXPECT_EQ(listed(api_get_faces, e).size(), 2u);
    EXPECT_EQ(listed(api_get_coedges, e).size(), 2u);
    // A straight edge is parametrised by length, so the side of 2 gives a range of 2.
    EXPECT_NEAR(e->param_range().length(), 2.0, 1e-12);
    VERTEX* v = e->start();
    ASSERT_NE(v, nullptr);
    // Three edges meet at a corner of the cube, with indices 0 to 2. The first index past them
    // answers null, so a caller can also walk until null.
    EXPECT_EQ(v->count_edges(), 3);
    EXPECT_EQ(v->edge(3), nullptr);
    EXPECT_EQ(edges_of(v).size(), 3u);
    EXPECT_EQ(faces_of(v).size(), 3u);
    // The listing works upwards too: from a vertex it finds the lump that holds it.
    EXPECT_EQ(lumps_of(v), std::vector<ENTITY*>{lump});

    ENTITY* owner = nullptr;
    ASSERT_TRUE(api_get_owner(v, owner).ok());
    EXPECT_EQ(owner, b);
    // An attribute on an edge leads to the same owner as the topology does: the body, not the edge
    // it hangs on.
    auto* a = new ATTRIB_TEST(e, 5);
    ASSERT_TRUE(api_get_owner(a, owner).ok());
    EXPECT_EQ(owner, b);
}

// Every loop is a connected ring, whatever the sense of its face.
TEST_F(PrimitiveTest, LoopsAreConnectedRings) {
    // The box spans -5 to 5 and the cylinder runs from z = -10 to 10 with its axis at (1, 1), so
    // it drills right through. The wall of the hole faces inwards, against its cylinder's natural
    // normal, which is the reversed case a ring must survive. The result of the subtraction is
    // left in the second argument.
    BODY* box = make_block(10, 10, 10);
    BODY* cyl = make_cylinder(2, -10, 10, 1, 1);
    ASSERT_TRUE(api_subtract(cyl, box).ok());
    BODY* cone = nullptr;
    ASSERT_TRUE(
        api_solid_cylinder_cone(SPAposition(0, 0, 0), SPAposition(0, 0, 3), 2, 2, 1, nullptr, cone)
            .ok());
    for (BODY* b : {box, cone, make_block(1, 2, 3)}) {
        for (ENTITY* l : loops_of(b)) {
            const std::vector<ENTITY*> coedges = listed(api_get_coedges, l);
            ASSERT_FALSE(coedges.empty());
            for (ENTITY* e : coedges) {
                COEDGE* c = static_cast<COEDGE*>(e);
                // For a loop of a single closed edge, next() is the coedge itself and its start is
                // also its end, so both checks hold there as well.
                EXPECT_EQ(c->end(), c->next()->start());
                EXPECT_EQ(c->next()->previous(), c);
            }
        }
    }
}

TEST_F(PrimitiveTest, CylinderHasTwoCircularEdgesAndATwoLoopSide) {
    // Radius 2 between z = 1 and z = 6. Open CASCADE's own cylinder also has a seam edge down its
    // side; the listing must leave it out, or there would be three edges instead of two.
    BODY* b = make_cylinder(2, 1, 6);
    const std::vector<ENTITY*> faces = faces_of(b);
    ASSERT_EQ(faces.size(), 3u);
    // The curved side is listed before the flat ends, and the ends follow from base to top.
    EXPECT_EQ(BRepAdaptor_Surface(TopoDS::Face(kernel::shape_of(faces[0]))).GetType(),
              GeomAbs_Cylinder);
    expect_at(faces[1], 0, 0, 1); // base
    expect_at(faces[2], 0, 0, 6); // top
    const std::vector<ENTITY*> edges = edges_of(b);
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(curve_type(edges[0]), GeomAbs_Circle);
    EXPECT_EQ(curve_type(edges[1]), GeomAbs_Circle);
    expect_at(edges[0], 0, 0, 1);
    expect_at(edges[1], 0, 0, 6);
    // Without the seam nothing joins the two circles, so each bounds the side as a loop of its
    // own.
    EXPECT_EQ(loops_of(faces[0]).size(), 2u);
    EXPECT_EQ(edges_of(faces[0]), edges);
    EXPECT_EQ(vertices_of(b).size(), 2u);
    for (ENTITY* e : edges) {
        EXPECT_EQ(static_cast<EDGE*>(e)->start(), static_cast<EDGE*>(e)->end()); // closed
        EXPECT_EQ(listed(api_get_coedges, e).size(), 2u);
    }
    // The base area is pi * 2 * 2 and the height 6 - 1 = 5.
    EXPECT_NEAR(volume_of(b), kPi * 4 * 5, 1e-9);
}

TEST_F(PrimitiveTest, EllipticAndPointedCones) {
    BODY* elliptic = nullptr;
    // Projected onto the base plane the point loses its height of 5 and leaves the direction (1,
    // 0, 0).
    const SPAposition x_point(1, 0, 5);
    ASSERT_TRUE(api_solid_cylinder_cone(SPAposition(0, 0, 0), SPAposition(0, 0, 4), 3, 1.5, 3,
                                        &x_point, elliptic)
                    .ok());
    EXPECT_EQ(faces_of(elliptic).size(), 3u);
    EXPECT_EQ(edges_of(elliptic).size(), 2u);
    // The top's major radius equals the base's, so this is an elliptic cylinder: an area of pi * 3
    // * 1.5 times a height of 4.
    EXPECT_NEAR(volume_of(elliptic), kPi * 3 * 1.5 * 4, 1e-3); // spline faces integrate less well
    // The major radius lies along the projected x point.
    EXPECT_NEAR(centre_of(faces_of(elliptic)[0]).Z(), 2.0, 1e-6);

    BODY* cone = nullptr;
    // A top radius of 0 brings the side to a point. There is then no top face and no top edge, and
    // the side has just the base circle as its loop. The axis runs along y, so the order of the
    // faces cannot come from z.
    ASSERT_TRUE(
        api_solid_cylinder_cone(SPAposition(0, 0, 0), SPAposition(0, 3, 0), 2, 2, 0, nullptr, cone)
            .ok());
    const std::vector<ENTITY*> faces = faces_of(cone);
    ASSERT_EQ(faces.size(), 2u); // side and base
    expect_at(faces[1], 0, 0, 0);
    EXPECT_EQ(edges_of(cone).size(), 1u);
    EXPECT_EQ(loops_of(faces[0]).size(), 1u);
    EXPECT_NEAR(volume_of(cone), kPi * 4 * 3 / 3, 1e-9);

    // This one widens from 1 to 2, so the base edge comes first by its place on the axis and not
    // by its size.
    BODY* frustum = nullptr;
    ASSERT_TRUE(api_solid_cylinder_cone(SPAposition(0, 0, 0), SPAposition(0, 0, 3), 1, 1, 2,
                                        nullptr, frustum)
                    .ok());
    const std::vector<ENTITY*> edges = edges_of(frustum);
    ASSERT_EQ(edges.size(), 2u);
    expect_at(edges[0], 0, 0, 0); // the base edge first
    expect_at(edges[1], 0, 0, 3);
}

TEST_F(PrimitiveTest, SphereIsOneFaceWithoutEdges) {
    BODY* b = nullptr;
    // Open CASCADE bounds a sphere's face with a seam and a degenerated edge at each pole. None of
    // these may appear in the listings.
    ASSERT_TRUE(api_solid_sphere(SPAposition(1, 2, 3), 2, b).ok());
    const std::vector<ENTITY*> faces = faces_of(b);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_TRUE(edges_of(b).empty());
    EXPECT_TRUE(loops_of(b).empty());
    EXPECT_TRUE(vertices_of(b).empty());
    EXPECT_TRUE(edges_of(faces[0]).empty());
    // A face can have no loop at all, so code that walks loops has to expect null from the start.
    EXPECT_EQ(static_cast<FACE*>(faces[0])->loop(), nullptr);
    // Closed: one lump, one shell, a positive volume, no edge with a single use.
    EXPECT_EQ(lumps_of(b).size(), 1u);
    EXPECT_NEAR(volume_of(b), 4.0 / 3.0 * kPi * 8, 1e-9);
    mass_props p;
    ASSERT_TRUE(api_body_mass_pr(b, SPAposition(), SPAunit_vector(), 0, 0.0, p).ok());
    EXPECT_NEAR(p.centroid.x(), 1.0, 1e-9);
    EXPECT_NEAR(p.centroid.z(), 3.0, 1e-9);
    // A solid sphere has 2/5 * m * r * r about its centre, with r * r = 4 here. The centre is at
    // (1, 2, 3), so moments taken about the origin would come out larger.
    EXPECT_NEAR(p.principal_moments[0], 2.0 / 5.0 * p.volume * 4, 1e-6);
}

// At the accuracy the inquiry asks (0.001), analytic bodies report their closed forms exactly:
// a round body's equal axes have equal moments. The moments are about the centroid, for a density
// of 1; the union of two blocks is checked against Open CASCADE's GProp at its default.
TEST_F(PrimitiveTest, AnalyticBodiesReportTheirClosedFormMoments) {
    const double r = 1.5, h = 4;
    // The expected moments are about the x, y and z axes through the centroid. A value of -1 means
    // that no closed form is checked. The body is made by a function, so it is built inside the
    // loop, under the trace that names the case.
    struct Case {
        const char* name;
        std::function<BODY*()> make;
        double volume, ixx, iyy, izz;
        bool round = true; // about z
    };
    // The cone is cut off, with radii 1.5 and 0.5: 2.25 + 0.75 + 0.25 = 3.25, so its volume is pi
    // * 4 * 3.25 / 3, about 13.61.
    const double cyl = kPi * r * r * h, cone = kPi * h * (r * r + r * 0.5 + 0.25) / 3;
    const double sphere = 4.0 / 3.0 * kPi * 8, torus = 2 * kPi * kPi * 3 * 0.25;
    // A block has m * (b * b + c * c) / 12 about each axis, with the two sides square to it. For 2
    // x 3 x 4 and a mass of 24 that makes 50, 40 and 26.
    const Case cases[] = {
        {"block", [] { return make_block(2, 3, 4); }, 24, 24 * (9 + 16) / 12.0,
         24 * (4 + 16) / 12.0, 24 * (4 + 9) / 12.0, false},
        {"cylinder", [&] { return make_cylinder(r, 0, h); }, cyl, cyl * (3 * r * r + h * h) / 12,
         cyl * (3 * r * r + h * h) / 12, cyl * r * r / 2},
        {"block away from the origin",
         [] {
             BODY* b = make_block(2, 3, 4);
             // Moving the block must not change its moments, since they are taken about the
             // centroid. The check is not fatal because gtest's ASSERT macros need a function that
             // returns void; the loop tests the body for null instead.
             EXPECT_TRUE(api_apply_transf(b, translate_transf(SPAvector(1.3, -2.7, 0.9))).ok());
             return b;
         },
         24, 24 * (9 + 16) / 12.0, 24 * (4 + 16) / 12.0, 24 * (4 + 9) / 12.0, false},
        {"cylinder off its axis", [&] { return make_cylinder(r, -1, h - 1, 2, -3); }, cyl,
         cyl * (3 * r * r + h * h) / 12, cyl * (3 * r * r + h * h) / 12, cyl * r * r / 2},
        {"sphere",
         [] {
             BODY* b = nullptr;
             EXPECT_TRUE(api_solid_sphere(SPAposition(1, 2, 3), 2, b).ok());
             return b;
         },
         sphere, sphere * 0.4 * 4, sphere * 0.4 * 4, sphere * 0.4 * 4},
        {"torus",
         [] {
             BODY* b = nullptr;
             EXPECT_TRUE(api_solid_torus(SPAposition(0, 0, 0), 3, 0.5, b).ok());
             return b;
         },
         torus, torus * (4 * 9 + 5 * 0.25) / 8, torus * (4 * 9 + 5 * 0.25) / 8,
         torus * (4 * 9 + 3 * 0.25) / 4},
        {"cone",
         [&] {
             BODY* b = nullptr;
             EXPECT_TRUE(api_solid_cylinder_cone(SPAposition(0, 0, 0), SPAposition(0, 0, h), r, r,
                                                 0.5, nullptr, b)
                             .ok());
             return b;
         },
         cone, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* b = c.make();
        ASSERT_NE(b, nullptr);
        mass_props p;
        ASSERT_TRUE(api_body_mass_pr(b, SPAposition(), SPAunit_vector(), 0, 0.001, p).ok());
        // The tolerances scale with the value: for a volume of 24 the allowed error is 2.4e-8.
        EXPECT_NEAR(p.volume, c.volume, 1e-9 * c.volume);
        const double want[3] = {c.ixx, c.iyy, c.izz};
        for (int i = 0; i < 3; ++i)
            if (want[i] > 0) {
                EXPECT_NEAR(p.inertia[i][i], want[i], 1e-9 * want[i]) << i;
            }
        // Square to the axes: no product of inertia, not even the rounding's.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (i != j) {
                    EXPECT_EQ(p.inertia[i][j], 0.0) << i << j;
                }
        // Round about z: equal moments about x and y, to the last digits.
        if (c.round) {
            EXPECT_NEAR(p.inertia[0][0] - p.inertia[1][1], 0, 1e-9 * p.inertia[0][0]);
        }
        GProp_GProps g;
        BRepGProp::VolumeProperties(kernel::body_shape(b), g);
        // GProp gives this matrix about the centre of mass, like the inquiry, so the two compare
        // directly. gp_Mat counts rows and columns from 1, hence the i + 1 and j + 1 below.
        const gp_Mat m = g.MatrixOfInertia();
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(p.inertia[i][j], m(i + 1, j + 1), 1e-9 * std::fabs(m(1, 1))) << i << j;
    }
    BODY* both = make_block(2, 2, 2);
    BODY* other = make_block(2, 2, 2);
    // The cubes then overlap in 1 x 1 x 2, so the union has 8 + 8 - 2 = 14. It is longer along one
    // diagonal of the xy plane, which gives it a product of inertia that is not zero, unlike the
    // bodies above.
    ASSERT_TRUE(api_apply_transf(other, translate_transf(SPAvector(1, 1, 0))).ok());
    ASSERT_TRUE(api_unite(other, both).ok());
    mass_props p;
    ASSERT_TRUE(api_body_mass_pr(both, SPAposition(), SPAunit_vector(), 0, 0.001, p).ok());
    GProp_GProps g;
    BRepGProp::VolumeProperties(kernel::body_shape(both), g);
    EXPECT_NEAR(p.volume, g.Mass(), 1e-9 * g.Mass());
    EXPECT_NEAR(p.volume, 14, 1e-9);
    const gp_Mat m = g.MatrixOfInertia();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(p.inertia[i][j], m(i + 1, j + 1), 1e-9 * std::fabs(m(1, 1))) << i << j;
}

TEST_F(PrimitiveTest, BadArgumentsMakeNoBody) {
    // Shared by the calls below, so one failing call that set it would be caught at the end.
    BODY* b = nullptr;
    EXPECT_EQ(api_make_cuboid(0, 1, 1, b).error_number(), BAD_ARGUMENT);
    EXPECT_EQ(api_make_cuboid(1, -1, 1, b).error_number(), BAD_ARGUMENT);
    // NAN compares false with everything, so a test such as x <= 0 alone would let it through.
    EXPECT_EQ(api_make_cuboid(1, 1, NAN, b).error_number(), BAD_ARGUMENT);
    EXPECT_EQ(api_solid_sphere(SPAposition(), 0, b).error_number(), BAD_ARGUMENT);
    const SPAposition o(0, 0, 0);
    // Both ends in one point leave the axis without a direction.
    EXPECT_EQ(api_solid_cylinder_cone(o, o, 1, 1, 1, nullptr, b).error_number(), BAD_ARGUMENT);
    EXPECT_EQ(api_solid_cylinder_cone(o, SPAposition(0, 0, 1), 0, 0, 0, nullptr, b).error_number(),
              BAD_ARGUMENT);
    EXPECT_EQ(api_solid_cylinder_cone(o, SPAposition(0, 0, 1), -1, 1, 1, nullptr, b).error_number(),
              BAD_ARGUMENT);
    EXPECT_EQ(b, nullptr);
    EXPECT_TRUE(kernel::all_bodies().empty());
}

// The list of bodies alive follows deletions in any order (the last body fills a gap).
TEST_F(PrimitiveTest, TheBodiesAliveFollowDeletions) {
    std::vector<BODY*> made(5, nullptr);
    for (BODY*& b : made)
        ASSERT_TRUE(api_make_cuboid(1, 1, 1, b).ok());
    // Collected into a set, because filling a gap with the last body changes the order of the
    // list.
    auto alive = [] {
        std::set<BODY*> out;
        for (const kernel::BodyRep* rep : kernel::all_bodies())
            out.insert(rep->body);
        return out;
    };
    // One from the middle, then the last, then the first. With gaps filled from the end, the list
    // goes from 0 1 2 3 4 to 0 4 2 3, then 0 3 2, then 2 3: body 4 is deleted after it has moved.
    for (const size_t gone : {size_t(1), size_t(4), size_t(0)}) {
        ASSERT_TRUE(api_del_entity(made[gone]).ok());
        made[gone] = nullptr;
        std::set<BODY*> expected;
        for (BODY* b : made)
            if (b) expected.insert(b);
        EXPECT_EQ(alive(), expected);
        // The set would hide a body listed twice; the size does not.
        EXPECT_EQ(kernel::all_bodies().size(), expected.size());
    }
    for (BODY* b : made)
        if (b) api_del_entity(b);
    EXPECT_TRUE(kernel::all_bodies().empty());
}

// Liveness stays exact while bodies go in scattered order and new ones take the freed places:
// the table of live entities frees runs behind a deletion, which must not hide a live entry.
TEST_F(PrimitiveTest, LivenessFollowsScatteredDeletions) {
    // The parts are noted while the body is alive, since a deleted body can no longer be asked for
    // them.
    struct Made {
        BODY* body = nullptr;
        std::vector<ENTITY*> parts;
    };
    // A block gives 6 faces, 12 edges and 8 vertices, so 26 parts are followed besides the body.
    auto make = [](double size) {
        Made m;
        EXPECT_TRUE(api_make_cuboid(size, 1, 1, m.body).ok());
        for (auto list : {faces_of, edges_of, vertices_of})
            for (ENTITY* e : list(m.body))
                m.parts.push_back(e);
        return m;
    };
    auto all_live = [](const std::vector<Made>& bodies) {
        for (const Made& m : bodies) {
            if (!kernel::is_live(m.body)) return false;
            for (ENTITY* e : m.parts)
                if (!kernel::is_live(e)) return false;
        }
        return true;
    };
    std::vector<Made> kept, gone;
    // Every third body is kept, which makes 20 kept and 40 to go, with each kept body between two
    // that are deleted.
    for (int i = 0; i < 60; ++i)
        (i % 3 == 1 ? kept : gone).push_back(make(1 + i));
    // Deleted from the middle outwards, two ends at a time.
    for (size_t k = 0; k < gone.size(); ++k) {
        // With 40 bodies the order is 19, 20, 18, 21 and so on to 0 and 39, so each index comes up
        // once.
        const size_t i = k % 2 ? gone.size() / 2 + k / 2 : gone.size() / 2 - 1 - k / 2;
        ASSERT_TRUE(api_del_entity(gone[i].body).ok());
        ASSERT_TRUE(all_live(kept)) << "after deleting body " << i;
    }
    // These pointers belong to deleted entities, so they are passed to is_live and not followed.
    // The check has to come before new bodies are made, as a new entity may get an old address and
    // make it live again.
    for (const Made& m : gone) {
        EXPECT_FALSE(kernel::is_live(m.body));
        for (ENTITY* e : m.parts)
            EXPECT_FALSE(kernel::is_live(e));
    }
    for (int i = 0; i < 30; ++i)
        kept.push_back(make(100 + i));
    EXPECT_TRUE(all_live(kept));
    while (!kept.empty()) {
        // Stays within the list and jumps about in it: 50 bodies give index 31, and the last one
        // gives 0.
        const size_t i = kept.size() * 7 / 11;
        ASSERT_TRUE(api_del_entity(kept[i].body).ok());
        kept.erase(kept.begin() + static_cast<long>(i));
        ASSERT_TRUE(all_live(kept)) << kept.size() << " left";
    }
}

TEST_F(PrimitiveTest, OpenSheetListsSingleUseEdges) {
    BODY* sheet = nullptr;
    ASSERT_TRUE(kernel::run_api("test", [&] {
                    // A flat rectangle of 2 by 3, made directly with Open CASCADE and so without a
                    // solid round it.
                    BRepBuilderAPI_MakeFace mk(gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 0, 2, 0,
                                               3);
                    sheet = kernel::create_body(mk.Face());
                }).ok());
    EXPECT_EQ(lumps_of(sheet).size(), 1u);
    EXPECT_EQ(faces_of(sheet).size(), 1u);
    const std::vector<ENTITY*> edges = edges_of(sheet);
    ASSERT_EQ(edges.size(), 4u);
    for (ENTITY* e : edges) {
        // Nothing lies across a free edge: it has one coedge and no partner, so code that steps
        // over to a neighbour must allow for null.
        EXPECT_EQ(listed(api_get_coedges, e).size(), 1u);
        EXPECT_EQ(static_cast<EDGE*>(e)->coedge()->partner(), nullptr);
    }
    EXPECT_NEAR(volume_of(sheet), 0.0, 1e-12); // no solid
    mass_props p;
    // The sheet is given a thickness of 0.5 here, so its area of 6 counts as a volume of 3.
    ASSERT_TRUE(api_body_mass_pr(sheet, SPAposition(), SPAunit_vector(), 2, 0.0, p, 0.5).ok());
    EXPECT_NEAR(p.volume, 3.0, 1e-9);
}

} // namespace
