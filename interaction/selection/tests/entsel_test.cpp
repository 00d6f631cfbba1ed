// The selection manager's list, masks, toggling and notification.
#include "display/windows/window.h"
#include "foundation/ui/prompt.h"
#include "interaction/selection/entsel.h"
#include "model/annotations/dcmuio.h"
#include "model/annotations/group.h"
#include "model/entities/tests/entity_fixture.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Calls the selection manager directly, without events, and checks its masks, list growth,
// toggling, groups and notification nesting. A test usually makes lines, wraps one in a Hit
// record, passes it to a selection function and then compares two places that must agree: the
// records in gSelect and the flags or ids on the entity. The nesting level, the growth hook and
// the prompt state are globals, so SetUp resets them before a test runs.
class SelectTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        NotifyNestLevel = 0;
        ENTSEL_growRealloc = nullptr;
        promptState = PromptState();
    }
    void TearDown() override {
        // AFailedGrowthAddsNothingAndAnswersZero leaves its failing hook installed, so it is
        // cleared here, before the base class tears down.
        ENTSEL_growRealloc = nullptr;
        EntityTest::TearDown();
    }
    EntData* Line() { return Add(ENT_LINE, {Pt3D(0, 0, 0), Pt3D(1, 0, 0)}); }
    // A hit on e with the given ids.
    struct Hit {
        SelectInfoStruct info;
        // The ids fill pickIds in the order given and pickCount follows them. Tests of points pass
        // kind 1 and tests of faces kind 6 in place of the default 2.
        Hit(EntData* e, std::vector<int32_t> ids, unsigned char kind = 2) {
            ENTSEL_NewRecord(&info);
            info.entity = e;
            info.kind = kind;
            info.redraw = 0;
            for (int32_t id : ids)
                info.pickIds[info.pickCount++] = id;
        }
        ~Hit() { ENTSEL_FreeRecord(&info); }
    };
};

