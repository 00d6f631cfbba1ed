// Feeds random bytes as a drawing file's picture record (the entity header with its corners and
// the picture's own record: planes, pixels, points) to the picture class, in the text and the
// binary form; a record that reads back is written again at both versions and read once more.
// Input: byte 0 picks the form (bit 0) and the version written back (bit 1); the rest is the file.
#include "fuzz/record_roundtrip.h"
#include "model/annotations/pict.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char mode = (data[0] & 1) ? 2 : 1;
    const short level = (data[0] & 2) ? 8 : 10;
    FUZZ_ReadWriteRead(
        data + 1, size - 1, mode, [] { return std::make_unique<PictClass>(); },
        [](PictClass& e, long file, char m) { return e.ReadHeader(file, m); },
        [level](PictClass& e, long file, char m) { e.WriteHeader(file, m, level); },
        [](PictClass&) { return std::make_unique<PictClass>(); });
    return 0;
}
