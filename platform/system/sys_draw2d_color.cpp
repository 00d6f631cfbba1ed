// The colour model of the 2D layer: colour-table indices and RGB8 colours become the port's
// foreground colour, mapped to black and white on one-bit screens and for printing, or go to
// the 3D layer while a 3D view is drawn.

#include "foundation/base/kvolist.h"
#include "foundation/strings/istring.h"
#include "platform/system/sys_colorpicker.h"
#include "platform/system/sys_colourtable.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_draw2d_state.h"
#include "platform/system/sys_draw3d.h"
#include "platform/system/sys_windows.h"
#include "platform/views/renderoptions.h"

#include <cstring>

namespace {

// The last colour asked for through G2D_setRGBcolor, kept as given, before any mapping for screen
// or printer. G2D_pushRGBcolor saves this value; G2D_setcolor does not record here.
RGB8 static_lastRGBcolor;
RGB8 g_shadeColor;
SysColorPickerResponder g_picker = nullptr;

// Holds RGB8 values for the push and pop calls; being a local static, the list is built on first
// use.
kvoList& ColourStack() {
    static kvoList stack(sizeof(RGB8), 10);
    return stack;
}

const RGB8 kWhite(255, 255, 255);
const RGB8 kBlack(0, 0, 0);

bool OneBitScreen() {
    return RenderOptionsExist && RenderOptions.pixelDepth == 1;
}

// The test is strict on all three channels: (121, 121, 121) counts as light, (255, 255, 120) as
// dark.
bool AllAbove120(RGB8 const& c) {
    return c.red > 120 && c.green > 120 && c.blue > 120;
}

// The colour the screen or the printer shows for a colour.
RGB8 MapForOutput(RGB8 c) {
    if (!RenderOptionsExist) {
        // Before the render options exist, one channel at 255 is enough to keep a colour: (255, 0,
        // 0) passes unchanged, (254, 254, 254) turns black.
        if (c.red != 255 && c.green != 255 && c.blue != 255) c = kBlack;
    } else if (RenderOptions.pixelDepth == 1) {
        c = AllAbove120(c) ? kWhite : kBlack;
    }
    // Runs after the one-bit mapping, so a light grey such as (200, 200, 200), made white at depth
    // 1, also prints black instead of vanishing on the paper.
    if (sys2d::Printing() && c == kWhite) c = kBlack;
    return c;
}

void SetForeColor(RGB8 const& c) {
    SysWindow* port = sys2d::Port();
    if (!port) return;
    // Widens 0..255 to 0..65535, a factor of exactly 257: 128 becomes 32896. The product is at
    // most 16711425, so it fits an int.
    port->port.foreColor[0] = static_cast<unsigned short>(c.red * 65535 / 255);
    port->port.foreColor[1] = static_cast<unsigned short>(c.green * 65535 / 255);
    port->port.foreColor[2] = static_cast<unsigned short>(c.blue * 65535 / 255);
}

RGB8 TableColour(short index) {
    RGB8 c;
    if (SYS_tableColourHook && SYS_tableColourHook(index, &c)) return c;
    return index == 1 ? kWhite : kBlack; // the built-ins before the table exists
}

} // namespace

short G2D_setcolor(short index) {
    // Until the options exist, every index but 1 is drawn as index 0. On a one-bit screen the
    // index's own table colour decides between the two.
    if (!RenderOptionsExist)
        index = index == 1 ? 1 : 0;
    else if (OneBitScreen())
        index = AllAbove120(TableColour(index)) ? 1 : 0;
    // Must follow the reduction above: a light colour that became index 1 has to turn into 0 for
    // printing too.
    if (sys2d::Printing() && index == 1) index = 0;
    const RGB8 c = TableColour(index);
    // The 3D layer gets the colour after the index mapping here, whereas G2D_setRGBcolor hands it
    // the colour unmapped.
    if (sys2d::Drawing3D()) return SYS_Set3DColor(c);
    SetForeColor(c);
    return 0;
}

short G2D_setRGBcolor(RGB8 const& colour) {
    // Recorded before the 3D branch, so a push and pop bracket works the same in both layers.
    static_lastRGBcolor = colour;
    if (sys2d::Drawing3D()) return SYS_Set3DColor(colour);
    SetForeColor(MapForOutput(colour));
    return 0;
}

