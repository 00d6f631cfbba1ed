// The undo action records: each kind recorded, undone and redone, and the link chain copies.

#include "model/entities/layers.h"
#include "model/entities/linkreplace.h"
#include "model/entities/mesh.h"
#include "model/entities/tests/document_fixture.h"
#include "model/surfaces/surf.h"
#include "model/undo/undo.h"

#include <functional>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Adds two helpers to the document fixture. Tests change entities through Command, then step over
// the result with UNDO_UndoCmd and UNDO_RedoCmd, so one Command call is one undo step.
class UndoActTest : public DocumentTest {
protected:
    // Runs change inside a command named "Test".
    template <class F> void Command(F change) {
        // If the list does not open, change never runs. A failed ASSERT here returns from this
        // helper only, so the calling test carries on.
        ASSERT_EQ(undo->InitList("Test", 1), 1);
        change();
        ASSERT_EQ(undo->CloseList(), 1);
    }
    // Reads the command on top of the undo side and falls back to the redo side, where a sole
    // command sits once it has been undone. With no command on either side the loop never starts
    // and the count is 0.
    long CountKind(UndoActionType kind) {
        UndoCmd* cmd = undo->TopUndoCmd() ? undo->TopUndoCmd() : undo->TopRedoCmd();
        long n = 0;
        for (UndoAct* a = cmd ? cmd->FirstAction() : nullptr; a; a = a->Next())
            n += a->Type() == kind;
        return n;
    }
};

// The field a flag change sets, read back.
int FieldOf(EntData* e, UndoFlagType flag) {
    FlagData const& f = e->m_flags;
    switch (flag) {
    case UNDO_FLG_DELETE:
        return f.deleted;
    // Consuming and releasing drive the same field in opposite directions: consume takes
    // membership from 0 to 1, release from 1 to 0.
    case UNDO_FLG_CONSUME:
    case UNDO_FLG_RELEASE:
        return f.membership;
    case UNDO_FLG_BLANK:
    case UNDO_FLG_UNBLANK:
        return f.shown;
    case UNDO_FLG_DESELECT:
        return f.selected;
    case UNDO_FLG_POINTS_ON:
    case UNDO_FLG_POINTS_OFF:
        // The bit is reduced to 0 or 1, so the case table can state plain values whatever the mask
        // is.
        return (f.displayBits & ENT_SHOW_POINTS) != 0;
    case UNDO_FLG_NORMALS_ON:
    case UNDO_FLG_NORMALS_OFF:
        return (f.displayBits & ENT_SHOW_DIRECTION) != 0;
    case UNDO_FLG_CURVATURE_ON:
    case UNDO_FLG_CURVATURE_OFF:
        return (f.displayBits & ENT_SHOW_CURVATURE) != 0;
    default:
        // No row of the case table expects -1, so a kind without a branch above fails at the first
        // check instead of passing by chance.
        return -1;
    }
}

