// Dialog events: the platform's events of dialog windows become the toolkit's events. Finds the
// control under an event, moves the keyboard focus, tracks the native controls, applies the
// keyboard conventions, the grow corner, the title-bar context click, live sliders and the
// wheel, and repaints the controls the toolkit draws itself.

#include "platform/system/sys_clicks.h"
#include "platform/system/sys_dialoglayer.h"
#include "platform/system/sys_dlgcore.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_menus.h"
#include "platform/system/sys_mouse.h"
#include "platform/system/sys_windows.h"

#include <algorithm>
#include <cairo.h>
#include <cctype>
#include <cstdlib>

// The drop-down's menu, tracked under its button; the item chosen (1-based, 0 none).
short SYSMENU_TrackDropDown(ControlClass* dropDown);

namespace {

// Memory that outlives a single event: double-click detection, the control being tracked, the
// owner-drawn control that takes keys, and the repaint mark. It is one set for the whole program,
// not one per dialog, so code reading a handle from here must look it up again and, where it
// matters, check which dialog it belongs to.
struct State {
    uint32_t lastDownTime = 0;
    Point lastDown = [] {
        Point p;
        p.h = p.v = -1;
        return p;
    }();
    uint32_t lastListClick = 0;
    bool listClicked = false;
    // The list and row of the last click, and the row the press being handled hit (-1: none).
    uint32_t lastListHandle = 0;
    short lastListRow = -1;
    // Written by Track when a list's rows are pressed and read back by HandleMouseDownControl
    // right after. The tracking result is a part code and can't carry the row.
    short pressedListRow = -1;
    // The control being tracked, for live sliders.
    uint32_t trackDialog = 0, trackId = 0, trackHandle = 0;
    // The track fields are filled before Track runs, because ScrollLive takes no control argument
    // and finds its slider through them.
    SysToolkitControl* trackControl = nullptr;
    // Links a resize to its repaint: SYS_CheckDialogGrow clears it before sending the new size,
    // RefreshOurStuff sets it, and the resize code paints the dialog itself if it is still false
    // afterwards.
    bool repainted = false;
    // The owner-drawn control pressed last: it takes the keys while no field has the focus.
    uint32_t keyCanvas = 0;
};

State& S() {
    static State s;
    return s;
}

// Turns a handle into its record, or null when there is none. Handles, not pointers, are kept
// across events, since a record can go away while a toolkit handler runs.
ControlClass* Rec(uint32_t h) {
    return SYS_ControlRecord(h);
}

// Whether a dialog is still there: a toolkit handler may destroy it while an event is sent.
bool Alive(uint32_t dialog) {
    // Callers copy the dialog's handle into a local before sending. After a send the record
    // pointer may dangle, so reading d->handle for this test would come too late.
    return SYS_ControlRecord(dialog) != nullptr;
}

// A push button marked by extra1 == -1 is painted through a kEvPushPaint event instead of as a
// native control. The native hit tests skip such buttons, and MouseDown deals with them
// separately. Null gives false.
bool ToolkitDrawnButton(const ControlClass* c) {
    return c && c->kind == kCtlPushBtn && c->extra1 == -1;
}

// Builds an event with the pointer's present position in screen coordinates. Code that answers a
// recorded event overwrites x and y with ev.where, because the pointer may have moved since the
// event was queued.
SysToolkitEvent Make(SysEventClass cls, short group, unsigned short reason, uint32_t source,
                     SysToolkitControl* target) {
    SysToolkitEvent e;
    e.cls = cls;
    e.group = group;
    e.reason = reason;
    e.source = source;
    e.target = target;
    if (SysEventSource* src = SYS_EventSource()) {
        const Point m = src->Mouse();
        e.x = m.h;
        e.y = m.v;
    }
    return e;
}

// Translates modifiers and button state into the toolkit's meta flags. A mouse-down also updates
// the double-click memory, so the call has a side effect beyond filling te.
void SetMetaFlags(const EventRecord& ev, SysToolkitEvent& te) {
    State& s = S();
    const bool control = ev.modifiers & kModControl;
    uint32_t meta = 0;
    if (ev.what == kEvtMouseDown) {
        const uint32_t at = SYS_PressTicks(ev);
        const uint32_t since = at - s.lastDownTime;
        // A double click needs a second press within the time limit, at most 2 pixels away on both
        // axes, without Control. After a press at (100, 50), one at (102, 48) counts and one at
        // (103, 50) doesn't. The test for 0 matters because one press can come through here
        // several times, as the click and again in PointerNotices, and must not pair with itself.
        if (since != 0 && since < SYS_DoubleClickTicks() && !control &&
            std::abs(ev.where.h - s.lastDown.h) <= 2 && std::abs(ev.where.v - s.lastDown.v) <= 2)
            meta |= kMetaDouble;
        // Stored for double clicks and Control presses too, so a third quick press on the same
        // spot is again flagged as double.
        s.lastDownTime = at;
        s.lastDown = ev.where;
    }
    if (ev.modifiers & kModShift) meta |= kMetaShift;
    // Control stands in for the secondary button: a Control press sets kMetaSecondaryDown and no
    // kMetaPrimaryDown. On release kMetaUp is set with or without Control, with kMetaSecondaryUp
    // added when Control is held.
    if (control) {
        meta |= kMetaControl;
        if (ev.what == kEvtMouseDown) meta |= kMetaSecondaryDown;
        if (ev.what == kEvtMouseUp) meta |= kMetaSecondaryUp;
    }
    if (ev.what == kEvtMouseDown && !control) meta |= kMetaPrimaryDown;
    if (ev.what == kEvtMouseUp) meta |= kMetaUp;
    te.meta = meta;
}

// ---- Iterators

struct SelectIter : SysControlIterator {
    // Picks the smallest visible control that holds the point, so a button inside a group box wins
    // over the box whatever their order. With equal areas the one met first stays.
    short x, y;
    bool userOnly;
    SysToolkitControl* found = nullptr;
    long best = 100000000;
    SelectIter(short px, short py, bool user) : x(px), y(py), userOnly(user) {}
    int Item(SysToolkitControl* c) override {
        if (!c || !c->IsVisible()) return 1;
        kvoRect r;
        // The restricted search is for controls that need toolkit handling on a press: owner-drawn
        // controls, toolkit-drawn buttons and tab sets. It measures them by the record's own
        // rectangles, while the general search asks the toolkit control for its bounds.
        if (userOnly) {
            ControlClass* rec = Rec(c->GetSysObj());
            if (!rec) return 1;
            const bool user =
                rec->kind == kCtlOwnerDraw || ToolkitDrawnButton(rec) || rec->kind == kCtlTabSet;
            if (!user) return 1;
            if ((rec->kind == kCtlOwnerDraw || ToolkitDrawnButton(rec)) && !rec->visible) return 1;
            r = rec->kind == kCtlTabSet ? rec->native : rec->bounds;
        } else {
            c->GetBounds(&r, 1);
        }
        // The edges themselves don't count as inside: with left 10 and right 20, x from 11 to 19
        // hits.
        if (!(r.left < x && x < r.right && r.top < y && y < r.bottom)) return 1;
        // Edges are inclusive, hence the + 1: a rectangle from 10 to 20 is 11 pixels wide.
        const long area = long(r.right - r.left + 1) * long(r.bottom - r.top + 1);
        if (area < best) {
            best = area;
            found = c;
        }
        return 1;
    }
};

struct FindIter : SysControlIterator {
    uint32_t handle;
    SysToolkitControl* found = nullptr;
    explicit FindIter(uint32_t h) : handle(h) {}
    int Item(SysToolkitControl* c) override {
        // The search doesn't stop at a match, so if two controls carried the same handle the later
        // one would be returned.
        if (c && c->GetSysObj() == handle) found = c;
        return 1;
    }
};

SysToolkitControl* CtlIterSelect(ControlClass* d, short x, short y, bool user = false) {
    if (!d || !d->data) return nullptr;
    SelectIter it(x, y, user);
    d->data->IterateControls(it);
    return it.found;
}

SysToolkitControl* CtlIterFindControl(ControlClass* d, uint32_t handle) {
    if (!d || !d->data) return nullptr;
    FindIter it(handle);
    d->data->IterateControls(it);
    return it.found;
}

// ---- Focus

void ClearFocus(ControlClass* d) {
    // The focus is zeroed before the field is deactivated and painted, so that code already finds
    // the dialog without a focus. No kEvKillFocus goes out here; that event comes from ending an
    // edit with Return in HandleKeyDownControl.
    if (ControlClass* f = Rec(d->focus)) {
        d->focus = 0;
        if (f->edit) SYS_ActivateEditBox(f->edit, 0);
        SYSDLG_PaintControl(f);
    }
    // Covers a focus handle whose record is gone, where the block above is skipped.
    d->focus = 0;
    SYSDLG_ClearMemory();
}

// Records the focused control program-wide, beside the dialog's own d->focus. FocusInDlg reads
// this copy, so code that moves the focus has to keep the two in step.
void Remember(ControlClass* c, SysToolkitControl* tk) {
    SysFocusMemory& f = SYSDLG_Focus();
    f.control = c->handle;
    f.id = c->id;
    f.dialog = c->dialog;
    f.tk = tk;
}

// Kinds that may surround other controls. A hit on one of them isn't final: ProcessDialogEvent
// then looks for a control inside with ContainedAt.
bool IsContainer(const ControlClass* c) {
    return c && (c->kind == kCtlGroupBox || c->kind == kCtlBox || c->kind == kCtlTabSet);
}

// The native control under a local point: the last made that holds it.
ControlClass* NativeAt(ControlClass* d, short x, short y) {
    // Children are walked from newest to oldest, so the first hit is the topmost. Inactive
    // controls are still returned, and HandleMouseDownControl turns them down later.
    for (auto it = d->children.rbegin(); it != d->children.rend(); ++it) {
        ControlClass* c = Rec(*it);
        if (c && c->control && c->nativeVisible && !ToolkitDrawnButton(c) &&
            SYSDLG_In(c->native, x, y))
            return c;
    }
    return nullptr;
}

// Looks past containers for an active control at the point. It walks oldest to newest and keeps
// the last hit, which gives the same topmost rule as NativeAt. Without it, a group box made after
// its buttons would take their clicks.
ControlClass* ContainedAt(ControlClass* d, short x, short y) {
    ControlClass* last = nullptr;
    for (uint32_t h : d->children) {
        ControlClass* c = Rec(h);
        if (!c || !c->control || !c->nativeVisible || !c->nativeActive || IsContainer(c) ||
            ToolkitDrawnButton(c))
            continue;
        const kvoRect& r = c->native;
        if (r.left < x && x < r.right && r.top < y && y < r.bottom) last = c;
    }
    return last;
}

// ---- Sliders

void SendSlider(ControlClass* d, ControlClass* c, SysToolkitControl* tk, unsigned short reason) {
    SysToolkitEvent e = Make(SysEventClass::Slider, 9, reason, c->handle, tk);
    // The record keeps the value in a signed short, but sliders use the full unsigned range: 40000
    // is stored as -25536 and the cast brings back 40000. Without a toolkit control the mapped
    // value is the plain number.
    e.nativeValue = static_cast<unsigned short>(c->value);
    e.mappedValue = tk ? tk->MapUInt16ToDFloat(e.nativeValue) : e.nativeValue;
    SYSDLG_Send(d, c->id, e);
}

// Applies one slider action. Arrows and page areas change the value and send one event; other
// parts, the thumb among them, leave the value as Track set it and send drag, drop and change in
// turn.
void DoScroll(ControlClass* c, ControlClass* d, SysToolkitControl* tk, short part) {
    SysWindow* port = WM_GetPort();
    WM_SetPort(c->window);
    const unsigned short s = tk ? tk->GetStepIncr() : 1;
    const unsigned short p = tk ? tk->GetPageIncr() : 10;
    const unsigned short v = static_cast<unsigned short>(c->value);
    unsigned short nv = v;
    unsigned short reason = 0;
    switch (part) {
    case kCtlUp:
        // Compared before subtracting, because the values are unsigned: from 3 with a step of 5
        // the result is 0, where 3 - 5 would wrap to 65534.
        nv = s >= v ? 0 : static_cast<unsigned short>(v - s);
        reason = kEvStepLeftUp;
        break;
    case kCtlDown:
        nv = static_cast<unsigned short>(v + s);
        reason = kEvStepRightDn;
        break;
    case kCtlPageUp:
        nv = p >= v ? 0 : static_cast<unsigned short>(v - p);
        reason = kEvPageLeftUp;
        break;
    case kCtlPageDown:
        nv = static_cast<unsigned short>(v + p);
        reason = kEvPageRightDn;
        break;
    default:
        break;
    }
    if (reason) {
        // The range check comes before the value is stored, so the record, the painting and the
        // event agree on one number.
        if (tk) tk->ValInRange(nv);
        c->value = static_cast<short>(nv);
        SYSDLG_PaintControl(c);
        SendSlider(d, c, tk, reason);
    } else {
        // Three handlers run in a row and an earlier one may close the dialog, so its handle is
        // saved first and tested before the second and third send.
        const uint32_t dh = d->handle;
        SendSlider(d, c, tk, kEvValDrag);
        if (Alive(dh)) SendSlider(d, c, tk, kEvPageValDrop);
        if (Alive(dh)) SendSlider(d, c, tk, kEvValChange);
    }
    // A handler may have destroyed the window that was current on entry, so the old port is set
    // again only if it still exists.
    if (port && WM_IsPort(port)) WM_SetPort(port);
}

// The live action while the thumb moves.
void ScrollLive(short part) {
    State& s = S();
    if (part != kCtlThumb) return;
    // Both records are looked up anew on each call, since the handler of an earlier call may have
    // removed them. The thumb part carries no step of its own, so DoScroll sends the value Track
    // has just stored.
    ControlClass* c = Rec(s.trackHandle);
    ControlClass* d = Rec(s.trackDialog);
    if (c && d) DoScroll(c, d, s.trackControl, kCtlThumb);
}

// Converts screen coordinates to the window's content. A point in the title bar comes out with a
// negative v, which ProcessDialogEvent uses to recognise it. With the content at left 100, a
// global h of 130 becomes 30.
Point Local(const ControlClass* c, Point global) {
    Point p;
    p.h = static_cast<short>(global.h - c->window->content.left);
    p.v = static_cast<short>(global.v - c->window->content.top);
    return p;
}

// Follows the press until the release; the part under the release (0 outside).
short Track(ControlClass* c, short part, Point localStart) {
    SysEventSource* src = SYS_EventSource();
    if (c->kind == kCtlEdit) {
        SYS_TextBoxTrack(c->edit, localStart);
        SYSDLG_PaintControl(c);
        return part;
    }
    if (c->kind == kCtlDropList) {
        c->hilite = 10;
        SYSDLG_PaintControl(c);
        const short chosen = SYSMENU_TrackDropDown(c);
        c->hilite = 0;
        // Menu items count from 1, so 0 means nothing was chosen and the old value stays. The part
        // returned is then 0 as well, and no kEvSelChange is sent.
        if (chosen > 0) c->value = chosen;
        SYSDLG_PaintControl(c);
        return chosen > 0 ? part : 0;
    }
    if (c->kind == kCtlSlider && part == kCtlThumb) {
        c->hilite = kCtlThumb;
        // The value follows the pointer on each poll and ScrollLive reports it at once, so
        // handlers see the slider move before the button is released.
        while (src && src->StillDown()) {
            const Point p = Local(c, src->Mouse());
            const short v = SYSDLG_SliderValueAt(c, p.h, p.v);
            c->value = v;
            SYSDLG_PaintControl(c);
            ScrollLive(kCtlThumb);
        }
        c->hilite = 0;
        SYSDLG_PaintControl(c);
        return part;
    }
    if (c->kind == kCtlList) {
        if (part == 11) {
            // Stays -1 when the press falls below the last row. The selection is then left as it
            // was, and the -1 also keeps the press from counting towards a double click.
            short row = -1;
            kvoPoint lp{localStart.h, localStart.v};
            for (short i = 0; i < static_cast<short>(c->rows.size()); ++i) {
                kvoRect r;
                SYS_GetListItemBounds(c->handle, &r, i);
                // A row whose bottom lies above its top has no area on screen and can't be hit.
                if (r.bottom >= r.top && SYSDLG_In(r, lp.x, lp.y)) row = i;
            }
            S().pressedListRow = row;
            if (row >= 0) {
                // A single-selection list clears its rows first; a multiple-selection list flips
                // just the pressed row. With rows 1 and 3 selected, pressing 3 leaves only 3 in
                // the first case and only 1 in the second.
                if (!c->multiSelect)
                    for (SysListRow& r : c->rows)
                        r.selected = false;
                c->rows[row].selected = c->multiSelect ? !c->rows[row].selected : true;
            }
            SYSDLG_PaintControl(c);
            // The row was settled at the press, so moving the pointer changes nothing. The loop
            // waits for the release before the result is reported.
            while (src && src->StillDown()) {
            }
            return part;
        }
        const short visible = SYSDLG_ListVisibleRows(c);
        const short n = part == kCtlUp         ? -1
                        : part == kCtlDown     ? 1
                        : part == kCtlPageUp   ? -visible
                        : part == kCtlPageDown ? visible
                                               : 0;
        // The list moves once per press, by a relative number of rows: with 8 rows visible, a page
        // down passes 8. The 0 returned below keeps scrolling from being reported as a selection.
        if (n) SYS_SetTopListItem(c->handle, n);
        while (src && src->StillDown()) {
        }
        return 0;
    }
    // Buttons and the rest: pressed while the pointer stays inside.
    c->hilite = part;
    SYSDLG_PaintControl(c);
    bool inside = true;
    while (src && src->StillDown()) {
        const Point p = Local(c, src->Mouse());
        inside = SYSDLG_In(c->native, p.h, p.v);
        c->hilite = inside ? part : 0;
        SYSDLG_PaintControl(c);
    }
    // The pointer may have moved between the last poll and the release, so its position is read
    // once more to decide whether the click counts. With no event source the press counts as
    // inside.
    if (src) {
        const Point p = Local(c, src->Mouse());
        inside = SYSDLG_In(c->native, p.h, p.v);
    }
    c->hilite = 0;
    SYSDLG_PaintControl(c);
    return inside ? part : 0;
}

// Sends the general press event, with its position taken from the recorded event rather than from
// the pointer's present place.
void SendPlain(ControlClass* d, const EventRecord& ev, unsigned short reason, uint32_t source,
               SysToolkitControl* target, uint32_t id) {
    SysToolkitEvent e = Make(SysEventClass::Plain, 0, reason, source, target);
    SetMetaFlags(ev, e);
    e.x = ev.where.h;
    e.y = ev.where.v;
    SYSDLG_Send(d, id, e);
}

// Returns 1 when the press is used up and 0 when MouseDown should go on to the toolkit controls
// under the point. Plain boxes and inactive controls give 0, so the press passes through them.
short HandleMouseDownControl(ControlClass* d, ControlClass* c, const EventRecord& ev, Point local) {
    if (!c || c->kind == kCtlBox || !c->nativeActive) return 0;
    // A press on the tab set's page, not its tabs, drops the focus and returns 0 so that whatever
    // lies on the page can receive it.
    if (c->kind == kCtlTabSet && SYSDLG_In(SYSDLG_TabContent(c), local.h, local.v)) {
        ClearFocus(d);
        return 0;
    }
    // Ids of 1000000 and above aren't looked up by id; the control is searched for by its handle.
    SysToolkitControl* tk =
        c->id < 1000000 ? FastFindControl(d->handle, c->id) : CtlIterFindControl(d, c->handle);
    // Edit fields take the keyboard focus; buttons and lists leave it where it is.
    if (c->kind == kCtlEdit && d->focus != c->handle) {
        SYS_SetFocus(c->handle, 1);
        Remember(c, tk);
    }
    const uint32_t dh = d->handle;
    State& s = S();
    s.trackDialog = dh;
    s.trackId = c->id;
    s.trackHandle = c->handle;
    s.trackControl = tk;
    const short part = Track(c, SYSDLG_PartAt(c, local.h, local.v), local);
    // Tracking can run handlers, as a live slider does, so the dialog is tested first and d is
    // read only if it survived. The 1 also stops MouseDown from using it again.
    if (!Alive(dh) || !d->data || !tk) return 1;
    // From here the toolkit control's type decides, not the record's kind that Track went by.
    const short type = tk->GetType();
    auto send = [&](SysEventClass cls, short group, unsigned short reason) {
        SysToolkitEvent e = Make(cls, group, reason, c->handle, tk);
        SYSDLG_Send(d, c->id, e);
    };
    switch (type) {
    case kCtlText:
        SendPlain(d, ev, kEvMouseBtn, c->handle, tk, c->id);
        break;
    case kCtlEdit:
        if (!SYS_TextBox(c->edit)) return 0;
        send(SysEventClass::Edit, 8, kEvTextChange);
        break;
    case kCtlRadioBtn:
        // A release outside the button leaves everything as it was.
        if (!part) break;
        // Buttons form one group when their toolkit controls share a parent. The others are
        // switched off without an event of their own; only the pressed button reports the change.
        for (uint32_t h : d->children) {
            ControlClass* o = Rec(h);
            if (!o || o == c || o->kind != kCtlRadioBtn || !o->nativeVisible) continue;
            SysToolkitControl* otk = FastFindControl(d->handle, o->id);
            if (otk && otk->GetParentControl() == tk->GetParentControl() && o->value) {
                o->value = 0;
                SYSDLG_PaintControl(o);
            }
        }
        c->value = 1;
        SYSDLG_PaintControl(c);
        send(SysEventClass::RadioBtn, 7, kEvRadioClick);
        break;
    case kCtlCheckBtn:
        if (!part) break;
        c->value = c->value == 0 ? 1 : 0;
        SYSDLG_PaintControl(c);
        send(SysEventClass::CheckBtn, 6, kEvCheckClick);
        break;
    case kCtlPushBtn:
        if (part) send(SysEventClass::PushBtn, 5, kEvPushClick);
        break;
    case kCtlList: {
        if (part != 11) break;
        const uint32_t at = SYS_PressTicks(ev);
        // Lists use half the usual interval: if that were 30 ticks, a second press would have to
        // come in under 15. The difference is unsigned, so it stays right when the tick counter
        // wraps.
        const uint32_t since = at - s.lastListClick;
        // Twice on the same row of the same list: a click elsewhere chose something else.
        const bool twice = s.listClicked && since < SYS_DoubleClickTicks() / 2 &&
                           s.lastListHandle == c->handle && s.pressedListRow >= 0 &&
                           s.lastListRow == s.pressedListRow;
        s.lastListClick = at;
        s.listClicked = true;
        s.lastListHandle = c->handle;
        s.lastListRow = s.pressedListRow;
        if (twice)
            send(SysEventClass::List, 14, kEvListDouble);
        else
            send(SysEventClass::List, 14, kEvSelChange);
        break;
    }
    case kCtlTabSet:
        // Tab parts start at 101, so part 103 selects tab 3. The value is stored before either
        // event goes out, so handlers of both kEvTabChanging and kEvTabChanged find the new tab in
        // the record.
        if (part > 100) c->value = static_cast<short>(part - 100);
        SYSDLG_PaintControl(c);
        ClearFocus(d);
        send(SysEventClass::TabSet, 3, kEvTabChanging);
        if (!Alive(dh)) break;
        send(SysEventClass::TabSet, 3, kEvTabChanged);
        // Paints waiting updates now, so the new page appears without waiting for the next pass of
        // the event loop.
        if (Alive(dh)) SYS_FlushDlgEvents(0);
        break;
    case kCtlDropList:
        if (part) send(SysEventClass::DropDown, 14, kEvSelChange);
        break;
    case kCtlSlider:
        SYS_SetMouseUp();
        // After a thumb drag the value is already final, and this sends it once more as the
        // closing report. For arrows and page areas this is where the step is made, after the
        // release.
        DoScroll(c, d, tk, part);
        break;
    default:
        return 0;
    }
    return 1;
}

// Tries the press in a fixed order: grow corner, window frame, toolkit-drawn controls, native
// controls, then the smallest toolkit control at the point. Handlers can run at several of these
// stages, so the dialog is tested again before the next one uses it.
void MouseDown(ControlClass* d, const EventRecord& ev, ControlClass* under, Point local) {
    SysWindow* w = d->window;
    const uint32_t dh = d->handle;
    if (SYS_CheckDialogGrow(w, ev)) return;
    SysWindow* hit = nullptr;
    const short part = WM_FindWindow(ev.where, &hit);
    if (part == kPartDrag) {
        EventRecord copy = ev;
        Handle_MouseDown(copy, 0, nullptr);
        return;
    }
    if (part == kPartGoAway) {
        const uint32_t dh = d->handle;
        SysToolkitEvent e = Make(SysEventClass::Dlg, 1, kEvDlgClose, dh, nullptr);
        SYSDLG_Send(d, d->id, e);
        // The handler is told first and may destroy the dialog itself; the window is hidden only
        // if the dialog is still there.
        if (Alive(dh)) WM_HideWindow(w);
        return;
    }
    if (part != kPartContent) return;
    ControlClass* focus = Rec(d->focus);
    // With no native control under the press, the focused control is tested instead. So while a
    // field has the focus, a press on empty space or on a canvas skips this stage and reaches the
    // general search at the end, which leaves the focus alone when it finds a control.
    const ControlClass* editCheck = under ? under : focus;
    if (!(editCheck && editCheck->kind == kCtlEdit)) {
        if (SysToolkitControl* tk = CtlIterSelect(d, local.h, local.v, true)) {
            ControlClass* rec = Rec(tk->GetSysObj());
            if (rec) {
                ClearFocus(d);
                if (rec->kind == kCtlOwnerDraw && rec->enabled) {
                    // Set before the event is sent, so the canvas is already the key target while
                    // its handler runs.
                    S().keyCanvas = rec->handle;
                    SendPlain(d, ev, kEvMouseBtn, rec->handle, tk, rec->id);
                    return;
                }
                if (ToolkitDrawnButton(rec)) {
                    SysToolkitEvent e =
                        Make(SysEventClass::PushBtn, 5, kEvPushClick, rec->handle, tk);
                    SYSDLG_Send(d, rec->id, e);
                    // This button reports its click on the press, not the release. Waiting here
                    // keeps the rest of the press from being handled as something new.
                    while (SYS_MouseStillDown()) {
                    }
                    SYS_SetButtonHit(0);
                    return;
                }
                // No return here: the tab set is told of the press and then goes on to
                // HandleMouseDownControl, which does the actual switching.
                if (rec->kind == kCtlTabSet && rec->nativeActive)
                    SendPlain(d, ev, kEvMouseBtn, rec->handle, tk, rec->id);
            }
        }
    }
    if (!Alive(dh)) return;
    if (HandleMouseDownControl(d, under, ev, local)) return;
    if (!Alive(dh)) return;
    SysToolkitControl* tk = CtlIterSelect(d, local.h, local.v);
    if (tk) {
        // Handle and id are read before the send, because the toolkit control may be gone once its
        // handler has run.
        const uint32_t th = tk->GetSysObj();
        const uint32_t tid = tk->GetId();
        SendPlain(d, ev, kEvMouseBtn, th, tk, tid);
        if (Alive(dh) && ToolkitDrawnButton(Rec(th))) {
            SysToolkitEvent e = Make(SysEventClass::PushBtn, 5, kEvPushClick, tk->GetSysObj(), tk);
            SYSDLG_Send(d, tid, e);
        }
    } else {
        // The press hit no control, so the dialog itself is the source and there is no target.
        // Clicking empty space also takes the focus away from a field.
        SendPlain(d, ev, kEvMouseBtn, dh, nullptr, d->id);
        if (Alive(dh)) ClearFocus(d);
    }
}

// Tab order is the order in which the controls were made, limited to visible, active edit fields
// and lists. Returns null when there are none.
ControlClass* NextFocusable(ControlClass* d, bool backwards) {
    std::vector<ControlClass*> order;
    for (uint32_t h : d->children)
        if (ControlClass* c = Rec(h); c && (c->kind == kCtlEdit || c->kind == kCtlList) &&
                                      c->nativeVisible && c->nativeActive)
            order.push_back(c);
    if (order.empty()) return nullptr;
    size_t i = 0;
    while (i < order.size() && order[i]->handle != d->focus)
        ++i;
    // Nothing in the list has the focus, so Tab starts at the first control and Shift-Tab at the
    // last.
    if (i == order.size()) return backwards ? order.back() : order.front();
    // Wraps at both ends. Going backwards adds the size before subtracting, as the index is
    // unsigned: from 0 of 3 controls, (0 + 3 - 1) % 3 gives 2, the last one.
    return order[backwards ? (i + order.size() - 1) % order.size() : (i + 1) % order.size()];
}

// A key for the owner-drawn control pressed last: the arrows, Page Up, Page Down, Home and End
// as the toolkit's key codes, other keys as typed. 1 when the control took it.
short SendCanvasKey(ControlClass* d, const EventRecord& ev) {
    ControlClass* c = Rec(S().keyCanvas);
    // The remembered canvas may belong to another dialog, or have been hidden or disabled since it
    // was pressed. The key is then left unused.
    if (!c || c->dialog != d->handle || !c->visible || !c->enabled) return 0;
    SysToolkitControl* tk = CtlIterFindControl(d, c->handle);
    if (!tk) return 0;
    unsigned char key = static_cast<unsigned char>(ev.message & 0xFF);
    switch (key) {
    case 28:
    case 29:
    case 30:
    case 31:
        // Shifts the four arrow codes to a block starting at 0x80, keeping their order: 30 becomes
        // 0x82.
        key = static_cast<unsigned char>(0x80 + key - 28);
        break;
    case 11:
        key = 0x84;
        break;
    case 12:
        key = 0x85;
        break;
    case 1:
        key = 0x87;
        break;
    case 4:
        key = 0x88;
        break;
    default:
        break;
    }
    SysToolkitEvent e = Make(SysEventClass::Plain, 0, kEvKeyDown, c->handle, tk);
    SetMetaFlags(ev, e);
    e.x = ev.where.h;
    e.y = ev.where.v;
    e.value = key;
    SYSDLG_Send(d, c->id, e);
    // The handler reports back through the event itself, so a key it doesn't mark as handled is
    // returned as unused.
    return e.handled ? 1 : 0;
}

// Handles a key in order of precedence: Tab, then the cancel and default buttons, then the focused
// edit field. The control may be null, in which case the first two still work.
short HandleKeyDownControl(ControlClass* d, const EventRecord& ev, ControlClass* c) {
    if (!d || !d->data) return 0;
    const unsigned char ch = static_cast<unsigned char>(ev.message & 0xFF);
    if (ch == 9) {
        if (ControlClass* next = NextFocusable(d, ev.modifiers & kModShift)) {
            SYS_SetFocus(next->handle, 1);
            if (next->edit)
                if (SysTextBox* b = SYS_TextBox(next->edit)) {
                    // Selects the whole text on arrival by Tab, so typing replaces it.
                    SYS_TextBoxSetSelect(next->edit, 0, static_cast<short>(b->text.size()));
                    SYSDLG_PaintControl(next);
                }
        }
        // Tab is used up even when there is nowhere to go, so it isn't typed into the field.
        return 1;
    }
    const bool escape = ch == 27 || ((ev.modifiers & kModCmd) && ch == '.');
    // An id of -1 means the dialog has no such button. Keys that find no push button fall through
    // to the field below, where Return ends the edit.
    const short pressed = escape ? d->cancelBtnId : (ch == 13 || ch == 3) ? d->defaultBtnId : -1;
    if (escape || ch == 13 || ch == 3) {
        if (pressed != -1) {
            SysToolkitControl* btn = FastFindControl(d->handle, static_cast<uint32_t>(pressed));
            if (btn && btn->GetType() == kCtlPushBtn) {
                SysToolkitEvent e =
                    Make(SysEventClass::PushBtn, 5, kEvPushClick, btn->GetSysObj(), btn);
                SYSDLG_Send(d, static_cast<uint32_t>(pressed), e);
                return 1;
            }
        }
    }
    if (!c) return 0;
    SysToolkitControl* tk = FastFindControl(d->handle, c->id);
    if (!tk || tk->GetType() != kCtlEdit || !SYS_TextBox(c->edit)) return 0;
    auto change = [&](unsigned short reason) {
        SysToolkitEvent e = Make(SysEventClass::Edit, 8, reason, c->handle, tk);
        SYSDLG_Send(d, c->id, e);
    };
    if (ev.modifiers & kModCmd) {
        switch (ch) {
        case 'a':
            // The end is the largest short, which stands for the end of the text whatever its
            // length.
            SYS_TextBoxSetSelect(c->edit, 0, 32767);
            break;
        case 'c':
            SYS_TextBoxCopy(c->edit);
            break;
        case 'x':
            SYS_TextBoxCut(c->edit);
            SYSDLG_PaintControl(c);
            change(kEvTextChange);
            return 1;
        case 'v':
            SYS_TextBoxPaste(c->edit);
            SYSDLG_PaintControl(c);
            change(kEvTextChange);
            return 1;
        default:
            break;
        }
        // Selecting and copying leave the text unchanged, so they send no kEvTextChange, unlike
        // cut and paste. Other Command keys end here too and are swallowed rather than typed.
        SYSDLG_PaintControl(c);
        return 1;
    }
    if (ch == 13 || ch == 10 || ch == 3) {
        // The focus is given up completely before kEvKillFocus is sent, so the handler already
        // finds the dialog without one and may set a new focus.
        SYSDLG_ClearMemory();
        d->focus = 0;
        SYS_ActivateEditBox(c->edit, 0);
        SYSDLG_PaintControl(c);
        change(kEvKillFocus);
        return 1;
    }
    SYS_TextBoxKey(c->edit, ch, ev.modifiers);
    SYSDLG_PaintControl(c);
    char buf[256];
    if (SYS_GetEditBox(c->edit, buf, sizeof buf)) {
        Remember(c, tk);
        change(kEvTextChange);
        return 1;
    }
    return 0;
}

// A menu's shortcut belongs to the menus wherever the pointer rests and whichever palette has
// the keyboard: a palette keeps only the text-editing keys of its focused field.
bool LeftToTheMenus(const EventRecord& ev, const ControlClass* focus) {
    if (!(ev.modifiers & kModCmd)) return false;
    // Lowercased first, so a shortcut typed with Shift or Caps Lock matches too. The mask keeps
    // the value within 0 to 255, the range tolower accepts.
    const auto ch = static_cast<unsigned char>(std::tolower(static_cast<int>(ev.message & 0xFF)));
    if (focus && focus->kind == kCtlEdit && (ch == 'a' || ch == 'c' || ch == 'v' || ch == 'x'))
        return false;
    return SYS_MenuKey(ch) != 0;
}

bool InFrameMargin(const ControlClass* d, Point local) {
    const short w = SYS_RectWidth(d->window->content), h = SYS_RectHeight(d->window->content);
    // The margin is a thin band just inside the content's edge. For a content 200 wide and 100
    // high, it takes h up to 0 or from 198, and v up to 1 or from 98.
    return local.h <= 0 || local.h > w - 1 - 2 || local.v <= 1 || local.v > h - 1 - 2;
}

// True for windows that hold a non-modal dialog; a window without a dialog gives false. Menu
// shortcuts and pointer-move events apply to these, while a modal dialog keeps its keys.
bool Listed(WindowRef w) {
    ControlClass* d = Rec(SYS_DialogOfWindow(w));
    return d && !(d->flagsOrMenu & kDlgModal);
}

class NativeDialogs : public SysDialogLayer {
public:
    short IsModalDialog(short* passClicks) override {
        if (passClicks) *passClicks = 0;
        const short top = SYS_ModalTop();
        if (top < 0) return 0;
        ControlClass* d = Rec(SYS_ModalSlot(top));
        if (!d || d->kind != kCtlDialog || !WM_IsWindow(d->window) || !d->window->visible) return 0;
        if (d->data && d->data->DialogObject() && d->data->DialogObject()->GetFlags(0x10) &&
            passClicks)
            *passClicks = 1;
        // An active input set lifts the modal state for the moment. passClicks may already be 1 by
        // then, so the two results have to be read separately.
        return d->data && d->data->GetActiveInputSet() ? 0 : 1;
    }

