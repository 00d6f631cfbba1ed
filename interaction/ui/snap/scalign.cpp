// Alignment guides: reference points, guides at angles, along the work plane's axes,
// perpendicular and tangent to the curve last snapped, their crossings, and the axis lock.

#include "interaction/ui/snap/scgeom.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/curves/curve.h"
#include "model/curves/curveisect.h"
#include "model/curves/curveutil.h"
#include "model/curves/line.h"
#include "model/entities/cplane.h"
#include "model/entities/enttypes.h"
#include "model/modeler/gei_shadow_edges.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_mouse.h"

#include <algorithm>
#include <cmath>

using namespace snapgeom;

namespace {

// With no work plane set, these three helpers fall back to the model's X, Y and Z axes, so the
// guides below have a frame even when cp is null.
Pt3D PlaneX() {
    return cp ? cp->CurXAxis() : Pt3D(1, 0, 0);
}
Pt3D PlaneY() {
    return cp ? cp->CurYAxis() : Pt3D(0, 1, 0);
}
Pt3D PlaneN() {
    return cp ? cp->CurNormal() : Pt3D(0, 0, 1);
}

// The guide direction of an angle in the work plane.
Pt3D AngleDir(double a) {
    const Pt3D x = PlaneX(), y = PlaneY();
    if (a == 0 || a == 180) return x;
    if (a == 90 || a == -90) return y;
    // The result serves only as the direction of a line, so its length and sign carry no meaning:
    // 45 gives a vector shorter than 1, and -45 gives y - x, which lies on the same line as x - y.
    if (a == 45 || a == 225) return Mul(x + y, 0.5);
    if (a == -45 || a == 135) return Mul(y - x, 0.5);
    const double r = a * M_PI / 180.0;
    return Along(Mul(x, std::cos(r)), y, std::sin(r));
}

// The 2D intersection of lines a + s(b - a) and c + t(d - c) in the view; their parameters.
bool Intersect(Pt3D const& a, Pt3D const& b, Pt3D const& c, Pt3D const& d, double* s, double* t) {
    // Worked in 3D: for a=(0,0,0), b=(2,0,0), c=(1,-1,0), d=(1,1,0), n is (0,0,4) and both
    // parameters come to 0.5, the point (1,0,0). Lines that pass without meeting still get the
    // parameters of their nearest points, so the caller must compare the two points itself.
    const Pt3D u = b - a, v = d - c, w = c - a;
    const Pt3D n = u ^ v;
    const double nn = Dot(n, n);
    // Parallel lines, or a line whose two points coincide, would divide by a value near zero.
    if (nn < 0.0001 * 0.0001) return false;
    *s = Dot(w ^ v, n) / nn;
    *t = Dot(w ^ u, n) / nn;
    return true;
}

} // namespace

// Keeps the ten latest distinct reference points, oldest first. A point already held returns 0 and
// keeps its old place, so seeing it again does not save it from being dropped.
short SCData::AddWakeUpPoint(Pt3D const& p, EntData*) {
    if (!wakeUpsOn) return 0;
    for (short i = 0; i < wakeCount; ++i)
        if (Same(wakePts[i], p)) return 0;
    if (wakeCount == 10) {
        std::move(wakePts + 1, wakePts + 10, wakePts);
        wakeCount = 9;
    }
    wakePts[wakeCount++] = p;
    return 1;
}

short SCData::AddEntAlignments(EntData* e) {
    SCObjectData* rec = GetSCData(e, 0);
    if (!rec) return 0;
    // The record packs its groups one after another; g.next is the index of the following group,
    // so it must be taken for skipped kinds too or the loop would not advance.
    for (long at = 0; at < rec->count;) {
        const SCGroup g = SC_Group(rec, at);
        if (g.kind == SNAP_ENDPOINT || g.kind == SNAP_DEFPOINT)
            for (long i = 0; i < g.n; ++i)
                AddWakeUpPoint(g.pts[i], e);
        at = g.next;
    }
    return 0;
}

