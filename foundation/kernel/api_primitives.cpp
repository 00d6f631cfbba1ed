/*
 * Builds the primitive solids with Open CASCADE, each inside a lambda handed to run_api; bad input
 * or a failed build leaves it through fail or require_done. The box, cylinder, cone, prism and
 * pyramid makers do not rely on the order in which Open CASCADE returns faces: they recognise each
 * face by its place or surface kind and hand the ordered list to solid_of. The sphere, torus and
 * ellipsoid have a single face and skip that sorting. Each maker keeps its result in a local
 * pointer and writes the caller's reference only on success, so a failure leaves that reference as
 * it was.
 */
#include "foundation/kernel/api_primitives.h"

#include <cmath>
#include <vector>

#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax3.hxx>

#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/options.h"

namespace {

using namespace kernel;

// False for NaN and for both infinities. It has to come before tests such as height <= tol, which
// are false for NaN and would let it through.
bool is_number(double v) {
    return std::isfinite(v);
}

// A vertex met below a face: its shared topology and placement (what IsSame compares) and its
// point.
struct MetVertex {
    // Compared, never followed or owned: the face being walked keeps the topology alive for as
    // long as the entry is used.
    const void* tshape;
    TopLoc_Location at;
    gp_XYZ point;
};

// The vertices below a shape, depth first in the order of its children (an explorer's order,
// without the explorer's allocated stack), each once; a face has few, so a list beats a map.
// Nothing is copied but what tells a vertex from another.
void distinct_vertices(const TopoDS_Shape& s, std::vector<MetVertex>& out) {
    // The iterator applies the parent's placement to each child, so the points come out in the
    // space of the shape first passed in.
    for (TopoDS_Iterator it(s); it.More(); it.Next()) {
        const TopoDS_Shape& c = it.Value();
        if (c.ShapeType() != TopAbs_VERTEX) {
            distinct_vertices(c, out);
            continue;
        }
        const void* t = c.TShape().get();
        bool seen = false;
        for (const MetVertex& w : out) {
            // Orientation is left out on purpose: neighbouring edges of a wire share a vertex,
            // often with opposite orientations. A four-sided face meets 8 edge ends but yields 4
            // entries.
            if (w.tshape == t && w.at.IsEqual(c.Location())) {
                seen = true;
                break;
            }
        }
        if (!seen) out.push_back({t, c.Location(), BRep_Tool::Pnt(TopoDS::Vertex(c)).XYZ()});
    }
}

// The average of a face's vertices: enough to tell the faces of a primitive apart.
// Each vertex counts once, in the order first met.
gp_Pnt face_centre(const TopoDS_Shape& face) {
    // Scratch space kept from face to face (the modeler runs on one thread).
    static std::vector<MetVertex> vertices;
    // Cleared at the start as well as at the end, so that a walk cut short by an exception cannot
    // leak its vertices into the next average.
    vertices.clear();
    distinct_vertices(face, vertices);
    gp_XYZ sum(0, 0, 0);
    for (const MetVertex& v : vertices)
        sum += v.point;
    // A face without vertices gives the origin instead of a division by zero.
    const gp_Pnt centre =
        vertices.empty() ? gp_Pnt() : gp_Pnt(sum / static_cast<double>(vertices.size()));
    // Drops the placements held by the entries; the vector keeps its capacity for the next face.
    vertices.clear();
    return centre;
}

// A solid with one shell holding the given faces in the given order.
TopoDS_Solid solid_of(const std::vector<TopoDS_Shape>& faces) {
    // The faces go in with the topology and orientation they already have, so edges shared by
    // neighbours stay shared. Nothing is checked here: the caller must pass the complete set of
    // faces that encloses the volume.
    BRep_Builder b;
    TopoDS_Shell shell;
    b.MakeShell(shell);
    for (const TopoDS_Shape& f : faces)
        b.Add(shell, f);
    // The builder does not work out closedness by itself; the flag has to be set by hand.
    shell.Closed(Standard_True);
    TopoDS_Solid solid;
    b.MakeSolid(solid);
    b.Add(solid, shell);
    return solid;
}

constexpr double kTwoPi = 6.28318530717958647692;

// The closed n-gon in the ellipse of the two radii at height z, first vertex on +x.
TopoDS_Wire polygon(double major, double minor, int sides, double z) {
    BRepBuilderAPI_MakePolygon poly;
    for (int k = 0; k < sides; ++k) {
        // Equal steps of the ellipse's parameter, not of the true angle. With radii 2 and 1 and 4
        // sides the points are (2, 0), (0, 1), (-2, 0) and (0, -1).
        const double t = kTwoPi * k / sides;
        poly.Add(gp_Pnt(major * std::cos(t), minor * std::sin(t), z));
    }
    // Adds the edge from the last vertex back to the first, which is why the loop does not repeat
    // the first point.
    poly.Close();
    require_done(poly, "polygon");
    return poly.Wire();
}

// The faces of a prism or pyramid by role: bottom, top (when there is one), sides by the angle
// of their middle in the ellipse's parameter.
std::vector<TopoDS_Shape> polygon_faces(const TopoDS_Shape& solid, double major, double minor,
                                        int sides, double half_height, bool has_top) {
    std::vector<TopoDS_Shape> bottom, top, side(static_cast<size_t>(sides));
    int found = 0;
    for (TopExp_Explorer ex(solid, TopAbs_FACE); ex.More(); ex.Next()) {
        const gp_Pnt c = face_centre(ex.Current());
        // Grows with the height to absorb rounding. Side faces stay well clear of both ends: their
        // average lies at z = 0 for a prism and at -half_height / 3 for a side that ends in an
        // apex.
        const double tol = 1e-9 * (1.0 + half_height);
        if (std::fabs(c.Z() + half_height) <= tol) {
            bottom.push_back(ex.Current());
        } else if (std::fabs(c.Z() - half_height) <= tol) {
            top.push_back(ex.Current());
        } else {
            // Dividing by the radii turns the ellipse back into a circle, so equal parameter steps
            // become equal angles. With radii 2 and 1 and 4 sides, the prism side from (2, 0) to
            // (0, 1) has its centre at (1, 0.5), scaled (0.5, 0.5): a is pi/4, a * 4 / kTwoPi is
            // 0.5, and k is 0.
            double a = std::atan2(c.Y() / minor, c.X() / major);
            // atan2 returns negative angles below the x axis. Side 3 of 4 comes as -pi/4, becomes
            // 7 pi/4, and 3.5 rounds down to 3.
            if (a < 0) a += kTwoPi;
            // The remainder covers a tiny negative angle that rounds to a full turn and would
            // otherwise index one past the last side.
            const int k = static_cast<int>(std::floor(a * sides / kTwoPi)) % sides;
            if (!side[static_cast<size_t>(k)].IsNull()) fail(ALGORITHM_FAILED, "side faces");
            side[static_cast<size_t>(k)] = ex.Current();
            ++found;
        }
    }
    // No slot can be filled twice, so a count equal to sides proves that every side slot holds a
    // face.
    if (bottom.size() != 1 || top.size() != (has_top ? 1u : 0u) || found != sides)
        fail(ALGORITHM_FAILED, "prism faces");
    std::vector<TopoDS_Shape> faces = bottom;
    faces.insert(faces.end(), top.begin(), top.end());
    faces.insert(faces.end(), side.begin(), side.end());
    return faces;
}

// Expects absolute values: a negative size would be refused as too small.
void check_polygon_sizes(double height, double major, double minor, int sides) {
    if (!is_number(height) || !is_number(major) || !is_number(minor))
        fail(BAD_ARGUMENT, "not a number");
    if (sides < 3) fail(BAD_ARGUMENT, "a polygon needs at least 3 sides");
    const double tol = SPAresabs;
    if (height <= tol || major <= tol || minor <= tol)
        fail(BAD_ARGUMENT, "the height and radii must not be zero");
}

} // namespace

