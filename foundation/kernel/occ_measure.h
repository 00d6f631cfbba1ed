#pragma once
// What the global properties integrate: Open CASCADE's adaptive rule is far off across the joins
// of faces or boundaries that are only tangent-continuous (a face swept from a spline of cubic
// pieces), so the measures split such faces there first.

#include <TopoDS_Shape.hxx>

namespace kernel {

// The shape's faces, as a compound, each split where its surface, boundary or parameter curves
// are less than curvature-continuous; the shape itself when it has no faces.
TopoDS_Shape measurable_shape(const TopoDS_Shape& shape);

} // namespace kernel
