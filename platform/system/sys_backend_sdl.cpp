/*
 * Runs the platform layer on SDL: a window whose software surface shows the composed screen image,
 * and an event source that turns SDL's events into EventRecords. An SDL event passes the filter as
 * it is queued, is translated by Handle into a pending queue, and leaves that through Next or the
 * calls that take one kind of record. OpenScreen has to come first, since it starts the video
 * subsystem, installs the filter and gives the event source its window. Key and modifier
 * translation is kept in stateless functions apart from both classes.
 */
#include "platform/system/sys_backend_sdl.h"

#include "foundation/applog/msglog.h"
#include "platform/system/sys_backend.h"
#include "platform/system/sys_clicks.h"
#include "platform/system/sys_clock.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_textcodec.h"
#include "platform/system/sys_winmgr.h"
#include "platform/system/sys_xlost.h"
#include "platform/system/sys_xselection.h"
#include "platform/system/sys_xwait.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>

// Dropped files reach the layer's drag receiver (sys_mouse.cpp).
void SYS_ReceiveDroppedFile(const char* path);

namespace {

// Ties a physical key position, whatever the keyboard layout prints on it, to the key code that
// records carry.
struct VirtualKey {
    SDL_Scancode scancode;
    unsigned char vkey;
};

// SYS_SDLVirtualKey searches this from the top and KeyMap walks all of it. Several positions may
// share a code (left and right Shift, Insert and Help), and either one then sets the same bit in
// the key map. Codes must stay below 128 to fit the map's 16 bytes.
const VirtualKey kVirtualKeys[] = {
    {SDL_SCANCODE_A, 0},
    {SDL_SCANCODE_S, 1},
    {SDL_SCANCODE_D, 2},
    {SDL_SCANCODE_F, 3},
    {SDL_SCANCODE_H, 4},
    {SDL_SCANCODE_G, 5},
    {SDL_SCANCODE_Z, 6},
    {SDL_SCANCODE_X, 7},
    {SDL_SCANCODE_C, 8},
    {SDL_SCANCODE_V, 9},
    {SDL_SCANCODE_NONUSBACKSLASH, 10},
    {SDL_SCANCODE_B, 11},
    {SDL_SCANCODE_Q, 12},
    {SDL_SCANCODE_W, 13},
    {SDL_SCANCODE_E, 14},
    {SDL_SCANCODE_R, 15},
    {SDL_SCANCODE_Y, 16},
    {SDL_SCANCODE_T, 17},
    {SDL_SCANCODE_1, 18},
    {SDL_SCANCODE_2, 19},
    {SDL_SCANCODE_3, 20},
    {SDL_SCANCODE_4, 21},
    {SDL_SCANCODE_6, 22},
    {SDL_SCANCODE_5, 23},
    {SDL_SCANCODE_EQUALS, 24},
    {SDL_SCANCODE_9, 25},
    {SDL_SCANCODE_7, 26},
    {SDL_SCANCODE_MINUS, 27},
    {SDL_SCANCODE_8, 28},
    {SDL_SCANCODE_0, 29},
    {SDL_SCANCODE_RIGHTBRACKET, 30},
    {SDL_SCANCODE_O, 31},
    {SDL_SCANCODE_U, 32},
    {SDL_SCANCODE_LEFTBRACKET, 33},
    {SDL_SCANCODE_I, 34},
    {SDL_SCANCODE_P, 35},
    {SDL_SCANCODE_RETURN, 36},
    {SDL_SCANCODE_L, 37},
    {SDL_SCANCODE_J, 38},
    {SDL_SCANCODE_APOSTROPHE, 39},
    {SDL_SCANCODE_K, 40},
    {SDL_SCANCODE_SEMICOLON, 41},
    {SDL_SCANCODE_BACKSLASH, 42},
    {SDL_SCANCODE_COMMA, 43},
    {SDL_SCANCODE_SLASH, 44},
    {SDL_SCANCODE_N, 45},
    {SDL_SCANCODE_M, 46},
    {SDL_SCANCODE_PERIOD, 47},
    {SDL_SCANCODE_TAB, 48},
    {SDL_SCANCODE_SPACE, 49},
    {SDL_SCANCODE_GRAVE, 50},
    {SDL_SCANCODE_BACKSPACE, 51},
    {SDL_SCANCODE_ESCAPE, 53},
    {SDL_SCANCODE_LCTRL, 55},
    {SDL_SCANCODE_RCTRL, 55},
    {SDL_SCANCODE_LSHIFT, 56},
    {SDL_SCANCODE_RSHIFT, 56},
    {SDL_SCANCODE_CAPSLOCK, 57},
    {SDL_SCANCODE_LALT, 58},
    {SDL_SCANCODE_RALT, 58},
    {SDL_SCANCODE_LGUI, 59},
    {SDL_SCANCODE_RGUI, 59},
    {SDL_SCANCODE_KP_PERIOD, 65},
    {SDL_SCANCODE_KP_MULTIPLY, 67},
    {SDL_SCANCODE_KP_PLUS, 69},
    {SDL_SCANCODE_NUMLOCKCLEAR, 71},
    {SDL_SCANCODE_KP_DIVIDE, 75},
    {SDL_SCANCODE_KP_ENTER, 76},
    {SDL_SCANCODE_KP_MINUS, 78},
    {SDL_SCANCODE_KP_EQUALS, 81},
    {SDL_SCANCODE_KP_0, 82},
    {SDL_SCANCODE_KP_1, 83},
    {SDL_SCANCODE_KP_2, 84},
    {SDL_SCANCODE_KP_3, 85},
    {SDL_SCANCODE_KP_4, 86},
    {SDL_SCANCODE_KP_5, 87},
    {SDL_SCANCODE_KP_6, 88},
    {SDL_SCANCODE_KP_7, 89},
    {SDL_SCANCODE_KP_8, 91},
    {SDL_SCANCODE_KP_9, 92},
    {SDL_SCANCODE_F5, 96},
    {SDL_SCANCODE_F6, 97},
    {SDL_SCANCODE_F7, 98},
    {SDL_SCANCODE_F3, 99},
    {SDL_SCANCODE_F8, 100},
    {SDL_SCANCODE_F9, 101},
    {SDL_SCANCODE_F11, 103},
    {SDL_SCANCODE_F13, 105},
    {SDL_SCANCODE_F14, 107},
    {SDL_SCANCODE_F10, 109},
    {SDL_SCANCODE_F12, 111},
    {SDL_SCANCODE_F15, 113},
    {SDL_SCANCODE_INSERT, 114},
    {SDL_SCANCODE_HELP, 114},
    {SDL_SCANCODE_HOME, 115},
    {SDL_SCANCODE_PAGEUP, 116},
    {SDL_SCANCODE_DELETE, 117},
    {SDL_SCANCODE_F4, 118},
    {SDL_SCANCODE_END, 119},
    {SDL_SCANCODE_F2, 120},
    {SDL_SCANCODE_PAGEDOWN, 121},
    {SDL_SCANCODE_F1, 122},
    {SDL_SCANCODE_LEFT, 123},
    {SDL_SCANCODE_RIGHT, 124},
    {SDL_SCANCODE_DOWN, 125},
    {SDL_SCANCODE_UP, 126},
};

// Clamps where a plain cast would wrap: 40000 becomes 32767 and not -25536, so a far coordinate
// stays on its own side.
short ToShort(int value) {
    return static_cast<short>(std::clamp(value, -32768, 32767));
}

// Left and right count as one button; the middle one is left out because it only pans. The answer
// is as fresh as the last pump of SDL's events, so callers that need the present state pump first.
bool ButtonsDown() {
    return (SDL_GetMouseState(nullptr, nullptr) & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK)) != 0;
}

