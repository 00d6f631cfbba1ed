// Hatching the selection: restyling selected hatches and hatching closed, coplanar curves, the
// Pen menu's two hatch items and the section views' hatches.

#include "interaction/dialogs/xhatchdlg.h"

#include "display/views/rendermodes.h"
#include "foundation/base/kvolist.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/xhatchpalette.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/hatchuio.h"
#include "model/annotations/group.h"
#include "model/curves/curveutil.h"
#include "model/entities/entlist.h"
#include "model/entities/entselect.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/modeler/prof_builder.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/menubar.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr short kPenMenu = 134;
constexpr short kHatchSelectionItem = 13;
constexpr unsigned kNothingToHatch = kStr2957_SelectClosedCurvesOr;

short CurrentUnit() {
    return prefs && prefs->m_units ? prefs->m_units->m_unitType : 1;
}

// A record that selects its entity as a whole, usable by the hatch: a click on an outline
// (a segment pick) selects it whole; an entity with some of its points selected is left alone.
EntData* WholeSelection(SelectInfoStruct const& r) {
    EntData* e = r.entity;
    return e && e->m_numSelectPIds == 0 && e->CheckFlags() ? e : nullptr;
}

void Message(unsigned id) {
    SYS_AlertDialog(1, SS_Text(id).c_str(), SS_Text(kStr2948_CrossHatch).c_str());
}

// Whether the layout of settings at a scale (inches) over the curves stays within the most lines
// a hatch may ask for.
bool LayoutBounded(kvoList& curves, HatchClass::HatchStruct const& settings, double scale) {
    Pt3D lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
    for (long i = 0; i < curves.Qty(); ++i) {
        Pt3D a, b;
        static_cast<EntData*>(curves.Data(i))->GetExtents(0, &a, &b);
        lo = Pt3D(std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z));
        hi = Pt3D(std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z));
    }
    const double size = (hi - lo).length();
    if (!(size >= 0) || !std::isfinite(size)) return false;
    for (HatchLayer const& l : settings.layers) {
        const double step = l.LayerHeight * std::fabs(scale);
        if (!(step > 0)) return false;
        const double lines = size / step * std::max<double>(1, l.LineCnt);
        if (!(lines <= kXHatchMaxLines)) return false;
    }
    return true;
}

short MenuAction(unsigned a, unsigned b) {
    if (a == 99 && b == 99) {
        XHATCH_DestroyPalette();
        return 1;
    }
    xhatchdlg_InitDefHatch(nullptr);
    if (a == 0) {
        XHATCH_ShowPalette();
    } else if (a == 1) {
        // Without a default pattern the hatch tool links an empty hatch to the selection, to be
        // given its pattern later.
        // The default's scale is held in inches; the apply takes it in the current unit.
        if (xhd_DefHatch.specName[0])
            xhd_Apply(gSelect, UNIT_ConvertTo(xhd_DefHatch.scale, CurrentUnit()),
                      xhd_DefHatch.rotation, xhd_DefHatch, 1);
        else
            HATCH_CurvesUIO();
    }
    return 1;
}

// Whether the selection may hold an entity the hatch takes: a curve, a polyline or a group. A
// census that saw none of them spares the walk over every record (a drawing's worth of deleted
// lines after a Redo).
bool MayHoldHatchable() {
    for (int32_t t : {ENT_POLY, ENT_LINE, ENT_CIRCLE, ENT_CONIC, ENT_SPLINE, ENT_ELLIPSE,
                      ENT_ACURVE, ENT_BSPL, ENT_GROUP})
        if (ENTSEL_CensusMayHold(t)) return true;
    return false;
}

void SetMenuFromSelects(short mode) {
    short on = 0;
    if (mode == 1 && gSelect && gSelect->count > 0 && MayHoldHatchable())
        for (long i = 0; i < gSelect->count && !on; ++i)
            on = HatchClass::IsHatchableEnt(WholeSelection(gSelect->records[i])) ? 1 : 0;
    if (menuBar) menuBar->EnableItem(kPenMenu, kHatchSelectionItem, on);
}

} // namespace

