#pragma once
// Corner patches where blended edges meet, stopped short of the corner by a setback.

#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

class BODY;

// Rebuilds the body's corner at `corner` (model space): every face is cut back to the setback
// from the corner (the ball of that radius about it is taken away) and the hole is covered by one
// patch held tangent to the faces around it. Rounds fixed beforehand so stop short of the corner
// by the setback and meet in the patch; on sharp edges the patch is the vertex blend, the edges
// staying sharp up to it (near them the patch only passes through the rim, turning from face to
// face). Where a patch so held would bulge out of the corner (faces meeting at sharp edges all
// round, as chamfers do) it only passes through the rim, held halfway between the corner and the
// ball's far side. A setback not above 0, one that reaches no face or one that takes in
// the whole body: BAD_ARGUMENT; a ball that bounds the body in more than one place (it reaches
// through to other faces): NOT_SUPPORTED. The body stays as it was on failure.
outcome api_blend_vertex_setback(BODY* body, const SPAposition& corner, double setback);
