// The curve entity base: the default curve operations through the shadow edge, the special
// cases of points and lines, and the common "CURVE" record.

#include "model/curves/curve.h"

#include "foundation/base/kvolist.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/geometry/v3.h"
#include "model/curves/conic.h"
#include "model/curves/crvfit.h"
#include "model/curves/curvebezier.h"
#include "model/curves/curverecord.h"
#include "model/curves/curvesubtypes.h"
#include "model/curves/curveutil.h"
#include "model/curves/point.h"
#include "model/curves/spline.h"
#include "model/entities/cplane.h"
#include "model/entities/entheader.h"
#include "model/entities/entlist.h"
#include "model/entities/entsnap.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/exchange/postscript.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_curve_constructions.h"
#include "model/modeler/gei_curve_services.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/preferences/displayprefs.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "model/views/dsp.h"
#include "model/views/view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

// Supplies the behaviour that curve classes share unless they override it. Points and lines are
// worked out directly from their defining points, while other curves are mostly evaluated,
// projected, measured and split by the modeler. Parameters run from 0 at the start to 1 at the
// end. A derived class regenerates by calling RegenUpdateParents, building its edge, computing
// display points and ending with RegenFinish. EntList is shared state: EntBreak leaves its two
// pieces there for its caller, and the next break overwrites them.
EntData* EntList[2] = {nullptr, nullptr};

