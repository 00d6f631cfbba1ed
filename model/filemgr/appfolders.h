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

#include "foundation/filemgr/basefolders.h"

#include <array>
#include <string>
#include <vector>

struct PathesPrefs;

// The network folder, computed on every call since it follows the preferences: empty while the
// preferences do not exist, or when no custom folder is set (the system has no network folder
// of its own).
std::string _GetNetworkDirectory();
// The folder preferences the network folder follows: the preferences pass theirs in when they
// are made and null when they go.
void FILE_SetPathesPrefs(const PathesPrefs* pathes);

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
