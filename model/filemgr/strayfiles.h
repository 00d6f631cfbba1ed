#pragma once
// What writes killed in earlier runs left: at start-up, the temporary files beside their targets
// whose writer is gone are removed from the folders the program keeps writing to.

#include <string>
#include <vector>

// The user folder and every folder below it (the settings files), and the folders of the given
// files (the recent drawings).
void FILE_RemoveStrayTemporariesAtStart(std::vector<std::string> const& files);
