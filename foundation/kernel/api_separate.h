#pragma once
// A body's lumps as bodies of their own.

#include <vector>

#include "foundation/kernel/outcome.h"

class BODY;

// One new body per lump of `body`, in the body's lump order, each with copies of the attributes
// of its faces, edges and vertices (ids among them); the body stays as it is. Wires and lone
// vertices are left out.
outcome api_separate_body(BODY* body, std::vector<BODY*>& lumps);
