// The line entity: segments, polylines, disjoint segment pairs, construction lines and midpoint
// lines, all answered from the defining points.

#include "model/curves/line.h"
#include "foundation/entities/drawmodes.h"

#include "foundation/base/blockpool.h"
#include "foundation/base/kvolist.h"
#include "foundation/base/safemalloc.h"
#include "foundation/geometry/mat.h"
#include "foundation/geometry/v3.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "model/curves/curveedit.h"
#include "model/curves/curvesubtypes.h"
#include "model/curves/curvevec.h"
#include "model/curves/point.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/entselect.h"
#include "model/entities/entsnap.h"
#include "model/entities/entutil.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/geometry/v3view.h"
#include "model/globals/globals.h"
#include "model/undo/undo.h"
#include "model/views/dsp.h"
#include "platform/system/sys_draw3d.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A scratch array of points from the checked allocator, freed when it goes.
class ScratchPts {
public:
    // The memory is raw and get() is null for n <= 0 or a failed allocation, so a user must test
    // get() before writing to it.
    explicit ScratchPts(long n)
        : pts_(n > 0 ? reinterpret_cast<Pt3D*>(SafeMalloc(n * long(sizeof(Pt3D)), SAFE_TAG_BLOCK))
                     : nullptr) {}
    ~ScratchPts() { SafeFree(reinterpret_cast<long*>(pts_)); }
    // The destructor frees the block, so a copy would free the same block twice.
    ScratchPts(ScratchPts const&) = delete;
    ScratchPts& operator=(ScratchPts const&) = delete;
    Pt3D* get() const { return pts_; }

private:
    Pt3D* pts_;
};

struct NearestSegment {
    long k = -1; // -1: no segment holds the foot
    Pt3D foot;
    double distance = 0.0;
};

// The segment whose foot of p lies within it (0 <= u <= 1) and is nearest to p, strictly nearer
// than start; ties keep the lower segment.
NearestSegment FindNearestSegment(Pt3D const& p, Pt3D const* pts, long n, double start) {
    // When nothing qualifies, k stays -1, distance stays at start and foot holds no result, so
    // callers must look at k first.
    NearestSegment best;
    best.distance = start;
    for (long i = 0; i + 1 < n; ++i) {
        Pt3D q;
        const double u = V3ProjPtToLine(p, pts[i], pts[i + 1], &q);
        // The foot lies on the endless line through the segment, so a u outside 0..1 means it
        // falls beyond an end and does not count here.
        if (u < 0.0 || u > 1.0) continue;
        const double d = (q - p).length();
        if (d < best.distance) {
            best.k = i;
            best.foot = q;
            best.distance = d;
        }
    }
    return best;
}

// The nearest point of the polyline to p, clamped onto the segments: the fallback when no
// segment's foot lies within it (p beside a corner). k is the segment, foot its point.
NearestSegment FindClampedSegment(Pt3D const& p, Pt3D const* pts, long n) {
    NearestSegment best;
    best.distance = 1e300;
    for (long i = 0; i + 1 < n; ++i) {
        Pt3D q;
        const double u = V3ProjPtToLine(p, pts[i], pts[i + 1], &q);
        // Outside the corner of (0,0), (10,0), (10,10), p = (12,-2) gives u = 1.2 on the first
        // segment and u = -0.2 on the second. Both clamp to (10,0) at the same distance, and the
        // strict test below keeps k = 0.
        const Pt3D c = u < 0.0 ? pts[i] : (u > 1.0 ? pts[i + 1] : q);
        const double d = (c - p).length();
        if (d < best.distance) {
            best.k = i;
            best.foot = c;
            best.distance = d;
        }
    }
    return best;
}

// Without a current work plane the world x axis stands in, and WorkPlaneNormal falls back to world
// z in the same way, so angles stay defined.
Pt3D WorkPlaneX() {
    return cp ? cp->CurXAxis() : Pt3D(1, 0, 0);
}
Pt3D WorkPlaneNormal() {
    return cp ? cp->CurNormal() : Pt3D(0, 0, 1);
}