outcome api_make_cuboid(double x, double y, double z, BODY*& body) {
    BODY* made = nullptr;
    const outcome r = run_api("api_make_cuboid", [&] {
        const double tol = SPAresabs;
        if (!is_number(x) || !is_number(y) || !is_number(z) || x <= tol || y <= tol || z <= tol) {
            fail(BAD_ARGUMENT, "the sizes of a block must be positive");
        }
        // The box grows from the corner it is given, so starting at minus half of each size
        // centres it on the origin.
        BRepPrimAPI_MakeBox box(gp_Pnt(-0.5 * x, -0.5 * y, -0.5 * z), x, y, z);
        box.Build();
        require_done(box, "block");
        // Roles: bottom, top, front, right, back, left.
        std::vector<TopoDS_Shape> faces(6);
        const double half[3] = {0.5 * x, 0.5 * y, 0.5 * z};
        for (TopExp_Explorer ex(box.Solid(), TopAbs_FACE); ex.More(); ex.Next()) {
            const gp_Pnt c = face_centre(ex.Current());
            // Measured in half sizes, a face's centre is about 1 or -1 on its own axis and 0 on
            // the others, whatever the proportions. For a 10 x 2 x 1 block the right face has its
            // centre at (5, 0, 0), which gives (1, 0, 0): axis 0, positive, role 3.
            const double rel[3] = {c.X() / half[0], c.Y() / half[1], c.Z() / half[2]};
            int axis = 0;
            for (int i = 1; i < 3; ++i) {
                if (std::fabs(rel[i]) > std::fabs(rel[axis])) axis = i;
            }
            static const int kRole[3][2] = {{5, 3}, {2, 4}, {0, 1}}; // [axis][positive side]
            faces[kRole[axis][rel[axis] > 0 ? 1 : 0]] = ex.Current();
        }
        for (const TopoDS_Shape& f : faces) {
            // An empty slot means a face is missing or two faces claimed the same role.
            if (f.IsNull()) fail(ALGORITHM_FAILED, "block faces");
        }
        made = create_body(solid_of(faces));
    });
    if (r.ok()) body = made;
    return r;
}

