// Dialog events: clicks, drags, keys and wheel steps posted at the event seam reach the toolkit
// double as the toolkit's events.

#include "platform/system/sys_dlgcore.h"
#include "platform/system/tests/dialog_fixture.h"
#include "platform/system/tests/display_times.h"

#include <string>

namespace {

using List = std::vector<unsigned short>;

// Posts mouse, key and wheel events to the backend's queue and checks which toolkit events the
// double's dialog receives. A test opens a dialog, adds controls, posts input at points relative
// to the dialog's content, and lets Drain handle what is queued; dialog->events then holds the
// answers in order. Input is posted first and handled afterwards, so the when values stand for the
// times at which it was made. The list grows until it is cleared, so a test that checks the events
// of a later step clears it first.
class DialogEvents : public DialogTest {
protected:
    // Posts one event with a time of the test's choosing, so gaps between presses do not depend on
    // how fast the test runs. x and y count from the content's corner; GX and GY turn them into
    // screen points.
    void PostAt(unsigned short what, short x, short y, unsigned short mods, uint32_t when) {
        EventRecord e;
        e.what = what;
        e.where.h = GX(x);
        e.where.v = GY(y);
        e.modifiers = mods;
        e.when = when;
        backend->queue.Post(e);
    }
    void Move(short x, short y) { backend->queue.PostMove(GX(x), GY(y)); }
    // The toolkit events of one reason, in order.
    std::vector<ToolkitDoubleEvent> Of(unsigned short reason) const {
        std::vector<ToolkitDoubleEvent> out;
        for (const ToolkitDoubleEvent& e : dialog->events)
            if (e.reason == reason) out.push_back(e);
        return out;
    }
};

} // namespace

TEST_F(DialogEvents, PressesCarryTheirMetaFlags) {
    struct Case {
        const char* name;
        unsigned short mods1, mods2;
        short dx;        // the second press's offset
        uint32_t gap;    // ticks between the presses
        // The second press counts as a double at 2 px and 10 ticks, which adds 0x1400 to the plain
        // 0x1; 3 px or 40 ticks is too much. With Control it gets 0x1A and no double bits, though
        // 1 px and 10 ticks are near enough.
        uint32_t second; // meta flags of the second press
    } cases[] = {
        {"two presses 2 px apart", 0, 0, 2, 10, 0x1401},
        {"3 px apart", 0, 0, 3, 10, 0x1},
        {"too slow", 0, 0, 1, 40, 0x1},
        {"with Control", 0, kModControl, 1, 10, 0x1A},
        {"Shift and Control", 0, kModShift | kModControl, 0, 100, 0xFA},
        {"Shift", 0, kModShift, 0, 100, 0xE1},
    };
    uint32_t when = 5000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        PostAt(kEvtMouseDown, 200, 200, c.mods1, when);
        PostAt(kEvtMouseUp, 200, 200, c.mods1, when + 1);
        PostAt(kEvtMouseDown, static_cast<short>(200 + c.dx), 200, c.mods2, when + c.gap);
        PostAt(kEvtMouseUp, static_cast<short>(200 + c.dx), 200, c.mods2, when + c.gap + 1);
        Drain();
        const auto presses = Of(kEvMouseBtn);
        ASSERT_EQ(presses.size(), 2u);
        EXPECT_EQ(presses[0].meta & kMetaDouble, 0u);
        EXPECT_EQ(presses[1].meta, c.second);
        EXPECT_EQ(presses[1].id, dialog->self.id) << "nothing under the point: the dialog";
        // 1000 ticks keep the next case's first press from pairing with this case's last one.
        when += 1000;
    }
}

TEST_F(DialogEvents, AControlClickInTheTitleBarAsksForTheCollapseMenu) {
    Open();
    backend->queue.PostMouseDown(GX(50), GY(-5), kModControl);
    Drain();
    ASSERT_EQ(dialog->Reasons(true), List{kEvMouseBtn}) << "and no mouse moves";
    EXPECT_EQ(dialog->events[0].meta, 0x2002u);
    EXPECT_EQ(dialog->events[0].source, dialog->Handle());
    // The event carries the screen point, not the one relative to the content.
    EXPECT_EQ(dialog->events[0].y, GY(-5));
}

