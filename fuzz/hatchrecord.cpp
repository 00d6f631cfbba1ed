// Feeds random bytes as a drawing file's hatch record (the entity header and the hatch's own
// record with its pattern layers) to the hatch class, in the text and the binary form; a record
// that reads back is written again and read once more, and its layers generate lines over a
// fixed square.
// Input: byte 0 picks the form (bit 0); the rest is the file.
#include "fuzz/record_roundtrip.h"
#include "model/annotations/hatch.h"
#include "model/annotations/poly.h"

#include <cstdint>
#include <memory>

namespace {

void Generate(HatchClass& h) {
    PolyClass square;
    square.m_flags.SetSubType(POLY_ARBITRARY);
    const Pt3D pts[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
    square.AssignPts(pts, 5);
    square.Regen();
    HatchClass::HatchStruct s = h.Settings();
    std::vector<Pt3D> out;
    s.CalcHatchSegPts({&square}, out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char mode = (data[0] & 1) ? 2 : 1;
    auto make = [] {
        return std::make_unique<HatchClass>(static_cast<const HatchClass::HatchStruct*>(nullptr));
    };
    FUZZ_ReadWriteRead(
        data + 1, size - 1, mode, make,
        [](HatchClass& e, long file, char m) {
            const short r = e.ReadHeader(file, m);
            if (r == ENT_READ_KEEP) Generate(e);
            return r;
        },
        [](HatchClass& e, long file, char m) { e.WriteHeader(file, m, 10); },
        [make](HatchClass&) { return make(); });
    return 0;
}
