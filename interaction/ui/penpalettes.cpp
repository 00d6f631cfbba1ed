// The pen colour, fill colour and fill pattern palettes: swatch grids whose pick colours the
// selection or becomes the default, and which let the user redefine and rename user colours.
#include "display/windows/window.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/ui/penuio.h"
#include "interaction/ui/popup.h"
#include "model/annotations/poly.h"
#include "model/entities/entlistedit.h"
#include "model/globals/globals.h"
#include "model/views/rgbtable.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_fonts.h"
#include "platform/system/sys_mouse.h"
#include "platform/system/sys_resdialogs.h"
#include "platform/system/sys_windows.h"
#include "platform/windows/kvowindowclass.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Guards the colour select callback against a nested event loop of a dialog it opened.
unsigned char PenColorIsBusy = 0;

// Entries up to this one are the fixed colours: never redefined nor renamed.
constexpr short kLastFixedEntry = 16;

const RGB8 kBlack(0, 0, 0);
const RGB8 kWhite(255, 255, 255);

// Without a table the result is a default colour. The index is not checked here, so callers pass
// the number of an existing entry.
RGB8 Entry(short index) {
    return rgbTable ? rgbTable->IndexToRGB(index, nullptr) : RGB8{};
}

// The colour's table index as an item of the palette: -1 when it is not in the table or lies
// past the palette's items.
short ItemOfColor(const PopUpClass* p, const RGB8& c) {
    if (!rgbTable) return -1;
    const int32_t index = rgbTable->RGBToIndex(c, -1, 0);
    // A small grid shows only the start of the table: with 4 x 4 cells, a colour at index 40 is in
    // the table but still gives -1.
    return index >= 0 && index < p->GetNumItems() ? static_cast<short>(index) : -1;
}

// The colour the palette stands for now: the selection's, else the default; fromSelection tells
// which.
RGB8 ControllingColor(const PopUpClass* p, bool* fromSelection) {
    if (p->GetMenuID() == kPenColorPalette) {
        EntData* first = FindFirstSelectedEnt();
        if (fromSelection) *fromSelection = first != nullptr;
        // The first selected entity speaks for the whole selection, even when the others have
        // different pens.
        if (first) return first->m_flags.pen.GetRGB();
        return globals ? globals->LineColor() : RGB8{};
    }
    RGB8 c;
    short fromDefault = 1;
    GetControllingFillData(&c, nullptr, &fromDefault, nullptr);
    if (fromSelection) *fromSelection = fromDefault == 0;
    return c;
}

// Drawing calls go to the current window, so this comes before any drawing in the palette, and
// again after a dialog or a call that went back to the drawing. BackToDrawing is its counterpart.
void MakeCurrent(PopUpClass* p) {
    WINDOW_SetCurrentWindow(p->GetWindowID(), 0);
    SYS_2DWinClip(p->GetWindowID(), 0, 0, p->GetWidth(), p->GetHeight());
}

void BackToDrawing() {
    if (globals) WINDOW_SetCurrentWindow(globals->m_curWindow, 0);
}

void FrameItem(PopUpClass* p, short item, const RGB8& colour, short inset) {
    // An item of -1 is quietly ignored, so callers can pass the current selection without testing
    // it.
    if (item < 0 || item >= p->GetNumItems()) return;
    short x = 0, y = 0;
    p->GetItemPos(item, &x, &y);
    G2D_setRGBcolor(colour);
    G2D_rect(5, x, y, static_cast<short>(x + p->GetButtonWidth() - inset),
             static_cast<short>(y + p->GetButtonHeight() - inset), 0);
    G2D_setRGBcolor(kBlack);
}

void Alert(unsigned message, unsigned title) {
    SYS_AlertDialog(1, SS_Text(message).c_str(), SS_Text(title).c_str());
}

// The alert naming the entry that already has the name or colour asked for.
void ClashAlert(unsigned message, int32_t index, unsigned title) {
    // The index must be that of an existing entry and the table must be there; the callers get
    // here only after a lookup in the table has found one.
    char head[160];
    std::snprintf(head, sizeof head, "%s: %s(", SS_Text(message).c_str(),
                  rgbTable->entries[index].name);
    char text[256];
    RGB_FmtStr(rgbTable->entries[index].color, text, sizeof text, head, ")");
    SYS_AlertDialog(1, text, SS_Text(title).c_str());
}

