// Feeds random bytes as a drawing file's dimension record (the record with its nested text
// records, clues and the section-style short) to the dimension class, in the text and the
// binary form; a record that reads back is written again at the newest file version and at an
// old one, and read once more.
// Input: byte 0 picks the form (bit 0), the GDT callout subtype (bit 1) or a section label
// (bit 2), and whether the drawing's stored program version is an old one (bit 3); the rest is
// the record.
#include "foundation/filestream/fileio_header.h"
#include "fuzz/record_roundtrip.h"
#include "model/dimensions/ndim.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char mode = (data[0] & 1) ? 2 : 1;
    const unsigned char subtype = (data[0] & 2)   ? kDimSubGDT
                                  : (data[0] & 4) ? kDimSubSectionLine
                                                  : kDimSubTextOnly;
    FILE_OpenedLastBuildVer = (data[0] & 8) ? 8.05 : FILEIO_PROGRAM_VERSION;
    auto make = [subtype] {
        auto d = std::make_unique<DimenClass>();
        d->m_flags.SetSubType(subtype);
        return d;
    };
    for (short version : {short(10), short(5)})
        FUZZ_ReadWriteRead(
            data + 1, size - 1, mode, make,
            [](DimenClass& e, long file, char m) { return e.ReadOther(file, m); },
            [version](DimenClass& e, long file, char m) { e.WriteOther(file, m, version); },
            [make](DimenClass&) { return make(); });
    return 0;
}
