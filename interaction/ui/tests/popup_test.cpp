/*
 * Drives palettes from building their items to the command a pick leaves pending. A palette gets
 * its geometry, items and menu id before Create gives it a window; POPUP_Display then shows it and
 * POPUP_Select feeds it clicks in window coordinates. A pick is reported through shared state, the
 * menu pair in globals and the NewOption flag, which blocks further picks until it is cleared.
 * Fly-outs are opened by scripted pointer events, polled while the button is held, and first
 * appear in the shared window TearWinId. Tests that change skins or the pixel depth put them back.
 */
#include "interaction/ui/testing/palette_fixture.h"

#include "interaction/ui/skindb.h"
#include "model/preferences/skinprefs.h"
#include "platform/system/sys_images.h"
#include "platform/ui/kvorect.h"
#include "platform/views/renderoptions.h"

namespace {

// A zero nc selects the one-dimensional layout, where column gives the direction; otherwise nc by
// nr is used and column is ignored. The margins apply to custom palettes only.
struct GeometryCase {
    const char* name;
    EPopUpKind kind;
    bool column;
    short nc, nr, bw, bh, items, rightMargin, bottomMargin;
    short width, height;
};

// Skins and pictures get 4 extra pixels each way: five 30 x 24 cells in a column make 34 x 124.
// Custom palettes add only their margins, 16 * 9 + 1 = 145 by 16 * 9 + 25 = 169. Text rows do not
// use the cell size passed in: seven of them are 112 high, 16 each, and 100 wide.
TEST_F(PaletteTest, GeometryFollowsTheLayoutTheKindAndTheMargins) {
    const GeometryCase cases[] = {
        {"column of 5 skinned", POPUP_SKINS, true, 0, 0, 30, 24, 5, 0, 0, 34, 124},
        {"row of 4 pictures", POPUP_PICTS, false, 0, 0, 30, 24, 4, 0, 0, 124, 28},
        {"7 text rows", POPUP_STRS, true, 0, 0, 30, 24, 7, 0, 0, 100, 112},
        {"16 x 16 custom with margins", POPUP_CUSTOM, false, 16, 16, 9, 9, 256, 1, 25, 145, 169},
        {"5 x 8 custom", POPUP_CUSTOM, false, 5, 8, 20, 17, 40, 0, 0, 100, 136},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* p = new PopUpClass(3, c.kind, TOOLTYPE_STANDARD, 1, 10, 100);
        if (c.nc)
            p->SetGeometry2D(c.nc, c.nr, c.bw, c.bh);
        else
            p->SetGeometry1D(c.column ? MONO_COLUMN : MONO_ROW, c.bw, c.bh);
        if (c.kind == POPUP_CUSTOM) {
            p->SetRightMargin(c.rightMargin);
            p->SetBottomMargin(c.bottomMargin);
        }
        for (short i = 0; i < c.items; ++i) {
            if (c.kind == POPUP_STRS)
                p->AddItemText("Row", 0, "", "", "");
            else if (c.kind == POPUP_CUSTOM)
                p->AddItemDummy();
            else
                p->AddItemPict(129, "", "", "");
        }
        // Create comes after the items because the extent of a one-dimensional palette depends on
        // how many there are.
        ASSERT_EQ(p->Create(0), 1);
        EXPECT_EQ(p->GetWidth(), c.width);
        EXPECT_EQ(p->GetHeight(), c.height);
        const kvoRect content = Content(p->GetWindowID());
        EXPECT_EQ(content.right - content.left, c.width) << "the window fits the palette";
        EXPECT_EQ(content.bottom - content.top, c.height);
    }
}

// With 2 columns and 3 rows, items 0 to 2 fill the first column and 3 to 5 the second. The point
// (15, 5) is column 1, row 0, so the hit is 1 * 3 + 0 = 3. TransposeItem1 turns that into the
// row-by-row number 0 * 2 + 1 = 1, and TransposeItem2 must undo it for every item.
TEST_F(PaletteTest, TallGridsNumberColumnByColumnAndHitsMapBack) {
    auto* p = new PopUpClass(6, POPUP_CUSTOM, TOOLTYPE_STANDARD, 0, 0, 0);
    p->SetGeometry2D(2, 3, 10, 10);
    for (int i = 0; i < 6; ++i)
        p->AddItemDummy();
    short x = -1, y = -1;
    p->GetItemPos(3, &x, &y);
    EXPECT_EQ(x, 10) << "item 3 is column 1";
    EXPECT_EQ(y, 0) << "item 3 is row 0";
    // Preset to a value no lookup yields, so a call that leaves it untouched would fail the check.
    short hit = -9;
    p->GetItemHit(15, 5, &hit);
    EXPECT_EQ(hit, 3);
    EXPECT_EQ(p->TransposeItem1(3), 1);
    for (short i = 0; i < 6; ++i)
        EXPECT_EQ(p->TransposeItem2(p->TransposeItem1(i)), i);

    // Beyond the extent keeps the current item; an empty cell gives none.
    auto* row = new PopUpClass(3, POPUP_SKINS, TOOLTYPE_STANDARD, 1, 0, 0);
    row->SetGeometry2D(2, 2, 30, 24);
    for (int i = 0; i < 4; ++i)
        row->AddItemPict(129, "", "", "");
    // The current item is made 2 so that the answer for a point outside can be told from the first
    // item and from "none".
    row->SetCurSel(2);
    row->GetItemHit(200, 5, &hit);
    EXPECT_EQ(hit, 2);
    auto* three = new PopUpClass(2, POPUP_PICTS, TOOLTYPE_STANDARD, 1, 0, 0);
    three->SetGeometry1D(MONO_ROW, 30, 24);
    for (int i = 0; i < 3; ++i)
        three->AddItemPict(129, "", "", "");
    // Cells are 30 wide and the items occupy cells 0 to 2. The point falls into cell 3, which has
    // no item, so the result is -1 and not the current item.
    three->GetItemHit(95, 5, &hit);
    EXPECT_EQ(hit, -1) << "the margin cell past the last item";
    delete p;
    delete row;
    delete three;
}

// Labels are looked up by item index, so deleting the items must drop their labels too; leftovers
// would make index 1 answer "Old B" instead of "New D". Indexes outside the list, on either side,
// must give an empty string or -1.
TEST_F(PaletteTest, LabelsFollowTheItemsAfterTheListIsRebuilt) {
    PopUpClass p(3, POPUP_SKINS, TOOLTYPE_STANDARD, 1, 0, 0);
    p.SetGeometry1D(MONO_COLUMN, 30, 24);
    p.AddItemPict(1, "a", "", "Old A");
    p.AddItemPict(2, "b", "", "Old B");
    p.DeleteAllItems();
    EXPECT_EQ(p.GetCurSel(), -1);
    p.AddItemPict(3, "c", "", "New C");
    p.AddItemPict(4, "d", "", "New D");
    EXPECT_EQ(p.GetItemStrInternal(1), "New D");
    EXPECT_EQ(p.GetItemStrInternal(5), "");
    PopUpClass none(3, POPUP_SKINS, TOOLTYPE_STANDARD, 1, 0, 0);
    EXPECT_EQ(none.GetHelpStr(0), "") << "an empty palette has no items to read";
    EXPECT_EQ(none.GetTearAwayID(0), -1);
    EXPECT_EQ(p.GetChildID(-1), -1);
    PopUpClass custom(3, POPUP_CUSTOM, TOOLTYPE_STANDARD, 1, 0, 0);
    custom.SetGeometry1D(MONO_COLUMN, 9, 9);
    custom.AddItemDummy();
    EXPECT_EQ(custom.GetItemStrInternal(0), "") << "blank items have no label at all";
}

// Filling every slot first makes the next Create fail at registration, when its window may already
// exist. The refusal must therefore undo the window as well as return 0 and raise one alert.
TEST_F(PaletteTest, AFullTableRefusesThePaletteAndLeavesNoWindow) {
    for (int i = 0; i < kPopupSlots; ++i) {
        auto* p = new PopUpClass(3, POPUP_SKINS, TOOLTYPE_STANDARD, 1, 0, 0);
        p->SetGeometry1D(MONO_COLUMN, 30, 24);
        p->AddItemPict(129, "", "", "");
        // Distinct menu ids keep the palettes apart in the table.
        p->SetMenuID(static_cast<short>(300 + i));
        ASSERT_EQ(p->Create(0), 1);
    }
    // Counted after the table is full, so that only the refused palette can change the number.
    const short windows = WINDOW_Count();
    PopUpClass extra(3, POPUP_SKINS, TOOLTYPE_STANDARD, 1, 0, 0);
    extra.SetGeometry1D(MONO_COLUMN, 30, 24);
    extra.AddItemPict(129, "", "", "");
    EXPECT_EQ(extra.Create(0), 0);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "Internal Error: Popup Array FULL!");
    EXPECT_EQ(WINDOW_Count(), windows) << "the refused palette's window went again";
    EXPECT_EQ(POPUP_GetPopupOfWindow(extra.GetWindowID()), nullptr);
}

