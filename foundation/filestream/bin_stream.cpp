/*
 * Turns typed values into big-endian bytes and back for the binary modes. Multi-byte writers pass
 * the value's bit pattern to writeBytes, which splits it with shifts and hands the bytes to
 * fileio_Put; numeric readers go through readBytes, which prefers the stream's attached
 * StreamBuffer and falls back to fileio_Read. A stream is a FILE pointer carried in a long, with 0
 * for no stream. Short reads are reported through fileio_NoteReadFailure, because a returned 0 can
 * also be genuine data.
 */
#include "foundation/filestream/bin_stream.h"

#include "foundation/filestream/fileio_state.h"
#include "foundation/filestream/stream_buffer.h"

#include <bit>
#include <cstdio>

namespace {

std::FILE* fileOf(long stream) {
    return reinterpret_cast<std::FILE*>(stream);
}

// Most significant byte first, from the value's bits: never the host's memory order.
void writeBytes(long stream, uint64_t bits, int count) {
    if (!fileOf(stream)) return;
    // Room for the widest value, a double, so count must not exceed 8. With count 2 and bits
    // 0x1234 the loop stores 0x12, then 0x34.
    unsigned char bytes[8];
    for (int i = 0; i < count; ++i)
        bytes[i] = static_cast<unsigned char>(bits >> (8 * (count - 1 - i)));
    fileio_Put(stream, bytes, count);
}

// Takes unsigned bytes so that 0xFF cannot sign-extend over the bits already gathered.
uint64_t bitsOf(const unsigned char* bytes, int count) {
    uint64_t bits = 0;
    for (int i = 0; i < count; ++i)
        bits = bits << 8 | bytes[i];
    return bits;
}

// A value cut short by the end of the file reads as 0.
uint64_t readBytes(long stream, int count) {
    if (StreamBuffer* b = fileio_Buffer(stream)) {
        // The buffer advances only past a complete value; a partial one goes to the path below,
        // where the short count is noted.
        if (b->Ensure(count) == count) {
            const uint64_t bits = bitsOf(reinterpret_cast<const unsigned char*>(b->Here()), count);
            b->Advance(count);
            return bits;
        }
    }
    if (!fileOf(stream)) return 0;
    unsigned char bytes[8];
    if (fileio_Read(stream, bytes, count) != count) {
        fileio_NoteReadFailure();
        return 0;
    }
    return bitsOf(bytes, count);
}

} // namespace

void BIN_write_char(long stream, char value) {
    fileio_PutChar(stream, value);
}
void BIN_write_short(long stream, short value) {
    writeBytes(stream, static_cast<uint16_t>(value), 2);
}
void BIN_write_int(long stream, int32_t value) {
    writeBytes(stream, static_cast<uint32_t>(value), 4);
}
void BIN_write_long(long stream, int32_t value) {
    writeBytes(stream, static_cast<uint32_t>(value), 4);
}
void BIN_write_float(long stream, float value) {
    writeBytes(stream, std::bit_cast<uint32_t>(value), 4);
}
void BIN_write_double(long stream, double value) {
    writeBytes(stream, std::bit_cast<uint64_t>(value), 8);
}
void BIN_write_pointer(long stream, uint32_t value) {
    writeBytes(stream, value, 4);
}

void BIN_write_string(long stream, const char* text, long length) {
    if (!fileOf(stream) || !text || length <= 0) return;
    fileio_Put(stream, text, length);
}

char BIN_read_char(long stream) {
    return static_cast<char>(readBytes(stream, 1));
}
short BIN_read_short(long stream) {
    return static_cast<short>(readBytes(stream, 2));
}
int32_t BIN_read_int(long stream) {
    return static_cast<int32_t>(readBytes(stream, 4));
}
int32_t BIN_read_long(long stream) {
    return static_cast<int32_t>(readBytes(stream, 4));
}
float BIN_read_float(long stream) {
    return std::bit_cast<float>(static_cast<uint32_t>(readBytes(stream, 4)));
}
double BIN_read_double(long stream) {
    return std::bit_cast<double>(readBytes(stream, 8));
}
uint32_t BIN_read_pointer(long stream) {
    return static_cast<uint32_t>(readBytes(stream, 4));
}

long BIN_read_string(long stream, char* buffer, long length) {
    std::FILE* f = fileOf(stream);
    if (!f) return -1;
    if (!buffer || length <= 0) return 0;
    const long got = fileio_Read(stream, buffer, length);
    if (got < length) fileio_NoteReadFailure();
    if (got == 0) {
        // With a buffer attached, the end and error state is the buffer's; the FILE's own flags
        // count only without one.
        const StreamBuffer* b = fileio_Buffer(stream);
        if (b ? b->AtEnd() || b->Failed() : std::feof(f) || std::ferror(f)) return -1;
    }
    return got;
}

void BIN_close_file(long stream) {
    if (std::FILE* f = fileOf(stream)) std::fclose(f);
}
