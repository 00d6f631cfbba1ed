// Repainting 1,000 instances of a 100-line symbol definition against repainting the 100,000
// lines they show, placed as plain lines, in the same run (the bound is 1.5 times).
#include "app/symboluio.h"
#include "display/views/viewrepaint.h"
#include "model/annotations/symbol.h"
#include "model/curves/line.h"
#include "model/dialogs/drawsize.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/views/testing/pixelview.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_offscreen.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A Drawing sets up the globals that repainting relies on and fills the entity list in one of two
// ways: a stored definition with instances, or the same lines placed one by one. Each benchmark
// builds its own Drawing before the timed loop, so only Repaint is measured. Because the globals
// point into the Drawing, two of them must not be alive at once. Both benchmarks count 100,000
// lines a pass as their items, whichever way the lines are stored.
constexpr short kWidth = 1024, kHeight = 768;
constexpr int kMembers = 100, kInstances = 1000;

// The member line k of the definition, at the origin.
void MemberEnds(int k, Pt3D* a, Pt3D* b) {
    *a = Pt3D(k % 10 * 2.0, k / 10 * 2.0, 0);
    *b = *a + Pt3D(1.5, 1.0, 0);
}

// Spreads the copies without random numbers, so both drawings get the same positions. Since 37 and
// 1000 share no factor, the thousand x values all differ; i = 30 lands at (110, 110). With members
// reaching 19.5 by 19, coordinates stay within 1018.5 by 758.
Pt3D Place(int i) {
    return Pt3D((i * 37) % 1000, (i * 53) % 740, 0);
}

struct Drawing {
    explicit Drawing(bool symbols) {
        PREFS_Init();
        app = std::make_unique<GlobalClass>();
        globals = app.get();
        // The global object borrows the address of a member here, so a Drawing must stay where it
        // was built.
        globals->m_pageProps = &page;
        G2D_initpatterns();
        world = SYS_MakeOffscreen(kWidth, kHeight);
        list = std::make_unique<EntListClass>();
        thelist = list.get();
        layers = std::make_unique<LayerClass>(1, nullptr);
        layerlist = layers.get();
        view = std::make_unique<TestPixelView>(kWidth, kHeight);
        curview = curDrawView = view.get();
        VIEW_InstallServices();
        SYMBOL_Install();
        if (symbols) {
            auto* def = new SymbolClass;
            def->m_flags.SetSubType(kSymbolDefinition);
            const Pt3D origin(0, 0, 0);
            def->AssignPts(&origin, 1);
            thelist->Insert(def);
            for (int k = 0; k < kMembers; ++k) {
                Pt3D a, b;
                MemberEnds(k, &a, &b);
                auto* line = new LineClass(a, b);
                thelist->Insert(line);
                line->Regen();
                SYMBOL_AddMember(def, line);
                // Stored out of display, as every definition outside editing.
                line->m_flags.layerId = kSymbolStorageLayer;
                line->m_flags.membership = 1;
            }
            def->m_flags.layerId = kSymbolStorageLayer;
            def->m_flags.membership = 1;
            // Comes after the loop so that all hundred members are in the definition; together
            // they span 0 to 19.5 in x and 0 to 19 in y.
            def->CalcExtents(17);
            for (int i = 0; i < kInstances; ++i) {
                Pt3D at = Place(i);
                SymbolClass* s =
                    SYMBOL_CreateInstance(def, 1, &at, 0, Pt3D(1, 1, 1), Pt3D(0, 0, 0));
                thelist->Insert(s);
                s->Regen();
            }
        } else {
            for (int i = 0; i < kInstances; ++i)
                for (int k = 0; k < kMembers; ++k) {
                    Pt3D a, b;
                    MemberEnds(k, &a, &b);
                    // The offset matches the point given to the instance in the other branch. For
                    // i = 1 and k = 11 the line runs from (39, 55) to (40.5, 56).
                    auto* line = new LineClass(a + Place(i), b + Place(i));
                    thelist->Insert(line);
                    line->Regen();
                }
        }
    }
    ~Drawing() {
        // Entities are freed first, while the layers, view and globals they were made under are
        // still in place. The raw pointers are cleared next, because the list, layers and view
        // themselves are destroyed only after this body ends.
        list->FreeList(1);
        thelist = nullptr;
        layerlist = nullptr;
        curview = curDrawView = nullptr;
        // Default services replace the ones installed by the constructor, so the next Drawing
        // starts by installing its own.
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

void BM_RepaintInstances(benchmark::State& state) {
    Drawing d(true);
    for (auto _ : state)
        curDrawView->Repaint(1, 1, 1, nullptr);
    state.SetItemsProcessed(state.iterations() * kInstances * kMembers);
}
BENCHMARK(BM_RepaintInstances)->Unit(benchmark::kMillisecond);

void BM_RepaintPlainLines(benchmark::State& state) {
    Drawing d(false);
    for (auto _ : state)
        curDrawView->Repaint(1, 1, 1, nullptr);
    state.SetItemsProcessed(state.iterations() * kInstances * kMembers);
}
BENCHMARK(BM_RepaintPlainLines)->Unit(benchmark::kMillisecond);

} // namespace
