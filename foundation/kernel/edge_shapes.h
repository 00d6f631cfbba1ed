#pragma once
// Inside the modeler layer only: the shapes of the make-edge calls (api_edges.h) and of
// api_make_wire, checks and failures included, for the calls that put them into a body of
// their own.

#include <Geom_Curve.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>

#include "foundation/kernel/spa_values.h"

namespace kernel {

// An edge along g from `first` to `last`; raises when Open CASCADE cannot make it.
TopoDS_Edge edge_on(const Handle(Geom_Curve) & g, double first, double last);
// The edges of api_mk_ed_line, api_mk_ed_ellipse, api_curve_arc_3pt and api_mk_ed_conic.
TopoDS_Edge line_edge(const SPAposition& start, const SPAposition& end);
TopoDS_Edge ellipse_edge(const SPAposition& centre, const SPAunit_vector& normal,
                         const SPAvector& major_axis, double radius_ratio, double start,
                         double end);
TopoDS_Edge arc_3pt_edge(const SPAposition& p1, const SPAposition& p2, const SPAposition& p3,
                         bool full);
TopoDS_Edge conic_edge(const SPAposition& start, const SPAunit_vector& start_tangent,
                       const SPAposition& end, const SPAunit_vector& end_tangent, double rho);

// The polyline api_make_wire makes of the points: a wire, or one vertex for a single point.
TopoDS_Shape polyline_shape(int count, const SPAposition* points);

} // namespace kernel
