// The layer's resource dialogs: built-in item layouts under their resource numbers, the modal
// loop that runs them over the event fetch, the item conversions, and the dialogs themselves.

#include "platform/system/sys_resdialogs.h"

#include "foundation/applog/msglog.h"
#include "foundation/system/sys_memory.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_deletelayer.h"
#include "platform/system/sys_dlgcore.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_pending.h"
#include "platform/system/sys_screen.h"
#include "platform/system/sys_universe.h"
#include "platform/system/sys_windows.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Null until SYS_SetNumberReader installs a reader; SYS_GetDialogItem tests it before each use, so
// real-valued items can be read without one.
SYS_NumberReader g_numberReader = nullptr;

// Selects the SYS_Create call SYS_getnewdialog makes for an item. A new kind needs its own case
// there, or its items are silently left out of the dialog.
enum class Kind { Button, Radio, Check, Static, Edit };

// The number becomes the control's id, so it is what SYS_ModalDialog reports and what the dialog
// functions below pass to SYS_SetDialogItem and SYS_GetDialogItem.
struct ItemDef {
    short number;
    Kind kind;
    // Both edges count: 170 to 244 is 75 pixels wide, and 112 to 133 is 22 high.
    short left, top, right, bottom; // inclusive, local
    const char* text;
};

// One dialog as data. The resId must be unique, since LayoutOf stops at the first match, and both
// button fields must name items of the same layout.
struct Layout {
    short resId;
    const char* title;
    short width, height;
    short defaultItem; // the button Return presses
    // In a layout with a single button this equals defaultItem, so Return, Escape and a dry script
    // all end the dialog the same way.
    short cancelItem;  // the button Escape presses (and an input script that ran dry)
    std::vector<ItemDef> items;
};

// Built on the first call and never changed afterwards, which is why Running may keep plain
// pointers into it. Item numbers are shared with the functions below: SYS_RangeErrorDialog fills
// items 5 and 6 of 177, for example, so renumbering here means changing them too. Items with an
// empty text are mostly those filled in after the dialog is created.
const std::vector<Layout>& Layouts() {
    static const std::vector<Layout> layouts = {
        {153,
         "Point Symbol",
         260,
         150,
         1,
         2,
         {{1, Kind::Button, 170, 112, 244, 133, "OK"},
          {2, Kind::Button, 86, 112, 160, 133, "Cancel"},
          {11, Kind::Radio, 20, 34, 120, 51, "Dot"},
          {12, Kind::Radio, 20, 56, 120, 73, "Cross"},
          {13, Kind::Radio, 130, 34, 240, 51, "Circle"},
          {14, Kind::Radio, 130, 56, 240, 73, "Square"},
          {15, Kind::Static, 16, 10, 244, 27, "Draw points as:"}}},
        {144,
         "Revert",
         320,
         110,
         1,
         2,
         {{1, Kind::Button, 230, 72, 304, 93, "Revert"},
          {2, Kind::Button, 146, 72, 220, 93, "Cancel"},
          {3, Kind::Static, 16, 12, 304, 60,
           "Go back to the last saved version of the drawing? The changes since then are "
           "lost."}}},
        {152,
         "Delete Layer",
         320,
         110,
         1,
         2,
         {{1, Kind::Button, 230, 72, 304, 93, "Delete"},
          {2, Kind::Button, 146, 72, 220, 93, "Cancel"},
          {5, Kind::Static, 16, 12, 304, 60,
           "The layer holds entities. Delete the layer together with its entities?"}}},
        {129,
         "Label",
         320,
         120,
         1,
         2,
         {{1, Kind::Button, 230, 84, 304, 105, "OK"},
          {2, Kind::Button, 146, 84, 220, 105, "Cancel"},
          {3, Kind::Static, 16, 12, 304, 29, ""},
          {4, Kind::Edit, 16, 38, 304, 61, ""},
          {5, Kind::Static, 16, 66, 140, 79, ""}}},
        {257,
         "Print",
         360,
         120,
         1,
         6,
         {{1, Kind::Button, 250, 84, 344, 105, "Background"},
          {5, Kind::Button, 146, 84, 240, 105, "White"},
          {6, Kind::Button, 62, 84, 136, 105, "Cancel"},
          {2, Kind::Static, 16, 60, 200, 77, "Print the window's background colour?"},
          {3, Kind::Static, 16, 12, 344, 55, ""}}},
        {184,
         "File Error",
         320,
         100,
         1,
         1,
         {{1, Kind::Button, 230, 62, 304, 83, "OK"},
          {3, Kind::Static, 16, 12, 304, 50,
           "The file could not be read completely. See the message log for the details."}}},
        {10000,
         "Stop",
         340,
         110,
         1,
         1,
         {{1, Kind::Button, 250, 72, 324, 93, "OK"},
          {3, Kind::Static, 16, 12, 324, 60, ""},
          {4, Kind::Static, 16, 72, 200, 89, ""}}},
        {177,
         "Value Out of Range",
         320,
         110,
         1,
         2,
         {{1, Kind::Button, 230, 72, 304, 93, "OK"},
          {2, Kind::Button, 146, 72, 220, 93, "Cancel"},
          {3, Kind::Static, 16, 12, 304, 29, "The value must lie between"},
          {5, Kind::Static, 16, 36, 110, 53, ""},
          {4, Kind::Static, 116, 36, 150, 53, "and"},
          {6, Kind::Static, 156, 36, 250, 53, ""},
          {7, Kind::Static, 16, 56, 120, 69, ""}}},
        {200,
         "Surface Patches",
         320,
         120,
         1,
         2,
         {{1, Kind::Button, 230, 84, 304, 105, "OK"},
          {2, Kind::Button, 146, 84, 220, 105, "Cancel"},
          {3, Kind::Static, 16, 12, 304, 29, "The surface needs more patches than allowed."},
          {5, Kind::Static, 16, 44, 150, 61, "Maximum patches:"},
          {6, Kind::Edit, 160, 40, 304, 63, ""}}},
        {254,
         "View Name",
         300,
         110,
         1,
         2,
         {{1, Kind::Button, 210, 72, 284, 93, "OK"},
          {2, Kind::Button, 126, 72, 200, 93, "Cancel"},
          {4, Kind::Static, 16, 20, 80, 37, "Name:"},
          {5, Kind::Edit, 86, 16, 284, 39, ""},
          {3, Kind::Static, 16, 48, 200, 61, ""}}},
        {135,
         "Low Memory",
         340,
         100,
         1,
         1,
         {{1, Kind::Button, 250, 62, 324, 83, "OK"},
          {2, Kind::Static, 16, 12, 324, 50,
           "Memory is running low. Save your work and close the drawings you do not need."}}},
    };
    return layouts;
}

