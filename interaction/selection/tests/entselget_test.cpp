// Interactive selection through the platform's event seam on a headless drawing window: clicks,
// marquees, Shift, the pick dialog, chains, the nearest curves and the handles on the screen.

#include "interaction/dialogs/pickobjdlg.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/kvoevent.h"
#include "model/curves/line.h"
#include "model/entities/entlistextents.h"
#include "model/entities/linkmgr.h"
#include "model/entities/tests/edit_fixture.h"
#include "model/preferences/prefs.h"
#include "model/solids/solidsubtypes.h"
#include "model/surfaces/facelist.h"
#include "platform/system/sys_draw2d.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Runs the interactive selection on a headless window with scripted clicks, drags and dialog
// answers, and also calls the hit tests directly. The events must be queued before the call that
// uses them, because GetSelect runs its own loop until the selection is complete. Clicks and drags
// are given in model units, but pick rectangles are window pixels with y counted downward, so
// model point (175, 100) is the centre of a rectangle around row 300. Results are read from the
// records in gSelect and from the entities' flags.
class PickTest : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        kvoPickObjDlgResponderSlot() = nullptr;
        // Fixes the two preferences the results depend on: ambiguous clicks open no dialog, and a
        // marquee takes only what lies wholly inside. Tests of the other behaviour change them
        // after this.
        prefs->m_select->m_ambPopup = 0;
        prefs->m_select->m_entireExtents = 1;
    }
    void TearDown() override {
        kvoPickObjDlgResponderSlot() = nullptr;
        EditTest::TearDown();
    }
    // The line goes into the list before the extents are updated, so that the update covers it and
    // a later pick can find it.
    LineClass* Line(Pt3D a, Pt3D b) {
        auto* l = new LineClass(a, b);
        thelist->Insert(l);
        l->Regen();
        ENTLIST_UpdateWindowExtents(1);
        return l;
    }
    // The interactive loop with a request of the application's filter.
    short Get(SelectStruct request) { return gSelect->GetSelect(request, 1, false); }
    // Keeps the order of the list, so comparing the result also checks the order of selection and
    // would reveal a duplicate.
    std::vector<EntData*> Records() {
        std::vector<EntData*> out;
        for (int32_t i = 0; i < gSelect->count; ++i)
            out.push_back(gSelect->records[i].entity);
        return out;
    }
};

TEST_F(PickTest, AClickSelectsAndEmptySpaceKeepsWaiting) {
    LineClass* l = Line(Pt3D(100, 100, 0), Pt3D(200, 100, 0));
    // A miss does not end the loop. The second click lies one unit off the line and still hits it.
    Click(150, 300); // nothing there
    Click(150, 101);
    EXPECT_EQ(Get(gSelect->filter), 1);
    EXPECT_EQ(l->m_flags.selected, 1);
    EXPECT_EQ(Records(), std::vector<EntData*>{l});
    // Nothing is left in the script, which shows that the loop went past the empty click and used
    // the second.
    EXPECT_EQ(script_.Pending(), 0u);
}

TEST_F(PickTest, MarqueesTakeWhatLiesInsideOrWhatTheyCrossByEntireExtents) {
    struct Case {
        const char* name;
        unsigned char entire;
        bool crossingTaken;
    };
    for (Case const& c : {Case{"entire extents", 1, false}, Case{"crossing", 0, true}}) {
        SCOPED_TRACE(c.name);
        // The records point at entities, so they are dropped before the list itself is emptied for
        // the next case.
        gSelect->DeSelect(0);
        thelist->FreeList(1);
        prefs->m_select->m_entireExtents = c.entire;
        // The drag below runs from (100, 200) to (200, 100), so the marquee covers 100 to 200 on
        // both axes. This line fits within it, while the next one leaves it at x = 200.
        LineClass* inside = Line(Pt3D(120, 120, 0), Pt3D(160, 120, 0));
        LineClass* crossing = Line(Pt3D(150, 150, 0), Pt3D(300, 150, 0));
        LineClass* outside = Line(Pt3D(300, 300, 0), Pt3D(350, 300, 0));
        // A test of end points alone would miss this line, since it enters at x = 100 and leaves
        // at x = 200 with both ends outside.
        LineClass* through = Line(Pt3D(50, 130, 0), Pt3D(250, 130, 0)); // both ends outside
        // The pointer reports where it was pressed before it moves on.
        Drag(Pt3D(100, 200, 0), {Pt3D(100, 200, 0), Pt3D(150, 180, 0), Pt3D(200, 100, 0)});
        EXPECT_EQ(Get(gSelect->filter), 1);
        EXPECT_EQ(inside->m_flags.selected, 1);
        EXPECT_EQ(crossing->m_flags.selected != 0, c.crossingTaken);
        EXPECT_EQ(outside->m_flags.selected, 0);
        EXPECT_EQ(through->m_flags.selected != 0, c.crossingTaken);
        EXPECT_TRUE(inside->m_flags.ChkBitFlag(ENT_BIT_SELECTED_WHOLE, 1) == (c.entire != 0))
            << "a window selection marks what it took whole";
    }
}

