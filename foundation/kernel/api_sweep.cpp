// Option-driven sweeps, face revolutions and path sweeps, and lofts, on Open CASCADE's prism,
// revolution, pipe and through-sections algorithms.

#include "foundation/kernel/api_sweep.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <BRepAdaptor_CompCurve.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepLib_FindSurface.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <BRepOffsetAPI_MakePipe.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Extrema_ExtPC.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <ShapeFix_Face.hxx>
#include <ShapeUpgrade_ShapeDivideClosedEdges.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp.hxx>
#include <gp_Ax1.hxx>
#include <gp_Circ.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/edge_shapes.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/occ_sweep.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/topology.h"

sweep_options::~sweep_options() {
    set_sweep_to_body(nullptr);
}

void sweep_options::set_sweep_portion(int kind, const SPAposition& start, const SPAposition& end) {
    portion_ = kind ? kind : 1;
    portion_start_ = start;
    portion_end_ = end;
}

void sweep_options::set_sweep_to_body(BODY* body) {
    if (to_body_ && to_body_ != body) api_del_entity(to_body_);
    to_body_ = body;
}

namespace {

using namespace kernel;

const sweep_options& options_or_default(const sweep_options* o) {
    static const sweep_options defaults;
    return o ? *o : defaults;
}

// The shapes a profile body sweeps: its faces when it has any, else its wires, a closed planar
// wire covered when a solid is asked for.
TopoDS_Shape profile_shape(BODY* profile, bool solid) {
    require_body(profile);
    const TopoDS_Shape& shape = rep_of(profile)->state.shape;
    BRep_Builder b;
    TopoDS_Compound pieces;
    b.MakeCompound(pieces);
    int count = 0;
    for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next(), ++count) {
        if (solid)
            b.Add(pieces, x.Current());
        else
            b.Add(pieces, BRepTools::OuterWire(TopoDS::Face(x.Current())));
    }
    if (count) return pieces;
    for (TopExp_Explorer x(shape, TopAbs_WIRE); x.More(); x.Next(), ++count) {
        const TopoDS_Wire w = TopoDS::Wire(x.Current());
        if (solid && w.Closed()) {
            BRepBuilderAPI_MakeFace mk(w, Standard_True);
            if (mk.IsDone()) {
                b.Add(pieces, mk.Face());
                continue;
            }
        }
        b.Add(pieces, w);
    }
    if (!count) fail(BAD_ARGUMENT, "the profile has neither faces nor wires", profile);
    return pieces;
}

void refuse_twist(const sweep_options& o) {
    if (!std::isfinite(o.twist_angle()) || !std::isfinite(o.draft_angle()))
        fail(BAD_ARGUMENT, "not a number");
    if (o.twist_angle() != 0.0) fail(NOT_SUPPORTED, "Open CASCADE sweeps without a twist");
}

// A vector sweep of every piece, drafted face by face.
TopoDS_Shape prism(const TopoDS_Shape& pieces, const gp_Vec& v, double draft) {
    if (v.Magnitude() <= SPAresabs) fail(BAD_ARGUMENT, "the sweep path has no length");
    if (draft == 0.0) {
        BRepPrimAPI_MakePrism mk(pieces, v, Standard_True);
        mk.Build();
        require_done(mk, "sweep");
        return mk.Shape();
    }
    BRep_Builder b;
    TopoDS_Compound out;
    b.MakeCompound(out);
    int faces = 0;
    for (TopExp_Explorer x(pieces, TopAbs_FACE); x.More(); x.Next(), ++faces)
        b.Add(out, prism_of_face(TopoDS::Face(x.Current()), to_spa(v), draft));
    if (!faces) fail(NOT_SUPPORTED, "Open CASCADE drafts only faces");
    return out;
}

// The piece of `swept` cut off by the body that holds the profile.
TopoDS_Shape cut_at_body(const TopoDS_Shape& swept, BODY* body, const TopoDS_Shape& profile) {
    require_body(body);
    TopTools_ListOfShape args, tools;
    args.Append(swept);
    tools.Append(rep_of(body)->state.shape);
    BRepAlgoAPI_Splitter split;
    split.SetArguments(args);
    split.SetTools(tools);
    split.SetRunParallel(run_parallel());
    split.SetNonDestructive(Standard_True);
    split.Build();
    if (!split.IsDone() || split.HasErrors()) fail(ALGORITHM_FAILED, "sweep to a body");
    const TopAbs_ShapeEnum kind =
        TopExp_Explorer(split.Shape(), TopAbs_SOLID).More() ? TopAbs_SOLID : TopAbs_SHELL;
    std::vector<TopoDS_Shape> pieces;
    for (TopExp_Explorer x(split.Shape(), kind); x.More(); x.Next())
        pieces.push_back(x.Current());
    if (pieces.size() > 1) {
        for (const TopoDS_Shape& p : pieces) {
            BRepExtrema_DistShapeShape d(p, profile);
            if (d.IsDone() && d.Value() <= 1e-6 + SPAresabs) return p;
        }
    }
    fail(ALGORITHM_FAILED, "the sweep does not reach the body");
}

// How far a sweep from `profile` along `dir` must run to pass `body` whatever its place.
double reach(const TopoDS_Shape& profile, BODY* body) {
    Bnd_Box box;
    BRepBndLib::Add(profile, box);
    BRepBndLib::Add(rep_of(require_body(body))->state.shape, box);
    if (box.IsVoid()) fail(BAD_ARGUMENT, "the body has no extent", body);
    return 2.0 * std::sqrt(box.SquareExtent()) + 1.0;
}

