// The accessors of native controls: texts, visibility, enabling, focus, geometry, lists,
// drop-downs, tab sets, sliders, buttons and edit selections.

#include "foundation/base/strutil.h"
#include "foundation/system/sys_beep.h"
#include "platform/system/sys_dlgcore.h"
#include "platform/system/sys_menus.h"
#include "platform/system/sys_screen.h"
#include "platform/system/sys_textcodec.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Controls are named by handles, and each call looks its record up afresh. A handle without a
// record gives null, which callers must test before use. A record pointer must not be trusted
// across SYSDLG_Send, because a handler may close the dialog; look the handle up again instead.
ControlClass* Rec(uint32_t h) {
    return SYS_ControlRecord(h);
}

// The whole text: a long help line must show to its end.
std::string Stripped(const char* text) {
    const char* t = text ? text : "";
    // Sized for a text that loses nothing, plus its terminator, so stripping cannot cut a long
    // text short.
    std::string buf(std::strlen(t) + 1, '\0');
    sys_StripChars(t, buf.data(), buf.size());
    // Drops the zero filler behind the stripped text; otherwise size() would still report the
    // unstripped length.
    buf.resize(std::strlen(buf.c_str()));
    return buf;
}

// At most 255 bytes, on a character boundary.
std::string Label(const char* text) {
    char buf[256];
    std::strncpy(buf, text ? text : "", 255);
    // strncpy writes no terminator when the text has 255 bytes or more, so the last byte is set by
    // hand.
    buf[255] = 0;
    // Room for 255 text bytes, a length byte in front and a terminator behind. The second
    // conversion works in place, so p can be returned as a C string.
    char p[257];
    ctop(buf, p);
    KVO_PtoCstr(p);
    return p;
}

// The text accessors refuse a control that has no toolkit object behind it.
bool HasToolkit(const ControlClass* c) {
    return SYSDLG_ToolkitOf(c) != nullptr;
}

// The offset between window-local and global coordinates: add it to go from local to global,
// subtract it to go back.
Point ContentOrigin(const ControlClass* c) {
    Point p;
    if (WM_IsWindow(c->window)) {
        p.h = c->window->content.left;
        p.v = c->window->content.top;
    }
    return p;
}

// Shifts a copy and leaves width and height alone. The casts are needed because adding two shorts
// gives an int.
kvoRect Moved(kvoRect r, short dx, short dy) {
    r.left = static_cast<short>(r.left + dx);
    r.right = static_cast<short>(r.right + dx);
    r.top = static_cast<short>(r.top + dy);
    r.bottom = static_cast<short>(r.bottom + dy);
    return r;
}

// Tests for the kinds whose place and state live in native, nativeVisible and nativeActive. The
// test is on the numbers 2 to 12, so giving the control kinds other values changes which controls
// pass.
bool IsNativeKind(uint32_t k) {
    return (k >= 2 && k <= 12) || k == kCtlSlider;
}

// The text box keeps its own copy of the rectangle and window, so this must run after each change
// of native; otherwise the text stays at the old place. It does nothing for a control without a
// text box.
void SyncEditBox(ControlClass* c) {
    if (SysTextBox* box = SYS_TextBox(c->edit)) {
        box->dest = box->view = SYSDLG_Rect(c->native);
        box->window = c->window;
    }
}

std::string EditText(const ControlClass* c) {
    SysTextBox* box = SYS_TextBox(c->edit);
    return box ? box->text : std::string();
}

// Cuts the text to size - 1 bytes and terminates it: a 300-byte text in a 256-byte buffer becomes
// 255 bytes and a NUL. Does nothing for a null buffer or a size of 0.
void CopyOut(const std::string& text, char* out, size_t size) {
    if (!out || size == 0) return;
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = 0;
}

// A case-sensitive search for a part of the text, not a comparison of the whole. A null needle
// matches nothing; an empty one matches any text.
bool Contains(const std::string& hay, const char* needle) {
    return needle && hay.find(needle) != std::string::npos;
}

} // namespace

// ---- Text

short SYS_SetText(uint32_t control, const char* text) {
    ControlClass* c = Rec(control);
    // An unknown handle, a null text or a control without a toolkit gives 0. Past this point the
    // answer is 1, even for kinds that keep no text.
    if (!c || !text || !HasToolkit(c)) return 0;
    const std::string s = Stripped(text);
    switch (c->kind) {
    case kCtlDialog:
        c->title = s;
        // The record keeps the title in Mac Roman, while the window system is given UTF-8.
        WM_SetTitle(c->window, SYS_MacRomanToUTF8(s));
        break;
    case kCtlText:
        c->title = s;
        SYSDLG_PaintControl(c);
        break;
    case kCtlEdit: {
        // The box gets its text before the event goes out, so a handler that reads the field back
        // finds the new text.
        if (SYS_TextBox(c->edit)) SYS_TextBoxSetText(c->edit, s.c_str());
        // The id is tested as a signed number: 0 and ids with the top bit set change their text
        // without an event.
        if (static_cast<int32_t>(c->id) > 0) {
            SysToolkitControl* tk = FastFindControl(c->dialog, c->id);
            SysToolkitEvent e;
            e.cls = SysEventClass::Edit;
            e.group = 8;
            e.reason = kEvTextChange;
            e.source = control;
            e.target = tk;
            SYSDLG_Send(SYSDLG_DialogOf(c), c->id, e);
            // The toolkit may have closed the dialog meanwhile.
            if (!SYS_ControlRecord(control)) return 1;
            // Cleared only after the event has been handled, so a handler running inside the send
            // still finds the flag as it was.
            if (tk && tk->QryAPISetText()) tk->ClrAPISetText();
        }
        SYSDLG_PaintControl(c);
        break;
    }
    case kCtlRadioBtn:
    case kCtlCheckBtn:
    case kCtlPushBtn:
    case kCtlGroupBox:
    case kCtlBox:
        c->title = s;
        SYSDLG_PaintControl(c);
        break;
    default:
        break;
    }
    return 1;
}
// The text a control shows: a title, an edit's text, or a blank for an untitled button or box.
static std::string ControlText(const ControlClass* c) {
    switch (c->kind) {
    case kCtlDialog:
    case kCtlText:
        return c->title;
    case kCtlEdit:
        return EditText(c);
    case kCtlRadioBtn:
    case kCtlCheckBtn:
    case kCtlPushBtn:
    case kCtlGroupBox:
    case kCtlBox:
        // The blank counts as text: an untitled button reports a length of 1, while an empty edit
        // field reports 0.
        return c->title.empty() ? " " : c->title;
    default:
        return std::string();
    }
}

