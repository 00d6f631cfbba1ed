// Curvature, iso lines and trimming of faces on the modeler layer.

#include "model/modeler/gei_surface_eval.h"

#include <cmath>
#include <vector>

#include "foundation/base/kvolist.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_isolines.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_ray.h"
#include "foundation/kernel/api_surface_curvature.h"
#include "foundation/kernel/curve.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/face_geometry.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/topology.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/modeler/gei_pid.h"
#include "model/surfaces/ssurf.h"

namespace {

constexpr double kLargeCurvature = 1e12;
constexpr double kOnEdge = 0.001;

BODY* BodyOf(const EntData* e) {
    ENTITY* object = e ? GEI_GetEntity(e) : nullptr;
    return object && is_BODY(object) ? static_cast<BODY*>(object) : nullptr;
}

// The face with the id, or the first face for -1.
FACE* FaceOf(BODY* body, long faceId) {
    if (!body) return nullptr;
    if (faceId != -1) return ACISIdToFace(body, faceId, 0);
    ENTITY_LIST faces;
    if (!api_get_faces(body, faces).ok() || faces.count() == 0) return nullptr;
    return static_cast<FACE*>(faces[0]);
}

bool Box(FACE* face, SPApar_pos& low, SPApar_pos& high) {
    return api_face_uv_box(face, low, high).ok();
}

double Clean(double k) {
    return std::fabs(k) > kLargeCurvature ? 0.0 : k;
}

// The layer places (and scales) a body's faces in model space; curvatures and directions are
// answered in the body's own coordinates, as if its transform were not applied: a body scaled
// by s bends s times as much in its own coordinates as in the model.
struct OwnFrame {
    explicit OwnFrame(BODY* body) {
        SPAtransf xf;
        GEI_GetXForm(body, &xf);
        placed = !xf.identity();
        if (placed) {
            toOwn = xf.inverse();
            scale = std::fabs(xf.scaling());
        }
    }
    double Curvature(double k) const { return k * scale; }
    SPAvector Direction(const SPAunit_vector& d) const {
        const SPAunit_vector own = placed ? d * toOwn : d;
        return SPAvector(own.x(), own.y(), own.z());
    }
    bool placed = false;
    SPAtransf toOwn;
    double scale = 1;
};

} // namespace

void GEI_SurfaceCurvature(EntData* entity, long n, double* curvatures, Pt3D* points,
                          DPt3D* floatPoints, Pt3D* normals) {
    if ((!points && !floatPoints) || !curvatures || n <= 0) return;
    BODY* body = BodyOf(entity);
    ENTITY_LIST faces;
    if (!body || !api_get_faces(body, faces).ok()) return;
    for (long j = 0; j < 2 * n; ++j)
        curvatures[j] = kGEICurvatureNotComputed;
    const OwnFrame own(body);
    std::vector<long> left;
    std::vector<SPAposition> at;
    std::vector<double> k1, k2;
    std::vector<SPAunit_vector> d1, d2;
    for (int f = 0; f < faces.count(); ++f) {
        // The points still at the marker, asked of this face together.
        left.clear();
        at.clear();
        for (long j = 0; j < n; ++j) {
            if (curvatures[2 * j] != kGEICurvatureNotComputed) continue;
            const Pt3D p = points ? points[j] : Pt3D(floatPoints[j]);
            left.push_back(j);
            at.emplace_back(p.x, p.y, p.z);
        }
        if (left.empty()) break;
        const size_t m = left.size();
        k1.resize(m);
        k2.resize(m);
        d1.resize(normals ? m : 0);
        d2.resize(d1.size());
        int answered = 0;
        const bool ok = api_surface_curvatures_near(
                            static_cast<FACE*>(faces[f]), int(m), at.data(), k1.data(), k2.data(),
                            normals ? d1.data() : nullptr, normals ? d2.data() : nullptr, answered)
                            .ok();
        for (int i = 0; i < answered; ++i) {
            const long j = left[size_t(i)];
            curvatures[2 * j] = Clean(own.Curvature(k1[size_t(i)]));
            curvatures[2 * j + 1] = Clean(own.Curvature(k2[size_t(i)]));
            if (normals) {
                const SPAvector c = own.Direction(d1[size_t(i)]) * own.Direction(d2[size_t(i)]);
                normals[j] = Pt3D(c.x(), c.y(), c.z());
            }
        }
        if (!ok) return; // the rest keep the marker
    }
}

