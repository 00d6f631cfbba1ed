#pragma once
// LEAST FORM of the equations palette's relation store, until the palette exists: there is no
// variable being checked, so nothing is recorded, and refreshes are only counted.

// Records name as a relation of the variable whose expression the palette is checking.
inline void DLG_EQU_AddRelation(const char* name) {
    (void)name;
}

inline long DLG_EquationUpdateCount = 0;

// Refreshes the equations palette.
inline void DLG_EquationUpdate(short how) {
    (void)how;
    ++DLG_EquationUpdateCount;
}
