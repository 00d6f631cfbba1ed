// The B-spline entity: regeneration and the computed end slopes, point insertion and deletion,
// end slopes by angle, reversal, editing, copies, undo and the "BSpline" record.

#include "model/curves/bspline.h"

#include "foundation/base/kvolist.h"
#include "foundation/filestream/fileio.h"
#include "foundation/geometry/mat.h"
#include "foundation/geometry/v3.h"
#include "model/curves/bezu.h"
#include "model/curves/curveedit.h"
#include "model/curves/curverecord.h"
#include "model/curves/curvesubtypes.h"
#include "model/entities/cplane.h"
#include "model/entities/entselect.h"
#include "model/entities/entsnap.h"
#include "model/entities/entutil.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/geometry/v3view.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/undo/undo.h"
#include "model/views/dsp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr char kSource[] = "modeling/cad_entities/curves/bspline";
constexpr short kVersionOld = 3; // export flavours 0 and 1
constexpr short kVersionNurbs = 4;

// The tolerance applies to each axis separately, not to the distance.
bool SameXYZ(Pt3D const& a, Pt3D const& b) {
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 &&
           std::fabs(a.z - b.z) < 1e-6;
}

// Multiplies by len without normalising, so the result has that length only when v comes in as a
// unit vector. A vector shorter than 1e-14 comes back as it is.
Pt3D WithLength(Pt3D v, double len) {
    if (v.length() < 1e-14) return v;
    v *= len;
    return v;
}

// The undo copy of every B-spline field, followed by the knots and the weights.
struct SavedBSpline {
    // The struct is copied as raw bytes into the undo record. knots and weights are counts, by
    // which RestoreBSpline finds the two arrays behind it and checks the record's length.
    short slopeStart, s1, s2, s3, s4, degree;
    double r[7];
    unsigned char reverseNormals, displayMethod, status[2], hasStatus;
    int32_t knots, weights;
};

} // namespace

BSplClass::BSplClass() {
    m_flags.SetType(ENT_BSPL);
    m_flags.SetSubType(1);
}

BSplClass::BSplClass(Pt3D const* pts, long n, unsigned char subtype) : BSplClass() {
    m_flags.SetSubType(subtype);
    if (!pts || n <= 0) return;
    if (subtype == kBSplControlPoints) {
        AssignPts(pts, n);
        return;
    }
    // Other subtypes get two slope points at the tail, both placed on the last point for now.
    // Three points become five defining points; for through-points the first Regen sets SlopeStart
    // to 3, and UpdateSlopes moves the slope points whose status is still 0.
    std::vector<Pt3D> all(pts, pts + n);
    all.push_back(pts[n - 1]);
    all.push_back(pts[n - 1]);
    AssignPts(all.data(), static_cast<long>(all.size()));
}

BSplClass::BSplClass(short degree, kvoList* points, kvoList* weights, kvoList* knots)
    : BSplClass() {
    // The values are copied out of the lists, which stay the caller's; null entries are skipped.
    // S4 marks the knots and weights as explicit, and nothing is regenerated here.
    m_flags.SetSubType(3);
    S4 = kExplicitNurbs;
    m_degree = degree;
    if (points) {
        std::vector<Pt3D> pts;
        for (long i = 0; i < points->Qty(); ++i)
            if (auto* p = static_cast<const Pt3D*>(points->Data(i))) pts.push_back(*p);
        AssignPts(pts.data(), static_cast<long>(pts.size()));
    }
    if (weights)
        for (long i = 0; i < weights->Qty(); ++i)
            if (auto* w = static_cast<const double*>(weights->Data(i))) m_weights.push_back(*w);
    if (knots)
        for (long i = 0; i < knots->Qty(); ++i)
            if (auto* k = static_cast<const double*>(knots->Data(i))) m_knots.push_back(*k);
}

BSplClass::~BSplClass() = default;

// Counts on the layout of through-points followed by two slope points. For control points or for
// points with handles the result has no such meaning.
long BSplClass::NumThrough() const {
    return m_pts && NumDefPts >= 2 ? NumDefPts - 2 : 0;
}

// Takes every defining point for a through-point, so it fits a curve that has no handles or slope
// points yet. An inner point takes its shorter neighbouring chord: with chords of 4 and 10 the
// result is 4.
double BSplClass::AutoBezMagnitude(long i) const {
    const long n = m_pts ? NumDefPts : 0;
    if (n < 2 || i < 0 || i >= n) return 0.0;
    if (i == 0) return (m_pts[1] - m_pts[0]).length();
    if (i == n - 1) return (m_pts[n - 1] - m_pts[n - 2]).length();
    return std::min((m_pts[i] - m_pts[i - 1]).length(), (m_pts[i] - m_pts[i + 1]).length());
}

