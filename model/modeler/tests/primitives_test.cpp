// The bodies of the primitive solids: volumes, faces, edges and placement by the solid's data;
// refusals reported once with the solid keeping its body; Escape; the inside-out rule; ids kept
// by role through a rebuild and through a save.

#include "model/modeler/gei_primitives.h"

#include <cmath>
#include <functional>
#include <string>

#include "foundation/kernel/api_body_forms.h"
#include "foundation/kernel/api_measure.h"
#include "foundation/kernel/api_save.h"
#include "foundation/kernel/face_geometry.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/gei_wire_to_face.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/solids/solidu_data.h"
#include "model/surfaces/surf.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
using gei_test::Edges;
using gei_test::Faces;
using gei_test::Ids;

// Asks for a relative accuracy of 1e-11, finer than the 1e-9 of the volume within which the
// orientation test compares its bodies.
double ExactVolume(ENTITY* body) {
    mass_props p;
    EXPECT_TRUE(api_body_mass_pr(static_cast<BODY*>(body), SPAposition(), SPAunit_vector(0, 0, 1),
                                 1, 1e-11, p)
                    .ok());
    return p.volume;
}
Pt3D Centroid(ENTITY* body) {
    mass_props p;
    EXPECT_TRUE(api_body_mass_pr(static_cast<BODY*>(body), SPAposition(), SPAunit_vector(0, 0, 1),
                                 1, 1e-11, p)
                    .ok());
    return Pt3D(p.centroid.x(), p.centroid.y(), p.centroid.z());
}

class PrimitiveSolids : public gei_test::GeiTest {
protected:
    // A solid of the subtype with the points and parameter values given.
    SolidClass* Prim(unsigned char subtype, std::vector<Pt3D> pts, std::vector<double> params,
                     short sides = 0) {
        // The solid starts without a body. Tests that expect a refusal to leave Body null rely on
        // that.
        SolidClass* s = MakeSolid("prim");
        s->m_flags.SetSubType(subtype);
        s->AssignPts(pts.data(), static_cast<long>(pts.size()));
        // The values fill the solid's dimensions in order from D1, so a block's {2, 3, 4} puts its
        // height in D3. Dimensions beyond those given are not touched.
        for (size_t i = 0; i < params.size(); ++i)
            SOLIDU_Dim(s->data, i) = params[i];
        // The number of sides is held apart from the dimensions. It matters to prisms and
        // pyramids, and the other kinds pass 0.
        s->data.S1 = sides;
        // This default frame makes Z = X x Y point along +z. A test that needs another placement
        // overwrites the axes after this call and before the build.
        s->data.XAxis = Pt3D(1, 0, 0);
        s->data.YAxis = Pt3D(0, 1, 0);
        return s;
    }
};

// One row of the volume test and of the save test. The save test leaves centre empty, as it does
// not compare it.
struct Case {
    const char* name;
    unsigned char subtype;
    std::vector<Pt3D> pts;
    std::vector<double> params;
    short sides;
    short (*build)(SolidClass*);
    double volume;
    size_t faces, edges;
    Pt3D centre;
};

