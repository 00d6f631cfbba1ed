// The drawing wizard and the page origin's drag.
#include "interaction/drawingviews/drawwiz.h"

#include "display/views/viewdecor.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/istring.h"
#include "foundation/ui/prompt.h"
#include "foundation/units/units.h"
#include "interaction/filemgr/fileopen.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "model/annotations/group.h"
#include "model/annotations/text.h"
#include "model/dialogs/drawsize.h"
#include "model/drafting/auxview.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_appflags.h"
#include "platform/system/sys_draw2d.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr unsigned kStrViewStatus = 3739, kStrLayerBase = 3740, kStrSelectFirst = 3741,
                   kStrMaking = 3744, kStrUndoWizard = 3745, kStrDone = 3746, kStrNoLayout = 3747,
                   kStrNoLayoutTitle = 3748;
constexpr short kTopView = 3;

// The entities after the marker (all of them for a null marker).
std::vector<EntData*> After(EntData* marker) {
    // Returns a copied list, so callers may change entities while looping. The marker itself is
    // left out: with A, B, C and marker B the result is C alone. A marker that is not in the list
    // gives an empty result.
    std::vector<EntData*> out;
    if (!thelist) return out;
    bool on = marker == nullptr;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        if (on && el->Data()) out.push_back(el->Data());
        if (el->Data() == marker) on = true;
    }
    return out;
}

// Entities coloured exactly like the background would not show against it, so they take the
// foreground colour.
void ForegroundForBackground(EntData* marker) {
    if (!prefs || !prefs->m_color) return;
    const RGB8 back = prefs->m_color->GetBackground(), fore = prefs->m_color->GetForeground();
    for (EntData* e : After(marker))
        if (e->Color() == back) e->Color(fore);
}

// A group counts as a model when its expansion holds at least one solid or surface.
bool IsModel(EntData* e) {
    const short t = e->m_flags.type;
    if (t == ENT_SOLID || t == ENT_ASURF) return true;
    if (t != ENT_GROUP) return false;
    kvoList members;
    GROUP_Expand(e, &members, 1, nullptr);
    for (long i = 0; i < members.Qty(); ++i)
        if (auto* m = static_cast<EntData*>(members.Data(i)))
            if (m->m_flags.type == ENT_SOLID || m->m_flags.type == ENT_ASURF) return true;
    return false;
}

// Links the visible, selected entities that belong to no group or other view. A solid is
// represented by its history container when it has one, so the link goes to the container and not
// to the solid inside. Selected entities of other kinds are passed over.
void LinkSelection(AuxViewClass* view) {
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || e == view) continue;
        FlagData const& f = e->m_flags;
        if (f.deleted || !f.shown || !f.selected || f.membership || f.ownerViewId) continue;
        if (f.type == ENT_SOLID) {
            SolidClass* h = SOLIDU_GetHistoryContainer(static_cast<SolidClass*>(e), 1);
            LINK_AddPCLink(h ? h : e, view, LINK_AUXVIEW_PARENT, 0, 2);
        } else if (IsModel(e) || e->ClassType() == 1 || f.type == ENT_MESH) {
            LINK_AddPCLink(e, view, LINK_AUXVIEW_PARENT, 0, 2);
        }
    }
}

} // namespace

// Dividing by the scale keeps the dash the same length on the sheet: a base length of 1 at scale
// 0.5 gives 2 in model units. A scale of zero or less returns the base length undivided. Units not
// listed use 1.
double DRAWWIZ_HiddenDash(short unit, double scale) {
    double u = 1.0;
    switch (unit) {
    case 2:
    case 3:
    case 5:
    case 8:
        u = UNIT_ConvertFrom(1, unit);
        break;
    case 4:
        u = UNIT_ConvertFrom(10, unit);
        break;
    case 6:
        u = UNIT_ConvertFrom(0.1, unit);
        break;
    default:
        break;
    }
    return scale > 0 ? u / scale : u;
}

// Replaces a text only when the whole of it equals find; a longer text that merely contains it is
// left alone. The replacement is cut to the text's own buffer.
void ReplaceText(EntData* marker, const char* find, const char* replacement) {
    if (!find || !replacement) return;
    for (EntData* e : After(marker)) {
        if (e->m_flags.deleted || e->m_flags.type != ENT_TEXT) continue;
        auto* t = static_cast<TextClass*>(e);
        if (std::strcmp(t->m_text, find) != 0) continue;
        std::snprintf(t->m_text, sizeof t->m_text, "%s", replacement);
        t->Regen();
    }
}

