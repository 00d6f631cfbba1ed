#pragma once
// The file-system service of the platform layer: existence and permission tests, copying,
// renaming and removing, creating folders, the special folders, path helpers, folder locations
// and folder listings. Paths are NUL-terminated UTF-8 with "/" as the separator, and a folder
// path always ends with "/". Names may be as long as the system allows (NAME_MAX) and paths as
// long as PATH_MAX. Nothing here runs a shell or shows a message; failures are results (and a
// few log lines).

#include <climits>
#include <cstdint>
#include <string>

class kvoList;
class FileNameSpec;

// ---- Existence, permissions and attributes

// 0 when the path (or one of its folders) does not exist, 1 in every other case (also for a
// file, and for an item whose folder cannot be read); 0 for a null or empty path.
short SYS_FolderExists(const char* path);
// 1 when path names an existing file or folder, else 0 (also for a null path). When readOnly
// is given and the item exists, it receives 1 when the owner may not write the item, else 0.
short SYS_FileExists(const char* path, short* readOnly);
// For an existing item: permission bits 0400 (readOnly non-zero) or 0600; 1 when they were
// set, 0 when the item is missing or the change was refused.
short SYS_FileSetReadOnly(const char* path, short readOnly);
// 1 when the file folder + name cannot be renamed by this user: it is missing, or the file or its
// folder may not be written. Decided by access checks; nothing is renamed.
short SYS_IsReadOnly(const std::string& folder, const std::string& name);
// The program's own creator code ('Qmrk').
uint32_t SYS_GetCreator();
// The type and creator codes recorded with a written file of a file-type id (1 native drawing,
// 32 Illustrator, 47 Shockwave 3D, every other id a text file).
void SYS_TypeCreatorCodes(short fileType, uint32_t* type, uint32_t* creator);
// Records the codes of fileType with the file (as extended attributes, where the file system
// keeps them). Sounds the alert when the file does not exist or the codes cannot be written.
void SYS_SetResourceInfo(const std::string& fullPath, short fileType);

// ---- Copy, rename, remove, create

// Copies the file src to the full path dst (folder and new name), replacing a file of that name.
// The copy is written beside dst and renamed over it, so a failed copy leaves dst as it was; it
// gets the source's permission bits under the process's umask, plus owner write when
// clearReadOnly is set. False on any failure (logged).
bool SYS_FileCopy(const std::string& src, const std::string& dst, bool clearReadOnly);
// Renames src to dst (any folder of the same file system); an existing dst is not replaced.
// 1 on success, 0 when src does not resolve or the rename fails.
short SYS_FileRename(const char* src, const char* dst);
// Removes the empty folder: 0 when it was removed, 1 when it could not be.
short SYS_RemoveDirectory(const std::string& path);
// Creates the last folder of path inside its existing parent. With force 0 an existing item
// answers 1 at once; with force set an existing folder makes the creation fail. 0 for a missing
// path or parent (logged) or a failed creation.
short SYS_CreateFolder(const char* path, short force);

// ---- Special folders (each ends with "/"; created when missing where the user may; empty when
// the system cannot name one)

std::string SYS_GetTempDirectory();           // the private temporary folder
std::string SYS_GetUserHiddenDirectory();     // the user's settings folder ($XDG_CONFIG_HOME)
std::string SYS_GetAllUsersHiddenDirectory(); // the settings folder of all users (/etc/xdg/)
std::string SYS_GetCurrentUserDirectory();    // the user's data folder ($XDG_DATA_HOME)
std::string SYS_GetAllUsersDirectory();       // the data folder of all users (the prefix's share/)
std::string SYS_GetNetworkDirectory();        // none on this system: empty
// The settings folder of the system (the folder that holds the marker folder), in a shared
// buffer; also copied into dst (at most len - 1 bytes and a NUL) when dst is given.
const char* SYS_QueryMarkerFolder(char* dst, long len);
// The installation folder (computed once). With dst null or len <= 0 the shared copy; else at
// most len - 1 bytes and a NUL copied into dst, and dst returned.
const char* SYS_QueryInstallFolder(char* dst, long len);
// Computes and keeps the installation folder (start-up).
void SYS_SetAppPath();
// Makes the installation's program folder the current folder when it exists; returns 1.
short SYS_SetVolToApp();

