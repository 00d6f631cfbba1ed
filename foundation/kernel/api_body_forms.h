#pragma once
// Changes of a whole body's form: turning it inside out, and rebuilding its geometry as splines.

#include "foundation/kernel/outcome.h"

class BODY;

// Turns the body inside out: every face's outside becomes its inside (FACE::sense() flips and a
// solid's volume changes sign). Wires and lone vertices stay as they are; every entity and
// attribute stays.
outcome api_reverse_body(BODY* body);

// A new body equal to `body` with all its curves and surfaces as B-splines, with its transform
// and copies of every attribute. The body stays as it is.
outcome api_convert_to_spline(BODY* body, BODY*& result);
