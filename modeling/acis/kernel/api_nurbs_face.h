#pragma once
// NURBS surfaces: a sheet body of one face made from a surface's control points, and the NURBS
// form of a face's surface. Knots are given in full (each value repeated by its multiplicity):
// num_u + degree_u + 1 in u and num_v + degree_v + 1 in v.

#include <vector>

#include "modeling/acis/kernel/outcome.h"
#include "modeling/acis/kernel/spa_values.h"

class BODY;
class FACE;

struct nurbs_surface_data {
    int degree_u = 0;
    int degree_v = 0;
    bool rational = false;
    int num_u = 0;                    // rows
    int num_v = 0;                    // points per row
    std::vector<SPAposition> ctrlpts; // num_u rows of num_v points, row by row
    std::vector<double> weights;      // one per point when rational, else empty
    std::vector<double> knots_u;
    std::vector<double> knots_v;
};

// A sheet body of one face on the surface, bounded by its parameter range. Fails (BAD_ARGUMENT)
// for data that do not make a B-spline surface, and (ALGORITHM_FAILED) for a face that the
// modeler does not find valid.
outcome api_make_nurbs_face(const nurbs_surface_data& data, BODY*& body);

// The NURBS form of the face's surface over the face's parameter range (surfaces of other kinds
// are converted).
outcome api_face_nurbs_data(FACE* face, nurbs_surface_data& data);
