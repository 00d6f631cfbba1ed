#pragma once
// Finding an application data or settings file by folder id. A file of a folder id can lie in
// the user's, the all-users, the network and the application copy of the folder (see
// appfolders.h), each possibly in a per-language sub-folder; the lookup decides which copy is
// used and keeps the user's copies of customisable settings files up to date.

#include <string>

// The path under which the file name of folder id is to be used.
//   userCustom  the file is the user's to change: the path is always in the user's copy of the
//               folder, which receives a copy of the first copy found when it has none yet;
//   merge       with userCustom, an existing user copy receives the sections and entries that
//               the application's copy has and it lacks (new sections marked "importded").
// Otherwise the application's copy is used, falling back to the user, all-users or network
// copy only when the application has none. The result may name a file that does not exist.
// An id outside -2 to 34 is a programming error (failed assertion).
std::string _FILE_BuildAppFile(short id, std::string name, bool userCustom, bool merge);
// The data file as the application supplies it (_FILE_BuildAppFile without userCustom and merge).
std::string FILE_BuildAppFile(short id, std::string name);
