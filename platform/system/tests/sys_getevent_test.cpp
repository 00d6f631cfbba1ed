#include "foundation/basics/sanitizer.h"
#include "layer_fixture.h"

#include "model/views/view.h"
#include "platform/system/sys_timer.h"
#include "platform/ui/menubar.h"
#include "platform/views/renderoptions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A dialog layer whose modal dialog comes and goes as a test says.
class FakeDialogs : public SysDialogLayer {
public:
    short IsModalDialog(short* passClicks) override {
        *passClicks = pass;
        return modal;
    }
    short ProcessDialogEvent(const EventRecord& e, WindowRef) override {
        offered.push_back(e.what);
        return take;
    }
    void CheckDialogScroll(short direction, WindowRef) override { scrolled = direction; }
    short modal = 0;
    short pass = 0;
    short take = 0;
    short scrolled = 0;
    std::vector<unsigned short> offered;
};

class FakeMenus : public SysMenuLayer {
public:
    long MenuKey(unsigned char ch) override { return ch == 'q' ? (129L << 16) | 3 : 0; }
    long MenuSelect(Point) override {
        ++selects;
        return pick;
    }
    void CheckDeskAccessories(short menu, short item) override {
        desk.push_back(std::to_string(menu) + "/" + std::to_string(item));
    }
    long pick = 0;
    int selects = 0;
    std::vector<std::string> desk;
};

class RecordingMenuBar : public kvoMenuBar {
public:
    bool Active() const override { return true; }
    void Action(short menu, short item) override {
        actions.push_back(std::to_string(menu) + "/" + std::to_string(item));
    }
    std::vector<std::string> actions;
};

} // namespace

class EventPoll : public LayerTest {
protected:
    SysEventQueue& Q() { return backend->queue; }
    char KeyOf(unsigned char ch, unsigned char vkey, unsigned short mods = 0) {
        Q().PostKeyDown(ch, vkey, mods);
        return Poll().key;
    }
};

TEST_F(EventPoll, KeyTranslationTable) {
    struct Case {
        unsigned char ch, vkey, key;
    } cases[] = {
        {127, 117, 8},  {8, 51, 8},     {13, 36, 7},    {3, 76, 7},     {10, 0, 7},
        {27, 53, 5},    {30, 126, 130}, {31, 125, 131}, {28, 123, 128}, {29, 124, 129},
        {'a', 0, 'a'},  {32, 49, 32},   {16, 122, 240}, {16, 120, 241}, {16, 99, 242},
        {16, 118, 243}, {16, 96, 244},  {16, 97, 245},  {16, 98, 246},  {16, 100, 247},
        {16, 101, 248}, {16, 109, 249}, {16, 103, 250}, {16, 111, 251}, {16, 104, 251},
        {16, 105, 252}, {16, 107, 253}, {16, 113, 254}, {16, 50, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<unsigned char>(KeyOf(c.ch, c.vkey)), c.key)
            << int(c.ch) << " " << int(c.vkey);
        EXPECT_EQ(SYS_LastKeyHit(), c.key);
    }
    EXPECT_EQ(fields.lastChar, 16);
}

TEST_F(EventPoll, KeyFlagsAndRepeats) {
    KeyOf(32, 49);
    EXPECT_EQ(fields.spaceHit, 1);
    KeyOf(10, 0); // line feed gives Return's key but is not Return
    EXPECT_EQ(fields.returnHit, 0);
    KeyOf(3, 76);
    EXPECT_EQ(fields.returnHit, 1);
    fields.returnHit = 0;
    KeyOf(13, 36);
    EXPECT_EQ(fields.returnHit, 1);
    KeyOf(27, 53);
    EXPECT_EQ(fields.abortHit, 1);

    // A held arrow: the first press translated, the repeats raw.
    Q().PostKeyDown(30, 126);
    Q().PostAutoKey(30, 126);
    Q().PostAutoKey(30, 126);
    Q().PostKeyUp(30, 126);
    EXPECT_EQ(static_cast<unsigned char>(Poll().key), 130);
    EXPECT_EQ(Poll().key, 30);
    EXPECT_EQ(Poll().key, 30);
    EXPECT_EQ(Poll().key, '~');
    EXPECT_EQ(SYS_LastKeyHit(), '~');
}