void G2D_pushRGBcolor(RGB8* colour) {
    // Saved even when colour is null, so that a pop stays paired with its push.
    ColourStack().Add(&static_lastRGBcolor);
    if (!colour) return;
    if (!RenderOptionsExist) {
        // The mapping is written back into the caller's variable, and the mapped colour is then
        // what G2D_setRGBcolor records.
        if (colour->red != 255 && colour->green != 255 && colour->blue != 255) *colour = kBlack;
    } else if (RenderOptions.pixelDepth == 1) {
        *colour = AllAbove120(*colour) ? kWhite : kBlack;
    }
    G2D_setRGBcolor(*colour);
}

void G2D_popRGBcolor() {
    // The most recent push is undone first, so nested brackets restore their own colours.
    kvoList& stack = ColourStack();
    const long last = stack.Qty() - 1;
    // A pop without a matching push leaves the current colour alone.
    if (last < 0) return;
    // Copied out before the entry is deleted, because Data gives a pointer to the list's own
    // element.
    const RGB8 saved = *static_cast<RGB8*>(stack.Data(last));
    stack.Delete(last);
    G2D_setRGBcolor(saved);
}

RGB8* G2D_GetShadeColor(short n, RGB8* out) {
    static const RGB8 kShades[9] = {
        RGB8(128, 128, 128), RGB8(255, 255, 255), RGB8(0, 0, 0),
        RGB8(0, 0, 0),       RGB8(64, 64, 64),    RGB8(100, 100, 100),
        RGB8(164, 164, 164), RGB8(200, 200, 200), RGB8(216, 216, 242),
    };
    // Numbers outside 0..8 give black.
    g_shadeColor = n >= 0 && n < 9 ? kShades[n] : kBlack;
    if (out) *out = g_shadeColor;
    // The result points to one shared variable that the next call overwrites; a caller that keeps
    // the shade should pass out.
    return &g_shadeColor;
}

void G2D_SetBackGroundColor(short windowId, RGB8 const& colour) {
    SysWindow* previous = sys2d::Port();
    // Selecting the window changes the current port, so the earlier one is put back at the end,
    // even when no port was there to colour.
    SYS_SelectCurrentWindow(windowId, 0);
    if (SysWindow* port = sys2d::Port()) {
        port->backColor[0] = static_cast<unsigned short>(colour.red * 65535 / 255);
        port->backColor[1] = static_cast<unsigned short>(colour.green * 65535 / 255);
        port->backColor[2] = static_cast<unsigned short>(colour.blue * 65535 / 255);
    }
    WM_SetPort(previous);
}

RGB8 G2D_SetGlobalBGColor(RGB8 const& colour) {
    return colour;
}

void SYS_SetColorPickerResponder(SysColorPickerResponder responder) {
    g_picker = responder;
}

// Returns 1 when a colour was accepted and 0 otherwise, leaving colour untouched in that case. The
// index is read to choose the starting colour and is not written.
short G2D_PickColor(short* index, RGB8* colour, short, short) {
    SysWindow* previous = sys2d::Port();
    char prompt[255] = {};
    if (SS) {
        if (const char* text = SS->Str(2095)) {
            // One byte less than the buffer is copied, so the zero fill always leaves a
            // terminator.
            std::strncpy(prompt, text, sizeof prompt - 1);
            SS->Release(2095);
        }
    }
    // An index of -1 marks a free RGB colour, which the picker starts from; with other indices it
    // starts from white.
    const RGB8 from = (index && *index == -1 && colour) ? *colour : kWhite;
    const unsigned short start[3] = {static_cast<unsigned short>(from.red * 65535 / 255),
                                     static_cast<unsigned short>(from.green * 65535 / 255),
                                     static_cast<unsigned short>(from.blue * 65535 / 255)};
    // Preset to the start, so accepting without a change returns the starting colour.
    unsigned short picked[3] = {start[0], start[1], start[2]};
    // A test's responder answers in place of the window.
    const bool accepted =
        g_picker ? g_picker(prompt, start, picked) : SYS_RunColorPicker(prompt, start, picked);
    WM_SetPort(previous);
    if (!accepted) return 0;
    if (colour)
        *colour = RGB8(static_cast<unsigned char>(picked[0] * 255u / 65535u),
                       static_cast<unsigned char>(picked[1] * 255u / 65535u),
                       static_cast<unsigned char>(picked[2] * 255u / 65535u));
    return 1;
}
