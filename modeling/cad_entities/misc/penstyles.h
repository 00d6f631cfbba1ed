#pragma once
// LEAST FORM of the named pen styles of the drafting objects, until the pen-style library is
// built: a list of styles that the pens of entities can follow. Nothing reads "PenStyles.ini"
// yet; the list is empty unless a caller fills it.

#include "modeling/cad_entities/core/pen.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// One named style: the colour, line style, width and scale a pen takes over.
struct PenStyle {
    RGB8 color;
    unsigned char lineStyle = 0;
    float width = 1.0f;
    float scale = 1.0f;
    short flag = 0;     // 0 a style the menus list
    char name[32] = {}; // the name the Styles menu shows
};

class StyleMgr {
public:
    long Qty() const { return static_cast<long>(m_styles.size()); }
    // The style with index 1 to Qty(); null for 0 or an index past the last.
    const PenStyle* GetStyle(unsigned char index) const {
        if (index == 0 || index > m_styles.size()) return nullptr;
        return &m_styles[index - 1];
    }
    void Add(PenStyle const& style) { m_styles.push_back(style); }
    // The number of the first style with exactly these values; 0 when none.
    long GetStyleId(RGB8 const& colour, float width, short lineStyle, float scale) const {
        for (size_t i = 0; i < m_styles.size(); ++i) {
            const PenStyle& s = m_styles[i];
            if (s.color == colour && s.width == width && s.lineStyle == lineStyle &&
                s.scale == scale)
                return static_cast<long>(i + 1);
        }
        return 0;
    }
    // The first builtIn styles are the built-in ones, the rest the user's.
    void SetBuiltIn(long builtIn) { m_builtIn = builtIn; }
    long Qty_Static() const { return m_builtIn < Qty() ? m_builtIn : Qty(); }
    long Qty_User() const { return Qty() - Qty_Static(); }
    // Deletes user style n (1 to Qty_User()); the later styles move down by one. 0 for n = 0
    // or past the last.
    short DeleteStyle(long n) {
        if (n <= 0 || n > Qty_User()) return 0;
        m_styles.erase(m_styles.begin() + (Qty_Static() + n - 1));
        return 1;
    }

private:
    std::vector<PenStyle> m_styles;
    long m_builtIn = 0;
};

// The pen-style manager; null while there are no styles.
inline StyleMgr* StyleManager = nullptr;

// LEAST FORM of the line-font table, until the line fonts are built: font 0 is the solid font
// (no dash values); further fonts come only through LFM_AddFont ("tesk.lin" is not read yet).
struct LineFontEntry {
    double count = 0;      // dash values in use, 0 to 9
    double values[9] = {}; // > 0 a dash, < 0 a gap, 0 a dot, at pattern scale 1
    char name[20] = {};
    char description[20] = {};
};

inline constexpr int kLineFontMax = 75;

inline std::vector<LineFontEntry>& LFM_Table() {
    static std::vector<LineFontEntry> table = [] {
        std::vector<LineFontEntry> t(1);
        std::strncpy(t[0].name, "Solid", sizeof t[0].name - 1);
        return t;
    }();
    return table;
}

// The number of the hidden line font, -1 while the table has none (the line fonts set it at
// start-up by the font's name).
inline short LFM_Hidden_ID = -1;

// The name the hidden line font goes by (the text of string 4155, given at start-up); empty
// until then.
inline std::string& LFM_HiddenFontName() {
    static std::string name;
    return name;
}
inline short LFM_FindFontId(char const* name);
// LFM_Hidden_ID := the first font whose name begins with that name, -1 without one. Run at
// start-up and, as fonts come only through LFM_AddFont in this form, after every font added.
inline void LFM_SetFontIds() {
    const std::string& name = LFM_HiddenFontName();
    LFM_Hidden_ID = name.empty() ? -1 : LFM_FindFontId(name.c_str());
}

inline long LFM_GetTableSize() {
    return static_cast<long>(LFM_Table().size());
}

// Line font n's name (up to 31 characters) and description (up to 18); 0 past the table.
inline short LFM_GetInfo(long n, char* name, char* description) {
    if (n < 0 || n >= LFM_GetTableSize()) return 0;
    const LineFontEntry& e = LFM_Table()[static_cast<size_t>(n)];
    if (name) std::snprintf(name, 32, "%s", e.name);
    if (description) std::snprintf(description, 19, "%s", e.description);
    return 1;
}

// Appends a font with the first min(count, 9) values; 0 when the table is full, count <= 0 or a
// font of that name (cut to 19 characters, compared with case) exists.
inline short LFM_AddFont(const char* name, const char* description, short count,
                         const double* values) {
    std::vector<LineFontEntry>& t = LFM_Table();
    if (static_cast<int>(t.size()) >= kLineFontMax || count <= 0 || !values) return 0;
    LineFontEntry e;
    if (name) std::strncpy(e.name, name, sizeof e.name - 1);
    if (description) std::strncpy(e.description, description, sizeof e.description - 1);
    for (const LineFontEntry& other : t)
        if (std::strcmp(other.name, e.name) == 0) return 0;
    const short n = count < 9 ? count : 9;
    for (short i = 0; i < n; ++i)
        e.values[i] = values[i];
    e.count = n;
    t.push_back(e);
    LFM_SetFontIds();
    return 1;
}

// The index of the first line font whose name starts with name (compared over name's length);
// -1 when none.
inline short LFM_FindFontId(char const* name) {
    if (!name) return -1;
    const std::vector<LineFontEntry>& t = LFM_Table();
    const size_t n = std::strlen(name);
    for (size_t i = 0; i < t.size(); ++i)
        if (std::strncmp(t[i].name, name, n) == 0) return static_cast<short>(i);
    return -1;
}
// Copies the name of the line font with that index into out (at least 20 bytes); 0 when the
// index is outside the table.
inline short LFM_FindFontName(short index, char* out) {
    const std::vector<LineFontEntry>& t = LFM_Table();
    if (!out || index < 0 || index >= static_cast<short>(t.size())) return 0;
    std::strcpy(out, t[static_cast<size_t>(index)].name);
    return 1;
}

// out[0] the dash count n of font style (font 0 for a number outside the table), out[1..n] its
// values times scale. out holds at least 10 doubles.
inline void LFM_GetParams(long style, double scale, double* out) {
    if (!out) return;
    std::vector<LineFontEntry>& t = LFM_Table();
    const LineFontEntry& e =
        style >= 0 && style < static_cast<long>(t.size()) ? t[static_cast<size_t>(style)] : t[0];
    out[0] = e.count;
    for (int i = 0; i < static_cast<int>(e.count); ++i)
        out[i + 1] = e.values[i] * scale;
}
