// Modeler edges into curve entities, and the B-spline data of a curve's edge.

#include "model/modeler/gei_edges_to_curves.h"

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/base/kvolist.h"
#include "foundation/base/safemalloc.h"
#include "foundation/geometry/v3.h"
#include "foundation/kernel/api_edges.h"
#include "foundation/kernel/api_project.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/bracket.h"
#include "foundation/kernel/bs3_curve.h"
#include "foundation/kernel/curve.h"
#include "foundation/kernel/face_type.h"
#include "foundation/kernel/topology.h"
#include "model/curves/acurve.h"
#include "model/curves/bspline.h"
#include "model/curves/circle.h"
#include "model/curves/crvfit.h"
#include "model/curves/ellipse.h"
#include "model/curves/line.h"
#include "model/entities/entutil.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_curve_services.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_edge_queries.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/gei_values.h"
#include "model/views/dsp.h"

namespace {

// Turns modeler edges into curve entities and reads or rebuilds the B-spline behind a curve.
// GEI_ConvertEdge is the centre of the first task: it chooses the entity by geometry type, and the
// functions for whole bodies and single edges call it and then tag or cast what it made. The
// second task runs through read_spline, which brings a curve's edge into spline form in model
// space for two of the GEI_GetBSplineInfo forms. Edges made on the way are temporary and deleted
// here, while finished entities and lists pass to the caller.
constexpr long kTag = 12345;

Pt3D vec_pt(const SPAvector& v) {
    return Pt3D(v.x(), v.y(), v.z());
}

// The curve that curve fitting makes of the edge over [u0, u1].
short fit_edge(EDGE* edge, double u0, double u1, EntData** out) {
    // The rules carry the edge and its interval to GetACISPt, which the fitter calls for points.
    // GetACISPt applies the transform of the edge's body itself, so none is passed here.
    CrvRules rules;
    rules.ent0 = edge;
    rules.val0 = u0;
    rules.val1 = u1;
    CurveClass* fitted = nullptr;
    const short made = CRVFit_ConvertACIS(rules, GetACISPt, &fitted);
    *out = fitted;
    return made && fitted ? 1 : 0;
}

short CreateCircleEllipse(EDGE* edge, const SPAtransf& xf, double u0, double u1,
                          unsigned char resolution, EntData** out) {
    *out = nullptr;
    Pt3D o, a, n, p0, p1;
    double ratio = 0.0;
    // Stays false when the transformed copy is not an ellipse or the evaluation fails. The values
    // are copied out to plain points because the copy is destroyed at the end of the bracket.
    bool read = false;
    {
        API_BEGIN
        const std::unique_ptr<curve> copy(edge->geometry()->transformed_copy(xf));
        if (copy && copy->type() == ellipse_type) {
            const auto& el = static_cast<const ellipse&>(*copy);
            o = PosPt(el.centre());
            a = vec_pt(el.major_axis());
            n = UVecPt(el.normal());
            ratio = el.radius_ratio();
            p0 = PosPt(copy->eval_position(u0));
            p1 = PosPt(copy->eval_position(u1));
            read = true;
        }
        API_END
        if (!result.ok()) read = false;
    }
    if (!read) return 0;
    const double d = (p1 - p0).length();
    // The radius ratio is that of the transformed copy, so a placement that changes the shape is
    // already taken into account when circle and ellipse are told apart.
    if (ratio > 0.99999999) {
        // A circle: closed ends make a full arc starting where the edge ends.
        Pt3D pts[2] = {o, d < 1e-6 ? p1 : p0};
        // Coinciding ends would measure as no angle at all, so a closed edge is given the full
        // turn outright; an open one gets the angle at the centre from start to end about the
        // normal.
        const double angle = d < 1e-6 ? 360.0 : V3_3PtAngle(p0, o, p1, n);
        CircleClass* arc = CIRCLE_Create2PtAngle(pts, n, a, angle, resolution);
        *out = arc;
        return arc ? 1 : 0;
    }
    // Ends that meet stand for the whole ellipse, as with the circle, though here the limit is
    // 1e-5 and not 1e-6.
    if (d < 1e-5) {
        *out = new EllipseClass(o, a, n, ratio, 0.0, 360.0, resolution);
        return 1;
    }
    // After the test above this is reached only by a distance of exactly 1e-5 or one that is not a
    // number; such an edge is fitted, not described by angles.
    if (!(d > 1e-5)) return fit_edge(edge, u0, u1, out);
    // Both angles are measured from the tip of the major axis, o + a, so an edge starting there
    // has a start angle of 0.
    const double a0 = V3_3PtAngle(o + a, o, p0, n), a1 = V3_3PtAngle(o + a, o, p1, n);
    auto* el = new EllipseClass(o, a, n, ratio, a0, a1, resolution);
    // An elliptical arc that the entity's angles do not reproduce is fitted instead.
    double edgeLength = 0.0, entityLength = 0.0;
    {
        API_BEGIN
        edgeLength = edge->geometry()->length(edge->start_param(), edge->end_param(), true);
        API_END
        if (!result.ok() || !GEI_GetCurveLength(el, &entityLength, 0.0, 1.0)) {
            *out = el;
            // With one of the two lengths unknown there is nothing to judge the arc by, so it is
            // kept.
            return 1;
        }
    }
    // The edge's length is signed, hence the inner absolute value. Lengths of 7.5 and 7.502 differ
    // by more than 0.001 and lead to a fit; 7.5 and 7.5005 keep the arc. The rejected entity is
    // deleted first, since `out` can hand over only one.
    if (std::fabs(std::fabs(edgeLength) - entityLength) > 0.001) {
        GEI_DeleteCurveEntity(el);
        return fit_edge(edge, u0, u1, out);
    }
    *out = el;
    return 1;
}

// With wantBSpline set it first tries an entity built from the spline's own points and knots, and
// falls back to a modeler curve around a copy of the edge. Callers that ask for a B-spline must
// therefore be ready for an ACurveClass.
short CreateASpline(EDGE* edge, unsigned char resolution, short wantBSpline, EntData** out) {
    *out = nullptr;
    if (wantBSpline) {
        // The edge is lent to a temporary entity only to read its B-spline.
        BSplClass lender;
        lender.m_flags.resolution = resolution;
        GEI_SetEntity(&lender, edge);
        short degree = 0, rational = 0;
        kvoList *points = nullptr, *weights = nullptr, *knots = nullptr;
        const short read =
            GEI_GetBSplineInfo(&lender, &degree, &rational, &points, &weights, &knots);
        // Takes the edge back before the lender goes out of scope, so the temporary entity no
        // longer refers to an edge that belongs to someone else.
        GEI_SetEntity(&lender, nullptr);
        // A rational spline is left to the modeler curve below, because the entity here is built
        // without weights.
        const bool plain = read && !rational && points;
        if (plain) {
            auto* spline = new BSplClass(degree, points, nullptr, knots);
            spline->m_flags.resolution = resolution;
            spline->Regen();
            *out = spline;
        }
        // The lists were allocated for this function by the read and are released on both ways
        // out; they start as null, so a failed read leaves nothing to delete.
        delete points;
        delete weights;
        delete knots;
        if (plain) return 1;
    }
    // The entity gets its own copy because the edge passed in may belong to a body or be deleted
    // by the caller right after this call, as GEI_ConvertEdge does with its placed edge.
    EDGE* copy = nullptr;
    if (!api_edge(edge, copy).ok() || !copy) return 0;
    auto* modelerCurve = new ACurveClass();
    GEI_SetEntity(modelerCurve, copy);
    modelerCurve->m_flags.resolution = resolution;
    if (!modelerCurve->Regen()) {
        GEI_DeleteCurveEntity(modelerCurve);
        return 0;
    }
    *out = modelerCurve;
    return 1;
}

// A curve's B-spline in model space: the edge's own, or that of a spline form of it.
struct SplineData {
    int degree = 0;
    // When false, the weights carry no meaning and readers use 1.0 or no weights at all.
    bool rational = false;
    std::vector<SPAposition> points;
    std::vector<double> weights;
    std::vector<double> knots;
    // The interval of the edge that was read, which for a reversed edge can differ from the limits
    // of the knots.
    SPAinterval range;
};

// Fills `data` and answers true only when at least one control point was read. After false the
// data may be partly filled and must not be used.
bool read_spline(EntData* entity, bool truncate, SplineData& data) {
    EDGE* edge = GEI_GetEdge(entity);
    if (!edge || !edge->geometry()) return false;
    EDGE* spline = nullptr;
    EDGE* use = edge;
    // Lines, ellipses and other forms have no B-spline of their own, so a spline edge is made from
    // them and read in their place.
    if (edge->geometry()->type() != intcurve_type) {
        if (!api_edge_to_spline(edge, spline).ok() || !spline) return false;
        use = spline;
    }
    // The transform of the body that owns the curve's edge, also for its spline form (which
    // belongs to no body): the data come in model space either way.
    SPAtransf xf;
    GEI_GetXForm(edge, &xf);
    // Taken from the edge actually read, since the spline form may be parameterised differently
    // from the original.
    data.range = GEI_EdgeInterval(use);
    bool read = false;
    {
        API_BEGIN
        const std::unique_ptr<curve> copy(use->geometry()->transformed_copy(xf));
        if (copy && copy->type() == intcurve_type) {
            // This spline still belongs to the transformed copy; only `cut`, a separate spline in
            // both branches, is deleted here.
            bs3_curve bs = static_cast<const intcurve*>(copy.get())->cur();
            bs3_curve cut =
                truncate ? truncate_bs3_curve(use, bs, data.range.start_pt(), data.range.end_pt())
                         : bs3_curve_copy(bs);
            if (cut) {
                bs3_curve_to_array(cut, data.degree, data.rational, data.points, data.weights,
                                   data.knots);
                bs3_curve_delete(cut);
                read = !data.points.empty();
            }
        }
        API_END
        if (!result.ok()) read = false;
    }
    // Only the spline form made above is released, never the curve's own edge. `use` may point to
    // it and must not be read after this.
    GEI_DeleteObject(spline);
    return read;
}

// Blocks come from SafeMalloc and have to go back through SafeFree, not delete.
template <class T> T* block_of(size_t n) {
    return reinterpret_cast<T*>(SafeMalloc(static_cast<long>(n * sizeof(T)), kTag));
}

} // namespace

