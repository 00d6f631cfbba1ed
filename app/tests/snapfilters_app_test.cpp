// Window > Snap Filters in the running application: the boxes follow the snap engine, a box
// writes its option, the grid box makes a click snap to the grid, switching snapping off greys
// the kinds without touching them, the work-plane box resets the snap cursor, and the palette's
// start-up setting.
#include "app/tests/running_app.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/ui/menuids.h"
#include "interaction/dialogs/snapfiltersdlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/snap/smartcursor.h"
#include "interaction/windows/winmenu.h"
#include "model/dialogs/modeless.h"
#include "model/filemgr/initable.h"
#include "platform/system/sys_controls.h"
#include "platform/ui/menubar.h"

#include <cmath>
#include <vector>

namespace {

constexpr short kSnapFiltersItem = 14;

// The Window menu's row of an item as the screen shows it, and its position (separators
// counted); null when the menu has no such item.
const SysMenuItem* WindowRow(short item, short* position) {
    kvoMenu* menu = menuBar->Menu()->FindMenu(kWindowMenu);
    kvoMenuItem* it = menuBar->Menu()->FindItem(kWindowMenu * 256 + static_cast<unsigned>(item));
    const SysMenu* record = menu ? SYS_MenuRecord(menu->Handle()) : nullptr;
    const int at = menu && it ? menu->IndexOf(it) : -1;
    *position = static_cast<short>(at);
    if (!record || at < 1 || at > static_cast<int>(record->items.size())) return nullptr;
    return &record->items[static_cast<std::size_t>(at - 1)];
}

bool Enabled(const kvoControl* c) {
    const ControlClass* r = c ? SYS_ControlRecord(c->GetSysObj()) : nullptr;
    return r && r->nativeActive;
}

class SnapFiltersApp : public RunningApp {
protected:
    static kvoCheckBtnControl* Box(unsigned id) {
        kvoDraftAsstFiltersDlgC* p = DLG_SnapFiltersPalette();
        return p ? dynamic_cast<kvoCheckBtnControl*>(p->FindCtl(id)) : nullptr;
    }
    // A click on a box of the palette.
    void Click(unsigned id) {
        kvoCheckBtnControl* c = Box(id);
        ASSERT_NE(c, nullptr) << id;
        kvoRect r;
        ASSERT_TRUE(c->GetBounds(r, 0));
        const short x = short(r.left + 6), y = short((r.top + r.bottom) / 2);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    void OpenPalette() {
        // Picked from the Window menu as the screen shows it.
        Step([this] {
            EXPECT_TRUE(WINDOW_MenuRowBuilt(kSnapFiltersItem)) << "the Window row is offered";
            short position = -1;
            const SysMenuItem* row = WindowRow(kSnapFiltersItem, &position);
            ASSERT_NE(row, nullptr);
            EXPECT_TRUE(row->enabled);
            PickFromMenu(script, kWindowMenu, position);
        });
        Step([] {
            ASSERT_NE(DLG_SnapFiltersPalette(), nullptr);
            EXPECT_TRUE(DLG_SnapFiltersPalette()->IsManaged());
            EXPECT_NE(globals->m_inputWinShown[kSnapFiltersItem - 1], 0) << "the row is checked";
        });
    }
};

// The boxes of snap kinds and the option each one drives.
struct KindBox {
    unsigned id;
    short option;
};
constexpr KindBox kKinds[] = {{103, 2}, {102, 1},  {105, 4}, {112, 11}, {119, 18},
                              {104, 3}, {121, 20}, {106, 5}, {110, 9}};

TEST_F(SnapFiltersApp, BoxesFollowTheEngineAndTheGridBoxSnapsAClickToTheGrid) {
    OpenPalette();
    // Every box shows what the engine holds; one changed from code shows at once.
    Step([] {
        SmartCursor->EnableSnaps(1, 1);
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 1);
        SmartCursor->SetFilterOption(20, 1, 1);
        for (const KindBox& k : kKinds) {
            SCOPED_TRACE(k.id);
            ASSERT_NE(Box(k.id), nullptr);
            EXPECT_EQ(Box(k.id)->IsChecked() != 0, SmartCursor->GetFilterOption(k.option) != 0);
            EXPECT_TRUE(Enabled(Box(k.id)));
        }
        EXPECT_TRUE(Box(101)->IsChecked());
        EXPECT_TRUE(Box(121)->IsChecked()) << "set through the engine";
    });
    // Box 110 checked by a click sets option 9.
    Step([this] { Click(110); });
    Step([this] {
        EXPECT_TRUE(Box(110)->IsChecked());
        EXPECT_EQ(SmartCursor->GetFilterOption(SNAP_GRID), 1);
        Click(121);
    });
    Step([this] {
        EXPECT_EQ(SmartCursor->GetFilterOption(20), 0) << "box 121 drives option 20";
        // Out of the way of the clicks; the engine keeps what the palette set.
        DLG_SnapFilters(-1);
    });
    // The line tool, and two clicks a little off the grid points (2, 1) and (5, 3).
    PickTool(1);
    Step([this] {
        for (const Pt3D& p : {Pt3D(2, 1, 0), Pt3D(5, 3, 0)}) {
            short x = 0, y = 0;
            curview->ModToWin(p, &x, &y);
            ClickLocal(short(x + 2), short(y - 2));
        }
    });
    Step([] {
        std::vector<LineClass*> lines;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (EntData* d = e->Data(); d && !d->m_flags.deleted && d->m_flags.type == ENT_LINE)
                lines.push_back(static_cast<LineClass*>(d));
        ASSERT_EQ(lines.size(), 1u);
        const Pt3D a = lines[0]->GetPts(0), b = lines[0]->GetPts(1);
        EXPECT_NEAR(a.x, 2, 1e-9);
        EXPECT_NEAR(a.y, 1, 1e-9);
        EXPECT_NEAR(b.x, 5, 1e-9);
        EXPECT_NEAR(b.y, 3, 1e-9);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(SnapFiltersApp, SnappingOffGreysTheKindsAndKeepsTheirOptions) {
    OpenPalette();
    Step([this] {
        SmartCursor->EnableSnaps(1, 1);
        SmartCursor->SetFilterOption(1, 1, 1);
        SmartCursor->SetFilterOption(2, 0, 1);
        SmartCursor->ProjectToWorkPlane(1);
        // Snapping switched off elsewhere (as the view tools do) reaches the palette.
        SmartCursor->EnableSnaps(1, 0);
        EXPECT_FALSE(Box(101)->IsChecked());
        for (unsigned id : {102u, 103u, 110u, 124u, 125u}) {
            SCOPED_TRACE(id);
            EXPECT_FALSE(Box(id)->IsChecked());
            EXPECT_FALSE(Enabled(Box(id)));
        }
        EXPECT_EQ(SmartCursor->GetFilterOption(1), 1) << "the engine keeps its options";
        EXPECT_EQ(SmartCursor->ProjectToWorkPlane(-1), 1);
        Click(101);
    });
    Step([this] {
        EXPECT_EQ(SmartCursor->SnapsEnabled(1), 1) << "box 101 switched snapping on";
        EXPECT_TRUE(Box(102)->IsChecked() && Enabled(Box(102)));
        EXPECT_FALSE(Box(103)->IsChecked());
        EXPECT_TRUE(Box(124)->IsChecked());
        SmartCursor->cur.winX = 321;
        Click(125);
    });
    Step([this] {
        EXPECT_EQ(SmartCursor->WorkPlaneOnly(-1), 1);
        EXPECT_NE(SmartCursor->cur.winX, 321) << "the snap cursor was reset";
        Click(124);
    });
    Step([] {
        EXPECT_EQ(SmartCursor->ProjectToWorkPlane(-1), 0);
        // Window > Snap Filters again hides it and unchecks the row.
        menuBar->Action(kWindowMenu * 256 + kSnapFiltersItem);
        EXPECT_FALSE(DLG_SnapFiltersPalette()->IsManaged());
        EXPECT_EQ(globals->m_inputWinShown[kSnapFiltersItem - 1], 0);
        DLG_SnapFilters(100);
        IniFile ini(FILE_BuildIniFile(2, 1), false);
        EXPECT_FALSE(ini.GetBool("SnapFiltersDlg", "DisplayAtStartup", true));
        DLG_SnapFilters(1);
        DLG_SnapFilters(100);
        IniFile again(FILE_BuildIniFile(2, 1), false);
        EXPECT_TRUE(again.GetBool("SnapFiltersDlg", "DisplayAtStartup", false));
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
