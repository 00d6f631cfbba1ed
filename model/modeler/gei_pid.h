#pragma once
// Persistent ids of the faces and edges of modeler bodies. -1 means no id; ids of 100000 and
// more are renumbered duplicates of the id they reduce to (GEI_SameID). Faces and edges are
// numbered independently; a body with neither carries an id of its own. Vertices have no ids:
// a vertex is addressed by its position in the body's vertex list.
//
// Kind selectors: 1 faces and 2 edges for the list calls (GEI_GetEntityIds, GetIdsFromEntity,
// GEI_SetEntityIds, GEI_SetIds); 1 faces, 2 edges and 3 both for GEI_IDInEntity. Id lists are
// kvoLists of records of one int32_t each.

#include <cstdint>

#include "foundation/geometry/pt3d.h"

class BODY;
class EDGE;
class ENTITY;
class EntData;
class FACE;
class SolidClass;
class SPAtransf;
class VERTEX;
class kvoList;

// The next fresh id (1 at start and after GEI_ResetACISId).
extern int32_t cur_kvo_id;

// Single ids.
long GEI_GetId(ENTITY* entity); // -1 for null or no id
// The id of an entity just listed from its body, so alive: no look-up among every entity alive.
long GEI_GetListedId(const ENTITY* entity);
// Gives the entity an id: an existing id is replaced (or, for -1, kept and returned); without
// one, -1 takes a fresh id from the counter and any other value is taken as it is. -1 for null.
long GEI_SetId(ENTITY* entity, long id);
void GEI_ResetACISId();
// Raises the counter past the largest face or edge id of the entity's body; the counter.
long GEI_UpdateMaxId(EntData* entity);

// Lists.
void GEI_GetEntityIds(EntData* entity, short kind, kvoList* ids);
void GetIdsFromEntity(ENTITY* entity, short kind, kvoList* ids);
void GEI_SetEntityIds(EntData* entity, short kind, kvoList* ids);
void GEI_SetIds(ENTITY* entity, short kind, kvoList* ids);
short GEI_EdgesFromFaceId(EntData* entity, long faceId, kvoList* ids);
short GEI_EdgeIdsAtVertex(EntData* entity, Pt3D& point, kvoList* ids);
short GEI_FaceFromEdge(EntData* entity, long edgeId, long* faceId);

// Look-ups.
FACE* ACISIdToFace(BODY* body, long id, short loose);
EDGE* ACISIdToEdge(BODY* body, long id, short loose);
VERTEX* ACISIdToVertex(BODY* body, long index);
short GEI_IDInEntity(long id, SolidClass* solid, short kind, short loose);
short GEI_SameID(long a, long b, short loose);

// Giving, keeping and removing ids.
short GEI_SetEdgeFaceID(ENTITY* entity, short renew);
void GEI_MakeUniqueIds(ENTITY* entity);
// Carries ids from a body being replaced to its replacement, edges first: mode 3 by position;
// any other mode first gives an edge without an id, or with one the old body never had, the id
// of the old body's one edge between the same two faces, then fills the elements still without
// an id by position.
void GEI_CopyPID(ENTITY* oldBody, ENTITY* newBody, short mode);
void GEI_CopyIds(EntData* from, EntData* to, short mode);
// Puts a solid's kept edge and face ids onto a body. 1 for a null argument and when done; 0
// when the entity is not a solid or keeps no id lists.
short GEI_CopyPID(EntData* solid, ENTITY* body, short keep);
void GEI_ZeroIds(ENTITY* entity);
short GEI_UpdateCurveParentIds(EntData* entity);

// Diagnostics (no command uses them). The dumps write "face.id<n>" or "edge.id<n>" in the
// current folder and draw the elements that have ids in the current window; the edge ids are
// written as numbers at their edges' middles in the current view.
void ACISDumpFaceIds(ENTITY* entity, long n, char* name);
void ACISDumpEdgeIds(ENTITY* entity, long n, char* name);
void GEI_DumpParents(EntData* entity, long* counter);
void ACISDisplayEdgeIds(EntData* entity);
Pt3D CalcOneEdgePoint(EDGE* edge, SPAtransf& transf, const double& t);
