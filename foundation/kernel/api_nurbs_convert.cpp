// Faces to NURBS with their edges' parameter curves, on Open CASCADE's NURBS conversion.
#include "foundation/kernel/api_nurbs_convert.h"

#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRep_Tool.hxx>
#include <Geom2dConvert.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_operation.h"

namespace {

using namespace kernel;

// Writes each distinct knot as often as its multiplicity says. For a cubic with 5 poles, knots 0,
// 0.5, 1 with multiplicities 4, 1, 4 give nine values, which is 5 + 3 + 1. That count holds for
// non-periodic input, so periodicity has to be removed before the knots are read.
void flat_knots(const TColStd_Array1OfReal& knots, const TColStd_Array1OfInteger& mults,
                std::vector<double>& out) {
    out.clear();
    for (int i = knots.Lower(); i <= knots.Upper(); ++i)
        out.insert(out.end(), static_cast<std::size_t>(mults(i)), knots(i));
}

// Expects a surface already made non-periodic. Clearing the output first matters because the loops
// below append.
void read_surface(const Handle(Geom_BSplineSurface) & bs, nurbs_surface_data& out) {
    out = nurbs_surface_data{};
    out.degree_u = bs->UDegree();
    out.degree_v = bs->VDegree();
    out.rational = bs->IsURational() || bs->IsVRational();
    out.num_u = bs->NbUPoles();
    out.num_v = bs->NbVPoles();
    // Open CASCADE numbers poles from 1, and u has to be the outer loop to give rows of constant
    // u. Pole (i, j) lands at (i - 1) * num_v + (j - 1): with num_v = 4, pole (2, 3) is at index
    // 6.
    for (int i = 1; i <= out.num_u; ++i) {
        for (int j = 1; j <= out.num_v; ++j) {
            out.ctrlpts.push_back(to_spa(bs->Pole(i, j)));
            if (out.rational) out.weights.push_back(bs->Weight(i, j));
        }
    }
    // The arrays must have exactly as many entries as there are distinct knots, or Open CASCADE
    // raises an error when filling them.
    TColStd_Array1OfReal ku(1, bs->NbUKnots()), kv(1, bs->NbVKnots());
    TColStd_Array1OfInteger mu(1, bs->NbUKnots()), mv(1, bs->NbVKnots());
    bs->UKnots(ku);
    bs->VKnots(kv);
    bs->UMultiplicities(mu);
    bs->VMultiplicities(mv);
    flat_knots(ku, mu, out.knots_u);
    flat_knots(kv, mv, out.knots_v);
}

// Unlike read_surface, this fills the weights for a non-rational curve too, where Weight gives 1.
// The same non-periodic precondition applies.
void read_pcurve(const Handle(Geom2d_BSplineCurve) & c, nurbs_pcurve_data& out) {
    out = nurbs_pcurve_data{};
    out.degree = c->Degree();
    out.rational = c->IsRational();
    for (int i = 1; i <= c->NbPoles(); ++i) {
        out.u.push_back(c->Pole(i).X());
        out.v.push_back(c->Pole(i).Y());
        out.weights.push_back(c->Weight(i));
    }
    TColStd_Array1OfReal k(1, c->NbKnots());
    TColStd_Array1OfInteger m(1, c->NbKnots());
    c->Knots(k);
    c->Multiplicities(m);
    flat_knots(k, m, out.knots);
}

TopoDS_Face face_shape(FACE* face) {
    if (!face) fail(NULL_ARGUMENT, "no face");
    const TopoDS_Shape shape = shape_of(face);
    if (shape.IsNull() || shape.ShapeType() != TopAbs_FACE) fail(BAD_ARGUMENT, "not a face");
    return TopoDS::Face(shape);
}

} // namespace

