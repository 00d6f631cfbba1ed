// The menu bar strip at the top of the screen and the open pull-down, sub-, context and
// drop-down menus, drawn over every window when the screen is composed, and their tracking
// with the pointer and the button of the active event source.

#include "platform/system/sys_dialoglayer.h"
#include "platform/system/sys_dlgcore.h"
#include "platform/system/sys_draw2d_state.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_fonts.h"
#include "platform/system/sys_menus.h"
#include "platform/system/sys_requests.h"
#include "platform/system/sys_screen.h"
#include "platform/system/sys_textcodec.h"

#include <algorithm>
#include <cairo.h>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

void SYSMENU_CheckDeskAccessories(short menu, short item);
void SYSMENU_HandleOSXHelp(long pick);
void SYSMENU_HandleHelp(long pick);

namespace {

constexpr short kItemHeight = 18;
constexpr short kSeparatorHeight = 8;
constexpr uint32_t kBarColor = 0xF2F2F2;
constexpr uint32_t kMenuColor = 0xFFFFFF;
constexpr uint32_t kHilite = 0x3875D7;

struct Open {
    uint32_t menu = 0;
    Rect rect;      // global
    short item = 0; // highlighted, 0 none
};

struct State {
    short hiliteTitle = 0; // the menu id whose title is highlighted
    std::vector<Open> open;
    SysWindow* measure = nullptr; // an off-screen port for text widths and glyphs
};

State& S() {
    static State s;
    return s;
}

SysWindow* Measure() {
    State& s = S();
    if (!WM_IsPort(s.measure)) s.measure = WM_NewOffscreen(8, 8);
    if (s.measure) {
        s.measure->port.txFont = 3;
        s.measure->port.txSize = 12;
        s.measure->port.txFace = 0;
    }
    return s.measure;
}

int TextWidth(const std::string& t) {
    SysWindow* m = Measure();
    return m ? sys2d::TextWidth(m, t) : static_cast<int>(t.size()) * 7;
}

void Color(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
}

// Glyphs straight onto the screen image: drawn into a small off-screen port and copied over.
void Glyphs(cairo_t* cr, int x, int baseline, const std::string& text, uint32_t rgb,
            uint32_t back) {
    if (text.empty()) return;
    const int w = TextWidth(text) + 4;
    const int h = 18;
    SysWindow* port = WM_NewOffscreen(static_cast<short>(w), static_cast<short>(h));
    if (!port) return;
    port->port.txFont = 3;
    port->port.txSize = 12;
    port->port.txMode = 1;
    port->port.foreColor[0] = static_cast<unsigned short>(((rgb >> 16) & 0xFF) * 257);
    port->port.foreColor[1] = static_cast<unsigned short>(((rgb >> 8) & 0xFF) * 257);
    port->port.foreColor[2] = static_cast<unsigned short>((rgb & 0xFF) * 257);
    if (cairo_t* pc = WM_BeginDraw(port)) {
        Color(pc, back);
        cairo_paint(pc);
        WM_EndDraw(port, pc);
    }
    sys2d::DrawText(port, 1, 13, text);
    cairo_surface_flush(port->surface);
    cairo_set_source_surface(cr, port->surface, x - 1, baseline - 13);
    cairo_rectangle(cr, x - 1, baseline - 13, w, h);
    cairo_fill(cr);
    WM_DisposeWindow(port);
}

std::string KeyLabel(char key) {
    if (!key) return std::string();
    return std::string("Ctrl+") + static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
}

std::vector<uint32_t> Bar() {
    return SYS_MenuBarMenus();
}

// The title rectangles of the bar, global.
std::vector<Rect> TitleRects() {
    std::vector<Rect> out;
    int x = 8;
    for (uint32_t h : Bar()) {
        const SysMenu* m = SYS_MenuRecord(h);
        const int w = TextWidth(SYS_MacRomanToUTF8(m ? m->title : "")) + 20;
        out.push_back(SYS_MakeRect(x, 0, x + w, SYS_MenuBarHeight()));
        x += w;
    }
    return out;
}

short ItemHeight(const SysMenuItem& it) {
    return it.separator ? kSeparatorHeight : kItemHeight;
}

// The size a menu needs.
void MenuSize(const SysMenu* m, short* width, short* height) {
    int w = 80, h = 4;
    for (const SysMenuItem& it : m->items) {
        const int tw = TextWidth(SYS_MacRomanToUTF8(it.text)) + 44 +
                       (it.key ? TextWidth(KeyLabel(it.key)) + 20 : 0) + (it.submenu ? 12 : 0);
        w = std::max(w, tw);
        h += ItemHeight(it);
    }
    *width = static_cast<short>(w);
    *height = static_cast<short>(h);
}

// The item's rectangle inside an open menu, global.
Rect ItemRect(const Open& o, short item) {
    const SysMenu* m = SYS_MenuRecord(o.menu);
    int y = o.rect.top + 2;
    for (short i = 1; m && i <= static_cast<short>(m->items.size()); ++i) {
        const short h = ItemHeight(m->items[i - 1]);
        if (i == item) return SYS_MakeRect(o.rect.left, y, o.rect.right, y + h);
        y += h;
    }
    return Rect();
}

short ItemAt(const Open& o, Point p) {
    if (!SYS_PtInRect(p, o.rect)) return 0;
    const SysMenu* m = SYS_MenuRecord(o.menu);
    for (short i = 1; m && i <= static_cast<short>(m->items.size()); ++i)
        if (SYS_PtInRect(p, ItemRect(o, i))) return i;
    return 0;
}

Open Place(uint32_t menu, short left, short top) {
    Open o;
    o.menu = menu;
    short w = 0, h = 0;
    if (const SysMenu* m = SYS_MenuRecord(menu)) MenuSize(m, &w, &h);
    short sw = 0, sh = 0;
    SYS_GetScreenPixels(&sw, &sh);
    left = static_cast<short>(std::clamp<int>(left, 0, std::max(0, sw - w)));
    top = static_cast<short>(
        std::clamp<int>(top, SYS_MenuBarHeight(), std::max<int>(SYS_MenuBarHeight(), sh - h)));
    o.rect = SYS_MakeRect(left, top, left + w, top + h);
    return o;
}

void PaintMenu(cairo_t* cr, const Open& o) {
    const SysMenu* m = SYS_MenuRecord(o.menu);
    if (!m) return;
    const Rect& r = o.rect;
    Color(cr, 0x000000);
    cairo_rectangle(cr, r.left + 2, r.top + 2, SYS_RectWidth(r), SYS_RectHeight(r));
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_fill(cr);
    Color(cr, kMenuColor);
    cairo_rectangle(cr, r.left, r.top, SYS_RectWidth(r), SYS_RectHeight(r));
    cairo_fill(cr);
    Color(cr, 0x808080);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, SYS_RectWidth(r) - 1, SYS_RectHeight(r) - 1);
    cairo_stroke(cr);
    for (short i = 1; i <= static_cast<short>(m->items.size()); ++i) {
        const SysMenuItem& it = m->items[i - 1];
        const Rect ir = ItemRect(o, i);
        if (it.separator) {
            Color(cr, 0xC8C8C8);
            cairo_move_to(cr, ir.left + 4, ir.top + 4.5);
            cairo_line_to(cr, ir.right - 4, ir.top + 4.5);
            cairo_stroke(cr);
            continue;
        }
        const bool lit = i == o.item && it.enabled;
        const uint32_t back = lit ? kHilite : kMenuColor;
        if (lit) {
            Color(cr, kHilite);
            cairo_rectangle(cr, ir.left, ir.top, SYS_RectWidth(ir), SYS_RectHeight(ir));
            cairo_fill(cr);
        }
        const uint32_t ink = !it.enabled ? 0xA0A0A0 : (lit ? 0xFFFFFF : 0x000000);
        if (it.checked) {
            Color(cr, ink);
            cairo_set_line_width(cr, 2);
            cairo_move_to(cr, ir.left + 6, ir.top + 9);
            cairo_line_to(cr, ir.left + 9, ir.top + 13);
            cairo_line_to(cr, ir.left + 15, ir.top + 5);
            cairo_stroke(cr);
            cairo_set_line_width(cr, 1);
        }
        Glyphs(cr, ir.left + 22, ir.top + 13, SYS_MacRomanToUTF8(it.text), ink, back);
        if (it.key) {
            const std::string k = KeyLabel(it.key);
            Glyphs(cr, ir.right - 10 - TextWidth(k), ir.top + 13, k, ink, back);
        }
        if (it.submenu) {
            Color(cr, ink);
            cairo_move_to(cr, ir.right - 10, ir.top + 5);
            cairo_line_to(cr, ir.right - 10, ir.top + 13);
            cairo_line_to(cr, ir.right - 5, ir.top + 9);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
    }
}

void Paint(cairo_t* cr) {
    State& s = S();
    const short barH = SYS_MenuBarHeight();
    if (barH > 0) {
        short sw = 0, sh = 0;
        SYS_GetScreenPixels(&sw, &sh);
        Color(cr, kBarColor);
        cairo_rectangle(cr, 0, 0, sw, barH);
        cairo_fill(cr);
        Color(cr, 0xA0A0A0);
        cairo_rectangle(cr, 0, barH - 1, sw, 1);
        cairo_fill(cr);
        const std::vector<uint32_t> bar = Bar();
        const std::vector<Rect> titles = TitleRects();
        for (size_t i = 0; i < bar.size(); ++i) {
            const SysMenu* m = SYS_MenuRecord(bar[i]);
            if (!m) continue;
            const bool lit = m->id == s.hiliteTitle;
            if (lit) {
                Color(cr, kHilite);
                cairo_rectangle(cr, titles[i].left, 0, SYS_RectWidth(titles[i]), barH - 1);
                cairo_fill(cr);
            }
            Glyphs(cr, titles[i].left + 10, 14, SYS_MacRomanToUTF8(m->title),
                   lit ? 0xFFFFFF : 0x000000, lit ? kHilite : kBarColor);
        }
    }
    for (const Open& o : s.open)
        PaintMenu(cr, o);
}

void Changed() {
    WM_SetOverlayPainter(Paint);
    WM_MarkScreenDirty();
    WM_Flush();
}

// A press released within this many pixels of where it was made is a click, not a drag: the
// jitter of a hand that clicks.
constexpr short kClickSlop = 2;
// Polls that find nothing before a source that can run dry counts as having run dry.
constexpr int kDryPolls = 10;

bool Beyond(Point a, Point b) {
    return std::abs(a.h - b.h) > kClickSlop || std::abs(a.v - b.v) > kClickSlop;
}

// Follows the pointer through the open menus (and, from the bar, across titles) and answers the
// pick (menu id << 16 | item), 0 for none. As on the Linux desktops, a press dragged onto an
// item and released there picks it, while a quick click leaves the menus open: the next click
// picks the item under it, a click beside every menu or on the open menu's title closes them,
// and so does Esc; a shortcut typed closes them and answers its command. A release on a title,
// a separator or a disabled item keeps them open too. A drop-down's title is its own box, over
// which its rows open.
long Track(bool fromBar, const Rect* title = nullptr) {
    State& s = S();
    SysEventSource* src = SYS_EventSource();
    auto follow = [&](Point p) {
        // Titles of the bar switch the open menu.
        if (fromBar && p.v >= 0 && p.v < SYS_MenuBarHeight()) {
            const std::vector<uint32_t> bar = Bar();
            const std::vector<Rect> titles = TitleRects();
            for (size_t i = 0; i < bar.size(); ++i)
                if (SYS_PtInRect(p, titles[i])) {
                    const SysMenu* m = SYS_MenuRecord(bar[i]);
                    if (m && m->id != s.hiliteTitle) {
                        s.hiliteTitle = m->id;
                        s.open = {Place(bar[i], titles[i].left, SYS_MenuBarHeight())};
                    }
                }
        }
        // The deepest menu under the pointer takes it; deeper ones close.
        for (size_t level = s.open.size(); level-- > 0;) {
            Open& o = s.open[level];
            const short item = ItemAt(o, p);
            if (!item) {
                if (level + 1 == s.open.size()) o.item = 0;
                continue;
            }
            s.open.resize(level + 1);
            Open& top = s.open[level];
            top.item = item;
            const SysMenu* m = SYS_MenuRecord(top.menu);
            const SysMenuItem& it = m->items[item - 1];
            if (it.submenu && it.enabled) {
                const uint32_t sub = SYS_MenuOfId(it.submenu);
                const Rect ir = ItemRect(top, item);
                if (sub) s.open.push_back(Place(sub, top.rect.right - 2, ir.top - 2));
            }
            break;
        }
        Changed();
    };
    auto pick = [&]() -> long {
        if (s.open.empty()) return 0;
        const Open& o = s.open.back();
        const SysMenu* m = SYS_MenuRecord(o.menu);
        if (!m || o.item < 1 || o.item > static_cast<short>(m->items.size())) return 0;
        const SysMenuItem& it = m->items[o.item - 1];
        if (!it.enabled || it.separator || it.submenu) return 0;
        return (long(static_cast<unsigned short>(m->id)) << 16) | o.item;
    };
    auto onMenus = [&](Point p) {
        return (fromBar && p.v >= 0 && p.v < SYS_MenuBarHeight()) ||
               std::any_of(s.open.begin(), s.open.end(),
                           [&](const Open& o) { return SYS_PtInRect(p, o.rect); });
    };
    auto onOpenTitle = [&](Point p) {
        // A drop-down's own box is its title, under the rows that open over it.
        if (title) return SYS_PtInRect(p, *title);
        if (!fromBar || p.v < 0 || p.v >= SYS_MenuBarHeight()) return false;
        const std::vector<uint32_t> bar = Bar();
        const std::vector<Rect> titles = TitleRects();
        for (size_t i = 0; i < bar.size() && i < titles.size(); ++i)
            if (SYS_PtInRect(p, titles[i])) {
                const SysMenu* m = SYS_MenuRecord(bar[i]);
                return m && m->id == s.hiliteTitle;
            }
        return false;
    };
    long result = 0, shortcut = 0;
    Point pressedAt = src ? src->Mouse() : Point();
    // After a quick click the menus wait for the click that chooses.
    bool choosing = false;
    while (src) {
        bool dragged = false;
        while (src->StillDown()) {
            const Point p = src->Mouse();
            dragged = dragged || Beyond(p, pressedAt);
            follow(p);
        }
        EventRecord up;
        Point at = src->Mouse();
        if (src->Next(&up, 0)) {
            if (up.what == kEvtMouseUp || up.what == kEvtMouseDown || up.what == kEvtNull)
                at = up.where;
        }
        dragged = dragged || Beyond(at, pressedAt);
        follow(at);
        // A release on the open menu's title picks nothing: the menus wait for a click.
        result = onOpenTitle(at) ? 0 : pick();
        if ((dragged || choosing) && (result || !onMenus(at))) break;
        result = 0;
        // Open until the next click or Esc.
        bool pressed = false;
        for (int dry = 0;;) {
            EventRecord e;
            if (!src->Next(&e, 1)) {
                if (src->Exhausted() && ++dry > kDryPolls) break;
                continue;
            }
            dry = 0;
            if (e.what == kEvtNull) follow(e.where);
            if (e.what == kEvtKeyDown && (e.message & 0xFF) == 27) break;
            // A shortcut typed meanwhile closes the menus and runs, rather than being lost.
            if (e.what == kEvtKeyDown && (e.modifiers & kModCmd)) {
                const unsigned char ch = static_cast<unsigned char>(e.message & 0xFF);
                if (ch != '.') shortcut = SYS_MenuKey(ch);
                break;
            }
            // The screen closed (or a quit asked) while a menu waits: the menus close and the
            // quit still reaches the application.
            if (e.what == kEvtHighLevel && e.message == kAEQuit) {
                SYS_NoteQuitSignal();
                break;
            }
            if (e.what == kEvtMouseDown) {
                // A click beside every menu only closes them, and so does one on the title of
                // the menu that is open, as the desktops have it.
                pressed = onMenus(e.where) && !onOpenTitle(e.where);
                pressedAt = e.where;
                if (pressed) follow(e.where);
                break;
            }
        }
        if (!pressed) break;
        choosing = true;
    }
    s.open.clear();
    Changed();
    return shortcut ? shortcut : result;
}

class NativeMenus : public SysMenuLayer {
public:
    long MenuKey(unsigned char ch) override {
        const int want = std::toupper(ch);
        for (uint32_t h : Bar()) {
            const long pick = Find(h, want, 0);
            if (pick) return pick;
        }
        return 0;
    }

