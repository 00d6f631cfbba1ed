// The primitive solids' numbers and axes from their points, their body operations by subtype,
// and the size edits of blocks and cylinders.

#include "model/solids/solidu_primitive.h"

#include <cmath>

#include "foundation/geometry/geomu.h"
#include "model/modeler/gei_primitives.h"
#include "model/solids/primitives.h"
#include "model/solids/solidsubtypes.h"
#include "model/solids/solidu_data.h"
#include "model/solids/solidu_other.h"

namespace {

using solidu::Dot;
using solidu::Mid;
using solidu::Pt;
using solidu::Times;
using solidu::Unit;

// Keeps a primitive solid's stored sizes and axes in step with its defining points and has its
// body built. The regeneration functions read the points into data and pass the solid to a GEI_
// builder; the edit functions store new sizes or move points, and build nothing themselves. The
// subtype selects both shape and input mode, and with them the slot of each size: the height is D4
// for a cylinder but D1 for a pyramid or prism. Edits need the old points and sizes to place the
// new ones, so the order of their statements matters.
double sign_of(double v) {
    return v < 0 ? -1.0 : 1.0;
}

// The two-point modes: the axis runs from the first point to the second. X = Y x axis (X x axis
// when that is nearly parallel), Y = axis x X.
void axes_along(SolidClass* s) {
    // The old Y axis is the seed, so the solid keeps its turn about the axis and a second pass
    // changes nothing. With Y = (0,1,0) and points 5 apart along Z, Y x d = (5,0,0), X becomes
    // (1,0,0) and d x X gives (0,1,0) back.
    const Pt3D d = Pt(s, 1) - Pt(s, 0);
    Pt3D x = s->data.YAxis ^ d;
    if (x.length() < 0.001) x = s->data.XAxis ^ d;
    x = Unit(x);
    s->data.XAxis = x;
    s->data.YAxis = Unit(d ^ x);
}

// The diagonal modes' radius along X and ratio from the corners; the height from the height
// point (`fallbackToRadius`: the radius when the point lies within 0.001 of the base plane).
void diagonal_radii(SolidClass* s, double* radius, double* ratio, double* height) {
    // Corners (0,0) and (10,6) give a half diagonal of (5,3): radius 5 and ratio 3/5 = 0.6. A
    // radius under 1e-6 takes ratio 1 instead of being divided by.
    const Pt3D c = Mid(Pt(s, 0), Pt(s, 1));
    const Pt3D d = c - Pt(s, 0);
    *radius = std::fabs(Dot(d, Unit(s->data.XAxis)));
    *ratio = *radius < 1e-6 ? 1.0 : std::fabs(Dot(d, Unit(s->data.YAxis))) / *radius;
    const double h = std::fabs(solidu::AbovePlane(s, Pt(s, 2), Pt(s, 0)));
    *height = h < 0.001 ? *radius : h;
}

bool has_points(const SolidClass* s, long n) {
    return s->AllocatedPts() && s->NumDefPts >= n;
}

} // namespace