// Returns null for a number without a layout; SYS_getnewdialog turns that into a dialog handle of
// 0.
const Layout* LayoutOf(short resId) {
    for (const Layout& l : Layouts())
        if (l.resId == resId) return &l;
    return nullptr;
}

// Ties an open dialog to the layout that supplies its title, default and cancel items. The layout
// is not owned and must outlive the entry.
struct Running {
    uint32_t dialog = 0;
    const Layout* layout = nullptr;
};
// Open resource dialogs, the innermost last. SYS_ModalDialog serves the last entry, so an alert
// raised while another dialog is up runs first, and the earlier dialog is in front again once the
// alert is disposed.
std::vector<Running>& Stack() {
    static std::vector<Running> s;
    return s;
}

const Layout* LayoutOfDialog(uint32_t dialog) {
    for (const Running& r : Stack())
        if (r.dialog == dialog) return r.layout;
    return nullptr;
}

// Fills the rectangle by field name, so callers can write left, top, right, bottom whatever order
// kvoRect declares its members in.
kvoRect K(short l, short t, short r, short b) {
    kvoRect k;
    k.left = l;
    k.top = t;
    k.right = r;
    k.bottom = b;
    return k;
}

// The item hit by a press at a local point (0 none), after tracking it to the release.
short TrackItem(ControlClass* dialog, const EventRecord& e) {
    // Item rectangles are local to the window's content while the event carries screen
    // coordinates. With the content at 382,206 a press at 560,320 becomes 178,114, which lies
    // inside an OK button at 170..244 by 112..133.
    const short x = static_cast<short>(e.where.h - dialog->window->content.left);
    const short y = static_cast<short>(e.where.v - dialog->window->content.top);
    // The first child under the point wins; hidden and inactive controls are passed over, so a
    // press can reach one lying beneath them.
    for (uint32_t h : dialog->children) {
        ControlClass* c = SYS_ControlRecord(h);
        if (!c || !c->nativeVisible || !c->nativeActive || !SYSDLG_In(c->native, x, y)) continue;
        // An edit field counts as hit on the press itself: it takes the focus first, then the text
        // box follows the drag to set the selection, and its number is returned wherever the
        // pointer ends.
        if (c->kind == kCtlEdit) {
            SYS_SetFocus(h, 1);
            Point p;
            p.h = x;
            p.v = y;
            SYS_TextBoxTrack(c->edit, p);
            SYSDLG_PaintControl(c);
            return static_cast<short>(c->id);
        }
        // Buttons follow the pointer until the release; the hit counts only inside.
        c->hilite = 10;
        SYSDLG_PaintControl(c);
        SysEventSource* source = SYS_EventSource();
        bool inside = true;
        // Repaints on each turn so that the button shows whether letting go now would count.
        while (source && source->StillDown()) {
            const Point m = source->Mouse();
            inside = SYSDLG_In(c->native, static_cast<short>(m.h - dialog->window->content.left),
                               static_cast<short>(m.v - dialog->window->content.top));
            c->hilite = inside ? 10 : 0;
            SYSDLG_PaintControl(c);
        }
        // Takes the release out of the event queue and lets its own position decide, because the
        // pointer may have moved since the last turn of the loop.
        if (source) {
            EventRecord up;
            if (source->Next(&up, 0) && up.what == kEvtMouseUp)
                inside = SYSDLG_In(c->native,
                                   static_cast<short>(up.where.h - dialog->window->content.left),
                                   static_cast<short>(up.where.v - dialog->window->content.top));
        }
        c->hilite = 0;
        SYSDLG_PaintControl(c);
        // A release outside gives 0, which SYS_ModalDialog treats as no hit, and it goes on
        // waiting.
        return inside ? static_cast<short>(c->id) : 0;
    }
    return 0;
}

