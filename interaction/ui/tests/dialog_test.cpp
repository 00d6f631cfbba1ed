// Dialogs on the platform's native dialogs: the event road, both modal loops, the result of a
// run, controls by id, input sets and pages.

#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "platform/system/sys_menus.h"
#include "platform/system/sys_timer.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// A modal dialog with OK (the default) and Cancel that writes down what reaches its handler.
class RecordingDlg : public kvoDialog {
public:
    // With the field, control 20 is added ahead of the buttons. The controls come from new and go
    // to AddControl; this class keeps plain pointers to the two buttons for the tests and deletes
    // nothing itself.
    explicit RecordingDlg(unsigned flags = kvoFlagModal, bool withField = false)
        : kvoDialog(kvoIdDialog, "", kvoRect(100, 100, 400, 300), flags, 0, "Recording") {
        if (withField) AddControl(new kvoEditControl(this, 20, 0, "", kvoRect(10, 10, 200, 31)));
        ok = new kvoPushBtnControl(this, kvoIdOK, kvoFlagModal, "OK", kvoRect(200, 150, 275, 173));
        cancel = new kvoPushBtnControl(this, kvoIdCancel, 0, "Cancel", kvoRect(110, 150, 185, 173));
        AddControl(ok);
        AddControl(cancel);
    }
    // Logs each event as "id:reason" before looking at it, so even events left to the base dialog
    // can be asked for with Saw. The result is 0 on every path; a press on OK is marked as dealt
    // with through SetHandled instead.
    short DispatchEvent(unsigned id, kvoEvent& e) override {
        seen.push_back(std::to_string(id) + ":" + std::to_string(e.m_reason));
        if (id == kvoIdDialog && e.m_group == 1 && e.m_reason == 257) {
            // Visibility is sampled before Terminate, so the recorded value tells how the window
            // stood when the event arrived.
            wasVisibleAt257 = IsVisible();
            // The value is both switch and result: 0 means carry on showing, so a run cannot be
            // ended here with the result 0.
            if (terminateOnShow) Terminate(terminateOnShow);
            if (raiseNewOption) NewOption = 1;
        }
        if (id == kvoIdOK && e.m_reason == 1280 && okEnds) {
            Terminate(1);
            e.SetHandled();
        }
        // 99 is deliberately left to the base dialog.
        return 0;
    }
    // Matches the whole string, such as "98:1280", against everything logged since construction.
    // The log is not cleared between runs, so an entry from a first Manage still counts during a
    // second.
    bool Saw(const std::string& s) const {
        for (const std::string& x : seen)
            if (x == s) return true;
        return false;
    }
    kvoPushBtnControl* ok;
    kvoPushBtnControl* cancel;
    std::vector<std::string> seen;
    short terminateOnShow = 0;
    bool raiseNewOption = false;
    bool okEnds = true;
    bool wasVisibleAt257 = false;
};

} // namespace

using DialogRoad = DialogTest;

TEST_F(DialogRoad, ATerminationWhileBeingShownReturnsAtOnceUnmapped) {
    RecordingDlg dlg;
    dlg.terminateOnShow = 5;
    // Terminate(5) runs inside the showing event, while Manage is still on its way to the modal
    // loop. The 5 has to come back unchanged.
    EXPECT_EQ(dlg.Manage(), 5);
    EXPECT_FALSE(dlg.wasVisibleAt257);
    EXPECT_FALSE(dlg.IsVisible()) << "the window was never shown";
}

TEST_F(DialogRoad, ReturnPressesTheDefaultButton) {
    RecordingDlg dlg(kvoFlagModal, true); // the field takes the focus when the dialog is shown
    // Manage does not return until the dialog ends, so the key has to be prepared before the call.
    // The 1 then comes from Terminate(1) in the OK branch of the handler.
    PressReturn();
    EXPECT_EQ(dlg.Manage(), 1);
    EXPECT_TRUE(dlg.Saw("98:1280"));
}

