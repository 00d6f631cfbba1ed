// Curve constructions through the modeler: each builds edges or wires of the curves, calls one
// modeler construction and turns the edges made back into curve entities.

#include "model/modeler/gei_curve_constructions.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/base/kvolist.h"
#include "foundation/geometry/v3.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_curve_ops.h"
#include "foundation/kernel/api_edges.h"
#include "foundation/kernel/api_offset.h"
#include "foundation/kernel/api_project.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_wires.h"
#include "foundation/kernel/bracket.h"
#include "foundation/kernel/bs3_curve.h"
#include "foundation/kernel/curve.h"
#include "foundation/kernel/topology.h"
#include "model/curves/curve.h"
#include "model/curves/curveutil.h"
#include "model/entities/entdata.h"
#include "model/geometry/geomu_entity.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/modeler/gei_ellipse_edges.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/gei_values.h"

namespace {

// The projection sheet is a square with borders 5000 long, and FindProjectedEdge tells them from
// the projected curve by length alone. kBorderLength has to stay below kSheetSize, or a border
// would pass for the curve.
constexpr double kSheetSize = 5000.0;
constexpr double kBorderLength = 4000.0;
constexpr unsigned char kDefaultResolution = 2;
// Both the size of the local array and the limit handed to the modeler; a caller's points array
// needs room for as many.
constexpr int kMaxTangentPoints = 10;

// A new curve entity of the edge; non-curve results are dropped.
short to_curve(EDGE* edge, SPAtransf* xf, unsigned char resolution, CurveClass** out) {
    // A failed conversion leaves *out unwritten, which is why callers set it to null beforehand.
    EntData* made = nullptr;
    if (!GEI_ConvertEdge(edge, xf, kGEIConvertBSpline, resolution, &made) || !made) return 0;
    *out = dynamic_cast<CurveClass*>(made);
    // The cast leaves *out null for an entity that is no curve; that entity is deleted here
    // because nothing else holds it.
    if (!*out) {
        GEI_DeleteCurveEntity(made);
        return 0;
    }
    return 1;
}

// A spline copy of a new edge of the curve; the caller deletes it.
EDGE* spline_edge_of(CurveClass* curve) {
    // The first edge is only a step towards the spline and is deleted whether or not the
    // conversion worked.
    EDGE* edge = nullptr;
    if (!GEI_KVOToEdge(curve, edge) || !edge) return nullptr;
    EDGE* spline = nullptr;
    if (!api_edge_to_spline(edge, spline).ok()) spline = nullptr;
    GEI_DeleteObject(edge);
    return spline;
}

// The clearance by which the wire is moved back before it is projected: from the signed
// distances of the curve's extents and of eight points along it to the plane.
double clearance(CurveClass* curve, const Pt3D& planePoint, const Pt3D& direction) {
    // Extents may not have been computed yet; they are worked out after the display points. If
    // they are still empty, a fixed 500 is answered.
    if (!curve->m_extents || curve->m_extents->ModelEmpty()) {
        curve->CalcDisplayPts(1, 0);
        curve->CalcExtents(17);
    }
    if (!curve->m_extents || curve->m_extents->ModelEmpty()) return 500.0;
    // The two extent corners alone can miss the spread along a slanted direction. For a box from
    // (0,0,0) to (10,10,0) and direction (1,-1,0) through the origin both corners give 0, while a
    // curve point at (10,0,0) lies about 7.07 away. The sampled points, ends included, widen the
    // range.
    double m = V3DistPtPlaneNormal(curve->m_extents->modelMin, direction, planePoint);
    double big = V3DistPtPlaneNormal(curve->m_extents->modelMax, direction, planePoint);
    for (int i = 0; i <= 7; ++i) {
        const double d = V3DistPtPlaneNormal(curve->CalcOnePoint(i / 7.0), direction, planePoint);
        m = std::min(m, d);
        big = std::max(big, d);
    }
    // All distances positive: three times the greatest, at least 3, so 2 and 10 give 30. Otherwise
    // fifty times the greatest magnitude, at least 50: -4 and 1 give 200, and a curve lying in the
    // plane gives 50.
    if (m > 0.0 && big > 0.0) return std::max(3.0 * std::max(m, big), 3.0);
    return std::max(50.0 * std::max(std::fabs(m), std::fabs(big)), 50.0);
}

} // namespace

