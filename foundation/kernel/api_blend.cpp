// Round and chamfer blends of edges on Open CASCADE's fillet and chamfer builders, with the blend
// marks of the two-phase calls.

#include "foundation/kernel/api_blend.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepTools_History.hxx>
#include <BRep_Tool.hxx>
#include <ChFi3d.hxx>
#include <Extrema_ExtPC.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Curve.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Vec.hxx>

#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/attrib.h"
#include "foundation/kernel/bracket.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/occ_blend_cut.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_face_blend.h"
#include "foundation/kernel/occ_history.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/topology.h"

using namespace kernel;

namespace {

// Round and chamfer go through run_blends, ellipse through cut_elliptical_round. The kind decides
// how a blend's two numbers are read: as start and end radius, as the ranges on the two faces, or
// as the ranges of an elliptical section.
enum class BlendKind { round, chamfer, ellipse };

// One edge's blend: a round from first to second radius, or a chamfer of first (on the edge's
// first face) and second range.
struct Blend {
    EDGE* edge = nullptr;
    BlendKind kind = BlendKind::round;
    double first = 0, second = 0;
    FACE* face = nullptr; // a chamfer's first range lies on it when it is one of the edge's
    // When this is filled, run_blends takes the radii from it and ignores first and second.
    std::vector<std::pair<gp_Pnt, double>> law; // radii at model-space points of the chain
};

// The mark the set_ calls leave on an edge until it is fixed.
class ATTRIB_BLEND_MARK : public ATTRIB_SYS {
public:
    // The type number is registered on the first call and kept in the static, so later calls give
    // the same number. mark_of looks marks up by it, which is what makes its cast sound.
    static int type() {
        static const int t = register_entity_type("blend_mark");
        return t;
    }
    ATTRIB_BLEND_MARK(ENTITY* owner, BlendKind kind, double first, double second,
                      std::vector<std::pair<gp_Pnt, double>> law = {})
        : ATTRIB_SYS(owner), kind_(kind), first_(first), second_(second), law_(std::move(law)) {}
    int identity(int level = 0) const override {
        return derived_identity<ATTRIB_SYS>(this, level, type(), 3);
    }
    const char* type_name() const override { return "blend_mark"; }
    // The copy starts without an owner but takes the kind, both numbers and the whole law, so it
    // can be fixed just like the mark it came from.
    ATTRIB* make_copy() const override {
        return new ATTRIB_BLEND_MARK(nullptr, kind_, first_, second_, law_);
    }
    // These hold the same values as the fields of Blend, which api_fix_blends fills from them.
    // With a law present, first_ and second_ are its smallest and largest radius, not the radii at
    // the two ends.
    BlendKind kind_;
    double first_, second_;
    std::vector<std::pair<gp_Pnt, double>> law_;
};

ATTRIB_BLEND_MARK* mark_of(const EDGE* edge) {
    return static_cast<ATTRIB_BLEND_MARK*>(find_leaf_attrib(edge, ATTRIB_BLEND_MARK::type()));
}

// Refuses NaN and infinities as well as lengths at or below the session's SPAresabs. If SPAresabs
// is 1e-6, for instance, a radius of 1e-7 is turned down although it is above zero.
bool positive(double v) {
    return std::isfinite(v) && v > SPAresabs;
}

// The common body of the edges; raises for an empty list, a non-edge or edges of two bodies.
BodyRep* edges_rep(const std::vector<EDGE*>& edges) {
    if (edges.empty()) fail(NULL_ARGUMENT, "no edges to blend");
    BodyRep* rep = nullptr;
    for (EDGE* e : edges) {
        require_entity(e);
        if (!is_EDGE(e)) fail(WRONG_ENTITY_TYPE, "not an edge", e);
        BodyRep* r = EntityAccess::rep(e);
        if (!r || (rep && r != rep)) fail(BAD_ARGUMENT, "the edges are not of one body");
        rep = r;
        if (!slot_of(e)) fail(DELETED_ENTITY, "a stale edge", e);
    }
    return rep;
}

// The whole list is checked before anything is returned, so a bad entry raises before a caller has
// touched the good ones. The order of the list is kept, and an empty list gives an empty vector
// rather than an error.
std::vector<EDGE*> edges_of(const ENTITY_LIST& list) {
    std::vector<EDGE*> out;
    for (int i = 0; i < list.count(); ++i) {
        ENTITY* e = list[i];
        if (!e) fail(NULL_ARGUMENT, "a null entry in the edge list");
        if (!is_EDGE(e)) fail(WRONG_ENTITY_TYPE, "not an edge", e);
        out.push_back(static_cast<EDGE*>(e));
    }
    return out;
}

// The builder's tolerances follow the session's when a retry has loosened them.
template <class Builder> void loosen(Builder& b) {
    const double abs = SPAresabs, fit = SPAresfit;
    // At ordinary tolerances the builder keeps its own settings. Beyond them, the maxima make sure
    // a value is only ever raised: with SPAresabs at 1e-3 and SPAresfit at 1e-4, the two spatial
    // tolerances become 1e-3 while the last argument stays at 1e-3.
    if (abs <= 1e-4 && fit <= 1e-3) return;
    b.SetParams(1e-2, std::max(1e-4, abs), 1e-5, std::max(1e-4, abs), 1e-5, std::max(1e-3, fit));
}

// Where an edge lies: its underlying curve with location, and three points on it. The curve
// pointer is not owning. It stays valid because the shapes that blend_history compares are alive
// while the places are in use.
struct Place {
    const Geom_Curve* curve = nullptr;
    TopLoc_Location at;
    gp_Pnt a, b, mid;
    bool ok = false;
};

Place place_of(const TopoDS_Edge& e) {
    Place p;
    // A degenerated edge, such as the pole of a sphere, and an edge without a 3D curve give ok =
    // false, which keeps them out of the matching.
    if (BRep_Tool::Degenerated(e)) return p;
    double f = 0, l = 0;
    const Handle(Geom_Curve) c = BRep_Tool::Curve(e, p.at, f, l);
    if (c.IsNull()) return p;
    p.curve = c.get();
    BRepAdaptor_Curve ac(e);
    p.a = ac.Value(ac.FirstParameter());
    p.b = ac.Value(ac.LastParameter());
    p.mid = ac.Value(0.5 * (ac.FirstParameter() + ac.LastParameter()));
    p.ok = true;
    return p;
}

// The history of one builder's step. The builders rebuild edges they leave in place or only
// shorten (the edges of trimmed faces) and report them deleted or not at all: such an edge is
// followed to the result edge on its curve or on its place, so that it keeps its entity.
template <class Builder>
Handle(BRepTools_History)
    blend_history(Builder& algo, const TopoDS_Shape& input, const TopoDS_Shape& result) {
    // This works in two passes. The first records what the builder reports, notes which result
    // edges are accounted for and collects the unexplained input edges in lost. The second matches
    // those with result edges still free. The first must be complete before the second starts, or
    // a lost edge could claim a result edge that belongs to another one. New faces are not
    // recorded as generated here.
    Handle(BRepTools_History) h = new BRepTools_History;
    TopTools_IndexedMapOfShape after;
    TopExp::MapShapes(result, TopAbs_EDGE, after);
    // One flag for each edge of the result, at its map index minus one, since OCC's indexed maps
    // count from 1. A set flag means that an input edge already continues as this result edge.
    std::vector<bool> taken(static_cast<size_t>(after.Extent()), false);
    std::vector<TopoDS_Shape> lost;
    for (TopAbs_ShapeEnum type : {TopAbs_VERTEX, TopAbs_EDGE, TopAbs_FACE}) {
        TopTools_IndexedMapOfShape before;
        TopExp::MapShapes(input, type, before);
        for (int i = 1; i <= before.Extent(); ++i) {
            const TopoDS_Shape& s = before(i);
            const bool deleted = algo.IsDeleted(s);
            const TopTools_ListOfShape& mods = algo.Modified(s);
            // For an edge reported as deleted, the list of modified shapes is ignored; the edge
            // goes to lost and gets its chance in the matching below.
            if (!deleted) {
                for (const TopoDS_Shape& m : mods) {
                    h->AddModified(s, m);
                    if (type == TopAbs_EDGE && after.FindIndex(m) > 0)
                        taken[static_cast<size_t>(after.FindIndex(m) - 1)] = true;
                }
            }
            // Vertices and faces are taken at the builder's word. Only edges get the second look
            // by geometry.
            if (type != TopAbs_EDGE) {
                if (deleted) h->Remove(s);
                continue;
            }
            const int j = after.FindIndex(s);
            // The edge is in the result unchanged, so it needs no history entry, but its place
            // must be marked as taken. An edge neither deleted nor modified that is also absent
            // from the result falls through to lost.
            if (!deleted && mods.IsEmpty() && j > 0) {
                taken[static_cast<size_t>(j - 1)] = true;
            } else if (deleted || mods.IsEmpty()) {
                lost.push_back(s);
            }
        }
    }
    std::vector<Place> places(taken.size());
    for (size_t k = 0; k < places.size(); ++k) {
        // Only free result edges are measured. Taken ones keep the default ok = false.
        if (!taken[k]) places[k] = place_of(TopoDS::Edge(after(static_cast<int>(k) + 1)));
    }
    const double tol = 1e-7;
    for (const TopoDS_Shape& s : lost) {
        const Place p = place_of(TopoDS::Edge(s));
        // Zero means no match; otherwise this is the 1-based index in the result map. The search
        // stops at the first fit, and a result edge once matched is not given out again.
        int match = 0;
        for (size_t k = 0; p.ok && k < places.size() && !match; ++k) {
            const Place& q = places[k];
            if (taken[k] || !q.ok) continue;
            // The same curve object at the same location finds an edge that was only shortened,
            // whose end points have moved. The test by place finds an edge rebuilt on a new curve
            // object, whichever way it runs. The midpoint is needed there: two half circles that
            // make up one circle share both ends and differ only in the middle.
            const bool sameCurve = q.curve == p.curve && q.at.IsEqual(p.at);
            const bool samePlace = ((p.a.Distance(q.a) < tol && p.b.Distance(q.b) < tol) ||
                                    (p.a.Distance(q.b) < tol && p.b.Distance(q.a) < tol)) &&
                                   p.mid.Distance(q.mid) < tol;
            if (sameCurve || samePlace) match = static_cast<int>(k) + 1;
        }
        if (match) {
            taken[static_cast<size_t>(match - 1)] = true;
            h->AddModified(s, after(match));
        } else if (algo.IsDeleted(s)) {
            // Reached only when the builder calls the edge deleted and nothing in the result fits
            // it. An unmatched edge that was not reported as deleted gets no history entry at all.
            h->Remove(s);
        }
    }
    return h;
}

// The law's points as (relative parameter, radius) pairs on contour ic of the builder: each
// point is placed on the nearest edge of the contour and measured along the contour by arc
// length. The ends are always given; a closed contour ends with the radius it starts with.
TColgp_Array1OfPnt2d spine_law(const BRepFilletAPI_MakeFillet& fillet, int ic,
                               const std::vector<std::pair<gp_Pnt, double>>& law,
                               const gp_Trsf& toBare) {
    // before[j] is the length of the contour ahead of its edge j + 1, so before[0] is 0 and the
    // last entry is the total. With edges of length 4 and 6 it holds 0, 4, 10.
    const int n = fillet.NbEdges(ic);
    std::vector<double> before(static_cast<size_t>(n) + 1, 0.0);
    std::vector<BRepAdaptor_Curve> curves;
    for (int j = 1; j <= n; ++j) {
        curves.emplace_back(fillet.Edge(ic, j));
        const BRepAdaptor_Curve& c = curves.back();
        before[static_cast<size_t>(j)] =
            before[static_cast<size_t>(j) - 1] +
            GCPnts_AbscissaPoint::Length(c, c.FirstParameter(), c.LastParameter());
    }
    const double total = before.back();
    // Written as a negated comparison so that a NaN length fails too. The divisions by total below
    // depend on it.
    if (!(total > 0)) fail(ALGORITHM_FAILED, "the blend's contour has no length");
    std::vector<std::pair<double, double>> pairs;
    for (const auto& [model, radius] : law) {
        // The law is kept in model space, whereas the builder works on the body without its
        // location, so the point must be moved before distances mean anything.
        const gp_Pnt p = model.Transformed(toBare);
        double best = 1e300, at = 0;
        for (int j = 0; j < n; ++j) {
            const BRepAdaptor_Curve& c = curves[static_cast<size_t>(j)];
            // The search gives points where the line to p is perpendicular to the curve. There may
            // be several or none, so the nearest one over all edges of the contour is kept,
            // compared by squared distance.
            Extrema_ExtPC ext(p, c);
            if (!ext.IsDone()) continue;
            for (int k = 1; k <= ext.NbExt(); ++k) {
                if (ext.SquareDistance(k) >= best) continue;
                best = ext.SquareDistance(k);
                const double u = ext.Point(k).Parameter();
                const double len =
                    before[static_cast<size_t>(j) + 1] - before[static_cast<size_t>(j)];
                // Length is measured in the curve's own direction, which ignores the edge's
                // orientation, so a reversed edge needs the length counted from its other end.
                // Take contour edges of length 4 and 6, the second reversed, and a point 1.5 from
                // its curve's start: s becomes 6 - 1.5 = 4.5, and the parameter is (4 + 4.5) / 10
                // = 0.85.
                double s = GCPnts_AbscissaPoint::Length(c, c.FirstParameter(), u);
                if (fillet.Edge(ic, j + 1).Orientation() == TopAbs_REVERSED) s = len - s;
                at = (before[static_cast<size_t>(j)] + s) / total;
            }
            // The ends of the curve, which the extremum search may leave out.
            for (double u : {c.FirstParameter(), c.LastParameter()}) {
                const double d = c.Value(u).SquareDistance(p);
                if (d >= best) continue;
                best = d;
                const double len =
                    before[static_cast<size_t>(j) + 1] - before[static_cast<size_t>(j)];
                double s = u == c.FirstParameter() ? 0.0 : len;
                if (fillet.Edge(ic, j + 1).Orientation() == TopAbs_REVERSED) s = len - s;
                at = (before[static_cast<size_t>(j)] + s) / total;
            }
        }
        pairs.emplace_back(std::clamp(at, 0.0, 1.0), radius);
    }
    // The sort is stable, so of points that fall on the same parameter the one given first in the
    // law stays first, and it is the one kept below.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Drops points within 1e-6 of the last one kept, which leaves strictly increasing parameters.
    // Then the ends are filled in: a single radius 2 at 0.4 on an open contour becomes (0, 2),
    // (0.4, 2), (1, 2).
    std::vector<std::pair<double, double>> kept;
    for (const auto& q : pairs)
        if (kept.empty() || q.first - kept.back().first > 1e-6) kept.push_back(q);
    if (kept.empty()) fail(BAD_ARGUMENT, "the blend's law has no radius");
    if (kept.front().first > 1e-6) kept.insert(kept.begin(), {0.0, kept.front().second});
    // Snaps a first parameter that is merely close to 0 onto it exactly. The last one is treated
    // the same way at 1 below.
    kept.front().first = 0.0;
    if (fillet.Closed(ic)) {
        // On a closed contour the start and the end are one point, so a radius given near 1 is
        // overwritten by the one at 0. Otherwise the blend would meet itself with two different
        // radii.
        if (1.0 - kept.back().first > 1e-6)
            kept.emplace_back(1.0, kept.front().second);
        else
            kept.back() = {1.0, kept.front().second};
    } else if (1.0 - kept.back().first > 1e-6) {
        kept.emplace_back(1.0, kept.back().second);
    } else {
        kept.back().first = 1.0;
    }
    TColgp_Array1OfPnt2d out(1, static_cast<int>(kept.size()));
    for (size_t i = 0; i < kept.size(); ++i)
        out.SetValue(static_cast<int>(i) + 1, gp_Pnt2d(kept[i].first, kept[i].second));
    return out;
}

// Runs one builder over the blends (all of one kind and one body) and installs its result; with
// `into`, the body stays and the result becomes a new body that carries copies of its attributes.
void run_blends(const char* name, const std::vector<Blend>& blends, BODY** into = nullptr) {
    // The builder runs on the body's shape without its location, and the result gets the location
    // back at the end. The edge shapes from the slots are handed to the builder in that same
    // frame. The body is changed only by install, after the builder has succeeded and its result
    // has been found not null.
    std::vector<EDGE*> edges;
    for (const Blend& b : blends)
        edges.push_back(b.edge);
    BodyRep* rep = edges_rep(edges);
    const TopLoc_Location at = rep->state.shape.Location();
    const TopoDS_Shape bare = rep->state.shape.Located(TopLoc_Location());
    ShapeHistory history;
    // The history has to start from the very shape the builder is given, because its steps are
    // keyed by the sub-shapes of that input.
    history.add_input(bare);
    TopoDS_Shape result;
    // Looking at the first blend is enough because callers pass blends of one kind. Any kind other
    // than round ends up in the chamfer branch, so elliptical blends must be sent elsewhere first,
    // as api_fix_blends does.
    if (blends.front().kind == BlendKind::round) {
        BRepFilletAPI_MakeFillet fillet(bare);
        loosen(fillet);
        for (const Blend& b : blends) {
            const TopoDS_Edge e = TopoDS::Edge(slot_of(b.edge)->shape);
            // An edge with a law is skipped when an earlier one has already brought its chain in,
            // so the first law met governs the contour. Marks set by one api_set_abh_blends call
            // carry the same law on each edge, so it does not matter which comes first. Without a
            // law, two different radii go to the builder as start and end radius.
            if (!b.law.empty()) {
                // The builder takes the whole tangent chain as one contour with one law.
                if (fillet.Contour(e) > 0) continue;
                // The edge is added without a radius first, because the contour, and with it the
                // lengths that spine_law measures, exists only after Add.
                fillet.Add(e);
                const int ic = fillet.Contour(e);
                if (ic <= 0) fail(ALGORITHM_FAILED, "the edge gave no contour", b.edge);
                fillet.SetRadius(spine_law(fillet, ic, b.law, at.Inverted().Transformation()), ic,
                                 1);
            } else if (b.first == b.second)
                fillet.Add(b.first, e);
            else
                fillet.Add(b.first, b.second, e);
        }
        poll_interrupt(name);
        fillet.Build();
        require_done(fillet, "blend");
        result = fillet.Shape();
        // Must run while the builder is still in scope, since the history is read from the builder
        // itself.
        history.step(blend_history(fillet, bare, result));
    } else {
        BRepFilletAPI_MakeChamfer chamfer(bare);
        for (const Blend& b : blends) {
            const TopoDS_Edge e = TopoDS::Edge(slot_of(b.edge)->shape);
            // Equal ranges look the same from both faces, so no face has to be picked.
            if (b.first == b.second) {
                chamfer.Add(b.first, e);
                continue;
            }
            ENTITY_LIST faces;
            check_outcome(api_get_faces(b.edge, faces));
            if (faces.count() < 1) fail(BAD_ARGUMENT, "the edge has no face to chamfer", b.edge);
            // The first range goes to the requested face only if that face borders this edge. One
            // face may be passed for a whole list of edges, and for those that do not touch it the
            // edge's first face is used instead.
            ENTITY* left = faces[0];
            if (b.face && faces.lookup(b.face) >= 0) left = b.face;
            const Slot* f = slot_of(left);
            if (!f) fail(DELETED_ENTITY, "a stale face", left);
            chamfer.Add(b.first, b.second, e, TopoDS::Face(f->shape));
        }
        poll_interrupt(name);
        chamfer.Build();
        require_done(chamfer, "chamfer");
        result = chamfer.Shape();
        history.step(blend_history(chamfer, bare, result));
    }
    if (result.IsNull()) fail(ALGORITHM_FAILED, "the blend gave no shape");
    if (!into) {
        install(*rep, result.Located(at), history, {Source{rep, Role::target}});
        return;
    }
    // In the copying mode the source is listed as kept rather than as target, and the result goes
    // into a new body. The body's transform and attributes have to be carried over by hand here,
    // and the caller's pointer is set only once all that is done.
    BODY* made = create_body(result.Located(at), &history, {Source{rep, Role::kept}});
    BodyRep* out = rep_of(made);
    out->state.transf = rep->state.transf;
    out->state.has_transf = rep->state.has_transf;
    for (ATTRIB* a : EntityAccess::attribs(rep->body))
        a->copy_owner(made);
    *into = made;
}

void set_marks(const ENTITY_LIST& list, BlendKind kind, double first, double second,
               const std::vector<std::pair<gp_Pnt, double>>& law = {}) {
    // An edge holds at most one of these marks: an old one is taken off before the new one goes
    // on, so the last call wins. The new mark attaches itself to the edge through its constructor,
    // which is why its pointer is not kept. An empty list marks nothing and raises no error.
    for (EDGE* e : edges_of(list)) {
        require_entity(e);
        if (ATTRIB_BLEND_MARK* old = mark_of(e)) old->lose();
        new ATTRIB_BLEND_MARK(e, kind, first, second, law);
    }
}

void no_setbacks(double start, double end) {
    // The comparison is exact, so even a tiny setback is refused, and a NaN is as well.
    if (start != 0.0 || end != 0.0) fail(NOT_SUPPORTED, "blend setbacks are not supported");
}

} // namespace

