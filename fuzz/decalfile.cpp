// Feeds random text as a decal file; a decal that reads it writes its own file, which a
// second decal reads again.
#include "model/render/kvorenderdecal.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

std::string TempName(const char* what) {
    static unsigned serial = 0;
    return "/tmp/qm_fuzz_decalfile_" + std::to_string(getpid()) + "_" + std::to_string(++serial) +
           what;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in = TempName(".ini"), out = TempName("_out.ini");
    if (std::FILE* f = std::fopen(in.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }
    kvoRenderDecal first;
    if (first.ReadSpecFile(in.c_str())) {
        first.WriteSpecFile(out.c_str(), "Fuzz", "Decal");
        kvoRenderDecal second;
        second.ReadSpecFile(out.c_str());
    }
    std::remove(in.c_str());
    std::remove(out.c_str());
    return 0;
}
