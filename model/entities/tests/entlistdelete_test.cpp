// Two-phase deletion: Cut makes entities pending, the purge frees only final deletions, and
// compacting finalises the pending ones.

#include "model/entities/entlistdelete.h"
#include "model/entities/linkdue.h"
#include "model/entities/tests/document_fixture.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"

#include <gtest/gtest.h>

namespace {

class DeleteTest : public DocumentTest {
protected:
    void Answer(short button) {
        DLG_MessageBoxResponderSlot() = [this, button](const char*, const char*, short) {
            ++asked_;
            return button;
        };
    }
    int asked_ = 0;
};

// A solid whose regeneration fails once it is due.
class FailingSolid : public SolidClass {
public:
    short Regen() override { return 0; }
};

TEST_F(DeleteTest, CutMakesPendingTheNextCutPurgesFinalAndUndoRestores) {
    TestEnt* a = Ent();
    TestEnt* b = Ent();
    TestEnt* c = Ent();
    a->m_flags.selected = 1;
    ENTLIST_Cut(0);
    EXPECT_EQ(a->m_flags.deleted, 2);
    EXPECT_EQ(a->m_flags.selected, 0);
    EXPECT_NE(thelist->Find(a), nullptr) << "pending entities stay in the list";
    EXPECT_EQ(undo->UndoCount(), 1);

    // A tool throws c away for good; the next Cut purges it, but not the pending a.
    c->m_flags.deleted = 1;
    b->m_flags.selected = 1;
    ENTLIST_Cut(0);
    EXPECT_EQ(thelist->Find(c), nullptr);
    EXPECT_NE(thelist->Find(a), nullptr);
    EXPECT_EQ(b->m_flags.deleted, 2);

    UNDO_UndoCmd(0);
    EXPECT_EQ(b->m_flags.deleted, 0);
    UNDO_UndoCmd(0);
    EXPECT_EQ(a->m_flags.deleted, 0);
    UNDO_RedoCmd(0);
    EXPECT_EQ(a->m_flags.deleted, 2);
}

TEST_F(DeleteTest, CutTakesDependantsAndRenderChildrenAlong) {
    TestEnt* curve = Ent();
    TestEnt* dim = Ent();
    auto* surface = Add<TestEnt>(ENT_SURF);
    auto* decal = Add<TestEnt>(ENT_DECAL);
    LINK_AddPCLink(curve, dim, LINK_DIMENSION, 0, 1);
    LINK_AddPCLink(surface, decal, LINK_RENDER_DECAL, 0, 1);
    surface->m_flags.selected = 1;
    ENTLIST_Cut(0);
    EXPECT_EQ(surface->m_flags.deleted, 2);
    EXPECT_EQ(decal->m_flags.deleted, 2) << "a render child goes with its owner";
    EXPECT_EQ(asked_, 0) << "render children are not dependants";

    // A curve with a dimension: the user is asked; declining cuts nothing.
    Answer(0);
    curve->m_flags.selected = 1;
    const long commands = undo->UndoCount();
    ENTLIST_Cut(0);
    EXPECT_EQ(asked_, 1);
    EXPECT_EQ(curve->m_flags.deleted, 0);
    EXPECT_NE(curve->m_links, nullptr);
    EXPECT_EQ(undo->UndoCount(), commands) << "the empty command was dropped";

    // Agreeing cuts the links first: the dimension stays, unlinked.
    Answer(1);
    curve->m_flags.selected = 1;
    ENTLIST_Cut(0);
    EXPECT_EQ(curve->m_flags.deleted, 2);
    EXPECT_EQ(dim->m_flags.deleted, 0);
    EXPECT_EQ(curve->m_links, nullptr);
    EXPECT_EQ(dim->m_links, nullptr);
    UNDO_UndoCmd(0);
    EXPECT_EQ(curve->m_flags.deleted, 0);
    EXPECT_NE(LINK_GetLinkFromObjects(dim, curve), nullptr) << "the links come back";
}

TEST_F(DeleteTest, CutWithNothingSelectedDoesNothing) {
    Ent();
    ENTLIST_Cut(1);
    EXPECT_TRUE(undo->UndoStackIsEmpty());
    EXPECT_EQ(NotifyNestLevel, 0);
}

TEST_F(DeleteTest, AFailedAutomaticRegenerationTakesTheCutBack) {
    auto* solid = Add<FailingSolid>(ENT_SOLID);
    TestEnt* e = Ent();
    LINK_SetDueMark(solid, 1);
    e->m_flags.selected = 1;
    prefs->m_general->m_autoRegen = 1;
    ENTLIST_Cut(0);
    EXPECT_EQ(e->m_flags.deleted, 0) << "undone";
    EXPECT_TRUE(undo->UndoStackIsEmpty());
    EXPECT_TRUE(undo->RedoStackIsEmpty()) << "and not offered for redo";
}

TEST_F(DeleteTest, APurgeStartsAfterTheGivenEntity) {
    TestEnt* a = Ent();
    TestEnt* b = Ent();
    TestEnt* c = Ent();
    TestEnt* d = Ent();
    for (TestEnt* e : {a, b, c, d})
        e->m_flags.deleted = 1;
    LINK_AddPCLink(a, c, LINK_DIMENSION, 0, 2);
    ENTLIST_Delete(b);
    EXPECT_NE(thelist->Find(a), nullptr);
    EXPECT_NE(thelist->Find(b), nullptr);
    EXPECT_EQ(thelist->Find(c), nullptr);
    EXPECT_EQ(thelist->Find(d), nullptr);
    EXPECT_EQ(a->m_links, nullptr) << "links go before anything is freed";
    ENTLIST_Delete(nullptr);
    EXPECT_EQ(thelist->GetFirst(), nullptr);
}

TEST_F(DeleteTest, CompactingFinalisesPendingDeletionsAndOrphans) {
    TestEnt* pending = Ent();
    pending->m_flags.deleted = 2;
    TestEnt* live = Ent();
    auto* orphan = Add<SolidClass>(ENT_SOLID);
    orphan->m_flags.membership = 1;
    auto* container = Add<SolidClass>(ENT_SOLID);
    container->m_flags.subtype = 53;
    auto* held = Add<SolidClass>(ENT_SOLID);
    held->m_flags.membership = 1;
    LINK_AddPCLink(live, held, LINK_SOLID_UNION, 0, 4);

    ASSERT_EQ(undo->InitList("Edit", 1), 1);
    undo->SavePts(pending);
    undo->CloseList();
    undo->Clear(); // as the writer does before compacting
    ENTLIST_CompactPart(1, nullptr);
    EXPECT_EQ(thelist->Find(pending), nullptr);
    EXPECT_EQ(thelist->Find(orphan), nullptr);
    EXPECT_EQ(thelist->Find(container), nullptr);
    EXPECT_NE(thelist->Find(live), nullptr);
    EXPECT_NE(thelist->Find(held), nullptr);

    // Without full, pending deletions stay.
    TestEnt* later = Ent();
    later->m_flags.deleted = 2;
    ENTLIST_CompactPart(0, nullptr);
    EXPECT_NE(thelist->Find(later), nullptr);
}

// Undo restores one entity's link list at a time, so a survivor can list an entity that no
// longer lists it back; freeing that entity must not leave the survivor pointing at it.
TEST_F(DeleteTest, ASurvivorForgetsAPurgedEntityThatNoLongerListsIt) {
    TestEnt* survivor = Ent();
    TestEnt* gone = Ent();
    LINK_AddPCLink(gone, survivor, LINK_DIMENSION, 0, 2);
    ASSERT_EQ(LINK_RemoveOneWayLink(survivor, gone), 1); // gone's record goes, survivor's stays
    ASSERT_NE(survivor->m_links, nullptr);
    gone->m_flags.deleted = 1;
    ENTLIST_Delete(nullptr);
    ASSERT_EQ(thelist->Find(gone), nullptr);
    EXPECT_EQ(survivor->m_links, nullptr);
}

// Closing frees the whole list: a record whose partner was freed before its owner is never
// followed (the sanitizer build sees the read).
TEST_F(DeleteTest, FreeingTheListFollowsNoRecordIntoAFreedEntity) {
    TestEnt* first = Ent();
    TestEnt* second = Ent();
    LINK_AddPCLink(first, second, LINK_DIMENSION, 0, 2);
    ASSERT_EQ(LINK_RemoveOneWayLink(second, first), 1); // only second lists first now
    thelist->FreeList(1);
    EXPECT_EQ(thelist->GetFirst(), nullptr);
}

TEST_F(DeleteTest, UndoRecordsOfAPurgedEntityAreDropped) {
    TestEnt* e = Ent();
    TestEnt* other = Ent();
    ASSERT_EQ(undo->InitList("Edit", 1), 1);
    undo->SavePts(e);
    undo->SaveFlags(e);
    undo->SaveLinks(other);
    LINK_AddPCLink(other, e, LINK_DIMENSION, 0, 2);
    e->SetPts(0, Pt3D(4, 4, 4));
    undo->CloseList();
    e->m_flags.deleted = 1;
    ENTLIST_Delete(nullptr);
    ASSERT_EQ(thelist->Find(e), nullptr);
    UNDO_UndoCmd(0); // reaches nothing freed
    EXPECT_EQ(other->m_links, nullptr);
    UNDO_RedoCmd(0);
    EXPECT_EQ(other->m_links, nullptr) << "the link to the freed entity is gone for good";
}

} // namespace
