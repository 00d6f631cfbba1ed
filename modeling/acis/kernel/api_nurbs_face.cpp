// NURBS surfaces on Open CASCADE's B-spline surfaces.
#include "modeling/acis/kernel/api_nurbs_face.h"

#include <cmath>
#include <memory>
#include <string>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS.hxx>

#include "modeling/acis/kernel/occ_body.h"
#include "modeling/acis/kernel/occ_curve.h"
#include "modeling/acis/kernel/occ_operation.h"
#include "modeling/acis/kernel/topology.h"

namespace {

using namespace kernel;

// Distinct knots and multiplicities of one direction, checked against the degree.
void direction_knots(const std::vector<double>& flat, int degree, int count,
                     TColStd_Array1OfReal*& knots, TColStd_Array1OfInteger*& mults) {
    // The checks run in this order so that the knot count is only compared once the degree is
    // within Open CASCADE's range and there are enough points. A cubic with 5 control points must
    // bring 5 + 3 + 1 = 9 knots.
    if (degree < 1 || degree > Geom_BSplineSurface::MaxDegree()) fail(BAD_ARGUMENT, "degree");
    if (count < degree + 1) fail(BAD_ARGUMENT, "too few control points for the degree");
    if (static_cast<int>(flat.size()) != count + degree + 1) {
        fail(BAD_ARGUMENT, "the knot count does not match the control points and degree");
    }
    for (double k : flat)
        if (!std::isfinite(k)) fail(BAD_ARGUMENT, "a knot is not a number");
    std::vector<double> ks;
    std::vector<int> ms;
    std::string why;
    if (!flat_to_occ_knots(flat, 1e-10, ks, ms, &why)) fail(BAD_ARGUMENT, why.c_str());
    const int nk = static_cast<int>(ks.size());
    if (nk < 2) fail(BAD_ARGUMENT, "the knots span nothing");
    for (int i = 0; i < nk; ++i) {
        // The first and last knots may be repeated degree + 1 times, which clamps the surface to
        // its edge poles. An inner knot may be repeated at most degree times. For a cubic that is
        // 4 at the ends and 3 inside.
        const int limit = (i == 0 || i == nk - 1) ? degree + 1 : degree;
        if (ms[i] > limit) fail(BAD_ARGUMENT, "a knot is repeated too often");
    }
    // Nothing is allocated until each check has passed, so a rejected direction leaves the output
    // pointers null. The caller owns both arrays. They count from 1, while ks and ms count from 0.
    knots = new TColStd_Array1OfReal(1, nk);
    mults = new TColStd_Array1OfInteger(1, nk);
    for (int i = 0; i < nk; ++i) {
        (*knots)(i + 1) = ks[i];
        (*mults)(i + 1) = ms[i];
    }
}

Handle(Geom_BSplineSurface) make_surface(const nurbs_surface_data& d) {
    // The product is taken in 64 bits, since a grid such as 50000 by 50000 would overflow an int
    // and could then match a wrong array size.
    const long long points = static_cast<long long>(d.num_u) * d.num_v;
    if (d.num_u < 2 || d.num_v < 2 || points != static_cast<long long>(d.ctrlpts.size())) {
        fail(BAD_ARGUMENT, "the control points do not fill the grid");
    }
    if (d.rational && static_cast<long long>(d.weights.size()) != points) {
        fail(BAD_ARGUMENT, "one weight per control point");
    }
    TColStd_Array1OfReal *ku = nullptr, *kv = nullptr;
    TColStd_Array1OfInteger *mu = nullptr, *mv = nullptr;
    direction_knots(d.knots_u, d.degree_u, d.num_u, ku, mu);
    // The u arrays get their owners before the v direction is read, so a failure in v still frees
    // them.
    std::unique_ptr<TColStd_Array1OfReal> hold_ku(ku);
    std::unique_ptr<TColStd_Array1OfInteger> hold_mu(mu);
    direction_knots(d.knots_v, d.degree_v, d.num_v, kv, mv);
    std::unique_ptr<TColStd_Array1OfReal> hold_kv(kv);
    std::unique_ptr<TColStd_Array1OfInteger> hold_mv(mv);
    TColgp_Array2OfPnt poles(1, d.num_u, 1, d.num_v);
    TColStd_Array2OfReal weights(1, d.num_u, 1, d.num_v);
    for (int i = 0; i < d.num_u; ++i) {
        for (int j = 0; j < d.num_v; ++j) {
            // The points lie row by row with v running fastest. With num_v = 4, the point i = 2, j
            // = 1 is at index 9 and becomes pole (3, 2).
            const std::size_t at = std::size_t(i) * std::size_t(d.num_v) + std::size_t(j);
            const SPAposition& p = d.ctrlpts[at];
            if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z())) {
                fail(BAD_ARGUMENT, "a control point is not a number");
            }
            poles(i + 1, j + 1) = to_gp(p);
            const double w = d.rational ? d.weights[at] : 1.0;
            // Written as a negated comparison so that a weight that is not a number is refused
            // along with zero and negative ones.
            if (!(w > 0.0) || !std::isfinite(w)) fail(BAD_ARGUMENT, "weights must be positive");
            weights(i + 1, j + 1) = w;
        }
    }
    // Only rational data hand their weights to Open CASCADE. For the others the array holds ones
    // and the constructor without weights is used.
    if (d.rational) {
        return new Geom_BSplineSurface(poles, weights, *ku, *kv, *mu, *mv, d.degree_u, d.degree_v);
    }
    return new Geom_BSplineSurface(poles, *ku, *kv, *mu, *mv, d.degree_u, d.degree_v);
}

