// Text-edit boxes: the quick bar's boxes in the status window with a quick-bar double, the
// in-place editor and the editing engine.

#include "model/annotations/textdata.h"
#include "platform/system/tests/dialog_fixture.h"
#include "platform/system/tests/display_times.h"

#include <cstring>
#include <string>

namespace {

// A quick bar that owns boxes in the status window and writes down what it is told.
class QuickBarDouble : public SysQuickBar {
public:
    // A box id with the kind that is reported when a point falls on it.
    struct Box {
        long box;
        short kind;
    };
    std::vector<Box> boxes;
    long offBox = -1; // the answer for a point on no box
    long current = 0;
    long hilite = 0;
    std::vector<std::string> calls;

    bool GetActive() override { return true; }
    // The first box that contains the point wins. The kind is written only on a hit, so with
    // offBox the caller's value stays as it was.
    long MacTextEdit(short x, short y, short* kind) override {
        for (const Box& b : boxes)
            if (SYS_PtInTextEdit(b.box, x, y)) {
                *kind = b.kind;
                return b.box;
            }
        return offBox;
    }
    // -1 stands for no box: it is kept as 0 and logged as a clear, so a test can tell it from a
    // real choice.
    void SetCurrentEdit(long box) override {
        current = box == -1 ? 0 : box;
        calls.push_back(box == -1 ? "clear" : "current");
    }
    // Highlighting a box also makes it the current one, so a later GetCurrentEdit answers with it.
    void SetHiliteEdit(long box) override {
        hilite = box;
        current = box;
        calls.push_back("hilite");
    }
    long GetCurrentEdit(short) override { return current; }
    void Scroll(short direction) override {
        calls.push_back("scroll " + std::to_string(direction));
    }
    void ReturnKey(short) override { calls.push_back("return"); }
    void TabKey() override { calls.push_back("tab"); }
    void HandleEdit(long) override { calls.push_back("edit"); }
};

// The callback is a plain function with no way to reach the fixture, so the count is global and
// SetUp sets it to zero.
short g_deselects = 0;
void CountDeselect(short) {
    ++g_deselects;
}

// Opens a drawing window and, below it, a status window with a field, a label and an arrow button,
// and connects the quick-bar double to them. Box positions are local to the status window, whereas
// events carry screen positions.
class TextEdit : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        drawing = Make(1, 0, 40, 600, 400);
        status = Make(3, 0, 430, 600, 470);
        StatusWindowId = status->id;
        fields.curWindow = drawing->id;
        SYS_SetQuickBar(&bar);
        SYS_SetDeselectAll(CountDeselect);
        g_deselects = 0;
        field = SYS_CreateEditText(status->id, 0, 100, 10, 80, 20);
        label = SYS_CreateStaticText(status->id, 0, 30, 12, 60, 14);
        right = SYS_CreateButton(status->id, 0, 560, 10, 16, 18, nullptr);
        // The list can be filled only now, since the ids come from the three calls above.
        bar.boxes = {{field, kBoxField}, {label, kBoxLabel}, {right, kBoxArrowRight}};
    }
    void TearDown() override {
        SYS_SetDeselectAll(nullptr);
        // The boxes belong to the status window, so they go before the base fixture takes its
        // windows down.
        for (long b : {field, label, right})
            SYS_DestroyEditText(b);
        DialogTest::TearDown();
    }
    // A press and release at a local point of the status window.
    void ClickStatus(short x, short y) {
        // Posted events carry screen positions, so the window's content origin is added to the
        // local point.
        const Rect& c = SYS_WindowOfId(status->id)->content;
        backend->queue.PostMouseDown(static_cast<short>(c.left + x), static_cast<short>(c.top + y));
        backend->queue.PostMouseUp(static_cast<short>(c.left + x), static_cast<short>(c.top + y));
    }
    // Calls the handler directly, past the queue, so that its return value can be checked.
    // ClickStatus takes the way through the queue instead.
    short HandleClick(short x, short y) {
        const Rect& c = SYS_WindowOfId(status->id)->content;
        EventRecord e;
        e.what = kEvtMouseDown;
        e.where.h = static_cast<short>(c.left + x);
        e.where.v = static_cast<short>(c.top + y);
        return SYS_HandleTextEdit(&e, status);
    }
    std::string Text(long box) {
        char buf[256];
        SYS_GetEditBox(box, buf, sizeof buf);
        return buf;
    }

    QuickBarDouble bar;
    RecordingWindow* drawing = nullptr;
    RecordingWindow* status = nullptr;
    long field = 0, label = 0, right = 0;
};

} // namespace

