#include "model/render/renderfix.h"

#include "foundation/inicache/iniutils.h"
#include "model/filemgr/initable.h"

#include <string>

IniFile* RENDERFIX_Ini() {
    // Kept for the process and never destroyed: the ini files' shared cache may be gone
    // before a static of ours would be, at exit.
    static IniFile* file = nullptr;
    static std::string* path = new std::string;
    const std::string now = FILE_BuildIniFile(2, 8);
    if (now.empty()) return nullptr;
    // The folders move in tests and when the user's copy appears: follow the path.
    if (!file || now != *path) {
        delete file;
        file = new IniFile(now, false);
        *path = now;
    }
    return file;
}
