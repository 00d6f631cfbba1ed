#pragma once
// Counts of an entity's modeler topology and the points of its vertices, in model space.

#include "foundation/geometry/pt3d.h"

class EntData;

// The points of the object's vertices in the modeler's order, mapped through the owner
// transform, at most `max`; n receives how many were written. 1 when the entity has an object.
short GEI_GetAllVertices(EntData* entity, Pt3D* out, long max, long* n);
// The number of the object's lumps (kind 1), shells (2), loops (3), faces (4), wires (5),
// edges (6), coedges (7), vertices (8) or tolerant edges, coedges, vertices (9-11: this modeler
// keeps none); 0 for any other kind, no object or a refused query.
long GEI_CountItems(EntData* entity, short kind);
// Both counts; an entity without an object answers 0 with both counts 0.
short GEI_GetFaceEdgeQty(EntData* entity, long& faces, long& edges);
