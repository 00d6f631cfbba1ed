// The circle and arc entity: its data and record, regeneration by subtype, display, picking,
// transforms, undo, and the small circle geometry that regeneration uses.

#include "model/curves/circle.h"

#include "foundation/base/safemalloc.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/geometry/geomu.h"
#include "foundation/geometry/mat.h"
#include "foundation/geometry/mathu.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/geometry/v3.h"
#include "model/curves/curveedit.h"
#include "model/curves/curverecord.h"
#include "model/curves/curvesubtypes.h"
#include "model/curves/curvevec.h"
#include "model/entities/entselect.h"
#include "model/entities/entsnap.h"
#include "model/entities/entutil.h"
#include "model/entities/linkmgr.h"
#include "model/exchange/postscript.h"
#include "model/geometry/v3view.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "model/views/view.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

// Keeps a circle or arc as a few defining points, whose meaning depends on the subtype, plus a
// derived data block of centre, radius, axes and angles in degrees. Constructors, edits and
// transforms change the points or the block and then call Regen, which updates parents, derives
// the block from the points, rebuilds the modeler curve and last the display polyline. Drawing,
// extents and picking work from those results, so a changed circle needs a Regen before they agree
// with it. Undo and the file record carry the data block, and a record is read into a copy that
// replaces the block only on success.
constexpr short kRecordVersion = 2;
// Degrees per radian, 180 / pi; angles in the data block are in degrees.
constexpr double kDegrees = 57.29577951308232;

// The first axis that GEOMU_AxisFromNormal builds for a normal; (1, 0, 0) for a normal along z.
Pt3D FirstAxis(Pt3D const& normal) {
    if (std::fabs(normal.z) > 0.999999) return Pt3D(1, 0, 0);
    Pt3D x, y;
    GEOMU_AxisFromNormal(normal, &x, &y);
    return x;
}

// Two points differ when some coordinate differs by 1e-6 or more.
bool Differ(Pt3D const& a, Pt3D const& b) {
    return std::fabs(a.x - b.x) >= 1e-6 || std::fabs(a.y - b.y) >= 1e-6 ||
           std::fabs(a.z - b.z) >= 1e-6;
}

// The angle in degrees, 0 up to below 360, through which vertex -> p1 turns about n to reach
// vertex -> p2: V3_3PtAngle's, whose test of the turned direction within 0.001 cannot tell a
// turn of a few hundredths of a degree from one as far short of a full turn (an arc of 359.9995
// degrees would regenerate to 0.0005). There the triple product tells the sense.
double Turn(Pt3D const& p1, Pt3D const& vertex, Pt3D const& p2, Pt3D const& n) {
    const double turn = V3_3PtAngle(p1, vertex, p2, n);
    // Takes the smaller way round, so 0.0005 and 359.9995 both give 0.0005. Above 0.05 the sense
    // reported by V3_3PtAngle is trusted as it stands; below that the sign of the triple product
    // decides between the two readings.
    const double unsigned_ = std::min(turn, 360.0 - turn);
    if (unsigned_ > 0.05) return turn;
    const double sense = CRV_Dot((p1 - vertex).normal() ^ (p2 - vertex).normal(), n);
    if (sense > 0) return unsigned_;
    if (sense < 0 && unsigned_ > 0) return 360.0 - unsigned_;
    return turn;
}

// The tolerance of 3.6e-5 degrees is one ten-millionth of a full turn. The test is signed, so a
// sweep of -360 does not count as full.
bool IsFull(double angle) {
    return std::fabs(angle - 360.0) <= 3.6e-5;
}

} // namespace

// Subtype 0 has no case in StartPt, EndPt or DeriveFromPoints, so the circle has no geometry until
// a subtype and points are set.
CircleClass::CircleClass() {
    m_flags.SetType(ENT_CIRCLE);
    m_flags.SetSubType(0);
}

CircleClass::CircleClass(unsigned char subtype, Pt3D const& through, Pt3D const& centre,
                         Pt3D const& start, Pt3D const& end, Pt3D const& normal)
    : CircleClass() {
    m_flags.SetSubType(subtype);
    // These are starting values. Regen replaces the angles in the subtypes that measure them from
    // the points, but subtype 5 takes Angle as input, so there the 180 degrees become the sweep.
    m_circle.StartAngle = 0.0;
    m_circle.EndAngle = 180.0;
    m_circle.Angle = 180.0;
    m_circle.Center = centre;
    m_circle.Radius = (start - centre).length();
    m_circle.Normal = normal;
    m_circle.XAxis = FirstAxis(normal);
    m_circle.ReverseNormals = 0;
    Pt3D pts[3];
    // The order of the points is a contract with DeriveFromPoints, which reads them by index:
    // start, through, end for the three-point kinds, and centre first for the kinds built around a
    // centre. A subtype in neither group gets three default points.
    if (subtype == kCircle3Points || subtype == kArc3Points || subtype == kArcStartTangent) {
        pts[0] = start;
        pts[1] = through;
        pts[2] = end;
    } else if (subtype == kCircleCentrePoint || subtype == kArcCentreAngles) {
        pts[0] = centre;
        pts[1] = start;
        pts[2] = end;
    }
    AssignPts(pts, 3);
    Regen();
}

