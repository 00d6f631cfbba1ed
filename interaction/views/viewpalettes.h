#pragma once
// The palettes of the view tools (115, a row below the tools palette) and of hide and show
// (114, a column of text rows): their items, pictures, checked states and the picks that run
// their tools.

#include "foundation/ui/menuids.h"
#include "interaction/views/lighttools.h"
#include "model/globals/inputslots.h"

class PopUpClass;

// Builds the view tools palette three pixels below the tools palette (toolHeight is the
// screen y just below it), hidden, with no current item.
void VIEWUIO_InitMenu(short toolHeight);
// Builds the hide/show palette, hidden.
void BLANK_menu();
// The checked states of the render buttons (4 to 9) from the render mode and the current view;
// nothing without the palette or a view.
void UpdateHiliteValues();
// The checked states, then the render buttons redrawn; after anything that changes the view's
// perspective or the render mode (VIEWUIO_UpdatePerspectiveTool calls it once the palette is
// built).
void VIEWUIO_RefreshRenderButtons();
// The view tools palette's callbacks: a pick of a render button runs it (a drag tool's pick is
// the pending command the dispatcher runs); a redraw shows the checked states.
long ViewSelect(PopUpClass* palette, short chosen);
void ViewDisplay(PopUpClass* palette);
