#pragma once
// LEAST FORM of opening web addresses and documents, until the launching of programs is built:
// each request is written down (tests read them) and nothing is started.

#include <string>
#include <vector>

struct SysLaunchRecord {
    std::vector<std::string> urls;      // SYS_OpenURL requests
    std::vector<std::string> documents; // SYS_FinderLaunch requests
};

inline SysLaunchRecord& SYS_LaunchRecord() {
    static SysLaunchRecord record;
    return record;
}

// Opens a web address (http, https and mailto only) with the desktop's opener; 1 requested.
inline short SYS_OpenURL(const char* url) {
    if (!url) return 0;
    const std::string u = url;
    if (u.rfind("http://", 0) != 0 && u.rfind("https://", 0) != 0 && u.rfind("mailto:", 0) != 0)
        return 0;
    SYS_LaunchRecord().urls.push_back(u);
    return 1;
}

// Opens a document with the desktop's opener; 1 requested.
inline short SYS_FinderLaunch(const char* path) {
    if (!path || !*path) return 0;
    SYS_LaunchRecord().documents.push_back(path);
    return 1;
}
