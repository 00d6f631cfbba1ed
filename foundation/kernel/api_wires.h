#pragma once
// Wire bodies: bodies made of edges without faces (see topology.h), and a few questions about
// wires. A body may also hold lone vertices (a wire body of one point, the points where a plane
// cuts a wire); api_get_vertices lists them after the vertices of its edges.

#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

class BODY;
class EDGE;
class WIRE;

// A new wire body of free edges, in the given order; each must meet the ones before it (within
// the edges' tolerance, either way round). The edges are used up: on success edges[i] is replaced
// by the wire body's edge it became (attributes moved to it). Fails, leaving the edges as they
// were, when an edge is not free or the edges do not connect.
outcome api_make_ewire(int count, EDGE* edges[], BODY*& body);

// A new body: the polyline through the points (count >= 2), closed when the last point coincides
// with the first (within SPAresabs); a single point gives a body of one lone vertex. Consecutive
// points closer than SPAresabs fail. `in_body` must be null (appending to a body is not supported).
outcome api_make_wire(BODY* in_body, int count, const SPAposition* points, BODY*& body);

// The wires of `tool` are united into `blank`: where the two cross or touch, their edges are cut
// and joined, and edges that meet end to end form one wire. The tool is used up. Both must be
// wire bodies (no faces).
outcome api_unite_wires(BODY* tool, BODY* blank);

// Everything of `tool` (lumps, wires, lone vertices) goes into `blank` as it is; the tool is used
// up.
outcome api_combine_body(BODY* tool, BODY* blank);

// A new body of what the plane through `point` with `normal` cuts from the body: edges (joined
// into wires) where it cuts faces, lone vertices where it crosses wire edges; edges of wires that
// lie in the plane are kept whole. An empty slice is a body with nothing in it.
outcome api_planar_slice(BODY* body, const SPAposition& point, const SPAunit_vector& normal,
                         BODY*& slice);

// Questions about one wire, in its body's space.
bool is_closed_wire(const WIRE* wire);
// True when the wire lies in a plane (within SPAresabs); centroid and normal describe it (the
// normal makes a closed wire run counter-clockwise; for an open one it follows the way it bends).
// A straight wire has no plane.
bool is_planar_wire(const WIRE* wire, SPAposition& centroid, SPAunit_vector& normal);
outcome api_wire_len(const WIRE* wire, double& length);
