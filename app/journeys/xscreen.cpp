// The screen read from the X server with XGetImage and input sent with the X test extension.
#include "app/journeys/xscreen.h"

#include "platform/system/sys_screenshot.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <thread>

using namespace std::chrono_literals;

// Right and bottom edges are left out, so rectangles that only touch share nothing: {0,0,10,10}
// and {10,0,5,5} give x0 = 10 and x1 = 10, hence an empty result. Without overlap the result is
// all zeros, never a negative size.
Rect Rect::Intersect(const Rect& o) const {
    const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const int x1 = std::min(Right(), o.Right()), y1 = std::min(Bottom(), o.Bottom());
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

std::string Rect::Text() const {
    std::ostringstream s;
    s << w << "x" << h << "+" << x << "+" << y;
    return s.str();
}

int Shot::Count(const Rect& r, const std::function<bool(uint32_t)>& match) const {
    // Clipping first keeps the count to real pixels; At answers white outside the picture, which a
    // matcher for white would otherwise count.
    const Rect a = r.Intersect(area_);
    int n = 0;
    for (int y = a.y; y < a.Bottom(); ++y)
        for (int x = a.x; x < a.Right(); ++x)
            n += match(At(x, y)) ? 1 : 0;
    return n;
}

Rect Shot::Bounds(const Rect& r, const std::function<bool(uint32_t)>& match) const {
    const Rect a = r.Intersect(area_);
    // The box starts inside out, so the first match sets all four sides. With no match x1 stays
    // left of x0, which is how emptiness is told below.
    int x0 = a.Right(), y0 = a.Bottom(), x1 = a.x - 1, y1 = a.y - 1;
    for (int y = a.y; y < a.Bottom(); ++y)
        for (int x = a.x; x < a.Right(); ++x)
            if (match(At(x, y))) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < x0) return {};
    // x1 and y1 are the last matching pixels themselves, hence the + 1: matches from 5 to 9 give a
    // width of 5.
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

int Shot::Colours(const Rect& r, int cap) const {
    const Rect a = r.Intersect(area_);
    std::set<uint32_t> seen;
    // The cap is tested only between rows, so one row can push the set past it; the min at the end
    // brings the answer back to the cap.
    for (int y = a.y; y < a.Bottom() && static_cast<int>(seen.size()) < cap; ++y)
        for (int x = a.x; x < a.Right(); ++x)
            seen.insert(At(x, y));
    return std::min(static_cast<int>(seen.size()), cap);
}

Rect Shot::Changed(const Shot& other, const Rect& r, int* count) const {
    // Only pixels that both pictures hold are compared. What lies in one alone does not count as a
    // difference, so SameAs says nothing about it.
    const Rect a = r.Intersect(area_).Intersect(other.area_);
    int n = 0;
    int x0 = a.Right(), y0 = a.Bottom(), x1 = a.x - 1, y1 = a.y - 1;
    for (int y = a.y; y < a.Bottom(); ++y)
        for (int x = a.x; x < a.Right(); ++x)
            if (At(x, y) != other.At(x, y)) {
                ++n;
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    // Written before the empty return, so the caller gets 0 when nothing differs.
    if (count) *count = n;
    if (x1 < x0) return {};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

Shot Shot::Crop(const Rect& r) const {
    const Rect a = r.Intersect(area_);
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(a.w) * std::max(a.h, 0));
    for (int y = a.y; y < a.Bottom(); ++y)
        for (int x = a.x; x < a.Right(); ++x)
            pixels.push_back(At(x, y));
    // The clipped area goes along with the pixels, so the cropped picture is still read in screen
    // coordinates.
    return Shot(a, std::move(pixels));
}

std::vector<std::pair<int, int>> Shot::Runs(int y, uint32_t colour, int length) const {
    std::vector<std::pair<int, int>> runs;
    int start = -1;
    // Goes one column past the picture, where `on` is forced false, so that a run reaching the
    // right edge is closed and recorded like the others.
    for (int x = area_.x; x <= area_.Right(); ++x) {
        const bool on = x < area_.Right() && At(x, y) == colour;
        if (on && start < 0) start = x;
        if (!on && start >= 0) {
            // x is already the first pixel after the run: colour on 5 to 9 is closed at x = 10 as
            // (5, 10), and kept when length is 5 or less.
            if (x - start >= length) runs.emplace_back(start, x);
            start = -1;
        }
    }
    return runs;
}

bool Shot::WritePNG(const std::string& path) const {
    if (!Valid()) return false;
    std::vector<uint32_t> argb(pixels_.size());
    // Pixels are kept as 0xRRGGBB with a zero top byte; filling it makes them opaque as ARGB.
    for (std::size_t i = 0; i < pixels_.size(); ++i)
        argb[i] = 0xFF000000u | pixels_[i];
    return SYS_WritePNG(path.c_str(), argb.data(), area_.w, area_.h);
}

XScreen::XScreen() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        problem_ = "DISPLAY is not set";
        return;
    }
    // A server that is still starting or resetting refuses connections for a moment.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!(display_ = XOpenDisplay(nullptr)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100ms);
    if (!display_) {
        problem_ = std::string("cannot open display ") + name;
        return;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    // From here a failure leaves the display open but ready_ false; the destructor still closes
    // it.
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        problem_ = "the display has no X test extension";
        return;
    }
    // The test's own input must not wait for anyone else's grab.
    XTestGrabControl(display_, True);
    width_ = DisplayWidth(display_, DefaultScreen(display_));
    height_ = DisplayHeight(display_, DefaultScreen(display_));
    // Set last, so that Ready() means both the extension and the screen size are there.
    ready_ = true;
}

