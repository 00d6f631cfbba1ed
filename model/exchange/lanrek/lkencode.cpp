// Compact integers and reals of the legacy family format.
//
// An integer takes 1 to 5 bytes: -64..63 as the byte itself; otherwise a prefix byte (the
// value's high remainder r in -16..15 XOR 0x40, 0x50, 0x60 or 0x70 for 1 to 4 following bytes)
// and the value's low bytes, most significant first. A real is stored as one of 16 constants,
// as 2 bytes (exponents 1016..1031 with an 8-bit fraction), as 3 to 8 bytes (an 8-bit exponent
// and the fraction cut after its last nonzero byte), or as the whole IEEE double.

#include "model/exchange/lanrek/lkio.h"
#include "model/exchange/lanrek/lkprivate.h"

#include <bit>
#include <cstring>

namespace {

int nextByte(std::FILE* stream) {
    const int c = std::getc(stream);
    return c == EOF ? 0xFF : c;
}

} // namespace

int lkEncodeLong(int32_t value, unsigned char* out) {
    if (value >= -64 && value <= 63) {
        out[0] = static_cast<unsigned char>(value);
        return 1;
    }
    static const unsigned prefix[5] = {0, 0x40, 0x50, 0x60, 0x70};
    const int64_t v = value;
    int k = 1;
    while (k < 4 && !((v >> (8 * k)) >= -16 && (v >> (8 * k)) <= 15))
        ++k;
    const int64_t r = v >> (8 * k);
    out[0] = static_cast<unsigned char>((r ^ prefix[k]) & 0xFF);
    for (int i = 0; i < k; ++i)
        out[1 + i] = static_cast<unsigned char>((v >> (8 * (k - 1 - i))) & 0xFF);
    return k + 1;
}

int lkEncodeReal(double value, unsigned char* out) {
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const unsigned sign = (bits >> 63) ? 0x80 : 0;
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);

    // A constant: the first position that holds exactly this value (0.75 and -0.75 are only
    // ever read this way).
    if (fraction == 0) {
        for (int i = 0; i < 16; ++i) {
            if (i == 7 || i == 15) continue;
            if (std::bit_cast<uint64_t>(lkSpecialReals[i]) == bits) {
                out[0] = static_cast<unsigned char>(i);
                return 1;
            }
        }
    }
    // Out of the 8-bit exponent range (denormals, infinities, NaNs too): the whole double.
    if (exponent < 897 || exponent > 1149) {
        out[0] = 0x80;
        for (int i = 0; i < 8; ++i)
            out[1 + i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
        return 9;
    }
    // A short fraction near 1: two bytes.
    if ((fraction & ((uint64_t(1) << 44) - 1)) == 0 && exponent >= 1016 && exponent <= 1031) {
        out[0] = static_cast<unsigned char>(0x10 | sign | (exponent - 1016));
        out[1] = static_cast<unsigned char>(fraction >> 44);
        return 2;
    }
    // The fraction's top 4 bits with the exponent, then its bytes up to the last nonzero one.
    const uint64_t low = fraction & ((uint64_t(1) << 48) - 1);
    unsigned char f[6];
    int m = 1;
    for (int i = 0; i < 6; ++i) {
        f[i] = static_cast<unsigned char>(low >> (40 - 8 * i));
        if (f[i]) m = i + 1;
    }
    const int k = m + 1;
    const int e8 = exponent - 896;
    out[0] = static_cast<unsigned char>(sign | (k << 4) | (e8 >> 4));
    out[1] = static_cast<unsigned char>(((e8 & 0x0F) << 4) | static_cast<int>(fraction >> 48));
    std::memcpy(out + 2, f, static_cast<std::size_t>(m));
    return m + 2;
}

int putlong(int32_t value, io_buf* io) {
    unsigned char bytes[5];
    const int n = lkEncodeLong(value, bytes);
    ioWrite(io, bytes, static_cast<unsigned>(n));
    return n;
}

int32_t getlong(std::FILE* stream) {
    return lkDecodeLong([stream] { return nextByte(stream); });
}

int putfloat(const double* value, io_buf* io) {
    unsigned char bytes[9];
    const int n = lkEncodeReal(*value, bytes);
    ioWrite(io, bytes, static_cast<unsigned>(n));
    return n;
}

int getfloat(std::FILE* stream, double* value) {
    return lkDecodeReal([stream] { return nextByte(stream); }, value);
}

// Text escapes.

namespace {
const unsigned char specialChars[5] = {0xFF, 0xA1, 0xB1, 0xAF, 0xD1};
} // namespace

int lkEscapeCode(unsigned char c) {
    if (c < 0x80) return 0;
    for (int i = 0; i < 5; ++i)
        if (specialChars[i] == c) return i + 1;
    return 0;
}

unsigned char lkUnescape(int code) {
    if (code >= 1 && code <= 5) return specialChars[code - 1];
    if (code >= 6 && code <= 25) return static_cast<unsigned char>(code + 0x41);
    return 0xA5;
}

long lkEscapedLength(const char* text, std::size_t length) {
    long n = 0;
    for (std::size_t i = 0; i < length; ++i)
        n += lkEscapeCode(static_cast<unsigned char>(text[i])) ? 2 : 1;
    return n;
}

int lkWriteEscaped(io_buf* io, const char* text, std::size_t length) {
    int written = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int code = lkEscapeCode(c);
        if (code) {
            const unsigned char pair[2] = {0xFF, static_cast<unsigned char>(code)};
            ioWrite(io, pair, 2);
            written += 2;
        } else {
            ioWrite(io, &c, 1);
            ++written;
        }
    }
    return written;
}

long lkReadEscaped(io_buf* io, long count, char* buffer, long capacity) {
    long stored = 0;
    for (long i = 0; i < count; ++i) {
        int c = std::getc(io->stream);
        if (c == EOF) break;
        if (c == 0xFF && i + 1 < count) {
            const int code = std::getc(io->stream);
            if (code == EOF) break;
            ++i;
            c = lkUnescape(code);
        }
        if (stored < capacity) buffer[stored++] = static_cast<char>(c);
    }
    return stored;
}
