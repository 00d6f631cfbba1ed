/*
 * Owns the windows and composes them into one screen image. Each window draws on its own cairo
 * surface, frame included, and drawing, moving or restacking only marks parts of the screen dirty;
 * WM_Flush then composes those parts from back to front and hands them to the backend. One shared
 * state holds the front-to-back order, the offscreen ports, the handle table, the current port and
 * the dirty area. Content drawing runs between WM_BeginDraw and WM_EndDraw, or WM_BeginPixels and
 * one of its two endings, because the ending is what marks the screen. The drag, grow and box
 * trackers loop until the button is released and flush as they go.
 */
#include "platform/system/sys_winmgr.h"

#include "platform/system/sys_backend.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_screen.h"

#include <algorithm>
#include <cairo.h>
#include <cstring>

// Painting on the window surfaces (sys_frame.cpp).
void WM_PaintFrame(SysWindow* w);
void WM_PaintControls(SysWindow* w);
void WM_PaintGrowIcon(SysWindow* w);

namespace {

struct State {
    // Being in this list is what makes a pointer a window for WM_IsWindow. Layers stay grouped,
    // higher values in front, because insertions go through LayerPlace.
    std::vector<SysWindow*> order; // front to back
    std::vector<SysWindow*> offscreens;
    // Runs parallel to generations: the same index in both describes one handle slot. A disposed
    // window's entry becomes null and is reused, while its generation stays.
    std::vector<SysWindow*> slots;
    std::vector<uint16_t> generations;
    SysWindow* port = nullptr;
    cairo_surface_t* screen = nullptr;
    uint32_t* screenPixels = nullptr; // the backend's, which screen is made over; null: its own
    bool dirty = true;
    // What changed since the last flush: the whole screen, or only the part `dirtyArea`.
    bool dirtyAll = true;
    // Counts only while dirtyAll is false. An empty rectangle adds nothing to a Union, so the area
    // can grow from empty after each flush.
    Rect dirtyArea;
    bool outlineOn = false;
    Rect outline;
    void (*overlay)(cairo_t*) = nullptr; // the menu layers, above every window
    // The last window and the last port found in the lists, until one is disposed of: erasing
    // a large selection asks about the same window once per entity.
    const SysWindow* knownWindow = nullptr;
    const SysWindow* knownPort = nullptr;
};

State& S() {
    static State state;
    return state;
}

// Rectangles that do not overlap would give inverted edges; they come back as the default Rect, so
// callers need only test for empty.
Rect Intersect(const Rect& a, const Rect& b) {
    Rect r;
    r.left = std::max(a.left, b.left);
    r.top = std::max(a.top, b.top);
    r.right = std::min(a.right, b.right);
    r.bottom = std::min(a.bottom, b.bottom);
    if (SYS_EmptyRect(r)) r = Rect();
    return r;
}

Rect Union(const Rect& a, const Rect& b) {
    if (SYS_EmptyRect(a)) return b;
    if (SYS_EmptyRect(b)) return a;
    Rect r;
    r.left = std::min(a.left, b.left);
    r.top = std::min(a.top, b.top);
    r.right = std::max(a.right, b.right);
    r.bottom = std::max(a.bottom, b.bottom);
    return r;
}

Rect LocalContent(const SysWindow* w) {
    Rect r;
    r.right = SYS_RectWidth(w->content);
    r.bottom = SYS_RectHeight(w->content);
    return r;
}

void SetColor(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
}

// A new surface for the window's current size; the old content is kept where it still fits and
// the rest takes the background colour.
void RemakeSurface(SysWindow* w) {
    // The surface covers the frame as well as the content, and the translation lets global
    // coordinates draw on it. Its sides are at least 1 pixel, so a window with no area still gets
    // a surface.
    const Rect outer = WM_OuterRect(w);
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, int(SYS_RectWidth(outer))),
                                   std::max(1, int(SYS_RectHeight(outer))));
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, -outer.left, -outer.top);
    cairo_set_source_rgb(cr, w->backColor[0] / 65535.0, w->backColor[1] / 65535.0,
                         w->backColor[2] / 65535.0);
    cairo_rectangle(cr, w->content.left, w->content.top, SYS_RectWidth(w->content),
                    SYS_RectHeight(w->content));
    cairo_fill(cr);
    cairo_destroy(cr);
    // A surface still attached is dropped without being copied. WM_SizeWindow therefore detaches
    // the old one before calling and copies its pixels itself.
    if (w->surface) {
        cairo_surface_destroy(w->surface);
    }
    w->surface = surface;
    WM_PaintFrame(w);
}

