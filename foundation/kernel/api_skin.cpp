// Skins, lofts and nets on Open CASCADE's through-sections, filling and Coons algorithms.

#include "foundation/kernel/api_skin.h"

#include <cmath>
#include <memory>
#include <vector>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepLib.hxx>
#include <BRepOffsetAPI_MakeFilling.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Extrema_GenLocateExtPS.hxx>
#include <Extrema_POnSurf.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <GeomFill_BSplineCurves.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include "foundation/kernel/api_warp.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/law_expr.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_branched_skin.h"
#include "foundation/kernel/occ_curve.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/occ_tangent_skin.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/topology.h"

namespace {

using namespace kernel;

// How close a filling must come to its sections, and to their faces' tangents (radians).
constexpr double kFillTolerance = 1e-3;
// Draft angles are compared against this in radians and must stay strictly below it: at a right
// angle the cosine share along the section's normal is gone, and the skin would start within the
// section's own plane.
constexpr double kRightAngle = 1.5707963267948966;

// One section: a wire, or a point (a vertex).
struct Section {
    // One of the two is set and the other stays null. is_point looks at the vertex alone, so code
    // that needs the wire has to ask is_point first.
    TopoDS_Wire wire;
    TopoDS_Vertex point;
    bool is_point() const { return !point.IsNull(); }
};

// The list form of Add connects the edges by itself, so they may come in any order; what matters
// is that they hang together. One edge that touches none of the others makes the whole join a
// BAD_ARGUMENT.
TopoDS_Wire join(const TopTools_ListOfShape& edges) {
    BRepBuilderAPI_MakeWire mk;
    mk.Add(edges);
    if (!mk.IsDone()) fail(BAD_ARGUMENT, "the section's edges do not form one wire");
    return mk.Wire();
}

// Edges take precedence over vertices: a body with at least one edge gives a wire, and one without
// edges gives its first vertex as a point section.
Section body_section(BODY* body) {
    require_body(body);
    const TopoDS_Shape& shape = body_shape(body);
    Section s;
    TopTools_ListOfShape edges;
    for (TopExp_Explorer x(shape, TopAbs_EDGE); x.More(); x.Next())
        edges.Append(x.Current());
    if (edges.IsEmpty()) {
        TopExp_Explorer v(shape, TopAbs_VERTEX);
        if (!v.More()) fail(BAD_ARGUMENT, "the section has neither edges nor a point", body);
        s.point = TopoDS::Vertex(v.Current());
        return s;
    }
    // A body with exactly one wire keeps that wire as stored, with its own edge order. With none
    // (loose edges) or several, the wire found last is dropped and the edges are joined afresh, so
    // two wires that touch end to end still make one section, while two separate ones fail in
    // join.
    int wires = 0;
    for (TopExp_Explorer x(shape, TopAbs_WIRE); x.More(); x.Next(), ++wires)
        s.wire = TopoDS::Wire(x.Current());
    if (wires != 1) s.wire = join(edges);
    return s;
}

// The record's coedges win over its vertex; the vertex is read when the list is empty or null,
// which is how a loft starts or ends in a point.
Section coedge_section(const Loft_Connected_Coedge_List& rec) {
    Section s;
    if (rec.n_list <= 0 || !rec.coedge_list) {
        if (!rec.vertex) fail(BAD_ARGUMENT, "a loft section has neither coedges nor a vertex");
        require_entity(rec.vertex);
        s.point = TopoDS::Vertex(shape_of(rec.vertex));
        return s;
    }
    TopTools_ListOfShape edges;
    for (int i = 0; i < rec.n_list; ++i) {
        COEDGE* c = rec.coedge_list[i];
        require_entity(c);
        if (!is_COEDGE(c) || !c->edge()) fail(WRONG_ENTITY_TYPE, "not a coedge");
        TopoDS_Shape e = shape_of(c->edge());
        // A reversed coedge runs against its edge, so the edge is turned to give the section the
        // coedge's direction. The turn changes the orientation of this local shape value, not the
        // edge entity.
        if (c->sense() == REVERSED) e.Reverse();
        edges.Append(e);
    }
    s.wire = join(edges);
    return s;
}

// Through-sections takes its sections in the order of these calls, so callers must add them from
// first to last. A vertex can close the skin at either end but cannot stand between two wires,
// hence the flag.
void add_section(BRepOffsetAPI_ThruSections& mk, const Section& s, bool end) {
    if (s.is_point()) {
        if (!end) fail(BAD_ARGUMENT, "a point section must come first or last");
        mk.AddVertex(s.point);
    } else {
        mk.AddWire(s.wire);
    }
}

// Counts the uses of edges in the wire, so an edge that the wire passes twice counts as two.
int edge_count(const TopoDS_Wire& w) {
    int n = 0;
    for (TopExp_Explorer x(w, TopAbs_EDGE); x.More(); x.Next())
        ++n;
    return n;
}

// The shell of a closed skin filled as a solid.
TopoDS_Shape filled(const TopoDS_Shape& skin) {
    // sewn_solid takes a list of shapes; the skin is passed as its one member, and the two texts
    // are for its error reports.
    return sewn_solid({skin}, "the closed skin is not closed", "solid of the closed skin");
}

// Common route for plain skins and for lofts without tangency. It first surveys the wire sections
// (open or closed, equal edge counts), then sets up through-sections from that, and lastly decides
// whether the result still has to be filled. The sections come by value because a closed skin
// lengthens the list.
TopoDS_Shape skin(std::vector<Section> sections, bool ruled, bool match, bool arc_length,
                  int closed, bool solid, const char* name) {
    if (sections.size() < 2) fail(BAD_ARGUMENT, "a skin needs two sections");
    bool any_closed = false, any_open = false;
    int edges = -1;
    // Each wire is compared with the wire before it, which is enough to find any difference:
    // counts 4, 4, 6 differ at the third. Point sections are skipped and leave the remembered
    // count as it was.
    bool same_edges = true;
    for (const Section& s : sections) {
        if (s.is_point()) continue;
        (BRep_Tool::IsClosed(s.wire) ? any_closed : any_open) = true;
        const int n = edge_count(s.wire);
        if (edges >= 0 && n != edges) same_edges = false;
        edges = n;
    }
    // Point sections set neither flag, so a point may be combined with open or with closed wires.
    if (any_closed && any_open) fail(BAD_ARGUMENT, "the sections are not all closed or all open");
    if (closed) {
        if (sections.front().is_point() || sections.back().is_point())
            fail(BAD_ARGUMENT, "a closed skin has no point sections");
        // Repeating the first wire at the end makes the skin run back to where it began: sections
        // A, B, C are built as A, B, C, A. This must come after the test for points, as the
        // repeated section would otherwise be a vertex at both ends.
        sections.push_back(sections.front());
    }
    // Through-sections makes a solid by closing the two ends with faces. A closed skin has no
    // ends, so it is built as a shell here and filled after the build. Open wires enclose nothing
    // and give a sheet even when a solid was asked for.
    const bool capped = solid && !closed && any_closed;
    BRepOffsetAPI_ThruSections mk(capped ? Standard_True : Standard_False,
                                  ruled ? Standard_True : Standard_False, 1e-6);
    // Chord length spaces the sections' parameters by the distance between them; the isoparametric
    // choice spaces them evenly, however far apart the sections lie.
    mk.SetParType(arc_length ? Approx_ChordLength : Approx_IsoParametric);
    // Sections of different edge counts must be matched whatever was asked.
    mk.CheckCompatibility(match || !same_edges ? Standard_True : Standard_False);
    // The end flag is worked out from the list after a closed skin has lengthened it, so the last
    // index is that of the repeated first wire.
    for (size_t i = 0; i < sections.size(); ++i)
        add_section(mk, sections[i], i == 0 || i + 1 == sections.size());
    Progress progress(name);
    mk.Build(progress.start());
    progress.check();
    require_done(mk, name);
    // Reached with a shell that meets itself along the skin as well as around each section, which
    // is why closed section wires are needed too: open ones leave two free borders.
    if (closed && solid && any_closed) return filled(mk.Shape());
    return mk.Shape();
}

// Reads the bodies in order and stops at the first one that is no section. Since fail does not
// return normally, callers run this inside run_api, which turns the failure into an outcome.
std::vector<Section> body_sections(int count, BODY* wires[]) {
    if (count < 2 || !wires) fail(BAD_ARGUMENT, "a skin needs two sections");
    std::vector<Section> out;
    for (int i = 0; i < count; ++i)
        out.push_back(body_section(wires[i]));
    return out;
}

// The sections are read inside run_api too, so a bad body ends as a failed outcome in the same way
// as a failed build.
outcome plain_skin(const char* name, int count, BODY* wires[], BODY*& sheet, bool ruled, bool match,
                   bool arc_length, int closed, bool solid) {
    BODY* made = nullptr;
    const outcome r = run_api(name, [&] {
        const TopoDS_Shape s =
            skin(body_sections(count, wires), ruled, match, arc_length, closed, solid, name);
        made = create_body(s);
    });
    // The caller's pointer is written after success alone; on failure it keeps the value it came
    // in with. The other functions below that make a body follow the same rule.
    if (r.ok()) sheet = made;
    return r;
}

// Distances to one curve, with its projector set up once.
class CurveDistance {
public:
    // The projector is bound to the curve's full parameter range once, and each later call just
    // performs a new point. Calls change the projector's state, so the call operator is not const.
    explicit CurveDistance(const Handle(Geom_BSplineCurve) & c) : c_(c) {
        proj_.Init(c, c->FirstParameter(), c->LastParameter());
    }
    double operator()(const gp_Pnt& p) {
        // The projector finds feet of perpendiculars, and a point beyond an end of the curve may
        // have none. For a segment from x = 0 to x = 10 and a point at x = 12 there is no foot,
        // and the distance 2 comes from the end point.
        double d = std::min(p.Distance(c_->StartPoint()), p.Distance(c_->EndPoint()));
        // An exact hit on an end cannot be bettered, so the projection is saved. Net curves that
        // meet at corners often take this way out.
        if (d == 0.0) return d;
        proj_.Perform(p);
        if (proj_.NbPoints() > 0) d = std::min(d, proj_.LowerDistance());
        return d;
    }

private:
    Handle(Geom_BSplineCurve) c_;
    GeomAPI_ProjectPointOnCurve proj_;
};

// Each curve of one family must end on the outer curves of the other.
void require_meeting(const std::vector<Handle(Geom_BSplineCurve)>& a,
                     const std::vector<Handle(Geom_BSplineCurve)>& b, double tol) {
    // Just the outer curves of the other family are measured; where the inner curves of the two
    // families cross is not tested here.
    CurveDistance front(b.front()), back(b.back());
    for (const auto& c : a) {
        const gp_Pnt s = c->StartPoint(), e = c->EndPoint();
        // A curve may run from the front curve to the back one or the other way round, and the
        // worse of its two ends counts. With tol 0.01, ends 5 and 5 away when taken straight but 0
        // and 0.002 away when turned give min(5, 0.002) = 0.002, so the curve passes.
        const double straight = std::max(front(s), back(e));
        // When the straight reading already passes, the turned one is not measured, which saves
        // two projections per curve.
        const double turned = straight <= tol ? straight : std::max(back(s), front(e));
        if (std::min(straight, turned) > tol) fail(BAD_ARGUMENT, "the net's curves do not meet");
    }
}

// Whether points lie on a surface within tol. A point near a node of a coarse grid of the surface
// is settled by a local search from that node when it finds a surface point within tol (proof
// enough); otherwise the global projector, set up once, answers as it always did.
class OnSurface {
public:
    // Samples the surface at 17 by 17 nodes, the v index running fastest, so node k belongs to i =
    // k / 17 and j = k % 17. The call operator relies on this order to get from a node back to its
    // parameters.
    OnSurface(const Handle(Geom_BSplineSurface) & s, double tol)
        : surface_(s), tol_(tol), adaptor_(s), local_(adaptor_) {
        s->Bounds(u0_, u1_, v0_, v1_);
        for (int i = 0; i <= kGrid; ++i)
            for (int j = 0; j <= kGrid; ++j)
                nodes_.push_back(s->Value(u(i), v(j)));
    }
    // Three tests run from cheap to dear: the nearest node itself, a local search from that node,
    // then the global projection. The first two can only answer yes; a no comes from the global
    // one alone.
    bool operator()(const gp_Pnt& p) {
        int best = 0;
        double nearest = p.SquareDistance(nodes_[0]);
        for (int k = 1; k < int(nodes_.size()); ++k) {
            const double d = p.SquareDistance(nodes_[size_t(k)]);
            if (d < nearest) {
                nearest = d;
                best = k;
            }
        }
        // The nodes are points of the surface, so one within tol is proof by itself. Squares are
        // compared because the distances were gathered squared.
        if (nearest <= tol_ * tol_) return true;
        try {
            // The node's index is split back into its two grid steps: best = 40 gives 40 / 17 = 2
            // in u and 40 % 17 = 6 in v.
            local_.Perform(p, u(best / (kGrid + 1)), v(best % (kGrid + 1)), Standard_True);
            if (local_.IsDone()) {
                double su = 0, sv = 0;
                local_.Point().Parameter(su, sv);
                // The search may settle outside the patch's parameter range, and such a point does
                // not count. The distance is measured anew from the surface, so the yes rests on
                // an actual surface point and not on the search's own report.
                if (su >= u0_ && su <= u1_ && sv >= v0_ && sv <= v1_ &&
                    surface_->Value(su, sv).Distance(p) <= tol_)
                    return true;
            }
        } catch (const Standard_Failure&) {
            // The local search proves nothing: the global projector answers.
        }
        // Built on the first point that needs it and kept for later ones; when the cheaper tests
        // settle each point, the cost of setting it up is never paid.
        if (!global_) {
            global_ = std::make_unique<GeomAPI_ProjectPointOnSurf>();
            global_->Init(surface_, u0_, u1_, v0_, v1_, 1e-9);
        }
        global_->Perform(p);
        // A projection that finds no foot counts as off the surface. NbPoints has to be asked
        // before LowerDistance, which has no value without a result.
        return global_->IsDone() && global_->NbPoints() > 0 && global_->LowerDistance() <= tol_;
    }

private:
    static constexpr int kGrid = 16;
    // Grid step to parameter: 0 gives the lower bound and kGrid the upper one. The product with
    // the double range comes before the division, so no integer division cuts the fraction off.
    double u(int i) const { return u0_ + (u1_ - u0_) * i / kGrid; }
    double v(int j) const { return v0_ + (v1_ - v0_) * j / kGrid; }
    Handle(Geom_BSplineSurface) surface_;
    double tol_;
    double u0_ = 0, u1_ = 0, v0_ = 0, v1_ = 0;
    // Must stay declared before local_: members are initialised in the order of declaration, and
    // the local search is constructed from this adaptor.
    GeomAdaptor_Surface adaptor_;
    Extrema_GenLocateExtPS local_;
    std::vector<gp_Pnt> nodes_;
    std::unique_ptr<GeomAPI_ProjectPointOnSurf> global_;
};

// Whether the curve lies on the surface (three inner samples).
bool lies_on(const Handle(Geom_BSplineCurve) & c, OnSurface& on) {
    // The samples sit at a quarter, a half and three quarters of the parameter range: for 0 to 8
    // they are 2, 4 and 6. The ends are left out, since require_meeting has already measured them
    // against the outer curves.
    const double f = c->FirstParameter(), l = c->LastParameter();
    for (int k = 1; k < 4; ++k)
        if (!on(c->Value(f + (l - f) * k / 4.0))) return false;
    return true;
}

// The net's four outer curves as one loop, each starting where the one before ends (copies
// turned round where needed); false when they do not close.
bool arrange(const std::vector<Handle(Geom_BSplineCurve)>& u,
             const std::vector<Handle(Geom_BSplineCurve)>& v, Handle(Geom_BSplineCurve) loop[4]) {
    // Works on copies because the same curves are used again as they were given, for the inner
    // curve test and for the filling. Raising the degree adds poles without changing the curve's
    // shape.
    auto cubic = [](const Handle(Geom_BSplineCurve) & c) {
        // The Coons patch needs four poles a side.
        Handle(Geom_BSplineCurve) r = Handle(Geom_BSplineCurve)::DownCast(c->Copy());
        if (r->Degree() < 3) r->IncreaseDegree(3);
        return r;
    };
    // Reverse changes the curve in place, so it too is applied to a copy.
    auto turned = [](const Handle(Geom_BSplineCurve) & c) {
        Handle(Geom_BSplineCurve) r = Handle(Geom_BSplineCurve)::DownCast(c->Copy());
        r->Reverse();
        return r;
    };
    // The curve oriented to start at p, by its nearer end.
    auto from = [&](const Handle(Geom_BSplineCurve) & c, const gp_Pnt& p) {
        return p.Distance(c->StartPoint()) <= p.Distance(c->EndPoint()) ? cubic(c)
                                                                        : turned(cubic(c));
    };
    // The first outer u curve sets the direction of the whole loop; the other three are turned to
    // follow it.
    loop[0] = cubic(u.front());
    const gp_Pnt e0 = loop[0]->EndPoint();
    // Finds which outer v curve touches the end of the first u curve, as the caller's order of the
    // v curves may run either way. If u.front ends at (1, 0) and v.back lies along x = 1, its
    // distance is 0 and the loop goes on with v.back.
    const bool backFirst =
        std::min(e0.Distance(v.back()->StartPoint()), e0.Distance(v.back()->EndPoint())) <=
        std::min(e0.Distance(v.front()->StartPoint()), e0.Distance(v.front()->EndPoint()));
    loop[1] = from(backFirst ? v.back() : v.front(), e0);
    loop[2] = from(u.back(), loop[1]->EndPoint());
    loop[3] = from(backFirst ? v.front() : v.back(), loop[2]->EndPoint());
    // This gap is a fixed value, apart from the caller's tolerance. Curves can therefore pass
    // require_meeting with a generous tol and still not close here; the caller then gets false and
    // no patch is built from them.
    const double gap = 1e-7;
    // The index wraps round, so the end of the fourth curve is also held against the start of the
    // first.
    for (int i = 0; i < 4; ++i)
        if (loop[i]->EndPoint().Distance(loop[(i + 1) % 4]->StartPoint()) > gap) return false;
    return true;
}

// The edge spans the curve's whole parameter range, with end vertices made from the curve itself.
TopoDS_Edge edge_of(const Handle(Geom_BSplineCurve) & c) {
    return BRepBuilderAPI_MakeEdge(c).Edge();
}

// Tries the patch of the four outer curves first and keeps it when the inner curves lie on it
// within tol. Otherwise, unless patch_only forbids it, a filling is pulled through the outer and
// inner curves and its error is checked.
TopoDS_Face net_face(const std::vector<TopoDS_Wire>& first, const std::vector<TopoDS_Wire>& second,
                     double tol, const char* name, bool patch_only = false) {
    if (first.size() < 2 || second.size() < 2) fail(BAD_ARGUMENT, "a net needs two curves a side");
    std::vector<Handle(Geom_BSplineCurve)> u, v;
    for (const TopoDS_Wire& w : first)
        u.push_back(wire_bspline(w));
    for (const TopoDS_Wire& w : second)
        v.push_back(wire_bspline(w));
    // Asked both ways: the first family's ends must lie on the second's outer curves, and the
    // second's on the first's.
    require_meeting(u, v, tol);
    require_meeting(v, u, tol);
    poll_interrupt(name);
    Handle(Geom_BSplineSurface) coons;
    try {
        Handle(Geom_BSplineCurve) loop[4];
        if (arrange(u, v, loop)) {
            GeomFill_BSplineCurves patch(loop[0], loop[1], loop[2], loop[3], GeomFill_StretchStyle);
            coons = patch.Surface();
        }
    } catch (const Standard_Failure&) {
        // A geometry failure is not passed on. It leaves the patch null, so a net with inner
        // curves can still be made by the filling.
        coons.Nullify();
    }
    bool fits = !coons.IsNull();
    // With two curves a side the patch is bounded by the very curves given, so there is nothing
    // more to test; the surface sampling is done just for nets with inner curves.
    if (fits && (u.size() > 2 || v.size() > 2)) {
        OnSurface on(coons, tol);
        // Runs over the inner curves, leaving out the first and the last: four curves give 1 and
        // 2. It stops at the first curve found off the patch.
        for (size_t i = 1; fits && i + 1 < u.size(); ++i)
            fits = lies_on(u[i], on);
        for (size_t i = 1; fits && i + 1 < v.size(); ++i)
            fits = lies_on(v[i], on);
    }
    if (fits) {
        BRepBuilderAPI_MakeFace mk(coons, 1e-6);
        require_done(mk, name);
        return mk.Face();
    }
    // Four curves alone leave nothing for a filling to add, so a missing patch is the end of it.
    if (first.size() == 2 && second.size() == 2 && coons.IsNull())
        fail(ALGORITHM_FAILED, "the four curves make no patch");
    // Also reached when there are inner curves and the outer four gave no patch at all.
    if (patch_only) fail(NOT_SUPPORTED, "the inner curves leave the patch of the outer ones");
    // Inner curves off the boundary patch: a filling through all of them.
    BRepOffsetAPI_MakeFilling fill(3, 30, 3, Standard_False, 1e-5, 1e-5, 1e-2, 0.1, 8, 9);
    // The four outer curves go in as bounds, in the same order round the net as in the loop: first
    // u, last v, last u, first v.
    fill.Add(edge_of(u.front()), GeomAbs_C0, Standard_True);
    fill.Add(edge_of(v.back()), GeomAbs_C0, Standard_True);
    fill.Add(edge_of(u.back()), GeomAbs_C0, Standard_True);
    fill.Add(edge_of(v.front()), GeomAbs_C0, Standard_True);
    // The false flag marks these as constraints inside the surface, not as part of its border.
    for (size_t i = 1; i + 1 < u.size(); ++i)
        fill.Add(edge_of(u[i]), GeomAbs_C0, Standard_False);
    for (size_t i = 1; i + 1 < v.size(); ++i)
        fill.Add(edge_of(v[i]), GeomAbs_C0, Standard_False);
    Progress progress(name);
    fill.Build();
    progress.check();
    require_done(fill, name);
    // A filling can report itself done and still only come near its constraints, so the largest
    // distance it left is checked as well.
    if (fill.G0Error() > kFillTolerance)
        fail(ALGORITHM_FAILED, "the net surface misses its curves");
    TopExp_Explorer x(fill.Shape(), TopAbs_FACE);
    if (!x.More()) fail(ALGORITHM_FAILED, name);
    return TopoDS::Face(x.Current());
}

// The face a section's one coedge lies in, for cross tangency; null when it lies in none.
TopoDS_Face tangent_face(const Loft_Connected_Coedge_List& rec) {
    // A null face means that no tangency is asked or none can be had: the flag is off, the section
    // has no coedges or several, or the coedge belongs to no loop with a face, as in a wire body.
    if (!rec.cross_tg || rec.n_list != 1 || !rec.coedge_list) return TopoDS_Face();
    COEDGE* c = rec.coedge_list[0];
    LOOP* loop = c ? c->loop() : nullptr;
    FACE* face = loop ? loop->face() : nullptr;
    return face ? TopoDS::Face(shape_of(face)) : TopoDS_Face();
}

// The section's one edge as the support face holds it (so that its curve on the face is found).
TopoDS_Edge edge_in_face(const Section& sec, const TopoDS_Face& support) {
    // IsSame disregards orientation, so the edge is found whichever way the section runs, and what
    // is returned carries the orientation it has in the face.
    const TopoDS_Shape own = TopExp_Explorer(sec.wire, TopAbs_EDGE).Current();
    for (TopExp_Explorer y(support, TopAbs_EDGE); y.More(); y.Next())
        if (y.Current().IsSame(own)) return TopoDS::Edge(y.Current());
    fail(ALGORITHM_FAILED, "the section edge is not in its face");
}

// The direction across the edge at p in the face's tangent plane, turned towards `toward`.
gp_Vec cross_direction(const TopoDS_Edge& e, const TopoDS_Face& f, const gp_Pnt& p,
                       const gp_Pnt& toward) {
    // The surface normal crossed with the edge's tangent lies in the tangent plane at right angles
    // to the edge. With normal (0, 0, 1) and tangent (1, 0, 0) it is (0, 1, 0); if the target lies
    // at y = -5, the dot product is negative and the result becomes (0, -1, 0).
    double first = 0, last = 0;
    Handle(Geom_Curve) c = BRep_Tool::Curve(e, first, last);
    GeomAPI_ProjectPointOnCurve onCurve(p, c);
    // Without a perpendicular foot the edge's first parameter is used.
    const double t = onCurve.NbPoints() ? onCurve.LowerDistanceParameter() : first;
    gp_Pnt q;
    gp_Vec tangent;
    c->D1(t, q, tangent);
    Handle(Geom_Surface) surface = BRep_Tool::Surface(f);
    GeomAPI_ProjectPointOnSurf onSurface(p, surface);
    if (!onSurface.NbPoints()) fail(ALGORITHM_FAILED, "the section edge leaves its face");
    double u = 0, v = 0;
    onSurface.LowerDistanceParameters(u, v);
    gp_Vec du, dv;
    surface->D1(u, v, q, du, dv);
    gp_Vec d = du.Crossed(dv).Crossed(tangent);
    // A zero vector comes from a surface point without a normal or an edge point without a
    // tangent; normalising it would fail.
    if (d.Magnitude() < 1e-12) fail(ALGORITHM_FAILED, "the section edge has no cross direction");
    d.Normalize();
    // The sign comes from where the other section lies, so the orientation of the face and of the
    // edge play no part.
    if (d.Dot(gp_Vec(p, toward)) < 0) d.Reverse();
    return d;
}

// A side of the tangent loft: the cubic from a to b leaving a along da and arriving at b
// against db (null directions: along the chord), each scaled by its tangent factor.
TopoDS_Edge side(const gp_Pnt& a, const gp_Vec* da, double ka, const gp_Pnt& b, const gp_Vec* db,
                 double kb) {
    // A cubic Bezier curve's end derivative is three times the step to the next pole, hence the
    // thirds. From a = (0, 0, 0) to b = (0, 0, 6) with da = (1, 0, 0), ka = 1 and no db, the inner
    // poles are (2, 0, 0) and (0, 0, 4). With neither direction the poles lie evenly on the chord
    // and the side is straight.
    const gp_Vec chord(a, b);
    const double L = chord.Magnitude();
    if (L < 1e-9) fail(BAD_ARGUMENT, "the loft's sections touch");
    // Scaling by the chord length keeps the side's form the same at any size of model. The
    // directions are expected to be of unit length, as cross_direction returns them.
    const gp_Vec ta = da ? *da * (ka * L) : chord;
    const gp_Vec tb = db ? *db * (kb * L) : chord.Reversed();
    TColgp_Array1OfPnt poles(1, 4);
    poles(1) = a;
    poles(2) = a.Translated(ta / 3.0);
    poles(3) = b.Translated(tb / 3.0);
    poles(4) = b;
    Handle(Geom_BezierCurve) bez = new Geom_BezierCurve(poles);
    return BRepBuilderAPI_MakeEdge(bez).Edge();
}

// The loft between two one-edge sections as a filling: tangent to the sections' faces where
// asked, its sides cubics that leave those faces tangentially; inner sections pass through.
TopoDS_Shape tangent_loft(const std::vector<Section>& sections,
                          const std::vector<TopoDS_Face>& supports,
                          const std::vector<double>& factors, const char* name) {
    // The filling is bounded by the two end sections and two side curves made here. The corners
    // must be paired first, because both the cross directions and the sides are worked out from
    // those pairs.
    const Section& s0 = sections.front();
    const Section& s1 = sections.back();
    if (s0.is_point() || s1.is_point() || edge_count(s0.wire) != 1 || edge_count(s1.wire) != 1)
        fail(NOT_SUPPORTED, "cross tangency of sections other than single edges");
    TopoDS_Vertex a0, a1, b0, b1;
    TopExp::Vertices(s0.wire, a0, a1);
    TopExp::Vertices(s1.wire, b0, b1);
    gp_Pnt p0 = BRep_Tool::Pnt(a0), p1 = BRep_Tool::Pnt(a1);
    gp_Pnt q0 = BRep_Tool::Pnt(b0), q1 = BRep_Tool::Pnt(b1);
    // The two edges may run in opposite directions. For p0 = (0, 0), p1 = (1, 0), q0 = (1, 1), q1
    // = (0, 1) the sums are about 2.83 and 2, so q0 and q1 change places; otherwise the sides
    // would cross.
    if (p0.Distance(q0) + p1.Distance(q1) > p0.Distance(q1) + p1.Distance(q0)) std::swap(q0, q1);
    const TopoDS_Edge e0 = TopoDS::Edge(TopExp_Explorer(s0.wire, TopAbs_EDGE).Current());
    const TopoDS_Edge e1 = TopoDS::Edge(TopExp_Explorer(s1.wire, TopAbs_EDGE).Current());
    BRepOffsetAPI_MakeFilling fill(3, 30, 4, Standard_False, 1e-5, 1e-5, 1e-4, 0.1, 8, 9);
    const bool t0 = !supports.front().IsNull(), t1 = !supports.back().IsNull();
    // Entries 0 and 1 belong to the first section's corners and point towards the last section; 2
    // and 3 belong to the last section's corners and point back. An entry is filled, and handed to
    // side, just when its section has a support face.
    gp_Vec d[4];
    if (t0) {
        d[0] = cross_direction(e0, supports.front(), p0, q0);
        d[1] = cross_direction(e0, supports.front(), p1, q1);
        // Tangency needs the face along with the edge, and the edge as that face holds it. A
        // section without a support goes in by position alone.
        fill.Add(edge_in_face(s0, supports.front()), supports.front(), GeomAbs_G1, Standard_True);
    } else {
        fill.Add(e0, GeomAbs_C0, Standard_True);
    }
    if (t1) {
        d[2] = cross_direction(e1, supports.back(), q0, p0);
        d[3] = cross_direction(e1, supports.back(), q1, p1);
        fill.Add(edge_in_face(s1, supports.back()), supports.back(), GeomAbs_G1, Standard_True);
    } else {
        fill.Add(e1, GeomAbs_C0, Standard_True);
    }
    // Each side joins one pair of corners and is a border by position; its tangential start and
    // end come from the curve's own shape. The factors of the first and last sections are used,
    // those of inner sections are not.
    fill.Add(
        side(p0, t0 ? &d[0] : nullptr, factors.front(), q0, t1 ? &d[2] : nullptr, factors.back()),
        GeomAbs_C0, Standard_True);
    fill.Add(
        side(p1, t0 ? &d[1] : nullptr, factors.front(), q1, t1 ? &d[3] : nullptr, factors.back()),
        GeomAbs_C0, Standard_True);
    for (size_t i = 1; i + 1 < sections.size(); ++i)
        for (TopExp_Explorer x(sections[i].wire, TopAbs_EDGE); x.More(); x.Next())
            fill.Add(TopoDS::Edge(x.Current()), GeomAbs_C0, Standard_False);
    Progress progress(name);
    fill.Build();
    progress.check();
    require_done(fill, name);
    // Position and tangency are separate errors, and a surface can meet its edges well while
    // leaving the faces at an angle, so both are held to the limit.
    if (fill.G0Error() > kFillTolerance || fill.G1Error() > kFillTolerance)
        fail(ALGORITHM_FAILED, "the loft cannot meet its sections' faces tangentially");
    TopExp_Explorer x(fill.Shape(), TopAbs_FACE);
    if (!x.More()) fail(ALGORITHM_FAILED, name);
    return x.Current();
}

// A section's tangent law as the loft's derivative there: the direction the loft leaves the
// section towards its other sections (so the last section's is turned round), scaled by the
// tangent factor; the law's parameter runs over the record's law range along the section.
SectionTangent law_tangent(const Loft_Connected_Coedge_List& rec, bool last) {
    // The first law of the record is the one used. Without one the result is an empty function, by
    // which the section sets no tangent.
    const law* l = rec.law_list ? rec.law_list[0] : nullptr;
    if (!l) return {};
    if (l->kind != law::Kind::expression || !l->expression)
        fail(BAD_ARGUMENT, "a section's law gives no direction");
    // The range test is written as a negated comparison, and the finite tests stand before it, so
    // a NaN or infinite bound is refused along with an empty or reversed range.
    if (!std::isfinite(rec.law_low) || !std::isfinite(rec.law_high) ||
        !(rec.law_high > rec.law_low))
        fail(BAD_ARGUMENT, "a section's law range is empty");
    // The returned function holds its own share of the expression and copies of the numbers, so it
    // does not depend on the record while the skin is being built.
    const std::shared_ptr<const law_expression> expr = l->expression;
    const double low = rec.law_low, high = rec.law_high;
    // A factor of zero or less counts as 1. For the last section with factor 2, k is -2: a law
    // value of (0, 0, 5) is first brought to (0, 0, 1) and ends as (0, 0, -2). The law's own
    // length thus has no effect.
    const double k = (rec.tan_factor > 0 ? rec.tan_factor : 1.0) * (last ? -1.0 : 1.0);
    return [expr, low, high, k](const SectionFrame& f) {
        double at[3];
        // For a range of 0 to 10, a frame a quarter of the way along asks the law at 2.5. A law
        // without a value there fails during the building of the skin, not when the record is
        // read.
        if (!expr->evaluate(low + f.along * (high - low), at))
            fail(BAD_ARGUMENT, "a section's law has no value");
        const gp_Vec d(at[0], at[1], at[2]);
        if (d.Magnitude() < 1e-12) fail(BAD_ARGUMENT, "a section's law gives no direction");
        return d.Normalized() * k;
    };
}

std::vector<TopoDS_Wire> record_wires(int count, Loft_Connected_Coedge_List recs[]) {
    // A count of zero passes and returns an empty list; net_face then refuses it for having fewer
    // than two curves.
    if (count < 0 || (count > 0 && !recs)) fail(BAD_ARGUMENT, "no sections");
    std::vector<TopoDS_Wire> out;
    for (int i = 0; i < count; ++i) {
        const Section s = coedge_section(recs[i]);
        if (s.is_point()) fail(BAD_ARGUMENT, "a net section is a point");
        out.push_back(s.wire);
    }
    return out;
}

// The wire of a guide edge.
TopoDS_Wire guide_wire(ENTITY* guide) {
    // Guides come from an untyped entity list, so the entity is tested before it is read as an
    // edge.
    require_entity(guide);
    if (!is_EDGE(guide)) fail(WRONG_ENTITY_TYPE, "a guide is not an edge", guide);
    BRepBuilderAPI_MakeWire mk(TopoDS::Edge(shape_of(guide)));
    require_done(mk, "the guide's wire");
    return mk.Wire();
}

// The sections swept along the spine (Open CASCADE's shell pipe, the shape running from section
// to section), turned to keep facing the auxiliary rail when there is one, else along the
// spine's corrected Frenet frame. Point sections and closed (periodic) skins are NOT_SUPPORTED.
TopoDS_Shape swept_skin(const std::vector<Section>& sections, const TopoDS_Wire& spine,
                        const TopoDS_Wire* rail, int closed, bool solid, const char* what) {
    // The frame mode is set first, then the sections are added in order, then the pipe is built. A
    // solid is made in a last step from the finished shell.
    if (closed) fail(NOT_SUPPORTED, "Open CASCADE closes no skin along a path or guides");
    BRepOffsetAPI_MakePipeShell mk(spine);
    if (rail)
        mk.SetMode(*rail, Standard_False, BRepFill_NoContact);
    else
        mk.SetMode(Standard_False);
    bool all_closed = true;
    for (const Section& s : sections) {
        if (s.is_point()) fail(NOT_SUPPORTED, "a point section along a path or guides");
        // One open section is enough to keep the result a shell, even when a solid was asked for.
        all_closed = all_closed && BRep_Tool::IsClosed(s.wire);
        // The two false flags stand for contact and correction: a section is neither moved to
        // touch the spine nor turned square to it, so it must already lie where the skin is to
        // pass.
        mk.Add(s.wire, Standard_False, Standard_False);
    }
    // Build is called without a progress range, so an interrupt is looked for just before it
    // starts.
    poll_interrupt("api_skin_wires");
    mk.Build();
    require_done(mk, what);
    if (solid && all_closed && !mk.MakeSolid()) fail(ALGORITHM_FAILED, "the skin does not close");
    return mk.Shape();
}

// The sections along the first guide, facing the second when there is one.
TopoDS_Shape guided_skin(const std::vector<Section>& sections, const ENTITY_LIST& guides,
                         int closed, bool solid) {
    // The first guide is the path and the second, if any, the rail. Further guides are not read.
    const TopoDS_Wire spine = guide_wire(guides[0]);
    if (guides.count() > 1) {
        const TopoDS_Wire rail = guide_wire(guides[1]);
        return swept_skin(sections, spine, &rail, closed, solid, "skin along guides");
    }
    return swept_skin(sections, spine, nullptr, closed, solid, "skin along guides");
}

} // namespace

