#pragma once
// How two entities lie to each other: their least distance with the closest points, and how an
// edge lies along another entity (the overlap test of duplicate curves).

#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

class EDGE;
class ENTITY;

// The least distance between two entities (edges, wires, faces, bodies, vertices; in model
// space) and a pair of closest points, the first on `a`. When several pairs are equally close,
// the first one found is given.
outcome api_entity_entity_distance(ENTITY* a, ENTITY* b, SPAposition& pos_a, SPAposition& pos_b,
                                   double& distance);

// How an edge lies along an entity. `status` is 0 when the relation was found, nonzero when it
// could not be decided (the relation kind then says nothing).
enum edent_rel_type {
    edent_coincident = 0,  // the whole edge lies on the entity
    edent_touching = 1,    // they meet at isolated points only
    edent_overlapping = 2, // a part of the edge, not all of it, lies on the entity
    edent_apart = 3        // they do not meet
};
struct edge_entity_rel {
    int status = 1;
    edent_rel_type relation = edent_apart;
    double overlap_start = 0.0; // the edge's parameters where the first stretch on the entity
    double overlap_end = 0.0;   // begins and ends (coincident and overlapping only)
};

// The two codes callers classify a relation by:
//   A, containment: where the edge lies relative to the entity: 0 wholly on it (coincident),
//      1 partly (overlapping), 2 off it but touching, 3 apart; 3 also when undecided.
//   B, contact: how they meet: 0 along a stretch (coincident or overlapping), 1 at isolated
//      points only (touching), 2 not at all (apart), 3 undecided.
int edent_containment(const edge_entity_rel& rel);
int edent_contact(const edge_entity_rel& rel);

// The relation of `edge` to `entity` (an edge, wire, face or body), within SPAresabs. `rel` is
// a new record that the caller deletes.
outcome api_edent_rel(EDGE* edge, ENTITY* entity, edge_entity_rel*& rel);
