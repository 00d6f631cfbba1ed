#include "modeling/math/polygon.h"

#include "modeling/display/view.h"
#include "modeling/math/geomu.h"
#include "modeling/math/geomu_alloc.h"
#include "modeling/math/mat.h"
#include "modeling/math/matrix4.h"
#include "modeling/math/v3.h"
#include "modeling/math/v3view.h"

#include <algorithm>
#include <cmath>

namespace {

const Pt3D kZ(0, 0, 1);

bool Coincide(Pt3D const& a, Pt3D const& b) {
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 &&
           std::fabs(a.z - b.z) < 1e-6;
}

double TriArea3(Pt3D const& a, Pt3D const& b, Pt3D const& c) {
    Pt3D t[3] = {a, b, c};
    return GEOMU_TriArea(t);
}

double U(Pt3D const& p, short drop) {
    return drop == 1 ? p.y : p.x;
}

double V(Pt3D const& p, short drop) {
    return drop == 3 ? p.y : p.z;
}

// Twice the signed area of the closed list in the plane of work: negative when the list turns
// the way the triangulation walks (every corner on the positive side of the edges).
double WorkPlaneArea2(Pt3D const* pts, long n, short drop) {
    double s = 0.0;
    for (long i = 0; i < n; ++i) {
        Pt3D const& a = pts[i];
        Pt3D const& b = pts[(i + 1) % n];
        s += U(a, drop) * V(b, drop) - U(b, drop) * V(a, drop);
    }
    return s;
}

// Ear search over a polygon whose corners turn the positive way in the plane of work.
class Triangulator {
public:
    Triangulator(Pt3D const* pts, long n, short drop, FacetStruct* facets, long capacity)
        : pts_(pts), n_(n), drop_(drop), facets_(facets), capacity_(capacity) {}

    long Count() const { return count_; }

    void Run() {
        // Along the boundary: an ear on every edge that has one.
        for (long i = 0; i < n_ - 1;) {
            long k;
            if (FindFacet(i, i + 1, &k)) {
                AddFacet(i, i + 1, k);
                i += (k == i + 2) ? 2 : 1; // the ear's next edge is already covered
            } else {
                ++i;
            }
        }
        // Fill across the first-to-last diagonals of the facets of the previous pass until
        // nothing is added.
        long from = 0;
        for (long to = count_; to > from; to = count_) {
            for (long idx = from; idx < to; ++idx)
                FillAcross(facets_[idx].vertex[0], facets_[idx].vertex[2]);
            from = to;
        }
        // Those diagonals alone can leave a pocket between two facets unfilled (in U- and
        // comb-shaped polygons): then every side of every facet is tried, until nothing is
        // added. Where the first passes filled the polygon, this adds nothing.
        for (long before = -1; before != count_;) {
            before = count_;
            for (long idx = 0; idx < count_; ++idx) {
                const int32_t* v = facets_[idx].vertex;
                long a = v[0], b = v[1], c = v[2];
                FillAcross(b, a);
                FillAcross(c, b);
                FillAcross(a, c);
            }
        }
    }

private:
    void AddFacet(long a, long b, long c) {
        if (count_ >= capacity_) return;
        FacetStruct& f = facets_[count_++];
        f.vertex[0] = static_cast<int32_t>(a);
        f.vertex[1] = static_cast<int32_t>(b);
        f.vertex[2] = static_cast<int32_t>(c);
        f.vertex[3] = -1;
        f.normal[0] = f.normal[1] = f.normal[2] = 0;
        f.normal[3] = -1;
        f.faceId = 0;
        f.ray = nullptr;
    }

    // A facet on the positive side of f -> l, when f-l is a diagonal with a facet on its other
    // side only.
    void FillAcross(long f, long l) {
        if (!IsDiagonal(f, l) || EdgeUse(f, l) != 1) return;
        long k;
        if (FindFacet(f, l, &k)) AddFacet(f, l, k);
    }

