// Shadow edges and wire bodies of curve entities, and evaluation along an edge.

#include "model/modeler/gei_shadow_edges.h"

#include <cmath>
#include <vector>

#include "foundation/base/safemalloc.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_edges.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_wire_make.h"
#include "foundation/kernel/api_wires.h"
#include "foundation/kernel/bracket.h"
#include "foundation/kernel/curve.h"
#include "foundation/kernel/topology.h"
#include "model/annotations/dcmsketch.h"
#include "model/annotations/group.h"
#include "model/annotations/poly.h"
#include "model/curves/bezu.h"
#include "model/curves/circle.h"
#include "model/curves/conic.h"
#include "model/curves/curveutil.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_body_utils.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_ellipse_edges.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_spline_edges.h"
#include "model/modeler/gei_values.h"
#include "model/modeler/prof_builder.h"
#include "model/solids/solidsubtypes.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surfsubtypes.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = 0.017453292519943295;
constexpr unsigned char kPolygonOfCurves = 6;
constexpr short kPolygonCurveLink = 27;
constexpr int kMaxPolygonWires = 50;

CurveClass* as_curve(EntData* e) {
    return dynamic_cast<CurveClass*>(e);
}

// A reported modeler failure of a converter.
short failed(const outcome& r) {
    ReportError(r, nullptr, nullptr);
    return 0;
}

// The edges of curves in order, at most kGEIMaxWireEdges; members without an edge are skipped.
std::vector<EDGE*> edges_of(kvoList& curves) {
    std::vector<EDGE*> edges;
    for (long i = 0; i < curves.Qty() && static_cast<int>(edges.size()) < kGEIMaxWireEdges; ++i) {
        EDGE* e = nullptr;
        if (GEI_KVOToEdge(static_cast<EntData*>(curves.Data(i)), e) && e) edges.push_back(e);
    }
    return edges;
}

void delete_edges(std::vector<EDGE*>& edges, size_t from = 0) {
    for (size_t i = from; i < edges.size(); ++i)
        GEI_DeleteObject(edges[i]);
    edges.resize(from < edges.size() ? from : edges.size());
}

// A chain of curves (a group's members, a sketch's curves) as one wire: their edges joined;
// else, for a single curve, that curve's own wire. The edge output is the first edge.
short chain_to_wire(kvoList& curves, short wire, EDGE*& edge, BODY*& body) {
    std::vector<EDGE*> edges = edges_of(curves);
    if (edges.empty()) return 0;
    if (!wire) {
        edge = edges[0];
        delete_edges(edges, 1);
        return 1;
    }
    const outcome r = api_make_ewire(static_cast<int>(edges.size()), edges.data(), body);
    if (r.ok()) {
        edge = edges[0];
        return 1;
    }
    // The edges were left as they were: the first stays the edge output.
    edge = edges[0];
    delete_edges(edges, 1);
    if (curves.Qty() == 1) {
        BODY* own = nullptr;
        if (GEI_KVOToWire(static_cast<EntData*>(curves.Data(0)), own) && own) {
            GEI_DeleteObject(edge);
            edge = GEI_FirstEdge(own);
            body = own;
            return 1;
        }
    }
    // Edges that do not join into a wire may still cover a planar region.
    std::vector<EDGE*> again = edges_of(curves);
    ENTITY_LIST listed;
    for (EDGE* e : again)
        listed.add(e);
    BODY* sheet = nullptr;
    const short covered = BodyFromEdges(listed, &sheet) && sheet ? 1 : 0;
    delete_edges(again);
    if (covered) {
        body = sheet;
        return 1;
    }
    return failed(r);
}

// The live curves linked to the polygon as its parents by the polygon-curve link.
void polygon_curves(EntData* polygon, kvoList& out, long most) {
    EntData* parent = nullptr;
    for (long n = 1;
         out.Qty() < most && LINK_GetPLink(polygon->m_links, kPolygonCurveLink, n, &parent); ++n) {
        if (!parent || parent->m_flags.IsDeleted(255) || parent->ClassType() != ENT_CLASS_CURVE)
            continue;
        out.Add(parent);
    }
}

