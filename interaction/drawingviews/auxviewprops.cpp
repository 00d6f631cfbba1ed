// The properties of a drawing view (pop-up item 1): the dialog filled from the view, and its
// changes applied as one undo step, regenerating only when a change needs it.
#include "interaction/drawingviews/auxviewtools.h"

#include "foundation/entities/drawmodes.h"
#include "foundation/strings/istring.h"
#include "foundation/system/sys_beep.h"
#include "interaction/dialogs/auxpropsdlg.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/entutil.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/views/renderoptions.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr unsigned kStrUndoProps = 3391;

// Display modes 2 to 6 form one family here: a switch between two of them, such as 2 to 6, is
// stored without forcing a regeneration, while 7 to 2 forces one.
bool Shaded(unsigned mode) {
    return mode >= 2 && mode <= 6;
}
// A narrower family than Shaded, tested on shadedMode: 4 and 6 are left out, so 2 to 5 needs no
// regeneration but 2 to 4 does.
bool LightShaded(unsigned mode) {
    return mode == 2 || mode == 3 || mode == 5;
}
// Folds modes 35 and 36 into 7. It is applied to the dialog's answers and not to the stored modes,
// so a view that still stores 35 is seen as changed, rewritten to 7 and regenerated.
unsigned Plain(unsigned mode) {
    return mode == 35 || mode == 36 ? 7 : mode;
}

} // namespace

