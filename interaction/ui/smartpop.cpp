// The right-click dispatch of the drawing window and its window menu (35) with the views,
// work-plane, select, show and hide submenus; the lookups of the object under the mouse.
#include "interaction/ui/smartpop.h"
#include "foundation/entities/drawmodes.h"

#include "display/views/arcball.h"
#include "display/windows/window.h"
#include "foundation/applog/msglog.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/cpuio.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/smartpop_select.h"
#include "interaction/ui/snap/smartcursor.h"
#include "interaction/views/viewtools.h"
#include "model/annotations/dcmuio.h"
#include "model/curves/curve.h"
#include "model/drafting/auxview.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/layers.h"
#include "model/globals/globals.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/menubar.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

// The window menu's sketch constraint switch: set while sketch mode hands placed dimensions to
// the constraint solver.
bool gSketchConstraints = false;

std::string Text(unsigned id) {
    return SS_Text(id);
}

// Gives -1 as long as there are no globals.
short CurrentWindow() {
    return globals ? globals->m_curWindow : -1;
}

// Shows a built menu at the screen point: the chosen item and its menu's id (0 for none).
int Show(kvoPopupMenu& menu, short x, short y, unsigned* menuId) {
    *menuId = 0;
    int item = 0;
    // An installed observer can answer in place of the user: if it returns true, no menu opens and
    // its item and menu id are used as they are.
    if (SMARTPOP_menuObserver && SMARTPOP_menuObserver(menu, menuId, &item)) return item;
    item = menu.Manage(CurrentWindow(), x, y, 1, menuId);
    return item > 0 ? item : 0;
}

void RepaintView() {
    if (curDrawView) curDrawView->Change(1);
}

// Whether an object of class type t belongs to an object-kind code; Hide and Show count text
// as an annotation too.
bool MatchesCode(EntData const* e, unsigned code, bool textIsAnnotation) {
    const short t = e->ClassType();
    switch (code) {
    case 1:
        return true;
    case 2:
        return t == ENT_CLASS_CURVE;
    case 3:
        return t == ENT_ASURF;
    case 4:
        return t == ENT_SOLID;
    case 5:
        // Text counts only when the caller asks for it; HideAllTypes and ShowAllTypes both do.
        return t == ENT_DIMEN || (textIsAnnotation && t == ENT_TEXT);
    case 6:
        return t == ENT_DCM;
    default:
        return false;
    }
}

// The drawing view being edited owns the objects shown; without one the model does.
bool InActiveView(EntData const* e) {
    return AUXVIEW_IsActiveEntity(e);
}

// Relies on the six kind labels following kStr4729_Show directly in the string ids. The command
// number joins menu and item: menu 58, item 1 gives 58 * 256 + 1 = 14849.
void AddKindItems(kvoMenu* menu, unsigned menuId) {
    for (unsigned item = 1; item <= 6; ++item)
        menu->AddItem(new kvoMenuItem(Text(kStr4729_Show + item).c_str(), menuId * 256 + item, 0, 0,
                                      nullptr, menuId, item));
}

kvoMenu* KindMenu(unsigned menuId, unsigned label) {
    auto* menu = new kvoMenu(Text(label).c_str(), menuId * 256, 0);
    AddKindItems(menu, menuId);
    return menu;
}

// The named planes the work plane submenu lists, in list order.
std::vector<CPClass*> NamedPlanes() {
    // The order matters: a plane's index here plus 18 is its item number in the work plane menu.
    // The cast gives null for an element without data, which is then skipped.
    std::vector<CPClass*> out;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
        if (auto* p = dynamic_cast<CPClass*>(el->Data());
            p && p->m_flags.IsType(ENT_CPLANE) && !p->m_flags.deleted && p->Kind() == CP_KIND_NAMED)
            out.push_back(p);
    return out;
}