TEST_F(EventPoll, CommandKeysNeverReachTheCaller) {
    FakeMenus menus;
    RecordingMenuBar bar;
    SYS_SetMenuLayer(&menus);
    menuBar = &bar;
    MENUBAR_InstallPlatformHooks();
    EXPECT_EQ(KeyOf('.', 47, kModCmd), '~');
    EXPECT_EQ(fields.abortHit, 1);
    EXPECT_TRUE(bar.actions.empty()); // Command-period runs no command

    EXPECT_EQ(KeyOf('q', 12, kModCmd), '~');
    ASSERT_EQ(bar.actions.size(), 1u);
    EXPECT_EQ(bar.actions[0], "129/3");
    EXPECT_EQ(menus.desk.back(), "129/3");

    EXPECT_EQ(KeyOf('z', 6, kModCmd), '~'); // no equivalent: no command
    EXPECT_EQ(bar.actions.size(), 1u);
    EXPECT_EQ(menus.desk.back(), "122/0");

    // The grave accent without an equivalent is menu 130, item 10.
    SYS_doMenuCommand(0, 96);
    EXPECT_EQ(bar.actions.back(), "130/10");
    menuBar = nullptr;
}

TEST_F(EventPoll, WithoutApplicationStateKeysReadNone) {
    SYS_SetAppState(nullptr);
    EXPECT_EQ(KeyOf('a', 0), '~');
    SYS_SetAppState(&refs);
}

TEST_F(EventPoll, BlockedInputWritesNothing) {
    fields.draw3D = 1;
    Q().PostKeyDown('a', 0);
    PollResult r = Poll();
    EXPECT_EQ(r.key, 0);
    EXPECT_EQ(r.win, -999);
    EXPECT_EQ(r.x, -999);
    EXPECT_EQ(Q().Pending(), 1u);
}

TEST_F(EventPoll, ModalDialogShowsOnlyEmptyEventsButUpdatesGoOn) {
    RecordingWindow* d = Make(1, 100, 100, 400, 300);
    fields.curWindow = d->id;
    Drain();
    FakeDialogs dialogs;
    SYS_SetDialogLayer(&dialogs);
    dialogs.modal = 1;

    Q().PostMouseDown(200, 200);
    Q().PostMouseUp(200, 200);
    Q().PostKeyDown('a', 0);
    Q().PostMove(10, 10); // the key below happens over no window
    Q().PostKeyDown('b', 11);
    for (int i = 0; i < 5; ++i) {
        PollResult r = Poll();
        EXPECT_EQ(r.key, '~');
        EXPECT_EQ(r.button, 0);
    }
    EXPECT_EQ(SYS_GetButtonHit(), 0);

    SYS_InvalidRect(d->id, 0, 0, -1, -1);
    const int updates = d->Count("update");
    PollResult r = Poll();
    EXPECT_EQ(d->Count("update"), updates + 1);
    EXPECT_EQ(r.win, -1);

    // A dialog that lets clicks through passes one into the drawing window once released.
    dialogs.pass = 1;
    dialogs.take = 1;
    SysWindow* dialog =
        WM_NewWindow(Rect{50, 500, 150, 700}, 1985, true, true, true, nullptr, kRefConDialog);
    Q().PostMouseDown(600, 100);
    Q().PostMove(601, 100);
    Q().PostMouseUp(601, 100);
    r = Poll();
    EXPECT_EQ(r.button, 1);
    EXPECT_EQ(r.win, d->id);
    EXPECT_EQ(Q().Pending(), 1u); // waited for the release
    WM_DisposeWindow(dialog);
}

