// Random bytes as a skin file: it must read without crashing, every type's parameters must stay
// within what the picture builder takes (a bitmap only by a plain file name, whose text the
// source points at), and reading the same file twice gives the same skin.
#include "foundation/basics/testing/scratchdir.h"
#include "model/preferences/skinprefs.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

const std::string& Path() {
    // A folder of the run's own, removed when it ends.
    static ScratchDir scratch("fuzz_skins_");
    static const std::string path = scratch.File("skins.ini");
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (std::FILE* f = std::fopen(Path().c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    kvoSkinGroup first, second;
    const bool read = SKIN_ReadSkinFile(Path(), first);
    Check(read == SKIN_ReadSkinFile(Path(), second));
    if (!read) return 0;
    for (int t = 0; t < kSkinTypes; ++t) {
        const kvoSkinTypeParams& p = first.params[t];
        Check(p.bmpFile.find('/') == std::string::npos);
        Check(p.bmpFile.find('\\') == std::string::npos);
        if (p.sourceType == 3) {
            Check(reinterpret_cast<const char*>(p.source) == p.bmpFile.c_str());
            Check(!first.enabled[t] || !p.bmpFile.empty());
        }
        Check(first.enabled[t] == second.enabled[t]);
        Check(p.bmpFile == second.params[t].bmpFile);
        Check(p.sourceType == second.params[t].sourceType);
    }
    Check(first.toolBar.borderColor == second.toolBar.borderColor);
    return 0;
}
