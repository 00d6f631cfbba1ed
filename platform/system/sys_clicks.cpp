#include "platform/system/sys_clicks.h"

#include <cstdint>
#include <deque>

namespace {

struct TimedPress {
    EventRecord press;
    uint32_t displayMs = 0;
    uint32_t ticks = 0;
};

// The last presses handed out with the display's time, the latest at the back: a click is
// counted right after its press is handed out, so a few are plenty.
std::deque<TimedPress>& Timed() {
    static std::deque<TimedPress> timed;
    return timed;
}

constexpr std::size_t kKept = 8;
// Presses further apart than this on the display's clock start the clicks' clock again at their
// `when`, so that it never strays far from the program's clock.
constexpr uint32_t kRunMs = 2000;

bool Same(const EventRecord& a, const EventRecord& b) {
    return a.what == b.what && a.when == b.when && a.where.h == b.where.h &&
           a.where.v == b.where.v && a.modifiers == b.modifiers && a.message == b.message;
}

} // namespace

void SYS_PressMadeAt(const EventRecord& press, uint32_t displayMs) {
    std::deque<TimedPress>& timed = Timed();
    uint32_t ticks = press.when;
    if (!timed.empty()) {
        const TimedPress& before = timed.back();
        const uint32_t ms = displayMs - before.displayMs;
        if (ms <= kRunMs) ticks = before.ticks + uint32_t((uint64_t(ms) * 60 + 999) / 1000);
    }
    timed.push_back({press, displayMs, ticks});
    if (timed.size() > kKept) timed.pop_front();
}

uint32_t SYS_PressTicks(const EventRecord& press) {
    const std::deque<TimedPress>& timed = Timed();
    for (auto it = timed.rbegin(); it != timed.rend(); ++it)
        if (Same(it->press, press)) return it->ticks;
    return press.when;
}

void SYS_ForgetPressTimes() {
    Timed().clear();
}
