/*
 * Splits a path into its parent folder and its last name, each returned in a static buffer that
 * the next call of the same function overwrites.
 */
#include "platform/system/sys_files.h"

char* SYS_GetPathWithoutLastFolder(const char* path) {
    static std::string result;
    result.clear();
    if (path && *path) {
        std::string text(path);
        // One trailing separator is dropped first, so "/a/b/" gives "/a/"; without a remaining '/'
        // the result is empty.
        if (!text.empty() && (text.back() == '/' || text.back() == '\\')) text.pop_back();
        const std::string::size_type slash = text.rfind('/');
        if (slash != std::string::npos) result = text.substr(0, slash + 1);
    }
    return result.data();
}

char* SYS_GetLastFolderNameFromFullPath(const char* path) {
    static std::string result;
    result.clear();
    if (path && *path) {
        std::string text(path);
        const char last = text.back();
        if (last == '/' || last == ':' || last == '\\') text.pop_back();
        const std::string::size_type cut = text.find_last_of("/:\\");
        result = cut == std::string::npos ? text : text.substr(cut + 1);
    }
    return result.data();
}