BODY* finish(const TopoDS_Shape& made) {
    return create_body(made);
}

gp_Vec profile_normal(const TopoDS_Shape& pieces) {
    TopExp_Explorer x(pieces, TopAbs_FACE);
    if (!x.More()) fail(BAD_ARGUMENT, "the profile has no face to give a normal");
    const TopoDS_Face f = TopoDS::Face(x.Current());
    BRepAdaptor_Surface s(f);
    if (s.GetType() != GeomAbs_Plane) fail(BAD_ARGUMENT, "the profile face is not planar");
    gp_Vec n(s.Plane().Axis().Direction());
    if (f.Orientation() == TopAbs_REVERSED) n.Reverse();
    return n;
}

outcome vector_sweep(const char* name, BODY* profile, gp_Vec v, const sweep_options* options,
                     BODY*& new_body, bool by_normal) {
    BODY* made = nullptr;
    const outcome r = run_api(name, [&] {
        const sweep_options& o = options_or_default(options);
        refuse_twist(o);
        const TopoDS_Shape pieces = profile_shape(profile, o.solid());
        if (by_normal) v = profile_normal(pieces) * v.X();
        if (!std::isfinite(v.X()) || !std::isfinite(v.Y()) || !std::isfinite(v.Z()))
            fail(BAD_ARGUMENT, "not a number");
        poll_interrupt(name);
        if (o.sweep_to_body() && v.Magnitude() > SPAresabs) {
            const gp_Vec far = v.Normalized() * reach(pieces, o.sweep_to_body());
            made =
                finish(cut_at_body(prism(pieces, far, o.draft_angle()), o.sweep_to_body(), pieces));
            return;
        }
        if (o.two_sided()) {
            BRep_Builder b;
            TopoDS_Compound both;
            b.MakeCompound(both);
            b.Add(both, prism(pieces, v, o.draft_angle()));
            b.Add(both, prism(pieces, -v, o.draft_angle()));
            made = finish(both);
            return;
        }
        made = finish(prism(pieces, v, o.draft_angle()));
    });
    if (r.ok()) new_body = made;
    return r;
}

TopoDS_Wire first_wire(BODY* path) {
    require_body(path);
    TopExp_Explorer x(rep_of(path)->state.shape, TopAbs_WIRE);
    if (!x.More()) fail(WRONG_ENTITY_TYPE, "the path has no wire", path);
    return TopoDS::Wire(x.Current());
}

// The ordered edges of the wire with the parameter of the point nearest `p` on the nearest one.
struct Nearest {
    size_t edge = 0;
    double u = 0;
};
Nearest nearest_on(const std::vector<TopoDS_Edge>& edges, const gp_Pnt& p) {
    Nearest best;
    double dist = 1e300;
    for (size_t i = 0; i < edges.size(); ++i) {
        BRepAdaptor_Curve c(edges[i]);
        Extrema_ExtPC ext(p, c);
        if (ext.IsDone()) {
            for (int k = 1; k <= ext.NbExt(); ++k) {
                if (ext.SquareDistance(k) < dist) {
                    dist = ext.SquareDistance(k);
                    best = {i, ext.Point(k).Parameter()};
                }
            }
        }
        for (double u : {c.FirstParameter(), c.LastParameter()}) {
            const double d2 = c.Value(u).SquareDistance(p);
            if (d2 < dist) {
                dist = d2;
                best = {i, u};
            }
        }
    }
    return best;
}

// The part of the path between the points nearest the portion's ends, run from start to end.
TopoDS_Wire portion_of(const TopoDS_Wire& wire, const sweep_options& o) {
    std::vector<TopoDS_Edge> edges;
    for (BRepTools_WireExplorer x(wire); x.More(); x.Next())
        edges.push_back(x.Current());
    if (edges.empty()) fail(BAD_ARGUMENT, "the path has no edges");
    // Along the wire's run: an edge's own parameter grows with the run unless it is reversed.
    auto along = [&](const Nearest& n) {
        BRepAdaptor_Curve c(edges[n.edge]);
        const double t = (n.u - c.FirstParameter()) / (c.LastParameter() - c.FirstParameter());
        return n.edge + (edges[n.edge].Orientation() == TopAbs_REVERSED ? 1.0 - t : t);
    };
    Nearest a = nearest_on(edges, to_gp(o.portion_start()));
    Nearest b = nearest_on(edges, to_gp(o.portion_end()));
    if (along(a) > along(b)) std::swap(a, b);
    BRepBuilderAPI_MakeWire mk;
    for (size_t i = a.edge; i <= b.edge; ++i) {
        double u0, u1;
        Handle(Geom_Curve) curve = BRep_Tool::Curve(edges[i], u0, u1);
        if (curve.IsNull()) fail(BAD_ARGUMENT, "a path edge has no curve");
        const bool rev = edges[i].Orientation() == TopAbs_REVERSED;
        double s = u0, e = u1;
        if (i == a.edge) (rev ? e : s) = a.u;
        if (i == b.edge) (rev ? s : e) = b.u;
        if (e - s <= 1e-9) continue;
        BRepBuilderAPI_MakeEdge me(curve, s, e);
        if (!me.IsDone()) fail(ALGORITHM_FAILED, "the path portion");
        mk.Add(rev ? TopoDS::Edge(me.Edge().Reversed()) : me.Edge());
        if (!mk.IsDone()) fail(ALGORITHM_FAILED, "the path portion");
    }
    if (!mk.IsDone()) fail(BAD_ARGUMENT, "the path portion has no length");
    return mk.Wire();
}