short BSplClass::Regen() {
    // When the parents cannot be updated, the curve keeps its old state and the failure bit is not
    // touched.
    if (!RegenUpdateParents()) return 0;
    const unsigned char subtype = m_flags.IsSubType(255);
    // SlopeStart is worked out once and then kept in step by AddPt and RemovePoint; a value of 0
    // is worked out again. Five defining points of a through-point spline give 3.
    if (subtype != kBSplControlPoints && subtype != kBSplHandles &&
        (!m_hasSlopeStatus || SlopeStart == 0)) {
        SlopeStart =
            static_cast<short>(subtype == kBSplThroughPoints ? NumDefPts - 2 : NumDefPts / 2);
        // The two status bytes are always there: what a caller set before the first
        // regeneration stands.
        m_hasSlopeStatus = true;
    }
    // A Bezier B-spline's modeler curve is made from its points and handles here (the modeler
    // interface only copies an existing one), so it follows every edit of them.
    const short built =
        subtype == kBSplHandles ? BEZU_NurbFromBezierPts(this) : GEI_CurveRegen(this);
    if (!built) {
        // Draw tests this bit and does not try to build a failed curve again at every repaint.
        m_displayMethod |= 1;
        return 0;
    }
    m_displayMethod &= static_cast<unsigned char>(~1u);
    // This evaluates the curve just built, so it has to come after the build.
    if (subtype != kBSplControlPoints) UpdateSlopes(0);
    // A regeneration started by Draw only makes up missing display data, so it does not mark
    // anything as due.
    if (!m_drawRegen) LINK_SetRegenDue(0, this);
    ENTSNAP_UpdateEntity(this);
    // GetExtents measures the display points, so they are made before the extents.
    CalcDisplayPts(1, 0.0);
    CalcExtents(17);
    LINK_SetDueMark(this, 0);
    return built;
}

// Places the slope points whose status byte is 0 on the curve's end tangents, a third of the
// neighbouring chord away; a nonzero byte marks a slope that was set and stays. With a first chord
// of 6 the start slope point lies 2 from the first point. The end slope point lies beyond the last
// point, because it too follows the forward tangent.
void BSplClass::UpdateSlopes(short) {
    const long n = NumThrough();
    if (m_flags.IsSubType(255) != 1 || SlopeStart == 0 || n < 2) return;
    Pt3D p, tan;
    if (!m_slopeStatus[0] && CalcOnePoint(2, 0.0, &p, &tan) && tan.normalize())
        m_pts[n] = m_pts[0] + WithLength(tan, (m_pts[1] - m_pts[0]).length() / 3.0);
    if (!m_slopeStatus[1] && CalcOnePoint(2, 1.0, &p, &tan) && tan.normalize())
        m_pts[n + 1] = m_pts[n - 1] + WithLength(tan, (m_pts[n - 1] - m_pts[n - 2]).length() / 3.0);
}

// Only hands the slope back to UpdateSlopes; the slope point itself moves at the next Regen, which
// is left to the caller when regen is 0.
void BSplClass::FreeSlope(long index, short regen) {
    if (index == SlopeStart) m_slopeStatus[0] = 0;
    if (index == SlopeStart + 1) m_slopeStatus[1] = 0;
    if (regen) Regen();
}

// Turns one slope point to the given angle from the construction plane's X axis and marks it as
// set, so that UpdateSlopes leaves it alone. The curve is not regenerated here. A curve that has
// no SlopeStart yet is left unchanged, as is one whose index is not a slope point.
void BSplClass::ExplicitSlope(BSplClass* s, long index, double angle) {
    if (!s || !s->m_pts || s->SlopeStart <= 0 || s->SlopeStart >= s->NumDefPts) return;
    Pt3D base;
    int which = -1;
    if (index == s->SlopeStart) {
        base = s->m_pts[0];
        which = 0;
    } else if (index == s->SlopeStart + 1) {
        base = s->m_pts[s->SlopeStart - 1];
        which = 1;
    } else {
        return;
    }
    if (index >= s->NumDefPts) return;
    // The distance from the end is kept and only the direction is replaced. A slope point lying on
    // its end has distance 0 and therefore stays there.
    const double d = (s->m_pts[index] - base).length();
    const Pt3D normal = cp ? cp->CurNormal() : Pt3D(0, 0, 1);
    Pt3D axis = cp ? cp->CurXAxis() : Pt3D(1, 0, 0);
    Matrix4 rot;
    MAT_RotateArbAxis(Pt3D(0, 0, 0), normal, angle, &rot);
    MAT_MultNormals(1, &axis, rot);
    s->m_pts[index] = base + WithLength(axis, d);
    s->m_slopeStatus[which] = 1;
    s->m_hasSlopeStatus = true;
}

void BSplClass::ModifyStartAngle(double angle) {
    ExplicitSlope(this, SlopeStart, angle);
}

void BSplClass::ModifyEndAngle(double angle) {
    ExplicitSlope(this, SlopeStart + 1, angle);
}

// Measures from the construction plane's X axis to the start slope point, which is the first point
// after the through-points. Without a plane, world X and Z stand in, as they do in ExplicitSlope.
double BSplClass::StartAngle() {
    const long n = NumThrough();
    if (n < 1) return 0.0;
    const Pt3D x = cp ? cp->CurXAxis() : Pt3D(1, 0, 0), nrm = cp ? cp->CurNormal() : Pt3D(0, 0, 1);
    return V3_3PtAngle(m_pts[0] + x, m_pts[0], m_pts[n], nrm);
}

// The same measure taken at the last through-point, towards the end slope point at n + 1.
double BSplClass::EndAngle() {
    const long n = NumThrough();
    if (n < 1) return 0.0;
    const Pt3D x = cp ? cp->CurXAxis() : Pt3D(1, 0, 0), nrm = cp ? cp->CurNormal() : Pt3D(0, 0, 1);
    return V3_3PtAngle(m_pts[n - 1] + x, m_pts[n - 1], m_pts[n + 1], nrm);
}

