// Profile solids: extrusions, revolutions and sweeps by their solids' values, the draft's sign
// rules, refusals reported once with the solid keeping its body, and ids kept through a rebuild.

#include "model/modeler/gei_sweep.h"

#include <cmath>
#include <vector>

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_cover_wires.h"
#include "foundation/kernel/api_measure.h"
#include "foundation/kernel/api_project.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_save.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/api_sweep.h"
#include "foundation/kernel/api_sweep_face.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/face_geometry.h"
#include "foundation/kernel/testing/stored_bytes.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/gei_wire_to_face.h"
#include "model/modeler/tests/curves_test_util.h"
#include "model/solids/solidsubtypes.h"
#include "model/surfaces/ssurf.h"

namespace {

using namespace curves_test;
using gei_test::Faces;
using gei_test::Ids;

// Casts whatever GEI_GetEntity holds straight to a body, so the entity must already have been
// built. The sign of the volume comes through, which is how a test can tell an inverted solid from
// a sound one.
double VolumeOf(EntData* e) {
    return gei_test::Volume(static_cast<BODY*>(GEI_GetEntity(e)));
}
// Uses EXPECT rather than ASSERT because gtest's fatal assertions need a function returning void.
// After a failure the function still returns whatever the mass properties hold.
Pt3D CentreOf(EntData* e) {
    mass_props p;
    EXPECT_TRUE(api_body_mass_pr(static_cast<BODY*>(GEI_GetEntity(e)), SPAposition(),
                                 SPAunit_vector(0, 0, 1), 1, 1e-9, p)
                    .ok());
    return Pt3D(p.centroid.x(), p.centroid.y(), p.centroid.z());
}

// Builders shared by the tests below. They write a solid's parameters by position, so each test's
// lists have to follow the slots the modeler reads: D1, D2 and so on from params, S1 to S4 from
// options.
class ProfileSolids : public CurvesTest {
protected:
    // What a slot means depends on the subtype. For subtype 1, D1 is the angle and D2 the draft;
    // for 4, D1 is the length, D2 the draft and indices 4 to 6 the direction; for 3, D1 is the
    // twist and D2 the draft. Slots not listed keep what MakeSolid gave them.
    SolidClass* Solid(unsigned char subtype, std::vector<double> params,
                      std::vector<short> options = {}) {
        SolidClass* s = MakeSolid("profile");
        s->m_flags.SetSubType(subtype);
        for (size_t i = 0; i < params.size(); ++i)
            SOLIDU_Dim(s->data, static_cast<int>(i)) = params[i];
        // The option words are separate members, so a table of pointers lets the loop index them.
        // Options past the fourth are dropped, while params has no such limit and must fit the
        // solid's dimensions.
        short* words[4] = {&s->data.S1, &s->data.S2, &s->data.S3, &s->data.S4};
        for (size_t i = 0; i < options.size() && i < 4; ++i)
            *words[i] = options[i];
        return s;
    }
    // The rectangle x 0.5 .. 1, z 0 .. 1 in the xz plane.
    LineClass* RingSection() {
        // The first corner is repeated to close the outline. A full turn about z gives pi x (1 -
        // 0.25) x 1 = 2.356194, and the section's centre runs at radius 0.75; the expected values
        // below rest on both.
        return Polyline({{0.5, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0.5, 0, 1}, {0.5, 0, 0}});
    }
    LineClass* Square() {
        return Polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}});
    }
    // A solid holding a 2-cube from z 0 to 2, x and y -1 .. 1.
    SolidClass* Cube() {
        // The block comes centred on the origin, so lifting it by 1 puts its bottom at z 0 and its
        // top at z 2, the heights from which the extrusion tests count.
        BODY* b = gei_test::Block(2, 2, 2);
        EXPECT_TRUE(api_apply_transf(b, translate_transf(SPAvector(0, 0, 1))).ok());
        return MakeSolid("cube", b);
    }
    // The persistent id of the cube's face whose outward normal is n.
    long FaceFacing(SolidClass* cube, Pt3D n) {
        // Compares the outward normal at the middle of each face with n by their dot product. On a
        // cube that is 1, 0 or -1, so the 0.99 limit picks one face and only absorbs rounding. n
        // has to be of unit length.
        for (ENTITY* f : Faces(GEI_GetEntity(cube))) {
            SPAposition p;
            SPAunit_vector u;
            if (api_face_eval(static_cast<FACE*>(f), 0.5, 0.5, true, p, u).ok() &&
                u.x() * n.x + u.y() * n.y + u.z() * n.z > 0.99)
                return GEI_GetId(f);
        }
        // Records the failure without ending the test, since a function with a return value cannot
        // use a fatal assertion. The caller goes on with id 0.
        ADD_FAILURE() << "no such face";
        return 0;
    }
};

