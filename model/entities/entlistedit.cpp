/*
 * Applies property changes to the selected entities: pen fields, layer, display resolution and the
 * showing of points. The commands share one pattern: walk the list, skip what is not selected or
 * not concerned, record the entity for undo, change it and redraw it, then close the undo list if
 * this call opened it. Values come from the global pen or from a dialog, which is asked before
 * anything is touched. Layer changes end in one shared set of notifications, and the show-points
 * command ends by setting its menu check mark again.
 */
#include "model/entities/entlistedit.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/stringids.h"

#include "foundation/base/entedithooks.h"
#include "foundation/base/kvolist.h"
#include "model/annotations/poly.h"
#include "model/dialogs/layerdlgs.h"
#include "model/drafting/auxview.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistextents.h"
#include "model/entities/entselect.h"
#include "model/entities/entsnap.h"
#include "model/entities/layers.h"
#include "model/entities/resolutionchoice.h"
#include "model/entities/stringtext.h"
#include "model/globals/globals.h"
#include "model/solids/solid.h"
#include "model/surfaces/facelist.h"
#include "model/surfaces/ssurf.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_appflags.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/menubar.h"

#include <string>

namespace {

constexpr unsigned kFieldNames[5] = {893, 894, 895, 896, 897};
constexpr unsigned kPerFaceColoursText = kStr5859_SomeFacesOfThis;
constexpr unsigned kPerFaceColoursTitle = kStr5782_FaceColors;
constexpr unsigned kChangeLayerName = kStr2121_ChangeLayer;
constexpr unsigned kLayerDialogTitle = kStr3464_MoveToLayer;
constexpr unsigned kResolutionName = kStr899_Resolution;
constexpr unsigned kShowPointsName = kStr3237_ShowPoints;
constexpr unsigned kLayerVisibilityChange = 8;
constexpr unsigned char kNoArrowGiven = 255;

// The selected flag alone is not enough: CheckFlags also has to pass, so an entity that is
// selected but hidden or deleted is left alone by the commands that use this test.
bool Selected(EntData const* e) {
    return e && e->CheckFlags() && e->m_flags.selected;
}

bool IsPoly(EntData const* e) {
    return e->m_flags.type == ENT_POLY;
}

// Whether a pen-palette field applies to an entity: the fill fields to polygons only, the
// arrows to everything else.
bool FieldApplies(short field, EntData const* e) {
    if (field == 1 || field == 3) return IsPoly(e);
    if (field == 4) return !IsPoly(e);
    return true;
}

// The colour of a solid: its selected faces while the deep-selection tool runs, else the whole
// solid (and, when the user agrees, without its per-face colours).
void ColourSolid(SolidClass* solid, RGB8 const& colour) {
    if (ENTSEL_DeepSelectIsCurrentTool()) {
        kvoList faces(sizeof(int32_t), 10);
        const long selected = ENTSEL_GetSelectedSolidFaces(solid, faces);
        // With all faces selected the colour becomes that of the whole solid and the single
        // entries go, so that none can hide it. On a solid of 6 faces, selecting 6 sets one colour
        // and empties the map, while selecting 2 writes two map entries and leaves the solid's own
        // colour.
        FaceListClass* list = solid->GetFaceList();
        if (list && selected == list->NumFaces()) {
            solid->Color(colour);
            solid->data.FaceColors.clear();
        } else {
            for (long i = 0; i < faces.Qty(); ++i)
                solid->data.FaceColors[*static_cast<int32_t*>(faces.Data(i))] = colour;
        }
        return;
    }
    solid->Color(colour);
    // Without per-face colours there is nothing to lose, so the user is not asked. Answering no
    // keeps them, and those faces go on differing from the new colour.
    if (solid->data.FaceColors.empty()) return;
    const std::string text = ENTU_StringText(kPerFaceColoursText);
    const std::string title = ENTU_StringText(kPerFaceColoursTitle);
    if (DLG_MessageBox(text.c_str(), title.c_str(), 4)) solid->data.FaceColors.clear();
}

void ApplyField(short field, short const* which, EntData* e) {
    pwLineFont const current = globals ? globals->m_linePen : pwLineFont();
    pwLineFont& pen = e->m_flags.pen;
    switch (field) {
    case 0:
        if (auto* solid = e->m_flags.type == ENT_SOLID ? dynamic_cast<SolidClass*>(e) : nullptr)
            ColourSolid(solid, current.GetRGB());
        else
            e->Color(current.GetRGB());
        break;
    case 1:
        if (auto* poly = dynamic_cast<PolyClass*>(e)) poly->m_fillPattern = POLY_curFillPattern;
        break;
    case 2:
        // The flags in which stand for style at 0, width at 1 and scale at 2. A null which changes
        // none of the three.
        if (which && which[1]) pen.SetWidth(current.GetWidth());
        if (which && which[0]) pen.SetLineStyle(current.GetLineStyle());
        if (which && which[2]) pen.SetScale(current.GetScale());
        break;
    case 3:
        if (auto* poly = dynamic_cast<PolyClass*>(e); poly && globals)
            poly->m_fillColor = globals->m_fillColor;
        break;
    case 4:
        // An arrow byte of 255 in the current pen means that no choice was made for that end, and
        // the entity keeps its own. Length and width have no such value and are written each time.
        if (current.GetArrowStartByte() != kNoArrowGiven)
            pen.SetArrowStartByte(current.GetArrowStartByte());
        if (current.GetArrowEndByte() != kNoArrowGiven)
            pen.SetArrowEndByte(current.GetArrowEndByte());
        pen.SetArrowLength(current.GetArrowLength());
        pen.SetArrowWidth(current.GetArrowWidth());
        break;
    default:
        break;
    }
}

// The notifications after entities changed layer.
void LayersChanged() {
    LAYER_NotifyChange(kLayerVisibilityChange, 0);
    AUXVIEW_DeActivate();
    if (curDrawView) curDrawView->Change(1);
    ENTLIST_UpdateWindowExtents(1);
    DELayerMgr_Update(0);
}

// Both dialog forms of the layer change ask this before they show anything.
bool LayerChangeBlocked() {
    return globals && globals->m_symbolMode;
}

// Both walks of ENTLIST_ChangeResolution use this test, so what was merged into the dialog is also
// what gets changed.
bool ResolutionKind(EntData const* e) {
    const short kind = e->ClassType();
    return kind == ENT_CLASS_CURVE || kind == ENT_SOLID || kind == ENT_POLY || kind == ENT_ASURF;
}

// The display values of a solid or modeler surface; both keep their precise-facet switch
// inside their display method, so it is read and written through their accessors.
struct SurfaceDisplay {
    // These point into the entity itself, so writing through them changes it at once, and they
    // must not outlive it. A null isoU means neither a solid nor a surface; the methods below must
    // not be called then, as they would go through a null surface.
    short* isoU = nullptr;
    short* isoV = nullptr;
    SolidClass* solid = nullptr;
    ASurfClass* surface = nullptr;
    unsigned char Method() const {
        return static_cast<unsigned char>(solid ? solid->DisplayMethod()
                                                : surface->DisplayMethod());
    }
    short Precise() const {
        return solid ? solid->UsePreciseFacets() : surface->UsePreciseFacets();
    }
    void SetMethod(unsigned char m) const {
        if (solid)
            solid->DisplayMethod(m);
        else
            surface->DisplayMethod(m);
    }
    void SetPrecise(short on) const {
        if (solid)
            solid->UsePreciseFacets(on);
        else
            surface->UsePreciseFacets(on);
    }
};
SurfaceDisplay DisplayOf(EntData* e) {
    // The type is tested before the cast, so the dynamic_cast is spent on solids alone. An entity
    // of another kind gets the empty value, which callers recognise by its null isoU.
    if (auto* s = e->m_flags.type == ENT_SOLID ? dynamic_cast<SolidClass*>(e) : nullptr)
        return {&s->data.IsoU, &s->data.IsoV, s, nullptr};
    if (auto* s = ASURF_Cast(e)) return {&s->m_isoU, &s->m_isoV, nullptr, s};
    return {};
}

} // namespace

