// Editing drawing views in place: entering a view by a click, the handle cursors, dragging its
// frame or a projected view out of it, its pop-up's commands and pasting links into it.
#include "interaction/drawingviews/auxviewtools.h"

#include "foundation/entities/drawmodes.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/strings/istring.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/cpuio.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/annotations/group.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/entutil.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/undo/undo.h"
#include "model/views/activeview.h"
#include "model/views/view.h"
#include "platform/system/sys_appflags.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/menubar.h"
#include "platform/views/renderoptions.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr unsigned kPopupMenu = 33;
// The eight menu captions are consecutive ids: ChooseItem reads kStrFirstItem + 0 to 7, that is
// 3405 to 3412, in the order of the cases in AUXVIEW_RunPopItem.
constexpr unsigned kStrUndoProps = 3391, kStrUndoDelete = 3393, kStrPickAlign = 3395,
                   kStrUndoAlign = 3396, kStrUndoCentre = 3397, kStrUndoFit = 3399,
                   kStrUndoZoom = 3400, kStrUndoExplode = 3401, kStrFirstItem = 3405,
                   kStrUndoProjected = 3415, kStrUndoFrame = 3416;

// The edited view is one global pointer that picking, dragging and activation all change, so code
// that has polled the mouse or called one of these reads it again instead of keeping an old copy.
AuxViewClass* Edited() {
    return globals ? globals->m_activeAuxView : nullptr;
}
void SetEdited(AuxViewClass* v) {
    if (globals) globals->m_activeAuxView = v;
}

void Repaint() {
    if (curDrawView) curDrawView->Repaint(RenderOptions.staticMode, 1, 1, nullptr);
}

// The entities' window extents are recomputed at the next update.
void MarkChanged() {
    if (VIEW_Services().markChanged) VIEW_Services().markChanged();
}

// The absolute value lets a sheet seen from behind count as face on too. With unit vectors,
// 0.99999 allows a tilt of about a quarter of a degree.
bool FaceOn(AuxViewClass* v) {
    if (!curDrawView) return false;
    Pt3D const& n = v->Data().sheetNormal;
    Pt3D const& d = curDrawView->viewNorm;
    return std::fabs(n.x * d.x + n.y * d.y + n.z * d.z) > 0.99999;
}

bool OptionDown() {
    return EVT_CheckKey(2) != 0;
}

bool InsideWindow(AuxViewClass* v, short x, short y) {
    ViewClass const* own = v->OwnView();
    return own && x >= own->SMinX && x <= own->SMaxX && y >= own->SMinY && y <= own->SMaxY;
}

// The button starts as 1 so that the mouse is polled at least once; a new command ends the wait
// even with the button still down.
void WaitUp() {
    short x = 0, y = 0, button = 1, window = 0;
    while (button && !NewOption)
        EVT_GetMouse(&x, &y, nullptr, &button, 0, &window);
}

// Callers run this before they change the view, so the record precedes the change. The list is
// opened and closed here, which makes each command an undo step of its own.
void RecordSettings(AuxViewClass* view, unsigned label) {
    if (!undo) return;
    undo->InitList(SS_Text(label).c_str(), 1);
    view->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    undo->CloseList();
}

// For these modes FrameDrag and the fit command also regenerate the view after its frame or window
// changes; for the others they skip that step.
bool Rendered(AuxViewClass* v) {
    return v->Data().displayMode >= 17 && v->Data().displayMode <= 19;
}

void SetAuxCursor(short handle, short button) {
    short id = 0;
    // Option with the button down takes precedence over the handle's own cursor, because that
    // press pulls out a projected view instead of moving the frame.
    if (OptionDown() && button) {
        id = 20;
    } else {
        // Handles 1 to 4 are the corners clockwise from the top left, 5 to 8 the edges clockwise
        // from the top, and 9 to 12 move the frame along one axis. Opposite handles share a
        // cursor, and an unknown handle leaves the current one in place.
        switch (handle) {
        case 1:
        case 3:
            id = 117;
            break;
        case 2:
        case 4:
            id = 120;
            break;
        case 5:
        case 7:
            id = 118;
            break;
        case 6:
        case 8:
            id = 119;
            break;
        case 9:
        case 11:
            id = 115;
            break;
        case 10:
        case 12:
            id = 116;
            break;
        default:
            return;
        }
    }
    EVT_SetLanrekCursor(id);
}