namespace {

constexpr short kRecordVersion = 1;
constexpr short kCurveClassResolution = 1; // the display-preference class of curves
// A request passed in through the t argument of ProjectPoint: the modeler's parameter is then
// returned without clamping to 0..1. It is compared exactly, so callers must store precisely this
// value.
constexpr double kRawParameter = -10.0;

bool IsPoint(EntData const* e) {
    return e->m_flags.type == ENT_POINT;
}
bool IsLine(EntData const* e) {
    return e->m_flags.type == ENT_LINE;
}

// The capacity of the application's point work buffer.
long WorkBufferCapacity() {
    // Falls back to 4000 when there is no buffer, so callers still get a positive limit.
    return globals && globals->m_ptBuf && globals->m_ptBufSize > 0 ? globals->m_ptBufSize : 4000;
}

// The width of the current view in model units; 0 without a view.
double ViewWidth() {
    return curview ? curview->viewMax.x - curview->viewMin.x : 0.0;
}

// The foot of p on the unbounded line a-b and its parameter (0 at a, 1 at b).
double FootOnLine(Pt3D const& p, Pt3D const& a, Pt3D const& b, Pt3D* foot) {
    return V3ProjPtToLine(p, a, b, foot);
}

// Projection onto a two-point line (0 when the foot was moved to an end).
short ProjectOnSegment(Pt3D const* pts, short extend, Pt3D const& p, Pt3D* foot, Pt3D* tangent,
                       double* t) {
    *t = FootOnLine(p, pts[0], pts[1], foot);
    *tangent = (pts[1] - pts[0]).normal();
    // With extend the foot stays on the unbounded line, and t may lie outside 0..1. Otherwise a
    // foot at t 1.2 is moved to the second point with t 1, and 0 reports the move.
    if (extend) return 1;
    if (*t < 0.0) {
        *foot = pts[0];
        *t = 0.0;
        return 0;
    }
    if (*t > 1.0) {
        *foot = pts[1];
        *t = 1.0;
        return 0;
    }
    return 1;
}

// Projection onto the disjoint segments of a subtype-2 line: the nearest pair whose foot lies
// within it. When no pair's foot does, the nearest end of any pair is the answer and the result
// is 0 (the point lies beside the segments, not over one).
short ProjectOnPairs(Pt3D const* pts, long n, Pt3D const& p, Pt3D* foot, Pt3D* tangent, double* t) {
    // Also a distance limit: a pair whose foot is 200000 or more away is not taken in this pass,
    // and the nearest end found below is used instead.
    double best = 200000.0;
    bool found = false;
    // Points 0 and 1 form one segment, 2 and 3 the next, and an odd last point is ignored. The t
    // returned is the parameter within the chosen pair, not along the whole entity.
    for (long i = 0; i + 1 < n; i += 2) {
        Pt3D q;
        const double u = FootOnLine(p, pts[i], pts[i + 1], &q);
        const double d = (p - q).length();
        if (d < best && u >= 0.0 && u <= 1.0) {
            *tangent = (pts[i + 1] - pts[i]).normal();
            *t = u;
            *foot = q;
            best = d;
            found = true;
        }
    }
    if (found) return 1;
    best = 1e300;
    for (long i = 0; i + 1 < n; i += 2) {
        for (long end = 0; end < 2; ++end) {
            const double d = (p - pts[i + end]).length();
            if (d < best) {
                best = d;
                *foot = pts[i + end];
                *t = static_cast<double>(end);
                *tangent = (pts[i + 1] - pts[i]).normal();
            }
        }
    }
    return 0;
}

// Projection onto a polyline: the nearest point of its segments (ties keep the earlier one),
// with extend running past the first or the last segment.
short ProjectOnPolyline(CurveClass* line, Pt3D const* pts, long n, short extend, Pt3D const& p,
                        Pt3D* foot, Pt3D* tangent, double* t) {
    // The distances to both end points show later whether the nearest point found is the start or
    // the end of the polyline. Just in those cases does extend run on along the first or last
    // segment.
    const double d0 = (pts[0] - p).length(), dn = (pts[n - 1] - p).length();
    double best = 1e12, u = 0.0;
    long k = 0;
    for (long i = 0; i + 1 < n; ++i) {
        Pt3D q;
        u = FootOnLine(p, pts[i], pts[i + 1], &q);
        const Pt3D candidate = u < 0.0 ? pts[i] : (u > 1.0 ? pts[i + 1] : q);
        const double d = (candidate - p).length();
        if (d < best) {
            *foot = candidate;
            best = d;
            k = i;
        }
    }
    // In the extended cases t is the parameter on that one segment, so it can be negative or above
    // 1. It is not a fraction of the polyline's length as in the last branch.
    if (extend && k == 0 && std::fabs(best - d0) < 1e-4) {
        *t = FootOnLine(p, pts[0], pts[1], foot);
        *tangent = pts[1] - pts[0];
    } else if (extend && k == n - 2 && std::fabs(best - dn) < 1e-4) {
        *t = FootOnLine(p, pts[n - 2], pts[n - 1], foot);
        *tangent = pts[n - 1] - pts[n - 2];
    } else {
        const double total = line->GetCurveLength(0.0, 1.0);
        if (total > 1e-4) {
            double before = 0.0;
            // t is the length up to the foot divided by the total length. For (0,0), (4,0), (4,6)
            // and a foot at (4,3), that is (4 + 3) / 10 = 0.7.
            for (long i = 0; i < k; ++i)
                before += (pts[i + 1] - pts[i]).length();
            *t = (before + (*foot - pts[k]).length()) / total;
        } else {
            *t = u;
        }
        *tangent = pts[k + 1] - pts[k];
    }
    tangent->normalize();
    return 1;
}

// Deletes the curve entities of a list that belong to nobody.
void DeletePieces(kvoList& pieces, long from = 0) {
    for (long i = from; i < pieces.Qty(); ++i)
        delete static_cast<EntData*>(pieces.Data(i));
    pieces.Reset();
}

bool AtAnEnd(CurveClass* curve, Pt3D const& p) {
    return (p - curve->CalcOnePoint(0)).length() < 1e-6 ||
           (p - curve->CalcOnePoint(1)).length() < 1e-6;
}

// Splits the curve at the point into scratch: true with exactly two pieces.
bool SplitInTwo(CurveClass* curve, Pt3D const& at, kvoList& scratch) {
    // On success the two pieces belong to the caller. With another count they are deleted and the
    // list is emptied, so the caller can go on as if no cut had been made.
    GEI_BreakCurve(curve, at, &scratch);
    if (scratch.Qty() == 2) return true;
    DeletePieces(scratch);
    return false;
}

} // namespace

namespace {

// The cast gives null both for a null entity and for one that is not a curve, and both answer
// false.
bool CurvePoint(EntData* e, double t, Pt3D* point) {
    auto* curve = dynamic_cast<CurveClass*>(e);
    return curve && curve->CalcOnePoint(1, t, point, nullptr);
}

} // namespace

