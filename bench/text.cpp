// Regenerating plane texts (their glyph contours built from the platform's outlines and placed
// in the text's frame) against FreeType alone loading and decomposing the same glyphs unhinted,
// and repainting screen texts through their view against Cairo drawing the same strings at the
// same size onto an image surface, in the same run: the text entity's own share shows as the
// ratios.
#include "model/annotations/text.h"
#include "display/views/viewrepaint.h"
#include "model/dialogs/drawsize.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/views/testing/pixelview.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_fonts.h"
#include "platform/system/sys_offscreen.h"
#include "platform/system/sys_winmgr.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Times four loops over the same string and the same number of texts, to be read as two pairs:
// regenerated plane texts against bare FreeType, and a view's repaint against bare Cairo. The
// plane texts live in a local vector and need only the fonts started. The screen pair builds a
// ScreenTexts, which fills the program's global pointers for one run of the benchmark function and
// empties them again. Setup stands outside the timed loops, and all four count kTexts items a
// pass, so their rates compare directly.
constexpr int kTexts = 10000;
// Plain ASCII, so one byte is one character and the cast to FT_ULong below cannot start from a
// negative char.
constexpr const char* kString = "Quillmark text 0123!"; // 20 characters
// FreeType opens a file while the other loops ask for the font by name; both must mean the same
// face or the ratios compare different outlines.
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void BM_RegenPlaneTexts(benchmark::State& state) {
    SYS_InitFonts();
    const short font = TEXT_GetFontID("DejaVu Sans");
    std::vector<std::unique_ptr<TextClass>> texts;
    for (int i = 0; i < kTexts; ++i) {
        // A grid 100 texts wide: text 1234 stands at (34, 12).
        auto t = std::make_unique<TextClass>(Pt3D(i % 100, i / 100, 0));
        std::strcpy(t->m_text, kString);
        t->SetTextType(font);
        t->SetHeight(0.25f, 1);
        t->m_flags.SetSubType(TEXT_SUB_PLANE);
        texts.push_back(std::move(t));
    }
    for (auto _ : state) {
        for (auto& t : texts) {
            // Last pass's contours are dropped first, so each pass starts from texts that have
            // none.
            t->FreeContours();
            t->CalcDisplayPts(1, 0);
        }
        benchmark::DoNotOptimize(texts.back()->m_contours);
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_RegenPlaneTexts)->Unit(benchmark::kMillisecond);

// The callbacks get the address of the pass's counter through user. Returning 0 tells
// FT_Outline_Decompose to go on; another value would end the glyph early.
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
    // FreeType returns 0 for success, so the chain stops at the first failure and no later call
    // gets a library or face that was not made.
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, kFontFile, 0, &face) ||
        FT_Set_Pixel_Sizes(face, 0, 120)) {
        state.SkipWithError("DejaVu Sans cannot be loaded");
        return;
    }
    // Zeroed shift and delta leave the outline's coordinates as they are.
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
                // A glyph that fails to load is left out of the count. The space loads but has no
                // outline, so it costs a load and adds no segment.
                if (FT_Load_Glyph(face, FT_Get_Char_Index(face, FT_ULong(kString[k])),
                                  FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP))
                    continue;
                FT_Outline_Decompose(&face->glyph->outline, &funcs, &segments);
            }
        benchmark::DoNotOptimize(segments);
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
    // The face goes first, because closing the library also destroys the faces still open in it.
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
}
BENCHMARK(BM_FreeTypeLoadAndDecompose)->Unit(benchmark::kMillisecond);

// A window of screen texts in DejaVu Sans at 12 pixels, drawn through a pixel view (one drawing
// unit a pixel).
constexpr short kWidth = 1024, kHeight = 768;
constexpr float kScreenHeight = 12;

// Both screen benchmarks place text i here. Text 100 gets x = 3700 % 860 = 260 and y = 20 + 5300 %
// 740 = 140. The steps repeat together only after 31,820 texts, so no two of the 10,000 share a
// start.
Pt3D ScreenTextAt(int i) {
    return Pt3D((i * 37) % 860, 20 + (i * 53) % 740, 0);
}

// Only one may be alive at a time: the constructor overwrites the global pointers and the
// destructor sets them to null.
struct ScreenTexts {
    ScreenTexts() {
        PREFS_Init();
        app = std::make_unique<GlobalClass>();
        globals = app.get();
        globals->m_pageProps = &page;
        G2D_initpatterns();
        SYS_InitFonts();
        world = SYS_MakeOffscreen(kWidth, kHeight);
        list = std::make_unique<EntListClass>();
        thelist = list.get();
        layers = std::make_unique<LayerClass>(1, nullptr);
        layerlist = layers.get();
        view = std::make_unique<TestPixelView>(kWidth, kHeight);
        curview = curDrawView = view.get();
        VIEW_InstallServices();
        TEXT_InstallViewHooks();
        const short font = TEXT_GetFontID("DejaVu Sans");
        for (int i = 0; i < kTexts; ++i) {
            auto* t = new TextClass(ScreenTextAt(i));
            std::strcpy(t->m_text, kString);
            t->SetTextType(font);
            t->SetHeight(kScreenHeight, 1);
            t->m_flags.SetSubType(TEXT_SUB_SCREEN);
            thelist->Insert(t);
        }
    }
    // The texts are freed while layers, view and globals still stand. The global pointers are
    // cleared before the members they point to are destroyed, and app is reset by hand so that it
    // goes before the preferences do.
    ~ScreenTexts() {
        list->FreeList(1);
        thelist = nullptr;
        layerlist = nullptr;
        curview = curDrawView = nullptr;
        VIEW_SetServices(ViewServices());
        SYS_DisposeGWorld(world);
        globals = nullptr;
        app.reset();
        PREFS_CleanUp();
    }
    std::unique_ptr<GlobalClass> app;
    DrawSizeProps page;
    GWorldPtr world = nullptr;
    std::unique_ptr<EntListClass> list;
    std::unique_ptr<LayerClass> layers;
    std::unique_ptr<TestPixelView> view;
};

void BM_RepaintScreenTexts(benchmark::State& state) {
    ScreenTexts d;
    for (auto _ : state)
        curDrawView->Repaint(1, 1, 1, nullptr);
    state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_RepaintScreenTexts)->Unit(benchmark::kMillisecond);

void BM_CairoShowText(benchmark::State& state) {
    ScreenTexts d;
    cairo_t* cr = cairo_create(d.world->surface);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kScreenHeight);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (auto _ : state) {
        // White paint wipes the last pass's strings, as a repaint has to start from an empty
        // window too.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (int i = 0; i < kTexts; ++i) {
            short x = 0, y = 0;
            curDrawView->ModToWin(ScreenTextAt(i), &x, &y);
            cairo_move_to(cr, x, y);
            cairo_show_text(cr, kString);
        }
        // Pending drawing is finished inside the timed pass.
        cairo_surface_flush(d.world->surface);
    }
    cairo_destroy(cr);
    state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_CairoShowText)->Unit(benchmark::kMillisecond);

} // namespace
