// Feeds random bytes as the text module's font files: the stroke font "plotter.txt" (its glyphs
// are then looked up and measured) or the substitution file "fonts" (a few family names are then
// looked up through it, one of them mapped onto itself).
// Input: byte 0 picks the file (bit 0: the substitutions); the rest is its text.
#include "foundation/basics/testing/scratchdir.h"
#include "model/annotations/fonttable.h"
#include "model/annotations/textdata.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

std::string& FontsPath() {
    static std::string path;
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char* text = reinterpret_cast<const char*>(data + 1);
    const size_t length = size - 1;
    if (!(data[0] & 1)) {
        TEXT_ParseStrokeFont(text, length);
        for (int code = 0; code < 256; ++code)
            if (StrokeGlyph const* g = TEXT_StrokeGlyph(static_cast<unsigned char>(code))) {
                // A glyph holds what the drawing side has room for.
                if (g->contours.size() > size_t(kStrokeGlyphMaxContours)) __builtin_trap();
                for (StrokeContour const& c : g->contours)
                    if (c.points.size() != c.onCurve.size() ||
                        c.points.size() > size_t(kStrokeGlyphMaxPoints))
                        __builtin_trap();
            }
        TEXT_CleanUpStrokeFont();
        return 0;
    }
    if (FontsPath().empty()) {
        // A folder of the run's own, removed when it ends.
        static ScratchDir scratch("qm_fuzz_fonts_");
        FontsPath() = scratch.File("fonts.txt");
    }
    std::FILE* f = std::fopen(FontsPath().c_str(), "wb");
    if (!f) return 0;
    std::fwrite(text, 1, length, f);
    std::fclose(f);
    if (gFontTable.Qty() == 0) {
        gFontTable.Add("System", 0, 0, 0);
        gFontTable.Add("Plotter", kStrokeFontId, 0, 0);
        gFontTable.Add("<ODejaVu Sans", 1024, 1, 0);
        gFontTable.Add("<ODejaVu Serif", 1025, 1, 0);
    }
    TEXT_FontsFileProc = [] { return FontsPath(); };
    for (const char* name : {"Helvetica", "Times", "Loop", "", "DejaVu Sans"})
        TEXT_GetFontID(name);
    TEXT_FontsFileProc = nullptr;
    return 0;
}
