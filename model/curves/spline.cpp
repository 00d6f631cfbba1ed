// The fit spline entity: automatic and explicit slopes, splitting into parts, inserting and
// deleting through-points, editing, copies, reversal and its file record.

#include "model/curves/spline.h"

#include "foundation/filestream/fileio.h"
#include "foundation/geometry/mat.h"
#include "foundation/geometry/v3.h"
#include "model/curves/crvfit.h"
#include "model/curves/curveedit.h"
#include "model/curves/curverecord.h"
#include "model/curves/curvesubtypes.h"
#include "model/curves/curveutil.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/entutil.h"
#include "model/entities/linkmgr.h"
#include "model/geometry/geomu_entity.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/undo/undo.h"
#include "model/views/dsp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// Models a curve as cubic Bezier segments joined at through-points. For n through-points m_pts
// holds 2n entries: the points, then at n + i the outgoing handle of point i. m_slopes adds the
// kind of each slope and the magnitude from which LeftHandle builds the incoming handle. Trimming,
// reversing and adding or removing points build new arrays aside, pass them to Install and call
// Regen, which recomputes automatic slopes before the curve is rebuilt. Splits mark slopes
// explicit so that this step does not replace them. Undo and the file carry the slope records
// separately from the points.
constexpr char kSource[] = "modeling/cad_entities/curves/spline";
constexpr short kRecordVersion = 1;

Pt3D Lerp(Pt3D const& a, Pt3D const& b, double u) {
    return Pt3D(a.x + u * (b.x - a.x), a.y + u * (b.y - a.y), a.z + u * (b.z - a.z));
}

// v set to length len (a zero vector stands for the z direction).
Pt3D WithLength(Pt3D v, double len) {
    if (v.length() < 1e-14) return Pt3D(0, 0, len);
    v *= len;
    return v;
}

// The centre of the circle through a, b, c; false when they are collinear.
bool CircleCentre(Pt3D const& a, Pt3D const& b, Pt3D const& c, Pt3D* centre) {
    // The centre is found as an offset from a, built from two edge vectors and their normal. The
    // offset is divided by 2 * n2, so collinear points have to be refused first.
    const Pt3D ab = b - a, ac = c - a;
    const Pt3D n = ab ^ ac;
    const double n2 = n.x * n.x + n.y * n.y + n.z * n.z;
    // For large triangles the limit grows with the edges, which makes it a test of the angle; for
    // small ones the 1.0 keeps an absolute floor.
    if (n2 < 1e-20 * std::max(1.0, ab.length() * ab.length() * ac.length() * ac.length()))
        return false;
    const double ab2 = ab.x * ab.x + ab.y * ab.y + ab.z * ab.z;
    const double ac2 = ac.x * ac.x + ac.y * ac.y + ac.z * ac.z;
    const Pt3D t1 = ac ^ n, t2 = n ^ ab;
    const Pt3D off((ab2 * t1.x + ac2 * t2.x) / (2 * n2), (ab2 * t1.y + ac2 * t2.y) / (2 * n2),
                   (ab2 * t1.z + ac2 * t2.z) / (2 * n2));
    *centre = a + off;
    return true;
}

// The segment and the local parameter of t, without the snapping of globalToLocal (splits
// must happen where they are asked for). A split at a through-point is taken at the end of the
// segment before it (preferEnd) or at the start of the one after it, so that no part gets a
// segment of no length.
void SegmentOf(long n, double t, bool preferEnd, long* k, double* u) {
    const long segments = n - 1;
    // With 5 through-points there are 4 segments, and t = 0.5 gives x = 2: segment 1 at u = 1 with
    // preferEnd, segment 2 at u = 0 without.
    double x = std::clamp(t, 0.0, 1.0) * static_cast<double>(segments);
    long i = static_cast<long>(std::floor(x));
    // t = 1 gives i one past the last segment; it is brought back to the last one with local 1.
    if (i >= segments) i = segments - 1;
    if (i < 0) i = 0;
    double local = x - static_cast<double>(i);
    if (preferEnd && local <= 0.0 && i > 0) {
        --i;
        local = 1.0;
    }
    if (!preferEnd && local >= 1.0 && i + 1 < segments) {
        ++i;
        local = 0.0;
    }
    *k = i;
    *u = local;
}