TEST_F(DialogEvents, DraggingTheThumbSendsATriplePerMoveAndOnRelease) {
    Open();
    ToolkitDoubleControl* s = dialog->Add(kCtlSlider, 7, kvoRect{20, 50, 220, 70});
    s->rangeMax = 100;
    // The slider starts at 0, so its thumb is at the left end, under x 25.
    backend->queue.PostMouseDown(GX(25), GY(60));
    Move(80, 60);
    Move(140, 60);
    backend->queue.PostMouseUp(GX(140), GY(60));
    Drain();
    const List triple{kEvValDrag, kEvPageValDrop, kEvValChange};
    List expected;
    // Two moves and the release make three rounds of the same three events.
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), triple.begin(), triple.end());
    ASSERT_EQ(Reasons(), expected);
    const auto changes = Of(kEvValChange);
    EXPECT_LT(changes[0].nativeValue, changes[1].nativeValue);
    // The release is at the x of the last move, so it repeats that value; the mapped value is a
    // tenth of the native one.
    EXPECT_EQ(changes[1].nativeValue, changes[2].nativeValue);
    EXPECT_DOUBLE_EQ(changes[2].mappedValue, changes[2].nativeValue / 10.0);
    unsigned short v = 0;
    SYS_GetSliderValue(s->handle, &v);
    EXPECT_EQ(v, changes[2].nativeValue);
}

TEST_F(DialogEvents, SliderPartsStepByTheToolkitsIncrements) {
    struct Case {
        const char* name;
        short x;
        // Steps are 5 and pages 20: from 50 an arrow gives 45 or 55 and a page 30 or 70. At the
        // ends 3 - 5 gives 0 and 98 + 5 gives 100. The x picks the part: 25 and 215 are on the
        // arrows, 40 and 200 between an arrow and the thumb.
        unsigned short start, value, reason;
    } cases[] = {
        {"up arrow", 25, 50, 45, kEvStepLeftUp},
        {"down arrow", 215, 50, 55, kEvStepRightDn},
        {"page up", 40, 50, 30, kEvPageLeftUp},
        {"page down", 200, 50, 70, kEvPageRightDn},
        {"up arrow stops at 0", 25, 3, 0, kEvStepLeftUp},
        {"down arrow clamped by the toolkit", 215, 98, 100, kEvStepRightDn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        ToolkitDoubleControl* s = dialog->Add(kCtlSlider, 7, kvoRect{20, 50, 220, 64}, "", 0x1);
        s->step = 5;
        s->page = 20;
        SYS_SetSliderValue(s->handle, c.start);
        Click(c.x, 57);
        Drain();
        ASSERT_EQ(Reasons(), List{c.reason});
        EXPECT_EQ(dialog->events[0].nativeValue, c.value);
    }
}

// Two clicks make a double only on the same row of the same list: a second click elsewhere
// chose something else and says so.
TEST_F(DialogEvents, ListClicksWithinHalfTheDoubleClickTimeAreDoubled) {
    struct Case {
        const char* name;
        // Ticks between the presses. 12 is 0.4 of the double-click time, so the whole is 30 and
        // the limit for a list is 15: 12 is doubled, 18 is not.
        uint32_t gap;
        short x, y; // the second click; the first is on row 1 of the left list
        List reasons;
    } cases[] = {{"0.4 of the time", 12, 40, 40, {kEvSelChange, kEvListDouble}},
                 {"0.6 of the time", 18, 40, 40, {kEvSelChange, kEvSelChange}},
                 {"another row", 12, 40, 26, {kEvSelChange, kEvSelChange}},
                 {"another list", 12, 240, 40, {kEvSelChange, kEvSelChange}}};
    uint32_t when = 9000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        const uint32_t list = dialog->Add(kCtlList, 4, kvoRect{20, 20, 200, 120})->handle;
        const uint32_t other = dialog->Add(kCtlList, 5, kvoRect{220, 20, 400, 120})->handle;
        for (uint32_t l : {list, other}) {
            SYS_AddListItem(l, -1, "one");
            SYS_AddListItem(l, -1, "two");
        }
        PostAt(kEvtMouseDown, 40, 40, 0, when);
        PostAt(kEvtMouseUp, 40, 40, 0, when + 1);
        PostAt(kEvtMouseDown, c.x, c.y, 0, when + c.gap);
        PostAt(kEvtMouseUp, c.x, c.y, 0, when + c.gap + 1);
        Drain();
        EXPECT_EQ(Reasons(), c.reasons);
        short index = -1;
        SYS_GetCurListItem(c.x < 200 ? list : other, &index, nullptr, 0);
        // Both lists start at y 20, and 36 parts the rows here: 26 is row 0 and 40 is row 1.
        EXPECT_EQ(index, c.y < 36 ? 0 : 1) << "the row under the second click";
        when += 1000;
    }
}

