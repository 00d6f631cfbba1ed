// The modeler-backed curve entity and its NURB data: regeneration by subtype, handle editing,
// control points, reversal, copies, undo and the "ACurve" and "NurbDataClass" records.

#include "model/curves/acurve.h"
#include "foundation/entities/drawmodes.h"

#include "foundation/base/kvolist.h"
#include "foundation/base/safemalloc.h"
#include "foundation/filestream/fileio.h"
#include "foundation/geometry/geomu.h"
#include "foundation/geometry/mat.h"
#include "foundation/geometry/v3.h"
#include "foundation/strings/stringids.h"
#include "model/curves/bspline.h"
#include "model/curves/curveedit.h"
#include "model/curves/curverecord.h"
#include "model/entities/entheader.h"
#include "model/entities/entlist.h"
#include "model/entities/entselect.h"
#include "model/entities/entsnap.h"
#include "model/entities/entutil.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkreplace.h"
#include "model/entities/stringtext.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_curve_services.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_edge_queries.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/modeler/gei_filedata.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_project_isect.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/solids/solid.h"
#include "model/undo/undo.h"
#include "model/views/dsp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr char kSource[] = "modeling/cad_entities/curves/curve";
// Written in front of each NURB block. Read answers ENT_READ_DROP to any other number, so raising
// it alone would shut out curves already saved with 1.
constexpr short kNurbVersion = 1;

// Raw room for n elements, with no constructors run. A count of zero or less gives null without
// being an error, so callers test the count together with the pointer.
template <class T> T* Block(long n) {
    if (n <= 0) return nullptr;
    return reinterpret_cast<T*>(SafeMalloc(n * static_cast<long>(sizeof(T)), 12345));
}

// The caller's pointer is nulled as well, so a second Clear, such as the destructor's after a
// failed Read, finds no stale block.
template <class T> void Free(T*& p) {
    SafeFree(reinterpret_cast<long*>(p));
    p = nullptr;
}

// The tolerance is absolute and applies per axis: points 9e-7 apart on all three axes still match,
// though their distance is about 1.6e-6.
bool SameXYZ(Pt3D const& a, Pt3D const& b) {
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 &&
           std::fabs(a.z - b.z) < 1e-6;
}

// Version 1 carries no NURB block, version 2 adds it, and version 3 also embeds the modeler data.
// Flavour 2 gives 1, flavour 5 gives 2 and flavour 6 gives 3.
short RecordVersion(short flavour) {
    if (flavour <= 2) return 1;
    if (flavour <= 5) return 2;
    return 3;
}

bool IsBody(EntData const* e) {
    return e && (e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_ASURF);
}

// The fresh curve takes the place of the old one the controller shows: its links (with
// copyLook, its layer and pen too); the old one goes and the fresh one's dependants are due.
short TakeOver(ACurveClass* controller, EntData* old, CurveClass* fresh, bool copyLook) {
    // Takes ownership of fresh. Insertion comes first, so a refusal deletes fresh while the old
    // curve still has its links and is not marked deleted.
    if (!thelist || !thelist->Insert(fresh)) {
        delete fresh;
        return 0;
    }
    // From here the controller's child link leads to the fresh curve, which the next ReExplode or
    // ReSpline will look up as its old one.
    LINK_ReplaceLinks(old, fresh);
    if (copyLook) ENTU_CopyLayerFonts(old, fresh);
    old->m_flags.SetDeleted(1);
    LINK_SetDueMark(old, 0);
    LINK_SetDueMark(fresh, 0);
    LINK_SetRegenDue(0, fresh);
    // Regen returns straight after ReExplode or ReSpline and does not reach the lines at its end
    // that clear the mark, so the controller's is cleared here.
    LINK_SetDueMark(controller, 0);
    if (fresh->CheckFlags()) fresh->DrawAllWindows(kDrawInvalidate);
    return 1;
}

// The exploded edge again: the new curve takes the old one's place, links, layer and pen.
short ReExplode(ACurveClass* edgeCurve) {
    EntData* body = nullptr;
    EntData* old = nullptr;
    // One link kind serves both ways: the body is the hidden curve's parent and the visible curve
    // its child, as CURVE_EdgeToExplodedCurve sets them up. If either is gone the answer is 0,
    // which Regen records as a failure.
    if (!LINK_GetPLink(edgeCurve->m_links, LINK_EDGE_SURF, 1, &body) || !body ||
        !LINK_GetCLink(edgeCurve->m_links, LINK_EDGE_SURF, 1, &old) || !old)
        return 0;
    CurveClass* fresh = nullptr;
    if (!GEI_ExplodeEdge(body, edgeCurve->PId, &fresh) || !fresh) return 0;
    return TakeOver(edgeCurve, old, fresh, true);
}

// The space spline again: where the extrusions of its two parent curves along their vectors
// cross, in place of the curve it showed.
short ReSpline(ACurveClass* spline) {
    EntData* a = nullptr;
    EntData* b = nullptr;
    EntData* old = nullptr;
    if (!LINK_GetPLink(spline->m_links, LINK_SPACE_SPLINE, 1, &a) ||
        !LINK_GetPLink(spline->m_links, LINK_SPACE_SPLINE, 2, &b) ||
        !LINK_GetCLink(spline->m_links, LINK_SPACE_SPLINE, 1, &old) || !old)
        return 0;
    // Both parents must be curves. The casts also turn a null link into null, so one test covers a
    // missing parent and one of the wrong kind.
    auto* first = dynamic_cast<CurveClass*>(a);
    auto* second = dynamic_cast<CurveClass*>(b);
    if (!first || !second) return 0;
    CurveClass* fresh = nullptr;
    // R1 to R3 hold the vector for the first parent and R4 to R6 the one for the second, so the
    // order of the two parent links matters.
    if (!GEI_SpaceSpline(first, second, Pt3D(spline->R1, spline->R2, spline->R3),
                         Pt3D(spline->R4, spline->R5, spline->R6), 0.0, &fresh) ||
        !fresh)
        return 0;
    return TakeOver(spline, old, fresh, false);
}

} // namespace

// ---- NURB data ----

NURBCurveClass::~NURBCurveClass() {
    Clear();
}

