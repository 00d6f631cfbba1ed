#pragma once
// Imprints of curves, planes and bodies onto a body's faces (the faces are split, the shape
// stays), surfaces split into sheets along cutters, and the curves of projection surfaces.

#include "foundation/geometry/pt3d.h"
#include "foundation/kernel/outcome.h"

class ASurfClass;
class BODY;
class CurveClass;
class EntData;
class kvoList;

// Imprints the curve on the working body by the method (1 project along the direction, 2 only
// where the curve swept along it first meets the body, 3 swept up to the face with faceId; any
// other value nothing), the sweep 200 long. `working` null: a new copy of the target's body.
// A failed step is reported and leaves the working body as it was; that body is returned.
BODY* GEI_Imprint(EntData* target, EntData* curve, Pt3D direction, int faceId, int method,
                  BODY* working = nullptr);
// Every curve imprinted on a copy of the target's body, by the feature's method and face id
// (a solid's parameter value 1 and picked id, a surface's construction value 1 and target
// face id); the result goes to the feature. 0 with skip set or without a target body.
short GEI_ImprintCurves(EntData* target, EntData* feature, Pt3D direction, short skip,
                        kvoList* curves);
// The skin through the two curves imprinted on the target's own body (its faces split where
// the skin meets them); 1 when both the skin and the imprint succeeded. Nothing is reported.
short GEI_ImprintSkin(EntData* target, CurveClass* first, CurveClass* second);
// One cutter imprinted on `body` (a copy of the target's body), the way chosen by its kind.
outcome ImprintOnSurface(EntData* cutter, BODY* body, EntData* target);
// The plane of a plane entity (a disk of radius 1000) imprinted on the body.
outcome ImprintPlane(EntData* plane, BODY* body, EntData* target);
// Every cutter imprinted on a copy of the target's body, then one double-sided sheet per face
// with fresh ids appended to sheets (the caller's). 1, or 0 (a modeler error reported, or the
// user stopped it).
short GEI_SplitFaces(EntData* target, kvoList* cutters, kvoList* sheets);
// The curves of a projection surface: the curve imprinted on a copy of the target by the
// surface's method and face id, the new edges as curves (with method 3 only those on the
// chosen face); the nearest points for a direction shorter than 1e-7. 1 or 0.
short GEI_CurveSurfaceProject(ASurfClass* projection, EntData* curve, EntData* target,
                              Pt3D direction, double, kvoList* curves);
