// The prompt bar on the headless screen: field layout, Tab and typed digits, number entry
// through the expression evaluator with its range check, check-box groups, the option menu
// reached by a click, the new-option flag, and the fixed-size texts.
#include "foundation/ui/prompt.h"
#include "interaction/ui/popupmenu.h"
#include "interaction/ui/promptbar.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "platform/system/sys_resdialogs.h"

#include <functional>
#include <string>

// Tells where an item of the open menu begins on the screen. The tests call it from inside a
// queued step, because only then is a menu open to ask about.
short SYSMENU_OpenItemTop(short item);

namespace {

// Runs a step each time the queue runs dry (a modal dialog or a menu waits for the user).
class DryQueue : public SysEventQueue {
public:
    // Closures run in the order they were pushed, one for each time the queue is found empty.
    std::deque<std::function<void()>> steps;
    // A waiting step counts as input still to come, so a loop that stops on an exhausted source
    // asks Next once more and the step gets its turn.
    bool Exhausted() const override { return steps.empty() && SysEventQueue::Exhausted(); }
    bool Next(EventRecord* e, unsigned sleepTicks) override {
        // Posted events go first: a step runs only when nothing is pending, so it sees the state
        // after all typed keys were taken.
        if (Pending() == 0 && !steps.empty()) {
            // The step is moved out and popped before it runs. A step may open a nested wait that
            // calls Next again, and it must not find itself still at the front.
            auto step = std::move(steps.front());
            steps.pop_front();
            step();
        }
        // Whatever the step posted is delivered by this same call.
        return SysEventQueue::Next(e, sleepTicks);
    }
    void Key(unsigned char c) {
        PostKeyDown(c, 0);
        PostKeyUp(c, 0);
    }
    void Type(const std::string& s) {
        // The cast to unsigned char keeps characters above 127 from turning negative where char is
        // signed.
        for (char c : s)
            Key(static_cast<unsigned char>(c));
    }
};

// Sets up a drawing window, the prompt window and the global Prompt on top of the dialog fixture.
// Add takes, in the order used below, the kind, the field index, the notify flag, the starting
// value, a group or menu kind, the label and the help text.
class PromptBar : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        short id = -1;
        ASSERT_TRUE(WINDOW_Create(0, 100, 400, 400, kWinDrawing, nullptr, &id));
        // The id is kept twice because a test may overwrite fields.curWindow; TearDown still needs
        // the window to destroy.
        fields.curWindow = drawingId = id;
        PROMPT_CreateWindow();
        PROMPT_Init();
        // A fatal failure here skips the test body, so the tests can use Prompt without checking
        // it.
        ASSERT_NE(Prompt, nullptr);
        SYS_SetEventSource(&queue);
    }
    void TearDown() override {
        // The queue is a member of the fixture, so the system must let go of the pointer before
        // the fixture dies.
        SYS_SetEventSource(nullptr);
        PROMPT_CleanUp();
        WINDOW_Destroy(PromptWindowId);
        WINDOW_Destroy(drawingId);
        PromptWindowId = -1;
        DialogTest::TearDown();
    }
    // A press and release at a point of the bar, handed to the bar as the input loop does.
    short ClickAt(short x, short y) {
        short l = 0, t = 0, r = 0, b = 0;
        // Mouse events carry screen coordinates while x and y are relative to the bar, so the
        // window's origin is added to both.
        SYS_getwininfo(PromptWindowId, &l, &t, &r, &b, 0);
        queue.PostMouseDown(static_cast<short>(l + x), static_cast<short>(t + y));
        short px = 0, py = 0, button = 0, win = -1;
        char key = '~';
        SYS_GetEvent(&px, &py, &key, &button, &win, 0);
        // Without an installed hook the click counts as not taken. The hook runs while only the
        // press has been read.
        const short taken = promptHooks.input ? promptHooks.input(button, key) : 0;
        queue.PostMouseUp(static_cast<short>(l + x), static_cast<short>(t + y));
        // Reads the release as well, so that the next click does not start with a stale event.
        SYS_GetEvent(&px, &py, &key, &button, &win, 0);
        return taken;
    }
    // Aims 10 pixels in from the field's left and top edges. A field's bounds are ordered left,
    // right, top, bottom, and Add has already filled them in.
    short ClickField(int i) {
        return ClickAt(static_cast<short>(Prompt->bounds[i][0] + 10),
                       static_cast<short>(Prompt->bounds[i][2] + 10));
    }

    DryQueue queue;
    short drawingId = -1;
};

