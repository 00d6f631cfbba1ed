// Spline faces on Open CASCADE's B-spline surfaces and point fits, and parameter curves of
// coedges lifted into edges.
#include "foundation/kernel/api_spline_face.h"

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Geom2dConvert.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS.hxx>

#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_curve.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/topology.h"

namespace {

using namespace kernel;

// Entry i of both arrays describes the same knot. Both arrays are indexed from 1 and have equal
// length, the form the Geom_BSplineSurface constructor takes.
struct Knots {
    TColStd_Array1OfReal values;
    TColStd_Array1OfInteger mults;
};

// Distinct knots and multiplicities of one direction, checked against count and degree.
Knots direction_knots(int degree, int count, int knot_count, const double* flat, double tol) {
    // The degree is tested first because the count tests below are computed from it.
    if (degree < 1 || degree > Geom_BSplineSurface::MaxDegree()) fail(BAD_ARGUMENT, "degree");
    if (count < degree + 1 || count < 2) fail(BAD_ARGUMENT, "too few control points");
    // The flat list repeats each knot by its multiplicity: 5 control points of degree 3 need 5 + 3
    // + 1 = 9 values. The length must be right before the values are copied from the raw pointer.
    if (!flat || knot_count != count + degree + 1) {
        fail(BAD_ARGUMENT, "the knot count is not control points + degree + 1");
    }
    std::vector<double> all(flat, flat + knot_count);
    // NaN compares false with everything, so it has to be refused before knots are compared with
    // each other.
    for (double k : all)
        if (!std::isfinite(k)) fail(BAD_ARGUMENT, "a knot is not a number");
    std::vector<double> ks;
    std::vector<int> ms;
    std::string why;
    // A knot tolerance that is zero, negative or NaN falls back to 1e-10. For degree 3 the list 0
    // 0 0 0 1 1 1 1 becomes the values 0, 1 with multiplicities 4, 4.
    if (!flat_to_occ_knots(all, tol > 0 ? tol : 1e-10, ks, ms, &why)) {
        fail(BAD_ARGUMENT, why.c_str());
    }
    const int nk = int(ks.size());
    if (nk < 2) fail(BAD_ARGUMENT, "the knots span nothing");
    for (int i = 0; i < nk; ++i) {
        // An end knot may be repeated degree + 1 times, which clamps the surface to its border
        // poles. An inner knot may be repeated at most degree times, since one more would let the
        // surface break apart there. For degree 3 the limits are 4 and 3.
        const int limit = (i == 0 || i == nk - 1) ? degree + 1 : degree;
        if (ms[std::size_t(i)] > limit) fail(BAD_ARGUMENT, "a knot is repeated too often");
    }
    Knots k{TColStd_Array1OfReal(1, nk), TColStd_Array1OfInteger(1, nk)};
    for (int i = 0; i < nk; ++i) {
        k.values(i + 1) = ks[std::size_t(i)];
        k.mults(i + 1) = ms[std::size_t(i)];
    }
    return k;
}

// Whether the face of a fitted surface could fail the full check: a closed direction, or a side
// whose samples lie within a thousandth of the net's size. Faces bounded by a fitted surface's
// own parameter range fail it only there, and the check would cost a large share of the fit.
bool doubtful_fit(const Handle(Geom_BSplineSurface) & s) {
    if (s->IsUClosed() || s->IsVClosed()) return true;
    // The box of the poles stands in for the size of the surface: a B-spline with positive weights
    // stays within the convex hull of its poles, so no surface points are needed for it.
    Bnd_Box box;
    for (int i = 1; i <= s->NbUPoles(); ++i)
        for (int j = 1; j <= s->NbVPoles(); ++j)
            box.Add(s->Pole(i, j));
    const double size = std::sqrt(box.SquareExtent());
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    s->Bounds(u0, u1, v0, v1);
    constexpr int kSamples = 9;
    // Approximate length of one border: the sum of the 8 chords between 9 evenly spaced samples.
    // Summing chords, instead of measuring end to end, keeps a border that curves back to its
    // start from counting as collapsed.
    const auto side = [&](bool alongU, double fixed) {
        double length = 0;
        gp_Pnt last;
        for (int k = 0; k < kSamples; ++k) {
            const double t = double(k) / (kSamples - 1);
            const gp_Pnt p =
                alongU ? s->Value(u0 + t * (u1 - u0), fixed) : s->Value(fixed, v0 + t * (v1 - v0));
            if (k > 0) length += p.Distance(last);
            last = p;
        }
        return length;
    };
    // With a box diagonal of 100, a side of length 0.1 or less makes the fit doubtful.
    const double least = 1e-3 * size;
    // Written as the negation of "every side is long enough", so a NaN length, which fails each
    // comparison, also leads to the full check.
    return !(side(true, v0) > least && side(true, v1) > least && side(false, u0) > least &&
             side(false, u1) > least);
}

// A face bounded by the surface's parameter range. A fit's face is checked in full only when
// doubtful.
FACE* face_on(const Handle(Geom_Surface) & surface, bool fitted = false) {
    BRepBuilderAPI_MakeFace mk(surface, Precision::Confusion());
    require_done(mk, "spline face");
    const Handle(Geom_BSplineSurface) bs = Handle(Geom_BSplineSurface)::DownCast(surface);
    // A surface that is not a B-spline cannot be judged by doubtful_fit, so it gets the full check
    // even when flagged as fitted.
    const bool check = !fitted || bs.IsNull() || doubtful_fit(bs);
    if (check && !BRepCheck_Analyzer(mk.Face()).IsValid())
        fail(ALGORITHM_FAILED, "invalid spline face");
    return make_free_face(mk.Face());
}

// The points of a fit in a buffer kept from one fit to the next (the modeler runs on one
// thread): a fit then pays neither for a fresh array nor for clearing it. A buffer beyond
// kKeptPoints is let go once its fit is done.
constexpr std::size_t kKeptPoints = 250000;
// One buffer serves every caller. The point arrays built over its front are views that own
// nothing, so they hold good only until the buffer is next resized or released.
std::vector<gp_Pnt>& fit_points() {
    static std::vector<gp_Pnt> points;
    return points;
}
// Declared before the buffer is filled, so the release also happens when a bad point or a failed
// fit leaves the scope early. A 500 x 500 grid is exactly at the limit and is kept; 501 x 500 is
// let go.
struct FitPointsRelease {
    ~FitPointsRelease() {
        // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
        if (fit_points().size() > kKeptPoints) std::vector<gp_Pnt>().swap(fit_points());
    }
};

// The kept buffer sized for the grid (v fastest, rows of num_v points).
std::vector<gp_Pnt>& sized_fit_points(int num_u, int num_v) {
    std::vector<gp_Pnt>& out = fit_points();
    // Points left from an earlier fit are not reset here, so the caller must write every element.
    // The counts must have been checked before: a negative one would turn into a huge size.
    out.resize(std::size_t(num_u) * std::size_t(num_v));
    return out;
}
void set_point(gp_Pnt& to, double x, double y, double z) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        fail(BAD_ARGUMENT, "a grid point is not a number");
    to.SetCoord(x, y, z);
}
// The grid in the kept buffer; a point that is not a number is refused.
void grid_points(int num_u, int num_v, const SPAposition* grid) {
    // Point (i, j), counted from 0, sits at i * num_v + j: in a 3 x 4 grid, (1, 2) is element 6.
    // This is the row order of TColgp_Array2OfPnt with u as its rows, so the buffer can be viewed
    // without reordering.
    std::vector<gp_Pnt>& out = sized_fit_points(num_u, num_v);
    for (std::size_t k = 0; k < out.size(); ++k)
        set_point(out[k], grid[k].x(), grid[k].y(), grid[k].z());
}

