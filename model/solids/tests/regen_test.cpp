// The regeneration of solids through the dispatcher chain (suppressed features, the modeler's
// alert, history containers, unions of groups, skins retried, operations not built yet), and
// solids copied, transformed, dragged, restored by undo and cut out of their history.

#include "foundation/kernel/api_save.h"
#include "foundation/kernel/entity_list.h"
#include "model/annotations/group.h"
#include "model/curves/point.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/filemgr/native_modeler.h"
#include "model/filemgr/testing/savetime.h"
#include "model/filemgr/tests/native_fixture.h"
#include "model/instances/inst.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_native.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/modeler/tests/session_globals_environment.h"
#include "model/solids/hole.h"
#include "model/solids/primitives.h"
#include "model/solids/shellsolid.h"
#include "model/solids/solid.h"
#include "model/solids/solidu_feature.h"
#include "model/solids/solidu_other.h"
#include "model/solids/solidu_primitive.h"
#include "model/solids/solidu_profile.h"
#include "model/solids/tapersolid.h"
#include "model/undo/undo.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using gei_test::gSessionGlobals;

// Returns -1 when the volume can't be had, so a solid without a usable body fails any comparison
// with a positive volume instead of passing as an empty one.
double VolumeOf(EntData* s) {
    double v = 0;
    return GEI_ClosedVolume(s, &v) ? v : -1;
}

// The tests build solids from links alone: Block gives an operand with a body, Feature gives a
// bare solid of some subtype, and Regen turns the links between them into a body.
class SolidRegen : public NativeTest {
protected:
    // The base fixture goes first. The display switch must be 1 here, because with 0 Regen returns
    // 1 without rebuilding anything, and tests that trust its result would then look at old
    // bodies.
    void SetUp() override {
        NativeTest::SetUp();
        GEI_InstallNativeHooks();
        SOLIDU_RegisterPrimitives();
        globals->m_modelerDisplay = 1;
    }
    // The skin operation is a global that outlives a test, and one test puts in a lambda holding
    // references to its own locals. It is replaced here by one that only reports a missing
    // operation, so that no later test calls into a dead stack frame.
    void TearDown() override {
        SOLIDU_SkinOperation() = [](kvoList*, kvoList*, SolidClass* s) -> short {
            return SOLIDU_MissingOperation(s, "skins");
        };
        NATIVE_SetModelerHooks(NativeModelerHooks{});
        NativeTest::TearDown();
        globals = gSessionGlobals;
    }
    // A cube of the size with its base centre at (x, 0, 0).
    BlockClass* Block(double x, double size) {
        // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns
        // a value. A block without a body is reported here and the test goes on.
        auto* b = Add<BlockClass>(Pt3D(x, 0, 0), size, size, size);
        EXPECT_NE(b->data.Body, nullptr);
        return b;
    }
    // Sets the subtype and nothing else. The caller adds the parents' links before Regen: the
    // subtype decides which dispatcher answers, and the links supply the operands.
    SolidClass* Feature(unsigned char subtype) {
        auto* s = Add<SolidClass>();
        s->m_flags.SetSubType(subtype);
        return s;
    }
};

// A group linked as the base must bring in all its members, while a group linked as an ordinary
// operand, with no base present, must not be united at all.
TEST_F(SolidRegen, EveryMemberOfAGroupBaseJoinsTheUnion) {
    // Three overlapping cubes from x -2 to 2; the union of all three is 4 x 2 x 2.
    auto* group = Add<GroupClass>();
    for (double x : {-1.0, 0.0, 1.0})
        LINK_AddPCLink(Block(x, 2), group, LINK_GROUP, 0, LINK_CLASS_NORMAL);
    // This cube spans x 4.5 to 5.5, clear of the others, so its volume of 1 is simply added. If
    // only one member of the group were used, the result would be 8 + 1 rather than 16 + 1.
    SolidClass* single = Block(5, 1);
    SolidClass* onGroup = Feature(200);
    LINK_AddPCLink(group, onGroup, LINK_SOLID_UNION, 0, LINK_CLASS_FEATURE);
    LINK_AddPCLink(single, onGroup, LINK_SOLID_UNION, 0, LINK_CLASS_NORMAL);
    ASSERT_EQ(onGroup->Regen(), 1);
    EXPECT_NEAR(VolumeOf(onGroup), 16 + 1, 1e-9) << "no member of the base is lost";

    // Without a base the union of groups has nothing to unite: it becomes a plain solid.
    SolidClass* noBase = Feature(200);
    // Gives the solid a body of volume 1 before its Regen. The same volume afterwards shows that
    // the body was kept and the group's 16 was not added.
    GEI_CopyEntity(single, noBase, 0);
    LINK_AddPCLink(group, noBase, LINK_SOLID_UNION, 2, LINK_CLASS_NORMAL);
    SmartStruct* r = LINK_GetLinkFromParent(group, noBase, LINK_SOLID_UNION);
    ASSERT_NE(r, nullptr);
    // The group is #2 when a record of the kind without a target stands first.
    SmartStruct* empty = LINK_NewRecord();
    *empty = *r;
    // The assignment copied the pointers too, so they are cleared here. Otherwise two records
    // would refer to the same data and matrix, and the record would still have a target.
    empty->target = nullptr;
    empty->targetId = -1;
    empty->data = nullptr;
    empty->matrix = nullptr;
    // Put in front by hand, so a count of the union records meets the empty one first and the
    // group second.
    empty->next = noBase->m_links;
    noBase->m_links = empty;
    ASSERT_EQ(noBase->Regen(), 1);
    EXPECT_EQ(noBase->m_flags.subtype, 16);
    EXPECT_NEAR(VolumeOf(noBase), 1, 1e-9);
}