// Returns the number of bytes stored, without the terminator, not the length of the whole text: 25
// bytes read into a buffer of 10 return 9. Use SYS_GetTextLength first when the text must not be
// cut.
short SYS_GetText(uint32_t control, char* buffer, short size) {
    ControlClass* c = Rec(control);
    if (!c || !buffer || !HasToolkit(c) || size <= 0) return 0;
    // Clears all size bytes, so the caller's buffer must really be that large, even for a short
    // text.
    std::memset(buffer, 0, static_cast<size_t>(size));
    const std::string s = ControlText(c);
    CopyOut(s, buffer, static_cast<size_t>(size));
    return static_cast<short>(std::strlen(buffer));
}

short SYS_GetTextLength(uint32_t control) {
    ControlClass* c = Rec(control);
    if (!c || !HasToolkit(c)) return 0;
    // The whole length, however long the text.
    const std::string s = ControlText(c);
    // Capped at the largest short; a longer length would turn negative in the cast.
    return static_cast<short>(std::min<size_t>(s.size(), 32767));
}

// Differs from SYS_SetText in that the title is not stripped and no toolkit is needed. For a
// control that is not a dialog, the window holding it is retitled and the control's own title
// stays as it is.
void SYS_SetWindowTitle(uint32_t dialog, const char* title) {
    ControlClass* c = Rec(dialog);
    if (!c || !WM_IsWindow(c->window) || !title) return;
    if (c->kind == kCtlDialog) c->title = title;
    WM_SetTitle(c->window, SYS_MacRomanToUTF8(title));
}

// ---- Visibility, enabling, focus

short SYS_Show(uint32_t control, short show) {
    ControlClass* c = Rec(control);
    if (!c) return 1;
    // Painting below can switch the current port, so it is remembered here and put back at the
    // end.
    SysWindow* port = WM_GetPort();
    switch (c->kind) {
    case kCtlDialog:
        if (!show) {
            WM_HideWindow(c->window);
        } else {
            WM_ShowWindow(c->window);
            WM_BringToFront(c->window);
            WM_HiliteWindow(c->window, true);
            SYSDLG_Paint(c, nullptr, true);
        }
        break;
    case kCtlEdit:
        // Hiding the field that has the focus takes the focus away first, both from the dialog and
        // from the focus memory, so that neither goes on naming a hidden field.
        if (!show && (SYSDLG_Focus().control == control ||
                      (SYSDLG_DialogOf(c) && SYSDLG_DialogOf(c)->focus == control))) {
            if (ControlClass* d = SYSDLG_DialogOf(c)) d->focus = 0;
            SYSDLG_ClearMemory();
        }
        [[fallthrough]];
    case kCtlText:
    case kCtlRadioBtn:
    case kCtlCheckBtn:
    case kCtlGroupBox:
    case kCtlList:
    case kCtlBox:
    case kCtlBitmap:
    case kCtlDropList:
    case kCtlSlider:
        c->nativeVisible = show != 0;
        // The whole dialog is repainted, not just the control, because hiding a control uncovers
        // what lies behind it.
        if (ControlClass* d = SYSDLG_DialogOf(c)) SYSDLG_Paint(d, nullptr, true);
        break;
    case kCtlPushBtn:
        // An extra1 of -1 marks a push button that is drawn through toolkit events. It uses
        // visible and bounds, where other push buttons use nativeVisible and native; the same test
        // recurs throughout the accessors.
        if (c->extra1 != -1) {
            c->nativeVisible = show != 0;
            if (ControlClass* d = SYSDLG_DialogOf(c)) SYSDLG_Paint(d, nullptr, true);
        } else {
            c->visible = show ? 1 : 0;
            ControlClass* d = SYSDLG_DialogOf(c);
            // Without a visible window or toolkit data there is nothing to draw now; the flag
            // alone records the change.
            if (d && WM_IsWindow(c->window) && c->window->visible && d->data) {
                if (show) {
                    SysToolkitEvent e;
                    e.cls = SysEventClass::PushBtn;
                    e.group = 5;
                    e.reason = kEvPushPaint;
                    e.source = control;
                    e.target = FastFindControl(c->dialog, c->id);
                    e.rect1 = c->bounds;
                    e.value = 8;
                    // The button's window becomes the current port before the paint event is sent.
                    // The handler may close the dialog, so c and d must not be used after the
                    // send.
                    WM_SetPort(c->window);
                    SYSDLG_Send(d, c->id, e);
                } else {
                    // A hidden button has no picture of its own to draw, so the dialog repaints
                    // the area it covered.
                    const Rect r = SYSDLG_Rect(c->bounds);
                    SYSDLG_Paint(d, &r, true);
                }
            }
        }
        break;
    case kCtlOwnerDraw:
        c->visible = show ? 1 : 0;
        SYS_InvalidateRect(control, 1);
        break;
    default:
        break;
    }
    // The remembered port is checked again, since its window may have gone away while handlers
    // ran.
    if (port && WM_IsPort(port)) WM_SetPort(port);
    return 1;
}

// Turning redraw off hides the list and notes in extra1 whether it was visible; turning it on
// shows the list only if it was. A list that was hidden to begin with thus stays hidden. Each off
// call overwrites the note, so an on call must come before the next off call. Other kinds are left
// alone and answer 1.
short SYS_SetRedraw(uint32_t control, short on) {
    ControlClass* c = Rec(control);
    if (!c || (c->kind != kCtlList && c->kind != kCtlDropList)) return 1;
    if (!on) {
        c->extra1 = c->nativeVisible ? 1 : 0;
        if (c->nativeVisible) return SYS_Show(control, 0);
    } else if (c->extra1) {
        return SYS_Show(control, 1);
    }
    return 1;
}

