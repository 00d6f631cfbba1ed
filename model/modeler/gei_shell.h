#pragma once
// Wall thickness of feature solids: shells with open faces and one or several wall
// thicknesses, thickened sheets (and thickened faces or offsets of solids), thin features
// swept from open profiles, and offset sheets of a solid's faces. On failure the feature keeps
// the body it had.

#include <functional>

#include "foundation/kernel/outcome.h"

class EntData;
class SolidClass;
class kvoList;

inline constexpr int kGEIMaxShellFaces = 200;
inline constexpr int kGEIMaxThinEdges = 200;

// The shell of the parent: the per-face records' faces of thickness 0 open, the walls
// parameter value 1 thick (inwards). Faces with two different thicknesses of their own make a
// multi-wall shell; otherwise up to three attempts, the third on the model scaled by 0.1.
short GEI_ShellSolid(SolidClass* parent, SolidClass* feature);
// One attempt (0, 1, 2) of the single-thickness shell.
outcome GEI_ACISShellSolid(SolidClass* parent, SolidClass* feature, short attempt);
// The thicken feature of a modeler surface (a slab of parameter value 1) or of a solid (its
// picked face thickened into it or cut out of it, or the whole solid offset).
short GEI_SheetThicken(EntData* input, SolidClass* feature);
// The open profile swept by parameter value 1 along parameter values 5 to 7 and thickened by
// parameter value 2.
short GEI_SolidThinFeature(kvoList* curves, SolidClass* feature);
// Sheets of the solid's faces offset inwards by the thickness, each imprinted with the later
// ones, appended to `out`; their count.
long GEI_SemiShell(SolidClass* solid, double thickness, kvoList* out);

// For tests: a shell attempt whose number the seam answers false fails as the modeler would,
// without running.
using GEI_ShellAttemptSeam = std::function<bool(int attempt)>;
GEI_ShellAttemptSeam& GEI_ShellAttemptSeamSlot();