TEST_F(DialogRoad, CancelEndsTheModalLoopThroughTheBaseHandler) {
    RecordingDlg dlg;
    // The click is prepared before Manage would show the window, so the window is shown by hand
    // first.
    SYS_Show(dlg.GetSysObj(), 1);
    Click(*dlg.cancel);
    // The recording handler only logs 99 and leaves it unhandled, so the 0 is the result of the
    // base dialog.
    EXPECT_EQ(dlg.Manage(), 0);
    EXPECT_TRUE(dlg.Saw("99:1280"));
    EXPECT_FALSE(dlg.IsManaged());
}

namespace {
// The timer callback receives nothing but a reason, so the dialog to end reaches it through this
// global. Null turns the callback into a no-op.
kvoDialog* gTimed = nullptr;
void TerminateWith7(unsigned reason) {
    if (reason == 2 && gTimed) gTimed->Terminate(7);
}
} // namespace

TEST_F(DialogRoad, ASecondRunEndedByANewCommandReturnsNoEarlierResult) {
    RecordingDlg dlg;
    gTimed = &dlg;
    // Declared after the dialog, so it is destroyed first and cannot fire into a dialog that is
    // gone.
    kvoTimer timer(&TerminateWith7, 0);
    timer.oneShot = 1;
    timer.Enable(1);
    Q().PostMove(5, 5);
    ASSERT_EQ(dlg.Manage(), 7) << "a timer ended the first run";
    gTimed = nullptr;
    // In the second run nothing calls Terminate. NewOption is raised during the showing event, and
    // the run has to answer 0, not the 7 left from the first run.
    dlg.raiseNewOption = true; // a palette pick while the dialog is up
    Q().PostMove(5, 5);
    EXPECT_EQ(dlg.Manage(), 0);
}

TEST_F(DialogRoad, AClickOutsideEndsOnlyADialogThatAsksForIt) {
    struct Case {
        const char* name;
        unsigned flags;
        bool ends;
    } cases[] = {{"with 0x10", kvoFlagModal | kvoFlagEndOnOutside, true},
                 {"without", kvoFlagModal, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag is global and the first case leaves it raised, so each case has to start from
        // 0.
        NewOption = 0;
        short doc = -1;
        // The press at 600,450 falls inside this window and outside the dialog, which was given
        // 100,100 to 400,300.
        ASSERT_TRUE(WINDOW_Create(500, 350, 700, 550, 1, nullptr, &doc));
        SYS_SetCurrentWindow(doc, 2);
        fields.curWindow = doc; // the current drawing: a press in it is no activating click
        RecordingDlg dlg(c.flags);
        // The press is polled while the button is held.
        Q().PostMouseDown(600, 450);
        // Without the flag nothing ends the run, so the loop goes on to wait with no scripted
        // input left. That wait is permitted for this case and counted: exactly one is expected.
        allowUnscripted = !c.ends;
        unscripted = 0;
        // The result is 0 in both cases, so it cannot tell them apart; the logged event, the wait
        // counter and NewOption do.
        EXPECT_EQ(dlg.Manage(), 0);
        EXPECT_EQ(dlg.Saw("100:265"), c.ends);
        EXPECT_EQ(unscripted, c.ends ? 0 : 1)
            << "without 0x10 the dialog ignored the click and went on waiting";
        EXPECT_EQ(NewOption != 0, c.ends) << "the outside click leaves the new-option flag raised";
        WINDOW_Destroy(doc);
    }
}

TEST_F(DialogRoad, FindControlTakesTheLastAddedOfOneId) {
    RecordingDlg dlg;
    auto* first = new kvoTextControl(&dlg, 7, 0, "a", kvoRect(10, 10, 50, 25));
    auto* second = new kvoTextControl(&dlg, 7, 0, "b", kvoRect(10, 30, 50, 45));
    dlg.AddControl(first);
    dlg.AddControl(second);
    EXPECT_EQ(dlg.FindControl(7), second);
    EXPECT_EQ(dlg.FindNextControl(first), second);
    // Starting from 0 gives the first control added, which is OK because the constructor adds it
    // before the two texts.
    EXPECT_EQ(dlg.FindNextControl(0u), dlg.ok);
    EXPECT_EQ(dlg.SetControlText(4242, "x"), 0) << "unknown ids answer 0";
}

TEST_F(DialogRoad, ShowMsgBoxMapsTheAnswerToStandardIds) {
    struct Case {
        // The same answer means different ids by kind: 0 is OK for kind 1, Cancel for kind 2 and
        // No for kind 4.
        short kind, answer, id;
    } cases[] = {
        {1, 0, kvoIdOK}, {2, 0, kvoIdCancel}, {2, 1, kvoIdOK}, {4, 1, kvoIdYes}, {4, 0, kvoIdNo}};
    RecordingDlg dlg;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.answer));
        // Copied into the lambda, so the stored responder does not depend on the loop variable.
        const short answer = c.answer;
        DLG_MessageBoxResponderSlot() = [answer](const char*, const char*, short) {
            return answer;
        };
        EXPECT_EQ(dlg.ShowMsgBox(c.kind, "question", "title"), c.id);
    }
}

