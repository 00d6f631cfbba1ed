/*
 * Answers what a 2D constraint solver asks while it works and writes its results back to the
 * model. DCM_InitFrustrum hands the callbacks to a dimension_system, and the solver then calls
 * them with nodes for geometry and constraints and with VarEquation objects for variables and
 * equations. Results come back through DCM_transform, the radius setters, DCMUpdateParameter and
 * DCM_variable_new_value. Where a node is null or has no fitting entity, the radius getters answer
 * 0 and the point getters leave their output alone.
 */
#include "model/annotations/dcmfrustum.h"

#include "foundation/geometry/matrix4.h"
#include "foundation/system/sys_beep.h"
#include "model/annotations/dcmclass.h"
#include "model/annotations/dcmsketch.h"
#include "model/annotations/varequation.h"
#include "model/curves/circle.h"
#include "model/curves/ellipse.h"
#include "model/entities/entdata.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_curve_services.h"

namespace {

dimension_system* ds = nullptr;
short dum = 0;

// The solver works in the plane: two doubles are written and z is dropped. A null destination is
// allowed, so DCM_parametric_evaluator can pass on results nobody asked for.
void Out(double* out, Pt3D const& p) {
    if (!out) return;
    out[0] = p.x;
    out[1] = p.y;
}
EntData* Entity(DCMGEIClass* node) {
    return node ? node->entity : nullptr;
}
CircleClass* Circle(DCMGEIClass* node) {
    EntData* e = Entity(node);
    return e && e->m_flags.type == ENT_CIRCLE ? dynamic_cast<CircleClass*>(e) : nullptr;
}
EllipseClass* Ellipse(DCMGEIClass* node) {
    EntData* e = Entity(node);
    return e && e->m_flags.type == ENT_ELLIPSE ? dynamic_cast<EllipseClass*>(e) : nullptr;
}
EntData* Curve(DCMGEIClass* node) {
    EntData* e = Entity(node);
    return e && e->ClassType() == ENT_CLASS_CURVE ? e : nullptr;
}
// The constraint record behind a constraint node and its two constrained entities; null when
// either is missing.
DCMClass* Record(DCMGEIClass* node, EntData** first, EntData** second) {
    auto* record = dynamic_cast<DCMClass*>(Entity(node));
    if (!record) return nullptr;
    *first = *second = nullptr;
    // The links are counted in the order DCM_AddRecord made them, so first and second match the
    // record's firstParam and secondParam. A record on one entity, such as a horizontal line, has
    // no second parent and gives null.
    LINK_GetPLink(record->m_links, LINK_CONSTRAINTS, 1, first);
    LINK_GetPLink(record->m_links, LINK_CONSTRAINTS, 2, second);
    return *first && *second ? record : nullptr;
}

} // namespace

dimension_system* DCM_GetDS() {
    return ds;
}

void DCM_InitFrustrum(dimension_system* system) {
    if (!system) return;
    DCM_frustum_functions f;
    // The table is read from the system before the entries below are replaced, so an entry not
    // named here goes back as it was read. A new callback takes part only once it is assigned
    // here, before the register call.
    system->enquire_frustum_functions(&f);
    f.g_identify = DCM_g_identify;
    f.point_point = DCM_point_point;
    f.line_point = DCM_line_point;
    f.line_direction = DCM_line_direction;
    f.circle_center = DCM_circle_center;
    f.circle_radius = DCM_circle_radius;
    f.ellipse_center = DCM_ellipse_center;
    f.ellipse_direction = DCM_ellipse_direction;
    f.ellipse_major_radius = DCM_ellipse_major_radius;
    f.ellipse_minor_radius = DCM_ellipse_minor_radius;
    f.dimension_type = DCM_dimension_type;
    f.dimension_value = DCM_dimension_value;
    f.dimension_point = DCM_dimension_point;
    f.dimension_point_update = DCM_dimension_point_update;
    f.directed_distance = DCM_directed_distance;
    f.pattern_multiplier = DCM_pattern_multiplier;
    f.transform = DCM_transform;
    f.set_radius = DCM_set_radius;
    f.set_major_radius = DCM_set_major_radius;
    f.set_minor_radius = DCM_set_minor_radius;
    f.parametric_limits = DCM_parametric_limits;
    f.parametric_period = DCM_parametric_period;
    f.parametric_direction = DCM_parametric_direction;
    f.parametric_evaluator = DCM_parametric_evaluator;
    f.parametric_regenerate = DCM_parametric_regenerate;
    f.dimension_parameter = DCM_dimension_parameter;
    f.dimension_parameter_update = DCM_dimension_parameter_update;
    f.variable_start_value = DCM_variable_start_value;
    f.variable_dist_start_sign = DCM_variable_dist_start_sign;
    f.variable_new_value = DCM_variable_new_value;
    f.equation_type = DCM_equation_type;
    f.equation_constant_value = DCM_equation_constant_value;
    f.equation_coefficient_value = DCM_equation_coefficient_value;
    f.equation_residual = DCM_equation_residual;
    f.equation_derivative_value = DCM_equation_derivative_value;
    f.abort = DCM_abort;
    f.erased_node = DCM_erased_node;
    system->register_frustum_functions(&f);
}

