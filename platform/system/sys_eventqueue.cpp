/*
 * Plays back a script of input events kept in a deque. Posting only appends a record; the pointer,
 * button, modifiers and key bits change when a record is taken out, because each taking method
 * runs it through Apply. The state therefore describes the last event taken, not the last one
 * posted. SetKeyHeld alone changes state without an event. The accessor pair at the top decides
 * which source the rest of the layer reads.
 */
#include "platform/system/sys_backend.h"
#include "platform/system/sys_clock.h"
#include "platform/system/sys_eventsource.h"

namespace {
SysEventSource* g_source = nullptr;

void SetKey(unsigned char keys[16], unsigned char vkey, bool held) {
    // Sixteen bytes hold codes 0 to 127; code 128 would index byte 16, past the end.
    if (vkey > 127) return;
    // Key 58, for example, is byte 7, bit 2, mask 4.
    const unsigned char bit = static_cast<unsigned char>(1u << (vkey % 8));
    if (held)
        keys[vkey / 8] |= bit;
    else
        keys[vkey / 8] &= static_cast<unsigned char>(~bit);
}
} // namespace

SysEventSource* SYS_EventSource() {
    // Nothing from the backend is cached, and with neither a source nor a backend the result is
    // null.
    if (g_source) return g_source;
    SysBackend* backend = SYS_Backend();
    return backend ? backend->Events() : nullptr;
}

void SYS_SetEventSource(SysEventSource* source) {
    g_source = source;
}

void SysEventQueue::Post(const EventRecord& e) {
    m_events.push_back(e);
}

void SysEventQueue::PostAt(unsigned short what, uint32_t message, short h, short v,
                           unsigned short mods) {
    EventRecord e;
    e.what = what;
    e.message = message;
    e.where.h = h;
    e.where.v = v;
    e.modifiers = mods;
    m_events.push_back(e);
}

// Key and system events happen where the pointer was last sent.
void SysEventQueue::PostMouseDown(short h, short v, unsigned short mods) {
    PostAt(kEvtMouseDown, 0, h, v, mods);
}
void SysEventQueue::PostMouseUp(short h, short v, unsigned short mods) {
    PostAt(kEvtMouseUp, 0, h, v, mods);
}
void SysEventQueue::PostMove(short h, short v, unsigned short mods) {
    PostAt(kEvtNull, 0, h, v, mods);
}

namespace {
// Searches from the newest event back, so a key posted after a move to (10, 20) carries that point
// even while the move still waits. With the old pointer position instead, taking the key would
// move the pointer back.
Point LastPosted(const std::deque<EventRecord>& events, Point fallback) {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->what == kEvtNull || it->what == kEvtMouseDown || it->what == kEvtMouseUp)
            return it->where;
    return fallback;
}
} // namespace

void SysEventQueue::PostKeyDown(unsigned char ch, unsigned char vkey, unsigned short mods) {
    const Point p = LastPosted(m_events, m_mouse);
    // The character fills the low byte and the key the next: 0x0D with key 0x24 gives 0x240D.
    // Apply shifts by 8 to recover the key.
    PostAt(kEvtKeyDown, uint32_t(ch) | (uint32_t(vkey) << 8), p.h, p.v, mods);
}
void SysEventQueue::PostAutoKey(unsigned char ch, unsigned char vkey, unsigned short mods) {
    const Point p = LastPosted(m_events, m_mouse);
    PostAt(kEvtAutoKey, uint32_t(ch) | (uint32_t(vkey) << 8), p.h, p.v, mods);
}
void SysEventQueue::PostKeyUp(unsigned char ch, unsigned char vkey, unsigned short mods) {
    const Point p = LastPosted(m_events, m_mouse);
    PostAt(kEvtKeyUp, uint32_t(ch) | (uint32_t(vkey) << 8), p.h, p.v, mods);
}
void SysEventQueue::PostWheel(int delta, short h, short v, unsigned short mods) {
    // A negative step wraps, -1 becoming 0xFFFFFFFF; converting back to a signed 32-bit value
    // restores it.
    PostAt(kEvtWheel, static_cast<uint32_t>(delta), h, v, mods);
}
void SysEventQueue::PostHighLevel(uint32_t message) {
    const Point p = LastPosted(m_events, m_mouse);
    // The zero modifiers also clear the remembered modifier keys once this event is taken.
    PostAt(kEvtHighLevel, message, p.h, p.v, 0);
}
void SysEventQueue::PostOS(uint32_t message) {
    const Point p = LastPosted(m_events, m_mouse);
    PostAt(kEvtOS, message, p.h, p.v, 0);
}

