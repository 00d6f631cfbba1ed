#pragma once
// Deformations of whole bodies: the space warp by a scale law (each coordinate multiplied by its
// factor), where a point lies against a body, and the warps Open CASCADE has no algorithm for
// (stretch, twist, bend, bend along a curve, law offsets of wires), which answer NOT_SUPPORTED
// so that the callers' own fallbacks run.

#include <memory>

#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

class BODY;
class ENTITY;

// A parsed law. Only the scale law "vec(<a>x,<b>y,<c>z)" (which maps (x, y, z) to
// (a x, b y, c z)) and constants can be warped by; other texts parse to nothing.
class law {
public:
    enum class Kind { constant, scale };
    Kind kind = Kind::constant;
    double value = 0.0;            // a constant's value
    double factors[3] = {1, 1, 1}; // a scale's factors along x, y, z
};
using law_ptr = std::shared_ptr<const law>;

// BAD_ARGUMENT (and a null law) for a text that is not a law of the two kinds.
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

// Warps without an algorithm here: NOT_SUPPORTED (the body stays as it was).
outcome api_stretch_entity(ENTITY* entity, const SPAposition& from, const SPAposition& to,
                           double first, double second, int continuity);
outcome api_twist_entity(ENTITY* entity, const SPAposition& from, const SPAposition& to,
                         double start_angle, double end_angle, int continuity);
outcome api_bend_entity(ENTITY* entity, const SPAposition& root, const SPAunit_vector& axis,
                        const SPAunit_vector& direction, double radius, double angle, double width,
                        bool centre_bend, int side_count, const SPAposition* side_points);
outcome api_bend_to_curve_entity(ENTITY* entity, const SPAposition& start, const SPAposition& end,
                                 const SPAunit_vector& direction, ENTITY* curve_edge);
// The offset of a planar wire by laws of offset and twist (the constant distance form is in
// api_offset.h): NOT_SUPPORTED.
outcome api_offset_planar_wire(BODY* wire, const law_ptr& offset, const law_ptr& twist,
                               const SPAunit_vector& normal, BODY*& result, int gap_type, bool trim,
                               bool overlap);
