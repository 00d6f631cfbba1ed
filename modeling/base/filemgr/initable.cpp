/*
 * Turns the id of a settings file into its name and into the answer whether the user may change
 * it, both read from one constant table. FILE_BuildIniFile looks up the two by id and hands them
 * with the folder id to _FILE_BuildAppFile, which finds the path. The lookup by name searches the
 * same table from the front.
 */
#include "modeling/base/filemgr/initable.h"

#include "kxbase/qm_assert.h"

#include <cstring>

namespace {

struct IniFileEntry {
    const char* name;
    bool userCustom;
};

// The position in the table is the id, so an entry can't be inserted, removed or moved without
// changing the ids behind it. Slots without a file keep a null name to hold their place.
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
    // The range is tested before the table is indexed, so an id such as -1 or 35 gives false.
    return iniId >= 0 && iniId <= 34 && kIniFiles[iniId].userCustom;
}

bool _FILE_IsUserCustomIniFile(const std::string& name) {
    // Empty slots are skipped first, because comparing a string with a null pointer is undefined.
    // The match is exact, including case.
    for (const IniFileEntry& entry : kIniFiles)
        if (entry.name && name == entry.name) return entry.userCustom;
    return false;
}

std::string FILE_BuildIniFile(short folderId, short FileID) {
    // clang-format off
    QM_ASSERT(IS_VALID_FILEID (FileID));
    // clang-format on
    return _FILE_BuildAppFile(folderId, FILE_GetIniFileName(FileID),
                              _FILE_IsUserCustomIniFile(FileID), true);
}
