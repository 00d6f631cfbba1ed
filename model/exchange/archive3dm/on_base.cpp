/*
 * Turns ids into hexadecimal text and back, UTF-16 into UTF-8, and formatted messages into
 * indented lines. Print formats a whole message and hands it to Put, which adds the indentation
 * and writes to the file or, without one, appends to the text in memory.
 */
#include "model/exchange/archive3dm/on_base.h"

#include <cstdarg>
#include <cstring>
#include <vector>

bool ON_UUID::operator==(const ON_UUID& o) const {
    return std::memcmp(bytes, o.bytes, 16) == 0;
}

namespace {

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

// The first three groups are stored little-endian (Data1, Data2, Data3), the last two as bytes.
ON_UUID ON_UUID::FromString(const char* text) {
    ON_UUID id;
    unsigned char raw[16] = {};
    int n = 0;
    for (const char* p = text; *p && n < 32; ++p) {
        const int h = Hex(*p);
        // Dashes and other characters that are not hexadecimal digits are passed over; text with
        // fewer than 32 digits leaves the remaining bytes zero.
        if (h < 0) continue;
        raw[n / 2] = static_cast<unsigned char>(n % 2 ? raw[n / 2] | h : h << 4);
        ++n;
    }
    // The text 4ED7D4DD is stored as DD D4 D7 4E. The table only swaps places, so it is its own
    // inverse and ToString uses the same one.
    static const int order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    for (int i = 0; i < 16; ++i)
        id.bytes[i] = raw[order[i]];
    return id;
}

std::string ON_UUID::ToString() const {
    static const int order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    std::string s;
    char b[3];
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
        std::snprintf(b, sizeof b, "%02X", bytes[order[i]]);
        s += b;
    }
    return s;
}

std::string ON_wString::Utf8() const {
    std::string out;
    for (size_t i = 0; i < m_s.size(); ++i) {
        uint32_t c = m_s[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < m_s.size() && m_s[i + 1] >= 0xDC00 &&
            m_s[i + 1] < 0xE000) {
            // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A surrogate without its
            // partner is not joined and comes out as three bytes below.
            c = 0x10000 + ((c - 0xD800) << 10) + (m_s[i + 1] - 0xDC00);
            ++i;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | c >> 6);
            out += char(0x80 | (c & 63));
        } else if (c < 0x10000) {
            out += char(0xE0 | c >> 12);
            out += char(0x80 | (c >> 6 & 63));
            out += char(0x80 | (c & 63));
        } else {
            out += char(0xF0 | c >> 18);
            out += char(0x80 | (c >> 12 & 63));
            out += char(0x80 | (c >> 6 & 63));
            out += char(0x80 | (c & 63));
        }
    }
    return out;
}

void ON_TextLog::Print(const char* format, ...) {
    va_list a;
    va_start(a, format);
    va_list b;
    // The measuring call uses up the first argument list, so the second call needs its own copy.
    va_copy(b, a);
    const int n = std::vsnprintf(nullptr, 0, format, a);
    va_end(a);
    if (n > 0) {
        std::vector<char> buf(size_t(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, b);
        Put(std::string(buf.data(), size_t(n)));
    }
    va_end(b);
}

void ON_TextLog::Put(const std::string& s) {
    std::string out;
    for (char c : s) {
        // Indentation waits for the first character of a line: empty lines get none, and a line
        // built by several Print calls is indented once.
        if (m_lineStart && c != '\n') {
            out.append(size_t(m_indent) * 2, ' ');
            m_lineStart = false;
        }
        out += c;
        if (c == '\n') m_lineStart = true;
    }
    if (m_file)
        std::fwrite(out.data(), 1, out.size(), m_file);
    else
        m_text += out;
}
