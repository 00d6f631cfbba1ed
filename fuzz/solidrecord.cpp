// Feeds random bytes as a solid's own record (behind its entity header) to the solid, in the text
// and the binary form; a record that reads back is written again at the current level and read
// once more. Input: byte 0 picks the form (bit 0: binary) and, in bits 1-7, the solid's subtype
// as the header would have set it (0: a plain solid, else 100 + the value); the rest is the file.
#include "fuzz/record_roundtrip.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_filedata.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"

#include <cstdint>
#include <memory>

namespace {

// A solid goes with the body it read.
struct DropSolid {
    void operator()(SolidClass* s) const {
        GEI_Delete(s);
        delete s;
    }
};
using Solid = std::unique_ptr<SolidClass, DropSolid>;

Solid MakeSolid(unsigned char subtype) {
    Solid s(new SolidClass);
    s->m_flags.SetSubType(subtype);
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const bool ready = [] {
        PREFS_Init();
        return true;
    }();
    (void)ready;
    const char mode = (data[0] & 1) ? 2 : 1;
    const unsigned char pick = data[0] >> 1;
    const unsigned char subtype = pick == 0 ? 16 : static_cast<unsigned char>(100 + pick);
    FUZZ_ReadWriteRead(
        data + 1, size - 1, mode, [subtype] { return MakeSolid(subtype); },
        [](SolidClass& s, long file, char m) { return s.ReadOther(file, m); },
        [](SolidClass& s, long file, char m) { s.WriteOther(file, m, 10); },
        [subtype](SolidClass&) { return MakeSolid(subtype); });
    // Placeholders of the older forms are the reader's until its drawing is read.
    GEI_ClearPlaceholders();
    return 0;
}