    // 1 when segment a-b may coexist with segment c-d, 0 when they cross.
    short CheckOneEdge(long a, long b, long c, long d) const {
        if (a == c || b == d || a == d || b == c) return 1;
        if (Coincide(pts_[a], pts_[c]) || Coincide(pts_[a], pts_[d]) ||
            Coincide(pts_[b], pts_[c]) || Coincide(pts_[b], pts_[d]))
            return 1;
        Pt3D q[4] = {pts_[a], pts_[b], pts_[c], pts_[d]};
        Pt3D at;
        double par[2];
        if (!V3Intersect(q, &at, par, drop_, 0, 0.0)) return 1;
        bool inA = par[0] >= 0.001 && par[0] <= 0.999;
        bool inB = par[1] >= 0.001 && par[1] <= 0.999;
        return (inA && inB) ? 0 : 1;
    }

    long Next(long i) const { return i + 1 < n_ ? i + 1 : 0; }
    long Prev(long i) const { return i > 0 ? i - 1 : n_ - 1; }

    // 1 when segment a-b crosses no boundary edge (edges at a or b are skipped). The edge from
    // the last corner back to the first is boundary too: a diagonal across it would fill a
    // notch that the closing edge cuts off.
    short CheckEdges(long a, long b) const {
        for (long j = 0; j < n_; ++j) {
            long k = Next(j);
            if (j == a || j == b || k == a || k == b) continue;
            if (!CheckOneEdge(a, b, j, k)) return 0;
        }
        return 1;
    }

    // 1 when segment a-b crosses no edge of the facets made so far; a facet with the directed
    // edge a -> b ends the walk.
    short CheckFacets(long a, long b) const {
        for (long i = 0; i < count_; ++i) {
            const int32_t* v = facets_[i].vertex;
            if ((v[0] == a && v[1] == b) || (v[1] == a && v[2] == b) || (v[2] == a && v[0] == b))
                return 1;
            if (!CheckOneEdge(a, b, v[0], v[1]) || !CheckOneEdge(a, b, v[1], v[2]) ||
                !CheckOneEdge(a, b, v[2], v[0]))
                return 0;
        }
        return 1;
    }

    bool HasFacet(long a, long b, long c) const {
        for (long i = 0; i < count_; ++i) {
            const int32_t* v = facets_[i].vertex;
            bool hasA = v[0] == a || v[1] == a || v[2] == a;
            bool hasB = v[0] == b || v[1] == b || v[2] == b;
            bool hasC = v[0] == c || v[1] == c || v[2] == c;
            if (hasA && hasB && hasC) return true;
        }
        return false;
    }

    // Whether another corner lies inside the triangle or on one of its sides. A side through
    // a corner would leave that corner's facets to overlap this one later.
    bool PointInside(long a, long b, long c) const {
        Pt3D tri[3] = {pts_[a], pts_[b], pts_[c]};
        for (long j = 0; j < n_; ++j) {
            if (j == a || j == b || j == c) continue;
            if (Coincide(pts_[j], tri[0]) || Coincide(pts_[j], tri[1]) || Coincide(pts_[j], tri[2]))
                continue;
            if (GEOMU_PtInTriangle(pts_[j], tri) != 0) return true;
        }
        return false;
    }

    // The third corner of a facet on the directed edge a -> b: the lowest index that passes
    // every test. The tests are pure, so the cheap ones run first.
    bool FindFacet(long a, long b, long* out) const {
        for (long i = 0; i < n_; ++i) {
            if (i == a || i == b) continue;
            if (V3LineHalfPlane(pts_[i], pts_[a], pts_[b], drop_) != 1) continue;
            if (TriArea3(pts_[a], pts_[b], pts_[i]) < 0.001) continue;
            if (HasFacet(a, b, i)) continue;
            if (!CheckEdges(b, i) || !CheckEdges(a, i)) continue;
            if (!CheckFacets(b, i) || !CheckFacets(a, i)) continue;
            if (PointInside(a, b, i)) continue;
            *out = i;
            return true;
        }
        *out = -1;
        return false;
    }

