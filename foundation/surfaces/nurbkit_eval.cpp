// The NURBS kit's records, knot forms, span search, basis functions and de Boor evaluation.
#include "foundation/surfaces/nurbkit.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Set to 1 while nurbSurfDeriv4D evaluates for the second time. While it is not 0, that function
// returns its first result without another attempt.
int derivDepth = 0;

// Memory from here is released with std::free and no constructor runs, so it suits plain records
// and numbers whose zero bytes are a valid start.
template <class T> T* zalloc(long n) {
    return static_cast<T*>(nurbCalloc(n, sizeof(T)));
}

// Keeps a division by a weight finite. Values within 5e-05 of zero become +5e-05, so the sign of a
// tiny negative weight is lost; larger negative weights pass unchanged.
double guard(double w) {
    return std::fabs(w) < zero_divide ? zero_divide : w;
}

// Working points of one span: small degrees on the stack, others on the heap.
struct Local {
    // The stack array serves degrees up to 31, that is 32 points. Above that the heap is used, and
    // ok(n) must be asked with the same n before data(): after a failed allocation data() returns
    // the stack array, which is too short.
    explicit Local(int n) : heap(n > kStack ? zalloc<PT4D>(n) : nullptr) {}
    ~Local() { std::free(heap); }
    // A copy would share the heap block and free it a second time.
    Local(Local const&) = delete;
    Local& operator=(Local const&) = delete;
    PT4D* data() { return heap ? heap : stack; }
    bool ok(int n) const { return n <= kStack || heap; }
    static constexpr int kStack = 32;
    PT4D stack[kStack];
    PT4D* heap;
};

// The de Boor triangle on the p + 1 homogeneous points of span k (Q[0] is global index
// k - p + 1); the last `diff` levels take differences (derivative of that order).
PT4D triangle(PT4D* Q, int p, int k, const double* t, double x, int diff) {
    // Knots are in the normal form of numPoints + degree - 1 values, so the window starts at point
    // k - p + 1. For a cubic with knots 0 0 0 1 1 1 the one span is k = 2, and its window is
    // points 0 to 3.
    const int base = k - p + 1;
    for (int r = 1; r <= p; ++r) {
        // With p = 3 and diff = 1, levels 1 and 2 blend and level 3 takes differences.
        const bool difference = r > p - diff;
        // Runs downwards because Q[i] is overwritten from Q[i - 1]; going upwards would read
        // values already moved to the new level.
        for (int g = k + 1; g >= base + r; --g) {
            const int i = g - base;
            const double hi = t[g + p - r];
            double den = hi - t[g - 1];
            // Coinciding knots give a width of zero. The floor keeps the quotient finite, at the
            // price that knots closer than 5e-05 are treated as that far apart.
            if (den < zero_divide) den = zero_divide;
            PT4D& q = Q[i];
            const PT4D& q0 = Q[i - 1];
            if (difference) {
                // The factors r of the difference levels multiply up to the usual derivative
                // factor: a second derivative at degree 3 uses 2 and 3, which makes 6.
                const double f = r / den;
                q = {f * (q.x - q0.x), f * (q.y - q0.y), f * (q.z - q0.z), f * (q.w - q0.w)};
            } else {
                const double a = (hi - x) / den, b = 1.0 - a;
                q = {a * q0.x + b * q.x, a * q0.y + b * q.y, a * q0.z + b * q.z,
                     a * q0.w + b * q.w};
            }
        }
    }
    // The last level leaves one valid point at the top index; the lower ones hold leftovers of
    // earlier levels.
    return Q[p];
}

// The span is usable: its p + 1 points exist.
bool span_fits(int k, int p, int n) {
    return k - p + 1 >= 0 && k + 1 <= n - 1;
}

} // namespace

// ---- records ----

long& nurbAllocBudget() {
    // Returned by reference so that a test can set it. With 2, two allocations succeed and the
    // following ones fail until it is set again.
    static long budget = -1;
    return budget;
}

void* nurbCalloc(long count, unsigned long size) {
    long& budget = nurbAllocBudget();
    if (budget == 0) return nullptr;
    if (budget > 0) --budget;
    // A count of zero or less still allocates one element, so null means failure and not an empty
    // array.
    return std::calloc(static_cast<size_t>(count > 0 ? count : 1), size);
}

