// Intersections of edges, splitting edges, faceting curves.

#include "foundation/kernel/api_curve_ops.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_Line.hxx>
#include <IntTools_CommonPrt.hxx>
#include <IntTools_EdgeEdge.hxx>
#include <IntTools_SequenceOfCommonPrts.hxx>
#include <Precision.hxx>

#include "foundation/kernel/curve.h"
#include "foundation/kernel/occ_curve.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/topology.h"

namespace {

using namespace kernel;

// The diagonal of the box around both shapes. An empty box gives 1, so the reach derived from it
// still has a scale.
double box_size(const TopoDS_Shape& a, const TopoDS_Shape& b) {
    Bnd_Box box;
    BRepBndLib::Add(a, box);
    BRepBndLib::Add(b, box);
    return box.IsVoid() ? 1.0 : std::sqrt(box.SquareExtent());
}

// The edge's whole curve: a straight run far past its ends, a periodic curve over one period, any
// other over its whole range.
TopoDS_Edge whole(const TopoDS_Edge& e, double reach) {
    // An edge without a curve, or one whose extended curve makes no edge, is returned unchanged.
    double f = 0, l = 0;
    const Handle(Geom_Curve) g = edge_curve(e, f, l);
    if (g.IsNull()) return e;
    double a = g->FirstParameter(), b = g->LastParameter();
    // A line has no finite range of its own. Its parameter is a length, so `reach` is a true
    // distance past each end.
    if (g->IsKind(STANDARD_TYPE(Geom_Line))) {
        a = f - reach;
        b = l + reach;
    } else if (g->IsPeriodic()) {
        // The period starts at the edge's own start, so the edge's parameters stay within the new
        // range: an arc from 5 to 7 on a circle becomes 5 to about 11.28.
        a = f;
        b = f + g->Period();
    }
    BRepBuilderAPI_MakeEdge mk(g, a, b);
    return mk.IsDone() ? mk.Edge() : e;
}

// The parameter on an edge's own (body-space) curve of a model-space point found at model
// parameter `t`.
double body_param(const EDGE* e, const SPAposition& model_pos, double t) {
    // Without a transform both spaces agree and the parameter is returned as it is. Otherwise the
    // point is taken back to body space and located on the body's curve, with `t` as the starting
    // guess, which matters where the curve passes near the point more than once.
    const SPAtransf xf = transf_of(e);
    if (xf.identity()) return t;
    const curve* g = e->geometry();
    return g ? g->param(model_pos * xf.inverse(), &t) : t;
}

// One meeting point of two edges, with t1 on the first edge and t2 on the second. Both start as
// model-space parameters.
struct Hit {
    SPAposition pos;
    double t1, t2;
};

// Gives one hit for a crossing and two, the ends of the shared stretch, for an overlap, sorted
// along the first edge. No contact gives an empty list and is no error.
std::vector<Hit> intersections(const TopoDS_Edge& ea, const TopoDS_Edge& eb) {
    IntTools_EdgeEdge ee(ea, eb);
    ee.Perform();
    if (!ee.IsDone()) fail(ALGORITHM_FAILED, "curve intersection");
    double f1, l1, f2, l2;
    const Handle(Geom_Curve) ga = edge_curve(ea, f1, l1);
    const Handle(Geom_Curve) gb = edge_curve(eb, f2, l2);
    std::vector<Hit> hits;
    const IntTools_SequenceOfCommonPrts& parts = ee.CommonParts();
    for (int i = 1; i <= parts.Length(); ++i) {
        const IntTools_CommonPrt& cp = parts(i);
        if (cp.Type() == TopAbs_VERTEX) {
            double t1 = 0, t2 = 0;
            t1 = cp.VertexParameter1();
            t2 = cp.VertexParameter2();
            const gp_Pnt pa = ga->Value(t1), pb = gb->Value(t2);
            // The curves may pass a small distance apart within tolerance, so the point is set
            // halfway between them.
            hits.push_back(Hit{to_spa(gp_Pnt(0.5 * (pa.XYZ() + pb.XYZ()))), t1, t2});
        } else if (cp.Type() == TopAbs_EDGE && cp.Ranges2().Length() > 0) {
            double a0, a1, b0, b1;
            cp.Range1(a0, a1);
            cp.Ranges2()(1).Range(b0, b1);
            // Which end of b's range lies at which end of a's.
            const gp_Pnt p0 = ga->Value(a0);
            // The curves may run opposite ways. Let a's overlap be 4 to 10 along x and b run from
            // x = 12 down to x = 4 with parameters 0 to 8, so its range is 2 to 8. b at 2 lies at
            // x = 10, far from a's start, so the hits pair 4 with 8 and 10 with 2.
            const bool same = p0.SquareDistance(gb->Value(b0)) <= p0.SquareDistance(gb->Value(b1));
            hits.push_back(Hit{to_spa(p0), a0, same ? b0 : b1});
            hits.push_back(Hit{to_spa(ga->Value(a1)), a1, same ? b1 : b0});
        }
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) { return x.t1 < y.t1; });
    return hits;
}

} // namespace