TEST_F(PromptBar, FieldsAreLaidOutLeftToRightByKind) {
    PromptMenuClass& p = *Prompt;
    p.Open();
    for (unsigned char i = 0; i < 3; ++i)
        p.Add(kPromptMode, i, 1, 5036 + i, 0, "", "");
    p.Close();
    p.Draw();
    // A mode button is 35 wide and each next one starts 5 before the previous right edge: 5 to 40,
    // 35 to 70, 65 to 100. The message then starts 7 further on, at 107.
    EXPECT_EQ(p.bounds[0][0], 5);
    EXPECT_EQ(p.bounds[0][1], 40);
    EXPECT_EQ(p.bounds[1][0], 35) << "adjacent mode buttons overlap by 5";
    EXPECT_EQ(p.bounds[1][1], 70);
    EXPECT_EQ(p.bounds[2][0], 65);
    EXPECT_EQ(p.bounds[2][1], 100);
    EXPECT_EQ(p.bounds[2][3], 41);
    EXPECT_EQ(p.messageX, 107);

    struct Case {
        unsigned char kind;
        short right;
    } cases[] = {{kPromptText, 95},
                 {kPromptNumber, 91},
                 {kPromptCheck, 57},
                 {kPromptOption, 116},
                 {kPromptReadOnly, 95}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        // Opening again drops the fields of the previous round, so index 0 starts at 5 each time.
        // The bounds are read straight after Add, without Close or Draw, which shows that Add does
        // the layout.
        p.Open();
        p.Add(c.kind, 0, 0, 0, 22, "Name:", "");
        EXPECT_EQ(p.bounds[0][0], 5);
        EXPECT_EQ(p.bounds[0][1], c.right);
        EXPECT_EQ(p.bounds[0][2], 2);
        EXPECT_EQ(p.bounds[0][3], p.bottom - 1);
    }
    p.Open();
    EXPECT_EQ(p.messageX, 5);
    EXPECT_EQ(p.count, 0);
    // 255 stands for no current field.
    EXPECT_EQ(p.current, 255);
}

// SetCurrentEdit steps to the next editable field and returns 1 if the bar has one. With a mode
// button at index 0 the path is 255, 1, 2, 3 and back to 255, so one stop of the cycle has no
// field current.
TEST_F(PromptBar, TabMovesOverTextAndNumberFieldsOnly) {
    PromptMenuClass& p = *Prompt;
    p.Open();
    p.Add(kPromptMode, 0, 0, 5036, 0, "", "");
    p.Add(kPromptNumber, 1, 0, 1, 0, "A:", "");
    p.Add(kPromptText, 2, 0, 0, 0, "B:", "");
    p.Add(kPromptNumber, 3, 0, 2, 0, "C:", "");
    p.Close();
    std::vector<int> seen{p.current};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p.SetCurrentEdit(), 1);
        seen.push_back(p.current);
    }
    EXPECT_EQ(seen, (std::vector<int>{255, 1, 2, 3, 255}));

    p.Open();
    p.Add(kPromptCheck, 0, 0, 0, 1, "X", "");
    p.Close();
    EXPECT_EQ(p.SetCurrentEdit(), 0) << "no field to edit";
    EXPECT_EQ(p.current, 255);
}

