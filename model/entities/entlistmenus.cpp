/*
 * Turns menu items on or off to match the current selection. ENTLIST_SetMenus refreshes them
 * together and holds a census of the selected entities meanwhile, so that the updaters it calls,
 * which ask AnySelected, need not each walk the entity list. Called on their own with no census in
 * place, the same updaters fall back to that walk.
 */
#include "model/annotations/text.h"
#include "model/annotations/xhatchhooks.h"
#include "model/dimensions/ndim.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistedit.h"
#include "model/entities/entselect.h"
#include "model/globals/globals.h"
#include "model/system/sys_scrap.h"
#include "platform/system/sys_pending.h"
#include "platform/ui/menubar.h"

namespace {

constexpr short kEditMenu = 130;
constexpr short kCutItem = 4, kCopyItem = 5, kPasteItem = 7;
constexpr short kLayoutMenu = 131;
constexpr short kDrawingWizardItem = 13;
constexpr short kArrangeMenu = 134;

bool AnySelected() {
    if (auto const* census = ENTSEL_CensusSelected()) {
        for (EntData* e : *census)
            if (e->m_flags.selected) return true;
        return false;
    }
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
        if (EntData* e = el->Data(); e && e->m_flags.deleted == 0 && e->m_flags.selected)
            return true;
    return false;
}

} // namespace

void menuHandling(short menu, std::vector<short> items, bool enable) {
    if (!menuBar) return;
    for (short item : items)
        menuBar->EnableItem(menu, item, enable ? 1 : 0);
}

void SetMustBeSelectedMenus(short mode) {
    // Only mode 1 looks at the selection: mode 2 turns these items off even while entities are
    // selected.
    const bool enable = mode == 1 && AnySelected();
    menuHandling(141, {1, 2, 3}, enable);
    menuHandling(131, {7, 8}, enable);
    menuHandling(kEditMenu, {13, 14, 15, 16, 23, 17}, enable);
    // Items 8, 13 and 4 are only ever turned off here; enabling leaves them as they were.
    if (enable)
        menuHandling(137, {6, 7, 9, 10, 12}, true);
    else
        menuHandling(137, {6, 7, 8, 9, 10, 12, 13, 4}, false);
}

void EDIT_SelUpdate() {
    menuHandling(kEditMenu, {kCutItem, kCopyItem}, AnySelected());
}

void LAYOUT_SelUpdate() {
    menuHandling(kLayoutMenu, {kDrawingWizardItem}, AnySelected());
}

short ENTLIST_SetMenus(short fromSelection) {
    if (!thelist) return 0;
    // Must stay in scope to the end: the clipping loop below dereferences the census without a
    // null check.
    const SelectionCensus census;
    DIMEN_SetMenus();
    if (ENTLIST_VerifyMenuProc) ENTLIST_VerifyMenuProc();
    EDIT_SelUpdate();
    LAYOUT_SelUpdate();
    if (fromSelection) {
        TEXT_SetMenuFromSelects(1);
        ShowPointsFromSelects(1);
        SetMustBeSelectedMenus(1);
        XHATCHDLG_SetMenuFromSelects(1);
    } else {
        SetMustBeSelectedMenus(2);
        ShowPointsFromSelects(2);
        TEXT_SetMenuFromSelects(2);
        XHATCHDLG_SetMenuFromSelects(2);
        const bool clipboard = globals && globals->m_clipboard && globals->m_clipboard->GetFirst();
        // Paste is only turned on here; with nothing to paste the item keeps its state.
        if (menuBar && (SYS_GetScrap(1, nullptr, true) || clipboard))
            menuBar->EnableItem(kEditMenu, kPasteItem, 1);
        if (menuBar) menuBar->EnableItem(138, 4, 1);
    }
    // The arrangement items stay off while a selected entity is a clipping entity.
    bool clipping = false;
    for (EntData* e : *ENTSEL_CensusSelected()) {
        clipping =
            e->CheckFlags() && e->m_flags.selected && e->m_flags.ChkBitFlag(ENT_BIT_CLIPPING, 1);
        if (clipping) break;
    }
    // An empty selection holds no clipping entity, so it leaves these four items on.
    menuHandling(kArrangeMenu, {1, 2, 3, 4}, !clipping);
    return 0;
}
