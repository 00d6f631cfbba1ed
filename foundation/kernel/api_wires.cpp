// Wire bodies: from edges, from points, united, combined, sliced; and questions about wires.

#include "foundation/kernel/api_wires.h"

#include <cmath>
#include <unordered_set>
#include <vector>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepTools_History.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>

#include "foundation/kernel/edge_shapes.h"
#include "foundation/kernel/journal.h"
#include "foundation/kernel/occ_curve.h"
#include "foundation/kernel/occ_history.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/options.h"

namespace {

using namespace kernel;

// A body with no faces at all counts, so an empty body passes the check in api_unite_wires just as
// a wire body does.
bool has_faces(const BodyRep* rep) {
    return !rep->state.topo->by_kind[K_FACE].empty();
}

// The entity of `nt` (a body's table) an input shape became.
ENTITY* image_entity(const Topology& t, const ShapeHistory& h, const TopoDS_Shape& s, int kind) {
    // The history answers with a list, because one input can have turned into several shapes. The
    // first image that has a slot in the table wins and the others are passed over, so null means
    // that nothing of the input can be found in the new body.
    const std::vector<TopoDS_Shape>* images = h.images(s);
    if (!images) return nullptr;
    for (const TopoDS_Shape& im : *images) {
        const int i = t.find(Key{kind, key_shape(im), {}, 0});
        if (i >= 0) return t.slots[i].entity;
    }
    return nullptr;
}

} // namespace

// The new edges are gathered in `became` and copied to the caller's array only once run_api has
// reported success. A failure at any step, even in the last lookup, therefore leaves both edges[]
// and body as they were.
outcome api_make_ewire(int count, EDGE* edges[], BODY*& body) {
    BODY* made = nullptr;
    std::vector<EDGE*> became;
    const outcome r = run_api("api_make_ewire", [&] {
        if (count < 1 || !edges) fail(BAD_ARGUMENT, "no edges");
        std::vector<BodyRep*> reps;
        std::unordered_set<const ENTITY*> seen;
        for (int i = 0; i < count; ++i) {
            require_edge(edges[i]);
            BodyRep* rep = free_rep(edges[i]);
            if (!rep) fail(NOT_TOP_LEVEL, "the edge belongs to a body", edges[i]);
            // A repeated edge would put its body into the sources twice and delete it twice at the
            // end.
            if (!seen.insert(edges[i]).second) fail(BAD_ARGUMENT, "an edge is given twice");
            reps.push_back(rep);
        }
        BRepBuilderAPI_MakeWire mk;
        for (int i = 0; i < count; ++i) {
            mk.Add(model_edge(edges[i]));
            // Checked after each edge, so that the failure names the edge that did not fit. An
            // edge must touch what is already there: with the chain a-b, c-d, b-c the second edge
            // fails, although the third would have closed the gap.
            if (!mk.IsDone()) fail(ALGORITHM_FAILED, "the edges do not connect", edges[i]);
        }
        const TopoDS_Wire wire = mk.Wire();

        // The wire may have given the edges new vertices (new edges on the same curves).
        ShapeHistory history;
        Handle(BRepTools_History) step = new BRepTools_History;
        std::vector<TopoDS_Shape> out_edges;
        for (TopoDS_Iterator it(wire); it.More(); it.Next())
            out_edges.push_back(it.Value());
        for (int i = 0; i < count; ++i) {
            const TopoDS_Edge in = model_edge(edges[i]);
            history.add_input(in);
            TopLoc_Location li;
            double f, l;
            const Handle(Geom_Curve) ci = BRep_Tool::Curve(in, li, f, l);
            // An edge that got new vertices is another shape but still refers to the same curve
            // object at the same location, so comparing those two finds its counterpart in the
            // wire. The ranges f and l are filled by the calls and play no part in the match.
            for (const TopoDS_Shape& o : out_edges) {
                TopLoc_Location lo;
                const Handle(Geom_Curve) co = BRep_Tool::Curve(TopoDS::Edge(o), lo, f, l);
                if (co == ci && lo.IsEqual(li)) {
                    // An edge the wire took over unchanged stays a plain input of the history;
                    // only a replaced one is recorded as modified.
                    if (!o.IsSame(in)) step->AddModified(in, o);
                    break;
                }
            }
        }
        history.step(step);
        std::vector<Source> sources;
        for (BodyRep* rep : reps)
            sources.push_back(Source{rep, Role::consumed});
        made = create_body(wire, &history, sources);
        const Topology& t = *rep_of(made)->state.topo;
        for (int i = 0; i < count; ++i) {
            // The old edges are the keys of this lookup, so their bodies may be deleted only after
            // the loop. A lost edge thus also fails before anything is deleted.
            auto* e = static_cast<EDGE*>(image_entity(t, history, model_edge(edges[i]), K_EDGE));
            if (!e) fail(ALGORITHM_FAILED, "an edge was lost in the wire");
            became.push_back(e);
        }
        for (BodyRep* rep : reps)
            journal_delete(rep);
    });
    if (r.ok()) {
        body = made;
        for (int i = 0; i < count; ++i)
            edges[i] = became[i];
    }
    return r;
}