// A drawing holds millions of lines: what few of them use lives in the entity's rare parts.
static_assert(sizeof(LineClass) <= 200, "a plain line grew");

// The pool is created on first use and not destroyed, so lines released during program shutdown
// still have a pool to go back to.
BlockPool& Lines() {
    static auto* pool = new BlockPool(sizeof(LineClass), alignof(LineClass));
    return *pool;
}

} // namespace

void* LineClass::operator new(std::size_t size) {
    // The nothrow form does the allocating, so both forms draw from the same source and operator
    // delete can treat their memory alike.
    void* p = operator new(size, std::nothrow);
    if (!p) throw std::bad_alloc();
    return p;
}

void* LineClass::operator new(std::size_t size, std::nothrow_t const&) noexcept {
    // The pool hands out blocks of exactly sizeof(LineClass). A derived class of another size
    // inherits this operator and takes its memory from malloc instead.
    return size == sizeof(LineClass) ? Lines().Take() : std::malloc(size);
}

void LineClass::operator delete(void* p, std::size_t size) noexcept {
    // This must make the same size test as operator new, or a malloc block would end up in the
    // pool or a pool block in free.
    if (size == sizeof(LineClass))
        Lines().Give(p);
    else
        std::free(p);
}

LineClass::LineClass() {
    m_flags.SetType(ENT_LINE);
    m_flags.SetSubType(kLinePolyline);
}

// The delegated constructor sets type and subtype first, because Regen branches on the subtype.
// The result of AssignPts cannot be returned from here, so code that must know whether the points
// were stored checks m_pts afterwards, as BreakLine and MakeBreakLine do.
LineClass::LineClass(Pt3D const& a, Pt3D const& b) : LineClass() {
    const Pt3D pts[2] = {a, b};
    AssignPts(pts, 2);
    Regen();
}

LineClass::LineClass(Pt3D const* pts, long n) : LineClass() {
    AssignPts(pts, n);
    Regen();
}

LineClass::~LineClass() {
    // m_room is part of this object and not a block of its own. The pointer is cleared here
    // because the base class destructor runs next and must not take it for an allocated array.
    if (m_pts == m_room) m_pts = nullptr;
}

// Offers storage inside the entity for two points, so a plain segment can do without a separate
// array. m_pts may therefore point into the object itself, which rules out copying or moving a
// line byte by byte.
Pt3D* LineClass::PtsRoom(long* capacity) {
    *capacity = 2;
    return m_room;
}

long LineClass::GetNumDefPts() const {
    // The third point of a midpoint line is the middle that Regen derives from the two ends, so it
    // is not counted. Code that must see it, such as Modify, reads NumDefPts instead.
    if (m_flags.subtype == kLineMidpoint && NumDefPts == 3) return 2;
    return NumDefPts;
}

void LineClass::Undo(UndoActionType action, UndoFlagType flag) {
    if (!UndoActionInRange(action, "modeling/cad_entities/curves/line", 161)) return;
    RecordCurveUndo(action, flag);
}

void LineClass::GetExtents(short how, Pt3D* min, Pt3D* max) {
    if (!m_pts) return;
    // A construction line is measured by its first two points, however many are stored.
    long n = m_flags.subtype == kLineConstruction ? std::min<long>(2, NumDefPts) : GetNumDefPts();
    V3GetDExtents(m_pts, n, 0, how, min, max);
}

