// A big drawing as a person opens it: 100,000 lines written into the scratch folder by the
// program's own writer (qm_bigdrawing), the program started with the file named on its command
// line shows the lines painted, and then, with nothing happening, uses under 1 % of a core.
#include "app/journeys/cputicks.h"
#include "app/journeys/journey.h"
#include "foundation/basics/sanitizer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

class BigDrawingJourney : public Journey {
protected:
    // Right of the palettes and the trackball, above the pointer's readouts.
    static Rect LinesCanvas(const Rect& area) {
        return {area.x + 175, area.y + 20, area.w - 235, area.h * 7 / 10};
    }
    // The drawing's lines reach the window's right side, where the drawing area is measured.
    static bool Painted(const Shot& s) {
        const Rect area = XSCREEN_WholeDrawingArea(s);
        return !area.Empty() && s.Count(LinesCanvas(area), Dark) > 800;
    }
    // The generator's drawing of 100,000 lines, named on the command line and painted.
    void LaunchLines() {
        const std::string file = Scratch().File("lines.vq3");
        const std::string make = "SDL_VIDEODRIVER=offscreen \"" +
                                 std::string(QM_JOURNEY_BIGDRAWING) + "\" \"" + file +
                                 "\" 100000 lines";
        ASSERT_EQ(std::system(make.c_str()), 0) << make;
        Launch({file});
        ASSERT_TRUE(Await("the lines painted", [&](const Shot& s) { return Painted(s); }));
    }
    double Shows(const std::function<void()>& input, const Rect& watch);
    int quietX_ = 0, quietY_ = 0;
    bool other_ = false;
};

TEST_F(BigDrawingJourney, AHundredThousandLinesNamedOnTheCommandLineArePaintedThenIdle) {
    // The window opens at its usual scale on the drawing's first rows: over a dozen lines of it.
    ASSERT_NO_FATAL_FAILURE(LaunchLines());
    Settled();
    // Nothing happens for ten seconds: the program's processor time over them. A burst from
    // outside (the display server, a loaded machine) can land in one window, so a second window
    // is measured when the first is over and the quieter one counts.
    // The input loop's own polling costs about 1 % of a core whatever the drawing (an empty one
    // idles at 0.8 %): what must not happen is idle work growing with the drawing, which took 14 %
    // here.
#if defined(QM_ADDRESS_SANITIZER)
    // The sanitizers' own work on every idle tick.
    constexpr double kIdleShare = 0.05;
#else
    constexpr double kIdleShare = 0.02;
#endif
    constexpr int kSeconds = 10;
    double share = 1;
    for (int window = 0; window < 2 && share >= kIdleShare; ++window) {
        const long before = CpuTicks(Pid());
        ASSERT_GE(before, 0);
        std::this_thread::sleep_for(std::chrono::seconds(kSeconds));
        const long after = CpuTicks(Pid());
        ASSERT_GE(after, before);
        share = std::min(share, double(after - before) / double(sysconf(_SC_CLK_TCK) * kSeconds));
    }
    RecordProperty("idle_cpu_percent", std::to_string(share * 100));
    EXPECT_LT(share, kIdleShare) << "of a core while idle: " << share * 100 << " %";
    EXPECT_TRUE(Running());
}

// The seconds from `input` to `watch` showing something else; the pointer then moves within the
// drawing so that the readouts below it show when the program has taken the input. -1 when
// nothing showed.
double BigDrawingJourney::Shows(const std::function<void()>& input, const Rect& watch) {
    const Shot before = X().Grab(watch);
    const auto t = std::chrono::steady_clock::now();
    input();
    other_ = !other_;
    MoveTo(quietX_ - (other_ ? 60 : 0), quietY_);
    if (!X().WaitFor([&](const Shot& s) { return !s.SameAs(before, watch); }, kPatience, nullptr,
                     &watch))
        return -1;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
    Settled();
    return seconds;
}

