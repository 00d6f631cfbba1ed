// Regenerating what is due, and the command that removes the links of the selection.

#include "model/dialogs/deobjects.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkuio.h"
#include "model/entities/tests/document_fixture.h"
#include "model/solids/solid.h"
#include "platform/dialogs/msgbox.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using RegenTest = DocumentTest;

// A solid whose regeneration can fail; it sets the regenerated mark as solids do.
class TestSolid : public SolidClass {
public:
    // The call is counted before the failure check, so regens includes attempts that fail. A
    // failing call returns 0 before it touches linkCount or reaches the base class.
    short Regen() override {
        ++regens;
        if (fail) return 0;
        m_flags.linkCount = 1;
        return EntData::Regen();
    }
    int regens = 0;
    bool fail = false;
};

// The list order here is child, grandchild, parent, so a plain walk of the list would compute the
// child from a parent that is still stale.
TEST_F(RegenTest, AParentIsRegeneratedBeforeItsChildWhateverTheListOrder) {
    std::vector<EntData*> log;
    TestEnt* child = Ent();
    TestEnt* grandchild = Ent();
    TestEnt* parent = Ent(); // last in the list
    // All three entities append to one shared vector, which therefore records the order across
    // entities and not just a count for each.
    for (TestEnt* t : {child, grandchild, parent})
        t->log = &log;
    LINK_AddPCLink(parent, child, LINK_DIMENSION, 0, 1);
    LINK_AddPCLink(child, grandchild, LINK_DIMENSION, 0, 1);
    // Only the parent is named in this call, while the checks below expect all three entities to
    // regenerate.
    LINK_SetRegenDue(1, parent);

    EXPECT_EQ(LINKUIO_RegenAll(1), 1);
    EXPECT_EQ(log, (std::vector<EntData*>{parent, child, grandchild}));
    for (EntData* e : {static_cast<EntData*>(parent), static_cast<EntData*>(child),
                       static_cast<EntData*>(grandchild)})
        EXPECT_EQ(e->m_flags.regenDue, 0);
    EXPECT_EQ(parent->regens, 1) << "a parent brought up to date is skipped later";
    EXPECT_EQ(menus_.Enabled(130, 21), 0);
    EXPECT_EQ(globals->m_regenState, 0);
    EXPECT_EQ(globals->m_interruptOn, 1) << "put back";
    EXPECT_EQ(promptState.statusShows, 2) << "the parent came up to date through its child";
}

TEST_F(RegenTest, AFailedEntityStaysDueAndIsReported) {
    TestEnt* parent = Ent();
    TestEnt* child = Ent();
    TestEnt* fine = Ent();
    LINK_AddPCLink(parent, child, LINK_DIMENSION, 0, 1);
    // With the parent failing, its child must be left alone, while the unrelated entity shows that
    // the walk goes on past a failure.
    parent->fail = true;
    LINK_SetDueMark(parent, 1);
    LINK_SetDueMark(child, 1);
    LINK_SetDueMark(fine, 1);

    EXPECT_EQ(LINKUIO_RegenAll(0), 1) << "single failures are not the result without stop";
    EXPECT_EQ(parent->m_flags.regenDue, 1) << "stale geometry must not look current";
    EXPECT_EQ(child->m_flags.regenDue, 1) << "its parent failed, so it was not computed";
    EXPECT_EQ(fine->m_flags.regenDue, 0);
    long due = 0;
    EXPECT_EQ(LINK_UpdateNeeded(&due), 1);
    // The two still due are the parent, which failed, and the child, which was held back because
    // of it.
    EXPECT_EQ(due, 2);
    EXPECT_EQ(menus_.Enabled(130, 21), 1) << "the regenerate command stays offered";

    // The same failure gives result 0 when the argument is 1, whereas the call above with 0
    // returned 1.
    EXPECT_EQ(LINKUIO_RegenAll(1), 0);
    parent->fail = false;
    // Nothing is marked again before this call. The marks kept from the failed runs are what let
    // the parent and child be regenerated now.
    EXPECT_EQ(LINKUIO_RegenAll(1), 1);
    EXPECT_EQ(LINK_UpdateNeeded(nullptr), 0);
    EXPECT_EQ(menus_.Enabled(130, 21), 0);
}