// The given xAxis must be a unit vector square to the normal, since it places the start and end
// points. It does not survive a successful Regen: subtype 9 takes its axis from FirstAxis and
// measures the angles again. With normal z, xAxis (0, 1, 0) and angles 0 to 90, the data end as
// XAxis (1, 0, 0) and angles 90 to 180, which is the same arc.
CircleClass::CircleClass(Pt3D centre, Pt3D normal, Pt3D xAxis, double radius, double startAngle,
                         double endAngle)
    : CircleClass() {
    m_flags.SetSubType(9);
    m_circle.StartAngle = startAngle;
    m_circle.EndAngle = endAngle;
    m_circle.Radius = radius;
    m_circle.Center = centre;
    m_circle.Normal = normal;
    m_circle.XAxis = xAxis;
    m_circle.ReverseNormals = 0;
    const Pt3D r0 = centre + xAxis * radius;
    const Pt3D pts[3] = {centre, CRV_Turned(r0, centre, normal, startAngle),
                         CRV_Turned(r0, centre, normal, endAngle)};
    AssignPts(pts, 3);
    Regen();
}

CircleClass::CircleClass(Pt3D const& centre, double radius, Pt3D const& normal) : CircleClass() {
    m_flags.SetSubType(2);
    m_circle.StartAngle = 0.0;
    m_circle.EndAngle = 360.0;
    m_circle.Angle = 360.0;
    m_circle.Center = centre;
    m_circle.Radius = radius;
    // Must come before the points are built, because the second defining point is placed along the
    // XAxis set here.
    SetAxis(normal);
    m_circle.ReverseNormals = 0;
    const Pt3D pts[2] = {centre, centre + m_circle.XAxis * radius};
    AssignPts(pts, 2);
    Regen();
}

CircleClass::CircleClass(Pt3D const& centre, double radius)
    : CircleClass(centre, radius, Pt3D(0, 0, 1)) {}

CircleClass::~CircleClass() = default;

// A sweep smaller than 1e-4 degrees is ignored and the former one stays, so the arc cannot
// collapse through this setter. Not regenerated.
void CircleClass::Angle(double a) {
    if (std::fabs(a) >= 1e-4) m_circle.Angle = a;
}

void CircleClass::SetAxis(Pt3D normal) {
    m_circle.XAxis = FirstAxis(normal);
    m_circle.Normal = normal;
}

// Takes a frame of three axes: the first becomes the XAxis and the third the normal. The second is
// not read, as it follows from the other two.
void CircleClass::SetAxis(Pt3D* axes) {
    if (!axes) return;
    m_circle.XAxis = axes[0];
    m_circle.Normal = axes[2];
}

// Sets the angles without touching the defining points. A later Regen overwrites them in the
// subtypes that measure angles from their points. Angle is negative when endAngle is below
// startAngle.
void CircleClass::SetArc(Pt3D const& xAxis, double startAngle, double endAngle) {
    m_circle.XAxis = xAxis.normal();
    m_circle.StartAngle = startAngle;
    m_circle.EndAngle = endAngle;
    m_circle.Angle = endAngle - startAngle;
}

void CircleClass::CopyData(CircleClass* other) {
    if (other) m_circle = other->m_circle;
}

// The raw block is a byte image of the circle data (an undo record's copy).
static_assert(std::is_trivially_copyable_v<CircleStruct>);
void CircleClass::CopyData(long* raw) {
    if (raw) std::memcpy(static_cast<void*>(&m_circle), raw, sizeof m_circle);
}

void CircleClass::GetInfo(Pt3D* centre, Pt3D* normal, double* radius, double* startAngle,
                          double* endAngle) const {
    *centre = m_circle.Center;
    *normal = m_circle.Normal;
    *radius = m_circle.Radius;
    *startAngle = m_circle.StartAngle;
    *endAngle = m_circle.EndAngle;
}

// Degrees count from the XAxis about the Normal, by the right-hand frame CRV_Turned uses. The
// XAxis must have unit length, or the point misses the circle.
Pt3D CircleClass::PolarPoint(double degrees) const {
    return CRV_Turned(m_circle.Center + m_circle.XAxis * m_circle.Radius, m_circle.Center,
                      m_circle.Normal, degrees);
}

