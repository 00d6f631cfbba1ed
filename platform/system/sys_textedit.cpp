// The layer's text-edit engine (layout, caret, selection, editing keys, the text clipboard) and
// the quick bar's boxes in the status window with their event routing.

#include "platform/system/sys_textedit.h"

#include "platform/system/sys_appflags.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_backend.h"
#include "platform/system/sys_clicks.h"
#include "platform/system/sys_clock.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_draw2d_state.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_mouse.h"
#include "platform/system/sys_textcodec.h"
#include "platform/system/sys_textfont.h"
#include "platform/system/sys_windowobject.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"

#include <algorithm>
#include <cairo.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// slots and generations run in parallel. A slot is emptied and reused but not removed, so its
// generation outlives the box. Holding the boxes by pointer keeps their addresses steady while the
// vector grows.
struct Boxes {
    std::vector<std::unique_ptr<SysTextBox>> slots;
    std::vector<uint16_t> generations;
};

Boxes& B() {
    static Boxes b;
    return b;
}

// The bar and the deselect function belong to whoever installed them and are null until then. The
// clipboard text is in Mac Roman.
struct Hooks {
    SysQuickBar* bar = nullptr;
    void (*deselect)(short) = nullptr;
    std::string clipboard; // in-process when the backend has none
};

Hooks& H() {
    static Hooks h;
    return h;
}

// Offsets into the box's text. Wrapped lines touch, one's end being the next one's start; after a
// line break the next start is end + 1.
struct Line {
    size_t start = 0, end = 0; // [start, end) without the line end
};

// The port a box measures and draws with: its own window or the one of its window id, else the
// current port.
SysWindow* PortOf(const SysTextBox* b) {
    // The stored pointer is used only while the window manager still knows the window.
    if (b->window && WM_IsWindow(b->window)) return b->window;
    if (b->winId >= 0)
        if (WindowRef w = SYS_WindowOfId(b->winId)) return w;
    return WM_GetPort();
}

// Changes the port itself, so it must run before Width, LineHeight or Layout measures for this
// box. It puts nothing back; a caller that must leave the port's font alone saves port->port
// first, as SYS_BoxTextHeight does.
void UseFont(SysWindow* port, const SysTextBox* b) {
    if (!port) return;
    port->port.txFont = b->font;
    port->port.txSize = b->size;
    port->port.txFace = static_cast<unsigned char>(b->face);
}

int Width(SysWindow* port, const std::string& s) {
    // Without a port to measure with, a byte counts as 6 pixels.
    if (!port || s.empty()) return static_cast<int>(s.size()) * 6;
    return sys2d::TextWidth(port, s);
}

int LineHeight(SysWindow* port) {
    int ascent = 9, descent = 3;
    if (port) sys2d::FontMetrics(port, &ascent, &descent);
    // At least 1, because SYS_TextBoxOffsetAt divides by it.
    return std::max(ascent + descent, 1);
}

bool IsBreak(char c) {
    return c == '\r' || c == '\n';
}

// Splits the text at line breaks and, with wrap on, at the width of dest. The result has at least
// one line, even for empty text, and callers index it on that ground. Text that ends in a break
// gets an empty last line for the caret: "ab\r" gives [0,2) and [3,3).
std::vector<Line> Layout(SysWindow* port, const SysTextBox* b) {
    std::vector<Line> lines;
    const std::string& t = b->text;
    const int limit = SYS_RectWidth(b->dest);
    size_t start = 0;
    while (true) {
        size_t end = start;
        while (end < t.size() && !IsBreak(t[end]))
            ++end;
        // Word wrapping inside the paragraph [start, end).
        size_t s = start;
        // Runs while the rest of the paragraph is too wide. Each pass cuts off at least one
        // character, so it ends even when a single character is wider than the box.
        while (b->wrap && limit > 0 && s < end && Width(port, t.substr(s, end - s)) > limit) {
            size_t cut = s;
            // Finds the last blank before the text gets too wide and cuts behind it, so the blank
            // stays on the upper line. With 6-pixel characters and a width of 30, "abc defg" gets
            // cut = 4 at the blank, stops at i = 6 (36 pixels) and gives [0,4) and [4,8).
            for (size_t i = s + 1; i <= end; ++i) {
                if (Width(port, t.substr(s, i - s)) > limit) break;
                if (i < end && t[i] == ' ') cut = i + 1;
                if (cut == s && i > s) cut = 0, cut = s; // keep scanning for a blank
            }
            if (cut == s) {
                // No blank: cut at the last character that fits, at least one.
                size_t i = s + 1;
                while (i < end && Width(port, t.substr(s, i + 1 - s)) <= limit)
                    ++i;
                cut = i;
            }
            lines.push_back(Line{s, cut});
            s = cut;
        }
        lines.push_back(Line{s, end});
        if (end >= t.size()) break;
        start = end + 1;
    }
    return lines;
}

// The left edge of a line's text, by alignment: -1 or 2 right, 1 centred, else left with a 1-pixel
// margin. In a box 100 wide, a 30-pixel line starts 69, 35 or 1 pixels from the left.
int LineX(SysWindow* port, const SysTextBox* b, const Line& l) {
    const int w = Width(port, b->text.substr(l.start, l.end - l.start));
    const int room = SYS_RectWidth(b->dest);
    // Text too wide for an unwrapped box ignores the alignment and is placed by scrollX, which
    // KeepCaretInView sets.
    if (!b->wrap && w > room - 2) return b->dest.left + 1 - b->scrollX;
    if (b->align == -1 || b->align == 2) return b->dest.left + std::max(0, room - w - 1);
    if (b->align == 1) return b->dest.left + std::max(0, (room - w) / 2);
    return b->dest.left + 1;
}