// Each entry starts from the value 4, so a result of 4 means the entry was refused. A comma is
// read as a decimal point, unfinished or unknown text is dropped, and the range check looks at the
// result: 50000*3 gives 150000 and fails although both numbers are in range. The limit itself,
// -100000, is accepted.
TEST_F(PromptBar, ANumberEntryReadsTheWholeTextAsAnExpression) {
    struct Case {
        const char* typed;
        double expect;
        bool rangeError;
    } cases[] = {
        {"2*3", 6, false},           {"1,5", 1.5, false},  {"7", 7, false},
        {"abc", 4, false},           {"2*", 4, false},     {"150000", 4, true},
        {"-100000", -100000, false}, {"50000*3", 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        PromptMenuClass& p = *Prompt;
        p.Open();
        p.Add(kPromptNumber, 0, 1, 4, 0, "Size:", "");
        p.Close();
        // EditString acts on the current field only, and Close leaves none current.
        p.current = 0;
        NewOption = 0;
        // The keys are queued first because EditString does not return until the entry ends. The
        // '5' passed to it only opens the field: typing 7 gives 7, not 57.
        queue.Type(c.typed);
        queue.Key(13);
        bool dialog = false;
        std::string low, high;
        // This runs once the digits and Return are used up and something still waits for input,
        // which is the range dialog. Its closing Return has to be posted from here, or the dialog
        // would wait on an empty queue.
        queue.steps.push_back([&] {
            const uint32_t d = SYS_FrontResourceDialog();
            if (!d) return;
            dialog = true;
            char text[256] = {};
            // Items 5 and 6 of the dialog show the lower and the upper limit.
            SYS_GetDialogItem(d, 5, kItemText, nullptr, nullptr, text);
            low = text;
            SYS_GetDialogItem(d, 6, kItemText, nullptr, nullptr, text);
            high = text;
            queue.Key(13);
        });
        EXPECT_EQ(p.EditString('5'), 1) << "a digit opens the current number field";
        EXPECT_DOUBLE_EQ(p.value[0], c.expect);
        EXPECT_EQ(dialog, c.rangeError);
        if (c.rangeError) {
            EXPECT_EQ(low, "-100000.00");
            EXPECT_EQ(high, "100000.00");
        }
        // The flag is raised for a refused entry too, such as "abc".
        EXPECT_EQ(NewOption, 2) << "a notifying field raises the flag";
        // Without a range error the step never ran. It holds references to locals of this round,
        // so it must be gone before the next one.
        queue.steps.clear();
        queue.Flush();
    }
}

TEST_F(PromptBar, OnlyDigitsAndThePointOpenTheEntry) {
    PromptMenuClass& p = *Prompt;
    p.Open();
    p.Add(kPromptNumber, 0, 0, 1, 0, "N:", "");
    p.Close();
    // Even a digit is refused while current is 255.
    EXPECT_EQ(p.EditString('5'), 0) << "no field is current";
    p.current = 0;
    EXPECT_EQ(p.EditString('a'), 0);
    // Queued ahead of the call, as the entry reads it before returning. The result is still 1,
    // since the key was taken, and the value stays 1.
    queue.Key(27); // the entry that opens is cancelled
    EXPECT_EQ(p.EditString('.'), 1);
    EXPECT_DOUBLE_EQ(p.value[0], 1);
}

// Fields 0 and 1 share group 7 and field 2 is alone in group 8. Fields 0 and 1 notify, field 2
// does not.
TEST_F(PromptBar, CheckBoxesOfAGroupAreExclusiveAndNotify) {
    PromptMenuClass& p = *Prompt;
    p.Open();
    p.Add(kPromptCheck, 0, 1, 1, 7, "One", "");
    p.Add(kPromptCheck, 1, 1, 0, 7, "Two", "");
    p.Add(kPromptCheck, 2, 0, 1, 8, "Other", "");
    p.Close();
    p.Draw();
    // Cleared first, so the 2 checked below can only come from the click.
    NewOption = 0;
    EXPECT_EQ(ClickField(1), 1);
    EXPECT_EQ(p.value[0], 0);
    EXPECT_EQ(p.value[1], 1);
    EXPECT_EQ(p.value[2], 1) << "another group keeps its box";
    EXPECT_EQ(p.selected, 1);
    EXPECT_EQ(NewOption, 2);
    // CheckNewOption takes back a 2, the mark of a changed field, and leaves a 1 alone.
    PromptMenuClass::CheckNewOption();
    EXPECT_EQ(NewOption, 0);
    EXPECT_EQ(ClickField(1), 1);
    EXPECT_EQ(p.value[1], 0) << "a second click clears it";
    NewOption = 1;
    PromptMenuClass::CheckNewOption();
    EXPECT_EQ(NewOption, 1) << "a change of tool stays pending";
    NewOption = 0;
    EXPECT_EQ(ClickField(2), 1);
    EXPECT_EQ(NewOption, 0) << "the field does not notify";
    EXPECT_EQ(ClickAt(2000, 10), 0) << "a press outside the bar is not the bar's";
}

TEST_F(PromptBar, AClickOnAnOptionFieldChoosesFromItsMenu) {
    PromptMenuClass& p = *Prompt;
    p.Open();
    p.Add(kPromptOption, 0, 1, 1, 22, "", "");
    p.Close();
    p.Draw();
    NewOption = 0;
    short l = 0, t = 0, r = 0, b = 0;
    SYS_getwininfo(PromptWindowId, &l, &t, &r, &b, 0);
    // Runs while the menu is open and waiting: it moves to the middle of item 2 and releases
    // there, which makes the choice.
    queue.steps.push_back([&] {
        const short y = static_cast<short>(SYSMENU_OpenItemTop(2) + 5);
        queue.PostMove(static_cast<short>(l + p.bounds[0][0] + 20), y);
        queue.PostMouseUp(static_cast<short>(l + p.bounds[0][0] + 20), y);
    });
    const short x = static_cast<short>(l + p.bounds[0][0] + 10), y = static_cast<short>(t + 20);
    // ClickAt does not fit here, since it posts its own release after the hook returns; this
    // release has to arrive while the hook is still tracking the menu.
    queue.PostMouseDown(x, y);
    short px = 0, py = 0, button = 0, win = -1;
    char key = '~';
    SYS_GetEvent(&px, &py, &key, &button, &win, 0);
    ASSERT_EQ(promptHooks.input(button, key), 1);
    // The value is the item's position counted from 1.
    EXPECT_EQ(p.value[0], 2);
    EXPECT_EQ(NewOption, 2);
}

// A negative kind looks up the label of choice v without opening a menu; a positive kind opens it
// at the given point. The label buffer is emptied when v names no item or a separator.
TEST_F(PromptBar, OptionMenusAnswerTheirItemsWithoutShowing) {
    unsigned v = 3;
    char label[60] = "x";
    POPUPMENU_Popup(-22, 0, 0, &v, label, 60);
    EXPECT_STREQ(label, "") << "kind 22 has two items";
    EXPECT_EQ(v, 3u) << "a negative kind only reads the choice";
    v = 12;
    POPUPMENU_Popup(-15, 0, 0, &v, label, 60);
    EXPECT_STREQ(label, "") << "position 12 of kind 15 is a separator";
    v = 0;
    // A kind without a list shows an empty menu: nothing can be chosen.
    queue.steps.push_back([&] { queue.PostMouseUp(300, 300); });
    // The button is held when the menu opens, and the step above releases it at the same point.
    queue.PostMouseDown(300, 300);
    POPUPMENU_Popup(35, 300, 300, &v, label, 60);
    EXPECT_EQ(v, 0u);
    EXPECT_STREQ(label, "");
    // Null pointers for the choice and the label are accepted.
    POPUPMENU_Popup(22, 0, 0, nullptr, nullptr, 0); // only built

    // Kind 15's last item comes after a separator: it is item 13.
    queue.steps.clear();
    // A release left over from the menu above would end the next one at once.
    queue.Flush();
    queue.steps.push_back([&] {
        // Separators count as positions: 12 is one, so the last item is 13.
        const short y = static_cast<short>(SYSMENU_OpenItemTop(13) + 5);
        queue.PostMove(310, y);
        queue.PostMouseUp(310, y);
    });
    queue.PostMouseDown(300, 300);
    EventRecord press;
    SYS_GetEvent(&press); // the press that opens the menu
    v = 0;
    POPUPMENU_Popup(15, 300, 300, &v, label, 60);
    EXPECT_EQ(v, 13u);
}

// Labels and texts keep 29 characters, help and messages 254, each followed by the ending zero.
// The 300 characters used here exceed both.
TEST_F(PromptBar, TextsAreCutToTheirBuffers) {
    PromptMenuClass& p = *Prompt;
    const std::string longText(300, 'w');
    p.Open();
    p.Add(kPromptText, 0, 0, 0, 0, longText.c_str(), longText.c_str());
    p.Set(0, 0, longText.c_str());
    EXPECT_EQ(std::string(p.label[0]).size(), 29u);
    EXPECT_EQ(std::string(p.text[0]).size(), 29u);
    EXPECT_EQ(std::string(p.help[0]).size(), 254u);
    char out[30];
    // The value pointer may be null when only the text is wanted. The caller's buffer has to hold
    // 30 bytes.
    p.Get(0, nullptr, out);
    EXPECT_EQ(std::string(out).size(), 29u);
    PROMPT_Message(1, 0, longText.c_str());
    EXPECT_EQ(std::string(p.message).size(), 254u);
}

TEST_F(PromptBar, MessagesAreKeptEvenWhenNoDrawingIsCurrent) {
    fields.curWindow = -1;
    PROMPT_Message(1, 0, "Pick the first point");
    EXPECT_STREQ(Prompt->message, "Pick the first point");
    PROMPT_Message(2, 0, "passing");
    EXPECT_STREQ(Prompt->message, "Pick the first point") << "kind 2 is not kept";
    // The state follows the latest call even though its text was not stored.
    EXPECT_EQ(promptState.kind, 2);
}

// The label with blanks and a capital comes first, so a looser comparison would click field 0. The
// two boxes are in different groups, so field 0 staying off cannot be the work of the group rule.
TEST_F(PromptBar, QuickKeysClickTheFieldByItsLabel) {
    PromptMenuClass& p = *Prompt;
    p.Open();
    p.Add(kPromptCheck, 0, 1, 0, 1, "  Keep", "");
    p.Add(kPromptCheck, 1, 1, 0, 2, "keep", "");
    p.Close();
    EXPECT_EQ(p.CheckForQuickKey('k'), 1);
    EXPECT_EQ(p.value[1], 1) << "the first character must match exactly";
    EXPECT_EQ(p.value[0], 0);
    EXPECT_EQ(p.CheckForQuickKey('z'), 0);
}

TEST_F(PromptBar, RemovingFieldsEmptiesTheBar) {
    PromptMenuClass& p = *Prompt;
    p.Open();
    p.Add(kPromptCheck, 0, 0, 0, 1, "A", "");
    p.Add(kPromptCheck, 1, 0, 0, 1, "B", "");
    // RemoveLast drops one field from the end and clears its active mark; Remove does so for the
    // rest and moves the message start back to 5.
    p.RemoveLast();
    EXPECT_EQ(p.count, 1);
    EXPECT_EQ(p.active[1], 0);
    p.Remove();
    EXPECT_EQ(p.count, 0);
    EXPECT_EQ(p.active[0], 0);
    EXPECT_EQ(p.messageX, 5);
}

} // namespace
