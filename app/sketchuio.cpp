/*
 * Switches a drawing window in and out of sketch mode and keeps in the shared sketchData what has
 * to come back afterwards. Both ways in, a new sketch through EnableSketchDisplay and an existing
 * one through ActivateSketch, set the work plane, save view settings, swap in a separate undo
 * list, refill the constraint palette and hide other palettes. ExitSketchMode reverses this in an
 * order that matters, because it reads saved values and the session's undo list before they go.
 * SKETCH_Install ties the entry points to the rest of the program through hooks and wraps the
 * view's repaint.
 */
#include "app/sketchuio.h"

#include "app/dcmtools.h"

#include "foundation/strings/istring.h"
#include "foundation/ui/menuids.h"
#include "interaction/dialogs/sketchoptionsdlg.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/mbar.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/annotations/dcmcolors.h"
#include "model/annotations/dcmsketch.h"
#include "model/annotations/dcmuio.h"
#include "model/annotations/sketchdata.h"
#include "model/annotations/sketchent.h"
#include "model/annotations/sketchlayers.h"
#include "model/dialogs/layerdlgs.h"
#include "model/dialogs/modeless.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/entities/undotypes.h"
#include "model/globals/globals.h"
#include "model/globals/inputslots.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_appflags.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_eventsource.h"
#include "platform/ui/menubar.h"
#include "platform/views/renderoptions.h"
#include "tools/ui/toolsmenu.h"

#include <cstdint>
#include <cstdio>
#include <iterator>