TEST_F(PickTest, ShiftKeepsTheLoopRunningUntilItIsReleased) {
    LineClass* a = Line(Pt3D(100, 100, 0), Pt3D(200, 100, 0));
    LineClass* b = Line(Pt3D(100, 200, 0), Pt3D(200, 200, 0));
    LineClass* c = Line(Pt3D(100, 300, 0), Pt3D(200, 300, 0));
    SelectStruct request = gSelect->filter;
    // Two objects would normally end the loop. With Shift held the third click is still accepted,
    // so more than maxCount objects end up selected.
    request.countWanted = 2;
    request.maxCount = 2;
    Click(150, 100, kModShift);
    Click(150, 200, kModShift);
    Click(150, 300, kModShift); // still held: the count does not end the loop
    Move(390, 390);             // Shift up
    Click(380, 380);            // nothing there; the count is reached
    EXPECT_EQ(Get(request), 1);
    EXPECT_EQ(a->m_flags.selected, 1);
    EXPECT_EQ(b->m_flags.selected, 1);
    EXPECT_EQ(c->m_flags.selected, 1);
    // Both the global flag and the installed handler must be gone once the loop returns, or a
    // later Shift would act on a selection that has ended.
    EXPECT_EQ(ShiftKeyHit, 0);
    EXPECT_EQ(globals->GetExecuteWhenShiftHit(), nullptr) << "the handler goes with the loop";
}

TEST_F(PickTest, AmbiguousClicksTakeTheLaterOrAskTheDialog) {
    LineClass* first = Line(Pt3D(100, 100, 0), Pt3D(200, 100, 0));
    // The two lines overlap from x = 150 to 200, so a rectangle around x = 175 hits both.
    LineClass* later = Line(Pt3D(150, 100, 0), Pt3D(250, 100, 0));
    short rect[4] = {171, 296, 179, 304}; // around (175, 100)
    SelectStruct request = gSelect->filter;

    gSelect->GetSelect(request, rect, 1, 1, nullptr, std::string());
    EXPECT_EQ(later->m_flags.selected, 1) << "without the dialog the later object wins";
    EXPECT_EQ(first->m_flags.selected, 0);
    EXPECT_EQ(gSelect->pickDialogShown, 0);
    gSelect->DeSelect(0);

    prefs->m_select->m_ambPopup = 1;
    int asked = 0;
    // The responder plays the user: 1 accepts the dialog and 0 cancels it. It captures locals by
    // reference, so it must not outlive the test; TearDown empties the slot.
    kvoPickObjDlgResponderSlot() = [&](kvoPickObjDlgC& dlg) -> short {
        ++asked;
        EXPECT_EQ(dlg.Count(), 2);
        // Finds the row by its entity, so the test does not depend on the order in which the
        // candidates are offered.
        for (short i = 0; i < dlg.Count(); ++i)
            if (dlg.Candidate(i).entity == first) dlg.Choose(i);
        return 1;
    };
    gSelect->GetSelect(request, rect, 1, 1, nullptr, std::string());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(gSelect->pickDialogShown, 1);
    EXPECT_EQ(first->m_flags.selected, 1);
    EXPECT_EQ(later->m_flags.selected, 0);
    EXPECT_EQ(Records(), std::vector<EntData*>{first});

    gSelect->DeSelect(0);
    later->m_flags.selected = 0;
    kvoPickObjDlgResponderSlot() = [&](kvoPickObjDlgC& dlg) -> short {
        // A row is chosen before the cancel, to check that the return value decides and the choice
        // is discarded.
        dlg.Choose(0);
        return 0; // cancel
    };
    gSelect->GetSelect(request, rect, 1, 1, nullptr, std::string());
    EXPECT_EQ(first->m_flags.selected, 0) << "a cancel selects nothing";
    EXPECT_EQ(later->m_flags.selected, 0);
    EXPECT_EQ(gSelect->count, 0);
}

