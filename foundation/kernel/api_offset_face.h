#pragma once
// The offset of one face: a new free face at a distance along the face's outward normal.

#include "foundation/kernel/outcome.h"

class FACE;

// A new free face (api_mk_by_faces puts it into a body) lying `distance` along the face's outside
// normal (negative: inwards); the face stays as it is. The options are not read. A distance of
// zero, or one that folds a curved face through its centre of curvature: BAD_ARGUMENT or
// ALGORITHM_FAILED.
outcome api_offset_face(FACE* face, double distance, FACE*& offset, const void* options = nullptr);