TEST_F(RegenTest, NothingDueMakesNoRegenButRefreshesTheCommandAndTheExplorer) {
    TestEnt* e = Ent();
    // The counter is global and may already have a value, so the check compares against this
    // starting figure.
    const long refreshes = FEAT_refreshCount;
    // The command is switched on by hand so that the 0 expected below can only come from the call
    // updating it.
    menus_.enabled[{130, 21}] = 1;
    EXPECT_EQ(LINKUIO_RegenAll(1), 1);
    EXPECT_EQ(e->regens, 0);
    EXPECT_EQ(menus_.Enabled(130, 21), 0);
    EXPECT_EQ(FEAT_refreshCount, refreshes + 1);
}

// A deleted entity's mark goes with a regeneration, though nothing live was due.
TEST_F(RegenTest, ADeletedEntitysMarkIsClearedWhenNothingLiveIsDue) {
    TestEnt* gone = Ent();
    gone->m_flags.deleted = 1;
    LINK_SetDueMark(gone, 1);
    EXPECT_EQ(LINKUIO_RegenAll(0), 1);
    EXPECT_EQ(gone->regens, 0);
    EXPECT_EQ(gone->m_flags.regenDue, 0);
}

TEST_F(RegenTest, SolidHistoriesComeFirstAndAFailedOneStopsTheRest) {
    auto* solid = Add<TestSolid>(ENT_SOLID);
    auto* other = Add<TestSolid>(ENT_SOLID);
    TestEnt* e = Ent();
    LINK_SetDueMark(solid, 1);
    LINK_SetDueMark(other, 1);
    LINK_SetDueMark(e, 1);
    EXPECT_EQ(LINKUIO_RegenAll(0), 1);
    EXPECT_EQ(solid->regens, 1);
    EXPECT_EQ(other->regens, 1);
    EXPECT_EQ(e->regens, 1);

    // The first run cleared the marks, so all three are set again before the failing run.
    LINK_SetDueMark(solid, 1);
    LINK_SetDueMark(other, 1);
    LINK_SetDueMark(e, 1);
    // The failing solid stands ahead of the other one in the list, so the counts of 1 left from
    // the first run prove that neither later entity was reached.
    solid->fail = true;
    EXPECT_EQ(LINKUIO_RegenAll(0), 0);
    EXPECT_EQ(other->regens, 1) << "the walk ends at the failed history";
    EXPECT_EQ(e->regens, 1);
    // The failed history is marked failed; the solid the walk did not reach stays due.
    EXPECT_EQ(solid->m_flags.regenDue, 0);
    EXPECT_EQ(solid->data.Status, 3);
    EXPECT_EQ(other->m_flags.regenDue, 1);
    EXPECT_EQ(menus_.Enabled(130, 21), 1) << "a solid still due keeps the command";
    EXPECT_EQ(LINKUIO_MarkBadRegens(), 1);
}

TEST_F(RegenTest, RemovingTheLinksOfTheSelection) {
    TestEnt* a = Ent();
    TestEnt* b = Ent();
    LINK_AddPCLink(a, b, LINK_DIMENSION, 0, 1);
    // An earlier undo entry is put on the stack first. It must survive the empty selection and the
    // declined prompt, and be gone once the command has really run.
    ASSERT_EQ(undo->InitList("Earlier", 1), 1);
    undo->SavePts(a);
    undo->CloseList();

    // Nothing selected: the prompt says so and nothing else happens.
    EXPECT_EQ(LINK_uio(5), 1);
    EXPECT_EQ(promptState.kind, 1);
    EXPECT_EQ(undo->UndoCount(), 1);

    // Only one end of the link is selected, yet the last checks expect the links of both entities
    // to be gone.
    a->m_flags.selected = 1;
    DLG_MessageBoxResponderSlot() = [](const char*, const char*, short) { return short(0); };
    LINK_uio(5);
    EXPECT_NE(a->m_links, nullptr) << "declined";
    EXPECT_EQ(undo->UndoCount(), 1);

    // The responder stands in for the user's answer: 0 above declines the prompt and 1 accepts it.
    DLG_MessageBoxResponderSlot() = [](const char*, const char*, short) { return short(1); };
    LINK_uio(5);
    EXPECT_EQ(a->m_links, nullptr);
    EXPECT_EQ(b->m_links, nullptr);
    EXPECT_TRUE(undo->UndoStackIsEmpty()) << "the command cannot be undone";
}

} // namespace