// Goes by the kind in the node, so a node without an entity can be answered too. An unlisted kind
// beeps and gets 0, the same number as a point, so a new kind needs a case of its own. A null node
// gets 0 with no beep.
int DCM_g_identify(DCMGEIClass* node) {
    if (!node) return 0;
    switch (node->nodeKind) {
    case ENT_POINT:
        return 0;
    case ENT_LINE:
        return 1;
    case ENT_CIRCLE:
        return 2;
    case ENT_ELLIPSE:
        return 3;
    case ENT_CONIC:
    case ENT_ATTRIBUTE:
        return 4;
    case ENT_ACURVE:
    case ENT_BSPL:
        return 5;
    default:
        SYS_Beep(7);
        return 0;
    }
}

void DCM_point_point(double* out, DCMGEIClass* node) {
    if (node) Out(out, node->position);
}
void DCM_line_point(double* out, DCMGEIClass* node) {
    if (node) Out(out, node->position);
}
void DCM_line_direction(double* out, DCMGEIClass* node) {
    if (node) Out(out, node->direction);
}

// Circles and ellipses are read from the entity at each call, so a radius just set by the solver
// is seen at once. Points and lines are answered from the node's own fields.
void DCM_circle_center(double* out, DCMGEIClass* node) {
    if (CircleClass* c = Circle(node)) Out(out, c->Center());
}
double DCM_circle_radius(DCMGEIClass* node) {
    CircleClass* c = Circle(node);
    return c ? c->Radius() : 0.0;
}
void DCM_ellipse_center(double* out, DCMGEIClass* node) {
    if (EllipseClass* e = Ellipse(node)) Out(out, e->Center());
}
void DCM_ellipse_direction(double* out, DCMGEIClass* node) {
    if (EllipseClass* e = Ellipse(node)) Out(out, e->XAxis());
}
double DCM_ellipse_major_radius(DCMGEIClass* node) {
    EllipseClass* e = Ellipse(node);
    return e ? e->MajorRadius() : 0.0;
}
double DCM_ellipse_minor_radius(DCMGEIClass* node) {
    EllipseClass* e = Ellipse(node);
    return e ? e->MinorRadius() : 0.0;
}

// Several constraint kinds can share one solver number, as the seven under 4 do, while the two
// perpendicular kinds differ: 22 gives 5 and 34 gives 18. An unlisted kind or a null node beeps
// and gets 0, which is also the answer for kind 24.
int DCM_dimension_type(DCMGEIClass* node) {
    switch (node ? node->nodeKind : -1) {
    case 24:
        return 0;
    case 25:
        return 1;
    case 27:
        return 2;
    case 26:
        return 3;
    case 21:
    case 23:
    case 28:
    case 29:
    case 32:
    case 42:
    case 43:
        return 4;
    case 22:
        return 5;
    case 20:
        return 6;
    case 18:
        return 7;
    case 30:
        return 9;
    case 38:
        return 10;
    case 39:
        return 11;
    case 33:
        return 12;
    case 31:
        return 13;
    case 11:
        return 14;
    case 41:
        return 15;
    case 34:
        return 18;
    default:
        SYS_Beep(7);
        return 0;
    }
}

