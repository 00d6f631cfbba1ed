// Edge queries and small curve operations through the modeler.

#include "model/modeler/gei_edge_queries.h"

#include <cmath>
#include <vector>

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_edges.h"
#include "foundation/kernel/api_law.h"
#include "foundation/kernel/api_project.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_wires.h"
#include "foundation/kernel/bracket.h"
#include "foundation/kernel/bs3_curve.h"
#include "foundation/kernel/curve.h"
#include "foundation/kernel/topology.h"
#include "foundation/system/sys_beep.h"
#include "model/curves/crvfit.h"
#include "model/curves/curve.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/gei_values.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surfsubtypes.h"

namespace {

// Answers questions about modeler edges and runs small curve jobs through the modeler. Most
// queries go from an entity to its modeler object, from there to an edge and its geometry, and
// evaluate that over the interval GEI_EdgeInterval gives. Evaluations sit between API_BEGIN and
// API_END, which leaves its verdict in `result`; values needed afterwards are therefore declared
// before the bracket. GEI_EdgeProperties and GEI_EdgeIDFromProperties form a pair: the second
// looks for what the first reported, so both must keep measuring in the same way.
constexpr double kMatch = 0.005;

// Ids are looked up on bodies only; an entity that holds another kind of object gives null, which
// GEI_EdgeLength turns into a length of 0.
EDGE* edge_by_id(EntData* entity, long edgeId) {
    ENTITY* object = GEI_GetEntity(entity);
    if (!is_BODY(object)) return nullptr;
    return ACISIdToEdge(static_cast<BODY*>(object), edgeId, 0);
}

} // namespace

long double GetEdgeLength(EDGE* edge) {
    const ::curve* geometry = edge ? edge->geometry() : nullptr;
    if (!geometry) return 0.0L;
    double length = 0.0;
    // The interval is measured from its start to its end as the edge runs, so the sign survives.
    // GEI_EdgeLength strips it, while the property functions keep and compare it.
    API_BEGIN
    const SPAinterval range = GEI_EdgeInterval(edge);
    length = geometry->length(range.start_pt(), range.end_pt(), true);
    API_END(void) result; // a failed measure leaves 0
    return length;
}

long double GEI_EdgeLength(EntData* entity, long edgeId) {
    EDGE* edge = edge_by_id(entity, edgeId);
    return edge ? std::fabs(GetEdgeLength(edge)) : 0.0L;
}

short GEI_EdgeProperties(EntData* entity, long edgeId, long* type, Pt3D* start, Pt3D* end,
                         Pt3D* startDeriv, Pt3D* endDeriv, double* length, long* edgeCount) {
    ENTITY* object = GEI_GetEntity(entity);
    if (!object) return 0;
    const std::vector<EDGE*> edges = GEI_EdgesOf(object);
    // Written before the edge is looked up, so the caller learns the number of edges even when the
    // answer is 0.
    if (edgeCount) *edgeCount = static_cast<long>(edges.size());
    EDGE* edge = nullptr;
    // The first edge can be taken from an object that is not a body; a real id needs a body to be
    // looked up on.
    if (edgeId == -1) {
        edge = edges.empty() ? nullptr : edges.front();
    } else if (is_BODY(object)) {
        edge = ACISIdToEdge(static_cast<BODY*>(object), edgeId, 0);
    }
    if (!edge) return 0;
    // Both ends are evaluated into locals first, so a failure at either one leaves the caller's
    // points and derivatives untouched.
    Pt3D p0, p1, d0, d1;
    if (!EdgeEvalPoint(edge, 0.0, &p0, &d0) || !EdgeEvalPoint(edge, 1.0, &p1, &d1)) return 0;
    if (start) *start = p0;
    if (end) *end = p1;
    if (startDeriv) *startDeriv = d0;
    if (endDeriv) *endDeriv = d1;
    if (type) *type = edge->geometry()->type();
    if (length) *length = static_cast<double>(GetEdgeLength(edge));
    return 1;
}

long GEI_EdgeIDFromProperties(EntData* entity, long& type, Pt3D& start, Pt3D& end, Pt3D& startDeriv,
                              Pt3D& endDeriv, double& length) {
    for (EDGE* edge : GEI_EdgesOf(GEI_GetEntity(entity))) {
        const ::curve* geometry = edge->geometry();
        if (!geometry || geometry->type() != type) continue;
        Pt3D p0, p1, d0, d1;
        if (!EdgeEvalPoint(edge, 0.0, &p0, &d0) || !EdgeEvalPoint(edge, 1.0, &p1, &d1)) continue;
        // Every difference must stay below kMatch: a recorded length of 10 accepts 10.004 and
        // refuses 10.006. Start and end are compared in order, so the same shape running the other
        // way does not match. The derivatives tell apart edges with equal ends and length, such as
        // the two halves of a circle.
        if (std::fabs(static_cast<double>(GetEdgeLength(edge)) - length) < kMatch &&
            (p0 - start).length() < kMatch && (p1 - end).length() < kMatch &&
            (d0 - startDeriv).length() < kMatch && (d1 - endDeriv).length() < kMatch)
            return GEI_GetId(edge);
    }
    return 0;
}