// Appends the points of a polyline (see GEI_PtsToWire); the number appended.
int keep_points(const Pt3D* pts, long count, short closed, std::vector<SPAposition>& kept) {
    const size_t from = kept.size();
    kept.push_back(PtPos(pts[0]));
    for (long j = 0; j + 1 < count; ++j)
        if ((pts[j + 1] - pts[j]).length() > 1e-5) kept.push_back(PtPos(pts[j + 1]));
    if (closed) kept.back() = kept[from];
    return static_cast<int>(kept.size() - from);
}

short polygon_to_wire(EntData* polygon, BODY*& body) {
    // A polygon built from curves: their edges, chained.
    if (polygon->m_flags.IsSubType(255) == kPolygonOfCurves) {
        kvoList linked, sorted;
        polygon_curves(polygon, linked, 1L << 30);
        if (linked.Qty() > 0) {
            CURVE_SortList(&linked, &sorted, 0.0001, 1);
            std::vector<EDGE*> edges = edges_of(sorted);
            if (!edges.empty()) {
                if (api_make_ewire(static_cast<int>(edges.size()), edges.data(), body).ok())
                    return 1;
                delete_edges(edges);
            }
        }
    }
    // The member wires united: the exact curves of the rounded, circular and conic kinds,
    // which are made for this conversion only, else the parent curves.
    const unsigned char subtype = polygon->m_flags.IsSubType(255);
    kvoList members;
    std::vector<EntData*> made;
    auto* poly = dynamic_cast<PolyClass*>(polygon);
    if (subtype >= 2 && subtype <= 4) {
        EntData* definition[8] = {};
        const short n = poly ? POLY_GetCurveDef(poly, definition) : 0;
        for (short i = 0; i < n && i < 8; ++i)
            if (definition[i]) {
                made.push_back(definition[i]);
                members.Add(definition[i]);
            }
    } else {
        polygon_curves(polygon, members, kMaxPolygonWires);
    }
    BODY* first = nullptr;
    bool broken = false;
    for (long i = 0; i < members.Qty() && !broken; ++i) {
        BODY* w = nullptr;
        if (!GEI_KVOToWire(static_cast<EntData*>(members.Data(i)), w) || !w) continue;
        if (!first) {
            first = w;
            continue;
        }
        const outcome r = api_unite_wires(w, first);
        if (!r.ok()) {
            // A wire that lost a member is not the polygon's outline.
            ReportError(r, nullptr, nullptr);
            GEI_DeleteObject(w);
            GEI_DeleteObject(first);
            first = nullptr;
            broken = true;
        }
    }
    for (EntData* e : made) {
        if (thelist) thelist->Remove(e);
        delete e;
    }
    if (broken) return 0;
    if (first) {
        body = first;
        return 1;
    }
    // The outline of the polygon's own points, closed.
    Pt3D* points = nullptr;
    long count = 0;
    if (!poly || !POLY_GetOutline(poly, nullptr, &count, &points) || !points) return 0;
    const short result = count >= 3 ? GEI_PtsToWire(points, count, 1, 0, body) : 0;
    SafeFree(reinterpret_cast<long*>(points));
    return result;
}

short surface_to_wire(EntData* surface, BODY*& body) {
    if (!GEI_GetEntity(surface)) {
        // A surface without a body of its own first gets the planar one its curves and points
        // (its sketch parents) bound.
        kvoList parents;
        EntData* parent = nullptr;
        for (long n = 1; LINK_GetPLink(surface->m_links, LINK_SKETCH, n, &parent); ++n) {
            if (!parent || parent->m_flags.IsDeleted(255)) continue;
            if (parent->ClassType() == ENT_CLASS_CURVE || parent->m_flags.type == ENT_POINT)
                parents.Add(parent);
        }
        ASurfClass temporary;
        temporary.m_flags.SetSubType(kASurfProfile);
        long count = 0;
        BODY* made = nullptr;
        if (parents.Qty() > 0 && PROF_MakePlanarSurface(&parents, &temporary, &count, 0) &&
            GEI_CopyBody(&temporary, &made) && made)
            GEI_AssignBody(surface, made, 0);
        GEI_Delete(&temporary);
    }
    BODY* copy = nullptr;
    if (GEI_CopyBody(surface, &copy) && copy) {
        body = copy;
        return 1;
    }
    return 0;
}

