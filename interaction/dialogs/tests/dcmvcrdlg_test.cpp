// The animation dialog's settings: which typed values let Play start, the value texts that fit,
// the buttons while stopped, and the settings kept in the dialogs ini file.
#include "foundation/strings/istring.h"
#include "interaction/dialogs/dcmvcrdlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "model/dimensions/ndim.h"
#include "model/entities/tests/entity_fixture.h"
#include "platform/dialogs/msgbox.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Gives the animation dialog a document to work in. The dialog also keeps its settings in an ini
// file that outlives a single test, so a test types each value it depends on.
class DcmVcrDlg : public DialogTest {
protected:
    using Dlg = kvoDcmVcrDlgC;
    void SetUp() override {
        DialogTest::SetUp();
        doc.SetUp();
    }
    void TearDown() override {
        doc.TearDown();
        DialogTest::TearDown();
    }
    static void Send(kvoDialog& d, unsigned id, kvoEvent&& e) {
        kvoDialog::SysDispatchEvent(&d, id, e);
    }
    static void Typed(kvoDialog& d, unsigned id, const char* text) {
        kvoControl* c = d.FindCtl(id);
        ASSERT_NE(c, nullptr);
        c->SetText(text);
        c->ClrAPISetText();
        Send(d, id, kvoEventEdit(0x800, c));
    }
    static bool Enabled(kvoDialog& d, unsigned id) {
        const ControlClass* c = SYS_ControlRecord(d.FindCtl(id)->GetSysObj());
        return c && c->nativeActive;
    }
    struct Doc : EntityTest {
        void TestBody() override {}
        using EntityTest::SetUp;
        using EntityTest::TearDown;
    } doc;
};

// The value is shown with "%lf", which writes out every digit: 1e200 takes 201 digits, the point
// and six decimals, 208 characters, while 1e250 takes 258. Infinity and not-a-number print short,
// so length alone would let them through and they have to be refused as such.
TEST(DcmVcrValueText, OnlyFiniteValuesWhoseTextFitsTheValueTextAreAccepted) {
    const struct {
        double v;
        bool fits;
    } cases[] = {
        {1.0, true},     {-1e6, true},   {1e200, true},      {-1e200, true},     {1e250, false},
        {-1e250, false}, {1e300, false}, {1.0 / 0.0, false}, {0.0 / 0.0, false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(DCMVCR_ValueFits(c.v), c.fits) << c.v;
        // Large enough for the longest finite row, 1e300, which needs 308 characters, so n is the
        // full length.
        char text[512];
        const int n = std::snprintf(text, sizeof text, "%lf", c.v);
        if (c.fits) {
            // Strictly less, to leave room for the closing zero.
            EXPECT_LT(n, kvoDcmVcrDlgC::kValueTextSize) << c.v;
        }
    }
}

TEST_F(DcmVcrDlg, PlayIsEnabledOnlyForSettingsItCanShow) {
    DimenClass dim;
    std::vector<std::string> boxes;
    // Message boxes are answered here with 1 and their texts gathered, so none waits for a user
    // and the cases below can count them.
    DLG_MessageBoxResponderSlot() = [&](const char* text, const char*, short) {
        boxes.push_back(text ? text : "");
        return short(1);
    };
    Dlg d(nullptr, 0, kvoFlagModelessKind);
    Send(d, kvoIdDialog, kvoEventDlg(257));
    EXPECT_EQ(d.State(), Dlg::Stop);
    EXPECT_FALSE(Enabled(d, Dlg::Play)) << "no dimension yet";
    // The dialogs ini file may hold another test's settings.
    Typed(d, Dlg::kStartField, "1");
    Typed(d, Dlg::kEndField, "10");
    Typed(d, Dlg::kStepsField, "20");
    Typed(d, Dlg::kDelayField, "0");
    EXPECT_EQ(d.SetDimToAnimate(&dim, 0), nullptr);
    EXPECT_TRUE(Enabled(d, Dlg::Play)) << "1, 10, 20 and 0";
    // These stay off even though Play is on, since nothing is running.
    for (unsigned id : {112u, 113u, 116u, 117u, 118u})
        EXPECT_FALSE(Enabled(d, id)) << id << " is off while stopped";
    // At least two steps are needed and the delay may be 0 but not negative. 1e250 is finite, yet
    // refused because its text does not fit, while 1e200 passes. "2*3" is read as an expression.
    const struct {
        const char *start, *end, *steps, *delay;
        bool play;
    } cases[] = {
        {"1", "10", "20", "0", true},      {"1", "10", "2", "0.25", true},
        {"1", "10", "1", "0", false},      {"1", "10", "0", "0", false},
        {"1", "10", "20", "-1", false},    {"abc", "10", "20", "0", false},
        {"1e300", "10", "20", "0", false}, {"1", "-1e300", "20", "0", false},
        {"1e250", "10", "20", "0", false}, {"1e200", "10", "20", "0", true},
        {"2*3", "10", "20", "0", true},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.end + " " + c.steps + " " + c.delay);
        // Valid values first, so that each case judges its own.
        for (unsigned id : {Dlg::kStartField, Dlg::kEndField, Dlg::kStepsField, Dlg::kDelayField})
            Typed(d, id,
                  id == Dlg::kStepsField   ? "20"
                  : id == Dlg::kEndField   ? "10"
                  : id == Dlg::kStartField ? "1"
                                           : "0");
        Typed(d, Dlg::kStartField, c.start);
        Typed(d, Dlg::kEndField, c.end);
        Typed(d, Dlg::kStepsField, c.steps);
        Typed(d, Dlg::kDelayField, c.delay);
        EXPECT_EQ(d._SettingsOK(), c.play);
        EXPECT_EQ(Enabled(d, Dlg::Play), c.play);
        // Handed in to play, the dimension without a value text says so only when the settings
        // let it start; either way the dialog stays stopped.
        boxes.clear();
        // The 1 asks for playing at once. With settings that are refused the dialog must stay
        // silent, so the number of boxes tells the two reasons for not starting apart.
        d.SetDimToAnimate(&dim, 1);
        EXPECT_EQ(d.State(), Dlg::Stop);
        ASSERT_EQ(boxes.size(), c.play ? 1u : 0u);
        if (c.play) {
            EXPECT_EQ(boxes[0], SS_Text(4907));
        }
        // Hands the dimension in again without playing, so the next row starts from the same
        // state.
        d.SetDimToAnimate(&dim, 0);
    }
}