// Where the display times the presses, a list's double click is counted by its times, however
// late a busy program takes them.
TEST_F(DialogEvents, ListClicksCountByTheDisplaysTimes) {
    DisplayTimedSource display(&backend->queue);
    struct Case {
        const char* name;
        // A tick is a sixtieth of a second, so the limit of 15 ticks is 250 ms. 40 ticks would be
        // too slow, but the presses were made 100 ms apart and count as double; 1 tick would be
        // quick enough, but 400 ms is not.
        uint32_t taken; // ticks between taking the presses
        uint32_t made;  // milliseconds between them on the display's clock
        List reasons;
    } cases[] = {{"made quickly, taken late", 40, 100, {kEvSelChange, kEvListDouble}},
                 {"made slowly, taken at once", 1, 400, {kEvSelChange, kEvSelChange}}};
    uint32_t when = 9000, made = 70000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        const uint32_t list = dialog->Add(kCtlList, 4, kvoRect{20, 20, 200, 120})->handle;
        SYS_AddListItem(list, -1, "one");
        SYS_AddListItem(list, -1, "two");
        display.pressTimes = {made, made + c.made};
        PostAt(kEvtMouseDown, 40, 40, 0, when);
        PostAt(kEvtMouseUp, 40, 40, 0, when + 1);
        PostAt(kEvtMouseDown, 40, 40, 0, when + c.taken);
        PostAt(kEvtMouseUp, 40, 40, 0, when + c.taken + 1);
        Drain();
        EXPECT_EQ(Reasons(), c.reasons);
        when += 1000;
        made += 10000;
    }
}

TEST_F(DialogEvents, ReturnPressesTheLastFlaggedButton) {
    Open();
    ToolkitDoubleControl* first =
        dialog->Add(kCtlPushBtn, 1, kvoRect{300, 250, 380, 270}, "OK", 0x1);
    // Both buttons carry the default flag 0x1. The first shows the ring, but Return goes to the
    // last one flagged, id 2.
    ToolkitDoubleControl* second =
        dialog->Add(kCtlPushBtn, 2, kvoRect{200, 250, 280, 270}, "Go", 0x1);
    dialog->Add(kCtlEdit, 3, kvoRect{20, 20, 200, 44}, "");
    EXPECT_TRUE(SYS_ControlRecord(first->handle)->defaultRing);
    EXPECT_FALSE(SYS_ControlRecord(second->handle)->defaultRing) << "only the first shows the ring";
    Click(50, 30);
    Type(13);
    Drain();
    // The field's text change comes before the button's click, so a click handler can count on
    // having heard of the text.
    ASSERT_EQ(Reasons(), (List{kEvTextChange, kEvPushClick}));
    EXPECT_EQ(Of(kEvPushClick)[0].id, 2u);
}

TEST_F(DialogEvents, ReturnWithoutADefaultButtonEndsTheField) {
    Open();
    ToolkitDoubleControl* e = dialog->Add(kCtlEdit, 3, kvoRect{20, 20, 200, 44}, "");
    Click(50, 30);
    Type(13);
    Drain();
    // With no button to press, Return leaves the field: the text change comes first, then the loss
    // of the focus.
    EXPECT_EQ(Reasons(), (List{kEvTextChange, kEvKillFocus}));
    EXPECT_EQ(SYS_GetFocus(), 0u);
    (void)e;
}

TEST_F(DialogEvents, TypingAndTheCommandKeysEditTheFocusedField) {
    Open();
    ToolkitDoubleControl* e = dialog->Add(kCtlEdit, 3, kvoRect{20, 20, 200, 44}, "");
    SYS_SetClipboardText("12.5");
    Click(50, 30);
    Type(0x8E); // the Mac Roman e-acute the seam makes of a typed one
    Type('v', kModCmd);
    Type('q', kModCmd); // no command: consumed
    Drain();
    char text[64];
    SYS_GetText(e->handle, text, sizeof text);
    // The literal is split because a hex escape takes every hex digit that follows: \x8E12 would
    // be read as one character.
    EXPECT_STREQ(text, "\x8E"
                       "12.5");
    EXPECT_EQ(Reasons(), (List{kEvTextChange, kEvTextChange, kEvTextChange}));
    // Select all and cut: the clipboard holds the text, the field is empty.
    Type('a', kModCmd);
    Type('x', kModCmd);
    Drain();
    SYS_GetText(e->handle, text, sizeof text);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(SYS_GetClipboardText(), "\x8E"
                                      "12.5");
}

