#pragma once
// Sketches built alike in our solver and in libslvs (the outside oracle of the tests and the
// benchmark, never linked into the program): closed chains of lines and arcs whose vertices are
// held by a fixed vertex, a horizontal first edge and distances, arcs by their diameters; rows of
// constrained rectangles; a builder that makes each curve and constraint in both at once, and
// staircases of it.
#include "model/sketchsolver/dcmsolver.h"

#include <cstring> // slvs.h uses memset

#include <slvs.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace dcmtest {

struct Chain {
    std::vector<std::array<double, 2>> v; // vertices; edge i runs from v[i] to v[i+1]
    std::vector<double> bulge;            // per edge: 0 a line, else an arc's centre offset
    struct Dist {
        int i, j;
        double d;
    };
    std::vector<Dist> dists;    // vertex distances
    std::vector<int> diameters; // arc edges held by their diameter
    size_t N() const { return v.size(); }
    std::array<double, 2> Centre(size_t e) const {
        auto const& p = v[e];
        auto const& q = v[(e + 1) % N()];
        const double mx = (p[0] + q[0]) / 2, my = (p[1] + q[1]) / 2;
        const double dx = q[0] - p[0], dy = q[1] - p[1];
        return {mx - dy * bulge[e], my + dx * bulge[e]};
    }
    double Radius(size_t e) const {
        const auto c = Centre(e);
        return std::hypot(v[e][0] - c[0], v[e][1] - c[1]);
    }
};

// A random chain of n edges about the origin, the first edge horizontal and a line; arcs
// elsewhere with probability arcs; all its distances (a fan from vertex 0) and diameters, of
// which drop are left out at random.
inline Chain RandomChain(std::mt19937& rng, int n, double arcs, int drop) {
    std::uniform_real_distribution<double> u(0, 1);
    Chain c;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * (i + 0.3 * u(rng)) / n, r = 3 + 2 * u(rng);
        c.v.push_back({r * std::cos(a), r * std::sin(a)});
    }
    // Turn it so that the first edge is horizontal.
    const double t = -std::atan2(c.v[1][1] - c.v[0][1], c.v[1][0] - c.v[0][0]);
    for (auto& p : c.v)
        p = {p[0] * std::cos(t) - p[1] * std::sin(t), p[0] * std::sin(t) + p[1] * std::cos(t)};
    for (int i = 0; i < n; ++i)
        c.bulge.push_back(i > 0 && u(rng) < arcs ? (u(rng) < 0.5 ? -1 : 1) * (0.3 + u(rng)) : 0);
    std::vector<Chain::Dist> all;
    auto dist = [&](int i, int j) {
        all.push_back({i, j, std::hypot(c.v[i][0] - c.v[j][0], c.v[i][1] - c.v[j][1])});
    };
    for (int i = 0; i < n; ++i)
        dist(i, (i + 1) % n);
    for (int j = 2; j < n - 1; ++j)
        dist(0, j);
    std::vector<int> diams;
    for (int i = 0; i < n; ++i)
        if (c.bulge[i] != 0) diams.push_back(i);
    for (int k = 0; k < drop && !all.empty(); ++k)
        all.erase(all.begin() + long(rng() % all.size()));
    c.dists = all;
    c.diameters = diams;
    return c;
}

// Our system of a chain, its vertices moved by up to jitter; vertex i is the start of curve i.
inline dcm::System OurChain(Chain const& c, double jitter, std::mt19937& rng) {
    std::uniform_real_distribution<double> u(-jitter, jitter);
    Chain k = c;
    for (auto& p : k.v)
        p = {p[0] + u(rng), p[1] + u(rng)};
    k.v[1][1] = k.v[0][1]; // the horizontal edge starts horizontal
    dcm::System s;
    const size_t n = k.N();
    for (size_t e = 0; e < n; ++e) {
        auto const& p = k.v[e];
        auto const& q = k.v[(e + 1) % n];
        if (c.bulge[e] == 0) {
            s.AddLine(p[0], p[1], q[0], q[1]);
        } else {
            const auto m = c.Centre(e);
            s.AddArc(m[0], m[1], c.Radius(e), std::atan2(p[1] - m[1], p[0] - m[0]),
                     std::atan2(q[1] - m[1], q[0] - m[0]));
        }
    }
    auto add = [&](int16_t kind, int a, int b, int32_t ea, int32_t eb, double value) {
        dcm::Constraint x;
        x.kind = kind;
        x.a = a;
        x.b = b;
        x.endA = ea;
        x.endB = eb;
        x.value = value;
        s.Add(x);
    };
    for (size_t e = 0; e < n; ++e)
        add(dcm::kCoincident, int(e), int((e + 1) % n), dcm::kEnd, dcm::kStart, 0);
    add(dcm::kFixed, 0, -1, dcm::kWhole, dcm::kWhole, 0.0);
    add(dcm::kHorizontal, 0, -1, dcm::kWhole, dcm::kWhole, 0);
    for (auto const& d : c.dists)
        add(dcm::kDistance, d.i, d.j, dcm::kStart, dcm::kStart, d.d);
    for (int e : c.diameters)
        add(dcm::kDiameter, e, -1, dcm::kWhole, dcm::kWhole, 2 * c.Radius(size_t(e)));
    return s;
}

