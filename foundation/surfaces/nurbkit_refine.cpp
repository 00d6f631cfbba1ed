// Shape-keeping refinement in the NURBS kit: degree elevation by blossoming, Boehm's knot
// insertion into curves and surfaces, and clamping of a surface boundary.
#include "foundation/surfaces/nurbkit.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Callers must test the result for null. Arrays that never reach a record are released with
// std::free, as knotInsertion does.
template <class T> T* zalloc(long n) {
    return static_cast<T*>(nurbCalloc(n, sizeof(T)));
}

// A weight closer to zero than zero_divide, a tiny negative one included, becomes plus
// zero_divide, so a division by the result never meets zero.
double guard(double w) {
    return std::fabs(w) < zero_divide ? zero_divide : w;
}

// The distinct knot values of the domain, both ends included: those written twice when
// elevating.
bool repeats(const int* M, int p, int K, int i) {
    // A marker holds the run length on the first knot of a run and 0 on the other copies. Degree 2
    // with knots 0 0 1 1 has markers 2 0 2 0: index 1 passes by the second test and index 2 by the
    // first, which gives 0 0 0 1 1 1. The second test is needed because a clamped start has its
    // first copy before index p - 1.
    return (M[i] != 0 && i >= p - 1 && i <= K - p) || (M[i] == 0 && i == p - 1);
}

// Sizes the arrays that degElevKnotVec later fills. Both go through repeats(), and they must keep
// agreeing or the knots would run past their array.
int repeat_count(const int* M, int p, int K) {
    int c = 0;
    for (int i = 0; i < K; ++i)
        if (repeats(M, p, K, i)) ++c;
    return c;
}

// A curve record over one line of a surface (u: column j, v: row i).
int load_line(const NURBSurfaceDataStruct* s, int direction, int line, NURBCurveData* c) {
    // Nothing is allocated here: the record must already have room for n points and weights.
    // Degree, knots and the rational flag stay as they are, so one record can serve line after
    // line.
    const int n = direction == 0 ? s->numPointsU : s->numPointsV;
    for (int k = 0; k < n; ++k) {
        const int i = direction == 0 ? k : line, j = direction == 0 ? line : k;
        c->points[k] = s->points[i][j];
        c->weights[k] = s->weights[i][j];
    }
    c->numPoints = n;
    return 0;
}

} // namespace

// The target needs room for the old knots plus repeat_count() more. Markers are rebuilt from the
// finished list, since each doubled value lengthens its own run and shifts the indices after it.
void degElevKnotVec(const NURBCurveData* from, NURBCurveData* to) {
    const int p = from->degree, K = from->numKnots;
    int w = 0;
    for (int i = 0; i < K; ++i) {
        to->knots[w++] = from->knots[i];
        if (repeats(from->knotMult, p, K, i)) to->knots[w++] = from->knots[i];
    }
    to->numKnots = w;
    getKnotMultip(w, to->knots, kNurbKitKnotTol, to->knotMult);
}

