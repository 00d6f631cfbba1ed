#pragma once
// Small body routines the sweeps, ribs, imprints and profiles share: wires from profile bodies,
// sheets from planar edges, the pieces of a body that carry curves, how an edge lies to an
// entity, and curve entities from the edges of a face.

#include "foundation/kernel/outcome.h"

class BODY;
class EDGE;
class ENTITY;
class ENTITY_LIST;
class EntData;
class kvoList;

// Most edges a wire is made of.
inline constexpr int kGEIMaxEWireEdges = 200;

// A wire body of copies of the body's edges (the first 200), or, when they do not join into a
// wire, a planar sheet covering them; null when neither can be made.
BODY* MakeEWire(BODY* body);
// A one-edge wire body of a copy of the first edge of the body's wire (*wire null first).
outcome MakeNewBody(BODY* body, BODY** wire);
// A sheet covering the planar edges (they stay as they are): 1 with *sheet, else 0.
short BodyFromEdges(ENTITY_LIST& edges, BODY** sheet);
// A new body of the pieces (lumps) of the body that carry the curves' edges, united; a copy of
// the whole body when none carries one or it has one lump. Always 1.
short GEI_SeperateBody(BODY* body, kvoList& curves, BODY** result);
// How the edge lies to the entity (codes A and B of api_relations.h). For a face, modes 1 to 4
// ask for contact 0 to 3, for an edge or a body modes 1 to 3 do; every other mode asks the edge
// to lie wholly on the entity (containment 0). For other entities contact 0 is asked. 1 when it
// holds.
short GEI_EdgeInEntity(EDGE* edge, ENTITY* entity, short mode);
// Curve entities of the edges of the face with that id (-1: of the whole body), appended with
// the entity's layer, pens and display settings. 0 without a body or such a face.
short GEI_GetFaceCurves(EntData* entity, long faceId, kvoList* curves);
