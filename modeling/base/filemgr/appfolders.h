#pragma once
// The application folders: the base folders in which data and settings files live, the folder
// ids with their sub-paths, and the private temporary folder that every log and scratch file of
// the system goes to. Every folder path ends with "/".
//
//   user        $XDG_DATA_HOME/quillmark/ (default ~/.local/share/quillmark/)
//   all users   <install prefix>/share/quillmark/
//   application the folder "data/" next to the executable
//   marker      $XDG_CONFIG_HOME/quillmark/ (default ~/.config/quillmark/)
//   temporary   $XDG_RUNTIME_DIR/quillmark/ or /tmp/quillmark-<uid>/, private to the user (0700)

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

// The sub-path of a folder id; empty for -2, -1, 5, 28 and ids outside -2 to 34.
std::string _QueryFolderSubPath(short id);
// base followed by the sub-path of id.
std::string _QueryFolderPath(short id, const std::string& base);
// The application's copy of a folder id: -1 the installation folder, -2 the marker folder, 5 the
// installation folder and "exe/", every other id the installation folder and its sub-path.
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
std::string FILE_TempFolderFrom(const char* xdgRuntimeDir, unsigned uid);
// Makes sure folder (a path ending in "/") is a private folder of the user, as for the
// temporary folder.
short FILE_MakePrivateFolder(const std::string& folder, std::string* reason);
