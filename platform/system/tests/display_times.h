#pragma once
// A device whose display times each press itself, as X does: the presses coming out of the
// wrapped source are given the display's times set here, in order. Everything else passes
// through, so the fixtures' posting and draining work as before. It is the layer's source while
// it lives.

#include "platform/system/sys_clicks.h"
#include "platform/system/sys_eventsource.h"

#include <deque>

class DisplayTimedSource : public SysEventSource {
public:
    explicit DisplayTimedSource(SysEventSource* device) : m_device(device) {
        SYS_SetEventSource(this);
    }
    ~DisplayTimedSource() override { SYS_SetEventSource(nullptr); }

    // The display's times (milliseconds) of the presses to come.
    std::deque<uint32_t> pressTimes;

    bool Next(EventRecord* e, unsigned sleepTicks) override {
        if (!m_device->Next(e, sleepTicks)) return false;
        if (e->what == kEvtMouseDown && !pressTimes.empty()) {
            SYS_PressMadeAt(*e, pressTimes.front());
            pressTimes.pop_front();
        }
        return true;
    }
    bool PeekKeyDown(EventRecord* e) override { return m_device->PeekKeyDown(e); }
    bool TakeKeyDown(EventRecord* e) override { return m_device->TakeKeyDown(e); }
    bool TakeWheel(EventRecord* e, unsigned short modifiers) override {
        return m_device->TakeWheel(e, modifiers);
    }
    bool StillDown() override { return m_device->StillDown(); }
    void AwaitInput(int ms) override { m_device->AwaitInput(ms); }
    Point Mouse() override { return m_device->Mouse(); }
    bool Button() override { return m_device->Button(); }
    unsigned short Modifiers() override { return m_device->Modifiers(); }
    void KeyMap(unsigned char keys[16]) override { m_device->KeyMap(keys); }
    void Flush() override { m_device->Flush(); }
    bool Exhausted() const override { return m_device->Exhausted(); }

private:
    SysEventSource* m_device;
};
