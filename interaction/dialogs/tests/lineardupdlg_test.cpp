// The Linear Duplicate dialog: totals and steps read back per step and in inches, the negative
// row spacing, the counts that allow OK, the work-plane check, and the settings it keeps.
#include "foundation/inicache/iniutils.h"
#include "interaction/dialogs/lineardupdlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "model/entities/cplane.h"

#include <cmath>
#include <string>

namespace {

using D = kvoLinearDupDlgC;

class LinearDupDlg : public DialogTest {
protected:
    // The settings are purged before the test as well as after, because a saved value takes
    // precedence over what a test passes to the constructor. The responder answers each message
    // box with 1 and keeps its text, so a test can count the refusals.
    void SetUp() override {
        DialogTest::SetUp();
        Purge();
        DLG_MessageBoxResponderSlot() = [this](const char* text, const char*, short) {
            messages.push_back(text ? text : "");
            return short(1);
        };
    }
    void TearDown() override {
        Purge();
        DialogTest::TearDown();
    }
    // The throwaway dialog exists only to ask for the path of its settings file, which keeps the
    // tests on the file the dialog itself uses.
    static void Purge() {
        D d(1, Pt3D(), 1, Pt3D(), 0, 0, kvoFlagModal);
        IniFile ini(d.QueryIniFolderFile(nullptr, 0), true);
        ini.PurgeSection("Linear Duplicate");
    }
    static IniFile Ini() {
        D d(1, Pt3D(), 1, Pt3D(), 0, 0, kvoFlagModal);
        return IniFile(d.QueryIniFolderFile(nullptr, 0), true);
    }
    static void Send(kvoDialog& d, unsigned id, kvoEvent&& e) {
        kvoDialog::SysDispatchEvent(&d, id, e);
    }
    // The saved settings and defaults are expected in the fields after this event, so the tests
    // send it before they read or type anything.
    static void Show(kvoDialog& d) { Send(d, kvoIdDialog, kvoEventDlg(257)); }
    // Setting the text is not enough to pass for typing: the mark of a text set by code is
    // cleared, and then the edit event is sent so that the dialog reacts to the new value.
    static void Type(kvoDialog& d, unsigned id, const char* text) {
        kvoControl* c = d.FindCtl(id);
        c->SetText(text);
        c->ClrAPISetText();
        Send(d, id, kvoEventEdit(0x800, c));
    }
    static void Radio(kvoDialog& d, unsigned id) {
        Send(d, id, kvoEventRadioBtn(0x700, d.FindCtl(id)));
    }
    static void OK(kvoDialog& d) { Send(d, kvoIdOK, kvoEventPushBtn(0x500, d.FindCtl(kvoIdOK))); }
    static bool Has(IniFile const& ini, const char* key) {
        char buf[128] = {};
        ini.GetStr("Linear Duplicate", key, "", buf, sizeof buf);
        return buf[0] != 0;
    }
    static bool Enabled(kvoDialog& d, unsigned id) {
        const ControlClass* c = SYS_ControlRecord(d.FindCtl(id)->GetSysObj());
        return c && c->nativeActive;
    }
    // Starts from a value no test expects, so a failed read can't pass for a zero.
    static double Value(kvoDialog& d, unsigned id) {
        double v = -999;
        d.GetControlText(id, &v);
        return v;
    }
    static void ExpectNear(Pt3D const& a, Pt3D const& b) {
        EXPECT_NEAR(a.x, b.x, 1e-9);
        EXPECT_NEAR(a.y, b.y, 1e-9);
        EXPECT_NEAR(a.z, b.z, 1e-9);
    }
    std::vector<std::string> messages;
};

TEST_F(LinearDupDlg, AColumnTotalIsReadAsStepsAndShownAsTheTotalAgain) {
    {
        // The caller passes 2 by 2, but the dialog opens with its defaults of 5 columns and 3
        // rows. The steps of 1 are shown as totals over the gaps: 1 * 4 is 4 for the columns and 1
        // * 2 is 2 for the rows.
        D d(2, Pt3D(1, 0, 0), 2, Pt3D(0, 1, 0), 0, 0, kvoFlagModal);
        Show(d);
        EXPECT_EQ(d.numCols, 5u) << "the default count replaces the caller's";
        EXPECT_DOUBLE_EQ(Value(d, D::kColX), 4) << "the caller's step times the four gaps";
        EXPECT_DOUBLE_EQ(Value(d, D::kRowSpacing), 2) << "three rows, two gaps";
        // Typed as a total, 8 over the four gaps between five columns makes a step of 2.
        Type(d, D::kColX, "8");
        OK(d);
        ASSERT_EQ(d.IsDone(), 1);
        ExpectNear(d.deltaCol, Pt3D(2, 0, 0));
        EXPECT_EQ(d.numCols, 5u);
    }
    IniFile ini = Ini();
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(ini.GetDFLOAT3("Linear Duplicate", "DeltaCol", &x, &y, &z));
    // The file holds the step, 2, and not the typed total of 8; the total is worked out again when
    // the dialog is shown.
    EXPECT_DOUBLE_EQ(x, 2);
    for (const char* key :
         {"NumCols", "ColOffsetAsTotal", "NumRows", "DeltaRow", "RowSpaceAsTotal", "RowSpaceIsNeg"})
        EXPECT_TRUE(Has(ini, key)) << key;
    // The caller passes a zero step and one column, so the 8 below can only come from the saved
    // values: step 2 times four gaps.
    D again(1, Pt3D(), 1, Pt3D(), 0, 0, kvoFlagModal);
    Show(again);
    EXPECT_DOUBLE_EQ(Value(again, D::kColX), 8);
}

TEST_F(LinearDupDlg, ANegativeRowSpacingReversesTheStepAndComesBackNegative) {
    {
        D d(1, Pt3D(1, 0, 0), 1, Pt3D(0, 1, 0), 0, 0, kvoFlagModal);
        Show(d);
        // Switches the row field from total to step, so -3 is taken as it stands and not divided
        // by the two gaps of three rows.
        Radio(d, D::kRowStep);
        Type(d, D::kRowSpacing, "-3");
        OK(d);
        ASSERT_EQ(d.IsDone(), 1);
        ExpectNear(d.deltaRow, Pt3D(0, -3, 0));
    }
    // The saved step (0, -3, 0) can't tell a negative spacing from a downward direction, so the
    // sign is kept on its own. On reopening it is taken out of the direction, which shows Y as 3,
    // and put back on the spacing, which shows -3.
    EXPECT_TRUE(Ini().GetBool("Linear Duplicate", "RowSpaceIsNeg", false));
    D again(1, Pt3D(), 1, Pt3D(), 0, 0, kvoFlagModal);
    Show(again);
    EXPECT_DOUBLE_EQ(Value(again, D::kRowSpacing), -3);
    EXPECT_NEAR(Value(again, D::kRowDirY), 3, 1e-9) << "the direction the picks gave";
}

TEST_F(LinearDupDlg, CountsDecideOKAndWhichOffsetsCount) {
    // OK needs both counts to be at least 1 and one of them above 1. Each side's offsets follow
    // their own count alone: with "0" by "5" the row fields stay on although OK is off, and text
    // that is no number acts like 0.
    struct Case {
        const char *cols, *rows;
        bool ok, colsOn, rowsOn;
    } cases[] = {
        {"1", "1", false, false, false}, {"3", "1", true, true, false},
        {"1", "4", true, false, true},   {"0", "5", false, false, true},
        {"x", "5", false, false, true},  {"3", "2", true, true, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.cols) + " by " + c.rows);
        D d(1, Pt3D(1, 0, 0), 1, Pt3D(0, 1, 0), 0, 0, kvoFlagModal);
        Show(d);
        EXPECT_TRUE(Enabled(d, D::kColX) && Enabled(d, D::kRowSpacing)) << "all on at opening";
        Type(d, D::kColCount, c.cols);
        Type(d, D::kRowCount, c.rows);
        EXPECT_EQ(Enabled(d, kvoIdOK), c.ok);
        EXPECT_EQ(d._ParamsOK(), c.ok);
        EXPECT_EQ(Enabled(d, D::kColX), c.colsOn);
        EXPECT_EQ(Enabled(d, D::kColTotal), c.colsOn);
        EXPECT_EQ(Enabled(d, D::kRowSpacing), c.rowsOn);
        EXPECT_EQ(Enabled(d, D::kRowStep), c.rowsOn);
    }
}

