#pragma once
// Picking and projecting onto an entity's modeler body: its extents, the pick test of the
// selection, the ray query, where a point lies to it, and parameters and boxes of its faces.

#include "foundation/geometry/pt3d.h"

class BODY;
class EntData;
struct SelectStruct;
struct SelectInfoStruct;

// Widens min and max (not reset) by the corners of the body's box; flag bit 4 takes them in
// the current view's coordinates.
void GEI_GetExtents(EntData* entity, short flags, Pt3D* min, Pt3D* max);
// The pick test of a body: its vertices (pick option 0x01 or 0x20) against the pick box (xmin,
// ymin, xmax, ymax in the current view's coordinates), then its faces (0x04, 0x08 or 0x20)
// along the view's ray through the box's centre. 1 on a hit,
// with the hit kind 4 (vertex) or 6 (face, every face hit's id appended in order).
short GEI_SelectEntity(EntData* entity, const SelectStruct& request, double* box,
                       SelectInfoStruct* info, double tol);
// The ray query of gei_projectpt.h.
short GEI_ProjectPtOnBody(EntData* entity, short mode, Pt3D dir, Pt3D start, double tol, Pt3D* pts,
                          Pt3D* normal, double* u, double* v, long* id);
// 0 when the point lies apart from the entity's object; 1 when it lies on or inside it. An
// entity without an object answers 0.
short GEI_PtOnSurface(const Pt3D& p, EntData* entity);
// The surface parameters of the point of that face nearest p; 0 without the face or when the
// modeler refuses (reported).
short GEI_CalcUV(EntData* entity, long faceId, Pt3D p, double* u, double* v);
// The parameter box of that face's surface over the face.
short GEI_GetMinMaxUV(EntData* entity, long faceId, double* umin, double* umax, double* vmin,
                      double* vmax);
// Installs the ray query for the code below the modeler interface (the session does).
void GEI_InstallPicking(bool on);
