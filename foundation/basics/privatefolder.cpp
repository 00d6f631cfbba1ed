/*
 * Works out where the private temporary folder lies, creates or tightens it, and opens it for use.
 * FILE_MakePrivateFolder and FILE_OpenPrivateFolder both pass an absolute path to OpenChecked, and
 * only the first lets it change permissions. An empty error text means success throughout.
 */
#include "foundation/basics/privatefolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Reason(const std::string& folder, const char* what) {
    return folder + ": " + what;
}

// A trailing "/" would make open follow a symbolic link in the last component despite O_NOFOLLOW.
// The root "/" itself is kept.
std::string WithoutSlash(const std::string& folder) {
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Opens the very folder found at path (a link is not followed) and checks its owner; when
// repair is set, group and other permissions are taken away, else they refuse the folder.
int OpenChecked(const std::string& folder, const std::string& path, bool repair,
                std::string* error) {
    // The checks below use this descriptor, not the path, so they hold for the folder opened even
    // if the name is replaced meanwhile.
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info;
    if (fd < 0) {
        *error = Reason(folder, errno == ELOOP || errno == ENOTDIR
                                    ? "not a folder (a symbolic link or a file is in its place)"
                                    : std::strerror(errno));
    } else if (fstat(fd, &info) != 0) {
        *error = Reason(folder, std::strerror(errno));
    } else if (info.st_uid != geteuid()) {
        *error = Reason(folder, "owned by another user");
    } else if ((info.st_mode & 077) != 0) {
        // For example, mode 0750 leaves 050 under the mask 077: repair sets it to 0700, otherwise
        // the folder is refused.
        if (!repair) {
            *error = Reason(folder, "open to other users");
        } else if (fchmod(fd, 0700) != 0) {
            *error = Reason(folder, std::strerror(errno));
        }
    }
    // The text decides the result, so *error must be empty on entry; a refused folder's descriptor
    // is closed here.
    if (error->empty()) return fd;
    if (fd >= 0) close(fd);
    return -1;
}

} // namespace

std::string FILE_TempFolderFrom(const char* xdgRuntimeDir, unsigned uid) {
    // An unset, empty or relative value falls through to the /tmp form, which carries the uid to
    // keep users apart.
    if (xdgRuntimeDir && xdgRuntimeDir[0] == '/') {
        std::string folder = xdgRuntimeDir;
        if (folder.back() != '/') folder += '/';
        return folder + "quillmark/";
    }
    return "/tmp/quillmark-" + std::to_string(uid) + "/";
}

std::string FILE_PrivateTempFolder() {
    return FILE_TempFolderFrom(std::getenv("XDG_RUNTIME_DIR"), getuid());
}

short FILE_MakePrivateFolder(const std::string& folder, std::string* reason) {
    std::string error;
    const std::string path = WithoutSlash(folder);
    if (path.empty() || path[0] != '/') {
        error = Reason(folder, "not an absolute folder path");
    } else if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        // EEXIST is no failure yet: OpenChecked decides whether what is already there will do.
        error = Reason(folder, std::strerror(errno));
    } else {
        const int fd = OpenChecked(folder, path, true, &error);
        if (fd >= 0) close(fd);
    }
    if (reason) *reason = error;
    return error.empty() ? 1 : 0;
}

int FILE_OpenPrivateFolder(const std::string& folder, std::string* reason) {
    std::string error;
    const std::string path = WithoutSlash(folder);
    int fd = -1;
    if (path.empty() || path[0] != '/') {
        error = Reason(folder, "not an absolute folder path");
    } else {
        fd = OpenChecked(folder, path, false, &error);
    }
    if (reason) *reason = error;
    return fd;
}