// Goes over the subtype twice: first to derive numbers and axes from the points, then to pick the
// builder, which relies on them. Pyramids, prisms and the torus are absent from the first switch
// because their own functions do that step. Callers must keep -1 (not handled) apart from 0
// (failed).
short SOLIDU_RegenPrimitive(SolidClass* s) {
    if (!s) return 0;
    const unsigned char sub = s->m_flags.subtype;
    switch (sub) {
    case 101:
        s->data.D1 = (Pt(s, 1) - Pt(s, 0)).length();
        break;
    case 121:
        if (!has_points(s, 2)) return 0;
        s->data.D3 = (Pt(s, 1) - Pt(s, 0)).length();
        GEOMU_AxisFromNormal(Pt(s, 1) - Pt(s, 0), &s->data.XAxis, &s->data.YAxis);
        break;
    case 122: {
        if (!has_points(s, 3)) return 0;
        const Pt3D x = Unit(s->data.XAxis), y = Unit(s->data.YAxis), z = solidu::UnitZ(s);
        const Pt3D diag = Pt(s, 1) - Pt(s, 0);
        const double rawLength = std::fabs(Dot(diag, x));
        const double rawWidth = std::fabs(Dot(diag, y));
        // The fallbacks cascade: a missing length becomes 1, a missing width takes the length, a
        // missing height takes the width. On world axes, points (0,0,0), (4,3,0) and (1,1,-2) give
        // 4, 3 and 2, and the third point moves to (4,3,-2).
        const double length = rawLength < 1e-4 ? 1 : rawLength;
        const double width = rawWidth < 1e-4 ? length : rawWidth;
        // Corners on one spot leave the base plane undefined: the height falls back to the
        // width.
        const double h = rawLength < 1e-4 && rawWidth < 1e-4 ? 0.0 : Dot(Pt(s, 2) - Pt(s, 0), z);
        const double height = std::fabs(h) < 1e-4 ? width : std::fabs(h);
        s->data.D1 = length;
        s->data.D2 = width;
        s->data.D3 = height;
        // The height point straight above (or below) the opposite corner.
        s->m_pts[2] = Pt(s, 1) + Times(z, sign_of(std::fabs(h) < 1e-4 ? 1 : h) * height);
        break;
    }
    case 141:
    case 161:
        if (!has_points(s, 2)) return 0;
        s->data.D4 = (Pt(s, 1) - Pt(s, 0)).length();
        axes_along(s);
        break;
    case 142:
    case 162: {
        if (!has_points(s, 3)) return 0;
        diagonal_radii(s, &s->data.D1, &s->data.D2, &s->data.D4);
        // The cylinder's top radius follows its base radius on each pass, while subtype 162 keeps
        // its stored D3.
        if (sub == 142) s->data.D3 = s->data.D1;
        break;
    }
    case 164: {
        if (!has_points(s, 2)) return 0;
        s->data.D1 = (Pt(s, 1) - Pt(s, 0)).length();
        if (s->data.D2 < 1e-6) s->data.D2 = s->data.D1;
        if (s->data.D3 < 1e-6) s->data.D3 = s->data.D1;
        Pt3D x, y, z;
        if (SOLIDU_EllipsoidAxesFromPts(s, x, y, z)) {
            const Pt3D axes[2] = {x, y};
            s->SetAxis(axes);
        }
        break;
    }
    case 165: {
        if (!has_points(s, 3)) return 0;
        const Pt3D diag = Pt(s, 1) - Pt(s, 0);
        s->data.D1 = 0.5 * std::fabs(Dot(diag, Unit(s->data.XAxis)));
        s->data.D2 = 0.5 * std::fabs(Dot(diag, Unit(s->data.YAxis)));
        const double h = std::fabs(solidu::AbovePlane(s, Pt(s, 2), Pt(s, 1)));
        if (h > 1e-6) s->data.D3 = 0.5 * h;
        break;
    }
    default:
        break;
    }
    switch (sub) {
    case 100:
    case 101:
    case 102:
        return GEI_SphereSolid(s);
    case 110:
        return GEI_SlabSolid(s);
    case 120:
    case 121:
    case 122:
        return GEI_BlockSolid(s);
    case 130:
    case 131:
    case 132:
        return SOLIDU_RegenPyramid(s);
    case 135:
    case 136:
    case 137:
        return SOLIDU_RegenPrism(s);
    case 140:
    case 141:
    case 142:
    case 160:
    case 161:
    case 162:
        return GEI_CylinderSolid(s);
    case 150:
    case 151:
    case 152:
        return SOLIDU_RegenTorus(s);
    case 163:
    case 164:
    case 165:
        return GEI_EllipsoidSolid(s);
    default:
        return -1;
    }
}

// The pyramid and the prism follow their points alike: height and axes from a two-point axis,
// radius, ratio and height from diagonal corners (the pyramid keeps its top radius).
static void follow_polygon_points(SolidClass* s, unsigned char first) {
    // The difference is 1 for the two-point mode and 2 for the diagonal one. Otherwise, or with
    // too few points, the stored numbers stay and the body is built from them.
    const unsigned char mode = static_cast<unsigned char>(s->m_flags.subtype - first);
    if (mode == 1 && has_points(s, 2)) {
        s->data.D1 = (Pt(s, 1) - Pt(s, 0)).length();
        axes_along(s);
    } else if (mode == 2 && has_points(s, 3)) {
        double radius, ratio, height;
        diagonal_radii(s, &radius, &ratio, &height);
        // The slots differ from the cylinder's, which has the radius in D1, the ratio in D2 and
        // the height in D4.
        s->data.D2 = radius;
        s->data.D3 = ratio;
        s->data.D1 = height;
    }
}

short SOLIDU_RegenPyramid(SolidClass* s) {
    if (!s) return 0;
    follow_polygon_points(s, 130);
    return GEI_PyramidSolid(s);
}

short SOLIDU_RegenPrism(SolidClass* s) {
    if (!s) return 0;
    follow_polygon_points(s, 135);
    return GEI_PrismSolid(s);
}

