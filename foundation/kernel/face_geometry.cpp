// The geometry of faces, through Open CASCADE's surface adaptors and distance tools.

#include "foundation/kernel/face_geometry.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Surface.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Cone.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Pln.hxx>
#include <gp_Sphere.hxx>
#include <gp_Torus.hxx>

#include "foundation/kernel/face_type.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/topology.h"

namespace {

// Writes `out` only when it answers true, so callers must test the result before using the face.
bool face_shape(const FACE* face, TopoDS_Face& out) {
    if (!face || !is_FACE(face)) return false;
    const TopoDS_Shape s = kernel::shape_of(face);
    if (s.IsNull() || s.ShapeType() != TopAbs_FACE) return false;
    out = TopoDS::Face(s);
    return true;
}

SPAposition pos(const gp_Pnt& p) {
    return SPAposition(p.X(), p.Y(), p.Z());
}

SPAvector vec(const gp_Dir& d) {
    return SPAvector(d.X(), d.Y(), d.Z());
}

outcome failed(const char* what) {
    return outcome(API_FAILED, what);
}

} // namespace

outcome api_face_surface(const FACE* face, face_surface_info& info) {
    // Cleared before any check, so a failed call never leaves the values of an earlier face.
    info = face_surface_info();
    TopoDS_Face f;
    if (!face_shape(face, f)) return failed("no face");
    try {
        const BRepAdaptor_Surface s(f);
        info.kind = face_surface_type(face);
        switch (s.GetType()) {
        case GeomAbs_Plane: {
            const gp_Pln p = s.Plane();
            gp_Dir n = p.Axis().Direction();
            // A reversed face uses the opposite side of its plane: (0,0,1) becomes (0,0,-1). The
            // curved kinds below report the surface's own axis whatever the orientation.
            if (f.Orientation() == TopAbs_REVERSED) n.Reverse();
            info.origin = pos(p.Location());
            info.axis = vec(n);
            break;
        }
        case GeomAbs_Cylinder: {
            const gp_Cylinder c = s.Cylinder();
            info.origin = pos(c.Location());
            info.axis = vec(c.Axis().Direction());
            info.radius1 = c.Radius();
            break;
        }
        case GeomAbs_Cone: {
            const gp_Cone c = s.Cone();
            info.origin = pos(c.Location());
            info.axis = vec(c.Axis().Direction());
            info.radius1 = c.RefRadius();
            // Here radius2 holds the half angle in radians, not a length. The radius at height h
            // along the axis is radius1 + h * tan(radius2): with 3 and a quarter of pi, it is 5 at
            // height 2.
            info.radius2 = c.SemiAngle();
            break;
        }
        case GeomAbs_Sphere: {
            const gp_Sphere c = s.Sphere();
            info.origin = pos(c.Location());
            info.axis = vec(c.Position().Direction());
            info.radius1 = c.Radius();
            break;
        }
        case GeomAbs_Torus: {
            const gp_Torus c = s.Torus();
            info.origin = pos(c.Location());
            info.axis = vec(c.Axis().Direction());
            // radius1 runs from the centre to the middle of the tube, radius2 is the tube's own.
            info.radius1 = c.MajorRadius();
            info.radius2 = c.MinorRadius();
            break;
        }
        // Other surfaces succeed with just their kind; origin, axis and radii keep their defaults.
        default:
            break;
        }
    } catch (const Standard_Failure& e) {
        // The exception may come after some fields were filled, so they are all reset.
        info = face_surface_info();
        return failed(e.GetMessageString());
    }
    return info.kind ? outcome() : failed("no surface");
}

// Takes u and v as surface parameters, or as fractions of the face's parameter range. `point` and
// `normal` are written only on success.
outcome api_face_eval(const FACE* face, double u, double v, bool fractions, SPAposition& point,
                      SPAunit_vector& normal) {
    TopoDS_Face f;
    if (!face_shape(face, f)) return failed("no face");
    try {
        const BRepAdaptor_Surface s(f);
        if (fractions) {
            double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
            BRepTools::UVBounds(f, u0, u1, v0, v1);
            // With bounds of 2 to 6, a fraction of 0.5 gives u = 4. The bounds are a box around
            // the trimmed face, so a fraction can land in a hole or outside the outline, and the
            // surface is still evaluated there.
            u = u0 + (u1 - u0) * u;
            v = v0 + (v1 - v0) * v;
        }
        BRepLProp_SLProps props(s, u, v, 1, 1e-9);
        // First derivatives give the normal, and it is undefined where they vanish or run
        // parallel, as at the tip of a cone.
        if (!props.IsNormalDefined()) return failed("no normal there");
        gp_Dir n = props.Normal();
        if (f.Orientation() == TopAbs_REVERSED) n.Reverse();
        point = pos(props.Value());
        normal = SPAunit_vector(n.X(), n.Y(), n.Z());
    } catch (const Standard_Failure& e) {
        return failed(e.GetMessageString());
    }
    return outcome();
}

// Measures to the trimmed face, so the foot may lie on an edge and the line to it need not be
// perpendicular to the surface. The three results are written together at the end, after every
// step that can fail by return.
outcome api_face_closest_point(const FACE* face, const SPAposition& p, SPAposition& foot,
                               double& distance, SPApar_pos& uv) {
    TopoDS_Face f;
    if (!face_shape(face, f)) return failed("no face");
    try {
        const gp_Pnt target(p.x(), p.y(), p.z());
        BRepExtrema_DistShapeShape dist(BRepBuilderAPI_MakeVertex(target).Vertex(), f);
        if (!dist.IsDone() || dist.NbSolution() < 1) return failed("no nearest point");
        // The face was given as the second shape, hence PointOnShape2. When several points are
        // equally near, the first solution is taken.
        const gp_Pnt on = dist.PointOnShape2(1);
        // The parameters of the nearest point also when it lies on the face's boundary.
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(f);
        // Projects the point already found on the face, not the caller's point, whose nearest
        // place on the untrimmed surface could lie outside the face.
        GeomAPI_ProjectPointOnSurf projection(on, surface);
        if (projection.NbPoints() < 1) return failed("no parameters");
        double u = 0, v = 0;
        projection.LowerDistanceParameters(u, v);
        foot = pos(on);
        distance = dist.Value();
        uv = SPApar_pos(u, v);
    } catch (const Standard_Failure& e) {
        return failed(e.GetMessageString());
    }
    return outcome();
}