// The same sketch in libslvs, solved in group 2 on the XY work plane of group 1.
struct SlvsSketch {
    std::vector<Slvs_Param> params;
    std::vector<Slvs_Entity> entities;
    std::vector<Slvs_Constraint> constraints;
    std::vector<Slvs_hEntity> vertex; // point entity of each vertex (the start of each edge)
    std::vector<Slvs_hEntity> centre; // per edge: an arc's centre point, else 0
    Slvs_hEntity plane = 0, normal = 0;
    Slvs_System sys{};
    std::vector<Slvs_hConstraint> failed;

    Slvs_hParam Param(double value, Slvs_hGroup g = 2) {
        params.push_back(Slvs_MakeParam(Slvs_hParam(params.size() + 1), g, value));
        return params.back().h;
    }
    Slvs_hEntity Entity(Slvs_Entity e) {
        entities.push_back(e);
        return e.h;
    }
    Slvs_hEntity NextEntity() const { return Slvs_hEntity(entities.size() + 1); }
    Slvs_hEntity Point(double x, double y) {
        const Slvs_hParam a = Param(x), b = Param(y);
        return Entity(Slvs_MakePoint2d(NextEntity(), 2, plane, a, b));
    }
    void Constrain(int type, double val, Slvs_hEntity pa, Slvs_hEntity pb, Slvs_hEntity ea,
                   Slvs_hEntity eb) {
        constraints.push_back(Slvs_MakeConstraint(Slvs_hConstraint(constraints.size() + 1), 2, type,
                                                  plane, val, pa, pb, ea, eb));
    }
    SlvsSketch() {
        const Slvs_hParam ox = Param(0, 1), oy = Param(0, 1), oz = Param(0, 1);
        const Slvs_hEntity origin = Entity(Slvs_MakePoint3d(NextEntity(), 1, ox, oy, oz));
        const Slvs_hParam qw = Param(1, 1), qx = Param(0, 1), qy = Param(0, 1), qz = Param(0, 1);
        normal = Entity(Slvs_MakeNormal3d(NextEntity(), 1, qw, qx, qy, qz));
        plane = Entity(Slvs_MakeWorkplane(NextEntity(), 1, origin, normal));
    }
    int Solve() {
        sys.param = params.data();
        sys.params = int(params.size());
        sys.entity = entities.data();
        sys.entities = int(entities.size());
        sys.constraint = constraints.data();
        sys.constraints = int(constraints.size());
        failed.assign(constraints.size() + 1, 0);
        sys.failed = failed.data();
        sys.faileds = int(failed.size());
        sys.calculateFaileds = 0;
        Slvs_Solve(&sys, 2);
        return sys.result;
    }
    // libslvs stops at its own tolerance, which on a long or badly conditioned sketch leaves
    // the points some 1e-9 off; a second solve from its answer finishes to machine precision,
    // as ours does, so that the two can be compared to 1e-9.
    int SolveToPrecision() {
        const int first = Solve();
        return first == SLVS_RESULT_OKAY ? Solve() : first;
    }
    double ParamOf(Slvs_hEntity point, int k) const {
        const Slvs_hParam h = entities[point - 1].param[k];
        return params[h - 1].val;
    }
};