CurveClass::CurveClass() {
    // The work plane asks curves for their points through this; a curve exists before any ask.
    CP_SetCurvePoints(CurvePoint);
    // The subtype is not known yet: the class default of the curves.
    m_flags.resolution =
        prefs ? PREFS_DisplayPrefs().GetETypeResolution(kCurveClassResolution, m_flags.subtype) : 2;
}

CurveClass::~CurveClass() {
    GEI_Delete(this);
    // The shadow edge belongs to the curve: nobody else deletes it.
    ENTITY* edge = m_kvo;
    // Cleared before the edge is deleted, so that code reached from the deletion finds no edge on
    // this curve instead of one being destroyed.
    m_kvo = nullptr;
    GEI_DeleteObject(edge);
}

// The block for seldom used data is allocated on first request. Code that merely wants to look
// should test m_curveRare, as FaceIds and _RepaintTrimArrows do, or it would create the block.
CurveClass::CurveRareParts& CurveClass::CurveRare() {
    if (!m_curveRare) m_curveRare = std::make_unique<CurveRareParts>();
    return *m_curveRare;
}

void CurveClass::FaceIds(int32_t first, int32_t second) {
    // Zero ids on a curve without the block already describe its state, so nothing is allocated.
    // If the block exists, zeros are written to clear the old ids.
    if (!m_curveRare && first == 0 && second == 0) return;
    CurveRareParts& rare = CurveRare();
    rare.faceId1 = first;
    rare.faceId2 = second;
}

// Reads more than the header: when that is accepted, it goes straight on to the class's own record
// through ReadOther and returns that result.
short CurveClass::ReadHeader(long file, char mode) {
    const short header = ReadBinaryHeader(file, mode, this);
    if (header == 0) return ENT_READ_FAILED;
    if (header == ENT_READ_DROP) return ENT_READ_DROP;
    return ReadOther(file, mode);
}

// The common part of undo, called by classes after they have saved data of their own.
// ConicClass::Undo stores its data block first and then comes here for the points. Actions not
// listed record nothing.
void CurveClass::RecordCurveUndo(UndoActionType action, UndoFlagType flag) {
    if (!undo) return;
    switch (action) {
    case UNDO_MISC_DATA:
        // A curve's own data lives in its points unless the class saves more first.
        undo->SavePts(this);
        break;
    case UNDO_PTS:
    case UNDO_FLAGS:
    case UNDO_REMOVE:
    case UNDO_FLAG:
        EntData::Undo(action, flag);
        break;
    default:
        break;
    }
}

void CurveClass::Undo(UndoActionType action, UndoFlagType flag) {
    if (!UndoActionInRange(action, "modeling/cad_entities/curves/curve", 207)) return;
    RecordCurveUndo(action, flag);
}

void CurveClass::SetResolution(unsigned char level) {
    EntData::SetResolution(level);
    CalcDisplayPts(0, 0.0);
}

void CurveClass::CalcDisplayPts(short mode, double) {
    // Points and lines are skipped, as they are drawn without computed display points. Mode 2 also
    // refreshes extents and snapping. Regeneration passes 0 because RegenFinish does both
    // afterwards.
    if (!IsPoint(this) && !IsLine(this)) GEI_CurveCalcDisplay(this);
    if (mode == 2) {
        CalcExtents(17);
        ENTSNAP_UpdateEntity(this);
    }
}

short CurveClass::Modify(short mode, Matrix4 m, Pt3D* pt) {
    return EntData::Modify(mode, m, pt);
}

// The base cannot copy itself and answers null, so callers such as ProjectCurve must test the
// result.
EntData* CurveClass::Copy(Matrix4 const&) {
    return nullptr;
}

short CurveClass::Copy(EntData*) {
    return 0;
}

short CurveClass::Regen() {
    return EntData::Regen();
}

void CurveClass::ChangeDirection() {
    Direction(0);
}

