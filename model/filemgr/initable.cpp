/*
 * Turns an ini-file id into a file name and a customisable flag for the folder lookup; the string
 * tables get a callback that builds their path when called.
 */
#include "model/filemgr/initable.h"

#include "foundation/basics/qm_assert.h"
#include "foundation/strings/istring.h"

std::string FILE_BuildIniFile(short folderId, short FileID) {
    // clang-format off
    QM_ASSERT(IS_VALID_FILEID (FileID));
    // clang-format on
    return _FILE_BuildAppFile(folderId, FILE_GetIniFileName(FileID),
                              _FILE_IsUserCustomIniFile(FileID), true);
}

void FILE_InstallStringsIni() {
    ISTR_UserStringsIniProc = [] { return FILE_BuildIniFile(9, 19); };
}
