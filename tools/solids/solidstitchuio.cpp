// The solid-from-surfaces tool: picked surfaces, meshes, solids and groups stitched into one
// solid, kept only when it closes; Alt opens the stitching options.

#include "display/windows/window.h"
#include "foundation/base/kvolist.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/stringids.h"
#include "foundation/toolstore/families.h"
#include "interaction/dialogs/stitchoptsdlg.h"
#include "interaction/selection/entsel.h"
#include "model/entities/entlist.h"
#include "model/entities/entutil.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_derived_curves.h"
#include "model/modeler/gei_stitch.h"
#include "model/solids/solid.h"
#include "model/undo/undo.h"
#include "platform/dialogs/msgbox.h"
#include "tools/solids/solidtrimuio.h"
#include "tools/solids/solidtrimuio_util.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {
// The solid tools' sizes: the store's record of the family.
SolidOptions& solids = STORE_Families().solids;
} // namespace

namespace {

using trimuio::Dry;
using trimuio::Prompt1;
using trimuio::Text;

// Given to the new solid in StitchPass before it is linked and regenerated.
constexpr unsigned char kSubStitch = 223;

// Null is turned down here, so Inputs can pass a record's entity untested. The four types match
// the pick mask built in StitchPass; a type added in one place has to be added in the other.
bool IsInput(EntData const* e) {
    if (!e) return false;
    const auto type = e->m_flags.type;
    return type == ENT_MESH || type == ENT_ASURF || type == ENT_SOLID || type == ENT_GROUP;
}

// The selected stitch inputs, in selection order.
std::vector<EntData*> Inputs() {
    // An entity recorded twice is taken once: records A, B, A give A, B, so CheckSelects makes one
    // link per input. With no selection object the list comes back empty.
    std::vector<EntData*> out;
    for (int32_t i = 0; gSelect && i < gSelect->count; ++i)
        if (EntData* e = gSelect->records[i].entity;
            IsInput(e) && std::find(out.begin(), out.end(), e) == out.end())
            out.push_back(e);
    return out;
}

void Alert(short kind, short message) {
    SYS_AlertDialog(kind, Text(message).c_str(), Text(kStr4953_SolidFromSurfaces).c_str());
}

// The free edges and the failing faces' edges of an open result, shown red and selected in a
// command of their own.
void ShowOpenEdges(SolidClass* s) {
    // Both checks gather their curves in one list, read from the solid itself, so this has to run
    // before Drop takes the solid away.
    kvoList curves;
    GEI_GetFreeEdges(s, &curves);
    GEI_CheckBadFaces(s, &curves);
    if (curves.Qty() == 0 || !thelist) return;
    if (undo) undo->InitList(Text(kStr3367_ShowGaps).c_str(), 1);
    for (long i = 0; i < curves.Qty(); ++i) {
        auto* c = static_cast<EntData*>(curves.Data(i));
        // A curve the list refuses has no other owner, so it is deleted here and the loop goes on
        // with the next one.
        if (!thelist->Insert(c)) {
            delete c;
            continue;
        }
        c->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        c->Color(255, 0, 0);
        if (gSelect) gSelect->SelectOne(c, 0, 1, 1);
        c->DrawAllWindows(kDrawNormal);
    }
    if (undo) undo->CloseList();
}

// For a solid that is already in the entity list: its links go first, then it is flagged deleted
// rather than freed, because the list still holds it.
void Drop(SolidClass* s) {
    LINK_RemoveLinks(s, 0, 0);
    s->m_flags.SetDeleted(2);
}

// One pick gives at most one solid. The inputs are linked by CheckSelects(1), Regen stitches them,
// and the pass ends in one of three ways: regeneration fails, the result is closed and kept, or it
// is open and dropped.
void StitchPass() {
    if (!gSelect || !thelist) return;
    Prompt1(1263);
    SelectStruct mask = ENTSEL_Filter();
    ENTSEL_SetMask(mask.typeMask, ENT_ASURF, 3);
    for (short type : {short(ENT_SOLID), short(ENT_GROUP), short(ENT_MESH)})
        ENTSEL_SetMask(mask.typeMask, type, 1);
    mask.countWanted = 1;
    // The open edges a pass leaves selected are no pick for the next one.
    mask.usePreselection = 0;
    if (!gSelect->GetSelect(mask, 1, false) || gSelect->count < 1) return;
    const std::vector<EntData*> inputs = Inputs();
    if (inputs.empty()) return;
    auto* s = new (std::nothrow) SolidClass;
    if (!s) return;
    s->m_flags.SetSubType(kSubStitch);
    // The solid gets its own copies of the settings at this point, after the pick, so options
    // changed while the pick was waiting still count for this solid.
    s->data.S1 = solids.gSimplifyStitch;
    s->data.S4 = solids.gUseTolerantEdges;
    s->data.D1 = solids.gMaxStitchGapSize;
    s->data.D2 = 1.0;
    s->data.D3 = solids.gMaxHealGapSize;
    // The sense is reversed: gCheckVolume on stores 0.0, off stores 1.0.
    s->data.D4 = solids.gCheckVolume ? 0.0 : 1.0;
    // The links exist before the insertion, so the failure branch below has to remove them before
    // it deletes the solid.
    CheckSelects(1, s);
    if (!thelist->Insert(s)) {
        LINK_RemoveLinks(s, 0, 0);
        delete s;
        return;
    }
    s->data.S2 = 1;
    // Cleared before Regen so that a nonzero value afterwards must come from the regeneration; the
    // test below takes it as a closed result.
    s->data.S3 = 0;
    // The new solid carries the flag that consumed inputs get until the result is known to be
    // closed; the closed branch sets it back to 0.
    s->m_flags.membership = 1;
    if (!s->Regen()) {
        Alert(1, 4955);
        Drop(s);
        return;
    }
    if (s->data.S3 != 0) {
        s->m_flags.membership = 0;
        // Opened once the result is known to be closed, so a failed or open stitch adds no solid
        // command. The new solid and its consumed inputs share the command and are undone
        // together.
        if (undo) undo->InitList(Text(kStr1177_SolidFromSurfaces).c_str(), 1);
        s->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        // Mode 2 reads the live selection again, so it must come before the DeSelect below, or it
        // would find no inputs to consume.
        CheckSelects(2, s);
        if (undo) undo->CloseList();
        // The solid takes the finest resolution among its inputs, with 1 as the floor: inputs of
        // 1, 3 and 2 give 3.
        short resolution = 1;
        for (EntData* e : inputs) {
            e->DrawAllWindows(kDrawEraseOutline);
            resolution = std::max(resolution, e->GetResolution());
        }
        s->SetResolution(static_cast<unsigned char>(resolution));
        s->DrawAllWindows(kDrawNormal);
        gSelect->DeSelect(1);
        return;
    }
    // Open: the user may see where it stays open; the solid goes either way.
    const bool show = SYS_AlertDialog(2, Text(kStr4952_StitchedSolidIsNot).c_str(),
                                      Text(kStr4953_SolidFromSurfaces).c_str()) != 0;
    // Cleared before ShowOpenEdges, which selects the red edges; clearing afterwards would lose
    // that selection.
    gSelect->DeSelect(1);
    if (show) {
        Alert(1, 4954);
        ShowOpenEdges(s);
    }
    Drop(s);
}

} // namespace