short SOLIDU_RegenTorus(SolidClass* s) {
    if (!s) return 0;
    const unsigned char sub = s->m_flags.subtype;
    if (sub == 151) {
        // Here the two points span a radius in the ring's plane, not its axis: their distance is
        // the major radius and their direction becomes X. The tube radius D2 stays as stored.
        s->data.D1 = (Pt(s, 1) - Pt(s, 0)).length();
        const Pt3D d = Unit(Pt(s, 1) - Pt(s, 0));
        // Y is the product of an up vector and X. World Z would give zero when X itself is
        // vertical, so world Y replaces it there.
        const bool vertical =
            (d - Pt3D(0, 0, 1)).length() < 1e-4 || (d + Pt3D(0, 0, 1)).length() < 1e-4;
        const Pt3D z = vertical ? Pt3D(0, 1, 0) : Pt3D(0, 0, 1);
        s->data.XAxis = d;
        s->data.YAxis = Unit(z ^ d);
    } else if (sub == 152) {
        const Pt3D c = Mid(Pt(s, 0), Pt(s, 1));
        const Pt3D d = c - Pt(s, 0);
        const double a = std::fabs(Dot(d, Unit(s->data.YAxis)));
        const double b = std::fabs(Dot(d, Unit(s->data.XAxis)));
        // The ring has to fit the shorter side of the rectangle. Sides of 20 and 12 give outer 6,
        // and a height of 4 then gives minor 2 and major 6 - 2 = 4.
        const double outer = a < b ? a : b;
        double h = solidu::AbovePlane(s, Pt(s, 2), Pt(s, 0));
        // A height point in the base plane gives no height, so half the outer radius is used and
        // the point is moved to match.
        if (std::fabs(h) < 0.001) {
            if (s->NumDefPts >= 3) s->m_pts[2] = Pt(s, 1) + Times(solidu::UnitZ(s), outer / 2);
            h = outer / 2;
        }
        double minor = std::fabs(h) / 2;
        // A tube radius above half of outer would exceed the major radius left over, and the tube
        // would cross itself. With outer 6 and height 10, minor 5 is above 3, so it becomes 1.5
        // and major 4.5.
        if (minor > outer / 2) minor = outer / 4;
        s->data.D2 = minor;
        s->data.D1 = outer - minor;
    }
    return GEI_TorusSolid(s);
}

void SOLIDU_EditBlock(SolidClass* s, double sizes[3]) {
    if (!s || !sizes) return;
    const unsigned char sub = s->m_flags.subtype;
    if (sub == 121 && has_points(s, 2)) {
        s->m_pts[1] = Pt(s, 0) + (Pt(s, 1) - Pt(s, 0)) * sizes[2];
    } else if (sub == 122 && has_points(s, 3)) {
        const Pt3D x = Unit(s->data.XAxis), y = Unit(s->data.YAxis), z = solidu::UnitZ(s);
        const Pt3D diag = Pt(s, 1) - Pt(s, 0);
        // The signs are read before the points move, so the block stays in the quadrant and on the
        // side of its base where it was drawn. A diagonal of (-4,3) with new sizes 10 and 6
        // becomes (-10,6).
        const double up = sign_of(Dot(Pt(s, 2) - Pt(s, 1), z));
        s->m_pts[1] = Pt(s, 0) + Times(x, sign_of(Dot(diag, x)) * sizes[0]) +
                      Times(y, sign_of(Dot(diag, y)) * sizes[1]);
        s->m_pts[2] = Pt(s, 1) + Times(z, up * sizes[2]);
    }
    for (int i = 0; i < 3; ++i)
        SOLIDU_Dim(s->data, i) = sizes[i];
}

void SOLIDU_EditCylinder(SolidClass* s, double values[4]) {
    if (!s || !values) return;
    s->data.D4 = values[0];
    s->data.D1 = values[1];
    s->data.D2 = values[2];
    s->data.D3 = values[3];
    const unsigned char sub = s->m_flags.subtype;
    if (sub == 141 && has_points(s, 2)) {
        s->m_pts[1] = Pt(s, 0) + (Pt(s, 1) - Pt(s, 0)) * values[0];
    } else if (sub == 142 && has_points(s, 3)) {
        const Pt3D x = Unit(s->data.XAxis), y = Unit(s->data.YAxis), z = solidu::UnitZ(s);
        // The rectangle changes about its centre, so both corners move, whereas box_edit holds the
        // first corner. Radius 10 and ratio 0.5 give a reach of 10 along X and 5 along Y.
        const Pt3D c = Mid(Pt(s, 0), Pt(s, 1));
        const Pt3D half = Pt(s, 1) - c;
        const double up = sign_of(solidu::AbovePlane(s, Pt(s, 2), Pt(s, 0)));
        const Pt3D reach = Times(x, sign_of(Dot(half, x)) * values[1]) +
                           Times(y, sign_of(Dot(half, y)) * values[1] * values[2]);
        s->m_pts[0] = c - reach;
        s->m_pts[1] = c + reach;
        s->m_pts[2] = s->m_pts[1] + Times(z, up * values[0]);
    }
}