void WaitForRelease() {
    while (SYS_MouseStillDown()) {
    }
}

// The colour and name of the current item (the given colour, named by its channels, when there
// is none) in the strip below the grid.
void pen_UpdateCurColorStatus(PopUpClass* p, short item, RGB8 colour) {
    const short w = p->GetWidth(), h = p->GetHeight();
    char name[96];
    if (item >= 0 && rgbTable) {
        colour = Entry(item);
        std::snprintf(name, sizeof name, "%s", rgbTable->entries[item].name);
    } else {
        // A colour without an entry is named by its channels in hex: 255, 128, 0 reads "#FF8000".
        std::snprintf(name, sizeof name, "#%2.2X%2.2X%2.2X", colour.red, colour.green, colour.blue);
    }
    G2D_setRGBcolor(kBlack);
    G2D_line2d(0, static_cast<short>(h - 24), w, static_cast<short>(h - 24));
    G2D_setRGBcolor(colour);
    // The swatch lies between x 2 and 20 and the name box between 22 and w - 2, both from h - 22
    // to h - 2. pen_ColorCustomSelect tests clicks against the same numbers, so the two must
    // change together.
    G2D_rect(2, 2, static_cast<short>(h - 22), 20, static_cast<short>(h - 2), 0);
    G2D_setRGBcolor(kBlack);
    G2D_rect(5, 2, static_cast<short>(h - 22), 20, static_cast<short>(h - 2), 0);
    G2D_setRGBcolor(kWhite);
    G2D_rect(2, 22, static_cast<short>(h - 22), static_cast<short>(w - 2),
             static_cast<short>(h - 2), 0);
    G2D_setRGBcolor(kBlack);
    G2D_rect(5, 22, static_cast<short>(h - 22), static_cast<short>(w - 2),
             static_cast<short>(h - 2), 0);
    SYS_SetFont(gPromptFont, 9, 0);
    // Clipped to the inside of the name box so that a long name cannot draw over its frame. The
    // full clip and the 10-point font are set again afterwards.
    SYS_2DWinClip(p->GetWindowID(), 23, static_cast<short>(h - 21), static_cast<short>(w - 3),
                  static_cast<short>(h - 3));
    G2D_writes(24, static_cast<short>(h - 6), name);
    SYS_2DWinClip(p->GetWindowID(), 0, 0, w, h);
    SYS_SetFont(gPromptFont, 10, 0);
}

void pen_ColorCustomDisplay(PopUpClass* p) {
    MakeCurrent(p);
    G2D_setRGBcolor(Entry(1));
    G2D_rect(2, 0, 0, p->GetWidth(), p->GetHeight(), 0);
    for (short n = 0; n < p->GetNumItems(); ++n) {
        short x = 0, y = 0;
        p->GetItemPos(n, &x, &y);
        G2D_setRGBcolor(Entry(n));
        // Each swatch starts one pixel inside its cell, so the background filled in first shows
        // through as the grid lines.
        G2D_rect(2, static_cast<short>(x + 1), static_cast<short>(y + 1),
                 static_cast<short>(x + p->GetButtonWidth()),
                 static_cast<short>(y + p->GetButtonHeight()), 0);
    }
    bool fromSelection = false;
    const RGB8 colour = ControllingColor(p, &fromSelection);
    const bool pen = p->GetMenuID() == kPenColorPalette;
    const unsigned title =
        pen ? (fromSelection ? kStr3540_SelectionPenColor : kStr3539_DefaultPenColor)
            : (fromSelection ? kStr3542_SelectionFillColor : kStr3541_DefaultFillColor);
    // The current item is worked out anew at each repaint, so the frame follows the selection or
    // the default. It must be set before the frame and the strip are drawn, since both read it.
    p->SetCurSel(ItemOfColor(p, colour));
    FrameItem(p, p->GetCurSel(), kBlack, 0);
    pen_UpdateCurColorStatus(p, p->GetCurSel(), colour);
    SYS_SetWinName(p->GetWindowID(), SS_Text(title).c_str());
}

