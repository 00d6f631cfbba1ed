// B-spline curves: the array form with its knots written out in full, and Open CASCADE's form
// with distinct knots and multiplicities.

#include "foundation/kernel/bs3_curve.h"

#include <algorithm>
#include <cmath>

#include <GeomConvert.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_Conic.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include "foundation/kernel/occ_curve.h"
#include "foundation/kernel/occ_operation.h"

namespace kernel {

// Compares each value with the first value of the current run, not with its neighbour, so a chain
// of small steps can't drift into one knot: with tol 0.1, the values 0, 0.06, 0.12 give knots 0
// and 0.12 with multiplicities 2 and 1. The clamped list 0, 0, 0, 0, 1, 1, 1, 1 gives knots 0, 1
// and multiplicities 4, 4. An empty list succeeds with empty results. On failure the outputs hold
// the runs gathered so far, so callers must not use them.
bool flat_to_occ_knots(const std::vector<double>& flat, double tol, std::vector<double>& knots,
                       std::vector<int>& mults, std::string* why) {
    knots.clear();
    mults.clear();
    for (size_t i = 0; i < flat.size(); ++i) {
        const double k = flat[i];
        if (!std::isfinite(k)) {
            if (why) *why = "a knot is not a number";
            return false;
        }
        // A step back of at most tol is let through here and joins the current run below, so
        // rounding noise in a repeated knot is not an error.
        if (!knots.empty() && k < knots.back() - tol) {
            if (why) *why = "the knots go backwards";
            return false;
        }
        if (!knots.empty() && k - knots.back() <= tol) {
            ++mults.back();
        } else {
            knots.push_back(k);
            mults.push_back(1);
        }
    }
    return true;
}

// The inverse of flat_to_occ_knots, except that values merged there come back as copies of their
// run's first value. Knots 0, 1 with multiplicities 2, 3 give 0, 0, 1, 1, 1. The shorter list sets
// the length, and a negative multiplicity writes nothing.
std::vector<double> occ_to_flat_knots(const std::vector<double>& knots,
                                      const std::vector<int>& mults) {
    std::vector<double> flat;
    for (size_t i = 0; i < knots.size() && i < mults.size(); ++i)
        flat.insert(flat.end(), static_cast<size_t>(std::max(mults[i], 0)), knots[i]);
    return flat;
}

// Checks the array form in full before building, so that each bad input gets its own message. The
// code after each check relies on fail() not returning. The result is never periodic: `closed`
// only adds a test of the end points.
Handle(Geom_BSplineCurve)
    make_bspline(int degree, bool rational, bool closed, int n, const SPAposition* ctrlpts,
                 const double* weights, double point_tol, int num_knots, const double* knots,
                 double knot_tol) {
    if (degree < 1 || degree > Geom_BSplineCurve::MaxDegree()) fail(BAD_ARGUMENT, "degree");
    if (!ctrlpts || !knots) fail(NULL_ARGUMENT, "no control points or knots");
    if (n < degree + 1) fail(BAD_ARGUMENT, "too few control points for the degree");
    if (rational && !weights) fail(NULL_ARGUMENT, "no weights");
    // Written as a negated >= so that a NaN tolerance is refused too; a plain < 0 would let it
    // through.
    if (!(point_tol >= 0.0) || !(knot_tol >= 0.0)) fail(BAD_ARGUMENT, "tolerance");
    // A negative num_knots becomes an empty list here instead of an invalid pointer range; the
    // count check that follows deals with it.
    std::vector<double> flat(knots, knots + std::max(num_knots, 0));
    // A cubic of 4 points may come with 6 knots, 0, 0, 0, 1, 1, 1; repeating the ends gives the 8
    // that 4 + 3 + 1 asks for. Past this branch the multiplicities always add up to n + degree +
    // 1, which Open CASCADE requires of a curve that is not periodic.
    if (num_knots == n + degree - 1) {
        // The form without the two outer knots: they do not shape the curve, so repeat the ends.
        if (flat.empty()) fail(BAD_ARGUMENT, "no knots");
        flat.insert(flat.begin(), flat.front());
        flat.push_back(flat.back());
    } else if (num_knots != n + degree + 1) {
        fail(BAD_ARGUMENT, "the knot count does not match the control points and degree");
    }
    std::vector<double> ks;
    std::vector<int> ms;
    std::string why;
    if (!flat_to_occ_knots(flat, knot_tol, ks, ms, &why)) fail(BAD_ARGUMENT, why.c_str());
    const int nk = static_cast<int>(ks.size());
    // Knots that all lie within knot_tol of the first merge into one, which leaves no parameter
    // range to build on.
    if (nk < 2) fail(BAD_ARGUMENT, "the knots span nothing");
    for (int i = 0; i < nk; ++i) {
        // An inner knot of multiplicity degree already lets the curve have a corner there; one
        // more would let it come apart. The end knots may have degree + 1, which clamps the curve
        // to its end control points.
        const int limit = (i == 0 || i == nk - 1) ? degree + 1 : degree;
        if (ms[i] > limit) fail(BAD_ARGUMENT, "a knot is repeated too often");
    }
    TColgp_Array1OfPnt poles(1, n);
    for (int i = 0; i < n; ++i) {
        const SPAposition& p = ctrlpts[i];
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z())) {
            fail(BAD_ARGUMENT, "a control point is not a number");
        }
        poles(i + 1) = to_gp(p);
    }
    if (closed && poles(1).Distance(poles(n)) > point_tol) {
        fail(BAD_ARGUMENT, "the curve is to be closed but its end control points differ");
    }
    TColStd_Array1OfReal kk(1, nk);
    TColStd_Array1OfInteger mm(1, nk);
    for (int i = 0; i < nk; ++i) {
        kk(i + 1) = ks[i];
        mm(i + 1) = ms[i];
    }
    if (rational) {
        TColStd_Array1OfReal w(1, n);
        for (int i = 0; i < n; ++i) {
            // The negated test refuses zero, negative and NaN weights; infinity passes it and
            // needs the second test.
            if (!(weights[i] > 0.0) || !std::isfinite(weights[i])) {
                fail(BAD_ARGUMENT, "weights must be positive");
            }
            w(i + 1) = weights[i];
        }
        return new Geom_BSplineCurve(poles, w, kk, mm, degree);
    }
    return new Geom_BSplineCurve(poles, kk, mm, degree);
}

