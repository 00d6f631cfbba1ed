// The preferences dialog: its categories, the Units, General and Localization pages, and what
// OK, Apply, Cancel, Revert and Factory do to the groups and the user's file.

#include "foundation/applog/msglog.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/prefsdlg.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "model/annotations/dcmcolors.h"
#include "model/annotations/penstyles.h"
#include "model/filemgr/initable.h"
#include "model/preferences/layoutprefs.h"
#include "platform/system/sys_draw3d.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A string table with the category and unit names (the table finds a text by its position, so
// every id up to the last is written; version 1, count, then id, length, bytes, big-endian).
void WriteStrings(const std::string& path) {
    std::vector<std::string> texts(5400);
    const std::pair<unsigned, const char*> named[] = {{3497, "Colors"},
                                                      {3498, "Units"},
                                                      {3499, "Display"},
                                                      {3500, "Drafting Assistant"},
                                                      {3501, "Filing"},
                                                      {3502, "General"},
                                                      {3503, "Grid"},
                                                      {3504, "Localization"},
                                                      {3505, "Select"},
                                                      {5390, "Copying"},
                                                      {4074, "Feet and Inches"},
                                                      {4076, "Feet"},
                                                      {4078, "Inches"},
                                                      {4080, "Meters"},
                                                      {4082, "Decimeters"},
                                                      {4084, "Centimeters"},
                                                      {4086, "Millimeters"},
                                                      {4088, "Points"}};
    // Ids count from 1 and the vector from 0, so the text of id 3497 lands at index 3496. An id
    // above 5400 would write past the end, so the vector must grow with the highest id named here.
    for (const auto& [id, text] : named)
        texts[id - 1] = text;
    std::ofstream f(path, std::ios::binary);
    // Shifts the bytes out by hand, so the file is big-endian whatever the host's byte order: 1
    // becomes 00 00 00 01.
    auto put = [&](uint32_t v) {
        const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 8), static_cast<char>(v)};
        f.write(b, 4);
    };
    put(1);
    put(static_cast<uint32_t>(texts.size()));
    // Entries without a text are written too, as an id and a length of 0, which keeps every later
    // entry at the position its id promises.
    for (size_t i = 0; i < texts.size(); ++i) {
        put(static_cast<uint32_t>(i + 1));
        put(static_cast<uint32_t>(texts[i].size()));
        f.write(texts[i].data(), static_cast<std::streamsize>(texts[i].size()));
    }
}

