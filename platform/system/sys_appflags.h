#pragma once
// The two flags that every input loop of the program reads: the platform sets them when the user
// picks a command, types into a tool's field, asks to quit or leaves the program, and the tools
// and the main loop end on them.

// Non-zero after the user picked another tool, command or option; every tool loop ends then.
inline short NewOption = 0;
// Set while quitting; the main loop ends when it stays set.
inline short Quitting = 0;