// A one-line box wider than its text scrolls so that the caret (the selection's end) shows.
void KeepCaretInView(SysWindow* port, SysTextBox* b) {
    if (b->wrap || b->text.find_first_of("\r\n") != std::string::npos) {
        b->scrollX = 0;
        return;
    }
    const int room = SYS_RectWidth(b->dest) - 2;
    const int total = Width(port, b->text);
    if (total <= room) {
        b->scrollX = 0;
        return;
    }
    const int caret =
        Width(port, b->text.substr(0, static_cast<size_t>(std::max<short>(0, b->selEnd))));
    int scroll = b->scrollX;
    // Scrolls no further than needed. With room 100 and text 180 wide, a caret at 150 moves scroll
    // from 0 to 50; a caret then set to 30 moves it back to 30. The clamp below keeps it within 0
    // to 80, so no gap opens at the end.
    if (caret - scroll > room) scroll = caret - room;
    if (caret - scroll < 0) scroll = caret;
    b->scrollX = static_cast<short>(std::clamp(scroll, 0, std::max(0, total - room)));
}

// Puts the selection inside the text and in order. Offsets are shorts, so the selection reaches no
// further than 32767. The editing code calls this first, because the substr and replace calls need
// a valid start and a length that is not negative.
void ClampSelection(SysTextBox* b) {
    const short n = static_cast<short>(std::min<size_t>(b->text.size(), 32767));
    b->selStart = std::clamp<short>(b->selStart, 0, n);
    b->selEnd = std::clamp<short>(b->selEnd, 0, n);
    if (b->selEnd < b->selStart) std::swap(b->selStart, b->selEnd);
}

// The one way in which keys, cut and paste change the text: the selection gives way to the new
// text and the caret lands behind it. In "abcd" with 1 to 3 selected, "X" gives "aXd" with the
// caret at 2. With an empty selection it inserts; with an empty string it deletes.
void Replace(SysTextBox* b, const std::string& with) {
    ClampSelection(b);
    b->text.replace(b->selStart, b->selEnd - b->selStart, with);
    b->selStart = b->selEnd = static_cast<short>(b->selStart + with.size());
    b->anchor = b->selStart;
}

SysWindow* StatusWindow() {
    return StatusWindowId >= 0 ? SYS_WindowOfId(StatusWindowId) : nullptr;
}

// Called after work in the status window, so that later drawing goes to the drawing window again.
// The id is -1 when there is no application state or no current window.
void BackToDrawingWindow() {
    const SysAppStateRefs* s = SYS_AppState();
    const short id = s && s->curWindow ? *s->curWindow : -1;
    SYS_SelectCurrentWindow(id, 0);
}

void FillLocal(cairo_t* cr, const Rect& r, double red, double green, double blue) {
    cairo_set_source_rgb(cr, red, green, blue);
    cairo_rectangle(cr, r.left, r.top, SYS_RectWidth(r), SYS_RectHeight(r));
    cairo_fill(cr);
}

// The etched frame around a rectangle (top, left, bottom, right as pixel positions).
void Etched(cairo_t* cr, const Rect& r) {
    cairo_set_line_width(cr, 1);
    auto line = [&](double x1, double y1, double x2, double y2) {
        // The half pixel puts a 1-wide stroke squarely on one row or column; on whole coordinates
        // it would smear over two.
        cairo_move_to(cr, x1 + 0.5, y1 + 0.5);
        cairo_line_to(cr, x2 + 0.5, y2 + 0.5);
        cairo_stroke(cr);
    };
    cairo_set_source_rgb(cr, 55 / 255.0, 55 / 255.0, 55 / 255.0);
    cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, r.right - r.left, r.bottom - r.top);
    cairo_stroke(cr);
    // The light lines run inside the top and left and outside the right and bottom. The frame thus
    // reaches one pixel beyond r.right and r.bottom, within the 2-pixel margin that
    // SYS_ShowEditBox clears when it hides a box.
    cairo_set_source_rgb(cr, 1, 1, 1);
    line(r.left + 1, r.top + 1, r.right - 1, r.top + 1);
    line(r.left + 1, r.top + 1, r.left + 1, r.bottom - 1);
    line(r.right + 1, r.top + 1, r.right + 1, r.bottom + 1);
    line(r.left + 1, r.bottom + 1, r.right + 1, r.bottom + 1);
}

} // namespace

// ---- Boxes

SysTextBox* SYS_TextBox(long box) {
    Boxes& b = B();
    // A handle holds the slot number plus one in its low 16 bits and the slot's generation above
    // them: the first box is 0x00010001. Handle 0 therefore names no box, and a handle kept after
    // its box was destroyed fails the generation test even if the slot is in use again.
    const uint32_t h = static_cast<uint32_t>(box);
    const size_t slot = h & 0xFFFF;
    if (slot == 0 || slot > b.slots.size() || b.generations[slot - 1] != (h >> 16)) return nullptr;
    return b.slots[slot - 1].get();
}

long SYS_NewTextBox(const Rect& dest, const char* text) {
    Boxes& b = B();
    size_t slot = 0;
    // Takes the first empty slot; the vector grows only when all are in use.
    while (slot < b.slots.size() && b.slots[slot])
        ++slot;
    if (slot == b.slots.size()) {
        // The slot number plus one must fit in 16 bits, so 65535 boxes is the limit; 0 tells the
        // caller that there is no box.
        if (slot >= 0xFFFF) return 0;
        b.slots.emplace_back();
        b.generations.push_back(1);
    }
    auto box = std::make_unique<SysTextBox>();
    box->dest = box->view = dest;
    box->text = text ? text : "";
    b.slots[slot] = std::move(box);
    return static_cast<long>((uint32_t(b.generations[slot]) << 16) | uint32_t(slot + 1));
}