// Applies the current colour to the selection as one undo command, or makes it the default.
void pen_ColorCustomExit(PopUpClass* p) {
    BackToDrawing();
    const short item = p->GetCurSel();
    if (globals && item >= 0 && item < p->GetNumItems()) {
        const RGB8 chosen = Entry(item);
        if (p->GetMenuID() == kPenColorPalette) {
            const RGB8 old = globals->LineColor();
            // ENTLIST_ChangeField is given no colour, so the chosen one has to be the default
            // before the call. If the selection took it, the old default comes back; if not, the
            // new one stays and is written to the preferences. The fill branch works the same way.
            globals->LineColor(chosen);
            if (ENTLIST_ChangeField(0, nullptr))
                globals->LineColor(old);
            else
                PEN_WriteDefaults({"PenColor"});
        } else {
            const RGB8 old = globals->FillColor();
            globals->FillColor(chosen);
            if (ENTLIST_ChangeField(3, nullptr))
                globals->FillColor(old);
            else
                PEN_WriteDefaults({"FillColor"});
        }
    }
    PEN_SelectionChange(0);
}

// Redefines the current user colour with the colour picker.
void ModifyColor(PopUpClass* p) {
    const short item = p->GetCurSel();
    // An item of -1 passes this test: the picker then opens on the controlling colour, though a
    // new colour is not stored.
    if (item >= 0 && item <= kLastFixedEntry) {
        Alert(kStr943_FixedColoursCannotBe, kStr944_RedefineColor);
        return;
    }
    RGB8 colour = item >= 0 ? Entry(item) : ControllingColor(p, nullptr);
    short index = -1;
    if (rgbTable && G2D_PickColor(&index, &colour, 0, 0)) {
        // A colour may stand in the table only once, because RGBToIndex could not tell two equal
        // entries apart. Finding the item itself means that the colour was not changed, and
        // nothing happens.
        const int32_t found = rgbTable->RGBToIndex(colour, -1, 0);
        if (found == -1) {
            // Without a current item there is no entry to take the colour.
            if (item >= 0) {
                rgbTable->entries[item].color = colour;
                rgbTable->WriteTableToFile();
                // Outside tracking the new colour is applied at once. That makes the drawing
                // window current, so the palette has to be made current again after it.
                if (!p->IsTracking()) pen_ColorCustomExit(p);
                MakeCurrent(p);
            }
        } else if (found != item) {
            ClashAlert(kStr4998_AnotherColourHasThis, found, kStr944_RedefineColor);
        }
    }
    // Returns only once the button is up, so a press still held from the dialog does not carry on
    // into the palette.
    WaitForRelease();
}

void RenameColor(PopUpClass* p) {
    const short item = p->GetCurSel();
    if (item < 0) {
        Alert(kStr5341_ColourIsNotAmong, kStr946_RenameColor);
        return;
    }
    if (item <= kLastFixedEntry) {
        Alert(kStr945_FixedColoursCannotBe, kStr946_RenameColor);
        return;
    }
    if (!rgbTable) return;
    char label[256] = {};
    std::snprintf(label, sizeof label, "%s", rgbTable->entries[item].name);
    if (!SYS_LabelDialog(SS_Text(kStr947_NewNameOfColour).c_str(), label, 0)) return;
    // An empty name would mark the entry free and lose its colour.
    if (!label[0]) return;
    // Names are kept unique as well. Typing the entry's present name again finds the item itself
    // and leaves the table unwritten.
    const int32_t found = rgbTable->NameToIndex(label, -1);
    if (found == -1) {
        // A name longer than the entry's field is cut to fit it.
        std::snprintf(rgbTable->entries[item].name, sizeof rgbTable->entries[item].name, "%s",
                      label);
        rgbTable->WriteTableToFile();
    } else if (found != item) {
        ClashAlert(kStr4997_AnotherColourHasThis, found, kStr946_RenameColor);
    }
}