// A suppressed feature (status 1) is a pass-through: it shows its parent's body unchanged. Where
// there is no body to take, it ends with result 0, status 3 and no body of its own.
TEST_F(SolidRegen, ASuppressedFeatureTakesItsParentsBodyOrFails) {
    BlockClass* block = Block(0, 2);
    // The split is not regenerated in this test, so the volume of 8 expected behind it can only
    // come from the block, 2 x 2 x 2, found one step further up.
    SolidClass* split = Feature(205);
    LINK_AddPCLink(block, split, LINK_SOLID_SPLIT, 0, LINK_CLASS_FEATURE);
    auto* bare = Add<GroupClass>(); // a parent without a body to copy

    struct Case {
        const char* name;
        EntData* parent; // null: no feature parent
        short result;
        unsigned char status;
    };
    const Case cases[] = {
        {"parent solid", block, 1, 1},
        {"behind a split, the split's parent", split, 1, 1},
        {"no feature parent", nullptr, 0, 3},
        {"a parent without a body: the copy fails", bare, 0, 3},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* f = Feature(235);
        if (c.parent) LINK_AddPCLink(c.parent, f, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
        f->data.Status = 1;
        LINK_SetDueMark(f, 1);
        EXPECT_EQ(f->Regen(), c.result);
        EXPECT_EQ(f->data.Status, c.status);
        // The due mark is cleared after a failure as well, so a feature that can't be rebuilt is
        // not left waiting for another attempt.
        EXPECT_EQ(f->m_flags.regenDue, 0);
        if (c.result) {
            EXPECT_NEAR(VolumeOf(f), 8, 1e-9);
        }
        if (!c.result) {
            EXPECT_EQ(f->data.Body, nullptr);
        }
    }
}

// With the switch at 0, Regen reports success but postpones the work. The body stays the same
// object and the due mark stays set, which lets the later call pick the change up.
TEST_F(SolidRegen, NothingRegeneratesWhileTheModelersAlertIsOpen) {
    BlockClass* block = Block(0, 2);
    ENTITY* body = block->data.Body;
    // Writing the field doesn't touch the body. The volume stays 2 x 2 x 2 = 8 until a real
    // regeneration makes it 2 x 2 x 5 = 20.
    block->data.D3 = 5;
    LINK_SetDueMark(block, 1);
    globals->m_modelerDisplay = 0;
    EXPECT_EQ(block->Regen(), 1);
    EXPECT_EQ(block->data.Body, body);
    EXPECT_EQ(block->m_flags.regenDue, 1);
    EXPECT_NEAR(VolumeOf(block), 8, 1e-9);
    globals->m_modelerDisplay = 1;
    EXPECT_EQ(block->Regen(), 1);
    EXPECT_NEAR(VolumeOf(block), 20, 1e-9);
    EXPECT_EQ(block->m_flags.regenDue, 0);
}

// The container is a hidden solid that mirrors the result of the last step in a history. The test
// follows it from its making, through an edit of an early step, to its removal.
TEST_F(SolidRegen, TheContainerFollowsTheLastStepAndGoesWithItsHistory) {
    BlockClass* block = Block(0, 2);
    SolidClass* union_ = Feature(200);
    LINK_AddPCLink(block, union_, LINK_SOLID_UNION, 0, LINK_CLASS_FEATURE);
    LINK_AddPCLink(Block(1, 2), union_, LINK_SOLID_UNION, 0, LINK_CLASS_NORMAL);
    ASSERT_EQ(union_->Regen(), 1);

    // Made on demand: hidden, unnamed, the first solid named after its subtype.
    SolidClass* container = SOLIDU_GetHistoryContainer(union_, 1);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->m_flags.subtype, 53);
    EXPECT_EQ(container->m_flags.membership, 1);
    EXPECT_EQ(container->StoredName(), nullptr);
    ASSERT_NE(block->StoredName(), nullptr);
    EXPECT_EQ(std::string(block->StoredName()), std::string(block->GetSubName(nullptr, 0, 1)));
    // The cubes cover x -1 to 1 and 0 to 2, so the union is 3 x 2 x 2 = 12 and the container shows
    // that result, not the first block.
    EXPECT_NEAR(VolumeOf(container), 12, 1e-9);
    // Asked from the first step, the same container comes back, so it belongs to the history as a
    // whole and not to the step it was requested through.
    EXPECT_EQ(SOLIDU_GetHistoryContainer(block, 0), container);

    // A step before the last marks it; the last step rebuilds it at once.
    LINK_SetDueMark(block, 1);
    double sizes[3] = {2, 2, 4};
    SOLIDU_EditBlock(block, sizes);
    ASSERT_EQ(block->Regen(), 1);
    // After the block alone is rebuilt, the container is merely marked and still has the old 12.
    // Rebuilding it now would copy a union that does not know the new height yet.
    EXPECT_EQ(container->m_flags.regenDue, 1);
    EXPECT_NEAR(VolumeOf(container), 12, 1e-9);
    ASSERT_EQ(union_->Regen(), 1);
    EXPECT_EQ(container->m_flags.regenDue, 0);
    EXPECT_NEAR(VolumeOf(container), 16 + 8 - 4, 1e-9); // 2x2x4 united with 2x2x2 at x 1

    // Flagged deleted, the first solid still stands for the history; unlinked, it is gone.
    container->m_flags.deleted = 1;
    EXPECT_EQ(SOLIDU_GetHistoryContainer(union_, 0), container);
    EXPECT_EQ(container->m_flags.deleted, 0) << "a live history's container is never deleted";
    // The link from the first solid is what ties the container to its history. Without it the
    // container's regeneration still returns 1, but deletes the container, with the flag at 2 and
    // not the 1 set by hand above.
    LINK_RemovePCLink(block, container);
    EXPECT_EQ(SOLID_RegenHistorySolid(container), 1);
    EXPECT_EQ(container->m_flags.deleted, 2);
}

