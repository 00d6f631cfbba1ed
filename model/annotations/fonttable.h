#pragma once
// Font lookup of the text module over the platform's font table (sys_fonttable.h): fonts travel
// in files by family name, found again here by name or through the substitution file "fonts";
// and the stroke font "Plotter" read from "plotter.txt".

#include "foundation/geometry/dpt3d.h"
#include "platform/system/sys_fonttable.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// A stored name without its outline mark.
inline const char* TEXT_PlainFamilyName(const char* stored) {
    const char* mark = std::strstr(stored, "<O");
    return mark ? mark + 2 : stored;
}

namespace textfont_detail {
// Until the platform fills the table (programs and tests without a display) the classic families
// answer by their index, so that a family name read from a file is written back unchanged.
inline constexpr const char* kUnloadedFamilies[] = {"Times", "Helvetica", "Courier New"};
inline constexpr short kUnloadedCount = 3;
} // namespace textfont_detail

// The family name of a font id (from entry 1 on) into buf (at most n - 1 characters and a NUL),
// "UNDEFINED" when no entry has it; buf, or the name itself without a buffer.
inline const char* TEXT_GetFamilyName(short fontId, char* buf, unsigned n) {
    const char* name = "UNDEFINED";
    if (gFontTable.Qty() == 0 && fontId >= 0 && fontId < textfont_detail::kUnloadedCount)
        name = textfont_detail::kUnloadedFamilies[fontId];
    for (short i = 1; i < gFontTable.Qty(); ++i)
        if (gFontTable[i].fontId == fontId) {
            name = TEXT_PlainFamilyName(gFontTable[i].name);
            break;
        }
    if (!buf || n == 0) return name;
    const size_t len = std::min<size_t>(std::strlen(name), n - 1);
    std::memcpy(buf, name, len);
    buf[len] = '\0';
    return buf;
}

// The path of the substitution file "fonts" in the application folder; installed with the text
// tools. Without it there is no substitution.
inline std::string (*TEXT_FontsFileProc)() = nullptr;
// The platform's default outline font (its "Helvetica"); installed with the text tools.
inline short (*TEXT_PlatformFontProc)() = nullptr;

// The default outline font: the platform's "Helvetica" when the table has it, else the family
// "fonts" maps Helvetica onto, else the first outline family.
inline short TEXT_DefaultFont();

namespace textfont_detail {
inline short ExactId(const char* name) {
    if (gFontTable.Qty() == 0)
        for (short i = 0; i < kUnloadedCount; ++i)
            if (std::strcmp(kUnloadedFamilies[i], name) == 0) return i;
    // From entry 1 on, as names are written; entry 0 (the system font, whose family is often an
    // installed one too) only when no other entry has the name.
    for (short i = 1; i < gFontTable.Qty(); ++i)
        if (std::strcmp(TEXT_PlainFamilyName(gFontTable[i].name), name) == 0)
            return gFontTable[i].fontId;
    if (gFontTable.Qty() > 0 && std::strcmp(TEXT_PlainFamilyName(gFontTable[0].name), name) == 0)
        return gFontTable[0].fontId;
    return -1;
}
inline bool& Guard() {
    static bool guard = false;
    return guard;
}
// The substitute of name in the "fonts" file, by the lookup's first two steps; 0 when none gives
// a nonzero id.
inline short Substitute(const char* name) {
    if (!TEXT_FontsFileProc) return 0;
    const std::string path = TEXT_FontsFileProc();
    FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (!f) return 0;
    short result = 0;
    std::string line;
    auto consider = [&]() {
        const size_t comma = line.find(',');
        if (comma == std::string::npos || line.compare(0, comma, name) != 0 ||
            std::strlen(name) != comma)
            return false;
        const std::string sub = line.substr(comma + 1);
        short id = ExactId(sub.c_str());
        if (id < 0) id = gFontTable[0].fontId;
        if (id != 0) {
            result = id;
            return true;
        }
        return false;
    };
    for (int c = std::fgetc(f);; c = std::fgetc(f)) {
        if (c == EOF || c == '\r' || c == '\n') {
            if (!line.empty() && consider()) break;
            line.clear();
            if (c == EOF) break;
            continue;
        }
        if (line.size() < 254) line.push_back(static_cast<char>(c));
    }
    std::fclose(f);
    return result;
}
} // namespace textfont_detail

// The font id of a family name: exact match in the table, else through "fonts" (one level deep),
// else the default outline font.
inline short TEXT_GetFontID(const char* familyName) {
    using namespace textfont_detail;
    if (!familyName) familyName = "";
    const short exact = ExactId(familyName);
    if (exact >= 0) return exact;
    if (Guard()) return gFontTable[0].fontId;
    Guard() = true;
    const short sub = Substitute(familyName);
    Guard() = false;
    return sub ? sub : TEXT_DefaultFont();
}

inline short TEXT_DefaultFont() {
    const short platform = TEXT_PlatformFontProc ? TEXT_PlatformFontProc() : short(0);
    for (short i = FontTable::kFirstFont; i < gFontTable.Qty(); ++i)
        if (gFontTable[i].fontId == platform && platform != 0) return platform;
    if (!textfont_detail::Guard()) {
        textfont_detail::Guard() = true;
        const short sub = textfont_detail::Substitute("Helvetica");
        textfont_detail::Guard() = false;
        if (sub) return sub;
    }
    for (short i = FontTable::kFirstFont; i < gFontTable.Qty(); ++i)
        if (gFontTable[i].trueType) return gFontTable[i].fontId;
    return platform;
}

// ---- The stroke font "Plotter"

// One stroke glyph: up to 10 contours of up to 20 points, coordinates in 1/120 text heights.
struct StrokeContour {
    std::vector<DPt3D> points;
    std::vector<unsigned char> onCurve;
};
struct StrokeGlyph {
    float advance = 0.7f; // in text heights
    std::vector<StrokeContour> contours;
};

inline constexpr int kStrokeGlyphMaxContours = 10;
inline constexpr int kStrokeGlyphMaxPoints = 20;

// Reads a stroke-font file into the store (replacing it); without the file only a space of no
// contours. The number of glyphs read.
int TEXT_ReadStrokeFont(const char* path);
// The same from text in memory (tests, fuzzing).
int TEXT_ParseStrokeFont(const char* text, size_t length);
// The glyph of a code (the space's for a code without one); null when the store has no space.
StrokeGlyph const* TEXT_StrokeGlyph(unsigned char code);
// Empties the store.
void TEXT_CleanUpStrokeFont();