namespace {
class CountingSet : public kvoInputSet {
public:
    // Logs the request, then forwards it, so the set still behaves as a normal one.
    short Activate(short on) override {
        activations.push_back(on);
        return kvoInputSet::Activate(on);
    }
    std::vector<short> activations;
};
} // namespace

TEST_F(DialogRoad, TheNextInputSetWrapsBackToTheOnlyEnabledOne) {
    RecordingDlg dlg;
    CountingSet a, b, c;
    b.Enable(0);
    c.Enable(0);
    dlg.AddInputSet(&a, 0);
    dlg.AddInputSet(&b, 0);
    dlg.AddInputSet(&c, 0);
    ASSERT_EQ(dlg.GetActiveInputSet(), &a);
    dlg.ActivateNextInputSet();
    EXPECT_EQ(dlg.GetActiveInputSet(), &a);
    // Adding the set activates it (1). Moving on switches it off (0), passes over the disabled b
    // and c, wraps round and switches it on again (1).
    EXPECT_EQ(a.activations, (std::vector<short>{1, 0, 1}));
    EXPECT_NE(NewOption, 0) << "a change of input set tells the input loop";
}

TEST_F(DialogRoad, ProgramDrawnButtonsGetPressAndReleaseAsAClick) {
    struct Case {
        const char* name;
        unsigned pressMods;
    } cases[] = {{"plain", 0}, {"with Shift", 0x0200 /* shift key */}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the modal flag Manage returns at once, which lets the test send the events
        // itself and end with Unmanage.
        RecordingDlg dlg(0);
        auto* drawn = new kvoDrawnBtnControl(&dlg, 40, 0, kvoRect(20, 20, 60, 50));
        dlg.AddControl(drawn);
        dlg.Manage();
        kvoRect r;
        drawn->GetBounds(r, 1);
        // The middle of the button: bounds of 20,20,60,50 would give 40,35, which is then turned
        // into screen coordinates as the events carry them.
        kvoPoint p(static_cast<short>((r.left + r.right) / 2),
                   static_cast<short>((r.top + r.bottom) / 2));
        dlg.ClientToScreen(p);
        // A press as the platform reports it; with Shift the release bit must not turn it into
        // a release.
        kvoEvent press(2, 0, nullptr);
        press.m_pos = p;
        // Plain gives 0x1, with Shift 0xE1. The latter contains 0x80, the very bit that the
        // release below carries alone, so 0x1 has to decide that this is a press.
        press.m_metaFlags = 0x1 | (c.pressMods ? 0x20u | 0x40u | 0x80u : 0u);
        press.m_fromSysObj = dlg.GetSysObj();
        // The event names the dialog's window as its source, not the button, so the dialog has to
        // find control 40 from the position.
        kvoDialog::SysDispatchEvent(&dlg, dlg.GetId(), press);
        kvoEvent release(2, 0, nullptr);
        release.m_pos = p;
        release.m_metaFlags = 0x80;
        release.m_fromSysObj = dlg.GetSysObj();
        kvoDialog::SysDispatchEvent(&dlg, dlg.GetId(), release);
        EXPECT_TRUE(dlg.Saw("40:2")) << "the press goes to the button";
        EXPECT_TRUE(dlg.Saw("40:1280")) << "the release over it is a click";
        dlg.Unmanage();
    }
}