    long MenuSelect(Point where) override {
        State& s = S();
        const std::vector<uint32_t> bar = Bar();
        const std::vector<Rect> titles = TitleRects();
        for (size_t i = 0; i < bar.size(); ++i)
            if (SYS_PtInRect(where, titles[i])) {
                const SysMenu* m = SYS_MenuRecord(bar[i]);
                s.hiliteTitle = m ? m->id : 0;
                s.open = {Place(bar[i], titles[i].left, SYS_MenuBarHeight())};
                Changed();
                const long pick = Track(true);
                if (!pick) HiliteMenu(0);
                return pick;
            }
        return 0;
    }

    void HiliteMenu(short menu) override {
        S().hiliteTitle = menu;
        Changed();
    }

    void CheckDeskAccessories(short menu, short item) override {
        SYSMENU_CheckDeskAccessories(menu, item);
    }
    void HandleHelp(long pick) override { SYSMENU_HandleHelp(pick); }
    void HandleOSXHelp(long pick) override { SYSMENU_HandleOSXHelp(pick); }

private:
    long Find(uint32_t h, int want, int depth) {
        const SysMenu* m = SYS_MenuRecord(h);
        if (!m || depth > 4) return 0;
        for (short i = 1; i <= static_cast<short>(m->items.size()); ++i) {
            const SysMenuItem& it = m->items[i - 1];
            if (!it.enabled) continue;
            if (it.key && std::toupper(static_cast<unsigned char>(it.key)) == want)
                return (long(static_cast<unsigned short>(m->id)) << 16) | i;
            if (it.submenu)
                if (const long p = Find(SYS_MenuOfId(it.submenu), want, depth + 1)) return p;
        }
        return 0;
    }
};

} // namespace