void AUXVIEW_EditProperties(AuxViewClass* view) {
    ViewClass* sheet = curDrawView;
    if (!view || !sheet || !view->m_pts || view->NumDefPts < 2) return;
    AuxViewData& d = view->Data();
    const unsigned char sub = view->m_flags.IsSubType(255);
    const bool section = sub == kAuxViewSection || sub == kAuxViewAlignedSection;
    // Both corners are copied into sheet view coordinates. The copies stay untouched while the
    // dialog runs and serve later as the baseline that tells whether the frame was edited.
    Pt3D p0 = view->m_pts[0], p1 = view->m_pts[1];
    sheet->ModToView(1, &p0, 0);
    sheet->ModToView(1, &p1, 0);
    kvoAuxPropsDlgC v(0, 1);
    char name[256] = {};
    view->GetName(name, short(sizeof name));
    v.SetName(name);
    v.nameEditable = section ? 0 : 1;
    v.scale = view->Scale();
    v.x1 = p0.x, v.x2 = p1.x, v.y1 = p0.y, v.y2 = p1.y;
    v.clearBackground = d.eraseBackground ? 0 : 1;
    v.showFrame = d.drawFrame, v.showName = d.drawName, v.showScale = d.drawScale;
    // The dash is stored in model units but edited at its length on the sheet: 0.25 at scale 2
    // shows as 0.5. The way back divides by the new scale, so changing only the scale keeps the
    // sheet length and alters the stored dash.
    v.dashLength = d.hiddenDash * d.scale;
    v.sectionShown = sub == kAuxViewSection;
    v.sectionHatch = d.sectionHatch, v.sectionOnly = d.sectionOnly;
    v.flatten = d.flatten;
    v.manualRegen = d.manualRegen ? 1 : 0;
    v.simplify = d.simplifyCurves ? 1 : 0;
    v.renderMode = d.displayMode, v.shadeMode = unsigned(d.shadedMode);
    v.lineMode = d.wireframeMode;
    for (int k = 0; k < 5; ++k)
        v.penStyles[k] = d.penStyles[k] == 255 ? 1u : d.penStyles[k];
    const bool detail = sub == kAuxViewDetail;
    if (detail) {
        v.DisableControl(kvoAuxPropsDlgC::kFlatten);
        v.DisableControl(kvoAuxPropsDlgC::kSimplify);
        for (unsigned k = 0; k < 5; ++k)
            v.DisableControl(kvoAuxPropsDlgC::kPenStyle1 + k);
    }
    if (v.Manage() != 1) return;
    // The dialog refuses such a scale; a scripted answer may still bring one.
    if (!(v.scale > 1e-6) || !std::isfinite(v.scale)) {
        // Nothing has been written and no undo step opened yet, so the view stays as it was. The
        // negated comparison also catches NaN.
        SYS_Beep(1);
        return;
    }
    unsigned displayMode = Plain(v.renderMode), wireframeMode = Plain(v.lineMode);
    // The view is recorded before the first field below is written; recorded later, the step would
    // hold values that were already changed.
    if (undo) {
        undo->InitList(SS_Text(kStrUndoProps).c_str(), 1);
        view->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        undo->CloseList();
    }
    // R: regenerate; K: keep spareFlag during the regeneration. R gathers every change that
    // needs a regeneration.
    bool R = false, K = true;
    d.eraseBackground = v.clearBackground ? 0 : 1;
    d.drawFrame = v.showFrame ? 1 : 0;
    d.drawName = v.showName ? 1 : 0;
    d.drawScale = v.showScale ? 1 : 0;
    if (v.nameEditable) view->SetName(v.GetName(nullptr, 0));
    // Switching the hatch off has to remove the hatches an earlier regeneration left: dependent
    // children of type ENT_HATCH with subtype 4. Their links are cut before they are marked
    // deleted and erased. Switching it on needs only the regeneration.
    if (section && v.sectionHatch != d.sectionHatch) {
        d.sectionHatch = v.sectionHatch;
        if (!v.sectionHatch) {
            kvoList hatches;
            view->GetChildren(LINK_AUXVIEW_VIEWDEPEND, &hatches);
            for (long i = 0; i < hatches.Qty(); ++i) {
                auto* h = static_cast<EntData*>(hatches.Data(i));
                if (!h || h->m_flags.type != ENT_HATCH || h->m_flags.IsSubType(255) != 4) continue;
                LINK_RemoveLinks(h, 0, 0);
                h->m_flags.deleted = 2;
                h->DrawAllWindows(kDrawErase);
            }
        }
        R = true;
    }
    if (v.sectionOnly != d.sectionOnly) d.sectionOnly = v.sectionOnly, R = true;
    if (v.flatten != d.flatten) d.flatten = v.flatten, R = true;
    if (int(d.manualRegen) != v.manualRegen) d.manualRegen = v.manualRegen;
    if (displayMode != d.displayMode) {
        if (!(Shaded(d.displayMode) && Shaded(displayMode))) R = true;
        d.displayMode = static_cast<unsigned short>(displayMode);
        K = false;
    }
    if (v.shadeMode != unsigned(d.shadedMode)) {
        if (!(LightShaded(unsigned(d.shadedMode)) && LightShaded(v.shadeMode))) R = true;
        d.shadedMode = static_cast<short>(v.shadeMode);
        K = false;
    }
    if (wireframeMode != d.wireframeMode) {
        d.wireframeMode = static_cast<unsigned short>(wireframeMode);
        R = true, K = false;
    }
    if (v.simplify != int(d.simplifyCurves)) d.simplifyCurves = v.simplify, R = true;
    if (v.dashLength / v.scale != d.hiddenDash) view->UpdateHiddenDash(v.dashLength / v.scale);
    if (v.x1 != p0.x || v.x2 != p1.x || v.y1 != p0.y || v.y2 != p1.y) {
        // The window is in model units: sheet displacements are divided by the scale.
        const double s = d.scale;
        // A frame sized by hand gives up shrinkAfterRegen. The first corner drives winXMin and
        // winYMax, the second winXMax and winYMin. At scale 0.5, moving x2 by 10 on the sheet
        // moves winXMax by 20. The divisor is still the old scale, because the new one is applied
        // further down.
        d.shrinkAfterRegen = 0;
        d.winXMin += (v.x1 - p0.x) / s;
        d.winXMax += (v.x2 - p1.x) / s;
        d.winYMin += (v.y2 - p1.y) / s;
        d.winYMax += (v.y1 - p0.y) / s;
        sheet->ViewToMod(v.x1, v.y1, p0.z, &view->m_pts[0].x, &view->m_pts[0].y, &view->m_pts[0].z);
        sheet->ViewToMod(v.x2, v.y2, p1.z, &view->m_pts[1].x, &view->m_pts[1].y, &view->m_pts[1].z);
        R = true;
    }
    if (!detail)
        for (int k = 0; k < 5; ++k) {
            // The dialog's style 1 is stored as 255, the reverse of the mapping used when the
            // dialog was filled. Without it an untouched pen would count as changed.
            const int stored = v.penStyles[k] == 1 ? 255 : int(v.penStyles[k]);
            if (stored != d.penStyles[k]) {
                d.penStyles[k] = static_cast<unsigned char>(stored);
                R = true, K = false;
            }
        }
    const bool rescale = v.scale != d.scale;
    if (rescale) {
        // This call takes both the new and the old scale, so it must come before Scale() replaces
        // the old one.
        if (globals && globals->m_curWindow > 0)
            ENTU_ApplyInverseScale(view->m_flags.entityId, v.scale, d.scale);
        view->Scale(v.scale);
    }
    // spareFlag is cleared just for this regeneration when a mode or pen changed, then put back,
    // so the setting itself survives the edit.
    if (rescale || R) {
        const unsigned char spare = d.spareFlag;
        if (!K) d.spareFlag = 0;
        AUXVIEW_UpdateWindowFrame(view);
        view->Regen();
        d.spareFlag = spare;
    }
    // Runs even without a regeneration, since the frame, name and background switches change only
    // how the view is drawn.
    if (curDrawView) curDrawView->Repaint(RenderOptions.staticMode, 1, 1, nullptr);
}