// Finds a handle for each point from the tangent of a temporary spline through all of them. The
// defining points must be through-points alone: assigning doubles their number, and a second call
// would take the handles for points. Without assign the handles are dropped, and the result only
// tells whether the temporary spline could be built.
short BSplClass::BezAutoSlopes(short assign) {
    const long n = m_pts ? NumDefPts : 0;
    if (n < 2) return 0;
    BSplClass temp(m_pts, n, 1);
    if (!temp.Regen()) return 0;
    std::vector<Pt3D> handles(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        Pt3D foot, tan;
        double t = 0.0;
        temp.ProjectPoint(0, m_pts[i], &foot, &tan, &t);
        double l = 0.0;
        if (i == 0)
            l = (m_pts[1] - m_pts[0]).length();
        else if (i == n - 1)
            l = (m_pts[n - 1] - m_pts[n - 2]).length();
        else
            l = std::min((m_pts[i] - m_pts[i - 1]).length(), (m_pts[i] - m_pts[i + 1]).length());
        // Half the shorter chord, as AutoBezMagnitude measures it. Given a unit tangent, chords of
        // 4 and 10 put the handle 2 away, which BEZU_NurbDataFromBezierPts turns into a derivative
        // of length 4.
        handles[static_cast<size_t>(i)] = m_pts[i] + WithLength(tan, 0.5 * l);
    }
    if (assign) {
        std::vector<Pt3D> all(m_pts, m_pts + n);
        all.insert(all.end(), handles.begin(), handles.end());
        if (!AssignPts(all.data(), static_cast<long>(all.size()))) return 0;
    }
    return 1;
}

// Inserts a through-point: position -1 puts it before the first, -2 after the last, and an index
// from 0 puts it behind that point. A point within 1e-6 of an existing one is ignored. The caller
// regenerates.
void BSplClass::AddPt(BSplClass* s, Pt3D p, long position) {
    const long n = s ? s->NumThrough() : 0;
    if (n < 1) return;
    for (long i = 0; i < n; ++i)
        if ((s->m_pts[i] - p).length() < 1e-6) return;
    std::vector<Pt3D> all(s->m_pts, s->m_pts + s->NumDefPts);
    long at = 0;
    if (position == -2) {
        at = n;
        // The old slope belonged to the former end point, so the new end goes back to a computed
        // slope; the other end is treated alike below.
        s->m_slopeStatus[1] = 0;
    } else if (position == -1) {
        at = 0;
        s->m_slopeStatus[0] = 0;
    } else if (position >= 0 && position < n) {
        at = position + 1;
    } else {
        return;
    }
    all.insert(all.begin() + at, p);
    if (!s->AssignPts(all.data(), static_cast<long>(all.size()))) return;
    // The slope points have moved up by one, and Regen does not work out SlopeStart again once it
    // is set.
    ++s->SlopeStart;
}

// Inserts a through-point together with its handle, taking position as AddPt does. An inner
// position needs a following point, so the index of the last point is refused.
void BSplClass::AddBezPt(BSplClass* s, Pt3D p, long position, Pt3D tangent) {
    const long n = s && s->m_pts ? s->NumDefPts / 2 : 0;
    if (n < 1) return;
    for (long i = 0; i < n; ++i)
        if ((s->m_pts[i] - p).length() < 1e-6) return;
    double g = 0.0;
    long at = 0;
    if (position == -1) {
        g = (s->m_pts[0] - p).length();
        at = 0;
    } else if (position == -2) {
        g = (s->m_pts[n - 1] - p).length();
        at = n;
    } else if (position >= 0 && position + 1 < n) {
        g = std::min((s->m_pts[position] - p).length(), (s->m_pts[position + 1] - p).length());
        at = position + 1;
    } else {
        return;
    }
    // Points and handles are split so that one index serves both; otherwise the insertion would
    // shift the handles against their points.
    std::vector<Pt3D> through(s->m_pts, s->m_pts + n), handles(s->m_pts + n, s->m_pts + 2 * n);
    through.insert(through.begin() + at, p);
    // With neighbours at 5 and 8, g is 5 and a unit tangent puts the handle 1 away from the new
    // point.
    handles.insert(handles.begin() + at, p + WithLength(tangent, g / 5.0));
    through.insert(through.end(), handles.begin(), handles.end());
    s->AssignPts(through.data(), static_cast<long>(through.size()));
}

