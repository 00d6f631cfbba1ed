// Random bytes as the speech phrase file "speech.txt": reading it must keep every phrase and
// replacement terminated within its row, and each phrase read, and the input itself, spoken as
// a command must run at most the command of one entry. The folders point into a scratch folder
// of the process.
#include "modeling/base/filemgr/appfolders.h"
#include "modeling/base/globals/globals.h"
#include "modeling/preferences/prefs.h"
#include "modeling/ui/kb.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

int gRuns = 0;

short Count(short, short, short before) {
    if (before) ++gRuns;
    return 0;
}

struct Environment {
    Environment() {
        root = "/tmp/fuzz_speechphrases-" + std::to_string(getpid()) + "/";
        std::filesystem::create_directories(root + "run");
        FILE_OverrideBaseFolders(root + "user/", root + "all/", root + "app/");
        setenv("XDG_RUNTIME_DIR", (root + "run").c_str(), 1);
        PREFS_Init();
        app = std::make_unique<GlobalClass>();
        globals = app.get();
        globals->SetExecuteInstreamCmd(&Count);
        KB_Init();
        file = FILE_BuildTempFile("speech.txt");
    }
    ~Environment() {
        KB_CleanUp();
        globals = nullptr;
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::string root, file;
    std::unique_ptr<GlobalClass> app;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Environment env;
    if (env.file.empty()) return 0;
    {
        std::ofstream out(env.file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        if (!out) return 0;
    }
    char(*phrases)[80] = nullptr;
    short count = -1;
    if (KB_ReadSpeechPhrases(&phrases, &count) != 1 || count < 0 || count > 100 || !phrases)
        std::abort();
    for (short i = 0; i < count; ++i)
        if (std::memchr(phrases[i], '\0', 80) == nullptr) std::abort();
    gRuns = 0;
    for (short i = 0; i < count; ++i) {
        char spoken[80];
        std::memcpy(spoken, phrases[i], sizeof spoken);
        KB_PhraseToCommand(spoken);
    }
    std::string said(reinterpret_cast<const char*>(data), std::min<size_t>(size, 200));
    said.erase(std::find(said.begin(), said.end(), '\0'), said.end());
    KB_PhraseToCommand(said.data());
    if (gRuns > count + 1) std::abort();
    return 0;
}
