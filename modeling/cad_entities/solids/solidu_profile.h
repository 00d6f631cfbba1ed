#pragma once
// The regeneration of profile solids: each reads its parents by link kind and calls the body
// operation of its subtype.

class SolidClass;

// The profile dispatcher of the regeneration: subtypes 1 (revolution), 3 (sweep), 4
// (extrusion), 241 (thin extrusion) and 245 (rail sweep); -1 for any other.
short SOLIDU_RegenProfile(SolidClass* solid);
// Fills the regeneration chain (once; later calls do nothing).
void SOLIDU_RegisterProfiles();
