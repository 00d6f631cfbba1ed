#pragma once
// The faces of a body as trimmed NURBS patches for writers that store a control net with
// boundary curves: four-sided covers, the face's NURBS record, and its loops as model-space
// curves and as curves in the patch's unit parameter square.

#include "foundation/geometry/pt3d.h"
#include "foundation/kernel/spa_values.h"

class COEDGE;
class EDGE;
class EntData;
class FACE;
class NurbSurfClass;
class kvoList;

// Appends the spline faces of a spline copy of the entity's body, each replaced by its
// four-sided cover where one can be made. 1, or 0 without a body or for a face without a
// surface. The faces stay in the modeler with the converted copy until GEI_FreeSplineFaces.
short GEI_GetSplineFaces(EntData* entity, kvoList* faces);

// Fills the fresh record (knots normalised to 0..1) and, when the lists are given, appends the
// face's loops: loops3D as model-space curves, loops2D as curves of the unit parameter square
// (a plane's face within 0.1..0.9, matching its widened net), the outer loop last. Each loop is
// a new kvoList of curve entities; lists and curves belong to the caller. 1 or 0.
short GEI_GetNurbPCurves(FACE* face, NurbSurfClass* net, kvoList* loops3D, kvoList* loops2D);

// A face that covers the face's four boundary edges (the face itself when it has not one loop
// of four edges, is already a whole four-sided patch, or no cover can be made); null on a
// modeler error while copying the edges.
FACE* GetCoverSurface(FACE* face);

// Appends the face's loops of parameter curves mapped into the unit square; with `lenient` a
// loop with several curves dangling at both ends is repaired instead of refused. 1 or 0.
short Make2DCurves(short kind, FACE* face, SPAinterval uRange, SPAinterval vRange, kvoList* loops2D,
                   short lenient);

// A new free edge along the coedge's parameter curve in the (u, v, 0) plane (mapped by `map`:
// scale u, shift u, scale v, shift v, when given), in *pcurveEdge; null when it has none.
short PCurveFromCoEdge(COEDGE* coedge, EDGE** pcurveEdge, const double* map = nullptr);

// 1 when no curve of the list but the one at `skip` starts or ends within 0.005 of the point.
short DanglingPoint(kvoList* curves, Pt3D* point, long skip);

// Deletes the modeler bodies that hold the faces GEI_GetSplineFaces gave, once the caller is done
// with them, and empties the list.
void GEI_FreeSplineFaces(kvoList* faces);

// Deletes every curve of every loop and the loop lists of a loop list, leaving it empty.
void GEI_FreeLoops(kvoList* loops);