// Frames along the spine at equal steps of length (kSamples + 1 of them): the point, the unit
// tangent and a normal that runs along without twisting (each sample's normal the last one's
// with the tangent taken out).
struct SpineFrame {
    gp_Pnt p;
    gp_Vec t, normal;
};
constexpr int kSamples = 200;
std::vector<SpineFrame> spine_frames(const TopoDS_Wire& spine) {
    BRepAdaptor_CompCurve along(spine);
    const double total = GCPnts_AbscissaPoint::Length(along);
    if (!(total > SPAresabs)) fail(BAD_ARGUMENT, "the path has no length");
    std::vector<SpineFrame> frames;
    gp_Vec normal;
    for (int i = 0; i <= kSamples; ++i) {
        GCPnts_AbscissaPoint at(along, total * i / kSamples, along.FirstParameter());
        if (!at.IsDone()) fail(ALGORITHM_FAILED, "the path cannot be measured");
        gp_Pnt p;
        gp_Vec d1;
        along.D1(at.Parameter(), p, d1);
        if (d1.Magnitude() < 1e-12) fail(ALGORITHM_FAILED, "the path has no tangent");
        const gp_Vec t = d1.Normalized();
        if (i == 0) {
            // Any direction across the start.
            normal = t.Crossed(std::fabs(t.Z()) < 0.9 ? gp_Vec(0, 0, 1) : gp_Vec(1, 0, 0));
        } else {
            normal -= t * normal.Dot(t);
        }
        if (normal.Magnitude() < 1e-12) fail(ALGORITHM_FAILED, "the path turns back on itself");
        normal.Normalize();
        frames.push_back({p, t, normal});
    }
    return frames;
}

double spine_length(const TopoDS_Wire& spine) {
    BRepAdaptor_CompCurve along(spine);
    return GCPnts_AbscissaPoint::Length(along);
}

// The wire the section's x direction points to along the spine, turned by `twist` (radians)
// from the spine's start to its end: the spine offset by `reach` along its untwisting frames,
// turned in proportion to the length swept.
TopoDS_Wire twisting_rail(const TopoDS_Wire& spine, double twist, double reach) {
    const std::vector<SpineFrame> frames = spine_frames(spine);
    TColgp_Array1OfPnt points(1, kSamples + 1);
    for (int i = 0; i <= kSamples; ++i) {
        const SpineFrame& f = frames[size_t(i)];
        const gp_Vec binormal = f.t.Crossed(f.normal);
        const double a = twist * i / kSamples;
        points.SetValue(i + 1,
                        f.p.Translated((f.normal * std::cos(a) + binormal * std::sin(a)) * reach));
    }
    GeomAPI_PointsToBSpline through(points, 3, 8, GeomAbs_C2, 1e-6);
    if (!through.IsDone()) fail(ALGORITHM_FAILED, "the twisting rail cannot be made");
    return BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(through.Curve()).Edge()).Wire();
}

// The section swept along the spine with its x direction following the twisting rail.
TopoDS_Shape twisted_pipe(const TopoDS_Wire& spine, const TopoDS_Wire& section,
                          const TopoDS_Wire& rail, bool solid) {
    BRepOffsetAPI_MakePipeShell mk(spine);
    mk.SetMode(rail, Standard_False, BRepFill_NoContact);
    mk.Add(section);
    mk.Build();
    require_done(mk, "twisted path sweep");
    if (solid && !mk.MakeSolid()) fail(ALGORITHM_FAILED, "the twisted sweep does not close");
    return mk.Shape();
}

// The pieces swept along the spine turning by the options' twist: each face's outline and its
// holes swept one by one (the holes taken out of the outline's solid), each loose wire as a sheet.
TopoDS_Shape twisted(const TopoDS_Wire& spine, const TopoDS_Shape& pieces, const sweep_options& o) {
    Bnd_Box box;
    BRepBndLib::Add(pieces, box);
    const double reach = box.IsVoid() ? 1.0 : std::max(1.0, std::sqrt(box.SquareExtent()));
    const TopoDS_Wire rail = twisting_rail(spine, o.twist_angle(), reach);
    BRep_Builder b;
    TopoDS_Compound out;
    b.MakeCompound(out);
    for (TopExp_Explorer x(pieces, TopAbs_FACE); x.More(); x.Next()) {
        const TopoDS_Face f = TopoDS::Face(x.Current());
        const TopoDS_Wire outer = BRepTools::OuterWire(f);
        TopoDS_Shape made = twisted_pipe(spine, outer, rail, true);
        for (TopExp_Explorer w(f, TopAbs_WIRE); w.More(); w.Next()) {
            if (w.Current().IsSame(outer)) continue;
            BRepAlgoAPI_Cut hole(made, twisted_pipe(spine, TopoDS::Wire(w.Current()), rail, true));
            if (!hole.IsDone() || hole.HasErrors()) fail(ALGORITHM_FAILED, "twisted path sweep");
            made = hole.Shape();
        }
        b.Add(out, made);
    }
    for (TopExp_Explorer x(pieces, TopAbs_WIRE, TopAbs_FACE); x.More(); x.Next())
        b.Add(out, twisted_pipe(spine, TopoDS::Wire(x.Current()), rail, false));
    return out;
}