// Only a midpoint line with its middle in place is handled here, and everything else goes to
// EntData. The ends are moved so that the middle either stays put or travels with both of them,
// and Regen then derives it again.
short LineClass::Modify(short mode, Matrix4 m, Pt3D* pt) {
    if (m_flags.subtype != kLineMidpoint || NumDefPts < 3) return EntData::Modify(mode, m, pt);
    // Taken before an end moves, since it is the fixed centre for the mirroring below.
    const Pt3D mid = m_pts[2];
    if (m_numSelectPIds == 1 && SelectPIds()) {
        const long id = SelectPIds()[0].kind == ENT_PID_POINT ? SelectPIds()[0].id : -1;
        // An explicit target point wins. Without one, the picked end is shifted by the translation
        // part of m.
        const Pt3D to = pt ? *pt : m_pts[id == 1 ? 1 : 0] + CURVE_Translation(m);
        if (id == 0) {
            m_pts[0] = to;
            // The other end is mirrored through the middle: with mid = (5,0) and the picked end
            // dragged to (2,0), it lands on (8,0).
            m_pts[1] = mid + (mid - to);
        } else if (id == 1) {
            m_pts[1] = to;
            m_pts[0] = mid + (mid - to);
        } else if (id == 2) {
            // Picking the middle moves both ends, and m_pts[2] is left to Regen. A selection id
            // other than 0, 1 or 2 moves nothing.
            MAT_MultPts(2, m_pts, m);
        }
    } else {
        MAT_MultPts(2, m_pts, m);
    }
    Regen();
    if (mode != 3) LINK_SetRegenDue(0, this);
    return 1;
}

// Builds a separate entity that is not inserted in the drawing, so the caller owns it. For a
// midpoint line only the two ends are copied.
LineClass* LineClass::Copy(Matrix4 const& m) {
    auto* copy = new LineClass();
    const long n = m_pts ? GetNumDefPts() : 0;
    if (!copy->AssignPts(m_pts, n) || !copy->m_pts) {
        delete copy;
        return nullptr;
    }
    MAT_MultPts(n, copy->m_pts, m);
    // The flags bring the subtype along, so they must be in place before Regen, which adds the
    // third point for a midpoint line.
    copy->m_flags = ENTU_CopyFlags(&m_flags);
    copy->Regen();
    return copy;
}

short LineClass::EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* info) {
    // The defining points are tested when the request asks for them, and also when there is no
    // display list to pick on. A hit there ends the search before the segments are tried.
    if (request.testPoints || !m_dpts || m_numDPts <= 0) {
        if (short hit = ENTSEL_CheckDefPtInBox(this, request, box, info)) return hit;
    }
    if (request.testSegments) return ENTSEL_CheckPtSegInBox(this, request, box, info);
    return 0;
}

short LineClass::CursorSelect(short x, short y, short size) {
    return EntData::CursorSelect(x, y, size);
}

short LineClass::Regen() {
    if (m_flags.subtype == kLineMidpoint && m_pts && NumDefPts >= 2) {
        // The local array keeps the source points apart from m_pts, which AssignPts is about to
        // refill. A midpoint line that has only its two ends gains its third point here.
        const Pt3D pts[3] = {m_pts[0], m_pts[1], V3AffComb(0.5, m_pts[0], m_pts[1])};
        AssignPts(pts, 3);
    }
    // When the parents cannot be updated, the regeneration stops with 0 and RegenFinish is not
    // run.
    if (!RegenUpdateParents()) return 0;
    RegenFinish();
    return 1;
}

// A construction line is drawn straight from its two defining points, the other subtypes through
// EntData::Draw. Curvature, direction and trim arrows follow for both, with mode 4 already turned
// into 0.
void LineClass::Draw(short mode) {
    if (m_flags.subtype == kLineConstruction && m_pts && NumDefPts >= 2) {
        if (mode == 4) mode = 0;
        const short colour = (mode == 1 && m_flags.selected) ? 10 : mode;
        if (globals && globals->m_draw3D) {
            // Through the 3D layer: the dashed alignment style around the line itself.
            SYS_3D_SetLineStyle(1);
            ENTU_SetColor(this, colour, nullptr);
            DSP_DrawLine(2, m_pts, nullptr, 1);
            // Puts the line style back, otherwise whatever is drawn next would be dashed as well.
            SYS_3D_SetLineStyle(0);
        } else {
            ENTU_SetColor(this, colour, nullptr);
            if (ENTSNAP_drawAlignment)
                ENTSNAP_drawAlignment(m_pts[0], m_pts[1], 0, colour == 10 ? 1 : mode);
        }
        if (globals) globals->m_drawn = 1;
    } else {
        EntData::Draw(mode);
        if (mode == 4) mode = 0;
    }
    if (m_flags.displayBits & 2) DrawCurvature(mode);
    if (m_flags.displayBits & 4) DrawDirection(mode);
    if (QryTrimArrowsOn()) _RepaintTrimArrows();
}

