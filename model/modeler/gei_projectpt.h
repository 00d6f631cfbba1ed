#pragma once
// The modeler's ray query on a body, as the snap engine and the tools below the modeler
// interface reach it: the session installs the query (gei_picking.cpp) when it starts; before
// that nothing is hit.

#include "foundation/geometry/pt3d.h"

class EntData;

using GEI_ProjectPtFn = short (*)(EntData* e, short mode, Pt3D dir, Pt3D start, double tol,
                                  Pt3D* pts, Pt3D* normal, double* u, double* v, long* id);
inline GEI_ProjectPtFn& GEI_ProjectPtSlot() {
    static GEI_ProjectPtFn fn = nullptr;
    return fn;
}

// Where the ray from `start` along `dir` meets the entity's body. Mode 1: the first face hit
// (point in pts[0], its face id, (u, v) and the face's outward normal there); answers 1. Mode
// 2: the first edge within `tol` of the ray: its id and the foot on it in pts[0]; answers 2
// for a straight edge (its middle in pts[1]), else 1. Mode 3: the last hit of the face with id
// `*id`; answers 1. 0 without a hit or a body. The normal is (0, 0, 1) unless a face gave one.
inline short GEI_ProjectPt(EntData* e, short mode, Pt3D dir, Pt3D start, double tol, Pt3D* pts,
                           Pt3D* normal, double* u, double* v, long* id) {
    if (GEI_ProjectPtSlot())
        return GEI_ProjectPtSlot()(e, mode, dir, start, tol, pts, normal, u, v, id);
    if (normal) *normal = Pt3D(0, 0, 1);
    return 0;
}