// StitchPass calls this on both sides of Regen: mode 1 links the inputs to the solid, mode 2
// consumes them once it is kept. Other modes change nothing.
void CheckSelects(short mode, SolidClass* solid) {
    if (!solid) return;
    const std::vector<EntData*> inputs = Inputs();
    if (mode == 1) {
        // Layer and fonts come from the first input selected, so the order of picking matters.
        if (!inputs.empty()) ENTU_CopyLayerFonts(inputs.front(), solid);
        for (EntData* e : inputs)
            LINK_AddPCLink(e, solid, LINK_SOLID_SURFACE, 0,
                           e->m_flags.type == ENT_SOLID ? LINK_CLASS_FEATURE : LINK_CLASS_NORMAL);
    } else if (mode == 2) {
        for (EntData* e : inputs) {
            e->Undo(UNDO_FLAG, UNDO_FLG_CONSUME);
            // With no undo object the flag is set by hand, so the inputs are still marked.
            if (!undo) e->m_flags.membership = 1;
        }
    }
}

// Busy turns away a second key hit while the dialog is open. Every path returns 1, whether or not
// the dialog was shown.
short StitchOptions(short key) {
    static short Busy = 0;
    if (Busy || key != 0 || !globals || globals->m_optionKey != -1) return 1;
    Busy = 1;
    kvoStitchOptsDlgC dialog(0, 1);
    dialog.SetMaxStitchGapSize(solids.gMaxStitchGapSize);
    dialog.SetMaxHealGapSize(solids.gMaxHealGapSize);
    dialog.SetSimplifyToAnalytics(solids.gSimplifyStitch);
    dialog.SetUseTolerantEdges(solids.gUseTolerantEdges);
    dialog.SetVolumeCheck(1);
    // Leaving the dialog without accepting keeps the stored settings as they were.
    if (dialog.Manage()) {
        solids.gMaxStitchGapSize = dialog.GetMaxStitchGapSize();
        solids.gMaxHealGapSize = dialog.GetMaxHealGapSize();
        solids.gSimplifyStitch = dialog.GetSimplifyToAnalytics();
        solids.gUseTolerantEdges = dialog.GetUseTolerantEdges();
        solids.gCheckVolume = dialog.GetVolumeCheck();
    }
    Busy = 0;
    return 1;
}

// The stitch settings start from these values on each run of the tool, so dialog choices last for
// one run.
void SolidSurfaceUIO() {
    if (NewOption) return;
    solids.gCheckVolume = 1;
    solids.gUseTolerantEdges = 1;
    solids.gMaxStitchGapSize = solids.gMaxHealGapSize = 0.1;
    solids.gSimplifyStitch = 0;
    if (globals) {
        globals->m_strokesOn = 0;
        globals->SetExecuteWhenOptionHit(&StitchOptions);
    }
    while (!NewOption && !Quitting) {
        StitchPass();
        if (Dry()) break;
    }
    // Both loop exits lead here, so the option handler does not stay installed for the next tool.
    if (globals) {
        globals->SetExecuteWhenOptionHit(nullptr);
        globals->m_strokesOn = 1;
    }
}
