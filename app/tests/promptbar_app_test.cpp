// The prompt bar in the running application: a tool's fields drawn in the bar's window, a
// click on its option field through the event seam opening the option menu, and the choice
// coming back as the field's value with the new-option flag raised.
#include "app/tests/running_app.h"

#include "modeling/base/istring/istring.h"
#include "modeling/macfiles/sys_backend.h"
#include "modeling/macfiles/sys_screenshot.h"
#include "modeling/macfiles/sys_windows.h"
#include "modeling/ui/events/events.h"
#include "modeling/ui/popupmenu.h"
#include "modeling/ui/prompt.h"
#include "modeling/ui/promptbar.h"

#include <string>
#include <vector>

namespace {

class PromptBarApp : public RunningApp {};

TEST_F(PromptBarApp, AToolsOptionFieldIsChosenFromItsMenu) {
    double chosen = 0;
    short flag = 0;
    bool shot = false;
    std::string label2, label3 = "x";
    short gl = 0, gt = 0, gr = 0, gb = 0;
    // The test tool: three fields, a prompt, then its input loop until a field changes.
    Step([&] {
        ASSERT_NE(Prompt, nullptr);
        PromptMenuClass& p = *Prompt;
        p.Open();
        p.Add(kPromptNumber, 0, 0, 2.5, 0, "Length:", "The length");
        p.Add(kPromptCheck, 1, 0, 1, 1, "Closed", "");
        p.Add(kPromptOption, 2, 1, 1, 22, "", "The polygon's kind");
        p.Close();
        p.Draw();
        PROMPT_Message(1, 0, "Pick the centre");
        SYS_getwininfo(PromptWindowId, &gl, &gt, &gr, &gb, 0);

        // The bar as the screen shows it.
        std::vector<uint32_t> screen;
        int w = 0, h = 0;
        WM_Flush();
        ASSERT_TRUE(SYS_Backend()->ReadScreen(&screen, &w, &h));
        std::vector<uint32_t> bar(screen.begin() + gt * w, screen.begin() + gb * w);
        shot = SYS_WritePNG(QM_APP_DATA "../promptbar.png", bar.data(), w, gb - gt);
        long dark = 0, grey = 0;
        for (int y = 0; y < gb - gt; ++y)
            for (int x = 0; x < p.messageX + 100 && x < w; ++x) {
                const uint32_t px = bar[static_cast<size_t>(y * w + x)] & 0xFFFFFF;
                if (px == 0xC0C0C0) ++grey;
                if ((px & 0xFF) < 0x40 && ((px >> 8) & 0xFF) < 0x40) ++dark;
            }
        EXPECT_GT(grey, 1000) << "the bar's grey";
        EXPECT_GT(dark, 100) << "labels, frames and the prompt are drawn";

        // The click on the option field; the menu opens under the pointer.
        const short x = static_cast<short>(gl + p.bounds[2][0] + 20),
                    y = static_cast<short>(gt + 20);
        // Menu items are 18 pixels high: the second lies one item below the pointer.
        script.PostMouseDown(x, y);
        script.PostMove(x, static_cast<short>(y + 18));
        script.PostMouseUp(x, static_cast<short>(y + 18));
        while (NewOption != 2 && !Quitting) {
            short px = 0, py = 0, click = 0, win = -1;
            char key = '~';
            EVT_GetMouse(&px, &py, &key, &click, 0, &win);
        }
        chosen = p.value[2];
        flag = NewOption;
        PromptMenuClass::CheckNewOption();
        unsigned v = 2;
        char text[60];
        POPUPMENU_Popup(-22, 0, 0, &v, text, 60);
        label2 = text;
        v = 3;
        POPUPMENU_Popup(-22, 0, 0, &v, text, 60);
        label3 = text;
        p.Remove();
    });
    ASSERT_EQ(Run(), 0);
    EXPECT_TRUE(shot) << "the bar's screenshot is written";
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(flag, 2);
    EXPECT_EQ(label2, "Circumscribed") << "the label of string 2324";
    EXPECT_EQ(label3, "");
}

} // namespace