TEST_F(PaletteTest, PickingAToolMakesItThePendingCommand) {
    PopUpClass* tools = Tools();
    PopUpClass* other = FlyOut(100, 4, 4);
    other->SetCurSel(1);
    // The fly-out is highlighted and shown beforehand; without that, its loss of the highlight
    // after the pick would prove nothing.
    other->SetHighlighted(true);
    other->SetShown(true);
    // Rows are 24 high, so y = 3 * 24 + 10 = 82 lies well inside row 3, clear of the small inset
    // at the top.
    EXPECT_EQ(POPUP_Select(tools->GetWindowID(), 10, 3 * 24 + 10), 1);
    EXPECT_EQ(globals->m_menuId, 100);
    EXPECT_EQ(globals->m_menuItem, 3);
    EXPECT_EQ(NewOption, 1);
    EXPECT_EQ(tools->GetCurSel(), 3);
    EXPECT_TRUE(tools->IsHighlighted());
    EXPECT_FALSE(other->IsHighlighted()) << "every other palette is de-highlighted";

    // A pick while another one is pending, or left of the first column, changes nothing.
    EXPECT_EQ(POPUP_Select(tools->GetWindowID(), 10, 5 * 24 + 10), 0);
    EXPECT_EQ(tools->GetCurSel(), 3);
    // With the flag cleared, the next refusal can only come from the click's position.
    NewOption = 0;
    EXPECT_EQ(POPUP_Select(tools->GetWindowID(), 0, 5 * 24 + 10), 0);
    EXPECT_EQ(globals->m_menuItem, 3);
    EXPECT_EQ(POPUP_Select(999, 10, 10), 0) << "no palette in that window";
}

