/*
 * Fires timers by polling one shared list. Constructing a timer puts it in the list and installs
 * the hook; SYS_CheckTimer runs the hook, which calls TickTock, and TickTock sends Trigger(2) to
 * the due timers. Callbacks run inside that pass, so the list can change under it.
 */
#include "platform/system/sys_timer.h"

#include "platform/system/sys_clock.h"

#include <utility>
#include <vector>

namespace {

void (*g_tickHook)() = nullptr;
unsigned g_lastTickCount = 0;
bool g_hookRan = false;

void SysTickHook() {
    kvoTimer::_Timers.TickTock();
}

} // namespace

kvoTimerMgr kvoTimer::_Timers;

kvoTimer::kvoTimer(TriggerCB cb, unsigned ticks) : period(ticks), triggerCB(cb) {
    _Timers.AddTimer(this);
}

// By now a derived part is gone, so reasons 3 and 4 go through kvoTimer's own Trigger, not an
// override.
kvoTimer::~kvoTimer() {
    _Timers.DropTimer(this);
}

short kvoTimer::Enable(short on) {
    const short state = on ? 1 : 0;
    if (state == enabled) return 0;
    enabled = state;
    // Counted from now, not from the old due time: with period 60, a timer due at 100 but fired at
    // 130 is next due at 190.
    if (state) due = SYS_Timer(nullptr) + period;
    Trigger(state ? 1 : 3);
    return 1;
}

void kvoTimer::Trigger(unsigned reason) {
    if (reason == 2) {
        // After TickTock's own Disable this changes nothing, so reason 3 is not sent twice.
        Disable();
        if (triggerCB) triggerCB(2);
        if (!oneShot) Enable(1);
        return;
    }
    if (triggerCB) triggerCB(reason);
}

kvoTimerMgr::~kvoTimerMgr() {
    SYS_SetTickHook(nullptr);
}

short kvoTimerMgr::AddTimer(kvoTimer* t) {
    if (!t) return 0;
    bool stored = false;
    for (long i = 0; i < Qty() && !stored; ++i)
        if (!Data(i)) stored = Set(i, t) != 0;
    if (!stored && !Add(t)) return 0;
    t->Trigger(0);
    SYS_SetTickHook(SysTickHook);
    return 1;
}

short kvoTimerMgr::DropTimer(kvoTimer* t) {
    long index = 0;
    if (!t || !Find(t, &index)) return 0;
    // Emptied before the callbacks run, so a TickTock pass under way skips this timer.
    Set(index, nullptr);
    t->Disable();
    t->Trigger(4);
    return 1;
}

unsigned kvoTimerMgr::GetTicks(unsigned* t) {
    return SYS_Timer(t);
}

void kvoTimerMgr::TickTock() {
    const unsigned now = SYS_Timer(nullptr);
    // The due ones are found first: a timer added while another fires may take an entry a
    // removed one left, and it waits for the next pass all the same.
    std::vector<std::pair<long, kvoTimer*>> due;
    for (long i = 0; i < Qty(); ++i) {
        auto* t = static_cast<kvoTimer*>(Data(i));
        if (t && t->enabled && now >= t->due) due.emplace_back(i, t);
    }
    for (auto [i, t] : due) {
        // One fired before it may have removed or stopped it.
        if (Data(i) != t || !t->enabled || now < t->due) continue;
        t->Disable();
        t->Trigger(2);
    }
}

bool kvoTimerMgr::NextDue(unsigned* due) {
    bool any = false;
    for (long i = 0; i < Qty(); ++i) {
        auto* t = static_cast<kvoTimer*>(Data(i));
        if (!t || !t->enabled) continue;
        // Testing any first means the caller's initial *due is never read.
        if (!any || t->due < *due) *due = t->due;
        any = true;
    }
    return any;
}

void SYS_SetTickHook(void (*fn)()) {
    g_tickHook = fn;
}

void SYS_CheckTimer() {
    const unsigned now = SYS_Timer(nullptr);
    // Without g_hookRan, a first call at tick 0 would look like a repeat.
    if (g_hookRan && now == g_lastTickCount) return;
    if (!g_tickHook) return;
    // Recorded before the hook runs, so a nested call in the same tick returns at once.
    g_lastTickCount = now;
    g_hookRan = true;
    g_tickHook();
}

void DoIdle() {
    SYS_CheckTimer();
}
