#pragma once
// The callbacks through which an outside 2D constraint solver reads and changes a sketch: the
// geometry through the entities' nodes (DCMGEIClass), the constraints through their records'
// nodes, the variables and equations as VarEquation; points and directions are two doubles
// (the sketch is solved in the XY plane). No outside solver is connected: the system object is
// never made (DCM_GetDS() is null) and nothing installs the table; sketches are solved by our
// own solver (dcmsolve.h).

class DCMGEIClass;
class VarEquation;

// The solver's callback table, in the order the solver takes it.
struct DCM_frustum_functions {
    int (*g_identify)(DCMGEIClass*) = nullptr;
    void (*point_point)(double*, DCMGEIClass*) = nullptr;
    void (*line_point)(double*, DCMGEIClass*) = nullptr;
    void (*line_direction)(double*, DCMGEIClass*) = nullptr;
    void (*circle_center)(double*, DCMGEIClass*) = nullptr;
    double (*circle_radius)(DCMGEIClass*) = nullptr;
    void (*ellipse_center)(double*, DCMGEIClass*) = nullptr;
    void (*ellipse_direction)(double*, DCMGEIClass*) = nullptr;
    double (*ellipse_major_radius)(DCMGEIClass*) = nullptr;
    double (*ellipse_minor_radius)(DCMGEIClass*) = nullptr;
    int (*dimension_type)(DCMGEIClass*) = nullptr;
    double (*dimension_value)(DCMGEIClass*) = nullptr;
    int (*dimension_point)(double*, DCMGEIClass*, DCMGEIClass*) = nullptr;
    void (*dimension_point_update)(double*, DCMGEIClass*, DCMGEIClass*) = nullptr;
    int (*directed_distance)(DCMGEIClass*, double*) = nullptr;
    int (*pattern_multiplier)(DCMGEIClass*) = nullptr;
    void (*transform)(double*, DCMGEIClass*) = nullptr;
    void (*set_radius)(double, DCMGEIClass*) = nullptr;
    void (*set_major_radius)(double, DCMGEIClass*) = nullptr;
    void (*set_minor_radius)(double, DCMGEIClass*) = nullptr;
    int (*parametric_limits)(double*, double*, DCMGEIClass*) = nullptr;
    double (*parametric_period)(DCMGEIClass*) = nullptr;
    void (*parametric_direction)(double*, DCMGEIClass*) = nullptr;
    void (*parametric_evaluator)(double*, double*, double*, DCMGEIClass*, double) = nullptr;
    void (*parametric_regenerate)(DCMGEIClass*) = nullptr;
    double (*dimension_parameter)(DCMGEIClass*, DCMGEIClass*) = nullptr;
    void (*dimension_parameter_update)(double, DCMGEIClass*, DCMGEIClass*) = nullptr;
    double (*variable_start_value)(VarEquation*) = nullptr;
    int (*variable_dist_start_sign)(VarEquation*) = nullptr;
    void (*variable_new_value)(double, VarEquation*) = nullptr;
    int (*equation_type)(VarEquation*) = nullptr;
    double (*equation_constant_value)(VarEquation*) = nullptr;
    double (*equation_coefficient_value)(VarEquation*, VarEquation*, double) = nullptr;
    int (*equation_residual)(VarEquation*, double*) = nullptr;
    int (*equation_derivative_value)(VarEquation*, VarEquation*, double*) = nullptr;
    int (*abort)() = nullptr;
    void (*erased_node)(DCMGEIClass*) = nullptr;
    // Further entries the solver keeps as it reports them.
    void (*spline_changed)(DCMGEIClass*) = nullptr;
    int (*parametric_n_discons)(DCMGEIClass*) = nullptr;
    void (*parametric_discon_data)(DCMGEIClass*) = nullptr;
};

// The outside solver's system object: the binding without a solver leaves the table as it is
// and registers nothing (0).
class dimension_system {
public:
    void enquire_frustum_functions(DCM_frustum_functions* table) { (void)table; }
    int register_frustum_functions(DCM_frustum_functions* table) {
        (void)table;
        return 0;
    }
};

// The system object; never made, so null.
dimension_system* DCM_GetDS();
// Asks the system for its table, puts the callbacks below into it and registers it.
void DCM_InitFrustrum(dimension_system* system);

int DCM_g_identify(DCMGEIClass* node);
void DCM_point_point(double* out, DCMGEIClass* node);
void DCM_line_point(double* out, DCMGEIClass* node);
void DCM_line_direction(double* out, DCMGEIClass* node);
void DCM_circle_center(double* out, DCMGEIClass* node);
double DCM_circle_radius(DCMGEIClass* node);
void DCM_ellipse_center(double* out, DCMGEIClass* node);
void DCM_ellipse_direction(double* out, DCMGEIClass* node);
double DCM_ellipse_major_radius(DCMGEIClass* node);
double DCM_ellipse_minor_radius(DCMGEIClass* node);
int DCM_dimension_type(DCMGEIClass* node);
double DCM_dimension_value(DCMGEIClass* node);
int DCM_dimension_point(double* out, DCMGEIClass* dimension, DCMGEIClass* geometry);
void DCM_dimension_point_update(double* at, DCMGEIClass* dimension, DCMGEIClass* geometry);
int DCM_directed_distance(DCMGEIClass* node, double* out);
int DCM_pattern_multiplier(DCMGEIClass* node);
// T: x' = T0 x + T1 y + T2, y' = T3 x + T4 y + T5.
void DCM_transform(double* T, DCMGEIClass* node);
void DCM_set_radius(double r, DCMGEIClass* node);
void DCM_set_major_radius(double r, DCMGEIClass* node);
void DCM_set_minor_radius(double r, DCMGEIClass* node);
int DCM_parametric_limits(double* first, double* second, DCMGEIClass* node);
double DCM_parametric_period(DCMGEIClass* node);
void DCM_parametric_direction(double* out, DCMGEIClass* node);
void DCM_parametric_evaluator(double* point, double* first, double* second, DCMGEIClass* node,
                              double t);
void DCM_parametric_regenerate(DCMGEIClass* node);
double DCM_dimension_parameter(DCMGEIClass* constraint, DCMGEIClass* geometry);
void DCM_dimension_parameter_update(double value, DCMGEIClass* constraint, DCMGEIClass* geometry);
void DCMUpdateParameter(DCMGEIClass* constraint, DCMGEIClass* geometry, double value);
double DCM_variable_start_value(VarEquation* variable);
int DCM_variable_dist_start_sign(VarEquation* variable);
void DCM_variable_new_value(double value, VarEquation* variable);
int DCM_equation_type(VarEquation* equation);
double DCM_equation_constant_value(VarEquation* equation);
double DCM_equation_coefficient_value(VarEquation* equation, VarEquation* variable,
                                      double coefficient);
int DCM_equation_residual(VarEquation* equation, double* out);
int DCM_equation_derivative_value(VarEquation* equation, VarEquation* variable, double* out);
int DCM_abort();
void DCM_erased_node(DCMGEIClass* node);
// 1 once the solver has told of an erased node.
short DCM_NodeErased();
void DCM_spline_changed(DCMGEIClass* node);
int DCM_parametric_n_discons(DCMGEIClass* node);
void DCM_parametric_discon_data(DCMGEIClass* node);