// True means that the curve has been output and the caller must not draw it again; false asks for
// the normal drawing. Curves with arrows take the normal way, and fewer than four points do not
// make one cubic piece.
bool CurveClass::DrawPostScriptPieces() {
    if (!globals || !globals->m_postScript || !PS_Active() || m_flags.type == ENT_LINE)
        return false;
    const pwLineFont& pen = m_flags.pen;
    if (pen.QryShowArrowStart() || pen.QryShowArrowEnd()) return false;
    std::vector<Pt3D> pieces;
    if (!CURVE_BezierPieces(this, PS_CurveTolerance(), pieces) || pieces.size() < 4) return false;
    PS_Curve(long(pieces.size()), pieces.data());
    return true;
}

short CurveClass::RegenUpdateParents() {
    if (LINK_RegenUpdateParents(this)) return 1;
    // A failed parent update also resets the global regeneration state. The caller then has to
    // stop, as ConicClass::Regen does by returning 0 at once.
    if (globals) globals->m_regenState = 0;
    return 0;
}

// The last step of a successful regeneration. The display points should be computed before it, as
// ConicClass::Regen does.
void CurveClass::RegenFinish() {
    CalcExtents(17);
    ENTSNAP_UpdateEntity(this);
    LINK_SetRegenDue(0, this);
    LINK_SetDueMark(this, 0);
}

short CurveClass::CalcOnePoint(short, double t, Pt3D* point, Pt3D* tangent) {
    if (IsPoint(this)) {
        // A point has the same position at every t and a fixed x direction as its tangent. Without
        // stored points it yields a default Pt3D and still reports 1.
        if (point) *point = m_pts && NumDefPts > 0 ? m_pts[0] : Pt3D();
        if (tangent) *tangent = Pt3D(1, 0, 0);
        return 1;
    }
    // Has to stay a named local: it lives until the return, so it covers the evaluation.
    GEI_QuietModeler quiet;
    return GEI_CurveEvalPoint(this, t, point, tangent);
}

// Returns 1 when the foot lies on the curve, and 0 when it had to be moved to an end or was not
// found. The outputs are written in both cases. t is read as well as written, so callers must
// initialise it. The helpers for lines are not told of the raw request and follow extend alone.
short CurveClass::ProjectPoint(short extend, Pt3D p, Pt3D* foot, Pt3D* tangent, double* t) {
    Pt3D f, dir;
    double u = 0.0;
    const bool clamp = !(t && *t == kRawParameter);
    short result = 0;
    // A midpoint line's derived third point is no point of the curve.
    const long n = m_pts ? GetNumDefPts() : 0;
    if (IsPoint(this)) {
        if (n > 0) f = m_pts[0];
        result = n > 0 ? 1 : 0;
    } else if (IsLine(this) && n == 2) {
        result = ProjectOnSegment(m_pts, extend, p, &f, &dir, &u);
    } else if (IsLine(this) && m_flags.subtype == ENT_SUB_LINE_SEGMENTS && n > 2) {
        result = ProjectOnPairs(m_pts, n, p, &f, &dir, &u);
    } else if (IsLine(this) && n > 2) {
        result = ProjectOnPolyline(this, m_pts, n, extend, p, &f, &dir, &u);
    } else if (IsLine(this)) {
        if (n == 1) f = m_pts[0];
        result = n == 1 ? 1 : 0;
    } else {
        u = clamp ? 0.0 : kRawParameter;
        result = GEI_CurveProjectPoint(this, p, &f, &dir, &u);
        // A parameter such as 1.3 is pulled back to 1, and the point and tangent are evaluated
        // again there, so that all three outputs describe the same place.
        if (result && clamp && !extend && (u < 0.0 || u > 1.0)) {
            u = u < 0.0 ? 0.0 : 1.0;
            CalcOnePoint(2, u, &f, &dir);
            result = 0;
        }
    }
    if (u > 1.0 || (clamp && !extend && u < 0.0)) result = 0;
    if (foot) *foot = f;
    if (tangent) *tangent = dir;
    if (t) *t = u;
    return result;
}

// Breaks at the given point and ignores the parameter, the reverse of ConicClass::EntBreak. Once
// inserted, a piece belongs to the entity list. Pieces beyond the second, and those that cannot be
// inserted, are deleted here.
void CurveClass::EntBreak(short, double, Pt3D const& at) {
    EntList[0] = EntList[1] = nullptr;
    kvoList pieces;
    GEI_BreakCurve(this, at, &pieces);
    for (long i = 0; i < pieces.Qty(); ++i) {
        auto* piece = static_cast<EntData*>(pieces.Data(i));
        if (i >= 2 || !thelist || !thelist->Insert(piece)) {
            delete piece;
            continue;
        }
        piece->Regen();
        EntList[i] = piece;
    }
}

