#pragma once
// Services around solids: faceting on request, the closest point and the closed volume of a
// solid, highlighting a body or one of its faces or edges, the curves of a sketch, and moving a
// defining point of a solid (a hole's position follows its face) from the measuring tool.

#include "foundation/geometry/pt3d.h"

class EntData;
class SolidClass;
class kvoList;

// Facets e with the tolerances (the five of SOLIDU_GetValues) into e; the number of facets
// made, 0 on failure; count receives the number of vertices.
long SOLIDU_CalcFacets(EntData* e, double* tolerances, short countOnly, long& count, short precise);
long SOLIDU_CalcFacets(EntData* e, double* tolerances, short countOnly, short precise);
// The point of s's body closest to p with its face parameters and face id; 1 when found.
short SOLIDU_FindClosestPoint(SolidClass* s, Pt3D p, Pt3D* closest, double* u, double* v,
                              long* faceId);
// 1 when e's body is closed, with its volume.
short SOLIDU_ClosedVolume(const EntData* e, double* volume);
// Draws e's body (and notes in the application state that something was drawn); 1.
short SOLIDU_DisplayEntity(EntData* e);
// Draws the face or edge of e with the persistent id.
short SOLIDU_DisplayId(EntData* e, long id);
// Whether e is a curve a sketch or path may chain (lines, arcs, conics, splines, polylines).
bool SOLIDU_IsCurve(const EntData* e);
// The sketch's curves that are shown, live and off its construction layer (`S4`), chained.
void SOLIDU_GetSketchCurves(SolidClass* sketch, kvoList& out);
// A new mesh entity (not inserted) of e's facets (a solid's or a modeler surface's); 0 and no
// mesh when e has none.
short SolidToFacets(EntData* e, EntData** mesh);
// A new plain solid (handed back in any case, for the caller to insert or delete) whose body
// is made from the mesh's facets; 1 when it got a body and regenerated.
short SOLIDU_MeshToSolid(EntData* mesh, SolidClass** solid);
// Moves defining point index of s to p (mode 1) or by p (mode 2) and regenerates; a hole's
// position is projected onto its face instead. 1; 0 and nothing changes for an index that is
// not one of s's points.
short SOLIDU_ChangePt(SolidClass* s, short mode, long index, Pt3D p);
