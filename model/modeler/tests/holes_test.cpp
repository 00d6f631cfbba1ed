// Holes and bosses on a 2-cube: volumes and faces by kind, the length of a through tool, several
// positions, and failures that keep the feature's previous body.

#include "model/modeler/gei_holes.h"

#include <cmath>

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_edges.h"
#include "foundation/kernel/spa_transf.h"
#include "model/curves/point.h"
#include "model/modeler/tests/curves_test_util.h"
#include "model/solids/hole.h"

namespace {

using namespace curves_test;
using gei_test::Edges;
using gei_test::Faces;

double VolumeOf(EntData* e) {
    return gei_test::Volume(static_cast<BODY*>(GEI_GetEntity(e)));
}

// The feature under test is an entity of its own: the result body, block included, ends up on the
// hole or boss, so tests measure that entity and use the cube only as input.
class HolesAndBosses : public CurvesTest {
protected:
    // A solid holding the 2-cube x, y -1 .. 1, z 0 .. 2.
    SolidClass* Cube() {
        // The block comes centred on the origin, so lifting it by 1 puts its bottom at z = 0 and
        // its top at z = 2, where the tests place their positions.
        BODY* b = gei_test::Block(2, 2, 2);
        EXPECT_TRUE(api_apply_transf(b, translate_transf(SPAvector(0, 0, 1))).ok());
        return MakeSolid("cube", b);
    }
    // In the cases below, thru 1 cuts through everything, 2 stops at the next face and 0 is blind;
    // only the blind case gives a depth, the others leave it at 0.
    HoleClass* Hole(unsigned char subtype, double radius, short thru, double depth = 0) {
        auto* h = Own(new HoleClass(subtype, 0));
        h->SetName("hole");
        h->data.D1 = radius;
        h->data.D2 = depth;
        h->SetThruType(thru);
        return h;
    }
    kvoList Positions(std::initializer_list<Pt3D> pts) {
        kvoList l;
        for (const Pt3D& p : pts)
            l.Add(Own(new PointClass(p)));
        return l;
    }
};

TEST_F(HolesAndBosses, HolesCutTheirKindIntoTheBlock) {
    struct Case {
        const char* name;
        unsigned char subtype;
        short thru;
        double radius, depth, bore, boreValue;
        double volume;
        size_t faces;
    };
    // A plain through hole takes pi * 0.25 * 2 from 8, leaving about 6.429, and adds one wall to
    // the six faces. A blind one also adds a floor, making 8. The counterbore removes a further
    // ring between radii 0.25 and 0.5, 0.5 deep, leaving about 7.313; its two walls and the step
    // between them make 9.
    const Case cases[] = {
        {"through all", 212, 1, 0.5, 0, 0, 0, 8 - kPi * 0.25 * 2, 7},
        {"blind", 212, 0, 0.5, 1, 0, 0, 8 - kPi * 0.25, 8},
        {"up to the next face", 212, 2, 0.5, 0, 0, 0, 8 - kPi * 0.25 * 2, 7},
        {"counterbored", 213, 1, 0.25, 0, 0.5, 0.5,
         8 - kPi * 0.0625 * 2 - kPi * (0.25 - 0.0625) * 0.5, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* cube = Cube();
        HoleClass* h = Hole(c.subtype, c.radius, c.thru, c.depth);
        h->data.D4 = c.bore;
        h->data.D5 = c.boreValue;
        kvoList at = Positions({{0, 0, 2}});
        ASSERT_EQ(GEI_HoleSolid(cube, h, &at), 1) << (boxes.empty() ? "" : boxes[0].message);
        EXPECT_NEAR(VolumeOf(h), c.volume, 1e-5);
        EXPECT_EQ(Faces(GEI_GetEntity(h)).size(), c.faces);
        // The cut must work on a copy: the cube still has its full volume afterwards.
        EXPECT_NEAR(VolumeOf(cube), 8, 1e-9);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(HolesAndBosses, AThroughToolIsThreeTimesTheDistanceThrough) {
    SolidClass* cube = Cube();
    HoleClass* h = Hole(212, 0.5, 1);
    kvoList at = Positions({{0, 0, 2}});
    // GEI_MakeHoleBody needs a bare body to measure, so a copy of the uncut cube serves as the
    // blank.
    BODY* blank = nullptr;
    ASSERT_EQ(GEI_CopyBody(cube, &blank), 1);
    h->data.RefId1 = 0;
    ASSERT_EQ(GEI_HoleSolid(cube, h, &at), 1);
    BODY* tool = nullptr;
    ASSERT_EQ(GEI_MakeHoleBody(blank, h, &tool), 1);
    // The hole was given depth 0, so the length comes from the blank: 2 through the cube, times
    // three, is 6.
    EXPECT_NEAR(HoleClass::Depth(h), 6, 1e-9);
    EXPECT_NEAR(gei_test::Volume(tool), kPi * 0.25 * 6, 1e-5);
    // Neither the tool nor the blank was given to an entity, so the test deletes both itself.
    api_del_entity(tool);
    api_del_entity(blank);
}

TEST_F(HolesAndBosses, EveryPositionGivesOneAndAFailingOneKeepsThePreviousBody) {
    SolidClass* cube = Cube();
    HoleClass* h = Hole(212, 0.25, 1);
    // The centres are 1 apart and the radii 0.25, so the holes don't overlap and their volumes
    // simply add up: 8 - 0.785 = 7.215.
    kvoList two = Positions({{-0.5, 0, 2}, {0.5, 0, 2}});
    ASSERT_EQ(GEI_HoleSolid(cube, h, &two), 1);
    EXPECT_NEAR(VolumeOf(h), 8 - 2 * kPi * 0.0625 * 2, 1e-5);
    ENTITY* before = GEI_GetEntity(h);
    // The usable position comes first, so the failure strikes when one hole could already have
    // been cut.
    kvoList bad = Positions({{0.5, 0.5, 2}});
    bad.Add(Own(new PointClass())); // a position without a point
    EXPECT_EQ(GEI_HoleSolid(cube, h, &bad), 0);
    // The same pointer alone would not reveal a body changed in place, so the volume is checked as
    // well.
    EXPECT_EQ(GEI_GetEntity(h), before);
    EXPECT_NEAR(VolumeOf(h), 8 - 2 * kPi * 0.0625 * 2, 1e-5) << "no position half applied";
}

TEST_F(HolesAndBosses, BossesStandOnTheFaceWithASharpTopRim) {
    struct Case {
        const char* name;
        double fillet;
    };
    for (const Case c : {Case{"no fillet", 0}, Case{"filleted", 0.1}}) {
        SCOPED_TRACE(c.name);
        SolidClass* cube = Cube();
        SolidClass* boss = MakeSolid("boss");
        boss->m_flags.SetSubType(215);
        boss->data.D1 = 0.5;
        boss->data.D2 = 1;
        // D3 is the fillet radius at the foot; D1 and D2 are the boss's radius and height.
        boss->data.D3 = c.fillet;
        kvoList at = Positions({{0, 0, 2}});
        ASSERT_EQ(GEI_Boss(cube, boss, &at), 1) << (boxes.empty() ? "" : boxes[0].message);
        if (c.fillet == 0) {
            EXPECT_NEAR(VolumeOf(boss), 8 + kPi * 0.25, 1e-5);
        } else {
            // The fillet adds material round the foot, so only a lower bound is tested, with a
            // margin above the sharp boss's volume of about 8.785.
            EXPECT_GT(VolumeOf(boss), 8 + kPi * 0.25 + 1e-4) << "the foot is rounded";
        }
        // The top rim is still a sharp circle of the boss's radius at its top.
        int rims = 0;
        // The rim is sought at z = 2 + 1 = 3 with radius 0.5. Had the top been rounded by 0.1, its
        // circles would be radius 0.5 at z = 2.9 and radius 0.4 at z = 3, and neither would count.
        // The centre is moved by the body's transform before its height is compared.
        for (ENTITY* e : Edges(GEI_GetEntity(boss))) {
            SPAposition centre;
            SPAunit_vector n;
            SPAvector major;
            double ratio = 0, a0 = 0, a1 = 0;
            SPAtransf t;
            GEI_GetXForm(e, &t);
            if (api_get_ellipse_parameters(static_cast<EDGE*>(e), centre, n, major, ratio, a0, a1)
                    .ok() &&
                (centre = centre * t, true) && std::fabs(centre.z() - 3) < 1e-6 &&
                std::fabs(major.len() - 0.5) < 1e-6)
                ++rims;
        }
        EXPECT_EQ(rims, 1);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(HolesAndBosses, ABossWhoseFootCannotBeRoundedStandsSharpAndSaysSo) {
    SolidClass* cube = Cube();
    SolidClass* boss = MakeSolid("boss");
    boss->m_flags.SetSubType(215);
    boss->data.D1 = 0.5;
    boss->data.D2 = 1;
    boss->data.D3 = 5; // far wider than the cube's top
    kvoList at = Positions({{0, 0, 2}});
    ASSERT_EQ(GEI_Boss(cube, boss, &at), 1);
    // The boss is still made, with exactly the volume of one without a fillet, and the call still
    // answers 1.
    EXPECT_NEAR(VolumeOf(boss), 8 + kPi * 0.25, 1e-5);
    EXPECT_EQ(boxes.size(), 1u) << "the fillet's failure is told once";
}

} // namespace
