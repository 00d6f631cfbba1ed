#pragma once
// The NURBS kit's way in and out: records filled from modeler-backed curves and surfaces, new
// surfaces made from records, the knot conversion of imported nets and the degree raise of a
// curve entity.

#include "foundation/surfaces/nurbkit.h"
#include "model/modeler/gei_surface_skins.h" // GEI_NetSurface

class NurbSurfClass;
class ASurfClass;
class EntData;
class kvoList;

// The curve's B-spline (cut to its own range) into an empty record, markers with the data
// tolerance. 1 on success, 0 on failure.
int CurveToNurb(EntData* curve, NURBCurveData* out);
// The surface's first face into an empty record (knots in the modeler's full form), and for an
// edge id other than -1 and a curve record the edge's parameter curve. The closure forms and
// pole markers are handed back for NurbToASurf. 1 on success, 0 on failure.
int FillNurbData(EntData* surface, long edgeId, NURBSurfaceDataStruct* s, NURBCurveData* c,
                 int closure[2], int poles[2]);
// A new modeler surface from the record (knots in full form). 1 with the entity, 0 and null
// when the modeler refuses the data.
int NurbToASurf(const NURBSurfaceDataStruct* s, const int closure[2], const int poles[2],
                ASurfClass** out);
// Both knot vectors of an imported net from the short form (first and last knot dropped) to the
// full form; the vectors grow by the two knots. 1.
short SURFU_IGESKnots(NurbSurfClass* net);
// A new modeler curve one degree above the curve, on the same points. 1 with the curve in *out,
// 0 on failure, -1 when the degree is above 21.
short SURFU_ElevateCurve(EntData* curve, EntData** out);
// A Gordon surface through the two curve families bound to the surface (its old body goes): the
// exact net GEI_NetSurface (gei_surface_skins.h) tries first. 1 when bound; 0 when a family is
// empty or holds fewer than two usable curves, when a family holds surfaces or solids, or when
// the curves do not make a net (the surface keeps its body).
short NURBKIT_NetSurface(kvoList* first, kvoList* second, EntData* surface);