// The result is null until a conversion succeeds. A null transform means no placement, and
// geometry other than ellipse, spline or straight line answers 0, which GEI_BodyToCurves treats as
// an edge to skip.
short GEI_ConvertEdge(EDGE* edge, SPAtransf* xf, short mode, unsigned char resolution,
                      EntData** out) {
    if (out) *out = nullptr;
    if (!out || !edge || !edge->geometry()) return 0;
    const SPAtransf identity;
    const SPAtransf& t = xf ? *xf : identity;
    const ::curve* geometry = edge->geometry();
    const SPAinterval range = GEI_EdgeInterval(edge);
    const double u0 = range.start_pt(), u1 = range.end_pt();
    switch (geometry->type()) {
    case ellipse_type:
        return CreateCircleEllipse(edge, t, u0, u1, resolution, out);
    case intcurve_type: {
        // A body's edge lies in the body's own space: the curve made of it must sit where the
        // body is placed, so a placed body's edge is first copied through its transform.
        EDGE* placed = edge;
        if (!t.identity()) {
            placed = nullptr;
            // The curve and both end points go through the same transform, so the ends still lie
            // on the moved curve. The outcome is assigned to `result` so that a refused edge is
            // caught by the test after the bracket.
            API_BEGIN
            const std::unique_ptr<curve> moved(geometry->transformed_copy(t));
            if (moved)
                result = api_make_edge_from_curve(*moved, geometry->eval_position(u0) * t,
                                                  geometry->eval_position(u1) * t, placed);
            API_END
            if (!result.ok() || !placed) return 0;
        }
        // The placed copy is a new edge with an interval of its own, which need not be that of the
        // original.
        const SPAinterval own = placed == edge ? range : GEI_EdgeInterval(placed);
        short made = 0;
        // The mode matters for splines alone. One mode asks for a B-spline entity, two ask for a
        // modeler curve, and all other values have the edge fitted.
        if (mode == kGEIConvertBSpline)
            made = CreateASpline(placed, resolution, 1, out);
        else if (mode == 3 || mode == kGEIConvertACurve)
            made = CreateASpline(placed, resolution, 0, out);
        else
            made = fit_edge(placed, own.start_pt(), own.end_pt(), out);
        // Only the copy made for placing is deleted; without a placement this is the body's own
        // edge and must stay.
        if (placed != edge) GEI_DeleteObject(placed);
        return made;
    }
    case straight_type: {
        Pt3D ends[2];
        {
            // Two transformed end points define a line completely, so no copy of the geometry is
            // needed.
            API_BEGIN
            ends[0] = PosPt(geometry->eval_position(u0) * t);
            ends[1] = PosPt(geometry->eval_position(u1) * t);
            API_END
            if (!result.ok()) return 0;
        }
        auto* line = new LineClass();
        line->AssignPts(ends, 2);
        line->Regen();
        *out = line;
        return 1;
    }
    default:
        return 0;
    }
}

