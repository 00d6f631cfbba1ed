/*
 * Gives folders a volume and a number and turns paths into such pairs and back. One registry for
 * the whole process hands them out: Locate recognises a folder by device and inode and registers
 * it when it is new, and the path functions split off the last name and pass the rest to Locate.
 * The way back checks that the stored path still leads to the same folder. Numbers follow the
 * order of registration, so they mean nothing in another run.
 */
#include "platform/system/sys_files.h"

#include <cstring>
#include <limits.h>
#include <map>
#include <stdlib.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

struct FolderEntry {
    dev_t device;
    ino_t inode;
    short volume;
    std::string path; // canonical, ending with "/"
};

// Positions in both vectors are the numbers handed out, so entries may only be appended; removing
// or sorting them would make numbers held by callers point to other folders.
struct Registry {
    std::vector<dev_t> devices;       // volume -(i + 1)
    std::vector<FolderEntry> folders; // folder number i + 1
    std::map<std::pair<dev_t, ino_t>, long> byIdentity;
};

Registry& Folders() {
    static Registry registry;
    return registry;
}

// The first device seen becomes volume -1, the second -2, and so on; a known device gets its old
// number back.
short VolumeOf(dev_t device) {
    Registry& r = Folders();
    for (std::size_t i = 0; i < r.devices.size(); ++i)
        if (r.devices[i] == device) return short(-(long(i) + 1));
    r.devices.push_back(device);
    return short(-long(r.devices.size()));
}

// Resolves links and dots, so differing spellings of a folder store the same text. The buffer
// comes from realpath's own malloc and must be freed here. The root already ends in "/" and gets
// no second one; a failure gives an empty string.
std::string Canonical(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return std::string();
    std::string text(resolved);
    free(resolved);
    if (text.empty() || text.back() != '/') text += '/';
    return text;
}

// The folder's (volume, number), registering it when it is new; false when path is not an
// existing folder.
bool Locate(const std::string& path, short* volume, long* folder) {
    struct stat info;
    // stat follows symbolic links, so a link to a folder gets the number of the folder itself.
    if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    Registry& r = Folders();
    const auto key = std::make_pair(info.st_dev, info.st_ino);
    auto found = r.byIdentity.find(key);
    long number = 0;
    if (found != r.byIdentity.end()) {
        number = found->second;
        FolderEntry& entry = r.folders[std::size_t(number - 1)];
        const std::string now = Canonical(path);
        if (!now.empty()) entry.path = now; // a folder that was moved keeps its number
    } else {
        const std::string canonical = Canonical(path);
        if (canonical.empty()) return false;
        r.folders.push_back({info.st_dev, info.st_ino, VolumeOf(info.st_dev), canonical});
        // Taken after the append, so the first folder gets number 1 and its entry lies at index 0.
        number = long(r.folders.size());
        r.byIdentity[key] = number;
    }
    if (volume) *volume = r.folders[std::size_t(number - 1)].volume;
    if (folder) *folder = number;
    return true;
}

// The text before the last "/" or "\" (the whole text without one), and the name after it.
void SplitLast(const std::string& path, std::string* folder, std::string* name, bool backslash) {
    // The separator stays with the folder, so folder and name joined give the path again:
    // "/a/b.txt" splits into "/a/" and "b.txt".
    const std::string::size_type cut = path.find_last_of(backslash ? "/\\" : "/");
    if (cut == std::string::npos) {
        *folder = std::string();
        *name = path;
    } else {
        *folder = path.substr(0, cut + 1);
        *name = path.substr(cut + 1);
    }
}

// A name that is too long is refused rather than cut, since a shortened name would mean another
// file. The extra element of the array holds the closing zero.
bool CopyName(const std::string& name, char (&out)[NAME_MAX + 1]) {
    if (name.size() > NAME_MAX) return false;
    std::memcpy(out, name.data(), name.size());
    out[name.size()] = '\0';
    return true;
}

} // namespace