// A click on a sketch's curve also offers the sketch solid: the pick list sees it as an object
// of its own (its group-membership byte cleared) and it belongs to its sketch again after.
TEST_F(PickTest, ThePickListOffersASketchSolidAsAnObjectOfItsOwn) {
    LineClass* line = Line(Pt3D(100, 100, 0), Pt3D(200, 100, 0));
    EntData* sketch = Add(ENT_SOLID);
    sketch->m_flags.subtype = kSolidSketch;
    sketch->m_flags.membership = 1;
    // The solid is given no geometry here; it reaches the pick list through this link from the
    // line, which followSketchLinks tells the pick to follow.
    ASSERT_EQ(LINK_AddPCLink(line, sketch, 115, 0, LINK_CLASS_NORMAL), 1);
    prefs->m_select->m_ambPopup = 1;
    SelectStruct request = gSelect->filter;
    request.followSketchLinks = 1;
    struct Case {
        const char* name;
        short answer; // 1 the curve chosen, 0 cancelled
    };
    for (Case const& c : {Case{"the curve chosen", 1}, Case{"cancelled", 0}}) {
        SCOPED_TRACE(c.name);
        int asked = 0;
        kvoPickObjDlgResponderSlot() = [&](kvoPickObjDlgC& dlg) -> short {
            ++asked;
            EXPECT_EQ(dlg.Count(), 2);
            // This has to be checked while the dialog is open, because the byte is back to 1 by
            // the time GetSelect returns, whether a row was chosen or the dialog cancelled.
            EXPECT_EQ(sketch->m_flags.membership, 0) << "offered as an object of its own";
            for (short i = 0; i < dlg.Count(); ++i)
                if (dlg.Candidate(i).entity == line) dlg.Choose(i);
            return c.answer;
        };
        short rect[4] = {146, 296, 154, 304}; // around (150, 100)
        gSelect->GetSelect(request, rect, 1, 1, nullptr, std::string());
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(sketch->m_flags.membership, 1) << "back in its sketch";
        EXPECT_EQ(Records(), c.answer ? std::vector<EntData*>{line} : std::vector<EntData*>{});
        gSelect->DeSelect(0);
    }
}

