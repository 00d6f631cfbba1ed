#pragma once
// The part of the application folders that stands on nothing but foundation_basics: the base
// folders, the sub-paths of the folder ids, the private temporary folder and the names of the
// ini-file ids. The platform's folder calls and the string tables reach the folders here;
// appfolders.h and initable.h, which include this, add what follows the preferences and the user's
// copies.

#include "foundation/basics/privatefolder.h"

#include <array>
#include <string>

// Folder ids -2 (the marker folder) and -1 (the installation folder) name whole folders; 0 to
// 34 name sub-paths.
#define IS_VALID_FOLDERID(id) ((id) >= -2 && (id) <= 34)

// The base folders. The user, all-users, installation and marker folders are computed on first
// use and kept for the run; an empty text when the system cannot name the folder.
std::string _GetUserDirectory();
std::string _GetAllUsersDirectory();
std::string _GetInstallDirectory();
std::string _GetMarkerDirectory();
// The temporary folder's path (not created; FILE_BuildTempFile makes it).
std::string _GetTempDirectory();

// Points the user, all-users and installation folders elsewhere for the rest of the run (tests
// use scratch folders); an empty text puts back the system's folder. Returns the overrides it
// replaced (user, all users, installation), so that a caller can put them back.
std::array<std::string, 3> FILE_OverrideBaseFolders(const std::string& user,
                                                    const std::string& allUsers,
                                                    const std::string& install);

// The sub-path of a folder id; empty for -2, -1, 5 and 28. An id outside -2 to 34 is a
// programming error (failed assertion).
std::string _QueryFolderSubPath(short id);
// base followed by the sub-path of id.
std::string _QueryFolderPath(short id, const std::string& base);
// The application's copy of a folder id: -1 the installation folder, -2 the marker folder, 5
// the folder of the program files (the one that holds the running executable), every other id
// the installation folder and its sub-path. An invalid id is a failed assertion.
std::string _QueryAppFolderPath(short id);

// Makes sure the temporary folder exists and is private: created with mode 0700 when missing;
// an existing one must be a real folder (not a symbolic link) owned by the user, and loses any
// group and other permissions. 1 when it is usable; else 0 with the reason in *reason.
short FILE_CheckTempDirectory(std::string* reason);
// The temporary folder (made sure of as above) followed by name; empty when the folder is not
// usable, so that nothing is written outside it.
std::string FILE_BuildTempFile(const std::string& name);

// The rules behind the folders, from the environment values they depend on (null when unset).
std::string FILE_UserFolderFrom(const char* xdgDataHome, const char* home);
std::string FILE_MarkerFolderFrom(const char* xdgConfigHome, const char* home);

// The ini-file table (see initable.h): every settings file of the system has an ini-file id.
// The file name of an ini-file id; null for the slots 17, 27 and 34, which hold none. An id
// outside 0 to 34 is a programming error (failed assertion).
const char* FILE_GetIniFileName(short iniId);
// Whether the file of an ini-file id is the user's to change; false for an id outside the table.
bool _FILE_IsUserCustomIniFile(short iniId);
// The same for a file name: the first slot with exactly that name decides; false for a name
// that is not in the table.
bool _FILE_IsUserCustomIniFile(const std::string& name);
