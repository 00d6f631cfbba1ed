// The spherical and cylindrical duplicate dialogs: angle conversions between total and step,
// counts typed as numbers and bounded, the settings kept in their sections of the dialogs file
// (damaged ones giving the defaults), the hexagon rings and the setters' limits; the polar
// dialog's defaults, grid form, OK rule and clamped angle.

#include "foundation/inicache/iniutils.h"
#include "interaction/dialogs/cylindupdlg.h"
#include "interaction/dialogs/dupangles.h"
#include "interaction/dialogs/polardupdlg.h"
#include "interaction/dialogs/spherdupdlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "platform/system/sys_controls.h"

#include <algorithm>
#include <list>
#include <string>

namespace {

// Each test starts and ends with the settings sections emptied, because an accepted OK writes them
// to a file that the next dialog reads on opening. Results are read from fields, getters and the
// platform's control records.
class DupDlgs : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Purge builds a dialog, so it comes after the base setup here and before the base
        // teardown below.
        Purge();
    }
    void TearDown() override {
        Purge();
        DialogTest::TearDown();
    }
    // One path serves all three sections: it is asked of a spherical dialog, and the cylindrical
    // and polar settings stand in the same file.
    static void Purge() {
        kvoSpherDupDlgC d(0, kvoFlagModal, true);
        IniFile ini(d.QueryIniFolderFile(nullptr, 0), true);
        ini.PurgeSection("Spherical Duplicate");
        ini.PurgeSection("Cylindrical Duplicate");
        ini.PurgeSection("Polar Duplicate");
    }
    static void Send(kvoDialog& d, unsigned id, kvoEvent&& e) {
        kvoDialog::SysDispatchEvent(&d, id, e);
    }
    static void Show(kvoDialog& d) { Send(d, kvoIdDialog, kvoEventDlg(257)); }
    // The event carries the control and not the text, so the new text must be in the control
    // before the event goes out.
    static void Type(kvoDialog& d, unsigned id, const char* text) {
        kvoControl* c = d.FindCtl(id);
        c->SetText(text);
        c->ClrAPISetText();
        Send(d, id, kvoEventEdit(0x800, c));
    }
    static void Radio(kvoDialog& d, unsigned id) {
        Send(d, id, kvoEventRadioBtn(0x700, d.FindCtl(id)));
    }
    static void Check(kvoDialog& d, unsigned id, short on) {
        static_cast<kvoCheckBtnControl*>(d.FindCtl(id))->SetChecked(on);
        Send(d, id, kvoEventCheckBtn(0x600, d.FindCtl(id)));
    }
    // Asks the platform's record and not the dialog, so a test sees whether the change reached the
    // control itself. A control without a record counts as disabled.
    static bool Enabled(kvoDialog& d, unsigned id) {
        const ControlClass* c = SYS_ControlRecord(d.FindCtl(id)->GetSysObj());
        return c && c->nativeActive;
    }
    // The start value is one no test expects, so a field that cannot be read as a number fails the
    // comparison instead of passing as 0.
    static double Value(kvoDialog& d, unsigned id) {
        double v = -999;
        d.GetControlText(id, &v);
        return v;
    }
};

// Positions have one gap fewer than their count, so 180 over 7 gives 180 / 6 = 30. A full turn is
// the exception: its last position would fall on the first, so 360 over 8 gives 360 / 8 = 45 and
// not 360 / 7.
TEST(DupAngles, StepsAndTotalsConvertAsTheCountSays) {
    struct Case {
        double angle;
        unsigned count;
        double step;    // the angle taken as a total
        double total;   // the angle taken as a step
        // Steps that close the circle give the full turn: 45 with 8 positions becomes 360, where
        // the plain total of seven gaps is 315. Other steps go by the gaps, as 30 with 7 gives
        // 180.
        double toTotal; // switching a step field to total
        // Here plus 360 is taken as a full turn but -360 is not: with 8 positions it is divided by
        // the 7 gaps, about -51.43, while the step column has -45 for it.
        double toStep;  // switching a total field to step
    } cases[] = {
        {360, 8, 45, 2520, 2520, 45},
        {180, 7, 30, 1080, 1080, 30},
        {-360, 8, -45, -2520, -2520, -360.0 / 7},
        {45, 8, 45.0 / 7, 315, 360, 45.0 / 7},
        {30, 7, 5, 180, 180, 5},
        // Fewer than two positions: there are no gaps, the value stays.
        {90, 1, 90, 0, 90, 90},
        {90, 0, 90, 90, 90, 90},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.angle) + " by " + std::to_string(c.count));
        EXPECT_DOUBLE_EQ(DUP_StepAngle(c.angle, true, c.count), c.step);
        EXPECT_DOUBLE_EQ(DUP_StepAngle(c.angle, false, c.count), c.angle);
        EXPECT_DOUBLE_EQ(DUP_TotalAngle(c.angle, false, c.count), c.total);
        EXPECT_DOUBLE_EQ(DUP_StepToTotal(c.angle, c.count), c.toTotal);
        EXPECT_DOUBLE_EQ(DUP_TotalToStep(c.angle, c.count), c.toStep);
    }
    // The limit cuts and does not wrap: -500 becomes -360, not -140.
    EXPECT_EQ(DUP_Clamp360(-500), -360);
    EXPECT_EQ(DUP_Clamp360(400), 360);
}