// Finds the place for a new point from the curve itself: by curve parameter for through-points and
// for points with handles, by the nearest leg of the polygon for control points. It then
// regenerates, unless no place was found.
void BSplClass::AddOnePoint(Pt3D* p) {
    if (!p || !m_pts) return;
    const unsigned char subtype = m_flags.IsSubType(255);
    if (subtype == kBSplThroughPoints) {
        Pt3D foot;
        double t = 0.0;
        ProjectPoint(0, *p, &foot, nullptr, &t);
        // A projection that ends exactly on 0 or 1 means the point lies off that end, so the curve
        // is extended there.
        if (t == 0.0) {
            AddPt(this, *p, -1);
        } else if (t == 1.0) {
            AddPt(this, *p, -2);
        } else if (t > 0.0 && t < 1.0) {
            // Looks for the through-point with the largest parameter still below t. With points at
            // 0, 0.4 and 1 and t = 0.7, the new point goes behind the second one.
            long best = -1;
            double bestT = -1.0;
            for (long i = 0; i < NumThrough(); ++i) {
                double ti = 0.0;
                ProjectPoint(0, m_pts[i], &foot, nullptr, &ti);
                if (ti < t && ti > bestT) {
                    bestT = ti;
                    best = i;
                }
            }
            if (best < 0) return;
            AddPt(this, *p, best);
        } else {
            return;
        }
        Regen();
    } else if (subtype == kBSplControlPoints) {
        const long n = NumDefPts;
        long leg = -1;
        double best = 10000000.0;
        for (long j = 0; j + 1 < n; ++j) {
            Pt3D f;
            const double u = V3ProjPtToLine(*p, m_pts[j], m_pts[j + 1], &f);
            // Only legs on which the foot of the perpendicular falls count. When there is none,
            // the point is added at the nearer end of the polygon.
            if (u < 0.0 || u > 1.0) continue;
            const double d = (*p - f).length();
            if (d < best) {
                best = d;
                leg = j;
            }
        }
        std::vector<Pt3D> all(m_pts, m_pts + n);
        if (leg >= 0)
            all.insert(all.begin() + leg + 1, *p);
        else if ((*p - m_pts[0]).length() < (*p - m_pts[n - 1]).length())
            all.insert(all.begin(), *p);
        else
            all.push_back(*p);
        if (!AssignPts(all.data(), static_cast<long>(all.size()))) return;
        // The point count has changed, so the explicit knots and weights no longer fit and the
        // curve stops being marked as explicit.
        S4 = 0;
        Regen();
    } else if (subtype == kBSplHandles) {
        Pt3D foot, tan;
        double t = 0.0;
        ProjectPoint(0, *p, &foot, &tan, &t);
        if (t <= 0.0) {
            AddBezPt(this, *p, -1, tan);
        } else if (t >= 1.0) {
            AddBezPt(this, *p, -2, tan);
        } else {
            long i = -1;
            double last = -1.0;
            for (long j = 0; j < NumDefPts / 2; ++j) {
                double tj = 0.0;
                Pt3D f;
                ProjectPoint(0, m_pts[j], &f, nullptr, &tj);
                // The scan ends at the first point that reaches t or does not advance along the
                // curve, so i is the last point in a rising run before t. Starting from -1 lets a
                // first point at parameter 0 count.
                if (tj <= last || tj >= t) break;
                last = tj;
                i = j;
            }
            if (i < 0) return;
            AddBezPt(this, *p, i, tan);
        }
        Regen();
    }
}

// Removes points by position, not by index. For through-points and points with handles the first
// match goes; for control points every match goes, so coincident ones vanish together.
void BSplClass::RemovePoint(Pt3D const& p) {
    if (!m_pts) return;
    const unsigned char subtype = m_flags.IsSubType(255);
    const long n = NumDefPts;
    if (subtype == kBSplThroughPoints) {
        // Four defining points are two through-points and two slope points, the fewest this keeps.
        if (n <= 4) return;
        const long through = NumThrough();
        for (long i = 0; i < through; ++i) {
            if (!SameXYZ(m_pts[i], p)) continue;
            // The slope set for a removed end does not carry over to the point that takes its
            // place.
            if (i == 0) m_slopeStatus[0] = 0;
            if (i == through - 1) m_slopeStatus[1] = 0;
            std::vector<Pt3D> all(m_pts, m_pts + n);
            all.erase(all.begin() + i);
            if (!AssignPts(all.data(), static_cast<long>(all.size()))) return;
            --SlopeStart;
            Regen();
            return;
        }
    } else if (subtype == kBSplControlPoints) {
        // Four points with a doubled middle stand for three real ones, the form made below, and
        // cannot lose another.
        if (n < 4 || (n < 5 && SameXYZ(m_pts[1], m_pts[2]))) return;
        std::vector<Pt3D> kept;
        for (long i = 0; i < n; ++i)
            if (!SameXYZ(m_pts[i], p)) kept.push_back(m_pts[i]);
        if (static_cast<long>(kept.size()) == n) return;
        if (kept.size() <= 3) {
            if (kept.size() < 3) return;
            // Three remaining points are brought back to four by doubling the middle one: A, B, C,
            // D without D becomes A, B, B, C.
            kept = {kept[0], kept[1], kept[1], kept[2]};
        }
        if (!AssignPts(kept.data(), static_cast<long>(kept.size()))) return;
        S4 = 0;
        Regen();
    } else if (subtype == kBSplHandles) {
        const long half = n / 2;
        if (half < 3) return;
        for (long i = 0; i < half; ++i) {
            // Hitting either the point or its handle removes the pair, so the two halves stay the
            // same length.
            if (!SameXYZ(m_pts[i], p) && !SameXYZ(m_pts[half + i], p)) continue;
            std::vector<Pt3D> all;
            for (long j = 0; j < 2 * half; ++j)
                if (j != i && j != half + i) all.push_back(m_pts[j]);
            if (AssignPts(all.data(), static_cast<long>(all.size()))) Regen();
            return;
        }
    }
}

