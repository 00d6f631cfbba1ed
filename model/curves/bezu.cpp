/*
 * Converts between point-and-handle Bezier curves and B-splines, in both directions. Going to a
 * NURBS curve, through-points and handles become end derivatives, neighbouring points become
 * quintic segments, and each joint is adjusted to one shared second derivative before the knots
 * and control points go to the modeler. Going back, the curve's knots are reduced to distinct
 * spans, the curve is evaluated at the start of the spans kept, and the samples become the
 * defining points of a new B-spline entity. Handles stand half a derivative from their point, and
 * both directions rely on that factor.
 */
#include "model/curves/bezu.h"

#include <cmath>
#include <memory>

#include "foundation/base/kvolist.h"
#include "foundation/base/safemalloc.h"
#include "model/curves/bspline.h"
#include "model/curves/curve.h"
#include "model/entities/enttypes.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/modeler/gei_spline_edges.h"

namespace {

constexpr long kEntityTag = 12345;
// Half the application's point limit: larger Bezier B-splines are refused.
constexpr long kMostBezierPoints = 2000;

BPt3DStruct B(Pt3D const& p) {
    return {p.x, p.y, p.z};
}
Pt3D P(BezierDeg5Struct const& q) {
    return Pt3D(q.x, q.y, q.z);
}
BezierDeg5Struct Q(Pt3D const& p) {
    return {p.x, p.y, p.z};
}

Pt3D Mix(double a, Pt3D const& p, double b, Pt3D const& q) {
    return Pt3D(a * p.x + b * q.x, a * p.y + b * q.y, a * p.z + b * q.z);
}
Pt3D Mix(double a, Pt3D const& p, double b, Pt3D const& q, double c, Pt3D const& r) {
    return Pt3D(a * p.x + b * q.x + c * r.x, a * p.y + b * q.y + c * r.y,
                a * p.z + b * q.z + c * r.z);
}

// The floor of 1e-4 under the product of the leg lengths makes coincident control points give 0
// instead of a division by zero.
double Cos(Pt3D const& a, Pt3D const& b, Pt3D const& c) {
    double pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z}, pc[3] = {c.x, c.y, c.z};
    return turning_cosangle(pa, pb, pc, 1e-4);
}

template <class T> T* Block(long n) {
    return reinterpret_cast<T*>(SafeMalloc(static_cast<long>(n * sizeof(T)), kEntityTag));
}

} // namespace

void ptslope_to_deg5(BPt3DStruct* P0, BPt3DStruct* T0, BPt3DStruct* P1, BPt3DStruct* T1,
                     BezierDeg5Struct* out) {
    const Pt3D p0(P0->x, P0->y, P0->z), t0(T0->x, T0->y, T0->z);
    const Pt3D p1(P1->x, P1->y, P1->z), t1(T1->x, T1->y, T1->z);
    // a and b are the inner control points of the cubic; the weights below raise its degree by
    // two. On a line with P0 = 0, P1 = 3 and both derivatives 3, a = 1 and b = 2, and the six
    // results are 0, 0.6, 1.2, 1.8, 2.4 and 3.
    const Pt3D a = Mix(1.0, p0, 1.0 / 3.0, t0), b = Mix(1.0, p1, -1.0 / 3.0, t1);
    out[0] = Q(p0);
    out[1] = Q(Mix(0.4, p0, 0.6, a));
    out[2] = Q(Mix(0.1, p0, 0.6, a, 0.3, b));
    out[3] = Q(Mix(0.3, a, 0.6, b, 0.1, p1));
    out[4] = Q(Mix(0.6, b, 0.4, p1));
    out[5] = Q(p1);
}

