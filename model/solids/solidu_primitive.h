#pragma once
// The regeneration of the primitive solids: the numbers and axes follow the defining points by
// input mode, then the body operation of the subtype runs; and the edits of a block's and a
// cylinder's sizes that move their points to match.

#include "foundation/geometry/pt3d.h"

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
// The other primitives' edits: the new values are stored and the points of the two- and
// three-point modes moved so that the next regeneration derives exactly them. Sphere and torus
// take a new centre too; the box modes of the pyramid, prism and cone keep their first corner.
void SOLIDU_EditSphere(SolidClass* solid, Pt3D centre, double radius);
void SOLIDU_EditTorus(SolidClass* solid, Pt3D centre, double major, double minor);
void SOLIDU_EditEllipsoid(SolidClass& solid, double a1, double a2, double a3, Pt3D const& centre);
// values: height, radius, ratio, top radius.
void SOLIDU_EditPyramid(SolidClass* solid, double* values);
// values: height, radius, ratio.
void SOLIDU_EditPrism(SolidClass* solid, double* values);
// values: height, radius, ratio, top radius.
void SOLIDU_EditCone(SolidClass* solid, double* values);
// An ellipsoid's axes from its first two points (EllipsoidClass::CalcAxesFromPts).
short SOLIDU_EllipsoidAxesFromPts(const SolidClass* solid, Pt3D& x, Pt3D& y, Pt3D& z);
// Fills the regeneration chain (once; later calls do nothing). The primitive constructors and
// the application's start call it.
void SOLIDU_RegisterPrimitives();
