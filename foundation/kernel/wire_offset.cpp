// Offsets of planar wires, worked in 2D in the wire's plane: each edge is offset on its own
// (lines and arcs exactly), then each corner is closed: a gap filled (arc, tangent lines, or the
// pieces extended), an overlap cut back to where the pieces cross. Law offsets with a twist leave
// the plane, so they are worked in 3D from points of the laws.

#include "foundation/kernel/api_offset.h"

#include <algorithm>

#include <cmath>
#include <limits>
#include <vector>

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <BSplCLib.hxx>
#include <ElCLib.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2dAPI_ProjectPointOnCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_OffsetCurve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomAPI.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_OffsetCurve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax22d.hxx>

#include "foundation/kernel/api_warp.h"
#include "foundation/kernel/api_wires.h"
#include "foundation/kernel/occ_curve.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/options.h"

namespace {

using namespace kernel;

constexpr double kPi = 3.14159265358979323846;

// A piece of the offset wire: a 2D curve and the part of it in use, run forwards.
struct Piece {
    Handle(Geom2d_Curve) c;
    double f = 0.0, l = 0.0;
    bool extendable = false; // a line or a circle, which can be run on past its ends

    gp_Pnt2d start() const { return c->Value(f); }
    gp_Pnt2d end() const { return c->Value(l); }
    gp_Vec2d start_tangent() const { return c->DN(f, 1); }
    gp_Vec2d end_tangent() const { return c->DN(l, 1); }
};

double cross(const gp_Vec2d& a, const gp_Vec2d& b) {
    return a.X() * b.Y() - a.Y() * b.X();
}

// The right-hand normal of a tangent (tangent x the plane's normal).
gp_Vec2d right_of(const gp_Vec2d& t) {
    return gp_Vec2d(t.Y(), -t.X());
}

Handle(Geom2d_Curve) strip(const Handle(Geom2d_Curve) & c) {
    Handle(Geom2d_Curve) b = c;
    while (b->IsKind(STANDARD_TYPE(Geom2d_TrimmedCurve)))
        b = Handle(Geom2d_TrimmedCurve)::DownCast(b)->BasisCurve();
    return b;
}

// The curve of `in` (over [f, l], already run the way the wire goes) moved by d to its right.
Piece offset_piece(const Handle(Geom2d_Curve) & in, double f, double l, double d, double tol) {
    const Handle(Geom2d_Curve) basis = strip(in);
    Piece out;
    out.f = f;
    out.l = l;
    const gp_Vec2d t = in->DN(0.5 * (f + l), 1);
    if (basis->IsKind(STANDARD_TYPE(Geom2d_Line))) {
        gp_Lin2d lin = Handle(Geom2d_Line)::DownCast(basis)->Lin2d();
        const gp_Vec2d shift = right_of(gp_Vec2d(lin.Direction())) * d;
        lin.Translate(shift);
        out.c = new Geom2d_Line(lin);
        out.extendable = true;
        return out;
    }
    if (basis->IsKind(STANDARD_TYPE(Geom2d_Circle))) {
        gp_Circ2d circ = Handle(Geom2d_Circle)::DownCast(basis)->Circ2d();
        // The right side is outside when the arc runs counter-clockwise.
        const double r = circ.Radius() + (circ.IsDirect() ? d : -d);
        if (r <= tol) fail(ALGORITHM_FAILED, "an arc of the wire shrinks to nothing");
        circ.SetRadius(r);
        out.c = new Geom2d_Circle(circ);
        out.extendable = true;
        return out;
    }
    Handle(Geom2d_OffsetCurve) oc = new Geom2d_OffsetCurve(new Geom2d_TrimmedCurve(in, f, l), d);
    // Which side the offset curve takes is its own convention: check it (d > 0 is the right).
    const gp_Pnt2d p = in->Value(0.5 * (f + l));
    const gp_Vec2d moved(p, oc->Value(0.5 * (f + l)));
    if (moved.Dot(right_of(t)) * d < 0.0) {
        oc = new Geom2d_OffsetCurve(new Geom2d_TrimmedCurve(in, f, l), -d);
    }
    out.c = oc;
    out.extendable = false;
    return out;
}

// Parameters of the point where a and b meet nearest `near`: on a within [af, al], on b within
// [bf, bl]. False when they do not meet there.
bool meet(const Piece& a, double af, double al, const Piece& b, double bf, double bl,
          const gp_Pnt2d& near, double tol, double& ta, double& tb, gp_Pnt2d& at) {
    if (!(al > af) || !(bl > bf)) return false;
    Handle(Geom2d_TrimmedCurve) ca = new Geom2d_TrimmedCurve(a.c, af, al);
    Handle(Geom2d_TrimmedCurve) cb = new Geom2d_TrimmedCurve(b.c, bf, bl);
    Geom2dAPI_InterCurveCurve inter(ca, cb, tol);
    double best = std::numeric_limits<double>::infinity();
    for (int i = 1; i <= inter.NbPoints(); ++i) {
        const gp_Pnt2d p = inter.Point(i);
        const double dd = p.SquareDistance(near);
        if (dd < best) {
            best = dd;
            at = p;
        }
    }
    if (!(best < std::numeric_limits<double>::infinity())) return false;
    // Exact parameters of the meeting point on each.
    Geom2dAPI_ProjectPointOnCurve pa(at, ca), pb(at, cb);
    if (pa.NbPoints() == 0 || pb.NbPoints() == 0) return false;
    ta = pa.LowerDistanceParameter();
    tb = pb.LowerDistanceParameter();
    if (a.c->IsPeriodic()) ta = ElCLib::InPeriod(ta, af, af + a.c->Period());
    if (b.c->IsPeriodic()) tb = ElCLib::InPeriod(tb, bf, bf + b.c->Period());
    return true;
}

// A piece of a line from p to q.
Piece segment(const gp_Pnt2d& p, const gp_Pnt2d& q) {
    Piece s;
    s.c = new Geom2d_Line(p, gp_Dir2d(gp_Vec2d(p, q)));
    s.f = 0.0;
    s.l = p.Distance(q);
    s.extendable = true;
    return s;
}

// How far past its ends a piece may be run to meet its neighbour.
void extension(const Piece& p, double reach, bool after, double& lo, double& hi) {
    if (p.c->IsPeriodic()) {
        const double room = p.c->Period() - (p.l - p.f);
        lo = after ? p.l : p.f - room;
        hi = after ? p.l + room : p.f;
    } else {
        lo = after ? p.l : p.f - reach;
        hi = after ? p.l + reach : p.f;
    }
}

struct Corner {
    std::vector<Piece> fill; // what goes between the two pieces
};

// Closes the corner between a (ending) and b (starting) at the wire's vertex v.
Corner close_corner(Piece& a, Piece& b, const gp_Pnt2d& v, double d, sg_gap_type gap, double tol,
                    double reach) {
    Corner corner;
    const gp_Pnt2d e = a.end(), s = b.start();
    if (e.Distance(s) <= tol) return corner;
    const gp_Vec2d ta = a.end_tangent(), tb = b.start_tangent();
    const double turn = cross(ta, tb);
    const bool opens =
        turn * d > 0.0 ||
        (std::fabs(turn) <= 1e-12 * ta.Magnitude() * tb.Magnitude() && ta.Dot(tb) < 0.0);
    double t1 = 0.0, t2 = 0.0;
    gp_Pnt2d x;
    if (!opens) {
        // The pieces overlap: cut both back to where they cross.
        if (!meet(a, a.f, a.l, b, b.f, b.l, v, tol, t1, t2, x)) {
            double alo, ahi, blo, bhi;
            extension(a, reach, true, alo, ahi);
            extension(b, reach, false, blo, bhi);
            if (!(a.extendable && b.extendable) ||
                !meet(a, a.f, ahi, b, blo, b.l, v, tol, t1, t2, x)) {
                fail(ALGORITHM_FAILED, "the offset pieces do not meet at an inside corner");
            }
        }
        if (t1 <= a.f + tol || t2 >= b.l - tol) {
            fail(ALGORITHM_FAILED, "an offset piece vanishes at an inside corner");
        }
        a.l = t1;
        b.f = t2;
        return corner;
    }
    if (gap == sg_gap_natural && a.extendable && b.extendable) {
        double alo, ahi, blo, bhi;
        extension(a, reach, true, alo, ahi);
        extension(b, reach, false, blo, bhi);
        if (meet(a, alo, ahi, b, blo, bhi, v, tol, t1, t2, x)) {
            a.l = t1;
            b.f = t2;
            return corner;
        }
    }
    if (gap == sg_gap_natural || gap == sg_gap_corner) {
        // The end tangents run on as lines until they meet.
        const double den = cross(ta, tb);
        if (std::fabs(den) > 1e-12 * ta.Magnitude() * tb.Magnitude()) {
            const gp_Vec2d es(e, s);
            const double k = cross(es, tb) / den;
            const double m = cross(es, ta) / den;
            if (k > 0.0 && m < 0.0) {
                // A straight piece runs on itself; any other gets a line added.
                const gp_Pnt2d meet_at = e.Translated(ta * k);
                if (a.c->IsKind(STANDARD_TYPE(Geom2d_Line))) {
                    a.l = ElCLib::Parameter(Handle(Geom2d_Line)::DownCast(a.c)->Lin2d(), meet_at);
                } else {
                    corner.fill.push_back(segment(e, meet_at));
                }
                if (b.c->IsKind(STANDARD_TYPE(Geom2d_Line))) {
                    b.f = ElCLib::Parameter(Handle(Geom2d_Line)::DownCast(b.c)->Lin2d(), meet_at);
                } else {
                    corner.fill.push_back(segment(meet_at, s));
                }
                return corner;
            }
        }
    }
    // An arc about the corner from one piece's end to the next one's start.
    const gp_Vec2d from(v, e);
    const double r = from.Magnitude();
    const bool ccw = turn > 0.0 || (turn == 0.0 && d > 0.0);
    const gp_Dir2d xd(from);
    const gp_Dir2d yd = ccw ? gp_Dir2d(-xd.Y(), xd.X()) : gp_Dir2d(xd.Y(), -xd.X());
    Piece arc;
    arc.c = new Geom2d_Circle(gp_Ax22d(v, xd, yd), r);
    arc.f = 0.0;
    arc.l = ElCLib::InPeriod(ElCLib::Parameter(Handle(Geom2d_Circle)::DownCast(arc.c)->Circ2d(), s),
                             0.0, 2.0 * kPi);
    arc.extendable = true;
    if (arc.l <= 1e-12) return corner;
    corner.fill.push_back(arc);
    return corner;
}

// A piece's curve in the plane's space. GeomAPI::To3d cannot carry a 2D offset curve (it has no
// adaptor form), so its basis goes up instead and is offset there about the plane's normal, which
// keeps the same side and the same parameters.
Handle(Geom_Curve) exact_3d(const Handle(Geom2d_Curve) & c, const gp_Pln& plane) {
    if (const Handle(Geom2d_OffsetCurve) oc = Handle(Geom2d_OffsetCurve)::DownCast(c)) {
        return new Geom_OffsetCurve(exact_3d(oc->BasisCurve(), plane), oc->Offset(),
                                    plane.Axis().Direction());
    }
    return GeomAPI::To3d(c, plane);
}

// An offset curve is handed on as a B-spline (what drawings hold), when one follows it to within
// `fit` over [f, l]; otherwise the exact offset stays. The basis may be only tangent-continuous
// where its pieces join (joined Beziers), so the B-spline may break there too: asking for more
// would take hundreds of poles more to hold the fit.
Handle(Geom_Curve) to_3d(const Piece& p, const gp_Pln& plane, double fit) {
    const Handle(Geom_Curve) c = exact_3d(p.c, plane);
    if (!c->IsKind(STANDARD_TYPE(Geom_OffsetCurve))) return c;
    try {
        GeomConvert_ApproxCurve approx(new Geom_TrimmedCurve(c, p.f, p.l), fit, GeomAbs_C0, 1000,
                                       9);
        if (approx.HasResult() && approx.MaxError() <= fit) {
            Handle(Geom_BSplineCurve) bs = approx.Curve();
            // The piece keeps its parameters, so the vertices' parameters stay [f, l].
            TColStd_Array1OfReal knots(1, bs->NbKnots());
            bs->Knots(knots);
            BSplCLib::Reparametrize(p.f, p.l, knots);
            bs->SetKnots(knots);
            return Handle(Geom_Curve)(bs);
        }
    } catch (const Standard_Failure&) {
    }
    return c;
}

// The edges of one offset wire, in order, sharing their vertices.
TopoDS_Wire build_wire(const std::vector<Piece>& chain, bool closed, const gp_Pln& plane,
                       double tol, double fit) {
    std::vector<const Piece*> kept;
    for (const Piece& p : chain) {
        if (p.start().Distance(p.end()) > tol || p.l - p.f > 1e-9) kept.push_back(&p);
    }
    const int n = static_cast<int>(kept.size());
    if (n == 0) fail(ALGORITHM_FAILED, "the offset is empty");
    // The junctions: where one piece ends and the next starts.
    std::vector<TopoDS_Vertex> joints;
    const int nj = closed ? n : n + 1;
    for (int j = 0; j < nj; ++j) {
        gp_Pnt2d p;
        double gap = 0.0;
        if (!closed && j == 0) {
            p = kept[0]->start();
        } else if (!closed && j == n) {
            p = kept[n - 1]->end();
        } else {
            const gp_Pnt2d a = kept[(j + n - 1) % n]->end(), b = kept[j % n]->start();
            p = gp_Pnt2d(0.5 * (a.XY() + b.XY()));
            gap = a.Distance(b);
        }
        BRepBuilderAPI_MakeVertex mk(ElCLib::To3d(plane.Position().Ax2(), p));
        TopoDS_Vertex v = mk.Vertex();
        BRep_Builder().UpdateVertex(v, std::fmax(Precision::Confusion(), 2.0 * gap));
        joints.push_back(v);
    }
    BRep_Builder b;
    TopoDS_Wire w;
    b.MakeWire(w);
    for (int i = 0; i < n; ++i) {
        const Piece& p = *kept[i];
        const Handle(Geom_Curve) c3 = to_3d(p, plane, fit);
        const TopoDS_Vertex& v0 = joints[i];
        const TopoDS_Vertex& v1 = joints[closed ? (i + 1) % n : i + 1];
        BRepBuilderAPI_MakeEdge mk(c3, v0, v1, p.f, p.l);
        if (!mk.IsDone()) fail(ALGORITHM_FAILED, "an offset edge");
        b.Add(w, mk.Edge());
    }
    w.Closed(closed);
    return w;
}

// The plane through the wire's edges facing the normal (raises when they do not lie in it), and
// how far the wire reaches from its start.
gp_Pln plane_of_wire(const std::vector<TopoDS_Edge>& edges, const gp_Dir& normal, double& size) {
    if (edges.empty()) fail(ALGORITHM_FAILED, "the wire has no edges");
    std::vector<gp_Pnt> pts;
    for (const TopoDS_Edge& e : edges)
        sample_edge(e, 9, pts);
    const gp_Pnt origin = pts.front();
    size = 0.0;
    for (const gp_Pnt& p : pts) {
        size = std::fmax(size, p.Distance(origin));
        if (std::fabs(gp_Vec(origin, p).Dot(gp_Vec(normal))) > 1e-6 * std::fmax(1.0, size)) {
            fail(BAD_ARGUMENT, "the wire does not lie in a plane of the normal");
        }
    }
    return gp_Pln(gp_Ax3(origin, normal));
}

TopoDS_Wire offset_wire(const WIRE* wire, double d, const gp_Dir& normal, sg_gap_type gap) {
    const std::vector<TopoDS_Edge> edges = ordered_wire_edges(wire, true);
    double size = 0.0;
    const gp_Pln plane = plane_of_wire(edges, normal, size);
    const double tol = Precision::Confusion() * 10.0;
    const double reach = 10.0 * (size + std::fabs(d)) + 1.0;

    std::vector<Piece> pieces;
    std::vector<gp_Pnt2d> vertices; // the wire's vertex at the end of each piece
    for (const TopoDS_Edge& e : edges) {
        double f = 0, l = 0;
        const Handle(Geom_Curve) c3 = edge_curve(e, f, l);
        if (c3.IsNull()) fail(ALGORITHM_FAILED, "an edge has no curve");
        Handle(Geom2d_Curve) c2 = GeomAPI::To2d(new Geom_TrimmedCurve(c3, f, l), plane);
        c2 = strip(c2);
        if (e.Orientation() == TopAbs_REVERSED) {
            const double rf = c2->ReversedParameter(l), rl = c2->ReversedParameter(f);
            c2 = c2->Reversed();
            f = rf;
            l = rl;
        }
        pieces.push_back(offset_piece(c2, f, l, d, tol));
        vertices.push_back(c2->Value(l));
    }
    const bool closed = is_closed_wire(wire);
    const int n = static_cast<int>(pieces.size());
    std::vector<Corner> corners(n);
    for (int i = 0; i + 1 < n || (closed && i < n); ++i) {
        corners[i] = close_corner(pieces[i], pieces[(i + 1) % n], vertices[i], d, gap, tol, reach);
    }
    std::vector<Piece> chain;
    for (int i = 0; i < n; ++i) {
        chain.push_back(pieces[i]);
        for (const Piece& f : corners[i].fill)
            chain.push_back(f);
    }
    // Offsets are measured to far below the point tolerance: a B-spline form must keep that.
    const double fit = 1e-10 * std::fmax(1.0, size + std::fabs(d));
    return build_wire(chain, closed, plane, tol, fit);
}

double law_value(const law& l, double s, const char* what) {
    double v = 0.0;
    if (!l.value_at(s, v)) fail(BAD_ARGUMENT, what);
    return v;
}

// The law offset of one edge (run the way the wire goes, starting at arc length s0): a cubic
// interpolation of the laws' points, sampled more finely until it holds within tol between them.
TopoDS_Edge law_offset_edge(const TopoDS_Edge& e, double s0, const law& offset, const law& twist,
                            const gp_Dir& normal, double tol, double& length) {
    BRepAdaptor_Curve c(e);
    const bool reversed = e.Orientation() == TopAbs_REVERSED;
    const double f = c.FirstParameter(), l = c.LastParameter();
    length = GCPnts_AbscissaPoint::Length(c);
    if (!(length > SPAresabs)) fail(ALGORITHM_FAILED, "an edge of the wire has no length");
    const gp_Vec z(normal);
    // The point at curve parameter u and the arc length it lies at.
    const auto at = [&](double u, double& s) {
        const double along = reversed ? GCPnts_AbscissaPoint::Length(c, u, l)
                                      : GCPnts_AbscissaPoint::Length(c, f, u);
        s = s0 + along;
        gp_Pnt p;
        gp_Vec t;
        c.D1(u, p, t);
        if (reversed) t.Reverse();
        gp_Vec side = t.Crossed(z);
        if (side.Magnitude() < 1e-12) fail(ALGORITHM_FAILED, "the wire has no tangent");
        side.Normalize();
        const double d = law_value(offset, s, "the offset law has no value on the wire");
        const double a = law_value(twist, s, "the twist law has no value on the wire");
        return p.Translated((side * std::cos(a) + z * std::sin(a)) * d);
    };
    const auto param = [&](int i, int n) {
        return reversed ? l - (l - f) * i / n : f + (l - f) * i / n;
    };
    for (int n = 16; n <= 4096; n *= 2) {
        Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, n + 1);
        Handle(TColStd_HArray1OfReal) ss = new TColStd_HArray1OfReal(1, n + 1);
        for (int i = 0; i <= n; ++i) {
            double s = 0.0;
            pts->SetValue(i + 1, at(param(i, n), s));
            ss->SetValue(i + 1, s);
        }
        GeomAPI_Interpolate fit(pts, ss, false, Precision::Confusion());
        fit.Perform();
        if (!fit.IsDone()) continue;
        const Handle(Geom_BSplineCurve) g = fit.Curve();
        double worst = 0.0;
        for (int i = 0; i < n; ++i) {
            const double u = 0.5 * (param(i, n) + param(i + 1, n));
            double s = 0.0;
            const gp_Pnt want = at(u, s);
            worst = std::max(worst, g->Value(s).Distance(want));
        }
        if (worst <= tol) return BRepBuilderAPI_MakeEdge(g).Edge();
    }
    fail(ALGORITHM_FAILED, "the offset laws change too fast to follow");
}

