/*
 * The key tests call the SDL translation functions directly, while the fixture's tests open a 320
 * x 240 screen and go through the SysBackend interface. Pixels make a round trip from Present or
 * PresentArea to ReadScreen. Input is pushed into SDL's own queue and taken out again as
 * EventRecords through Events(). The last test also drives the manual clock and the stored press
 * times, which are global, so it resets both when it ends.
 */
#include "platform/system/sys_backend.h"
#include "platform/system/sys_backend_sdl.h"
#include "platform/system/sys_clicks.h"
#include "platform/system/sys_clock.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_getevent.h"

#include <gtest/gtest.h>
// After gtest, whose names X's macros (None) would replace.
#include <SDL_syswm.h>

#include <cstring>
#include <tuple>
#include <vector>

TEST(SdlKeys, VirtualKeysCharactersAndModifiers) {
    struct Key {
        SDL_Scancode scancode;
        SDL_Keycode key;
        unsigned char vkey, ch;
    } keys[] = {
        {SDL_SCANCODE_RETURN, SDLK_RETURN, 36, 13},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 76, 3},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 53, 27},
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 51, 8},
        {SDL_SCANCODE_DELETE, SDLK_DELETE, 117, 127},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, 123, 28},
        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, 124, 29},
        {SDL_SCANCODE_UP, SDLK_UP, 126, 30},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, 125, 31},
        {SDL_SCANCODE_F1, SDLK_F1, 122, 16},
        {SDL_SCANCODE_F12, SDLK_F12, 111, 16},
        {SDL_SCANCODE_F15, SDLK_F15, 113, 16},
        {SDL_SCANCODE_X, SDLK_x, 7, 'x'},
        {SDL_SCANCODE_Z, SDLK_z, 6, 'z'},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, 49, ' '},
        {SDL_SCANCODE_PERIOD, SDLK_PERIOD, 47, '.'},
        {SDL_SCANCODE_KP_7, SDLK_KP_7, 89, '7'},
        {SDL_SCANCODE_TAB, SDLK_TAB, 48, 9},
    };
    for (const Key& k : keys) {
        EXPECT_EQ(SYS_SDLVirtualKey(k.scancode), k.vkey) << SDL_GetScancodeName(k.scancode);
        EXPECT_EQ(SYS_SDLKeyChar(k.key, 0), k.ch) << SDL_GetScancodeName(k.scancode);
    }
    // The function keys reach the poll's table.
    for (int i = 0; i < 15; ++i) {
        // SDL's scancodes for F1 to F12 and for F13 onward are two separate runs, so the index is
        // split at 12. For i = 12 this gives F13, which must reach the poll as 240 + 12 = 252.
        const SDL_Scancode sc =
            i < 12 ? SDL_Scancode(SDL_SCANCODE_F1 + i) : SDL_Scancode(SDL_SCANCODE_F13 + (i - 12));
        EXPECT_EQ(SYS_FunctionKey(SYS_SDLVirtualKey(sc)), 240 + i) << i;
    }
    EXPECT_EQ(SYS_SDLKeyChar(SDLK_a, KMOD_LSHIFT), 'A');
    EXPECT_EQ(SYS_SDLKeyChar(SDLK_a, KMOD_CAPS), 'A');
    // Caps Lock and Shift cancel each other out for a letter.
    EXPECT_EQ(SYS_SDLKeyChar(SDLK_a, KMOD_CAPS | KMOD_SHIFT), 'a');
    EXPECT_EQ(SYS_SDLKeyChar(SDLK_LSHIFT, 0), 0);
    // A key that counts as text gets its character from the SDL_TEXTINPUT event that follows it.
    // With Ctrl held, or for Return, the key press itself has to supply the character.
    EXPECT_TRUE(SYS_SDLKeyIsText(SDLK_a, KMOD_SHIFT));
    EXPECT_FALSE(SYS_SDLKeyIsText(SDLK_a, KMOD_LCTRL));
    EXPECT_FALSE(SYS_SDLKeyIsText(SDLK_RETURN, 0));

    // The second argument says whether a mouse button is down. Ctrl stands for Command, Alt for
    // Option and the GUI key for Control.
    EXPECT_EQ(SYS_SDLModifiers(KMOD_LCTRL, true), kModCmd);
    EXPECT_EQ(SYS_SDLModifiers(KMOD_RALT, true), kModOption);
    EXPECT_EQ(SYS_SDLModifiers(KMOD_LGUI, true), kModControl);
    EXPECT_EQ(SYS_SDLModifiers(KMOD_CAPS, true), kModCapsLock);
    // Shift is Shift and never the button-released bit; that bit follows the buttons.
    EXPECT_EQ(SYS_SDLModifiers(KMOD_LSHIFT, true), kModShift);
    EXPECT_EQ(SYS_SDLModifiers(KMOD_RSHIFT, false), kModShift | kModBtnState);
    EXPECT_EQ(SYS_SDLModifiers(0, false), kModBtnState);
}