// Where a window of that layer goes in the front-to-back order: at the front of its layer, or
// at its back.
std::vector<SysWindow*>::iterator LayerPlace(SysLayer layer, bool front) {
    std::vector<SysWindow*>& order = S().order;
    // With layers 2, 2, 1, 1 from the front, a window of layer 1 goes to index 2 for the front of
    // its layer and to index 4, the end, for the back.
    return std::find_if(order.begin(), order.end(), [layer, front](const SysWindow* other) {
        return front ? other->layer <= layer : other->layer < layer;
    });
}

void Raise(SysWindow* w) {
    State& s = S();
    auto it = std::find(s.order.begin(), s.order.end(), w);
    if (it == s.order.end()) return;
    // Kept as an index because the erase invalidates the iterator. The new place is searched in
    // the list without w, so an equal index means that the order did not change and nothing needs
    // repainting.
    const auto before = it - s.order.begin();
    s.order.erase(it);
    const auto place = s.order.insert(LayerPlace(w->layer, true), w);
    if (place - s.order.begin() != before) WM_MarkScreenDirty();
}

// Composes the screen image within `area`, or whole when it is empty or the image is new;
// answers the part composed.
Rect Compose(Rect area) {
    State& s = S();
    short width = 0;
    short height = 0;
    SYS_GetScreenPixels(&width, &height);
    // Composed where the backend shows it when it can: a screen-sized image less to hold.
    uint32_t* pixels = nullptr;
    int stride = 0;
    SysBackend* backend = SYS_Backend();
    if (!backend || !backend->ScreenTarget(width, height, &pixels, &stride)) pixels = nullptr;
    // The image is remade when the size, the backend's memory or its stride changed. A new image
    // holds nothing yet, so the area is emptied, which below means the whole screen. Destroying
    // the old surface leaves pixels supplied by the backend alone, since cairo does not own them.
    if (!s.screen || cairo_image_surface_get_width(s.screen) != width ||
        cairo_image_surface_get_height(s.screen) != height || pixels != s.screenPixels ||
        (pixels && cairo_image_surface_get_stride(s.screen) != stride)) {
        if (s.screen) cairo_surface_destroy(s.screen);
        s.screenPixels = pixels;
        s.screen =
            pixels ? cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                                         CAIRO_FORMAT_ARGB32, width, height, stride)
                   : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max<int>(1, width),
                                                std::max<int>(1, height));
        area = Rect();
    }
    Rect whole;
    whole.right = static_cast<short>(cairo_image_surface_get_width(s.screen));
    whole.bottom = static_cast<short>(cairo_image_surface_get_height(s.screen));
    area = SYS_EmptyRect(area) ? whole : Intersect(area, whole);
    cairo_t* cr = cairo_create(s.screen);
    cairo_rectangle(cr, area.left, area.top, SYS_RectWidth(area), SYS_RectHeight(area));
    cairo_clip(cr);
    SetColor(cr, kWMDesktop);
    cairo_paint(cr);
    // Walks the order backwards so that front windows paint over those behind. The clip set above
    // keeps every layer, the overlay and outline included, inside the area being composed.
    for (auto it = s.order.rbegin(); it != s.order.rend(); ++it) {
        SysWindow* w = *it;
        if (!w->visible || !w->surface) continue;
        const Rect outer = WM_OuterRect(w);
        cairo_set_source_surface(cr, w->surface, outer.left, outer.top);
        cairo_paint(cr);
    }
    if (s.overlay) s.overlay(cr);
    if (s.outlineOn) {
        cairo_set_line_width(cr, 1.0);
        // The outline is stroked twice along the same path: black dashes of 3 pixels, then white
        // ones shifted by 3 to fill the gaps, so it shows on dark and light ground alike. The
        // half-pixel offset puts the line on pixel centres.
        const double dash[] = {3.0, 3.0};
        cairo_set_dash(cr, dash, 2, 0);
        SetColor(cr, 0x000000);
        cairo_rectangle(cr, s.outline.left + 0.5, s.outline.top + 0.5,
                        SYS_RectWidth(s.outline) - 1.0, SYS_RectHeight(s.outline) - 1.0);
        cairo_stroke_preserve(cr);
        cairo_set_dash(cr, dash, 2, 3.0);
        SetColor(cr, 0xFFFFFF);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(s.screen);
    return area;
}

// A part of the screen (global) changed; the next flush composes and shows it.
void MarkAreaDirty(const Rect& area) {
    State& s = S();
    if (!s.dirtyAll) s.dirtyArea = Union(s.dirtyArea, area);
    s.dirty = true;
}

// What a window's own drawing changes on the screen: its frame and content, where it stands.
void MarkWindowDirty(SysWindow* w) {
    MarkAreaDirty(WM_OuterRect(w));
}

