#pragma once
// Shared by the evaluator and its parameter table only.

// Evaluates text as a whole expression (up to its end or a closing parenthesis). Inside a
// running evaluation (a macro's text) it runs within it, so an error ends that evaluation;
// otherwise it runs on its own and an error answers 0.
short EXPEVAL_EvaluateWhole(const char* text, double& value);