// Whole circles start on the XAxis, subtype 9 at its stored angle and the others at a defining
// point. When the needed point is absent the result is a default Pt3D, so callers cannot tell that
// from a real point there.
Pt3D CircleClass::StartPt() {
    const Pt3D* p = m_pts;
    const long n = p ? NumDefPts : 0;
    switch (m_flags.subtype) {
    case 1:
    case 2:
    case 7:
        return m_circle.Center + m_circle.XAxis * m_circle.Radius;
    case 5:
    case 6:
        return n > 1 ? p[1] : Pt3D();
    case 9:
        return PolarPoint(m_circle.StartAngle);
    case 3:
    case 4:
    case 8:
    case 10:
        return n > 0 ? p[0] : Pt3D();
    default:
        return Pt3D();
    }
}

Pt3D CircleClass::EndPt() {
    const Pt3D* p = m_pts;
    const long n = p ? NumDefPts : 0;
    switch (m_flags.subtype) {
    case 1:
    case 2:
    case 7:
        return m_circle.Center + m_circle.XAxis * m_circle.Radius;
    // Subtype 5 has no end point among its defining points, so its end comes from the angle. For
    // subtype 9 EndAngle may exceed 360, which PolarPoint turns to the same place.
    case 5:
    case 9:
        return PolarPoint(m_circle.EndAngle);
    case 3:
    case 4:
    case 6:
    case 8:
    case 10:
        return n > 2 ? p[2] : Pt3D();
    default:
        return Pt3D();
    }
}

// Works by subtype from the defining points to the data block. With too few points a case leaves
// the block as it was. Values a case does not set are inputs: the radius in subtype 1, the sweep
// in 5, and the Normal in 6, 9 and 10, where it decides which way round the arc runs.
void CircleClass::DeriveFromPoints() {
    Pt3D* p = m_pts;
    const long n = p ? NumDefPts : 0;
    CircleStruct& c = m_circle;
    // Measures from the XAxis about the Normal, so Center, Normal and XAxis must already hold
    // their new values when this is called.
    auto polar = [&](Pt3D const& q) { return Turn(c.Center + c.XAxis, c.Center, q, c.Normal); };
    switch (m_flags.subtype) {
    case 1:
        if (n > 0) c.Center = p[0];
        break;
    case 2:
        if (n > 1) {
            const double r = (p[1] - p[0]).length();
            // Coincident points give no usable radius, so the previous circle is kept.
            if (r > 1e-7) {
                c.Angle = 360.0;
                c.Radius = r;
                c.Center = p[0];
            }
        }
        break;
    case 3:
        if (n > 2) {
            Pt3D centre, normal;
            double r = 0.0;
            // Points on one line fail here and leave the previous circle untouched, since the
            // results go to locals first.
            if (Circle3Pts(p, &centre, &r, &normal)) {
                c.Angle = 360.0;
                c.Radius = r;
                c.Center = centre;
                c.Normal = normal;
            }
        }
        break;
    case 4:
    case 8:
        if (n > 2) {
            Pt3D centre, normal;
            double r = 0.0;
            if (Circle3Pts(p, &centre, &r, &normal)) {
                c.Radius = r;
                c.Center = centre;
                c.Normal = normal;
                // The middle point chooses between the short and the long way round; the start and
                // end angles alone would not show it.
                c.Angle = circle_FindNumDegrees(p[0], p[1], p[2], centre);
                c.XAxis = FirstAxis(c.Normal);
                c.StartAngle = polar(p[0]);
                c.EndAngle = polar(p[2]);
            }
        }
        break;
    case 5:
        if (n > 1) {
            c.Radius = (p[1] - p[0]).length();
            c.Center = p[0];
            // The XAxis runs through the start point, so the arc starts at 0 and ends at its own
            // sweep. With centre (0, 0), start (0, 2), normal z and Angle 90, the radius is 2 and
            // the end is (-2, 0).
            c.XAxis = (p[1] - p[0]).normal();
            c.StartAngle = 0.0;
            c.EndAngle = c.Angle;
        }
        break;
    case 6:
    case 9:
        if (n > 2) {
            c.Radius = (p[1] - p[0]).length();
            c.Center = p[0];
            c.XAxis = FirstAxis(c.Normal);
            // The end point goes onto the circle; one already there within rounding stays where
            // it is, so that regenerating the arc again changes nothing.
            if (Differ(p[1], p[2]) &&
                std::fabs((p[2] - p[0]).length() - c.Radius) > 1e-12 * std::max(1.0, c.Radius))
                p[2] = p[0] + (p[2] - p[0]) * c.Radius;
            // Start and end points that coincide within 1e-6 mean a full circle, not an empty arc.
            if (Differ(p[1], p[2])) {
                c.Angle = Turn(p[1], p[0], p[2], c.Normal);
                c.StartAngle = polar(p[1]);
                c.EndAngle = polar(p[2]);
                // Keeps EndAngle above StartAngle when the arc passes the XAxis: a start of 270
                // and an end of 90 have a sweep of 180, so the end becomes 450.
                if (c.EndAngle < c.StartAngle) c.EndAngle = c.StartAngle + c.Angle;
            } else {
                c.StartAngle = 0.0;
                c.Angle = 360.0;
                c.EndAngle = 360.0;
            }
        }
        break;
    case 7:
        if (n > 1) {
            // The two points are the ends of a diameter: (0, 0) and (4, 0) give centre (2, 0) and
            // radius 2.
            c.Center = V3AffComb(0.5, p[0], p[1]);
            c.Radius = (c.Center - p[0]).length();
        }
        break;
    case 10:
        if (n > 2) {
            Pt3D centre = c.Center;
            // p[1] - p[0] is the tangent at the start. If no centre can be solved, the former
            // centre stays and the radius is measured from it.
            if (!CIRCLE_PtTangent(p[0], p[2], p[1] - p[0], &centre)) centre = c.Center;
            c.Radius = (centre - p[0]).length();
            c.Center = centre;
            c.XAxis = FirstAxis(c.Normal);
            c.StartAngle = polar(p[0]);
            c.EndAngle = polar(p[2]);
            c.Angle = Turn(p[0], centre, p[2], c.Normal);
        }
        break;
    default:
        break;
    }
}