// The right and bottom edges are exclusive, so with bounds 0 to 100 the largest coordinate is 99.
// Empty bounds mean no limit, and returning early also keeps the clamp from getting a maximum
// below its minimum.
Point Clamp(Point p, const Rect& bounds) {
    if (SYS_EmptyRect(bounds)) return p;
    p.h = std::clamp<short>(p.h, bounds.left, static_cast<short>(bounds.right - 1));
    p.v = std::clamp<short>(p.v, bounds.top, static_cast<short>(bounds.bottom - 1));
    return p;
}

} // namespace

namespace {

// Gives the port a slot of the handle table.
void TakeSlot(SysWindow* w) {
    // The low 16 bits of a handle hold the slot plus 1 and the high 16 bits its generation, so no
    // handle is 0. The first window gets 0x00010001; when its slot is reused the handle is
    // 0x00020001 and the old one no longer matches. The generation skips 0 when it wraps, and the
    // slot plus 1 must fit in 16 bits.
    State& s = S();
    std::size_t slot = 0;
    while (slot < s.slots.size() && s.slots[slot])
        ++slot;
    if (slot == s.slots.size()) {
        s.slots.push_back(nullptr);
        s.generations.push_back(0);
    }
    s.slots[slot] = w;
    s.generations[slot] = static_cast<uint16_t>(s.generations[slot] + 1);
    if (s.generations[slot] == 0) s.generations[slot] = 1;
    w->handle = (uint32_t(s.generations[slot]) << 16) | uint32_t(slot + 1);
}

} // namespace

SysWindow* WM_NewWindow(const Rect& content, short procID, bool visible, bool front, bool goAway,
                        void* refCon, int refConKind) {
    State& s = S();
    auto* w = new SysWindow;
    TakeSlot(w);
    w->procID = procID;
    w->style = SYS_FrameStyleOf(procID);
    w->content = content;
    // Inverted edges collapse to a zero size, so later code can count on right not below left and
    // bottom not below top.
    if (w->content.right < w->content.left) w->content.right = w->content.left;
    if (w->content.bottom < w->content.top) w->content.bottom = w->content.top;
    w->goAway = goAway;
    w->refCon = refCon;
    w->refConKind = refConKind;
    w->clip = LocalContent(w);
    w->layer = w->style.kind == SysFrameKind::Floating ? SysLayer::Floating : SysLayer::Document;
    // The window must be in the order before WM_ShowWindow, which ignores a pointer that
    // WM_IsWindow does not find. The style must be known before the surface is made, as it sets
    // the size of the frame.
    s.order.insert(LayerPlace(w->layer, front), w);
    RemakeSurface(w);
    if (visible) WM_ShowWindow(w);
    return w;
}

// A port with no frame and no place on the screen: it takes a handle and can be drawn on, but it
// is kept out of the order, so WM_IsWindow denies it and drawing on it marks nothing dirty. It
// starts white and is released with WM_DisposeWindow.
SysWindow* WM_NewOffscreen(short width, short height) {
    if (width <= 0 || height <= 0) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    auto* w = new SysWindow;
    TakeSlot(w);
    w->style.kind = SysFrameKind::None;
    w->content.right = width;
    w->content.bottom = height;
    w->clip = w->content;
    w->offscreen = true;
    w->goAway = false;
    w->surface = surface;
    S().offscreens.push_back(w);
    return w;
}

// Compares addresses and never reads through the pointer, so it may be asked about a window
// already disposed of.
bool WM_IsPort(const SysWindow* p) {
    if (!p) return false;
    State& s = S();
    if (p == s.knownPort) return true;
    const bool port = WM_IsWindow(p) ||
                      std::find(s.offscreens.begin(), s.offscreens.end(), p) != s.offscreens.end();
    if (port) s.knownPort = p;
    return port;
}

void WM_DisposeWindow(SysWindow* w) {
    if (!WM_IsPort(w)) return;
    State& s = S();
    // Must follow the WM_IsPort check, which itself stores w in these caches. Left in place, they
    // would go on vouching for a deleted window.
    s.knownWindow = s.knownPort = nullptr;
    if (w->offscreen)
        s.offscreens.erase(std::find(s.offscreens.begin(), s.offscreens.end(), w));
    else
        s.order.erase(std::find(s.order.begin(), s.order.end(), w));
    // The low half of the handle is the slot plus 1. Only the entry is cleared; the generation
    // stays, so TakeSlot gives the next user of the slot a different handle. The refCon is not
    // freed, as it belongs to the caller.
    s.slots[(w->handle & 0xFFFF) - 1] = nullptr;
    if (s.port == w) s.port = nullptr;
    if (w->visible) WM_MarkScreenDirty();
    if (w->surface) cairo_surface_destroy(w->surface);
    delete w;
}