// Builds the layers, loads the layout after the marker and turns each of its drawing views into a
// model-to-sheet view of the selection. Returns 0 on failure and leaves partial results in place;
// DRAWWIZ_uio, which opened the undo step, takes them back.
short CreateDrawing(EntData* marker, WizClass* wiz, short* count) {
    if (count) *count = 0;
    if (!wiz || !thelist || !layerlist) return 0;
    // Layers are saved before the first one is added, so the step knows the earlier state.
    if (undo) undo->SaveLayers();
    const std::string base = SS_Text(kStrLayerBase);
    char name[300];
    long n = 1;
    // Finds the first number whose parent name is free. The sub-layers reuse it, so if 1 and 2 are
    // taken all four layers end in 3.
    for (; n < 0xFFFF; ++n) {
        std::snprintf(name, sizeof name, "%s %ld", base.c_str(), n);
        if (layerlist->FindByNameUser(name, 1, LAYER_NONE) == LAYER_NONE) break;
    }
    // The parent comes first because its id is needed to place the others below it.
    wiz->parentLayer = layerlist->AddLayerUser(name, 0, 1, 1);
    std::snprintf(name, sizeof name, "%s %ld", "Title Block", n);
    wiz->titleBlockLayer = layerlist->AddLayerUser(name, wiz->parentLayer, 1, 1);
    std::snprintf(name, sizeof name, "%s %ld", "Dimensions", n);
    // Below the parent too, but not registered for removal: undoing the wizard takes the other
    // three and keeps this one, moved up to the parent's place.
    wiz->dimensionsLayer = layerlist->AddLayerUser(name, wiz->parentLayer, 1, 1);
    std::snprintf(name, sizeof name, "%s %ld", "Drawing", n);
    wiz->drawingLayer = layerlist->AddLayerUser(name, wiz->parentLayer, 1, 1);
    if (undo) {
        undo->RemoveLayer(wiz->parentLayer);
        undo->RemoveLayer(wiz->titleBlockLayer);
        undo->RemoveLayer(wiz->drawingLayer);
    }
    layerlist->SetWork(wiz->drawingLayer);
    // A layout that does not read stops the wizard: nothing is isolated or reported as made.
    if (!FILE_OpenTemplate(wiz->layoutName)) return 0;
    ReplaceText(marker, "Company Name", wiz->companyName);
    ReplaceText(marker, "Drawing Title", wiz->drawingTitle);
    // Everything from the layout goes to the title block layer first; the views are moved on to
    // the drawing layer one by one in the loop.
    for (EntData* e : After(marker))
        e->m_flags.layerId = wiz->titleBlockLayer;
    ForegroundForBackground(marker);
    std::vector<AuxViewClass*> views;
    for (EntData* e : After(marker))
        if (AuxViewClass* v = AUXVIEW_Cast(e); v && !v->m_flags.deleted) views.push_back(v);
    ForegroundForBackground(marker);
    // One more than the number of views, because the status starts at step 2: three views give a
    // count of 4 and steps 2, 3 and 4.
    if (count) *count = short(views.size() + 1);
    VIEW_Change(5);
    bool ok = true;
    // Stops at the first view that fails to regenerate, and the failure is passed on as the
    // result.
    for (size_t i = 0; i < views.size() && ok; ++i) {
        AuxViewClass* v = views[i];
        ViewClass* own = v->OwnView();
        if (!own) continue;
        short id = 0;
        char orientation[256] = {};
        VIEW_GetViewIdName(own->eyePt, own->refPt, own->upPt, &id, orientation);
        // An id of 0 means the direction matches no known view, so the name from the layout stays.
        if (id) v->SetName(orientation);
        const std::string status = SS_Text(kStrViewStatus) + " " + orientation;
        v->m_flags.SetSubType(kAuxViewModelToSheet);
        AuxViewData& d = v->Data();
        // The layout's own scale is multiplied, not replaced: 0.5 with a factor of 2 gives 1. The
        // dash below reads the scale back, so it must be computed after this.
        v->Scale(v->Scale() * (wiz->useLayoutSettings ? 1.0 : wiz->scaleFactor));
        d.eraseBackground = d.drawName = d.drawFrame = 0;
        d.displayMode = static_cast<unsigned short>(wiz->viewMethod);
        d.shadedMode = static_cast<short>(wiz->viewShadedMode);
        d.wireframeMode = static_cast<unsigned short>(wiz->viewWireframeMode);
        own->auxView = 1;
        d.hiddenDash = DRAWWIZ_HiddenDash(UNIT_GetDefUnits(), v->Scale());
        d.flatten = 1;
        if (wiz->useWizardPens)
            for (int k = 0; k < 5; ++k)
                d.penStyles[k] = static_cast<unsigned char>(
                    wiz->viewPenStyles[k] == 1 ? 255 : wiz->viewPenStyles[k]);
        v->m_flags.layerId = wiz->drawingLayer;
        PROMPT_ShowStatus(1, status.c_str(), count ? *count : 0, 1, long(i + 2));
        // The models must be linked before Regen(), which builds the view from its parents.
        LinkSelection(v);
        if (v->Regen()) {
            v->CenterObjects(0);
            if (d.shrinkAfterRegen) v->ShrinkView();
        } else {
            ok = false;
        }
        if (wiz->fitToFrames) {
            v->ZoomExtents(0.85);
            v->CalcExtents(17);
        }
    }
    // Isolation comes first and the other wizard layers are switched on after it; in the reverse
    // order isolation would hide them again.
    layerlist->IsolateLayer(wiz->drawingLayer, 20);
    layerlist->SetVisible(wiz->parentLayer, 1);
    layerlist->SetVisible(wiz->titleBlockLayer, 1);
    layerlist->SetVisible(wiz->dimensionsLayer, 1);
    return ok ? 1 : 0;
}

