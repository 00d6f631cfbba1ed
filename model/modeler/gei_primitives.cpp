// The bodies of the primitive solids, built by the modeler about its origin and placed with the
// solid's frame.

#include "model/modeler/gei_primitives.h"

#include <cmath>
#include <vector>

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_body_forms.h"
#include "foundation/kernel/api_primitives.h"
#include "foundation/kernel/api_sweep_face.h"
#include "foundation/kernel/face_geometry.h"
#include "foundation/kernel/face_type.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/topology.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/gei_wire_to_face.h"
#include "model/solids/solidu_data.h"

namespace {

// Turns the parameters of primitive solids into modeler bodies. Spheres, cylinders and slabs are
// built where they belong and assigned directly; the other shapes are built about the modeler's
// origin and then moved onto the solid's centre and axes. Each builder assigns its body last, so a
// failure on the way leaves the solid with the body it had. Modeler refusals pass through one
// helper that keeps quiet when the user has stopped the operation.
constexpr short kCancelled = 333;

SPAposition spa(Pt3D const& p) {
    return SPAposition(p.x, p.y, p.z);
}

// A stop by Escape fails quietly; anything else is shown once.
short refuse(const outcome& r, SolidClass* solid) {
    // The stop may be visible only in the global flag while the outcome carries another error, so
    // both are checked.
    const bool stopped = r.error_number() == USER_INTERRUPT ||
                         (globals && globals->m_modelerInterrupt == kCancelled);
    if (!stopped) ReportError(r, solid, nullptr);
    return 0;
}

// Frees the half-finished body, if there is one, and returns 0 so that builders can return the
// call itself.
short build_failed(const outcome& r, BODY* made, SolidClass* solid) {
    if (made) api_del_entity(made);
    return refuse(r, solid);
}

// Carries the modeler's origin to `at` and its x and y axes to the solid's; a placement that
// fails (axes that span no plane, a transform the modeler refuses) keeps the previous body.
short place_and_assign(SolidClass* solid, BODY* body, Pt3D const& at) {
    const Pt3D x = solid->data.XAxis, y = solid->data.YAxis;
    // The length of the cross product is |x| |y| sin(angle), so the relative test below refuses
    // axes less than about 1e-6 radians from parallel, whatever their lengths. x = (1, 0, 0) with
    // y = (1, 1e-7, 0) gives 1e-14 against a bound of 1e-12 and is refused; y = (1, 1e-5, 0) gives
    // 1e-10 and passes.
    const Pt3D z = x ^ y;
    outcome r;
    if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z) ||
        solidu::Dot(x, x) < 1e-14 || solidu::Dot(y, y) < 1e-14 ||
        solidu::Dot(z, z) < 1e-12 * solidu::Dot(x, x) * solidu::Dot(y, y)) {
        r = outcome(BAD_ARGUMENT, "the solid's axes do not span a plane");
    } else {
        r = api_apply_transf(body, coordinate_transf(spa(at), SPAunit_vector(x.x, x.y, x.z),
                                                     SPAunit_vector(y.x, y.y, y.z)));
    }
    if (!r.ok()) return build_failed(r, body, solid);
    GEI_AssignBody(solid, body, 0);
    return 1;
}

// Assigns a body the modeler built in place.
short assign(SolidClass* solid, BODY* body) {
    GEI_AssignBody(solid, body, 0);
    return 1;
}

} // namespace

// The body stays with the caller, who must delete it when this returns 0.
short GEI_OrientNewBody(BODY* body, EntData* entity) {
    double volume = -1;
    if (!body || !ACISCalcVolume(body, &volume)) {
        ReportError(outcome(INVALID_RESULT, "the volume of the new body cannot be computed"),
                    entity, nullptr);
        return 0;
    }
    // A negative volume means the faces point inwards; reversing the body turns them out. A volume
    // of zero is accepted as it is.
    if (volume < 0.0) {
        const outcome r = api_reverse_body(body);
        if (!r.ok()) {
            ReportError(r, entity, nullptr);
            return 0;
        }
    }
    return 1;
}

short GEI_SphereSolid(SolidClass* solid) {
    if (!solid) return 0;
    double radius = 0;
    Pt3D centre;
    SOLIDU_GetSphereData(solid, &radius, &centre);
    BODY* body = nullptr;
    // A sphere looks the same in every direction, so it needs only its centre and not the solid's
    // axes.
    const outcome r = api_solid_sphere(spa(centre), radius, body);
    if (!r.ok()) return build_failed(r, nullptr, solid);
    return assign(solid, body);
}

short GEI_BlockSolid(SolidClass* solid) {
    if (!solid) return 0;
    double sizes[3];
    Pt3D centre;
    SOLIDU_GetBlockData(solid, sizes, &centre);
    BODY* body = nullptr;
    // Block sizes can carry a sign, for instance from being drawn towards the negative side; the
    // modeler gets their magnitudes, so -5 builds a side of 5.
    const outcome r =
        api_make_cuboid(std::fabs(sizes[0]), std::fabs(sizes[1]), std::fabs(sizes[2]), body);
    if (!r.ok()) return build_failed(r, nullptr, solid);
    return place_and_assign(solid, body, centre);
}

short GEI_PyramidSolid(SolidClass* solid) {
    if (!solid) return 0;
    Pt3D middle;
    double v[4];
    short sides = 0;
    SOLIDU_GetPyramidData(solid, &middle, v, &sides);
    BODY* body = nullptr;
    // Only the first value loses its sign; the other three reach the modeler as they are.
    const outcome r = api_make_pyramid(std::fabs(v[0]), v[1], v[2], v[3], sides, body);
    if (!r.ok()) return build_failed(r, nullptr, solid);
    return place_and_assign(solid, body, middle);
}