// Frees the arrays but not the record itself. The pointers are cleared, so a second call does no
// harm; the counts and the degree keep their values.
void freeNURBCurve(NURBCurveData* c) {
    if (!c) return;
    std::free(c->points);
    std::free(c->weights);
    std::free(c->knots);
    std::free(c->knotMult);
    c->points = nullptr;
    c->weights = nullptr;
    c->knots = nullptr;
    c->knotMult = nullptr;
}

// The rows are freed by numPointsU, so this count must still be the one they were allocated with.
// Missing rows or arrays are fine, which lets a half-built record be released.
void freeNURBSurface(NURBSurfaceDataStruct* s) {
    if (!s) return;
    for (int i = 0; i < s->numPointsU; ++i) {
        if (s->points) std::free(s->points[i]);
        if (s->weights) std::free(s->weights[i]);
    }
    std::free(s->points);
    std::free(s->weights);
    std::free(s->knotsU);
    std::free(s->knotsV);
    std::free(s->knotMultU);
    std::free(s->knotMultV);
    s->points = nullptr;
    s->weights = nullptr;
    s->knotsU = s->knotsV = nullptr;
    s->knotMultU = s->knotMultV = nullptr;
}

// Overwrites the pointers without freeing them, so the record must not own points at the time of
// the call. After a failure the rows not yet made are null, because the row tables start zeroed,
// and the caller releases the rest with freeNURBSurface.
int allocSurfPoints(NURBSurfaceDataStruct* s) {
    s->points = zalloc<PT3D*>(s->numPointsU);
    s->weights = zalloc<double*>(s->numPointsU);
    if (!s->points || !s->weights) return 1;
    for (int i = 0; i < s->numPointsU; ++i) {
        s->points[i] = zalloc<PT3D>(s->numPointsV);
        s->weights[i] = zalloc<double>(s->numPointsV);
        if (!s->points[i] || !s->weights[i]) return 1;
        for (int j = 0; j < s->numPointsV; ++j)
            s->weights[i][j] = 1.0;
    }
    return 0;
}

// The copy is built in a local record and handed over at the end, so a failure leaves the target
// as it was. Arrays the target already owned are not freed; the caller does that first.
int copyNURBSurface(const NURBSurfaceDataStruct* from, NURBSurfaceDataStruct* to) {
    if (!from || !to) return 1;
    NURBSurfaceDataStruct d = *from;
    // The record was copied with the source's pointers. They are cleared or replaced before
    // anything can fail, or the release below would free arrays of the source.
    d.points = nullptr;
    d.weights = nullptr;
    // These arrays have no spare entries. ReallocKnots has to run before the longer knot form is
    // restored in such a copy.
    d.knotsU = zalloc<double>(from->numKnotsU);
    d.knotsV = zalloc<double>(from->numKnotsV);
    d.knotMultU = zalloc<int>(from->numKnotsU);
    d.knotMultV = zalloc<int>(from->numKnotsV);
    if (!d.knotsU || !d.knotsV || !d.knotMultU || !d.knotMultV || allocSurfPoints(&d)) {
        freeNURBSurface(&d);
        return 1;
    }
    std::memcpy(d.knotsU, from->knotsU, sizeof(double) * size_t(from->numKnotsU));
    std::memcpy(d.knotsV, from->knotsV, sizeof(double) * size_t(from->numKnotsV));
    std::memcpy(d.knotMultU, from->knotMultU, sizeof(int) * size_t(from->numKnotsU));
    std::memcpy(d.knotMultV, from->knotMultV, sizeof(int) * size_t(from->numKnotsV));
    for (int i = 0; i < d.numPointsU; ++i) {
        std::memcpy(d.points[i], from->points[i], sizeof(PT3D) * size_t(d.numPointsV));
        std::memcpy(d.weights[i], from->weights[i], sizeof(double) * size_t(d.numPointsV));
    }
    *to = d;
    return 0;
}

int copyNURBCurve(const NURBCurveData* from, NURBCurveData* to) {
    if (!from || !to) return 1;
    NURBCurveData d = *from;
    d.points = zalloc<PT3D>(from->numPoints);
    d.weights = zalloc<double>(from->numPoints);
    // Three spare knots, unlike in the surface copy, so there is room for the two that
    // knotsNormal2IGES adds. The memcpy calls below fill numKnots entries, and the spare ones stay
    // zero.
    d.knots = zalloc<double>(from->numKnots + 3);
    d.knotMult = zalloc<int>(from->numKnots + 3);
    if (!d.points || !d.weights || !d.knots || !d.knotMult) {
        freeNURBCurve(&d);
        return 1;
    }
    std::memcpy(d.points, from->points, sizeof(PT3D) * size_t(from->numPoints));
    std::memcpy(d.weights, from->weights, sizeof(double) * size_t(from->numPoints));
    std::memcpy(d.knots, from->knots, sizeof(double) * size_t(from->numKnots));
    std::memcpy(d.knotMult, from->knotMult, sizeof(int) * size_t(from->numKnots));
    *to = d;
    return 0;
}

