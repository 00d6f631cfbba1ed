// One correction step of the edge matching: the row next to the matched boundary (tangent
// step) or the one after it (curvature step) rewritten from target derivatives interpolated
// along the boundary by Householder least squares.
#include "model/surfaces/edgematch.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A weight below zero_divide in magnitude, zero and slightly negative ones included, becomes
// +zero_divide so that divisions by it stay finite. A larger negative weight passes through with
// its sign.
double guard(double w) {
    return std::fabs(w) < zero_divide ? zero_divide : w;
}

PT4D add(PT4D a, PT4D b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
PT4D sub(PT4D a, PT4D b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
PT4D scale(PT4D a, double f) {
    return {a.x * f, a.y * f, a.z * f, a.w * f};
}
double dot4(PT4D a, PT4D b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
// x, y, z over the guarded weight, with weight 1.
PT4D projected(PT4D h) {
    const double w = guard(h.w);
    return {h.x / w, h.y / w, h.z / w, 1.0};
}

// Codes 0 and 1 are the edges at the start and end of v, which run along u; 2 and 3 are those at
// the start and end of u, which run along v.
bool along_u(int code) {
    return code == 0 || code == 1;
}
bool at_start(int code) {
    return code == 0 || code == 2;
}
int count_along(int code, const NURBSurfaceDataStruct* s) {
    return along_u(code) ? s->numPointsU : s->numPointsV;
}
int count_across(int code, const NURBSurfaceDataStruct* s) {
    return along_u(code) ? s->numPointsV : s->numPointsU;
}
// The control point k along the boundary in row r counted from it.
void row_index(int code, const NURBSurfaceDataStruct* s, int k, int r, int* i, int* j) {
    // Codes 1 and 3 count back from the last row: with numPointsV 5, row 1 of code 1 is j = 3.
    // Callers can therefore treat row 0 as the boundary whichever edge is matched.
    switch (code) {
    case 0:
        *i = k, *j = r;
        break;
    case 1:
        *i = k, *j = s->numPointsV - 1 - r;
        break;
    case 2:
        *i = r, *j = k;
        break;
    default:
        *i = s->numPointsU - 1 - r, *j = k;
        break;
    }
}

} // namespace

// The new knot copy is allocated before the old edge data is freed, so a failed allocation returns
// 1 with e unchanged.
int loadConnectEdge(int code, const NURBSurfaceDataStruct* s, DomainEdgeStruct* e) {
    const bool u = along_u(code);
    const int K = u ? s->numKnotsU : s->numKnotsV, p = u ? s->degreeU : s->degreeV;
    auto* knots = static_cast<double*>(nurbCalloc(K + 3, sizeof(double)));
    if (!knots) return 1;
    std::memcpy(knots, u ? s->knotsU : s->knotsV, sizeof(double) * size_t(K));
    freeDomainEdge(e);
    e->knots = knots;
    e->numKnots = K;
    e->degree = p;
    // The parameter range runs from knot p - 1 to knot K - p, hence this number of intervals,
    // zero-length ones at repeated knots included. With p = 3 and K = 6 it is 1.
    e->spanCount = K - 2 * p + 1;
    e->mode = 0;
    return 0;
}

void greville2uv(int code, double a, const NURBSurfaceDataStruct* s, PT2D* out) {
    // A direction has points + degree - 1 knots, so its range starts at index degree - 1: for a
    // cubic with knots 0 0 0 1 1 1, indices 2 and 3 give 0 and 1. A code outside 0 to 3 leaves
    // *out as it was.
    const double u0 = s->knotsU[s->degreeU - 1], u1 = s->knotsU[s->numKnotsU - s->degreeU];
    const double v0 = s->knotsV[s->degreeV - 1], v1 = s->knotsV[s->numKnotsV - s->degreeV];
    switch (code) {
    case 0:
        *out = {a, v0};
        break;
    case 1:
        *out = {a, v1};
        break;
    case 2:
        *out = {u0, a};
        break;
    case 3:
        *out = {u1, a};
        break;
    default:
        break;
    }
}

// out needs room for numAbscissae points. The first evaluation that fails ends the loop with 1,
// and the points before it have then been written.
int greville2SurfPt(const DomainEdgeStruct* e, int code, const NURBSurfaceDataStruct* s,
                    PT3D* out) {
    for (int i = 0; i < e->numAbscissae; ++i) {
        PT2D uv{0, 0};
        greville2uv(code, e->abscissae[i], s, &uv);
        if (nurbSurfEval(s, uv.u, uv.v, &out[i], nullptr)) return 1;
    }
    return 0;
}

// Loads the rows in homogeneous form, where the control point formulas for derivatives are linear:
// (2, 0, 0) with weight 0.5 becomes (1, 0, 0, 0.5). ribs[2] is left alone, and the result 1 is not
// a failure code here.
int loadPtTRib(int twoRows, int code, const NURBSurfaceDataStruct* s, PT4D* ribs[3]) {
    const int n = count_along(code, s);
    for (int r = 0; r <= (twoRows == 1 ? 1 : 0); ++r) {
        for (int k = 0; k < n; ++k) {
            int i = 0, j = 0;
            row_index(code, s, k, r, &i, &j);
            const PT3D& p = s->points[i][j];
            const double w = s->weights[i][j];
            ribs[r][k] = {p.x * w, p.y * w, p.z * w, w};
        }
    }
    return 1;
}

// Solves the 2 by 2 normal equations for the s and t that bring s*a + t*b closest to c. For a =
// (1,0,0,0), b = (1,1,0,0) and c = (3,2,0,0) the determinant is 1, giving s = 1 and t = 2.
// Parallel a and b bring the determinant to zero, hence the floor.
void vec2Plane4D(PT4D a, PT4D b, PT4D c, double* s, double* t, PT4D* out) {
    const double aa = dot4(a, a), bb = dot4(b, b), ab = dot4(a, b), ac = dot4(a, c),
                 bc = dot4(b, c);
    double det = aa * bb - ab * ab;
    if (std::fabs(det) < zero_divide) det = zero_divide;
    *s = (bb * ac - ab * bc) / det;
    *t = (aa * bc - ab * ac) / det;
    if (out) *out = add(scale(a, *s), scale(b, *t));
}

// The factors are fitted to differences of projected points, so the fit is made in ordinary space.
// They are then applied to the 4D vectors A and B, so the result carries a weight part too.
void project4D(PT4D P, PT4D A, PT4D B, PT4D X, double* s, double* t, PT4D* out) {
    const PT4D p = projected(P);
    PT4D da = sub(projected(add(P, A)), p), db = sub(projected(add(P, B)), p),
         dx = sub(projected(add(P, X)), p);
    da.w = db.w = dx.w = 0.0;
    vec2Plane4D(da, db, dx, s, t, nullptr);
    *out = add(scale(A, *s), scale(B, *t));
}

// Inverts the end derivative formula. A cubic with knots 0 0 0 1 1 1 has f = 1/3, so row 1 = row 0
// + d/3. At the far end the sign turns, because d follows the growing parameter while row 1 lies
// before the boundary.
void tangDiff2deboor(int code, const NURBSurfaceDataStruct* s, int n, const PT4D* d,
                     PT4D* ribs[3]) {
    const bool u = along_u(code);
    const int p = u ? s->degreeV : s->degreeU, m = count_across(code, s);
    const double* t = u ? s->knotsV : s->knotsU;
    if (p <= 0) return;
    const double f = at_start(code) ? (t[p] - t[0]) / p : (t[m + p - 2] - t[m - 2]) / p;
    const double sign = at_start(code) ? 1.0 : -1.0;
    for (int i = 0; i < n; ++i)
        ribs[1][i] = add(ribs[0][i], scale(d[i], sign * f));
}

// Solves the end second derivative for the third row, so ribs[0] and ribs[1] must be loaded first.
// With cubic knots 0 0 0 1 1 1, c is 1/2 and a1 and a2 are 1/3, giving row 2 = row 1 + e/6 + (row
// 1 - row 0). The sign of e is the same at both ends, since reversing a parameter does not change
// a second derivative.
void secDiff2deboor(int code, const NURBSurfaceDataStruct* s, int n, const PT4D* e, PT4D* ribs[3]) {
    const bool u = along_u(code);
    const int p = u ? s->degreeV : s->degreeU, m = count_across(code, s);
    const double* t = u ? s->knotsV : s->knotsU;
    if (p <= 1) return;
    for (int i = 0; i < n; ++i) {
        const PT4D step = sub(ribs[1][i], ribs[0][i]);
        if (at_start(code)) {
            const double a1 = (t[p] - t[0]) / p, a2 = (t[p + 1] - t[1]) / p;
            const double c = (t[p] - t[1]) / (p - 1);
            ribs[2][i] = add(add(ribs[1][i], scale(e[i], c * a2)), scale(step, a2 / guard(a1)));
        } else {
            const double a1 = (t[m + p - 3] - t[m - 3]) / p, a2 = (t[m + p - 2] - t[m - 2]) / p;
            const double c = (t[m + p - 3] - t[m - 2]) / (p - 1);
            ribs[2][i] = add(add(ribs[1][i], scale(e[i], c * a1)), scale(step, a1 / guard(a2)));
        }
    }
}

// Returns 1 with nothing written when n or row does not fit the surface. Result 2 reports a weight
// below zero_divide, but the points have been written by then. The rational flag can be raised
// here, not cleared.
int updateSurf(int code, int row, NURBSurfaceDataStruct* s, int n, const PT4D* pts, int rational,
               const int* skip) {
    if (count_along(code, s) != n || row < 0 || row > count_across(code, s) - 1) return 1;
    if (!s->rational && rational == 1) s->rational = 1;
    int result = 0;
    for (int k = 0; k < n; ++k) {
        if (skip && skip[k]) continue;
        double w = pts[k].w;
        if (w < zero_divide) result = 2;
        w = guard(w);
        int i = 0, j = 0;
        row_index(code, s, k, row, &i, &j);
        s->points[i][j] = {pts[k].x / w, pts[k].y / w, pts[k].z / w};
        s->weights[i][j] = w;
    }
    return result;
}

// Row j holds the n basis functions at abscissa j, so the matrix times the control values gives
// the curve at the abscissae.
void bsplInterpMatrix(int n, const double* abscissae, const double* knots, int numKnots, int degree,
                      double** m) {
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            m[j][i] = bsplBasisEval(degree, numKnots, i, knots, abscissae[j], numKnots - degree);
}

namespace {
// A failure part way frees the rows made so far, so the caller gets a complete zeroed matrix or
// null.
double** rows_of(int rows, int cols) {
    auto** a = static_cast<double**>(nurbCalloc(rows, sizeof(double*)));
    if (!a) return nullptr;
    for (int i = 0; i < rows; ++i) {
        a[i] = static_cast<double*>(nurbCalloc(cols, sizeof(double)));
        if (!a[i]) {
            for (int k = 0; k < i; ++k)
                std::free(a[k]);
            std::free(a);
            return nullptr;
        }
    }
    return a;
}
void free_rows(double** a, int rows) {
    if (!a) return;
    for (int i = 0; i < rows; ++i)
        std::free(a[i]);
    std::free(a);
}
} // namespace

int linearSysAlloc(int m, int n, int k, double*** A, double*** B, double*** X) {
    *A = rows_of(m, n);
    *B = rows_of(m, k);
    *X = rows_of(n, k);
    if (*A && *B && *X) return 0;
    linearSysFree(m, n, *A, *B, *X);
    *A = *B = *X = nullptr;
    return 1;
}

// m and n must be the values given to linearSysAlloc, because the matrices do not store their row
// counts.
void linearSysFree(int m, int n, double** A, double** B, double** X) {
    free_rows(A, m);
    free_rows(B, m);
    free_rows(X, n);
}

// Makes A upper triangular in place and applies the same reflections to B. A column (3, 4) has s2
// = 25, sigma = -5, reflection vector (8, 4) and den = 40; its own tau would be 40, which turns it
// into (-5, 0).
void houseHolder(int m, int n, double** A, double** B, int k) {
    for (int i = 0; i < n && i < m; ++i) {
        double s2 = 0.0;
        for (int j = i; j < m; ++j)
            if (std::fabs(A[j][i]) > 5e-07) s2 += A[j][i] * A[j][i];
        const double a = A[i][i];
        // sigma takes the sign opposite to a, so that a - sigma adds magnitudes and does not
        // cancel digits.
        const double sigma = a >= 0.0 ? -std::sqrt(s2) : std::sqrt(s2);
        const double den = s2 - a * sigma;
        const double g = std::fabs(den) < 5e-06 ? 1.0 / 5e-06 : 1.0 / den;
        // Column i holds the reflection vector while the later columns and B are updated, so sigma
        // and the zeros may be stored in it after both loops, not before.
        A[i][i] = a - sigma;
        for (int c = i + 1; c < n; ++c) {
            double tau = 0.0;
            for (int j = i; j < m; ++j)
                tau += A[j][i] * A[j][c];
            for (int j = i; j < m; ++j)
                A[j][c] -= A[j][i] * g * tau;
        }
        for (int c = 0; c < k; ++c) {
            double tau = 0.0;
            for (int j = i; j < m; ++j)
                tau += A[j][i] * B[j][c];
            for (int j = i; j < m; ++j)
                B[j][c] -= A[j][i] * g * tau;
        }
        A[i][i] = sigma;
        for (int j = i + 1; j < m; ++j)
            A[j][i] = 0.0;
    }
}

// The pivot test is a negated >= so that a NaN pivot is refused as well.
int backSub(int n, double** R, double** B, double** X, int k) {
    // Every pivot is checked before anything is written: a tiny one anywhere would make the
    // solution infinite.
    for (int j = 0; j < n; ++j)
        if (!(std::fabs(R[j][j]) >= zero_divide)) return 1;
    for (int c = 0; c < k; ++c) {
        for (int j = n - 1; j >= 0; --j) {
            double sum = B[j][c];
            for (int l = j + 1; l < n; ++l)
                sum -= R[j][l] * X[l][c];
            X[j][c] = sum / R[j][j];
        }
    }
    return 0;
}

namespace {

// The shared body of the tangent (order 1) and curvature (order 2) steps.
int correct(int order, double tol, int code, int first, DomainEdgeStruct* e,
            NURBSurfaceDataStruct* s, const NURBSurfaceDataStruct* r, const NURBCurveData* cr) {
    // With first equal to 1 the knots and abscissae in e are used as they stand and must already
    // fit s. Otherwise they are rebuilt from its current knots.
    if (first != 1) {
        if (loadConnectEdge(code, s, e)) return 1;
        if (const int g = greville_abscissae(e)) return g;
    }
    const int n = e->numAbscissae;
    // The system below is square, so it needs one abscissa for each control point along the edge.
    if (n <= 0 || n != count_along(code, s)) return 1;
    std::vector<PT3D> pts(static_cast<size_t>(n));
    std::vector<PT2D> onR(static_cast<size_t>(n));
    if (greville2SurfPt(e, code, s, pts.data())) return 1;
    // Locates the samples of the edge of s on r, so that the derivatives combined below are taken
    // at matching places.
    if (surfPt2Params(tol, r, cr, n, pts.data(), onR.data())) return 1;
    std::vector<PT4D> rib0(static_cast<size_t>(n)), rib1(static_cast<size_t>(n)),
        rib2(static_cast<size_t>(n)), targets(static_cast<size_t>(n)),
        solution(static_cast<size_t>(n));
    PT4D* ribs[3] = {rib0.data(), rib1.data(), rib2.data()};
    loadPtTRib(order == 2 ? 1 : 0, code, s, ribs);
    // The third row as it is, so that a step that cannot change it (degree 1 across) keeps it.
    if (order == 2 && count_across(code, s) >= 3) {
        for (int k = 0; k < n; ++k) {
            int i = 0, j = 0;
            row_index(code, s, k, 2, &i, &j);
            const PT3D& p = s->points[i][j];
            const double w = s->weights[i][j];
            rib2[size_t(k)] = {p.x * w, p.y * w, p.z * w, w};
        }
    }
    const int du = along_u(code) ? 0 : 1, dv = along_u(code) ? 1 : 0;
    // True means failure, which lets the calls below be chained with ||.
    auto deriv = [&](const NURBSurfaceDataStruct* on, PT2D uv, int a, int b, PT4D* out) {
        return nurbSurfDeriv4D(code, on, uv, a, b, out) == 1;
    };
    for (int i = 0; i < n; ++i) {
        PT2D uv{0, 0};
        greville2uv(code, e->abscissae[i], s, &uv);
        PT4D Ru, Rv, Q, X;
        if (deriv(r, onR[size_t(i)], 1, 0, &Ru) || deriv(r, onR[size_t(i)], 0, 1, &Rv) ||
            deriv(s, uv, 0, 0, &Q) || deriv(s, uv, du, dv, &X))
            return 1;
        double a = 0, b = 0;
        if (order == 1) {
            project4D(Q, Ru, Rv, X, &a, &b, &targets[size_t(i)]);
        } else {
            PT4D Ruu, Ruv, Rvv;
            if (deriv(r, onR[size_t(i)], 2, 0, &Ruu) || deriv(r, onR[size_t(i)], 1, 1, &Ruv) ||
                deriv(r, onR[size_t(i)], 0, 2, &Rvv))
                return 1;
            // a and b give the direction in r's parameters in which s crosses the edge; the target
            // is r's second derivative that way. With a = 0.5 and b = 2 it is 0.25 Ruu + 2 Ruv + 4
            // Rvv.
            vec2Plane4D(Ru, Rv, X, &a, &b, nullptr);
            targets[size_t(i)] =
                add(add(scale(Ruu, a * a), scale(Ruv, 2 * a * b)), scale(Rvv, b * b));
        }
    }
    double **A = nullptr, **B = nullptr, **Xs = nullptr;
    if (linearSysAlloc(n, n, 4, &A, &B, &Xs)) return 1;
    bsplInterpMatrix(n, e->abscissae, e->knots, e->numKnots, e->degree, A);
    for (int i = 0; i < n; ++i) {
        const PT4D& t = targets[size_t(i)];
        B[i][0] = t.x, B[i][1] = t.y, B[i][2] = t.z, B[i][3] = t.w;
    }
    houseHolder(n, n, A, B, 4);
    const int singular = backSub(n, A, B, Xs, 4);
    for (int i = 0; i < n && !singular; ++i)
        solution[size_t(i)] = {Xs[i][0], Xs[i][1], Xs[i][2], Xs[i][3]};
    linearSysFree(n, n, A, B, Xs);
    // s has not been written yet, so a singular system leaves its control points unchanged.
    if (singular) return 3;
    int written;
    if (order == 1) {
        tangDiff2deboor(code, s, n, solution.data(), ribs);
        written = updateSurf(code, 1, s, n, rib1.data(), r->rational, nullptr);
    } else {
        secDiff2deboor(code, s, n, solution.data(), ribs);
        written = updateSurf(code, 2, s, n, rib2.data(), r->rational, nullptr);
    }
    if (written == 1) return 1;
    // The row has already been rewritten when 4 is returned.
    return written == 2 ? 4 : 0;
}

} // namespace

int correctG1(double tol, int code, int first, DomainEdgeStruct* e, NURBSurfaceDataStruct* s,
              const NURBSurfaceDataStruct* r, const NURBCurveData* cr) {
    return correct(1, tol, code, first, e, s, r, cr);
}

int correctG2(double tol, int code, int first, DomainEdgeStruct* e, NURBSurfaceDataStruct* s,
              const NURBSurfaceDataStruct* r, const NURBCurveData* cr) {
    return correct(2, tol, code, first, e, s, r, cr);
}