TEST_F(LinearDupDlg, TheColumnStepMustLieInTheWorkPlane) {
    // A step counts as in the plane when it has no part along the normal. The zero step passes,
    // and so does a tiny one along X, while (1, 0, 0.1) fails although most of it lies in the
    // plane.
    struct Case {
        Pt3D step;
        bool in;
    } cases[] = {
        {{2, 0, 0}, true},  {{0, -5, 0}, true},   {{1, 1, 0}, true},  {{0, 0, 0}, true},
        {{0, 0, 3}, false}, {{1, 0, 0.1}, false}, {{0, 1, 1}, false}, {{1e-9, 0, 0}, true},
    };
    for (Case const& c : cases)
        EXPECT_EQ(DUP_InWorkPlane(c.step, Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)), c.in)
            << c.step.x << "," << c.step.y << "," << c.step.z;
    // Tilted: the plane of x = z.
    const double h = std::sqrt(0.5);
    // The normal is (-h, 0, h), so (1, 0, 1) gives -h + h = 0 and lies in the plane, while (1, 0,
    // 0) gives -h and does not.
    EXPECT_TRUE(DUP_InWorkPlane(Pt3D(1, 0, 1), Pt3D(h, 0, h), Pt3D(0, 1, 0), Pt3D(-h, 0, h)));
    EXPECT_FALSE(DUP_InWorkPlane(Pt3D(1, 0, 0), Pt3D(h, 0, h), Pt3D(0, 1, 0), Pt3D(-h, 0, h)));

    D d(1, Pt3D(1, 0, 0), 1, Pt3D(0, 1, 0), 0, 0, kvoFlagModal);
    Show(d);
    // The field holds a total, so 1 over four gaps lifts each column by 0.25, which is enough to
    // leave the plane.
    Type(d, D::kColZ, "1");
    OK(d);
    EXPECT_EQ(d.IsDone(), 0) << "the dialog stays open";
    ASSERT_EQ(messages.size(), 1u);
    // The check comes before the settings are saved, so a refused OK leaves the file as it was.
    EXPECT_FALSE(Has(Ini(), "NumCols")) << "nothing written";
    Type(d, D::kColZ, "0");
    OK(d);
    EXPECT_EQ(d.IsDone(), 1) << "a later OK reads the fields again";
}