namespace {
// The old array is freed after the new one exists, so a failure leaves the caller's pointer valid.
// The added entries are zero.
template <class T> int grow(T*& a, int count, int extra) {
    T* b = zalloc<T>(count + extra);
    if (!b) return 1;
    if (a && count > 0) std::memcpy(b, a, sizeof(T) * size_t(count));
    std::free(a);
    a = b;
    return 0;
}
} // namespace

int ReallocKnots(NURBSurfaceDataStruct* s) {
    // Stops at the first failure. Some arrays may then be longer than others, but all stay valid,
    // and the knot counts are not changed in either case.
    if (grow(s->knotsV, s->numKnotsV, 3) || grow(s->knotsU, s->numKnotsU, 3) ||
        grow(s->knotMultV, s->numKnotsV, 3) || grow(s->knotMultU, s->numKnotsU, 3))
        return 1;
    return 0;
}

// ---- knot forms and markers ----

void getKnotMultip(int count, const double* t, double tol, int* M) {
    // The first index of a run gets the run's length and the others get 0: knots 0 0 0 1 2 2 give
    // 3 0 0 1 2 0.
    if (count <= 0) return;
    M[0] = 1;
    int r = 0;
    for (int k = 1; k < count; ++k) {
        // Compares with the first knot of the run, not with the neighbour, so small steps can't
        // add up. With a tolerance of 0.001, the knots 0, 0.0006, 0.0012 give a run of two and
        // then a new one.
        if (std::fabs(t[r] - t[k]) < tol) {
            ++M[r];
            M[k] = 0;
        } else {
            M[k] = 1;
            r = k;
        }
    }
}

bool lastOfRun(const int* M, int count, int k) {
    if (k < 0 || k >= count) return false;
    // A marker above 1 is the start of a longer run and so not its end. For markers 3 0 0 1 2 0
    // the ends are indices 2, 3 and 5.
    return M[k] <= 1 && (k + 1 >= count || M[k + 1] != 0);
}

int knotsIGES2Normal(int p, int n, int* K, double* t, int* M, int* converted) {
    // Cleared before the early return, so the way back does nothing for knots that were already in
    // normal form.
    if (converted) *converted = 0;
    // Normal form has numPoints + degree - 1 knots, the other form two more, one at either end. A
    // cubic of four points comes in with 8 knots and leaves with 6, or is left alone when it
    // already has 6.
    if (*K - p + 1 == n || *K < 2) return 0;
    // Moving everything down by one drops the first knot; lowering the count by two then drops the
    // last as well. The markers are rebuilt because the end runs are now shorter.
    std::memmove(t, t + 1, sizeof(double) * size_t(*K - 1));
    *K -= 2;
    getKnotMultip(*K, t, kNurbKitKnotTol, M);
    if (converted) *converted = 1;
    return 0;
}

int knotsNormal2IGES(int p, int n, int* K, double* t, int* M, int converted) {
    (void)p;
    (void)n;
    // The arrays need room for two more knots than the current count. Without the converted mark
    // nothing changes, so a record that arrived in normal form keeps it.
    if (!converted || *K < 1) return 0;
    // The last knot is repeated first and then all are moved up, so the shift carries count + 1
    // values. 0 0 0 1 1 1 becomes 0 0 0 0 1 1 1 1. The end values dropped earlier are not
    // remembered; the new ones repeat their neighbours.
    t[*K] = t[*K - 1];
    std::memmove(t + 1, t, sizeof(double) * size_t(*K + 1));
    t[0] = t[1];
    *K += 2;
    getKnotMultip(*K, t, kNurbKitKnotTol, M);
    return 0;
}