void GEI_CurveCurveIntersect(CurveClass* a, CurveClass* b, Pt3D*, Pt3D* points, long* count) {
    if (!count) return;
    // Read before the count is cleared: 0 gives room for 50 and -20 gives room for 20. The
    // caller's array must be that large.
    const long room = *count != 0 ? std::labs(*count) : 50;
    *count = 0;
    EDGE* ea = GEI_GetEdge(a);
    EDGE* eb = GEI_GetEdge(b);
    if (!ea || !eb) return;
    GEI_QuietModeler quiet;
    curve_curve_int* inters = nullptr;
    if (!api_intersect_curves(ea, eb, true, inters).ok()) return;
    long written = 0;
    // The loop runs to the end of the list even when the room is used up, because each node has to
    // be deleted here.
    while (inters) {
        curve_curve_int* next = inters->next;
        const SPAposition& p = inters->int_point;
        // Coordinates of 1e16 or more are not counted as intersections; a NaN fails the
        // comparisons too and is dropped with them.
        if (written < room && std::fabs(p.x()) < 1e16 && std::fabs(p.y()) < 1e16 &&
            std::fabs(p.z()) < 1e16) {
            // With null points the intersections are still counted, up to the room.
            if (points) points[written] = PosPt(p);
            ++written;
        }
        delete inters;
        inters = next;
    }
    *count = written;
}

short GEI_TangentPoints(CurveClass* curve, Pt3D fromPoint, Pt3D normal, Pt3D* points,
                        short* count) {
    EDGE* edge = GEI_GetEdge(curve);
    if (!edge || !count) return 0;
    *count = 0;
    EDGE* spline = nullptr;
    EDGE* use = edge;
    // The tangent solver below works on a spline. An intcurve edge is used as it is; a line or an
    // ellipse goes through a temporary spline edge.
    if (edge->geometry() && edge->geometry()->type() != intcurve_type) {
        if (!api_edge_to_spline(edge, spline).ok() || !spline) return 0;
        use = spline;
    }
    const ::curve* geometry = use->geometry();
    bool found = false;
    int k = 0;
    SPAposition at[kMaxTangentPoints];
    if (geometry && geometry->type() == intcurve_type) {
        // The bracket turns a modeler error into a result, so the temporary spline is still
        // deleted after a failure.
        API_BEGIN
        found = bs3_curve_line_tan_pt_crv(PtPos(fromPoint),
                                          static_cast<const intcurve*>(geometry)->cur(),
                                          PtUVec(normal), kMaxTangentPoints, k, at);
        API_END
        if (!result.ok()) found = false;
    }
    // Only the temporary is deleted. When the curve's own edge was used, spline is still null and
    // that edge stays with the curve.
    GEI_DeleteObject(spline);
    if (!found) return 0;
    *count = static_cast<short>(std::min(k, kMaxTangentPoints));
    // Null points ask for the number alone.
    for (short i = 0; points && i < *count; ++i)
        points[i] = PosPt(at[i]);
    return 1;
}

short GEI_LineTangent(CurveClass* curve, Pt3D pickPoint, Pt3D pickDirection, Pt3D throughPoint,
                      Pt3D* ends) {
    EDGE* edge = GEI_GetEdge(curve);
    if (!edge || !ends) return 0;
    // The ray tells the modeler which part of the curve is meant, since several tangents can pass
    // through one point.
    const entity_with_ray pick(edge, pick_ray(PtPos(pickPoint), PtVec(pickDirection)));
    const SPAposition through = PtPos(throughPoint);
    EDGE* line = nullptr;
    const outcome r = api_curve_line_tangent(nullptr, pick, &through, nullptr, line);
    // A call that succeeds without giving a line counts as a failure too and is reported as
    // API_FAILED.
    if (!r.ok() || !line) {
        ReportError(r.ok() ? outcome(API_FAILED) : r, nullptr, nullptr);
        return 0;
    }
    ends[0] = PosPt(line->start_pos());
    ends[1] = PosPt(line->end_pos());
    // The line edge serves only to carry its two ends and is deleted once they are read.
    GEI_DeleteObject(line);
    return 1;
}