TEST_F(EventPoll, MenuBarClickWhileModalDoesNothing) {
    FakeMenus menus;
    menus.pick = (130L << 16) | 5;
    RecordingMenuBar bar;
    menuBar = &bar;
    MENUBAR_InstallPlatformHooks();
    SYS_SetMenuLayer(&menus);
    SYS_SetMenuBarHeight(20);
    FakeDialogs dialogs;
    SYS_SetDialogLayer(&dialogs);
    dialogs.modal = 1;
    Q().PostMouseDown(30, 5);
    Poll();
    EXPECT_EQ(menus.selects, 0);
    dialogs.modal = 0;
    Q().PostMouseDown(30, 5);
    Poll();
    EXPECT_EQ(menus.selects, 1);
    ASSERT_EQ(bar.actions.size(), 1u);
    EXPECT_EQ(bar.actions[0], "130/5");
    menuBar = nullptr;
}

TEST_F(EventPoll, UpdateEventsRepaintAndReportNoWindow) {
    RecordingWindow* a = Make(3, 100, 100, 200, 200);
    RecordingWindow* b = Make(3, 300, 100, 400, 200);
    ASSERT_EQ(b->id, 1);
    PollResult r = Poll(); // b is in front: its update first
    EXPECT_EQ(b->Count("update"), 1);
    EXPECT_EQ(r.win, 1); // the window in slot 1 keeps its id
    r = Poll();
    EXPECT_EQ(a->Count("update"), 1);
    EXPECT_EQ(r.win, -1);
    EXPECT_EQ(WM_NextUpdate(), nullptr);
}

// A drawing window shaded is repainted whole, its update region taken as done first; wireframe,
// and every other window, repaint inside the update, where only the region shows anew.
TEST_F(EventPoll, AShadedDrawingRepaintsWholeAfterItsUpdate) {
    struct Watching : RecordingWindow {
        using RecordingWindow::RecordingWindow;
        void Update() override {
            RecordingWindow::Update();
            inside.push_back(SYS_WindowOfId(id)->updating);
        }
        std::vector<bool> inside;
    };
    struct Case {
        const char* name;
        short kind;
        unsigned char mode;
        bool inside;
    } cases[] = {{"shaded drawing", kWinDrawing, 5, false},
                 {"wireframe drawing", kWinDrawing, 1, true},
                 {"shaded palette", 3, 5, true}};
    const RenderClass saved = RenderOptions;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderOptions.staticMode = c.mode;
        auto w = std::make_unique<Watching>(c.kind, 100, 100, 300, 300);
        ASSERT_EQ(SYS_CreateWindow(w.get()), 1);
        SYS_SetCurrentWindow(w->id, 2);
        while (WM_NextUpdate())
            Poll();
        w->inside.clear();
        SYS_InvalidRect(w->id, 10, 10, 20, 20);
        Poll();
        ASSERT_EQ(w->inside.size(), 1u);
        EXPECT_EQ(w->inside[0], c.inside);
        EXPECT_EQ(WM_NextUpdate(), nullptr) << "the update is done";
        SYS_destroywindow(w->id);
    }
    RenderOptions = saved;
}

TEST_F(EventPoll, PositionsAreLocalToTheCurrentWindow) {
    RecordingWindow* a = Make(3, 100, 100, 200, 200);
    Drain();
    Q().PostMouseDown(150, 160);
    PollResult r = Poll();
    EXPECT_EQ(r.win, a->id);
    EXPECT_EQ(r.x, 50);
    EXPECT_EQ(r.y, 60);
    EXPECT_EQ(r.button, 1);
    // The press stays pending until the release.
    Q().PostMove(152, 161);
    r = Poll();
    EXPECT_EQ(r.button, 1);
    Q().PostMouseUp(152, 161);
    EXPECT_EQ(Poll().button, 0);
    // Over no window: global, no window.
    Q().PostMouseDown(500, 500);
    r = Poll();
    EXPECT_EQ(r.win, -1);
    EXPECT_EQ(r.button, 0);
}