// Mode 0 reverses the curve and regenerates it; mode 1 is left to the base class, and any other
// mode gives 0.
short BSplClass::Direction(short mode) {
    if (mode == 1) return CurveClass::Direction(1);
    if (mode != 0 || !m_pts) return 0;
    const long n = NumDefPts;
    const unsigned char subtype = m_flags.IsSubType(255);
    if (subtype == kBSplControlPoints) {
        std::reverse(m_pts, m_pts + n);
        // The knots run the other way too (u -> first + last - u), so that the reversed curve is
        // the same curve, whatever the knot vector; and the weights follow their points.
        if (!m_knots.empty()) {
            // The knots 0 0 0 1 3 3 3 are reversed to 3 3 3 1 0 0 0 and then become 0 0 0 2 3 3 3.
            const double a = m_knots.front(), b = m_knots.back();
            std::reverse(m_knots.begin(), m_knots.end());
            for (double& k : m_knots)
                k = a + b - k;
        }
        std::reverse(m_weights.begin(), m_weights.end());
    } else if (subtype == kBSplHandles) {
        // A handle points forward along the curve, so it is mirrored through its point, which must
        // happen while the pairs still match: a point at 2 with its handle at 3 gets the handle 1.
        // Both halves are then reversed alike.
        const long half = n / 2;
        for (long i = 0; i < half; ++i)
            m_pts[half + i] = m_pts[i] + m_pts[i] - m_pts[half + i];
        std::reverse(m_pts, m_pts + half);
        std::reverse(m_pts + half, m_pts + 2 * half);
    } else {
        const long through = NumThrough();
        if (through < 1) return 0;
        std::reverse(m_pts, m_pts + through);
        // The slope points change places first, and each is then mirrored through the end it now
        // belongs to, since both point along the forward direction. The status bytes go with them,
        // so a set slope stays set.
        std::swap(m_pts[through], m_pts[through + 1]);
        m_pts[through] = m_pts[0] + m_pts[0] - m_pts[through];
        m_pts[through + 1] = m_pts[through - 1] + m_pts[through - 1] - m_pts[through + 1];
        std::swap(m_slopeStatus[0], m_slopeStatus[1]);
    }
    return Regen();
}

// Mode 1 moves only the selected points, by the translation in m. Modes 2 and 3 transform the
// whole curve, and with nothing selected every call becomes mode 2.
short BSplClass::Modify(short mode, Matrix4 m, Pt3D*) {
    if (!CURVE_HasSelectedPts(this)) mode = 2;
    const unsigned char subtype = m_flags.IsSubType(255);
    if (mode == 1) {
        const Pt3D t = CURVE_Translation(m);
        const long n = NumDefPts;
        for (int32_t i = 0; i < m_numSelectPIds; ++i) {
            const long h = CURVE_SelectedPt(this, i);
            if (h < 0) continue;
            m_pts[h] = m_pts[h] + t;
            if (subtype == kBSplThroughPoints && SlopeStart > 0) {
                // Dragging a slope point sets that slope; without the mark, UpdateSlopes would
                // move it back during the Regen below.
                if (h >= SlopeStart && h - SlopeStart < 2) {
                    m_slopeStatus[h - SlopeStart] = 1;
                } else if (h == 0 && !CURVE_IsPtSelected(this, SlopeStart) && SlopeStart < n) {
                    // The slope point follows its end point to keep the slope. When it is selected
                    // too, it is left to its own turn in the loop, or it would move twice.
                    m_pts[SlopeStart] = m_pts[SlopeStart] + t;
                } else if (h == n - 3 && !CURVE_IsPtSelected(this, n - 1)) {
                    // Index n - 3 is the last through-point and n - 1 its slope point: with 5
                    // defining points, 2 and 4.
                    m_pts[n - 1] = m_pts[n - 1] + t;
                }
            } else if (subtype == kBSplHandles && h < n / 2 &&
                       !CURVE_IsPtSelected(this, n / 2 + h)) {
                m_pts[n / 2 + h] = m_pts[n / 2 + h] + t;
            }
        }
    } else if ((mode == 2 || mode == 3) && m_pts) {
        MAT_MultPts(NumDefPts, m_pts, m);
        // An existing modeler curve has to follow its points, because GEI_CurveRegen may only copy
        // it.
        if (m_kvo) GEI_XFormEntity(this, m);
    }
    Regen();
    if (mode != 3) LINK_SetRegenDue(0, this);
    return 1;
}

BSplClass* BSplClass::Copy(Matrix4 const& m) {
    auto* copy = NewWithSamePoints<BSplClass>();
    if (!copy) return nullptr;
    copy->SlopeStart = SlopeStart;
    std::memcpy(copy->m_slopeStatus, m_slopeStatus, sizeof m_slopeStatus);
    copy->m_hasSlopeStatus = m_hasSlopeStatus;
    copy->S1 = S1;
    copy->S2 = S2;
    copy->S3 = S3;
    copy->S4 = S4;
    copy->R1 = R1;
    copy->R2 = R2;
    copy->R3 = R3;
    copy->R4 = R4;
    copy->R5 = R5;
    copy->R6 = R6;
    copy->R7 = R7;
    copy->m_reverseNormals = m_reverseNormals;
    copy->m_displayMethod = m_displayMethod;
    copy->m_degree = m_degree;
    copy->m_knots = m_knots;
    copy->m_weights = m_weights;
    // The flags carry the subtype. They and the fields above must be in place before Modify, which
    // regenerates the copy from them.
    copy->m_flags = ENTU_CopyFlags(&m_flags);
    copy->Modify(2, m, nullptr);
    return copy;
}

