// The check of an entity on Open CASCADE's shape analysis: what it finds wrong with each
// sub-shape is told against the layer's entities of that shape.

#include "foundation/kernel/api_check.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <BRepCheck.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Result.hxx>
#include <BRepCheck_Status.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <Geom_Curve.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>

#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/options.h"

namespace {

using namespace kernel;

const char* kind_name(int kind) {
    switch (kind) {
    case K_LUMP:
        return "lump";
    case K_SHELL:
        return "shell";
    case K_FACE:
        return "face";
    case K_EDGE:
        return "edge";
    case K_VERTEX:
        return "vertex";
    default:
        return "entity";
    }
}

// Adds the printed name of each finding to `what`, parted by commas. One finding can come back for
// several holders, such as an edge with the same trouble in two faces, so text that is already
// there is not added again.
void add_statuses(const BRepCheck_ListOfStatus& list, std::string& what) {
    for (BRepCheck_ListOfStatus::Iterator it(list); it.More(); it.Next()) {
        if (it.Value() == BRepCheck_NoError) continue;
        std::ostringstream text;
        BRepCheck::Print(it.Value(), text);
        std::string s = text.str();
        // The printed text ends with a line break, which would split the one-line report.
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
            s.pop_back();
        if (what.find(s) != std::string::npos) continue;
        if (!what.empty()) what += ", ";
        what += s;
    }
}

// What is wrong with the shape itself and with it as a part of the shapes that hold it; empty
// when nothing is.
std::string problems_of(const BRepCheck_Analyzer& analyzer, const TopoDS_Shape& s) {
    std::string what;
    Handle(BRepCheck_Result) r;
    try {
        r = analyzer.Result(s);
    } catch (const Standard_Failure&) {
        return what; // not analysed on its own
    }
    if (r.IsNull()) return what;
    add_statuses(r->Status(), what);
    // A shape can be sound alone and wrong in its place, as an edge whose curve does not fit one
    // of its faces. Such findings are kept per holding shape, so each holder is visited.
    for (r->InitContextIterator(); r->MoreShapeInContext(); r->NextShapeInContext())
        add_statuses(r->StatusOnShape(), what);
    return what;
}

// Without a report file nothing is written; the caller still collects the entities. `place` counts
// from 1, so the third face gives a line starting "Error: face 3:".
void report_line(std::FILE* report, const char* kind, int place, const std::string& what) {
    if (report) std::fprintf(report, "Error: %s %d: %s\n", kind, place, what.c_str());
}

// Folds the many Open CASCADE statuses into the few numbers of this layer. Several statuses share
// one number, so a wire that is both not closed and badly oriented yields check_not_closed once. A
// status without a case of its own, such as BRepCheck_FreeEdge, becomes check_other.
int status_number(BRepCheck_Status s) {
    switch (s) {
    case BRepCheck_No3DCurve:
    case BRepCheck_NoCurveOnSurface:
    case BRepCheck_NoSurface:
    case BRepCheck_EmptyWire:
        return check_no_geometry;
    case BRepCheck_SelfIntersectingWire:
    case BRepCheck_IntersectingWires:
        return check_self_intersecting;
    case BRepCheck_NotClosed:
    case BRepCheck_InvalidWire:
    case BRepCheck_BadOrientation:
    case BRepCheck_BadOrientationOfSubshape:
        return check_not_closed;
    case BRepCheck_InvalidImbricationOfWires:
    case BRepCheck_EnclosedRegion:
        return check_bad_nesting;
    case BRepCheck_InvalidDegeneratedFlag:
        return check_bad_degenerate;
    case BRepCheck_InvalidRange:
        return check_bad_range;
    case BRepCheck_InvalidCurveOnSurface:
    case BRepCheck_InvalidCurveOnClosedSurface:
    case BRepCheck_InvalidSameRangeFlag:
    case BRepCheck_InvalidSameParameterFlag:
        return check_off_surface;
    case BRepCheck_InvalidPointOnCurve:
    case BRepCheck_InvalidPointOnCurveOnSurface:
    case BRepCheck_InvalidPointOnSurface:
        return check_vertex_off;
    default:
        return check_other;
    }
}

// Keeps each number once, in the order first met; a linear search is enough for so short a list.
void add_numbers(const BRepCheck_ListOfStatus& list, std::vector<int>& statuses) {
    for (BRepCheck_ListOfStatus::Iterator it(list); it.More(); it.Next()) {
        if (it.Value() == BRepCheck_NoError) continue;
        const int n = status_number(it.Value());
        if (std::find(statuses.begin(), statuses.end(), n) == statuses.end()) statuses.push_back(n);
    }
}

// The findings on the shape itself and on it within the shapes that hold it.
void numbers_of(const BRepCheck_Analyzer& analyzer, const TopoDS_Shape& s,
                std::vector<int>& statuses) {
    Handle(BRepCheck_Result) r;
    try {
        r = analyzer.Result(s);
    } catch (const Standard_Failure&) {
        return; // not analysed on its own
    }
    if (r.IsNull()) return;
    add_numbers(r->Status(), statuses);
    for (r->InitContextIterator(); r->MoreShapeInContext(); r->NextShapeInContext())
        add_numbers(r->StatusOnShape(), statuses);
}

// Checks `shape` within `context` (the shape analysed), with what lies under it.
void check_within(const TopoDS_Shape& context, const TopoDS_Shape& shape,
                  std::vector<int>& statuses) {
    // The context decides which findings can appear: an edge's fit to its faces is examined only
    // if those faces belong to the analysed shape.
    const BRepCheck_Analyzer analyzer(context);
    if (analyzer.IsValid(shape)) return;
    numbers_of(analyzer, shape, statuses);
    for (TopAbs_ShapeEnum kind : {TopAbs_WIRE, TopAbs_EDGE, TopAbs_VERTEX}) {
        // The map holds a shared sub-shape once, so a vertex between two edges of a face is asked
        // about a single time.
        TopTools_IndexedMapOfShape under;
        TopExp::MapShapes(shape, kind, under);
        for (int i = 1; i <= under.Extent(); ++i) {
            // MapShapes includes the shape itself when it is of the kind sought. For an edge, the
            // edge map holds that same edge, whose findings were taken above.
            if (!under(i).IsSame(shape)) numbers_of(analyzer, under(i), statuses);
        }
    }
}

void require_kind(ENTITY* entity, int kind, const char* what) {
    // Comes first, so that the kind is read only from an entity that has passed this test.
    require_entity(entity);
    if (kind_of(entity) != kind) fail(WRONG_ENTITY_TYPE, what, entity);
}

} // namespace