// The sketch's curves as one wire, as a group's are.
short sketch_to_wire(EntData* sketch, BODY*& body) {
    kvoList curves;
    DCM_GetSketchCurves(sketch, &curves);
    EDGE* edge = nullptr;
    const short made = chain_to_wire(curves, 1, edge, body);
    if (!body) GEI_DeleteObject(edge);
    return made && body ? 1 : 0;
}

// The ellipse a circle's shadow edge is made of (unless it is a three-point arc): its centre,
// normal, major axis in its plane and angles in radians. False when it has no edge.
bool arc_ellipse(CircleClass* circle, Pt3D& centre, Pt3D& n, Pt3D& a, double& start, double& end) {
    double r = 0.0, s = 0.0, e = 0.0;
    circle->GetInfo(&centre, &n, &r, &s, &e);
    if (r < 1e-6) return false;
    a = circle->XAxis() * r;
    const Pt3D c = a ^ n;
    a = n ^ c;
    a.scale(r);
    if (circle->Angle() == 360.0) {
        start = 0.0;
        end = 2.0 * kPi;
    } else {
        start = s * kDegree;
        end = e * kDegree;
    }
    return true;
}

} // namespace

ENTITY* GEI_GetCurveEntity(EntData* entity) {
    if (!entity) return nullptr;
    if (ENTITY* bound = GEI_GetEntity(entity)) return bound;
    EDGE* edge = nullptr;
    if (!GEI_KVOToEdge(entity, edge) || !edge) return nullptr;
    GEI_SetEntity(entity, edge);
    if (GEI_GetEntity(entity) == edge) return edge;
    // A kind that holds no object (a group) would leave the edge to nobody.
    GEI_DeleteObject(edge);
    return nullptr;
}

EDGE* GEI_GetEdge(EntData* entity) {
    return GEI_FirstEdge(GEI_GetCurveEntity(entity));
}

EDGE* GEI_GetEdge_WithWire(EntData* entity) {
    if (EDGE* edge = GEI_GetEdge(entity)) return edge;
    BODY* body = nullptr;
    if (!GEI_KVOToWire(entity, body) || !body) return nullptr;
    return GEI_FirstEdge(body);
}

short GEI_CurveRegen(EntData* entity) {
    if (!entity) return 0;
    if (entity->m_flags.type == ENT_ACURVE && entity->m_flags.IsSubType(255) == 0) return 1;
    GEI_QuietModeler quiet;
    EDGE* edge = nullptr;
    if (!GEI_KVOToEdge(entity, edge)) {
        GEI_DeleteObject(edge);
        return 0;
    }
    if (!edge) return 1; // a point needs none
    ENTITY* old = GEI_GetEntity(entity);
    if (!GEI_AssignBody(entity, edge, 0) || GEI_GetEntity(entity) != edge) {
        GEI_DeleteObject(edge);
        return 1;
    }
    // The ids went over to the new edge; the old one was the entity's alone.
    if (old && old != edge) GEI_DeleteObject(old);
    return 1;
}

short GEI_PtsToWire(const Pt3D* pts, long count, short closed, short, BODY*& body) {
    body = nullptr;
    if (!pts || count < 1) return 0;
    std::vector<SPAposition> kept;
    kept.reserve(static_cast<size_t>(count));
    keep_points(pts, count, closed, kept);
    const outcome r = api_make_wire(nullptr, static_cast<int>(kept.size()), kept.data(), body);
    if (!r.ok()) return failed(r);
    return 1;
}

