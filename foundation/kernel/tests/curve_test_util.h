/*
 * Builds simple edges and compares positions for the tests of edges and curves. line_edge and
 * circle_edge lay their edges in the plane z = 0. They report a failed call with EXPECT_TRUE and
 * still return their pointer, so a test that goes on to use the edge may want its own null check.
 */
#pragma once
// Shared by the tests of edges and curves.

#include <cmath>
#include <vector>

#include "foundation/kernel/api_curve_ops.h"
#include "foundation/kernel/api_edges.h"
#include "foundation/kernel/api_helix.h"
#include "foundation/kernel/api_offset.h"
#include "foundation/kernel/api_project.h"
#include "foundation/kernel/api_wires.h"
#include "foundation/kernel/bs3_curve.h"
#include "foundation/kernel/curve.h"
#include "foundation/kernel/tests/kernel_test_util.h"

inline constexpr double kPi = 3.14159265358979323846;

// The position is stored first, so the argument is evaluated once even though three coordinates
// are read. Each coordinate has the full tolerance to itself, and the do-while makes the macro one
// statement.
#define EXPECT_POS_NEAR(p, x_, y_, z_, tol)                                                        \
    do {                                                                                           \
        const SPAposition p_ = (p);                                                                \
        EXPECT_NEAR(p_.x(), (x_), (tol));                                                          \
        EXPECT_NEAR(p_.y(), (y_), (tol));                                                          \
        EXPECT_NEAR(p_.z(), (z_), (tol));                                                          \
    } while (0)

inline EDGE* line_edge(double x0, double y0, double x1, double y1) {
    EDGE* e = nullptr;
    EXPECT_TRUE(api_mk_ed_line(SPAposition(x0, y0, 0), SPAposition(x1, y1, 0), e).ok());
    return e;
}

// The major axis is (r, 0, 0), so angles count from +x, anticlockwise about +z.
inline EDGE* circle_edge(double cx, double cy, double r, double a0, double a1) {
    EDGE* e = nullptr;
    EXPECT_TRUE(api_mk_ed_ellipse(SPAposition(cx, cy, 0), SPAunit_vector(0, 0, 1),
                                  SPAvector(r, 0, 0), 1.0, a0, a1, e)
                    .ok());
    return e;
}

inline std::vector<EDGE*> body_edges(BODY* b) {
    std::vector<EDGE*> out;
    // The cast is unchecked and relies on edges_of listing nothing but edges.
    for (ENTITY* e : edges_of(b))
        out.push_back(static_cast<EDGE*>(e));
    return out;
}

// The positions of a body's edges' ends, in listing order: (start, end) per edge.
inline double dist(const SPAposition& a, const SPAposition& b) {
    return distance_to_point(a, b);
}