// A finding is not a failure: the outcome is ok and the numbers are added to `statuses`. Repeats
// are dropped within one call only, so a list reused for two edges can hold the same number twice.
outcome api_check_edge(EDGE* edge, std::vector<int>& statuses) {
    std::vector<int> found;
    const outcome r = run_api("api_check_edge", [&] {
        require_kind(edge, K_EDGE, "not an edge");
        // The body round the edge, so that the edge is checked in the faces that use it.
        const BodyRep* rep = EntityAccess::rep(edge);
        const TopoDS_Shape shape = shape_of(edge);
        if (!rep || shape.IsNull()) fail(WRONG_ENTITY_TYPE, "nothing to check", edge);
        // The whole body is analysed even for one edge, so the cost grows with the body; only
        // findings on the edge and its vertices are collected.
        check_within(rep->state.shape, shape, found);
    });
    if (r.ok()) statuses.insert(statuses.end(), found.begin(), found.end());
    return r;
}

outcome api_check_face(FACE* face, std::vector<int>& statuses) {
    std::vector<int> found;
    const outcome r = run_api("api_check_face", [&] {
        require_kind(face, K_FACE, "not a face");
        const TopoDS_Shape shape = shape_of(face);
        if (shape.IsNull()) fail(WRONG_ENTITY_TYPE, "nothing to check", face);
        // The face is its own context: its wires, edges and vertices are checked as parts of it,
        // but not against neighbouring faces.
        check_within(shape, shape, found);
    });
    if (r.ok()) statuses.insert(statuses.end(), found.begin(), found.end());
    return r;
}

// Collects the entities at fault in `problems` and still returns ok; a failed outcome means that
// the check could not be made. A sound entity adds nothing to the list or the report.
outcome api_check_entity(ENTITY* entity, ENTITY_LIST& problems, std::FILE* report) {
    return run_api("api_check_entity", [&] {
        require_entity(entity);
        const Topology* t = is_BODY(entity) ? rep_of(static_cast<BODY*>(entity))->state.topo.get()
                                            : topology_of(entity);
        const TopoDS_Shape shape = shape_of(entity);
        if (!t || shape.IsNull()) fail(WRONG_ENTITY_TYPE, "nothing to check", entity);
        const BRepCheck_Analyzer analyzer(shape);
        if (analyzer.IsValid()) return;

        // The entities under the checked one, as the shapes it holds.
        TopTools_IndexedMapOfShape under;
        // Lookups in this map compare the underlying shape and its location but not its
        // orientation, so the shapes looked up below must be placed the same way.
        TopExp::MapShapes(shape, under);
        bool placed = false;
        for (int kind : {K_LUMP, K_SHELL, K_FACE, K_EDGE, K_VERTEX}) {
            int place = 0;
            for (int i : t->by_kind[kind]) {
                // Counted before any slot is passed over, so the number is the entity's place
                // among all of its kind in the topology. Checking only the third face of a body
                // still reports face 3, not face 1.
                ++place;
                const Slot& s = t->slots[size_t(i)];
                if (!s.entity) continue;
                const TopoDS_Shape here = placed_shape(*EntityAccess::rep(s.entity), s);
                // The topology can reach beyond the checked entity, as when one face of a body is
                // checked; anything outside it is left out.
                if (!under.Contains(here)) continue;
                const std::string what = problems_of(analyzer, here);
                if (what.empty()) continue;
                problems.add(s.entity);
                report_line(report, kind_name(kind), place, what);
                placed = true;
            }
        }
        // The analysis failed but no entity could be blamed, for instance when the trouble lies on
        // a wire, which is not among the kinds walked above. The checked entity is then named
        // itself, so an unsound shape never gives an empty list.
        if (!placed) {
            problems.add(entity);
            report_line(report, "entity", 1, "not sound");
        }
    });
}

