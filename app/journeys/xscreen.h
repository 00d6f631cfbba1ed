#pragma once
// A person at the X display, as a test sees one: the screen read from the X server and input
// sent through the X test extension, with no knowledge of the program behind the pixels.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct _XDisplay;

// A rectangle of screen pixels, right and bottom edges left out.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    int Right() const { return x + w; }
    int Bottom() const { return y + h; }
    bool Empty() const { return w <= 0 || h <= 0; }
    bool Contains(int px, int py) const {
        return px >= x && py >= y && px < Right() && py < Bottom();
    }
    int CentreX() const { return x + w / 2; }
    int CentreY() const { return y + h / 2; }
    Rect Inset(int d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
    Rect Intersect(const Rect& o) const;
    std::string Text() const;
};

// Colours are 0xRRGGBB.
inline int Red(uint32_t c) {
    return (c >> 16) & 0xFF;
}
inline int Green(uint32_t c) {
    return (c >> 8) & 0xFF;
}
inline int Blue(uint32_t c) {
    return c & 0xFF;
}
// Text and lines drawn in black or near it.
inline bool Dark(uint32_t c) {
    return Red(c) < 0x60 && Green(c) < 0x60 && Blue(c) < 0x60;
}
// Pixels whose channels differ: anything coloured, as opposed to the greys of frames and menus.
inline bool Coloured(uint32_t c, int by = 24) {
    const int hi = std::max({Red(c), Green(c), Blue(c)});
    const int lo = std::min({Red(c), Green(c), Blue(c)});
    return hi - lo >= by;
}

// One picture of the screen (or of a part of it, kept at its screen position).
class Shot {
public:
    Shot() = default;
    Shot(Rect area, std::vector<uint32_t> pixels) : area_(area), pixels_(std::move(pixels)) {}

    const Rect& Area() const { return area_; }
    bool Valid() const { return !area_.Empty(); }
    // The colour at a screen position; white outside the picture.
    uint32_t At(int x, int y) const {
        if (!area_.Contains(x, y)) return 0xFFFFFF;
        return pixels_[static_cast<std::size_t>(y - area_.y) * area_.w + (x - area_.x)];
    }
    // How many pixels of r match.
    int Count(const Rect& r, const std::function<bool(uint32_t)>& match) const;
    int CountColour(const Rect& r, uint32_t colour) const {
        return Count(r, [colour](uint32_t c) { return c == colour; });
    }
    // The smallest rectangle holding every pixel of r that matches (empty when none does).
    Rect Bounds(const Rect& r, const std::function<bool(uint32_t)>& match) const;
    // How many distinct colours r holds (up to `cap`).
    int Colours(const Rect& r, int cap = 64) const;
    // Where this picture and another differ inside r: the bounding box, and through `count`
    // how many pixels.
    Rect Changed(const Shot& other, const Rect& r, int* count = nullptr) const;
    bool SameAs(const Shot& other, const Rect& r) const { return Changed(other, r).Empty(); }
    // Whether the two pictures show the same pixels, wherever they were taken.
    bool Looks(const Shot& other) const {
        return area_.w == other.area_.w && area_.h == other.area_.h && pixels_ == other.pixels_;
    }
    // The part r of this picture.
    Shot Crop(const Rect& r) const;
    // The runs of at least `length` pixels of the colour along row y, as [start, end) pairs.
    std::vector<std::pair<int, int>> Runs(int y, uint32_t colour, int length) const;

    bool WritePNG(const std::string& path) const;

private:
    Rect area_;
    std::vector<uint32_t> pixels_;
};

// The display named by DISPLAY, its screen and the X test extension's input.
class XScreen {
public:
    XScreen();
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    // Whether the display opened and offers the X test extension; else why not.
    bool Ready() const { return ready_; }
    const std::string& Problem() const { return problem_; }
    Rect Bounds() const { return {0, 0, width_, height_}; }

    Shot Grab() const { return Grab(Bounds()); }
    Shot Grab(const Rect& r) const;

    // The pointer and its buttons (1 left, 3 right).
    void Move(int x, int y);
    void Press(int button = 1);
    void Release(int button = 1);
    void Click(int x, int y, int button = 1);
    // Press at `from`, move to `to` in steps, and release unless `hold` is set (the button is
    // then left down for the caller's look mid-drag and its own Release).
    void Drag(int fromX, int fromY, int toX, int toY, bool hold = false);
    void MoveInSteps(int fromX, int fromY, int toX, int toY, int steps = 12);

    // A key combination as "ctrl+z", "Delete", "shift+Tab", "Return"; names are X keysym
    // names, modifiers ctrl, shift and alt.
    void Key(const std::string& combination);
    // Notches of the wheel, away from the person when positive, with the modifier keys of
    // `held` ("shift", "ctrl+alt") down around them; the notches go out together, as a quick
    // turn of the wheel sends them.
    void Wheel(int notches, const std::string& held = "");
    // Text typed key by key (printable ASCII).
    void Type(const std::string& text);

    // Polls the screen (or r) until `done` holds for a picture, up to `timeout`; the last
    // picture taken comes back through `last`.
    bool WaitFor(const std::function<bool(const Shot&)>& done, std::chrono::milliseconds timeout,
                 Shot* last = nullptr, const Rect* r = nullptr) const;
    // Polls until r has stayed unchanged for `quiet`; false when it is still changing at the
    // timeout.
    bool WaitStill(const Rect& r, std::chrono::milliseconds quiet,
                   std::chrono::milliseconds timeout, Shot* last = nullptr) const;

private:
    void SendKey(unsigned long keysym, bool down);
    void Sync() const;

    _XDisplay* display_ = nullptr;
    bool ready_ = false;
    std::string problem_;
    int width_ = 0, height_ = 0;
};

// The program's layout as a picture of the screen shows it: the drawing window's title strip
// (the widest active title strip in the upper half) and the white inside of its drawing area;
// empty when there is none. The area is measured down the column `fromRight` pixels left of the
// strip's right end and along the row just above its bottom, which must cross no drawing.
Rect XSCREEN_DrawingTitle(const Shot& shot);
Rect XSCREEN_DrawingArea(const Shot& shot, int fromRight = 40);
// The same, measured down whichever of a few columns the drawing leaves white: a big drawing may
// reach the window's right side.
Rect XSCREEN_WholeDrawingArea(const Shot& shot);
