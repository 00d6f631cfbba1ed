#pragma once
// The temporary file a writer fills beside its target before renaming it over the target:
// "." + the target's name + "." + six characters, in the target's folder. A writer killed before
// its rename leaves one behind; the next write of that target removes what earlier ones left.

#include <string>
#include <sys/types.h>

// The mkstemp pattern (ending in "XXXXXX") of a temporary file beside target.
std::string FILE_TemporaryBeside(const std::string& target);
// Whether entry (a name in a folder) is a temporary file of a target named name.
bool FILE_IsTemporaryOf(const char* entry, const std::string& name);
// Removes the regular files that writes of target cut short left beside it.
void FILE_RemoveLeftoverTemporaries(const std::string& target);
// The permissions a file written beside target and renamed over it gets: those of the regular
// file it replaces, else what any program's new file gets (0666 less the umask), never the
// owner-only ones of mkstemp.
mode_t FILE_ModeBeside(const std::string& target);
// Creates the temporary file beside target, after removing what killed writes of it left, with
// FILE_ModeBeside's permissions; its path goes to *name. The descriptor (close-on-exec), or -1
// with errno set.
int FILE_OpenTemporaryBeside(const std::string& target, std::string* name);