short GEI_GetBSplineInfo(EntData* curve, NURBCurveClass* nurbs, short truncate) {
    if (!nurbs) return 0;
    GEI_QuietModeler quiet;
    SplineData d;
    if (!read_spline(curve, truncate != 0, d)) return 0;
    const size_t n = d.points.size(), k = d.knots.size();
    // The counts are stored in 16-bit fields below; 32768 would not fit and would come out
    // negative.
    if (n > 32767 || k > 32767) return 0;
    // All three blocks are obtained before `nurbs` is touched, so a shortage of memory leaves it
    // as it was.
    auto* points = block_of<Pt3D>(n);
    auto* weights = block_of<double>(n);
    // Asks for at least one element, so that a spline without knots does not request an empty
    // block. The points need no such care, as read_spline refuses an empty set.
    auto* knots = block_of<double>(k ? k : 1);
    if (!points || !weights || !knots) {
        SafeFree(reinterpret_cast<long*>(points));
        SafeFree(reinterpret_cast<long*>(weights));
        SafeFree(reinterpret_cast<long*>(knots));
        return 0;
    }
    for (size_t i = 0; i < n; ++i) {
        points[i] = PosPt(d.points[i]);
        // The weights are filled even for a spline that is not rational, so readers of the array
        // can use it without looking at the flag.
        weights[i] = d.rational && i < d.weights.size() ? d.weights[i] : 1.0;
    }
    for (size_t i = 0; i < k; ++i)
        knots[i] = d.knots[i];
    // From here on the three blocks belong to `nurbs`, and nothing below can fail.
    nurbs->m_degree = static_cast<int16_t>(d.degree);
    nurbs->m_rational = d.rational ? 1 : 0;
    nurbs->m_numPoints = static_cast<int16_t>(n);
    nurbs->m_points = points;
    nurbs->m_weights = weights;
    nurbs->m_numKnots = static_cast<int16_t>(k);
    nurbs->m_knots = knots;
    nurbs->m_paramStart = d.range.start_pt();
    nurbs->m_paramEnd = d.range.end_pt();
    if (truncate) {
        // The knots of the cut spline give its true limits. For a reversed edge the interval may
        // read -7 to -2 while the knots run 2, 2, 2, 2, 7, 7, 7, 7; the limits are then 2 and 7.
        double lo = 10000.0, hi = -10000.0;
        for (double v : d.knots) {
            if (v < lo) lo = v;
            if (v > hi) hi = v;
        }
        nurbs->m_paramStart = lo;
        nurbs->m_paramEnd = hi;
    }
    return 1;
}

