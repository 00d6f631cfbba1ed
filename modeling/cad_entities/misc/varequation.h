#pragma once
// LEAST FORM of the document's equation variables, until sketch mode and its equations are
// built: the leading fields of a variable record and the current document's list.

#include "modeling/base/kvolist.h"

#include <cstdint>

class VarEquation {
public:
    char name[255] = {};       // the variable's name, terminated
    char expression[257] = {}; // its expression text
    int32_t dimensionId = 0;   // entity id of the dimension or sketch it belongs to
    short state = 0;
    short type = 0;
    double value = 0.0; // in inches
};

// The current document's variables (VarEquation pointers), or null; swapped with the other
// document globals when a drawing window becomes current.
inline kvoList* varList = nullptr;

// Deletes the variables of a list and the list itself; null does nothing.
inline void VAR_FreeList(kvoList* list) {
    if (!list) return;
    for (long i = 0; i < list->Qty(); ++i)
        delete static_cast<VarEquation*>(list->Data(i));
    delete list;
}
