// The ellipse entity: its analytic data derived from the defining points, the radius and centre
// setters, projection, breaking, reversal, editing, copies and its file record. Every angle is
// eccentric (the parameter of the formula and of the shadow edge), so a parameter t of the
// curve, the angles of a piece and the foot of a projection all describe the same point.

#include "model/curves/ellipse.h"

#include "foundation/base/kvolist.h"
#include "foundation/filestream/fileio.h"
#include "foundation/geometry/mat.h"
#include "foundation/geometry/mathu.h"
#include "foundation/geometry/v3.h"
#include "model/curves/crvfit.h"
#include "model/curves/curveedit.h"
#include "model/curves/curverecord.h"
#include "model/curves/curvesubtypes.h"
#include "model/curves/curvevec.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/entselect.h"
#include "model/entities/entutil.h"
#include "model/entities/linkmgr.h"
#include "model/geometry/geomu_entity.h"
#include "model/geometry/v3view.h"
#include "model/modeler/gei_curve_constructions.h"
#include "model/modeler/gei_curve_services.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/undo/undo.h"
#include "model/views/dsp.h"
#include "model/views/view.h"
#include "platform/system/sys_draw2d.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// Keeps an ellipse in two forms, the defining points and the data block m_data, and keeps them in
// step. Regen derives the data from the points as the subtype demands, has the modeler rebuild its
// curve and then recomputes the display points. The radius and centre setters work the other way:
// they write the data and shift the points so that the next derivation agrees, without calling
// Regen themselves. Breaking goes through Arc, which turns a copy into a subtype 5 piece whose
// axes, radii and angles live in the data alone. Undo, copying and the file record therefore carry
// the data block besides the points.
constexpr char kSource[] = "modeling/cad_entities/curves/ellips";
constexpr short kRecordVersion = 1;
constexpr double kDegree = 0.017453292519943295;

// Component-wise scaling (multiplying a Pt3D by a number sets its length).
Pt3D Scaled(Pt3D const& v, double s) {
    return Pt3D(v.x * s, v.y * s, v.z * s);
}

// The result is at least 0 and below 360. fmod keeps the sign, so -30 gives 330; a tiny negative
// value plus 360 can round to exactly 360, which the last line turns into 0.
double Wrap360(double a) {
    double w = std::fmod(a, 360.0);
    if (w < 0.0) w += 360.0;
    return w >= 360.0 ? 0.0 : w;
}

// p - F set to length len, added to F (the direction of p from F is kept).
Pt3D AlongFrom(Pt3D const& F, Pt3D const& p, double len) {
    Pt3D d = p - F;
    // With p on F there is no direction to keep, so p comes back unmoved whatever len is.
    if (d.length() < 1e-14) return p;
    d *= len;
    return F + d;
}

// a and b are two points of the line, not a point and a direction; callers with an axis pass base
// and base + axis.
Pt3D Foot(Pt3D const& p, Pt3D const& a, Pt3D const& b) {
    Pt3D f;
    V3ProjPtToLine(p, a, b, &f);
    return f;
}

// y = unit((along x x) x x), the unit vector perpendicular to x on the side away from along;
// false when along is parallel to x.
bool PerpendicularAxis(Pt3D const& along, Pt3D const& x, Pt3D* y) {
    // With along (1,1,0) and x (1,0,0), c is (0,0,-1) and c ^ x is (0,-1,0), pointing away from
    // along. The output is written only on success, so callers can try one direction after
    // another.
    Pt3D c = along ^ x;
    if (!c.normalize()) return false;
    Pt3D v = c ^ x;
    if (!v.normalize()) return false;
    *y = v;
    return true;
}

} // namespace

EllipseClass::EllipseClass() {
    m_flags.SetType(ENT_ELLIPSE);
    m_flags.shown = 1;
    if (cp) {
        m_data.xAxis = cp->CurXAxis();
        m_data.yAxis = cp->CurYAxis();
    }
}

// The data block is filled before AssignPts, so the centre point is made from finished data and
// Regen finds everything in place. Subtype 5 needs only that one point. The ratio is minor to
// major: major 10 with ratio 0.5 gives minor 5.
EllipseClass::EllipseClass(Pt3D centre, Pt3D xDir, Pt3D normal, double major, double ratio,
                           double start, double end, unsigned char resolution)
    : EllipseClass() {
    m_flags.SetSubType(5);
    m_flags.resolution = resolution;
    m_data.reverseNormals = 0;
    normal.normalize();
    xDir.normalize();
    m_data.xAxis = xDir;
    Pt3D y = normal ^ xDir;
    y.normalize();
    m_data.yAxis = y;
    m_data.start = start;
    m_data.end = end;
    m_data.centre = centre;
    MajorRadius(major);
    MinorRadius(ratio * major);
    AssignPts(&centre, 1);
    Regen();
}

