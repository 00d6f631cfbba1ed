// The text font bar (Text > Font's last item) in the running application: it shows the font,
// size and style of the first selected text, a size chosen in it changes every selected text
// in one undo step, a style box toggles each text's own style, and its boxes write their keys.
#include "app/dimenmenus.h"
#include "app/fontbars.h"
#include "app/tests/running_app.h"
#include "foundation/inicache/iniutils.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "model/annotations/text.h"
#include "model/annotations/textdata.h"
#include "model/dialogs/modeless.h"
#include "model/dimensions/ndim.h"
#include "model/filemgr/initable.h"
#include "model/undo/undo.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_fonttable.h"
#include "tools/annotations/texttools.h"

#include <cmath>
#include <cstring>

namespace {

class FontBarApp : public RunningApp {
protected:
    static kvoSelectFontDlgC* Bar() { return DLG_SelectFontPalette(); }
    static TextClass* Text(unsigned char style, float points) {
        auto* t = new TextClass(Pt3D(1, 2, 0), "abc");
        t->SetStyle(style);
        t->SetHeightPts(points, 1);
        thelist->Insert(t);
        t->Regen();
        return t;
    }
    static int CurrentRow(kvoDropDownControl* list) {
        unsigned row = 0;
        return list && list->GetCurItem(&row, nullptr, 0) ? int(row) : -2;
    }
    // The row chosen in a drop-down as its menu leaves it: the toolkit's selection change.
    static void Choose(kvoDropDownControl* list, unsigned row) {
        list->SetCurItem(row);
        kvoEvent change(0xE00, 14, list);
        Bar()->DispatchEvent(list->GetId(), change);
    }
    void ClickControl(kvoControl* c) {
        ASSERT_NE(c, nullptr);
        kvoRect r;
        ASSERT_TRUE(c->GetBounds(r, 0));
        const short x = short(r.left + 6), y = short((r.top + r.bottom) / 2);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
};

TEST_F(FontBarApp, ItShowsTheFirstSelectedTextAndItsChoicesChangeEverySelectedText) {
    TextClass* both = nullptr;
    TextClass* bold = nullptr;
    long undos = 0;
    Step([&] {
        both = Text(kTextBold | kTextItalic, 18);
        bold = Text(kTextBold, 11);
        gSelect->SelectOne(both, 1, 1, 1);
        TEXT_PopUp(144, 255); // Text > Font > the bar
        ASSERT_NE(Bar(), nullptr);
        EXPECT_TRUE(Bar()->IsManaged());
        EXPECT_TRUE(Bar()->bold->IsChecked());
        EXPECT_TRUE(Bar()->italic->IsChecked());
        EXPECT_EQ(CurrentRow(Bar()->sizeList), 5) << "18pt";
        // The only-bold text selected instead: Italic clears, 11 points matches no row.
        gSelect->DeSelect(1);
        gSelect->SelectOne(bold, 1, 1, 1);
        TEXT_SetMenuFromSelects(1);
        EXPECT_TRUE(Bar()->bold->IsChecked());
        EXPECT_FALSE(Bar()->italic->IsChecked());
        EXPECT_EQ(Bar()->curSize, -1);
        // Both selected, "12pt" chosen: the size command with item 4, one undo step.
        gSelect->SelectOne(both, 0, 1, 1);
        undos = undo->UndoCount();
        Choose(Bar()->sizeList, 3);
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        for (TextClass* t : {both, bold})
            EXPECT_NEAR(t->GetHeight(nullptr, 1) * 72.0, 12.0, 1e-3);
        // Choosing the row shown issues nothing.
        Choose(Bar()->sizeList, 3);
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        ClickControl(Bar()->bold);
    });
    Step([&] {
        // Bold toggles each text's own bit.
        EXPECT_EQ(both->GetStyle() & kTextBold, 0);
        EXPECT_EQ(bold->GetStyle() & kTextBold, 0);
        EXPECT_EQ(both->GetStyle() & kTextItalic, kTextItalic);
        IniFile ini(FILE_BuildIniFile(2, 1), false);
        EXPECT_EQ(ini.GetBool("SelectFontDlg", "Bold", true), Bar()->bold->IsChecked() != 0);
        // The font drop-down has a row for every font-table entry but the first.
        short rows = 0;
        ASSERT_TRUE(SYS_GetDropDownItemCount(Bar()->fontList->GetSysObj(), &rows));
        EXPECT_EQ(rows, gFontTable.Qty() - 1);
        // Its start-up setting follows whether it is shown.
        DLG_SelectFontUpdate(5, 0);
        EXPECT_TRUE(IniFile(FILE_BuildIniFile(2, 1), false)
                        .GetBool("SelectFontDlg", "DisplayAtStartup", false));
        DLG_SelectFontOnScreen(0);
        EXPECT_FALSE(Bar()->IsManaged());
        DLG_SelectFontUpdate(5, 0);
        EXPECT_FALSE(IniFile(FILE_BuildIniFile(2, 1), false)
                         .GetBool("SelectFontDlg", "DisplayAtStartup", true));
    });
    EXPECT_EQ(Run(), 0);
}

// The dimension bar (the dimension font menu's last item) over the default dimension settings:
// Bold toggles the default style, and the menus' refresh shows it back in the bar.
TEST_F(FontBarApp, TheDimensionBarTogglesTheDefaultStyleAndShowsItBack) {
    short before = 0;
    Step([&] {
        gSelect->DeSelect(1);
        DIMEN_PopUp(178, 255);
        kvoSelectDimFontDlgC* bar = DLG_SelectDimFontPalette();
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->IsManaged());
        EXPECT_GE(bar->curFont, 0) << "the default font's row";
        before = bar->bold->IsChecked();
        ClickControl(bar->bold);
    });
    Step([&] {
        kvoSelectDimFontDlgC* bar = DLG_SelectDimFontPalette();
        EXPECT_NE(bar->bold->IsChecked(), before) << "the default style changed and shows";
        DIMEN_SetMenus();
        EXPECT_NE(bar->bold->IsChecked(), before) << "the refresh agrees";
        IniFile ini(FILE_BuildIniFile(2, 1), false);
        EXPECT_EQ(ini.GetBool("SelectDimFontDlg", "Bold", before == 0), before == 0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
