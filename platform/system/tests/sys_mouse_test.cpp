/*
 * Posts mouse and key events to a queue and checks what the window layer makes of them. A gesture
 * is queued whole, because a drag is tracked by reading the moves and the release that follow its
 * press. Drain or Poll then lets the layer work: Poll's result is what the caller sees, while the
 * recording windows log the calls they got. Events carry screen positions, and windows get them
 * relative to their content. Waiting is done on a manual clock, so the double click cases don't
 * depend on the machine's speed.
 */
#include "display_times.h"
#include "layer_fixture.h"

#include "platform/ui/kvorect.h"

class MouseRouting : public LayerTest {
protected:
    SysEventQueue& Q() { return backend->queue; }
    // Only queues the press and the release; nothing is handled until the test calls Drain or
    // Poll.
    void Click(short h, short v, unsigned short mods = 0) {
        Q().PostMouseDown(h, v, mods);
        Q().PostMouseUp(h, v, mods);
    }
};

TEST_F(MouseRouting, DoubleClicksNeedFourPixelsAndTheTime) {
    RecordingWindow* w = Make(3, 100, 100, 300, 300);
    Drain();
    struct Case {
        short dx, dy;
        unsigned wait;
        bool isDouble;
    } cases[] = {{4, 4, 5, true},
                 {5, 0, 5, false},
                 {0, 5, 5, false},
                 {-4, -4, 5, true},
                 {0, 0, kDoubleClickTicks, false},
                 {0, 0, kDoubleClickTicks - 1, true}};
    for (const Case& c : cases) {
        // Forgets the previous case's last click, which could otherwise pair with this case's
        // first.
        SYS_ClearDoubleClick();
        w->calls.clear();
        Click(150, 150);
        Drain();
        SYS_AdvanceManualClock(c.wait);
        Click(static_cast<short>(150 + c.dx), static_cast<short>(150 + c.dy));
        Drain();
        ASSERT_EQ(w->calls.size(), 2u);
        // The first click is reported as a single one at once and not held back for a second. The
        // second then comes as a double with its place in the window: 150 + 4 on the screen is 54
        // in content that starts at 100.
        EXPECT_EQ(w->calls[0], "single");
        EXPECT_EQ(w->calls[1], c.isDouble ? "double " + std::to_string(50 + c.dx) + "," +
                                                std::to_string(50 + c.dy)
                                          : "single")
            << c.dx << "," << c.dy << " after " << c.wait;
    }
}

// Where the display times the presses, a double click is counted by its times, not by when a
// busy program took the presses; without them, by when they were taken.
TEST_F(MouseRouting, DoubleClicksCountByTheDisplaysTimesOfThePresses) {
    RecordingWindow* w = Make(3, 100, 100, 300, 300);
    Drain();
    DisplayTimedSource display(&Q());
    struct Case {
        const char* name;
        unsigned taken; // ticks between taking the presses
        int made;       // milliseconds between them on the display's clock, -1 untimed
        bool isDouble;
    } cases[] = {{"made quickly, taken late", 60, 160, true},
                 {"made slowly, taken at once", 0, 600, false},
                 {"untimed, taken late", 60, -1, false},
                 {"untimed, taken quickly", 10, -1, true}};
    uint32_t made = 100000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SYS_ClearDoubleClick();
        w->calls.clear();
        if (c.made >= 0) display.pressTimes = {made, made + uint32_t(c.made)};
        Click(150, 150);
        Drain();
        SYS_AdvanceManualClock(c.taken);
        Click(150, 150);
        Drain();
        ASSERT_EQ(w->calls.size(), 2u);
        EXPECT_EQ(w->calls[1], c.isDouble ? "double 50,50" : "single");
        // Moves both clocks well on, so that the next case's presses lie far from these.
        made += 10000;
        SYS_AdvanceManualClock(100);
    }
}