short GEI_CurvatureAtUV(EntData* entity, long faceId, double u, double v, double* k1, double* k2) {
    BODY* body = BodyOf(entity);
    FACE* face = body ? ACISIdToFace(body, faceId, 0) : nullptr;
    SPApar_pos low, high;
    if (!face || !Box(face, low, high)) return 0;
    const SPApar_pos uv(low.u + u * (high.u - low.u), low.v + v * (high.v - low.v));
    double a = 0, b = 0;
    if (!api_surface_curvature_at(face, uv, a, b).ok()) return 0;
    const OwnFrame own(body);
    if (k1) *k1 = own.Curvature(a);
    if (k2) *k2 = own.Curvature(b);
    return 1;
}

short GEI_CalcIsoline(EntData* entity, long faceId, short direction, double t, kvoList* curves) {
    BODY* body = BodyOf(entity);
    FACE* face = FaceOf(body, faceId);
    const int d = std::abs(direction);
    if (!face || (d != 1 && d != 2)) return 0;
    SPAtransf xf;
    GEI_GetXForm(body, &xf);
    SPApar_pos low, high;
    if (!Box(face, low, high)) return 0;
    ENTITY_LIST edges;
    const outcome r = d == 1 ? api_face_u_iso(low.v + t * (high.v - low.v), face, xf, edges)
                             : api_face_v_iso(low.u + t * (high.u - low.u), face, xf, edges);
    if (!r.ok()) return 0;
    for (int i = 0; i < edges.count(); ++i) {
        EntData* curve = nullptr;
        if (GEI_ConvertEdge(static_cast<EDGE*>(edges[i]), &xf, kGEIConvertBSpline, 2, &curve) &&
            curve && curves)
            curves->Add(curve);
        else
            delete curve;
        api_del_entity(edges[i]); // the free edges served the conversion only
    }
    return 1;
}

short IsPointOn(FACE* face, double u, double v) {
    SPAposition p;
    SPAunit_vector n;
    if (!face || !api_face_eval(face, u, v, false, p, n).ok()) return 0;
    ENTITY_LIST edges;
    if (!api_get_edges(face, edges).ok()) return 0;
    for (int i = 0; i < edges.count(); ++i) {
        const curve* c = static_cast<EDGE*>(edges[i])->geometry();
        if (!c) continue;
        SPAposition foot;
        SPAunit_vector tangent;
        double t = 0;
        c->point_perp(p, foot, tangent, t);
        if ((foot - p).len() < kOnEdge) return 1;
    }
    return 0;
}

short GEI_IsTrimmed(ASurfClass* surface, long* loopCount) {
    BODY* body = BodyOf(surface);
    if (!body) return 0;
    ENTITY_LIST loops;
    if (api_get_loops(body, loops).ok()) {
        if (loopCount) *loopCount = loops.count();
        if (loops.count() >= 2) return 1;
    }
    FACE* face = FaceOf(body, -1);
    if (!face) return 0;
    SPApar_pos low(1, 1), high(0, 0);
    Box(face, low, high);
    const SPApar_pos corners[4] = {
        {low.u, low.v}, {high.u, low.v}, {low.u, high.v}, {high.u, high.v}};
    for (const SPApar_pos& c : corners) {
        if (!IsPointOn(face, c.u, c.v)) return 1;
    }
    return 0;
}
