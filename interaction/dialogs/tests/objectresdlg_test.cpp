// The Object Resolution dialog: merged values shown mixed and reported unchanged, the level
// radios from top to bottom 4, 5, 3, 2, 1, the level's clamping on the way out, the U and V
// fields with "ForceUV", and the tri-state boxes.

#include "foundation/inicache/iniutils.h"
#include "interaction/dialogs/objectresdlg.h"
#include "interaction/ui/testing/dialog_events.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "model/entities/isolines.h"

#include <string>
#include <vector>

namespace {

using D = kvoObjectResDlgC;

// The tests merge the values of several imagined objects into the dialog, show it, work its
// controls and then read each value back with a flag that tells whether the user changed it. Equal
// values merge into one, and differing ones become a mixed state that must come out unreported
// unless a control is touched. The "ForceUV" setting lives in an ini file that outlasts each
// dialog, so it is set to a known state before a dialog that depends on it is built.
class ObjectRes : public DialogTest {
protected:
    // Another test may have left "ForceUV" on in the file, so it is switched off once the base
    // fixture is ready.
    void SetUp() override {
        DialogTest::SetUp();
        SetForceUV(false);
    }
    static void Show(D& d) {
        kvoEventDlg shown(257);
        kvoDialog::SysDispatchEvent(&d, kvoIdDialog, shown);
    }
    // The dialog is built only to learn which ini file it uses; it is never shown.
    static void SetForceUV(bool on) {
        D probe(0, 1);
        IniFile ini(probe.QueryIniFolderFile(nullptr, 0), true);
        ini.PutBool("Object Resolution", "ForceUV", on);
    }
    // The callers pass the opposite of what they expect as the default, so a missing entry fails
    // the test instead of passing by chance.
    static bool StoredForceUV(bool def) {
        D probe(0, 1);
        IniFile ini(probe.QueryIniFolderFile(nullptr, 0), false);
        return ini.GetBool("Object Resolution", "ForceUV", def);
    }
    // Relies on the ids from kLevel4 to kCustom being consecutive. The result is in id order, so
    // more than one checked radio shows up as well.
    static std::vector<unsigned> CheckedRadios(D& d) {
        std::vector<unsigned> out;
        for (unsigned id = D::kLevel4; id <= D::kCustom; ++id)
            if (dlgev::Checked(d, id)) out.push_back(id);
        return out;
    }
    static bool Visible(D& d, unsigned id) {
        const ControlClass* c = SYS_ControlRecord(d.FindCtl(id)->GetSysObj());
        return c && c->nativeVisible;
    }
    // A control that is no check box counts as not mixed.
    static bool Mixed(D& d, unsigned id) {
        auto* b = dynamic_cast<kvoCheckBtnControl*>(d.FindCtl(id));
        return b && b->IsUnknown();
    }
};

TEST_F(ObjectRes, MergedLevelsPickTheirRadioAndComeBackClamped) {
    // Levels outside 1 to 5 select the hidden custom radio and are clamped on the way out: 9 gives
    // 5 and 0 gives 1. Differing levels select nothing and give 255.
    struct Case {
        const char* name;
        std::vector<unsigned char> levels;
        std::vector<unsigned> checked;
        unsigned char result;
    } cases[] = {
        {"one object at 3: the third radio", {3}, {D::kLevel3}, 3},
        {"4 is the top radio", {4, 4}, {D::kLevel4}, 4},
        {"5 the second", {5}, {D::kLevel5}, 5},
        {"2 and 4 are mixed: no radio", {2, 4}, {}, 255},
        {"9 is above the radios", {9}, {D::kCustom}, 5},
        {"0 is below them", {0}, {D::kCustom}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        D d(0, 1);
        for (unsigned char l : c.levels)
            d.MergeResolution(l);
        Show(d);
        EXPECT_EQ(CheckedRadios(d), c.checked);
        EXPECT_FALSE(Visible(d, D::kCustom)) << "the custom level is never shown";
        dlgev::Press(d, kvoIdOK);
        EXPECT_EQ(d.Result(), 1);
        // Starts from -1 so that a call which leaves the flag unwritten cannot pass for
        // "unchanged".
        short changed = -1;
        EXPECT_EQ(d.GetResolution(&changed), c.result);
        EXPECT_EQ(changed, 0) << "nothing was picked";
    }
}

TEST_F(ObjectRes, PickingALevelReportsItChanged) {
    D d(0, 1);
    // Merging 2 and 4 leaves no radio checked, so the first click has to turn a mixed level into a
    // definite one.
    d.MergeResolution(2);
    d.MergeResolution(4);
    Show(d);
    const std::initializer_list<unsigned> all = {D::kLevel4, D::kLevel5, D::kLevel3, D::kLevel2,
                                                 D::kLevel1};
    dlgev::ClickRadio(d, D::kLevel2, all);
    short changed = 0;
    // The level is read without pressing OK, so the choice must take effect at the click itself.
    EXPECT_EQ(d.GetResolution(&changed), 2);
    EXPECT_EQ(changed, 1);
    dlgev::ClickRadio(d, D::kLevel5, all);
    EXPECT_EQ(d.GetResolution(&changed), 5);
}

TEST_F(ObjectRes, CountsFollowTheFieldsAndForceUV) {
    // The u and v columns are the counts after OK. In the second row the typed 8 replaces both
    // counts and marks both as changed; in the first V keeps its merged 6 and stays unchanged.
    struct Case {
        const char* name;
        bool force;
        unsigned typedInto;
        const char* text;
        unsigned short u, v;
        short uChanged, vChanged;
    } cases[] = {
        {"mixed U typed 8, V left alone", false, D::kU, "8", 8, 6, 1, 0},
        {"with ForceUV V follows U", true, D::kU, "8", 8, 8, 1, 1},
        {"letters read as 0", false, D::kU, "abc", 0, 6, 1, 0},
        {"a negative count is its size", false, D::kV, "-3", 4, 3, 0, 1},
        {"an expression", true, D::kV, "2*5", 10, 10, 1, 1},
        {"no more than a face shows", true, D::kU, "28524", ENT_MOST_ISO_LINES, ENT_MOST_ISO_LINES,
         1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetForceUV(c.force);
        D d(0, 1);
        d.MergeUVSil(4, 6, 0, 0);
        // The second merge makes U mixed (4 and 6) only when U is the field to be typed into. For
        // the V cases both merges are alike, so U stays a definite 4.
        d.MergeUVSil(c.typedInto == D::kU ? 6 : 4, 6, 0, 0);
        Show(d);
        EXPECT_EQ(d.ForceEqual(), c.force ? 1 : 0);
        if (c.typedInto == D::kU) {
            EXPECT_EQ(dlgev::Text(d, D::kU), "") << "a mixed U is empty";
        }
        dlgev::Type(d, c.typedInto, c.text);
        dlgev::Press(d, kvoIdOK);
        // Both flags start at a value that is neither answer, so each getter has to write its own.
        short uc = -1, vc = -1;
        const unsigned short u = d.GetU(&uc), v = d.GetV(&vc);
        if (c.typedInto == D::kU || c.force) {
            EXPECT_EQ(u, c.u);
        }
        EXPECT_EQ(uc, c.uChanged);
        EXPECT_EQ(v, c.v);
        EXPECT_EQ(vc, c.vChanged);
    }
}

TEST_F(ObjectRes, ForceUVTakesTheLastEditedCountAndLeavesMixedCountsAlone) {
    {
        SCOPED_TRACE("U 4, V 6, nothing typed: U is the last edited");
        D d(0, 1);
        d.MergeUVSil(4, 6, 0, 0);
        Show(d);
        // No field was edited, so U counts as the last one: ticking the box copies its 4 over V's
        // 6 at once, before OK.
        dlgev::ClickBox(d, D::kForceUV);
        short vc = 0;
        EXPECT_EQ(d.GetV(&vc), 4);
        EXPECT_EQ(vc, 1);
        EXPECT_EQ(dlgev::Text(d, D::kV), "4");
        dlgev::Press(d, kvoIdOK);
        EXPECT_TRUE(StoredForceUV(false)) << "OK keeps the box";
    }
    {
        SCOPED_TRACE("a mixed U does not spread its marker to V");
        // The block before stored the setting as on. Left like that, the click below would untick
        // the box instead of ticking it.
        SetForceUV(false);
        D d(0, 1);
        d.MergeUVSil(4, 6, 0, 0);
        d.MergeUVSil(5, 6, 0, 0);
        Show(d);
        dlgev::ClickBox(d, D::kForceUV);
        dlgev::Press(d, kvoIdOK);
        short uc = -1, vc = -1;
        d.GetU(&uc);
        // U has no single value to copy, so V keeps 6 and neither count is reported as changed,
        // although the box is ticked.
        EXPECT_EQ(d.GetV(&vc), 6);
        EXPECT_EQ(uc, 0);
        EXPECT_EQ(vc, 0);
        EXPECT_EQ(dlgev::Text(d, D::kV), "6");
    }
    {
        SCOPED_TRACE("V typed last wins");
        SetForceUV(false);
        D d(0, 1);
        d.MergeUVSil(4, 6, 0, 0);
        Show(d);
        dlgev::Type(d, D::kV, "7");
        dlgev::ClickBox(d, D::kForceUV);
        // V was typed after the dialog opened, so the copy runs the other way and U becomes 7.
        EXPECT_EQ(d.GetU(nullptr), 7);
        dlgev::Press(d, kvoIdCancel);
        EXPECT_EQ(d.Result(), 0);
        // The box was ticked when Cancel was pressed; the default of true would show up here if
        // the stored false were gone.
        EXPECT_FALSE(StoredForceUV(true)) << "Cancel writes nothing";
    }
}

TEST_F(ObjectRes, MixedBoxesStayUnchangedUntilClicked) {
    D d(0, 1);
    // The third argument differs between the two calls and the fourth does not, so silhouettes
    // become mixed while precise stays plainly off.
    d.MergeUVSil(1, 1, 1, 0);
    d.MergeUVSil(1, 1, 0, 0);
    d.MergeEvenDistribution(1);
    d.MergeEvenDistribution(0);
    Show(d);
    EXPECT_TRUE(Mixed(d, D::kSilhouettes));
    EXPECT_FALSE(Mixed(d, D::kPrecise));
    EXPECT_TRUE(Mixed(d, D::kEvenDist));
    // A click that leaves a box mixed ends it unchecked.
    auto* sil = dynamic_cast<kvoCheckBtnControl*>(d.FindCtl(D::kSilhouettes));
    // Puts the box in the mixed state that a click can leave it in, then sends the click event, so
    // the dialog has to settle it as unchecked.
    sil->SetUnknown();
    kvoEventCheckBtn click(0x600, sil);
    kvoDialog::SysDispatchEvent(&d, D::kSilhouettes, click);
    EXPECT_FALSE(Mixed(d, D::kSilhouettes));
    EXPECT_FALSE(dlgev::Checked(d, D::kSilhouettes));
    dlgev::Press(d, kvoIdOK);
    short changed = -1;
    EXPECT_EQ(d.GetShowSilhouettes(&changed), 0);
    EXPECT_EQ(changed, 1);
    // Still mixed after OK: -1 stands for no single value, and the flag stays 0.
    EXPECT_EQ(d.GetEvenDistribution(&changed), -1);
    EXPECT_EQ(changed, 0) << "a box left mixed reports no change";
    EXPECT_EQ(d.GetDoPrecise(&changed), 0);
    EXPECT_EQ(changed, 0);
}

TEST_F(ObjectRes, GroupsWithoutObjectsAreHiddenAndForceUVIsNotWritten) {
    SetForceUV(true);
    {
        SCOPED_TRACE("curves only");
        D d(0, 1);
        // MergeUVSil is not called, so the dialog has no object with U and V counts and hides that
        // whole group.
        d.MergeResolution(3);
        d.MergeEvenDistribution(1);
        Show(d);
        for (unsigned id : {111u, 112u, 113u, 114u, 115u, 116u, 117u, 118u})
            EXPECT_FALSE(Visible(d, id)) << id;
        EXPECT_TRUE(Visible(d, D::kEvenDist));
        dlgev::ClickBox(d, D::kEvenDist);
        dlgev::Press(d, kvoIdOK);
        short changed = 0;
        EXPECT_EQ(d.GetEvenDistribution(&changed), 0);
        EXPECT_EQ(changed, 1);
    }
    {
        SCOPED_TRACE("no curves");
        D d(0, 1);
        d.MergeResolution(3);
        d.MergeUVSil(2, 2, 0, 1);
        Show(d);
        EXPECT_FALSE(Visible(d, D::kEvenDist));
        EXPECT_TRUE(Visible(d, D::kU));
        EXPECT_TRUE(dlgev::Checked(d, D::kPrecise));
    }
    // OK was pressed while the "ForceUV" box was hidden, and the true written at the start must
    // still be in the file.
    EXPECT_TRUE(StoredForceUV(false));
}

} // namespace