// The order matters: parents may move the defining points, the modeler curve needs the derived
// block, and display points are built only once that curve exists. If the modeler refuses the
// curve, Radius becomes 0 and no new display points are made.
short CircleClass::Regen() {
    if (!RegenUpdateParents()) return 0;
    DeriveFromPoints();
    if (!GEI_CurveRegen(this)) {
        m_circle.Radius = 0.0;
        return 0;
    }
    CalcDisplayPts(1, 0.0);
    RegenFinish();
    return 1;
}

// Fills the display polyline by turning the start point step by step through the sweep. Neither
// argument is used. With no resolution or a negative radius the former display points stay.
void CircleClass::CalcDisplayPts(short, double) {
    const short n = GetResolution();
    if (n <= 0 || m_circle.Radius < 0.0) return;
    // The usual resolutions fit on the stack: no allocation per arc while a drawing is read.
    Pt3D local[256];
    std::vector<Pt3D> large;
    if (n > short(std::size(local))) large.resize(static_cast<size_t>(n));
    Pt3D* pts = large.empty() ? local : large.data();
    pts[0] = StartPt();
    if (n > 1) {
        Matrix4 step;
        // n points span n - 1 steps, so 5 points over 180 degrees lie 45 degrees apart.
        MAT_RotateArbAxis(m_circle.Center, m_circle.Normal, m_circle.Angle / double(n - 1), &step);
        // Each point the last one turned by the step, as MAT_MultPts turns it.
        const double m00 = step(0, 0), m01 = step(0, 1), m02 = step(0, 2);
        const double m10 = step(1, 0), m11 = step(1, 1), m12 = step(1, 2);
        const double m20 = step(2, 0), m21 = step(2, 1), m22 = step(2, 2);
        const double m30 = step(3, 0), m31 = step(3, 1), m32 = step(3, 2);
        for (short i = 1; i < n; ++i) {
            const Pt3D& p = pts[size_t(i - 1)];
            pts[size_t(i)] = Pt3D(p.x * m00 + p.y * m10 + p.z * m20 + m30,
                                  p.x * m01 + p.y * m11 + p.z * m21 + m31,
                                  p.x * m02 + p.y * m12 + p.z * m22 + m32);
        }
        // Each point is computed from the one before, so rounding adds up along the way; copying
        // the first point closes a full circle exactly.
        if (IsFull(m_circle.Angle)) pts[size_t(n - 1)] = pts[0];
    }
    AssignDPts(pts, 1, n);
}

void CircleClass::GetExtents(short how, Pt3D* min, Pt3D* max) {
    if (!m_dpts || m_numDPts <= 0) {
        std::vector<Pt3D> pts;
        if (m_pts) pts.assign(m_pts, m_pts + NumDefPts);
        // Without display points a full circle is represented by four rim points on two axes
        // square to the normal. An arc has only its defining points to go by.
        if (IsFull(m_circle.Angle)) {
            Pt3D a, b;
            GEOMU_AxisFromNormal(m_circle.Normal, &a, &b);
            const double r = m_circle.Radius;
            pts.push_back(m_circle.Center + a * r);
            pts.push_back(m_circle.Center - a * r);
            pts.push_back(m_circle.Center + b * r);
            pts.push_back(m_circle.Center - b * r);
        }
        V3GetDExtents(pts.data(), long(pts.size()), 0, how, min, max);
        return;
    }
    V3GetSExtents(m_dpts, m_numDPts, 0, how, min, max);
    // Shown defining points count as well, since a centre, for example, can lie well outside the
    // arc.
    if (m_flags.displayBits & 1) V3GetDExtents(m_pts, NumDefPts, 0, how, min, max);
}

