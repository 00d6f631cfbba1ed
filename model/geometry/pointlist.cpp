/*
 * Edits and orders point arrays, and finds the nearest point on displayed polylines. Chaining and
 * sorting both start from the first segment and repeatedly take the free end nearest to the
 * current one, but only chaining limits the gap and builds a new list. GEOMU_ViewProjectPoint
 * flattens the point into the plane of curview, picks the entity's points by type and hands them
 * to ProjectSegment with one running best distance, so that all pieces compete. ProjectSegment
 * measures in the view but answers in model coordinates. GEOMU_ProjectPoint does not use the view
 * and measures in the coordinates it is given.
 */
#include "model/geometry/pointlist.h"

#include "foundation/geometry/geomu_alloc.h"
#include "foundation/geometry/v3.h"
#include "model/curves/circle.h"
#include "model/entities/entdata.h"
#include "model/views/dsp.h"
#include "model/views/view.h"
#include "platform/system/sys_draw.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

bool Coincide(Pt3D const& a, Pt3D const& b) {
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 &&
           std::fabs(a.z - b.z) < 1e-6;
}

double Dist(Pt3D const& a, Pt3D const& b) {
    return (a - b).length();
}

void DrawFeedback(Pt3D const& a, Pt3D const& b) {
    Pt3D piece[2] = {a, b};
    DSP_DrawLine(2, piece, nullptr, 0);
}

// Display-list counts are floats; anything that is not a sensible count reads as none.
long CountOf(float f) {
    // The float limit is 2 to the power 31, so a value below it fits even a 32-bit long. NaN fails
    // both comparisons and reads as 0; a fraction is cut off, 3.7 giving 3.
    return (f > 0.0f && f < 2147483647.0f) ? static_cast<long>(f) : 0;
}

// Works on its own copy of the point. Without a current view only z is dropped, which amounts to
// looking along the model's Z axis.
Pt3D ToViewPlane(Pt3D p) {
    if (curview) curview->ModToView(1, &p, 0);
    p.z = 0.0;
    return p;
}

// One model segment a-b against p (view coordinates, z 0), both seen in the current view. A
// nearer foot within the segment becomes *out; when the segment has a length in the view,
// *out is the model point at the same fraction and the segment counts as found.
bool ProjectSegment(double* best, Pt3D const& p, Pt3D const& a, Pt3D const& b, Pt3D* out) {
    Pt3D va = ToViewPlane(a), vb = ToViewPlane(b);
    Pt3D foot;
    double t = V3ProjPtToLine(p, va, vb, &foot);
    // A foot beyond either end is refused, not moved to the end, so a polyline can go without an
    // answer when p lies past all its segments.
    if (t < 0.0 || t > 1.0) return false;
    double d = Dist(p, foot);
    // On equal distances the earlier segment stays; the negated form also turns away a NaN
    // distance.
    if (!(d < *best)) return false;
    *best = d;
    *out = foot;
    if (Dist(va, vb) <= 0.0) return false;
    *out = V3AffComb(t, a, b);
    return true;
}

// The nearest point of one display polyline in view terms.
short ProjectDList(double* best, Pt3D const& p, DPt3D* pts, long n, Pt3D* out) {
    if (!pts) return 0;
    bool found = false;
    // The call stands before the || so that it runs for every segment; the other way round, the
    // search would stop at the first success instead of the nearest.
    for (long i = 0; i + 1 < n; ++i)
        found = ProjectSegment(best, p, Pt3D(pts[i]), Pt3D(pts[i + 1]), out) || found;
    return found ? 1 : 0;
}

// Swaps segments i and k of a segment list.
void SwapSegments(Pt3D* segs, long i, long k) {
    std::swap(segs[2 * i], segs[2 * k]);
    std::swap(segs[2 * i + 1], segs[2 * k + 1]);
}

} // namespace

void GEOMU_ReversePts(Pt3D* pts, long n) {
    if (pts && n > 1) std::reverse(pts, pts + n);
}

short GEOMU_RemoveDuplicates(Pt3D* pts, long n, long* count) {
    if (!pts || n <= 0) return 0;
    long kept = 1;
    // Comparing with the last kept point stops a slow drift from vanishing: of x = 0, 0.6e-6 and
    // 1.2e-6 the second goes and the third stays. Equal points that are not neighbours, such as a
    // closing point, are kept.
    for (long i = 1; i < n; ++i)
        if (!Coincide(pts[i], pts[kept - 1])) pts[kept++] = pts[i];
    *count = kept;
    return 1;
}