short GEI_GetBSplineInfo(EntData* curve, short* degree, short* rational, kvoList** points,
                         kvoList** weights, kvoList** knots) {
    // The degree is optional, the other four outputs are not. Nothing is written unless the spline
    // could be read.
    if (!rational || !points || !weights || !knots) return 0;
    SplineData d;
    if (!read_spline(curve, true, d)) return 0;
    if (degree) *degree = static_cast<short>(d.degree);
    *rational = d.rational ? 1 : 0;
    const long n = static_cast<long>(d.points.size()), k = static_cast<long>(d.knots.size());
    *points = new kvoList(static_cast<long>(sizeof(Pt3D)), n);
    for (const SPAposition& p : d.points) {
        const Pt3D q = PosPt(p);
        (*points)->Add(&q);
    }
    *knots = new kvoList(static_cast<long>(sizeof(double)), k);
    for (double v : d.knots)
        (*knots)->Add(&v);
    // Without weights the caller's pointer is left as it was, so it has to be null on entry if the
    // caller means to delete it, as CreateASpline does.
    if (d.rational) {
        *weights = new kvoList(static_cast<long>(sizeof(double)), n);
        for (double w : d.weights)
            (*weights)->Add(&w);
    }
    return 1;
}

// Reads the edge directly and not through read_spline: the curve must already be a spline, nothing
// is cut and no transform is applied. Besides counting the control points it draws each of them.
short GEI_GetBSplineInfo(EntData* curve, long* count) {
    if (count) *count = 0;
    EDGE* edge = GEI_GetEdge(curve);
    const ::curve* geometry = edge ? edge->geometry() : nullptr;
    if (!geometry || geometry->type() != intcurve_type) return 0;
    int degree = 0;
    bool rational = false;
    std::vector<SPAposition> points;
    std::vector<double> weights, knots;
    {
        API_BEGIN
        bs3_curve_to_array(static_cast<const intcurve*>(geometry)->cur(), degree, rational, points,
                           weights, knots);
        API_END
        if (!result.ok()) return 0;
    }
    if (count) *count = static_cast<long>(points.size());
    for (const SPAposition& p : points)
        DSP_DrawPnt(PosPt(p));
    return 1;
}