TEST_F(EventPoll, IdleWithoutMovement) {
    Q().PostMove(20, 20);
    Poll();
    EXPECT_EQ(fields.mouseIdle, 0);
    Poll(); // a null event where the pointer was
    EXPECT_EQ(fields.mouseIdle, 1);
    Q().PostMove(21, 20);
    Poll();
    EXPECT_EQ(fields.mouseIdle, 0);
}

TEST_F(EventPoll, ModifierHoldWordsAndHooks) {
    static std::vector<short> shiftCalls;
    shiftCalls.clear();
    fields.executeWhenShiftHit = [](short ch) -> short {
        shiftCalls.push_back(ch);
        return 0;
    };
    SYS_UseManualClock(5000);
    Q().PostKeyDown('A', 0, kModShift);
    Poll();
    EXPECT_EQ(fields.shiftKey, 5000);
    SYS_AdvanceManualClock(10);
    Q().PostMove(3, 3, kModShift);
    Poll();
    EXPECT_EQ(fields.shiftKey, 5000); // the press time is kept
    Q().PostMove(3, 3, 0);
    Poll();
    EXPECT_EQ(fields.shiftKey, -1); // just released
    Q().PostMove(4, 3, 0);
    Poll();
    EXPECT_EQ(fields.shiftKey, 0);
    ASSERT_EQ(shiftCalls.size(), 3u); // held twice, released once
    EXPECT_EQ(shiftCalls[0], 'A');

    Q().PostMove(4, 4, kModCmd | kModOption | kModControl);
    Poll();
    EXPECT_NE(fields.cmdKey, 0);
    EXPECT_NE(fields.optionKey, 0);
    EXPECT_NE(fields.controlKey, 0);
    EXPECT_EQ(fields.shiftKey, 0);
}

TEST_F(EventPoll, ShiftNeverSetsTheButtonReleasedBit) {
    Q().PostMouseDown(10, 10, kModShift);
    EventRecord e;
    SYS_GetEvent(&e);
    EXPECT_EQ(e.modifiers & kModBtnState, 0);
    EXPECT_EQ(e.modifiers & kModShift, kModShift);
    Q().PostMouseUp(10, 10, kModShift);
    SYS_GetEvent(&e);
    EXPECT_EQ(e.modifiers & kModBtnState, kModBtnState);
    Q().PostMove(10, 10, kModBtnState | kModShift); // a source that claims it: the button decides
    SYS_GetEvent(&e);
    EXPECT_EQ(e.modifiers, kModBtnState | kModShift);
}

TEST_F(EventPoll, SuspendResumeAndQuit) {
    RecordingWindow* a = Make(3, 100, 100, 200, 200);
    Drain();
    Q().PostOS(kOSSuspendResume);
    Poll();
    EXPECT_TRUE(SYS_Suspended());
    EXPECT_EQ(NewOption, 1);
    Q().PostMouseDown(150, 150);
    EXPECT_EQ(Poll().win, -1); // in the background no window is reported
    Q().PostMouseUp(150, 150);
    Poll();
    NewOption = 0;
    Q().PostOS(kOSSuspendResume | kOSResume);
    Poll();
    EXPECT_FALSE(SYS_Suspended());
    EXPECT_EQ(NewOption, 1);
    Q().PostMouseDown(150, 150);
    EXPECT_EQ(Poll().win, a->id);

    Q().PostHighLevel(kAEQuit);
    Poll();
    EXPECT_EQ(fields.closeRequest, 2);
    EXPECT_EQ(Quitting, 1);
}

