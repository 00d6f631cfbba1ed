// The utility dialogs: the value prompts, the text size and weight dialog, the line pattern
// dialog, the movie options and the splash window with its settings and credit areas.

#include "foundation/inicache/iniutils.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/fontsizedlg.h"
#include "interaction/dialogs/inputstr.h"
#include "interaction/dialogs/linepatterndlg.h"
#include "interaction/dialogs/qtmovoptsdlg.h"
#include "interaction/dialogs/splashdlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "model/annotations/linefonts.h"
#include "model/filemgr/initable.h"
#include "model/preferences/prefs.h"
#include "platform/system/sys_launch.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Drives dialogs by handing events straight to the dispatcher, with no user or event loop
// involved. A test builds a dialog, calls Show, changes controls through Type, Pick or
// SetControlText, then ends it with Click and reads the result.
class UtilityDialogs : public DialogTest {
protected:
    // The rvalue reference lets callers pass a temporary event; inside, the named parameter is an
    // lvalue and can be handed on as such.
    static void Send(kvoDialog& d, unsigned id, kvoEvent&& e) {
        kvoDialog::SysDispatchEvent(&d, id, e);
    }
    static void Show(kvoDialog& d) { Send(d, kvoIdDialog, kvoEventDlg(257)); }
    static void Click(kvoDialog& d, unsigned id) {
        Send(d, id, kvoEventPushBtn(0x500, d.FindCtl(id)));
    }
    // Unlike a bare SetControlText, this also sends the edit event, so the dialog reacts to the
    // text at once. The mark for text set by the program is cleared before the event goes out. A
    // failed ASSERT here leaves only this helper; the calling test runs on.
    static void Type(kvoDialog& d, unsigned id, const char* text) {
        kvoControl* c = d.FindCtl(id);
        ASSERT_NE(c, nullptr) << id;
        c->SetText(text);
        c->ClrAPISetText();
        Send(d, id, kvoEventEdit(0x800, c));
    }
    static std::string Text(const kvoDialog& d, unsigned id) {
        char buf[256] = {};
        d.GetControlText(id, buf, sizeof buf);
        return buf;
    }
    // Selecting the item and sending the drop-down event are separate steps: the event is what
    // tells the dialog that the choice changed.
    static void Pick(kvoDialog& d, unsigned id, unsigned index) {
        auto* list = dynamic_cast<kvoBaseListControl*>(d.FindCtl(id));
        ASSERT_NE(list, nullptr);
        list->SetCurItem(index);
        Send(d, id, kvoEventDropDown(0xE00, list));
    }
    // Gives 0xFFFF when the control is missing or is not a list, so a comparison with a real index
    // then fails instead of crashing.
    static unsigned Current(kvoDialog& d, unsigned id) {
        auto* list = dynamic_cast<kvoBaseListControl*>(d.FindCtl(id));
        unsigned index = 0xFFFFu;
        char text[128] = {};
        if (list) list->GetCurItem(&index, text, sizeof text);
        return index;
    }
    // The dialogs remember choices in an ini file that outlasts each dialog, so a test that
    // expects defaults must purge the section first. The probe dialog is never shown; it serves
    // only to ask for the file's path.
    static void ForgetSection(const char* section) {
        char file[1024] = {};
        kvoDialog probe(kvoIdDialog, "", kvoRect(0, 0, 10, 10), 0, 0, "probe");
        IniFile ini(probe.QueryIniFolderFile(file, sizeof file), true);
        ini.PurgeSection(section);
    }
};

// ---- Value prompts

