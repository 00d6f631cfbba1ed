#pragma once
// Primitive solids. Each lists its faces and edges in a fixed order (below), so that a rebuilt
// primitive can give its faces and edges the ids of the previous one by role.

#include "modeling/acis/kernel/outcome.h"
#include "modeling/acis/kernel/spa_values.h"

class BODY;

// A box of the given sizes along x, y and z, centred at the origin.
// Faces: 0 bottom (-z), 1 top (+z), 2 front (-y), 3 right (+x), 4 back (+y), 5 left (-x).
// Edges: 0 bottom-left, 1 bottom-back, 2 bottom-right, 3 bottom-front, 4 top-left, 5 top-back,
// 6 top-right, 7 top-front, 8 front-right, 9 front-left, 10 back-right, 11 back-left (each named
// by the two faces it joins).
outcome api_make_cuboid(double x, double y, double z, BODY*& body);

// A cylinder or cone from the base centre to the top centre. The base section is an ellipse
// with the major radius along `x_point` (projected onto the base plane; any direction when
// null) and the minor radius across it; the top section has the top radius as major radius and
// the same ratio. A zero base or top radius makes an apex.
// Faces: 0 the side, then the base face (when the base radius is not 0), then the top face
// (when the top radius is not 0). Edges: the base ellipse, then the top ellipse (each when
// present).
outcome api_solid_cylinder_cone(const SPAposition& base, const SPAposition& top,
                                double major_radius, double minor_radius, double top_radius,
                                const SPAposition* x_point, BODY*& body);

// A sphere: one face, no edges.
outcome api_solid_sphere(const SPAposition& centre, double radius, BODY*& body);
