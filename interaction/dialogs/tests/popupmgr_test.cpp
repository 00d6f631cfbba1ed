// Grid pop-ups: geometry, refused cells, releases that choose, picture fallbacks.

#include "interaction/dialogs/popupmgr.h"
#include "interaction/ui/testing/dialog_fixture.h"

#include <memory>
#include <vector>

using GridPopup = DialogTest;

// Rows come before columns in the constructor: 3 rows and 2 columns give a client 43 wide and 64
// high, which fits 21 per cell plus 1 (2 * 21 + 1 and 3 * 21 + 1).
TEST_F(GridPopup, TheGridsClientFollowsRowsAndColumns) {
    kvoPopupMgrDlg grid(100, 100, 3, 2, nullptr, 0, kvoFlagModal);
    EXPECT_EQ(grid.ClientSize(), kvoPoint(43, 64));
    std::vector<std::unique_ptr<kvoPicPopupItem>> cells;
    for (unsigned id = 1; id <= 6; ++id) {
        cells.push_back(std::make_unique<kvoPicPopupItem>(id, 0, 0, 0, nullptr));
        ASSERT_EQ(grid.AddItem(cells.back().get()), 1);
    }
    kvoPopupItem* item = nullptr;
    grid.GetRowColItem(1, 1, &item);
    EXPECT_EQ(item->GetCmdId(), 4u) << "row-major: item 3 (0-based) at row 1, column 1";
    // Both refusals are asked of a grid whose six places are already taken: id 3 repeats an
    // existing cell, id 0 repeats none.
    kvoPicPopupItem again(3, 0, 0, 0, nullptr), zero(0, 0, 0, 0, nullptr);
    EXPECT_EQ(grid.AddItem(&again), 0);
    EXPECT_EQ(grid.AddItem(&zero), 0);
}

// The cases share one grid and run in order, so each expected selection builds on the row before:
// the shift-press expects 20 only because the margin release left 20 selected.
TEST_F(GridPopup, AReleaseChoosesTheCellUnderThePointer) {
    kvoPopupMgrDlg grid(100, 100, 2, 1, nullptr, 0, kvoFlagModal);
    kvoPicPopupItem a(10, 0, 0, 0, nullptr), b(20, 0, 0, 0, nullptr);
    grid.AddItem(&a);
    grid.AddItem(&b);
    grid.SetSelCmdId(10);
    struct Case {
        const char* name;
        kvoPoint local;
        unsigned mods;
        unsigned selected;
        bool ends;
    } cases[] = {
        {"release on the second cell", {10, 30}, 0x80, 20, true},
        {"release on the margin", {0, 30}, 0x80, 20, true},
        {"a shift-press is a press", {10, 5}, 0x1 | 0x20 | 0x40 | 0x80, 20, false},
        {"release on the first cell", {10, 5}, 0x80, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the result first, so that a 1 read afterwards comes from this event and not from
        // an earlier case.
        grid.Terminate(0);
        kvoPoint p = c.local;
        // The table holds client positions, but the event carries a screen position; the
        // conversion happens in place.
        grid.ClientToScreen(p);
        kvoEvent e(2, 0, nullptr);
        e.m_pos = p;
        e.m_metaFlags = c.mods;
        const short before = grid.Result();
        grid.DispatchEvent(kvoIdDialog, e);
        EXPECT_TRUE(e.IsHandled());
        EXPECT_EQ(grid.GetSelCmdId(), c.selected);
        if (c.ends) {
            EXPECT_EQ(grid.Result(), 1);
        }
        if (!c.ends) {
            EXPECT_EQ(grid.Result(), before);
        }
    }
}

TEST_F(GridPopup, PictureCellsFallBackToTheirPartnerState) {
    kvoPicPopupItem cell(1, 500, 501, 0, nullptr);
    // The constructor got pictures 500, 501 and 0. State 3 yields 501 when the second argument
    // allows the fallback, and the caller's default 99 when it is 0.
    EXPECT_EQ(cell.GetPicId(3, 1, 99), 501);
    EXPECT_EQ(cell.GetPicId(3, 0, 99), 99);
    EXPECT_EQ(cell.SetPicId(7, 5), 0);
}
