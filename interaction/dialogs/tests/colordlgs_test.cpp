// The named colour group and the dialogs built on it: the name order, the exact name of a
// colour, typed and slid channels; the ambient light dialog's OK and Cancel; the zebra settings'
// radii from the extents, their coalesced update and close; the eyedropper's filter boxes.
#include "display/views/zebra.h"
#include "foundation/base/kvolist.h"
#include "interaction/dialogs/colorpicker.h"
#include "interaction/dialogs/eyedropdlg.h"
#include "interaction/dialogs/lightpropsdlg.h"
#include "interaction/dialogs/zebradlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "model/entities/tests/entity_fixture.h"
#include "model/solids/solid.h"
#include "model/views/rgbtable.h"
#include "platform/system/sys_textedit.h"
#include "platform/system/sys_timer.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Hands the event straight to the dialog's dispatcher, so no event loop has to run. The rvalue
// reference lets a test build the event in the call itself; a named event must be moved in.
void Send(kvoDialog& d, unsigned id, kvoEvent&& e) {
    kvoDialog::SysDispatchEvent(&d, id, e);
}
// The tests send this before they read or drive the controls of a dialog that they do not open
// with Manage.
void Show(kvoDialog& d) {
    Send(d, kvoIdDialog, kvoEventDlg(257));
}
// As the keyboard does: the field's own text changes, then the dialog hears of it once.
void TypeIn(kvoDialog& d, unsigned id, const char* text) {
    kvoControl* c = d.FindCtl(id);
    ASSERT_NE(c, nullptr) << id;
    const ControlClass* record = SYS_ControlRecord(c->GetSysObj());
    ASSERT_NE(record, nullptr);
    // The text goes into the platform's edit record and not through the control, so the event on
    // the next line is the one notice the dialog gets.
    SYS_TextBoxSetText(record->edit, text);
    Send(d, id, kvoEventEdit(0x800, c));
}
// The slider is moved before the event goes out, so the control already holds the new value when
// the dialog handles it. The reason tells a move during a drag (0x901) from the value change
// (0x900).
void Slide(kvoDialog& d, unsigned id, unsigned short value, short reason) {
    auto* s = dynamic_cast<kvoSliderControl*>(d.FindCtl(id));
    ASSERT_NE(s, nullptr) << id;
    s->SetValue(value);
    Send(d, id, kvoEventSlider(reason, s));
}
void Choose(kvoDialog& d, unsigned id, unsigned position) {
    auto* list = dynamic_cast<kvoDropDownControl*>(d.FindCtl(id));
    ASSERT_NE(list, nullptr);
    list->SetCurItem(position);
    Send(d, id, kvoEventDropDown(0xE00, list));
}
// Only the event is sent; the button's own state is not touched here.
void Radio(kvoDialog& d, unsigned id) {
    Send(d, id, kvoEventRadioBtn(0x700, d.FindCtl(id)));
}
std::string Text(kvoDialog& d, unsigned id) {
    char buf[64] = {};
    d.GetControlText(id, buf, sizeof buf);
    return buf;
}
// 9999 comes back when the id is no slider. It lies outside the 0 to 255 and 0 to 100 that the
// tests expect, so a missing control fails the comparison and cannot pass as a value.
unsigned short SliderAt(kvoDialog& d, unsigned id) {
    unsigned short v = 9999;
    if (auto* s = dynamic_cast<kvoSliderControl*>(d.FindCtl(id))) s->GetValue(v);
    return v;
}
// The chosen position of a drop-down, -1 for none.
int Chosen(kvoDialog& d, unsigned id) {
    auto* list = dynamic_cast<kvoDropDownControl*>(d.FindCtl(id));
    unsigned p = 0xFFFFFFFFu;
    // A missing list gives -2, so it cannot pass for a list with nothing chosen.
    if (!list) return -2;
    if (!list->GetCurItem(&p, nullptr, 0)) return -1;
    // The table has 256 names, so a position from 256 up counts as none. An untouched 0xFFFFFFFF
    // turns into -1 as an int and ends the same way.
    return int(p) < 0 || p >= 256 ? -1 : int(p);
}

