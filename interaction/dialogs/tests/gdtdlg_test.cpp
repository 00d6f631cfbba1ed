// The feature control dialog and its parts on the platform's dialogs: the symbol lists' item 0,
// the size callout's formats (which values are read, where the edits stand), the frame styles,
// the datum and unit basis dialogs' checks, the frame-style sketch's click, and OK, Cancel and
// the new callout.

#include "foundation/strings/istring.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/gdtdlg.h"
#include "interaction/dialogs/gdtpages.h"
#include "interaction/dialogs/gdtsubdlgs.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "model/dimensions/ndimgdt.h"
#include "platform/system/sys_controls.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

class GDTDialogs : public DialogTest {
protected:
    // The script slot is global, so a script left in it would drive the dialogs of later tests.
    void TearDown() override {
        DLG_GDTScriptSlot() = nullptr;
        DialogTest::TearDown();
    }
    static void Press(kvoDialog& d, unsigned id) {
        kvoEventPushBtn e(0x500, d.FindCtl(id));
        kvoDialog::SysDispatchEvent(&d, id, e);
    }
    // Sends the edit event after the text is in place, since setting text from code is not typing.
    // A missing control ends only this helper, not the test that called it.
    static void Type(kvoDialog& d, unsigned id, const char* text) {
        kvoControl* c = d.FindCtl(id);
        ASSERT_NE(c, nullptr) << id;
        c->SetText(text);
        c->ClrAPISetText();
        kvoEventEdit e(0x800, c);
        kvoDialog::SysDispatchEvent(&d, id, e);
    }
    static void Radio(kvoDialog& d, unsigned id) {
        auto* r = dynamic_cast<kvoRadioBtnControl*>(d.FindCtl(id));
        ASSERT_NE(r, nullptr) << id;
        // Checked before the event goes out, so that a handler that asks the button finds its new
        // state.
        r->SetChecked(1);
        kvoEventRadioBtn e(0x700, r);
        kvoDialog::SysDispatchEvent(&d, id, e);
    }
    // Also false when the id is missing or is no radio button, so a false answer alone does not
    // prove that the button is there.
    static bool Checked(kvoDialog& d, unsigned id) {
        auto* r = dynamic_cast<kvoRadioBtnControl*>(d.FindCtl(id));
        return r && r->IsChecked();
    }
    // Reads the platform's record of the control, so the tests see the state the control really
    // has on the screen. The id must name a control of the dialog.
    static bool Enabled(kvoDialog& d, unsigned id) {
        const ControlClass* c = SYS_ControlRecord(d.FindCtl(id)->GetSysObj());
        return c && c->nativeActive;
    }
    static bool Visible(kvoDialog& d, unsigned id) {
        const ControlClass* c = SYS_ControlRecord(d.FindCtl(id)->GetSysObj());
        return c && c->nativeVisible;
    }
    static kvoRect Bounds(kvoDialog& d, unsigned id) {
        kvoRect r;
        d.GetControlBounds(id, r);
        return r;
    }
    // Gives a length as a user would type it in the current units, so the tests hold whatever
    // those units are. Twelve digits keep the value read back within the tolerances used below.
    static std::string Inches(double inches) {
        char text[64];
        std::snprintf(text, sizeof text, "%.12g", UNIT_ConvertTo(inches, -1));
        return text;
    }
    // A shown dialog on a copy of data (the empty frame when null).
    std::unique_ptr<kvoGDTDlgC> Shown(const GDTDimData* data = nullptr) {
        // Sends the shown event instead of calling Manage, so the dialog is initialised and the
        // test keeps control of it. The caller owns the dialog.
        auto d = std::make_unique<kvoGDTDlgC>(data, 0, 0x4000001);
        kvoEventDlg shown(257);
        kvoDialog::SysDispatchEvent(d.get(), kvoIdDialog, shown);
        return d;
    }
};

// First in the file: the warning is given once a run.
TEST_F(GDTDialogs, AMissingSymbolFontIsToldOnlyAtTheFirstShowing) {
    int told = 0;
    // Counts only messages that begin with text 4126, as more text may follow it, and answers each
    // with 1.
    DLG_MessageBoxResponderSlot() = [&](const char* message, const char*, short) -> short {
        if (std::string(message).find(SS_Text(4126)) == 0) ++told;
        return 1;
    };
    // Whether the font is there depends on the machine, so the expected count follows from it: one
    // warning without the font, none with it.
    const bool missing = GDTDim::GetFontId() == 0;
    Shown();
    EXPECT_EQ(told, missing ? 1 : 0);
    Shown();
    EXPECT_EQ(told, missing ? 1 : 0) << "not again";
}

