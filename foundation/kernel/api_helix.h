#pragma once
// Helices, springs and flat spirals. Each is the image of a line (or, for a spring with several
// sections, of a smooth chain of lines) in the parameter plane of a surface of revolution: a
// cylinder for a helix, a cone for a tapered spring, a plane taken in polar form for a spiral.
// That image is approximated by one B-spline within SPAresabs, whose parameter is the angle turned
// about the axis, in radians, from 0. The result is a free edge (see api_edges.h).
//
// Right-handed: the curve turns counter-clockwise about the axis (or the spiral's normal) seen
// from its tip, as it rises (or grows).

#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

class EDGE;

// A helix about the axis from axis_start to axis_end, rising by thread_distance each turn, at
// `radius` from the axis; it starts at axis_start + radius along start_dir (made perpendicular to
// the axis) and ends at the height of axis_end.
outcome api_edge_helix(const SPAposition& axis_start, const SPAposition& axis_end,
                       const SPAvector& start_dir, double radius, double thread_distance,
                       bool right_handed, EDGE*& helix);

// A flat Archimedean spiral about `centre` in the plane normal to `normal`: it starts at
// centre + start (so at radius |start|), its radius grows by `width` each turn, and it turns
// through `angle` radians.
outcome api_edge_spiral(const SPAposition& centre, const SPAvector& normal, const SPAvector& start,
                        double width, double angle, bool right_handed, EDGE*& spiral);

// A spring about the axis through axis_point along axis_vector, starting at start_position, on a
// cone whose radius grows by tan(taper_angle) per unit of height (taper_angle in radians, in
// (-pi/2, pi/2); 0 a cylinder). It has helix_count sections: section i turns through
// rotation_angles[i] radians rising thread_distances[i] each turn; between section i and i + 1 a
// transition turns through transition_angles[i] while rising transition_heights[i], its pitch
// changing smoothly from the one section's to the next's (the transition arrays hold
// helix_count - 1 values; they are not read for a single section).
outcome api_edge_spring_taper(const SPAposition& axis_point, const SPAvector& axis_vector,
                              const SPAposition& start_position, double taper_angle,
                              bool right_handed, int helix_count, const double* thread_distances,
                              const double* rotation_angles, const double* transition_heights,
                              const double* transition_angles, EDGE*& spring);