// Clicks in a field are counted by when they were made, not by when a busy program got to them:
// three quick ones select the whole text, so what is typed replaces it; three slow ones only
// place the caret.
TEST_F(DialogEvents, ThreeClicksInAFieldCountByWhenTheyWereMade) {
    struct Case {
        const char* name;
        uint32_t gap; // ticks between the presses
        // What the field holds after a 2 is typed. Presses at 0, 4 and 8 ticks select 1.250, and
        // the 2 replaces it; at 0, 90 and 180 ticks the caret is placed behind the text, since x
        // 190 is past its end, and 1.2502 results.
        const char* after;
    } cases[] = {{"quick", 4, "2"}, {"slow", 90, "1.2502"}};
    uint32_t when = 20000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        ToolkitDoubleControl* e = dialog->Add(kCtlEdit, 3, kvoRect{20, 20, 200, 44}, "1.250");
        for (uint32_t k = 0; k < 3; ++k) {
            PostAt(kEvtMouseDown, 190, 30, 0, when + k * c.gap);
            PostAt(kEvtMouseUp, 190, 30, 0, when + k * c.gap + 1);
        }
        Type('2');
        Drain();
        char text[64];
        SYS_GetText(e->handle, text, sizeof text);
        EXPECT_STREQ(text, c.after);
        when += 1000;
    }
}

TEST_F(DialogEvents, TabMovesTheFocusInCreationOrder) {
    Open();
    ToolkitDoubleControl* a = dialog->Add(kCtlEdit, 3, kvoRect{20, 20, 200, 44}, "a");
    ToolkitDoubleControl* b = dialog->Add(kCtlEdit, 4, kvoRect{20, 60, 200, 84}, "b");
    Click(50, 30);
    Type(9);
    Drain();
    EXPECT_EQ(SYS_GetFocus(), b->handle);
    // From the last field Tab goes round to the first.
    Type(9);
    Drain();
    EXPECT_EQ(SYS_GetFocus(), a->handle);
}

TEST_F(DialogEvents, ButtonsAnswerOnlyAReleaseInside) {
    Open();
    ToolkitDoubleControl* r1 = dialog->Add(kCtlRadioBtn, 1, kvoRect{20, 20, 120, 36}, "A");
    ToolkitDoubleControl* r2 = dialog->Add(kCtlRadioBtn, 2, kvoRect{20, 40, 120, 56}, "B");
    ToolkitDoubleControl* c = dialog->Add(kCtlCheckBtn, 3, kvoRect{20, 60, 120, 76}, "C");
    ToolkitDoubleControl* p = dialog->Add(kCtlPushBtn, 4, kvoRect{20, 90, 120, 110}, "P");
    // A is on at first, so the click on B has to turn A off as well.
    SYS_SetRadioBtnState(r1->handle, 1);
    Click(30, 48);
    Click(30, 68);
    Click(30, 100);
    // Pressed on the button, released beside it.
    backend->queue.PostMouseDown(GX(30), GY(100));
    Move(300, 100);
    backend->queue.PostMouseUp(GX(300), GY(100));
    Drain();
    // One push click, from the press and release inside; the press that was let go at x 300 sends
    // none.
    EXPECT_EQ(Reasons(), (List{kEvRadioClick, kEvCheckClick, kEvPushClick}));
    EXPECT_EQ(SYS_GetRadioBtnState(r1->handle), 0);
    EXPECT_EQ(SYS_GetRadioBtnState(r2->handle), 1);
    EXPECT_EQ(SYS_GetCheckBtnState(c->handle), 1);
    (void)p;
}

