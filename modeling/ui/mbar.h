#pragma once
// The application's two menu bars: the full bar (File to Help) and the small bar shown while no
// drawing is open (File and Help). Every item names one command (menu id, item number), which
// its callback menu_action hands to the command table.

#include "modeling/ui/menubar.h"

// Builds both bars into menuBar and menuBarSmall; nothing when either is built already.
void MENUBAR_BuildMenus();
// Releases both bars (shut-down of a session that is started again in the same process).
void MENUBAR_ReleaseMenus();
// Fills the full bar, menu by menu, in bar order.
void buildMenuBar(kvoMenuBar* bar);
// Each makes one menu with its items; the caller adds it to its parent.
kvoMenu* mbar_Edit();
kvoMenu* mbar_Layout();
kvoMenu* mbar_Planes();
kvoMenu* mbar_Pen();
kvoMenu* mbar_Text();
kvoMenu* mbar_Dimension();
kvoMenu* mbar_Verify();
kvoMenu* mbar_Window();
kvoMenu* mbar_Help();
// The item callback: runs (menu id, item) through the command table; 1.
short menu_action(unsigned menuId, unsigned item);
