/*
 * Writes a small macro file with known constants and formulas under a temporary XDG data folder
 * during static initialization, and hands out its path from then on.
 */
#include "interaction/ui/expeval/tests/test_settings.h"

#include "model/filemgr/initable.h"

#include "foundation/basics/testing/scratchdir.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

struct PrivateSettings {
    PrivateSettings() {
        setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);
        path = FILE_BuildIniFile(2, 23);
        std::ofstream out(path, std::ios::binary);
        out << "[Consts]\r\npi=3\r\nfileConst=4\r\n\r\n"
               "[Params]\r\ntwoPi=2*pi\r\nbadValue=1/0\r\nnotANumber=abc\r\n\r\n"
               "[Macros]\r\nfileMacro=twoPi*2\r\n";
    }
    // Initialized before the constructor body runs, so folder.Path() is ready for setenv.
    ScratchDir folder{"qm-expeval-test-"};
    std::string path;
};

PrivateSettings& settings() {
    static PrivateSettings s;
    return s;
}

// Made before any test runs.
const bool made = (settings(), true);

} // namespace

const std::string& TestUserMacrosPath() {
    return settings().path;
}
