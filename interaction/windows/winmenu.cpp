// Palette placement, flip and collapse, and the Window menu's commands with tiling.
#include "interaction/windows/winmenu.h"
#include "foundation/entities/drawmodes.h"

#include "display/views/docwindow.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/menuids.h"
#include "interaction/ui/dialogc.h"
#include "interaction/ui/palwindow.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/promptbar.h"
#include "model/annotations/textfontmenu.h"
#include "model/dialogs/modeless.h"
#include "model/entities/entutil.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "model/globals/inputslots.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_screen.h"
#include "platform/system/sys_system.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"
#include "platform/ui/kvorect.h"
#include "platform/ui/menubar.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// A command number is the menu's number times 256 plus the item, so this is 35353, item 25, which
// menu_Window passes on to WINDOW_Tile.
constexpr unsigned kTileCommand = 138 * 256 + 25;
// 35355 is 138 * 256 + 27: the drawing counted n from 0 has command 35355 + n and item 27 + n.
// Both bases have to move together, because WINDOW_UpdateMenuItems turns an item back into a
// drawing by taking 27 off.
constexpr unsigned kFirstListCommand = 35355;

bool IsPaletteKind(short kind) {
    return kind == 2 || kind == 3 || kind == 4 || kind == 6;
}

kvoWindowClass* WindowOfSlotId(short id) {
    // Starts as null so that an id the lookup does not fill in comes back as null, which
    // FlipPalette tests for.
    kvoWindowClass* w = nullptr;
    WINDOW_IdToClass(id, &w);
    return w;
}

// Whether the menu holds the item itself: the bar's calls would fall back to the item at that
// position, another row, for an item the menu leaves out.
bool HasWindowItem(short item) {
    return menuBar && menuBar->Menu() &&
           menuBar->Menu()->FindItem(kWindowMenu * 256u + static_cast<unsigned>(item));
}

void CheckWindowItem(short item, short on) {
    if (HasWindowItem(item)) menuBar->CheckItem(kWindowMenu, item, on);
}

void EnableWindowItem(short item, short on) {
    if (HasWindowItem(item)) menuBar->EnableItem(kWindowMenu, item, on);
}

int MonitorCount() {
    // A count that the system call leaves untouched reads as a single monitor.
    int n = 1;
    SYS_CountMonitors(n);
    return n;
}

// A horizontal or vertical one-dimensional rule of WINDOW_ForceOnScreen.
void OnScreen(short* start, short* size, short lo, short hi) {
    // With lo 0 and hi 1919, a start of 1900 and size of 200 would end at 2099, so the start
    // becomes 1719 and the last pixel is 1918. A start of -5 becomes 1, and a size of 2000 is cut
    // to 1920 with the start at 0. The size is tested first, since the other two cases assume that
    // it fits.
    if (*size > hi - lo + 1) {
        *start = 0;
        *size = static_cast<short>(hi - lo + 1);
    } else if (*start + *size - 1 > hi) {
        *start = static_cast<short>(hi - *size);
    } else if (*start < lo) {
        *start = static_cast<short>(lo + 1);
    }
}

short FlipPalette(short id, short x, short y) {
    kvoWindowClass* w = WindowOfSlotId(id);
    PopUpClass* p = POPUP_GetPopupOfWindow(id);
    // Both the window record, which holds the collapse directions, and the palette, which holds
    // the flip, are needed; -1 tells the caller that no pop-up was run.
    if (!w || !p) return -1;
    DoFlipMenuData data;
    data.windowId = id;
    const short menuId = p->GetMenuID();
    // The palettes of these three menus cannot be flipped: WINDOW_DoFlip greys the two flip rows
    // for them and also turns down the choice.
    data.flipAllowed = menuId == 114 || menuId == 250 || menuId == 251 ? 0 : 1;
    data.flipped2 = p->GetWindowKind() == 2;
    data.flipped3 = p->GetWindowKind() == 3;
    data.collapseTop = w->collapseTop;
    data.collapseRight = w->collapseRight;
    data.collapseBottom = w->collapseBottom;
    data.collapseLeft = w->collapseLeft;
    // The chosen flag comes back already inverted in data, so the collapse cases below just copy
    // it to the window. For a flip the palette does the work itself and the flag in data is not
    // read again.
    const short item = WINDOW_DoFlip(data, x, y);
    switch (item) {
    case 1:
        p->Flip(2);
        break;
    case 2:
        p->Flip(3);
        break;
    case 4:
        w->collapseTop = data.collapseTop;
        // Opposite directions exclude each other. With bottom set, choosing top leaves top 1 and
        // bottom 0; choosing top once more clears top and does not bring bottom back.
        if (w->collapseTop) w->collapseBottom = 0;
        break;
    case 5:
        w->collapseRight = data.collapseRight;
        if (w->collapseRight) w->collapseLeft = 0;
        break;
    case 6:
        w->collapseBottom = data.collapseBottom;
        if (w->collapseBottom) w->collapseTop = 0;
        break;
    case 7:
        w->collapseLeft = data.collapseLeft;
        if (w->collapseLeft) w->collapseRight = 0;
        break;
    default:
        break;
    }
    return item;
}