long pen_ColorCustomSelect(PopUpClass* p, short on) {
    const short menu = p->GetMenuID();
    if ((menu != kPenColorPalette && menu != kFillColorPalette) || PenColorIsBusy) {
        p->SetDblClick(0);
        return 0;
    }
    // Each path from here must reach the line that clears the flag: a return in between would
    // leave both colour palettes ignoring clicks, as they share it.
    PenColorIsBusy = 1;
    MakeCurrent(p);
    if (!on) {
        // Called with on = 0 for the item being left: its frame is painted over in white.
        FrameItem(p, p->GetCurSel(), kWhite, 1);
    } else if (p->GetDblClick()) {
        ModifyColor(p);
    } else {
        short x = 0, y = 0, lastRowTop = 0;
        p->GetLastClick(&x, &y);
        p->GetItemPos(static_cast<short>(p->GetNumItems() - 1), nullptr, &lastRowTop);
        const short w = p->GetWidth(), h = p->GetHeight();
        // A click below the top of the last row may be in the strip. With h = 170, rows 149 to 167
        // count: on the swatch it redefines the colour, on the name it renames it.
        if (y > lastRowTop && y > h - 22 && y < h - 2) {
            if (x > 2 && x < 20)
                ModifyColor(p);
            else if (x > 22 && x < w - 2)
                RenameColor(p);
            // The dialogs may have left another window current, and the frame and strip are drawn
            // next.
            MakeCurrent(p);
        }
        FrameItem(p, p->GetCurSel(), kBlack, 1);
        pen_UpdateCurColorStatus(p, p->GetCurSel(), ControllingColor(p, nullptr));
        // While the mouse is still tracking, the pick is only shown. pen_ColorCustomExit is also
        // the hide callback, so it can apply the pick when the palette goes away.
        if (!p->IsTracking()) pen_ColorCustomExit(p);
    }
    PenColorIsBusy = 0;
    p->SetDblClick(0);
    BackToDrawing();
    return 1;
}

// The size box cycles the grid: 4 x 4, 8 x 8, 12 x 12, 16 x 16 and round again.
void pen_ColorCustomSize(PopUpClass* p) {
    short n = 16, cell = 9;
    switch (p->GetNumItems()) {
    case 16:
        n = 8, cell = 14;
        break;
    case 64:
        n = 12, cell = 12;
        break;
    case 144:
        n = 16, cell = 9;
        break;
    // Reached from 256 items, the largest grid, and from any other count, so an unexpected size
    // starts the cycle afresh.
    default:
        n = 4, cell = 19;
        break;
    }
    p->SetGeometry2D(n, n, cell, cell);
    // The item count is the only record of the present size, so each grid gets exactly n * n
    // placeholders: 8 x 8 gives 64, which the next click turns into 12 x 12.
    for (short i = 0; i < n * n; ++i)
        p->AddItemDummy();
    // Read after the new geometry is set. The platform window and the window object's limits both
    // take this size, so that they agree.
    const short w = p->GetWidth(), h = p->GetHeight();
    SYS_setwinsize(p->GetWindowID(), w, h);
    kvoWindowClass* window = nullptr;
    if (WINDOW_IdToClass(p->GetWindowID(), &window) && window)
        window->SetLimits(window->left, window->top, static_cast<short>(window->left + w),
                          static_cast<short>(window->top + h));
    p->display(2, -1, -1);
}

void pen_PatternCustomDisplay(PopUpClass* p) {
    MakeCurrent(p);
    G2D_rect(1, 0, 0, p->GetWidth(), p->GetHeight(), 0);
    G2D_setRGBcolor(kBlack);
    // Item 0 stands for no pattern; the last cell stays blank.
    for (short item = 1; item < p->GetNumItems() - 1; ++item) {
        short x = 0, y = 0;
        p->GetItemPos(item, &x, &y);
        G2D_rect(4, static_cast<short>(x + 1), static_cast<short>(y + 1),
                 static_cast<short>(x + p->GetButtonWidth() - 1),
                 static_cast<short>(y + p->GetButtonHeight() - 1), item);
    }
    unsigned char pattern = 0;
    short fromDefault = 1;
    GetControllingFillData(nullptr, &pattern, &fromDefault, nullptr);
    // A pattern number past the last item gives -1, and FrameItem then draws nothing.
    p->SetCurSel(pattern < p->GetNumItems() ? static_cast<short>(pattern) : short(-1));
    SYS_SetWinName(
        p->GetWindowID(),
        SS_Text(fromDefault ? kStr3981_DefaultFillPattern : kStr3982_SelectionFillPattern).c_str());
    FrameItem(p, p->GetCurSel(), Entry(2), 1);
}

void pen_PatternCustomExit(PopUpClass* p) {
    BackToDrawing();
    const short item = p->GetCurSel();
    if (item >= 0 && item < p->GetNumItems()) {
        const unsigned char old = POLY_curFillPattern;
        // The same scheme as for colours: the pattern becomes the default first, and the old one
        // returns when the selection took the change.
        POLY_SetFillPattern(static_cast<unsigned char>(item));
        if (ENTLIST_ChangeField(1, nullptr))
            POLY_SetFillPattern(old);
        else
            PEN_WriteDefaults({"FillPattern"});
    }
    PEN_SelectionChange(0);
}