// Holds translated events in m_pending until they are taken. Next hands them out in order,
// TakeKeyDown may pull a key press from behind older records, and TakeWheel looks at the front
// only. Mouse, Button, Modifiers and KeyMap read SDL's own state instead, which can be ahead of
// the records still waiting.
class SdlEventSource : public SysEventSource {
public:
    bool Next(EventRecord* e, unsigned sleepTicks) override {
        // One SDL event can make several records, and Drain may have translated many, so leftovers
        // go out before SDL is asked for more.
        if (TakePending(e)) return true;
        const Uint32 start = SDL_GetTicks();
        // A tick is a sixtieth of a second: 30 ticks wait 500 ms, and 0 goes through SDL's queue
        // once without waiting.
        const Uint32 wait = sleepTicks * 1000u / 60u;
        for (;;) {
            // Other programs asking for the clipboard are answered while the program waits.
            XSEL_Service();
            bool handled = false;
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) {
                Handle(ev);
                // Stops at the first event that made a record and leaves the later ones in SDL's
                // queue for the next call.
                if (TakePending(e)) return true;
                handled = true;
            }
            // An event that makes no record (a modifier key, an exposure) ends the wait too:
            // the poll shows what it changed.
            if (handled) return false;
            // The unsigned difference stays right when SDL's millisecond counter wraps around.
            const Uint32 spent = SDL_GetTicks() - start;
            if (spent >= wait) return false;
            const int left = int(wait - spent);
            // On an X display the wait wakes for input only; elsewhere it is cut into slices
            // so that the clipboard is still served.
            if (!SYS_XWaitInput(m_window, left)) SDL_WaitEventTimeout(nullptr, std::min(left, 50));
        }
    }

    void SetWindow(SDL_Window* window) { m_window = window; }

    // Finds the oldest waiting key press without taking it. Repeats are kEvtAutoKey and do not
    // count, and a null e just asks whether there is one.
    bool PeekKeyDown(EventRecord* e) override {
        Drain();
        for (const Pending& p : m_pending)
            if (p.record.what == kEvtKeyDown) {
                if (e) *e = p.record;
                return true;
            }
        return false;
    }

    // Takes the press out of the middle of the queue, so it overtakes older records, which keep
    // their order. The loop has to end with the erase, as that invalidates the iterator.
    bool TakeKeyDown(EventRecord* e) override {
        Drain();
        for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
            if (it->record.what == kEvtKeyDown) {
                if (e) *e = it->record;
                m_pending.erase(it);
                return true;
            }
        return false;
    }

    // Takes a wheel turn only when it is the very next record and was made with the same
    // kWheelKeys modifiers; the exclusive or leaves just the bits that differ. A click queued
    // before the turn thus keeps its place, and a turn with other keys held stays for Next.
    bool TakeWheel(EventRecord* e, unsigned short modifiers) override {
        Drain();
        if (m_pending.empty() || m_pending.front().record.what != kEvtWheel ||
            ((m_pending.front().record.modifiers ^ modifiers) & kWheelKeys) != 0)
            return false;
        return TakePending(e);
    }

    bool StillDown() override {
        SDL_PumpEvents();
        // While the button is held the moves are of no further use.
        SDL_FlushEvent(SDL_MOUSEMOTION);
        if (!ButtonsDown()) return false;
        SDL_Event up;
        // A release still in the queue ends the press even when the button is down again by now.
        // It is only peeked at, so it still becomes a record later.
        if (SDL_PeepEvents(&up, 1, SDL_PEEKEVENT, SDL_MOUSEBUTTONUP, SDL_MOUSEBUTTONUP) > 0)
            return false;
        // Pauses for up to 10 ms so that a caller's tracking loop does not spin. With a null event
        // SDL leaves whatever arrives in its queue; the state is read again because the release
        // may have come meanwhile.
        SDL_WaitEventTimeout(nullptr, 10);
        return ButtonsDown();
    }

    void AwaitInput(int ms) override {
        if (ms <= 0) return;
        // A request for the clipboard left waiting would end every wait at once.
        XSEL_Service();
        // A move or the release SDL already read from X is input the wait on X would not see.
        SDL_PumpEvents();
        SDL_Event waiting;
        // The range takes in motion, press and release, whose event numbers follow each other.
        // With no button held there is no drag to wait for, so the call returns at once.
        if (SDL_PeepEvents(&waiting, 1, SDL_PEEKEVENT, SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP) > 0 ||
            !ButtonsDown())
            return;
        // Off X the wait is cut to 10 ms, so a caller must expect to be back before ms has passed.
        if (!SYS_XWaitInput(m_window, ms)) SDL_WaitEventTimeout(nullptr, std::min(ms, 10));
    }

    Point Mouse() override {
        int x = 0;
        int y = 0;
        SDL_PumpEvents();
        // A release still queued is where the press ended: a busy program reads it late, after
        // the pointer has moved on, and a button let go over would count as missed.
        SDL_Event up;
        // Peeked, not taken: the release must still reach Handle and become a mouse-up record.
        if (SDL_PeepEvents(&up, 1, SDL_PEEKEVENT, SDL_MOUSEBUTTONUP, SDL_MOUSEBUTTONUP) > 0) {
            x = up.button.x;
            y = up.button.y;
        } else {
            SDL_GetMouseState(&x, &y);
        }
        Point p;
        p.h = ToShort(x);
        p.v = ToShort(y);
        return p;
    }

    bool Button() override {
        SDL_PumpEvents();
        return ButtonsDown();
    }

    unsigned short Modifiers() override {
        return SYS_SDLModifiers(static_cast<Uint16>(SDL_GetModState()), ButtonsDown());
    }

    // Sets bit vkey % 8 of byte vkey / 8 for each held key: the left arrow, code 123, is bit 3 of
    // byte 15. The scancode is checked against SDL's count before it indexes the state array.
    void KeyMap(unsigned char keys[16]) override {
        std::memset(keys, 0, 16);
        SDL_PumpEvents();
        int count = 0;
        const Uint8* state = SDL_GetKeyboardState(&count);
        for (const VirtualKey& k : kVirtualKeys)
            if (int(k.scancode) < count && state[k.scancode] && k.vkey < 128)
                keys[k.vkey / 8] |= static_cast<unsigned char>(1u << (k.vkey % 8));
    }

    // Drops input of every kind, read or unread. The pump comes before the flush so that what
    // still sits in the window system goes too, and the press times are cleared last because the
    // pump can add some through Filter.
    void Flush() override {
        m_pending.clear();
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        m_displayPresses.clear();
        m_displayPress = 0;
    }

    // SDL's event filter, which sees each event as SDL queues it: the window system's own event
    // comes just before the press SDL makes of it, and gives the display's time of the press.
    // Those events are read here and never queued.
    static int SDLCALL Filter(void* self, SDL_Event* ev) {
        // SDL drops the event when the answer is 0 and queues it when it is 1.
        return static_cast<SdlEventSource*>(self)->Filtered(*ev) ? 1 : 0;
    }