bool WM_IsWindow(const SysWindow* w) {
    if (!w) return false;
    State& s = S();
    if (w == s.knownWindow) return true;
    const bool window = std::find(s.order.begin(), s.order.end(), w) != s.order.end();
    if (window) s.knownWindow = w;
    return window;
}

SysWindow* WM_FromHandle(uint32_t handle) {
    const State& s = S();
    const uint32_t slot = handle & 0xFFFF;
    if (slot == 0 || slot > s.slots.size()) return nullptr;
    SysWindow* w = s.slots[slot - 1];
    // The full handle is compared, not just the slot, so a handle from before the slot was reused
    // answers null.
    return w && w->handle == handle ? w : nullptr;
}

// This is the live list: raising, creating or disposing of a window while walking it invalidates
// the iterators.
const std::vector<SysWindow*>& WM_Windows() {
    return S().order;
}

SysWindow* WM_FrontWindow() {
    for (SysWindow* w : S().order)
        if (w->visible) return w;
    return nullptr;
}

void WM_Reset() {
    State& s = S();
    // Each disposal removes the front entry, so the loops end. Afterwards all window pointers held
    // elsewhere are dead, including those in the id table of sys_windows.cpp, which
    // SYS_InitWindows empties.
    while (!s.order.empty())
        WM_DisposeWindow(s.order.front());
    while (!s.offscreens.empty())
        WM_DisposeWindow(s.offscreens.front());
    // The generations stay, so that a handle kept from before names no new window.
    for (SysWindow*& slot : s.slots)
        slot = nullptr;
    s.port = nullptr;
    s.outlineOn = false;
    if (s.screen) cairo_surface_destroy(s.screen);
    s.screen = nullptr;
    s.screenPixels = nullptr;
    s.dirty = true;
    s.dirtyAll = true;
}

void WM_MoveWindow(SysWindow* w, short h, short v, bool front) {
    if (!WM_IsWindow(w)) return;
    const short dh = static_cast<short>(h - w->content.left);
    const short dv = static_cast<short>(v - w->content.top);
    if (dh != 0 || dv != 0) {
        w->content.left = h;
        w->content.top = v;
        w->content.right = static_cast<short>(w->content.right + dh);
        w->content.bottom = static_cast<short>(w->content.bottom + dv);
        // The whole screen is marked, since the place the window left must be composed again as
        // well as the one it took.
        if (w->visible) WM_MarkScreenDirty();
    }
    if (front) Raise(w);
}

void WM_SizeWindow(SysWindow* w, short width, short height, bool update) {
    if (!WM_IsWindow(w)) return;
    width = std::max<short>(width, 0);
    height = std::max<short>(height, 0);
    if (width == SYS_RectWidth(w->content) && height == SYS_RectHeight(w->content)) return;
    const Rect oldContent = w->content;
    // The old surface and its outer rectangle are taken before the content changes, because both
    // are needed to copy the pixels afterwards.
    cairo_surface_t* old = w->surface;
    const Rect oldOuter = WM_OuterRect(w);
    w->surface = nullptr;
    w->content.right = static_cast<short>(w->content.left + width);
    w->content.bottom = static_cast<short>(w->content.top + height);
    RemakeSurface(w);
    if (old) {
        // Keep what the content showed.
        const Rect outer = WM_OuterRect(w);
        cairo_t* cr = cairo_create(w->surface);
        cairo_translate(cr, -outer.left, -outer.top);
        // Only content present in both sizes is copied; without the clip the old frame would
        // overwrite the new one. Going from 200 by 100 to 300 by 80 keeps 200 by 80, and the 100
        // new columns hold the background colour.
        const Rect kept = Intersect(oldContent, w->content);
        cairo_rectangle(cr, kept.left, kept.top, SYS_RectWidth(kept), SYS_RectHeight(kept));
        cairo_clip(cr);
        cairo_set_source_surface(cr, old, oldOuter.left, oldOuter.top);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(old);
    }
    // Any narrower clip is lost with a change of size, so a caller that relies on one must set it
    // again.
    w->clip = LocalContent(w);
    if (w->hasInvalid) w->invalid = Intersect(w->invalid, LocalContent(w));
    if (update) WM_InvalRect(w, LocalContent(w));
    if (w->visible) WM_MarkScreenDirty();
}

void WM_ShowWindow(SysWindow* w) {
    if (!WM_IsWindow(w) || w->visible) return;
    w->visible = true;
    // The whole content is marked for update, so WM_NextUpdate will offer the window. Its place in
    // the order does not change.
    WM_InvalRect(w, LocalContent(w));
    WM_MarkScreenDirty();
}

void WM_HideWindow(SysWindow* w) {
    if (!WM_IsWindow(w) || !w->visible) return;
    w->visible = false;
    WM_MarkScreenDirty();
}

