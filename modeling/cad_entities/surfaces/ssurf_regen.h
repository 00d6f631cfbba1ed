#pragma once
// LEAST FORM of the surface regeneration's dispatch by construction kind, until the surface
// constructions of the surface issues gather their own inputs: each kind that the modeler
// interface builds finds its parents by one link kind, in link order, and calls its operation.
// Kinds 11 ruled, 12 lathe, 13 skin, 14 cover, 20 tube, 21 sweep, 25 blend, 27 draft, 28
// two-point sweep, 32 fitted tube, 64 cap, 66 stitched, 69 branched, 223 offset, 251 net.

// Enters the routines into the regeneration's table (SURFU_SetRegenRoutine); done once when
// the surface entity's file is loaded.
void SURFU_InstallConstructionRoutines();