// Runs de Boor's scheme with a separate parameter for each step: step r uses args[r - 1]. Equal
// arguments give the curve point, consecutive knots give a control point. For degree 2 on knots 0
// 0 1 1 with e = 1, the arguments 0 and 1 return the middle point. A nonzero homogeneous flag
// leaves the coordinates multiplied by the weight, so that results can be summed.
int nurbBlossom(int homogeneous, const NURBCurveData* c, const double* args, int e, PT3D* pt,
                double* weight) {
    const int p = c->degree;
    // Span e is shaped by the points e - p + 1 to e + 1. If either end falls outside the array the
    // call returns 1 with pt and weight unwritten.
    if (e - p + 1 < 0 || e + 1 > c->numPoints - 1) return 1;
    std::vector<PT4D> Q(size_t(p + 1));
    for (int j = 0; j <= p; ++j) {
        const PT3D& a = c->points[e - p + 1 + j];
        const double w = c->rational ? c->weights[e - p + 1 + j] : 1.0;
        Q[size_t(j)] = {a.x * w, a.y * w, a.z * w, w};
    }
    const double* t = c->knots;
    const int base = e - p + 1;
    for (int r = 1; r <= p; ++r) {
        const double x = args[r - 1];
        // Runs downwards because Q is overwritten in place: entry i needs entry i - 1 from the
        // previous step, which an upward loop would already have replaced.
        for (int g = e + 1; g >= base + r; --g) {
            const int i = g - base;
            // The interval shrinks as r grows. The floor keeps the division defined when repeated
            // knots close it.
            double den = t[g + p - r] - t[g - 1];
            if (den < zero_divide) den = zero_divide;
            const double a = (t[g + p - r] - x) / den, b = 1.0 - a;
            PT4D& q = Q[size_t(i)];
            const PT4D& q0 = Q[size_t(i - 1)];
            q = {a * q0.x + b * q.x, a * q0.y + b * q.y, a * q0.z + b * q.z, a * q0.w + b * q.w};
        }
    }
    const PT4D r = Q[size_t(p)];
    double w = c->rational ? r.w : 1.0;
    if (c->rational && !homogeneous) {
        w = guard(w);
        *pt = {r.x / w, r.y / w, r.z / w};
    } else {
        *pt = {r.x, r.y, r.z};
    }
    *weight = w;
    return 0;
}

// Each new point is the average of q blossoms of the old curve, each taken at q consecutive new
// knots with one left out. A line P0 P1 on knots 0 1 becomes degree 2 on 0 0 1 1; its middle point
// averages the blossoms at 1 and at 0, that is P1 and P0, and lands halfway. The knots and counts
// of the target must be set beforehand.
int degElevNurb(const NURBCurveData* from, NURBCurveData* to) {
    const int p = from->degree, q = p + 1, K2 = to->numKnots;
    const double* t2 = to->knots;
    std::vector<double> args(size_t(p > 0 ? p : 1));
    int done = -1;
    for (int i = q - 1; i <= K2 - q - 1; ++i) {
        // A zero marker on the next knot means that t2[i] and t2[i + 1] belong to one run, so the
        // span is empty and has no polynomial piece to read.
        if (to->knotMult[i + 1] == 0) continue;
        // The new knot is looked up in the old vector, because the blossom works on the old points
        // and their span numbering.
        const int e = knotInterval(t2[i], from->knots, from->knotMult, p, from->numPoints, nullptr);
        for (int j = 0; j <= q; ++j) {
            // With j from 0 to q this walks the points i - p to i + 1, which shape new span i.
            // Neighbouring spans share points, and done skips those an earlier span has already
            // made.
            const int f = i + j - p;
            if (f <= done || f < 0 || f >= to->numPoints) continue;
            PT3D sum{0, 0, 0};
            double wsum = 0.0;
            for (int k = 1; k <= q; ++k) {
                int a = 0;
                // Collects the p arguments by leaving out knot f + k - 1 of the q knots that start
                // at f.
                for (int m = 0; m <= p; ++m)
                    if (m != k - 1) args[size_t(a++)] = t2[f + m];
                PT3D b;
                double w;
                if (nurbBlossom(1, from, args.data(), e, &b, &w)) return 1;
                sum = {sum.x + b.x, sum.y + b.y, sum.z + b.z};
                wsum += w;
            }
            // The sums are homogeneous, so the coordinates are divided by the averaged weight only
            // here. Without a rational flag each blossom reports weight 1 and the division changes
            // nothing.
            const double w = guard(wsum / q);
            to->points[f] = {sum.x / q / w, sum.y / q / w, sum.z / q / w};
            to->weights[f] = from->rational ? wsum / q : 1.0;
            done = f;
        }
    }
    return 0;
}