TEST_F(GDTDialogs, ListsKeepItemZeroForNoChoice) {
    auto d = Shown();
    auto* cond = dynamic_cast<DDTolModMatCond*>(d->FindCtl(319));
    ASSERT_NE(cond, nullptr);
    EXPECT_EQ(cond->ItemCount(), 3);
    // No choice, item 0 and numbers past the end all read back as -1, so a caller needs to test
    // for one value only.
    for (short v : {short(-1), short(0), short(4), short(99)}) {
        cond->SetCurItem(v);
        EXPECT_EQ(cond->GetCurItem(), -1) << v;
    }
    cond->SetCurItem(2);
    EXPECT_EQ(cond->GetCurItem(), 2);
    auto* charac = dynamic_cast<kvoGDTListControl*>(d->FindCtl(311));
    ASSERT_NE(charac, nullptr);
    EXPECT_EQ(charac->ItemCount(), 14);
    auto* qualifier = dynamic_cast<kvoGDTListControl*>(d->FindCtl(121));
    ASSERT_NE(qualifier, nullptr);
    EXPECT_EQ(qualifier->ItemCount(), 4);
}

TEST_F(GDTDialogs, ANewDialogStartsFromTheEmptyFrameOnTheSizeCalloutTab) {
    auto d = Shown();
    EXPECT_EQ(d->Tabs()->PageMgr().ActivePage()->GetId(), 100u);
    const GDTDimData& g = d->Working();
    EXPECT_EQ(g.showLeader, 1);
    // Format 13 belongs to radio button 107 and frame style 1 to button 305, the two found checked
    // below.
    EXPECT_EQ(g.tolFormat, 13);
    EXPECT_EQ(g.frameStyle, 1);
    EXPECT_TRUE(Checked(*d, 107));
    EXPECT_TRUE(Checked(*d, 305));
}

TEST_F(GDTDialogs, TheRepeatCountIsAWholeNumberAndAnUnreadableOrHugeOneCountsZero) {
    struct Case {
        const char* typed;
        short stored;
        // Fractions are cut off, so 2.7 gives 2. 1e9 does not fit a short and counts as 0, while
        // -5 is kept as typed. The x is judged by whether control 116 is enabled, which needs a
        // count above 1.
        bool xShown;
    } const cases[] = {{"3", 3, true},    {"2.7", 2, true},  {"1", 1, false},  {"", 0, false},
                       {"abc", 0, false}, {"1e9", 0, false}, {"-5", -5, false}};
    auto d = Shown();
    for (const Case& c : cases) {
        Type(*d, 115, c.typed);
        EXPECT_EQ(d->Working().repeatQty, c.stored) << c.typed;
        EXPECT_EQ(Enabled(*d, 116), c.xShown) << c.typed;
    }
}

