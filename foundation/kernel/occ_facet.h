#pragma once
// Inside the modeler layer only: the mesh settings a body's refinement gives, for the callers
// that mesh bodies themselves.

#include <IMeshTools_Parameters.hxx>
#include <TopoDS_Shape.hxx>

class BODY;

namespace kernel {

// Deflection and angle from the refinement of the body (or the default refinement), with a
// surface tolerance of 0 taken as a thousandth of the shape's box diagonal; single-threaded.
IMeshTools_Parameters mesh_parameters(const BODY* body, const TopoDS_Shape& shape);

} // namespace kernel