// The result is built in a local record and handed over only on success, so a failure leaves the
// target as it was. Arrays the target already holds are not released, and the source curve stays
// with the caller.
int degElevCurve(const NURBCurveData* from, NURBCurveData* to) {
    const int c = repeat_count(from->knotMult, from->degree, from->numKnots);
    NURBCurveData d;
    d.degree = from->degree + 1;
    d.rational = from->rational;
    d.numKnots = from->numKnots + c;
    // Follows from knots = points + degree - 1 at the raised degree. Degree 2 with knots 0 0 1 1
    // has c = 2, so 4 + 2 - 2 gives 4 points for the cubic.
    d.numPoints = from->numKnots + c - from->degree;
    d.points = zalloc<PT3D>(d.numPoints);
    d.weights = zalloc<double>(d.numPoints);
    d.knots = zalloc<double>(d.numKnots + 3);
    d.knotMult = zalloc<int>(d.numKnots + 3);
    if (!d.points || !d.weights || !d.knots || !d.knotMult) {
        freeNURBCurve(&d);
        return 1;
    }
    degElevKnotVec(from, &d);
    if (degElevNurb(from, &d)) {
        freeNURBCurve(&d);
        return 1;
    }
    *to = d;
    return 0;
}

// The two curve records are work space and go in either case. The surface survives only when keep
// is exactly 1, which degElevSurf passes on success.
void releaseDegElevMem(int keep, NURBSurfaceDataStruct* s, NURBCurveData* a, NURBCurveData* b) {
    freeNURBCurve(a);
    freeNURBCurve(b);
    if (keep != 1) freeNURBSurface(s);
}

// Treats the net as separate curves in the chosen direction and elevates each with the same knots,
// so the results line up as a new net. The source surface is only read, and the target is assigned
// after the last line succeeds.
int degElevSurf(int direction, const NURBSurfaceDataStruct* from, NURBSurfaceDataStruct* to) {
    const bool u = direction == 0;
    NURBCurveData src, dst;
    src.degree = u ? from->degreeU : from->degreeV;
    src.numPoints = u ? from->numPointsU : from->numPointsV;
    src.rational = from->rational;
    src.numKnots = u ? from->numKnotsU : from->numKnotsV;
    src.points = zalloc<PT3D>(src.numPoints);
    src.weights = zalloc<double>(src.numPoints);
    src.knots = zalloc<double>(src.numKnots);
    src.knotMult = zalloc<int>(src.numKnots);
    NURBSurfaceDataStruct d;
    if (!src.points || !src.weights || !src.knots || !src.knotMult) {
        releaseDegElevMem(0, &d, &src, &dst);
        return 1;
    }
    std::memcpy(src.knots, u ? from->knotsU : from->knotsV, sizeof(double) * size_t(src.numKnots));
    std::memcpy(src.knotMult, u ? from->knotMultU : from->knotMultV,
                sizeof(int) * size_t(src.numKnots));
    // The count depends only on the knots, so one size holds for each line of the net.
    const int c = repeat_count(src.knotMult, src.degree, src.numKnots);
    dst.degree = src.degree + 1;
    dst.rational = src.rational;
    dst.numKnots = src.numKnots + c;
    dst.numPoints = src.numKnots + c - src.degree;
    dst.points = zalloc<PT3D>(dst.numPoints);
    dst.weights = zalloc<double>(dst.numPoints);
    dst.knots = zalloc<double>(dst.numKnots + 3);
    dst.knotMult = zalloc<int>(dst.numKnots + 3);
    d.rational = from->rational;
    d.spare = from->spare;
    d.degreeU = u ? dst.degree : from->degreeU;
    d.degreeV = u ? from->degreeV : dst.degree;
    d.numPointsU = u ? dst.numPoints : from->numPointsU;
    d.numPointsV = u ? from->numPointsV : dst.numPoints;
    d.numKnotsU = u ? dst.numKnots : from->numKnotsU;
    d.numKnotsV = u ? from->numKnotsV : dst.numKnots;
    d.knotsU = zalloc<double>(d.numKnotsU);
    d.knotsV = zalloc<double>(d.numKnotsV);
    d.knotMultU = zalloc<int>(d.numKnotsU);
    d.knotMultV = zalloc<int>(d.numKnotsV);
    if (!dst.points || !dst.weights || !dst.knots || !dst.knotMult || !d.knotsU || !d.knotsV ||
        !d.knotMultU || !d.knotMultV || allocSurfPoints(&d)) {
        releaseDegElevMem(0, &d, &src, &dst);
        return 1;
    }
    // Must come before the line loop: degElevNurb reads the new knots and markers from dst, and
    // they are the same for each line.
    degElevKnotVec(&src, &dst);
    std::memcpy(u ? d.knotsU : d.knotsV, dst.knots, sizeof(double) * size_t(dst.numKnots));
    std::memcpy(u ? d.knotMultU : d.knotMultV, dst.knotMult, sizeof(int) * size_t(dst.numKnots));
    std::memcpy(u ? d.knotsV : d.knotsU, u ? from->knotsV : from->knotsU,
                sizeof(double) * size_t(u ? d.numKnotsV : d.numKnotsU));
    // The other direction keeps its degree, so its knots and markers are copied unchanged.
    std::memcpy(u ? d.knotMultV : d.knotMultU, u ? from->knotMultV : from->knotMultU,
                sizeof(int) * size_t(u ? d.numKnotsV : d.numKnotsU));
    const int lines = u ? from->numPointsV : from->numPointsU;
    for (int line = 0; line < lines; ++line) {
        // Overwrites the points and weights of src. Its knots and markers were copied once and are
        // shared by the lines.
        load_line(from, direction, line, &src);
        if (degElevNurb(&src, &dst)) {
            releaseDegElevMem(0, &d, &src, &dst);
            return 1;
        }
        for (int k = 0; k < dst.numPoints; ++k) {
            const int i = u ? k : line, j = u ? line : k;
            d.points[i][j] = dst.points[k];
            d.weights[i][j] = from->rational ? dst.weights[k] : 1.0;
        }
    }
    // Frees the work curves but not the arrays of d, whose ownership passes to the target in the
    // next assignment.
    releaseDegElevMem(1, &d, &src, &dst);
    *to = d;
    return 0;
}

