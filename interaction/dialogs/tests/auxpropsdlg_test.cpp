// The drawing view properties dialog: the show-scale box following show name, the pen styles
// greyed by the line mode, untouched lengths returned exactly, the section boxes, the name's
// limit, and an empty name or a scale not above 1e-6 keeping the dialog open with a beep.

#include "foundation/system/sys_beep.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/auxpropsdlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "model/annotations/penstyles.h"
#include "platform/system/sys_controls.h"

#include <string>

namespace {

using D = kvoAuxPropsDlgC;

class AuxPropsDlg : public DialogTest {
protected:
    static void Send(kvoDialog& d, unsigned id, kvoEvent&& e) {
        kvoDialog::SysDispatchEvent(&d, id, e);
    }
    static void Show(D& d) { Send(d, kvoIdDialog, kvoEventDlg(257)); }
    // Goes through the same handler as a real click, so the dialog stays open if the name or the
    // scale is refused.
    static void Ok(D& d) { Send(d, kvoIdOK, kvoEventPushBtn(0x500)); }
    static kvoCheckBtnControl* Box(D& d, unsigned id) {
        return static_cast<kvoCheckBtnControl*>(d.FindCtl(id));
    }
    // A click on a box: it flips, then the dialog hears of it.
    static void Toggle(D& d, unsigned id) {
        Box(d, id)->SetChecked(Box(d, id)->IsChecked() == 1 ? 0 : 1);
        Send(d, id, kvoEventCheckBtn(0x600, d.FindCtl(id)));
    }
    static void Pick(D& d, unsigned id, unsigned item) {
        auto* list = static_cast<kvoBaseListControl*>(d.FindCtl(id));
        // A failed ASSERT leaves this helper but not the calling test, which would go on with the
        // old selection and no event sent.
        ASSERT_TRUE(list->SetCurItem(item));
        Send(d, id, kvoEventDropDown(0xE00, list));
    }
    static void Type(D& d, unsigned id, const char* text) {
        kvoControl* c = d.FindCtl(id);
        c->SetText(text);
        c->ClrAPISetText();
        Send(d, id, kvoEventEdit(0x800, c));
    }
    static bool Enabled(D& d, unsigned id) {
        // Reads the state from the system's control record instead of asking the dialog. A control
        // without a record counts as disabled, and the id must exist because FindCtl's result is
        // used unchecked.
        const ControlClass* c = SYS_ControlRecord(d.FindCtl(id)->GetSysObj());
        return c && c->nativeActive;
    }
    static bool Visible(D& d, unsigned id) {
        const ControlClass* c = SYS_ControlRecord(d.FindCtl(id)->GetSysObj());
        return c && c->nativeVisible;
    }
    // Supplies a name and a scale that OK accepts; a test that wants to close the dialog needs
    // both. Call it before Show, which loads the fields into the controls.
    static void Fill(D& d) {
        d.SetName("Front");
        d.scale = 0.5;
    }
};

TEST_F(AuxPropsDlg, ShowScaleFollowsShowName) {
    // Shown with the name off and the scale on: 125 checked but disabled, both returned.
    D d(0, 1);
    Fill(d);
    // Set before Show, so this state is loaded and not clicked: the handler that clears the scale
    // box has not run.
    d.showName = 0, d.showScale = 1;
    Show(d);
    EXPECT_EQ(Box(d, D::kShowScale)->IsChecked(), 1);
    EXPECT_FALSE(Enabled(d, D::kShowScale));
    Ok(d);
    ASSERT_TRUE(d.IsDone());
    EXPECT_EQ(d.Result(), 1);
    EXPECT_EQ(d.showName, 0);
    EXPECT_EQ(d.showScale, 1);
    // Checking then unchecking the name leaves the scale unchecked and disabled.
    D e(0, 1);
    Fill(e);
    e.showName = 0, e.showScale = 1;
    Show(e);
    Toggle(e, D::kShowName);
    EXPECT_TRUE(Enabled(e, D::kShowScale));
    Toggle(e, D::kShowName);
    EXPECT_FALSE(Enabled(e, D::kShowScale));
    EXPECT_EQ(Box(e, D::kShowScale)->IsChecked(), 0);
    Ok(e);
    // Here the click cleared the box, so OK returns 0, whereas the first dialog returned 1 from a
    // box that was disabled but still checked.
    EXPECT_EQ(e.showScale, 0);
}

TEST_F(AuxPropsDlg, OnlyTheSecondLineModeEnablesThePenStyles) {
    struct Case {
        unsigned item;
        bool enabled;
        unsigned mode;
    } const cases[] = {{0, false, 0}, {1, true, 7}, {2, false, 20}};
    // Rows 0, 1 and 2 of the list stand for the modes 0, 7 and 20, so the row number must not be
    // mistaken for the mode. Each round starts from mode 20, where the pen group is disabled, and
    // the last one picks the row that is already current.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.item);
        D d(0, 1);
        Fill(d);
        d.lineMode = 20;
        Show(d);
        EXPECT_FALSE(Enabled(d, D::kPenGroup));
        Pick(d, D::kLineMode, c.item);
        // The first and fifth label and style pairs stand for the whole range. Adding 0u turns the
        // enum values into unsigned, as the list needs a single type.
        for (unsigned id : {unsigned(D::kPenGroup), D::kPenLabel1 + 0u, D::kPenStyle1 + 0u,
                            D::kPenLabel1 + 4u, D::kPenStyle1 + 4u})
            EXPECT_EQ(Enabled(d, id), c.enabled) << id;
        Ok(d);
        EXPECT_EQ(d.lineMode, c.mode);
    }
}