// No busy flag is needed here, since this callback opens no dialog. Leaving an item repaints its
// frame in white; picking one applies it at once unless the mouse is still tracking.
long pen_PatternCustomSelect(PopUpClass* p, short on) {
    MakeCurrent(p);
    FrameItem(p, p->GetCurSel(), on ? Entry(2) : kWhite, 1);
    if (on && !p->IsTracking()) pen_PatternCustomExit(p);
    BackToDrawing();
    return 1;
}

// Registers the palette or, when its window cannot be made, forgets it.
PopUpClass* Made(PopUpClass* p, short current, const std::string& title) {
    // On failure the palette is deleted here, so callers must go on with the returned pointer and
    // not their own.
    if (!p->Create(current)) {
        delete p;
        return nullptr;
    }
    SYS_SetWinName(p->GetWindowID(), title.c_str());
    return p;
}

} // namespace

// Serves both the pen and the fill palette; the callbacks tell them apart by menuId. The palette
// calls back to draw itself, on a pick, on a click in its size box and when it is hidden. name is
// also the first window title, until the first display sets one that tells selection from default,
// and must not be null.
PopUpClass* pen_CreateColorPopup(short menuId, const char* name) {
    auto* p = new PopUpClass(kWinColorPalette, POPUP_CUSTOM, TOOLTYPE_STANDARD, 0, 200, 100);
    p->SetGeometry2D(16, 16, 9, 9);
    p->SetRightMargin(1);
    // Leaves room below the grid for the strip with the current colour, whose top line lies 24
    // pixels above the bottom.
    p->SetBottomMargin(25);
    p->SetMenuID(menuId);
    p->SetDisplayCB(&pen_ColorCustomDisplay);
    p->SetHideCB(&pen_ColorCustomExit);
    p->SetSelectCB(&pen_ColorCustomSelect);
    p->SetSizeCB(&pen_ColorCustomSize);
    for (int i = 0; i < 256; ++i)
        p->AddItemDummy();
    p->SetName(name);
    return Made(p, 3, name);
}

PopUpClass* pen_CreatePatternPopup() {
    auto* p = new PopUpClass(kWinPalette, POPUP_CUSTOM, TOOLTYPE_STANDARD, 0, 200, 200);
    p->SetGeometry2D(5, 8, 20, 17);
    p->SetMenuID(kPatternPalette);
    p->SetSelectCB(&pen_PatternCustomSelect);
    p->SetDisplayCB(&pen_PatternCustomDisplay);
    p->SetHideCB(&pen_PatternCustomExit);
    // 40 items fill the grid of 5 by 8, and an item's number is the pattern number it sets.
    for (short i = 0; i < 40; ++i)
        p->AddItemPict(i, "", "", "");
    p = Made(p, 0, "Patterns");
    // p may have come back null from Made, with the palette already deleted.
    if (p) p->SetCurSel(0);
    return p;
}

// Brings the shown palettes up to date and leaves hidden ones alone. With sync 0 they are only
// repainted; otherwise the current items are first moved to the given colours.
void PEN_SyncPalettes(short sync, const RGB8& penColor, const RGB8& fillColor) {
    PopUpClass* p = nullptr;
    if (POPUP_GetPopup(kPenColorPalette, &p) && p->IsShown()) {
        if (sync && rgbTable) {
            const int32_t index = rgbTable->RGBToIndex(penColor, -1, 0);
            // A colour outside the table leaves the current item as it is, while one past the grid
            // clears it: index 100 on an 8 x 8 grid gives -1.
            if (index != -1) p->SetCurSel(index < p->GetNumItems() ? short(index) : short(-1));
        }
        p->display(0, -1, -1);
    }
    if (POPUP_GetPopup(kFillColorPalette, &p) && p->IsShown()) {
        if (sync && rgbTable) {
            const int32_t index = rgbTable->RGBToIndex(fillColor, -1, 0);
            const short item = index < p->GetNumItems() ? short(index) : short(-1);
            // For a colour outside the table, item is -1 as well, so index is tested too;
            // otherwise the current item would be cleared.
            if (index != -1 && item != p->GetCurSel()) p->SetCurSel(item);
        }
        p->display(0, -1, -1);
    }
    if (POPUP_GetPopup(kPatternPalette, &p) && p->IsShown()) p->display(0, -1, -1);
}
