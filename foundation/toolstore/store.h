#pragma once
// Saving and restoring the last-used tool options (tooloptions.h) in section
// "Last Tools Options" of the dialog settings file "vq3Dialogs.ini". The preferences call
// STORE_InitLast or STORE_InitDefault at start-up and STORE_SaveLast at shut-down, with the path
// of that file (the file manager, which names it, stands above the store).

#include <string>

// Every option to its initial value.
void STORE_InitDefault();
// Every option to its saved value: the entry evaluated as an expression, truncated toward zero
// and clamped to the option's range; the initial value when the entry is missing or does not
// evaluate.
void STORE_InitLast(const std::string& settingsFile);
// Writes every option as a float; the file is written when the store is released.
void STORE_SaveLast(const std::string& settingsFile);