// Boehm's rule for one new knot. Returns 0 on success, 1 when the knot or its span does not fit, 3
// when x already has multiplicity p or more, and 4 when memory runs out. The curve is changed only
// on success.
int knotInsertion(NURBCurveData* c, double x) {
    int k = 0, s = 0;
    if (validKnot(c, x, &k, &s)) return 1;
    const int p = c->degree, n = c->numPoints, K = c->numKnots;
    if (s >= p) return 3;
    // Points up to i0 keep their place, i0 + 1 to i1 are blended, and the old points from i1 on
    // move up by one. A cubic on 0 0 0 1 1 1 with x = 0.25 has k = 2 and s = 0, so i0 = 0 and i1 =
    // 3: four points become five, three of them blended.
    const int i0 = k - p + 1, i1 = k - s + 1;
    if (i0 < 0 || i1 > n - 1) return 1;
    // The new arrays exist before the old ones go, so that running out of memory changes
    // nothing.
    auto* pts = zalloc<PT3D>(n + 2);
    auto* wts = zalloc<double>(n + 2);
    auto* knots = zalloc<double>(K + 2);
    auto* mult = zalloc<int>(K + 2);
    if (!pts || !wts || !knots || !mult) {
        std::free(pts);
        std::free(wts);
        std::free(knots);
        std::free(mult);
        return 4;
    }
    std::vector<PT4D> Q(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double w = c->rational ? c->weights[i] : 1.0;
        // Only the points that take part in the blend are multiplied by their weight. The rest
        // keep their coordinates bit for bit, with no rounding from a multiply and divide.
        const bool weighted = c->rational && i >= i0 && i <= i1;
        const double f = weighted ? w : 1.0;
        Q[size_t(i)] = {c->points[i].x * f, c->points[i].y * f, c->points[i].z * f, w};
    }
    const PT3D saved = c->points[i1];
    const double savedW = c->rational ? c->weights[i1] : 1.0;
    const double* t = c->knots;
    // Downwards again, since each point needs its unblended left neighbour. In the cubic example a
    // = (1 - 0.25) / 1 = 0.75, so each new point takes 0.75 of the left neighbour and 0.25 of its
    // own old value.
    for (int j = i1; j >= i0 + 1; --j) {
        double den = t[j + p - 1] - t[j - 1];
        if (den < zero_divide) den = zero_divide;
        const double a = (t[j + p - 1] - x) / den, b = 1.0 - a;
        PT4D& q = Q[size_t(j)];
        const PT4D& q0 = Q[size_t(j - 1)];
        q = {a * q0.x + b * q.x, a * q0.y + b * q.y, a * q0.z + b * q.z,
             c->rational ? a * q0.w + b * q.w : 1.0};
    }
    if (c->rational) {
        for (int j = i0; j <= i1; ++j) {
            PT4D& q = Q[size_t(j)];
            const double w = guard(q.w);
            q = {q.x / w, q.y / w, q.z / w, q.w};
        }
    }
    for (int i = 0; i <= i1; ++i) {
        pts[i] = {Q[size_t(i)].x, Q[size_t(i)].y, Q[size_t(i)].z};
        wts[i] = c->rational ? Q[size_t(i)].w : 1.0;
    }
    pts[i1 + 1] = saved;
    wts[i1 + 1] = savedW;
    for (int i = i1 + 1; i < n; ++i) {
        pts[i + 1] = c->points[i];
        wts[i + 1] = c->rational ? c->weights[i] : 1.0;
    }
    // t still points into the old record, so both copies must be finished before freeNURBCurve
    // runs. The new knot goes right after index k, which keeps the list sorted.
    std::memcpy(knots, t, sizeof(double) * size_t(k + 1));
    knots[k + 1] = x;
    std::memcpy(knots + k + 2, t + k + 1, sizeof(double) * size_t(K - k - 1));
    getKnotMultip(K + 1, knots, kNurbKitKnotTol, mult);
    freeNURBCurve(c);
    c->points = pts;
    c->weights = wts;
    c->knots = knots;
    c->knotMult = mult;
    c->numPoints = n + 1;
    c->numKnots = K + 1;
    return 0;
}

