#pragma once
// Wire bodies made in one go, each the body a sequence of other calls makes, with the same
// checks and failures but fewer bodies in between.

#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

class BODY;
class EDGE;

// The body api_make_ewire makes of the edge the matching make-edge call (api_edges.h) makes,
// without the free edge in between. On success `edge` is the body's edge; on failure neither
// output is set.

outcome api_mk_wire_line(const SPAposition& start, const SPAposition& end, EDGE*& edge,
                         BODY*& body);
outcome api_mk_wire_ellipse(const SPAposition& centre, const SPAunit_vector& normal,
                            const SPAvector& major_axis, double radius_ratio, double start,
                            double end, EDGE*& edge, BODY*& body);
outcome api_mk_wire_arc_3pt(const SPAposition& p1, const SPAposition& p2, const SPAposition& p3,
                            bool full, EDGE*& edge, BODY*& body);
outcome api_mk_wire_conic(const SPAposition& start, const SPAunit_vector& start_tangent,
                          const SPAposition& end, const SPAunit_vector& end_tangent, double rho,
                          EDGE*& edge, BODY*& body);

// A new body of `count` polylines side by side, in order: polyline i is the next sizes[i]
// points, made as api_make_wire makes it (a lone vertex for one point). The body
// api_make_wire of each, then api_combine_body of each into the first, makes; it fails as the
// first polyline api_make_wire refuses, and then makes nothing.
outcome api_make_wires(int count, const int* sizes, const SPAposition* points, BODY*& body);
