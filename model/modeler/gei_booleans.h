#pragma once
// Union, subtraction and intersection of entities' bodies into a result solid with their
// retries, the interference count, the cells of a non-regular union, joining without a boolean
// and the clearance of two bodies. Inputs are copied: only the result gets a new body.

#include <functional>

#include "foundation/geometry/pt3d.h"
#include "foundation/kernel/outcome.h"

class BODY;
class EntData;
class SolidClass;
class kvoList;

// A null blank takes the list's first entity as the blank and the further ones as tools.
// Option word 1 of the result becomes 1. 1 when the result got the new body.
short GEI_UnionSolid(EntData* blank, const kvoList* tools, SolidClass* result);
short GEI_SubtractSolid(EntData* blank, const kvoList* tools, SolidClass* result);
// One subtraction attempt on fresh copies, the model scaled by `scale` and back.
outcome DoSubtract(EntData* blank, const kvoList* tools, SolidClass* result, double scale);
// Scales the body about the modeler's origin, the scale built into its geometry.
void ApplyScale(BODY* body, double factor);

// The common part of the two into the result; option word 1 becomes the interference flag.
// 1 intersected, 0 not (or not possible), -1 failed with report off.
short GEI_IntersectSolid(const EntData* first, const EntData* second, SolidClass* result,
                         short report);
// The number of edges where the boundaries of the two bodies cross; 0 for none or a failure.
long ObjectsInterfere(BODY* first, BODY* second);
long CountEdges(BODY* body);

// The cells of the non-regular union of the two entities' bodies, appended to `pieces` as new
// bodies (the caller owns them). With `filter`, a piece with faces new to the first entity's
// body is dropped when it reaches out of that body (the middle of one of its edges lies
// outside it): the second body's cells beyond the first go, the first's own cells stay.
short GEI_NonRegBoolean(EntData* first, EntData* second, short filter, kvoList* pieces,
                        outcome& result);
// The lumps of both entities' bodies in one body given to `result`; 1 joined, 0 not.
short GEI_CombineBodies(const EntData* first, const EntData* second, EntData* result);
// The least distance between the two entities' bodies and its two points; 1 measured.
short GEI_BodyClearance(EntData* first, EntData* second, Pt3D* onFirst, Pt3D* onSecond,
                        double* distance);

// Test seam: when set, an attempt of the named boolean ("unite", "subtract", "intersect",
// "non-regular union") for whose number (0 the first, then each retry in order) it answers
// false fails as the modeler would, without running.
using GEI_BooleanAttemptSeam = std::function<bool(const char* op, int attempt)>;
GEI_BooleanAttemptSeam& GEI_BooleanAttemptSeamSlot();