// Hands the listed planes back in named, so that HandleWindowPopup can turn the chosen item number
// into a plane again.
kvoMenu* WorkPlaneMenu(std::vector<CPClass*>& named) {
    auto* menu = new kvoMenu(Text(kStr1771_Planes).c_str(), 42 * 256, 0);
    static const unsigned kLabels[] = {
        kStr4618_WorldPlane,       kStr1772_FrontPlane,     kStr1773_SidePlane,
        kStr1774_TopPlane,         kStr1775_PlaneFromView,  kStr1776_PlaneBy3Points,
        kStr1777_PlaneFromObjects, kStr1778_SetPlaneOrigin, kStr1779_OffsetPlane};
    for (unsigned item = 1; item <= 9; ++item)
        menu->AddItem(new kvoMenuItem(Text(kLabels[item - 1]).c_str(), 42 * 256 + item, 0, 0,
                                      nullptr, 42, item));
    if (curview) {
        const unsigned char view = curview->IsSubType(255);
        // In view types 1, 2 and 3 just one of the three entries stays enabled: ItemAt(3) in type
        // 1, ItemAt(2) in type 2 and ItemAt(4) in type 3. Other views leave all three enabled.
        if (view == 1 || view == 3) menu->ItemAt(2)->SetEnabled(0);
        if (view == 2 || view == 3) menu->ItemAt(3)->SetEnabled(0);
        if (view == 1 || view == 2) menu->ItemAt(4)->SetEnabled(0);
    }
    if (cp) {
        const short code = cp->GetStringSymbol();
        // A code outside 1 to 5 leaves these five entries unchecked.
        for (int item = 1; item <= 5; ++item)
            menu->ItemAt(item)->SetChecked(item == code ? 1 : 0);
    }
    named = NamedPlanes();
    if (!named.empty()) menu->AddSeparatorItem();
    // Numbers up to 17 go to CPUIO_Modify when chosen, so the named planes start above them.
    // HandleWindowPopup subtracts the same 18.
    unsigned item = 18;
    for (CPClass* p : named) {
        auto* entry = new kvoMenuItem(p->StoredName() ? p->StoredName() : "", 42 * 256 + item, 0, 0,
                                      nullptr, 42, item);
        // A refused entry still belongs to this function and is deleted here. Planes after it are
        // not listed, but those already added keep their right numbers.
        if (!menu->AddItem(entry)) {
            delete entry;
            break;
        }
        // The tick compares entity ids, which works because ChooseNamedPlane copies the plane's id
        // into cp.
        if (cp && cp->m_flags.entityId == p->m_flags.entityId) entry->SetChecked(1);
        ++item;
    }
    return menu;
}

// Makes the k-th named plane current the way the window menu does: its data into cp, the
// display flag kept.
void ChooseNamedPlane(CPClass* plane) {
    if (!cp || !plane) return;
    // Read before CopyData and written back after it, so switching planes does not change whether
    // the work plane is displayed.
    const unsigned char display = cp->DisplayCP();
    cp->CopyData(plane);
    cp->m_flags.entityId = plane->m_flags.entityId;
    cp->m_flags.SetSubType(CP_KIND_NAMED);
    cp->DisplayCP(display);
    cp->set_viewcp();
    if (display && curDrawView) curDrawView->Change(1);
}

void WindowMenuItem(unsigned item) {
    // Indexed by the item number, so item 2 sends 30 and item 5 sends 22. The first two places
    // only fill the gap, as item 1 is handled by itself.
    static const short kViewCommands[] = {0, 0, 30, 25, 26, 22, 23, 24};
    switch (item) {
    case 1:
        MENU_SetArrowTool();
        break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
        if (curDrawView) curDrawView->Change(kViewCommands[item]);
        break;
    case 8:
        VIEWUIO_Translate(2);
        break;
    case 9:
        VIEWUIO_Zoom(2);
        break;
    case 10:
        ARCBALL_uio(2);
        break;
    case 11:
        SMARTPOP_Select::Clear(1);
        NewOption = 1;
        break;
    case 12:
        // Only flips the switch; the tick is set from it when the menu is built again.
        gSketchConstraints = !gSketchConstraints;
        break;
    default:
        break;
    }
}

void ViewsItem(unsigned item) {
    static const short kStandard[] = {0, 0, 3, 5, 4, 6, 8, 7, 9, 10};
    if (item == 1)
        VIEW_NormalToView();
    else if (item >= 2 && item <= 9)
        VIEW_Change(kStandard[item]);
    else if (item >= 10)
        VIEW_Change(static_cast<short>(9 - static_cast<int>(item)));
}

} // namespace