// The SDL backend on the offscreen driver: no display is needed.
class SdlBackendTest : public ::testing::Test {
protected:
    // Queues a press of the button at the window's point, as SDL makes it.
    static void PushPress(Uint8 button, int x, int y) {
        // SDL_PushEvent copies the event, so a local one is enough. Zeroing it first gives the
        // fields not set here a defined value.
        SDL_Event press;
        std::memset(&press, 0, sizeof press);
        press.type = SDL_MOUSEBUTTONDOWN;
        press.button.button = button;
        press.button.x = x;
        press.button.y = y;
        SDL_PushEvent(&press);
    }

    void SetUp() override {
        // A driver already chosen in the environment is kept. The variable has to be set before
        // the screen opens, and a machine where that fails skips the test instead of failing it.
        if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        sdl = SYS_MakeSDLBackend();
        if (!sdl->OpenScreen(320, 240, "test")) GTEST_SKIP() << SDL_GetError();
    }
    std::unique_ptr<SysBackend> sdl;
};

TEST_F(SdlBackendTest, PresentedImageReadsBack) {
    short w = 0, h = 0;
    sdl->ScreenSize(&w, &h);
    ASSERT_EQ(w, 320);
    ASSERT_EQ(h, 240);
    // Red holds x, green holds y and blue is constant, so swapped axes, swapped channels or a
    // wrong stride would show. The pixel at x = 200, y = 100 must read back as 0xC86440.
    std::vector<uint32_t> image(320 * 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            image[y * 320 + x] = 0xFF000000u | (uint32_t(x) << 16) | (uint32_t(y) << 8) | 0x40;
    sdl->Present(image.data(), 320, 240, 320 * 4);
    std::vector<uint32_t> back;
    int bw = 0, bh = 0;
    ASSERT_TRUE(sdl->ReadScreen(&back, &bw, &bh));
    ASSERT_EQ(bw, 320);
    ASSERT_EQ(bh, 240);
    EXPECT_EQ(back[100 * 320 + 200] & 0xFFFFFF, (200u << 16) | (100u << 8) | 0x40);
    // Setting and clearing a cursor has no result to read here; the two calls only have to run
    // through.
    SysCursorImage cursor;
    cursor.present = true;
    cursor.data[0] = cursor.mask[0] = 0xFFFF;
    sdl->SetCursor(&cursor);
    sdl->SetCursor(nullptr);
    EXPECT_GT(sdl->PixelDepth(), 0);
    double dpiH = 0, dpiV = 0;
    sdl->ScreenDPI(&dpiH, &dpiV);
    EXPECT_GT(dpiH, 0);
}

// A part presented after the whole lands where it belongs and leaves the rest as it was.
TEST_F(SdlBackendTest, APresentedPartLandsInPlaceAndKeepsTheRest) {
    std::vector<uint32_t> image(320 * 240, 0xFF102030u);
    sdl->Present(image.data(), 320, 240, 320 * 4);
    // The new pattern fills rows 50 to 89 across the full width, more than the part presented
    // below. A copy that took whole rows or too many of them would therefore bring new pixels to
    // places that must still show 0x102030.
    for (int y = 50; y < 90; ++y)
        for (int x = 0; x < 320; ++x)
            image[y * 320 + x] = 0xFF000000u | (uint32_t(x) << 8) | uint32_t(y);
    sdl->PresentArea(image.data(), 320, 240, 320 * 4, 100, 60, 30, 20);
    std::vector<uint32_t> back;
    int bw = 0, bh = 0;
    ASSERT_TRUE(sdl->ReadScreen(&back, &bw, &bh));
    ASSERT_EQ(bw, 320);
    // The part covers x from 100 to 129 and y from 60 to 79. Two of its opposite corners are
    // checked, and one point just beyond each of its four sides.
    for (auto [x, y, inside] :
         {std::tuple{100, 60, true}, std::tuple{129, 79, true}, std::tuple{99, 60, false},
          std::tuple{130, 70, false}, std::tuple{110, 59, false}, std::tuple{110, 80, false}})
        EXPECT_EQ(back[y * 320 + x] & 0xFFFFFF,
                  inside ? (uint32_t(x & 0xFF) << 8) | uint32_t(y) : 0x102030u)
            << x << "," << y;
}

TEST_F(SdlBackendTest, SdlEventsBecomeEventRecords) {
    // Drops whatever opening the screen has queued, so that the records below come from the pushed
    // events.
    SysEventSource* source = sdl->Events();
    source->Flush();
    SDL_Event ev;
    std::memset(&ev, 0, sizeof ev);
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.scancode = SDL_SCANCODE_A;
    ev.key.keysym.sym = SDLK_a;
    ev.key.keysym.mod = KMOD_LSHIFT;
    SDL_PushEvent(&ev);
    // The press of A and this text make one record together: the character comes from the text,
    // Shift from the key press. That is why six pushed events give five input records.
    SDL_Event text;
    std::memset(&text, 0, sizeof text);
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "\xc3\xa9"); // é, as typed
    SDL_PushEvent(&text);
    // Ctrl with the period has no text event after it, so its character must come from the key
    // press.
    ev.key.keysym.scancode = SDL_SCANCODE_PERIOD;
    ev.key.keysym.sym = SDLK_PERIOD;
    ev.key.keysym.mod = KMOD_LCTRL;
    SDL_PushEvent(&ev);
    ev.key.keysym.scancode = SDL_SCANCODE_UP;
    ev.key.keysym.sym = SDLK_UP;
    ev.key.keysym.mod = 0;
    // A repeated key press becomes kEvtAutoKey instead of kEvtKeyDown.
    ev.key.repeat = 1;
    SDL_PushEvent(&ev);
    PushPress(SDL_BUTTON_RIGHT, 40, 30);
    SDL_Event quit;
    std::memset(&quit, 0, sizeof quit);
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);

    std::vector<EventRecord> records;
    EventRecord e;
    while (source->Next(&e, 0))
        records.push_back(e);
    std::vector<EventRecord> input;
    // The backend may report system or null events among the pushed ones. They are left out so
    // that the indexes below are fixed.
    for (const EventRecord& r : records)
        if (r.what != kEvtOS && r.what != kEvtNull) input.push_back(r);
    ASSERT_EQ(input.size(), 5u);
    EXPECT_EQ(input[0].what, kEvtKeyDown);
    EXPECT_EQ(input[0].message & 0xFF, 0x8Eu); // é in Mac Roman
    EXPECT_EQ((input[0].message >> 8) & 0xFF, 0u);
    EXPECT_TRUE(input[0].modifiers & kModShift);
    EXPECT_EQ(input[1].message & 0xFF, unsigned('.'));
    EXPECT_TRUE(input[1].modifiers & kModCmd);
    EXPECT_EQ(input[2].what, kEvtAutoKey);
    // The virtual key sits in the second byte and the character in the lowest: 126 and 30 make
    // 0x7E1E.
    EXPECT_EQ(input[2].message, (126u << 8) | 30u);
    EXPECT_EQ(input[3].what, kEvtMouseDown);
    EXPECT_TRUE(input[3].modifiers & kModControl); // the right button is a Control-click
    EXPECT_EQ(input[3].where.h, 40);
    EXPECT_EQ(input[3].where.v, 30);
    EXPECT_EQ(input[4].what, kEvtHighLevel);
    EXPECT_EQ(input[4].message, kAEQuit);
}

