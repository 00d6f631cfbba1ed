#pragma once
// Ribs and lips: walls grown from profile curves into a solid, and profiles run along edges of
// a solid as a lip or a groove; and a curve extended at both ends to meet a solid.

#include "foundation/geometry/pt3d.h"

class BODY;
class CurveClass;
class SolidClass;
class kvoList;

// A new curve (in no list) joined with the lines from the curve's ends, along its end
// tangents, back to the nearest points where those lines meet the solid. 1 when made; 0 when
// neither end reaches the solid or a join fails.
short GEI_CurveSolidExtend(CurveClass* curve, SolidClass* solid, CurveClass** extended);

// The sheets of the rib: each connected chain of the curves (at most 200 edges taken) swept by
// 30 x direction, tilted slightly when a planar chain would sweep within its own plane. 1 with
// count sheets in a new array (delete[] by the caller), 0 on failure (reported). base is not
// read. The modeler drafts no open wire's sweep: a draft other than 0 fails.
short GetSweepBodies(kvoList* curves, Pt3D& direction, double draftRadians, BODY* base, int& count,
                     BODY**& sheets);

// The rib solid's body: the base solid with every rib sheet thickened (option word 1: 1 one
// side, 2 two thicknesses, 3 symmetric), cut back where it runs into the solid and the pieces
// carrying the profile united. With option word 3 = 1 the curves are first extended to the
// solid (they replace the picked ones in the list). A draft (parameter 3 for two thicknesses,
// else 2, degrees) leans the walls about the profile's plane once the rib is cut back, a
// positive one narrowing it along the direction as a drafted sweep narrows. 1 when the rib got
// its body.
short GEI_Rib(SolidClass* base, SolidClass* rib, kvoList& curves, Pt3D& direction);

// The lip solid's body: the closed profile covered, carried from the reference point to the
// start of the edge chain (its normal along the chain, turned to the X axis side), swept along
// the chain and united with the base (option word 1 not 0) or cut from it (0: a groove).
short GEI_Lip(SolidClass* base, SolidClass* lip, kvoList& curves, Pt3D& reference);
