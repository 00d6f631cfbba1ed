// Feature histories: walking and regenerating them, reordering and removing steps, copying a
// history with its inputs, and the questions the solid tools ask about histories.

#include "foundation/strings/testing/teststrings.h"
#include "model/entities/featutils.h"
#include "model/entities/linkdue.h"
#include "model/entities/tests/history_fixture.h"
#include "model/instances/inst.h"
#include "model/preferences/prefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

using FeatureHistory = HistoryTest;

// A chain of four steps joined by feature links of the kinds 60, 61 and 62.
struct FourSteps {
    // Index 0 is the root. The tests name steps by their numbers 1 to 4, so step three is s[2];
    // only Steps() does that conversion, and direct accesses use the zero-based index.
    HistSolid* s[4];
};

// The fixture is passed in because Solid() belongs to it. Each call makes four new solids, so one
// test can build several separate chains.
FourSteps MakeChain(FeatureHistory& t) {
    FourSteps c{};
    const char* names[] = {"one", "two", "three", "four"};
    for (int i = 0; i < 4; ++i)
        c.s[i] = t.Solid(i == 0 ? 16 : 221, names[i]);
    // One to two gets kind 60, two to three 61 and three to four 62. The kinds differ so that a
    // test can tell which old record a changed link took its kind from.
    for (int i = 0; i < 3; ++i)
        FeatureHistory::Feature(c.s[i], c.s[i + 1], static_cast<short>(60 + i));
    return c;
}

// Turns step numbers into the pointers that regenLog and Chain() are compared with: {1, 3} gives
// s[0], s[2]. Numbers must lie in 1 to 4, since each is used as an index after subtracting one
// without a check.
std::vector<EntData*> Steps(FourSteps const& c, std::vector<int> const& order) {
    std::vector<EntData*> out;
    for (int i : order)
        out.push_back(c.s[i - 1]);
    return out;
}

// Every record of e: (direction, kind, target).
std::multiset<std::tuple<int, int, EntData*>> Records(EntData* e) {
    // A multiset ignores the order of the records but still counts duplicates, so two equal
    // results mean the same links and not the same list order.
    std::multiset<std::tuple<int, int, EntData*>> out;
    for (SmartStruct const* r = e->m_links; r; r = r->next)
        out.insert({r->direction, r->kind, r->target});
    return out;
}