TEST_F(EventPoll, WheelGoesToTheViewOrTheDialog) {
    RecordingWindow* d = Make(1, 100, 100, 400, 300);
    WindowRef w = SYS_WindowOfId(d->id);
    EXPECT_TRUE(w->wheelHandler);
    EventRecord wheel;
    wheel.what = kEvtWheel;
    wheel.message = 1;
    wheel.where = Point{200, 200};
    EXPECT_EQ(ProcessWindowEvent(w, wheel), -9874); // no view to zoom
    ViewClass view;
    curDrawView = &view;
    VIEW_InstallWheelHook();
    for (unsigned short mods :
         {0, int(kModShift), int(kModOption), int(kModControl), int(kModCmd)}) {
        wheel.modifiers = mods;
        wheel.message = static_cast<uint32_t>(-1);
        EXPECT_EQ(ProcessWindowEvent(w, wheel), 0);
    }
    wheel.message = 0;
    EXPECT_EQ(ProcessWindowEvent(w, wheel), -9874);
    curDrawView = nullptr;

    FakeDialogs dialogs;
    SYS_SetDialogLayer(&dialogs);
    SysWindow* dialog =
        WM_NewWindow(Rect{400, 500, 500, 700}, 1985, true, true, true, nullptr, kRefConDialog);
    wheel.message = static_cast<uint32_t>(-3);
    wheel.where = Point{450, 600};
    EXPECT_EQ(ProcessWindowEvent(w, wheel), 0);
    EXPECT_EQ(dialogs.scrolled, -1);
    WM_DisposeWindow(dialog);

    // A wheel step in the queue is handed over by the fetch, never returned.
    Q().PostWheel(2, 200, 200);
    EventRecord e;
    SYS_GetEvent(&e);
    EXPECT_NE(e.what, kEvtWheel);
}

TEST_F(EventPoll, ScrollBarPressIsTrackedInsideThePoll) {
    RecordingWindow* d = Make(1, 0, 0, 400, 300);
    fields.curWindow = d->id;
    Drain();
    // The down arrow of the vertical bar.
    Q().PostMouseDown(392, 275);
    Q().PostMouseUp(392, 275);
    PollResult r = Poll();
    EXPECT_EQ(r.win, -1);
    EXPECT_EQ(r.button, 0);
    EXPECT_EQ(Q().Pending(), 0u);
    // With Command held the press reaches the caller.
    Q().PostMouseDown(392, 275, kModCmd);
    r = Poll();
    EXPECT_EQ(r.button, 1);
    EXPECT_EQ(r.win, d->id);
}

TEST_F(EventPoll, TimersRunFromThePoll) {
    static int ticks = 0;
    ticks = 0;
    SYS_SetTickHook([] { ++ticks; });
    // A tick of its own: a test before may have run the hook on this one.
    SYS_AdvanceManualClock(1);
    Poll();
    Poll();
    EXPECT_EQ(ticks, 1);
    SYS_AdvanceManualClock(1);
    Poll();
    EXPECT_EQ(ticks, 2);
    SYS_SetTickHook(nullptr);
}

namespace {

// The queue underneath, with the waits the poll asks of it written down.
class WaitRecorder : public SysEventSource {
public:
    explicit WaitRecorder(SysEventQueue& q) : queue(q) {}
    bool Next(EventRecord* e, unsigned sleepTicks) override {
        if (sleepTicks > 0) {
            waits.push_back(sleepTicks);
            if (onWait) onWait();
        }
        return queue.Next(e, sleepTicks);
    }
    bool PeekKeyDown(EventRecord* e) override { return queue.PeekKeyDown(e); }
    bool TakeKeyDown(EventRecord* e) override { return queue.TakeKeyDown(e); }
    bool TakeWheel(EventRecord* e, unsigned short modifiers) override {
        return queue.TakeWheel(e, modifiers);
    }
    bool StillDown() override { return queue.StillDown(); }
    Point Mouse() override { return queue.Mouse(); }
    bool Button() override { return queue.Button(); }
    unsigned short Modifiers() override { return queue.Modifiers(); }
    void KeyMap(unsigned char keys[16]) override { queue.KeyMap(keys); }
    void Flush() override { queue.Flush(); }
    bool Exhausted() const override { return queue.Exhausted(); }
    SysEventQueue& queue;
    std::vector<unsigned> waits;
    std::function<void()> onWait; // at each wait longer than none
};

} // namespace