TEST_F(AuxPropsDlg, UntouchedValuesComeBackExactly) {
    // Shown rounded: a round trip through the fields would not be exact.
    D d(0, 1);
    Fill(d);
    // 1/3 and 2.123456789 have more digits than a field shows, so reading them back from the text
    // would change them.
    d.x1 = 1.0 / 3.0, d.x2 = 2.123456789, d.y1 = -0.7, d.y2 = 1e-3;
    d.dashLength = 0.0625;
    d.renderMode = 20, d.shadeMode = 3, d.lineMode = 7;
    d.penStyles[0] = 1, d.penStyles[1] = 0;
    Show(d);
    Ok(d);
    // Exact comparison on purpose: a tolerance would hide a value that had gone through the
    // rounded text.
    EXPECT_EQ(d.x1, 1.0 / 3.0);
    EXPECT_EQ(d.x2, 2.123456789);
    EXPECT_EQ(d.y1, -0.7);
    EXPECT_EQ(d.y2, 1e-3);
    EXPECT_EQ(d.dashLength, 0.0625);
    EXPECT_EQ(d.renderMode, 20u) << "the hidden render-mode pair passes it through";
    EXPECT_EQ(d.shadeMode, 3u);
    EXPECT_EQ(d.penStyles[0], 1u) << "the default style item is kept";
    // A typed corner is read in the display unit.
    D e(0, 1);
    Fill(e);
    e.x1 = 1;
    Show(e);
    Type(e, D::kX1, "2.5");
    Ok(e);
    // A typed value does pass through text and unit conversion, so this one gets a tolerance. The
    // untouched x2 beside it keeps its initial 0.
    EXPECT_NEAR(e.x1, 2.5, 1e-12);
    EXPECT_EQ(e.x2, 0.0);
}

TEST_F(AuxPropsDlg, SectionBoxesOnlyForSections) {
    for (short shown : {0, 1}) {
        SCOPED_TRACE(shown);
        D d(0, 1);
        Fill(d);
        d.sectionShown = shown;
        d.sectionHatch = 1, d.sectionOnly = 0;
        Show(d);
        EXPECT_EQ(Visible(d, D::kSectionHatch), shown == 1);
        EXPECT_EQ(Visible(d, D::kSectionOnly), shown == 1);
        // Both boxes are flipped in both rounds, even while hidden. With the section boxes hidden
        // OK must ignore them, so hatch stays 1 and only stays 0.
        Box(d, D::kSectionHatch)->SetChecked(0);
        Box(d, D::kSectionOnly)->SetChecked(1);
        Ok(d);
        EXPECT_EQ(d.sectionHatch, shown ? 0 : 1);
        EXPECT_EQ(d.sectionOnly, shown ? 1 : 0);
    }
}

