// The resource dialogs and the standard alert answered by clicks and keys at the event seam,
// and the item conversions.

#include "foundation/system/sys_memory.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_universe.h"
#include "platform/system/tests/dialog_fixture.h"

#include <cstring>
#include <string>

namespace {

// Puts the scripted queue in place as the system's event source for the length of a test. A test
// sets script.whenOpen before it calls a dialog, because the call returns only once the dialog has
// been answered.
class ResDialogs : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        SYS_SetEventSource(&script);
    }
    void TearDown() override {
        // The source is a member of this fixture, so the system must let go of its address before
        // the fixture is destroyed.
        SYS_SetEventSource(nullptr);
        DialogTest::TearDown();
    }
    ScriptQueue script;
};

} // namespace

TEST_F(ResDialogs, RealNumbersShowWithAtLeastTwoDecimals) {
    // Two decimals are the minimum, not a rounding: 1.5 is padded to 1.50, 0.125 goes on to four
    // places as 0.1250, and 1.2345678 keeps all seven.
    struct Case {
        double value;
        const char* shown;
    } cases[] = {{3.0, "3.00"},     {-0.5, "-0.50"},          {2, "2.00"}, {1.5, "1.50"},
                 {0.125, "0.1250"}, {1.2345678, "1.2345678"}, {0, "0.00"}, {1234.5, "1234.50"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        char text[64];
        SYS_FormatItemReal(c.value, text, sizeof text);
        EXPECT_STREQ(text, c.shown);
    }
}

TEST_F(ResDialogs, ItemTextsReadBackByKind) {
    short ignored = 0;
    // The third argument is written by the call: it goes in as 0 and must come back as -1.
    const uint32_t d = SYS_getnewdialog(129, 5, &ignored);
    ASSERT_NE(d, 0u);
    EXPECT_EQ(ignored, -1);
    // The same text is read in two ways. 40000 does not fit a short, so the integer is 0 while the
    // real keeps the value. The integer reading of 2*3 stops at 2, but the real reading evaluates
    // it to 6. A comma counts as the decimal point for the real, so 1,5 gives 1.5.
    struct Case {
        const char* text;
        short integer;
        double real;
    } cases[] = {{"123", 123, 123},   {"-32768", -32768, -32768},
                 {"40000", 0, 40000}, {"abc", 0, 0},
                 {"2*3", 2, 6},       {"1,5", 1, 1.5},
                 {"  7.25", 7, 7.25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SYS_SetDialogItem(d, 4, kItemText, 0, 0, c.text);
        // No case expects 99, so an output that the call leaves alone shows up as a failure.
        short i = 99;
        double r = 99;
        SYS_GetDialogItem(d, 4, kItemInteger, &i, nullptr, nullptr);
        SYS_GetDialogItem(d, 4, kItemReal, nullptr, &r, nullptr);
        EXPECT_EQ(i, c.integer);
        EXPECT_DOUBLE_EQ(r, c.real);
    }
    // Texts are read back up to 200 bytes; line ends of short texts become blanks.
    SYS_SetDialogItem(d, 4, kItemText, 0, 0, std::string(300, 'q').c_str());
    char text[256];
    SYS_GetDialogItem(d, 4, kItemText, nullptr, nullptr, text);
    EXPECT_EQ(std::strlen(text), 200u);
    // Only the line end inside the text turns into a blank; the one at the very end stays.
    SYS_SetDialogItem(d, 4, kItemText, 0, 0, "a\nb\n");
    SYS_GetDialogItem(d, 4, kItemText, nullptr, nullptr, text);
    EXPECT_STREQ(text, "a b\n");
    // A number set as an integer is held as the item's text, so it can be read back as a string.
    SYS_SetDialogItem(d, 4, kItemInteger, 42, 0, nullptr);
    SYS_GetDialogItem(d, 4, kItemText, nullptr, nullptr, text);
    EXPECT_STREQ(text, "42");
    SYS_disposedialog(d);
    EXPECT_EQ(SYS_getnewdialog(999, 1, &ignored), 0u) << "no such resource";
}

TEST_F(ResDialogs, PrintingWithTheBackgroundEndsOnlyOnItsThreeButtons) {
    // The results are not the item numbers: item 1 gives 1, item 5 gives 2 and item 6 gives 4. In
    // the last case items 2 and 3 leave the dialog open, so the result 2 comes from the click on
    // item 5.
    struct Case {
        std::vector<short> clicks;
        short result;
    } cases[] = {{{1}, 1}, {{5}, 2}, {{6}, 4}, {{2, 3, 5}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clicks.back());
        // The lambda refers to the loop's case, which is sound because it is used while the call
        // below is still inside this pass of the loop.
        script.whenOpen = [&] {
            for (short item : c.clicks)
                script.ClickItem(item);
        };
        EXPECT_EQ(SYS_UseBkgColor("Window 1"), c.result);
        EXPECT_EQ(SYS_FrontResourceDialog(), 0u) << "closed";
    }
}

// Style and radio item differ by one: style 12 lights item 13, and choosing item 11 stores style
// 10.
TEST_F(ResDialogs, ThePointDialogStartsOnTheStyleAndStoresTheChoice) {
    short style = 12;
    short startedOn = 0;
    script.whenOpen = [&] {
        // The buttons are read before any click is queued, so this sees the state the dialog
        // opened with.
        for (short i = 11; i <= 14; ++i)
            if (SYS_GetRadioBtnState(SYS_DialogItemHandle(SYS_FrontResourceDialog(), i)))
                startedOn = i;
        script.ClickItem(11);
        script.ClickItem(1);
    };
    EXPECT_EQ(SYS_PointDialog(&style), 1);
    EXPECT_EQ(startedOn, 13);
    EXPECT_EQ(style, 10);
    // Cancelling keeps the style.
    script.whenOpen = [&] {
        // Another style is picked before item 2 cancels, so an unchanged value proves that the
        // pick was dropped and not merely that nothing was touched.
        script.ClickItem(14);
        script.ClickItem(2);
    };
    EXPECT_EQ(SYS_PointDialog(&style), 0);
    EXPECT_EQ(style, 10);
}

TEST_F(ResDialogs, TypedExpressionsAreEvaluated) {
    double patches = 500;
    // No select-all is sent here, so a result of 6 also shows that the first key replaces the 500
    // the dialog opened with. Character 13 is Return and accepts.
    script.whenOpen = [&] {
        for (char ch : std::string("2*3"))
            script.Key(static_cast<unsigned char>(ch));
        script.Key(13);
    };
    EXPECT_EQ(SYS_SurfaceOverflowDlg(&patches), 1);
    EXPECT_DOUBLE_EQ(patches, 6);
    char name[256] = "old";
    script.whenOpen = [&] {
        // Command-A selects the old name, so the typing replaces it instead of being added to it.
        script.Key('a', kModCmd);
        for (char ch : std::string("Front left"))
            script.Key(static_cast<unsigned char>(ch));
        script.ClickItem(1);
    };
    EXPECT_EQ(SYS_DLGGetViewName(name), 1);
    EXPECT_STREQ(name, "Front left");
}

TEST_F(ResDialogs, ConfirmationsAnswerByButtonAndKey) {
    // Both dialogs take no arguments and return a short, so a plain function pointer lets one
    // table drive them. Accepting gives 1 and cancelling gives 0, whether by button or by key.
    struct Case {
        const char* name;
        short (*dialog)();
        std::function<void(ScriptQueue&)> act;
        short result;
    } cases[] = {
        {"revert confirmed", SYS_RevertFileDialog, [](ScriptQueue& q) { q.ClickItem(1); }, 1},
        {"revert by Return", SYS_RevertFileDialog, [](ScriptQueue& q) { q.Key(13); }, 1},
        {"revert cancelled", SYS_RevertFileDialog, [](ScriptQueue& q) { q.Key(27); }, 0},
        {"layer kept", SYS_DeleteLayer, [](ScriptQueue& q) { q.ClickItem(2); }, 0},
        {"layer deleted", SYS_DeleteLayer, [](ScriptQueue& q) { q.ClickItem(1); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script.whenOpen = [&] { c.act(script); };
        EXPECT_EQ(c.dialog(), c.result);
    }
    // Nobody to answer: the dialog is cancelled, not left hanging.
    EXPECT_EQ(SYS_RevertFileDialog(), 0);
}

TEST_F(ResDialogs, TheStandardAlertIsAnsweredOnScreen) {
    // The result is the number of the button: Return stands for item 1 and Escape for item 2, so a
    // key and a click on the same button must agree.
    struct Case {
        const char* name;
        std::function<void(ScriptQueue&)> act;
        short result;
    } cases[] = {
        {"default by Return", [](ScriptQueue& q) { q.Key(13); }, 1},
        {"cancel by Escape", [](ScriptQueue& q) { q.Key(27); }, 2},
        {"other by click", [](ScriptQueue& q) { q.ClickItem(3); }, 3},
        {"cancel by click", [](ScriptQueue& q) { q.ClickItem(2); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script.whenOpen = [&] { c.act(script); };
        EXPECT_EQ(SYS_ModalMessageBox("Your changes will be lost.", "Save changes?", "Cancel",
                                      "Save", "Don't Save"),
                  c.result);
    }
    // Closing a modified drawing asks through the alert: Yes 1, No 2, Cancel 4.
    FileNameSpec file;
    std::strcpy(file.name, "Part.vq3");
    unsigned char choice = 0;
    // The item numbers are translated here, unlike in the message box above: item 3 comes back as
    // 4, while item 2 stays 2.
    script.whenOpen = [&] { script.ClickItem(3); };
    SYS_SaveChanges(&choice, file);
    EXPECT_EQ(choice, 4);
    script.whenOpen = [&] { script.ClickItem(2); };
    SYS_SaveChanges(&choice, file);
    EXPECT_EQ(choice, 2);
}

TEST_F(ResDialogs, TheLowMemoryAndFileErrorDialogsAreShownAndDismissed) {
    // SYS_LowMemoryDialog reaches the dialog through this hook. It is set back to null below so
    // that it does not outlast the test.
    SYS_SetLowMemoryDialog(SYS_ShowLowMemoryDialog);
    bool shown = false;
    // What is on screen has to be noted from inside the callback, as the dialog is already closed
    // when the call returns.
    script.whenOpen = [&] {
        shown = SYS_FrontResourceDialog() != 0 && SYS_IsVisible(SYS_FrontResourceDialog());
        script.ClickItem(2); // any item ends it
    };
    SYS_LowMemoryDialog();
    EXPECT_TRUE(shown);
    EXPECT_EQ(SYS_FrontResourceDialog(), 0u);
    SYS_SetLowMemoryDialog(nullptr);
    std::string said;
    script.whenOpen = [&] {
        shown = SYS_FrontResourceDialog() != 0;
        // The buffer starts empty, so a read that fails ends in a plain mismatch and not in stray
        // bytes.
        char text[256] = "";
        SYS_GetDialogItem(SYS_FrontResourceDialog(), 3, kItemText, nullptr, nullptr, text);
        said = text;
        script.Key(13);
    };
    // Still true from the low-memory dialog, so without this reset the next check would prove
    // nothing.
    shown = false;
    SYS_FileErrorDialog("The drawing ends early.");
    EXPECT_TRUE(shown);
    EXPECT_EQ(said, "The drawing ends early.") << "the alert says what it was given";
    EXPECT_EQ(SYS_FrontResourceDialog(), 0u);
}

TEST_F(ResDialogs, ModelessDialogsHideAndShowTogether) {
    ToolkitDoubleDialog* d = Open();
    ToolkitDoubleDialog other(kvoRect{10, 10, 100, 100});
    other.managed = false; // not shown by the toolkit: left alone
    SYS_ShowNonModals(0);
    EXPECT_EQ(SYS_IsVisible(d->Handle()), 0);
    SYS_ShowNonModals(1);
    EXPECT_EQ(SYS_IsVisible(d->Handle()), 1);
    EXPECT_EQ(SYS_IsVisible(other.Handle()), 0);
    // Hiding and showing does not change the count, and the dialog that is not managed is counted
    // too.
    EXPECT_EQ(SYS_ModelessCount(), 2);
}

TEST_F(ResDialogs, OneValueDialogsShowWhatTheyAreGivenAndReturnTheEdit) {
    char label[256] = "Old";
    std::string prompt, low, high, stop;
    // The prompt is copied out while the dialog is open; then the old label is selected and typed
    // over, and item 1 accepts.
    script.whenOpen = [&] {
        char text[256];
        SYS_GetDialogItem(SYS_FrontResourceDialog(), 3, kItemText, nullptr, nullptr, text);
        prompt = text;
        script.Key('a', kModCmd);
        for (char ch : std::string("Sky blue"))
            script.Key(static_cast<unsigned char>(ch));
        script.ClickItem(1);
    };
    EXPECT_EQ(SYS_LabelDialog("Colour name:", label, 0), 1);
    EXPECT_EQ(prompt, "Colour name:");
    EXPECT_STREQ(label, "Sky blue");
    // The limits appear in the two-decimal form, 1 as 1.00 and 9.5 as 9.50. Item 2 ends the dialog
    // with 0.
    script.whenOpen = [&] {
        char text[256];
        SYS_GetDialogItem(SYS_FrontResourceDialog(), 5, kItemText, nullptr, nullptr, text);
        low = text;
        SYS_GetDialogItem(SYS_FrontResourceDialog(), 6, kItemText, nullptr, nullptr, text);
        high = text;
        script.ClickItem(2);
    };
    EXPECT_EQ(SYS_RangeErrorDialog(1, 9.5, 0), 0);
    EXPECT_EQ(low, "1.00");
    EXPECT_EQ(high, "9.50");
    script.whenOpen = [&] {
        char text[256];
        SYS_GetDialogItem(SYS_FrontResourceDialog(), 3, kItemText, nullptr, nullptr, text);
        stop = text;
        script.Key(3); // Enter
    };
    EXPECT_EQ(SYS_StopDialog("Disk full."), 1);
    EXPECT_EQ(stop, "Disk full.");
}