void fixKnots(int direction, NURBSurfaceDataStruct* a, NURBCurveData* ca, NURBSurfaceDataStruct* b,
              NURBCurveData* cb, int flags[6]) {
    // Each direction or curve has its own slot in flags: 0 and 1 for a, 2 for ca, 3 and 4 for b, 5
    // for cb. The call back must get the same array and the same records in the same places. Null
    // records are skipped.
    auto one = [&](int p, int n, int* K, double* t, int* M, int& flag) {
        if (direction == 0)
            knotsIGES2Normal(p, n, K, t, M, &flag);
        else
            knotsNormal2IGES(p, n, K, t, M, flag);
    };
    if (a) {
        one(a->degreeU, a->numPointsU, &a->numKnotsU, a->knotsU, a->knotMultU, flags[0]);
        one(a->degreeV, a->numPointsV, &a->numKnotsV, a->knotsV, a->knotMultV, flags[1]);
    }
    if (ca) one(ca->degree, ca->numPoints, &ca->numKnots, ca->knots, ca->knotMult, flags[2]);
    if (b) {
        one(b->degreeU, b->numPointsU, &b->numKnotsU, b->knotsU, b->knotMultU, flags[3]);
        one(b->degreeV, b->numPointsV, &b->numKnotsV, b->knotsV, b->knotMultV, flags[4]);
    }
    if (cb) one(cb->degree, cb->numPoints, &cb->numKnots, cb->knots, cb->knotMult, flags[5]);
}

// ---- spans ----

int knotInterval(double x, const double* t, const int* M, int p, int n, int* outside) {
    const int K = n + p - 1;
    // The domain runs from t[p - 1] to t[n - 1]. The start moves to the last index of its run, so
    // that the span found begins where the knots really increase.
    int k = p - 1;
    while (k < n - 1 && !lastOfRun(M, K, k))
        ++k;
    // Merely reported: a value outside the domain still gets the first or the last span, so
    // evaluation there extends the end piece.
    if (outside) *outside = (x < t[k] || x > t[n - 1]) ? 1 : 0;
    // Steps from run end to run end while the next knot is not above x, so a value on an inner
    // knot belongs to the span on its right. With p = 3, n = 5 and knots 0 0 0 1 2 2 2, x = 0.5
    // gives 2 and x = 1 gives 3. x = 2 also gives 3, because the domain end closes the last span.
    for (;;) {
        int next = k + 1;
        while (next < n - 1 && !lastOfRun(M, K, next))
            ++next;
        if (next >= n - 1 || t[next] > x) return k;
        k = next;
    }
}

int validKnot(const NURBCurveData* c, double x, int* span, int* multiplicity) {
    int outside = 0;
    const int k = knotInterval(x, c->knots, c->knotMult, c->degree, c->numPoints, &outside);
    if (span) *span = k;
    int m = 0;
    // Tests the knot that starts the span. A value at the upper end of the domain lies in the last
    // span, whose start is an earlier knot, so its multiplicity comes out as 0.
    if (std::fabs(x - c->knots[k]) <= kNurbKitKnotTol) {
        // The span index is the end of a run, while the run's length stands at its start, so this
        // walks back to the first marker that is not 0.
        for (int i = k; i >= k - c->degree + 1 && i >= 0; --i) {
            if (c->knotMult[i]) {
                m = c->knotMult[i];
                break;
            }
        }
    }
    if (multiplicity) *multiplicity = m;
    return outside;
}

int incKnotInterval(int* span, const int* M, int p, int K) {
    // a and b become the first and the last index that can start a span. For degree 3 and knots 0
    // 0 0 1 2 2 2 they are 2 and 3.
    int a = p - 1;
    while (a < K && !lastOfRun(M, K, a))
        ++a;
    int b = K - p - 1;
    while (b >= 0 && !lastOfRun(M, K, b))
        --b;
    if (a >= K || b < 0 || a > b) return 1;
    if (*span < a || *span > b) return 0;
    int candidate;
    if (lastOfRun(M, K, *span + 1))
        candidate = *span + 1;
    else if (*span + 2 > b)
        candidate = a;
    else
        candidate = *span + 2;
    if (candidate == *span + 1) return 1;
    *span = candidate;
    return 0;
}

// ---- evaluation ----