outcome api_blend_edges(int count, EDGE* edges[], double radius) {
    ENTITY_LIST list;
    // A null array or a count of zero or less leaves the list empty, and the overload for lists
    // then reports that there is nothing to blend.
    for (int i = 0; edges && i < count; ++i) {
        if (!edges[i]) return outcome(NULL_ARGUMENT, "a null edge to blend");
        list.add(edges[i]);
    }
    return api_blend_edges(list, radius);
}

outcome api_blend_edges(const ENTITY_LIST& list, double radius) {
    return run_api("api_blend_edges", [&] {
        if (!positive(radius)) fail(BAD_ARGUMENT, "the blend radius is not above 0");
        std::vector<Blend> blends;
        // Equal first and second radii make run_blends use the builder's constant-radius form.
        for (EDGE* e : edges_of(list))
            blends.push_back({e, BlendKind::round, radius, radius});
        if (blends.empty()) fail(NULL_ARGUMENT, "no edges to blend");
        run_blends("api_blend_edges", blends);
    });
}

outcome api_blend_edges_copy(const ENTITY_LIST& list, double radius, BODY*& result) {
    BODY* made = nullptr;
    const outcome r = run_api("api_blend_edges_copy", [&] {
        if (!positive(radius)) fail(BAD_ARGUMENT, "the blend radius is not above 0");
        std::vector<Blend> blends;
        for (EDGE* e : edges_of(list))
            blends.push_back({e, BlendKind::round, radius, radius});
        if (blends.empty()) fail(NULL_ARGUMENT, "no edges to blend");
        run_blends("api_blend_edges_copy", blends, &made);
    });
    // The caller's pointer is written only on success; after a failure it keeps its old value. The
    // result is gathered in a local for that reason.
    if (r.ok()) result = made;
    return r;
}

