// Feeds random bytes as a decal record (behind its entity header), in the text and the binary
// form; a record that reads back is written again and read once more. Input: byte 0 picks the
// form (bit 0: binary) and bit 1 the older file version (record version 1); the rest is the file.
#include "fuzz/record_roundtrip.h"
#include "model/render/kvorenderdecal.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char mode = (data[0] & 1) ? 2 : 1;
    const short version = (data[0] & 2) ? 8 : 10;
    FUZZ_ReadWriteRead(
        data + 1, size - 1, mode, [] { return std::make_unique<kvoRenderDecal>(); },
        [](kvoRenderDecal& d, long file, char m) { return d.ReadOther(file, m); },
        [version](kvoRenderDecal& d, long file, char m) { d.WriteOther(file, m, version); },
        [](kvoRenderDecal&) { return std::make_unique<kvoRenderDecal>(); });
    return 0;
}
