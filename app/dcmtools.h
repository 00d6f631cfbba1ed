#pragma once
// The constraint palette's tools (options 2 to 14 of family 206): each asks for its picks, makes
// its constraint records inside one undo command of sketch mode's list and asks again until
// another tool or command is chosen. Outside sketch mode an alert says so and the sketch tool
// runs instead.

// The distance of the next offset constraint (inches).
extern double gDCMOffset;

// Runs the tool of a palette option (2 to 14; 15 does nothing and any higher option runs the
// not-implemented placeholder): 1, or 0 when sketch mode is off (after the alert) and the caller
// runs the sketch tool.
short DCM_ToolLoop(short option);

// Option 1: the animation dialog, shown while the tool runs; every picked dimension is played.
void DCM_AnimateUIO();
void DCM_AutoConstrainUIO();
void DCM_CoincidentUIO();
void DCM_ParallelUIO();
void DCM_PerpUIO();
void DCM_SymmetricUIO();
void DCM_EqualUIO();
void DCM_ColinearUIO();
void DCM_OffsetUIO();

// The offset tool's quick bar: the typed distance becomes gDCMOffset and, unless live, the value
// of the record last made; its sketch is regenerated when "AutoRegen" is on.
void QBDCMOffset(char (*values)[255], unsigned char const* types, unsigned char index, short live);

// Option-key callbacks of the horizontal and vertical tools; 0.
short ShareHorizontalOptions(short key);
short AlignVerticalOptions(short key);

// Gives the constraint passes the selection; once at start-up.
void DCMTOOLS_Install();