// A failed measurement gives 0, the same as a point, so callers that divide by the length must
// test it first, as ProjectOnPolyline does.
double CurveClass::GetCurveLength(double t0, double t1) {
    if (IsPoint(this)) return 0.0;
    double length = 0.0;
    if (!GEI_GetCurveLength(this, &length, t0, t1)) return 0.0;
    return length;
}

short CurveClass::CalcPointAtLength(double length, Pt3D* point, Pt3D* tangent, double* t) {
    Pt3D p, dir;
    double u = 0.0;
    short result = 1;
    // A length at or before the start (a negative one included) is the start.
    if (!(length > 0.0)) {
        CalcOnePoint(2, 0.0, &p, &dir);
    } else if (!IsLine(this)) {
        result = GEI_GetPtAtLength(this, length, &u, &p, &dir);
    } else {
        const long n = m_pts ? GetNumDefPts() : 0;
        bool reached = false;
        double before = 0.0;
        for (long i = 0; i + 1 < n && !reached; ++i) {
            const double segment = (m_pts[i + 1] - m_pts[i]).length();
            // A zero-length segment cannot hold the point: it is passed over.
            if (segment > 0.0 && before + segment >= length) {
                // With points (0,0), (4,0), (4,6) and length 7, the first segment uses up 4 and
                // the factor is (7 - 4) / 6 = 0.5, which gives (4,3). ProjectPoint then supplies
                // the tangent and the parameter 0.7.
                const Pt3D q = V3AffComb((length - before) / segment, m_pts[i], m_pts[i + 1]);
                ProjectPoint(0, q, &p, &dir, &u);
                reached = true;
            }
            before += segment;
        }
        // A length beyond the end gives the end point with parameter 1, and the result is still 1.
        if (!reached) {
            u = 1.0;
            CalcOnePoint(2, 1.0, &p, &dir);
        }
    }
    if (point) *point = p;
    if (tangent) *tangent = dir;
    if (t) *t = u;
    return result;
}

CurveClass* CurveClass::Offset(short mode, double, double distance, Pt3D const& normal,
                               Pt3D const& pick) {
    // Mode 1 takes both distance and side from the pick, mode 3 the side alone, and other modes
    // use the distance with its sign as given.
    if (mode == 1 || mode == 3) {
        Pt3D foot, tangent;
        double t = 0.0;
        ProjectPoint(0, pick, &foot, &tangent, &t);
        if (mode == 1) distance = (pick - foot).length();
        // The distance turns negative when the pick lies on the side of normal x tangent. With
        // normal z and tangent x that side is +y, so a pick 3 units up gives -3.
        const Pt3D side = (normal ^ tangent).normal(), toward = (pick - foot).normal();
        if (side.x * toward.x + side.y * toward.y + side.z * toward.z > 0.0) distance = -distance;
    }
    CurveClass* result = nullptr;
    if (!GEI_OffsetCurve(this, normal, distance, 0.0, &result)) return nullptr;
    return result;
}

short CurveClass::TrimCurve(Pt3D const&, short) {
    return 0;
}

void CurveClass::globalToLocal(double, double*, short*) {}

