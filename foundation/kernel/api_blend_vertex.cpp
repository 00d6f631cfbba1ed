// Corner patches where blended edges meet. Open CASCADE's fillet builder has no setbacks and no
// vertex blends, so the corner is rebuilt afterwards: what lies within the setback of the corner
// is cut away with a ball, and the hole the ball leaves is covered by a filling held tangent to
// the faces around it, sewn into the body.

#include "foundation/kernel/api_blend_vertex.h"

#include <cmath>
#include <vector>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepOffsetAPI_MakeFilling.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepTools_ReShape.hxx>
#include <GProp_GProps.hxx>
#include <Geom2d_Curve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <ShapeFix_Solid.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Sphere.hxx>

#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_history.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/options.h"

using namespace kernel;

namespace {

double volume(const TopoDS_Shape& s) {
    GProp_GProps g;
    BRepGProp::VolumeProperties(s, g);
    return g.Mass();
}

// The face's outward normal at its surface's point nearest p.
gp_Vec normal_near(const TopoDS_Face& f, gp_Pnt& p) {
    const Handle(Geom_Surface) s = BRep_Tool::Surface(f);
    GeomAPI_ProjectPointOnSurf proj(p, s);
    if (!proj.IsDone() || proj.NbPoints() == 0) fail(ALGORITHM_FAILED, "a point off its face");
    double u = 0, v = 0;
    proj.LowerDistanceParameters(u, v);
    GeomLProp_SLProps props(s, u, v, 1, 1e-9);
    if (!props.IsNormalDefined()) return gp_Vec();
    gp_Vec n(props.Normal());
    if (f.Orientation() == TopAbs_REVERSED) n.Reverse();
    return n;
}

// Whether the face lies on the ball's sphere.
bool on_ball(const TopoDS_Face& f, const gp_Pnt& centre, double radius) {
    BRepAdaptor_Surface s(f);
    if (s.GetType() != GeomAbs_Sphere) return false;
    const gp_Sphere sp = s.Sphere();
    return sp.Location().Distance(centre) < 1e-7 * std::max(1.0, radius) &&
           std::fabs(sp.Radius() - radius) < 1e-7 * std::max(1.0, radius);
}

} // namespace

