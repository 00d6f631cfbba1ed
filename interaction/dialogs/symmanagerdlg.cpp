/*
 * Fills a modal dialog's list from the symbol service and turns clicks into calls to that service,
 * so the rows are a copy that has to be rebuilt after a change. The constructor creates the
 * controls and calls LoadList; from then on DispatchEvent picks a branch by control id and event
 * reason. Selecting a row makes it current in the service, and LoadList reads that index back to
 * set the highlight. Branches that finish an event mark it handled and return 1, and the rest goes
 * on to the base class.
 */
#include "interaction/dialogs/symmanagerdlg.h"

#include "foundation/strings/istring.h"
#include "foundation/ui/menuids.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/popup.h"
#include "model/annotations/symbol.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_toolkit.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr unsigned kTitleText = 8625, kNewText = 8626, kEditText = 8627, kDeleteText = 8628,
                   kHeadingText = 8629, kRenameBtnText = 8630, kPreviewText = 8632, kOkText = 128;

void SelectTool() {
    POPUP_SetMenuItem(kToolsMenu, 0);
}

} // namespace

void SYMMGR_RowText(const char* name, const char* count, char* row, unsigned size) {
    // Works on a copy, so the caller's text keeps its blanks. "Bolt" with "3  " gives "Bolt (3)",
    // and a null count gives "Bolt ()".
    std::string c = count ? count : "";
    while (!c.empty() && c.back() == ' ')
        c.pop_back();
    std::snprintf(row, size, "%s (%s)", name ? name : "", c.c_str());
}

kvoSymManagerDlgC::kvoSymManagerDlgC(unsigned value, unsigned flags)
    : kvoDialog(kvoIdDialog, SS_Text(kTitleText).c_str(), kvoRect(0, 0, 520, 310), flags, value,
                "Symbol Manager") {
    RestorePosition(0x10000000u, 0);
    const unsigned buttons[] = {kNewText, kEditText, kDeleteText};
    // The ids come from kNew + i, so kNew, kEdit and kDelete must stay consecutive and in the
    // order of the captions above. The tops are 40, 74 and 108, each button 22 high.
    for (unsigned i = 0; i < 3; ++i) {
        const short top = short(40 + 34 * i);
        AddControl(new kvoPushBtnControl(this, kNew + i, 0, SS_Text(buttons[i]).c_str(),
                                         kvoRect(10, top, 80, short(top + 22))));
    }
    AddControl(new kvoTextControl(this, kHeading, 0, SS_Text(kHeadingText).c_str(),
                                  kvoRect(90, 18, 290, 36)));
    m_list = new kvoListControl(this, kList, 0, kvoRect(90, 40, 290, 240), 0);
    AddControl(m_list);
    m_renameBtn = new kvoPushBtnControl(this, kRename, 0, SS_Text(kRenameBtnText).c_str(),
                                        kvoRect(10, 250, 80, 272));
    AddControl(m_renameBtn);
    m_renameField = new kvoEditControl(this, kRenameText, 0, "", kvoRect(90, 250, 290, 272));
    AddControl(m_renameField);
    AddControl(new kvoPushBtnControl(this, kOk, kvoFlagModal, SS_Text(kOkText).c_str(),
                                     kvoRect(420, 276, 500, 298)));
    AddControl(new kvoTextControl(this, kPreviewLabel, 0, SS_Text(kPreviewText).c_str(),
                                  kvoRect(310, 234, 490, 252)));
    // Has to come after m_list is set, because LoadList returns at once while it is null.
    LoadList();
}

kvoSymManagerDlgC::~kvoSymManagerDlgC() {
    // Pairs with RestorePosition in the constructor and runs whichever button ended the dialog.
    SavePosition();
}

void kvoSymManagerDlgC::LoadList() {
    if (!m_list) return;
    const short n = SYMBOL_CountNames();
    // LoadList runs many times in one dialog; without the reset each run would append the rows
    // again.
    m_list->Reset();
    for (short i = 0; i < n; ++i) {
        // The longest row is 255 bytes of name, 63 of count and 3 for the blank and parentheses,
        // 321 in all, which fits in 400 with its terminator.
        char name[256] = {}, count[64] = {}, row[400] = {};
        if (!SYMBOL_GetInfo(i, name, count)) continue;
        SYMMGR_RowText(name, count, row, sizeof row);
        m_list->AddItem(row, 0u);
    }
    const short cur = SYMBOL_GetCurSelect();
    // With 3 symbols only 0 to 2 pass; a negative index would turn into a huge row number in the
    // cast.
    if (cur >= 0 && cur < n) m_list->SetCurItem(unsigned(cur));
}

