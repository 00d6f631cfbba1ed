#pragma once
// A face's surface in NURBS form together with an edge's parameter curve on it, and the partial
// derivatives of a face's surface at a parameter pair.

#include <vector>

#include "foundation/kernel/api_nurbs_face.h"
#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

class EDGE;
class FACE;

// A plane B-spline curve in a face's (u, v) domain; knots in full (count + degree + 1).
struct nurbs_pcurve_data {
    int degree = 0;
    bool rational = false;
    std::vector<double> u, v;    // control points
    std::vector<double> weights; // one per point (1.0 when not rational)
    std::vector<double> knots;
};

// The face converted to NURBS: its whole B-spline surface (knots in its own range, not
// normalised) and, when `edge` lies on the face, the edge's parameter curve on the converted
// face over the edge's range (`has_pcurve` tells).
outcome api_face_nurbs_convert(FACE* face, EDGE* edge, nurbs_surface_data& surface,
                               nurbs_pcurve_data& pcurve, bool& has_pcurve);

// The partial derivative of order (nu, nv) of the face's surface at (u, v) in model space; order
// (0, 0) is the position.
outcome api_face_surface_dn(FACE* face, double u, double v, int nu, int nv, SPAvector& d);