// ---- Path helpers (shared result buffers, overwritten by the next call of the same helper)

// The path up to and including the "/" before its last component; one trailing "/" or "\" is
// ignored. Empty for an empty or missing path or one without "/".
char* SYS_GetPathWithoutLastFolder(const char* path);
// The last component: one trailing "/", ":" or "\" is removed, then what follows the last of
// them is returned. Empty for an empty or missing path.
char* SYS_GetLastFolderNameFromFullPath(const char* path);

// ---- Folder locations: a (volume, folder number) pair stands for a folder during the run.
// Volumes are negative (one per file system, in the order met), folder numbers positive (one
// per folder, in the order met); both are stable for the run.

// A resolved file-system object: the entry name inside folder, or the folder itself when name
// is empty.
struct FSRef {
    short volume = 0;
    long folder = 0;
    char name[NAME_MAX + 1] = {};
};
typedef FSRef FSSpec;

// Error results, as the rest of the system tests them.
inline constexpr short kFileNotFound = -43;
inline constexpr short kParamError = -50;
inline constexpr short kFolderNotFound = -120;

// 1 with the location of the folder the path names (when its last component is a folder) or
// of the folder that holds it; 0 for an empty or missing path; a negative error when the path
// neither resolves nor names a folder.
short SYS_LocationFromFullPath(const char* path, short* volume, long* folder);
// The folder path of a location with a trailing "/"; false when the location is unknown or its
// folder is gone.
bool SYS_FolderPathOfLocation(short volume, long folder, std::string* path);
// Writes that path into out (size bytes); out is left unchanged when the location cannot be
// resolved or the path does not fit.
void SYS_BuildPath(short volume, long folder, char* out, std::size_t size);
// Resolves a path into (volume, parent folder, name): 0 when the item exists, -43 when only its
// folder exists (spec filled), -120 when the folder is missing, -50 for a missing spec or path.
short FSPathMakeFSSpec(const char* path, FSSpec* spec, bool* isFolder);
// The folder of a path (up to, not including, its last "/" or "\"; the whole path without one)
// as a folder reference: 0, -50 for a missing or empty path, else the error.
short MacFILE_GetParentRefFromName(const char* path, FSRef* ref);
// A reference to the file of a path through its folder and its last component: 0 found, -50
// for missing arguments, -43 when the folder or the file does not exist.
short SYS_MakeFileFSRef(const char* path, FSRef* ref);

// ---- Stream helpers (a stream is an open stdio file carried as a long, as the file streams
// carry it)

// Writes size bytes of a block to the stream; the number of bytes written (0 for a null stream
// or block, or a negative size).
long SYS_WriteHandle(long file, const char* block, long size);
// Reads size bytes from the stream into a new block (SYS_CreateLockedHandle); 1 with the block,
// else 0 with a null block: no memory, a null stream, a negative size, or fewer bytes than asked
// for (the block is then freed).
short SYS_ReadHandle(long file, char** block, long size);
// No picture file is chosen: 0.
short SYS_GetPICTFile(FileNameSpec* spec);

// ---- Listings (records of the caller's list must be in record mode; each name is one record,
// NUL-terminated; a name that does not fit a record is left out and logged)

// Appends the names of the sub-folders directly inside folder, in a stable order; returns 0.
short SYS_DirectoryBuildList(const char* folder, kvoList& list);
// Appends the names in folder that match the filter (Airfoil folders: ".afl"; empty filter:
// every name with a "."; else the first of ".vq2", ".vq3", ".ini" that the filter contains,
// letter case ignored), as relative paths, the entries of sub-folders first when recurse is set.
// 1 when the listing ran to its end, 0 when the folder cannot be resolved or the filter names no
// pattern.
short SYS_FileBuildList(const char* folder, const char* filter, kvoList& list, bool recurse);
