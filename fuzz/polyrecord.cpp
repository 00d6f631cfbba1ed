// Feeds random bytes as a drawing file's polygon record (the entity header with its points and
// the polygon's own record) to the polygon class, in the text and the binary form; a record that
// reads back is regenerated (its outline computed), written again and read once more.
// Input: byte 0 picks the form (bit 0); the rest is the file.
#include "fuzz/record_roundtrip.h"
#include "model/annotations/poly.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char mode = (data[0] & 1) ? 2 : 1;
    FUZZ_ReadWriteRead(
        data + 1, size - 1, mode, [] { return std::make_unique<PolyClass>(); },
        [](PolyClass& e, long file, char m) {
            const short r = e.ReadHeader(file, m);
            // Whatever the points and the data say, the outline stays inside its room.
            if (r == ENT_READ_KEEP && e.m_flags.subtype != POLY_FROM_CURVES) e.Regen();
            return r;
        },
        [](PolyClass& e, long file, char m) { e.WriteHeader(file, m, 10); },
        [](PolyClass&) { return std::make_unique<PolyClass>(); });
    return 0;
}
