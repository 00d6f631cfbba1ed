// The surface type of a face.

#include "foundation/kernel/face_type.h"

#include <BRepAdaptor_Surface.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>

#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/topology.h"

int face_surface_type(const FACE* face) {
    if (!face || !is_FACE(face)) return 0;
    const kernel::Slot* slot = kernel::slot_of(face);
    if (!slot || slot->shape.IsNull()) return 0;
    try {
        // The adaptor looks through a trimmed surface to its basis, so a trimmed plane still
        // counts as a plane.
        switch (BRepAdaptor_Surface(TopoDS::Face(slot->shape)).GetType()) {
        case GeomAbs_Plane:
            return PLANE_TYPE;
        case GeomAbs_Cylinder:
        case GeomAbs_Cone:
            return CONE_TYPE;
        case GeomAbs_Sphere:
            return SPHERE_TYPE;
        case GeomAbs_Torus:
            return TORUS_TYPE;
        default:
            return SPLINE_TYPE;
        }
    } catch (const Standard_Failure&) {
        // An exception from the geometry library ends in the same 0 as a null or stale face, so
        // callers have one failure value to test.
        return 0;
    }
}