short GEOMU_ReducePts(double tol, Pt3D* pts, long n, long* count) {
    *count = n;
    if (!pts || n < 3) return 1;
    // Distances are measured to this untouched copy, so the deviation does not build up from pass
    // to pass.
    GeomuWorkArray<Pt3D> orig(n);
    if (!orig) return 0;
    std::copy(pts, pts + n, orig.get());

    long m = n;
    // Removing a point gives its neighbours new neighbours, so points kept earlier in a pass may
    // go in the next one.
    for (bool removed = true; removed && m >= 2;) {
        removed = false;
        for (long j = 1; j < m - 1;) {
            bool drop = false;
            // Keeps the tip of a spike: in (0,0), (5,0), (0,0) the middle of the neighbours lies
            // on the original line, and the tip would otherwise be removed.
            if (!Coincide(pts[j - 1], pts[j + 1])) {
                Pt3D mid = V3AffComb(0.5, pts[j - 1], pts[j + 1]);
                // For (0,0), (1,0.1), (2,0) the middle is (1,0), about 0.0995 from the first
                // segment: the point goes with tol 0.2 and stays with tol 0.05.
                for (long s = 0; s + 1 < n && !drop; ++s) {
                    Pt3D foot;
                    double t = V3ProjPtToLine(mid, orig[s], orig[s + 1], &foot);
                    drop = t >= 0.0 && t <= 1.0 && Dist(mid, foot) <= tol;
                }
            }
            if (drop) {
                // The next point moves into place j, so j does not advance and that point is
                // tested against its new neighbours.
                std::copy(pts + j + 1, pts + m, pts + j);
                --m;
                removed = true;
            } else {
                ++j;
            }
        }
    }
    *count = m;
    return 1;
}

short GEOMU_ReducePairedPoints(Pt3D* segs, long n, Pt3D** out, long* count) {
    if (!segs || !out || !count || n < 2) return 0;
    const long nSegs = n / 2;
    // The chain takes two points from the first segment and at most one from each other, so n
    // places are enough. An odd last point of the input is ignored.
    Pt3D* chain = GEOMU_AllocArray<Pt3D>(n, SAFE_TAG_BLOCK);
    GeomuWorkArray<unsigned char> used(nSegs);
    if (!chain || !used) {
        SafeFree(reinterpret_cast<long*>(chain));
        return 0;
    }
    std::fill(used.get(), used.get() + nSegs, 0);
    chain[0] = segs[0];
    chain[1] = segs[1];
    used[0] = 1;
    long len = 2;
    bool swapped = false;

    // The first pass grows the chain at its tail, then the list is reversed so that the second
    // pass can grow the other end. An open result may therefore run backwards: (0,0)-(1,0) and
    // (1,0)-(2,0) give (2,0), (1,0), (0,0).
    for (int end = 0; end < 2; ++end) {
        for (;;) {
            const Pt3D last = chain[len - 1];
            double best = 20000.0;
            long k = -1;
            bool atStart = false;
            for (long s = 1; s < nSegs; ++s) {
                if (used[s]) continue;
                double ds = Dist(last, segs[2 * s]), de = Dist(last, segs[2 * s + 1]);
                if (ds < best) {
                    best = ds;
                    k = s;
                    atStart = true;
                }
                if (de < best) {
                    best = de;
                    k = s;
                    atStart = false;
                }
            }
            if (k < 0 || best > 0.005) {
                // Nothing joins the first segment where it ends: try its other end once.
                if (!swapped && len == 2) {
                    std::swap(chain[0], chain[1]);
                    swapped = true;
                    continue;
                }
                break;
            }
            used[k] = 1;
            Pt3D near = atStart ? segs[2 * k] : segs[2 * k + 1];
            Pt3D far = atStart ? segs[2 * k + 1] : segs[2 * k];
            G2D_setcolor(2);
            DrawFeedback(near, far);
            // Only the far end is stored; the chain's own end stands for the joint, which closes a
            // gap of up to 0.005. Segments that join neither end are left out of the result.
            chain[len++] = far;
        }
        if (Coincide(chain[0], chain[len - 1])) break; // closed
        if (end == 0) GEOMU_ReversePts(chain, len);
    }
    *out = chain;
    *count = len;
    return 1;
}

short GEOMU_SortSegments(Pt3D* segs, long n) {
    if (!segs) return 1;
    const long nSegs = n / 2;
    // Every segment after the first is placed, the last one included, so that it too is
    // turned round when its far end is the one that joins.
    for (long i = 0; i + 1 < nSegs; ++i) {
        // Segment i is settled by now and is not turned again; the first one keeps its given
        // direction throughout.
        const Pt3D end = segs[2 * i + 1];
        double best = 1e12;
        long k = -1;
        bool atStart = false;
        for (long s = i + 1; s < nSegs; ++s) {
            double ds = Dist(end, segs[2 * s]), de = Dist(end, segs[2 * s + 1]);
            if (ds < best) {
                best = ds;
                k = s;
                atStart = true;
            }
            if (de < best) {
                best = de;
                k = s;
                atStart = false;
            }
        }
        // No free end was nearer than 1e12: the next segment stays where it is.
        if (k < 0) continue;
        const long next = i + 1;
        if (atStart) {
            SwapSegments(segs, next, k);
        } else {
            // All four points are read before any is written, so this also works when k is the
            // next segment itself, which is then just turned round. Otherwise the displaced
            // segment lands in place k reversed, which does no harm because both its ends are
            // tried later.
            Pt3D ks = segs[2 * k], ke = segs[2 * k + 1];
            Pt3D ns = segs[2 * next], ne = segs[2 * next + 1];
            segs[2 * next] = ke;
            segs[2 * next + 1] = ks;
            segs[2 * k] = ne;
            segs[2 * k + 1] = ns;
        }
        DrawFeedback(segs[2 * next], segs[2 * next + 1]);
    }
    return 1;
}

