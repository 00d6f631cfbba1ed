#pragma once
// The regeneration of local face features, moves and parting lines, shells and thickening,
// deformations and warps, and feature arrays: each finds its parents by link kind and calls
// the body operation of its subtype.

class SolidClass;
// Regenerates subtypes 225, 231 to 234, 239, 243 (faces), 230, 241, 242 (walls), 50 to 52, 54,
// 238 (deformations), 247, 251 to 254 (arrays); -1 for any other subtype.
short SOLIDU_RegenLocalFeature(SolidClass* solid);
