#pragma once
// The colours constraints and their curves are drawn in by their solve state, and the two show
// switches of sketch mode (the constraint layer, the variable names). The preferences' "DCM"
// group restores and saves them; the sketch model installs what a switch does to the sketch
// being worked on.

#include "platform/system/sys_rgb.h"

// The solve states of a curve (kConstrNone: not solved).
enum eConstrColor : short {
    kConstrNone = 0,
    kConstrOverDefined = 1,
    kConstrUnderDefined = 2,
    kConstrFullyDefined = 3,
    kConstrFixed = 4
};

inline const RGB8 DefOverRgb{200, 200, 0};
inline const RGB8 DefUnderRgb{0, 0, 255};
inline const RGB8 DefFullyRgb{0, 255, 0};
inline const RGB8 DefFixedRgb{125, 125, 125};

// The colours now, from the defaults at start-up.
extern RGB8 gOverRgb;
extern RGB8 gUnderRgb;
extern RGB8 gFullyRgb;
extern RGB8 gFixedRgb;
// Show the constraint layer / the variable names; 0 until the preferences restore them.
extern short gShowConstrLayer;
extern short gShowVarNames;

// The built-in colour of a state; black for any other number.
RGB8 DCM_DefaultColor(int state);
// The colour of a state now; black for any other number.
RGB8 DCM_GetColor(int state);
// Sets the colour of a state and answers the one it had; other numbers change nothing (black).
RGB8 DCM_SetColor(int state, RGB8 const& colour);

// The constraint-layer switch; the setter also shows or hides the active sketch's constraint
// layer and answers the switch it had.
short DCM_ShowConstraints();
short DCM_ShowConstraints(short show);
// The variable-name switch; the setter answers the switch it had.
short DCM_ShowVarNames();
short DCM_ShowVarNames(short show);

// What setting the constraint-layer switch does to the sketch being worked on (the sketch model
// installs it; nothing without one).
using DCMShowLayerHook = void (*)(short show);
void DCM_SetShowLayerHook(DCMShowLayerHook hook);