TEST_F(ProfileSolids, RevolutionsHaveTheVolumesOfTheirAngles) {
    struct Case {
        const char* name;
        double angle;
        short option;
        double volume;
    };
    // The quarter turns are a fourth of the full ring: 2.356194 / 4 = 0.589049. The third case
    // repeats the first with S1 set to 1, so both routes must agree on the volume.
    const Case cases[] = {
        {"quarter turn", 90, 0, 0.589049},
        {"full turn", 360, 0, 2.356194},
        {"quarter turn through the options sweep", 90, 1, 0.589049},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* s = Solid(1, {c.angle, 0}, {c.option});
        ASSERT_EQ(GEI_LatheAxisSolid(RingSection(), Pt3D(0, 0, 1), Pt3D(0, 0, 0), s), 1);
        // The size is compared without its sign and the sign on its own line, so a failure shows
        // whether the volume is wrong or the body is inside out.
        EXPECT_NEAR(std::fabs(VolumeOf(s)), c.volume, 1e-5);
        EXPECT_GT(VolumeOf(s), 0) << "never inside out";
    }
    // The fixture gathers the alerts raised in boxes; an empty list means that none of the
    // revolutions complained.
    EXPECT_TRUE(boxes.empty());
}

// A drafted revolution narrows the ring section evenly along the arc its centre of area runs on
// (radius 0.75), by either route: its volume Pappus's over the shrinking section.
TEST_F(ProfileSolids, ADraftedRevolutionNarrowsAlongItsTurn) {
    // Each side moves in by tan(5 degrees) per unit of arc, and the arc is 0.75 t long, so both
    // dimensions lose k t with k about 0.1312. At the end of the quarter turn the 0.5 x 1 section
    // is down to about 0.294 x 0.794, and the volume is about 0.4236 against 0.5890 without draft.
    const double q = kPi / 2, k = 2 * 0.75 * std::tan(5 * kPi / 180);
    // 0.75 x the integral over the quarter turn of (0.5 - k t)(1 - k t).
    const double volume = 0.75 * (0.5 * q - 1.5 * k * q * q / 2 + k * k * q * q * q / 3);
    // Option 0 and option 1 take different routes through the modeler, and both are held to the
    // same formula.
    for (short option : {0, 1}) {
        SCOPED_TRACE(option);
        SolidClass* s = Solid(1, {90, 5}, {option});
        ASSERT_EQ(GEI_LatheAxisSolid(RingSection(), Pt3D(0, 0, 1), Pt3D(0, 0, 0), s), 1)
            << (boxes.empty() ? "" : boxes[0].message);
        EXPECT_NEAR(VolumeOf(s), volume, 1e-3 * volume);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ProfileSolids, RefusedRevolutionsKeepTheBodyAndSayWhyOnce) {
    struct Case {
        const char* name;
        double draft;
        std::vector<Pt3D> outline; // empty: the ring section
        size_t alerts;
    };
    // With a draft of 30 the section loses 2 x 0.75 x tan(30 degrees) = 0.866 per radian, so its
    // width of 0.5 is used up after about 0.577 radians, or 33 degrees, well before the quarter
    // turn ends. Drafts of 90 and 270 are refused without any alert.
    const Case cases[] = {
        {"draft 90", 90, {}, 0},
        {"draft 270", 270, {}, 0},
        {"draft 30, closing the section up", 30, {}, 1},
        // The outline's own conversion says why, once.
        {"open profile", 0, {{0.5, 0, 0}, {1, 0, 0}, {1, 0, 1}}, 1},
        {"fold", 0, {{0.5, 0, 0}, {1, 0, 0}, {0.5, 0, 0}}, 1},
        {"bow tie", 0, {{0.5, 0, 0}, {1, 0, 1}, {1, 0, 0}, {0.5, 0, 1}, {0.5, 0, 0}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so alerts left from the case before would spoil the count.
        boxes.clear();
        // A good revolution comes first, so that the refused one has a body to lose. The same
        // solid is then used again with only its draft or its profile changed.
        SolidClass* s = Solid(1, {90, 0});
        ASSERT_EQ(GEI_LatheAxisSolid(RingSection(), Pt3D(0, 0, 1), Pt3D(0, 0, 0), s), 1);
        ENTITY* before = GEI_GetEntity(s);
        s->data.D2 = c.draft;
        EntData* profile =
            c.outline.empty()
                ? static_cast<EntData*>(RingSection())
                : Own(new LineClass(c.outline.data(), static_cast<long>(c.outline.size())));
        EXPECT_EQ(GEI_LatheAxisSolid(profile, Pt3D(0, 0, 1), Pt3D(0, 0, 0), s), 0);
        // Compares the entity pointer, not just the shape: a refusal must leave the very same body
        // in place, not an equal one built again.
        EXPECT_EQ(GEI_GetEntity(s), before);
        ASSERT_EQ(boxes.size(), c.alerts);
        if (c.alerts) {
            EXPECT_FALSE(boxes[0].message.empty());
        }
    }
}

TEST_F(ProfileSolids, CurveExtrusionsRiseAlongTheProfileNormal) {
    struct Case {
        const char* name;
        double length;
        short reversed;
        double volume, centreZ;
    };
    // The unit square raised by 2 has volume 2 and its centre at z 1. Setting S2 to 2 turns the
    // normal round, so the same volume lies below the plane with its centre at z -1.
    const Case cases[] = {
        {"up by 2", 2, 0, 2, 1},
        {"reversed normal", 2, 2, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* s = Solid(4, {c.length}, {0, c.reversed});
        ASSERT_EQ(GEI_ExtrudeVecSolid(Square(), nullptr, s), 1);
        EXPECT_NEAR(VolumeOf(s), c.volume, 1e-6);
        EXPECT_NEAR(CentreOf(s).z, c.centreZ, 1e-6);
    }
}

TEST_F(ProfileSolids, FaceExtrusionsFollowTheirDirectionLengthAndDraftSign) {
    const double t = std::tan(10 * kPi / 180);
    // The frustum formula for height 1, (A + sqrt(A B) + B) / 3, with A = 4 for the 2 x 2 face.
    // With t about 0.1763 the far side is about 1.647 long when narrowing and 2.353 when widening,
    // which gives volumes of about 3.336 and 4.747.
    const double narrow = (4 + 2 * (2 - 2 * t) + (2 - 2 * t) * (2 - 2 * t)) / 3;
    const double wide = (4 + 2 * (2 + 2 * t) + (2 + 2 * t) * (2 + 2 * t)) / 3;
    struct Case {
        const char* name;
        Pt3D face, dir;
        double length, draft;
        double volume, centreZ;
    };
    // A zero direction ignores the length of 5 and rises 1 from z 2, so the volume is 4 and the
    // centre 2.5. The drafted rows carry 0 as a placeholder because their volume depends on the
    // face's sense, known only in the loop, and NAN leaves the centre out of the comparison.
    const Case cases[] = {
        {"zero direction rises 1 along z", {0, 0, 1}, {0, 0, 0}, 5, 0, 4, 2.5},
        {"top face up by 3", {0, 0, 1}, {0, 0, 1}, 3, 0, 12, 3.5},
        {"drafted top face", {0, 0, 1}, {0, 0, 1}, 1, 10, 0, NAN},
        {"drafted bottom face, against its normal", {0, 0, -1}, {0, 0, 1}, 1, 10, 0, NAN},
        {"drafted bottom face, along its normal", {0, 0, -1}, {0, 0, -1}, 1, 10, 0, NAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* cube = Cube();
        SolidClass* s = Solid(4, {c.length, c.draft, 0, 0, c.dir.x, c.dir.y, c.dir.z});
        // RefId1 names the face of the cube to extrude by its persistent id, so the id must be
        // read from this case's own cube.
        s->data.RefId1 = static_cast<int32_t>(FaceFacing(cube, c.face));
        double volume = c.volume;
        if (c.draft != 0) {
            // A reversed face negates the draft, a face against the direction once more; a
            // positive draft narrows the solid away from the face.
            FACE* f = ACISIdToFace(static_cast<BODY*>(GEI_GetEntity(cube)), s->data.RefId1, 0);
            // Comparing z alone is enough because each drafted case has its face and its direction
            // along z. For the bottom face pushed upward the product is -1, so it counts as
            // against.
            const bool against = c.face.z * c.dir.z < 0;
            // The two reversals cancel out. A forward face along the direction gives false ==
            // false, so the draft is positive and the solid narrows; if just one of the two is
            // reversed the solid widens.
            const bool positive = (f->sense() == REVERSED) == against;
            volume = positive ? narrow : wide;
        }
        ASSERT_EQ(GEI_ExtrudeVecSolid(cube, nullptr, s), 1)
            << (boxes.empty() ? "" : boxes.back().message);
        // Open CASCADE's outward drafts come out a little under the exact frustum.
        EXPECT_NEAR(VolumeOf(s), volume, volume == wide ? 1e-2 : 1e-5);
        // NAN compares unequal to everything, itself included, so the rows without a centre have
        // to be picked out with isnan.
        if (!std::isnan(c.centreZ)) {
            EXPECT_NEAR(CentreOf(s).z, c.centreZ, 1e-6);
        }
        EXPECT_NEAR(VolumeOf(cube), 8, 1e-9) << "the profile's own body is untouched";
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ProfileSolids, AFaceExtrusionRunsUpToTheTargetsFace) {
    SolidClass* cube = Cube();
    // A plate over the cube, narrower than the face: its bottom's plane still stops the sweep.
    BODY* plate = gei_test::Block(0.5, 0.5, 1);
    // The plate is 1 high and centred at z 5.5, so its bottom lies at z 5, 3 above the cube's top
    // face. That distance, not the solid's own length of 1, gives the 4 x 3 = 12 expected below.
    ASSERT_TRUE(api_apply_transf(plate, translate_transf(SPAvector(0, 0, 5.5))).ok());
    SolidClass* target = MakeSolid("plate", plate);
    SolidClass* s = Solid(4, {1, 0, 0, 0, 0, 0, 1});
    s->data.RefId1 = static_cast<int32_t>(FaceFacing(cube, Pt3D(0, 0, 1)));
    // The target face's id travels in the dimension D3, a double, which holds whole numbers of
    // this size exactly. The profile's face id goes in RefId1 instead.
    s->data.D3 = static_cast<double>(FaceFacing(target, Pt3D(0, 0, -1)));
    ASSERT_EQ(GEI_ExtrudeVecSolid(cube, target, s), 1) << (boxes.empty() ? "" : boxes[0].message);
    EXPECT_NEAR(VolumeOf(s), 4 * 3, 1e-6);
    // A target face that is gone: an extrusion by the length.
    s->data.D3 = 99999;
    // With no face of that id in the target, the length of 1 applies again: 4 x 1 = 4. This is a
    // success without an alert, unlike a missing profile face, which makes the extrusion fail.
    ASSERT_EQ(GEI_ExtrudeVecSolid(cube, target, s), 1);
    EXPECT_NEAR(VolumeOf(s), 4, 1e-6);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ProfileSolids, AFaceIdThatIsGoneLeavesTheSolidAsItWas) {
    SolidClass* cube = Cube();
    SolidClass* s = Solid(4, {1, 0, 0, 0, 0, 0, 1});
    // No face of the cube has this id. There is nothing to extrude and no length to fall back on,
    // so the call fails and a solid that had no body still has none.
    s->data.RefId1 = 987654;
    EXPECT_EQ(GEI_ExtrudeVecSolid(cube, nullptr, s), 0);
    EXPECT_EQ(GEI_GetEntity(s), nullptr);
}

TEST_F(ProfileSolids, ARegeneratedExtrusionKeepsItsFaceIds) {
    SolidClass* s = Solid(4, {2});
    LineClass* square = Square();
    ASSERT_EQ(GEI_ExtrudeVecSolid(square, nullptr, s), 1);
    // The ids are taken before the length changes, since the second extrusion replaces the body.
    // References such as RefId1 find faces by these ids, so a rebuild that renumbered them would
    // leave such references pointing nowhere.
    const std::vector<long> before = Ids(Faces(GEI_GetEntity(s)));
    s->data.D1 = 5;
    ASSERT_EQ(GEI_ExtrudeVecSolid(square, nullptr, s), 1);
    EXPECT_NEAR(VolumeOf(s), 5, 1e-6);
    EXPECT_EQ(Ids(Faces(GEI_GetEntity(s))), before);
}

TEST_F(ProfileSolids, PathSweepsCarryTheProfileToThePath) {
    // A circle of radius 0.25 anywhere, swept along a quarter circle of radius 5.
    CircleClass* profile = Own(new CircleClass(Pt3D(3, 3, 3), 0.25, Pt3D(0, 0, 1)));
    kvoList path;
    path.Add(Arc(Pt3D(0, 0, 0), 5, 0, 90));
    SolidClass* s = Solid(3, {0, 0});
    // The circle lies away from the path and is carried to its start. The volume is area times arc
    // length: pi x 0.0625 x (5 x pi / 2) = 1.542126.
    ASSERT_EQ(GEI_SweepSolid(profile, &path, s, nullptr, nullptr), 1);
    EXPECT_NEAR(std::fabs(VolumeOf(s)), 1.542126, 1e-5);

    // With a twist of 90 degrees the circle turns about the path: the same volume. A draft
    // cannot be swept along a path: one alert naming the solid, and the body stays.
    s->data.D1 = 90;
    // The tolerance is a hundred times wider than for the plain sweep, because the twisted surface
    // meets the exact volume less closely.
    ASSERT_EQ(GEI_SweepSolid(profile, &path, s, nullptr, nullptr), 1);
    EXPECT_NEAR(std::fabs(VolumeOf(s)), 1.542126, 1e-3);
    ENTITY* before = GEI_GetEntity(s);
    s->data.D2 = 10;
    EXPECT_EQ(GEI_SweepSolid(profile, &path, s, nullptr, nullptr), 0);
    EXPECT_EQ(GEI_GetEntity(s), before);
    ASSERT_EQ(boxes.size(), 1u);
    // Solid() names each solid "profile", so finding that word shows that the alert tells the user
    // which solid failed.
    EXPECT_NE(boxes[0].message.find("profile"), std::string::npos) << boxes[0].message;
}

TEST_F(ProfileSolids, PathSweepsWithoutWhatTheyNeedFailAndKeepTheBody) {
    BODY* disk = nullptr;
    ASSERT_TRUE(api_make_planar_disk(SPAposition(), SPAunit_vector(0, 0, 1), 0.5, disk).ok());
    Keep(disk);
    BODY* path = nullptr;
    const Pt3D line[2] = {{0, 0, 0}, {0, 0, 4}};
    ASSERT_EQ(GEI_PtsToWire(line, 2, 0, 0, path), 1);
    Keep(path);
    SolidClass* s = Solid(3, {0, 0});
    // The plain sweep gives the solid a body that the later failures must not take away. Its
    // volume is the disk's area times the path, pi x 0.25 x 4, or about 3.1416.
    ASSERT_TRUE(GEI_Sweep3DPath(disk, path, s, nullptr, 1).ok());
    ENTITY* before = GEI_GetEntity(s);
    EXPECT_NEAR(VolumeOf(s), kPi * 0.25 * 4, 1e-5);

    // Up to a body that cannot be copied: sweeping past it would be a wrong solid.
    s->data.S2 = 2;
    // S2 set to 2 asks for a sweep up to a body. This solid was made without one, so the sweep has
    // nothing to stop at.
    SolidClass* bodiless = MakeSolid("nothing");
    EXPECT_FALSE(GEI_Sweep3DPath(disk, path, s, bodiless, 1).ok());
    // Up to a block across the path: the sweep stops at it.
    BODY* block = gei_test::Block(4, 4, 1);
    ASSERT_TRUE(api_apply_transf(block, translate_transf(SPAvector(0, 0, 2.5))).ok());
    SolidClass* stop = MakeSolid("stop", block);
    // The block spans z 2 to 3, so the sweep ends at z 2 and the volume is half that of the whole
    // path. The entity then differs from the first one, which shows that a success does replace
    // the body.
    ASSERT_TRUE(GEI_Sweep3DPath(disk, path, s, stop, 1).ok());
    EXPECT_NEAR(VolumeOf(s), kPi * 0.25 * 2, 1e-5);
    EXPECT_NE(GEI_GetEntity(s), before);
    // No path wire.
    before = GEI_GetEntity(s);
    EXPECT_FALSE(GEI_Sweep3DPath(disk, nullptr, s, nullptr, 1).ok());
    EXPECT_EQ(GEI_GetEntity(s), before);
}

// A surface of two rectangles in the xz plane, x 0.5 .. 1 and x 2 .. 2.5, z 0 .. 1 (or -1 .. 0),
// keeping `index` as its face index.
ASurfClass* TwoFaceSurface(ASurfClass* surface, int32_t index) {
    // Both rectangles have area 0.5 but lie at different distances from the z axis. A slab made
    // from either has the same volume, so only its centre, or the volume of a ring, tells which
    // face was used.
    FACE* faces[2] = {};
    const SPAunit_vector n(0, -1, 0);
    EXPECT_TRUE(api_face_plane(SPAposition(0.5, 0, 0), 0.5, 1, &n, faces[0]).ok());
    EXPECT_TRUE(api_face_plane(SPAposition(2, 0, 0), 0.5, 1, &n, faces[1]).ok());
    BODY* sheet = nullptr;
    EXPECT_TRUE(api_mk_by_faces(nullptr, 2, faces, sheet).ok());
    GEI_AssignBody(surface, sheet, 0);
    surface->m_intB = index;
    return surface;
}

TEST_F(ProfileSolids, ASurfaceOfSeveralFacesOffersTheFaceAtItsIndex) {
    struct Case {
        const char* name;
        int32_t index;
        bool made;
    };
    const Case cases[] = {{"no index", -1, true},
                          {"index 0", 0, true},
                          {"index 1", 1, true},
                          {"past the last face", 2, false}};
    // Results are kept by case number so that they can be compared after the loop. The last slot
    // stays 0, because the refused case leaves the loop body early.
    double rings[4] = {}, middles[4] = {};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        ASurfClass* profile = TwoFaceSurface(Make<ASurfClass>(), c.index);
        SolidClass* ring = Solid(1, {360, 0});
        EXPECT_EQ(GEI_LatheAxisSolid(profile, Pt3D(0, 0, 1), Pt3D(0, 0, 0), ring), c.made);
        // Pushed by 1 along -y, across the plane of the rectangles, either face gives 0.5 x 1 =
        // 0.5, and the slab's centre keeps the x of the face it came from.
        SolidClass* slab = Solid(4, {1, 0, 0, 0, 0, -1, 0});
        EXPECT_EQ(GEI_ExtrudeVecSolid(profile, nullptr, slab), c.made);
        if (!c.made) {
            EXPECT_EQ(GEI_GetEntity(ring), nullptr);
            EXPECT_EQ(GEI_GetEntity(slab), nullptr);
            continue;
        }
        rings[i] = VolumeOf(ring);
        middles[i] = CentreOf(slab).x;
        EXPECT_NEAR(VolumeOf(slab), 0.5, 1e-9);
    }
    // The first face is the one without an index; the other is the one at index 1.
    EXPECT_NEAR(rings[0], rings[1], 1e-9);
    // The rings are 0.75 pi for x 0.5 to 1 and 2.25 pi for x 2 to 2.5. Only one of each adds up to
    // 3 pi; the same face twice would give 1.5 pi or 4.5 pi. So the sum proves that the two
    // indexes reach different faces, without assuming which comes first.
    EXPECT_NEAR(rings[0] + rings[2], 3 * kPi, 1e-6);
    EXPECT_NEAR(middles[0], middles[1], 1e-9);
    EXPECT_NEAR(middles[0] + middles[2], 3.0, 1e-9);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ProfileSolids, TheOptionsRevolutionTurnsTheProfilesWholeBody) {
    ASurfClass* profile = TwoFaceSurface(Make<ASurfClass>(), -1);
    // S1 set to 1 picks the route that revolves the whole body. By the default route the same
    // surface without an index gives the ring of its first face alone.
    SolidClass* s = Solid(1, {360, 0}, {1});
    ASSERT_EQ(GEI_LatheAxisSolid(profile, Pt3D(0, 0, 1), Pt3D(0, 0, 0), s), 1);
    EXPECT_NEAR(VolumeOf(s), 0.75 * kPi + 2.25 * kPi, 1e-6) << "both rings";
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ProfileSolids, ASketchIsSweptWhereItLies) {
    struct Case {
        const char* name;
        unsigned char subtype;
        double middleX;
    };
    // A disk off the path's start: a sketch stays there, a sheet is carried to the path.
    const Case cases[] = {{"sketch", kSolidSketch, 1.0}, {"other solid", 16, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* disk = nullptr;
        ASSERT_TRUE(
            api_make_planar_disk(SPAposition(1, 0, 0), SPAunit_vector(0, 0, 1), 0.25, disk).ok());
        SolidClass* profile = MakeSolid("profile", disk);
        profile->m_flags.SetSubType(c.subtype);
        kvoList path;
        path.Add(Polyline({{0, 0, 0}, {0, 0, 4}}));
        SolidClass* s = Solid(3, {0, 0});
        ASSERT_EQ(GEI_SweepSolid(profile, &path, s, nullptr, nullptr), 1);
        EXPECT_NEAR(VolumeOf(s), kPi * 0.0625 * 4, 1e-6);
        EXPECT_NEAR(CentreOf(s).x, c.middleX, 1e-6);
        EXPECT_NEAR(CentreOf(s).z, 2, 1e-6);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ProfileSolids, SweptExtrusionsGoOneWayOrBoth) {
    struct Case {
        const char* name;
        short mode;
        Pt3D dir;
        double centreZ;
    };
    // The direction (0.6, 0, 0.8) has length 1, so a distance of 2 rises 1.6: the volume is pi x
    // 1.6 and the centre is at z 0.8. For both sides the volume stays 2 pi with its centre at 0,
    // so the length of 2 is shared between the sides, not applied to each.
    const Case cases[] = {
        {"along the normal by distance", 2, {0, 0, 1}, 1},
        {"against the normal", 2, {0, 0, -1}, -1},
        {"slanted vector", 3, {0.6, 0, 0.8}, 0.8},
        {"both sides", 4, {0, 0, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* disk = nullptr;
        ASSERT_TRUE(api_make_planar_disk(SPAposition(), SPAunit_vector(0, 0, 1), 1, disk).ok());
        SolidClass* sheet = MakeSolid("sheet", disk);
        SolidClass* s = Solid(4, {2, 0, 0, 0, c.dir.x, c.dir.y, c.dir.z}, {1, c.mode});
        // Unlike the other extrusions here, this one links its profile to the solid beforehand and
        // passes 1 in S1, with the mode in S2.
        LINK_AddPCLink(sheet, s, LINK_SOLID_EXTRUDE_VEC, 0, LINK_CLASS_NORMAL);
        ASSERT_EQ(GEI_ExtrudeVecSolid(sheet, nullptr, s), 1);
        EXPECT_NEAR(std::fabs(VolumeOf(s)), c.mode == 3 ? 2 * kPi * 0.8 : 2 * kPi, 1e-3);
        EXPECT_NEAR(CentreOf(s).z, c.centreZ, 1e-6);
    }
    EXPECT_TRUE(boxes.empty());
}

} // namespace

namespace {

// Each face's middle point, in listing order: what the ids carried between bodies rest on.
std::vector<Pt3D> FaceMiddles(BODY* body) {
    // The order of Faces is kept and must not be sorted, since ExpectSameBody compares the two
    // lists position by position.
    std::vector<Pt3D> out;
    for (ENTITY* f : Faces(body)) {
        SPAposition p;
        SPAunit_vector u;
        EXPECT_TRUE(api_face_eval(static_cast<FACE*>(f), 0.5, 0.5, true, p, u).ok());
        out.emplace_back(p.x(), p.y(), p.z());
    }
    return out;
}

// Equal volumes alone would let through a body whose faces are listed differently, so the face
// middles are compared as well. The volumes keep their sign, so an inverted body fails too.
void ExpectSameBody(BODY* quick, BODY* general) {
    ASSERT_TRUE(quick && general);
    EXPECT_NEAR(gei_test::Volume(quick), gei_test::Volume(general), 1e-9);
    const std::vector<Pt3D> a = FaceMiddles(quick), b = FaceMiddles(general);
    // Has to be fatal: the loop below indexes both lists by the length of the first.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR((a[i] - b[i]).length(), 0, 1e-9) << "face " << i;
}

} // namespace

// The one-step sweeps of an outline make what covering it and sweeping the face makes, face for
// face in the same order.
TEST_F(ProfileSolids, OutlinesSweptInOneStepMatchTheirCoveredFaces) {
    struct Case {
        const char* name;
        std::vector<Pt3D> outline;
        Pt3D normal;
        double length, draft; // draft in radians; length 0: a revolution by 90 degrees
    };
    // The square runs counter-clockwise seen from +z and the other outline runs the opposite way.
    // Crossed with normals up and down, the cases cover a winding that agrees with the normal and
    // one that opposes it.
    const std::vector<Pt3D> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
    const std::vector<Pt3D> clockwise = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}};
    const std::vector<Pt3D> ring = {{0.5, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0.5, 0, 1}, {0.5, 0, 0}};
    const Case cases[] = {
        {"up", square, {0, 0, 1}, 2, 0},
        {"down", square, {0, 0, -1}, 2, 0},
        {"clockwise", clockwise, {0, 0, 1}, 2, 0},
        {"drafted", square, {0, 0, 1}, 0.5, 0.1},
        {"drafted down, clockwise", clockwise, {0, 0, -1}, 0.5, -0.1},
        {"revolved", ring, {0, -1, 0}, 0, 0},
        {"revolved the other way", ring, {0, 1, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* wire = nullptr;
        LineClass* line = Own(new LineClass(c.outline.data(), static_cast<long>(c.outline.size())));
        ASSERT_TRUE(GEI_KVOToWire(line, wire) && wire);
        const SPAunit_vector n(c.normal.x, c.normal.y, c.normal.z);
        const SPAvector v(c.normal.x * c.length, c.normal.y * c.length, c.normal.z * c.length);
        const SPAposition origin(0, 0, 0);
        const SPAvector zAxis(0, 0, 1);
        BODY* quick = nullptr;
        ASSERT_TRUE((c.length > 0 ? api_sw_planar_wire_vec(wire, n, v, c.draft, quick)
                                  : api_sw_planar_wire_axis(wire, n, origin, zAxis, kPi / 2, quick))
                        .ok());
        FACE* face = nullptr;
        // The general route starts from the same wire as the quick one, so the one-step sweep must
        // leave its input usable.
        ASSERT_EQ(GEI_WireToFace(wire, c.normal, &face), 1);
        BODY* general = nullptr;
        if (c.length > 0) {
            ASSERT_TRUE(api_rsw_face_vec(face, v, c.draft, general).ok());
        } else {
            // The axis sweep works on a face within a body and changes that body, so the face is
            // first put into a sheet. The face to sweep is then fetched from the sheet, and the
            // body in general becomes the revolved solid.
            FACE* faces[] = {face};
            ASSERT_TRUE(api_sheet_from_ff(1, faces, general).ok());
            ASSERT_TRUE(api_sw_face_axis(static_cast<FACE*>(Faces(general)[0]), 1, origin, zAxis,
                                         kPi / 2, 0, 0, 2)
                            .ok());
        }
        ExpectSameBody(quick, general);
        for (ENTITY* e : {static_cast<ENTITY*>(quick), static_cast<ENTITY*>(general),
                          static_cast<ENTITY*>(face), static_cast<ENTITY*>(wire)})
            api_del_entity(e);
    }
}

// The one step measures a straight outline's area from its corners and a curved one by
// integration: a bow tie, whose halves cancel, has none; a circle and an L shape have theirs.
TEST_F(ProfileSolids, OutlinesSweptInOneStepNeedAnArea) {
    struct Case {
        const char* name;
        EntData* outline;
        double volume; // of the extrusion 2 high; 0: refused
    };
    // In the bow tie's corner sum the terms are 0, -1, 1 and 0, which cancel. The L shape is 2 x 1
    // plus 1 x 2 = 4, or 8 at height 2, and the circle is pi x 0.25 x 2 = pi / 2.
    const Case cases[] = {
        {"bow tie", Polyline({{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}}), 0},
        {"L shape",
         Polyline({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}, {0, 0, 0}}),
         8},
        {"circle", Own(new CircleClass(Pt3D(3, 3, 0), 0.5, Pt3D(0, 0, 1))), kPi / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* wire = nullptr;
        ASSERT_TRUE(GEI_KVOToWire(c.outline, wire) && wire);
        BODY* made = nullptr;
        const outcome r =
            api_sw_planar_wire_vec(wire, SPAunit_vector(0, 0, 1), SPAvector(0, 0, 2), 0, made);
        // Deleted before the outcome is looked at, so both branches are covered. The finished body
        // is still measured afterwards, so it must not depend on the wire.
        api_del_entity(wire);
        if (c.volume == 0) {
            EXPECT_EQ(r.error_number(), BAD_ARGUMENT);
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ASSERT_TRUE(r.ok()) << r.detail();
        EXPECT_NEAR(gei_test::Volume(made), c.volume, 1e-9);
        api_del_entity(made);
    }
}

// What the one step cannot take is refused without a message, and the extrusion then covers the
// outline the general way, which reports a fold without area once.
TEST_F(ProfileSolids, OutlinesTheOneStepRefusesTakeTheGeneralRoute) {
    BODY* wire = nullptr;
    LineClass* fold = Polyline({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}});
    ASSERT_TRUE(GEI_KVOToWire(fold, wire) && wire);
    BODY* made = nullptr;
    EXPECT_FALSE(
        api_sw_planar_wire_vec(wire, SPAunit_vector(0, 0, 1), SPAvector(0, 0, 1), 0, made).ok());
    EXPECT_EQ(made, nullptr);
    api_del_entity(wire);
    LineClass* open = Polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    ASSERT_TRUE(GEI_KVOToWire(open, wire) && wire);
    EXPECT_FALSE(
        api_sw_planar_wire_vec(wire, SPAunit_vector(0, 0, 1), SPAvector(0, 0, 1), 0, made).ok());
    api_del_entity(wire);
    // Must come before the extrusion below, which adds an alert of its own to the same list.
    EXPECT_TRUE(boxes.empty()) << "the one step says nothing itself";

    SolidClass* s = Solid(4, {1});
    // The fold runs out to x 1 and back along the same line. It converts to a wire, but it
    // encloses nothing, so the one step and then the general route both refuse it.
    EXPECT_EQ(GEI_ExtrudeVecSolid(fold, nullptr, s), 0);
    EXPECT_EQ(boxes.size(), 1u) << "the fold is reported once";
}

// A polyline revolved straight from its points is the body its wire body revolves into, byte for
// byte, and fails where that fails, with the same error.
TEST_F(ProfileSolids, PolylinesRevolveFromTheirPointsAsTheirWiresDo) {
    struct Case {
        const char* name;
        std::vector<Pt3D> outline;
        double degrees;
        bool made;
    };
    const std::vector<Pt3D> ring = {{0.5, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0.5, 0, 1}, {0.5, 0, 0}};
    const Case cases[] = {
        {"ring, part turn", ring, 300.7, true},
        {"ring, full turn", ring, 360, true},
        {"ring, backwards", ring, -90, true},
        {"clockwise ring", {{0.5, 0, 0}, {0.5, 0, 1}, {1, 0, 1}, {1, 0, 0}, {0.5, 0, 0}}, 90, true},
        {"repeated corners dropped",
         {{0.5, 0, 0}, {1, 0, 0}, {1, 0, 0.000001}, {1, 0, 1}, {0.5, 0, 1}, {0.5, 0, 0}},
         90,
         true},
        {"L shape",
         {{0.5, 0, 0}, {2, 0, 0}, {2, 0, 1}, {1, 0, 1}, {1, 0, 3}, {0.5, 0, 3}, {0.5, 0, 0}},
         45,
         true},
        {"open", {{0.5, 0, 0}, {1, 0, 0}, {1, 0, 1}}, 90, false},
        {"fold", {{0.5, 0, 0}, {1, 0, 0}, {0.5, 0, 0}}, 90, false},
        {"one point over and over", {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}, 90, false},
        {"bow tie", {{0.5, 0, 0}, {1, 0, 1}, {1, 0, 0}, {0.5, 0, 1}, {0.5, 0, 0}}, 90, false},
        {"not a number", {{0.5, 0, 0}, {1, 0, NAN}, {1, 0, 1}, {0.5, 0, 0}}, 90, false},
        {"no angle", ring, 0, false},
    };
    // The ring runs along +x and then +z, so its own normal is -y and agrees with n. The clockwise
    // ring opposes n and must still come out the same by both routes.
    const SPAunit_vector n(0, -1, 0);
    const SPAposition origin(0, 0, 0);
    const SPAvector zAxis(0, 0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        LineClass* line = Own(new LineClass(c.outline.data(), static_cast<long>(c.outline.size())));
        std::vector<SPAposition> kept;
        // Handing over points does not judge them: the open, folded and NaN outlines pass here as
        // well, and it is the sweep that refuses them.
        ASSERT_TRUE(GEI_PolylinePoints(line, kept));
        BODY* fromPoints = nullptr;
        const outcome a =
            api_sw_planar_polyline_axis(static_cast<int>(kept.size()), kept.data(), n, origin,
                                        zAxis, c.degrees * kPi / 180, fromPoints);
        EXPECT_TRUE(boxes.empty()) << "the points say nothing themselves";
        BODY* wire = nullptr;
        BODY* fromWire = nullptr;
        // Some outlines already fail on the way to a wire. A plain API_FAILED then stands for the
        // result, so that both routes can be checked for refusal in the same way.
        outcome b =
            GEI_KVOToWire(line, wire) && wire
                ? api_sw_planar_wire_axis(wire, n, origin, zAxis, c.degrees * kPi / 180, fromWire)
                : outcome(API_FAILED);
        if (!wire) {
            EXPECT_EQ(boxes.size(), 1u) << "the wire's own conversion says why";
        }
        ASSERT_EQ(a.ok(), c.made) << a.detail();
        ASSERT_EQ(b.ok(), c.made) << b.detail();
        // Error codes are compared only where the wire was made; without one, b holds the
        // placeholder and not an answer from the sweep.
        if (wire && !c.made) {
            EXPECT_EQ(a.error_number(), b.error_number());
        }
        if (c.made) {
            // Equal stored bytes ask for more than equal shape: the order of the faces and the
            // exact numbers must match too, so a caller can switch between the routes without
            // changing what is saved.
            EXPECT_EQ(stored_bytes(fromPoints), stored_bytes(fromWire));
        }
        // A refused case leaves some of these null, so each is tested before it is deleted.
        for (BODY* e : {fromPoints, fromWire, wire})
            if (e) api_del_entity(e);
    }
}

// Whatever takes a profile's points instead of its wire: only polylines, with the points the
// wire is made of.
TEST_F(ProfileSolids, OnlyPolylinesHandOverTheirPoints) {
    struct Case {
        const char* name;
        EntData* profile;
        size_t points; // 0: none handed over
    };
    // The closing corner counts as a point, so the closed triangle hands over 4. In the second
    // case two corners lie 0.000001 apart and merge, leaving 3 of 4, and that outline is accepted
    // although it is open.
    const Case cases[] = {
        {"polyline", Polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}), 4},
        {"close points dropped", Polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.000001, 0}, {0, 1, 0}}), 3},
        {"separate segments",
         Polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, ENT_SUB_LINE_SEGMENTS), 0},
        {"one segment", Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), 0},
        {"circle", Arc(Pt3D(0, 0, 0), 1, 0, 360), 0},
        {"nothing", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SPAposition> kept;
        // The return value and the list are checked together: a refused profile, the null one
        // included, must return false and leave the list empty.
        EXPECT_EQ(GEI_PolylinePoints(c.profile, kept), c.points > 0);
        EXPECT_EQ(kept.size(), c.points);
    }
}
