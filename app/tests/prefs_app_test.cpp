// File > Preferences in the running application: the categories, the Units page set to two
// decimal millimetres with OK, the user's preferences file, and a restart that keeps them.

#include "app/tests/prefs_app.h"
#include "app/tests/running_app.h"
#include "display/windows/window.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/ui/menuids.h"
#include "foundation/ui/prompt.h"
#include "interaction/dialogs/prefsdlg.h"
#include "interaction/filemgr/fileopen.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/instream.h"
#include "interaction/ui/palwindow.h"
#include "interaction/ui/penuio.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/promptbar.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "interaction/windows/winmenu.h"
#include "model/dialogs/modeless.h"
#include "model/filemgr/initable.h"
#include "model/globals/inputslots.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "platform/system/sys_draw2d.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace {

// Two runs share one root folder: the first sets the units through the dialog, the second starts
// on the file the first one left. The steps pass values through locals captured by reference, so
// these stand outside the lambdas.
TEST_F(PrefsApp, UnitsSetOnTheirPageHoldAfterARestart) {
    script.waitForSteps = true;
    short cellWidth = 0;
    Step([&] {
        // The cell's width is its right edge less its left one, measured before the units change.
        // It is the baseline for the narrower cell expected after OK, so this step has to come
        // before the dialog opens.
        PROMPT_UpdateLocation(2, 0, 0);
        cellWidth = static_cast<short>(Prompt->locationCells[0][1] - Prompt->locationCells[0][0]);
    });
    OpenPreferences();
    Step([this] {
        kvoPrefsDlgC* d = Dialog();
        ASSERT_NE(d, nullptr) << "File item 14 opens the preferences";
        // The count is fixed here, so a page added to the dialog or taken from it needs a new
        // number. Colors is the page shown while the user has no page used last.
        EXPECT_EQ(d->Pages()->PageMgr().PageCount(), 11);
        EXPECT_EQ(CurrentPage(d), "Colors");
        ASSERT_EQ(d->Pages()->SetCurItem("Units"), 1);
        // The cast gives null both for a missing control and for one of another type, so the one
        // assertion below covers the two cases.
        auto* units = dynamic_cast<kvoDropDownControl*>(d->FindCtl(kvoUnitPrefsPage::kUnitList));
        ASSERT_NE(units, nullptr);
        ASSERT_EQ(units->SetCurItem("Millimeters"), 1);
        d->SetControlText(kvoUnitPrefsPage::kDecimals, "2");
        // Click only posts a move, a press and a release at the control's centre. The dialog
        // answers them after this step, which is why the results are checked in the next one.
        Click(kvoIdOK);
    });
    Step([&] {
        EXPECT_EQ(Dialog(), nullptr) << "OK closes the dialog";
        // Millimeters is stored as 4; the factory file's inches, further down, are 1.
        EXPECT_EQ(prefs->m_units->m_unitType, 4);
        EXPECT_EQ(prefs->m_units->m_decimalDigits, 2);
        EXPECT_LT(Prompt->locationCells[0][1] - Prompt->locationCells[0][0], cellWidth)
            << "the status coordinates lost a decimal";
        // The file is read while the application still runs, so it is OK that writes it and not
        // the quit. A separate parser reads it, which also shows that the file is plain INI to
        // other programs.
        EXPECT_EQ(ParsedByPython("Units.UnitType Units.DisplayDecimalDigits "
                                 "Units.PrefsGroupVersion"),
                  "Units.UnitType=4 Units.DisplayDecimalDigits=2 Units.PrefsGroupVersion=1.0.0");
    });
    // The first run ends here; the steps added below belong to the second one.
    EXPECT_EQ(Run(), 0);

    // The restart reads them back and opens the dialog on the page used last.
    onStarted = [] {
        // Set after the first Run on purpose: that run starts before the units were chosen and
        // would fail these checks.
        EXPECT_EQ(prefs->m_units->m_unitType, 4);
        EXPECT_EQ(prefs->m_units->m_decimalDigits, 2);
    };
    OpenPreferences();
    Step([this] {
        kvoPrefsDlgC* d = Dialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(CurrentPage(d), "Units");
        // Nothing was changed in this dialog, so Cancel has to leave the 4 that the restart read.
        Click(kvoIdCancel);
    });
    Step([] {
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_EQ(prefs->m_units->m_unitType, 4);
    });
    EXPECT_EQ(Run(), 0);
}