bool SYS_MenuTitleRect(uint32_t menu, Rect* out) {
    const std::vector<uint32_t> bar = Bar();
    const std::vector<Rect> titles = TitleRects();
    for (size_t i = 0; i < bar.size(); ++i)
        if (bar[i] == menu) {
            if (out) *out = titles[i];
            return true;
        }
    return false;
}

SysMenuLayer* SYS_NativeMenuLayer() {
    static NativeMenus layer;
    return &layer;
}

long SYSMENU_TrackPopup(uint32_t menu, short x, short y, short item) {
    const SysMenu* m = SYS_MenuRecord(menu);
    if (!m) return 0;
    State& s = S();
    const short n = static_cast<short>(m->items.size());
    const short under = item == -1 ? n : item;
    Open o = Place(menu, x, y);
    if (under >= 1 && under <= n) {
        // The item asked for lies under the pointer.
        const Rect ir = ItemRect(o, under);
        o = Place(menu, x, static_cast<short>(y - (ir.top - o.rect.top) - kItemHeight / 2));
        o.item = under;
    }
    s.open = {o};
    Changed();
    return Track(false);
}

// The item of the open popup's menu placed under the pointer, for tests: 0 when none is open.
short SYSMENU_OpenItemTop(short item) {
    const State& s = S();
    if (s.open.empty()) return 0;
    return ItemRect(s.open.front(), item).top;
}

