// The sketch options dialog: shown with its defaults, OK reading the radio buttons and a typed
// length from the preferred unit, an untouched length kept exactly, and Cancel keeping all.

#include "interaction/dialogs/sketchoptionsdlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "model/preferences/prefs.h"

namespace {

// Each test drives an unshown modal dialog by hand: it builds one, sends event 257 to fill the
// controls, edits them through the helpers, then presses OK or Cancel and reads the dialog's
// public fields. The preferred unit is global state, so the fixture saves it and puts it back.
class SketchOptions : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Remembered so that TearDown deletes only preferences made here, never ones that were
        // already in place.
        ownPrefs = !prefs;
        if (ownPrefs) prefs = new UserPrefs();
        savedUnit = prefs->m_units->m_unitType;
    }
    void TearDown() override {
        // Must come before the delete, since prefs is null afterwards.
        prefs->m_units->m_unitType = savedUnit;
        if (ownPrefs) {
            delete prefs;
            prefs = nullptr;
        }
        DialogTest::TearDown();
    }
    static void Send(kvoDialog& d, unsigned id, kvoEvent&& e) {
        kvoDialog::SysDispatchEvent(&d, id, e);
    }
    // The text is in place before the edit event goes out, because the dialog reads the control
    // while handling that event.
    static void Type(kvoDialog& d, unsigned id, const char* text) {
        kvoControl* c = d.FindCtl(id);
        c->SetText(text);
        c->ClrAPISetText();
        Send(d, id, kvoEventEdit(0x800, c));
    }
    static short Checked(kvoDialog& d, unsigned id) {
        return static_cast<kvoRadioBtnControl*>(d.FindCtl(id))->IsChecked();
    }
    static void Check(kvoDialog& d, unsigned id) {
        static_cast<kvoRadioBtnControl*>(d.FindCtl(id))->SetChecked(1);
    }
    bool ownPrefs = false;
    short savedUnit = 1;
};

TEST_F(SketchOptions, ShowingChecksTheFirstChoiceAndShowsTheLength) {
    prefs->m_units->m_unitType = 1;
    kvoSketchDlgC d(0, 1);
    Send(d, kvoIdDialog, kvoEventDlg(257));
    const short want[4] = {1, 0, 0, 0};
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(Checked(d, kvoSketchDlgC::kFirst + i), want[i]) << i;
    double shown = 0;
    ASSERT_TRUE(d.GetControlText(kvoSketchDlgC::kValue, &shown));
    EXPECT_DOUBLE_EQ(shown, 1.0);
}

// A typed 25 in unit 4 is stored as 25 / 25.4, about 0.984 inches, while 2.5 in unit 1 stays 2.5.
// Text that is no number leaves the 1.0 as it was.
TEST_F(SketchOptions, OkReadsTheChoicesAndATypedLengthInThePreferredUnit) {
    struct Case {
        short unit;
        const char* typed; // null: the field is left alone
        unsigned checked;
        double inches;
    } cases[] = {
        {4, "25", kvoSketchDlgC::kThird, 25 / 25.4},
        {1, "2.5", kvoSketchDlgC::kSecond, 2.5},
        {4, nullptr, kvoSketchDlgC::kFourth, 1.0},
        {5, "abc", kvoSketchDlgC::kFirst, 1.0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "untouched");
        prefs->m_units->m_unitType = c.unit;
        kvoSketchDlgC d(0, 1);
        Send(d, kvoIdDialog, kvoEventDlg(257));
        if (c.typed) Type(d, kvoSketchDlgC::kValue, c.typed);
        // All four are cleared first, so exactly one button is checked whatever SetChecked does to
        // its neighbours.
        for (unsigned id = kvoSketchDlgC::kFirst; id <= kvoSketchDlgC::kFourth; ++id)
            static_cast<kvoRadioBtnControl*>(d.FindCtl(id))->SetChecked(0);
        Check(d, c.checked);
        Send(d, kvoIdOK, kvoEventPushBtn(0x500));
        EXPECT_EQ(d.Result(), 1);
        for (unsigned i = 0; i < 4; ++i)
            EXPECT_EQ(d.choices[i], kvoSketchDlgC::kFirst + i == c.checked ? 1 : 0) << i;
        EXPECT_NEAR(d.value, c.inches, 1e-12);
    }
}

TEST_F(SketchOptions, CancelKeepsTheChoicesAndTheLength) {
    prefs->m_units->m_unitType = 4;
    kvoSketchDlgC d(0, 1);
    Send(d, kvoIdDialog, kvoEventDlg(257));
    // Had it been taken over, 50 in unit 4 would give about 1.97, so the exact comparison with 1.0
    // below would notice.
    Type(d, kvoSketchDlgC::kValue, "50");
    Check(d, kvoSketchDlgC::kSecond);
    Send(d, kvoIdCancel, kvoEventPushBtn(0x500));
    EXPECT_EQ(d.Result(), 0);
    const short want[4] = {1, 0, 0, 0};
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(d.choices[i], want[i]);
    EXPECT_EQ(d.value, 1.0);
}

} // namespace
