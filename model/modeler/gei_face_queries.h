#pragma once
// Questions about the faces of an entity's modeler body, by persistent face id, in model space:
// the face's surface kind with its characteristic vectors and radii, its neighbours, the point
// and normal at a parameter pair, the faces of an edge and the point of the body nearest a
// position. The feature history describes the faces and edges its features refer to by these
// answers (its clues) and finds them again through them after a rebuild; GEI_InstallFeatureClue
// Queries hands them to it.

#include "foundation/geometry/pt3d.h"

class BODY;
class EntData;
class SolidClass;

// The surface kind of the face (face_type.h: 1 plane ... 5 other; 0 when the body has no such
// face) with its first vector (its origin: a point on a plane, on an axis, a centre) and second
// vector (the plane's outward normal or the axis) and up to two radii; faceCount receives the
// number of faces of the body. Face id -1 asks for the body's first face. Any output may be
// null.
long GEI_GetFaceType(EntData* e, long faceId, Pt3D* first, Pt3D* second, double* radius1,
                     double* radius2, long* faceCount);
// The first two faces that share an edge with the face, in the body's order (0 where there is
// none). 0 when the body has no such face.
short GEI_GetFaceNeigbors(EntData* e, long faceId, long* face1, long* face2);
// Point and outward normal of the face at (u, v); when both are above 1000 they are 1000 plus
// fractions of the face's parameter range (1000.5 is the middle). 0 without the face or a body.
short GEI_SolidPtNorm(EntData* e, long faceId, double u, double v, Pt3D* point, Pt3D* normal);
short GEI_CalcPtNorm(BODY* body, long faceId, double u, double v, Pt3D* point, Pt3D* normal);
// The two faces of the edge with that id (the second 0 for an edge of one face); 0 when there
// is no such edge.
short GEI_GetFaceFromEdge(SolidClass* s, long edgeId, long* face1, long* face2);
// The point of the body nearest p, with its surface parameters and its face id. With *faceId
// a face id (above 0) only that face is searched; -1 (or 0, which is never an id) searches all.
// 0 when no face answered or the user cancelled (application error code 333).
short GEI_FindClosestPoint(EntData* e, Pt3D p, Pt3D* closest, double* u, double* v, long* faceId);
short GEI_FindClosestToBody(BODY* body, Pt3D& p, Pt3D* closest, double* u, double* v, long* faceId);

// Gives the feature history these questions, the edge questions of gei_edge_queries.h and the
// body copy of gei_binding.h. Called once the modeler runs.
void GEI_InstallFeatureClueQueries();
