// Feeds random bytes as a line-font definition file ("tesk.lin") to the line-font table, then
// asks the table for every font's dash values and information.
#include "model/annotations/linefonts.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LFM_Table().resize(1);
    LFM_ParseFonts(std::string(reinterpret_cast<const char*>(data), size));
    if (LFM_GetTableSize() > kLineFontMax) __builtin_trap();
    double out[10];
    char name[32], description[19];
    for (long n = -1; n <= LFM_GetTableSize(); ++n) {
        LFM_GetParams(n, 2.0, out);
        LFM_GetInfo(n, name, description);
    }
    return 0;
}