TEST_F(MouseRouting, ClickIntoAnotherDrawingWindowOnlyActivatesIt) {
    RecordingWindow* a = Make(1, 50, 50, 350, 350);
    RecordingWindow* b = Make(1, 400, 50, 700, 350);
    // The first window is the current one, while the click at 500, 200 falls into the second.
    fields.curWindow = a->id;
    Drain();
    Q().PostMouseDown(500, 200);
    Q().PostMove(502, 201);
    Q().PostMouseUp(502, 201);
    PollResult r = Poll();
    // The press, the move and the release are all used up by the activation, so the tool that is
    // running doesn't draw a point in the newly chosen window.
    EXPECT_EQ(r.button, 0); // the tool loop sees no click
    EXPECT_EQ(b->Count("activate 1"), 1);
    EXPECT_EQ(fields.curWindow, b->id);
    EXPECT_EQ(WM_FrontWindow(), SYS_WindowOfId(b->id));
    Drain();
    // In the current drawing window the click is the caller's.
    Q().PostMouseDown(500, 200);
    r = Poll();
    EXPECT_EQ(r.button, 1);
    EXPECT_EQ(r.win, b->id);
    // Still one activation: the second click found the window current and went to the caller
    // untouched.
    EXPECT_EQ(b->Count("activate 1"), 1);
}

TEST_F(MouseRouting, CloseBoxOfADrawingWindowRaisesTheCloseRequest) {
    RecordingWindow* a = Make(1, 50, 50, 350, 350);
    RecordingWindow* b = Make(1, 400, 50, 700, 350);
    fields.curWindow = b->id;
    Drain();
    const Rect box = WM_CloseBoxRect(SYS_WindowOfId(a->id));
    Click(static_cast<short>(box.left + 2), static_cast<short>(box.top + 2));
    PollResult r = Poll();
    EXPECT_EQ(r.win, -1);
    EXPECT_EQ(r.button, 0);
    // A drawing window isn't closed on the spot. The layer only leaves a request, so the window
    // still exists, is visible and has had no close call when Poll returns.
    EXPECT_EQ(fields.closeRequest, 1);
    EXPECT_EQ(NewOption, 1);
    EXPECT_EQ(fields.curWindow, a->id); // made current first, so the main loop closes it
    EXPECT_NE(SYS_WindowOfId(a->id), nullptr);
    EXPECT_TRUE(SYS_WindowOfId(a->id)->visible);
    EXPECT_EQ(a->Count("close"), 0);
}

TEST_F(MouseRouting, CloseBoxOfAPaletteClosesIt) {
    RecordingWindow* p = Make(3, 100, 100, 200, 300);
    Drain();
    const Rect box = WM_CloseBoxRect(SYS_WindowOfId(p->id));
    // Released outside the box: nothing.
    Q().PostMouseDown(static_cast<short>(box.left + 2), static_cast<short>(box.top + 2));
    // The release decides: a press that began in the box but ends outside it closes nothing.
    Q().PostMove(150, 200);
    Q().PostMouseUp(150, 200);
    Drain();
    EXPECT_EQ(p->Count("close"), 0);
    Click(static_cast<short>(box.left + 2), static_cast<short>(box.top + 2));
    Drain();
    EXPECT_EQ(p->Count("close"), 1);
    // The closed palette is hidden, not destroyed, so its record can still be looked up. No
    // request is raised for the main loop either.
    EXPECT_FALSE(SYS_WindowOfId(p->id)->visible);
    EXPECT_EQ(fields.closeRequest, 0);
}