void SYS_DestroyEditText(long box) {
    // An unknown or stale handle does nothing, so destroying twice, or destroying 0, does no harm.
    if (!SYS_TextBox(box)) return;
    Boxes& b = B();
    const size_t slot = (static_cast<uint32_t>(box) & 0xFFFF) - 1;
    b.slots[slot].reset();
    // The new generation makes the old handles stale. After 0xFFFF it starts again at 1, so 0 is
    // not used.
    b.generations[slot] =
        static_cast<uint16_t>(b.generations[slot] == 0xFFFF ? 1 : b.generations[slot] + 1);
}

// Puts the caret behind the new text and does not draw. Null counts as empty text.
void SYS_TextBoxSetText(long box, const char* text) {
    if (SysTextBox* b = SYS_TextBox(box)) {
        b->text = text ? text : "";
        b->selStart = b->selEnd = b->anchor =
            static_cast<short>(std::min<size_t>(b->text.size(), 32767));
    }
}

void SYS_TextBoxSetSelect(long box, short start, short end) {
    if (SysTextBox* b = SYS_TextBox(box)) {
        b->selStart = start;
        b->selEnd = end;
        // The ends may come reversed or out of range; the anchor is taken after they are put in
        // order, so a later extension starts from the lower end.
        ClampSelection(b);
        b->anchor = b->selStart;
    }
}

short SYS_TextBoxOffsetAt(long box, Point local) {
    SysTextBox* b = SYS_TextBox(box);
    if (!b) return 0;
    SysWindow* port = PortOf(b);
    // The font goes in first, since the layout and the widths below depend on it; the lines would
    // otherwise break elsewhere than on the screen.
    UseFont(port, b);
    const std::vector<Line> lines = Layout(port, b);
    const int lh = LineHeight(port);
    int row = (local.v - b->dest.top) / lh;
    // A point above the text counts as in the first line, one below it as in the last.
    row = std::clamp<int>(row, 0, static_cast<int>(lines.size()) - 1);
    const Line& l = lines[row];
    const int x0 = LineX(port, b, l);
    size_t best = l.start;
    // The offset moves past a character once the point reaches its middle. With x0 = 1 and 6-pixel
    // characters, the first middle is at 4: local.h = 3 gives the line's start, local.h = 5 the
    // offset behind the first character.
    for (size_t i = l.start; i <= l.end; ++i) {
        const int w = Width(port, b->text.substr(l.start, i - l.start));
        if (x0 + w <= local.h) best = i;
        if (i < l.end) {
            const int next = Width(port, b->text.substr(l.start, i + 1 - l.start));
            if (x0 + (w + next) / 2 <= local.h) best = i + 1;
        }
    }
    return static_cast<short>(best);
}

void SYS_TextBoxClick(long box, Point local, bool extend) {
    SysTextBox* b = SYS_TextBox(box);
    if (!b) return;
    const short at = SYS_TextBoxOffsetAt(box, local);
    // Extending leaves the anchor where the press put it, so a drag may cross it: anchor 5 and
    // offset 2 select 2 to 5, offset 8 selects 5 to 8.
    if (extend) {
        b->selStart = std::min(b->anchor, at);
        b->selEnd = std::max(b->anchor, at);
    } else {
        b->selStart = b->selEnd = b->anchor = at;
    }
}

namespace {

// The clicks in a row on one box, each within the double-click time and a few pixels of the one
// before it.
struct ClickRun {
    long box = 0;
    unsigned ticks = 0;
    Point at{};
    int count = 0;
};

// One run serves all boxes; the stored handle tells a click on another box, which starts a new
// run.
ClickRun& Clicks() {
    static ClickRun run;
    return run;
}

// Words end only at blanks, tabs and line breaks, so a double click on "12,5" takes the whole of
// it.
bool InWord(char c) {
    return c != ' ' && c != '\t' && c != '\r' && c != '\n';
}

} // namespace

void SYS_TextBoxTrack(long box, Point localStart) {
    SysTextBox* b = SYS_TextBox(box);
    if (!b) return;
    SysEventSource* source = SYS_EventSource();
    SysWindow* port = PortOf(b);
    // As in the desktops' text fields: a second click selects the word under the pointer, a
    // third the whole text, so that what is typed next replaces it.
    ClickRun& run = Clicks();
    // The time of the press and not of this call, so the press must have been noted before;
    // SYS_EditText does so with SYS_NotePress.
    const unsigned now = SYS_LastPressTicks();
    // The unsigned difference stays right when the tick count wraps round.
    const bool again = run.box == box && now - run.ticks <= kDoubleClickTicks &&
                       std::abs(localStart.h - run.at.h) <= 4 &&
                       std::abs(localStart.v - run.at.v) <= 4;
    // The count goes 1, 2, 3 and then 1 again: a fourth quick click sets the caret like a first
    // one.
    run = {box, now, localStart, again ? run.count % 3 + 1 : 1};
    if (run.count > 1) {
        const short at = SYS_TextBoxOffsetAt(box, localStart);
        short start = 0, end = static_cast<short>(b->text.size());
        if (run.count == 2) {
            start = end = at;
            // Grows from the clicked offset to both sides; between two blanks it grows to neither,
            // and only a caret is set.
            while (start > 0 && InWord(b->text[size_t(start - 1)]))
                --start;
            while (end < static_cast<short>(b->text.size()) && InWord(b->text[size_t(end)]))
                ++end;
        }
        b->selStart = b->anchor = start;
        b->selEnd = end;
        SYS_TextBoxDraw(box);
        // Up to the release, whatever the pointer does, the clicks' selection stays.
        while (source && source->StillDown())
            continue;
        return;
    }
    SYS_TextBoxClick(box, localStart, false);
    SYS_TextBoxDraw(box);
    while (source && source->StillDown()) {
        Point p = source->Mouse();
        // The mouse comes in screen coordinates, while dest is relative to the window's content,
        // so the content's origin is taken off.
        if (port) {
            p.h = static_cast<short>(p.h - port->content.left);
            p.v = static_cast<short>(p.v - port->content.top);
        }
        SYS_TextBoxClick(box, p, true);
        SYS_TextBoxDraw(box);
    }
    // Takes in movement between the last poll and the release. It does not draw: both callers draw
    // the box after this returns.
    if (source) {
        Point p = source->Mouse();
        if (port) {
            p.h = static_cast<short>(p.h - port->content.left);
            p.v = static_cast<short>(p.v - port->content.top);
        }
        SYS_TextBoxClick(box, p, true);
    }
}