inline void SlvsChain(Chain const& c, double jitter, std::mt19937& rng, SlvsSketch& s) {
    std::uniform_real_distribution<double> u(-jitter, jitter);
    Chain k = c;
    for (auto& p : k.v)
        p = {p[0] + u(rng), p[1] + u(rng)};
    k.v[1][1] = k.v[0][1];
    const size_t n = k.N();
    for (auto const& p : k.v)
        s.vertex.push_back(s.Point(p[0], p[1]));
    s.centre.assign(n, 0);
    std::vector<Slvs_hEntity> edge(n);
    for (size_t e = 0; e < n; ++e) {
        const Slvs_hEntity a = s.vertex[e], b = s.vertex[(e + 1) % n];
        if (c.bulge[e] == 0) {
            edge[e] = s.Entity(Slvs_MakeLineSegment(s.NextEntity(), 2, s.plane, a, b));
            continue;
        }
        // An arc of its own end points, made coincident with the vertices.
        const auto m = c.Centre(e);
        s.centre[e] = s.Point(m[0], m[1]);
        const Slvs_hEntity p = s.Point(k.v[e][0], k.v[e][1]);
        const Slvs_hEntity q = s.Point(k.v[(e + 1) % n][0], k.v[(e + 1) % n][1]);
        // libslvs runs an arc anticlockwise from its start: an arc bulging the other way
        // starts at the far vertex.
        const bool ccw = c.bulge[e] < 0;
        edge[e] = s.Entity(Slvs_MakeArcOfCircle(s.NextEntity(), 2, s.plane, s.normal, s.centre[e],
                                                ccw ? p : q, ccw ? q : p));
        s.Constrain(SLVS_C_POINTS_COINCIDENT, 0, p, a, 0, 0);
        s.Constrain(SLVS_C_POINTS_COINCIDENT, 0, q, b, 0, 0);
    }
    s.Constrain(SLVS_C_WHERE_DRAGGED, 0, s.vertex[0], 0, 0, 0);
    s.Constrain(SLVS_C_HORIZONTAL, 0, 0, 0, edge[0], 0);
    for (auto const& d : c.dists)
        s.Constrain(SLVS_C_PT_PT_DISTANCE, d.d, s.vertex[size_t(d.i)], s.vertex[size_t(d.j)], 0, 0);
    for (int e : c.diameters)
        s.Constrain(SLVS_C_DIAMETER, 2 * c.Radius(size_t(e)), 0, 0, edge[size_t(e)], 0);
}

// One sketch built alike in ours and in libslvs: lines and anticlockwise arcs, each curve with
// points of its own in libslvs, tied by coincident constraints as ours are.
struct Twin {
    dcm::System ours;
    SlvsSketch theirs;
    struct Points {
        Slvs_hEntity start = 0, end = 0, centre = 0, entity = 0;
    };
    std::vector<Points> curves; // by our curve index