private:
    // A translated event, with the display's time of a press (0 unknown).
    struct Pending {
        // Left implicit so that Make's result can be pushed straight into m_pending; the press
        // time is then 0.
        Pending(const EventRecord& r, uint32_t ms = 0) : record(r), displayMs(ms) {}
        EventRecord record;
        uint32_t displayMs;
    };
    // A press SDL queued after the display's event of it.
    struct DisplayPress {
        // SDL's button event has no field for the display's time, so its timestamp, button and
        // position together serve as the key by which DisplayTimeOf finds the entry again.
        Uint32 sdlTime;
        Uint8 button;
        Sint32 x, y;
        uint32_t displayMs;
    };

    // Pairs a press with its display time in two steps: the X ButtonPress leaves its time in
    // m_displayPress, and the SDL press queued next stores it and sets it back to 0. Every
    // window-system event resets the time first, so a key or motion event in between keeps an old
    // time from landing on a later press.
    bool Filtered(const SDL_Event& ev) {
        if (ev.type == SDL_SYSWMEVENT) {
            const SDL_SysWMmsg* m = ev.syswm.msg;
            m_displayPress = 0;
            if (m && m->subsystem == SDL_SYSWM_X11 && m->msg.x11.event.type == ButtonPress)
                m_displayPress = uint32_t(m->msg.x11.event.xbutton.time);
            return false;
        }
        if (ev.type == SDL_MOUSEBUTTONDOWN && m_displayPress != 0) {
            m_displayPresses.push_back(
                {ev.button.timestamp, ev.button.button, ev.button.x, ev.button.y, m_displayPress});
            // Presses never taken (a flush) leave theirs behind.
            if (m_displayPresses.size() > 16) m_displayPresses.pop_front();
            m_displayPress = 0;
        }
        return true;
    }

    // The display's time of a press taken from SDL's queue; 0 unknown.
    uint32_t DisplayTimeOf(const SDL_MouseButtonEvent& b) {
        // Presses are taken in the order they were queued, so entries older than the match can no
        // longer be asked for and go with it: of A, B and C, a match on B leaves C. A
        // middle-button press leaves such an entry, since Handle never looks up its time.
        for (auto it = m_displayPresses.begin(); it != m_displayPresses.end(); ++it)
            if (it->sdlTime == b.timestamp && it->button == b.button && it->x == b.x &&
                it->y == b.y) {
                // Copied before the erase, which destroys the entry.
                const uint32_t ms = it->displayMs;
                m_displayPresses.erase(m_displayPresses.begin(), it + 1);
                return ms;
            }
        return 0;
    }

    // Hands out the oldest record. Unlike the key-down calls, this one needs a non-null e.
    bool TakePending(EventRecord* e) {
        if (m_pending.empty()) return false;
        const Pending p = m_pending.front();
        m_pending.pop_front();
        *e = p.record;
        // The display's time is reported when the press is handed out, not when it is translated,
        // so a press that was flushed is never reported.
        if (p.displayMs != 0) SYS_PressMadeAt(p.record, p.displayMs);
        return true;
    }

    // Translates every waiting SDL event.
    void Drain() {
        SDL_Event ev;
        while (SDL_PollEvent(&ev))
            Handle(ev);
    }

    EventRecord Make(unsigned short what, uint32_t message, int x, int y, unsigned short mods) {
        EventRecord r;
        r.what = what;
        r.message = message;
        // The layer's own clock at the time of translation, not SDL's timestamp; an event that sat
        // in SDL's queue gets the later time.
        r.when = SYS_Timer(nullptr);
        r.where.h = ToShort(x);
        r.where.v = ToShort(y);
        r.modifiers = mods;
        return r;
    }

    // For events that are handled without a position of their own: text, wheel, quit and focus.
    // The place comes from Mouse, so a release still queued decides it before the live pointer
    // does.
    EventRecord AtPointer(unsigned short what, uint32_t message) {
        const Point p = Mouse();
        return Make(what, message, p.h, p.v, Modifiers());
    }

    // Packs the character into the low byte of the message and the key code into the byte above:
    // Return, code 36 and character 13, gives 0x240D. A key missing from the table leaves the code
    // byte 0, which is also the code of the A position.
    void Key(const SDL_KeyboardEvent& k) {
        const unsigned char vkey = SYS_SDLVirtualKey(k.keysym.scancode);
        const uint32_t code = vkey == 0xFF ? 0 : uint32_t(vkey) << 8;
        const Uint16 mod = k.keysym.mod;
        const unsigned short mods = SYS_SDLModifiers(mod, ButtonsDown());
        const Point p = Mouse();
        if (k.type == SDL_KEYUP) {
            const unsigned char ch = SYS_SDLKeyChar(k.keysym.sym, mod);
            // A release makes a record even when its character is 0; a press without a character
            // makes none.
            m_pending.push_back(Make(kEvtKeyUp, code | ch, p.h, p.v, mods));
            return;
        }
        const unsigned short what = k.repeat ? kEvtAutoKey : kEvtKeyDown;
        // The text a key press makes comes right after it.
        SDL_Event text;
        SDL_PumpEvents();
        // Looks at the next event of any kind first and takes it only if it is text, so text
        // belonging to a later key is not stolen. It is taken even when the key turns out not to
        // be a text key; left in the queue, it would reach Handle and become a second press.
        const bool hasText =
            SDL_PeepEvents(&text, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0 &&
            text.type == SDL_TEXTINPUT &&
            SDL_PeepEvents(&text, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) > 0;
        if (SYS_SDLKeyIsText(k.keysym.sym, mod) && hasText) {
            // SDL's text already has the layout, Shift and dead keys applied, so it is preferred
            // to the key's own character. Each converted character makes a record with the same
            // key code. The cast to unsigned keeps a character above 127, such as 0x8E, from
            // spreading its sign over the code byte.
            for (char c : SYS_UTF8ToMacRoman(text.text.text))
                m_pending.push_back(
                    Make(what, code | static_cast<unsigned char>(c), p.h, p.v, mods));
            return;
        }
        // Keys with Ctrl, Alt or Super give their own character, and any text they made is
        // dropped.
        const unsigned char ch = SYS_SDLKeyChar(k.keysym.sym, mod);
        // A modifier key pressed alone has no character and ends here without a record.
        if (ch != 0) m_pending.push_back(Make(what, code | ch, p.h, p.v, mods));
    }

    // Turns one SDL event into any number of records at the back of m_pending. Resizes, exposures
    // and dropped files act on the layer at once and leave no record, which is why Next can return
    // false after handling something.
    void Handle(const SDL_Event& ev) {
        switch (ev.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Key(ev.key);
            break;
        case SDL_TEXTINPUT: // text that no key press brought (an input method)
            for (char c : SYS_UTF8ToMacRoman(ev.text.text))
                m_pending.push_back(AtPointer(kEvtKeyDown, static_cast<unsigned char>(c)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // The middle button drags the view: its moves become pans, it presses nothing.
            if (ev.button.button == SDL_BUTTON_MIDDLE) {
                m_panning = ev.type == SDL_MOUSEBUTTONDOWN;
                // The press fixes the point from which the first pan is measured.
                m_panX = ev.button.x;
                m_panY = ev.button.y;
                break;
            }
            if (ev.button.button != SDL_BUTTON_LEFT && ev.button.button != SDL_BUTTON_RIGHT) break;
            // The button state is taken from the event itself, because a quick click may be over
            // before its press is translated and the live state would then say up.
            unsigned short mods = SYS_SDLModifiers(static_cast<Uint16>(SDL_GetModState()),
                                                   ev.type == SDL_MOUSEBUTTONDOWN);
            // The record has no field for which button it was, so a right click travels as a click
            // with Control held.
            if (ev.button.button == SDL_BUTTON_RIGHT) mods |= kModControl;
            const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
            // Only presses were noted by the filter, so a release is not looked up and carries 0.
            m_pending.push_back(
                {Make(down ? kEvtMouseDown : kEvtMouseUp, 0, ev.button.x, ev.button.y, mods),
                 down ? DisplayTimeOf(ev.button) : 0});
            break;
        }
        case SDL_MOUSEMOTION: {
            SDL_Event last = ev;
            // Contiguous moves make one.
            SDL_Event next;
            // Looks at the next event of any kind, so the joining stops at a click or key and the
            // order of input is kept. Positions are absolute, so the last move alone says enough.
            while (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0 &&
                   next.type == SDL_MOUSEMOTION)
                SDL_PeepEvents(&last, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION);
            if (m_panning) {
                // The pan is the distance since the last move, with dx in the low half of the
                // message and dy in the high half, each as a signed 16-bit number: dx 5 and dy -2
                // give 0xFFFE0005. The clamp keeps both within that range.
                const int dx = std::clamp(last.motion.x - m_panX, -32767, 32767);
                const int dy = std::clamp(last.motion.y - m_panY, -32767, 32767);
                m_panX = last.motion.x;
                m_panY = last.motion.y;
                if (dx != 0 || dy != 0)
                    m_pending.push_back(Make(kEvtPan,
                                             uint32_t(uint16_t(int16_t(dx))) |
                                                 uint32_t(uint16_t(int16_t(dy))) << 16,
                                             last.motion.x, last.motion.y, Modifiers()));
            }
            // Every move ends in a null event that carries the new position, also while panning,
            // where it follows the pan.
            m_pending.push_back(Make(kEvtNull, 0, last.motion.x, last.motion.y, Modifiers()));
            break;
        }
        case SDL_MOUSEWHEEL:
            // A purely sideways turn has y 0 and makes no record.
            if (ev.wheel.y != 0) {
                // SDL reports reversed values when the system scrolls the flipped way; negating
                // them gives a turn the same sign on either setting. The signed count travels as
                // its bit pattern, so -1 becomes 0xFFFFFFFF.
                const int delta =
                    ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
                m_pending.push_back(AtPointer(kEvtWheel, static_cast<uint32_t>(delta)));
            }
            break;
        case SDL_QUIT:
            // Nothing is closed here: the wish to quit is queued behind earlier input, and whoever
            // reads the record acts on it.
            m_pending.push_back(AtPointer(kEvtHighLevel, kAEQuit));
            break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // This event comes for a size set by the program as well as by the user. The
                // surface that replaces the old one is noticed later, by PresentArea.
                WM_ScreenResized(ToShort(ev.window.data1), ToShort(ev.window.data2));
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                WM_MarkScreenDirty();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                // Gaining and losing the focus send the same message and differ only in the
                // kOSResume bit.
                m_pending.push_back(AtPointer(kEvtOS, kOSSuspendResume | kOSResume));
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                m_pending.push_back(AtPointer(kEvtOS, kOSSuspendResume));
                break;
            default:
                break;
            }
            break;
        case SDL_DROPFILE:
            if (ev.drop.file) {
                SYS_ReceiveDroppedFile(ev.drop.file);
                // SDL hands over the memory of the path, so it is freed once the receiver has
                // returned; a receiver that needs the path longer must copy it.
                SDL_free(ev.drop.file);
            }
            break;
        default:
            break;
        }
    }

    std::deque<Pending> m_pending;
    // The display's time of the last window-system event when it was a press, and the presses
    // SDL queued with theirs, oldest first.
    uint32_t m_displayPress = 0;
    std::deque<DisplayPress> m_displayPresses;
    // Borrowed from the backend, which destroys it; null until OpenScreen has succeeded.
    SDL_Window* m_window = nullptr;
    // While the middle button is held: where the pointer was at the last pan.
    bool m_panning = false;
    int m_panX = 0, m_panY = 0;
};