// Apply keeps what it applied through a later Cancel; Factory takes the installation's file. The
// quick bar formats a length in what is in force.
TEST_F(PrefsApp, ApplyOutlivesCancelAndFactoryTakesTheInstallationsValues) {
    script.waitForSteps = true;
    // Loads the quick bar with a single length field of 1.0 and returns the text it shows. The
    // value handed over is in inches whatever units are in force, so the text reveals the units
    // and decimals used. gQBar must exist when this is called.
    auto shownLength = [] {
        char labels[1][255] = {"L"};
        const double inch = 1.0;
        const unsigned char type = QB_LENGTH;
        gQBar->Load(1, labels, &inch, &type);
        char text[256] = {};
        // A field with an edit box has its text there; one without is read from the bar's own
        // texts.
        if (gQBar->edits[0])
            SYS_GetEditBox(gQBar->edits[0], text, sizeof text);
        else
            std::snprintf(text, sizeof text, "%s", gQBar->texts[0]);
        return std::string(text);
    };
    OpenPreferences();
    Step([this] {
        kvoPrefsDlgC* d = Dialog();
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->Pages()->SetCurItem("Units"), 1);
        auto* units = dynamic_cast<kvoDropDownControl*>(d->FindCtl(kvoUnitPrefsPage::kUnitList));
        ASSERT_NE(units, nullptr);
        ASSERT_EQ(units->SetCurItem("Millimeters"), 1);
        d->SetControlText(kvoUnitPrefsPage::kDecimals, "2");
        Click(kvoPrefsDlgC::kApply);
    });
    Step([this] {
        kvoPrefsDlgC* d = Dialog();
        ASSERT_NE(d, nullptr) << "Apply leaves the dialog open";
        EXPECT_EQ(prefs->m_units->m_unitType, 4);
        auto* units = dynamic_cast<kvoDropDownControl*>(d->FindCtl(kvoUnitPrefsPage::kUnitList));
        ASSERT_NE(units, nullptr);
        ASSERT_EQ(units->SetCurItem("Inches"), 1);
        // Five decimals differ from the applied two and from the factory's three, so a value that
        // slips through Cancel can be told from both.
        d->SetControlText(kvoUnitPrefsPage::kDecimals, "5");
        Click(kvoIdCancel);
    });
    Step([&] {
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_EQ(prefs->m_units->m_unitType, 4);
        EXPECT_EQ(prefs->m_units->m_decimalDigits, 2);
        EXPECT_EQ(ParsedByPython("Units.UnitType Units.DisplayDecimalDigits"),
                  "Units.UnitType=4 Units.DisplayDecimalDigits=2");
        ASSERT_NE(gQBar, nullptr);
        const std::string length = shownLength();
        // One inch is 25.4 mm, which two decimals show as 25.40.
        EXPECT_NE(length.find("25.40"), std::string::npos) << length;
        // The text 25.400 contains 25.40 as well, so this second search is what rules out a third
        // decimal.
        EXPECT_EQ(length.find("25.400"), std::string::npos) << length;
    });
    OpenPreferences();
    Step([this] {
        kvoPrefsDlgC* d = Dialog();
        ASSERT_NE(d, nullptr);
        // The last dialog was left by Cancel, so the page used last is kept on that way out too.
        EXPECT_EQ(CurrentPage(d), "Units");
        Click(kvoPrefsDlgC::kFactory);
    });
    // The factory values are in force before OK is pressed. OK then puts 1 and 3 in the user's
    // file in place of the applied 4 and 2.
    Step([this] {
        kvoPrefsDlgC* d = Dialog();
        ASSERT_NE(d, nullptr) << "Factory leaves the dialog open";
        // The installed factory file: inches with three decimals.
        EXPECT_EQ(prefs->m_units->m_unitType, 1);
        EXPECT_EQ(prefs->m_units->m_decimalDigits, 3);
        Click(kvoIdOK);
    });
    Step([&] {
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_EQ(ParsedByPython("Units.UnitType Units.DisplayDecimalDigits"),
                  "Units.UnitType=1 Units.DisplayDecimalDigits=3");
        const std::string length = shownLength();
        EXPECT_EQ(length.find("25.4"), std::string::npos) << "still millimetres: " << length;
    });
    EXPECT_EQ(Run(), 0);
}

// A background picked on the Colors page is what the drawing window erases with from OK on, and
// the window is drawn again in it.
TEST_F(PrefsApp, ABackgroundPickedOnTheColorsPageIsWhatTheDrawingWindowErasesWith) {
    script.waitForSteps = true;
    // Answers in place of the user when the colour picker is asked: true means a colour was
    // picked, and three zero components make it black. The lambda captures nothing, so it can be
    // passed as a plain function.
    SYS_SetColorPickerResponder([](const char*, const unsigned short*, unsigned short* picked) {
        picked[0] = picked[1] = picked[2] = 0;
        return true;
    });
    OpenPreferences();
    // Filled in by the next step and used again after OK, so that both look at the same window.
    short id = -1;
    Step([&] {
        kvoPrefsDlgC* d = Dialog();
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->Pages()->SetCurItem("Colors"), 1);
        id = CurrentId();
        ASSERT_NE(SYS_WindowOfId(id), nullptr);
        // Components run from 0 to 65535, so this is full white. Starting from the opposite of the
        // picked black makes the change certain to show.
        EXPECT_EQ(SYS_WindowOfId(id)->backColor[0], 65535);
        Click(kvoColorPrefsPage::kBackground);
    });
    // A step of its own, so that the click on the background and the picker's answer are dealt
    // with before OK is pressed.
    Step([&] { Click(kvoIdOK); });
    Step([&] {
        // The responder is shared by the whole process; taking it out keeps it from answering in a
        // later test.
        SYS_SetColorPickerResponder(nullptr);
        EXPECT_EQ(Dialog(), nullptr);
        // The preference packs 8 bits a component while the window holds 16 bits for each; black
        // is zero in both forms.
        EXPECT_EQ(prefs->m_color->m_background, RGB8(0, 0, 0));
        SysWindow* w = SYS_WindowOfId(id);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->backColor[0], 0);
        EXPECT_EQ(w->backColor[1], 0);
        EXPECT_EQ(w->backColor[2], 0);
    });
    EXPECT_EQ(Run(), 0);
}