// A caller's list offered as the first row: choosing it leaves the list's entities selected and
// no candidate; choosing a candidate's row selects that candidate alone.
TEST_F(PickTest, TheGroupRowLeavesTheGroupSelected) {
    LineClass* first = Line(Pt3D(100, 100, 0), Pt3D(200, 100, 0));
    LineClass* later = Line(Pt3D(150, 100, 0), Pt3D(250, 100, 0));
    LineClass* member = Line(Pt3D(100, 200, 0), Pt3D(200, 200, 0));
    LineClass* elsewhere = Line(Pt3D(100, 250, 0), Pt3D(200, 250, 0));
    // The line called member is at y = 200, far from this rectangle, so it can be selected only
    // through the group's row.
    short rect[4] = {171, 296, 179, 304}; // around (175, 100), on both candidates
    prefs->m_select->m_ambPopup = 1;
    struct Case {
        const char* name;
        unsigned row; // 0: the group's row
    };
    for (Case const& c : {Case{"group row", 0}, Case{"candidate row", 1}}) {
        SCOPED_TRACE(c.name);
        gSelect->DeSelect(0);
        // Only the flag is set, without a record in gSelect, so the last check of the loop looks
        // at the flag as well.
        elsewhere->m_flags.selected = 1; // chosen earlier, not part of this pick
        // The line first is both in the group and under the rectangle, so the group's row has to
        // keep it selected even though it is also a candidate that was not chosen.
        std::vector<EntData*> group = {member, first};
        EntData* candidate = nullptr;
        kvoPickObjDlgResponderSlot() = [&](kvoPickObjDlgC& dlg) -> short {
            // The list as it shows, then a click on the row.
            kvoEvent shown(257, 1, nullptr);
            dlg.DispatchEvent(kvoIdDialog, shown);
            auto* rows = static_cast<kvoListControl*>(dlg.FindCtl(101));
            unsigned n = 0;
            rows->GetItemCount(&n);
            EXPECT_EQ(n, 3u) << "the group's row and the two lines";
            // The order of the two lines is not assumed: whichever comes first is remembered, and
            // the other must stay unselected. Row 1 of the list is candidate 0, because the
            // group's row comes before it.
            candidate = dlg.Candidate(0).entity; // the first row after the group's
            rows->SetCurItem(c.row);
            // The click is sent after SetCurItem, so the dialog's handler finds the new row
            // already current.
            kvoEventList click(0xE00, rows);
            dlg.DispatchEvent(101, click);
            return 1;
        };
        gSelect->GetSelect(gSelect->filter, rect, 1, 1, &group, "Both");
        ASSERT_NE(candidate, nullptr);
        if (c.row == 0) {
            EXPECT_EQ(member->m_flags.selected, 1);
            EXPECT_EQ(first->m_flags.selected, 1) << "a candidate in the group is the group's";
            EXPECT_EQ(later->m_flags.selected, 0);
        } else {
            EXPECT_NE(candidate->m_flags.selected, 0);
            EXPECT_EQ(member->m_flags.selected, 0);
            EXPECT_EQ((candidate == first ? later : first)->m_flags.selected, 0);
        }
        EXPECT_EQ(elsewhere->m_flags.selected, 1) << "what was selected before stays";
    }
}

TEST_F(PickTest, ChainsJoinAtAMillionthButNotATenThousandth) {
    LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    // This start lies 5e-7 from the end of a and joins. The start of c is 1e-5 from the end of b,
    // ten times a millionth, so the chain stops before it.
    LineClass* b = Line(Pt3D(10 + 5e-7, 0, 0), Pt3D(10, 10, 0));
    LineClass* c = Line(Pt3D(10, 10 + 1e-5, 0), Pt3D(0, 10, 0));
    gSelect->SelectOne(a, 1, 1, 0);
    EXPECT_EQ(gSelect->ChainSelect(), 1);
    EXPECT_EQ(b->m_flags.selected, 1);
    EXPECT_EQ(c->m_flags.selected, 0);
    EXPECT_EQ(Records(), (std::vector<EntData*>{a, b}));
}

TEST_F(PickTest, ClosestSelectListsTheNearerCurveFirst) {
    // The farther line is inserted first, so the order of the entity list cannot produce the
    // expected result by chance.
    LineClass* far = Line(Pt3D(100, 160, 0), Pt3D(300, 160, 0));
    LineClass* near = Line(Pt3D(100, 120, 0), Pt3D(300, 120, 0));
    // Snapping is switched off so that the click's own position decides. At y = 130 it is 10 units
    // from one line and 30 from the other.
    SmartCursor->EnableSnaps(0, 0);
    Click(200, 130);
    EXPECT_EQ(gSelect->GetClosestSelect(gSelect->filter, 0), 1);
    EXPECT_EQ(Records(), (std::vector<EntData*>{near, far}));
    // The recorded pick point lies on the curve, at y = 120, not where the click was, at y = 130.
    EXPECT_NEAR(gSelect->records[0].pickPoints[0].y, 120, 1e-6);
}

