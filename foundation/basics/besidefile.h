#pragma once
// The temporary file a writer fills beside its target before renaming it over the target:
// "." + the target's name + ".qm" + the writer's process id + "@" + its host + "." + six
// characters, in the target's folder (the name cut where the whole would pass 255 bytes). A
// writer killed before its rename leaves one behind; the next write of any name in that folder,
// and the program's start-up in the folders it keeps writing to, remove those whose writer is
// gone. Files of the older form, "." + name + "." + six characters, say no writer: the next write
// of that name removes them.

#include <string>
#include <sys/types.h>

// The mkstemp pattern (ending in "XXXXXX") of this process's temporary file beside target.
std::string FILE_TemporaryBeside(const std::string& target);
// Whether entry (a name in a folder) is a temporary file of a target named name, of either form.
bool FILE_IsTemporaryOf(const char* entry, const std::string& name);
// Whether entry is a temporary file of the present form whose writer ran on this host and runs
// no more (a live writer's file, or one from another host, is never taken as gone).
bool FILE_TemporaryWriterGone(const char* entry);
// Removes the regular files in folder (ending in "/") whose writer is gone.
void FILE_RemoveStrayTemporaries(const std::string& folder);
// Removes what killed writes left beside target: the older form's files of its name and every
// file of its folder whose writer is gone.
void FILE_RemoveLeftoverTemporaries(const std::string& target);
// Whether target is a regular file its owner made read-only (no owner write bit): a rename over
// it would replace it whatever its mode says, so the writers refuse it as the system refuses a
// write into it.
bool FILE_IsReadOnlyTarget(const std::string& target);
// The process's umask, read without changing it (setting it to read it back would race every
// thread that makes a file meanwhile); 022 where the system does not say.
mode_t FILE_Umask();
// The permissions a file written beside target and renamed over it gets: those of the regular
// file it replaces, else what any program's new file gets (0666 less the umask), never the
// owner-only ones of mkstemp.
mode_t FILE_ModeBeside(const std::string& target);
// Creates the temporary file beside target, after removing what killed writes left, with
// FILE_ModeBeside's permissions; its path goes to *name. The descriptor (close-on-exec), or -1
// with errno set.
int FILE_OpenTemporaryBeside(const std::string& target, std::string* name);