// The length of xVector is the major radius: (0,8,0) with ratio 0.25 gives radii 8 and 2. It is
// read from the vector as passed, before the other constructor normalizes its own copy.
EllipseClass::EllipseClass(Pt3D centre, Pt3D xVector, Pt3D normal, double ratio, double start,
                           double end, unsigned char resolution)
    : EllipseClass(centre, xVector, normal, xVector.length(), ratio, start, end, resolution) {}

EllipseClass::~EllipseClass() = default;

// Takes the x axis, then the y axis, exactly as given: they are neither normalized nor made
// perpendicular, and nothing is regenerated.
void EllipseClass::SetAxis(Pt3D const* two) {
    if (!two) return;
    m_data.xAxis = two[0];
    m_data.yAxis = two[1];
}

void EllipseClass::CopyData(EllipseClass const* from) {
    if (from) m_data = from->m_data;
}

// Copies sizeof m_data bytes without knowing how long raw is; the caller must check the length
// first, as RestoreEllipseData does.
void EllipseClass::CopyData(long const* raw) {
    if (raw) std::memcpy(static_cast<void*>(&m_data), raw, sizeof m_data);
}

short EllipseClass::GetInfo(Pt3D* centre, Pt3D* normal, Pt3D* xAxis, double* major,
                            double* minor) const {
    if (centre) *centre = m_data.centre;
    if (normal) *normal = Normal().normal();
    if (xAxis) *xAxis = m_data.xAxis;
    if (major) *major = m_data.major;
    if (minor) *minor = m_data.minor;
    return 1;
}

// The swept angle in degrees, above 0 and at most 360, so callers may divide by it. Start 350 and
// end 10 give -340, wrapped to 20; equal angles give 360.
double EllipseClass::Sweep() const {
    const double raw = m_data.end - m_data.start;
    if (raw > 359.999) return 360.0;
    const double s = Wrap360(raw);
    return s <= 0.0 ? 360.0 : s;
}

bool EllipseClass::IsFull() const {
    // Tests the raw difference, so a full ellipse must be stored with its end a whole turn above
    // its start, such as 0 and 360 or 90 and 450.
    return m_data.end - m_data.start > 359.999;
}

// The tangent is the derivative by the angle in radians, not a unit vector. With radii 10 and 5,
// 90 degrees gives the centre plus 5 along y, and a tangent of -10 along x.
void EllipseClass::PointAtAngle(double degrees, Pt3D* point, Pt3D* tangent) const {
    const double a = degrees * kDegree, c = std::cos(a), s = std::sin(a);
    if (point)
        *point = m_data.centre + Scaled(m_data.xAxis, m_data.major * c) +
                 Scaled(m_data.yAxis, m_data.minor * s);
    if (tangent)
        *tangent = Scaled(m_data.xAxis, -m_data.major * s) + Scaled(m_data.yAxis, m_data.minor * c);
}

double EllipseClass::EccentricAngle(Pt3D const& p) const {
    const Pt3D d = p - m_data.centre;
    const double xl = m_data.xAxis.length(), yl = m_data.yAxis.length();
    if (xl < 1e-14 || yl < 1e-14 || MATHU_ValIsZero(m_data.major) || MATHU_ValIsZero(m_data.minor))
        return 0.0;
    // Dividing by the squared axis length and the radius maps the ellipse to a unit circle, so
    // axes of other than unit length work too. With radii 10 and 5, the local point (7.07, 3.54)
    // becomes (0.707, 0.707), that is 45 degrees, although it is seen from the centre at about 27.
    const double cx = CRV_Dot(d, m_data.xAxis) / (xl * xl * m_data.major);
    const double sy = CRV_Dot(d, m_data.yAxis) / (yl * yl * m_data.minor);
    // The centre itself has no angle; 0 is returned for it.
    if (std::fabs(cx) < 1e-300 && std::fabs(sy) < 1e-300) return 0.0;
    return Wrap360(std::atan2(sy, cx) / kDegree);
}

Pt3D EllipseClass::StartPt() const {
    Pt3D x = m_data.xAxis;
    x *= m_data.major;
    return m_data.centre + x;
}

Pt3D EllipseClass::EndPt() {
    Pt3D p;
    CalcOnePoint(1, 1.0, &p, nullptr);
    return p;
}

void EllipseClass::StartPt(Pt3D const& p) {
    // Only subtype 5 takes its angles from a point; the others ignore the call. p need not lie on
    // the ellipse, since only its angle is used, and the curve is not rebuilt here.
    if (m_flags.IsSubType(255) == 5) m_data.start = EccentricAngle(p);
}

void EllipseClass::EndPt(Pt3D const& p) {
    if (m_flags.IsSubType(255) == 5) m_data.end = EccentricAngle(p);
}