void SYS_TextBoxKey(long box, unsigned char ch, unsigned short) {
    SysTextBox* b = SYS_TextBox(box);
    if (!b) return;
    // The selection may have been left outside a text that has since changed; the cases below step
    // from it.
    ClampSelection(b);
    switch (ch) {
    case 8:
        // With nothing selected, the character before the caret is selected and then deleted like
        // a selection. At the start of the text nothing is selected and nothing goes.
        if (b->selStart == b->selEnd && b->selStart > 0) --b->selStart;
        Replace(b, "");
        break;
    case 127:
        // The same for the character behind the caret.
        if (b->selStart == b->selEnd && b->selEnd < static_cast<short>(b->text.size())) ++b->selEnd;
        Replace(b, "");
        break;
    case 28:
        // With a selection, the left key only drops it and puts the caret at its start; otherwise
        // the caret moves one back, not below 0. Code 29 mirrors this at the other end.
        b->selStart = b->selEnd = b->anchor =
            b->selStart != b->selEnd ? b->selStart
                                     : static_cast<short>(std::max(0, b->selStart - 1));
        break;
    case 29:
        b->selStart = b->selEnd = b->anchor =
            b->selStart != b->selEnd
                ? b->selEnd
                : static_cast<short>(std::min<size_t>(b->text.size(), b->selEnd + 1));
        break;
    case 30:
        // Code 30 goes to the start of the whole text and 31 to its end, not one line up or down.
        b->selStart = b->selEnd = b->anchor = 0;
        break;
    case 31:
        b->selStart = b->selEnd = b->anchor = static_cast<short>(b->text.size());
        break;
    case 3:
    case 13:
        // Both codes store a carriage return, which Layout takes as a line end. A one-line box
        // depends on its caller to take these keys first, as SYS_HandleTextEdit does, and
        // SYS_EditText when singleLine is set.
        Replace(b, "\r");
        break;
    default:
        // Other control codes change nothing.
        if (ch >= 32 || ch == 9) Replace(b, std::string(1, static_cast<char>(ch)));
        break;
    }
}

void SYS_TextBoxCopy(long box) {
    SysTextBox* b = SYS_TextBox(box);
    if (!b) return;
    ClampSelection(b);
    // An empty selection leaves the clipboard as it is.
    if (b->selEnd > b->selStart)
        SYS_SetClipboardText(b->text.substr(b->selStart, b->selEnd - b->selStart));
}

bool SYS_TextBoxCut(long box) {
    SysTextBox* b = SYS_TextBox(box);
    if (!b) return false;
    ClampSelection(b);
    if (b->selEnd <= b->selStart) return false;
    // The copy has to come first, since Replace removes the text and collapses the selection.
    SYS_TextBoxCopy(box);
    Replace(b, "");
    return true;
}

bool SYS_TextBoxPaste(long box) {
    SysTextBox* b = SYS_TextBox(box);
    if (!b) return false;
    // With an empty clipboard the selection is still removed.
    Replace(b, SYS_GetClipboardText());
    return true;
}

