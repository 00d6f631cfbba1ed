#pragma once
// Wall thickness: hollowing a solid into a shell with some faces open, thickening a sheet into
// a slab, and offsetting a whole body. Results keep the ids of the faces they grew from where
// the offset's history names them; on failure the body is left as it was. The box arguments
// are accepted and not used; "lop_repair_self_int" and "lop_check_invert" act as for the
// local face operations (api_local.h).

#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

class BODY;
class FACE;

// Hollows the body: the open faces are taken away and the rest get a wall of `thickness`
// (negative: inside the material, positive: outside). Walls inside the material that the offset
// algorithm cannot make, or makes unsound or holding more than walls can, are made from each
// face's slab and booleans instead, with sharp inner corners.
outcome api_hollow_body(BODY* body, int open_count, FACE* open_faces[], double thickness,
                        const SPAposition& box_low, const SPAposition& box_high);
// As api_hollow_body with the inner offset for all walls and the specific faces at their own
// inner offsets; the inner walls then meet in sharp corners, not rounded ones. Outer offsets
// other than 0 are NOT_SUPPORTED.
outcome api_hollow_body_specific(BODY* body, int open_count, FACE* open_faces[],
                                 double inner_offset, double outer_offset, int specific_count,
                                 FACE* specific_faces[], const double specific_inner[],
                                 int outer_specific_count, const SPAposition& box_low,
                                 const SPAposition& box_high);

// Thickens a sheet body into a solid by `thickness` along its faces' normals (negative: the
// other way); both sides puts half the thickness on each side. approx_ok is accepted and not
// used.
outcome api_sheet_thicken(BODY* sheet, double thickness, bool both_sides,
                          const SPAposition& box_low, const SPAposition& box_high,
                          bool approx_ok = true);

// Offsets every face of a solid by `distance` (negative: the solid shrinks).
outcome api_offset_body(BODY* body, double distance, const SPAposition& box_low,
                        const SPAposition& box_high);
