#pragma once
// Where the platform layer's input comes from: the seam between the event core and the outside.
// The backend of the screen offers one source (SDL translates its events into event records
// here); tests and journal playback install their own and drive the layer through exactly the
// same calls.

#include "platform/system/sys_types.h"

#include <cstddef>
#include <deque>

class SysEventSource {
public:
    virtual ~SysEventSource() = default;
    // The next input event (mouse, key, operating-system, high-level or wheel event), waiting up
    // to sleepTicks for one; false when none arrived.
    virtual bool Next(EventRecord* e, unsigned sleepTicks) = 0;
    // The first waiting key-down, left in place; false when none waits.
    virtual bool PeekKeyDown(EventRecord* e) = 0;
    // Takes the first waiting key-down (other events stay); false when none waits.
    virtual bool TakeKeyDown(EventRecord* e) = 0;
    // Takes the next waiting event when it is a wheel step with the modifier keys (Command,
    // Shift, Option, Control) of `modifiers`; false, and nothing taken, otherwise.
    virtual bool TakeWheel(EventRecord* e, unsigned short modifiers) {
        (void)e;
        (void)modifiers;
        return false;
    }
    // Whether the button is still down since the last press, with no release waiting. A source
    // may let time pass here (pointer moves that wait are taken in).
    virtual bool StillDown() = 0;
    // Waits up to ms milliseconds for new input (a move, the release, a key), so that a tracking
    // loop with nothing to show sleeps; a source that cannot wait returns at once.
    virtual void AwaitInput(int ms) { (void)ms; }
    // The pointer in screen coordinates, the button and the modifier keys now.
    virtual Point Mouse() = 0;
    virtual bool Button() = 0;
    virtual unsigned short Modifiers() = 0;
    // The 128 keys by virtual key code, one bit each (key k: byte k / 8, bit k % 8).
    virtual void KeyMap(unsigned char keys[16]) = 0;
    // Discards every waiting event.
    virtual void Flush() = 0;
    // Whether the source can give nothing more (a script that ran dry); a device never is.
    virtual bool Exhausted() const { return false; }
};

// The active source: the one installed, else the backend's.
SysEventSource* SYS_EventSource();
// Installs a source (not owned); null goes back to the backend's.
void SYS_SetEventSource(SysEventSource* source);

// The modifier keys a wheel step is told apart by.
inline constexpr unsigned short kWheelKeys = kModCmd | kModShift | kModOption | kModControl;

// Ends a wait of the device's source for input (safe in a signal handler): what the handler
// noted is read by the poll that follows.
void SYS_WakeEventWait();

// A source of injected events: what is posted comes out in order, and the pointer, the button,
// the modifiers and the held keys follow the events taken out, as a real device would. A wait
// for the release ends when the queue runs dry, so an unfinished script cannot hang the layer.
class SysEventQueue : public SysEventSource {
public:
    // Posts an event as it is; its time is taken when it comes out when it is 0.
    void Post(const EventRecord& e);
    void PostMouseDown(short h, short v, unsigned short modifiers = 0);
    void PostMouseUp(short h, short v, unsigned short modifiers = 0);
    // A pointer move (a null event at the new position).
    void PostMove(short h, short v, unsigned short modifiers = 0);
    // Key events: the character and the virtual key.
    void PostKeyDown(unsigned char ch, unsigned char vkey, unsigned short modifiers = 0);
    void PostAutoKey(unsigned char ch, unsigned char vkey, unsigned short modifiers = 0);
    void PostKeyUp(unsigned char ch, unsigned char vkey, unsigned short modifiers = 0);
    void PostWheel(int delta, short h, short v, unsigned short modifiers = 0);
    void PostHighLevel(uint32_t message);
    void PostOS(uint32_t message);
    // Holds or releases a key of the key map directly.
    void SetKeyHeld(unsigned char vkey, bool held);
    std::size_t Pending() const { return m_events.size(); }

    bool Next(EventRecord* e, unsigned sleepTicks) override;
    bool PeekKeyDown(EventRecord* e) override;
    bool TakeKeyDown(EventRecord* e) override;
    bool TakeWheel(EventRecord* e, unsigned short modifiers) override;
    bool StillDown() override;
    Point Mouse() override { return m_mouse; }
    bool Button() override { return m_button; }
    unsigned short Modifiers() override;
    void KeyMap(unsigned char keys[16]) override;
    void Flush() override { m_events.clear(); }
    bool Exhausted() const override { return m_events.empty(); }

private:
    void Apply(EventRecord* e);
    void PostAt(unsigned short what, uint32_t message, short h, short v, unsigned short mods);

    std::deque<EventRecord> m_events;
    Point m_mouse;
    bool m_button = false;
    unsigned short m_modifiers = 0;
    unsigned char m_keys[16] = {};
};