void kvoSymManagerDlgC::DrawPreview() {
    // SYMBOL_DrawPreview is given a rectangle but no window, so the dialog's window is made
    // current first.
    SYS_SetCurrentDialogWindow(GetSysObj());
    SYMBOL_DrawPreview(kPreview[0], kPreview[1], kPreview[2], kPreview[3], 0);
}

short kvoSymManagerDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const unsigned reason = event.m_reason;
    switch (id) {
    case kvoIdDialog:
        if (reason == 257) {
            // Rename waits for a typed name; once enabled it stays so.
            if (!m_renameOn) m_renameBtn->Disable();
            SYMBOL_SetStart(10, 0);
            LoadList();
        } else if (reason == 260) {
            DrawPreview();
            LoadList();
            event.SetHandled();
            return 1;
        }
        // Reason 257 also ends up here without being marked handled, so the base class still gets
        // it.
        break;
    case kList:
        if (reason == kEvSelChange) {
            char text[400] = {};
            // The all-ones row means not found. If either list call fails it stays so, and the
            // service keeps its current symbol.
            unsigned row = 0xFFFFFFFFu, rows = 0;
            // Rows of equal text: the first of them is the one taken.
            if (m_list->GetCurItem(text, short(sizeof text)) && m_list->GetItemCount(&rows)) {
                for (unsigned i = 0; i < rows && row == 0xFFFFFFFFu; ++i) {
                    char other[400] = {};
                    if (m_list->GetItem(i, other, short(sizeof other)) &&
                        std::strcmp(other, text) == 0)
                        row = i;
                }
            }
            if (row != 0xFFFFFFFFu) {
                // Moves the highlight as well: if rows 1 and 4 read the same, a click on 4 selects
                // 1, the same row the service is told.
                m_list->SetCurItem(row);
                SYMBOL_SetCurSelect(short(row));
                DrawPreview();
            }
            event.SetHandled();
            return 1;
        }
        break;
    case kNew:
    case kEdit:
        if (reason == kEvPushClick) {
            SYMBOL_RunTool(id == kNew ? 20 : 21);
            SelectTool();
            Terminate(0);
            event.SetHandled();
            return 1;
        }
        break;
    case kDelete:
        if (reason == kEvPushClick) {
            SYMBOL_RunTool(22);
            // The dialog stays open here, so the rows are rebuilt before the preview is drawn for
            // the symbol that is now current.
            LoadList();
            DrawPreview();
            event.SetHandled();
            return 1;
        }
        break;
    case kRename:
        if (reason == kEvPushClick) {
            // Renamed under undo; an empty text is refused rather than giving an empty name.
            if (SYMBOL_GetCurPtr(&m_current) && m_current) SYMBOL_Rename(m_current, m_renameText);
            LoadList();
            event.SetHandled();
            return 1;
        }
        break;
    case kRenameText:
        if (reason == kEvTextChange) {
            // The kRename branch uses this stored text and does not read the field again.
            m_renameField->GetText(m_renameText, short(sizeof m_renameText));
            unsigned rows = 0;
            if (m_list->GetItemCount(&rows) && rows > 0 && m_renameText[0]) {
                m_renameBtn->Enable(1);
                // Keeps a later 257 from disabling the button again.
                m_renameOn = true;
            }
            event.SetHandled();
            return 1;
        }
        break;
    case kOk:
        if (reason == kEvPushClick) {
            Terminate(1);
            event.SetHandled();
            return 1;
        }
        break;
    default:
        break;
    }
    return kvoDialog::DispatchEvent(id, event);
}

short DLG_SymbolManager() {
    kvoSymManagerDlgC dialog(0, kvoFlagModal);
    // Just the 1 from the OK button counts; New and Edit end with 0.
    return dialog.Manage() == 1 ? 1 : 0;
}