// Cuts a curve into Bezier pieces by raising each distinct knot of the domain to multiplicity p.
// Knots come in the full form with numPoints + degree + 1 entries, unlike the records above. The
// four components are blended alike and never divided, so points must be passed already multiplied
// by their weight. Pieces are appended to out, which stays untouched on failure.
int nurbBezierSegments(int degree, int numPoints, const PT4D* points, const double* knots,
                       std::vector<PT4D>& out) {
    const int p = degree;
    if (p < 1 || numPoints <= p || !points || !knots) return 1;
    std::vector<double> U(knots, knots + numPoints + p + 1);
    std::vector<PT4D> P(points, points + numPoints);
    for (size_t i = 1; i < U.size(); ++i)
        if (!(U[i] >= U[i - 1])) return 1; // decreasing or not a number
    for (const PT4D& q : P)
        if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) ||
            !std::isfinite(q.w) || q.w == 0)
            return 1;
    const double a = U[size_t(p)], b = U[size_t(numPoints)];
    if (!(a < b)) return 1;
    // Counts exact matches, with no tolerance: two knots that differ in the last bit are separate
    // values.
    auto multiplicity = [&](double x) {
        int m = 0;
        for (double u : U)
            m += u == x;
        return m;
    };
    // One insertion of x (a <= x <= b) whose multiplicity is s < p: Boehm's rule on the span k
    // with U[k] <= x < U[k + 1], which holds the copies of x at its end. At a domain end that is
    // not clamped the span lies past the domain; the points beyond the last are never weighed.
    auto insert = [&](double x, int s) {
        const int n = int(P.size());
        int k = -1;
        for (int j = int(U.size()) - 2; j >= p; --j)
            if (U[size_t(j)] <= x && x < U[size_t(j + 1)]) {
                k = j;
                break;
            }
        if (k < 0 || k - s > n - 1) return false;
        std::vector<PT4D> Q(size_t(n) + 1);
        for (int i = 0; i <= k - p; ++i)
            Q[size_t(i)] = P[size_t(i)];
        // Blends the p - s points around the span, then shifts the rest up by one. Degree 2 on 0 0
        // 0 0.5 1 1 1 with x = 0.5 has k = 3 and s = 1, so only point 2 is new, with t = 0.5.
        for (int i = k - p + 1; i <= k - s; ++i) {
            const double span = U[size_t(i + p)] - U[size_t(i)];
            const double t = span > 0 ? (x - U[size_t(i)]) / span : 0.0;
            const PT4D& u = P[size_t(i)];
            const PT4D& v = P[size_t(i - 1)];
            Q[size_t(i)] = {t * u.x + (1 - t) * v.x, t * u.y + (1 - t) * v.y,
                            t * u.z + (1 - t) * v.z, t * u.w + (1 - t) * v.w};
        }
        for (int i = k - s + 1; i <= n; ++i)
            Q[size_t(i)] = P[size_t(i - 1)];
        P.swap(Q);
        U.insert(U.begin() + k + 1, x);
        return true;
    };
    // The distinct values are gathered first because insert() changes U, which would invalidate a
    // loop running over it.
    std::vector<double> values;
    for (double u : U)
        if (u >= a && u <= b && (values.empty() || values.back() != u)) values.push_back(u);
    for (double x : values)
        for (int s = multiplicity(x); s < p; ++s)
            if (!insert(x, s)) break;
    std::vector<PT4D> made;
    const int n = int(P.size());
    // Once the knots are full, each non-empty span k owns the points k - p to k. The degree 2
    // example then has 5 points and yields 0 to 2 and 2 to 4: six entries, the joint written
    // twice.
    for (int k = p; k < n; ++k)
        if (U[size_t(k)] < U[size_t(k + 1)] && U[size_t(k)] >= a && U[size_t(k + 1)] <= b)
            made.insert(made.end(), P.begin() + (k - p), P.begin() + k + 1);
    if (made.empty()) return 1;
    out.insert(out.end(), made.begin(), made.end());
    return 0;
}

