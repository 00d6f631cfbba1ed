#pragma once
// The document's named variables and equations (VarEquation), the "Equation" file record and
// the drawing file's equations block. A variable is also an expression node: a conditional
// node compares its operands and evaluates one of its branches.

#include "foundation/base/kvolist.h"

#include <cstdint>

class DimenClass;
class EntData;

// The size of a variable's expression buffer and of the work texts made from it.
inline constexpr int kVarTextSize = 257;

// Comparison operators of a conditional node (its type).
enum VarOperator : short {
    VAR_EQUAL = 101,
    VAR_NOT_EQUAL = 102,
    VAR_NOT_LESS = 103,
    VAR_NOT_GREATER = 104,
    VAR_AND = 105,
    VAR_OR = 106,
    VAR_GREATER_OR_UNORDERED = 107,
    VAR_LESS_OR_UNORDERED = 108,
};

class VarEquation {
public:
    VarEquation();
    explicit VarEquation(short type);
    ~VarEquation();
    VarEquation(VarEquation const&) = delete;
    VarEquation& operator=(VarEquation const&) = delete;

    // The node's value (for the solver system `system`, unused).
    double EvaluateEquation(long system);
    double Value(short) const { return 0.0; }
    double Residual() const { return 0.0; }
    short Derivative(VarEquation*, double* out) const {
        if (out) *out = 0.0;
        return 0;
    }
    void UpdateType(char*) {}
    // Destroys the term nodes and empties the list.
    void ClearTerms();

    // The "Equation" record: 101; reading a record of another version skips it whole (101
    // too, nothing changed); 102 for a damaged record (a length beyond its field or the
    // record's size), this node left as it was.
    short WriteOther(long file, char mode, short flavour) const;
    short ReadOther(long file, char mode);

    char name[255] = {};                // the variable's name, terminated
    char expression[kVarTextSize] = {}; // its expression text, terminated
    int32_t dimensionId = 0;            // entity id of the dimension or sketch it belongs to
    short state = 0;                    // 0 none, 1-3 linear, 5 conditional
    short type = 0;     // 1 linear, 2 angle, 5 user, 6 diameter, 7 radial; an operator
    double value = 0.0; // in inches
    short reserved = 0;
    short units = 0;
    short locked = 0;
    VarEquation* trueBranch = nullptr; // not owned
    VarEquation* falseBranch = nullptr;
    VarEquation* left = nullptr;
    VarEquation* right = nullptr;
    double scale = 1.0;
    short reserved2 = 0;
    int32_t solverWord = 0;
    kvoList terms; // owned term nodes
    int32_t solverWords[2] = {0, 0};
    double constant = 0.0;
};

// Whether a conditional node of operator op takes its true branch for left l and right r.
bool VAR_Compare(short op, double l, double r);

// The current document's variables (VarEquation pointers, owned), or null; swapped with the
// other document globals when a drawing window becomes current.
inline kvoList* varList = nullptr;

// Deletes the variables of a list and the list itself; null does nothing.
void VAR_FreeList(kvoList* list);

// The equations block: a short count and that many "Equation" records of the document's
// variables. Reading adds the variables whose names the document lacks (into varList, made
// when missing). 101; 102 when the block is damaged (nothing is added then).
short DCM_WriteEquations(long stream, char mode, short flavour);
short DCM_ReadEquations(long stream, char mode, EntData* previousLast);

// Names a dimension "D<n>", n one more than the largest number after the first letter of the
// names of the current list's dimensions.
void DCM_SetDimenName(EntData* dimension);

class dimension_system;

// A sketch's variable by name (owner the sketch's entity id): the solver keeps none of its own,
// so nothing is found (0) and *out is left; the same for the variable of a name.
inline short DCM_GetVariable(char* name, long owner, VarEquation** out) {
    (void)name, (void)owner, (void)out;
    return 0;
}
inline short DCM_VarName(char* name, long owner, VarEquation** out) {
    (void)name, (void)owner, (void)out;
    return 0;
}
// Brings the variables up to date after an edit; nothing depends on them beyond the sketches.
inline void DCM_UpdateEquations() {}
// A conditional expression split into its operands and operator: there is no parser, so no
// condition (0) and nothing written.
inline short DCM_ParseCondition(char const* text, char* left, char* op, char* right) {
    (void)text, (void)left, (void)op, (void)right;
    return 0;
}
inline short DCM_OperatorType(char* text, char* op) {
    (void)text, (void)op;
    return 0;
}
inline void DCM_GetConditionStrs(char* text, char* trueText, char* falseText, short* op) {
    (void)text, (void)trueText, (void)falseText, (void)op;
}
// The residual of a non-linear node for the solver: without one, nothing (0) and the result is
// left as it was.
inline short DCM_NonLinearResidual(long system, short state, kvoList& terms, dimension_system* ds,
                                   double& result) {
    (void)system, (void)state, (void)terms, (void)ds, (void)result;
    return 0;
}

// Parses an expression into linear terms and a constant: there is no parser here, so the state
// is 0 ("none") and nothing is filled.
short DCM_ParseEquation(long system, char* text, kvoList& terms, double& constant);
// Replaces an expression that evaluates (units allowed) by its value ("%lf"); anything else is
// left as it is. text holds 255 characters at least.
void DCM_Simplify(char* text);
// Readies a variable for the solver: its terms are cleared, its value taken from the dimension
// when it has no expression, its state parsed and its constant stored (not for mode 3 with
// state 2, nor for mode 1 with another state). Answers the state.
short AddOneEquation(long system, VarEquation* node, DimenClass* dimension, short mode);

// What a renamed dimension refreshes above the entity model; the shell installs them.
struct DCMRefreshHooks {
    void (*explorer)() = nullptr;  // the design explorer's objects page
    void (*equations)() = nullptr; // the equations palette
};
inline DCMRefreshHooks& DCM_RefreshHooks() {
    static DCMRefreshHooks hooks;
    return hooks;
}
// Renames a dimension and the variable of its name (matched case-insensitively); nothing when
// no variable has it. Context 1 (the property editor) leaves the Edit Object palette alone, 2
// (the design explorer) its objects page; the equations palette is always refreshed.
void DCM_UpdateDimenName(EntData* dimension, char const* newName, short context);