namespace {

// One text id supplies both strings handed to AddItemPict; name is a fixed literal that does not
// go through SS_Text.
struct PaletteItem {
    short picture;
    unsigned text;
    const char* name;
};

// A row's position is its item number. Fill and DCM_CreatePalette take rows from the front, so the
// first kOutsideItems rows are the ones offered outside sketch mode, and PaletteSelect expects
// Sketch Mode to be item 0. Inserting a row near the top changes both.
constexpr PaletteItem kItems[] = {
    {309, 5143, "Sketch Mode"}, {162, 5144, "Animate"},    {324, 5145, "Auto"},
    {269, 5146, "Horizontal"},  {305, 5147, "Vertical"},   {273, 5148, "Coincident"},
    {270, 5149, "Tangent"},     {271, 5150, "Parallel"},   {272, 5151, "Perpendicular"},
    {276, 5152, "Fixed"},       {275, 5153, "Concentric"}, {277, 5154, "Symmetric"},
    {315, 5155, "Equal"},       {313, 5156, "Colinear"},   {319, 5157, "Offset"},
};
constexpr short kOutsideItems = 2;
constexpr int32_t kExitPicture = 310;
constexpr unsigned kCreateSketchName = 5164;
constexpr unsigned kSketchLayerName = 4586;
constexpr short kColourInWorkPlaneItem = 19;

// The palettes sketch mode hides, by slot (the Window rows of the same numbers).
constexpr unsigned short kHiddenSlots[6] = {kMeshSlot,   kSurfacesSlot,     kSolidsSlot,
                                            kLightsSlot, kDrawingViewsSlot, kAssemblySlot};

// The constraint palette, found through the palette table (which the shell empties when it
// ends, so no pointer of ours outlives it).
PopUpClass* Popup() {
    PopUpClass* p = nullptr;
    return POPUP_GetPopup(kConstraintToolsMenu, &p) ? p : nullptr;
}

// Gives 1 for a single click on an existing item and 0 otherwise, including a current selection of
// -1. The double-click flag is cleared before the options dialog opens, so the same double click
// is not handled twice. A double click on another item is swallowed as well.
long PaletteSelect(PopUpClass* palette, short chosen) {
    if (!chosen || !palette) return 0;
    const short item = palette->GetCurSel();
    // A double click on Sketch Mode opens its options.
    if (palette->GetDblClick()) {
        palette->SetDblClick(0);
        if (item == 0) DLG_SketchOptions();
        return 0;
    }
    return item >= 0 && item < palette->GetNumItems() ? 1 : 0;
}

// Rebuilds the palette from the first count rows of kItems. Visibility is read before the window
// is destroyed, so a hidden palette stays hidden. The new window may have another id, so the input
// slot is updated before the palette is displayed again.
void Fill(short count) {
    PopUpClass* p = Popup();
    if (!p) return;
    const bool shown = p->IsShown();
    p->DestroyWindow();
    p->DeleteAllItems();
    for (short i = 0; i < count; ++i)
        p->AddItemPict(kItems[i].picture, SS_Text(kItems[i].text), SS_Text(kItems[i].text),
                       kItems[i].name);
    if (!p->Create(0)) return;
    if (globals) globals->SetInputWinId(kSketchSlot, p->GetWindowID());
    if (shown) POPUP_Display(p->GetWindowID(), -1, -1, 8);
}

void EnableWindowRow(short item, short on) {
    if (menuBar) menuBar->EnableItem(kWindowMenu, item, on);
}

void RefreshUndoMenu() {
    if (!undo) return;
    undo->SetUndoMenu(0);
    undo->SetRedoMenu(0);
}

void Repaint() {
    if (curDrawView) curDrawView->Change(1);
}

// Subtracts the corners WinRect gives: {10, 20, 810, 620} becomes 800 by 600. Without a current
// view it returns false and leaves w and h as they were.
bool WindowSize(short* w, short* h) {
    if (!curDrawView) return false;
    short r[4];
    curDrawView->WinRect(r);
    *w = short(r[2] - r[0]);
    *h = short(r[3] - r[1]);
    return true;
}

void SetWorkPlane(Pt3D const& normal, Pt3D const& xAxis, Pt3D const& origin) {
    if (!cp) return;
    // The operand order sets the handedness: as a cross product, normal (0,0,1) with xAxis (1,0,0)
    // gives Y (0,1,0). Swapped, Y would point the other way and the plane would be mirrored.
    const Pt3D y = normal ^ xAxis;
    cp->cp_defconpln(xAxis, y, normal, origin);
    cp->set_viewcp();
}

// Snapping stays in the sketch plane and the world axes are off while sketching.
void SaveSnapAndAxis() {
    // The calls with -1 fetch the setting to save, so they have to come before the calls with 1.
    // The other way round, leaving sketch mode would bring back the sketching values instead of
    // the user's.
    if (SmartCursor) {
        sketchData.savedProjection = SmartCursor->ProjectToWorkPlane(-1);
        SmartCursor->ProjectToWorkPlane(1);
        sketchData.savedWorkPlaneOnly = SmartCursor->WorkPlaneOnly(-1);
        SmartCursor->WorkPlaneOnly(1);
    }
    if (prefs && prefs->m_general) {
        sketchData.savedShowAxis = prefs->m_general->m_axisShown;
        prefs->m_general->ShowAxis(0);
    }
}

// Mirrors SaveSnapAndAxis under the same null tests. It takes its values from sketchData, so it
// has to run before sketchData.Reset().
void RestoreSnapAndAxis() {
    if (SmartCursor) {
        SmartCursor->ProjectToWorkPlane(sketchData.savedProjection);
        SmartCursor->WorkPlaneOnly(sketchData.savedWorkPlaneOnly);
    }
    if (prefs && prefs->m_general) {
        prefs->m_general->ShowAxis(sketchData.savedShowAxis);
    }
}

// Curves out of the sketch plane are drawn faded while sketching (Planes item 19).
void ColourInWorkPlane(bool on) {
    gCPDimOutside = on;
    if (menuBar) menuBar->CheckItem(kPlanesMenu, kColourInWorkPlaneItem, on ? 1 : 0);
}

// Saves the settings that sketch mode overrides and then overrides them. It must run once per
// session: a second call without an exit between would save sketch mode's own values over the
// user's. The window that is current now becomes the one with the exit corner; without globals the
// id is -1.
void EnterCommon() {
    SaveSnapAndAxis();
    sketchData.active = 1;
    sketchData.savedRenderOption = RenderOptions.staticMode;
    RenderOptions.staticMode = 1;
    if (globals) globals->m_sketchMode = 1;
    ColourInWorkPlane(true);
    sketchData.windowId = globals ? globals->m_curWindow : -1;
}

SolidClass* AsSketch(EntData* e) {
    return e && e->m_flags.type == ENT_SOLID ? dynamic_cast<SolidClass*>(e) : nullptr;
}

EntData* AxisLine(EntData* sketch, short which) {
    EntData* p = nullptr;
    return sketch && LINK_GetPLink(sketch->m_links, LINK_SKETCH_AXIS, which, &p) ? p : nullptr;
}

// Nothing but deleted entities (or nothing) in the sketch's member list.
bool SketchIsEmpty(EntData* sketch) {
    kvoList members;
    DCM_DefaultSketchList(sketch, &members, 1);
    // The list may hold the sketch itself, null entries and deleted entities, and none of these
    // count. One live member is enough to answer false.
    for (long i = 0; i < members.Qty(); ++i) {
        auto* e = static_cast<EntData*>(members.Data(i));
        if (e && e != sketch && !e->m_flags.deleted) return false;
    }
    return true;
}

// The command that created the sketch being edited, while it is the document's last.
struct Creation {
    UndoCmd* command = nullptr;
    EntData* sketch = nullptr;
} gCreation;

// Every repaint while sketch mode is on ends with the exit picture.
void (*gRepaintBeforeSketch)(ViewClass*, short, short, short, PictClass*) = nullptr;

// Runs the earlier repaint first so that the exit picture lies on top of the finished drawing.
// DCM_DrawExitSketchIcon itself decides whether there is anything to draw, so the wrapper can stay
// installed outside sketch mode.
void RepaintWithSketchExit(ViewClass* v, short mode, short setWindow, short status, PictClass* p) {
    if (gRepaintBeforeSketch) gRepaintBeforeSketch(v, mode, setWindow, status, p);
    DCM_DrawExitSketchIcon();
}

} // namespace