outcome api_face_nurbs_convert(FACE* face, EDGE* edge, nurbs_surface_data& surface,
                               nurbs_pcurve_data& pcurve, bool& has_pcurve) {
    // Results are gathered in locals, so a failure part way leaves the caller's arguments as they
    // were.
    nurbs_surface_data s;
    nurbs_pcurve_data pc;
    bool found = false;
    const outcome r = run_api("api_face_nurbs_convert", [&] {
        const TopoDS_Face f = face_shape(face);
        BRepBuilderAPI_NurbsConvert convert(f, Standard_True);
        require_done(convert, "NURBS conversion");
        const TopoDS_Shape made = convert.Shape();
        if (made.IsNull() || made.ShapeType() != TopAbs_FACE) fail(ALGORITHM_FAILED, "no face");
        const TopoDS_Face nf = TopoDS::Face(made);
        Handle(Geom_BSplineSurface) bs =
            Handle(Geom_BSplineSurface)::DownCast(BRep_Tool::Surface(nf));
        if (bs.IsNull()) fail(ALGORITHM_FAILED, "the face is not a B-spline surface");
        // The handle is shared with the converted face nf, and removing periodicity changes a
        // surface in place. Working on a copy keeps nf consistent for reading the edge's curve
        // below.
        bs = Handle(Geom_BSplineSurface)::DownCast(bs->Copy());
        if (bs->IsUPeriodic()) bs->SetUNotPeriodic();
        if (bs->IsVPeriodic()) bs->SetVNotPeriodic();
        read_surface(bs, s);
        // The surface is complete here. From this point a missing or unsuitable edge ends the work
        // with a plain return, not a failure: the call still succeeds and reports no curve.
        if (!edge) return;
        const TopoDS_Shape es = shape_of(edge);
        if (es.IsNull() || es.ShapeType() != TopAbs_EDGE) return;
        // IsSame ignores orientation, so an edge used reversed by the face still matches. The test
        // has to come before ModifiedShape, which raises an error for a shape that was not part of
        // the converted input.
        bool onFace = false;
        for (TopExp_Explorer x(f, TopAbs_EDGE); x.More() && !onFace; x.Next())
            onFace = x.Current().IsSame(es);
        if (!onFace) return;
        const TopoDS_Shape ne = convert.ModifiedShape(es);
        if (ne.IsNull() || ne.ShapeType() != TopAbs_EDGE) return;
        double first = 0.0, last = 0.0;
        Handle(Geom2d_Curve) c2 = BRep_Tool::CurveOnSurface(TopoDS::Edge(ne), nf, first, last);
        if (c2.IsNull()) return;
        // Trimming comes first because the curve may be unbounded, such as a line, which has no
        // finite B-spline form. It also limits the result to the edge's range.
        Handle(Geom2d_BSplineCurve) b2 =
            Geom2dConvert::CurveToBSplineCurve(new Geom2d_TrimmedCurve(c2, first, last));
        if (b2.IsNull()) return;
        if (b2->IsPeriodic()) b2->SetNotPeriodic();
        read_pcurve(b2, pc);
        found = true;
    });
    if (r.ok()) {
        surface = std::move(s);
        // Without a curve the caller's pcurve keeps its old contents, so has_pcurve must be
        // checked before using it.
        if (found) pcurve = std::move(pc);
        has_pcurve = found;
    }
    return r;
}

// Evaluates the face's own surface, not the converted one. The parameters are not checked against
// the face's boundary, and the face's orientation is not applied.
outcome api_face_surface_dn(FACE* face, double u, double v, int nu, int nv, SPAvector& d) {
    SPAvector out;
    const outcome r = run_api("api_face_surface_dn", [&] {
        if (nu < 0 || nv < 0) fail(BAD_ARGUMENT, "negative order");
        const TopoDS_Face f = face_shape(face);
        Handle(Geom_Surface) g = BRep_Tool::Surface(f);
        if (g.IsNull()) fail(ALGORITHM_FAILED, "the face has no surface");
        // DN needs a total order of at least 1, so the position is taken from Value and returned
        // as a vector from the origin. Order (1, 0) goes to DN and gives the tangent along u.
        if (nu == 0 && nv == 0) {
            const gp_Pnt p = g->Value(u, v);
            out = SPAvector(p.X(), p.Y(), p.Z());
        } else {
            out = to_spa(g->DN(u, v, nu, nv));
        }
    });
    if (r.ok()) d = out;
    return r;
}
