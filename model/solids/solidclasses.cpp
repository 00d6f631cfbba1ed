// Constructors and accessors of the sphere, torus, pyramid and slab solids.

#include <cmath>
#include <initializer_list>
#include <vector>

#include "foundation/geometry/geomu.h"
#include "model/solids/pyramid.h"
#include "model/solids/slab.h"
#include "model/solids/solidu_data.h"
#include "model/solids/solidu_primitive.h"
#include "model/solids/sphere.h"
#include "model/solids/torus.h"

namespace {

// Builds spheres, tori, pyramids and slabs from their defining data and reads sphere and torus
// values back. The primitive constructors share one order: registration, subtype, defining points,
// then dimensions and axes in data, with Regen last so that it meets finished values. The subtype
// says how points and dimensions combine; subtype 100, for example, has one centre point and its
// radius in D1. A slab follows the same order but can stop before Regen when its profile is
// unusable.
void init(SolidClass* s, unsigned char subtype, std::initializer_list<Pt3D> pts) {
    SOLIDU_RegisterPrimitives();
    s->m_flags.SetSubType(subtype);
    s->AssignPts(pts.size() ? pts.begin() : nullptr, static_cast<long>(pts.size()));
}

// p + height along the unit normal of the two axes.
Pt3D raised(Pt3D const& p, Pt3D const& x, Pt3D const& y, double height) {
    // Normalising makes height a true distance whatever the lengths of the axes: x = (2,0,0), y =
    // (0,3,0) and height 0.5 give (0,0,6), then (0,0,1), so p rises by 0.5. Swapping the axes
    // moves it the other way.
    Pt3D n = x ^ y;
    n.normalize();
    return p + solidu::Times(n, height);
}

} // namespace

// ---- sphere

SphereClass::SphereClass() {
    init(this, 100, {Pt3D()});
    data.D1 = 0.5;
    Regen();
}

SphereClass::SphereClass(unsigned char mode) {
    // Mode 100 needs a centre and D1. The other modes get a second point 0.5 from the first and
    // leave D1 alone.
    if (mode == 100) {
        init(this, 100, {Pt3D()});
        data.D1 = 0.5;
    } else {
        init(this, mode, {Pt3D(), Pt3D(0.5, 0, 0)});
    }
    Regen();
}

SphereClass::SphereClass(Pt3D centre, double radius) {
    init(this, 100, {centre});
    data.D1 = radius;
    Regen();
}

SphereClass::SphereClass(Pt3D centre, double dx, double dy, double dz) {
    // The offset is relative: centre (1,1,1) with (0,2,0) stores (1,1,1) and (1,3,1).
    init(this, 101, {centre, centre + Pt3D(dx, dy, dz)});
    Regen();
}

SphereClass::SphereClass(Pt3D p0, Pt3D p1) {
    init(this, 102, {p0, p1});
    Regen();
}

short SphereClass::CenterRadius(Pt3D& centre, double& radius) const {
    return SOLIDU_SphereOf(this, &radius, &centre);
}

double SphereClass::Radius() const {
    Pt3D c;
    double r = 0;
    // A zero radius also stands for a failed read; call CenterRadius where the two must be told
    // apart.
    return CenterRadius(c, r) ? r : 0.0;
}

Pt3D SphereClass::Center() const {
    Pt3D c;
    double r = 0;
    return CenterRadius(c, r) ? c : Pt3D();
}

// ---- torus

TorusClass::TorusClass() {
    init(this, 150, {Pt3D()});
    data.D1 = 0.5;
    data.D2 = 0.125;
    Regen();
}

TorusClass::TorusClass(unsigned char mode) {
    if (mode == 150)
        init(this, mode, {Pt3D()});
    else if (mode == 151)
        init(this, mode, {Pt3D(), Pt3D(0.5, 0, 0)});
    else if (mode == 152)
        init(this, mode, {Pt3D(), Pt3D(1, 1, 0), Pt3D(1, 1, 0.5)});
    else
        init(this, mode, {});
    // Set for every mode, even one that got no points. The ratio of 4 to 1 is the one the offset
    // constructor uses.
    data.D1 = 0.5;
    data.D2 = 0.125;
    Regen();
}

TorusClass::TorusClass(Pt3D centre, double major, double minor) {
    init(this, 150, {centre});
    data.D1 = major;
    data.D2 = minor;
    Regen();
}

