// Turning a drawing view's projection: Change View from its pop-up, the view under a window
// point, and the edited view turned to a standard view.
#include "interaction/drawingviews/auxviewtools.h"

#include "foundation/entities/drawmodes.h"
#include "foundation/strings/istring.h"
#include "interaction/dialogs/changeviewdlg.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/globals/globals.h"
#include "model/views/view.h"
#include "model/views/viewdialogs.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_windows.h"
#include "platform/views/renderoptions.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr unsigned kStrChangeViewTitle = 3398;
// TurnTo refuses this list item, so picking it leaves the view as it was. Of the other items,
// those below 16 are standard views and those from 16 up are user views.
constexpr unsigned kDivider = 6;

// The drawing's named views, in list order.
std::vector<ViewClass*> UserViews() {
    return VIEW_UserViews();
}

// Without a layer list every entity counts as shown.
bool LayerShown(EntData* e) {
    return !layerlist || layerlist->IsVisible(e->m_flags.layerId);
}

// spareFlag is held at 0 during the regeneration and centring, then gets its former value back.
// Views in display mode 18 are regenerated but not centred.
void Regenerate(AuxViewClass* view) {
    AuxViewData& d = view->Data();
    const unsigned char spare = d.spareFlag;
    d.spareFlag = 0;
    view->Regen();
    if (d.displayMode != 18) view->CenterObjects(0);
    d.spareFlag = spare;
    // A clip left by the drag or pick before the dialog would cut the repaint short.
    if (globals && globals->m_curWindow >= 0) SYS_2DWinClip(globals->m_curWindow, -1, -1, -1, -1);
    if (curDrawView) curDrawView->Repaint(RenderOptions.staticMode, 1, 1, nullptr);
}

// The own view made from list item item (standard or user view); false for none.
bool TurnTo(AuxViewClass* view, unsigned item) {
    ViewClass* own = view->OwnView();
    if (!own || item == kDivider) return false;
    if (item < 16) {
        const unsigned id = ItemToViewId(item);
        // The early return comes before the subtype and name are set, so a refused standard view
        // leaves both as they were.
        if (!own->MakeView(int(id), 0)) return false;
        own->SetSubType(static_cast<unsigned char>(id));
        char name[256] = {};
        VIEW_GetViewName(name, static_cast<unsigned char>(id));
        view->SetName(name);
        return true;
    }
    const std::vector<ViewClass*> users = UserViews();
    // Item 18, for example, is users[2]. The dialog's names come from the same UserViews list in
    // the same order, which is what makes the number fit.
    const size_t n = item - 16;
    if (n < users.size()) {
        own->MakeView(users[n]->eyePt, users[n]->refPt, users[n]->upPt);
        view->SetName(users[n]->name);
    } else {
        // An item past the end of the user views gives a view from +X towards the origin with Z up
        // and an empty name, and still counts as turned.
        own->MakeView(Pt3D(1, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
        view->SetName("");
    }
    return true;
}

} // namespace

// Works just when the drawing view looks exactly along Z, because the hit test compares window
// limits. The loop does not stop at a hit, so where views overlap the last one in list order wins.
AuxViewClass* SearchAllViews(short x, short y) {
    if (!thelist || !curDrawView || std::fabs(curDrawView->viewNorm.z) != 1.0) return nullptr;
    AuxViewClass* found = nullptr;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        AuxViewClass* v = AUXVIEW_Cast(el->Data());
        if (!v || v->m_flags.deleted || v->m_flags.membership || !v->m_flags.shown ||
            !LayerShown(v) || !v->OwnView())
            continue;
        ViewClass const* own = v->OwnView();
        if (x >= own->SMinX && x <= own->SMaxX && y >= own->SMinY && y <= own->SMaxY) found = v;
    }
    return found;
}

short AUXVIEW_ViewChange(short viewId) {
    AuxViewClass* edited = globals ? globals->m_activeAuxView : nullptr;
    if (!edited) return 0;
    ViewClass* standard = VIEW_IdToClass(viewId);
    if (!standard) return 0;
    // A deleted view is also dropped from globals, so later calls end at the first test.
    if (edited->m_flags.deleted) {
        globals->m_activeAuxView = nullptr;
        return 0;
    }
    edited->OwnView()->MakeView(standard->eyePt, standard->refPt, standard->upPt);
    edited->Regen();
    edited->DrawAllWindows(kDrawNormal);
    return 1;
}

void DoChangeView(AuxViewClass* view) {
    if (!view || !view->OwnView() || view->m_flags.IsSubType(255) == kAuxViewAuxiliary) return;
    ViewClass* own = view->OwnView();
    const unsigned current = own->IsSubType(255);
    // The names slot is filled before the dialog is built and emptied once it has closed.
    CHANGEVIEW_UserViewNamesSlot() = [](std::function<void(const char*)> add) {
        for (ViewClass* v : UserViews())
            add(v->name);
    };
    kvoChangeViewDlgC dialog(SS_Text(kStrChangeViewTitle).c_str(), current, 1);
    // Live changes look up the active view anew at each call; the final choice below turns the
    // view passed in.
    dialog.apply = [](unsigned item) {
        AuxViewClass* edited = globals ? globals->m_activeAuxView : nullptr;
        if (!edited || !TurnTo(edited, item)) return;
        Regenerate(edited);
        // The regeneration may have shown the watch; the dialog stays open under the arrow.
        SYS_SetCursor(0);
    };
    short result = 0;
    if (DLG_ChangeViewResponder& responder = DLG_ChangeViewResponderSlot())
        result = responder(dialog);
    else
        result = dialog.Manage();
    CHANGEVIEW_UserViewNamesSlot() = nullptr;
    if (!result) return;
    // A choice of 0 or more is a list item, -2 opens the view definition, and other negative
    // values change nothing.
    const short choice = dialog.Choice();
    bool changed = false;
    if (choice >= 0) {
        changed = TurnTo(view, unsigned(choice));
    } else if (choice == -2) {
        if (DLG_ViewDefinition(1, own)) {
            Pt3D n = own->refPt - own->eyePt;
            const double l = n.length();
            // Z is up unless the line of sight runs within about a quarter of a degree of it,
            // since an up direction along the sight line fixes no rotation. With the eye at
            // (0,0,500) and the reference at the origin, n.z / l is -1 and Y is used. The test on
            // l avoids dividing by zero when the two points coincide.
            const bool alongZ = l > 0 && std::fabs(n.z / l) > 0.99999;
            own->MakeView(own->eyePt, own->refPt, alongZ ? Pt3D(0, 1, 0) : Pt3D(0, 0, 1));
            changed = true;
        }
    }
    if (changed) Regenerate(view);
}