short GEI_CircleFrom3Curves(CurveClass** curves, Pt3D* picks, CurveClass** out) {
    if (out) *out = nullptr;
    if (!curves || !picks || !out) return 0;
    // The curves' own edges: this layer's tangent-circle solver takes lines and circles as they
    // are and finds no circle on their spline forms.
    EDGE* edges[3] = {nullptr, nullptr, nullptr};
    entity_with_ray rays[3];
    bool ready = true;
    // The first curve without an edge ends the loop. The entries after it stay null, and the
    // clean-up at the end covers the edges made so far.
    for (int i = 0; i < 3 && ready; ++i) {
        if (!curves[i] || !GEI_KVOToEdge(curves[i], edges[i]) || !edges[i]) {
            ready = false;
            break;
        }
        // The ray of each pick runs along the curve's tangent at the foot of the pick, not along a
        // viewing direction.
        Pt3D foot, tangent;
        double t = 0.0;
        curves[i]->ProjectPoint(1, picks[i], &foot, &tangent, &t);
        rays[i] = entity_with_ray(edges[i], pick_ray(PtPos(picks[i]), PtVec(tangent)));
    }
    short made = 0;
    EDGE* arc = nullptr;
    if (ready && api_curve_arc_3curve(rays[0], rays[1], rays[2], true, arc).ok() && arc) {
        SPAtransf identity;
        // The circle takes its display resolution from the first curve.
        made = to_curve(arc, &identity, curves[0]->m_flags.resolution, out);
    }
    GEI_DeleteObject(arc);
    // GEI_KVOToEdge made these edges for this call, so they are deleted here, unlike the edges
    // that GEI_GetEdge answers elsewhere in this code.
    for (EDGE* e : edges)
        GEI_DeleteObject(e);
    return made;
}

short GEI_FilletCurve(CurveClass* a, CurveClass* b, double radius, Pt3D& pickA, Pt3D& pickB,
                      CurveClass** out) {
    if (out) *out = nullptr;
    if (!a || !b || !out) return 0;
    // Both curves are handed over as temporary spline edges, so the fillet works on copies and the
    // curves keep their shape. If either copy is missing, the other is still deleted below.
    EDGE* ea = spline_edge_of(a);
    EDGE* eb = spline_edge_of(b);
    short made = 0;
    EDGE* arc = nullptr;
    if (ea && eb) {
        // The picks have no direction, only a point: the zero vector stands in the ray's place.
        const entity_with_ray c1(ea, pick_ray(PtPos(pickA), SPAvector()));
        const entity_with_ray c2(eb, pick_ray(PtPos(pickB), SPAvector()));
        if (api_curve_fillet(c1, c2, radius, false, false, arc).ok() && arc) {
            SPAtransf identity;
            made = to_curve(arc, &identity, a->m_flags.resolution, out);
        }
    }
    GEI_DeleteObject(arc);
    GEI_DeleteObject(ea);
    GEI_DeleteObject(eb);
    return made;
}

short GEI_OffsetCurve(CurveClass* curve, Pt3D normal, double distance, double, CurveClass** out) {
    if (out) *out = nullptr;
    if (!curve || !out) return 0;
    BODY* wire = nullptr;
    if (!GEI_KVOToWire(curve, wire) || !wire) return 0;
    SPAtransf xf;
    // The wire's transform is read once and given to the conversion, which needs it to place the
    // offset edge.
    GEI_GetXForm(wire, &xf);
    BODY* offset = nullptr;
    short made = 0;
    if (api_offset_planar_wire(wire, distance, PtUVec(normal), offset).ok() && offset) {
        // One curve in, one curve out: the first edge of the offset wire is the one converted, and
        // its entity takes the source curve's resolution.
        if (EDGE* first = GEI_FirstEdge(offset))
            made = to_curve(first, &xf, curve->m_flags.resolution, out);
    }
    GEI_DeleteObject(offset);
    GEI_DeleteObject(wire);
    return made;
}

