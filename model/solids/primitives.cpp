// Constructors and accessors of the block, cylinder, cone, ellipsoid and prism solids.

#include "model/solids/primitives.h"

#include <initializer_list>

#include "model/solids/solidsubtypes.h"
#include "model/solids/solidu_data.h"
#include "model/solids/solidu_primitive.h"

namespace {

// Stores the subtype, points and parameter values of a new primitive.
void init(SolidClass* s, unsigned char subtype, std::initializer_list<Pt3D> pts,
          std::initializer_list<double> params) {
    // Each constructor in this file makes this call before its `Regen`, either here or directly.
    // Keep that order in a new one.
    SOLIDU_RegisterPrimitives();
    s->m_flags.SetSubType(subtype);
    s->AssignPts(pts.begin(), static_cast<long>(pts.size()));
    int i = 0;
    // Values go in by position, so the order inside each constructor's braces matters. Dimensions
    // past the end of the list keep what they had.
    for (double v : params)
        SOLIDU_Dim(s->data, i++) = v;
}

// The first one, two or three of the placeholder points by input mode.
void placeholder_points(SolidClass* s, unsigned char subtype, unsigned char first, Pt3D a, Pt3D b,
                        Pt3D c) {
    const Pt3D all[3] = {a, b, c};
    // Anything other than `first` or `first + 1` counts as the diagonal mode. With `first` 120,
    // subtype 121 stores two points, and 122 stores three.
    const long n = subtype == first ? 1 : subtype == first + 1 ? 2 : 3;
    s->m_flags.SetSubType(subtype);
    s->AssignPts(all, n);
}

Pt3D raised(Pt3D const& p, Pt3D const& x, Pt3D const& y, double height) {
    // The offset follows the cross product, so `height` is a true distance only for perpendicular
    // unit axes. With x (1, 0, 0), y (0, 1, 0) and height 2 the point moves by (0, 0, 2); swapping
    // the axes moves it the other way.
    return p + (x ^ y) * height;
}

void set_axes(SolidClass* s, Pt3D const& x, Pt3D const& y) {
    s->data.XAxis = x;
    s->data.YAxis = y;
}

double ratio_of(double radius, double second) {
    // A zero radius gives the ratio 1 instead of a division by zero. Radius 2 with second radius 1
    // gives 0.5.
    return radius == 0 ? 1.0 : second / radius;
}

// The base and top centres that the cylinder and the cone share.
Pt3D base_centre(const SolidClass* s, unsigned char first) {
    const int mode = s->m_flags.subtype - first;
    if (mode == 0 || mode == 1) return solidu::Pt(s, 0);
    // In the diagonal mode the two stored points are opposite corners of the base, so the centre
    // lies halfway between them.
    if (mode == 2) return solidu::Mid(solidu::Pt(s, 0), solidu::Pt(s, 1));
    return Pt3D();
}
Pt3D top_centre(const SolidClass* s, unsigned char first) {
    const int mode = s->m_flags.subtype - first;
    if (mode == 1) return solidu::Pt(s, 1);
    // Only the two-point mode stores the top centre; the others climb from the base by the height
    // in `D4`. For subtype 142 with corners (0, 0, 0) and (2, 2, 0), height 3 and Z axis (0, 0,
    // 1), the base centre is (1, 1, 0) and the top centre (1, 1, 3).
    if (mode == 0 || mode == 2) return base_centre(s, first) + s->ZAxis() * s->data.D4;
    return Pt3D();
}

} // namespace

BlockClass::BlockClass(unsigned char subtype) {
    SOLIDU_RegisterPrimitives();
    placeholder_points(this, subtype, 120, Pt3D(0, 0, 0), Pt3D(0.5, 0, 0), Pt3D(0, 0, 0.5));
    data.D1 = data.D2 = data.D3 = 0.5;
    Regen();
}

BlockClass::BlockClass(Pt3D const& base, double length, double width, double height) {
    init(this, 120, {base}, {length, width, height});
    Regen();
}