// Arrays and counts go together, so no count outlives its array. The degree, the leading fields
// and the parameter range are left as they were.
void NURBCurveClass::Clear() {
    Free(m_points);
    Free(m_weights);
    Free(m_knots);
    m_numPoints = m_numKnots = 0;
}

// A deep copy that the caller owns, or null when memory runs out. Each count is set only after its
// array has been filled.
NURBCurveClass* NURBCurveClass::Copy() const {
    auto* c = new (std::nothrow) NURBCurveClass();
    if (!c) return nullptr;
    c->m_lead1 = m_lead1;
    c->m_lead2 = m_lead2;
    c->m_degree = m_degree;
    c->m_rational = m_rational;
    c->m_paramStart = m_paramStart;
    c->m_paramEnd = m_paramEnd;
    if (m_numPoints > 0 && m_points) {
        c->m_points = Block<Pt3D>(m_numPoints);
        c->m_weights = Block<double>(m_numPoints);
        // Deleting the half-made copy runs Clear, which frees whichever of the two blocks was
        // obtained.
        if (!c->m_points || !c->m_weights) {
            delete c;
            return nullptr;
        }
        std::copy(m_points, m_points + m_numPoints, c->m_points);
        // Missing weights become 1.0, so a copy with points also has a weight for each of them.
        for (int i = 0; i < m_numPoints; ++i)
            c->m_weights[i] = m_weights ? m_weights[i] : 1.0;
        c->m_numPoints = m_numPoints;
    }
    if (m_numKnots > 0 && m_knots) {
        c->m_knots = Block<double>(m_numKnots);
        if (!c->m_knots) {
            delete c;
            return nullptr;
        }
        std::copy(m_knots, m_knots + m_numKnots, c->m_knots);
        c->m_numKnots = m_numKnots;
    }
    return c;
}

// The order here is the format: version, six shorts, the parameter range, each point followed by
// its weight, then the knots. Read takes the values back in the same order, so the two must change
// together.
short NURBCurveClass::Write(long file, char mode) const {
    // A count whose array is missing is written as 0. Otherwise Read would expect points or knots
    // that were never written.
    const int16_t points = m_points ? m_numPoints : 0;
    const int16_t knots = m_knots ? m_numKnots : 0;
    FILEIO_write_short(file, mode, kNurbVersion);
    FILEIO_write_start(file, mode, "NurbDataClass");
    // These five and the knot count after them are the six shorts that Read collects in head.
    for (int16_t v : {m_lead1, m_lead2, m_degree, m_rational, points})
        FILEIO_write_short(file, mode, v);
    FILEIO_write_short(file, mode, knots);
    FILEIO_write_double(file, mode, m_paramStart);
    FILEIO_write_double(file, mode, m_paramEnd);
    for (int i = 0; i < points; ++i) {
        m_points[i].Write(file, mode, "Pt");
        FILEIO_write_double(file, mode, m_weights ? m_weights[i] : 1.0);
    }
    for (int i = 0; i < knots; ++i)
        FILEIO_write_double(file, mode, m_knots[i]);
    FILEIO_write_end(file, mode);
    return ENT_READ_KEEP;
}

// ENT_READ_DROP means another version and ENT_READ_FAILED a broken record or no memory. The fields
// are set only at the very end, from values held in locals.
short NURBCurveClass::Read(long file, char mode, CurveRecordReader const& record) {
    short version = 0;
    if (!record.ReadVersion(version)) return ENT_READ_FAILED;
    if (version != kNurbVersion) return ENT_READ_DROP;
    FILEIO_read_start(file, mode);
    int16_t head[6];
    for (int16_t& v : head)
        v = FILEIO_read_short(file, mode);
    const double start = FILEIO_read_double(file, mode);
    const double end = FILEIO_read_double(file, mode);
    // The positions follow the order in Write. With 10 points and 14 knots, the test below asks
    // for 10 * 32 = 320 bytes and then for (10 * 4 + 14) * 8 = 432 bytes.
    const int16_t points = head[4], knots = head[5];
    // A point block (three doubles) and a weight per control point, a double per knot: the
    // counts must fit what the record still holds before anything is made for them.
    if (!record.ReadOk() || points < 0 || knots < 0 || !record.Holds(points, 32) ||
        !record.Holds(static_cast<long>(points) * 4 + knots, 8))
        return ENT_READ_FAILED;
    // The former arrays are given up only once the new counts have passed the test; a refusal
    // before this line leaves the object as it was.
    Clear();
    m_points = Block<Pt3D>(points);
    m_weights = Block<double>(points);
    m_knots = Block<double>(knots);
    // Block returns null for a count of zero, so a null pointer counts as a failure only where the
    // count is positive.
    if ((points > 0 && (!m_points || !m_weights)) || (knots > 0 && !m_knots)) {
        Clear();
        return ENT_READ_FAILED;
    }
    for (int i = 0; i < points; ++i) {
        m_points[i].Read(file, mode, "Pt");
        m_weights[i] = FILEIO_read_double(file, mode);
    }
    for (int i = 0; i < knots; ++i)
        m_knots[i] = FILEIO_read_double(file, mode);
    FILEIO_read_end(file, mode);
    // The reads in the loops are not tested one by one. This single test catches a record that
    // broke off anywhere in them, and empties the object again.
    if (!record.ReadOk()) {
        Clear();
        return ENT_READ_FAILED;
    }
    m_lead1 = head[0];
    m_lead2 = head[1];
    m_degree = head[2];
    m_rational = head[3];
    m_numPoints = points;
    m_numKnots = knots;
    m_paramStart = start;
    m_paramEnd = end;
    return ENT_READ_KEEP;
}

// ---- the curve ----

ACurveClass::ACurveClass() {
    m_flags.SetType(ENT_ACURVE);
}

// The caller keeps its own data, since a copy is stored here. Nothing is regenerated; that is left
// to the caller.
ACurveClass::ACurveClass(NURBCurveClass const* nurb) : ACurveClass() {
    m_flags.SetSubType(ACURVE_NURBS);
    if (nurb) m_nurbs = nurb->Copy();
}

// The points and the subtype must both be in place before Regen, which chooses its way of building
// by the subtype.
ACurveClass::ACurveClass(Pt3D const* pts, long n, unsigned char subtype) : ACurveClass() {
    if (pts && n > 0) AssignPts(pts, n);
    m_flags.SetSubType(subtype);
    Regen();
}