// The colour table is shared by the whole program, so the fixture copies its entries, writes seven
// of its own over the first ones and puts the copy back afterwards. The dialogs need a document
// too, which the member doc provides beside the DialogTest base.
class ColourDlgs : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        doc.SetUp();
        // Names of our own at the start of the table; the rest is the grey ramp.
        saved = *rgbTable;
        // The seven names cover the hard cases: entries 0 and 1 have one colour under two names,
        // "Red", "RED" and "red" differ only in case, and "Zulu" against "apple" tells byte order
        // from alphabetical order.
        rgbTable->SetRGB(0, 255, 0, 0, "Red");
        rgbTable->SetRGB(1, 255, 0, 0, "Scarlet");
        rgbTable->SetRGB(2, 0, 0, 255, "zaffre");
        rgbTable->SetRGB(3, 10, 20, 30, "RED");
        rgbTable->SetRGB(4, 200, 10, 10, "red");
        rgbTable->SetRGB(5, 0, 128, 0, "apple");
        rgbTable->SetRGB(6, 0, 0, 128, "Zulu");
    }
    // Undone in the reverse order of SetUp: first the table, then the document, then the dialog
    // base.
    void TearDown() override {
        std::memcpy(rgbTable->entries, saved.entries, sizeof saved.entries);
        doc.TearDown();
        DialogTest::TearDown();
    }
    // Keeps a copy of the entries alone. The assignment from the table class lets SetUp write
    // "saved = *rgbTable", while TearDown copies the array back by hand.
    struct Saved {
        RGB_ENTRYtag entries[RGBTableClass::kSize];
        Saved& operator=(RGBTableClass const& t) {
            std::memcpy(entries, t.entries, sizeof entries);
            return *this;
        }
    } saved;
    // An entity fixture used as a plain member. TestBody is pure virtual in the test base and
    // needs a body before an object can exist, and the using lines make the protected SetUp and
    // TearDown callable from outside.
    struct Doc : EntityTest {
        void TestBody() override {}
        using EntityTest::SetUp;
        using EntityTest::TearDown;
    } doc;
    // The list position of a name, -1 when it is not listed.
    static int PositionOf(kvoNamedColorPicker const& p, const char* name) {
        // Order()[i] is the table index shown at list position i, so the loop runs over list
        // positions and not table indices. strcmp keeps "Red", "RED" and "red" apart.
        for (int i = 0; i < 256; ++i)
            if (std::strcmp(rgbTable->entries[p.Order()[i]].name, name) == 0) return i;
        return -1;
    }
};

TEST_F(ColourDlgs, NamesAreListedInByteOrderWithCapitalsFirst) {
    RGB8 colour(255, 0, 0);
    double intensity = 0.5;
    kvoLightSourcePropsDlgC d(&colour, &intensity, 0, 0);
    Show(d);
    const int32_t* order = d.Picker().Order();
    // Each neighbouring pair is compared, which proves the whole order. Less-or-equal lets two
    // entries of the same name stand side by side.
    for (int i = 1; i < 256; ++i)
        ASSERT_LE(
            std::strcmp(rgbTable->entries[order[i - 1]].name, rgbTable->entries[order[i]].name), 0)
            << i;
    // Byte values decide: 'Z' is 90 and 'a' is 97, and in "RED" against "Red" the 'E' (69) comes
    // before the 'e' (101).
    EXPECT_LT(PositionOf(d.Picker(), "Zulu"), PositionOf(d.Picker(), "apple")) << "Z before a";
    EXPECT_LT(PositionOf(d.Picker(), "RED"), PositionOf(d.Picker(), "Red"));
    EXPECT_LT(PositionOf(d.Picker(), "Red"), PositionOf(d.Picker(), "red"));
    // Every list position names its table entry.
    auto* list = dynamic_cast<kvoDropDownControl*>(d.FindCtl(kvoLightSourcePropsDlgC::kNames));
    ASSERT_NE(list, nullptr);
    // The position comes from Order() and the text from the control, so this fails if the list was
    // filled in another order than the one Order() reports.
    list->SetCurItem(unsigned(PositionOf(d.Picker(), "zaffre")));
    char text[80] = {};
    list->GetCurItem(nullptr, text, sizeof text);
    EXPECT_STREQ(text, "zaffre");
}

