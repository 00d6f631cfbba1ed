#pragma once
// The window object of a palette window: it repaints its palette, shows the palette's tips,
// hands double clicks to the palette double-click hook, remembers where it was dragged and
// hands its size box to the palette.

#include "platform/windows/kvowindowclass.h"

class PopUpClass;

class kvoPaletteWindow : public kvoWindowClass {
public:
    kvoPaletteWindow(PopUpClass* shown, short kind, short l, short t, short r, short b);

    // A palette window closed by its box is hidden with its palette.
    void CloseWindow() override;
    void DoubleClick(short isDouble, short x, short y) override;
    void Drag() override;
    void Help(short h, short v) override;
    void Update() override;
    // The size box of a colour palette steps its grid through the sizes.
    void Zoom() override;

    // The palette shown; null while none is (the tear-off window between two tear-offs).
    PopUpClass* palette = nullptr;
};

// The palette a window shows: null for a window that is no palette window or shows none.
PopUpClass* POPUP_WindowPalette(const kvoWindowClass* window);