// Gives each test a factory file, no user file and freshly loaded preference groups. The tests
// compare three places: the controls of the dialog, the groups behind the global prefs, and the
// user's file on disk.
class PrefsDialog : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        const std::string strings = DLGTEST_Folders().File("strings.lng");
        WriteStrings(strings);
        table = std::make_unique<InternationalString>("None");
        table->LoadFile(strings);
        // SS only borrows the table. The fixture keeps the ownership, so TearDown has to clear SS
        // before it frees the table.
        SS = table.get();
        namespace fs = std::filesystem;
        // Leftovers of an earlier test would be loaded by PREFS_Init and would spoil the checks
        // that expect a key to be absent. Removing a file that does not exist is no error here.
        fs::remove(UserPath());
        fs::remove(FILE_BuildIniFile(2, 1));
        fs::create_directories(DLGTEST_Folders().File("app/Environ"));
        // Centimeters (5), one decimal place and tool tips off: the Revert and Factory tests
        // expect exactly these values. The stream is a temporary, so the file is flushed and
        // closed at the end of this statement, before PREFS_Init runs.
        std::ofstream(FactoryPath(), std::ios::binary)
            << "[Units]\r\nUnitType=5\r\nDisplayDecimalDigits=1\r\n[General]\r\n"
               "ToolTips=FALSE\r\n";
        // The hooks go in before the groups are built, because it is through them that the
        // drafting assistant gets its own group.
        PREFSDLG_Install();
        PREFS_Init();
    }
    void TearDown() override {
        // The dialog was built on prefs, so it goes before the groups are cleaned up.
        dialog.reset();
        PREFS_CleanUp();
        SS = nullptr;
        table.reset();
        std::filesystem::remove(FactoryPath());
        DialogTest::TearDown();
    }
    static std::string UserPath() { return FILE_BuildIniFile(2, 0); }
    static std::string FactoryPath() {
        return DLGTEST_Folders().File("app/Environ/vq3FactoryPrefs.ini");
    }
    static std::string UserValue(const char* section, const char* key) {
        const IniFile ini(UserPath(), false);
        char value[128] = {};
        bool defaulted = false;
        ini.GetStr(section, key, "", value, sizeof value, &defaulted);
        return defaulted ? "<none>" : value;
    }

    // Builds a dialog and sends it the show event directly, without running a modal loop. On a
    // second call the new dialog is constructed before the assignment destroys the old one;
    // references and control pointers taken from the old one are then dangling.
    kvoPrefsDlgC& Open() {
        dialog = std::make_unique<kvoPrefsDlgC>(prefs, 0, kvoFlagModal);
        kvoEventDlg shown(257);
        kvoDialog::SysDispatchEvent(dialog.get(), kvoPrefsDlgC::kDialogId, shown);
        return *dialog;
    }
    // The click is dispatched synchronously, so its effects can be checked on the next line. A
    // button nobody handles fails the test with its id.
    void Press(unsigned id) {
        kvoEventPushBtn click(0x500);
        kvoDialog::SysDispatchEvent(dialog.get(), id, click);
        EXPECT_TRUE(click.IsHandled()) << id;
    }
    // A failed ASSERT leaves only this helper, not the test that called it; the same holds for
    // SetUnits.
    void ShowPage(const char* name) { ASSERT_EQ(dialog->Pages()->SetCurItem(name), 1) << name; }
    std::string CurrentPage() {
        char name[64] = {};
        static_cast<kvoBaseListControl*>(dialog->Pages())->GetCurItem(name, sizeof name);
        return name;
    }
    std::string Field(unsigned id) {
        char text[64] = {};
        dialog->GetControlText(id, text, sizeof text);
        return text;
    }
    // Changes the controls alone; the Units group keeps its values until Apply or OK. The places
    // are passed as text so that a test can enter something that is not a number.
    void SetUnits(const char* unitName, const char* digits) {
        auto* list =
            dynamic_cast<kvoDropDownControl*>(dialog->FindCtl(kvoUnitPrefsPage::kUnitList));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->SetCurItem(unitName), 1) << unitName;
        dialog->SetControlText(kvoUnitPrefsPage::kDecimals, digits);
    }

    std::unique_ptr<InternationalString> table;
    std::unique_ptr<kvoPrefsDlgC> dialog;
};

// The second half closes the dialog with OK on Units and opens another one: the category is
// remembered outside the dialog object, since the second dialog is a new one.
TEST_F(PrefsDialog, ElevenCategoriesInOrderAndTheLastOneComesBack) {
    Open();
    const char* names[] = {"Colors",  "DCM",     "Display", "Drafting Assistant",
                           "Filing",  "General", "Grid",    "Localization",
                           "Copying", "Select",  "Units"};
    ASSERT_EQ(dialog->Pages()->PageMgr().PageCount(), 11);
    for (const char* n : names) {
        SCOPED_TRACE(n);
        kvoCtlPage* page = dialog->Pages()->PageMgr().FindPage(n);
        ASSERT_NE(page, nullptr);
    }
    EXPECT_EQ(dialog->Pages()->PageMgr().ActivePage()->GetId(), 65546u) << "Colors first";
    ShowPage("Units");
    Press(kvoIdOK);
    EXPECT_EQ(dialog->Result(), 1);
    Open();
    EXPECT_EQ(CurrentPage(), "Units");
}

