#pragma once
// The document's named variables and equations (VarEquation), the "Equation" file record and
// the drawing file's equations block. A variable is also an expression node: a conditional
// node compares its operands and evaluates one of its branches.

#include "modeling/base/kvolist.h"

#include <cstdint>

class EntData;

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

    // The "Equation" record: 101; reading a record of another version skips it whole (101
    // too, nothing changed); 102 for a damaged record (a length beyond its field or the
    // record's size), this node left as it was.
    short WriteOther(long file, char mode, short flavour) const;
    short ReadOther(long file, char mode);

    char name[255] = {};       // the variable's name, terminated
    char expression[257] = {}; // its expression text, terminated
    int32_t dimensionId = 0;   // entity id of the dimension or sketch it belongs to
    short state = 0;           // 0 none, 1-3 linear, 5 conditional
    short type = 0;            // 1 linear, 2 angle, 5 user, 6 diameter, 7 radial; an operator
    double value = 0.0;        // in inches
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
