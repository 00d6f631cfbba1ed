#pragma once
// LEAST FORM of the equations palette's relation store, until the palette exists: there is no
// variable being checked, so nothing is recorded.

// Records name as a relation of the variable whose expression the palette is checking.
inline void DLG_EQU_AddRelation(const char* name) {
    (void)name;
}
