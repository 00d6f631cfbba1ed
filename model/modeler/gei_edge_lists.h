#pragma once
// The edges a blend solid's per-edge records name on a body: each record's edge by its id, else
// the one edge its two faces share, with its tangent chain when the record asks for it; the
// faces of an edge by id, the vertices where listed edges meet, and the corner patches there.

#include <vector>

#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

class BODY;
class EDGE;
class ENTITY;
class ENTITY_LIST;
class SolidClass;
struct SolidMiscClass;

// 1 when the edge has two faces or more, with the ids of the first two (-1 for a face without
// one). With one face only its id lands in face1 and the result is 0; no edge: 0, untouched.
short FacesFromEdge(EDGE* edge, long* face1, long* face2);
// 0 when `from` is empty; else adds its entities to `to` (no repeats) and 1.
short AddLists(ENTITY_LIST* from, ENTITY_LIST* to);
// The first edge of face1 that is also an edge of face2 (faces by persistent id); null when a
// face is missing or they share no edge.
EDGE* EdgeFromFaces(BODY* body, long face1, long face2);
// The edge of a record on the body: by its id, else by its two faces; null when neither finds
// one.
EDGE* RecordEdge(BODY* body, const SolidMiscClass& record);
// The edges of one record (its tangent chain when `chain` is set) added to `edges`; 0 when the
// record's edge is not found.
short AddRecordEdges(BODY* body, const SolidMiscClass& record, short chain, ENTITY_LIST& edges);
// The edges of every record, in record order, without repeats; value receives value 1 of the
// last record. Records of a face chamfer (subtype 211 with option word 1 set) name faces, all of
// whose edges are taken: a missing face ends the walk with 0. Records whose edge is not found are
// skipped. 1 otherwise, also without records.
short BuildEdgeList(SolidClass* solid, BODY* body, ENTITY_LIST& edges, double& value);
// The edge form of BuildEdgeList for every record, except that a record whose chain query fails
// adds nothing; value receives value 1 of the last record.
void BuildSimpleEdgeList(SolidClass* solid, BODY* body, ENTITY_LIST& edges, double& value);
// The vertices two or more of the edges share, in the order the second meeting happened (each
// once); the last of them, or null when none is shared. No vertex-blend marks are set: the
// callers round or bevel the edges first and then cover such corners to their setback
// (CoverCorners); the bulge has no meaning for those patches.
ENTITY* SetSharedVertexAttributes(double setback, const ENTITY_LIST& edges, double bulge,
                                  ENTITY_LIST& shared);

// Where the vertices lie in model space (read before a blend takes them away).
std::vector<SPAposition> CornerPositions(BODY* body, const ENTITY_LIST& vertices);
// Each corner rebuilt to the setback and covered by a patch tangent to the faces around it, in
// turn; the first failure ends it.
outcome CoverCorners(BODY* body, const std::vector<SPAposition>& corners, double setback);

class EntData;
class outcome;
// The solid a blend or chamfer works on: its first feature-parent link (kind 53); null without.
EntData* BlendParent(SolidClass* solid);
// True when the user stopped the modeler (the outcome says so or the interrupt mark is set).
bool BlendStopped(const outcome& r);

// Fixed-width blends: a round (or with `chamfer` a bevel) whose chord between its two contact
// lines has the width, along one chain of edges.
outcome FixedWidthEdgeList(ENTITY_LIST& edges, double width, short chamfer);
// Every recorded edge with its record's width (value 1): where recorded edges meet, all of them
// in one builder; else record by record (the edge's chain with its chain flag) on a spare copy
// that replaces *body. The edge argument is not used.
outcome FixedWidthBlend(SolidClass* solid, EDGE* unused, BODY** body, short chamfer);
// Each record's edge alone with its own width, all fixed together from the first.
outcome HandleFixedWidthSharedVertex(SolidClass* solid, BODY* body, ENTITY_LIST& vertices,
                                     short chamfer);
// 1 when the two faces of the list's first edge are perpendicular at its start.
short SurfsArePerp(BODY* body, ENTITY_LIST& edges);
