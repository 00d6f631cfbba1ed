#pragma once
// The NURBS form of a face's surface over the face's parameter range (faces are made from
// control points by api_mk_fa_spl_ctrlpts, api_spline_face.h). Knots are given in full (each value
// repeated by its multiplicity): num_u + degree_u + 1 in u and num_v + degree_v + 1 in v.

#include <vector>

#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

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

// The NURBS form of the face's surface over the face's parameter range (surfaces of other kinds
// are converted).
outcome api_face_nurbs_data(FACE* face, nurbs_surface_data& data);
