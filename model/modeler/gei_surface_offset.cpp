// Curves offset within a modeler surface, fitted through points carried across the surface
// along its iso lines or its sections.
#include "model/modeler/gei_surface_offset.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_isolines.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_ray.h"
#include "foundation/kernel/api_wires.h"
#include "foundation/kernel/curve.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/face_geometry.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/topology.h"
#include "model/curves/crvfit.h"
#include "model/curves/curve.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_values.h"

namespace {

// A section or iso line counts as passing through the curve's point within this.
constexpr double kOnLine = 0.001;
// A parameter fraction this close to 0 or 1 lies on the boundary.
constexpr double kOnBoundary = 1e-6;

BODY* BodyOf(EntData* e) {
    ENTITY* object = e ? GEI_GetEntity(e) : nullptr;
    return is_BODY(object) ? static_cast<BODY*>(object) : nullptr;
}

// The face of the body nearest p, with the foot's surface parameters (and the foot itself).
FACE* Closest(BODY* body, const SPAposition& p, SPApar_pos* uv,
              SPAposition* nearestFoot = nullptr) {
    ENTITY_LIST faces;
    if (!body || !api_get_faces(body, faces).ok()) return nullptr;
    FACE* best = nullptr;
    double nearest = 0;
    for (int i = 0; i < faces.count(); ++i) {
        auto* f = static_cast<FACE*>(faces[i]);
        SPAposition foot;
        SPApar_pos at;
        double d = 0;
        if (!api_face_closest_point(f, p, foot, d, at).ok() || (best && d >= nearest)) continue;
        best = f;
        nearest = d;
        *uv = at;
        if (nearestFoot) *nearestFoot = foot;
    }
    return best;
}

// Of the edges, the one passing nearest p (within `within`), with p's parameter on it.
EDGE* Through(ENTITY_LIST const& edges, const SPAposition& p, double within, double* at) {
    EDGE* best = nullptr;
    double nearest = within;
    for (int i = 0; i < edges.count(); ++i) {
        auto* e = static_cast<EDGE*>(edges[i]);
        const curve* c = e ? e->geometry() : nullptr;
        if (!c) continue;
        SPAposition foot;
        SPAunit_vector tangent;
        double t = 0;
        c->point_perp(p, foot, tangent, t);
        const double d = (foot - p).len();
        if (d > nearest) continue;
        best = e;
        nearest = d;
        *at = t;
    }
    return best;
}

// The point at arc length `distance` along the edge, from its end nearer p (parameter t): from
// the start when p lies in its first half. False when the edge is shorter than the distance.
bool Along(EDGE* e, double t, double distance, Pt3D* point, Pt3D* tangent) {
    const curve* c = e->geometry();
    const double s0 = e->start_param(), s1 = e->end_param();
    const double length = c->length(s0, s1);
    if (!(length > 0) || distance > length + 1e-9) return false;
    const bool fromStart = c->length(s0, std::clamp(t, s0, s1)) < 0.5 * length;
    const double param = fromStart ? c->length_param(s0, distance) : c->length_param(s1, -distance);
    *point = PosPt(c->eval_position(param));
    if (tangent) *tangent = UVecPt(c->eval_direction(param));
    return true;
}

void Drop(ENTITY_LIST& list) {
    for (int i = 0; i < list.count(); ++i)
        api_del_entity(list[i]);
}

// The evaluator: ent0 the surface, ent1 the curve, val0 the distance, val1 the iso direction
// (1 or -1 across a u boundary, 2 or -2 across a v boundary, 0 none).
short GetOffsetCurveOnSurface(double t, CrvRules* rules, Pt3D* point, Pt3D* tangent) {
    BODY* body = BodyOf(static_cast<EntData*>(rules->ent0));
    auto* source = static_cast<CurveClass*>(rules->ent1);
    if (!body || !source) return 0;
    Pt3D p, d;
    if (!source->CalcOnePoint(2, t, &p, &d)) return 0;
    const SPAposition at = PtPos(p);
    SPApar_pos uv;
    FACE* face = Closest(body, at, &uv);
    if (!face) return 0;
    const int iso = std::abs(int(std::lround(rules->val1)));
    if (iso == 1 || iso == 2) {
        SPAtransf xf;
        GEI_GetXForm(body, &xf);
        ENTITY_LIST lines;
        const outcome made = iso == 1 ? api_face_u_iso(uv.v, face, xf, lines)
                                      : api_face_v_iso(uv.u, face, xf, lines);
        double s = 0;
        EDGE* line = made.ok() ? Through(lines, at, 1e30, &s) : nullptr;
        const bool done = line && Along(line, s, rules->val0, point, nullptr);
        Drop(lines);
        if (done) {
            if (tangent) *tangent = d;
            return 1;
        }
        if (line) return 0;
    }
    // The section across the curve.
    if (!d.normalize()) return 0;
    BODY* slice = nullptr;
    if (!api_planar_slice(body, at, PtUVec(d), slice).ok() || !slice) return 0;
    ENTITY_LIST edges;
    api_get_edges(slice, edges);
    double s = 0;
    EDGE* section = Through(edges, at, kOnLine, &s);
    const bool done = section && Along(section, s, rules->val0, point, tangent);
    api_del_entity(slice);
    return done ? 1 : 0;
}

// The iso direction at one point of the curve: 1 or -1 on the low or high u boundary of the
// nearest face's parameters, 2 or -2 on a v boundary (which wins), 0 elsewhere.
short IsoDirectionAt(BODY* body, CurveClass* curve, double t) {
    Pt3D at;
    if (!curve->CalcOnePoint(1, t, &at, nullptr)) return 0;
    SPApar_pos uv, low, high;
    FACE* face = Closest(body, PtPos(at), &uv);
    if (!face || !api_face_uv_box(face, low, high).ok()) return 0;
    const auto fraction = [](double x, double a, double b) {
        return b > a ? (x - a) / (b - a) : 0.5;
    };
    const double u = fraction(uv.u, low.u, high.u), v = fraction(uv.v, low.v, high.v);
    short direction = 0;
    if (std::fabs(u) < kOnBoundary) direction = 1;
    if (std::fabs(u - 1) < kOnBoundary) direction = -1;
    if (std::fabs(v) < kOnBoundary) direction = 2;
    if (std::fabs(v - 1) < kOnBoundary) direction = -2;
    return direction;
}

// The iso direction of a curve that runs along one parameter boundary of the surface. Its middle
// alone does not tell: a circle touching the box of a disk's parameters would be carried along
// the chords instead of towards the centre.
short IsoDirection(BODY* body, CurveClass* curve) {
    const short direction = IsoDirectionAt(body, curve, 0.5);
    for (double t : {0.0, 0.25, 0.75, 1.0})
        if (direction == 0 || IsoDirectionAt(body, curve, t) != direction) return 0;
    return direction;
}

// The evaluator of the nearest-point projection: ent0 the surface, ent1 the curve; the point of
// the surface nearest the curve's point at t (the tangent is not given).
short GetMinDistCurveOnSurface(double t, CrvRules* rules, Pt3D* point, Pt3D*) {
    BODY* body = BodyOf(static_cast<EntData*>(rules->ent0));
    auto* source = static_cast<CurveClass*>(rules->ent1);
    if (!body || !source) return 0;
    Pt3D p;
    if (!source->CalcOnePoint(1, t, &p, nullptr)) return 0;
    SPApar_pos uv;
    SPAposition foot;
    if (!Closest(body, PtPos(p), &uv, &foot)) return 0;
    if (point) *point = PosPt(foot);
    return 1;
}

} // namespace