ACurveClass::~ACurveClass() {
    delete m_nurbs;
}

// Takes ownership of nurb, and null simply drops the present data. Without the first test, handing
// back the pointer already held would delete the object and then store it.
void ACurveClass::SetNurbData(NURBCurveClass* nurb) {
    if (nurb == m_nurbs) return;
    delete m_nurbs;
    m_nurbs = nurb;
}

void ACurveClass::ReverseNormals(short) {
    GEI_ReverseKVO(this);
}

// The number of display points is a base for the resolution setting times the number of defining
// points. Setting 3 with 4 points gives 85 * 4 = 340. A setting outside 1 to 5 counts as 10 per
// point.
short ACurveClass::GetResolution() {
    static const long base[6] = {10, 25, 50, 85, 250, 125};
    const unsigned char r = m_flags.resolution;
    long count = r >= 1 && r <= 5 ? base[r] : 10;
    if (m_flags.IsSubType(255) == ACURVE_HELIX && m_pts && NumDefPts >= 2 && R1 > 0.0) {
        // k is how many whole times R1 fits into the axis length, so a longer helix gets more
        // points. Length 12 with R1 = 1 gives k = 12 and the factor 6.
        const long k = static_cast<long>((m_pts[1] - m_pts[0]).length() / R1);
        count *= k <= 4 ? 2 : k <= 9 ? 5 : k <= 14 ? 6 : k <= 19 ? 7 : 8;
    }
    count *= m_pts ? NumDefPts : 0;
    // Keeps the result well inside a short: setting 4 with 20 points would be 5000 and becomes
    // 3998. A curve without points arrives here as 0 and gets 125.
    if (count > 3999) count = 3998;
    if (count <= 0) count = 125;
    return static_cast<short>(count);
}

void ACurveClass::CalcDisplayPts(short, double) {
    GEI_CurveCalcDisplay(this);
}

short ACurveClass::CalcOnePoint(short, double t, Pt3D* point, Pt3D* tangent) {
    return GEI_CurveEvalPoint(this, t, point, tangent);
}

// Fills the handles from the NURB data, fetching that data from the modeler first when there is
// none. The answer 0 is not always a failure: it also means that data and handles were both
// present already.
short ACurveClass::CalcControlPoints() {
    if (m_flags.IsSubType(255) != ACURVE_NURBS) return 0;
    if (!m_nurbs) {
        auto* nurb = new (std::nothrow) NURBCurveClass();
        if (!nurb) return 0;
        // The data is attached only after the modeler has filled it, so a failed query leaves
        // m_nurbs null and a later call can try again.
        if (!GEI_GetBSplineInfo(this, nurb, 1)) {
            delete nurb;
            return 0;
        }
        m_nurbs = nurb;
    } else if (m_pts && NumDefPts > 0) {
        // Existing handles are not overwritten, since they may have been dragged. MoveControlPoint
        // carries values the other way, from the handles to the NURB data.
        return 0;
    }
    if (m_nurbs->m_points && m_nurbs->m_numPoints > 0)
        AssignPts(m_nurbs->m_points, m_nurbs->m_numPoints);
    ENTSNAP_UpdateEntity(this);
    CalcExtents(17);
    return 1;
}

short ACurveClass::MoveControlPoint() {
    if (m_flags.IsSubType(255) != ACURVE_NURBS || !m_nurbs || !m_nurbs->m_points) return 0;
    // The two counts can differ, so only the points both sides have are copied. Weights and knots
    // stay untouched.
    const long n = std::min<long>(m_pts ? NumDefPts : 0, m_nurbs->m_numPoints);
    for (long i = 0; i < n; ++i)
        m_nurbs->m_points[i] = m_pts[i];
    return 1;
}

short ACurveClass::ShowControlPoints() {
    if (m_flags.IsSubType(255) != ACURVE_NURBS) return 0;
    // The result is not tested, because 0 is also the answer for a curve whose handles are already
    // there to be drawn.
    CalcControlPoints();
    for (long i = 0; m_pts && i + 1 < NumDefPts; ++i)
        DSP_DrawDashedVector(m_pts[i], m_pts[i + 1]);
    return 1;
}