// Sets four controls of the Filing page and follows them into the preferences in memory and into
// the user's file, where a flag is written as TRUE.
TEST_F(PrefsApp, TheFilingPageSetsAutoSaveAndTheListSize) {
    script.waitForSteps = true;
    OpenPreferences();
    Step([this] {
        kvoPrefsDlgC* d = Dialog();
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->Pages()->SetCurItem("Filing"), 1);
        auto* autoSave = dynamic_cast<kvoCheckBtnControl*>(d->FindCtl(kvoFilePrefsPage::kAutoSave));
        ASSERT_NE(autoSave, nullptr);
        // Auto save has to be off at first, or the TRUE found later would prove nothing about the
        // check box.
        EXPECT_FALSE(autoSave->IsChecked());
        autoSave->SetChecked(1);
        d->SetControlText(kvoFilePrefsPage::kCommands, "3");
        // Above the limit on purpose: 25 is taken without an error and comes out as 10, in memory
        // and in the file.
        d->SetControlText(kvoFilePrefsPage::kTmpFiles, "25");
        auto* list = dynamic_cast<kvoDropDownControl*>(d->FindCtl(kvoFilePrefsPage::kMaxFiles));
        ASSERT_NE(list, nullptr);
        // Here the entry is chosen by number, not by its text as on the Units page; entry 8 is
        // stored as a list size of 8.
        ASSERT_EQ(list->SetCurItem(8u), 1);
        Click(kvoIdOK);
    });
    Step([this] {
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_EQ(prefs->m_filing->m_autoSave, 1);
        EXPECT_EQ(prefs->m_filing->m_autoSaveCommands, 3u);
        EXPECT_EQ(prefs->m_filing->m_maxTmpFiles, 10) << "at most ten numbered backups";
        EXPECT_EQ(prefs->m_filing->m_menuMaxFiles, 8u);
        EXPECT_EQ(ParsedByPython("Filing.AutoSave Filing.AutoSaveCommands Filing.MaxTmpFiles "
                                 "Filing.MenuMaxFiles"),
                  "Filing.AutoSave=TRUE Filing.AutoSaveCommands=3 Filing.MaxTmpFiles=10 "
                  "Filing.MenuMaxFiles=8");
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(PrefsApp, TheFilingPageSaysWhereBackupsGo) {
    script.waitForSteps = true;
    OpenPreferences();
    Step([this] {
        kvoPrefsDlgC* d = Dialog();
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->Pages()->SetCurItem("Filing"), 1);
        char folder[512] = {};
        ASSERT_NE(d->FindCtl(kvoFilePrefsPage::kBackupFolder), nullptr);
        d->GetControlText(kvoFilePrefsPage::kBackupFolder, folder, sizeof folder);
        // The text ends in a slash, and it is the same folder that AutoSaveApp looks in for its
        // backups.
        EXPECT_EQ(std::string(folder), root + "user/Backup/");
        Click(kvoIdCancel);
    });
    EXPECT_EQ(Run(), 0);
}

// Turns sharing on and off for an open drawing and reads the file's permission bits from the disk
// after each change.
TEST_F(PrefsApp, NetFileSharingHoldsTheOpenDrawingsFilesReadOnlyAndGivesThemBack) {
    script.waitForSteps = true;
    const std::string path = root + "docs/Shared.vq3";
    Step([&] {
        ASSERT_EQ(NATIVE_SaveDrawing(path.c_str(), 2, 0), 1);
        // 0664 gives write permission to owner and group but not to others. Restoring a fixed
        // pattern such as 0644 or 0666 would therefore fail the last check; the bits must be the
        // ones found.
        ASSERT_EQ(chmod(path.c_str(), 0664), 0);
        // The drawing has to be open for its file to be held, so it is loaded and then checked to
        // be the current one.
        FILE_LoadCmdLineFile((root + "docs/").c_str(), "Shared.vq3", 0);
        ASSERT_EQ(std::string(prefs->m_filing->m_curFile.name), "Shared.vq3");
        prefs->m_filing->m_netFileSharing = 1;
        prefs->m_filing->SaveSettings();
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0222, 0u) << "held read-only while shared";
        prefs->m_filing->m_netFileSharing = 0;
        prefs->m_filing->SaveSettings();
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        // The mask drops the file type from the mode: 0100664 & 0777 is 0664.
        EXPECT_EQ(st.st_mode & 0777, 0664u) << "the write bits come back as they were";
    });
    EXPECT_EQ(Run(), 0);
}

// Finds palettes and drawing windows by walking the window slots. Nothing is cached, so a step
// after a restart gets the windows of that start and not pointers from the run before.
class LayoutApp : public PrefsApp {
protected:
    // Goes from the menu id to its palette and from there to the window showing it, by comparing
    // palette pointers over the slots. Gives -1 when there is no such palette or no window has it.
    // A slot may be empty, hence the test before it is used.
    static short SlotOf(short menuId) {
        PopUpClass* p = nullptr;
        if (!POPUP_GetPopup(menuId, &p) || !p) return -1;
        for (short s = 0; s < WINDOW_Count(); ++s)
            if (WINDOW_AtSlot(s) && POPUP_WindowPalette(WINDOW_AtSlot(s)) == p) return s;
        return -1;
    }
    static short ToolsSlot() { return SlotOf(kToolsMenu); }
    // A slot of -1 must not reach WINDOW_AtSlot, so it turns into null here; callers check for
    // null before they use the palette.
    static PopUpClass* Tools() {
        const short s = ToolsSlot();
        return s < 0 ? nullptr : POPUP_WindowPalette(WINDOW_AtSlot(s));
    }
    // First means the lowest slot, which need not be the current drawing. Null when no drawing is
    // open.
    static kvoWindowClass* FirstDrawingWindow() {
        for (short s = 0; s < WINDOW_Count(); ++s)
            if (WINDOW_AtSlot(s) && WINDOW_AtSlot(s)->kind == kWinDrawing) return WINDOW_AtSlot(s);
        return nullptr;
    }
};

