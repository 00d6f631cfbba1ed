#pragma once
// Inside the modeler layer only: the pieces the face sweeps share.

#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>

#include "foundation/kernel/spa_values.h"

class FACE;

namespace kernel {

struct BodyRep;

// The face's body (null for a free face) and the face in model space.
BodyRep* face_body(FACE* face, TopoDS_Face& shape);
// The face swept along the vector, straight or drafted (see api_sw_face_vec).
TopoDS_Shape prism_of_face(const TopoDS_Face& face, const SPAvector& path, double draft);
// The body becomes `made` (a shape in model space); the body keeps its placement.
void install_in_place(BodyRep& rep, const TopoDS_Shape& made);
// The face BRepBuilderAPI_MakeFace(w, only a plane) makes, with the edges' plane curves stored
// (BRepLib::BuildPCurveForEdgeOnPlane) as they would be afterwards; null when the wire lies on
// no plane.
TopoDS_Face plane_face_of_wire(const TopoDS_Wire& w);

} // namespace kernel
