/*
 * Derives the folders the platform layer hands out from the paths of basefolders.h, mostly by
 * taking a path's parent. Per-user folders pass through UserFolder, which creates what is missing,
 * so an empty string there means that no folder could be had. The two Query functions keep their
 * answer in a static string and can also copy it, cut to length, into a caller's buffer.
 */
#include "foundation/filemgr/basefolders.h"
#include "platform/system/sys_files.h"

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder that holds a folder path ("/a/b/" gives "/a/"); empty for an empty path.
std::string Parent(const std::string& folder) {
    if (folder.size() < 2) return std::string();
    // The search starts ahead of the closing slash: "/a/b/" has size 5, so it begins at 3, finds
    // the slash at 2 and keeps three characters. The size check above keeps size() - 2 from
    // wrapping.
    const std::string::size_type slash = folder.rfind('/', folder.size() - 2);
    return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

// Makes the folder and its missing parents (private to the user); false when it cannot.
bool MakeFolders(const std::string& folder) {
    if (folder.empty() || folder[0] != '/') return false;
    // Only text ahead of a slash is created, so the path must end in one: "/a/b/" makes "/a" and
    // "/a/b", but "/a/b" stops at "/a".
    for (std::string::size_type at = 1; at < folder.size(); ++at) {
        if (folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        struct stat info;
        if (stat(part.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) return false;
            continue;
        }
        if (mkdir(part.c_str(), 0700) != 0) return false;
    }
    return true;
}

std::string UserFolder(const std::string& folder) {
    return !folder.empty() && MakeFolders(folder) ? folder : std::string();
}

// The caller's buffer gets at most len - 1 bytes and a NUL.
void CopyOut(const std::string& text, char* dst, long len) {
    if (!dst || len <= 0) return;
    const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(len - 1));
    std::memcpy(dst, text.data(), n);
    dst[n] = '\0';
}

} // namespace

std::string SYS_GetTempDirectory() {
    std::string reason;
    return FILE_CheckTempDirectory(&reason) ? _GetTempDirectory() : std::string();
}

std::string SYS_GetUserHiddenDirectory() {
    return UserFolder(Parent(_GetMarkerDirectory()));
}

std::string SYS_GetAllUsersHiddenDirectory() {
    return "/etc/xdg/";
}

std::string SYS_GetCurrentUserDirectory() {
    return UserFolder(Parent(_GetUserDirectory()));
}

std::string SYS_GetAllUsersDirectory() {
    return Parent(_GetAllUsersDirectory());
}

std::string SYS_GetNetworkDirectory() {
    return std::string();
}

const char* SYS_QueryMarkerFolder(char* dst, long len) {
    static std::string shared;
    const std::string folder = Parent(_GetMarkerDirectory());
    // An empty answer keeps the last folder found. A changed folder rewrites the string, so
    // earlier returned pointers may then go stale.
    if (!folder.empty()) shared = folder;
    CopyOut(shared, dst, len);
    return shared.c_str();
}

const char* SYS_QueryInstallFolder(char* dst, long len) {
    static const std::string install = _GetInstallDirectory();
    if (!dst || len <= 0) return install.c_str();
    CopyOut(install, dst, len);
    return dst;
}

void SYS_SetAppPath() {
    // Called for its side effect: the first call fixes the install path for the rest of the
    // process.
    SYS_QueryInstallFolder(nullptr, 0);
}

short SYS_SetVolToApp() {
    const std::string folder = _QueryAppFolderPath(5);
    struct stat info;
    if (!folder.empty() && stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        (void)chdir(folder.c_str());
    return 1;
}