// With "SavePalletPos" off, quitting keeps no layout and the palettes start where they always
// do; Save Now writes it all the same.
TEST_F(LayoutApp, WithoutSavePalletPosOnlySaveNowKeepsTheLayout) {
    // An output stream creates a file but not its folders, so these come first.
    std::filesystem::create_directories(root + "user/Environ");
    // The stream is a temporary, closed at the end of this statement, so the text is on the disk
    // before the application starts. Binary mode keeps the line ends as written.
    std::ofstream(UserFile(), std::ios::binary) << "[General]\r\nSavePalletPos=FALSE\r\n";
    script.waitForSteps = true;
    short x = 0, y = 0;
    Step([&] {
        ASSERT_NE(Tools(), nullptr);
        x = Tools()->GetX();
        y = Tools()->GetY();
        // Moves the palette away from its starting place; if quitting kept the layout, the next
        // start would show 300,200 instead of x,y.
        WINDOW_PositionPopup(ToolsSlot(), 300, 200, 1, 0);
    });
    EXPECT_EQ(Run(), 0);
    // Looks for the section's header in the raw text. A file that cannot be opened gives an empty
    // text and so counts as no layout kept.
    auto layoutKept = [this] {
        std::ifstream in(UserFile(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        return text.find("[PalletPositions]") != std::string::npos;
    };
    EXPECT_FALSE(layoutKept());

    Step([&] {
        ASSERT_NE(Tools(), nullptr);
        EXPECT_EQ(Tools()->GetX(), x);
        EXPECT_EQ(Tools()->GetY(), y);
        // The start put the palette back at x,y, so it is moved once more to give Save Now a place
        // worth writing.
        WINDOW_PositionPopup(ToolsSlot(), 300, 200, 1, 0);
    });
    OpenPreferences();
    Step([this] {
        kvoPrefsDlgC* d = Dialog();
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->Pages()->SetCurItem("General"), 1);
        Click(kvoGeneralPrefsPage::kSaveNow);
    });
    Step([&] {
        EXPECT_TRUE(layoutKept());
        // The layout is already in the file at this point, so Cancel does not take it back.
        Click(kvoIdCancel);
    });
    EXPECT_EQ(Run(), 0);
    // SavePalletPos is still off in this third run, yet the palette is at 300,200: a layout found
    // in the file is used at the start whatever the setting says about quitting.
    Step([] {
        ASSERT_NE(Tools(), nullptr);
        EXPECT_EQ(Tools()->GetX(), 300) << "the layout Save Now wrote";
        EXPECT_EQ(Tools()->GetY(), 200);
    });
    EXPECT_EQ(Run(), 0);
}

// Save Now also lets the modeless palettes keep whether they are open, for the next start.
TEST_F(LayoutApp, SaveNowKeepsWhichModelessPalettesAreOpen) {
    std::filesystem::create_directories(root + "user/Environ");
    std::ofstream(UserFile(), std::ios::binary) << "[General]\r\nSavePalletPos=FALSE\r\n";
    script.waitForSteps = true;
    // The palette has to be open before Save Now is pressed, since its open state is what gets
    // written.
    Step([] { DLG_SnapFilters(1); });
    OpenPreferences();
    Step([this] {
        kvoPrefsDlgC* d = Dialog();
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->Pages()->SetCurItem("General"), 1);
        Click(kvoGeneralPrefsPage::kSaveNow);
    });
    Step([this] {
        const IniFile dialogs(FILE_BuildIniFile(2, 1), false);
        // The fallback is false, so a missing file, section or key fails the check just as a
        // stored FALSE does.
        EXPECT_TRUE(dialogs.GetBool("SnapFiltersDlg", "DisplayAtStartup", false));
        Click(kvoIdCancel);
    });
    EXPECT_EQ(Run(), 0);
}

// The pen-colour palette's grid, place and visibility kept over a restart.
TEST_F(LayoutApp, AColourPalettesGridAndPlaceComeBack) {
    script.waitForSteps = true;
    Step([] {
        PopUpClass* pen = nullptr;
        ASSERT_TRUE(POPUP_GetPopup(kPenColorPalette, &pen));
        // Columns come before rows here, while the file has rows first: this call is kept as
        // BtnRowsCols=3,8 with BtnWdHt=20,18. The loop adds 24 items to fill the 8 by 3 cells.
        pen->SetGeometry2D(8, 3, 20, 18);
        for (int i = 0; i < 24; ++i)
            pen->AddItemDummy();
        WINDOW_PositionPopup(SlotOf(kPenColorPalette), 400, 300, 1, 0);
        ASSERT_TRUE(pen->IsShown());
    });
    EXPECT_EQ(Run(), 0);
    // Read between the two runs, so what the quit wrote is checked apart from what the next start
    // makes of it.
    EXPECT_EQ(ParsedByPython("PalletPositions.PenColor PenColor.BtnWdHt PenColor.BtnRowsCols "
                             "PenColor.Displayed FillColor.Displayed"),
              "PalletPositions.PenColor=400,300 PenColor.BtnWdHt=20,18 PenColor.BtnRowsCols=3,8 "
              "PenColor.Displayed=TRUE FillColor.Displayed=FALSE");

    Step([] {
        PopUpClass* pen = nullptr;
        ASSERT_TRUE(POPUP_GetPopup(kPenColorPalette, &pen));
        EXPECT_EQ(pen->GetNumRows(), 3);
        EXPECT_EQ(pen->GetNumCols(), 8);
        // The 24 items are rebuilt from the stored 3 rows of 8; without a stored grid the palette
        // would have 256.
        EXPECT_EQ(pen->GetNumItems(), 24);
        EXPECT_EQ(pen->GetButtonWidth(), 20);
        EXPECT_EQ(pen->GetButtonHeight(), 18);
        EXPECT_EQ(pen->GetX(), 400);
        EXPECT_EQ(pen->GetY(), 300);
        EXPECT_TRUE(pen->IsShown());
        PopUpClass* fill = nullptr;
        ASSERT_TRUE(POPUP_GetPopup(kFillColorPalette, &fill));
        EXPECT_FALSE(fill->IsShown());
        EXPECT_EQ(fill->GetNumItems(), 256) << "the hidden palette keeps its grid";
    });
    EXPECT_EQ(Run(), 0);
}

// A colour palette's grid that cannot be drawn leaves the palette as its creation made it.
TEST_F(LayoutApp, ADamagedColourPaletteGridIsLeftAlone) {
    script.waitForSteps = true;
    // In turn: no rows, a grid of nine million cells, two negatives whose product is a harmless
    // looking 1, a word, and a single number without its partner. Each one gets a start of the
    // application to itself.
    for (const char* grid : {"0,8", "3000,3000", "-1,-1", "three", "300"}) {
        SCOPED_TRACE(grid);
        std::filesystem::create_directories(root + "user/Environ");
        // Opening the file anew empties it, so nothing the previous pass wrote at its quit is
        // left. The position and button size stay the same from pass to pass; the grid is what
        // varies.
        std::ofstream(UserFile(), std::ios::binary)
            << "[PalletPositions]\r\nPenColor=400,300\r\n[PenColor]\r\nBtnWdHt=9,9\r\n"
            << "BtnRowsCols=" << grid << "\r\nDisplayed=FALSE\r\n";
        Step([] {
            PopUpClass* pen = nullptr;
            ASSERT_TRUE(POPUP_GetPopup(kPenColorPalette, &pen));
            // 256 items in 16 rows is the palette's own 16 by 16 grid.
            EXPECT_EQ(pen->GetNumItems(), 256);
            EXPECT_EQ(pen->GetNumRows(), 16);
        });
        EXPECT_EQ(Run(), 0);
    }
}

