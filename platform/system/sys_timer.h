#pragma once
// Polled tick timers. A timer has a callback and a period in ticks; once enabled it fires when
// the tick hook runs at or after its due time: at the start of every event poll, after every
// pointer query and from the idle timer of the event loop. Callback reasons: 0 added to the
// manager, 1 enabled, 2 fired, 3 disabled, 4 removed. One firing reaches the callback as 3, 2
// and (unless the timer is one-shot) 1.

#include "foundation/base/kvolist.h"

#include <cstdint>

class kvoTimerMgr;

class kvoTimer {
public:
    typedef void (*TriggerCB)(unsigned reason);

    kvoTimer(TriggerCB cb, unsigned ticks);
    // Virtual, so that a timer of a derived kind may be deleted as a timer.
    virtual ~kvoTimer();
    kvoTimer(const kvoTimer&) = delete;
    kvoTimer& operator=(const kvoTimer&) = delete;

    // Changes the state; nothing (0) when it is unchanged. Enabling sets the due time to now +
    // period; then Trigger(1) when enabled, Trigger(3) when disabled. 1 when it changed.
    virtual short Enable(short on);
    virtual short Disable() { return Enable(0); }
    // Reason 2: disables, calls back with 2 and, unless one-shot, enables again; any other
    // reason only calls back.
    virtual void Trigger(unsigned reason);

    kvoTimer* Tenths(unsigned n) {
        period = n * 60 / 10;
        return this;
    }
    kvoTimer* Seconds(unsigned n) {
        period = n * 60;
        return this;
    }
    kvoTimer* Minutes(unsigned n) {
        period = n * 3600;
        return this;
    }
    kvoTimer* SetTriggerCB(TriggerCB cb) {
        triggerCB = cb;
        return this;
    }

    short enabled = 0;
    uint32_t period = 0;
    uint32_t due = 0;
    TriggerCB triggerCB = nullptr;
    short oneShot = 0;

    // The one manager of all timers.
    static kvoTimerMgr _Timers;
};

// The list of timers; a removed timer leaves an empty entry that the next one reuses.
class kvoTimerMgr : public kvoList {
public:
    kvoTimerMgr() = default;
    ~kvoTimerMgr() override;
    // Stores the timer, calls its Trigger(0) and installs the tick hook; 0 for a null timer or a
    // failed store.
    short AddTimer(kvoTimer* t);
    // Empties its entry, then Disable() and Trigger(4); 0 when it is not in the list.
    short DropTimer(kvoTimer* t);
    unsigned GetTicks(unsigned* t);
    // Fires the due timers: each enabled one at or past its due time is disabled and triggered
    // with 2. Timers added meanwhile wait for the next pass.
    void TickTock();
    // The earliest due time of the enabled timers; false when none is enabled.
    bool NextDue(unsigned* due);
};

// Replaces the tick hook (null removes it).
void SYS_SetTickHook(void (*fn)());
// Runs the tick hook, at most once per tick.
void SYS_CheckTimer();
// The idle timer's work.
void DoIdle();