// No drawing open: the palettes (their shown state kept), the dialogs and the explorer go; a
// drawing again brings them back, and a hide-all is over.
void DrawingsOpen(bool open) {
    if (!globals) return;
    if (!open) {
        DLG_EntEditUpdate(0);
        POPUP_Display(-1, -1, -1, 7);
        DLGC_ShowActiveDialogs(0);
        SYS_ShowNonModals(0);
        // An id of 0 or less means that the slot has no window, so there is nothing to put away.
        const short explorer = globals->FindSysWinId(kExplorerSlot);
        if (explorer > 0) WINDOW_SetCurrentWindow(explorer, 4);
        return;
    }
    // The hide-all flag has to be cleared before WINDOW_EnablePaletteItems runs, since that reads
    // it through PalettesHidden and would otherwise keep the rows switched off.
    globals->m_inputWinShown[kPalettesHiddenSlot - 1] = 0;
    CheckWindowItem(kPalettesHiddenSlot, 0);
    WINDOW_EnablePaletteItems();
    POPUP_Display(kToolsMenu, -1, -1, 5);
    DLGC_ShowActiveDialogs(1);
}

void CheckCollapse(short id) {
    if (!globals) return;
    // The collapsible dialogs are collapsed by the dialog layer itself.
    for (short s = 0; s < WINDOW_Count(); ++s) {
        // Windows without a collapse direction are left alone. Of the others the one with this id
        // opens and the rest collapse, so an id that matches none of them collapses them all.
        kvoWindowClass* w = WINDOW_AtSlot(s);
        if (!w || !w->HasCollapseDirection()) continue;
        if (w->id == id)
            w->UnCollapse();
        else
            w->Collapse();
    }
}

} // namespace

void WINDOW_InstallPaletteCommands() {
    WINDOW_paletteFlipHook = &FlipPalette;
    // Palettes go through FlipPalette, which stores the result in the window. For dialogs the
    // pop-up is installed directly, so whoever calls the hook gets the inverted flags in its own
    // data and has to apply them.
    WINDOW_dialogFlipHook = &WINDOW_DoFlip;
    WINDOW_checkCollapseHook = &CheckCollapse;
    // The list of drawings follows a save's new name and the drawing made current at once,
    // also while a tool runs.
    WINDOW_drawingsNamedHook = &window_UpdateMenuItems;
    WINDOW_drawingsOpenHook = &DrawingsOpen;
}

// ---- Placement

void WINDOW_ForceOnScreen(short* left, short* top, short* width, short* height, short) {
    // The rectangle is changed in place, and just when a single monitor is attached; with several,
    // a position outside the one measured screen is left as it is.
    if (!left || !top || !width || !height || MonitorCount() != 1) return;
    short sl = 0, st = 0, sr = 0, sb = 0, ok = 0;
    SYS_GetScreenSize(sl, st, sr, sb, ok, 0, 0);
    OnScreen(left, width, sl, sr);
    OnScreen(top, height, st, sb);
}