void WM_BringToFront(SysWindow* w) {
    if (WM_IsWindow(w)) Raise(w);
}

namespace {

// What a window must keep visible: its content and its title strip (the plain borders around
// them may lie under a neighbour's).
Rect Body(const SysWindow* w) {
    Rect r = w->content;
    const Rect strip = WM_StripRect(w);
    // Only the left and top are widened, as the strip stands on one of those two sides.
    if (!SYS_EmptyRect(strip)) {
        r.left = std::min(r.left, strip.left);
        r.top = std::min(r.top, strip.top);
    }
    return r;
}

// Edges that only touch do not meet: a rectangle ending at 100 and one starting at 100 are apart.
bool Meet(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

Rect Moved(Rect r, int dh, int dv) {
    return SYS_MakeRect(r.left + dh, r.top + dv, r.right + dh, r.bottom + dv);
}

} // namespace

Point WM_FreePlace(const SysWindow* w, Point preferred, const Rect& area) {
    if (!WM_IsWindow(w)) return preferred;
    constexpr int kGap = 2;
    std::vector<const SysWindow*> others;
    for (const SysWindow* o : S().order)
        if (o != w && o->visible && o->layer == SysLayer::Floating) others.push_back(o);
    // The window's rectangles with its content's top-left at (h, v).
    auto at = [&](int h, int v, const Rect& r) {
        return Moved(r, h - w->content.left, v - w->content.top);
    };
    auto covers = [&](int h, int v) {
        const Rect body = at(h, v, Body(w));
        for (const SysWindow* o : others)
            if (Meet(body, Body(o))) return true;
        return false;
    };
    // A preferred place that covers nothing is taken as it is, without a check against the area;
    // SYS_PalettePlace slides the point inside first.
    if (!covers(preferred.h, preferred.v)) return preferred;
    const Rect outer = WM_OuterRect(w);
    const int dl = w->content.left - outer.left, dt = w->content.top - outer.top;
    const int ow = outer.right - outer.left, oh = outer.bottom - outer.top;
    // Content top-left corners beside, below, before and above each window, the frames 2 pixels
    // apart, lined up with that window or with the area's edges; and the area's corners.
    std::vector<int> xs{area.left, area.right - ow}, ys{area.top, area.bottom - oh};
    for (const SysWindow* o : others) {
        const Rect r = WM_OuterRect(o);
        xs.insert(xs.end(), {r.right + kGap, r.left - kGap - ow, r.left, r.right - ow});
        ys.insert(ys.end(), {r.bottom + kGap, r.top - kGap - oh, r.top, r.bottom - oh});
    }
    std::vector<std::pair<int, int>> corners;
    for (int x : xs)
        for (int y : ys)
            corners.emplace_back(x + dl, y + dt);
    long best = -1;
    Point place = preferred;
    for (auto [h, v] : corners) {
        const Rect o = at(h, v, outer);
        if (o.left < area.left || o.top < area.top || o.right > area.right ||
            o.bottom > area.bottom || covers(h, v))
            continue;
        const long dx = h - preferred.h, dy = v - preferred.v;
        const long d = dx * dx + dy * dy;
        // Squared distances are enough for comparing, and among equals the first one found stays.
        // If no corner fits, place is still the preferred point, overlap and all.
        if (best >= 0 && d >= best) continue;
        best = d;
        place.h = static_cast<short>(h);
        place.v = static_cast<short>(v);
    }
    return place;
}

void WM_SetLayer(SysWindow* w, SysLayer layer) {
    if (!WM_IsWindow(w)) return;
    // Set before Raise, which reads the layer to find the new place; the window ends up at the
    // front of its new layer.
    w->layer = layer;
    Raise(w);
}

// Brings the window to the front of its own layer only and does not show it if it is hidden.
void WM_SelectWindow(SysWindow* w) {
    if (!WM_IsWindow(w)) return;
    Raise(w);
    // Floating windows keep their highlight; another window of the same kind loses its own.
    if (w->style.kind != SysFrameKind::Floating)
        for (SysWindow* other : S().order)
            if (other != w && other->hilited && other->style.kind == w->style.kind)
                WM_HiliteWindow(other, false);
    WM_HiliteWindow(w, true);
}

void WM_HiliteWindow(SysWindow* w, bool on) {
    if (!WM_IsWindow(w) || w->hilited == on) return;
    w->hilited = on;
    WM_DrawFrame(w);
}

void WM_SetTitle(SysWindow* w, const std::string& utf8) {
    if (!WM_IsWindow(w)) return;
    w->title = utf8;
    WM_DrawFrame(w);
}

// The menu bar wins over windows across the full width of the screen, and after it the frontmost
// visible window under the point decides. found stays null for the menu bar and the desktop. The
// content is tested before the frame's boxes, and a plain window's border counts as content.
short WM_FindWindow(Point p, SysWindow** found) {
    if (found) *found = nullptr;
    if (p.v >= 0 && p.v < SYS_MenuBarHeight()) return kPartMenuBar;
    for (SysWindow* w : S().order) {
        if (!w->visible || !SYS_PtInRect(p, WM_OuterRect(w))) continue;
        if (found) *found = w;
        if (SYS_PtInRect(p, w->content))
            return SYS_PtInRect(p, WM_GrowBoxRect(w)) ? kPartGrow : kPartContent;
        if (w->style.kind == SysFrameKind::Plain) return kPartContent;
        if (SYS_PtInRect(p, WM_CloseBoxRect(w))) return kPartGoAway;
        if (SYS_PtInRect(p, WM_ZoomBoxRect(w))) return kPartZoomOut;
        return kPartDrag;
    }
    return kPartDesk;
}

void WM_InvalRect(SysWindow* w, const Rect& local) {
    if (!WM_IsWindow(w)) return;
    const Rect r = Intersect(local, LocalContent(w));
    if (SYS_EmptyRect(r)) return;
    // Only one bounding rectangle is kept: marking (0, 0) to (10, 10) and then (90, 90) to (100,
    // 100) leaves all of (0, 0) to (100, 100) to update.
    w->invalid = w->hasInvalid ? Union(w->invalid, r) : r;
    w->hasInvalid = true;
}

void WM_ValidRect(SysWindow* w, const Rect& local) {
    if (!WM_IsWindow(w) || !w->hasInvalid) return;
    const Rect r = Intersect(local, w->invalid);
    // A bounding rectangle can only shrink when the validated part covers it on a side.
    if (r.left == w->invalid.left && r.right == w->invalid.right) {
        if (r.top == w->invalid.top)
            w->invalid.top = r.bottom;
        else if (r.bottom == w->invalid.bottom)
            w->invalid.bottom = r.top;
    } else if (r.top == w->invalid.top && r.bottom == w->invalid.bottom) {
        if (r.left == w->invalid.left)
            w->invalid.left = r.right;
        else if (r.right == w->invalid.right)
            w->invalid.right = r.left;
    }
    if (SYS_EmptyRect(w->invalid)) w->hasInvalid = false;
}

SysWindow* WM_NextUpdate() {
    for (SysWindow* w : S().order)
        if (w->visible && w->hasInvalid) return w;
    return nullptr;
}

// Moves the invalid area into updateRect, to which drawing is limited until WM_EndUpdate. Clearing
// it at once lets areas marked during the update collect for the next one, and stops WM_NextUpdate
// from offering the same window again. With nothing invalid, updateRect is empty and drawing has
// no effect.
void WM_BeginUpdate(SysWindow* w) {
    if (!WM_IsWindow(w)) return;
    w->updating = true;
    w->updateRect = w->hasInvalid ? w->invalid : Rect();
    w->hasInvalid = false;
    w->invalid = Rect();
}

void WM_EndUpdate(SysWindow* w) {
    if (!WM_IsWindow(w)) return;
    w->updating = false;
}

void WM_SetPort(SysWindow* w) {
    // A pointer that is neither a window nor an offscreen port clears the current port rather than
    // keeping the previous one.
    S().port = WM_IsPort(w) ? w : nullptr;
}

SysWindow* WM_GetPort() {
    return S().port;
}

namespace {

Rect DrawClip(const SysWindow* w) {
    // An empty clip means the whole content, whereas an empty updateRect during an update means
    // nothing at all.
    Rect clip = Intersect(LocalContent(w), SYS_EmptyRect(w->clip) ? LocalContent(w) : w->clip);
    if (w->updating) clip = Intersect(clip, w->updateRect);
    return clip;
}

} // namespace

// The context has its origin at the content's top-left, past the frame, and is clipped by
// DrawClip. Null for a bad port, so callers must test it; WM_EndDraw destroys the context and
// accepts null.
cairo_t* WM_BeginDraw(SysWindow* w) {
    if (!WM_IsPort(w) || !w->surface) return nullptr;
    const SysFrameInsets in =
        SYS_FrameInsetsOf(w->style, SYS_RectWidth(w->content), SYS_RectHeight(w->content));
    cairo_t* cr = cairo_create(w->surface);
    cairo_translate(cr, in.left, in.top);
    const Rect clip = DrawClip(w);
    cairo_rectangle(cr, clip.left, clip.top, SYS_RectWidth(clip), SYS_RectHeight(clip));
    cairo_clip(cr);
    return cr;
}

void WM_EndDraw(SysWindow* w, cairo_t* cr) {
    if (cr) cairo_destroy(cr);
    if (WM_IsWindow(w) && w->visible) MarkWindowDirty(w);
}

bool WM_BeginPixels(SysWindow* w, SysPortPixels* out) {
    if (!WM_IsPort(w) || !w->surface || !out) return false;
    // cairo must finish pending drawing before the pixels are touched directly, and must be told
    // afterwards, which WM_EndPixels and WM_EndPixelsIn do.
    cairo_surface_flush(w->surface);
    const SysFrameInsets in =
        SYS_FrameInsetsOf(w->style, SYS_RectWidth(w->content), SYS_RectHeight(w->content));
    out->data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(w->surface));
    // Counted in 32-bit pixels, not bytes: a row of 824 bytes gives 206. Content pixel (x, y) is
    // at data[(originY + y) * stride + originX + x]. The clip is only reported, so the caller has
    // to keep to it.
    out->stride = cairo_image_surface_get_stride(w->surface) / 4;
    out->originX = in.left;
    out->originY = in.top;
    out->clip = DrawClip(w);
    return out->data != nullptr;
}