short GEI_CurveGetDegree(EntData* curve, short* degree) {
    // Cleared first, so a curve that is not a spline, such as a line or a circle, leaves a degree
    // of 0 along with the answer 0.
    if (degree) *degree = 0;
    EDGE* edge = GEI_GetEdge(curve);
    const ::curve* geometry = edge ? edge->geometry() : nullptr;
    if (!geometry || geometry->type() != intcurve_type) return 0;
    int d = 0;
    API_BEGIN
    d = bs3_curve_degree(static_cast<const intcurve*>(geometry)->cur());
    API_END
    if (!result.ok()) return 0;
    if (degree) *degree = static_cast<short>(d);
    return 1;
}

short GEI_BodyToCurves(ENTITY* body, short asBSplines, unsigned char resolution,
                       unsigned char silhouetteMode, Pt3D* from, Pt3D* to, kvoList* edgeCurves,
                       kvoList* silhouetteCurves) {
    if (!body) return 0;
    const short mode = asBSplines ? kGEIConvertBSpline : kGEIConvertACurve;
    SPAtransf xf;
    GEI_GetXForm(body, &xf);
    if (edgeCurves) {
        const std::vector<EDGE*> edges = GEI_EdgesOf(body);
        // One growth of the list for the whole body.
        if (!edges.empty()) edgeCurves->SetIncr(static_cast<long>(edges.size()));
        for (EDGE* edge : edges) {
            EntData* made = nullptr;
            // An edge that cannot be converted is left out without ending the walk, so the list
            // may be shorter than the body's edges and the answer is still 1.
            if (!GEI_ConvertEdge(edge, &xf, mode, resolution, &made) || !made) continue;
            edgeCurves->Add(made);
            if (auto* curve = dynamic_cast<CurveClass*>(made)) {
                ENTITY_LIST faces;
                api_get_faces(edge, faces);
                // The list gives null past its end, so an edge with a single face records 0 as its
                // second face, and one without faces records 0 twice.
                curve->FaceIds(faces[0] ? static_cast<int32_t>(GEI_GetId(faces[0])) : 0,
                               faces[1] ? static_cast<int32_t>(GEI_GetId(faces[1])) : 0);
                curve->EdgeId(static_cast<int32_t>(GEI_GetId(edge)));
            }
        }
    }
    // Silhouettes depend on the view, so both view points are needed as well as a list and a mode
    // other than 0.
    if (silhouetteCurves && silhouetteMode && from && to) {
        ENTITY_LIST faces;
        api_get_faces(body, faces);
        if (faces.count() > 0) silhouetteCurves->SetIncr(faces.count());
        const SPAtransf identity;
        for (int i = 0; i < faces.count(); ++i) {
            auto* face = static_cast<FACE*>(faces[i]);
            const int type = face_surface_type(face);
            if (type == 0) continue;
            // Mode 2 tries each face with a known surface type. The other modes keep to cones
            // (cylinders among them), spheres and tori, and so pass over planes and spline
            // surfaces.
            if (silhouetteMode != 2 && type != CONE_TYPE && type != SPHERE_TYPE &&
                type != TORUS_TYPE)
                continue;
            ENTITY_LIST silhouettes;
            if (!api_silhouette_edges(face, xf, PtPos(*from), PtPos(*to), 0, silhouettes).ok())
                continue;
            for (int j = 0; j < silhouettes.count(); ++j) {
                auto* edge = static_cast<EDGE*>(silhouettes[j]);
                EntData* made = nullptr;
                // The silhouettes already lie in model space.
                SPAtransf none = identity;
                if (GEI_ConvertEdge(edge, &none, mode, resolution, &made) && made) {
                    silhouetteCurves->Add(made);
                    if (auto* curve = dynamic_cast<CurveClass*>(made)) {
                        // A silhouette lies on one face and is no edge of the body, so it carries
                        // that face's id and 0 for the second face and the edge.
                        curve->FaceIds(static_cast<int32_t>(GEI_GetId(face)), 0);
                        curve->EdgeId(0);
                    }
                }
                // The silhouette edges were made for this call and belong to no body, so each is
                // deleted whether or not it became a curve.
                GEI_DeleteObject(edge);
            }
        }
    }
    return 1;
}