// Success with no intersection sets `inters` to null. Otherwise the caller owns the list and
// releases it with delete_curve_curve_ints. A failure leaves `inters` untouched.
outcome api_intersect_curves(EDGE* a, EDGE* b, bool bounded, curve_curve_int*& inters) {
    std::vector<Hit> hits;
    const outcome r = run_api("api_intersect_curves", [&] {
        require_edge(a);
        require_edge(b);
        TopoDS_Edge ea = model_edge(a), eb = model_edge(b);
        double f = 0, l = 0;
        // intersections() evaluates both curves without testing them, so edges lacking one are
        // turned away first.
        if (edge_curve(ea, f, l).IsNull()) fail(WRONG_ENTITY_TYPE, "the edge has no curve", a);
        if (edge_curve(eb, f, l).IsNull()) fail(WRONG_ENTITY_TYPE, "the edge has no curve", b);
        if (!bounded) {
            // Lines are extended well past everything both edges cover: a box diagonal of 5 gives
            // a reach of 51.
            const double reach = 10.0 * box_size(ea, eb) + 1.0;
            ea = whole(ea, reach);
            eb = whole(eb, reach);
        }
        hits = intersections(ea, eb);
        for (Hit& h : hits) {
            // The hits were found on model-space copies; callers expect parameters on the edges'
            // own curves.
            h.t1 = body_param(a, h.pos, h.t1);
            h.t2 = body_param(b, h.pos, h.t2);
        }
    });
    if (r.ok()) {
        curve_curve_int* head = nullptr;
        // Each record is put in front of the list, so going through the hits backwards leaves them
        // in rising order along `a`.
        for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
            auto* rec = new curve_curve_int;
            rec->int_point = it->pos;
            rec->param1 = it->t1;
            rec->param2 = it->t2;
            rec->next = head;
            head = rec;
        }
        inters = head;
    }
    return r;
}

// The next pointer is read before its record is freed. The caller's pointer ends as null, so a
// second call does nothing.
void delete_curve_curve_ints(curve_curve_int*& inters) {
    while (inters) {
        curve_curve_int* next = inters->next;
        delete inters;
        inters = next;
    }
}

