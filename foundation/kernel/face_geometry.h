#pragma once
// Questions about the geometry of a face, in model space (a body's shapes carry its transform):
// the characteristic vectors and radii of its surface, the point and outward normal at a
// parameter pair, and the point of the face nearest a position. Feature histories describe faces by
// these answers so that they can find them again after the body was rebuilt.

#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

class FACE;

// The surface of a face by its kind (face_type.h): a plane gives a point on it and its outward
// normal; a cylinder or cone a point on its axis, the axis and its radius (a cone's at that
// point, its half angle in radians as the second radius); a sphere its centre, its axis and
// radius; a torus its centre, axis, major and minor radius. Other surfaces give the kind only,
// with zero vectors and radii.
struct face_surface_info {
    int kind = 0;
    SPAposition origin;
    SPAvector axis;
    double radius1 = 0.0;
    double radius2 = 0.0;
};
outcome api_face_surface(const FACE* face, face_surface_info& info);

// The point and outward normal of the face at (u, v); with fractions, u and v are fractions of
// the face's parameter range (0.5, 0.5 is its middle). Fails for a stale face or where the
// normal is not defined.
outcome api_face_eval(const FACE* face, double u, double v, bool fractions, SPAposition& point,
                      SPAunit_vector& normal);

// The point of the face (inside its boundary) nearest p, its distance and its surface
// parameters.
outcome api_face_closest_point(const FACE* face, const SPAposition& p, SPAposition& foot,
                               double& distance, SPApar_pos& uv);
