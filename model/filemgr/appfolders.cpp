/*
 * Works out folder paths from the user, all-users and network base directories and creates folders
 * that are missing. Paths are strings in which a folder ends with a slash, so a file name can be
 * appended directly, and an empty string means that the folder is not available. The network
 * directory depends on the preferences handed to FILE_SetPathesPrefs; until then it is empty. The
 * two id tests tell the file lookup which folders have copies outside the application and which
 * have language sub-folders.
 */
#include "model/filemgr/appfolders.h"

#include "foundation/basics/privatefolder.h"
#include "foundation/basics/qm_assert.h"
#include "model/preferences/pathesprefs.h"
#include "platform/system/sys_files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The folder that stands for the maker's product folder below a base folder.
const char kProductFolder[] = "quillmark/";

// An empty path stays empty; a slash added to it would name the root folder.
std::string WithSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// The folder preferences while the preferences exist.
const PathesPrefs* g_pathes = nullptr;

} // namespace

void FILE_SetPathesPrefs(const PathesPrefs* pathes) {
    // Only the pointer is kept, so it must be set to null before the preferences are destroyed.
    g_pathes = pathes;
}

std::string _GetNetworkDirectory() {
    if (!g_pathes) return std::string();
    const PathesPrefs& pathes = *g_pathes;
    // A checked but empty custom folder gives no network directory; the system's one is not tried
    // instead.
    const std::string base = pathes.m_customIsChecked ? pathes.m_custom : SYS_GetNetworkDirectory();
    if (base.empty()) return std::string();
    // A custom folder typed without its closing slash still holds the product folder.
    return WithSlash(base) + kProductFolder;
}

bool _FILE_IsCustomFolderID(short id) {
    return id == 1 || id == 2 || (id >= 9 && id <= 16) || id == 26 || id == 29 || id == 30 ||
           id == 32;
}

// Ids 4 and 19 have language sub-folders but no custom copies; 1, 2, 26 and 32 have both.
bool _FILE_IsLanguageFolderID(short id) {
    return id == 1 || id == 2 || id == 4 || id == 19 || id == 26 || id == 32;
}

void CheckPathsExist(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        if (folder.empty() || _FolderExist(folder)) continue;
        std::string text = folder;
        if (text.back() == '/') text.pop_back();
        // The missing ancestors, innermost first.
        std::vector<std::string> missing;
        // For "/a/b/c/" where only "/a/" exists, this collects "/a/b/c/" and "/a/b/", then stops
        // at "/a/". A relative path ends at its first component, which has no slash left.
        while (!text.empty()) {
            const std::string candidate = text + "/";
            if (_FolderExist(candidate)) break;
            missing.push_back(candidate);
            const std::string::size_type slash = text.rfind('/');
            if (slash == std::string::npos) break;
            text.erase(slash);
        }
        // Outermost first, since a folder needs its parent. After a failure the deeper ones are
        // not tried, and the caller is not told.
        for (auto each = missing.rbegin(); each != missing.rend(); ++each)
            if (!SYS_CreateFolder(each->c_str(), 0)) break;
    }
}

void CheckPathExist(const std::string& folder) {
    CheckPathsExist({folder});
}

bool _FolderExist(const std::string& folder) {
    return SYS_FolderExists(folder.c_str()) != 0;
}

bool FILE_CanWriteFile(const std::string&) {
    return true;
}

std::string FILE_BuildBackupFile(const std::string& name) {
    const std::string user = _GetUserDirectory();
    // Without a user directory there is no place for backups, and the empty result says so.
    if (user.empty()) return std::string();
    const std::string folder = _QueryFolderPath(6, user);
    CheckPathExist(folder);
    return folder + name;
}

std::string FILE_BuildInstallAppInitFile() {
    return _GetAllUsersDirectory() + "installinit.ini";
}

std::string FILE_QueryDemosFolder() {
    // Queried on the first call only; later calls return that same path.
    static const std::string folder = _QueryAppFolderPath(20);
    return folder;
}