void WINDOW_PositionPopup(short slot, short x, short y, short show, short force) {
    kvoWindowClass* w = WINDOW_AtSlot(slot);
    PopUpClass* p = POPUP_WindowPalette(w);
    if (!p || (!IsPaletteKind(w->kind) && w->kind != kWinTrackBall)) return;
    // The size comes from the window's present limits, so a move keeps it unless force makes
    // WINDOW_ForceOnScreen cut it to the screen.
    short width = static_cast<short>(w->right - w->left);
    short height = static_cast<short>(w->bottom - w->top);
    if (force) WINDOW_ForceOnScreen(&x, &y, &width, &height, 0);
    // The position is kept in three places, the window record, the system's window and the
    // palette. They are updated together, because IsOpen reports the palette's copy while the size
    // above is taken from the window's.
    w->SetLimits(x, y, static_cast<short>(x + width), static_cast<short>(y + height));
    SYS_movewindow(w->id, x, y, 0);
    p->SetPosition(x, y);
    // A hidden palette is moved as well but appears just when show is set; show 0 does not hide
    // one that is on the screen.
    if (!p->IsShown() && show) {
        if (globals) {
            // Entry 0 means that the window belongs to no input slot. Otherwise the slot is marked
            // as shown before the palette is displayed.
            const unsigned short entry = globals->FindInputWinId(w->id);
            if (entry) globals->ShowInputWin(entry, 1);
        }
        POPUP_Display(w->id, x, y, 8);
    }
}

namespace {
short IsOpen(short slot, short* x, short* y, char* name, short includeHidden, short* shown,
             bool internal) {
    kvoWindowClass* w = WINDOW_AtSlot(slot);
    PopUpClass* p = POPUP_WindowPalette(w);
    // The tests come before any output is written, so on a return of 0 the caller's variables keep
    // their values. Each output pointer may be null.
    if (!p || !IsPaletteKind(w->kind)) return 0;
    if (!p->IsShown() && !includeHidden) return 0;
    // The display name decides whether there is something to report, even when the caller asked
    // for the key name.
    if (p->GetName().empty()) return 0;
    if (x) *x = p->GetX();
    if (y) *y = p->GetY();
    if (shown) *shown = p->IsShown() ? 1 : 0;
    if (name) std::strcpy(name, internal ? p->GetKeyName().c_str() : p->GetName().c_str());
    return 1;
}
} // namespace

short WINDOW_IsOpenPopup(short slot, short* x, short* y, char* name, short includeHidden,
                         short* shown) {
    return IsOpen(slot, x, y, name, includeHidden, shown, false);
}

short WINDOW_IsOpenPopupInternal(short slot, short* x, short* y, char* name, short includeHidden,
                                 short* shown) {
    // Differs from WINDOW_IsOpenPopup in the name alone: the palette's key name in place of its
    // display name.
    return IsOpen(slot, x, y, name, includeHidden, shown, true);
}

void WINDOW_PutPalettesFront(kvoWindowClass* window) {
    // The window is used just for its kind: palettes are raised when a drawing is concerned, while
    // the explorer below is raised for any window, null included.
    if (window && window->kind == kWinDrawing)
        for (PopUpClass* p : _poparray)
            if (p && p->IsShown() && p->GetWindowID() > 0)
                WINDOW_SetCurrentWindow(p->GetWindowID(), 2);
    if (globals && globals->InputWinIsVisible(kExplorerSlot))
        WINDOW_SetCurrentWindow(globals->FindSysWinId(kExplorerSlot), 2);
    // Goes last, so that the current window is named again after the calls above have named
    // palettes and the explorer.
    if (globals) WINDOW_SetCurrentWindow(globals->m_curWindow, 0);
}