short GEI_OffsetCollection(kvoList* curves, double distance, short gapMode, kvoList* out) {
    if (!curves || !out) return 0;
    BODY* all = nullptr;
    outcome remembered(0);
    for (long i = 0; i < curves->Qty(); ++i) {
        BODY* wire = nullptr;
        // Entries from which no wire can be made are passed over without ending the call.
        if (!GEI_KVOToWire(static_cast<EntData*>(curves->Data(i)), wire) || !wire) continue;
        if (!all) {
            // The first wire becomes the body that the later ones are merged into.
            all = wire;
            continue;
        }
        // Uniting is tried first; if it fails, the wire is combined into the body instead. After
        // either success the wire is not deleted here, as it has gone into the common body.
        outcome r = api_unite_wires(wire, all);
        if (!r.ok()) r = api_combine_body(wire, all);
        if (!r.ok()) {
            // A curve left out of the wire would be missing from the offset: the failure stands.
            GEI_DeleteObject(wire);
            remembered = r;
        } else if (remembered.ok()) {
            // A success is stored only while no failure is, so one bad curve among five still
            // stops the offset after the other four have merged.
            remembered = r;
        }
    }
    if (!all) return 0;
    // The z axis is the starting value in case the list yields no normal. The side on which the
    // offset falls depends on this normal and the sign of the distance.
    Pt3D n(0, 0, 1);
    GEOMU_NormFromList(curves, &n);
    n.normalize();
    BODY* offset = nullptr;
    if (remembered.ok()) {
        // The two explicit gap modes call the offset directly inside a bracket and answer 0
        // without a report. Other values take the default call, whose failure is reported further
        // down.
        if (gapMode == kGEIGapArc || gapMode == kGEIGapNatural) {
            API_BEGIN
            offset = sg_offset_planar_wire(all, distance, PtUVec(n),
                                           gapMode == kGEIGapArc ? sg_gap_arc : sg_gap_natural,
                                           false, true, false, false);
            API_END
            if (!result.ok() || !offset) {
                GEI_DeleteObject(offset);
                GEI_DeleteObject(all);
                return 0;
            }
        } else {
            remembered = api_offset_planar_wire(all, distance, PtUVec(n), offset);
        }
    }
    // The merged wire is done with on both outcomes; from here on only the offset body is held.
    GEI_DeleteObject(all);
    if (!remembered.ok() || !offset) {
        ReportError(remembered.ok() ? outcome(API_FAILED) : remembered, nullptr, nullptr);
        GEI_DeleteObject(offset);
        return 0;
    }
    // GEI_BodyToCurves wants a list for silhouettes as well; what lands there is not handed on,
    // and only the edge curves reach the caller's list.
    kvoList silhouettes;
    GEI_BodyToCurves(offset, 1, kDefaultResolution, 0, nullptr, nullptr, out, &silhouettes);
    GEI_DeleteObject(offset);
    return 1;
}

short GEI_BreakCurve(CurveClass* curve, Pt3D const& point, kvoList* pieces) {
    return GEI_BreakCurve(curve, &point, 1, pieces);
}

short GEI_BreakCurve(CurveClass* curve, Pt3D const* points, long count, kvoList* pieces) {
    if (!curve || !pieces || !points || count < 1) return 0;
    EDGE* edge = GEI_FirstEdge(GEI_GetCurveEntity(curve));
    if (!edge) return 0;
    EDGE* copy = nullptr;
    // The split is made on a copy, so the curve keeps its own edge whole whatever the outcome.
    outcome r = api_edge(edge, copy);
    ENTITY_LIST split;
    if (r.ok()) {
        std::vector<SPAposition> at;
        for (long i = 0; i < count; ++i)
            at.push_back(PtPos(points[i]));
        r = api_split_curve(copy, at, split);
    }
    GEI_DeleteObject(copy);
    if (!r.ok()) {
        ReportError(r, nullptr, nullptr);
        return 0;
    }
    // Pieces are collected here first and reach the caller's list only when each one has been
    // converted, so a failure leaves that list as it was.
    std::vector<CurveClass*> made;
    bool whole = true;
    SPAtransf identity;
    for (int i = 0; i < split.count(); ++i) {
        CurveClass* piece = nullptr;
        // After one failed conversion no further piece is converted, but the loop goes on because
        // the split edges still have to be deleted.
        if (whole &&
            to_curve(static_cast<EDGE*>(split[i]), &identity, curve->m_flags.resolution, &piece))
            made.push_back(piece);
        else
            whole = false;
        GEI_DeleteObject(split[i]);
    }
    if (!whole) {
        // A curve broken into fewer pieces than the modeler made is not the curve.
        for (CurveClass* c : made)
            GEI_DeleteCurveEntity(c);
        return 0;
    }
    for (CurveClass* c : made)
        pieces->Add(c);
    return 1;
}