// Finds the point at the fraction t of the total length, not of the point count. The answer is 1
// even without points, in which case pt and dir are left untouched.
short LineClass::CalcOnePoint(short mode, double t, Pt3D* pt, Pt3D* dir) {
    const long n = m_pts ? GetNumDefPts() : 0;
    if (n <= 0) return 1;
    Pt3D scratchPt, scratchDir;
    // Callers may pass null for an output they do not need, and the scratch variables then take
    // the writes.
    if (!pt) pt = &scratchPt;
    if (!dir) dir = &scratchDir;
    if (n == 1) {
        *pt = m_pts[0];
        return 1;
    }
    // Close to either end the defining point itself is returned, so the ends are exact and not
    // subject to rounding. The direction is set here whatever the mode, while between the ends it
    // takes mode 2.
    if (t < 0.0001) {
        *pt = m_pts[0];
        *dir = (m_pts[1] - m_pts[0]).normal();
        return 1;
    }
    if (t > 0.999) {
        *pt = m_pts[n - 1];
        *dir = (m_pts[n - 1] - m_pts[n - 2]).normal();
        return 1;
    }
    const double target = GetCurveLength(0.0, 1.0) * t;
    double before = 0.0;
    for (long i = 0; i + 1 < n; ++i) {
        const double segment = (m_pts[i + 1] - m_pts[i]).length();
        // With segments of length 1 and 3 and t = 0.5 the target is 2. The first segment is
        // passed, and the point lies (2 - 1) / 3 of the way along the second. The strict
        // comparison skips segments of no length, so the division below has a non-zero divisor.
        if (before + segment > target) {
            *pt = V3AffComb((target - before) / segment, m_pts[i], m_pts[i + 1]);
            if (mode == 2) *dir = (m_pts[i + 1] - m_pts[i]).normal();
            return 1;
        }
        before += segment;
    }
    return 1;
}

void LineClass::EntBreak(short, double t, Pt3D const& at) {
    // Cleared first, so that after any early return the caller finds null in both slots and not
    // the pieces of an earlier break.
    EntList[0] = EntList[1] = nullptr;
    if (t < 0.0001 || t > 0.9999) return;
    const long n = m_pts ? GetNumDefPts() : 0;
    if (n < 2) return;
    LineClass* a = nullptr;
    LineClass* b = nullptr;
    if (n == 2) {
        Pt3D q;
        V3ProjPtToLine(at, m_pts[0], m_pts[1], &q);
        Pt3D first[2] = {m_pts[0], q}, second[2] = {q, m_pts[1]};
        a = LINE_Create(first, 2);
        b = LINE_Create(second, 2);
    } else {
        // A point over no segment breaks nothing: the pieces would not lie on the line.
        const NearestSegment s = FindNearestSegment(at, m_pts, n, 1e12);
        if (s.k < 0) return;
        // Takes points 0 to k + 1 and then overwrites the last with the foot. The second piece
        // starts at the foot and goes on from point k + 1, so the two meet exactly.
        std::vector<Pt3D> first(m_pts, m_pts + s.k + 2);
        first[size_t(s.k) + 1] = s.foot;
        std::vector<Pt3D> second;
        second.push_back(s.foot);
        second.insert(second.end(), m_pts + s.k + 1, m_pts + n);
        a = LINE_Create(first.data(), short(first.size()));
        b = LINE_Create(second.data(), short(second.size()));
        // A foot that falls on a corner repeats that corner in one of the pieces, and the repeat
        // is removed here.
        if (a) CheckForDuplicatePts(a);
        if (b) CheckForDuplicatePts(b);
    }
    if (!a || !b) return;
    EntList[0] = a;
    EntList[1] = b;
    for (LineClass* piece : {a, b}) {
        piece->m_flags.pen = m_flags.pen;
        piece->Regen();
    }
}

double LineClass::GetCurveLength(double t0, double t1) {
    if (m_pts && GetNumDefPts() == 2)
        return (V3AffComb(t1, m_pts[0], m_pts[1]) - V3AffComb(t0, m_pts[0], m_pts[1])).length();
    return Length();
}