short ENTLIST_ChangeField(short field, short* which) {
    if (!thelist || field < 0 || field > 4 || ENTSEL_Current()->Count() == 0) return 0;
    const bool opened = undo && undo->InitList(ENTU_StringText(kFieldNames[field]).c_str(), 1);
    short changed = 0;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        // Only what the field changes is recorded, so a field that changes nothing leaves no
        // command behind.
        if (!Selected(e) || !FieldApplies(field, e)) continue;
        // The selected flag is off from the erase to the redraw, so both happen as for an
        // unselected entity. It is written directly and set again before the next element, without
        // going through ENTSEL_Current(), so the same entities are selected afterwards.
        e->m_flags.selected = 0;
        e->DrawAllWindows(kDrawErase);
        e->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
        e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        ApplyField(field, which, e);
        e->DrawAllWindows(kDrawNormal);
        e->m_flags.selected = 1;
        ++changed;
    }
    if (opened) undo->CloseList();
    return changed;
}

long ENTLIST_ChangeLayerOfSelected(unsigned short layer) {
    if (!thelist || !layerlist || !layerlist->LayerExists(layer)) return 0;
    const bool visible = layerlist->IsVisible(layer) != 0;
    // This pairs with the call with 2 at the end. Nothing between them may return early, or the
    // second notification would be missed.
    ENTSEL_NotifySelect(1);
    SYS_SelectCurrentWindow(globals ? globals->m_curWindow : -1, 0);
    long moved = 0;
    bool opened = false;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!Selected(e) || e->LayerId() == layer) continue;
        // The undo list is opened at the first entity that really moves. When all selected
        // entities are on the layer already, no command is made and the layer notifications are
        // skipped too.
        if (moved == 0)
            opened = undo && undo->InitList(ENTU_StringText(kChangeLayerName).c_str(), 1);
        // On an invisible layer the entity could not be seen while selected. It is taken out of
        // the selection and erased before the layer changes, while it still counts as visible.
        if (!visible) {
            ENTSEL_Current()->DeSelectOne(e, 1, 1, 0);
            e->DrawAllWindows(kDrawErase);
        }
        e->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
        e->ChangeLayer(layer, nullptr);
        ++moved;
    }
    if (moved) {
        if (opened) undo->CloseList();
        LayersChanged();
    }
    ENTSEL_NotifySelect(2);
    return moved;
}