void DCM_DrawExitSketchIcon() {
    if (!sketchData.active || !globals || globals->m_curWindow != sketchData.windowId) return;
    short w = 0, h = 0;
    if (!WindowSize(&w, &h)) return;
    // The picture is an 89 pixel square, 16 pixels in from the right and bottom edges. In an 800
    // by 600 window it spans (695, 495) to (784, 584).
    G2D_drawpicture(16, short(w - 105), short(h - 105), short(w - 16), short(h - 16), kExitPicture,
                    0);
}

void DCM_CreatePalette() {
    // A palette that is already registered is left alone, so repeated calls through the menu hook
    // build just one.
    if (Popup()) return;
    auto* p = new PopUpClass(3, POPUP_PICTS, TOOLTYPE_STANDARD, 1, 100, 140);
    p->SetGeometry1D(MONO_COLUMN, 30, 24);
    p->SetMenuID(kConstraintToolsMenu);
    for (short i = 0; i < kOutsideItems; ++i)
        p->AddItemPict(kItems[i].picture, SS_Text(kItems[i].text), SS_Text(kItems[i].text),
                       kItems[i].name);
    // When creation fails the object is deleted here and the input slot keeps its value. The name,
    // key name and selection callback are set only on a palette that has a window.
    if (!p->Create(0)) {
        delete p;
        return;
    }
    p->SetCurSel(-1);
    p->SetName(SS_Text(kSketchLayerName));
    p->SetKeyName("Sketch:");
    p->SetSelectCB(&PaletteSelect);
    if (globals) globals->SetInputWinId(kSketchSlot, p->GetWindowID());
}

void FullDCMMenu() {
    Fill(static_cast<short>(std::size(kItems)));
    if (PopUpClass* p = Popup()) p->SetCurOption(0, 0);
}