short WINDOW_DoFlip(DoFlipMenuData& data, short x, short y) {
    short item = 0;
    // A chooser replaces the menu entirely, so x and y are unused then; what it returns passes
    // through the same checks and inversion as a menu choice.
    if (WINDOW_flipChooser) {
        item = WINDOW_flipChooser(data);
    } else {
        kvoPopupMenu menu(kWindowMenu);
        menu.AddItem(1, SS_Text(kStr4621_Horizontal).c_str());
        menu.AddItem(2, SS_Text(kStr4622_Vertical).c_str());
        menu.AddSeparator(3);
        // The row number is added to the string constant, so the four direction captions must stay
        // consecutive in the string table and in the order top, right, bottom, left.
        for (unsigned i = 4; i <= 7; ++i)
            menu.AddItem(i, SS_Text(kStr4619_MakeInstance + i).c_str());
        menu.CheckItem(1, data.flipped2);
        menu.CheckItem(2, data.flipped3);
        menu.EnableItem(1, data.flipAllowed);
        menu.EnableItem(2, data.flipAllowed);
        menu.CheckItem(4, data.collapseTop);
        menu.CheckItem(5, data.collapseRight);
        menu.CheckItem(6, data.collapseBottom);
        menu.CheckItem(7, data.collapseLeft);
        // The pop-up belongs to the dialog when data names one, else to the window with data's id.
        item = static_cast<short>(data.dialog ? menu.Manage(data.dialog, x, y, 0, nullptr)
                                              : menu.Manage(data.windowId, x, y, 0, nullptr));
    }
    // The menu greys these rows, but a chooser can still return them. Returning 0 keeps
    // FlipPalette from flipping the palette.
    if ((item == 1 || item == 2) && !data.flipAllowed) return 0;
    switch (item) {
    case 1:
        data.flipped2 = !data.flipped2;
        break;
    case 2:
        data.flipped3 = !data.flipped3;
        break;
    case 4:
        data.collapseTop = !data.collapseTop;
        break;
    case 5:
        data.collapseRight = !data.collapseRight;
        break;
    case 6:
        data.collapseBottom = !data.collapseBottom;
        break;
    case 7:
        data.collapseLeft = !data.collapseLeft;
        break;
    // 0, a negative number or the separator's 3 changes no flag and goes back as it came.
    default:
        return item;
    }
    return item;
}

// ---- The Window menu

namespace {

// The Window items that show and hide the palette of their own slot.
bool TogglesPalette(short item) {
    return (item >= kToolsSlot && item <= 10) || item == kHideShowSlot || item == kUnfilledSlot ||
           item == kSketchSlot;
}

// The Window items of the modeless tool windows.
bool OpensToolWindow(short item) {
    return (item >= kSnapFiltersSlot && item <= kEditObjectSlot) || item == kEquationsSlot ||
           item == kAttributesSlot;
}

bool PalettesHidden() {
    return globals && globals->m_inputWinShown[kPalettesHiddenSlot - 1];
}

} // namespace

bool WINDOW_MenuRowBuilt(short item) {
    // A palette row's item number is also its input slot, so it can be looked up without a table.
    if (TogglesPalette(item)) return globals && globals->FindSysWinId(item) > 0;
    if (OpensToolWindow(item)) return DLG_IsBuilt(item);
    return true;
}

void WINDOW_EnablePaletteItems() {
    const bool hidden = PalettesHidden();
    // The range also holds rows of other kinds; the two tests pass over them, so their state is
    // not touched here.
    for (short item = kToolsSlot; item <= kAttributesSlot; ++item)
        if (TogglesPalette(item) || OpensToolWindow(item))
            EnableWindowItem(item, !hidden && WINDOW_MenuRowBuilt(item) ? 1 : 0);
    // Item 123 runs OrganizePalettes. It lies outside the loop's range and depends on no single
    // window, so the hide-all flag alone decides.
    EnableWindowItem(123, hidden ? 0 : 1);
}

namespace {

// The rows that hiding every palette switches off, and showing them again back on; a row whose
// palette or window is not built stays off.
constexpr short kHideAllRows[] = {1, 3, 4, 5, 8, 9, 13, 14, 22, 21, 15, 16, 17, 18, 19, 123};

void EnableHideAllRows(bool on) {
    // Rows 2, 6, 7, 10 and 20 are toggles in menu_Window but not in this list, so they keep their
    // state here.
    for (short item : kHideAllRows)
        EnableWindowItem(item, on && WINDOW_MenuRowBuilt(item) ? 1 : 0);
}

} // namespace