void check_grid(int num_u, int num_v, const void* grid) {
    if (!grid) fail(NULL_ARGUMENT, "no grid");
    // The product is formed in 64 bits because two valid ints can overflow an int, as 100000 x
    // 100000 does. More than ten million points are refused with the same outcome, before any
    // buffer is sized.
    if (num_u < 2 || num_v < 2 || static_cast<long long>(num_u) * num_v > 10000000LL) {
        fail(BAD_ARGUMENT, "the grid needs at least 2 x 2 points");
    }
}

void check_tolerance(double tol) {
    // Negating the comparison also catches NaN, which a plain tol <= 0 would let through.
    if (!(tol > 0.0) || !std::isfinite(tol)) fail(BAD_ARGUMENT, "the tolerance must be positive");
}

// The fit of checked points within a checked tol.
FACE* fitted_face(double tol, const TColgp_Array2OfPnt& pts) {
    GeomAPI_PointsToBSplineSurface fit;
    // Degrees from 3 to 8 are allowed, with C2 continuity, and the points are approximated within
    // tol rather than passed through.
    fit.Init(pts, 3, 8, GeomAbs_C2, tol);
    if (!fit.IsDone() || fit.Surface().IsNull()) fail(ALGORITHM_FAILED, "no surface fits");
    return face_on(fit.Surface(), true);
}
FACE* fitted_face(double tol, int num_u, int num_v, const SPAposition* grid) {
    check_grid(num_u, num_v, grid);
    check_tolerance(tol);
    // Must outlive the view of the buffer made below, hence its place ahead of the filling.
    FitPointsRelease release;
    grid_points(num_u, num_v, grid);
    return fitted_face(tol, TColgp_Array2OfPnt(fit_points().front(), 1, num_u, 1, num_v));
}
// Packed coordinates are fitted where they lie, without a copy: a point is three packed
// doubles. A copy would cost the fit a second grid's worth of cache right after the caller
// wrote the first.
static_assert(sizeof(gp_Pnt) == 3 * sizeof(double) && alignof(gp_Pnt) == alignof(double) &&
              std::is_standard_layout_v<gp_Pnt>);
