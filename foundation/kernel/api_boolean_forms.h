#pragma once
// The boolean forms beside the three booleans: the section graph of two bodies, the cells of a
// non-regular union (a body's lumps are api_separate_body's), the clearance between two solids, and
// the cut of a body by a single-sided sheet.

#include <vector>

#include "foundation/kernel/api_separate.h"
#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

class BODY;

// A new wire body of the curves where the boundaries of the two bodies cross (the section).
// `normal` is unused (the section is never projected); both bodies stay as they are. Bodies
// that do not meet, or one that lies inside the other without touching, give an empty graph.
outcome api_slice(BODY* tool, BODY* blank, const SPAunit_vector* normal, BODY*& graph);

// The cells of the non-regular union of the two bodies, each a new solid body: the parts inside
// one body only and the parts inside both. Faces and edges keep the attributes of what they
// came from (a split face's pieces all keep its id); faces made by the union carry none. Both
// bodies stay as they are.
outcome api_boolean_cells(BODY* first, BODY* second, std::vector<BODY*>& cells);

// The least distance between two bodies with a closest pair of points (0 when they touch or
// overlap).
outcome api_check_solid_clearance(BODY* first, BODY* second, SPAposition& on_first,
                                  SPAposition& on_second, double& distance);

// Cuts `blank` by the faces of the sheet `tool`, keeping only the pieces in front of the sheet
// (on the side its face normals point to); the tool is used up. A blank the sheet does not part
// is left whole when it lies in front, and emptied when it lies behind.
outcome api_sheet_cut(BODY* tool, BODY* blank);