// Mode 0 reverses the curve and mode 1 merely draws its direction. Lines just have their points
// reversed, while splines and conics are regenerated and return that result.
short CurveClass::Direction(short mode) {
    if (mode == 1) {
        DrawDirection(1);
        return 1;
    }
    if (mode != 0 || !m_pts) return 0;
    const long n = std::min<long>(GetNumDefPts(), WorkBufferCapacity());
    switch (m_flags.type) {
    case ENT_LINE:
        std::reverse(m_pts, m_pts + std::max<long>(n, 0));
        return 1;
    case ENT_SPLINE: {
        // The through-points, their slope points and slope records run the other way; the
        // automatic slopes are then recomputed for the new direction.
        const long half = std::min<long>(NumDefPts, WorkBufferCapacity()) / 2;
        // The two halves are reversed separately to keep each through-point paired with its slope
        // point: P0 P1 P2 S0 S1 S2 becomes P2 P1 P0 S2 S1 S0.
        std::reverse(m_pts, m_pts + half);
        std::reverse(m_pts + half, m_pts + 2 * half);
        if (auto* spline = dynamic_cast<SplineClass*>(this)) {
            if (spline->m_slopes.size() == size_t(half))
                std::reverse(spline->m_slopes.begin(), spline->m_slopes.end());
            spline->CalcBezierPts(1, nullptr);
        }
        return Regen();
    }
    case ENT_CONIC:
        if (NumDefPts < 2) return 0;
        // This conic takes its start tangent from the axis, so the axis must turn to the old end
        // tangent before the ends are swapped. For ends (0,0) and (2,1) with axis (1,0,0) it
        // becomes (0,1,0), and the slope control stays at (2,0). Conics with a stored slope
        // control need just the swap.
        if (auto* conic = dynamic_cast<ConicClass*>(this); conic && m_flags.subtype == kConicEnds) {
            const Pt3D x = conic->XAxis(), a = m_pts[0] + x;
            const Pt3D m = (m_pts[1] - a) ^ (m_pts[0] - a);
            conic->XAxis(m ^ x);
        }
        std::swap(m_pts[0], m_pts[1]);
        return Regen();
    default:
        return 0;
    }
}

EntData* CurveClass::ProjectCurve(Pt3D const& planePoint, Pt3D const& planeNormal, short flag) {
    if (m_flags.type == ENT_BSPL) {
        Pt3D n;
        CURVE_GetPlane(this, &n, nullptr);
        // When the curve's plane is parallel to the target, moving the control points of a copy
        // projects it exactly. The absolute value accepts normals that point in opposite
        // directions.
        if (std::fabs(n.x * planeNormal.x + n.y * planeNormal.y + n.z * planeNormal.z) > 0.999999) {
            EntData* copy = Copy(Matrix4());
            if (copy) {
                for (long i = 0; copy->m_pts && i < copy->NumDefPts; ++i)
                    copy->m_pts[i] = V3ProjPtPlane(copy->m_pts[i], planeNormal, planePoint);
                copy->Regen();
            }
            return copy;
        }
    }
    if (IsPoint(this)) {
        if (!m_pts || NumDefPts < 1) return nullptr;
        return new PointClass(V3ProjPtPlane(m_pts[0], planeNormal, planePoint));
    }
    CurveClass* result = nullptr;
    if (CRVFit_ProjectCurve(this, planePoint, planeNormal, &result) && result) return result;
    // Cleared again before the modeler's projection is tried as a second way, so a failure there
    // returns null.
    result = nullptr;
    GEI_ProjectCurve(this, planePoint, planeNormal, flag, &result);
    return result;
}

short CurveClass::TangentPoints(Pt3D p, Pt3D* points, short* count) {
    if (count) *count = 0;
    if (!points || !count || IsPoint(this) || IsLine(this)) return 0;
    const Pt3D normal = cp ? cp->CurNormal() : Pt3D(0, 0, 1);
    short found = 0;
    GEI_TangentPoints(this, p, normal, points, &found);
    // The count is held to 0..10 before it is used to index the array.
    found = std::clamp<short>(found, 0, 10);
    short kept = 0;
    for (short i = 0; i < found; ++i) {
        Pt3D foot;
        // Projecting without extend moves feet to the curve's ends, so a candidate beyond an end
        // lands away from itself and is dropped at more than 0.01. The kept points are packed to
        // the front, and kept cannot overtake i.
        ProjectPoint(0, points[i], &foot, nullptr, nullptr);
        if ((foot - points[i]).length() > 0.01) continue;
        points[kept++] = points[i];
    }
    *count = kept;
    return kept;
}

