// Palettes opened one after another from the menus (the design explorer, Edit Object, the Cross
// Hatch palette, the attributes, the equations, the curvature plot) each open where they cover
// none of the palettes already up, their frames on the screen.
#include "app/tests/running_app.h"

#include "model/globals/inputslots.h"
#include "platform/system/sys_screen.h"
#include "platform/system/sys_winmgr.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class PalettePlaceApp : public RunningApp {
protected:
    // A screen as the journeys' (and a person's) with room for the palettes side by side.
    void SetUp() override {
        RunningApp::SetUp();
        SYS_SetBackend(std::make_unique<SysHeadlessBackend>(1600, 1000));
    }
    // What a window keeps visible: its content and its title strip.
    static Rect Body(const SysWindow* w) {
        Rect r = w->content;
        const Rect strip = WM_StripRect(w);
        if (SYS_EmptyRect(strip)) return r;
        r.left = std::min(r.left, strip.left);
        r.top = std::min(r.top, strip.top);
        return r;
    }
    static std::vector<const SysWindow*> Floating() {
        WindowRef prompt = SYS_WindowOfId(PromptWindowId);
        WindowRef status = SYS_WindowOfId(StatusWindowId);
        std::vector<const SysWindow*> out;
        for (const SysWindow* w : WM_Windows())
            if (w->visible && w->layer == SysLayer::Floating && w != prompt && w != status)
                out.push_back(w);
        return out;
    }
};

TEST_F(PalettePlaceApp, EachPaletteOpensClearOfTheOthersAndOnTheScreen) {
    struct Opening {
        const char* what;
        unsigned command; // menu id * 256 + item
    } const openings[] = {
        {"the design explorer", 138u * 256 + kExplorerSlot},
        {"Edit Object", 138u * 256 + kEditObjectSlot},
        {"the Cross Hatch palette", 134u * 256 + 12},
        {"the attributes", 138u * 256 + kAttributesSlot},
        {"the equations", 138u * 256 + kEquationsSlot},
        {"the curvature plot", 204u * 256 + 6},
    };
    // Each case's windows before it opens, kept for the steps that run after this loop.
    std::vector<std::vector<const SysWindow*>> befores(std::size(openings));
    for (size_t k = 0; k < std::size(openings); ++k) {
        const Opening o = openings[k];
        std::vector<const SysWindow*>& before = befores[k];
        Step([&before, o] {
            before = Floating();
            menuBar->Action(o.command);
        });
        Step([&before, o] {
            SCOPED_TRACE(o.what);
            const std::vector<const SysWindow*> shown = Floating();
            short l = 0, t = 0, r = 0, b = 0, ok = 0;
            SYS_GetScreenSize(l, t, r, b, ok, 0, 0);
            int opened = 0;
            for (const SysWindow* w : shown) {
                if (std::find(before.begin(), before.end(), w) != before.end()) continue;
                ++opened;
                const Rect a = WM_OuterRect(w);
                EXPECT_TRUE(a.left >= l && a.top >= t && a.right <= r && a.bottom <= b)
                    << "'" << w->title << "' leaves the screen";
            }
            EXPECT_EQ(opened, 1);
            for (size_t i = 0; i < shown.size(); ++i) {
                const Rect a = Body(shown[i]);
                for (size_t j = i + 1; j < shown.size(); ++j) {
                    const Rect c = Body(shown[j]);
                    EXPECT_FALSE(a.left < c.right && c.left < a.right && a.top < c.bottom &&
                                 c.top < a.bottom)
                        << "'" << shown[i]->title << "' and '" << shown[j]->title << "'";
                }
            }
        });
    }
    EXPECT_EQ(Run(), 0);
}

} // namespace