// Stays in its own loop while the mouse hovers over the border and returns on a press, on leaving
// the border or on a new command. The press reaches the caller through the button reference. With
// the button already down, the loop is skipped and the cursor is set just once.
void CheckCursorShape(short& button, short x, short y, short* handle) {
    *handle = 0;
    AuxViewClass* view = Edited();
    if (!view) return;
    *handle = view->OnBorder(x, y);
    if (*handle == 0) return;
    const short saveCursor = evt_CurrentLanrekCursor;
    SetAuxCursor(*handle, button);
    while (!button) {
        if (NewOption) {
            EVT_SetLanrekCursor(saveCursor);
            return;
        }
        short nx = x, ny = y, window = 0;
        EVT_GetMouse(&nx, &ny, nullptr, &button, 0, &window);
        const short now = view->OnBorder(nx, ny);
        if (now == 0) {
            *handle = 0;
            EVT_SetLanrekCursor(saveCursor);
            return;
        }
        // A press sets the cursor again even on the same handle, since Option then selects another
        // shape.
        if (now != *handle || button) SetAuxCursor(now, button);
        *handle = now;
    }
}

// The frame follows the mouse by the handle; true when it moved.
bool FrameDrag(AuxViewClass* view, short x, short y, short handle) {
    RecordSettings(view, kStrUndoFrame);
    // The zero direction means no lock, so the frame moves freely, and the last argument makes the
    // drag last as long as the button is held.
    if (!AUXVIEW_FollowMouse(view, x, y, handle, Pt3D(0, 0, 0), true)) return false;
    if (Rendered(view)) view->Regen();
    view->RegenPosition();
    Repaint();
    return true;
}

// The displacement from the press kept on its dominant axis (equal distances count as vertical).
void Dominant(short x0, short y0, short* x, short* y) {
    // After a press at (100, 100), a mouse at (130, 90) has moved 30 across and 10 up, so it
    // becomes (130, 100).
    if (std::abs(*x - x0) > std::abs(*y - y0))
        *y = y0;
    else
        *x = x0;
}

