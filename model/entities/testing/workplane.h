#pragma once
// Puts a work plane on a frame for a test: the defined and the effective frame both become the
// plane through origin with the X axis and normal given (made unit length), whatever the view.

#include "model/entities/cplane.h"

inline void CP_TestFrame(CPClass& plane, Pt3D const& origin, Pt3D const& xAxis,
                         Pt3D const& normal) {
    const Pt3D x = xAxis.normal(), n = normal.normal();
    const Pt3D y = (n ^ x).normal();
    CPClass::Block block = plane.SaveData();
    block.data.xAxis = block.data.curXAxis = x;
    block.data.yAxis = block.data.curYAxis = y;
    block.data.normal = block.data.curNormal = n;
    block.data.origin = block.data.curLoc = origin;
    plane.CopyData(block);
}