void SYS_TextBoxDraw(long box) {
    SysTextBox* b = SYS_TextBox(box);
    if (!b) return;
    SysWindow* port = PortOf(b);
    if (!port || !WM_IsPort(port)) return;
    UseFont(port, b);
    ClampSelection(b);
    // Needs the font set and the selection in range, and must come before LineX, which reads the
    // scrollX set here.
    KeepCaretInView(port, b);
    const std::vector<Line> lines = Layout(port, b);
    const int lh = LineHeight(port);
    int ascent = 9, descent = 3;
    sys2d::FontMetrics(port, &ascent, &descent);
    // Background and selection with Cairo, then the glyphs.
    const Rect saveClip = port->clip;
    // Both the fills and the glyphs below are held to the view, so scrolled or overlong text does
    // not spill over its neighbours; the old clip returns at the end.
    port->clip = b->view;
    if (cairo_t* cr = WM_BeginDraw(port)) {
        const double bg = port->backColor[0] / 65535.0, bgG = port->backColor[1] / 65535.0,
                     bgB = port->backColor[2] / 65535.0;
        FillLocal(cr, b->view, bg, bgG, bgB);
        for (size_t i = 0; i < lines.size(); ++i) {
            const Line& l = lines[i];
            const int y = b->dest.top + static_cast<int>(i) * lh;
            const int x0 = LineX(port, b, l);
            // The part of the selection on this line. A selection of 3 to 9 over the lines [0,5)
            // and [5,12) is drawn as 3 to 5 and 5 to 9; a line outside it ends with s not below e.
            const size_t s = std::max<size_t>(b->selStart, l.start);
            const size_t e = std::min<size_t>(b->selEnd, l.end);
            if (b->active && b->selEnd > b->selStart && s < e) {
                const int xs = x0 + Width(port, b->text.substr(l.start, s - l.start));
                const int xe = x0 + Width(port, b->text.substr(l.start, e - l.start));
                FillLocal(cr, SYS_MakeRect(xs, y, xe, y + lh), 0.70, 0.82, 1.0);
            }
            // Where a line was wrapped, one offset is both its end and the next line's start; the
            // last test gives the caret to the next line. With [0,4) and [4,8), a caret at 4 is
            // drawn once, at the head of the second. After a line break the next start is higher,
            // so the caret can stay at the line's end.
            if (b->active && b->selStart == b->selEnd &&
                b->selStart >= static_cast<short>(l.start) &&
                b->selStart <= static_cast<short>(l.end) &&
                (i + 1 == lines.size() || b->selStart < static_cast<short>(lines[i + 1].start))) {
                const int xc = x0 + Width(port, b->text.substr(l.start, b->selStart - l.start));
                FillLocal(cr, SYS_MakeRect(xc, y, xc + 1, y + lh), 0, 0, 0);
            }
        }
        WM_EndDraw(port, cr);
    }
    // Saved because the text is drawn in black whatever colour the port has. The copy is made
    // after UseFont, so the box's font stays in the port.
    const SysPortState saved = port->port;
    port->port.foreColor[0] = port->port.foreColor[1] = port->port.foreColor[2] = 0;
    port->port.txMode = 1; // srcOr
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (l.end <= l.start) continue;
        const int y = b->dest.top + static_cast<int>(i) * lh + ascent;
        sys2d::DrawText(port, LineX(port, b, l), y, b->text.substr(l.start, l.end - l.start));
    }
    port->port = saved;
    port->clip = saveClip;
}

// ---- Clipboard

void SYS_SetClipboardText(const std::string& macRoman) {
    // Also kept here, so that copy and paste within the program work when the backend is missing
    // or gives no text.
    H().clipboard = macRoman;
    if (SysBackend* be = SYS_Backend()) be->SetClipboardText(SYS_MacRomanToUTF8(macRoman));
}

std::string SYS_GetClipboardText() {
    std::string utf8;
    // The backend's text comes first, since another program may have put it there. Characters that
    // Mac Roman lacks drop out on the way.
    if (SysBackend* be = SYS_Backend(); be && be->GetClipboardText(&utf8))
        return SYS_UTF8ToMacRoman(utf8);
    return H().clipboard;
}

// ---- Hooks

void SYS_SetQuickBar(SysQuickBar* bar) {
    H().bar = bar;
}

SysQuickBar* SYS_QuickBar() {
    return H().bar;
}

void SYS_SetDeselectAll(void (*deselect)(short)) {
    H().deselect = deselect;
}

// ---- The quick bar's boxes

long SYS_CreateStaticText(short winId, short, short x, short y, short w, short h) {
    if (winId >= 0) SYS_SetCurrentWindow(winId, 0);
    const long box = SYS_NewTextBox(SYS_MakeRect(x, y, x + w, y + h), "");
    // If no box could be made, the handle is 0, the lookup gives null and the caller gets the 0.
    if (SysTextBox* b = SYS_TextBox(box)) {
        b->winId = winId;
        // LineX sets -1 flush right, so label texts of different lengths end at the same edge.
        b->align = -1;
        b->wrap = false;
    }
    return box;
}

long SYS_CreateEditText(short winId, short, short x, short y, short w, short h) {
    if (winId >= 0) SYS_SetCurrentWindow(winId, 0);
    // The text area is 2 pixels smaller at the top and the bottom: y = 10 and h = 20 give 12 to
    // 28. SYS_MoveBox adds the same 2 at the top.
    const long box = SYS_NewTextBox(SYS_MakeRect(x, y + 2, x + w, y + h - 2), "");
    if (SysTextBox* b = SYS_TextBox(box)) {
        b->winId = winId;
        b->wrap = false;
    }
    return box;
}

long SYS_CreateButton(short winId, short ignored, short x, short y, short w, short h, char*) {
    // A button is an edit box without its own text; the kind passed to SYS_ShowEditBox is what
    // makes an arrow of it.
    return SYS_CreateEditText(winId, ignored, x, y, w, h);
}

short SYS_MoveBox(long box, short x, short y, short kind) {
    SysTextBox* b = SYS_TextBox(box);
    if (!b) return 0;
    const short w = SYS_RectWidth(b->dest), h = SYS_RectHeight(b->dest);
    b->dest.left = x;
    // The box keeps its size but the kind sets its top: y = 10 gives 7 for a label and 12 for the
    // other kinds.
    b->dest.top = static_cast<short>(kind == kBoxLabel ? y - 3 : y + 2);
    b->dest.right = static_cast<short>(x + w);
    b->dest.bottom = static_cast<short>(b->dest.top + h);
    // view has to follow dest: drawing is cleared and clipped by view, while layout and
    // SYS_PtInTextEdit go by dest.
    b->view = b->dest;
    return 1;
}

void SYS_ResizeLabel(long box, short w) {
    if (SysTextBox* b = SYS_TextBox(box)) {
        b->dest.right = static_cast<short>(b->dest.left + w);
        b->view = b->dest;
    }
}

void SYS_ResizeEditBox(long box, short w) {
    SYS_ResizeLabel(box, w);
}