void WM_EndPixels(SysWindow* w) {
    if (!WM_IsPort(w) || !w->surface) return;
    cairo_surface_mark_dirty(w->surface);
    if (WM_IsWindow(w) && w->visible) MarkWindowDirty(w);
}

void WM_EndPixelsIn(SysWindow* w, const Rect& drawn) {
    if (!WM_IsPort(w) || !w->surface) return;
    cairo_surface_mark_dirty(w->surface);
    if (!WM_IsWindow(w) || !w->visible) return;
    const Rect outer = WM_OuterRect(w);
    const SysFrameInsets in =
        SYS_FrameInsetsOf(w->style, SYS_RectWidth(w->content), SYS_RectHeight(w->content));
    // Turns the local rectangle into a screen one: with the frame at 100 and a left inset of 6,
    // local columns 10 to 20 become 116 to 126. Only that part is composed at the next flush,
    // unless more is already marked.
    const short dx = static_cast<short>(outer.left + in.left);
    const short dy = static_cast<short>(outer.top + in.top);
    const Rect area = Intersect(
        SYS_MakeRect(drawn.left + dx, drawn.top + dy, drawn.right + dx, drawn.bottom + dy), outer);
    if (!SYS_EmptyRect(area)) MarkAreaDirty(area);
}

void WM_DrawFrame(SysWindow* w) {
    if (!WM_IsWindow(w)) return;
    WM_PaintFrame(w);
    if (w->visible) MarkWindowDirty(w);
}