TEST_F(DupDlgs, WithoutSettingsTheDialogsOpenWithTheDefaults) {
    kvoSpherDupDlgC s(0, kvoFlagModal, true);
    Show(s);
    EXPECT_EQ(s.verCount, 10u);
    EXPECT_EQ(s.horCount, 10u);
    EXPECT_EQ(s.GetVerTotalAngle(), 360);
    // Ten positions on a full turn stand 360 / 10 = 36 apart; dividing by the nine gaps would give
    // 40.
    EXPECT_EQ(s.GetHorStepAngle(), 36);
    EXPECT_EQ(s.center, Pt3D(0, 0, 0));
    EXPECT_EQ(s.reference, Pt3D(0, 0, 1));
    EXPECT_EQ(s.meridian, Pt3D(0, 0, 1));
    EXPECT_TRUE(Enabled(s, kvoIdOK));
    kvoCylinDupDlgC c(0, kvoFlagModal, true);
    Show(c);
    EXPECT_EQ(c.count, 10u);
    EXPECT_EQ(c.GetTotalAngle(), 360);
    EXPECT_EQ(c.GetTurnAngle(), 0);
    EXPECT_EQ(c.GetNumRings(), 1u);
    EXPECT_EQ(c.GetSpacing(), 2);
    EXPECT_EQ(c.GetGridCheck(), 0);
    EXPECT_EQ(Value(c, kvoCylinDupDlgC::kSpacing), 2);
    EXPECT_TRUE(Enabled(c, kvoIdOK));
}

// The two counts multiply to positions, one of which is the original: 100 by 100 leaves 9,999
// copies, 101 by 100 leaves 10,099 and is refused. A number too large for the count is held at
// 4294967295, the largest 32-bit value, so it is refused and cannot wrap round to a small one.
// Arithmetic is worked out, so "3*4" is 12.
TEST_F(DupDlgs, TypedCountsAreMagnitudesWithoutFractionsAndBounded) {
    struct Case {
        const char* ver;
        const char* hor;
        unsigned verCount, horCount; // as stored after typing
        bool ok;
    } cases[] = {
        {"-12", "3", 12, 3, true},
        {"7.9", "2", 7, 2, true},
        {"1", "5", 1, 5, false},         // one place along the meridian copies nothing
        {"5", "1", 5, 1, true},          // one place around the axis is allowed
        {"100", "100", 100, 100, true},  // 9,999 copies
        {"101", "100", 101, 100, false}, // over 10,000 copies in all
        {"1e12", "2", 4294967295u, 2, false},
        {"abc", "2", 10, 2, false}, // unreadable: the count stays, OK waits
        {"3*4", "2", 12, 2, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.ver) + " by " + c.hor);
        // Accepted rows press OK and save their counts. Without this purge the "abc" row would
        // open with the 100 saved by the 100 by 100 row, not with the default 10 it expects.
        Purge();
        kvoSpherDupDlgC d(0, kvoFlagModal, true);
        Show(d);
        Type(d, kvoSpherDupDlgC::kHorCount, c.hor);
        Type(d, kvoSpherDupDlgC::kVerCount, c.ver);
        EXPECT_EQ(d.verCount, c.verCount);
        EXPECT_EQ(d.horCount, c.horCount);
        EXPECT_EQ(Enabled(d, kvoIdOK), c.ok);
        // OK refuses what the check refuses, even when pressed anyway.
        Send(d, kvoIdOK, kvoEventPushBtn(0x500, d.FindCtl(kvoIdOK)));
        EXPECT_EQ(d.IsDone() != 0, c.ok);
    }
    // Rings multiply in: 5000 by 2 is 10,000 places and passes, 5000 by 3 is 15,000 and does not.
    // One place per ring is refused even with two rings, and so is a ring count of 0. These rows
    // need no purge, since OK is not pressed and nothing is saved.
    struct CylCase {
        const char* count;
        const char* rings;
        bool ok;
    } cyl[] = {{"-12", "2", true},  {"1", "2", false},    {"8", "0", false},
               {"5000", "2", true}, {"5000", "3", false}, {"1e12", "1", false}};
    for (CylCase const& c : cyl) {
        SCOPED_TRACE(std::string(c.count) + " in rings of " + c.rings);
        kvoCylinDupDlgC d(0, kvoFlagModal, true);
        Show(d);
        Type(d, kvoCylinDupDlgC::kRings, c.rings);
        Type(d, kvoCylinDupDlgC::kCount, c.count);
        EXPECT_EQ(Enabled(d, kvoIdOK), c.ok);
    }
}

