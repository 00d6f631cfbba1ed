/*
 * Cuts the parameter text into complete lines, and reduces a path to a bare name that a caller can
 * open relative to its folder.
 */
#include "iconhelper/params.h"

#include <algorithm>
#include <cstring>

TV_Params TV_ParseParams(const char* bytes, std::size_t size) {
    TV_Params params;
    if (!bytes) return params;
    size = std::min(size, kTV_MaxParamsBytes);
    // A line holding the NUL loses its line feed and is dropped: "/a\0b\n" gives no lines.
    if (const void* nul = std::memchr(bytes, '\0', size))
        size = std::size_t(static_cast<const char*>(nul) - bytes);
    std::size_t start = 0;
    while (params.lines < 4) {
        const void* feed = std::memchr(bytes + start, '\n', size - start);
        if (!feed) break;
        const std::size_t end = std::size_t(static_cast<const char*>(feed) - bytes);
        params.line[params.lines++].assign(bytes + start, end - start);
        start = end + 1;
    }
    return params;
}

std::string TV_NameInFolder(const std::string& path, const std::string& folder) {
    // A path equal to folder is refused here, as its name would be empty.
    if (folder.empty() || folder.back() != '/' || path.size() <= folder.size() ||
        path.compare(0, folder.size(), folder) != 0)
        return std::string();
    const std::string name = path.substr(folder.size());
    if (name == "." || name == ".." || name.find('/') != std::string::npos) return std::string();
    return name;
}
