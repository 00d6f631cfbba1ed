#include "modeling/photorender/renderfix.h"

#include "modeling/base/filemgr/initable.h"
#include "modeling/base/iniutils/iniutils.h"

#include <memory>
#include <string>

IniFile* RENDERFIX_Ini() {
    static std::unique_ptr<IniFile> file;
    static std::string path;
    const std::string now = FILE_BuildIniFile(2, 8);
    if (now.empty()) return nullptr;
    // The folders move in tests and when the user's copy appears: follow the path.
    if (!file || now != path) {
        file.reset();
        file = std::make_unique<IniFile>(now, false);
        path = now;
    }
    return file.get();
}
