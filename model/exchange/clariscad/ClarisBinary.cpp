/*
 * Assembles big-endian numbers byte by byte, from a stream or from a cursor into memory, so only
 * the double reader has to ask about the host's byte order. Wider stream readers are built on the
 * single-byte one, and the memory readers share one loop that moves the caller's cursor. Missing
 * stream bytes come back as zeros, so a short read shows only in the stream position, which the
 * rectangle reader compares with its start.
 */
#include "model/exchange/clariscad/ClarisBinary.h"

#include <cstring>

namespace ClarisCad {

bool bin_swapped() {
    static const bool swapped = [] {
        const uint32_t probe = 0x01020304u;
        unsigned char first = 0;
        std::memcpy(&first, &probe, 1);
        return first == 0x04;
    }();
    return swapped;
}

long BIN_read_char(FILE* file) {
    if (!file) return 0;
    const int c = std::fgetc(file);
    // Sign-extends, so byte 0xFF gives -1; callers building wider numbers mask with 0xFF to undo
    // that.
    return c == EOF ? 0 : long(static_cast<signed char>(c));
}

long BIN_read_short(FILE* file) {
    if (!file) return 0;
    // The two initialisers run in order, so the high byte is read first: bytes FF FE make 0xFFFE,
    // which the cast turns into -2.
    const long hi = BIN_read_char(file) & 0xFF, lo = BIN_read_char(file) & 0xFF;
    return long(static_cast<int16_t>(uint16_t(hi << 8 | lo)));
}

long BIN_read_long(FILE* file) {
    if (!file) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = v << 8 | uint32_t(BIN_read_char(file) & 0xFF);
    return long(static_cast<int32_t>(v));
}

long BIN_read_pointer(FILE* file) {
    return BIN_read_long(file);
}

double BIN_read_double(FILE* file) {
    if (!file) return 0;
    const uint32_t high = uint32_t(BIN_read_long(file)), low = uint32_t(BIN_read_long(file));
    uint32_t halves[2];
    // The high word comes first in the file but belongs second in memory on a little-endian host.
    halves[bin_swapped() ? 1 : 0] = high;
    halves[bin_swapped() ? 0 : 1] = low;
    double d = 0;
    static_assert(sizeof d == sizeof halves);
    std::memcpy(&d, halves, sizeof d);
    return d;
}

long BIN_read_string(FILE* file, void* buffer, long length) {
    if (!file || length <= 0) return 0;
    const size_t n = buffer ? std::fread(buffer, 1, size_t(length), file) : 0;
    // A null buffer also arrives here with nothing read, and then gives 0 unless the stream's end
    // or error flag was already set.
    if (n == 0) return (std::feof(file) || std::ferror(file)) ? -1 : 0;
    return long(n);
}

void BIN_close_file(FILE* file) {
    if (file) std::fclose(file);
}

namespace {
uint32_t ReadBytes(const unsigned char** cursor, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
        // A null byte pointer stays null and supplies zeros; otherwise the cursor moves one byte
        // per round, with no bounds check here.
        v = v << 8 | (*cursor ? **cursor : 0u);
        if (*cursor) ++*cursor;
    }
    return v;
}
} // namespace

long BINBUF_read_short(const unsigned char** cursor) {
    if (!cursor) return 0;
    return long(static_cast<int16_t>(uint16_t(ReadBytes(cursor, 2))));
}

long BINBUF_read_long(const unsigned char** cursor) {
    if (!cursor) return 0;
    return long(static_cast<int32_t>(ReadBytes(cursor, 4)));
}

long BINBUF_read_pointer(const unsigned char** cursor) {
    return BINBUF_read_long(cursor);
}

float FixToFloat(int64_t value) {
    // The shift rounds down and the low half is always added: -1.5 is stored as 0xFFFE8000, giving
    // -2 + 0.5.
    return float(value >> 16) + float(value & 0xFFFF) * (1.0f / 65536.0f);
}

} // namespace ClarisCad

bool FixPnt::Read(const unsigned char** cursor) {
    if (!cursor) return false;
    v = int32_t(ClarisCad::BINBUF_read_long(cursor));
    h = int32_t(ClarisCad::BINBUF_read_long(cursor));
    return true;
}

bool FixRct::Read(FILE* file) {
    if (!file) return false;
    const long at = std::ftell(file);
    top = int32_t(ClarisCad::BIN_read_long(file));
    left = int32_t(ClarisCad::BIN_read_long(file));
    bottom = int32_t(ClarisCad::BIN_read_long(file));
    right = int32_t(ClarisCad::BIN_read_long(file));
    return at >= 0 && std::ftell(file) == at + 16;
}

bool FixRct::Read(const unsigned char** cursor) {
    if (!cursor) return false;
    top = int32_t(ClarisCad::BINBUF_read_long(cursor));
    left = int32_t(ClarisCad::BINBUF_read_long(cursor));
    bottom = int32_t(ClarisCad::BINBUF_read_long(cursor));
    right = int32_t(ClarisCad::BINBUF_read_long(cursor));
    return true;
}