TEST_F(AuxPropsDlg, TheNameKeeps254BytesAndADisabledFieldWhenNotEditable) {
    D d(0, 1);
    d.SetName(std::string(300, 'n').c_str());
    // With a null buffer GetName returns the stored name, cut here from 300 bytes to 254.
    EXPECT_EQ(std::string(d.GetName(nullptr, 0)), std::string(254, 'n'));
    char small[5] = {};
    // A buffer of 5 takes four characters and the terminator.
    EXPECT_EQ(std::string(d.GetName(small, sizeof small)), "nnnn");
    d.nameEditable = 0;
    Show(d);
    EXPECT_FALSE(Enabled(d, D::kName));
}

TEST_F(AuxPropsDlg, AnEmptyNameOrABadScaleKeepsTheDialogOpenWithABeep) {
    struct Case {
        const char* name;
        const char* scale;
        bool accepted;
    } const cases[] = {
        {"", "1", false},        {"Front", "0", false},    {"Front", "-1", false},
        {"Front", "abc", false}, {"Front", "1e-7", false}, {"Front", "2", true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.scale);
        D d(0, 1);
        Fill(d);
        Show(d);
        Type(d, D::kName, c.name);
        Type(d, D::kScale, c.scale);
        // The beep counter keeps running across cases, so just the difference over this one OK is
        // compared.
        const long beeps = SYS_BeepCount();
        Ok(d);
        EXPECT_EQ(d.IsDone() != 0, c.accepted);
        EXPECT_EQ(SYS_BeepCount() - beeps, c.accepted ? 0 : 1);
        // A refused OK writes nothing back: with an empty name and the valid scale "1", the scale
        // is still 0.5 and the old name remains.
        EXPECT_EQ(d.scale, c.accepted ? 2.0 : 0.5);
        EXPECT_EQ(std::string(d.GetName(nullptr, 0)), "Front");
    }
}

TEST_F(AuxPropsDlg, ThePenStyleListsOfferNoneDefaultAndTheDrawingsStyles) {
    D d(0, 1);
    Fill(d);
    d.lineMode = 7;
    d.penStyles[2] = 1;
    Show(d);
    auto* list = static_cast<kvoBaseListControl*>(d.FindCtl(D::kPenStyle1 + 2));
    // 99 is neither an expected value nor an expected index, so a call that leaves them unset
    // would show.
    unsigned value = 99, index = 99;
    ASSERT_TRUE(list->GetCurItemUserData(value, index));
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(index, 1u);
    // Row 0 carries the value 0, no style, and that is what OK must store in place of 1.
    Pick(d, D::kPenStyle1 + 2, 0);
    Ok(d);
    EXPECT_EQ(d.penStyles[2], 0u);
}

TEST_F(AuxPropsDlg, AScriptAnswersThroughManage) {
    // Runs inside Manage once the controls exist. Returning 1 acts like OK, so the box set here is
    // read back into showFrame.
    DLG_AuxPropsResponderSlot() = [](D& d) {
        static_cast<kvoCheckBtnControl*>(d.FindCtl(D::kShowFrame))->SetChecked(1);
        return short(1);
    };
    D d(0, 1);
    Fill(d);
    EXPECT_EQ(d.Manage(), 1);
    EXPECT_EQ(d.showFrame, 1);
    DLG_AuxPropsResponderSlot() = [](D&) { return short(0); };
    D e(0, 1);
    Fill(e);
    EXPECT_EQ(e.Manage(), 0);
    // This fixture has no TearDown to clear the slot. The EXPECT checks above carry on after a
    // failure, so this line is still reached; a failed ASSERT would leave the responder set for
    // later tests.
    DLG_AuxPropsResponderSlot() = nullptr;
}

} // namespace