// A notch of the wheel over the 100,000 lines, a notch with Shift, the zoom keys and a page of the
// scroll bar each show their new frame at once with nothing sent after them: the frame used to
// wait for the next input, up to a second and more.
TEST_F(BigDrawingJourney, AWheelNotchOverAHundredThousandLinesShowsAtOnceWithNothingAfterIt) {
    ASSERT_NO_FATAL_FAILURE(LaunchLines());
    const Rect area = XSCREEN_WholeDrawingArea(Settled());
    const Rect canvas = LinesCanvas(area);
    MoveTo(area.Right() - 100, area.Bottom() - 60);
    Settled();
#if defined(QM_ADDRESS_SANITIZER)
    constexpr double kSeconds = 2;
#else
    // The goal is a twenty-fifth of a second; a loaded machine gets ten times that.
    constexpr double kSeconds = 0.4;
#endif
    struct Step {
        const char* what;
        std::function<void()> input;
    };
    const int bar = area.Bottom() + 8;
    // The scroll bar's pages come last: the pointer stays on the bar after them.
    const Step steps[] = {
        {"a notch away", [&] { X().Wheel(1); }},
        {"a notch back", [&] { X().Wheel(-1); }},
        {"a notch with Shift", [&] { X().Wheel(1, "shift"); }},
        {"a notch back with Shift", [&] { X().Wheel(-1, "shift"); }},
        {"Zoom In by its key", [&] { Key("ctrl+bracketleft"); }},
        {"Zoom Out by its key", [&] { Key("ctrl+bracketright"); }},
        {"a page right in the scroll bar", [&] { X().Click(area.Right() - 60, bar); }},
        {"a page back", [&] { X().Click(area.x + 60, bar); }},
    };
    for (const Step& step : steps) {
        const Shot before = X().Grab(canvas);
        const auto t = std::chrono::steady_clock::now();
        step.input();
        const bool shown = X().WaitFor([&](const Shot& s) { return !s.SameAs(before, canvas); },
                                       kPatience, nullptr, &canvas);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
        RecordProperty(std::string(step.what) + " s", std::to_string(seconds));
        EXPECT_TRUE(shown) << step.what << " showed nothing";
        EXPECT_LT(seconds, kSeconds) << step.what;
        Settled();
    }
    EXPECT_TRUE(Running());
}

// Redraw, a zoom and a pan of the 100,000 lines take well under a second (they took four), and a
// line drawn, moved, deleted and undone over them shows at once each time.
// A window selection over the lines held with the pointer still waits for the person: its ants
// keep marching, and the program uses little of a core meanwhile (the tracking loop took a
// whole one polling the mouse and sending the whole rectangle to the screen at each step of
// the ants).
TEST_F(BigDrawingJourney, AWindowSelectionHeldStillOverTheLinesMarchesItsAntsAndIdles) {
    ASSERT_NO_FATAL_FAILURE(LaunchLines());
    const Rect area = XSCREEN_WholeDrawingArea(Settled());
    const Rect canvas = LinesCanvas(area);
    PickTool(kSelectTool);
    const int ax = canvas.x + 20, ay = canvas.y + 20, bx = canvas.Right() - 20,
              by = canvas.Bottom() - 20;
    const Rect top{ax + 8, ay - 1, bx - ax - 16, 3};
    MoveTo(ax, ay);
    const Shot clean = Settled();
    X().Press();
    X().MoveInSteps(ax, ay, bx, by);
    ASSERT_TRUE(Await("the selection rectangle's top side",
                      [&](const Shot& s) { return !s.SameAs(clean, top); }));
    const Shot first = X().Grab(top);
    bool marched = false;
    for (int i = 0; i < 40 && !marched; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        marched = !X().Grab(top).SameAs(first, top);
    }
    EXPECT_TRUE(marched) << "the ants move while the button is held";
    // A key touched during the drag leaves its events waiting for the loop after it.
    Key("shift");
    constexpr int kSeconds = 3;
    const long before = CpuTicks(Pid());
    ASSERT_GE(before, 0);
    std::this_thread::sleep_for(std::chrono::seconds(kSeconds));
    const long after = CpuTicks(Pid());
    const double share = double(after - before) / double(sysconf(_SC_CLK_TCK) * kSeconds);
    RecordProperty("held_marquee_cpu_percent", std::to_string(share * 100));
    EXPECT_LT(share, 0.15) << "of a core with the drag held still: " << share * 100 << " %";
    X().Release();
    EXPECT_TRUE(Running());
}

