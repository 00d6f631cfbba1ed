// Feeds random bytes as a drawing file's text record (the entity header with its points and the
// text's own record: string, family name, sizes, axes, paragraph) to the text class, in the text
// and the binary form; a record that reads is written again and read once more.
// Input: byte 0 picks the form (bit 0); the rest is the file.
#include "fuzz/record_roundtrip.h"
#include "model/annotations/text.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char mode = (data[0] & 1) ? 2 : 1;
    FUZZ_ReadWriteRead(
        data + 1, size - 1, mode, [] { return std::make_unique<TextClass>(); },
        [](TextClass& e, long file, char m) { return e.ReadHeader(file, m); },
        [](TextClass& e, long file, char m) { e.WriteHeader(file, m, 10); },
        [](TextClass&) { return std::make_unique<TextClass>(); });
    return 0;
}