void EllipseClass::MajorRadius(double r) {
    // A zero radius is ignored and the old one stays, since EccentricAngle divides by it.
    if (MATHU_ValIsZero(r)) return;
    m_data.major = r;
    if (!m_pts) return;
    const Pt3D c = m_data.centre, x = m_data.xAxis, y = m_data.yAxis;
    switch (m_flags.IsSubType(255)) {
    case 1:
        if (NumDefPts < 2) return;
        // p0 stays and p1 moves along x until the corners are 2r apart in that direction. Corners
        // (0,0) and (8,6) with r 5: the foot is (0,6), p1 becomes (10,6) and the centre (5,3),
        // from which DeriveFromPoints gets major 5 and an unchanged minor 3.
        m_pts[1] = AlongFrom(Foot(m_pts[1], m_pts[0], m_pts[0] + y), m_pts[1], 2.0 * r);
        m_data.centre = V3AffComb(0.5, m_pts[0], m_pts[1]);
        break;
    case 4: {
        if (NumDefPts < 3) return;
        // The second side is saved before p1 moves and is put back on the new p1, so only the
        // first side changes its length.
        const Pt3D d = m_pts[2] - m_pts[1];
        m_pts[1] = AlongFrom(m_pts[0], m_pts[1], 2.0 * r);
        m_pts[2] = m_pts[1] + d;
        m_data.centre = V3AffComb(0.5, m_pts[0], m_pts[2]);
        break;
    }
    case 6: {
        if (NumDefPts < 2) return;
        // Only the x part of p1 is replaced. With centre (0,0), p1 (3,2) and r 5, u is (3,0), rest
        // is (0,2) and p1 becomes (5,2). If p1 has no x part, the x axis supplies the direction.
        Pt3D u = Foot(m_pts[1], c, c + x) - c;
        const Pt3D rest = m_pts[1] - u;
        if (u.length() < 1e-14) u = x;
        u *= r;
        m_pts[1] = rest + u;
        break;
    }
    default:
        break;
    }
}

void EllipseClass::MinorRadius(double r) {
    if (MATHU_ValIsZero(r)) return;
    m_data.minor = r;
    if (!m_pts) return;
    const Pt3D c = m_data.centre, x = m_data.xAxis;
    switch (m_flags.IsSubType(255)) {
    case 1:
        if (NumDefPts < 2) return;
        m_pts[1] = AlongFrom(Foot(m_pts[1], m_pts[0], m_pts[0] + x), m_pts[1], 2.0 * r);
        m_data.centre = V3AffComb(0.5, m_pts[0], m_pts[1]);
        break;
    case 4:
        if (NumDefPts < 3) return;
        // The third corner moves at right angles to the first side, which keeps the slant offset.
        // Corners (0,0), (10,0), (12,4) with r 3: the foot is (12,0) and the third corner becomes
        // (12,6).
        m_pts[2] = AlongFrom(Foot(m_pts[2], m_pts[0], m_pts[1]), m_pts[2], 2.0 * r);
        m_data.centre = V3AffComb(0.5, m_pts[0], m_pts[2]);
        break;
    case 6:
        if (NumDefPts < 2) return;
        m_pts[1] = AlongFrom(Foot(m_pts[1], c, c + x), m_pts[1], r);
        break;
    default:
        break;
    }
}

void EllipseClass::Center(Pt3D const& p) {
    // The shift is measured from the old centre, so m_data.centre may be overwritten only at the
    // end. All points that fix the shape move by the same amount, which leaves radii and axes as
    // they were; the min bounds guard against short point arrays.
    const Pt3D d = p - m_data.centre;
    if (m_pts) {
        switch (m_flags.IsSubType(255)) {
        case 1:
            for (long i = 0; i < std::min<long>(NumDefPts, 2); ++i)
                m_pts[i] = m_pts[i] + d;
            break;
        case 2:
            if (NumDefPts >= 1) m_pts[0] = p;
            for (long i = 1; i < std::min<long>(NumDefPts, 3); ++i)
                m_pts[i] = m_pts[i] + d;
            break;
        case 4:
            for (long i = 0; i < std::min<long>(NumDefPts, 3); ++i)
                m_pts[i] = m_pts[i] + d;
            break;
        case 5:
            if (NumDefPts >= 1) m_pts[0] = p;
            break;
        case 6:
            if (NumDefPts >= 1) m_pts[0] = p;
            if (NumDefPts >= 2) m_pts[1] = m_pts[1] + d;
            break;
        default:
            break;
        }
    }
    m_data.centre = p;
}

void EllipseClass::GetQuadrants(Pt3D* four, short* count) {
    if (count) *count = 0;
    if (!four) return;
    const Pt3D c = m_data.centre;
    Pt3D x = m_data.xAxis, y = m_data.yAxis;
    Pt3D xr = x, yr = y;
    xr *= m_data.major;
    yr *= m_data.minor;
    four[0] = c + xr;
    four[1] = c + yr;
    four[2] = c - xr;
    four[3] = c - yr;
    // On an arc, a quadrant off the curve is replaced by the nearer end, so entries can repeat.
    // With radii 10 and 5 and an arc from 0 to 90 degrees, the last three are all (0,5). The order
    // is +x, +y, -x, -y.
    for (int i = 0; i < 4; ++i) {
        Pt3D foot = four[i];
        double t = 0.0;
        ProjectPoint(0, four[i], &foot, nullptr, &t);
        four[i] = foot;
    }
    if (count) *count = 4;
}