// Parents are brought up to date first, then an edge curve without links is dealt with. A
// controller then replaces its visible curve and stops, while other curves are rebuilt in the
// modeler and have their snap points, display points and extents refreshed. Returns 0 on failure.
short ACurveClass::Regen() {
    // Off while a modeler alert or an interrupt question is up.
    if (globals && !globals->m_linkRegen) return 1;
    if (!RegenUpdateParents()) return 0;
    // Only a snapshot. RemoveLinks below can change the subtype, so the later tests ask m_flags
    // again.
    const unsigned char subtype = m_flags.IsSubType(255);
    bool converted = false;
    if (subtype == ACURVE_HELIX && m_pts && NumDefPts >= 2) {
        Pt3D d = m_pts[1] - m_pts[0];
        if (d.normalize()) {
            // A helix given by its axis alone gets a third handle to the side of the axis. Without
            // it, m_pts[2] below would lie past the end of a two-point array.
            if (NumDefPts == 2) {
                Pt3D x, y;
                GEOMU_AxisFromNormal(d, &x, &y);
                x *= R2 / 2.0;
                const Pt3D three[3] = {m_pts[0], m_pts[1], m_pts[0] + x};
                AssignPts(three, 3);
            }
            Pt3D p2 = V3ProjPtPlane(m_pts[2], d, m_pts[0]) - m_pts[0];
            if (p2.length() > 1e-14) {
                p2 *= R2 / 2.0;
                m_pts[2] = m_pts[0] + p2;
            }
        }
    }
    // An edge curve with no links has no body to follow. RemoveLinks turns one whose S4 is not 1
    // into a NURB curve, so only an exploded edge can still have the edge subtype in the next
    // test.
    if (subtype == ACURVE_EDGE && !m_links) {
        RemoveLinks(0, 1);
        // The bit comes from an earlier Regen that failed, so an exploded edge is converted only
        // after it has failed once.
        if (m_flags.IsSubType(255) == ACURVE_EDGE && (m_displayMethod & ACURVE_REGEN_FAILED)) {
            m_flags.SetSubType(ACURVE_NURBS);
            if (CalcControlPoints()) {
                m_displayMethod &= static_cast<unsigned char>(~ACURVE_REGEN_FAILED);
                // Keeps the curve out of both the replacement and the modeler rebuild below. It
                // still gets the refresh at the end.
                converted = true;
            } else {
                m_flags.SetDeleted(2);
            }
        }
    }
    // Every failure is reported (the bit only records it): a curve that keeps failing is not
    // passed off as regenerated.
    auto failed = [this]() -> short {
        m_displayMethod |= ACURVE_REGEN_FAILED;
        return 0;
    };
    // S4 == 1 marks a controller: this entity only holds the recipe, and a separate linked curve
    // is the one shown.
    const bool exploded = m_flags.IsSubType(255) == ACURVE_EDGE && S4 == 1;
    const bool spaceSpline = m_flags.IsSubType(255) == ACURVE_SPACE && S4 == 1;
    if (!converted && (exploded || spaceSpline)) {
        // The visible curve is replaced by a fresh explosion of the edge, or a fresh crossing
        // of the parents' extrusions.
        if (!(exploded ? ReExplode(this) : ReSpline(this))) return failed();
        m_displayMethod &= static_cast<unsigned char>(~ACURVE_REGEN_FAILED);
        return 1;
    }
    if (!converted) {
        if (m_flags.IsSubType(255) == ACURVE_EDGE) {
            // The parent's edge ids no longer holding PId: the edge is found by its
            // properties.
            EntData* parent = nullptr;
            // Edge ids can change when the body is rebuilt, so PId is checked against the ids the
            // parent has now.
            if (LINK_GetPLink(m_links, LINK_EDGE_SURF, 1, &parent) && parent) {
                kvoList ids(sizeof(int32_t), 16);
                GEI_GetEntityIds(parent, 2, &ids);
                bool found = false;
                for (long i = 0; i < ids.Qty() && !found; ++i)
                    if (auto* id = static_cast<int32_t*>(ids.Data(i))) found = *id == PId;
                if (!found) {
                    long type = 0, count = 0;
                    Pt3D s, e, ds, de;
                    double length = 0.0;
                    // The properties are asked of this curve, not of the parent, so this has to
                    // happen before GEI_CurveRegen rebuilds it below.
                    if (GEI_EdgeProperties(this, -1, &type, &s, &e, &ds, &de, &length, &count)) {
                        const long id =
                            GEI_EdgeIDFromProperties(parent, type, s, e, ds, de, length);
                        // With no match, id is 0 and PId stays as it was; the rebuild below then
                        // decides whether the curve fails.
                        if (id) PId = static_cast<int32_t>(id);
                    }
                }
            }
        }
        short built = 0;
        {
            // The braces end the quiet period right after this one call.
            GEI_QuietModeler quiet;
            built = GEI_CurveRegen(this);
        }
        if (!built) return failed();
        // The last two points of a cubic are tangent handles, n - 2 for the start and n - 1 for
        // the end. While S1 or S2 is 0, that handle is placed R1 along the tangent: start (0, 0,
        // 0), tangent along x and R1 = 5 put it at (5, 0, 0). This needs the curve just built,
        // since CalcOnePoint evaluates it.
        if (m_flags.IsSubType(255) == ACURVE_CUBIC && m_pts && NumDefPts >= 4) {
            const long n = NumDefPts;
            Pt3D p, t;
            if (!S1 && CalcOnePoint(2, 0.0, &p, &t) && t.normalize()) {
                t *= R1;
                m_pts[n - 2] = p + t;
            }
            if (!S2 && CalcOnePoint(2, 1.0, &p, &t) && t.normalize()) {
                t *= R1;
                m_pts[n - 1] = p + t;
            }
        }
    }
    ENTSNAP_UpdateEntity(this);
    CalcDisplayPts(1, 0.0);
    CalcExtents(17);
    LINK_SetRegenDue(0, this);
    LINK_SetDueMark(this, 0);
    m_displayMethod &= static_cast<unsigned char>(~ACURVE_REGEN_FAILED);
    return 1;
}

// An edge curve without its body can no longer be followed, so it becomes a NURB curve of its own.
// Controllers with S4 == 1 keep their subtype, and Regen deals with them.
short ACurveClass::RemoveLinks(short withUndo, short makePlain) {
    EntData::RemoveLinks(withUndo, makePlain);
    if (m_flags.IsSubType(255) == ACURVE_EDGE && S4 != 1) {
        // The undo records are made before the subtype and the NURB data change, so that they hold
        // the former state.
        if (withUndo) {
            Undo(UNDO_FLAG, UNDO_FLG_SUBTYPE);
            Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        }
        // The subtype must be set first, as CalcControlPoints returns at once for any other.
        m_flags.SetSubType(ACURVE_NURBS);
        CalcControlPoints();
    }
    return 1;
}

void ACurveClass::ChangeDirection() {
    Direction(0);
}

short ACurveClass::Direction(short mode) {
    if (mode == 1) return CurveClass::Direction(1);
    if (mode != 0) return 0;
    // Handles, control points, weights and knots are all turned round here and the curve is
    // rebuilt from them. Other curves are reversed by the modeler.
    if (m_flags.IsSubType(255) == ACURVE_NURBS && m_nurbs) {
        if (m_pts) std::reverse(m_pts, m_pts + NumDefPts);
        if (m_nurbs->m_points)
            std::reverse(m_nurbs->m_points, m_nurbs->m_points + m_nurbs->m_numPoints);
        if (m_nurbs->m_weights)
            std::reverse(m_nurbs->m_weights, m_nurbs->m_weights + m_nurbs->m_numPoints);
        // Knots reflected too, so that the reversal is exact for any knot vector.
        if (m_nurbs->m_knots && m_nurbs->m_numKnots > 0) {
            double* k = m_nurbs->m_knots;
            // Both ends are read before the array is reversed. Knots 0 0 0 1 4 4 4 reverse to 4 4
            // 4 1 0 0 0, and a + b - k then gives 0 0 0 3 4 4 4: rising again over the same range.
            const double a = k[0], b = k[m_nurbs->m_numKnots - 1];
            std::reverse(k, k + m_nurbs->m_numKnots);
            for (int i = 0; i < m_nurbs->m_numKnots; ++i)
                k[i] = a + b - k[i];
        }
        return Regen();
    }
    return GEI_ReverseKVO(this);
}

