#pragma once
// The polygon tools, the tool family of the tools palette's item 5 built apart from the curve
// families of curvetools.h.

// Builds the polygon palette under item 5 (once, with the other palettes).
void POLY_menu();
// The polygon tools' loop, run while item 5 stays chosen.
void POLY_uio();