short GEI_GetStartDirection(BODY* body, EDGE* edge, Pt3D* point, Pt3D* direction) {
    // The body's own first edge takes precedence; the edge passed in serves only when the body
    // yields none.
    EDGE* use = GEI_FirstEdge(body);
    if (!use) use = edge;
    const ::curve* geometry = use ? use->geometry() : nullptr;
    if (!geometry) return 0;
    // The transform of the body the evaluated edge belongs to, so the start is in model space
    // whichever edge was used.
    SPAtransf xf;
    GEI_GetXForm(use, &xf);
    SPAposition p;
    SPAvector d;
    API_BEGIN
    const double s = GEI_EdgeInterval(use).start_pt();
    p = geometry->eval_position(s) * xf;
    d = geometry->eval_deriv(s) * xf;
    API_END
    if (!result.ok()) return 0;
    if (point) *point = PosPt(p);
    if (direction) *direction = Pt3D(d.x(), d.y(), d.z());
    return 1;
}

short GetACISPt(double t, CrvRules* rules, Pt3D* point, Pt3D* derivative) {
    EDGE* edge = rules ? static_cast<EDGE*>(rules->ent0) : nullptr;
    const ::curve* geometry = edge ? edge->geometry() : nullptr;
    if (!geometry) return 0;
    SPAtransf xf;
    GEI_GetXForm(edge, &xf);
    const double u0 = rules->val0, u1 = rules->val1;
    SPAposition p;
    SPAvector d;
    API_BEGIN
    const double u = u0 + (u1 - u0) * t;
    p = geometry->eval_position(u) * xf;
    d = geometry->eval_deriv(u) * xf;
    API_END
    if (!result.ok()) return 0;
    if (point) *point = PosPt(p);
    if (derivative) *derivative = Pt3D(d.x(), d.y(), d.z());
    return 1;
}

bs3_curve_def* truncate_bs3_curve(EDGE* edge, bs3_curve_def*& bs, double t0, double t1) {
    if (!bs) return nullptr;
    const SPAinterval range = bs3_curve_range(bs);
    const double r0 = range.start_pt(), r1 = range.end_pt();
    // All cutting is done on this copy, so the caller's spline stays whole and each return hands
    // out a separate one.
    bs3_curve cut = bs3_curve_copy(bs);
    if (!cut || (t0 == r0 && t1 == r1)) return cut;
    const ::curve* geometry = edge ? edge->geometry() : nullptr;
    if (geometry) {
        // A closed curve taken whole.
        SPAposition a, b;
        API_BEGIN
        a = geometry->eval_position(t0);
        b = geometry->eval_position(t1);
        API_END
        if (result.ok() && distance_to_point(a, b) < 1e-5) return cut;
    }
    // The whole range taken backwards (a reversed edge).
    if (std::fabs(std::fabs(t1) - std::fabs(r0)) <= 1e-6 &&
        std::fabs(std::fabs(t0) - std::fabs(r1)) <= 1e-6)
        return cut;
    // Each split returns the part before the parameter and leaves the rest in `cut`. With a range
    // of 0 to 10, t0 = 2 and t1 = 7, the first drops 0 to 2, and the second returns 2 to 7 while 7
    // to 10 is deleted.
    bs3_curve before = bs3_curve_split(cut, t0);
    bs3_curve_delete(before);
    if (bs3_curve upTo = bs3_curve_split(cut, t1)) {
        bs3_curve_delete(cut);
        return upTo;
    }
    return cut;
}

short GEI_SmoothParameterization(EntData* entity) {
    for (EDGE* edge : GEI_EdgesOf(GEI_GetEntity(entity))) {
        double metric = 0.0;
        // An edge whose metric cannot be read is passed over like one below 1.0.
        if (!api_edge_arclength_metric(edge, metric).ok() || metric < 1.0) continue;
        EDGE* copy = nullptr;
        if (api_edge_arclength_param(edge, true, 0.001, copy).ok() && copy) {
            double after = 0.0;
            if (api_edge_arclength_metric(copy, after).ok() && after > 1.0) SYS_Beep(7);
            GEI_DeleteObject(copy);
        }
        // The walk ends at the first edge over the limit, whether or not its copy could be made.
        return 1;
    }
    return 0;
}