// An existing folder answers with its own location, anything else with that of its parent. Whether
// the last name exists is not checked: "/tmp/new.txt" answers 1 with the location of /tmp even
// before the file is made.
short SYS_LocationFromFullPath(const char* path, short* volume, long* folder) {
    if (!path || *path == '\0') return 0;
    std::string text(path);
    if (Locate(text, volume, folder)) return 1;
    // A path ending in "/" names a folder, which must exist.
    if (text.back() == '/') return kFileNotFound;
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    std::string parent;
    std::string name;
    SplitLast(text, &parent, &name, false);
    // A bare name has no folder part and is taken relative to the current directory.
    if (parent.empty()) parent = "./";
    if (Locate(parent, volume, folder)) return 1;
    return kFileNotFound;
}

bool SYS_FolderPathOfLocation(short volume, long folder, std::string* path) {
    Registry& r = Folders();
    if (folder < 1 || std::size_t(folder) > r.folders.size()) return false;
    const FolderEntry& entry = r.folders[std::size_t(folder - 1)];
    if (entry.volume != volume) return false;
    struct stat info;
    // The path alone is not enough: if the folder was moved away and another now stands in its
    // place, the inode differs and the lookup fails instead of naming the wrong folder.
    if (stat(entry.path.c_str(), &info) != 0 || info.st_dev != entry.device ||
        info.st_ino != entry.inode)
        return false;
    if (path) *path = entry.path;
    return true;
}

void SYS_BuildPath(short volume, long folder, char* out, std::size_t size) {
    std::string path;
    // On any failure out is left as it was, so the caller should set it beforehand. The size
    // includes the closing zero: "/tmp/" needs 6 bytes.
    if (!out || !SYS_FolderPathOfLocation(volume, folder, &path) || path.size() + 1 > size) return;
    std::memcpy(out, path.c_str(), path.size() + 1);
}

// When only the last name is missing, spec is filled all the same and the answer is kFileNotFound,
// so a caller can use it for a file still to be made. On the other errors spec stays untouched.
short FSPathMakeFSSpec(const char* path, FSSpec* spec, bool* isFolder) {
    if (!spec) return kParamError;
    if (!path || *path == '\0') return kParamError;
    std::string text(path);
    // Without its trailing slashes a folder is described as an entry of its parent: "/a/b/" gives
    // the folder "/a/" and the name "b". The root keeps its single slash.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    std::string parent;
    std::string name;
    SplitLast(text, &parent, &name, false);
    if (parent.empty()) parent = "./";
    if (name.empty()) name = "/"; // the root folder names itself
    FSSpec result;
    if (name == "/") {
        if (!Locate("/", &result.volume, &result.folder)) return kFolderNotFound;
        if (isFolder) *isFolder = true;
        *spec = result;
        return 0;
    }
    if (!Locate(parent, &result.volume, &result.folder)) return kFolderNotFound;
    if (!CopyName(name, result.name)) return kParamError;
    *spec = result;
    struct stat info;
    const std::string full = parent + name;
    if (stat(full.c_str(), &info) != 0) {
        if (isFolder) *isFolder = false;
        return kFileNotFound;
    }
    if (isFolder) *isFolder = S_ISDIR(info.st_mode);
    return 0;
}

short MacFILE_GetParentRefFromName(const char* path, FSRef* ref) {
    if (!path || *path == '\0' || !ref) return kParamError;
    std::string parent;
    std::string name;
    // Splits at a backslash as well. Without a separator the whole text is taken as the folder; a
    // path ending in one gives that folder itself, not its parent.
    SplitLast(path, &parent, &name, true);
    std::string folder = parent.empty() ? std::string(path) : parent;
    FSRef result;
    if (!Locate(folder, &result.volume, &result.folder)) return kFolderNotFound;
    *ref = result;
    return 0;
}

short SYS_MakeFileFSRef(const char* path, FSRef* ref) {
    if (!path || *path == '\0' || !ref) return kParamError;
    std::string parent;
    std::string name;
    SplitLast(path, &parent, &name, false);
    if (parent.empty()) parent = "./";
    FSRef result;
    if (!Locate(parent, &result.volume, &result.folder)) return kFileNotFound;
    // A path ending in "/" leaves no name and is refused, so a folder must be passed without its
    // final slash.
    if (name.empty() || !CopyName(name, result.name)) return kParamError;
    struct stat info;
    // lstat looks at the entry itself, so a symbolic link whose target is gone still gets a
    // reference, whereas FSPathMakeFSSpec reports it as not found.
    if (lstat((parent + name).c_str(), &info) != 0) return kFileNotFound;
    *ref = result;
    return 0;
}
