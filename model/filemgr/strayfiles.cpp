// The start-up sweep of temporary files that killed writes left.

#include "model/filemgr/strayfiles.h"

#include "foundation/basics/besidefile.h"
#include "foundation/filemgr/basefolders.h"

#include <filesystem>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

void FILE_RemoveStrayTemporariesAtStart(std::vector<std::string> const& files) {
    // A set keeps several recent files in one folder from having that folder swept once for each
    // of them.
    std::set<std::string> folders;
    const std::string user = _GetUserDirectory();
    if (!user.empty()) {
        folders.insert(fs::path(user).lexically_normal().string());
        // The error code keeps the walk from throwing: the first error ends it, and the folders
        // gathered so far are still swept.
        std::error_code ec;
        // The user's own folder: links out of it are not followed.
        for (fs::recursive_directory_iterator it(user, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_directory(ec) && !it->is_symlink(ec))
                folders.insert(it->path().lexically_normal().string());
    }
    for (const std::string& file : files)
        if (!file.empty()) folders.insert(fs::path(file).parent_path().lexically_normal().string());
    // Taken by value, since a set's elements are const and a slash may be appended; a bare file
    // name has an empty parent and is skipped.
    for (std::string folder : folders) {
        if (folder.empty()) continue;
        if (folder.back() != '/') folder += '/';
        FILE_RemoveStrayTemporaries(folder);
    }
}
