#pragma once
// The value types of the platform layer: points and rectangles in signed 16-bit pixels of the
// screen (origin top left, y downwards), the event record, and the handle of a platform window.

#include <cstdint>

// A pixel position, vertical first as in the event record.
struct Point {
    short v = 0;
    short h = 0;
};

// A rectangle with exclusive right and bottom edges: its width is right - left.
struct Rect {
    short top = 0;
    short left = 0;
    short bottom = 0;
    short right = 0;
};

inline bool SYS_PtInRect(Point p, const Rect& r) {
    return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}
inline bool SYS_EmptyRect(const Rect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}
inline short SYS_RectWidth(const Rect& r) {
    return static_cast<short>(r.right - r.left);
}
inline short SYS_RectHeight(const Rect& r) {
    return static_cast<short>(r.bottom - r.top);
}
inline Rect SYS_MakeRect(int left, int top, int right, int bottom) {
    Rect r;
    r.left = static_cast<short>(left);
    r.top = static_cast<short>(top);
    r.right = static_cast<short>(right);
    r.bottom = static_cast<short>(bottom);
    return r;
}

// The event record: one per event.
struct EventRecord {
    unsigned short what = 0; // kind (kEvt...)
    uint32_t message = 0;    // keys: bits 0-7 character, 8-15 virtual key; update: the window
    uint32_t when = 0;       // ticks
    Point where;             // the pointer, global
    unsigned short modifiers = 0;
};

// Event kinds.
inline constexpr unsigned short kEvtNull = 0;
inline constexpr unsigned short kEvtMouseDown = 1;
inline constexpr unsigned short kEvtMouseUp = 2;
inline constexpr unsigned short kEvtKeyDown = 3;
inline constexpr unsigned short kEvtKeyUp = 4;
inline constexpr unsigned short kEvtAutoKey = 5;
inline constexpr unsigned short kEvtUpdate = 6;
inline constexpr unsigned short kEvtActivate = 8;
inline constexpr unsigned short kEvtOS = 15;
inline constexpr unsigned short kEvtHighLevel = 23;
// Inside the layer only: a vertical wheel step (message: the signed delta), handed to the
// window's wheel handler by the fetch and never returned by it.
inline constexpr unsigned short kEvtWheel = 100;
// Inside the layer only: a move of the pointer with the middle button held (message: the signed
// move, x in the low 16 bits and y in the high 16), handed to the view by the fetch and never
// returned by it.
inline constexpr unsigned short kEvtPan = 101;

// Modifier bits.
inline constexpr unsigned short kModBtnState = 0x0080; // the mouse button is up
inline constexpr unsigned short kModCmd = 0x0100;
inline constexpr unsigned short kModShift = 0x0200;
inline constexpr unsigned short kModCapsLock = 0x0400;
inline constexpr unsigned short kModOption = 0x0800;
inline constexpr unsigned short kModControl = 0x1000;

// Operating-system events (kind 15): bit 24 marks suspend and resume, bit 0 resume.
inline constexpr uint32_t kOSSuspendResume = 0x01000000;
inline constexpr uint32_t kOSResume = 0x00000001;

// High-level event messages.
inline constexpr uint32_t kAEQuit = 0x71756974; // 'quit'

// Virtual key codes the layer itself looks at.
inline constexpr unsigned char kVKeyZ = 6;
inline constexpr unsigned char kVKeyX = 7;
inline constexpr unsigned char kVKeyY = 16;
inline constexpr unsigned char kVKeyT = 17;
inline constexpr unsigned char kVKeySpace = 49;
inline constexpr unsigned char kVKeyCommand = 55;
inline constexpr unsigned char kVKeyShift = 56;
inline constexpr unsigned char kVKeyCapsLock = 57;
inline constexpr unsigned char kVKeyOption = 58;
inline constexpr unsigned char kVKeyControl = 59;

// A platform window: a layer of the window system inside the screen.
class SysWindow;
typedef SysWindow* WindowRef;