XScreen::~XScreen() {
    if (display_) XCloseDisplay(display_);
}

void XScreen::Sync() const {
    // Waits until the server has processed the requests sent so far, and keeps queued events
    // (False). It does not wait for another program to react to the input; WaitFor and WaitStill
    // are for that.
    XSync(display_, False);
}

Shot XScreen::Grab(const Rect& wanted) const {
    // XGetImage fails with an X error for a rectangle reaching off the screen, so the request is
    // cut down to it first. The picture returned may thus be smaller than the one asked for.
    const Rect r = wanted.Intersect(Bounds());
    if (!ready_ || r.Empty()) return {};
    XImage* image =
        XGetImage(display_, DefaultRootWindow(display_), r.x, r.y, static_cast<unsigned>(r.w),
                  static_cast<unsigned>(r.h), AllPlanes, ZPixmap);
    if (!image) return {};
    std::vector<uint32_t> pixels(static_cast<std::size_t>(r.w) * r.h);
    // In this common layout a pixel's four bytes can be copied as they are; other layouts take the
    // slower way through XGetPixel and the masks.
    const bool plain = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                       image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
                       image->blue_mask == 0xFF;
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            uint32_t c = 0;
            if (plain) {
                std::memcpy(
                    &c, image->data + static_cast<std::size_t>(y) * image->bytes_per_line + 4 * x,
                    4);
                // The fourth byte is no part of the colour and must go, or comparisons with
                // 0xRRGGBB values would fail.
                c &= 0xFFFFFF;
            } else {
                const unsigned long p = XGetPixel(image, x, y);
                // Scales a channel of whatever depth to 0..255. With a red mask of 0xF800 the
                // shift is 11 and max is 31, so a raw 16 becomes 16 * 255 / 31 = 131. A zero mask
                // has to return early, as the search for its lowest set bit would not end.
                auto channel = [p](unsigned long mask) {
                    if (!mask) return 0u;
                    int shift = 0;
                    while (!((mask >> shift) & 1))
                        ++shift;
                    const unsigned long max = mask >> shift;
                    return static_cast<unsigned>(((p & mask) >> shift) * 255 / max);
                };
                c = channel(image->red_mask) << 16 | channel(image->green_mask) << 8 |
                    channel(image->blue_mask);
            }
            pixels[static_cast<std::size_t>(y) * r.w + x] = c;
        }
    XDestroyImage(image);
    return Shot(r, std::move(pixels));
}

void XScreen::Move(int x, int y) {
    // The -1 stands for the screen the pointer is on.
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    Sync();
}

void XScreen::Press(int button) {
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), True, CurrentTime);
    Sync();
}

void XScreen::Release(int button) {
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), False, CurrentTime);
    Sync();
}

void XScreen::Click(int x, int y, int button) {
    // Button events carry no position, so the pointer has to be in place before the press.
    Move(x, y);
    Press(button);
    // Held, and then left still, as briefly as a quick hand does: a press, a release and a
    // move in the same instant are no click a person makes.
    std::this_thread::sleep_for(60ms);
    Release(button);
    std::this_thread::sleep_for(100ms);
}