// Draws a box in the status window as its kind asks, or paints it over when show is 0, and then
// goes back to the drawing window. Without a status window nothing happens, not even that last
// step.
void SYS_ShowEditBox(long box, short show, short kind) {
    SysTextBox* b = SYS_TextBox(box);
    SysWindow* status = StatusWindow();
    if (!b || !status) return;
    WM_SetPort(status);
    // The factor 257 spreads an 8-bit level over 16 bits (255 becomes 65535), so this matches the
    // 192 / 255.0 of the Cairo fills.
    const unsigned short grey = 192 * 257;
    if (!show) {
        Rect r = b->view;
        const short width = SYS_RectWidth(status->content);
        // Holds the clearing back from the strip at the right end where SYS_HandleTextEdit takes
        // no clicks: in a window 400 wide, a right edge above 384 becomes 383 before the margin is
        // added.
        if (r.right > width - 16) r.right = static_cast<short>(width - 17);
        r = SYS_MakeRect(r.left - 2, r.top - 2, r.right + 2, r.bottom + 2);
        if (cairo_t* cr = WM_BeginDraw(status)) {
            FillLocal(cr, r, 192 / 255.0, 192 / 255.0, 192 / 255.0);
            WM_EndDraw(status, cr);
        }
    } else if (kind == kBoxField) {
        // SYS_TextBoxDraw fills with the port's background colour, so white must be in place
        // before it and grey is put back after it.
        status->backColor[0] = status->backColor[1] = status->backColor[2] = 65535;
        SYS_TextBoxDraw(box);
        Rect r = b->view;
        r.left = static_cast<short>(r.left - 1);
        if (cairo_t* cr = WM_BeginDraw(status)) {
            Etched(cr, r);
            WM_EndDraw(status, cr);
        }
        status->backColor[0] = status->backColor[1] = status->backColor[2] = grey;
    } else if (kind == kBoxLabel) {
        status->backColor[0] = status->backColor[1] = status->backColor[2] = grey;
        SYS_TextBoxDraw(box);
    } else if (cairo_t* cr = WM_BeginDraw(status)) {
        const Rect& r = b->view;
        const int mid = r.top + (r.bottom - r.top) / 2;
        // A disabled scroll button's arrow is greyed; the face is cleared first, since the
        // same button is drawn again as it is enabled or disabled.
        FillLocal(cr, r, 192 / 255.0, 192 / 255.0, 192 / 255.0);
        const double ink = b->active ? 0 : 128 / 255.0;
        cairo_set_source_rgb(cr, ink, ink, ink);
        if (kind == kBoxArrowLeft) {
            cairo_move_to(cr, r.left + 1, mid);
            cairo_line_to(cr, r.right - 1, r.top + 1);
            cairo_line_to(cr, r.right - 1, r.bottom - 1);
        } else if (kind == kBoxArrowRight) {
            cairo_move_to(cr, r.left + 1, r.top + 1);
            cairo_line_to(cr, r.left + 1, r.bottom - 1);
            cairo_line_to(cr, r.right - 1, mid);
        }
        // A kind that is neither arrow has added no path, so only the cleared face and the frame
        // appear.
        cairo_close_path(cr);
        cairo_fill(cr);
        Etched(cr, r);
        WM_EndDraw(status, cr);
    }
    BackToDrawingWindow();
}

void SYS_SetEditBox(long box, const char* text, short kind) {
    SysTextBox* b = SYS_TextBox(box);
    if (!b || !StatusWindow()) return;
    // Null redraws the box with the text it has. An empty string is stored but not drawn, so the
    // screen shows the old text until the box is next shown.
    if (!text) {
        SYS_ShowEditBox(box, 1, kind);
        return;
    }
    SYS_TextBoxSetText(box, text);
    if (*text) SYS_ShowEditBox(box, 1, kind);
}

short SYS_GetEditBox(long box, char* buffer, short size) {
    SysTextBox* b = SYS_TextBox(box);
    if (!b || !buffer || size <= 0) return 0;
    // size includes the closing zero: a size of 4 takes at most 3 bytes, and longer text is cut.
    const size_t n = std::min<size_t>(b->text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, b->text.data(), n);
    buffer[n] = 0;
    return 1;
}

void SYS_ActivateEditBox(long box, short on) {
    // Changes only the mark; the caret or highlight appears or goes when the box is next drawn.
    if (SysTextBox* b = SYS_TextBox(box)) b->active = on != 0;
}

void SYS_HiliteEditBox(long box, short on, short kind) {
    SysTextBox* b = SYS_TextBox(box);
    if (!b) return;
    // Switched on, the whole text is selected, so the next key typed replaces it; switched off,
    // the caret goes to the start and, inactive, is not drawn.
    if (on)
        SYS_TextBoxSetSelect(box, 0, static_cast<short>(b->text.size()));
    else
        SYS_TextBoxSetSelect(box, 0, 0);
    b->active = on != 0;
    SYS_ShowEditBox(box, 1, kind);
}

short SYS_PtInTextEdit(long box, short x, short y) {
    SysTextBox* b = SYS_TextBox(box);
    Point p;
    p.h = x;
    p.v = y;
    return b && SYS_PtInRect(p, b->dest) ? 1 : 0;
}

void SYS_SetFocus(short) {}

