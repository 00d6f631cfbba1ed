#pragma once
// The round of the record fuzzers: the bytes are read as a file in memory, and a record that
// reads is written again and read once more, so the writer must cope with anything the reader
// accepts.

#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"
#include "model/entities/enttypes.h"

#include <cstdint>
#include <cstdio>
#include <vector>

// make() gives the entity that reads the bytes; read(entity, file, mode) answers the reader's
// result; write(entity, file, mode) writes it; remake(first) gives the entity that reads the
// written record (readied as the entity header would have readied it).
template <class Make, class Read, class Write, class Remake>
void FUZZ_ReadWriteRead(const uint8_t* bytes, size_t size, char mode, Make make, Read read,
                        Write write, Remake remake) {
    auto readFrom = [&](auto& entity, std::FILE* f) {
        asc_Start = 0;
        const short r = read(entity, FILEIO_Handle(f), mode);
        asc_Start = 0;
        return r;
    };
    std::vector<uint8_t> file(bytes, bytes + size);
    std::FILE* f =
        file.empty() ? std::fopen("/dev/null", "r") : fmemopen(file.data(), file.size(), "r");
    if (!f) return;
    auto first = make();
    const short r = readFrom(*first, f);
    std::fclose(f);
    if (r != ENT_READ_KEEP) return;

    std::FILE* out = std::tmpfile();
    if (!out) return;
    asc_Start = 0;
    write(*first, FILEIO_Handle(out), mode);
    asc_Start = 0;
    std::rewind(out);
    auto again = remake(*first);
    readFrom(*again, out);
    std::fclose(out);
}