// With selected points, mode 1 shifts just those points by the translation part of the matrix,
// while modes 2 and 3 transform the whole entity. Both paths end in Regen, so the data block
// follows the points.
short CircleClass::Modify(short mode, Matrix4 m, Pt3D*) {
    if (CURVE_HasSelectedPts(this) && mode != 2 && mode != 3) {
        if (mode == 1) {
            const Pt3D t = CURVE_Translation(m);
            const bool hidden = !(m_flags.displayBits & 1);
            // When the defining points are hidden, moving the start point of a start-tangent arc
            // carries point 1 along, so the tangent direction between them is kept: (0, 0) and (0,
            // 1) shifted by (5, 0) become (5, 0) and (5, 1). This is off when point 1 is itself
            // selected, as it would then move twice.
            bool follow = !CURVE_IsPtSelected(this, 1);
            for (int32_t i = 0; i < m_numSelectPIds; ++i) {
                const long id = CURVE_SelectedPt(this, i);
                if (id < 0) continue;
                m_pts[id] = m_pts[id] + t;
                if (id == 0 && m_flags.subtype == kArcStartTangent && hidden && follow &&
                    NumDefPts > 1) {
                    m_pts[1] = m_pts[1] + t;
                    // Point 1 follows once, even if point 0 appears again in the selection.
                    follow = false;
                }
            }
        }
        Regen();
        LINK_SetRegenDue(0, this);
        return 1;
    }
    // Without a selection every mode acts as 2: the whole entity is transformed and its dependants
    // are marked.
    if (!CURVE_HasSelectedPts(this)) mode = 2;
    MAT_MultPts(NumDefPts, m_pts, m);
    // The stored axes and centre must be transformed along with the points, because several
    // subtypes read them in Regen instead of deriving them.
    MAT_MultNormals(1, &m_circle.Normal, m);
    MAT_MultNormals(1, &m_circle.XAxis, m);
    MAT_MultPts(1, &m_circle.Center, m);
    const unsigned char sub = m_flags.subtype;
    // Negating the normal reverses the sense in which a sweep is measured: a quarter turn about +z
    // is 270 degrees about -z. Subtype 4 is not listed, as Regen takes its normal from its three
    // points.
    if (m.Type() == 8 && (sub == 5 || sub == 6 || sub == 8 || sub == 9 || sub == 10))
        m_circle.Normal.negate();
    // Regen derives the radius again wherever the points give one. Subtype 1 has just a centre
    // point, so this scaling is what changes its size.
    if (m.Type() == 4) m_circle.Radius *= m.Scale();
    Regen();
    if (mode != 3) LINK_SetRegenDue(0, this);
    return 1;
}

// The caller owns the result; null means the copy ended up without defining points. Data and flags
// are copied before Modify, whose Regen chooses its case by the subtype in the flags. Mode 2
// transforms all of the copy, whatever is selected.
CircleClass* CircleClass::Copy(Matrix4 const& m) {
    auto* copy = new CircleClass();
    if (!copy->AssignPts(m_pts, m_pts ? NumDefPts : 0) || !copy->m_pts) {
        delete copy;
        return nullptr;
    }
    copy->m_circle = m_circle;
    copy->m_flags = ENTU_CopyFlags(&m_flags);
    copy->Modify(2, m, nullptr);
    return copy;
}

short CircleClass::EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* info) {
    const short hit = EntData::EntSelect(request, box, info);
    if (!hit) return 0;
    const unsigned char sub = m_flags.subtype;
    // Point 0 is the centre in subtypes 2 and 9 and does not lie on the curve, so while the
    // defining points are hidden a pick of it is undone and reported as a miss.
    if (!(m_flags.displayBits & 1) && info && (sub == 2 || sub == 9) && info->kind == 1 &&
        info->pickCount > 0 && info->pickIds[0] == 0) {
        InitDefaultInfo(info);
        return 0;
    }
    return hit;
}

// An arc can also be picked at its centre, when the ordinary test finds nothing. The comparison is
// strict: size 10 gives a half width of 5, so the centre may be at most 4 units away in each
// window direction. Full circles and calls without a current view get no such second chance.
short CircleClass::CursorSelect(short x, short y, short size) {
    if (short hit = EntData::CursorSelect(x, y, size)) return hit;
    if (IsFull(m_circle.Angle) || !curview) return 0;
    short wx = 0, wy = 0;
    curview->ModToWin(m_circle.Center.x, m_circle.Center.y, m_circle.Center.z, &wx, &wy);
    const int half = size / 2;
    return std::abs(wx - x) < half && std::abs(wy - y) < half ? 1 : 0;
}

