#pragma once
// The window system inside the screen. Platform windows are layers that this module keeps in
// front-to-back order; it draws their frames (title strips with close and zoom boxes, borders,
// grow boxes) itself with Cairo on each window's own surface, finds which window and which part
// of it lies under a point, keeps each window's update region and the current port, composites
// the windows into the screen image that the backend shows, and tracks drags, grows and clicks
// in the boxes. Windows are addressed by 32-bit handles (slot and generation), never by
// pointers that leave the process's tables.

#include "platform/system/sys_port.h"
#include "platform/system/sys_types.h"

#include <cstdint>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

// Window parts of the hit test.
inline constexpr short kPartDesk = 0;
inline constexpr short kPartMenuBar = 1;
inline constexpr short kPartSysWindow = 2;
inline constexpr short kPartContent = 3;
inline constexpr short kPartDrag = 4;
inline constexpr short kPartGrow = 5;
inline constexpr short kPartGoAway = 6;
inline constexpr short kPartZoomIn = 7;
inline constexpr short kPartZoomOut = 8;

// Colours of the window system (0xRRGGBB).
inline constexpr uint32_t kWMDesktop = 0x506478;
inline constexpr uint32_t kWMOutline = 0x202020;
inline constexpr uint32_t kWMBorder = 0xD4D4D4;
inline constexpr uint32_t kWMStripActive = 0x3A62A4;
inline constexpr uint32_t kWMStripInactive = 0xB0B0B0;
inline constexpr uint32_t kWMTitleActive = 0xFFFFFF;
inline constexpr uint32_t kWMTitleInactive = 0x5A5A5A;
inline constexpr uint32_t kWMBox = 0xE8E8E8;
inline constexpr uint32_t kWMBoxPressed = 0x202020;
inline constexpr uint32_t kWMScrollTrack = 0xC8C8C8;
inline constexpr uint32_t kWMScrollPart = 0xECECEC;

// What a window's frame looks like, by the window definition it was made with; off-screen
// worlds have none.
enum class SysFrameKind { Document, Floating, Plain, None };
struct SysFrameStyle {
    SysFrameKind kind = SysFrameKind::Plain;
    bool zoomBox = false;
    bool growBox = false;
};
SysFrameStyle SYS_FrameStyleOf(short procID);

// The frame around a content rectangle. Title-strip frames are 13 pixels on the strip's side,
// 6 on the opposite side and 7 on the other two (a shadow pixel included); a floating window
// wider than tall has its strip on the left, every other framed window on top.
struct SysFrameInsets {
    short left = 0, top = 0, right = 0, bottom = 0;
    bool sideStrip = false;
};
SysFrameInsets SYS_FrameInsetsOf(const SysFrameStyle& style, short width, short height);

// A control of a window (the scroll bars of drawing windows), in local content coordinates.
struct SysControl {
    std::string title;
    Rect bounds;
    short minimum = 0, maximum = 100, value = 50;
    bool visible = true;
    bool active = true;
    short hilite = 0; // the pressed part, 0 none
};

// Control parts.
inline constexpr short kCtlUp = 20;   // up or left arrow
inline constexpr short kCtlDown = 21; // down or right arrow
inline constexpr short kCtlPageUp = 22;
inline constexpr short kCtlPageDown = 23;
inline constexpr short kCtlThumb = 129;
// The part of a scroll bar under a local point (0 none or an inactive or hidden bar).
short WM_ControlPartAt(const SysControl& c, Point local);
// The value that the thumb's centre at a local point stands for.
short WM_ThumbValueAt(const SysControl& c, Point local);

// The layers of the window stack, back to front. A window stays in front of every window of a
// lower layer whatever is brought forward: tool palettes and tool windows float above the
// drawings, a modal dialog above them, tips and drag outlines above all.
enum class SysLayer { Document = 0, Floating = 1, Modal = 2, Top = 3 };

// The reference a window carries: what its owner is.
inline constexpr int kRefConNone = 0;
inline constexpr int kRefConWindowObject = 1; // a window object of the window table
inline constexpr int kRefConDialog = 2;       // a dialog of the dialog layer

class SysWindow {
public:
    uint32_t handle = 0;
    short procID = 0;
    SysFrameStyle style;
    SysLayer layer = SysLayer::Document;
    Rect content; // global
    bool visible = false;
    bool hilited = false;
    bool goAway = true;
    std::string title; // UTF-8
    void* refCon = nullptr;
    int refConKind = kRefConNone;
    // The update region (local), its bounding rectangle.
    bool hasInvalid = false;
    Rect invalid;
    bool updating = false;
    Rect updateRect;
    // The port: clipping (local), the background colour (16 bits a channel) and the pen, colour
    // and text state of the 2D drawing calls.
    Rect clip;
    unsigned short backColor[3] = {65535, 65535, 65535};
    SysPortState port;
    bool offscreen = false; // an off-screen world: a port that is never on the screen
    bool wheelHandler = false;
    bool hasRootControl = false;
    std::vector<SysControl> controls;
    short pressedBox = 0;               // the frame box drawn pressed during tracking
    cairo_surface_t* surface = nullptr; // the outer rectangle: frame and content
};

// ---- Windows

// A new window with its content at the global rectangle, at the back of its layer unless front
// (floating frames float, every other window starts among the documents).
SysWindow* WM_NewWindow(const Rect& content, short procID, bool visible, bool front, bool goAway,
                        void* refCon, int refConKind);
