#pragma once
// Primitive solids. Each lists its faces and edges in a fixed order (below), so that a rebuilt
// primitive can give its faces and edges the ids of the previous one by role.

#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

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

// A straight prism whose section is the regular n-gon inscribed in the ellipse of the two radii
// (the major along x, the minor along y; first vertex on +x), its axis along z and its middle at
// the origin. Sizes are taken by their absolute values; fewer than 3 sides or a size below
// SPAresabs: BAD_ARGUMENT.
// Faces: 0 bottom (-z), 1 top (+z), then side k (from vertex k to vertex k + 1) for k = 0 .. n-1.
// Edges: in the order the faces meet them: the bottom's n edges, the top's n edges, then the n
// rising edges.
outcome api_make_prism(double height, double major_radius, double minor_radius, int sides,
                       BODY*& body);

// A pyramid, or a frustum of one, with ruled sides: the bottom is the n-gon of api_make_prism at
// z = -height / 2, the top the same n-gon scaled to the top radius (its minor radius is
// top * minor / major) at z = height / 2; a top radius of 0 makes an apex vertex.
// Faces: 0 bottom, 1 top (only with a top radius), then side k for k = 0 .. n-1.
// Edges: in the order the faces meet them (bottom, top when present, then the rising edges).
outcome api_make_pyramid(double height, double major_radius, double minor_radius, double top_radius,
                         int sides, BODY*& body);

// A ring torus about the z axis through the centre: one face, no edges. A minor radius at or
// above the major one gives a self-intersecting surface, which Open CASCADE cannot bound:
// NOT_SUPPORTED. Radii below SPAresabs: BAD_ARGUMENT.
outcome api_solid_torus(const SPAposition& centre, double major_radius, double minor_radius,
                        BODY*& body);

// An ellipsoid centred at the origin with the semi-axes a, b, c along x, y and z: exact (a unit
// sphere scaled into rational B-spline geometry). One face, no edges. A semi-axis below 1e-6:
// BAD_ARGUMENT.
outcome api_make_ellipsoid(double a, double b, double c, BODY*& body);