// X tells the time of each press, and SDL hands its event over just before the press it makes of
// it: the presses keep X's intervals for the clicks while their `when` stays when the program
// took them. A press X did not time, and one after a long pause, count from their `when`.
TEST_F(SdlBackendTest, PressesKeepTheDisplaysIntervalsForTheClicks) {
    SYS_UseManualClock(5000);
    SYS_ForgetPressTimes();
    SysEventSource* source = sdl->Events();
    source->Flush();
    // The clock counts 60 ticks a second and X counts milliseconds. The second press comes 160 ms
    // after the first, which is 9.6 ticks and expected as 10, giving 5010 although the press is
    // taken at 5060. Another 100 ms are 6 ticks, giving 5016, and 10 ms more give 5017. The
    // untimed press is taken at 5150 and the last one at 5210, and both keep those times.
    struct Press {
        const char* name;
        unsigned takenAfter; // ticks after the press before
        int xTime;           // the press's time on X's clock, -1 none
        uint32_t clickTicks; // its time for the clicks
    } presses[] = {{"the first", 0, 70000, 5000},
                   {"a sixth of a second later, taken a second later", 60, 70160, 5010},
                   {"a second click of it", 60, 70260, 5016},
                   {"untimed", 30, -1, 5150},
                   {"just after the last timed", 30, 70270, 5017},
                   {"after a long pause", 30, 99000, 5210}};
    for (const Press& p : presses) {
        SCOPED_TRACE(p.name);
        SYS_AdvanceManualClock(p.takenAfter);
        SDL_SysWMmsg msg;
        std::memset(&msg, 0, sizeof msg);
        SDL_VERSION(&msg.version);
        msg.subsystem = SDL_SYSWM_X11;
        msg.msg.x11.event.type = ButtonPress;
        msg.msg.x11.event.xbutton.button = Button1;
        msg.msg.x11.event.xbutton.time = Time(p.xTime);
        SDL_Event wm;
        std::memset(&wm, 0, sizeof wm);
        wm.type = SDL_SYSWMEVENT;
        // The event carries only a pointer to msg, which lives for one pass of the loop. The time
        // must therefore be read during the push, and the check below makes sure that no such
        // event stays queued.
        wm.syswm.msg = &msg;
        if (p.xTime >= 0) SDL_PushEvent(&wm);
        EXPECT_FALSE(SDL_HasEvent(SDL_SYSWMEVENT)) << "X's own events are read, not queued";
        PushPress(SDL_BUTTON_LEFT, 40, 30);
        EventRecord e;
        bool pressed = false;
        // A poll may first end at the mark SDL leaves behind the events of its last poll.
        for (int tries = 0; !pressed && tries < 4; ++tries)
            pressed = source->Next(&e, 0) && e.what == kEvtMouseDown;
        ASSERT_TRUE(pressed);
        // The record keeps the moment the program took the press, while SYS_PressTicks gives the
        // time used for the clicks.
        EXPECT_EQ(e.when, SYS_Timer(nullptr)) << "taken now";
        EXPECT_EQ(SYS_PressTicks(e), p.clickTicks);
    }
    SYS_ForgetPressTimes();
    SYS_UseSystemClock();
}