TEST_F(FeatureHistory, TheFeatureListFollowsFirstChildrenAndAttachesMissingClues) {
    FourSteps c = MakeChain(*this);
    kvoList list;
    // The solid passed in is not part of its own list: four steps give three entries, and the last
    // step gives an empty list and the result 0, the same result as a null solid.
    EXPECT_EQ(FEATU_BuildFeatureList(c.s[0], &list), 1);
    ASSERT_EQ(list.Qty(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.Data(i), c.s[i + 1]);
    kvoList none;
    EXPECT_EQ(FEATU_BuildFeatureList(c.s[3], &none), 0);
    EXPECT_EQ(FEATU_BuildFeatureList(nullptr, &none), 0);

    // The two calls swap the arguments, so the answer has to come from the position in the history
    // and not from which solid is named first.
    EXPECT_EQ(FEATU_FindFirstFeature(c.s[3], c.s[1]), c.s[1]);
    EXPECT_EQ(FEATU_FindFirstFeature(c.s[1], c.s[3]), c.s[1]);
    HistSolid* other = Solid(16, "other");
    EXPECT_EQ(FEATU_FindFirstFeature(other, c.s[2]), other) << "a lone solid is its own history";
    HistSolid* lone = Solid(16, "lone");
    Feature(lone, Solid(221, "stepOfLone"), 60);
    // Two solids of different histories have no common order. The first argument is then returned,
    // as it is for the lone solid above.
    EXPECT_EQ(FEATU_FindFirstFeature(c.s[2], lone), c.s[2]);
    EXPECT_EQ(FEATU_FindFirstFeature(nullptr, lone), nullptr);
}

TEST_F(FeatureHistory, TheTreeRebuildsDueStepsAndThoseWithoutABodyInOrder) {
    FourSteps c = MakeChain(*this);
    // Two separate reasons to rebuild are set up: three is marked due but has a body, four has no
    // body but is not due. One and two have neither reason and must stay out of the log, although
    // the call starts at two.
    LINK_SetDueMark(c.s[2], 1);
    c.s[3]->data.Body = nullptr; // not due, but without a body
    EXPECT_EQ(FEATU_RegenTree(c.s[1], 1), 1);
    EXPECT_EQ(regenLog, Steps(c, {3, 4}));
    EXPECT_TRUE(alerts.empty());

    // A split node without a body is left alone; a root that is due comes first.
    regenLog.clear();
    // The second pass starts at the last step and still reaches the root, so the starting step
    // does not limit the walk. The log holds step one alone, which also relies on the first pass
    // having settled three and four.
    c.s[1]->m_flags.subtype = 205;
    c.s[1]->data.Body = nullptr;
    LINK_SetDueMark(c.s[0], 1);
    EXPECT_EQ(FEATU_RegenTree(c.s[3], 0), 1);
    EXPECT_EQ(regenLog, Steps(c, {1}));

    // A history of only its container regenerates nothing and clears the container's mark.
    HistSolid* container = Solid(53, "Part");
    LINK_SetDueMark(container, 1);
    regenLog.clear();
    EXPECT_EQ(FEATU_RegenTree(container, 0), 1);
    EXPECT_TRUE(regenLog.empty());
    EXPECT_EQ(container->m_flags.regenDue, 0);
    EXPECT_EQ(FEATU_RegenTree(nullptr, 0), 0);
}

TEST_F(FeatureHistory, SuppressedAndReorderedListsReportTheirFailures) {
    TestStringTable strings({{5174, "Reorder"}, {5175, "Lost"}, {5176, "Suppress"}});
    FourSteps c = MakeChain(*this);
    // Steps of a kind that keeps no clues: their ids are always settled.
    c.s[1]->m_flags.subtype = c.s[2]->m_flags.subtype = 20;
    kvoList list;
    list.Add(c.s[1]);
    list.Add(c.s[2]);
    // With the preference off, only the listed steps are regenerated. It is turned on further down
    // to test the extra pass over due steps.
    prefs->m_general->m_autoRegen = 0;
    EXPECT_EQ(FEATU_RegenSuppressedList(&list), 1);
    EXPECT_EQ(regenLog, Steps(c, {2, 3}));

    // The failure is reported as the caller's own string, a colon and the step's name: 5174 gives
    // "Reorder:three" here and 5176 gives "Suppress:three" below. The failed step also keeps a
    // status, which is why the next call passes over it and returns 1 without an alert.
    c.s[2]->fail = true;
    EXPECT_EQ(FEATU_RegenReorderList(&list), 0);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "Reorder:three");
    alerts.clear();
    EXPECT_EQ(FEATU_RegenSuppressedList(&list), 1) << "a step that failed before is passed over";
    // Clearing the status makes the step count as untried. Its fail flag is still set, so it is
    // regenerated, fails again and raises a new alert.
    c.s[2]->data.Status = 0;
    EXPECT_EQ(FEATU_RegenSuppressedList(&list), 0);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "Suppress:three");

    // With the preference on, the list ends with the regeneration of what is due.
    c.s[2]->fail = false;
    prefs->m_general->m_autoRegen = 1;
    // Step four is not in the list. Its mark can therefore be cleared only by the closing pass
    // over what is due, not by the walk through the list.
    LINK_SetDueMark(c.s[3], 1);
    regenLog.clear();
    EXPECT_EQ(FEATU_RegenReorderList(&list), 1);
    EXPECT_EQ(c.s[3]->m_flags.regenDue, 0);
}

