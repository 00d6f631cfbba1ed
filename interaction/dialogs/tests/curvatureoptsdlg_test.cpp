// Curvature Settings: the fields open with the application's values, OK and Apply follow the
// limits of both fields, and Apply stores them.
#include "interaction/dialogs/curvatureoptsdlg.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "model/entities/tests/entity_fixture.h"

#include <string>

namespace {

// Pairs the dialog base with a document, set up after it and taken down before it. The tests read
// and write the application's curvature values through globals.
class CurvatureOptsDlg : public DialogTest {
protected:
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
    // Asks the platform's record whether the button is active, so a state the dialog only
    // remembers would not pass.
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

TEST_F(CurvatureOptsDlg, OkAndApplyFollowTheLimitsOfBothFields) {
    // Set before the dialog is made, and unlike 10 or 1 these values are no limits, so finding
    // them in the fields shows that they were read from here.
    globals->m_curvatureSamples = 40;
    globals->m_curvatureScale = 1.5;
    kvoCurvatureOptsDlgC d(0, 0x8000001u);
    Send(d, kvoIdDialog, kvoEventDlg(257));
    char text[64] = {};
    d.GetControlText(kvoCurvatureOptsDlgC::kEvaluations, text, short(sizeof text));
    EXPECT_STREQ(text, "40");
    d.GetControlText(kvoCurvatureOptsDlgC::kScale, text, short(sizeof text));
    EXPECT_STREQ(text, "1.5");
    EXPECT_TRUE(Enabled(d, kvoIdOK));
    struct Case {
        const char* evaluations;
        const char* scale;
        bool valid;
    };
    // Both ends are included: 10 to 4000 evaluations and a scale of 0.0001 to 1000000. The rows
    // step just over each end; "1e999" is too large for a double. The last row is valid and stays
    // in the fields for the Apply below, so new rows belong above it.
    const Case cases[] = {
        {"10", "1", true},         {"4000", "1", true},       {"9", "1", false},
        {"4001", "1", false},      {"100", "0.0001", true},   {"100", "1000000", true},
        {"100", "0.00009", false}, {"100", "1000001", false}, {"abc", "1", false},
        {"100", "1e999", false},   {"-5", "1", false},        {"100", "2", true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.evaluations) + " " + c.scale);
        Typed(d, kvoCurvatureOptsDlgC::kEvaluations, c.evaluations);
        Typed(d, kvoCurvatureOptsDlgC::kScale, c.scale);
        // Checked only after both fields are typed, since in between the new count stands beside
        // the scale of the row before.
        EXPECT_EQ(Enabled(d, kvoIdOK), c.valid);
        EXPECT_EQ(Enabled(d, kvoIdApply), c.valid);
    }
    EXPECT_DOUBLE_EQ(globals->m_curvatureScale, 1.5) << "nothing applied yet";
    Send(d, kvoIdApply, kvoEventPushBtn(0x500, d.FindCtl(kvoIdApply)));
    // 100 and 2 are what the last row of the cases left in the fields.
    EXPECT_DOUBLE_EQ(globals->m_curvatureSamples, 100);
    EXPECT_DOUBLE_EQ(globals->m_curvatureScale, 2);
    EXPECT_FALSE(d.IsDone()) << "Apply leaves it open";
    Typed(d, kvoCurvatureOptsDlgC::kEvaluations, "9");
    // The event is sent although OK is disabled, so it is the handler itself that has to refuse
    // the 9 and leave the stored 100.
    Send(d, kvoIdOK, kvoEventPushBtn(0x500, d.FindCtl(kvoIdOK)));
    EXPECT_DOUBLE_EQ(globals->m_curvatureSamples, 100) << "invalid: nothing applied";
    Typed(d, kvoCurvatureOptsDlgC::kEvaluations, "250");
    Send(d, kvoIdOK, kvoEventPushBtn(0x500, d.FindCtl(kvoIdOK)));
    // A valid count lets the same button store and close, where Apply stored and left the dialog
    // open.
    EXPECT_DOUBLE_EQ(globals->m_curvatureSamples, 250);
    EXPECT_TRUE(d.IsDone());
}

} // namespace