TEST_F(ColourDlgs, TheWorkingColourSelectsTheExactNameOfItsFirstEntry) {
    struct Case {
        RGB8 colour;
        const char* name; // null: no name is selected
    } cases[] = {
        {{255, 0, 0}, "Red"},   // entries 0 and 1 share it: the lower index
        {{254, 0, 0}, nullptr}, // one channel off
        {{200, 10, 10}, "red"}, // not "RED" or "Red", which a case-blind lookup finds first
        {{10, 20, 30}, "RED"},  {{0, 0, 255}, "zaffre"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "none");
        // The dialog gets a pointer to the colour, so each case hands it a copy and leaves the
        // table of cases alone.
        RGB8 colour = c.colour;
        double intensity = 0.5;
        kvoLightSourcePropsDlgC d(&colour, &intensity, 0, 0);
        Show(d);
        // The expected position is looked up by name, since it depends on how the rest of the
        // table sorts.
        EXPECT_EQ(Chosen(d, kvoLightSourcePropsDlgC::kNames),
                  c.name ? PositionOf(d.Picker(), c.name) : -1);
    }
}

// The text is read as an expression, so "2*10" is 20; a fraction is dropped (12.7 is 12), a minus
// sign is ignored (-20 is 20) and a text that does not read gives 0. Large values stop at 255 and
// do not wrap: 300 cut to eight bits would be 44, and 70000 would be 112.
TEST_F(ColourDlgs, TypedChannelsReadAsWholeNumbersUpTo255) {
    struct Case {
        const char* text;
        int red; // the channel afterwards
        unsigned short slider;
    } cases[] = {
        {"128", 128, 128}, {"300", 255, 255}, {"-20", 20, 20},     {"12.7", 12, 12},
        {"2*10", 20, 20},  {"abc", 0, 0},     {"70000", 255, 255},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        RGB8 colour(255, 0, 0);
        double intensity = 0.5;
        kvoLightSourcePropsDlgC d(&colour, &intensity, 0, 0);
        Show(d);
        TypeIn(d, kvoLightSourcePropsDlgC::kRed, c.text);
        EXPECT_EQ(d.WorkingColour().red, c.red);
        EXPECT_EQ(SliderAt(d, kvoLightSourcePropsDlgC::kRedSlider), c.slider);
        EXPECT_EQ(colour, RGB8(255, 0, 0)) << "only OK writes the caller's colour";
    }
}

// Follows one dialog through all its inputs. Each step starts from the state the step before left,
// so the order of the blocks matters.
TEST_F(ColourDlgs, AmbientOpensOnTheCallersValuesAndWritesThemOnlyOnOK) {
    RGB8 colour(255, 0, 0);
    double intensity = 0.25;
    kvoLightSourcePropsDlgC d(&colour, &intensity, 0, 0);
    Show(d);
    EXPECT_EQ(Text(d, kvoLightSourcePropsDlgC::kRed), "255");
    EXPECT_EQ(Text(d, kvoLightSourcePropsDlgC::kGreen), "0");
    EXPECT_EQ(SliderAt(d, kvoLightSourcePropsDlgC::kRedSlider), 255);
    // The slider has 100 steps for the range 0 to 1, so 0.25 stands at 25.
    EXPECT_EQ(SliderAt(d, kvoLightSourcePropsDlgC::kIntensitySlider), 25) << "100 steps";
    EXPECT_EQ(Chosen(d, kvoLightSourcePropsDlgC::kNames), PositionOf(d.Picker(), "Red"));

    // A drag moves the channel and its field; only the value change looks the name up.
    Slide(d, kvoLightSourcePropsDlgC::kRedSlider, 128, 0x901);
    EXPECT_EQ(d.WorkingColour(), RGB8(128, 0, 0));
    EXPECT_EQ(Text(d, kvoLightSourcePropsDlgC::kRed), "128");
    EXPECT_EQ(SliderAt(d, kvoLightSourcePropsDlgC::kRedSlider), 128);
    // The list still says "Red" although the colour is now 128, 0, 0: the drag event leaves the
    // name alone.
    EXPECT_EQ(Chosen(d, kvoLightSourcePropsDlgC::kNames), PositionOf(d.Picker(), "Red"));
    Slide(d, kvoLightSourcePropsDlgC::kRedSlider, 128, 0x900);
    // The same value sent as a value change does look the name up, and no entry holds 128, 0, 0.
    EXPECT_EQ(Chosen(d, kvoLightSourcePropsDlgC::kNames), -1);

    // A chosen name sets the fields, and through them the sliders.
    Choose(d, kvoLightSourcePropsDlgC::kNames, unsigned(PositionOf(d.Picker(), "zaffre")));
    EXPECT_EQ(d.WorkingColour(), RGB8(0, 0, 255));
    EXPECT_EQ(Text(d, kvoLightSourcePropsDlgC::kBlue), "255");
    EXPECT_EQ(SliderAt(d, kvoLightSourcePropsDlgC::kBlueSlider), 255);
    // Red was 128 before the name was chosen, so this shows that the channels which drop to 0 move
    // their sliders too.
    EXPECT_EQ(SliderAt(d, kvoLightSourcePropsDlgC::kRedSlider), 0);

    // A typed intensity above 1 stops the slider at its end and is kept as typed.
    TypeIn(d, kvoLightSourcePropsDlgC::kIntensity, "3");
    // 3 would be step 300, and the slider ends at 100. The dialog keeps the 3 itself and does not
    // read it back from the slider, as the value after OK shows.
    EXPECT_EQ(SliderAt(d, kvoLightSourcePropsDlgC::kIntensitySlider), 100);
    // Until OK the caller's two variables hold their opening values, whatever was dragged, chosen
    // or typed.
    EXPECT_EQ(colour, RGB8(255, 0, 0));
    EXPECT_DOUBLE_EQ(intensity, 0.25);
    Send(d, kvoIdOK, kvoEventPushBtn(0x500, d.FindCtl(kvoIdOK)));
    EXPECT_EQ(d.IsDone(), 1);
    EXPECT_EQ(d.Result(), 1);
    EXPECT_EQ(colour, RGB8(0, 0, 255));
    EXPECT_DOUBLE_EQ(intensity, 3);
}