TEST_F(FeatureHistory, ReorderingTwoBehindThreeGivesOneThreeTwoFourAndUndoRestoresIt) {
    FourSteps c = MakeChain(*this);
    // Taken before the undo list is opened, so that the state after the undo can be compared
    // record by record and not just by the order of the chain.
    std::vector<std::multiset<std::tuple<int, int, EntData*>>> before;
    for (HistSolid* s : c.s)
        before.push_back(Records(s));

    ASSERT_EQ(undo->InitList("Reorder", 1), 1);
    EXPECT_EQ(LINK_ReorderFeature(c.s[1], c.s[2]), 1);
    EXPECT_EQ(undo->CloseList(), 1);
    EXPECT_EQ(Chain(c.s[0]), Steps(c, {1, 3, 2, 4}));
    // The three child records take the kind of one's former link to two; parent records keep
    // theirs.
    for (auto [owner, target] : {std::pair{0, 2}, std::pair{2, 1}, std::pair{1, 3}}) {
        // The pairs are zero-based owner and target: one to three, three to two, two to four.
        // Those are the links of the new order 1, 3, 2, 4. The target id is checked besides the
        // kind because a record that is pointed at another solid must change both its pointer and
        // its id.
        SmartStruct* r = LINK_GetLinkFromObjects(c.s[owner], c.s[target]);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->direction, LINK_DIR_CHILD);
        EXPECT_EQ(r->kind, 60);
        EXPECT_EQ(r->targetId, c.s[target]->m_flags.entityId);
    }
    // Four's parent record led to three with kind 62 and now leads to two; three's led to two with
    // kind 61 and now leads to one. The two ends of a link can thus carry different kinds after a
    // reorder: two to four is 60 in two and 62 in four.
    EXPECT_EQ(LINK_GetLinkFromObjects(c.s[3], c.s[1])->kind, 62);
    EXPECT_EQ(LINK_GetLinkFromObjects(c.s[2], c.s[0])->kind, 61);
    for (int i : {0, 2, 3})
        EXPECT_EQ(c.s[i]->m_flags.regenDue, 1) << "due: " << i;

    // Undo has to restore kinds as well as targets. Comparing the chain alone would not notice a
    // child record that kept kind 60 where it had 61 or 62.
    UNDO_UndoCmd(0);
    EXPECT_EQ(Chain(c.s[0]), Steps(c, {1, 2, 3, 4}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Records(c.s[i]), before[size_t(i)]) << i;
}

TEST_F(FeatureHistory, ReorderingTowardsTheRootAndTheLastStep) {
    {
        FourSteps c = MakeChain(*this);
        // Moving three behind one gives the same order as moving two behind three, here reached
        // from the other side and with the root as the new parent.
        EXPECT_EQ(LINK_ReorderFeature(c.s[2], c.s[0]), 1);
        EXPECT_EQ(Chain(c.s[0]), Steps(c, {1, 3, 2, 4}));
    }
    {
        FourSteps c = MakeChain(*this);
        EXPECT_EQ(LINK_ReorderFeature(c.s[3], c.s[0]), 1);
        EXPECT_EQ(Chain(c.s[0]), Steps(c, {1, 4, 2, 3}));
        // Three is now the last step, so its parent record is the one that remains. A child record
        // left behind would still lead to four and close the chain into a loop.
        EXPECT_EQ(LINK_CountLinks(c.s[2]), 1) << "three lost its child record";
    }
    {
        // Behind the last step, behind its own parent, behind itself: nothing changes.
        FourSteps c = MakeChain(*this);
        for (auto [f, g] : {std::pair{1, 3}, std::pair{1, 0}, std::pair{1, 1}}) {
            // The result is 1 although nothing moves, so a caller cannot tell from it whether the
            // order changed.
            EXPECT_EQ(LINK_ReorderFeature(c.s[f], c.s[g]), 1);
            EXPECT_EQ(Chain(c.s[0]), Steps(c, {1, 2, 3, 4}));
        }
    }
}

TEST_F(FeatureHistory, RemovingAMiddleStepJoinsItsParentToItsChild) {
    FourSteps c = MakeChain(*this);
    HistSolid* profile = Solid(16, "profile");
    // The profile gives step one a second child record. Without it, the checks below could not
    // show that the joined link takes the old position or that other links of the parent survive.
    ASSERT_EQ(LINK_AddPCLink(c.s[0], profile, LINK_PROFILE, 0, LINK_CLASS_NORMAL), 1);
    ASSERT_EQ(undo->InitList("Remove", 1), 1);
    EXPECT_EQ(LINK_RemoveFromHistory(c.s[1]), 1);
    undo->CloseList();
    // The value 2 means that the deletion is pending: the solid stays in memory without links, so
    // that undo can bring it back.
    EXPECT_EQ(c.s[1]->m_flags.deleted, 2);
    EXPECT_EQ(c.s[1]->m_links, nullptr);
    EXPECT_EQ(Chain(c.s[0]), Steps(c, {1, 3, 4}));
    SmartStruct* joined = LINK_GetLinkFromObjects(c.s[0], c.s[2]);
    ASSERT_NE(joined, nullptr);
    // One to two was kind 60 and two to three was 61. The joined link takes 61, so the surviving
    // child keeps the kind by which it was attached.
    EXPECT_EQ(joined->kind, 61) << "the removed step's link to its child";
    EXPECT_EQ(c.s[0]->m_links->target, c.s[2]) << "in the place of the old record";
    EXPECT_NE(LINK_GetLinkFromObjects(c.s[0], profile), nullptr);
    EXPECT_EQ(c.s[2]->m_flags.regenDue, 1);

    UNDO_UndoCmd(0);
    EXPECT_EQ(c.s[1]->m_flags.deleted, 0);
    EXPECT_EQ(Chain(c.s[0]), Steps(c, {1, 2, 3, 4}));
}

