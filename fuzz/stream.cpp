// Feeds random bytes as a file to a reader that does a mix of typed reads, in the text and the
// binary forms: blocks, counted and plain strings, raw data, size fields and counted records.
// Input: byte 0 picks the mode, byte 1 the length of the read program that follows, and the rest
// is the file. Every buffer is allocated at its exact size so that any overrun is seen.
#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

void readOne(long s, char mode, uint8_t op) {
    const unsigned arg = op >> 4;
    switch (op & 15) {
    case 0:
        FILEIO_read_char(s, mode);
        break;
    case 1:
        FILEIO_read_bool(s, mode);
        break;
    case 2:
        FILEIO_read_short(s, mode);
        break;
    case 3:
        FILEIO_read_int(s, mode);
        break;
    case 4:
        FILEIO_read_long(s, mode);
        break;
    case 5:
        FILEIO_read_float(s, mode);
        break;
    case 6:
        FILEIO_read_double(s, mode);
        break;
    case 7:
        FILEIO_read_pointer(s, mode);
        break;
    case 8:
        FILEIO_read_start(s, mode);
        break;
    case 9:
        FILEIO_read_end(s, mode);
        break;
    case 10: {
        std::vector<char> buffer(arg + 1);
        FILEIO_read_nstring(s, mode, buffer.data(), long(buffer.size()));
        break;
    }
    case 11:
        FILEIO_read_string(s, mode);
        break;
    case 12: {
        long length = long(arg) * 9;
        std::vector<char> buffer(size_t(length) + 1);
        FILEIO_read_string(s, mode, buffer.data(), length);
        break;
    }
    case 13: {
        long n = long(arg) * 7;
        std::vector<unsigned char> buffer(static_cast<size_t>(n));
        FILEIO_read_rawdata(s, mode, n ? buffer.data() : nullptr, n);
        break;
    }
    case 14:
        FILEIO_GetDataSize(s, mode);
        break;
    default:
        switch (arg % 5) {
        case 0: {
            SetID ids;
            FILEIO_read_SetID(s, mode, ids);
            break;
        }
        case 1: {
            std::vector<SetID> sets;
            FILEIO_read_vector_SetID(s, mode, sets);
            break;
        }
        case 2: {
            PageSize page;
            FILEIO_read_PageSize(s, mode, page);
            break;
        }
        case 3: {
            std::vector<PageSize> pages;
            FILEIO_read_vector_PageSize(s, mode, pages);
            break;
        }
        default:
            FILEIO_Seek(s, mode, long(arg) * 3);
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char modes[] = {1, 10, 2, 11, 4};
    if (size < 2) return 0;
    const char mode = modes[data[0] % sizeof modes];
    size_t programLength = data[1] % 64;
    if (programLength == 0 || 2 + programLength > size) return 0;
    const uint8_t* program = data + 2;
    std::vector<uint8_t> file(data + 2 + programLength, data + size);

    std::FILE* f =
        file.empty() ? std::fopen("/dev/null", "r") : fmemopen(file.data(), file.size(), "r");
    if (!f) return 0;
    asc_Start = 0;
    long s = FILEIO_Handle(f);
    // The program repeats until the file is used up, within a bounded number of reads.
    for (size_t step = 0; step < 512; ++step) {
        if (step >= programLength && std::feof(f)) break;
        readOne(s, mode, program[step % programLength]);
    }
    std::fclose(f);
    asc_Start = 0;
    return 0;
}
