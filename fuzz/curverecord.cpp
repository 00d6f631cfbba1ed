// Feeds random bytes as a drawing file's circle, line or point record (the entity header, the
// shared curve block and the class's own record) to the entity classes, in the text and the
// binary form; a record that reads back is written again and read once more.
// Input: byte 0 picks the form (bit 0) and the entity (bits 1-2); the rest is the file.
#include "fuzz/record_roundtrip.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/entities/generic.h"

#include <cstdint>
#include <memory>

namespace {

std::unique_ptr<EntData> MakeEntity(unsigned kind) {
    switch (kind) {
    case 1:
        return std::make_unique<LineClass>();
    case 2:
        return std::make_unique<PointClass>();
    case 3:
        return std::make_unique<GenericClass>();
    default:
        return std::make_unique<CircleClass>();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char mode = (data[0] & 1) ? 2 : 1;
    const unsigned kind = (data[0] >> 1) & 3;
    FUZZ_ReadWriteRead(
        data + 1, size - 1, mode, [kind] { return MakeEntity(kind); },
        [](EntData& e, long file, char m) { return e.ReadHeader(file, m); },
        [](EntData& e, long file, char m) { e.WriteHeader(file, m, 10); },
        [kind](EntData&) { return MakeEntity(kind); });
    return 0;
}
