#pragma once
// The kernel's file rules for a child program (Landlock): what it may read, run and write; the
// kernel refuses it everything else, whatever the program itself does or is told.

#include <string>
#include <vector>

struct LiAccessRules {
    // Files and folders (with everything beneath) the child may read.
    std::vector<std::string> read;
    // Files and folders it may read and run programs and libraries from.
    std::vector<std::string> run;
    // Files (devices such as /dev/null) it may read and write.
    std::vector<std::string> readWrite;
    // Folders it may read, write, make and remove files and folders in.
    std::vector<std::string> write;
};

// The Landlock version the kernel offers; 0 when it offers none.
int LI_LandlockAbi();

// A ruleset allowing just the rules (a close-on-exec descriptor the caller closes), or -1 when
// the kernel offers no Landlock or refuses the ruleset. Paths that do not exist are left out.
// *unconfined lists what this kernel cannot refuse the child ("" when it can refuse all of it;
// "everything" with -1).
int LI_MakeRuleset(const LiAccessRules& rules, std::string* unconfined);

// What a program needs of the file system to start.
struct LiProgramFiles {
    // The program, the interpreter it names (the ELF loader, or a script's "#!" line, with that
    // interpreter's own files) and every shared library the loader maps for it, as it lists them.
    std::vector<std::string> files;
    // A script: the programs it runs are not known before it runs them.
    bool script = false;
};
// Empty files when the program cannot be read or its libraries cannot be listed.
LiProgramFiles LI_ProgramFiles(const std::string& program);

// In the child between fork and exec (async-signal-safe): no new privileges, then the ruleset
// in force for good. 0, or the errno of the failed step.
int LI_RestrictSelf(int ruleset);
