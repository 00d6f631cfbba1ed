// Curvature and draft-angle colours of solids and modeler surfaces over their flattened facets.
#include "display/views/falsecolor.h"

#include "foundation/base/safemalloc.h"
#include "model/entities/surfanal.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surfutil.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

struct V {
    double x, y, z;
};
V Of(DPt3D const& p) {
    return {p.x, p.y, p.z};
}
V Sub(V a, V b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double Dot(V a, V b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// A vector shorter than 1e-12 gives the zero vector instead of a division by almost nothing. A
// degenerate facet therefore has a zero normal, which later yields curvature 0 and draft angle 0
// rather than NaN.
V Unit(V a) {
    const double l = std::sqrt(Dot(a, a));
    return l < 1e-12 ? V{0, 0, 0} : V{a.x / l, a.y / l, a.z / l};
}

// Views into the facet list of one entity; nothing here frees the arrays. The counts of vertices
// and normals are separate because facets index the two arrays independently.
struct Facets {
    FacetStruct* facets = nullptr;
    long nv = 0, nf = 0, nn = 0;
    DPt3D *verts = nullptr, *norms = nullptr;
};

Facets Fetch(EntData* e) {
    Facets f;
    SURFU_GetFacetPtr(e, &f.facets, &f.nv, &f.nf, &f.nn, &f.verts, &f.norms, 2);
    // Facet count 0 is the one sign of an unusable list: loops over the facets then do nothing,
    // and the range and colour functions skip the body.
    if (!f.facets || !f.verts || f.nv <= 0) f.nf = 0;
    return f;
}

// A negative fourth vertex index marks a triangle; otherwise the facet is a quadrilateral.
int Corners(FacetStruct const& f) {
    return f.vertex[3] < 0 ? 3 : 4;
}

bool Valid(Facets const& f, FacetStruct const& facet, int c) {
    return facet.vertex[c] >= 0 && facet.vertex[c] < f.nv;
}

// The corner's normal, or the facet's plane normal when the list carries none.
V CornerNormal(Facets const& f, FacetStruct const& facet, int c) {
    const int32_t n = facet.normal[c];
    if (f.norms && n >= 0 && n < f.nn) return Unit(Of(f.norms[n]));
    const V a = Of(f.verts[facet.vertex[0]]), b = Of(f.verts[facet.vertex[1]]),
            d = Of(f.verts[facet.vertex[2]]);
    // The cross product of the two edges leaving vertex 0, so the side this normal points to
    // follows the facet's vertex order.
    const V u = Sub(b, a), w = Sub(d, a);
    return Unit({u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x});
}

RGB8* ZeroedColours(long count) {
    auto* p = reinterpret_cast<RGB8*>(SafeMalloc(count * long(sizeof(RGB8)), SAFE_TAG_BLOCK));
    if (p) std::memset(static_cast<void*>(p), 0, size_t(count) * sizeof(RGB8));
    return p;
}

} // namespace

// One shared instance, made on first use. Whoever installs a curvature function writes it through
// this reference; while none is set, curvatures are estimated from the facets.
RND_FalseColorServices& RND_FalseColorHooks() {
    static RND_FalseColorServices hooks;
    return hooks;
}

// The result points into the entity itself, so it lives no longer than the entity. Null means the
// type carries no analysis data, and callers skip such an entity.
SurfAnalData* RND_AnalData(EntData* e) {
    if (!e) return nullptr;
    if (e->m_flags.type == ENT_SOLID) return &static_cast<SolidClass*>(e)->data.Analysis;
    if (e->m_flags.type == ENT_ASURF) return &static_cast<ASurfClass*>(e)->m_surfAnal;
    return nullptr;
}

namespace {

// The normal curvature toward a neighbour q of p with normal n is 2 n.(p - q) / |p - q|^2
// (exact for points of a sphere); the extremes over the neighbours estimate the principal
// curvatures. For bodies the modeler cannot answer (facets only).
void FacetCurvatures(EntData* e, long count, double* k) {
    // The starting values are deliberately reversed: a vertex that no usable edge reaches keeps lo
    // > hi and is recognised by that below.
    std::vector<double> lo(size_t(count), 1e300), hi(size_t(count), -1e300);
    const Facets f = Fetch(e);
    // The results are indexed by vertex, so a list whose vertex count differs from the caller's is
    // not read at all, and every pair becomes 0.
    for (long i = 0; i < f.nf && f.nv == count; ++i) {
        FacetStruct const& facet = f.facets[i];
        const int corners = Corners(facet);
        for (int c = 0; c < corners; ++c) {
            if (!Valid(f, facet, c)) continue;
            const int32_t pi = facet.vertex[c];
            if (pi >= count) continue;
            const V p = Of(f.verts[pi]), n = CornerNormal(f, facet, c);
            for (int o = 0; o < corners; ++o) {
                if (o == c || !Valid(f, facet, o)) continue;
                const V d = Sub(p, Of(f.verts[facet.vertex[o]]));
                const double len2 = Dot(d, d);
                if (len2 < 1e-20) continue;
                // For a sphere of radius 2 about the origin, p = (2,0,0), q = (0,2,0) and n =
                // (1,0,0) give d = (2,-2,0), len2 = 8 and kn = 2 * 2 / 8 = 0.5, which is 1 /
                // radius. The value is positive where the neighbour lies behind the normal.
                const double kn = 2 * Dot(n, d) / len2;
                lo[size_t(pi)] = std::min(lo[size_t(pi)], kn);
                hi[size_t(pi)] = std::max(hi[size_t(pi)], kn);
            }
        }
    }
    for (long i = 0; i < count; ++i) {
        const bool seen = lo[size_t(i)] <= hi[size_t(i)];
        k[2 * i] = seen ? hi[size_t(i)] : 0;
        k[2 * i + 1] = seen ? lo[size_t(i)] : 0;
    }
}

// Marks a pair the modeler left (no body, a point it could not place).
constexpr double kUnanswered = 0.1234;

} // namespace

// Fills count pairs, so k needs room for 2 * count values. Every pair is first marked unanswered,
// the installed function then overwrites what it can, and the facet estimate replaces only pairs
// still marked. The mark is tested on the first value of a pair alone. Without vertices the
// installed function is not called and everything is estimated.
void RND_PrincipalCurvatures(EntData* e, long count, DPt3D* vertices, double* k) {
    if (!e || count <= 0 || !k) return;
    for (long i = 0; i < 2 * count; ++i)
        k[i] = kUnanswered;
    if (auto fn = RND_FalseColorHooks().curvatures; fn && vertices) fn(e, count, k, vertices);
    bool left = false;
    for (long i = 0; i < count && !left; ++i)
        left = k[2 * i] == kUnanswered;
    if (!left) return;
    std::vector<double> estimate(size_t(2 * count), 0.0);
    FacetCurvatures(e, count, estimate.data());
    for (long i = 0; i < count; ++i)
        if (k[2 * i] == kUnanswered) {
            k[2 * i] = estimate[size_t(2 * i)];
            k[2 * i + 1] = estimate[size_t(2 * i + 1)];
        }
}

// Prepares the entity's per-vertex buffers and keeps them for later calls with the same count.
// Curvatures already present are not computed again. A failed allocation leaves its pointer null
// without any report, so callers test the buffers they need afterwards.
void RND_CurvatureEnt(long count, DPt3D* vertices, EntData* e) {
    SurfAnalData* a = RND_AnalData(e);
    if (!a || count <= 0 || !vertices) return;
    if (a->m_count != count) a->cleanUp();
    a->m_count = int32_t(count);
    if (!a->m_curvatureColors) a->m_curvatureColors = ZeroedColours(count);
    if (!a->m_draftColors) a->m_draftColors = ZeroedColours(count);
    if (a->m_curvatures) return;
    auto* k =
        reinterpret_cast<double*>(SafeMalloc(count * 2 * long(sizeof(double)), SAFE_TAG_BLOCK));
    if (!k) return;
    RND_PrincipalCurvatures(e, count, vertices, k);
    a->m_curvatures = k;
}

// The order of k1 and k2 does not matter. With 0.5 and -0.25 the mean is 0.125, and the default,
// the product, is -0.125.
double RND_CurvatureValue(int kind, double k1, double k2) {
    switch (kind) {
    case kMean:
        return (k1 + k2) / 2;
    case kMaximum:
        return std::max(k1, k2);
    case kMinimum:
        return std::min(k1, k2);
    default:
        return k1 * k2;
    }
}

// Neither vector needs unit length. The angle is 90 where the normal points along the pull, 0
// where it is perpendicular to it and -90 where it points against it.
double RND_DraftAngle(Pt3D const& normal, Pt3D const& pull) {
    const V n = Unit({normal.x, normal.y, normal.z}), u = Unit({pull.x, pull.y, pull.z});
    // Rounding can push the product of two unit vectors just past 1, where asin would return NaN.
    const double s = std::clamp(Dot(n, u), -1.0, 1.0);
    return std::asin(s) * 180.0 / M_PI;
}

RGB8 RND_FalseColor(double value, double min, double max) {
    // An empty or reversed range keeps 0.5, the middle colour (0, 1, 0).
    double t = 0.5;
    if (min < max) t = std::clamp((value - min) / (max - min), 0.0, 1.0);
    // Blue, cyan, green, yellow, red.
    RGB8 c;
    // Value 2.5 in the range 0 to 10 gives t = 0.25 and (0, 0.5, 0.5); value 7.5 gives (0.5, 0.5,
    // 0). Both branches meet at (0, 1, 0).
    if (t < 0.5)
        c.Set(0, t * 2, 1 - t * 2);
    else
        c.Set(t * 2 - 1, 2 - t * 2, 0);
    return c;
}

// Finds one range over all the bodies, so that equal colours mean equal values across them. Values
// from 0.4999 to 0.5001 differ by less than a thousandth of their size, so the range comes back
// reversed and RND_FalseColor paints them all in its middle colour. When no body yields a value
// the result is false and min and max stay untouched.
bool RND_CurvatureRange(std::vector<EntData*> const& bodies, int kind, double* min, double* max) {
    bool any = false;
    for (EntData* e : bodies) {
        SurfAnalData* a = RND_AnalData(e);
        if (!a) continue;
        const Facets f = Fetch(e);
        if (f.nf <= 0) continue;
        if (a->m_count != f.nv) a->cleanUp();
        // The curvatures stay with the entity, so colouring the same faceting afterwards reuses
        // them.
        RND_CurvatureEnt(f.nv, f.verts, e);
        if (!a->m_curvatures || a->m_count < f.nv) continue;
        for (long i = 0; i < f.nv; ++i) {
            const double v =
                RND_CurvatureValue(kind, a->m_curvatures[2 * i], a->m_curvatures[2 * i + 1]);
            // The first value sets both ends, so the caller need not initialise them.
            if (!any) *min = *max = v;
            *min = std::min(*min, v);
            *max = std::max(*max, v);
            any = true;
        }
    }
    // A spread within the facets' own error (a sphere, a plane) is one value: one colour.
    if (any && *max - *min <= 1e-3 * std::max({std::fabs(*min), std::fabs(*max), 1e-9})) {
        *min = 1.0e12;
        *max = -1.0e12;
    }
    return any;
}

bool RND_CurvatureColors(EntData* e, int kind, double min, double max) {
    SurfAnalData* a = RND_AnalData(e);
    const Facets f = a ? Fetch(e) : Facets{};
    if (f.nf <= 0) return false;
    // Buffers of another faceting are stale.
    if (a->m_count != f.nv) a->cleanUp();
    RND_CurvatureEnt(f.nv, f.verts, e);
    if (!a->m_curvatures || !a->m_curvatureColors || a->m_count < f.nv) return false;
    for (long i = 0; i < f.nv; ++i)
        a->m_curvatureColors[i] = RND_FalseColor(
            RND_CurvatureValue(kind, a->m_curvatures[2 * i], a->m_curvatures[2 * i + 1]), min, max);
    // Set only once every vertex has its colour; the early returns leave the flag as it was.
    a->m_curvaturePlot = 1;
    return true;
}

bool RND_DraftColors(EntData* e, Pt3D const& pull, double min, double max) {
    SurfAnalData* a = RND_AnalData(e);
    const Facets f = a ? Fetch(e) : Facets{};
    if (f.nf <= 0) return false;
    // Buffers of another faceting are stale.
    if (a->m_count != f.nv) a->cleanUp();
    // Called here for the draft colour buffer, though it also computes the curvatures when they
    // are absent.
    RND_CurvatureEnt(f.nv, f.verts, e);
    if (!a->m_draftColors || a->m_count < f.nv) return false;
    // A vertex takes the normal of the first corner that names it.
    std::vector<char> done(size_t(f.nv), 0);
    for (long i = 0; i < f.nf; ++i) {
        FacetStruct const& facet = f.facets[i];
        for (int c = 0; c < Corners(facet); ++c) {
            // Corners sharing a vertex may carry different normals, as at a sharp edge, so facet
            // order decides which one colours it. A vertex that no facet names keeps the colour
            // already in the buffer, zero in a new one.
            if (!Valid(f, facet, c) || done[size_t(facet.vertex[c])]) continue;
            const V n = CornerNormal(f, facet, c);
            const double angle = RND_DraftAngle(Pt3D(n.x, n.y, n.z), pull);
            a->m_draftColors[facet.vertex[c]] = RND_FalseColor(angle, min, max);
            done[size_t(facet.vertex[c])] = 1;
        }
    }
    a->m_draftPlot = 1;
    return true;
}