FACE* fitted_face(double tol, int num_u, int num_v, const double* xyz) {
    check_grid(num_u, num_v, xyz);
    check_tolerance(tol);
    const std::size_t n = 3 * std::size_t(num_u) * std::size_t(num_v);
    // These points bypass set_point, so their coordinates are tested here, before the array is
    // viewed as points.
    for (std::size_t k = 0; k < n; ++k)
        if (!std::isfinite(xyz[k])) fail(BAD_ARGUMENT, "a grid point is not a number");
    const auto* first = reinterpret_cast<const gp_Pnt*>(xyz);
    // The array refers to the caller's memory, which must therefore hold all 3 x num_u x num_v
    // doubles and stay unchanged until the fit returns.
    return fitted_face(tol, TColgp_Array2OfPnt(*first, 1, num_u, 1, num_v));
}

// The reverse of direction_knots: values 0, 1 with multiplicities 4, 4 give 0 0 0 0 1 1 1 1.
std::vector<double> flat(const TColStd_Array1OfReal& k, const TColStd_Array1OfInteger& m) {
    std::vector<double> out;
    for (int i = k.Lower(); i <= k.Upper(); ++i)
        out.insert(out.end(), std::size_t(m(i)), k(i));
    return out;
}

} // namespace

outcome api_mk_fa_spl_ctrlpts(int degree_u, bool rational_u, int, int, int num_u, int degree_v,
                              bool rational_v, int, int, int num_v, const SPAposition* ctrlpts,
                              const double* weights, double point_tol, int knot_count_u,
                              const double* knots_u, int knot_count_v, const double* knots_v,
                              double knot_tol, FACE*& face) {
    // The result is held in a local and handed over only on success, so a failure leaves the
    // caller's face pointer as it was.
    FACE* made = nullptr;
    const outcome r = run_api("api_mk_fa_spl_ctrlpts", [&] {
        if (!ctrlpts) fail(NULL_ARGUMENT, "no control points");
        if (num_u < 2 || num_v < 2 || static_cast<long long>(num_u) * num_v > 10000000LL) {
            fail(BAD_ARGUMENT, "the control points do not make a grid");
        }
        Knots ku = direction_knots(degree_u, num_u, knot_count_u, knots_u, knot_tol);
        Knots kv = direction_knots(degree_v, num_v, knot_count_v, knots_v, knot_tol);
        FitPointsRelease release;
        grid_points(num_u, num_v, ctrlpts);
        const TColgp_Array2OfPnt poles(fit_points().front(), 1, num_u, 1, num_v);
        // A rational flag without weights gives a plain surface, and weights without a flag are
        // ignored. One flag is enough, as the weights belong to the whole grid and not to one
        // direction.
        const bool rational = (rational_u || rational_v) && weights;
        TColStd_Array2OfReal w(1, num_u, 1, num_v);
        for (int i = 0; i < num_u; ++i)
            for (int j = 0; j < num_v; ++j) {
                // Weights follow the order of the control points, v fastest: with num_v = 4, i = 1
                // and j = 2 read weights[6] into w(2, 3).
                const double x =
                    rational ? weights[std::size_t(i) * std::size_t(num_v) + std::size_t(j)] : 1.0;
                if (!(x > 0.0) || !std::isfinite(x)) fail(BAD_ARGUMENT, "weights must be positive");
                w(i + 1, j + 1) = x;
            }
        (void)point_tol;
        Handle(Geom_BSplineSurface) s;
        // The constructor throws when poles, knots and degrees do not agree, for instance when the
        // multiplicities do not sum to poles + degree + 1. Catching it here reports that as the
        // caller's bad data.
        try {
            s = rational ? new Geom_BSplineSurface(poles, w, ku.values, kv.values, ku.mults,
                                                   kv.mults, degree_u, degree_v)
                         : new Geom_BSplineSurface(poles, ku.values, kv.values, ku.mults, kv.mults,
                                                   degree_u, degree_v);
        } catch (const Standard_Failure&) {
            fail(BAD_ARGUMENT, "the data do not make a B-spline surface");
        }
        // The fitted flag stays off: caller-supplied poles can fold or collapse in ways
        // doubtful_fit does not look for, so this face gets the full check.
        made = face_on(s);
    });
    if (r.ok()) face = made;
    return r;
}

