#pragma once
// The regeneration of profile solids and of the features built on profiles: each reads its
// parents by link kind and calls the body operation of its subtype.

class SolidClass;

// Subtypes 1 (revolution), 3 (sweep) and 4 (extrusion).
short SOLIDU_RegenProfile(SolidClass* solid);
// Puts the regenerations of profile solids, pipes, lofts, cut-outs, add-ons, holes, bosses,
// shaves and arrays into the solid regeneration table (once; later calls do nothing).
void SOLIDU_RegisterProfiles();