void HandleSketchWorkPlane(short disable) {
    if (!menuBar) return;
    // Item 10 is left as it is, so 13 of the 14 items change state. The same loop serves entering
    // (disable 1) and leaving (disable 0).
    for (short item = 1; item <= 14; ++item)
        if (item != 10) menuBar->EnableItem(kPlanesMenu, item, disable ? 0 : 1);
}

void HideNonDCMMenus() {
    if (!globals) return;
    // The shown flags have to be saved before the loop further down clears them, since
    // ExitSketchMode reopens exactly the palettes recorded here. Slots count from 1 and the arrays
    // from 0, hence the slot - 1.
    for (int i = 0; i < 6; ++i)
        sketchData.savedPalettes[i] = globals->m_inputWinShown[kHiddenSlots[i] - 1];
    for (unsigned short slot : kHiddenSlots)
        EnableWindowRow(static_cast<short>(slot), 0);
    HandleSketchWorkPlane(1);
    SKETCH_OfferOriginItem(1);
    for (int i = 0; i < 6; ++i) {
        const unsigned short slot = kHiddenSlots[i];
        globals->m_inputWinShown[slot - 1] = 0;
        const short id = globals->m_inputWinId[slot - 1];
        // A palette is taken off the screen only if it was shown and has a window id above 0; the
        // exit uses display code 8 where this uses 4.
        if (sketchData.savedPalettes[i] && id > 0) POPUP_Display(id, -1, -1, 4);
    }
}

// Must not run twice in one session: the second call would put the first session list into
// savedUndo and lose the pointer to the document's list. ExitSketchMode deletes the list made here
// and puts the saved one back.
void CreateUndo() {
    sketchData.savedUndo = undo;
    undo = new UndoList;
    RefreshUndoMenu();
}

// Gives 0 and changes nothing when the entity is not a sketch solid. It does not check for a
// running session; DCM_EditSketch ends that first.
short ActivateSketch(EntData* entity, short) {
    SolidClass* sketch = AsSketch(entity);
    if (!sketch) return 0;
    SetWorkPlane(sketch->ZAxis(), sketch->data.XAxis, sketch->GetPts(0));
    CreateUndo();
    EnterCommon();
    sketchData.sketch = sketch;
    FullDCMMenu();
    HideNonDCMMenus();
    Repaint();
    MENU_SetArrowTool();
    // The Layers page shows the sketch's layers as the sketch display set them.
    DELayerMgr_Update(0);
    DLG_EquationUpdate(1);
    return 1;
}

// A running session ends before the entity is examined, so it ends even when the entity turns out
// to have no sketch. SetSketchDisplay runs ahead of ActivateSketch because the Layers page
// refreshed there shows the layer states it leaves.
short DCM_EditSketch(EntData* e) {
    if (sketchData.active) ExitSketchMode();
    kvoList one;
    one.Add(e);
    EntData* sketch = nullptr;
    if (!e || !IsSketchEnt(one, &sketch) || !sketch) return 0;
    SetSketchDisplay(sketch);
    ActivateSketch(sketch, 0);
    return 1;
}