// Mode 1 drags the selected handles by the matrix's translation, while modes 2 and 3 transform the
// whole curve. The point argument is not used.
short ACurveClass::Modify(short mode, Matrix4 m, Pt3D*) {
    // With no handle selected there is nothing to drag, so the whole curve is transformed.
    if (!CURVE_HasSelectedPts(this)) mode = 2;
    const unsigned char subtype = m_flags.IsSubType(255);
    if (mode == 1) {
        const Pt3D t = CURVE_Translation(m);
        const long n = NumDefPts;
        for (int32_t i = 0; i < m_numSelectPIds; ++i) {
            const long h = CURVE_SelectedPt(this, i);
            if (h < 0) continue;
            m_pts[h] = m_pts[h] + t;
            // A tangent handle moved by hand is pinned: with S1 or S2 set, Regen no longer puts it
            // back on the computed tangent.
            if (subtype == ACURVE_CUBIC && h == n - 2) S1 = 1;
            if (subtype == ACURVE_CUBIC && h == n - 1) S2 = 1;
        }
        // Must come before Regen, so that the NURB data already holds the dragged points. For
        // other subtypes it returns without doing anything.
        MoveControlPoint();
        Regen();
        LINK_SetRegenDue(0, this);
        return 1;
    }
    if (mode == 2 || mode == 3) {
        if (m_pts) MAT_MultPts(NumDefPts, m_pts, m);
        MoveControlPoint();
        short moved = 0;
        switch (m.Type()) {
        case 1:
            moved = GEI_Translate(this, CURVE_Translation(m));
            break;
        case 2:
            moved = GEI_Rotate(this, m.Origin(), m.XAxis(), m.Angle());
            break;
        case 4:
            // Equal factors on the diagonal, such as 2, 2, 2, take the uniform scaling; 2, 1, 1
            // goes to GEI_ScaleCurve. The comparison is exact, without a tolerance.
            moved = m(0, 0) == m(1, 1) && m(1, 1) == m(2, 2) ? GEI_Scale(this, m)
                                                             : GEI_ScaleCurve(this, &m);
            // The NURB data is fetched again from the scaled object, and the handles follow it
            // because the number of points may differ. If the query fails, the data transformed
            // above stays.
            if (moved && subtype == ACURVE_NURBS && m_nurbs) {
                auto* nurb = new (std::nothrow) NURBCurveClass();
                if (nurb && GEI_GetBSplineInfo(this, nurb, 1)) {
                    SetNurbData(nurb);
                    if (nurb->m_points) AssignPts(nurb->m_points, nurb->m_numPoints);
                } else {
                    delete nurb;
                }
            }
            break;
        case 8:
            moved = GEI_Mirror(this, m.Origin(), m.XAxis(), m);
            break;
        default:
            moved = GEI_XFormEntity(this, m);
            break;
        }
        // Curves rebuilt from their points or NURB data need no modeler object to move.
        const bool rebuilt = subtype == ACURVE_CUBIC || subtype == ACURVE_HELIX ||
                             (subtype == ACURVE_NURBS && m_nurbs);
        // A failed move counts only where a modeler object exists and Regen could not make it anew
        // from the curve's own data.
        if (!moved && GEI_GetEntity(this) && !rebuilt) return 0;
    }
    Regen();
    if (mode != 3) LINK_SetRegenDue(0, this);
    return 1;
}

// Copies the plain values only. Points, flags, NURB data and the modeler object are not included,
// since each needs its own copying; a new field has to be added here to survive both Copy methods.
void ACurveClass::CopyFields(ACurveClass const& from) {
    PId = from.PId;
    S1 = from.S1;
    S2 = from.S2;
    S3 = from.S3;
    S4 = from.S4;
    R1 = from.R1;
    R2 = from.R2;
    R3 = from.R3;
    R4 = from.R4;
    R5 = from.R5;
    R6 = from.R6;
    R7 = from.R7;
    m_reverseNormals = from.m_reverseNormals;
    m_displayMethod = from.m_displayMethod;
    m_modelerStatus = from.m_modelerStatus;
    m_modelerKey = from.m_modelerKey;
}

// The copy belongs to the caller and is not inserted into the entity list here. Null means that
// memory ran out, and the partial copy is then deleted.
ACurveClass* ACurveClass::Copy(Matrix4 const& m) {
    auto* copy = new (std::nothrow) ACurveClass();
    if (!copy) return nullptr;
    if (m_pts && NumDefPts > 0 && !copy->AssignPts(m_pts, NumDefPts)) {
        delete copy;
        return nullptr;
    }
    copy->CopyFields(*this);
    copy->m_flags = ENTU_CopyFlags(&m_flags);
    if (m_nurbs && !(copy->m_nurbs = m_nurbs->Copy())) {
        delete copy;
        return nullptr;
    }
    // The modeler object is copied before Modify, so the matrix reaches it along with the points
    // and NURB data. Modify also regenerates the copy.
    if (GEI_GetEntity(this)) GEI_CopyEntity(this, copy, 1);
    copy->Modify(2, m, nullptr);
    return copy;
}

short ACurveClass::Copy(EntData* from) {
    auto* source =
        from && from->m_flags.type == ENT_ACURVE ? dynamic_cast<ACurveClass*>(from) : nullptr;
    if (!source || source == this) return 0;
    if (source->m_pts && source->NumDefPts > 0) AssignPts(source->m_pts, source->NumDefPts);
    CopyFields(*source);
    SetNurbData(source->m_nurbs ? source->m_nurbs->Copy() : nullptr);
    ENTITY* old = GEI_GetEntity(this);
    // The link to the old object is cut before the object is deleted, so the curve does not point
    // at a freed one while the source's is copied in.
    GEI_SetEntity(this, nullptr);
    GEI_DeleteObject(old);
    if (GEI_GetEntity(source)) GEI_CopyEntity(source, this, 0);
    Regen();
    return 1;
}