namespace {

// A stretch of an edge's curve, between two of the parameters it is cut at.
struct Piece {
    Handle(Geom_Curve) curve;
    double a = 0, b = 0;
    // `edge` is the place in the list of edges, `index` the piece's place along that edge from 0,
    // and `count` the number of pieces the edge was cut into.
    int edge = 0, index = 0, count = 0;
    bool closed = false; // the edge's ends meet
};

// Whether two pieces meet where the wire runs on from one to the next: next to each other on one
// edge, the first and last of a closed edge, or the ends of two edges that share a vertex.
bool neighbours(const Piece& p, const Piece& q, const std::vector<TopoDS_Edge>& edges) {
    // With 16 pieces, 4 and 5 are neighbours and 4 and 6 are not; 0 and 15 are neighbours only on
    // a closed edge, where the difference of 15 equals count - 1.
    if (p.edge == q.edge)
        return std::abs(p.index - q.index) == 1 ||
               (p.closed && std::abs(p.index - q.index) == p.count - 1);
    // Across two edges only a first or last piece can touch a shared vertex, so any inner piece
    // rules the pair out before vertices are fetched.
    const bool pEnd = p.index == 0 || p.index == p.count - 1;
    const bool qEnd = q.index == 0 || q.index == q.count - 1;
    if (!pEnd || !qEnd) return false;
    TopoDS_Vertex a0, a1, b0, b1;
    TopExp::Vertices(edges[size_t(p.edge)], a0, a1);
    TopExp::Vertices(edges[size_t(q.edge)], b0, b1);
    // IsSame ignores orientation, which is needed here: the vertex that ends one edge and starts
    // the next is held with opposite orientations.
    return a0.IsSame(b0) || a0.IsSame(b1) || a1.IsSame(b0) || a1.IsSame(b1);
}

} // namespace

// Succeeds when no two pieces come within SPAresabs of each other, apart from neighbours, and
// fails with BAD_ARGUMENT at the first pair that does. A wire body without edges has no pieces and
// passes.
outcome api_check_wire_self_inters(BODY* wire) {
    return run_api("api_check_wire_self_inters", [&] {
        require_body(wire);
        const TopoDS_Shape& shape = rep_of(wire)->state.shape;
        std::vector<TopoDS_Edge> edges;
        for (TopExp_Explorer x(shape, TopAbs_EDGE); x.More(); x.Next())
            edges.push_back(TopoDS::Edge(x.Current()));
        // Each edge cut into pieces short enough that one piece cannot cross itself.
        constexpr int kPieces = 16;
        std::vector<Piece> pieces;
        for (size_t i = 0; i < edges.size(); ++i) {
            // A degenerated edge has no curve in space to compare, so it gives no pieces; the null
            // test below covers other edges without one.
            if (BRep_Tool::Degenerated(edges[i])) continue;
            double a = 0, b = 0;
            Handle(Geom_Curve) c = BRep_Tool::Curve(edges[i], a, b);
            if (c.IsNull()) continue;
            const TopLoc_Location at = edges[i].Location();
            if (!at.IsIdentity())
                c = Handle(Geom_Curve)::DownCast(c->Transformed(at.Transformation()));
            TopoDS_Vertex v0, v1;
            TopExp::Vertices(edges[i], v0, v1);
            // Equal steps in the parameter, not in length. For a range of 0 to 8 each step is 0.5,
            // so piece 3 runs from 1.5 to 2 and piece 4 starts at exactly 2, leaving no gap.
            for (int k = 0; k < kPieces; ++k)
                pieces.push_back({c, a + (b - a) * k / kPieces, a + (b - a) * (k + 1) / kPieces,
                                  int(i), k, kPieces, v0.IsSame(v1)});
        }
        for (size_t i = 0; i < pieces.size(); ++i) {
            // The pairs grow with the square of the pieces: four edges give 64 pieces and up to
            // 2016 pairs. Polling once per outer piece lets a long check be interrupted.
            poll_interrupt("api_check_wire_self_inters");
            for (size_t j = i + 1; j < pieces.size(); ++j) {
                const Piece& p = pieces[i];
                const Piece& q = pieces[j];
                // Neighbours meet at their common point by design, and that zero distance would
                // otherwise be taken for a crossing.
                if (neighbours(p, q, edges)) continue;
                GeomAPI_ExtremaCurveCurve meet(p.curve, q.curve, p.a, p.b, q.a, q.b);
                // The count is tested first because LowerDistance raises an exception when no
                // extremum was found.
                if (meet.NbExtrema() > 0 && meet.LowerDistance() <= SPAresabs)
                    fail(BAD_ARGUMENT, "the wire crosses itself", wire);
            }
        }
    });
}