void AddViews(kvoPopupMenu* popup) {
    if (!popup) return;
    auto* menu = new kvoMenu(Text(kStr1610_Views).c_str(), 41 * 256, 0);
    static const unsigned kLabels[] = {kStr5312_NormalTo, kStr564_Right,     kStr565_Top,
                                       kStr566_Front,     kStr2136_Left,     kStr2139_Bottom,
                                       kStr4014_Back,     kStr567_Isometric, kStr568_Trimetric};
    for (unsigned item = 1; item <= 9; ++item)
        menu->AddItem(new kvoMenuItem(Text(kLabels[item - 1]).c_str(), 41 * 256 + item, 0, 0,
                                      nullptr, 41, item));
    if (viewlist) {
        unsigned item = 10;
        // The number grows only for views that are listed, so it gives the rank among the user
        // views without gaps from skipped ones.
        for (ViewClass* v : VIEW_UserViews())
            if (v->IsSubType(VIEW_ID_USER)) {
                menu->AddItem(new kvoMenuItem(v->name, 41 * 256 + item, 0, 0, nullptr, 41, item));
                ++item;
            }
    }
    popup->AddItem(menu);
}

void AddSelect(kvoPopupMenu* popup) {
    // HandleWindowPopup routes a choice by the menu id, so 62 here, 58 for Show and 59 for Hide
    // must agree with its cases.
    if (popup) popup->AddItem(KindMenu(62, kStr4198_Select));
}
void AddShow(kvoPopupMenu* popup) {
    if (popup) popup->AddItem(KindMenu(58, kStr4729_Show));
}
void AddHide(kvoPopupMenu* popup) {
    if (popup) popup->AddItem(KindMenu(59, kStr4736_Hide));
}

void SelectAllTypes(unsigned code) {
    // Turns the menu's kind code into the type number SelectAll takes: code 3 passes 15, code 1
    // passes 0. A code outside 1 to 6 selects nothing, yet the view is still repainted.
    static const short kTypes[] = {0, 0, 1, 15, 4, 33, 39};
    if (code >= 1 && code <= 6) SMARTPOP_Select::SelectAll(kTypes[code]);
    RepaintView();
}

void HideAllTypes(unsigned code) {
    // Groups the whole run under one undo entry. The list is closed below only if InitList
    // reported that it was opened here.
    const bool opened = undo && undo->InitList(Text(kStr515_Hide).c_str(), 1);
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || !e->CheckFlags() || !InActiveView(e) || !MatchesCode(e, code, true)) continue;
        // Erasing comes before the flag change, while the object still counts as shown.
        e->DrawAllWindows(kDrawErase);
        e->Undo(UNDO_FLAG, UNDO_FLG_BLANK);
    }
    if (opened) undo->CloseList();
    RepaintView();
}

void ShowAllTypes(unsigned code) {
    const bool opened = undo && undo->InitList(Text(kStr517_Show).c_str(), 1);
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        EntData* e = el->Data();
        // Passes over objects that are already shown, are deleted or have a membership, so the
        // undo list receives only those that really change.
        if (!e || e->m_flags.shown || e->m_flags.deleted || e->m_flags.membership) continue;
        // An object on an invisible layer keeps its hidden flag, so making the layer visible later
        // does not bring it up through this command. Without a layer list the test is left out.
        if (layerlist && !layerlist->IsVisible(e->m_flags.layerId)) continue;
        if (!InActiveView(e) || !MatchesCode(e, code, true)) continue;
        e->Undo(UNDO_FLAG, UNDO_FLG_UNBLANK);
    }
    if (opened) undo->CloseList();
    RepaintView();
}

