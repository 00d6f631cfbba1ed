#pragma once
// LEAST FORM of the PostScript output primitives that entity drawing calls while the PostScript
// writer repaints a view, until that writer is built: the calls are only counted.

#include "modeling/cad_entities/core/pen.h"
#include "modeling/math/pt3d.h"

inline long psCircleCount = 0;
inline long psTriangleCount = 0;

// A stroked circle or arc (angles in degrees) in the PostScript file being written.
inline void PS_Circle(Pt3D centre, double radius, double startAngle, double endAngle) {
    (void)centre;
    (void)radius;
    (void)startAngle;
    (void)endAngle;
    ++psCircleCount;
}

// A filled triangle of view-coordinate corners in the PostScript file being written.
inline void PS_DrawTriangle(Pt3D const corners[3], RGB8 const& colour) {
    (void)corners;
    (void)colour;
    ++psTriangleCount;
}