TEST_F(PickTest, ASelectedLineShowsFiveByFiveHandlesAtItsEnds) {
    LineClass* l = Line(Pt3D(100, 100, 0), Pt3D(200, 100, 0));
    // Copies the 400 x 400 window row by row and masks off each pixel's top byte, so that the
    // comparison covers the colour alone. If the pixels cannot be read the result is empty, and
    // the count of changed pixels below fails.
    auto pixels = [&] {
        std::vector<uint32_t> out;
        SysPortPixels px;
        if (!WM_BeginPixels(SYS_WindowOfId(window_), &px)) return out;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 400; ++x)
                out.push_back(px.data[size_t(y + px.originY) * px.stride + x + px.originX] &
                              0xFFFFFF);
        WM_EndPixels(SYS_WindowOfId(window_));
        return out;
    };
    const std::vector<uint32_t> clean = pixels();
    ENTSEL_DrawEnds(l, 2);
    const std::vector<uint32_t> drawn = pixels();
    int changed = 0;
    for (size_t i = 0; i < clean.size(); ++i)
        changed += clean[i] != drawn[i];
    EXPECT_EQ(changed, 2 * 25) << "two squares of 5 x 5 pixels";
    // Looks one pixel beyond the square on each side, so 49 pixels are checked for each end and 25
    // must have changed. A handle that is too large or shifted fails here even when the total is
    // right.
    for (int end : {100, 200})
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                // The ends' y of 100 shows on row 299.
                const size_t at = size_t(299 + dy) * 400 + size_t(end + dx);
                const bool inside = std::abs(dx) <= 2 && std::abs(dy) <= 2;
                EXPECT_EQ(clean[at] != drawn[at], inside) << end << " " << dx << "," << dy;
            }
    // Mode -2 inverts just as 2 does, so the second call restores the pixels that the first one
    // changed.
    ENTSEL_DrawEnds(l, -2);
    EXPECT_EQ(pixels(), clean) << "inverting again takes them away";
}

// The box (left, bottom, right, top) of window pixels (left, top, right, bottom).
std::array<double, 4> PickBoxOf(short l, short t, short r, short b) {
    short rect[4] = {l, t, r, b};
    std::array<double, 4> box{};
    ENTSEL_MakePickBox(rect, box.data());
    return box;
}