void XScreen::MoveInSteps(int fromX, int fromY, int toX, int toY, int steps) {
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing makes the last step land exactly on the target: from 0 to
        // 100 in 12 steps goes 8, 16, 25 and so on to 100. The starting point itself is not sent;
        // Drag moves there before pressing.
        Move(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
        // Paced like a hand, so that a tool tracking the drag sees the way and not one jump.
        std::this_thread::sleep_for(15ms);
    }
}

void XScreen::Drag(int fromX, int fromY, int toX, int toY, bool hold) {
    Move(fromX, fromY);
    Press();
    MoveInSteps(fromX, fromY, toX, toY);
    if (!hold) Release();
}

void XScreen::SendKey(unsigned long keysym, bool down) {
    const unsigned code = XKeysymToKeycode(display_, keysym);
    // A key the current keyboard mapping lacks is passed over silently, its press and its release
    // alike.
    if (!code) return;
    XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
    Sync();
}

namespace {

// The modifier keys named before the last '+' of a combination, and what follows them.
std::vector<unsigned long> Modifiers(const std::string& combination, std::string* rest) {
    std::vector<unsigned long> modifiers;
    *rest = combination;
    for (;;) {
        const std::size_t plus = rest->find('+');
        // A '+' at the very end is the key itself, not a separator: "ctrl++" gives the control key
        // and leaves "+" in `rest`.
        if (plus == std::string::npos || plus + 1 == rest->size()) break;
        const std::string m = rest->substr(0, plus);
        *rest = rest->substr(plus + 1);
        // Names are matched in lower case as written here; any other name before a '+' is dropped
        // without a word.
        if (m == "ctrl") modifiers.push_back(XK_Control_L);
        if (m == "shift") modifiers.push_back(XK_Shift_L);
        if (m == "alt") modifiers.push_back(XK_Alt_L);
    }
    return modifiers;
}

} // namespace

void XScreen::Key(const std::string& combination) {
    std::string rest;
    const std::vector<unsigned long> modifiers = Modifiers(combination, &rest);
    const KeySym key = XStringToKeysym(rest.c_str());
    // Modifiers go down in the order named and come up in reverse, so "ctrl+shift+z" holds both
    // around the whole press and release of z.
    for (unsigned long m : modifiers)
        SendKey(m, true);
    SendKey(key, true);
    SendKey(key, false);
    for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m)
        SendKey(*m, false);
}

void XScreen::Wheel(int notches, const std::string& held) {
    std::string rest;
    // Modifiers takes only names followed by a '+', so a dummy key is appended: "ctrl+alt" becomes
    // "ctrl+alt+wheel" and both count. What lands in `rest` is not used.
    const std::vector<unsigned long> modifiers = Modifiers(held + "+wheel", &rest);
    for (unsigned long m : modifiers)
        SendKey(m, true);
    // X gives the wheel as buttons 4 (away) and 5 (toward), a press and a release a notch.
    const unsigned button = notches > 0 ? 4 : 5;
    for (int i = 0; i < std::abs(notches); ++i) {
        XTestFakeButtonEvent(display_, button, True, CurrentTime);
        XTestFakeButtonEvent(display_, button, False, CurrentTime);
    }
    // One sync after the loop rather than one a notch, so that the notches reach the server as a
    // burst.
    Sync();
    for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m)
        SendKey(*m, false);
}

void XScreen::Type(const std::string& text) {
    for (char ch : text) {
        // Plain char may be signed; the cast keeps bytes above 0x7F from turning negative. Those
        // bytes, and control characters such as newline and tab, are skipped, so Return has to go
        // through Key.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c > 0x7E) continue;
        // Latin-1 keysyms are the characters themselves.
        const KeySym sym = c;
        const unsigned code = XKeysymToKeycode(display_, sym);
        if (!code) continue;
        // Compares with what the key gives without Shift: the key for 'A' gives 'a', so Shift is
        // held, while for 'a' they agree and it is not.
        const bool shifted = XkbKeycodeToKeysym(display_, static_cast<KeyCode>(code), 0, 0) != sym;
        if (shifted) SendKey(XK_Shift_L, true);
        SendKey(sym, true);
        SendKey(sym, false);
        if (shifted) SendKey(XK_Shift_L, false);
    }
}

bool XScreen::WaitFor(const std::function<bool(const Shot&)>& done,
                      std::chrono::milliseconds timeout, Shot* last, const Rect* r) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // A picture is taken and judged before the clock is looked at, so `done` is asked at least
        // once even with a timeout of zero.
        Shot shot = r ? Grab(*r) : Grab();
        const bool ok = done(shot);
        // Moved out only after `done` has seen it; `last` is filled on success and on timeout
        // alike.
        if (last) *last = std::move(shot);
        if (ok) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(40ms);
    }
}