uint32_t FocusEdit(ControlClass* dialog) {
    return dialog->focus;
}

// Moves the focus to the next visible edit field, from the last one back to the first, and selects
// its whole text so that typing replaces it. The layouts above have at most one edit field, so
// there Tab just selects that field's text again.
void NextEdit(ControlClass* dialog) {
    std::vector<uint32_t> edits;
    for (uint32_t h : dialog->children)
        if (ControlClass* c = SYS_ControlRecord(h); c && c->kind == kCtlEdit && c->nativeVisible)
            edits.push_back(h);
    if (edits.empty()) return;
    size_t i = 0;
    while (i < edits.size() && edits[i] != dialog->focus)
        ++i;
    SYS_SetFocus(edits[(i + 1) % edits.size()], 1);
    if (ControlClass* c = SYS_ControlRecord(dialog->focus); c && c->edit)
        if (SysTextBox* b = SYS_TextBox(c->edit))
            SYS_TextBoxSetSelect(c->edit, 0, static_cast<short>(b->text.size()));
}

// An edit field keeps its text in its text box and other controls in their title; this hides the
// difference from SYS_GetDialogItem. A missing item reads as an empty string.
std::string ItemText(uint32_t dialog, short item) {
    ControlClass* c = SYS_ControlRecord(SYS_DialogItemHandle(dialog, item));
    if (!c) return std::string();
    if (c->kind == kCtlEdit) {
        SysTextBox* b = SYS_TextBox(c->edit);
        return b ? b->text : std::string();
    }
    return c->title;
}

// The counterpart of ItemText. It repaints at once, so a text set while the dialog is showing
// appears without an update event; a missing item is ignored.
void SetItemText(uint32_t dialog, short item, const std::string& text) {
    ControlClass* c = SYS_ControlRecord(SYS_DialogItemHandle(dialog, item));
    if (!c) return;
    if (c->kind == kCtlEdit)
        SYS_TextBoxSetText(c->edit, text.c_str());
    else
        c->title = text;
    SYSDLG_PaintControl(c);
}

// Cuts a text at a byte limit on a character boundary.
std::string Cut(const std::string& s, size_t limit) {
    if (s.size() <= limit) return s;
    // s[n] is the first byte to be dropped. While it is a UTF-8 continuation byte the cut would
    // split a character, so it moves back to the lead byte. With a limit of 200 and a two-byte
    // character at bytes 199 and 200, n goes from 200 to 199 and the whole character is dropped.
    size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    return s.substr(0, n);
}

// Runs a dialog to one of its ending items.
short RunUntil(uint32_t dialog, std::initializer_list<short> ending) {
    while (true) {
        short item = 0;
        SYS_ModalDialog(nullptr, &item);
        // The dialog may have been destroyed during the pass; waiting on would then never produce
        // an ending item.
        if (!SYS_ControlRecord(dialog)) return item;
        for (short e : ending)
            if (item == e) return item;
    }
}

} // namespace

// ---- Shared helpers

