#include "model/geometry/polygon.h"

#include "foundation/geometry/geomu.h"
#include "foundation/geometry/geomu_alloc.h"
#include "foundation/geometry/mat.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/geometry/v3.h"
#include "model/geometry/v3view.h"
#include "model/views/view.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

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

// (c - a) against (b - a) in the plane of work: positive when c lies on the positive side of
// the directed line a -> b (V3LineHalfPlane's measure).
double Side(Pt3D const& a, Pt3D const& b, Pt3D const& c, short drop) {
    return (U(c, drop) - U(a, drop)) * (V(b, drop) - V(a, drop)) -
           (U(b, drop) - U(a, drop)) * (V(c, drop) - V(a, drop));
}

// Ear clipping over a polygon whose corners turn the positive way in the plane of work. Only a
// corner that is not convex can lie in an ear (or on its sides), and clipping an ear only ever
// makes its neighbours more convex; so those corners are bucketed once in a grid over the
// polygon's box, and an ear is tested against the few of them near it.
class Triangulator {
public:
    Triangulator(Pt3D const* pts, long n, short drop, FacetStruct* facets, long capacity)
        : pts_(pts), n_(n), drop_(drop), facets_(facets), capacity_(capacity),
          prev_(static_cast<size_t>(n)), next_(static_cast<size_t>(n)),
          blocking_(static_cast<size_t>(n), 0), listAt_(static_cast<size_t>(n), -1) {}

    long Count() const { return count_; }

    void Run() {
        for (long i = 0; i < n_; ++i) {
            prev_[i] = i > 0 ? i - 1 : n_ - 1;
            next_[i] = i + 1 < n_ ? i + 1 : 0;
        }
        for (long i = 0; i < n_; ++i)
            if (!Convex(i)) AddBlocking(i);
        BuildGrid();

        // Forward from the corner after the first, so that a convex polygon becomes the fan
        // about its first corner; after each ear the walk goes on with the next corner.
        long remaining = n_;
        long v = n_ > 1 ? 1 : 0;
        for (long misses = 0; remaining > 3 && misses < remaining;) {
            if (IsEar(v)) {
                const long p = prev_[v], q = next_[v];
                AddEar(p, v, q);
                next_[p] = q;
                prev_[q] = p;
                DropBlocking(v);
                if (blocking_[p] && Convex(p)) DropBlocking(p);
                if (blocking_[q] && Convex(q)) DropBlocking(q);
                --remaining;
                misses = 0;
                v = q;
            } else {
                ++misses;
                v = next_[v];
            }
        }
        if (remaining == 3 && IsEar(v)) AddEar(prev_[v], v, next_[v]);
    }

private:
    bool Convex(long i) const { return Side(pts_[prev_[i]], pts_[i], pts_[next_[i]], drop_) > 0.0; }

    void AddBlocking(long i) {
        blocking_[i] = 1;
        listAt_[i] = static_cast<long>(list_.size());
        list_.push_back(i);
    }
    void DropBlocking(long i) {
        if (!blocking_[i]) return;
        blocking_[i] = 0;
        const long at = listAt_[i], last = list_.back();
        list_[at] = last;
        listAt_[last] = at;
        list_.pop_back();
        listAt_[i] = -1;
    }

    // Square cells about twice as wide as the polygon's sides are long, so that a cell holds
    // few corners even where the outline runs through a small part of its box: the blocking
    // corners sorted by cell, row by row (only the cells that hold one take room).
    void BuildGrid() {
        if (list_.empty()) return;
        lo_[0] = hi_[0] = U(pts_[0], drop_);
        lo_[1] = hi_[1] = V(pts_[0], drop_);
        double perimeter = 0.0;
        for (long i = 0; i < n_; ++i) {
            lo_[0] = std::min(lo_[0], U(pts_[i], drop_));
            hi_[0] = std::max(hi_[0], U(pts_[i], drop_));
            lo_[1] = std::min(lo_[1], V(pts_[i], drop_));
            hi_[1] = std::max(hi_[1], V(pts_[i], drop_));
            perimeter += std::hypot(U(pts_[next_[i]], drop_) - U(pts_[i], drop_),
                                    V(pts_[next_[i]], drop_) - V(pts_[i], drop_));
        }
        const double extent = std::max(hi_[0] - lo_[0], hi_[1] - lo_[1]);
        double cell = 2.0 * perimeter / static_cast<double>(n_);
        // At most 2^20 cells a side, so that a cell's row and column make one key.
        cell = std::max(cell, extent / static_cast<double>(kMaxSide));
        scale_ = cell > 0.0 && std::isfinite(cell) ? 1.0 / cell : 0.0;
        cells_.clear();
        cells_.reserve(list_.size());
        for (long i : list_)
            cells_.push_back({Key(Row(pts_[i]), Column(pts_[i])), i});
        std::sort(cells_.begin(), cells_.end());
    }
    static constexpr long kMaxSide = 1L << 20;
    long Index(double x, double lo) const {
        const double c = (x - lo) * scale_;
        if (!(c > 0.0)) return 0; // also NaN
        return c >= static_cast<double>(kMaxSide - 1) ? kMaxSide - 1 : static_cast<long>(c);
    }
    long Column(Pt3D const& p) const { return Index(U(p, drop_), lo_[0]); }
    long Row(Pt3D const& p) const { return Index(V(p, drop_), lo_[1]); }
    static long Key(long row, long column) { return row * kMaxSide + column; }