bool GEI_PolylinePoints(EntData* entity, std::vector<SPAposition>& kept) {
    // As KVOLineToWire tells a polyline from a single edge and from separate segments.
    if (!entity || entity->m_flags.type != ENT_LINE) return false;
    const CurveClass* line = as_curve(entity);
    if (!line || !line->m_pts || line->NumDefPts < 3 ||
        line->m_flags.IsSubType(255) == ENT_SUB_LINE_SEGMENTS)
        return false;
    kept.reserve(kept.size() + static_cast<size_t>(line->NumDefPts));
    keep_points(line->m_pts, line->NumDefPts, 0, kept);
    return true;
}

short GEI_PointToWire(Pt3D point, BODY*& body) {
    body = nullptr;
    const SPAposition p = PtPos(point);
    const outcome r = api_make_wire(nullptr, 1, &p, body);
    if (!r.ok()) return failed(r);
    return 1;
}

short EdgeEvalPoint(EDGE* edge, double t, Pt3D* pos, Pt3D* deriv) {
    const ::curve* geometry = edge ? edge->geometry() : nullptr;
    if (!geometry) {
        if (pos) *pos = Pt3D();
        if (deriv) *deriv = Pt3D();
        return 0;
    }
    // The owner's transform is looked up every time: a body may have moved since the edge was
    // evaluated last.
    SPAtransf et;
    GEI_GetXForm(edge, &et);
    Pt3D p, d;
    API_BEGIN
    const double u = GEI_IntervalParam(GEI_EdgeInterval(edge), t);
    p = PosPt(geometry->eval_position(u) * et);
    const SPAvector v = geometry->eval_deriv(u) * et;
    d = Pt3D(v.x(), v.y(), v.z());
    API_END
    if (!result.ok()) return 0;
    if (pos) *pos = p;
    if (deriv) *deriv = d;
    return 1;
}

short KVOLineToWire(CurveClass* line, short wire, EDGE*& edge, BODY*& body) {
    edge = nullptr;
    body = nullptr;
    if (!line || !line->m_pts || line->NumDefPts < 2) return 0;
    const Pt3D* p = line->m_pts;
    const long n = line->NumDefPts;
    if (n < 3) {
        if (std::fabs(p[0].x - p[1].x) < 1e-6 && std::fabs(p[0].y - p[1].y) < 1e-6 &&
            std::fabs(p[0].z - p[1].z) < 1e-6)
            return 0;
        const outcome r = wire ? api_mk_wire_line(PtPos(p[0]), PtPos(p[1]), edge, body)
                               : api_mk_ed_line(PtPos(p[0]), PtPos(p[1]), edge);
        if (!r.ok()) return failed(r);
        return 1;
    }
    if (!wire) return 0; // a polyline has no single edge
    if (line->m_flags.IsSubType(255) != ENT_SUB_LINE_SEGMENTS)
        return GEI_PtsToWire(p, n, 0, 0, body);
    // Separate segments: one body of all the pairs, side by side, made in one go.
    std::vector<SPAposition> kept;
    std::vector<int> sizes;
    kept.reserve(static_cast<size_t>(n));
    sizes.reserve(static_cast<size_t>(n / 2));
    for (long i = 0; i + 1 < n; i += 2)
        sizes.push_back(keep_points(p + i, 2, 0, kept));
    const outcome r =
        api_make_wires(static_cast<int>(sizes.size()), sizes.data(), kept.data(), body);
    if (!r.ok()) return failed(r);
    return 1;
}

short KVOCircleToWire(CurveClass* curve, short wire, EDGE*& edge, BODY*& body) {
    edge = nullptr;
    body = nullptr;
    auto* circle = dynamic_cast<CircleClass*>(curve);
    if (!circle) return 0;
    Pt3D centre, n, a;
    double start = 0.0, end = 0.0;
    if (!arc_ellipse(circle, centre, n, a, start, end)) return 0;
    // With `wire` the wire body is made at once: the same body as the edge wrapped.
    auto ellipse = [&] {
        return wire ? api_mk_wire_ellipse(PtPos(centre), PtUVec(n), PtVec(a), 1.0, start, end, edge,
                                          body)
                    : api_mk_ed_ellipse(PtPos(centre), PtUVec(n), PtVec(a), 1.0, start, end, edge);
    };
    outcome result;
    bool made = false;
    if (circle->Angle() != 360.0 && circle->m_flags.IsSubType(255) == 8 && circle->m_pts &&
        circle->NumDefPts >= 3) {
        const SPAposition p0 = PtPos(circle->m_pts[0]), p1 = PtPos(circle->m_pts[1]),
                          p2 = PtPos(circle->m_pts[2]);
        made = (wire ? api_mk_wire_arc_3pt(p0, p1, p2, false, edge, body)
                     : api_curve_arc_3pt(p0, p1, p2, false, edge))
                   .ok();
    }
    if (!made) result = ellipse();
    if (!result.ok()) return failed(result);
    return 1;
}

