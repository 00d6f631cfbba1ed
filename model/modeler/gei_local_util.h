#pragma once
// What the local face operations, moves, shells and warps share: the faces of a feature's
// per-face records, the failure report, the assignment of a new body.

#include <vector>

#include "foundation/geometry/pt3d.h"
#include "foundation/kernel/outcome.h"

class BODY;
class EntData;
class FACE;
class SolidClass;

namespace gei_local {

// The faces of `body` named by the feature's per-face records in order, at most `limit`;
// `value` takes the V1 of the last record read (left as it is without records).
std::vector<FACE*> RecordFaces(BODY* body, SolidClass* feature, int limit, double* value);
// The failing entity highlighted, then the alert naming the feature (null: no name).
void Report(const outcome& result, EntData* feature);
// Gives the new body to the feature: a body inside out (volume below 1e-14) is turned first.
// The body becomes the feature's.
void Assign(EntData* feature, BODY* body);
// Deletes a modeler entity (null does nothing).
void Drop(BODY* body);
// 1 when the user stopped the last modeler operation.
bool Interrupted(const outcome& result);
// Defining point `index` of the entity; (0, 0, 0) when it has none there.
Pt3D DefPoint(EntData* entity, int index);

} // namespace gei_local
