#pragma once
// Inside the curve side of the modeler interface: the rule that maps a curve parameter t from 0
// to 1 onto an edge, the switch that keeps a modeler call from being interrupted or showing
// progress, and the ownership chores of modeler objects that curves make and replace.

#include <vector>

#include "foundation/geometry/pt3d.h"
#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

class BODY;
class EDGE;
class bs3_curve_def;
class ENTITY;
class EntData;

// The edge's interval in the direction of its curve: [s, e], or [-e, -s] for a reversed edge.
SPAinterval GEI_EdgeInterval(const EDGE* edge);
// u = u0 + (u1 - u0) t over the interval.
inline double GEI_IntervalParam(const SPAinterval& range, double t) {
    return range.start_pt() + (range.end_pt() - range.start_pt()) * t;
}

// Clears the application's interrupt-allowed and status-display flags for its lifetime and then
// puts back what they were.
class GEI_QuietModeler {
public:
    GEI_QuietModeler();
    ~GEI_QuietModeler();
    GEI_QuietModeler(const GEI_QuietModeler&) = delete;
    GEI_QuietModeler& operator=(const GEI_QuietModeler&) = delete;

private:
    unsigned char interrupt_;
    unsigned char status_;
};

// The edge a modeler object stands for: a body's first edge, an edge itself; null otherwise.
EDGE* GEI_FirstEdge(ENTITY* object);
// The edges of a modeler object in the modeler's order (empty when it has none).
std::vector<EDGE*> GEI_EdgesOf(ENTITY* object);
// Deletes a modeler object that nobody else holds: a free edge, a body, or the body an edge
// belongs to; its persistent ids are dropped first. Null does nothing.
void GEI_DeleteObject(ENTITY* object);
// Gives a curve entity a new modeler object and deletes the one it held (the entity owns it).
// 0, with the new object deleted, when the entity's kind holds none.
short GEI_ReplaceObject(EntData* entity, ENTITY* object);
// Deletes a curve entity that belongs to no list, with the modeler object it holds.
void GEI_DeleteCurveEntity(EntData* entity);

// The points without those that repeat the point before them within tol.
std::vector<Pt3D> GEI_DropDuplicates(const Pt3D* pts, long count, double tol);

// Wraps a free edge into a new one-edge wire body; the edge is used up and replaced by the
// body's edge. The outcome of api_make_ewire.
outcome GEI_EdgeToWire(EDGE*& edge, BODY*& body);

// A new B-spline of the edge's curve in the edge's own space (a spline copy is made of a line or
// an ellipse), over the curve's whole span; null when there is none. The caller deletes it.
bs3_curve_def* GEI_EdgeBSpline(EDGE* edge);