TEST_F(SelectTest, SetMaskOpsAndTheCurveFamily) {
    struct Case {
        const char* name;
        short type, op;
        std::vector<int> set; // entries set afterwards, from all clear
    };
    // Type 1 acts on a whole family: itself, 8 to 13, 16 and 17. From a clear mask, ops 1 and 3
    // both leave the type set, while 0, 2 and the unknown 4 leave nothing set.
    const Case cases[] = {
        {"all curves", 1, 3, {1, 8, 9, 10, 11, 12, 13, 16, 17}},
        {"lines only", 9, 3, {9}},
        {"set adds", 4, 1, {4}},
        {"clear of curves", 1, 2, {}},
        {"unknown op", 9, 4, {}},
        {"op 0 clears", 9, 0, {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned char mask[SELECT_TYPE_COUNT] = {};
        ENTSEL_SetMask(mask, c.type, c.op);
        for (int t = 0; t < SELECT_TYPE_COUNT; ++t) {
            const bool want = std::find(c.set.begin(), c.set.end(), t) != c.set.end();
            EXPECT_EQ(mask[t] != 0, want) << "entry " << t;
        }
    }
    // A clear mask cannot tell an op that does nothing from one that clears, so op 4 is tried
    // again on a full mask, where every entry must stay 1.
    unsigned char full[SELECT_TYPE_COUNT];
    std::fill(std::begin(full), std::end(full), 1);
    ENTSEL_SetMask(full, 9, 4);
    EXPECT_EQ(std::count(std::begin(full), std::end(full), 1), SELECT_TYPE_COUNT);
}

TEST_F(SelectTest, CheckMaskReadsTheGlobalColourMaskAndTheSubtypeFilter) {
    EntData* e = Line();
    e->m_flags.subtype = 3;
    const int32_t colour = rgbTable->RGBToIndex(e->Color(), 512, 0);
    // The index is used to write into colorMask below, so a negative one must stop the test here.
    ASSERT_GE(colour, 0);
    SelectStruct request;
    EXPECT_EQ(ENTSEL_CheckMask(e, request, 0), 1);
    gSelect->filter.colorMask[colour] = 0;
    EXPECT_EQ(ENTSEL_CheckMask(e, request, 0), 0) << "the request's own colour mask allows it";
    // The line's colour is still masked out at this point, so the matching subtype 3 passes only
    // because the colour test is skipped.
    request.subtypeFilter = 3;
    EXPECT_EQ(ENTSEL_CheckMask(e, request, 0), 1) << "a subtype filter skips the colour test";
    request.subtypeFilter = 4;
    EXPECT_EQ(ENTSEL_CheckMask(e, request, 0), 0);
    // A fresh request and a restored colour leave the type mask as the one thing that can refuse
    // the line.
    request = SelectStruct();
    gSelect->filter.colorMask[colour] = 1;
    gSelect->filter.typeMask[ENT_LINE] = 0;
    EXPECT_EQ(ENTSEL_CheckMask(e, request, 0), 0) << "the global type mask restricts too";
    EXPECT_EQ(ENTSEL_CheckMask(nullptr, request, 0), 0);
}

// While sketch mode is on, its locked axis lines are refused, unless their pen ends in arrow
// kind 4; a request that leaves the sketch test out takes them.
TEST_F(SelectTest, SketchModeRefusesItsLockedLinesUnlessTheRequestLeavesItsTestOut) {
    EntData* axis = Line();
    axis->m_flags.locked = 1;
    struct Case {
        const char* name;
        short sketching;
        unsigned char sketchFilter;
        short arrowEnd;
        short expected;
    };
    const Case cases[] = {
        {"outside sketch mode", 0, 1, 0, 1},
        {"in sketch mode", 1, 1, 0, 0},
        {"an arrow-ended line", 1, 1, 4, 1},
        {"without the sketch test", 1, 0, 0, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        DCMUIO_sketchActive = c.sketching;
        axis->m_flags.pen.SetArrowEnd(c.arrowEnd);
        SelectStruct request;
        request.sketchFilter = c.sketchFilter;
        EXPECT_EQ(ENTSEL_CheckMask(axis, request, 0), c.expected);
    }
    // This fixture's own SetUp does not reset the sketch global, so the test puts it back.
    DCMUIO_sketchActive = 0;
}

TEST_F(SelectTest, TheListGrowsThreefoldBeforeItFills) {
    std::vector<EntData*> ents;
    for (int i = 0; i < 999; ++i)
        ents.push_back(Line());
    // These adds bring the count to 998, one below the limit of capacity - 1 = 999, so the list
    // has not grown yet.
    for (int i = 0; i < 998; ++i) {
        Hit h(ents[size_t(i)], {});
        ASSERT_EQ(entsel_AddSelect(&h.info, 1, 0), 1);
    }
    EXPECT_EQ(gSelect->capacity, 1000);
    // Cleared here so that the kind checked below comes from the add that grows the list.
    promptState = PromptState();
    Hit last(ents[998], {});
    EXPECT_EQ(entsel_AddSelect(&last.info, 1, 0), 1);
    EXPECT_EQ(gSelect->capacity, 3000) << "the 999th add grows the list";
    EXPECT_EQ(gSelect->count, 999);
    EXPECT_EQ(promptState.kind, 5) << "the prompt comes back after the growth message";
    EXPECT_LT(gSelect->count, gSelect->capacity - 1);
}

TEST_F(SelectTest, AFailedGrowthAddsNothingAndAnswersZero) {
    ENTSEL_growRealloc = [](long*, long, long) -> long* { return nullptr; };
    std::vector<EntData*> ents;
    for (int i = 0; i < 1000; ++i)
        ents.push_back(Line());
    // The add with i = 998 already tries to grow the list and fails, but its record still fits and
    // it answers 1. That fills the list to 999, the limit for a capacity of 1000.
    for (int i = 0; i < 999; ++i) {
        Hit h(ents[size_t(i)], {});
        ASSERT_EQ(entsel_AddSelect(&h.info, 1, 0), 1) << i;
    }
    EXPECT_EQ(gSelect->capacity, 1000) << "the failed growth keeps the capacity";
    Hit more(ents[999], {});
    EXPECT_EQ(entsel_AddSelect(&more.info, 1, 0), 0);
    EXPECT_EQ(gSelect->count, 999);
    // A refused object must not be marked selected, or its flag would disagree with the list.
    EXPECT_EQ(ents[999]->m_flags.selected, 0);
}

TEST_F(SelectTest, DuplicatesAreRefusedUnlessAllowed) {
    EntData* e = Line();
    Hit h(e, {4});
    EXPECT_EQ(entsel_AddSelect(&h.info, 1, 0), 1);
    EXPECT_EQ(entsel_AddSelect(&h.info, 1, 0), 0);
    EXPECT_EQ(gSelect->count, 1);
    // With the third argument at 1, the same object and id get a second record.
    EXPECT_EQ(entsel_AddSelect(&h.info, 1, 1), 1);
    EXPECT_EQ(gSelect->count, 2);
}

TEST_F(SelectTest, RemovingAnIdKeepsTheRecordUntilItsLastId) {
    EntData* e = Line();
    Hit three(e, {1, 3, 5});
    ASSERT_EQ(entsel_AddSelect(&three.info, 1, 0), 1);
    // The answer tells whether the whole record went, not whether the id was found: 3 is removed,
    // but ids 1 and 5 keep the record alive.
    EXPECT_EQ(RemoveEntFrom_gSelect(e, 3), 0) << "the record stays";
    ASSERT_EQ(gSelect->count, 1);
    SelectInfoStruct const& r = gSelect->records[0];
    ASSERT_EQ(r.pickCount, 2);
    EXPECT_EQ(r.pickIds[0], 1);
    EXPECT_EQ(r.pickIds[1], 5);
    // The remaining ids close up from 1, 3, 5 to 1, 5, and the freed slot goes back to -1.
    EXPECT_EQ(r.pickIds[2], -1);

    EntData* f = Line();
    Hit only(f, {3});
    ASSERT_EQ(entsel_AddSelect(&only.info, 1, 0), 1);
    EXPECT_EQ(RemoveEntFrom_gSelect(f, 3), 1);
    EXPECT_EQ(gSelect->count, 1);
    EXPECT_EQ(gSelect->records[0].entity, e);
    EXPECT_EQ(RemoveEntFrom_gSelect(nullptr, -1), 0);
    EXPECT_EQ(RemoveEntFrom_gSelect(f, -1), 0) << "no record left";
}

TEST_F(SelectTest, NestedBracketsBroadcastOnce) {
    // The counter is compared with its value at the start, since SetUp does not clear it.
    const long before = ENTSEL_broadcastCount;
    // Argument 1 opens a bracket, 2 closes one and 3 resets the nesting. Two opens bring the level
    // to 2; the first close lowers it to 1 in silence, and the second reaches 0 and broadcasts.
    ENTSEL_NotifySelect(1);
    ENTSEL_NotifySelect(1);
    ENTSEL_NotifySelect(2);
    EXPECT_EQ(ENTSEL_broadcastCount, before);
    ENTSEL_NotifySelect(2);
    EXPECT_EQ(ENTSEL_broadcastCount, before + 1);
    // An unmatched close still broadcasts, but the level stays at 0. If it fell to -1, the next
    // open and close would no longer balance.
    ENTSEL_NotifySelect(2); // without a matching open
    EXPECT_EQ(ENTSEL_broadcastCount, before + 2);
    EXPECT_EQ(NotifyNestLevel, 0);
    ENTSEL_NotifySelect(1);
    ENTSEL_NotifySelect(3);
    EXPECT_EQ(NotifyNestLevel, 0);
    EXPECT_EQ(ENTSEL_broadcastCount, before + 2) << "a reset does not broadcast";
}

TEST_F(SelectTest, ARepickTurnsAWholeObjectOffUnlessKept) {
    EntData* e = Line();
    SelectStruct request;
    // Id -1 marks a pick of the object as a whole, not of one of its points or faces.
    Hit h(e, {-1});
    gSelect->candidateCount = 1;
    HandleSelectOnOff(request, e, &h.info, 0);
    EXPECT_EQ(e->m_flags.selected, 1);
    request.keepOnRepick = 1;
    HandleSelectOnOff(request, e, &h.info, 0);
    EXPECT_EQ(e->m_flags.selected, 1);
    EXPECT_EQ(gSelect->count, 1) << "duplicates refused";
    // The same pick now removes both the flag and the record, which keepOnRepick had prevented.
    request.keepOnRepick = 0;
    HandleSelectOnOff(request, e, &h.info, 1);
    EXPECT_EQ(e->m_flags.selected, 0);
    EXPECT_EQ(gSelect->count, 0);
}

TEST_F(SelectTest, TurningOffTheLastFaceLeavesTheSolidUnselected) {
    EntData* e = Line();
    Hit three(e, {3}, 6), five(e, {5}, 6);
    ASSERT_EQ(entsel_AddSelect(&three.info, 1, 0), 1);
    ASSERT_EQ(entsel_AddSelect(&five.info, 1, 0), 1);
    // The entity's own id list is separate from the records in gSelect, so both are filled before
    // TurnSelectOff has to clear them together.
    e->AddSelectPId(3, 6);
    e->AddSelectPId(5, 6);
    EXPECT_EQ(TurnSelectOff(e, 3), 1);
    EXPECT_EQ(e->m_flags.selected, 1) << "the record of face 5 stays";
    EXPECT_EQ(gSelect->count, 1);
    // Face 5 was the last one, so this call must also clear the selected byte, which the first
    // call had to leave set.
    EXPECT_EQ(TurnSelectOff(e, 5), 1);
    EXPECT_EQ(gSelect->count, 0);
    EXPECT_EQ(e->m_numSelectPIds, 0);
    EXPECT_EQ(e->m_flags.selected, 0) << "no record is left of it";
    EXPECT_EQ(TurnSelectOff(e, 5), 0) << "nothing more to turn off";
}

TEST_F(SelectTest, AGroupTurnedOffOrDeselectedTakesItsMembersWithIt) {
    struct Case {
        const char* name;
        void (*off)(EntData* group);
    };
    const Case cases[] = {
        {"turned off by a repick", [](EntData* g) { TurnSelectOff(g, -1); }},
        {"deselected alone", [](EntData* g) { gSelect->DeSelectOne(g, 0, 1, 0); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // A new group for each case, so that the second does not start from flags the first has
        // left.
        auto* group = new GroupClass();
        thelist->Insert(group);
        EntData* members[2] = {Line(), Line()};
        for (EntData* m : members)
            GROUP_AddMember(group, m);
        gSelect->SelectOne(group, 1, 1, 0);
        // The select tool marks a selected group's members selected while it runs.
        GROUP_UpdateSelectFlags(1, 1);
        // Checked before the group is turned off; otherwise members that had never been selected
        // would pass the final check.
        for (EntData* m : members)
            ASSERT_EQ(m->m_flags.selected, 1);
        c.off(group);
        EXPECT_EQ(group->m_flags.selected, 0);
        for (EntData* m : members)
            EXPECT_EQ(m->m_flags.selected, 0);
    }
}

TEST_F(SelectTest, AShownPointIsToggledAsASubObject) {
    EntData* e = Line();
    // With this bit set, a pick of kind 1 toggles the point in the entity's id list and leaves the
    // object itself unselected.
    e->m_flags.displayBits |= ENT_SHOW_POINTS;
    SelectStruct request;
    Hit h(e, {1}, 1);
    gSelect->candidateCount = 1;
    HandleSelectOnOff(request, e, &h.info, 0);
    EXPECT_EQ(e->m_flags.selected, 0) << "points leave the selected byte 0";
    ASSERT_EQ(e->m_numSelectPIds, 1);
    EXPECT_EQ(e->SelectPIds()[0].id, 1);
    EXPECT_EQ(gSelect->count, 1);
    HandleSelectOnOff(request, e, &h.info, 0);
    EXPECT_EQ(e->m_numSelectPIds, 0) << "a second click removes it";
    EXPECT_EQ(gSelect->count, 0);
}

TEST_F(SelectTest, SelectAllMarksWindowSelectionAndFlagCountStopsEarly) {
    EntData* a = Line();
    EntData* b = Line();
    EntData* hidden = Line();
    hidden->m_flags.shown = 0;
    EXPECT_EQ(ENTSEL_GetFlagCount(0), 0);
    gSelect->SelectAll(1, 0);
    EXPECT_EQ(NewOption, 101);
    // SelectAll has posted option 101. Clearing it lets the refused call further down show that it
    // posts nothing.
    NewOption = 0;
    EXPECT_EQ(gSelect->count, 2);
    EXPECT_TRUE(a->m_flags.ChkBitFlag(ENT_BIT_SELECTED_WHOLE, 1));
    EXPECT_EQ(b->m_flags.selected, 1);
    EXPECT_EQ(hidden->m_flags.selected, 0);
    // Argument 0 stops at the first selected object and answers 1, although two are selected;
    // argument 1 counts them all.
    EXPECT_EQ(ENTSEL_GetFlagCount(0), 1);
    EXPECT_EQ(ENTSEL_GetFlagCount(1), 2);
    gSelect->selectActive = 0;
    gSelect->SelectAll(2, 0);
    EXPECT_EQ(NewOption, 0) << "refused while no selection is active";
    gSelect->DeSelect(1);
    EXPECT_EQ(gSelect->count, 0);
    EXPECT_EQ(a->m_flags.selected, 0);
}

} // namespace