// Subtypes 1 and 6 take the axes as given and derive centre and radii; 2 and 4 derive the axes
// too; 5 takes only the centre from its point. 0 means too few points or a degenerate shape, and
// the data block then keeps its former values.
short EllipseClass::DeriveFromPoints() {
    const long n = m_pts ? NumDefPts : 0;
    const unsigned char subtype = m_flags.IsSubType(255);
    switch (subtype) {
    case 1: {
        if (n < 2) return 0;
        const Pt3D c = V3AffComb(0.5, m_pts[0], m_pts[1]);
        m_data.centre = c;
        // The centre's distance to the side through p0 along x is the minor radius, and to the
        // side through p1 along y the major one. Corners (0,0) and (10,6) give centre (5,3), major
        // 5 and minor 3.
        m_data.minor = (c - Foot(c, m_pts[0], m_pts[0] + m_data.xAxis)).length();
        m_data.major = (c - Foot(c, m_pts[1], m_pts[1] + m_data.yAxis)).length();
        return 1;
    }
    case 6: {
        if (n < 2) return 0;
        const Pt3D c = m_pts[0];
        m_data.centre = c;
        m_data.minor = (c - Foot(m_pts[1], c, c + m_data.yAxis)).length();
        m_data.major = (c - Foot(m_pts[1], c, c + m_data.xAxis)).length();
        return 1;
    }
    case 5:
        if (n >= 1) m_data.centre = m_pts[0];
        return 1;
    case 2:
    case 4: {
        if (n < 3) return 0;
        // The ellipse inscribed in the parallelogram is c + u cos s + v sin s with the
        // conjugate half diameters u and v (to the midpoints of two adjacent sides). Its
        // nearest point to the centre (the end of the short axis) gives the x axis, the end
        // of the long axis the y axis; the axes are exchanged when the first half side is the
        // longer one.
        Pt3D c, u, v;
        double first = 0.0, second = 0.0;
        // Here p0 is the centre, p1 the middle of a side and p2 a corner on that side. In the
        // other case all three points are corners, so the sides are halved. first and second are
        // only compared with each other, so half and whole lengths serve equally.
        if (subtype == kEllipseCentreSides) {
            c = m_pts[0];
            u = m_pts[1] - m_pts[0];
            v = m_pts[2] - m_pts[1];
            first = u.length();
            second = v.length();
        } else {
            c = V3AffComb(0.5, m_pts[0], m_pts[2]);
            u = Scaled(m_pts[1] - m_pts[0], 0.5);
            v = Scaled(m_pts[1] - m_pts[2], 0.5);
            first = (m_pts[0] - m_pts[1]).length();
            second = (m_pts[1] - m_pts[2]).length();
        }
        if ((u ^ v).length() < 1e-12) return 0; // no parallelogram
        // The squared distance from the centre varies with cos 2s and sin 2s, and atan2 picks its
        // maximum; the short axis lies a quarter turn on. With u (5,0) and v (3,4), both of length
        // 5 and with dot product 15, s0 is 45 degrees and the half axes are about 6.32 and 3.16.
        const double s0 = 0.5 * std::atan2(2.0 * CRV_Dot(u, v),
                                           CRV_Dot(u, u) - CRV_Dot(v, v)); // the long half axis
        const Pt3D longAxis = Scaled(u, std::cos(s0)) + Scaled(v, std::sin(s0));
        const Pt3D shortAxis = Scaled(u, -std::sin(s0)) + Scaled(v, std::cos(s0));
        Pt3D x = shortAxis;
        if (!x.normalize()) return 0;
        Pt3D y;
        // The side of p1 fixes the y axis; when p1 lies on the x axis the other half side does.
        if (!PerpendicularAxis(m_pts[1] - c, x, &y) && !PerpendicularAxis(u, x, &y) &&
            !PerpendicularAxis(v, x, &y))
            return 0;
        double major = shortAxis.length(), minor = longAxis.length();
        // Major thus follows the first side and need not be the larger radius. Corners (0,0),
        // (10,0), (10,4) are exchanged and give major 5, minor 2; corners (0,0), (4,0), (4,10) are
        // not and give major 2, minor 5.
        if (first > second) {
            std::swap(x, y);
            std::swap(major, minor);
        }
        // The curve runs the way the half sides turn (u towards v), so that reversing the
        // parallelogram reverses the ellipse.
        const Pt3D turn = u ^ v, n = x ^ y;
        // Only y is negated, so the point at angle 0 stays where it is while the direction of
        // travel turns round.
        if (turn.x * n.x + turn.y * n.y + turn.z * n.z < 0.0) y = y.neg();
        m_data.centre = c;
        m_data.xAxis = x;
        m_data.yAxis = y;
        m_data.major = major;
        m_data.minor = minor;
        return 1;
    }
    default:
        return 1;
    }
}