TEST_F(DupDlgs, SwitchingTotalAndStepConvertsTheFieldAndKeepsItBelowTwo) {
    struct Case {
        const char* count;
        const char* angle;
        bool toStep; // from total to step, else from step to total
        double shown;
    } cases[] = {
        {"8", "360", true, 45},  {"7", "180", true, 30},  {"8", "-360", true, -360.0 / 7},
        {"1", "90", true, 90},   {"0", "90", true, 90},   {"1", "90", false, 90},
        {"8", "45", false, 360}, {"7", "30", false, 180},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.count) + ", " + c.angle);
        kvoSpherDupDlgC d(0, kvoFlagModal, true);
        // Setting a step angle before the opening puts the dialog in step mode, so that the later
        // click on total is a real switch. The 0 does not matter, as the angle is typed over it.
        if (!c.toStep) d.SetVerStepAngle(0);
        Show(d);
        Type(d, kvoSpherDupDlgC::kVerCount, c.count);
        Type(d, kvoSpherDupDlgC::kVerAngle, c.angle);
        Radio(d, c.toStep ? kvoSpherDupDlgC::kVerStep : kvoSpherDupDlgC::kVerTotal);
        // The field holds rounded text, so a value such as -360 / 7 is compared to within half a
        // unit of the third decimal.
        EXPECT_NEAR(Value(d, kvoSpherDupDlgC::kVerAngle), c.shown, 5e-4);
        // The mode in force again changes nothing.
        Radio(d, c.toStep ? kvoSpherDupDlgC::kVerStep : kvoSpherDupDlgC::kVerTotal);
        EXPECT_NEAR(Value(d, kvoSpherDupDlgC::kVerAngle), c.shown, 5e-4);

        kvoCylinDupDlgC y(0, kvoFlagModal, true);
        if (!c.toStep) y.SetStepAngle(0);
        Show(y);
        Type(y, kvoCylinDupDlgC::kCount, c.count);
        Type(y, kvoCylinDupDlgC::kAngle, c.angle);
        Radio(y, c.toStep ? kvoCylinDupDlgC::kStep : kvoCylinDupDlgC::kTotal);
        EXPECT_NEAR(Value(y, kvoCylinDupDlgC::kAngle), c.shown, 5e-4);
    }
}

