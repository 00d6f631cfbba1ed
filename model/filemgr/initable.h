#pragma once
// The ini-file table: every settings file of the system has an ini-file id (0 to 34) that names
// its file; the readers pass it with the folder id of the file. The user-customisable files live
// in the user's copy of their folder, copied there on first use and afterwards topped up with
// what newer application copies add (see appfile.h).

#include "model/filemgr/appfile.h"
#include "model/filemgr/appfolders.h"

#include <string>

#define IS_VALID_FILEID(id) ((id) >= 0 && (id) <= 34 && FILE_GetIniFileName(id) != nullptr)

// The path of the settings file iniId of folder folderId: the user's copy (made and merged as
// needed) for a customisable file, else the copy the lookup finds. An ini id without a name is
// a programming error (failed assertion).
std::string FILE_BuildIniFile(short folderId, short iniId);

// Lets the string tables read the user's copy of "Strings.ini" (folder 9, ini-file 19); the
// shell calls it before it makes the tables.
void FILE_InstallStringsIni();
