#pragma once
// The one-line number prompt: shows a prompt and a value, and on OK evaluates what was typed.

// 1 with value set when OK was pressed and the text evaluated; 0 otherwise (value unchanged).
short DLG_InputStr(const char* prompt, double& value);
