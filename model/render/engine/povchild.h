#pragma once
// The renderer as a child process: in a process group of its own (so that ending it ends what it
// started), killed by the kernel when we die, confined by a ruleset (confine.h) before its
// program starts, its output on a pipe.

#include <string>
#include <sys/types.h>
#include <vector>

struct LiChildStart {
    std::string program;
    // After the program's own name.
    std::vector<std::string> args;
    // Its whole environment, "NAME=value" each.
    std::vector<std::string> env;
    // Its working folder.
    std::string folder;
    // LI_MakeRuleset's, -1 to run unconfined.
    int ruleset = -1;
};

struct LiChild {
    pid_t pid = -1;
    // Its standard output and error, to read.
    int output = -1;
};

// Starts the child; false with the reason in *error, nothing left running. The parent-death
// signal comes from the calling thread's end: start children from a thread that outlives them
// (the application's own).
bool LI_StartChild(const LiChildStart& start, LiChild* child, std::string* error);

// Whether the child has ended; then it is reaped and its wait status is in *status.
bool LI_ChildEnded(LiChild& child, int* status);

// Ends the child's process group (asked to stop, killed after half a second) and reaps it;
// closes its output.
void LI_EndChild(LiChild& child);
