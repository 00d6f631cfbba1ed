// The stitching options dialog: gaps kept from 0 to 5 by the setters, OK enabled only while
// both gaps read 0 to 1, the check boxes read on OK and the volume check hidden when not
// offered.

#include "interaction/dialogs/stitchoptsdlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "platform/system/sys_controls.h"

namespace {

// Drives the dialog without its modal loop and judges it by the native control records, so the
// tests see the state the control really has on screen.
class StitchOpts : public DialogTest {
protected:
    static void Send(kvoDialog& d, unsigned id, kvoEvent&& e) {
        kvoDialog::SysDispatchEvent(&d, id, e);
    }
    static void Type(kvoStitchOptsDlgC& d, unsigned id, const char* text) {
        kvoControl* c = d.FindCtl(id);
        c->SetText(text);
        c->ClrAPISetText();
        Send(d, id, kvoEventEdit(0x800, c));
    }
    static bool OkEnabled(kvoStitchOptsDlgC& d) {
        // A control without a record counts as disabled here, and as hidden in Visible.
        const ControlClass* ok = SYS_ControlRecord(d.FindCtl(kvoIdOK)->GetSysObj());
        return ok && ok->nativeActive;
    }
    static bool Visible(kvoStitchOptsDlgC& d, unsigned id) {
        const ControlClass* c = SYS_ControlRecord(d.FindCtl(id)->GetSysObj());
        return c && c->nativeVisible;
    }
};

// Two ranges are at work: the setters clamp to 0 to 5, so 7 becomes 5 and -1 becomes 0, but OK
// needs 0 to 1. A value set by code can therefore open the dialog with OK off.
TEST_F(StitchOpts, SettersKeepGapsFromZeroToFive) {
    kvoStitchOptsDlgC d(0, 1);
    d.SetMaxStitchGapSize(7);
    d.SetMaxHealGapSize(-1);
    EXPECT_EQ(d.GetMaxStitchGapSize(), 5);
    EXPECT_EQ(d.GetMaxHealGapSize(), 0);
    Send(d, kvoIdDialog, kvoEventDlg(257));
    double shown = 0;
    d.GetControlText(kvoStitchOptsDlgC::kStitchGap, &shown);
    EXPECT_EQ(shown, 5);
    EXPECT_FALSE(OkEnabled(d)) << "a gap of 5 shown is out of range";
}

// A number out of range is still stored (1.5 with OK off), while text that is no number keeps the
// old gap, here 0.1, and turns OK off as well. Fractions are worked out: 1/4 is 0.25.
TEST_F(StitchOpts, OkFollowsBothGaps) {
    struct Case {
        const char* stitch;
        const char* heal;
        bool ok;
        double storedStitch;
    } cases[] = {
        {"0.5", "0.5", true, 0.5}, {"1.5", "0.5", false, 1.5}, {"1/4", "0", true, 0.25},
        {"1", "1", true, 1},       {"abc", "0.5", false, 0.1}, {"0.5", "3", false, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stitch) + " " + c.heal);
        kvoStitchOptsDlgC d(0, 1);
        d.SetMaxStitchGapSize(0.1);
        d.SetMaxHealGapSize(0.1);
        Send(d, kvoIdDialog, kvoEventDlg(257));
        // Both gaps start in range, so OK going off later is due to the typed text.
        EXPECT_TRUE(OkEnabled(d));
        Type(d, kvoStitchOptsDlgC::kStitchGap, c.stitch);
        Type(d, kvoStitchOptsDlgC::kHealGap, c.heal);
        EXPECT_EQ(OkEnabled(d), c.ok);
        EXPECT_NEAR(d.GetMaxStitchGapSize(), c.storedStitch, 1e-12);
    }
    // The heal gap out of range, then a good stitch gap typed last: OK stays off.
    kvoStitchOptsDlgC d(0, 1);
    Send(d, kvoIdDialog, kvoEventDlg(257));
    Type(d, kvoStitchOptsDlgC::kHealGap, "3");
    Type(d, kvoStitchOptsDlgC::kStitchGap, "0.5");
    // Each edit has to check both gaps, not just the one being typed.
    EXPECT_FALSE(OkEnabled(d));
}

TEST_F(StitchOpts, OkReadsTheBoxesAndTheVolumeCheckHidesWhenNotOffered) {
    // A volume check of 1 offers the box, checked. With 2 it is hidden and reads back as 0 after
    // OK.
    for (short offered : {1, 2}) {
        SCOPED_TRACE(offered);
        kvoStitchOptsDlgC d(0, 1);
        d.SetUseTolerantEdges(1);
        d.SetVolumeCheck(offered);
        Send(d, kvoIdDialog, kvoEventDlg(257));
        EXPECT_EQ(Visible(d, kvoStitchOptsDlgC::kVolume), offered == 1);
        static_cast<kvoCheckBtnControl*>(d.FindCtl(kvoStitchOptsDlgC::kSimplify))->SetChecked(1);
        // The opposite of what the setter gave, so the 0 below can only come from the box.
        static_cast<kvoCheckBtnControl*>(d.FindCtl(kvoStitchOptsDlgC::kTolerant))->SetChecked(0);
        Send(d, kvoIdOK, kvoEventPushBtn(0x500));
        EXPECT_EQ(d.Result(), 1);
        EXPECT_EQ(d.GetSimplifyToAnalytics(), 1);
        EXPECT_EQ(d.GetUseTolerantEdges(), 0);
        EXPECT_EQ(d.GetVolumeCheck(), offered == 1 ? 1 : 0);
    }
}

} // namespace