TEST_F(FeatureHistory, RemovingTheLastStepShowsItsParentAgain) {
    FourSteps c = MakeChain(*this);
    // A membership of 1 hides a solid. Step three is hidden by hand here because the removal of
    // the step after it must make it visible.
    c.s[2]->m_flags.membership = 1;
    ASSERT_EQ(undo->InitList("Remove", 1), 1);
    // The result tells the cases apart: 1 when parent and child were joined, 2 when there was no
    // child to join, which includes a solid without links, and 0 on failure.
    EXPECT_EQ(LINK_RemoveFromHistory(c.s[3]), 2);
    undo->CloseList();
    EXPECT_EQ(c.s[2]->m_flags.membership, 0);
    EXPECT_EQ(Chain(c.s[0]), Steps(c, {1, 2, 3}));
    EXPECT_EQ(c.s[3]->m_flags.deleted, 2);
    HistSolid* lone = Solid(16, "lone");
    EXPECT_EQ(LINK_RemoveFromHistory(lone), 2);
}

TEST_F(FeatureHistory, RemovingAStepWhoseChildLostItsRecordFailsAndUndoBringsItBack) {
    FourSteps c = MakeChain(*this);
    // The child's record back to the step is gone: the chain cannot be joined round it.
    SmartStruct* back = LINK_GetLinkFromObjects(c.s[2], c.s[1]);
    ASSERT_NE(back, nullptr);
    // Unlinking does not free the record, so the test frees it afterwards. Both happen before the
    // undo list is opened, so the undo below takes back only what the removal itself did.
    LINK_RemoveLink(c.s[2], back);
    LINK_FreeRecord(back);
    ASSERT_EQ(undo->InitList("Remove", 1), 1);
    EXPECT_EQ(LINK_RemoveFromHistory(c.s[1]), 0);
    undo->CloseList();
    EXPECT_EQ(c.s[1]->m_flags.deleted, 2)
        << "made delete-pending before the records were looked at";
    // A failed removal has already changed the step, so the caller still has to close the list and
    // undo it to get the step back.
    UNDO_UndoCmd(0);
    EXPECT_EQ(c.s[1]->m_flags.deleted, 0);
}

TEST_F(FeatureHistory, CopyingAHistoryCopiesASharedProfileOnce) {
    TestEnt* profile = Ent({Pt3D(0, 0, 0), Pt3D(1, 0, 0)});
    HistSolid* root = Solid(20, "Extrusion");
    HistSolid* step1 = Solid(221, "Draft");
    HistSolid* step2 = Solid(231, "Faces");
    // The profile is the parent of both the root and the last step. A copy that followed each
    // step's inputs separately would make two profiles, giving six entries instead of five.
    ASSERT_EQ(LINK_AddPCLink(profile, root, LINK_PROFILE, 0, LINK_CLASS_NORMAL), 1);
    Feature(root, step1, LINK_SOLID_TAPER);
    Feature(step1, step2, LINK_SOLID_MOVE_FACE);
    ASSERT_EQ(LINK_AddPCLink(profile, step2, LINK_PROFILE, 0, LINK_CLASS_NORMAL), 1);
    const std::set<EntData*> originals{profile, root, step1, step2};

    kvoList copies;
    EntData* copyOfE = nullptr;
    // The middle step is passed in, yet the whole history is copied, and the solid handed back is
    // the copy of the last step, not of the one passed in.
    ASSERT_EQ(FEATU_CopyHistory(step1, &copies, &copyOfE), 1);
    SolidClass* container = SOLIDU_GetHistoryContainer(root, 0);
    ASSERT_NE(container, nullptr) << "made for the copy";
    ASSERT_EQ(copies.Qty(), 5) << "container, three steps, one profile";
    std::vector<EntData*> made;
    for (long i = 0; i < copies.Qty(); ++i)
        made.push_back(static_cast<EntData*>(copies.Data(i)));
    EXPECT_EQ(copyOfE, made[1]) << "the walk starts at the last step";
    EXPECT_EQ(made[0]->m_flags.subtype, 53);
    EXPECT_EQ(made[1]->m_flags.subtype, 231);

    int profiles = 0;
    EntData* profileCopy = nullptr;
    for (EntData* e : made) {
        EXPECT_EQ(originals.count(e), 0u);
        if (e->m_flags.type == ENT_BASE) {
            ++profiles;
            profileCopy = e;
        }
        // Checks each record of each copy, since a single target left on an original would tie the
        // two histories together.
        for (SmartStruct const* r = e->m_links; r; r = r->next)
            EXPECT_EQ(originals.count(r->target), 0u) << "a copy points at an original";
    }
    ASSERT_EQ(profiles, 1);
    EXPECT_EQ(LINK_CountLinks(profileCopy), 2) << "both steps that use it";
    EntData* copiedStep1 = nullptr;
    // The copied steps are found by walking parent links back from the last one, so the test does
    // not depend on where the other steps stand in the list.
    ASSERT_EQ(LINK_GetFeatureParent(made[1], 1, &copiedStep1), 1);
    EntData* copiedRoot = nullptr;
    ASSERT_EQ(LINK_GetFeatureParent(copiedStep1, 1, &copiedRoot), 1);
    EXPECT_EQ(copiedRoot->m_flags.subtype, 20);
    EXPECT_NE(LINK_GetLinkFromObjects(copiedRoot, profileCopy), nullptr);
    // Looked up from the profile's side this time, so records at both ends are covered: the root's
    // record to the profile and the profile's record to the last step.
    EXPECT_NE(LINK_GetLinkFromObjects(profileCopy, made[1]), nullptr);
    // The copies are the caller's; their links point only at each other.
    for (EntData* e : made)
        delete e;
}