TEST_F(LinearDupDlg, NoRowDirectionRunsTheRowsAlongTheWorkPlanesY) {
    // One row saved as a total: the step shown is zero, so the direction is lost.
    {
        // The block ends this object's life before the dialog below opens the same file.
        IniFile ini = Ini();
        ini.PutUINT32("Linear Duplicate", "NumRows", 1);
        ini.PutBool("Linear Duplicate", "RowSpaceAsTotal", true);
        ini.PutDFLOAT3("Linear Duplicate", "DeltaRow", 0, 4, 0);
        // A count of 0 was never the dialog's: it reads as one column.
        ini.PutUINT32("Linear Duplicate", "NumCols", 0);
        ini.PutDFLOAT3("Linear Duplicate", "DeltaCol", 1, 0, 0);
    }
    // The dialog takes its axes from the global cp, which is pointed at a local plane and has to
    // be put back before that plane goes out of scope.
    CPClass* saved = cp;
    CPClass plane;
    const double h = std::sqrt(0.5);
    // Only the axes are changed in the copied block, so the plane's other data keep their
    // defaults. X and Y are turned by 45 degrees about Z; with h at about 0.707 they stay of unit
    // length.
    CPClass::Block b = plane.SaveData();
    b.data.curXAxis = Pt3D(h, h, 0);
    b.data.curYAxis = Pt3D(-h, h, 0);
    b.data.curNormal = Pt3D(0, 0, 1);
    plane.CopyData(b);
    cp = &plane;
    D d(1, Pt3D(), 1, Pt3D(), 0, 0, kvoFlagModal);
    Show(d);
    EXPECT_EQ(d.numCols, 1u);
    EXPECT_DOUBLE_EQ(Value(d, D::kColX), 0) << "one column has no gaps to total";
    // One row has no gaps, so the saved step of 4 is shown as a total of 0 and its direction can't
    // be recovered from the fields.
    EXPECT_DOUBLE_EQ(Value(d, D::kRowDirY), 0);
    Type(d, D::kRowCount, "3");
    // Step mode again, so 2 is the distance between neighbouring rows and not the total over two
    // gaps.
    Radio(d, D::kRowStep);
    Type(d, D::kRowSpacing, "2");
    OK(d);
    // Restored before the assertion, which would leave the test on failure with cp pointing at a
    // dead local.
    cp = saved;
    ASSERT_EQ(d.IsDone(), 1);
    // With no direction to go by, the rows follow the plane's Y axis (-h, h, 0) and not the
    // world's: 2 times that is about (-1.414, 1.414, 0).
    ExpectNear(d.deltaRow, Pt3D(-2 * h, 2 * h, 0));
}

} // namespace
