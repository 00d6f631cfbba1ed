#pragma once
// The temporary file a writer fills beside its target before renaming it over the target:
// "." + the target's name + "." + six characters, in the target's folder. A writer killed before
// its rename leaves one behind; the next write of that target removes what earlier ones left.

#include <string>

// The mkstemp pattern (ending in "XXXXXX") of a temporary file beside target.
std::string FILE_TemporaryBeside(const std::string& target);
// Whether entry (a name in a folder) is a temporary file of a target named name.
bool FILE_IsTemporaryOf(const char* entry, const std::string& name);
// Removes the regular files that writes of target cut short left beside it.
void FILE_RemoveLeftoverTemporaries(const std::string& target);