// The lower hooks a program installs (as this one and the shell do) make the drafting
// assistant's own group, with the snap engine it keeps its values in, in its place in the list.
TEST_F(PrefsDialog, TheDraftingAssistantsPlaceHoldsItsOwnGroup) {
    ASSERT_NE(prefs, nullptr);
    const std::vector<kvoPrefsGroup*>& groups = prefs->Groups();
    // Guards the index 3 below, the fourth place, which is also where the category stands in the
    // list.
    ASSERT_GT(groups.size(), 3u);
    auto* draft = dynamic_cast<kvoDraftAsstPrefsGroup*>(groups[3]);
    ASSERT_NE(draft, nullptr) << "not a keyless stand-in";
    EXPECT_EQ(draft->GroupId(), kvoDraftAsstPrefsGroup::kGroupId);
    EXPECT_NE(SmartCursor, nullptr);
}

// The rows run on one open dialog, and each Apply is the starting point of the next row. Places
// are limited to 0 to 8, so 12 is stored as 8 and -2 as 0. The last row shows that an unreadable
// number refuses the unit along with it: Meters is not stored, and the 5 and 0 of the Centimeters
// row remain.
TEST_F(PrefsDialog, TheUnitsPageLimitsAndRefuses) {
    struct Case {
        const char* unit;
        const char* digits;
        short storedUnit, storedDigits;
        const char* shown;
    } cases[] = {
        {"Millimeters", "2", 4, 2, "2"},
        {"Inches", "12", 1, 8, "8"},
        {"Centimeters", "-2", 5, 0, "0"},
        {"Meters", "two", 5, 0, "0"}, // not a number: nothing changes
    };
    Open();
    ShowPage("Units");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " " + c.digits);
        SetUnits(c.unit, c.digits);
        Press(kvoPrefsDlgC::kApply);
        EXPECT_EQ(prefs->m_units->m_unitType, c.storedUnit);
        EXPECT_EQ(prefs->m_units->m_decimalDigits, c.storedDigits);
        // Apply also writes the accepted value back into the field, so the user sees 8 after
        // typing 12.
        EXPECT_EQ(Field(kvoUnitPrefsPage::kDecimals), c.shown);
        EXPECT_EQ(UserValue("Units", "UnitType"), std::to_string(c.storedUnit));
        EXPECT_EQ(UserValue("Units", "DisplayDecimalDigits"), std::to_string(c.storedDigits));
    }
    EXPECT_EQ(UserValue("Units", "PrefsGroupVersion"), "1.0.0");
    // The last accepted unit was Centimeters, hence metric.
    EXPECT_EQ(prefs->m_units->IsMetric(), 1);
}

// Cancel goes back to the last Apply, not to the values from when the dialog opened: Millimeters
// with 2 places survive, Inches with 5 are dropped.
TEST_F(PrefsDialog, ApplyThenCancelKeepsTheAppliedValues) {
    Open();
    ShowPage("Units");
    SetUnits("Millimeters", "2");
    Press(kvoPrefsDlgC::kApply);
    SetUnits("Inches", "5");
    Press(kvoIdCancel);
    EXPECT_EQ(dialog->IsDone(), 1);
    EXPECT_EQ(dialog->Result(), 0);
    EXPECT_EQ(prefs->m_units->m_unitType, 4);
    EXPECT_EQ(prefs->m_units->m_decimalDigits, 2);
    // The dialog object outlives Cancel, so its field can still be read.
    EXPECT_EQ(Field(kvoUnitPrefsPage::kDecimals), "2") << "the page shows the values in force";
}