// Each row is read four times: before the change, after recording, after undo and after redo. The
// expected sequence is before, applied, before, applied.
TEST_F(UndoActTest, FlagChangesAreAppliedUndoneAndRedone) {
    struct Case {
        UndoFlagType flag;
        int before; // the state the entity starts in
        int applied;
    };
    // A deletion goes to 2, the pending state that can still be undone, and not to 1, which marks
    // a final deletion.
    const Case cases[] = {
        {UNDO_FLG_DELETE, 0, 2},      {UNDO_FLG_CONSUME, 0, 1},      {UNDO_FLG_BLANK, 1, 0},
        {UNDO_FLG_UNBLANK, 0, 1},     {UNDO_FLG_RELEASE, 1, 0},      {UNDO_FLG_DESELECT, 1, 0},
        {UNDO_FLG_POINTS_ON, 0, 1},   {UNDO_FLG_POINTS_OFF, 1, 0},   {UNDO_FLG_NORMALS_ON, 0, 1},
        {UNDO_FLG_NORMALS_OFF, 1, 0}, {UNDO_FLG_CURVATURE_ON, 0, 1}, {UNDO_FLG_CURVATURE_OFF, 1, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.flag);
        TestEnt* e = Ent();
        FlagData& f = e->m_flags;
        // Sets up the kinds that start from a non-zero state, with shown set explicitly both ways.
        // The kinds left to the default rely on a new entity already reading 0, which the
        // assertion after the switch confirms.
        switch (c.flag) {
        case UNDO_FLG_BLANK:
        case UNDO_FLG_UNBLANK:
            f.shown = static_cast<unsigned char>(c.before);
            break;
        case UNDO_FLG_RELEASE:
            f.membership = 1;
            break;
        case UNDO_FLG_DESELECT:
            f.selected = 1;
            break;
        case UNDO_FLG_POINTS_OFF:
            f.displayBits = ENT_SHOW_POINTS;
            break;
        case UNDO_FLG_NORMALS_OFF:
            f.displayBits = ENT_SHOW_DIRECTION;
            break;
        case UNDO_FLG_CURVATURE_OFF:
            f.displayBits = ENT_SHOW_CURVATURE;
            break;
        default:
            break;
        }
        ASSERT_EQ(FieldOf(e, c.flag), c.before);
        // The lambda does not touch the field itself: for these kinds, making the record also
        // applies the change.
        Command([&] { e->Undo(UNDO_FLAG, c.flag); });
        EXPECT_EQ(FieldOf(e, c.flag), c.applied) << "applied when recorded";
        UNDO_UndoCmd(0);
        EXPECT_EQ(FieldOf(e, c.flag), c.before);
        UNDO_RedoCmd(0);
        EXPECT_EQ(FieldOf(e, c.flag), c.applied);
        // Empties the history, so the next kind starts without the records of this entity.
        undo->Clear();
    }
}

TEST_F(UndoActTest, ReleaseRestoresMembershipAndTheRedrawMark) {
    TestEnt* e = Ent();
    e->m_flags.membership = 1;
    // The temporary vector lives until the end of this statement, so its pointer is good only
    // during the call.
    e->SetSelectPIds(1, std::vector<long>{0}.data(), ENT_PID_POINT);
    // Nothing else runs in this command, so the lost sub-part selection checked next is the work
    // of recording the release.
    Command([&] { undo->SaveWhichFlag(e, UNDO_FLG_RELEASE); });
    EXPECT_EQ(e->m_numSelectPIds, 0) << "the selected sub-parts go";
    UNDO_UndoCmd(0);
    EXPECT_EQ(e->m_flags.membership, 1);
    EXPECT_EQ(e->m_flags.redrawMark, 0);
    UNDO_RedoCmd(0);
    EXPECT_EQ(e->m_flags.membership, 0);
    EXPECT_EQ(e->m_flags.redrawMark, 1);
}

TEST_F(UndoActTest, UndoingADeletionPutsBackTheStateItReplaced) {
    // An entity an earlier command made pending, reached again by a later deletion: undoing
    // the later one must not bring it back.
    TestEnt* e = Ent();
    Command([&] { e->Undo(UNDO_FLAG, UNDO_FLG_DELETE); });
    // This record finds the entity already at 2 and must remember that. The first undo therefore
    // goes from 2 back to 2, and only the second, which belongs to the first command, reaches 0.
    Command([&] { e->Undo(UNDO_FLAG, UNDO_FLG_DELETE); });
    UNDO_UndoCmd(0);
    EXPECT_EQ(e->m_flags.deleted, 2) << "still deleted by the first command";
    UNDO_UndoCmd(0);
    EXPECT_EQ(e->m_flags.deleted, 0);
    // A final deletion is never undone into a live entity.
    TestEnt* dead = Ent();
    // Here 1 is the final state. It has to survive both the recording of another deletion and its
    // undo.
    dead->m_flags.deleted = 1;
    Command([&] { dead->Undo(UNDO_FLAG, UNDO_FLG_DELETE); });
    UNDO_UndoCmd(0);
    EXPECT_EQ(dead->m_flags.deleted, 1);
}

