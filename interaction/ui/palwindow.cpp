// Palette windows: repaint, tips, double clicks and drags reach their palette.
#include "interaction/ui/palwindow.h"

#include "interaction/ui/popup.h"
#include "model/globals/globals.h"

// Passes window events on to the palette a window shows, and falls back on the plain window's
// behaviour in most handlers when there is none. Dragging, repainting and zooming also require the
// palette to name this window as its own.
PopUpClass* POPUP_WindowPalette(const kvoWindowClass* window) {
    auto* shown = dynamic_cast<const kvoPaletteWindow*>(window);
    return shown ? shown->palette : nullptr;
}

kvoPaletteWindow::kvoPaletteWindow(PopUpClass* shown, short k, short l, short t, short r, short b)
    : kvoWindowClass(k, l, t, r, b) {
    palette = shown;
}

void kvoPaletteWindow::CloseWindow() {
    if (!palette) return kvoWindowClass::CloseWindow();
    // The palette is hidden through the popup code rather than closed as a window; the Window-menu
    // row is then looked up by this window's id.
    POPUP_Display(id, -1, -1, 4);
    // Its Window-menu row is unchecked, so one pick shows it again.
    if (globals)
        if (const unsigned short slot = globals->FindInputWinId(id)) globals->HideInputWin(slot);
}

void kvoPaletteWindow::DoubleClick(short isDouble, short, short) {
    if (isDouble && palette && globals)
        globals->CallExecutePopDblClick(reinterpret_cast<long*>(palette));
}

void kvoPaletteWindow::Drag() {
    kvoWindowClass::Drag();
    // The position is passed on after the base class has done the drag, so the palette gets the
    // new place.
    if (palette && palette->GetWindowID() == id) palette->SetPosition(left, top);
}

void kvoPaletteWindow::Help(short h, short v) {
    if (palette)
        palette->DoHelp(h, v);
    else
        kvoWindowClass::Help(h, v);
}

void kvoPaletteWindow::Update() {
    if (palette && palette->GetWindowID() == id) {
        palette->display(0, -1, -1);
        // A repaint keeps the highlighted tool pressed.
        if (palette->IsHighlighted() && palette->GetCurSel() >= 0)
            palette->SelectDisplay(3, 1, palette->GetCurSel());
    } else
        kvoWindowClass::Update();
}

void kvoPaletteWindow::Zoom() {
    if (palette && palette->GetWindowID() == id)
        palette->ChangeSize();
    else
        kvoWindowClass::Zoom();
}