short GEI_RebuildCurve(CurveClass* curve, double tolerance, CurveClass** out) {
    if (out) *out = nullptr;
    if (!out) return 0;
    EDGE* edge = nullptr;
    if (!GEI_KVOToEdge(curve, edge) || !edge) return 0;
    EDGE* refit = RefitEdge(edge, tolerance);
    GEI_DeleteObject(edge);
    if (!refit) return 0;
    EntData* made = nullptr;
    SPAtransf identity;
    // The answer is judged by made: it stays null when nothing was converted, the cast below then
    // gives null, and the function returns 0.
    GEI_ConvertEdge(refit, &identity, 3, kDefaultResolution, &made);
    GEI_DeleteObject(refit);
    *out = dynamic_cast<CurveClass*>(made);
    // An entity that is no curve is deleted here instead of being lost.
    if (made && !*out) GEI_DeleteCurveEntity(made);
    return *out ? 1 : 0;
}

short GEI_JoinSmoothCurves(kvoList* curves, CurveClass* target, short checkSmooth) {
    if (!curves || !target) return 0;
    std::vector<EDGE*> splines;
    for (long i = 0; i < curves->Qty(); ++i) {
        EDGE* edge = GEI_GetEdge(static_cast<EntData*>(curves->Data(i)));
        EDGE* spline = nullptr;
        // Each spline is a temporary copy, so the edges of the listed curves are not changed by
        // the join.
        if (edge && api_edge_to_spline(edge, spline).ok() && spline) splines.push_back(spline);
    }
    EDGE* joined = nullptr;
    // Exactly two splines are needed, in list order: the end of the first meets the start of the
    // second. A single curve, or three splines, joins nothing.
    const bool two = splines.size() == 2;
    const bool done = two && JoinTwoEdges(splines[0], splines[1], joined);
    for (EDGE* e : splines)
        GEI_DeleteObject(e);
    if (!done) return 0;
    if (checkSmooth) {
        std::vector<curve_irregularity> irregular;
        bool smooth = api_check_cur_smoothness(joined, irregular).ok();
        // Only irregularities of kind 0 refuse the join; other kinds are let through. A check that
        // itself fails refuses it as well.
        for (const curve_irregularity& i : irregular)
            if (i.kind == 0) smooth = false;
        if (!smooth) {
            GEI_DeleteObject(joined);
            return 0;
        }
    }
    // The joined edge becomes the target's modeler object here, so it is not deleted after a
    // success.
    if (!GEI_ReplaceObject(target, joined)) return 0;
    // Refreshing the target's control points from its modeler curve belongs to the curve
    // entities.
    target->Regen();
    return 1;
}

short GEI_ProjectCurve(CurveClass* curve, Pt3D planePoint, Pt3D direction, short reportErrors,
                       CurveClass** out) {
    if (out) *out = nullptr;
    if (!curve || !out) return 0;
    BODY* wire = nullptr;
    if (!GEI_KVOToWire(curve, wire) || !wire) return 0;
    const int type = curve->m_flags.type;
    // Lines, circles and ellipses pass by type; only other curves are tested for planarity.
    const bool planar =
        type == ENT_LINE || type == ENT_CIRCLE || type == ENT_ELLIPSE || CURVE_IsPlanar(curve);
    EDGE* first = GEI_FirstEdge(wire);
    if (!planar || !first || !first->geometry()) {
        GEI_DeleteObject(wire);
        return 0;
    }
    const SPAunit_vector dir = PtUVec(direction);
    FACE* face = nullptr;
    BODY* sheet = nullptr;
    // The sheet is made about the origin, normal to the direction, and moved to planePoint only
    // later by CenterBody.
    outcome r = api_face_plane(SPAposition(0, 0, 0), kSheetSize, kSheetSize, &dir, face);
    if (r.ok()) {
        FACE* faces[1] = {face};
        r = api_mk_by_faces(nullptr, 1, faces, sheet);
        // Until the body exists the face has no owner and must be deleted by itself. Afterwards
        // deleting the sheet takes it along.
        if (!r.ok()) GEI_DeleteObject(face);
    }
    short made = 0;
    if (r.ok()) {
        const double d = clearance(curve, planePoint, direction);
        // CenterBody looks at the first two edges, so it has to run while the sheet has nothing
        // but its borders, before the projection adds edges.
        CenterBody(sheet, planePoint);
        const Pt3D back = direction.normal();
        // The wire starts d behind its place and is projected over 2d, which carries it across the
        // plane from either side. With d = 30 a point 10 beyond the plane starts 20 before it and
        // reaches 40 past it.
        r = api_apply_transf(wire,
                             translate_transf(SPAvector(-d * back.x, -d * back.y, -d * back.z)));
        if (r.ok()) r = api_project_wire(wire, sheet, dir, 2.0 * d);
        if (r.ok()) {
            SPAtransf xf;
            GEI_GetXForm(sheet, &xf);
            if (EDGE* projected = FindProjectedEdge(sheet))
                made = to_curve(projected, &xf, curve->m_flags.resolution, out);
        }
    }
    // Only a modeler failure is reported. A curve that is not planar, or a projection without a
    // short enough edge, answers 0 silently.
    if (!r.ok() && reportErrors) ReportError(r, nullptr, nullptr);
    GEI_DeleteObject(sheet);
    GEI_DeleteObject(wire);
    return made;
}

