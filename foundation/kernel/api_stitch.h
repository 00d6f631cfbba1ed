#pragma once
// Stitching bodies along the edges they share, and closing a shell into a solid.

#include "foundation/kernel/outcome.h"

class BODY;
class FACE;

// Stitches `tool` into `blank` along the edges where they meet (within SPAresabs, relaxed to
// 1e-5 for edges that were approximated); the tool is used up. Fails, leaving both as they
// were, when they share no edge. `split` is accepted for the callers' sake and changes nothing.
outcome api_stitch(BODY* blank, BODY* tool, int split);

// Makes the closed shell of `face` the boundary of a solid, facing outwards. Fails when the
// shell is open or already bounds a solid. The two integer arguments are unused.
outcome api_enclose_void(FACE* face, int unused1, int unused2);