TorusClass::TorusClass(Pt3D centre, double dx, double dy, double dz) {
    const Pt3D d(dx, dy, dz);
    init(this, 151, {centre, centre + d});
    // The offset's length is the major radius: (3,4,0) gives D1 = 5 and D2 = 1.25.
    data.D1 = d.length();
    data.D2 = data.D1 / 4;
    Regen();
}

TorusClass::TorusClass(Pt3D const& p0, Pt3D const& p1, double height, Pt3D const& xAxis,
                       Pt3D const& yAxis) {
    init(this, 152, {p0, p1, raised(p1, xAxis, yAxis, height)});
    data.XAxis = xAxis;
    data.YAxis = yAxis;
    // Both radii come from height alone: 0.5 gives 2 and 0.5. The distance from p0 to p1 plays no
    // part here.
    data.D1 = 4 * height;
    data.D2 = height;
    Regen();
}

Pt3D TorusClass::CenterPoint() const {
    return SOLIDU_TorusCenter(this);
}

Pt3D TorusClass::UpVec() const {
    return ZAxis();
}

short TorusClass::CenterRadii(Pt3D& centre, double& major, double& minor) const {
    const unsigned char sub = m_flags.subtype;
    // Any other subtype returns 0 and leaves the three outputs untouched.
    if (sub < 150 || sub > 152) return 0;
    centre = CenterPoint();
    major = data.D1;
    minor = data.D2;
    return 1;
}

// ---- pyramid

namespace {
// Height comes before radius here, the reverse of the constructor that takes both; swapped
// arguments would compile unnoticed.
void pyramid_values(SolidClass* s, short sides, double height, double radius) {
    s->data.S1 = sides;
    s->data.D1 = height;
    s->data.D2 = radius;
    s->data.D3 = 1;
    s->data.D4 = 0;
}
} // namespace

PyramidClass::PyramidClass() {
    init(this, 130, {Pt3D()});
    pyramid_values(this, 6, 1, 1);
    Regen();
}

PyramidClass::PyramidClass(unsigned char mode) {
    const Pt3D all[3] = {Pt3D(0, 0, 0), Pt3D(0.5, 0.5, 0), Pt3D(0, 0, 0.5)};
    SOLIDU_RegisterPrimitives();
    m_flags.SetSubType(mode);
    // The modes share one array and take its first one, two or three points.
    AssignPts(all, mode == 130 ? 1 : mode == 131 ? 2 : 3);
    pyramid_values(this, 6, 1, 1);
    Regen();
}

PyramidClass::PyramidClass(Pt3D centre, double radius, double height, short sides) {
    init(this, 130, {centre});
    pyramid_values(this, sides, height, radius);
    Regen();
}

PyramidClass::PyramidClass(Pt3D const& p0, Pt3D const& p1, double radius, short sides) {
    init(this, 131, {p0, p1});
    // The height is the distance between the points: (0,0,0) and (0,0,3) give 3.
    pyramid_values(this, sides, (p1 - p0).length(), radius);
    Regen();
}

PyramidClass::PyramidClass(Pt3D const& p0, Pt3D const& p1, double height, Pt3D const& xAxis,
                           Pt3D const& yAxis, short sides) {
    init(this, 132, {p0, p1, raised(p1, xAxis, yAxis, height)});
    data.XAxis = xAxis;
    data.YAxis = yAxis;
    // No radius is passed in, so the D2 already in data is written back unchanged.
    pyramid_values(this, sides, height, data.D2);
    Regen();
}

// ---- slab

SlabClass::SlabClass() {
    SOLIDU_RegisterPrimitives();
    m_flags.SetSubType(110);
}

SlabClass::SlabClass(long count, Pt3D* points, double thickness, double draft) {
    SOLIDU_RegisterPrimitives();
    m_flags.SetSubType(110);
    // Subtype and registration are already done, so rejected input leaves the same pointless,
    // unregenerated slab as the default constructor.
    if (count <= 2 || !points) return;
    Pt3D normal;
    if (!GEOMU_NormFromPts(points, count, &normal)) return;
    std::vector<Pt3D> profile(points, points + count);
    // The profile is closed: its first point ends it when the last is not already there.
    if ((profile.front() - profile.back()).length() > 0.001) profile.push_back(profile.front());
    // The closing point counts: four distinct corners are stored as five points. The caller's
    // array is not changed.
    AssignPts(profile.data(), static_cast<long>(profile.size()));
    normal.normalize();
    // YAxis holds the reversed unit normal of the profile: a normal of (0,0,1) is stored as
    // (0,0,-1).
    data.YAxis = Pt3D(-normal.x, -normal.y, -normal.z);
    data.D1 = thickness;
    data.D2 = draft;
    Regen();
}