TopoDS_Wire law_offset_wire(const WIRE* wire, const law& offset, const law& twist,
                            const gp_Dir& normal) {
    const std::vector<TopoDS_Edge> edges = ordered_wire_edges(wire, true);
    double size = 0.0;
    plane_of_wire(edges, normal, size);
    const double tol = 1e-6;
    BRepBuilderAPI_MakeWire made;
    double s = 0.0;
    bool first = true;
    gp_Pnt end;
    const auto add = [&](const TopoDS_Edge& piece) {
        made.Add(piece);
        if (!made.IsDone()) fail(ALGORITHM_FAILED, "the offset pieces do not join");
        end = BRep_Tool::Pnt(TopExp::LastVertex(piece, Standard_True));
    };
    for (const TopoDS_Edge& e : edges) {
        double length = 0.0;
        const TopoDS_Edge piece = law_offset_edge(e, s, offset, twist, normal, tol, length);
        s += length;
        // Pieces that meet share a vertex; a corner's gap is bridged.
        const gp_Pnt start = BRep_Tool::Pnt(TopExp::FirstVertex(piece, Standard_True));
        if (!first && end.Distance(start) > tol) add(BRepBuilderAPI_MakeEdge(end, start).Edge());
        add(piece);
        first = false;
    }
    return made.Wire();
}