// Chooses the cheapest exact form the curve type allows and approximates only when there is none.
// The result is a new curve in every branch, so the caller may edit it without touching g0.
Handle(Geom_BSplineCurve)
    to_bspline(const Handle(Geom_Curve) & g0, double first, double last, double tol) {
    const Handle(Geom_Curve) g = basis_of(g0);
    if (g->IsKind(STANDARD_TYPE(Geom_BSplineCurve))) {
        // Segment cuts the curve in place, so it has to work on a copy.
        Handle(Geom_BSplineCurve) bs = Handle(Geom_BSplineCurve)::DownCast(g->Copy());
        // Cuts only when the asked range is shorter than the curve's own by more than the
        // parametric tolerance, so a full range keeps its knots and poles as they are.
        if (first > bs->FirstParameter() + Precision::PConfusion() ||
            last < bs->LastParameter() - Precision::PConfusion()) {
            bs->Segment(first, last);
        }
        return bs;
    }
    if (g->IsKind(STANDARD_TYPE(Geom_Line))) {
        // Exactly, keeping the parameter.
        TColgp_Array1OfPnt poles(1, 2);
        poles(1) = g->Value(first);
        poles(2) = g->Value(last);
        TColStd_Array1OfReal kk(1, 2);
        TColStd_Array1OfInteger mm(1, 2);
        kk(1) = first;
        kk(2) = last;
        // Degree 1 with both end knots doubled: 4 knots for 2 poles. With the knots at first and
        // last, the parameter t still gives the same point as on the line.
        mm(1) = mm(2) = 2;
        return new Geom_BSplineCurve(poles, kk, mm, 1);
    }
    // Both kinds have an exact B-spline form, rational for circles and ellipses. A periodic curve
    // is always trimmed, so that the result starts at `first` rather than at the curve's own
    // origin; others are trimmed only if the range asks for less than the whole.
    if (g->IsKind(STANDARD_TYPE(Geom_BezierCurve)) || g->IsKind(STANDARD_TYPE(Geom_Conic))) {
        const Handle(Geom_Curve) part =
            g->IsPeriodic() || first > g->FirstParameter() || last < g->LastParameter()
                ? Handle(Geom_Curve)(new Geom_TrimmedCurve(g, first, last))
                : g;
        return GeomConvert::CurveToBSplineCurve(part);
    }
    // Other kinds are approximated to tol with C2 continuity, in at most 1000 segments of degree
    // 12 or less.
    GeomConvert_ApproxCurve approx(new Geom_TrimmedCurve(g, first, last), tol, GeomAbs_C2, 1000,
                                   12);
    if (!approx.HasResult()) throw Standard_Failure("the curve has no B-spline form");
    return approx.Curve();
}

} // namespace kernel

