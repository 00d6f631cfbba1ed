#pragma once
// Small topology questions on an entity's modeler body: face and edge counts and the face
// across a face's first edge; and two helpers nothing in the system calls: reading the first
// entity of a SAT file and making an extrusion solid of a profile.

#include "foundation/geometry/pt3d.h"

class ENTITY;
class EntData;
class SolidClass;

// The number of faces, resp. edges, of the entity's body: 1, or 0 without a body (count
// untouched).
short GEI_GetFaceCounts(EntData* entity, long* count);
short GEI_GetEdgeCounts(EntData* entity, long* count);
// The id of the face's first edge and of the face across it (the second of the edge's faces
// wins when neither is the face; a seam leaves 0). Both ids are 0 first; 0 without the face or
// when the edge has fewer than two faces (the edge id then stays). GEI_GetFaceNeigbors keeps
// the two-neighbour meaning the feature clues store.
short GEI_GetFaceEdgeNeighbor(EntData* entity, long faceId, long* edgeId, long* neighbourId);
// The first entity read from the SAT file (the caller owns it); null when there is none.
ENTITY* retrieve_sat_file(const char* path);
// Links the profile (and the second entity, when given) to the solid as parents of link kind
// 31, inserts the solid into the current drawing and regenerates it. The point is not used. 1.
short AddExtrudeSolid(SolidClass* solid, EntData* profile, EntData* second, Pt3D unused);