    // Whether corner w keeps the ear (p, v, q) from being cut: a corner inside it or on one
    // of its sides (a side through a corner would leave that corner's facets to overlap it).
    // Corners at the ear's own points do not count.
    bool Blocks(long w, long p, long v, long q, Pt3D* tri) const {
        if (w == p || w == v || w == q || !blocking_[w]) return false;
        Pt3D const& c = pts_[w];
        // Clearly outside a side in the plane of work (twice the triangle test's area
        // tolerance; the plane shows areas no larger than they are): not in the triangle.
        constexpr double kOutside = -2e-4;
        if (Side(tri[0], tri[1], c, drop_) < kOutside ||
            Side(tri[1], tri[2], c, drop_) < kOutside || Side(tri[2], tri[0], c, drop_) < kOutside)
            return false;
        if (Coincide(c, tri[0]) || Coincide(c, tri[1]) || Coincide(c, tri[2])) return false;
        return GEOMU_PtInTriangle(c, tri) != 0;
    }

    bool IsEar(long v) const {
        const long p = prev_[v], q = next_[v];
        if (p == q) return false;
        Pt3D const &a = pts_[p], &b = pts_[v], &c = pts_[q];
        if (!(Side(a, b, c, drop_) > 0.0) || TriArea3(a, b, c) < 0.001) return false;
        if (list_.empty()) return true;
        Pt3D tri[3] = {a, b, c};
        // A corner counts as on a side within the triangle test's area tolerance: the box is
        // widened by the distance that tolerance allows at the shortest side.
        const double shortest = std::min({(a - b).length(), (b - c).length(), (c - a).length()});
        const double margin = std::min(2e-4 / std::max(shortest, 1e-12), 1.0 / scale_);
        const double u0 = std::min({U(a, drop_), U(b, drop_), U(c, drop_)}) - margin;
        const double u1 = std::max({U(a, drop_), U(b, drop_), U(c, drop_)}) + margin;
        const double v0 = std::min({V(a, drop_), V(b, drop_), V(c, drop_)}) - margin;
        const double v1 = std::max({V(a, drop_), V(b, drop_), V(c, drop_)}) + margin;
        const long c0 = Index(u0, lo_[0]), c1 = Index(u1, lo_[0]);
        const long r0 = Index(v0, lo_[1]), r1 = Index(v1, lo_[1]);
        // Each row of cells costs a search: for a tall ear the list itself is cheaper.
        if ((r1 - r0 + 1) * 8 > static_cast<long>(list_.size())) {
            for (long w : list_)
                if (Blocks(w, p, v, q, tri)) return false;
            return true;
        }
        for (long r = r0; r <= r1; ++r) {
            const long last = Key(r, c1);
            auto it = std::lower_bound(cells_.begin(), cells_.end(),
                                       std::pair<long, long>(Key(r, c0), -1));
            for (; it != cells_.end() && it->first <= last; ++it)
                if (Blocks(it->second, p, v, q, tri)) return false;
        }
        return true;
    }

    // The ear as a facet that starts with a side of the polygon where it has one.
    void AddEar(long p, long v, long q) {
        auto boundary = [this](long a, long b) { return b == (a + 1 < n_ ? a + 1 : 0); };
        if (boundary(p, v))
            AddFacet(p, v, q);
        else if (boundary(v, q))
            AddFacet(v, q, p);
        else if (boundary(q, p))
            AddFacet(q, p, v);
        else
            AddFacet(p, v, q);
    }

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

    Pt3D const* pts_;
    long n_;
    short drop_;
    FacetStruct* facets_;
    long capacity_;
    long count_ = 0;
    std::vector<long> prev_, next_;
    std::vector<unsigned char> blocking_; // not convex: may lie in an ear
    std::vector<long> listAt_;            // the corner's place in list_, or -1
    std::vector<long> list_;              // the blocking corners
    double lo_[2] = {0, 0}, hi_[2] = {0, 0}, scale_ = 0.0;
    std::vector<std::pair<long, long>> cells_; // (cell key, corner), sorted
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

    try {
        Triangulator t(work, n, drop, out, capacity);
        t.Run();
        *count = t.Count();
    } catch (std::bad_alloc const&) {
        SafeFree(reinterpret_cast<long*>(out));
        *facets = nullptr;
        *count = 0;
        return 0;
    }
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
