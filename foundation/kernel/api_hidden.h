#pragma once
// Hidden lines: the edges and outlines of bodies seen from an eye point, each visible or hidden;
// interactively as segments on the bodies' display facets, or exactly as curves on the bodies'
// own geometry.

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

// One curve of an exact hidden-line drawing, in model space on the projection plane (through the
// model origin across the viewing direction in a parallel view, through the target in a
// perspective one).
struct phl_curve {
    // What the curve shows: a sharp edge, a smooth edge (where faces meet tangentially) or the
    // outline of a curved face. Edges between faces continuous beyond their tangents are none.
    enum class edge_kind { sharp, smooth, outline };
    // A straight piece (its two ends), a circular arc (its circle and the angles of its ends,
    // with its ends), or points along any other curve.
    enum class form_kind { line, arc, points };
    edge_kind kind = edge_kind::sharp;
    form_kind form = form_kind::line;
    bool visible = true;
    int body = 0; // the index of the body in the list given
    std::vector<SPAposition> points;
    SPAposition centre;
    SPAvector normal, x_axis; // unit vectors; the angles turn about normal from x_axis
    double radius = 0, start_angle = 0, end_angle = 0; // radians
};
// The exact hidden lines of the bodies seen from `eye` looking at `target` (parallel, or with
// `perspective` from the eye), `right` the direction that goes to the right on the drawing:
// every edge and outline cut where it passes behind a face. Curves other than lines and circles
// come as points no further than `deflection` from them. Bodies are taken together, so that one
// hides another.
outcome api_phl_compute(const ENTITY_LIST& bodies, const SPAposition& eye,
                        const SPAposition& target, const SPAvector& right, bool perspective,
                        double deflection, std::vector<phl_curve>& curves);