TEST_F(DialogEvents, TabsAndTheirContentArea) {
    Open();
    ToolkitDoubleControl* t = dialog->Add(kCtlTabSet, 5, kvoRect{10, 10, 390, 250});
    SYS_AddTabItem(t->handle, 0, "One");
    SYS_AddTabItem(t->handle, 0, "Two");
    ToolkitDoubleControl* inside = dialog->Add(kCtlOwnerDraw, 6, kvoRect{50, 100, 150, 150});
    // Tabs count from 1. The rectangle is relative to the content, as Click expects, so no offset
    // is added.
    kvoRect tab2 = SYSDLG_TabRect(SYS_ControlRecord(t->handle), 2);
    Click(static_cast<short>(tab2.left + 4), static_cast<short>(tab2.top + 5));
    Drain();
    EXPECT_EQ(Reasons(), (List{kEvMouseBtn, kEvTabChanging, kEvTabChanged}));
    short index = 0;
    SYS_GetCurTabItem(t->handle, &index, nullptr);
    EXPECT_EQ(index, 2);
    dialog->events.clear();
    // A click in the content reaches the control under it.
    Click(200, 200);
    Drain();
    // A press on the bare content area arrives twice, the second one naming the tab set, id 5, as
    // its target.
    ASSERT_EQ(Reasons(), (List{kEvMouseBtn, kEvMouseBtn}));
    EXPECT_EQ(Of(kEvMouseBtn).back().targetId, 5u);
    dialog->events.clear();
    Click(100, 120);
    Drain();
    ASSERT_EQ(Reasons(), List{kEvMouseBtn});
    EXPECT_EQ(Of(kEvMouseBtn)[0].targetId, inside->id);
}

TEST_F(DialogEvents, TheWheelMovesOnlyASliderAtTheRightEdge) {
    Open();
    // Its right side at 398 is near the content's edge at 400, which is what makes the wheel reach
    // it; the pointer at 200,150 is not over it.
    ToolkitDoubleControl* s = dialog->Add(kCtlSlider, 7, kvoRect{370, 20, 398, 280}, "", 0x1);
    s->step = 4;
    SYS_SetSliderValue(s->handle, 10);
    backend->queue.PostWheel(-1, GX(200), GY(150));
    // From 10 the first step down gives 14, then 10, 6, 2 and 0, where 2 - 4 is held at 0. The
    // last step is still reported.
    for (int i = 0; i < 4; ++i)
        backend->queue.PostWheel(1, GX(200), GY(150));
    Drain();
    EXPECT_EQ(Reasons(),
              (List{kEvStepRightDn, kEvStepLeftUp, kEvStepLeftUp, kEvStepLeftUp, kEvStepLeftUp}));
    unsigned short v = 99;
    SYS_GetSliderValue(s->handle, &v);
    EXPECT_EQ(v, 0) << "not below 0";
    SYS_Show(s->handle, 0);
    s->visible = false;
    dialog->events.clear();
    backend->queue.PostWheel(1, GX(200), GY(150));
    Drain();
    EXPECT_TRUE(Reasons().empty());
}

TEST_F(DialogEvents, TheCloseBoxAndTheGrowCorner) {
    Open(kDlgResizable);
    dialog->handleSizing = true;
    // Pressed 5 px inside the lower right corner of a content of 400 by 300 and dragged by 205 and
    // 55. The height becomes 300 + 55 = 355; the width would be 605 and is held at 401.
    backend->queue.PostMouseDown(GX(395), GY(295));
    Move(600, 350);
    backend->queue.PostMouseUp(GX(600), GY(350));
    Drain();
    const auto sizing = Of(kEvDlgSizing);
    // The move and the release together cause one sizing and one size event.
    ASSERT_EQ(sizing.size(), 1u);
    const auto size = Of(kEvDlgSize);
    ASSERT_EQ(size.size(), 1u);
    EXPECT_EQ(size[0].width, 401) << "the toolkit's maximum width";
    EXPECT_EQ(size[0].height, 355);
    dialog->events.clear();
    const Rect box = WM_CloseBoxRect(SYS_GetDialogPort(dialog->Handle()));
    backend->queue.PostMouseDown(static_cast<short>(box.left + 2), static_cast<short>(box.top + 2));
    backend->queue.PostMouseUp(static_cast<short>(box.left + 2), static_cast<short>(box.top + 2));
    Drain();
    EXPECT_EQ(Reasons(), List{kEvDlgClose});
    EXPECT_EQ(SYS_IsVisible(dialog->Handle()), 0);
}