// Unlike the on/off kinds, these records only hold the old value and the caller makes the change.
// Each save must come before its assignment, or the new value would be recorded as the old one.
TEST_F(UndoActTest, ValueFlagChangesSwapBothWays) {
    TestEnt* e = Ent();
    auto* clip = Add<SurfClass>(ENT_SURF);
    clip->m_flags.subtype = ENT_SUB_CLIPPLANE;
    const unsigned short layer = layerlist->AddLayerUser("Other", 0, 0);
    const unsigned short start = e->m_flags.layerId;
    Command([&] {
        undo->SaveWhichFlag(e, UNDO_FLG_SUBTYPE);
        e->m_flags.subtype = 9;
        undo->SaveWhichFlag(e, UNDO_FLG_LAYER);
        e->m_flags.layerId = layer;
        undo->SaveWhichFlag(e, UNDO_FLG_TRANSPARENT);
        e->m_transparent = 1;
        undo->SaveWhichFlag(clip, UNDO_FLG_SURF_POINTS);
        clip->m_flags.displayBits |= 1;
    });
    // The second round proves that undo and redo exchange values with the record. If either pass
    // lost a value, the first round could pass and the second would fail.
    for (int round = 0; round < 2; ++round) {
        UNDO_UndoCmd(0);
        EXPECT_EQ(e->m_flags.subtype, 0);
        EXPECT_EQ(e->m_flags.layerId, start);
        EXPECT_EQ(e->m_transparent, 0);
        EXPECT_EQ(clip->m_flags.displayBits & 1, 0);
        UNDO_RedoCmd(0);
        EXPECT_EQ(e->m_flags.subtype, 9) << "redo takes the subtype forward again";
        EXPECT_EQ(e->m_flags.layerId, layer) << "and the layer";
        EXPECT_EQ(e->m_transparent, 1);
        EXPECT_EQ(clip->m_flags.displayBits & 1, 1);
    }
}

TEST_F(UndoActTest, AnUnchangedPointRecordChangesAndErasesNothing) {
    TestEnt* e = Ent({Pt3D(1, 2, 3)});
    Command([&] {
        undo->SavePts(e);
        // The shift of 5e-7 is below the tolerance, so undo treats the point as unchanged: x stays
        // at 1.0000005 and is not put back to 1.
        e->SetPts(0, Pt3D(1 + 5e-7, 2, 3)); // within 1e-6
    });
    // Taken after the command, so that only drawing caused by the undo would show as a difference.
    const int draws = e->draws;
    UNDO_UndoCmd(0);
    EXPECT_EQ(e->draws, draws);
    EXPECT_EQ(e->m_pts[0].x, 1 + 5e-7);
}

// A point record of a mesh carries its normals too. The mesh keeps three points throughout while
// the normals go from 2 to 5, back to 2 and to 5 again, so the array must be resized and not just
// overwritten.
TEST_F(UndoActTest, MeshNormalsFollowTheirCountBothWays) {
    auto* mesh = Add<MeshClass>(ENT_MESH, {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)});
    mesh->m_normals = {DPt3D(0, 0, 1), DPt3D(0, 0, -1)};
    Command([&] {
        undo->SavePts(mesh);
        mesh->m_normals.assign(5, DPt3D(1, 0, 0));
    });
    UNDO_UndoCmd(0);
    ASSERT_EQ(mesh->m_normals.size(), 2u);
    EXPECT_EQ(mesh->m_normals[1].z, -1.0f);
    UNDO_RedoCmd(0);
    ASSERT_EQ(mesh->m_normals.size(), 5u);
    EXPECT_EQ(mesh->m_normals[4].x, 1.0f);
}

