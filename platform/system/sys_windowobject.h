#pragma once
// The window object: every top-level window of the program that is not a dialog of the toolkit
// (drawing windows, palettes, the trackball, the journal float, the prompt and the status
// window). The platform creates its platform window, keeps it in its window table by the
// object's id, and tells the object about the user's doings through its virtual members: it
// moved, grew, was zoomed, closed or double-clicked, and needs repainting. The members are
// defined by the window table (platform/windows/kvowindowclass.cpp), where drawing windows and
// palettes add their document and palette behaviour; the platform only calls them.

#include "platform/system/sys_rgb.h"

// Window kinds.
inline constexpr short kWinDrawing = 1;
inline constexpr short kWinTearOff = 2;
inline constexpr short kWinPalette = 3;
inline constexpr short kWinColorPalette = 6;
inline constexpr short kWinTrackBall = 9;
inline constexpr short kWinJournal = 11;
inline constexpr short kWinPrompt = 12;
inline constexpr short kWinStatus = 13;

class kvoWindowClass {
public:
    static constexpr short kMagic = 12345;

    kvoWindowClass() = default;
    kvoWindowClass(short kind, short left, short top, short right, short bottom);
    virtual ~kvoWindowClass();
    kvoWindowClass(const kvoWindowClass&) = delete;
    kvoWindowClass& operator=(const kvoWindowClass&) = delete;

    // Closes a window that is not a drawing window: it is hidden.
    virtual void CloseWindow();
    // A click in the content: isDouble 1 with the local position for a double click, 0 for a
    // single one. The base class does nothing.
    virtual void DoubleClick(short isDouble, short x, short y);
    // The window was moved: a drawing window becomes the current document; every window takes
    // its new bounds.
    virtual void Drag();
    // The window was resized: it takes its new bounds and repaints.
    virtual void Grow();
    // Balloon help at a global position: the base class hides any tool tip.
    virtual void Help(short h, short v);
    // Moves and sizes the window to the global content rectangle and repaints.
    virtual void Resize(short x1, short y1, short x2, short y2);
    // Repaints the window's content. The base class fills it with the background colour.
    virtual void Update();
    // Makes a drawing window's document current; with activate 1 it also becomes the current
    // drawing window and comes to the front.
    virtual void UpdateGlobalPtrs(short activate);
    // A drawing window switches between its own bounds and the screen's window area.
    virtual void Zoom();

    // Takes new bounds (global content rectangle) and resets the window's clipping.
    void SetLimits(short l, short t, short r, short b);
    // Shrinks a floating window to a strip along its collapse direction (12 pixels for the
    // directions across its title strip, none along it); nothing without a direction or when
    // already collapsed. UnCollapse gives it its bounds back.
    void Collapse();
    void UnCollapse();
    bool HasCollapseDirection() const {
        return collapseLeft || collapseRight || collapseTop || collapseBottom;
    }

    short magic = kMagic;
    short left = 100;
    short right = 300;
    short top = 100;
    short bottom = 300;
    short id = -1;
    short kind = 0;
    // Zoom state of a drawing window: 1 normal, 2 zoomed, and the bounds before zooming.
    short zoomState = 1;
    // The colour the content is filled with before anything is drawn on it.
    RGB8 background{192, 192, 192};
    short savedLeft = 10, savedRight = 100, savedTop = 10, savedBottom = 100;
    // The directions a floating window collapses toward, and whether it is collapsed.
    short collapseLeft = 0, collapseRight = 0, collapseTop = 0, collapseBottom = 0;
    short collapsed = 0;
};

// The window ids of the status and the prompt window, -1 when none.
inline short StatusWindowId = -1;
inline short PromptWindowId = -1;

// The palette windows' flip-and-collapse pop-up (Control-drag on a title strip; the chosen item,
// -1 for an unknown window): the palette layer installs it at start-up; nothing happens before.
inline short (*WINDOW_paletteFlipHook)(short id, short h, short v) = nullptr;