void WM_DrawControls(SysWindow* w) {
    if (!WM_IsWindow(w)) return;
    WM_PaintControls(w);
    // The bars' frames meet in the grow box's frame: the pixel where they meet is the box's.
    WM_PaintGrowIcon(w);
    if (w->visible) MarkWindowDirty(w);
}

void WM_DrawGrowIcon(SysWindow* w) {
    if (!WM_IsWindow(w)) return;
    WM_PaintGrowIcon(w);
    if (w->visible) MarkWindowDirty(w);
}

// The screen image itself is replaced at the next flush, when Compose finds that the size differs.
void WM_ScreenResized(short width, short height) {
    SYS_SetScreenSize(width, height);
    WM_MarkScreenDirty();
}

void WM_MarkScreenDirty() {
    S().dirty = true;
    S().dirtyAll = true;
}

// The painter runs during every composition, in screen coordinates and clipped to the part being
// composed; null removes it.
void WM_SetOverlayPainter(void (*painter)(cairo_t* cr)) {
    S().overlay = painter;
    WM_MarkScreenDirty();
}

void WM_Flush() {
    State& s = S();
    if (!s.dirty) return;
    s.dirty = false;
    // Compose reads an empty area as the whole screen. The area it answers is the one to present,
    // since a remade image widens a partial request to everything.
    const Rect area = Compose(s.dirtyAll ? Rect() : s.dirtyArea);
    s.dirtyAll = false;
    s.dirtyArea = Rect();
    if (SysBackend* backend = SYS_Backend())
        backend->PresentArea(
            reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s.screen)),
            cairo_image_surface_get_width(s.screen), cairo_image_surface_get_height(s.screen),
            cairo_image_surface_get_stride(s.screen), area.left, area.top, SYS_RectWidth(area),
            SYS_RectHeight(area));
}