TEST_F(DupDlgs, OkKeepsTheTenKeysAndTheNextOpeningShowsThem) {
    {
        kvoSpherDupDlgC d(0, kvoFlagModal, true);
        Show(d);
        Type(d, kvoSpherDupDlgC::kVerCount, "3");
        Type(d, kvoSpherDupDlgC::kHorCount, "4");
        Type(d, kvoSpherDupDlgC::kCenterX, "1");
        Type(d, kvoSpherDupDlgC::kRefX, "2");
        Type(d, kvoSpherDupDlgC::kMerX, "3");
        Type(d, kvoSpherDupDlgC::kVerAngle, "500");
        // The count of 4 is already typed, so the full turn becomes 360 / 4 = 90. Clicked before
        // the count, the switch would use the default 10 and give 36.
        Radio(d, kvoSpherDupDlgC::kHorStep);
        Check(d, kvoSpherDupDlgC::kAssoc, 1);
        Send(d, kvoIdOK, kvoEventPushBtn(0x500, d.FindCtl(kvoIdOK)));
        ASSERT_EQ(d.Result(), 1);
        EXPECT_EQ(d.GetVerTotalAngle(), 360) << "clamped on OK";
        IniFile ini(d.QueryIniFolderFile(nullptr, 0), false);
        std::list<std::string> keys;
        ini.GetSectionLVals("Spherical Duplicate", keys);
        for (const char* k :
             {"VerNumCopies", "HorNumCopies", "RotCenter", "RotRef", "RotMer", "VerAngle",
              "HorAngle", "VerAngleAsTotal", "HorAngleAsTotal", "AssocDups"})
            EXPECT_NE(std::find(keys.begin(), keys.end(), k), keys.end()) << k;
    }
    kvoSpherDupDlgC again(0, kvoFlagModal, true);
    Show(again);
    EXPECT_EQ(again.verCount, 3u);
    EXPECT_EQ(again.horCount, 4u);
    EXPECT_EQ(again.center, Pt3D(1, 0, 0));
    EXPECT_EQ(again.reference, Pt3D(2, 0, 1));
    EXPECT_EQ(again.meridian, Pt3D(3, 0, 1));
    EXPECT_EQ(again.GetHorStepAngle(), 90) << "a full turn by four, switched to its step";
    EXPECT_EQ(again.assoc, 1);
    EXPECT_EQ(Value(again, kvoSpherDupDlgC::kVerCount), 3);
}

TEST_F(DupDlgs, DamagedSettingsGiveTheDefaults) {
    {
        kvoSpherDupDlgC d(0, kvoFlagModal, true);
        IniFile ini(d.QueryIniFolderFile(nullptr, 0), true);
        // The text holds no leading number, an empty part and 1e999, which is beyond the range of
        // a double, so each of these settings has to fall back.
        for (const char* k : {"VerNumCopies", "HorNumCopies", "RotCenter", "RotRef", "VerAngle",
                              "HorAngle", "VerAngleAsTotal", "AssocDups"})
            ini.PutStr("Spherical Duplicate", k, "#!garbage,,1e999");
        // Common number parsers accept nan and inf, so a reader that looked only for a parse error
        // would let them into the point.
        ini.PutStr("Spherical Duplicate", "RotMer", "nan,inf,1");
        for (const char* k :
             {"NumCopies", "RotCenter", "Angle", "TurnAngle", "NumRings", "Spacing", "DoGrid"})
            ini.PutStr("Cylindrical Duplicate", k, "1/0");
    }
    kvoSpherDupDlgC s(0, kvoFlagModal, true);
    Show(s);
    EXPECT_EQ(s.verCount, 10u);
    EXPECT_EQ(s.GetVerTotalAngle(), 360);
    EXPECT_EQ(s.meridian, Pt3D(0, 0, 1));
    EXPECT_EQ(s.assoc, 0);
    EXPECT_TRUE(Enabled(s, kvoIdOK));
    kvoCylinDupDlgC c(0, kvoFlagModal, true);
    Show(c);
    EXPECT_EQ(c.count, 10u);
    EXPECT_EQ(c.GetSpacing(), 2);
    EXPECT_EQ(c.GetNumRings(), 1u);
    EXPECT_EQ(c.center, Pt3D(0, 0, 0));
    EXPECT_TRUE(Enabled(c, kvoIdOK));
}

TEST_F(DupDlgs, HexagonHalvesTheStepIntoTheTurnAndTheSettersKeepTheirLimits) {
    kvoCylinDupDlgC d(0, kvoFlagModal, true);
    // Six places on a full turn stand 60 apart, so the hexagon form turns the rings by half of
    // that, 30.
    d.count = 6;
    d.SetStepAngle(60);
    d.SetTotalAngle(360);
    Show(d);
    Check(d, kvoCylinDupDlgC::kHexagon, 1);
    EXPECT_EQ(Value(d, kvoCylinDupDlgC::kTurn), 30);
    EXPECT_FALSE(Enabled(d, kvoCylinDupDlgC::kTurn));
    EXPECT_FALSE(Enabled(d, kvoCylinDupDlgC::kStep));
    Check(d, kvoCylinDupDlgC::kHexagon, 0);
    EXPECT_EQ(Value(d, kvoCylinDupDlgC::kTurn), 0);
    EXPECT_TRUE(Enabled(d, kvoCylinDupDlgC::kTurn));
    EXPECT_TRUE(Enabled(d, kvoCylinDupDlgC::kStep));

    d.SetSpacing(3);
    // Spacing and ring count treat 0 differently: SetSpacing returns 0 and keeps the 3, while
    // SetNumRings raises it to 1.
    EXPECT_EQ(d.SetSpacing(0), 0);
    EXPECT_EQ(d.GetSpacing(), 3);
    d.SetNumRings(0);
    EXPECT_EQ(d.GetNumRings(), 1u);
    d.SetTurnAngle(400);
    EXPECT_EQ(d.GetTurnAngle(), 360);
    kvoSpherDupDlgC s(0, kvoFlagModal, false);
    s.SetVerStepAngle(-500);
    EXPECT_EQ(s.GetVerStepAngle(), -360);
    kvoRect r;
    ASSERT_TRUE(s.GetControlBounds(kvoSpherDupDlgC::kAssoc, r));
    EXPECT_GE(r.left, 3000) << "out of reach without associative duplicates";
}