outcome api_chamfer_edges_copy(const ENTITY_LIST& list, double left, double right, BODY*& result) {
    BODY* made = nullptr;
    const outcome r = run_api("api_chamfer_edges_copy", [&] {
        // A finite negative second range stands for "same as the first": left 2 with right -1
        // gives a 2 by 2 chamfer. Zero, NaN and minus infinity are not replaced and fail the check
        // that follows.
        if (right < 0.0 && std::isfinite(right)) right = left;
        if (!positive(left) || !positive(right))
            fail(BAD_ARGUMENT, "the chamfer ranges are not above 0");
        std::vector<Blend> blends;
        // No face is passed on, so with unequal ranges left is measured on the first face that
        // api_get_faces lists for the edge.
        for (EDGE* e : edges_of(list))
            blends.push_back({e, BlendKind::chamfer, left, right});
        if (blends.empty()) fail(NULL_ARGUMENT, "no edges to chamfer");
        run_blends("api_chamfer_edges_copy", blends, &made);
    });
    if (r.ok()) result = made;
    return r;
}

outcome api_chamfer_edges(const ENTITY_LIST& list, double left, double right, FACE* left_face) {
    return run_api("api_chamfer_edges", [&] {
        if (right < 0.0 && std::isfinite(right)) right = left;
        if (!positive(left) || !positive(right))
            fail(BAD_ARGUMENT, "the chamfer ranges are not above 0");
        std::vector<Blend> blends;
        // left_face may be null. It matters only when the ranges differ, and run_blends checks for
        // each edge whether it is one of its faces.
        for (EDGE* e : edges_of(list))
            blends.push_back({e, BlendKind::chamfer, left, right, left_face});
        if (blends.empty()) fail(NULL_ARGUMENT, "no edges to chamfer");
        run_blends("api_chamfer_edges", blends);
    });
}

