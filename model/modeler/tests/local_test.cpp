// Local face operations, moves and parting lines of feature solids on a 2-cube: volumes and
// face counts, ids that follow each algorithm's history, and failures that keep the feature's
// body with the alert that tells why.

#include "model/modeler/gei_afr.h"
#include "model/modeler/gei_deform.h"
#include "model/modeler/gei_feature_arrays.h"
#include "model/modeler/gei_local.h"
#include "model/modeler/gei_move_faces.h"
#include "model/modeler/gei_shell.h"

#include <cmath>
#include <map>

#include "foundation/kernel/api_blend.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/api_measure.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/spa_transf.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_curve_services.h"
#include "model/modeler/gei_strings.h"
#include "model/modeler/tests/curves_test_util.h"
#include "model/surfaces/ssurf.h"
#include "model/views/view.h"

namespace {

using namespace curves_test;
using gei_test::Faces;

constexpr double kTan5 = 0.087488663525924;

BODY* BodyOf(EntData* e) {
    return static_cast<BODY*>(GEI_GetEntity(e));
}
double VolumeOf(EntData* e) {
    return gei_test::Volume(BodyOf(e));
}

// The centre of a face (the middle of its box).
Pt3D Centre(ENTITY* f) {
    // For a curved face the middle lies off the face: the wall of a hole of radius 0.4 along z
    // through the 2-cube has it at (0, 0, 0), which is how tests pick a hole. Edges are passed
    // here too.
    SPAbox box;
    EXPECT_TRUE(api_get_entity_box(f, box).ok());
    const SPAposition m = box.mid();
    return Pt3D(m.x(), m.y(), m.z());
}

// The id of the face of the entity's body centred at p; -1 when there is none.
long FaceIdAt(EntData* e, Pt3D p) {
    // The first face within 1e-6 wins, so faces that share a middle, such as coaxial walls of one
    // length, cannot be told apart.
    for (ENTITY* f : Faces(BodyOf(e)))
        if ((Centre(f) - p).length() < 1e-6) return GEI_GetId(f);
    return -1;
}

// Face ids by rounded centre.
std::map<std::tuple<long, long, long>, long> IdsByPlace(EntData* e) {
    std::map<std::tuple<long, long, long>, long> out;
    for (ENTITY* f : Faces(BodyOf(e))) {
        const Pt3D c = Centre(f);
        // Whole thousandths make exact keys out of centres that carry rounding noise: 0.9999999
        // and 1 both become 1000. Of two faces with one key the later replaces the earlier.
        out[{std::lround(c.x * 1000), std::lround(c.y * 1000), std::lround(c.z * 1000)}] =
            GEI_GetId(f);
    }
    return out;
}

// Runs the operations in their common form: a parent solid, and a feature that holds the request
// (records, reference ids, points, numbers) and receives the result as its own body, while the
// parent's body must stay as it was. An operation answers 1 when it has built the body and 0 when
// it has not.
class LocalOps : public CurvesTest {
protected:
    // The 2-cube [-1, 1]^3 with its faces numbered.
    SolidClass* Cube() { return MakeSolid("cube", gei_test::Block(2, 2, 2)); }
    // A feature with one record per face (centres given) of value v.
    SolidClass* Feature(SolidClass* parent, std::initializer_list<Pt3D> faces, double v) {
        SolidClass* f = MakeSolid("feature");
        for (const Pt3D& c : faces) {
            const long id = FaceIdAt(parent, c);
            EXPECT_NE(id, -1);
            // Kind 3 ties a value to a face by id, so the id must be read from the parent's
            // present body; the value is an offset or an angle in degrees, and moves leave it 0.
            f->SetMiscClass(3, id, 0, v);
        }
        return f;
    }
    void Points(SolidClass* f, Pt3D a, Pt3D b) {
        // A move goes by the difference b - a, wherever a lies; a taper gives one point twice, on
        // the level whose outline keeps its size.
        Pt3D pts[2] = {a, b};
        f->AssignPts(pts, 2);
    }
};

TEST_F(LocalOps, OffsetMoveAndTaperOfCubeFaces) {
    struct Case {
        const char* name;
        short (*op)(SolidClass*, SolidClass*);
        double value;
        bool move, taper;
        double volume;
    };
    // The 2 x 2 top shifted by 0.5 gives 4 * 2.5 = 10 or 4 * 1.5 = 6. The move's sideways part,
    // 0.3 and 0.2, slides the plane within itself, so again 10. The taper leaves a frustum with
    // sides 2 below and 2 - 4 tan 5 = 1.650045 above: 2 / 3 * (4 + 2.722650 + 3.300091), about
    // 6.68183.
    const Case cases[] = {
        {"offset out", &GEI_SolidOffsetFace, 0.5, false, false, 10.0},
        {"offset in", &GEI_SolidOffsetFace, -0.5, false, false, 6.0},
        {"move up", &GEI_SolidMoveFace, 0, true, false, 10.0},
        {"taper the sides", &GEI_SolidTaper, 5, false, true, 6.681826},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* cube = Cube();
        SolidClass* f = c.taper
                            ? Feature(cube, {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}}, c.value)
                            : Feature(cube, {{0, 0, 1}}, c.value);
        if (c.move) {
            // S4 selects what is moved: 3 the faces in the records, 2 an edge and 1 a vertex named
            // by RefId1, 0 nothing.
            f->data.S4 = 3;
            Points(f, {0, 0, 0}, {0.3, 0.2, 0.5});
        }
        if (c.taper) {
            // XAxis holds the draft direction; with the base point at z = -1 the bottom outline
            // stays and the sides lean in above it.
            f->data.XAxis = Pt3D(0, 0, 1);
            Points(f, {0, 0, -1}, {0, 0, -1});
        }
        ASSERT_EQ(c.op(cube, f), 1) << (boxes.empty() ? "" : boxes[0].message);
        EXPECT_NEAR(VolumeOf(f), c.volume, 1e-5);
        EXPECT_EQ(Faces(BodyOf(f)).size(), 6u);
        EXPECT_NEAR(VolumeOf(cube), 8, 1e-9);
        // The bottom face is the parent's bottom face.
        EXPECT_EQ(FaceIdAt(f, {0, 0, -1}), FaceIdAt(cube, {0, 0, -1}));
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LocalOps, UntouchedFacesKeepTheParentsIdsThroughTaperAndRemoval) {
    SolidClass* cube = Cube();
    const auto before = IdsByPlace(cube);
    // A draft lists its faces in its own order: ids must follow the faces, not the positions.
    SolidClass* taper = Feature(cube, {{0, 1, 0}, {1, 0, 0}}, 3);
    taper->data.XAxis = Pt3D(0, 0, 1);
    Points(taper, {0, 0, -1}, {0, 0, -1});
    ASSERT_EQ(GEI_SolidTaper(cube, taper), 1);
    // Tapering narrows the untouched sides at the top only; their lower edges still have full
    // length, so their boxes and middles stay and the lookup by place still finds them.
    for (Pt3D p : {Pt3D(-1, 0, 0), Pt3D(0, -1, 0), Pt3D(0, 0, -1)}) {
        SCOPED_TRACE(p.x + 10 * p.y + 100 * p.z);
        EXPECT_EQ(FaceIdAt(taper, p), FaceIdAt(cube, p));
    }
    // Sorted, because face lists may come in different orders: equal lists then mean that the
    // tapered faces kept their ids too, with none lost or added.
    std::vector<long> taperIds = gei_test::Ids(Faces(BodyOf(taper)));
    std::sort(taperIds.begin(), taperIds.end());
    std::vector<long> cubeIds = gei_test::Ids(Faces(BodyOf(cube)));
    std::sort(cubeIds.begin(), cubeIds.end());
    EXPECT_EQ(taperIds, cubeIds);

    // A hole removed: the six faces of the block keep theirs.
    SolidClass* holed = Cube();
    BODY* pin = gei_test::Cylinder(0.4, -2, 2);
    // The tool comes first and the second body takes the result. The pin runs from z = -2 to 2,
    // past both ends of the cube, so the cut goes right through.
    ASSERT_TRUE(api_subtract(pin, BodyOf(holed)).ok());
    // Numbered after the cut, so that the hole's wall has its id before the map and the records
    // read it.
    GEI_SetEdgeFaceID(BodyOf(holed), 0);
    const auto holedIds = IdsByPlace(holed);
    ASSERT_EQ(Faces(BodyOf(holed)).size(), 7u);
    SolidClass* removal = Feature(holed, {{0, 0, 0}}, 0);
    ASSERT_EQ(GEI_SolidRemoveFace(holed, removal), 1);
    EXPECT_NEAR(VolumeOf(removal), 8, 1e-6);
    ASSERT_EQ(Faces(BodyOf(removal)).size(), 6u);
    // A face whose middle has moved is missing from the older map, and at() then throws, so this
    // checks place and id together.
    for (const auto& [place, id] : IdsByPlace(removal))
        EXPECT_EQ(id, holedIds.at(place));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LocalOps, RefusalsKeepTheFeatureBodyAndSayWhy) {
    SolidClass* cube = Cube();
    struct Case {
        const char* name;
        short (*op)(SolidClass*, SolidClass*);
        Pt3D face;
        double value;
        bool modeler;        // the modeler's message, which names the feature
        std::string message; // else this message
    };
    // Without the top, the four upright sides run on in parallel and never meet, so the body
    // cannot be closed. The point (5, 5, 5) is the centre of no face of the cube.
    const Case cases[] = {
        {"a removal that opens the body",
         &GEI_SolidRemoveFace,
         {0, 0, 1},
         0,
         false,
         GEI_String(31)},
        {"an offset of 0", &GEI_SolidOffsetFace, {0, 0, 1}, 0, true, ""},
        {"an offset without a face", &GEI_SolidOffsetFace, {5, 5, 5}, 1, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // The feature starts with a body of volume 1, so a body kept after a refusal can be told
        // from the cube's 8.
        SolidClass* f = MakeSolid("feature", gei_test::Block(1, 1, 1));
        const long id = FaceIdAt(cube, c.face);
        // A failed lookup is recorded as id 999 rather than as -1, so the operation gets a record
        // whose face it cannot find.
        f->SetMiscClass(3, id == -1 ? 999 : id, 0, c.value);
        ASSERT_EQ(c.op(cube, f), 0);
        EXPECT_NEAR(VolumeOf(f), 1, 1e-9);
        ASSERT_EQ(boxes.size(), 1u);
        // Under the feature's kind; this string table names none, so under the modeler's title.
        EXPECT_EQ(boxes[0].title, GEI_String(1));
        if (c.modeler) {
            // The real reason, never "no error".
            EXPECT_NE(boxes[0].message.find(find_err_mess(BAD_ARGUMENT)), std::string::npos);
            EXPECT_NE(boxes[0].message.find("feature"), std::string::npos);
        } else {
            EXPECT_EQ(boxes[0].message, c.message);
        }
    }
}

// Each face takes its own record's angle: two opposite sides of 5 and 10 degrees take wedges of
// 4 tan 5 and 4 tan 10 off the cube, and a side of angle 0 stays upright.
TEST_F(LocalOps, EachTaperedFaceTakesItsOwnAngle) {
    SolidClass* cube = Cube();
    SolidClass* f = MakeSolid("taper");
    const double angles[3] = {5, 10, 0};
    const Pt3D sides[3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}};
    for (int i = 0; i < 3; ++i)
        f->SetMiscClass(3, FaceIdAt(cube, sides[i]), 0, angles[i]);
    f->data.XAxis = Pt3D(0, 0, 1);
    Points(f, {0, 0, -1}, {0, 0, -1});
    ASSERT_EQ(GEI_SolidTaper(cube, f), 1) << (boxes.empty() ? "" : boxes[0].message);
    const double t10 = std::tan(10 * 0.017453292519943295);
    // Each wedge is 2 long and 2 high, and 2 tan a wide at the top: 2 * 2 * 2 tan a / 2 = 4 tan a.
    // Here 8 - 0.349955 - 0.705308 = 6.944737.
    EXPECT_NEAR(VolumeOf(f), 8 - 4 * kTan5 - 4 * t10, 1e-6);
    EXPECT_NE(FaceIdAt(f, {0, 1, 0}), -1) << "the upright side is where it was";
    EXPECT_EQ(FaceIdAt(f, {0, 1, 0}), FaceIdAt(cube, {0, 1, 0}));
}

TEST_F(LocalOps, ZeroTaperFollowsTheParentsCurrentBody) {
    SolidClass* cube = Cube();
    SolidClass* f = Feature(cube, {{1, 0, 0}}, 0);
    // The feature holds a block of volume 1 beforehand: the answer 8 shows that even an angle of 0
    // takes the parent's shape again instead of keeping the old result.
    GEI_AssignBody(f, gei_test::Block(1, 1, 1), 0);
    ASSERT_EQ(GEI_SolidTaper(cube, f), 1);
    EXPECT_NEAR(VolumeOf(f), 8, 1e-9);
    // A copy, not the parent's body shared between two owners.
    EXPECT_NE(BodyOf(f), BodyOf(cube));
}

// Match face: the cube's top takes the surface of a face of another solid (a top, a bottom
// facing the other way, which the retry reverses, or a drum's round); a round the cube's sides
// cannot reach is the modeler's refusal, told under the feature's name.
TEST_F(LocalOps, AMatchedFaceTakesTheTargetsPlane) {
    // Centred on the origin and then moved, the block stands from z = 1 to 2, which gives both a
    // top above the cube and a bottom level with the cube's own top.
    BODY* raised = gei_test::Block(1, 1, 1);
    ASSERT_TRUE(api_apply_transf(raised, translate_transf(SPAvector(5, 0, 1.5))).ok());
    SolidClass* other = MakeSolid("other", raised);
    BODY* rod = gei_test::Cylinder(1, 0, 2);
    ASSERT_TRUE(api_apply_transf(rod, translate_transf(SPAvector(5, 0, 0))).ok());
    SolidClass* round = MakeSolid("round", rod);
    // A drum of radius 3 lying along x with its top at z = 1: the cube's top takes its round.
    BODY* lying = nullptr;
    ASSERT_TRUE(api_solid_cylinder_cone(SPAposition(3, 0, -2), SPAposition(7, 0, -2), 3, 3, 3,
                                        nullptr, lying)
                    .ok());
    SolidClass* drum = MakeSolid("drum", lying);
    // Over y in [-1, 1] the top stands at -2 + sqrt(9 - y^2), 1 above the bottom at -1.
    const double kDrumTop = 2 * -1 + std::sqrt(8.0) + 9 * std::asin(1.0 / 3);
    struct Case {
        const char* name;
        SolidClass* target;
        Pt3D at; // on the target face
        short result;
        double volume;
    };
    // Top raised to z = 2: 4 * 3 = 12. Bottom at z = 1: the cube's height is unchanged, 8. Drum:
    // sqrt(9 - y^2) summed over y from -1 to 1 is sqrt(8) + 9 asin(1/3) = 5.886959; the axis lies
    // 1 below the cube's floor, which takes off 1 * 2 and leaves 3.886959, and a length of 2 gives
    // 7.77392.
    const Case cases[] = {
        {"a top", other, {5, 0, 2}, 1, 12},
        {"a bottom", other, {5, 0, 1}, 1, 8},
        {"a round side it cannot reach", round, {5, 0, 1}, 0, 8},
        {"a drum's top", drum, {5, 0, -2}, 1, 2 * kDrumTop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        SolidClass* cube = Cube();
        SolidClass* f = MakeSolid("match");
        // The target solid is not an argument of the operation, so it is reached through its link
        // to the feature. RefId1 names the face to change on the parent, RefId2 the face on the
        // target whose surface it takes.
        LINK_AddPCLink(cube, f, 92, 0, LINK_CLASS_NORMAL);
        LINK_AddPCLink(c.target, f, 92, 0, LINK_CLASS_NORMAL);
        f->data.RefId1 = FaceIdAt(cube, {0, 0, 1});
        f->data.RefId2 = FaceIdAt(c.target, c.at);
        ASSERT_EQ(GEI_SolidTweakFace(cube, f), c.result);
        if (c.result) {
            EXPECT_TRUE(boxes.empty()) << boxes[0].message;
            EXPECT_NEAR(VolumeOf(f), c.volume, 1e-6);
            EXPECT_EQ(FaceIdAt(f, {0, 0, -1}), FaceIdAt(cube, {0, 0, -1}));
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].message.find("match"), std::string::npos);
        }
        EXPECT_NEAR(VolumeOf(cube), 8, 1e-9);
    }
}