// Reads the four Bezier control points of segment k: its start, the outgoing handle there, the
// incoming handle of the next point and that point. k may be at most n - 2.
void Segment(SplineClass const* s, long k, Pt3D* ctrl) {
    ctrl[0] = s->GetPts(k);
    ctrl[1] = s->GetControlSlope(k);
    ctrl[2] = s->LeftHandle(k + 1);
    ctrl[3] = s->GetPts(k + 1);
}

// Installs through-points (first half of pts) with their slope points and records.
bool Install(SplineClass* s, std::vector<Pt3D> const& pts, std::vector<SlopeData> const& slopes) {
    // Four entries are two through-points with their slope points, the least that makes a segment.
    // The records are replaced only once the points are accepted; callers pass half as many
    // records as points.
    if (pts.size() < 4 || !s->AssignPts(pts.data(), static_cast<long>(pts.size()))) return false;
    s->m_slopes = slopes;
    return true;
}

} // namespace

// The incoming handle lies on the opposite side of P from S, which keeps both handles on one line
// and the tangent continuous through P. With m = 0 it is P itself.
Pt3D SPLINE_GetLeftBPoint(Pt3D const& P, Pt3D const& S, double m) {
    return P - WithLength(S - P, m);
}

// De Casteljau's construction. The outputs are the start's new outgoing handle, the incoming and
// outgoing handles at the split, and the end's new incoming handle. Callers get the split point
// itself as Lerp(out[1], out[2], u). Control values 0, 2, 4, 6 at u = 0.5 give 1, 2, 4, 5 and the
// split point 3.
void SPLINE_SplitSegment(double u, Pt3D const* ctrl, Pt3D* out) {
    const Pt3D q0 = Lerp(ctrl[0], ctrl[1], u), q1 = Lerp(ctrl[1], ctrl[2], u),
               q2 = Lerp(ctrl[2], ctrl[3], u);
    out[0] = q0;
    out[1] = Lerp(q0, q1, u);
    out[2] = Lerp(q1, q2, u);
    out[3] = q2;
}

SplineClass::SplineClass() {
    m_flags.SetType(ENT_SPLINE);
}

SplineClass::SplineClass(Pt3D const* pts, long n, short) : SplineClass() {
    m_flags.SetSubType(3);
    // The cast picks the overload that takes slope records; a null there makes the slopes
    // automatic.
    if (AssignSplineData(n, pts, static_cast<SlopeData const*>(nullptr))) Regen();
}

SplineClass::~SplineClass() = default;

// A point without a record gets magnitude 0, so its incoming handle falls on the point itself.
Pt3D SplineClass::LeftHandle(long i) const {
    const long n = NumThroughPts();
    const double m = i >= 0 && i < static_cast<long>(m_slopes.size())
                         ? m_slopes[static_cast<size_t>(i)].magnitude
                         : 0.0;
    if (i < 0 || i >= n) return Pt3D();
    return SPLINE_GetLeftBPoint(GetPts(i), GetControlSlope(i), m);
}

// Without pts the stored points stay and just the records are replaced, so n has to match them.
// data, when given, must hold n records.
short SplineClass::AssignSplineData(long n, Pt3D const* pts, SlopeData const* data) {
    if (n < 0) return 0;
    if (pts) {
        std::vector<Pt3D> all(static_cast<size_t>(2 * n));
        std::copy(pts, pts + n, all.begin());
        // The slope half keeps what the spline had where it had it.
        for (long i = 0; i < n && i < NumThroughPts(); ++i)
            all[static_cast<size_t>(n + i)] = GetControlSlope(i);
        if (!AssignPts(all.data(), 2 * n)) return 0;
    }
    // Without data, earlier explicit slopes become automatic here, and the slope points carried
    // over above are recalculated by the next Regen of a subtype 3 spline.
    m_slopes.assign(static_cast<size_t>(n), SlopeData{SPLINE_SLOPE_AUTO, 1.0});
    if (data) std::copy(data, data + n, m_slopes.begin());
    return 1;
}