TEST_F(UndoActTest, AFlagBlockRecordSwapsLayerPenAndResolution) {
    TestEnt* e = Ent();
    const unsigned short layer = layerlist->AddLayerUser("Other", 0, 0);
    // A copy by value, so the later edits to the entity leave this baseline alone.
    const FlagData before = e->m_flags;
    Command([&] {
        undo->SaveFlags(e);
        e->m_flags.layerId = layer;
        e->m_flags.pen.SetRGB(RGB8(200, 10, 10));
        e->m_flags.resolution = 4;
        // Selection is the exception to the swap. It is 1 when the undo runs, yet the redo gives
        // 0, while layer, pen and resolution return to their edited values.
        e->m_flags.selected = 1;
    });
    UNDO_UndoCmd(0);
    EXPECT_EQ(e->m_flags.layerId, before.layerId);
    EXPECT_TRUE(e->m_flags.pen.GetRGB() == before.pen.GetRGB());
    EXPECT_EQ(e->m_flags.resolution, before.resolution);
    EXPECT_EQ(e->m_flags.selected, 0);
    UNDO_RedoCmd(0);
    EXPECT_EQ(e->m_flags.layerId, layer);
    EXPECT_TRUE(e->m_flags.pen.GetRGB() == RGB8(200, 10, 10));
    EXPECT_EQ(e->m_flags.resolution, 4);
    EXPECT_EQ(e->m_flags.selected, 0) << "a restored block is never selected";
}

// Undoing an addition marks the entity as pending deletion and walks down its links to do the same
// to dependants. The chain added, child, grandchild shows that the walk goes deeper than one
// level.
TEST_F(UndoActTest, UndoingAnAdditionTakesItsDependantsAlongAndRedoBringsThemBack) {
    TestEnt* pre = Ent();
    TestEnt* added = nullptr;
    TestEnt* child = Ent();
    TestEnt* grandchild = Ent();
    TestEnt* loose = Ent();
    TestEnt* pendingChild = Ent();
    Command([&] {
        added = Ent();
        // Despite its name, this call records an addition: undoing it sets deleted to 2 and
        // redoing it sets it back to 0.
        undo->RemoveEnt(added, UNDO_FLG_NONE);
    });
    // The links are made without records (as when the command linked its own new entities).
    LINK_AddPCLink(added, child, LINK_DIMENSION, 0, 1);
    LINK_AddPCLink(child, grandchild, LINK_DIMENSION, 0, 4);
    // The last argument decides the outcome. The links made with 1 and 4 pull their child along,
    // while this one, made with 2, leaves it alive.
    LINK_AddPCLink(added, loose, LINK_DIMENSION, 0, 2);
    LINK_AddPCLink(added, pendingChild, LINK_DIMENSION, 0, 1);
    // Already pending before the undo, so the redo must not revive it together with the real
    // dependants.
    pendingChild->m_flags.deleted = 2;
    (void)pre;

    // Each undo creates the redo records afresh, so the count must read 3 in every round.
    // Leftovers from an earlier round would raise it from the second round on.
    for (int round = 0; round < 3; ++round) {
        UNDO_UndoCmd(0);
        EXPECT_EQ(added->m_flags.deleted, 2);
        EXPECT_EQ(child->m_flags.deleted, 2);
        EXPECT_EQ(grandchild->m_flags.deleted, 2);
        EXPECT_EQ(loose->m_flags.deleted, 0) << "a loose association is not a dependant";
        EXPECT_EQ(CountKind(UNDO_REDO_DELETE), 3) << "the redo records do not pile up";
        UNDO_RedoCmd(0);
        EXPECT_EQ(added->m_flags.deleted, 0);
        EXPECT_EQ(child->m_flags.deleted, 0);
        EXPECT_EQ(grandchild->m_flags.deleted, 0);
        EXPECT_EQ(pendingChild->m_flags.deleted, 2) << "it was pending before";
    }
    EXPECT_EQ(undo->Invariant(), 1);
}