TEST_F(GDTDialogs, TheSizeFormatChoosesTheValuesReadAndWhereTheirEditsStand) {
    struct Case {
        unsigned radio;
        short format;
        bool shown[3];
        unsigned failsOn; // the first used edit, left empty
    } const cases[] = {{105, 1, {true, false, false}, 118},
                       {108, 2, {true, true, false}, 118},
                       {109, 5, {false, true, true}, 119},
                       {110, 6, {false, true, true}, 119},
                       {107, 13, {true, true, true}, 118}};
    auto d = Shown();
    // Noted before any format is picked. A new dialog stands at format 13, which uses all three
    // edits at the places they were made.
    const kvoRect created[3] = {Bounds(*d, 118), Bounds(*d, 119), Bounds(*d, 120)};
    auto* page = dynamic_cast<kvoGDTCtlPage*>(d->Tabs()->PageMgr().FindPage(100));
    ASSERT_NE(page, nullptr);
    for (const Case& c : cases) {
        Radio(*d, c.radio);
        EXPECT_EQ(d->Working().tolFormat, c.format);
        for (unsigned i = 0; i < 3; ++i)
            EXPECT_EQ(Visible(*d, 118 + i), c.shown[i]) << c.format << " edit " << 118 + i;
        // An edit the format does not use is neither read nor checked.
        for (unsigned i = 0; i < 3; ++i)
            Type(*d, 118 + i, c.shown[i] ? "1" : "garbage");
        // This read must succeed although the unused edits hold garbage. Then one used edit is
        // emptied, and the next read must name that edit.
        unsigned failed = 0;
        EXPECT_EQ(page->GetGDTDimData(&failed), 1) << c.format;
        Type(*d, c.failsOn, "");
        // A marker written straight into the record. A read that stored values before it had
        // checked them all would overwrite the 7.
        d->Working().sizeValue2 = 7;
        EXPECT_EQ(page->GetGDTDimData(&failed), 0) << c.format;
        EXPECT_EQ(failed, c.failsOn);
        EXPECT_EQ(d->Working().sizeValue2, 7) << "nothing is written on a failure";
    }
    // Back at format 13 every edit is where it was made.
    for (unsigned i = 0; i < 3; ++i) {
        // The table ends with format 13, so this also shows that the moves of the formats before
        // it are undone.
        const kvoRect r = Bounds(*d, 118 + i);
        EXPECT_EQ(r.left, created[i].left);
        EXPECT_EQ(r.top, created[i].top);
    }
    // Format 6 puts the first limit where the size stands.
    Radio(*d, 110);
    // Under format 6 edit 119 takes the left edge of the hidden size edit and 120 its height.
    EXPECT_EQ(Bounds(*d, 119).left, created[0].left);
    EXPECT_EQ(Bounds(*d, 120).top, created[0].top);
}

// The value edits are made 63 wide (122 to 184, 188 to 250): format 1 moves the size right by
// half of that, format 5 both limits left by half.
TEST_F(GDTDialogs, TheSizeFormatsShiftTheirEditsByHalfTheWidthTheyWereMadeWith) {
    struct Case {
        unsigned radio, edit;
        // Half of 63 in whole numbers is 31.
        short shift;
    } const cases[] = {{105, 118, 31}, {109, 119, -31}, {109, 120, -31}};
    auto d = Shown();
    const kvoRect created[3] = {Bounds(*d, 118), Bounds(*d, 119), Bounds(*d, 120)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        // The last row picks format 5 a second time. The shift must still be -31 from the place
        // the edit was made, not -62, so moves may not add up.
        Radio(*d, c.radio);
        const kvoRect was = created[c.edit - 118], r = Bounds(*d, c.edit);
        EXPECT_EQ(r.left, was.left + c.shift);
        EXPECT_EQ(r.right, was.right + c.shift);
        EXPECT_EQ(r.top, was.top);
    }
}

TEST_F(GDTDialogs, FrameStylesShowTheirRowsAndTheSketchClickChecksItsRadio) {
    auto d = Shown();
    d->Tabs()->SetCurTab(200u);
    const kvoRect created = Bounds(*d, 311);
    // Half the distance between the two symbol lists: style 3 has one symbol for both tolerance
    // rows and centres it between them.
    const short half = short((Bounds(*d, 312).top - created.top) / 2);
    // Clicking the sketch must do two things: check radio 309 in place of the one before, and set
    // the frame style.
    Press(*d, 310);
    EXPECT_EQ(d->Working().frameStyle, 3) << "the page still gets the click";
    EXPECT_TRUE(Checked(*d, 309));
    EXPECT_FALSE(Checked(*d, 304) || Checked(*d, 305) || Checked(*d, 307));
    EXPECT_EQ(Bounds(*d, 311).top, created.top + half);
    EXPECT_FALSE(Visible(*d, 312));
    EXPECT_TRUE(Visible(*d, 316));
    Radio(*d, 307);
    EXPECT_EQ(Bounds(*d, 311).top, created.top);
    EXPECT_TRUE(Visible(*d, 312));
    // No frame: nothing is read, both rows hidden.
    Radio(*d, 304);
    EXPECT_FALSE(Visible(*d, 311));
    EXPECT_FALSE(Visible(*d, 315));
    // One row with garbage in row 2: collected, row 2 kept.
    Radio(*d, 305);
    // Written into the record directly, so the 3 can only survive if the hidden second row is not
    // read.
    d->Working().features[1].tolValue = 3;
    Type(*d, 315, Inches(0.01).c_str());
    Type(*d, 316, "garbage");
    GDTDimData out;
    EXPECT_EQ(d->ReadGDTData(out), 1);
    EXPECT_NEAR(out.features[0].tolValue, 0.01, 1e-12);
    EXPECT_EQ(out.features[1].tolValue, 3);
    // The projected zone enables its height, which is then read.
    EXPECT_FALSE(Enabled(*d, 325));
    auto* zone = dynamic_cast<kvoGDTListControl*>(d->FindCtl(323));
    // Item 1 is the first real choice. The event is sent by hand after it, and the handler then
    // enables the height edit.
    zone->SetCurItem(1);
    kvoEventDropDown picked(0xE00, zone);
    kvoDialog::SysDispatchEvent(d.get(), 323, picked);
    EXPECT_TRUE(Enabled(*d, 325));
    Type(*d, 325, "");
    // OK reads the pages first and closes the dialog only if every value in use can be read.
    Press(*d, kvoIdApply);
    EXPECT_FALSE(d->IsDone()) << "an empty height in use keeps the dialog open";
}