    int Line(double x0, double y0, double x1, double y1) {
        Points p;
        p.start = theirs.Point(x0, y0);
        p.end = theirs.Point(x1, y1);
        p.entity = theirs.Entity(
            Slvs_MakeLineSegment(theirs.NextEntity(), 2, theirs.plane, p.start, p.end));
        curves.push_back(p);
        return ours.AddLine(x0, y0, x1, y1);
    }
    // From angle a0 anticlockwise to a1 (radians).
    int Arc(double cx, double cy, double r, double a0, double a1) {
        Points p;
        p.centre = theirs.Point(cx, cy);
        p.start = theirs.Point(cx + r * std::cos(a0), cy + r * std::sin(a0));
        p.end = theirs.Point(cx + r * std::cos(a1), cy + r * std::sin(a1));
        p.entity = theirs.Entity(Slvs_MakeArcOfCircle(theirs.NextEntity(), 2, theirs.plane,
                                                      theirs.normal, p.centre, p.start, p.end));
        curves.push_back(p);
        return ours.AddArc(cx, cy, r, a0, a1);
    }
    Slvs_hEntity PointOf(int curve, int32_t end) const {
        Points const& p = curves[size_t(curve)];
        return end == dcm::kStart ? p.start : end == dcm::kEnd ? p.end : p.centre;
    }
    void Ours(int16_t kind, int a, int b, int32_t ea, int32_t eb, double value) {
        dcm::Constraint c;
        c.kind = kind;
        c.a = a;
        c.b = b;
        c.endA = ea;
        c.endB = eb;
        c.value = value;
        ours.Add(c);
    }
    void Coincident(int a, int32_t ea, int b, int32_t eb) {
        Ours(dcm::kCoincident, a, b, ea, eb, 0);
        theirs.Constrain(SLVS_C_POINTS_COINCIDENT, 0, PointOf(a, ea), PointOf(b, eb), 0, 0);
    }
    // A line tangent to an arc at one of the arc's ends.
    void Tangent(int line, int32_t lineEnd, int arc, int32_t arcEnd) {
        Ours(dcm::kTangent, line, arc, lineEnd, arcEnd, 0);
        theirs.Constrain(SLVS_C_ARC_LINE_TANGENT, 0, 0, 0, curves[size_t(arc)].entity,
                         curves[size_t(line)].entity);
        theirs.constraints.back().other = arcEnd == dcm::kEnd ? 1 : 0;
    }
    // Two arcs tangent where an end of each meets.
    void ArcTangent(int a, int32_t ea, int b, int32_t eb) {
        Ours(dcm::kTangent, a, b, ea, eb, 0);
        theirs.Constrain(SLVS_C_CURVE_CURVE_TANGENT, 0, 0, 0, curves[size_t(a)].entity,
                         curves[size_t(b)].entity);
        theirs.constraints.back().other = ea == dcm::kEnd ? 1 : 0;
        theirs.constraints.back().other2 = eb == dcm::kEnd ? 1 : 0;
    }
    void Horizontal(int line) {
        Ours(dcm::kHorizontal, line, -1, dcm::kWhole, dcm::kWhole, 0);
        theirs.Constrain(SLVS_C_HORIZONTAL, 0, 0, 0, curves[size_t(line)].entity, 0);
    }
    void Vertical(int line) {
        Ours(dcm::kVertical, line, -1, dcm::kWhole, dcm::kWhole, 0);
        theirs.Constrain(SLVS_C_VERTICAL, 0, 0, 0, curves[size_t(line)].entity, 0);
    }
    void Length(int line, double d) {
        Ours(dcm::kDistance, line, -1, dcm::kWhole, dcm::kWhole, d);
        theirs.Constrain(SLVS_C_PT_PT_DISTANCE, d, curves[size_t(line)].start,
                         curves[size_t(line)].end, 0, 0);
    }
    void Diameter(int arc, double d) {
        Ours(dcm::kDiameter, arc, -1, dcm::kWhole, dcm::kWhole, d);
        theirs.Constrain(SLVS_C_DIAMETER, d, 0, 0, curves[size_t(arc)].entity, 0);
    }
    // The angle from line a to line b, anticlockwise (radians).
    void Angle(int a, int b, double radians) {
        Ours(dcm::kAngle, a, b, dcm::kWhole, dcm::kWhole, radians);
        theirs.Constrain(SLVS_C_ANGLE, radians * 180 / M_PI, 0, 0, curves[size_t(a)].entity,
                         curves[size_t(b)].entity);
    }
    void Distance(int a, int32_t ea, int b, int32_t eb, double d) {
        Ours(dcm::kDistance, a, b, ea, eb, d);
        theirs.Constrain(SLVS_C_PT_PT_DISTANCE, d, PointOf(a, ea), PointOf(b, eb), 0, 0);
    }
    // The start of a line held where it is.
    void FixStart(int line) {
        Ours(dcm::kFixed, line, -1, dcm::kWhole, dcm::kWhole, 0.0);
        theirs.Constrain(SLVS_C_WHERE_DRAGGED, 0, curves[size_t(line)].start, 0, 0, 0);
    }
    // The largest difference between the two solutions over every curve's points.
    double Difference() const {
        double worst = 0;
        for (size_t c = 0; c < curves.size(); ++c)
            for (int32_t end : {dcm::kStart, dcm::kEnd, dcm::kCentre}) {
                const Slvs_hEntity h = PointOf(int(c), end);
                if (!h) continue;
                const auto p = ours.PointOf(int(c), end);
                worst = std::max({worst, std::fabs(p[0] - theirs.ParamOf(h, 0)),
                                  std::fabs(p[1] - theirs.ParamOf(h, 1))});
            }
        return worst;
    }
};

// A staircase of n lines from the origin, rising by alternate horizontal and vertical steps
// of lengths 1 + 0.01 i, its first start fixed; each line's ends start a little off. With
// dropEvery, every dropEvery-th line has no length.
inline void Staircase(Twin& t, int n, int dropEvery = 0) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-0.01, 0.01);
    double x = 0, y = 0;
    for (int i = 0; i < n; ++i) {
        const double len = 1 + 0.01 * i;
        const double nx = i % 2 == 0 ? x + len : x, ny = i % 2 == 0 ? y : y + len;
        t.Line(x + (i ? u(rng) : 0), y + (i ? u(rng) : 0), nx + u(rng), ny + u(rng));
        x = nx;
        y = ny;
    }
    t.FixStart(0);
    for (int i = 0; i < n; ++i) {
        if (i > 0) t.Coincident(i - 1, dcm::kEnd, i, dcm::kStart);
        if (i % 2 == 0)
            t.Horizontal(i);
        else
            t.Vertical(i);
        if (!dropEvery || i % dropEvery != dropEvery - 1) t.Length(i, 1 + 0.01 * i);
    }
}

} // namespace dcmtest
