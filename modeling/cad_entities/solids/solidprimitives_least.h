/*
 * Builds sphere, torus, pyramid and slab solids that are complete when their constructor returns.
 * The shared Init fills the regeneration table and stores subtype and points, the constructor then
 * writes its sizes and axes into data, and Regen comes last because it works from both. The
 * subtype doubles as the input mode, so it decides how many points are stored and what they mean.
 * The classes add no fields of their own; the inherited points and data carry the whole
 * definition.
 */
#pragma once
// LEAST FORM of the sphere, torus, pyramid and slab solids, until the primitive classes are built:
// the constructors the sphere, torus, pyramid and slab tools call, each storing the subtype,
// points and values its regeneration reads and regenerating once.

#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solidu_primitive.h"
#include "modeling/math/geomu.h"

#include <vector>

namespace solidprimitives_least {
// Registration comes first so that the table is filled before the constructor's Regen; repeated
// calls cost nothing. With no points AssignPts is skipped, since there is no array to hand over.
inline void Init(SolidClass* s, unsigned char subtype, std::vector<Pt3D> const& pts) {
    SOLIDU_RegisterPrimitives();
    s->m_flags.SetSubType(subtype);
    if (!pts.empty()) s->AssignPts(pts.data(), static_cast<long>(pts.size()));
}
// The unit normal of the plane of x and y. The order matters: (1,0,0) and (0,1,0) give (0,0,1),
// swapped they give (0,0,-1).
inline Pt3D Up(Pt3D const& x, Pt3D const& y) {
    Pt3D n = x ^ y;
    n.normalize();
    return n;
}
} // namespace solidprimitives_least

class SphereClass : public SolidClass {
public:
    explicit SphereClass(unsigned char mode) {
        using namespace solidprimitives_least;
        // Mode 100 has only a centre, so its radius must come from D1; the other modes carry a
        // second point, half a unit along x, instead of a stored radius.
        if (mode == 100) {
            Init(this, mode, {Pt3D()});
            data.D1 = 0.5;
        } else {
            Init(this, mode, {Pt3D(), Pt3D(0.5, 0, 0)});
        }
        Regen();
    }
    SphereClass(Pt3D centre, double radius) {
        solidprimitives_least::Init(this, 100, {centre});
        data.D1 = radius;
        Regen();
    }
    // dx, dy and dz are an offset from the centre, not a position: centre (1,0,0) with offset
    // (2,0,0) stores (1,0,0) and (3,0,0).
    SphereClass(Pt3D centre, double dx, double dy, double dz) {
        solidprimitives_least::Init(this, 101, {centre, centre + Pt3D(dx, dy, dz)});
        Regen();
    }
    SphereClass(Pt3D p0, Pt3D p1) {
        solidprimitives_least::Init(this, 102, {p0, p1});
        Regen();
    }
};

class TorusClass : public SolidClass {
public:
    explicit TorusClass(unsigned char mode) {
        using namespace solidprimitives_least;
        if (mode == 150)
            Init(this, mode, {Pt3D()});
        else if (mode == 151)
            Init(this, mode, {Pt3D(), Pt3D(0.5, 0, 0)});
        else if (mode == 152)
            Init(this, mode, {Pt3D(), Pt3D(1, 1, 0), Pt3D(1, 1, 0.5)});
        else
            Init(this, mode, {});
        // These sizes go in whatever the mode, even one that stored no points; the minor radius is
        // a quarter of the major.
        data.D1 = 0.5;
        data.D2 = 0.125;
        Regen();
    }
    TorusClass(Pt3D centre, double major, double minor) {
        solidprimitives_least::Init(this, 150, {centre});
        data.D1 = major;
        data.D2 = minor;
        Regen();
    }
    TorusClass(Pt3D centre, double dx, double dy, double dz) {
        const Pt3D d(dx, dy, dz);
        solidprimitives_least::Init(this, 151, {centre, centre + d});
        // The offset's length is the major radius and a quarter of it the minor: (3,4,0) gives 5
        // and 1.25.
        data.D1 = d.length();
        data.D2 = data.D1 / 4;
        Regen();
    }
    TorusClass(Pt3D const& p0, Pt3D const& p1, double height, Pt3D const& xAxis,
               Pt3D const& yAxis) {
        // The third point stands above p1 along the normal of the two axes, so a negative height
        // puts it on the other side.
        solidprimitives_least::Init(
            this, 152, {p0, p1, p1 + solidprimitives_least::Up(xAxis, yAxis) * height});
        data.XAxis = xAxis;
        data.YAxis = yAxis;
        // The same 4 to 1 proportion, led by the height: 0.5 gives D1 = 2 and D2 = 0.5.
        data.D1 = 4 * height;
        data.D2 = height;
        Regen();
    }
};

class PyramidClass : public SolidClass {
public:
    explicit PyramidClass(unsigned char mode) {
        using namespace solidprimitives_least;
        const std::vector<Pt3D> all = {Pt3D(), Pt3D(0.5, 0.5, 0), Pt3D(0, 0, 0.5)};
        // Each mode takes a prefix of the same list: 130 the centre, 131 two points, any other
        // mode all three.
        const size_t n = mode == 130 ? 1 : mode == 131 ? 2 : 3;
        Init(this, mode, std::vector<Pt3D>(all.begin(), all.begin() + long(n)));
        Defaults(6, 1, 1);
        Regen();
    }
    PyramidClass(Pt3D centre, double radius, double height, short sides) {
        solidprimitives_least::Init(this, 130, {centre});
        Defaults(sides, height, radius);
        Regen();
    }
    PyramidClass(Pt3D const& p0, Pt3D const& p1, double radius, short sides) {
        solidprimitives_least::Init(this, 131, {p0, p1});
        // The height is the distance between the points: (0,0,0) and (0,0,3) give 3.
        Defaults(sides, (p1 - p0).length(), radius);
        Regen();
    }
    PyramidClass(Pt3D const& p0, Pt3D const& p1, double height, Pt3D const& xAxis,
                 Pt3D const& yAxis, short sides) {
        solidprimitives_least::Init(
            this, 132, {p0, p1, p1 + solidprimitives_least::Up(xAxis, yAxis) * height});
        data.XAxis = xAxis;
        data.YAxis = yAxis;
        // No radius is passed in this form, so D2 is handed back to itself and stays as it was.
        Defaults(sides, height, data.D2);
        Regen();
    }

private:
    void Defaults(short sides, double height, double radius) {
        data.S1 = sides;
        data.D1 = height;
        data.D2 = radius;
        data.D3 = 1;
        data.D4 = 0;
    }
};

class SlabClass : public SolidClass {
public:
    // A closed profile swept along the opposite of its normal; fewer than three points or
    // points on one line leave the slab without points and unregenerated.
    SlabClass(long count, Pt3D* points, double thickness, double draft) {
        solidprimitives_least::Init(this, 110, {});
        Pt3D normal;
        if (count <= 2 || !points || !GEOMU_NormFromPts(points, count, &normal)) return;
        // The points are copied because the profile may grow by one; the caller's array stays
        // untouched.
        std::vector<Pt3D> profile(points, points + count);
        // Closes an open profile by repeating its first point: four corners of a square become
        // five points. Ends within 0.001 of each other already count as closed.
        if ((profile.front() - profile.back()).length() > 0.001) profile.push_back(profile.front());
        AssignPts(profile.data(), static_cast<long>(profile.size()));
        // The sweep direction: a normal of (0,0,1) is stored as (0,0,-1).
        data.YAxis = normal.neg();
        data.D1 = thickness;
        data.D2 = draft;
        Regen();
    }
};
