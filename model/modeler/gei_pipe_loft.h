#pragma once
// The bodies of pipe solids (a circle, or a ring of two, swept along chained curves) and of lofts
// between two faces of solids, with the pipe's section circle and the closed-section test.

#include "foundation/geometry/pt3d.h"

class BODY;
class EntData;
class SolidClass;
class kvoList;

// Pipe (subtype 217) along the path entities, outer radius parameter value 1, inner radius
// (hollow when above 0) parameter value 2. A hollow pipe whose inside cannot be made fails
// (reported) and the solid keeps its previous body.
short GEI_PipeSolid(kvoList* path, SolidClass* solid);
// A wire body of the full circle about the centre facing along the normal; 0 (wire null) for a
// radius of 0 or below (silently) or when the modeler refuses (reported).
short GetPipeCircle(const Pt3D& centre, const Pt3D& normal, double radius, BODY** wire);
// Loft between the face of `first` with the picked-entity id and the face of `second` with the
// second picked-entity id; magnitudes are parameter values 1 and 2 (both 0: ruled sides).
short GEI_LoftFaces(EntData* first, EntData* second, SolidClass* solid);
// 1 for polygons, groups, sketch solids and curves whose ends are closer than 0.001.
short ClosedSection(EntData* profile);
