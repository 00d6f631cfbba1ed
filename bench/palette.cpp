// Repainting the tools palette (13 skinned buttons drawn from the skin picture cache, the
// palette's background and the fly-out marks) against the raw baseline beneath it: the same 13
// pictures painted straight with Cairo into the palette's window, each from a ready surface.
#include "display/windows/window.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/skindb.h"
#include "model/globals/globals.h"
#include "model/preferences/skinprefs.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_images.h"
#include "platform/system/sys_winmgr.h"
#include "platform/system/testing/headless_screen.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>
#include <vector>

namespace {

// Sets up a headless screen and a palette of 13 picture buttons, then times the palette's own
// repaint and a bare Cairo paint of the same pixels. Each picture is stored twice, as a numbered
// picture resource for the palette and as a Cairo surface for the baseline. Each benchmark call
// builds its own Palette and tears it down again, so the destructor has to undo the global state
// that the next one sets up.
constexpr short kItems = 13, kW = 30, kH = 24;

// A picture of the item: a light cell with a dark diagonal.
std::vector<uint32_t> PicturePixels(int item) {
    std::vector<uint32_t> px(size_t(kW) * kH, 0x00E2D6D6);
    for (int x = 0; x < kW; ++x) {
        // Shifts the diagonal down a row per item and wraps it at the bottom, so the 13 pictures
        // all differ: item 5 at x = 20 gives 25 % 24 = row 1.
        const int y = (x + item) % kH;
        px[size_t(y) * kW + size_t(x)] = 0x00A00000;
    }
    return px;
}

struct Palette {
    Palette() {
        SYSTEST_StartHeadlessScreen(1024, 768);
        WINDOW_Init();
        WINDOW_ReserveSlotZero();
        G2D_initpatterns();
        app = std::make_unique<GlobalClass>();
        globals = app.get();
        for (int i = 0; i < kItems; ++i) {
            const std::vector<uint32_t> px = PicturePixels(i);
            SYS_SetPictureResource(static_cast<short>(600 + i),
                                   SYS_PictureFromPixels(kW, kH, px.data()));
            surfaces.push_back(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH));
            // Cairo requires a flush before its pixels are touched directly and a mark_dirty
            // afterwards, or it may work from stale contents.
            cairo_surface_flush(surfaces.back());
            unsigned char* data = cairo_image_surface_get_data(surfaces.back());
            const int stride = cairo_image_surface_get_stride(surfaces.back());
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const uint32_t p = px[size_t(y) * kW + size_t(x)];
                    // Rows are stepped by the stride in bytes, since Cairo may pad them. The outer
                    // two colour bytes are swapped because RGB24 keeps red in the high one:
                    // 0x00A00000 becomes 0x000000A0.
                    reinterpret_cast<uint32_t*>(data + size_t(y) * stride)[x] =
                        (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
                }
            cairo_surface_mark_dirty(surfaces.back());
        }
        // Vertical toolbar buttons are skinned, from the pictures themselves.
        PREFS_SkinGroup().enabled[1] = true;
        tools = new PopUpClass(3, POPUP_SKINS, TOOLTYPE_STANDARD, 1, 2, 76);
        tools->SetGeometry1D(MONO_COLUMN, kW, kH);
        tools->SetMenuID(100);
        for (int i = 0; i < kItems; ++i)
            tools->AddItemPict(static_cast<short>(600 + i), "", "", "");
        for (short i = 0; i < kItems; ++i)
            tools->SetTearAwayID(i, i);
        tools->Create(-1);
        // Names the palette by the 100 given to SetMenuID, so the id has to be set before this
        // call.
        POPUP_Display(100, -1, -1, 1);
    }
    ~Palette() {
        // Runs while the globals, the window manager and the backend are still in place; those are
        // taken down after it.
        POPUP_CleanUp();
        PREFS_SkinGroup().enabled[1] = false;
        for (cairo_surface_t* s : surfaces)
            cairo_surface_destroy(s);
        globals = nullptr;
        app.reset();
        WM_Reset();
        SYS_SetBackend(nullptr);
    }
    std::unique_ptr<GlobalClass> app;
    PopUpClass* tools = nullptr;
    std::vector<cairo_surface_t*> surfaces;
};

void BM_PaletteRepaintFromSkinCache(benchmark::State& state) {
    Palette p;
    for (auto _ : state)
        p.tools->display(0, -1, -1);
    // Reported beside the time to show how many entries the skin cache held after the repaints.
    state.counters["cached"] = static_cast<double>(SKIN_DB().Count());
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_PaletteRepaintFromSkinCache)->Unit(benchmark::kMicrosecond);

void BM_RawCairoPictures(benchmark::State& state) {
    Palette p;
    SysWindow* port = SYS_WindowOfId(p.tools->GetWindowID());
    for (auto _ : state) {
        cairo_t* cr = WM_BeginDraw(port);
        for (int i = 0; i < kItems; ++i) {
            // Stacks the pictures in one column at a pitch of kH, from y = 2 for the first to 2 +
            // 12 * 24 = 290 for the last.
            cairo_set_source_surface(cr, p.surfaces[size_t(i)], 2, 2 + i * kH);
            cairo_paint(cr);
        }
        WM_EndDraw(port, cr);
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_RawCairoPictures)->Unit(benchmark::kMicrosecond);

} // namespace