short GEI_KVOToCurves(EntData* entity, short asBSplines, unsigned char silhouetteMode, Pt3D* from,
                      Pt3D* to, kvoList* edgeCurves, kvoList* silhouetteCurves) {
    ENTITY* object = GEI_GetEntity(entity);
    if (!object) return 0;
    const short done = GEI_BodyToCurves(object, asBSplines, entity->m_flags.resolution,
                                        silhouetteMode, from, to, edgeCurves, silhouetteCurves);
    // The layer and fonts of the source entity go to everything in the lists, including curves
    // that were there before this call.
    for (kvoList* list : {edgeCurves, silhouetteCurves}) {
        if (!list) continue;
        for (long i = 0; i < list->Qty(); ++i)
            if (auto* curve = static_cast<EntData*>(list->Data(i)))
                ENTU_CopyLayerFonts(entity, curve);
    }
    return done;
}

short GEI_ExplodeEdge(EntData* entity, long edgeId, CurveClass** out) {
    if (out) *out = nullptr;
    if (!entity || !out) return 0;
    ENTITY* object = GEI_GetEntity(entity);
    if (!is_BODY(object)) return 0;
    EDGE* edge = ACISIdToEdge(static_cast<BODY*>(object), edgeId, 0);
    if (!edge) return 0;
    // Converted with its body's placement, as GEI_BodyToCurves converts the body's edges: a
    // moved solid's edge comes out where the solid is.
    SPAtransf xf;
    GEI_GetXForm(object, &xf);
    EntData* made = nullptr;
    if (!GEI_ConvertEdge(edge, &xf, kGEIConvertBSpline, entity->m_flags.resolution, &made) || !made)
        return 0;
    *out = dynamic_cast<CurveClass*>(made);
    // The cast gives null for an entity that is not a curve; nobody else holds it then, so it is
    // deleted here.
    if (!*out) {
        GEI_DeleteCurveEntity(made);
        return 0;
    }
    return 1;
}

short GEI_GetCenterRadius(EDGE* edge, SPAtransf* xf, Pt3D* centre, double* radius, double* angle,
                          Pt3D* normal) {
    const ::curve* geometry = edge ? edge->geometry() : nullptr;
    if (!geometry || geometry->type() != ellipse_type) return 0;
    SPAposition c;
    SPAunit_vector n;
    SPAvector major;
    double ratio = 0.0, start = 0.0, end = 0.0;
    if (!api_get_ellipse_parameters(edge, c, n, major, ratio, start, end).ok()) return 0;
    // Only circles have one radius: a ratio of 0.9999 is off by 1e-4 and refused, one of 0.999999
    // passes.
    if (std::fabs(1.0 - ratio) > 1e-5) return 0;
    const SPAtransf identity;
    const SPAtransf& t = xf ? *xf : identity;
    SPAposition p0, p1;
    API_BEGIN
    p0 = geometry->eval_position(edge->start_param()) * t;
    p1 = geometry->eval_position(edge->end_param()) * t;
    API_END
    if (!result.ok()) return 0;
    if (normal) *normal = UVecPt(n);
    if (centre) *centre = PosPt(c);
    if (radius) *radius = major.len();
    // Ends closer than 1e-4 are taken as a closed circle, which is reported as a full turn and not
    // as the difference of its parameters.
    if (angle) *angle = distance_to_point(p0, p1) >= 1e-4 ? end - start : 360.0;
    return 1;
}

