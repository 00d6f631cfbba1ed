// Feeds random bytes as a drawing file's sound record (the entity header and the sound's
// own record: file, flag, data length and bytes) to the sound class, in the text
// and the binary form; a record that reads back is written again and read once more.
// Input: byte 0 picks the form (bit 0); the rest is the file.
#include "fuzz/record_roundtrip.h"
#include "model/annotations/sound.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char mode = (data[0] & 1) ? 2 : 1;
    auto make = [] { return std::make_unique<SoundClass>(); };
    FUZZ_ReadWriteRead(
        data + 1, size - 1, mode, make,
        [](SoundClass& e, long file, char m) { return e.ReadHeader(file, m); },
        [](SoundClass& e, long file, char m) { e.WriteHeader(file, m, 10); },
        [make](SoundClass&) { return make(); });
    return 0;
}