TEST_F(TextEdit, BoxesMoveByTheirKind) {
    // The kind shifts the box from the top it is given: for 100, a label lands 3 higher at 97, and
    // a field or an arrow 2 lower at 102. The left edge is taken as given.
    struct Case {
        short kind, top;
    } cases[] = {{kBoxLabel, 97}, {kBoxField, 102}, {kBoxArrowLeft, 102}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(SYS_MoveBox(field, 40, 100, c.kind), 1);
        EXPECT_EQ(SYS_TextBox(field)->dest.top, c.top);
        EXPECT_EQ(SYS_TextBox(field)->dest.left, 40);
        EXPECT_EQ(SYS_RectWidth(SYS_TextBox(field)->dest), 80) << "the size is kept";
    }
    // Box 0 does not exist, and moving it reports 0.
    EXPECT_EQ(SYS_MoveBox(0, 1, 1, kBoxField), 0);
    SYS_ResizeEditBox(field, 50);
    EXPECT_EQ(SYS_RectWidth(SYS_TextBox(field)->view), 50);
}

TEST_F(TextEdit, ClicksInTheBarBand) {
    // With an offBox of -1 the two bar points make no call and differ in the result alone, 0 at x
    // 10 and 1 at x 30. With 0 the current box is cleared. The arrow and label points lie inside
    // the boxes made in SetUp.
    struct Case {
        const char* name;
        long offBox;
        short x, y;
        short result;
        const char* call;
    } cases[] = {
        {"on the bar at 10", -1, 10, 30, 0, ""},   {"on the bar at 30", -1, 30, 30, 1, ""},
        {"on no box", 0, 300, 30, 0, "clear"},     {"the right arrow", -1, 565, 15, 1, "scroll 0"},
        {"a label", -1, 40, 18, 1, "current"},     {"above the band", -1, 300, 1, 0, ""},
        {"right of the band", -1, 590, 30, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar.offBox = c.offBox;
        // Calls left from the case before would otherwise be taken for this one's, as the first
        // entry is what gets compared.
        bar.calls.clear();
        EXPECT_EQ(HandleClick(c.x, c.y), c.result);
        EXPECT_EQ(bar.calls.empty() ? "" : bar.calls[0], c.call);
    }
}

TEST_F(TextEdit, TypingIntoAFieldThroughThePoll) {
    SYS_SetEditBox(field, "", kBoxField);
    // The point lies inside the field, which covers 100 to 180 across and 10 to 30 down. The click
    // must come before the keys, as it is what makes the field the highlighted one.
    ClickStatus(110, 18);
    Type('4');
    Type('2');
    // Character 8 is Backspace: it takes the 2 away and leaves the 4, and the next one below
    // empties the field.
    Type(8);
    Drain();
    EXPECT_EQ(bar.hilite, field);
    EXPECT_EQ(Text(field), "4");
    Type(8);
    Drain();
    EXPECT_EQ(Text(field), " ") << "an emptied field keeps one blank";
    SYS_SetClipboardText("7.5");
    // Select all and paste, so the text replaces the blank left in the field; then select all and
    // copy, so the clipboard must hold the same text again.
    Type('a', kModCmd);
    Type('v', kModCmd);
    Type('a', kModCmd);
    Type('c', kModCmd);
    Drain();
    EXPECT_EQ(Text(field), "7.5");
    EXPECT_EQ(SYS_GetClipboardText(), "7.5");
    // Drops what the click and the edits logged, so that only Tab and Return remain to compare.
    bar.calls.clear();
    Type(9);
    Type(13);
    Drain();
    EXPECT_EQ(bar.calls, (std::vector<std::string>{"tab", "return"}));
    EXPECT_FALSE(SYS_TextBox(field)->active) << "Return deactivates the field";
}

// Three clicks in a row on a field select its whole text, so that what is typed replaces it.
// They are counted by when the display saw the presses where it tells, however late a busy
// program takes them, and by when they were taken where it does not.
TEST_F(TextEdit, ClicksInARowOnAFieldCountByTheDisplaysTimes) {
    DisplayTimedSource display(&backend->queue);
    // The typed 2 shows how the clicks were counted. If they made a triple click, it replaces the
    // whole text and leaves 2; if not, the caret stands at the end and the result is 1.2502. In
    // the first case the presses are taken 90 ticks apart, 1.5 seconds, but were made 160
    // milliseconds apart, and the display's time decides.
    struct Case {
        const char* name;
        unsigned taken; // ticks between taking the presses
        int made;       // milliseconds between them on the display's clock, -1 untimed
        const char* after;
    } cases[] = {{"made quickly, taken late", 90, 160, "2"},
                 {"made slowly, taken at once", 0, 700, "1.2502"},
                 {"untimed, taken late", 90, -1, "1.2502"},
                 {"untimed, taken quickly", 10, -1, "2"}};
    uint32_t made = 50000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SYS_SetEditBox(field, "1.250", kBoxField);
        for (int k = 0; k < 3; ++k) {
            if (c.made >= 0) display.pressTimes.push_back(made + uint32_t(k * c.made));
            // The clock moves between the presses but not before the first. Each press is drained
            // before the next one is made, so it is taken at its own tick.
            if (k > 0) SYS_AdvanceManualClock(c.taken);
            ClickStatus(175, 18);
            Drain();
        }
        Type('2');
        Drain();
        EXPECT_EQ(Text(field), c.after);
        // Both clocks move well on, so the last press of one case cannot count together with the
        // first of the next.
        made += 10000;
        SYS_AdvanceManualClock(100);
    }
}