// A point whose projection falls inside the curve is inserted there, at its foot on the curve. One
// that projects to an end extends the curve, from its place on the tangent line at that end. Only
// NURB and cubic curves take part.
void ACurveClass::AddOnePoint(Pt3D* p) {
    const unsigned char subtype = m_flags.IsSubType(255);
    if (!p || !m_pts || (subtype != ACURVE_NURBS && subtype != ACURVE_CUBIC)) return;
    Pt3D f, tan;
    double t = 0.0;
    ProjectPoint(0, *p, &f, &tan, &t);
    std::vector<Pt3D> pts(m_pts, m_pts + NumDefPts);
    // The two tangent handles at the end of a cubic's array are not points on the curve, so they
    // are left out of the search.
    const long through = subtype == ACURVE_CUBIC ? NumDefPts - 2 : NumDefPts;
    if (through < 1) return;
    if (t > 0.0 && t < 1.0) {
        long before = -1;
        for (long i = 0; i < through; ++i) {
            Pt3D q;
            double ti = 0.0;
            ProjectPoint(0, m_pts[i], &q, nullptr, &ti);
            // A point already at this parameter, within 1e-7, would be doubled, so nothing is
            // added.
            if (std::fabs(ti - t) < 1e-7) return;
            // The new point goes before the first one that lies further along. With parameters 0,
            // 0.4 and 1, a point at 0.6 is inserted at index 2.
            if (ti > t) {
                before = i;
                break;
            }
        }
        if (before < 0) return;
        pts.insert(pts.begin() + before, f);
    } else if (t == 0.0 || t == 1.0) {
        Pt3D c, v;
        CalcOnePoint(2, t, &c, &v);
        V3ProjPtToLine(*p, c, c + v, &f);
        // At the far end, the point goes in at index through, after the last point on the curve
        // but ahead of a cubic's tangent handles, which must stay last.
        if (t == 0.0)
            pts.insert(pts.begin(), f);
        else
            pts.insert(pts.begin() + through, f);
    } else {
        return;
    }
    if (!AssignPts(pts.data(), static_cast<long>(pts.size()))) return;
    // The handles alone do not define a NURB curve, so its data is computed anew from them before
    // Regen.
    if (subtype == ACURVE_NURBS) UpdateNurbData(this, m_pts);
    Regen();
}

void ACurveClass::RemovePoint(Pt3D p) {
    const unsigned char subtype = m_flags.IsSubType(255);
    // Five points at least, so that four remain: two through points and two tangent handles for a
    // cubic, or the four that UpdateNurbData needs.
    if (!m_pts || NumDefPts < 5 || (subtype != ACURVE_NURBS && subtype != ACURVE_CUBIC)) return;
    const long through = subtype == ACURVE_CUBIC ? NumDefPts - 2 : NumDefPts;
    // Only the first matching point is removed, and a cubic's tangent handles cannot be.
    for (long i = 0; i < through; ++i) {
        if (!SameXYZ(m_pts[i], p)) continue;
        std::vector<Pt3D> pts(m_pts, m_pts + NumDefPts);
        pts.erase(pts.begin() + i);
        if (!AssignPts(pts.data(), static_cast<long>(pts.size()))) return;
        if (subtype == ACURVE_NURBS) UpdateNurbData(this, m_pts);
        Regen();
        return;
    }
}

short ACurveClass::EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* info) {
    // Handles that are not displayed must not be picked. The count is lowered for the base class's
    // search and put back right after: a NURB curve offers none, and a cubic with 6 points offers
    // 4, without its tangent handles. No return may be added in between.
    const int32_t all = NumDefPts;
    if (!(m_flags.displayBits & ENT_SHOW_POINTS)) {
        const unsigned char subtype = m_flags.IsSubType(255);
        if (subtype == ACURVE_NURBS) NumDefPts = 0;
        if (subtype == ACURVE_CUBIC && all >= 2) NumDefPts = all - 2;
    }
    const short hit = EntData::EntSelect(request, box, info);
    NumDefPts = all;
    return hit;
}

// Without a buffer the answer is a static array that the next such call overwrites. Texts are cut
// to 79 characters, or to len - 1 in the caller's buffer.
char* ACurveClass::GetSubName(char* buf, short len, short withId) {
    static char name[80];
    const unsigned char subtype = m_flags.IsSubType(255);
    std::string text;
    switch (subtype) {
    case ACURVE_MODELER:
    case ACURVE_CUBIC:
    case ACURVE_NURBS:
        text = ENTU_StringText(kStr2171_NURBCurve);
        break;
    case ACURVE_EDGE:
        text = ENTU_StringText(kStr4477_EdgeCurve);
        break;
    case ACURVE_HELIX:
        text = ENTU_StringText(kStr3637_Helix);
        break;
    default: {
        char kind[64];
        std::snprintf(kind, sizeof kind, "%s %hd", ENTU_StringText(kStr3609_Solid).c_str(),
                      short(subtype));
        text = kind;
        break;
    }
    }
    if (withId) text += "_" + std::to_string(long(m_flags.entityId));
    std::snprintf(name, sizeof name, "%s", text.c_str());
    if (buf && len > 0) {
        std::snprintf(buf, size_t(len), "%s", name);
        return buf;
    }
    return name;
}

void ACurveClass::Draw(short mode) {
    // The base class draws the curve only when DrawPostScriptPieces has not done so. The extras
    // below are drawn in either case.
    if (!DrawPostScriptPieces()) EntData::Draw(mode);
    if (m_flags.displayBits & ENT_SHOW_POINTS) {
        const unsigned char subtype = m_flags.IsSubType(255);
        if (subtype == ACURVE_CUBIC && m_pts && NumDefPts >= 4) {
            const long n = NumDefPts;
            // Each tangent handle is joined to its own end: n - 2 to the first point, and n - 1 to
            // n - 3, the last point on the curve.
            DSP_DrawDashedVector(m_pts[0], m_pts[n - 2]);
            DSP_DrawDashedVector(m_pts[n - 1], m_pts[n - 3]);
        } else if (subtype == ACURVE_MODELER) {
            // This subtype shows no handles, so its two ends are marked instead.
            for (double t : {0.0, 1.0}) {
                Pt3D p;
                if (CalcOnePoint(2, t, &p, nullptr)) DSP_DrawMarker(&p, mode);
            }
        } else if (subtype == ACURVE_NURBS) {
            ShowControlPoints();
        }
    }
    if (m_flags.displayBits & ENT_SHOW_CURVATURE) DrawCurvature(mode);
    if (m_flags.displayBits & ENT_SHOW_DIRECTION) DrawDirection(mode);
}

