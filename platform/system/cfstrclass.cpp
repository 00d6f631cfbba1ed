/*
 * Keeps one text as UTF-8 and converts it on request to a C string, UTF-16 units or a
 * length-prefixed byte string. Both Create functions release the old content first, so after a
 * failure the object is empty. Each conversion fills its own buffer in the object, and its pointer
 * holds only until the next conversion of that kind, a Create call or Release.
 */
#include "platform/system/cfstrclass.h"

#include "platform/system/sys_textcodec.h"

#include <cstring>

void CFStrClass::Release() {
    m_has = false;
    m_text.clear();
    m_utf8.clear();
    m_utf16.clear();
    std::memset(m_pascal, 0, sizeof m_pascal);
    length = 0;
}

short CFStrClass::CreateWithCString(const char* text) {
    Release();
    if (!text) return -50;
    const std::string bytes(text);
    m_text = SYS_IsUTF8(bytes) ? bytes : SYS_MacRomanToUTF8(bytes);
    m_has = true;
    return 0;
}

short CFStrClass::CreateWithCharacters(const unsigned short* units, long count) {
    Release();
    if (!units || count < 0) return -50;
    std::string text;
    for (long i = 0; i < count; ++i) {
        uint32_t cp = units[i];
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (i + 1 >= count || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) return -50;
            // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return -50;
        }
        SYS_AppendUTF8(cp, &text);
    }
    // Stored only after every unit has passed, so no partial text is kept.
    m_text = std::move(text);
    m_has = true;
    return 0;
}

long CFStrClass::Length() const {
    std::u32string points;
    if (!m_has || !SYS_DecodeUTF8(m_text, &points)) return 0;
    long units = 0;
    // Code points from 0x10000 up need a surrogate pair and count as two.
    for (uint32_t cp : points)
        units += cp >= 0x10000 ? 2 : 1;
    return units;
}

CFStrClass::operator char const*() {
    if (!m_has) return nullptr;
    m_utf8 = m_text;
    return m_utf8.c_str();
}

CFStrClass::operator unsigned short const*() {
    if (!m_has) return nullptr;
    std::u32string points;
    SYS_DecodeUTF8(m_text, &points);
    m_utf16.clear();
    m_utf16.reserve(points.size() + 20);
    // No zero is appended, so readers take the count from Length.
    for (uint32_t cp : points) {
        if (cp >= 0x10000) {
            cp -= 0x10000;
            m_utf16.push_back(static_cast<unsigned short>(0xD800 + (cp >> 10)));
            m_utf16.push_back(static_cast<unsigned short>(0xDC00 + (cp & 0x3FF)));
        } else {
            m_utf16.push_back(static_cast<unsigned short>(cp));
        }
    }
    // The reserved room keeps a buffer even for an empty text.
    return m_utf16.data();
}

CFStrClass::operator unsigned char const*() {
    // The limit is in UTF-8 bytes, not characters.
    if (!m_has || m_text.size() > 254) return nullptr;
    m_pascal[0] = static_cast<unsigned char>(m_text.size());
    std::memcpy(m_pascal + 1, m_text.data(), m_text.size());
    return m_pascal;
}