double turning_cosangle(double* a, double* b, double* c, double eps) {
    const double u[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    const double v[3] = {c[0] - b[0], c[1] - b[1], c[2] - b[2]};
    const double lu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    const double lv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return (u[0] * v[0] + u[1] * v[1] + u[2] * v[2]) / std::fmax(eps, lu * lv);
}

bool BEZU_NurbDataFromBezierPts(const Pt3D* through, const Pt3D* handles, long n,
                                std::vector<double>& knots, std::vector<Pt3D>& control) {
    knots.clear();
    control.clear();
    if (!through || !handles || n < 2) return false;
    // Three points give 5 + 3 + 5 = 13 knots for 9 control points. An inner knot repeated three
    // times in degree 5 leaves two continuous derivatives, which is why the joints below must
    // agree on the second one.
    for (int i = 0; i < 5; ++i)
        knots.push_back(0.0);
    for (long j = 1; j < n - 1; ++j)
        for (int i = 0; i < 3; ++i)
            knots.push_back(static_cast<double>(j));
    for (int i = 0; i < 5; ++i)
        knots.push_back(static_cast<double>(n - 1));

    std::vector<Pt3D> tangents(static_cast<size_t>(n));
    // Each segment spans one knot unit, so twice the offset from point to handle is the derivative
    // ptslope_to_deg5 expects.
    for (long i = 0; i < n; ++i)
        tangents[i] = Mix(2.0, handles[i], -2.0, through[i]);
    auto segment = [&](long i, BezierDeg5Struct* q) {
        BPt3DStruct p0 = B(through[i]), t0 = B(tangents[i]);
        BPt3DStruct p1 = B(through[i + 1]), t1 = B(tangents[i + 1]);
        ptslope_to_deg5(&p0, &t0, &p1, &t1, q);
    };
    BezierDeg5Struct prev[6], next[6];
    segment(0, prev);
    for (int k = 0; k < 3; ++k)
        control.push_back(P(prev[k]));
    for (long i = 1; i < n - 1; ++i) {
        segment(i, next);
        // One second derivative at the joint, weighted towards the straighter side.
        const Pt3D q3 = P(prev[3]), q4 = P(prev[4]), q5 = P(prev[5]);
        const Pt3D r0 = P(next[0]), r1 = P(next[1]), r2 = P(next[2]);
        // The second derivative of a quintic at its end is 5 * 4 times the second difference of
        // its last three control points; Bv is the same at the start of the next segment.
        const Pt3D A = Mix(20.0, q3, -40.0, q4, 20.0, q5);
        const Pt3D Bv = Mix(20.0, r0, -40.0, r1, 20.0, r2);
        // Both values run from 0 for a straight continuation to 2 for a fold. Each side is
        // weighted by the other side's value, so a straight previous segment (c = 0) passes on A
        // unchanged; two straight sides would divide by zero and take the plain average.
        const double c = Cos(q3, q4, q5) + 1.0, c2 = Cos(r0, r1, r2) + 1.0;
        const Pt3D D =
            c + c2 < 1e-4 ? Mix(0.5, A, 0.5, Bv) : Mix(c2 / (c + c2), A, c / (c + c2), Bv);
        // D = 20 * (q3 - 2 * q4 + q5) solved for q3; newR2 is solved the same way. q4, q5, r0 and
        // r1 stay put, so the joint keeps its position and derivative.
        const Pt3D newQ3 = Mix(1.0 / 20.0, D, -1.0, q5, 2.0, q4);
        const Pt3D newR2 = Mix(1.0 / 20.0, D, -1.0, r0, 2.0, r1);
        next[2] = Q(newR2);
        control.push_back(newQ3);
        // The knots on both sides are one unit away, so q4 lies midway between newQ3 and this
        // point. The joint itself therefore needs no control point of its own.
        control.push_back(Mix(2.0, q4, -1.0, newQ3));
        control.push_back(newR2);
        for (int k = 0; k < 6; ++k)
            prev[k] = next[k];
    }
    // With two points the loop above does not run and prev is still the first segment, which gives
    // its six control points whole.
    for (int k = 3; k < 6; ++k)
        control.push_back(P(prev[k]));
    return true;
}

short BEZU_NurbFromBezierPts(CurveClass* bezier) {
    if (!bezier || bezier->m_flags.type != ENT_BSPL || !bezier->m_pts) return 0;
    const long n = bezier->NumDefPts / 2;
    std::vector<double> knots;
    std::vector<Pt3D> control;
    if (!BEZU_NurbDataFromBezierPts(bezier->m_pts, bezier->m_pts + n, n, knots, control)) return 0;
    return GEI_ControlPtsToCurve(5, 0, static_cast<long>(control.size()),
                                 static_cast<long>(knots.size()), knots.data(), control.data(),
                                 nullptr, bezier)
               ? 1
               : 0;
}

short BEZU_CurveToBezierPts(CurveClass* curve, Pt3D** points, Pt3D** slopes, long* count) {
    if (points) *points = nullptr;
    if (slopes) *slopes = nullptr;
    if (count) *count = 0;
    if (!curve || !points || !slopes || !count) return 0;
    short degree = 0, rational = 0;
    kvoList* ctrl = nullptr;
    kvoList* weights = nullptr;
    kvoList* knotList = nullptr;
    if (!GEI_GetBSplineInfo(curve, &degree, &rational, &ctrl, &weights, &knotList)) return 0;
    // The lists belong to this function once the call succeeds, so every later exit frees them.
    const std::unique_ptr<kvoList> ownCtrl(ctrl), ownWeights(weights), ownKnots(knotList);
    const long c = ctrl ? ctrl->Qty() : 0, m = knotList ? knotList->Qty() : 0;
    const long p = degree;
    std::vector<double> k(static_cast<size_t>(m));
    for (long i = 0; i < m; ++i)
        k[i] = *static_cast<const double*>(knotList->Data(i));
    // The knots of the curve's range: with the end knots repeated p times (c + p = m + 1) from
    // p - 1 to c - 1, with them repeated p + 1 times from p to c.
    const long first = c + p == m + 1 ? p - 1 : p;
    // A cubic with 4 control points and 6 knots has the range 2 to 3; with 8 knots it has the
    // range 3 to 4.
    const long last = c + p == m + 1 ? c - 1 : c;
    if (c < 2 || p < 1 || first < 0 || last >= m || last <= first) return 0;
    const double span = k[last] - k[first];
    if (!(span > 0.0)) return 0;

    std::vector<Pt3D> pts, vs;
    for (long j = first + 1; j <= last; ++j) {
        if (!(std::fabs(k[j] - k[j - 1]) > 0.001) && j != last) continue;
        Pt3D pt, tangent;
        // The knot is passed as a fraction of the range: in a range from 2 to 6, knot 3 is
        // evaluated at 0.25.
        if (!curve->CalcOnePoint(2, (k[j - 1] - k[first]) / span, &pt, &tangent)) return 0;
        double u = std::fabs(k[j] - k[j - 1]);
        if (j == last) u = std::fmax(std::fabs(k[last] - k[last - 1]), 0.001);
        pts.push_back(pt);
        // Half of span times tangent is the handle's offset, which BEZU_NurbDataFromBezierPts
        // doubles again.
        vs.push_back(Pt3D(0.5 * u * tangent.x, 0.5 * u * tangent.y, 0.5 * u * tangent.z));
    }
    const long n = static_cast<long>(pts.size());
    Pt3D* outP = Block<Pt3D>(n);
    Pt3D* outV = Block<Pt3D>(n);
    if (!outP || !outV) {
        SafeFree(reinterpret_cast<long*>(outP));
        SafeFree(reinterpret_cast<long*>(outV));
        return 0;
    }
    for (long i = 0; i < n; ++i) {
        outP[i] = pts[i];
        outV[i] = vs[i];
    }
    *points = outP;
    *slopes = outV;
    *count = n;
    return 1;
}

short BEZU_CurveToBezier(CurveClass* curve, CurveClass** result) {
    if (result) *result = nullptr;
    if (!result) return 0;
    Pt3D* pts = nullptr;
    Pt3D* vs = nullptr;
    long n = 0;
    if (!BEZU_CurveToBezierPts(curve, &pts, &vs, &n)) return 0;
    short made = 0;
    // Each Bezier point takes two defining points, so the largest curve accepted, 1999 points, has
    // 3998 of them.
    if (n < kMostBezierPoints) {
        std::vector<Pt3D> def(pts, pts + n);
        // The slopes are offsets, but the defining handles are positions, so the point is added to
        // each.
        for (long i = 0; i < n; ++i)
            def.push_back(pts[i] + vs[i]);
        auto* bez = new BSplClass();
        // The constructor leaves subtype 1; the change has to come before Regen, which picks its
        // way of building the curve by the subtype.
        bez->m_flags.SetSubType(4);
        bez->AssignPts(def.data(), static_cast<long>(def.size()));
        bez->Regen();
        *result = bez;
        made = 1;
    }
    SafeFree(reinterpret_cast<long*>(pts));
    SafeFree(reinterpret_cast<long*>(vs));
    return made;
}