double bsplBasisEval(int p, int K, int i, const double* t, double x, int L) {
    // Evaluates basis function i by the Cox-de Boor recursion. In normal form its support runs
    // from t[i - 1] to t[i + p], and the two tests at the top end the recursion outside it. The
    // first function has no knot on its left, hence i > 0. L is the index of the knot that closes
    // the domain.
    if (i > 0 && x < t[i - 1]) return 0.0;
    // The domain end closes within 5e-06 at every degree, so that the last function is 1 there.
    if (i + p < K && x > t[i + p] + (L >= 0 && L < K && t[i + p] >= t[L] ? 5e-06 : 0.0)) return 0.0;
    // Spans are half open, so an inner knot counts for one function and not for two. The function
    // that ends at knot L is closed on the right, or the value at the domain's end would be 0.
    if (p == 0) {
        if (i == L) return (L >= 1 && L < K && t[L - 1] <= x && x <= t[L] + 5e-06) ? 1.0 : 0.0;
        // The outermost knots aren't stored in normal form, so a missing side has no bound.
        const double lo = i >= 1 ? t[i - 1] : -std::numeric_limits<double>::infinity();
        const double hi = i < K ? t[i] : std::numeric_limits<double>::infinity();
        return (lo <= x && x < hi) ? 1.0 : 0.0;
    }
    double value = 0.0;
    if (i >= 1 && i + p - 1 < K) {
        // Over a repeated knot the term would be 0 / 0, and by convention it counts as 0.
        const double den = t[i + p - 1] - t[i - 1];
        if (den >= 1e-08) value += (x - t[i - 1]) / den * bsplBasisEval(p - 1, K, i, t, x, L);
    }
    if (i + p < K) {
        const double den = t[i + p] - t[i];
        if (den >= 1e-08) value += (t[i + p] - x) / den * bsplBasisEval(p - 1, K, i + 1, t, x, L);
    }
    return value;
}

int nurbCurveEval(int rational, int p, int n, const PT3D* P, const double* W, const double* t,
                  const int* M, double x, PT3D* pt, double* weight) {
    if (p < 0 || n < p + 1) return 1;
    // The outside flag isn't asked for: a parameter beyond the domain is evaluated on the nearest
    // end span and is no error.
    const int k = knotInterval(x, t, M, p, n, nullptr);
    if (!span_fits(k, p, n)) return 1;
    Local local(p + 1);
    if (!local.ok(p + 1)) return 1;
    PT4D* Q = local.data();
    // Takes points k - p + 1 to k + 1, for example 1 to 4 for a cubic in span 3. Coordinates are
    // multiplied by the weight so that blending is linear. The weights are read just for rational
    // curves and may be null otherwise.
    for (int j = 0; j <= p; ++j) {
        const PT3D& a = P[k - p + 1 + j];
        const double w = rational ? W[k - p + 1 + j] : 1.0;
        Q[j] = {a.x * w, a.y * w, a.z * w, w};
    }
    const PT4D r = triangle(Q, p, k, t, x, 0);
    if (rational) {
        // The weight reported is the guarded one, so pt times weight gives back the homogeneous
        // point.
        const double w = guard(r.w);
        if (pt) *pt = {r.x / w, r.y / w, r.z / w};
        if (weight) *weight = w;
    } else {
        if (pt) *pt = {r.x, r.y, r.z};
        if (weight) *weight = 1.0;
    }
    return 0;
}

namespace {

// Homogeneous du, dv derivative of the surface at (u, v): only the rows the u span needs.
int surf_deriv(const NURBSurfaceDataStruct* s, double u, double v, int du, int dv, PT4D* out) {
    // Collapses the needed rows along v, which leaves one point for each row, then runs the
    // triangle on those points along u. A bicubic surface takes four triangles in v and one in u.
    // The result stays homogeneous: for a rational surface the caller still has to apply the
    // quotient rule.
    const int pu = s->degreeU, pv = s->degreeV, nu = s->numPointsU, nv = s->numPointsV;
    if (pu < 0 || pv < 0 || nu < pu + 1 || nv < pv + 1) return 1;
    // A derivative of higher order than the degree is zero, which is a valid answer and not an
    // error.
    if (pu < du || pv < dv) {
        *out = {0, 0, 0, 0};
        return 0;
    }
    const int ku = knotInterval(u, s->knotsU, s->knotMultU, pu, nu, nullptr);
    const int kv = knotInterval(v, s->knotsV, s->knotMultV, pv, nv, nullptr);
    if (!span_fits(ku, pu, nu) || !span_fits(kv, pv, nv)) return 1;
    // Two buffers, because the row results must survive while the working points are refilled for
    // the next row.
    Local rowsHold(pu + 1), workHold(pv + 1);
    if (!rowsHold.ok(pu + 1) || !workHold.ok(pv + 1)) return 1;
    PT4D* rows = rowsHold.data();
    PT4D* Q = workHold.data();
    const bool rational = s->rational != 0;
    for (int r = 0; r <= pu; ++r) {
        const PT3D* P = s->points[ku - pu + 1 + r] + (kv - pv + 1);
        const double* W = s->weights[ku - pu + 1 + r] + (kv - pv + 1);
        for (int j = 0; j <= pv; ++j) {
            const double w = rational ? W[j] : 1.0;
            Q[j] = {P[j].x * w, P[j].y * w, P[j].z * w, w};
        }
        rows[r] = triangle(Q, pv, kv, s->knotsV, v, dv);
    }
    *out = triangle(rows, pu, ku, s->knotsU, u, du);
    return 0;
}

} // namespace