// The tangents are directions from the points, not positions. They are stored as explicit, so the
// automatic calculation passes over them. Regenerating is left to the caller.
short SplineClass::AssignSplineData(long n, Pt3D const* pts, Pt3D const* tangents) {
    if (!pts || !tangents || n < 2) return 0;
    std::vector<Pt3D> all(static_cast<size_t>(2 * n));
    for (long j = 0; j < n; ++j) {
        all[static_cast<size_t>(j)] = pts[j];
        all[static_cast<size_t>(n + j)] = pts[j] + tangents[j];
    }
    std::vector<SlopeData> slopes(static_cast<size_t>(n));
    for (long k = 0; k < n; ++k) {
        double h = 0.0;
        if (k < n - 1) {
            const double dk = (pts[k + 1] - pts[k]).length();
            // h is the shorter of the two neighbouring chords, or the one chord at an end. Chords
            // of 4 and 10 give h = 4 and m = 1.5625, which serves both the outgoing handle and the
            // incoming magnitude.
            h = k == 0 ? dk : std::min((pts[k] - pts[k - 1]).length(), dk);
        } else {
            h = (pts[n - 1] - pts[n - 2]).length();
        }
        const double m = 0.390625 * h;
        all[static_cast<size_t>(n + k)] = pts[k] + WithLength(tangents[k], m);
        slopes[static_cast<size_t>(k)] = SlopeData{SPLINE_SLOPE_EXPLICIT, m};
    }
    if (!AssignPts(all.data(), 2 * n)) return 0;
    m_slopes = std::move(slopes);
    return 1;
}

// The tangent is the triangle's unit normal crossed with the radius at the chosen point, so it
// follows the circle from a through b to c. For a (1,0), b (0,1) and c (-1,0) the centre is the
// origin and the tangents are (0,1), (-1,0) and (0,-1).
Pt3D SplineClass::GetCircleSlope(short which, Pt3D const& a, Pt3D const& b, Pt3D const& c) {
    Pt3D n = (c - b) ^ (a - b);
    Pt3D q;
    // Collinear or coinciding points have no circle; the chord from a to b stands in, whichever
    // point was asked for.
    if (!n.normalize() || !CircleCentre(a, b, c, &q)) return b - a;
    switch (which) {
    case 1:
        return n ^ (a - q);
    case 2:
        return n ^ (b - q);
    case 3:
        return n ^ (c - q);
    default:
        return Pt3D(0, 0, 0);
    }
}

// Leaves a bare direction in the slope half, not a position. CalcBezierPts turns it into a handle
// position afterwards, so the slope points are not usable between the two steps.
void SplineClass::CalcAutoSlopes() {
    const long n = NumThroughPts();
    if (n < 2 || static_cast<long>(m_slopes.size()) < n) return;
    for (long i = 0; i < n; ++i) {
        if (m_slopes[static_cast<size_t>(i)].kind != SPLINE_SLOPE_AUTO) continue;
        Pt3D d;
        // An end point has one neighbour, so it uses the circle through the three points nearest
        // that end and takes the tangent at its own place on it. With two points in all, the chord
        // is the slope.
        if (i == 0)
            d = n == 2 ? m_pts[1] - m_pts[0] : GetCircleSlope(1, m_pts[0], m_pts[1], m_pts[2]);
        else if (i < n - 1)
            d = GetCircleSlope(2, m_pts[i - 1], m_pts[i], m_pts[i + 1]);
        else
            d = n == 2 ? m_pts[1] - m_pts[0]
                       : GetCircleSlope(3, m_pts[n - 3], m_pts[n - 2], m_pts[n - 1]);
        m_pts[n + i] = d;
    }
}

// how 1 recomputes the automatic slopes, how 2 takes over records from data, and other values do
// nothing. Explicit slopes keep their slope points under both.
void SplineClass::CalcBezierPts(short how, SlopeData const* data) {
    const long n = NumThroughPts();
    if (m_slopes.empty() || n < 2) return;
    if (how == 2) {
        if (data)
            std::copy(data, data + std::min<long>(n, static_cast<long>(m_slopes.size())),
                      m_slopes.begin());
        return;
    }
    if (how != 1 || static_cast<long>(m_slopes.size()) < n) return;
    CalcAutoSlopes();
    // Point 0 ends no segment, so its incoming magnitude is cleared whatever its kind.
    m_slopes[0].magnitude = 0.0;
    for (long i = 0; i < n; ++i) {
        SlopeData& r = m_slopes[static_cast<size_t>(i)];
        if (r.kind != SPLINE_SLOPE_AUTO) continue;
        const Pt3D d = m_pts[n + i];
        // The magnitude comes from the chord before the point and reach from the chord after it, a
        // quarter of each: chords of 8 and 12 give 2 and 3. The last point has no chord after it
        // and uses the one before for both.
        if (i > 0) r.magnitude = 0.25 * (m_pts[i] - m_pts[i - 1]).length();
        const double reach = i < n - 1 ? 0.25 * (m_pts[i + 1] - m_pts[i]).length()
                                       : 0.25 * (m_pts[i] - m_pts[i - 1]).length();
        m_pts[n + i] = m_pts[i] + WithLength(d, reach);
    }
}