outcome api_mk_fa_spl_fit(double tol, int num_u, int num_v, const SPAposition* grid,
                          const SPAvector*, const SPAvector*, FACE*& face) {
    FACE* made = nullptr;
    const outcome r =
        run_api("api_mk_fa_spl_fit", [&] { made = fitted_face(tol, num_u, num_v, grid); });
    if (r.ok()) face = made;
    return r;
}

outcome api_mk_fa_spl_fit(double tol, int num_u, int num_v, const double* xyz, FACE*& face) {
    FACE* made = nullptr;
    const outcome r =
        run_api("api_mk_fa_spl_fit", [&] { made = fitted_face(tol, num_u, num_v, xyz); });
    if (r.ok()) face = made;
    return r;
}

outcome api_mk_fa_spl_intp(int num_u, int num_v, const SPAposition* grid, FACE*& face) {
    FACE* made = nullptr;
    const outcome r = run_api("api_mk_fa_spl_intp", [&] {
        check_grid(num_u, num_v, grid);
        FitPointsRelease release;
        grid_points(num_u, num_v, grid);
        const TColgp_Array2OfPnt pts(fit_points().front(), 1, num_u, 1, num_v);
        GeomAPI_PointsToBSplineSurface fit;
        // Interpolation passes through the points themselves, which is why this call takes no
        // tolerance.
        fit.Interpolate(pts);
        if (!fit.IsDone() || fit.Surface().IsNull())
            fail(ALGORITHM_FAILED, "no surface interpolates");
        made = face_on(fit.Surface(), true);
    });
    if (r.ok()) face = made;
    return r;
}