namespace {

// Shared by both api_split_curve forms. It turns the points or intersections into sorted, distinct
// parameters on the edge and builds a free edge for each stretch between them. `pieces` is added
// to only when all of them were made.
outcome split_curve(EDGE* edge, const std::vector<SPAposition>& at, EDGE* splitting,
                    ENTITY_LIST& pieces) {
    std::vector<EDGE*> made;
    const outcome r = run_api("api_split_curve", [&] {
        require_edge(edge);
        if (at.empty() && !splitting) fail(NULL_ARGUMENT, "no split point and no splitting curve");
        const curve* g = edge->geometry();
        if (!g) fail(WRONG_ENTITY_TYPE, "the edge has no curve", edge);
        const double s = edge->start_param(), e = edge->end_param();
        // Grows with the parameter range, so a long range does not turn rounding noise into split
        // points: a range of 50 gives 50 times the base value.
        const double eps = Precision::PConfusion() * std::fmax(1.0, e - s);
        const bool closed = edge->closed();
        const double mid = 0.5 * (s + e);
        std::vector<double> ts;
        // Takes one candidate parameter and either stores it, within the edge's range, or drops it
        // silently. Only when no candidate is left does the split fail.
        auto add = [&](double t) {
            if (g->periodic()) {
                const double p = g->param_period();
                // Moves t by whole periods into the one beginning at s. On an arc from 5 to 7 of a
                // circle, a point reported at 0.5 becomes about 6.78 and is found to be on the
                // arc.
                while (t < s - eps)
                    t += p;
                while (t >= s + p - eps)
                    t -= p;
            }
            // On a closed edge its end is its start: the seam.
            if (closed && (std::fabs(t - s) <= eps || std::fabs(t - e) <= eps)) t = s;
            // Splitting an open edge at its end would make a piece of no length.
            if (!closed && (t <= s + eps || t >= e - eps)) return;
            if (t < s - eps || t > e + eps) return;
            ts.push_back(t);
        };
        if (!at.empty()) {
            for (const SPAposition& p : at)
                add(g->param(p, &mid));
        } else {
            require_edge(splitting);
            // Points take precedence: the splitting edge is used only when none were given. The
            // edge to split goes first, so t1 belongs to it, and neither edge is extended, so only
            // real contacts split.
            const std::vector<Hit> hits = intersections(model_edge(edge), model_edge(splitting));
            for (const Hit& h : hits)
                add(body_param(edge, h.pos, h.t1));
        }
        std::sort(ts.begin(), ts.end());
        // Two points closer than eps would leave a piece too short to build. This compares
        // neighbours only, so it needs the sort before it.
        ts.erase(std::unique(ts.begin(), ts.end(),
                             [&](double x, double y) { return std::fabs(x - y) <= eps; }),
                 ts.end());
        if (ts.empty()) fail(BAD_ARGUMENT, "nothing to split: the point is at an end");

        double f = 0, l = 0;
        const Handle(Geom_Curve) c = edge_curve(body_edge(edge), f, l);
        // Makes the piece from a to b. On a closed edge b may exceed the curve's end l; a periodic
        // curve can simply be evaluated there, while any other has to be joined from two parts.
        auto piece = [&](double a, double b) {
            TopoDS_Edge pe;
            if (b <= l + eps || c->IsPeriodic()) {
                BRepBuilderAPI_MakeEdge mk(c, a, b);
                if (!mk.IsDone()) fail(ALGORITHM_FAILED, "a piece of the edge");
                pe = mk.Edge();
            } else {
                // Round the closing point of a closed, non-periodic curve.
                bs3_curve_def head(to_bspline(c, a, l)), tail(to_bspline(c, f, b - (l - f)));
                bs3_curve joined = bs3_curve_connect(&head, &tail, 10.0 * SPAresabs);
                if (!joined) fail(ALGORITHM_FAILED, "the edge does not close");
                // The handle keeps the geometry alive, so the record that held it can be deleted
                // at once.
                const Handle(Geom_BSplineCurve) j = joined->geom;
                delete joined;
                BRepBuilderAPI_MakeEdge mk(j, j->FirstParameter(), j->LastParameter());
                if (!mk.IsDone()) fail(ALGORITHM_FAILED, "a piece of the edge");
                pe = mk.Edge();
            }
            made.push_back(free_edge_from(edge, pe));
        };
        // A closed edge gives as many pieces as split points, the last one running through the
        // seam to the first point. Over a span of 10, points 3 and 7 give 3 to 7 and 7 to 13; a
        // single point at 4 gives one piece, 4 to 14, the same loop opened there.
        if (closed) {
            const double span = e - s;
            for (size_t i = 0; i < ts.size(); ++i) {
                const double a = ts[i];
                const double b = i + 1 < ts.size() ? ts[i + 1] : ts[0] + span;
                piece(a, b);
            }
        } else {
            // An open edge gives one piece more than there are split points.
            double a = s;
            for (double t : ts) {
                piece(a, t);
                a = t;
            }
            piece(a, e);
        }
    });
    if (r.ok()) {
        for (EDGE* p : made)
            pieces.add(p);
    }
    return r;
}

} // namespace