void ENTLIST_ChangeLayer() {
    if (ENTSEL_GetFlagCount(0) == 0 || LayerChangeBlocked()) return;
    // The dialog starts from the layer of the first selected entity and writes the user's choice
    // back into the same variable.
    unsigned short layer = FindDefaultLayer();
    if (DLG_LayerChange(ENTU_StringText(kLayerDialogTitle).c_str(), &layer))
        ENTLIST_ChangeLayerOfSelected(layer);
}

void ENTLIST_ChangeLayer(std::vector<EntData*> entities) {
    if (entities.empty() || LayerChangeBlocked()) return;
    unsigned short layer = FindDefaultLayer();
    if (!DLG_LayerChange(ENTU_StringText(kLayerDialogTitle).c_str(), &layer)) return;
    // The chosen layer must exist, and what goes to an invisible layer leaves the selection.
    if (!layerlist || !layerlist->LayerExists(layer)) return;
    const bool visible = layerlist->IsVisible(layer) != 0;
    bool opened = false, moved = false;
    for (EntData* e : entities) {
        // An entity given twice is moved and recorded once: at its second turn its layer is
        // already the chosen one. Null and deleted entries are passed over as well.
        if (!e || e->m_flags.deleted != 0 || e->m_flags.layerId == layer) continue;
        if (!moved) {
            opened = undo && undo->InitList(ENTU_StringText(kChangeLayerName).c_str(), 1);
            SYS_SelectCurrentWindow(globals ? globals->m_curWindow : -1, 0);
            moved = true;
        }
        if (!visible) {
            ENTSEL_Current()->DeSelectOne(e, 1, 1, 0);
            e->DrawAllWindows(kDrawErase);
        }
        e->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
        e->m_flags.layerId = layer;
    }
    if (!moved) return;
    if (opened) undo->CloseList();
    LayersChanged();
}

void ENTLIST_ChangeLayer(EntData* e) {
    ENTLIST_ChangeLayer(std::vector<EntData*>{e});
}

// Only the deleted and selected flags count here, not visibility, so a selected entity on a hidden
// layer can still supply the answer. Without a layer list the result is 0.
unsigned short FindDefaultLayer() {
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
        if (EntData* e = el->Data(); e && e->m_flags.deleted == 0 && e->m_flags.selected)
            return e->LayerId();
    return layerlist ? layerlist->GetWork() : 0;
}

// The slot holds the function that makes the dialog and is returned by reference, so that it can
// be filled from elsewhere. While it is empty, ENTLIST_ChangeResolution does nothing.
ResolutionChoiceMaker& ENTLIST_ResolutionDialogSlot() {
    static ResolutionChoiceMaker maker;
    return maker;
}

