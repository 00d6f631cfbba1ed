// The outlines of the polygon kinds and the chaining of a polygon's parent curves.
#include "model/annotations/poly.h"

#include "foundation/base/kvolist.h"
#include "foundation/base/safemalloc.h"
#include "foundation/geometry/geomu.h"
#include "foundation/geometry/mat.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/geometry/v3.h"
#include "model/curves/circle.h"
#include "model/curves/circleconstruct.h"
#include "model/curves/conic.h"
#include "model/curves/curve.h"
#include "model/curves/curveutil.h"
#include "model/curves/line.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/geometry/pointlist.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The line is passed on as two points, base and base + direction, so direction needs no unit
// length but must not be zero.
Pt3D Foot(Pt3D const& p, Pt3D const& base, Pt3D const& direction) {
    Pt3D q;
    V3ProjPtToLine(p, base, base + direction, &q);
    return q;
}

Pt3D Mid(Pt3D const& a, Pt3D const& b) {
    return Pt3D((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
}

Pt3D Rotated(Pt3D const& p, Pt3D const& base, Pt3D const& axis, double degrees) {
    Matrix4 m;
    MAT_RotateArbAxis(base, axis, degrees, &m);
    return p * m;
}

// Compares axis by axis, so the tolerance is a box around b rather than a radius.
bool SamePoint(Pt3D const& a, Pt3D const& b, double tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}

void StoreDisplay(PolyClass* poly, Pt3D const* pts, long n) {
    poly->AssignDPts(pts, 1, n);
}

// The count of sides or points a polygon's shape parameter names; 0 for one no outline can
// have (a damaged record may hold any value, NaN included).
long CountOf(double shapeParam) {
    // The range is tested before the cast because converting NaN or a value too large for long is
    // undefined in C++. The cast truncates, so 5.9 names 5 sides.
    if (!std::isfinite(shapeParam) || shapeParam < 0 || shapeParam > 1e6) return 0;
    return static_cast<long>(shapeParam);
}

// A regular polygon or star whose count is out of range gets no new outline: it keeps the one
// it has, so that the caller's store of the outline does not wipe it.
long KeptOutline(PolyClass* poly, Pt3D* out) {
    const long n = poly->m_dpts ? poly->m_numDPts : 0;
    for (long i = 0; i < n; ++i)
        out[i] = Pt3D(poly->m_dpts[i]);
    return n;
}

// A result of 0 from CalcDisplayInOutPolygons means that nothing was stored, and the present
// display points are then copied out instead.
long RegularOutline(PolyClass* poly, Pt3D* out) {
    const long n = CalcDisplayInOutPolygons(poly, out);
    return n > 0 ? n : KeptOutline(poly, out);
}

// Builds the star from two vertices turned step by step about the centre: the even entries of out
// are outer points, the odd ones inner points. A result of m + 1 includes the repeated first point
// that closes the outline.
long StarOutline(PolyClass* poly, Pt3D* out) {
    const long n = CountOf(poly->m_shapeParam);
    const long m = 2 * n;
    // m counts both kinds of vertex, so stars of 3 to 50 points pass. Anything else, or fewer than
    // three defining points, keeps the present outline.
    if (m <= 5 || m > 100 || !poly->m_pts || poly->NumDefPts < 3) return KeptOutline(poly, out);
    const Pt3D o = poly->m_pts[0], a = poly->m_pts[1], b = poly->m_pts[2];
    const Pt3D axis = poly->m_xAxis ^ poly->m_yAxis;
    const double big = (a - o).length(), small = (b - o).length();
    // One step leads from an outer point to the next: a star of 5 points has m = 10 and a step of
    // 72 degrees.
    const double step = 720.0 / static_cast<double>(m);
    Matrix4 turn, half;
    MAT_RotateArbAxis(o, axis, step, &turn);
    // The inner point is held half a step behind the outer one, and the loop starts from it turned
    // one full step forward. With a step of 72 degrees it goes from -36 to +36, midway between two
    // outer points.
    MAT_RotateArbAxis(o, axis, -step / 2, &half);
    Pt3D inner = b;
    if (!poly->m_starFreeInner) {
        const Pt3D scaled = big <= 0.0001 ? o : o + (a - o) * small;
        inner = scaled * half;
    }
    Pt3D even = a, odd = inner * turn;
    for (long i = 0; i < m; i += 2) {
        out[i] = even;
        out[i + 1] = odd;
        even = even * turn;
        odd = odd * turn;
    }
    out[m] = out[0];
    // The inner point actually used is written back as the third defining point, so the points
    // agree with the drawn star. The centre and outer point were copied by value above, so
    // replacing the point array does not disturb them.
    const Pt3D three[3] = {o, a, inner};
    poly->AssignPts(three, 3);
    StoreDisplay(poly, out, m + 1);
    return m + 1;
}

// Yields four corners of 8 points each and a closing point, 33 in all; the straight sides are
// simply the gaps between one corner's last point and the next one's first.
long RoundedOutline(PolyClass* poly, Pt3D* out) {
    Pt3D c[5];
    CalcCornerPoints(poly, c);
    const Pt3D u = c[1] - c[0], v = c[3] - c[0];
    const Pt3D n = (u ^ v).normal();
    double r = poly->m_cornerRadius;
    // A radius over half of either side would make neighbouring corners overlap, so a quarter of
    // the shorter side is used: sides of 10 and 4 with radius 3 give 1. Only the local value
    // changes; the polygon keeps its own radius.
    if (r > 0.5 * u.length() || r > 0.5 * v.length()) r = 0.25 * std::min(u.length(), v.length());
    for (short k = 1; k <= 4; ++k)
        CalcOneRoundedRect(k, 8, n, r, c, out + 8 * (k - 1));
    out[32] = out[0];
    return 33;
}

long CircleOutline(PolyClass* poly, Pt3D* out) {
    Pt3D c[5];
    CalcCornerPoints(poly, c);
    const Pt3D centre = Mid(c[0], c[2]);
    const double r =
        std::min((Mid(c[0], c[1]) - centre).length(), (Mid(c[1], c[2]) - centre).length());
    // The radius is half the shorter side and is stored in the polygon, because POLY_GetCurveDef
    // takes the exact circle's radius from this field.
    poly->m_cornerRadius = r;
    const Pt3D n = ((c[2] - c[1]) ^ (c[0] - c[1])).normal();
    CIRCLE_CalcPts(centre, r, n, 25, out);
    return 25;
}

// Draws four conic arcs, each running from one side's midpoint to the next with the rectangle
// corner between them as apex. The result has 4k + 1 points for k points per arc, and out must
// have room for them; a resolution of 20 gives 81.
long ConicOutline(PolyClass* poly, Pt3D* out) {
    Pt3D c[5];
    CalcCornerPoints(poly, c);
    const double rho = poly->m_shapeParam;
    // c[4] repeats c[0], so the last midpoint lies on the closing side.
    const Pt3D m[4] = {Mid(c[0], c[1]), Mid(c[1], c[2]), Mid(c[2], c[3]), Mid(c[3], c[4])};
    const Pt3D arcs[4][3] = {
        {m[3], m[0], c[0]}, {m[0], m[1], c[1]}, {m[1], m[2], c[2]}, {m[2], m[3], c[3]}};
    std::vector<Pt3D> gathered;
    ConicClass* conic = nullptr;
    for (auto const& arc : arcs) {
        const Pt3D four[4] = {arc[0], arc[1], arc[2],
                              CONIC_CalcShoulder(rho, arc[0], arc[1], arc[2])};
        if (!conic) {
            // One conic serves all four arcs: it is created for the first and given new points for
            // the others. It is never inserted into the drawing, so it is deleted here after the
            // last arc.
            conic = CONIC_Create4Pt(four);
            if (!conic) return 0;
            conic->m_flags.resolution = poly->m_flags.resolution;
        } else {
            conic->AssignPts(four, 4);
        }
        // The conic must be regenerated after its points change and before points are calculated
        // on it.
        conic->Regen();
        // The polygon's point count along each corner arc.
        const long k = std::max<long>(2, poly->GetResolution());
        // The parameter runs from 0 to 1 inclusive, which is why k is at least 2: k - 1 is the
        // divisor. The end of one arc and the start of the next are both kept, so the midpoints
        // between arcs appear twice.
        for (long i = 0; i < k; ++i) {
            Pt3D p;
            conic->CalcOnePoint(1, static_cast<double>(i) / static_cast<double>(k - 1), &p,
                                nullptr);
            gathered.push_back(p);
        }
    }
    delete conic;
    if (gathered.empty()) return 0;
    gathered.push_back(gathered.front());
    std::copy(gathered.begin(), gathered.end(), out);
    return static_cast<long>(gathered.size());
}

} // namespace

// Finds two opposite corners, c[0] and c[2], from the defining points or the extents, then derives
// the other two by projection. With x and y as the usual axes, length 4, width 2 and the centre at
// the origin, the order is (-2,1), (2,1), (2,-1), (-2,-1) and (-2,1) again.
void CalcCornerPoints(PolyClass const* poly, Pt3D c[5]) {
    const Pt3D* p = poly->m_pts;
    const long n = p ? poly->NumDefPts : 0;
    const Pt3D x = poly->m_xAxis, y = poly->m_yAxis;
    Pt3D d = x, e = y;
    const double hl = poly->m_length / 2, hw = poly->m_width / 2;
    // Two points in mode 0 are the ends of a diagonal, and the stored extents are not used.
    if (n == 2 && poly->m_shapeParam == 0) {
        c[0] = p[0];
        c[2] = p[1];
    } else if (n == 2 && poly->m_shapeParam == 1) {
        d = (p[1] - p[0]) * hl;
        e = (d ^ (x ^ y)) * hw;
        c[0] = p[0] - d + e;
        // Three points are the centre and one point for each half extent. Only the part along the
        // axis counts: with the centre at the origin, (3,5) and (7,2) give half extents 3 and 2,
        // so c[0] is (-3,2) and c[2] is (3,-2).
        c[2] = p[0] + d - e;
    } else if (n == 3) {
        const Pt3D a = Foot(p[1], p[0], x) - p[0];
        const Pt3D b = Foot(p[2], p[0], y) - p[0];
        c[0] = p[0] - a + b;
        c[2] = p[0] + a - b;
    } else {
        // The remaining cases use the first point as centre, or the origin when there is none. A
        // conic keeps its rho in the shape parameter, so one with two points and a rho of 0.4 also
        // comes here.
        const Pt3D o = n > 0 ? p[0] : Pt3D(0, 0, 0);
        c[0] = o - x * hl + y * hw;
        c[2] = o + x * hl - y * hw;
    }
    // c[1] lies on the line through c[2] along e and c[3] on the one along d, so both corners are
    // square to the axes whichever case set the diagonal.
    c[1] = Foot(c[0], c[2], e);
    c[3] = Foot(c[0], c[2], d);
    c[4] = c[0];
}

// The arc starts where it touches the side to the previous corner and turns 90 degrees about the
// normal to the side towards the next. For a corner at (0,0) with sides along +x (next) and +y
// (previous) and radius 1, the centre is (1,1) and the arc runs from (0,1) to (1,0). The normal
// must therefore be next direction x previous direction, as RoundedOutline passes it.
void CalcOneRoundedRect(short corner, short count, Pt3D const& normal, double radius,
                        Pt3D const c[5], Pt3D* out) {
    if (corner < 1 || corner > 4) return;
    // Each row holds the corner itself, the next corner and the previous one, as indices into c.
    static const int kAt[4][3] = {{0, 1, 3}, {1, 2, 0}, {2, 3, 1}, {3, 4, 2}};
    const int* k = kAt[corner - 1];
    const Pt3D q = c[k[0]];
    // The first corner's previous direction runs from the closing point.
    const Pt3D toPrevious = corner == 1 ? c[3] - c[4] : c[k[2]] - q;
    const Pt3D u = (c[k[1]] - q).normal(), v = toPrevious.normal();
    const Pt3D centre = q + u * radius + v * radius;
    const Pt3D first = q + v * radius;
    CIRCLE_CalcPtsAngles(centre, first, count, 90, normal, out);
}

// Besides filling out, this stores the closed outline as the polygon's display points. It returns
// 0 and stores nothing unless there are 3 to 100 sides and at least two defining points, the
// centre and a point that sets size and direction.
long CalcDisplayInOutPolygons(PolyClass* poly, Pt3D* out) {
    const long n = CountOf(poly->m_shapeParam);
    if (n < 3 || n > 100 || !poly->m_pts || poly->NumDefPts < 2) return 0;
    const Pt3D o = poly->m_pts[0], p = poly->m_pts[1];
    const Pt3D axis = poly->m_xAxis ^ poly->m_yAxis;
    const bool inscribed = poly->m_flags.subtype == POLY_INSCRIBED;
    if (n == 3) {
        // A triangle is accepted only with exactly two defining points.
        if (poly->NumDefPts != 2) return 0;
        const double d = (p - o).length();
        if (inscribed) {
            out[0] = p;
            out[1] = Rotated(p, o, axis, 120);
            out[2] = Rotated(out[1], o, axis, 120);
        } else {
            out[0] = o + (Rotated(p, o, axis, 60) - o) * (2 * d);
            out[1] = o + (o - p) * (2 * d);
            out[2] = o + (Rotated(p, o, axis, -60) - o) * (2 * d);
        }
        out[3] = out[0];
        StoreDisplay(poly, out, 4);
        return 4;
    }
    Pt3D v = p;
    if (!inscribed) {
        // The start is turned by half a step so that the direction of p passes through the middle
        // of a side, not a vertex; with six sides that is 30 degrees.
        const double half = 180.0 / static_cast<double>(n);
        const Pt3D t = Rotated(p, o, axis, half);
        v = o + (t - o) * ((p - o).length() / std::cos(half * kPi / 180.0));
    }
    Matrix4 turn;
    MAT_RotateArbAxis(o, axis, 360.0 / static_cast<double>(n), &turn);
    for (long i = 0; i < n; ++i) {
        out[i] = v;
        v = v * turn;
    }
    out[n] = out[0];
    StoreDisplay(poly, out, n + 1);
    return n + 1;
}

// Picks the construction by subtype and returns 1 even when there is no outline, so callers must
// look at the count. Some kinds also change the polygon on the way: stars and regular polygons
// store display points, a circle its radius, and a chain its defining points.
short PolyClass::GetDFloatPts(Pt3D* out, long* count) {
    long n = 0;
    const Pt3D x = m_xAxis, y = m_yAxis;
    switch (m_flags.subtype) {
    case POLY_RECT_CORNERS: {
        Pt3D c[5];
        CalcCornerPoints(this, c);
        std::copy(c, c + 5, out);
        n = 5;
        break;
    }
    case POLY_ROUNDED_RECT:
        n = RoundedOutline(this, out);
        break;
    case POLY_CIRCLE_RECT:
        n = CircleOutline(this, out);
        break;
    case POLY_CONIC_RECT:
        n = ConicOutline(this, out);
        break;
    case POLY_FROM_CURVES:
        // The chain is rebuilt first and then read like arbitrary points. The result is not
        // tested: without parents the present defining points remain and serve as the outline.
        RegenPolyCurves(this);
        [[fallthrough]];
    case POLY_ARBITRARY:
        n = m_pts ? NumDefPts : 0;
        std::copy(m_pts, m_pts + n, out);
        break;
    case POLY_INSCRIBED:
    case POLY_CIRCUMSCRIBED:
        n = RegularOutline(this, out);
        break;
    case POLY_RECT_CENTRE:
    case POLY_RECT_CENTRE_3PT: {
        if (!m_pts || NumDefPts < 1) break;
        // The point is the centre, so half extents are used: length 4 and width 2 about the origin
        // start at (-2,-1) and go on to (-2,1).
        const Pt3D o = m_pts[0], hx = x * (m_length / 2), hy = y * (m_width / 2);
        const Pt3D c[5] = {o - hx - hy, o - hx + hy, o + hx + hy, o + hx - hy, o - hx - hy};
        std::copy(c, c + 5, out);
        n = 5;
        break;
    }
    case POLY_RECT_2PT:
    case POLY_RECT_3PT: {
        if (!m_pts || NumDefPts < 1) break;
        // Here the point is a corner and the full extents are used: length 4 and width 2 from the
        // origin give (0,0), (4,0), (4,2), (0,2). A negative extent puts the rectangle on the
        // other side of the point.
        const Pt3D o = m_pts[0], lx = x * m_length, wy = y * m_width;
        const Pt3D c[5] = {o, o + lx, o + lx + wy, o + wy, o};
        std::copy(c, c + 5, out);
        n = 5;
        break;
    }
    case POLY_STAR:
        n = StarOutline(this, out);
        break;
    default:
        break;
    }
    *count = n;
    return 1;
}

short POLY_GetOutline(PolyClass* poly, Pt3D const* normal, long* count, Pt3D** points) {
    *points = nullptr;
    *count = 0;
    if (!poly) return 0;
    // Display points are calculated only when there are none yet; if that yields none, the
    // defining points are taken instead.
    if (!poly->m_dpts || poly->m_numDPts <= 0) poly->CalcDisplayPts(2, 0);
    const bool display = poly->m_dpts && poly->m_numDPts > 0;
    const long n = display ? poly->m_numDPts : (poly->m_pts ? poly->NumDefPts : 0);
    // Having no points at all counts as success, with a null pointer and a count of 0, so the
    // result alone does not tell that there is an outline.
    if (n <= 0) return 1;
    auto* pts = reinterpret_cast<Pt3D*>(SafeMalloc(n * long(sizeof(Pt3D)), 12345));
    if (!pts) return 0;
    for (long i = 0; i < n; ++i)
        pts[i] = display ? Pt3D(poly->m_dpts[i]) : poly->m_pts[i];
    const Pt3D plane = normal ? *normal : poly->Normal();
    // The plane passes through the first point. It is copied because the loop below overwrites
    // pts[0].
    const Pt3D base = pts[0];
    for (long i = 0; i < n; ++i)
        pts[i] = V3ProjPtPlane(pts[i], plane, base);
    *points = pts;
    *count = n;
    return 1;
}

// ---- Exact curves

short GetLineArcCurve(Pt3D const& a, Pt3D const& b, Pt3D const& c, double radius, LineClass** line,
                      CircleClass** arc) {
    const Pt3D u = (b - a) * radius;
    Pt3D ends[2] = {a + u, b - u};
    *line = LINE_Create(ends, 2);
    *arc = nullptr;
    // A side without rounding ends here, with the line made and the arc left null.
    if (radius <= 0) return 1;
    const Pt3D v = (c - b) * radius;
    const Pt3D n = (u ^ v).normal();
    Pt3D two[2] = {b - u + v, b - u};
    CircleClass* made = CIRCLE_Create2PtAngle(two, n, u.normal(), 90, 2);
    if (made && thelist) thelist->Insert(made);
    *arc = made;
    return 1;
}

short GetConCurve(Pt3D const& a, Pt3D const& b, Pt3D const& apex, double rho, ConicClass** conic) {
    // The order is start, end, apex, shoulder, the same as in ConicOutline.
    const Pt3D four[4] = {a, b, apex, CONIC_CalcShoulder(rho, a, b, apex)};
    *conic = CONIC_Create4Pt(four);
    // A conic that could not be made stays null while the result is still 1, so the caller must
    // test the pointer.
    if (*conic && thelist) thelist->Insert(*conic);
    return 1;
}

// The return value is the number of entries filled, and curves must have room for as many: up to
// 8.
short POLY_GetCurveDef(PolyClass* poly, EntData** curves) {
    if (!poly || !curves) return 0;
    Pt3D c[5];
    switch (poly->m_flags.subtype) {
    case POLY_ROUNDED_RECT: {
        CalcCornerPoints(poly, c);
        const double r = poly->m_cornerRadius;
        // Lines take the even entries and arcs the odd ones. Entry pair k is the side from corner
        // k to the next and the arc at its end; the remainder by 4 wraps the last side, c[3] to
        // c[0], with its arc leading on to c[1].
        for (int k = 0; k < 4; ++k) {
            LineClass* line = nullptr;
            CircleClass* arc = nullptr;
            GetLineArcCurve(c[k], c[(k + 1) % 4], c[(k + 2) % 4], r, &line, &arc);
            curves[2 * k] = line;
            curves[2 * k + 1] = arc;
        }
        return 8;
    }
    case POLY_CIRCLE_RECT: {
        CalcCornerPoints(poly, c);
        const Pt3D centre = Mid(c[0], c[2]);
        // The radius is the one CircleOutline stored, so the outline must have been calculated
        // before this is called.
        Pt3D two[2] = {centre, centre + poly->m_xAxis * poly->m_cornerRadius};
        CircleClass* circle = CIRCLE_CreateCenterPtOn(two);
        if (!circle) return 0;
        // The third axis is y x x, not x x y, which matches the normal CircleOutline uses when the
        // extents are positive.
        Pt3D axes[3] = {poly->m_xAxis, poly->m_yAxis, poly->m_yAxis ^ poly->m_xAxis};
        circle->SetAxis(axes);
        circle->Regen();
        if (thelist) thelist->Insert(circle);
        curves[0] = circle;
        return 1;
    }
    case POLY_CONIC_RECT: {
        CalcCornerPoints(poly, c);
        const Pt3D m01 = Mid(c[0], c[1]), m12 = Mid(c[1], c[2]), m23 = Mid(c[2], c[3]),
                   m30 = Mid(c[3], c[0]);
        // The arcs are the same four as in ConicOutline, but begin with the one about c[1] instead
        // of c[0].
        const Pt3D arcs[4][3] = {
            {m01, m12, c[1]}, {m12, m23, c[2]}, {m23, m30, c[3]}, {m30, m01, c[0]}};
        for (int k = 0; k < 4; ++k) {
            ConicClass* conic = nullptr;
            GetConCurve(arcs[k][0], arcs[k][1], arcs[k][2], poly->m_shapeParam, &conic);
            curves[k] = conic;
        }
        return 4;
    }
    default:
        return 0;
    }
}

// ---- From curves

short GetEntPoints(EntData* curve, Pt3D** points, long* count, short resolution) {
    *points = nullptr;
    *count = 0;
    if (!curve || curve->ClassType() != ENT_CLASS_CURVE) return 0;
    long n = 0;
    Pt3D* pts = nullptr;
    if (curve->m_flags.type == ENT_LINE) {
        if (!curve->m_pts || curve->NumDefPts <= 0) return 0;
        // Separate segments must first be put into a connected order, since the points are then
        // copied as one run; when that fails the curve gives no points.
        if (curve->m_flags.subtype == ENT_SUB_LINE_SEGMENTS &&
            !GEOMU_SortSegments(curve->m_pts, curve->NumDefPts))
            return 0;
        n = curve->NumDefPts;
        pts = reinterpret_cast<Pt3D*>(SafeMalloc(n * long(sizeof(Pt3D)), SAFE_TAG_BLOCK));
        if (!pts) return 0;
        std::copy(curve->m_pts, curve->m_pts + n, pts);
    } else {
        auto* c = dynamic_cast<CurveClass*>(curve);
        // Other curves are sampled evenly in parameter from 0 to 1, which needs two points or more
        // because n - 1 is the divisor.
        if (!c || resolution < 2) return 0;
        n = resolution;
        pts = reinterpret_cast<Pt3D*>(SafeMalloc(n * long(sizeof(Pt3D)), SAFE_TAG_BLOCK));
        if (!pts) return 0;
        for (long i = 0; i < n; ++i)
            c->CalcOnePoint(1, static_cast<double>(i) / static_cast<double>(n - 1), &pts[i],
                            nullptr);
    }
    long kept = n;
    // Reduces the points with a tolerance of 0.00001; kept receives the number left, which may be
    // less than the block was allocated for.
    GEOMU_ReducePts(0.00001, pts, n, &kept);
    *points = pts;
    *count = kept;
    return kept > 0 ? 1 : 0;
}

namespace {

// The points of one curve while chaining; empty when the curve gave none, in which case it is
// passed over.
struct CurvePoints {
    std::vector<Pt3D> pts;
    bool used = false;
};

// A point equal to the chain's last one is dropped, so a joint shared by two curves is stored
// once. Where the curves do not meet, both ends stay and a straight segment bridges the gap.
void Append(std::vector<Pt3D>& chain, std::vector<Pt3D> const& pts) {
    for (Pt3D const& p : pts)
        if (chain.empty() || !SamePoint(chain.back(), p, 0.000001)) chain.push_back(p);
}

// The closed chain of the curves' points.
std::vector<Pt3D> Chain(std::vector<EntData*> const& curves, short resolution) {
    std::vector<CurvePoints> parts(curves.size());
    for (size_t i = 0; i < curves.size(); ++i) {
        Pt3D* pts = nullptr;
        long n = 0;
        if (GetEntPoints(curves[i], &pts, &n, resolution)) parts[i].pts.assign(pts, pts + n);
        // Freed whatever the result, because GetEntPoints hands over its block before it tests
        // whether points remain.
        SafeFree(reinterpret_cast<long*>(pts));
    }
    std::vector<Pt3D> chain;
    // The first curve is the seed, so when it gives no points the whole chain is empty, even if
    // later curves have some.
    if (parts.empty() || parts[0].pts.empty()) return chain;
    chain = parts[0].pts;
    parts[0].used = true;
    // Each pass adds the unused curve with an end nearest to either end of the chain, however far
    // that is. On equal distances the earlier curve in the list wins.
    for (;;) {
        const Pt3D s = chain.front(), e = chain.back();
        long best = -1;
        double bestDistance = 0;
        for (size_t i = 0; i < parts.size(); ++i) {
            if (parts[i].used || parts[i].pts.empty()) continue;
            const Pt3D f = parts[i].pts.front(), l = parts[i].pts.back();
            const double d = std::min(std::min((f - s).length(), (l - e).length()),
                                      std::min((f - e).length(), (l - s).length()));
            if (best < 0 || d < bestDistance) {
                best = static_cast<long>(i);
                bestDistance = d;
            }
        }
        if (best < 0) break;
        std::vector<Pt3D>& w = parts[size_t(best)].pts;
        const double fe = (w.front() - e).length(), le = (w.back() - e).length();
        const double fs = (w.front() - s).length(), ls = (w.back() - s).length();
        const double least = std::min(std::min(fe, le), std::min(fs, ls));
        // The chain grows only at its back, so the closest pair of ends decides what is reversed;
        // here the curve already fits. For a chain from (0,0) to (4,0) and a curve from (0,3) to
        // (0,0), the closest pair is the chain's start and the curve's end. Both are then
        // reversed, giving (4,0), (0,0), (0,3).
        if (fe == least) {
        } else if (le == least) {
            std::reverse(w.begin(), w.end());
        } else if (fs == least) {
            std::reverse(chain.begin(), chain.end());
        } else {
            std::reverse(chain.begin(), chain.end());
            std::reverse(w.begin(), w.end());
        }
        Append(chain, w);
        parts[size_t(best)].used = true;
    }
    // Ends within 0.0001 count as closed already; otherwise the first point is repeated at the
    // end.
    if ((chain.front() - chain.back()).length() > 0.0001) chain.push_back(chain.front());
    return chain;
}

std::vector<EntData*> Parents(PolyClass* poly) {
    std::vector<EntData*> out;
    // Parent links are numbered from 1, and the first number without a parent ends the list.
    for (long n = 1;; ++n) {
        EntData* parent = nullptr;
        if (!LINK_GetPLink(poly->m_links, LINK_POLYGON, n, &parent) || !parent) break;
        out.push_back(parent);
    }
    return out;
}

} // namespace

short POLY_GetPolyPoints(kvoList* curves, Pt3D* out, long capacity, long* count, short resolution) {
    std::vector<EntData*> list;
    for (long i = 0; curves && i < curves->Qty(); ++i)
        list.push_back(static_cast<EntData*>(curves->Data(i)));
    const std::vector<Pt3D> chain = Chain(list, resolution);
    const long n = static_cast<long>(chain.size());
    // At most capacity points are copied, but the count reports the full chain, so a caller can
    // see that its room was too small.
    if (out) std::copy(chain.begin(), chain.begin() + std::min(n, capacity), out);
    *count = n;
    return 1;
}

bool RegenPolyCurves(PolyClass* poly) {
    if (!poly) return false;
    const std::vector<EntData*> parents = Parents(poly);
    // Without parents the defining points are left untouched, so the polygon keeps its last shape.
    if (parents.empty()) return false;
    const std::vector<Pt3D> chain = Chain(parents, poly->GetResolution());
    // Every chained point gets room, however many the parents give.
    if (!poly->AssignPts(chain.empty() ? nullptr : chain.data(), static_cast<long>(chain.size())))
        return false;
    return true;
}

PolyClass* POLY_FromCurves(kvoList* curves) {
    auto* poly = new (std::nothrow) PolyClass();
    if (!poly) return nullptr;
    kvoList ordered;
    CURVE_SortList(curves, &ordered, 0.0001, 1);
    // When sorting yields nothing, the curves are taken in the order given, and Chain still joins
    // them by their nearest ends.
    if (ordered.Qty() == 0 && curves) ordered = *curves;
    poly->m_flags.SetSubType(POLY_FROM_CURVES);
    for (long i = 0; i < ordered.Qty(); ++i)
        LINK_AddPCLink(static_cast<EntData*>(ordered.Data(i)), poly, LINK_POLYGON, 0, 1);
    // The subtype and links must be set by now: the subtype selects the chained outline in
    // GetDFloatPts, and Parents finds the curves through the links.
    poly->Regen();
    return poly;
}