outcome api_set_const_rounds(const ENTITY_LIST& edges, double radius, double start_setback,
                             double end_setback) {
    return run_api("api_set_const_rounds", [&] {
        if (!positive(radius)) fail(BAD_ARGUMENT, "the blend radius is not above 0");
        // Tested before set_marks, so a refused setback leaves the marks already on the edges as
        // they were.
        no_setbacks(start_setback, end_setback);
        set_marks(edges, BlendKind::round, radius, radius);
    });
}

outcome api_set_var_rounds(const ENTITY_LIST& edges, double start_radius, double end_radius) {
    return run_api("api_set_var_rounds", [&] {
        if (!positive(start_radius) || !positive(end_radius))
            fail(BAD_ARGUMENT, "the blend radii are not above 0");
        // The radii are stored without a law, so it is the builder that turns them into a start
        // and an end when the mark is fixed.
        set_marks(edges, BlendKind::round, start_radius, end_radius);
    });
}

outcome api_set_const_chamfers(const ENTITY_LIST& edges, double left, double right,
                               double start_setback, double end_setback) {
    return run_api("api_set_const_chamfers", [&] {
        if (right < 0.0 && std::isfinite(right)) right = left;
        if (!positive(left) || !positive(right))
            fail(BAD_ARGUMENT, "the chamfer ranges are not above 0");
        no_setbacks(start_setback, end_setback);
        // The mark has no field for a face. When unequal ranges are fixed later, left therefore
        // lies on the edge's first face.
        set_marks(edges, BlendKind::chamfer, left, right);
    });
}

