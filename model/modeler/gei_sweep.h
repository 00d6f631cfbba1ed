#pragma once
// The bodies of profile solids: extrusions along a vector (up to a face or a body, drafted,
// to both sides), revolutions about an axis and sweeps along paths. Each reads its solid's
// values, works on copies and hands the new body to the solid only at the end: 1 when the solid
// got a new body; 0 leaves the previous one (a modeler refusal is reported once with the solid's
// name; a stop by Escape is not reported).

#include "foundation/geometry/pt3d.h"
#include "foundation/kernel/outcome.h"

class BODY;
class ENTITY;
class EntData;
class SolidClass;
class kvoList;

// Extrusion (subtype 4) of a profile, up to a face of `target` when parameter value 3 names one.
short GEI_ExtrudeVecSolid(EntData* profile, EntData* target, SolidClass* solid);
// Revolution (subtype 1) of a profile about the axis.
short GEI_LatheAxisSolid(EntData* profile, Pt3D axisDirection, Pt3D axisPoint, SolidClass* solid);
// Sweep (subtype 3) of a profile along chained path curves; the profile is first carried to the
// path's start (unless option word 1 is 1 or 2), its reference point (or centre) onto it.
short GEI_SweepSolid(EntData* profile, kvoList* path, SolidClass* solid, Pt3D* referencePoint,
                     EntData* guide);

// The extrusion by the option-driven sweep: the profile entity's body, or (null) the body of the
// solid's first profile parent (link kind 31).
short GEI_Sweep(SolidClass* solid, EntData* profile);
// 1: sweep along the vector; 0: by the distance along the profile's planar normal (which may
// negate `distance`). A face that is not planar sets `rigid`.
short CheckVectorSweep(ENTITY* profile, double vx, double vy, double vz, double& distance,
                       short& rigid);
// A copy of the body of the first entity of the list; null when there is none.
BODY* GetSweepProfile(SolidClass* solid, kvoList& parents);
// The profile swept along the path for a solid (with makeSolid 0 a sheet); the bodies are the
// caller's and stay as they are. The outcome of the sweep; the solid got the body when it is ok.
outcome GEI_Sweep3DPath(BODY* profile, BODY* path, SolidClass* solid, EntData* upTo,
                        short makeSolid);
// The profile's body swept along the path curve turning with its Frenet frame.
short GEI_HelixSweep(EntData* profile, EntData* path, SolidClass* solid);

// The inside-out rule of every new swept body: a body whose solids hold the outside is turned
// round (tested by classifying the point at infinity, which costs far less than the volume).
// 0 when the body could not be tested or turned.
short GEI_OrientSweptBody(BODY* body);