outcome api_skin_wires(int count, BODY* wires[], BODY*& sheet, skinning_normals normals,
                       const skin_options* options) {
    // Stands in for a null options pointer, so the code below can read one reference either way.
    const skin_options defaults;
    const skin_options& o = options ? *options : defaults;
    if (normals == skin_ruled || normals == skin_smooth)
        return plain_skin("api_skin_wires", count, wires, sheet, normals == skin_ruled,
                          o.no_twist() || o.align(), o.arc_length(), o.closed(), o.solid());
    if (normals != skin_normal)
        return run_api("api_skin_wires", [&] {
            // The sections are read although nothing is built from them, so a bad section is
            // reported as such and not hidden behind NOT_SUPPORTED.
            body_sections(count, wires);
            fail(NOT_SUPPORTED, "a branched skin needs its branches");
        });
    BODY* made = nullptr;
    const outcome r = run_api("api_skin_wires", [&] {
        const std::vector<Section> sections = body_sections(count, wires);
        if (o.closed()) fail(NOT_SUPPORTED, "a closed skin normal to its sections");
        std::vector<TangentSection> ts;
        for (const Section& s : sections) {
            if (s.is_point()) fail(BAD_ARGUMENT, "a point section has no plane to leave along");
            // Each section, inner ones included, is given its own frame's normal as tangent, so
            // the skin crosses it at right angles to its plane.
            ts.push_back({s.wire, {}, [](const SectionFrame& f) { return f.normal; }});
        }
        made = create_body(tangent_skin(std::move(ts), o.solid(), "api_skin_wires"));
    });
    if (r.ok()) sheet = made;
    return r;
}

