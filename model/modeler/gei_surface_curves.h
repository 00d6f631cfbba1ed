#pragma once
// Sheet bodies of modeler surfaces made from curves: ruled, tube, fitted tube, sweep, two-point
// sweep, draft and lathe surfaces. Each reads its surface's construction data, works on wires
// made from the curves and gives the new sheet to the surface only on success: 1; 0 leaves the
// previous body (a modeler refusal is shown once; a stop by Escape is not).

#include "foundation/geometry/pt3d.h"

class ASurfClass;
class BODY;
class CurveClass;
class EntData;
class kvoList;

// Skinned through the curves in order (the first 100): construction values 1 to 4 are the arc
// length, no twist, align and simplify flags; construction option 2 closes it.
short GEI_RuledSurface(kvoList* curves, ASurfClass* surface);
// A circle of radius construction value 1 swept along the path.
short GEI_TubeSurface(EntData* path, ASurfClass* surface);
// The tube of subtype 32 along the surface's first tube parent, through the sweep surface.
short GEI_MakeTube(ASurfClass* surface);
// The profile carried to the path's start (unless construction mode 1 or 2) and swept along the
// path; a non-zero mode or option sweeps along the 3D path (option 2 up to the third sweep
// parent).
short GEI_SweepSurface(EntData* profile, EntData* path, ASurfClass* surface, Pt3D* alignment);
// The general sweep of a path of several edges (or any path when force is set); 1 when it made
// and installed the body.
short CheckSweepMultiPath(BODY* profile, BODY* path, ASurfClass* surface, short force);
// The curves joined and swept along the first axis by construction value 1 (edge by edge, the
// pieces united, when they do not join).
short GEI_Sweep2Pts(kvoList* curves, ASurfClass* surface);
// The skin from the guide (or the source's edge of that id) to the draft curve across the
// source's surface.
short GEI_DraftSurface(EntData* source, EntData* guide, long guideEdgeId, double length,
                       double angle, double isoFlag, ASurfClass* surface);
// The profile revolved about the axis from defining point 0 to 1 by construction value 1
// degrees; a single curve crossing the axis inside itself is refused with alert 39 (titled 40).
short GEI_LatheSurface(EntData* profile, ASurfClass* surface);

// The curve whose points lie at `length` from the guide across the surface (in its tangent plane,
// perpendicular to the guide; with isoFlag along the surface parameter direction least aligned
// with the guide), turned about the guide's tangent by `angle` degrees; fitted within 0.005.
// 1 with the new curve (the caller's), 0 when the surface cannot be queried along the guide.
short CRVFit_DraftCurve(EntData* surface, EntData* guide, double angle, double length,
                        short isoFlag, CurveClass** result);
// The two draft curves of a skin's guide over the surface, 0.01 long and tilted one degree to
// either side (out[0] +1, out[1] -1); 1 only when both were made.
short CRVFit_ProjectSkinCurves(EntData* surface, EntData* guide, CurveClass** out);
// The draft evaluator of those fits (ent0 the surface, ent1 the guide, val0 the turn in
// degrees, val1 the length, useSurfaceDir the iso flag): the draft point at t; it fails where
// the draft line crosses the one evaluated just before near the same parameter (kept in val2,
// vec0, vec1).
struct CrvRules;
short GetDraftPoint(double t, CrvRules* rules, Pt3D* point, Pt3D* tangent);

// A new surface holding one conic trough face: the conic of vertex radius `radius` and conic
// constant `conic` (0 a circle, -1 a parabola, below -1 a hyperbola, between an ellipse), the
// section z = x^2 / (r (1 + sqrt(1 - (1 + k) x^2 / r^2))) for x from -extent to extent, run
// straight along y from 0 to `length`. Null, without a message, when the numbers make no
// trough (the conic does not reach the extent) or the modeler refuses the face.
ASurfClass* GEI_ConicSurfaceTrough(double radius, double conic, double extent, double length);
