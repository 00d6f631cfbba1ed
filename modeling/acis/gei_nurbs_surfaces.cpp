// NURBS surfaces through the modeler layer's NURBS faces.
#include "modeling/acis/gei_nurbs_surfaces.h"

#include "modeling/acis/gei_binding.h"
#include "modeling/acis/kernel/api_nurbs_face.h"
#include "modeling/acis/kernel/kernapi.h"

// Copies NURBS data field by field between the caller's record and the modeler layer's, one way to
// build a sheet body bound to an entity, the other way to read faces back. Points, weights and
// knots keep their order in both directions.
short GEI_ControlPtsToSurf(GEINurbsSurface const& data, EntData* surface) {
    if (!surface) return 0;
    nurbs_surface_data d;
    d.degree_u = data.degreeU;
    d.degree_v = data.degreeV;
    d.rational = data.rational;
    d.num_u = data.countU;
    d.num_v = data.countV;
    for (const Pt3D& p : data.points)
        d.ctrlpts.emplace_back(p.x, p.y, p.z);
    // Without the rational flag d.weights stays empty, whatever the caller's record holds.
    if (data.rational) d.weights = data.weights;
    d.knots_u = data.knotsU;
    d.knots_v = data.knotsV;
    BODY* body = nullptr;
    if (!api_make_nurbs_face(d, body).ok() || !body) return 0;
    return GEI_AssignBody(surface, body, 1);
}

long GEI_GetSplineFaces(EntData* entity, std::vector<GEINurbsSurface>& faces) {
    ENTITY* body = GEI_GetEntity(entity);
    if (!body) return 0;
    ENTITY_LIST list;
    if (!api_get_faces(body, list).ok()) return 0;
    long made = 0;
    for (int i = 0; i < list.count(); ++i) {
        nurbs_surface_data d;
        // A skipped face leaves no gap, so a position in faces need not match the body's face
        // order; earlier entries of faces stay in front.
        if (!api_face_nurbs_data(static_cast<FACE*>(list[i]), d).ok()) continue;
        GEINurbsSurface f;
        f.degreeU = d.degree_u;
        f.degreeV = d.degree_v;
        f.rational = d.rational;
        f.countU = d.num_u;
        f.countV = d.num_v;
        for (const SPAposition& p : d.ctrlpts)
            f.points.emplace_back(p.x(), p.y(), p.z());
        f.weights = d.weights;
        f.knotsU = d.knots_u;
        f.knotsV = d.knots_v;
        faces.push_back(std::move(f));
        ++made;
    }
    return made;
}
