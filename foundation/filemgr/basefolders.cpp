/*
 * Works out where the application's folders lie and maps small numeric ids to sub-paths and
 * settings-file names. Base folders come from a run-time override if one is set, else from the
 * environment, the account record, the build setting or the executable's location. The query
 * functions then append a sub-path to such a base by plain concatenation, so bases and sub-paths
 * carry their own trailing slash. An empty text means a folder could not be determined, and it is
 * passed up rather than replaced by a guess. Overrides live in one shared object, which the
 * getters consult before their cached results.
 */
#include "foundation/filemgr/basefolders.h"

#include "foundation/basics/qm_assert.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>
#include <vector>

#ifndef QM_ALL_USERS_FOLDER
// Used only when the build does not define its own folder.
#define QM_ALL_USERS_FOLDER "/usr/local/share/quillmark/"
#endif

namespace {

// The position in this table is the folder id, so entries must not be reordered or removed. A
// non-empty entry ends in a slash because file names are appended directly.
const char* const kSubPaths[] = {
    "Airfoil/",                     // 0
    "Layouts/",                     // 1
    "Environ/",                     // 2
    "Texture/",                     // 3
    "Help/",                        // 4
    "",                             // 5
    "Backup/",                      // 6
    "Example/",                     // 7
    "DXF/",                         // 8
    "Strings/",                     // 9
    "PhotoRender/",                 // 10
    "PhotoRender/Materials/",       // 11
    "PhotoRender/Textures/",        // 12
    "PhotoRender/Backgrounds/",     // 13
    "PhotoRender/Foregrounds/",     // 14
    "PhotoRender/Decals/",          // 15
    "PhotoRender/Posts/",           // 16
    "Iges/",                        // 17
    "Step/",                        // 18
    "Dialogs/",                     // 19
    "JournalDemos/",                // 20
    "ParaSat/",                     // 21
    "Granite/",                     // 22
    "Web/",                         // 23
    "Web/Viewpoint/",               // 24
    "Web/Macromedia/",              // 25
    "BOM/",                         // 26
    "Environ/Skins/",               // 27
    "",                             // 28
    "PhotoRender/Textures/EnvMap/", // 29
    "PhotoRender/EnvMaps/",         // 30
    "Environ/Skins/default/",       // 31
    "Environ+/",                    // 32
    "Tutorials/",                   // 33
    "Symbols/",                     // 34
};

bool IsAbsolute(const char* path) {
    return path && path[0] == '/';
}

// Adds a slash only where one is missing: "/srv/d" becomes "/srv/d/", and "/srv/d/" stays. An
// empty text stays empty, since a lone "/" would turn "unknown" into the root folder.
std::string WithSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// $HOME, else the home folder of the user's account; empty when neither names one.
std::string HomeFolder(const char* home) {
    // A relative value is treated as if unset, as it would depend on the current folder.
    if (IsAbsolute(home)) return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no limit, hence the fallback size.
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    struct passwd entry;
    struct passwd* found = nullptr;
    // The call can return 0 and still leave found null, when the user has no account entry. The
    // strings in entry point into buffer, so the folder is copied into the returned string before
    // buffer goes away.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        IsAbsolute(found->pw_dir))
        return found->pw_dir;
    return std::string();
}

// Folders that replace the system's for the rest of the run (empty: the system's).
struct BaseFolderOverrides {
    std::string user;
    std::string allUsers;
    std::string install;
};

// Being a function-local static, the object is constructed on first call, whatever the
// initialization order of other files.
BaseFolderOverrides& Overrides() {
    static BaseFolderOverrides overrides;
    return overrides;
}

// The folder that holds the running executable; empty when the system cannot say.
std::string ExecutableFolder() {
    static const std::string folder = [] {
        std::vector<char> path(PATH_MAX + 1);
        // readlink writes no terminator, so the string is built from the returned length.
        const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
        if (length <= 0) return std::string();
        std::string exe(path.data(), std::size_t(length));
        const std::string::size_type slash = exe.rfind('/');
        if (slash == std::string::npos) return std::string();
        // Keeps the slash: "/opt/app/bin/tool" gives "/opt/app/bin/".
        return exe.substr(0, slash + 1);
    }();
    return folder;
}

} // namespace

std::string FILE_UserFolderFrom(const char* xdgDataHome, const char* home) {
    if (IsAbsolute(xdgDataHome)) return WithSlash(xdgDataHome) + "quillmark/";
    const std::string homeFolder = HomeFolder(home);
    return homeFolder.empty() ? std::string() : WithSlash(homeFolder) + ".local/share/quillmark/";
}

std::string FILE_MarkerFolderFrom(const char* xdgConfigHome, const char* home) {
    if (IsAbsolute(xdgConfigHome)) return WithSlash(xdgConfigHome) + "quillmark/";
    const std::string homeFolder = HomeFolder(home);
    return homeFolder.empty() ? std::string() : WithSlash(homeFolder) + ".config/quillmark/";
}

std::array<std::string, 3> FILE_OverrideBaseFolders(const std::string& user,
                                                    const std::string& allUsers,
                                                    const std::string& install) {
    BaseFolderOverrides& o = Overrides();
    // Copied before the assignment below, because o refers to the live overrides.
    std::array<std::string, 3> previous{o.user, o.allUsers, o.install};
    o = {WithSlash(user), WithSlash(allUsers), WithSlash(install)};
    return previous;
}