short GEI_ArcEvalPoint(CurveClass* curve, double t, Pt3D* pos, Pt3D* deriv) {
    // Three-point arcs rebuild their circle from the points, and an edge already made may
    // carry a transform: both are left to the edge.
    if (!curve || curve->m_flags.type != ENT_CIRCLE || GEI_GetEntity(curve)) return -1;
    auto* circle = dynamic_cast<CircleClass*>(curve);
    if (!circle || circle->m_flags.IsSubType(255) == 8) return -1;
    Pt3D centre, n, a;
    double start = 0.0, end = 0.0;
    if (!arc_ellipse(circle, centre, n, a, start, end)) return -1;
    SPAposition p;
    SPAvector d;
    if (!ellipse_point(PtPos(centre), PtUVec(n), PtVec(a), 1.0, start, end, t, p, d)) return -1;
    // As EdgeEvalPoint does, through the transform of the edge's body: a new shadow edge's
    // is the identity, which still turns -0 into +0.
    const SPAtransf et;
    if (pos) *pos = PosPt(p * et);
    if (deriv) {
        const SPAvector v = d * et;
        *deriv = Pt3D(v.x(), v.y(), v.z());
    }
    return 1;
}

short KVOConicToWire(CurveClass* curve, short wire, EDGE*& edge, BODY*& body) {
    edge = nullptr;
    body = nullptr;
    auto* conic = dynamic_cast<ConicClass*>(curve);
    if (!conic || !conic->m_pts || conic->NumDefPts < 2) return 0;
    const Pt3D p0 = conic->m_pts[0], p1 = conic->m_pts[1], s = conic->SlopeCtl();
    Pt3D t0 = s - p0, t1 = s - p1;
    t0.normalize();
    t1.normalize();
    if (t0.length() < 1e-4 || t1.length() < 1e-4) return 0;
    double rho = (conic->Rho() - 0.5) * 2.0;
    if (!(rho > 0.0)) rho = 0.001;
    if (rho >= 0.99999999) rho = 0.999;
    const outcome r =
        wire ? api_mk_wire_conic(PtPos(p0), PtUVec(t0), PtPos(p1), PtUVec(t1), rho, edge, body)
             : api_mk_ed_conic(PtPos(p0), PtUVec(t0), PtPos(p1), PtUVec(t1), rho, edge);
    if (!r.ok()) return failed(r);
    return 1;
}

short KVOGroupToWire(EntData* entity, short wire, EDGE*& edge, BODY*& body) {
    edge = nullptr;
    body = nullptr;
    auto* group = dynamic_cast<GroupClass*>(entity);
    if (!group) return 0;
    kvoList curves;
    group->GetCurves(&curves);
    return chain_to_wire(curves, wire, edge, body);
}