BlockClass::BlockClass(Pt3D const& first, Pt3D const& second, double length, double width) {
    // The height is not passed in: it is the distance between the two points, so (0, 0, 0) and (0,
    // 0, 4) give 4.
    init(this, 121, {first, second}, {length, width, (second - first).length()});
    Regen();
}

BlockClass::BlockClass(Pt3D const& corner, Pt3D const& opposite, double height, Pt3D const& xAxis,
                       Pt3D const& yAxis) {
    // This mode is given no length or width, so both go in as 0; the two corners and the axes hold
    // the base size.
    init(this, 122, {corner, opposite, raised(opposite, xAxis, yAxis, height)}, {0, 0, height});
    // Replaces the work-plane axes that the `SolidClass` constructor stored. It has to precede
    // `Regen`, which builds from the stored axes.
    set_axes(this, xAxis, yAxis);
    Regen();
}

CylinderClass::CylinderClass() {
    init(this, 140, {Pt3D()}, {1, 1, 1, 1});
    Regen();
}

CylinderClass::CylinderClass(unsigned char subtype) {
    SOLIDU_RegisterPrimitives();
    placeholder_points(this, subtype, 140, Pt3D(0, 0, 0), Pt3D(0.5, 0.5, 0), Pt3D(0, 0, 0.5));
    // Fixed axes, so this placeholder does not depend on the current work plane.
    set_axes(this, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    data.D1 = 0.5;
    data.D2 = 1;
    data.D3 = 0.5;
    data.D4 = 0.5;
    Regen();
}

CylinderClass::CylinderClass(Pt3D base, double radius, double topRadius, double height) {
    // The second value is the ratio of the Y radius to the X radius; 1 makes the section circular.
    // The top radius is a length, not a ratio.
    init(this, 140, {base}, {radius, 1, topRadius, height});
    Regen();
}

CylinderClass::CylinderClass(Pt3D const& base, Pt3D const& top, double radius, double topRadius) {
    init(this, 141, {base, top}, {radius, 1, topRadius, (top - base).length()});
    Regen();
}

CylinderClass::CylinderClass(Pt3D const& corner, Pt3D const& opposite, double height,
                             Pt3D const& xAxis, Pt3D const& yAxis) {
    init(this, 142, {corner, opposite, raised(opposite, xAxis, yAxis, height)}, {0, 1, 0, height});
    set_axes(this, xAxis, yAxis);
    Regen();
}

Pt3D CylinderClass::BaseCenterPoint() const {
    return base_centre(this, 140);
}
Pt3D CylinderClass::TopCenterPoint() const {
    return top_centre(this, 140);
}

ConeClass::ConeClass() {
    init(this, 160, {Pt3D()}, {1, 1, 1, 1});
    Regen();
}

ConeClass::ConeClass(unsigned char subtype) {
    SOLIDU_RegisterPrimitives();
    placeholder_points(this, subtype, 160, Pt3D(0, 0, 0), Pt3D(0.5, 0.5, 0), Pt3D(0, 0, 0.5));
    set_axes(this, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    data.D1 = 0.5;
    data.D2 = 1;
    // A top radius of 0 brings the cone to a point.
    data.D3 = 0;
    data.D4 = 0.5;
    Regen();
}

ConeClass::ConeClass(Pt3D base, double radius, double height) {
    init(this, 160, {base}, {radius, 1, 0, height});
    Regen();
}

ConeClass::ConeClass(Pt3D const& base, Pt3D const& top, double radius) {
    // The height goes in as 0 here. `TopCenterPoint` reads the second stored point in this mode
    // and does not use `D4`.
    init(this, 161, {base, top}, {radius, 1, 0, 0});
    Regen();
}

ConeClass::ConeClass(Pt3D const& corner, Pt3D const& opposite, double height, Pt3D const& xAxis,
                     Pt3D const& yAxis) {
    init(this, 162, {corner, opposite, raised(opposite, xAxis, yAxis, height)}, {0, 1, 0, height});
    set_axes(this, xAxis, yAxis);
    Regen();
}

Pt3D ConeClass::BaseCenterPoint() const {
    return base_centre(this, 160);
}
Pt3D ConeClass::TopCenterPoint() const {
    return top_centre(this, 160);
}

EllipsoidClass::EllipsoidClass() {
    init(this, 163, {Pt3D()}, {1, 1, 1});
    Regen();
}

EllipsoidClass::EllipsoidClass(unsigned char subtype) {
    if (subtype == kSolidEllipsoid + 1) {
        init(this, kSolidEllipsoid + 1, {Pt3D(0, 0, 0), Pt3D(0, 0, 1)}, {1, 1, 1});
    } else if (subtype == kSolidEllipsoid + 2) {
        init(this, kSolidEllipsoid + 2, {Pt3D(0, 0, 0), Pt3D(1, 1, 0), Pt3D(1, 1, 1)}, {1, 1, 1});
    } else {
        // Any other subtype is stored as it was given, with a single point.
        init(this, subtype, {Pt3D()}, {1, 1, 1});
    }
    Regen();
}

EllipsoidClass::EllipsoidClass(Pt3D centre, double a, double b, double c) {
    init(this, 163, {centre}, {a > 0 ? a : 1, b > 0 ? b : 1, c > 0 ? c : 1});
    Regen();
}

EllipsoidClass::EllipsoidClass(double dx, double dy, double dz, Pt3D centre, double b, double c) {
    const Pt3D d(dx, dy, dz);
    // The first radius is the length of the vector, and its tip becomes the second point: (3, 4,
    // 0) gives radius 5.
    init(this, 164, {centre, centre + d}, {d.length(), b, c});
    // Needs the points that `init` has just stored, and must run before `Regen` so that the body
    // is built along the new axes.
    SetAxesFromPts();
    Regen();
}

EllipsoidClass::EllipsoidClass(Pt3D corner, Pt3D opposite, Pt3D height, Pt3D* axes) {
    init(this, 165, {corner, opposite, height}, {1, 1, 1});
    SetAxis(axes);
    Regen();
}

short EllipsoidClass::CalcAxesFromPts(Pt3D& x, Pt3D& y, Pt3D& z) {
    return SOLIDU_EllipsoidAxesFromPts(this, x, y, z);
}

short EllipsoidClass::SetAxesFromPts() {
    Pt3D axes[3];
    const short ok = CalcAxesFromPts(axes[0], axes[1], axes[2]);
    // Without points the axes stay as they were and the caller gets 0.
    if (ok) SetAxis(axes);
    return ok;
}

Pt3D EllipsoidClass::Center() const {
    return SOLIDU_EllipsoidCenter(this);
}

PrismClass::PrismClass() {
    init(this, 135, {Pt3D()}, {1, 1, 1});
    // The number of sides is not among the values `init` takes, so it is set separately, before
    // `Regen` uses it.
    data.S1 = 6;
    Regen();
}

PrismClass::PrismClass(unsigned char subtype) {
    SOLIDU_RegisterPrimitives();
    placeholder_points(this, subtype, 135, Pt3D(0, 0, 0), Pt3D(0.5, 0.5, 0), Pt3D(0, 0, 0.5));
    data.D1 = data.D2 = data.D3 = 1;
    data.S1 = 6;
    Regen();
}

PrismClass::PrismClass(Pt3D base, double radius, double secondRadius, double height, short sides) {
    // The order differs from the cylinder's: height first, then the radius, then the second radius
    // as a ratio of the first. Radii 2 and 3 store 2 and 1.5.
    init(this, 135, {base}, {height, radius, ratio_of(radius, secondRadius)});
    data.S1 = sides;
    Regen();
}

PrismClass::PrismClass(Pt3D const& base, Pt3D const& top, double radius, double secondRadius,
                       short sides) {
    init(this, 136, {base, top}, {(top - base).length(), radius, ratio_of(radius, secondRadius)});
    data.S1 = sides;
    Regen();
}

PrismClass::PrismClass(Pt3D const& corner, Pt3D const& opposite, double height, Pt3D const& xAxis,
                       Pt3D const& yAxis, short sides) {
    init(this, 137, {corner, opposite, raised(opposite, xAxis, yAxis, height)}, {height, 1, 1});
    set_axes(this, xAxis, yAxis);
    data.S1 = sides;
    Regen();
}