outcome api_skin_wires(int count, BODY* wires[], BODY* path, BODY*& sheet, bool arc_length,
                       bool no_twist, bool align, bool simplify, int closed, bool solid) {
    (void)simplify;
    // With a path the sections are swept along it, and arc_length, no_twist and align have no
    // effect; without one this is a smooth plain skin.
    if (path) {
        BODY* made = nullptr;
        const outcome r = run_api("api_skin_wires", [&] {
            // Sections are read before the path, so when both are bad the section's error is the
            // one reported.
            const std::vector<Section> sections = body_sections(count, wires);
            const Section spine = body_section(path);
            if (spine.is_point()) fail(BAD_ARGUMENT, "the path is a point", path);
            made = create_body(
                swept_skin(sections, spine.wire, nullptr, closed, solid, "skin along a path"));
        });
        if (r.ok()) sheet = made;
        return r;
    }
    // no_twist and align both ask for the same thing here, the matching of the sections, so either
    // one turns it on.
    return plain_skin("api_skin_wires", count, wires, sheet, false, no_twist || align, arc_length,
                      closed, solid);
}

outcome api_skin_wires(int count, BODY* wires[], BODY*& sheet, bool arc_length, bool no_twist,
                       bool align, bool simplify, int closed, bool solid) {
    return api_skin_wires(count, wires, nullptr, sheet, arc_length, no_twist, align, simplify,
                          closed, solid);
}