int nurbSurfEval(const NURBSurfaceDataStruct* s, double u, double v, PT3D* pt, double* weight) {
    PT4D h;
    // Either output may be null when the caller needs just the other one. Neither is written when
    // the evaluation fails.
    if (!s || surf_deriv(s, u, v, 0, 0, &h)) return 1;
    if (s->rational) {
        const double w = guard(h.w);
        if (pt) *pt = {h.x / w, h.y / w, h.z / w};
        if (weight) *weight = w;
    } else {
        if (pt) *pt = {h.x, h.y, h.z};
        if (weight) *weight = 1.0;
    }
    return 0;
}

int deboorDeriv4D(int d, int k, int p, int homogeneous, const void* points, const double* W,
                  const double* t, double x, PT4D* out) {
    // Comes before the span test, so an order above the degree gives zero whatever the span is.
    if (p < d) {
        *out = {0, 0, 0, 0};
        return 0;
    }
    // The caller supplies the span, and just its lower end is checked. The point array must reach
    // index k + 1, so k should come from knotInterval for the same knots.
    if (k - p + 1 < 0) return 1;
    Local local(p + 1);
    if (!local.ok(p + 1)) return 1;
    PT4D* Q = local.data();
    for (int j = 0; j <= p; ++j) {
        const int g = k - p + 1 + j;
        if (homogeneous) {
            Q[j] = static_cast<const PT4D*>(points)[g];
        } else {
            const PT3D& a = static_cast<const PT3D*>(points)[g];
            // Null weights mean 1 for all points. With homogeneous points the weights argument
            // isn't read.
            const double w = W ? W[g] : 1.0;
            Q[j] = {a.x * w, a.y * w, a.z * w, w};
        }
    }
    *out = triangle(Q, p, k, t, x, d);
    return 0;
}

// Returns 0 with the derivative, 1 when the evaluation fails, and 4 when the derivative vanished.
// With 4, out holds the second evaluation, or the first one if code is out of range. uv is a copy,
// so moving it doesn't reach the caller.
int nurbSurfDeriv4D(int code, const NURBSurfaceDataStruct* s, PT2D uv, int du, int dv, PT4D* out) {
    if (!s || !out || surf_deriv(s, uv.u, uv.v, du, dv, out)) return 1;
    if ((du && dv) || derivDepth) return 0;
    // The comparison is negated so that a result that is not a number goes back as it is and
    // starts no second evaluation. The weight component isn't tested.
    if (!(std::fabs(out->x) < 1e-06 && std::fabs(out->y) < 1e-06 && std::fabs(out->z) < 1e-06))
        return 0;
    if (code < 0 || code > 3) return 4;
    // Codes 0 and 1 move the point along u, 2 and 3 along v.
    const bool alongU = code <= 1;
    const double* t = alongU ? s->knotsU : s->knotsV;
    const int* M = alongU ? s->knotMultU : s->knotMultV;
    const int p = alongU ? s->degreeU : s->degreeV, n = alongU ? s->numPointsU : s->numPointsV;
    double& x = alongU ? uv.u : uv.v;
    const int k = knotInterval(x, t, M, p, n, nullptr);
    const double L = std::fabs(t[k + 1] - t[k]);
    // Moves off the edge by a quarter of the span's length: with a span of 0.5, 0 becomes 0.125
    // and 1 becomes 0.875. The tests are exact, so a parameter that isn't exactly 0 or 1 is
    // evaluated again in place.
    if (x == 0.0) x = 0.25 * L;
    if (x == 1.0) x = 1.0 - 0.25 * L;
    derivDepth = 1;
    const int r = surf_deriv(s, uv.u, uv.v, du, dv, out);
    derivDepth = 0;
    return r ? 1 : 4;
}

void normalize3D(PT3D* v) {
    double len = std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
    // A vector shorter than 5e-05 is divided by that value. A zero vector so stays zero, and a
    // tiny one comes out shorter than unit length.
    if (len < zero_divide) len = zero_divide;
    v->x /= len;
    v->y /= len;
    v->z /= len;
}