void require_wire_body(BODY* wire, const SPAunit_vector& normal, gp_Dir& dir) {
    require_body(wire);
    const BodyRep* rep = rep_of(wire);
    if (!rep->state.topo->by_kind[K_FACE].empty()) fail(WRONG_ENTITY_TYPE, "not a wire body");
    if (!wire->wire()) fail(WRONG_ENTITY_TYPE, "the body has no wire");
    const gp_Vec n(normal.x(), normal.y(), normal.z());
    if (n.Magnitude() < 0.5) fail(BAD_ARGUMENT, "no normal");
    dir = gp_Dir(n);
}

BODY* offset_body(BODY* wire, double distance, const SPAunit_vector& normal, sg_gap_type gap) {
    gp_Dir n;
    require_wire_body(wire, normal, n);
    if (!std::isfinite(distance) || std::fabs(distance) <= SPAresabs) {
        fail(BAD_ARGUMENT, "the offset distance must not be zero");
    }
    BRep_Builder b;
    TopoDS_Compound c;
    b.MakeCompound(c);
    for (const WIRE* w = wire->wire(); w; w = w->next())
        b.Add(c, offset_wire(w, distance, n, gap));
    return create_body(c);
}

} // namespace

outcome api_offset_planar_wire(BODY* wire, double distance, const SPAunit_vector& normal,
                               BODY*& offset) {
    BODY* made = nullptr;
    const outcome r = run_api("api_offset_planar_wire",
                              [&] { made = offset_body(wire, distance, normal, sg_gap_arc); });
    if (r.ok()) offset = made;
    return r;
}