short GEI_GetSilhouette(EntData* entity, Pt3D& from, Pt3D& to, kvoList& out) {
    ENTITY* object = GEI_GetEntity(entity);
    if (!object) return 0;
    SPAtransf xf;
    GEI_GetXForm(object, &xf);
    ENTITY_LIST faces;
    api_get_faces(object, faces);
    if (faces.count() > 0) out.SetIncr(faces.count());
    SPAtransf identity;
    for (int i = 0; i < faces.count(); ++i) {
        ENTITY_LIST silhouettes;
        // The object's transform goes into the silhouette call, and the edges that come back are
        // converted with the identity. A face that fails is passed over and the others still
        // count.
        if (!api_silhouette_edges(static_cast<FACE*>(faces[i]), xf, PtPos(from), PtPos(to), 0,
                                  silhouettes)
                 .ok())
            continue;
        for (int j = 0; j < silhouettes.count(); ++j) {
            CurveClass* c = nullptr;
            if (to_curve(static_cast<EDGE*>(silhouettes[j]), &identity, kDefaultResolution, &c))
                out.Add(c);
            GEI_DeleteObject(silhouettes[j]);
        }
    }
    // The answer is 1 even when no silhouette was found; 0 means only that the entity has no
    // modeler object.
    return 1;
}

EDGE* FindProjectedEdge(BODY* sheet) {
    for (EDGE* edge : GEI_EdgesOf(sheet)) {
        const ::curve* geometry = edge->geometry();
        if (!geometry) continue;
        // Starting at the limit keeps an edge whose length can't be computed from being taken. A
        // border measures 5000 and is passed over, an edge of 120 is answered, and a projected
        // curve of 4000 or longer is not found.
        double length = kBorderLength;
        API_BEGIN
        const SPAinterval range = GEI_EdgeInterval(edge);
        length = geometry->length(range.start_pt(), range.end_pt(), true);
        API_END
        if (result.ok() && std::fabs(length) < kBorderLength) return edge;
    }
    return nullptr;
}

void CenterBody(BODY* body, Pt3D point) {
    const std::vector<EDGE*> edges = GEI_EdgesOf(body);
    // A body with fewer than two edges, or edges without geometry, stays where it is without a
    // report.
    if (edges.size() < 2 || !edges[0]->geometry() || !edges[1]->geometry()) return;
    SPAposition a, b;
    API_BEGIN
    a = edges[0]->geometry()->eval_position(edges[0]->start_param());
    // On a rectangle whose second edge follows the first, these are opposite corners and their
    // middle is the centre: (0,0) to (10,0) to (10,10) gives (5,5). Bodies of other shapes are
    // placed by the same two points.
    b = edges[1]->geometry()->eval_position(edges[1]->end_param());
    API_END
    if (!result.ok()) return;
    const Pt3D middle = V3AffComb(0.5, PosPt(a), PosPt(b));
    api_apply_transf(body, translate_transf(PtVec(point - middle)));
}