// Shifts each segment sideways along normal ^ direction and joins the shifted segments at their
// intersections. The result has the same number of points and is not inserted, so the caller owns
// it.
LineClass* LineClass::Offset(short mode, double, double dist, Pt3D const& normal,
                             Pt3D const& through) {
    double d = dist;
    // In these modes the through point picks the side. Modes 1 and 4 also take the distance from
    // it, while mode 3 keeps dist. Mode 4 lets the projection run past the ends.
    if (mode == 1 || mode == 3 || mode == 4) {
        Pt3D foot, tangent;
        double t = 0.0;
        ProjectPoint(mode == 4 ? 1 : 0, through, &foot, &tangent, &t);
        if (mode != 3) d = (through - foot).length();
        // With normal +z and tangent +x, normal ^ tangent is +y, so a through point below the line
        // makes d negative.
        if (CRV_Dot(normal ^ tangent, through - foot) < 0.0) d = -d;
    }
    const long n = m_pts ? GetNumDefPts() : 0;
    auto* line = new LineClass();
    line->m_flags.SetSubType(m_flags.subtype);
    if (n < 2 || !line->AssignPts(m_pts, n) || !line->m_pts) {
        delete line;
        return nullptr;
    }
    ScratchPts segments(2 * (n - 1));
    if (!segments.get()) {
        delete line;
        return nullptr;
    }
    Pt3D* s = segments.get();
    std::vector<Pt3D> u(size_t(n - 1));
    for (long i = 0; i + 1 < n; ++i) {
        Pt3D v = normal ^ (m_pts[i + 1] - m_pts[i]);
        // A segment without length has no direction to normalise, so its vector is not scaled.
        if (v.normalize()) {
            v = v * std::fabs(d);
            if (d < 0.0) v.negate();
        }
        u[size_t(i)] = v;
        // Two entries per segment, its shifted start and end, which the corner loop below takes in
        // neighbouring pairs.
        s[2 * i] = m_pts[i] + v;
        s[2 * i + 1] = m_pts[i + 1] + v;
    }
    Pt3D* p = line->m_pts;
    p[0] = m_pts[0] + u[0];
    p[n - 1] = m_pts[n - 1] + u[size_t(n - 2)];
    for (long k = 1; k + 1 < n; ++k) {
        Pt3D quad[4] = {s[2 * (k - 1)], s[2 * (k - 1) + 1], s[2 * k], s[2 * k + 1]};
        Pt3D corner;
        // For (0,0), (10,0), (10,10) with normal +z and d = 1, the shifted segments run along y =
        // 1 and x = 9, so the corner becomes (9,1). Without an intersection, as between segments
        // in one straight line, the old corner moves by the offset of the segment before it.
        if (V3Intersect(quad, &corner, nullptr, 0, 1, 0.0001))
            p[k] = corner;
        else
            p[k] = m_pts[k] + u[size_t(k - 1)];
    }
    line->Regen();
    return line;
}

// Changes this line in place. Side 2 replaces the end of the line and keeps its beginning, and any
// other value does the opposite.
short LineClass::TrimCurve(Pt3D const& at, short side) {
    const long n = m_pts ? GetNumDefPts() : 0;
    if (n < 2) return 0;
    if (n == 2) {
        Pt3D q;
        // The foot is not limited to the segment, so a two-point line can be lengthened here as
        // well as shortened.
        V3ProjPtToLine(at, m_pts[0], m_pts[1], &q);
        m_pts[side == 2 ? 1 : 0] = q;
        Regen();
        return 1;
    }
    const double d0 = (m_pts[0] - at).length(), dN = (m_pts[n - 1] - at).length();
    NearestSegment s = FindNearestSegment(at, m_pts, n, 1e12);
    // A point over no segment (beside a corner) trims at the nearest point of the polyline
    // rather than leaving the trim undefined.
    if (s.k < 0) s = FindClampedSegment(at, m_pts, n);
    // The nearest point being the start itself means that the first segment is to be adjusted, not
    // cut. For a first segment (0,0) to (10,0) and at = (-2,1), with no foot within any segment,
    // the start moves to (-2,0). The next branch does the same at the other end.
    if (s.k == 0 && std::fabs(s.distance - d0) < 0.0001) {
        V3ProjPtToLine(at, m_pts[0], m_pts[1], &m_pts[0]);
    } else if (s.k == n - 2 && std::fabs(s.distance - dN) < 0.0001) {
        V3ProjPtToLine(at, m_pts[n - 2], m_pts[n - 1], &m_pts[n - 1]);
    } else if (side == 2) {
        std::vector<Pt3D> kept(m_pts, m_pts + s.k + 1);
        kept.push_back(s.foot);
        AssignPts(kept.data(), long(kept.size()));
    } else {
        std::vector<Pt3D> kept;
        kept.push_back(s.foot);
        kept.insert(kept.end(), m_pts + s.k + 1, m_pts + n);
        AssignPts(kept.data(), long(kept.size()));
    }
    Regen();
    return 1;
}