namespace {

// Covers both a null pointer and a definition that holds no geometry; the functions below test it
// before they touch geom.
bool valid(bs3_curve bs) {
    return bs != nullptr && !bs->geom.IsNull();
}

} // namespace

// Copies the geometry as well as the holder, since split and rem_extra_knots change a curve
// through its pointer.
bs3_curve bs3_curve_copy(bs3_curve bs) {
    if (!valid(bs)) return nullptr;
    return new bs3_curve_def(Handle(Geom_BSplineCurve)::DownCast(bs->geom->Copy()));
}

// Only the caller's own variable is set to null; other copies of the pointer dangle afterwards. A
// null bs is accepted.
void bs3_curve_delete(bs3_curve& bs) {
    delete bs;
    bs = nullptr;
}

int bs3_curve_degree(bs3_curve bs) {
    return valid(bs) ? bs->geom->Degree() : 0;
}

bool bs3_curve_rational(bs3_curve bs) {
    return valid(bs) && bs->geom->IsRational();
}

bool bs3_curve_periodic(bs3_curve bs) {
    return valid(bs) && bs->geom->IsPeriodic();
}

SPAinterval bs3_curve_range(bs3_curve bs) {
    if (!valid(bs)) return SPAinterval();
    return SPAinterval(bs->geom->FirstParameter(), bs->geom->LastParameter());
}

SPAposition bs3_curve_position(double t, bs3_curve bs) {
    if (!valid(bs)) return SPAposition();
    return kernel::to_spa(bs->geom->Value(t));
}

// A periodic curve stores fewer poles than its open form has, so it is counted through
// bs3_curve_to_array; the number then agrees with the arrays a caller gets from there.
int bs3_curve_num_ctlpts(bs3_curve bs) {
    if (!valid(bs)) return 0;
    if (!bs->geom->IsPeriodic()) return bs->geom->NbPoles();
    int degree = 0;
    bool rational = false;
    std::vector<SPAposition> pts;
    std::vector<double> w, k;
    bs3_curve_to_array(bs, degree, rational, pts, w, k);
    return static_cast<int>(pts.size());
}