// A maximised or collapsed first drawing window is kept as "Maximized" or "Iconic" and comes
// back so.
TEST_F(LayoutApp, AMaximisedOrIconicDrawingWindowComesBackSo) {
    // One way of keeping the window: the word expected in the file, how to bring the window into
    // that state, and how to recognise it. The lambdas capture nothing, so plain function pointers
    // can hold them.
    struct Case {
        const char* value;
        void (*make)(kvoWindowClass*);
        bool (*is)(const kvoWindowClass*);
    } cases[] = {
        {"Maximized", [](kvoWindowClass* w) { w->Zoom(); },
         [](const kvoWindowClass* w) { return w->zoomState == 2; }},
        {"Iconic",
         [](kvoWindowClass* w) {
             w->collapseTop = 1;
             w->Collapse();
         },
         [](const kvoWindowClass* w) { return w->collapsed != 0; }},
    };
    script.waitForSteps = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Without this the Iconic pass would start with the maximised window kept by the pass
        // before. Removing a file that does not exist yet is no error.
        std::filesystem::remove(UserFile());
        Step([&] {
            kvoWindowClass* w = FirstDrawingWindow();
            ASSERT_NE(w, nullptr);
            // The window must not be in the state already, or finding it so later would prove
            // nothing.
            ASSERT_FALSE(c.is(w));
            c.make(w);
        });
        EXPECT_EQ(Run(), 0);
        EXPECT_EQ(ParsedByPython("PalletPositions.DrawWin"),
                  std::string("PalletPositions.DrawWin=") + c.value);
        Step([&] {
            kvoWindowClass* w = FirstDrawingWindow();
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(c.is(w));
        });
        EXPECT_EQ(Run(), 0);
    }
}

// Keeps a drawing window's place in one run, then closes every drawing in the next and expects
// File > New to use that place.
TEST_F(LayoutApp, ANewDrawingOpenedWithNoneCurrentTakesTheKeptPlace) {
    script.waitForSteps = true;
    short kept[4] = {};
    Step([&] {
        WINDOW_CurDrawWindow()->Resize(150, 120, 700, 560);
        // The window is asked for its actual rectangle instead of trusting the numbers given to
        // Resize; the same call reads it after the restart, so like is compared with like.
        SYS_getwininfo(CurrentId(), &kept[0], &kept[1], &kept[2], &kept[3], 0);
    });
    EXPECT_EQ(Run(), 0);

    Step([] {
        // Closes the current drawing over and over until none is left, so the new one has no open
        // window to take its place from.
        while (WINDOW_CountDrawings() > 0)
            WINDOW_Close(WINDOW_CurDrawWindow()->id);
        ASSERT_EQ(WINDOW_CurDrawWindow(), nullptr);
    });
    // File > New by its key: with no drawing the short menu bar stands.
    CommandKey('n');
    Step([&] {
        ASSERT_EQ(WINDOW_CountDrawings(), 1);
        short now[4] = {};
        SYS_getwininfo(CurrentId(), &now[0], &now[1], &now[2], &now[3], 0);
        // As vectors the four numbers are compared at once, and a failure prints them all.
        EXPECT_EQ(std::vector<short>(now, now + 4), std::vector<short>(kept, kept + 4));
    });
    EXPECT_EQ(Run(), 0);
}

