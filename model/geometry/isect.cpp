/*
 * Answers ray, segment and facet-against-facet queries with one triangle test,
 * SOLIDINT_TriIntersect, which RayFacet calls for each triangle of a facet. The ray entry points
 * share one template that keeps the nearest hit of the list. The segment test turns its two points
 * into a unit ray and a length limit, and the facet-list test sends the edges of list A through it
 * in first-hit mode. The plane cut goes another way and intersects facet edges with the plane
 * directly. Facets name their corners by index into the arrays passed beside them, and record
 * filtering reads the window position from RenderOptions.
 */
#include "model/geometry/isect.h"

#include "foundation/geometry/geomu_alloc.h"
#include "foundation/geometry/v3.h"
#include "model/solids/solid.h"
#include "model/views/dsp.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cmath>

namespace {

bool Coincide(Pt3D const& a, Pt3D const& b) {
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 &&
           std::fabs(a.z - b.z) < 1e-6;
}

// A fourth index of -1 marks a triangle, so vertex[3] has to be set even when there is no fourth
// corner.
bool IsQuad(FacetStruct const& f) {
    return f.vertex[3] != -1;
}

// The two triangles of a facet, as corner numbers.
constexpr int kTriangles[2][3] = {{0, 1, 2}, {2, 3, 0}};

// The ray against one facet: t (above 0) with hit and normal, or -1.
template <class P>
double RayFacet(Pt3D const& origin, Pt3D const& dir, FacetStruct const& f, P* verts, P* normals,
                Pt3D* hit, Pt3D* normal) {
    for (int tri = 0; tri < (IsQuad(f) ? 2 : 1); ++tri) {
        Pt3D corners[3], cornerNormals[3];
        for (int c = 0; c < 3; ++c) {
            int k = kTriangles[tri][c];
            corners[c] = Pt3D(verts[f.vertex[k]]);
            // The segment test passes no normals; a fixed +Z then fills the corners, f.normal is
            // not read, and that caller ignores the normal it gets back.
            cornerNormals[c] = normals ? Pt3D(normals[f.normal[k]]) : Pt3D(0, 0, 1);
        }
        double t = SOLIDINT_TriIntersect(origin, dir, corners, cornerNormals, hit, normal, nullptr);
        if (t > 0.0) return t;
    }
    return -1.0;
}

template <class P>
short RayFacets(Pt3D const& origin, Pt3D const& dir, short mode, FacetStruct* facets, P* verts,
                P* normals, short count, Pt3D* hit, Pt3D* normal) {
    if (!facets || !verts) return 0;
    double best = 1e12;
    bool found = false;
    const short wx = RenderOptions.rayX, wy = RenderOptions.rayY;
    for (short i = 0; i < count; ++i) {
        FacetStruct const& f = facets[i];
        // The mode is compared whole, not as a bit: with the first-hit bit added the records are
        // ignored and every facet is tested. A facet without a record is tested in either case.
        if (mode == ISECT_RAY_USE_RECORDS && f.ray) {
            RayStruct const& r = *f.ray;
            if (wx < r.xMin || wx > r.xMax || wy < r.yMin || wy > r.yMax) continue;
        }
        Pt3D h, n;
        double t = RayFacet(origin, dir, f, verts, normals, &h, &n);
        if (t > 0.0 && t < best) {
            best = t;
            found = true;
            V3AddScalMult(t, dir, origin, &h);
            if (hit) *hit = h;
            if (normal) *normal = n;
            // Facets are taken in list order, so this mode returns the first one hit, which need
            // not be the nearest.
            if (mode & ISECT_RAY_FIRST_HIT) return 1;
        }
    }
    return found ? 1 : 0;
}

// The segment a-b against list B in first-hit mode: 1 with the point.
short EdgeHit(Pt3D const& a, Pt3D const& b, FacetStruct* facets, DPt3D* verts, long nVerts,
              long count, Pt3D* at) {
    Pt3D seg[2] = {a, b};
    short hits = -1;
    return ISECT_Line_FacetPtr(seg, facets, verts, nVerts, count, &hits, at);
}

// The edges of a facet in order: 0-1, 1-2, then 2-0 for a triangle or 2-3 and 3-0.
int FacetEdges(FacetStruct const& f, int edges[4][2]) {
    if (IsQuad(f)) {
        for (int e = 0; e < 4; ++e) {
            edges[e][0] = f.vertex[e];
            edges[e][1] = f.vertex[(e + 1) % 4];
        }
        return 4;
    }
    for (int e = 0; e < 3; ++e) {
        edges[e][0] = f.vertex[e];
        edges[e][1] = f.vertex[(e + 1) % 3];
    }
    return 3;
}

} // namespace

short ISECT_RAY_Facet(Pt3D const& origin, Pt3D const& dir, short mode, FacetStruct* facets,
                      DPt3D* verts, DPt3D* normals, short count, Pt3D* hit, Pt3D* normal) {
    return RayFacets(origin, dir, mode, facets, verts, normals, count, hit, normal);
}

short ISECT_RAY_DFacet(Pt3D const& origin, Pt3D const& dir, short mode, FacetStruct* facets,
                       Pt3D* verts, Pt3D* normals, short count, Pt3D* hit, Pt3D* normal) {
    return RayFacets(origin, dir, mode, facets, verts, normals, count, hit, normal);
}

