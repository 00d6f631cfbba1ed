// Feeds random bytes as a drawing file's symbol record (the entity header and the symbol's own
// record: scale, rotation, plane axes, both matrices, the block name and the mirror mode) to the
// symbol class, in the text and the binary form; a record that reads back is written again and
// read once more, and regenerated.
// Input: byte 0 picks the form (bit 0); the rest is the file.
#include "fuzz/record_roundtrip.h"
#include "model/annotations/symbol.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char mode = (data[0] & 1) ? 2 : 1;
    auto make = [] { return std::make_unique<SymbolClass>(); };
    FUZZ_ReadWriteRead(
        data + 1, size - 1, mode, make,
        [](SymbolClass& e, long file, char m) {
            const short r = e.ReadHeader(file, m);
            if (r == ENT_READ_KEEP) e.Regen();
            return r;
        },
        [](SymbolClass& e, long file, char m) { e.WriteHeader(file, m, 10); },
        [make](SymbolClass&) { return make(); });
    return 0;
}