// When both a point and a splitting edge are given, the point decides. With neither, the call
// fails.
outcome api_split_curve(EDGE* edge, const SPAposition* at, EDGE* splitting, ENTITY_LIST& pieces) {
    std::vector<SPAposition> points;
    if (at) points.push_back(*at);
    return split_curve(edge, points, splitting, pieces);
}

// An empty list fails with NULL_ARGUMENT, as no splitting edge can stand in for it.
outcome api_split_curve(EDGE* edge, const std::vector<SPAposition>& at, ENTITY_LIST& pieces) {
    return split_curve(edge, at, nullptr, pieces);
}

// Both arrays need room for max_points entries; `params` may be null. After a failure `count` is 0
// and the arrays' content is not to be used.
outcome api_facet_curve(const curve& crv, double start, double end, double tol, int max_points,
                        int& count, SPAposition* positions, double* params) {
    int written = 0;
    const outcome r = run_api("api_facet_curve", [&] {
        if (!positions) fail(NULL_ARGUMENT, "no room for positions");
        if (max_points < 2) fail(BAD_ARGUMENT, "room for fewer than two points");
        // The negated form also refuses a tolerance that is not a number.
        if (!(tol > 0.0)) fail(BAD_ARGUMENT, "the tolerance must be positive");
        if (!std::isfinite(start) || !std::isfinite(end) || !(end > start)) {
            fail(BAD_ARGUMENT, "the parameter range is empty");
        }
        const Handle(Geom_Curve)& g = geom_of(crv);
        std::vector<double> ts;
        if (g->IsKind(STANDARD_TYPE(Geom_Line))) {
            // The two ends describe a straight line exactly at any tolerance.
            ts = {start, end};
        } else {
            // A damaged curve can lie far beyond the model or fold on itself without end: such a
            // curve is refused, and pieces shorter than a millionth of its size, or than its
            // length shared among eight times the room given, are not divided further, so that
            // the sampling ends within a bounded count.
            double lo[3] = {1e308, 1e308, 1e308}, hi[3] = {-1e308, -1e308, -1e308};
            double length = 0;
            gp_Pnt last;
            // A first pass over 33 evenly spaced points measures the curve's box and approximate
            // length before any adaptive sampling starts.
            for (int i = 0; i <= 32; ++i) {
                const gp_Pnt p = g->Value(start + (end - start) * i / 32.0);
                const double c[3] = {p.X(), p.Y(), p.Z()};
                for (int k = 0; k < 3; ++k) {
                    if (!std::isfinite(c[k])) fail(BAD_ARGUMENT, "the curve is not finite");
                    if (std::fabs(c[k]) > SPAresmax)
                        fail(BAD_ARGUMENT, "the curve lies beyond the modeler's range");
                    lo[k] = std::min(lo[k], c[k]);
                    hi[k] = std::max(hi[k], c[k]);
                }
                if (i > 0) length += p.Distance(last);
                last = p;
            }
            const double size = std::hypot(hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]);
            // With size 10, length 12 and room for 100 points, the limits are 1e-5 and 12 / 800 =
            // 0.015, so 0.015 applies.
            const double shortest = std::max(size * 1e-6, length / (8.0 * max_points));
            GeomAdaptor_Curve ad(g, start, end);
            // Points are placed so that direction turns by at most about 0.8 radians and the chord
            // strays by about `tol` between neighbours, except where the shortest length stops the
            // division.
            GCPnts_TangentialDeflection td(ad, start, end, 0.8, tol, 2, 1e-9, shortest);
            for (int i = 1; i <= td.NbPoints(); ++i)
                ts.push_back(td.Parameter(i));
        }
        // The sampling may yield more points than there is room for; nothing is written past
        // max_points.
        const int n = std::min(static_cast<int>(ts.size()), max_points);
        for (int i = 0; i < n; ++i) {
            // Evaluated on the caller's curve at the chosen parameter, so each position and its
            // parameter belong together.
            positions[i] = crv.eval_position(ts[i]);
            if (params) params[i] = ts[i];
        }
        written = n;
    });
    count = r.ok() ? written : 0;
    return r;
}
