#pragma once
// The main tools palette (menu id 100, thirteen tool families with their fly-outs) and the
// start-up of every palette of the system in its fixed order. Tools code: it starts every tool
// family's palette. MENU_SetArrowTool, which the toolkit calls, is popup.h's.

#include "interaction/ui/popup.h"

// The screen y just below the tools palette (its height plus its y, 76).
inline short gToolHeight = 0;

// Builds the tools palette, makes (100, 0) the pending command and palette slot 1 its window,
// then starts the surface, solid and pen palettes, the tool tips and fly-outs, the Planes menu
// state and the view tools.
void MENU_Init();
// The tool tips, the tear-off snap and every tool family's fly-out palette (run by MENU_Init).
void POPUP_init();
// Where the tools palette's frame will end on the screen once MENU_Init builds it at its place.
short MENU_ToolsColumnRight();
