/*
 * Builds lists of names from the disk into a caller's record list: the folders directly inside a
 * folder, or the entries whose names contain a pattern. The folder listing reads the directory
 * itself, while the file listing runs a catalogue search on a folder number. A recursive file
 * listing uses the folder listing to find where to descend, so the link check made there is also
 * what ends the recursion. Names from both go through AddName, which logs and leaves out a name
 * that does not fit.
 */
#include "foundation/applog/msglog.h"
#include "foundation/base/kvolist.h"
#include "platform/system/sys_catsearch.h"
#include "platform/system/sys_files.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

constexpr long kSubFolderRecord = 512;

// Needs a list with a fixed record size; a size of zero or less refuses the name. The NUL counts
// too, so a record of 512 bytes takes a name of at most 511.
void AddName(kvoList& list, const std::string& name) {
    long size = 0;
    list.GetBasePtr(&size);
    if (size <= 0 || name.size() + 1 > static_cast<std::size_t>(size)) {
        MSGLOG_AddWarningMsg(("Name too long for the list: " + name).c_str(), __FILE__, __LINE__);
        return;
    }
    // The zero fill supplies the NUL, since only the bytes of the name are copied.
    std::vector<char> record(static_cast<std::size_t>(size), '\0');
    std::memcpy(record.data(), name.data(), name.size());
    list.Add(record.data());
}

std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// The folders a path passes through, by device and inode: each folder it names on the way
// down, and every folder above the one it ends in.
std::vector<std::pair<dev_t, ino_t>> FoldersUpThePath(const std::string& path) {
    std::vector<std::pair<dev_t, ino_t>> out;
    auto add = [&out](const std::string& folder) {
        struct stat info;
        if (stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            out.emplace_back(info.st_dev, info.st_ino);
    };
    // Starting at 1 skips a leading '/', which would give an empty name. "/a/b/" adds "/a" and
    // "/a/b"; the last folder is covered only because the path ends with '/'.
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
        add(path.substr(0, at));
    add("/");
    // The real path can run through other folders than the ones named when a link lies on the way.
    // From "/x/y" this adds "/x" and then "/".
    if (char* real = realpath(path.c_str(), nullptr)) {
        std::string up = real;
        std::free(real);
        for (size_t at; (at = up.rfind('/')) != std::string::npos && up.size() > 1;) {
            up.resize(at == 0 ? 1 : at);
            add(up);
        }
    }
    return out;
}

// The prefix is the path from the starting folder to this one. With folder "/a/" and sub-folder
// "b", the call below gets "/a/b/" and "b/", and a match "c.ini" there is listed as "b/c.ini". The
// results of these inner calls are ignored, so a sub-folder that fails does not change the outer
// result.
short BuildList(const std::string& folder, const char* filter, kvoList& list, bool recurse,
                const std::string& prefix) {
    if (recurse) {
        kvoList subs(kSubFolderRecord, 20);
        SYS_DirectoryBuildList(folder.c_str(), subs);
        for (long i = 0; i < subs.Qty(); ++i) {
            const std::string sub = static_cast<const char*>(subs.Data(i));
            BuildList(folder + sub + "/", filter, list, true, prefix + sub + "/");
        }
    }
    std::string pattern;
    // The whole path is tested, and before the filter, so folders below an Airfoil folder are also
    // listed by ".afl" whatever the filter says.
    if (folder.find("Airfoil") != std::string::npos || folder.find("airfoil") != std::string::npos)
        pattern = ".afl";
    else if (!filter || *filter == '\0')
        pattern = ".";
    else
        for (const char* candidate : {".vq2", ".vq3", ".ini"})
            if (std::strstr(filter, candidate)) {
                // The order of the candidates decides, not their place in the filter: ".ini .vq2"
                // gives ".vq2".
                pattern = candidate;
                break;
            }

    CSCriteria one;
    // Names in the search records carry their length in byte 0 and the text from byte 1, so ".afl"
    // is stored as 4 and four characters.
    one.name[0] = static_cast<unsigned char>(std::min<std::size_t>(pattern.size(), NAME_MAX));
    std::memcpy(one.name + 1, pattern.data(), one.name[0]);
    CSMatch match;
    CSParam request;
    request.matches = &match;
    request.reqMatchCount = 1;
    request.searchBits = kCSPartialName;
    request.info1 = &one;
    request.searchTime = -1;

    long folderId = 0;
    struct stat info;
    // The folder test must come too, because a path whose last component is not a folder resolves
    // to the folder holding it, and that one would be listed instead.
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        SYS_LocationFromFullPath(folder.c_str(), &request.volume, &folderId) != 1)
        return 0;
    // There is room for one match per call, so the same request is repeated until the catalogue
    // ends. An error on the way returns 0 but leaves the names already added in the list.
    for (;;) {
        const short result = MacIndexedSearch(&request, folderId);
        if (result != kCSDone && result != kCSCatalogEnd) return 0;
        for (long i = 0; i < request.actMatchCount; ++i)
            if (match.parent == folderId)
                AddName(list, prefix + std::string(reinterpret_cast<const char*>(match.name + 1),
                                                   match.name[0]));
        if (result == kCSCatalogEnd) return 1;
    }
}

} // namespace

short SYS_DirectoryBuildList(const char* folder, kvoList& list) {
    if (!folder || !*folder) return 0;
    const std::string path = WithSlash(folder);
    std::vector<std::string> names;
    std::vector<std::pair<dev_t, ino_t>> upPath;
    bool upPathKnown = false;
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* entry = readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            const std::string sub = path + entry->d_name;
            struct stat link, info;
            // A link to a folder is listed like the folder it leads to, unless it leads back up
            // the path, where listing it would go round without end.
            if (lstat(sub.c_str(), &link) != 0 || stat(sub.c_str(), &info) != 0 ||
                !S_ISDIR(info.st_mode))
                continue;
            // Only links are compared with the path, so the folders above are worked out at the
            // first link to a folder and kept for the rest of the loop.
            if (S_ISLNK(link.st_mode)) {
                if (!upPathKnown) {
                    upPath = FoldersUpThePath(path);
                    upPathKnown = true;
                }
                if (std::find(upPath.begin(), upPath.end(), std::pair(info.st_dev, info.st_ino)) !=
                    upPath.end())
                    continue;
            }
            names.push_back(entry->d_name);
        }
        closedir(dir);
    }
    // The directory is read in no particular order. Sorting by bytes makes the listing repeatable
    // and puts "B" before "a".
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        AddName(list, name);
    return 0;
}

short SYS_FileBuildList(const char* folder, const char* filter, kvoList& list, bool recurse) {
    if (!folder || !*folder) return 0;
    return BuildList(WithSlash(folder), filter, list, recurse, std::string());
}