short SYS_IsVisible(uint32_t control) {
    ControlClass* c = Rec(control);
    if (!c) return 0;
    // Visibility is kept in three places: in the window for a dialog, in visible for controls
    // drawn through the toolkit, and in nativeVisible for the rest. SYS_Show writes the same
    // places, so the two must change together.
    if (c->kind == kCtlDialog) return WM_IsWindow(c->window) && c->window->visible;
    if ((c->kind == kCtlPushBtn && c->extra1 == -1) || c->kind == kCtlOwnerDraw) return c->visible;
    if (c->kind == kCtlAnimate || c->kind == kCtlProgress || c->kind == kCtlSpin ||
        c->kind > kCtlOwnerDraw)
        return 0;
    return c->control && c->nativeVisible;
}

short SYS_Enable(uint32_t control, short on) {
    ControlClass* c = Rec(control);
    if (!c || !c->window) return 0;
    ControlClass* d = SYSDLG_DialogOf(c);
    switch (c->kind) {
    case kCtlDialog:
        break;
    case kCtlOwnerDraw:
        c->enabled = on;
        break;
    case kCtlPushBtn:
        // A toolkit-drawn push button keeps its state here unchanged, yet the call still answers
        // 1.
        if (c->extra1 == -1) break;
        [[fallthrough]];
    default:
        if (!IsNativeKind(c->kind)) break;
        c->nativeActive = on != 0;
        if (!on && d && d->focus == control) {
            // The focus goes back to the previous control that can take it.
            uint32_t prev = 0;
            // Children are walked in order up to the control itself and the last match is kept, so
            // the nearest earlier edit field wins. With the children edit A, button, edit B,
            // disabling B hands the focus to A; disabling A leaves no field to take it.
            for (uint32_t h : d->children) {
                if (h == control) break;
                ControlClass* o = Rec(h);
                if (o && o->kind == kCtlEdit && o->nativeActive && o->nativeVisible) prev = h;
            }
            // Cleared before the search result is used, so the dialog ends up without a focus when
            // no earlier field qualifies.
            d->focus = 0;
            SYSDLG_ClearMemory();
            if (prev) SYS_SetFocus(prev, 1);
        }
        SYSDLG_PaintControl(c);
        break;
    }
    return 1;
}

// Returns 1 when the control has the focus afterwards, and 0 after a removal or a failure. At most
// one control in a dialog has the focus, and its handle is kept in the dialog's record.
short SYS_SetFocus(uint32_t control, short on) {
    ControlClass* c = Rec(control);
    if (!c || !c->control) return 0;
    ControlClass* d = SYSDLG_DialogOf(c);
    if (!d) return 0;
    // Removal ignores which control was named: whatever field of this dialog has the focus loses
    // it.
    if (!on) {
        const uint32_t old = d->focus;
        d->focus = 0;
        if (ControlClass* o = Rec(old)) {
            SYS_ActivateEditBox(o->edit, 0);
            SYSDLG_PaintControl(o);
        }
        return 0;
    }
    // A control that already has the focus is neither activated nor painted again.
    if (d->focus == control) return 1;
    const uint32_t old = d->focus;
    d->focus = control;
    // The old field is switched off before the new one is switched on, so two fields are never
    // active together here. The lookup also covers an old field that no longer exists.
    if (ControlClass* o = Rec(old)) {
        SYS_ActivateEditBox(o->edit, 0);
        SYSDLG_PaintControl(o);
    }
    if (c->edit) SYS_ActivateEditBox(c->edit, 1);
    SysFocusMemory& f = SYSDLG_Focus();
    // Looked up before the memory names the new field: the lookup answers from that memory,
    // which still holds the old field's control.
    f.tk = nullptr;
    SysToolkitControl* tk = FastFindControl(c->dialog, c->id);
    f.control = control;
    f.id = c->id;
    f.dialog = c->dialog;
    f.tk = tk;
    SYSDLG_PaintControl(c);
    return 1;
}

// The focus memory only tells which dialog to ask; the answer comes from that dialog's own focus.
// After a removal through SYS_SetFocus this gives 0, although the memory still names the old
// control.
uint32_t SYS_GetFocus() {
    const SysFocusMemory& f = SYSDLG_Focus();
    ControlClass* d = Rec(f.dialog);
    return d && d->focus ? d->focus : 0;
}

// ---- Geometry

short SYS_GetBounds(uint32_t control, kvoRect* out, short local) {
    ControlClass* c = Rec(control);
    if (!c || !WM_IsWindow(c->window) || !out) return 0;
    kvoRect r;
    // A dialog's rectangle is its window content in global coordinates, whatever local says. For
    // the other kinds, local chooses between window coordinates and global ones.
    if (c->kind == kCtlDialog) {
        *out = SYSDLG_Kvo(c->window->content);
        return 1;
    }
    if (c->kind == kCtlList || c->kind == kCtlOwnerDraw ||
        (c->kind == kCtlPushBtn && c->extra1 == -1))
        r = c->bounds;
    else if (IsNativeKind(c->kind))
        r = c->native;
    if (!local) {
        // With the window content at 100, 50, a control whose left and top are 10 and 20 is
        // reported at 110, 70.
        const Point o = ContentOrigin(c);
        r = Moved(r, o.h, o.v);
    }
    *out = r;
    return 1;
}

short SYS_SetBounds(uint32_t control, const kvoRect& rect, short, short) {
    ControlClass* c = Rec(control);
    if (!c || !WM_IsWindow(c->window)) return 0;
    // Rectangles of type kvoRect include their right and bottom edges, so the size needs the + 1:
    // 0 to 99 is 100 wide.
    const short width = static_cast<short>(rect.right - rect.left + 1);
    const short height = static_cast<short>(rect.bottom - rect.top + 1);
    if (c->kind == kCtlDialog) {
        WM_MoveWindow(c->window, rect.left, rect.top, false);
        WM_SizeWindow(c->window, width, height, true);
        c->bounds = rect;
        return 1;
    }
    if (c->kind == kCtlOwnerDraw || (c->kind == kCtlPushBtn && c->extra1 == -1)) {
        c->bounds = rect;
    } else if (c->kind == kCtlPushBtn) {
        c->native = rect;
    } else if (IsNativeKind(c->kind)) {
        c->native = rect;
        // A closed drop-down has a fixed height, so only native is shortened. The bounds stored
        // next keep the full height that was asked for.
        if (c->kind == kCtlDropList)
            c->native.bottom = static_cast<short>(rect.top + kDropDownHeight - 1);
        c->bounds = rect;
        // Must follow the change of native, from which the text box takes its rectangle.
        SyncEditBox(c);
    }
    if (ControlClass* d = SYSDLG_DialogOf(c)) SYSDLG_Paint(d, nullptr, true);
    return 1;
}