void bs3_curve_to_array(bs3_curve bs, int& degree, bool& rational,
                        std::vector<SPAposition>& ctrlpts, std::vector<double>& weights,
                        std::vector<double>& knots) {
    // The outputs are reset before the validity test, so an invalid curve gives degree 0 and empty
    // arrays rather than leftovers from an earlier call.
    ctrlpts.clear();
    weights.clear();
    knots.clear();
    degree = 0;
    rational = false;
    if (!valid(bs)) return;
    Handle(Geom_BSplineCurve) g = bs->geom;
    if (g->IsPeriodic()) {
        // SetNotPeriodic rewrites the curve in place. The copy replaces only the local handle, and
        // bs itself stays periodic.
        g = Handle(Geom_BSplineCurve)::DownCast(g->Copy());
        g->SetNotPeriodic();
    }
    degree = g->Degree();
    rational = g->IsRational();
    for (int i = 1; i <= g->NbPoles(); ++i) {
        ctrlpts.push_back(kernel::to_spa(g->Pole(i)));
        if (rational) weights.push_back(g->Weight(i));
    }
    std::vector<double> ks;
    std::vector<int> ms;
    for (int i = 1; i <= g->NbKnots(); ++i) {
        ks.push_back(g->Knot(i));
        ms.push_back(g->Multiplicity(i));
    }
    knots = kernel::occ_to_flat_knots(ks, ms);
}

bs3_curve bs3_curve_from_ctrlpts(int degree, bool rational, bool closed, int num_ctrlpts,
                                 const SPAposition* ctrlpts, const double* weights,
                                 double point_tol, int num_knots, const double* knots,
                                 double knot_tol) {
    // Catches everything, so that a refusal in make_bspline and an exception from Open CASCADE
    // both become null.
    try {
        return new bs3_curve_def(kernel::make_bspline(degree, rational, closed, num_ctrlpts,
                                                      ctrlpts, weights, point_tol, num_knots, knots,
                                                      knot_tol));
    } catch (...) {
        return nullptr;
    }
}

bs3_curve bs3_curve_split(bs3_curve& bs, double t) {
    if (!valid(bs)) return nullptr;
    const double a = bs->geom->FirstParameter(), b = bs->geom->LastParameter();
    // The margin grows with the range, so neither part becomes a sliver: a range of 0 to 50 takes
    // 50 times the parametric tolerance at each end. The negated test below also refuses a NaN t.
    const double eps = Precision::PConfusion() * std::fmax(1.0, std::fabs(b - a));
    if (!(t > a + eps && t < b - eps)) return nullptr;
    try {
        Handle(Geom_BSplineCurve) before = Handle(Geom_BSplineCurve)::DownCast(bs->geom->Copy());
        Handle(Geom_BSplineCurve) after = Handle(Geom_BSplineCurve)::DownCast(bs->geom->Copy());
        before->Segment(a, t);
        after->Segment(t, b);
        // Assigned only after both cuts have succeeded, so a Segment that raises leaves bs as it
        // was.
        bs->geom = after;
        return new bs3_curve_def(before);
    } catch (const Standard_Failure&) {
        return nullptr;
    }
}

