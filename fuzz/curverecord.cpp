// Feeds random bytes as a drawing file's circle, line or point record (the entity header, the
// shared curve block and the class's own record) to the entity classes, in the text and the
// binary form; a record that reads back is written again and read once more.
// Input: byte 0 picks the form (bit 0) and the entity (bits 1-2); the rest is the file.
#include "modeling/cad_entities/core/generic.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/files/fileio/asc_stream.h"
#include "modeling/files/fileio/fileio.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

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

short ReadOne(EntData& e, std::FILE* f, char mode) {
    asc_Start = 0;
    const short r = e.ReadHeader(FILEIO_Handle(f), mode);
    asc_Start = 0;
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char mode = (data[0] & 1) ? 2 : 1;
    const unsigned kind = (data[0] >> 1) & 3;
    std::vector<uint8_t> file(data + 1, data + size);
    std::FILE* f =
        file.empty() ? std::fopen("/dev/null", "r") : fmemopen(file.data(), file.size(), "r");
    if (!f) return 0;
    std::unique_ptr<EntData> e = MakeEntity(kind);
    const short r = ReadOne(*e, f, mode);
    std::fclose(f);
    if (r != ENT_READ_KEEP) return 0;

    std::FILE* out = std::tmpfile();
    if (!out) return 0;
    asc_Start = 0;
    e->WriteHeader(FILEIO_Handle(out), mode, 10);
    std::rewind(out);
    std::unique_ptr<EntData> again = MakeEntity(kind);
    ReadOne(*again, out, mode);
    std::fclose(out);
    return 0;
}
