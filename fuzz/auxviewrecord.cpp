// Feeds random bytes as a drawing view's record (the settings, the nested own view record and
// the nested picture record) to the drawing view class, in the text and the binary form; a
// record that reads back is written again at a file version of each record version (0 to 8
// cover 2 and 3, the newest 7) and read once more.
// Input: byte 0 picks the form (bit 0) and the file version written back (bits 1 to 4); the
// rest is the record.
#include "fuzz/record_roundtrip.h"
#include "model/drafting/auxview.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char mode = (data[0] & 1) ? 2 : 1;
    const short version = static_cast<short>((data[0] >> 1) & 15);
    auto make = [] { return std::make_unique<AuxViewClass>(); };
    FUZZ_ReadWriteRead(
        data + 1, size - 1, mode, make,
        [](AuxViewClass& e, long file, char m) { return e.ReadOther(file, m); },
        [version](AuxViewClass& e, long file, char m) { e.WriteOther(file, m, version); },
        [make](AuxViewClass&) { return make(); });
    return 0;
}
