// Entity links: making pairs, the queries and their kind filters, removing links with the
// cascade, delete-pending dependants, marking dependants due, and the index of a long list
// kept in step through every change.

#include "interaction/ui/quickbar/quickbar.h"
#include "model/entities/generic.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/entities/tests/document_fixture.h"
#include "model/solids/solid.h"
#include "model/undo/undo.h"
#include "platform/system/sys_menus.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <vector>

namespace {

using LinkTest = DocumentTest;

// Gives the ids in list order, so a comparison checks the order of the records as well as their
// ids. They come out as unsigned, so an id above 32767 reads as itself rather than as a negative
// short.
std::vector<unsigned> Ids(EntData* e) {
    std::vector<unsigned> ids;
    for (SmartStruct* r = e->m_links; r; r = r->next)
        ids.push_back(r->linkId);
    return ids;
}

// Whether any record of the list points at target.
bool AnyPointsAt(EntListClass* list, const EntData* target) {
    // Looks only at entities that stand in the list. An entity that was made but never inserted is
    // not seen, whatever its records point at.
    for (EntListElement* el = list->GetFirst(); el; el = el->Next())
        for (SmartStruct* r = el->Data()->m_links; r; r = r->next)
            if (r->target == target) return true;
    return false;
}

TEST_F(LinkTest, APairOfRecordsPointsAtEachOther) {
    TestEnt* parent = Ent();
    TestEnt* child = Ent();
    // The two numbers are the link id and the link class. The checks below read both back from
    // each half of the pair, so the halves must be filled alike.
    ASSERT_EQ(LINK_AddPCLink(parent, child, LINK_DIMENSION, 7, 4), 1);
    SmartStruct* down = parent->m_links;
    SmartStruct* up = child->m_links;
    // An ASSERT rather than an EXPECT, because the lines below read through both pointers.
    ASSERT_TRUE(down && up);
    EXPECT_EQ(down->direction, LINK_DIR_CHILD);
    EXPECT_EQ(down->target, child);
    EXPECT_EQ(down->targetId, child->m_flags.entityId);
    EXPECT_EQ(up->direction, LINK_DIR_PARENT);
    EXPECT_EQ(up->target, parent);
    EXPECT_EQ(up->targetId, parent->m_flags.entityId);
    for (SmartStruct* r : {down, up}) {
        EXPECT_EQ(r->kind, LINK_DIMENSION);
        EXPECT_EQ(r->linkClass, 4);
        EXPECT_EQ(r->linkId, 7);
    }
    // The refused call returns 0 and must leave the list as it was, which is why the count of 1 is
    // checked again afterwards.
    EXPECT_EQ(LINK_AddPCLink(parent, parent, LINK_DIMENSION, 0, 1), 0) << "never to itself";
    EXPECT_EQ(LINK_CountLinks(parent), 1);
}

// An id of 0 passed to LINK_AddPCLink asks for an automatic one. The test fixes what is chosen: 0
// on an empty parent, otherwise one more than the largest id there, and a search from below once
// that would pass 65000.
TEST_F(LinkTest, AnAutomaticIdIsFreeOnTheParent) {
    TestEnt* parent = Ent();
    TestEnt* child = Ent();
    ASSERT_EQ(LINK_AddPCLink(parent, child, LINK_DIMENSION, 0, 1), 1);
    EXPECT_EQ(Ids(parent), std::vector<unsigned>{0}) << "0 on a parent without records";
    LINK_AddPCLink(parent, child, LINK_DIMENSION, 5, 1);
    LINK_AddPCLink(parent, child, LINK_DIMENSION, 2, 1);
    // The parent holds 0, 5 and 2 at this point, so the automatic id is 6. It is neither the first
    // gap, 1, nor one more than the last record, 3.
    LINK_AddPCLink(parent, child, LINK_DIMENSION, 0, 1);
    // Each pair added one record at the end of both lists, so the fourth record on either side
    // belongs to the last pair.
    EXPECT_EQ(parent->m_links->next->next->next->linkId, 6);
    EXPECT_EQ(child->m_links->next->next->next->linkId, 6) << "both records of the pair";

    // Past 65000 the ids are searched: never 0 again while 0 is taken.
    TestEnt* crowded = Ent();
    LINK_AddPCLink(crowded, child, LINK_DIMENSION, 0, 1);
    // 65001 does not fit a signed 16-bit short and travels as 65001 - 65536 = -535. The record
    // must hold the unsigned value again, as the comparison below shows.
    LINK_AddPCLink(crowded, child, LINK_DIMENSION, static_cast<short>(65001), 1);
    // One more than the largest would be 65002, which is past the limit, so a free id is searched
    // instead. 0 is taken by the first record, which leaves 1.
    LINK_AddPCLink(crowded, child, LINK_DIMENSION, 0, 1);
    EXPECT_EQ(Ids(crowded), (std::vector<unsigned>{0, 65001, 1}));
    LINK_AddPCLink(crowded, child, LINK_DIMENSION, static_cast<short>(65000), 1);
    EXPECT_EQ(Ids(crowded).size(), 4u);
}

// The list of e holds, in order, a, a record without a target, b, and a feature child. The test
// pins down which of these each query counts, since the position given to a query is only
// meaningful under that query's own rule. Positions start at 1.
TEST_F(LinkTest, QueriesCountTheirOwnWay) {
    TestEnt* e = Ent();
    TestEnt* a = Ent();
    TestEnt* b = Ent();
    TestEnt* feature = Ent();
    LINK_AddPCLink(e, a, LINK_DIMENSION, 0, 1);
    LINK_AddOneLink(e, nullptr, 0, LINK_DIMENSION); // a child record without a target
    LINK_AddPCLink(e, b, LINK_DIMENSION, 0, 1);
    LINK_AddPCLink(e, feature, LINK_SOLID_UNION, 0, 4);

    EntData* out = nullptr;
    EXPECT_EQ(LINK_GetCLink(e->m_links, LINK_DIMENSION, 2, &out), 1);
    EXPECT_EQ(out, b) << "a child record without a target is not counted";
    // Without the feature link only a and b are left, so there is no third child. out still holds
    // b from the call before, so the null that follows shows that a failed query clears it.
    EXPECT_EQ(LINK_GetCLink(e->m_links, LINK_ALL_BUT_FEATURES, 3, &out), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(LINK_GetCLink(e->m_links, LINK_ALL, 3, &out), 1);
    EXPECT_EQ(out, feature);

    // A parent record without a target ends a LINK_GetPLink walk at its position.
    TestEnt* c = Ent();
    TestEnt* p1 = Ent();
    TestEnt* p2 = Ent();
    // The list of c becomes p1, a record without a target, p2. Here the middle record does take a
    // position: 1 gives p1, 2 fails, 3 gives p2. The child query above skipped such a record, so
    // the two walks must not be swapped for each other.
    LINK_AddPCLink(p1, c, LINK_DIMENSION, 0, 1);
    SmartStruct lost{};
    lost.kind = LINK_DIMENSION;
    lost.direction = LINK_DIR_PARENT;
    LINK_AddOneLink(c, nullptr, lost);
    LINK_AddPCLink(p2, c, LINK_DIMENSION, 0, 1);
    EXPECT_EQ(LINK_GetPLink(c->m_links, LINK_ALL, 1, &out), 1);
    EXPECT_EQ(out, p1);
    EXPECT_EQ(LINK_GetPLink(c->m_links, LINK_ALL, 2, &out), 0);
    EXPECT_EQ(LINK_GetPLink(c->m_links, LINK_ALL, 3, &out), 1);
    EXPECT_EQ(out, p2);

    // LINK_Match: 253 feature links only, 254 all but them; a deleted target never matches.
    EXPECT_EQ(LINK_CountLinks(e, LINK_DIR_CHILD, LINK_FEATURES_ONLY), 1);
    EXPECT_EQ(LINK_CountLinks(e, LINK_DIR_CHILD, LINK_ALL_BUT_FEATURES), 2);
    EXPECT_EQ(LINK_CountLinks(e, LINK_DIR_CHILD, LINK_ALL), 3);
    // Deleting b takes it out of the LINK_Match counts, from 3 to 2, while LINK_GetCLink still
    // hands it out as the second child. A caller of the latter has to look at the deleted flag
    // itself.
    b->m_flags.deleted = 2;
    EXPECT_EQ(LINK_CountLinks(e, LINK_DIR_CHILD, LINK_ALL), 2);
    EXPECT_EQ(LINK_GetCLink(e->m_links, LINK_DIMENSION, 2, &out), 1) << "GetCLink takes it";
    kvoList found;
    // The list is given an unrelated entity first. The result 1 with a at position 0 can only come
    // about if LINK_GetLinks empties the list before filling it; b is left out as deleted.
    found.Add(c);
    EXPECT_EQ(LINK_GetLinks(found, e, LINK_DIR_CHILD, LINK_DIMENSION), 1) << "emptied first";
    EXPECT_EQ(found.Data(0), a);
}

// A solid whose first feature child is a split node, subtype 205, with two pieces below it, and
// whose second is a union. The last argument of LINK_GetFeatureChild chooses whether positions
// number the pieces below the node (1) or the solid's own feature children (0).
TEST_F(LinkTest, FeatureChildrenThroughASplitNode) {
    auto* solid = Add<SolidClass>(ENT_SOLID);
    auto* node = Add<SolidClass>(ENT_SOLID);
    node->m_flags.subtype = 205;
    auto* piece1 = Add<SolidClass>(ENT_SOLID);
    auto* piece2 = Add<SolidClass>(ENT_SOLID);
    auto* next = Add<SolidClass>(ENT_SOLID);
    LINK_AddPCLink(solid, node, LINK_SOLID_SPLIT, 0, 4);
    LINK_AddPCLink(node, piece1, LINK_SOLID_SPLIT, 0, 1);
    LINK_AddPCLink(node, piece2, LINK_SOLID_SPLIT, 0, 1);
    LINK_AddPCLink(solid, next, LINK_SOLID_UNION, 0, 4);
    EntData* out = nullptr;
    // With 1 the node gives way to its pieces, so position 2 is piece2 and not the union child.
    EXPECT_EQ(LINK_GetFeatureChild(solid, 2, &out, 1), 1);
    EXPECT_EQ(out, piece2);
    // A deleted piece keeps its position: the call still returns 1, but with a null target. The
    // return value alone therefore does not promise an entity.
    piece1->m_flags.deleted = 2;
    EXPECT_EQ(LINK_GetFeatureChild(solid, 1, &out, 1), 1);
    EXPECT_EQ(out, nullptr) << "a deleted piece";
    // There are two pieces, and the union child is not numbered on after them, so position 3
    // fails. With 0, in the next call, the node itself is position 1 and the union child position
    // 2.
    EXPECT_EQ(LINK_GetFeatureChild(solid, 3, &out, 1), 0);
    EXPECT_EQ(LINK_GetFeatureChild(solid, 2, &out, 0), 1);
    EXPECT_EQ(out, next);
    EXPECT_EQ(LINK_GetFeatureParent(next, 1, &out), 1);
    EXPECT_EQ(out, solid);
}

// The list of a starts with two records at b, one as parent and one as child, followed by c.
// Removing the pair has to take both, of either direction and kind, so the head of the list moves
// twice before it rests on c.
TEST_F(LinkTest, RemovingAPairAtTheHeadOfTheLists) {
    TestEnt* a = Ent();
    TestEnt* b = Ent();
    TestEnt* c = Ent();
    LINK_AddPCLink(a, b, LINK_DIMENSION, 0, 1);
    LINK_AddPCLink(b, a, LINK_GROUP, 0, 2);
    LINK_AddPCLink(a, c, LINK_DIMENSION, 0, 1);
    LINK_RemovePCLink(a, b);
    EXPECT_EQ(b->m_links, nullptr);
    ASSERT_NE(a->m_links, nullptr);
    EXPECT_EQ(a->m_links->target, c);
    EXPECT_EQ(a->m_links->next, nullptr);
    // The entity whose list loses the record is the second argument, and the first is the one the
    // record points at. This call takes the record at c out of a's list, and a repeat finds
    // nothing and returns 0.
    EXPECT_EQ(LINK_RemoveOneWayLink(c, a), 1);
    EXPECT_EQ(LINK_RemoveOneWayLink(c, a), 0);
    EXPECT_NE(c->m_links, nullptr) << "the other side stays";
    EXPECT_EQ(LINK_RemoveOneWayLink(a, c), 1) << "callers remove a pair crosswise";
    EXPECT_EQ(c->m_links, nullptr);
}

// The cascade from e follows child (class 1) and then grandchild (class 4), and each of them loses
// all its links. loose hangs on e with class 3 and is not followed, so its own link to outsider
// survives while its pair with e goes.
TEST_F(LinkTest, RemovingLinksCascadesToDependantsAndLeavesNothingPointingBack) {
    TestEnt* e = Ent();
    TestEnt* parent = Ent();
    TestEnt* child = Ent();
    TestEnt* grandchild = Ent();
    TestEnt* loose = Ent();
    TestEnt* outsider = Ent();
    LINK_AddPCLink(parent, e, LINK_DIMENSION, 0, 1);
    LINK_AddPCLink(e, child, LINK_DIMENSION, 0, 1);
    LINK_AddPCLink(child, grandchild, LINK_DIMENSION, 0, 4);
    // Gives child a second parent outside the cascade. Since child loses every link, outsider must
    // lose its half of this pair too, or it would keep a pointer to an entity that no longer knows
    // it.
    LINK_AddPCLink(outsider, child, LINK_DIMENSION, 0, 2);
    LINK_AddPCLink(e, loose, LINK_DIMENSION, 0, 3);
    LINK_AddPCLink(loose, outsider, LINK_DIMENSION, 0, 1);

    EXPECT_EQ(LINK_RemoveLinks(e, 0, 0), 1);
    EXPECT_EQ(e->m_links, nullptr);
    EXPECT_EQ(child->m_links, nullptr) << "a dependant loses all its links";
    EXPECT_EQ(grandchild->m_links, nullptr);
    EXPECT_EQ(parent->m_links, nullptr);
    EXPECT_EQ(LINK_CountLinks(loose), 1) << "a loose partner only loses the pair with e";
    EXPECT_FALSE(AnyPointsAt(thelist, e));
    EXPECT_FALSE(AnyPointsAt(thelist, child));
}

// Each entity depends on the one before it, by classes that the cascade follows, so the walk comes
// back to its start. It has to end there with all three lists empty.
TEST_F(LinkTest, RemovingLinksEndsAroundACycle) {
    TestEnt* a = Ent();
    TestEnt* b = Ent();
    TestEnt* c = Ent();
    LINK_AddPCLink(a, b, LINK_DIMENSION, 0, 1);
    LINK_AddPCLink(b, c, LINK_DIMENSION, 0, 1);
    LINK_AddPCLink(c, a, LINK_DIMENSION, 0, 4);
    LINK_RemoveLinks(a, 0, 0);
    for (EntData* e :
         {static_cast<EntData*>(a), static_cast<EntData*>(b), static_cast<EntData*>(c)})
        EXPECT_EQ(e->m_links, nullptr);
}

TEST_F(LinkTest, AHistoryStepThatLosesItsParentBecomesPlainUnlessUndoIsSaved) {
    auto* base = Add<SolidClass>(ENT_SOLID);
    auto* step = Add<SolidClass>(ENT_SOLID);
    // Subtype 230 is what makes these solids history steps for this test. When the link to the
    // parent goes, the subtype falls back to 16 unless undo is recording.
    step->m_flags.subtype = 230;
    LINK_AddPCLink(base, step, LINK_SOLID_SHELL, 0, 2);
    LINK_RemoveLinks(step, 0, 1);
    EXPECT_EQ(step->m_flags.subtype, 16);

    auto* kept = Add<SolidClass>(ENT_SOLID);
    kept->m_flags.subtype = 230;
    LINK_AddPCLink(base, kept, LINK_SOLID_SHELL, 0, 2);
    // The undo list has to be open before LINK_RemoveLinks is asked to save, and closed before
    // UNDO_UndoCmd can take the step back. Apart from this the call differs from the one above
    // only in its second argument, 1 for 0.
    ASSERT_EQ(undo->InitList("Remove", 1), 1);
    LINK_RemoveLinks(kept, 1, 1);
    undo->CloseList();
    EXPECT_EQ(kept->m_flags.subtype, 230);
    UNDO_UndoCmd(0);
    EXPECT_NE(LINK_GetLinkFromObjects(kept, base), nullptr) << "both lists were saved";
    EXPECT_NE(LINK_GetLinkFromObjects(base, kept), nullptr);
}

TEST_F(LinkTest, ASelfPointingRecordIsDroppedWithABeep) {
    TestEnt* e = Ent();
    SmartStruct self{};
    self.kind = LINK_DIMENSION;
    self.direction = LINK_DIR_CHILD;
    // LINK_AddOneLink refuses it; a damaged file could hold one.
    SmartStruct* r = LINK_NewRecord();
    *r = self;
    // The target is set after the whole struct has been copied over the new record, since the copy
    // would otherwise overwrite it with null.
    r->target = e;
    // e has no records yet, so setting the head directly loses nothing.
    e->m_links = r;
    LINK_RemoveLinks(e, 0, 0);
    EXPECT_EQ(e->m_links, nullptr);
}

TEST_F(LinkTest, AFreedEntityLeavesNoRecordPointingAtIt) {
    TestEnt* keep = Ent();
    // Made directly instead of through Ent, so that the test holds the only claim on it and may
    // delete it. The two links run in opposite directions, which leaves keep with one child and
    // one parent record to be cleared by the destruction.
    auto* gone = new TestEnt;
    LINK_AddPCLink(keep, gone, LINK_DIMENSION, 0, 2);
    LINK_AddPCLink(gone, keep, LINK_GROUP, 0, 1);
    delete gone;
    EXPECT_EQ(keep->m_links, nullptr);
}

// What is pulled in along with e: class 1 and class 4 children, to any depth, and a parent by a
// feature link if its membership is 1. history and plainParent are linked alike and differ only in
// that field.
TEST_F(LinkTest, DependantsBecomePendingTransitivelyAndOnce) {
    TestEnt* e = Ent();
    TestEnt* child = Ent();
    TestEnt* grandchild = Ent();
    TestEnt* loose = Ent();
    auto* history = Add<SolidClass>(ENT_SOLID);
    history->m_flags.membership = 1;
    auto* plainParent = Add<SolidClass>(ENT_SOLID);
    LINK_AddPCLink(e, child, LINK_DIMENSION, 0, 1);
    LINK_AddPCLink(child, grandchild, LINK_DIMENSION, 0, 4);
    LINK_AddPCLink(grandchild, e, LINK_DIMENSION, 0, 1); // a cycle back to e
    LINK_AddPCLink(e, loose, LINK_DIMENSION, 0, 2);
    LINK_AddPCLink(history, e, LINK_SOLID_UNION, 0, 4);
    LINK_AddPCLink(plainParent, e, LINK_SOLID_UNION, 0, 4);

    ASSERT_EQ(undo->InitList("Delete", 1), 1);
    // The deletion of e itself is recorded here by the test; the call after it adds the
    // dependants. The cycle leads back to e, so a walk that did not see that e is already deleted
    // would record it twice.
    e->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
    LINK_SetChildDeletePending(e, 1, 1);
    undo->CloseList();
    EXPECT_EQ(child->m_flags.deleted, 2);
    EXPECT_EQ(grandchild->m_flags.deleted, 2);
    EXPECT_EQ(loose->m_flags.deleted, 0);
    EXPECT_EQ(history->m_flags.deleted, 2) << "a history step goes with its feature child";
    EXPECT_EQ(plainParent->m_flags.deleted, 0);
    long records = 0;
    // One action from the line that deletes e and one each for child, grandchild and history make
    // 4. A fifth would mean that an entity was recorded twice.
    for (UndoAct* a = undo->TopUndoCmd()->FirstAction(); a; a = a->Next())
        ++records;
    EXPECT_EQ(records, 4) << "e, child, grandchild, history: each once";
    UNDO_UndoCmd(0);
    for (EntData* d : {static_cast<EntData*>(e), static_cast<EntData*>(child),
                       static_cast<EntData*>(grandchild), static_cast<EntData*>(history)})
        EXPECT_EQ(d->m_flags.deleted, 0);
}

// Selection goes against the direction of the links, from e to p to gp. The parent of gp is e
// again, so the walk has to stop at entities it has already selected.
TEST_F(LinkTest, SelectingWithParentsWalksUpOnce) {
    TestEnt* e = Ent();
    TestEnt* p = Ent();
    TestEnt* gp = Ent();
    LINK_AddPCLink(p, e, LINK_DIMENSION, 0, 1);
    LINK_AddPCLink(gp, p, LINK_DIMENSION, 0, 1);
    LINK_AddPCLink(e, gp, LINK_DIMENSION, 0, 1); // a cycle
    LINK_SetSelectFlag(e);
    EXPECT_EQ(p->m_flags.selected, 1);
    EXPECT_EQ(gp->m_flags.selected, 1);
}

TEST_F(LinkTest, MarkingDependantsDue) {
    TestEnt* a = Ent();
    TestEnt* b = Ent();
    TestEnt* c = Ent();
    LINK_AddPCLink(a, b, LINK_DIMENSION, 0, 1);
    LINK_AddPCLink(b, c, LINK_DIMENSION, 0, 2);
    // The first argument says whether the entity itself is marked as well: 0 marks just its
    // dependants, 1 includes it. The return value is 1 in both cases.
    EXPECT_EQ(LINK_SetRegenDue(0, a), 1);
    EXPECT_EQ(a->m_flags.regenDue, 0) << "opt 0 leaves e itself";
    EXPECT_EQ(b->m_flags.regenDue, 1);
    EXPECT_EQ(c->m_flags.regenDue, 1) << "any class is followed";
    // Marking something due also reaches the user interface: a menu entry is enabled and the menu
    // bar changes its colour state.
    EXPECT_EQ(menus_.Enabled(130, 21), 1);
    EXPECT_EQ(SYS_MenuBarColour().state, 2);

    // An entity already due ends the walk at once.
    LINK_SetDueMark(c, 0);
    LINK_SetDueMark(b, 1);
    // b is due already and c has just been cleared. c stays clear, so the walk did not go past b,
    // although the call still returns 1. Code that clears one mark must not count on a due parent
    // to set it again.
    EXPECT_EQ(LINK_SetRegenDue(1, b), 1);
    EXPECT_EQ(c->m_flags.regenDue, 0);

    // A cycle a -> b -> c -> a marks each once and ends.
    for (EntData* e :
         {static_cast<EntData*>(a), static_cast<EntData*>(b), static_cast<EntData*>(c)})
        LINK_SetDueMark(e, 0);
    LINK_AddPCLink(c, a, LINK_DIMENSION, 0, 1);
    EXPECT_EQ(LINK_SetRegenDue(1, a), 1);
    // Each flag is 0 or 1, so a sum of 3 means that all three are marked, a included because the
    // first argument is 1.
    EXPECT_EQ(a->m_flags.regenDue + b->m_flags.regenDue + c->m_flags.regenDue, 3);

    // The propagation switch off, or a deleted entity: nothing.
    for (EntData* e :
         {static_cast<EntData*>(a), static_cast<EntData*>(b), static_cast<EntData*>(c)})
        LINK_SetDueMark(e, 0);
    globals->m_linkRegen = 0;
    EXPECT_EQ(LINK_SetRegenDue(1, a), 0);
    EXPECT_EQ(a->m_flags.regenDue, 0);
    // Switched on again, so that the next 0 can only come from the deleted flag.
    globals->m_linkRegen = 1;
    a->m_flags.deleted = 2;
    EXPECT_EQ(LINK_SetRegenDue(1, a), 0);
}

// Three kinds of dependants are passed over: render properties, a subtype 53 solid without
// children, and a subtype 237 solid while a sketch is active. A subtype 53 solid with a child is
// marked, and so is the child.
TEST_F(LinkTest, MarkingSkipsRenderPropertiesEmptyContainersAndActiveSketches) {
    TestEnt* e = Ent();
    auto* props = Add<TestEnt>(ENT_RENDERPROPS);
    auto* empty = Add<SolidClass>(ENT_SOLID);
    empty->m_flags.subtype = 53;
    auto* container = Add<SolidClass>(ENT_SOLID);
    container->m_flags.subtype = 53;
    auto* feature = Add<SolidClass>(ENT_SOLID);
    auto* sketch = Add<SolidClass>(ENT_SOLID);
    sketch->m_flags.subtype = 237;
    LINK_AddPCLink(e, props, LINK_RENDER_PROPS, 0, 1);
    LINK_AddPCLink(e, empty, LINK_SOLID_HISTORY, 0, 1);
    LINK_AddPCLink(e, container, LINK_SOLID_HISTORY, 0, 1);
    LINK_AddPCLink(container, feature, LINK_SOLID_HISTORY, 0, 1);
    LINK_AddPCLink(e, sketch, LINK_SKETCH, 0, 1);

    DCMUIO_sketchActive = 1;
    // Forgets the menu calls made so far. The fixture then answers -1 for an entry that nobody has
    // touched since.
    menus_.enabled.clear();
    LINK_SetRegenDue(0, e);
    EXPECT_EQ(props->m_flags.regenDue, 0);
    EXPECT_EQ(empty->m_flags.regenDue, 0);
    EXPECT_EQ(container->m_flags.regenDue, 1);
    EXPECT_EQ(feature->m_flags.regenDue, 1);
    EXPECT_EQ(sketch->m_flags.regenDue, 0);
    EXPECT_EQ(menus_.Enabled(130, 21), -1) << "sketch mode leaves the menu bar alone";
    // With the sketch closed the same call reaches the sketch solid. The walk can start again
    // because e was never marked itself, the first argument being 0.
    DCMUIO_sketchActive = 0;
    LINK_SetRegenDue(0, e);
    EXPECT_EQ(sketch->m_flags.regenDue, 1);
}

// A record kept as it was read stands in for a render kind that cannot regenerate: its flag
// stays as the file had it. A kept record of another kind is marked as its kind would be.
TEST_F(LinkTest, MarkingSkipsKeptRenderRecords) {
    struct Case {
        unsigned char source;
        unsigned char marked;
    } cases[] = {{ENT_RENDERPROPS, 0}, {ENT_MODELRENDERPROPS, 0}, {ENT_DECAL, 0}, {ENT_TEXT, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.source));
        // A new owner for each case, so that no mark or link of the case before can affect the
        // result.
        TestEnt* owner = Ent();
        auto* kept = Add<GenericClass>(ENT_GENERIC);
        kept->m_sourceType = c.source;
        LINK_AddPCLink(owner, kept, c.source == ENT_DECAL ? LINK_RENDER_DECAL : LINK_RENDER_PROPS,
                       0, 1);
        LINK_SetRegenDue(0, owner);
        EXPECT_EQ(kept->m_flags.regenDue, c.marked);
    }
}

// A regeneration state of 1 means busy. A mark made meanwhile raises it to 2, which keeps the
// request, and from then on marking no longer updates the menu.
TEST_F(LinkTest, WhileBusyAMarkRecordsThatARegenerationWasAskedFor) {
    TestEnt* a = Ent();
    TestEnt* b = Ent();
    LINK_AddPCLink(a, b, LINK_DIMENSION, 0, 1);
    globals->m_regenState = 1;
    LINK_SetRegenDue(0, a);
    EXPECT_EQ(globals->m_regenState, 2);
    // If b stayed due the second walk would end at it at once, and the missing menu update would
    // prove nothing.
    LINK_SetDueMark(b, 0);
    menus_.enabled.clear();
    LINK_SetRegenDue(0, a);
    EXPECT_EQ(menus_.Enabled(130, 21), -1) << "no menu update while the state is 2";
    globals->m_regenState = 0;
}

// TestEnt writes itself to the shared log when it is regenerated, so the log shows both which
// entities were updated and in what order. gp comes before p because p is built from it, and e is
// absent because only its parents are brought up to date.
TEST_F(LinkTest, UpdatingParentsRegeneratesDueParentsFirstAndSkipsThoseInUpdate) {
    std::vector<EntData*> log;
    TestEnt* gp = Ent();
    TestEnt* p = Ent();
    TestEnt* e = Ent();
    for (TestEnt* t : {gp, p, e})
        t->log = &log;
    LINK_AddPCLink(gp, p, LINK_DIMENSION, 0, 1);
    LINK_AddPCLink(p, e, LINK_DIMENSION, 0, 1);
    LINK_SetDueMark(gp, 1);
    LINK_SetDueMark(p, 1);
    EXPECT_EQ(LINK_RegenUpdateParents(e), 1);
    EXPECT_EQ(log, (std::vector<EntData*>{gp, p}));
    EXPECT_EQ(e->m_flags.ChkBitFlag(ENT_BIT_IN_UPDATE, 0), false);

    log.clear();
    LINK_SetDueMark(p, 1);
    // Set by hand to put p in the middle of its own update. Without the check of this bit, two
    // entities updating each other's parents would recurse without end.
    p->m_flags.SetBitFlag(ENT_BIT_IN_UPDATE);
    EXPECT_EQ(LINK_RegenUpdateParents(e), 1);
    EXPECT_TRUE(log.empty()) << "a parent already in update is not entered again";
    p->m_flags.ClrBitFlag(ENT_BIT_IN_UPDATE);

    // p is still due from above, and its regeneration now fails. The failure is passed on as 0 and
    // p keeps its mark, which is the one counted below.
    p->fail = true;
    EXPECT_EQ(LINK_RegenUpdateParents(e), 0);

    long count = 0;
    EXPECT_EQ(LINK_UpdateNeeded(&count), 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(LINK_UpdateNeeded(nullptr), 1);
}

// A caller that has just counted may let the next questions be answered without a pass, until
// an entity is marked due; a deleted entity's mark is found by the count but is not due.
TEST_F(LinkTest, TheDueAnswerAScopeKnowsEndsWhenAnEntityIsMarked) {
    EntData* gone = Ent();
    EntData* e = Ent();
    gone->m_flags.deleted = 1;
    LINK_SetDueMark(gone, 1);
    // Starts at a value the call cannot return here, so the 0 afterwards shows that it was
    // written.
    long count = 9;
    bool marked = false;
    EXPECT_EQ(LINK_UpdateNeeded(&count, &marked), 0);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(marked) << "a deleted entity's mark is found";
    LINK_SetDueMark(gone, 0);
    EXPECT_EQ(LINK_UpdateNeeded(&count, &marked), 0);
    EXPECT_FALSE(marked);

    struct Case {
        const char* what;
        bool nested;
        bool mark;
        int inside, after; // the answers in the (outer) scope after the step, and after it ends
    } const cases[] = {
        {"nothing marked", false, false, 0, 0},
        {"marked in the scope", false, true, 1, 1},
        {"marked in a nested scope", true, true, 1, 1},
        {"a nested scope ended", true, false, 0, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may have left e due, and a scope may only be opened when nothing is.
        LINK_SetDueMark(e, 0);
        {
            const LINK_NoneDueScope known;
            {
                // An optional lets the nested scope exist in some cases only, and ends it at the
                // closing brace, before the outer scope is questioned.
                std::optional<LINK_NoneDueScope> inner;
                if (c.nested) inner.emplace();
                // A mark has to end the known answer of the outer scope too. If only the inner one
                // forgot it, the third case would answer 0 below while e is due.
                if (c.mark) LINK_SetRegenDue(1, e);
            }
            EXPECT_EQ(LINK_UpdateNeeded(nullptr), c.inside);
        }
        EXPECT_EQ(LINK_UpdateNeeded(nullptr), c.after);
    }
}

// What a look at every entity of the current list finds: the live ones marked due, and whether
// any is marked, deleted ones too.
std::pair<long, bool> EveryEntitysMark() {
    long due = 0;
    bool marked = false;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        if (!el->Data()->m_flags.regenDue) continue;
        marked = true;
        // A deleted entity sets marked without adding to due, the same split that
        // LINK_UpdateNeeded makes between its two results.
        if (!el->Data()->m_flags.deleted) ++due;
    }
    return {due, marked};
}

// A list walked with none marked is answered without another walk until a writer of the mark
// sets one or the lists change; every answer agrees with a look at every entity.
TEST_F(LinkTest, AListWithNoneMarkedIsKnownUntilAMarkIsSetOrTheListsChange) {
    // LINK_DueWalks counts how often the list is really walked, which lets each case tell a
    // remembered answer from a fresh one. A case prepares, clears all marks, asks once so that
    // none marked is known, takes its step, and asks again.
    TestEnt* parent = Ent();
    TestEnt* child = Ent();
    TestEnt* other = Ent();
    LINK_AddPCLink(parent, child, LINK_DIMENSION, 0, 1);
    EntListClass second;
    EntListClass* const first = thelist;
    std::vector<EntData*> regenerated;
    other->log = &regenerated;
    struct Case {
        const char* what;
        std::function<void()> before; // before the list is walked with none marked
        std::function<void()> step;
        // walks says whether the step must cost a new walk, and due how many live marked entities
        // the next answer reports. They are independent: marking a deleted entity needs a walk and
        // still gives 0.
        bool walks;
        long due;
    };
    const Case cases[] = {
        {"nothing changed", nullptr, [] {}, false, 0},
        {"an entity deleted", nullptr, [&] { other->m_flags.deleted = 2; }, false, 0},
        {"a mark cleared", nullptr, [&] { LINK_SetDueMark(other, 0); }, false, 0},
        {"an entity marked", nullptr, [&] { LINK_SetRegenDue(1, other); }, true, 1},
        {"a parent's dependants marked", nullptr, [&] { LINK_SetRegenDue(0, parent); }, true, 1},
        {"a deleted entity marked", nullptr,
         [&] {
             other->m_flags.deleted = 2;
             LINK_SetDueMark(other, 1);
         },
         true, 0},
        // As a reader fills an entity's flags before listing it.
        {"an entity listed with a mark", nullptr,
         [&] {
             // The flag is written straight into the entity, past LINK_SetDueMark. Inserting it in
             // the list is then the only event that can end the remembered answer.
             auto* e = new TestEnt;
             e->m_flags.regenDue = 1;
             thelist->Insert(e);
         },
         true, 1},
        {"another list made current", nullptr, [&] { thelist = &second; }, true, 0},
        {"an undone flag block that held a mark",
         [&] {
             ASSERT_EQ(undo->InitList("Flags", 1), 1);
             // The mark must be set before the flag block is saved, so that the undo brings a
             // marked block back after the loop below has cleared the mark.
             LINK_SetDueMark(other, 1);
             other->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
             ASSERT_EQ(undo->CloseList(), 1);
         },
         [&] {
             // The undo regenerates the entity its flags marked.
             ASSERT_EQ(UNDO_UndoCmd(0), 1);
             // The regeneration clears the mark again, so nothing is due in the end, but a mark
             // was set in between and the list must be walked anew.
             EXPECT_EQ(regenerated, std::vector<EntData*>{other});
         },
         true, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // One case makes another list current, so each case starts by going back to the first.
        thelist = first;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            el->Data()->m_flags.deleted = 0;
            LINK_SetDueMark(el->Data(), 0);
        }
        if (c.before) c.before();
        // Clears the marks a second time, because the preparation of a case may have set one.
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            LINK_SetDueMark(el->Data(), 0);
        long count = 9;
        bool marked = true;
        // This call walks the list and leaves the knowledge that none is marked. The odd starting
        // values show that both results are written.
        EXPECT_EQ(LINK_UpdateNeeded(&count, &marked), 0);
        c.step();
        const long walks = LINK_DueWalks();
        EXPECT_EQ(LINK_UpdateNeeded(&count, &marked), c.due > 0 ? 1 : 0);
        EXPECT_EQ(LINK_DueWalks() - walks, c.walks ? 1 : 0);
        const auto [due, any] = EveryEntitysMark();
        EXPECT_EQ(count, due);
        EXPECT_EQ(count, c.due);
        EXPECT_EQ(marked, any);
        EXPECT_EQ(LINK_UpdateNeeded(nullptr), c.due > 0 ? 1 : 0);
    }
    // second ends with this test, so the global must not be left pointing at it.
    thelist = first;
}

// What a walk of the list finds: the targets of the records LINK_Match takes, in order.
std::vector<EntData*> Walked(EntData* e, short direction, short kind) {
    std::vector<EntData*> out;
    for (SmartStruct* r = e->m_links; r; r = r->next)
        if (LINK_Match(r, direction, kind)) out.push_back(r->target);
    return out;
}

std::vector<EntData*> Got(EntData* e, short direction, short kind) {
    kvoList list;
    LINK_GetLinks(list, e, direction, kind);
    std::vector<EntData*> out;
    for (long i = 0; i < list.Qty(); ++i)
        out.push_back(static_cast<EntData*>(list.Data(i)));
    return out;
}

std::vector<EntData*> Stepped(EntData* e, short direction, short kind) {
    std::vector<EntData*> out;
    EntData* target = nullptr;
    // Null starts the walk, and each record returned is handed back to get the next. This way of
    // reading the links must agree with Walked, as Got must.
    for (SmartStruct* r = LINK_GetNextLink(e, nullptr, direction, kind, &target); r;
         r = LINK_GetNextLink(e, r, direction, kind, &target))
        out.push_back(target);
    return out;
}

TEST_F(LinkTest, AHubsIndexFollowsItsListThroughEveryChange) {
    // A definition-like hub with children of two kinds, parents of a third, some targets
    // deleted, changed by every means at random; after each change its index says what the
    // list holds and every query answers what a walk of the list does.
    TestEnt* hub = Ent();
    std::vector<TestEnt*> others;
    for (int i = 0; i < 120; ++i)
        others.push_back(Ent());
    // A fixed seed repeats the same changes on each run of the same build, so a failing step
    // number can be reached again.
    std::mt19937 rng(11);
    const short kinds[] = {LINK_INSTANCE, LINK_DIMENSION, LINK_SYMBOL};
    auto pick = [&] { return others[rng() % others.size()]; };
    for (int step = 0; step < 1500; ++step) {
        SCOPED_TRACE(step);
        switch (rng() % 8) {
        case 0:
        case 1:
        case 2:
            LINK_AddPCLink(hub, pick(), kinds[rng() % 2], 0, rng() % 2 ? 1 : 2);
            break;
        case 3:
            LINK_AddPCLink(pick(), hub, LINK_SYMBOL, 0, 3);
            break;
        case 4:
            LINK_RemovePCLink(hub, pick());
            break;
        case 5:
            // Clearing all links of an entity is kept rare, 1 step in 32 overall, so that the
            // hub's list has a chance to grow.
            if (rng() % 4 == 0) LINK_RemoveLinks(pick(), 0, 0);
            break;
        case 6: {
            TestEnt* t = pick();
            // Takes the two halves apart with separate calls: first the hub's record, then the one
            // in t that points at the hub.
            if (SmartStruct* r = LINK_GetLinkFromObjects(hub, t)) RemoveLinkFromObj(hub, r);
            LINK_RemoveOneWayLink(hub, t);
            break;
        }
        default: {
            // A record put at the head by hand, as the history editor does.
            TestEnt* t = pick();
            // About one target in five becomes deleted and the rest become live again, so
            // LINK_Match has records to refuse and the answer can change without the list
            // changing.
            t->m_flags.deleted = rng() % 5 == 0 ? 1 : 0;
            SmartStruct* r = LINK_NewRecord();
            r->kind = LINK_DIMENSION;
            r->direction = LINK_DIR_PARENT;
            r->target = t;
            r->next = hub->m_links;
            hub->m_links = r;
            // The list was edited without the link functions, so the index has to be told. Leaving
            // this out would let it go on answering for the list before the new head.
            LINK_ListChanged(hub);
            LINK_AddOneLink(t, hub, 1, LINK_DIMENSION);
            break;
        }
        }
        // An ASSERT, so the run stops at the first change that puts the index out of step instead
        // of reporting all the steps after it.
        ASSERT_TRUE(LINK_IndexInStep(hub));
        for (unsigned char direction : {LINK_DIR_CHILD, LINK_DIR_PARENT})
            for (short kind :
                 {short(LINK_INSTANCE), short(LINK_DIMENSION), short(LINK_SYMBOL), LINK_ALL}) {
                const std::vector<EntData*> want = Walked(hub, direction, kind);
                EXPECT_EQ(Got(hub, direction, kind), want) << direction << " " << kind;
                EXPECT_EQ(Stepped(hub, direction, kind), want) << direction << " " << kind;
                EXPECT_EQ(LINK_CountLinks(hub, direction, kind), long(want.size()));
            }
        long n = 0;
        unsigned largest = 0;
        for (SmartStruct* r = hub->m_links; r; r = r->next, ++n)
            largest = std::max<unsigned>(largest, r->linkId);
        EXPECT_EQ(LINK_CountLinks(hub), n);
        TestEnt* t = pick();
        SmartStruct* first = nullptr;
        // The answer must be the first record at t in list order, or null if there is none.
        // Neither its kind nor a deleted target matters here.
        for (SmartStruct* r = hub->m_links; r && !first; r = r->next)
            if (r->target == t) first = r;
        EXPECT_EQ(LINK_GetLinkFromObjects(hub, t), first);
        // An empty list is left out because its first automatic id is 0, not one more than the
        // largest.
        if (n > 0 && step % 50 == 0) {
            // The next free id is one more than the largest.
            TestEnt* c = pick();
            // Id 0 asks for an automatic id. If the largest is 12 the new record must get 13, and
            // it is looked for at the tail, where LINK_AddPCLink appends.
            LINK_AddPCLink(hub, c, LINK_DIMENSION, 0, 1);
            SmartStruct* last = hub->m_links;
            while (last->next)
                last = last->next;
            EXPECT_EQ(last->linkId, largest + 1);
        }
    }
    for (TestEnt* t : others)
        t->m_flags.deleted = 0;
    LINK_RemoveLinks(hub, 0, 0);
    EXPECT_EQ(hub->m_links, nullptr);
    EXPECT_FALSE(AnyPointsAt(thelist, hub));
}

} // namespace