TEST_F(ColourDlgs, AmbientCancelAndUnreadableIntensityKeepTheCallersValues) {
    RGB8 colour(10, 20, 30);
    double intensity = 0.4;
    {
        // The block ends the dialog's life before the caller's values are checked, so a write from
        // its destructor would be noticed as well.
        kvoLightSourcePropsDlgC d(&colour, &intensity, 0, 0);
        Show(d);
        TypeIn(d, kvoLightSourcePropsDlgC::kGreen, "99");
        TypeIn(d, kvoLightSourcePropsDlgC::kIntensity, "0.9");
        Send(d, kvoIdCancel, kvoEventPushBtn(0x500, d.FindCtl(kvoIdCancel)));
        EXPECT_EQ(d.Result(), 0);
    }
    EXPECT_EQ(colour, RGB8(10, 20, 30));
    EXPECT_DOUBLE_EQ(intensity, 0.4);
    {
        kvoLightSourcePropsDlgC d(&colour, &intensity, 0, 0);
        Show(d);
        TypeIn(d, kvoLightSourcePropsDlgC::kIntensity, "nothing");
        // The unreadable text puts the slider at 0, yet OK closes with 1 and the intensity stays
        // 0.4: what the slider shows is not what gets written here.
        EXPECT_EQ(SliderAt(d, kvoLightSourcePropsDlgC::kIntensitySlider), 0);
        Send(d, kvoIdOK, kvoEventPushBtn(0x500, d.FindCtl(kvoIdOK)));
        EXPECT_EQ(d.Result(), 1);
    }
    EXPECT_DOUBLE_EQ(intensity, 0.4) << "a text that does not read leaves the intensity";
    // Without the caller's values the dialog closes at once.
    kvoLightSourcePropsDlgC none(nullptr, &intensity, 0, kvoFlagModal);
    // Even with the modal flag Manage returns 0 without any answer from the test, because there is
    // no colour to edit.
    EXPECT_EQ(none.Manage(), 0);
}

// Adds a plot for the dialog to edit and a list of bodies for it to measure. The dialog does not
// write the plot at once: a change marks an update as pending, and the timer carries it out, so
// the tests move a manual clock forward.
class ZebraDlg : public ColourDlgs {
protected:
    void SetUp() override {
        ColourDlgs::SetUp();
        // This member hides the one of the same name in ColourDlgs. Each class fills and restores
        // its own: here the plot data, there the colour table.
        saved = ZebraPlotData;
        plot = CZebraPlotData();
        RenderOptions.staticMode = 33;
        RenderOptions.renderMode = 33;
    }
    void TearDown() override {
        ZebraPlotData = saved;
        ColourDlgs::TearDown();
    }
    // A body whose model extents are the box.
    EntData* Box(Pt3D lo, Pt3D hi) {
        // The solid goes into the document and also into the list that the dialog gets. Its
        // extents are written by hand, so no geometry has to be built.
        SolidClass* s = doc.Add<SolidClass>(ENT_SOLID);
        s->m_extents = new (ENTU_TakeExtentsBlock()) EntExtents;
        s->m_extents->modelMin = lo;
        s->m_extents->modelMax = hi;
        list.Add(s);
        return s;
    }
    // Lets one full update period pass. The clock only holds the time; TickTock is what runs the
    // timers that have come due. The test of the typed stripes shows 40 to be too short and 61 to
    // be enough.
    static void Fire() {
        SYS_AdvanceManualClock(61);
        kvoTimer::_Timers.TickTock();
    }
    CZebraPlotData saved, plot;
    kvoList list;
};

