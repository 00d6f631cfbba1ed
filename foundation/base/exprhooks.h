#pragma once
// The expression evaluator (interaction/ui/expeval) as the foundation's number readers reach it:
// ini numbers and typed angles are expressions. The shell installs the evaluator at start
// (EXPEVAL_Install); without it a plain number is all that is read.

#include <cstdlib>

inline short (*EXPR_evaluateHook)(const char* text, const char** rest, double* value,
                                  bool showErrors) = nullptr;

// EXPEVAL_Expression: 1 with the value, and in rest the first character not read.
inline short EXPR_Evaluate(const char* text, const char** rest, double* value, bool showErrors) {
    if (EXPR_evaluateHook) return EXPR_evaluateHook(text, rest, value, showErrors);
    if (!text || !value) return 0;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text) return 0;
    *value = v;
    if (rest) *rest = end;
    return 1;
}