// The link is the same kind that takes a child along in a plain addition. With these two flags
// only the added entity goes and the child stays at 0.
TEST_F(UndoActTest, CopiesAndReplacementsKeepTheirChildren) {
    for (UndoFlagType flag : {UNDO_ADD_ASIS, UNDO_ADD_REPLACEMENT}) {
        SCOPED_TRACE(flag);
        TestEnt* added = nullptr;
        Command([&] {
            added = Ent();
            undo->RemoveEnt(added, flag);
        });
        TestEnt* child = Ent();
        LINK_AddPCLink(added, child, LINK_DIMENSION, 0, 1);
        UNDO_UndoCmd(0);
        EXPECT_EQ(added->m_flags.deleted, 2);
        EXPECT_EQ(child->m_flags.deleted, 0);
        undo->Clear();
    }
}

TEST_F(UndoActTest, LinkRecordsSwapTheListsIncludingAnEmptyOne) {
    TestEnt* a = Ent();
    TestEnt* b = Ent();
    // Both ends are saved before linking, because one link changes the list of the parent and the
    // list of the child.
    Command([&] {
        undo->SaveLinks(a);
        undo->SaveLinks(b);
        // A repeated save in the same command still reports success but adds no record, which is
        // why three calls leave a count of 2.
        EXPECT_EQ(undo->SaveLinks(a), 1);
        LINK_AddPCLink(a, b, LINK_DIMENSION, 0, 1);
    });
    EXPECT_EQ(CountKind(UNDO_LINKS), 2);
    UNDO_UndoCmd(0);
    EXPECT_EQ(a->m_links, nullptr) << "an empty list was saved and comes back";
    EXPECT_EQ(b->m_links, nullptr);
    EXPECT_EQ(b->m_flags.regenDue, 0) << "regenerated after the undo";
    UNDO_RedoCmd(0);
    EntData* child = nullptr;
    EXPECT_EQ(LINK_GetCLink(a->m_links, LINK_DIMENSION, 1, &child), 1);
    EXPECT_EQ(child, b);
    // Looks from the child's side, so a redo that restored only the parent's list would fail here.
    EXPECT_NE(LINK_GetLinkFromObjects(b, a), nullptr);
}

TEST_F(UndoActTest, UngroupingIsUndoneAndRedone) {
    auto* group = Add<TestEnt>(ENT_GROUP);
    group->m_flags.subtype = 3;
    TestEnt* member = Ent();
    LINK_AddPCLink(member, group, LINK_GROUP, 0, 1);
    member->m_flags.membership = 2;
    member->m_flags.groupKind = 3;
    Command([&] {
        // Recorded while the link, the membership and the group kind are all still in place. This
        // one record has to bring back all three after the lines below clear them.
        undo->SaveUnGroup(group, member);
        LINK_RemovePCLink(member, group);
        member->m_flags.membership = 0;
        member->m_flags.groupKind = 0;
    });
    UNDO_UndoCmd(0);
    EXPECT_EQ(LINK_GetCLink(member->m_links, LINK_GROUP, 1, nullptr), 1);
    EXPECT_EQ(member->m_flags.membership, 2);
    EXPECT_EQ(member->m_flags.groupKind, 3);
    UNDO_RedoCmd(0);
    EXPECT_EQ(member->m_links, nullptr);
    EXPECT_EQ(group->m_links, nullptr);
    EXPECT_EQ(member->m_flags.membership, 0);
    EXPECT_EQ(member->m_flags.groupKind, 0);
}

TEST_F(UndoActTest, ReplacedLinksMoveBackAndForward) {
    TestEnt* parent = Ent();
    TestEnt* old = Ent();
    TestEnt* fresh = Ent();
    LINK_AddPCLink(parent, old, LINK_DIMENSION, 0, 1);
    Command([&] {
        // The record is made before the links move. Undo then has to hand them from fresh back to
        // old, and redo has to move them over again.
        undo->SaveReplaceLinks(old, fresh);
        LINK_ReplaceLinks(old, fresh);
    });
    ASSERT_EQ(LINK_GetLinkFromObjects(parent, fresh) != nullptr, true);
    UNDO_UndoCmd(0);
    // Asked from the parent, so the parent's own link must point at the old entity again; emptying
    // the list of fresh is not enough.
    EXPECT_NE(LINK_GetLinkFromObjects(parent, old), nullptr);
    EXPECT_EQ(fresh->m_links, nullptr);
    UNDO_RedoCmd(0);
    EXPECT_NE(LINK_GetLinkFromObjects(parent, fresh), nullptr);
    EXPECT_EQ(old->m_links, nullptr);
}