short ISECT_Line_FacetPtr(Pt3D* seg, FacetStruct* facets, DPt3D* verts, long nVerts, long count,
                          short* hits, Pt3D* out) {
    // Must be read before *hits is cleared: the same variable carries the request in and the count
    // out. Without -1, out needs room for one point per facet.
    const bool firstOnly = *hits == -1;
    *hits = 0;
    if (!seg || !facets || !verts || nVerts <= 0) return 0;

    // Both ends beyond the vertices on one side: nothing to test.
    Pt3D lo(verts[0]), hi(verts[0]);
    for (long i = 1; i < nVerts; ++i) {
        lo = Pt3D(std::min<double>(lo.x, verts[i].x), std::min<double>(lo.y, verts[i].y),
                  std::min<double>(lo.z, verts[i].z));
        hi = Pt3D(std::max<double>(hi.x, verts[i].x), std::max<double>(hi.y, verts[i].y),
                  std::max<double>(hi.z, verts[i].z));
    }
    Pt3D const& a = seg[0];
    Pt3D const& b = seg[1];
    // The comparisons are strict, so a segment lying exactly on a face of the box still goes on to
    // the facets. With vertices from x = 0 to 10, ends at x = -5 and -1 are rejected here, while
    // -5 and 15 are not.
    if ((a.x < lo.x && b.x < lo.x) || (a.x > hi.x && b.x > hi.x) || (a.y < lo.y && b.y < lo.y) ||
        (a.y > hi.y && b.y > hi.y) || (a.z < lo.z && b.z < lo.z) || (a.z > hi.z && b.z > hi.z))
        return 0;

    Pt3D d = b - a;
    const double length = d.length();
    d.normalize();
    for (long i = 0; i < count; ++i) {
        Pt3D h, n;
        double t = RayFacet<DPt3D>(a, d, facets[i], verts, nullptr, &h, &n);
        // The direction has unit length, so t is a distance from a and can be held against the
        // length. A hit at the far end counts and one exactly at the start does not; a segment of
        // length zero gets no hits.
        if (t <= 0.0 || t > length) continue;
        V3AddScalMult(t, d, a, &h);
        out[*hits] = h;
        if (firstOnly) return 1;
        ++*hits;
    }
    return *hits > 0 ? 1 : 0;
}

void ISECT_Facet_FacetPtr(FacetStruct* facetsA, DPt3D* vertsA, long nVertsA, long countA,
                          FacetStruct* facetsB, DPt3D* vertsB, long nVertsB, long countB,
                          Pt3D** out, long* count) {
    (void)nVertsA;
    *count = 0;
    Pt3D* segs = GEOMU_AllocArray<Pt3D>(4 * std::max(countA, countB), SAFE_TAG_BLOCK);
    if (!segs) return;
    *out = segs;
    // The new list is already in *out, so the caller has a block to free even when *count stays 0.
    if (!facetsA || !vertsA) return;
    for (long i = 0; i < countA; ++i) {
        int edges[4][2];
        int nEdges = FacetEdges(facetsA[i], edges);
        Pt3D found[2];
        int nFound = 0;
        for (int e = 0; e < nEdges && nFound < 2; ++e) {
            Pt3D at;
            // First-hit mode gives the hit on the earliest facet of B in the list, not the one
            // nearest to the start of the edge.
            if (EdgeHit(Pt3D(vertsA[edges[e][0]]), Pt3D(vertsA[edges[e][1]]), facetsB, vertsB,
                        nVertsB, countB, &at))
                found[nFound++] = at;
        }
        // A segment needs two pierced edges; a facet of A with a single pierced edge adds nothing.
        if (nFound < 2) continue;
        segs[(*count)++] = found[0];
        segs[(*count)++] = found[1];
        DSP_DrawLine(2, found, nullptr, 0);
    }
}

void ISECT_Pln_FacetPtr(FacetStruct* facets, DPt3D* verts, long count, Pt3D const& planePoint,
                        Pt3D const& planeNormal, Pt3D** out, long* nOut) {
    *nOut = 0;
    *out = GEOMU_AllocArray<Pt3D>(2 * count, SAFE_TAG_BLOCK);
    if (!*out || !facets || !verts) return;
    Pt3D* segs = *out;
    for (long i = 0; i < count; ++i) {
        int edges[4][2];
        int nEdges = FacetEdges(facets[i], edges);
        Pt3D q[4];
        // For a triangle the fourth entry stays false, which lets the loop below run over four
        // places for both kinds of facet.
        bool has[4] = {false, false, false, false};
        for (int e = 0; e < nEdges; ++e)
            has[e] = V3LinePlnIntersect(Pt3D(verts[edges[e][0]]), Pt3D(verts[edges[e][1]]),
                                        planePoint, planeNormal, &q[e]) != 0;
        // Drop the repeats that a cut through a corner makes.
        if (has[0] && has[1] && Coincide(q[0], q[1])) has[1] = false;
        // A triangle cut through corner 1 and side 2-0 meets sides 0 and 1 at the same point; with
        // side 1 dropped, the segment runs from corner 1 to the point on side 2.
        if (has[1] && has[2] && Coincide(q[1], q[2]))
            has[2] = false;
        else if (has[2] && has[3] && Coincide(q[2], q[3]))
            has[3] = false;
        int taken = 0;
        for (int e = 0; e < 4 && taken < 2; ++e) {
            if (!has[e]) continue;
            segs[*nOut + taken++] = q[e];
        }
        // Points are written beyond *nOut first and counted only as a pair, so a lone point is
        // overwritten by the next facet and the list keeps two points per segment.
        if (taken == 2) *nOut += 2;
    }
}