outcome api_solid_cylinder_cone(const SPAposition& base, const SPAposition& top,
                                double major_radius, double minor_radius, double top_radius,
                                const SPAposition* x_point, BODY*& body) {
    BODY* made = nullptr;
    const outcome r = run_api("api_solid_cylinder_cone", [&] {
        const double tol = SPAresabs;
        const SPAvector axis = top - base;
        const double height = axis.len();
        // A coordinate of either point that is not finite makes the height not finite too, so this
        // one test covers both points.
        if (!is_number(height) || !is_number(major_radius) || !is_number(minor_radius) ||
            !is_number(top_radius)) {
            fail(BAD_ARGUMENT, "not a number");
        }
        if (height <= tol) fail(BAD_ARGUMENT, "the base and the top coincide");
        if (major_radius < 0.0 || minor_radius < 0.0 || top_radius < 0.0) {
            fail(BAD_ARGUMENT, "negative radius");
        }
        if (major_radius <= tol && top_radius <= tol) fail(BAD_ARGUMENT, "both radii are zero");
        const bool has_base = major_radius > tol;
        if (has_base && minor_radius <= tol) fail(BAD_ARGUMENT, "zero minor radius");
        // With an apex at the base there is no base section to take a ratio from: the minor radius
        // is ignored and the top is a circle. Radii 4 and 2 give 0.5.
        const double ratio = has_base ? minor_radius / major_radius : 1.0;
        // Radii within tolerance become exactly zero, so the cone gets a true apex and the face
        // counts expected below agree with what was built.
        const double r0 = has_base ? major_radius : 0.0;
        const double r1 = top_radius > tol ? top_radius : 0.0;

        // Built about the z axis at the origin, then placed.
        const gp_Ax2 local(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0));
        TopoDS_Shape solid;
        // Open CASCADE refuses a cone whose radii are equal, hence the separate cylinder. r0
        // cannot be zero in this branch, since two zero radii were refused above.
        if (std::fabs(r0 - r1) <= tol) {
            BRepPrimAPI_MakeCylinder mk(local, r0, height);
            mk.Build();
            require_done(mk, "cylinder");
            solid = mk.Shape();
        } else {
            BRepPrimAPI_MakeCone mk(local, r0, r1, height);
            mk.Build();
            require_done(mk, "cone");
            solid = mk.Shape();
        }
        // Order: the side, the base face, the top face.
        std::vector<TopoDS_Shape> side, base_face, top_face;
        for (TopExp_Explorer ex(solid, TopAbs_FACE); ex.More(); ex.Next()) {
            // The surface's kind alone: the face's parameter bounds are not needed.
            if (GeomAdaptor_Surface(BRep_Tool::Surface(TopoDS::Face(ex.Current()))).GetType() !=
                GeomAbs_Plane) {
                // Only the side is not planar. The planar faces have their centres at z = 0 and z
                // = height, so half the height separates them.
                side.push_back(ex.Current());
            } else if (face_centre(ex.Current()).Z() < 0.5 * height) {
                base_face.push_back(ex.Current());
            } else {
                top_face.push_back(ex.Current());
            }
        }
        if (side.size() != 1 || base_face.size() != (r0 > 0 ? 1u : 0u) ||
            top_face.size() != (r1 > 0 ? 1u : 0u)) {
            fail(ALGORITHM_FAILED, "cylinder faces");
        }
        std::vector<TopoDS_Shape> faces = side;
        faces.insert(faces.end(), base_face.begin(), base_face.end());
        faces.insert(faces.end(), top_face.begin(), top_face.end());
        TopoDS_Shape shape = solid_of(faces);

        // A circular section skips this step and keeps its exact cylinder or cone surface; the
        // general transform would turn it into B-spline geometry.
        if (std::fabs(ratio - 1.0) > 1e-12) {
            // An elliptic section: the circular solid squeezed across its x axis.
            gp_GTrsf squeeze;
            // Scales y alone, so a base circle of radius 4 with ratio 0.5 reaches only 2 along y.
            // This must happen before placing, while the section's minor direction still is the y
            // axis.
            squeeze.SetValue(2, 2, ratio);
            BRepBuilderAPI_GTransform op(shape, squeeze, Standard_True);
            require_done(op, "elliptic section");
            shape = op.Shape();
        }

        const gp_Dir dir(to_gp(axis));
        // Without a usable x_point, Open CASCADE picks the x direction itself.
        gp_Ax3 placed(to_gp(base), dir);
        if (x_point) {
            SPAvector v = *x_point - base;
            // Takes out the part of v along the axis; % is the dot product and height * height is
            // the axis dotted with itself. For axis (0, 0, 10) and v (3, 0, 5), 50 / 100 of the
            // axis goes and (3, 0, 0) is left.
            v -= (v % axis) / (height * height) * axis;
            // A point on the axis leaves no direction, so the free choice above stands.
            if (v.len() > tol) placed = gp_Ax3(to_gp(base), dir, gp_Dir(to_gp(v)));
        }
        gp_Trsf place;
        // Maps the origin and the world axes onto the base point and its frame. Moved then only
        // adds a location and leaves the geometry alone.
        place.SetDisplacement(gp_Ax3(), placed);
        made = create_body(shape.Moved(TopLoc_Location(place)));
    });
    if (r.ok()) body = made;
    return r;
}