outcome api_blend_vertex_setback(BODY* body, const SPAposition& corner, double setback) {
    return run_api("api_blend_vertex_setback", [&] {
        require_body(body);
        if (!std::isfinite(setback) || !(setback > SPAresabs))
            fail(BAD_ARGUMENT, "the setback is not above 0");
        BodyRep* rep = rep_of(body);
        const TopLoc_Location loc = rep->state.shape.Location();
        const TopoDS_Shape bare = rep->state.shape.Located(TopLoc_Location());
        // The corner in the body's own frame.
        const gp_Pnt centre =
            gp_Pnt(corner.x(), corner.y(), corner.z()).Transformed(loc.Transformation().Inverted());
        const TopoDS_Shape ball = BRepPrimAPI_MakeSphere(centre, setback).Shape();
        BRepAlgoAPI_Cut cut(bare, ball);
        if (!cut.IsDone() || cut.HasErrors() || cut.Shape().IsNull())
            fail(ALGORITHM_FAILED, "the corner cannot be cut back to its setback");
        const TopoDS_Shape cut_back = cut.Shape();
        if (!TopExp_Explorer(cut_back, TopAbs_FACE).More())
            fail(BAD_ARGUMENT, "the setback takes in the whole body");
        if (std::fabs(volume(cut_back) - volume(bare)) < 1e-9 * std::max(1.0, volume(bare)))
            fail(BAD_ARGUMENT, "no face of the body comes within the setback of the corner");
        // The hole is where the ball's sphere now bounds the body: one face, its rim the edges
        // where the ball cut the faces around the corner.
        std::vector<TopoDS_Face> dimple, kept;
        for (TopExp_Explorer x(cut_back, TopAbs_FACE); x.More(); x.Next()) {
            const TopoDS_Face f = TopoDS::Face(x.Current());
            (on_ball(f, centre, setback) ? dimple : kept).push_back(f);
        }
        if (dimple.size() != 1)
            fail(NOT_SUPPORTED, "the setback reaches more of the body than the corner's faces");
        TopTools_IndexedDataMapOfShapeListOfShape owners;
        TopExp::MapShapesAndAncestors(cut_back, TopAbs_EDGE, TopAbs_FACE, owners);
        // The rim's edges in order, each with the face beside it.
        std::vector<std::pair<TopoDS_Edge, TopoDS_Face>> rim_edges;
        for (TopExp_Explorer x(dimple.front(), TopAbs_EDGE); x.More(); x.Next()) {
            const TopoDS_Edge e = TopoDS::Edge(x.Current());
            if (BRep_Tool::Degenerated(e)) continue;
            TopoDS_Face beside;
            for (const TopoDS_Shape& f : owners.FindFromKey(e))
                if (!f.IsSame(dimple.front())) beside = TopoDS::Face(f);
            if (beside.IsNull()) fail(ALGORITHM_FAILED, "the corner's rim has an open edge");
            rim_edges.push_back({e, beside});
        }
        const int rim = static_cast<int>(rim_edges.size());
        // Where the rim crosses a sharp edge the faces on either side disagree about the
        // tangent plane: near there the patch only passes through the rim, so that it can turn
        // from one face to the other.
        const auto sharp_at = [&](int i, const TopoDS_Vertex& v) {
            const gp_Pnt p = BRep_Tool::Pnt(v);
            for (int j = 0; j < rim; ++j) {
                if (j == i) continue;
                TopoDS_Vertex a, b;
                TopExp::Vertices(rim_edges[j].first, a, b);
                if (!a.IsSame(v) && !b.IsSame(v)) continue;
                gp_Pnt q = p, r = p;
                const gp_Vec n0 = normal_near(rim_edges[i].second, q),
                             n1 = normal_near(rim_edges[j].second, r);
                return n0.Angle(n1) > 0.02;
            }
            return false;
        };
        if (rim < 2) fail(NOT_SUPPORTED, "the setback leaves no corner to cover");
        struct Cover {
            TopoDS_Shape made;
            Handle(BRepTools_History) sewing;
            const char* why = nullptr;
        };
        const double size = std::max(setback, 1e-3);
        const auto cover = [&](bool tangent) -> Cover {
            try {
                BRepOffsetAPI_MakeFilling fill;
                for (int i = 0; i < rim; ++i) {
                    const auto& [e, beside] = rim_edges[i];
                    TopoDS_Vertex first, last;
                    TopExp::Vertices(e, first, last);
                    double t0 = 0, t1 = 0;
                    const Handle(Geom_Curve) c = BRep_Tool::Curve(e, t0, t1);
                    const bool sharp0 = sharp_at(i, first), sharp1 = sharp_at(i, last);
                    if (!tangent) {
                        fill.Add(e, GeomAbs_C0);
                        continue;
                    }
                    if (!sharp0 && !sharp1) {
                        fill.Add(e, beside, GeomAbs_G1, Standard_True);
                        continue;
                    }
                    const double ta = sharp0 ? t0 + 0.3 * (t1 - t0) : t0;
                    const double tb = sharp1 ? t1 - 0.3 * (t1 - t0) : t1;
                    double p0 = 0, p1 = 0;
                    const Handle(Geom2d_Curve) on_face =
                        BRep_Tool::CurveOnSurface(e, beside, p0, p1);
                    if (c.IsNull() || on_face.IsNull())
                        return {{}, {}, "the corner's rim has no curve on its face"};
                    if (sharp0) fill.Add(BRepBuilderAPI_MakeEdge(c, t0, ta).Edge(), GeomAbs_C0);
                    TopoDS_Edge middle =
                        BRepBuilderAPI_MakeEdge(on_face, BRep_Tool::Surface(beside), ta, tb).Edge();
                    BRepLib::BuildCurves3d(middle);
                    fill.Add(middle, beside, GeomAbs_G1, Standard_True);
                    if (sharp1) fill.Add(BRepBuilderAPI_MakeEdge(c, tb, t1).Edge(), GeomAbs_C0);
                }
                if (!tangent) {
                    // Held halfway between the corner and the ball's far side, so that it
                    // neither sags into the dimple nor reaches the corner.
                    gp_XYZ sum(0, 0, 0);
                    int n = 0;
                    for (const auto& r : rim_edges) {
                        BRepAdaptor_Curve c(r.first);
                        for (int k = 0; k < 4; ++k, ++n)
                            sum += c.Value(c.FirstParameter() +
                                           (c.LastParameter() - c.FirstParameter()) * k / 4)
                                       .XYZ();
                    }
                    gp_Vec in(centre.XYZ(), sum / n);
                    if (in.Magnitude() > 1e-12)
                        fill.Add(centre.Translated(in.Normalized() * (0.5 * setback)));
                }
                poll_interrupt("api_blend_vertex_setback");
                fill.Build();
                if (!fill.IsDone()) return {{}, {}, "the corner patch cannot be made"};
                BRepBuilderAPI_Sewing sew(1e-3 * size);
                for (const TopoDS_Face& f : kept)
                    sew.Add(f);
                sew.Add(fill.Shape());
                sew.Perform();
                TopoDS_Shell shell;
                int shells = 0;
                for (TopExp_Explorer x(sew.SewedShape(), TopAbs_SHELL); x.More();
                     x.Next(), ++shells)
                    shell = TopoDS::Shell(x.Current());
                if (shells != 1 || sew.NbFreeEdges() != 0)
                    return {{}, {}, "the corner patch does not close the body"};
                BRepBuilderAPI_MakeSolid solid(shell);
                if (!solid.IsDone()) return {{}, {}, "the corner patch does not close the body"};
                ShapeFix_Solid orient;
                orient.Init(solid.Solid());
                orient.Perform();
                const TopoDS_Shape made = orient.Solid();
                if (made.IsNull() || !BRepCheck_Analyzer(made).IsValid())
                    return {{}, {}, "the corner patch leaves an unsound body"};
                // The patch lies between the ball's dimple and the corner it covers.
                const double v = volume(made);
                if (!(v > volume(cut_back) - 1e-9) || !(v < volume(bare) + 1e-9))
                    return {{}, {}, "the corner patch bulges out of the corner"};
                return {made, sew.GetContext()->History(), nullptr};
            } catch (const Standard_Failure&) {
                return {{}, {}, "the corner patch cannot be made"};
            }
        };
        Cover made = cover(true);
        // Where the faces around meet at sharp edges all round (as chamfers do), a patch held
        // tangent to them can bulge out of the corner: it then only passes through the rim.
        if (made.made.IsNull()) made = cover(false);
        if (made.made.IsNull()) fail(ALGORITHM_FAILED, made.why);
        ShapeHistory history;
        history.add_input(bare);
        history.step(cut.History());
        history.step(made.sewing);
        poll_interrupt("api_blend_vertex_setback");
        install(*rep, made.made.Located(loc), history, {Source{rep, Role::target}});
    });
}
