#pragma once
// The regeneration of the primitive solids: the numbers and axes follow the defining points by
// input mode, then the body operation of the subtype runs; and the edits of a block's and a
// cylinder's sizes that move their points to match.

#include "modeling/math/pt3d.h"

class SolidClass;

// The primitive dispatcher of the regeneration; -1 for a subtype that is not a primitive.
short SOLIDU_RegenPrimitive(SolidClass* solid);
short SOLIDU_RegenPyramid(SolidClass* solid);
short SOLIDU_RegenPrism(SolidClass* solid);
short SOLIDU_RegenTorus(SolidClass* solid);
// sizes: length, width, height.
void SOLIDU_EditBlock(SolidClass* solid, double sizes[3]);
// values: height, radius, ratio, top radius.
void SOLIDU_EditCylinder(SolidClass* solid, double values[4]);
// An ellipsoid's axes from its first two points (EllipsoidClass::CalcAxesFromPts).
short SOLIDU_EllipsoidAxesFromPts(const SolidClass* solid, Pt3D& x, Pt3D& y, Pt3D& z);
// Fills the regeneration chain (once; later calls do nothing). The primitive constructors and
// the application's start call it.
void SOLIDU_RegisterPrimitives();