// A planar face's wire (an outline, or a hole run as an outline) offset in its plane by `by`
// (negative: inwards); the draft must leave one wire.
TopoDS_Wire offset_in_plane(const TopoDS_Wire& wire, const gp_Pln& plane, double by) {
    BRepBuilderAPI_MakeFace face(plane, wire, Standard_True);
    require_done(face, "drafted path sweep");
    ShapeFix_Face fix(face.Face());
    fix.Perform();
    // The offset's bisector locus fails on a wire of one closed edge (a circle): halve it.
    ShapeUpgrade_ShapeDivideClosedEdges halves(fix.Face());
    halves.Perform();
    TopExp_Explorer divided(halves.Result(), TopAbs_FACE);
    if (!divided.More()) fail(ALGORITHM_FAILED, "the draft cannot offset the profile");
    BRepOffsetAPI_MakeOffset offset(TopoDS::Face(divided.Current()), GeomAbs_Intersection);
    offset.Perform(by);
    if (!offset.IsDone()) fail(ALGORITHM_FAILED, "the draft cannot offset the profile");
    TopExp_Explorer x(offset.Shape(), TopAbs_WIRE);
    if (!x.More()) fail(BAD_ARGUMENT, "the draft closes the profile up before the path's end");
    const TopoDS_Wire w = TopoDS::Wire(x.Current());
    x.Next();
    if (x.More()) fail(BAD_ARGUMENT, "the draft splits the profile before the path's end");
    return w;
}

// The section swept along the spine to its copy offset by `by` at the spine's end (placed by the
// spine's untwisting frames turned by `twist` about the path, as the rail turns the section): the
// shell pipe runs from one to the other, so the sides lean evenly along the path.
TopoDS_Shape drafted_section(const TopoDS_Wire& spine, const TopoDS_Wire& rail,
                             const std::vector<SpineFrame>& frames, const TopoDS_Wire& section,
                             const gp_Pln& plane, double by, double twist) {
    const SpineFrame& a = frames.front();
    const SpineFrame& b = frames.back();
    const gp_Vec turned = b.normal.Rotated(gp_Ax1(gp::Origin(), gp_Dir(b.t)), twist);
    gp_Trsf move;
    move.SetDisplacement(gp_Ax3(a.p, gp_Dir(a.t), gp_Dir(a.normal)),
                         gp_Ax3(b.p, gp_Dir(b.t), gp_Dir(turned)));
    const TopoDS_Wire end = TopoDS::Wire(
        BRepBuilderAPI_Transform(offset_in_plane(section, plane, by), move, true).Shape());
    BRepOffsetAPI_MakePipeShell mk(spine);
    mk.SetMode(rail, Standard_False, BRepFill_NoContact);
    mk.Add(section);
    mk.Add(end);
    mk.Build();
    require_done(mk, "drafted path sweep");
    if (!mk.MakeSolid()) fail(ALGORITHM_FAILED, "the drafted sweep does not close");
    return mk.Shape();
}

// Planar faces swept along the spine with their sides leaning by the draft (radians; positive
// narrows the solid away from the face) and turning by the twist: each outline reaches the path's
// end inset by the path's length x tan(draft), each hole widened by as much and cut out. The face
// must stand across the path's start.
TopoDS_Shape drafted(const TopoDS_Wire& spine, const TopoDS_Shape& pieces, double draft,
                     double twist = 0.0) {
    if (std::fabs(draft) >= 1.5707963267948966) fail(BAD_ARGUMENT, "the draft angle is too steep");
    const std::vector<SpineFrame> frames = spine_frames(spine);
    const double inset = spine_length(spine) * std::tan(draft);
    Bnd_Box box;
    BRepBndLib::Add(pieces, box);
    const double reach = box.IsVoid() ? 1.0 : std::max(1.0, std::sqrt(box.SquareExtent()));
    const TopoDS_Wire rail = twisting_rail(spine, twist, reach);
    BRep_Builder b;
    TopoDS_Compound out;
    b.MakeCompound(out);
    int faces = 0;
    for (TopExp_Explorer x(pieces, TopAbs_FACE); x.More(); x.Next(), ++faces) {
        const TopoDS_Face f = TopoDS::Face(x.Current());
        BRepAdaptor_Surface surface(f);
        if (surface.GetType() != GeomAbs_Plane)
            fail(NOT_SUPPORTED, "Open CASCADE drafts only planar faces along a path");
        const gp_Pln plane = surface.Plane();
        if (gp_Vec(plane.Axis().Direction()).Crossed(frames.front().t).Magnitude() > 1e-6)
            fail(NOT_SUPPORTED, "a drafted face must stand across the path");
        const TopoDS_Wire outer = BRepTools::OuterWire(f);
        TopoDS_Shape made = drafted_section(spine, rail, frames, outer, plane, -inset, twist);
        for (TopExp_Explorer w(f, TopAbs_WIRE); w.More(); w.Next()) {
            if (w.Current().IsSame(outer)) continue;
            const TopoDS_Wire hole = TopoDS::Wire(w.Current().Reversed());
            BRepAlgoAPI_Cut cut(made,
                                drafted_section(spine, rail, frames, hole, plane, inset, twist));
            if (!cut.IsDone() || cut.HasErrors()) fail(ALGORITHM_FAILED, "drafted path sweep");
            made = cut.Shape();
        }
        b.Add(out, made);
    }
    if (faces == 0) fail(NOT_SUPPORTED, "Open CASCADE drafts only faces");
    return out;
}