// Returns a new entity that the caller owns: a point for a segment seen end on, otherwise a line
// of the same subtype.
EntData* LineClass::ProjectCurve(Pt3D const& planePt, Pt3D const& planeNormal, short) {
    const long n = m_pts ? GetNumDefPts() : 0;
    if (n < 1) return nullptr;
    // The test compares the cosine between line and normal with 1, so planeNormal has to be of
    // unit length.
    if (n == 2 && std::fabs(CRV_Dot(planeNormal, (m_pts[1] - m_pts[0]).normal())) > 0.999999999)
        return new PointClass(V3ProjPtPlane(m_pts[0], planeNormal, planePt));
    ScratchPts projected(n);
    if (!projected.get()) return nullptr;
    for (long i = 0; i < n; ++i)
        projected.get()[i] = V3ProjPtPlane(m_pts[i], planeNormal, planePt);
    auto* line = new LineClass();
    line->m_flags.SetSubType(m_flags.subtype);
    ENTU_CopyLayerFonts(this, line);
    if (!line->AssignPts(projected.get(), n)) {
        delete line;
        return nullptr;
    }
    line->Regen();
    return line;
}

// Handles one or two break points and adds nothing for other counts. The pieces are not inserted
// in the drawing and pass to the caller through out.
void LineClass::Break(Pt3D* at, long count, kvoList* out) {
    if (!at || !out || !m_pts) return;
    const long n = GetNumDefPts();
    if (n < 2) return;
    if (count == 1) {
        if (n > 2) {
            BreakLine(at[0], m_pts, n, out);
        } else {
            Pt3D a[2] = {m_pts[0], at[0]}, b[2] = {at[0], m_pts[1]};
            MakeBreakLine(a, out);
            MakeBreakLine(b, out);
        }
        return;
    }
    if (count != 2) return;
    if (n == 2) {
        // The break points are used in the order given, so at[0] has to be the one nearer the
        // start. MakeBreakLine drops a piece that has practically no length.
        Pt3D a[2] = {m_pts[0], at[0]}, b[2] = {at[0], at[1]}, c[2] = {at[1], m_pts[1]};
        MakeBreakLine(a, out);
        MakeBreakLine(b, out);
        MakeBreakLine(c, out);
        return;
    }
    kvoList first;
    // The polyline is cut at at[0] first, and each half is then tried against at[1]. The local
    // lists only carry pointers: every piece either moves on to out or is deleted.
    BreakLine(at[0], m_pts, n, &first);
    if (first.Qty() != 2) {
        for (long i = 0; i < first.Qty(); ++i)
            delete static_cast<EntData*>(first.Data(i));
        return;
    }
    // A break at an end of the polyline leaves a piece of no length there: no piece, as for a
    // two-point line.
    auto keep = [out](void* piece) {
        auto* l = static_cast<LineClass*>(piece);
        if (l->Length() > 0.0001)
            out->Add(l);
        else
            delete l;
    };
    for (long k = 0; k < 2; ++k) {
        auto* p = static_cast<LineClass*>(first.Data(k));
        if (!(p->Length() > 0.0001)) {
            delete p;
            continue;
        }
        kvoList cut;
        BreakLine(at[1], p->m_pts, p->NumDefPts, &cut);
        // No segment of this half holds the foot of at[1], so the half goes on whole. Otherwise
        // its pieces replace it and it is deleted below.
        if (cut.Qty() == 0) {
            out->Add(p);
            continue;
        }
        for (long i = 0; i < cut.Qty(); ++i)
            keep(cut.Data(i));
        delete p;
    }
}

