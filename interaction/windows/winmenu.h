#pragma once
// Palette windows and the Window menu: placing palettes and keeping them on the screen, bringing
// them in front, the flip-and-collapse pop-up, collapsing floating windows, the Window menu's
// commands with the list of drawings, tiling, and the screen area free for drawings.

#include "display/windows/window.h"

struct kvoRect;

// The chosen item of the pop-up for tests and the journal: runs instead of the menu when set.
using WINDOW_FlipChooser = short (*)(const DoFlipMenuData& data);
inline WINDOW_FlipChooser WINDOW_flipChooser = nullptr;

void WINDOW_ForceOnScreen(short* left, short* top, short* width, short* height, short screen);
void WINDOW_PositionPopup(short slot, short x, short y, short show, short force);
// Position and name of a palette window for saving; 0 when there is none to save.
short WINDOW_IsOpenPopup(short slot, short* x, short* y, char* name, short includeHidden,
                         short* shown);
short WINDOW_IsOpenPopupInternal(short slot, short* x, short* y, char* name, short includeHidden,
                                 short* shown);
void WINDOW_PutPalettesFront(kvoWindowClass* window);
// The pop-up: the chosen item (its flag inverted), 0 or less for none.
short WINDOW_DoFlip(DoFlipMenuData& data, short x, short y);
// WINDOW_DoFlip(id, x, y) and WINDOW_CheckCollapse(id) of the window table from now on.
void WINDOW_InstallPaletteCommands();

void menu_Window(short item);
void ToggleWindowOnOff(short item);
// Whether a palette or tool-window row of the Window menu has something to show: its palette
// was built or its window exists. Other items are always able.
bool WINDOW_MenuRowBuilt(short item);
// Enables the Window menu's palette and tool-window rows that can act, while the palettes are
// not all hidden; disables the others.
void WINDOW_EnablePaletteItems();
void window_UpdateMenuItems();
void WINDOW_UpdateMenuItems(short item);
void OrganizePalettes();
// Compares the monitors attached with those of the last run (section "Monitor", key
// "CountMonitors" of the group's preferences file) and re-arranges the palettes when fewer are.
void GetCountMonitors(short group);
void WINDOW_Tile();
// Shrinks a screen rectangle to the content area free for drawings: their frames clear of the
// prompt, the status window and the palettes' column (tiling and zooming share it).
void AdjustForMenus(short* left, short* top, short* right, short* bottom);
