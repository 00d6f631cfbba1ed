#pragma once
// Principal curvatures of the surface a face lies on, unbounded by the face, in model space. The
// signs follow the surface's own normal (not the face's sense); the larger curvature comes first.

#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

class FACE;

// At the foot of the perpendicular from `near` to the surface, with the principal directions.
outcome api_surface_curvature_near(const FACE* face, const SPAposition& near, SPAposition& foot,
                                   double& k1, double& k2, SPAunit_vector& dir1,
                                   SPAunit_vector& dir2);
// The same for n points in order, stopping at the first the surface cannot answer: answered
// receives how many were, and only those are written (k1, k2 and, when given, the directions).
// Points that are nodes of the face's own mesh start their foot from the node's parameters.
outcome api_surface_curvatures_near(const FACE* face, int n, const SPAposition* near, double* k1,
                                    double* k2, SPAunit_vector* dir1, SPAunit_vector* dir2,
                                    int& answered);
// At the surface parameters (u, v).
outcome api_surface_curvature_at(const FACE* face, const SPApar_pos& uv, double& k1, double& k2);