short GEOMU_ProjectPoint(DPt3D* pts, long n, Pt3D p, Pt3D* out, Pt3D* dir, double* param) {
    if (!pts || n <= 0 || !out) return 0;
    // The snap's perpendicular asks only for the point.
    Pt3D ownDir;
    double ownParam = 0.0;
    if (!dir) dir = &ownDir;
    if (!param) param = &ownParam;
    if (n == 1) {
        *out = Pt3D(pts[0]);
        *dir = Pt3D();
        *param = 0.0;
        return 1;
    }
    double best = 1e12, lastParam = 0.0;
    long s = 0;
    for (long i = 0; i + 1 < n; ++i) {
        Pt3D a(pts[i]), b(pts[i + 1]), foot;
        double t = V3ProjPtToLine(p, a, b, &foot);
        lastParam = t;
        if (t < 0.0) foot = a;
        if (t > 1.0) foot = b;
        double d = Dist(p, foot);
        // A corner shared by two segments goes to the earlier one, since an equal distance does
        // not replace it.
        if (d < best) {
            best = d;
            *out = foot;
            s = i;
        }
    }

    // Nearest to an end: the answer runs on along the end segment's line.
    auto extend = [&](long i) {
        Pt3D a(pts[i]), b(pts[i + 1]), foot;
        *param = V3ProjPtToLine(p, a, b, &foot);
        *out = foot;
        *dir = (b - a).normal();
    };
    // For (0,0), (10,0) and p = (-5,0) the clamped foot is the start, at distance 5; extending
    // gives the point (-5,0) and the parameter -0.5.
    if (s == 0 && std::fabs(best - Dist(p, Pt3D(pts[0]))) < 1e-4) {
        extend(0);
        return 1;
    }
    if (s == n - 2 && std::fabs(best - Dist(p, Pt3D(pts[n - 1]))) < 1e-4) {
        extend(n - 2);
        return 1;
    }

    // For (0,0), (4,0), (4,4) and p = (5,1) the foot is (4,1) on the second segment: upTo is 4 +
    // 1, total is 8, and the parameter is 0.625.
    double total = 0.0, upTo = 0.0;
    for (long i = 0; i + 1 < n; ++i) {
        double len = Dist(Pt3D(pts[i]), Pt3D(pts[i + 1]));
        if (i < s) upTo += len;
        total += len;
    }
    upTo += Dist(Pt3D(pts[s]), *out);
    *param = total > 1e-4 ? upTo / total : lastParam;
    *dir = (*out - Pt3D(pts[s])).normal();
    return 1;
}

short GEOMU_ViewProjectPoint(EntData* ent, Pt3D p, Pt3D* out) {
    if (!ent || !out) return 0;
    *out = Pt3D();
    const Pt3D pv = ToViewPlane(p);
    double best = 1e12;

    switch (ent->m_flags.type) {
    case ENT_SOLID:
    case ENT_ASURF: {
        // A block of polylines: element 0 holds their number, each polyline its point count
        // followed by its points. Counts that run past the block end the walk.
        DPt3D* block = ent->m_dpts;
        // With 2 in element 0, a count of 3 in element 1 takes points 2 to 4, and a count of 2 in
        // element 5 takes points 6 and 7; the walk ends at 8.
        const long size = ent->m_numDPts;
        if (!block || size <= 0) return 0;
        long polylines = CountOf(block[0].x);
        long at = 1;
        for (long i = 0; i < polylines && at < size; ++i) {
            long count = CountOf(block[at].x);
            if (count > size - at - 1) break;
            ProjectDList(&best, pv, block + at + 1, count, out);
            at += 1 + count;
        }
        return 1;
    }
    case ENT_POINT:
        if (!ent->m_pts || ent->NumDefPts < 1) return 0;
        *out = ent->m_pts[0];
        return 1;
    case ENT_LINE: {
        if (!ent->m_pts) return 0;
        // Loose segments are separate pairs of points; a step of 1 would also measure against the
        // gaps between them.
        const long step = ent->m_flags.subtype == ENT_SUB_LINE_SEGMENTS ? 2 : 1;
        bool found = false;
        for (long i = 0; i + 1 < ent->NumDefPts; i += step) {
            found = ProjectSegment(&best, pv, ent->m_pts[i], ent->m_pts[i + 1], out) || found;
            if (best < 1e-4) break;
        }
        return found ? 1 : 0;
    }
    case ENT_CIRCLE: {
        short found = ProjectDList(&best, pv, ent->m_dpts, ent->m_numDPts, out);
        auto* circle = dynamic_cast<CircleClass*>(ent);
        if (found && circle) *out = circle->Center() + (*out - circle->Center()) * circle->Radius();
        return found;
    }
    default:
        return ProjectDList(&best, pv, ent->m_dpts, ent->m_numDPts, out);
    }
}