// The 2-cube [-1, 1]^3 with a hole of radius 0.4 through it along z.
BODY* HoledCube() {
    BODY* b = gei_test::Block(2, 2, 2);
    EXPECT_TRUE(api_subtract(gei_test::Cylinder(0.4, -2, 2), b).ok());
    return b;
}

// Curved faces move as planar ones do: the hole and a rod's side go sideways, the faces about
// them meeting them where they now stand.
TEST_F(LocalOps, CurvedFacesMoveWithTheirFeature) {
    const double pi = 3.14159265358979323846;
    struct Case {
        const char* name;
        BODY* (*make)();
        Pt3D face, move;
        double volume;
    };
    // Moving these faces sideways keeps the volume: the hole, shifted to (0.3, 0.2), reaches only
    // to x = 0.7 and stays inside the cube, 8 - 1.005310 = 6.994690; the rod stays pi * 1 * 1 * 2
    // = 6.283185.
    const Case cases[] = {
        {"a hole", &HoledCube, {0, 0, 0}, {0.3, 0.2, 0}, 8 - pi * 0.16 * 2},
        {"a rod's side",
         [] { return gei_test::Cylinder(1, 0, 2); },
         {0, 0, 1},
         {0.5, 0, 0},
         pi * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        SolidClass* parent = MakeSolid("parent", c.make());
        SolidClass* f = Feature(parent, {c.face}, 0);
        f->data.S4 = 3;
        Points(f, {1, 1, 1}, Pt3D(1, 1, 1) + c.move);
        ASSERT_EQ(GEI_SolidMoveFace(parent, f), 1) << (boxes.empty() ? "" : boxes[0].message);
        EXPECT_TRUE(boxes.empty());
        EXPECT_NEAR(VolumeOf(f), c.volume, 1e-6);
        EXPECT_EQ(FaceIdAt(f, c.face + c.move), FaceIdAt(parent, c.face)) << "the face moved";
        EXPECT_NEAR(VolumeOf(parent), c.volume, 1e-6);
    }
}

TEST_F(LocalOps, RejectedFaceMovesRetryAndPutTheOptionsBack) {
    // The hole moved out through the cube's side.
    SolidClass* cyl = MakeSolid("holed", HoledCube());
    SolidClass* f = MakeSolid("move");
    for (ENTITY* face : Faces(BodyOf(cyl)))
        if ((Centre(face) - Pt3D(0, 0, 0)).length() < 1e-6)
            f->SetMiscClass(3, GEI_GetId(face), 0, 0);
    ASSERT_EQ(f->MiscCount(), 1);
    f->data.S4 = 3;
    // Three units along x puts the hole's wall beyond the cube's side at x = 1, where the faces
    // about it cannot meet it.
    Points(f, {0, 0, 0}, {3, 0, 0});
    EXPECT_EQ(GEI_SolidMoveFace(cyl, f), 0);
    // However many attempts were made, one alert is raised, and the kernel options must be back at
    // 0 and 1, or later operations would run with the retry's settings.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].message.find(find_err_mess(ALGORITHM_FAILED)), std::string::npos);
    // Started at -1, a value neither check accepts, so an option that could not be read fails the
    // test.
    int repair = -1, check = -1;
    api_get_int_option("lop_repair_self_int", repair);
    api_get_int_option("lop_check_invert", check);
    EXPECT_EQ(repair, 0);
    EXPECT_EQ(check, 1);
    // No move kind: nothing, no alert.
    boxes.clear();
    f->data.S4 = 0;
    EXPECT_EQ(GEI_SolidMoveFace(cyl, f), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LocalOps, AnEdgeMoveRebuildsTheFacesAround) {
    struct Case {
        const char* name;
        short kind;
        double volume;
    };
    // The top edge at y = 1 raised by 1: the faces about it become a wedge of 2 x 2 x 1 / 2
    // on the cube.
    const Case cases[] = {{"edge", 2, 10.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* cube = Cube();
        SolidClass* f = MakeSolid("move");
        f->data.S4 = c.kind;
        long edgeId = -1;
        // An edge is found as a face is, by the middle of its box: the one along x at y = 1, z = 1
        // has its middle at (0, 1, 1). It is passed in RefId1, and the feature has no face
        // records.
        for (ENTITY* e : gei_test::Edges(BodyOf(cube)))
            if ((Centre(e) - Pt3D(0, 1, 1)).length() < 1e-6) edgeId = GEI_GetId(e);
        ASSERT_NE(edgeId, -1);
        f->data.RefId1 = edgeId;
        Points(f, {0, 0, 0}, {0, 0, 1});
        ASSERT_EQ(GEI_SolidMoveFace(cube, f), 1) << (boxes.empty() ? "" : boxes[0].message);
        EXPECT_NEAR(VolumeOf(f), c.volume, 1e-6);
    }
}

TEST_F(LocalOps, AVertexMoveOverAnArcFailsWithErrorOne) {
    SolidClass* cyl = MakeSolid("cylinder", gei_test::Cylinder(1, 0, 2));
    SolidClass* f = MakeSolid("vertex move", gei_test::Block(1, 1, 1));
    f->data.S4 = 1;
    f->data.RefId1 = 0;
    Points(f, {0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(GEI_SolidMoveFace(cyl, f), 0);
    // Shown by the rebuild without a name, then by the move naming the feature.
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes.back().message.find(find_err_mess(API_FAILED)), 0u);
    EXPECT_NE(boxes.back().message.find("vertex move"), std::string::npos);
    EXPECT_NEAR(VolumeOf(f), 1, 1e-9);
}

TEST_F(LocalOps, PartingLineByCurvesDraftsBothSides) {
    // One half of the cube, 1 high: 2 x 2 at the parting line and 2 + 2 tan 5 = 2.174977 square at
    // the end. By the frustum rule (A + B + sqrt(A B)) / 3 that is (4 + 4.730526 + 4.349955) / 3 =
    // 4.360160.
    const double frustum = (4 + std::pow(2 + 2 * kTan5, 2) + 2 * (2 + 2 * kTan5)) / 3;
    struct Case {
        const char* name;
        double second;
        double volume;
    };
    // Both halves drafted give 8.720320; with the second angle at 0 the lower half stays a plain 2
    // x 2 x 1 block, 4 + 4.360160 = 8.360160.
    const Case cases[] = {{"both sides", 5, 2 * frustum}, {"upper side only", 0, 4 + frustum}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* cube = Cube();
        SolidClass* f = MakeSolid("parting");
        f->data.XAxis = Pt3D(0, 0, 1);
        f->data.D1 = 5;
        f->data.D2 = c.second;
        Points(f, {0, 0, 0}, {0, 0, 0});
        kvoList curves;
        const Pt3D ring[5] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}};
        for (int i = 0; i < 4; ++i)
            curves.Add(Line(ring[i], ring[i + 1]));
        ASSERT_EQ(GEI_SolidPartingLine(cube, &curves, nullptr, f), 1)
            << (boxes.empty() ? "" : boxes[0].message);
        EXPECT_NEAR(VolumeOf(f), c.volume, 1e-5);
    }
    // Curves off the block give no parting edge.
    SolidClass* cube = Cube();
    SolidClass* f = MakeSolid("parting");
    f->data.XAxis = Pt3D(0, 0, 1);
    f->data.D1 = 5;
    kvoList curves;
    curves.Add(Line({5, 5, 0}, {6, 5, 0}));
    EXPECT_EQ(GEI_SolidPartingLine(cube, &curves, nullptr, f), 0);
    // The alerts were not cleared in this test, so a count of 1 also shows that the two good cases
    // raised nothing.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].message, GEI_String(32));
    EXPECT_EQ(boxes[0].title, GEI_String(33));
}

TEST_F(LocalOps, PartingLineByCurvesFindsItsEdgesOnAPlacedBody) {
    // The 2-cube placed by its body's transform (as the tools place their primitives) or with
    // the placement folded into its geometry; the loop drawn round its middle in the drawing.
    const double frustum = (4 + std::pow(2 + 2 * kTan5, 2) + 2 * (2 + 2 * kTan5)) / 3;
    struct Case {
        const char* name;
        SPAtransf placement;
        bool folded;
        Pt3D middle;
    };
    // The product applies its left factor first: turned about the origin, then lifted, the cube
    // has its middle at (0, 0, 1). The other order would swing the lifted middle round to y = 1 or
    // -1.
    const Case cases[] = {
        {"lifted onto the ground", translate_transf(SPAvector(0, 0, 1)), false, {0, 0, 1}},
        {"moved along x", translate_transf(SPAvector(3, 0, 0)), false, {3, 0, 0}},
        {"turned on its side and lifted",
         rotate_transf(M_PI / 2, SPAvector(1, 0, 0)) * translate_transf(SPAvector(0, 0, 1)),
         false,
         {0, 0, 1}},
        {"lifted, folded into the geometry", translate_transf(SPAvector(0, 0, 1)), true, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        BODY* block = gei_test::Block(2, 2, 2);
        ASSERT_TRUE(api_apply_transf(block, c.placement).ok());
        SolidClass* cube = MakeSolid("cube", block);
        if (c.folded) {
            ASSERT_EQ(GEI_PushTransforms(cube), 1);
        }
        SPAtransf placed;
        GEI_GetXForm(BodyOf(cube), &placed);
        // Folding moves the placement into the geometry and leaves the body's own transform as
        // identity, so the cases cover both ways of storing a placed shape.
        EXPECT_EQ(placed.identity(), c.folded);
        SolidClass* f = MakeSolid("parting");
        f->data.XAxis = Pt3D(0, 0, 1);
        f->data.D1 = 5;
        f->data.D2 = 5;
        Points(f, {0, 0, 0}, {0, 0, 0});
        kvoList curves;
        const Pt3D m = c.middle;
        const Pt3D ring[5] = {m + Pt3D(-1, -1, 0), m + Pt3D(1, -1, 0), m + Pt3D(1, 1, 0),
                              m + Pt3D(-1, 1, 0), m + Pt3D(-1, -1, 0)};
        for (int i = 0; i < 4; ++i)
            curves.Add(Line(ring[i], ring[i + 1]));
        ASSERT_EQ(GEI_SolidPartingLine(cube, &curves, nullptr, f), 1)
            << (boxes.empty() ? "" : boxes[0].message);
        EXPECT_NEAR(VolumeOf(f), 2 * frustum, 1e-5);
        // Both ends widened away from the parting line, which stays where it was drawn.
        SPAbox box;
        ASSERT_TRUE(api_get_entity_box(BodyOf(f), box).ok());
        EXPECT_NEAR(box.mid().x(), m.x, 1e-6);
        EXPECT_NEAR(box.mid().z(), m.z, 1e-6);
        // Each of the two opposite sides leans out by tan 5 over the half height of 1, so 2 + 2 *
        // 0.087489 = 2.174977.
        EXPECT_NEAR(box.high().x() - box.low().x(), 2 + 2 * kTan5, 1e-6);
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(LocalOps, PartingLineBySurfaceDraftsTheFacesOfEachNewEdge) {
    SolidClass* cube = Cube();
    FACE* face = nullptr;
    // The sheet reaches from -3 to 3 at z = 0, beyond the cube on every side, so it cuts all four
    // sides right across.
    ASSERT_TRUE(api_face_plane(SPAposition(-3, -3, 0), 6, 6, nullptr, face).ok());
    BODY* sheet = nullptr;
    ASSERT_TRUE(api_mk_by_faces(nullptr, 1, &face, sheet).ok());
    ASurfClass* surface = Make<ASurfClass>();
    GEI_AssignBody(surface, sheet, 0);
    SolidClass* f = MakeSolid("parting");
    f->data.XAxis = Pt3D(0, 0, 1);
    f->data.D1 = 5;
    f->data.D2 = 5;
    ASSERT_EQ(GEI_SolidPartingLine(cube, nullptr, surface, f), 1)
        << (boxes.empty() ? "" : boxes[0].message);
    // Both halves drafted: the volume changed, the faces split at the parting line.
    EXPECT_GT(std::fabs(VolumeOf(f) - 8), 0.1);
    // Top and bottom stay whole and the four sides are halved: 2 + 4 * 2 = 10.
    EXPECT_EQ(Faces(BodyOf(f)).size(), 10u);
    EXPECT_NEAR(VolumeOf(cube), 8, 1e-9);
}

TEST_F(LocalOps, SameEdgeNeedsMatchingMiddles) {
    EDGE* a = nullptr;
    EDGE* b = nullptr;
    EDGE* c = nullptr;
    ASSERT_TRUE(api_mk_ed_line(SPAposition(0, 0, 0), SPAposition(1, 0, 0), a).ok());
    ASSERT_TRUE(api_mk_ed_line(SPAposition(0, 0, 0), SPAposition(1, 0, 0), b).ok());
    ASSERT_TRUE(api_mk_ed_line(SPAposition(0, 2e-5, 0), SPAposition(1, 2e-5, 0), c).ok());
    Keep(a);
    Keep(b);
    Keep(c);
    EXPECT_EQ(IsSameEdge(a, b), 1);
    EXPECT_EQ(IsSameEdge(a, c), 0);
    EXPECT_EQ(IsSameEdge(a, nullptr), 0);
}

} // namespace

namespace {

using namespace curves_test;
using gei_test::Faces;

class Shells : public CurvesTest {
protected:
    void TearDown() override {
        // The slot outlives the test, and a test may leave in it a function that refers to its own
        // locals; emptied here, it cannot be called by a later test.
        GEI_ShellAttemptSeamSlot() = nullptr;
        CurvesTest::TearDown();
    }
    SolidClass* Cube() { return MakeSolid("cube", gei_test::Block(2, 2, 2)); }
    // A shell feature of the default thickness with records (face centre, thickness, open).
    struct Rec {
        Pt3D centre;
        double thickness;
        short open;
    };
    SolidClass* Shell(SolidClass* parent, double t, std::initializer_list<Rec> recs) {
        SolidClass* s = MakeSolid("shell");
        s->data.D1 = t;
        for (const Rec& r : recs) {
            const long id = FaceIdAt(parent, r.centre);
            EXPECT_NE(id, -1);
            // Kind 4 gives a face its own thickness and kind 10 its open flag; a face without
            // records gets D1. In these tests a thickness of 0 is what opens a face: each open top
            // is recorded with 0 and flag 0.
            s->SetMiscClass(4, id, 0, r.thickness);
            s->SetMiscClass(10, id, r.open, 0);
        }
        return s;
    }
    ASurfClass* Sheet(double w, double h) {
        FACE* face = nullptr;
        EXPECT_TRUE(api_face_plane(SPAposition(0, 0, 0), w, h, nullptr, face).ok());
        BODY* sheet = nullptr;
        EXPECT_TRUE(api_mk_by_faces(nullptr, 1, &face, sheet).ok());
        ASurfClass* a = Make<ASurfClass>();
        a->SetName("sheet");
        GEI_AssignBody(a, sheet, 0);
        return a;
    }
    static void ExpectLopDefaults() {
        int repair = -1, check = -1;
        api_get_int_option("lop_repair_self_int", repair);
        api_get_int_option("lop_check_invert", check);
        EXPECT_EQ(repair, 0);
        EXPECT_EQ(check, 1);
    }
};

TEST_F(Shells, OneThicknessSeveralThicknessesAndTheScaledRetry) {
    struct Case {
        const char* name;
        double bottom; // the bottom face's own thickness (0: none of its own)
        int failFirst; // attempts the modeler refuses before one runs
        double volume;
        size_t faces;
    };
    // Outer block less cavity, the top open: 8 - 1.8 * 1.8 * 1.9 = 1.844; with a bottom of 0.3 the
    // cavity is only 1.7 deep and 2.492 is left. The 11 faces are five outside, five inside and
    // the rim.
    const Case cases[] = {
        {"one thickness", 0, 0, 1.844, 11},
        {"multi-wall", 0.3, 0, 8 - 1.8 * 1.8 * 1.7, 11},
        {"third attempt", 0, 2, 1.844, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int ran = 0;
        // Asked with the attempt's number, counted from 0; false makes that attempt count as
        // refused. With failFirst at 2, attempts 0 and 1 are turned down, 2 runs, and ran ends at
        // 2.
        GEI_ShellAttemptSeamSlot() = [&](int attempt) {
            ran = attempt;
            return attempt >= c.failFirst;
        };
        SolidClass* cube = Cube();
        SolidClass* shell = c.bottom == 0
                                ? Shell(cube, 0.1, {{{0, 0, 1}, 0, 0}})
                                : Shell(cube, 0.1, {{{0, 0, 1}, 0, 0}, {{0, 0, -1}, c.bottom, 0}});
        const double resabs = SPAresabs;
        ASSERT_EQ(GEI_ShellSolid(cube, shell), 1) << (boxes.empty() ? "" : boxes[0].message);
        EXPECT_NEAR(VolumeOf(shell), c.volume, 1e-5);
        EXPECT_EQ(Faces(BodyOf(shell)).size(), c.faces);
        if (c.bottom == 0) {
            EXPECT_EQ(ran, c.failFirst);
        }
        // The modeler's global tolerance must be back at the value read before the call, whichever
        // attempt succeeded.
        EXPECT_EQ(double(SPAresabs), resabs);
        ExpectLopDefaults();
        // The untouched bottom keeps the parent's id.
        EXPECT_EQ(FaceIdAt(shell, {0, 0, -1}), FaceIdAt(cube, {0, 0, -1}));
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Shells, ABlockWithAHoleThroughItIsHollowedAroundTheHole) {
    struct Case {
        const char* name;
        double t;
        bool openTop;
    };
    // Thick walls round the hole run into the side walls: the walls are joined another way.
    const Case cases[] = {{"thin walls", 0.25, true},
                          {"walls round the hole meet the sides", 0.6, true},
                          {"closed round a void", 0.6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* block = gei_test::Block(4, 3, 2);
        ASSERT_TRUE(api_subtract(gei_test::Cylinder(0.5, -2, 2), block).ok());
        SolidClass* parent = MakeSolid("drilled", block);
        SolidClass* shell =
            c.openTop ? Shell(parent, c.t, {{{0, 0, 1}, 0, 0}}) : Shell(parent, c.t, {});
        ASSERT_EQ(GEI_ShellSolid(parent, shell), 1) << (boxes.empty() ? "" : boxes[0].message);
        // The cavity: the box within the walls less the tube round the hole, as far as the box
        // reaches across it.
        const double r = 0.5 + c.t, halfY = 1.5 - c.t;
        double tube = kPi * r * r;
        // The tube reaches past the cavity's side walls when r > halfY: t = 0.6 gives 1.1 against
        // 0.9, t = 0.25 gives 0.75 against 1.25. The two segments beyond them are taken off, each
        // r^2 acos(h / r) - h sqrt(r^2 - h^2) with h = halfY. Along x the cavity reaches 2 - 0.6 =
        // 1.4, so nothing is cut there.
        if (r > halfY)
            tube -= 2 * (r * r * std::acos(halfY / r) - halfY * std::sqrt(r * r - halfY * halfY));
        // An open top costs one wall of height, a closed shell two: for t = 0.6, 2 - 0.6 = 1.4
        // against 2 - 1.2 = 0.8.
        const double depth = c.openTop ? 2 - c.t : 2 - 2 * c.t;
        const double cavity = ((4 - 2 * c.t) * (3 - 2 * c.t) - tube) * depth;
        EXPECT_NEAR(VolumeOf(shell), 24 - kPi * 0.25 * 2 - cavity, 1e-4);
        EXPECT_EQ(FaceIdAt(shell, {0, 0, -1}), FaceIdAt(parent, {0, 0, -1})) << "the bottom";
        ExpectLopDefaults();
    }
    EXPECT_TRUE(boxes.empty());
}

// An L bracket with every edge rounded: thin walls hold about the closed faces' area times the
// thickness, whichever face is open. (The offset algorithm hands back nearly the whole solid
// when the end is open; that is refused and the walls are made another way.)
TEST_F(Shells, ThinWallsOfARoundedBracketHoldTheirFacesAreaTimesTheirThickness) {
    // The base fills x 0 to 4 and the upright x 0 to 0.5, both y 0 to 3 and up from z = 0, so they
    // overlap in the corner and the union, held in base, is one L.
    BODY* base = gei_test::Block(4, 3, 0.5);
    ASSERT_TRUE(api_apply_transf(base, translate_transf(SPAvector(2, 1.5, 0.25))).ok());
    BODY* upright = gei_test::Block(0.5, 3, 3);
    ASSERT_TRUE(api_apply_transf(upright, translate_transf(SPAvector(0.25, 1.5, 1.5))).ok());
    ASSERT_TRUE(api_unite(upright, base).ok());
    ENTITY_LIST edges;
    ASSERT_TRUE(api_get_edges(base, edges).ok());
    ASSERT_TRUE(api_blend_edges(edges, 0.1).ok());
    SolidClass* bracket = MakeSolid("bracket", base);
    double all = 0;
    double achieved = 0;
    ASSERT_TRUE(api_ent_area(base, 1e-6, all, achieved).ok());
    struct Case {
        const char* name;
        Pt3D open;
    };
    const Case cases[] = {{"the upright's top open", {0.25, 1.5, 3}}, {"an end open", {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pt3D open = c.open;
        FACE* face = nullptr;
        for (ENTITY* f : Faces(base)) {
            const Pt3D at = Centre(f);
            // An x of 0 marks the second case, whose point is no face centre: it takes the face
            // whose middle lies at y = 0, the L-shaped end, since the rounding strips beside it
            // have theirs further in. The true centre then replaces the mark, because Shell looks
            // the face up by it.
            if (c.open.x == 0 ? std::fabs(at.y) < 1e-6 : (at - c.open).length() < 1e-6) {
                open = at;
                face = static_cast<FACE*>(f);
            }
        }
        ASSERT_NE(face, nullptr);
        double opened = 0;
        ASSERT_TRUE(api_ent_area(face, 1e-6, opened, achieved).ok());
        SolidClass* shell = Shell(bracket, 0.05, {{open, 0, 0}});
        ASSERT_EQ(GEI_ShellSolid(bracket, shell), 1) << (boxes.empty() ? "" : boxes[0].message);
        EXPECT_NEAR(VolumeOf(shell), (all - opened) * 0.05, 0.1 * (all - opened) * 0.05);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Shells, FailuresAreReportedAndAnswerZero) {
    // Every attempt refused: one report, options back.
    GEI_ShellAttemptSeamSlot() = [](int) { return false; };
    SolidClass* cube = Cube();
    SolidClass* shell = Shell(cube, 0.1, {{{0, 0, 1}, 0, 0}});
    EXPECT_EQ(GEI_ShellSolid(cube, shell), 0);
    EXPECT_EQ(boxes.size(), 1u);
    ExpectLopDefaults();
    // A shell of a parent without a body is a failure.
    SolidClass* empty = MakeSolid("empty");
    SolidClass* multi = MakeSolid("multi");
    multi->data.D1 = 0.1;
    // Written directly because Shell looks faces up in the parent's body, and this parent has
    // none.
    multi->SetMiscClass(4, 1, 0, 0.2);
    EXPECT_EQ(GEI_ShellSolid(empty, multi), 0);
}

TEST_F(Shells, ThickenedSheetsFacesAndSolids) {
    struct Case {
        const char* name;
        bool sheet;
        short side;
        double t;
        Pt3D face; // picked face centre of a solid, (9, 9, 9) for none
        double volume;
    };
    // Sheets: 2 * 3 * 0.25 = 1.5 on whichever side. Without a picked face all six faces of the
    // cube move in by 0.1: 1.8^3 = 5.832. With the top picked only that face moves: 4 * 2.5 = 10
    // or 4 * 1.5 = 6.
    const Case cases[] = {
        {"sheet", true, 1, 0.25, {9, 9, 9}, 1.5},
        {"sheet both sides", true, 3, 0.25, {9, 9, 9}, 1.5},
        {"sheet other side", true, 2, 0.25, {9, 9, 9}, 1.5},
        {"solid shrunk", false, 1, -0.1, {9, 9, 9}, 5.832},
        {"face thickened", false, 1, 0.5, {0, 0, 1}, 10},
        {"face cut out", false, 1, -0.5, {0, 0, 1}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* f = MakeSolid("thicken");
        f->data.D1 = c.t;
        f->data.S1 = c.side;
        EntData* input = nullptr;
        if (c.sheet) {
            input = Sheet(2, 3);
        } else {
            SolidClass* cube = Cube();
            // An id of 0 picks no face, and the whole solid is offset.
            f->data.RefId1 = c.face.x == 9 ? 0 : FaceIdAt(cube, c.face);
            input = cube;
        }
        ASSERT_EQ(GEI_SheetThicken(input, f), 1) << (boxes.empty() ? "" : boxes[0].message);
        EXPECT_NEAR(VolumeOf(f), c.volume, 1e-5);
        if (c.sheet) {
            SPAbox box;
            ASSERT_TRUE(api_get_entity_box(BodyOf(f), box).ok());
            // Side 1 goes up from the sheet's plane, side 2 down by the full 0.25, and side 3
            // splits it, 0.125 each way.
            const double low = c.side == 3 ? -0.125 : c.side == 2 ? -0.25 : 0;
            EXPECT_NEAR(box.low().z(), low, 1e-6);
        }
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Shells, ThinFeatureSweepsAndThickensAnOpenProfile) {
    struct Case {
        short side;
        double low; // the slab's lowest y
    };
    for (const Case& c : {Case{1, -0.05}, Case{2, 0}, Case{3, -0.1}}) {
        SCOPED_TRACE(c.side);
        SolidClass* f = MakeSolid("thin");
        f->data.D1 = 1;   // sweep length
        f->data.D2 = 0.1; // wall
        f->data.D7 = 1;   // along z
        f->data.S1 = c.side;
        kvoList curves;
        curves.Add(Line({0, 0, 0}, {2, 0, 0}));
        ASSERT_EQ(GEI_SolidThinFeature(&curves, f), 1) << (boxes.empty() ? "" : boxes[0].message);
        // The line, 2 long, sweeps 1 along z into a sheet in the plane y = 0, and the wall of 0.1
        // is added across it: 2 * 1 * 0.1 = 0.2.
        EXPECT_NEAR(VolumeOf(f), 0.2, 1e-6);
        SPAbox box;
        ASSERT_TRUE(api_get_entity_box(BodyOf(f), box).ok());
        EXPECT_NEAR(std::fabs(box.high().y() - box.low().y()), 0.1, 1e-6);
    }
    kvoList none;
    EXPECT_EQ(GEI_SolidThinFeature(&none, MakeSolid("thin")), 0);
}

} // namespace

namespace {

using namespace curves_test;

using Deformations = CurvesTest;

TEST_F(Deformations, StretchTwistAndBendRebuildTheFeatureFromItsParent) {
    // The bar's middle line keeps its length, so a quarter turn of 8 needs the radius 8 / (pi / 2)
    // = 5.092958.
    constexpr double kRadius = 8 / (kPi / 2); // a quarter turn over 8
    struct Case {
        const char* name;
        short (*op)(SolidClass*, SolidClass*);
        bool bar;         // the parent: a bar 8 long along x from 0, else the 2-cube
        Pt3D points[2];   // the feature's first two defining points
        double values[3]; // parameter values 1 to 3
        short option;     // option word 1
        double volume;
    };
    // Wrapped so that the call fits the table's two-argument pointer type; the unary plus in the
    // table turns the lambda, which captures nothing, into a plain function pointer.
    auto bend = [](SolidClass* p, SolidClass* f) { return GEI_BendSolid(p, f); };
    // Stretching by 1 makes the cube 3 high, 2 * 2 * 3 = 12. Twisting keeps the area of each
    // cross-section, so 8, and bending about the middle line keeps the bar's 8 * 0.5 * 0.5 = 2.
    const Case cases[] = {
        {"stretch by 1", &GEI_StretchSolid, false, {{0, 0, -1}, {0, 0, 1}}, {0, 1, 1}, 0, 12},
        {"twist by 45 degrees", &GEI_TwistSolid, false, {{0, 0, -1}, {0, 0, 1}}, {0, 45, 1}, 0, 8},
        {"bend from the end", +bend, true, {{0, 0, 0}, {0, 0, 0}}, {kRadius, 90, 0}, 0, 2},
        {"bend about the middle", +bend, true, {{4, 0, 0}, {4, 0, 0}}, {kRadius, 90, 0}, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* body = gei_test::Block(c.bar ? 8 : 2, c.bar ? 0.5 : 2, c.bar ? 0.5 : 2);
        if (c.bar) {
            ASSERT_TRUE(api_apply_transf(body, translate_transf(SPAvector(4, 0, 0))).ok());
        }
        SolidClass* parent = MakeSolid("parent", body);
        SolidClass* f = MakeSolid("deformed");
        f->AssignPts(c.points, 2);
        f->data.D1 = c.values[0];
        f->data.D2 = c.values[1];
        f->data.D3 = c.values[2];
        f->data.S1 = c.option;
        f->data.XAxis = Pt3D(1, 0, 0);
        f->data.YAxis = Pt3D(0, 1, 0);
        ASSERT_EQ(c.op(parent, f), 1) << (boxes.empty() ? "" : boxes[0].message);
        EXPECT_NEAR(VolumeOf(f), c.volume, 2e-3 * c.volume);
        EXPECT_NEAR(VolumeOf(parent), c.bar ? 2 : 8, 1e-9) << "the parent stays as it was";
        EXPECT_EQ(Faces(BodyOf(f)).size(), 6u);
    }
    EXPECT_TRUE(boxes.empty());

    // Two defining points in one place give no axis: one alert naming the feature, and the
    // feature keeps its body.
    SolidClass* cube = MakeSolid("cube", gei_test::Block(2, 2, 2));
    SolidClass* f = MakeSolid("deformed", gei_test::Block(1, 1, 1));
    const Pt3D same[2] = {{0, 0, 0}, {0, 0, 0}};
    f->AssignPts(same, 2);
    f->data.D2 = 45;
    f->data.D3 = 1;
    EXPECT_EQ(GEI_TwistSolid(cube, f), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].message.find("deformed"), std::string::npos);
    EXPECT_NEAR(VolumeOf(f), 1, 1e-9);
}

// The coil winds 0.5 around the line, turning 0.5 radians per unit of length, and enters the
// drawing; a curve off the drawing plane makes none and says why once.
TEST_F(Deformations, TheCoilWindsAroundTheCurveAndEntersTheDrawing) {
    EntListClass drawing;
    EntListClass* saved = thelist;
    // The coil is entered in the global list, so the test puts an empty one in its place and can
    // tell what was added; the old list comes back below.
    thelist = &drawing;
    CurveClass* made = nullptr;
    ASSERT_EQ(GEI_CurveCoil(Line({0, 0, 0}, {4, 0, 0}), &made), 1);
    ASSERT_NE(made, nullptr);
    Own(made);
    EXPECT_TRUE(boxes.empty());
    for (int i = 0; i <= 8; ++i) {
        Pt3D p, tangent;
        ASSERT_EQ(GEI_CurveEvalPoint(made, i / 8.0, &p, &tangent), 1);
        // The parameter runs from 0 to 1 over the length 4. At its start the coil stands at (0,
        // -0.5, 0); at s = 4 it has turned 2 radians and stands at (4, 0.208073, 0.454649).
        const double s = 4.0 * i / 8.0;
        EXPECT_NEAR(p.x, s, 1e-5);
        EXPECT_NEAR(p.y, -0.5 * std::cos(s / 2), 1e-5);
        EXPECT_NEAR(p.z, 0.5 * std::sin(s / 2), 1e-5);
    }
    bool listed = false;
    for (EntListElement* el = drawing.GetFirst(); el; el = el->Next())
        listed = listed || el->Data() == made;
    EXPECT_TRUE(listed);
    // The curve was handed to the fixture above, so it is taken off the local list before that
    // list ends.
    drawing.Remove(made);
    thelist = saved;

    made = nullptr;
    EXPECT_EQ(GEI_CurveCoil(Line({0, 0, 0}, {0, 0, 1}), &made), 0);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(Deformations, WarpScalesAboutTheModelOrigin) {
    BODY* b = gei_test::Block(2, 2, 2);
    ASSERT_TRUE(api_apply_transf(b, translate_transf(SPAvector(3, 0, 0))).ok());
    SolidClass* parent = MakeSolid("parent", b);
    const long top = FaceIdAt(parent, {3, 0, 1});
    SolidClass* warp = MakeSolid("warp");
    warp->data.D1 = warp->data.D2 = warp->data.D3 = 2;
    ASSERT_EQ(GEI_SolidWarp(parent, warp), 1);
    EXPECT_NEAR(VolumeOf(warp), 64, 1e-6);
    SPAbox box;
    ASSERT_TRUE(api_get_entity_box(BodyOf(warp), box).ok());
    // Scaled by 2 about the origin, x from 2 to 4 becomes 4 to 8; about the body's own centre at 3
    // it would be 1 to 5. The volume grows by 2 * 2 * 2, from 8 to 64.
    EXPECT_NEAR(box.low().x(), 4, 1e-6);
    EXPECT_NEAR(box.high().x(), 8, 1e-6);
    EXPECT_EQ(FaceIdAt(warp, {6, 0, 2}), top);
    EXPECT_NEAR(VolumeOf(parent), 8, 1e-9);
}

} // namespace

namespace {

using namespace curves_test;

class FeatureArrays : public CurvesTest {
protected:
    // A 4 x 4 x 1 plate (x, y -2 .. 2, z -0.5 .. 0.5) with a through hole of radius 0.2 at
    // (-1, -1), and an array of that hole.
    void SetUpPlate() {
        BODY* b = gei_test::Block(4, 4, 1);
        BODY* pin = gei_test::Cylinder(0.2, -1, 1);
        ASSERT_TRUE(api_apply_transf(pin, translate_transf(SPAvector(-1, -1, 0))).ok());
        ASSERT_TRUE(api_subtract(pin, b).ok());
        plate = MakeSolid("plate", b);
        GEI_SetEdgeFaceID(b, 0);
        array = MakeSolid("array");
        for (ENTITY* f : gei_test::Faces(b))
            if ((Centre(f) - Pt3D(-1, -1, 0)).length() < 1e-6)
                array->SetMiscClass(3, GEI_GetId(f), 0, 0);
        ASSERT_EQ(array->MiscCount(), 1);
    }
    // The plate's volume with n holes, each pi * 0.2^2 * 1 = 0.125664: one leaves 15.874336, six
    // 15.246018.
    static double Holes(int n) { return 16 - n * kPi * 0.04; }
    SolidClass* plate = nullptr;
    SolidClass* array = nullptr;
};

TEST_F(FeatureArrays, PatternsPlaceTheFeatureAtEachPlace) {
    struct Case {
        const char* name;
        short (*op)(SolidClass*, SolidClass*);
        short s1, s2, s3, s4;
        double d1, d2, d3;
        Pt3D p1, p2, p3, p4;
        int holes;
    };
    // Counts include the hole at (-1, -1). Linear: x = -1, 0, 1 by y = -1, 0.5 makes 6. Polar:
    // quarter turns about the centre reach all four corners. Cylindrical: three places a quarter
    // turn apart. Spherical: two steps of half a turn each way give the four corners again.
    const Case cases[] = {
        {"linear 3 x 2", &GEI_FALArray, 3, 2, 0, 0, 1, 1.5, 0, {1, 0, 0}, {0, 1, 0}, {}, {}, 6},
        {"polar 4 about the centre",
         &GEI_FAPolar,
         4,
         1,
         1,
         0,
         90,
         360,
         0,
         {0, 0, 1},
         {1, 0, 0},
         {0, 0, 0},
         {-1, -1, 0},
         4},
        {"cylindrical 3 turns",
         &GEI_FACylindrical,
         3,
         1,
         0,
         0,
         90,
         0,
         0,
         {0, 0, 1},
         {0, 0, 0},
         {},
         {},
         3},
        {"spherical 2 x 2",
         &GEI_FASpherical,
         2,
         2,
         0,
         0,
         180,
         180,
         0,
         {},
         {1, 0, 0},
         {0, 0, 0},
         {0, 0, 1},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpPlate();
        array->data.S1 = c.s1;
        array->data.S2 = c.s2;
        array->data.S3 = c.s3;
        array->data.S4 = c.s4;
        array->data.D1 = c.d1;
        array->data.D2 = c.d2;
        array->data.D3 = c.d3;
        array->data.P1 = c.p1;
        array->data.P2 = c.p2;
        array->data.P3 = c.p3;
        array->data.P4 = c.p4;
        ASSERT_EQ(c.op(plate, array), 1) << (boxes.empty() ? "" : boxes[0].message);
        EXPECT_NEAR(VolumeOf(array), Holes(c.holes), 1e-5);
        EXPECT_EQ(gei_test::Faces(BodyOf(array)).size(), size_t(6 + c.holes));
        EXPECT_NEAR(VolumeOf(plate), Holes(1), 1e-9);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FeatureArrays, SphericalPointsOnOneLineChangeNothing) {
    SetUpPlate();
    GEI_AssignBody(array, gei_test::Block(1, 1, 1), 0);
    array->data.S1 = array->data.S2 = 2;
    // All three points lie on the x axis, so they span no plane to turn in.
    array->data.P2 = Pt3D(1, 0, 0);
    array->data.P3 = Pt3D(0, 0, 0);
    array->data.P4 = Pt3D(2, 0, 0);
    EXPECT_EQ(GEI_FASpherical(plate, array), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Error");
    EXPECT_NEAR(VolumeOf(array), 1, 1e-9);
}

TEST_F(FeatureArrays, InstancesNameTheirPlacesInTheWalk) {
    for (int n : {1, 3}) {
        SCOPED_TRACE(n);
        SetUpPlate();
        std::vector<SolidClass*> places;
        for (int k = 0; k < n; ++k) {
            BODY* b = gei_test::Block(0.1, 0.1, 0.1);
            // The places lie 0.5 apart along x, at 0.5, 1 and 1.5, so holes of radius 0.2 stay
            // separate.
            ASSERT_TRUE(api_apply_transf(b, translate_transf(SPAvector(0.5 * k + 0.5, 0, 0))).ok());
            SolidClass* inst = MakeSolid("instance", b);
            LINK_AddPCLink(inst, array, 124, 0, LINK_CLASS_NORMAL);
            places.push_back(inst);
        }
        ASSERT_EQ(GEI_FeatureArray(plate, array), 1) << (boxes.empty() ? "" : boxes[0].message);
        // Only the instances' places carry the feature.
        EXPECT_NEAR(VolumeOf(array), Holes(n), 1e-5);
        for (int k = 0; k < n; ++k) {
            char buf[64];
            // The names count back from the last link: of three, places[0] is 3 of 3 and places[2]
            // is 1 of 3. A single instance gets no count.
            std::snprintf(buf, sizeof buf, " %d of %d", n - k, n);
            char name[256] = {0};
            const std::string got = places[k]->GetName(name, sizeof name);
            if (n > 1) {
                EXPECT_EQ(got, GEI_String(5476) + buf);
            } else {
                EXPECT_EQ(got.find(" of "), std::string::npos);
            }
            EXPECT_EQ(places[k]->m_flags.subtype, 248);
            EXPECT_FALSE(places[k]->data.NewEdgeIds.empty());
        }
        for (SolidClass* p : places)
            LINK_RemoveLinks(p, 0, 0);
    }
}

TEST_F(FeatureArrays, AutomaticRemovalTakesTheHoleAndMakesAPlainSolid) {
    SetUpPlate();
    plate->m_flags.SetSubType(201);
    // The view is painted again after the pass that takes the hole.
    ViewClass view;
    ViewClass* const shown = curDrawView;
    curDrawView = &view;
    const short result = GEI_BuildAFRInfo(plate);
    // Put back before the first assertion, which may leave the test while view, a local, goes
    // away.
    curDrawView = shown;
    ASSERT_EQ(result, 1);
    EXPECT_EQ(view.RepaintCount(), 1);
    EXPECT_EQ(plate->m_flags.subtype, 16);
    EXPECT_NEAR(VolumeOf(plate), 16, 1e-6);
    EXPECT_EQ(gei_test::Faces(BodyOf(plate)).size(), 6u);
    // A plain block, with no hole and without subtype 201, answers 0 and keeps its shape.
    SolidClass* block = MakeSolid("block", gei_test::Block(1, 1, 1));
    EXPECT_EQ(GEI_BuildAFRInfo(block), 0);
    EXPECT_NEAR(VolumeOf(block), 1, 1e-9);
}

} // namespace
