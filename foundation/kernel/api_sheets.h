#pragma once
// Sheets made of copies of faces, and the sidedness of faces. A face bounds material on one side
// (single-sided) unless it has been made double-sided: a sheet face open to both sides. The mark
// is an attribute of the layer, carried through operations like any other (split pieces keep it).

#include "foundation/kernel/outcome.h"

class BODY;
class FACE;

enum SIDEDNESS { SINGLE_SIDED = 0, DOUBLE_SIDED = 1 };

// SINGLE_SIDED also for a null or stale face.
SIDEDNESS face_sides(const FACE* face);

// Makes the face single- or double-sided (FACE::set_sides).
outcome api_set_face_sides(FACE* face, SIDEDNESS sides);

// Makes every face of the body double-sided.
outcome api_body_to_2d(BODY* body);

// A new sheet body of copies of the faces (at least one), in model space, without a transform;
// the copies carry copies of the attributes of the faces and of their loops, edges and vertices.
// The faces stay as they are.
outcome api_sheet_from_ff(int count, FACE* faces[], BODY*& sheet);