// Kind 1 cuts at the first point and kind 2 at both. The pieces are appended to the list for the
// caller to own, and this curve is left alone. An open curve cut at 0.3 and 0.7 gives three
// pieces. Nothing is added when neither point cuts it.
void CurveClass::Break(Pt3D* at, long kind, kvoList* pieces) {
    if (!at || !pieces) return;
    if (kind == 1) {
        GEI_BreakCurve(this, at[0], pieces);
        return;
    }
    if (kind != 2) return;
    if ((CalcOnePoint(0) - CalcOnePoint(1)).length() < 1e-4) {
        // A closed curve is cut at both points at once: one cut alone only opens it.
        kvoList two;
        if (GEI_BreakCurve(this, at, 2, &two) && two.Qty() == 2) {
            pieces->Add(two.Data(0));
            pieces->Add(two.Data(1));
        } else {
            DeletePieces(two);
        }
        return;
    }
    kvoList first;
    CurveClass* rest = this;
    // A point at an end cuts nothing off there.
    if (!AtAnEnd(this, at[0]) && SplitInTwo(this, at[0], first)) {
        pieces->Add(first.Data(0));
        rest = static_cast<CurveClass*>(first.Data(1));
    }
    kvoList second;
    if (!AtAnEnd(rest, at[1]) && SplitInTwo(rest, at[1], second)) {
        pieces->Add(second.Data(0));
        pieces->Add(second.Data(1));
        // The remainder has been replaced by its two halves and is in no list, so it is deleted
        // here. When the first point cut nothing off, rest is still this curve and must survive.
        if (rest != this) delete rest;
    } else if (rest != this) {
        // The second point lies off the second piece: that piece is kept whole, so the pieces
        // still cover the curve.
        pieces->Add(rest);
    }
}

void CurveClass::DrawCurvature(short) {
    if (!globals) return;
    const long capacity = WorkBufferCapacity();
    double samples = globals->m_curvatureSamples;
    // Written as a negation so that a NaN is refused too. At least two samples are needed because
    // t is divided by count - 1.
    if (!(samples >= 2.0)) return;
    const long count = samples > capacity ? capacity : static_cast<long>(samples);
    // The curvature vector is multiplied by its own length and by this scale, so a tooth grows
    // with the square of the curvature: length 0.5 with scale 8 gives a tooth of 2.
    const double scale = globals->m_curvatureScale;
    std::vector<Pt3D> tips;
    tips.reserve(static_cast<size_t>(count));
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(count - 1);
        Pt3D point, curvature;
        if (!GEI_CurveCurvature(this, t, &point, &curvature)) continue;
        // The tooth points away from the centre of curvature.
        const Pt3D tip = point - curvature * (curvature.length() * scale);
        Pt3D tooth[2] = {point, tip};
        DSP_DrawLine(2, tooth, nullptr, 1);
        tips.push_back(tip);
    }
    if (tips.size() > 1) DSP_DrawLine(static_cast<long>(tips.size()), tips.data(), nullptr, 1);
}

void CurveClass::DrawDirection(short marker) {
    if (!curview) return;
    // A tenth of the view's width, so the arrows keep their size relative to the view at any zoom.
    const double length = ViewWidth() / 10.0;
    const int samples = IsLine(this) ? 2 : 10;
    Pt3D start;
    for (int i = 0; i < samples; ++i) {
        Pt3D point, tangent;
        CalcOnePoint(2, static_cast<double>(i) / (samples - 1), &point, &tangent);
        DSP_DrawNormal(point, tangent, length, 1);
        if (i == 0) {
            start = point;
            DSP_DrawMarker(&point, marker);
        }
    }
    // A line does not fix a plane, so it gets no plane normal. For other curves the normal is
    // drawn half as long again as the tangents to tell it apart.
    if (IsLine(this)) return;
    Pt3D normal;
    CURVE_GetPlane(this, &normal, nullptr);
    DSP_DrawNormal(start, normal, 1.5 * length, 1);
}

short CurveClass::WriteOtherCurve(long file, char mode, short) {
    if (!file) return ENT_READ_FAILED;
    CurveRecordWriter record(file, mode);
    FILEIO_write_short(file, mode, kRecordVersion);
    FILEIO_write_start(file, mode, "CURVE");
    FILEIO_write_start(file, mode, "Edge Id");
    FILEIO_write_long(file, mode, m_edgeId);
    FILEIO_write_end(file, mode);
    FILEIO_write_end(file, mode);
    record.Finish();
    return ENT_READ_KEEP;
}