short SCData::AddCircleWakeUps(Pt3D const& centre) {
    for (short i = 0; i < circleWakeCount; ++i)
        if (Same(circleWakePts[i], centre)) return 0;
    if (circleWakeCount == 10) {
        // The oldest centre's glyph call needs slot 0, so it has to come before the shift
        // overwrites it.
        SC_DrawGlyph(circleWakePts[0], SNAP_CIRCLEMARKER);
        std::move(circleWakePts + 1, circleWakePts + 10, circleWakePts);
        circleWakeCount = 9;
    }
    circleWakePts[circleWakeCount++] = centre;
    SC_DrawGlyph(centre, SNAP_CIRCLEMARKER);
    return 1;
}

// Directions are stored as points offset from the base. A zero direction leaves its point equal to
// the base, which CheckAlignments tests for before projecting.
short SCData::AddPerpTangents(Pt3D const& base, Pt3D const& d1, Pt3D const& d2) {
    align.perpBase = base;
    align.perpDir1Pt = base + d1;
    align.perpDir2Pt = base + d2;
    align.perpTanActive = 1;
    return 1;
}

short SCData::AddPerpTangents() {
    // Cleared first, so that each early return leaves no guides from the previous snap active.
    align.perpTanActive = 0;
    if (!wakeUpsOn || cur.kind == SNAP_CENTER || !workMask[SNAP_TANGENT]) return 0;
    const Pt3D p = cur.point;
    if (snapCurve && snapCurve->ClassType() == ENT_CLASS_CURVE) {
        if (auto* c = dynamic_cast<CurveClass*>(snapCurve)) {
            Pt3D foot, t, origin, n(0, 0, 1);
            c->ProjectPoint(0, p, &foot, &t, nullptr);
            CURVE_GetPlane(c, &n, &origin);
            // t ^ n lies in the curve's plane at right angles to the tangent; n starts as the Z
            // axis for a curve whose plane call leaves it unset.
            return AddPerpTangents(p, t, t ^ n);
        }
    }
    if (snapEntity &&
        (snapEntity->m_flags.type == ENT_SOLID || snapEntity->m_flags.type == ENT_ASURF) &&
        cur.kind == SNAP_FACE)
        return AddPerpTangents(p, Pt3D(0, 0, 0), cur.normal);
    return 0;
}

// Drops *p onto the line at each angle through base and keeps the nearest foot; on a tie the
// earlier angle wins. With base at the origin, *p at (10,1,0) and angles 0 and 90, the feet are 1
// and 10 away, so (10,0,0) and angle 0 win. Both *p and *angle are overwritten even when the
// region test then returns 0.
short CheckAngles(Point2Struct cursor, double* angles, short n, Pt3D const& base, Pt3D* p,
                  double* angle) {
    if (n <= 0 || !angles || !p) return 0;
    double best = 1e300;
    Pt3D winner = *p;
    for (short i = 0; i < n; ++i) {
        const Pt3D f = Foot(base, AngleDir(angles[i]), *p);
        const double d = (f - *p).length();
        if (d < best) {
            best = d;
            winner = f;
            if (angle) *angle = angles[i];
        }
    }
    *p = winner;
    return SmartCursor && SmartCursor->PointInRegion(cursor.x, cursor.y, *p) ? 1 : 0;
}