// Three runs: the first moves a palette and the drawing window, the second finds them there and
// pushes the palette off the screen, the third finds it brought back and then restores the factory
// layout.
TEST_F(LayoutApp, PalettesComeBackWhereTheyWereKeptOnTheScreenAndRestorePalettesResets) {
    script.waitForSteps = true;
    std::string key;
    short drawing[4] = {}, again[4] = {};
    Step([&] {
        // A slot that exists also means that Tools() is not null, which the next line relies on.
        ASSERT_GE(ToolsSlot(), 0);
        key = Tools()->GetKeyName();
        WINDOW_PositionPopup(ToolsSlot(), 300, 200, 1, 0);
        WINDOW_CurDrawWindow()->Resize(150, 120, 700, 560);
        SYS_getwininfo(CurrentId(), &drawing[0], &drawing[1], &drawing[2], &drawing[3], 0);
    });
    EXPECT_EQ(Run(), 0);
    ASSERT_FALSE(key.empty());
    // The palette's internal name is the key, without what other readers take for delimiters.
    std::erase(key, ':');
    // The palette's place and its orientation are two entries, the second named by the same key
    // with Flip added.
    EXPECT_EQ(
        ParsedByPython(("PalletPositions." + key + " PalletPositions." + key + "Flip").c_str()),
        "PalletPositions." + key + "=300,200 PalletPositions." + key + "Flip=Vertical");

    Step([&] {
        SYS_getwininfo(CurrentId(), &again[0], &again[1], &again[2], &again[3], 0);
        EXPECT_EQ(std::vector<short>(again, again + 4), std::vector<short>(drawing, drawing + 4))
            << "the drawing window comes back where it was";
        ASSERT_NE(Tools(), nullptr);
        EXPECT_EQ(Tools()->GetX(), 300);
        EXPECT_EQ(Tools()->GetY(), 200);
        // A layout saved on a larger screen.
        WINDOW_PositionPopup(ToolsSlot(), 3000, 2000, 1, 0);
    });
    EXPECT_EQ(Run(), 0);

    Step([] {
        ASSERT_NE(Tools(), nullptr);
        kvoWindowClass* w = WINDOW_AtSlot(ToolsSlot());
        // The far edges are checked, not the position, so the palette lies wholly inside 1024 by
        // 768 although 3000,2000 was stored.
        EXPECT_LE(w->right, 1024) << "the palette is within reach";
        EXPECT_LE(w->bottom, 768);
        EXPECT_TRUE(Tools()->IsShown());
        // Shows the surface palette, so that the restore has something to hide and a Window item
        // to uncheck.
        instream_options(kWindowMenu, kSurfacesSlot);
        // Puts the mesh palette away from 100,100, or its return there could not be seen.
        WINDOW_PositionPopup(SlotOf(kMeshToolsMenu), 500, 400, 0, 0);
        ASSERT_TRUE(globals->InputWinIsVisible(kSurfacesSlot));
    });
    OpenPreferences();
    Step([this] {
        kvoPrefsDlgC* d = Dialog();
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->Pages()->SetCurItem("General"), 1);
        Click(kvoGeneralPrefsPage::kRestorePalettes);
    });
    // The dialog is still open and OK was not pressed: the palettes are restored by the button
    // itself.
    Step([this] {
        ASSERT_NE(Tools(), nullptr);
        EXPECT_EQ(Tools()->GetX(), 2);
        EXPECT_EQ(Tools()->GetY(), 76);
        EXPECT_TRUE(Tools()->IsShown());
        // The surface palette under the tools, the solids palette under that.
        const short surface = SlotOf(kSurfaceToolsMenu), solids = SlotOf(kSolidToolsMenu);
        ASSERT_GE(surface, 0);
        ASSERT_GE(solids, 0);
        EXPECT_EQ(POPUP_WindowPalette(WINDOW_AtSlot(surface))->GetX(), 2);
        // The places below the tools follow from the palettes' heights: with the tools ending at
        // 400, say, the surface palette starts at 415. The gap to the solids palette is 30, not
        // 15.
        EXPECT_EQ(WINDOW_AtSlot(surface)->top, WINDOW_AtSlot(ToolsSlot())->bottom + 15);
        EXPECT_EQ(POPUP_WindowPalette(WINDOW_AtSlot(solids))->GetX(), 2);
        EXPECT_EQ(WINDOW_AtSlot(solids)->top, WINDOW_AtSlot(surface)->bottom + 30);
        // Placed but not shown: the palette waits hidden in its spot under the tools.
        EXPECT_FALSE(POPUP_WindowPalette(WINDOW_AtSlot(surface))->IsShown());
        EXPECT_FALSE(globals->InputWinIsVisible(kSurfacesSlot)) << "its Window item is unchecked";
        EXPECT_TRUE(globals->InputWinIsVisible(kToolsSlot));
        // Every other palette waits hidden at the factory place.
        const short mesh = SlotOf(kMeshToolsMenu);
        ASSERT_GE(mesh, 0);
        EXPECT_EQ(POPUP_WindowPalette(WINDOW_AtSlot(mesh))->GetX(), 100);
        EXPECT_EQ(POPUP_WindowPalette(WINDOW_AtSlot(mesh))->GetY(), 100);
        EXPECT_FALSE(POPUP_WindowPalette(WINDOW_AtSlot(mesh))->IsShown());
        Click(kvoIdCancel);
    });
    EXPECT_EQ(Run(), 0);
}

// With ten stored entries and a menu of five, the File menu lists five, and quitting leaves the
// five in the user's file.
TEST_F(PrefsApp, QuittingKeepsTheMenusCountOfRecentFiles) {
    std::filesystem::create_directories(root + "user/Environ");
    {
        // The block closes the stream, so all ten entries are on the disk before Run starts the
        // application.
        std::ofstream user(UserFile(), std::ios::binary);
        user << "[Filing]\r\nMenuMaxFiles=5\r\n[RecentFiles]\r\n";
        for (int i = 1; i <= 10; ++i) {
            char line[96];
            // For i = 3 this gives FilePath03 with the docs folder and FileName03=f3.vq3. With i =
            // 10 the fixed text takes 38 characters and the final zero one more, which leaves 57
            // of the 96 for root.
            std::snprintf(line, sizeof line, "FilePath%02d=%sdocs/\r\nFileName%02d=f%d.vq3\r\n", i,
                          root.c_str(), i, i);
            user << line;
        }
    }
    Step([&] {
        EXPECT_EQ(prefs->m_filing->m_recentFiles.size(), 5u);
        // A menu id is the menu times 256 plus the item, and recent file n is item 23 + n: entry 5
        // is 33024 + 28 = 33052, entry 6 would be 33053.
        EXPECT_NE(menuBar->Menu()->FindItem(129 * 256 + 23 + 5), nullptr) << "entry 5 listed";
        EXPECT_EQ(menuBar->Menu()->FindItem(129 * 256 + 23 + 6), nullptr) << "no entry 6";
    });
    EXPECT_EQ(Run(), 0);
    std::string keys, want;
    // Builds the question and the expected answer side by side. The names f1 to f5 differ, so the
    // check also covers their order.
    for (int i = 1; i <= 5; ++i) {
        const std::string key = "RecentFiles.FileName0" + std::to_string(i);
        keys += " " + key;
        want += (want.empty() ? "" : " ") + key + "=f" + std::to_string(i) + ".vq3";
    }
    EXPECT_EQ(ParsedByPython(keys.c_str()), want);
    for (int i = 6; i <= 10; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "RecentFiles.FileName%02d", i);
        // configparser raises this error for a key missing from a section that does exist. The
        // text reaches us because the command sends python's error output along with its normal
        // one.
        EXPECT_NE(ParsedByPython(key).find("NoOptionError"), std::string::npos) << key;
    }
}