short xhd_Apply(SelectClass* selection, double scale, double rotation,
                HatchClass::HatchStruct const& settings, short newOnly) {
    if (!selection || !thelist) return 0;
    ENTSEL_NotifySelect(1);
    // A clip left by an earlier drawing (a drawing view's frame) would cut the hatches drawn here.
    if (globals && globals->m_curWindow >= 0) SYS_2DWinClip(globals->m_curWindow, -1, -1, -1, -1);
    const double inches = UNIT_ConvertFrom(scale, CurrentUnit());
    bool opened = false;
    auto open = [&] {
        if (!opened && undo) opened = undo->InitList(SS_Text(kStr2195_Hatch).c_str(), 1) != 0;
    };
    short result = 0;
    kvoList curves;
    for (long i = 0; i < selection->count; ++i) {
        EntData* e = WholeSelection(selection->records[i]);
        if (!e) continue;
        if (e->m_flags.type == ENT_HATCH) {
            if (newOnly) continue;
            auto* h = static_cast<HatchClass*>(e);
            // The wider erase also takes the highlight of the selected hatch away.
            h->DrawAllWindows(kDrawEraseOutline);
            open();
            h->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
            *h = settings;
            h->SetScale(inches, 1);
            h->SetRotation(rotation);
            h->Regen();
            h->DrawAllWindows(kDrawInvalidate);
            result = 1;
        } else if (HatchClass::IsHatchableEnt(e)) {
            if (e->m_flags.type == ENT_GROUP) {
                kvoList members;
                GROUP_Expand(e, &members, 1, nullptr);
                for (long k = 0; k < members.Qty(); ++k)
                    if (auto* m = static_cast<EntData*>(members.Data(k));
                        m && m->ClassType() == ENT_CLASS_CURVE)
                        curves.Add(m);
            } else {
                curves.Add(e);
            }
        }
    }
    if (result && curDrawView) curDrawView->Repaint(RenderOptions.nowMode, 1, 1, nullptr);
    if (curves.Qty() == 0) {
        if (!result) Message(kNothingToHatch);
    } else if (!CURVE_CheckForSamePlane(&curves, 1)) {
        Message(curves.Qty() == 1 ? 5369 : 2947);
    } else if (!PROF_CheckCurvesClosed(&curves, nullptr)) {
        if (auto* ask = XHATCHDLG_Hooks().askShowCurveGaps) ask(&curves);
    } else if (CURVE_CheckForOverlaps(&curves, 1)) {
        Message(2949);
    } else if (!LayoutBounded(curves, settings, inches)) {
        // A layer height near 0 over a large region would lay out lines without end.
        Message(2944);
    } else if (auto* hatch = new (std::nothrow) HatchClass(settings)) {
        hatch->m_flags.SetSubType(HATCH_LINKED);
        hatch->SetScale(inches, 1);
        hatch->SetRotation(rotation);
        for (long k = 0; k < curves.Qty(); ++k)
            hatch->AddCurve(static_cast<EntData*>(curves.Data(k)));
        open();
        thelist->Insert(hatch);
        hatch->Regen();
        hatch->DrawAllWindows(kDrawNormal);
        hatch->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        selection->DeSelect(1);
        selection->SelectOne(hatch, 0, 1, 1);
        result = 1;
    }
    if (opened) undo->CloseList();
    ENTSEL_NotifySelect(2);
    return result;
}

EntData* XHATCHDLG_CreateCurvesHatch(kvoList* curves, unsigned char subtype, double scale) {
    if (!curves || curves->Qty() == 0 || !thelist) return nullptr;
    xhatchdlg_InitDefHatch(nullptr);
    auto* hatch = new (std::nothrow) HatchClass(xhd_DefHatch);
    if (!hatch) return nullptr;
    hatch->SetScale(scale, 1);
    hatch->m_flags.SetSubType(subtype);
    thelist->Insert(hatch);
    for (long i = 0; i < curves->Qty(); ++i)
        LINK_AddPCLink(static_cast<EntData*>(curves->Data(i)), hatch, LINK_HATCH, 0,
                       LINK_CLASS_LOOSE);
    hatch->Regen();
    return hatch;
}

void XHATCHDLG_Install() {
    XHATCHDLG_HookSet& hooks = XHATCHDLG_Hooks();
    hooks.menuAction = MenuAction;
    hooks.setMenuFromSelects = SetMenuFromSelects;
    hooks.update = XHATCH_UpdatePalette;
    hooks.createCurvesHatch = XHATCHDLG_CreateCurvesHatch;
}
