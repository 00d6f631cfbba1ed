#pragma once
// Wire bodies of one new edge, built at once: the body api_make_ewire makes of the edge the
// matching make-edge call (api_edges.h) makes, with the same checks and failures, but without
// the free edge in between. On success `edge` is the body's edge; on failure neither output
// is set.

#include "modeling/acis/kernel/outcome.h"
#include "modeling/acis/kernel/spa_values.h"

class BODY;
class EDGE;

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
