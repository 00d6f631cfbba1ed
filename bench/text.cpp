// Regenerating plane texts (their glyph contours built from the platform's outlines and placed
// in the text's frame) against FreeType alone loading and decomposing the same glyphs unhinted,
// in the same run: the text entity's own share of a regeneration shows as the ratio.
#include "modeling/cad_entities/misc/text.h"
#include "modeling/macfiles/sys_fonts.h"

#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kTexts = 10000;
constexpr const char* kString = "Quillmark text 0123!"; // 20 characters
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void BM_RegenPlaneTexts(benchmark::State& state) {
    SYS_InitFonts();
    const short font = TEXT_GetFontID("DejaVu Sans");
    std::vector<std::unique_ptr<TextClass>> texts;
    for (int i = 0; i < kTexts; ++i) {
        auto t = std::make_unique<TextClass>(Pt3D(i % 100, i / 100, 0));
        std::strcpy(t->m_text, kString);
        t->SetTextType(font);
        t->SetHeight(0.25f, 1);
        t->m_flags.SetSubType(TEXT_SUB_PLANE);
        texts.push_back(std::move(t));
    }
    for (auto _ : state) {
        for (auto& t : texts) {
            t->FreeContours();
            t->CalcDisplayPts(1, 0);
        }
        benchmark::DoNotOptimize(texts.back()->m_contours);
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_RegenPlaneTexts)->Unit(benchmark::kMillisecond);

int CountPoint(const FT_Vector*, void* user) {
    ++*static_cast<long*>(user);
    return 0;
}
int CountConic(const FT_Vector*, const FT_Vector*, void* user) {
    ++*static_cast<long*>(user);
    return 0;
}
int CountCubic(const FT_Vector*, const FT_Vector*, const FT_Vector*, void* user) {
    ++*static_cast<long*>(user);
    return 0;
}

void BM_FreeTypeLoadAndDecompose(benchmark::State& state) {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, kFontFile, 0, &face) ||
        FT_Set_Pixel_Sizes(face, 0, 120)) {
        state.SkipWithError("DejaVu Sans cannot be loaded");
        return;
    }
    FT_Outline_Funcs funcs{};
    funcs.move_to = CountPoint;
    funcs.line_to = CountPoint;
    funcs.conic_to = CountConic;
    funcs.cubic_to = CountCubic;
    const size_t n = std::strlen(kString);
    for (auto _ : state) {
        long segments = 0;
        for (int i = 0; i < kTexts; ++i)
            for (size_t k = 0; k < n; ++k) {
                if (FT_Load_Glyph(face, FT_Get_Char_Index(face, FT_ULong(kString[k])),
                                  FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP))
                    continue;
                FT_Outline_Decompose(&face->glyph->outline, &funcs, &segments);
            }
        benchmark::DoNotOptimize(segments);
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
}
BENCHMARK(BM_FreeTypeLoadAndDecompose)->Unit(benchmark::kMillisecond);

} // namespace