short EllipseClass::Regen() {
    // The order matters: the modeler's curve is built from the derived data, and the display
    // points come after both. The first step that fails ends the work with 0, leaving the later
    // ones undone.
    if (!RegenUpdateParents()) return 0;
    if (!DeriveFromPoints()) return 0;
    if (!GEI_CurveRegen(this)) return 0;
    CalcDisplayPts(0, 0.0);
    RegenFinish();
    return 1;
}

short EllipseClass::ProjectPoint(short extend, Pt3D p, Pt3D* foot, Pt3D* tangent, double* param) {
    Pt3D f, tan;
    // The modeler's own parameter: the foot on the whole ellipse (the entity places it on the
    // arc itself).
    double raw = -10.0;
    // When the modeler fails, 0 is returned with the outputs untouched. The 0 for a foot off the
    // arc differs: the outputs are then filled with the nearer end.
    if (!GEI_CurveProjectPoint(this, p, &f, &tan, &raw)) return 0;
    const double a = EccentricAngle(f);
    double t = 0.0;
    short answer = 1;
    if (IsFull()) {
        t = a / 360.0;
    } else {
        const double sweep = Sweep();
        // The angle is counted forward from the start, so with extend set a foot before the start
        // gets a parameter above 1, never a negative one. For an arc from 30 to 120 degrees, a
        // foot at 20 gives 350 / 90, about 3.89.
        const double along = Wrap360(a - m_data.start);
        t = along / sweep;
        if (!extend && along > sweep + 1e-9) {
            // Off the arc: the nearer end (by the distance from p).
            Pt3D s, e;
            PointAtAngle(m_data.start, &s, nullptr);
            PointAtAngle(m_data.start + sweep, &e, nullptr);
            t = (p - e).length() <= (p - s).length() ? 1.0 : 0.0;
            answer = 0;
        }
    }
    Pt3D point, tangentAt;
    // The foot is computed again from t, so that point, tangent and parameter agree with each
    // other, also when t was moved to an end.
    CalcOnePoint(2, t, &point, &tangentAt);
    if (foot) *foot = point;
    if (tangent) *tangent = tangentAt;
    if (param) *param = t;
    return answer;
}

EllipseClass* EllipseClass::Arc(double a, double b) {
    EllipseClass* arc = Copy(Matrix4());
    if (!arc) return nullptr;
    // The subtype must change before Regen, or the data would be derived from the old corner
    // points. The copied axes and radii describe the ellipse, so the centre is enough as a point.
    // The copied flags may carry a deleted mark, which is cleared. The caller owns the result.
    arc->m_flags.SetSubType(5);
    arc->m_flags.SetDeleted(0);
    const Pt3D c = arc->m_data.centre;
    arc->AssignPts(&c, 1);
    arc->m_data.start = a;
    arc->m_data.end = b;
    if (!arc->Regen()) {
        delete arc;
        return nullptr;
    }
    return arc;
}

void EllipseClass::EntBreak(short, double t, Pt3D const&) {
    // Both slots are cleared first, so any early return leaves no stale pieces. The test below is
    // written so that a NaN parameter fails it as well.
    EntList[0] = EntList[1] = nullptr;
    if (!(t >= 0.0 && t <= 1.0) || !thelist) return;
    Pt3D P;
    if (!CalcOnePoint(1, t, &P, nullptr)) return;
    const double e = EccentricAngle(P);
    // A full ellipse breaks into the arcs 0 -> e and e -> 360; an arc at the point.
    const double start = IsFull() ? 0.0 : m_data.start;
    const double end = IsFull() ? 360.0 : m_data.start + Sweep();
    // The break angle must lie between start and end without wrapping. For an arc from 350 to 370
    // broken at 5 degrees, at is 365; with a plain 5 the second piece would run from 5 to 370 and
    // count as a full ellipse.
    double at = IsFull() ? e : m_data.start + Wrap360(e - m_data.start);
    EllipseClass* A = Arc(start, at);
    EllipseClass* B = A ? Arc(at, end) : nullptr;
    // Both pieces must exist before either enters the list, so a failure leaves the drawing
    // without a lone half.
    if (!A || !B) {
        delete A;
        delete B;
        return;
    }
    EllipseClass* pieces[2] = {A, B};
    for (int i = 0; i < 2; ++i) {
        pieces[i]->m_flags.pen = m_flags.pen;
        if (!thelist->Insert(pieces[i])) {
            delete pieces[i];
            continue;
        }
        EntList[i] = pieces[i];
    }
}

short EllipseClass::TrimCurve(Pt3D const&, short) {
    return 0;
}

