// Random bytes as the speech phrase file "speech.txt": reading it must neither crash nor read
// past the file, keep to the tables' 100 rows and leave every phrase terminated within its row.
// (Matching a spoken phrase runs the command it names, which needs the whole application; the
// matching itself is tested with the shortcuts.) The temporary folder is one of the process.
#include "interaction/ui/kb.h"
#include "model/filemgr/appfolders.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

struct Folders {
    Folders() {
        root = "/tmp/fuzz_speechphrases-" + std::to_string(getpid()) + "/";
        std::filesystem::create_directories(root + "run");
        setenv("XDG_RUNTIME_DIR", (root + "run").c_str(), 1);
        file = FILE_BuildTempFile("speech.txt");
    }
    ~Folders() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::string root, file;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Folders folders;
    if (folders.file.empty()) return 0;
    {
        std::ofstream out(folders.file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        if (!out) return 0;
    }
    char(*phrases)[80] = nullptr;
    short count = -1;
    if (KB_ReadSpeechPhrases(&phrases, &count) != 1 || count < 0 || count > 100 || !phrases)
        std::abort();
    for (short i = 0; i < count; ++i)
        if (std::memchr(phrases[i], '\0', 80) == nullptr) std::abort();
    return 0;
}
