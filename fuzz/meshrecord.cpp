// Feeds random bytes as a drawing file's mesh record (the class's own record with its facet
// block) to the mesh entity, in the text and the binary form; a record that reads back is
// written again and read once more.
// Input: byte 0 picks the form (bit 0); the rest is the file.
#include "fuzz/record_roundtrip.h"
#include "model/entities/mesh.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char mode = (data[0] & 1) ? 2 : 1;
    FUZZ_ReadWriteRead(
        data + 1, size - 1, mode, [] { return std::make_unique<MeshClass>(); },
        [](MeshClass& m, long file, char md) { return m.ReadOther(file, md); },
        [](MeshClass& m, long file, char md) { m.WriteOther(file, md, 0); },
        [](MeshClass&) { return std::make_unique<MeshClass>(); });
    return 0;
}
