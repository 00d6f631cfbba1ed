#pragma once
// LEAST FORM of the constraint module's state colours and its constraints-layer switch, until
// sketch mode and its constraints are built: the colours constraints are drawn in by their
// state, and whether a sketch's constraints layer is shown (no sketch has one yet).

#include "modeling/macfiles/sys_rgb.h"

// The constraint states.
enum eConstrColor {
    kConstrOverDefined = 1,
    kConstrUnderDefined = 2,
    kConstrFullyDefined = 3,
    kConstrFixed = 4
};

// The built-in colour of a state (over 200,200,0; under 0,0,255; fully 0,255,0; fixed
// 125,125,125); black for any other number.
RGB8 DCM_DefaultColor(int state);
// The colour of a state now; black for any other number.
RGB8 DCM_GetColor(int state);
// Sets the colour of a state; other numbers change nothing.
void DCM_SetColor(int state, RGB8 colour);
// Shows or hides the constraints layer of sketches.
void DCM_ShowConstraints(short show);
short DCM_ConstraintsShown();
