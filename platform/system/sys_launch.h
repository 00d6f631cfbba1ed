#pragma once
// Starting other programs and opening web pages and documents with the desktop's opener: always
// an argument vector handed to posix_spawn, never a shell. A launcher seam lets tests record
// what would be started.

#include <string>
#include <vector>

class SysLauncher {
public:
    virtual ~SysLauncher() = default;
    // Starts argv[0] (looked up in PATH when it holds no '/') with the arguments; the child's
    // process id, or -1 when it could not be started.
    virtual long Spawn(const std::vector<std::string>& argv) = 0;
    // Whether a started child still runs (one that ended is reaped).
    virtual bool Running(long pid) = 0;
};

// The active launcher: the one installed (not owned), else the system's.
SysLauncher* SYS_Launcher();
void SYS_SetLauncher(SysLauncher* launcher);
// Reaps the children that ended.
void SYS_ReapChildren();

// Opens a web address with the desktop's opener (xdg-open): only http, https and mailto, no
// control characters. 0 when started, -1 refused or failed.
short SYS_OpenURL(const char* url);
// Opens an existing file or folder with its default application; nothing when it is missing.
void SYS_FinderLaunch(const char* path);
// The same; 1.
short SYS_DisplayDataFile(const char* path);
// No compiled help here: 0.
short SYS_DisplayCompiledHelpFile(const char* path, short ignored);
// Starts the program at path with the words of args as its arguments (split at blanks; double
// quotes hold a word together; nothing is expanded); 1 started, 0 failed.
short SYS_LaunchExeFile(const char* path, const char* args, bool front);
// The words of a command line as SYS_LaunchExeFile hands them over.
std::vector<std::string> SYS_SplitCommandLine(const char* args);
// Starts helper 1 or 5 of the family (fixed names in the application's folder) and waits until
// it has quit, or Escape is pressed: 1; 0 with two beeps when it could not be started.
short SYS_LaunchApplication(short which, char* ignored);
// The file name of a helper (empty for other numbers).
std::string SYS_HelperFileName(short which);
