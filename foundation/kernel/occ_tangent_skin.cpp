// Skins with imposed cross-derivatives: compatible sections, pole columns interpolated with
// their derivatives.

#include "foundation/kernel/occ_tangent_skin.h"

#include <algorithm>
#include <cmath>

#include <BRepBuilderAPI_FindPlane.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepFill_CompatibleWires.hxx>
#include <BRepLib.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <BSplCLib.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <GeomFill_Profiler.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Plane.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_SequenceOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>

#include "foundation/kernel/occ_curve.h"
#include "foundation/kernel/occ_operation.h"

namespace kernel {

// Builds a B-spline face through a row of wires, with a point allowed at either end, and closes it
// into a solid on request. tangent_skin drives the work: wires are matched, joined into curves,
// made polynomial and brought to one degree and knot vector, after which each column of poles is
// interpolated across the sections together with its derivative data. The order matters, because
// the centres give the chords, the chords turn the plane normals, and the normals and outward
// signs must be set before a derivative is sampled. Per-section results gather in Prepared, which
// the later steps read. The sewing at the end can also be called on its own with any list of
// faces.
Handle(Geom_BSplineCurve) wire_bspline(const TopoDS_Wire& w) {
    GeomConvert_CompCurveToBSplineCurve joined;
    bool any = false;
    for (BRepTools_WireExplorer x(w); x.More(); x.Next()) {
        const TopoDS_Edge& e = x.Current();
        double f = 0, l = 0;
        Handle(Geom_Curve) g = BRep_Tool::Curve(e, f, l);
        // An edge with no 3D curve, such as a degenerated one, adds nothing; a wire made only of
        // such edges ends in the failure after the loop.
        if (g.IsNull()) continue;
        Handle(Geom_BSplineCurve) bs = to_bspline(g, f, l);
        // The curve runs in its edge's own direction, so the piece of a reversed edge is turned to
        // run with the wire.
        if (x.Orientation() == TopAbs_REVERSED) bs->Reverse();
        // End points may lie up to 1e-4 apart and still be joined; a wider gap is reported as a
        // bad argument.
        if (!joined.Add(bs, 1e-4)) fail(BAD_ARGUMENT, "the curve's edges do not join");
        any = true;
    }
    if (!any) fail(BAD_ARGUMENT, "a curve has no geometry");
    return joined.BSplineCurve();
}

namespace {

// The approximation aims at this value, but a result is accepted up to 100 times it, 1e-5.
constexpr double kApproxTolerance = 1e-7;
constexpr int kSamples = 32;

// The section's curve as a polynomial B-spline: the pole columns are interpolated as points, so
// rational sections (circles, conics) are approximated closely first.
Handle(Geom_BSplineCurve) polynomial(Handle(Geom_BSplineCurve) c) {
    // The later steps count poles and knots in the non-periodic form, where a closed curve has its
    // own first and last pole.
    if (c->IsPeriodic()) c->SetNotPeriodic();
    if (!c->IsRational()) return c;
    GeomConvert_ApproxCurve approx(c, kApproxTolerance, GeomAbs_C2, 200, 9);
    if (!approx.HasResult() || approx.MaxError() > 100 * kApproxTolerance)
        fail(ALGORITHM_FAILED, "a section cannot be made polynomial");
    return approx.Curve();
}

// The mean of samples taken at the middle of equal parameter steps: over 0 to 1 they lie at 1/64,
// 3/64 and so on to 63/64, so the seam of a closed curve is not counted twice. The steps are equal
// in parameter, not in length, so an unevenly parametrised curve pulls the centre towards its slow
// parts.
gp_Pnt centre_of(const Handle(Geom_BSplineCurve) & c) {
    gp_XYZ sum(0, 0, 0);
    const double a = c->FirstParameter(), b = c->LastParameter();
    for (int i = 0; i < kSamples; ++i)
        sum += c->Value(a + (b - a) * (i + 0.5) / kSamples).XYZ();
    return gp_Pnt(sum / kSamples);
}

// A section after matching: its compatible poles, centre and plane.
struct Prepared {
    Handle(Geom_BSplineCurve) curve; // null at a point
    gp_Pnt point;                    // the point of a point section
    gp_Pnt centre;
    // The chord is set for each section, the normal only where set_plane runs; elsewhere it stays
    // the zero vector.
    gp_Vec normal, chord;
    // Either 1 or -1, the factor that turns tangent cross normal away from the centre.
    double outward_sign = 1;
    bool closed = false;
    std::vector<gp_Pnt> poles;
};

// The curve's tangent crossed with the plane normal. On a circle running counterclockwise about Z,
// the tangent at (1, 0, 0) is along Y, and Y cross Z is X, which points outward; run clockwise, it
// points inward and outward_sign corrects it. Needs the normal set.
gp_Vec outward_at(const Prepared& s, double u) {
    gp_Pnt p;
    gp_Vec d;
    s.curve->D1(u, p, d);
    gp_Vec o = d.Crossed(s.normal);
    if (o.Magnitude() < 1e-12) fail(BAD_ARGUMENT, "a section stops or runs along its normal");
    return o.Normalized() * s.outward_sign;
}

// Outward at u as the mean of the two sides (a corner's bisector; a closed section's start and
// end alike, so the skin closes round at its seam).
gp_Vec outward_across(const Prepared& s, double u) {
    const double a = s.curve->FirstParameter(), b = s.curve->LastParameter();
    const double h = 1e-7 * (b - a);
    double lo = u - h, hi = u + h;
    // Past the start, a closed section continues from its end: over 0 to 1 with u = 0, lo becomes
    // 1 - 1e-7 and hi is 1e-7, one on each side of the seam. An open section is held at its end
    // instead.
    if (lo < a) lo = s.closed ? b - (a - lo) : a;
    if (hi > b) hi = s.closed ? a + (hi - b) : b;
    const gp_Vec sum = outward_at(s, lo) + outward_at(s, hi);
    // Opposite directions on the two sides cancel, so a cusp has no bisector to normalise.
    if (sum.Magnitude() < 1e-9) fail(BAD_ARGUMENT, "a section turns back on itself");
    return sum.Normalized();
}

// Reads the section's curve, centre and chord, so all three must be in place before the call.
void set_plane(Prepared& s, const TopoDS_Wire& w) {
    BRepBuilderAPI_FindPlane find(w, 1e-4);
    if (!find.Found())
        fail(BAD_ARGUMENT, "a section the skin leaves by its plane's normal is not planar");
    s.normal = gp_Vec(find.Plane()->Position().Direction());
    // The plane found may face either way; the chord runs forward along the skin, so the normals
    // of all sections asked for agree in sense.
    if (s.normal.Dot(s.chord) < 0) s.normal.Reverse();
    // Outward: away from the centre on the whole, for closed and open sections alike.
    double side = 0;
    // outward_at multiplies by this sign, so it must be 1 while the side is being measured.
    s.outward_sign = 1;
    const double a = s.curve->FirstParameter(), b = s.curve->LastParameter();
    for (int i = 0; i < kSamples; ++i) {
        const double u = a + (b - a) * (i + 0.5) / kSamples;
        // A circle of radius 2 about its centre adds 2 per sample when the direction is right and
        // -2 when it is wrong. A sum of exactly 0, as for a straight section, keeps the sign at 1.
        side += outward_at(s, u).Dot(gp_Vec(s.centre, s.curve->Value(u)));
    }
    if (side < 0) s.outward_sign = -1;
}

// The poles of the section's derivative: the asked derivative at the Greville points of the
// common basis, interpolated with that basis.
std::vector<gp_Pnt> derivative_poles(const Prepared& s, const SectionTangent& tangent, int degree,
                                     const TColStd_Array1OfReal& flat, double first, double last) {
    // The number of poles the knots carry: the cubic sequence 0, 0, 0, 0, 1, 1, 1, 1 has 8 entries
    // and gives 8 - 3 - 1 = 4.
    const int n = flat.Length() - degree - 1;
    TColStd_Array1OfReal at(1, n);
    // Each point is the mean of consecutive knots, as many as the degree; for that cubic they are
    // 0, 1/3, 2/3 and 1. One point per pole makes the system square.
    BSplCLib::BuildSchoenbergPoints(degree, flat, at);
    TColgp_Array1OfPnt d(1, n);
    TColStd_Array1OfInteger order(1, n);
    order.Init(0);
    for (int i = 1; i <= n; ++i) {
        SectionFrame f;
        // A fraction of the parameter range, not of the arc length.
        f.along = (at(i) - first) / (last - first);
        f.chord = s.chord;
        // At a point section only along changes from sample to sample, so it alone can make the
        // derivative vary around the point.
        if (!s.curve.IsNull()) {
            f.normal = s.normal;
            f.outward = outward_across(s, at(i));
        }
        const gp_Vec t = tangent(f);
        // One such value would spread through the linear solve into the other poles.
        if (!std::isfinite(t.X()) || !std::isfinite(t.Y()) || !std::isfinite(t.Z()))
            fail(BAD_ARGUMENT, "a section's derivative is not a number");
        d(i) = gp_Pnt(t.XYZ());
    }
    int problem = 0;
    // Solves in place: d goes in as derivative values and comes out as poles.
    BSplCLib::Interpolate(degree, flat, at, order, d, problem);
    if (problem != 0) fail(ALGORITHM_FAILED, "the section's derivative cannot be interpolated");
    std::vector<gp_Pnt> out;
    for (int i = 1; i <= n; ++i)
        out.push_back(d(i));
    return out;
}

// The sections' wires with one edge count and matched starts.
void match_wires(std::vector<TangentSection>& sections) {
    TopTools_SequenceOfShape seq;
    for (const TangentSection& s : sections)
        if (s.point.IsNull()) seq.Append(s.wire);
    // With a single wire, as between a point and one section, there is nothing to match.
    if (seq.Length() < 2) return;
    BRepFill_CompatibleWires comp(seq);
    comp.Perform(Standard_True);
    if (!comp.IsDone()) fail(ALGORITHM_FAILED, "the sections cannot be matched");
    const TopTools_SequenceOfShape& out = comp.Shape();
    int k = 1;
    for (TangentSection& s : sections)
        if (s.point.IsNull()) s.wire = TopoDS::Wire(out(k++));
}

// A point end needs no cap, since the skin already closes there. The caps are made from the
// matched wires, the ones the skin was built through.
TopoDS_Shape solid_of(const TopoDS_Face& skin, const std::vector<TangentSection>& sections) {
    std::vector<TopoDS_Shape> faces{skin};
    for (const TangentSection* s : {&sections.front(), &sections.back()}) {
        if (!s->point.IsNull()) continue;
        BRepBuilderAPI_MakeFace cap(s->wire, Standard_True);
        if (!cap.IsDone()) fail(NOT_SUPPORTED, "an end section that is not planar is not capped");
        faces.push_back(cap.Face());
    }
    return sewn_solid(faces, "the skin and its ends do not close", "solid of the skin");
}

} // namespace

TopoDS_Solid sewn_solid(const std::vector<TopoDS_Shape>& faces, const char* open,
                        const char* what) {
    BRepBuilderAPI_Sewing sew(1e-4);
    for (const TopoDS_Shape& f : faces)
        sew.Add(f);
    sew.Perform();
    TopoDS_Shell shell;
    BRep_Builder b;
    b.MakeShell(shell);
    // The sewn shape may be a shell, a face or a compound, so its faces are gathered into one
    // shell whatever came back.
    for (TopExp_Explorer x(sew.SewedShape(), TopAbs_FACE); x.More(); x.Next())
        b.Add(shell, x.Current());
    // The new shell does not know that it is closed; the flag is set from its edges and then
    // decides whether a solid can be made.
    shell.Closed(BRep_Tool::IsClosed(shell));
    if (!shell.Closed()) fail(ALGORITHM_FAILED, open);
    BRepBuilderAPI_MakeSolid mk(shell);
    require_done(mk, what);
    TopoDS_Solid solid = mk.Solid();
    BRepLib::OrientClosedSolid(solid);
    return solid;
}

// The sections are taken by value because match_wires replaces their wires.
TopoDS_Shape tangent_skin(std::vector<TangentSection> sections, bool solid, const char* name) {
    const size_t n = sections.size();
    if (n < 2) fail(BAD_ARGUMENT, "a skin needs two sections");
    bool any_closed = false, any_open = false;
    for (size_t k = 0; k < n; ++k) {
        const TangentSection& s = sections[k];
        if (!s.point.IsNull()) {
            if (k != 0 && k + 1 != n) fail(BAD_ARGUMENT, "a point section must come first or last");
            continue;
        }
        (BRep_Tool::IsClosed(s.wire) ? any_closed : any_open) = true;
    }
    if (any_closed && any_open) fail(BAD_ARGUMENT, "the sections are not all closed or all open");
    if (!sections.front().point.IsNull() && !sections.back().point.IsNull())
        fail(BAD_ARGUMENT, "a skin between two points");
    const bool ends = bool(sections.front().tangent) && bool(sections.back().tangent);
    int given = 0;
    for (const TangentSection& s : sections)
        given += s.tangent ? 1 : 0;
    // Cubic across the sections when both ends are given; between two sections with one end
    // given, quadratic.
    int vdeg = 3;
    // Two sections with one derivative give three data per column, exactly what a quadratic
    // without inner knots can meet.
    if (!ends) {
        if (n != 2 || given != 1)
            fail(NOT_SUPPORTED, "a skin with derivatives at one end only through inner sections");
        vdeg = 2;
    }

    // Must come before the curves are built, so that equal parameters on neighbouring sections
    // belong to corresponding places.
    match_wires(sections);
    std::vector<Prepared> prep(n);
    GeomFill_Profiler profiler;
    for (size_t k = 0; k < n; ++k) {
        if (!sections[k].point.IsNull()) {
            prep[k].point = BRep_Tool::Pnt(sections[k].point);
            prep[k].centre = prep[k].point;
            continue;
        }
        prep[k].curve = polynomial(wire_bspline(sections[k].wire));
        prep[k].centre = centre_of(prep[k].curve);
        profiler.AddCurve(prep[k].curve);
    }
    profiler.Perform(1e-9);
    const int udeg = profiler.Degree();
    const int nu = profiler.NbPoles();
    TColStd_Array1OfReal uknots(1, profiler.NbKnots());
    TColStd_Array1OfInteger umults(1, profiler.NbKnots());
    profiler.KnotsAndMults(uknots, umults);
    TColStd_Array1OfReal uflat(1, BSplCLib::KnotSequenceLength(umults, udeg, Standard_False));
    BSplCLib::KnotSequence(uknots, umults, uflat);
    const double u0 = uknots(uknots.Lower()), u1 = uknots(uknots.Upper());

    // Section parameters by the distance between centres; chords towards the neighbours.
    std::vector<double> v(n, 0.0);
    for (size_t k = 1; k < n; ++k) {
        const double d = prep[k].centre.Distance(prep[k - 1].centre);
        // Equal parameters would leave the interpolation across the sections without a solution,
        // and the chord without a direction.
        if (d < 1e-7) fail(BAD_ARGUMENT, "two sections share their centre");
        v[k] = v[k - 1] + d;
    }
    // Counts only the curves given to the profiler, so it falls behind k after a leading point
    // section.
    int index = 1;
    for (size_t k = 0; k < n; ++k) {
        // The last section has no successor and takes the chord arriving from the one before, so
        // every chord points forward along the skin.
        const gp_Pnt& from = k + 1 < n ? prep[k].centre : prep[k - 1].centre;
        const gp_Pnt& to = k + 1 < n ? prep[k + 1].centre : prep[k].centre;
        prep[k].chord = gp_Vec(from, to).Normalized();
        if (prep[k].curve.IsNull()) {
            // The point repeated for each column pinches that side of the surface to it.
            prep[k].poles.assign(size_t(nu), prep[k].point);
            continue;
        }
        // The profiler's compatible poles, in the section's own order.
        TColgp_Array1OfPnt poles(1, nu);
        profiler.Poles(index++, poles);
        for (int j = 1; j <= nu; ++j)
            prep[k].poles.push_back(poles(j));
        // Planes are asked for only where a derivative is.
        Handle(Geom_BSplineCurve) compatible =
            new Geom_BSplineCurve(poles, uknots, umults, udeg, Standard_False);
        // The compatible curve replaces the first one so that the sampling points, taken from the
        // common knots, lie in its own parameter range.
        prep[k].curve = compatible;
        prep[k].closed = poles(1).Distance(poles(nu)) < 1e-7;
        if (sections[k].tangent) set_plane(prep[k], sections[k].wire);
    }

    // The data of each column in v: positions, and derivatives where given.
    std::vector<double> params;
    std::vector<int> orders;
    std::vector<std::vector<gp_Pnt>> rows; // per datum, one value per column
    // The banded solver takes a derivative before the position at the last parameter only.
    for (size_t k = 0; k < n; ++k) {
        // With two sections at 0 and 5 and both derivatives given, the parameters are 0, 0, 5, 5
        // and the orders 0, 1, 1, 0.
        const bool last = k + 1 == n;
        if (!last) {
            params.push_back(v[k]);
            orders.push_back(0);
            rows.push_back(prep[k].poles);
        }
        if (sections[k].tangent) {
            params.push_back(v[k]);
            orders.push_back(1);
            rows.push_back(derivative_poles(prep[k], sections[k].tangent, udeg, uflat, u0, u1));
        }
        if (last) {
            params.push_back(v[k]);
            orders.push_back(0);
            rows.push_back(prep[k].poles);
        }
    }
    const int nv = static_cast<int>(params.size());
    // End knots repeat vdeg + 1 times. Sections at 0, 3 and 7 with only the end derivatives give
    // 0, 0, 0, 0, 3, 7, 7, 7, 7: nine knots for five data, and 5 + 3 + 1 = 9.
    std::vector<double> vflat;
    for (int i = 0; i <= vdeg; ++i)
        vflat.push_back(v.front());
    for (size_t k = 1; k + 1 < n; ++k) {
        vflat.push_back(v[k]);
        // The derivative is one more datum, so it needs one more knot; the double knot lowers the
        // cubic's continuity at that section from C2 to C1.
        if (sections[k].tangent) vflat.push_back(v[k]);
    }
    for (int i = 0; i <= vdeg; ++i)
        vflat.push_back(v.back());
    if (int(vflat.size()) != nv + vdeg + 1) fail(ALGORITHM_FAILED, "the skin's knots do not fit");
    TColStd_Array1OfReal flat(1, int(vflat.size())), at(1, nv);
    TColStd_Array1OfInteger contact(1, nv);
    for (int i = 0; i < int(vflat.size()); ++i)
        flat(i + 1) = vflat[size_t(i)];
    for (int i = 0; i < nv; ++i) {
        at(i + 1) = params[size_t(i)];
        contact(i + 1) = orders[size_t(i)];
    }
    poll_interrupt(name);
    TColgp_Array2OfPnt grid(1, nu, 1, nv);
    for (int j = 1; j <= nu; ++j) {
        TColgp_Array1OfPnt column(1, nv);
        for (int i = 1; i <= nv; ++i)
            column(i) = rows[size_t(i - 1)][size_t(j - 1)];
        int problem = 0;
        // Solves in place, turning the column's data into its poles. The solve is linear and the
        // same for each column, so at v[k] the surface runs exactly along the curve that section
        // k's poles define.
        BSplCLib::Interpolate(vdeg, flat, at, contact, column, problem);
        if (problem != 0) fail(ALGORITHM_FAILED, "the skin cannot be interpolated");
        for (int i = 1; i <= nv; ++i)
            grid(j, i) = column(i);
    }
    const int nk = BSplCLib::KnotsLength(flat, Standard_False);
    TColStd_Array1OfReal vk(1, nk);
    TColStd_Array1OfInteger vm(1, nk);
    BSplCLib::Knots(flat, vk, vm, Standard_False);
    Handle(Geom_BSplineSurface) surface =
        new Geom_BSplineSurface(grid, uknots, vk, umults, vm, udeg, vdeg);
    // The tolerance lets a side pinched to a point become a degenerated edge.
    BRepBuilderAPI_MakeFace mk(surface, 1e-6);
    require_done(mk, name);
    TopoDS_Face face = mk.Face();
    TopoDS_Shape result = face;
    // For open sections the solid flag has no effect and the face itself is returned.
    if (solid && any_closed) result = solid_of(face, sections);
    if (!BRepCheck_Analyzer(result).IsValid()) fail(ALGORITHM_FAILED, "the skin fails the check");
    return result;
}

} // namespace kernel
