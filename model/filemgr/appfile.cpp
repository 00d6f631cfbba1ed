#include "model/filemgr/appfile.h"

#include "foundation/basics/qm_assert.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "model/filemgr/appfolders.h"
#include "platform/system/sys_files.h"

#include <vector>

namespace {

bool FileExists(const std::string& path) {
    return SYS_FileExists(path.c_str(), nullptr) != 0;
}

} // namespace

std::string _FILE_BuildAppFile(short FolderID, std::string name, bool userCustom, bool merge) {
    // clang-format off
    QM_ASSERT(IS_VALID_FOLDERID (FolderID));
    // clang-format on
    if (!name.empty() && name[0] == '/') name.erase(0, 1);

    const std::string user = _GetUserDirectory();
    const std::string allUsers = _GetAllUsersDirectory();
    const std::string network = _GetNetworkDirectory();
    const std::string app = _QueryAppFolderPath(FolderID);

    const std::string language = ISTR_GetCurrentLanguageName();
    const std::string variant = !language.empty() && _FILE_IsLanguageFolderID(FolderID) &&
                                        FileExists(app + language + "/" + name)
                                    ? language + "/"
                                    : std::string();

    // The candidate folders, highest priority first; the application's copy is always last.
    std::vector<std::string> candidates;
    if (_FILE_IsCustomFolderID(FolderID)) {
        const std::string sub = _QueryFolderSubPath(FolderID);
        for (const std::string* base : {&user, &allUsers, &network})
            if (!base->empty()) candidates.push_back(*base + sub + variant);
    }
    candidates.push_back(app + variant);

    // Only the user's copy is made to exist: the shared and installed folders belong to the
    // installation, and nothing is written there.
    const bool inUserFolder = !user.empty() && _FILE_IsCustomFolderID(FolderID);
    if (inUserFolder) CheckPathExist(candidates.front());
    // Without a user folder there is no user copy to keep, so the file is used where it lies.
    if (!inUserFolder) userCustom = false;

    const std::string appFile = candidates.back() + name;
    std::string result = (userCustom ? candidates.front() : candidates.back()) + name;

    if (FileExists(result)) {
        if (userCustom && merge && result != appFile && FileExists(appFile)) {
            IniFile own(result, true);
            const IniFile supplied(appFile, false);
            own.MergeWith(supplied);
        }
        return result;
    }
    for (const std::string& folder : candidates) {
        const std::string candidate = folder + name;
        if (candidate == result || !FileExists(candidate)) continue;
        if (!userCustom) return candidate;
        // A failed copy leaves the user's copy missing; the next lookup tries again.
        SYS_FileCopy(candidate, result, true);
        break;
    }
    return result;
}

std::string FILE_BuildAppFile(short id, std::string name) {
    return _FILE_BuildAppFile(id, std::move(name), false, false);
}