// A fly-out's pick is reported as its parent's: clicking its item 2, at x = 70, makes menu 100,
// item 1 pending. Which variant was meant is kept only as the fly-out's current item.
TEST_F(PaletteTest, AFlyOutPickSendsTheParentItemAndKeepsItsVariant) {
    PopUpClass* tools = Tools();
    PopUpClass* line = FlyOut(100, 1, 1);
    POPUP_Display(1, 400, 300, 1);
    EXPECT_EQ(tools->GetChildID(1), 1);
    EXPECT_EQ(POPUP_Select(line->GetWindowID(), 2 * 30 + 10, 10), 1);
    EXPECT_EQ(globals->m_menuId, 100);
    EXPECT_EQ(globals->m_menuItem, 1);
    EXPECT_EQ(tools->GetCurSel(), 1);
    EXPECT_EQ(line->GetCurSel(), 2);
    EXPECT_EQ(POPUP_FindChildItem(100, 1), 1);
    EXPECT_EQ(NewOption, 1);
    // The tool loop keeps running when only its variant changed.
    line->CheckNewOption();
    EXPECT_EQ(NewOption, 0);
}

// Items 0 to 3 of this view palette become commands, later ones do not. Item 5 is selected in the
// palette yet leaves the pair at 100, 2 and the tools highlighted, whereas item 1 replaces the
// pair with 115, 1 and takes the highlight away. Both picks return 1, so the return value does not
// tell the two apart.
TEST_F(PaletteTest, ViewToolsBeyondTheFourthHighlightWithoutBecomingACommand) {
    PopUpClass* tools = Tools();
    tools->SetCurOption(2, 0);
    globals->m_menuItem = 2;
    auto* view = new PopUpClass(2, POPUP_SKINS, TOOLTYPE_STANDARD, 1, 100, 400);
    view->SetGeometry1D(MONO_ROW, 30, 24);
    for (int i = 0; i < 8; ++i)
        view->AddItemPict(129, "", "", "");
    view->SetMenuID(115);
    ASSERT_EQ(view->Create(-1), 1);
    POPUP_Display(115, -1, -1, 1);
    EXPECT_EQ(POPUP_Select(view->GetWindowID(), 5 * 30 + 10, 10), 1);
    EXPECT_EQ(globals->m_menuId, 100);
    EXPECT_EQ(globals->m_menuItem, 2);
    EXPECT_EQ(view->GetCurSel(), 5);
    EXPECT_TRUE(tools->IsHighlighted());
    // A flag still pending would make POPUP_Select refuse the second pick.
    NewOption = 0;
    EXPECT_EQ(POPUP_Select(view->GetWindowID(), 1 * 30 + 10, 10), 1);
    EXPECT_EQ(globals->m_menuId, 115);
    EXPECT_EQ(globals->m_menuItem, 1);
    EXPECT_FALSE(tools->IsHighlighted());
}

