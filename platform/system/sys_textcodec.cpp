/*
 * Converts text between Mac Roman bytes, UTF-8 and Unicode code points. Bytes below 0x80 are the
 * same in Mac Roman and Unicode; the upper half goes through one table, read by index in one
 * direction and searched in the other. UTF-8 is decoded strictly into code points before it is
 * mapped to Mac Roman, so malformed text stops the conversion as a whole.
 */
#include "platform/system/sys_textcodec.h"

namespace {

// Indexed by the byte minus 0x80, so the order is the encoding itself: byte 0x80 is U+00C4.
const uint16_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3,
    0x00E5, 0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3,
    0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA,
    0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D,
    0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE,
    0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

} // namespace

bool SYS_DecodeUTF8(const std::string& text, std::u32string* out) {
    std::u32string points;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t cp = 0;
        std::size_t extra = 0;
        // The smallest code point that needs this many bytes. A lower result is an overlong form:
        // C0 80 decodes to 0, below 0x80, and is refused.
        uint32_t min = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
            min = 0x10000;
        } else {
            // A continuation byte (80 to BF) or a byte from F8 up cannot start a character.
            return false;
        }
        // The last continuation byte, at i + extra, must still lie inside the text.
        if (extra > 0 && i + extra >= n) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const unsigned char d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
            cp = (cp << 6) | (d & 0x3F);
        }
        if (extra > 0 && cp < min) return false;
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        points.push_back(cp);
        i += extra + 1;
    }
    // Written only once the whole text has passed, so malformed input leaves the caller's string
    // as it was. A null out just checks, as SYS_IsUTF8 does.
    if (out) *out = std::move(points);
    return true;
}

bool SYS_IsUTF8(const std::string& text) {
    return SYS_DecodeUTF8(text, nullptr);
}

// Does no checking: the caller passes a valid code point up to 0x10FFFF. U+2019 takes the
// three-byte branch and gives E2 80 99.
void SYS_AppendUTF8(uint32_t cp, std::string* out) {
    if (cp < 0x80) {
        out->push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string SYS_MacRomanToUTF8(const std::string& text) {
    std::string out;
    // Only a first estimate; table entries from 0x800 up take three bytes, and the string then
    // grows.
    out.reserve(text.size() * 2);
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        SYS_AppendUTF8(c < 0x80 ? c : kMacRomanHigh[c - 0x80], &out);
    }
    return out;
}

unsigned char SYS_UnicodeToMacRoman(uint32_t cp) {
    if (cp < 0x80) return static_cast<unsigned char>(cp);
    for (int i = 0; i < 128; ++i)
        if (kMacRomanHigh[i] == cp) return static_cast<unsigned char>(0x80 + i);
    return 0;
}

std::string SYS_UTF8ToMacRoman(const std::string& text) {
    std::u32string points;
    if (!SYS_DecodeUTF8(text, &points)) return std::string();
    std::string out;
    for (uint32_t cp : points) {
        const unsigned char c = SYS_UnicodeToMacRoman(cp);
        // A 0 from the lookup means that Mac Roman lacks the character, unless the code point is
        // NUL itself, which is kept.
        if (c != 0 || cp == 0) out.push_back(static_cast<char>(c));
    }
    return out;
}