// Owns the window, the cursors made for it and the event source. The GL context is not among them:
// it sits in statics of MakeGLCurrent and outlives the object.
class SdlBackend : public SysBackend {
public:
    ~SdlBackend() override {
        SDL_EventFilter filter = nullptr;
        void* owner = nullptr;
        // The filter holds a pointer to m_events, which dies with this object, so it must come off
        // first. The owner check leaves alone a filter that a newer backend has installed since.
        if (SDL_GetEventFilter(&filter, &owner) && owner == &m_events) {
            SDL_SetEventFilter(nullptr, nullptr);
            SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
        }
        for (SDL_Cursor* c : m_cursors)
            SDL_FreeCursor(c);
        // Cursors and window go while the video subsystem they belong to is still up.
        if (m_window) SDL_DestroyWindow(m_window);
        // Gives back the reference taken by OpenScreen; video stays up if MakeGLCurrent holds its
        // own.
        if (m_started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (m_desktopClipboard) XSEL_Close();
    }

    bool OpenScreen(short width, short height, const char* title) override {
        // A second call keeps the open window, whatever size or title it asks for.
        if (m_window) return true;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            MSGLOG_AddErrorMsg((std::string("SDL: ") + SDL_GetError()).c_str(), __FILE__, __LINE__);
            return false;
        }
        // Noted before the steps that can still fail, so that the destructor gives the reference
        // back even when no window was made.
        m_started = true;
        // Double clicks are counted by the display's times of the presses (the event source).
        SDL_SetEventFilter(SdlEventSource::Filter, &m_events);
        // SDL passes on raw window-system messages only when told to. The filter is already in
        // place by now, so it drops them and none fills the queue.
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        // On an X display the clipboard's pictures are offered to the other programs.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && std::string(driver) == "x11") {
            SYS_WatchXDisplay();
            m_desktopClipboard = XSEL_Open();
        }
        int w = width;
        int h = height;
        // If either size is missing both are replaced: 800 by 0 opens at the display's usable
        // area, or at 1024 by 768 when SDL cannot tell it. The cap keeps the size within a short.
        if (w <= 0 || h <= 0) {
            SDL_Rect usable;
            if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
                w = std::min(usable.w, 32767);
                h = std::min(usable.h, 32767);
            } else {
                w = 1024;
                h = 768;
            }
        }
        // The screen image is composed in memory; its window needs no 3D driver behind it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        m_window = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE);
        if (!m_window) {
            MSGLOG_AddErrorMsg((std::string("SDL: ") + SDL_GetError()).c_str(), __FILE__, __LINE__);
            return false;
        }
        m_events.SetWindow(m_window);
        return true;
    }

    void ScreenSize(short* width, short* height) override {
        // Before the window exists the answer is 0 by 0.
        int w = 0;
        int h = 0;
        if (m_window) SDL_GetWindowSize(m_window, &w, &h);
        if (width) *width = ToShort(w);
        if (height) *height = ToShort(h);
    }

    void Present(const uint32_t* argb, int width, int height, int stride) override {
        PresentArea(argb, width, height, stride, 0, 0, width, height);
    }

    // X's 24-bit visuals give the window surface the layout of Cairo's ARGB32.
    bool ScreenTarget(int width, int height, uint32_t** pixels, int* stride) override {
        SDL_Surface* surface = m_window ? SDL_GetWindowSurface(m_window) : nullptr;
        // The surface is offered only if the image can be composed in it unchanged: the same size,
        // 32-bit pixels, rows of whole pixels, and no locking, since the caller writes without a
        // lock. Otherwise the caller composes in its own memory and PresentArea converts.
        if (!surface || SDL_MUSTLOCK(surface) || surface->w != width || surface->h != height ||
            (surface->format->format != SDL_PIXELFORMAT_RGB888 &&
             surface->format->format != SDL_PIXELFORMAT_ARGB8888) ||
            surface->pitch % 4 != 0)
            return false;
        *pixels = static_cast<uint32_t*>(surface->pixels);
        *stride = surface->pitch;
        return true;
    }

    // Only the changed part is converted and sent to the display: a whole screen is megabytes
    // for each pointer move. A new window surface (after a resize) takes the whole image.
    void PresentArea(const uint32_t* argb, int width, int height, int stride, int x, int y, int w,
                     int h) override {
        SDL_Surface* surface = m_window ? SDL_GetWindowSurface(m_window) : nullptr;
        if (!surface) return;
        // The size is compared along with the address because a new surface may be given the
        // memory of the old one. m_shown is only compared, never followed, as the surface behind
        // it may be gone.
        const bool whole = surface != m_shown || surface->w != m_shownW || surface->h != m_shownH;
        if (whole) {
            x = 0;
            y = 0;
            w = width;
            h = height;
        }
        // Cuts the part to both image and surface, whose sizes can differ around a resize: with an
        // image 1000 wide, a surface 800 wide, x 700 and w 200, 100 columns are left.
        x = std::max(x, 0);
        y = std::max(y, 0);
        w = std::min({w, width - x, surface->w - x});
        h = std::min({h, height - y, surface->h - y});
        // Returns before the surface is noted as shown, so a new one still gets the whole image at
        // the next present.
        if (w <= 0 || h <= 0) return;
        const int bytes = SDL_BYTESPERPIXEL(surface->format->format);
        // Composed in place (ScreenTarget): nothing to convert.
        const bool inPlace = static_cast<const void*>(argb) == surface->pixels;
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        // The image has 4 bytes per pixel and the surface as many as its format says, so x is
        // scaled apart on each side: x 10 is byte 40 of the image row, but byte 20 of a 16-bit
        // surface row.
        if (!inPlace)
            SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888,
                              reinterpret_cast<const char*>(argb) + std::size_t(y) * stride + x * 4,
                              stride, surface->format->format,
                              static_cast<char*>(surface->pixels) +
                                  std::size_t(y) * surface->pitch + x * bytes,
                              surface->pitch);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        if (whole) {
            SDL_UpdateWindowSurface(m_window);
        } else {
            const SDL_Rect area{x, y, w, h};
            SDL_UpdateWindowSurfaceRects(m_window, &area, 1);
        }
        m_shown = surface;
        m_shownW = surface->w;
        m_shownH = surface->h;
    }

    bool ReadScreen(std::vector<uint32_t>* argb, int* width, int* height) override {
        // Reads the window's surface, which holds what was last put there, and not the display
        // itself. The result is packed, with no padding between rows.
        SDL_Surface* surface = m_window ? SDL_GetWindowSurface(m_window) : nullptr;
        if (!surface || surface->w <= 0 || surface->h <= 0) return false;
        argb->assign(std::size_t(surface->w) * surface->h, 0);
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        const int ok = SDL_ConvertPixels(surface->w, surface->h, surface->format->format,
                                         surface->pixels, surface->pitch, SDL_PIXELFORMAT_ARGB8888,
                                         argb->data(), surface->w * 4);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        // On this failure argb has already been resized and its old content is gone, while width
        // and height are untouched.
        if (ok != 0) return false;
        // The window surface has no alpha of its own.
        for (uint32_t& p : *argb)
            p |= 0xFF000000u;
        *width = surface->w;
        *height = surface->h;
        return true;
    }

    void SetCursor(const SysCursorImage* image) override {
        if (!m_window) return;
        SDL_Cursor* cursor = nullptr;
        if (!image || !image->present) {
            // Made once and kept out of m_cursors, so the limit on that list never frees it.
            if (!m_arrow) m_arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
            cursor = m_arrow;
        } else {
            Uint8 data[32];
            Uint8 mask[32];
            // SDL takes the rows as bytes with the leftmost pixel in the top bit, so each 16-bit
            // row is split high byte first, whatever the machine's byte order: 0x8001 becomes
            // 0x80, 0x01.
            for (int r = 0; r < 16; ++r) {
                data[2 * r] = Uint8(image->data[r] >> 8);
                data[2 * r + 1] = Uint8(image->data[r]);
                mask[2 * r] = Uint8(image->mask[r] >> 8);
                mask[2 * r + 1] = Uint8(image->mask[r]);
            }
            cursor = SDL_CreateCursor(data, mask, 16, 16, image->hotSpot.h, image->hotSpot.v);
            if (cursor) {
                // Each new cursor is shown as soon as it is made, so the one on screen is the
                // newest in the list or the arrow, and the oldest of eight can be freed.
                if (m_cursors.size() >= 8) {
                    SDL_FreeCursor(m_cursors.front());
                    m_cursors.pop_front();
                }
                m_cursors.push_back(cursor);
            }
        }
        // If no cursor could be made, the pointer keeps the image it has.
        if (cursor) SDL_SetCursor(cursor);
    }

    void ScreenDPI(double* horizontal, double* vertical) override {
        float h = 72.0f;
        float v = 72.0f;
        // Without a window, or when SDL cannot tell, both directions fall back to 72 together.
        if (!m_window ||
            SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(m_window), nullptr, &h, &v) != 0)
            h = v = 72.0f;
        if (horizontal) *horizontal = h;
        if (vertical) *vertical = v;
    }

    short PixelDepth() override {
        SDL_Surface* surface = m_window ? SDL_GetWindowSurface(m_window) : nullptr;
        return surface ? short(surface->format->BitsPerPixel) : 32;
    }

    SysEventSource* Events() override { return &m_events; }
    // The X clipboard (or the desktop's) through SDL, once the screen is open.
    bool SetClipboardText(const std::string& utf8) override {
        if (!m_window) return false;
        return SDL_SetClipboardText(utf8.c_str()) == 0;
    }
    bool GetClipboardText(std::string* utf8) override {
        if (!m_window || !utf8) return false;
        // SDL returns a copy that the caller must free. An empty clipboard comes back as an empty
        // string and counts as success.
        char* text = SDL_GetClipboardText();
        if (!text) return false;
        *utf8 = text;
        SDL_free(text);
        return true;
    }

    // The GL context lives in a hidden window of its own (the screen window shows a software
    // surface) and is kept for the whole process, so display-list ids never go stale.
    // The first frame that asks finds out whether the display has GL.
    bool OffersGL() const override { return true; }
    bool MakeGLCurrent() override {
        static SDL_Window* glWindow = nullptr;
        static SDL_GLContext context = nullptr;
        static bool tried = false;
        if (!tried) {
            // Set before the attempt, so a failure is final: later calls answer false without
            // trying again, and the error is logged at most once.
            tried = true;
            // A reference of its own on the video subsystem keeps the context past this backend.
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
            // These attributes apply only to windows and contexts made afterwards, so they come
            // before both.
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
            SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
            glWindow = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            if (glWindow) context = SDL_GL_CreateContext(glWindow);
            if (!context)
                MSGLOG_AddErrorMsg((std::string("SDL GL: ") + SDL_GetError()).c_str(), __FILE__,
                                   __LINE__);
        }
        if (!context) return false;
        if (SDL_GL_GetCurrentContext() == context) return true;
        return SDL_GL_MakeCurrent(glWindow, context) == 0;
    }