// Merges a guide into the list, where similar guides share one slot and the one nearer to cursorPt
// keeps it. Similar means angles within 5 of each other, angles about 180 apart (178 and 0 differ
// from that by 2), or the same start point, so a reference point holds at most one slot.
short AddTmpAlignments(Pt3D const& start, Pt3D const& end, double angle, short kind,
                       tmpData* list) {
    if (!list) return 0;
    const Pt3D foot = Foot(start, end - start, list->cursorPt);
    const double d = (list->cursorPt - foot).length();
    for (short j = 0; j < list->count; ++j) {
        const double aj = list->angle[j];
        const bool match =
            std::fabs(aj - angle) < 5 ||
            (aj >= angle ? std::fabs(aj - angle - 180) < 5 : std::fabs(angle - aj - 180) < 5) ||
            Same(list->start[j], start);
        if (!match) continue;
        if (d < list->dist[j]) {
            list->kind[j] = kind;
            list->dist[j] = d;
            list->angle[j] = angle;
            list->start[j] = start;
            list->end[j] = end;
        }
        return 1;
    }
    // count stops at 4. Further distinct guides go to index 4, which count does not cover, so the
    // arrays need five slots and the first four guides stay.
    const short slot = std::min<short>(list->count, 4);
    list->kind[slot] = kind;
    list->dist[slot] = d;
    list->angle[slot] = angle;
    list->start[slot] = start;
    list->end[slot] = end;
    if (list->count <= 3) ++list->count;
    return 1;
}

// Leaves *out untouched when there is no view, so callers must give it a value beforehand.
void ProjectSnapToLine(Pt3D* out, Pt3D const& a, Pt3D const& b, Pt3D const& p) {
    if (!out || !curview) return;
    auto axis = [](double x, double y) {
        Pt3D o, q;
        curview->ViewToMod(0, 0, 0, &o.x, &o.y, &o.z);
        curview->ViewToMod(x, y, 0, &q.x, &q.y, &q.z);
        return q - o;
    };
    // The plane through the line also contains the screen's horizontal direction; a line parallel
    // to that gives a zero normal, and the vertical direction is used instead. The point goes onto
    // this plane along the view direction, then to its foot on the line.
    Pt3D n = (b - a) ^ axis(1, 0);
    if (n.length() < 0.0001) n = (b - a) ^ axis(0, 1);
    const Pt3D q = OntoPlane(p, ViewDir(), a, n);
    *out = Foot(a, b - a, q);
}