namespace kernel {

// Bad input is reported through fail, so callers run this inside run_api. The result is a bare
// vertex for one point and a wire otherwise.
TopoDS_Shape polyline_shape(int count, const SPAposition* points) {
    if (!points || count < 1) fail(BAD_ARGUMENT, "no points");
    for (int i = 0; i < count; ++i) {
        const SPAposition& p = points[i];
        // This has to come before the distance test: a distance that is not a number compares
        // false with SPAresabs and would slip through.
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z())) {
            fail(BAD_ARGUMENT, "a position is not a number");
        }
        if (i > 0 && distance_to_point(points[i - 1], p) <= SPAresabs) {
            fail(BAD_ARGUMENT, "two consecutive points coincide");
        }
    }
    if (count == 1) return BRepBuilderAPI_MakeVertex(to_gp(points[0])).Vertex();
    // A closing point is dropped and the last edge is drawn back to the first vertex instead, so
    // both ends share it. For A, B, C, A this gives n = 3: the edges A-B and B-C from the points,
    // C-A from Close.
    const bool closed = count > 2 && distance_to_point(points[0], points[count - 1]) <= SPAresabs;
    const int n = closed ? count - 1 : count;
    BRepBuilderAPI_MakePolygon poly;
    for (int i = 0; i < n; ++i)
        poly.Add(to_gp(points[i]));
    if (closed) poly.Close();
    if (!poly.IsDone()) fail(ALGORITHM_FAILED, "polyline");
    return poly.Wire();
}

} // namespace kernel

outcome api_make_wire(BODY* in_body, int count, const SPAposition* points, BODY*& body) {
    BODY* made = nullptr;
    const outcome r = run_api("api_make_wire", [&] {
        if (in_body) fail(NOT_SUPPORTED, "appending to a body");
        made = create_body(polyline_shape(count, points));
    });
    if (r.ok()) body = made;
    return r;
}

outcome api_unite_wires(BODY* tool, BODY* blank) {
    return run_api("api_unite_wires", [&] {
        require_body(tool);
        require_body(blank);
        if (tool == blank) fail(BAD_ARGUMENT, "a body cannot be united with itself");
        BodyRep* trep = rep_of(tool);
        BodyRep* brep = rep_of(blank);
        if (has_faces(trep) || has_faces(brep)) fail(WRONG_ENTITY_TYPE, "not a wire body");
        // Blank and tool shapes are held here under their own handles, because install gives the
        // blank's body a new shape while the history still refers to the old one.
        const TopoDS_Shape a = brep->state.shape, b = trep->state.shape;
        BRepAlgoAPI_Fuse fuse;
        TopTools_ListOfShape args, tools;
        args.Append(a);
        tools.Append(b);
        fuse.SetArguments(args);
        fuse.SetTools(tools);
        fuse.SetRunParallel(run_parallel());
        Progress progress("api_unite_wires");
        fuse.Build(progress.start());
        progress.check();
        require_done(fuse, "wire union");
        if (fuse.HasErrors()) fail(ALGORITHM_FAILED, "wire union");
        ShapeHistory history;
        history.add_input(a);
        history.add_input(b);
        history.step(fuse.History());
        // The blank is the target and keeps its identity, while the tool is consumed. Regrouping
        // into wires does not change the edges, so the images recorded by the fuse still match
        // what is installed.
        install(*brep, edges_into_wires(fuse.Shape()), history,
                {Source{brep, Role::target}, Source{trep, Role::consumed}});
        journal_delete(trep);
    });
}