// Makes a skin that leaves its first and last sections at given draft angles. The unnamed flags
// have no effect on the result.
outcome api_skin_wires(int count, BODY* wires[], double start_angle, double end_angle,
                       double start_magnitude, double end_magnitude, BODY*& sheet, bool, bool, bool,
                       bool, bool solid) {
    BODY* made = nullptr;
    const outcome r = run_api("api_skin_wires", [&] {
        const std::vector<Section> sections = body_sections(count, wires);
        // The test for a finite value is needed beside the comparison, because a NaN compares
        // false with any bound and would pass it.
        for (double a : {start_angle, end_angle})
            if (!std::isfinite(a) || std::fabs(a) >= kRightAngle)
                fail(BAD_ARGUMENT, "a draft angle must lie within a right angle of the normal");
        for (double m : {start_magnitude, end_magnitude})
            if (!std::isfinite(m) || m <= 0) fail(BAD_ARGUMENT, "a magnitude must be positive");
        if (sections.front().is_point() || sections.back().is_point())
            fail(BAD_ARGUMENT, "a point section has no plane to draft from");
        // An angle of 0 leaves along the normal, and a positive one leans outward. For 30 degrees
        // and magnitude 2 the tangent is 1.73 along the normal and 1 outward. The inner function
        // copies both numbers, as it is called long after this one has returned.
        auto drafted = [](double angle, double magnitude) {
            return [=](const SectionFrame& f) {
                return (f.normal * std::cos(angle) + f.outward * std::sin(angle)) * magnitude;
            };
        };
        std::vector<TangentSection> ts;
        // Sections start without a tangent; the first and last are then given theirs, and those
        // between stay without one.
        for (const Section& s : sections)
            ts.push_back({s.wire, {}, {}});
        ts.front().tangent = drafted(start_angle, start_magnitude);
        ts.back().tangent = drafted(end_angle, end_magnitude);
        made = create_body(tangent_skin(std::move(ts), solid, "api_skin_wires"));
    });
    if (r.ok()) sheet = made;
    return r;
}