short SYS_Move(uint32_t control, kvoPoint point, short) {
    ControlClass* c = Rec(control);
    if (!c || !WM_IsWindow(c->window)) return 0;
    if (c->kind == kCtlDialog) {
        // With one monitor, a place left of the screen or less than 20 from its top is replaced by
        // 70, 70. With several monitors the point is taken as given, since negative coordinates
        // can lie on another screen.
        if (SYSDLG_Monitors() == 1 && (point.x < 0 || point.y < 20)) point = kvoPoint{70, 70};
        WM_MoveWindow(c->window, point.x, point.y, false);
        return 1;
    }
    // Plain differences of inclusive edges, without + 1; adding them to the new left and top keeps
    // the size exactly. The sizes of bounds and native are taken separately because they can
    // differ, as they do for a drop-down.
    const short w = static_cast<short>(c->bounds.right - c->bounds.left);
    const short h = static_cast<short>(c->bounds.bottom - c->bounds.top);
    const short nw = static_cast<short>(c->native.right - c->native.left);
    const short nh = static_cast<short>(c->native.bottom - c->native.top);
    if (c->kind == kCtlOwnerDraw || (c->kind == kCtlPushBtn && c->extra1 == -1)) {
        c->bounds = kvoRect{point.x, point.y, static_cast<short>(point.x + w),
                            static_cast<short>(point.y + h)};
    } else if (c->kind == kCtlPushBtn) {
        c->native = kvoRect{point.x, point.y, static_cast<short>(point.x + nw),
                            static_cast<short>(point.y + nh)};
    } else if (IsNativeKind(c->kind)) {
        c->native = kvoRect{point.x, point.y, static_cast<short>(point.x + nw),
                            static_cast<short>(point.y + nh)};
        c->bounds = kvoRect{point.x, point.y, static_cast<short>(point.x + w),
                            static_cast<short>(point.y + h)};
        SyncEditBox(c);
    }
    if (ControlClass* d = SYSDLG_DialogOf(c)) SYSDLG_Paint(d, nullptr, true);
    return 1;
}

short SYS_SetSize(uint32_t control, kvoPoint size) {
    ControlClass* c = Rec(control);
    if (!c || !WM_IsWindow(c->window)) return 0;
    if (c->kind == kCtlDialog) {
        WM_SizeWindow(c->window, size.x, size.y, true);
    } else if (IsNativeKind(c->kind)) {
        // The right and bottom edges are inclusive: a left of 10 and a width of 100 give a right
        // of 109.
        c->native.right = static_cast<short>(c->native.left + size.x - 1);
        c->native.bottom = static_cast<short>(c->native.top + size.y - 1);
        SyncEditBox(c);
    } else if (c->kind == kCtlOwnerDraw) {
        c->bounds.right = static_cast<short>(c->bounds.left + size.x);
        c->bounds.bottom = static_cast<short>(c->bounds.top + size.y);
    }
    ControlClass* d = SYSDLG_DialogOf(c);
    // The new size is already in place here, so this 0 means that no size event could be sent, not
    // that the size was refused.
    if (!d || !d->data) return 0;
    SysToolkitEvent e;
    e.cls = SysEventClass::Dlg;
    e.group = 1;
    e.reason = kEvDlgSize;
    // The event goes to the dialog even when one of its controls was resized; the source tells
    // which one it was.
    e.source = control;
    e.width = size.x;
    e.height = size.y;
    SYSDLG_Send(d, d->id, e);
    return 1;
}

// Works in place by way of global coordinates. An unknown from means the point is already global,
// and an unknown to leaves it global; only if both are unknown does the call fail. With origins
// 100, 50 and 300, 80, the point 10, 10 becomes 110, 60 and then -190, -20.
short SYS_MapPoint(kvoPoint* point, uint32_t from, uint32_t to) {
    ControlClass* f = Rec(from);
    ControlClass* t = Rec(to);
    if (!point || (!f && !t)) return 0;
    if (f) {
        const Point o = ContentOrigin(f);
        point->x = static_cast<short>(point->x + o.h);
        point->y = static_cast<short>(point->y + o.v);
    }
    if (t) {
        const Point o = ContentOrigin(t);
        point->x = static_cast<short>(point->x - o.h);
        point->y = static_cast<short>(point->y - o.v);
    }
    return 1;
}

short SYS_MapRect(kvoRect*, uint32_t, uint32_t) {
    return 1;
}

// Client and frame coordinates are treated as the same, so the rectangle is copied unchanged.
short SYS_ClientToFrame(uint32_t, const kvoRect& in, kvoRect* out) {
    if (out) *out = in;
    return 1;
}

short SYS_FrameToClient(uint32_t, const kvoRect& in, kvoRect* out) {
    if (out) *out = in;
    return 1;
}

short SYS_InvalidateRect(uint32_t control, const kvoRect& rect, short erase) {
    ControlClass* c = Rec(control);
    if (!c || !WM_IsWindow(c->window)) return 0;
    ControlClass* d = SYSDLG_DialogOf(c);
    if (!d) return 0;
    // For a hidden window the given rectangle is replaced by the whole content area, counted from
    // 0, 0.
    Rect area = c->window->visible ? SYSDLG_Rect(rect)
                                   : SYS_MakeRect(0, 0, SYS_RectWidth(c->window->content),
                                                  SYS_RectHeight(c->window->content));
    // An owner-drawn control never repaints beyond its own right edge. The + 1 turns the inclusive
    // edge of bounds into the exclusive one of Rect.
    if (c->kind == kCtlOwnerDraw) area.right = std::min<short>(area.right, c->bounds.right + 1);
    SysWindow* port = WM_GetPort();
    // The area is painted at once rather than queued, so handlers may run before this call
    // returns.
    SYSDLG_Paint(d, &area, erase != 0);
    if (port && WM_IsPort(port)) WM_SetPort(port);
    return 1;
}