void ACurveClass::Undo(UndoActionType action, UndoFlagType flag) {
    if (!UndoActionInRange(action, kSource, 620)) return;
    // For points and data, a copy of the whole curve is saved ahead of the ordinary undo record.
    if ((action == UNDO_PTS || action == UNDO_MISC_DATA) && undo) undo->SaveACurveCopy(this);
    RecordCurveUndo(action, flag);
}

short ACurveClass::WriteHeader(long file, char mode, short flavour) {
    const unsigned char subtype = m_flags.subtype;
    // These flavours are written as version 1, which has no NURB block, so the header must not
    // announce a NURB curve. The subtype is restored as soon as the header is out.
    if (flavour >= 0 && flavour <= 2 && subtype == ACURVE_NURBS) m_flags.SetSubType(0);
    ENTU_WriteBinaryHeader(file, mode, this, flavour);
    m_flags.SetSubType(subtype);
    return WriteOther(file, mode, flavour);
}

// ReadOther takes these values back in the same order, so a change here needs its match there and
// a new version number.
short ACurveClass::WriteOther(long file, char mode, short flavour) {
    const short version = RecordVersion(flavour);
    CurveRecordWriter frame(file, mode);
    FILEIO_write_short(file, mode, version);
    FILEIO_write_start(file, mode, "ACurve");
    FILEIO_write_start(file, mode, "PId, S1..S4");
    FILEIO_write_long(file, mode, PId);
    for (short v : {S1, S2, S3, S4})
        FILEIO_write_short(file, mode, v);
    FILEIO_write_end(file, mode);
    FILEIO_write_start(file, mode, "R1..R7");
    for (double v : {R1, R2, R3, R4, R5, R6, R7})
        FILEIO_write_double(file, mode, v);
    FILEIO_write_end(file, mode);
    FILEIO_write_start(file, mode, "ReverseNormals, DisplayMethod, Surfaces Ptr");
    FILEIO_write_char(file, mode, static_cast<char>(m_reverseNormals));
    FILEIO_write_char(file, mode, static_cast<char>(m_displayMethod));
    // Presence only: the object itself follows (version 3) or is in the drawing's block of
    // modeler data (the older forms).
    if (version < 3)
        GEI_WritePlaceholder(this, file, mode, gFileMethod);
    else
        FILEIO_write_pointer(file, mode, GEI_GetEntity(this) ? 1u : 0u);
    short result = ENT_READ_KEEP;
    if (version >= 2) {
        FILEIO_write_pointer(file, mode, m_nurbs ? 1u : 0u);
        // A failure is remembered rather than returned at once, so that the closing marks and the
        // frame are still written.
        if (m_nurbs && m_nurbs->Write(file, mode) != ENT_READ_KEEP) result = ENT_READ_FAILED;
    }
    FILEIO_write_end(file, mode);
    FILEIO_write_end(file, mode);
    if (version == 3) {
        FILEIO_write_char(file, mode, static_cast<char>(m_modelerStatus));
        // The flag and the data behind it; the flag says 0 when nothing could be written.
        GEI_WriteEntityData(this, file, mode);
    }
    frame.Finish();
    return result;
}

// Values are gathered in locals and given to the curve only after the common part has been read in
// full. Unknown versions are declined before anything more is read.
short ACurveClass::ReadOther(long file, char mode) {
    if (mode == 4) return ENT_READ_DROP;
    CurveRecordReader record(file, mode);
    short version = 0;
    if (!record.ReadVersion(version)) return ENT_READ_FAILED;
    if (version < 1 || version > 3) return record.Decline();
    FILEIO_read_start(file, mode);
    FILEIO_read_start(file, mode);
    const int32_t pid = FILEIO_read_long(file, mode);
    short s[4];
    for (short& v : s)
        v = FILEIO_read_short(file, mode);
    FILEIO_read_end(file, mode);
    FILEIO_read_start(file, mode);
    double r[7];
    for (double& v : r)
        v = FILEIO_read_double(file, mode);
    FILEIO_read_end(file, mode);
    FILEIO_read_start(file, mode);
    const auto reverse = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    const auto display = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    // The older forms name the object in the drawing's block of modeler data: the value is kept
    // as a key only, and the placeholder is noted for the block's binding.
    uint32_t key = 0;
    if (version < 3) {
        // The value is read twice: once as the key, then again by GEI_ReadPlaceholder after
        // stepping back to the same place. If the position cannot be had, only the key is kept.
        const long at = FILEIO_Tell(file);
        key = FILEIO_read_pointer(file, mode);
        if (at >= 0 && FILEIO_Seek(file, mode, at) == 0) GEI_ReadPlaceholder(this, file, mode);
    } else {
        // Read only to move past it; in version 3 the object's data follows further on.
        FILEIO_read_pointer(file, mode);
    }
    NURBCurveClass* nurb = nullptr;
    if (version >= 2) {
        const uint32_t hasNurb = FILEIO_read_pointer(file, mode);
        // Tested before the flag is used, so that a record that has broken off does not start a
        // NURB read.
        if (!record.ReadOk()) return ENT_READ_FAILED;
        if (hasNurb) {
            nurb = new (std::nothrow) NURBCurveClass();
            if (!nurb) return ENT_READ_FAILED;
            const short read = nurb->Read(file, mode, record);
            if (read != ENT_READ_KEEP) {
                delete nurb;
                // A NURB record of another version cannot be stepped over on its own: the whole
                // record is declined and kept as it is.
                return read == ENT_READ_DROP ? record.Decline() : ENT_READ_FAILED;
            }
        }
    }
    FILEIO_read_end(file, mode);
    FILEIO_read_end(file, mode);
    if (!record.ReadOk()) {
        delete nurb;
        return ENT_READ_FAILED;
    }
    const unsigned char subtype = m_flags.IsSubType(255);
    if (subtype == ACURVE_HELIX && m_pts && NumDefPts >= 2) {
        // Fills in what older helix records lack: R4 becomes the axis length, so ends at (0, 0, 0)
        // and (0, 0, 20) give 20, and S1 is set. Version 1 keeps an R4 that is not 0. Later
        // versions are changed only when R4 is 0 and R2 is at most twice R1.
        if (version == 1) {
            s[0] = 1;
            if (r[3] == 0.0) r[3] = (m_pts[0] - m_pts[1]).length();
        } else if (r[3] == 0.0 && r[1] <= 2.0 * r[0]) {
            s[0] = 1;
            r[3] = (m_pts[0] - m_pts[1]).length();
        }
    }
    PId = pid;
    S1 = s[0];
    S2 = s[1];
    S3 = s[2];
    S4 = s[3];
    R1 = r[0];
    R2 = r[1];
    R3 = r[2];
    R4 = r[3];
    R5 = r[4];
    R6 = r[5];
    R7 = r[6];
    m_reverseNormals = reverse;
    m_displayMethod = display;
    // The curve takes over nurb here. Null is right for a record without NURB data and clears any
    // the curve had before.
    SetNurbData(nurb);
    m_modelerKey = version < 3 ? key : 0;
    if (version == 3) {
        ENTITY* old = GEI_GetEntity(this);
        GEI_SetEntity(this, nullptr);
        GEI_DeleteObject(old);
        m_modelerStatus = static_cast<unsigned char>(FILEIO_read_char(file, mode));
        if (!record.ReadOk()) return ENT_READ_FAILED;
        if (!GEI_ReadEntityData(this, file, mode)) {
            // Unreadable modeler data: the curve goes on without its object.
            ENTITY* partial = GEI_GetEntity(this);
            GEI_SetEntity(this, nullptr);
            GEI_DeleteObject(partial);
            m_modelerStatus = 3;
            // The reader may have stopped anywhere inside the data, so the rest is skipped to put
            // the file at the end of this record.
            record.SkipToEnd();
            return ENT_READ_KEEP;
        }
    }
    return record.Finish();
}