double LineClass::Length() const {
    const long n = m_pts ? NumDefPts : 0;
    if (n < 2) return 0.0;
    double total = 0.0;
    if (m_flags.subtype == kLinePolyline) {
        for (long i = 0; i + 1 < n; ++i)
            total += (m_pts[i + 1] - m_pts[i]).length();
    } else if (m_flags.subtype == kLineSegments) {
        // Points pair up as 0-1, 2-3 and so on, and the gaps between the pairs do not count.
        for (long i = 0; i + 1 < n; i += 2)
            total += (m_pts[i + 1] - m_pts[i]).length();
    } else {
        // The remaining subtypes are measured between the first two points, so the derived middle
        // of a midpoint line adds nothing.
        total = (m_pts[1] - m_pts[0]).length();
    }
    return total;
}

void LineClass::Length(double length) {
    if (!m_pts || NumDefPts < 2) return;
    if (m_flags.subtype == kLineMidpoint && NumDefPts >= 3) {
        // Half the length goes to each side of the middle: with the middle at (5,0), direction +x
        // and length 4, the ends become (7,0) and (3,0).
        Pt3D d = m_pts[1] - m_pts[2];
        d.normalize();
        d = d * (length / 2.0);
        m_pts[1] = m_pts[2] + d;
        m_pts[0] = m_pts[2] - d;
    } else {
        m_pts[1] = m_pts[0] + (m_pts[1] - m_pts[0]) * length;
    }
    LINK_SetRegenDue(0, this);
}

double LineClass::Angle() const {
    if (!m_pts || NumDefPts < 2) return 0.0;
    // Both directions are measured from the origin, so only the heading of the first segment
    // matters. The angle is taken about the work plane normal from its x axis and then folded into
    // 0..360.
    double a = V3_3PtAngle(WorkPlaneX(), Pt3D(), m_pts[1] - m_pts[0], WorkPlaneNormal());
    if (a >= 360.0) a -= 360.0;
    if (a < 0.0) a += 360.0;
    return a;
}

void LineClass::Angle(double a) {
    if (!m_pts || NumDefPts < 2) return;
    if (m_flags.subtype == kLineMidpoint && NumDefPts >= 3) {
        // Read before V3SetAngle moves point 1, because the distance between the ends is wrong
        // until point 0 follows. The Length call below mirrors point 0 and so restores the full
        // length.
        const double length = Length();
        V3SetAngle(&m_pts[2], &m_pts[1], length / 2.0, a);
        Length(length);
    } else {
        V3SetAngle(&m_pts[0], &m_pts[1], Length(), a);
    }
    LINK_SetRegenDue(0, this);
}

void LineClass::SetConstruct() {
    m_flags.SetSubType(kLineConstruction);
    Color(255, 0, 255);
    if (!layerlist) return;
    const unsigned short id = layerlist->FindByNameUser("Construction", 1, 0xFFFF);
    // The line keeps its layer when the lookup gives 0 or when the layer found is hidden. The
    // colour changes either way.
    if (id && layerlist->IsVisible(id)) ChangeLayer(id, nullptr);
}

LineClass* LINE_Create(Pt3D* pts, short n) {
    auto* line = new (std::nothrow) LineClass();
    if (!line) return nullptr;
    // The line enters the list before it has points, so the failure path has to remove it again
    // before deleting it.
    if (thelist) thelist->Insert(line);
    if (!line->AssignPts(pts, n)) {
        if (thelist) thelist->Remove(line);
        delete line;
        return nullptr;
    }
    line->Regen();
    return line;
}

