#pragma once
// Splitting a copy of a solid's body by an infinite plane into the pieces on either side, each
// handed back as a modeler body without persistent ids.

#include "foundation/geometry/pt3d.h"

class BODY;
class FACE;
class SolidClass;
class kvoList;

// Appends the pieces (BODY*, owned by the caller): those behind the plane (against the
// normal) first, then those in front. With backOnly, a half whose face midpoints lie in front
// on average is left out; with mustCut, a plane that misses the body gives 0. 1 when pieces were
// appended.
short GEI_SolidSplit(SolidClass* solid, Pt3D point, Pt3D normal, kvoList* pieces, short backOnly,
                     short mustCut);
// Cuts away the half the normal points into (side 1) or the other half (side 2) with a large
// block; 1 when the body changed and something is left.
short SubtractBlock(BODY* body, Pt3D const& point, Pt3D const& normal, short side);
// The sum of the body's edge lengths and its surface area: what changes when a cut changes it.
double CheckSumBody(BODY* body);
// 1 when the mean of the face midpoints lies on or behind the plane.
short CheckBodySide(BODY* body, Pt3D point, Pt3D normal);
// The point in the middle of the face's parameter range.
Pt3D GetFaceMidPt(BODY* body, FACE* face);
