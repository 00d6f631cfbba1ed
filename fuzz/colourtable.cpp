// Random bytes as the colour file "RGB.txt": a table made with it, and one read into from any
// index, must keep every name terminated and within its entry; what was read is written back
// and read once more. The folders point into a scratch folder of the process.
#include "model/filemgr/appfolders.h"
#include "model/filemgr/initable.h"
#include "model/views/rgbtable.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

struct Folders {
    Folders() {
        root = "/tmp/fuzz_colourtable-" + std::to_string(getpid()) + "/";
        std::filesystem::create_directories(root + "user/Environ");
        FILE_OverrideBaseFolders(root + "user/", root + "all/", root + "app/");
        file = root + "user/Environ/RGB.txt";
    }
    ~Folders() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::string root, file;
};

void Check(const RGBTableClass& t) {
    for (const RGB_ENTRYtag& e : t.entries)
        if (std::memchr(e.name, '\0', sizeof e.name) == nullptr) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Folders folders;
    std::FILE* f = std::fopen(folders.file.c_str(), "wb");
    if (!f) return 0;
    const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !written) return 0;
    StartNdx = 0;
    auto table = std::make_unique<RGBTableClass>();
    Check(*table);
    // A read from a later index must stop at the listed entries too.
    table->ReadTableFromFile(size > 0 ? data[0] : 200);
    Check(*table);
    char name[80];
    for (int32_t i = 0; i < RGBTableClass::kListed; ++i) {
        table->RGBToName(table->entries[i].color, name, sizeof name, 0);
        table->NameToIndex(table->entries[i].name, -1);
    }
    if (table->WriteTableToFile()) {
        auto again = std::make_unique<RGBTableClass>();
        Check(*again);
    }
    return 0;
}