// Builds the menu anew at each call, shows it and sends the choice on by menu id: 35 is the menu
// itself, the other ids are its submenus. Returns the item number within its menu, or 0 when
// nothing was chosen.
short HandleWindowPopup(short x, short y) {
    kvoPopupMenu menu(35);
    static const unsigned kZoom[] = {kStr4452_ZoomToSelection, kStr1765_ZoomAll,
                                     kStr1766_ZoomWindow,      kStr1762_ZoomIn,
                                     kStr1763_ZoomOut,         kStr1764_ZoomPrevious};
    menu.AddItem(1, Text(kStr1586_Select).c_str());
    menu.AddSeparator(0);
    // These become items 2 to 7, the range that WindowMenuItem looks up in kViewCommands. A new
    // order here needs the same change there.
    for (unsigned i = 0; i < 6; ++i)
        menu.AddItem(2 + i, Text(kZoom[i]).c_str());
    menu.AddSeparator(0);
    menu.AddItem(8, Text(kStr2122_Pan).c_str());
    menu.AddItem(9, Text(kStr2123_Zoom).c_str());
    menu.AddItem(10, Text(kStr2124_Rotate).c_str());
    menu.AddSeparator(0);
    AddViews(&menu);
    // Has to live until the choice is handled, since item numbers from 18 up are indexes into it.
    std::vector<CPClass*> named;
    menu.AddItem(WorkPlaneMenu(named));
    menu.AddSeparator(0);
    AddSelect(&menu);
    menu.AddItem(11, Text(kStr4929_DeselectAll).c_str());
    menu.AddSeparator(0);
    AddShow(&menu);
    AddHide(&menu);
    if (DCMUIO_IsSketchActive())
        if (kvoMenuItem* sketch = menu.AddItem(12, Text(kStr4686_ConstrainDimensions).c_str()))
            sketch->SetChecked(gSketchConstraints ? 1 : 0);

    unsigned menuId = 0;
    const int item = Show(menu, x, y, &menuId);
    if (item > 0) {
        switch (menuId) {
        case 35:
            WindowMenuItem(static_cast<unsigned>(item));
            break;
        case 41:
            ViewsItem(static_cast<unsigned>(item));
            break;
        case 42:
            // Item 20, for example, is named[2], the third plane listed. The size check keeps a
            // number beyond the list from being used as an index.
            if (item <= 17)
                CPUIO_Modify(static_cast<short>(item));
            else if (static_cast<size_t>(item - 18) < named.size())
                ChooseNamedPlane(named[static_cast<size_t>(item - 18)]);
            break;
        case 58:
            ShowAllTypes(static_cast<unsigned>(item));
            break;
        case 59:
            HideAllTypes(static_cast<unsigned>(item));
            break;
        case 62:
            SelectAllTypes(static_cast<unsigned>(item));
            break;
        default:
            break;
        }
    }
    // Runs after a cancelled menu as well.
    CPUIO_UpdateMenu(nullptr);
    return static_cast<short>(item);
}

// Looks for objects around the mouse and opens their menu. If there are none, or the pick fails,
// the edited drawing view is asked first and the window menu comes last. The result is 1 in each
// case.
short SMARTPOP_HandleRightButton(short x, short y) {
    // Taken as a copy before the selection is cleared below; it is needed later to see whether the
    // click fell on something already selected.
    const std::vector<EntData*> previous = SMARTPOP_Select::Current();
    const short r = SmartCursor ? SmartCursor->pickRadius : 12;
    short box[4];
    // A square of side r around the mouse: with r 12 and x 100 it runs from 94 to 106.
    box[0] = static_cast<short>(x - r / 2);
    box[1] = static_cast<short>(y - r / 2);
    box[2] = static_cast<short>(box[0] + r);
    box[3] = static_cast<short>(box[1] + r);
    // The pick box stays in window coordinates, while the menus need the screen point.
    short gx = x, gy = y;
    SYS_LocalToGlobal(CurrentWindow(), &gx, &gy);
    if (SmartCursor) SmartCursor->InitCursor(0);
    SMARTPOP_Select::Clear(0);
    const std::vector<EntData*> hits = SMARTPOP_Select::Probe(box);
    bool shown = false;
    if (!hits.empty()) {
        SMARTPOP_Select::Clear(0);
        long same = 0;
        for (EntData* p : previous)
            same += std::count(hits.begin(), hits.end(), p);
        std::vector<EntData*> targets;
        bool picked = false;
        // The old selection is offered when the click hits two or more of its objects, or one of a
        // larger selection. With A and B selected, a click on A asks; with only A selected, it is
        // picked afresh.
        if (!previous.empty() && (same > 1 || (same == 1 && previous.size() > 1))) {
            picked = SMARTPOP_Select::PickCandidates(box, &previous,
                                                     Text(kStr5709_PickObjectForMenu), targets);
            if (picked && targets.empty()) {
                // Nothing left to choose from (the pick dialog was cancelled): the whole
                // previous selection is what the menu is about.
                SMARTPOP_Select::Clear(1);
                for (EntData* p : previous)
                    SMARTPOP_Select::Add(p);
                targets = previous;
            }
        } else {
            picked = SMARTPOP_Select::PickCandidates(box, nullptr, std::string(), targets);
        }
        if (picked && !targets.empty()) {
            HandleEntSelectedPopup(targets, nullptr, nullptr, gx, gy);
            shown = true;
        } else if (picked) {
            // Only the pick without a previous selection can get here, because the other branch
            // refills empty targets. shown stays false, so the window menu still follows.
            MSGLOG_AddWarningMsg("NEVER", nullptr, -1);
        }
    }
    // No object menu: the drawing view being edited answers for the whole window (its menu
    // only inside the view); without one the window menu opens.
    if (!shown && !(SMARTPOP_drawingViewPopUp && SMARTPOP_drawingViewPopUp(gx, gy)))
        HandleWindowPopup(gx, gy);
    // Waits for the button to be released. An event source that has run out ends the wait, which
    // could otherwise go on without end.
    while (SYS_ButtonHit()) {
        SysEventSource* source = SYS_EventSource();
        if (source && source->Exhausted()) break;
    }
    return 1;
}