TEST_F(GDTDialogs, TheDatumDialogAcceptsOnlyDatumLettersAndWritesBackOnOK) {
    GDTDatumRefs refs[3];
    {
        kvoDatumRefDlgC d(nullptr, refs, 0, 0xC000001);
        kvoEventDlg shown(257);
        kvoDialog::SysDispatchEvent(&d, kvoIdDialog, shown);
        EXPECT_TRUE(Enabled(d, kvoIdApply)) << "no datum is valid";
        EXPECT_FALSE(Enabled(d, 103));
        EXPECT_FALSE(Enabled(d, 104));
        Radio(d, 108);
        for (const char* bad : {"I", "a", "O", ""}) {
            Type(d, 109, "A");
            Type(d, 112, bad);
            EXPECT_FALSE(Enabled(d, kvoIdApply)) << bad;
        }
        Type(d, 112, "B");
        EXPECT_TRUE(Enabled(d, kvoIdApply));
        EXPECT_TRUE(Enabled(d, 103));
        // One datum again: the second text stays in the record.
        Radio(d, 107);
        EXPECT_FALSE(Enabled(d, 112));
        // Going back to one datum disables the second edit but does not erase its letter, and OK
        // writes that letter back too.
        EXPECT_STREQ(d.Copy()[0].ref2, "B");
        EXPECT_EQ(refs[0].layout, -1) << "the caller's records wait for OK";
        Press(d, kvoIdApply);
        EXPECT_TRUE(d.IsDone());
    }
    // Checked after the dialog is gone, so the values must have been copied into the caller's
    // records.
    EXPECT_EQ(refs[0].layout, 1);
    EXPECT_STREQ(refs[0].ref1, "A");
    EXPECT_STREQ(refs[0].ref2, "B");
}

TEST_F(GDTDialogs, TheUnitBasisNeedsEveryValueItsTypeUsesAndCancelKeepsTheRecord) {
    GDTIntervalData interval;
    {
        kvoUnitBasisDlgC d(nullptr, 0.25, interval, 0, 0x4000001);
        kvoEventDlg shown(257);
        kvoDialog::SysDispatchEvent(&d, kvoIdDialog, shown);
        char text[64] = {};
        d.GetControlText(105, text, sizeof text);
        // Read as a length and converted to millimetres it would show 6.35.
        EXPECT_STREQ(text, "0.25") << "shown as typed, not converted";
        EXPECT_TRUE(Enabled(d, kvoIdApply));
        // This type uses both 107 and 109, so leaving either empty must block OK.
        Radio(d, 104);
        Type(d, 107, "2");
        Type(d, 109, "");
        EXPECT_FALSE(Enabled(d, kvoIdApply));
        Type(d, 109, "3");
        EXPECT_TRUE(Enabled(d, kvoIdApply));
        Press(d, kvoIdCancel);
    }
    // -1 is the type of a record never filled in, so Cancel has written nothing.
    EXPECT_EQ(interval.intervalType, -1);
    {
        kvoUnitBasisDlgC d(nullptr, 0.25, interval, 0, 0x4000001);
        kvoEventDlg shown(257);
        kvoDialog::SysDispatchEvent(&d, kvoIdDialog, shown);
        Radio(d, 103);
        // Under this type the value is a length in the current units, so it is typed through
        // Inches and must come back as 2.
        Type(d, 107, Inches(2).c_str());
        Press(d, kvoIdApply);
    }
    EXPECT_EQ(interval.intervalType, 1);
    EXPECT_NEAR(interval.interval1, 2, 1e-9);
}