short GEI_EdgeParamToPoint(EntData* entity, long edgeId, double t, Pt3D* out) {
    ENTITY* object = GEI_GetEntity(entity);
    if (!is_BODY(object)) return 0;
    EDGE* edge = ACISIdToEdge(static_cast<BODY*>(object), edgeId, 0);
    if (!edge) return 0;
    // The parameter is a fraction of the edge, with 0 at its start and 1 at its end.
    return EdgeEvalPoint(edge, t, out, nullptr);
}

short GEI_GetDerivatives(EntData* curve, long n, const double* ts, Pt3D* firstDerivs,
                         Pt3D* secondDerivs) {
    EDGE* edge = GEI_FirstEdge(GEI_GetCurveEntity(curve));
    const ::curve* geometry = edge ? edge->geometry() : nullptr;
    if (!geometry) return 0;
    const SPAinterval range = GEI_EdgeInterval(edge);
    API_BEGIN
    for (long i = 0; ts && i < n; ++i) {
        SPAposition p;
        SPAvector d1, d2;
        // Each value in `ts` is a position within the edge's interval, turned into a curve
        // parameter here. Should an evaluation fail, entries already written stay in the arrays
        // and the answer is 0.
        geometry->eval(GEI_IntervalParam(range, ts[i]), p, d1, d2);
        if (firstDerivs) firstDerivs[i] = vec_pt(d1);
        if (secondDerivs) secondDerivs[i] = vec_pt(d2);
    }
    API_END
    return result.ok() ? 1 : 0;
}

// Rebuilds the curve from its control points sent through the matrix. A spline form is made first
// because lines and circles have no control points, and an uneven scale turns a circle into a
// shape that only the spline can follow.
short GEI_ScaleCurve(EntData* curve, Matrix4* m) {
    EDGE* edge = GEI_GetEdge(curve);
    if (!edge || !m) return 0;
    EDGE* spline = nullptr;
    if (!api_edge_to_spline(edge, spline).ok() || !spline) return 0;
    int degree = 0;
    bool rational = false;
    std::vector<SPAposition> pts;
    std::vector<double> weights, knots;
    bool read = false;
    {
        API_BEGIN
        const ::curve* geometry = spline->geometry();
        if (geometry && geometry->type() == intcurve_type) {
            bs3_curve_to_array(static_cast<const intcurve*>(geometry)->cur(), degree, rational, pts,
                               weights, knots);
            read = !pts.empty();
        }
        API_END
        if (!result.ok()) read = false;
    }
    // Points, weights and knots are now in vectors of their own, so the spline edge is no longer
    // needed, whether or not the read succeeded.
    GEI_DeleteObject(spline);
    // Answering 1 for a curve that did not move would leave its defining points scaled and its
    // edge not: nothing changes, and the caller hears so.
    if (!read) return 0;
    for (SPAposition& p : pts)
        p = PtPos(PosPt(p) * *m);
    EDGE* scaled = nullptr;
    // Only the points move; degree, weights and knots are passed on as read, so the new edge keeps
    // the parameterisation of the spline form.
    const outcome r =
        api_mk_ed_int_ctrlpts(degree, rational, false, false, static_cast<int>(pts.size()),
                              pts.data(), rational ? weights.data() : nullptr, 1e-4,
                              static_cast<int>(knots.size()), knots.data(), 1e-4, scaled);
    if (!r.ok() || !scaled) return 0;
    // The curve's old edge is replaced only now that the new one exists, so the failures above
    // leave the curve as it was.
    return GEI_ReplaceObject(curve, scaled);
}

short GEI_CSIToCurves(EntData* entity, short asBSplines, unsigned char silhouettes, Pt3D* eye,
                      Pt3D* reference, kvoList* edges, kvoList* silhouetteCurves) {
    // Without a viewpoint there is no silhouette to see.
    const bool seen = silhouettes && eye && reference;
    // Without a view the list is withheld along with the mode, so GEI_KVOToCurves does not restyle
    // silhouettes already in it.
    return GEI_KVOToCurves(entity, asBSplines, seen ? silhouettes : 0, eye, reference, edges,
                           seen ? silhouetteCurves : nullptr);
}
