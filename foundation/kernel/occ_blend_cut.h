#pragma once
// Inside the modeler layer only: blends Open CASCADE has no builder for, made by cutting a tool
// swept along the edge from its body (api_blend_varying.cpp).

class EDGE;

namespace kernel {

// Rounds one straight convex edge between two planar faces with an elliptical section: the
// ellipse that touches the edge's first face `first` from the edge and its second face `second`
// from it, tangent to both (the affine image of the circular round). A curved edge, a face that
// is not planar or a concave edge: NOT_SUPPORTED; ranges not above 0: BAD_ARGUMENT; ranges that
// leave their faces: ALGORITHM_FAILED. Raises; the body stays as it was on failure.
void cut_elliptical_round(EDGE* edge, double first, double second);

} // namespace kernel