void DRAWWIZ_uio() {
    WizClass wiz;
    NewOption = 0;
    EntListElement* last = thelist ? thelist->GetLast() : nullptr;
    // The last entity before the wizard adds anything. After() later uses it to tell new entities
    // from old ones; in an empty drawing it is null and all entities count as new.
    EntData* marker = last ? last->Data() : nullptr;
    if (ENTSEL_GetFlagCount(1) == 0) {
        PROMPT_Message(4, 2, SS_Text(kStrSelectFirst).c_str());
        return;
    }
    if (!DLG_DrawWiz(wiz) || !undo) return;
    PROMPT_ShowStatus(1, SS_Text(kStrMaking).c_str(), 6, 1, 0);
    // One list spans the view change, the layers and the new entities, so a single undo removes
    // the whole drawing. CreateDrawing adds its layer records to this open list.
    undo->InitList(SS_Text(kStrUndoWizard).c_str(), 1);
    undo->SaveView();
    VIEW_SetCurview(1, kTopView, "NULL");
    short count = 0;
    const short ok = CreateDrawing(marker, &wiz, &count);
    PROMPT_ShowStatus(1, SS_Text(kStrDone).c_str(), count, 1, count);
    // New entities are registered even when the wizard failed, since the undo at the end relies on
    // these records to clear them away.
    for (EntData* e : After(marker))
        e->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    undo->CloseList();
    // Deselects only now, because LinkSelection reads the selected flags while the views are made.
    if (gSelect) gSelect->DeSelect(1);
    PROMPT_ClearStatus(1);
    if (ok) {
        LAYER_NotifyChange(8, 0);
        VIEW_SetCurview(1, kTopView, "NULL");
        if (curDrawView) curDrawView->Change(25);
    } else {
        SYS_AlertDialog(1, SS_Text(kStrNoLayout).c_str(), SS_Text(kStrNoLayoutTitle).c_str());
        // Needs the list closed above: it runs the step just recorded to take back the partial
        // drawing.
        UNDO_UndoCmd(1);
    }
}

// Returns 0 when the press is not for the origin: no visible border, no current view, or more than
// 3 window units away on either axis. After a drag it returns 1.
short DRAW_MoveOriginDrag(short x, short y) {
    DrawSizeProps* page = globals ? globals->m_pageProps : nullptr;
    if (!page || !page->showBorder || !curview) return 0;
    short ox = 0, oy = 0;
    curview->ViewToWin(page->origin.x, page->origin.y, 0.0, &ox, &oy);
    if (std::abs(x - ox) > 3 || std::abs(y - oy) > 3) return 0;
    Pt3D prev;
    bool first = true;
    short button = 1;
    while (button && !NewOption) {
        short wx = x, wy = y, window = 0;
        EVT_GetMouse(&wx, &wy, nullptr, &button, 0, &window);
        Pt3D p;
        curview->WinToMod(wx, wy, &p.x, &p.y, &p.z);
        // A mouse that has not moved is skipped, which avoids needless redraws. Both points are in
        // model coordinates, so prev is stored before p is converted below.
        if (!first && std::fabs(p.x - prev.x) <= 1e-6 && std::fabs(p.y - prev.y) <= 1e-6 &&
            std::fabs(p.z - prev.z) <= 1e-6)
            continue;
        first = false;
        prev = p;
        // The border is drawn once at the old origin to remove it and once at the new one to show
        // it. Both calls need the same pen mode, and the origin must change between them; the
        // normal mode returns afterwards.
        G2D_pendrawmode(2, 1, 1);
        VIEW_DrawBorder(*curview, -2);
        curview->ModToView(1, &p, 0);
        page->origin.x = p.x;
        page->origin.y = p.y;
        VIEW_DrawBorder(*curview, -2);
        G2D_pendrawmode(1, 1, 1);
    }
    curview->Change(1000);
    return 1;
}
