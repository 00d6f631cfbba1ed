#pragma once
// Listing the topology of an entity and finding its owner.
//
// Listing order (stable: the same body lists the same way every time):
//   lumps in the body's order; shells of each lump; faces of each shell; loops of each face;
//   coedges of each loop as the loop keeps them (COEDGE::next() may run either way round that
//   order); edges in the order of their first coedge in that walk (then the edges of wires);
//   vertices in the order of their first edge (start, then end), then the lone vertices.
//   Placements and scaling do not change the order; a reflection turns each loop round, which
//   reorders coedges, edges and vertices (never faces).
// Seam and degenerate edges are left out, and so are the vertices only they reach.
//
// Each api_get_<kind>s(entity, list) appends (without duplicates) the entities of that kind
// related to `entity`: those below it for a body, lump, shell, face, loop, wire or coedge; those
// that use it for an edge or a vertex (the faces of an edge, the edges of a vertex); the entity
// itself for its own kind.

#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

class ENTITY;

outcome api_get_lumps(ENTITY* entity, ENTITY_LIST& list);
outcome api_get_shells(ENTITY* entity, ENTITY_LIST& list);
outcome api_get_faces(ENTITY* entity, ENTITY_LIST& list);
outcome api_get_loops(ENTITY* entity, ENTITY_LIST& list);
outcome api_get_coedges(ENTITY* entity, ENTITY_LIST& list);
outcome api_get_edges(ENTITY* entity, ENTITY_LIST& list);
outcome api_get_vertices(ENTITY* entity, ENTITY_LIST& list);
outcome api_get_wires(ENTITY* entity, ENTITY_LIST& list);

// The top-level entity that owns `entity`: its body (an attribute answers its owner's body); for a
// free edge or face (and its vertices, loops and coedges) the free edge or face itself.
outcome api_get_owner(ENTITY* entity, ENTITY*& owner);

// The box round an entity (a body, or an entity of one) in model space: close round its
// geometry, not necessarily the tightest.
outcome api_get_entity_box(ENTITY* entity, SPAbox& box);