// Works on copies: brings both curves to one degree, one parameter line and one weight at the
// joint, then writes their poles and knots one after the other with the joint stored once.
bs3_curve bs3_curve_connect(bs3_curve first, bs3_curve second, double tol) {
    if (!valid(first) || !valid(second)) return nullptr;
    const gp_Pnt end = first->geom->EndPoint();
    if (end.Distance(second->geom->StartPoint()) > tol) return nullptr;
    try {
        Handle(Geom_BSplineCurve) a = Handle(Geom_BSplineCurve)::DownCast(first->geom->Copy());
        Handle(Geom_BSplineCurve) b = Handle(Geom_BSplineCurve)::DownCast(second->geom->Copy());
        if (a->IsPeriodic()) a->SetNotPeriodic();
        if (b->IsPeriodic()) b->SetNotPeriodic();
        // Make the second start exactly where the first ends, then shift its parameter on.
        b->SetPole(1, end);
        // If the first ends at 2 and the second runs from 5 to 6, the shift is -3 and the second
        // then runs from 2 to 3.
        const double shift = a->LastParameter() - b->FirstParameter();
        TColStd_Array1OfReal kb(1, b->NbKnots());
        b->Knots(kb);
        for (int i = kb.Lower(); i <= kb.Upper(); ++i)
            kb(i) += shift;
        b->SetKnots(kb);
        const int degree = std::max(a->Degree(), b->Degree());
        // Raising the degree adds poles and multiplicities, so the counts below must be read after
        // this step.
        a->IncreaseDegree(degree);
        b->IncreaseDegree(degree);
        if (a->IsRational() || b->IsRational()) {
            // A rational curve is the same for weights scaled by one factor: match the joint's.
            const double f = a->Weight(a->NbPoles()) / b->Weight(1);
            for (int i = 1; i <= b->NbPoles(); ++i)
                b->SetWeight(i, b->Weight(i) * f);
        }
        const int na = a->NbPoles(), nb = b->NbPoles();
        TColgp_Array1OfPnt poles(1, na + nb - 1);
        TColStd_Array1OfReal w(1, na + nb - 1);
        for (int i = 1; i <= na; ++i) {
            poles(i) = a->Pole(i);
            w(i) = a->Weight(i);
        }
        // Starts at 2 because b's first pole is the one a already ended with.
        for (int i = 2; i <= nb; ++i) {
            poles(na + i - 1) = b->Pole(i);
            w(na + i - 1) = b->Weight(i);
        }
        const int ka = a->NbKnots(), kbn = b->NbKnots();
        TColStd_Array1OfReal knots(1, ka + kbn - 1);
        TColStd_Array1OfInteger mults(1, ka + kbn - 1);
        for (int i = 1; i <= ka; ++i) {
            knots(i) = a->Knot(i);
            mults(i) = a->Multiplicity(i);
        }
        // Two clamped cubics of 4 poles each give 7 poles and multiplicities 4, 3, 4; their sum 11
        // is 7 + 3 + 1, as the constructor demands. Keeping a's end multiplicity of 4 would break
        // that sum.
        mults(ka) = degree; // the joint: C0, its control point shared
        for (int i = 2; i <= kbn; ++i) {
            knots(ka + i - 1) = b->Knot(i);
            mults(ka + i - 1) = b->Multiplicity(i);
        }
        Handle(Geom_BSplineCurve) joined =
            (a->IsRational() || b->IsRational())
                ? new Geom_BSplineCurve(poles, w, knots, mults, degree)
                : new Geom_BSplineCurve(poles, knots, mults, degree);
        return new bs3_curve_def(joined);
    } catch (const Standard_Failure&) {
        return nullptr;
    }
}

void bs3_curve_rem_extra_knots(bs3_curve bs, double tol) {
    if (!valid(bs)) return;
    // A reference to the handle: the knots are removed from the caller's curve itself, not from a
    // copy.
    Handle(Geom_BSplineCurve)& g = bs->geom;
    try {
        // Runs from the last inner knot down, because removing a knot renumbers only those above
        // it, which are already done. The first and last knots bound the range and are not tried.
        for (int i = g->NbKnots() - 1; i >= 2; --i) {
            if (i > g->NbKnots() - 1) continue;
            int m = g->Multiplicity(i);
            // Lowers the multiplicity one step at a time and stops at the first refusal, so a knot
            // that can't go entirely may still get smoother. A triple knot is tried at 2, then 1,
            // then 0, which removes it.
            while (m > 0 && i <= g->NbKnots() - 1 && g->RemoveKnot(i, m - 1, tol))
                --m;
        }
    } catch (const Standard_Failure&) {
        // What was removed stays removed; the curve is still within tol.
    }
}

