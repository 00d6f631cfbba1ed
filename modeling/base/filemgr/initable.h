#pragma once
// LEAST FORM of the ini-file table of the file manager, until the real lookup (user, all-users
// and application copies, merging) is built: the user's copy of a settings file, in its
// folder, which is made to exist.

#include "modeling/base/filemgr/appfolders.h"

#include <filesystem>
#include <string>
#include <system_error>

// The file name of an ini-file id; null for an id without one.
inline const char* FILE_GetIniFileName(short iniId) {
    static const char* const names[35] = {"vq3Prefs.ini",
                                          "vq3Dialogs.ini",
                                          "vq3FactoryPrefs.ini",
                                          "RGB.txt",
                                          "Keys.def",
                                          "Materials.ini",
                                          "DrawSize.ini",
                                          "Render.ini",
                                          "RenderFix.ini",
                                          "gdt.ini",
                                          "StdDim.ini",
                                          "XHatch.ini",
                                          "Shortcuts.ini",
                                          "templates.ini",
                                          "PenStyles.ini",
                                          "SprutCAM.ini",
                                          "Skin.ini",
                                          nullptr,
                                          "StartUP.dat",
                                          "Strings.ini",
                                          "adinit.dat",
                                          "StdDimen.ini",
                                          "SysDimen.ini",
                                          "UserMacros.ini",
                                          "Help.ini",
                                          "FilePaths.ini",
                                          "Web.ini",
                                          nullptr,
                                          "tesk.lin",
                                          "cities.ini",
                                          "StrSysIds.ini",
                                          "PageSizes.ini",
                                          "RenderPresets.ini",
                                          "TicketSupport.ini",
                                          nullptr};
    return iniId >= 0 && iniId <= 34 ? names[iniId] : nullptr;
}

// The path of the settings file iniId in the user's copy of folder folderId.
inline std::string FILE_BuildIniFile(short folderId, short iniId) {
    const char* name = FILE_GetIniFileName(iniId);
    if (!name) return std::string();
    std::string folder = _QueryFolderPath(folderId, _GetUserDirectory());
    std::error_code ec;
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    return folder + name;
}
