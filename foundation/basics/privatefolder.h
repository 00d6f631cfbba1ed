#pragma once
// The private temporary folder that the program and its helper programs share:
// $XDG_RUNTIME_DIR/quillmark/ when that names an absolute folder, else /tmp/quillmark-<uid>/.
// It is only used as a real folder (not a symbolic link) of the user's own, closed to everyone
// else.

#include <string>

// The rule, from the environment value it depends on (null when unset).
std::string FILE_TempFolderFrom(const char* xdgRuntimeDir, unsigned uid);
// The rule applied to this process's environment and user (not created).
std::string FILE_PrivateTempFolder();

// Makes sure folder (a path ending in "/") is a private folder of the user: created with mode
// 0700 when missing; an existing one must be a real folder owned by the user, and loses any
// group and other permissions. 1 when it is usable; else 0 with the reason in *reason.
short FILE_MakePrivateFolder(const std::string& folder, std::string* reason);

// Opens folder for use through *at calls when it already is a private folder of the user as
// above, without creating or repairing it: a folder open to others at this point was changed by
// someone else. The descriptor (close it), or -1 with the reason in *reason.
int FILE_OpenPrivateFolder(const std::string& folder, std::string* reason);