short GEI_KVOToEdge(EntData* entity, EDGE*& edge) {
    edge = nullptr;
    if (!entity) return 0;
    BODY* body = nullptr;
    short result = 0;
    CurveClass* curve = as_curve(entity);
    const unsigned char subtype = entity->m_flags.IsSubType(255);
    switch (entity->m_flags.type) {
    case ENT_POINT:
        if (!entity->m_pts || entity->NumDefPts < 1) return 0;
        result = GEI_PointToWire(entity->m_pts[0], body);
        GEI_DeleteObject(body); // a point counts, but gives no edge
        return result;
    case ENT_LINE:
        result = KVOLineToWire(curve, 0, edge, body);
        break;
    case ENT_CIRCLE:
        result = KVOCircleToWire(curve, 0, edge, body);
        break;
    case ENT_CONIC:
        result = KVOConicToWire(curve, 0, edge, body);
        break;
    case ENT_SPLINE:
        result = KVOSplineToWire(curve, 0, edge, body);
        break;
    case ENT_ELLIPSE:
        result = KVOEllipseToWire(curve, 0, edge, body);
        break;
    case ENT_ACURVE:
        result = KVOACurveToWire(curve, 0, edge, body);
        if (body) {
            // Some modeler curves come as a wire whatever was asked: hand back a free copy of
            // its edge, like every other converter.
            EDGE* copy = nullptr;
            if (!edge || !api_edge(edge, copy).ok()) copy = nullptr;
            GEI_DeleteObject(body);
            body = nullptr;
            edge = copy;
        }
        break;
    case ENT_BSPL:
        if (subtype == 3) {
            result = KVOPolyBSplineToWire(curve, 0, edge, body);
        } else if (subtype == 2) {
            result = KVOBezierToWire(curve, 0, edge, body);
        } else if (subtype == 1) {
            result = KVOBSplineToWire(curve, 0, edge, body);
        } else if (subtype == 4) {
            // Its own NURBS curve, made from its points when it has none yet.
            if (!GEI_GetEntity(entity)) BEZU_NurbFromBezierPts(curve);
            EDGE* own = GEI_FirstEdge(GEI_GetEntity(entity));
            result = own && api_edge(own, edge).ok() ? 1 : 0;
        }
        break;
    case ENT_GROUP:
        result = KVOGroupToWire(entity, 0, edge, body);
        break;
    default:
        return 0;
    }
    GEI_DeleteObject(body);
    return edge ? 1 : result;
}

short GEI_KVOToWire(EntData* entity, BODY*& body) {
    body = nullptr;
    if (!entity) return 0;
    EDGE* edge = nullptr;
    BODY* made = nullptr;
    CurveClass* curve = as_curve(entity);
    const unsigned char subtype = entity->m_flags.IsSubType(255);
    switch (entity->m_flags.type) {
    case ENT_SOLID:
        if (subtype != kSolidSketch) return 0;
        sketch_to_wire(entity, made);
        break;
    case ENT_POLY:
        polygon_to_wire(entity, made);
        break;
    case ENT_POINT:
        if (!entity->m_pts || entity->NumDefPts < 1) return 0;
        GEI_PointToWire(entity->m_pts[0], made);
        break;
    case ENT_LINE:
        KVOLineToWire(curve, 1, edge, made);
        break;
    case ENT_CIRCLE:
        KVOCircleToWire(curve, 1, edge, made);
        break;
    case ENT_CONIC:
        KVOConicToWire(curve, 1, edge, made);
        break;
    case ENT_SPLINE:
        KVOSplineToWire(curve, 1, edge, made);
        break;
    case ENT_ELLIPSE:
        KVOEllipseToWire(curve, 1, edge, made);
        break;
    case ENT_ACURVE:
        KVOACurveToWire(curve, 1, edge, made);
        break;
    case ENT_ASURF:
        surface_to_wire(entity, made);
        break;
    case ENT_BSPL:
        if (subtype == 2) {
            KVOBezierToWire(curve, 1, edge, made);
        } else if (subtype == 3) {
            KVOPolyBSplineToWire(curve, 1, edge, made);
        } else if (subtype == 4) {
            if (GEI_KVOToEdge(entity, edge) && edge) {
                const outcome r = GEI_EdgeToWire(edge, made);
                if (!r.ok()) made = nullptr;
            }
        } else {
            KVOBSplineToWire(curve, 1, edge, made);
        }
        break;
    case ENT_GROUP:
        KVOGroupToWire(entity, 1, edge, made);
        break;
    default:
        return 0;
    }
    if (!made) {
        GEI_DeleteObject(edge); // an edge the failed wrapping left behind
        return 0;
    }
    body = made;
    return 1;
}
