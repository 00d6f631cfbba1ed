// Escape in every tool of the tools palette and its fly-outs, with each palette that follows the
// selection open beside it: the tool ends, the next tool waits for input again, and the drawing
// keeps what it had.
#include "app/tests/running_app.h"

#include "interaction/dialogs/xhatchpalette.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/instream.h"
#include "interaction/ui/popup.h"
#include "model/curves/circle.h"
#include "model/globals/inputslots.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

// A tool loop that ends and restarts without reading input never reaches the next step: the
// watchdog names the case and ends the program rather than spinning until the suite's timeout.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit) : m_limit(limit), m_thread([this] { Watch(); }) {}
    ~Watchdog() {
        m_done = true;
        m_thread.join();
    }
    void Progress(const std::string& what) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_what = what;
        }
        ++m_steps;
    }

private:
    void Watch() {
        long seen = -1;
        auto since = std::chrono::steady_clock::now();
        while (!m_done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const long now = m_steps;
            if (now != seen) {
                seen = now;
                since = std::chrono::steady_clock::now();
                continue;
            }
            if (std::chrono::steady_clock::now() - since > m_limit) {
                std::lock_guard<std::mutex> lock(m_mutex);
                std::fprintf(stderr, "no input was read again after: %s\n", m_what.c_str());
                std::fflush(stderr);
                std::_Exit(1);
            }
        }
    }
    std::chrono::seconds m_limit;
    std::atomic<long> m_steps{0};
    std::atomic<bool> m_done{false};
    std::mutex m_mutex;
    std::string m_what;
    std::thread m_thread;
};

// The palettes that show what is selected and fill their fields when the selection changes, by
// their Window menu rows; the Cross Hatch palette is the Pen menu's.
constexpr short kNoPalette = 0, kCrossHatch = -1;
struct PaletteCase {
    const char* name;
    short slot;
};
const PaletteCase kPalettes[] = {
    {"no palette", kNoPalette},
    {"Cross Hatch", kCrossHatch},
    {"Edit Object", kEditObjectSlot},
    {"Explorer", kExplorerSlot},
    {"Attributes", kAttributesSlot},
    {"Equations", kEquationsSlot},
    {"Selection filter", kSelectMaskSlot},
    {"Snap filters", kSnapFiltersSlot},
};

// The palette's Window menu row shows a check mark while the palette is up.
bool IsOpen(const PaletteCase& palette) {
    if (palette.slot == kCrossHatch) return xhd_pDlg && xhd_pDlg->IsManaged();
    if (palette.slot == kNoPalette) return true;
    kvoMenuItem* row = menuBar->Menu()->FindItem(138u * 256 + unsigned(palette.slot));
    return row && row->IsChecked();
}

void Open(const PaletteCase& palette) {
    if (palette.slot == kCrossHatch)
        menuBar->Action(134u * 256 + 12);
    else if (!IsOpen(palette))
        menuBar->Action(138u * 256 + unsigned(palette.slot));
}

struct Tool {
    short family, option; // the tools palette's item, and its fly-out's (-1 without one)
    std::string name;
};

// Every tool of the tools palette: each family, through each option of its fly-out.
std::vector<Tool> EveryTool() {
    std::vector<Tool> tools;
    for (short k = 0; k < tools_popup->GetNumItems(); ++k) {
        PopUpClass* fly = nullptr;
        const short id = tools_popup->GetTearAwayID(k);
        if (id <= 0 || !POPUP_GetPopup(id, &fly) || !fly || fly == tools_popup) {
            tools.push_back({k, -1, tools_popup->GetItemStr(k)});
            continue;
        }
        for (short j = 0; j < fly->GetNumItems(); ++j)
            tools.push_back({k, j, tools_popup->GetItemStr(k) + " / " + fly->GetItemStr(j)});
    }
    return tools;
}

class EscapeApp : public RunningApp {};

TEST_F(EscapeApp, EscapeInEveryToolWithEachPaletteOpenEndsItAndInputIsReadAgain) {
    Watchdog watchdog(std::chrono::seconds(30));
    long before = 0;
    // The tools are known once the palettes are built.
    onStarted = [&] {
        Step([&] {
            // Something for the palettes to show: a selected line and circle.
            LineClass* l = Line(Pt3D(0, 0, 0), Pt3D(2, 1, 0));
            auto* c = new CircleClass(Pt3D(3, 3, 0), 1.0);
            thelist->Insert(c);
            c->Regen();
            gSelect->SelectOne(l, 0, 1, 0);
            gSelect->SelectOne(c, 0, 1, 0);
            before = Entities();
            watchdog.Progress("the drawing was made");
        });
        const std::vector<Tool> tools = EveryTool();
        ASSERT_GT(tools.size(), 40u);
        for (const PaletteCase& palette : kPalettes) {
            Step([&watchdog, palette] {
                Open(palette);
                watchdog.Progress(std::string(palette.name) + " opened");
            });
            Step([palette] {
                SCOPED_TRACE(palette.name);
                EXPECT_TRUE(IsOpen(palette));
            });
            for (const Tool& tool : tools) {
                const std::string what = std::string(palette.name) + ", " + tool.name;
                // Chosen as a click on the fly-out picks it: the option, then its family.
                Step([&watchdog, tool, what] {
                    if (tool.option >= 0) POPUP_SetSubOption(100, tool.family, tool.option);
                    POPUP_SetMenuItem(100, tool.family);
                    watchdog.Progress(what + " chosen");
                });
                Step([this, &watchdog, tool, what] {
                    SCOPED_TRACE(what);
                    watchdog.Progress(what + " waits for input");
                    EXPECT_EQ(globals->m_menuId, 100);
                    EXPECT_EQ(globals->m_menuItem, tool.family);
                    PopUpClass* fly = nullptr;
                    if (tool.option >= 0 &&
                        POPUP_GetPopup(tools_popup->GetTearAwayID(tool.family), &fly)) {
                        EXPECT_EQ(fly->GetCurSel(), tool.option);
                    }
                    script.PostKeyDown(27, 0x35);
                    script.PostKeyUp(27, 0x35);
                });
                Step([this, &watchdog, &before, what] {
                    SCOPED_TRACE(what);
                    watchdog.Progress(what + ": Escape taken");
                    EXPECT_EQ(Entities(), before) << "Escape keeps the drawing";
                });
            }
            // Back to the select tool before the next palette opens.
            Step([] { MENU_SetArrowTool(); });
        }
        Step([] { WINDOW_SetFileChanged(0); });
    };
    EXPECT_EQ(Run(), 0);
}

} // namespace