// Offers only the visible points to the pick by lowering NumDefPts for the length of the base
// class call. The count, and for control points the second point, must be put back before
// returning, or the curve would lose its points.
short BSplClass::EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* info) {
    const unsigned char subtype = m_flags.IsSubType(255);
    if (subtype == kBSplBezierChain) return 0;
    const int32_t all = NumDefPts;
    if ((m_flags.displayBits & ENT_SHOW_POINTS) || !m_pts || all < 2)
        return EntData::EntSelect(request, box, info);
    if (subtype == kBSplControlPoints) {
        // The last control point stands in the second slot for the test and answers with its
        // own index.
        const Pt3D second = m_pts[1];
        // Picks already in the list before this call keep their indices; only new ones are
        // renumbered.
        const int32_t before = info ? info->pickCount : 0;
        // With 7 control points the base class sees point 0 and, in slot 1, point 6; a pick of 1
        // is then changed to 6.
        m_pts[1] = m_pts[all - 1];
        NumDefPts = 2;
        const short hit = EntData::EntSelect(request, box, info);
        NumDefPts = all;
        m_pts[1] = second;
        if (info && info->pickIds && info->kind == 1)
            for (int32_t i = before; i < info->pickCount; ++i)
                if (info->pickIds[i] == 1) info->pickIds[i] = all - 1;
        return hit;
    }
    // Through-points come first in the array, so a lower count hides the handles or the two slope
    // points without moving anything.
    if (subtype == kBSplHandles)
        NumDefPts = all / 2;
    else if (subtype == kBSplThroughPoints)
        NumDefPts = all - 2;
    const short hit = EntData::EntSelect(request, box, info);
    NumDefPts = all;
    return hit;
}

// Gives the number of display points. Above 100 defining points the fixed counts would be too
// coarse, so they scale with n: 150 points at setting 2 give 750.
short BSplClass::GetResolution() {
    const long n = m_pts ? NumDefPts : 0;
    const unsigned char r = m_flags.resolution;
    long count = 10;
    if (n > 100) {
        switch (r) {
        case 1:
            count = n;
            break;
        case 2:
            count = 5 * n;
            break;
        case 3:
            count = 10 * n;
            break;
        case 4:
            count = 100 * n;
            break;
        case 5:
            count = 20 * n;
            break;
        default:
            count = 10;
            break;
        }
    } else {
        switch (r) {
        case 1:
            count = 25;
            break;
        case 2:
            count = 50;
            break;
        case 3:
            count = 75;
            break;
        case 4:
            count = 100 * n;
            break;
        case 5:
            count = 100;
            break;
        default:
            count = 10;
            break;
        }
    }
    // The limit also catches a count of 0, which setting 4 gives for a curve without points. 50
    // points at setting 4 ask for 5000 and get 3998.
    if (count < 1 || count > 3998) count = 3998;
    return static_cast<short>(count);
}

// The defining points count when there are no display points to measure, or when they are shown
// themselves. With neither kind of point, min and max are left as they were.
void BSplClass::GetExtents(short, Pt3D* min, Pt3D* max) {
    if (!min || !max) return;
    const bool display = m_dpts && m_numDPts > 0;
    if (display) V3GetSExtents(m_dpts, m_numDPts, 0, 0, min, max);
    if ((!display || (m_flags.displayBits & ENT_SHOW_POINTS)) && m_pts && NumDefPts > 0)
        V3GetDExtents(m_pts, NumDefPts, 0, 0, min, max);
}

void BSplClass::Draw(short mode) {
    if (!(m_dpts && m_numDPts > 0) && m_pts && NumDefPts > 0 && !(m_displayMethod & 1)) {
        // Missing display points are made on demand; the flag tells Regen that a repaint asked for
        // them.
        m_drawRegen = true;
        Regen();
        m_drawRegen = false;
    }
    if (m_dpts && m_numDPts > 0 && !DrawPostScriptPieces()) EntData::Draw(mode);
    if ((m_flags.displayBits & ENT_SHOW_POINTS) && m_pts) {
        const short shown = mode == 4 ? 0 : (mode == 1 && m_flags.selected ? 10 : mode);
        ENTU_SetColor(this, shown, nullptr);
        const unsigned char subtype = m_flags.IsSubType(255);
        const long n = NumDefPts;
        // The two dashed lines run from the first and the last through-point to their slope
        // points. SlopeStart is checked against the count because it is stored separately from the
        // points.
        if (subtype == kBSplThroughPoints && SlopeStart > 0 && SlopeStart + 1 < n) {
            DSP_DrawDashedVector(m_pts[0], m_pts[SlopeStart]);
            DSP_DrawDashedVector(m_pts[SlopeStart - 1], m_pts[SlopeStart + 1]);
        } else if (subtype == kBSplControlPoints) {
            for (long i = 0; i + 1 < n; ++i)
                DSP_DrawDashedVector(m_pts[i], m_pts[i + 1]);
        } else if (subtype == kBSplHandles) {
            for (long i = 0; i < n / 2; ++i)
                DSP_DrawDashedVector(m_pts[i], m_pts[n / 2 + i]);
        }
    }
    if (m_flags.displayBits & ENT_SHOW_CURVATURE) DrawCurvature(mode);
    if (m_flags.displayBits & ENT_SHOW_DIRECTION) DrawDirection(mode);
    if (QryTrimArrowsOn()) _RepaintTrimArrows();
}