int greville_abscissae(DomainEdgeStruct* e) {
    const int p = e->degree;
    if (p <= 0) return 2;
    const int m = e->mode == 1 ? 1 : 0;
    // One abscissa for each control point, or two fewer in mode 1, which leaves out both ends.
    // Degree 3 with knots 0 0 0 1 2 2 2 gives 0, 1/3, 1, 5/3, 2, and mode 1 gives the middle
    // three. The knots must be in normal form.
    const int count = m ? e->numKnots - p - 1 : e->numKnots - p + 1;
    // The previous result is freed and the count cleared before anything can fail, so the record
    // stays consistent after a failure. The pointer must therefore be null or come from the kit's
    // allocator.
    std::free(e->abscissae);
    e->abscissae = nullptr;
    e->numAbscissae = 0;
    if (count <= 0) return 0;
    e->abscissae = zalloc<double>(count);
    if (!e->abscissae) return 1;
    for (int i = 0; i < count; ++i) {
        double sum = 0.0;
        // Each abscissa is the mean of p consecutive knots; in mode 1 the window starts one knot
        // later.
        for (int j = 0; j < p; ++j)
            sum += e->knots[m + i + j];
        e->abscissae[i] = sum / p;
    }
    e->numAbscissae = count;
    return 0;
}

void freeDomainEdge(DomainEdgeStruct* e) {
    if (!e) return;
    std::free(e->knots);
    std::free(e->abscissae);
    e->knots = nullptr;
    e->abscissae = nullptr;
    e->numAbscissae = 0;
}

// ---- points along a parameter curve ----