// The pieces turned about the axis by `angle` with their sides leaning by the draft: the drafted
// path sweep along the arc the pieces' centre of area runs on, so the draft is measured along
// that arc. A drafted turn cannot close on itself (its end would not meet its start).
TopoDS_Shape drafted_revolution(const TopoDS_Shape& pieces, const gp_Ax1& axis, double angle,
                                double draft) {
    for (TopExp_Explorer x(pieces, TopAbs_FACE); x.More(); x.Next())
        if (BRepAdaptor_Surface(TopoDS::Face(x.Current())).GetType() != GeomAbs_Plane)
            fail(NOT_SUPPORTED, "Open CASCADE drafts only planar faces about an axis");
    if (!(std::fabs(angle) < 2 * M_PI - 1e-9))
        fail(BAD_ARGUMENT, "a drafted revolution cannot close on itself");
    GProp_GProps area;
    BRepGProp::SurfaceProperties(pieces, area);
    const gp_Pnt centre = area.CentreOfMass();
    const gp_Lin line(axis);
    const gp_Vec out =
        gp_Vec(line.Location(), centre) -
        gp_Vec(axis.Direction()) * gp_Vec(line.Location(), centre).Dot(gp_Vec(axis.Direction()));
    if (out.Magnitude() < SPAresabs) fail(BAD_ARGUMENT, "the profile's centre lies on the axis");
    const gp_Pnt foot = centre.Translated(-out);
    const gp_Dir turn = angle > 0 ? axis.Direction() : axis.Direction().Reversed();
    const gp_Circ circle(gp_Ax2(foot, turn, gp_Dir(out)), out.Magnitude());
    const TopoDS_Edge arc = BRepBuilderAPI_MakeEdge(circle, 0.0, std::fabs(angle)).Edge();
    return drafted(BRepBuilderAPI_MakeWire(arc).Wire(), pieces, draft);
}

TopoDS_Shape pipe(const TopoDS_Wire& spine, const TopoDS_Shape& pieces, const sweep_options& o) {
    if (o.twist_angle() != 0.0) return twisted(spine, pieces, o);
    const GeomFill_Trihedron mode = o.rigid()         ? GeomFill_IsFixed
                                    : o.frenet_rail() ? GeomFill_IsFrenet
                                                      : GeomFill_IsCorrectedFrenet;
    BRepOffsetAPI_MakePipe mk(spine, pieces, mode, Standard_False);
    mk.Build();
    require_done(mk, "path sweep");
    return mk.Shape();
}

} // namespace

outcome api_sweep_with_options(BODY* profile, const SPAvector& path, const sweep_options* options,
                               BODY*& new_body) {
    return vector_sweep("api_sweep_with_options", profile, to_gp(path), options, new_body, false);
}

outcome api_sweep_with_options(BODY* profile, double distance, const sweep_options* options,
                               BODY*& new_body) {
    return vector_sweep("api_sweep_with_options", profile, gp_Vec(distance, 0, 0), options,
                        new_body, true);
}

outcome api_sweep_with_options(BODY* profile, BODY* path, const sweep_options* options,
                               BODY*& new_body) {
    BODY* made = nullptr;
    const outcome r = run_api("api_sweep_with_options", [&] {
        const sweep_options& o = options_or_default(options);
        if (!std::isfinite(o.twist_angle()) || !std::isfinite(o.draft_angle()))
            fail(BAD_ARGUMENT, "not a number");
        TopoDS_Wire spine = first_wire(path);
        if (o.has_portion()) spine = portion_of(spine, o);
        const TopoDS_Shape pieces = profile_shape(profile, o.solid());
        poll_interrupt("api_sweep_with_options");
        TopoDS_Shape swept = o.draft_angle() != 0.0
                                 ? drafted(spine, pieces, o.draft_angle(), o.twist_angle())
                                 : pipe(spine, pieces, o);
        if (o.sweep_to_body()) swept = cut_at_body(swept, o.sweep_to_body(), pieces);
        made = finish(swept);
    });
    if (r.ok()) new_body = made;
    return r;
}

outcome api_sweep_with_options(BODY* profile, const SPAposition& point, const SPAvector& axis,
                               const sweep_options* options, BODY*& new_body) {
    BODY* made = nullptr;
    const outcome r = run_api("api_sweep_with_options", [&] {
        const sweep_options& o = options_or_default(options);
        refuse_twist(o);
        const double len = axis.len();
        if (!(len > SPAresabs) || !std::isfinite(o.sweep_angle()) ||
            !std::isfinite(o.draft_angle()))
            fail(BAD_ARGUMENT, "the axis has no direction");
        const TopoDS_Shape pieces = profile_shape(profile, o.solid());
        poll_interrupt("api_sweep_with_options");
        const gp_Ax1 ax(to_gp(point), gp_Dir(to_gp(axis)));
        if (o.draft_angle() != 0.0) {
            made = finish(drafted_revolution(pieces, ax, o.sweep_angle(), o.draft_angle()));
            return;
        }
        const double angle = std::fabs(o.sweep_angle()) >= 2 * M_PI ? 2 * M_PI : o.sweep_angle();
        BRepPrimAPI_MakeRevol mk(pieces, ax, angle, Standard_True);
        mk.Build();
        require_done(mk, "revolution");
        made = finish(mk.Shape());
    });
    if (r.ok()) new_body = made;
    return r;
}

