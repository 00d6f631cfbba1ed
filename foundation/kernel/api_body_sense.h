#pragma once
// Whether a solid body is inside out, without computing its volume.

#include "foundation/kernel/outcome.h"

class BODY;

// inside_out is true when the body's solids hold the point at infinity (their faces bound the
// material from outside: a negative volume). A body of sheets or wires is never inside out.
outcome api_body_inside_out(BODY* body, bool& inside_out);
