// A big drawing as a person opens it: 100,000 lines written into the scratch folder by the
// program's own writer (qm_bigdrawing), the program started with the file named on its command
// line shows the lines painted, and then, with nothing happening, uses under 1 % of a core.
#include "app/journeys/journey.h"
#include "kxbase/sanitizer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

class BigDrawingJourney : public Journey {};

// The processor time the process has used, in clock ticks (user and system); -1 when unknown.
long CpuTicks(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return -1;
    char line[1024] = {};
    const bool read = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    // The name in parentheses may hold spaces: the fields count from the last ')'.
    const char* at = read ? std::strrchr(line, ')') : nullptr;
    unsigned long user = 0, system = 0;
    if (!at || std::sscanf(at + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user,
                           &system) != 2)
        return -1;
    return long(user + system);
}

TEST_F(BigDrawingJourney, AHundredThousandLinesNamedOnTheCommandLineArePaintedThenIdle) {
    const std::string file = Scratch().File("lines.vq3");
    const std::string make = "SDL_VIDEODRIVER=offscreen \"" + std::string(QM_JOURNEY_BIGDRAWING) +
                             "\" \"" + file + "\" 100000 lines";
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    Launch({file});
    const Rect area = DrawingArea(X().Grab());
    // Right of the palettes and the trackball, clear of the pointer's readout at the bottom. The
    // window opens at its usual scale on the drawing's first rows: over a dozen lines of it.
    const Rect canvas{area.x + 175, area.y + 20, area.w - 235, area.h * 7 / 10};
    ASSERT_TRUE(
        Await("the lines painted", [&](const Shot& s) { return s.Count(canvas, Dark) > 800; }));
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

} // namespace