// The first dialog is gone at the end of its block before the second is made, so the values can
// only travel through the stored settings. The second is never shown: its constructor alone has to
// read them.
TEST_F(DcmVcrDlg, TheLastTypedSettingsAreKeptForTheNextRun) {
    {
        Dlg d(nullptr, 0, kvoFlagModelessKind);
        Send(d, kvoIdDialog, kvoEventDlg(257));
        // -2.5 and 0.25 are exact in binary, so the comparisons below can ask for equality.
        Typed(d, Dlg::kStartField, "-2.5");
        Typed(d, Dlg::kEndField, "7");
        Typed(d, Dlg::kStepsField, "1");
        Typed(d, Dlg::kDelayField, "0.25");
        kvoCheckBtnControl* loop = dynamic_cast<kvoCheckBtnControl*>(d.FindCtl(Dlg::kLoopBox));
        ASSERT_NE(loop, nullptr);
        loop->SetChecked(1);
        // The box is set first and the event follows, as the dialog takes the new state only when
        // it is told.
        Send(d, Dlg::kLoopBox, kvoEventDlg(0x600));
        EXPECT_EQ(d.m_loop, 1);
    }
    Dlg again(nullptr, 0, kvoFlagModelessKind);
    EXPECT_EQ(again.m_startVal, -2.5);
    EXPECT_EQ(again.m_endVal, 7.0);
    EXPECT_EQ(again.m_steps, 1) << "written as typed, though it cannot play";
    EXPECT_EQ(again.m_delay, 0.25);
    EXPECT_EQ(again.m_loop, 1);
    // Rebound was never touched, so the loop setting must not have spilled over into it.
    EXPECT_EQ(again.m_rebound, 0);
}

} // namespace