TEST_F(GDTDialogs, AnUnreadableValueKeepsTheDialogOpenOnItsPageWithTheFocusInItsEdit) {
    struct Case {
        const char* what;
        unsigned sizeEdit; // left empty on the size callout page (0 none)
        const char* tolerance;
        unsigned page, focus;
    } const cases[] = {
        {"the size of format 13 empty", 118, "0.1", 100, 118},
        {"row 1's tolerance empty", 0, "", 200, 315},
        {"both: the size page first", 118, "", 100, 118},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = Shown();
        // Format 13 uses all three size values, so each one but the edit under test must hold a
        // number.
        for (unsigned id : {118u, 119u, 120u})
            Type(*d, id, id == c.sizeEdit ? "" : "1");
        Type(*d, 315, c.tolerance);
        // Starts on the other page, so the active page and the focus checked below can only come
        // from the failed read.
        d->Tabs()->SetCurTab(c.page == 100 ? 200u : 100u);
        GDTDimData read;
        // 42 marks the caller's record, which must come back unchanged when the read fails.
        read.sizeValue2 = 42;
        EXPECT_EQ(d->ReadGDTData(read), 0);
        EXPECT_EQ(read.sizeValue2, 42) << "nothing given on a failure";
        kvoCtlPage* active = d->Tabs()->PageMgr().ActivePage();
        ASSERT_NE(active, nullptr);
        EXPECT_EQ(active->GetId(), c.page);
        EXPECT_EQ(SYS_GetFocus(), d->FindCtl(c.focus)->GetSysObj());
        // No callout is made from values that cannot be read; the caller gets null instead.
        EXPECT_EQ(d->InitGDTEnt(nullptr), nullptr);
    }
}

TEST_F(GDTDialogs, OKMakesACalloutOfTheSizeFormatAndCancelLeavesTheCallersData) {
    GDTDimData given;
    given.features[0].datums[0].layout = 1;
    given.features[0].datums[0].ref1[0] = 'C';
    {
        // Datums changed in the sub-dialog, then Cancel: the given record is untouched.
        DLG_GDTScript script = [](kvoDialog& d) {
            if (dynamic_cast<kvoGDTDlgC*>(&d)) {
                static_cast<kvoGDTDlgC&>(d).Tabs()->SetCurTab(200u);
                Press(d, 327);
                Press(d, kvoIdCancel);
            } else {
                Type(d, 109, "D");
                Press(d, kvoIdApply);
            }
        };
        DLG_GDTScriptSlot() = script;
        kvoGDTDlgC d(&given, 0, 0x4000001);
        EXPECT_EQ(d.Manage(), 0);
        // OK in the sub-dialog reached the working copy. Cancel in the main dialog keeps the
        // change from the caller's record, which still says C.
        EXPECT_EQ(d.Working().features[0].datums[0].ref1[0], 'D');
    }
    EXPECT_EQ(given.features[0].datums[0].ref1[0], 'C');
    // This script opens no sub-dialog, so it can take every dialog it gets for the main one.
    // Format 1 uses the size edit alone, and one row needs only its tolerance.
    DLG_GDTScriptSlot() = [](kvoDialog& d) {
        Radio(d, 105);
        Type(d, 118, "1");
        static_cast<kvoGDTDlgC&>(d).Tabs()->SetCurTab(200u);
        Type(d, 315, "0.5");
        Press(d, kvoIdApply);
    };
    kvoGDTDlgC d(&given, 0, 0x4000001);
    ASSERT_EQ(d.Manage(), 1);
    // The new callout belongs to the caller, hence the unique_ptr.
    std::unique_ptr<GDTDim> g(d.InitGDTEnt(nullptr));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->ToleranceType(), 1);
    ASSERT_NE(GDTDim::Data(*g), nullptr);
    // The datum was not touched in this run, so it must pass from the given record through the
    // dialog into the callout.
    EXPECT_EQ(GDTDim::Data(*g)->features[0].datums[0].ref1[0], 'C');
}

} // namespace
