// Interactive selection through the platform's event seam on a headless drawing window: clicks,
// marquees, Shift, the pick dialog, chains, the nearest curves and the handles on the screen.

#include "modeling/cad_entities/core/entlistextents.h"
#include "modeling/cad_entities/core/tests/edit_fixture.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/dialogs/pickobjdlg.h"
#include "modeling/macfiles/sys_draw2d.h"
#include "modeling/misc/entsel.h"
#include "modeling/preferences/prefs.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives the selection manager with scripted pointer events and checks the result through the
// entities' selected flags, gSelect's records and, for the handles, the window's pixels. Clicks,
// drags and moves are queued first, and only then does a call such as Get run the loop that
// consumes them, so a test must script its whole gesture beforehand. Event points are in drawing
// coordinates with y upwards, while pick rectangles and pixel rows count downwards in a window 400
// pixels high. SetUp fixes the two preferences the outcomes depend on, and a test that wants the
// other behaviour changes them itself.
class PickTest : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        kvoPickObjDlgResponderSlot() = nullptr;
        prefs->m_select->m_ambPopup = 0;
        prefs->m_select->m_entireExtents = 1;
    }
    // A responder installed by a test captures that test's locals by reference, so it has to go
    // once the test body has ended.
    void TearDown() override {
        kvoPickObjDlgResponderSlot() = nullptr;
        EditTest::TearDown();
    }
    // Insertion order matters to the callers: the ambiguous click expects the later line to win,
    // and the closest-curve test inserts the farther line first.
    LineClass* Line(Pt3D a, Pt3D b) {
        auto* l = new LineClass(a, b);
        thelist->Insert(l);
        l->Regen();
        ENTLIST_UpdateWindowExtents(1);
        return l;
    }
    // The interactive loop with a request of the application's filter.
    short Get(SelectStruct request) { return gSelect->GetSelect(request, 1, false); }
    // Copies the entities in record order, so a comparison checks the order of selection as well
    // as its members.
    std::vector<EntData*> Records() {
        std::vector<EntData*> out;
        for (int32_t i = 0; i < gSelect->count; ++i)
            out.push_back(gSelect->records[i].entity);
        return out;
    }
};

TEST_F(PickTest, AClickSelectsAndEmptySpaceKeepsWaiting) {
    LineClass* l = Line(Pt3D(100, 100, 0), Pt3D(200, 100, 0));
    Click(150, 300); // nothing there
    // One unit above the line, so the hit depends on the pick box having some size.
    Click(150, 101);
    // Get takes the request by value, so whatever the loop writes into it stays out of
    // gSelect->filter.
    EXPECT_EQ(Get(gSelect->filter), 1);
    EXPECT_EQ(l->m_flags.selected, 1);
    EXPECT_EQ(Records(), std::vector<EntData*>{l});
    // Nothing pending shows that the miss was consumed without ending the loop.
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
        // The records hold entity pointers, so the selection is emptied before the list is freed.
        gSelect->DeSelect(0);
        thelist->FreeList(1);
        prefs->m_select->m_entireExtents = c.entire;
        LineClass* inside = Line(Pt3D(120, 120, 0), Pt3D(160, 120, 0));
        LineClass* crossing = Line(Pt3D(150, 150, 0), Pt3D(300, 150, 0));
        LineClass* outside = Line(Pt3D(300, 300, 0), Pt3D(350, 300, 0));
        // The marquee covers 100 to 200 both ways. This line runs from x = 50 to x = 250 at y =
        // 130, so a test of end points alone would miss it.
        LineClass* through = Line(Pt3D(50, 130, 0), Pt3D(250, 130, 0)); // both ends outside
        // The pointer reports where it was pressed before it moves on.
        Drag(Pt3D(100, 200, 0), {Pt3D(100, 200, 0), Pt3D(150, 180, 0), Pt3D(200, 100, 0)});
        EXPECT_EQ(Get(gSelect->filter), 1);
        EXPECT_EQ(inside->m_flags.selected, 1);
        EXPECT_EQ(crossing->m_flags.selected != 0, c.crossingTaken);
        EXPECT_EQ(outside->m_flags.selected, 0);
        EXPECT_EQ(through->m_flags.selected != 0, c.crossingTaken);
        // The comparison works both ways: in crossing mode the bit must be clear even though this
        // line lies wholly inside.
        EXPECT_TRUE(inside->m_flags.ChkBitFlag(ENT_BIT_SELECTED_WHOLE, 1) == (c.entire != 0))
            << "a window selection marks what it took whole";
    }
}