namespace {

Pt3D with_length(Pt3D v, double length) {
    return Times(Unit(v), length);
}

// The box modes of the pyramid, prism and cone keep their first corner: the base rectangle
// grows from it to the new radius and ratio, the height point stands above the far corner.
// The rectangle keeps the quadrant it was drawn into and the height the side of the base it
// stood on, so a solid drawn towards -X or below its base stays where it was.
void box_edit(SolidClass* s, double radius0, double ratio0, double height, double radius,
              double ratio) {
    if (!has_points(s, 3)) return;
    const Pt3D x = Unit(s->data.XAxis), y = Unit(s->data.YAxis), z = solidu::UnitZ(s);
    const Pt3D c = Mid(Pt(s, 0), Pt(s, 1));
    const Pt3D half = c - Pt(s, 0);
    const double sx = sign_of(Dot(half, x)), sy = sign_of(Dot(half, y));
    const double up = sign_of(solidu::AbovePlane(s, Pt(s, 2), Pt(s, 0)));
    // Rebuilds the first corner from the centre and the old radius and ratio. Corners (0,0) and
    // (10,6) with old radius 5 and ratio 0.6 give centre (5,3) and p0 (0,0). A new radius 8 and
    // ratio 0.5 put the far corner at (16,8), from which diagonal_radii reads 8 and 0.5 again.
    const Pt3D p0 = c - Times(x, sx * radius0) - Times(y, sy * radius0 * ratio0);
    const Pt3D a = Times(x, sx * 2 * radius), b = Times(y, sy * 2 * radius * ratio);
    s->m_pts[0] = p0;
    s->m_pts[1] = p0 + a + b;
    s->m_pts[2] = s->m_pts[1] + Times(z, up * height);
}

void axis_edit(SolidClass* s, double height) {
    if (has_points(s, 2)) s->m_pts[1] = Pt(s, 0) + with_length(Pt(s, 1) - Pt(s, 0), height);
}

} // namespace

void SOLIDU_EditSphere(SolidClass* s, Pt3D centre, double r) {
    if (!s) return;
    s->data.D1 = r;
    const Pt3D x = Unit(s->data.XAxis), y = Unit(s->data.YAxis), n = solidu::UnitZ(s);
    switch (s->m_flags.subtype) {
    case 100:
        if (has_points(s, 1)) s->m_pts[0] = centre;
        break;
    case 101:
        if (!has_points(s, 2)) break;
        // The direction comes from the old first point, so the second point has to be set before
        // the centre replaces the first.
        s->m_pts[1] = centre + with_length(Pt(s, 1) - Pt(s, 0), r);
        s->m_pts[0] = centre;
        break;
    case 102:
        if (!has_points(s, 2)) break;
        // The points are opposite corners of the square under the sphere, r below its centre.
        // Regenerating subtype 102 does not read them; the radius is D1 alone.
        s->m_pts[0] = centre - Times(x, r) - Times(y, r) - Times(n, r);
        s->m_pts[1] = centre + Times(x, r) + Times(y, r) - Times(n, r);
        break;
    default:
        break;
    }
}

void SOLIDU_EditTorus(SolidClass* s, Pt3D centre, double major, double minor) {
    if (!s) return;
    s->data.D1 = major;
    s->data.D2 = minor;
    const Pt3D x = Unit(s->data.XAxis), y = Unit(s->data.YAxis), n = solidu::UnitZ(s);
    switch (s->m_flags.subtype) {
    case 150:
        if (has_points(s, 1)) s->m_pts[0] = centre;
        break;
    case 151:
        if (!has_points(s, 2)) break;
        s->m_pts[1] = centre + with_length(Pt(s, 1) - Pt(s, 0), major);
        s->m_pts[0] = centre;
        break;
    case 152: {
        if (!has_points(s, 3)) break;
        // These corners read back as the same values: major 4 and minor 2 give side 6 and a height
        // of 4, from which SOLIDU_RegenTorus gets outer 6, minor 2 and major 4.
        const double side = major + minor;
        s->m_pts[0] = centre - Times(x, side) - Times(y, side) - Times(n, minor);
        s->m_pts[1] = centre + Times(x, side) + Times(y, side) - Times(n, minor);
        s->m_pts[2] = centre + Times(x, side) + Times(y, side) + Times(n, minor);
        break;
    }
    default:
        break;
    }
}