// A radius is 1.5 times half the diagonal of the box across the axis. The half sizes are 2, 1 and
// 1: across X that is the root of 1 + 1, giving 1.5 * sqrt(2), and across Y or Z the root of 4 +
// 1, giving 1.5 * sqrt(5).
TEST_F(ZebraDlg, TheCylinderIsCentredOnTheExtentsWithRadiiAcrossEachAxis) {
    Box(Pt3D(0, 0, 0), Pt3D(4, 2, 2));
    kvoZebraSettingsDlgC d("Zebra", plot, &list, 0, 0x8000000u);
    EXPECT_NEAR(d.AxisRadius(0), 1.5 * std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(d.AxisRadius(1), 1.5 * std::sqrt(5.0), 1e-12);
    EXPECT_NEAR(d.AxisRadius(2), 1.5 * std::sqrt(5.0), 1e-12);
    Show(d);
    EXPECT_EQ(d.UpdatePending(), 1) << "pending from the start";
    Fire();
    EXPECT_EQ(d.UpdatePending(), 0);
    // The plot starts on axis 0, so its first update brings 1.5 * sqrt(2), about 2.12, and the
    // centre of the box.
    EXPECT_NEAR(plot.Radius(), 2.1213203435596424, 1e-12);
    EXPECT_TRUE(plot.centre == Pt3D(2, 1, 1));
    // Another axis takes its radius at the next update; the checked one changes nothing.
    Radio(d, kvoZebraSettingsDlgC::kAxisY);
    EXPECT_EQ(d.UpdatePending(), 1);
    Fire();
    EXPECT_EQ(plot.GetAxis(nullptr), 1);
    EXPECT_NEAR(plot.Radius(), 1.5 * std::sqrt(5.0), 1e-12);
    // Y is already the axis, so the same button again leaves no update pending.
    Radio(d, kvoZebraSettingsDlgC::kAxisY);
    EXPECT_EQ(d.UpdatePending(), 0);
}

// No body is added, so the list is empty and there are no extents to measure. The update at the
// start still runs but must not overwrite what the plot held, and all three axes report the plot's
// own 7.
TEST_F(ZebraDlg, WithoutExtentsThePlotKeepsItsOwnCentreAndRadius) {
    plot.SetRadius(7);
    plot.centre = Pt3D(1, 2, 3);
    kvoZebraSettingsDlgC d("Zebra", plot, &list, 0, 0x8000000u);
    Show(d);
    Fire();
    EXPECT_DOUBLE_EQ(plot.Radius(), 7);
    EXPECT_TRUE(plot.centre == Pt3D(1, 2, 3));
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_DOUBLE_EQ(d.AxisRadius(axis), 7) << axis;
}

TEST_F(ZebraDlg, ChangesWaitForTheTimerAndComeTogetherInOneUpdate) {
    Box(Pt3D(0, 0, 0), Pt3D(4, 2, 2));
    kvoZebraSettingsDlgC d("Zebra", plot, &list, 0, 0x8000000u);
    Show(d);
    // Gets the update that is pending from the start out of the way, so that what follows comes
    // from typing alone.
    Fire();
    // Typing 3 then 30: nothing until a period after the last key, then 30 stripes.
    TypeIn(d, kvoZebraSettingsDlgC::kStripes, "3");
    SYS_AdvanceManualClock(40);
    kvoTimer::_Timers.TickTock();
    TypeIn(d, kvoZebraSettingsDlgC::kStripes, "30");
    SYS_AdvanceManualClock(40);
    kvoTimer::_Timers.TickTock();
    EXPECT_EQ(plot.NumStripes(), 25) << "the second key restarted the period";
    // The second key was typed at 40 and the clock stood at 80, only 40 later. These 21 bring it
    // to 61 after that key, and the update runs with the last text, never with the 3.
    SYS_AdvanceManualClock(21);
    kvoTimer::_Timers.TickTock();
    EXPECT_EQ(plot.NumStripes(), 30);
    // 0 alone, and switching the colour edited, change nothing.
    TypeIn(d, kvoZebraSettingsDlgC::kStripes, "0");
    // A count of 0 is no usable number of stripes, so it does not even start the timer.
    EXPECT_EQ(d.UpdatePending(), 0);
    Radio(d, kvoZebraSettingsDlgC::kBackColour);
    EXPECT_EQ(d.UpdatePending(), 0);
    // The channel fields now show the other colour, the plot's light one; the plot itself has not
    // changed.
    EXPECT_EQ(Text(d, kvoZebraSettingsDlgC::kRed), std::to_string(plot.light.red));
    // A typed channel edits the background colour, 300 standing for the slider's 255.
    TypeIn(d, kvoZebraSettingsDlgC::kGreen, "300");
    EXPECT_EQ(d.BackColour().green, 255);
    EXPECT_EQ(SliderAt(d, kvoZebraSettingsDlgC::kGreenSlider), 255);
    Fire();
    EXPECT_EQ(plot.light.green, 255);
    // The dark colour must come through unchanged, which shows that the edit went to the chosen
    // colour only.
    EXPECT_EQ(plot.dark, CZebraPlotData().dark) << "the stripes keep theirs";
}

TEST_F(ZebraDlg, ClosingEndsTheAnalysisCommand) {
    kvoZebraSettingsDlgC d("Zebra", plot, &list, 0, 0x8000000u);
    // Manage is used here and not Show, because the test checks at the end that the dialog is no
    // longer managed.
    d.Manage();
    // Cleared after Manage, so that the 1 found later can only come from the close.
    NewOption = 0;
    kvoEventDlg close(259);
    // The event names the dialog's own system object as its source, as a close of this very
    // window.
    close.m_fromSysObj = d.GetSysObj();
    Send(d, kvoIdDialog, std::move(close));
    EXPECT_EQ(NewOption, 1);
    EXPECT_FALSE(d.IsManaged());
}

TEST_F(ColourDlgs, EyeDropperBoxesWriteTheFiltersAtOnce) {
    kvoEyeDropFlags flags;
    EXPECT_FALSE(flags.AnySet()) << "every filter off at the start";
    auto box = [](kvoDialog& d, unsigned id) {
        return dynamic_cast<kvoCheckBtnControl*>(d.FindCtl(id));
    };
    // Reads the state from the platform's record and not from the dialog's control, so it tells
    // what the user would find.
    auto enabled = [](kvoDialog& d, unsigned id) {
        const ControlClass* c = SYS_ControlRecord(d.FindCtl(id)->GetSysObj());
        return c && c->nativeActive;
    };
    {
        kvoEyeDropperFiltersDlgC d(flags, 0, 0x8000000u);
        Show(d);
        for (unsigned id = 101; id <= 104; ++id)
            EXPECT_EQ(box(d, id)->IsChecked(), 0) << id;
        EXPECT_FALSE(enabled(d, kvoEyeDropperFiltersDlgC::kReserved));
        EXPECT_TRUE(enabled(d, kvoEyeDropperFiltersDlgC::kLayer));
        // SetChecked changes only the box. The event after it is what makes the dialog write the
        // flag, so both are needed to stand for a click.
        box(d, kvoEyeDropperFiltersDlgC::kLayer)->SetChecked(1);
        Send(d, kvoEyeDropperFiltersDlgC::kLayer,
             kvoEventCheckBtn(0x600, d.FindCtl(kvoEyeDropperFiltersDlgC::kLayer)));
        EXPECT_EQ(flags.copyLayer, 1) << "with the dialog still open";
        EXPECT_EQ(flags.copyPen + flags.copyColor + flags.copyReserved, 0);
    }
    // Set from outside, since the box for it is disabled. The next dialog opens on the same flags
    // object: it takes over the layer flag, but shows this one unchecked.
    flags.copyReserved = 1;
    kvoEyeDropperFiltersDlgC again(flags, 0, 0x8000000u);
    Show(again);
    EXPECT_EQ(box(again, kvoEyeDropperFiltersDlgC::kLayer)->IsChecked(), 1) << "as last set";
    EXPECT_EQ(box(again, kvoEyeDropperFiltersDlgC::kReserved)->IsChecked(), 0);
    EXPECT_EQ(flags.copyReserved, 1) << "shown off, left as it is";
}

} // namespace