outcome bs3_surface_to_array(FACE* face, bs3_surface_array& out) {
    // Filled step by step and moved into out at the end, so a failure midway leaves out untouched.
    bs3_surface_array a;
    const outcome r = run_api("bs3_surface_to_array", [&] {
        if (!face) fail(NULL_ARGUMENT, "no face");
        const TopoDS_Shape shape = shape_of(face);
        if (shape.IsNull() || shape.ShapeType() != TopAbs_FACE) fail(BAD_ARGUMENT, "not a face");
        TopLoc_Location loc;
        Handle(Geom_BSplineSurface) bs =
            Handle(Geom_BSplineSurface)::DownCast(BRep_Tool::Surface(TopoDS::Face(shape), loc));
        if (bs.IsNull()) fail(BAD_ARGUMENT, "the face is not a spline");
        // The face shares its surface handle, and the steps below transform the surface and remove
        // its periodicity. Without the copy they would change the body's own geometry.
        bs = Handle(Geom_BSplineSurface)::DownCast(bs->Copy());
        if (!loc.IsIdentity()) bs->Transform(loc.Transformation());
        // 2 is periodic, 1 closed but not periodic, 0 open. This has to be read before periodicity
        // is removed below, after which a periodic direction would be reported as 1.
        a.form_u = bs->IsUPeriodic() ? 2 : bs->IsUClosed() ? 1 : 0;
        a.form_v = bs->IsVPeriodic() ? 2 : bs->IsVClosed() ? 1 : 0;
        // A periodic direction has fewer poles than its flat knots imply. Made non-periodic, it
        // satisfies knots = poles + degree + 1, the count direction_knots demands.
        if (bs->IsUPeriodic()) bs->SetUNotPeriodic();
        if (bs->IsVPeriodic()) bs->SetVNotPeriodic();
        // Open CASCADE's IsURational looks along each row of weights, that is along the v
        // index, and IsVRational down the u index: each answers for the other direction.
        a.rational_u = bs->IsVRational();
        a.rational_v = bs->IsURational();
        a.degree_u = bs->UDegree();
        a.degree_v = bs->VDegree();
        a.num_u = bs->NbUPoles();
        a.num_v = bs->NbVPoles();
        const bool rational = a.rational_u || a.rational_v;
        // Control points transform with the surface (affine invariance): body space is model
        // space taken back through the body's transform.
        const SPAtransf t = transf_of(face);
        const SPAtransf back = t.identity() ? t : t.inverse();
        // Poles are written v fastest, the order api_mk_fa_spl_ctrlpts reads. The weights follow
        // the same order and stay empty when neither direction is rational.
        for (int i = 1; i <= a.num_u; ++i)
            for (int j = 1; j <= a.num_v; ++j) {
                const SPAposition p = to_spa(bs->Pole(i, j));
                a.ctrlpts.push_back(t.identity() ? p : p * back);
                if (rational) a.weights.push_back(bs->Weight(i, j));
            }
        TColStd_Array1OfReal ku(1, bs->NbUKnots()), kv(1, bs->NbVKnots());
        TColStd_Array1OfInteger mu(1, bs->NbUKnots()), mv(1, bs->NbVKnots());
        bs->UKnots(ku);
        bs->VKnots(kv);
        bs->UMultiplicities(mu);
        bs->VMultiplicities(mv);
        a.knots_u = flat(ku, mu);
        a.knots_v = flat(kv, mv);
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        // Read after periodicity is removed, so the ranges belong to the knots and poles returned
        // with them.
        bs->Bounds(u0, u1, v0, v1);
        a.range_u = SPAinterval(u0, u1);
        a.range_v = SPAinterval(v0, v1);
    });
    if (r.ok()) out = std::move(a);
    return r;
}

