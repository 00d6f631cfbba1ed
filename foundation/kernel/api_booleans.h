#pragma once
// Booleans. The blank receives the result and the tool is used up (deleted) on success; on
// failure both are left as they were. The result is simplified: faces and edges that lie on one
// surface or curve are merged (the blank's survive, see attrib.h). An empty result leaves the
// blank with no lumps.

#include "foundation/kernel/outcome.h"

class BODY;

outcome api_unite(BODY* tool, BODY* blank);     // blank := blank + tool
outcome api_subtract(BODY* tool, BODY* blank);  // blank := blank - tool
outcome api_intersect(BODY* tool, BODY* blank); // blank := blank * tool
