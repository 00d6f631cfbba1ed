#pragma once
// The renderer's work folders in the private temporary folder: one a render, named after the
// process that made it ("render-<pid>-XXXXXX"), so that one left by a process that died is known
// as such and removed by the next start.

#include <string>

// A new work folder of ours (its path ends in "/"); "" when none can be made.
std::string LI_MakeWorkFolder();

// Removes the work folders in folder (the private temporary folder when empty) whose owner is
// no longer running; a folder of a running process is never touched. How many were removed.
int LI_SweepWorkFolders(const std::string& folder = "");