TEST_F(FeatureHistory, EveryLinkBetweenTwoCopiedInputsIsCopied) {
    // A profile that is both the outline and the axis of one step, and the outline of the next.
    TestEnt* profile = Ent({Pt3D(0, 0, 0), Pt3D(1, 0, 0)});
    HistSolid* root = Solid(20, "Revolve");
    HistSolid* step = Solid(221, "Draft");
    ASSERT_EQ(LINK_AddPCLink(profile, root, LINK_PROFILE, 0, LINK_CLASS_NORMAL), 1);
    // The same two solids are joined twice, and only the kind tells the links apart. A copy that
    // stopped at the first link found between them would lose the axis.
    ASSERT_EQ(LINK_AddPCLink(profile, root, LINK_SKETCH_AXIS, 0, LINK_CLASS_NORMAL), 1);
    Feature(root, step, LINK_SOLID_TAPER);
    ASSERT_EQ(LINK_AddPCLink(profile, step, LINK_PROFILE, 0, LINK_CLASS_NORMAL), 1);

    kvoList copies;
    EntData* copy = nullptr;
    ASSERT_EQ(FEATU_CopyHistory(step, &copies, &copy), 1);
    EntData* copiedRoot = nullptr;
    ASSERT_EQ(LINK_GetFeatureParent(copy, 1, &copiedRoot), 1);
    // Only links to the profile are collected, which leaves out those to other solids. As a
    // multiset it would also show an outline copied twice.
    std::multiset<int> kinds;
    for (SmartStruct const* r = copiedRoot->m_links; r; r = r->next)
        if (r->target && r->target->m_flags.type == ENT_BASE) kinds.insert(r->kind);
    EXPECT_EQ(kinds, (std::multiset<int>{LINK_PROFILE, LINK_SKETCH_AXIS}))
        << "the outline and the axis both";
    // The list does not delete its entries, so the caller must, and it must cast them back to the
    // entity type first.
    for (long i = 0; i < copies.Qty(); ++i)
        delete static_cast<EntData*>(copies.Data(i));
}