// The in-place editor takes its clicks itself: two slow ones in a row only place the caret, two
// quick ones select the word.
TEST_F(TextEdit, TheInPlaceEditorCountsItsOwnClicks) {
    // The typed X shows what was selected: after slow clicks it goes in before the word, after
    // quick ones it replaces the word but not the blank behind it.
    struct Case {
        const char* name;
        uint32_t gap; // ticks between the presses
        const char* result;
    } cases[] = {{"slow", 90, "Xone two"}, {"quick", 5, "X two"}};
    TextData font;
    font.fontId = 3;
    font.pixelSize = 12;
    // Event times are set by hand here, and the editor counts its clicks by them, so the clock
    // need not move while it runs.
    uint32_t when = 20000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SYS_SetCurrentWindow(drawing->id, 0);
        const Rect& content = SYS_WindowOfId(drawing->id)->content;
        // Two clicks at the start of the first word, then a key, then a click outside.
        for (uint32_t k = 0; k < 2; ++k)
            for (unsigned short what : {kEvtMouseDown, kEvtMouseUp}) {
                EventRecord e;
                e.what = what;
                e.where.h = static_cast<short>(content.left + 11);
                e.where.v = static_cast<short>(content.top + 16);
                // The release comes one tick after its press; k times the gap sets the second
                // press apart from the first.
                e.when = when + k * c.gap + (what == kEvtMouseUp);
                backend->queue.Post(e);
            }
        Type('X');
        // Everything is queued before the editor is called, because the call keeps taking events
        // until this click outside ends it.
        backend->queue.PostMouseDown(500, 300);
        backend->queue.PostMouseUp(500, 300);
        char text[64] = "one two";
        SYS_EditText(drawing->id, font, 0, 10, 10, 200, 60, text, sizeof text, 1);
        EXPECT_STREQ(text, c.result);
        // Events the editor did not take must not reach the next case.
        backend->queue.Flush();
        when += 1000;
    }
}

TEST_F(TextEdit, EscapeEndsTheToolEvenWithNothingSelected) {
    bar.current = field;
    // Starts at 0 so that the 1 below can come only from Escape, which must also call the deselect
    // hook once.
    NewOption = 0;
    Type(27);
    Drain();
    EXPECT_EQ(NewOption, 1);
    EXPECT_EQ(g_deselects, 1);
}