TEST_F(DupDlgs, ThePolarDialogsDefaultsGridFormAndOkRule) {
    using P = kvoPolarDupDlgC;
    {
        P d(0, kvoFlagModal, true);
        Show(d);
        EXPECT_EQ(d.numCopies, 10u);
        EXPECT_EQ(d.GetTotalAngle(), 360);
        EXPECT_EQ(d.GetStepAngle(), 36);
        EXPECT_EQ(d.rotateDups, 1);
        EXPECT_EQ(d.rotRef, Pt3D(0, 0, 1));
        EXPECT_EQ(d.GetNumRings(), 1u);
        EXPECT_EQ(d.GetSpacing(), 2);
        EXPECT_TRUE(Enabled(d, kvoIdOK));
        // Copies and rings that leave nothing to copy, and a centre that is no number.
        struct Typed {
            unsigned id;
            const char* text;
            bool ok;
        };
        const Typed cases[] = {
            {P::kCopies, "1", false}, {P::kCopies, "0", false}, {P::kCopies, "2", true},
            {P::kRings, "0", false},  {P::kRings, "3", true},   {P::kCenterX, "x", false},
            {P::kCenterX, "1", true}, {P::kAngle, "", false},   {P::kAngle, "400", true},
        };
        for (Typed const& t : cases) {
            Type(d, t.id, t.text);
            EXPECT_EQ(Enabled(d, kvoIdOK), t.ok) << t.id << " " << t.text;
        }
        // Switching with two copies converts; the grid form takes the total and leaves the
        // centre unexamined.
        Type(d, P::kAngle, "90");
        Radio(d, P::kStep);
        EXPECT_EQ(Value(d, P::kAngle), 90) << "two copies: one gap";
        Check(d, P::kGrid, 1);
        // Checking the grid while in step mode switches to total, so the -500 typed below is taken
        // as a total angle.
        EXPECT_EQ(d.angleAsTotal, 1);
        EXPECT_FALSE(Enabled(d, P::kStep));
        EXPECT_FALSE(Enabled(d, P::kCopies));
        Type(d, P::kCenterX, "");
        EXPECT_TRUE(Enabled(d, kvoIdOK)) << "the grid form needs no centre";
        Type(d, P::kAngle, "-500");
        Send(d, kvoIdOK, kvoEventPushBtn(0x500, d.FindCtl(kvoIdOK)));
        ASSERT_EQ(d.Result(), 1);
        EXPECT_EQ(d.GetTotalAngle(), -360) << "clamped on OK";
    }
    P again(0, kvoFlagModal, true);
    Show(again);
    EXPECT_EQ(again.numCopies, 2u);
    EXPECT_EQ(again.GetNumRings(), 3u);
    EXPECT_EQ(again.GetGridCheck(), 1);
    EXPECT_EQ(again.GetTotalAngle(), -360);
    // The setters keep their limits.
    again.SetNumRings(0);
    EXPECT_EQ(again.GetNumRings(), 1u);
    EXPECT_EQ(again.SetSpacing(0), 0);
    EXPECT_EQ(again.GetSpacing(), 2);
    // Fewer than two copies: the radios leave the angle as it is.
    Check(again, P::kGrid, 0);
    Type(again, P::kCopies, "1");
    Type(again, P::kAngle, "90");
    Radio(again, P::kStep);
    EXPECT_EQ(Value(again, P::kAngle), 90);
    Radio(again, P::kTotal);
    EXPECT_EQ(Value(again, P::kAngle), 90);
}

} // namespace