BODY* sg_offset_planar_wire(BODY* wire, double distance, const SPAunit_vector& normal,
                            sg_gap_type gap, bool add_attribs, bool trim, bool zero_length,
                            bool overlap) {
    if (add_attribs || !trim || zero_length || overlap) return nullptr;
    if (gap != sg_gap_arc && gap != sg_gap_corner && gap != sg_gap_natural) return nullptr;
    BODY* made = nullptr;
    const outcome r =
        run_api("sg_offset_planar_wire", [&] { made = offset_body(wire, distance, normal, gap); });
    return r.ok() ? made : nullptr;
}

outcome api_offset_planar_wire(BODY* wire, const law_ptr& offset, const law_ptr& twist,
                               const SPAunit_vector& normal, BODY*& result, int gap_type, bool trim,
                               bool overlap) {
    BODY* made = nullptr;
    const outcome r = run_api("api_offset_planar_wire", [&] {
        if (!offset || !twist) fail(NULL_ARGUMENT, "no law");
        if (offset->kind == law::Kind::scale || twist->kind == law::Kind::scale) {
            fail(BAD_ARGUMENT, "the offset and twist laws must be scalar");
        }
        const bool flat = twist->kind == law::Kind::constant && twist->value == 0.0;
        if (flat && offset->kind == law::Kind::constant) {
            if (gap_type < sg_gap_arc || gap_type > sg_gap_natural || !trim || overlap) {
                fail(NOT_SUPPORTED, "constant offsets are trimmed and have arc, corner or "
                                    "natural gaps");
            }
            made = offset_body(wire, offset->value, normal, sg_gap_type(gap_type));
            return;
        }
        gp_Dir n;
        require_wire_body(wire, normal, n);
        BRep_Builder b;
        TopoDS_Compound c;
        b.MakeCompound(c);
        for (const WIRE* w = wire->wire(); w; w = w->next())
            b.Add(c, law_offset_wire(w, *offset, *twist, n));
        made = create_body(c);
    });
    if (r.ok()) result = made;
    return r;
}
