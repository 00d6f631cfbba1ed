// Feature arrays: a hole of a plate repeated by a transformed reference sphere and by the
// spherical and cylindrical duplicates in feature mode, and the reading of the picked faces.
#include "model/curves/tests/curves_fixture.h"

#include "display/windows/window.h"
#include "foundation/toolstore/tooloptions.h"
#include "interaction/dialogs/dupdlgs.h"
#include "model/annotations/bom.h"
#include "model/curves/line.h"
#include "model/entities/cplane.h"
#include "model/entities/entlistmodify.h"
#include "model/entities/linkmgr.h"
#include "model/entities/testing/workplane.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_booleans.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_measure.h"
#include "model/preferences/prefs.h"
#include "model/solids/primitives.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/undo/undo.h"
#include "platform/dialogs/msgbox.h"
#include "tools/transform/tests/dupanswers.h"
#include "tools/transform/xform.h"
#include "tools/transform/xformdup.h"
#include "tools/transform/xformfa.h"
#include "tools/transform/xformtools.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Adds to the undo list and working plane a record of the message boxes shown and the clean-up of
// modeler bodies. The solids here have real bodies, which are deleted separately from their
// entities.
class FeatureArrayTest : public CurveEntityTest {
protected:
    void SetUp() override {
        CurveEntityTest::SetUp();
        PREFS_Init();
        undo = &undoList_;
        CP_TestFrame(plane_, Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1));
        cp = &plane_;
        XFORM_ResetState();
        // Answers each box and keeps its text, so a test can demand that a refusal is silent or is
        // reported. The lambda holds this fixture's address, hence its removal first thing in
        // TearDown.
        DLG_MessageBoxResponderSlot() = [this](const char* message, const char* title, short) {
            boxes.push_back(std::string(title) + ": " + message);
            return short(1);
        };
    }
    void TearDown() override {
        DLG_MessageBoxResponderSlot() = nullptr;
        DLG_SpherDupResponderSlot() = nullptr;
        DLG_CylDupResponderSlot() = nullptr;
        DLG_LinearDupResponderSlot() = nullptr;
        DLG_PolarDupResponderSlot() = nullptr;
        gCopyType = 0;
        NewOption = 0;
        undoList_.Clear();
        // Bodies are removed from the modeler while the entities that name them still exist.
        // Entities flagged as deleted are not passed over, since an undone solid may still have
        // its body.
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data() && GEI_GetEntity(el->Data())) GEI_Delete(el->Data());
        undo = nullptr;
        cp = nullptr;
        XFORM_ResetState();
        PREFS_CleanUp();
        CurveEntityTest::TearDown();
    }

    // A 4 x 4 x 1 plate about the origin with a through hole of radius 0.2 at (-1, -1).
    SolidClass* Plate() {
        SolidClass block, pin;
        GEI_AssignBody(&block, gei_test::Block(4, 4, 1), 0);
        // The pin is longer than the plate is thick, so the cut goes right through and leaves one
        // cylindrical wall without a floor.
        GEI_AssignBody(&pin, gei_test::Cylinder(0.2, -1, 1), 0);
        EXPECT_TRUE(GEI_Translate(&pin, Pt3D(-1, -1, 0)));
        kvoList tools;
        tools.Add(&pin);
        auto* plate = new SolidClass;
        plate->SetName("plate");
        EXPECT_EQ(GEI_SubtractSolid(&block, &tools, plate), 1);
        // The tests later count the plates by this subtype.
        plate->m_flags.SetSubType(16);
        // Block and pin are local objects, but their modeler bodies do not go with them and have
        // to be deleted here.
        GEI_Delete(&block);
        GEI_Delete(&pin);
        thelist->Insert(plate);
        return plate;
    }
    // Finds the wall of the hole by closeness. The probe lies inside the hole at half thickness:
    // the wall at x = -0.8 is 0.1 away, the top and bottom faces about 0.5. If no face is found,
    // the id stays -1.
    static long HoleFace(SolidClass* plate) {
        Pt3D closest;
        double u = 0, v = 0;
        long face = -1;
        EXPECT_TRUE(GEI_FindClosestPoint(plate, Pt3D(-0.9, -1, 0), &closest, &u, &v, &face));
        return face;
    }
    // One selection record of the entity naming the ids.
    static void Pick(EntData* e, std::vector<int32_t> const& ids) {
        SelectInfoStruct hit;
        ENTSEL_NewRecord(&hit);
        hit.entity = e;
        hit.kind = 6;
        // The ids go in the order given, which matters: the reader of several records takes the
        // first id of each.
        for (int32_t id : ids)
            hit.pickIds[hit.pickCount++] = id;
        hit.redraw = 0;
        entsel_AddSelect(&hit, 1, 1);
        // The record is freed only after it has been added. Each call adds one record, so picking
        // the same solid twice gives two.
        ENTSEL_FreeRecord(&hit);
    }
    // A failed measurement gives -1, which no expected volume comes near, so the comparison fails
    // visibly.
    static double Volume(EntData* e) {
        double v = 0;
        return GEI_ClosedVolume(e, &v) ? v : -1;
    }
    // The plate's volume is 4 * 4 * 1 = 16, and each hole of radius 0.2 takes pi * 0.04, about
    // 0.1257. Two holes leave about 15.749. This holds only while the holes neither overlap nor
    // cross the edge.
    static double Holes(int n) { return 16 - n * kPi * 0.04; }
    // The live solids of the subtype.
    static std::vector<SolidClass*> Solids(unsigned char subtype) {
        std::vector<SolidClass*> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (EntData* e = el->Data(); e && !e->m_flags.deleted && e->m_flags.type == ENT_SOLID &&
                                         e->m_flags.subtype == subtype)
                out.push_back(static_cast<SolidClass*>(e));
        return out;
    }

    UndoList undoList_;
    CPClass plane_;
    std::vector<std::string> boxes;
};

