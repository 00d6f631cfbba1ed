#pragma once
// The expression evaluator: every number the user types (quick bar, dialog fields, dimension
// overrides, angles) and every number of an ini file is one line of text turned into one
// number by EXPEVAL_Expression.
//
// A result is in the user's current length units: a number without a unit suffix is taken
// unchanged, a number with a suffix (5ft 3in, 2.5mm, 1 3/4") is converted into the current
// units, and a document variable (kept in inches) is converted too. A decimal comma is read as
// a point. Operators, lowest first: or; and; =; < <= > >=; + -; * / % (remainder of the integer
// parts, applied once); ^ (once); prefix + - not. Conditionals if(cond;then;else), functions
// (sin, sqrt, round, ...) and named parameters, constants and macros (parammgr.h).
//
// Definitions: "$name=expr" a parameter, "$name=#expr" a constant, "$name=$text" a macro
// (stored unevaluated, evaluated at every use).

// Evaluates text. 1 on success: value holds the result and rest (when given) points at the
// first character not read (a blank, a closing parenthesis or the end of the text), in the
// evaluator's work copy, valid until the next call. 0 on failure; an error (a missing right
// operand, a division by zero) is shown in a message box when showErrors is set.
// The first call of the run reads the user's "UserMacros.ini". A later call with no text, rest
// or value writes the parameter table back to it (at shut-down) and answers 1.
short EXPEVAL_Expression(const char* text, const char** rest, double* value, bool showErrors);
// Makes EXPEVAL_Expression what the ini files' numbers and the typed angles of the foundation
// are read by (EXPR_evaluateHook, exprhooks.h): the shell, first thing at start.
void EXPEVAL_Install();
// Whether the whole text is an expression, with its value, errors unshown: the reader of typed
// numbers that the toolkit gives the platform's dialogs (SYS_SetNumberReader).
inline bool EXPEVAL_ReadWholeNumber(const char* text, double* value) {
    const char* rest = nullptr;
    return EXPEVAL_Expression(text, &rest, value, false) && rest && *rest == 0;
}