// Works in two walks with the dialog between them. The first merges the current values of the
// selected entities into the dialog; the second writes back only the values that the dialog
// reports as changed, so that entities with differing settings keep those the user did not touch.
void ENTLIST_ChangeResolution() {
    if (!thelist || !ENTLIST_ResolutionDialogSlot()) return;
    std::unique_ptr<ResolutionChoice> made = ENTLIST_ResolutionDialogSlot()();
    if (!made) return;
    ResolutionChoice& dialog = *made;
    long counted = 0;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!Selected(e) || !ResolutionKind(e)) continue;
        ++counted;
        dialog.MergeResolution(e->m_flags.resolution);
        if (SurfaceDisplay d = DisplayOf(e); d.isoU)
            dialog.MergeUVSil(static_cast<unsigned short>(*d.isoU),
                              static_cast<unsigned short>(*d.isoV), d.Method(), d.Precise());
        if (e->ClassType() == ENT_CLASS_CURVE)
            dialog.MergeEvenDistribution(e->m_flags.ChkBitFlag(ENT_BIT_EVEN_DISTRIBUTION, 1) ? 1
                                                                                             : 0);
    }
    // The dialog is not shown when no selected entity has a resolution, and cancelling it leaves
    // everything as it was.
    if (counted == 0 || !dialog.Manage()) return;
    short resChanged = 0, uChanged = 0, vChanged = 0, silChanged = 0, preciseChanged = 0,
          evenChanged = 0;
    const unsigned char resolution = dialog.GetResolution(&resChanged);
    const unsigned short u = dialog.GetU(&uChanged);
    const unsigned short v = dialog.GetV(&vChanged);
    const short silhouettes = dialog.GetShowSilhouettes(&silChanged);
    const short precise = dialog.GetDoPrecise(&preciseChanged);
    const short even = dialog.GetEvenDistribution(&evenChanged);
    // Confirming the dialog without a change ends here, before an undo command is opened.
    if (!resChanged && !uChanged && !vChanged && !silChanged && !preciseChanged && !evenChanged)
        return;

    const bool opened = undo && undo->InitList(ENTU_StringText(kResolutionName).c_str(), 1);
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!Selected(e) || !ResolutionKind(e)) continue;
        e->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
        e->DrawAllWindows(kDrawErase);
        if (SurfaceDisplay d = DisplayOf(e); d.isoU) {
            if (uChanged) *d.isoU = static_cast<short>(u);
            if (vChanged) *d.isoV = static_cast<short>(v);
            // The precise-facet switch lives inside the display method, so the method is written
            // first. The other way round, the new method could overwrite the switch just set.
            if (silChanged) d.SetMethod(static_cast<unsigned char>(silhouettes));
            if (preciseChanged) d.SetPrecise(precise);
        }
        if (e->ClassType() == ENT_CLASS_CURVE && evenChanged) {
            if (even)
                e->m_flags.SetBitFlag(ENT_BIT_EVEN_DISTRIBUTION);
            else
                e->m_flags.ClrBitFlag(ENT_BIT_EVEN_DISTRIBUTION);
        }
        // Decided for each entity: a polygon always takes the resolution, the others only when
        // the user changed it (or the precise facets).
        const bool takesResolution = resChanged || preciseChanged || IsPoly(e);
        if (takesResolution) {
            e->SetResolution(resolution);
            // The display points are made again after SetResolution so that they follow the new
            // value. When only U on a solid goes from 4 to 8, takesResolution is false and the
            // branch below rebuilds the points without touching the resolution.
            if (IsPoly(e)) e->CalcDisplayPts(1, 0);
        } else if (uChanged || vChanged || silChanged) {
            e->CalcDisplayPts(1, 0);
        }
        e->DrawAllWindows(kDrawNormal);
    }
    if (opened) undo->CloseList();
    DLG_EntEditUpdate(0);
}

// The first selected entity speaks for the whole selection. The result is the masked bit itself,
// so callers must test it against zero and not compare it with 1. A census of the selection, when
// there is one, spares the walk over the whole list.
short GetShowPointMenuStatus() {
    if (auto const* census = ENTSEL_CensusSelected()) {
        for (EntData* e : *census)
            if (Selected(e)) return e->m_flags.displayBits & ENT_SHOW_POINTS;
        return globals ? globals->m_showPoints : 0;
    }
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
        if (EntData* e = el->Data(); Selected(e)) return e->m_flags.displayBits & ENT_SHOW_POINTS;
    return globals ? globals->m_showPoints : 0;
}

void ShowPointsFromSelects(short mode) {
    const short on = mode == 1 ? GetShowPointMenuStatus() : (globals ? globals->m_showPoints : 0);
    if (menuBar) menuBar->CheckItem(130, 19, on ? 1 : 0);
}

void ENTLIST_ShowPoints() {
    if (!thelist) return;
    // The status is read once before the loop, so all selected entities end up alike. If the first
    // shows its points and the second does not, both are switched off.
    const short status = GetShowPointMenuStatus();
    bool changed = false, opened = false;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!Selected(e)) continue;
        if (!changed) opened = undo && undo->InitList(ENTU_StringText(kShowPointsName).c_str(), 1);
        changed = true;
        // The flag change goes through the undo call itself; there is no separate write to
        // displayBits here. The extents and the snap data are brought up to date after it.
        e->Undo(UNDO_FLAG, status ? UNDO_FLG_POINTS_OFF : UNDO_FLG_POINTS_ON);
        e->CalcExtents(17);
        ENTSNAP_UpdateEntity(e);
    }
    if (changed) {
        if (opened) undo->CloseList();
        if (curDrawView) curDrawView->Change(1);
    } else if (globals) {
        // With nothing selected the command flips the default instead, and this is not recorded
        // for undo.
        globals->m_showPoints = globals->m_showPoints ? 0 : 1;
    }
    ShowPointsFromSelects(1);
}