std::string _GetUserDirectory() {
    // Tested on every call, ahead of the cached folder, so an override takes effect at once and
    // clearing it brings the system's folder back.
    if (!Overrides().user.empty()) return Overrides().user;
    // The environment is read once; later changes to these variables go unnoticed.
    static const std::string folder =
        FILE_UserFolderFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    return folder;
}

std::string _GetAllUsersDirectory() {
    if (!Overrides().allUsers.empty()) return Overrides().allUsers;
    // A folder set by the build may lack the final slash.
    return WithSlash(QM_ALL_USERS_FOLDER);
}

std::string _GetInstallDirectory() {
    if (!Overrides().install.empty()) return Overrides().install;
    const std::string exe = ExecutableFolder();
    return exe.empty() ? exe : exe + "data/";
}

// Has no override, unlike the three getters above.
std::string _GetMarkerDirectory() {
    static const std::string folder =
        FILE_MarkerFolderFrom(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    return folder;
}

std::string _GetTempDirectory() {
    return FILE_PrivateTempFolder();
}

std::string _QueryFolderSubPath(short FolderID) {
    // clang-format off
    QM_ASSERT(IS_VALID_FOLDERID (FolderID));
    // clang-format on
    if (FolderID < 0) return std::string();
    return kSubPaths[FolderID];
}

std::string _QueryFolderPath(short id, const std::string& base) {
    return base + _QueryFolderSubPath(id);
}

// Id 5 must be picked out before the general case: its sub-path is empty, so it would otherwise
// yield the installation folder. Id 8 under "/opt/app/data/" gives "/opt/app/data/DXF/".
std::string _QueryAppFolderPath(short FolderID) {
    // clang-format off
    QM_ASSERT(IS_VALID_FOLDERID (FolderID));
    // clang-format on
    if (FolderID == -2) return _GetMarkerDirectory();
    // The program files are the executable and its helpers beside it.
    if (FolderID == 5) return ExecutableFolder();
    const std::string install = _GetInstallDirectory();
    if (FolderID == -1) return install;
    return _QueryFolderPath(FolderID, install);
}

short FILE_CheckTempDirectory(std::string* reason) {
    return FILE_MakePrivateFolder(_GetTempDirectory(), reason);
}

// Checks the folder anew on each call and drops the reason for a failure; callers who want to
// report it use FILE_CheckTempDirectory.
std::string FILE_BuildTempFile(const std::string& name) {
    if (!FILE_CheckTempDirectory(nullptr)) return std::string();
    return _GetTempDirectory() + name;
}

// The ini-file table.

namespace {

struct IniFileEntry {
    const char* name;
    bool userCustom;
};

// The position is the ini-file id, so an unused slot keeps its place with a null name.
const IniFileEntry kIniFiles[35] = {
    {"vq3Prefs.ini", true},         // 0
    {"vq3Dialogs.ini", true},       // 1
    {"vq3FactoryPrefs.ini", false}, // 2
    {"RGB.txt", true},              // 3
    {"Keys.def", false},            // 4
    {"Materials.ini", true},        // 5
    {"DrawSize.ini", false},        // 6
    {"Render.ini", true},           // 7
    {"RenderFix.ini", false},       // 8
    {"gdt.ini", false},             // 9
    {"StdDim.ini", true},           // 10
    {"XHatch.ini", false},          // 11
    {"Shortcuts.ini", true},        // 12
    {"templates.ini", false},       // 13
    {"PenStyles.ini", true},        // 14
    {"SprutCAM.ini", true},         // 15
    {"Skin.ini", true},             // 16
    {nullptr, false},               // 17
    {"StartUP.dat", false},         // 18
    {"Strings.ini", true},          // 19
    {"adinit.dat", false},          // 20
    {"StdDimen.ini", true},         // 21
    {"SysDimen.ini", true},         // 22
    {"UserMacros.ini", true},       // 23
    {"Help.ini", false},            // 24
    {"FilePaths.ini", true},        // 25
    {"Web.ini", false},             // 26
    {nullptr, false},               // 27
    {"tesk.lin", true},             // 28
    {"cities.ini", false},          // 29
    {"StrSysIds.ini", false},       // 30
    {"PageSizes.ini", false},       // 31
    {"RenderPresets.ini", true},    // 32
    {"TicketSupport.ini", false},   // 33
    {nullptr, false},               // 34
};

} // namespace

const char* FILE_GetIniFileName(short iniId) {
    QM_ASSERT(iniId >= 0 && iniId <= 34);
    return kIniFiles[iniId].name;
}

bool _FILE_IsUserCustomIniFile(short iniId) {
    // The range test comes first, so that an outside id never indexes the table.
    return iniId >= 0 && iniId <= 34 && kIniFiles[iniId].userCustom;
}

// Compares whole names with case, so "StdDim.ini" and "StdDimen.ini" stay distinct. Null names are
// skipped because a std::string cannot be compared with a null pointer.
bool _FILE_IsUserCustomIniFile(const std::string& name) {
    for (const IniFileEntry& entry : kIniFiles)
        if (entry.name && name == entry.name) return entry.userCustom;
    return false;
}