TEST_F(PaletteTest, PaletteWithoutToolFlagLeavesTheToolsAlone) {
    PopUpClass* tools = Tools();
    tools->SetCurOption(2, 0);
    // The fourth constructor argument is 0 here and 1 for the tool palettes; it decides whether a
    // pick sets NewOption and takes the highlight from the others.
    auto* colours = new PopUpClass(6, POPUP_CUSTOM, TOOLTYPE_STANDARD, 0, 500, 100);
    colours->SetGeometry2D(4, 4, 9, 9);
    for (int i = 0; i < 16; ++i)
        colours->AddItemDummy();
    colours->SetMenuID(251);
    ASSERT_EQ(colours->Create(0), 1);
    POPUP_Display(251, -1, -1, 1);
    // Cells are 9 x 9 with no inset, so (12, 3) is column 1, row 0. In this square grid that is
    // item 1: the numbering runs along the rows, unlike the tall grid above.
    EXPECT_EQ(POPUP_Select(colours->GetWindowID(), 12, 3), 1);
    EXPECT_EQ(NewOption, 0);
    EXPECT_TRUE(tools->IsHighlighted());
    EXPECT_EQ(colours->GetCurSel(), 1);
    // The palette travels as a long pointer, and the call marks that same object as
    // double-clicked. Null is accepted and gives 0.
    EXPECT_EQ(POPUP_ExecuteDblClick(reinterpret_cast<long*>(colours)), 1);
    EXPECT_EQ(colours->GetDblClick(), 1);
    EXPECT_EQ(POPUP_ExecuteDblClick(nullptr), 0);
}