short EnableSketchDisplay(Pt3D& normal, Pt3D xAxis, Pt3D& origin, EntData* e) {
    (void)e;
    if (!thelist) return 0;
    // Moves the origin along the normal: with origin (0,0,5), normal (0,0,1) and planeOffset 2,
    // the sketch lies at (0,0,7). The work plane and the new entity both use this point, so they
    // coincide.
    const Pt3D at = origin + normal * sketchData.planeOffset;
    SetWorkPlane(normal, xAxis, at);
    EnterCommon();
    MENU_SetArrowTool();

    EntData* surface = nullptr;
    EntData* sketch = Create2DSketchEntity(at, normal, xAxis, &surface);
    // EnterCommon has already run, so a failed creation puts back snapping, axis, flags, colouring
    // and render mode before returning 0. The undo swap comes later and needs no reversal here.
    if (!sketch) {
        RestoreSnapAndAxis();
        sketchData.active = 0;
        if (globals) globals->m_sketchMode = 0;
        ColourInWorkPlane(false);
        RenderOptions.staticMode = sketchData.savedRenderOption;
        return 0;
    }
    sketchData.sketch = sketch;
    // Recorded while undo still is the document's list, so creating the sketch and its surface is
    // one command there. CreateUndo must follow and not precede this block, or the command would
    // vanish with the session's list.
    if (undo && undo->InitList(SS_Text(kCreateSketchName).c_str(), 1)) {
        sketch->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        if (surface) surface->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
        gCreation = {undo->TopUndoCmd(), sketch};
    }
    CreateUndo();
    sketchData.showRecords = 1;

    // The layer state has to be saved before the sketch's layers are created and isolated, since
    // the exit brings it back.
    SaveLayerStatus();
    const unsigned short master = DCM_CreateSketchLayers(
        sketchData.sketchNumber, sketchData.sketchLayer, sketchData.curveLayer,
        sketchData.constraintLayer, sketchData.thirdLayer, sketchData.referenceLayer);
    if (layerlist) {
        // Isolating comes first and the sketch's own layers are switched on after it; the other
        // order would hide them again. The numbered names are tried as 1, 2, 3 and so on, and the
        // search stops at the first number without a layer.
        layerlist->IsolateLayer(sketchData.curveLayer, 20);
        // Other sketches' layers stay out of sight.
        for (int d = 1;; ++d) {
            char name[256];
            std::snprintf(name, sizeof name, "%s %d", SS_Text(kSketchLayerName).c_str(), d);
            const unsigned short id = layerlist->FindByNameUser(name, 1, LAYER_NONE);
            if (id == LAYER_NONE) break;
            if (id != sketchData.sketchLayer) layerlist->SetVisible(id, 0);
        }
        for (unsigned short id :
             {master, sketchData.referenceLayer, sketchData.sketchLayer, sketchData.thirdLayer})
            layerlist->SetVisible(id, 1);
        // The constraint layer follows the preference that shows constraints.
        if (DCM_ShowConstraints()) layerlist->SetVisible(sketchData.constraintLayer, 1);
    }
    for (short which = 1; which <= 2; ++which)
        if (EntData* axis = AxisLine(sketch, which))
            axis->ChangeLayer(sketchData.sketchLayer, axis);
    if (EntData* support = sketchData.support) {
        support->ChangeLayer(sketchData.sketchLayer, support);
        support->m_flags.locked = 1;
    }
    auto* solid = AsSketch(sketch);
    sketch->ChangeLayer(sketchData.sketchLayer, sketch);
    if (solid) {
        solid->data.S1 = sketchData.curveLayer;
        solid->data.S2 = sketchData.constraintLayer;
        solid->data.S3 = sketchData.thirdLayer;
        solid->data.S4 = sketchData.referenceLayer;
    }
    if (surface) {
        surface->ChangeLayer(sketchData.sketchLayer, surface);
        surface->m_flags.locked = 1;
    }
    FullDCMMenu();
    HideNonDCMMenus();
    Repaint();
    LAYER_NotifyChange(8, 0);
    DLG_EquationUpdate(1);
    return 1;
}