bool XScreen::WaitStill(const Rect& r, std::chrono::milliseconds quiet,
                        std::chrono::milliseconds timeout, Shot* last) const {
    const auto start = std::chrono::steady_clock::now();
    Shot previous = Grab(r);
    // The time of the last change seen, restarted by each picture that differs from the one
    // before. With a quiet of 300 ms and the last change seen at 500 ms, the wait ends at the
    // first poll from 800 ms on.
    auto since = std::chrono::steady_clock::now();
    for (;;) {
        std::this_thread::sleep_for(60ms);
        Shot now = Grab(r);
        const auto t = std::chrono::steady_clock::now();
        if (!now.SameAs(previous, r)) {
            since = t;
            previous = std::move(now);
        }
        // Tested before the timeout, so an area that has become quiet by the same poll still
        // counts as still.
        if (t - since >= quiet) break;
        if (t - start > timeout) {
            if (last) *last = std::move(previous);
            return false;
        }
    }
    if (last) *last = std::move(previous);
    return true;
}

namespace {

// The strip rows of a title strip: extends row y up and down while column x0 keeps the colour.
constexpr uint32_t kStripActive = 0x3A62A4;
constexpr uint32_t kLayoutWhite = 0xFFFFFF;

// Only column x0 is followed up and down; the width is taken from the caller, x1 being left out.
// The colour at x0 must not be white, since At gives white outside the picture and the walk would
// then not stop at its edge.
Rect StripAround(const Shot& shot, int x0, int x1, int y) {
    const uint32_t c = shot.At(x0, y);
    int top = y, bottom = y;
    while (shot.At(x0, top - 1) == c)
        --top;
    while (shot.At(x0, bottom + 1) == c)
        ++bottom;
    return {x0, top, x1 - x0, bottom - top + 1};
}

} // namespace

Rect XSCREEN_DrawingTitle(const Shot& shot) {
    Rect best;
    const Rect& a = shot.Area();
    for (int y = std::max(a.y, 20); y < a.y + a.h / 2; ++y) {
        int first = -1, end = -1;
        // Text or buttons break the strip's colour into several runs, so a row is measured from
        // its first long run to the end of its last: (100, 300) and (420, 900) count as 800 wide.
        // Pieces under 100 pixels are ignored.
        for (auto [x0, x1] : shot.Runs(y, kStripActive, 100)) {
            if (first < 0) first = x0;
            end = x1;
        }
        if (first >= 0 && end - first > best.w) best = StripAround(shot, first, end, y);
    }
    // A strip narrower than 300 pixels is not taken for the drawing window's.
    return best.w >= 300 ? best : Rect{};
}

Rect XSCREEN_DrawingArea(const Shot& shot, int fromRight) {
    const Rect title = XSCREEN_DrawingTitle(shot);
    if (title.Empty()) return {};
    // Measured along the window's right side and bottom, where journeys draw nothing.
    int x = title.Right() - fromRight, top = title.Bottom() + 1;
    // Steps over the few rows of frame between the strip and the white inside, five at most.
    while (top < title.Bottom() + 6 && shot.At(x, top) != kLayoutWhite)
        ++top;
    int bottom = top;
    while (shot.At(x, bottom + 1) == kLayoutWhite)
        ++bottom;
    // A little above the last white row, so that the walk to both sides stays inside the area and
    // low enough to miss the drawing.
    const int y = bottom - 3;
    int left = x, right = x;
    while (shot.At(left - 1, y) == kLayoutWhite)
        --left;
    while (shot.At(right + 1, y) == kLayoutWhite)
        ++right;
    // All four are the last white pixels themselves, hence the + 1 in both sizes.
    return {left, top, right - left + 1, bottom - top + 1};
}

Rect XSCREEN_WholeDrawingArea(const Shot& shot) {
    Rect best;
    // Tries columns 40, 100 and so on up to 940 pixels from the strip's right end. A drawn line
    // crossing a column stops the walk down early and gives too low an area, so the largest result
    // is kept. Without a title strip each try is empty, and so is the answer.
    for (int fromRight = 40; fromRight < 1000; fromRight += 60) {
        const Rect a = XSCREEN_DrawingArea(shot, fromRight);
        if (a.w * a.h > best.w * best.h) best = a;
    }
    return best;
}