outcome api_skin_wires(ENTITY_LIST& wires, ENTITY_LIST& guides, BODY*& sheet, bool arc_length,
                       bool no_twist, bool align, bool simplify, int closed, bool solid,
                       int guide_mode) {
    (void)guide_mode;
    // The cast checks nothing. It is body_section's require_body that tests each entry, on the
    // guided way as well as on the plain one, before the body is read.
    std::vector<BODY*> list;
    for (int i = 0; i < wires.count(); ++i)
        list.push_back(static_cast<BODY*>(wires[i]));
    // With guides, arc_length, no_twist and align have no effect; the guides alone steer the skin.
    if (guides.count() > 0) {
        BODY* made = nullptr;
        const outcome r = run_api("api_skin_wires", [&] {
            const std::vector<Section> sections =
                body_sections(static_cast<int>(list.size()), list.data());
            made = create_body(guided_skin(sections, guides, closed, solid));
        });
        if (r.ok()) sheet = made;
        return r;
    }
    return api_skin_wires(static_cast<int>(list.size()), list.data(), nullptr, sheet, arc_length,
                          no_twist, align, simplify, closed, solid);
}

// The trunk is one run of sections and each branch another; branches[b] holds branch_sizes[b]
// bodies. Of the options just arc_length is read.
outcome api_skin_wires(int trunk_count, BODY* trunk[], int branch_count, const int branch_sizes[],
                       BODY** branches[], BODY*& sheet, skinning_normals,
                       const skin_options* options) {
    const skin_options defaults;
    const skin_options& o = options ? *options : defaults;
    BODY* made = nullptr;
    const outcome r = run_api("api_skin_wires", [&] {
        if (trunk_count < 1 || !trunk) fail(BAD_ARGUMENT, "no trunk");
        auto wire_of = [](BODY* b) {
            const Section s = body_section(b);
            if (s.is_point()) fail(NOT_SUPPORTED, "a branched skin through a point", b);
            return s.wire;
        };
        std::vector<TopoDS_Wire> stem;
        for (int i = 0; i < trunk_count; ++i)
            stem.push_back(wire_of(trunk[i]));
        // One trunk section is enough, but there must be two branches or more, since a single one
        // would be a plain skin.
        if (branch_count < 2 || !branch_sizes || !branches) fail(BAD_ARGUMENT, "no branches");
        std::vector<std::vector<TopoDS_Wire>> limbs(static_cast<size_t>(branch_count));
        for (int b = 0; b < branch_count; ++b) {
            if (branch_sizes[b] < 1 || !branches[b]) fail(BAD_ARGUMENT, "an empty branch");
            for (int i = 0; i < branch_sizes[b]; ++i)
                limbs[size_t(b)].push_back(wire_of(branches[b][i]));
        }
        made = create_body(branched_skin(stem, limbs, o.arc_length(), "api_skin_wires"));
    });
    if (r.ok()) sheet = made;
    return r;
}