outcome api_sw_face_axis(FACE* face, int, const SPAposition& point, const SPAvector& axis,
                         double angle, int, double draft, int) {
    return run_api("api_sw_face_axis", [&] {
        TopoDS_Face shape;
        BodyRep* rep = face_body(face, shape);
        if (!rep) fail(NOT_TOP_LEVEL, "a free face has no body to become the solid", face);
        if (!std::isfinite(angle) || !std::isfinite(draft)) fail(BAD_ARGUMENT, "not a number");
        if (!(axis.len() > SPAresabs)) fail(BAD_ARGUMENT, "the axis has no direction");
        if (std::fabs(angle) <= 1e-12) fail(BAD_ARGUMENT, "the sweep angle is 0");
        const gp_Ax1 ax(to_gp(point), gp_Dir(to_gp(axis)));
        const double a = std::fabs(angle) >= 2 * M_PI ? 2 * M_PI : angle;
        poll_interrupt("api_sw_face_axis");
        if (draft != 0.0) {
            install_in_place(*rep, drafted_revolution(shape, ax, angle, draft));
            return;
        }
        BRepPrimAPI_MakeRevol mk(shape, ax, a, Standard_True);
        mk.Build();
        require_done(mk, "revolution");
        install_in_place(*rep, mk.Shape());
    });
}

outcome api_sw_face_wire(FACE* face, int, BODY* path, double draft, int) {
    return run_api("api_sw_face_wire", [&] {
        TopoDS_Face shape;
        BodyRep* rep = face_body(face, shape);
        if (!rep) fail(NOT_TOP_LEVEL, "a free face has no body to become the solid", face);
        if (!std::isfinite(draft)) fail(BAD_ARGUMENT, "not a number");
        const TopoDS_Wire spine = first_wire(path);
        poll_interrupt("api_sw_face_wire");
        const sweep_options defaults;
        install_in_place(*rep, draft != 0.0 ? drafted(spine, shape, draft)
                                            : pipe(spine, shape, defaults));
    });
}

outcome api_sw_chain_path(COEDGE* chain, int, COEDGE* path, double twist) {
    return run_api("api_sw_chain_path", [&] {
        require_entity(chain);
        require_entity(path);
        if (!is_COEDGE(chain) || !is_COEDGE(path)) fail(WRONG_ENTITY_TYPE, "not a coedge");
        if (!std::isfinite(twist)) fail(BAD_ARGUMENT, "not a number");
        if (twist != 0.0) fail(NOT_SUPPORTED, "Open CASCADE sweeps without a twist");
        FACE* face = chain->loop() ? chain->loop()->face() : nullptr;
        if (!face) fail(WRONG_ENTITY_TYPE, "the chain bounds no face", chain);
        if (!path->wire()) fail(WRONG_ENTITY_TYPE, "the path is not a wire", path);
        TopoDS_Face shape;
        BodyRep* rep = face_body(face, shape);
        if (!rep) fail(NOT_TOP_LEVEL, "a free face has no body to become the solid", face);
        // One section per pipe: the holes of a face would need pipes of their own.
        if (face->loop()->next()) fail(NOT_SUPPORTED, "the shell pipe sweeps one outline");
        const TopoDS_Shape spine = shape_of(path->wire());
        if (spine.IsNull() || spine.ShapeType() != TopAbs_WIRE)
            fail(WRONG_ENTITY_TYPE, "the path is not a wire", path);
        BRepOffsetAPI_MakePipeShell mk(TopoDS::Wire(spine));
        mk.SetMode(Standard_False); // the corrected Frenet frame, as the face sweep turns
        mk.Add(BRepTools::OuterWire(shape));
        poll_interrupt("api_sw_chain_path");
        mk.Build();
        require_done(mk, "path sweep");
        if (!mk.MakeSolid()) fail(ALGORITHM_FAILED, "the swept outline does not close");
        install_in_place(*rep, mk.Shape());
    });
}

outcome api_loft_faces(FACE* first, double magnitude1, FACE* second, double magnitude2,
                       BODY*& body) {
    BODY* made = nullptr;
    const outcome r = run_api("api_loft_faces", [&] {
        require_entity(first);
        require_entity(second);
        if (!is_FACE(first) || !is_FACE(second)) fail(WRONG_ENTITY_TYPE, "not a face");
        const bool ruled = magnitude1 == 0.0 && magnitude2 == 0.0;
        BRepOffsetAPI_ThruSections mk(Standard_True, ruled ? Standard_True : Standard_False);
        mk.AddWire(BRepTools::OuterWire(TopoDS::Face(shape_of(first))));
        mk.AddWire(BRepTools::OuterWire(TopoDS::Face(shape_of(second))));
        mk.CheckCompatibility(Standard_True);
        poll_interrupt("api_loft_faces");
        mk.Build();
        require_done(mk, "loft");
        made = finish(mk.Shape());
    });
    if (r.ok()) body = made;
    return r;
}