void LINE_DeleteContructions() {
    if (!thelist) return;
    bool opened = false;
    for (EntListElement* e = thelist->GetFirst(); e; e = e->Next()) {
        EntData* ent = e->Data();
        if (!ent || !ent->CheckFlags() || ent->m_flags.type != ENT_LINE ||
            ent->m_flags.subtype != kLineConstruction)
            continue;
        // The undo step is opened at the first construction line found, so a drawing without any
        // gets no empty step. opened is set only where undo exists, which is why CloseList needs
        // no further null test.
        if (!opened && undo) {
            const char* name = SS ? SS->Str(kStr317_Line) : nullptr;
            undo->InitList(name ? name : "", 1);
            opened = true;
        }
        // Erased from the windows before the undo call flags it as deleted.
        ent->DrawAllWindows(kDrawErase);
        ent->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
    }
    if (opened) undo->CloseList();
}

// Compacts the array in place, keeping the first of each run of equal neighbours, with a tolerance
// per coordinate.
void CheckForDuplicatePts(LineClass* line) {
    if (!line || !line->m_pts || line->NumDefPts < 1) return;
    Pt3D* p = line->m_pts;
    const long n = line->NumDefPts;
    long kept = 1;
    for (long i = 0; i + 1 < n; ++i) {
        const Pt3D a = p[i], b = p[i + 1];
        const bool same = std::fabs(a.x - b.x) < 0.000001 && std::fabs(a.y - b.y) < 0.000001 &&
                          std::fabs(a.z - b.z) < 0.000001;
        // kept is at most i + 1, so a write does not disturb points still to be compared. For A,
        // A, B the first step writes nothing, the second puts B in slot 1, and kept ends at 2.
        if (!same) p[kept++] = b;
    }
    line->NumDefPts = static_cast<int32_t>(kept);
    line->Regen();
}

// Adds two new lines to out and returns 1, or adds nothing and returns 0 when no segment holds a
// foot of at closer than the limit.
short BreakLine(Pt3D& at, Pt3D* pts, long n, kvoList* out) {
    if (!pts || n < 2 || !out) return 0;
    const NearestSegment s = FindNearestSegment(at, pts, n, 1000000.0);
    if (s.k < 0) return 0;
    // Both pieces first include the whole broken segment, and the surplus end is then overwritten
    // with at. With n = 4 and k = 1 the pieces become points 0, 1, at and at, 2, 3. The point goes
    // in as given, not as its foot.
    auto* first = new LineClass(pts, s.k + 2);
    auto* second = new LineClass(pts + s.k, n - s.k);
    if (!first->m_pts || !second->m_pts) {
        delete first;
        delete second;
        return 0;
    }
    first->m_pts[s.k + 1] = at;
    second->m_pts[0] = at;
    first->Regen();
    second->Regen();
    out->Add(first);
    out->Add(second);
    return 1;
}

short MakeBreakLine(Pt3D* pts2, kvoList* out) {
    // The null tests come first because the length test reads both points. A piece of 0.0001 or
    // less is refused.
    if (!pts2 || !out || (pts2[1] - pts2[0]).length() <= 0.0001) return 0;
    auto* line = new (std::nothrow) LineClass(pts2[0], pts2[1]);
    if (!line) return 0;
    if (!line->m_pts) {
        delete line;
        return 0;
    }
    out->Add(line);
    return 1;
}

short CONVERT_Explode_dlist_to_lineList(EntData* entity, kvoList* entityList) {
    if (!entity || !entityList) return 1;
    // A display list of n points gives n - 1 separate lines, and one with fewer than two gives
    // none. If memory runs out the loop stops, the lines made so far stay in the list, and the
    // answer is still 1.
    for (long i = 0; i + 1 < entity->m_numDPts; ++i) {
        const DPt3D& a = entity->m_dpts[i];
        const DPt3D& b = entity->m_dpts[i + 1];
        auto* line = new (std::nothrow) LineClass(Pt3D(a.x, a.y, a.z), Pt3D(b.x, b.y, b.z));
        if (!line) break;
        ENTU_CopyLayerFonts(entity, line);
        line->m_flags.layerId = entity->m_flags.layerId;
        entityList->Add(line);
    }
    return 1;
}
