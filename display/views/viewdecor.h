#pragma once
// The decorations drawn over a view with the display primitives. They stand apart from the view
// itself, which sits below the entities and their display.

class ViewClass;

// The world axes at the origin with their X, Y and Z letters: mode 1 draws, others erase.
void VIEW_DrawAxis(ViewClass& view, short mode);
// The page border of the current page properties: its print tiles, the page frame with a marker
// of style mode at its origin and the printer's margin frame (mode +-2 keeps the tiles' colour
// for the frame). Nothing while printing or for a drawing view's own view.
void VIEW_DrawBorder(ViewClass& view, short mode);
// The sun compass centred at a window point (-1: the default place), pointed by the sun-light
// settings' north and up: mode 1 draws, others erase.
void VIEW_DrawCompass(ViewClass& view, short mode, short wx, short wy);
// Whether the sun is on and asks for its compass (the sun-light settings exist).
bool VIEW_SunCompassShown();
