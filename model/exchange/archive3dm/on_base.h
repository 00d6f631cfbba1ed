#pragma once
// The small value types of the 3DM reader: ids, colours, points, wide strings and the text log
// the model dump is written to.

#include <cstdint>
#include <cstdio>
#include <string>

struct ON_UUID {
    unsigned char bytes[16] = {};
    bool operator==(const ON_UUID& o) const;
    // The id as the text form of the class tables ("4ED7D4DD-E947-11d3-BFE5-0010830122F0").
    static ON_UUID FromString(const char* text);
    std::string ToString() const;
};

class ON_Color {
public:
    ON_Color() = default;
    ON_Color(int r, int g, int b)
        : m_rgba(uint32_t(r & 255) | uint32_t(g & 255) << 8 | uint32_t(b & 255) << 16) {}
    explicit ON_Color(uint32_t rgba) : m_rgba(rgba) {}
    int Red() const { return int(m_rgba & 255); }
    int Green() const { return int(m_rgba >> 8 & 255); }
    int Blue() const { return int(m_rgba >> 16 & 255); }
    uint32_t Value() const { return m_rgba; }

private:
    uint32_t m_rgba = 0;
};

struct ON_3dPoint {
    double x = 0, y = 0, z = 0;
};

struct ON_4dPoint {
    double x = 0, y = 0, z = 0, w = 1;
};

// UTF-16 text as the archive stores it.
class ON_wString {
public:
    ON_wString() = default;
    explicit ON_wString(std::u16string s) : m_s(std::move(s)) {}
    const std::u16string& Array() const { return m_s; }
    bool IsEmpty() const { return m_s.empty(); }
    int Length() const { return int(m_s.size()); }
    // The text as UTF-8, for the dump log.
    std::string Utf8() const;

private:
    std::u16string m_s;
};

using ON_String = std::string;

// Indented text: every line starts with the current indentation (two spaces a level). Without
// a file the text is kept in memory.
class ON_TextLog {
public:
    ON_TextLog() = default;
    explicit ON_TextLog(FILE* file) : m_file(file) {}
    void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void PushIndent() { ++m_indent; }
    void PopIndent() {
        if (m_indent > 0) --m_indent;
    }
    const std::string& Text() const { return m_text; }

private:
    void Put(const std::string& s);
    FILE* m_file = nullptr;
    std::string m_text;
    int m_indent = 0;
    bool m_lineStart = true;
};