TEST_F(MouseRouting, TitleStripDragMovesTheWindow) {
    RecordingWindow* p = Make(3, 100, 100, 200, 300);
    RecordingWindow* d = Make(1, 300, 100, 600, 400);
    Drain();
    const SysWindow* w = SYS_WindowOfId(p->id);
    ASSERT_EQ(ScreenPixel(150, 92), kWMStripActive);
    // The strip lies above the content, which starts at 100, so v 92 is on it.
    Q().PostMouseDown(150, 92);
    Q().PostMove(170, 110);
    Q().PostMove(200, 150);
    Q().PostMouseUp(200, 150);
    PollResult r = Poll();
    EXPECT_EQ(r.button, 0);
    // The window moves by the pointer's whole way: 200 - 150 = 50 across and 150 - 92 = 58 down,
    // from 100, 100 to 150, 158.
    EXPECT_EQ(w->content.left, 150);
    EXPECT_EQ(w->content.top, 158);
    EXPECT_EQ(p->Count("drag"), 1);
    EXPECT_EQ(p->left, 150); // the object took its new bounds
    EXPECT_EQ(p->top, 158);
    EXPECT_EQ(WM_FrontWindow(), w);
    // The strip went along, 8 pixels above the new top, and the uncovered old place shows the
    // desktop again.
    EXPECT_EQ(ScreenPixel(200, 150), kWMStripActive);
    EXPECT_EQ(ScreenPixel(120, 110), kWMDesktop);
    Drain();
    EXPECT_EQ(d->Count("drag"), 0);

    // The pointer is kept on the screen.
    Q().PostMouseDown(200, 150);
    Q().PostMove(-500, -500);
    Q().PostMouseUp(-500, -500);
    Drain();
    // The pointer stops at 0, 0 and not at -500, so the window moves by -200 and -150 to -50, 8.
    // The window itself may leave the screen in part.
    EXPECT_EQ(w->content.left, 150 - 200);
    EXPECT_EQ(w->content.top, 158 - 150);

    // With Control held the palette flips its layout instead of moving.
    Q().PostMouseDown(5, 3, kModControl);
    Q().PostMove(100, 100, kModControl);
    Q().PostMouseUp(100, 100, kModControl);
    Drain();
    EXPECT_EQ(w->content.left, -50);
}

TEST_F(MouseRouting, GrowBoxResizesDrawingWindows) {
    RecordingWindow* d = Make(1, 100, 100, 400, 300);
    Drain();
    Q().PostMouseDown(395, 295);
    Q().PostMove(420, 330);
    Q().PostMove(445, 345);
    Q().PostMouseUp(445, 345);
    PollResult r = Poll();
    EXPECT_EQ(r.button, 0);
    const SysWindow* w = SYS_WindowOfId(d->id);
    // The corner keeps its distance from the pointer: pressed 5 pixels inside 400, 300 and
    // released at 445, 345, it ends at 450, 350.
    EXPECT_EQ(w->content.right, 450);
    EXPECT_EQ(w->content.bottom, 350);
    EXPECT_EQ(d->Count("grow"), 1);
    EXPECT_EQ(d->right, 450);
    // The content is now 350 wide, and the control has moved with it to stay 15 pixels from the
    // right edge.
    EXPECT_EQ(GetControlIndex(SYS_WindowOfId(d->id), 2)->bounds.left, 350 - 15);
    EXPECT_FALSE(w->hasInvalid);

    // Not below the smallest size.
    Q().PostMouseDown(445, 345);
    Q().PostMove(0, 0);
    Q().PostMouseUp(0, 0);
    Drain();
    // The pointer alone would ask for a negative width; the size stops at 64.
    EXPECT_EQ(w->content.right - w->content.left, 64);
}

TEST_F(MouseRouting, FakeGrowOnlyForWindowsThatMayGrow) {
    RecordingWindow* palette = Make(3, 100, 100, 200, 200);
    RecordingWindow* other = Make(6, 300, 100, 400, 200);
    Drain();
    EventRecord e;
    Q().PostMouseDown(195, 195);
    SYS_GetEvent(&e);
    Q().PostMove(230, 240);
    Q().PostMouseUp(230, 240);
    // The palette's corner press counts as handled, with 1, although the size stays. The caller
    // must not treat it as a click.
    EXPECT_EQ(SYS_CheckFakeGrow(SYS_WindowOfId(palette->id), e, palette), 1);
    EXPECT_EQ(SYS_WindowOfId(palette->id)->content.right, 200); // palettes keep their size
    // Clears what the palette left unread, so the next SYS_GetEvent takes the other window's
    // press.
    Q().Flush();
    Q().PostMouseDown(395, 195);
    SYS_GetEvent(&e);
    Q().PostMove(430, 240);
    Q().PostMouseUp(430, 240);
    EXPECT_EQ(SYS_CheckFakeGrow(SYS_WindowOfId(other->id), e, other), 1);
    // 35 pixels to the right of the press, so 400 becomes 435.
    EXPECT_EQ(SYS_WindowOfId(other->id)->content.right, 435);
    // v 150, h 350 is in the middle of the window, away from the corner, so the press is left to
    // the caller.
    e.where = Point{150, 350};
    EXPECT_EQ(SYS_CheckFakeGrow(SYS_WindowOfId(other->id), e, other), 0);
}