    // Returns 0 when the window holds no dialog or a key wasn't used, so the caller can pass the
    // event on. Presses and updates return 1.
    short ProcessDialogEvent(const EventRecord& ev, WindowRef w) override {
        ControlClass* d = Rec(SYS_DialogOfWindow(w));
        if (!d) return 0;
        const uint32_t dh = d->handle;
        SysWindow* port = WM_GetPort();
        WM_SetPort(w);
        const Point local = Local(d, ev.where);
        short result = 1;
        auto restore = [&] {
            if (port && WM_IsPort(port)) WM_SetPort(port);
        };
        // The title-bar context click.
        if (ev.what == kEvtMouseDown && (ev.modifiers & kModControl) && local.v < 0 && d->data) {
            SysToolkitEvent e = Make(SysEventClass::Plain, 0, kEvMouseBtn, d->handle, nullptr);
            // The flags are set by hand instead of through SetMetaFlags, so a title-bar click
            // doesn't enter the double-click memory.
            e.meta = kMetaNonClient | kMetaSecondaryDown;
            e.x = ev.where.h;
            e.y = ev.where.v;
            SYSDLG_Send(d, d->id, e);
            restore();
            return 1;
        }
        ControlClass* focus = Rec(d->focus);
        // A focused control can become hidden, for instance when its tab page goes away. The focus
        // is dropped here so that keys don't land in a field nobody sees.
        if (focus && !focus->nativeVisible) {
            d->focus = 0;
            SYSDLG_ClearMemory();
            focus = nullptr;
        }
        SYS_SetSleepTicks(focus && focus->kind == kCtlEdit ? 0 : 1);
        ControlClass* under = NativeAt(d, local.h, local.v);
        const bool isKey = ev.what == kEvtKeyDown || ev.what == kEvtAutoKey;
        // For a key, what lies under the pointer matters only without a focus, when Return and
        // Escape are passed on with that control.
        if (IsContainer(under) && (ev.what == kEvtMouseDown || (isKey && !focus)))
            if (ControlClass* inner = ContainedAt(d, local.h, local.v)) under = inner;
        switch (ev.what) {
        case kEvtMouseDown:
            MouseDown(d, ev, under, local);
            break;
        case kEvtKeyDown:
        case kEvtAutoKey: {
            // Keys go to the menus first, then to the focused control, then to the default or
            // cancel button, and last to the canvas. Without a cancel button Escape isn't held
            // back and reaches the canvas like any other key.
            const unsigned char ch = static_cast<unsigned char>(ev.message & 0xFF);
            if (Listed(w) && LeftToTheMenus(ev, focus))
                result = 0;
            else if (focus)
                result = HandleKeyDownControl(d, ev, focus);
            else if (ch == 13 || ch == 3 || (ch == 27 && d->cancelBtnId != -1))
                result = HandleKeyDownControl(d, ev, under);
            else
                result = SendCanvasKey(d, ev);
            break;
        }
        case kEvtUpdate:
            WM_BeginUpdate(w);
            SYSDLG_Paint(d, nullptr, true);
            WM_EndUpdate(w);
            break;
        default:
            break;
        }
        // Keys and updates say nothing about the pointer, so they end here. So does an event whose
        // handler destroyed the dialog, since PointerNotices reads d at once.
        if (isKey || ev.what == kEvtUpdate || !Alive(dh)) {
            restore();
            return result;
        }
        PointerNotices(d, ev);
        restore();
        return result;
    }

