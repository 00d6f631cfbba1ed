#pragma once
// The trim, split and stitch tools of the Utils palette, the trim arrows that show the side a
// trim keeps (the curves draw theirs through DrawTrimCurve), splitting a solid by one cutter and
// linking the inputs of a stitch.

#include "foundation/geometry/pt3d.h"

class ASurfClass;
class CurveClass;
class EntData;
class SolidClass;
class SurfClass;

// The direction of the trim's current pass. The trim's and the stitch's options are the solid
// family's record (STORE_Families().solids): the prompt bar's direction option gTrimSweepOption
// (1 the view's line of sight, 2 two picked points, any other value world Z; kept with the
// last-used tool options), the side flip gCurveFlip (0 the side the direction gives, 1 the
// other), and the stitch's simplification, tolerant edges and volume check.
extern Pt3D gFlipSweepDirection;

// The tools (Utils options 3, 4 and 5); each runs until another tool or command is chosen.
void SolidTrimUIO();
void SolidSplitUIO();
void SolidSurfaceUIO();

// Option-key callbacks of the trim and the stitch tools (key 0 for Alt alone); 1. The trim's
// flips the side of the cutter or of a finished trim in the quick bar; the stitch's opens the
// stitching options once.
short TrimFlipOptionCallback(short key);
short StitchOptions(short key);

// Mode 1 links the selected stitch inputs to the solid (and gives it the first one's layer and
// pens), mode 2 hides them undoably.
void CheckSelects(short mode, SolidClass* solid);

// Splits solid by exactly one non-null cutter: a modeler surface, a plane or a solid. The
// pieces become split pieces under a new hidden split container, the solid is hidden undoably.
// 1 when the solid fell into two or more pieces; 0 and nothing changes otherwise.
short SplitSolidWithSurface(SolidClass* solid, ASurfClass* surface, SurfClass* plane,
                            SolidClass* tool);

// Shows on the cutter the side a trim keeps for the direction; no event is read.
void DrawTrimDirection(EntData* cutter, Pt3D direction);
// Arrows at ten points along the curve: direction x tangent, the other way with gCurveFlip
// (the other way round for circles and ellipses), 4% of the view's width long.
void DrawTrimCurve(CurveClass* curve, Pt3D& direction);
