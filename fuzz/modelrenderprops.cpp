// Feeds random bytes as the drawing's render settings record (behind its entity header), in the
// text and the binary form; a record that reads back is written again and read once more.
// Input: byte 0 picks the form (bit 0: binary) and bit 1 the older file version (model part
// version 1 instead of 3); the rest is the file.
#include "model/render/modelrenderprops.h"
#include "fuzz/record_roundtrip.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char mode = (data[0] & 1) ? 2 : 1;
    const short version = (data[0] & 2) ? 8 : 10;
    FUZZ_ReadWriteRead(
        data + 1, size - 1, mode, [] { return std::make_unique<kvoModelRenderProps>(); },
        [](kvoModelRenderProps& p, long file, char m) { return p.ReadOther(file, m); },
        [version](kvoModelRenderProps& p, long file, char m) { p.WriteOther(file, m, version); },
        [](kvoModelRenderProps&) { return std::make_unique<kvoModelRenderProps>(); });
    return 0;
}
