#pragma once
// The platform string holder: one text, handed out as NUL-terminated UTF-8, as UTF-16 code
// units and as a length-prefixed string. The holder keeps the text as UTF-8; a text that is not
// well-formed UTF-8 is read as Mac Roman. Every conversion belongs to the holder and stays valid
// until the next conversion of the same kind, a new text, Release or the holder's end.

#include <string>
#include <vector>

class CFStrClass {
public:
    CFStrClass() = default;
    ~CFStrClass() { Release(); }
    CFStrClass(const CFStrClass&) = delete;
    CFStrClass& operator=(const CFStrClass&) = delete;

    // Frees every conversion and the text; the length becomes 0.
    void Release();
    // Makes the text from UTF-8, failing that from Mac Roman; -50 for a null text, else 0.
    short CreateWithCString(const char* text);
    // Makes the text from count UTF-16 code units; -50 for null units, a negative count or
    // units that are not well-formed UTF-16.
    short CreateWithCharacters(const unsigned short* units, long count);

    // Whether the holder has a text.
    bool HasText() const { return m_has; }
    // The number of UTF-16 code units of the text.
    long Length() const;

    // The text as NUL-terminated UTF-8; null for an empty holder.
    operator char const*();
    // The text's UTF-16 code units (Length() of them, no terminator); null for an empty holder,
    // a buffer without units for an empty text.
    operator unsigned short const*();
    // A length byte and at most 254 UTF-8 bytes; null for an empty holder or a longer text.
    operator unsigned char const*();

    // A count that callers store after asking the text's length.
    long length = 0;

private:
    bool m_has = false;
    std::string m_text;
    std::string m_utf8;
    std::vector<unsigned short> m_utf16;
    unsigned char m_pascal[256] = {};
};