uint32_t SYS_getnewdialog(short resId, short item, short* out) {
    // Written before anything can fail, so the caller finds -1 there even when no dialog is made.
    if (out) *out = -1;
    const Layout* layout = LayoutOf(resId);
    if (!layout) return 0;
    short sw = 0, sh = 0;
    SYS_GetScreenPixels(&sw, &sh);
    // Centred across and a third of the way down, but at least 30 pixels below the menu bar. On a
    // 1024 by 768 screen a 260 by 150 dialog gets left 382 and top 206, and with inclusive edges
    // right 641 and bottom 355.
    const short left = static_cast<short>((sw - layout->width) / 2);
    const short top =
        static_cast<short>(std::max<int>(SYS_MenuBarHeight() + 30, (sh - layout->height) / 3));
    const uint32_t d = SYS_CreateDialog(0, layout->title,
                                        K(left, top, static_cast<short>(left + layout->width - 1),
                                          static_cast<short>(top + layout->height - 1)),
                                        kDlgModal | kDlgPlainFrame);
    // Nothing has been put on the stack yet, so this failure needs no clean-up.
    if (!d) return 0;
    for (const ItemDef& it : layout->items) {
        const kvoRect r = K(it.left, it.top, it.right, it.bottom);
        switch (it.kind) {
        case Kind::Button:
            SYS_CreatePushBtn(d, static_cast<uint32_t>(it.number), r, it.text,
                              it.number == layout->defaultItem ? 0x1 : 0);
            break;
        case Kind::Radio:
            SYS_CreateRadioBtn(d, static_cast<uint32_t>(it.number), r, it.text, 0);
            break;
        case Kind::Check:
            SYS_CreateCheckBtn(d, static_cast<uint32_t>(it.number), r, it.text, 0);
            break;
        case Kind::Static:
            SYS_CreateText(d, static_cast<uint32_t>(it.number), r, it.text, 0);
            break;
        case Kind::Edit:
            // The edit control is made 4 pixels larger on each side than its layout rectangle:
            // 16,38,304,61 becomes 12,34,308,65. Leave that room around edit items when placing
            // their neighbours.
            SYS_CreateEdit(d, static_cast<uint32_t>(it.number),
                           K(r.left - 4, r.top - 4, r.right + 4, r.bottom + 4), it.text, 0);
            break;
        }
    }
    // The item |item| is the default when it is a push button.
    const short wanted = static_cast<short>(item < 0 ? -item : item);
    if (ControlClass* c = SYS_ControlRecord(SYS_DialogItemHandle(d, wanted));
        c && c->kind == kCtlPushBtn)
        SYS_ControlRecord(d)->defaultBtnId = wanted;
    // SYS_ModalDialog finds its dialog through this entry, so it has to be here before the loop is
    // run.
    Stack().push_back(Running{d, layout});
    // The first edit field takes the keyboard.
    for (uint32_t h : SYS_ControlRecord(d)->children)
        if (ControlClass* c = SYS_ControlRecord(h); c && c->kind == kCtlEdit) {
            SYS_SetFocus(h, 1);
            break;
        }
    ControlClass* rec = SYS_ControlRecord(d);
    WM_BringToFront(rec->window);
    // With a negative item the dialog stays hidden, which lets the caller fill items in unseen;
    // SYS_ModalDialog shows it on its first pass.
    if (item > 0) SYS_Show(d, 1);
    return d;
}

// Must be called for each dialog SYS_getnewdialog or SYS_RunAlert opened, since the stack entry is
// removed only here. The entry goes before the dialog is destroyed, so the stack does not name a
// dead handle. A handle that is not on the stack is still passed on to be destroyed.
short SYS_disposedialog(uint32_t dialog, short) {
    auto& s = Stack();
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i].dialog == dialog) {
            s.erase(s.begin() + static_cast<long>(i));
            break;
        }
    SYS_DestroyDialog(dialog);
    SYS_SetButtonHit(0);
    // Makes the program's current window the selected one again after the dialog; -1 is passed
    // when the application state does not provide one.
    const SysAppStateRefs* state = SYS_AppState();
    SYS_SelectCurrentWindow(state && state->curWindow ? *state->curWindow : -1, 0);
    return 1;
}

uint32_t SYS_FrontResourceDialog() {
    return Stack().empty() ? 0 : Stack().back().dialog;
}

// Searches the dialog's children for the id. A handle that is not a dialog, or a number none of
// its items has, gives 0, and callers here look that 0 up like any other handle and test the
// record.
uint32_t SYS_DialogItemHandle(uint32_t dialog, short item) {
    ControlClass* d = SYS_ControlRecord(dialog);
    if (!d || d->kind != kCtlDialog) return 0;
    for (uint32_t h : d->children)
        if (ControlClass* c = SYS_ControlRecord(h); c && c->id == static_cast<uint32_t>(item))
            return h;
    return 0;
}

