#pragma once
// Feature clues. A feature step of a solid's history refers to faces and edges of its parent's
// body by persistent ids, which may change when an earlier step changes. After a feature has been
// built a clue is kept for each face, edge or point it refers to, describing it geometrically;
// before the feature regenerates its ids are checked against the parent body and, where they no
// longer fit, found again from the clues.
//
// The modeler questions the clues ask go through a table of the modeler binding's functions
// (FeatureClueQueries), installed once the modeler runs (GEI_InstallFeatureClueQueries); without
// it every question fails.

#include "foundation/geometry/pt3d.h"

#include <cstdint>

class EntData;
class SolidClass;

// One clue: of a face (point on it, normal there, the two vectors and the first radius of its
// geometry, its neighbours) or of an edge (start, end, tangents there, its two faces, length).
struct FeatureStruct {
    Pt3D pointA; // face: point on the face; edge: start point
    Pt3D pointB; // face: normal at pointA; edge: end point
    Pt3D pointC; // face: first vector of the geometry (origin); edge: tangent at the start
    Pt3D pointD; // face: second vector (axis or normal); edge: tangent at the end
    int32_t neighbourA = 0; // face: first neighbouring face; edge: first face of the edge
    int32_t neighbourB = 0;
    double value = 0;         // face: first radius; edge: length
    int32_t geometryKind = 0; // face geometry kind or edge curve kind
    int32_t id = 0;           // the face or edge id the clue was taken for
    int32_t count = 0;        // faces (face clue) or edges (edge clue) of the body then

    FeatureStruct() = default;
    FeatureStruct(FeatureStruct const&) = default;
    FeatureStruct& operator=(FeatureStruct const&) = default;
};

// A clue with its file record, which dimension and constraint records store too.
class FeatureClues : public FeatureStruct {
public:
    FeatureClues() = default;
    explicit FeatureClues(FeatureStruct const& clue) : FeatureStruct(clue) {}

    // flag 0 writes nothing (1); otherwise the record version 1 and the fields (101).
    short WriteOther(long file, char mode, short flag) const;
    // A version of 0 or less reads no fields; always 101.
    short ReadOther(long file, char mode);
};

// The modeler's answers the clues need, with the meanings of the modeler binding's functions
// named beside them. The entity is the body holder (a solid or a modeler surface).
struct FeatureClueQueries {
    // GEI_GetFaceType: the geometry kind of the face (0 when there is none), its two vectors,
    // up to two radii and the number of faces of the body.
    long (*getFaceType)(EntData* e, long faceId, Pt3D* first, Pt3D* second, double* radius1,
                        double* radius2, long* faceCount) = nullptr;
    // GEI_GetFaceNeigbors: two faces adjacent to the face.
    short (*getFaceNeighbors)(EntData* e, long faceId, long* face1, long* face2) = nullptr;
    // GEI_SolidPtNorm: point and normal at (u, v); above 1000 both are 1000 plus fractions of the
    // face's parameter range. 0 without the face.
    short (*solidPtNorm)(EntData* e, long faceId, double u, double v, Pt3D* point,
                         Pt3D* normal) = nullptr;
    // GEI_EdgeProperties: curve kind, ends, end tangents, length and the body's edge count.
    short (*edgeProperties)(EntData* e, long edgeId, long* kind, Pt3D* start, Pt3D* end,
                            Pt3D* startTangent, Pt3D* endTangent, double* length,
                            long* edgeCount) = nullptr;
    // GEI_EdgeIDFromProperties: the first edge matching the properties within 0.005; 0 (or a
    // negative value) when none does.
    long (*edgeIdFromProperties)(EntData* e, long* kind, Pt3D* start, Pt3D* end, Pt3D* startTangent,
                                 Pt3D* endTangent, double* length) = nullptr;
    // GEI_GetFaceFromEdge: the two faces of the edge; 0 without the edge.
    short (*getFaceFromEdge)(SolidClass* s, long edgeId, long* face1, long* face2) = nullptr;
    // SOLIDU_FindClosestPoint: the point of the body closest to p, its face parameters and face.
    short (*findClosestPoint)(SolidClass* s, Pt3D p, Pt3D* closest, double* u, double* v,
                              long* faceId) = nullptr;
    // Gives to a copy of from's body with its face and edge ids in place of its own (deleted);
    // a failed copy changes nothing.
    void (*copyEntity)(const EntData* from, EntData* to, short idMode) = nullptr;
};

void FEATU_SetClueQueries(FeatureClueQueries const& queries);
FeatureClueQueries const& FEATU_ClueQueries();

// A solid's clue section: the number of clues, then each clue's record (flag passed on).
short FEATU_WriteClues(SolidClass* solid, long file, char mode, short flag);
// Appends the clues read to the solid's clue list; 0 when the section announces more than
// 1000000 clues or more than the file holds, or was cut short.
short FEATU_ReadClues(SolidClass* solid, long file, char mode);

// Replaces the solid's clues by new ones taken from its parent body now. 1; 0 for a null solid,
// and for a blend of subtype 236 and blend type 3 whose parent of kind 53 is missing.
short FEATU_AttachFeatureClues(SolidClass* solid);
// Checks the solid's face and edge ids against its parent body and finds them again from the
// clues where they no longer fit; 1 when every id was settled, 0 when one was not found.
short FEATU_UpdateIds(SolidClass* solid);