TEST_F(UndoActTest, ACurveCopyComesBackAndGoesForwardAgain) {
    TestEnt* curve = Ent({Pt3D(0, 0, 0), Pt3D(1, 1, 0)});
    Command([&] {
        undo->SaveACurveCopy(curve);
        curve->SetPts(1, Pt3D(4, 4, 0));
    });
    UNDO_UndoCmd(0);
    EXPECT_EQ(curve->m_pts[1], Pt3D(1, 1, 0));
    UNDO_RedoCmd(0);
    EXPECT_EQ(curve->m_pts[1], Pt3D(4, 4, 0));
    // A second undo after the redo shows that the record still holds a usable copy: the point goes
    // (1,1,0), (4,4,0), (1,1,0) once more.
    UNDO_UndoCmd(0);
    EXPECT_EQ(curve->m_pts[1], Pt3D(1, 1, 0));
    // The copies the records hold go with them (the sanitizer build checks for leaks).
}

TEST_F(UndoActTest, ABoxRecordSwapsTheBox) {
    TestEnt* e = Ent({Pt3D(0, 0, 0), Pt3D(2, 2, 2)});
    e->m_flags.type = ENT_GROUP; // groups and general solids carry boxes
    ASSERT_EQ(e->CreateBBox(), 1);
    // Copied by value, since a reference into the box would follow the edit below and make the
    // comparison meaningless.
    const Pt3D origin = e->BBox().origin;
    Command([&] {
        undo->SaveBBox(e);
        e->EditBBox().origin = Pt3D(9, 9, 9);
    });
    UNDO_UndoCmd(0);
    EXPECT_EQ(e->BBox().origin, origin);
    UNDO_RedoCmd(0);
    EXPECT_EQ(e->BBox().origin, Pt3D(9, 9, 9));
}

// Covers the null chain, which copies to null and may be freed, and then a chain of two links of
// which the first carries data.
TEST_F(UndoActTest, LinkChainCopies) {
    EXPECT_EQ(CopyLinks(nullptr), nullptr);
    FreeLinks(nullptr);
    TestEnt* a = Ent();
    TestEnt* b = Ent();
    SmartStruct model{};
    model.kind = LINK_COPY;
    model.direction = LINK_DIR_PARENT;
    model.linkClass = 1;
    // Neighbouring bytes differ, so a shifted or shortened copy of the data would fail the memcmp
    // below.
    unsigned char bytes[LINK_COPY_DATA_LENGTH];
    for (int i = 0; i < LINK_COPY_DATA_LENGTH; ++i)
        bytes[i] = static_cast<unsigned char>(i);
    model.data = bytes;
    model.dataLength = LINK_COPY_DATA_LENGTH;
    ASSERT_EQ(LINK_AddOneLink(a, b, model), 1);
    // Added second and expected second in the copy, so the chain keeps the order in which links
    // were added.
    LINK_AddPCLink(a, b, LINK_DIMENSION, 0, 1);
    SmartStruct* copy = CopyLinks(a->m_links);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->next, nullptr);
    EXPECT_EQ(copy->next->next, nullptr);
    EXPECT_EQ(copy->kind, LINK_COPY);
    // The copy is deep for the link's data only. The target still points at the same entity.
    EXPECT_EQ(copy->target, b);
    ASSERT_EQ(copy->dataLength, LINK_COPY_DATA_LENGTH);
    EXPECT_NE(copy->data, a->m_links->data) << "a copy owns its data";
    EXPECT_EQ(std::memcmp(copy->data, bytes, sizeof bytes), 0);
    EXPECT_EQ(copy->next->kind, LINK_DIMENSION);
    // The copied chain belongs to the caller and has to be freed here. The original stays with the
    // entity.
    FreeLinks(copy);
}