private:
    SDL_Window* m_window = nullptr;
    // The window surface the last present filled, and its size.
    SDL_Surface* m_shown = nullptr;
    int m_shownW = 0;
    int m_shownH = 0;
    bool m_started = false;
    // Set only if XSEL_Open succeeded, so the destructor closes just what was opened.
    bool m_desktopClipboard = false;
    SDL_Cursor* m_arrow = nullptr;
    std::deque<SDL_Cursor*> m_cursors; // the last ones made (the one shown among them)
    SdlEventSource m_events;
};

} // namespace

// An unlisted key gives 0xFF, which cannot be mistaken for a listed one because the table's codes
// end at 126.
unsigned char SYS_SDLVirtualKey(SDL_Scancode scancode) {
    for (const VirtualKey& k : kVirtualKeys)
        if (k.scancode == scancode) return k.vkey;
    return 0xFF;
}

// Gives the character of a key without SDL's text: for releases, for keys held with Ctrl, Alt or
// Super, and for keys that make no text. It works from the key alone, so Shift changes letters
// only: Shift with 1 gives '1'. The answer is 0 for a key without a character.
unsigned char SYS_SDLKeyChar(SDL_Keycode key, Uint16 mod) {
    switch (key) {
    case SDLK_RETURN:
        return 13;
    case SDLK_KP_ENTER:
        return 3;
    case SDLK_ESCAPE:
        return 27;
    case SDLK_BACKSPACE:
        return 8;
    case SDLK_DELETE:
        return 127;
    case SDLK_TAB:
        return 9;
    case SDLK_LEFT:
        return 28;
    case SDLK_RIGHT:
        return 29;
    case SDLK_UP:
        return 30;
    case SDLK_DOWN:
        return 31;
    case SDLK_HOME:
        return 1;
    case SDLK_END:
        return 4;
    case SDLK_PAGEUP:
        return 11;
    case SDLK_PAGEDOWN:
        return 12;
    case SDLK_HELP:
    case SDLK_INSERT:
        return 5;
    case SDLK_KP_PERIOD:
        return '.';
    case SDLK_KP_PLUS:
        return '+';
    case SDLK_KP_MINUS:
        return '-';
    case SDLK_KP_MULTIPLY:
        return '*';
    case SDLK_KP_DIVIDE:
        return '/';
    case SDLK_KP_EQUALS:
        return '=';
    default:
        break;
    }
    // All function keys share the character 16 and are told apart by the key code: F1, code 122,
    // arrives as 0x7A10. Two ranges are needed because SDL's codes for F12 and F13 are not
    // neighbours.
    if (key >= SDLK_F1 && key <= SDLK_F12) return 16;
    if (key >= SDLK_F13 && key <= SDLK_F15) return 16;
    // SDL numbers the keypad from 1 to 9 and puts 0 after the 9, so 0 needs a test of its own.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<unsigned char>('1' + (key - SDLK_KP_1));
    if (key == SDLK_KP_0) return '0';
    if (key >= 32 && key <= 126) {
        // Shift and Caps Lock cancel each other: with both on, the A key gives 'a'.
        const bool upper = ((mod & KMOD_SHIFT) != 0) != ((mod & KMOD_CAPS) != 0);
        if (upper && key >= 'a' && key <= 'z') return static_cast<unsigned char>(key - 'a' + 'A');
        return static_cast<unsigned char>(key);
    }
    return 0;
}

// True for printable ASCII keys without Ctrl, Alt or Super. Key then takes the text SDL made;
// otherwise, as for Ctrl with C or for Return, it uses SYS_SDLKeyChar.
bool SYS_SDLKeyIsText(SDL_Keycode key, Uint16 mod) {
    return key >= 32 && key <= 126 && !(mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI));
}

// Ctrl acts as the command key, Alt as option and Super as control. kModBtnState is the odd one
// out: it is set while the button is up.
unsigned short SYS_SDLModifiers(Uint16 mod, bool buttonDown) {
    unsigned short m = 0;
    if (mod & KMOD_CTRL) m |= kModCmd;
    if (mod & KMOD_SHIFT) m |= kModShift;
    if (mod & KMOD_CAPS) m |= kModCapsLock;
    if (mod & KMOD_ALT) m |= kModOption;
    if (mod & KMOD_GUI) m |= kModControl;
    if (!buttonDown) m |= kModBtnState;
    return m;
}

// Makes the object only; SDL is not started until OpenScreen.
std::unique_ptr<SysBackend> SYS_MakeSDLBackend() {
    return std::make_unique<SdlBackend>();
}