short GEI_CurvePlaneIntersection(CurveClass* curve, Pt3D point, Pt3D normal, Pt3D* points,
                                 short* count) {
    if (!count) return 0;
    // Read before the count is cleared, since the same variable carries the room in and the number
    // out. A count of -5 gives room 5 and so at most 4 points; a count of 0 or more gives at most
    // 9.
    const long room = *count < 0 ? -static_cast<long>(*count) : 10;
    *count = 0;
    BODY* wire = nullptr;
    if (!GEI_KVOToWire(curve, wire) || !wire) return 0;
    BODY* slice = nullptr;
    const outcome r = api_planar_slice(wire, PtPos(point), PtUVec(normal), slice);
    if (r.ok()) {
        ENTITY_LIST vertices;
        api_get_vertices(slice, vertices);
        SPAtransf xf;
        GEI_GetXForm(slice, &xf);
        for (int i = 0; i < vertices.count() && *count < room - 1; ++i) {
            // Without an array the points are still counted, up to the same limit.
            if (points) points[*count] = PosPt(static_cast<VERTEX*>(vertices[i])->position() * xf);
            ++*count;
        }
        GEI_DeleteObject(slice);
    }
    GEI_DeleteObject(wire);
    return r.ok() ? 1 : 0;
}

long GetClosestPoint(Pt3D p, const Pt3D* points, long count) {
    long best = -1;
    double nearest = 0.0;
    for (long i = 0; points && i < count; ++i) {
        const double d = (points[i] - p).length();
        // The negative index lets the first point in whatever its distance; the strict comparison
        // then keeps the earlier of two equally near points.
        if (best < 0 || d < nearest) {
            best = i;
            nearest = d;
        }
    }
    return best;
}

short GEI_ProjectPolyPts(const Pt3D* points, long count, Pt3D p, const Pt3D* directions,
                         Pt3D* foot) {
    const std::vector<Pt3D> kept = GEI_DropDuplicates(points, count, 1e-6);
    if (kept.size() < 2) return 0;
    std::vector<SPAposition> positions;
    for (const Pt3D& q : kept)
        positions.push_back(PtPos(q));
    const SPAunit_vector none(0, 0, 0);
    // When given, `directions` must hold two entries, the start direction and then the end
    // direction.
    const SPAunit_vector start = directions ? PtUVec(directions[0]) : none;
    const SPAunit_vector end = directions ? PtUVec(directions[1]) : none;
    EDGE* edge = nullptr;
    if (!api_mk_ed_cubic(static_cast<int>(positions.size()), positions.data(), start, end, 0.001,
                         edge)
             .ok() ||
        !edge)
        return 0;
    SPAposition f;
    API_BEGIN
    SPAunit_vector tangent;
    double param = 0.0;
    edge->geometry()->point_perp(PtPos(p), f, tangent, param);
    API_END
    GEI_DeleteObject(edge);
    // The temporary edge is already deleted here, so a failed projection leaves nothing behind.
    if (!result.ok()) return 0;
    if (foot) *foot = PosPt(f);
    return 1;
}

short GEI_SurfaceFromLaw(const char* law, double u0, double u1, double v0, double v1,
                         ASurfClass** out) {
    if (out) *out = nullptr;
    if (!out) return 0;
    FACE* face = nullptr;
    outcome r = api_face_law(law, u0, u1, v0, v1, face);
    BODY* sheet = nullptr;
    if (r.ok()) r = api_mk_by_faces(nullptr, 1, &face, sheet);
    if (!r.ok()) {
        // The face stands alone until a sheet body has taken it, so it is deleted by itself only
        // when there is no sheet.
        if (face && !sheet) api_del_entity(face);
        ReportError(r, nullptr, nullptr);
        return 0;
    }
    auto* surface = new ASurfClass();
    GEI_AssignBody(surface, sheet, 0);
    surface->m_flags.SetSubType(kASurfNurbs);
    *out = surface;
    return 1;
}

short TranslateFace(FACE* face, Pt3D target) {
    ENTITY_LIST vertices;
    if (!face || !api_get_vertices(face, vertices).ok() || vertices.count() != 4) return 0;
    // The middle is that of the diagonal from the first to the third vertex, which relies on the
    // list running round the face. Corners (0,0,0) and (4,2,0) give (2,1,0), so a target of
    // (5,1,0) moves the face by (3,0,0).
    const SPAposition a = static_cast<VERTEX*>(vertices[0])->position();
    const SPAposition c = static_cast<VERTEX*>(vertices[2])->position();
    const SPAposition centre((a.x() + c.x()) / 2.0, (a.y() + c.y()) / 2.0, (a.z() + c.z()) / 2.0);
    const outcome r = api_apply_transf(face, translate_transf(PtPos(target) - centre));
    if (!r.ok()) {
        ReportError(r, nullptr, nullptr);
        return 0;
    }
    return 1;
}