// Chooses between three ways of building: tangent laws come first, then cross tangency with the
// end faces, and otherwise a plain skin. The first loop only reads the records and finds out which
// way applies.
outcome api_loft_coedges(int count, Loft_Connected_Coedge_List sections[], BODY*& sheet,
                         bool arc_length, bool twist_correction, bool align, bool perpendicular,
                         bool simplify, bool closed, bool solid) {
    (void)perpendicular;
    (void)simplify;
    BODY* made = nullptr;
    const outcome r = run_api("api_loft_coedges", [&] {
        if (count < 2 || !sections) fail(BAD_ARGUMENT, "a loft needs two sections");
        std::vector<Section> secs;
        std::vector<TopoDS_Face> supports;
        bool tangent = false;
        for (int i = 0; i < count; ++i) {
            secs.push_back(coedge_section(sections[i]));
            // Refused for any section, inner ones as well, though support faces are taken just
            // from the first and the last.
            if (sections[i].cross_tg && sections[i].n_list > 1)
                fail(NOT_SUPPORTED, "cross tangency of a section of several coedges");
            const TopoDS_Face f =
                (i == 0 || i + 1 == count) ? tangent_face(sections[i]) : TopoDS_Face();
            tangent = tangent || !f.IsNull();
            supports.push_back(f);
        }
        bool laws = false;
        // One law on any section is enough to send the whole loft down the law way; sections
        // without a law then go in with an empty tangent.
        for (int i = 0; i < count; ++i)
            laws = laws || (sections[i].law_list && sections[i].law_list[0]);
        if (laws) {
            if (closed) fail(NOT_SUPPORTED, "a closed loft with tangent laws");
            if (tangent) fail(NOT_SUPPORTED, "tangent laws with cross tangency");
            std::vector<TangentSection> ts;
            // Wire and point are both passed on, one of them null, so a loft with laws may have
            // point sections. The flag for the last section makes its law turn round.
            for (int i = 0; i < count; ++i)
                ts.push_back({secs[size_t(i)].wire, secs[size_t(i)].point,
                              law_tangent(sections[i], i + 1 == count)});
            made = create_body(tangent_skin(std::move(ts), solid, "api_loft_coedges"));
            // Leaves the lambda, not the function: the outcome is still tested below and the sheet
            // handed over.
            return;
        }
        if (tangent && !closed) {
            // One factor per section keeps the list in step with the sections, though tangent_loft
            // reads the first and the last. Zero or less counts as 1, as for the laws.
            std::vector<double> factors;
            for (int i = 0; i < count; ++i)
                factors.push_back(sections[i].tan_factor > 0 ? sections[i].tan_factor : 1.0);
            made = create_body(tangent_loft(secs, supports, factors, "api_loft_coedges"));
            return;
        }
        // The matching and arc_length flags take effect on this way alone; the two above do not
        // read them.
        const TopoDS_Shape s = skin(secs, false, twist_correction || align, arc_length,
                                    closed ? 1 : 0, solid, "api_loft_coedges");
        made = create_body(s);
    });
    if (r.ok()) sheet = made;
    return r;
}

