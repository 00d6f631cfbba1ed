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
#include "model/surfaces/facelist.h"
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

namespace {

// The principal curvatures of the listed points (indices into the caller's arrays) on the
// face's surface, written in place; false when the modeler stopped (the rest keep the marker).
bool AskFace(FACE* face, const OwnFrame& own, const std::vector<long>& which, double* curvatures,
             const Pt3D* points, const DPt3D* floatPoints, Pt3D* normals) {
    if (which.empty()) return true;
    const size_t m = which.size();
    std::vector<SPAposition> at;
    at.reserve(m);
    for (long j : which) {
        const Pt3D p = points ? points[j] : Pt3D(floatPoints[j]);
        at.emplace_back(p.x, p.y, p.z);
    }
    std::vector<double> k1(m), k2(m);
    std::vector<SPAunit_vector> d1(normals ? m : 0), d2(d1.size());
    int answered = 0;
    const bool ok = api_surface_curvatures_near(face, int(m), at.data(), k1.data(), k2.data(),
                                                normals ? d1.data() : nullptr,
                                                normals ? d2.data() : nullptr, answered)
                        .ok();
    for (int i = 0; i < answered; ++i) {
        const long j = which[size_t(i)];
        curvatures[2 * j] = Clean(own.Curvature(k1[size_t(i)]));
        curvatures[2 * j + 1] = Clean(own.Curvature(k2[size_t(i)]));
        if (normals) {
            const SPAvector c = own.Direction(d1[size_t(i)]) * own.Direction(d2[size_t(i)]);
            normals[j] = Pt3D(c.x(), c.y(), c.z());
        }
    }
    return ok;
}

// A run of the points that are the facet vertices of one face of the entity's own facet list.
struct FaceRun {
    long faceId = -1;
    std::vector<long> points;
};

// When the points are a run of the entity's facet vertices in the list's own order (as the
// analysis plots pass them), the face each belongs to: a vertex on the rim of a cylinder's end
// lies on the side as well, and only the list says which face's facet it is a corner of. Empty
// when the points are not such a run.
std::vector<FaceRun> FacetOwners(EntData* entity, long n, const Pt3D* points,
                                 const DPt3D* floatPoints) {
    FaceListClass* list = entity ? entity->GetFaceList() : nullptr;
    if (!list) return {};
    std::vector<const DPt3D*> flat;
    std::vector<long> owner;
    for (long f = 0; f < list->NumFaces(); ++f)
        if (const PerFaceInfo* face = list->FaceAt(f))
            for (const DPt3D& v : face->verts) {
                flat.push_back(&v);
                owner.push_back(f);
            }
    if (long(flat.size()) < n) return {};
    auto same = [&](long j, size_t at) {
        const DPt3D& v = *flat[at];
        if (floatPoints && !points)
            return floatPoints[j].x == v.x && floatPoints[j].y == v.y && floatPoints[j].z == v.z;
        return float(points[j].x) == v.x && float(points[j].y) == v.y && float(points[j].z) == v.z;
    };
    for (size_t start = 0; start + size_t(n) <= flat.size(); ++start) {
        if (!same(0, start)) continue;
        long j = 1;
        while (j < n && same(j, start + size_t(j)))
            ++j;
        if (j < n) continue;
        std::vector<FaceRun> runs;
        for (long i = 0; i < n; ++i) {
            const long f = owner[start + size_t(i)];
            if (runs.empty() || runs.back().faceId != list->GetFaceId(f))
                runs.push_back({list->GetFaceId(f), {}});
            runs.back().points.push_back(i);
        }
        return runs;
    }
    return {};
}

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
    // The facet vertices of a face take that face's curvatures: values per face, so a flat end
    // reads flat up to its rim.
    for (const FaceRun& run : FacetOwners(entity, n, points, floatPoints))
        if (FACE* face = ACISIdToFace(body, run.faceId, 0))
            if (!AskFace(face, own, run.points, curvatures, points, floatPoints, normals)) return;
    // Other points go to the faces' unbounded surfaces in list order.
    std::vector<long> left;
    for (int f = 0; f < faces.count(); ++f) {
        left.clear();
        for (long j = 0; j < n; ++j)
            if (curvatures[2 * j] == kGEICurvatureNotComputed) left.push_back(j);
        if (left.empty()) break;
        if (!AskFace(static_cast<FACE*>(faces[f]), own, left, curvatures, points, floatPoints,
                     normals))
            return; // the rest keep the marker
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