outcome api_blend_graph(EDGE* from, ENTITY_LIST& graph) {
    ENTITY_LIST found;
    const outcome r = run_api("api_blend_graph", [&] {
        require_entity(from);
        if (!is_EDGE(from)) fail(WRONG_ENTITY_TYPE, "not an edge", from);
        if (!mark_of(from)) fail(BAD_ARGUMENT, "the edge carries no blend", from);
        BODY* body = EntityAccess::rep(from) ? EntityAccess::rep(from)->body : nullptr;
        ENTITY_LIST all;
        // The search covers the edges of the whole body, or just the given edge when it belongs to
        // no body.
        check_outcome(api_get_edges(body ? static_cast<ENTITY*>(body) : from, all));
        found.add(from);
        // Grow through shared vertices until no marked edge joins.
        for (int i = 0; i < found.count(); ++i) {
            EDGE* e = static_cast<EDGE*>(found[i]);
            for (int j = 0; j < all.count(); ++j) {
                EDGE* o = static_cast<EDGE*>(all[j]);
                if (found.lookup(o) >= 0 || !mark_of(o)) continue;
                if (o->start() == e->start() || o->start() == e->end() || o->end() == e->start() ||
                    o->end() == e->end())
                    found.add(o);
            }
        }
    });
    if (r.ok()) graph.add(found);
    return r;
}

outcome api_fix_blends(const ENTITY_LIST& list) {
    return run_api("api_fix_blends", [&] {
        // A body of the list carries a round between two of its faces; the edges, their marks.
        ENTITY_LIST edges;
        bool rounds = false;
        for (int i = 0; i < list.count(); ++i) {
            // The call has to stand to the left of the ||. The other way round, the first round
            // found would short-circuit the rest and later bodies would not be fixed.
            if (list[i] && is_BODY(list[i]))
                rounds = fix_face_pair_blend(static_cast<BODY*>(list[i])) || rounds;
            else
                edges.add(list[i]);
        }
        // With bodies alone in the list the work is done. Without this return, the check for
        // marked edges below would raise although a round was made.
        if (rounds && edges.count() == 0) return;
        std::vector<Blend> blends;
        for (EDGE* e : edges_of(edges)) {
            require_entity(e);
            const ATTRIB_BLEND_MARK* m = mark_of(e);
            // Unmarked edges are passed over, so a caller may hand in more edges than were marked.
            // Only a list without a single mark, and without a body that was fixed, is an error.
            if (!m) continue;
            if (!blends.empty() && blends.front().kind != m->kind_)
                fail(NOT_SUPPORTED, "rounds and chamfers cannot be fixed together", e);
            // The mark's values are copied, law included, so the blends do not depend on the marks
            // while the topology changes.
            blends.push_back({e, m->kind_, m->first_, m->second_, nullptr, m->law_});
        }
        if (blends.empty()) fail(BAD_ARGUMENT, "no edge of the list carries a blend");
        if (blends.front().kind == BlendKind::ellipse) {
            // Edge by edge: each cut leaves the others' entities in place.
            for (const Blend& b : blends)
                cut_elliptical_round(b.edge, b.first, b.second);
        } else {
            run_blends("api_fix_blends", blends);
        }
        // Marks come off only after the blends have succeeded, so a failure before this point does
        // not reach their removal. Edges used up by the blend have no slot any more and are
        // skipped; those that survive lose their mark, or the next fix would blend them again.
        for (const Blend& b : blends) {
            if (is_EDGE(b.edge) && slot_of(b.edge))
                if (ATTRIB_BLEND_MARK* m = mark_of(b.edge)) m->lose();
        }
    });
}

// A null edge counts as unmarked.
bool blend_marked(const EDGE* edge) {
    return edge && mark_of(edge);
}

outcome api_remove_blend_marks(ENTITY* entity) {
    return run_api("api_remove_blend_marks", [&] {
        require_entity(entity);
        ENTITY_LIST edges;
        if (is_EDGE(entity)) {
            edges.add(entity);
        } else {
            // A body may also carry a pending round between two of its faces, which no edge mark
            // shows, so it is dropped separately.
            if (is_BODY(entity)) lose_face_pair_blend(static_cast<BODY*>(entity));
            check_outcome(api_get_edges(entity, edges));
        }
        for (int i = 0; i < edges.count(); ++i)
            if (ATTRIB_BLEND_MARK* m = mark_of(static_cast<EDGE*>(edges[i]))) m->lose();
    });
}

namespace {

// The unit direction in which the edge leaves vertex v (into the edge); zero when v is not one of
// its ends or the curve has no tangent there.
gp_Vec leaving(const EDGE* e, const VERTEX* v) {
    if (e->start() != v && e->end() != v) return gp_Vec();
    const TopoDS_Shape s = shape_of(e), vs = shape_of(v);
    if (s.IsNull() || vs.IsNull() || s.ShapeType() != TopAbs_EDGE) return gp_Vec();
    BRepAdaptor_Curve c(TopoDS::Edge(s));
    const gp_Pnt at = BRep_Tool::Pnt(TopoDS::Vertex(vs));
    const double t0 = c.FirstParameter(), t1 = c.LastParameter();
    // The end of the curve at the vertex, found by position so orientation cannot mislead.
    const bool atFirst = c.Value(t0).Distance(at) <= c.Value(t1).Distance(at);
    gp_Pnt p;
    gp_Vec d;
    c.D1(atFirst ? t0 : t1, p, d);
    // A vanishing derivative cannot be normalized. The zero vector returned instead is what
    // callers test for by magnitude.
    if (d.Magnitude() < 1e-12) return gp_Vec();
    d.Normalize();
    // At the last parameter the derivative points out of the edge and has to be turned round. On a
    // line running from x = 0 to x = 10, the direction leaving the vertex at 10 is -x.
    return atFirst ? d : -d;
}

} // namespace