// Automatic backups in the running application, set up by the user's preferences file.
class AutoSaveApp : public PrefsApp {
protected:
    // The base goes first because root comes from it; the folder is made here so that Preferences
    // can write its file.
    void SetUp() override {
        PrefsApp::SetUp();
        std::filesystem::create_directories(root + "user/Environ");
    }
    // Replaces the whole file, so it has to be called before Run. The caller ends each line with
    // its own \r\n.
    void Preferences(const std::string& filing) const {
        std::ofstream(UserFile(), std::ios::binary) << "[Filing]\r\n" << filing;
    }
    // A new line put into the current drawing as a command of its own, as the line tool does.
    static void NewLine(double y) {
        auto* line = new LineClass(Pt3D(0, y, 0), Pt3D(1, y, 0));
        // The undo list makes the insertion one command: opened here, told that undoing means
        // removing the line, then closed. Each call counts as one change towards the backup,
        // unlike a bare Insert.
        undo->InitList("New", 1);
        thelist->Insert(line);
        line->Regen();
        line->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
        line->DrawAllWindows(kDrawNormal);
    }
    std::string BackupFolder() const { return root + "user/Backup/"; }
    // The backups written so far, by name.
    std::vector<std::string> Backups() const {
        std::vector<std::string> names;
        // With an error code a missing folder gives an empty listing instead of an exception, as
        // it must before the first backup.
        std::error_code ec;
        for (auto const& e : std::filesystem::directory_iterator(BackupFolder(), ec))
            names.push_back(e.path().filename().string());
        // A directory is listed in no fixed order; sorting lets the tests compare the whole list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // The current drawing's name up to its first '.'.
    static std::string CutName() {
        // Bracket.vq3 gives Bracket. With no dot, find returns npos and the whole name stays.
        std::string name = prefs->m_filing->m_curFile.name;
        return name.substr(0, name.find('.'));
    }
};

// Counts to the limit of three within one step, so the backup has to be written by the third
// change itself and not by some later event.
TEST_F(AutoSaveApp, TheThirdChangeWritesABackupThatReopensWhileTheDrawingStaysUnsaved) {
    Preferences("AutoSave=TRUE\r\nAutoSaveCommands=3\r\n");
    script.waitForSteps = true;
    std::string name, backup;
    Step([&] {
        name = prefs->m_filing->m_curFile.name;
        NewLine(0);
        NewLine(1);
        EXPECT_TRUE(Backups().empty());
        NewLine(2);
        // Taken while the drawing is still the current one; after Reopen the name would be the
        // backup's.
        backup = CutName() + ".bk0.vq3";
        EXPECT_EQ(Backups(), std::vector<std::string>{backup});
        EXPECT_EQ(prefs->m_filing->m_commandCount, 0);
        EXPECT_EQ(WINDOW_fileChangedState, 1) << "a backup is no save";
        EXPECT_EQ(std::string(prefs->m_filing->m_curFile.name), name);
        EXPECT_TRUE(prefs->m_filing->m_recentFiles.empty()) << "backups are no recent files";
    });
    Step([&] {
        Reopen(BackupFolder() + backup, 2);
        EXPECT_EQ(Entities(), 3);
    });
    EXPECT_EQ(Run(), 0);
}

// Ctrl+Z takes its change back: of two changes one is left, so two more give the backup.
TEST_F(AutoSaveApp, AnUndoneChangeNeedsTwoMoreBeforeTheThirdChangesBackup) {
    Preferences("AutoSave=TRUE\r\nAutoSaveCommands=3\r\n");
    script.waitForSteps = true;
    Step([&] {
        NewLine(0);
        NewLine(1);
        EXPECT_EQ(prefs->m_filing->m_commandCount, 2);
    });
    CommandKey('z');
    Step([&] {
        // An undone line stays in the list with its deleted flag set, so the live ones are counted
        // instead of the elements.
        long live = 0;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            live += e->Data() && !e->Data()->m_flags.deleted ? 1 : 0;
        EXPECT_EQ(live, 1) << "the second line was taken back";
        EXPECT_EQ(prefs->m_filing->m_commandCount, 1);
        EXPECT_EQ(WINDOW_fileChangedState, 1) << "the drawing still differs from its file";
        // The undo brought the count from 2 to 1, so this change makes it 2, one short of the
        // limit.
        NewLine(2);
        EXPECT_TRUE(Backups().empty()) << "two counted changes";
        // The third counted change, though the fourth line drawn: it writes the backup and sets
        // the count back to 0.
        NewLine(3);
        EXPECT_EQ(Backups(), std::vector<std::string>{CutName() + ".bk0.vq3"});
        EXPECT_EQ(prefs->m_filing->m_commandCount, 0);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Runs on a clock moved by hand, so the minute passes without waiting and the tick on which the
// backup falls due is known.
TEST_F(AutoSaveApp, AMinuteAfterTheFirstChangeGivesABackupButNotDuringARead) {
    Preferences("AutoSave=TRUE\r\nAutoSaveMinutes=1\r\n");
    script.waitForSteps = true;
    // Stands in for a read in progress. It has to last over several steps, so it is held out here
    // and not inside one lambda.
    std::unique_ptr<AutoSaveDisable> reading;
    // The clock is stopped as the application starts, before the first change, so that change is
    // made at tick 10000 and its backup is due at 13600.
    onStarted = [] { SYS_UseManualClock(10000); };
    Step([] { NewLine(0); });
    // Now 13599, one tick before the backup is due.
    Step([] { SYS_AdvanceManualClock(3599); });
    Step([&] {
        EXPECT_TRUE(Backups().empty()) << "due only after 3600 ticks";
        // The hold is taken before the clock reaches 13600; the other way round the backup could
        // be written first.
        reading = std::make_unique<AutoSaveDisable>();
        SYS_AdvanceManualClock(1);
    });
    Step([&] { SYS_AdvanceManualClock(5); });
    Step([&] {
        EXPECT_TRUE(Backups().empty()) << "a backup during a read";
        // The hold ends at 13605 and the clock moves on to 13606. The time has long run out, so
        // the backup need not wait another minute.
        reading.reset();
        SYS_AdvanceManualClock(1);
    });
    Step([&] { SYS_AdvanceManualClock(1); });
    Step([&] {
        EXPECT_EQ(Backups(), std::vector<std::string>{CutName() + ".bk0.vq3"})
            << "the backup waited for the read to end";
        EXPECT_EQ(prefs->m_filing->m_commandCount, 0);
        SYS_UseSystemClock();
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
    // Set back once more outside the steps, in case the last one was not reached; the manual clock
    // would otherwise stay on for later tests.
    SYS_UseSystemClock();
}

// Two open drawings count their changes apart from each other, and their equal names must not make
// one backup replace the other.
TEST_F(AutoSaveApp, TwoDrawingsOfTheSameNameInTwoFoldersGetTwoBackups) {
    Preferences("AutoSave=TRUE\r\nAutoSaveCommands=2\r\n");
    script.waitForSteps = true;
    for (const char* folder : {"a", "b"})
        std::filesystem::create_directories(root + "docs/" + folder);
    Step([&] {
        for (const char* folder : {"a", "b"})
            ASSERT_EQ(NATIVE_SaveDrawing((root + "docs/" + folder + "/Bracket.vq3").c_str(), 2, 0),
                      1);
        FILE_LoadCmdLineFile((root + "docs/a/").c_str(), "Bracket.vq3", 0);
        NewLine(0);
        // The first drawing stays at one change while the second makes two and reaches the limit.
        // A count shared by both would have come due one line earlier and been back at 1 after the
        // last.
        FILE_LoadCmdLineFile((root + "docs/b/").c_str(), "Bracket.vq3", 0);
        NewLine(0);
        NewLine(1);
        EXPECT_EQ(Backups(), std::vector<std::string>{"Bracket.bk0.vq3"});
    });
    Step([&] {
        // Back to the first drawing, whose second change writes its own backup.
        for (short s = 0; s < WINDOW_Count(); ++s)
            if (auto* w = dynamic_cast<kvoDrawWindowClass*>(WINDOW_AtSlot(s));
                w && std::string(w->file.path) == root + "docs/a/")
                w->UpdateGlobalPtrs(1);
        ASSERT_EQ(std::string(prefs->m_filing->m_curFile.path), root + "docs/a/");
        // This drawing's second change. Bracket.bk0.vq3 belongs to the other folder's drawing, so
        // its own backup gets -2 in the name and the next number, 1.
        NewLine(1);
        // The name with -2 sorts first because '-' comes before '.' in ASCII.
        EXPECT_EQ(Backups(), (std::vector<std::string>{"Bracket-2.bk1.vq3", "Bracket.bk0.vq3"}));
        // The changed mark is set for the current drawing, so each drawing is made current before
        // its mark is cleared.
        for (short s = 0; s < WINDOW_Count(); ++s)
            if (auto* w = dynamic_cast<kvoDrawWindowClass*>(WINDOW_AtSlot(s))) {
                w->UpdateGlobalPtrs(1);
                WINDOW_SetFileChanged(0);
            }
    });
    EXPECT_EQ(Run(), 0);
}

// A large drawing backed up over the backup of a small one, the backup killed at moments spread
// over its length: the backup's name always holds one of the two drawings whole.
TEST_F(AutoSaveApp, ABackupKilledMidWriteLeavesThePreviousOneWhole) {
    // A backup after every change and one number to use: each new backup goes to .bk0 and so over
    // the one before.
    Preferences("AutoSave=TRUE\r\nAutoSaveCommands=1\r\nMaxTmpFiles=1\r\n");
    script.waitForSteps = true;
    Step([&] {
        NewLine(0);
        const std::string path = BackupFolder() + CutName() + ".bk0.vq3";
        ASSERT_TRUE(std::filesystem::exists(path));
        const auto small = std::filesystem::file_size(path);
        // Put in without an undo list, so these lines are not counted and start no backup here.
        // With the first line they make 20000, far larger than the small backup.
        for (int i = 1; i < 20000; ++i)
            thelist->Insert(new LineClass(Pt3D(0, i, 0), Pt3D(1, i, 0)));
        for (int kill = 0; kill < 8; ++kill) {
            SCOPED_TRACE(kill);
            const pid_t child = fork();
            // The child is a copy of the application with the large drawing in memory, and it
            // writes the backup. _exit ends it without running the exit handlers or flushing
            // buffers it shares in copy with the parent.
            if (child == 0) _exit(prefs->m_filing->CheckAutoSave() == 1 ? 0 : 1);
            // A failed fork gives -1, and kill with -1 would signal every process the user may
            // signal, so the test has to stop before that.
            ASSERT_GT(child, 0);
            // The waits run from 0 to 35 ms in steps of 5. The loop variable hides the function of
            // the same name, hence the :: below.
            std::this_thread::sleep_for(std::chrono::milliseconds(5 * kill));
            ::kill(child, SIGKILL);
            int status = 0;
            // Once this returns the child is gone, so nothing writes to the file while its size is
            // read. It works the same when the child had finished before the signal.
            waitpid(child, &status, 0);
            std::error_code ec;
            const auto size = std::filesystem::file_size(path, ec);
            ASSERT_FALSE(ec) << "the backup's name lost its file";
            // The small size means the old backup still holds the name, so the next pass waits
            // longer. Any other size has to be the whole new drawing: a part of it would fail the
            // count of 20000.
            if (size == small) continue;
            // A complete new backup reads back whole.
            Reopen(path, 2);
            EXPECT_EQ(Entities(), 20000);
            WINDOW_SetFileChanged(0);
            WINDOW_CloseWindow(CurrentId());
            break;
        }
        const auto end = std::filesystem::file_size(path);
        // None of the eight children got as far as replacing the backup, so the first one must
        // still open with its single line.
        if (end == small) {
            Reopen(path, 2);
            EXPECT_EQ(Entities(), 1);
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