// The new edge lies in the plane z = 0, with the face's u as x and v as y. A map, if given, holds
// four numbers: scale and offset for u, then scale and offset for v.
outcome api_coedge_pcurve_edge(COEDGE* coedge, EDGE*& edge, const double* map) {
    EDGE* made = nullptr;
    const outcome r = run_api("api_coedge_pcurve_edge", [&] {
        require_entity(coedge);
        const Slot* cs = slot_of(coedge);
        const BodyRep* rep = EntityAccess::rep(coedge);
        // A coedge's parent is its loop and the loop's parent is its face; a negative index means
        // there is none. Both steps are checked before they index into the slots.
        if (!cs || !rep || cs->kind != K_COEDGE || cs->parent < 0) {
            fail(BAD_ARGUMENT, "not a coedge of a face");
        }
        const Topology& t = *rep->state.topo;
        const Slot& loop = t.slots[std::size_t(cs->parent)];
        if (loop.kind != K_LOOP || loop.parent < 0) fail(BAD_ARGUMENT, "not a coedge of a face");
        // Edge and face are placed through the same body. The parameter curve is looked up by
        // surface and location together, so the two placements have to agree.
        const TopoDS_Shape es = placed_shape(*rep, *cs);
        const TopoDS_Shape fs = placed_shape(*rep, t.slots[std::size_t(loop.parent)]);
        if (es.ShapeType() != TopAbs_EDGE || fs.ShapeType() != TopAbs_FACE) {
            fail(BAD_ARGUMENT, "not a coedge of a face");
        }
        const TopoDS_Edge e = TopoDS::Edge(es);
        double first = 0, last = 0;
        Handle(Geom2d_Curve) c2 = BRep_Tool::CurveOnSurface(e, TopoDS::Face(fs), first, last);
        if (c2.IsNull()) fail(ALGORITHM_FAILED, "no parameter curve");
        // The parameter curve may run beyond the edge, and a line is infinite, so it is trimmed to
        // the edge's range before conversion.
        Handle(Geom2d_BSplineCurve) b2 =
            Geom2dConvert::CurveToBSplineCurve(new Geom2d_TrimmedCurve(c2, first, last));
        if (b2.IsNull()) fail(ALGORITHM_FAILED, "no parameter curve");
        // The 3D curve below is built as non-periodic, so poles and multiplicities have to be in
        // that form before they are read.
        if (b2->IsPeriodic()) b2->SetNotPeriodic();
        // Makes the new edge run the way the coedge does. It must come before the poles, weights
        // and knots are copied out.
        if (e.Orientation() == TopAbs_REVERSED) b2->Reverse();
        const int n = b2->NbPoles();
        TColgp_Array1OfPnt poles(1, n);
        TColStd_Array1OfReal weights(1, n);
        for (int i = 1; i <= n; ++i) {
            const gp_Pnt2d q = b2->Pole(i);
            // Mapping the poles maps the whole curve, since scaling and shifting are affine, and
            // the weights stay as they are. With the map 2, 1, 3, 0 the point (0.5, 1) becomes (2,
            // 3, 0).
            poles(i) = map ? gp_Pnt(map[0] * q.X() + map[1], map[2] * q.Y() + map[3], 0.0)
                           : gp_Pnt(q.X(), q.Y(), 0.0);
            weights(i) = b2->Weight(i);
        }
        TColStd_Array1OfReal k(1, b2->NbKnots());
        TColStd_Array1OfInteger m(1, b2->NbKnots());
        b2->Knots(k);
        b2->Multiplicities(m);
        Handle(Geom_BSplineCurve) c3 =
            b2->IsRational() ? new Geom_BSplineCurve(poles, weights, k, m, b2->Degree())
                             : new Geom_BSplineCurve(poles, k, m, b2->Degree());
        made = make_free_edge(c3, c3->FirstParameter(), c3->LastParameter());
    });
    if (r.ok()) edge = made;
    return r;
}

outcome api_face_param_box(FACE* face, SPAinterval& u, SPAinterval& v) {
    SPAinterval bu, bv;
    const outcome r = run_api("api_face_param_box", [&] {
        if (!face) fail(NULL_ARGUMENT, "no face");
        const TopoDS_Shape shape = shape_of(face);
        if (shape.IsNull() || shape.ShapeType() != TopAbs_FACE) fail(BAD_ARGUMENT, "not a face");
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        // These bounds come from the face's boundary, so a trimmed face can give a smaller box
        // than its surface's own range.
        BRepTools::UVBounds(TopoDS::Face(shape), u0, u1, v0, v1);
        bu = SPAinterval(u0, u1);
        bv = SPAinterval(v0, v1);
    });
    // Both intervals are set together or not at all.
    if (r.ok()) {
        u = bu;
        v = bv;
    }
    return r;
}
