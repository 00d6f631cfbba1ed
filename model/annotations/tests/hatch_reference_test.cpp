// Our scan lines against an independent hatcher (python3-ezdxf) on the same polygons.
#include "model/annotations/hatch.h"

#include "model/annotations/poly.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Polygon = std::vector<Pt3D>; // closed: the last point repeats the first
using Segment = std::array<double, 4>;

// Built on the source directory given at compile time, so the script is found from whatever
// directory the test runs in.
const std::string kScript =
    std::string(QM_SOURCE_DIR) + "/model/annotations/tests/hatch_reference.py";

// The first interpreter that has ezdxf's hatching; empty when none has.
std::string ReferencePython() {
    // Each candidate is tried by importing the module in a real process, with its output thrown
    // away; exit status 0 means it can be used. The system's interpreter is tried before the one
    // on the search path.
    for (const char* python : {"/usr/bin/python3", "python3"}) {
        const std::string probe =
            std::string(python) + " -c 'import ezdxf.render.hatching' >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0) return python;
    }
    return {};
}

// With positive radii the points run counterclockwise, n of them plus a closing one: n = 64 gives
// 65 points. The last is a copy of the first rather than a point computed for i = n, which
// rounding could leave slightly off.
Polygon Ring(double cx, double cy, double rx, double ry, int n, double phase) {
    Polygon p;
    for (int i = 0; i < n; ++i) {
        const double a = phase + 2 * M_PI * i / n;
        p.emplace_back(cx + rx * std::cos(a), cy + ry * std::sin(a), 0);
    }
    p.push_back(p.front());
    return p;
}

Polygon Closed(std::vector<Pt3D> pts) {
    pts.push_back(pts.front());
    return pts;
}

// The two hatchers may run along a line in opposite directions, so the end with the smaller x, or
// at equal x the smaller y, goes first: (2, 0) to (1, 5) becomes (1, 5) to (2, 0).
Segment Ordered(double x1, double y1, double x2, double y2) {
    if (x2 < x1 || (x2 == x1 && y2 < y1)) return {x2, y2, x1, y1};
    return {x1, y1, x2, y2};
}

// By start rounded to 1e-6, so that last-digit differences cannot reorder the two lists.
std::vector<Segment> Sorted(std::vector<Segment> s) {
    // Only the start takes part in the order: x = 0.1234567 gives the key 123457. The coordinates
    // themselves are not rounded, so the later comparison still sees every digit.
    auto key = [](Segment const& a) {
        return std::array<double, 2>{std::round(a[0] * 1e6), std::round(a[1] * 1e6)};
    };
    std::sort(s.begin(), s.end(),
              [&](Segment const& a, Segment const& b) { return key(a) < key(b); });
    return s;
}

// Runs the polygons through one solid layer of the given angle and spacing. The curve list holds
// plain pointers, so owned must keep the polygons alive until the points are computed.
std::vector<Segment> Ours(std::vector<Polygon> const& polygons, double angle, double spacing) {
    std::vector<std::unique_ptr<PolyClass>> owned;
    std::vector<EntData*> curves;
    for (Polygon const& p : polygons) {
        auto e = std::make_unique<PolyClass>();
        e->m_flags.SetSubType(POLY_ARBITRARY);
        e->AssignPts(p.data(), long(p.size()));
        e->Regen();
        curves.push_back(e.get());
        owned.push_back(std::move(e));
    }
    HatchClass::HatchStruct h;
    HatchLayer l;
    l.LayerRotation = angle;
    l.LayerHeight = spacing;
    h.layers.push_back(l);
    std::vector<Pt3D> pts;
    h.CalcHatchSegPts(curves, pts);
    std::vector<Segment> out;
    // The points come in pairs, one pair for each piece of line; the bound i + 1 also copes with
    // an empty result.
    for (size_t i = 0; i + 1 < pts.size(); i += 2)
        out.push_back(Ordered(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y));
    return Sorted(out);
}