outcome api_solid_sphere(const SPAposition& centre, double radius, BODY*& body) {
    BODY* made = nullptr;
    const outcome r = run_api("api_solid_sphere", [&] {
        if (!is_number(radius) || radius <= SPAresabs)
            fail(BAD_ARGUMENT, "the radius must be positive");
        BRepPrimAPI_MakeSphere mk(gp_Ax2(to_gp(centre), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)), radius);
        mk.Build();
        require_done(mk, "sphere");
        made = create_body(mk.Shape());
    });
    if (r.ok()) body = made;
    return r;
}

outcome api_make_prism(double height, double major_radius, double minor_radius, int sides,
                       BODY*& body) {
    BODY* made = nullptr;
    const outcome r = run_api("api_make_prism", [&] {
        const double h = std::fabs(height), a = std::fabs(major_radius),
                     b = std::fabs(minor_radius);
        check_polygon_sizes(h, a, b, sides);
        poll_interrupt("api_make_prism");
        BRepBuilderAPI_MakeFace face(polygon(a, b, sides, -0.5 * h), Standard_True);
        require_done(face, "prism section");
        // The section lies at -h / 2 and is swept up by h, so the ends fall at -h / 2 and h / 2,
        // where polygon_faces looks for them.
        BRepPrimAPI_MakePrism prism(face.Face(), gp_Vec(0, 0, h), Standard_True);
        prism.Build();
        require_done(prism, "prism");
        made = create_body(solid_of(polygon_faces(prism.Shape(), a, b, sides, 0.5 * h, true)));
    });
    if (r.ok()) body = made;
    return r;
}