bool WM_ScreenPixels(std::vector<uint32_t>* argb, int* width, int* height) {
    State& s = S();
    // An image composed in the backend's memory is the backend's only while its memory stays.
    if (s.screenPixels) {
        uint32_t* pixels = nullptr;
        int stride = 0;
        SysBackend* backend = SYS_Backend();
        // If the backend has withdrawn or replaced the memory, the image may no longer be read;
        // marking everything dirty makes the flush below compose it anew before the copy.
        if (!backend ||
            !backend->ScreenTarget(cairo_image_surface_get_width(s.screen),
                                   cairo_image_surface_get_height(s.screen), &pixels, &stride) ||
            pixels != s.screenPixels) {
            s.dirty = true;
            s.dirtyAll = true;
        }
    }
    if (s.dirty || !s.screen) {
        // WM_Flush returns at once when nothing is dirty, so a missing image has to be marked to
        // get made.
        s.dirty = true;
        if (!s.screen) s.dirtyAll = true;
        WM_Flush();
    }
    if (!s.screen) return false;
    const int w = cairo_image_surface_get_width(s.screen);
    const int h = cairo_image_surface_get_height(s.screen);
    const int stride = cairo_image_surface_get_stride(s.screen);
    const unsigned char* data = cairo_image_surface_get_data(s.screen);
    argb->resize(std::size_t(w) * h);
    // Copied row by row because the stride may exceed the width times 4; the result has no padding
    // between rows.
    for (int y = 0; y < h; ++y)
        std::memcpy(&(*argb)[std::size_t(y) * w], data + std::size_t(y) * stride,
                    std::size_t(w) * 4);
    *width = w;
    *height = h;
    return true;
}

bool WM_DragWindow(SysWindow* w, Point start, const Rect& bounds) {
    SysEventSource* source = SYS_EventSource();
    if (!WM_IsWindow(w) || !source) return false;
    const short left = w->content.left;
    const short top = w->content.top;
    auto follow = [&](Point p) {
        p = Clamp(p, bounds);
        // Each position is worked out from where the drag began, not from the last step, so
        // clamping leaves no drift. With left 100 and start.h 150, a mouse at 180 puts the window
        // at 130.
        WM_MoveWindow(w, static_cast<short>(left + p.h - start.h),
                      static_cast<short>(top + p.v - start.v), false);
        WM_Flush();
    };
    while (source->StillDown())
        follow(source->Mouse());
    // One more sample after the release, so that the window ends where the button was let go.
    follow(source->Mouse());
    return w->content.left != left || w->content.top != top;
}

bool WM_GrowWindow(SysWindow* w, Point start, const Rect& limits, short* width, short* height) {
    SysEventSource* source = SYS_EventSource();
    if (!WM_IsWindow(w) || !source) return false;
    const short w0 = SYS_RectWidth(w->content);
    const short h0 = SYS_RectHeight(w->content);
    short newW = w0;
    short newH = h0;
    State& s = S();
    auto follow = [&](Point p) {
        // limits is not a place on the screen: left and right are the smallest and largest width,
        // top and bottom the smallest and largest height. A width of 300 dragged 50 to the right
        // gives 350, or 320 when limits.right is 320.
        newW = std::clamp<int>(w0 + p.h - start.h, limits.left, limits.right);
        newH = std::clamp<int>(h0 + p.v - start.v, limits.top, limits.bottom);
        Rect outline = w->content;
        outline.right = static_cast<short>(outline.left + newW);
        outline.bottom = static_cast<short>(outline.top + newH);
        s.outline = outline;
        s.outlineOn = true;
        WM_MarkScreenDirty();
        WM_Flush();
    };
    while (source->StillDown())
        follow(source->Mouse());
    follow(source->Mouse());
    s.outlineOn = false;
    WM_MarkScreenDirty();
    // The window itself is not resized; the caller passes the new size to WM_SizeWindow. On false,
    // width and height are left untouched.
    if (newW == w0 && newH == h0) return false;
    if (width) *width = newW;
    if (height) *height = newH;
    return true;
}

bool WM_TrackBox(SysWindow* w, Point start, short part) {
    SysEventSource* source = SYS_EventSource();
    if (!WM_IsWindow(w) || !source) return false;
    const Rect box = part == kPartGoAway ? WM_CloseBoxRect(w) : WM_ZoomBoxRect(w);
    auto show = [&](Point p) {
        const short pressed = SYS_PtInRect(p, box) ? part : 0;
        // Repaints only when the mouse crosses the edge of the box, not on every sample.
        if (pressed != w->pressedBox) {
            w->pressedBox = pressed;
            WM_DrawFrame(w);
            WM_Flush();
        }
    };
    show(start);
    while (source->StillDown())
        show(source->Mouse());
    // The place of the release decides, so sliding out of the box before letting go cancels. The
    // box is drawn unpressed either way, and that shows at the next flush.
    const bool inside = SYS_PtInRect(source->Mouse(), box);
    w->pressedBox = 0;
    WM_DrawFrame(w);
    return inside;
}