// Setting a pair remembers the one it replaces, and the pair 0, 0 asks for that one back instead
// of being stored. Both ways leave a command pending.
TEST_F(PaletteTest, SetMenuItemRestoresThePairPendingBefore) {
    Tools();
    globals->m_menuId = 100;
    globals->m_menuItem = 7;
    POPUP_SetMenuItem(130, 2);
    EXPECT_EQ(globals->m_menuId, 130);
    EXPECT_EQ(globals->m_menuItem, 2);
    POPUP_SetMenuItem(0, 0);
    EXPECT_EQ(globals->m_menuId, 100);
    EXPECT_EQ(globals->m_menuItem, 7);
    EXPECT_EQ(NewOption, 1);
}

// Two states are kept apart here: whether a palette counts as shown, and whether its window is
// visible. Mode 7 hides windows but keeps the flags, which is how mode 5 knows to bring back two
// palettes and not the third. Mode 2 clears the flags as well.
TEST_F(PaletteTest, ATemporaryHideShowsExactlyTheVisiblePalettesAgain) {
    PopUpClass* tools = Tools();
    PopUpClass* shown = FlyOut(100, 2, 2);
    PopUpClass* hidden = FlyOut(100, 3, 3);
    POPUP_Display(2, 400, 200, 1);
    ASSERT_TRUE(Visible(tools->GetWindowID()));
    ASSERT_TRUE(Visible(shown->GetWindowID()));
    ASSERT_FALSE(Visible(hidden->GetWindowID()));
    POPUP_Display(-1, -1, -1, 7);
    EXPECT_FALSE(Visible(tools->GetWindowID()));
    EXPECT_FALSE(Visible(shown->GetWindowID()));
    EXPECT_TRUE(tools->IsShown()) << "the shown flags are kept";
    POPUP_Display(100, -1, -1, 5);
    EXPECT_TRUE(Visible(tools->GetWindowID()));
    EXPECT_TRUE(Visible(shown->GetWindowID()));
    EXPECT_FALSE(Visible(hidden->GetWindowID()));
    // Mode 2 forgets them; mode 8 shows one by its window.
    POPUP_Display(-1, -1, -1, 2);
    EXPECT_FALSE(tools->IsShown());
    // For modes 8 and 4 the first argument is a window id, not a menu id as in mode 1.
    POPUP_Display(tools->GetWindowID(), -1, -1, 8);
    EXPECT_TRUE(tools->IsShown());
    EXPECT_TRUE(Visible(tools->GetWindowID()));
    POPUP_Display(tools->GetWindowID(), -1, -1, 4);
    EXPECT_FALSE(Visible(tools->GetWindowID()));
    EXPECT_FALSE(tools->IsShown());
}

// The outline's proposed top left corner and size, and the corner expected after snapping.
struct SnapCase {
    const char* name;
    short x, y, width, height;
    short wantX, wantY;
};

TEST_F(PaletteTest, DraggedOutlinesSnapToEdgesAndNeighbours) {
    PopUpClass* tools = Tools(); // frame right edge a little right of 36
    kvoRect frame;
    // The neighbour is matched by its window's outer rectangle, not its content, so the expected x
    // is read at run time instead of being written as a number.
    SYS_GetWindowRect(tools->GetWindowID(), frame);
    const SnapCase cases[] = {
        {"below the prompt bar", 400, 75, 94, 28, 400, 61},
        {"left screen edge", -5, 300, 94, 28, 0, 300},
        {"top screen edge", 400, 6, 94, 28, 400, 0},
        {"right screen edge", 1024 - 94 - 4, 300, 94, 28, 1024 - 94, 300},
        {"against the tools palette's right", static_cast<short>(frame.right + 3), 200, 94, 28,
         frame.right, 200},
        {"free", 400, 300, 94, 28, 400, 300},
    };
    for (const SnapCase& c : cases) {
        SCOPED_TRACE(c.name);
        short x = c.x, y = c.y;
        // Both coordinates are passed in and adjusted in place, each on its own: a snap to the
        // left edge leaves y at 300.
        POPUP_SnapToPosition(0, &x, &y, c.width, c.height);
        EXPECT_EQ(x, c.wantX);
        EXPECT_EQ(y, c.wantY);
    }
}