// Runs the front resource dialog, not one the caller names, until there is something to report: a
// filter's answer, a pressed item, the default or cancel item from the keyboard, or a key given to
// an edit field. It leaves the dialog open; the caller decides whether to call again or to dispose
// of it.
void SYS_ModalDialog(SysModalFilter filter, short* outItem) {
    SYS_SetCursor(0);
    const uint32_t dialog = SYS_FrontResourceDialog();
    const Layout* layout = LayoutOfDialog(dialog);
    ControlClass* d = SYS_ControlRecord(dialog);
    // Cleared before the early return, so a call with no dialog open reports item 0 and not a
    // stale number.
    if (outItem) *outItem = 0;
    if (!d || !layout) return;
    if (!d->window->visible) SYS_Show(dialog, 1);
    while (true) {
        SysEventSource* source = SYS_EventSource();
        // Tested before each fetch, so a script that ran out of input ends the dialog instead of
        // blocking it. The answer is the cancel item, so a question left open is not taken as
        // agreed.
        if (!source || source->Exhausted()) {
            // Nobody is left to answer: the dialog is cancelled, and the log says so.
            MSGLOG_AddWarningMsg((std::string("Unanswered dialog: ") + layout->title).c_str(),
                                 __FILE__, __LINE__);
            if (outItem) *outItem = layout->cancelItem;
            return;
        }
        EventRecord e;
        SYS_GetEvent(&e);
        short item = 0;
        // The filter sees the event before the loop does, and a non-zero result ends the pass even
        // if it left the item at 0.
        if (filter && filter(dialog, &e, &item)) {
            if (outItem) *outItem = item;
            return;
        }
        // Updates of the windows behind the dialog are served too, so they are redrawn while it is
        // up.
        if (e.what == kEvtUpdate) {
            if (WM_FromHandle(e.message) == d->window) {
                WM_BeginUpdate(d->window);
                SYSDLG_Paint(d, nullptr, true);
                WM_EndUpdate(d->window);
            } else {
                HandleUpdateEvent(e, -1);
            }
            continue;
        }
        if (e.what == kEvtMouseDown) {
            WindowRef under = nullptr;
            WM_FindWindow(e.where, &under);
            // This is what makes the dialog modal: a press on any other window is dropped.
            if (under != d->window) continue;
            item = TrackItem(d, e);
            if (item) {
                if (outItem) *outItem = item;
                return;
            }
            continue;
        }
        // Auto-key events pass as well, so a held key repeats in an edit field.
        if (e.what != kEvtKeyDown && e.what != kEvtAutoKey) continue;
        const unsigned char ch = static_cast<unsigned char>(e.message & 0xFF);
        // Return (13) and Enter (3) press the default button. One set on the dialog itself goes
        // before the layout's, and when neither exists the key is swallowed.
        if (ch == 13 || ch == 3) {
            if (d->defaultBtnId > 0 || layout->defaultItem) {
                if (outItem) *outItem = d->defaultBtnId > 0 ? d->defaultBtnId : layout->defaultItem;
                return;
            }
            continue;
        }
        // Command-period cancels just as Escape does.
        if (ch == 27 || ((e.modifiers & kModCmd) && ch == '.')) {
            if (outItem) *outItem = layout->cancelItem;
            return;
        }
        if (ch == 9) {
            NextEdit(d);
            continue;
        }
        ControlClass* edit = SYS_ControlRecord(FocusEdit(d));
        // Without a focused edit field an ordinary key has no target, and the loop waits on.
        if (!edit || edit->kind != kCtlEdit) continue;
        // Command keys are kept away from SYS_TextBoxKey, so an unknown shortcut does not type its
        // letter into the field.
        if (e.modifiers & kModCmd) {
            if (ch == 'a')
                if (SysTextBox* b = SYS_TextBox(edit->edit))
                    SYS_TextBoxSetSelect(edit->edit, 0, static_cast<short>(b->text.size()));
            if (ch == 'c') SYS_TextBoxCopy(edit->edit);
            if (ch == 'x') SYS_TextBoxCut(edit->edit);
            if (ch == 'v') SYS_TextBoxPaste(edit->edit);
        } else {
            SYS_TextBoxKey(edit->edit, ch, e.modifiers);
        }
        SYSDLG_PaintControl(edit);
        // Each key given to the field ends the pass with the field's number, so a caller with its
        // own loop can react to every change; RunUntil just calls again.
        if (outItem) *outItem = static_cast<short>(edit->id);
        return;
    }
}

// Formats with seven decimals, right-aligned in 16 characters, then shortens the end and strips
// the leading blanks: 1.5 is printed as 1.5000000 after the padding and comes out as 1.50. The
// result is cut to fit size, terminator included, and a null or zero-sized buffer is left alone.
void SYS_FormatItemReal(double value, char* out, size_t size) {
    char text[64];
    std::snprintf(text, sizeof text, "%16.7f", value);
    std::string s = text;
    // Trailing zeros go, but two decimals stay.
    const size_t dot = s.find('.');
    while (dot != std::string::npos && s.size() > 3 && s.size() - dot - 1 > 2 &&
           s[s.size() - 2] == '0')
        s.pop_back();
    const size_t first = s.find_first_not_of(' ');
    s = first == std::string::npos ? std::string() : s.substr(first);
    if (out && size) {
        std::strncpy(out, s.c_str(), size - 1);
        out[size - 1] = 0;
    }
}

