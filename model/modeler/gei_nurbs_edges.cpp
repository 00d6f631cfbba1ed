// Modeler surfaces into NURBS data with an edge's parameter curve.
#include "model/modeler/gei_nurbs_edges.h"

#include "foundation/base/safemalloc.h"
#include "foundation/kernel/api_nurbs_convert.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/topology.h"
#include "model/curves/acurve.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_pid.h"
#include "model/surfaces/ssurf.h"

#include <algorithm>

#include <new>

namespace {

// The block comes back uninitialised by any constructor, since only the cast gives it its type.
// pcurve_entity therefore tests it for null and then writes every element before the record is
// used.
template <class T> T* block_of(size_t n) {
    return reinterpret_cast<T*>(SafeMalloc(static_cast<long>(n * sizeof(T)), 0));
}

// Null stands for no entity, no modeler object, an object that is not a BODY, or a body without
// faces. A non-null result thus also proves that the entity's object is a BODY, which the cast in
// GEI_Get3Dand2DCurves relies on.
FACE* first_face(EntData* entity) {
    ENTITY* object = entity ? GEI_GetEntity(entity) : nullptr;
    if (!object || !is_BODY(object)) return nullptr;
    ENTITY_LIST faces;
    if (!api_get_faces(object, faces).ok() || faces.count() < 1) return nullptr;
    return static_cast<FACE*>(faces[0]);
}

// A curve entity for the parameter curve: a NURBS curve in the plane z = 0.
CurveClass* pcurve_entity(nurbs_pcurve_data const& pc) {
    const size_t n = pc.u.size(), k = pc.knots.size();
    // The record keeps both counts in 16-bit fields, so anything above 32767 would wrap; a curve
    // also needs at least two points.
    if (n < 2 || n > 32767 || k > 32767) return nullptr;
    NURBCurveClass nurb;
    nurb.m_degree = static_cast<int16_t>(pc.degree);
    nurb.m_rational = pc.rational ? 1 : 0;
    nurb.m_numPoints = static_cast<int16_t>(n);
    nurb.m_numKnots = static_cast<int16_t>(k);
    nurb.m_points = block_of<Pt3D>(n);
    nurb.m_weights = block_of<double>(n);
    nurb.m_knots = block_of<double>(k);
    if (!nurb.m_points || !nurb.m_weights || !nurb.m_knots) return nullptr;
    for (size_t i = 0; i < n; ++i) {
        nurb.m_points[i] = Pt3D(pc.u[i], pc.v[i], 0.0);
        // Weights are written even for a non-rational curve, as 1.0 where the data hold none.
        nurb.m_weights[i] = i < pc.weights.size() ? pc.weights[i] : 1.0;
    }
    for (size_t i = 0; i < k; ++i)
        nurb.m_knots[i] = pc.knots[i];
    nurb.m_paramStart = pc.knots.front();
    nurb.m_paramEnd = pc.knots.back();
    auto* curve = new (std::nothrow) ACurveClass(&nurb);
    if (!curve) return nullptr;
    // A curve that cannot be regenerated is deleted here, so the caller gets either a usable
    // entity or null.
    if (!curve->Regen()) {
        GEI_DeleteCurveEntity(curve);
        return nullptr;
    }
    return curve;
}

} // namespace

short GEI_Get3Dand2DCurves(EntData* entity, NurbSurfClass* surface, long edgeId,
                           CurveClass** pcurve) {
    if (!surface) return 0;
    FACE* face = first_face(entity);
    if (!face) return 0;
    EDGE* edge = nullptr;
    // With edgeId -1 the edge stays null and the conversion is asked for the surface alone.
    if (edgeId != -1) edge = ACISIdToEdge(static_cast<BODY*>(GEI_GetEntity(entity)), edgeId, 0);
    nurbs_surface_data d;
    nurbs_pcurve_data pc;
    bool hasPcurve = false;
    if (!api_face_nurbs_convert(face, edge, d, pc, hasPcurve).ok()) return 0;
    // The product is taken in size_t so that large counts do not overflow int, and it must match
    // the points delivered, because the loop below indexes by it.
    const std::size_t n = std::size_t(d.num_u) * std::size_t(d.num_v);
    if (d.ctrlpts.size() != n ||
        !surface->Allocate(d.num_u, d.num_v, int32_t(d.knots_u.size()), int32_t(d.knots_v.size())))
        return 0;
    surface->dimension = 3;
    surface->degreeU = int16_t(d.degree_u);
    surface->degreeV = int16_t(d.degree_v);
    // The conversion gives one rational flag for the whole surface, so both directions get it.
    surface->rationalU = surface->rationalV = d.rational ? 1 : 0;
    for (std::size_t i = 0; i < n; ++i) {
        surface->points[i] = Pt3D(d.ctrlpts[i].x(), d.ctrlpts[i].y(), d.ctrlpts[i].z());
        surface->weights[i] = i < d.weights.size() ? d.weights[i] : 1.0;
    }
    std::copy(d.knots_u.begin(), d.knots_u.end(), surface->knotsU);
    std::copy(d.knots_v.begin(), d.knots_v.end(), surface->knotsV);
    // The surface is complete by now: a parameter curve that is absent or cannot be built leaves
    // *pcurve alone and the result is still 1.
    if (hasPcurve && pcurve && edgeId != -1) {
        if (CurveClass* c = pcurve_entity(pc)) *pcurve = c;
    }
    return 1;
}

// Evaluates in the face's own parameters; *out is written only after the kernel call succeeds, so
// on 0 the caller's value stands.
short GEI_SurfaceEvalDerivative(EntData* entity, double u, double v, int du, int dv, Pt3D* out) {
    FACE* face = first_face(entity);
    if (!face || !out) return 0;
    SPAvector d;
    if (!api_face_surface_dn(face, u, v, du, dv, d).ok()) return 0;
    *out = Pt3D(d.x(), d.y(), d.z());
    return 1;
}