TEST_F(UtilityDialogs, TheIntegerPromptReadsALeadingNumberInTheShortRangeOnly) {
    struct Case {
        const char* text;
        short result, value;
    } cases[] = {
        {"12abc", 1, 12}, {"abc", 0, 7},    {"-32768", 1, -32768},          {"32767", 1, 32767},
        {"32768", 0, 7},  {"-32769", 0, 7}, {"99999999999999999999", 0, 7}, {" 42", 1, 42},
        {"", 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // 7 stands in for the caller's old value. A rejected text such as "32768", one past the
        // largest short, must return 0 and leave the 7 alone.
        short value = 7;
        EXPECT_EQ(DLG_ReadShort(c.text, value), c.result);
        EXPECT_EQ(value, c.value) << "out of range keeps the value, never wraps";
    }
}

TEST_F(UtilityDialogs, TheStringPromptShowsTheTextAndOkCopiesAtMostItsLength) {
    // The array holds 8 characters but the dialog is told 6, so the test shows that the passed
    // length is the limit: 5 characters and the terminating null, "a lon".
    char text[8] = "start";
    kvoInputStrDlgC d(nullptr, "Name it", text, 6, 0, kvoFlagModal);
    Show(d);
    EXPECT_EQ(Text(d, kvoInputStrDlgC::kGroup), "Name it");
    EXPECT_EQ(Text(d, kvoInputStrDlgC::kField), "start");
    d.SetControlText(kvoInputStrDlgC::kField, "a longer text");
    Click(d, kvoIdCancel);
    EXPECT_EQ(d.Result(), 0);
    EXPECT_STREQ(text, "start") << "Cancel copies nothing";
    // A dialog that has been ended is not reused; the OK path gets a fresh one on the same buffer,
    // which still holds "start".
    kvoInputStrDlgC again(nullptr, "Name it", text, 6, 0, kvoFlagModal);
    Show(again);
    again.SetControlText(kvoInputStrDlgC::kField, "a longer text");
    Click(again, kvoIdOK);
    EXPECT_EQ(again.Result(), 1);
    EXPECT_STREQ(text, "a lon") << "the buffer's length holds its end";
}

TEST_F(UtilityDialogs, ThePointPromptEvaluatesEachFieldAndKeepsTheOnesThatDoNot) {
    double x = 1, y = 2, z = 3;
    kvoInputXYZDlgC d("Where?", x, y, z, 0, kvoFlagModal);
    Show(d);
    double shown = 0;
    ASSERT_TRUE(d.GetControlText(kvoInputXYZDlgC::kY, &shown));
    EXPECT_DOUBLE_EQ(shown, 2);
    EXPECT_EQ(Text(d, kvoInputXYZDlgC::kPrompt), "Where?");
    // Each field is judged by itself: "1+1" makes x 2 and "4*2" makes z 8, while "oops(" cannot be
    // evaluated and leaves y at 2 without stopping OK.
    d.SetControlText(kvoInputXYZDlgC::kX, "1+1");
    d.SetControlText(kvoInputXYZDlgC::kY, "oops(");
    d.SetControlText(kvoInputXYZDlgC::kZ, "4*2");
    Click(d, kvoIdOK);
    EXPECT_EQ(d.Result(), 1);
    EXPECT_DOUBLE_EQ(x, 2);
    EXPECT_DOUBLE_EQ(y, 2) << "unreadable: kept";
    EXPECT_DOUBLE_EQ(z, 8);
    // x is now 2 from the first dialog, so the last check tells a kept value from the typed 100.
    kvoInputXYZDlgC cancelled("Where?", x, y, z, 0, kvoFlagModal);
    Show(cancelled);
    cancelled.SetControlText(kvoInputXYZDlgC::kX, "100");
    Click(cancelled, kvoIdCancel);
    EXPECT_EQ(cancelled.Result(), 0);
    EXPECT_DOUBLE_EQ(x, 2);
}

// ---- Text size and weight

TEST_F(UtilityDialogs, ATypedUnitWordPicksTheUnitAndOkGivesTheSignedSize) {
    // The sign of the result carries the unit: positive is points, negative is inches. "1 ft"
    // therefore gives -12 and "10 mm" gives -(10 / 25.4), about -0.394, while a bare "3" stays 3
    // points.
    struct Case {
        const char* typed;
        short unit;    // of the text afterwards
        double result; // the size OK gives
    } cases[] = {
        {"10 mm", 4, -(10 / 25.4)}, {"3 ce", 5, -(3 / 2.54)}, {"3", 10, 3}, {"2 in", 1, -2},
        {"1 ft", 2, -12},           {"3 xyz", 10, 3}, // the unit of the last chosen item: points
        {"5 MM", 4, -(5 / 25.4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Without this, the unit remembered by the case before would replace points as the
        // starting unit.
        ForgetSection("DefaultPenWeight");
        double size = 12;
        char unit[] = "in";
        kvoFontSizeDlgC d(&size, unit, 0, kvoFlagModal);
        Show(d);
        EXPECT_EQ(Text(d, kvoFontSizeDlgC::kSize), "12 pt");
        Type(d, kvoFontSizeDlgC::kSize, c.typed);
        EXPECT_EQ(d.TextUnit(), c.unit);
        // The list index and the unit code are different numbers: points are index 8 in the list
        // but code 10, hence the conversion before comparing.
        EXPECT_EQ(kvoFontSizeDlgC::IndexToUnit(int(Current(d, kvoFontSizeDlgC::kUnits))), c.unit);
        Click(d, kvoIdOK);
        EXPECT_EQ(d.Result(), 1);
        EXPECT_NEAR(size, c.result, 1e-6);
    }
}

TEST_F(UtilityDialogs, SwitchingUnitsKeepsTheExactSizeUntilTheUserTypes) {
    ForgetSection("DefaultPenWeight");
    double size = 12;
    char unit[] = "in";
    kvoFontSizeDlgC d(&size, unit, 0, kvoFlagModal);
    Show(d);
    Pick(d, kvoFontSizeDlgC::kUnits, 1); // inches
    EXPECT_EQ(Text(d, kvoFontSizeDlgC::kSize), "0.167 \"");
    // The field shows 12 / 72 inch rounded to 0.167, which read back would be 0.167 * 72 = 12.024
    // points. Switching units must therefore convert the stored size, not the shown text.
    for (unsigned i : {4u, 7u, 1u, 3u, 1u})
        Pick(d, kvoFontSizeDlgC::kUnits, i);
    EXPECT_DOUBLE_EQ(d.Inches(), 12.0 / 72) << "no rounding through the shown texts";
    Type(d, kvoFontSizeDlgC::kSize, "0.5 \"");
    // Typing replaces the stored size, so the switch now converts 0.5 * 72 = 36.
    Pick(d, kvoFontSizeDlgC::kUnits, 8); // points: the typed half inch is taken first
    EXPECT_EQ(Text(d, kvoFontSizeDlgC::kSize), "36 pt");
    Click(d, kvoIdOK);
    EXPECT_NEAR(size, 36, 1e-4);
    // The chosen unit is remembered for the next time.
    double next = 72;
    kvoFontSizeDlgC again(&next, unit, 0, kvoFlagModal);
    Show(again);
    EXPECT_EQ(Current(again, kvoFontSizeDlgC::kUnits), 8u);
    Pick(again, kvoFontSizeDlgC::kUnits, 1);
    Click(again, kvoIdOK);
    // The second dialog was closed in inches, so next has gone from 72 points to the signed inch
    // form. The third must read that back as 1 inch.
    kvoFontSizeDlgC third(&next, unit, 0, kvoFlagModal);
    Show(third);
    EXPECT_EQ(Current(third, kvoFontSizeDlgC::kUnits), 1u);
    EXPECT_EQ(Text(third, kvoFontSizeDlgC::kSize), "1 \"");
}

TEST_F(UtilityDialogs, TheSizeDialogReadsADecimalCommaAndClosesWithoutAUnitText) {
    ForgetSection("DefaultPenWeight");
    // The preferences must exist before prefs is dereferenced on the next line.
    PREFS_Init();
    prefs->m_local->m_commaAsDecimal = 1;
    double size = 12;
    char unit[] = "pt";
    {
        kvoFontSizeDlgC d(&size, unit, 0, kvoFlagModal);
        Show(d);
        Type(d, kvoFontSizeDlgC::kSize, "2,5 pt");
        Click(d, kvoIdOK);
        EXPECT_NEAR(size, 2.5, 1e-6);
    }
    // The preferences are shared by the whole process, so the comma setting is put back for the
    // tests that follow.
    prefs->m_local->m_commaAsDecimal = 0;
    // With a null unit text the dialog gives 0 without any button being clicked, and the
    // DLG_FontSize call reports 0 the same way.
    kvoFontSizeDlgC none(&size, nullptr, 0, kvoFlagModal);
    Show(none);
    EXPECT_EQ(none.Result(), 0);
    EXPECT_EQ(DLG_FontSize(&size, nullptr, "Size"), 0);
    EXPECT_NEAR(size, 2.5, 1e-6) << "nothing changed";
}

// ---- Line pattern

class LinePattern : public UtilityDialogs {
protected:
    // Rebuilds the table for each test. The order fixes the indexes used below: SOLID 0, DASHED 1,
    // CENTERLINE12 2 and HID 3.
    void SetUp() override {
        UtilityDialogs::SetUp();
        LFM_InitTable("", "SOLID");
        const double dash[2] = {0.5, -0.25};
        LFM_AddFont("DASHED", "__ __ __", 2, dash);
        LFM_AddFont("CENTERLINE12", "____ _ ____", 2, dash);
        LFM_AddFont("HID", "- - - -", 2, dash);
    }
};

TEST_F(LinePattern, RowsAlignTheDescriptionsAfterTheLongestName) {
    const std::vector<std::string> rows = DLG_LinePatternRows();
    ASSERT_EQ(rows.size(), 4u);
    // The longest name, CENTERLINE12, has 12 characters and one space follows it, so SOLID is
    // padded with 8 spaces to 13 and descriptions start at index 13.
    EXPECT_EQ(rows[0].substr(0, 13), "SOLID        ");
    EXPECT_EQ(rows[2], "CENTERLINE12 ____ _ ____");
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_NE(rows[i][13], ' ') << "descriptions start in column 14: " << rows[i];
}

TEST_F(LinePattern, TheScaleFieldAndSliderStayInStepWithinTheirLimits) {
    kvoLinePatternDlgC d(3, 2.5, 0, kvoFlagModal);
    Show(d);
    auto* list = dynamic_cast<kvoListControl*>(d.FindCtl(kvoLinePatternDlgC::kStyles));
    ASSERT_NE(list, nullptr);
    unsigned top = 99;
    list->GetTopItem(&top);
    EXPECT_EQ(Current(d, kvoLinePatternDlgC::kStyles), 3u);
    auto* slider = dynamic_cast<kvoSliderControl*>(d.FindCtl(kvoLinePatternDlgC::kSlider));
    ASSERT_NE(slider, nullptr);
    double v = 0;
    ASSERT_TRUE(d.GetControlText(kvoLinePatternDlgC::kScale, &v));
    EXPECT_DOUBLE_EQ(v, 2.5);
    // The cases run in order on one dialog: "nonsense(" expects 4 because "2*2" left it there. The
    // scale has a lower limit of 0.1, so "0.05" is raised, but 25 is accepted although the slider
    // stops at 10.
    struct Case {
        const char* typed;
        double scale, slider;
    } cases[] = {{"0.05", 0.1, 0.1}, {"25", 25, 10}, {"2*2", 4, 4}, {"nonsense(", 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(d, kvoLinePatternDlgC::kScale, c.typed);
        EXPECT_DOUBLE_EQ(d.Scale(), c.scale);
        ASSERT_TRUE(slider->GetValue(v));
        // The slider is compared only to within 0.11, whereas the scale must match exactly.
        EXPECT_NEAR(v, c.slider, 0.11);
    }
    EXPECT_EQ(Text(d, kvoLinePatternDlgC::kScale), "nonsense(") << "the field is not rewritten";
    // The slider's right end.
    kvoEventSlider moved(0x900, slider);
    // The dialog takes the scale from the value in the event; the slider control itself is not
    // moved here. This time the field is rewritten, replacing the unreadable text.
    moved.m_dValue = 10;
    Send(d, kvoLinePatternDlgC::kSlider, std::move(moved));
    EXPECT_DOUBLE_EQ(d.Scale(), 10);
    ASSERT_TRUE(d.GetControlText(kvoLinePatternDlgC::kScale, &v));
    EXPECT_DOUBLE_EQ(v, 10);
    Pick(d, kvoLinePatternDlgC::kStyles, 1);
    EXPECT_EQ(d.LineFont(), 1);
    Click(d, kvoIdOK);
    EXPECT_EQ(d.Result(), 1);
}

// ---- Movie options

TEST_F(UtilityDialogs, TheSavedCaptureModeChoosesTheButtonAndOkGivesWindowOrScreen) {
    // The constructor gets 200 in each case, so a saved "1" that turns the window button on shows
    // that the saved entry wins. OK gives only 1 or 3: the saved 7 turns neither button on and
    // still ends as 3.
    struct Case {
        const char* saved; // null: no entry
        short windowOn, screenOn;
        unsigned ok;
    } cases[] = {
        {nullptr, 0, 1, 3}, {"1", 1, 0, 1}, {"3", 0, 1, 3}, {"100", 0, 1, 3}, {"7", 0, 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved ? c.saved : "none");
        ForgetSection("QTMovieOpts");
        if (c.saved) {
            // This dialog is never shown; it only supplies the path of the ini file, so the entry
            // is in place before the dialog under test is built.
            kvoQTMovOptsDlgC probe(1, 0, kvoFlagModal);
            IniFile ini(probe.QueryIniFolderFile(nullptr, 0), true);
            ini.PutStr("QTMovieOpts", "CaptureMode", c.saved);
        }
        kvoQTMovOptsDlgC d(200, 0, kvoFlagModal);
        Show(d);
        auto radio = [&](unsigned id) {
            return dynamic_cast<kvoRadioBtnControl*>(d.FindCtl(id))->IsChecked();
        };
        EXPECT_EQ(radio(kvoQTMovOptsDlgC::kWindow), c.windowOn);
        EXPECT_EQ(radio(kvoQTMovOptsDlgC::kScreen), c.screenOn);
        Click(d, kvoIdOK);
        EXPECT_EQ(d.Result(), 1);
        EXPECT_EQ(d.CaptureMode(), c.ok);
    }
    kvoQTMovOptsDlgC cancelled(1, 0, kvoFlagModal);
    Show(cancelled);
    Click(cancelled, kvoIdCancel);
    EXPECT_EQ(cancelled.Result(), 0);
    kvoQTMovOptsDlgC d(3, 0, kvoFlagModal);
    Show(d);
    // The click is simulated by sending the radio event directly, and OK must then give 1 although
    // the dialog was built with 3.
    Send(d, kvoQTMovOptsDlgC::kWindow,
         kvoEventRadioBtn(0x700, d.FindCtl(kvoQTMovOptsDlgC::kWindow)));
    Click(d, kvoIdOK);
    EXPECT_EQ(d.CaptureMode(), 1u) << "the drawing window when its button is on";
}

// ---- Splash and About

struct RecordingLauncher : SysLauncher {
    std::vector<std::vector<std::string>> started;
    long Spawn(const std::vector<std::string>& argv) override {
        started.push_back(argv);
        return 4242;
    }
    bool Running(long) override { return false; }
};

TEST_F(UtilityDialogs, SplashSettingsFallBackToTheirDefaultsEntryByEntry) {
    // The defaults are 530x350, version position 8,297 and picture 4500. Each entry falls back
    // alone: a size of "0, -5" is refused while posVER=3,4 in the same file is still taken.
    struct Case {
        const char* name;
        const char* text; // null: no file
        short width, height, verX, verY;
        int32_t pict;
    } cases[] = {
        {"no file", nullptr, 530, 350, 8, 297, 4500},
        {"a larger picture", "[Settings]\nSplashPictWdHt=600, 400\n", 600, 400, 8, 297, 4500},
        {"sizes it cannot have", "[Settings]\nSplashPictWdHt=0, -5\nposVER=3,4\n", 530, 350, 3, 4,
         4500},
        {"words for numbers", "[Settings]\nSplashPictWdHt=wide, tall\nSplashPictId=big\n", 530, 350,
         8, 297, 4500},
        {"binary damage", "\x01\xff[Set\ntings]]]\n=\n==\nSplashPictId=-7\n", 530, 350, 8, 297,
         4500},
        {"a picture of its own", "[Settings]\nSplashPictId=4510\nposVER=10, 20\n", 530, 350, 10, 20,
         4510},
    };
    const std::string path = DLGTEST_Folders().File("splash-case.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the file of the case before, so the case with null text really finds none.
        std::remove(path.c_str());
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is read. Binary mode keeps the damaged bytes as they are.
        if (c.text) std::ofstream(path, std::ios::binary) << c.text;
        const SplashLook look = DLG_SplashReadLook(path);
        EXPECT_EQ(look.width, c.width);
        EXPECT_EQ(look.height, c.height);
        EXPECT_EQ(look.verX, c.verX);
        EXPECT_EQ(look.verY, c.verY);
        EXPECT_EQ(look.pictId, c.pict);
    }
    std::remove(path.c_str());
}

TEST_F(UtilityDialogs, TheAboutBoxIsTallerAndItsCreditAreasLie350Lower) {
    kvoSplashDlgC splash(0, 4);
    kvoSplashDlgC about(1, 5);
    kvoRect r;
    ASSERT_TRUE(splash.GetBounds(r, 0));
    EXPECT_EQ(r.right - r.left, 530);
    EXPECT_EQ(r.bottom - r.top, 387);
    ASSERT_TRUE(about.GetBounds(r, 0));
    EXPECT_EQ(r.bottom - r.top, 420);
    EXPECT_EQ(splash.FindCtl(kvoIdOK), nullptr) << "the splash has no buttons";
    ASSERT_NE(about.FindCtl(kvoIdOK), nullptr);
    // The points probe the edges, which belong to the areas: x 162 and y 387 still hit, 163 and
    // 388 miss. The point 200,100 lies in the picture, above the areas of the About box.
    struct Case {
        short x, y;
        const char* key; // null: no area
    } cases[] = {{10, 356, "Orvent"}, {162, 380, "Orvent"}, {0, 350, "ACIS"},
                 {302, 387, "DV"},    {412, 350, "DV"},     {450, 370, "OpenDWG"},
                 {200, 100, nullptr}, {302, 388, nullptr},  {163, 360, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        const int n = about.AreaAt(kvoPoint(c.x, c.y));
        if (!c.key) {
            EXPECT_EQ(n, -1);
        } else {
            // Must be fatal, because a negative index would otherwise be passed to Area on the
            // next line.
            ASSERT_GE(n, 0);
            EXPECT_STREQ(about.Area(n).key, c.key);
        }
    }
    EXPECT_EQ(splash.AreaAt(kvoPoint(350, 10)), 5) << "the splash's own areas are not moved";
    const std::string line = DLG_SplashVersionLine();
    // rfind with position 0 can match only at the start, so this is a prefix test; whatever
    // follows the prefix is left unchecked.
    EXPECT_EQ(line.rfind("Quillmark v4.0 Build(907) - Open CASCADE ", 0), 0u) << line;
}

TEST_F(UtilityDialogs, ShowPathsIsOfferedOnlyWhenAskedForAndSwapsThePictureForTheList) {
    const std::string path = DLG_SplashIniPath();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Looks at the native control's record, so it tells what is on screen rather than what the
    // dialog object believes.
    auto visible = [](kvoDialog& d, unsigned id) {
        const ControlClass* c = SYS_ControlRecord(d.FindCtl(id)->GetSysObj());
        return c && c->nativeVisible;
    };
    {
        std::remove(path.c_str());
        kvoSplashDlgC about(1, 5);
        Show(about);
        EXPECT_FALSE(visible(about, kvoSplashDlgC::kShowPaths)) << "absent: only OK";
    }
    // Written before the second dialog is built, so that it finds the entry. The folder was
    // created above because the stream does not create missing folders.
    std::ofstream(path, std::ios::binary) << "[Settings]\nShowPaths=TRUE\n";
    kvoSplashDlgC about(1, 5);
    Show(about);
    ASSERT_TRUE(visible(about, kvoSplashDlgC::kShowPaths));
    EXPECT_FALSE(visible(about, kvoSplashDlgC::kPaths));
    Click(about, kvoSplashDlgC::kShowPaths);
    EXPECT_TRUE(about.PathsShown());
    EXPECT_TRUE(visible(about, kvoSplashDlgC::kPaths));
    EXPECT_EQ(Text(about, kvoSplashDlgC::kShowPaths), "Hide Paths");
    // The button is a toggle whose label names the next action: "Hide Paths" while the list is up,
    // "Show Paths" once it is gone.
    Click(about, kvoSplashDlgC::kShowPaths);
    EXPECT_FALSE(visible(about, kvoSplashDlgC::kPaths));
    EXPECT_EQ(Text(about, kvoSplashDlgC::kShowPaths), "Show Paths");
    std::remove(path.c_str());
}

TEST_F(UtilityDialogs, TheStartUpSplashStaysUpUntilTornDown) {
    DLG_SplashTearDown(); // nothing to take down: nothing happens
    // The set-up call returns with the window still up, unlike a modal dialog, so the test can
    // inspect it through DLG_SplashWindow. After the tear-down that function must give null, which
    // the last refresh relies on.
    DLG_SplashSetUp(0);
    kvoSplashDlgC* splash = DLG_SplashWindow();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->IsManaged()) << "shown, and start-up goes on";
    EXPECT_EQ(splash->FindCtl(kvoIdOK), nullptr);
    DLG_SplashRefresh();
    DLG_SplashTearDown();
    EXPECT_EQ(DLG_SplashWindow(), nullptr);
    DLG_SplashRefresh(); // no window: nothing happens
}

TEST_F(UtilityDialogs, ACreditAreaOpensItsAddressAndAClickElsewhereClosesTheBox) {
    RecordingLauncher launcher;
    // The launcher lives on this test's stack, so it has to be taken out again before the test
    // returns.
    SYS_SetLauncher(&launcher);
    {
        // The inner block ends the life of this ini object before the About box is built and looks
        // up its addresses.
        IniFile prefsIni(FILE_BuildIniFile(2, 0), true);
        prefsIni.PutStr("Splash", "DV", "https://example.org/viewer");
        prefsIni.PutStr("Splash", "OpenDWG", "file:///etc/passwd");
    }
    kvoSplashDlgC about(1, 5);
    Show(about);
    kvoRect r;
    ASSERT_TRUE(about.GetBounds(r, 0));
    kvoPoint origin(0, 0);
    // Screen point 0,0 in client coordinates is the negated window position. Subtracting it turns
    // a client point into a screen point: for a window at 100,50 the origin is -100,-50, and
    // client 350,370 becomes 450,420.
    about.ScreenToClient(origin);
    auto release = [&](short x, short y) {
        kvoEvent up(2, 0, nullptr);
        up.m_pos = kvoPoint(short(x - origin.x), short(y - origin.y));
        up.m_metaFlags = kvoEvtButtonUp;
        up.m_fromSysObj = about.GetSysObj();
        Send(about, kvoIdDialog, std::move(up));
    };
    release(350, 370);
    ASSERT_EQ(launcher.started.size(), 1u);
    // The address is one separate argument, not part of a command line that would need quoting.
    EXPECT_EQ(launcher.started[0],
              (std::vector<std::string>{"xdg-open", "https://example.org/viewer"}));
    // This hits the OpenDWG area, whose address has the file scheme. The count staying at 1 shows
    // that it was refused.
    release(450, 370);
    EXPECT_EQ(launcher.started.size(), 1u) << "only web and mail addresses are opened";
    release(200, 100);
    EXPECT_EQ(about.Result(), 0);
    EXPECT_TRUE(about.IsDone()) << "a click away from the areas ends the box";
    SYS_SetLauncher(nullptr);
    IniFile prefsIni(FILE_BuildIniFile(2, 0), true);
    // Removes the addresses from the shared preferences file so that later tests do not see them.
    prefsIni.PurgeSection("Splash");
}

} // namespace