void WM_DisposeWindow(SysWindow* w);
// Whether w is a live window of the window system.
bool WM_IsWindow(const SysWindow* w);
SysWindow* WM_FromHandle(uint32_t handle);
// Every window, front to back.
const std::vector<SysWindow*>& WM_Windows();
// The front visible window, null for none.
SysWindow* WM_FrontWindow();
// Disposes of every window and off-screen world and forgets the screen (start-up and tests).
void WM_Reset();

// An off-screen world: a port of width x height pixels (content at (0, 0)) filled with white,
// with no frame, never on the screen and never among WM_Windows(); null when the size is not
// positive or the pixels cannot be had. WM_DisposeWindow disposes of it.
SysWindow* WM_NewOffscreen(short width, short height);
// Whether p is a live window or off-screen world.
bool WM_IsPort(const SysWindow* p);

// Moves the content's top-left to global (h, v); front also brings the window to the front.
void WM_MoveWindow(SysWindow* w, short h, short v, bool front);
// New content size; update makes the whole content invalid.
void WM_SizeWindow(SysWindow* w, short width, short height, bool update);
void WM_ShowWindow(SysWindow* w);
void WM_HideWindow(SysWindow* w);
// Brings the window to the front of its layer.
void WM_BringToFront(SysWindow* w);
// Moves the window into another layer, at its front.
void WM_SetLayer(SysWindow* w, SysLayer layer);
// Brings to the front and highlights it; another document window loses its highlight
// (floating windows keep theirs).
void WM_SelectWindow(SysWindow* w);
void WM_HiliteWindow(SysWindow* w, bool on);
void WM_SetTitle(SysWindow* w, const std::string& utf8);

// Where a floating window opened for the first time goes: preferred (the content's top-left)
// when it covers no other visible floating window's content or title strip there, nor they its
// own (plain borders may lie under a neighbour); else the place nearest to it with the frame 2
// pixels beside, below, before or above another window's (lined up with it or with the area's
// edges) or in a corner of the area, at which it covers none and stays inside `area` (global);
// preferred when there is no such place.
Point WM_FreePlace(const SysWindow* w, Point preferred, const Rect& area);

// The rectangles of a window, global.
Rect WM_OuterRect(const SysWindow* w);
// The title strip, close box, zoom box (empty when the frame has none) and grow box.
Rect WM_StripRect(const SysWindow* w);
Rect WM_CloseBoxRect(const SysWindow* w);
Rect WM_ZoomBoxRect(const SysWindow* w);
Rect WM_GrowBoxRect(const SysWindow* w);

// Which part of which window lies under a global point (the menu bar band first).
short WM_FindWindow(Point p, SysWindow** w);

// ---- Updates and the port

// Adds a local rectangle to the update region (clipped to the content).
void WM_InvalRect(SysWindow* w, const Rect& local);
void WM_ValidRect(SysWindow* w, const Rect& local);
// The front-most visible window with a pending update, null for none.
SysWindow* WM_NextUpdate();
// Brackets the repaint of the update region: drawing is clipped to it, and it is emptied.
void WM_BeginUpdate(SysWindow* w);
void WM_EndUpdate(SysWindow* w);

// The current port: a window or an off-screen world (null for none).
void WM_SetPort(SysWindow* w);
SysWindow* WM_GetPort();
// A Cairo context on the window's surface with the origin at its content's top-left, clipped
// to the content, the port's clip and (during an update) the update region. End it with
// WM_EndDraw, which marks the screen for the next composite.
cairo_t* WM_BeginDraw(SysWindow* w);
void WM_EndDraw(SysWindow* w, cairo_t* cr);

// The pixels of a port's content for drawing them directly: opaque ARGB words, (0, 0) of the
// content at data[originY * stride + originX], and the local rectangle that drawing may touch
// (content, port clip and, during an update, the update region). End with WM_EndPixels.
struct SysPortPixels {
    uint32_t* data = nullptr;
    int stride = 0; // in pixels
    int originX = 0;
    int originY = 0;
    Rect clip;
};
bool WM_BeginPixels(SysWindow* w, SysPortPixels* out);
void WM_EndPixels(SysWindow* w);
// The same for drawing that touched only the local rectangle `drawn`: only that part of the
// screen is composed and shown again.
void WM_EndPixelsIn(SysWindow* w, const Rect& drawn);
// Redraws the window's frame (title, highlight, boxes) and its controls.
void WM_DrawFrame(SysWindow* w);
void WM_DrawControls(SysWindow* w);
// The grow box drawn in the bottom-right corner of a document window's content.
void WM_DrawGrowIcon(SysWindow* w);

// ---- The screen

// The screen was opened or resized: its new size.
void WM_ScreenResized(short width, short height);
// Something on the screen changed since the last composite.
void WM_MarkScreenDirty();
// What is drawn over every window when the screen is composed (the menu bar and open menus),
// in screen coordinates; null for nothing.
void WM_SetOverlayPainter(void (*painter)(cairo_t* cr));
// Composites the windows into the screen image and gives it to the backend when something
// changed since the last time.
void WM_Flush();
// The composed screen image as last built (premultiplied ARGB), for tests.
bool WM_ScreenPixels(std::vector<uint32_t>* argb, int* width, int* height);

// ---- Tracking (the pointer and the button come from the active event source)

// Moves the window with the pointer until the release, the pointer kept inside bounds; true
// when it moved.
bool WM_DragWindow(SysWindow* w, Point start, const Rect& bounds);
// Lets the user size the window (an outline follows the pointer) within the limits of the
// content size; true with the new size when it changed.
bool WM_GrowWindow(SysWindow* w, Point start, const Rect& limits, short* width, short* height);
// Follows a press in the close or zoom box; true when the release is inside the box.
bool WM_TrackBox(SysWindow* w, Point start, short part);