outcome api_combine_body(BODY* tool, BODY* blank) {
    return run_api("api_combine_body", [&] {
        require_body(tool);
        require_body(blank);
        if (tool == blank) fail(BAD_ARGUMENT, "a body cannot be combined with itself");
        BodyRep* trep = rep_of(tool);
        BodyRep* brep = rep_of(blank);
        BRep_Builder b;
        TopoDS_Compound c;
        b.MakeCompound(c);
        // The children are added rather than the two roots, which keeps the result one flat
        // compound, the blank's content first.
        for (const TopoDS_Shape& s : {brep->state.shape, trep->state.shape}) {
            for (TopoDS_Iterator it(s); it.More(); it.Next())
                b.Add(c, it.Value());
        }
        // Nothing is rebuilt, so registering the two inputs is enough and no history step follows.
        ShapeHistory history;
        history.add_input(brep->state.shape);
        history.add_input(trep->state.shape);
        install(*brep, c, history, {Source{brep, Role::target}, Source{trep, Role::consumed}});
        journal_delete(trep);
    });
}

outcome api_planar_slice(BODY* body, const SPAposition& point, const SPAunit_vector& normal,
                         BODY*& slice) {
    BODY* made = nullptr;
    const outcome r = run_api("api_planar_slice", [&] {
        require_body(body);
        const gp_Vec n(normal.x(), normal.y(), normal.z());
        // A unit vector has length 1 and an unset one 0, so 0.5 tells them apart clearly. gp_Dir
        // would throw on a zero vector.
        if (n.Magnitude() < 0.5) fail(BAD_ARGUMENT, "no normal");
        const gp_Pln plane(to_gp(point), gp_Dir(n));
        // Standard_False puts off the computation, so that the parallel setting and the progress
        // range are in place when Build runs.
        BRepAlgoAPI_Section section(body_shape(body), plane, Standard_False);
        section.SetRunParallel(run_parallel());
        Progress progress("api_planar_slice");
        section.Build(progress.start());
        progress.check();
        require_done(section, "planar slice");
        if (section.HasErrors()) fail(ALGORITHM_FAILED, "planar slice");
        made = create_body(edges_into_wires(section.Shape()));
    });
    if (r.ok()) slice = made;
    return r;
}

namespace kernel {

// Joins loose edges into wires where they meet end to end; edges stay as they are.
TopoDS_Shape edges_into_wires(const TopoDS_Shape& shape) {
    Handle(TopTools_HSequenceOfShape) edges = new TopTools_HSequenceOfShape;
    TopTools_IndexedMapOfShape seen;
    for (TopExp_Explorer ex(shape, TopAbs_EDGE); ex.More(); ex.Next()) {
        if (seen.Add(ex.Current())) edges->Append(ex.Current());
    }
    BRep_Builder b;
    TopoDS_Compound c;
    b.MakeCompound(c);
    // Without edges, as when a plane misses the body, `wires` is never created and the compound
    // stays empty but valid.
    if (edges->Length() > 0) {
        Handle(TopTools_HSequenceOfShape) wires;
        // With the shared flag set, edges are joined only where they have a vertex in common; ends
        // that merely lie close together stay apart.
        ShapeAnalysis_FreeBounds::ConnectEdgesToWires(edges, Precision::Confusion(), Standard_True,
                                                      wires);
        for (int i = 1; i <= wires->Length(); ++i)
            b.Add(c, wires->Value(i));
    }
    // Vertices that no edge reaches.
    TopTools_IndexedMapOfShape used;
    TopExp::MapShapes(c, TopAbs_VERTEX, used);
    // The third argument skips vertices that belong to an edge. The map then drops a free vertex
    // that is also an end of one of the wires, or that has been added already.
    for (TopExp_Explorer ex(shape, TopAbs_VERTEX, TopAbs_EDGE); ex.More(); ex.Next()) {
        if (!used.Contains(ex.Current())) {
            used.Add(ex.Current());
            b.Add(c, ex.Current());
        }
    }
    return c;
}

std::vector<TopoDS_Edge> ordered_wire_edges(const WIRE* wire, bool model_space) {
    std::vector<TopoDS_Edge> out;
    const COEDGE* first = wire ? wire->coedge() : nullptr;
    if (!first) return out;
    // From the start of an open wire.
    const COEDGE* c = first;
    // An open wire stops where there is no previous coedge. A closed one stops just before coming
    // round to `first`: in the ring A, B, C with first = A the walk goes C, B and the edges come
    // out as B, C, A.
    while (c->previous() && c->previous() != first)
        c = c->previous();
    const COEDGE* start = c;
    do {
        const EDGE* e = c->edge();
        const TopoDS_Edge be = model_space ? model_edge(e) : body_edge(e);
        // The coedge's sense is combined with the edge's own orientation, so each edge returned
        // runs in the direction of the wire. Coedges whose edge has no shape are left out.
        if (!be.IsNull()) out.push_back(c->sense() == REVERSED ? TopoDS::Edge(be.Reversed()) : be);
        c = c->next();
    } while (c && c != start);
    return out;
}

} // namespace kernel