void EllipseClass::Break(Pt3D* at, long count, kvoList* pieces) {
    if (!at || count < 1 || !pieces) return;
    auto segment = [&](Pt3D const& P, Pt3D const& Q, double a, double b) {
        // A break point on an end of the curve would make a piece with equal angles, which Sweep
        // reads as a full turn; such pieces are left out.
        if ((P - Q).length() <= 0.0001) return;
        if (EllipseClass* arc = Arc(a, b)) pieces->Add(arc);
    };
    // The break points' angles along the curve from its start.
    auto along = [&](Pt3D const& p) {
        Pt3D foot = p;
        double t = 0.0;
        ProjectPoint(0, p, &foot, nullptr, &t);
        return IsFull() ? 360.0 * t : m_data.start + Sweep() * t;
    };
    if (IsFull()) {
        // A closed curve needs two points to fall apart; with one, no pieces are added.
        if (count < 2) return;
        const double a = along(at[0]);
        double b = along(at[1]);
        // Keeps the angles rising: with points at 300 and 30 degrees, b becomes 390 and the pieces
        // run 300 to 390 and 390 to 660, sweeps of 90 and 270.
        if (b < a) b += 360.0;
        segment(at[0], at[1], a, b);
        segment(at[1], at[0], b, a + 360.0);
        return;
    }
    Pt3D S, E;
    CalcOnePoint(1, 0.0, &S, nullptr);
    CalcOnePoint(1, 1.0, &E, nullptr);
    const double s = m_data.start, e = m_data.start + Sweep();
    const double a0 = along(at[0]);
    if (count == 1) {
        segment(S, at[0], s, a0);
        segment(at[0], E, a0, e);
        return;
    }
    double a1 = along(at[1]);
    if (a1 < a0) a1 = a0;
    segment(S, at[0], s, a0);
    segment(at[0], at[1], a0, a1);
    segment(at[1], E, a1, e);
}

short EllipseClass::Direction(short mode) {
    if (mode == 1) {
        G2D_pendrawmode(1, 1, 1);
        const double size = curview ? 0.04 * (curview->viewMax.x - curview->viewMin.x) : 1.0;
        for (int i = 0; i <= 9; ++i) {
            Pt3D p, tan;
            CalcOnePoint(2, i / 9.0, &p, &tan);
            DSP_DrawNormal(p, tan, size, 1);
        }
        Pt3D p0;
        CalcOnePoint(2, 0.0, &p0, nullptr);
        DSP_DrawNormal(p0, Normal().normal(), size, 1);
        return 1;
    }
    if (mode != 0) return 0;
    const bool full = IsFull();
    Pt3D oldStart, oldEnd;
    // The end positions must be taken before the points or axes change, since the new angles are
    // measured from them further down.
    PointAtAngle(m_data.start, &oldStart, nullptr);
    PointAtAngle(m_data.start + Sweep(), &oldEnd, nullptr);
    const unsigned char subtype = m_flags.IsSubType(255);
    if (subtype == kEllipseCentreSides && m_pts && NumDefPts >= 3) {
        // Mirroring the corner about the middle of its side negates the second half side, which
        // reverses the turn. With p1 (5,0), the corner (5,3) becomes (5,-3).
        m_pts[2] = m_pts[1] - (m_pts[2] - m_pts[1]);
        if (!DeriveFromPoints()) return 0;
    } else if (subtype == kEllipseParallelogram && m_pts && NumDefPts >= 3) {
        // The same parallelogram with its corners the other way round (mirroring the third
        // corner about the second, as for subtype 2, would make another parallelogram).
        std::swap(m_pts[0], m_pts[2]);
        if (!DeriveFromPoints()) return 0;
    } else {
        // The flip survives the later Regen, because subtypes 1 and 6 use the axes only as lines,
        // whose sign does not matter, and subtype 5 does not derive them.
        m_data.yAxis = m_data.yAxis.neg();
    }
    if (full) {
        const double s = m_data.start;
        m_data.start = 360.0 - m_data.end;
        m_data.end = 360.0 - s;
    } else {
        // The old end is the new start: with the y axis reversed the angle e becomes -e, and a
        // re-derived parallelogram ellipse takes its angles from the points themselves.
        const double s = EccentricAngle(oldEnd);
        double e = EccentricAngle(oldStart);
        // The end must lie above the start. An arc from 30 to 120 becomes 240 to 330; one from 350
        // to 380 first gives 340 and 10, and the end is raised to 370.
        if (e <= s) e += 360.0;
        m_data.start = s;
        m_data.end = e;
    }
    return Regen();
}

