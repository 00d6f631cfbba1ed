/*
 * Keeps two floating bars of font controls in step with the menus they mirror. A change in a
 * control reaches DispatchEvent, which turns it into a menu item and sends it through the bar's
 * FontBarKind. News from the menus travels the other way, through the installed hooks to Update
 * and on to Show. Both directions share curFont and curSize, the zero-based rows last shown, and
 * comparing against them keeps a reported value from being sent out again as a command.
 */
#include "app/fontbars.h"

#include "app/dimenmenus.h"
#include "platform/system/sys_toolkit.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/dialogs/windowpalette.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "model/annotations/text.h"
#include "model/dialogs/modeless.h"
#include "model/dimensions/ndim.h"
#include "model/filemgr/initable.h"
#include "platform/system/sys_fonttable.h"
#include "tools/annotations/texttools.h"

namespace {

// The order matters: a row's position plus one is sent as the size menu's item, so "12pt" in row 3
// issues item 4.
constexpr const char* kSizes[] = {"6pt",  "9pt",  "10pt", "12pt", "14pt",
                                  "18pt", "24pt", "36pt", "48pt"};

void TextCommand(short menu, short item) {
    TEXT_PopUp(menu, item);
}
void TextRefresh() {
    TEXT_SetMenuFromSelects(1);
}
void DimCommand(short menu, short item) {
    DIMEN_PopUp(menu, item);
}
void DimRefresh() {
    DIMEN_SetMenus();
}

// The kinds stand above the palettes because the palettes' constructors read section from them,
// and each dialog keeps a reference to its kind for life.
const FontBarKind kTextBar{3545, "SelectFontDlg", 144, 156, 146, &TextCommand, &TextRefresh};
const FontBarKind kDimBar{3544, "SelectDimFontDlg", 178, 179, 180, &DimCommand, &DimRefresh};

// The bars have no Window row: item 0 checks nothing.
kvoWindowPalette<kvoSelectFontDlgC> gTextBar(0, kTextBar.section);
kvoWindowPalette<kvoSelectDimFontDlgC> gDimBar(0, kDimBar.section);

// A null select closes the bar. The refresh has to follow kShow, because Update drops menu values
// while the bar is not shown.
template <class Bar>
void Open(kvoWindowPalette<Bar>& bar, FontBarKind const& kind, SelectClass* select) {
    if (!select) {
        bar.Command(kvoWindowPaletteBase::kDestroy);
        return;
    }
    bar.Command(kvoWindowPaletteBase::kShow);
    kind.refresh();
}

// Codes 4 and 5 concern the bar itself: 4 opens it if the ini file asks for that, 5 passes on the
// quit. Other codes go to Show as a kind with its value.
template <class Bar>
void Update(kvoWindowPalette<Bar>& bar, FontBarKind const& kind, unsigned what, unsigned value) {
    if (what == 4) {
        IniFile ini(FILE_BuildIniFile(2, 1), false);
        if (ini.GetBool(kind.section, "DisplayAtStartup", false)) Open(bar, kind, gSelect);
        return;
    }
    if (what == 5) {
        bar.Command(kvoWindowPaletteBase::kAtQuit);
        return;
    }
    if (bar.Shown()) bar.Get()->Show(what, value);
}

} // namespace

kvoFontBarDlg::kvoFontBarDlg(FontBarKind const& kind, unsigned flags)
    : kvoDialog(kvoIdDialog, SS_Text(kind.title).c_str(), kvoRect(0, 0, 392, 23), flags, 0,
                kind.section),
      m_kind(kind) {
    RestorePosition(0x10000000, 0);
    // The labels' usual string ids name the text menu's own items in our string file.
    AddControl(new kvoTextControl(this, 101, 0, "Font:", kvoRect(1, 4, 29, 18)));
    fontList = new kvoDropDownControl(this, kFont, 0, kvoRect(32, 1, 156, 341));
    AddControl(fontList);
    AddControl(new kvoTextControl(this, 103, 0, "Size:", kvoRect(158, 4, 193, 18)));
    sizeList = new kvoDropDownControl(this, kSize, 0, kvoRect(196, 1, 260, 151));
    AddControl(sizeList);
    bold = new kvoCheckBtnControl(this, kBold, 0, SS_Text(kStr3548_Bold).c_str(),
                                  kvoRect(272, 3, 315, 20), nullptr);
    AddControl(bold);
    italic = new kvoCheckBtnControl(this, kItalic, 0, SS_Text(kStr3549_Italic).c_str(),
                                    kvoRect(328, 3, 380, 20), nullptr);
    AddControl(italic);
    if (!fontList->GetSysObj() || !sizeList->GetSysObj() || !bold->GetSysObj() ||
        !italic->GetSysObj()) {
        Terminate(0);
        return;
    }
    // Font-table entry 0 has no row: row k is entry k + 1 and font menu item k + 1.
    for (short i = 1; i < gFontTable.Qty(); ++i)
        fontList->AddItem(gFontTable[i].name, 0);
    for (const char* size : kSizes)
        sizeList->AddItem(size, 0);
    // Both start at 1, the second row: font-table entry 2 and "9pt".
    fontList->SetCurItem(unsigned(curFont));
    sizeList->SetCurItem(unsigned(curSize));
}

