#pragma once
// Interactive hidden lines: the edges and outlines of bodies as segments seen from an eye point,
// each visible or hidden, computed on the bodies' display facets.

#include <vector>

#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

class ENTITY;

// A straight piece of a projected edge, in model space: the edge it comes from (null for an
// outline of a curved face that no edge bounds) and whether it is seen.
struct ihl_segment {
    SPAposition start;
    SPAposition end;
    ENTITY* entity = nullptr;
    bool visible = true;
};

// Gets the facility ready (nothing to do here; kept for the callers' order of calls).
outcome api_initialize_interactive_hidden_line();
// The segments of the bodies seen from `eye` looking at `target`, in a parallel view or, with
// `perspective`, from the eye itself. Bodies are faceted first by their refinement
// (api_facet.h) unless every face has its facets already; the facets stay with the bodies. The
// pieces of one edge need not come one after another. Without `with_hidden` only the visible
// segments come back.
outcome api_ihl_compute(const ENTITY_LIST& bodies, const SPAposition& eye,
                        const SPAposition& target, bool perspective,
                        std::vector<ihl_segment>& segments, bool with_hidden = true);