void SysEventQueue::SetKeyHeld(unsigned char vkey, bool held) {
    SetKey(m_keys, vkey, held);
}

void SysEventQueue::Apply(EventRecord* e) {
    if (e->when == 0) e->when = SYS_Timer(nullptr);
    switch (e->what) {
    case kEvtMouseDown:
        m_button = true;
        break;
    case kEvtMouseUp:
        m_button = false;
        break;
    case kEvtKeyDown:
    case kEvtAutoKey:
        SetKey(m_keys, static_cast<unsigned char>(e->message >> 8), true);
        break;
    case kEvtKeyUp:
        SetKey(m_keys, static_cast<unsigned char>(e->message >> 8), false);
        break;
    default:
        break;
    }
    // Key and system events set the pointer too, which is why they are posted with a position.
    m_mouse = e->where;
    m_modifiers = static_cast<unsigned short>(e->modifiers & ~kModBtnState);
    // The button bit comes from the button alone.
    e->modifiers = Modifiers();
}

unsigned short SysEventQueue::Modifiers() {
    // The bit means the button is up: a press posted without modifiers comes out with 0, its
    // release with kModBtnState.
    return static_cast<unsigned short>(m_modifiers | (m_button ? 0 : kModBtnState));
}

bool SysEventQueue::Next(EventRecord* e, unsigned) {
    // The wait time is ignored, since an empty queue cannot fill while the caller waits here.
    if (m_events.empty()) return false;
    *e = m_events.front();
    m_events.pop_front();
    Apply(e);
    return true;
}

bool SysEventQueue::PeekKeyDown(EventRecord* e) {
    for (const EventRecord& pending : m_events)
        if (pending.what == kEvtKeyDown) {
            // The copy is as posted: no time is stamped and no state changes until the event is
            // taken.
            if (e) *e = pending;
            return true;
        }
    return false;
}

bool SysEventQueue::TakeKeyDown(EventRecord* e) {
    for (auto it = m_events.begin(); it != m_events.end(); ++it)
        if (it->what == kEvtKeyDown) {
            // Copied first, because erasing destroys the element; the state is updated even when e
            // is null.
            EventRecord taken = *it;
            m_events.erase(it);
            Apply(&taken);
            if (e) *e = taken;
            return true;
        }
    return false;
}

bool SysEventQueue::TakeWheel(EventRecord* e, unsigned short modifiers) {
    // XOR leaves the bits that differ, and the mask drops Caps Lock and the button bit, so those
    // never prevent a match.
    if (m_events.empty() || m_events.front().what != kEvtWheel ||
        ((m_events.front().modifiers ^ modifiers) & kWheelKeys) != 0)
        return false;
    *e = m_events.front();
    m_events.pop_front();
    Apply(e);
    return true;
}

// A pointer move waiting at the front is taken in (time passes while the button is held); the
// release, any other event or a dry queue end the press.
bool SysEventQueue::StillDown() {
    // At most one move is taken per call, so a tracking loop sees each position in turn.
    if (!m_button || m_events.empty() || m_events.front().what != kEvtNull) return false;
    EventRecord move = m_events.front();
    m_events.pop_front();
    Apply(&move);
    return m_button;
}

// Modifier keys are added to the caller's copy only, so they vanish from the map once a later
// event lacks them.
void SysEventQueue::KeyMap(unsigned char keys[16]) {
    for (int i = 0; i < 16; ++i)
        keys[i] = m_keys[i];
    // The modifier keys of the last event are held too.
    if (m_modifiers & kModCmd) SetKey(keys, kVKeyCommand, true);
    if (m_modifiers & kModShift) SetKey(keys, kVKeyShift, true);
    if (m_modifiers & kModCapsLock) SetKey(keys, kVKeyCapsLock, true);
    if (m_modifiers & kModOption) SetKey(keys, kVKeyOption, true);
    if (m_modifiers & kModControl) SetKey(keys, kVKeyControl, true);
}
