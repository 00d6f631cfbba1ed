#pragma once
// Inside the modeler layer only: a body's geometry deformed by a smooth map of space.

#include <functional>

#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

namespace kernel {

using PointMap = std::function<gp_Pnt(const gp_Pnt&)>;

// The shape (unplaced) with its geometry carried through `map`: every surface and curve is made
// a B-spline of degree 3 or more, refined until no knot span is longer than about `span`, and
// refitted through the mapped points of itself at its knots' Schoenberg points (the knots stay,
// so that parameter curves stay valid); the edges of faces take curves rebuilt from their
// parameter curves on the mapped surfaces, the vertices their mapped points. The topology is
// `convert`'s piece for piece, so that its history follows the result. Raises ALGORITHM_FAILED
// when the result is not sound.
TopoDS_Shape warped(const TopoDS_Shape& shape, const PointMap& map, double span,
                    BRepBuilderAPI_NurbsConvert& convert);

} // namespace kernel
