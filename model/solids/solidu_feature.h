#pragma once
// The feature dispatcher of the solid regeneration: chamfers, blends, booleans, holes and
// bosses, cut-outs and add-ons, lips, ribs and arrays.

class SolidClass;

// Hole and boss features take at most this many positions; the rest are logged and left out.
inline constexpr long kMaxHolePositions = 1000;

// -1 for a subtype it does not handle, else 0 or 1.
short SOLIDU_RegenFeature(SolidClass* solid);
short SOLIDU_AddOnSolid(SolidClass* solid);
short SOLIDU_LipSolid(SolidClass* solid);
// Fills the regeneration chain (once; later calls do nothing).
void SOLIDU_RegisterFeatures();
