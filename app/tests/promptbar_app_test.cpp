// The prompt bar in the running application: a tool's fields drawn in the bar's window, a
// click on its option field through the event seam opening the option menu, and the choice
// coming back as the field's value with the new-option flag raised; the line editor the bar
// types with, on the bar and on the drawing.
#include "app/tests/running_app.h"

#include "model/drafting/getstring.h"
#include "model/globals/globals.h"

#include "foundation/strings/istring.h"
#include "foundation/ui/prompt.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/popupmenu.h"
#include "interaction/ui/promptbar.h"
#include "platform/system/sys_backend.h"
#include "platform/system/sys_screenshot.h"
#include "platform/system/sys_windows.h"

#include <cstring>
#include <iterator>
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

// Posts typed characters (Return and Escape as the keyboard gives them).
void TypeKeys(ScriptedEvents& script, std::string const& text) {
    for (char c : text) {
        const unsigned char k = static_cast<unsigned char>(c);
        script.PostKeyDown(k, k == '\r' ? 36 : k == 27 ? 53 : 0);
        script.PostKeyUp(k, k == '\r' ? 36 : k == 27 ? 53 : 0);
    }
}

TEST_F(PromptBarApp, ANumberFieldTakesItsEntryOnReturnAndKeepsItsValueOnEscape) {
    struct Case {
        const char* typed;
        double value;
        short flag;
    } cases[] = {{"2*3\r", 6, 2}, {"9\x1b", 2.5, 0}, {"12\b4\r", 14, 2}, {"\t7\r", 7, 2}};
    std::vector<std::pair<double, short>> got;
    Step([&] {
        ASSERT_NE(Prompt, nullptr);
        PromptMenuClass& p = *Prompt;
        for (const Case& c : cases) {
            p.Open();
            p.Add(kPromptNumber, 0, 1, 2.5, 0, "Length:", "");
            p.Close();
            p.current = 0;
            NewOption = 0;
            TypeKeys(script, c.typed);
            p.EditString('5');
            got.emplace_back(p.value[0], NewOption);
            PromptMenuClass::CheckNewOption();
            p.Remove();
        }
    });
    ASSERT_EQ(Run(), 0);
    ASSERT_EQ(got.size(), std::size(cases));
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(cases[i].typed);
        EXPECT_DOUBLE_EQ(got[i].first, cases[i].value);
        EXPECT_EQ(got[i].second, cases[i].flag) << "only a taken entry notifies";
    }
}

TEST_F(PromptBarApp, TheLineEditorTypesOnTheDrawingWhereItWasStarted) {
    struct Result {
        short key = -1;
        std::string line;
        long dark = 0; // text pixels left on the screen near the start afterwards
    };
    std::vector<Result> results;
    auto run = [&](std::string const& typed, short mode, short acceptEnter) {
        Step([&, typed, mode, acceptEnter] {
            ASSERT_NE(globals, nullptr);
            const short win = globals->m_curWindow;
            SYS_SetCurrentWindow(win, 0);
            G2D_rect(1, 0, 0, 400, 200, 0);
            G2D_setRGBcolor(RGB8{0, 0, 0});
            TypeKeys(script, typed);
            char buf[256] = {};
            Result r;
            r.key = G2D_getstring(40, 100, mode, buf, acceptEnter);
            r.line = buf;
            WM_Flush();
            std::vector<uint32_t> screen;
            int w = 0, h = 0;
            short l = 0, t = 0, rr = 0, b = 0;
            SYS_getwininfo(win, &l, &t, &rr, &b, 0);
            if (SYS_Backend()->ReadScreen(&screen, &w, &h))
                for (int y = t + 80; y < t + 106 && y < h; ++y)
                    for (int x = l + 38; x < l + 300 && x < w; ++x)
                        if ((screen[size_t(y * w + x)] & 0xFF) < 0x60) ++r.dark;
            results.push_back(r);
        });
    };
    run("Hello\r", 16, 1);
    run(std::string(300, 'm') + "\r", 2, 1);
    run("ab\bc\x01\t\r", 2, 1);
    run("xy\ry\x1b", 2, 0);
    run("Gone\r", 4, 1);
    ASSERT_EQ(Run(), 0);
    ASSERT_EQ(results.size(), 5u);
    EXPECT_EQ(results[0].key, 7) << "Return ends the line";
    EXPECT_EQ(results[0].line, "Hello");
    EXPECT_GT(results[0].dark, 20) << "the typed line is drawn at the start point";
    EXPECT_EQ(results[1].line, std::string(255, 'm')) << "at most 255 characters";
    EXPECT_EQ(results[2].line, "ac") << "delete takes the last character; 1 and Tab are ignored";
    EXPECT_EQ(results[3].key, 5) << "without Return ending the line only Escape does";
    EXPECT_EQ(results[3].line.substr(0, 2), "xy");
    EXPECT_EQ(results[3].line.back(), 'y');
    EXPECT_EQ(results[4].key, 7);
    EXPECT_EQ(results[4].line, "Gone");
    EXPECT_EQ(results[4].dark, 0) << "mode 4 erases the typed line";
}