short SYS_InvalidateRect(uint32_t control, short erase) {
    ControlClass* c = Rec(control);
    if (!c || !WM_IsWindow(c->window)) return 0;
    kvoRect r;
    // SYS_GetBounds would report a dialog in global coordinates, but painting needs local ones, so
    // the rectangle is built from the content size. The - 1 makes its edges inclusive.
    if (c->kind == kCtlDialog)
        r = kvoRect{0, 0, static_cast<short>(SYS_RectWidth(c->window->content) - 1),
                    static_cast<short>(SYS_RectHeight(c->window->content) - 1)};
    else
        SYS_GetBounds(control, &r, 1);
    return SYS_InvalidateRect(control, r, erase);
}

short SYS_CenterWindow(uint32_t relativeTo, uint32_t dialog) {
    // Centering is done only against the screen; with a window given to center on, nothing moves
    // and the answer is still 1.
    if (relativeTo) return 1;
    ControlClass* d = Rec(dialog);
    if (!d || !WM_IsWindow(d->window)) return 1;
    short sw = 0, sh = 0;
    SYS_GetScreenPixels(&sw, &sh);
    const short sl = 0, st = 0, sr = sw, sb = sh;
    const Rect& D = d->window->content;
    // A third of the free height goes above the window and half of the free width to its left. On
    // a 1024 by 768 screen, a 400 by 300 window gets the top 468 / 3 = 156 and the left 624 / 2 =
    // 312.
    const double top = st + ((sb - st) - (D.bottom - D.top)) / 3.0;
    const double left = sl + ((sr - sl) - (D.right - D.left)) / 2.0;
    // The cast cuts off the fraction, so half a unit is added away from zero first: 156.5 becomes
    // 157.
    short t = static_cast<short>(top + (top < 0 ? -0.5 : 0.5));
    short l = static_cast<short>(left + (left < 0 ? -0.5 : 0.5));
    // A window almost as high as the screen leaves hardly any room above: with 18 free, the top
    // would be 6. Such a value is replaced by 200, with a beep; the left edge is handled the same
    // way.
    if (t <= 9) {
        SYS_Beep(7);
        t = 200;
    }
    if (l <= 9) {
        SYS_Beep(7);
        l = 200;
    }
    WM_MoveWindow(d->window, l, t, false);
    return 1;
}

// ---- Lists

namespace {
// Returns null for a handle of another kind as well, so the list functions need only one test.
ControlClass* List(uint32_t h) {
    ControlClass* c = Rec(h);
    return c && c->kind == kCtlList ? c : nullptr;
}
void Redraw(ControlClass* c) {
    SYSDLG_PaintControl(c);
}
} // namespace

short SYS_AddListItem(uint32_t list, short index, const char* text) {
    ControlClass* c = List(list);
    if (!c) return 0;
    SysListRow row;
    row.text = Label(text);
    // A negative index, or one at or past the end, appends. In a list of three rows, 1 inserts
    // before the second row, while -1 and 3 both add a fourth.
    if (index < 0 || index >= static_cast<short>(c->rows.size()))
        c->rows.push_back(row);
    else
        c->rows.insert(c->rows.begin() + index, row);
    Redraw(c);
    return 1;
}

short SYS_DelListItem(uint32_t list, short index) {
    ControlClass* c = List(list);
    if (!c) return 0;
    // An index outside the list deletes nothing but still answers 1.
    if (index >= 0 && index < static_cast<short>(c->rows.size()))
        c->rows.erase(c->rows.begin() + index);
    // Repaints with erasing, because the list now has one row less to draw over its old contents.
    SYS_InvalidateRect(list, 1);
    return 1;
}

short SYS_ResetList(uint32_t list) {
    ControlClass* c = List(list);
    if (!c) return 0;
    c->rows.clear();
    // A scroll offset left from the old rows would place the first new rows above the visible
    // part.
    c->scrollTop = 0;
    Redraw(c);
    return 1;
}

short SYS_GetListItemCount(uint32_t list, short* out) {
    ControlClass* c = List(list);
    if (!c) return 0;
    if (out) *out = static_cast<short>(c->rows.size());
    return 1;
}

short SYS_GetCurListItem(uint32_t list, short* outIndex, char* outText, short wantText, short) {
    ControlClass* c = List(list);
    if (!c) return 0;
    // The loop runs on after a match, so with several selected rows the last one is reported. With
    // none selected the outputs are left untouched and the answer is still 1, so callers should
    // set them beforehand.
    for (size_t i = 0; i < c->rows.size(); ++i) {
        if (!c->rows[i].selected) continue;
        if (outIndex) *outIndex = static_cast<short>(i);
        if (wantText && outText) CopyOut(c->rows[i].text, outText, 256);
    }
    return 1;
}

short SYS_SetCurListItem(uint32_t list, short index) {
    ControlClass* c = List(list);
    if (!c) return 0;
    // Makes this row the only selected one; an index that matches no row, such as -1, clears the
    // whole selection.
    for (size_t i = 0; i < c->rows.size(); ++i)
        c->rows[i].selected = static_cast<short>(i) == index;
    Redraw(c);
    return 1;
}

short SYS_SetCurListItem(uint32_t list, const char* text) {
    ControlClass* c = List(list);
    if (!c) return 0;
    // Only the first row containing the text is selected. Unlike the overload taking an index,
    // this one leaves other selected rows selected.
    for (SysListRow& r : c->rows)
        if (Contains(r.text, text)) {
            r.selected = true;
            Redraw(c);
            return 1;
        }
    return 0;
}

short SYS_SelectListItem(uint32_t list, short index, short select) {
    ControlClass* c = List(list);
    if (!c) return 0;
    // An index of -1 applies to every row; otherwise the other rows keep their state, which allows
    // several selected rows.
    for (size_t i = 0; i < c->rows.size(); ++i)
        if (index == -1 || static_cast<short>(i) == index) c->rows[i].selected = select != 0;
    Redraw(c);
    return 1;
}