TEST_F(PaletteTest, AQuickReleaseOpensNoFlyOut) {
    PopUpClass* tools = Tools();
    PopUpClass* line = FlyOut(100, 1, 1);
    // The tools window's content starts at (2, 76) on the screen, so this is the same point as the
    // window position (10, 34) given to POPUP_Select, inside item 1. The two must agree, since the
    // polled events carry screen coordinates.
    const short h = 2 + 10, v = 76 + 24 + 10;
    Press(h, v);
    // Ten polls stay below the 16 ticks after which a held button opens the fly-out, so this still
    // counts as a plain click.
    for (int i = 0; i < 10; ++i)
        events.PostMove(h, v);
    events.PostMouseUp(h, v);
    EXPECT_EQ(POPUP_Select(tools->GetWindowID(), 10, 24 + 10), 1);
    EXPECT_EQ(events.held, 10);
    EXPECT_EQ(TearWinId, 255) << "no fly-out window was ever made";
    EXPECT_FALSE(line->IsShown());
}

TEST_F(PaletteTest, HoldingOpensTheFlyOutBesideTheItemAndReleasingClosesIt) {
    PopUpClass* tools = Tools();
    PopUpClass* line = FlyOut(100, 1, 1);
    line->SetCurSel(1);
    const short h = 2 + 10, v = 76 + 24 + 10;
    Press(h, v);
    // More polls than the 17 needed, so the fly-out is open for a while before the button is
    // released.
    for (int i = 0; i < 24; ++i)
        events.PostMove(h, v);
    events.PostMouseUp(h, v);
    int openedAt = -1;
    kvoRect where;
    // Runs during the hold loop, because the fly-out is closed again by the time POPUP_Select
    // returns. Only the first poll that sees it visible is recorded.
    events.onHeld = [&] {
        if (openedAt < 0 && TearWinId != 255 && Visible(TearWinId)) {
            openedAt = events.held;
            where = Content(TearWinId);
        }
    };
    EXPECT_EQ(POPUP_Select(tools->GetWindowID(), 10, 24 + 10), 1);
    ASSERT_GE(openedAt, 0) << "the fly-out opened";
    EXPECT_EQ(openedAt, 17) << "after 16 ticks held";
    EXPECT_EQ(where.left, 2 + 30) << "right of the item";
    EXPECT_EQ(where.top, 76 + 24);
    EXPECT_EQ(where.right - where.left, line->GetWidth());
    EXPECT_FALSE(Visible(TearWinId)) << "released away from it, it closes";
    EXPECT_FALSE(line->IsShown());
    // The release happens over the tool and not over the fly-out, so the variant chosen before
    // must survive.
    EXPECT_EQ(line->GetCurSel(), 1);
    EXPECT_EQ(globals->m_menuItem, 1);
}

// Leaving the item sideways replaces the wait: the fly-out is up at poll 3 instead of 17. The
// palette's content spans 2 to 36, so x = 35 is still inside it but beyond the 30-pixel cell.
TEST_F(PaletteTest, MovingOntoAnotherWindowOpensTheFlyOutAtOnce) {
    PopUpClass* tools = Tools();
    FlyOut(100, 1, 1);
    const short h = 2 + 10, v = 76 + 24 + 10;
    Press(h, v);
    events.PostMove(h, v);
    events.PostMove(35, v); // still over the palette, right of the item's cell
    events.PostMove(35, v);
    events.PostMouseUp(35, v);
    int openedAt = -1;
    events.onHeld = [&] {
        if (openedAt < 0 && TearWinId != 255 && Visible(TearWinId)) openedAt = events.held;
    };
    POPUP_Select(tools->GetWindowID(), 10, 24 + 10);
    EXPECT_EQ(openedAt, 3) << "the poll after the pointer left right of the item";
}

