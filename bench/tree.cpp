// One down-arrow step in an open tree of 10,000 rows (selection, scrolling and repainting the
// rows it touches), against one plain walk over the same rows in the same run.
#include "display/windows/window.h"
#include "interaction/ui/treec.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_winmgr.h"
#include "platform/system/testing/headless_screen.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Times a key step in a tree control, a bare walk over the same rows and a redraw request by
// itself. The two control benchmarks set up a Screen, a managed dialog and a filled control in
// that order; the walk needs only the tree's data. Fill gives all three the same 1,000 + 1,000 x 9
// rows.
constexpr int kTop = 1000, kChildren = 9; // 10,000 rows once every top item is open

// Declared before the dialog in each benchmark, so it is destroyed after it and the dialog never
// outlives the screen state. SYS_SetAppState is given the address of refs, which is why the
// destructor withdraws it before the members go.
struct Screen {
    Screen() {
        SYSTEST_StartHeadlessScreen();
        WINDOW_Init();
        G2D_initpatterns();
        SYS_ResetInterface();
        SYS_InitInterface();
        refs = fields.Refs();
        SYS_SetAppState(&refs);
        DLGC_Init();
    }
    ~Screen() {
        SYS_SetAppState(nullptr);
        SYS_ResetInterface();
        WM_Reset();
        SYS_SetBackend(nullptr);
    }
    SysAppStateFields fields;
    SysAppStateRefs refs;
};

void Fill(kvoTree& root) {
    for (int i = 0; i < kTop; ++i) {
        kvoTreeItem* top =
            root.Add(new kvoTreeItem(("Layer " + std::to_string(i)).c_str(), nullptr), 1);
        for (int c = 0; c < kChildren; ++c)
            top->AddToSubTree(new kvoTreeItem(("Entity " + std::to_string(c)).c_str(), nullptr), 1);
        // Without opening, the children would not count as rows and the tree would show 1,000
        // instead of 10,000.
        top->OpenSubTree(1, 0);
    }
}

void BM_TreeDownArrowStep(benchmark::State& state) {
    Screen screen;
    kvoDialog dialog(kvoIdDialog, "", kvoRect(50, 50, 450, 450), 0, 0, "BenchTree");
    dialog.Manage();
    auto* tree = new kvoTreeControl(&dialog, 20, 0, kvoRect(10, 10, 210, 210));
    dialog.AddControl(tree);
    Fill(tree->TreeCtrlData());
    tree->UpdateScrollBars(1);
    // Rows beyond the 16-bit canvas are not reachable, so the selection runs through the middle.
    const unsigned first = 600, last = 1300;
    // Selects the first row and scrolls it to the top, so each lap starts from the same state.
    auto restart = [&] {
        kvoTreeItem* start = tree->GetNthItem(first);
        tree->SetCurSelect(start, true);
        tree->SetTopItem(start);
    };
    restart();
    // Counts the keys sent; the selection itself is not read back.
    unsigned row = first;
    for (auto _ : state) {
        kvoEvent e(3, 0, tree);
        e.m_key = 0x83;
        kvoDialog::SysDispatchEvent(&dialog, tree->GetId(), e);
        // A lap is 1300 - 600 = 700 keys. The way back to row 600 is a long jump, not a step, so
        // the clock stands still for it.
        if (++row == last) {
            state.PauseTiming();
            restart();
            row = first;
            state.ResumeTiming();
        }
    }
    dialog.Unmanage();
}
BENCHMARK(BM_TreeDownArrowStep)->Unit(benchmark::kMicrosecond);

// The baseline: one walk over the 10,000 open rows, counting them.
void BM_TreePlainWalk(benchmark::State& state) {
    kvoTree root;
    Fill(root);
    class Count : public kvoIter {
    public:
        short Item(void*, void*) override {
            // The count runs on over the passes: 10,000 after the first, 20,000 after the second.
            ++n;
            return 1;
        }
        long n = 0;
    } count;
    for (auto _ : state) {
        root.Iterate(count, nullptr, 1, 0);
        benchmark::DoNotOptimize(count.n);
    }
}
BENCHMARK(BM_TreePlainWalk)->Unit(benchmark::kMicrosecond);

} // namespace

// The same setup as the key step but with no key sent and no selection made, to show how much of a
// step the redraw may account for.
void BM_TreeRepaintOnly(benchmark::State& state) {
    Screen screen;
    kvoDialog dialog(kvoIdDialog, "", kvoRect(50, 50, 450, 450), 0, 0, "BenchTree");
    dialog.Manage();
    auto* tree = new kvoTreeControl(&dialog, 20, 0, kvoRect(10, 10, 210, 210));
    dialog.AddControl(tree);
    Fill(tree->TreeCtrlData());
    tree->UpdateScrollBars(1);
    for (auto _ : state)
        tree->InvalidateRect(0);
    dialog.Unmanage();
}
BENCHMARK(BM_TreeRepaintOnly)->Unit(benchmark::kMicrosecond);