TEST_F(FeatureArrayTest, ATransformedReferenceSpherePlacesTheFeatureOnTheHistory) {
    struct Case {
        const char* name;
        short copy;
        // One reference sphere stands for each place of the feature: a copy has the old place and
        // the new one, a move only the new one.
        long spheres; // linked to the array
        int holes;
    };
    const Case cases[] = {
        {"copy: the feature stays and is repeated", 1, 2, 2},
        {"move: the feature goes to its new place", 0, 1, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* plate = Plate();
        const long hole = HoleFace(plate);
        ASSERT_GT(hole, 0);
        Pick(plate, {int32_t(hole)});
        // Reads the picked face and its solid into FaToolsData, which the transform then works
        // from, so it has to come first.
        ASSERT_EQ(XFORM_FA_Begin(), 1);
        EXPECT_EQ(FaToolsData::pParentEnt, plate);
        ASSERT_EQ(undo->InitList("Translate", 1), 1);
        // The shift takes the hole from (-1, -1) to (1, -1), still inside the plate and clear of
        // the first. Each place therefore accounts for exactly one hole's volume.
        ASSERT_EQ(XFORM_FA_Transform(XFORM_Translation(Pt3D(2, 0, 0)), c.copy), 1);
        undo->CloseList();

        const std::vector<SolidClass*> arrays = Solids(kFASubtypeXForm);
        ASSERT_EQ(arrays.size(), 1u);
        SolidClass* array = arrays[0];
        EXPECT_NEAR(Volume(array), Holes(c.holes), 1e-5);
        EXPECT_EQ(LINK_CountLinks(array, LINK_DIR_PARENT, LINK_FEATURE_ARRAY), 1);
        EXPECT_EQ(LINK_CountLinks(array, LINK_DIR_PARENT, kLinkFAEtalon), c.spheres);
        EXPECT_EQ(array->MiscCount(), 1);
        EXPECT_EQ(plate->m_flags.membership, 1) << "the history moved on";
        ASSERT_NE(FaToolsData::pEtalon, nullptr);
        if (c.copy) {
            EXPECT_EQ(FaToolsData::pEtalon->m_flags.membership, 1);
        }

        UNDO_UndoCmd(0);
        // The undone array stays in the list with its deleted flag set, so the pointer can still
        // be read until FreeList.
        EXPECT_NE(array->m_flags.deleted, 0);
        EXPECT_EQ(plate->m_flags.membership, 0);
        EXPECT_TRUE(Solids(kFASubtypeEtalon).empty()) << "the reference spheres went too";

        // The selection names entities of the list, so it is emptied before they are freed.
        gSelect->DeSelect(0);
        list_->FreeList(1);
        undoList_.Clear();
    }
}

// A displacement typed into the quick bar in feature mode makes the array too; a copy ends the
// tool, as a copy made by the mouse does, a move does not.
TEST_F(FeatureArrayTest, ATypedCopyInFeatureModeEndsTheTool) {
    struct Case {
        const char* name;
        short copy; // the Option key held
        int holes;
        bool ends;
    };
    for (Case const& c : {Case{"a copy", 1, 2, true}, Case{"a move", 0, 1, false}}) {
        SCOPED_TRACE(c.name);
        SolidClass* plate = Plate();
        Pick(plate, {int32_t(HoleFace(plate))});
        ASSERT_EQ(XFORM_FA_Begin(), 1);
        NewOption = 0;
        gDidCopy = 0; // as the tool starts
        gCopyFlag = c.copy;
        // The displacement arrives as three texts, x, y and z, just as the fields hold them.
        char fields[3][255] = {"2", "0", "0"};
        QBTranslate(fields, nullptr, 0, 0);
        // The key is released at once so that the flag cannot turn the next round's move into a
        // copy.
        gCopyFlag = 0;
        const std::vector<SolidClass*> arrays = Solids(kFASubtypeXForm);
        ASSERT_EQ(arrays.size(), 1u);
        EXPECT_NEAR(Volume(arrays[0]), Holes(c.holes), 1e-5);
        EXPECT_EQ(NewOption != 0, c.ends);
        NewOption = 0;
        // Resets the tool's state before the solids it worked on are freed, so the next plate
        // starts afresh.
        XFORM_ResetState();
        gSelect->DeSelect(0);
        list_->FreeList(1);
        undoList_.Clear();
    }
}

TEST_F(FeatureArrayTest, AnArrayTheModelerCannotBuildLeavesTheDrawingAsBefore) {
    SolidClass* plate = Plate();
    Pick(plate, {int32_t(HoleFace(plate))});
    // Feature faces from the design explorer, but an empty list of them.
    gSelect->featureFacesSelected = 1;
    ASSERT_EQ(XFORM_FA_Begin(), 1);
    // The flag matters only while XFORM_FA_Begin reads the faces, and it is set back because the
    // selection is global.
    gSelect->featureFacesSelected = 0;
    EXPECT_TRUE(FaToolsData::faceIds.empty());
    // Taken before the command is opened, so the later comparison shows that a failed array leaves
    // no empty step to undo.
    const long depth = undo->UndoCount();
    ASSERT_EQ(undo->InitList("Translate", 1), 1);
    EXPECT_EQ(XFORM_FA_Transform(XFORM_Translation(Pt3D(2, 0, 0)), 1), 0);
    undo->CloseList();
    EXPECT_TRUE(Solids(kFASubtypeXForm).empty());
    EXPECT_TRUE(Solids(kFASubtypeEtalon).empty());
    EXPECT_EQ(plate->m_flags.membership, 0);
    EXPECT_EQ(undo->UndoCount(), depth) << "nothing to undo";
    // Counts live entities of whatever type, so anything left from the half-made array shows up,
    // not only solids.
    long live = 0;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (el->Data() && !el->Data()->m_flags.deleted) ++live;
    EXPECT_EQ(live, 1) << "only the plate is left";
}

TEST_F(FeatureArrayTest, ThePickedFacesAreReadFromTheSelection) {
    SolidClass* plate = Plate();
    SolidClass* other = Plate();
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    thelist->Insert(line);
    // The arguments of one call of Pick; a case makes one selection record from each.
    struct Pick1 {
        EntData* e;
        std::vector<int32_t> ids;
    };
    struct Case {
        const char* name;
        std::vector<Pick1> picks;
        short ok;
        std::vector<int32_t> faces;
        size_t boxes;
    };
    // A single record gives its whole id list. With several, {5, 9}, {6} and {7, 8} give 5, 6 and
    // 7, while 9 and 8 are dropped. Mixing two solids is refused without a box, and a first pick
    // that is no solid is refused with one.
    const Case cases[] = {
        {"one record gives all its ids", {{plate, {5, 6, 7}}}, 1, {5, 6, 7}, 0},
        {"several records give their first ids",
         {{plate, {5, 9}}, {plate, {6}}, {plate, {7, 8}}},
         1,
         {5, 6, 7},
         0},
        {"faces of two solids, silently refused", {{plate, {5}}, {other, {6}}}, 0, {}, 0},
        {"no solid first", {{line, {1}}}, 0, {}, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        gSelect->DeSelect(0);
        for (Pick1 const& p : c.picks)
            Pick(p.e, p.ids);
        EXPECT_EQ(_GetSelectedFacesIds(), c.ok);
        EXPECT_EQ(boxes.size(), c.boxes);
        if (c.ok) {
            EXPECT_EQ(FaToolsData::faceIds, c.faces);
            // The first id of the first record is also kept apart, whichever way the list was
            // read.
            EXPECT_EQ(FaToolsData::Solid_pID, c.picks[0].ids[0]);
        } else {
            EXPECT_EQ(gSelect->Count(), 0) << "the selection is cleared";
        }
    }

    // Faces picked in the design explorer come from its own list, even an empty one.
    gSelect->DeSelect(0);
    Pick(plate, {5});
    gSelect->featureFacesSelected = 1;
    // These ids differ from the picked 5, so the result shows which source was read.
    gSelect->DEFeatureFaces = {11, 12};
    EXPECT_EQ(_GetSelectedFacesIds(), 1);
    EXPECT_EQ(FaToolsData::faceIds, (std::vector<int32_t>{11, 12}));
    gSelect->DEFeatureFaces.clear();
    EXPECT_EQ(_GetSelectedFacesIds(), 1);
    EXPECT_TRUE(FaToolsData::faceIds.empty());
    gSelect->featureFacesSelected = 0;
}

TEST_F(FeatureArrayTest, TheDialogDuplicatesMakeOneArraySolidInFeatureMode) {
    struct Case {
        const char* name;
        // The tools take no arguments and get their values through the dialogs, so one loop can
        // drive all four.
        void (*tool)();
        unsigned char subtype;
        SpherDupValues sphere;
        CylDupValues cylinder;
        int holes; // 0: the array cannot be made
        // These two come last and have defaults, so the spherical and cylindrical rows can leave
        // them out.
        LinearDupValues linear = {};
        PolarDupValues polar = {};
    };
    LinearDupValues twoByTwo;
    twoByTwo.cols = 2;
    twoByTwo.rows = 2;
    // Steps of 1 put the holes at (-1, -1), (0, -1), (-1, 0) and (0, 0). They are 0.4 wide and so
    // stay apart.
    twoByTwo.deltaCol = Pt3D(1, 0, 0);
    twoByTwo.deltaRow = Pt3D(0, 1, 0);
    PolarDupValues polarQuarters;
    polarQuarters.copies = 4;
    polarQuarters.step = 90;
    polarQuarters.rings = 1;
    polarQuarters.centre = Pt3D(0, 0, 0);
    // The centre of the hole itself; quarter turns take it to (1, -1), (1, 1) and (-1, 1).
    polarQuarters.reference = Pt3D(-1, -1, 0);
    SpherDupValues halfTurn;
    halfTurn.vCopies = 1;
    halfTurn.hCopies = 2;
    halfTurn.hStep = 180;
    // The parallels turn about the axis from the centre through the first point.
    halfTurn.centre = Pt3D(-0.5, -0.5, 0);
    // Right above the centre, so the axis is vertical and the half turn takes the hole from (-1,
    // -1) to (0, 0).
    halfTurn.ref1 = Pt3D(-0.5, -0.5, 1);
    halfTurn.ref2 = Pt3D(0.5, -0.5, 0);
    SpherDupValues collinear = halfTurn;
    // Puts both reference points on the vertical line through the centre, which leaves no meridian
    // axis.
    collinear.ref2 = Pt3D(-0.5, -0.5, 2);
    CylDupValues quarters;
    quarters.copies = 4;
    quarters.step = 90;
    quarters.levels = 1;
    quarters.centre = Pt3D(0, 0, 0);
    const Case cases[] = {
        {"spherical, two about a lifted centre",
         &xform_sphere,
         kFASubtypeSpherical,
         halfTurn,
         {},
         2},
        {"spherical on one line", &xform_sphere, kFASubtypeSpherical, collinear, {}, 0},
        {"cylindrical, four quarters",
         &xform_cyl_duplicate,
         kFASubtypeCylindrical,
         {},
         quarters,
         4},
        {"linear, two by two", &xform_larray, kFASubtypeLinear, {}, {}, 4, twoByTwo},
        {"polar, four quarters", &xform_polar, kFASubtypePolar, {}, {}, 4, {}, polarQuarters},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* plate = Plate();
        const long hole = HoleFace(plate);
        Pick(plate, {int32_t(hole)});
        // The answers of all four dialogs are set in each round, though only the one belonging to
        // the tool is asked for. They refer to the current case and are replaced in the next
        // round.
        DLG_SpherDupResponderSlot() = SphereAnswer([&](SpherDupValues& v) {
            // Checked before the assignment below, which overwrites what the tool offered.
            EXPECT_EQ(v.assocEnabled, 0) << "no associative copies in feature mode";
            v = c.sphere;
            return short(1);
        });
        DLG_CylDupResponderSlot() = CylinderAnswer([&](CylDupValues& v) {
            v = c.cylinder;
            return short(1);
        });
        DLG_LinearDupResponderSlot() = [&](LinearDupValues& v) {
            EXPECT_EQ(v.assocEnabled, 0);
            v = c.linear;
            return short(1);
        };
        DLG_PolarDupResponderSlot() = [&](PolarDupValues& v) {
            v = c.polar;
            return short(1);
        };
        // Puts the tools into feature mode; TearDown sets it back.
        gCopyType = 1;
        NewOption = 0;
        const long depth = undo->UndoCount();
        c.tool();
        NewOption = 0;
        const std::vector<SolidClass*> arrays = Solids(c.subtype);
        if (c.holes == 0) {
            EXPECT_TRUE(arrays.empty());
            EXPECT_EQ(plate->m_flags.membership, 0);
            EXPECT_EQ(undo->UndoCount(), depth) << "the command was taken back";
        } else {
            ASSERT_EQ(arrays.size(), 1u);
            EXPECT_NEAR(Volume(arrays[0]), Holes(c.holes), 1e-5);
            EXPECT_EQ(plate->m_flags.membership, 1);
            EXPECT_EQ(undo->UndoCount(), depth + 1);
            // The one counted is the original plate, which is in the history but not deleted.
            EXPECT_EQ(Solids(16).size(), 1u) << "no copies of the plate";
        }
        gSelect->DeSelect(0);
        list_->FreeList(1);
        undoList_.Clear();
    }
}

// A solid copied along a path becomes an instance of it at each place; each one is the part the
// solid is, under its name and of its material, as the copies of other objects are.
TEST_F(FeatureArrayTest, SolidsCopiedAlongAPathAreInstancesOfTheSamePart) {
    auto* peg = new BlockClass(Pt3D(0, 0, 0), 1, 1, 1);
    // Builds the block's body, which the copies along the path are made from.
    ASSERT_EQ(peg->Regen(), 1);
    thelist->Insert(peg);
    peg->SetPartName("Peg");
    // The part's name, material and density are its history container's.
    SolidClass* part = SOLIDU_GetHistoryContainer(peg, 1);
    ASSERT_NE(part, nullptr);
    // Unusual values, so finding them on an instance shows they came from this part.
    part->data.MaterialId = 7;
    part->data.Density = 2.5;
    // The template belongs to the test and is never put into the drawing; the row is attached to
    // the peg from it.
    std::unique_ptr<AttributeClass> templ(BOM_ParseTemplate("Parts\nPart,name\n"));
    ASSERT_NE(BOM_AttachRow(templ.get(), peg), nullptr);
    auto* path = new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    thelist->Insert(path);
    kvoList ents;
    ents.Add(peg);
    Pt3D base(0, 0, 0), align(1, 0, 0);
    undo->InitList("Path", 1);
    // Three copies on a length of 10 stand at 0, 5 and 10. The peg itself is not counted among
    // them, as the instances have another subtype.
    EXPECT_EQ(DoCopyAlongPath(ents, 3, *path, base, align), 1);
    undo->CloseList();
    const std::vector<SolidClass*> copies = Solids(220);
    ASSERT_EQ(copies.size(), 3u) << "an instance at the start, the middle and the end";
    for (SolidClass* c : copies) {
        char name[256] = {};
        EXPECT_STREQ(c->GetPartName(name, sizeof name), "Peg");
        SolidClass* its = SOLIDU_GetHistoryContainer(c, 0);
        ASSERT_NE(its, nullptr);
        EXPECT_EQ(its->data.MaterialId, 7);
        EXPECT_EQ(its->data.Density, 2.5);
        // One row for each instance: none would mean the part was lost, two that the row was
        // copied on top of the shared one.
        EXPECT_EQ(BOM_Records(c).size(), 1u) << "the part's row, once";
        EXPECT_EQ(c->m_flags.selected, 1);
        EXPECT_EQ(c->m_flags.redrawMark, 1) << "drawn where it stands";
    }
    EXPECT_EQ(BOM_Records(peg).size(), 1u) << "the part keeps one row";
    UNDO_UndoCmd(0);
    EXPECT_TRUE(Solids(220).empty()) << "one undo takes the instances back";
}

// Associative copies of a solid are instances of the same part: they share its container and so
// its bill-of-materials row, which the copy must not add a second time.
TEST_F(FeatureArrayTest, AssociativeCopiesShareThePartsRowsInsteadOfDoublingThem) {
    auto* peg = new BlockClass(Pt3D(0, 0, 0), 1, 1, 1);
    ASSERT_EQ(peg->Regen(), 1);
    thelist->Insert(peg);
    ASSERT_NE(SOLIDU_GetHistoryContainer(peg, 1), nullptr);
    std::unique_ptr<AttributeClass> templ(BOM_ParseTemplate("Parts\nPart,name\n"));
    ASSERT_NE(templ, nullptr);
    ASSERT_NE(BOM_AttachRow(templ.get(), peg), nullptr);
    ASSERT_EQ(BOM_Records(peg).size(), 1u);
    struct Case {
        const char* name;
        short assoc;
        // An instance shares the container, so a row added for it would show on the peg as a
        // second one. That is why the peg is counted as well.
        size_t pegRows;
    };
    const Case cases[] = {{"instances share the row", 1, 1}, {"plain copies get their own", 0, 1}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        kvoList ents;
        ents.Add(peg);
        undo->InitList("Linear", 1);
        // Three columns and one row make two copies, at x = 2 and 4; with a single row the row
        // offset has no effect.
        EXPECT_EQ(XFORM_LinearDuplicate(ents, 3, Pt3D(2, 0, 0), 1, Pt3D(0, 2, 0), c.assoc), 1);
        undo->CloseList();
        EXPECT_EQ(BOM_Records(peg).size(), c.pegRows);
        for (SolidClass* copy : Solids(c.assoc ? 220 : peg->m_flags.subtype)) {
            // Plain copies have the peg's own subtype, so that search finds the peg too, and its
            // rows are already checked above.
            if (copy == peg) continue;
            EXPECT_EQ(BOM_Records(copy).size(), 1u) << "each copy has one row";
        }
        // Takes the copies back so that the next case starts from the peg alone; Solids passes
        // over the deleted ones.
        UNDO_UndoCmd(0);
    }
}

} // namespace