    short FocusInDlg(const EventRecord& ev) override {
        if (ev.what != kEvtKeyDown) return 0;
        ControlClass* c = Rec(SYSDLG_Focus().control);
        return c && c->kind == kCtlEdit ? 1 : 0;
    }

    short CheckDLGKeyDown(const EventRecord& ev) override {
        ControlClass* d = nullptr;
        const short top = SYS_ModalTop();
        // The top modal dialog gets the key even without a focused control, as Return and Escape
        // still reach its buttons. Otherwise the first visible non-modal dialog with a focus takes
        // it.
        if (top >= 0 && Rec(SYS_ModalSlot(top))) {
            d = Rec(SYS_ModalSlot(top));
        } else {
            for (SysWindow* w : WM_Windows()) {
                ControlClass* o = Rec(SYS_DialogOfWindow(w));
                if (o && w->visible && Listed(w) && o->focus) {
                    d = o;
                    break;
                }
            }
        }
        if (!d) return 0;
        if (Listed(d->window) && LeftToTheMenus(ev, Rec(d->focus))) return 0;
        return HandleKeyDownControl(d, ev, Rec(d->focus));
    }

    void CheckDialogScroll(short direction, WindowRef w) override {
        ControlClass* d = Rec(SYS_DialogOfWindow(w));
        if (!d) return;
        // A list under the pointer scrolls by three rows a notch.
        if (SysEventSource* source = SYS_EventSource()) {
            const Point local = Local(d, source->Mouse());
            ControlClass* under = NativeAt(d, local.h, local.v);
            if (under && under->kind == kCtlList && under->enabled) {
                SYS_SetTopListItem(under->handle, static_cast<short>(direction > 0 ? -3 : 3));
                return;
            }
        }
        if (!d->data) return;
        // Looks for a scroll bar by position: 15 pixels in from the right edge, halfway down. For
        // a content of 300 by 200 that is (285, 100). If the control there isn't a slider, the
        // wheel does nothing.
        const short x = static_cast<short>(SYS_RectWidth(w->content) - 15);
        const short y = static_cast<short>(SYS_RectHeight(w->content) / 2);
        SysToolkitControl* tk = CtlIterSelect(d, x, y);
        if (!tk || tk->GetType() != kCtlSlider || !tk->IsVisible()) return;
        ControlClass* c = Rec(tk->GetSysObj());
        if (!c) return;
        const unsigned short s = tk->GetStepIncr();
        unsigned short v = static_cast<unsigned short>(c->value);
        // A negative direction moves the value up by one step and the other way takes it down,
        // stopping at 0 as in DoScroll. One step event is sent per notch.
        if (direction < 0)
            v = static_cast<unsigned short>(v + s);
        else
            v = s >= v ? 0 : static_cast<unsigned short>(v - s);
        tk->ValInRange(v);
        c->value = static_cast<short>(v);
        SYSDLG_PaintControl(c);
        SendSlider(d, c, tk, direction < 0 ? kEvStepRightDn : kEvStepLeftUp);
    }

private:
    void PointerNotices(ControlClass* d, const EventRecord& ev) {
        const uint32_t dh = d->handle;
        const short top = SYS_ModalTop();
        // While a modal dialog is up, only that dialog hears about the pointer, even if the event
        // came for another window. The position is therefore converted again, relative to the
        // modal window.
        if (top >= 0 && SYS_ModalSlot(top)) {
            ControlClass* m = Rec(SYS_ModalSlot(top));
            if (m && WM_IsWindow(m->window) && m->data) {
                const Point local = Local(m, ev.where);
                if (SysToolkitControl* tk = CtlIterSelect(m, local.h, local.v)) {
                    SysToolkitEvent e = Make(SysEventClass::Dlg, 1, kEvDlgOver, m->handle, tk);
                    SYSDLG_Send(m, m->id, e);
                }
            }
            return;
        }
        if (!Listed(d->window) || !d->data) return;
        const Point local = Local(d, ev.where);
        SysToolkitControl* tk = CtlIterSelect(d, local.h, local.v);
        const uint32_t id = tk ? tk->GetId() : d->id;
        const uint32_t source = tk ? tk->GetSysObj() : d->handle;
        // Over the title bar one plain move is sent, without button flags or a cursor pass.
        if (local.v <= 0) {
            SysToolkitEvent e = Make(SysEventClass::Plain, 0, kEvMouseMove, source, tk);
            e.x = ev.where.h;
            e.y = ev.where.v;
            SYSDLG_Send(d, id, e);
            return;
        }
        // Inside the content the move is sent twice: first marked with kMetaCursorPass, then as an
        // ordinary move. The first handler may destroy the dialog, so it is tested before the
        // second pass.
        for (int pass = 0; pass < 2; ++pass) {
            SysToolkitEvent e = Make(SysEventClass::Plain, 0, kEvMouseMove, source, tk);
            SetMetaFlags(ev, e);
            if (pass == 0) e.meta |= kMetaCursorPass;
            if (InFrameMargin(d, local)) e.meta |= kMetaNonClient;
            e.x = ev.where.h;
            e.y = ev.where.v;
            SYSDLG_Send(d, id, e);
            if (!Alive(dh)) return;
        }
    }
};

// Walks the dialog's controls during a repaint, has the toolkit-drawn ones painted, and keeps the
// id of the last bitmap, button or canvas it met. Bitmaps are only noted, not drawn, here.
struct DrawIter : SysControlIterator {
    ControlClass* d;
    short lastId = 0;
    explicit DrawIter(ControlClass* dialog) : d(dialog) {}
    int Item(SysToolkitControl* tk) override {
        ControlClass* c = Rec(tk ? tk->GetSysObj() : 0);
        // A paint handler may have removed the control or its window; 0 is returned instead of the
        // usual 1.
        if (!c || !WM_IsWindow(c->window)) return 0;
        if (c->kind == kCtlBitmap) {
            lastId = static_cast<short>(c->id);
        } else if (ToolkitDrawnButton(c) && c->visible) {
            lastId = static_cast<short>(c->id);
            SysToolkitEvent e = Make(SysEventClass::PushBtn, 5, kEvPushPaint, c->handle, tk);
            e.rect1 = c->bounds;
            e.value = 8;
            SYSDLG_Send(d, c->id, e);
        } else if (c->kind == kCtlOwnerDraw && c->visible) {
            lastId = static_cast<short>(c->id);
            SysWindow* w = c->window;
            if (SYS_ToolkitHooks().drawButtonEx) {
                SYS_ToolkitHooks().drawButtonEx(c->bounds, 12);
            } else if (cairo_t* cr = WM_BeginDraw(w)) {
                cairo_set_source_rgb(cr, 0, 0, 0);
                cairo_set_line_width(cr, 1);
                // The half pixel centres the 1-pixel line on the pixel row. With inclusive edges
                // 10 and 20 the line runs from 10.5 to 20.5 and covers pixels 10 through 20.
                cairo_rectangle(cr, c->bounds.left + 0.5, c->bounds.top + 0.5,
                                c->bounds.right - c->bounds.left, c->bounds.bottom - c->bounds.top);
                cairo_stroke(cr);
                WM_EndDraw(w, cr);
            }
            // The handler draws clipped to the control's client area, so it can't paint over the
            // frame or its neighbours. The old clip is put back afterwards, provided the window
            // survived the handler.
            const Rect saved = w->clip;
            kvoRect client;
            SYS_GetOwnerDrawClient(c->handle, &client);
            w->clip = SYSDLG_Rect(client);
            SysToolkitEvent e = Make(SysEventClass::OwnerDraw, 12, kEvOwnerDraw, c->handle, tk);
            e.drawCode = 1;
            SYSDLG_Send(d, c->id, e);
            if (WM_IsWindow(w)) w->clip = saved;
        }
        return 1;
    }
};

} // namespace