// Two pages are edited before the button is pressed: the box on General, which is left, and the
// fields on Units, which is current. Only the latter may be lost.
TEST_F(PrefsDialog, RevertPageDropsOnlyTheCurrentPagesEdits) {
    Open();
    ShowPage("General");
    auto* keys = dynamic_cast<kvoCheckBtnControl*>(dialog->FindCtl(501));
    ASSERT_NE(keys, nullptr);
    // The box must start checked, otherwise clearing it would be no edit and the check after OK
    // would prove nothing.
    ASSERT_EQ(keys->IsChecked(), 1);
    keys->SetChecked(0);
    ShowPage("Units");
    SetUnits("Millimeters", "4");
    Press(kvoPrefsDlgC::kRevertPage);
    EXPECT_EQ(Field(kvoUnitPrefsPage::kDecimals), "1") << "the factory file's places";
    Press(kvoIdOK);
    EXPECT_EQ(prefs->m_general->m_shortCutKeys, 0);
    EXPECT_EQ(prefs->m_units->m_unitType, 5);
    EXPECT_EQ(UserValue("General", "ShortCutKeys"), "FALSE");
    // After the revert the Units page has nothing to save, so OK writes no UnitType at all, rather
    // than the value in force.
    EXPECT_EQ(UserValue("Units", "UnitType"), "<none>");
}

// Unlike Revert Page, this acts on the groups and the user's file at once, without OK, and on the
// pages that are not shown as well: General follows although Units is current.
TEST_F(PrefsDialog, FactoryTakesTheFactoryFileAndWritesEveryKey) {
    Open();
    ShowPage("Units");
    SetUnits("Millimeters", "2");
    Press(kvoPrefsDlgC::kApply);
    Press(kvoPrefsDlgC::kFactory);
    EXPECT_EQ(dialog->IsDone(), 0) << "the dialog stays open";
    EXPECT_EQ(prefs->m_units->m_unitType, 5);
    EXPECT_EQ(prefs->m_units->m_decimalDigits, 1);
    EXPECT_EQ(prefs->m_general->m_showToolTips, 0);
    EXPECT_EQ(Field(kvoUnitPrefsPage::kDecimals), "1");
    EXPECT_EQ(UserValue("Units", "UnitType"), "5");
    // The factory file names neither this key nor ShortCutKeys, yet both end up in the user's file
    // with their default values.
    EXPECT_EQ(UserValue("Units", "DisplayDecimalAngles"), "FALSE");
    EXPECT_EQ(UserValue("General", "ShortCutKeys"), "TRUE");
}

// The group keeps the distance in inches and the page converts both ways: 1.0 is shown as 25.4 in
// Millimeters, and a typed 12.7 is stored as 0.5.
TEST_F(PrefsDialog, TheNudgeIsTypedInTheDisplayUnit) {
    // Both values are set before Open, so the page fills its field from them.
    prefs->m_units->m_unitType = 4;
    prefs->m_general->m_nudgeDistance = 1.0;
    Open();
    ShowPage("General");
    EXPECT_NEAR(std::stod(Field(kvoGeneralPrefsPage::kNudge)), 25.4, 1e-9);
    dialog->SetControlText(kvoGeneralPrefsPage::kNudge, "12.7");
    Press(kvoPrefsDlgC::kApply);
    EXPECT_NEAR(prefs->m_general->m_nudgeDistance, 0.5, 1e-12);
    dialog->SetControlText(kvoGeneralPrefsPage::kNudge, "far");
    // The text cannot be read, so the stored 0.5 stays and the field is filled from it again, as
    // 12.7.
    Press(kvoPrefsDlgC::kApply);
    EXPECT_NEAR(prefs->m_general->m_nudgeDistance, 0.5, 1e-12) << "a bad text keeps the old one";
    EXPECT_NEAR(std::stod(Field(kvoGeneralPrefsPage::kNudge)), 12.7, 1e-9);
}

