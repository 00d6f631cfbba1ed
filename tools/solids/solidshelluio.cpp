// The shell tool: pick a solid, pick the faces to open, and the shell (with its core when asked)
// takes the solid's place in its history in one undo command.

#include "tools/solids/solidshelluio.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/toolstore/families.h"

#include "display/windows/window.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/toolstore/tooloptions.h"
#include "foundation/ui/prompt.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/promptbar.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/solids/shellsolid.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/solids/solidsubtypes.h"
#include "model/undo/undo.h"
#include "platform/dialogs/msgbox.h"
#include "tools/solids/solidholeuio.h"
#include "tools/solids/solidmenus.h"
#include "tools/solids/soliduio_quickbar.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <string>

namespace {
// The solid tools' sizes: the store's record of the family.
SolidOptions& solids = STORE_Families().solids;
} // namespace

namespace {

std::string Text(unsigned id) {
    return SS_Text(id);
}

void LoadThickness() {
    char labels[QuickBarClass::kFields][255] = {};
    double values[QuickBarClass::kFields] = {solids.gShell};
    unsigned char types[QuickBarClass::kFields] = {QB_LENGTH};
    std::snprintf(labels[0], 255, "%s", Text(kStr222_Distance).c_str());
    QBAR_Load(1, labels, values, types);
}

void Forget(SolidClass* s) {
    LINK_RemoveLinks(s, 0, 0);
    s->m_flags.SetDeleted(2);
}

// The faces to leave open, as selection records; false when another tool or command ended the
// pick.
bool PickFaces() {
    SelectStruct request = gSelect->filter;
    request.pickFlags = 4;
    request.countWanted = 0;
    request.maxCount = 1000;
    ENTSEL_SetMask(request.typeMask, 4, 3);
    PROMPT_Message(1, 0, Text(kStr4741_ClickFacesToLeave).c_str());
    // Only the new picks count.
    gSelect->DeSelect(0);
    return gSelect->GetSelect(request, 0, false) && !NewOption;
}

// The core: the material the shell took from the solid, a history step of its own recorded in
// the open undo command. A core that does not regenerate is dropped; the shell stands.
void MakeCore(SolidClass* solid, SolidClass* shell) {
    auto* core = new (std::nothrow) SolidClass;
    if (!core) return;
    core->m_flags.SetSubType(246);
    if (!thelist->Insert(core)) {
        delete core;
        return;
    }
    LINK_AddPCLink(solid, core, LINK_SOLID_SHELL_CORE, 0, LINK_CLASS_NORMAL);
    LINK_AddPCLink(shell, core, LINK_SOLID_SHELL_CORE, 0, LINK_CLASS_NORMAL);
    if (core->Regen() > 0 && core->data.Body) {
        SOLIDU_CopyFont(solid, core);
        core->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        core->DrawAllWindows(kDrawNormal);
    } else {
        Forget(core);
    }
}

// The shell of solid with the selection's faces open; null when it did not regenerate.
SolidClass* MakeShell(SolidClass* solid) {
    auto* shell = new (std::nothrow) ShellSolidClass;
    if (!shell) return nullptr;
    shell->m_flags.SetSubType(230);
    shell->data.D1 = solids.gShell;
    ENTSEL_ExpandPIdSelects();
    for (int32_t i = 0; gSelect->records && i < gSelect->count; ++i) {
        SelectInfoStruct const& r = gSelect->records[i];
        if (r.pickCount > 0 && r.pickIds) shell->SetFaceProperties(r.pickIds[0], 0.0, 0);
    }
    solid->DrawAllWindows(kDrawErase);
    if (!thelist->Insert(shell)) {
        delete shell;
        solid->DrawAllWindows(kDrawNormal);
        return nullptr;
    }
    LINK_AddPCLink(solid, shell, LINK_SOLID_SHELL, 0, LINK_CLASS_FEATURE);
    SOLIDU_CopyFont(solid, shell);
    shell->m_flags.membership = 1;
    if (shell->Regen() <= 0 || !shell->data.Body) {
        Forget(shell);
        solid->DrawAllWindows(kDrawNormal);
        return nullptr;
    }
    shell->m_flags.membership = 0;
    if (undo) undo->InitList(Text(kStr1168_Shell).c_str(), 1);
    SOLIDU_PushDownLinksFonts(solid, shell);
    shell->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    if (undo)
        solid->Undo(UNDO_FLAG, UNDO_FLG_CONSUME);
    else
        solid->m_flags.membership = 1;
    if (solids.gKeepCore) MakeCore(solid, shell);
    if (undo) undo->CloseList();
    shell->DrawAllWindows(kDrawNormal);
    return shell;
}

} // namespace