short SYSMENU_TrackDropDown(ControlClass* dd) {
    SysMenu* m = SYS_MenuRecord(dd->flagsOrMenu);
    if (!m || m->items.empty() || !WM_IsWindow(dd->window)) {
        SysEventSource* src = SYS_EventSource();
        while (src && src->StillDown()) {
        }
        return 0;
    }
    const Rect& c = dd->window->content;
    const short x = static_cast<short>(c.left + dd->native.left);
    const short y = static_cast<short>(c.top + dd->native.top);
    const short current = dd->value >= 1 ? dd->value : 1;
    State& s = S();
    Open o = Place(dd->flagsOrMenu, x, y);
    const Rect ir = ItemRect(o, current);
    o = Place(dd->flagsOrMenu, x, static_cast<short>(y - (ir.top - o.rect.top) + 1));
    o.rect.right = std::max<short>(o.rect.right,
                                   static_cast<short>(x + dd->native.right - dd->native.left + 1));
    o.item = current;
    s.open = {o};
    Changed();
    const Rect box =
        SYS_MakeRect(x, y, c.left + dd->native.right + 1, c.top + dd->native.bottom + 1);
    const long pick = Track(false, &box);
    return pick ? static_cast<short>(pick & 0xFFFF) : 0;
}

short SYS_DrawMenuBar() {
    SYS_SetMenuBarHeight(Bar().empty() ? 0 : kMenuBarStrip);
    Changed();
    return 1;
}