class IdleWait : public EventPoll {
protected:
    void SetUp() override {
        EventPoll::SetUp();
        SYS_ResetEventState();
        recorder = std::make_unique<WaitRecorder>(Q());
        SYS_SetEventSource(recorder.get());
    }
    void TearDown() override {
        SYS_SetEventSource(nullptr);
        SYS_ResetEventState();
        EventPoll::TearDown();
    }
    // The waits of n polls, each from a loop waiting for input when idle is set.
    std::vector<unsigned> Waits(int n, bool idle = true) {
        recorder->waits.clear();
        for (int i = 0; i < n; ++i) {
            if (idle) SYS_AllowIdleWait();
            Poll();
        }
        return recorder->waits;
    }
    std::unique_ptr<WaitRecorder> recorder;
};

TEST_F(IdleWait, AQuietLoopWaitsForInputOnlyAfterItsFirstPasses) {
    using W = std::vector<unsigned>;
    Q().PostMove(20, 20);
    // The move, three passes at the sleep time (the rest is seen), then the long waits.
    EXPECT_EQ(Waits(6), (W{1, 1, 1, SYS_IdleWaitTicks(), SYS_IdleWaitTicks()}));
    EXPECT_LE(SYS_IdleWaitTicks(), 60u);
    // A move, a changed modifier and a key each start the count again.
    Q().PostMove(21, 20);
    EXPECT_EQ(Waits(3), (W{1, 1}));
    Q().PostMove(21, 20, kModShift);
    EXPECT_EQ(Waits(5), (W{1, 1, 1, SYS_IdleWaitTicks()}));
    Q().PostKeyDown('a', 0);
    EXPECT_EQ(Waits(2), (W{1}));
    // A loop that works on every pass keeps the sleep time however quiet it is.
    EXPECT_EQ(Waits(6, false), (W(6, 1)));
    // While a dialog field has the focus the poll does not sleep, until it is quiet: then it
    // waits for input as without the focus.
    SYS_SetSleepTicks(0);
    Q().PostMove(22, 20);
    EXPECT_EQ(Waits(6), (W{SYS_IdleWaitTicks(), SYS_IdleWaitTicks()}));
    EXPECT_EQ(Waits(3, false), W{}) << "a loop that works on every pass does not sleep";
    SYS_SetSleepTicks(1);
}

// The heap a finished piece of work freed goes back to the system once the loop comes to rest
// (a drawing's reading leaves tens of megabytes so), and not while the loop is still busy.
TEST_F(IdleWait, AQuietLoopHandsBackTheHeapFinishedWorkFreed) {
#ifdef QM_ADDRESS_SANITIZER
    GTEST_SKIP() << "the sanitizers' allocator keeps freed blocks in its own quarantine";
#endif
    const auto resident = [] {
        long size = 0, pages = 0;
        FILE* f = std::fopen("/proc/self/statm", "r");
        if (!f || std::fscanf(f, "%ld %ld", &size, &pages) != 2) pages = 0;
        if (f) std::fclose(f);
        return pages * sysconf(_SC_PAGESIZE);
    };
    constexpr size_t kBlock = 16384;
    constexpr long kMB = 1 << 20;
    std::vector<char*> blocks;
    for (int i = 0; i < 3000; ++i) {
        blocks.push_back(static_cast<char*>(std::malloc(kBlock)));
        std::memset(blocks.back(), 1, kBlock);
    }
    // The last block stays, so the freed ones lie below the heap's top.
    char* pin = blocks.back();
    blocks.pop_back();
    const long full = resident();
    for (char* p : blocks)
        std::free(p);
    Q().PostMove(20, 20);
    Waits(2);
    EXPECT_GT(resident(), full - 8 * kMB) << "the loop is not at rest yet";
    Waits(4);
    EXPECT_LT(resident(), full - 32 * kMB) << "the freed heap went back at rest";
    std::free(pin);
}