TEST_F(DialogEvents, ControlsTheToolkitDrawsArePaintedAndClicked) {
    Open();
    ToolkitDoubleControl* drawn = dialog->Add(kCtlPushBtn, 8, kvoRect{20, 20, 100, 40}, "D", 0x4);
    ToolkitDoubleControl* owner = dialog->Add(kCtlOwnerDraw, 9, kvoRect{20, 60, 100, 100});
    // This paints at once: the events are there without a Drain. The dialog comes first, then its
    // controls in the order they were made.
    SYS_InvalidateRect(dialog->Handle(), 1);
    EXPECT_EQ(dialog->Reasons(), (List{kEvDlgRepaint, kEvPushPaint, kEvOwnerDraw}));
    EXPECT_EQ(Of(kEvPushPaint)[0].value, 8);
    EXPECT_EQ(Of(kEvPushPaint)[0].rect1.left, 20);
    dialog->events.clear();
    Click(50, 30);
    Click(50, 80);
    Drain();
    ASSERT_EQ(Reasons(), (List{kEvPushClick, kEvMouseBtn}));
    EXPECT_EQ(Of(kEvPushClick)[0].targetId, drawn->id);
    EXPECT_EQ(Of(kEvMouseBtn)[0].targetId, owner->id);
    // A disabled owner-drawn control gets the generic press.
    SYS_Enable(owner->handle, 0);
    dialog->events.clear();
    Click(50, 80);
    Drain();
    ASSERT_EQ(Reasons(), List{kEvMouseBtn});
}

TEST_F(DialogEvents, ModelessPointerNoticesComeInPairs) {
    Open();
    ToolkitDoubleControl* c = dialog->Add(kCtlOwnerDraw, 9, kvoRect{20, 60, 100, 100});
    Move(50, 80);
    Move(0, 150);
    Drain();
    const auto moves = Of(kEvMouseMove);
    // Two moves give two notices each. In the first pair the cursor flag is on the first notice
    // and not on the second.
    ASSERT_EQ(moves.size(), 4u);
    EXPECT_EQ(moves[0].meta & kMetaCursorPass, kMetaCursorPass);
    EXPECT_EQ(moves[1].meta & kMetaCursorPass, 0u);
    EXPECT_EQ(moves[0].targetId, c->id);
    EXPECT_EQ(moves[2].meta & kMetaNonClient, kMetaNonClient) << "on the frame margin";
}

TEST_F(DialogEvents, AHandlerMayCloseItsDialogWhileAnEventIsSent) {
    struct Case {
        const char* name;
        unsigned short reason;
        // A negative x stands for the close box, whose place is known once the window exists.
        short x, y;
    } cases[] = {{"push button", kEvPushClick, 50, 30},
                 {"slider drag", kEvValDrag, 25, 60},
                 {"close box", kEvDlgClose, -1, -1},
                 {"a press on nothing", kEvMouseBtn, 300, 250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        dialog->Add(kCtlPushBtn, 1, kvoRect{20, 20, 100, 40}, "Close");
        dialog->Add(kCtlSlider, 2, kvoRect{20, 50, 220, 70});
        // The double destroys its dialog when this reason arrives, while the layer is still in the
        // middle of sending it. After that call the layer may not use the dialog or its controls,
        // and the input still queued, such as a release, has no dialog to go to.
        dialog->destroyOn = c.reason;
        if (c.x < 0) {
            const Rect box = WM_CloseBoxRect(SYS_GetDialogPort(dialog->Handle()));
            backend->queue.PostMouseDown(static_cast<short>(box.left + 2),
                                         static_cast<short>(box.top + 2));
            backend->queue.PostMouseUp(static_cast<short>(box.left + 2),
                                       static_cast<short>(box.top + 2));
        } else {
            Click(c.x, c.y);
        }
        Drain();
        EXPECT_EQ(SYS_ControlRecord(dialog->Handle()), nullptr);
        EXPECT_EQ(SYS_ModelessCount(), 0);
    }
}

TEST_F(DialogEvents, AModalDialogOnTopHearsThePointerOverItsControls) {
    Open(kDlgModal);
    ToolkitDoubleControl* c = dialog->Add(kCtlOwnerDraw, 9, kvoRect{20, 60, 100, 100});
    SYS_PushModalDialog(dialog->Handle());
    Move(50, 80);
    Move(300, 250);
    Drain();
    const auto over = Of(kEvDlgOver);
    // The first move is over the control, the second at 300,250 over nothing, so one event is
    // expected.
    ASSERT_EQ(over.size(), 1u) << "only over a control";
    EXPECT_EQ(over[0].targetId, c->id);
    EXPECT_TRUE(Of(kEvMouseMove).empty()) << "no modeless notices under a modal dialog";
    SYS_PopModalDialog(dialog->Handle());
}
