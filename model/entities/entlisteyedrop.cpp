/*
 * Runs an interactive tool that takes one source entity and copies chosen attributes from it to
 * further selections. ENTLIST_EyeDrop loops over a source pick and then any number of target
 * picks, handing each target selection to DropOnto, which edits the selected entities of thelist
 * as one undo list. The option callback shows the filter window on demand, and the shared flags
 * decide what is copied. ENTLIST_ResetDropper ends the target phase through a shared flag.
 */
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "model/annotations/text.h"
#include "model/dimensions/ndim.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistedit.h"
#include "model/entities/entselect.h"
#include "model/entities/stringtext.h"
#include "model/globals/globals.h"
#include "model/undo/undo.h"
#include "platform/system/sys_appflags.h"

#include <string>

kvoEyeDropFlags entlist_EDFlags;
// Created by EyeDropOptionsCallback and deleted when ENTLIST_EyeDrop ends; null means that no
// window was made in this run.
EyeDropFilterWindow* entlist_pEyeDropDlg = nullptr;

// Returns a reference so that a caller can install the maker; while it is null, the options
// callback shows nothing.
EyeDropFilterFactory& ENTLIST_EyeDropFilterFactory() {
    static EyeDropFilterFactory factory = nullptr;
    return factory;
}
short gResetDropper = 0;

namespace {

constexpr unsigned kTargetPrompt = kStr3098_SelectObjectsToTake;
constexpr unsigned kSourcePrompt = kStr3099_SelectObjectToTake;
constexpr unsigned kNoFilterText = kStr3100_NoAttributeIsChosen;
constexpr unsigned kNoFilterTitle = kStr3101_Eyedropper;
constexpr unsigned kEyeDropName = kStr3102_Eyedropper;
constexpr short kSelectionTool = 100;
constexpr short kMaxTargets = 1000;

// Copies what the filters ask from the source to every other selected entity, as one command.
void DropOnto(EntData* source) {
    // False when there is no undo object or InitList refuses, so CloseList below runs only for a
    // list opened here.
    const bool opened = undo && undo->InitList(ENTU_StringText(kEyeDropName).c_str(), 1);
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || e->m_flags.deleted != 0 || !e->m_flags.selected) continue;
        // Recorded before the source is skipped, because the final DeSelect touches the source's
        // selection too.
        e->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
        if (e == source) continue;
        // Erase while the old pen, layer and shape still hold; the normal draw at the end of the
        // pass shows the new state.
        e->DrawAllWindows(kDrawErase);
        bool regen = false;
        if (entlist_EDFlags.copyPen) {
            // The pen carries its colour along, so the target's own is put back: a red target
            // given a blue source's pen stays red, unless copyColor then turns it blue.
            const RGB8 kept = e->m_flags.pen.GetRGB();
            e->m_flags.pen = source->m_flags.pen;
            if (e->m_flags.pen.GetRGB() != kept) e->m_flags.pen.SetRGB(kept);
            auto* from = dynamic_cast<DimenClass*>(source);
            auto* to = dynamic_cast<DimenClass*>(e);
            if (from && to && e->m_flags.type == ENT_DIMEN && source->m_flags.type == ENT_DIMEN) {
                e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
                // The style only: each dimension keeps its own texts.
                to->CopyStyle(from->Data());
                regen = true;
            }
        }
        if (entlist_EDFlags.copyColor) e->Color(source->m_flags.pen.GetRGB());
        if (entlist_EDFlags.copyLayer) e->ChangeLayer(source->LayerId(), nullptr);
        auto* fromText =
            source->m_flags.type == ENT_TEXT ? dynamic_cast<TextClass*>(source) : nullptr;
        auto* toText = e->m_flags.type == ENT_TEXT ? dynamic_cast<TextClass*>(e) : nullptr;
        // Text settings pass between two texts whichever flags are set.
        if (fromText && toText) {
            e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
            toText->m_setting1 = fromText->m_setting1;
            toText->m_setting2 = fromText->m_setting2;
            toText->m_settingByte = fromText->m_settingByte;
            toText->m_setting32 = fromText->m_setting32;
            e->Regen();
        } else if (regen) {
            e->Regen();
        }
        e->DrawAllWindows(kDrawNormal);
    }
    if (opened) undo->CloseList();
    ENTSEL_Current()->DeSelect(1);
}

} // namespace

short EyeDropOptionsCallback(short state) {
    if (state == 0) {
        EyeDropFilterFactory make = ENTLIST_EyeDropFilterFactory();
        // An existing window is reused, so repeated option hits don't create a second one.
        if (!entlist_pEyeDropDlg && make) entlist_pEyeDropDlg = make(entlist_EDFlags);
        if (entlist_pEyeDropDlg && !entlist_pEyeDropDlg->IsShown()) entlist_pEyeDropDlg->Manage();
    }
    return 1;
}

// Takes effect once the pending GetSelect returns: that selection is not applied, and the outer
// loop asks for a new source.
void ENTLIST_ResetDropper() {
    gResetDropper = 1;
}

void ENTLIST_EyeDrop() {
    if (!globals || !thelist) return;
    bool refused = false;
    while (!NewOption && !refused) {
        gResetDropper = 0;
        globals->m_optionKey = 0;
        globals->m_shiftKey = 0;
        globals->SetExecuteWhenOptionHit(EyeDropOptionsCallback);
        globals->SetExecuteWhenShiftHit(nullptr);

        SelectStruct settings = ENTSEL_Current()->filter;
        settings.maxCount = 1;
        PROMPT_Message(1, 0, ENTU_StringText(kSourcePrompt).c_str());
        if (!ENTSEL_Current()->GetSelect(settings, 1, false)) break;
        short window = globals->m_curWindow;
        EntData* source = ENTSEL_Current()->First();
        if (!source) break;

        // With the window open and no flag set, the tool stops after the message; without a window
        // this check is passed over.
        if (entlist_pEyeDropDlg && !entlist_EDFlags.AnySet()) {
            if (!entlist_pEyeDropDlg->IsShown()) entlist_pEyeDropDlg->Manage();
            const std::string text = ENTU_StringText(kNoFilterText);
            const std::string title = ENTU_StringText(kNoFilterTitle);
            entlist_pEyeDropDlg->ShowMsgBox(1, text.c_str(), title.c_str());
            refused = true;
            break;
        }

        // Same filter as for the source, but up to 1000 entities instead of 1.
        SelectStruct targets = settings;
        targets.maxCount = kMaxTargets;
        for (;;) {
            PROMPT_Message(1, 0, ENTU_StringText(kTargetPrompt).c_str());
            const short picked = ENTSEL_Current()->GetSelect(targets, 1, false);
            if (picked && !NewOption && !gResetDropper) {
                DropOnto(source);
                continue;
            }
            // Activating another drawing window keeps the source for targets there.
            if (!gResetDropper && NewOption && globals->m_curWindow != window &&
                globals->m_menuId == kSelectionTool && globals->m_menuItem == 0) {
                NewOption = 0;
                // Remember the new window, or a later NewOption raised there would again pass for
                // a window change.
                window = globals->m_curWindow;
                continue;
            }
            break;
        }
    }
    // Callbacks go first, so that no option hit can reach the window while it is being deleted.
    globals->SetExecuteWhenShiftHit(nullptr);
    globals->SetExecuteWhenOptionHit(nullptr);
    if (entlist_pEyeDropDlg) {
        entlist_pEyeDropDlg->Unmanage();
        delete entlist_pEyeDropDlg;
        entlist_pEyeDropDlg = nullptr;
    }
}
