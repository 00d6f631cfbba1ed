// Feeds random bytes to the readers of the display's records: a per-face facet list, a light
// of each kind and a material; what reads is written again and must read back.
// Input: byte 0 picks the form (bit 0: binary) and the record (bits 1-3: 0 the facet list,
// 1 to 6 a light of kind 0, 1, 2, 4, 5, 6, 7 a material); the rest is the file.
#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "model/views/light.h"
#include "model/views/material.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Reads one record of the chosen kind; 1 when it read.
short ReadOne(long in, char mode, int which, FaceListClass& list, LightClass& light,
              MaterialClass& material) {
    if (which == 0) return list.Read(in, mode);
    if (which == 7) return material.ReadOther(in, mode) == 101 ? 1 : 0;
    return light.ReadOther(in, mode) == 101 ? 1 : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char mode = (data[0] & 1) ? 2 : 1;
    static const unsigned char kinds[8] = {0, 0, 1, 2, 4, 5, 6, 0};
    const int which = (data[0] >> 1) % 8;
    std::vector<uint8_t> file(data + 1, data + size);
    std::FILE* f =
        file.empty() ? std::fopen("/dev/null", "r") : fmemopen(file.data(), file.size(), "r");
    if (!f) return 0;
    asc_Start = 0;
    fileio_ClearReadFailure();
    FaceListClass list;
    LightClass light(kinds[which], 1.0);
    MaterialClass material;
    const short read = ReadOne(FILEIO_Handle(f), mode, which, list, light, material);
    std::fclose(f);
    if (!read) return 0;
    std::FILE* out = std::tmpfile();
    if (!out) return 0;
    asc_Start = 0;
    if (which == 0)
        list.Write(FILEIO_Handle(out), mode);
    else if (which == 7)
        material.WriteOther(FILEIO_Handle(out), mode, 10);
    else
        light.WriteOther(FILEIO_Handle(out), mode, 10);
    std::rewind(out);
    asc_Start = 0;
    fileio_ClearReadFailure();
    FaceListClass list2;
    // The kind as read: an old record names its own, and the kind decides what the record holds.
    LightClass light2(light.Kind(), 1.0);
    MaterialClass material2;
    if (!ReadOne(FILEIO_Handle(out), mode, which, list2, light2, material2)) std::abort();
    if (which == 0 && list2.NumFaces() != list.NumFaces()) std::abort();
    std::fclose(out);
    return 0;
}
