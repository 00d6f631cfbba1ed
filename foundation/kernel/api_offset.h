#pragma once
// Offsets of planar wires in their plane. A positive distance moves a wire to the side of
// tangent x normal (to the right of its direction, seen from the normal's tip); a negative one to
// the other side. Where neighbouring offset pieces leave a gap (on the outside of a corner), the
// gap type decides what fills it; where they overlap (on the inside), both are cut back to the
// point where they meet. Each wire of the body is offset on its own; the result is a new body of
// new edges (no attributes).

#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

class BODY;

enum sg_gap_type {
    sg_gap_arc = 0,     // an arc about the corner, of the offset distance
    sg_gap_corner = 1,  // the pieces' end tangents extended as lines until they meet
    sg_gap_natural = 2, // the pieces themselves extended (lines as lines, arcs as arcs) until they
                        // meet; where they cannot, as for corner
};

// The offset with arc gaps.
outcome api_offset_planar_wire(BODY* wire, double distance, const SPAunit_vector& normal,
                               BODY*& offset);

// The offset with the given gaps, for code that runs inside an error bracket: answers the new
// body, or null when the offset cannot be made (it raises nothing). add_attribs, zero_length and
// overlap must be false and trim true (pieces are always cut back at inside corners); other
// values answer null.
BODY* sg_offset_planar_wire(BODY* wire, double distance, const SPAunit_vector& normal,
                            sg_gap_type gap, bool add_attribs = false, bool trim = true,
                            bool zero_length = false, bool overlap = false);