// Tearing off takes three phases: hold until the fly-out opens, cross its items, then move far
// enough away. Crossing item 2 must not change the selection, because the gesture ends as a drag
// and not as a pick.
TEST_F(PaletteTest, DraggingPastTheThresholdTearsTheFlyOutOff) {
    PopUpClass* tools = Tools();
    PopUpClass* line = FlyOut(100, 1, 1);
    line->SetCurSel(0);
    const short h = 2 + 10, v = 76 + 24 + 10;
    Press(h, v);
    for (int i = 0; i < 17; ++i)
        events.PostMove(h, v);
    // Across the fly-out's items, then far out to the right where it is dropped.
    events.PostMove(32 + 2 * 30 + 10, 76 + 24 + 10);
    for (short x = 120; x <= 400; x += 40)
        events.PostMove(x, 300);
    events.PostMouseUp(400, 300);
    POPUP_Select(tools->GetWindowID(), 10, 24 + 10);
    EXPECT_TRUE(line->IsShown());
    EXPECT_TRUE(Visible(line->GetWindowID()));
    // TearWinId is the shared window for fly-outs that are only held open; a palette that stays on
    // the screen needs another, or the next fly-out would take it over.
    EXPECT_NE(line->GetWindowID(), TearWinId) << "it has its own window again";
    EXPECT_FALSE(Visible(TearWinId));
    EXPECT_EQ(line->GetCurSel(), 0) << "the current item from before the drag";
    const kvoRect dropped = Content(line->GetWindowID());
    EXPECT_EQ(dropped.left, line->GetX());
    EXPECT_EQ(dropped.top, line->GetY());
    EXPECT_GT(dropped.left, 200) << "where it was dropped";
}

// Five cells side by side are 5 * 30 + 4 = 154 wide. The lookup by window id must still find the
// palette after the turn. Flipping to the present direction changes nothing, whereas Resize puts
// the current item back to 0.
TEST_F(PaletteTest, FlipTurnsTheLayoutAndKeepsTheCurrentItem) {
    PopUpClass* tools = Tools(5);
    tools->SetCurSel(3);
    tools->Flip(2);
    EXPECT_EQ(tools->GetWindowKind(), 2);
    EXPECT_EQ(tools->GetNumRows(), 1);
    EXPECT_EQ(tools->GetWidth(), 5 * 30 + 4);
    EXPECT_EQ(tools->GetCurSel(), 3);
    EXPECT_EQ(POPUP_GetPopupOfWindow(tools->GetWindowID()), tools);
    tools->Flip(2);
    EXPECT_EQ(tools->GetWindowKind(), 2) << "already horizontal";
    tools->Resize();
    EXPECT_EQ(tools->GetCurSel(), 0);
}