outcome api_smooth_edge_seq(EDGE* edge, ENTITY_LIST& chain) {
    ENTITY_LIST found;
    const outcome r = run_api("api_smooth_edge_seq", [&] {
        require_entity(edge);
        if (!is_EDGE(edge)) fail(WRONG_ENTITY_TYPE, "not an edge", edge);
        BodyRep* rep = EntityAccess::rep(edge);
        if (!rep || !slot_of(edge)) fail(DELETED_ENTITY, "a stale edge", edge);
        ENTITY_LIST all;
        check_outcome(api_get_edges(rep->body ? static_cast<ENTITY*>(rep->body) : edge, all));
        // found keeps each edge from being walked twice. Because both walks share it, they cannot
        // claim the same edge, and a closed chain ends when it comes back to the start.
        found.add(edge);
        std::vector<ENTITY*> ahead, behind;
        // Walks from `e` through vertex v, away from e, while one smooth neighbour goes on.
        auto walk = [&](EDGE* e, VERTEX* v, std::vector<ENTITY*>& out) {
            while (v) {
                // The direction of travel on arrival at v. A smooth neighbour must leave v in
                // nearly the same direction.
                const gp_Vec in = -leaving(e, v);
                // The vector is either of unit length or zero, so 0.5 tells the two apart. The
                // neighbour's direction is tested in the same way before Angle, which raises for a
                // zero vector.
                if (in.Magnitude() < 0.5) return;
                EDGE* next = nullptr;
                for (int j = 0; j < all.count() && !next; ++j) {
                    EDGE* o = static_cast<EDGE*>(all[j]);
                    if (o == e || found.lookup(o) >= 0) continue;
                    const gp_Vec out_dir = leaving(o, v);
                    // The limit is 0.01 radians, about 0.57 degrees: a tangent line and arc pass,
                    // while a square corner gives 1.57 and ends the chain. If several neighbours
                    // qualify, the first in the order of the edge list is taken.
                    if (out_dir.Magnitude() > 0.5 && in.Angle(out_dir) < 0.01) next = o;
                }
                if (!next) return;
                found.add(next);
                out.push_back(next);
                // Moves on to the far end of the new edge, whichever way that edge runs.
                v = next->start() == v ? next->end() : next->start();
                e = next;
            }
        };
        walk(edge, edge->end(), ahead);
        // On an edge closed on itself both walks would start from the same vertex, so one is
        // enough.
        if (edge->start() != edge->end()) walk(edge, edge->start(), behind);
        // The order is the given edge, then those beyond its end, then those beyond its start,
        // each group going outward. It is not one run from end to end.
        found.clear();
        found.add(edge);
        for (ENTITY* e : ahead)
            found.add(e);
        for (ENTITY* e : behind)
            found.add(e);
    });
    if (r.ok()) chain.add(found);
    return r;
}

// ---- radius laws

namespace {

void positive_or_fail(double v, const char* what) {
    if (!positive(v)) fail(BAD_ARGUMENT, what);
}

// The unit outward normal of the face at the point of it nearest p (model space).
bool face_normal_near(FACE* face, const gp_Pnt& p, gp_Dir& n) {
    const TopoDS_Shape s = shape_of(face);
    if (s.IsNull() || s.ShapeType() != TopAbs_FACE) return false;
    const TopoDS_Face f = TopoDS::Face(s);
    // The projection is onto the face's whole surface, not its trimmed part, so the nearest point
    // may lie outside the face's boundary. For points on an edge of the face this makes no
    // difference.
    GeomAPI_ProjectPointOnSurf proj(p, BRep_Tool::Surface(f));
    if (!proj.IsDone() || proj.NbPoints() == 0) return false;
    double u = 0, v = 0;
    proj.LowerDistanceParameters(u, v);
    BRepAdaptor_Surface surf(f);
    BRepLProp_SLProps props(surf, u, v, 1, 1e-7);
    if (!props.IsNormalDefined()) return false;
    n = props.Normal();
    // The surface normal does not know about the face's orientation, so it is reversed here to
    // point outward. n is written only when the function goes on to return true.
    if (f.Orientation() == TopAbs_REVERSED) n.Reverse();
    return true;
}

// The angle between the normals of the edge's two faces near p; raises for an edge of one face.
double normal_angle(EDGE* edge, const gp_Pnt& p) {
    ENTITY_LIST faces;
    check_outcome(api_get_faces(edge, faces));
    if (faces.count() < 2) fail(BAD_ARGUMENT, "the edge has not two faces", edge);
    gp_Dir a, b;
    // Only the first two faces listed are compared. The result lies between 0 and pi: 0 where the
    // faces run on smoothly, pi / 2 at the edge of a box. It does not tell a convex edge from a
    // concave one.
    if (!face_normal_near(static_cast<FACE*>(faces[0]), p, a) ||
        !face_normal_near(static_cast<FACE*>(faces[1]), p, b))
        fail(ALGORITHM_FAILED, "no face normal at the edge", edge);
    return a.Angle(b);
}

// The path's edge nearest p.
EDGE* nearest_edge(const blend_path& path, const gp_Pnt& p) {
    EDGE* best = nullptr;
    double d = 1e300;
    for (EDGE* e : path.edges) {
        const TopoDS_Shape s = shape_of(e);
        if (s.IsNull()) continue;
        BRepAdaptor_Curve c(TopoDS::Edge(s));
        Extrema_ExtPC ext(p, c);
        // Starts from the two end points, since the extremum search can miss them or find nothing.
        // Edges without a shape are skipped, and if none is left the result is null.
        double here = std::min(c.Value(c.FirstParameter()).SquareDistance(p),
                               c.Value(c.LastParameter()).SquareDistance(p));
        if (ext.IsDone())
            for (int k = 1; k <= ext.NbExt(); ++k)
                here = std::min(here, ext.SquareDistance(k));
        if (here < d) {
            d = here;
            best = e;
        }
    }
    return best;
}

// What first and second mean depends on the form: radii, a width or the ellipse's ranges. For the
// forms with lists of radii, the caller fills the lists afterwards.
std::unique_ptr<var_radius> make_law(var_radius::form kind, double first, double second) {
    auto r = std::make_unique<var_radius>();
    r->kind = kind;
    r->first = first;
    r->second = second;
    return r;
}

} // namespace

outcome api_make_radius_constant(double radius, std::unique_ptr<var_radius>& out) {
    return run_api("api_make_radius_constant", [&] {
        positive_or_fail(radius, "the blend radius is not above 0");
        out = make_law(var_radius::form::constant, radius, radius);
    });
}

