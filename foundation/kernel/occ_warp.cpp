// A body's geometry deformed by a map of space through the poles of its B-spline forms, with the
// edges' curves rebuilt on the deformed surfaces so that edges and faces stay together.

#include "foundation/kernel/occ_warp.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include <BRepCheck_Analyzer.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <BSplCLib.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>

#include "foundation/kernel/occ_operation.h"

namespace kernel {

namespace {

constexpr int kMostSpans = 48;

// How many equal spans a pole row of this length needs.
int spans_for(double length, double span) {
    if (!(span > 0) || !std::isfinite(length)) return 1;
    return std::clamp(int(std::ceil(length / span)), 1, kMostSpans);
}

// Knots spread evenly over [a, b], as many as `n` spans need, put into the spline.
template <class Insert> void spread_knots(double a, double b, int n, Insert insert) {
    for (int i = 1; i < n; ++i)
        insert(a + (b - a) * i / n);
}

double row_length_u(const Handle(Geom_BSplineSurface) & s) {
    double most = 0;
    for (int j = 1; j <= s->NbVPoles(); ++j) {
        double l = 0;
        for (int i = 1; i < s->NbUPoles(); ++i)
            l += s->Pole(i, j).Distance(s->Pole(i + 1, j));
        most = std::max(most, l);
    }
    return most;
}

double row_length_v(const Handle(Geom_BSplineSurface) & s) {
    double most = 0;
    for (int i = 1; i <= s->NbUPoles(); ++i) {
        double l = 0;
        for (int j = 1; j < s->NbVPoles(); ++j)
            l += s->Pole(i, j).Distance(s->Pole(i, j + 1));
        most = std::max(most, l);
    }
    return most;
}

// The poles of one direction solved so that the spline passes through the rows of values at the
// Schoenberg points (`values`: one row of `dim` reals per pole, replaced by the poles' rows).
void interpolate(int degree, const TColStd_Array1OfReal& flat, const TColStd_Array1OfReal& at,
                 int dim, std::vector<double>& values) {
    TColStd_Array1OfInteger contact(at.Lower(), at.Upper());
    contact.Init(0);
    int problem = 0;
    BSplCLib::Interpolate(degree, flat, at, contact, dim, values[0], problem);
    if (problem) fail(ALGORITHM_FAILED, "the deformed geometry cannot be fitted");
}

TColStd_Array1OfReal schoenberg(int degree, const TColStd_Array1OfReal& flat, int poles) {
    TColStd_Array1OfReal at(1, poles);
    BSplCLib::BuildSchoenbergPoints(degree, flat, at);
    return at;
}

// The surface made to pass through the mapped points of itself at the Schoenberg points of its
// knots (the same knots, so that parameter curves on it stay valid), in homogeneous form when it
// is rational. Interpolating keeps the error to the fourth power of the span; mapping the poles
// alone would leave it at the square.
void warp_surface(const Handle(Geom_BSplineSurface) & s, const TopLoc_Location& at,
                  const PointMap& map, double span) {
    if (s->IsUPeriodic()) s->SetUNotPeriodic();
    if (s->IsVPeriodic()) s->SetVNotPeriodic();
    // A rational surface (a circle's quadratic) keeps its degree: Open CASCADE cannot raise it.
    if (!s->IsURational() && !s->IsVRational())
        s->IncreaseDegree(std::max(3, s->UDegree()), std::max(3, s->VDegree()));
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    s->Bounds(u0, u1, v0, v1);
    spread_knots(u0, u1, spans_for(row_length_u(s), span),
                 [&](double u) { s->InsertUKnot(u, 1, Precision::PConfusion(), false); });
    spread_knots(v0, v1, spans_for(row_length_v(s), span),
                 [&](double v) { s->InsertVKnot(v, 1, Precision::PConfusion(), false); });
    const int nu = s->NbUPoles(), nv = s->NbVPoles();
    const TColStd_Array1OfReal& fu = s->UKnotSequence();
    const TColStd_Array1OfReal& fv = s->VKnotSequence();
    const TColStd_Array1OfReal gu = schoenberg(s->UDegree(), fu, nu);
    const TColStd_Array1OfReal gv = schoenberg(s->VDegree(), fv, nv);
    const bool rational = s->IsURational() || s->IsVRational();
    // The weight function's values at the points: a scalar spline on the weights.
    Handle(Geom_BSplineSurface) weight;
    if (rational) {
        TColgp_Array2OfPnt w(1, nu, 1, nv);
        for (int i = 1; i <= nu; ++i)
            for (int j = 1; j <= nv; ++j)
                w.SetValue(i, j, gp_Pnt(s->Weight(i, j), 0, 0));
        TColStd_Array1OfReal uk(1, s->NbUKnots()), vk(1, s->NbVKnots());
        TColStd_Array1OfInteger um(1, s->NbUKnots()), vm(1, s->NbVKnots());
        s->UKnots(uk);
        s->VKnots(vk);
        s->UMultiplicities(um);
        s->VMultiplicities(vm);
        weight = new Geom_BSplineSurface(w, uk, vk, um, vm, s->UDegree(), s->VDegree());
    }
    const gp_Trsf to = at.Transformation(), back = at.Transformation().Inverted();
    // Rows along u of every v together: pole k's row holds the nv points of its column.
    std::vector<double> rows(size_t(nu) * nv * 3);
    for (int k = 1; k <= nu; ++k)
        for (int l = 1; l <= nv; ++l) {
            const double h = rational ? weight->Value(gu(k), gv(l)).X() : 1.0;
            const gp_Pnt q = map(s->Value(gu(k), gv(l)).Transformed(to)).Transformed(back);
            double* out = &rows[(size_t(k - 1) * nv + (l - 1)) * 3];
            out[0] = q.X() * h;
            out[1] = q.Y() * h;
            out[2] = q.Z() * h;
        }
    interpolate(s->UDegree(), fu, gu, 3 * nv, rows);
    std::vector<double> cols(size_t(nu) * nv * 3);
    for (int i = 0; i < nu; ++i)
        for (int l = 0; l < nv; ++l)
            for (int c = 0; c < 3; ++c)
                cols[(size_t(l) * nu + i) * 3 + c] = rows[(size_t(i) * nv + l) * 3 + c];
    interpolate(s->VDegree(), fv, gv, 3 * nu, cols);
    for (int i = 1; i <= nu; ++i)
        for (int j = 1; j <= nv; ++j) {
            const double* p = &cols[(size_t(j - 1) * nu + (i - 1)) * 3];
            const double w = rational ? s->Weight(i, j) : 1.0;
            s->SetPole(i, j, gp_Pnt(p[0] / w, p[1] / w, p[2] / w));
        }
}

void warp_curve(const Handle(Geom_BSplineCurve) & c, const TopLoc_Location& at, const PointMap& map,
                double span) {
    if (c->IsPeriodic()) c->SetNotPeriodic();
    if (!c->IsRational()) c->IncreaseDegree(std::max(3, c->Degree()));
    double length = 0;
    for (int i = 1; i < c->NbPoles(); ++i)
        length += c->Pole(i).Distance(c->Pole(i + 1));
    spread_knots(c->FirstParameter(), c->LastParameter(), spans_for(length, span),
                 [&](double t) { c->InsertKnot(t, 1, Precision::PConfusion(), false); });
    const int n = c->NbPoles();
    const TColStd_Array1OfReal& flat = c->KnotSequence();
    const TColStd_Array1OfReal g = schoenberg(c->Degree(), flat, n);
    const gp_Trsf to = at.Transformation(), back = at.Transformation().Inverted();
    // The weight function's values, from a scalar spline on the weights.
    std::vector<double> h(size_t(n), 1.0);
    if (c->IsRational()) {
        TColgp_Array1OfPnt w(1, n);
        for (int i = 1; i <= n; ++i)
            w.SetValue(i, gp_Pnt(c->Weight(i), 0, 0));
        TColStd_Array1OfReal k(1, c->NbKnots());
        TColStd_Array1OfInteger m(1, c->NbKnots());
        c->Knots(k);
        c->Multiplicities(m);
        const Handle(Geom_BSplineCurve) weight = new Geom_BSplineCurve(w, k, m, c->Degree());
        for (int i = 1; i <= n; ++i)
            h[size_t(i - 1)] = weight->Value(g(i)).X();
    }
    std::vector<double> rows(size_t(n) * 3);
    for (int i = 1; i <= n; ++i) {
        const gp_Pnt q = map(c->Value(g(i)).Transformed(to)).Transformed(back);
        rows[size_t(i - 1) * 3] = q.X() * h[size_t(i - 1)];
        rows[size_t(i - 1) * 3 + 1] = q.Y() * h[size_t(i - 1)];
        rows[size_t(i - 1) * 3 + 2] = q.Z() * h[size_t(i - 1)];
    }
    interpolate(c->Degree(), flat, g, 3, rows);
    for (int i = 1; i <= n; ++i) {
        const double w = c->IsRational() ? c->Weight(i) : 1.0;
        const double* p = &rows[size_t(i - 1) * 3];
        c->SetPole(i, gp_Pnt(p[0] / w, p[1] / w, p[2] / w));
    }
}

} // namespace

TopoDS_Shape warped(const TopoDS_Shape& shape, const PointMap& map, double span,
                    BRepBuilderAPI_NurbsConvert& convert) {
    convert.Perform(shape, Standard_True);
    require_done(convert, "the conversion to B-splines");
    const TopoDS_Shape result = convert.Shape();
    BRep_Builder builder;
    // A surface or curve shared by several faces or edges is mapped once.
    std::set<const Standard_Transient*> done;
    for (TopExp_Explorer x(result, TopAbs_FACE); x.More(); x.Next()) {
        const TopoDS_Face& f = TopoDS::Face(x.Current());
        TopLoc_Location at;
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(f, at);
        Handle(Geom_BSplineSurface) s = Handle(Geom_BSplineSurface)::DownCast(surface);
        if (s.IsNull()) {
            s = GeomConvert::SurfaceToBSplineSurface(surface);
            builder.UpdateFace(f, s, at, BRep_Tool::Tolerance(f));
        }
        if (done.insert(s.get()).second) warp_surface(s, at, map, span);
    }
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(result, TopAbs_EDGE, edges);
    TopTools_IndexedDataMapOfShapeListOfShape faces_of;
    TopExp::MapShapesAndAncestors(result, TopAbs_EDGE, TopAbs_FACE, faces_of);
    for (int i = 1; i <= edges.Extent(); ++i) {
        const TopoDS_Edge& e = TopoDS::Edge(edges(i));
        if (BRep_Tool::Degenerated(e)) continue;
        const bool on_faces = faces_of.Contains(e) && !faces_of.FindFromKey(e).IsEmpty();
        if (on_faces) {
            // The curve comes again from the edge's parameter curve on the mapped surface.
            builder.UpdateEdge(e, Handle(Geom_Curve)(), BRep_Tool::Tolerance(e));
            if (!BRepLib::BuildCurve3d(e, 1e-7, GeomAbs_C1, 14, 0))
                fail(ALGORITHM_FAILED, "an edge's curve cannot be rebuilt on its face");
            continue;
        }
        TopLoc_Location at;
        double a = 0, b = 0;
        const Handle(Geom_Curve) curve = BRep_Tool::Curve(e, at, a, b);
        if (curve.IsNull()) continue;
        Handle(Geom_BSplineCurve) c = Handle(Geom_BSplineCurve)::DownCast(curve);
        if (c.IsNull()) {
            c = GeomConvert::CurveToBSplineCurve(curve);
            builder.UpdateEdge(e, c, at, BRep_Tool::Tolerance(e));
        }
        if (done.insert(c.get()).second) warp_curve(c, at, map, span);
    }
    TopTools_IndexedMapOfShape vertices;
    TopExp::MapShapes(result, TopAbs_VERTEX, vertices);
    for (int i = 1; i <= vertices.Extent(); ++i) {
        const TopoDS_Vertex& v = TopoDS::Vertex(vertices(i));
        builder.UpdateVertex(v, map(BRep_Tool::Pnt(v)), BRep_Tool::Tolerance(v));
    }
    BRepLib::SameParameter(result, 1e-7, Standard_True);
    BRepLib::UpdateTolerances(result, Standard_False);
    if (!BRepCheck_Analyzer(result).IsValid())
        fail(ALGORITHM_FAILED, "the deformed body is not sound");
    return result;
}

} // namespace kernel
