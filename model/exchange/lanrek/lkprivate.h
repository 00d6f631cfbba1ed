#pragma once
// Internals shared by the files of the legacy record layer; not for its users.

#include "model/exchange/lanrek/lkio.h"

#include <bit>
#include <cstddef>
#include <cstdint>

// The one-byte real constants, by byte value.
inline constexpr double lkSpecialReals[16] = {0.0,  1.0,  2.0,  0.0, 0.0, 0.25,  0.5,  0.75,
                                              -0.0, -1.0, -2.0, 0.0, 0.0, -0.25, -0.5, -0.75};

// Compact decoders over a byte source: next() answers the next byte, 0xFF past the end.
template <class Next> int32_t lkDecodeLong(Next&& next) {
    const int first = next();
    int extra = 4;
    unsigned mask = 0x70;
    switch (first >> 4) {
    case 0x0:
    case 0x1:
    case 0x2:
    case 0x3:
        return first;
    case 0xC:
    case 0xD:
    case 0xE:
    case 0xF:
        return static_cast<int8_t>(first);
    case 0x4:
    case 0xB:
        extra = 1, mask = 0x40;
        break;
    case 0x5:
    case 0xA:
        extra = 2, mask = 0x50;
        break;
    case 0x6:
    case 0x9:
        extra = 3, mask = 0x60;
        break;
    default:
        break;
    }
    uint32_t result =
        static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(first))) ^ mask;
    for (int i = 0; i < extra; ++i)
        result = result * 256u + static_cast<uint32_t>(next());
    return static_cast<int32_t>(result);
}

template <class Next> int lkDecodeReal(Next&& next, double* value) {
    const int first = next();
    if (first <= 0x0F) {
        *value = lkSpecialReals[first];
        return 1;
    }
    const uint64_t sign = (first & 0x80) ? uint64_t(1) << 63 : 0;
    const int high = first >> 4;
    if (high == 0x1 || high == 0x9) {
        const uint64_t top = static_cast<uint64_t>(next());
        *value =
            std::bit_cast<double>(sign | (uint64_t(1016 + (first & 0x0F)) << 52) | (top << 44));
        return 2;
    }
    if (high == 0x8) {
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits = (bits << 8) | static_cast<uint64_t>(next());
        *value = std::bit_cast<double>(bits);
        return 9;
    }
    const int k = (first & 0x70) >> 4;
    const int second = next();
    const uint64_t exponent = static_cast<uint64_t>((((first & 0x0F) << 4) | (second >> 4)) + 896);
    uint64_t fraction = static_cast<uint64_t>(second & 0x0F) << 48;
    for (int i = 0; i < k - 1; ++i)
        fraction |= static_cast<uint64_t>(next()) << (40 - 8 * i);
    *value = std::bit_cast<double>(sign | (exponent << 52) | fraction);
    return k + 1;
}

// Text escapes: the escape code (1 to 5) of a byte, 0 when it is written as it is; the byte an
// escape code stands for.
int lkEscapeCode(unsigned char c);
unsigned char lkUnescape(int code);
// Bytes the text takes on the file with its escapes.
long lkEscapedLength(const char* text, std::size_t length);
// Writes the text with its escapes; the bytes written.
int lkWriteEscaped(io_buf* io, const char* text, std::size_t length);
// Reads count bytes of escaped text and stores at most capacity decoded characters; the number
// stored. Stops at the end of the file.
long lkReadEscaped(io_buf* io, long count, char* buffer, long capacity);

// The text of a string id from the string tables, empty when there is none.
std::string lkStringText(unsigned id);
// Progress of a reading: string 842 with the position against the file size.
void lkShowProgress(io_buf* io, long total, long current);

// Reads or writes the sections of the open file (lkfile.cpp keeps the table).
struct lkSection {
    int slot;
    int (*handler)(io_buf*, int);
};
extern const lkSection ioFuncs[];