double DCM_dimension_value(DCMGEIClass* node) {
    return node ? node->value : 0.0;
}
int DCM_dimension_point(double* out, DCMGEIClass* dimension, DCMGEIClass* geometry) {
    (void)out;
    (void)dimension;
    (void)geometry;
    return 0;
}
void DCM_dimension_point_update(double* at, DCMGEIClass* dimension, DCMGEIClass* geometry) {
    (void)at;
    (void)dimension;
    (void)geometry;
}
int DCM_directed_distance(DCMGEIClass* node, double* out) {
    if (!node || (node->distanceCode != 77 && node->distanceCode != 78)) return 0;
    Out(out, node->position);
    return 1;
}
int DCM_pattern_multiplier(DCMGEIClass* node) {
    (void)node;
    return 0;
}

// T is two rows of three: the new x is T0*x + T1*y + T2, the new y is T3*x + T4*y + T5. With T =
// 0, -1, 5, 1, 0, 0 the point (2, 0) goes to (5, 2). The matrix holds the same numbers transposed,
// with the shift in its row 3.
void DCM_transform(double* T, DCMGEIClass* node) {
    if (!T || !node) return;
    // Points are rows here: the solver's column (T0, T3) is the image of the X axis.
    Matrix4 m;
    m(0, 0) = T[0];
    m(1, 0) = T[1];
    m(0, 1) = T[3];
    m(1, 1) = T[4];
    m(3, 0) = T[2];
    m(3, 1) = T[5];
    m.Type(MAT_TYPE_GENERAL);
    // The entity is moved first, then what depends on the node, both by the same matrix. A node
    // without an entity is a bare position: the map is applied to it directly and z is kept.
    if (EntData* e = node->entity) {
        e->Modify(2, m, nullptr);
        node->UpdateDependents(m);
        return;
    }
    const Pt3D p = node->position;
    node->position = Pt3D(T[0] * p.x + T[1] * p.y + T[2], T[3] * p.x + T[4] * p.y + T[5], p.z);
}

void DCM_set_radius(double r, DCMGEIClass* node) {
    if (CircleClass* c = Circle(node)) {
        // The defining points follow the radius, so that the regeneration keeps it.
        c->ModifyRadius(r);
        c->Regen();
    }
}
void DCM_set_major_radius(double r, DCMGEIClass* node) {
    if (EllipseClass* e = Ellipse(node)) e->MajorRadius(r);
}
void DCM_set_minor_radius(double r, DCMGEIClass* node) {
    if (EllipseClass* e = Ellipse(node)) e->MinorRadius(r);
}

int DCM_parametric_limits(double* first, double* second, DCMGEIClass* node) {
    if (Curve(node)) {
        if (first) *first = 1.0;
        if (second) *second = 0.0;
    }
    return 1;
}
double DCM_parametric_period(DCMGEIClass* node) {
    (void)node;
    return 1.0;
}
// The direction is that of the chord from parameter 0 to parameter 1, not a tangent: a curve from
// (1, 1) to (4, 5) gives (0.6, 0.8).
void DCM_parametric_direction(double* out, DCMGEIClass* node) {
    EntData* c = Curve(node);
    if (!c) return;
    Pt3D start, end;
    GEI_EvalDerivatives(c, 0.0, &start, nullptr, nullptr);
    GEI_EvalDerivatives(c, 1.0, &end, nullptr, nullptr);
    Pt3D d = end - start;
    d.normalize();
    Out(out, d);
}
void DCM_parametric_evaluator(double* point, double* first, double* second, DCMGEIClass* node,
                              double t) {
    EntData* c = Curve(node);
    if (!c) return;
    Pt3D p, d1, d2;
    GEI_EvalDerivatives(c, t, &p, &d1, &d2);
    Out(point, p);
    Out(first, d1);
    Out(second, d2);
}
void DCM_parametric_regenerate(DCMGEIClass* node) {
    (void)node;
    SYS_Beep(7);
}