// The reverse of direction_knots: knots 0, 0.5, 1 with multiplicities 4, 1, 4 become 0, 0, 0, 0,
// 0.5, 1, 1, 1, 1.
void to_flat(const TColStd_Array1OfReal& knots, const TColStd_Array1OfInteger& mults,
             std::vector<double>& out) {
    out.clear();
    for (int i = knots.Lower(); i <= knots.Upper(); ++i)
        out.insert(out.end(), static_cast<std::size_t>(mults(i)), knots(i));
}

} // namespace

// The new body is held in a local and handed over only on success, so a failed call leaves the
// caller's pointer as it was.
outcome api_make_nurbs_face(const nurbs_surface_data& data, BODY*& body) {
    BODY* made = nullptr;
    const outcome r = run_api("api_make_nurbs_face", [&] {
        Handle(Geom_BSplineSurface) surface;
        // The B-spline constructor throws for data that pass the checks above but that it still
        // refuses. That is reported as a bad argument, not as a failure of the algorithm.
        try {
            surface = make_surface(data);
        } catch (const Standard_Failure&) {
            fail(BAD_ARGUMENT, "the data do not make a B-spline surface");
        }
        // With no wire given, the face takes the natural bounds of the surface. The tolerance
        // decides when a side that shrinks to a point is made a degenerated edge.
        BRepBuilderAPI_MakeFace face(surface, Precision::Confusion());
        require_done(face, "NURBS face");
        if (!BRepCheck_Analyzer(face.Face()).IsValid()) fail(ALGORITHM_FAILED, "invalid face");
        made = create_body(face.Face());
    });
    if (r.ok()) body = made;
    return r;
}

outcome api_face_nurbs_data(FACE* face, nurbs_surface_data& data) {
    // The data are gathered in a local object and moved out at the end, so a failure halfway never
    // leaves the caller with a partly filled structure.
    nurbs_surface_data out;
    const outcome r = run_api("api_face_nurbs_data", [&] {
        if (!face) fail(NULL_ARGUMENT, "no face");
        const TopoDS_Shape shape = shape_of(face);
        if (shape.IsNull() || shape.ShapeType() != TopAbs_FACE) fail(BAD_ARGUMENT, "not a face");
        const TopoDS_Face f = TopoDS::Face(shape);
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        // These bounds are the parameter rectangle around the face's boundary. Holes and slanted
        // or curved trimming do not survive into the result.
        BRepTools::UVBounds(f, u0, u1, v0, v1);
        Handle(Geom_Surface) g = BRep_Tool::Surface(f);
        if (g.IsNull()) fail(ALGORITHM_FAILED, "the face has no surface");
        Handle(Geom_BSplineSurface) bs;
        try {
            // Trimming comes before the conversion because planes, cylinders and the like have no
            // limits of their own, and a B-spline needs a finite range.
            Handle(Geom_Surface) trimmed = new Geom_RectangularTrimmedSurface(g, u0, u1, v0, v1);
            bs = GeomConvert::SurfaceToBSplineSurface(trimmed);
        } catch (const Standard_Failure&) {
            fail(ALGORITHM_FAILED, "the surface has no B-spline form");
        }
        if (bs.IsNull()) fail(ALGORITHM_FAILED, "the surface has no B-spline form");
        // A periodic surface stores fewer poles and knots than the full form. Opening it makes the
        // counts meet the rule that direction_knots checks, knots = poles + degree + 1, so the
        // result can be fed back to api_make_nurbs_face.
        if (bs->IsUPeriodic()) bs->SetUNotPeriodic();
        if (bs->IsVPeriodic()) bs->SetVNotPeriodic();
        out.degree_u = bs->UDegree();
        out.degree_v = bs->VDegree();
        // One rational direction is enough to make weights necessary, and they are then written
        // for the whole grid.
        out.rational = bs->IsURational() || bs->IsVRational();
        out.num_u = bs->NbUPoles();
        out.num_v = bs->NbVPoles();
        // u is the outer loop and v the inner one, the same layout that make_surface reads.
        for (int i = 1; i <= out.num_u; ++i) {
            for (int j = 1; j <= out.num_v; ++j) {
                out.ctrlpts.push_back(to_spa(bs->Pole(i, j)));
                if (out.rational) out.weights.push_back(bs->Weight(i, j));
            }
        }
        TColStd_Array1OfReal ku(1, bs->NbUKnots()), kv(1, bs->NbVKnots());
        TColStd_Array1OfInteger mu(1, bs->NbUKnots()), mv(1, bs->NbVKnots());
        bs->UKnots(ku);
        bs->VKnots(kv);
        bs->UMultiplicities(mu);
        bs->VMultiplicities(mv);
        to_flat(ku, mu, out.knots_u);
        to_flat(kv, mv, out.knots_v);
    });
    if (r.ok()) data = std::move(out);
    return r;
}