// Offers an event to the quick bar: 1 when it was used up, 0 when others may have it. Presses
// count only in the status window's lower strip, keys go to the bar's current field. Without a
// bar, the application's state or a current drawing window, everything is passed on.
short SYS_HandleTextEdit(EventRecord* event, kvoWindowClass* window) {
    const SysAppStateRefs* state = SYS_AppState();
    SysQuickBar* bar = H().bar;
    if (!event || !state || !bar || !state->curWindow || *state->curWindow == -1) return 0;
    SysWindow* status = StatusWindow();
    if (event->what == kEvtMouseDown) {
        WindowRef under = nullptr;
        WM_FindWindow(event->where, &under);
        if (!status || under != status) return 0;
    } else if (!window) {
        // A key without a window is taken as meant for the current drawing window, and passed on
        // if that has no window class.
        if (event->what != kEvtKeyDown) return 0;
        window = SYS_GetWindowClass(SYS_WindowOfId(*state->curWindow));
        if (!window) return 0;
    }
    if (!bar->GetActive()) return 0;
    if (event->what == kEvtMouseDown) {
        const short x = static_cast<short>(event->where.h - status->content.left);
        const short y = static_cast<short>(event->where.v - status->content.top);
        const short width = SYS_RectWidth(status->content);
        const short height = SYS_RectHeight(status->content);
        // The bar takes the lowest 38 rows, less the right end: in a content of 400 x 100, y from
        // 62 and x up to 384.
        if (y < height - 38 || x > width - 16) return 0;
        short kind = 0;
        const long box = bar->MacTextEdit(x, y, &kind);
        // A press beside the boxes leaves the bar without a current field and is still passed on.
        if (box == 0) {
            bar->SetCurrentEdit(-1);
            return 0;
        }
        if (box == -1) return x > 21 ? 1 : 0;
        switch (kind) {
        case kBoxArrowRight:
            bar->Scroll(0);
            return 1;
        case kBoxArrowLeft:
            bar->Scroll(1);
            return 1;
        case kBoxLabel:
            bar->SetCurrentEdit(box);
            return 1;
        case kBoxField: {
            bar->SetHiliteEdit(box);
            SYS_2DWinClip(StatusWindowId, -1, -1, -1, -1);
            SYS_ActivateEditBox(box, 1);
            if (SysTextBox* b = SYS_TextBox(box)) {
                // PortOf finds the window through this id, so tracking measures and draws in the
                // status window.
                b->winId = StatusWindowId;
                Point p;
                p.h = x;
                p.v = y;
                WM_SetPort(status);
                // Tracking redraws the field during the drag with the port's background, so white
                // is needed before it starts; SYS_ShowEditBox then puts grey back.
                status->backColor[0] = status->backColor[1] = status->backColor[2] = 65535;
                SYS_TextBoxTrack(box, p);
                SYS_ShowEditBox(box, 1, kBoxField);
            }
            SYS_SetButtonHit(0);
            BackToDrawingWindow();
            return 1;
        }
        default:
            return 1;
        }
    }
    if (event->what == kEvtKeyDown) {
        const unsigned char ch = static_cast<unsigned char>(event->message & 0xFF);
        long field = bar->GetCurrentEdit(0);
        // Without a current field only Tab, Enter and Return go on, since the bar itself can act
        // on them.
        if (!field && ch != 9 && ch != 3 && ch != 13) return 0;
        // With the command key down, the key is used up whether or not it names an edit command,
        // so it is not typed into the field.
        if (event->modifiers & kModCmd) {
            switch (ch) {
            case 'a':
                if (SysTextBox* b = SYS_TextBox(field))
                    SYS_TextBoxSetSelect(field, 0, static_cast<short>(b->text.size()));
                break;
            case 'c':
                SYS_TextBoxCopy(field);
                break;
            case 'v':
                SYS_TextBoxPaste(field);
                break;
            case 'x':
                SYS_TextBoxCut(field);
                break;
            default:
                break;
            }
            if (field) SYS_ShowEditBox(field, 1, kBoxField);
            return 1;
        }
        if (ch == 13 || ch == 3) {
            // The tool's callback draws what the values make: into the drawing, not the bar.
            BackToDrawingWindow();
            bar->ReturnKey(0);
            if (!field) field = bar->GetCurrentEdit(1);
            if (!field) return 1;
            if (SysTextBox* b = SYS_TextBox(field); b && b->active) {
                // Made inactive before the redraw, so the field loses its caret and highlight.
                b->active = false;
                SYS_ShowEditBox(field, 1, kBoxField);
            }
            return 1;
        }
        if (ch == 9) {
            bar->TabKey();
            return 1;
        }
        if (ch == 27) {
            // Escape is used up even when no deselect function is installed.
            if (H().deselect) H().deselect(1);
            NewOption = 1;
            return 1;
        }
        if (ch == 0 || !field) return 1;
        SYS_TextBoxKey(field, ch, event->modifiers);
        bar->HandleEdit(field);
        // Looked up again after HandleEdit: should the box be gone by then, its stale handle gives
        // null.
        SysTextBox* b = SYS_TextBox(field);
        // A field emptied with the backspace key keeps one blank, with the caret behind it.
        if (b && ch == 8 && b->text.empty()) SYS_TextBoxSetText(field, " ");
        if (b && b->active) SYS_ShowEditBox(field, 1, kBoxField);
        return 1;
    }
    return 0;
}