// Moves cur.point onto a guide and records the guide segments in align. Returns 1 from the axis
// lock, SNAP_ALIGNMENT from the guides and 0 when none applies, so callers should test for
// nonzero.
short SCData::CheckAlignments(short x, short y, long* best) {
    (void)best;
    const Point2Struct cursor{x, y};
    short mode = 0;
    // Later tests override earlier ones: with several keys down, 120 wins over 121, and 121 over
    // 122.
    if (SYS_KeyStillDown(122)) mode = 4;
    if (SYS_KeyStillDown(121)) mode = 2;
    if (SYS_KeyStillDown(120)) mode = 1;
    if (mode && (wakeCount > 0 || inputCount > 0) && cp) {
        double fit = 1e9;
        Pt3D winner = cur.point, from = cur.point;
        // Measures how far the lock has to move the point for this reference; the reference
        // needing the smallest move wins.
        auto tryRef = [&](Pt3D const& r) {
            const Pt3D n = mode == 4 ? PlaneX() : PlaneN();
            Pt3D q = OntoPlane(cur.point, ViewDir(), r, n);
            Pt3D locked = q;
            cp->LockPt(mode, r, &locked);
            const double d = (locked - q).length();
            if (d < fit) {
                fit = d;
                winner = locked;
                from = r;
            }
        };
        for (short i = 0; i < wakeCount; ++i)
            tryRef(wakePts[i]);
        for (long i = 0; i < inputCount; ++i)
            tryRef(inputPts[i]);
        cur.point = winner;
        cur.kind = SNAP_ALIGNMENT;
        align.segStart[0] = from;
        align.segEnd[0] = winner;
        align.segAngle[0] = mode == 2 ? 90 : 0;
        align.segKind[0] = mode == 4 ? kGuideNormalAxis : kGuideAngle;
        align.segCount = 1;
        return 1;
    }

    tmpData list;
    list.cursorPt = cur.point;
    const Pt3D dir = ViewDir();
    // Looking almost straight down the plane's normal, within about 0.8 degrees for unit vectors,
    // a guide along that normal would shrink to a point on screen.
    const bool oblique = !workPlaneOnly && std::fabs(Dot(dir, PlaneN())) <= 0.9999;

    if (workMask[SNAP_TANGENT] && align.perpTanActive > 0) {
        Pt3D const* ends[2] = {&align.perpDir1Pt, &align.perpDir2Pt};
        for (int k = 0; k < 2; ++k) {
            const Pt3D d = *ends[k] - align.perpBase;
            Pt3D q = align.perpBase;
            if (d.length() > 1e-12) ProjectSnapToLine(&q, align.perpBase, *ends[k], cur.point);
            short bx, by;
            ToWin(align.perpBase, &bx, &by);
            // Close to the base both guides run under the cursor and neither can be told apart, so
            // a total offset of 5 or less, such as 3 across and 2 down, is skipped.
            if (!PointInRegion(x, y, q) || std::abs(bx - x) + std::abs(by - y) <= 5) continue;
            const double len = d.length();
            const double value = len > 1e-12 ? Dot(Mul(d, 1 / len), PlaneX()) : 0;
            AddTmpAlignments(align.perpBase, q, value, k == 0 ? kGuideTangent : kGuidePerpendicular,
                             &list);
        }
    }

    if (workMask[SNAP_ALIGNMENT]) {
        // Uses cp unchecked, so callers test it first. The value 3000 lies far from the plane
        // angles, so such a guide merges only with its own kind or with one from the same start.
        auto normalAxis = [&](Pt3D const& r) {
            if (!oblique) return;
            Pt3D q = OntoPlane(cur.point, dir, r, PlaneX());
            cp->LockPt(4, r, &q);
            if (PointInRegion(x, y, q)) AddTmpAlignments(r, q, 3000, kGuideNormalAxis, &list);
        };
        if (wakeCount > 0 && align.alignAngleCount != 0) {
            for (short i = 0; i < wakeCount; ++i) {
                const Pt3D w = wakePts[i];
                short wx, wy;
                ToWin(w, &wx, &wy);
                // A reference point inside the pick box around the cursor gives no guide; it must
                // be outside in at least one direction.
                if (!(std::abs(wx - x) > pickRadius || std::abs(wy - y) > pickRadius)) continue;
                Pt3D p = OntoPlane(cur.point, dir, w, PlaneN());
                if (cp) normalAxis(w);
                double angle = 0;
                if (CheckAngles(cursor, align.alignAngles, align.alignAngleCount, w, &p, &angle))
                    AddTmpAlignments(w, p, angle, kGuideAngle, &list);
            }
        }
        for (long k = 0; k < inputCount; ++k) {
            const Pt3D in = inputPts[k];
            // An input point under the cursor becomes the snap point itself. Inputs after it are
            // projected from this new cur.point, while list.cursorPt keeps the original for
            // comparing distances.
            if (PointInRegion(x, y, in)) {
                cur.point = in;
                continue;
            }
            Pt3D p = OntoPlane(cur.point, dir, in, PlaneN());
            // Saved because the creation angle check moves p even when it fails, and the alignment
            // angles must start from the unmoved point.
            const Pt3D first = p;
            if (cp) normalAxis(in);
            double angle = 0;
            // Creation angles apply only from the last input point; alignment angles apply from
            // each of them.
            if (align.creationAngleCount != 0 && k == inputCount - 1 &&
                CheckAngles(cursor, align.creationAngles, align.creationAngleCount, in, &p, &angle))
                AddTmpAlignments(in, p, angle, kGuideAngle, &list);
            Pt3D q = first;
            if (align.alignAngleCount != 0 &&
                CheckAngles(cursor, align.alignAngles, align.alignAngleCount, in, &q, &angle))
                AddTmpAlignments(in, q, angle, kGuideAngle, &list);
        }
    }

    if (list.count == 0) return 0;
    Pt3D lineA[4], lineB[4];
    short lines = 0;
    for (short j = 0; j < list.count && j < 4; ++j) {
        // Segments are added after those align already holds, up to ten. cur.point follows each
        // guide, so the last one copied decides it unless a crossing is found.
        const short s = align.segCount;
        if (s >= 10) break;
        align.segKind[s] = list.kind[j];
        align.segStart[s] = list.start[j];
        align.segEnd[s] = list.end[j];
        align.segAngle[s] = list.angle[j];
        ++align.segCount;
        cur.point = list.end[j];
        cur.kind = SNAP_ALIGNMENT;
        lineA[lines] = list.start[j];
        lineB[lines] = list.end[j];
        ++lines;
    }

    bool crossing = false;
    if (lines >= 2) {
        double s = 0, t = 0;
        if (Intersect(lineA[0], lineB[0], lineA[1], lineB[1], &s, &t)) {
            const Pt3D p1 = Along(lineA[0], lineB[0] - lineA[0], s);
            const Pt3D p2 = Along(lineA[1], lineB[1] - lineA[1], t);
            const Pt3D dd = p1 - p2;
            // The two points must be within 0.01 of each other, which rejects lines that miss in
            // depth. Both parameters near zero means the guides merely share their start, which is
            // no new crossing.
            if (Dot(dd, dd) < 0.0001 && !(std::fabs(s) < 1e-12 && std::fabs(t) < 1e-12) &&
                PointInRegion(x, y, p1)) {
                cur.point = p1;
                align.segIntersect = 1;
                crossing = true;
            }
        }
        if (!crossing) {
            short keep = 0;
            // Without a crossing one segment remains: the last whose end is within about 316
            // window units of the cursor (squared distance under 100000), otherwise segment 0.
            for (short i = 0; i < align.segCount; ++i) {
                short wx, wy;
                ToWin(align.segEnd[i], &wx, &wy);
                const long dx = wx - x, dy = wy - y;
                if (dx * dx + dy * dy < 100000) keep = i;
            }
            if (keep != 0) {
                align.segStart[0] = align.segStart[keep];
                align.segEnd[0] = align.segEnd[keep];
                align.segAngle[0] = align.segAngle[keep];
                align.segKind[0] = align.segKind[keep];
            }
            align.segCount = 1;
            cur.point = align.segEnd[0];
        }
    }

    if (!crossing && lines >= 1 && snapCurve && curview) {
        const double width = std::fabs(curview->viewMax.x - curview->viewMin.x);
        for (short i = 0; i < lines; ++i) {
            const Pt3D d = lineB[i] - lineA[i];
            // d is not normalized, so the reach is the view width times the guide's length: a view
            // 200 wide and a guide 5 long give 1000 to each side.
            const Pt3D a = Along(lineA[i], d, -width), b = Along(lineA[i], d, width);
            // Created once and then reused with new end points. If allocation fails, the alignment
            // found so far stands without a curve crossing.
            if (!guideLine) guideLine = new (std::nothrow) LineClass(a, b);
            if (!guideLine) break;
            guideLine->SetPts(0, a);
            guideLine->SetPts(1, b);
            // Lines and circles are crossed by their own formulas; other curves through the
            // modeler, whose edge of the guide must be made again where the guide is now.
            const short other = snapCurve->m_flags.type;
            if (other != ENT_LINE && other != ENT_CIRCLE && !GEI_CurveRegen(guideLine)) break;
            Pt3D pts[kCurveIsectMax];
            long n = 0;
            CURVE_IntersectObjects(guideLine, snapCurve, 0, pts, &n);
            // Keeps the loop within pts whatever count comes back.
            n = std::clamp<long>(n, 0, kCurveIsectMax);
            bool hit = false;
            for (long k = 0; k < n; ++k)
                if (PointInRegion(x, y, pts[k])) {
                    cur.point = pts[k];
                    align.segIntersect = 1;
                    hit = true;
                    break;
                }
            if (hit) break;
        }
    }
    return SNAP_ALIGNMENT;
}
