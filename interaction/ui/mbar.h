#pragma once
// The application's two menu bars: the full bar (File to Help) and the small bar shown while no
// drawing is open (File and Help). Every item names one command (menu id, item number), which
// its callback menu_action hands to the command table.

#include "platform/ui/menubar.h"

// Builds both bars into menuBar and menuBarSmall; nothing when either is built already.
void MENUBAR_BuildMenus();
// Releases both bars (shut-down of a session that is started again in the same process).
void MENUBAR_ReleaseMenus();
// Fills the full bar, menu by menu, in bar order.
void buildMenuBar(kvoMenuBar* bar);
// The Align menu's command (the item is the method); the transform tools install it at start-up.
inline short (*MBAR_AlignProc)(short method) = nullptr;
// Each makes one menu with its items; the caller adds it to its parent.
kvoMenu* mbar_Edit();
kvoMenu* mbar_Layout();
kvoMenu* mbar_Planes();
kvoMenu* mbar_Pen();
kvoMenu* mbar_Text();
kvoMenu* mbar_Dimension();
// The Pen menu's sub-menus.
kvoMenu* mbar_Styles();
kvoMenu* mbar_Color();
kvoMenu* mbar_Weight();
kvoMenu* mbar_Pattern();
kvoMenu* mbar_Arrowheads();
kvoMenu* mbar_FillPattern();
// The Text and Dimension menus' sub-menus; mbar_Font makes an empty font list of that id.
kvoMenu* mbar_Font(unsigned menuId);
kvoMenu* mbar_DimLinear();
kvoMenu* mbar_DimLinearTol();
kvoMenu* mbar_DimAngular();
kvoMenu* mbar_DimText();
kvoMenu* mbar_DimSize();
kvoMenu* mbar_DimStandards();
kvoMenu* mbar_DimColor();
kvoMenu* mbar_DimWeight();
kvoMenu* mbar_DimLayer();
// Appends the linear precision items (1 to 7, decimal or fractional) and the unit formats (9 to
// 16) to an emptied menu 176; a fractional rebuild inside the bar shows the fractions "1/2" ...
void MBAR_SetLinear(kvoMenu* menu, short fractional);
// Appends the tolerance precision items 1 to 6 of menu 177.
void MBAR_SetLinearTol(kvoMenu* menu);
kvoMenu* mbar_Verify();
kvoMenu* mbar_Window();
kvoMenu* mbar_Help();
// The item callback: runs (menu id, item) through the command table; 1.
short menu_action(unsigned menuId, unsigned item);
