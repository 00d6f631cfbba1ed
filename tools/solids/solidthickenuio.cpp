// The thicken tool: a modeler surface, a text or picked faces of a solid made a solid of the
// remembered thickness, its quick bar of that thickness, and the Option-key side cycle that it
// shares with the thin extrusion.
#include "display/windows/window.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_beep.h"
#include "foundation/toolstore/families.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/promptbar.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/solids/solidsubtypes.h"
#include "model/undo/undo.h"
#include "platform/dialogs/msgbox.h"
#include "tools/solids/primitiveuio.h"
#include "tools/solids/solidcrvuio.h"
#include "tools/solids/solidprofiletools.h"
#include "tools/solids/soliduio_profiletools.h"
#include "tools/solids/soliduio_quickbar.h"

namespace {
// The solid tools' sizes: the store's record of the family.
SolidOptions& solids = STORE_Families().solids;
} // namespace

namespace {

void LoadThickness() {
    const primuio::Field f[1] = {{1054, QB_LENGTH, solids.gThickness}};
    primuio::Load(f, 1);
}

long FaceCount(SolidClass* s) {
    return s->data.FaceIds ? s->data.FaceIds->Qty() : 0;
}

// One thicken solid of the picked record: inserted, linked below the source and regenerated;
// null (delete pending) when it did not regenerate.
SolidClass* Thicken(SelectInfoStruct const& picked) {
    EntData* source = picked.entity;
    auto* solidSource = dynamic_cast<SolidClass*>(source);
    auto* thick = new (std::nothrow) SolidClass;
    if (!thick || !thelist) {
        delete thick;
        return nullptr;
    }
    thick->m_flags.SetSubType(242);
    thick->data.D1 = solids.gThickness;
    if (solidSource) {
        const long faces = picked.pickIds ? picked.pickCount : 0;
        // The whole solid when every face (or none in particular) was picked.
        thick->data.RefId1 = faces == 0 || faces == FaceCount(solidSource) ? -1 : picked.pickIds[0];
    }
    if (!thelist->Insert(thick)) {
        delete thick;
        return nullptr;
    }
    LINK_AddPCLink(source, thick, LINK_SOLID_THICKEN, 0,
                   solidSource ? LINK_CLASS_FEATURE : LINK_CLASS_NORMAL);
    return proftool::RegenNew(thick) ? thick : nullptr;
}

} // namespace

void SOLIDThickenUIO() {
    LoadThickness();
    QBAR_Activate(&QBThickenSurface, 1);
    if (globals) globals->SetExecuteWhenOptionHit(&ThinOptionCallback);
    SelectStruct request = ENTSEL_Filter();
    request.pickFlags = 4;
    request.allowExtend = 0;
    // What the quick bar keeps selected is no pick of the next pass.
    request.usePreselection = 0;
    ENTSEL_SetMask(request.typeMask, ENT_ASURF, 3);
    ENTSEL_SetMask(request.typeMask, ENT_SOLID, 1);
    ENTSEL_SetMask(request.typeMask, ENT_TEXT, 1);
    while (!NewOption && gSelect) {
        proftool::Prompt(1056);
        if (!gSelect->GetSelect(request, 1, false) || gSelect->count == 0 ||
            !gSelect->records[0].entity) {
            if (proftool::Dry()) break;
            continue;
        }
        SelectInfoStruct const& picked = gSelect->records[0];
        EntData* source = picked.entity;
        auto* solidSource = dynamic_cast<SolidClass*>(source);
        if (SolidClass* thick = Thicken(picked)) {
            proftool::Open(1055, 1);
            if (solidSource) {
                SOLIDU_PushDownLinksFonts(solidSource, thick);
                source->DrawAllWindows(kDrawErase);
                solidSource->Undo(UNDO_FLAG, UNDO_FLG_CONSUME);
            }
            proftool::RecordAdded(thick);
            proftool::Close();
            thick->DrawAllWindows(kDrawNormal);
            QBAR_Hilite(thick);
        } else {
            SYS_AlertDialog(3, SS_Text(kStr5179_ThickenedSolidCannotBe).c_str(),
                            SS_Text(kStr5180_Thicken).c_str());
        }
        gSelect->DeSelect(1);
        if (proftool::Dry()) break;
    }
    if (Prompt) Prompt->Remove();
    QBAR_Activate(nullptr, 1);
    if (globals) globals->SetExecuteWhenOptionHit(nullptr);
}

void QBThickenSurface(char fields[][255], unsigned char const*, unsigned char, short flag) {
    double v = 0;
    primuio::Read(fields, 1, &v);
    if (v == 0) {
        SYS_Beep(1);
        return;
    }
    solids.gThickness = v;
    if (flag) return;
    auto* s = dynamic_cast<SolidClass*>(QBAR_ModifyEnt(1));
    if (!s || s->m_flags.subtype != kSolidThicken) return;
    SOLIDUIO_ChangeSolid(
        s, kStr1055_Thicken, [](SolidClass* solid, void*) { solid->data.D1 = solids.gThickness; },
        nullptr);
}

short ThinOptionCallback(short key) {
    if (key != 0 || !globals || globals->m_optionKey != -1) return 1;
    auto* s = dynamic_cast<SolidClass*>(QBAR_ModifyEnt(1));
    if (!s) return 1;
    // The solid stays the quick bar's entity without being selected again: a selection made
    // while the tool waits for a pick would be taken as that pick.
    SOLIDUIO_ChangeSolid(
        s, kStr4606_FlipTrimSide,
        [](SolidClass* solid, void*) {
            short& side = solid->data.S1;
            if (side == 0 || side == 1)
                side = 2;
            else if (side == 2)
                side = 3;
            else if (side == 3)
                side = 1;
        },
        nullptr);
    return 1;
}