// The line typed on the drawing keeps to its start while the view does not move, even where the
// way back from the drawing point lands a pixel off (the view's rounding), and leaves what is
// drawn just above it alone (the handle of the line placed before); when the view does move the
// start, the line goes with it.
TEST_F(PromptBarApp, TheLineEditorMovesItsLineOnlyWithTheView) {
    struct Case {
        const char* name;
        short shift; // how far the view moves the start down while the line waits
    };
    const Case cases[] = {{"a still view", 0}, {"a view moved down", 40}};
    // The way from a window point to the drawing and back: one pixel up, as the view's rounding
    // can have it, plus the view's move once it happens.
    static short shift = 0;
    const G2DLineEditorHooks saved = gLineEditorHooks;
    struct Seen {
        std::string line;
        long above = 0, atStart = 0, below = 0;
    };
    std::vector<Seen> seen(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        Step([this, &seen, i] {
            script.waitForSteps = true;
            shift = 0;
            G2DLineEditorHooks h = gLineEditorHooks;
            h.toDrawing = [](short x, short y, double* p) {
                p[0] = x;
                p[1] = y;
                p[2] = 0;
                return true;
            };
            h.toWindow = [](const double* p, short* x, short* y) {
                *x = short(p[0]);
                *y = short(p[1] - 1 + shift);
                return true;
            };
            gLineEditorHooks = h;
            ASSERT_NE(globals, nullptr);
            const short win = globals->m_curWindow;
            SYS_SetCurrentWindow(win, 0);
            G2D_rect(1, 0, 0, 400, 200, 0);
            G2D_setRGBcolor(RGB8{0, 0, 0});
            // A handle one line of 16 pixels up.
            G2D_rect(2, 38, 82, 43, 87, 0);
            TypeKeys(script, "Hi");
            char buf[256] = {};
            G2D_getstring(40, 100, 16, buf, 1);
            seen[i].line = buf;
            WM_Flush();
            std::vector<uint32_t> screen;
            int w = 0, sh = 0;
            short l = 0, t = 0, r = 0, b = 0;
            SYS_getwininfo(win, &l, &t, &r, &b, 0);
            ASSERT_TRUE(SYS_Backend()->ReadScreen(&screen, &w, &sh));
            auto dark = [&](int x0, int y0, int x1, int y1) {
                long n = 0;
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x)
                        n += (screen[size_t((t + y) * w + l + x)] & 0xFF) < 0x60;
                return n;
            };
            seen[i].above = dark(38, 82, 43, 87);
            seen[i].atStart = dark(48, 86, 120, 106);
            seen[i].below = dark(48, 126, 120, 146);
        });
        // The line waits while the view moves (or not), then Escape ends it.
        Step([s = cases[i].shift] { shift = s; });
        Step([this] { TypeKeys(script, "\x1b"); });
    }
    Step([saved] { gLineEditorHooks = saved; });
    ASSERT_EQ(Run(), 0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(seen[i].line, "Hi");
        const bool moved = cases[i].shift != 0;
        EXPECT_GT(moved ? seen[i].below : seen[i].atStart, 20)
            << "the line shows where the view puts its start";
        EXPECT_EQ(moved ? seen[i].atStart : seen[i].below, 0) << "and nowhere else";
    }
    EXPECT_EQ(seen[0].above, 25) << "the handle above a line that stays is left alone";
}

} // namespace