EntData* EllipseClass::ProjectCurve(Pt3D const& planePoint, Pt3D const& planeNormal, short) {
    Pt3D n;
    GEOMU_NormFromEntity(this, &n);
    // In a parallel plane, facing either way, the projection is the same ellipse moved, so it can
    // stay an ellipse. The test takes the normals as unit vectors; the limit allows a tilt of
    // about 0.08 degrees. In any other plane the modeler is tried first, then a fitted curve, and
    // null is possible.
    if (std::fabs(CRV_Dot(planeNormal, n)) > 0.999999) {
        EllipseClass* copy = Copy(Matrix4());
        if (!copy) return nullptr;
        for (int32_t i = 0; i < copy->NumDefPts; ++i)
            copy->m_pts[i] = V3ProjPtPlane(copy->m_pts[i], planeNormal, planePoint);
        copy->m_data.centre = V3ProjPtPlane(copy->m_data.centre, planeNormal, planePoint);
        if (copy->m_flags.IsSubType(255) == 5 && copy->NumDefPts > 0)
            copy->m_data.centre = copy->m_pts[0];
        copy->Regen();
        return copy;
    }
    CurveClass* result = nullptr;
    if (GEI_ProjectCurve(this, planePoint, planeNormal, 0, &result) && result) return result;
    // Drops whatever an unsuccessful modeler call may have left, so that null is returned if the
    // fit yields nothing either.
    result = nullptr;
    CRVFit_ProjectCurve(this, planePoint, planeNormal, &result);
    return result;
}

short EllipseClass::TangentPoints(Pt3D p, Pt3D* points, short* count) {
    if (count) *count = 0;
    if (!points || !count) return 0;
    Pt3D n;
    GetInfo(nullptr, &n, nullptr, nullptr, nullptr);
    GEI_TangentPoints(this, p, n, points, count);
    return *count;
}

short EllipseClass::Modify(short mode, Matrix4 m, Pt3D*) {
    const bool selected = CURVE_HasSelectedPts(this);
    // Without selected points the whole ellipse is transformed. Mode 1 moves just the selected
    // points by the translation of m and lets Regen derive the new shape; mode 3 acts like 2 but
    // does not mark the links for regeneration.
    if (!selected) mode = 2;
    if (mode == 1) {
        const Pt3D t = CURVE_Translation(m);
        for (int32_t i = 0; i < m_numSelectPIds; ++i) {
            const long index = CURVE_SelectedPt(this, i);
            if (index >= 0) m_pts[index] = m_pts[index] + t;
        }
    } else if (mode == 2 || mode == 3) {
        if (m_pts) MAT_MultPts(NumDefPts, m_pts, m);
        // The ends of the two radii go with the centre, so that a scaling of any kind carries
        // the radii along (and a uniform one changes nothing else).
        Pt3D ends[3] = {m_data.centre, m_data.centre + Scaled(m_data.xAxis.normal(), m_data.major),
                        m_data.centre + Scaled(m_data.yAxis.normal(), m_data.minor)};
        MAT_MultPts(3, ends, m);
        const Pt3D vx = ends[1] - ends[0], vy = ends[2] - ends[0];
        m_data.centre = ends[0];
        // If the matrix collapses a radius, no direction can be read from it; the old radii are
        // kept and only the axes are transformed.
        if (vx.length() > 1e-14 && vy.length() > 1e-14) {
            m_data.major = vx.length();
            m_data.minor = vy.length();
            m_data.xAxis = vx.normal();
            m_data.yAxis = vy.normal();
        } else {
            MAT_MultNormals(1, &m_data.xAxis, m);
            MAT_MultNormals(1, &m_data.yAxis, m);
        }
    }
    Regen();
    if (mode != 3) LINK_SetRegenDue(0, this);
    return 1;
}

EllipseClass* EllipseClass::Copy(Matrix4 const& m) {
    // A copy without its points would be an ellipse of other data: none at all.
    auto* copy = NewWithSamePoints<EllipseClass>();
    if (!copy) return nullptr;
    // The data must be in place before Modify, which transforms it together with the points and
    // regenerates the copy.
    copy->m_data = m_data;
    copy->m_flags = ENTU_CopyFlags(&m_flags);
    copy->Modify(2, m, nullptr);
    return copy;
}

void EllipseClass::GetExtents(short, Pt3D* min, Pt3D* max) {
    if (!min || !max) return;
    if (m_dpts && m_numDPts > 0) V3GetSExtents(m_dpts, m_numDPts, 0, 0, min, max);
    if ((!m_dpts || m_numDPts <= 0 || (m_flags.displayBits & ENT_SHOW_POINTS)) && m_pts &&
        NumDefPts > 0)
        V3GetDExtents(m_pts, NumDefPts, 0, 0, min, max);
}

short EllipseClass::EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* info) {
    const short hit = EntData::EntSelect(request, box, info);
    if (!hit) return 0;
    const unsigned char subtype = m_flags.IsSubType(255);
    const long constructionPoints =
        subtype == kEllipseCorners || subtype == kEllipseCentreCorner ? 1 : 2;
    // When displayBits is 0, a hit of kind 1 is refused if pickCount is within the construction
    // points: only 1 for the two corner subtypes, 1 and 2 for the others, so 3 still counts.
    if (m_flags.displayBits == 0 && info && info->kind == 1 && info->pickCount >= 1 &&
        info->pickCount <= constructionPoints)
        return 0;
    return hit;
}