void CircleClass::Draw(short mode) {
    if (!m_dpts || m_numDPts <= 0) CalcDisplayPts(2, 0.0);
    if (!m_dpts || m_numDPts <= 0) return;
    const pwLineFont& pen = m_flags.pen;
    // PostScript output can use a real circle instead of the polyline, but only if it would look
    // the same: stored angles of exactly 0 and 360, a plain line, and a normal within about 2.6
    // degrees of the view direction (cosine 0.999), so that it does not show as an ellipse.
    bool trueCircle = globals && globals->m_postScript && m_circle.StartAngle == 0.0 &&
                      m_circle.EndAngle == 360.0 && m_flags.ownerViewId == 0 && curview &&
                      std::fabs(CRV_Dot(m_circle.Normal, curview->viewNorm)) >= 0.999 &&
                      pen.GetLineStyle() == 0 &&
                      (!pen.QryShowArrowStart() || pen.GetArrowStart() == 4) &&
                      (!pen.QryShowArrowEnd() || pen.GetArrowEnd() == 4);
    if (trueCircle && m_circle.Angle < 359.9999) {
        EntData* symbol = nullptr;
        if (LINK_GetCLink(m_links, LINK_SYMBOL, 1, &symbol) && symbol) trueCircle = false;
    }
    // This path bypasses EntData::Draw, so it must itself set the colour, mark the drawing as
    // used, and add decorations, curvature, direction and trim arrows.
    if (trueCircle) {
        const short colour = (m_flags.selected && mode == 1) ? 10 : mode;
        ENTU_SetColor(this, colour, nullptr);
        PS_Circle(m_circle.Center, m_circle.Radius, m_circle.StartAngle, m_circle.EndAngle);
        globals->m_drawn = 1;
        ENTU_DrawDecorations(this, colour);
        if (m_flags.displayBits & 2) DrawCurvature(colour);
        if (m_flags.displayBits & 4) DrawDirection(colour);
        if (QryTrimArrowsOn()) _RepaintTrimArrows();
        return;
    }
    if (!DrawPostScriptPieces()) EntData::Draw(mode);
    if (m_flags.displayBits & 2) DrawCurvature(mode);
    if (m_flags.displayBits & 4) DrawDirection(mode);
}

namespace {

// The circle's data block for a swapping undo record.
bool CaptureCircleData(EntData* entity, std::vector<unsigned char>& state) {
    auto* circle =
        entity && entity->m_flags.type == ENT_CIRCLE ? dynamic_cast<CircleClass*>(entity) : nullptr;
    if (!circle) return false;
    const auto* block = reinterpret_cast<unsigned char const*>(SaveCircleData(circle));
    state.assign(block, block + sizeof(CircleStruct));
    return true;
}

} // namespace

void CircleClass::Undo(UndoActionType action, UndoFlagType flag) {
    if (!UndoActionInRange(action, "modeling/cad_entities/curves/circle", 780)) return;
    // The data block swaps with the circle's on every run, so that a move is redone as well.
    if (action == UNDO_MISC_DATA && undo)
        undo->SaveMiscState(this, CaptureCircleData, RestoreCircleData);
    // Runs for every action in range, including the one whose data block was saved just above.
    RecordCurveUndo(action, flag);
}

// ReadOther reads the fields in exactly this order, and its fast path also relies on their sizes.
// A change here needs a new version number and matching reads there.
short CircleClass::WriteOther(long file, char mode, short) {
    if (!file) return ENT_READ_FAILED;
    CurveRecordWriter record(file, mode);
    FILEIO_write_short(file, mode, kRecordVersion);
    FILEIO_write_start(file, mode, "Circle");
    auto number = [&](char const* tag, double v) {
        FILEIO_write_start(file, mode, tag);
        FILEIO_write_double(file, mode, v);
        FILEIO_write_end(file, mode);
    };
    number("Angle", m_circle.Angle);
    m_circle.XAxis.Write(file, mode, "XAxis");
    m_circle.Normal.Write(file, mode, "Normal");
    number("Radius", m_circle.Radius);
    m_circle.Center.Write(file, mode, "Center");
    FILEIO_write_start(file, mode, "ReverseNormals");
    FILEIO_write_char(file, mode, static_cast<char>(m_circle.ReverseNormals));
    FILEIO_write_end(file, mode);
    number("StartAngle", m_circle.StartAngle);
    number("EndAngle", m_circle.EndAngle);
    FILEIO_write_end(file, mode);
    record.Finish();
    return ENT_READ_KEEP;
}