void ToggleWindowOnOff(short item) {
    // Items count from 1 and the slot arrays from 0, hence the item - 1 below; a number outside
    // the slots is ignored.
    if (!globals || item < 1 || item > GLOBAL_INPUT_WINDOWS) return;
    const short on = globals->m_inputWinShown[item - 1] ? 0 : 1;
    // The flag and the check mark change even when the slot has no window yet. For item 5 with its
    // flag at 0, m_inputWinShown[4] becomes 1, row 5 is checked, and the palette is displayed if
    // its id is above 0.
    globals->m_inputWinShown[item - 1] = static_cast<unsigned char>(on);
    CheckWindowItem(item, on);
    const short id = globals->m_inputWinId[item - 1];
    if (id > 0) POPUP_Display(id, -1, -1, on ? 8 : 4);
}

void menu_Window(short item) {
    switch (item) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 13:
    case 19:
    case 20:
        ToggleWindowOnOff(item);
        break;
    case 14:
        DLG_SnapFilters(-2);
        break;
    case 16:
        DLG_DesExplorer(-2, 0);
        break;
    case 17:
        DLG_SelectMaskToggle();
        NewOption = 1;
        break;
    case 18:
        DLG_EditEntity(-2);
        break;
    case 21:
        DLG_Equation(-2);
        break;
    case 22:
        DLG_AttBom(-2);
        break;
    case kPalettesHiddenSlot: {
        if (!globals) break;
        // The new state, the opposite of the present one. It is stored before anything is
        // displayed, so that PalettesHidden already answers with it during the calls below.
        const short hidden = PalettesHidden() ? 0 : 1;
        globals->m_inputWinShown[kPalettesHiddenSlot - 1] = static_cast<unsigned char>(hidden);
        CheckWindowItem(kPalettesHiddenSlot, hidden);
        if (!hidden) {
            WINDOW_DrawAllWindows(kDrawNormal);
            // The palettes that were shown before come back with the dialogs left up.
            POPUP_Display(100, -1, -1, 5);
            DLGC_ShowActiveDialogs(1);
        } else {
            POPUP_Display(-1, -1, -1, 7);
            DLGC_ShowActiveDialogs(0);
            SYS_ShowNonModals(0);
            const short explorer = globals->FindSysWinId(kExplorerSlot);
            if (explorer > 0) WINDOW_SetCurrentWindow(explorer, 4);
        }
        // Takes the new state as its argument and runs in both branches, so the rows follow the
        // palettes each time.
        EnableHideAllRows(!hidden);
        break;
    }
    case 25:
        WINDOW_Tile();
        break;
    case 123:
        OrganizePalettes();
        break;
    case 15:
        DLG_RenLib(0);
        break;
    default:
        // Other numbers are taken as rows of the drawings list, from 27 up.
        WINDOW_UpdateMenuItems(item);
        break;
    }
}

void window_UpdateMenuItems() {
    if (!menuBar) return;
    // The list lives in whichever menu holds the Tile row; without that row there is nowhere to
    // put the drawings.
    kvoMenuItem* tile = menuBar->Menu()->FindItem(kTileCommand);
    kvoMenu* menu = tile ? tile->Menu() : nullptr;
    if (!menu) return;
    // Rebuilt only when the drawings, their names or the current one changed: the input loop
    // asks at every poll.
    static std::string shown;
    // The key joins the menu's address, the current window and each drawing's id and name, such as
    // "...|7|7:a|9:b". The address is part of it so that a menu built anew is filled even when the
    // drawings are the same.
    std::string now = std::to_string(reinterpret_cast<uintptr_t>(menu)) + "|" +
                      std::to_string(globals ? globals->m_curWindow : -1);
    for (short s = 0; s < WINDOW_Count(); ++s)
        if (auto* d = dynamic_cast<kvoDrawWindowClass*>(WINDOW_AtSlot(s)))
            now += "|" + std::to_string(d->id) + ":" + d->file.Name();
    if (now == shown) return;
    shown = now;
    // Rows are taken off the end, so the positions of those before them do not shift. With Tile at
    // position 5 the loop stops at 6 rows.
    const int tilePos = menu->IndexOf(tile);
    while (menu->CountItems() > tilePos + 1)
        menu->RemoveItem(menu->CountItems());
    short n = 0;
    for (short s = 0; s < WINDOW_Count(); ++s) {
        // The cast gives null for a slot that is empty or holds another kind of window. Such slots
        // do not advance n, so the rows are numbered without gaps.
        auto* d = dynamic_cast<kvoDrawWindowClass*>(WINDOW_AtSlot(s));
        if (!d) continue;
        // The bar's own callback for items added at run time runs the command table.
        auto* it =
            new kvoMenuItem(d->file.Name(), kFirstListCommand + n, 0, 0, menuBar->AppendCallback(),
                            kWindowMenu, static_cast<unsigned>(27 + n));
        // The menu takes over an item it accepts; a refused one is still ours and is freed, and
        // the list ends there.
        if (!menu->AddItem(it)) {
            delete it;
            break;
        }
        it->SetChecked(globals && d->id == globals->m_curWindow ? 1 : 0);
        ++n;
    }
}

