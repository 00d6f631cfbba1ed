#pragma once
// Moves of faces, one edge or one vertex of a feature solid by a translation (the faces around
// a moved edge or vertex rebuilt through its new place), and parting lines: a solid split along
// parting curves or a parting surface with the faces on either side drafted. Each rebuilds the
// feature's body from a copy of the parent's current body; on failure the feature keeps its
// body and the parent is never changed.

#include <cstdint>
#include <vector>

#include "foundation/geometry/pt3d.h"
#include "foundation/kernel/outcome.h"

class BODY;
class EDGE;
class ENTITY_LIST;
class EntData;
class FACE;
class SolidClass;
class kvoList;

// Most faces a face move takes; most parting edges of a parting line.
inline constexpr int kGEIMaxMoveFaces = 200;
inline constexpr int kGEIMaxPartingEdges = 300;

// One face around a moved edge or vertex: its id, the ids of its edges in the modeler's order,
// and whether it touches a moved edge.
struct faceEdges {
    int32_t faceId = -1;
    std::vector<int32_t> edgeIds;
    bool moved = false;
};

// By option word 4: 1 the vertex with the picked id, 2 the edge with the picked id, 3 the
// recorded faces, moved by defining point 1 - point 0; any other kind is 0 with no report.
short GEI_SolidMoveFace(SolidClass* parent, SolidClass* feature);
// The recorded faces moved (attempt 1 with the self-intersection repair on).
outcome MoveFace(SolidClass* parent, SolidClass* feature, short attempt);
outcome MoveEdge(SolidClass* parent, SolidClass* feature, short unused);
// Appends a record for each face of the edges not yet in the list.
void fillFaces(BODY* body, std::vector<int32_t> edgeIds, std::vector<faceEdges>& faces, bool moved);
// New faces for the records: moved ones rebuilt from straight edges through the moved ends
// (`movedIds` must be straight), the others copied. The edges' new ends come from `moves`
// (old position, new position pairs).
outcome rebuildFaces(BODY* body, std::vector<faceEdges>& faces,
                     const std::vector<int32_t>& movedIds, ENTITY_LIST& newFaces,
                     const std::vector<std::pair<Pt3D, Pt3D>>& moves);
// The split along the parting curves (surface null) or the parting surface, drafting the
// faces on both sides by parameter values 1 and 2 (degrees) along the X axis.
short GEI_SolidPartingLine(SolidClass* parent, kvoList* curves, EntData* surface,
                           SolidClass* feature);
// A point inside the face: the middle of its middle u iso-curve; (0, 0, 0) without one.
Pt3D CalcFacePt(FACE* face);
// 1 when both edges run over the same range, are as long and have their middles within 1e-5.
short IsSameEdge(EDGE* a, EDGE* b);
