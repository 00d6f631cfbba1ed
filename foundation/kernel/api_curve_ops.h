#pragma once
// Operations on the curves of edges: intersections, splitting, fillets, tangent lines and
// circles, faceting. Edges are taken in model space (their bodies' transforms applied); the
// curves made are free edges (api_edges.h). The constructions in a plane (fillet, tangent line,
// tangent circle) find the plane of their curves and fail when there is none.

#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

#include <vector>

class curve;
class EDGE;
class ENTITY;

// Where the user picked: a point, and the direction of the view through it (may be zero).
class pick_ray {
public:
    pick_ray() = default;
    pick_ray(const SPAposition& root, const SPAvector& direction)
        : root_(root), direction_(direction) {}
    const SPAposition& root_point() const { return root_; }
    const SPAvector& direction() const { return direction_; }

private:
    SPAposition root_;
    SPAvector direction_;
};

// An edge and where it was picked. A construction in a plane takes the pick where the ray meets
// that plane (its root point moved onto the plane when the ray runs along it or has no
// direction) and, of several solutions, answers the one that touches each curve nearest its pick.
class entity_with_ray {
public:
    entity_with_ray() = default;
    entity_with_ray(ENTITY* entity, const pick_ray& ray) : entity_(entity), ray_(ray) {}
    ENTITY* entity() const { return entity_; }
    const pick_ray& ray() const { return ray_; }

private:
    ENTITY* entity_ = nullptr;
    pick_ray ray_;
};

// One intersection of two curves: its position (model space) and the parameters there on the
// first and the second edge's curve. Records are chained through `next` in the order of param1;
// the caller deletes each one.
struct curve_curve_int {
    curve_curve_int* next = nullptr;
    SPAposition int_point;
    double param1 = 0.0;
    double param2 = 0.0;
};

// The intersections of two edges: with `bounded` within both edges, else of their whole curves
// (straights taken far beyond the edges, ellipses whole). Where the curves overlap, the two ends
// of the overlap are given. `inters` is null when there is none.
outcome api_intersect_curves(EDGE* a, EDGE* b, bool bounded, curve_curve_int*& inters);
void delete_curve_curve_ints(curve_curve_int*& inters);

// Splits an edge at the point of it nearest `at` (in the edge's body space), or (with `at` null)
// wherever `splitting` crosses it, into new free edges appended to `pieces` in the order of the
// edge's parameter, in the edge's body space; each carries copies of the edge's attributes. The
// edge itself is left as it is. Split points at the ends of an open edge split nothing: when no
// point is left inside, the call fails (BAD_ARGUMENT). A closed edge split at one point gives one
// edge from that point round.
outcome api_split_curve(EDGE* edge, const SPAposition* at, EDGE* splitting, ENTITY_LIST& pieces);
// The same at several points at once: a closed edge split at n points gives n edges, each from
// one point to the next round the edge.
outcome api_split_curve(EDGE* edge, const std::vector<SPAposition>& at, ENTITY_LIST& pieces);

// The arc of `radius` tangent to both curves (each taken whole: straights endless, arcs as their
// circles), from the point where it touches the first curve to where it touches the second,
// the shorter way round its circle. Of the possible arcs, the one touching each curve nearest its
// pick. The curves are left as they are (trimming is not supported: trim1 and trim2 must be
// false).
outcome api_curve_fillet(const entity_with_ray& c1, const entity_with_ray& c2, double radius,
                         bool trim1, bool trim2, EDGE*& arc);

// The circle tangent to three curves (taken whole) nearest their picks: with `full` the whole
// circle from the first point of contact round, otherwise the arc from the first point of contact
// through the second to the third.
outcome api_curve_arc_3curve(const entity_with_ray& c1, const entity_with_ray& c2,
                             const entity_with_ray& c3, bool full, EDGE*& arc);

// A straight edge tangent to crv1 (taken whole) near its pick, from the point of contact to
// `pt2`, or, with `pt2` null, to the point where it touches crv2 (near its pick). `pt1` must be
// null (a line from a given point to a curve is asked for with the point as pt2).
outcome api_curve_line_tangent(const SPAposition* pt1, const entity_with_ray& crv1,
                               const SPAposition* pt2, const entity_with_ray* crv2, EDGE*& line);

// Positions along the curve from `start` to `end` (its parameters) such that the polyline
// through them stays within `tol` of the curve, both ends included: at most max_points of them,
// written with their parameters (params may be null); count is the number written, and equals
// max_points when more would have been needed. The sampling is bounded whatever the curve: it
// never divides a piece shorter than the curve's length over eight times max_points, and a
// curve reaching beyond SPAresmax is refused (BAD_ARGUMENT).
outcome api_facet_curve(const curve& crv, double start, double end, double tol, int max_points,
                        int& count, SPAposition* positions, double* params);