void WINDOW_UpdateMenuItems(short item) {
    short n = 0;
    kvoDrawWindowClass* chosen = nullptr;
    for (short s = 0; s < WINDOW_Count(); ++s) {
        auto* d = dynamic_cast<kvoDrawWindowClass*>(WINDOW_AtSlot(s));
        if (!d) continue;
        // All drawing rows lose their check first, so that at most the chosen one carries it
        // afterwards.
        CheckWindowItem(static_cast<short>(27 + n), 0);
        // Drawings are counted in slot order just as window_UpdateMenuItems numbered them: item 29
        // is n = 2, the third drawing. The two loops must keep skipping the same slots.
        if (n == item - 27) chosen = d;
        ++n;
    }
    if (!chosen) return;
    // The chosen drawing is made current and the global pointers follow it before the redraw.
    WINDOW_SetCurrentWindow(chosen->id, 2);
    chosen->UpdateGlobalPtrs(1);
    WINDOW_DrawAllWindows(kDrawNormal);
    CheckWindowItem(item, 1);
    DLGC_ShowActiveDialogs(1);
}

void OrganizePalettes() {
    for (short slot = 0; slot < WINDOW_Count(); ++slot) {
        kvoWindowClass* w = WINDOW_AtSlot(slot);
        if (!w) break;
        if (w->kind == kWinTrackBall) {
            w->collapseLeft = w->collapseRight = w->collapseTop = w->collapseBottom = 0;
            w->UnCollapse();
            // The trackball window is placed from its own limits, whereas palettes below use the
            // position the palette keeps.
            WINDOW_PositionPopup(slot, w->left, w->top, 0, 1);
            break;
        }
        PopUpClass* p = POPUP_WindowPalette(w);
        if (w->kind == kWinDrawing || !p) continue;
        w->collapseLeft = w->collapseRight = w->collapseTop = w->collapseBottom = 0;
        w->UnCollapse();
        // Moves the palette to where it already is with force set, so that it shifts just if it
        // lies off the screen; show 0 leaves a hidden one hidden.
        WINDOW_PositionPopup(slot, p->GetX(), p->GetY(), 0, 1);
    }
    DLG_SelectMaskOnScreen(1);
    DLG_SelectFontOnScreen(1);
    DLG_SelectDimFontOnScreen(1);
    DLG_RenLibOnScreen(1);
    DLG_EditEntityOnScreen(1);
    DLG_DesExplorerOnScreen(1);
    DLG_SnapFiltersOnScreen(1);
    DLG_EquationOnScreen(1);
    DLG_AttBomOnScreen(1);
}

void GetCountMonitors(short group) {
    const std::string file = FILE_BuildIniFile(2, group);
    if (file.empty()) return;
    IniFile ini(file, true);
    // Without a stored count 0 is read, and no count is below it, so a first run does not
    // re-arrange anything. With 2 stored and 1 attached the palettes are re-arranged.
    const short stored = ini.GetINT16("Monitor", "CountMonitors", 0);
    const int now = MonitorCount();
    if (now < stored) OrganizePalettes();
    // Written whether or not the number changed, so the next run compares with this one.
    ini.PutINT16("Monitor", "CountMonitors", static_cast<short>(now));
}

