// Booleans of entities: results and the interference flag, refusals, the retries and their
// settings, cells of a non-regular union, joining, clearance, sheet tools and ids.

#include "model/modeler/gei_booleans.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/kernel/api_body_forms.h"
#include "foundation/kernel/api_boolean_forms.h"
#include "foundation/kernel/api_save.h"
#include "foundation/kernel/api_sheets.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/surfaces/ssurf.h"

namespace {

using gei_test::Faces;
using gei_test::Ids;
using gei_test::Volume;

// Runs the entity booleans on cubes whose results can be worked out by hand, and compares volumes,
// boxes, face ids, the return code and the flag left in the result's `data.S1`. Tests of the
// retries install a callback in the global attempt slot; it is handed the operation's name and the
// attempt number, and its answer decides whether that attempt may succeed. TearDown empties the
// slot so that it does not reach the next test. The `boxes` list of the base fixture shows whether
// a failure was reported to the user. Operands are passed as solids, singly or in a list, and the
// outcome goes into a separate result solid.
class BooleansTest : public gei_test::GeiTest {
protected:
    void TearDown() override {
        // The callbacks capture locals of the test body by reference, and those are gone by now.
        // The slot is emptied before the base class cleans up, so nothing run there can call into
        // them.
        GEI_BooleanAttemptSeamSlot() = nullptr;
        gei_test::GeiTest::TearDown();
    }
    // A solid holding a cube of edge `size` centred at `centre`.
    SolidClass* Cube(double size, Pt3D centre, const char* name = "cube") {
        BODY* b = gei_test::Block(size, size, size);
        EXPECT_TRUE(
            api_apply_transf(b, translate_transf(SPAvector(centre.x, centre.y, centre.z))).ok());
        return MakeSolid(name, b);
    }
    static kvoList ListOf(std::initializer_list<EntData*> entities) {
        kvoList list;
        for (EntData* e : entities)
            list.Add(e);
        return list;
    }
    static double VolumeOf(const EntData* e) {
        return Volume(static_cast<BODY*>(GEI_GetEntity(e)));
    }
};

TEST_F(BooleansTest, OverlappingCubesCombineAndKeepTheirInputs) {
    struct Case {
        const char* name;
        int op; // 0 union, 1 subtraction, 2 intersection
        double volume;
    };
    // The first cube spans x -0.5 to 0.5 and the second 0 to 1, so they share a slab of 0.5: union
    // 1 + 1 - 0.5 = 1.5, subtraction 1 - 0.5 = 0.5, intersection 0.5.
    const Case cases[] = {{"union", 0, 1.5}, {"subtraction", 1, 0.5}, {"intersection", 2, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* a = Cube(1, Pt3D(0, 0, 0), "a");
        SolidClass* b = Cube(1, Pt3D(0.5, 0, 0), "b");
        SolidClass* result = MakeSolid("result");
        // A value the operation does not produce here, so finding 1 afterwards proves that the
        // flag was written.
        result->data.S1 = 7;
        kvoList tools = ListOf({b});
        short ok = 0;
        if (c.op == 0) ok = GEI_UnionSolid(a, &tools, result);
        if (c.op == 1) ok = GEI_SubtractSolid(a, &tools, result);
        if (c.op == 2) ok = GEI_IntersectSolid(a, b, result, 1);
        ASSERT_EQ(ok, 1);
        EXPECT_NEAR(VolumeOf(result), c.volume, 1e-9);
        EXPECT_EQ(result->data.S1, 1);
        EXPECT_NEAR(VolumeOf(a), 1.0, 1e-9);
        EXPECT_NEAR(VolumeOf(b), 1.0, 1e-9);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(BooleansTest, InterferenceFlagTellsWhetherBoundariesCross) {
    struct Case {
        const char* name;
        double size;
        Pt3D centre;
        short flag;
        double volume;
    };
    // The flag follows the boundaries and not the shared volume: the small cube inside shares 0.5
    // cubed = 0.125 yet gives 0. The crossing pair shares 0.5 x 0.5 x 1 = 0.25. Disjoint cubes
    // still count as a successful intersection, with a volume of 0.
    const Case cases[] = {
        {"crossing", 1, Pt3D(0.5, 0.5, 0), 1, 0.25},
        {"disjoint", 1, Pt3D(5, 0, 0), 0, 0.0},
        {"inside without touching", 0.5, Pt3D(0, 0, 0), 0, 0.125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* a = Cube(1, Pt3D(0, 0, 0));
        SolidClass* b = Cube(c.size, c.centre);
        SolidClass* result = MakeSolid("result");
        ASSERT_EQ(GEI_IntersectSolid(a, b, result, 0), 1);
        EXPECT_EQ(result->data.S1, c.flag);
        EXPECT_NEAR(VolumeOf(result), c.volume, 1e-9);
        // ObjectsInterfere is held only to the sign of its answer, which must agree with the flag
        // for the same pair.
        EXPECT_EQ(ObjectsInterfere(static_cast<BODY*>(GEI_GetEntity(a)),
                                   static_cast<BODY*>(GEI_GetEntity(b))) > 0,
                  c.flag == 1);
    }
}

TEST_F(BooleansTest, NullBlankTakesTheListsFirstEntity) {
    SolidClass* a = Cube(1, Pt3D(0, 0, 0));
    SolidClass* b = Cube(1, Pt3D(0.5, 0, 0));
    SolidClass* c = Cube(1, Pt3D(0, 0.5, 0));
    SolidClass* result = MakeSolid("result");
    kvoList all = ListOf({a, b, c});
    // With no blank, the first entity is the blank and the rest are tools. The cubes at x + 0.5
    // and y + 0.5 each add 0.5 outside the first, and those parts do not overlap: 1 + 0.5 + 0.5 =
    // 2.
    ASSERT_EQ(GEI_UnionSolid(nullptr, &all, result), 1);
    EXPECT_NEAR(VolumeOf(result), 2.0, 1e-9);
    // The result already holds the union, which this call replaces. Cutting away x > 0 and then y
    // > 0 leaves a quarter of the first cube, 0.25.
    ASSERT_EQ(GEI_SubtractSolid(nullptr, &all, result), 1);
    EXPECT_NEAR(VolumeOf(result), 0.25, 1e-9);
}

TEST_F(BooleansTest, TooFewOperandsAreRefusedWithoutTrying) {
    SolidClass* a = Cube(1, Pt3D(0, 0, 0));
    SolidClass* result = MakeSolid("result");
    result->data.S1 = 7;
    kvoList none, one = ListOf({a});
    int attempts = 0;
    // The callback would let an attempt through, so a count of 0 shows that the operands were
    // refused before any boolean was tried.
    GEI_BooleanAttemptSeamSlot() = [&](const char*, int) {
        ++attempts;
        return true;
    };
    EXPECT_EQ(GEI_UnionSolid(nullptr, &one, result), 0);
    EXPECT_EQ(GEI_UnionSolid(a, &none, result), 0);
    EXPECT_EQ(GEI_SubtractSolid(a, &none, result), 0);
    EXPECT_EQ(GEI_SubtractSolid(nullptr, &one, result), 0);
    EXPECT_EQ(GEI_IntersectSolid(a, nullptr, result, 1), 0);
    EXPECT_EQ(attempts, 0);
    // A refusal leaves the result as it was: no entity, the flag still 7, and no message to the
    // user.
    EXPECT_EQ(GEI_GetEntity(result), nullptr);
    EXPECT_EQ(result->data.S1, 7);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(BooleansTest, SubtractionAtATenthIsBackAtFullSize) {
    SolidClass* a = Cube(1, Pt3D(0, 0, 0));
    SolidClass* b = Cube(1, Pt3D(0.5, 0, 0));
    SolidClass* result = MakeSolid("result");
    const double resabs = SPAresabs;
    std::vector<int> tried;
    GEI_BooleanAttemptSeamSlot() = [&](const char* op, int attempt) {
        EXPECT_EQ(std::string(op), "subtract");
        tried.push_back(attempt);
        // Attempt 0 is made to fail and attempt 1 goes through, so the volume checked below comes
        // from the retry.
        return attempt == 1;
    };
    kvoList tools = ListOf({b});
    ASSERT_EQ(GEI_SubtractSolid(a, &tools, result), 1);
    EXPECT_EQ(tried, (std::vector<int>{0, 1}));
    EXPECT_NEAR(VolumeOf(result), 0.5, 1e-9);
    SPAbox box;
    ASSERT_TRUE(api_get_entity_box(GEI_GetEntity(result), box).ok());
    // The cut runs along x, so y keeps the full edge of 1. A result left at a tenth would measure
    // 0.1 here, and its volume would be 0.0005 instead of 0.5.
    EXPECT_NEAR(box.high().y() - box.low().y(), 1.0, 1e-6);
    // The resolution is global to the kernel; a changed value left behind would affect later
    // operations.
    EXPECT_EQ(double(SPAresabs), resabs);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(BooleansTest, SubtractionFailingBothWaysIsReportedAndChangesNothing) {
    SolidClass* a = Cube(1, Pt3D(0, 0, 0));
    SolidClass* b = Cube(1, Pt3D(0.5, 0, 0));
    // The result starts with a body of its own, 3 cubed = 27, so the check below can tell an
    // untouched result from one that was emptied or overwritten.
    SolidClass* result = Cube(3, Pt3D(0, 0, 0), "result");
    GEI_BooleanAttemptSeamSlot() = [](const char*, int) { return false; };
    kvoList tools = ListOf({b});
    EXPECT_EQ(GEI_SubtractSolid(a, &tools, result), 0);
    EXPECT_NEAR(VolumeOf(result), 27.0, 1e-9);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(BooleansTest, RetriesRestoreTheResolution) {
    struct Case {
        const char* name;
        const char* op;
    };
    for (const Case& c : {Case{"union", "unite"}, Case{"intersection", "intersect"}}) {
        SCOPED_TRACE(c.name);
        SolidClass* a = Cube(1, Pt3D(0, 0, 0));
        SolidClass* b = Cube(1, Pt3D(0.5, 0, 0));
        SolidClass* result = MakeSolid("result");
        const double resabs = SPAresabs;
        double during = 0;
        GEI_BooleanAttemptSeamSlot() = [&](const char* op, int attempt) {
            EXPECT_EQ(std::string(op), c.op);
            // The resolution has to be read from inside the attempt, because it is back to its old
            // value once the call returns. If attempt 1 never ran, `during` would stay 0 and fail
            // the comparison.
            if (attempt == 1) during = SPAresabs;
            return attempt == 1;
        };
        kvoList tools = ListOf({b});
        // The std::string makes this a comparison of text; two `const char*` would compare
        // addresses.
        const short ok = std::string(c.op) == "unite" ? GEI_UnionSolid(a, &tools, result)
                                                      : GEI_IntersectSolid(a, b, result, 1);
        ASSERT_EQ(ok, 1);
        EXPECT_EQ(during, 0.0001);
        EXPECT_EQ(double(SPAresabs), resabs);
    }
}

TEST_F(BooleansTest, UnionRetryEnlargesTheToolAboutItsOwnCentre) {
    // Far from the origin, growing about the origin would move the tool by 0.1.
    SolidClass* a = Cube(1, Pt3D(1000, 0, 0));
    SolidClass* b = Cube(1, Pt3D(1000.5, 0, 0));
    SolidClass* result = MakeSolid("result");
    // Attempts 0 and 1 fail, so the result comes from attempt 2, the one with the enlarged tool.
    GEI_BooleanAttemptSeamSlot() = [](const char*, int attempt) { return attempt == 2; };
    kvoList tools = ListOf({b});
    ASSERT_EQ(GEI_UnionSolid(a, &tools, result), 1);
    // The tool is a trace larger than 1, so the tolerance is wider than in the other tests, yet
    // still far below the 0.1 shift it has to catch. The right side belongs at 1000.5 + 0.5 =
    // 1001.
    EXPECT_NEAR(VolumeOf(result), 1.5, 0.001);
    SPAbox box;
    ASSERT_TRUE(api_get_entity_box(GEI_GetEntity(result), box).ok());
    EXPECT_NEAR(box.high().x(), 1001.0, 0.001);
}

TEST_F(BooleansTest, FailedIntersectionAnswersByTheReportFlag) {
    SolidClass* a = Cube(1, Pt3D(0, 0, 0));
    SolidClass* b = Cube(1, Pt3D(0.5, 0, 0));
    SolidClass* result = MakeSolid("result");
    GEI_BooleanAttemptSeamSlot() = [](const char*, int) { return false; };
    // With the last argument 0 the failure is quiet and answers -1; with 1 it answers 0 and shows
    // one message. Callers that test for non-zero would take -1 for success.
    EXPECT_EQ(GEI_IntersectSolid(a, b, result, 0), -1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(GEI_IntersectSolid(a, b, result, 1), 0);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(GEI_GetEntity(result), nullptr);
}

TEST_F(BooleansTest, NonRegularUnionGivesItsCells) {
    SolidClass* a = Cube(2, Pt3D(0, 0, 0));
    SolidClass* b = Cube(2, Pt3D(1, 1, 1));
    kvoList pieces;
    outcome result;
    // The cubes span -1 to 1 and 0 to 2 on each axis, so they share a unit cube. The cells are
    // that 1 and the two remainders of 8 - 1 = 7.
    ASSERT_EQ(GEI_NonRegBoolean(a, b, 0, &pieces, result), 1);
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(pieces.Qty(), 3);
    std::vector<double> volumes;
    for (long i = 0; i < pieces.Qty(); ++i) {
        auto* piece = static_cast<BODY*>(pieces.Data(i));
        volumes.push_back(Volume(piece));
        // The pieces are bodies the caller must delete, so the volume is taken first.
        api_del_entity(piece);
    }
    // Sorting keeps the test from depending on the order in which the cells are listed.
    std::sort(volumes.begin(), volumes.end());
    EXPECT_NEAR(volumes[0], 1.0, 1e-9);
    EXPECT_NEAR(volumes[1], 7.0, 1e-9);
    EXPECT_NEAR(volumes[2], 7.0, 1e-9);
}

TEST_F(BooleansTest, TheFilterDropsTheCellsReachingOutOfTheFirstSolid) {
    // The first solid's own cells stay, inside it or on its boundary; the second's beyond it go.
    struct Case {
        const char* name;
        double first;
        Pt3D second; // the centre of a 2-cube
        std::vector<double> volumes;
    };
    // The kept cells add up to the first solid's volume: 1 + 7 = 8, 8 + 56 = 64, 4 + 60 = 64. In
    // the last case the second cube spans z 1 to 3 and the first ends at 2, so 2 x 2 x 1 = 4 lies
    // inside and the 4 above is dropped.
    const Case cases[] = {
        {"overlapping at a corner", 2, Pt3D(1, 1, 1), {1, 7}},
        {"sunk into the top", 4, Pt3D(0, 0, 1), {8, 56}},
        {"standing out of the top", 4, Pt3D(0, 0, 2), {4, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* a = Cube(c.first, Pt3D(0, 0, 0));
        SolidClass* b = Cube(2, c.second);
        kvoList pieces;
        outcome result;
        ASSERT_EQ(GEI_NonRegBoolean(a, b, 1, &pieces, result), 1);
        std::vector<double> volumes;
        for (long i = 0; i < pieces.Qty(); ++i) {
            auto* piece = static_cast<BODY*>(pieces.Data(i));
            // Rounding to three decimals lets the vectors be compared exactly, free of floating
            // point noise.
            volumes.push_back(std::round(Volume(piece) * 1000) / 1000);
            api_del_entity(piece);
        }
        std::sort(volumes.begin(), volumes.end());
        EXPECT_EQ(volumes, c.volumes);
    }
}

TEST_F(BooleansTest, JoiningAndClearanceOfApartCubes) {
    SolidClass* a = Cube(1, Pt3D(0, 0, 0));
    SolidClass* b = Cube(1, Pt3D(3, 0, 0));
    SolidClass* joined = MakeSolid("joined");
    ASSERT_EQ(GEI_CombineBodies(a, b, joined), 1);
    EXPECT_NEAR(VolumeOf(joined), 2.0, 1e-9);
    // Cubes that do not touch stay separate lumps of the one body.
    EXPECT_EQ(gei_test::Listed(api_get_lumps, GEI_GetEntity(joined)).size(), 2u);
    Pt3D p, q;
    double d = 0;
    ASSERT_EQ(GEI_BodyClearance(a, b, &p, &q, &d), 1);
    // The facing sides lie at x = 0.5 and x = 2.5, hence 2. Only x of the two points is checked,
    // since they may lie anywhere on those parallel sides at the same distance.
    EXPECT_NEAR(d, 2.0, 1e-9);
    EXPECT_NEAR(p.x, 0.5, 1e-9);
    EXPECT_NEAR(q.x, 2.5, 1e-9);
    EXPECT_EQ(GEI_BodyClearance(a, MakeSolid("empty"), &p, &q, &d), 0);
}

TEST_F(BooleansTest, SingleSidedSheetToolCutsAwayWhatLiesBehindIt) {
    // A 4 x 4 sheet in z = 0 facing +z: the half of the cube below it goes.
    BODY* big = gei_test::Block(4, 4, 4);
    FACE* top = nullptr;
    // The block spans -2 to 2, so only the top face has a low z above 1.9.
    for (ENTITY* f : Faces(big)) {
        SPAbox box;
        ASSERT_TRUE(api_get_entity_box(f, box).ok());
        if (box.low().z() > 1.9) top = static_cast<FACE*>(f);
    }
    ASSERT_NE(top, nullptr);
    BODY* sheet = nullptr;
    ASSERT_TRUE(api_sheet_from_ff(1, &top, sheet).ok());
    // The sheet is used long after this, so it must not depend on the block its face came from.
    api_del_entity(big);
    // Brings the sheet from the block's top at z = 2 down to z = 0, through the middle of the cube
    // to be cut.
    ASSERT_TRUE(api_apply_transf(sheet, translate_transf(SPAvector(0, 0, -2))).ok());
    auto* surface = Make<ASurfClass>();
    GEI_AssignBody(surface, sheet, 0);
    SolidClass* cube = Cube(2, Pt3D(0, 0, 0));
    SolidClass* result = MakeSolid("result");
    kvoList tools = ListOf({surface});
    ASSERT_EQ(GEI_SubtractSolid(cube, &tools, result), 1);
    // The 2-cube has a volume of 8 and either half has 4, so the volume cannot tell which half
    // stayed; the box's low z of 0 can.
    EXPECT_NEAR(VolumeOf(result), 4.0, 1e-9);
    SPAbox box;
    ASSERT_TRUE(api_get_entity_box(GEI_GetEntity(result), box).ok());
    EXPECT_NEAR(box.low().z(), 0.0, 1e-6);
    // The reversed surface keeps the other half.
    surface->m_reversed = 1;
    // The surface's flag and the sheet's own direction are switched together before the same cut
    // is repeated.
    ASSERT_TRUE(api_reverse_body(static_cast<BODY*>(GEI_GetEntity(surface))).ok());
    ASSERT_EQ(GEI_SubtractSolid(cube, &tools, result), 1);
    EXPECT_NEAR(VolumeOf(result), 4.0, 1e-9);
    ASSERT_TRUE(api_get_entity_box(GEI_GetEntity(result), box).ok());
    EXPECT_NEAR(box.high().z(), 0.0, 1e-6);
}

TEST_F(BooleansTest, IdsFollowTheSubtraction) {
    // A box less a cylinder through its top and bottom.
    SolidClass* box = Cube(4, Pt3D(0, 0, 0), "box");
    // The pin runs from z -3 to 3 and the box from -2 to 2, so both end caps lie outside and only
    // the round side becomes a face of the result.
    SolidClass* pin = MakeSolid("pin", gei_test::Cylinder(1, -3, 3));
    const std::vector<long> boxIds = Ids(Faces(GEI_GetEntity(box)));
    ASSERT_EQ(boxIds.size(), 6u);
    // Mid-operation the cylinder's face is new to the box: it carries no id.
    BODY* work = nullptr;
    BODY* tool = nullptr;
    // The manual subtraction works on copies, so the two solids are still whole for
    // GEI_SubtractSolid below.
    ASSERT_EQ(GEI_CopyBody(box, &work), 1);
    ASSERT_EQ(GEI_CopyBody(pin, &tool), 1);
    // Without this the pin's side would bring its own id along, and the count of -1 would not be
    // 1.
    GEI_ZeroIds(tool);
    ASSERT_TRUE(api_subtract(tool, work).ok());
    std::vector<long> mid = Ids(Faces(work));
    EXPECT_EQ(std::count(mid.begin(), mid.end(), -1L), 1);
    api_del_entity(work);

    SolidClass* result = MakeSolid("result");
    kvoList tools = ListOf({pin});
    ASSERT_EQ(GEI_SubtractSolid(box, &tools, result), 1);
    std::vector<long> after = Ids(Faces(GEI_GetEntity(result)));
    // The 6 box faces, two of them now with a hole, plus the side of the hole. The box's ids must
    // each appear exactly once, and the new face must have been given one.
    ASSERT_EQ(after.size(), 7u);
    for (long id : boxIds)
        EXPECT_EQ(std::count(after.begin(), after.end(), id), 1) << id;
    for (long id : after)
        EXPECT_NE(id, -1);
}

TEST_F(BooleansTest, SavedResultsComeBackWithVolumesAndIds) {
    SolidClass* a = Cube(1, Pt3D(0, 0, 0));
    SolidClass* b = Cube(1, Pt3D(0.5, 0, 0));
    SolidClass* united = MakeSolid("united");
    SolidClass* cut = MakeSolid("cut");
    kvoList tools = ListOf({b});
    ASSERT_EQ(GEI_UnionSolid(a, &tools, united), 1);
    ASSERT_EQ(GEI_SubtractSolid(a, &tools, cut), 1);
    ENTITY_LIST list;
    // The order matters: the loop below matches the restored bodies to the volumes and to this
    // list by index.
    list.add(GEI_GetEntity(united));
    list.add(GEI_GetEntity(cut));
    std::vector<unsigned char> data;
    ASSERT_TRUE(api_save_entity_list(list, data).ok());
    ENTITY_LIST back;
    ASSERT_TRUE(api_restore_entity_list(data.data(), data.size(), back).ok());
    ASSERT_EQ(back.count(), 2);
    const double volumes[2] = {1.5, 0.5};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(Volume(static_cast<BODY*>(back[i])), volumes[i], 1e-9);
        EXPECT_EQ(Ids(Faces(back[i])), Ids(Faces(list[i])));
        // The restored bodies are separate from those in the solids, so the test deletes them
        // itself.
        api_del_entity(back[i]);
    }
}

} // namespace