// For kinds 18, 20 and 34 the number asked for is a place on one of two curves, so the geometry
// node decides which parameter is returned. Other kinds answer the single number in value.
// Geometry that is neither of the two entities gives 0.
double DCM_dimension_parameter(DCMGEIClass* constraint, DCMGEIClass* geometry) {
    if (!constraint) return 0.0;
    const short kind = constraint->nodeKind;
    if (kind != 18 && kind != 20 && kind != 34) return constraint->value;
    EntData *first = nullptr, *second = nullptr;
    if (!Record(constraint, &first, &second) || !geometry) return 0.0;
    double value = 0.0;
    if (geometry->entity == first) value = constraint->firstParam;
    if (geometry->entity == second) value = constraint->secondParam;
    return value;
}
void DCM_dimension_parameter_update(double value, DCMGEIClass* constraint, DCMGEIClass* geometry) {
    DCMUpdateParameter(constraint, geometry, value);
}
// The parameter lives in two places that must stay equal: the node, where DCM_dimension_parameter
// reads it, and the constraint record behind it.
void DCMUpdateParameter(DCMGEIClass* constraint, DCMGEIClass* geometry, double value) {
    if (!constraint || !geometry) return;
    const short kind = constraint->nodeKind;
    if (kind != 18 && kind != 20 && kind != 22 && kind != 34) return;
    EntData *first = nullptr, *second = nullptr;
    DCMClass* record = Record(constraint, &first, &second);
    if (!record) return;
    // The link names the whole entity, while the solver's node may belong to one edge of it, so
    // the edge is looked up by sub-id before the nodes are compared. Since geometry is not null
    // here, an edge without a node cannot match.
    if (geometry == DCM_GetDCMClass(DCM_GetCurveEdge(first, record->firstSubId))) {
        record->firstParam = value;
        constraint->firstParam = value;
    }
    if (geometry == DCM_GetDCMClass(DCM_GetCurveEdge(second, record->secondSubId))) {
        record->secondParam = value;
        constraint->secondParam = value;
    }
}

double DCM_variable_start_value(VarEquation* variable) {
    return variable ? variable->value : 0.0;
}
int DCM_variable_dist_start_sign(VarEquation* variable) {
    (void)variable;
    return 0;
}
// Stored in the field DCM_variable_start_value reads, so a later solve starts from the last
// result.
void DCM_variable_new_value(double value, VarEquation* variable) {
    if (variable) variable->value = value;
}
int DCM_equation_type(VarEquation* equation) {
    return equation && (equation->state == 4 || equation->state == 5) ? 1 : 0;
}
double DCM_equation_constant_value(VarEquation* equation) {
    return equation ? equation->value : 0.0;
}
double DCM_equation_coefficient_value(VarEquation* equation, VarEquation* variable,
                                      double coefficient) {
    (void)equation;
    (void)variable;
    return coefficient;
}
int DCM_equation_residual(VarEquation* equation, double* out) {
    if (equation && out) *out = equation->Residual();
    return 0;
}
int DCM_equation_derivative_value(VarEquation* equation, VarEquation* variable, double* out) {
    if (equation && variable) equation->Derivative(variable, out);
    return 1;
}
int DCM_abort() {
    return 0;
}
// Notes only that some node was erased, not which, and does not touch the node. Nothing sets the
// flag back, so DCM_NodeErased answers 1 from the first erasure on.
void DCM_erased_node(DCMGEIClass* node) {
    (void)node;
    dum = 1;
}
short DCM_NodeErased() {
    return dum;
}

void DCM_spline_changed(DCMGEIClass* node) {
    if (node && node->entity) node->UpdateSpline(node->entity);
}
int DCM_parametric_n_discons(DCMGEIClass* node) {
    (void)node;
    return 0;
}
void DCM_parametric_discon_data(DCMGEIClass* node) {
    (void)node;
}
