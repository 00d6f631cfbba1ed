#pragma once
// What an instance's LINK_COPY record says of it: its source, its transform and the name its
// transform gives it. The entity model names instances through these, so they stand on the
// entity model alone.

#include "foundation/geometry/matrix4.h"

class EntData;

// The kind of the instance's transform (Matrix4::Type), the matrix and the source; 0 without a
// record, a source or a matrix.
short INST_GetXFormType(EntData const* inst, Matrix4* matrix, EntData** source);
Matrix4 INST_GetInstanceMatrix(EntData* inst);
// The kind of the instance's transform; -1 without a record or a matrix.
short INST_GetInstanceMatType(EntData* inst);
// The display name of an instance by its transform's kind; nothing when either is null.
void INST_GetInstanceName(EntData* inst, char* out);