// Computes a B-spline from the points and stores its data in the curve. pts must hold NumDefPts
// entries, so AssignPts comes first. With fewer than four points, or on a failure, the curve keeps
// its former data. Regenerating is left to the caller.
void UpdateNurbData(ACurveClass* curve, Pt3D const* pts) {
    if (!curve || !pts || curve->NumDefPts < 4) return;
    BSplClass temp(pts, curve->NumDefPts, 3);
    if (!temp.Regen()) return;
    auto* nurb = new (std::nothrow) NURBCurveClass();
    if (!nurb) return;
    if (GEI_GetBSplineInfo(&temp, nurb, 1))
        curve->SetNurbData(nurb);
    else
        delete nurb;
}

// Returns 1 for any curve of this class: the result of CalcControlPoints is not passed on, since 0
// there can mean that nothing was left to do.
short CURVE_ConvertACurve(CurveClass* c) {
    auto* a = c && c->m_flags.type == ENT_ACURVE ? dynamic_cast<ACurveClass*>(c) : nullptr;
    if (!a) return 0;
    a->m_flags.SetSubType(ACURVE_NURBS);
    a->CalcControlPoints();
    return 1;
}

long CURVE_ConvertACurves(kvoList& list) {
    long n = 0;
    // Null entries and other kinds of entity add 0, so n is the number of curves converted.
    for (long i = 0; i < list.Qty(); ++i)
        n += CURVE_ConvertACurve(static_cast<CurveClass*>(static_cast<EntData*>(list.Data(i))));
    return n;
}

// Makes two entities: the visible curve, which is returned, and a hidden controller that remembers
// the edge. After a change to the body, Regen on the controller replaces the visible curve through
// ReExplode.
EntData* CURVE_EdgeToExplodedCurve(EntData* body, EntData** edgeCurve, long edgeId) {
    if (edgeCurve) *edgeCurve = nullptr;
    if (!IsBody(body) || !thelist) return nullptr;
    CurveClass* curve = nullptr;
    if (!GEI_ExplodeEdge(body, edgeId, &curve) || !curve) return nullptr;
    auto* hidden = new (std::nothrow) ACurveClass();
    if (!hidden) {
        delete curve;
        return nullptr;
    }
    hidden->m_flags.SetSubType(ACURVE_EDGE);
    hidden->m_flags.shown = 0;
    hidden->PId = static_cast<int32_t>(edgeId);
    // Tells Regen to replace the linked curve instead of building geometry for this one, and
    // RemoveLinks to leave the subtype alone.
    hidden->S4 = 1;
    if (!thelist->Insert(hidden)) {
        delete hidden;
        delete curve;
        return nullptr;
    }
    if (!thelist->Insert(curve)) {
        delete curve;
        return nullptr;
    }
    // The chain runs from body to hidden curve to visible curve. ReExplode needs both links, the
    // first to find the body and the second to find the curve to replace.
    LINK_AddPCLink(body, hidden, LINK_EDGE_SURF, 0, 1);
    LINK_AddPCLink(hidden, curve, LINK_EDGE_SURF, 0, 1);
    if (edgeCurve) *edgeCurve = hidden;
    return curve;
}

// Unlike CURVE_EdgeToExplodedCurve, this makes one curve that carries the edge's geometry itself.
// It is not inserted into the entity list here, so the caller has to take charge of it.
ACurveClass* CURVE_EdgeToCurve(EntData* body, long edgeId) {
    if (!IsBody(body)) return nullptr;
    // A solid's edges are followed through its history container when it has one.
    if (body->m_flags.type == ENT_SOLID)
        if (EntData* container = SOLIDU_GetHistoryContainer(static_cast<SolidClass*>(body), 1))
            body = container;
    auto* curve = new (std::nothrow) ACurveClass();
    if (!curve) return nullptr;
    curve->m_flags.SetSubType(ACURVE_EDGE);
    curve->m_flags.shown = 0; // neither drawn nor picked
    curve->PId = static_cast<int32_t>(edgeId);
    // The link must exist before Regen: an edge curve without links would be turned into a NURB
    // curve there instead of following the body.
    LINK_AddPCLink(body, curve, LINK_EDGE_SURF, 0, 1);
    // The result is not tested, so the curve is returned even when the edge could not be built;
    // ACURVE_REGEN_FAILED in m_displayMethod then tells of it.
    curve->Regen();
    return curve;
}