    // Whether f-l can be a diagonal: not a boundary edge, also not through a repeated point.
    bool IsDiagonal(long f, long l) const {
        if (Next(f) == l || Next(l) == f) return false;
        if (Coincide(pts_[f], pts_[Next(l)]) || Coincide(pts_[Next(f)], pts_[l])) return false;
        if (Coincide(pts_[f], pts_[Prev(l)]) || Coincide(pts_[l], pts_[Prev(f)])) return false;
        return true;
    }

    // The number of facets with the edge f-l, either way round.
    int EdgeUse(long f, long l) const {
        int uses = 0;
        for (long i = 0; i < count_; ++i) {
            const int32_t* v = facets_[i].vertex;
            for (int e = 0; e < 3; ++e) {
                long p = v[e], q = v[(e + 1) % 3];
                if ((p == f && q == l) || (p == l && q == f)) {
                    ++uses;
                    break;
                }
            }
        }
        return uses;
    }

    Pt3D const* pts_;
    long n_;
    short drop_;
    FacetStruct* facets_;
    long capacity_;
    long count_ = 0;
};

// Area and moments of the trapezoid between the edge p0-p1 and the x axis: the rectangle of
// height y0 plus the triangle above it.
void Area2Pt(Pt3D const& p0, Pt3D const& p1, double* area, double* mx, double* my) {
    double dx = p1.x - p0.x;
    double rect = dx * p0.y;
    double tri = dx * (p1.y - p0.y) / 2.0;
    *area += rect + tri;
    *mx += rect * (p0.x + dx / 2.0) + tri * (p0.x + 2.0 * dx / 3.0);
    *my += rect * (p0.y / 2.0) + tri * (p0.y + (p1.y - p0.y) / 3.0);
}

} // namespace

short GEOMU_PolygonToFacets(Pt3D* pts, long n, Pt3D const& normal, FacetStruct** facets,
                            long* count) {
    *facets = nullptr;
    *count = 0;
    long capacity = n > 0 ? 4 * n : 0;
    FacetStruct* out = GEOMU_AllocArray<FacetStruct>(capacity, SAFE_TAG_BLOCK);
    if (!out) return 0;
    *facets = out;
    if (!pts || n < 3) return 1;

    // The boundary is closed by the edge from the last corner to the first; a list that
    // repeats its first point at the end already holds that edge, and the repeated point
    // takes no part (an ear on it would lie over the facets of the first corner).
    if (Coincide(pts[n - 1], pts[0])) --n;
    if (n < 3) return 1;

    const short drop = V3CalcDrop(normal);
    // The ear search needs the corners turning one way; a list that runs the other way is
    // triangulated reversed and its indices are mapped back.
    const bool reversed = WorkPlaneArea2(pts, n, drop) > 0.0;
    GeomuWorkArray<Pt3D> copy(reversed ? n : 0);
    const Pt3D* work = pts;
    if (reversed) {
        if (!copy) {
            SafeFree(reinterpret_cast<long*>(out));
            *facets = nullptr;
            return 0;
        }
        std::reverse_copy(pts, pts + n, copy.get());
        work = copy.get();
    }

    Triangulator t(work, n, drop, out, capacity);
    t.Run();
    *count = t.Count();
    if (reversed) {
        for (long i = 0; i < *count; ++i)
            for (int c = 0; c < 3; ++c)
                out[i].vertex[c] = static_cast<int32_t>(n - 1 - out[i].vertex[c]);
    }
    return 1;
}

double GEOMU_TriArea(Pt3D* tri) {
    return ((tri[0] - tri[1]) ^ (tri[2] - tri[1])).length() / 2.0;
}

double GEOMU_TriArea2D(Pt3D* tri) {
    return ((tri[0].x - tri[1].x) * (tri[2].y - tri[1].y) -
            (tri[0].y - tri[1].y) * (tri[2].x - tri[1].x)) /
           2.0;
}

