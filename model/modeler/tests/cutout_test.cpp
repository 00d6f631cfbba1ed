// Cut-outs and add-ons: volumes, the older stored form converted, faces extended up to, and ids:
// tool faces get fresh ones while untouched faces of the solid keep theirs.

#include "model/modeler/gei_cutout.h"

#include <algorithm>
#include <cmath>

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/face_geometry.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/tests/curves_test_util.h"

namespace {

using namespace curves_test;
using gei_test::Faces;
using gei_test::Ids;

double VolumeOf(EntData* e) {
    return gei_test::Volume(static_cast<BODY*>(GEI_GetEntity(e)));
}

class CutOuts : public CurvesTest {
protected:
    // A solid holding the 2-cube x, y -1 .. 1, z 0 .. 2.
    SolidClass* Cube() {
        BODY* b = gei_test::Block(2, 2, 2);
        EXPECT_TRUE(api_apply_transf(b, translate_transf(SPAvector(0, 0, 1))).ok());
        return MakeSolid("cube", b);
    }
    // The square x, y -0.5 .. 0.5 at height z, counter-clockwise seen from above.
    LineClass* Square(double z) {
        return Polyline(
            {{-0.5, -0.5, z}, {0.5, -0.5, z}, {0.5, 0.5, z}, {-0.5, 0.5, z}, {-0.5, -0.5, z}});
    }
    SolidClass* Feature(double depth, Pt3D dir, short form = 0) {
        SolidClass* f = MakeSolid("feature");
        f->data.D1 = depth;
        f->data.D5 = dir.x;
        f->data.D6 = dir.y;
        f->data.D7 = dir.z;
        f->data.S1 = form;
        return f;
    }
    long FaceFacing(EntData* e, double nz) {
        for (ENTITY* f : Faces(GEI_GetEntity(e))) {
            SPAposition p;
            SPAunit_vector u;
            if (api_face_eval(static_cast<FACE*>(f), 0.5, 0.5, true, p, u).ok() &&
                u.z() * nz > 0.99)
                return GEI_GetId(f);
        }
        return 0;
    }
};

TEST_F(CutOuts, CutOutsAndAddOnsChangeTheSolidByThePrism) {
    struct Case {
        const char* name;
        short (*op)(EntData*, EntData*, SolidClass*);
        double z, depth;
        Pt3D dir;
        short form;
        double volume;
    };
    const Case cases[] = {
        {"cut down from the top", GEI_CutOutSolid, 2, 1, {0, 0, -1}, 0, 7},
        {"older form, reversed normal", GEI_CutOutSolid, 2, 1, {0, 0, 0}, 2, 7},
        {"older form, along the normal", GEI_CutOutSolid, 0, 1, {0, 0, 0}, 1, 7},
        {"add on the top", GEI_AddOnSolid, 2, 1, {0, 0, 1}, 0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* cube = Cube();
        SolidClass* f = Feature(c.depth, c.dir, c.form);
        ASSERT_EQ(c.op(cube, Square(c.z), f), 1) << (boxes.empty() ? "" : boxes.back().message);
        EXPECT_NEAR(VolumeOf(f), c.volume, 1e-6);
        EXPECT_NEAR(VolumeOf(cube), 8, 1e-9);
        if (c.form) {
            // Converted once: the direction is stored and the form is the current one.
            EXPECT_EQ(f->data.S1, 0);
            EXPECT_NEAR(f->data.D7, c.form == 2 ? -1 : 1, 1e-9);
        }
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CutOuts, ToolFacesGetFreshIdsWhileUntouchedFacesKeepTheirs) {
    SolidClass* cube = Cube();
    const std::vector<long> cubeIds = Ids(Faces(GEI_GetEntity(cube)));
    SolidClass* f = Feature(1, {0, 0, -1});
    ASSERT_EQ(GEI_CutOutSolid(cube, Square(2), f), 1);
    const std::vector<long> ids = Ids(Faces(GEI_GetEntity(f)));
    ASSERT_EQ(ids.size(), 11u); // the cube's six and the pocket's five
    const long bottom = FaceFacing(cube, -1);
    EXPECT_NE(std::find(ids.begin(), ids.end(), bottom), ids.end()) << "the bottom is untouched";
    size_t fresh = 0;
    for (long id : ids) {
        EXPECT_GT(id, 0);
        if (std::find(cubeIds.begin(), cubeIds.end(), id) == cubeIds.end()) ++fresh;
        EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 1) << "ids are unique";
    }
    EXPECT_EQ(fresh, 5u);
    // Rebuilt deeper, the feature keeps its ids.
    f->data.D1 = 1.5;
    ASSERT_EQ(GEI_CutOutSolid(cube, Square(2), f), 1);
    EXPECT_NEAR(VolumeOf(f), 6.5, 1e-6);
    std::vector<long> again = Ids(Faces(GEI_GetEntity(f)));
    std::vector<long> sortedIds = ids;
    std::sort(again.begin(), again.end());
    std::sort(sortedIds.begin(), sortedIds.end());
    EXPECT_EQ(again, sortedIds);
}

TEST_F(CutOuts, AnAddOnRunsUpToTheFaceItNames) {
    SolidClass* cube = Cube();
    SolidClass* f = Feature(1, {0, 0, -1});
    f->data.RefId1 = static_cast<int32_t>(FaceFacing(cube, 1));
    ASSERT_EQ(GEI_AddOnSolid(cube, Square(5), f), 1);
    EXPECT_NEAR(VolumeOf(f), 11, 1e-6);
    ENTITY* before = GEI_GetEntity(f);
    f->data.RefId1 = 424242;
    EXPECT_EQ(GEI_AddOnSolid(cube, Square(5), f), 0);
    EXPECT_EQ(GEI_GetEntity(f), before);
    EXPECT_TRUE(boxes.empty());
}

} // namespace

namespace {

TEST_F(CutOuts, AProfileOfNoOutlineIsToldNotFailedInSilence) {
    struct Case {
        const char* name;
        short (*op)(EntData*, EntData*, SolidClass*);
    };
    const Case cases[] = {{"cut-out", &GEI_CutOutSolid}, {"add-on", &GEI_AddOnSolid}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* cube = Cube();
        SolidClass* f = Feature(1, Pt3D(0, 0, -1));
        boxes.clear();
        // A solid has no outline of its own (a sketch's stands in for it in the regeneration).
        EXPECT_EQ(c.op(cube, Cube(), f), 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].message.find("outline"), std::string::npos) << boxes[0].message;
        EXPECT_EQ(GEI_GetEntity(f), nullptr) << "the feature keeps what it had";
    }
}

} // namespace

