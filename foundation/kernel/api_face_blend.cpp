// Rounds between two faces of one body on Open CASCADE's geometry: the line the ball's centre
// runs along is where the faces' surfaces, offset by the radius, meet; the round's surface is
// the pipe of the radius along it between the lines where the ball touches the faces.

#include "foundation/kernel/api_face_blend.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepTools.hxx>
#include <BRepTools_History.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GeomAPI_IntSS.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomFill_Pipe.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <ShapeFix_Solid.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Pnt2d.hxx>

#include "foundation/kernel/attrib.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_face_blend.h"
#include "foundation/kernel/occ_history.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/topology.h"

using namespace kernel;

namespace {

// The round a body carries until it is fixed.
class ATTRIB_PAIR_BLEND : public ATTRIB_SYS {
public:
    static int type() {
        static const int t = register_entity_type("pair_blend");
        return t;
    }
    ATTRIB_PAIR_BLEND(ENTITY* owner, FACE* first, FACE* second, int convexity, bool has_help,
                      const SPAposition& help, double radius)
        : ATTRIB_SYS(owner), first_(first), second_(second), convexity_(convexity),
          has_help_(has_help), help_(help), radius_(radius) {}
    int identity(int level = 0) const override {
        return derived_identity<ATTRIB_SYS>(this, level, type(), 3);
    }
    const char* type_name() const override { return "pair_blend"; }
    // A copy of the body would name faces that are not its own: copies carry no round.
    ATTRIB* make_copy() const override {
        return new ATTRIB_PAIR_BLEND(nullptr, nullptr, nullptr, 0, false, help_, 0);
    }
    FACE* first_;
    FACE* second_;
    int convexity_;
    bool has_help_;
    SPAposition help_;
    double radius_;
};

ATTRIB_PAIR_BLEND* mark_of(const BODY* body) {
    return static_cast<ATTRIB_PAIR_BLEND*>(find_leaf_attrib(body, ATTRIB_PAIR_BLEND::type()));
}

// One face of the pair: its surface (placed), the side of it the ball lies on and a classifier
// of its parameters.
struct Side {
    TopoDS_Face face;
    Handle(Geom_Surface) surface;
    double sign = 1; // the ball lies along sign * the surface's normal
    std::unique_ptr<BRepTopAdaptor_FClass2d> inside;
};

// The foot of p on the side's surface, and whether the face holds it.
bool foot_on(const Side& s, const gp_Pnt& p, gp_Pnt& q, double& distance, bool& held) {
    GeomAPI_ProjectPointOnSurf project(p, s.surface);
    if (!project.IsDone() || project.NbPoints() == 0) return false;
    double u = 0, v = 0;
    project.LowerDistanceParameters(u, v);
    q = project.NearestPoint();
    distance = project.LowerDistance();
    held = s.inside->Perform(gp_Pnt2d(u, v)) != TopAbs_OUT;
    return true;
}

gp_Vec normal_at(const Side& s, const gp_Pnt& q) {
    GeomAPI_ProjectPointOnSurf project(q, s.surface);
    double u = 0, v = 0;
    if (project.IsDone() && project.NbPoints() > 0) project.LowerDistanceParameters(u, v);
    GeomLProp_SLProps props(s.surface, u, v, 1, Precision::Confusion());
    if (!props.IsNormalDefined()) return gp_Vec();
    return gp_Vec(props.Normal());
}

// Where the ball touches both faces for the centre at parameter t of the centre line.
struct Contact {
    double t = 0;
    gp_Pnt centre, q1, q2;
    bool held = false; // both feet at the radius and on their faces
};

Contact contact_at(const Handle(Geom_Curve) & line, double t, const Side& a, const Side& b,
                   double radius) {
    Contact c;
    c.t = t;
    c.centre = line->Value(t);
    double d1 = 0, d2 = 0;
    bool h1 = false, h2 = false;
    if (!foot_on(a, c.centre, c.q1, d1, h1) || !foot_on(b, c.centre, c.q2, d2, h2)) return c;
    const double tol = 1e-5 * std::max(1.0, radius);
    c.held = h1 && h2 && std::fabs(d1 - radius) < tol && std::fabs(d2 - radius) < tol;
    return c;
}

// The parameter range of the centre line worth sampling: all of a bounded curve, or the part
// of an unbounded one that passes the faces' box.
bool sample_range(const Handle(Geom_Curve) & line, const Bnd_Box& box, double& t0, double& t1) {
    t0 = line->FirstParameter();
    t1 = line->LastParameter();
    if (!Precision::IsInfinite(t0) && !Precision::IsInfinite(t1)) return t1 > t0;
    const Handle(Geom_Line) straight = Handle(Geom_Line)::DownCast(line);
    if (straight.IsNull()) return false;
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    const gp_Lin l = straight->Lin();
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (double x : {x0, x1})
        for (double y : {y0, y1})
            for (double z : {z0, z1}) {
                const double s = gp_Vec(l.Location(), gp_Pnt(x, y, z)) * gp_Vec(l.Direction());
                lo = std::min(lo, s);
                hi = std::max(hi, s);
            }
    t0 = std::max(t0, lo);
    t1 = std::min(t1, hi);
    return t1 > t0;
}

// The stretch of the centre line along which the ball touches both faces: the run of held
// samples nearest the help point (or the longest), its ends found between a held and an unheld
// sample by halving.
struct Stretch {
    Handle(Geom_Curve) line;
    double t0 = 0, t1 = 0;
    double score = std::numeric_limits<double>::infinity(); // lower is better
};

void best_stretch(const Handle(Geom_Curve) & line, const Side& a, const Side& b, double radius,
                  const Bnd_Box& box, const gp_Pnt* help, Stretch& best) {
    double lo = 0, hi = 0;
    if (!sample_range(line, box, lo, hi)) return;
    constexpr int kSamples = 400;
    std::vector<Contact> samples;
    for (int i = 0; i <= kSamples; ++i)
        samples.push_back(contact_at(line, lo + (hi - lo) * i / kSamples, a, b, radius));
    auto edge_of_run = [&](double held, double not_held) {
        for (int k = 0; k < 40; ++k) {
            const double mid = (held + not_held) / 2;
            if (contact_at(line, mid, a, b, radius).held)
                held = mid;
            else
                not_held = mid;
        }
        return held;
    };
    for (int i = 0; i <= kSamples; ++i) {
        if (!samples[size_t(i)].held) continue;
        int j = i;
        while (j + 1 <= kSamples && samples[size_t(j + 1)].held)
            ++j;
        const double t0 = i > 0 ? edge_of_run(samples[size_t(i)].t, samples[size_t(i - 1)].t)
                                : samples[size_t(i)].t;
        const double t1 = j < kSamples ? edge_of_run(samples[size_t(j)].t, samples[size_t(j + 1)].t)
                                       : samples[size_t(j)].t;
        double score = -line->Value(t0).Distance(line->Value(t1)); // the longest
        if (help) {
            score = std::numeric_limits<double>::infinity();
            for (int k = i; k <= j; ++k)
                score = std::min(score, samples[size_t(k)].centre.Distance(*help));
        }
        if (t1 > t0 && score < best.score) {
            best.line = line;
            best.t0 = t0;
            best.t1 = t1;
            best.score = score;
        }
        i = j;
    }
}

// A curve through the points at the parameters given (those of the centre line, so that the
// pipe pairs the contact lines point for point).
Handle(Geom_Curve) fit(const std::vector<gp_Pnt>& points, const std::vector<double>& at) {
    TColgp_Array1OfPnt row(1, int(points.size()));
    TColStd_Array1OfReal params(1, int(at.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        row.SetValue(int(i) + 1, points[i]);
        params.SetValue(int(i) + 1, at[i]);
    }
    GeomAPI_PointsToBSpline through(row, params, 3, 8, GeomAbs_C2, 1e-7);
    if (!through.IsDone()) fail(ALGORITHM_FAILED, "the round's contact lines cannot be fitted");
    return Handle(Geom_Curve)(through.Curve());
}

// The pieces of the face the contact line cuts, less the one between the line and the other
// face: the round takes its place.
std::vector<TopoDS_Face> cut_back(const Side& s, const Handle(Geom_Curve) & cut,
                                  const std::vector<Contact>& run, bool first,
                                  ShapeHistory& history, Handle(BRepTools_History) & dropped) {
    BRepAlgoAPI_Splitter split;
    TopTools_ListOfShape args, tools;
    args.Append(s.face);
    const TopoDS_Shape edge = BRepBuilderAPI_MakeEdge(cut).Edge();
    tools.Append(edge);
    split.SetArguments(args);
    split.SetTools(tools);
    split.SetRunParallel(run_parallel());
    split.Build();
    if (!split.IsDone() || split.HasErrors())
        fail(ALGORITHM_FAILED, "the faces cannot be cut back");
    history.step(split.History());
    std::vector<TopoDS_Face> kept;
    for (TopExp_Explorer x(split.Shape(), TopAbs_FACE); x.More(); x.Next()) {
        const TopoDS_Face piece = TopoDS::Face(x.Current());
        // A point inside the piece.
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        BRepTools::UVBounds(piece, u0, u1, v0, v1);
        BRepTopAdaptor_FClass2d inside(piece, Precision::Confusion());
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(piece);
        bool found = false;
        gp_Pnt p;
        for (int i = 1; i < 8 && !found; ++i)
            for (int j = 1; j < 8 && !found; ++j) {
                const gp_Pnt2d uv(u0 + (u1 - u0) * i / 8, v0 + (v1 - v0) * j / 8);
                if (inside.Perform(uv) == TopAbs_IN) {
                    p = surface->Value(uv.X(), uv.Y());
                    found = true;
                }
            }
        // Beyond the contact line towards the other face lies what the round replaces.
        bool beyond = false;
        if (found) {
            const Contact* near = &run.front();
            for (const Contact& c : run)
                if ((first ? c.q1 : c.q2).Distance(p) < (first ? near->q1 : near->q2).Distance(p))
                    near = &c;
            const gp_Pnt q = first ? near->q1 : near->q2, other = first ? near->q2 : near->q1;
            const gp_Vec n = normal_at(s, q);
            gp_Vec across(q, other);
            if (n.Magnitude() > 0) across -= n.Normalized() * (across * n.Normalized());
            beyond = gp_Vec(q, p) * across > 0;
        }
        if (beyond)
            dropped->Remove(piece);
        else
            kept.push_back(piece);
    }
    return kept;
}

} // namespace

outcome api_set_ee_cr_blend(BODY* body, ENTITY* first, ENTITY* second, int convexity,
                            const SPAposition* help, double radius) {
    return run_api("api_set_ee_cr_blend", [&] {
        require_body(body);
        require_entity(first);
        require_entity(second);
        if (is_EDGE(first) || is_EDGE(second))
            fail(NOT_SUPPORTED, "rounds between edges are not supported");
        if (!is_FACE(first) || !is_FACE(second)) fail(WRONG_ENTITY_TYPE, "not a face");
        if (first == second) fail(BAD_ARGUMENT, "the two faces are one");
        BodyRep* rep = rep_of(body);
        if (EntityAccess::rep(first) != rep || EntityAccess::rep(second) != rep)
            fail(BAD_ARGUMENT, "the faces are not of the body");
        if (!std::isfinite(radius) || radius <= SPAresabs)
            fail(BAD_ARGUMENT, "the blend radius is not above 0");
        if (ATTRIB_PAIR_BLEND* old = mark_of(body)) old->lose();
        new ATTRIB_PAIR_BLEND(body, static_cast<FACE*>(first), static_cast<FACE*>(second),
                              convexity, help != nullptr, help ? *help : SPAposition(), radius);
    });
}

namespace kernel {

void lose_face_pair_blend(BODY* body) {
    if (ATTRIB_PAIR_BLEND* mark = mark_of(body)) mark->lose();
}

bool fix_face_pair_blend(BODY* body) {
    ATTRIB_PAIR_BLEND* mark = mark_of(body);
    if (!mark) return false;
    FACE* a = mark->first_;
    FACE* b = mark->second_;
    if (!a || !b) fail(BAD_ARGUMENT, "the round names no faces", body);
    require_entity(a);
    require_entity(b);
    BodyRep* rep = rep_of(body);
    const Slot* sa = slot_of(a);
    const Slot* sb = slot_of(b);
    if (!sa || !sb || EntityAccess::rep(a) != rep || EntityAccess::rep(b) != rep)
        fail(DELETED_ENTITY, "a face of the round is gone", body);
    const double radius = mark->radius_;
    const TopLoc_Location at = rep->state.shape.Location();
    const TopoDS_Shape bare = rep->state.shape.Located(TopLoc_Location());

    Side sides[2];
    const TopoDS_Face faces[2] = {TopoDS::Face(sa->shape), TopoDS::Face(sb->shape)};
    for (int i = 0; i < 2; ++i) {
        sides[i].face = faces[i];
        sides[i].surface = BRep_Tool::Surface(faces[i]);
        if (sides[i].surface.IsNull()) fail(BAD_ARGUMENT, "a face has no surface");
        sides[i].sign = (faces[i].Orientation() == TopAbs_REVERSED ? -1.0 : 1.0) *
                        (mark->convexity_ == 1 ? -1.0 : 1.0);
        sides[i].inside = std::make_unique<BRepTopAdaptor_FClass2d>(faces[i], 1e-7);
    }
    gp_Pnt help;
    const bool has_help = mark->has_help_;
    if (has_help) help = to_gp(mark->help_).Transformed(at.Transformation().Inverted());
    Bnd_Box box;
    BRepBndLib::Add(faces[0], box);
    BRepBndLib::Add(faces[1], box);
    box.Enlarge(2 * radius);

    // The ball's centre runs where the surfaces offset by the radius meet.
    poll_interrupt("api_fix_blends");
    Handle(Geom_Surface) offsets[2];
    for (int i = 0; i < 2; ++i)
        offsets[i] = new Geom_OffsetSurface(sides[i].surface, sides[i].sign * radius);
    GeomAPI_IntSS meet(offsets[0], offsets[1], 1e-7);
    if (!meet.IsDone() || meet.NbLines() == 0)
        fail(ALGORITHM_FAILED, "no ball of the radius touches both faces");
    Stretch best;
    for (int i = 1; i <= meet.NbLines(); ++i)
        best_stretch(meet.Line(i), sides[0], sides[1], radius, box, has_help ? &help : nullptr,
                     best);
    if (best.line.IsNull()) fail(ALGORITHM_FAILED, "no ball of the radius touches both faces");
    poll_interrupt("api_fix_blends");

    // The contact lines along the stretch, and a little past it for cutting the faces back.
    constexpr int kPoints = 30;
    std::vector<Contact> run;
    std::vector<gp_Pnt> touch[2], cut[2];
    std::vector<double> along, past_along;
    const double past = 0.02 * (best.t1 - best.t0);
    for (int i = 0; i <= kPoints; ++i) {
        const double t = best.t0 + (best.t1 - best.t0) * i / kPoints;
        const Contact c = contact_at(best.line, t, sides[0], sides[1], radius);
        run.push_back(c);
        along.push_back(t);
        touch[0].push_back(c.q1);
        touch[1].push_back(c.q2);
    }
    for (int i = -1; i <= kPoints + 1; ++i) {
        const double t = i < 0         ? best.t0 - past
                         : i > kPoints ? best.t1 + past
                                       : best.t0 + (best.t1 - best.t0) * i / kPoints;
        const Contact c = contact_at(best.line, t, sides[0], sides[1], radius);
        past_along.push_back(t);
        cut[0].push_back(c.q1);
        cut[1].push_back(c.q2);
    }
    const Handle(Geom_Curve) path = new Geom_TrimmedCurve(best.line, best.t0, best.t1);
    GeomFill_Pipe pipe(path, fit(touch[0], along), fit(touch[1], along), radius);
    pipe.Perform(1e-6, Standard_False, GeomAbs_C1, 11, 30);
    const Handle(Geom_Surface) round = pipe.Surface();
    if (round.IsNull()) fail(ALGORITHM_FAILED, "the round's surface cannot be made");
    BRepBuilderAPI_MakeFace roundFace(round, Precision::Confusion());
    if (!roundFace.IsDone()) fail(ALGORITHM_FAILED, "the round's face cannot be made");

    // The faces cut back, the rest of the body as it was, all sewn to the round.
    ShapeHistory history;
    history.add_input(bare);
    Handle(BRepTools_History) dropped = new BRepTools_History;
    BRepBuilderAPI_Sewing sewing(std::max(1e-4, 10 * double(SPAresabs)));
    for (TopExp_Explorer x(bare, TopAbs_FACE); x.More(); x.Next())
        if (!x.Current().IsSame(faces[0]) && !x.Current().IsSame(faces[1])) sewing.Add(x.Current());
    for (int i = 0; i < 2; ++i)
        for (const TopoDS_Face& piece :
             cut_back(sides[i], fit(cut[i], past_along), run, i == 0, history, dropped))
            sewing.Add(piece);
    history.step(dropped);
    sewing.Add(roundFace.Face());
    sewing.Perform();
    TopoDS_Shape sewn = sewing.SewedShape();
    if (sewn.IsNull()) fail(ALGORITHM_FAILED, "the round cannot be joined to the faces");
    history.step(sewing.GetContext()->History());
    // A body of solids stays one: its closed shells become solids again.
    if (TopExp_Explorer(bare, TopAbs_SOLID).More()) {
        BRep_Builder builder;
        TopoDS_Compound solids;
        builder.MakeCompound(solids);
        for (TopExp_Explorer x(sewn, TopAbs_SHELL); x.More(); x.Next()) {
            const TopoDS_Shell& shell = TopoDS::Shell(x.Current());
            if (!BRep_Tool::IsClosed(shell))
                fail(ALGORITHM_FAILED, "the round leaves the solid open");
            ShapeFix_Solid fix(BRepBuilderAPI_MakeSolid(shell).Solid());
            fix.Perform();
            builder.Add(solids, fix.Solid());
        }
        sewn = solids;
    }
    install(*rep, sewn.Located(at), history, {Source{rep, Role::target}});
    if (ATTRIB_PAIR_BLEND* left = mark_of(body)) left->lose();
    return true;
}

} // namespace kernel
