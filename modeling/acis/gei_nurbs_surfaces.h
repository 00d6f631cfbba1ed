#pragma once
// NURBS surfaces through the modeler: a modeler surface entity made from control points, and
// the NURBS data of the faces of a solid's or modeler surface's body.

#include "modeling/math/pt3d.h"

#include <vector>

class EntData;

// The NURBS data of one face: nU rows of nV points, row by row; knots in full (n + degree + 1
// per direction); weights one per point when rational, else empty.
struct GEINurbsSurface {
    int degreeU = 0, degreeV = 0;
    bool rational = false;
    int countU = 0, countV = 0;
    std::vector<Pt3D> points;
    std::vector<double> weights;
    std::vector<double> knotsU, knotsV;
};

// Builds the NURBS surface as a one-face sheet body and binds it to the surface entity (its
// ids numbered). 1 when bound; 0 when the data do not make a valid surface (nothing is bound).
short GEI_ControlPtsToSurf(GEINurbsSurface const& data, EntData* surface);
// The NURBS data of every face of the entity's body, in face order (surfaces of other kinds
// converted); faces whose data cannot be had are left out. Their number.
long GEI_GetSplineFaces(EntData* entity, std::vector<GEINurbsSurface>& faces);