// Each edge can move inward but not outward: a rectangle already smaller than the free area comes
// back unchanged. All four pointers are needed, else nothing is done.
void AdjustForMenus(short* left, short* top, short* right, short* bottom) {
    if (!left || !top || !right || !bottom) return;
    // Our window system draws the frames outside the content: the content area is the one whose
    // frames stay clear of the prompt, the status window and the palettes' column.
    short l = 0, t = 0, r = 0, b = 0;
    WINDOW_FreeDrawingArea(&l, &t, &r, &b);
    // Without a tools palette the drawings start 35 pixels in.
    const short tools = globals ? globals->FindSysWinId(kToolsSlot) : 0;
    if (!(tools > 0 && SYS_WindowOfId(tools))) l = std::max<short>(l, 35);
    *left = std::max(*left, l);
    *top = std::max(*top, t);
    *right = std::min(*right, r);
    *bottom = std::min(*bottom, b);
}

void WINDOW_Tile() {
    kvoWindowClass* w[6] = {};
    int n = 0;
    // At most six drawings are tiled, in slot order; minimised ones and those after the sixth keep
    // their place.
    for (short s = 0; s < WINDOW_Count() && n < 6; ++s) {
        kvoWindowClass* each = WINDOW_AtSlot(s);
        if (each && each->kind == kWinDrawing && !SYS_IsIconic(each->id)) w[n++] = each;
    }
    if (n == 0) return;
    short L = 0, T = 0, R = 0, B = 0, ok = 0;
    SYS_GetScreenSize(L, T, R, B, ok, 2, 0);
    AdjustForMenus(&L, &T, &R, &B);
    T = static_cast<short>(T + 3);
    B = static_cast<short>(B - 3);
    // With L 40 and R 1880, M is 960: the left column ends at 954 and the right one starts at 966,
    // which leaves 12 pixels between them.
    const short M = static_cast<short>((L + R) / 2), V = static_cast<short>((T + B) / 2);
    // The two borders of a three-column layout. For the same L and R they are 640 and 1280, giving
    // columns 40 to 634, 646 to 1274 and 1286 to 1880.
    const short A = static_cast<short>((L + R) / 3), C = static_cast<short>(2 * (L + R) / 3);
    auto put = [](kvoWindowClass* win, int l, int t, int r, int b) {
        win->Resize(static_cast<short>(l), static_cast<short>(t), static_cast<short>(r),
                    static_cast<short>(b));
    };
    // The lower row starts 28 pixels below the end of the upper one, since the windows' frames lie
    // outside the content placed here.
    const int low = V + 28;
    // Windows are placed from the last to the first, so w[0] is resized last and takes the left
    // column, its lower half from three windows on. With an odd number above one, the highest
    // window gets a whole column.
    switch (n) {
    case 1:
        put(w[0], L, T, R, B);
        break;
    case 2:
        put(w[1], M + 6, T, R, B);
        put(w[0], L, T, M - 6, B);
        break;
    case 3:
        put(w[2], M + 6, T, R, B);
        put(w[1], L, T, M - 6, V);
        put(w[0], L, low, M - 6, B);
        break;
    case 4:
        put(w[3], M + 6, T, R, V);
        put(w[2], M + 6, low, R, B);
        put(w[1], L, T, M - 6, V);
        put(w[0], L, low, M - 6, B);
        break;
    case 5:
        put(w[4], C + 6, T, R, B);
        put(w[3], A + 6, T, C - 6, V);
        put(w[2], A + 6, low, C - 6, B);
        put(w[1], L, T, A - 6, V);
        put(w[0], L, low, A - 6, B);
        break;
    default:
        put(w[5], C + 6, T, R, V);
        put(w[4], C + 6, low, R, B);
        put(w[3], A + 6, T, C - 6, V);
        put(w[2], A + 6, low, C - 6, B);
        put(w[1], L, T, A - 6, V);
        put(w[0], L, low, A - 6, B);
        break;
    }
    if (globals) globals->m_extentsStale = 1;
    PROMPT_UpdateWindowSizes();
    // w[0] is passed for its kind, which makes the palettes go in front; the window made current
    // is still globals->m_curWindow.
    WINDOW_PutPalettesFront(w[0]);
    if (Prompt) {
        Prompt->Draw();
        PROMPT_DrawLocationInfo();
        Prompt->Message(1, "");
    }
}
