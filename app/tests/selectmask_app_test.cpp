// Window > Selection Filter in the running application: rows deselected in the palette stop
// clicks from picking those types, hiding it makes everything pickable again, show-used-only
// lists what the drawing holds, Clear All and the first press in the type list, and the
// palette's start-up setting.
#include "app/tests/running_app.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/ui/menuids.h"
#include "interaction/dialogs/selectmaskdlg.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/windows/winmenu.h"
#include "model/curves/circle.h"
#include "model/dialogs/modeless.h"
#include "model/entities/entlistextents.h"
#include "model/entities/layers.h"
#include "model/filemgr/initable.h"
#include "model/undo/undo.h"
#include "model/views/rgbtable.h"
#include "model/views/view.h"
#include "platform/system/sys_clock.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_menus.h"
#include "platform/system/sys_mouse.h"
#include "platform/ui/menubar.h"

#include <string>
#include <vector>

namespace {

constexpr short kSelectMaskItem = 17;

class SelectMaskApp : public RunningApp {
protected:
    static kvoSelectMaskDlgC* Palette() { return DLG_SelectMaskPalette(); }
    static kvoListControl* List(unsigned id) {
        return Palette() ? dynamic_cast<kvoListControl*>(Palette()->FindCtl(id)) : nullptr;
    }
    static std::vector<std::string> Rows(unsigned id) {
        std::vector<std::string> out;
        unsigned n = 0;
        if (!List(id) || !List(id)->GetItemCount(&n)) return out;
        for (unsigned i = 0; i < n; ++i) {
            char text[256] = {};
            List(id)->GetItem(i, text, sizeof text);
            out.push_back(text);
        }
        return out;
    }
    static int RowOf(unsigned id, std::string const& text) {
        const std::vector<std::string> rows = Rows(id);
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == text) return int(i);
        return -1;
    }
    // A single click after a double click in a list waits out the double-click time.
    static void WaitOutDoubleClick() { SYS_Delay(SYS_DoubleClickTicks()); }
    static bool Selected(unsigned id, int row) {
        short on = 0;
        return List(id) && List(id)->ItemIsSelected(unsigned(row), &on) && on;
    }
    // A click in the middle of a row of a list of the palette.
    void ClickRow(unsigned id, int row) {
        kvoRect r;
        ASSERT_NE(List(id), nullptr);
        ASSERT_TRUE(List(id)->GetItemBounds(r, unsigned(row))) << row;
        kvoPoint p(short((r.left + r.right) / 2), short((r.top + r.bottom) / 2));
        Palette()->ClientToScreen(p);
        SYS_ClearDoubleClick();
        script.PostMove(p.x, p.y);
        script.PostMouseDown(p.x, p.y);
        script.PostMouseUp(p.x, p.y);
    }
    void DoubleClickRow(unsigned id, int row) {
        ClickRow(id, row);
        kvoRect r;
        ASSERT_TRUE(List(id)->GetItemBounds(r, unsigned(row)));
        kvoPoint p(short((r.left + r.right) / 2), short((r.top + r.bottom) / 2));
        Palette()->ClientToScreen(p);
        script.PostMouseDown(p.x, p.y);
        script.PostMouseUp(p.x, p.y);
    }
    void ClickControl(unsigned id) {
        kvoControl* c = Palette() ? Palette()->FindCtl(id) : nullptr;
        ASSERT_NE(c, nullptr) << id;
        kvoRect r;
        ASSERT_TRUE(c->GetBounds(r, 0));
        const short x = short(r.left + 6), y = short((r.top + r.bottom) / 2);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    // Window > Selection Filter as the screen shows it.
    void PickWindowItem() {
        Step([this] {
            kvoMenu* menu = menuBar->Menu()->FindMenu(kWindowMenu);
            kvoMenuItem* it = menuBar->Menu()->FindItem(kWindowMenu * 256 + kSelectMaskItem);
            ASSERT_NE(it, nullptr);
            EXPECT_TRUE(WINDOW_MenuRowBuilt(kSelectMaskItem)) << "the row is offered";
            const int at = menu->IndexOf(it);
            const SysMenu* record = SYS_MenuRecord(menu->Handle());
            ASSERT_NE(record, nullptr);
            ASSERT_GE(at, 1);
            EXPECT_TRUE(record->items[size_t(at - 1)].enabled) << "the row is enabled";
            PickFromMenu(script, kWindowMenu, short(at));
        });
    }
    void OpenPalette() {
        PickWindowItem();
        Step([] {
            ASSERT_NE(Palette(), nullptr);
            EXPECT_TRUE(Palette()->IsManaged());
            EXPECT_NE(globals->m_inputWinShown[kSelectMaskItem - 1], 0) << "the row is checked";
        });
    }
    // A line and a circle right of the palette; the pixels where each is picked.
    void DrawLineAndCircle() {
        Step([this] {
            short r[4];
            curDrawView->WinRect(r);
            const short y = short((r[1] + r[3]) / 2), x = short(r[2] - 160);
            line = Line(Model(short(x - 60), y), Model(short(x + 60), short(y)));
            linePick = kvoPoint(short(x - 30), y);
            const Pt3D c = Model(x, short(y + 80));
            const double radius = Model(short(x + 30), short(y + 80)).x - c.x;
            circle = new CircleClass(c, radius, Pt3D(0, 0, 1));
            thelist->Insert(circle);
            circle->Regen();
            circlePick = kvoPoint(short(x + 30), short(y + 80));
            ENTLIST_UpdateWindowExtents(1);
        });
    }
    // A fresh select-tool click at a local pixel, after deselecting everything.
    void PickAt(kvoPoint const* p) {
        Step([this, p] {
            gSelect->DeSelect(1);
            SYS_ClearDoubleClick();
            ClickLocal(p->x, p->y);
        });
    }
    LineClass* line = nullptr;
    CircleClass* circle = nullptr;
    kvoPoint linePick, circlePick;
};

TEST_F(SelectMaskApp, ADeselectedRowStopsItsTypeFromPickingUntilThePaletteIsHidden) {
    DrawLineAndCircle();
    OpenPalette();
    Step([this] {
        // Show-used-only off: the sixteen named rows, every one pickable.
        EXPECT_EQ(Rows(kvoSelectMaskDlgC::kTypes).size(), 16u);
        // The palette as the screen shows it.
        const std::string path = root + "palette.png";
        std::vector<uint32_t> screen, out;
        int sw = 0, sh = 0;
        ASSERT_TRUE(SYS_WriteScreenshot(path.c_str()) &&
                    SYS_ReadPNG(path.c_str(), &screen, &sw, &sh));
        kvoRect r;
        ASSERT_TRUE(Palette()->GetBounds(r, 0));
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                out.push_back(x >= 0 && y >= 0 && x < sw && y < sh
                                  ? screen[size_t(y) * size_t(sw) + size_t(x)] | 0xFF000000u
                                  : 0u);
        ExpectGoldenImage(out, r.right - r.left, r.bottom - r.top, "selectmask_palette.png");
        const int lines = RowOf(kvoSelectMaskDlgC::kTypes, "Lines");
        ASSERT_GE(lines, 0);
        EXPECT_TRUE(Selected(kvoSelectMaskDlgC::kTypes, lines));
        // The first press empties the rows, so the click leaves only lines pickable.
        ClickRow(kvoSelectMaskDlgC::kTypes, lines);
    });
    Step([this] {
        EXPECT_EQ(gSelect->filter.typeMask[ENT_LINE], 1);
        EXPECT_EQ(gSelect->filter.typeMask[ENT_CIRCLE], 0);
        EXPECT_EQ(Palette()->allSelected, 0);
        // A double click in the type list selects every row.
        DoubleClickRow(kvoSelectMaskDlgC::kTypes, 0);
    });
    Step([this] {
        for (int t = 0; t < SELECT_TYPE_COUNT; ++t)
            EXPECT_EQ(gSelect->filter.typeMask[t], 1) << t;
        WaitOutDoubleClick();
        ClickRow(kvoSelectMaskDlgC::kTypes, RowOf(kvoSelectMaskDlgC::kTypes, "Lines"));
    });
    Step([this] {
        EXPECT_EQ(gSelect->filter.typeMask[ENT_LINE], 0) << "the row toggled off";
        EXPECT_EQ(gSelect->filter.typeMask[ENT_CIRCLE], 1);
    });
    PickAt(&linePick);
    Step([this] {
        EXPECT_FALSE(line->m_flags.selected) << "a line no longer picks";
        EXPECT_EQ(gSelect->Count(), 0);
    });
    PickAt(&circlePick);
    Step([this] { EXPECT_TRUE(circle->m_flags.selected) << "a circle still picks"; });
    // Hidden again from the Window menu: the next pass makes everything pickable.
    PickWindowItem();
    Step([] {
        EXPECT_FALSE(Palette()->IsManaged());
        EXPECT_EQ(globals->m_inputWinShown[kSelectMaskItem - 1], 0);
    });
    PickAt(&linePick);
    Step([this] {
        EXPECT_EQ(gSelect->filter.typeMask[ENT_LINE], 1);
        EXPECT_TRUE(line->m_flags.selected) << "everything picks";
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(SelectMaskApp, ShowUsedOnlyListsWhatTheDrawingHoldsAndFollowsEachCommand) {
    DrawLineAndCircle();
    OpenPalette();
    Step([this] { ClickControl(kvoSelectMaskDlgC::kUsedOnly); });
    Step([this] {
        EXPECT_EQ(DLG_SelectMaskUsedOnly(), 1);
        EXPECT_EQ(Rows(kvoSelectMaskDlgC::kTypes), (std::vector<std::string>{"Lines", "Circles"}));
        IniFile ini(FILE_BuildIniFile(2, 1), false);
        EXPECT_TRUE(ini.GetBool("SelectMaskDlg", "ShowUsedOnly", false)) << "written at once";
        // A line of a colour the table lacks, drawn as one command: the table and the colour
        // list take it when the command closes.
        EXPECT_LT(rgbTable->RGBToIndex(RGB8(1, 2, 3), -1, 0), 0);
        const size_t colours = Rows(kvoSelectMaskDlgC::kColors).size();
        undo->InitList("Line", 1);
        LineClass* odd = Line(Model(300, 100), Model(340, 100));
        odd->Color(1, 2, 3);
        undo->CloseList();
        const int index = rgbTable->RGBToIndex(RGB8(1, 2, 3), -1, 0);
        ASSERT_GE(index, 0);
        EXPECT_EQ(Rows(kvoSelectMaskDlgC::kColors).size(), colours + 1);
        EXPECT_GE(RowOf(kvoSelectMaskDlgC::kColors, rgbTable->entries[index].name), 0);
        // With the circle deleted by a command, its row goes.
        undo->InitList("Delete", 1);
        circle->m_flags.deleted = 1;
        undo->CloseList();
        EXPECT_EQ(Rows(kvoSelectMaskDlgC::kTypes), (std::vector<std::string>{"Lines"}));
        // Hidden, the palette is not refreshed; shown again it is.
        DLG_SelectMask(gSelect);
        circle->m_flags.deleted = 0;
        DLG_SelectMaskUpdate(7);
        EXPECT_EQ(Rows(kvoSelectMaskDlgC::kTypes), (std::vector<std::string>{"Lines"}));
        DLG_SelectMask(gSelect);
        EXPECT_EQ(Rows(kvoSelectMaskDlgC::kTypes), (std::vector<std::string>{"Lines", "Circles"}));
        // An empty drawing lists nothing.
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (e->Data()) e->Data()->m_flags.deleted = 1;
        DLG_SelectMaskUpdate(7);
        EXPECT_TRUE(Rows(kvoSelectMaskDlgC::kTypes).empty());
        EXPECT_TRUE(Rows(kvoSelectMaskDlgC::kLayers).empty());
        EXPECT_TRUE(Rows(kvoSelectMaskDlgC::kColors).empty());
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (e->Data()) e->Data()->m_flags.deleted = 0;
        // Back to every row for the next run.
        ClickControl(kvoSelectMaskDlgC::kUsedOnly);
    });
    EXPECT_EQ(Run(), 0);
}

// What Clear All and then the lines row leave pickable.
struct Pickable {
    int type;
    unsigned char on;
};
constexpr Pickable kAfterLinesRow[] = {
    {ENT_LINE, 1},
    {36, 1} /* decal */,
    {31, 1} /* drawing view */,
    {37, 1} /* hatch */,
    {0, 1},
    {14, 1},
    {40, 0} /* with points */,
    {ENT_POINT, 0},
    {ENT_CIRCLE, 0},
    {ENT_SOLID, 0},
    {ENT_DIMEN, 0},
    {ENT_TEXT, 0},
    {ENT_BSPL, 0},
    {ENT_ASURF, 0},
    {ENT_GROUP, 0},
    {ENT_LIGHT, 0},
};

TEST_F(SelectMaskApp, ClearAllThenTheLinesRowLeavesLinesAndTheUnlistedTypesPickable) {
    DrawLineAndCircle();
    OpenPalette();
    Step([this] { ClickControl(kvoSelectMaskDlgC::kClearAll); });
    Step([this] {
        for (int t = 0; t < SELECT_TYPE_COUNT; ++t)
            EXPECT_EQ(gSelect->filter.typeMask[t], 0) << t;
        EXPECT_EQ(gSelect->filter.colorMask[512], 0);
        for (unsigned short id = layerlist->FindFirst(LAYER_TYPE_USER, 1, LAYER_NONE);
             id != LAYER_NONE; id = layerlist->FindNext(id, LAYER_TYPE_USER, 1, LAYER_NONE))
            EXPECT_FALSE(layerlist->IsSelectable(id)) << id;
        EXPECT_EQ(Palette()->allSelected, 1) << "Clear All leaves it";
        // Everything back but the type list: Select All, then Clear All on the types alone.
        ClickControl(kvoSelectMaskDlgC::kSelectAll);
    });
    Step([this] {
        EXPECT_EQ(gSelect->filter.colorMask[0], 1);
        for (int r = 0; r < 16; ++r)
            EXPECT_TRUE(Selected(kvoSelectMaskDlgC::kTypes, r)) << r;
        // The first press clears the rows, the click then picks the lines row alone.
        ClickRow(kvoSelectMaskDlgC::kTypes, RowOf(kvoSelectMaskDlgC::kTypes, "Lines"));
    });
    Step([this] {
        for (Pickable const& p : kAfterLinesRow)
            EXPECT_EQ(gSelect->filter.typeMask[p.type], p.on) << p.type;
        // A second press finds allSelected clear: only its row toggles.
        WaitOutDoubleClick();
        ClickRow(kvoSelectMaskDlgC::kTypes, RowOf(kvoSelectMaskDlgC::kTypes, "Circles"));
    });
    Step([this] {
        EXPECT_EQ(gSelect->filter.typeMask[ENT_LINE], 1);
        EXPECT_EQ(gSelect->filter.typeMask[ENT_CIRCLE], 1);
        EXPECT_EQ(gSelect->filter.typeMask[ENT_POINT], 0);
    });
    PickAt(&linePick);
    Step([this] { EXPECT_TRUE(line->m_flags.selected); });
    EXPECT_EQ(Run(), 0);
}

TEST_F(SelectMaskApp, HiddenItFiltersNothingAndItsStartUpSettingFollowsWhetherItIsShown) {
    unsigned short layer = LAYER_NONE;
    OpenPalette();
    Step([this, &layer] {
        layer = layerlist->FindFirst(LAYER_TYPE_USER, 1, LAYER_NONE);
        ASSERT_NE(layer, LAYER_NONE);
        DLG_SelectMaskUpdate(kMaskAtQuit);
        IniFile ini(FILE_BuildIniFile(2, 1), false);
        EXPECT_TRUE(ini.GetBool("SelectMaskDlg", "DisplayAtStartup", false));
        // Shown, a layer made unselectable elsewhere stays so over a pass.
        layerlist->SetSelectable(layer, 0);
    });
    PickTool(0);
    Step([&layer] {
        EXPECT_FALSE(layerlist->IsSelectable(layer));
        // The close box hides it and unchecks the row.
        kvoEventDlg close(259);
        Palette()->DispatchEvent(kvoIdDialog, close);
        EXPECT_FALSE(Palette()->IsManaged());
        EXPECT_EQ(globals->m_inputWinShown[kSelectMaskItem - 1], 0);
        DLG_SelectMaskUpdate(kMaskAtQuit);
        IniFile ini(FILE_BuildIniFile(2, 1), false);
        EXPECT_FALSE(ini.GetBool("SelectMaskDlg", "DisplayAtStartup", true));
    });
    PickTool(0); // a tool picked: the main loop passes
    Step([&layer] {
        EXPECT_TRUE(layerlist->IsSelectable(layer)) << "the pass made it selectable again";
        gSelect->filter.colorMask[7] = 0;
    });
    PickTool(0);
    Step([] {
        EXPECT_EQ(gSelect->filter.colorMask[7], 1);
        EXPECT_EQ(Palette()->allSelected, 1);
        // Start-up shows it only when it was shown at the last quit.
        DLG_SelectMaskUpdate(kMaskAtStartUp);
        EXPECT_FALSE(Palette()->IsManaged());
        IniFile(FILE_BuildIniFile(2, 1), true).PutBool("SelectMaskDlg", "DisplayAtStartup", true);
        DLG_SelectMaskUpdate(kMaskAtStartUp);
        EXPECT_TRUE(Palette()->IsManaged());
        EXPECT_NE(globals->m_inputWinShown[kSelectMaskItem - 1], 0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