// Just the kinds change; slope points and magnitudes keep their values until CalcBezierPts runs
// with how 1.
void SplineClass::FreeSlopes() {
    for (SlopeData& r : m_slopes)
        r.kind = SPLINE_SLOPE_AUTO;
}

// The plane is spanned by the first outgoing handle and the first chord. When these are nearly
// parallel, as on a straight spline, the work plane's normal is written instead and 0 returned, so
// n is filled either way.
short SplineClass::Normal(Pt3D* n) {
    if (!n) return 0;
    if (NumThroughPts() >= 2) {
        Pt3D c = (GetControlSlope(0) - m_pts[0]) ^ (m_pts[1] - m_pts[0]);
        if (c.length() >= 1e-4 && c.normalize()) {
            *n = c;
            return 1;
        }
    }
    *n = cp ? cp->CurNormal() : Pt3D(0, 0, 1);
    return 0;
}

// With 5 through-points t = 0.3 falls in segment 1, which covers 0.25 to 0.5, at local 0.2. Close
// to a joint the local parameter is snapped: 0.9995 becomes 1 and 0.0005 becomes 0.
void SplineClass::globalToLocal(double t, double* local, short* segment) {
    const long n = NumThroughPts();
    double l = 0.0;
    long k = 0;
    if (t < 1e-4) {
        l = 0.0;
        k = 0;
    } else if (t > 0.999) {
        l = 1.0;
        k = std::max<long>(n - 2, 0);
    } else if (n >= 2) {
        const double segs = static_cast<double>(n - 1);
        k = static_cast<long>(segs * t);
        const double a = static_cast<double>(k) / segs, b = static_cast<double>(k + 1) / segs;
        l = (t - a) / (b - a);
        if (l > 0.999) l = 1.0;
        if (l < 0.001) l = 0.0;
    }
    if (local) *local = l;
    if (segment) *segment = static_cast<short>(k);
}

// Builds the part from the start to t without changing s. False, with both outputs untouched, when
// s is null, has fewer than two points or lacks records.
bool SplitStartCurve(SplineClass* s, double t, std::vector<Pt3D>* pts,
                     std::vector<SlopeData>* slopes) {
    const long n = s ? s->NumThroughPts() : 0;
    if (n < 2 || static_cast<long>(s->m_slopes.size()) < n || !pts || !slopes) return false;
    long k = 0;
    double u = 0.0;
    SegmentOf(n, t, true, &k, &u);
    Pt3D ctrl[4], q[4];
    Segment(s, k, ctrl);
    SPLINE_SplitSegment(u, ctrl, q);
    const Pt3D at = Lerp(q[1], q[2], u); // the split point itself, exactly on the segment
    // Points 0 to k are kept and the split point is added. With 5 points and t = 0.5 the split is
    // at the end of segment 1, so the part has points 0 and 1 and the split: m = 3.
    const long m = k + 2;
    pts->assign(static_cast<size_t>(2 * m), Pt3D());
    slopes->assign(static_cast<size_t>(m), SlopeData{});
    // After this copy, point k's outgoing handle is replaced by q[0]. The new end has no outgoing
    // segment, so its slope point is the mirror image of its incoming handle q[1], which gives
    // LeftHandle the right direction.
    for (long i = 0; i <= k; ++i) {
        (*pts)[static_cast<size_t>(i)] = s->GetPts(i);
        (*pts)[static_cast<size_t>(m + i)] = s->GetControlSlope(i);
        (*slopes)[static_cast<size_t>(i)] = s->m_slopes[static_cast<size_t>(i)];
    }
    (*pts)[static_cast<size_t>(k + 1)] = at;
    (*pts)[static_cast<size_t>(m + k)] = q[0];
    (*pts)[static_cast<size_t>(m + k + 1)] = at + (at - q[1]);
    (*slopes)[static_cast<size_t>(k + 1)].magnitude = (at - q[1]).length();
    // An automatic slope depends on neighbours that the part may have lost, so Regen would bend
    // the curve near the cut; explicit ones are left as they stand.
    for (SlopeData& r : *slopes)
        r.kind = SPLINE_SLOPE_EXPLICIT;
    return true;
}

