#pragma once
// Rounds between two faces of one body that need not meet (an entity-entity blend): a ball of
// the radius rolled so that it touches both faces, marked on the body by api_set_ee_cr_blend
// and made by api_fix_blends (api_blend.h) of a list that holds the body.

#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

class BODY;
class ENTITY;

// Marks the body for a round of `radius` between its two faces `first` and `second` (edges:
// NOT_SUPPORTED). The ball lies on the side each face's outward normal points to (convexity 2)
// or on the other side of both (convexity 1). Where the ball can touch both faces along more
// than one stretch, the stretch nearest `help` (when given) is taken, else the longest. Fixing
// cuts both faces back at the lines the ball touches them along and joins them with the round's
// face, which carries no attribute; the faces keep theirs.
outcome api_set_ee_cr_blend(BODY* body, ENTITY* first, ENTITY* second, int convexity,
                            const SPAposition* help, double radius);