// Pairs with RestorePosition in the constructor, so a bar built later can return to where this one
// was left.
kvoFontBarDlg::~kvoFontBarDlg() {
    SavePosition();
}

void kvoFontBarDlg::Show(unsigned kind, unsigned value) {
    // The rows shown are remembered first, so that showing them issues no command.
    if (kind == 1 || kind == 2) {
        kvoDropDownControl* list = kind == 1 ? fontList : sizeList;
        int32_t& current = kind == 1 ? curFont : curSize;
        // Menu items count from 1 and rows from 0. Item 0 means no row: current becomes -1, so
        // whichever row the user picks next counts as a change.
        current = int32_t(value) - 1;
        if (list) list->SetCurItem(value ? value - 1 : 0xFFFFFFFFu);
    } else if (kind == 3) {
        if (bold) bold->SetChecked(value & 1 ? 1 : 0);
        if (italic) italic->SetChecked(value & 2 ? 1 : 0);
    }
}

short kvoFontBarDlg::DispatchEvent(unsigned id, kvoEvent& event) {
    const unsigned reason = event.m_reason;
    if ((id == kFont || id == kSize) && reason == kEvSelChange) {
        kvoDropDownControl* list = id == kFont ? fontList : sizeList;
        int32_t& current = id == kFont ? curFont : curSize;
        unsigned row = 0;
        // A negative row means nothing is selected, and a row equal to current is just the echo of
        // one already shown; neither issues a command.
        if (list && list->GetCurItem(&row, nullptr, 0) && int32_t(row) >= 0 &&
            int32_t(row) != current) {
            // Stored before the command runs, so that a different row reported back by the menus
            // during it is not overwritten.
            current = int32_t(row);
            m_kind.command(id == kFont ? m_kind.fontMenu : m_kind.sizeMenu, short(row + 1));
        }
        return 0;
    }
    if ((id == kBold || id == kItalic) && reason == kEvCheckClick) {
        // The inner scope destroys the IniFile before the command is issued.
        kvoCheckBtnControl* box = id == kBold ? bold : italic;
        {
            IniFile ini(FILE_BuildIniFile(2, 1), true);
            ini.PutBool(m_kind.section, id == kBold ? "Bold" : "Italics", box && box->IsChecked());
        }
        // The command carries just the item, 2 for bold or 3 for italic, not whether the box is
        // now checked.
        m_kind.command(m_kind.styleMenu, id == kBold ? 2 : 3);
        event.SetHandled();
        return 1;
    }
    return kvoDialog::DispatchEvent(id, event);
}

kvoSelectFontDlgC::kvoSelectFontDlgC(unsigned userValue, unsigned flags)
    : kvoFontBarDlg(kTextBar, flags) {
    (void)userValue;
}

kvoSelectDimFontDlgC::kvoSelectDimFontDlgC(unsigned userValue, unsigned flags)
    : kvoFontBarDlg(kDimBar, flags) {
    (void)userValue;
}

kvoSelectFontDlgC* DLG_SelectFontPalette() {
    return gTextBar.Get();
}

kvoSelectDimFontDlgC* DLG_SelectDimFontPalette() {
    return gDimBar.Get();
}

// The lambdas capture nothing and reach the palettes as file-level objects.
void DLG_InstallFontBars() {
    DLG_FontBarHooks& text = DLG_SelectFont_Hooks();
    text.open = [](SelectClass* s) { Open(gTextBar, kTextBar, s); };
    text.update = [](unsigned kind, unsigned value) { Update(gTextBar, kTextBar, kind, value); };
    text.onScreen = [](short on) { gTextBar.OnScreen(on); };
    DLG_FontBarHooks& dim = DLG_SelectDimFont_Hooks();
    dim.open = [](SelectClass* s) { Open(gDimBar, kDimBar, s); };
    dim.update = [](unsigned kind, unsigned value) { Update(gDimBar, kDimBar, kind, value); };
    dim.onScreen = [](short on) { gDimBar.OnScreen(on); };
}