// An equal edge id is not enough: the curves' midpoints must also lie less than 0.001 apart, so
// edges that share an id in different places do not match. A curve without an edge id matches
// nothing.
short SameEdgeTest(CurveClass* curve, std::vector<SolidEdgeCurve> const& edgeCurves) {
    if (!curve || !curve->EdgeId()) return 0;
    const Pt3D mid = curve->CalcOnePoint(0.5);
    for (SolidEdgeCurve const& c : edgeCurves) {
        if (!c.curve || c.curve->EdgeId() != curve->EdgeId()) continue;
        if ((c.curve->CalcOnePoint(0.5) - mid).length() < 0.001) return 1;
    }
    return 0;
}

// Returns the first solid or surface in list order that has the curve as an edge. Null goes in
// without harm, as the cast then gives null and ends the call.
EntData* SMARTPOP_GetSolid(EntData* curve) {
    auto* c = dynamic_cast<CurveClass*>(curve);
    if (!c || curve->ClassType() != ENT_CLASS_CURVE || !c->EdgeId() || !thelist) return nullptr;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || !e->CheckFlags()) continue;
        if (auto* solid = dynamic_cast<SolidClass*>(e);
            solid && e->m_flags.type == ENT_SOLID && SameEdgeTest(c, solid->data.EdgeCurves))
            return e;
        if (auto* surface = ASURF_Cast(e);
            surface && e->m_flags.type == ENT_ASURF && SameEdgeTest(c, surface->m_edgeCurves))
            return e;
    }
    return nullptr;
}

// Tries the smart cursor's snap first and a pick at the mouse point second. For an edge curve the
// owning body is returned and the curve goes into edge. Both outputs are nulled at the start, so
// they are defined on the early return too.
EntData* SMARTPOP_GetSelectedEnt(EntData** edge, EntData** feature) {
    if (edge) *edge = nullptr;
    if (feature) *feature = nullptr;
    short x = 0, y = 0, b = 0, w = -1;
    char key = 126;
    SYS_GetEvent(&x, &y, &key, &b, &w, 0);
    EntData* object = nullptr;
    if (SmartCursor) {
        SCData& sc = *SmartCursor;
        sc.snapEntity = nullptr;
        // The snaps, the entity filter and the current window are changed just for this one check
        // and put back after it. A return added in between would leave the cursor with the wrong
        // settings.
        const short snaps = sc.SnapsEnabled(0);
        sc.EnableSnaps(0, 1);
        const unsigned char filter = sc.entFilter;
        sc.entFilter = 0;
        sc.SetMaskOnOnly(-3, 0);
        const short window = globals ? globals->m_curWindow : -1;
        if (globals) globals->m_curWindow = -1;
        short sx = static_cast<short>(-x), sy = y;
        sc.CheckCursorSnaps(&sx, &sy, 0, 126);
        sc.UpdateInternalMasks();
        if (globals) globals->m_curWindow = window;
        sc.EnableSnaps(0, snaps);
        sc.entFilter = filter;
        object = sc.snapEntity;
    }
    long pickId = 0;
    if (!object) {
        short box[4] = {x, y, x, y};
        std::vector<EntData*> found = SMARTPOP_Select::ListSolidsSurfacesAndText(box);
        if (found.empty()) return nullptr;
        object = found.front();
        // Belongs to the list call just above. An object found by the snap keeps pickId 0, so no
        // feature is looked up for it.
        pickId = SMARTPOP_Select::FirstPickId();
    }
    if (SmartCursor) SmartCursor->InitCursor(2);
    if (EntData* owner = SMARTPOP_GetSolid(object)) {
        if (edge) *edge = object;
        object = owner;
    }
    // The feature that made the picked face or edge of a solid.
    if (feature && pickId && object->m_flags.type == ENT_SOLID)
        if (auto* solid = dynamic_cast<SolidClass*>(object)) {
            SolidClass* made = nullptr;
            // If the lookup fails or gives no solid, feature keeps the null set at the start.
            if (SOLIDU_GetFeatureParent(solid, pickId, &made, 1, 1) && made) *feature = made;
        }
    return object;
}
