// Temporary files beside a target: their names and the removal of what killed writers left.

#include "kxbase/besidefile.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The target's folder (with its "/") and name; "./" for a bare name.
void Split(const std::string& target, std::string* folder, std::string* name) {
    // "/a/b.txt" gives "/a/" and "b.txt". A target that ends in "/" gives an empty name, which the
    // removal below refuses.
    const size_t slash = target.rfind('/');
    *folder = slash == std::string::npos ? "./" : target.substr(0, slash + 1);
    *name = slash == std::string::npos ? target : target.substr(slash + 1);
}

} // namespace

std::string FILE_TemporaryBeside(const std::string& target) {
    std::string folder, name;
    Split(target, &folder, &name);
    return folder + "." + name + ".XXXXXX";
}

bool FILE_IsTemporaryOf(const char* entry, const std::string& name) {
    if (!entry || name.empty()) return false;
    const size_t n = std::strlen(entry);
    // Two dots and six characters make 8: for "a.txt" an entry like ".a.txt.Ab12Cd" has 13
    // characters. The length is compared first, which keeps the indexes after it in range.
    if (n != name.size() + 8 || entry[0] != '.' || entry[name.size() + 1] != '.') return false;
    if (std::strncmp(entry + 1, name.c_str(), name.size()) != 0) return false;
    for (size_t i = n - 6; i < n; ++i)
        if (!std::isalnum(static_cast<unsigned char>(entry[i]))) return false;
    return true;
}

void FILE_RemoveLeftoverTemporaries(const std::string& target) {
    std::string folder, name;
    Split(target, &folder, &name);
    if (name.empty()) return;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        if (!FILE_IsTemporaryOf(entry->d_name, name)) continue;
        const std::string path = folder + entry->d_name;
        struct stat st;
        // lstat looks at the entry itself, so a symbolic link with a matching name is not a
        // regular file and stays.
        if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(path.c_str());
    }
    closedir(dir);
}

mode_t FILE_ModeBeside(const std::string& target) {
    struct stat old;
    if (stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) return old.st_mode & 07777;
    // The mask can be read just by setting it, so it is put back at once.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

int FILE_OpenTemporaryBeside(const std::string& target, std::string* name) {
    FILE_RemoveLeftoverTemporaries(target);
    std::string path = FILE_TemporaryBeside(target);
    // mkostemp replaces the X's inside path, which afterwards names the created file.
    const int fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    if (fchmod(fd, FILE_ModeBeside(target)) != 0) {
        // close and unlink may change errno, and the caller is to see why fchmod failed.
        const int error = errno;
        close(fd);
        unlink(path.c_str());
        errno = error;
        return -1;
    }
    *name = path;
    return fd;
}