std::vector<Segment> Reference(std::string const& python, std::vector<Polygon> const& polygons,
                               double angle, double spacing) {
    // The process number in the name keeps test runs going on at the same time from overwriting
    // each other's files.
    const std::string base = ::testing::TempDir() + "hatchref-" + std::to_string(getpid());
    {
        // The stream lives in a block of its own so that it is closed, and its contents written
        // out, before the script reads the file.
        std::ofstream in(base + ".in");
        // 17 significant digits bring a double back exactly, so both hatchers work on the same
        // corners.
        in.precision(17);
        in << angle << ' ' << spacing << '\n';
        for (Polygon const& p : polygons) {
            in << p.size() << '\n';
            for (Pt3D const& q : p)
                in << q.x << ' ' << q.y << '\n';
        }
    }
    const std::string cmd = python + " " + kScript + " " + base + ".in > " + base + ".out";
    // An ASSERT cannot be used in a function that returns a value. After a failure the files are
    // still removed, and the caller's check on the number of segments stops the case.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::vector<Segment> out;
    std::ifstream res(base + ".out");
    double a, b, c, d;
    while (res >> a >> b >> c >> d)
        out.push_back(Ordered(a, b, c, d));
    std::remove((base + ".in").c_str());
    std::remove((base + ".out").c_str());
    return Sorted(out);
}

// The smallest distance of a vertex from a hatch line: the comparison only holds for polygons
// whose corners lie off the lines (on a corner each hatcher has its own rule).
double ClearanceFromLines(std::vector<Polygon> const& polygons, double angle, double spacing) {
    // Measures along the direction across the lines, where they lie at whole multiples of the
    // spacing. At angle 0 that direction is y: with spacing 0.3 a corner at y = 0.32 gives d =
    // 1.067 and a distance of 0.02.
    const double a = (angle + 90) * M_PI / 180;
    // A corner is at most half a spacing from the nearest line, so starting at a whole spacing
    // never hides a result.
    double least = spacing;
    for (Polygon const& p : polygons)
        for (Pt3D const& q : p) {
            const double d = (q.x * std::cos(a) + q.y * std::sin(a)) / spacing;
            least = std::min(least, std::fabs(d - std::round(d)) * spacing);
        }
    return least;
}

TEST(HatchReference, SolidLinesOnPolygonsWithIslandsMatchAnIndependentHatcher) {
    const std::string python = ReferencePython();
    if (python.empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
    struct Case {
        const char* name;
        std::vector<Polygon> polygons;
        double angle, spacing;
    };
    const Case cases[] = {
        {"square with a square island at 45 degrees",
         {Closed({{0.05, 0.03, 0}, {4.05, 0.03, 0}, {4.05, 4.03, 0}, {0.05, 4.03, 0}}),
          Closed({{1.13, 1.17, 0}, {2.13, 1.17, 0}, {2.13, 2.17, 0}, {1.13, 2.17, 0}})},
         45,
         0.3},
        {"square with two ring islands, one drawn the other way round",
         {Closed({{-5.01, -4.98, 0}, {5.02, -4.98, 0}, {5.02, 5.03, 0}, {-5.01, 5.03, 0}}),
          Ring(-2.1, 0.3, 1.7, 1.2, 64, 0.01), Ring(2.3, -1.1, 1.3, 2.2, 64, -0.02),
          [] {
              // The ring is turned round to show that an island is left empty whichever way its
              // outline runs.
              Polygon r = Ring(1.9, 3.3, 0.8, 0.6, 33, 0.3);
              std::reverse(r.begin(), r.end());
              return r;
          }()},
         30,
         0.17},
        {"concave outline with an island in one arm, near-horizontal lines",
         {Closed({{0.01, 0.02, 0},
                  {8.03, 0.02, 0},
                  {8.03, 2.04, 0},
                  {2.05, 2.04, 0},
                  {2.05, 6.06, 0},
                  {0.01, 6.06, 0}}),
          Ring(1.03, 4.1, 0.6, 1.1, 64, 0.05), Ring(5.2, 1.01, 1.9, 0.55, 17, 0.2)},
         3.7,
         0.23},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Guards the test data, not the hatcher: a polygon added later with a corner on a line
        // stops here instead of failing as a mismatch.
        ASSERT_GT(ClearanceFromLines(c.polygons, c.angle, c.spacing), 1e-4);
        const std::vector<Segment> ours = Ours(c.polygons, c.angle, c.spacing);
        const std::vector<Segment> theirs = Reference(python, c.polygons, c.angle, c.spacing);
        // Without a lower limit, two empty lists would pass as a match.
        ASSERT_GT(theirs.size(), 20u);
        // Has to stop the case, since the loop below uses one index for both lists.
        ASSERT_EQ(ours.size(), theirs.size());
        for (size_t i = 0; i < ours.size(); ++i)
            for (int k = 0; k < 4; ++k)
                ASSERT_NEAR(ours[i][k], theirs[i][k], 1e-9) << "segment " << i;
    }
}

} // namespace