short CurveClass::ReadOtherCurve(long file, char mode) {
    if (mode == 4) return ENT_READ_DROP;
    if (!file) return ENT_READ_FAILED;
    // Every curve has this record: in the binary form, when it is exactly the record written
    // (its size slot, the version, the edge id), it is taken from the read window in one piece,
    // which ends where the framed read below would end. Anything else takes the framed read.
    constexpr long kBinaryBytes = 4 + 2 + 4;
    // Peeking does not move the read position. If the size, which counts its own slot, or the
    // version differs, the framed read below starts from the same place.
    if (mode == 2)
        if (const unsigned char* run = FILEIO_PeekRun(file, mode, kBinaryBytes)) {
            FILEIO_RunReader in(run);
            const int32_t size = in.Long();
            const short version = in.Short();
            const int32_t edgeId = in.Long();
            if (size == kBinaryBytes && version == kRecordVersion) {
                fileio_ClearReadFailure();
                FILEIO_TakeRun(file, mode, kBinaryBytes);
                m_edgeId = edgeId;
                return ENT_READ_KEEP;
            }
        }
    CurveRecordReader record(file, mode);
    short version = 0;
    if (!record.ReadVersion(version)) return ENT_READ_FAILED;
    if (version != kRecordVersion) return record.Decline();
    FILEIO_read_start(file, mode);
    FILEIO_read_start(file, mode);
    const int32_t edgeId = FILEIO_read_long(file, mode);
    FILEIO_read_end(file, mode);
    FILEIO_read_end(file, mode);
    const short result = record.Finish();
    // The id is stored just when the whole record was read well, so a failed read leaves the old
    // one.
    if (result == ENT_READ_KEEP) m_edgeId = edgeId;
    return result;
}

// Closed means that the ends lie within 1e-5 of each other. Break uses a wider 1e-4 for its own
// test, so the two can differ on a nearly closed curve.
short CurveClass::IsClosed() {
    Pt3D a, b;
    CalcOnePoint(1, 0.0, &a, nullptr);
    CalcOnePoint(1, 1.0, &b, nullptr);
    return (a - b).length() < 1e-5 ? 1 : 0;
}

void CurveClass::SetEvenDistribution(short on) {
    if (on)
        m_flags.SetBitFlag(ENT_BIT_EVEN_DISTRIBUTION);
    else
        m_flags.ClrBitFlag(ENT_BIT_EVEN_DISTRIBUTION);
}

short CurveClass::QryEvenDistribution() const {
    return m_flags.ChkBitFlag(ENT_BIT_EVEN_DISTRIBUTION, 1) ? 1 : 0;
}

void CurveClass::SetTrimArrowsOn(short on, Pt3D const* direction) {
    if (!on) {
        // Switching off keeps the block and forgets the direction. A curve that never had the
        // block does not get one for this.
        if (m_curveRare) {
            m_curveRare->trimArrows = 0;
            m_curveRare->hasTrimDirection = false;
        }
        return;
    }
    CurveRareParts& rare = CurveRare();
    rare.trimArrows = on;
    if (direction) {
        rare.trimDirection = *direction;
    } else if (curview) {
        // From the eye towards the reference point: against the direction towards the viewer.
        rare.trimDirection = curview->viewNorm;
    } else {
        // With neither a direction nor a view the arrows are on, but a direction recorded earlier,
        // if there is one, stays in force.
        return;
    }
    rare.hasTrimDirection = true;
}

void CurveClass::_RepaintTrimArrows() {
    // Nothing is drawn until a direction has been recorded and a drawer has been installed.
    if (m_curveRare && m_curveRare->hasTrimDirection && CURVE_TrimArrowsDrawer)
        CURVE_TrimArrowsDrawer(this, m_curveRare->trimDirection);
}

// Lines, circles and points are answered without the modeler. For other types, the return value
// says whether the modeler could supply a degree.
short CurveClass::GetDegree(short& degree) {
    switch (m_flags.type) {
    case ENT_LINE:
        degree = 1;
        return 1;
    case ENT_CIRCLE:
        degree = 2;
        return 1;
    case ENT_POINT:
        degree = 0;
        return 1;
    default:
        return GEI_CurveGetDegree(this, &degree) ? 1 : 0;
    }
}