short SYS_SelectListItem(uint32_t list, const char* text, short select) {
    ControlClass* c = List(list);
    if (!c) return 0;
    for (SysListRow& r : c->rows)
        if (Contains(r.text, text)) {
            r.selected = select != 0;
            Redraw(c);
            return 1;
        }
    return 0;
}

short SYS_ListItemIsSelected(uint32_t list, short index, short* out) {
    ControlClass* c = List(list);
    if (!c || index < 0 || index >= static_cast<short>(c->rows.size())) return 0;
    if (out) *out = c->rows[index].selected;
    return 1;
}

short SYS_ListItemIsSelected(uint32_t list, const char* text, short* out) {
    ControlClass* c = List(list);
    if (!c) return 0;
    // Several rows can contain the text; one selected row among them is enough. The answer goes to
    // out, while the return value only says whether the list exists.
    short any = 0;
    for (const SysListRow& r : c->rows)
        if (r.selected && Contains(r.text, text)) any = 1;
    if (out) *out = any;
    return 1;
}

short SYS_GetItemFromPoint(uint32_t list, kvoPoint point, short* outIndex, short global, short) {
    ControlClass* c = List(list);
    if (!c) return 0;
    if (global) {
        SysWindow* port = WM_GetPort();
        // A global point is made local to the current port, so the list's window must be the
        // current port when global is set.
        if (WM_IsPort(port)) {
            point.x = static_cast<short>(point.x - port->content.left);
            point.y = static_cast<short>(point.y - port->content.top);
        }
    }
    for (short i = 0; i < static_cast<short>(c->rows.size()); ++i) {
        kvoRect r;
        SYS_GetListItemBounds(list, &r, i);
        // Rows scrolled out of view come back with an empty rectangle and cannot be hit.
        if (r.bottom < r.top) continue;
        if (SYSDLG_In(r, point.x, point.y)) {
            if (outIndex) *outIndex = i;
            return 1;
        }
    }
    return 0;
}

short SYS_GetListItemBounds(uint32_t list, kvoRect* out, short index) {
    ControlClass* c = List(list);
    if (!c || !out) return 0;
    const kvoRect bar = SYSDLG_ListBar(c);
    // Counts from the first visible row: with scrollTop 3, index 5 is row 2 and starts two row
    // heights below the top of the list. The result is in window coordinates and stops short of
    // the scroll bar.
    const short row = static_cast<short>(index - c->scrollTop);
    kvoRect r;
    r.left = c->native.left;
    r.right = static_cast<short>(bar.left - 1);
    r.top = static_cast<short>(c->native.top + row * kListRowHeight);
    r.bottom = static_cast<short>(r.top + kListRowHeight - 1);
    // With inclusive edges, a right and bottom of -1 make the rectangle empty. The call still
    // answers 1, so callers must test for bottom < top. The index is not checked against the
    // number of rows.
    if (row < 0 || row >= SYSDLG_ListVisibleRows(c)) r = kvoRect{0, 0, -1, -1};
    *out = r;
    return 1;
}

short SYS_SetTopListItem(uint32_t list, short n) {
    ControlClass* c = List(list);
    if (!c) return 0;
    // The last offset that still fills the list. It is held at 0 when all rows fit, because
    // std::clamp needs an upper bound not below the lower one.
    const int maxTop =
        std::max<int>(0, static_cast<int>(c->rows.size()) - SYSDLG_ListVisibleRows(c));
    // The number n is a distance to scroll, not a row to go to. With 20 rows, 8 of them visible
    // and an offset of 10, an n of 5 stops at 12.
    c->scrollTop = static_cast<short>(std::clamp<int>(c->scrollTop + n, 0, maxTop));
    Redraw(c);
    return 1;
}

short SYS_GetTopListItem(uint32_t list, short* out) {
    // Callers restore a scroll position by scrolling by what this reports after a reload.
    if (out) *out = 0;
    return List(list) ? 1 : 0;
}

short SYS_GetListItem(uint32_t list, short index, char* out, short size) {
    ControlClass* c = List(list);
    if (!c || !out || size <= 0 || index < 0 || index >= static_cast<short>(c->rows.size()))
        return 0;
    // Cuts the text to size - 1 bytes and always terminates it.
    std::snprintf(out, static_cast<size_t>(size), "%s", c->rows[size_t(index)].text.c_str());
    return 1;
}
short SYS_FindListItem(uint32_t, const char*) {
    return 0;
}
short SYS_GetListItemSize(uint32_t, short*, short*) {
    return 0;
}
short SYS_SetOwnerDraw(uint32_t, short) {
    return 0;
}

// ---- Drop-downs

namespace {
ControlClass* Drop(uint32_t h) {
    ControlClass* c = Rec(h);
    return c && c->kind == kCtlDropList ? c : nullptr;
}
// The items live in a menu record, not in the control's rows. The menu may be missing although the
// control exists, so callers test for it separately.
SysMenu* DropMenu(const ControlClass* c) {
    return SYS_MenuRecord(c->flagsOrMenu);
}
} // namespace

short SYS_AddDropDownItem(uint32_t dd, short index, const char* text) {
    ControlClass* c = Drop(dd);
    if (!c || !text) return 0;
    SysMenu* m = DropMenu(c);
    if (!m) return 0;
    SysMenuItem item;
    // An empty text is stored as a blank, so the item still has something to show; a null text is
    // refused above.
    item.text = Label(*text ? text : " ");
    if (index < 0 || index >= static_cast<short>(m->items.size()))
        m->items.push_back(item);
    else
        m->items.insert(m->items.begin() + index, item);
    // Here maximum mirrors the number of items and must be updated whenever the items change.
    c->maximum = static_cast<short>(m->items.size());
    if (WM_IsWindow(c->window) && c->window->visible) SYSDLG_PaintControl(c);
    return 1;
}

short SYS_ResetDropDown(uint32_t dd) {
    ControlClass* c = Drop(dd);
    if (!c) return 0;
    // The control's count and current item are reset even when it has no menu.
    if (SysMenu* m = DropMenu(c)) m->items.clear();
    c->maximum = 0;
    c->value = 0;
    SYSDLG_PaintControl(c);
    return 1;
}

