#pragma once
// The regeneration routines that need the system's own fitting and matching (closed skins by
// net fitting, tangency matches), entered into the surface regeneration's table at start-up.

class ASurfClass;

// 62: the first tangency-match parent changed along its edge (construction value 1) to meet the
// second with the continuity of the S1 word; the result's body copied onto the surface.
short SURFU_RegenMatchSurface(ASurfClass* surface);

// Enters the routines of this library (and the closed-skin fitter of the skin routine); once at
// start-up, after which every construction kind regenerates.
void SURFU_InstallFittedRoutines();
