#pragma once
// Four-sided surfaces made from existing geometry: the rebuild of a surface from its boundary
// curves or from a net of its own iso lines (telling how far the new one strays), and the
// tangent Coons patch whose cross curves leave its boundaries along the surfaces they lie on.

#include "foundation/geometry/pt3d.h"

class ASurfClass;
class CurveClass;
class EntData;
class kvoList;

// A new surface rebuilt from the source (not inserted; subtype left to the caller) into
// *result; *result is left as it was when none could be made (and the user is told).
void SURFU_Rebuild(ASurfClass* source, ASurfClass** result);
// Nets through 2 to 7 iso lines a direction until one lies within 0.001 of the source; the
// target keeps the body of the best measured attempt. 1 when some attempt built a body.
short RebuildFromIsolines(ASurfClass* source, kvoList* first, kvoList* second, ASurfClass* target);
// The largest distance of sample points of the candidate's iso lines from the reference, raised
// into *deviation. 0 when an iso line gives no curve.
short TestSurface(EntData* reference, EntData* candidate, double* deviation);
// Section curves of the surface between the two curves of pairA, framed by pairB's curves. 0
// when pairA does not hold exactly two curves.
short GetIsoLines(ASurfClass* surface, long count, kvoList* pairA, kvoList* pairB, kvoList* out);
// Orients the list's curves and ends against the reference's first curve.
void CheckOrder(kvoList* reference, kvoList* list);

// The routine of kind 63: a net of cross curves between four boundaries (curves, or edges of
// surfaces chosen by the construction values). 1 when the net surface was built.
short SURFU_TangentCoons(ASurfClass* surface, kvoList* boundaries);
short SURFU_RegenTangentCoons(ASurfClass* surface);
// A Bezier cross curve from A to B at fraction t, its slopes from the surfaces A and B lie on
// (or, without one, blended from F's and G's end tangents); null when neither lies on one.
CurveClass* GetTangentCurve(CurveClass* a, CurveClass* b, CurveClass* f, double t, CurveClass* g,
                            kvoList* surfaces);
// The surface derivative that runs across the edge, pointing into the surface.
Pt3D GetSurfSlope(Pt3D p, Pt3D du, Pt3D dv, Pt3D edgeTangent, ASurfClass* surface);
// The first modeler surface of the list on which the curve lies (within 0.005), or null.
ASurfClass* GetSurfaceFromEdge(CurveClass* curve, kvoList* entities);
// The point projected onto the nearest facet triangle it falls inside; itself when none.
Pt3D ProjectToFacets(ASurfClass* surface, Pt3D p);
// The point and tangent at the fraction of the curve's length.
short CURVE_EvalAtPercentLength(CurveClass* curve, double fraction, double* t, Pt3D* point,
                                Pt3D* tangent);
// Does nothing: 0.
short SURFU_MatchSurface(ASurfClass*, ASurfClass*, short, ASurfClass**);
