// Feeds random bytes as the own record of a modeler surface (the part after the entity header)
// in the text and the binary form; a record that reads is written again (at the newest level)
// and read once more.
// Input: byte 0 picks the form (bit 0); the rest is the file.
#include "foundation/kernel/options.h"
#include "fuzz/record_roundtrip.h"
#include "model/globals/globals.h"
#include "model/surfaces/ssurf.h"

#include <cstdint>
#include <memory>

namespace {

void Start() {
    static const bool on = [] {
        globals = new GlobalClass();
        return api_start_modeller().ok();
    }();
    (void)on;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    Start();
    const char mode = (data[0] & 1) ? 2 : 1;
    FUZZ_ReadWriteRead(
        data + 1, size - 1, mode, [] { return std::make_unique<ASurfClass>(); },
        [](ASurfClass& s, long file, char m) { return s.ReadOther(file, m); },
        [](ASurfClass& s, long file, char m) { s.WriteOther(file, m, 9); },
        [](ASurfClass&) { return std::make_unique<ASurfClass>(); });
    return 0;
}