void EllipseClass::Draw(short mode) {
    if (!DrawPostScriptPieces()) EntData::Draw(mode);
    if (m_flags.displayBits & ENT_SHOW_CURVATURE) DrawCurvature(mode);
    if (m_flags.displayBits & ENT_SHOW_DIRECTION) DrawDirection(mode);
    if (QryTrimArrowsOn()) _RepaintTrimArrows();
}

namespace {

// The ellipse's data block for a swapping undo record.
bool CaptureEllipseData(EntData* e, std::vector<unsigned char>& state) {
    auto* ellipse = e && e->m_flags.type == ENT_ELLIPSE ? dynamic_cast<EllipseClass*>(e) : nullptr;
    if (!ellipse) return false;
    const auto* block = reinterpret_cast<unsigned char const*>(&ellipse->Data());
    // The block is saved as raw bytes and later restored by memcpy, so EllipseStruct must remain a
    // struct that can be copied byte by byte.
    state.assign(block, block + sizeof(EllipseStruct));
    return true;
}

} // namespace

void EllipseClass::Undo(UndoActionType action, UndoFlagType flag) {
    if (!UndoActionInRange(action, kSource, 602)) return;
    // The data block swaps with the ellipse's on every run, so that a move is redone as well.
    if (action == UNDO_MISC_DATA && undo)
        undo->SaveMiscState(this, CaptureEllipseData, RestoreEllipseData);
    RecordCurveUndo(action, flag);
}

short RestoreEllipseData(EntData* e, long* data, long length) {
    auto* ellipse = e && e->m_flags.type == ENT_ELLIPSE ? dynamic_cast<EllipseClass*>(e) : nullptr;
    // The length is checked because CopyData reads a whole EllipseStruct. The curve is not
    // regenerated here.
    if (!ellipse || !data || length < static_cast<long>(sizeof(EllipseStruct))) return 0;
    ellipse->CopyData(data);
    return 1;
}

short EllipseClass::WriteOther(long file, char mode, short) {
    CurveRecordWriter frame(file, mode);
    // The order and nesting of the fields must match ReadOther exactly; a changed layout needs a
    // new version number, since the reader declines any other.
    FILEIO_write_short(file, mode, kRecordVersion);
    FILEIO_write_start(file, mode, "Ellipse");
    FILEIO_write_start(file, mode, "Major/Minor Radius");
    FILEIO_write_double(file, mode, m_data.major);
    FILEIO_write_double(file, mode, m_data.minor);
    FILEIO_write_end(file, mode);
    FILEIO_write_start(file, mode, "Start/End Angle");
    FILEIO_write_double(file, mode, m_data.start);
    FILEIO_write_double(file, mode, m_data.end);
    FILEIO_write_end(file, mode);
    m_data.centre.Write(file, mode, "Center");
    m_data.xAxis.Write(file, mode, "X-Axis");
    m_data.yAxis.Write(file, mode, "Y-Axis");
    FILEIO_write_char(file, mode, static_cast<char>(m_data.reverseNormals));
    FILEIO_write_end(file, mode);
    frame.Finish();
    return ENT_READ_KEEP;
}

short EllipseClass::ReadOther(long file, char mode) {
    if (mode == 4) return ENT_READ_DROP;
    CurveRecordReader record(file, mode);
    short version = 0;
    if (!record.ReadVersion(version)) return ENT_READ_FAILED;
    if (version != kRecordVersion) return record.Decline();
    // The fields are read into a local block and taken over only if the record finishes properly,
    // so a failed read leaves the ellipse as it was.
    EllipseStruct d;
    // Two groups are opened in a row: the outer one around the whole ellipse, closed last, and the
    // one for the radii.
    FILEIO_read_start(file, mode);
    FILEIO_read_start(file, mode);
    d.major = FILEIO_read_double(file, mode);
    d.minor = FILEIO_read_double(file, mode);
    FILEIO_read_end(file, mode);
    FILEIO_read_start(file, mode);
    d.start = FILEIO_read_double(file, mode);
    d.end = FILEIO_read_double(file, mode);
    FILEIO_read_end(file, mode);
    d.centre.Read(file, mode, "Center");
    d.xAxis.Read(file, mode, "X-Axis");
    d.yAxis.Read(file, mode, "Y-Axis");
    d.reverseNormals = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    FILEIO_read_end(file, mode);
    const short result = record.Finish();
    if (result == ENT_READ_KEEP) m_data = d;
    return result;
}

short ELL_ConvertCircleAngle(EllipseClass* e, double angle, double& out) {
    if (!e) return 0;
    const double a = Wrap360(angle);
    // The angle is measured forward from the start, so arcs across 0 work: on an arc from 350 to
    // 10, 365 becomes 5, lies 15 into the sweep of 20 and is accepted. An angle off the arc
    // returns 0 and leaves out untouched.
    if (!e->IsFull() && Wrap360(a - e->StartAngle()) > e->Sweep() + 1e-9) return 0;
    out = a;
    return 1;
}