// Every OK re-derives the built-in pen styles' widths for the unit system, even when the page
// saved nothing (nothing changed, or a field that does not read).
TEST_F(PrefsDialog, OkOnTheUnitsPageReweighsTheBuiltInPenStyles) {
    InitStyleManager(DLGTEST_Folders().File("PenStyles.ini"));
    ASSERT_NE(StyleManager, nullptr);
    struct Case {
        const char* name;
        const char* digits;
    } const cases[] = {{"nothing changed", nullptr}, {"a field that does not read", "many"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Plants a width that the recalculation has to replace. Without it, a page that skipped
        // the work would go unnoticed.
        StyleManager->GetStyle(1)->width = 99.0f;
        Open();
        ShowPage("Units");
        // A null entry leaves the field alone, which is the case of a page without edits.
        if (c.digits) dialog->SetControlText(kvoUnitPrefsPage::kDecimals, c.digits);
        Press(kvoIdOK);
        // The expected width is derived from the unit system in force after OK, so the check does
        // not depend on which unit the factory file names.
        EXPECT_FLOAT_EQ(StyleManager->GetStyle(1)->width,
                        STYLE_BuiltInWeight(1, UNIT_IsMetric(-1) != 0));
        // Ends this round's dialog here, so that none is left when the style manager is cleaned up
        // after the loop.
        dialog.reset();
    }
    CleanUpStyleManager();
}

// The General page's own factory values: every switch on, the standard view definitions, no
// nudging, and the factory window layout saved at once; the groups change only at OK.
TEST_F(PrefsDialog, TheGeneralPagesFactoryValuesAndLayout) {
    // Turns the switches off first, so that the page's factory values differ from what the groups
    // hold and the change can be seen.
    for (short kvoGeneralPrefsGroup::*value :
         {&kvoGeneralPrefsGroup::m_showToolTips, &kvoGeneralPrefsGroup::m_autoRegen,
          &kvoGeneralPrefsGroup::m_savePalletPos, &kvoGeneralPrefsGroup::m_saveLastToolOptions})
        prefs->m_general->*value = 0;
    prefs->m_general->m_nudgeDistance = 1.0;
    std::vector<PrefsLayout> asked;
    // The recorder captures a local vector by reference, so the slot has to be emptied again
    // before the test ends. Until then it stands in for the real layout handling.
    PREFS_LayoutSlot() = [&](PrefsLayout what) { asked.push_back(what); };
    Open();
    ShowPage("General");
    kvoCtlPage* page = dialog->Pages()->PageMgr().FindPage("General");
    ASSERT_NE(page, nullptr);
    // Called on the page itself, not through the dialog's Factory button, which would change the
    // groups at once.
    EXPECT_EQ(page->FactorySettings(), 1);
    PREFS_LayoutSlot() = nullptr;
    // The layout does not wait for OK: it is already asked for here, first the factory one and
    // then the saving of it.
    EXPECT_EQ(asked, (std::vector<PrefsLayout>{PrefsLayout::kFactory, PrefsLayout::kSave}));
    for (unsigned id : {500u, 501u, 502u, 503u, 504u, 505u, 506u, 508u}) {
        auto* box = dynamic_cast<kvoCheckBtnControl*>(dialog->FindCtl(id));
        ASSERT_NE(box, nullptr) << id;
        EXPECT_TRUE(box->IsChecked()) << id;
    }
    auto* aero =
        dynamic_cast<kvoRadioBtnControl*>(dialog->FindCtl(kvoGeneralPrefsPage::kAerospace));
    ASSERT_NE(aero, nullptr);
    EXPECT_FALSE(aero->IsChecked());
    EXPECT_DOUBLE_EQ(std::stod(Field(kvoGeneralPrefsPage::kNudge)), 0.0);
    EXPECT_EQ(prefs->m_general->m_showToolTips, 0) << "the group waits for OK";
    Press(kvoIdOK);
    EXPECT_EQ(prefs->m_general->m_showToolTips, 1);
    EXPECT_EQ(prefs->m_general->m_aerospaceViewDefs, 0);
    EXPECT_EQ(prefs->m_general->m_nudgeDistance, 0.0);
}

// The Select page: the lists' bounds come from the user file, within their limits; the slider
// shows a new transparency at once ("Off" at 0) and Cancel gives the platform the group's again.
TEST_F(PrefsDialog, TheSelectPagesListsAndTheSliderPreview) {
    // SetUp has already loaded the groups without this file, so they must be torn down and built
    // again to pick it up.
    std::ofstream(UserPath(), std::ios::binary)
        << "[Select]\r\nMaxPickSize=1\r\nMaxSelectSize=25\r\nSelectTransparency=40\r\n";
    PREFS_CleanUp();
    PREFS_Init();
    Open();
    ShowPage("Select");
    // Walks the list by making each entry current in turn, so it leaves the selection changed. A
    // refused index or an empty text ends it, and a control that is no list gives an empty result.
    const auto items = [&](unsigned id) {
        std::vector<std::string> out;
        auto* list = dynamic_cast<kvoBaseListControl*>(dialog->FindCtl(id));
        // The drop-down tells its items one by one, as the current one.
        for (unsigned i = 0; list && i < 200 && list->SetCurItem(i); ++i) {
            char text[32] = {};
            if (!list->GetCurItem(text, sizeof text) || !text[0]) break;
            out.emplace_back(text);
        }
        return out;
    };
    // The file's bound of 1 is out of range and is replaced by 16, which gives eight entries in
    // steps of 2.
    EXPECT_EQ(items(kvoSelectPrefsPage::kPickBox),
              (std::vector<std::string>{"2", "4", "6", "8", "10", "12", "14", "16"}))
        << "a bound below 2 is 16";
    // The file asks for 25, which is more than the list allows.
    EXPECT_EQ(items(kvoSelectPrefsPage::kWeight).size(), 11u) << "at most 10";
    // The platform's alpha for a transparency in percent.
    const auto alpha = [](double percent) {
        const float kept = SYS_GetSelectTransparencyFactor();
        SYS_SetSelectTransparencyFactor(percent);
        const float a = SYS_GetSelectTransparencyFactor();
        SYS_SetSelectTransparencyFactor((1 - kept / 255.0) * 100);
        return a;
    };
    const float group = SYS_GetSelectTransparencyFactor();
    // Loading the groups has already handed the file's 40 percent to the platform.
    EXPECT_EQ(group, alpha(40));
    struct Case {
        unsigned short value;
        const char* shown;
    } const cases[] = {{0, "Off"}, {60, "60"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Worked out before the event is sent, because the helper itself changes the platform's
        // factor for a moment.
        const float expected = alpha(c.value);
        kvoEventSlider moved(0x901, dialog->FindCtl(kvoSelectPrefsPage::kTransparency));
        // The handler is given the new value in the event; the slider control is not moved.
        moved.m_value = c.value;
        kvoDialog::SysDispatchEvent(dialog.get(), kvoSelectPrefsPage::kTransparency, moved);
        EXPECT_TRUE(moved.IsHandled());
        EXPECT_EQ(Field(kvoSelectPrefsPage::kTransparencyText), c.shown);
        EXPECT_EQ(SYS_GetSelectTransparencyFactor(), expected);
    }
    Press(kvoIdCancel);
    EXPECT_EQ(SYS_GetSelectTransparencyFactor(), group) << "Cancel reverts the preview";
    // The previews went to the platform only and never reached the group.
    EXPECT_DOUBLE_EQ(prefs->m_select->m_selectTransparency, 40.0);
}

// A drag-copy mode in the file that no button stands for: no button is on, the log says so, and
// OK stores mode 0 for that kind.
TEST_F(PrefsDialog, ACopyModeNoButtonStandsForIsLoggedAndSavedAsZero) {
    // The log has to be open before the page is shown, since the message is written while the page
    // sets its buttons. If another log is already open the message would go elsewhere, so the test
    // is skipped.
    const std::string log = DLGTEST_Folders().File("AppLog.log");
    if (MSGLOG_AppLogAppender() || !MSGLOG_OpenAppLog(log, nullptr))
        GTEST_SKIP() << "the application log is open elsewhere in this process";
    std::ofstream(UserPath(), std::ios::binary) << "[Copying]\r\nSolidDragCopyMode=7\r\n";
    PREFS_CleanUp();
    PREFS_Init();
    // Loading keeps the unknown 7 as it is; it is the page that cannot show it.
    ASSERT_EQ(prefs->m_copying->m_solidDragCopyMode, 7);
    Open();
    ShowPage("Copying");
    for (unsigned id :
         {kvoCopyingPrefsPage::kMode0, kvoCopyingPrefsPage::kMode1, kvoCopyingPrefsPage::kMode2}) {
        auto* b = dynamic_cast<kvoRadioBtnControl*>(dialog->FindCtl(id));
        ASSERT_NE(b, nullptr) << id;
        EXPECT_FALSE(b->IsChecked()) << id;
    }
    std::ifstream in(log);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(text.find("kvoCopyingPrefsPage::_SynchControls: undefined CopyMode"),
              std::string::npos)
        << text;
    // OK reads the mode from the buttons, and with none of them on it stores 0. The 7 is thus
    // overwritten although the user touched nothing.
    Press(kvoIdOK);
    EXPECT_EQ(prefs->m_copying->m_solidDragCopyMode, 0);
    EXPECT_EQ(UserValue("Copying", "SolidDragCopyMode"), "0");
}

TEST_F(PrefsDialog, TheCommaSettingIsWrittenOnOk) {
    Open();
    ShowPage("Localization");
    auto* comma = dynamic_cast<kvoCheckBtnControl*>(dialog->FindCtl(kvoLocalPrefsPage::kComma));
    ASSERT_NE(comma, nullptr);
    // No click event is needed here: OK reads the state of the box itself.
    comma->SetChecked(1);
    Press(kvoIdOK);
    EXPECT_EQ(prefs->m_local->m_commaAsDecimal, 1);
    EXPECT_EQ(UserValue("Localization", "CommaAsDecimal"), "TRUE");
}

// The constraints page's box keeps what the user ticked while other pages are looked at, and
// shows the working switch again after Revert Page; OK shows the layer.
TEST_F(PrefsDialog, TheConstraintsBoxKeepsItsTickAcrossPages) {
    // The switch belongs to the constraint module and not to the fixture, so the test sets it to a
    // known state and puts it back to 0 at the end.
    DCM_ShowConstraints(0);
    Open();
    ShowPage("DCM");
    auto* box = dynamic_cast<kvoCheckBtnControl*>(dialog->FindCtl(kvoDCMPrefsPage::kShowLayer));
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(box->IsChecked());
    // Setting the box from code sends no event, so a user's click takes both steps: flip the
    // state, then dispatch the click.
    const auto tick = [&] {
        box->SetChecked(box->IsChecked() ? 0 : 1);
        kvoEventCheckBtn click(0x600, box);
        kvoDialog::SysDispatchEvent(dialog.get(), kvoDCMPrefsPage::kShowLayer, click);
    };
    tick();
    ShowPage("Colors");
    ShowPage("DCM");
    EXPECT_TRUE(box->IsChecked()) << "back on the page, the tick is there";
    // Drops the tick made above. The detour over Select then makes the page fill its box anew.
    Press(kvoPrefsDlgC::kRevertPage);
    ShowPage("Select");
    ShowPage("DCM");
    EXPECT_FALSE(box->IsChecked()) << "reverted to the constraint module's switch";
    tick();
    // OK is pressed while another page is current, so the tick must be applied from a page that is
    // no longer shown.
    ShowPage("Colors");
    Press(kvoIdOK);
    EXPECT_EQ(DCM_ShowConstraints(), 1);
    EXPECT_EQ(UserValue("DCM", "ShowConstrLayer"), "TRUE");
    DCM_ShowConstraints(0);
}

} // namespace