// Inserts x into each line of the net through knotInsertion. Returns 2 when the knot is refused
// and 1 when the work fails.
int addSurfSeg(int direction, NURBSurfaceDataStruct* s, double x) {
    const bool u = direction == 0;
    // Borrows the surface's own knot arrays just to test x, so this record must not be freed.
    NURBCurveData probe;
    probe.degree = u ? s->degreeU : s->degreeV;
    probe.numPoints = u ? s->numPointsU : s->numPointsV;
    probe.numKnots = u ? s->numKnotsU : s->numKnotsV;
    probe.knots = u ? s->knotsU : s->knotsV;
    probe.knotMult = u ? s->knotMultU : s->knotMultV;
    probe.rational = s->rational;
    int span = 0, mult = 0;
    if (validKnot(&probe, x, &span, &mult) || mult >= probe.degree) return 2;
    // The new net is built whole before the old one goes: any failure leaves the record as it
    // was.
    NURBSurfaceDataStruct d = *s;
    d.points = nullptr;
    d.weights = nullptr;
    if (u)
        ++d.numPointsU;
    else
        ++d.numPointsV;
    if (allocSurfPoints(&d)) {
        for (int i = 0; i < d.numPointsU; ++i) {
            if (d.points) std::free(d.points[i]);
            if (d.weights) std::free(d.weights[i]);
        }
        std::free(d.points);
        std::free(d.weights);
        return 1;
    }
    // d was copied from the surface and shares its knot arrays, so a failure may release only the
    // new rows and not the whole record.
    auto dropRows = [&]() {
        for (int i = 0; i < d.numPointsU; ++i) {
            std::free(d.points[i]);
            std::free(d.weights[i]);
        }
        std::free(d.points);
        std::free(d.weights);
    };
    NURBCurveData line;
    const int lines = u ? s->numPointsV : s->numPointsU;
    int* newMult = nullptr;
    double* newKnots = nullptr;
    for (int l = 0; l < lines; ++l) {
        // Each line starts from a fresh copy of the old knots, because knotInsertion replaces the
        // arrays in the record it is given.
        line = {};
        line.degree = probe.degree;
        line.rational = s->rational;
        line.numKnots = probe.numKnots;
        line.points = zalloc<PT3D>(probe.numPoints);
        line.weights = zalloc<double>(probe.numPoints);
        line.knots = zalloc<double>(probe.numKnots);
        line.knotMult = zalloc<int>(probe.numKnots);
        if (!line.points || !line.weights || !line.knots || !line.knotMult) {
            freeNURBCurve(&line);
            dropRows();
            std::free(newKnots);
            std::free(newMult);
            return 1;
        }
        std::memcpy(line.knots, probe.knots, sizeof(double) * size_t(probe.numKnots));
        std::memcpy(line.knotMult, probe.knotMult, sizeof(int) * size_t(probe.numKnots));
        load_line(s, direction, l, &line);
        if (knotInsertion(&line, x)) {
            freeNURBCurve(&line);
            dropRows();
            std::free(newKnots);
            std::free(newMult);
            return 1;
        }
        for (int k = 0; k < line.numPoints; ++k) {
            const int i = u ? k : l, j = u ? l : k;
            d.points[i][j] = line.points[k];
            d.weights[i][j] = s->rational ? line.weights[k] : 1.0;
        }
        // The lines end with equal knots, so one set is enough. The last line gives up its arrays
        // and clears its pointers, so that freeing the line does not release what the surface will
        // own.
        if (l == lines - 1) {
            newKnots = line.knots;
            newMult = line.knotMult;
            line.knots = nullptr;
            line.knotMult = nullptr;
        }
        freeNURBCurve(&line);
    }
    // Reached when the net has no lines in the other direction, so that no knots were made.
    if (!newKnots) {
        dropRows();
        return 1;
    }
    for (int i = 0; i < s->numPointsU; ++i) {
        std::free(s->points[i]);
        std::free(s->weights[i]);
    }
    std::free(s->points);
    std::free(s->weights);
    s->points = d.points;
    s->weights = d.weights;
    s->numPointsU = d.numPointsU;
    s->numPointsV = d.numPointsV;
    if (u) {
        std::free(s->knotsU);
        std::free(s->knotMultU);
        s->knotsU = newKnots;
        s->knotMultU = newMult;
        ++s->numKnotsU;
    } else {
        std::free(s->knotsV);
        std::free(s->knotMultV);
        s->knotsV = newKnots;
        s->knotMultV = newMult;
        ++s->numKnotsV;
    }
    if (std::vector<double>* list = prevInserts()) list->push_back(x);
    return 0;
}

