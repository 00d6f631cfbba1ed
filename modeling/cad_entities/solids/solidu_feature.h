#pragma once
// The regeneration of blend, chamfer, boolean and solid-from-faces features: each reads its
// parents by link kind (or lets its operation read them) and calls the body operation of its
// subtype.

class SolidClass;

// Puts the regenerations of fillets (235, 210, 221), chamfers (175, 176, 177, 211), unions,
// subtractions and intersections (200 to 202) and solids from faces (223) into the solid
// regeneration table (once; later calls do nothing).
void SOLIDU_RegisterFeatures();