outcome api_net_wires(int first_count, BODY* first[], int second_count, BODY* second[],
                      BODY*& sheet, bool align, bool simplify, double tolerance_factor,
                      bool patch_only) {
    (void)align;
    (void)simplify;
    BODY* made = nullptr;
    const outcome r = run_api("api_net_wires", [&] {
        if (first_count < 2 || second_count < 2 || !first || !second)
            fail(BAD_ARGUMENT, "a net needs two curves a side");
        // Zero or a negative factor would leave a tolerance that no curve could meet, and a NaN
        // would slip through the comparison by itself.
        if (!std::isfinite(tolerance_factor) || tolerance_factor <= 0)
            fail(BAD_ARGUMENT, "the tolerance factor must be positive");
        std::vector<TopoDS_Wire> a, b;
        for (int i = 0; i < first_count; ++i) {
            const Section s = body_section(first[i]);
            if (s.is_point()) fail(BAD_ARGUMENT, "a net curve is a point", first[i]);
            a.push_back(s.wire);
        }
        for (int i = 0; i < second_count; ++i) {
            const Section s = body_section(second[i]);
            if (s.is_point()) fail(BAD_ARGUMENT, "a net curve is a point", second[i]);
            b.push_back(s.wire);
        }
        // The factor is a multiple of SPAresfit, so 10 lets the curves miss each other by ten
        // times that length.
        made =
            create_body(net_face(a, b, tolerance_factor * SPAresfit, "api_net_wires", patch_only));
    });
    if (r.ok()) sheet = made;
    return r;
}

outcome api_net_sections(int first_count, Loft_Connected_Coedge_List first[], int second_count,
                         Loft_Connected_Coedge_List second[], BODY*& sheet, bool simplify,
                         double tolerance) {
    (void)simplify;
    BODY* made = nullptr;
    const outcome r = run_api("api_net_sections", [&] {
        // Here the tolerance is a length used as given, not a factor as in api_net_wires.
        if (!std::isfinite(tolerance) || tolerance <= 0)
            fail(BAD_ARGUMENT, "the tolerance must be positive");
        // patch_only is left at its default of false, so inner curves off the patch lead to a
        // filling and not to NOT_SUPPORTED.
        made = create_body(net_face(record_wires(first_count, first),
                                    record_wires(second_count, second), tolerance,
                                    "api_net_sections"));
    });
    if (r.ok()) sheet = made;
    return r;
}