// Code 0 is the start and 1 the end of the V range, 2 the start of the U range, and other values
// its end. Inserts the boundary knot until its multiplicity equals the degree. Returns 2 when no
// boundary knot is found. If an insertion fails it returns 1, and the ones before it remain.
int upMultipAtEdge(int code, NURBSurfaceDataStruct* s) {
    const bool acrossV = code == 0 || code == 1;
    const bool start = code == 0 || code == 2;
    const int p = acrossV ? s->degreeV : s->degreeU;
    const int K = acrossV ? s->numKnotsV : s->numKnotsU;
    const int* M = acrossV ? s->knotMultV : s->knotMultU;
    const int b = start ? p - 1 : K - p;
    if (b < 0 || b >= K) return 2;
    int r = -1;
    if (M[b] != 0) {
        r = b;
    } else if (start) {
        for (int i = b - 1; i >= 0 && r < 0; --i)
            if (M[i] != 0) r = i;
    } else {
        for (int i = b - 1; i < K && r < 0; ++i)
            if (i >= 0 && M[i] != 0) r = i;
    }
    if (r < 0) return 2;
    // The value and the count are read before the loop because addSurfSeg frees the knot and
    // marker arrays that M points into. With p = 3 and a single boundary knot the loop runs twice;
    // an already clamped boundary gives zero rounds.
    const double x = (acrossV ? s->knotsV : s->knotsU)[r];
    const int times = p - M[r];
    for (int i = 0; i < times; ++i)
        if (addSurfSeg(acrossV ? 1 : 0, s, x)) return 1;
    return 0;
}