outcome api_make_radius_two_ends(double start, double end, std::unique_ptr<var_radius>& out) {
    return run_api("api_make_radius_two_ends", [&] {
        positive_or_fail(start, "the blend radii are not above 0");
        positive_or_fail(end, "the blend radii are not above 0");
        out = make_law(var_radius::form::two_ends, start, end);
    });
}

outcome api_make_radius_pos_rads(int count, const SPAposition positions[], const double radii[],
                                 std::unique_ptr<var_radius>& out) {
    return run_api("api_make_radius_pos_rads", [&] {
        if (count < 2 || !positions || !radii)
            fail(BAD_ARGUMENT, "a radius law needs two positions or more");
        // The first radius is used here before it is checked, but the loop checks it at once, and
        // the law reaches the caller only after the loop. A failure leaves out as it was.
        auto r = make_law(var_radius::form::positions, radii[0], radii[0]);
        for (int i = 0; i < count; ++i) {
            positive_or_fail(radii[i], "the blend radii are not above 0");
            r->positions.push_back(positions[i]);
            r->radii.push_back(radii[i]);
        }
        out = std::move(r);
    });
}

outcome api_make_radius_param_rads(int count, const double params[], const double radii[],
                                   std::unique_ptr<var_radius>& out) {
    return run_api("api_make_radius_param_rads", [&] {
        // A single radius is enough here, unlike for positions: it makes a law of constant radius.
        if (count < 1 || !params || !radii) fail(BAD_ARGUMENT, "a radius law needs a radius");
        auto r = make_law(var_radius::form::parameters, radii[0], radii[0]);
        for (int i = 0; i < count; ++i) {
            positive_or_fail(radii[i], "the blend radii are not above 0");
            // This must precede the clamp, which would let a NaN through and turn an infinity into
            // an end of the path. Finite values outside the range are accepted and moved to the
            // nearer end, so 1.3 becomes 1.
            if (!std::isfinite(params[i])) fail(BAD_ARGUMENT, "a parameter is not a number");
            r->params.push_back(std::clamp(params[i], 0.0, 1.0));
            r->radii.push_back(radii[i]);
        }
        out = std::move(r);
    });
}

outcome api_make_radius_fixed_width(double width, std::unique_ptr<var_radius>& out) {
    return run_api("api_make_radius_fixed_width", [&] {
        positive_or_fail(width, "the blend width is not above 0");
        // Here first is the width of the blend, not a radius. api_set_abh_blends works out the
        // radii from it once the edges are known.
        out = make_law(var_radius::form::fixed_width, width, width);
    });
}

outcome api_make_radius_rot_ellipse(double first, double second, std::unique_ptr<var_radius>& out) {
    return run_api("api_make_radius_rot_ellipse", [&] {
        positive_or_fail(first, "the ellipse's ranges are not above 0");
        positive_or_fail(second, "the ellipse's ranges are not above 0");
        out = make_law(var_radius::form::ellipse, first, second);
    });
}

SPAposition blend_path::eval(double t) const {
    // An empty path or one without length has no point to give, and the default position is
    // returned instead of an error.
    if (edges.empty() || !(length > 0)) return SPAposition();
    double want = std::clamp(t, 0.0, 1.0) * length;
    for (size_t i = 0; i < edges.size(); ++i) {
        // Walks along the lengths until the wanted distance falls inside an edge. With lengths 3
        // and 5 and t = 0.5, want starts at 4, and the second edge is entered with 1 left. The
        // last edge takes whatever remains, so rounding cannot run past the end.
        if (want > lengths[i] && i + 1 < edges.size()) {
            want -= lengths[i];
            continue;
        }
        const TopoDS_Shape s = shape_of(edges[i]);
        if (s.IsNull()) return SPAposition();
        BRepAdaptor_Curve c(TopoDS::Edge(s));
        // On an edge that the path follows backwards, the distance counts from the curve's far
        // end: 1 along a reversed edge of length 5 is 4 from the curve's start. The inner minimum
        // keeps this from going below zero.
        const double along = reversed[i] ? lengths[i] - std::min(want, lengths[i]) : want;
        GCPnts_AbscissaPoint ap(c, along, c.FirstParameter());
        const gp_Pnt p = c.Value(ap.IsDone() ? ap.Parameter() : c.LastParameter());
        return SPAposition(p.X(), p.Y(), p.Z());
    }
    return SPAposition();
}

outcome api_smooth_edges_to_curve(const ENTITY_LIST& list, blend_path& path) {
    blend_path made;
    const outcome r = run_api("api_smooth_edges_to_curve", [&] {
        std::vector<EDGE*> edges = edges_of(list);
        // Called for its checks alone. It also guarantees at least one edge, which the access to
        // edges[0] below needs.
        edges_rep(edges);
        // Count how often each vertex is met; a free end is met once.
        auto uses = [&](VERTEX* v) {
            int n = 0;
            for (EDGE* e : edges)
                n += (e->start() == v) + (e->end() == v && e->end() != e->start());
            return n;
        };
        size_t first = 0;
        // The chain starts at the first free end found in list order, so the order of the list can
        // decide the direction of the path. If there is no free end, as in a closed loop, it
        // starts with the first edge at its start vertex.
        VERTEX* from = edges[0]->start();
        for (size_t i = 0; i < edges.size(); ++i) {
            if (uses(edges[i]->start()) == 1) {
                first = i, from = edges[i]->start();
                break;
            }
            if (uses(edges[i]->end()) == 1) {
                first = i, from = edges[i]->end();
                break;
            }
        }
        std::vector<bool> used(edges.size(), false);
        size_t at = first;
        while (true) {
            EDGE* e = edges[at];
            used[at] = true;
            // True when the path enters the edge at its end vertex. For edges v1 to v2 and v3 to
            // v2, the path starts at v1, reaches v2 and has to run the second edge backwards to
            // v3.
            const bool back = e->start() != from;
            made.edges.push_back(e);
            made.reversed.push_back(back);
            BRepAdaptor_Curve c(TopoDS::Edge(shape_of(e)));
            made.lengths.push_back(
                GCPnts_AbscissaPoint::Length(c, c.FirstParameter(), c.LastParameter()));
            made.length += made.lengths.back();
            from = back ? e->start() : e->end();
            size_t next = edges.size();
            // Takes the first unused edge that touches the current vertex. Only shared vertices
            // are compared here, not tangents.
            for (size_t j = 0; j < edges.size() && next == edges.size(); ++j)
                if (!used[j] && (edges[j]->start() == from || edges[j]->end() == from)) next = j;
            if (next == edges.size()) break;
            at = next;
        }
        // Edges left over belong to a separate piece or to a branch that the walk did not take.
        if (made.edges.size() != edges.size())
            fail(BAD_ARGUMENT, "the edges do not form one chain");
    });
    if (r.ok()) path = std::move(made);
    return r;
}