// The kind chooses which of the three value arguments is used; the others are ignored. The result
// is 1 when the dialog exists and the kind is known, even if it has no such item, and 0 otherwise.
short SYS_SetDialogItem(uint32_t dialog, short item, short kind, long longValue, double realValue,
                        const char* text) {
    ControlClass* d = SYS_ControlRecord(dialog);
    if (!d) return 0;
    ControlClass* c = SYS_ControlRecord(SYS_DialogItemHandle(dialog, item));
    switch (kind) {
    case kItemInteger: {
        char t[32];
        std::snprintf(t, sizeof t, "%ld", longValue);
        SetItemText(dialog, item, t);
        break;
    }
    case kItemReal: {
        char t[64];
        SYS_FormatItemReal(realValue, t, sizeof t);
        SetItemText(dialog, item, t);
        break;
    }
    case kItemText: {
        std::string s = text ? text : "";
        if (s.size() <= 254)
            for (size_t i = 0; i < s.size(); ++i)
                if (s[i] == '\n' && i + 2 < s.size()) s[i] = ' ';
        SetItemText(dialog, item, s);
        break;
    }
    // Sets the control's number, not its text, so it is read back with kItemValue and not with
    // kItemInteger.
    case kItemValue:
        if (c) {
            c->value = static_cast<short>(longValue);
            SYSDLG_PaintControl(c);
        }
        break;
    // The title belongs to the dialog's window, so the item number plays no part here.
    case kItemWindowTitle:
        SYS_SetWindowTitle(dialog, text ? text : "");
        break;
    case kItemControlTitle:
        if (c) {
            c->title = text ? text : "";
            SYSDLG_PaintControl(c);
        }
        break;
    default:
        return 0;
    }
    return 1;
}

void SYS_SetNumberReader(SYS_NumberReader reader) {
    g_numberReader = reader;
}

// Reads back what SYS_SetDialogItem or the user put in. It returns 0 with the outputs untouched
// for a missing item or an unknown kind. A null output pointer is allowed and skips the write.
short SYS_GetDialogItem(uint32_t dialog, short item, short kind, short* outShort, double* outReal,
                        char* outText) {
    ControlClass* c = SYS_ControlRecord(SYS_DialogItemHandle(dialog, item));
    if (!c) return 0;
    // The limit also bounds the copy made for kItemText: outText must have room for 201 bytes, 200
    // of text and the terminator.
    const std::string text = Cut(ItemText(dialog, item), 200);
    switch (kind) {
    case kItemInteger: {
        // A value outside the 16-bit range reads as 0, as unreadable text does.
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it, so an old error would make a good
        // number read as 0. Only the start of the text has to be a number: "12 mm" gives 12, while
        // 40000 gives 0.
        errno = 0;
        const long v = std::strtol(text.c_str(), &end, 10);
        const bool ok = end != text.c_str() && errno == 0 && v >= SHRT_MIN && v <= SHRT_MAX;
        if (outShort) *outShort = ok ? static_cast<short>(v) : 0;
        break;
    }
    case kItemReal: {
        double v = 0;
        // When the reader accepts the text its value stands. Otherwise sscanf takes the leading
        // number, so "2+3" without a reader gives 2, and a text with no number at its start gives
        // 0.
        if (g_numberReader && g_numberReader(text.c_str(), &v)) {
        } else if (std::sscanf(text.c_str(), "%lf", &v) != 1) {
            v = 0;
        }
        if (outReal) *outReal = v;
        break;
    }
    case kItemText:
        if (outText) std::memcpy(outText, text.c_str(), text.size() + 1);
        break;
    case kItemValue:
        if (outShort) *outShort = c->value;
        break;
    default:
        return 0;
    }
    return 1;
}

// Works on the first edit field only. SYS_SurfaceOverflowDlg calls it after filling the field, so
// the proposed value starts out selected.
void HiliteEditStr(uint32_t dialog) {
    ControlClass* d = SYS_ControlRecord(dialog);
    if (!d) return;
    for (uint32_t h : d->children)
        if (ControlClass* c = SYS_ControlRecord(h); c && c->kind == kCtlEdit) {
            SYS_TextBoxSetSelect(c->edit, 0, 1000);
            SYSDLG_PaintControl(c);
            return;
        }
}

void SYS_DlgFrameControls(uint32_t, short) {}

// ---- The dialogs

short SYS_PointDialog(short* style) {
    short ignored;
    const uint32_t d = SYS_getnewdialog(153, 15, &ignored);
    if (!d) return 0;
    auto radio = [&](short item, short on) {
        SYS_SetRadioBtnState(SYS_DialogItemHandle(d, item), on);
    };
    if (style) radio(static_cast<short>(*style + 1), 1);
    short last = 0;
    short item = 0;
    while (true) {
        SYS_ModalDialog(nullptr, &item);
        // The loop does not group radio buttons, so all four are switched off before the chosen
        // one goes on.
        if (item >= 11 && item <= 14) {
            for (short i = 11; i <= 14; ++i)
                radio(i, 0);
            radio(item, 1);
            last = item;
        }
        if (item == 1 || item == 2) break;
    }
    // If no radio button was pressed, last is still 0 and OK leaves the style as it was.
    if (item == 1 && last && style) *style = static_cast<short>(last - 1);
    SYS_disposedialog(d);
    return item == 1 ? 1 : 0;
}

// An installed responder answers in place of the screen and its result is returned unchanged. A
// dialog that cannot be opened gives 0, the same as Cancel, so the caller does not revert.
short SYS_RevertFileDialog() {
    if (auto const& ask = SYS_FileDialogResponder().revertFile) return ask();
    short ignored;
    const uint32_t d = SYS_getnewdialog(144, 3, &ignored);
    if (!d) return 0;
    const short item = RunUntil(d, {1, 2});
    SYS_disposedialog(d);
    return item == 1 ? 1 : 0;
}