// Does nothing outside a session. The sketch's fate is settled first, then layers, then the undo
// list, and last the menus and palettes.
void ExitSketchMode() {
    if (!sketchData.active) return;
    RestoreSnapAndAxis();
    // Cleared early, so a nested call to this function returns at once and a repaint on the way no
    // longer draws the exit picture.
    sketchData.active = 0;
    EntData* sketch = sketchData.sketch;
    bool discarded = false;
    if (thelist && sketch) {
        for (short which = 1; which <= 2; ++which)
            if (EntData* axis = AxisLine(sketch, which)) axis->m_flags.membership = 1;
        // Curves and points drawn while sketching belong to it: a sketch left with them is
        // no empty sketch, and they do not go with its layers.
        DCM_JoinDrawnCurves(sketch);
        // An edited sketch that has lost its members is discarded just like a new one. During the
        // session the document's list sits in savedUndo, so that is where the creation command is
        // looked for, and redo is barred only while that command is still on top.
        if (SketchIsEmpty(sketch)) {
            discarded = true;
            sketch->m_flags.deleted = 2;
            LINK_RemoveLinks(sketch, 0, 0);
            // Its layers go too: a redo of its creation would bring back a sketch without them.
            UndoList* document = sketchData.savedUndo ? sketchData.savedUndo : undo;
            if (document && gCreation.sketch == sketch && document->TopUndoCmd() &&
                document->TopUndoCmd() == gCreation.command)
                gCreation.command->ForbidRedo();
        }
        gCreation = {};
        if (EntData* support = sketchData.support) {
            support->ChangeLayer(sketchData.savedSupportLayer, support);
            support->m_flags.membership = sketchData.savedSupportInternal;
        }
        // Only what was done while sketching makes the sketch and its dependants regenerate.
        if (undo && !undo->UndoStackIsEmpty() && !discarded) {
            LINK_SetRegenDue(1, sketch);
            LINKUIO_RegenAll(0);
        }
    }
    if (thelist && sketch && layerlist) {
        // The two visibilities are noted on the solid before the code below starts switching
        // layers, otherwise it would store the exit's defaults instead of what the user had
        // chosen.
        if (auto* solid = AsSketch(sketch)) {
            short own = 0;
            layerlist->IsVisible(sketchData.thirdLayer, &own);
            solid->data.S5 = own;
            own = 0;
            layerlist->IsVisible(sketchData.constraintLayer, &own);
            solid->data.S6 = own;
        }
        layerlist->SetWork(sketchData.savedWorkLayer);
        layerlist->SetVisible(sketchData.savedWorkLayer, 1);
        // The list holds layer ids cast to pointers, not addresses, so its entries must not be
        // dereferenced or freed.
        for (long i = 0; i < sketchData.visibleLayers.Qty(); ++i)
            layerlist->SetVisible(static_cast<unsigned short>(reinterpret_cast<uintptr_t>(
                                      sketchData.visibleLayers.Data(i))),
                                  1);
        EntData* plane = nullptr;
        if (LINK_GetPLink(sketch->m_links, LINK_SKETCH, 1, &plane) && plane)
            plane->m_flags.locked = 0;
        if (EntData* support = sketchData.support) {
            if (!sketchData.keepVisibility)
                for (unsigned short id :
                     {sketchData.constraintLayer, sketchData.thirdLayer, sketchData.referenceLayer})
                    if (id) layerlist->SetVisible(id, 0);
            support->m_flags.locked = 0;
        } else {
            // Each sketch layer takes its default visibility unless it was shown before.
            struct Default {
                unsigned short id;
                short shown;
            };
            const Default layers[] = {{GetMasterLayer(), 1},      {sketchData.sketchLayer, 1},
                                      {sketchData.curveLayer, 1}, {sketchData.constraintLayer, 0},
                                      {sketchData.thirdLayer, 0}, {sketchData.referenceLayer, 0}};
            // With keepVisibility set, a layer is touched only when ResetThisLayer says so; with
            // it clear, each takes its default. An id of 0 stands for no layer and is skipped.
            for (Default const& l : layers)
                if (l.id && (!sketchData.keepVisibility || ResetThisLayer(l.id)))
                    layerlist->SetVisible(l.id, l.shown);
        }
        // Follows SetWork, so the saved work layer is current again before the sketch's layers are
        // deleted. The master and reference layers are not among those removed.
        if (discarded) {
            for (unsigned short id : {sketchData.curveLayer, sketchData.constraintLayer,
                                      sketchData.thirdLayer, sketchData.sketchLayer})
                if (id) layerlist->DeleteLayer(id, 0, 0);
        }
    }
    sketchData.windowId = -1;
    NewOption = 1;
    if (globals) globals->m_sketchMode = 0;
    ColourInWorkPlane(false);
    RenderOptions.staticMode = sketchData.savedRenderOption;
    // The session's commands go with its list; from here on the document's list is in force.
    // Clearing savedUndo leaves one owner for the pointer.
    if (sketchData.savedUndo) {
        delete undo;
        undo = sketchData.savedUndo;
        sketchData.savedUndo = nullptr;
        RefreshUndoMenu();
    }
    // Saved settings used above have to be read before this call. The palette loop below still
    // reads savedPalettes after it.
    sketchData.Reset();
    if (layerlist) DELayerMgr_Update(0);
    MENU_SetArrowTool();
    Repaint();
    Fill(kOutsideItems);
    if (PopUpClass* p = Popup()) p->SetCurSel(-1);
    for (unsigned short slot : kHiddenSlots)
        EnableWindowRow(static_cast<short>(slot), 1);
    HandleSketchWorkPlane(0);
    SKETCH_OfferOriginItem(0);
    if (globals)
        for (int i = 0; i < 6; ++i) {
            const unsigned short slot = kHiddenSlots[i];
            if (!sketchData.savedPalettes[i]) continue;
            const short id = globals->m_inputWinId[slot - 1];
            if (id > 0) POPUP_Display(id, -1, -1, 8);
            globals->m_inputWinShown[slot - 1] = 1;
        }
    // Set again after each exit, so a caller that clears it affects the next exit only.
    sketchData.keepVisibility = 1;
}