short CRVFit_ProjectMinDist(EntData* surface, EntData* curve, CurveClass** out) {
    if (out) *out = nullptr;
    auto* c = dynamic_cast<CurveClass*>(curve);
    if (!c || !BodyOf(surface) || !out) return 0;
    CrvRules rules;
    rules.ent0 = surface;
    rules.ent1 = c;
    rules.val1 = 0;
    rules.tolerance = 0.001;
    rules.useEndSlopes = 0;
    if (!CRVFit_FitRule(rules, GetMinDistCurveOnSurface, out) || !*out) return 0;
    (*out)->Regen();
    return 1;
}

short CRVFit_OffsetCurveOnSurface(EntData* surface, EntData* curve, double distance,
                                  CurveClass** out) {
    if (out) *out = nullptr;
    auto* c = dynamic_cast<CurveClass*>(curve);
    BODY* body = BodyOf(surface);
    distance = std::fabs(distance);
    if (!c || !body || !out || !(distance > 0)) return 0;
    CrvRules rules;
    rules.ent0 = surface;
    rules.ent1 = c;
    rules.val0 = distance;
    rules.val1 = IsoDirection(body, c);
    rules.tolerance = 0.001;
    rules.useEndSlopes = 0;
    // A distance that leaves the surface anywhere along the curve makes no curve, rather than one
    // fitted through the points that could be carried.
    for (int i = 0; i <= 10; ++i) {
        Pt3D p, d;
        if (!GetOffsetCurveOnSurface(i / 10.0, &rules, &p, &d)) return 0;
    }
    return CRVFit_FitRule(rules, GetOffsetCurveOnSurface, out);
}