short SYS_GetDropDownItemCount(uint32_t dd, short* out) {
    ControlClass* c = Drop(dd);
    SysMenu* m = c ? DropMenu(c) : nullptr;
    if (!m) return 0;
    if (out) *out = static_cast<short>(m->items.size());
    return 1;
}

short SYS_SetCurDropDownItem(uint32_t dd, short index) {
    ControlClass* c = Drop(dd);
    if (!c) return 0;
    // The current item is kept counting from 1, with 0 for none: index 0 is stored as 1, and a
    // negative index as 0. The upper end is not checked here; the functions that read the item
    // check it.
    c->value = index < 0 ? 0 : static_cast<short>(index + 1);
    SYSDLG_PaintControl(c);
    return 1;
}

short SYS_SetCurDropDownItem(uint32_t dd, const char* text) {
    ControlClass* c = Drop(dd);
    SysMenu* m = c ? DropMenu(c) : nullptr;
    if (!m || !text) return 0;
    for (size_t i = 0; i < m->items.size(); ++i)
        if (STR_ICompare(m->items[i].text.c_str(), text, -1)) {
            c->value = static_cast<short>(i + 1);
            SYSDLG_PaintControl(c);
            return 1;
        }
    return 0;
}

short SYS_GetCurDropDownItem(uint32_t dd, char* outText, short, short* outIndex) {
    ControlClass* c = Drop(dd);
    SysMenu* m = c ? DropMenu(c) : nullptr;
    if (!m) return 0;
    // Undoes the offset of SYS_SetCurDropDownItem. With no current item this overload still
    // answers 1, giving the index -1 and an empty text.
    const short index = static_cast<short>(c->value - 1);
    if (outIndex) *outIndex = index;
    if (outText)
        CopyOut(index >= 0 && index < static_cast<short>(m->items.size()) ? m->items[index].text
                                                                          : std::string(),
                outText, 256);
    return 1;
}

short SYS_GetCurDropDownItem(uint32_t dd, short* outIndex, char* outText, short wantText,
                             short* outLen) {
    ControlClass* c = Drop(dd);
    SysMenu* m = c ? DropMenu(c) : nullptr;
    // Set before any check, so each failure reports -1. Unlike the other overload, this one
    // answers 0 when no item is current and leaves the text and length untouched.
    if (outIndex) *outIndex = -1;
    if (!m) return 0;
    const short index = static_cast<short>(c->value - 1);
    if (index < 0 || index >= static_cast<short>(m->items.size())) return 0;
    if (outIndex) *outIndex = index;
    // The caller's buffer must hold 256 bytes, which is enough for a label of 255 and its
    // terminator.
    if (outText && wantText) CopyOut(m->items[index].text, outText, 256);
    if (outLen) *outLen = static_cast<short>(m->items[index].text.size());
    return 1;
}

short SYS_GetDropDownItem(uint32_t dd, short index, char* outText, short wantText, short* outLen) {
    ControlClass* c = Drop(dd);
    SysMenu* m = c ? DropMenu(c) : nullptr;
    if (!m || index < 0 || index >= static_cast<short>(m->items.size())) return 0;
    if (outText && wantText) CopyOut(m->items[index].text, outText, 256);
    if (outLen) *outLen = static_cast<short>(m->items[index].text.size());
    return 1;
}

short SYS_DelDropDownItem(uint32_t dd, short index) {
    ControlClass* c = Drop(dd);
    SysMenu* m = c ? DropMenu(c) : nullptr;
    if (!m || index < 0 || index >= static_cast<short>(m->items.size())) return 0;
    m->items.erase(m->items.begin() + index);
    c->maximum = static_cast<short>(m->items.size());
    // The current item keeps its place; the deleted one leaves none current.
    const short current = static_cast<short>(c->value - 1);
    // With index 3 current, value is 4: deleting index 1 lowers it to 3, deleting index 3 sets it
    // to 0, and deleting index 5 leaves it. When none is current, current is -1 and neither branch
    // applies.
    if (current == index)
        c->value = 0;
    else if (current > index)
        --c->value;
    SYSDLG_PaintControl(c);
    return 1;
}

// ---- Tab sets

namespace {
ControlClass* Tabs(uint32_t h) {
    ControlClass* c = Rec(h);
    return c && c->kind == kCtlTabSet && c->control ? c : nullptr;
}
} // namespace

// The position argument is not used: a new tab goes to the end. In a tab set, extra1 holds the
// number of tabs, and the table must have its full size before the first tab is added.
short SYS_AddTabItem(uint32_t tabs, short, const char* label) {
    ControlClass* c = Tabs(tabs);
    if (!c || c->tabTable.size() != kTabTableSize) return 0;
    // The table holds 30 tabs; a 31st is refused.
    if (c->extra1 >= kTabTableSize) return 0;
    const short n = static_cast<short>(c->extra1 + 1);
    c->extra1 = n;
    c->tabs.resize(static_cast<size_t>(n));
    c->tabs[n - 1] = Label(label);
    c->maximum = n;
    // The first tab added becomes the current one, since value counts from 1 and 0 means none.
    if (c->value < 1 || c->value > n) c->value = 1;
    // Tab numbers start at 1 and table slots at 0, so tab n has its record in slot n - 1.
    c->tabTable[n - 1] = SYSDLG_InsertTabRecord(c, static_cast<uint32_t>(n));
    SYSDLG_PaintControl(c);
    return 1;
}

// Empties the whole set, whatever position is passed; the next tab added becomes tab 1 and the
// current one.
short SYS_DelTabItem(uint32_t tabs, short) {
    ControlClass* c = Tabs(tabs);
    if (!c) return 0;
    c->tabs.clear();
    c->maximum = 0;
    c->extra1 = 0;
    c->value = 0;
    SYSDLG_PaintControl(c);
    return 1;
}

