// Feeds random bytes as the sheet and scale file ("DrawSize.ini") to the page layout's
// lookups: every listed sheet is sized and matched, every code looked up turned and not, in
// both unit systems, and every listed scale matched; none may crash or loop.
#include "foundation/basics/testing/scratchdir.h"
#include "interaction/dialogs/pagelayout.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A folder of the run's own, removed when it ends.
    static ScratchDir scratch("fuzz_drawsize_");
    static const std::string path = scratch.File("DrawSize.ini");
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }
    DRAWSIZE_SetIniPath(path);
    for (bool metric : {false, true}) {
        for (const std::string& name : DRAWSIZE_SheetNames(metric)) {
            double w = 0, h = 0;
            DRAWSIZE_SheetSize(name.c_str(), metric, w, h);
            DRAWSIZE_SheetCode(name.c_str(), metric, 1);
            DRAWSIZE_MatchSheet(w, h, metric);
        }
        for (short code = 0; code < 12; ++code)
            for (short rotated : {0, 1}) {
                double w = 0, h = 0;
                DRAWSIZE_GetWidthHeight(code, w, h, rotated, metric ? 1 : 0);
            }
    }
    for (const std::string& name : DRAWSIZE_ScaleNames())
        ds_MapScaleToDDNdx(DRAWSIZE_ScaleValue(name.c_str()));
    DRAWSIZE_SetIniPath("");
    return 0;
}
