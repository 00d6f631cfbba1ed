// Random bytes as a string file: loading must never read past the file or crash, and a table
// that loads must answer every id within what it read.
#include "foundation/strings/istring.h"
#include "model/filemgr/initable.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// The table is made once, with no string file installed, and then loads each input. Its user
// folder is one that cannot be made, so that making the table leaves nothing behind.
InternationalString& Table() {
    static InternationalString* table = [] {
        setenv("XDG_DATA_HOME", "/proc/self/no-such-folder", 1);
        FILE_InstallStringsIni();
        return new InternationalString("English");
    }();
    return *table;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InternationalString& table = Table();
    const std::string path = "/tmp/fuzz_stringfile-" + std::to_string(getpid()) + ".lng";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
    const bool closed = std::fclose(f) == 0;
    const short loaded = written && closed ? table.LoadFile(path) : 0;
    std::remove(path.c_str());
    if (!loaded) {
        if (table.GetCount() != 0) std::abort();
        return 0;
    }
    for (unsigned index = 0; index < table.GetCount(); ++index)
        table.TokenParse(index);
    for (unsigned id = 0; id <= table.GetCount() + 1; ++id) {
        const char* text = table.Str(id);
        if (!text) continue;
        const strEntry* entry = id >= 1 ? table.GetEntry(id - 1) : nullptr;
        if (entry && text == entry->text.get() && std::strlen(text) > std::size_t(entry->length))
            std::abort();
        table.Release(id);
    }
    return 0;
}