short GEI_PrismSolid(SolidClass* solid) {
    if (!solid) return 0;
    Pt3D middle;
    double v[3];
    short sides = 0;
    SOLIDU_GetPrismData(solid, &middle, v, &sides);
    BODY* body = nullptr;
    const outcome r = api_make_prism(std::fabs(v[0]), v[1], v[2], sides, body);
    if (!r.ok()) return build_failed(r, nullptr, solid);
    return place_and_assign(solid, body, middle);
}

short GEI_CylinderSolid(SolidClass* solid) {
    if (!solid) return 0;
    Pt3D ends[2];
    double v[4];
    SOLIDU_GetCylinderData(solid, ends, v);
    // A point off the axis, one XAxis away from the first end, fixes how the section is turned
    // about the axis. Both ends are in model space, so no placement follows.
    const SPAposition x_point = spa(ends[0] + solid->data.XAxis);
    BODY* body = nullptr;
    const outcome r =
        api_solid_cylinder_cone(spa(ends[0]), spa(ends[1]), v[0], v[1], v[2], &x_point, body);
    if (!r.ok()) return build_failed(r, nullptr, solid);
    return assign(solid, body);
}

short GEI_TorusSolid(SolidClass* solid) {
    if (!solid) return 0;
    Pt3D centre;
    double radii[2];
    SOLIDU_GetTorusData(solid, &centre, radii);
    BODY* body = nullptr;
    // The sign is dropped from the second radius only. The torus is made at the origin, and
    // place_and_assign moves and turns it.
    const outcome r = api_solid_torus(SPAposition(0, 0, 0), radii[0], std::fabs(radii[1]), body);
    if (!r.ok()) return build_failed(r, nullptr, solid);
    return place_and_assign(solid, body, centre);
}

short GEI_EllipsoidSolid(SolidClass* solid) {
    if (!solid) return 0;
    BODY* body = nullptr;
    const outcome r = api_make_ellipsoid(solid->data.D1, solid->data.D2, solid->data.D3, body);
    if (!r.ok()) return build_failed(r, nullptr, solid);
    return place_and_assign(solid, body, SOLIDU_EllipsoidCenter(solid));
}

short NewGEI_EllipsoidSolid(SolidClass* solid) {
    return GEI_EllipsoidSolid(solid);
}

short GEI_SlabSolid(SolidClass* solid) {
    // Fewer than three points cannot enclose a profile.
    if (!solid || !solid->AllocatedPts() || solid->NumDefPts < 3) return 0;
    constexpr double kDegrees = 0.017453292519943295;
    // The draft is stored in degrees and the sweep takes radians: 10 becomes about 0.1745.
    double draft = solid->data.D2 * kDegrees;
    Pt3D y = solid->data.YAxis;
    if (!y.normalize()) return refuse(outcome(BAD_ARGUMENT, "the slab has no direction"), solid);
    const double thickness = solid->data.D1;
    // y has been normalized, so the path is as long as the thickness: YAxis (0, 0, 2) with D1 = 5
    // gives (0, 0, 5). A negative D1 sweeps the other way.
    const SPAvector path(y.x * thickness, y.y * thickness, y.z * thickness);

    // Every defining point is on the profile: the wire routine closes a wire by replacing its
    // last point, so the first comes again at the end.
    std::vector<Pt3D> profile(solid->AccessPts(0), solid->AccessPts(0) + solid->NumDefPts);
    profile.push_back(profile.front());
    BODY* wire = nullptr;
    if (!GEI_PtsToWire(profile.data(), static_cast<long>(profile.size()), 1, 0, wire)) return 0;
    FACE* face = nullptr;
    const short covered = GEI_WireToFace(wire, y, &face);
    // The wire is of no use once covering has been tried, so it is deleted before the result is
    // tested.
    api_del_entity(wire);
    if (!covered) return 0;
    // A drafted slab leans away from the face's own side.
    SPAposition p;
    SPAunit_vector n;
    // A plane has the same normal everywhere, so any parameter pair will do; on other surfaces the
    // draft is left as given. With face normal (0, 0, -1) and y = (0, 0, 1) the product is -1, and
    // a draft of 10 degrees becomes -10.
    if (face_surface_type(face) == PLANE_TYPE && api_face_eval(face, 0.5, 0.5, true, p, n).ok() &&
        n.x() * y.x + n.y() * y.y + n.z() * y.z < 0) {
        draft = -draft;
    }
    BODY* body = nullptr;
    const outcome r = api_rsw_face_vec(face, path, draft, body);
    api_del_entity(face);
    if (!r.ok()) return build_failed(r, nullptr, solid);
    // The body is oriented before it is checked. If either step fails, it is deleted here and the
    // solid keeps its previous one.
    if (!GEI_OrientNewBody(body, solid) || !GEI_CheckEntity(body)) {
        api_del_entity(body);
        return 0;
    }
    return assign(solid, body);
}

Pt3D SolidClass::GetCG() const {
    mass_props props;
    // Without a body, or when the mass properties fail, the result is a default Pt3D and nothing
    // is reported.
    if (!data.Body || !is_BODY(data.Body) ||
        !api_body_mass_pr(static_cast<BODY*>(data.Body), SPAposition(), SPAunit_vector(0, 0, 1), 1,
                          kGEIMeasureAccuracy, props)
             .ok()) {
        return Pt3D();
    }
    return Pt3D(props.centroid.x(), props.centroid.y(), props.centroid.z());
}
