#include "model/entities/kvobitfield.h"

#include "foundation/filestream/fileio.h"

namespace {
constexpr short kVersion = 1;
}

short kvoBitField::Write(long stream, char mode) const {
    if (!stream) return 0;
    FILEIO_write_start(stream, mode, "kvoBitField");
    FILEIO_write_short(stream, mode, kVersion);
    FILEIO_write_long(stream, mode, static_cast<int32_t>(bits));
    FILEIO_write_end(stream, mode);
    return 1;
}

short kvoBitField::Read(long stream, char mode) {
    if (!stream) return 0;
    FILEIO_read_start(stream, mode);
    const short version = FILEIO_read_short(stream, mode);
    short result = 0;
    // A later version still starts with the word; only this version's word is taken.
    if (version >= kVersion) {
        const auto word = static_cast<uint32_t>(FILEIO_read_long(stream, mode));
        if (version == kVersion) {
            bits = word;
            result = 1;
        }
    }
    FILEIO_read_end(stream, mode);
    return result;
}