TEST_F(IdleWait, TheWaitEndsWhenTheNextTimerIsDue) {
    static int fired = 0;
    fired = 0;
    kvoTimer early([](unsigned reason) { fired += reason == 2; }, 10);
    kvoTimer late(nullptr, 40);
    late.Enable(1);
    early.Enable(1);
    Waits(4);
    EXPECT_EQ(Waits(1), std::vector<unsigned>{10});
    SYS_AdvanceManualClock(4);
    EXPECT_EQ(Waits(1), std::vector<unsigned>{6});
    // At its due time the pass fires it first; it runs again in 10 ticks, the other in 30.
    SYS_AdvanceManualClock(6);
    EXPECT_EQ(Waits(1), std::vector<unsigned>{10});
    EXPECT_EQ(fired, 1);
    early.Disable();
    EXPECT_EQ(Waits(1), std::vector<unsigned>{30});
    late.Disable();
    EXPECT_EQ(SYS_IdleWaitTicks(), 60u);
}

namespace {

// The view's side of the wheel, writing down each move it is asked for ("action x notches"),
// and marking the screen as a repaint does.
std::vector<std::string>& WheelMoves() {
    static std::vector<std::string> moves;
    return moves;
}

bool RecordWheelMove(short action, int notches) {
    if (action == kViewWheelAsk) return true;
    WheelMoves().push_back(std::to_string(action) + "x" + std::to_string(notches));
    WM_MarkScreenDirty();
    return true;
}

} // namespace

TEST_F(IdleWait, WheelStepsWaitingTogetherMoveTheViewOnceByAllOfThem) {
    Make(1, 100, 100, 400, 300);
    Drain();
    SYS_viewWheelHook = RecordWheelMove;
    struct Notch {
        int delta;
        unsigned short mods;
        bool moveFirst = false;
    };
    struct Case {
        const char* what;
        std::vector<Notch> notches;
        std::vector<std::string> moves;
    } cases[] = {
        {"three away", {{1, 0}, {1, 0}, {1, 0}}, {"3x3"}},
        {"two toward", {{-1, 0}, {-1, 0}}, {"4x2"}},
        {"with Shift a scroll", {{1, kModShift}, {1, kModShift}}, {"1x2"}},
        {"the keys change between them", {{1, 0}, {1, kModShift}, {1, 0}}, {"3x1", "1x1", "3x1"}},
        {"the wheel turns back", {{1, 0}, {1, 0}, {-1, 0}}, {"3x2", "4x1"}},
        {"a move between them", {{1, 0}, {1, 0, true}}, {"3x1", "3x1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WheelMoves().clear();
        for (const Notch& n : c.notches) {
            if (n.moveFirst) Q().PostMove(200, 200);
            Q().PostWheel(n.delta, 200, 200, n.mods);
        }
        Waits(4);
        EXPECT_EQ(WheelMoves(), c.moves);
    }
    SYS_viewWheelHook = nullptr;
}

// What the wheel drew is on the screen before the poll waits for the next input: a notch with
// nothing after it showed only when the wait ended, up to a second later.
TEST_F(IdleWait, AWheelsFrameIsShownBeforeThePollWaits) {
    Make(1, 100, 100, 400, 300);
    Drain();
    Waits(4);
    WheelMoves().clear();
    SYS_viewWheelHook = RecordWheelMove;
    const int before = backend->presents;
    std::vector<int> shown;
    recorder->onWait = [&] { shown.push_back(backend->presents - before); };
    Q().PostWheel(1, 200, 200);
    Waits(1);
    recorder->onWait = nullptr;
    SYS_viewWheelHook = nullptr;
    ASSERT_EQ(WheelMoves().size(), 1u);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 1) << "the wheel's frame was presented before the wait";
}
