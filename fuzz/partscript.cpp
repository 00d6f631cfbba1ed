// Random bytes as a part script: the reader must neither crash nor hang, and leaves at most one
// part, which the caller owns; everything else it made is gone.
#include "tools/exchange/partscript.h"
#include "foundation/kernel/options.h"
#include "model/entities/entdata.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_session.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool on = [] {
        globals = new GlobalClass();
        GEI_SetShowErrorDialog(0);
        return api_start_modeller().ok();
    }();
    if (!on) return 0;
    static const std::string path = "/tmp/fuzz_partscript-" + std::to_string(getpid()) + ".c3d";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !written) return 0;
    InitTest();
    CMSC3dFile script;
    script.Read(path.c_str());
    EntData* part = nullptr;
    CleanUpTest("part", &part, 1);
    delete part;
    std::remove(path.c_str());
    return 0;
}