TEST_F(FeatureHistory, ACopyOfACopiedHistoryStandsForItsSource) {
    HistSolid* root = Solid(20, "Source");
    HistSolid* last = Solid(221, "SourceEnd");
    Feature(root, last, LINK_SOLID_TAPER);
    SolidClass* container = SOLIDU_GetHistoryContainer(root, 1);
    ASSERT_NE(container, nullptr);
    HistSolid* instance = Solid(220, "Instance");
    // The instance hangs on the container and not on a step, so it stands for the history as a
    // whole. That is why its parent is reported as the last step, found through the container.
    ASSERT_EQ(LINK_AddPCLink(container, instance, LINK_COPY, 0, LINK_CLASS_NORMAL), 1);
    Matrix4 combined;
    combined.Type(3);
    ASSERT_EQ(LINK_SetMatrix(LINK_GetLinkFromObjects(instance, container), combined, 220), 1);
    EXPECT_EQ(INST_GetInstanceMatType(instance), 3);

    short isCopy = 0;
    EXPECT_EQ(FEATU_GetInstanceParent(instance, &isCopy), last);
    EXPECT_EQ(isCopy, 1);
    // A solid that is no instance gives null and also resets the flag, which still held 1 from the
    // call before.
    EXPECT_EQ(FEATU_GetInstanceParent(root, &isCopy), nullptr);
    EXPECT_EQ(isCopy, 0);

    kvoList copies;
    EntData* copy = nullptr;
    ASSERT_EQ(FEATU_CopyHistory(instance, &copies, &copy), 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_flags.subtype, 221) << "the source's last step is copied instead";
    EXPECT_EQ(copy->m_flags.membership, 1) << "and hidden";
    for (long i = 0; i < copies.Qty(); ++i)
        delete static_cast<EntData*>(copies.Data(i));
}

TEST_F(FeatureHistory, HistoriesOfOneProfileAreRelated) {
    TestEnt* profile = Ent();
    HistSolid* a = Solid(20, "a");
    HistSolid* b = Solid(20, "b");
    HistSolid* step = Solid(221, "step");
    ASSERT_EQ(LINK_AddPCLink(profile, a, LINK_PROFILE, 0, LINK_CLASS_NORMAL), 1);
    ASSERT_EQ(LINK_AddPCLink(profile, b, LINK_PROFILE, 0, LINK_CLASS_NORMAL), 1);
    Feature(b, step, LINK_SOLID_TAPER);
    HistSolid* primitive = Solid(16, "primitive");
    HistSolid* lonely = Solid(16, "lonely");
    // This link must come before the union with a further down: it makes lonely the first parent
    // of primitive, and the last check depends on that order.
    ASSERT_EQ(LINK_AddPCLink(lonely, primitive, LINK_SPATIAL, 0, LINK_CLASS_LOOSE), 1);
    // The step has no link to the profile itself. The relation runs from step to its root b, from
    // there to the shared profile and on to a, and it must hold with the arguments in either
    // order.
    EXPECT_EQ(LINK_ObjectsRelated(a, step), 1);
    EXPECT_EQ(LINK_ObjectsRelated(step, a), 1);
    EXPECT_EQ(LINK_ObjectsRelated(a, primitive), 0);
    EXPECT_EQ(LINK_ObjectsRelated(a, nullptr), 0);
    EXPECT_EQ(LINK_ObjectsRelated(profile, a), 0) << "not a solid";
    // One root is the other's first parent; only the first parent record counts.
    HistSolid* tool = Solid(16, "tool");
    ASSERT_EQ(LINK_AddPCLink(a, tool, LINK_SOLID_UNION, 0, LINK_CLASS_NORMAL), 1);
    EXPECT_EQ(LINK_ObjectsRelated(tool, a), 1);
    EXPECT_EQ(LINK_ObjectsRelated(a, tool), 1);
    // Primitive now has the same kind of link to a as tool has, but as its second parent record,
    // so it does not count.
    ASSERT_EQ(LINK_AddPCLink(a, primitive, LINK_SOLID_UNION, 0, LINK_CLASS_NORMAL), 1);
    EXPECT_EQ(LINK_ObjectsRelated(primitive, a), 0) << "its first parent is another solid";
}

TEST_F(FeatureHistory, AStepAboutToLoseItsLinksTakesTheBodyOfTheLastStep) {
    FourSteps c = MakeChain(*this);
    c.s[1]->data.Body = nullptr;
    EXPECT_EQ(FEATU_PrepareForRemoveLinks(c.s[1]), 1);
    // The body comes from step four at the end of the chain, not from the neighbouring step three.
    // The counter shows that it was handed over by a copy.
    EXPECT_EQ(c.s[1]->data.Body, c.s[3]->data.Body);
    EXPECT_EQ(FakeModeler::copies, 1);
    EXPECT_EQ(FEATU_PrepareForRemoveLinks(c.s[1]), 1);
    EXPECT_EQ(FakeModeler::copies, 1) << "it has one now";
    HistSolid* bare = Solid(16, "bare");
    bare->data.Body = nullptr;
    // With neither a body nor links there is no later step to take one from, so the call reports
    // 0.
    EXPECT_EQ(FEATU_PrepareForRemoveLinks(bare), 0);
    EXPECT_EQ(FEATU_RemoveDataOnlySolids(bare), 0);
}

} // namespace