void SolidShellUIO() {
    // Without a drawing and its selection the tool only waits for the next choice.
    if (!gSelect || !thelist) return EVT_NotImplementedYet();
    if (Prompt) {
        Prompt->Open();
        Prompt->Add(kPromptCheck, 0, 1, solids.gKeepCore, 0, Text(kStr5721_KeepCore).c_str(),
                    Text(kStr5721_KeepCore).c_str());
        Prompt->Close();
        Prompt->Draw();
    }
    LoadThickness();
    QBAR_Activate(&QBModifyShell, 1);
    // The shell made last, forgotten once undo takes it away.
    QBarEntRef current;
    while (!NewOption && gSelect && thelist) {
        if (Prompt) {
            Prompt->Draw();
            double v = solids.gKeepCore;
            Prompt->Get(0, &v, nullptr);
            solids.gKeepCore = v != 0 ? 1 : 0;
        }
        if (SolidClass* last = current) QBAR_Hilite(last);
        if (SolidClass* solid = SOLIDUIO_PickWholeSolid(kStr97201_ShellPickSolidTo)) {
            if (PickFaces()) {
                bool oneSolid = true;
                for (int32_t i = 0; gSelect->records && i < gSelect->count; ++i)
                    if (gSelect->records[i].entity != solid) oneSolid = false;
                if (!oneSolid) {
                    SYS_AlertDialog(1, Text(kStr97200_FacesToOpenBelong).c_str(),
                                    Text(kStr5722_Shell).c_str());
                } else {
                    current = MakeShell(solid);
                }
            }
            gSelect->DeSelect(0);
        }
        PromptMenuClass::CheckNewOption();
    }
    if (Prompt) Prompt->Remove();
    QBAR_Activate(nullptr, 1);
}

void QBModifyShell(char fields[][255], const unsigned char[], unsigned char, short mode) {
    double x = 0;
    if (!fields || std::sscanf(fields[0], "%lf", &x) != 1 || !std::isfinite(x)) x = 0;
    x = std::fabs(x);
    if (!(x > 1e-6)) return;
    solids.gShell = x;
    if (mode != 0) return;
    auto* shell = dynamic_cast<SolidClass*>(QBAR_ModifyEnt(1));
    if (!shell || shell->m_flags.deleted || shell->m_flags.subtype != kSolidShell) return;
    shell->DrawAllWindows(kDrawEraseOutline);
    UndoCmd* recorded = nullptr;
    if (undo) {
        UndoCmd* before = undo->TopUndoCmd();
        undo->InitList(Text(kStr1183_ChangeShell).c_str(), 1);
        shell->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        undo->CloseList();
        if (undo->TopUndoCmd() != before) recorded = undo->TopUndoCmd();
    }
    shell->data.D1 = solids.gShell;
    if (shell->Regen() > 0 && shell->data.Body) {
        shell->DrawAllWindows(kDrawNormal);
        return;
    }
    // Only the command just recorded is taken back, never an earlier one.
    if (recorded && undo->TopUndoCmd() == recorded) UNDO_UndoCmd(1);
    shell->DrawAllWindows(kDrawNormal);
}
