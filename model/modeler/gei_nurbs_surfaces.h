#pragma once
// NURBS data exchange: a face's B-spline surface into the plain record NurbSurfClass and back,
// sheets fitted or interpolated through grids of points, and one sheet body per face.

#include "foundation/geometry/pt3d.h"

class ASurfClass;
class EntData;
class FACE;
class NurbSurfClass;
class SPAinterval;
class SPAtransf;
class kvoList;

// Fills a freshly constructed record from the first face of the surface's body (planes, cones,
// spheres and tori converted to splines first), control points in model space; the body is
// left where it is. 1, or 0 with the record untouched.
short GEI_SurfToArray(ASurfClass* surface, NurbSurfClass* net);

// Builds a double-sided sheet of one spline face from the record and gives it to the surface.
// The record is checked first (counts, degrees, n + p + 1 non-decreasing knots, positive
// weights): bad data or a refusal of the modeler give 0 and an alert, and the surface keeps
// its body.
short GEI_ControlPtsToSurf(NurbSurfClass* net, ASurfClass* surface);
// The same from loose arrays (v fastest; weights may be null), checked the same way. With
// dropCollapsed non-zero, boundary rows collapsed onto their neighbour (a pole) are removed
// first: the first and last v columns, then the first and last u rows, each with its knot.
short GEI_ControlPtsToSurf(long degreeU, short rationalU, long countU, long knotCountU,
                           double* knotsU, long degreeV, short rationalV, long countV,
                           long knotCountV, double* knotsV, Pt3D* points, double* weights,
                           ASurfClass* surface, short dropCollapsed);
// Rebuilds the body of a surface that has one from the record; its ids carry over. 0 without a
// message when the record is bad or the modeler refuses.
short GEI_SetSurfControlPoints(ASurfClass* surface, NurbSurfClass* net);

// Fills the record from a spline face (surface type spline), the control points carried through
// `transform` (null: none), and gives the ranges of the face's B-spline surface. With normalise
// the knots run from 0 to 1 and rational points hold weighted coordinates. surfaceKind 1 (the
// face came from a plane, a 2 x 2 net) makes the net square and widens it by 10 % on each side,
// to match the plane's parameter curves. 0 (record untouched) for a face of another kind.
short FillNurbData(FACE* face, short surfaceKind, SPAtransf* transform, NurbSurfClass* net,
                   SPAinterval* uRange, SPAinterval* vRange, short normalise);

// A sheet fitted through the nu x nv grid (v fastest) within tolerance; 0 without a message.
short GEI_FitFaceFromGrid(long nu, long nv, double tolerance, Pt3D* grid, ASurfClass* surface);
// A sheet interpolating the grid; the tangents are not used.
short GEI_FaceFromGrid(long nu, long nv, Pt3D* grid, Pt3D* uTangents, Pt3D* vTangents,
                       ASurfClass* surface);

// Appends one new sheet BODY per face of the entity's body (a torus solid's faces converted to
// splines first), each with fresh ids; the caller owns them. 0 when the entity has no body.
short GEI_ExplodeFaces(EntData* entity, kvoList* bodies);
