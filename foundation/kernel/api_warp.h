#pragma once
// Deformations of whole bodies: the space warp by a scale law (each coordinate multiplied by its
// factor), where a point lies against a body, the stretch, twist and bends (the body's geometry
// made B-splines and their poles carried through the deformation), and law offsets of wires,
// with a twist (wire_offset.cpp).

#include <memory>

#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

class BODY;
class ENTITY;
class law_expression;

// A parsed law: a constant, the scale law "vec(<a>x,<b>y,<c>z)" (which maps (x, y, z) to
// (a x, b y, c z)), the only one bodies are warped by, or a scalar expression of x (law_expr.h),
// such as the offset and twist laws of wires.
class law {
public:
    enum class Kind { constant, scale, expression };
    Kind kind = Kind::constant;
    double value = 0.0;            // a constant's value
    double factors[3] = {1, 1, 1}; // a scale's factors along x, y, z
    std::shared_ptr<const law_expression> expression;

    // A scalar law's value at x; false for a scale law or a value that is not finite.
    bool value_at(double x, double& out) const;
};
using law_ptr = std::shared_ptr<const law>;

// BAD_ARGUMENT (and a null law) for a text that is none of the three kinds (a vector
// expression other than a scale is not one).
outcome api_str_to_law(const char* text, law_ptr& out);

// Deforms the body by the law (a scale law, non-singular): its geometry is rebuilt under the
// map, its entities and attributes stay. The body's transform is not changed.
outcome api_space_warp(BODY* body, const law_ptr& warp);

enum point_containment {
    point_unknown = 0,
    point_inside = 1,
    point_boundary = 2,
    point_outside = 3
};
// Where the point lies against the body (within SPAresabs on the boundary); a point is never
// inside a sheet or wire body, only on it or outside. use_boxes is accepted and not used.
outcome api_point_in_body(const SPAposition& point, BODY* body, point_containment& where,
                          bool use_boxes = true);

// The body stretched along the axis from `from` to `to`: the plane through `from` across the
// axis moves by `first` along it, the plane through `to` by `second`, the body between them by a
// share of the two that runs straight (continuity 0 or less), without a kink at the planes (1) or
// without a jump of curvature there (2); what lies beyond a plane moves with it.
outcome api_stretch_entity(ENTITY* entity, const SPAposition& from, const SPAposition& to,
                           double first, double second, int continuity);
// The body twisted about the axis from `from` to `to` (radians): by `start_angle` at `from`,
// `end_angle` at `to`, between them as the stretch shares its distances, beyond as at the end.
outcome api_twist_entity(ENTITY* entity, const SPAposition& from, const SPAposition& to,
                         double start_angle, double end_angle, int continuity);
// The body bent about the root: the neutral axis `axis` through the root curls towards
// `direction` on an arc of `radius` through `angle` (radians); a centre bend bends as much on
// both sides of the root, otherwise the side the first side point lies on (the axis's own side
// without one) bends and the other stays. What lies past the bend runs on along its last
// tangent. The width is accepted and not used (the bend is unbounded across the axis).
outcome api_bend_entity(ENTITY* entity, const SPAposition& root, const SPAunit_vector& axis,
                        const SPAunit_vector& direction, double radius, double angle, double width,
                        bool centre_bend, int side_count, const SPAposition* side_points);
// The body bent so that the line from `start` to `end` lies along the curve edge (by fractions
// of their lengths), `direction` turned along the curve without twisting; what lies past the ends
// runs on along the curve's end tangents.
outcome api_bend_to_curve_entity(ENTITY* entity, const SPAposition& start, const SPAposition& end,
                                 const SPAunit_vector& direction, ENTITY* curve_edge);
// The offset of a planar wire by laws of offset and twist (the constant distance form is in
// api_offset.h), both laws of x, the arc length from the wire's start. A point of the wire moves
// by the offset's value d to the side of tangent x normal, that direction first turned about the
// tangent towards the normal by the twist's value (radians): a twist winds the offset around the
// wire as a coil. Constant laws with no twist give the constant offset (gap_type an sg_gap_type,
// trim true and overlap false, else NOT_SUPPORTED); otherwise each edge's offset is a cubic
// B-spline within 1e-6 of the law's points, neighbours that do not meet (at a corner, or where the
// twist leaves the closing point) joined by a straight line, and gap_type, trim and overlap are
// not used. BAD_ARGUMENT for a missing or non-scalar law, a wire off the normal's plane, a zero
// constant offset or a law with no finite value on the wire; WRONG_ENTITY_TYPE for a body with
// faces; ALGORITHM_FAILED when the laws change too fast to follow.
outcome api_offset_planar_wire(BODY* wire, const law_ptr& offset, const law_ptr& twist,
                               const SPAunit_vector& normal, BODY*& result, int gap_type, bool trim,
                               bool overlap);