namespace {

TEST_F(CutOuts, AnAddOnWhoseProfileHasNoBodyOfItsOwnIsSweptFromItsOutline) {
    // The older form 3 asks for the profile's own body to be swept; a curve has none, so its
    // outline's face is swept instead, from where the curve lies. A solid made unsound by the
    // union is repaired.
    struct Case {
        const char* name;
        bool turnedFace;
    };
    for (const Case& c : {Case{"sound solid", false}, Case{"solid with a turned face", true}}) {
        SCOPED_TRACE(c.name);
        SolidClass* cube = Cube();
        if (c.turnedFace) {
            BODY* turned = gei_test::CuboidWithATurnedFace(2, 2, 2);
            ASSERT_NE(turned, nullptr);
            ASSERT_TRUE(api_apply_transf(turned, translate_transf(SPAvector(0, 0, 1))).ok());
            cube = MakeSolid("turned cube", turned);
            ASSERT_EQ(GEI_CheckEntity(GEI_GetEntity(cube)), 0);
        }
        SolidClass* f = Feature(1, {0, 0, 0}, 3);
        ASSERT_EQ(GEI_AddOnSolid(cube, Square(2), f), 1)
            << (boxes.empty() ? "" : boxes.back().message);
        EXPECT_EQ(f->data.S1, 4);
        EXPECT_EQ(GEI_CheckEntity(GEI_GetEntity(f)), 1);
        EXPECT_NEAR(VolumeOf(f), 9, 1e-6);
    }
    EXPECT_TRUE(boxes.empty());
}

} // namespace