namespace {
// A set that completes a value at once, and one that ends its dialog when asked for input.
class CompletingSet : public kvoInputSet {
public:
    short GetInputData() override { return 1; }
};
// Keeps a reference to the dialog, which therefore has to outlive the set. It counts the request
// before ending the run with 4.
class EndingSet : public kvoInputSet {
public:
    explicit EndingSet(kvoDialog& d) : dlg(d) {}
    short GetInputData() override {
        ++asked;
        dlg.Terminate(4);
        return 0;
    }
    kvoDialog& dlg;
    int asked = 0;
};
} // namespace

TEST_F(DialogRoad, AModalDialogWithInputSetsRunsTheirInputLoop) {
    RecordingDlg dlg;
    CompletingSet first;
    // The first set completes a value whenever it is asked. Only by moving on does the loop reach
    // the second set, whose Terminate(4) ends the run.
    first.SetAdvance(1);
    EndingSet second(dlg);
    dlg.AddInputSet(&first, 0);
    dlg.AddInputSet(&second, 0);
    NewOption = 0;
    EXPECT_EQ(dlg.Manage(), 4);
    EXPECT_EQ(second.asked, 1) << "the completed set advanced to the next";
    EXPECT_EQ(NewOption, 0) << "the flag raised by the termination is taken back";
}

// A palette's field with the keyboard focus keeps the text-editing keys; the other shortcuts of
// the menus go on to the menus, whether the pointer is over the palette or not.
TEST_F(DialogRoad, APalettesFocusedFieldLeavesMenuShortcutsToTheMenus) {
    SYS_CreateMenuBar();
    const uint32_t file = SYS_CreatePopupMenu("File", 129 * 256, 1);
    SYS_AddMenuItem(file, 0, "Save", 'S');
    const uint32_t edit = SYS_CreatePopupMenu("Edit", 130 * 256, 1);
    for (auto [text, key] : {std::pair<const char*, char>{"Undo", 'Z'},
                             {"Redo", 'Y'},
                             {"Copy", 'C'},
                             {"Select All", 'A'}})
        SYS_AddMenuItem(edit, 0, text, key);
    RecordingDlg dlg(0, true);
    dlg.Manage();
    ASSERT_TRUE(dlg.IsVisible());
    kvoControl* field = dlg.FindCtl(20);
    ASSERT_NE(field, nullptr);
    SYS_SetText(field->GetSysObj(), "12.5");
    SYS_SetFocus(field->GetSysObj(), 1);
    WindowRef window = SYS_GetDialogPort(dlg.GetSysObj());
    ASSERT_NE(window, nullptr);
    struct Case {
        // 1 means the palette took the key, 0 that it goes on to the menus. A and C are menu
        // shortcuts too, yet the field keeps them; S, Z and Y are let through; Q is on neither
        // menu and is taken.
        unsigned char key;
        short taken;
    } cases[] = {{'a', 1}, {'c', 1}, {'s', 0}, {'z', 0}, {'y', 0}, {'q', 1}};
    const kvoPoint over = Centre(*field);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EventRecord e;
        e.what = kEvtKeyDown;
        e.message = c.key;
        e.modifiers = kModCmd;
        e.where.h = over.x;
        e.where.v = over.y;
        EXPECT_EQ(SYS_ProcessDialogEvent(e, window), c.taken) << "with the pointer over it";
        // The point 5,5 is outside the palette, so here the focus alone decides. The same answers
        // are expected from this second way in.
        e.where.h = e.where.v = 5;
        EXPECT_EQ(SYS_CheckDLGKeyDown(e), c.taken) << "with the pointer elsewhere";
    }
    char text[32] = {};
    SYS_GetText(field->GetSysObj(), text, sizeof text);
    EXPECT_STREQ(text, "12.5") << "the shortcuts left the field's text alone";
    dlg.Unmanage();
}
