// Profile solids and their features regenerated from their links: an extrusion cut by a second
// extruded profile follows a change of the first length, keeping its untouched faces' ids.

#include "model/solids/solidu_profile.h"

#include <algorithm>
#include <cmath>

#include "model/curves/circle.h"
#include "model/curves/point.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/tests/curves_test_util.h"

namespace {

using namespace curves_test;
using gei_test::Faces;
using gei_test::Ids;

// Regenerates solids from the entities linked to them and checks volumes, points and face ids.
// Solid prepares a subtype with its sizes, LINK_AddPCLink attaches profiles, paths, positions or a
// blank, and Regen builds the body that VolumeOf reads, so VolumeOf is called after a successful
// Regen. A feature works on the body of the solid linked to it, so the tests regenerate that blank
// before the feature, and both again after a change to the blank.
double VolumeOf(EntData* e) {
    return gei_test::Volume(static_cast<BODY*>(GEI_GetEntity(e)));
}

class ProfileRegen : public CurvesTest {
protected:
    void SetUp() override {
        CurvesTest::SetUp();
        SOLIDU_RegisterProfiles();
    }
    // The first corner is repeated as the fifth point, which closes the outline. The argument is
    // half the side, so 1 gives an area of 4.
    LineClass* Square(double half, double z) {
        return Polyline({{-half, -half, z},
                         {half, -half, z},
                         {half, half, z},
                         {-half, half, z},
                         {-half, -half, z}});
    }
    // D1 depends on the subtype: a length for an extrusion, an angle in degrees for a revolution,
    // a radius for a pipe or hole. D5 to D7 hold a direction here, but the sweep test overwrites
    // D6 and D7 with fractions of its path.
    SolidClass* Solid(unsigned char subtype, double length, Pt3D dir = Pt3D()) {
        SolidClass* s = MakeSolid("solid");
        s->m_flags.SetSubType(subtype);
        s->data.D1 = length;
        s->data.D5 = dir.x;
        s->data.D6 = dir.y;
        s->data.D7 = dir.z;
        return s;
    }
};

TEST_F(ProfileRegen, ACutExtrusionFollowsTheFirstLength) {
    SolidClass* block = Solid(4, 2);
    LINK_AddPCLink(Square(1, 0), block, LINK_SOLID_EXTRUDE_VEC, 0, LINK_CLASS_NORMAL);
    // The pocket starts at z = 2, the top of the block, and runs down by 1, removing 1*1*1 from 8.
    SolidClass* cut = Solid(218, 1, Pt3D(0, 0, -1));
    LINK_AddPCLink(block, cut, LINK_SOLID_CUTOUT, 0, LINK_CLASS_NORMAL);
    LINK_AddPCLink(Square(0.5, 2), cut, LINK_SOLID_CUTOUT, 0, LINK_CLASS_NORMAL);

    ASSERT_EQ(block->Regen(), 1);
    ASSERT_EQ(cut->Regen(), 1);
    EXPECT_NEAR(VolumeOf(block), 8, 1e-6);
    EXPECT_NEAR(VolumeOf(cut), 7, 1e-6);
    const std::vector<long> blockIds = Ids(Faces(GEI_GetEntity(block)));
    std::vector<long> cutIds = Ids(Faces(GEI_GetEntity(cut)));

    // Taller, the pocket no longer reaches the top: it is a closed cavity inside.
    block->data.D1 = 3;
    ASSERT_EQ(block->Regen(), 1);
    ASSERT_EQ(cut->Regen(), 1);
    EXPECT_NEAR(VolumeOf(block), 12, 1e-6);
    EXPECT_NEAR(VolumeOf(cut), 11, 1e-6);
    EXPECT_EQ(Ids(Faces(GEI_GetEntity(block))), blockIds);
    const std::vector<long> now = Ids(Faces(GEI_GetEntity(cut)));
    const long bottom = blockIds.front();
    // The full list of the cut's faces cannot be compared, because closing the pocket adds a sixth
    // face to its five.
    EXPECT_NE(std::find(now.begin(), now.end(), bottom), now.end());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ProfileRegen, RevolutionsPipesAndHolesRegenerateFromTheirLinks) {
    // A revolution about its own two defining points.
    SolidClass* ring = Solid(1, 360);
    LINK_AddPCLink(Polyline({{0.5, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0.5, 0, 1}, {0.5, 0, 0}}), ring,
                   LINK_SOLID_LATHE_AXIS, 0, LINK_CLASS_NORMAL);
    // The ring has radii 0.5 and 1 and height 1, so its volume is pi*(1 - 0.25) = 2.356194.
    const Pt3D axis[2] = {{0, 0, 0}, {0, 0, 5}};
    ring->AssignPts(axis, 2);
    ASSERT_EQ(ring->Regen(), 1);
    EXPECT_NEAR(VolumeOf(ring), 2.356194, 1e-5);

    // About an arc: the line along its start, here the X axis.
    SolidClass* turned = Solid(1, 360);
    LINK_AddPCLink(Polyline({{0.5, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0.5, 0, 1}, {0.5, 0, 0}}), turned,
                   LINK_SOLID_LATHE_AXIS, 0, LINK_CLASS_NORMAL);
    // At 270 degrees this arc starts at the origin, heading along +X. The section has area 0.5 and
    // its centroid 0.5 from that axis, which gives the volume 2*pi*0.5*0.5.
    LINK_AddPCLink(Arc(Pt3D(0, 5, 0), 5, 270, 360), turned, LINK_SOLID_LATHE_AXIS, 0,
                   LINK_CLASS_NORMAL);
    ASSERT_EQ(turned->Regen(), 1);
    EXPECT_NEAR(VolumeOf(turned), 2 * kPi * 0.5 * 0.5, 1e-5);

    SolidClass* pipe = Solid(217, 0.25);
    LINK_AddPCLink(Arc(Pt3D(0, 0, 0), 5, 0, 90), pipe, LINK_SOLID_PIPE, 0, LINK_CLASS_NORMAL);
    ASSERT_EQ(pipe->Regen(), 1);
    // Section area times arc length: pi*0.0625 * 5*pi/2 = 1.542126.
    EXPECT_NEAR(VolumeOf(pipe), 1.542126, 1e-4);

    SolidClass* block = Solid(4, 2);
    LINK_AddPCLink(Square(1, 0), block, LINK_SOLID_EXTRUDE_VEC, 0, LINK_CLASS_NORMAL);
    ASSERT_EQ(block->Regen(), 1);
    SolidClass* hole = Solid(212, 0.5);
    // No depth is given; with this setting the hole runs through the full height of 2.
    hole->data.S4 = 1;
    LINK_AddPCLink(block, hole, LINK_SOLID_HOLE, 0, LINK_CLASS_NORMAL);
    LINK_AddPCLink(Own(new PointClass(Pt3D(0, 0, 2))), hole, LINK_HOLE_CENTER, 0,
                   LINK_CLASS_NORMAL);
    ASSERT_EQ(hole->Regen(), 1);
    EXPECT_NEAR(VolumeOf(hole), 8 - kPi * 0.25 * 2, 1e-5);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ProfileRegen, HolePositionsAreAPointACirclesCentreAndALinesFirstPoint) {
    SolidClass* block = Solid(4, 2);
    LINK_AddPCLink(Square(1, 0), block, LINK_SOLID_EXTRUDE_VEC, 0, LINK_CLASS_NORMAL);
    ASSERT_EQ(block->Regen(), 1);
    SolidClass* hole = Solid(212, 0.2);
    hole->data.S4 = 1;
    LINK_AddPCLink(block, hole, LINK_SOLID_HOLE, 0, LINK_CLASS_NORMAL);
    // A circle through three points keeps those, not its centre, as its defining points.
    auto* circle = Own(new CircleClass(3, Pt3D(-0.5, -0.4, 2), Pt3D(), Pt3D(-0.4, -0.5, 2),
                                       Pt3D(-0.6, -0.5, 2), Pt3D(0, 0, 1)));
    EntData* positions[] = {Own(new PointClass(Pt3D(0.5, 0.5, 2))), circle,
                            Line(Pt3D(0.5, -0.5, 2), Pt3D(0.6, -0.5, 2))};
    // The link order matters: the points stored by Regen are compared with want index by index.
    for (EntData* at : positions)
        LINK_AddPCLink(at, hole, LINK_HOLE_CENTER, 0, LINK_CLASS_NORMAL);
    ASSERT_EQ(hole->Regen(), 1);
    // Must hold before the loop reads three points through AccessPts.
    ASSERT_EQ(hole->NumDefPts, 3);
    const Pt3D want[] = {{0.5, 0.5, 2}, {-0.5, -0.5, 2}, {0.5, -0.5, 2}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT((hole->AccessPts(0)[i] - want[i]).length(), 1e-6);
    }
}

TEST_F(ProfileRegen, ASweptPortionFollowsItsPathWhenThePathGrows) {
    const double disk = kPi * 0.25 * 0.25;
    // The portion between a quarter and three quarters of a line, which then grows to 8.
    LineClass* path = Line(Pt3D(0, 0, 0), Pt3D(0, 0, 4));
    SolidClass* part = Solid(3, 0);
    part->data.S2 = 3;
    part->data.D6 = 0.25;
    part->data.D7 = 0.75;
    // These match the fractions on the path of length 4: 0.25*4 = 1 and 0.75*4 = 3.
    const Pt3D ends[2] = {{0, 0, 1}, {0, 0, 3}};
    part->AssignPts(ends, 2);
    LINK_AddPCLink(Arc(Pt3D(3, 3, 3), 0.25, 0, 360), part, LINK_SOLID_SWEEP_PATH, 0,
                   LINK_CLASS_NORMAL);
    LINK_AddPCLink(path, part, LINK_SOLID_SWEEP_PATH, 0, LINK_CLASS_NORMAL);
    ASSERT_EQ(part->Regen(), 1);
    EXPECT_NEAR(VolumeOf(part), disk * 2, 1e-5);
    path->SetPts(1, Pt3D(0, 0, 8));
    // The fractions win over the stored points: on length 8 they give z = 2 and z = 6, which Regen
    // writes back, and the swept length doubles to 4.
    ASSERT_EQ(part->Regen(), 1);
    EXPECT_NEAR(VolumeOf(part), disk * 4, 1e-5);
    EXPECT_NEAR(part->AccessPts(0)[0].z, 2, 1e-9);
    EXPECT_NEAR(part->AccessPts(0)[1].z, 6, 1e-9);
    EXPECT_TRUE(boxes.empty());
}

} // namespace