short GEOMU_PtInTriangle(Pt3D const& p, Pt3D* tri) {
    const double tol = 1e-4;
    double area = GEOMU_TriArea(tri);
    if (area < tol) return 0;
    double sub[3] = {TriArea3(tri[0], tri[1], p), TriArea3(tri[1], tri[2], p),
                     TriArea3(tri[2], tri[0], p)};
    for (int e = 0; e < 3; ++e) {
        if (sub[e] < tol) {
            Pt3D foot;
            double t = V3ProjPtToLine(p, tri[e], tri[(e + 1) % 3], &foot);
            return (t > 0.0 && t < 1.0) ? 2 : 0;
        }
    }
    return (sub[0] + sub[1] + sub[2] - area < tol) ? 1 : 0;
}

short GEOMU_PtInTriangle2D(Pt3D const& p, Pt3D* tri) {
    const double tol = 1e-6;
    double minX = std::min({tri[0].x, tri[1].x, tri[2].x});
    double maxX = std::max({tri[0].x, tri[1].x, tri[2].x});
    double minY = std::min({tri[0].y, tri[1].y, tri[2].y});
    double maxY = std::max({tri[0].y, tri[1].y, tri[2].y});
    if (p.x < minX - tol || p.y < minY - tol || p.x > maxX + tol || p.y > maxY + tol) return 0;
    double area = std::fabs(GEOMU_TriArea2D(tri));
    if (area < 1e-8) return 0;
    double sub[3];
    for (int e = 0; e < 3; ++e) {
        Pt3D t[3] = {tri[e], tri[(e + 1) % 3], p};
        sub[e] = std::fabs(GEOMU_TriArea2D(t));
    }
    for (int e = 0; e < 3; ++e) {
        if (sub[e] < tol) {
            Pt3D a(tri[e].x, tri[e].y, 0), b(tri[(e + 1) % 3].x, tri[(e + 1) % 3].y, 0);
            Pt3D foot;
            double t = V3ProjPtToLine(Pt3D(p.x, p.y, 0), a, b, &foot);
            return (t > -tol && t < 1.000001) ? 2 : 0;
        }
    }
    return (sub[0] + sub[1] + sub[2] - area < tol) ? 1 : 0;
}

short GEOMU_PtInPolygon(Pt3D p, Pt3D* normal, Pt3D* pts, long n) {
    if (!pts || n < 1) return 0;
    GeomuWorkArray<Pt3D> w(n);
    if (!w) return 0;
    std::copy(pts, pts + n, w.get());
    if (normal) {
        Matrix4 m(*normal, kZ);
        MAT_MultPts(n, w.get(), m);
        MAT_MultPts(1, &p, m);
    } else if (curview) {
        curview->ModToView(n, w.get(), 0);
        curview->ModToView(1, &p, 0);
    }

    double minX = w[0].x, maxX = w[0].x, minY = w[0].y, maxY = w[0].y;
    for (long i = 1; i < n; ++i) {
        minX = std::min(minX, w[i].x);
        maxX = std::max(maxX, w[i].x);
        minY = std::min(minY, w[i].y);
        maxY = std::max(maxY, w[i].y);
    }
    if (p.x < minX || p.x > maxX || p.y < minY || p.y > maxY) return 0;

    const Pt3D end(p.x + 3.0 * (maxX - minX), p.y, p.z);
    // A ray through a corner meets both edges there: a crossing point met again is not
    // counted twice. The first ten are kept for that comparison.
    Pt3D kept[10];
    int nKept = 0;
    long crossings = 0;
    for (long i = 0; i < n; ++i) {
        Pt3D q[4] = {w[i], w[(i + 1) % n], p, end};
        Pt3D at;
        if (!V3Intersect(q, &at, nullptr, 3, 0, 0.0)) continue;
        bool seen = false;
        for (int k = 0; k < nKept && !seen; ++k)
            seen = Coincide(kept[k], at);
        if (seen) continue;
        if (nKept < 10) kept[nKept++] = at;
        ++crossings;
    }
    return (crossings & 1) ? 1 : 0;
}