namespace {

// One place seen three ways: the parameter on the curve, the surface parameters there, and the
// point on the surface.
struct Sample {
    double x;
    PT2D uv;
    PT3D pt;
};

double dist(PT3D a, PT3D b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

// Goes from the curve parameter to surface parameters to the surface point. The curve's x and y
// are u and v, and its z is ignored.
int sample_at(const NURBSurfaceDataStruct* s, const NURBCurveData* c, double x, Sample* out) {
    PT3D q;
    if (nurbCurveEval(c->rational, c->degree, c->numPoints, c->points, c->weights, c->knots,
                      c->knotMult, x, &q, nullptr))
        return 1;
    out->x = x;
    out->uv = {q.x, q.y};
    return nurbSurfEval(s, q.x, q.y, &out->pt, nullptr);
}

} // namespace

// Halves the interval between two curve parameters and keeps the end nearer to the target. pa and
// pb must be the surface points at xa and xb, since the first distances come from them. xa may be
// greater than xb.
int surfPtSearch(const NURBSurfaceDataStruct* s, const NURBCurveData* c, double xa, double xb,
                 PT3D pa, PT3D pb, PT3D target, double tol, PT2D* out) {
    // The halving gives up after this many steps, answering the best point met.
    constexpr int kMaxHalvings = 64;
    double da = dist(pa, target), db = dist(pb, target), dprev = 0.0;
    Sample best{};
    double bestD = std::numeric_limits<double>::infinity();
    // Enters an end of the interval as a candidate. It is evaluated again because the caller
    // passes just its point and not its surface parameters. If that evaluation fails the end is
    // skipped, and the search goes on.
    auto consider = [&](double x, double d) {
        if (std::isfinite(d) && d < bestD) {
            Sample sm;
            if (!sample_at(s, c, x, &sm)) {
                best = sm;
                bestD = d;
            }
        }
    };
    consider(xa, da);
    consider(xb, db);
    for (int step = 0; step < kMaxHalvings; ++step) {
        const double xm = 0.5 * (xa + xb);
        Sample m;
        if (sample_at(s, c, xm, &m)) return 1;
        const double d = dist(m.pt, target);
        if (!std::isfinite(d)) break;
        if (d < bestD) {
            best = m;
            bestD = d;
        }
        // The midpoint replaces the farther end: with distances 1 at xa and 3 at xb, xb moves. A
        // tie moves xa.
        if (db > da) {
            xb = xm;
            db = d;
        } else {
            xa = xm;
            da = d;
        }
        // Ends when the midpoint is close enough or when the distance has almost stopped changing.
        // This exit answers the current midpoint; the best point met is used when the loop ends in
        // another way.
        if (d < tol || std::fabs(d - dprev) < tol) {
            *out = m.uv;
            return 0;
        }
        dprev = d;
    }
    // No finite distance was found at all, so out is left unwritten.
    if (!std::isfinite(bestD)) return 1;
    *out = best.uv;
    return 0;
}

// Samples the curve once, then finds the nearest sample for each target and refines it by halving
// towards a neighbour. A failed sampling returns 1 before any parameter is written.
int surfPt2Params(double tol, const NURBSurfaceDataStruct* s, const NURBCurveData* c, int count,
                  const PT3D* points, PT2D* params) {
    if (!s || !c || c->numPoints < c->degree + 1 || c->degree < 1) return 1;
    const double* t = c->knots;
    std::vector<Sample> samples;
    int lastSpan = -1;
    for (int j = c->degree - 1; j <= c->numPoints - 2; ++j)
        if (t[j + 1] > t[j]) lastSpan = j;
    for (int j = c->degree - 1; j <= c->numPoints - 2; ++j) {
        if (!(t[j + 1] > t[j])) continue;
        // A span is cut into 19 steps, and its end is the first sample of the next span, so just
        // the last span adds it. Two spans give 19 + 20 = 39 samples, with the span ends at 0, 19
        // and 38.
        const int count19 = j == lastSpan ? 20 : 19;
        for (int k = 0; k < count19; ++k) {
            Sample sm;
            // Takes the end knot itself for the last sample, so rounding can't push it past the
            // domain.
            const double x = k == 19 ? t[j + 1] : t[j] + k * (t[j + 1] - t[j]) / 19.0;
            if (sample_at(s, c, x, &sm)) return 1;
            samples.push_back(sm);
        }
    }
    const int ns = static_cast<int>(samples.size());
    if (ns == 0) return 1;
    for (int i = 0; i < count; ++i) {
        const PT3D target = points[i];
        int b = 0;
        double bd = dist(samples[0].pt, target);
        // A coarse pass over the span ends alone; the finer passes then look at the 19 samples on
        // either side of the winner. A nearer place farther along the curve can be passed over
        // this way.
        for (int k = 19; k < ns; k += 19) {
            const double d = dist(samples[size_t(k)].pt, target);
            if (d < bd) {
                bd = d;
                b = k;
            }
        }
        // Kept apart from b, which moves during the passes, so that both passes count from the
        // same sample.
        const int centre = b;
        for (int k = 1; k <= 19; ++k) {
            // Wraps around the ends, so on a closed curve the search crosses the seam.
            const int at = (centre + k) % ns;
            const double d = dist(samples[size_t(at)].pt, target);
            if (d < bd) {
                bd = d;
                b = at;
            }
        }
        // With a single span of 20 samples, the forward pass has already reached all the others.
        if (ns > 20) {
            for (int k = 1; k <= 19; ++k) {
                // The remainder of a negative number is negative in C++, hence the added ns:
                // centre 0, k = 1 and 39 samples give 38.
                const int at = ((centre - k) % ns + ns) % ns;
                const double d = dist(samples[size_t(at)].pt, target);
                if (d < bd) {
                    bd = d;
                    b = at;
                }
            }
        }
        // Stored before the refinement, so the nearest sample stands when it is already close
        // enough or when the search fails.
        params[i] = samples[size_t(b)].uv;
        if (bd < tol / 10.0) continue;
        int other = -1;
        if (b > 0 && b < ns - 1) {
            const double dPrev = dist(samples[size_t(b - 1)].pt, target);
            const double dNext = dist(samples[size_t(b + 1)].pt, target);
            // The nearer neighbour is taken as the other end of the interval. Unlike in the passes
            // above there is no wrap here, so the first and the last sample have one neighbour.
            other = dNext < dPrev ? b + 1 : b - 1;
        } else if (b > 0) {
            other = b - 1;
        } else if (b < ns - 1) {
            other = b + 1;
        }
        if (other < 0) continue;
        const Sample& sa = samples[size_t(b)];
        const Sample& sb = samples[size_t(other)];
        PT2D found;
        // Searches with a tenth of the tolerance, the same bound that lets a sample pass
        // unrefined.
        if (!surfPtSearch(s, c, sa.x, sb.x, sa.pt, sb.pt, target, tol / 10.0, &found))
            params[i] = found;
    }
    return 0;
}

// Returns the pointer itself by reference, so that a run can put its own list in place and take it
// out again. Nothing is allocated or freed here, so the list stays the property of whoever set it.
std::vector<double>*& prevInserts() {
    static std::vector<double>* list = nullptr;
    return list;
}