short CircleClass::ReadOther(long file, char mode) {
    if (mode == 4) return ENT_READ_DROP;
    if (!file) return ENT_READ_FAILED;
    // The binary record exactly as this version writes it (size slot, version, eleven numbers,
    // one byte, two angles) is taken from the read window in one piece; it ends where the framed
    // read below would end. Any other size or version takes the framed read.
    constexpr long kBinaryBytes = 4 + 2 + 8 * 13 + 1;
    // The run is 4 + 2 + 13 * 8 + 1 = 111 bytes, and the stored size counts its own four. Peeking
    // does not consume anything, so when size or version differ the framed read starts at the same
    // place.
    if (mode == 2)
        if (const unsigned char* run = FILEIO_PeekRun(file, mode, kBinaryBytes)) {
            FILEIO_RunReader in(run);
            const int32_t size = in.Long();
            const short version = in.Short();
            if (size == kBinaryBytes && version == kRecordVersion) {
                CircleStruct c = m_circle;
                auto point = [&in](Pt3D& p) {
                    p.x = in.Double();
                    p.y = in.Double();
                    p.z = in.Double();
                };
                c.Angle = in.Double();
                point(c.XAxis);
                point(c.Normal);
                c.Radius = in.Double();
                point(c.Center);
                c.ReverseNormals = static_cast<unsigned char>(in.Char());
                c.StartAngle = in.Double();
                c.EndAngle = in.Double();
                fileio_ClearReadFailure();
                // The window advances only now that the record is accepted.
                FILEIO_TakeRun(file, mode, kBinaryBytes);
                m_circle = c;
                return ENT_READ_KEEP;
            }
        }
    CurveRecordReader record(file, mode);
    short version = 0;
    if (!record.ReadVersion(version)) return ENT_READ_FAILED;
    // Version 1 is version 2 without the two closing angles. Other versions are declined, not
    // guessed at.
    if (version != 1 && version != 2) return record.Decline();
    // Read into a copy, so that a damaged record leaves the circle as it was.
    CircleStruct c = m_circle;
    auto number = [&] {
        FILEIO_read_start(file, mode);
        const double v = FILEIO_read_double(file, mode);
        FILEIO_read_end(file, mode);
        return v;
    };
    FILEIO_read_start(file, mode);
    c.Angle = number();
    c.XAxis.Read(file, mode, "XAxis");
    c.Normal.Read(file, mode, "Normal");
    c.Radius = number();
    c.Center.Read(file, mode, "Center");
    FILEIO_read_start(file, mode);
    c.ReverseNormals = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    FILEIO_read_end(file, mode);
    // For version 1 the angles keep the values the circle already had.
    if (version == 2) {
        c.StartAngle = number();
        c.EndAngle = number();
    }
    FILEIO_read_end(file, mode);
    const short result = record.Finish();
    // The copy replaces the live data only after the record has finished well.
    if (result != ENT_READ_KEEP) return result;
    m_circle = c;
    // An old tangent arc gets its XAxis set from the normal and is regenerated at once. Its extra
    // bytes are then freed, and the pointer and length are cleared so that the entity does not
    // hold on to released memory.
    if (version == 1 && m_flags.subtype == kArcTangent) {
        SetAxis(m_circle.Normal);
        Regen();
        SafeFree(reinterpret_cast<long*>(MiscBytes()));
        MiscBytes(nullptr, 0);
    }
    return ENT_READ_KEEP;
}

// Solves for the centre in the xy plane relative to p1, after turning the points so that the
// normal lies along z. The outputs are written only on success; points on a line return 0.
short CIRCLE_Calc3PtRadius(Pt3D normal, Pt3D p1, Pt3D p2, Pt3D p3, Pt3D* centre, double* radius) {
    if (V3Colinear(p1, p2, p3)) return 0;
    // A normal already along +z or -z needs no turning, as the points then differ in x and y
    // alone.
    const bool turn = std::fabs(normal.z) < 0.9999;
    if (turn) {
        const Matrix4 m(normal, Pt3D(0, 0, 1));
        MAT_MultPts(1, &p1, m);
        MAT_MultPts(1, &p2, m);
        MAT_MultPts(1, &p3, m);
    }
    const double ax = p2.x - p1.x, ay = p2.y - p1.y, bx = p3.x - p1.x, by = p3.y - p1.y;
    const double t = 2.0 * (bx * ay - ax * by);
    // t is four times the signed area of the triangle, so a tiny value means points nearly on a
    // line and a division that would blow up.
    if (std::fabs(t) <= 1e-8) return 0;
    const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by;
    // For (0, 0), (2, 0) and (0, 2), t is -8 and both squared lengths are 4, which gives the
    // centre (1, 1) and a radius of the square root of 2.
    const double cx = (ay * b2 - by * a2) / t, cy = (bx * a2 - ax * b2) / t;
    *radius = std::sqrt(cx * cx + cy * cy);
    Pt3D c(p1.x + cx, p1.y + cy, p1.z);
    if (turn) MAT_MultPts(1, &c, Matrix4(Pt3D(0, 0, 1), normal));
    *centre = c;
    return 1;
}

short Circle3Pts(Pt3D* three, Pt3D* centre, double* radius, Pt3D* normal) {
    // The order of the cross product makes the normal point so that the three points run
    // counterclockwise about it: (1, 0), (0, 1), (-1, 0) give +z.
    Pt3D n = (three[2] - three[1]) ^ (three[0] - three[1]);
    n.normalize();
    // Written as a negated comparison so that a length that is not a number is rejected too.
    if (!(n.length() > 1e-14)) return 0;
    *normal = n;
    return CIRCLE_Calc3PtRadius(n, three[0], three[1], three[2], centre, radius);
}