TEST_F(MouseRouting, ZoomBoxZooms) {
    RecordingWindow* d = Make(1, 100, 100, 400, 300);
    Drain();
    const Rect box = WM_ZoomBoxRect(SYS_WindowOfId(d->id));
    Click(static_cast<short>(box.left + 1), static_cast<short>(box.top + 1));
    Drain();
    EXPECT_EQ(d->Count("zoom"), 1);
}

TEST_F(MouseRouting, StatusWindowCornerMovesIt) {
    RecordingWindow* s = Make(13, 0, 500, 800, 542);
    // The layer knows the status window by this id, so it has to be set before the click.
    StatusWindowId = s->id;
    Drain();
    // Both clicks are 7 pixels above the window's bottom edge: 542 at first, and 592 after the
    // move down by 50.
    Click(790, 535);
    Drain();
    EXPECT_EQ(SYS_WindowOfId(s->id)->content.top, 550); // 500 lies more than 60 above the bottom
    Click(790, 585);
    Drain();
    EXPECT_EQ(SYS_WindowOfId(s->id)->content.top, 500); // now near the bottom: up again
}

TEST_F(MouseRouting, CursorIsSetOnceUntilThePointerEntersAnotherWindow) {
    SYS_SetCursor(-1);
    EXPECT_FALSE(SYS_CursorImage(0).present); // the system arrow
    EXPECT_TRUE(SYS_CursorImage(5).present);
    EXPECT_TRUE(SYS_CursorImage(129).present);
    EXPECT_FALSE(SYS_CursorImage(130).present);
    EXPECT_FALSE(SYS_CursorImage(200).present);

    Make(3, 100, 100, 200, 200);
    Make(3, 500, 100, 600, 200); // slot 1 goes to the caller as it is: not this one
    Make(3, 300, 100, 400, 200);
    const int before = backend->cursorChanges;
    SYS_SetCursor(5);
    SYS_SetCursor(5);
    // Asking twice for the same cursor reaches the backend once.
    EXPECT_EQ(backend->cursorChanges, before + 1);
    EXPECT_EQ(backend->cursor, &SYS_CursorImage(5));
    Q().PostMove(150, 150);
    Poll();
    SYS_SetCursor(5);
    const int inFirst = backend->cursorChanges;
    Q().PostMove(160, 150); // the same window
    Poll();
    SYS_SetCursor(5);
    EXPECT_EQ(backend->cursorChanges, inFirst);
    Q().PostMove(350, 150); // another window
    PollResult r = Poll();
    EXPECT_EQ(r.win, 2);
    SYS_SetCursor(5);
    // Entering another window drops the remembered cursor, so the same id is set anew.
    EXPECT_EQ(backend->cursorChanges, inFirst + 1);
    SYS_SetCursor(0);
    EXPECT_EQ(backend->cursor, nullptr);
    SYS_SetCursor(300); // not an id: nothing
    EXPECT_EQ(SYS_LastCursor(), 0);
}

TEST_F(MouseRouting, KeyStillDownTable) {
    struct Case {
        std::vector<unsigned char> held;
        short key;
        short down;
    } cases[] = {
        {{kVKeySpace}, 32, 1},
        {{kVKeySpace, kVKeyShift}, 32, 1},
        {{kVKeySpace, kVKeyCapsLock}, 32, 1},
        {{kVKeySpace, kVKeyCommand}, 32, 0},
        {{kVKeySpace, 0}, 32, 0},
        {{kVKeyShift}, 56, 1},
        {{kVKeyShift, 0}, 56, 0},
        {{kVKeyX}, 120, 1},
        {{kVKeyX, kVKeyZ}, 120, 1},
        {{kVKeyX, kVKeyZ}, 122, 1},
        {{kVKeyX, kVKeyZ, kVKeyY}, 120, 0},
        {{kVKeyX, 1}, 120, 0},
        {{kVKeyX, 9}, 120, 0},
        {{kVKeyX, 25}, 120, 0},
        {{kVKeyZ}, 122, 1},
        {{kVKeyY}, 121, 1},
        {{kVKeyX, kVKeyT}, 121, 1},
        {{kVKeyY, kVKeyT}, 121, 0},
        {{kVKeyY, 8}, 121, 0},
        {{kVKeyX}, 200, 0},
        {{kVKeyX}, 'a', 0},
    };
    for (const Case& c : cases) {
        // Lets go of all 128 key codes first, so that a case doesn't inherit keys from the one
        // before.
        for (int k = 0; k < 128; ++k)
            Q().SetKeyHeld(static_cast<unsigned char>(k), false);
        for (unsigned char k : c.held)
            Q().SetKeyHeld(k, true);
        EXPECT_EQ(SYS_KeyStillDown(c.key), c.down) << "key " << c.key << " with " << c.held.size();
    }
}