namespace {

// The B-spline's own data (the values, then the knots and the weights) for a swapping undo
// record.
bool CaptureBSpline(EntData* e, std::vector<unsigned char>& buf) {
    auto* s = e && e->m_flags.type == ENT_BSPL ? dynamic_cast<BSplClass*>(e) : nullptr;
    if (!s) return false;
    SavedBSpline head{};
    head.slopeStart = s->SlopeStart;
    head.s1 = s->S1;
    head.s2 = s->S2;
    head.s3 = s->S3;
    head.s4 = s->S4;
    head.degree = s->m_degree;
    const double r[7] = {s->R1, s->R2, s->R3, s->R4, s->R5, s->R6, s->R7};
    std::memcpy(head.r, r, sizeof r);
    head.reverseNormals = s->m_reverseNormals;
    head.displayMethod = s->m_displayMethod;
    head.status[0] = s->m_slopeStatus[0];
    head.status[1] = s->m_slopeStatus[1];
    head.hasStatus = s->m_hasSlopeStatus ? 1 : 0;
    head.knots = static_cast<int32_t>(s->m_knots.size());
    head.weights = static_cast<int32_t>(s->m_weights.size());
    buf.resize(sizeof head + (s->m_knots.size() + s->m_weights.size()) * sizeof(double));
    std::memcpy(buf.data(), &head, sizeof head);
    if (!s->m_knots.empty())
        std::memcpy(buf.data() + sizeof head, s->m_knots.data(),
                    s->m_knots.size() * sizeof(double));
    if (!s->m_weights.empty())
        std::memcpy(buf.data() + sizeof head + s->m_knots.size() * sizeof(double),
                    s->m_weights.data(), s->m_weights.size() * sizeof(double));
    return true;
}

} // namespace

// Point edits can change SlopeStart, the slope status and S4 too, so UNDO_PTS saves the B-spline's
// own data just as UNDO_MISC_DATA does.
void BSplClass::Undo(UndoActionType action, UndoFlagType flag) {
    if (!UndoActionInRange(action, kSource, 635)) return;
    // The data swap with the B-spline's on every run, so that a change is redone as well.
    if ((action == UNDO_PTS || action == UNDO_MISC_DATA) && undo)
        undo->SaveMiscState(this, CaptureBSpline, RestoreBSpline);
    RecordCurveUndo(action, flag);
}

short RestoreBSpline(EntData* e, long* saved, long length) {
    auto* s = e && e->m_flags.type == ENT_BSPL ? dynamic_cast<BSplClass*>(e) : nullptr;
    if (!s || !saved || length < static_cast<long>(sizeof(SavedBSpline))) return 0;
    SavedBSpline head;
    std::memcpy(&head, saved, sizeof head);
    // The record is checked in full before the spline is touched, with negative counts refused
    // before they are turned into sizes. 8 knots and 4 weights must add exactly 96 bytes to the
    // header.
    if (head.knots < 0 || head.weights < 0 ||
        static_cast<size_t>(length) !=
            sizeof head + (static_cast<size_t>(head.knots) + head.weights) * sizeof(double))
        return 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(saved) + sizeof head;
    s->m_knots.assign(static_cast<size_t>(head.knots), 0.0);
    if (head.knots) std::memcpy(s->m_knots.data(), bytes, head.knots * sizeof(double));
    s->m_weights.assign(static_cast<size_t>(head.weights), 0.0);
    if (head.weights)
        std::memcpy(s->m_weights.data(), bytes + head.knots * sizeof(double),
                    head.weights * sizeof(double));
    s->SlopeStart = head.slopeStart;
    s->S1 = head.s1;
    s->S2 = head.s2;
    s->S3 = head.s3;
    s->S4 = head.s4;
    s->m_degree = head.degree;
    s->R1 = head.r[0];
    s->R2 = head.r[1];
    s->R3 = head.r[2];
    s->R4 = head.r[3];
    s->R5 = head.r[4];
    s->R6 = head.r[5];
    s->R7 = head.r[6];
    s->m_reverseNormals = head.reverseNormals;
    s->m_displayMethod = head.displayMethod;
    s->m_slopeStatus[0] = head.status[0];
    s->m_slopeStatus[1] = head.status[1];
    s->m_hasSlopeStatus = head.hasStatus != 0;
    // The curve is not rebuilt here, only marked as due for it.
    LINK_SetRegenDue(1, s);
    return 1;
}

// The order of the blocks and values is the file format and must match ReadOther. Flavours 0 and 1
// leave out the last block, so degree, knots and weights are not kept in them.
short BSplClass::WriteOther(long file, char mode, short flavour) {
    const short version = flavour == 0 || flavour == 1 ? kVersionOld : kVersionNurbs;
    CurveRecordWriter frame(file, mode);
    FILEIO_write_short(file, mode, version);
    FILEIO_write_start(file, mode, "BSpline");
    FILEIO_write_start(file, mode, "S1..S4,SlopeStart");
    for (short v : {S1, S2, S3, S4, SlopeStart})
        FILEIO_write_short(file, mode, v);
    FILEIO_write_end(file, mode);
    FILEIO_write_start(file, mode, "R1..R7");
    for (double v : {R1, R2, R3, R4, R5, R6, R7})
        FILEIO_write_double(file, mode, v);
    FILEIO_write_end(file, mode);
    // Only two characters follow; no value is written for the third name in the label.
    FILEIO_write_start(file, mode, "ReverseNormals, DisplayMethod, Surfaces Ptr");
    FILEIO_write_char(file, mode, static_cast<char>(m_reverseNormals));
    FILEIO_write_char(file, mode, static_cast<char>(m_displayMethod));
    FILEIO_write_end(file, mode);
    FILEIO_write_start(file, mode, "Slope Status");
    FILEIO_write_char(file, mode, static_cast<char>(m_hasSlopeStatus ? m_slopeStatus[0] : 0));
    FILEIO_write_char(file, mode, static_cast<char>(m_hasSlopeStatus ? m_slopeStatus[1] : 0));
    FILEIO_write_end(file, mode);
    if (version == kVersionNurbs) {
        FILEIO_write_start(file, mode, "More nurb data...");
        FILEIO_write_short(file, mode, m_degree);
        FILEIO_write_long(file, mode, static_cast<int32_t>(m_knots.size()));
        for (double k : m_knots)
            FILEIO_write_double(file, mode, k);
        FILEIO_write_long(file, mode, static_cast<int32_t>(m_weights.size()));
        for (double w : m_weights)
            FILEIO_write_double(file, mode, w);
        FILEIO_write_end(file, mode);
    }
    FILEIO_write_end(file, mode);
    frame.Finish();
    return ENT_READ_KEEP;
}