// Gives the unsigned angle at the vertex, 0 to 180 degrees, so the order of a and b does not
// matter. The last argument is not used.
double getangle(Pt3D const& a, Pt3D const& b, Pt3D const& vertex, short) {
    Pt3D u = a - vertex, v = b - vertex;
    if (u.length() < 1e-7) u = Pt3D();
    if (v.length() < 1e-7) v = Pt3D();
    u.normalize();
    v.normalize();
    return MATHU_acos(CRV_Dot(u, v)) * kDegrees;
}

// The angles through p1 add up to the direct angle only when p1 lies on the shorter arc. With
// points at 0, 45 and 90 degrees, 45 + 45 - 90 = 0 gives 90; at 0, 180 and 270, 180 + 90 - 90 =
// 180 gives 360 - 90 = 270.
double circle_FindNumDegrees(Pt3D p0, Pt3D const& p1, Pt3D p2, Pt3D const& centre) {
    const double b = getangle(p0, p2, centre, 0);
    const double e = getangle(p0, p1, centre, 1) + getangle(p1, p2, centre, 1) - b;
    return std::fabs(e) < 1e-4 ? b : 360.0 - b;
}

// The centre is where three planes meet: square to the tangent at the start, square to the chord
// at its middle, and the plane holding both directions. Start (0, 0), end (2, 0) and tangent (0,
// 1) give (1, 0). A tangent along the chord makes the third normal zero, so there is no single
// solution.
short CIRCLE_PtTangent(Pt3D start, Pt3D end, Pt3D tangent, Pt3D* centre) {
    const Pt3D chord = end - start;
    const Pt3D mid = V3AffComb(0.5, start, end);
    const Pt3D n3 = tangent ^ chord;
    double rows[3][4] = {
        {tangent.x, tangent.y, tangent.z, -CRV_Dot(tangent, start)},
        {chord.x, chord.y, chord.z, -CRV_Dot(chord, mid)},
        {n3.x, n3.y, n3.z, -CRV_Dot(n3, start)},
    };
    double* p[3] = {rows[0], rows[1], rows[2]};
    double x[3] = {0, 0, 0};
    if (!MAT_Gauss(3, p, x)) return 0;
    *centre = Pt3D(x[0], x[1], x[2]);
    return 1;
}

short PointOnCircle(CircleClass* circle, Pt3D const& p, double* t, short checkRadius) {
    const Pt3D c = circle->Center();
    if (checkRadius && std::fabs((p - c).length() - circle->Radius()) > 1e-5) return 0;
    const unsigned char sub = circle->m_flags.subtype;
    // A full circle has no ends to measure from, so the answer is 1 and *t is left unset.
    if (sub == 1 || sub == 2 || sub == 3 || sub == 7 || std::fabs(circle->Angle()) > 359.9999)
        return 1;
    const Pt3D s = circle->StartPt(), e = circle->EndPt();
    auto same = [](Pt3D const& a, Pt3D const& b) {
        return std::fabs(a.x - b.x) <= 1e-6 && std::fabs(a.y - b.y) <= 1e-6 &&
               std::fabs(a.z - b.z) <= 1e-6;
    };
    // The ends are settled by position first, because at an end rounding can make the angle read
    // as nearly 0 or nearly a full turn.
    if (same(p, s)) {
        *t = 0.0;
        return 1;
    }
    if (same(p, e)) {
        *t = 1.0;
        return 1;
    }
    // The two partial angles add up to the sweep only for a point within the arc. For a sweep of
    // 90, a point at 30 gives 30 + 60 = 90 and t = 1/3, while one at 180 gives 180 + 270 = 450 and
    // misses. *t is written in both cases.
    const double a1 = V3_3PtAngle(s, c, p, circle->Normal());
    const double a2 = V3_3PtAngle(p, c, e, circle->Normal());
    *t = std::fabs(a1 / circle->Angle());
    return std::fabs(std::fabs(a1 + a2) - circle->Angle()) < 1e-5 ? 1 : 0;
}

// The buffer is shared and stays owned here: callers must not free it, and must copy it before the
// next call overwrites it. A null circle returns the buffer with its former contents.
long* SaveCircleData(CircleClass* circle) {
    static std::unique_ptr<CircleStruct> buffer;
    if (!buffer) buffer = std::make_unique<CircleStruct>();
    if (circle) *buffer = circle->Data();
    return reinterpret_cast<long*>(buffer.get());
}

// Returns 0 for a null or foreign entity; the cast result is tested before the entity's flags are
// read. It restores the data block alone, without points or regeneration.
short RestoreCircleData(EntData* entity, long* data, long) {
    auto* circle = dynamic_cast<CircleClass*>(entity);
    if (!circle || !data || entity->m_flags.type != ENT_CIRCLE) return 0;
    circle->CopyData(data);
    return 1;
}