bool SplitEndCurve(SplineClass* s, double t, std::vector<Pt3D>* pts,
                   std::vector<SlopeData>* slopes) {
    const long n = s ? s->NumThroughPts() : 0;
    if (n < 2 || static_cast<long>(s->m_slopes.size()) < n || !pts || !slopes) return false;
    long k = 0;
    double u = 0.0;
    SegmentOf(n, t, false, &k, &u);
    Pt3D ctrl[4], q[4];
    Segment(s, k, ctrl);
    SPLINE_SplitSegment(u, ctrl, q);
    const Pt3D at = Lerp(q[1], q[2], u);
    // The split point takes the place of points 0 to k. With 5 points and t = 0.5 the split is at
    // the start of segment 2, leaving the split and points 3 and 4: m = 3.
    const long m = n - k;
    pts->assign(static_cast<size_t>(2 * m), Pt3D());
    slopes->assign(static_cast<size_t>(m), SlopeData{});
    (*pts)[0] = at;
    (*pts)[static_cast<size_t>(m)] = q[2];
    (*slopes)[0].magnitude = 0.0;
    // Point k + 1 becomes point 1 of the part. Its outgoing handle is unchanged, but its incoming
    // one now ends at q[3], so that magnitude is measured anew after the loop.
    for (long i = 1; i < m; ++i) {
        (*pts)[static_cast<size_t>(i)] = s->GetPts(k + i);
        (*pts)[static_cast<size_t>(m + i)] = s->GetControlSlope(k + i);
        (*slopes)[static_cast<size_t>(i)] = s->m_slopes[static_cast<size_t>(k + i)];
    }
    (*slopes)[1].magnitude = (q[3] - s->GetPts(k + 1)).length();
    for (SlopeData& r : *slopes)
        r.kind = SPLINE_SLOPE_EXPLICIT;
    return true;
}

// Side 2 keeps the stretch from the start to the foot of the given point on the curve, any other
// value the stretch from the foot to the end. A part that cannot be built is refused before
// Install touches the spline.
short SplineClass::TrimCurve(Pt3D const& at, short side) {
    Pt3D foot;
    double t = 0.0;
    ProjectPoint(0, at, &foot, nullptr, &t);
    std::vector<Pt3D> pts;
    std::vector<SlopeData> slopes;
    const bool made =
        side == 2 ? SplitStartCurve(this, t, &pts, &slopes) : SplitEndCurve(this, t, &pts, &slopes);
    // A part whose two through-points coincide is no curve either.
    if (!made || slopes.size() < 2 || (slopes.size() == 2 && (pts[0] - pts[1]).length() < 1e-9))
        return 0;
    if (!Install(this, pts, slopes)) return 0;
    m_flags.SetSubType(3);
    Regen();
    return 1;
}

// The pieces are handed back through EntList, the start part in slot 0 and the end part in slot 1;
// a slot stays null when its piece could not be made. The original spline is not changed here.
void SplineClass::EntBreak(short, double t, Pt3D const&) {
    EntList[0] = EntList[1] = nullptr;
    if (!thelist) return;
    for (int part = 0; part < 2; ++part) {
        std::vector<Pt3D> pts;
        std::vector<SlopeData> slopes;
        if (!(part == 0 ? SplitStartCurve(this, t, &pts, &slopes)
                        : SplitEndCurve(this, t, &pts, &slopes)))
            continue;
        auto* piece = new (std::nothrow) SplineClass();
        if (!piece) continue;
        piece->m_flags.SetSubType(3);
        piece->m_flags.resolution = m_flags.resolution;
        // Until Insert succeeds the piece belongs to this method, which has to delete it on
        // failure.
        if (!Install(piece, pts, slopes) || !thelist->Insert(piece)) {
            delete piece;
            continue;
        }
        piece->Regen();
        piece->m_flags.pen = m_flags.pen;
        EntList[part] = piece;
    }
}