namespace {

// The edges of a face wire by wire, as an explorer meets them (orientation and placement
// composed), without the explorer's stack allocated each time; false as soon as `fn` is.
template <class Fn> bool each_face_edge(const TopoDS_Face& face, Fn&& fn) {
    for (TopoDS_Iterator w(face); w.More(); w.Next()) {
        if (w.Value().ShapeType() != TopAbs_WIRE) continue;
        for (TopoDS_Iterator e(w.Value()); e.More(); e.Next()) {
            if (e.Value().ShapeType() == TopAbs_EDGE && !fn(TopoDS::Edge(e.Value()))) return false;
        }
    }
    return true;
}

// Whether every edge of the wire is straight and lies on the plane far within its own and its
// ends' tolerances: then a plane curve stored early changes no tolerance the face maker's updates
// set, since those compare distances to the plane with the tolerances.
bool straight_on_plane(const TopoDS_Wire& w, const BRepLib_FindSurface& plane) {
    const Handle(Geom_Plane) g = Handle(Geom_Plane)::DownCast(plane.Surface());
    if (g.IsNull()) return false;
    gp_Pln pln = g->Pln();
    if (!plane.Location().IsIdentity()) pln.Transform(plane.Location().Transformation());
    for (TopoDS_Iterator it(w); it.More(); it.Next()) {
        if (it.Value().ShapeType() != TopAbs_EDGE) return false;
        const TopoDS_Edge& e = TopoDS::Edge(it.Value());
        double a = 0, b = 0;
        const Handle(Geom_Curve) c = BRep_Tool::Curve(e, a, b);
        if (c.IsNull() || c->DynamicType() != STANDARD_TYPE(Geom_Line)) return false;
        TopoDS_Vertex v[2];
        TopExp::Vertices(e, v[0], v[1]);
        double least = BRep_Tool::Tolerance(e);
        for (const TopoDS_Vertex& x : v) {
            if (x.IsNull()) return false;
            least = std::min(least, BRep_Tool::Tolerance(x));
        }
        // A straight edge is as far from the plane as the farther of its ends.
        const gp_Pnt ends[] = {BRep_Tool::Pnt(v[0]), BRep_Tool::Pnt(v[1]), c->Value(a),
                               c->Value(b)};
        for (const gp_Pnt& p : ends) {
            if (!(pln.Distance(p) <= 1e-4 * least)) return false;
        }
    }
    return true;
}

// The plane curves stored on the face's edges, as every later query would project them.
void store_plane_curves(const TopoDS_Face& face) {
    each_face_edge(face, [&](const TopoDS_Edge& e) {
        BRepLib::BuildPCurveForEdgeOnPlane(e, face);
        return true;
    });
}

} // namespace

namespace {

bool all_lines(const TopoDS_Wire& w) {
    for (TopoDS_Iterator it(w); it.More(); it.Next()) {
        if (it.Value().ShapeType() != TopAbs_EDGE) return false;
        double a = 0, b = 0;
        const Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(it.Value()), a, b);
        if (c.IsNull() || c->DynamicType() != STANDARD_TYPE(Geom_Line)) return false;
    }
    return true;
}

// The stock face maker's face, its plane curves stored.
TopoDS_Face stock_plane_face(const TopoDS_Wire& w) {
    BRepBuilderAPI_MakeFace mk(w, Standard_True);
    if (!mk.IsDone()) return TopoDS_Face();
    const TopoDS_Face face = mk.Face();
    store_plane_curves(face);
    return face;
}

} // namespace

TopoDS_Face kernel::plane_face_of_wire(const TopoDS_Wire& w) {
    // A curved outline goes to the stock maker at once: it would look for the plane again.
    if (!all_lines(w)) return stock_plane_face(w);
    BRepLib_FindSurface plane(w, -1, Standard_True, Standard_True);
    if (!plane.Found()) return TopoDS_Face();
    if (!straight_on_plane(w, plane)) return stock_plane_face(w);
    // Open CASCADE's face maker step by step, the plane curves stored as soon as the plane is
    // known: the tolerance updates and the inside-out check that follow would otherwise project
    // every edge onto the plane again for each query.
    const double tol = std::max(1.2 * plane.ToleranceReached(), plane.Tolerance());
    BRep_Builder b;
    TopoDS_Face face;
    b.MakeFace(face, plane.Surface(), plane.Location(), tol);
    b.Add(face, w);
    b.NaturalRestriction(face, Standard_False);
    store_plane_curves(face);
    BRepLib::UpdateTolerances(face);
    BRepLib::SameParameter(face, tol, Standard_True);
    if (BRep_Tool::IsClosed(w)) {
        // A loop running the wrong way round bounds everything outside it: the face is turned.
        BRepTopAdaptor_FClass2d inside(face, 0.);
        if (inside.PerformInfinitePoint() == TopAbs_IN) {
            TopoDS_Shape turned = face.EmptyCopied();
            for (TopoDS_Iterator it(face); it.More(); it.Next())
                b.Add(turned, it.Value().Reversed());
            face = TopoDS::Face(turned);
        }
    }
    return face;
}