// Follows the same pattern as SYS_RevertFileDialog: the responder first, then the dialog, and 0
// for Cancel or for a dialog that could not be opened.
short SYS_DeleteLayer() {
    if (auto& ask = SYS_DeleteLayerResponder()) return ask();
    short ignored;
    const uint32_t d = SYS_getnewdialog(152, 5, &ignored);
    if (!d) return 0;
    const short item = RunUntil(d, {1, 2});
    SYS_disposedialog(d);
    return item == 1 ? 1 : 0;
}

namespace {
SysLayerChangeHook gLayerChange = nullptr;
} // namespace

void SYS_SetLayerChangeHook(SysLayerChangeHook hook) {
    gLayerChange = hook;
}

// Gives 0 without calling the hook when none is installed or layerId is null, so a hook may rely
// on a valid pointer.
short SYS_LayerChange(const char* title, unsigned short* layerId) {
    return gLayerChange && layerId ? gLayerChange(title, layerId) : 0;
}

// The label goes in as the field's first text and comes back on OK only; Cancel leaves it
// untouched. The buffer must hold 201 bytes whatever the length of the first text, because
// SYS_GetDialogItem returns up to 200.
short SYS_LabelDialog(const char* prompt, char* label, short) {
    short ignored;
    const uint32_t d = SYS_getnewdialog(129, 5, &ignored);
    if (!d) return 0;
    SYS_SetDialogItem(d, 3, kItemText, 0, 0, prompt);
    SYS_SetDialogItem(d, 4, kItemText, 0, 0, label);
    const short item = RunUntil(d, {1, 2});
    if (item == 1 && label) SYS_GetDialogItem(d, 4, kItemText, nullptr, nullptr, label);
    SYS_disposedialog(d);
    return item == 1 ? 1 : 0;
}

short SYS_UseBkgColor(const char* text) {
    short ignored;
    const uint32_t d = SYS_getnewdialog(257, 1, &ignored);
    if (!d) return 0;
    SYS_SetDialogItem(d, 3, kItemText, 0, 0, text);
    const short item = RunUntil(d, {1, 5, 6});
    SYS_disposedialog(d);
    // Background gives 1, White 2 and Cancel 4; the 0 above means that the dialog could not be
    // opened, so callers can tell it from a Cancel.
    return item == 1 ? 1 : (item == 5 ? 2 : 4);
}

void SYS_FileErrorDialog(const char* text) {
    // Logged before anything is shown, so the message is kept even when a responder answers or the
    // dialog cannot be opened.
    MSGLOG_AddErrorMsg(text ? text : "", __FILE__, __LINE__);
    // A message-box responder (a test's script) answers it instead of the screen.
    if (DLG_MessageBoxResponderSlot()) {
        DLG_MessageBox(text ? text : "", nullptr, 1);
        return;
    }
    short ignored;
    const uint32_t d = SYS_getnewdialog(184, 3, &ignored);
    if (!d) return;
    // The alert says what is wrong with the file; the layout's own text is for a caller that
    // has nothing to say.
    if (text && *text) SYS_SetDialogItem(d, 3, kItemText, 0, 0, text);
    RunUntil(d, {1});
    SYS_disposedialog(d);
}

// Returns 1 once the message has been acknowledged, by a responder or by OK, and 0 if the dialog
// could not be opened. Unlike SYS_FileErrorDialog it writes no log entry of its own.
short SYS_StopDialog(const char* text) {
    if (DLG_MessageBoxResponderSlot()) {
        DLG_MessageBox(text ? text : "", "", 1);
        return 1;
    }
    short ignored;
    const uint32_t d = SYS_getnewdialog(10000, 4, &ignored);
    if (!d) return 0;
    SYS_SetDialogItem(d, 3, kItemText, 0, 0, text);
    RunUntil(d, {1});
    SYS_disposedialog(d);
    return 1;
}

// Shows the limits in the format of SYS_FormatItemReal, so 0 and 10 appear as 0.00 and 10.00. It
// changes no value itself: 1 stands for OK and 0 for Cancel or no dialog.
short SYS_RangeErrorDialog(double low, double high, short) {
    short ignored;
    const uint32_t d = SYS_getnewdialog(177, 7, &ignored);
    if (!d) return 0;
    SYS_SetDialogItem(d, 5, kItemReal, 0, low, nullptr);
    SYS_SetDialogItem(d, 6, kItemReal, 0, high, nullptr);
    const short item = RunUntil(d, {1, 2});
    SYS_disposedialog(d);
    return item == 1 ? 1 : 0;
}