TEST_F(PickTest, ShiftKeepsTheLoopRunningUntilItIsReleased) {
    LineClass* a = Line(Pt3D(100, 100, 0), Pt3D(200, 100, 0));
    LineClass* b = Line(Pt3D(100, 200, 0), Pt3D(200, 200, 0));
    LineClass* c = Line(Pt3D(100, 300, 0), Pt3D(200, 300, 0));
    SelectStruct request = gSelect->filter;
    request.countWanted = 2;
    request.maxCount = 2;
    Click(150, 100, kModShift);
    Click(150, 200, kModShift);
    Click(150, 300, kModShift); // still held: the count does not end the loop
    Move(390, 390);             // Shift up
    // Three records already satisfy countWanted = 2, so with Shift up even a click on nothing ends
    // the loop.
    Click(380, 380);            // nothing there; the count is reached
    EXPECT_EQ(Get(request), 1);
    EXPECT_EQ(a->m_flags.selected, 1);
    EXPECT_EQ(b->m_flags.selected, 1);
    // The third pick stands although maxCount is 2.
    EXPECT_EQ(c->m_flags.selected, 1);
    EXPECT_EQ(ShiftKeyHit, 0);
    EXPECT_EQ(globals->GetExecuteWhenShiftHit(), nullptr) << "the handler goes with the loop";
}

TEST_F(PickTest, AmbiguousClicksTakeTheLaterOrAskTheDialog) {
    LineClass* first = Line(Pt3D(100, 100, 0), Pt3D(200, 100, 0));
    LineClass* later = Line(Pt3D(150, 100, 0), Pt3D(250, 100, 0));
    // Window y is 400 - 100 = 300, give or take 4. At x = 175 both lines are present, as they span
    // 100 to 200 and 150 to 250.
    short rect[4] = {171, 296, 179, 304}; // around (175, 100)
    SelectStruct request = gSelect->filter;

    gSelect->GetSelect(request, rect, 1, 1, nullptr, std::string());
    EXPECT_EQ(later->m_flags.selected, 1) << "without the dialog the later object wins";
    EXPECT_EQ(first->m_flags.selected, 0);
    EXPECT_EQ(gSelect->pickDialogShown, 0);
    gSelect->DeSelect(0);

    prefs->m_select->m_ambPopup = 1;
    int asked = 0;
    kvoPickObjDlgResponderSlot() = [&](kvoPickObjDlgC& dlg) -> short {
        ++asked;
        EXPECT_EQ(dlg.Count(), 2);
        // The candidate is found by entity, so the test does not depend on the dialog's order.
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
        // A choice is made and then cancelled, which shows that the return value decides and not
        // the choice.
        dlg.Choose(0);
        return 0; // cancel
    };
    gSelect->GetSelect(request, rect, 1, 1, nullptr, std::string());
    EXPECT_EQ(first->m_flags.selected, 0) << "a cancel selects nothing";
    EXPECT_EQ(later->m_flags.selected, 0);
    EXPECT_EQ(gSelect->count, 0);
}

TEST_F(PickTest, ChainsJoinAtAMillionthButNotATenThousandth) {
    LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    // The gap from a to b is 5e-7 and the one from b to c is 1e-5, so the joining tolerance must
    // lie between them. The free end of c is 10 units from a, so c could only be reached through
    // b.
    LineClass* b = Line(Pt3D(10 + 5e-7, 0, 0), Pt3D(10, 10, 0));
    LineClass* c = Line(Pt3D(10, 10 + 1e-5, 0), Pt3D(0, 10, 0));
    gSelect->SelectOne(a, 1, 1, 0);
    EXPECT_EQ(gSelect->ChainSelect(), 1);
    EXPECT_EQ(b->m_flags.selected, 1);
    EXPECT_EQ(c->m_flags.selected, 0);
    EXPECT_EQ(Records(), (std::vector<EntData*>{a, b}));
}

TEST_F(PickTest, ClosestSelectListsTheNearerCurveFirst) {
    LineClass* far = Line(Pt3D(100, 160, 0), Pt3D(300, 160, 0));
    LineClass* near = Line(Pt3D(100, 120, 0), Pt3D(300, 120, 0));
    SmartCursor->EnableSnaps(0, 0);
    // The click is 10 units from the line at y = 120 and 30 from the one at y = 160, the reverse
    // of their insertion order.
    Click(200, 130);
    EXPECT_EQ(gSelect->GetClosestSelect(gSelect->filter, 0), 1);
    EXPECT_EQ(Records(), (std::vector<EntData*>{near, far}));
    // The recorded point lies on the curve, at y = 120, and not at the click's y = 130.
    EXPECT_NEAR(gSelect->records[0].pickPoints[0].y, 120, 1e-6);
}

TEST_F(PickTest, ASelectedLineShowsFiveByFiveHandlesAtItsEnds) {
    LineClass* l = Line(Pt3D(100, 100, 0), Pt3D(200, 100, 0));
    // Copies the window row by row without the top byte, so that only colour differences count.
    // WM_EndPixels is called only after a successful WM_BeginPixels.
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
    for (int end : {100, 200})
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                // Row 300 is y = 100 in the drawing. The 7 x 7 scan includes a ring around each 5
                // x 5 square, so a handle that is too large or off centre fails too.
                const size_t at = size_t(300 + dy) * 400 + size_t(end + dx);
                const bool inside = std::abs(dx) <= 2 && std::abs(dy) <= 2;
                EXPECT_EQ(clean[at] != drawn[at], inside) << end << " " << dx << "," << dy;
            }
    ENTSEL_DrawEnds(l, -2);
    EXPECT_EQ(pixels(), clean) << "inverting again takes them away";
}

} // namespace
