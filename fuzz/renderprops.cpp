// Feeds random bytes as a render-properties record (behind its entity header), in the text and
// the binary form; a record that reads back is written again and read once more. Input: byte 0
// picks the form (bit 0: binary); the rest is the file.
#include "fuzz/record_roundtrip.h"
#include "model/render/kvorenderprops.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char mode = (data[0] & 1) ? 2 : 1;
    FUZZ_ReadWriteRead(
        data + 1, size - 1, mode, [] { return std::make_unique<kvoRenderProps>(); },
        [](kvoRenderProps& p, long file, char m) { return p.ReadOther(file, m); },
        [](kvoRenderProps& p, long file, char m) { p.WriteOther(file, m, 10); },
        [](kvoRenderProps&) { return std::make_unique<kvoRenderProps>(); });
    return 0;
}
