#pragma once
// The ini-file table: every settings file of the system has an ini-file id (0 to 34) that names
// its file; the readers pass it with the folder id of the file. The user-customisable files live
// in the user's copy of their folder, copied there on first use and afterwards topped up with
// what newer application copies add (see appfile.h).

#include "modeling/base/filemgr/appfile.h"
#include "modeling/base/filemgr/appfolders.h"

#include <string>

#define IS_VALID_FILEID(id) ((id) >= 0 && (id) <= 34 && FILE_GetIniFileName(id) != nullptr)

// The file name of an ini-file id; null for the slots 17, 27 and 34, which hold none. An id
// outside 0 to 34 is a programming error (failed assertion).
const char* FILE_GetIniFileName(short iniId);
// Whether the file of an ini-file id is the user's to change; false for an id outside the table.
bool _FILE_IsUserCustomIniFile(short iniId);
// The same for a file name: the first slot with exactly that name decides; false for a name
// that is not in the table.
bool _FILE_IsUserCustomIniFile(const std::string& name);
// The path of the settings file iniId of folder folderId: the user's copy (made and merged as
// needed) for a customisable file, else the copy the lookup finds. An ini id without a name is
// a programming error (failed assertion).
std::string FILE_BuildIniFile(short folderId, short iniId);