TEST_F(PaletteTest, SkinnedButtonsAreBuiltOnceAndPressedOnesHaveTheirOwn) {
    std::vector<uint32_t> px(30 * 24, 0x00E2D6D6);
    std::vector<PicHandle> made;
    for (short i = 0; i < 3; ++i) {
        made.push_back(SYS_PictureFromPixels(30, 24, px.data()));
        SYS_SetPictureResource(static_cast<short>(400 + i), made.back());
    }
    // The indexes match the states asked for below: 1 for a normal button, 4 for a pressed one.
    // Both are enabled before the first draw, which is when the skins are built.
    PREFS_SkinGroup().enabled[1] = PREFS_SkinGroup().enabled[4] = true;
    PopUpClass* tools = Tools(3);
    tools->SetValue(2, 1);
    tools->display(0, -1, -1);
    EXPECT_TRUE(G2D_IsPictureSkinCreated(400, 1));
    EXPECT_TRUE(G2D_IsPictureSkinCreated(401, 1));
    EXPECT_TRUE(G2D_IsPictureSkinCreated(402, 4)) << "a non-zero value draws it pressed";
    const size_t cached = SKIN_DB().Count();
    tools->display(0, -1, -1);
    EXPECT_EQ(SKIN_DB().Count(), cached) << "drawn again from the cache";
    // The picture lands in the inset cell: the window's pixel there is the picture's.
    WindowRef w = SYS_WindowOfId(tools->GetWindowID());
    ASSERT_NE(w, nullptr);
    SysPortPixels pixels;
    WM_SetPort(w);
    ASSERT_TRUE(WM_BeginPixels(w, &pixels));
    // Samples the middle of item 1, which is not the pressed one. The mask drops the top byte. The
    // source pixel 0xE2D6D6 comes back as 0xD6D6E2 because the two formats order the colour
    // channels the opposite way.
    const uint32_t inCell =
        pixels.data[(pixels.originY + 24 + 12) * pixels.stride + pixels.originX + 15] & 0xFFFFFF;
    const uint32_t border =
        pixels.data[(pixels.originY + 1) * pixels.stride + pixels.originX + 1] & 0xFFFFFF;
    WM_EndPixels(w);
    EXPECT_EQ(inCell, 0xD6D6E2u);
    EXPECT_EQ(border, 0x75758Fu) << "the palette's border colour";
    // Preferences, cache and picture resources outlive the test. The resource ids are cleared
    // before the pictures are destroyed, so no id is left naming a dead picture.
    PREFS_SkinGroup().enabled[1] = PREFS_SkinGroup().enabled[4] = false;
    SKIN_DB().Reset();
    for (short i = 0; i < 3; ++i)
        SYS_SetPictureResource(static_cast<short>(400 + i), 0);
    for (PicHandle p : made)
        SYS_KillPicture(p);
}

// The same palette is drawn at both depths and sampled at the centre of each cell. Item 0 is drawn
// selected, item 1 serves as the control and must stay white.
TEST_F(PaletteTest, ASelectedPictureIsPressedOnAColourScreenAndInvertedOnAOneBitOne) {
    struct Case {
        const char* name;
        short pixelDepth;
        uint32_t inside;
    };
    const Case cases[] = {
        {"colour screen: a pressed button face", 32, 0x808080u},
        {"one-bit screen: the white cell inverted", 1, 0x000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the palette is created, so that creation and drawing both see the depth under
        // test.
        RenderOptions.pixelDepth = c.pixelDepth;
        auto* points = new PopUpClass(3, POPUP_PICTS, TOOLTYPE_2D, 1, 300, 100);
        points->SetGeometry1D(MONO_COLUMN, 30, 24);
        for (short i = 0; i < 2; ++i)
            points->AddItemPict(1, "Point", "Point help", "P");
        points->SetMenuID(160);
        ASSERT_EQ(points->Create(0), 1);
        points->display(0, -1, -1);
        points->DrawOneItem(1, 0);
        WindowRef w = SYS_WindowOfId(points->GetWindowID());
        ASSERT_NE(w, nullptr);
        SysPortPixels pixels;
        WM_SetPort(w);
        ASSERT_TRUE(WM_BeginPixels(w, &pixels));
        const uint32_t inside =
            pixels.data[(pixels.originY + 12) * pixels.stride + pixels.originX + 15] & 0xFFFFFF;
        const uint32_t unselected =
            pixels.data[(pixels.originY + 24 + 12) * pixels.stride + pixels.originX + 15] &
            0xFFFFFF;
        WM_EndPixels(w);
        EXPECT_EQ(inside, c.inside);
        EXPECT_EQ(unselected, 0xFFFFFFu) << "the other item stays plain";
        // Both passes use menu id 160, so the first palette and its window must be gone before the
        // second is created.
        points->DestroyWindow();
        delete points;
    }
    RenderOptions.pixelDepth = 32;
}

} // namespace