TEST_F(TextEdit, ReadingAFieldStopsAtTheBuffer) {
    SYS_TextBoxSetText(field, std::string(300, 'n').c_str());
    // The terminator counts towards the size, so 255 bytes hold 254 characters of the 300.
    char buf[255];
    EXPECT_EQ(SYS_GetEditBox(field, buf, 255), 1);
    EXPECT_EQ(std::strlen(buf), 254u);
    EXPECT_EQ(SYS_GetEditBox(0, buf, 255), 0);
}

TEST_F(TextEdit, TheInPlaceEditorEndsByItsFlag) {
    // Typing goes on after the T, so the caret starts at the end of the text. In a single line
    // Return ends the edit at once, and the c behind it is not entered.
    struct Case {
        const char* name;
        short singleLine;
        const char* typed;
        const char* result;
    } cases[] = {
        {"Return breaks the line", 0, "ab\rc", "Tab\rc"},
        {"Return ends a single line", 1, "ab\rc", "Tab"},
    };
    TextData font;
    font.fontId = 3;
    font.pixelSize = 12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SYS_SetCurrentWindow(drawing->id, 0);
        for (const char* p = c.typed; *p; ++p)
            Type(static_cast<unsigned char>(*p));
        // A click outside the box ends the edit.
        backend->queue.PostMouseDown(500, 300);
        backend->queue.PostMouseUp(500, 300);
        char text[2048] = "T";
        EXPECT_EQ(
            SYS_EditText(drawing->id, font, 0, 10, 10, 200, 60, text, sizeof text, c.singleLine),
            1);
        EXPECT_STREQ(text, c.result);
        // A single-line edit leaves the c and the click unread, and they would disturb the next
        // case.
        backend->queue.Flush();
    }
}

TEST_F(TextEdit, TheEngineEditsAndSelects) {
    const long box = SYS_NewTextBox(SYS_MakeRect(0, 0, 200, 20), "hello");
    // The end is exclusive: 1 to 3 covers the letters e and l, which the typed E replaces.
    SYS_TextBoxSetSelect(box, 1, 3);
    SYS_TextBoxKey(box, 'E');
    EXPECT_EQ(SYS_TextBox(box)->text, "hElo");
    // Character 28 moves the caret left, in front of the E, and 127 deletes forwards, so the E
    // goes.
    SYS_TextBoxKey(box, 28);
    SYS_TextBoxKey(box, 127);
    EXPECT_EQ(SYS_TextBox(box)->text, "hlo");
    // An end beyond the text is cut back to its length, so the cut takes everything.
    SYS_TextBoxSetSelect(box, 0, 99);
    EXPECT_TRUE(SYS_TextBoxCut(box));
    EXPECT_EQ(SYS_TextBox(box)->text, "");
    EXPECT_TRUE(SYS_TextBoxPaste(box));
    // The second paste adds to the first, as pasted text does not stay selected.
    EXPECT_TRUE(SYS_TextBoxPaste(box));
    EXPECT_EQ(SYS_TextBox(box)->text, "hlohlo");
    SYS_DestroyEditText(box);
    EXPECT_EQ(SYS_TextBox(box), nullptr);
}

TEST_F(TextEdit, AOneLineFieldScrollsToKeepTheCaretInView) {
    SYS_SetEditBox(field, "", kBoxField);
    ClickStatus(110, 18);
    // Forty digits are far wider than the field's 80 pixels, so the text has to scroll.
    for (int i = 0; i < 40; ++i)
        Type('8');
    Drain();
    SysTextBox* b = SYS_TextBox(field);
    EXPECT_GT(b->scrollX, 0);
    Point end;
    end.h = static_cast<short>(b->dest.right - 1);
    end.v = static_cast<short>(b->dest.top + 5);
    // The offset is at least 38 of 40, which leaves a little room for where the last digits fall
    // at the edge.
    EXPECT_GE(SYS_TextBoxOffsetAt(field, end), 38) << "the right edge shows the end";
    Type(30); // to the start
    Drain();
    EXPECT_EQ(b->scrollX, 0);
}