bool is_closed_wire(const WIRE* wire) {
    // Closedness is read from the wire's slot, not worked out from its ends; a wire without a slot
    // counts as not closed.
    const Slot* s = slot_of(wire);
    return s && s->closed;
}

bool is_planar_wire(const WIRE* wire, SPAposition& centroid, SPAunit_vector& normal) {
    try {
        const std::vector<TopoDS_Edge> edges = ordered_wire_edges(wire, false);
        std::vector<gp_Pnt> pts;
        for (const TopoDS_Edge& e : edges) {
            std::vector<gp_Pnt> some;
            sample_edge(e, 17, some);
            // The samples are turned round for a reversed edge so that all points follow the wire,
            // which the turning sum below depends on.
            if (e.Orientation() == TopAbs_REVERSED) std::reverse(some.begin(), some.end());
            pts.insert(pts.end(), some.begin(), some.end());
        }
        gp_Pln plane;
        if (!plane_of(pts, SPAresabs, plane)) return false;
        // Orient the normal by the way the wire turns: the sum of cross products about the centre.
        gp_XYZ c(0, 0, 0);
        for (const gp_Pnt& p : pts)
            c += p.XYZ();
        // This is the mean of the samples, not a centre weighted by length or area: a short edge
        // sampled as densely as a long one pulls as hard.
        c /= static_cast<double>(pts.size());
        gp_Vec turn(0, 0, 0);
        // A corner sampled by both its edges appears twice in a row and adds nothing, as a vector
        // crossed with itself is zero. For the square (1,1), (-1,1), (-1,-1), (1,-1), back to
        // (1,1), each side adds 2 along +z, 8 in all, so a plane direction of -z would be
        // reversed.
        for (size_t i = 0; i + 1 < pts.size(); ++i)
            turn += gp_Vec(pts[i].XYZ() - c).Crossed(gp_Vec(pts[i + 1].XYZ() - c));
        gp_Dir d = plane.Axis().Direction();
        if (turn.Dot(gp_Vec(d)) < 0.0) d.Reverse();
        centroid = to_spa(gp_Pnt(c));
        normal = SPAunit_vector(d.X(), d.Y(), d.Z());
        return true;
    } catch (const Standard_Failure&) {
        // There is no outcome to carry an error here, so an Open CASCADE exception is answered as
        // "not planar", with centroid and normal untouched.
        return false;
    }
}

outcome api_wire_len(const WIRE* wire, double& length) {
    double total = 0.0;
    const outcome r = run_api("api_wire_len", [&] {
        require_entity(const_cast<WIRE*>(wire));
        if (!is_WIRE(wire)) fail(WRONG_ENTITY_TYPE, "not a wire");
        for (const TopoDS_Edge& e : ordered_wire_edges(wire, false)) {
            BRepAdaptor_Curve ad(e);
            // Lengths are measured along the curves to a tolerance of 1e-9, not from chords. A
            // wire that yields no edges has length 0.
            total += GCPnts_AbscissaPoint::Length(ad, 1e-9);
        }
    });
    if (r.ok()) length = total;
    return r;
}