void SplineClass::AddOnePoint(Pt3D* p) {
    const long n = NumThroughPts();
    if (!p || n < 2 || static_cast<long>(m_slopes.size()) < n) return;
    Pt3D foot;
    double t = 0.0;
    ProjectPoint(0, *p, &foot, nullptr, &t);
    double u = 0.0;
    short seg = 0;
    // The snapping version serves as a test: a point on or very near an existing through-point is
    // refused, as it would make a segment of almost no length. SegmentOf then gives the unsnapped
    // position for the split.
    globalToLocal(t, &u, &seg);
    if (u <= 0.0 || u >= 1.0) return;
    long k = 0;
    SegmentOf(n, t, true, &k, &u);
    Pt3D ctrl[4], q[4];
    Segment(this, k, ctrl);
    SPLINE_SplitSegment(u, ctrl, q);
    const Pt3D f = Lerp(q[1], q[2], u);
    const long m = n + 1;
    std::vector<Pt3D> pts(static_cast<size_t>(2 * m));
    std::vector<SlopeData> slopes(static_cast<size_t>(m));
    // j walks the old points and stands still while the new one is placed. Splitting segment 1 of
    // 4 points gives m = 5: the new point gets index 2, and old points 2 and 3 become 3 and 4.
    for (long i = 0, j = 0; i < m; ++i) {
        if (i == k + 1) {
            pts[static_cast<size_t>(i)] = f;
            pts[static_cast<size_t>(m + i)] = q[2];
            slopes[static_cast<size_t>(i)] = SlopeData{SPLINE_SLOPE_EXPLICIT, (f - q[1]).length()};
            continue;
        }
        pts[static_cast<size_t>(i)] = GetPts(j);
        pts[static_cast<size_t>(m + i)] = GetControlSlope(j);
        slopes[static_cast<size_t>(i)] = m_slopes[static_cast<size_t>(j)];
        ++j;
    }
    // The new point's neighbours are k and k + 2. Their handles on the divided segment become q[0]
    // and q[3], and both are made explicit, because an automatic slope would now follow the new
    // point.
    pts[static_cast<size_t>(m + k)] = q[0];
    slopes[static_cast<size_t>(k)].kind = SPLINE_SLOPE_EXPLICIT;
    slopes[static_cast<size_t>(k + 2)].kind = SPLINE_SLOPE_EXPLICIT;
    slopes[static_cast<size_t>(k + 2)].magnitude = (GetPts(k + 1) - q[3]).length();
    // An automatic end slope follows the circle through the next two points: when the new point
    // is one of them it is kept as it was, so that the shape does not change.
    if (k + 1 == 2) slopes[0].kind = SPLINE_SLOPE_EXPLICIT;
    // With m = 6 the last slope depends on points 3, 4 and 5, so a new point at 3 is caught here.
    // One at 4 has the end as its neighbour, which was made explicit above.
    if (k + 1 == m - 3) slopes[static_cast<size_t>(m - 1)].kind = SPLINE_SLOPE_EXPLICIT;
    if (!Install(this, pts, slopes)) return;
    Regen();
}

void SplineClass::RemovePoint(Pt3D p) {
    const long n = NumThroughPts();
    // Two through-points are the least a spline can have, so no point is taken from such a one.
    if (n <= 2) return;
    for (long i = 0; i < n; ++i) {
        const Pt3D q = GetPts(i);
        if (!(std::fabs(q.x - p.x) < 1e-6 && std::fabs(q.y - p.y) < 1e-6 &&
              std::fabs(q.z - p.z) < 1e-6))
            continue;
        std::vector<Pt3D> pts;
        // A point and its slope point go together, or the two halves would no longer line up: with
        // n = 4 and i = 1, entries 1 and 5 are left out.
        for (long j = 0; j < 2 * n; ++j)
            if (j != i && j != n + i) pts.push_back(m_pts[j]);
        std::vector<SlopeData> slopes = m_slopes;
        if (i < static_cast<long>(slopes.size())) slopes.erase(slopes.begin() + i);
        if (Install(this, pts, slopes)) Regen();
        return;
    }
}

short SplineClass::Direction(short mode) {
    if (mode == 1) return CurveClass::Direction(1);
    if (mode != 0) return 0;
    const long n = NumThroughPts();
    if (n < 2 || static_cast<long>(m_slopes.size()) < n) return 0;
    // Reversed, every point's incoming handle becomes its outgoing one and the other way round.
    std::vector<Pt3D> pts(static_cast<size_t>(2 * n));
    std::vector<SlopeData> slopes(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        // With 4 points, new point 0 is old point 3. The result is built aside because LeftHandle
        // still reads the old points and records during the loop.
        const long j = n - 1 - i;
        const Pt3D P = GetPts(j);
        const Pt3D right = GetControlSlope(j);
        pts[static_cast<size_t>(i)] = P;
        // The first point of the original has no incoming handle: mirror its outgoing one.
        const Pt3D left = j > 0 ? LeftHandle(j) : P - (right - P);
        pts[static_cast<size_t>(n + i)] = left;
        // The length of the old outgoing handle becomes the new incoming magnitude. The kind
        // travels with its point, so automatic slopes are worked out afresh by Regen.
        slopes[static_cast<size_t>(i)] =
            SlopeData{m_slopes[static_cast<size_t>(j)].kind, (right - P).length()};
    }
    if (!Install(this, pts, slopes)) return 0;
    return Regen();
}