SysDialogLayer* SYS_NativeDialogLayer() {
    // One instance made on first use and kept until the program ends; the caller must not delete
    // it.
    static NativeDialogs layer;
    return &layer;
}

short RefreshOurStuff(WindowRef window) {
    ControlClass* d = Rec(SYS_DialogOfWindow(window));
    if (!d || !d->data) return 0;
    // Set before any handler runs, so a resize in progress knows that the repaint has been taken
    // care of.
    S().repainted = true;
    WM_SetPort(window);
    const uint32_t dh = d->handle;
    // The dialog is told first and the controls are painted after it, so anything its handler
    // draws as a background ends up beneath them.
    SysToolkitEvent e = Make(SysEventClass::Dlg, 1, kEvDlgRepaint, dh, nullptr);
    SYSDLG_Send(d, d->id, e);
    if (!Alive(dh)) return 0;
    window->port.txSize = 10;
    DrawIter it(d);
    d->data->IterateControls(it);
    return it.lastId;
}

short SYS_FlushDlgEvents(short mode) {
    if (mode == 1) return 1;
    SysWindow* port = WM_GetPort();
    // At most ten windows per call, so a handler that keeps invalidating its window can't hold the
    // program here.
    for (int i = 0; i < 10; ++i) {
        SysWindow* w = WM_NextUpdate();
        if (!w) break;
        if (ControlClass* d = Rec(SYS_DialogOfWindow(w))) {
            WM_BeginUpdate(w);
            SYSDLG_Paint(d, nullptr, true);
            WM_EndUpdate(w);
        } else {
            EventRecord e;
            e.what = kEvtUpdate;
            e.message = w->handle;
            // Stays -1 when the window isn't in one of the numbered slots; the update is passed on
            // with that id.
            short id = -1;
            for (short k = 0; k < kSysWindowSlots; ++k)
                if (SYS_WindowOfId(k) == w) id = k;
            HandleUpdateEvent(e, id);
            // If the handler left part of the window marked as needing paint, the mark is cleared
            // so the same window doesn't use up the remaining rounds.
            if (w->hasInvalid) WM_ValidRect(w, MacGetWinBounds(w));
        }
    }
    if (port && WM_IsPort(port)) WM_SetPort(port);
    return 1;
}

