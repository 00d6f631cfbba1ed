#pragma once
// A planar face swept along a vector into a solid, straight or with drafted sides.

#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

class BODY;
class FACE;

// Sweeps the face along `path`: its body becomes the swept solid (the face is its bottom; other
// faces of the body are left out; a free face: NOT_TOP_LEVEL). With a draft angle (radians;
// positive narrows the solid away from the face) the sides lean by that angle and the height is the
// path's length along the face normal, not the slant; Open CASCADE drafts only a planar face swept
// along its normal, so any other drafted sweep is NOT_SUPPORTED. A draft leaning the sides in so
// far that they close the face up before the height fails: BAD_ARGUMENT when the face's area alone
// shows it, INVALID_RESULT when the drafted solid stops short or comes out broken. `unused` and
// `gap_type` do not change the result here (straight sides meet with sharp edges; sides leaning out
// sweep convex corners round into cones). Callers still check the solid's volume for its sense (the
// inside-out rule).
outcome api_sw_face_vec(FACE* face, int unused, const SPAvector& path, double draft, int gap_type);

// The same sweep into a new body; the face (a free face too) and its body stay as they are.
outcome api_rsw_face_vec(FACE* face, const SPAvector& path, double draft, BODY*& result);
