#include "model/filemgr/skinfiles.h"

#include "foundation/logging/context.h"
#include "model/filemgr/appfile.h"
#include "model/filemgr/appfolders.h"
#include "model/preferences/skinprefs.h"
#include "platform/system/sys_files.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr short kSkinsFolder = 27;

const char* SubFolder(short kind) {
    static const char* const kSubFolders[] = {"",   "Normal", "Hilite", "Other",
                                              "DE", "bmp",    "cursors"};
    return kind >= 0 && kind <= 6 ? kSubFolders[kind] : "";
}

bool Exists(const std::string& path) {
    return SYS_FileExists(path.c_str(), nullptr) != 0;
}

// The skin file name under a skin folder, with the kind's sub-folder when it has one.
std::string UnderSkin(const std::string& skin, const char* sub, const std::string& name) {
    return *sub ? skin + "/" + sub + "/" + name : skin + "/" + name;
}

// A name read from the preferences becomes one level of a folder path that is created and
// written: it must not reach outside that level.
bool IsPlainFolderName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

std::string CacheFolder() {
    const std::string temp = FILE_BuildTempFile("");
    return temp.empty() ? temp : temp + "Cache/Skins/";
}

} // namespace

std::string FILE_BuildResSkinsFile(std::string name, short kind) {
    const char* sub = SubFolder(kind);
    if (kind == 5 || kind == 6)
        return FILE_BuildAppFile(kSkinsFolder, std::string(sub) + "/" + name);

    const kvoSkinPrefsGroup& skins = PREFS_SkinPrefs();
    std::string path = FILE_BuildAppFile(kSkinsFolder, UnderSkin(skins.m_curSkinName, sub, name));
    if (Exists(path)) return path;
    const std::string& base = skins.GetIconStyle();
    path = FILE_BuildAppFile(kSkinsFolder, UnderSkin(base, sub, name));
    if (Exists(path)) return path;
    return FILE_BuildAppFile(kSkinsFolder, base + "/DE/" + name);
}

std::string FILE_BuildSkinCasheFile(std::string name, std::string set) {
    const kvoSkinPrefsGroup& skins = PREFS_SkinPrefs();
    const std::string skinFolder = skins.m_curSkinName + "-" + skins.m_iconsName;
    const std::string setFolder = set + (skins.m_pressEffect ? "-a" : "-b");
    const std::string cache = CacheFolder();
    if (cache.empty() || !IsPlainFolderName(skinFolder) || !IsPlainFolderName(setFolder))
        return std::string();
    const std::string folder = cache + skinFolder + "/" + setFolder + "/";
    CheckPathExist(folder);
    return folder + name;
}

std::string FILE_BuildSkinCasheFile(long name, long set) {
    return FILE_BuildSkinCasheFile(std::to_string(name), std::to_string(set));
}

void FILE_RemoveSkinsCasheFiles() {
    const std::string folder = CacheFolder();
    if (folder.empty() || !_FolderExist(folder)) return;
    // The folder removal takes only an empty folder, so its contents go first; links inside
    // are removed, never followed.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        std::filesystem::remove_all(entry.path(), error);
    if (SYS_RemoveDirectory(folder) != 0) {
        Log::Context context(folder);
        context.Error("Can't remove dir: FILE_RemoveSkinsCasheFiles");
    }
}