uint32_t SYS_ReadMetaFlags() {
    return 0;
}

// Handles a press in the grow corner of a resizable dialog: tracks it, offers the new rectangle to
// the handler, then announces the final size. Returns 1 once the press is used up, even if the
// handler destroyed the dialog.
short SYS_CheckDialogGrow(WindowRef window, const EventRecord& ev) {
    ControlClass* d = Rec(SYS_DialogOfWindow(window));
    if (!d || ev.what != kEvtMouseDown || !(d->flagsOrMenu & kDlgResizable)) return 0;
    if (!SYS_CheckFakeGrow(window, ev, nullptr)) return 0;
    const uint32_t dh = d->handle;
    SysToolkitEvent e = Make(SysEventClass::Dlg, 1, kEvDlgSizing, dh, nullptr);
    e.edge = 10;
    e.rect1 = SYSDLG_Kvo(window->content);
    SYSDLG_Send(d, d->id, e);
    if (!Alive(dh)) return 1;
    kvoRect r = SYSDLG_Kvo(window->content);
    // The handler may change the proposed rectangle and marks the event as handled to have it
    // applied. Otherwise the size reached by tracking stands.
    if (e.handled) {
        r = e.rect1;
        WM_SizeWindow(window, static_cast<short>(r.right - r.left + 1),
                      static_cast<short>(r.bottom - r.top + 1), false);
    }
    WM_ValidRect(window, MacGetWinBounds(window));
    State& s = S();
    s.repainted = false;
    SysToolkitEvent size = Make(SysEventClass::Dlg, 1, kEvDlgSize, dh, nullptr);
    // The rectangle's edges are inclusive, so 0 to 299 is a width of 300.
    size.width = static_cast<short>(r.right - r.left + 1);
    size.height = static_cast<short>(r.bottom - r.top + 1);
    SYSDLG_Send(d, d->id, size);
    // Paints only if the size handler didn't already lead to RefreshOurStuff, which avoids drawing
    // the dialog twice.
    if (Alive(dh) && !s.repainted) SYSDLG_Paint(d, nullptr, true);
    return 1;
}

uint32_t SYS_DoubleClickTicks() {
    return kDoubleClickTicks;
}