short DCMUIO_DisableSketch() {
    if (sketchData.active) ExitSketchMode();
    return 1;
}

// Gives 0 for a press outside the corner or in another window, and sketch mode goes on. A hit ends
// the session before 1 is returned.
short DCM_ExitSketchClick(short x, short y) {
    // Only the sketch window has the exit corner.
    if (!sketchData.active || !globals || globals->m_curWindow != sketchData.windowId) return 0;
    short w = 0, h = 0;
    if (!WindowSize(&w, &h) || !SketchExitClick(w, h, x, y)) return 0;
    ExitSketchMode();
    return 1;
}

void SKETCH_Install() {
    SKETCH_exitClickHook = DCM_ExitSketchClick;
    SKETCH_drawExitHook = DCM_DrawExitSketchIcon;
    DCM_menuHook = DCM_CreatePalette;
    DCM_editSketchHook = DCM_EditSketch;
    DCMUIO_disableSketchHook = DCMUIO_DisableSketch;
    DCMTOOLS_Install();
    // Installed once, under any later wrapper (the symbol editor's).
    ViewServices s = VIEW_Services();
    // The second test guards a repeated call: storing the wrapper as its own predecessor would
    // make each repaint call itself without end.
    if (s.repaint && s.repaint != &RepaintWithSketchExit) {
        gRepaintBeforeSketch = s.repaint;
        s.repaint = &RepaintWithSketchExit;
        VIEW_SetServices(s);
    }
}

namespace {
constexpr unsigned kStrSketchOriginItem = 9900;
} // namespace

// Can be called repeatedly with the same value: the item is looked up first, so it is neither
// added twice nor removed when absent.
void SKETCH_OfferOriginItem(short on) {
    if (!menuBar || !menuBar->Menu()) return;
    kvoMenu* planes = menuBar->Menu()->FindMenu(kPlanesMenu);
    if (!planes) return;
    // The menu number sits above the low byte and the item number in it, so item numbers must stay
    // below 256; here the low byte is 21.
    const unsigned cmd = unsigned(kPlanesMenu) * 256 + kSketchOriginItem;
    kvoMenuItem* item = menuBar->Menu()->FindItem(cmd);
    if (on && !item) {
        kvoMenuItem* made = new kvoMenuItem(SS_Text(kStrSketchOriginItem).c_str(), cmd, 0, 0,
                                            menu_action, kPlanesMenu, kSketchOriginItem);
        // The menu takes over the item when AddItem succeeds; after a failure it is still ours and
        // is deleted.
        if (!planes->AddItem(made)) delete made;
    } else if (!on && item) {
        const int at = planes->IndexOf(item);
        if (at > 0) planes->RemoveItem(at);
    }
}