// When a skin fails with a zero tangent factor in D2, it is tried once more with 1. The factor
// stays only if that second try succeeds; otherwise D2 returns to 0, so a failed regeneration
// leaves no changed input behind.
TEST_F(SolidRegen, ASkinRetriedWithATangentFactorPutsTheOldValueBack) {
    SolidClass* skin = Feature(224);
    for (double x : {0.0, 3.0}) {
        auto* section = Add<SolidClass>();
        section->m_flags.SetSubType(237); // sketches: the skin row, not the loft
        LINK_AddPCLink(section, skin, LINK_SOLID_SECTION, 0, LINK_CLASS_NORMAL);
        (void)x;
    }
    struct Case {
        const char* name;
        double d2;
        int succeedOnCall; // 0 never
        int calls;
        double d2After;
        short result;
    };
    const Case cases[] = {
        {"both fail", 0.0, 0, 2, 0.0, 0},
        {"the retry succeeds", 0.0, 2, 2, 1.0, 1},
        {"a factor already set: no retry", 0.5, 0, 1, 0.5, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        // The lambda refers to this iteration's counter and case, so it must be installed anew on
        // each pass before the dispatcher runs. It succeeds on the chosen call number; with 0 it
        // never does, because the count starts at 1.
        SOLIDU_SkinOperation() = [&](kvoList* sections, kvoList*, SolidClass*) -> short {
            EXPECT_EQ(sections->Qty(), 2);
            return ++calls == c.succeedOnCall ? 1 : 0;
        };
        // Set for each case, since the same skin is reused and the second case leaves D2 at 1.
        skin->data.D2 = c.d2;
        EXPECT_EQ(SOLIDU_RegenOther(skin), c.result);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(skin->data.D2, c.d2After);
    }
}

// The dispatchers form a chain in which -1 means "not my subtype, ask the next one". A subtype
// claimed by none of the earlier ones reaches SOLIDU_RegenOther.
TEST_F(SolidRegen, EachDispatcherAnswersOnlyForItsSubtypes) {
    struct Case {
        const char* name;
        short (*dispatcher)(SolidClass*);
        unsigned char subtype;
        bool handled;
    };
    const Case cases[] = {
        {"primitive: block", &SOLIDU_RegenPrimitive, 120, true},
        {"primitive: extrusion", &SOLIDU_RegenPrimitive, 4, false},
        {"profile: extrusion", &SOLIDU_RegenProfile, 4, true},
        {"profile: fillet", &SOLIDU_RegenProfile, 235, false},
        {"feature: hole", &SOLIDU_RegenFeature, 212, true},
        {"feature: split", &SOLIDU_RegenFeature, 205, false},
        {"history: container", &SOLID_RegenHistorySolid, 53, true},
        {"history: plain", &SOLID_RegenHistorySolid, 16, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* s = Feature(c.subtype);
        // These solids have no links, so a dispatcher that accepts the subtype may well fail. A 0
        // still counts as handled; only -1 passes the solid on.
        EXPECT_EQ(c.dispatcher(s) != -1, c.handled);
    }
    // The last dispatcher answers for everything; a subtype nobody knows keeps its body.
    SolidClass* piece = Feature(204);
    EXPECT_EQ(SOLIDU_RegenOther(piece), 1);
}

TEST_F(SolidRegen, AnOperationNotBuiltYetFailsWithOneReport) {
    BlockClass* block = Block(0, 2);
    SolidClass* shell = Feature(230);
    LINK_AddPCLink(block, shell, LINK_SOLID_SHELL, 0, LINK_CLASS_FEATURE);
    SolidClass* child = Feature(16);
    LINK_AddPCLink(shell, child, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
    // Emptied so that the count below covers this one regeneration and not reports left from
    // building the solids.
    boxes_.clear();
    EXPECT_EQ(shell->Regen(), 0);
    EXPECT_EQ(shell->data.Status, 3);
    EXPECT_EQ(boxes_.size(), 1u);
    // The mark on the child is set although its parent failed. The shell's own mark is cleared, so
    // the failure is reported once and not repeated for the same change.
    EXPECT_EQ(child->m_flags.regenDue, 1) << "the dependants regenerate against the old body";
    EXPECT_EQ(shell->m_flags.regenDue, 0);
}

// Type and origin are set after the assignment, which replaces the matrix as a whole. UniformScale
// below follows the same order with its own type.
Matrix4 Translation(Pt3D t) {
    Matrix4 m;
    m = m.translate(t.x, t.y, t.z);
    m.Type(1);
    m.Origin(t);
    return m;
}
Matrix4 UniformScale(double f) {
    Matrix4 m;
    m = m.scale(f);
    m.Type(4);
    return m;
}

// A primitive can be rebuilt from its own dimensions, so its copy keeps its subtype. A feature
// depends on its parents, which are not copied, so its copy keeps the body alone and becomes
// subtype 16 with no links.
TEST_F(SolidRegen, CopiesKeepPrimitivesAndTurnFeaturesIntoPlainSolids) {
    BlockClass* block = Block(0, 2);
    SolidClass* un = Feature(200);
    LINK_AddPCLink(block, un, LINK_SOLID_UNION, 0, LINK_CLASS_FEATURE);
    LINK_AddPCLink(Block(1, 2), un, LINK_SOLID_UNION, 0, LINK_CLASS_NORMAL);
    ASSERT_EQ(un->Regen(), 1);

    auto* copy = static_cast<SolidClass*>(block->Copy(Translation(Pt3D(5, 0, 0))));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_flags.subtype, 120);
    EXPECT_NE(copy->m_flags.entityId, block->m_flags.entityId);
    EXPECT_NEAR(copy->m_pts[0].x, 5, 1e-12);
    EXPECT_NEAR(copy->data.D1, 2, 1e-12);
    EXPECT_NEAR(VolumeOf(copy), 8, 1e-9);
    // The copy must have a body of its own, or deleting or rebuilding one solid would change the
    // other.
    EXPECT_NE(copy->data.Body, block->data.Body);

    auto* moved = static_cast<SolidClass*>(un->Copy(Translation(Pt3D(0, 10, 0))));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->m_flags.subtype, 16);
    EXPECT_NEAR(VolumeOf(moved), 12, 1e-9);
    EXPECT_EQ(moved->m_links, nullptr);

    // A uniform scale multiplies the dimensions of a cylinder given by one point, not those of
    // one given by a box.
    auto* cyl = Add<CylinderClass>(Pt3D(0, 0, 0), 1.0, 1.0, 2.0);
    auto* big = static_cast<SolidClass*>(cyl->Copy(UniformScale(2)));
    ASSERT_NE(big, nullptr);
    EXPECT_NEAR(big->data.D1, 2, 1e-12);
    // Not every field is multiplied: with the scale of 2, D1 and D3 come out as 2 and D4 as 4, but
    // D2 as 1.
    EXPECT_NEAR(big->data.D2, 1, 1e-12);
    EXPECT_NEAR(big->data.D3, 2, 1e-12);
    EXPECT_NEAR(big->data.D4, 4, 1e-12);
    auto* boxed =
        Add<CylinderClass>(Pt3D(0, 0, 0), Pt3D(2, 2, 0), 2.0, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    const double d1 = boxed->data.D1, d4 = boxed->data.D4, volume = VolumeOf(boxed);
    // Here the corner points are scaled, x 2 going to 4, so multiplying D1 and D4 as well would
    // apply the scale twice. The volume grows by 2 cubed, which is 8.
    ASSERT_EQ(boxed->Modify(2, UniformScale(2), nullptr), 1);
    EXPECT_EQ(boxed->data.D1, d1) << "its points carry the scale";
    EXPECT_EQ(boxed->data.D4, d4);
    EXPECT_NEAR(VolumeOf(boxed), 8 * volume, 1e-6);
    EXPECT_NEAR(boxed->m_pts[1].x, 4, 1e-12);
    // These three were returned by Copy and not put into the drawing's list, so the test has to
    // release them: first what the modeler holds, then the object.
    for (SolidClass* s : {copy, moved, big}) {
        GEI_Delete(s);
        delete s;
    }
}

// Modify with 1 works on the selected sub-objects. Selected points move by themselves, but any
// other kind of sub-object in the selection moves the whole solid.
TEST_F(SolidRegen, DraggedHandlesMoveOnceAndAnotherSubObjectMovesTheWhole) {
    auto* box = Add<BlockClass>(Pt3D(0, 0, 0), Pt3D(2, 3, 0), 4.0, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    ASSERT_NE(box->data.Body, nullptr);
    const Matrix4 t = Translation(Pt3D(1, 0, 0));
    // Both corners are selected and get the same move, so the box shifts without changing its
    // size: x goes from 0 and 2 to 1 and 3, and the volume stays 2 x 3 x 4 = 24.
    box->AddSelectPId(0, 1);
    box->AddSelectPId(1, 1);
    ASSERT_EQ(box->Modify(1, t, nullptr), 1);
    EXPECT_NEAR(box->m_pts[0].x, 1, 1e-12) << "moved once, not twice";
    EXPECT_NEAR(box->m_pts[1].x, 3, 1e-12);
    EXPECT_NEAR(VolumeOf(box), 24, 1e-9);

    // A face among the selected sub-objects: the whole solid moves, each point once.
    box->AddSelectPId(static_cast<long>(*static_cast<int32_t*>(box->data.FaceIds->Data(0))), 6);
    ASSERT_EQ(box->Modify(1, t, nullptr), 1);
    // The two corners belong both to the selection and to the solid as a whole. Moving them for
    // each reason would give 3 and 5 instead of 2 and 4.
    EXPECT_NEAR(box->m_pts[0].x, 2, 1e-12);
    EXPECT_NEAR(box->m_pts[1].x, 4, 1e-12);
    EXPECT_NEAR(box->m_pts[2].x, 4, 1e-12);
}

// The record works by exchange: restoring puts the saved state into the solid and takes the
// current state into the record. The same call therefore undoes and, made again, redoes.
TEST_F(SolidRegen, AnUndoRecordOfAPlainSolidSwapsItsBodyBackAndForth) {
    SolidClass* plain = Feature(16);
    BlockClass* small = Block(0, 1);
    BlockClass* large = Block(0, 2);
    SOLIDU_CopyBody(small, plain);
    plain->SetMiscClass(1, 7, 0, 0.25);
    SolidStruct* rec = SaveSolidData(plain);
    ASSERT_NE(rec, nullptr);
    long bytes[1];
    // The buffer carries the pointer to the record, not its contents. Both restores thus work on
    // one record, and it is through this buffer that the record is released at the end.
    std::memcpy(bytes, &rec, sizeof rec);
    SOLIDU_CopyBody(large, plain);
    // Changed together with the body, so that the test sees both swapped: 1 and 0.25 after the
    // first restore, 8 and 0.5 after the second.
    plain->GetMiscClass(7)->V1 = 0.5;
    ASSERT_EQ(RestoreSolidData(plain, bytes, sizeof rec), 1);
    EXPECT_NEAR(VolumeOf(plain), 1, 1e-9);
    EXPECT_EQ(plain->GetMiscClass(7)->V1, 0.25);
    ASSERT_EQ(RestoreSolidData(plain, bytes, sizeof rec), 1) << "the record redoes";
    EXPECT_NEAR(VolumeOf(plain), 8, 1e-9);
    EXPECT_EQ(plain->GetMiscClass(7)->V1, 0.5);
    // Something that is not a solid is refused with 0. This comes after the two swaps, while the
    // record still exists.
    EXPECT_EQ(RestoreSolidData(small->m_links ? nullptr : Add<GroupClass>(), bytes, sizeof rec), 0);
    FreePtrsSolidData(bytes);
}

// Removing the links of the last step makes it a plain solid that keeps its body, here the union's
// 12. The hidden step that existed only to feed it is deleted.
TEST_F(SolidRegen, CuttingTheLastStepOutOfItsHistoryDeletesTheHiddenSteps) {
    UndoList list;
    // The undo list is a local reached through a global pointer, so the pointer must be cleared
    // again before the list goes out of scope.
    undo = &list;
    BlockClass* block = Block(0, 2);
    SolidClass* un = Feature(200);
    LINK_AddPCLink(block, un, LINK_SOLID_UNION, 0, LINK_CLASS_FEATURE);
    LINK_AddPCLink(Block(1, 2), un, LINK_SOLID_UNION, 0, LINK_CLASS_NORMAL);
    ASSERT_EQ(un->Regen(), 1);
    // Hides the block the way a consumed operand is hidden. The hidden flag is what marks it as a
    // step of the history and not a solid in its own right.
    block->m_flags.membership = 1;
    ASSERT_EQ(list.InitList("Remove links", 1), 1);
    EXPECT_EQ(un->RemoveLinks(1, 0), 1);
    list.CloseList();
    EXPECT_EQ(un->m_flags.subtype, 16);
    EXPECT_EQ(un->m_flags.deleted, 0);
    EXPECT_EQ(block->m_flags.deleted, 2);
    EXPECT_NEAR(VolumeOf(un), 12, 1e-9);
    EXPECT_FALSE(list.UndoStackIsEmpty());
    undo = nullptr;
    list.Clear();
}

// The feature classes add accessors, not storage. What they set lands in the general fields of the
// solid, so the test checks both the field and the value read back through the class.
TEST_F(SolidRegen, TheFeatureClassesKeepTheirValuesInTheSolidsFields) {
    HoleClass hole(213, 2);
    EXPECT_EQ(hole.m_flags.subtype, 213);
    EXPECT_EQ(hole.data.S4, 2);
    hole.SetDiameter(1.0, 0);
    // The field holds the radius: a diameter of 1.0 is stored as 0.5 and doubled again when read.
    EXPECT_EQ(hole.data.D1, 0.5);
    EXPECT_EQ(hole.GetDiameter(0), 1.0);
    hole.SetBoreAngle(82, 0);
    EXPECT_EQ(hole.GetBoreDepth(0), 82) << "one field";
    // With the last argument 1 the angle is given in radians, while the field holds degrees: a
    // quarter of pi is stored as 45 and converted back on reading.
    hole.SetDraftAngle(3.14159265358979323846 / 4, 1);
    EXPECT_NEAR(hole.data.D3, 45, 1e-12);
    EXPECT_NEAR(hole.GetDraftAngle(1), 3.14159265358979323846 / 4, 1e-15);
    EXPECT_EQ(hole.IsHoleType(213), 1);
    EXPECT_EQ(hole.IsHoleType(212), 0);
    // The question is about the subtype, 213, and not about the second constructor argument, so 2
    // is no match although S4 holds it.
    EXPECT_EQ(hole.IsHoleType(2), 0);
    // A refused pair leaves a plain solid with S4 at 0 instead of a half-set hole, and the setters
    // then return 0 for values they don't accept.
    HoleClass refused(215, 5);
    EXPECT_EQ(refused.m_flags.subtype, 16);
    EXPECT_EQ(refused.data.S4, 0);
    EXPECT_EQ(refused.SetThruType(4), 0);
    EXPECT_EQ(refused.SetHoleType(211), 0);

    TaperSolidClass taper;
    taper.SetFaceProperties(5, -1, 3.0);
    ASSERT_EQ(taper.MiscCount(), 1);
    long ref = 0;
    double value = 0;
    EXPECT_EQ(taper.GetFaceProperties(5, &ref, &value), 1);
    EXPECT_EQ(ref, -1);
    EXPECT_EQ(value, 3.0);
    EXPECT_EQ(taper.GetFaceProperties(6, &ref, &value), 0);

    // A shell with open faces and faces of the shell's own wall is not multi-thickness.
    ShellSolidClass shell;
    shell.data.D1 = 0.2;
    for (int32_t face : {1, 2, 3})
        shell.data.FaceIds->Add(&face);
    shell.SetFaceProperties(1, 0, 1);
    shell.SetFaceProperties(2, 0.2, 0);
    EXPECT_EQ(SOLIDU_MultiWallShellThickness(&shell), 0);
    // Face 2 has the same 0.2 as the shell's D1, so it does not count. The 0.3 on face 3 is the
    // first thickness that differs, and that one face is enough.
    shell.SetFaceProperties(3, 0.3, 0);
    EXPECT_EQ(SOLIDU_MultiWallShellThickness(&shell), 1);
}

// Nothing is regenerated here; the walk uses only the links and flags. The history is block, a, b,
// and each search must stop at the last step that is not deleted.
TEST_F(SolidRegen, TheHistoryIsWalkedThroughLiveStepsOnly) {
    BlockClass* block = Block(0, 2);
    SolidClass* a = Feature(16);
    SolidClass* b = Feature(16);
    LINK_AddPCLink(block, a, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
    LINK_AddPCLink(a, b, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
    // Every flag gives the end of the chain of first feature children, hidden or not.
    b->m_flags.membership = 1;
    for (short withDeleted : {0, 1})
        for (short withHidden : {0, 1}) {
            SCOPED_TRACE(withDeleted * 2 + withHidden);
            EXPECT_EQ(SOLIDU_GetLastHistory(block, withDeleted, withHidden, 0), b);
        }
    EXPECT_EQ(SOLIDU_GetFirstHistoryParent(b), block);
    EXPECT_EQ(SOLIDU_GetLatestFeatureChild(block), b);
    // A deleted later step is never reached.
    b->m_flags.deleted = 1;
    EXPECT_EQ(SOLIDU_GetLastHistory(a, 0, 0, 0), a);
    // Even with the flag for deleted steps set, the walk does not go past a to the deleted b.
    EXPECT_EQ(SOLIDU_GetLastHistory(a, 1, 0, 0), a);
    EXPECT_EQ(SOLIDU_GetLatestFeatureChild(a), a);
    EXPECT_EQ(SOLIDU_GetLastHistory(nullptr, 0, 0, 0), nullptr);
}

// A loop in the links must not keep the walk going for ever. It has to notice a step it has
// already passed and answer with the last new one.
TEST_F(SolidRegen, ALongOrLoopedHistoryEndsAtItsLastStep) {
    // Chains shorter and longer than the walk keeps inline, open or led back into themselves.
    struct Case {
        int steps;
        int loopTo; // the step the last one leads back to, -1 for none
    };
    // The lengths 15, 16 and 17 lie around the point where the walk outgrows its inline storage.
    // In {3, 1} the third step leads back to the second, so the walk sees steps 0, 1, 2, then 1
    // again, and ends at 2. {17, 16} and {40, 39} link the last step to itself.
    const Case cases[] = {{1, -1}, {3, -1}, {15, -1}, {16, -1}, {17, -1}, {40, -1}, {3, 1},
                          {15, 0}, {16, 2}, {17, 0},  {17, 16}, {40, 5},  {40, 39}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.steps << " steps, back to " << c.loopTo);
        BlockClass* block = Block(0, 2);
        std::vector<SolidClass*> chain;
        EntData* previous = block;
        for (int i = 0; i < c.steps; ++i) {
            chain.push_back(Feature(16));
            LINK_AddPCLink(previous, chain.back(), LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
            previous = chain.back();
        }
        if (c.loopTo >= 0)
            LINK_AddPCLink(chain.back(), chain[static_cast<size_t>(c.loopTo)], LINK_SOLID_FILLET, 0,
                           LINK_CLASS_FEATURE);
        EXPECT_EQ(SOLIDU_GetLastHistory(block, 0, 0, 0), chain.back());
        // Starting at the first step instead of the block shifts the count of visited steps by
        // one, so the edge of the inline storage is met at another chain length too.
        EXPECT_EQ(SOLIDU_GetLastHistory(chain.front(), 0, 1, 0), chain.back());
    }
}

TEST_F(SolidRegen, AFeatureFindsTheStepThatMadeItsFaceOrEdge) {
    BlockClass* block = Block(0, 2);
    SolidClass* blend = Feature(236);
    LINK_AddPCLink(block, blend, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
    SolidClass* later = Feature(16);
    LINK_AddPCLink(blend, later, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
    const int32_t face = 7001, edge = 7002;
    // The ids are planted in the lists by hand, one before the blend and one after it, so the
    // search has to cover the history in both directions from the feature.
    block->data.FaceIds->Add(&face);
    later->data.EdgeIds->Add(&edge);
    blend->data.S1 = 1;
    blend->data.RefId1 = face;
    blend->data.RefId2 = edge;
    SolidClass* parent = nullptr;
    ASSERT_EQ(SOLIDU_GetFeatureParent(blend, &parent), 1);
    EXPECT_EQ(parent, later) << "the edge's step replaces the face's";
    // With S1 at 2 the edge id no longer takes part, and the face's owner is the answer. With 7
    // nothing is searched, and the result pointer is cleared, not left at the previous parent.
    blend->data.S1 = 2;
    ASSERT_EQ(SOLIDU_GetFeatureParent(blend, &parent), 1);
    EXPECT_EQ(parent, block);
    blend->data.S1 = 7;
    EXPECT_EQ(SOLIDU_GetFeatureParent(blend, &parent), 0);
    EXPECT_EQ(parent, nullptr);
    EXPECT_EQ(SOLIDU_GetFeatureParent(blend, 0, &parent, 1, 0), 0) << "id 0 is never searched";

    // A feature whose input is not a solid has all its ids as new ids.
    auto* group = Add<GroupClass>();
    SolidClass* own = Feature(16);
    LINK_AddPCLink(group, own, LINK_SOLID_UNION, 0, LINK_CLASS_NORMAL);
    SOLIDU_CopyBody(block, own);
    // The copied body needs its ids in the solid's lists before the new ones can be worked out.
    // With only a group as input there is nothing to subtract, so all 6 faces and 12 edges of the
    // cube count as new.
    own->SetEdgeFaceIds(0);
    SOLIDU_ReCalcNewFaces(own);
    SOLIDU_ReCalcNewEdges(own);
    EXPECT_EQ(own->data.NewFaceIds.size(), 6u);
    EXPECT_EQ(own->data.NewEdgeIds.size(), 12u);
    // A replaced face's feature is that face alone.
    SolidClass* replaced = Feature(244);
    LINK_AddPCLink(block, replaced, LINK_SOLID_REPLACE_FACE, 0, LINK_CLASS_FEATURE);
    SOLIDU_CopyBody(Block(3, 1), replaced);
    replaced->data.RefId1 = 4242;
    kvoList ids(sizeof(int32_t), 8);
    // The body has six faces, but the answer is the single id in RefId1, so the body's own faces
    // are not collected for this subtype.
    EXPECT_EQ(SOLIDU_GetFeatureFaceIds(replaced, &ids), 1);
    ASSERT_EQ(ids.Qty(), 1);
    EXPECT_EQ(*static_cast<int32_t*>(ids.Data(0)), 4242);
}

// Pieces are solids in their own right that others may refer to. The split therefore refills the
// same objects in the same order when its operands change, and hides a piece it has no body for
// instead of deleting it.
TEST_F(SolidRegen, ASplitGivesItsPiecesBackToTheSameSolids) {
    BlockClass* block = Block(0, 2);
    BlockClass* tool = Block(1, 2);
    SolidClass* split = Feature(205);
    LINK_AddPCLink(block, split, LINK_SOLID_SPLIT, 0, LINK_CLASS_FEATURE);
    LINK_AddPCLink(tool, split, LINK_SOLID_SPLIT, 0, LINK_CLASS_NORMAL);
    auto pieces = [&] {
        std::vector<SolidClass*> out;
        EntData* c = nullptr;
        // Asks for the split's children one by one, counted from 1, until there is none. The order
        // matters, as the comparisons below are by pointer and position.
        for (long n = 1; LINK_GetCLink(split->m_links, LINK_SOLID_SPLIT, n, &c); ++n)
            out.push_back(dynamic_cast<SolidClass*>(c));
        return out;
    };
    // The block less the tool, their common part and the tool less the block.
    ASSERT_EQ(split->Regen(), 1);
    const std::vector<SolidClass*> first = pieces();
    ASSERT_EQ(first.size(), 3u);
    double total = 0;
    for (SolidClass* p : first) {
        EXPECT_EQ(p->m_flags.subtype, 204);
        total += VolumeOf(p);
    }
    // The block covers x -1 to 1 and the tool 0 to 2, so the pieces are three slabs 1 wide with a
    // volume of 4 each.
    EXPECT_NEAR(total, 12, 1e-9);

    // Apart, the tool leaves no common part: one earlier piece waits, hidden.
    tool->m_pts[0] = Pt3D(5, 0, 0);
    // The tool goes first: the split cuts with the tool's body, and the moved point has no effect
    // on that body until the tool is rebuilt.
    ASSERT_EQ(tool->Regen(), 1);
    ASSERT_EQ(split->Regen(), 1);
    EXPECT_EQ(pieces(), first) << "no new solids";
    int waiting = 0;
    for (SolidClass* p : first)
        waiting += p->m_flags.membership == 3;
    EXPECT_EQ(waiting, 1);

    // Back together, all three pieces are shown again.
    tool->m_pts[0] = Pt3D(1, 0, 0);
    ASSERT_EQ(tool->Regen(), 1);
    ASSERT_EQ(split->Regen(), 1);
    EXPECT_EQ(pieces(), first);
    total = 0;
    for (SolidClass* p : first) {
        // The waiting piece had membership 3. It must return to 0 once there is a common part
        // again, or it would have a body and stay hidden.
        EXPECT_EQ(p->m_flags.membership, 0);
        total += VolumeOf(p);
    }
    EXPECT_NEAR(total, 12, 1e-9);
}

TEST_F(SolidRegen, ANewFeatureTakesItsInputsLayerAndThePartDataFollowsCopies) {
    BlockClass* block = Block(0, 2);
    block->m_flags.layerId = 7;
    block->m_flags.resolution = 4;
    SolidClass* un = Feature(200);
    LINK_AddPCLink(block, un, LINK_SOLID_UNION, 0, LINK_CLASS_FEATURE);
    LINK_AddPCLink(Block(1, 2), un, LINK_SOLID_UNION, 0, LINK_CLASS_NORMAL);
    ASSERT_EQ(un->Regen(), 1);
    EXPECT_EQ(SOLIDU_PushDownLinksFonts(block, un), 1);
    EXPECT_EQ(un->m_flags.layerId, 7);
    EXPECT_EQ(un->m_flags.resolution, 4);
    SolidClass* container = SOLIDU_GetHistoryContainer(un, 0);
    ASSERT_NE(container, nullptr);
    EXPECT_NEAR(VolumeOf(container), 12, 1e-9);

    // Material and density live on the container and go to the copy's (made for it).
    container->data.MaterialId = 12;
    container->data.Density = 2.5;
    BlockClass* copy = Block(10, 1);
    // The bits choose which values are carried over; these two cover material and density. The
    // result is 0 here and also below, where nothing is copied, so it does not tell whether
    // anything was transferred.
    EXPECT_EQ(SOLIDU_CopyPartData(un, copy, kvoBitField(2 | 4)), 0);
    SolidClass* theirs = SOLIDU_GetHistoryContainer(copy, 0);
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(theirs->data.MaterialId, 12);
    EXPECT_EQ(theirs->data.Density, 2.5);
    // Without a container on the source side nothing is copied.
    BlockClass* lone = Block(20, 1);
    EXPECT_EQ(SOLIDU_CopyPartData(lone, Block(30, 1), kvoBitField(7)), 0);
}

// Showing swaps in a body placed at x 5 and sets the original aside in SavedBody. Ending it puts
// the very same body back, so the two calls have to be made as a pair.
TEST_F(SolidRegen, ASolidShownThroughItsHistoryStandsWhereItsInstancePutsIt) {
    BlockClass* block = Block(0, 2);
    EntData* inst = nullptr;
    ASSERT_EQ(INST_MakePCInstance(block, &inst, Translation(Pt3D(5, 0, 0))), 1);
    ASSERT_NE(inst, nullptr);
    thelist->Insert(inst); // the drawing owns it
    // Both marks are cleared first. Otherwise a mark left from making the instance could not be
    // told from one set by the showing.
    LINK_SetDueMark(inst, 0);
    LINK_SetDueMark(block, 0);
    EXPECT_EQ(SOLIDU_ModifyTroughHist2(block), block);
    EXPECT_EQ(block->data.HistShown, 1);
    ENTITY* kept = block->data.SavedBody;
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept, block->data.Body);
    EXPECT_NEAR(block->GetCG().x, 5, 1e-9);
    EXPECT_NEAR(VolumeOf(block), 8, 1e-9);
    EXPECT_EQ(block->m_flags.regenDue, 0) << "showing schedules nothing";
    EXPECT_EQ(inst->m_flags.regenDue, 0);
    SOLIDU_UnModifyTroughHist2(block);
    EXPECT_EQ(block->data.HistShown, 0);
    EXPECT_EQ(block->data.Body, kept);
    EXPECT_EQ(block->data.SavedBody, nullptr);
    EXPECT_NEAR(block->GetCG().x, 0, 1e-9);
}

// An instance is rebuilt from its source and its matrix. If the move reached only the body, the
// next Regen would throw it away and return to 5; kept in the matrix, it gives 5 + 3 = 8.
TEST_F(SolidRegen, AMovedInstanceStaysWhereItWasMovedToThroughItsNextRegeneration) {
    BlockClass* block = Block(0, 2);
    EntData* made = nullptr;
    ASSERT_EQ(INST_MakePCInstance(block, &made, Translation(Pt3D(5, 0, 0))), 1);
    thelist->Insert(made);
    auto* inst = static_cast<SolidClass*>(made);
    ASSERT_EQ(inst->Regen(), 1);
    ASSERT_NEAR(inst->GetCG().x, 5, 1e-9);
    // A group moving its members moves the instance this way.
    inst->Modify(2, Translation(Pt3D(3, 0, 0)), nullptr);
    EXPECT_NEAR(inst->GetCG().x, 8, 1e-9);
    ASSERT_EQ(inst->Regen(), 1);
    EXPECT_NEAR(inst->GetCG().x, 8, 1e-9) << "the move went into the instance's matrix";
    EXPECT_NEAR(block->GetCG().x, 0, 1e-9) << "the source stays";
}

// Whether the group's matrix is applied depends on where the group hangs in the history. Applying
// it in the other two cases would count the same move twice.
TEST_F(SolidRegen, ASolidShownThroughItsHistoryFollowsTheGroupsOfItsLaterSteps) {
    enum Holder { kFeature, kSolid, kInstance };
    struct Case {
        const char* name;
        Holder inGroup;
        double wantX;
    };
    const Case cases[] = {
        {"a group of a later step moves it by its own matrix", kFeature, 7},
        {"a group right after the solid has moved it already", kSolid, 0},
        {"a group right after an instance is in the instance's matrix", kInstance, 5},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        BlockClass* block = Block(0, 2);
        EntData* member = block;
        if (c.inGroup == kFeature) {
            SolidClass* un = Feature(200);
            LINK_AddPCLink(block, un, LINK_SOLID_UNION, 0, LINK_CLASS_FEATURE);
            LINK_AddPCLink(Block(1, 2), un, LINK_SOLID_UNION, 0, LINK_CLASS_NORMAL);
            ASSERT_EQ(un->Regen(), 1);
            member = un;
        } else if (c.inGroup == kInstance) {
            ASSERT_EQ(INST_MakePCInstance(block, &member, Translation(Pt3D(5, 0, 0))), 1);
            thelist->Insert(member);
        }
        auto* group = Add<GroupClass>();
        GROUP_AddMember(group, member);
        // The group's matrix is set directly and its members are not moved by this. The two moves
        // add up to 7, a value that can't be mistaken for the instance's 5.
        group->Info().instance = Translation(Pt3D(4, 0, 0)) * Translation(Pt3D(3, 0, 0));
        EXPECT_EQ(SOLIDU_ModifyTroughHist2(block), block);
        EXPECT_NEAR(block->GetCG().x, c.wantX, 1e-9);
        SOLIDU_UnModifyTroughHist2(block);
        EXPECT_NEAR(block->GetCG().x, 0, 1e-9);
    }
}

// The ids of a solid's faces, then of its edges, as its body carries them.
std::vector<long> ElementIds(SolidClass* s) {
    std::vector<long> out;
    for (short kind : {1, 2}) {
        kvoList ids(sizeof(int32_t), 10);
        GEI_GetEntityIds(s, kind, &ids);
        for (long i = 0; i < ids.Qty(); ++i)
            out.push_back(*static_cast<int32_t*>(ids.Data(i)));
        // The separator keeps faces and edges apart, so an id that changed from one kind to the
        // other makes the lists differ.
        out.push_back(-1);
    }
    return out;
}

// A body as the drawing stores it.
std::vector<unsigned char> StoredBody(SolidClass* s) {
    ENTITY_LIST list;
    list.add(s->data.Body);
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(api_save_entity_list(list, bytes).ok());
    return bytes;
}

TEST_F(SolidRegen, ABooleanWithACopyOfABooleanRedoneStoresTheBodyAndIdsItHad) {
    // Undone to the start and redone, the blocks and the first boolean are rebuilt while the
    // copy comes back as it was: the second boolean, rebuilt from them, is stored as the
    // commands made it, and every element keeps its id.
    struct Case {
        const char* name;
        unsigned char subtype;
        short link;
    };
    const Case cases[] = {{"union", 200, LINK_SOLID_UNION},
                          {"difference", 201, LINK_SOLID_SUBTRACT},
                          {"intersection", 202, LINK_SOLID_INTERSECT}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty drawing, because the whole drawing is saved and compared
        // below.
        NewDocument();
        UndoList list;
        undo = &list;
        // Each block is a command of its own. Recording its removal as the undo action is what
        // lets the undo take it out of the drawing and the redo bring it back.
        auto block = [&](double x) {
            list.InitList("Block", 1);
            BlockClass* b = Block(x, 2);
            b->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
            list.CloseList();
            return b;
        };
        // As the boolean tools make it: the operands' links recorded, the result kept, the
        // operands consumed.
        auto boolean = [&](SolidClass* first, SolidClass* second) {
            list.InitList("Boolean", 1);
            // The links are recorded before the new ones are added, so undo returns the operands
            // to the state in which they did not feed the boolean.
            first->Undo(UNDO_LINKS, UNDO_FLG_NONE);
            second->Undo(UNDO_LINKS, UNDO_FLG_NONE);
            SolidClass* r = Feature(c.subtype);
            LINK_AddPCLink(first, r, c.link, 0, LINK_CLASS_FEATURE);
            LINK_AddPCLink(second, r, c.link, 0, LINK_CLASS_NORMAL);
            EXPECT_EQ(r->Regen(), 1);
            r->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
            first->Undo(UNDO_FLAG, UNDO_FLG_CONSUME);
            second->Undo(UNDO_FLAG, UNDO_FLG_CONSUME);
            list.CloseList();
            LINKUIO_RegenAll(0);
            return r;
        };
        // The drawing as saved, what only the display keeps set aside: whether a solid's facets
        // are cached and whether the last repaint drew an entity.
        auto Saved = [&](const char* name) {
            for (EntData* e : Entities()) {
                e->m_flags.redrawMark = 1;
                if (auto* s = dynamic_cast<SolidClass*>(e); s && s->data.FacetState != 1)
                    s->FreeFacets();
            }
            // Two saves a second apart are the same drawing.
            return MaskSaveTime(Save(name, 2));
        };
        SolidClass* first = boolean(block(0), block(1));
        list.InitList("Copy", 1);
        first->Undo(UNDO_FLAG, UNDO_FLG_DESELECT);
        // Offset on all three axes so that no face of the copy lies in the plane of a face of its
        // source. In the difference case the source covers x -1 to 0 and the copy -0.5 to 0.5, so
        // the two overlap in part.
        auto* copy = static_cast<SolidClass*>(first->Copy(Translation(Pt3D(0.5, 0.3, 0.2))));
        ASSERT_NE(copy, nullptr);
        thelist->Insert(copy);
        copy->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        list.CloseList();
        EXPECT_EQ(ElementIds(copy), ElementIds(first)) << "the copy takes its source's ids";
        SolidClass* second = boolean(first, copy);
        ASSERT_NE(second->data.Body, nullptr);

        // The solids are kept by pointer and read again after the redo, so this relies on undo and
        // redo bringing back the same objects and not new ones.
        std::vector<SolidClass*> solids;
        for (EntData* e : Entities())
            if (auto* s = dynamic_cast<SolidClass*>(e)) solids.push_back(s);
        std::vector<std::vector<long>> ids;
        std::vector<std::vector<unsigned char>> bodies;
        for (SolidClass* s : solids) {
            ids.push_back(ElementIds(s));
            bodies.push_back(StoredBody(s));
        }
        // Taken before the first undo, as the state that the redone drawing has to match.
        const std::string end = Saved("end");
        while (!list.UndoStackIsEmpty())
            UNDO_UndoCmd(0);
        while (!list.RedoStackIsEmpty())
            UNDO_RedoCmd(0);
        for (size_t i = 0; i < solids.size(); ++i) {
            SCOPED_TRACE("solid " + std::to_string(solids[i]->m_flags.entityId));
            EXPECT_EQ(ElementIds(solids[i]), ids[i]);
            const std::vector<unsigned char> now = StoredBody(solids[i]);
            // Compared as a plain condition so that a failure prints the two sizes and not
            // thousands of bytes.
            EXPECT_TRUE(now == bodies[i])
                << now.size() << " bytes where it had " << bodies[i].size();
        }
        EXPECT_TRUE(Saved("back") == end) << "redone, the drawing saves as the commands left it";
        undo = nullptr;
        list.Clear();
    }
}

// The positions are gathered before the cut is tried, so the limit can be checked on a hole that
// fails. Of the 1001 linked points the last is left out, and the regeneration still ends in an
// orderly 0.
TEST_F(SolidRegen, AHoleTakesTheFirstThousandPositions) {
    auto* target = Add<GroupClass>(); // nothing to drill: the projections and the cut fail fast
    auto* hole = Add<HoleClass>(212, 0);
    LINK_AddPCLink(target, hole, LINK_SOLID_HOLE, 0, LINK_CLASS_FEATURE);
    for (int i = 0; i < 1001; ++i) {
        auto* at = Add<PointClass>(Pt3D(i, 0, 0));
        LINK_AddPCLink(at, hole, LINK_HOLE_CENTER, 0, LINK_CLASS_NORMAL);
    }
    EXPECT_EQ(hole->Regen(), 0);
    EXPECT_EQ(hole->NumDefPts, 1000);
    EXPECT_EQ(hole->data.RefId1, -1);
}

} // namespace