TEST_F(PickTest, PointTestsAreStrictAndExtentsTestsInclusive) {
    LineClass* l = Line(Pt3D(100, 100, 0), Pt3D(200, 100, 0));
    SelectStruct request = gSelect->filter;
    SelectInfoStruct hit;
    ASSERT_TRUE(ENTSEL_NewRecord(&hit));
    struct Case {
        const char* name;
        std::array<double, 4> box;
        short point, extents;
    };
    // The line's ends are at window x 100 and 200 on row 300. The first box holds one end but not
    // the whole line, so just the point test passes. The third box matches the line exactly and
    // has no height: its ends lie on the edges, which the strict test refuses and the inclusive
    // one accepts.
    const Case cases[] = {
        {"point inside", PickBoxOf(95, 295, 105, 305), 1, 0},
        {"point on the left edge", PickBoxOf(100, 295, 110, 305), 0, 0},
        {"extents touching every edge", PickBoxOf(100, 300, 200, 300), 0, 1},
        {"extents inside", PickBoxOf(90, 290, 210, 310), 1, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<double, 4> box = c.box;
        // The record is reset for each case, so that a hit from an earlier box cannot carry over.
        InitDefaultInfo(&hit);
        EXPECT_EQ(ENTSEL_CheckDefPtInBox(l, request, box.data(), &hit), c.point);
        EXPECT_EQ(ENTSEL_CheckObjExtents(request, l, box.data(), &hit), c.extents);
    }
    ENTSEL_FreeRecord(&hit);
}

TEST_F(PickTest, ASegmentCrossingTheBoxIsHitAtTheMiddleOfTheCrossing) {
    SelectStruct request = gSelect->filter;
    SelectInfoStruct hit;
    ASSERT_TRUE(ENTSEL_NewRecord(&hit));
    double t = -1;
    std::array<double, 4> box = PickBoxOf(140, 290, 160, 310);
    // The segment runs from x = 100 to 300 and the box from 140 to 160, so the part inside goes
    // from t = 0.2 to 0.3, and the middle is 0.25.
    EXPECT_EQ(ENTSEL_SegInBox(Pt3D(100, 100, 0), Pt3D(300, 100, 0), box.data(), t), 1);
    EXPECT_NEAR(t, 0.25, 1e-9);
    EXPECT_EQ(ENTSEL_SegInBox(Pt3D(100, 200, 0), Pt3D(300, 200, 0), box.data(), t), 0);
    EXPECT_NEAR(t, 0.25, 1e-9) << "a miss leaves the parameter";
    // Both ends are the same point at the centre of the box. There is no length to divide by, so
    // the answer is a hit with the parameter at 0.
    EXPECT_EQ(ENTSEL_SegInBox(Pt3D(150, 100, 0), Pt3D(150, 100, 0), box.data(), t), 1);
    EXPECT_EQ(t, 0) << "a segment of no length inside the box";

    // A line of separate segments: pairs 0-1 and 2-3, never 1-2.
    auto* pairs = new LineClass;
    const Pt3D pts[4] = {Pt3D(100, 50, 0), Pt3D(120, 50, 0), Pt3D(200, 50, 0), Pt3D(220, 50, 0)};
    pairs->AssignPts(pts, 4);
    pairs->m_flags.subtype = ENT_SUB_LINE_SEGMENTS;
    thelist->Insert(pairs);
    // This box lies at x 155 to 165, between the end of the first pair at 120 and the start of the
    // second at 200. Treating the four points as one polyline would give a hit here.
    std::array<double, 4> gap = PickBoxOf(155, 345, 165, 355);
    EXPECT_EQ(ENTSEL_CheckPtSegInBox(pairs, request, gap.data(), &hit), 0);
    std::array<double, 4> second = PickBoxOf(205, 345, 215, 355);
    EXPECT_EQ(ENTSEL_CheckPtSegInBox(pairs, request, second.data(), &hit), 1);
    EXPECT_EQ(hit.kind, 2);
    // The hit belongs to the line as a whole, so there is no id, while the pick point is the
    // middle of the crossing, x = 210.
    EXPECT_EQ(hit.pickIds[0], -1);
    EXPECT_NEAR(hit.pickPoints[0].x, 210, 1e-6);
    ENTSEL_FreeRecord(&hit);
}

TEST_F(PickTest, SplittingRecordsGrowsTheListInsteadOfOverwritingItsLast) {
    // A list one short of its limit, whose last record holds three ids.
    std::vector<EntData*> ents;
    for (int i = 0; i < 998; ++i)
        ents.push_back(Line(Pt3D(i, 0, 0), Pt3D(i, 1, 0)));
    SelectInfoStruct hit;
    ASSERT_TRUE(ENTSEL_NewRecord(&hit));
    for (EntData* e : ents) {
        InitDefaultInfo(&hit);
        hit.entity = e;
        hit.redraw = 0;
        hit.pickIds[0] = 1;
        hit.pickIds[1] = 2;
        hit.pickIds[2] = 3;
        hit.pickCount = 3;
        ASSERT_EQ(entsel_AddSelect(&hit, 1, 0), 1);
    }
    ENTSEL_FreeRecord(&hit);
    ASSERT_EQ(gSelect->capacity, 1000);
    // Each record keeps its first id and the other two become records of their own: 998 x 3 =
    // 2994, which fits under the limit of 2999 after a single growth to 3000.
    EXPECT_EQ(ENTSEL_ExpandPIdSelects(), 1);
    EXPECT_EQ(gSelect->count, 998 * 3) << "every further id became a record";
    EXPECT_EQ(gSelect->capacity, 3000);
    // The last record comes from the last id of the last entity, which shows that the splitting
    // reached the end of the original list.
    EXPECT_EQ(gSelect->records[998 * 3 - 1].entity, ents.back());
    EXPECT_EQ(gSelect->records[998 * 3 - 1].pickIds[0], 3);

    // When the list cannot grow, the splitting stops with what fits.
    ENTSEL_Shutdown();
    // Starts again with an empty list of the first capacity. The lines are still in the entity
    // list, so they are used again below.
    ENTSEL_Startup();
    ENTSEL_growRealloc = [](long*, long, long) -> long* { return nullptr; };
    ASSERT_TRUE(ENTSEL_NewRecord(&hit));
    for (int i = 0; i < 997; ++i) {
        InitDefaultInfo(&hit);
        hit.entity = ents[size_t(i)];
        hit.redraw = 0;
        hit.pickIds[0] = 1;
        hit.pickIds[1] = 2;
        hit.pickCount = 2;
        ASSERT_EQ(entsel_AddSelect(&hit, 1, 0), 1);
    }
    ENTSEL_FreeRecord(&hit);
    // The split of record 0 adds one record and brings the count from 997 to 998. The next split
    // would need the list to grow, which the hook refuses, so the later records keep both of their
    // ids.
    EXPECT_EQ(ENTSEL_ExpandPIdSelects(), 1);
    EXPECT_EQ(gSelect->capacity, 1000);
    EXPECT_EQ(gSelect->count, 998) << "one split fitted before the limit";
    EXPECT_EQ(gSelect->records[996].entity, ents[996]) << "the last record is intact";
    EXPECT_EQ(gSelect->records[996].pickCount, 2);
    EXPECT_EQ(gSelect->records[997].entity, ents[0]);
    // This fixture's own TearDown does not clear the growth hook, so the test removes it itself.
    ENTSEL_growRealloc = nullptr;
}

// A solid whose display facets are the list it is given.
class FacetSolid : public EntData {
public:
    FacetSolid() { m_flags.SetType(ENT_SOLID); }
    // The list is a member of the solid, so the pointer is valid for as long as the solid lives
    // and must not be freed by the caller.
    FaceListClass* GetFaceList() override { return &faces; }
    // A square face of the id at height z, from (100, 100) to (200, 200).
    void Square(long id, double z) {
        faces.Init(int32_t(id), 4, 0, 1);
        for (Pt3D p : {Pt3D(100, 100, z), Pt3D(200, 100, z), Pt3D(200, 200, z), Pt3D(100, 200, z)})
            faces.AddVertex(int32_t(id), p.x, p.y, p.z);
        // The corners 0 to 3 are the vertices just added, in order around the square; -1 fills the
        // places that a facet with four corners does not use.
        faces.AddFacet(int32_t(id), 0, 1, 2, 3, -1, -1, -1, -1);
    }
    FaceListClass faces;
};

TEST_F(PickTest, FacesUnderTheCursorAreListedNearestFirstOnceEach) {
    FacetSolid solid;
    // The farther face is added first, so listing 9 before 7 has to come from a comparison of
    // depth and not from the order of insertion.
    solid.Square(7, 0);  // farther from the eye
    solid.Square(9, 50); // nearer
    // The eye is at z = 1000 above the middle of both squares, which puts the face at z = 50 at a
    // distance of 950 and the one at z = 0 at 1000.
    curview->eyePt = Pt3D(150, 150, 1000);
    SelectStruct request = gSelect->filter;
    SelectInfoStruct hit;
    ASSERT_TRUE(ENTSEL_NewRecord(&hit));
    // Over the diagonal both triangles of each facet hold the centre: still one id a face.
    std::array<double, 4> box = PickBoxOf(146, 246, 154, 254);
    ASSERT_EQ(ENTSEL_SelectFacets(&solid, request, box.data(), &hit), 1);
    ASSERT_EQ(hit.pickCount, 2);
    EXPECT_EQ(hit.pickIds[0], 9);
    EXPECT_EQ(hit.pickIds[1], 7);
    EXPECT_EQ(hit.kind, 6);
    EXPECT_EQ(hit.params[0], 0.5);
    // The pick point belongs to the first id listed, so it lies on the nearer face, at z = 50.
    EXPECT_NEAR(hit.pickPoints[0].z, 50, 1e-9);
    // The record still holds the two faces found above, so it is reset before the box that misses
    // them.
    InitDefaultInfo(&hit);
    std::array<double, 4> off = PickBoxOf(296, 96, 304, 104);
    EXPECT_EQ(ENTSEL_SelectFacets(&solid, request, off.data(), &hit), 0);
    auto* line = Line(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
    EXPECT_EQ(ENTSEL_SelectFacets(line, request, box.data(), &hit), 0) << "not a faceted class";
    ENTSEL_FreeRecord(&hit);
}

} // namespace