double GEOMU_CalcAreaCG(Pt3D* pts, Pt3D* normal, long n, Pt3D* cg) {
    if (!pts || n < 1) return 0.0;
    Pt3D nrm;
    if (normal)
        nrm = *normal;
    else if (!GEOMU_NormFromPts(pts, n, &nrm))
        return 0.0;
    GeomuWorkArray<Pt3D> w(n);
    if (!w) return 0.0;
    std::copy(pts, pts + n, w.get());
    MAT_MultPts(n, w.get(), Matrix4(nrm, kZ));

    double area = 0.0, mx = 0.0, my = 0.0;
    for (long i = 0; i + 1 < n; ++i)
        Area2Pt(w[i], w[i + 1], &area, &mx, &my);
    if (V3Dist2Pts(w[n - 1], w[0]) > 0.001) Area2Pt(w[n - 1], w[0], &area, &mx, &my);

    if (cg) {
        if (std::fabs(area) <= 0.001) {
            *cg = pts[0];
        } else {
            Pt3D c(mx / area, my / area, w[0].z);
            MAT_MultPts(1, &c, Matrix4(kZ, nrm));
            *cg = c;
        }
    }
    return area;
}

void GEOMU_OrderPoints(long n, Pt3D* pts, short positive) {
    if (!pts || n < 2) return;
    // The list's own normal follows its turning sense, so the area about it would have nearly
    // always the same sign. Measured about the normal turned to the positive side of its
    // dominant coordinate, the sign tells the two orientations apart in any plane.
    Pt3D nrm;
    double area = 0.0;
    if (GEOMU_NormFromPts(pts, n, &nrm)) {
        short drop = V3CalcDrop(nrm);
        double dominant = drop == 1 ? nrm.x : (drop == 2 ? nrm.y : nrm.z);
        if (dominant < 0.0) nrm.negate();
        Pt3D cg;
        area = GEOMU_CalcAreaCG(pts, &nrm, n, &cg);
    }
    if ((positive && area > 0.0) || (!positive && area < 0.0)) return;
    std::reverse(pts, pts + n);
}

short GEOMU_PolyAddHole(long nOuter, Pt3D* outer, long nHole, Pt3D* hole, long* nOut, Pt3D** out) {
    if (!outer || !hole || !nOut || !out || nOuter < 3 || nHole < 3) return 0;
    Pt3D* merged = GEOMU_AllocArray<Pt3D>(nOuter + nHole + 9, SAFE_TAG_BLOCK);
    if (!merged) return 0;

    GEOMU_OrderPoints(nOuter, outer, 1);
    GEOMU_OrderPoints(nHole, hole, 0);

    // The bridge: the hole point nearest to the inside of an outer edge.
    double best = 1e12;
    Pt3D bridge = outer[0];
    long k = 0, j = 0;
    bool found = false;
    for (long h = 0; h < nHole - 1; ++h) {
        for (long e = 0; e < nOuter - 1; ++e) {
            Pt3D foot;
            double t = V3ProjPtToLine(hole[h], outer[e], outer[e + 1], &foot);
            if (t < 0.0 || t > 1.0) continue;
            double d = V3Dist2Pts(hole[h], foot);
            if (d < best) {
                best = d;
                bridge = foot;
                k = h;
                j = e;
                found = true;
            }
        }
    }
    if (!found) {
        // No hole point faces an edge: bridge from the nearest outer corner instead.
        for (long h = 0; h < nHole - 1; ++h) {
            for (long e = 0; e < nOuter - 1; ++e) {
                double d = V3Dist2Pts(hole[h], outer[e]);
                if (d < best) {
                    best = d;
                    bridge = outer[e];
                    k = h;
                    j = e;
                }
            }
        }
    }

    long m = 0;
    merged[m++] = bridge;
    for (long i = j + 1; i < nOuter; ++i)
        merged[m++] = outer[i];
    for (long i = 1; i <= j; ++i)
        merged[m++] = outer[i];
    merged[m++] = bridge;
    for (long i = k; i < nHole; ++i)
        merged[m++] = hole[i];
    for (long i = 1; i < k; ++i)
        merged[m++] = hole[i];
    merged[m++] = hole[k];
    merged[m++] = bridge;
    *nOut = m;
    *out = merged;
    return 1;
}