// On OK the value is replaced by what the field holds, which is 0 when the text does not start
// with a number; no range is checked here. Cancel keeps the old value.
short SYS_SurfaceOverflowDlg(double* value) {
    short ignored;
    const uint32_t d = SYS_getnewdialog(200, 3, &ignored);
    if (!d) return 0;
    SYS_SetDialogItem(d, 6, kItemReal, 0, value ? *value : 0, nullptr);
    HiliteEditStr(d);
    const short item = RunUntil(d, {1, 2});
    if (item == 1 && value) SYS_GetDialogItem(d, 6, kItemReal, nullptr, value, nullptr);
    SYS_disposedialog(d);
    return item == 1 ? 1 : 0;
}

// The name is written on OK only, and its buffer must hold 201 bytes, the most SYS_GetDialogItem
// copies.
short SYS_DLGGetViewName(char* name) {
    short ignored;
    const uint32_t d = SYS_getnewdialog(254, 3, &ignored);
    if (!d) return 0;
    SYS_SetDialogItem(d, 5, kItemText, 0, 0, "  ");
    const short item = RunUntil(d, {1, 2});
    if (item == 1 && name) SYS_GetDialogItem(d, 5, kItemText, nullptr, nullptr, name);
    SYS_disposedialog(d);
    return item == 1 ? 1 : 0;
}

void SYS_ShowLowMemoryDialog() {
    short ignored;
    const uint32_t d = SYS_getnewdialog(135, 1, &ignored);
    if (!d) return;
    short item = 0;
    // One pass is enough: this layout has no edit field to end it early, and Return and Escape
    // both give item 1.
    SYS_ModalDialog(nullptr, &item);
    SYS_disposedialog(d);
}

void SYS_SaveChanges(unsigned char* choice, FileNameSpec const& file) {
    if (auto const& ask = SYS_FileDialogResponder().saveChanges) {
        if (choice) *choice = ask(file);
        return;
    }
    const std::string explanation = std::string(" ") + file.name;
    const short answer =
        SYS_ModalMessageBox(explanation.c_str(), "Save changes...", "No", "Yes", "Cancel");
    // Answers 1 and 2 pass through and anything else becomes 4. A null choice is allowed, though
    // the question is still asked.
    if (choice) *choice = answer == 1 ? 1 : (answer == 2 ? 2 : 4);
}

// ---- The standard alert

short SYS_RunAlert(const SysAlert& alert) {
    const short width = 380, height = 150;
    short sw = 0, sh = 0;
    SYS_GetScreenPixels(&sw, &sh);
    const short left = static_cast<short>((sw - width) / 2);
    const short top =
        static_cast<short>(std::max<int>(SYS_MenuBarHeight() + 30, (sh - height) / 3));
    const uint32_t d = SYS_CreateDialog(
        0, "",
        K(left, top, static_cast<short>(left + width - 1), static_cast<short>(top + height - 1)),
        kDlgModal | kDlgPlainFrame);
    // With no dialog to show, the answer is Cancel if the alert has one, else the default button.
    if (!d) return alert.hasCancel ? 2 : 1;
    // Texts arrive as Mac Roman.
    SYS_CreateText(d, 10, K(16, 12, width - 17, 45), alert.message.c_str(), 0);
    SYS_CreateText(d, 11, K(16, 50, width - 17, 105), alert.explanation.c_str(), 0);
    short right = static_cast<short>(width - 16);
    // Places the buttons from right to left, 90 wide with a gap of 10: the first covers 274 to
    // 363, the second 174 to 263, the third 74 to 163. An alert without Cancel puts the other
    // button in second place.
    auto button = [&](short id, const std::string& title, uint32_t flags) {
        const short w = 90;
        SYS_CreatePushBtn(d, static_cast<uint32_t>(id),
                          K(right - w, height - 36, right - 1, height - 14), title.c_str(), flags);
        right = static_cast<short>(right - w - 10);
    };
    button(1, alert.defaultText.empty() ? "OK" : alert.defaultText, 0x1);
    if (alert.hasCancel) button(2, alert.cancelText, 0);
    if (alert.hasOther) button(3, alert.otherText, 0);
    static const Layout kAlert{0, "", width, height, 1, 2, {}};
    Layout layout = kAlert;
    // Escape and an exhausted event source answer with this item, so it must be a button the alert
    // really has, or the loop below would never end.
    layout.cancelItem = alert.hasCancel ? 2 : 1;
    // The entry points to a local layout, so the function must not return before SYS_disposedialog
    // has removed it from the stack.
    Stack().push_back(Running{d, &layout});
    SYS_Show(d, 1);
    short item = 0;
    // Items 10 and 11 are the two texts, so the range 1 to 3 accepts only button numbers, and the
    // two tests inside turn down a number whose button was not created.
    while (item < 1 || item > 3) {
        SYS_ModalDialog(nullptr, &item);
        if (item == 2 && !alert.hasCancel) item = 0;
        if (item == 3 && !alert.hasOther) item = 0;
    }
    SYS_disposedialog(d);
    return item;
}