outcome api_make_pyramid(double height, double major_radius, double minor_radius, double top_radius,
                         int sides, BODY*& body) {
    BODY* made = nullptr;
    const outcome r = run_api("api_make_pyramid", [&] {
        const double h = std::fabs(height), a = std::fabs(major_radius),
                     b = std::fabs(minor_radius), t = std::fabs(top_radius);
        check_polygon_sizes(h, a, b, sides);
        // check_polygon_sizes does not see the top radius. Zero is allowed, so only the number
        // itself is tested.
        if (!is_number(t)) fail(BAD_ARGUMENT, "not a number");
        poll_interrupt("api_make_pyramid");
        const bool has_top = t > SPAresabs;
        BRepOffsetAPI_ThruSections loft(Standard_True, Standard_True);
        loft.AddWire(polygon(a, b, sides, -0.5 * h));
        if (has_top) {
            // Keeps the ratio of the bottom: radii 4 and 2 with a top radius of 2 give a top minor
            // radius of 1.
            loft.AddWire(polygon(t, t * b / a, sides, 0.5 * h));
        } else {
            loft.AddVertex(BRepBuilderAPI_MakeVertex(gp_Pnt(0, 0, 0.5 * h)).Vertex());
        }
        // Both sections have the same number of edges and start on +x, so vertex k already faces
        // vertex k; the check could move the starting points or cut edges.
        loft.CheckCompatibility(Standard_False);
        loft.Build();
        require_done(loft, "pyramid");
        // The bottom radii serve for tapered sides too: the top has the same ratio, so a side's
        // centre moves inwards without changing its parameter angle.
        made = create_body(solid_of(polygon_faces(loft.Shape(), a, b, sides, 0.5 * h, has_top)));
    });
    if (r.ok()) body = made;
    return r;
}

outcome api_solid_torus(const SPAposition& centre, double major_radius, double minor_radius,
                        BODY*& body) {
    BODY* made = nullptr;
    const outcome r = run_api("api_solid_torus", [&] {
        if (!is_number(major_radius) || !is_number(minor_radius))
            fail(BAD_ARGUMENT, "not a number");
        if (major_radius <= SPAresabs || minor_radius <= SPAresabs)
            fail(BAD_ARGUMENT, "the radii of a torus must be positive");
        // Refused slightly before the radii are equal, by the margin SPAresabs, so a hole of
        // nearly no width is turned down too.
        if (minor_radius >= major_radius - SPAresabs)
            fail(NOT_SUPPORTED, "Open CASCADE cannot bound a torus whose minor radius reaches "
                                "its major radius (the surface intersects itself)");
        poll_interrupt("api_solid_torus");
        BRepPrimAPI_MakeTorus mk(gp_Ax2(to_gp(centre), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)),
                                 major_radius, minor_radius);
        mk.Build();
        require_done(mk, "torus");
        made = create_body(mk.Shape());
    });
    if (r.ok()) body = made;
    return r;
}

outcome api_make_ellipsoid(double a, double b, double c, BODY*& body) {
    BODY* made = nullptr;
    const outcome r = run_api("api_make_ellipsoid", [&] {
        constexpr double kSmallest = 1e-6;
        if (!is_number(a) || !is_number(b) || !is_number(c) || a < kSmallest || b < kSmallest ||
            c < kSmallest) {
            fail(BAD_ARGUMENT, "the semi-axes of an ellipsoid must be at least 1e-6");
        }
        poll_interrupt("api_make_ellipsoid");
        BRepPrimAPI_MakeSphere unit(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)), 1.0);
        unit.Build();
        require_done(unit, "sphere");
        gp_GTrsf scale;
        // The diagonal stretches the unit sphere by a, b and c along x, y and z, so each factor is
        // itself the semi-axis.
        scale.SetValue(1, 1, a);
        scale.SetValue(2, 2, b);
        scale.SetValue(3, 3, c);
        BRepBuilderAPI_GTransform op(unit.Shape(), scale, Standard_True);
        require_done(op, "ellipsoid");
        made = create_body(op.Shape());
    });
    if (r.ok()) body = made;
    return r;
}