TEST_F(PrimitiveSolids, EachPrimitiveHasItsVolumeFacesEdgesAndPlace) {
    // A hexagon of radius 1 has the area 3 * sqrt(3) / 2. The prism of height 2 therefore has 3 *
    // sqrt(3), and the pyramid a third of that, sqrt(3).
    const double r3 = std::sqrt(3.0);
    // Cylinders and cones share a builder whose values are base radius, ratio of minor to major
    // radius, top radius and height. The frustum {2, 1, 1, 3} has pi * 3 / 3 * (4 + 2 + 1) = 7 pi
    // and its centroid at 3 / 4 * (4 + 4 + 3) / 7 = 33 / 28. The elliptic one has radii 2 and 2 *
    // 0.5 = 1, so 6 pi. A top radius of 0 drops one face and one edge. Seams are not counted as
    // edges, which is why a sphere has none.
    const Case cases[] = {
        {"block 2x3x4", 120, {{0, 0, 0}}, {2, 3, 4}, 0, GEI_BlockSolid, 24, 6, 12, {0, 0, 2}},
        {"block, negative height",
         120,
         {{0, 0, 0}},
         {2, 3, -4},
         0,
         GEI_BlockSolid,
         24,
         6,
         12,
         {0, 0, -2}},
        {"block, negative length",
         120,
         {{1, 1, 0}},
         {-2, 3, 4},
         0,
         GEI_BlockSolid,
         24,
         6,
         12,
         {1, 1, 2}},
        {"cylinder r1 h2",
         140,
         {{0, 0, 0}},
         {1, 1, 1, 2},
         0,
         GEI_CylinderSolid,
         2 * kPi,
         3,
         2,
         {0, 0, 1}},
        {"cone r1 h3",
         160,
         {{0, 0, 0}},
         {1, 1, 0, 3},
         0,
         GEI_CylinderSolid,
         kPi,
         2,
         1,
         {0, 0, 0.75}},
        {"frustum 2/1 h3",
         140,
         {{0, 0, 0}},
         {2, 1, 1, 3},
         0,
         GEI_CylinderSolid,
         7 * kPi,
         3,
         2,
         {0, 0, 33.0 / 28.0}},
        {"elliptic cylinder 2x1 h3",
         140,
         {{0, 0, 0}},
         {2, 0.5, 2, 3},
         0,
         GEI_CylinderSolid,
         6 * kPi,
         3,
         2,
         {0, 0, 1.5}},
        {"sphere r1", 100, {{1, 2, 3}}, {1}, 0, GEI_SphereSolid, 4 * kPi / 3, 1, 0, {1, 2, 3}},
        {"torus R3 r1",
         150,
         {{0, 0, 5}},
         {3, 1},
         0,
         GEI_TorusSolid,
         6 * kPi * kPi,
         1,
         0,
         {0, 0, 5}},
        {"torus, negative minor",
         150,
         {{0, 0, 0}},
         {3, -1},
         0,
         GEI_TorusSolid,
         6 * kPi * kPi,
         1,
         0,
         {0, 0, 0}},
        {"hexagonal prism r1 h2",
         135,
         {{0, 0, 0}},
         {2, 1, 1},
         6,
         GEI_PrismSolid,
         3 * r3,
         8,
         18,
         {0, 0, 1}},
        {"prism, negative height",
         135,
         {{0, 0, 0}},
         {-2, 1, 1},
         6,
         GEI_PrismSolid,
         3 * r3,
         8,
         18,
         {0, 0, -1}},
        {"hexagonal pyramid r1 h2",
         130,
         {{0, 0, 0}},
         {2, 1, 1, 0},
         6,
         GEI_PyramidSolid,
         r3,
         7,
         12,
         {0, 0, 0.5}},
        {"ellipsoid 2 1 3",
         163,
         {{0, 0, 1}},
         {2, 1, 3},
         0,
         GEI_EllipsoidSolid,
         8 * kPi,
         1,
         0,
         {0, 0, 1}},
        {"ellipsoid of 4e-6",
         163,
         {{0, 0, 0}},
         {4e-6, 4e-6, 4e-6},
         0,
         GEI_EllipsoidSolid,
         4 * kPi / 3 * 64e-18,
         1,
         0,
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* s = Prim(c.subtype, c.pts, c.params, c.sides);
        // A failed build ends the test here, since the checks below read the body.
        ASSERT_EQ(c.build(s), 1);
        ASSERT_NE(s->data.Body, nullptr);
        EXPECT_NEAR(ExactVolume(s->data.Body), c.volume, 1e-6);
        EXPECT_EQ(Faces(s->data.Body).size(), c.faces);
        EXPECT_EQ(Edges(s->data.Body).size(), c.edges);
        // The ellipsoid of 4e-6, with a volume near 2.7e-16, is the one row that skips the
        // centroid, which is a quotient by the volume.
        if (c.volume > 1e-9) {
            const Pt3D g = Centroid(s->data.Body);
            EXPECT_NEAR(g.x, c.centre.x, 1e-6);
            EXPECT_NEAR(g.y, c.centre.y, 1e-6);
            EXPECT_NEAR(g.z, c.centre.z, 1e-6);
        }
        EXPECT_EQ(GEI_CheckEntity(s->data.Body), 1);
        // A negative size is accepted without an alert. A negative height turns the body to the
        // other side of its base, while a negative block length leaves it in place.
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(PrimitiveSolids, TheSolidsFramePlacesTheBody) {
    // A block lying on its side: X along y, Y along z, so Z = X x Y runs along x.
    SolidClass* s = Prim(120, {{1, 0, 0}}, {2, 3, 4});
    // With X along y and Y along z, the length 2 is measured in y, the width 3 in z and the height
    // 4 in x. Starting from the base point at x = 1, the block ends at x = 5.
    s->data.XAxis = Pt3D(0, 1, 0);
    s->data.YAxis = Pt3D(0, 0, 1);
    ASSERT_EQ(GEI_BlockSolid(s), 1);
    SPAbox box;
    ASSERT_TRUE(api_get_entity_box(s->data.Body, box).ok());
    EXPECT_NEAR(box.low().x(), 1, 1e-9);
    EXPECT_NEAR(box.high().x(), 5, 1e-9);
    EXPECT_NEAR(box.high().y() - box.low().y(), 2, 1e-9);
    EXPECT_NEAR(box.high().z() - box.low().z(), 3, 1e-9);
    // An elliptic cylinder lays its major radius along the solid's X axis.
    SolidClass* c = Prim(140, {{0, 0, 0}}, {2, 0.5, 2, 3});
    // Z is still +z here, as y x (-x) = z, so the frame is simply turned by 90 degrees. The major
    // radius 2 then spans 4 in y and the minor radius 1 spans 2 in x.
    c->data.XAxis = Pt3D(0, 1, 0);
    c->data.YAxis = Pt3D(-1, 0, 0);
    ASSERT_EQ(GEI_CylinderSolid(c), 1);
    SPAbox cbox;
    ASSERT_TRUE(api_get_entity_box(c->data.Body, cbox).ok());
    EXPECT_NEAR(cbox.high().y() - cbox.low().y(), 4, 1e-3);
    EXPECT_NEAR(cbox.high().x() - cbox.low().x(), 2, 1e-3);
}

TEST_F(PrimitiveSolids, RefusalsAreReportedOnceAndKeepThePreviousBody) {
    struct Refusal {
        const char* name;
        unsigned char subtype;
        std::vector<double> params;
        short sides;
        short (*build)(SolidClass*);
        Pt3D yAxis;
    };
    // The rows sit at the edges of the allowed ranges. A torus needs a minor radius below the
    // major one, and a radius of 4e-7 is too small for an ellipsoid although 4e-6 is built above.
    // In the rows with parallel axes the dimensions are good, so the refusal comes from the frame.
    const Refusal cases[] = {
        {"torus minor = major", 150, {1, 1}, 0, GEI_TorusSolid, {0, 1, 0}},
        {"torus minor > major", 150, {1, 2}, 0, GEI_TorusSolid, {0, 1, 0}},
        {"sphere of radius 0", 100, {0}, 0, GEI_SphereSolid, {0, 1, 0}},
        {"ellipsoid radius 4e-7", 163, {1, 4e-7, 1}, 0, GEI_EllipsoidSolid, {0, 1, 0}},
        {"prism of 2 sides", 135, {1, 1, 1}, 2, GEI_PrismSolid, {0, 1, 0}},
        {"pyramid of 0 sides", 130, {1, 1, 1, 0}, 0, GEI_PyramidSolid, {0, 1, 0}},
        {"block of zero width", 120, {1, 0, 1}, 0, GEI_BlockSolid, {0, 1, 0}},
        // Axes that span no plane: the placement fails, nothing is left at the origin.
        {"block with parallel axes", 120, {1, 1, 1}, 0, GEI_BlockSolid, {1, 0, 0}},
        {"torus with parallel axes", 150, {3, 1}, 0, GEI_TorusSolid, {1, 0, 0}},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the alert of the row before, so that the count below belongs to this build.
        boxes.clear();
        SolidClass* s = Prim(c.subtype, {{0, 0, 0}}, c.params, c.sides);
        s->SetName("Gadget");
        // The solid gets a body first, so that a refusal has something to lose.
        BODY* previous = gei_test::Block(1, 1, 1);
        GEI_AssignBody(s, previous, 0);
        // The ids are read after the assignment, so any change the assignment makes to them is
        // already included.
        const std::vector<long> ids = Ids(Faces(previous));
        // Set after Prim, which has filled in the default axes. A Y axis of (1, 0, 0) equals X,
        // and their cross product is zero.
        s->data.YAxis = c.yAxis;
        EXPECT_EQ(c.build(s), 0);
        // The same address shows that the body was not replaced, and the ids that its faces were
        // not renumbered.
        EXPECT_EQ(s->data.Body, previous);
        EXPECT_EQ(Ids(Faces(s->data.Body)), ids);
        // Exactly one box means that a failure found deep in a build is not reported again on the
        // way out. The message must name the solid so that the user can tell which one failed.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].message.find("Gadget"), std::string::npos) << boxes[0].message;
    }
    // A refusal for what Open CASCADE lacks says so.
    boxes.clear();
    // With a minor radius of 2 and a major radius of 1 the tube would cross its own axis, a valid
    // idea of a torus that this modeler does not build.
    SolidClass* lemon = Prim(150, {{0, 0, 0}}, {1, 2});
    EXPECT_EQ(GEI_TorusSolid(lemon), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].message.find("Open CASCADE"), std::string::npos) << boxes[0].message;
}

TEST_F(PrimitiveSolids, EscapeStopsABuildQuietly) {
    SolidClass* s = Prim(135, {{0, 0, 0}}, {2, 1, 1}, 6);
    // Brings the interrupt check to a known count. The 74 calls that follow use up the ones that
    // do not look at the keyboard, so the next call, made inside the build, does.
    SyncInterruptCheck();
    for (int i = 0; i < 74; ++i)
        ACISCheckInterrupt(nullptr); // the build's check is the real one
    // 27 is the code of Escape. It is set after the loop, so none of the 74 calls can meet it and
    // ask the question early.
    key = 27;
    answer = 1; // "stop the operation?" yes
    EXPECT_EQ(GEI_PrismSolid(s), 0);
    EXPECT_EQ(globals->m_modelerInterrupt, 333);
    // The solid had no body before the build, so a stopped build must leave it without one.
    EXPECT_EQ(s->data.Body, nullptr);
    // The one box is the question; no error alert follows it.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Interrupt");
}

TEST_F(PrimitiveSolids, OnlyAComputedNegativeVolumeIsTurnedRound) {
    struct Body {
        const char* name;
        // A function rather than a ready body, so that each body is made in its own turn of the
        // loop.
        std::function<BODY*()> make;
        short result;
        double volume; // after the rule; -1: not looked at
    };
    // The tiny block has a volume of 1e-15, which is positive and must not be taken for zero or
    // negative. The reversed block measures -6 before the rule and 6 after it. A null body is the
    // one row that is refused.
    const Body cases[] = {
        {"a valid block", [] { return gei_test::Block(1, 2, 3); }, 1, 6},
        {"a valid tiny block", [] { return gei_test::Block(1e-5, 1e-5, 1e-5); }, 1, 1e-15},
        {"an inside-out block",
         [] {
             BODY* b = gei_test::Block(1, 2, 3);
             EXPECT_TRUE(api_reverse_body(b).ok());
             return b;
         },
         1, 6},
        {"no body", [] { return static_cast<BODY*>(nullptr); }, 0, -1},
    };
    for (const Body& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        BODY* b = c.make();
        EXPECT_EQ(GEI_OrientNewBody(b, nullptr), c.result);
        if (c.volume >= 0) {
            // The tolerance is relative: for the tiny block it is 1e-24. A fixed tolerance of 1e-9
            // would accept that block even with the wrong sign.
            EXPECT_NEAR(ExactVolume(b), c.volume, 1e-9 * c.volume);
            // These bodies were not given to a solid, so the test deletes them itself.
            api_del_entity(b);
        }
        // A turned body is repaired silently. The missing one raises a single alert.
        EXPECT_EQ(boxes.size(), c.result ? 0u : 1u);
    }
}

TEST_F(PrimitiveSolids, ARebuiltBlockKeepsItsIdsByRole) {
    SolidClass* s = Prim(120, {{0, 0, 0}}, {2, 3, 4});
    ASSERT_EQ(GEI_BlockSolid(s), 1);
    // The ids are kept in the order of the faces, so the comparison after the rebuild also checks
    // that each role comes back at the same position.
    const std::vector<long> faces = Ids(Faces(s->data.Body));
    const std::vector<long> edges = Ids(Edges(s->data.Body));
    ASSERT_EQ(faces.size(), 6u);
    ASSERT_EQ(edges.size(), 12u);
    // D3 is the height. The rebuilt block is 2 x 3 x 7 = 42, which shows that the second build
    // made a new shape and did not just keep the old one with its ids.
    s->data.D3 = 7;
    ASSERT_EQ(GEI_BlockSolid(s), 1);
    EXPECT_EQ(Ids(Faces(s->data.Body)), faces);
    EXPECT_EQ(Ids(Edges(s->data.Body)), edges);
    EXPECT_NEAR(ExactVolume(s->data.Body), 42, 1e-9);
    // The face with the top's id is the new top.
    FACE* top = ACISIdToFace(static_cast<BODY*>(s->data.Body), faces[1], 0);
    ASSERT_NE(top, nullptr);
    double area = 0, accuracy = 0;
    ASSERT_TRUE(api_ent_area(top, 0, area, accuracy).ok());
    // The top is 2 x 3 = 6 whatever the height. A side would measure 2 x 7 = 14 or 3 x 7 = 21.
    EXPECT_NEAR(area, 6, 1e-9);
}

TEST_F(PrimitiveSolids, ASavedPrimitiveComesBackWithVolumeFaceOrderAndIds) {
    const Case kinds[] = {
        {"block", 120, {{0, 0, 0}}, {2, 3, 4}, 0, GEI_BlockSolid, 24, 6, 12, {}},
        {"cylinder", 140, {{0, 0, 0}}, {1, 1, 1, 2}, 0, GEI_CylinderSolid, 2 * kPi, 3, 2, {}},
        {"cone", 160, {{0, 0, 0}}, {1, 1, 0, 3}, 0, GEI_CylinderSolid, kPi, 2, 1, {}},
        {"sphere", 100, {{0, 0, 0}}, {1}, 0, GEI_SphereSolid, 4 * kPi / 3, 1, 0, {}},
        {"torus", 150, {{0, 0, 0}}, {3, 1}, 0, GEI_TorusSolid, 6 * kPi * kPi, 1, 0, {}},
        {"prism", 135, {{0, 0, 0}}, {2, 1, 1}, 6, GEI_PrismSolid, 3 * std::sqrt(3.0), 8, 18, {}},
        {"pyramid", 130, {{0, 0, 0}}, {2, 1, 1, 0}, 6, GEI_PyramidSolid, std::sqrt(3.0), 7, 12, {}},
        {"ellipsoid", 163, {{0, 0, 0}}, {2, 1, 3}, 0, GEI_EllipsoidSolid, 8 * kPi, 1, 0, {}},
    };
    for (const Case& c : kinds) {
        SCOPED_TRACE(c.name);
        SolidClass* s = Prim(c.subtype, c.pts, c.params, c.sides);
        ASSERT_EQ(c.build(s), 1);
        ENTITY_LIST list;
        list.add(s->data.Body);
        std::vector<unsigned char> data;
        // The body goes through a buffer in memory, so no file is involved.
        ASSERT_TRUE(api_save_entity_list(list, data).ok());
        ENTITY_LIST back;
        ASSERT_TRUE(api_restore_entity_list(data.data(), data.size(), back).ok());
        // Checked before back[0] is read below, as an empty list would have no first entry.
        ASSERT_EQ(back.count(), 1);
        EXPECT_NEAR(ExactVolume(back[0]), c.volume, 1e-6);
        // The vectors are compared in order, so equal ids in another sequence would fail too.
        EXPECT_EQ(Ids(Faces(back[0])), Ids(Faces(s->data.Body)));
        EXPECT_EQ(Ids(Edges(back[0])), Ids(Edges(s->data.Body)));
        // The restored body is a separate copy that belongs to the test. The solid's own body is
        // left alone.
        api_del_entity(back[0]);
    }
}

TEST_F(PrimitiveSolids, SlabsSweepTheirProfileAlongTheirYAxis) {
    const double t = std::tan(10 * kPi / 180);
    // The draft draws each side in by t = 0.1763 over the thickness of 1, so the far square is 2 -
    // 2 * 0.1763 = 1.6473 wide. The volume of such a frustum is a third of the sum of both areas
    // and the root of their product, (4 + 2.7137 + 3.2947) / 3, about 3.336.
    const double top = 2 - 2 * t;
    struct Slab {
        const char* name;
        std::vector<Pt3D> profile;
        double thickness, draft;
        short result;
        double volume;
    };
    // A 2 x 2 square in the plane y = 0; the slab rises along Y = (0, 1, 0).
    const std::vector<Pt3D> square = {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}};
    // The same square with its corners in the opposite order, which reverses the normal of the
    // profile. The slab must still rise along +y, since its direction comes from the Y axis and
    // the sign of the thickness.
    const std::vector<Pt3D> backwards = {{0, 0, 0}, {0, 0, 2}, {2, 0, 2}, {2, 0, 0}};
    // A negative thickness still gives a positive volume of 4. Two points, or three on one line,
    // enclose no area and are refused. The drafted slab has its centroid at about y = 0.468
    // instead of 0.5, which the tolerance of 0.05 below allows for.
    const Slab cases[] = {
        {"2x2, thickness 1, no draft", square, 1, 0, 1, 4},
        {"the profile run the other way", backwards, 1, 0, 1, 4},
        {"drafted by 10 degrees", square, 1, 10, 1, (4 + top * top + 2 * top) / 3},
        {"negative thickness", square, -1, 0, 1, 4},
        {"a profile of two points", {{0, 0, 0}, {2, 0, 0}}, 1, 0, 0, 0},
        {"a profile on a line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 1, 0, 0, 0},
    };
    for (const Slab& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // Each row uses a new solid, so a null body after a refusal shows that nothing was
        // attached.
        SolidClass* s = Prim(110, c.profile, {c.thickness, c.draft});
        s->data.XAxis = Pt3D(1, 0, 0);
        s->data.YAxis = Pt3D(0, 1, 0);
        ASSERT_EQ(GEI_SlabSolid(s), c.result);
        if (!c.result) {
            EXPECT_EQ(s->data.Body, nullptr);
            continue;
        }
        EXPECT_NEAR(ExactVolume(s->data.Body), c.volume, 1e-6);
        // The draft tilts the four sides but adds no faces, so each slab that is built has two
        // ends and four sides.
        EXPECT_EQ(Faces(s->data.Body).size(), 6u);
        EXPECT_EQ(GEI_CheckEntity(s->data.Body), 1);
        EXPECT_TRUE(boxes.empty());
        // The slab lies on the side of the profile its thickness points to.
        EXPECT_NEAR(Centroid(s->data.Body).y, c.thickness > 0 ? 0.5 : -0.5, 0.05);
    }
}

TEST_F(PrimitiveSolids, WiresBecomeFacesTurnedToTheDirection) {
    // A circle in the XY plane with the direction -z gives a disk facing -z.
    std::vector<Pt3D> circle;
    // The 37 points lie 10 degrees apart, and the last falls on the first again to within
    // rounding, which closes the loop.
    for (int k = 0; k <= 36; ++k)
        circle.emplace_back(std::cos(k * kPi / 18), std::sin(k * kPi / 18), 0);
    // The same points in the same order are used for both directions, so the winding of the wire
    // cannot decide the normal. The direction passed to GEI_WireToFace does.
    for (double dz : {-1.0, 1.0}) {
        SCOPED_TRACE(dz);
        BODY* wire = nullptr;
        ASSERT_EQ(GEI_PtsToWire(circle.data(), static_cast<long>(circle.size()), 1, 0, wire), 1);
        FACE* face = nullptr;
        ASSERT_EQ(GEI_WireToFace(wire, Pt3D(0, 0, dz), &face), 1);
        SPAposition p;
        SPAunit_vector n;
        ASSERT_TRUE(api_face_eval(face, 0.5, 0.5, true, p, n).ok());
        EXPECT_NEAR(n.z(), dz, 1e-9);
        api_del_entity(face);
        api_del_entity(wire);
    }
    // An open wire is refused, with a report.
    BODY* open = nullptr;
    // The first ten points run from 0 to 90 degrees, so the ends of this wire are a quarter turn
    // apart.
    ASSERT_EQ(GEI_PtsToWire(circle.data(), 10, 0, 0, open), 1);
    FACE* none = nullptr;
    EXPECT_EQ(GEI_WireToFace(open, Pt3D(0, 0, 1), &none), 0);
    EXPECT_EQ(none, nullptr);
    // The boxes are not cleared in this test, so a count of one also shows that the two closed
    // wires raised no alert.
    EXPECT_EQ(boxes.size(), 1u);
    api_del_entity(open);
}

TEST_F(PrimitiveSolids, APlaneGivesADiskBodyAndNothingElseDoes) {
    SurfClass* plane = Make<SurfClass>();
    // The subtype is what makes this surface a plane for GEI_GetPlaneBody. The other surface below
    // has the same point but not this subtype, and gets no body.
    plane->m_flags.SetSubType(SurfClass::kPlane);
    const Pt3D at(1, 2, 3);
    plane->AssignPts(&at, 1);
    plane->normal = Pt3D(0, 1, 0);
    BODY* disk = GEI_GetPlaneBody(plane, 20);
    ASSERT_NE(disk, nullptr);
    const std::vector<ENTITY*> faces = Faces(disk);
    ASSERT_EQ(faces.size(), 1u);
    double area = 0, accuracy = 0;
    ASSERT_TRUE(api_ent_area(faces[0], 0, area, accuracy).ok());
    // The second argument is the radius of the disk: pi * 20 * 20 = 400 pi.
    EXPECT_NEAR(area, kPi * 400, 1e-6);
    SPAposition p;
    SPAunit_vector n;
    ASSERT_TRUE(api_face_eval(static_cast<FACE*>(faces[0]), 0.5, 0.5, true, p, n).ok());
    EXPECT_NEAR(n.y(), 1, 1e-9);
    // The point evaluated on the disk has the y of the plane's own point, so the disk lies in the
    // plane and not at the origin.
    EXPECT_NEAR(p.y(), 2, 1e-9);
    api_del_entity(disk);

    SurfClass* other = Make<SurfClass>();
    other->AssignPts(&at, 1);
    EXPECT_EQ(GEI_GetPlaneBody(other, 20), nullptr);
    EXPECT_EQ(GEI_GetPlaneBody(MakeSolid("solid"), 20), nullptr);
    // The plane itself is good, so the refusal comes from the radius of 0. Like the two refusals
    // before it, it returns null and raises no alert.
    EXPECT_EQ(GEI_GetPlaneBody(plane, 0), nullptr);
    EXPECT_TRUE(boxes.empty());
}

} // namespace