short SplineClass::Regen() {
    if (!RegenUpdateParents()) return 0;
    // Handles have to be in place before the curve is built. Splines of other subtypes go in with
    // the slope points they already hold.
    if (m_flags.IsSubType(255) == 3) CalcBezierPts(1, nullptr);
    const short built = GEI_CurveRegen(this);
    if (!built) return 0;
    CalcDisplayPts(0, 0.0);
    RegenFinish();
    return built;
}

short SplineClass::Modify(short mode, Matrix4 m, Pt3D*) {
    // With no point selected the whole spline is transformed, whichever mode was asked for.
    if (!CURVE_HasSelectedPts(this)) mode = 2;
    const long n = NumThroughPts();
    const unsigned char subtype = m_flags.IsSubType(255);
    if (mode == 1) {
        const Pt3D t = CURVE_Translation(m);
        for (int32_t i = 0; i < m_numSelectPIds; ++i) {
            const long h = CURVE_SelectedPt(this, i);
            if (h < 0) continue;
            m_pts[h] = m_pts[h] + t;
            // h can index either half, so a slope point can be selected in its own right. An
            // explicit slope point follows its through-point, unless it is selected too: then it
            // gets its own turn in the loop, and moving it here as well would shift it twice.
            // Automatic slopes are recalculated by Regen.
            if (h < n && (subtype == kSplineFit || subtype == kSplineFitRead) &&
                h < static_cast<long>(m_slopes.size()) &&
                m_slopes[static_cast<size_t>(h)].kind == SPLINE_SLOPE_EXPLICIT &&
                !CURVE_IsPtSelected(this, n + h))
                m_pts[n + h] = m_pts[n + h] + t;
        }
    } else if ((mode == 2 || mode == 3) && m_pts) {
        MAT_MultPts(NumDefPts, m_pts, m);
    }
    Regen();
    if (mode != 3) LINK_SetRegenDue(0, this);
    return 1;
}

SplineClass* SplineClass::Copy(Matrix4 const& m) {
    auto* copy = NewWithSamePoints<SplineClass>();
    if (!copy) return nullptr;
    MAT_MultPts(copy->NumDefPts, copy->m_pts, m);
    // The records must be in place before Regen: without them CalcBezierPts returns early and
    // LeftHandle puts the incoming handles on the points themselves.
    copy->m_slopes = m_slopes;
    copy->m_flags = ENTU_CopyFlags(&m_flags);
    copy->Regen();
    return copy;
}

EntData* SplineClass::ProjectCurve(Pt3D const& planePoint, Pt3D const& planeNormal, short) {
    Pt3D n;
    GEOMU_NormFromEntity(this, &n);
    const double c = planeNormal.x * n.x + planeNormal.y * n.y + planeNormal.z * n.z;
    // Projecting a planar spline onto a parallel plane just shifts it, so the magnitudes stay
    // valid and the same records can be reused. The absolute value also accepts a plane that faces
    // the other way. Other cases go to the fitting routine.
    if (CURVE_IsPlanar(this) && std::fabs(c) > 0.999999) {
        auto* copy = new (std::nothrow) SplineClass();
        if (!copy) return nullptr;
        std::vector<Pt3D> pts(m_pts, m_pts + NumDefPts);
        for (Pt3D& p : pts)
            p = V3ProjPtPlane(p, planeNormal, planePoint);
        if (!Install(copy, pts, m_slopes)) {
            delete copy;
            return nullptr;
        }
        copy->m_flags = ENTU_CopyFlags(&m_flags);
        copy->Regen();
        return copy;
    }
    CurveClass* result = nullptr;
    CRVFit_ProjectCurve(this, planePoint, planeNormal, &result);
    return result;
}

void SplineClass::Draw(short mode) {
    if (!DrawPostScriptPieces()) EntData::Draw(mode);
    if ((m_flags.displayBits & ENT_SHOW_POINTS) && m_pts) {
        for (long i = 0; i < NumThroughPts(); ++i) {
            Pt3D s = GetControlSlope(i);
            DSP_DrawDashedVector(m_pts[i], s);
            DSP_DrawMarker(&s, mode);
        }
    }
    if (m_flags.displayBits & ENT_SHOW_CURVATURE) DrawCurvature(mode);
    if (m_flags.displayBits & ENT_SHOW_DIRECTION) DrawDirection(mode);
    if (QryTrimArrowsOn()) _RepaintTrimArrows();
}

