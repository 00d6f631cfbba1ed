// The dimension palette's tools: its four options make radius and diameter dimensions (outside
// radius, inside radius, outside diameter, inside diameter) on the curve clicked.
#include "app/dimentools.h"

#include "modeling/base/globals/globals.h"
#include "modeling/base/istring/istring.h"
#include "modeling/cad_entities/core/drawmodes.h"
#include "modeling/cad_entities/core/entlist.h"
#include "modeling/cad_entities/core/linkmgr.h"
#include "modeling/dimensions/dimendefaults.h"
#include "modeling/dimensions/ndimradial.h"
#include "modeling/macfiles/sys_appflags.h"
#include "modeling/ui/events/events.h"
#include "modeling/ui/popup.h"
#include "modeling/ui/snap/smartcursor.h"
#include "modeling/undo/undo.h"

#include <iterator>
#include <new>

namespace {

// The dimension palette (the tools palette's Dimension fly-out) and the undo name of new
// dimensions.
constexpr short kDimensionPalette = 8;
constexpr unsigned kDimensionLabel = 480;

constexpr unsigned char kKinds[] = {kDimSubRadius, kDimSubRadiusLeader, kDimSubDiameter,
                                    kDimSubDiameterLeader};

bool Measurable(EntData const* e) {
    return e && !e->m_flags.deleted &&
           (e->m_flags.type == ENT_CIRCLE || e->m_flags.type == ENT_ELLIPSE);
}

void MakeRadial(EntData* curve, Pt3D const& at, unsigned char kind) {
    auto* d = new (std::nothrow) RadialDimen(&gDimenData);
    if (!d) return;
    d->m_flags.SetSubType(kind);
    d->SetText(kind == kDimSubDiameter || kind == kDimSubDiameterLeader ? gDiaDimStr : gRadDimStr);
    d->AssignPts(&at, 1);
    DIMSetDimensionLayer(d);
    if (!LINK_AddPCLink(curve, d, kDimLinkRadial, 0, 1) || !d->Regen()) {
        LINK_RemoveLinks(d, 0, 1);
        delete d;
        return;
    }
    thelist->Insert(d);
    d->DrawAllWindows(kDrawNormal);
    if (undo) {
        undo->InitList(SS_Text(kDimensionLabel).c_str(), 1);
        d->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
    }
}

} // namespace

void APP_DimensionTools() {
    PopUpClass* palette = nullptr;
    POPUP_GetPopup(kDimensionPalette, &palette);
    SCData& snap = EVT_Snap();
    while (!NewOption) {
        short option = 0, sub = 0;
        if (palette) palette->GetCurOption(&option, &sub);
        if (option < 0 || option >= short(std::size(kKinds))) option = 0;
        // Points snap onto curves, so that the click names the curve it is on.
        snap.SetMaskOnOnly(-3, 0);
        Pt3D p;
        long n = 1;
        short button = 0;
        const bool click = EVT_GetModelPts(&n, &p, 1, &button, 0, nullptr) && !NewOption;
        snap.UpdateInternalMasks();
        if (!click || !thelist) continue;
        EntData* e = snap.GetSnapEntity();
        if (Measurable(e)) MakeRadial(e, p, kKinds[option]);
    }
}
