#pragma once
// The regeneration of local face features, moves and parting lines, shells and thickening,
// deformations and warps, and feature arrays: each finds its parents by link kind and calls
// the body operation of its subtype.

// Puts them into the solid regeneration table: 225, 231 to 234, 239, 243 (faces), 230, 241,
// 242 (walls), 50 to 52, 54, 238 (deformations), 247, 251 to 254 (arrays).
void SOLIDU_RegisterLocalFeatures();