namespace {

// The area of a plane face bounded by straight edges alone, from their ends (the vector area of
// the closed polygon along the plane's normal n); -1 when an edge is not straight.
double straight_face_area(const TopoDS_Face& face, const gp_Dir& n) {
    gp_XYZ sum(0, 0, 0);
    const bool straight = each_face_edge(face, [&](const TopoDS_Edge& edge) {
        double a = 0, b = 0;
        const Handle(Geom_Curve) c = BRep_Tool::Curve(edge, a, b);
        if (c.IsNull() || c->DynamicType() != STANDARD_TYPE(Geom_Line)) return false;
        TopoDS_Vertex v0, v1;
        TopExp::Vertices(edge, v0, v1, Standard_True);
        if (v0.IsNull() || v1.IsNull()) return false;
        sum += BRep_Tool::Pnt(v0).XYZ() ^ BRep_Tool::Pnt(v1).XYZ();
        return true;
    });
    return straight ? 0.5 * std::fabs(sum.Dot(n.XYZ())) : -1;
}

// The face on the one closed planar wire of the shape, facing `normal`, its plane curves
// stored; `wire` is the body the shape is of, named when it holds no wire.
TopoDS_Face planar_wire_face(const TopoDS_Shape& shape, const SPAunit_vector& normal, BODY* wire) {
    if (!shape.Location().IsIdentity()) kernel::fail(NOT_SUPPORTED, "a placed wire");
    TopoDS_Wire w;
    if (shape.ShapeType() == TopAbs_WIRE) {
        w = TopoDS::Wire(shape); // what an explorer would find, alone
    } else {
        TopExp_Explorer x(shape, TopAbs_WIRE);
        if (!x.More()) kernel::fail(WRONG_ENTITY_TYPE, "no wire", wire);
        w = TopoDS::Wire(x.Current());
        x.Next();
        if (x.More()) kernel::fail(NOT_SUPPORTED, "not one closed wire");
    }
    if (!BRep_Tool::IsClosed(w)) kernel::fail(NOT_SUPPORTED, "not one closed wire");
    TopoDS_Face face = kernel::plane_face_of_wire(w);
    if (face.IsNull()) kernel::fail(ALGORITHM_FAILED, "the loop is not planar");
    gp_Dir n = BRepAdaptor_Surface(face, Standard_False).Plane().Axis().Direction();
    // A polygon's area from its corners; curved outlines are integrated.
    double area = straight_face_area(face, n);
    if (area < 0) {
        GProp_GProps g;
        BRepGProp::SurfaceProperties(face, g);
        area = std::fabs(g.Mass());
    }
    if (area <= SPAresabs * SPAresabs) kernel::fail(BAD_ARGUMENT, "no area");
    if (face.Orientation() == TopAbs_REVERSED) n.Reverse();
    if (n.Dot(gp_Dir(normal.x(), normal.y(), normal.z())) < 0) face.Reverse();
    return face;
}

TopoDS_Face planar_wire_face(BODY* wire, const SPAunit_vector& normal) {
    return planar_wire_face(kernel::rep_of(kernel::require_body(wire))->state.shape, normal, wire);
}

// The face revolved about the axis through `point` into a new body (see api_sw_face_axis).
BODY* revolved_face(const TopoDS_Face& face, const SPAposition& point, const SPAvector& axis,
                    double angle, const char* where) {
    const gp_Ax1 ax(kernel::to_gp(point), gp_Dir(kernel::to_gp(axis)));
    const double a = std::fabs(angle) >= 2 * M_PI ? 2 * M_PI : angle;
    poll_interrupt(where);
    BRepPrimAPI_MakeRevol mk(face, ax, a, Standard_True);
    mk.Build();
    kernel::require_done(mk, "revolution");
    return kernel::create_body(mk.Shape());
}

void check_revolution(const SPAvector& axis, double angle) {
    if (!std::isfinite(angle)) kernel::fail(BAD_ARGUMENT, "not a number");
    if (!(axis.len() > SPAresabs)) kernel::fail(BAD_ARGUMENT, "the axis has no direction");
    if (std::fabs(angle) <= 1e-12) kernel::fail(BAD_ARGUMENT, "the sweep angle is 0");
}

} // namespace

outcome api_sw_planar_wire_vec(BODY* wire, const SPAunit_vector& normal, const SPAvector& path,
                               double draft, BODY*& new_body) {
    BODY* made = nullptr;
    const outcome r = run_api("api_sw_planar_wire_vec", [&] {
        const TopoDS_Face face = planar_wire_face(wire, normal);
        poll_interrupt("api_sw_planar_wire_vec");
        made = kernel::create_body(kernel::prism_of_face(face, path, draft));
    });
    if (r.ok()) new_body = made;
    return r;
}

outcome api_sw_planar_wire_axis(BODY* wire, const SPAunit_vector& normal, const SPAposition& point,
                                const SPAvector& axis, double angle, BODY*& new_body) {
    BODY* made = nullptr;
    const outcome r = run_api("api_sw_planar_wire_axis", [&] {
        check_revolution(axis, angle);
        made = revolved_face(planar_wire_face(wire, normal), point, axis, angle,
                             "api_sw_planar_wire_axis");
    });
    if (r.ok()) new_body = made;
    return r;
}

outcome api_sw_planar_polyline_axis(int count, const SPAposition* points,
                                    const SPAunit_vector& normal, const SPAposition& point,
                                    const SPAvector& axis, double angle, BODY*& new_body) {
    BODY* made = nullptr;
    const outcome r = run_api("api_sw_planar_polyline_axis", [&] {
        const TopoDS_Shape outline = kernel::polyline_shape(count, points);
        check_revolution(axis, angle);
        made = revolved_face(planar_wire_face(outline, normal, nullptr), point, axis, angle,
                             "api_sw_planar_polyline_axis");
    });
    if (r.ok()) new_body = made;
    return r;
}