TEST_F(BigDrawingJourney, AHundredThousandLinesRepaintZoomAndPanQuicklyAndEditsShowAtOnce) {
    ASSERT_NO_FATAL_FAILURE(LaunchLines());
    const Rect area = XSCREEN_WholeDrawingArea(Settled());
    const Rect canvas = LinesCanvas(area);
    const Rect readouts{0, area.Bottom() + 20, X().Bounds().w, X().Bounds().h - area.Bottom() - 20};
    // The pointer rests low in the drawing, below its first rows of lines.
    quietX_ = area.Right() - 100;
    quietY_ = area.Bottom() - 60;
    MoveTo(quietX_, quietY_);
    Settled();
#if defined(QM_ADDRESS_SANITIZER)
    constexpr double kSeconds = 4;
#else
    constexpr double kSeconds = 1.5;
#endif
    struct Step {
        const char* what;
        std::function<void()> input, back;
        Rect watch;
    };
    const int bar = area.Bottom() + 8;
    const Step steps[] = {
        {"View > Redraw", [&] { Key("ctrl+r"); }, nullptr, readouts},
        {"Zoom In", [&] { Key("ctrl+bracketleft"); }, [&] { Key("ctrl+bracketright"); }, canvas},
        {"a page right in the scroll bar", [&] { X().Click(area.Right() - 60, bar); },
         [&] { X().Click(area.x + 60, bar); }, canvas},
    };
    for (const Step& step : steps) {
        const double seconds = Shows(step.input, step.watch);
        RecordProperty(std::string(step.what) + " s", std::to_string(seconds));
        EXPECT_GE(seconds, 0) << step.what << " showed nothing";
        EXPECT_LT(seconds, kSeconds) << step.what;
        if (step.back) {
            EXPECT_GE(Shows(step.back, canvas), 0) << step.what << ", back";
        }
    }
    const Shot painted = AtRest();

    // In the white lower left part of the drawing, right of the palettes, and moved within it.
    const Segment line = DrawLine(area.x + 260, area.y + 600, 240, 120);
    ASSERT_EQ(InkAlong(X().Grab(), line.x0, line.y0, line.x1, line.y1), 1.0);
    PickTool(kSelectTool);
    const int mx = (line.x0 + line.x1) / 2, my = (line.y0 + line.y1) / 2;
    ClickAt(mx, my);
    Rest();
    AtRest();
    const int dx = 300, dy = 60;
    X().Drag(mx, my, mx + dx, my + dy);
    Rest();
    const Segment moved{line.x0 + dx, line.y0 + dy, line.x1 + dx, line.y1 + dy};
    ASSERT_TRUE(Await("the line at its new place and nothing at its old one", [&](const Shot& s) {
        // The dragged point lands on the grid, not exactly where it was let go.
        return s.Count(moved.Around(30), Dark) > 150 && Blank(s, line.Around(6));
    }));
    const Shot atNew = Settled();
    const Rect there = atNew.Bounds(moved.Around(30), Dark);
    Key("Delete");
    ASSERT_TRUE(Await("Delete to take the line off the screen",
                      [&](const Shot& s) { return Blank(s, there); }));
    Key("ctrl+z");
    ASSERT_TRUE(Await("Ctrl+Z to bring it back",
                      [&](const Shot& s) { return s.Count(there, Dark) > 0 && !Blank(s, there); }));
    // Away from the new line the lines are as they were painted.
    const Shot after = AtRest();
    const Rect lines{area.x + area.w / 2, canvas.y, area.Right() - 20 - area.x - area.w / 2,
                     canvas.h / 2};
    if (!after.SameAs(painted, lines)) Fail("the big drawing's lines changed", after);
    EXPECT_TRUE(Running());
}

} // namespace