// Samples a function that is zero at the tangent points, refines each sign change to a root and
// evaluates the curve there. With max_points 0, points may be null and the call succeeds with
// count 0.
bool bs3_curve_line_tan_pt_crv(const SPAposition& from, bs3_curve bs, const SPAunit_vector& normal,
                               int max_points, int& count, SPAposition* points) {
    count = 0;
    if (!valid(bs) || max_points < 0 || (max_points > 0 && !points)) return false;
    const Handle(Geom_BSplineCurve)& g = bs->geom;
    const gp_Pnt p = kernel::to_gp(from);
    const gp_Vec n(normal.x(), normal.y(), normal.z());
    // A unit vector has length 1, so this only turns away one that was never given a direction.
    if (n.Magnitude() < 0.5) return false;
    // f(t) = ((C - p) x C') . n vanishes where the tangent line runs through p (seen along n).
    auto f = [&](double t, double* df) {
        gp_Pnt c;
        gp_Vec d1, d2;
        g->D2(t, c, d1, d2);
        const gp_Vec r(p, c);
        // The derivative has just this one term, because the other, C' x C', is zero.
        if (df) *df = r.Crossed(d2).Dot(n);
        return r.Crossed(d1).Dot(n);
    };
    const double a = g->FirstParameter(), b = g->LastParameter();
    // Sixteen samples per knot span and degree, at least 64: a cubic with two spans gets 96, with
    // one span 64. Two roots between neighbouring samples leave no sign change, so the density
    // decides how close together tangent points can be and still be told apart.
    const int samples = std::max(64, 16 * (g->NbKnots() - 1) * g->Degree());
    std::vector<double> ts(samples + 1), fs(samples + 1);
    double scale = 0.0;
    for (int i = 0; i <= samples; ++i) {
        ts[i] = a + (b - a) * i / samples;
        fs[i] = f(ts[i], nullptr);
        scale = std::fmax(scale, std::fabs(fs[i]));
    }
    if (scale <= 1e-300) return false; // a straight through the point: no distinct tangents
    // Relative to the largest sample, so the test does not depend on the size of the drawing.
    const double zero = 1e-12 * scale;
    std::vector<double> roots;
    // Newton's method kept inside a bracket: lo and hi always enclose the sign change, and a step
    // that leaves them, or a zero derivative, falls back to halving. The bracket shrinks at every
    // pass, so a poor start can't run off to another root.
    auto refine = [&](double lo, double hi) {
        double flo = f(lo, nullptr);
        double t = 0.5 * (lo + hi);
        for (int it = 0; it < 100; ++it) {
            double df = 0.0;
            const double ft = f(t, &df);
            if (std::fabs(ft) <= zero) break;
            if ((ft < 0) == (flo < 0)) {
                lo = t;
                flo = ft;
            } else {
                hi = t;
            }
            double next = df != 0.0 ? t - ft / df : 0.5 * (lo + hi);
            if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
            if (std::fabs(next - t) <= 1e-15 * (1.0 + std::fabs(t))) {
                t = next;
                break;
            }
            t = next;
        }
        // Roots arrive in rising parameter order, so comparing with the last one is enough to drop
        // duplicates.
        if (roots.empty() || std::fabs(t - roots.back()) > 1e-9 * (b - a)) roots.push_back(t);
    };
    for (int i = 0; i < samples; ++i) {
        // A sample that is itself a root is taken as it stands. The branch below needs both ends
        // to be clearly nonzero, so such a root is not found again from a neighbouring interval.
        if (std::fabs(fs[i]) <= zero) {
            if (roots.empty() || std::fabs(ts[i] - roots.back()) > 1e-9 * (b - a))
                roots.push_back(ts[i]);
        } else if (std::fabs(fs[i + 1]) > zero && (fs[i] < 0) != (fs[i + 1] < 0)) {
            refine(ts[i], ts[i + 1]);
        }
    }
    // The loop tests only the left end of each interval, so a root at the curve's end needs its
    // own test.
    if (std::fabs(fs[samples]) <= zero &&
        (roots.empty() || std::fabs(b - roots.back()) > 1e-9 * (b - a))) {
        roots.push_back(b);
    }
    for (double t : roots) {
        // Extra roots are dropped without an error, so a count equal to max_points may mean there
        // are more.
        if (count >= max_points) break;
        points[count++] = kernel::to_spa(g->Value(t));
    }
    return true;
}