// Reads into local variables and sets the fields only after Finish accepts the record, so a
// damaged or declined one leaves the spline as it was.
short BSplClass::ReadOther(long file, char mode) {
    if (mode == 4) return ENT_READ_DROP;
    CurveRecordReader record(file, mode);
    short version = 0;
    if (!record.ReadVersion(version)) return ENT_READ_FAILED;
    if (version < 1 || version > kVersionNurbs) return record.Decline();
    // Two starts in a row: the outer block of the record, then the block of the S values.
    FILEIO_read_start(file, mode);
    FILEIO_read_start(file, mode);
    short s[5];
    for (short& v : s)
        v = FILEIO_read_short(file, mode);
    FILEIO_read_end(file, mode);
    FILEIO_read_start(file, mode);
    double r[7];
    for (double& v : r)
        v = FILEIO_read_double(file, mode);
    FILEIO_read_end(file, mode);
    // Records of versions 1 and 2 get 0.001 here whatever they hold, although the stored value is
    // still read to keep the position.
    if (version <= 2) r[6] = 0.001;
    FILEIO_read_start(file, mode);
    const auto reverse = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    const auto display = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    FILEIO_read_end(file, mode);
    FILEIO_read_start(file, mode);
    unsigned char status[2] = {0, 0};
    long points = NumDefPts;
    if (version == 1) {
        // One byte per through-point of the old layout.
        const long bytes = (m_pts ? NumDefPts : 0) / 2;
        if (!record.Holds(bytes, 1)) return ENT_READ_FAILED;
        for (long i = 0; i < bytes; ++i) {
            const auto b = static_cast<unsigned char>(FILEIO_read_char(file, mode));
            if (i < 2) status[i] = b;
        }
        // The old bytes are not taken over: with both at 0, the end slopes of a through-point
        // spline are computed again.
        status[0] = status[1] = 0;
        // Ten stored points mean 5 status bytes and 7 points to keep: the 5 through-points and two
        // slope points.
        points = (m_pts ? NumDefPts : 0) / 2 + 2;
    } else {
        status[0] = static_cast<unsigned char>(FILEIO_read_char(file, mode));
        status[1] = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    }
    FILEIO_read_end(file, mode);
    short degree = m_degree;
    std::vector<double> knots, weights;
    if (version == kVersionNurbs) {
        FILEIO_read_start(file, mode);
        degree = FILEIO_read_short(file, mode);
        const int32_t nk = FILEIO_read_long(file, mode);
        // The count is checked against what is left of the record before memory is taken for it,
        // and the weights below are treated the same way.
        if (!record.ReadOk() || !record.Holds(nk, 8)) return ENT_READ_FAILED;
        knots.resize(static_cast<size_t>(nk));
        for (double& k : knots)
            k = FILEIO_read_double(file, mode);
        const int32_t nw = FILEIO_read_long(file, mode);
        if (!record.ReadOk() || !record.Holds(nw, 8)) return ENT_READ_FAILED;
        weights.resize(static_cast<size_t>(nw));
        for (double& w : weights)
            w = FILEIO_read_double(file, mode);
        FILEIO_read_end(file, mode);
    }
    FILEIO_read_end(file, mode);
    const short result = record.Finish();
    if (result != ENT_READ_KEEP) return result;
    S1 = s[0];
    S2 = s[1];
    S3 = s[2];
    S4 = s[3];
    SlopeStart = s[4];
    R1 = r[0];
    R2 = r[1];
    R3 = r[2];
    R4 = r[3];
    R5 = r[4];
    R6 = r[5];
    R7 = r[6];
    m_reverseNormals = reverse;
    m_displayMethod = display;
    // Control-point splines have no end slopes, so whatever the record says, their status bytes
    // become 0.
    m_hasSlopeStatus = m_flags.IsSubType(255) != 3;
    m_slopeStatus[0] = m_hasSlopeStatus ? status[0] : 0;
    m_slopeStatus[1] = m_hasSlopeStatus ? status[1] : 0;
    if (version == kVersionNurbs) {
        m_degree = degree;
        m_knots = std::move(knots);
        m_weights = std::move(weights);
    }
    // Only a version 1 record is trimmed and regenerated here, because its point layout changes;
    // later versions return without a Regen.
    if (version == 1 && m_pts && points < NumDefPts) {
        std::vector<Pt3D> kept(m_pts, m_pts + points);
        AssignPts(kept.data(), points);
        Regen();
    }
    return result;
}
