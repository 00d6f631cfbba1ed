#pragma once
// The one-line prompts: a number (OK evaluates what was typed) and a text.

#include <functional>

class kvoDialog;

// 1 with value set when OK was pressed and the text evaluated; 0 otherwise (value unchanged).
short DLG_InputStr(const char* prompt, double& value);

// Asks for a text starting from text; 1 with at most size - 1 characters in text after OK, 0
// (text unchanged) otherwise.
short DLG_InputText(kvoDialog* parent, const char* prompt, char* text, short size);
// Answers the text prompt in place of the user (tests): the same contract as DLG_InputText.
using DLG_InputTextResponder = std::function<short(const char* prompt, char* text, short size)>;
DLG_InputTextResponder& DLG_InputTextResponderSlot();
