#pragma once
// Inside the modeler layer only: blends Open CASCADE has no builder for, made by cutting a tool
// swept along the edge from its body (api_blend_varying.cpp).

#include <vector>

class EDGE;

namespace kernel {

struct EllipticalRound {
    EDGE* edge = nullptr;
    double first = 0, second = 0;
};

// Rounds straight convex edges (of one body) between two planar faces with an elliptical section:
// the ellipse that touches the edge's first face `first` from the edge and its second face
// `second` from it, tangent to both (the affine image of the circular round). Every round's
// region is taken from the body as it was, at once, so rounds meeting at a vertex meet in the
// crease where their surfaces cross. A curved edge, a face that is not planar or a concave edge:
// NOT_SUPPORTED; ranges not above 0: BAD_ARGUMENT; ranges that leave their faces:
// ALGORITHM_FAILED. Raises; the body stays as it was on failure.
void cut_elliptical_rounds(const std::vector<EllipticalRound>& rounds);

} // namespace kernel