namespace {

// The slope records for a swapping undo record: their count, then the records, so that a
// spline without slopes is a state of its own.
bool CaptureSplineData(EntData* e, std::vector<unsigned char>& state) {
    auto* s = e && e->m_flags.type == ENT_SPLINE ? dynamic_cast<SplineClass*>(e) : nullptr;
    if (!s) return false;
    // The state is an int32 count followed by the raw records, the layout RestoreSplineData
    // expects. Without slopes it is the four bytes of the count.
    const auto n = static_cast<int32_t>(s->m_slopes.size());
    state.resize(sizeof n + size_t(n) * sizeof(SlopeData));
    std::memcpy(state.data(), &n, sizeof n);
    if (n > 0)
        std::memcpy(state.data() + sizeof n, s->m_slopes.data(), size_t(n) * sizeof(SlopeData));
    return true;
}

} // namespace

void SplineClass::Undo(UndoActionType action, UndoFlagType flag) {
    if (!UndoActionInRange(action, kSource, 214)) return;
    // The slopes swap with the spline's on every run, so that a change is redone as well.
    if ((action == UNDO_PTS || action == UNDO_MISC_DATA) && undo)
        undo->SaveMiscState(this, CaptureSplineData, RestoreSplineData);
    RecordCurveUndo(action, flag);
}

short RestoreSplineData(EntData* e, long* saved, long length) {
    auto* s = e && e->m_flags.type == ENT_SPLINE ? dynamic_cast<SplineClass*>(e) : nullptr;
    int32_t n = 0;
    if (!s || !saved || length < static_cast<long>(sizeof n)) return 0;
    std::memcpy(&n, saved, sizeof n);
    // The length must match the count exactly; on a mismatch 0 is returned before the slopes are
    // touched.
    if (n < 0 || size_t(length) != sizeof n + size_t(n) * sizeof(SlopeData)) return 0;
    const auto* records = reinterpret_cast<SlopeData const*>(
        reinterpret_cast<unsigned char const*>(saved) + sizeof n);
    s->m_slopes.assign(records, records + n);
    return 1;
}

// No count is written: ReadOther takes it from the number of through-points, so those have to be
// there before this record is read. A point without a record is written as automatic with
// magnitude 0, which keeps the number right.
short SplineClass::WriteOther(long file, char mode, short) {
    CurveRecordWriter frame(file, mode);
    FILEIO_write_short(file, mode, kRecordVersion);
    FILEIO_write_start(file, mode, "Spline");
    FILEIO_write_start(file, mode, "Slopes");
    const long n = NumThroughPts();
    for (long i = 0; i < n; ++i) {
        const SlopeData r = i < static_cast<long>(m_slopes.size())
                                ? m_slopes[static_cast<size_t>(i)]
                                : SlopeData{SPLINE_SLOPE_AUTO, 0.0};
        FILEIO_write_char(file, mode, static_cast<char>(r.kind));
        FILEIO_write_double(file, mode, r.magnitude);
    }
    FILEIO_write_end(file, mode);
    FILEIO_write_end(file, mode);
    frame.Finish();
    return ENT_READ_KEEP;
}

short SplineClass::ReadOther(long file, char mode) {
    if (mode == 4) return ENT_READ_DROP;
    CurveRecordReader record(file, mode);
    short version = 0;
    if (!record.ReadVersion(version)) return ENT_READ_FAILED;
    // A record of another version is declined rather than read with the wrong layout.
    if (version != kRecordVersion) return record.Decline();
    const long n = NumThroughPts();
    FILEIO_read_start(file, mode);
    FILEIO_read_start(file, mode);
    // A kind byte and a magnitude per through-point must still be in the record.
    if (!record.Holds(n, 9)) return ENT_READ_FAILED;
    std::vector<SlopeData> slopes(static_cast<size_t>(n));
    for (SlopeData& r : slopes) {
        r.kind = static_cast<unsigned char>(FILEIO_read_char(file, mode));
        r.magnitude = FILEIO_read_double(file, mode);
    }
    FILEIO_read_end(file, mode);
    FILEIO_read_end(file, mode);
    const short result = record.Finish();
    // The values were read into a local list, so a record that does not finish properly leaves the
    // spline's own slopes as they were.
    if (result == ENT_READ_KEEP) m_slopes = std::move(slopes);
    return result;
}
