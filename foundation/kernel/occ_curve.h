#pragma once
// Inside the modeler layer only (includes Open CASCADE): curves, B-splines, free edges and faces,
// and the bridge between an edge's model-space shape and its body-space geometry.

#include <string>
#include <vector>

#include <Geom_BSplineCurve.hxx>
#include <Geom_Curve.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pln.hxx>

#include "foundation/kernel/bs3_curve.h"
#include "foundation/kernel/curve.h"
#include "foundation/kernel/occ_body.h"

class bs3_curve_def {
public:
    explicit bs3_curve_def(Handle(Geom_BSplineCurve) g) : geom(std::move(g)) {}
    Handle(Geom_BSplineCurve) geom;
};

namespace kernel {

struct CurveRep {
    Handle(Geom_Curve) geom;             // never a trimmed curve
    mutable bs3_curve_def* bs = nullptr; // an intcurve's B-spline form, made on first use
    ~CurveRep();

    // A curve of the right class (straight, ellipse or intcurve) on `g` (trims are stripped).
    static curve* make(const Handle(Geom_Curve) & g);
};

inline const Handle(Geom_Curve) & geom_of(const curve& c) {
    return c.rep().geom;
}
// The curve under any trims and of the right class; `g` must not be null.
Handle(Geom_Curve) basis_of(const Handle(Geom_Curve) & g);

// B-spline data in the array form of bs3_curve.h. Raises BAD_ARGUMENT (with the reason) when the
// data do not make a curve.
Handle(Geom_BSplineCurve)
    make_bspline(int degree, bool rational, bool closed, int num_ctrlpts,
                 const SPAposition* ctrlpts, const double* weights, double point_tol, int num_knots,
                 const double* knots, double knot_tol);
// Full knot vector (each knot repeated by its multiplicity) to distinct knots and multiplicities,
// knots closer than tol merged. False (with the reason) when the values go backwards.
bool flat_to_occ_knots(const std::vector<double>& flat, double tol, std::vector<double>& knots,
                       std::vector<int>& mults, std::string* why = nullptr);
std::vector<double> occ_to_flat_knots(const std::vector<double>& knots,
                                      const std::vector<int>& mults);
// The curve's whole span as a B-spline (exact for B-splines, Beziers, lines, conics; offsets and
// other curves approximated within tol).
Handle(Geom_BSplineCurve)
    to_bspline(const Handle(Geom_Curve) & g, double first, double last, double tol = 1e-6);

// Free entities: new carrier bodies (recorded by the open bracket) whose one edge or face stands
// alone. Attributes follow `history` from `sources` when given.
EDGE* make_free_edge(const TopoDS_Edge& e, const ShapeHistory* history = nullptr,
                     const std::vector<Source>& sources = {});
// An edge along g from `first` to `last`; raises when Open CASCADE cannot make it.
EDGE* make_free_edge(const Handle(Geom_Curve) & g, double first, double last);
FACE* make_free_face(const TopoDS_Face& f);
bool is_free(const ENTITY* e);      // a free edge or face, or part of one
BodyRep* free_rep(const ENTITY* e); // the carrier of a free top entity, else null

// Arguments: a live edge with its place in a body (raises otherwise).
EDGE* require_edge(ENTITY* e);

// An edge as it lies in model space, and as its body sees it (the body's transform undone;
// cached). A null edge when it has none.
TopoDS_Edge model_edge(const EDGE* e);
const TopoDS_Edge& body_edge(const EDGE* e);
// The 3D curve of an edge shape and its range (trims stripped); null when it has none.
Handle(Geom_Curve) edge_curve(const TopoDS_Edge& e, double& first, double& last);

// The body's transform, the identity for free entities and bodies without one.
SPAtransf transf_of(const ENTITY* e);
// A copy of `shape` (in model space, of the body `rep`) in that body's own space; `history` (new)
// is given the shape as its input and follows it.
TopoDS_Shape body_space_copy(const TopoDS_Shape& shape, const BodyRep* rep,
                             ShapeHistory* history = nullptr);
// A free edge `made` from the edge `source`, given copies of the source's attributes.
EDGE* free_edge_from(const EDGE* source, const TopoDS_Edge& made);

// The edges of a wire in their order along it, each oriented as the wire runs (its coedge's sense
// applied), in model space or in the body's space.
std::vector<TopoDS_Edge> ordered_wire_edges(const WIRE* wire, bool model_space);

// Loose edges joined into wires where they meet end to end (the edges stay as they are); vertices
// that no edge reaches are kept as lone vertices.
TopoDS_Shape edges_into_wires(const TopoDS_Shape& shape);

// The plane of a set of points (a best fit), with the normal chosen to agree with `hint` when it
// is not zero. False when the points lie on a line or do not lie in a plane within tol.
bool plane_of(const std::vector<gp_Pnt>& points, double tol, gp_Pln& plane,
              const gp_Vec& hint = gp_Vec(0, 0, 0));
// Sample points along an edge (its ends included).
void sample_edge(const TopoDS_Edge& e, int n, std::vector<gp_Pnt>& out);

} // namespace kernel