short SYS_EditText(short winId, TextData& font, short align, short x1, short y1, short x2, short y2,
                   char* text, short size, short singleLine) {
    (void)winId;
    // Edits in place with a temporary box in the current port and an event loop of its own, and
    // returns when the edit is over. A press outside the box, the end of the events or, with
    // singleLine, Return or Enter ends it; text is then overwritten with the result. The return
    // value is 1 in each case.
    SysWindow* port = WM_GetPort();
    const long box = SYS_NewTextBox(SYS_MakeRect(x1, y1, x2, y2), text ? text : "");
    SysTextBox* b = SYS_TextBox(box);
    if (!b || !port) {
        SYS_DestroyEditText(box);
        return 1;
    }
    b->window = port;
    b->font = font.fontId;
    b->size = font.pixelSize;
    b->face = font.style;
    // The caller's 1 is centred and 2 is right; the box uses 1 and -1 for these, and 0 for left.
    b->align = align == 1 ? 1 : (align == 2 ? -1 : 0);
    b->active = true;
    b->selStart = b->selEnd = b->anchor = static_cast<short>(b->text.size());
    // SYS_TextBoxDraw fills with the port's background, so a one-line edit turns it white for the
    // whole loop and gives the old colour back at the end.
    unsigned short savedBack[3] = {port->backColor[0], port->backColor[1], port->backColor[2]};
    if (singleLine) port->backColor[0] = port->backColor[1] = port->backColor[2] = 65535;
    SYS_TextBoxDraw(box);
    SysEventSource* source = SYS_EventSource();
    while (source) {
        EventRecord e;
        if (!source->Next(&e, 1)) {
            // An input script that ran dry ends the edit as a click outside would.
            if (source->Mouse().h == e.where.h && !source->Button()) break;
            break;
        }
        if (e.what == kEvtMouseDown) {
            Point p;
            p.h = static_cast<short>(e.where.h - port->content.left);
            p.v = static_cast<short>(e.where.v - port->content.top);
            // A press outside ends the edit and keeps what was typed.
            if (!SYS_PtInRect(p, b->dest)) break;
            // Taken here and not by the fetch: the click run counts from this press.
            SYS_NotePress(e);
            SYS_TextBoxTrack(box, p);
            SYS_TextBoxDraw(box);
            continue;
        }
        // Repeats of a held key count as keys; other events are dropped while the edit runs.
        if (e.what != kEvtKeyDown && e.what != kEvtAutoKey) continue;
        const unsigned char ch = static_cast<unsigned char>(e.message & 0xFF);
        if (e.modifiers & kModCmd) {
            if (ch == 'a') SYS_TextBoxSetSelect(box, 0, static_cast<short>(b->text.size()));
            if (ch == 'c') SYS_TextBoxCopy(box);
            if (ch == 'v') SYS_TextBoxPaste(box);
            if (ch == 'x') SYS_TextBoxCut(box);
            SYS_TextBoxDraw(box);
            continue;
        }
        if (!ch) continue;
        // In an edit of several lines these keys go on to SYS_TextBoxKey and start a new line.
        if (singleLine && (ch == 13 || ch == 3)) break;
        SYS_TextBoxKey(box, ch, e.modifiers);
        if (ch == 8 && b->text.empty()) SYS_TextBoxSetText(box, " ");
        SYS_TextBoxDraw(box);
    }
    if (text && size > 0) {
        // size is the room in the caller's buffer with the closing zero, so longer text is cut to
        // size - 1 bytes.
        const size_t n = std::min<size_t>(b->text.size(), static_cast<size_t>(size - 1));
        std::memcpy(text, b->text.data(), n);
        text[n] = 0;
    }
    if (singleLine) std::copy(savedBack, savedBack + 3, port->backColor);
    SYS_DestroyEditText(box);
    return 1;
}

// Measures text without drawing it: the number of lines Layout gives times the line height. Three
// lines of 12 pixels give 36. No port or no text gives 0, with widest 0 as well.
short SYS_BoxTextHeight(TextData& font, short width, const char* text, short* widest) {
    if (widest) *widest = 0;
    SysWindow* port = WM_GetPort();
    if (!port || !text || !*text) return 0;
    // UseFont writes the font into the port; measuring must not leave it there.
    const SysPortState saved = port->port;
    SysTextBox b;
    b.window = port;
    // Layout reads only the width of the rectangle, so a height of 1 will do.
    b.dest = b.view = SYS_MakeRect(0, 0, width, 1);
    b.text = text;
    b.font = font.fontId;
    b.size = font.pixelSize;
    b.face = font.style;
    UseFont(port, &b);
    const std::vector<Line> lines = Layout(port, &b);
    const int lh = LineHeight(port);
    int wide = 0;
    for (const Line& l : lines)
        wide = std::max(wide, Width(port, b.text.substr(l.start, l.end - l.start)));
    port->port = saved;
    // Held to what a short can carry, as is the height below.
    if (widest) *widest = static_cast<short>(std::min(wide, 32767));
    return static_cast<short>(std::min<long>(static_cast<long>(lines.size()) * lh, 32767));
}

short SYS_DrawBoxText(short winId, TextData& font, short align, short x1, short y1, short x2,
                      short y2, char* text) {
    const SysAppStateRefs* s = SYS_AppState();
    // While printing, the current port is kept, because selecting the window would send the text
    // there instead.
    if (!(s && s->printing && *s->printing) && winId >= 0) SYS_SetCurrentWindow(winId, 0);
    SysWindow* port = WM_GetPort();
    if (!port || !text) return 1;
    // A box on the stack, used only for its layout: it takes no slot and has no handle, and it
    // goes when the function returns.
    SysTextBox b;
    b.window = port;
    b.dest = b.view = SYS_MakeRect(x1, y1, x2, y2);
    b.text = text;
    b.font = font.fontId;
    b.size = font.pixelSize;
    b.face = font.style;
    b.align = align == 1 ? 1 : (align == 2 ? -1 : 0);
    UseFont(port, &b);
    const std::vector<Line> lines = Layout(port, &b);
    const int lh = LineHeight(port);
    int ascent = 9, descent = 3;
    sys2d::FontMetrics(port, &ascent, &descent);
    const Rect saveClip = port->clip;
    // Lines below y2 or past the sides are cut off, not moved; the port's clip is put back after
    // the loop.
    port->clip = b.dest;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (l.end > l.start)
            sys2d::DrawText(port, LineX(port, &b, l),
                            b.dest.top + static_cast<int>(i) * lh + ascent,
                            b.text.substr(l.start, l.end - l.start));
    }
    port->clip = saveClip;
    return 1;
}