Pt3D Cross(Pt3D const& a, Pt3D const& b) {
    return Pt3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
Pt3D Unit(Pt3D v) {
    const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector is returned as it is, which avoids a division by zero.
    return l > 0 ? Pt3D(v.x / l, v.y / l, v.z / l) : v;
}
// x turned by a quarter about the unit axis k, clockwise for sign -1.
Pt3D Quarter(Pt3D const& k, Pt3D const& x, double sign) {
    // The part of x along k is kept and the rest is replaced by the cross product. For k =
    // (0,1,0), x = (1,0,0) and sign 1, d is 0 and the result is (0,0,-1).
    const double d = k.x * x.x + k.y * x.y + k.z * x.z;
    const Pt3D c = Cross(k, x);
    return Pt3D(c.x * sign + k.x * d, c.y * sign + k.y * d, c.z * sign + k.z * d);
}
// Subtracting the mapped origin drops the view's translation and Unit drops its scale, so only the
// direction of the axis in the model remains.
Pt3D ModelAxis(ViewClass* v, double x, double y) {
    Pt3D o, a;
    v->ViewToMod(0, 0, 0, &o.x, &o.y, &o.z);
    v->ViewToMod(x, y, 0, &a.x, &a.y, &a.z);
    return Unit(a - o);
}

// Runs in two stages: an outline follows the mouse until release, then a copy of the view is moved
// there, made the edited view, inserted and turned to look from the side it was dragged to.
// Nothing is created before the release, so a new command during the drag only has to erase the
// outline.
void ProjectionDrag(AuxViewClass* view, short x, short y) {
    // The outline that follows the drag: a frame of the view's window limits, moved along the
    // dominant axis of the displacement and drawn in XOR.
    ViewClass const* source = view->OwnView();
    AuxViewClass outline(nullptr, nullptr, 1.0);
    ViewClass* frame = outline.OwnView();
    frame->SetSubType(3);
    frame->SetName("Top");
    frame->MakeView(Pt3D(0, 0, 500), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    // The limits at the press are kept, and every step offsets them by the whole displacement, so
    // steps do not add up.
    const short L = source->SMinX, T = source->SMinY, R = source->SMaxX, B = source->SMaxY;
    frame->SetWinLimits(L, T, R, B);
    bool drawn = false;
    // Drawing the same frame twice in XOR erases it. Each move therefore toggles the old position
    // before the limits change and the new one after, and drawn tells whether an outline is on
    // screen.
    auto toggle = [&] { AUXVIEW_DrawFrame(&outline, 2, 0, 0); };
    short px = x, py = y, button = 1;
    while (button) {
        if (NewOption) {
            if (drawn) toggle();
            return;
        }
        short nx = px, ny = py, window = 0;
        EVT_GetMouse(&nx, &ny, nullptr, &button, 0, &window);
        if (nx == px && ny == py) continue;
        px = nx, py = ny;
        short cx = px, cy = py;
        Dominant(x, y, &cx, &cy);
        if (drawn) toggle();
        const short dx = short(cx - x), dy = short(cy - y);
        frame->SetWinLimits(short(L + dx), short(T + dy), short(R + dx), short(B + dy));
        toggle();
        drawn = true;
    }
    if (drawn) toggle();
    // px and py held the raw mouse position during the drag, so the axis lock has to be applied
    // once more for the final place.
    Dominant(x, y, &px, &py);
    auto* copy = static_cast<AuxViewClass*>(view->Copy(Matrix4()));
    if (!copy) return;
    // Handle 13 moves the frame in both directions without resizing it.
    MoveOrResize(copy, x, y, px, py, 13);
    ChangeActivation(copy);
    thelist->Insert(copy);
    copy->RegenPosition();
    AUXVIEW_UpdateWindowFrame(copy);
    if (undo) {
        undo->InitList(SS_Text(kStrUndoProjected).c_str(), 1);
        // The record is of the removing kind because the copy is new: undoing the command takes it
        // out again.
        copy->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
    }
    const double dx = copy->OwnView()->SMinX - view->OwnView()->SMinX;
    const double dy = copy->OwnView()->SMinY - view->OwnView()->SMinY;
    // Window y grows downwards, hence the minus sign. A copy dragged right gives 0, one dragged up
    // 90, and one dragged down -90, which becomes 270 because AUXVIEW_ProjectionTurn matches no
    // negative angle.
    double a = std::atan2(-dy, dx) * 180.0 / M_PI;
    if (a < 0) a += 360.0;
    Pt3D h = ModelAxis(view->OwnView(), 1, 0), v = ModelAxis(view->OwnView(), 0, 1);
    if (AUXVIEW_ProjectionTurn(a, h, v)) {
        // The eye direction is the cross product of the turned axes. With h = (1,0,0) and v =
        // (0,1,0), a drag to the right turns h to (0,0,-1), and the eye becomes (1,0,0): the copy
        // shows the model from its right side.
        const Pt3D eye = Unit(Cross(h, v));
        copy->OwnView()->MakeView(Pt3D(eye.x * 500, eye.y * 500, eye.z * 500), Pt3D(0, 0, 0), v);
        copy->Data().spareFlag = 0;
        copy->Regen();
        copy->Data().spareFlag = 1;
    }
    copy->CenterObjects(0);
    copy->Align(view);
    Repaint();
}

int ChooseItem(short gx, short gy) {
    // An installed chooser replaces the menu. Either way the result is the item number from 1,
    // matching the cases of AUXVIEW_RunPopItem; the caller ignores zero and negative results.
    if (AUXVIEW_popItemChooser) return AUXVIEW_popItemChooser();
    kvoPopupMenu menu(kPopupMenu);
    for (unsigned i = 0; i < 8; ++i)
        menu.AddItem(i + 1, SS_Text(kStrFirstItem + i).c_str());
    return menu.Manage(globals ? globals->m_curWindow : short(0), gx, gy, 1, nullptr);
}

void DeleteView(AuxViewClass* view) {
    // The deletion is itself carried out through undo records, so without an undo manager the
    // command does nothing.
    if (!undo) return;
    undo->InitList(SS_Text(kStrUndoDelete).c_str(), 1);
    view->Activate(0);
    view->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
    // Linked children are flagged in the same list as the view, so that one undo step covers them
    // all. Those already deleted get no new record.
    for (short kind :
         {short(LINK_AUXVIEW_CHILD), short(LINK_AUXVIEW_VIEWDEPEND), short(LINK_AUXVIEW_COPY)}) {
        kvoList children;
        view->GetChildren(kind, &children);
        for (long i = 0; i < children.Qty(); ++i)
            if (auto* c = static_cast<EntData*>(children.Data(i)); c && !c->m_flags.deleted)
                c->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
    }
    undo->CloseList();
    Repaint();
    if (curDrawView) curview = curDrawView;
    SetEdited(nullptr);
}

} // namespace

// Turns just one of the two axes in place: h for a drag to the right or left, v for one up or
// down. A slanted angle such as 45 belongs to no side, so it returns 0 and leaves both axes as
// they were.
short AUXVIEW_ProjectionTurn(double a, Pt3D& h, Pt3D& v) {
    if ((a >= 0 && a <= 30) || (a >= 330 && a <= 380)) {
        h = Quarter(v, h, 1);
    } else if (a >= 150 && a <= 210) {
        h = Quarter(v, h, -1);
    } else if (a >= 60 && a <= 120) {
        v = Quarter(h, v, -1);
    } else if (a >= 240 && a <= 310) {
        v = Quarter(h, v, 1);
    } else {
        return 0;
    }
    return 1;
}

void AUXVIEW_RunPopItem(AuxViewClass* view, short item) {
    if (!view) return;
    switch (item) {
    case 1:
        AUXVIEW_EditProperties(view);
        break;
    case 2:
        // The items that return here do their own undo recording and repainting where needed;
        // those that break share the repaint at the end.
        DeleteView(view);
        return;
    case 3:
        DoAlign(view);
        return;
    case 4:
        RecordSettings(view, kStrUndoCentre);
        view->CenterObjects(0);
        break;
    case 5:
        DoChangeView(view);
        return;
    case 6:
        RecordSettings(view, kStrUndoFit);
        // The window extents are recalculated after shrinking, because they depend on the new
        // frame; DoAlign keeps the same order.
        view->ShrinkView();
        view->CalcExtents(17);
        if (Rendered(view)) view->Regen();
        break;
    case 7:
        DoExplodeView(view);
        return;
    case 8:
        RecordSettings(view, kStrUndoZoom);
        view->ZoomExtents(0.85);
        view->CalcExtents(17);
        break;
    default:
        return;
    }
    Repaint();
}

short AUXVIEW_CheckAuxViewPopUp(AuxViewClass* view, short x, short y) {
    if (!view || !view->OwnView() || !globals) return 0;
    ViewClass const* own = view->OwnView();
    short gx = x, gy = y;
    // An x below -1 marks global coordinates with x negated: (-640, 300) stands for the screen
    // point (640, 300). Such a click may fall anywhere inside the frame. Ordinary window
    // coordinates must hit the 20 by 10 pixel area at the frame's top left corner.
    if (x < -1) {
        short lx = short(-x), ly = y;
        gx = lx;
        SYS_GlobalToLocal(globals->m_curWindow, &lx, &ly);
        if (!(lx > own->SMinX && lx < own->SMaxX && ly > own->SMinY && ly < own->SMaxY)) return 0;
    } else {
        if (x < own->SMinX || x > own->SMinX + 20 || y < own->SMinY || y > own->SMinY + 10)
            return 0;
        SYS_LocalToGlobal(globals->m_curWindow, &gx, &gy);
    }
    const int item = ChooseItem(gx, gy);
    if (item > 0) AUXVIEW_RunPopItem(view, static_cast<short>(item));
    MarkChanged();
    // The click counts as used even when the menu was dismissed without a choice.
    return 1;
}

// Returns 1 when the click was used here and 0 when the caller may go on with it. The checks run
// from the most specific target outwards: pop-up area, border handle, inside of the edited view,
// then the other views and the bare sheet.
short AUXVIEW_ActivateView(short x, short y, short window, short button) {
    if (!globals) return 0;
    if (!globals->m_auxViewState) {
        SetEdited(nullptr);
        return 0;
    }
    AuxViewClass* edited = Edited();
    // Once the drawing is rotated so that the view is no longer face on, editing ends at once,
    // without waiting for a click.
    if (edited && !FaceOn(edited)) {
        edited->Data().active = 0;
        VIEW_SetActiveView(2);
        SetEdited(nullptr);
        EVT_Snap().InitCursor(1);
        return 0;
    }
    if (window != globals->m_curWindow) return 0;
    short handle = 0;
    CheckCursorShape(button, x, y, &handle);
    edited = Edited();
    if (edited && (edited->m_flags.deleted || !AUXVIEW_IsLiveView(edited))) {
        SetEdited(nullptr);
        return 0;
    }
    if (button && edited) {
        if (AUXVIEW_CheckAuxViewPopUp(edited, x, y)) return 1;
        // An Option press on a handle is used up even for the other subtypes, which have no
        // projected view to give.
        if (handle && OptionDown()) {
            if (edited->m_flags.IsSubType(255) == kAuxViewModelToSheet)
                ProjectionDrag(edited, x, y);
            return 1;
        }
        // A press on a handle without any movement falls through and is treated like a plain
        // click.
        if (handle && FrameDrag(edited, x, y, handle)) return 1;
    } else if (!button && !edited) {
        return 0;
    }
    if (edited && curview && !curview->auxView) VIEW_SetActiveView(1);
    if (!button) return 0;
    // The click's tool, or the view entered or left, draws in the whole window.
    SYS_2DWinClip(window, -1, -1, -1, -1);
    // Inside the edited view, with the sheet seen straight along z, the click is left to the
    // caller, so that the current tool works in the view.
    if (edited && curDrawView && std::fabs(curDrawView->viewNorm.z) == 1.0 &&
        InsideWindow(edited, x, y))
        return 0;
    // A selection filter that leaves drawing views out keeps them from being entered.
    const bool selectable = !gSelect || gSelect->filter.typeMask[ENT_AUXVIEW];
    AuxViewClass* found = selectable ? SearchAllViews(x, y) : nullptr;
    if (!found && !edited) return 0;
    if (found == edited) return 0;
    if (gSelect) gSelect->DeSelect(1);
    WaitUp();
    SYS_2DWinClip(window, -1, -1, -1, -1);
    if (edited) {
        edited->DrawTriad(0);
        edited->Activate(0);
    }
    // A view found but not face on is treated like the bare sheet: the old view is left and none
    // is entered.
    if (found && FaceOn(found)) {
        found->Activate(1);
        VIEW_SetActiveView(1);
        found->DrawTriad(1);
        MarkChanged();
    } else {
        VIEW_SetActiveView(2);
        SetEdited(nullptr);
        EVT_Snap().InitCursor(1);
    }
    // The work plane followed the view entered or the sheet.
    CPUIO_UpdateMenu(nullptr);
    return 1;
}

void DoAlign(AuxViewClass* view) {
    if (!view) return;
    // Kind 0 accepts any view and never returns the edited one without a click. The pick makes the
    // chosen view the edited one, which is why it is read back from there.
    AUXView_PickAV(SS_Text(kStrPickAlign).c_str(), 0);
    AuxViewClass* other = Edited();
    if (NewOption || !other) return;
    RecordSettings(view, kStrUndoAlign);
    view->Align(other);
    AUXVIEW_UpdateWindowFrame(view);
    if (view->Data().shrinkAfterRegen) {
        view->ShrinkView();
        view->CalcExtents(17);
    }
    Repaint();
}

void DoExplodeView(AuxViewClass* view) {
    if (!view || !undo || !thelist) return;
    undo->InitList(SS_Text(kStrUndoExplode).c_str(), 1);
    // Cleared before the pieces are recorded, because recording would attach them to the view
    // still being edited.
    SetEdited(nullptr);
    kvoList plain;
    ExplodeView(view, &plain, 1);
    for (long i = 0; i < plain.Qty(); ++i) {
        auto* e = static_cast<EntData*>(plain.Data(i));
        if (!e) continue;
        // A piece the list refuses still belongs to this loop and has to be deleted here.
        if (!thelist->Insert(e)) {
            delete e;
            continue;
        }
        e->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    }
    view->Activate(0);
    VIEW_SetActiveView(2);
    view->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
    // The dimensions, hatches and linked copies were exploded onto the sheet too: they go with
    // the view rather than stay owned by a deleted one.
    for (short kind :
         {short(LINK_AUXVIEW_CHILD), short(LINK_AUXVIEW_VIEWDEPEND), short(LINK_AUXVIEW_COPY)}) {
        kvoList children;
        view->GetChildren(kind, &children);
        for (long i = 0; i < children.Qty(); ++i)
            if (auto* c = static_cast<EntData*>(children.Data(i)); c && !c->m_flags.deleted)
                c->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
    }
    undo->CloseList();
    Repaint();
}

void AUXVIEW_PasteLinks(AuxViewClass* view) {
    EntListClass* clipboard = globals ? globals->m_clipboard : nullptr;
    if (!view || !clipboard || !thelist) return;
    kvoList before;
    // Taken before anything is pasted: only a view that was empty is centred at the end, so an
    // existing layout keeps its place.
    view->GetAllEntities(&before, 0);
    const bool modelToSheet = view->m_flags.IsSubType(255) == kAuxViewModelToSheet;
    bool regen = false;
    for (EntListElement* el = clipboard->GetFirst(); el; el = el->Next()) {
        EntData* x = el->Data();
        if (!x) continue;
        EntData* m = nullptr;
        // Clipboard entries are matched to live entities of the drawing by source id; an entry
        // whose original is deleted or gone is skipped.
        for (EntListElement* d = thelist->GetFirst(); d && !m; d = d->Next())
            if (d->Data() && !d->Data()->m_flags.deleted &&
                d->Data()->m_flags.entityId == x->m_sourceId)
                m = d->Data();
        if (!m) continue;
        const short type = m->m_flags.type;
        // Solids and surfaces, and groups with at least one of them, are not copied: they become
        // parents of a model-to-sheet view. Everything else is copied into the view.
        bool model = type == ENT_SOLID || type == ENT_ASURF;
        if (type == ENT_GROUP) {
            kvoList members;
            GROUP_Expand(m, &members, 1, nullptr);
            for (long i = 0; i < members.Qty() && !model; ++i)
                if (auto* e = static_cast<EntData*>(members.Data(i)))
                    model = e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_ASURF;
        }
        if (model) {
            if (modelToSheet) {
                EntData* parent = m;
                if (type == ENT_SOLID)
                    if (SolidClass* h = SOLIDU_GetHistoryContainer(static_cast<SolidClass*>(m), 1))
                        parent = h;
                LINK_AddPCLink(parent, view, LINK_AUXVIEW_PARENT, 0, 2);
            }
        } else {
            EntData* copy = m->Copy(Matrix4());
            if (!copy) continue;
            copy->m_flags.layerId = view->m_flags.layerId;
            LINK_AddPCLink(view, copy, LINK_AUXVIEW_COPY, 0, 1);
            // Its second parent of the kind is what it copies: the view's regeneration
            // makes it follow.
            LINK_AddPCLink(m, copy, LINK_AUXVIEW_COPY, 0, 1);
            if (!thelist->Insert(copy)) {
                // The links were made before the insertion, so they must be removed before the
                // copy is deleted, or they would refer to a freed entity.
                LINK_RemoveLinks(copy, 0, 0);
                delete copy;
                continue;
            }
            // Recorded outside the edited view, so that recording does not attach it again.
            AuxViewClass* edited = Edited();
            SetEdited(nullptr);
            if (undo) copy->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
            SetEdited(edited);
            // Set by hand, because the copy was recorded while no view was being edited.
            copy->m_flags.ownerViewId = view->m_flags.entityId;
        }
        regen = true;
    }
    Repaint();
    if (regen) view->Regen();
    if (before.Qty() == 0) view->CenterObjects(0);
    Repaint();
}