TEST_F(MouseRouting, DirectKeyQueries) {
    // With no key waiting the answer is '~' rather than 0.
    EXPECT_EQ(SYS_KeyHit(), '~');
    Q().PostMove(10, 10);
    Q().PostKeyDown(28, 123);
    EXPECT_EQ(SYS_KeyHit(), 28); // raw, not 128
    // Two events were posted and one is left, which is why the Esc posted next brings the count to
    // 2.
    EXPECT_EQ(Q().Pending(), 1u);

    Q().PostKeyDown(27, 53);
    // Esc is found although another event is queued ahead of it, and the find is also noted in
    // fields.abortHit.
    EXPECT_EQ(SYS_AbortKeyHit(), 1);
    EXPECT_EQ(fields.abortHit, 1);
    EXPECT_EQ(Q().Pending(), 2u); // looked at, not taken
    Q().Flush();
    Q().PostKeyDown('a', 0);
    fields.abortHit = 0;
    EXPECT_EQ(SYS_AbortKeyHit(), 0);
    EXPECT_EQ(fields.abortHit, 0);
}

TEST_F(MouseRouting, PointerQueries) {
    RecordingWindow* w = Make(3, 100, 100, 300, 300);
    Q().PostMouseDown(150, 170);
    EventRecord e;
    SYS_GetEvent(&e);
    SYS_SetCurrentWindow(w->id, 0);
    Point p;
    short button = 0;
    SYS_GetMacMousePos(&p, &button);
    // Relative to the current window, whose content starts at 100, 100: the pointer at 150, 170
    // becomes 50, 70.
    EXPECT_EQ(p.h, 50);
    EXPECT_EQ(p.v, 70);
    EXPECT_EQ(button, 1);
    EXPECT_EQ(SYS_GetButtonHit(), 1);
    // Clears the button's state without any release in the queue.
    SYS_SetMouseUp();
    EXPECT_EQ(SYS_GetButtonHit(), 0);

    WM_SetPort(nullptr);
    kvoPoint global;
    // A value no window has, so the check below shows that the call really filled it in.
    short win = -5;
    EXPECT_EQ(SYS_GetMousePos(global, &button, &win), 1);
    EXPECT_EQ(global.x, 150);
    EXPECT_EQ(global.y, 170);
    EXPECT_EQ(win, w->id);
    // Besides answering, the call makes the window under the pointer the port, which was null
    // before.
    EXPECT_EQ(WM_GetPort(), SYS_WindowOfId(w->id));

    EXPECT_EQ(SYS_MouseStillDown(), 0); // nothing more is coming
    Q().PostMove(151, 170);
    // A waiting move means the drag goes on; a release ends it.
    EXPECT_EQ(SYS_MouseStillDown(), 1);
    Q().PostMouseUp(151, 170);
    EXPECT_EQ(SYS_MouseStillDown(), 0);
}

TEST_F(MouseRouting, DroppedFilesAreTakenByName) {
    EXPECT_TRUE(SYS_AcceptsDroppedFile("/tmp/part.pw3"));
    // The ending is compared without regard to case, and only at the end of the file's name: a
    // folder called x.pw doesn't make notes.txt acceptable.
    EXPECT_TRUE(SYS_AcceptsDroppedFile("/tmp/PART.PW"));
    EXPECT_FALSE(SYS_AcceptsDroppedFile("/tmp/x.pw/notes.txt"));
    EXPECT_FALSE(SYS_AcceptsDroppedFile(""));
    EXPECT_FALSE(SYS_AcceptsDroppedFile(nullptr));
}