// Every Command call leaves a new command on top holding a single record, so FirstAction is the
// one just made. Blanking needs no constraint update, while deleting and moving points do.
TEST_F(UndoActTest, ConstraintsAreResolvedUnlessOnlyDisplayFlagsChanged) {
    TestEnt* e = Ent();
    Command([&] { undo->SaveWhichFlag(e, UNDO_FLG_BLANK); });
    EXPECT_EQ(undo->TopUndoCmd()->FirstAction()->DCMUpdateIsNeeded(), 0);
    Command([&] { undo->SaveWhichFlag(e, UNDO_FLG_DELETE); });
    EXPECT_EQ(undo->TopUndoCmd()->FirstAction()->DCMUpdateIsNeeded(), 1);
    Command([&] { undo->SavePts(e); });
    EXPECT_EQ(undo->TopUndoCmd()->FirstAction()->DCMUpdateIsNeeded(), 1);
}

// The command answers these from counts it keeps as records join and leave its chain, so the
// answers must follow every way a record comes and goes, the middle of the chain included.
TEST_F(UndoActTest, ACommandsAnswersFollowTheRecordsThatJoinAndLeaveIt) {
    // Built directly and not through InitList, so the test has to delete it itself at the end.
    UndoCmd* cmd = UndoCmd::CreateCommand(undo, "Probe", 1, 1);
    ASSERT_NE(cmd, nullptr);
    TestEnt* e = Ent();
    UndoAct* moved = nullptr;
    UndoAct* layer = nullptr;
    UndoAct* spawned = nullptr;
    // The record must leave the chain before it is destroyed, or the command would keep a link to
    // freed memory. The reference parameter lets the captured pointer be cleared as well.
    auto drop = [&](UndoAct*& act) {
        cmd->Unlink(act);
        UndoAct::DeleteAction(act);
        act = nullptr;
    };
    // One change to the chain and the answers expected right after it. The steps share the
    // captured pointers and build on each other, so their order is fixed.
    struct Step {
        const char* what;
        std::function<void()> run;
        long count;
        bool moves, redoable, spawns;
    };
    // The count runs 0, 1, 2, 3, 2, 1, 0. Redo is refused only while the layer removal is in the
    // chain and allowed again as soon as it leaves, even though other records remain.
    const Step steps[] = {
        {"empty", [] {}, 0, false, true, false},
        {"a transform", [&] { moved = UndoAct::CreateAction(UNDO_XFORM, cmd); }, 1, true, true,
         false},
        {"a removed layer", [&] { layer = UndoAct::CreateAction(UNDO_LAYER_REMOVE, cmd); }, 2, true,
         false, false},
        {"a child's record inside the chain",
         [&] { spawned = UndoAct::CreateRedoDeleteAction(cmd, e, moved); }, 3, true, false, true},
        {"the layer's record gone from the tail", [&] { drop(layer); }, 2, true, true, true},
        {"the child's record gone from the middle", [&] { drop(spawned); }, 1, true, true, false},
        {"the transform gone", [&] { drop(moved); }, 0, false, true, false},
    };
    for (Step const& step : steps) {
        SCOPED_TRACE(step.what);
        step.run();
        EXPECT_EQ(cmd->ActionCount(), step.count);
        EXPECT_EQ(cmd->HasActionType(UNDO_XFORM) != 0, step.moves);
        EXPECT_EQ(cmd->HasActionType(UNDO_REDO_DELETE) != 0, step.spawns);
        EXPECT_EQ(cmd->CanRedo(), step.redoable);
        // Checked after each step, so a count that drifts is caught at the change that caused it.
        EXPECT_EQ(cmd->Invariant(), 1);
    }
    // The steps have removed all three records by now, so the command is deleted with an empty
    // chain.
    UndoCmd::DeleteCommand(cmd);
}

} // namespace