outcome api_set_abh_blends(const ENTITY_LIST& edges, const var_radius& radius,
                           const blend_path* given, bool chamfer, double start_setback,
                           double end_setback) {
    return run_api("api_set_abh_blends", [&] {
        no_setbacks(start_setback, end_setback);
        // own lives outside the lambda because path may point to it for the rest of the call. The
        // path is built only when a form asks for it, so constant radii, positions and ellipses
        // also work on edges that form no single chain.
        blend_path own;
        const blend_path* path = given;
        auto need_path = [&]() -> const blend_path& {
            if (!path) {
                check_outcome(api_smooth_edges_to_curve(edges, own));
                path = &own;
            }
            return *path;
        };
        auto at = [](const SPAposition& p) { return gp_Pnt(p.x(), p.y(), p.z()); };
        std::vector<std::pair<gp_Pnt, double>> law;
        switch (radius.kind) {
        // The law stays empty, and the limits lo and hi below both come from radius.first.
        case var_radius::form::constant:
            break;
        case var_radius::form::two_ends: {
            const blend_path& p = need_path();
            law = {{at(p.eval(0.0)), radius.first}, {at(p.eval(1.0)), radius.second}};
            break;
        }
        case var_radius::form::positions:
            for (size_t i = 0; i < radius.positions.size(); ++i)
                law.emplace_back(at(radius.positions[i]), radius.radii[i]);
            break;
        case var_radius::form::parameters: {
            const blend_path& p = need_path();
            for (size_t i = 0; i < radius.params.size(); ++i)
                law.emplace_back(at(p.eval(radius.params[i])), radius.radii[i]);
            break;
        }
        case var_radius::form::ellipse:
            if (chamfer) fail(BAD_ARGUMENT, "a chamfer has no elliptical section");
            // Returns at once because an elliptical section is described by its two ranges, not by
            // a law of radii along the path.
            set_marks(edges, BlendKind::ellipse, radius.first, radius.second);
            return;
        case var_radius::form::fixed_width: {
            // The radius (or chamfer distance) whose chord is the width, sampled along the path
            // from the angle between the face normals.
            const blend_path& p = need_path();
            const int samples = 9;
            for (int i = 0; i < samples; ++i) {
                // The nine samples lie at t = 0, 0.125 and so on up to 1, so both ends are
                // included.
                const gp_Pnt q = at(p.eval(static_cast<double>(i) / (samples - 1)));
                const double phi = normal_angle(nearest_edge(p, q), q);
                // A round of radius r between faces whose normals differ by phi has the chord 2 r
                // sin(phi / 2); a chamfer of distance d on both faces has 2 d cos(phi / 2). For
                // width 2 and phi of 60 degrees, that gives a radius of 2 / (2 * 0.5) = 2 but a
                // chamfer distance of 2 / (2 * 0.866) = 1.155.
                const double half = chamfer ? std::cos(phi / 2) : std::sin(phi / 2);
                // Keeps the division below from blowing up when the sine or cosine is close to
                // zero.
                if (!(half > 1e-6)) fail(BAD_ARGUMENT, "the faces meet tangentially");
                law.emplace_back(q, radius.first / (2 * half));
            }
            break;
        }
        }
        double lo = radius.first, hi = radius.first;
        if (!law.empty()) {
            lo = hi = law.front().second;
            for (const auto& q : law) {
                lo = std::min(lo, q.second);
                hi = std::max(hi, q.second);
                positive_or_fail(q.second, "the blend radii are not above 0");
            }
        }
        // A law whose radii agree to within rounding is stored as a plain constant, which also
        // lets a fixed-width chamfer through when the angle does not change. The limit grows with
        // the radius: 1e-9 up to a radius of 1, and 1e-8 at 10.
        if (hi - lo <= 1e-9 * std::max(1.0, hi)) {
            set_marks(edges, chamfer ? BlendKind::chamfer : BlendKind::round, hi, hi);
            return;
        }
        if (chamfer) fail(NOT_SUPPORTED, "chamfers whose distance varies are not supported");
        // lo and hi only fill the mark's two numbers. The law is not empty here, so it is what
        // decides the radii when the mark is fixed.
        set_marks(edges, BlendKind::round, lo, hi, law);
    });
}

int bl_edge_mid_convex(EDGE* edge) {
    // Zero stands for everything that is neither convex nor concave, and also for an edge with
    // fewer than two faces, a missing shape or an error, since the outcome of run_api is not
    // passed on.
    int kind = 0;
    run_api("bl_edge_mid_convex", [&] {
        require_entity(edge);
        ENTITY_LIST faces;
        check_outcome(api_get_faces(edge, faces));
        if (faces.count() < 2) return;
        const TopoDS_Shape e = shape_of(edge), f1 = shape_of(faces[0]), f2 = shape_of(faces[1]);
        if (e.IsNull() || f1.IsNull() || f2.IsNull()) return;
        switch (ChFi3d::DefineConnectType(TopoDS::Edge(e), TopoDS::Face(f1), TopoDS::Face(f2), 1e-6,
                                          Standard_False)) {
        case ChFiDS_Convex:
            kind = 1;
            break;
        case ChFiDS_Concave:
            kind = 2;
            break;
        default:
            break;
        }
    });
    return kind;
}

outcome api_make_blend_sheet(const ENTITY_LIST& edges, BODY*& sheet) {
    BODY* made = nullptr;
    const outcome r = run_api("api_make_blend_sheet", [&] {
        std::vector<EDGE*> list = edges_of(edges);
        // The body is fetched before the blends are fixed, because the edges may be gone
        // afterwards.
        BODY* body = edges_rep(list)->body;
        ENTITY_LIST before, after;
        check_outcome(api_get_faces(body, before));
        // The edges must already carry marks, or this call raises. It blends the body itself, so
        // the body keeps its new faces in addition to the sheet made from them.
        check_outcome(api_fix_blends(edges));
        check_outcome(api_get_faces(body, after));
        std::vector<FACE*> fresh;
        for (int i = 0; i < after.count(); ++i)
            if (before.lookup(after[i]) < 0) fresh.push_back(static_cast<FACE*>(after[i]));
        if (fresh.empty()) fail(ALGORITHM_FAILED, "the blend made no face");
        check_outcome(api_sheet_from_ff(static_cast<int>(fresh.size()), fresh.data(), made));
    });
    if (r.ok()) sheet = made;
    return r;
}