short SYS_SetCurTabItem(uint32_t tabs, const char* text) {
    ControlClass* c = Tabs(tabs);
    if (!c || !text) return 0;
    // The first tab whose label contains the text is chosen; if none does, the current tab stays.
    for (size_t i = 0; i < c->tabs.size() && static_cast<short>(i) < c->maximum; ++i)
        if (Contains(c->tabs[i], text)) {
            c->value = static_cast<short>(i + 1);
            SYSDLG_PaintControl(c);
            return 1;
        }
    return 0;
}

short SYS_GetCurTabItem(uint32_t tabs, short* outIndex, char* outText, short) {
    ControlClass* c = Tabs(tabs);
    if (!c) return 0;
    // Reported as stored, counting from 1 with 0 for none, whereas the drop-down functions report
    // an index from 0.
    if (outIndex) *outIndex = c->value;
    if (outText)
        CopyOut(c->value >= 1 && c->value <= static_cast<short>(c->tabs.size())
                    ? c->tabs[c->value - 1]
                    : std::string(),
                outText, 256);
    return 1;
}

short SYS_GetTabCount(uint32_t tabs, short* out) {
    ControlClass* c = Tabs(tabs);
    if (!c) return 0;
    if (out) *out = c->maximum;
    return 1;
}

// ---- Sliders

namespace {
ControlClass* Slider(uint32_t h) {
    ControlClass* c = Rec(h);
    return c && c->kind == kCtlSlider ? c : nullptr;
}
} // namespace

short SYS_SetSliderValue(uint32_t s, unsigned short v) {
    ControlClass* c = Slider(s);
    if (!c) return 0;
    // The record holds a signed short, so values above 32767 are stored as negative numbers: 40000
    // becomes -25536. Casting back on reading restores 40000, so each reader must go through
    // unsigned short.
    c->value = static_cast<short>(v);
    SYSDLG_PaintControl(c);
    return 1;
}

short SYS_GetSliderValue(uint32_t s, unsigned short* out) {
    ControlClass* c = Slider(s);
    if (!c) return 0;
    if (out) *out = static_cast<unsigned short>(c->value);
    return 1;
}

short SYS_SetSliderRange(uint32_t s, unsigned short min, unsigned short max) {
    ControlClass* c = Slider(s);
    if (!c) return 0;
    // The two ends are stored as given, without comparing them, and the current value is not moved
    // into the new range.
    c->minimum = static_cast<short>(min);
    c->maximum = static_cast<short>(max);
    SYSDLG_PaintControl(c);
    return 1;
}

short SYS_GetSliderRange(uint32_t s, unsigned short* outMin, unsigned short* outMax) {
    ControlClass* c = Slider(s);
    if (!c) return 0;
    if (outMin) *outMin = static_cast<unsigned short>(c->minimum);
    if (outMax) *outMax = static_cast<unsigned short>(c->maximum);
    return 1;
}

short SYS_SetSliderIncrs(uint32_t s, unsigned short step, unsigned short page) {
    ControlClass* c = Slider(s);
    if (!c) return 0;
    // A step or page above 29999 is ignored and the old one stays, so one can be changed without
    // the other. The answer is 1 either way.
    if (step <= 29999) c->extra1 = static_cast<short>(step);
    if (page <= 29999) c->extra2 = static_cast<short>(page);
    return 1;
}

short SYS_GetSliderIncrs(uint32_t s, unsigned short* outStep, unsigned short* outPage) {
    ControlClass* c = Slider(s);
    if (!c) return 0;
    int step, page;
    // Stored increments count only when both are set; a 0 in either makes both come from the
    // range.
    if (c->extra1 && c->extra2) {
        step = c->extra1;
        page = c->extra2 < 0 ? 1 : c->extra2;
    } else {
        // The span of the range, not its sum: a range 100..200 steps by 10.
        const int span =
            static_cast<unsigned short>(c->maximum) - static_cast<unsigned short>(c->minimum);
        // A tenth of the span is the step and a quarter is the page: for 100 to 200 that is 10 and
        // 25.
        step = span / 10;
        page = span / 4;
    }
    // Both results are kept within 1 to 10000, and anything outside becomes 1 rather than the
    // nearest limit. A span of 5 gives a step of 0, hence 1; a span of 50000 keeps its step of
    // 5000, but its page of 12500 becomes 1.
    if (step <= 0 || step > 10000) step = 1;
    if (page <= 0 || page > 10000) page = 1;
    if (outStep) *outStep = static_cast<unsigned short>(step);
    if (outPage) *outPage = static_cast<unsigned short>(page);
    return 1;
}

// ---- Buttons and edit selection

short SYS_GetCheckBtnState(uint32_t c) {
    ControlClass* r = Rec(c);
    return r ? r->value : 0;
}

short SYS_GetRadioBtnState(uint32_t c) {
    ControlClass* r = Rec(c);
    return r ? r->value : 0;
}

short SYS_SetCheckBtnState(uint32_t c, short state) {
    ControlClass* r = Rec(c);
    if (!r) return 0;
    // A check button takes -1 as a third state, which a radio button does not. Other values change
    // nothing, yet the call answers 1.
    if (state == 0 || state == 1 || state == -1) {
        r->value = state;
        SYSDLG_PaintControl(r);
    }
    return 1;
}

short SYS_SetRadioBtnState(uint32_t c, short state) {
    ControlClass* r = Rec(c);
    if (!r) return 0;
    // Only this button changes; the others of its group are not switched off here, so the caller
    // has to do that.
    if (state == 0 || state == 1) {
        r->value = state;
        SYSDLG_PaintControl(r);
    }
    return 1;
}

short SYS_SetEditSelect(uint32_t edit, short start, short end) {
    ControlClass* c = Rec(edit);
    if (!c) return 0;
    // A control that is not an edit field, or has no text box, is left alone and still answers 1.
    if (c->kind != kCtlEdit || !SYS_TextBox(c->edit)) return 1;
    if (start < 0) start = 0;
    // An end before the start, such as -1, is replaced by 150: a start of 0 with an end of -1
    // selects from 0 to 150. The start is corrected first, so the comparison uses its final value.
    if (end < start) end = 150;
    SYS_TextBoxSetSelect(c->edit, start, end);
    SYSDLG_PaintControl(c);
    return 1;
}

short SYS_SetEditMax(uint32_t, short) {
    return 0;
}
