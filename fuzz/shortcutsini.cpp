// Random bytes as "Shortcuts.ini": reading the key sets must neither crash nor leave the table
// damaged — the factory commands all there, every key a key the table can name, no key on two
// commands, and a current key-set name that can be written back. Folders are the process's own.
#include "interaction/ui/kb.h"
#include "model/filemgr/appfolders.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

struct Session {
    Session() {
        root = "/tmp/fuzz_shortcutsini-" + std::to_string(getpid()) + "/";
        for (const char* d : {"user/", "all/", "app/", "run"})
            std::filesystem::create_directories(root + d);
        setenv("XDG_RUNTIME_DIR", (root + "run").c_str(), 1);
        FILE_OverrideBaseFolders(root + "user/", root + "all/", root + "app/");
        PREFS_Init();
        globals = new GlobalClass();
        file = FILE_BuildIniFile(2, 12);
        std::filesystem::remove(file);
        KB_Init();
        factory = kb ? kb->m_count : -1;
        KB_CleanUp();
    }
    ~Session() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::string root, file;
    short factory = -1;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Session session;
    if (session.file.empty() || session.factory <= 0) return 0;
    {
        std::ofstream out(session.file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        if (!out) return 0;
    }
    // Start-up reads the current set's name and its keys; KB_Read is the road of both.
    KB_Init();
    if (!kb || kb->m_count != session.factory) std::abort();
    char name[64] = {};
    KB_GetKeySetName(name, sizeof name);
    if (!KB_KeySetNameIsValid(name)) std::abort();
    bool seen[256] = {};
    for (short i = 0; i < kb->m_count; ++i) {
        const unsigned char key = kb->m_entries[i].key;
        if (!key) continue;
        char keyName[4] = {};
        KB_CharToName(static_cast<char>(key), keyName);
        if (KB_NameToChar(keyName) != key || seen[key]) std::abort();
        seen[key] = true;
    }
    KB_CleanUp();
    return 0;
}
