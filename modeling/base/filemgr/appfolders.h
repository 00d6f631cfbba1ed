#pragma once
// The application folders: the base folders in which data and settings files live, the folder
// ids with their sub-paths, and the private temporary folder that every log and scratch file of
// the system goes to. Every folder path ends with "/".
//
//   user        $XDG_DATA_HOME/quillmark/ (default ~/.local/share/quillmark/)
//   all users   <install prefix>/share/quillmark/
//   network     the paths preference "Custom" + "quillmark/" when "CustomIsChecked" is on
//   application the folder "data/" next to the executable
//   marker      $XDG_CONFIG_HOME/quillmark/ (default ~/.config/quillmark/)
//   temporary   $XDG_RUNTIME_DIR/quillmark/ or /tmp/quillmark-<uid>/, private to the user (0700)
//
// The sub-paths of the folder ids ("Environ/", "PhotoRender/Materials/", ...) lie below each of
// the user, all-users, network and application folders.

#include "kxbase/privatefolder.h"

#include <array>
#include <string>
#include <vector>

// Folder ids -2 (the marker folder) and -1 (the installation folder) name whole folders; 0 to
// 34 name sub-paths.
#define IS_VALID_FOLDERID(id) ((id) >= -2 && (id) <= 34)

// The base folders. The user, all-users, installation and marker folders are computed on first
// use and kept for the run; an empty text when the system cannot name the folder.
std::string _GetUserDirectory();
std::string _GetAllUsersDirectory();
std::string _GetInstallDirectory();
std::string _GetMarkerDirectory();
// The network folder, computed on every call since it follows the preferences: empty while the
// preferences do not exist, or when no custom folder is set (the system has no network folder
// of its own).
std::string _GetNetworkDirectory();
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
// Whether the files of a folder id are looked up in the user, all-users and network copies
// before the application's (1, 2, 9 to 16, 26, 29, 30, 32).
bool _FILE_IsCustomFolderID(short id);
// Whether the files of a folder id may come in a per-language variant (1, 2, 4, 19, 26, 32).
bool _FILE_IsLanguageFolderID(short id);

// Makes sure every folder (a path ending with "/") exists, creating the missing ones one level
// at a time from the outermost; creation stops at the first failure. Reports nothing.
void CheckPathsExist(const std::vector<std::string>& folders);
void CheckPathExist(const std::string& folder);
// Whether the folder exists.
bool _FolderExist(const std::string& folder);
// Whether a settings file may be written: every file may.
bool FILE_CanWriteFile(const std::string& path);

// The user folder's "Backup/" folder (created when missing) followed by name.
std::string FILE_BuildBackupFile(const std::string& name);
// The all-users folder followed by "installinit.ini".
std::string FILE_BuildInstallAppInitFile();
// The application's "JournalDemos/" folder, computed on the first call.
std::string FILE_QueryDemosFolder();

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