void SOLIDU_EditEllipsoid(SolidClass& s, double a1, double a2, double a3, Pt3D const& centre) {
    const Pt3D x = Unit(s.data.XAxis), y = Unit(s.data.YAxis), n = solidu::UnitZ(&s);
    switch (s.m_flags.subtype) {
    case 163:
        if (has_points(&s, 1)) s.m_pts[0] = centre;
        s.data.D1 = a1;
        s.data.D2 = a2;
        s.data.D3 = a3;
        break;
    case 164:
        // D1 is not stored here, because the regeneration takes it from the distance between the
        // two points; D2 and D3 have no point to come from.
        if (has_points(&s, 2)) {
            s.m_pts[1] = centre + with_length(Pt(&s, 1) - Pt(&s, 0), a1);
            s.m_pts[0] = centre;
        }
        s.data.D2 = a2;
        s.data.D3 = a3;
        break;
    case 165:
        // The radii go into the points only, and D1 to D3 follow when the next regeneration halves
        // the box's sides.
        if (!has_points(&s, 3)) break;
        s.m_pts[0] = centre - Times(x, a1) - Times(y, a2) - Times(n, a3);
        s.m_pts[1] = centre + Times(x, a1) + Times(y, a2) - Times(n, a3);
        s.m_pts[2] = centre + Times(x, a1) + Times(y, a2) + Times(n, a3);
        break;
    default:
        break;
    }
}

void SOLIDU_EditPyramid(SolidClass* s, double* v) {
    if (!s || !v) return;
    if (s->m_flags.subtype == kSolidPyramid + 1) axis_edit(s, v[0]);
    // Has to run before the loop below: D2 and D3 must still hold the old radius and ratio that
    // locate the first corner.
    if (s->m_flags.subtype == kSolidPyramid + 2)
        box_edit(s, s->data.D2, s->data.D3, v[0], v[1], v[2]);
    for (int i = 0; i < 4; ++i)
        SOLIDU_Dim(s->data, i) = v[i];
}

void SOLIDU_EditPrism(SolidClass* s, double* v) {
    if (!s || !v) return;
    if (s->m_flags.subtype == kSolidPrism + 1) axis_edit(s, v[0]);
    if (s->m_flags.subtype == kSolidPrism + 2)
        box_edit(s, s->data.D2, s->data.D3, v[0], v[1], v[2]);
    for (int i = 0; i < 3; ++i)
        SOLIDU_Dim(s->data, i) = v[i];
}

void SOLIDU_EditCone(SolidClass* s, double* v) {
    if (!s || !v) return;
    if (s->m_flags.subtype == kSolidCone + 1) axis_edit(s, v[0]);
    // The cone's old radius and ratio are in D1 and D2, so this too comes before the new values
    // are stored.
    if (s->m_flags.subtype == kSolidCone + 2) box_edit(s, s->data.D1, s->data.D2, v[0], v[1], v[2]);
    s->data.D4 = v[0];
    s->data.D1 = v[1];
    s->data.D2 = v[2];
    s->data.D3 = v[3];
}

short SOLIDU_EllipsoidAxesFromPts(const SolidClass* s, Pt3D& x, Pt3D& y, Pt3D& z) {
    if (!s || !has_points(s, 2)) return 0;
    // Without cp, world Z and Y serve. The axes thus depend on cp at the time of the call as well
    // as on the points.
    const Pt3D normal = cp ? cp->CurNormal() : Pt3D(0, 0, 1);
    const Pt3D planeY = cp ? cp->CurYAxis() : Pt3D(0, 1, 0);
    x = Unit(Pt(s, 1) - Pt(s, 0));
    y = normal ^ x;
    // With X along the normal the first product vanishes and the plane's Y steps in: x = (0,0,1)
    // gives y = (1,0,0) and z = (0,1,0).
    if (y.length() < 0.001) y = planeY ^ x;
    y = Unit(y);
    z = Unit(x ^ y);
    return 1;
}

void SOLIDU_RegisterPrimitives() {
    SOLIDU_RegisterRegeneration();
}
