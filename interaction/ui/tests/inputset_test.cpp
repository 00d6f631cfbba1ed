// Input sets on a dialog of labels and number edits, with the picked points given by the sets'
// picker: the values each set writes, the set types, binding checks and the modal
// loop moving from set to set.
#include "foundation/system/sys_beep.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/inputset.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "model/geometry/v3view.h"
#include "model/preferences/prefs.h"

#include <deque>
#include <string>
#include <vector>

namespace {

// Labels 11..16 with number edits 21..26, a plain edit 30 and an indicator text 40.
class PickDlg : public kvoDialog {
public:
    // Labels 11 to 16 and number edits 21 to 26 pair up by row, so an edit's id is its label's
    // plus 10. Rows are 25 apart: label 11 and edit 21 sit at y 10, label 16 and edit 26 at y 135.
    explicit PickDlg(unsigned flags = 0)
        : kvoDialog(kvoIdDialog, "", kvoRect(50, 50, 450, 350), flags, 0, "Pick") {
        for (unsigned i = 0; i < 6; ++i) {
            const short y = static_cast<short>(10 + 25 * i);
            AddControl(new kvoTextControl(this, 11 + i, 0, "L", kvoRect(10, y, 40, y + 16)));
            AddControl(new kvoFloatControl(this, 21 + i, 0, 0.0, kvoRect(50, y, 150, y + 21)));
        }
        AddControl(new kvoEditControl(this, 30, 0, "", kvoRect(200, 10, 300, 31)));
        AddControl(new kvoTextControl(this, 40, 0, "Point", kvoRect(200, 40, 300, 56)));
    }
    // Gives -999 when the dialog has no control with this id, so a wrong id does not read as a
    // plausible zero. The cast is unchecked, so pass only the ids of number edits, 21 to 26.
    double Value(unsigned id) {
        double v = -999;
        if (auto* f = static_cast<kvoFloatControl*>(FindCtl(id))) f->GetText(v);
        return v;
    }
};

class InputSets : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Preferences are made only when none exist yet, and ownPrefs remembers it so that
        // TearDown deletes just what was made here.
        ownPrefs = !prefs;
        if (ownPrefs) prefs = new UserPrefs();
        savedUnit = prefs->m_units->m_unitType;
        // Hands out queued points in order, up to the count asked for, and writes back how many it
        // gave. With two asked for and one queued it gives one and returns 1; with an empty queue
        // it gives none and returns 0, which the sets take as an interrupted pick.
        INPUTSET_PickerSlot() = [this](long* count, Pt3D* out) -> short {
            long n = 0;
            while (n < *count && !points.empty()) {
                out[n++] = points.front();
                points.pop_front();
            }
            *count = n;
            return n > 0;
        };
    }
    void TearDown() override {
        // The picker captures this fixture, or a test's locals, so it must not outlive the test.
        INPUTSET_PickerSlot() = nullptr;
        // The unit is written through prefs, so it has to be put back before prefs may be deleted.
        prefs->m_units->m_unitType = savedUnit;
        if (ownPrefs) {
            delete prefs;
            prefs = nullptr;
        }
        DialogTest::TearDown();
    }
    std::deque<Pt3D> points;
    bool ownPrefs = false;
    short savedUnit = 1;
};

TEST_F(InputSets, AnXYZSetShowsThePointInTheDisplayUnit) {
    PickDlg dlg;
    kvoInputSetXYZ xyz(&dlg, 1, 0, 11, 21, 12, 22, 13, 23);
    EXPECT_EQ(xyz.GetType(), 1);
    prefs->m_units->m_unitType = 4; // millimetres
    points = {Pt3D(1, 2, 0)};
    EXPECT_EQ(xyz.GetInputData(), 1);
    // The picked point is in inches and the edit shows millimetres: 1 becomes 25.4 and 2 becomes
    // 50.8.
    EXPECT_NEAR(dlg.Value(21), 25.4, 1e-9);
    EXPECT_NEAR(dlg.Value(22), 50.8, 1e-9);
    EXPECT_NEAR(dlg.Value(23), 0, 1e-9);
    Pt3D read;
    // Reading the set back gives what the edits show, 50.8, not the 2 that was picked.
    EXPECT_EQ(xyz.GetXYZ(read), 1);
    EXPECT_NEAR(read.y, 50.8, 1e-9);

    // An interrupted pick changes nothing.
    EXPECT_EQ(xyz.GetInputData(), 0);
    EXPECT_NEAR(dlg.Value(21), 25.4, 1e-9);
}

TEST_F(InputSets, ALengthSetShowsTheDistanceAndDeltasAndTurnsIntoDeltas) {
    PickDlg dlg;
    kvoInputSetLength len(&dlg, 1, 0, 11, 21, 12, 22, 13, 23, 14, 24);
    // The deltas are 3, 4 and 0, so the length is the root of 9 + 16, which is 5.
    points = {Pt3D(0, 0, 0), Pt3D(3, 4, 0)};
    EXPECT_EQ(len.GetInputData(), 1);
    EXPECT_DOUBLE_EQ(dlg.Value(21), 5);
    EXPECT_DOUBLE_EQ(dlg.Value(22), 3);
    EXPECT_DOUBLE_EQ(dlg.Value(23), 4);
    EXPECT_DOUBLE_EQ(dlg.Value(24), 0);
    EXPECT_EQ(len.GetType(), 2);
    EXPECT_EQ(len.ActivateControl(12u), 1);
    EXPECT_EQ(len.GetType(), 3) << "the dx label makes it a delta set";
    EXPECT_EQ(len.ActivateControl(11u), 1);
    EXPECT_EQ(len.GetType(), 2);
    EXPECT_EQ(len.ActivateControl(30u), 0) << "not one of its controls";
    // Edit 25 is on the dialog too and of the same kind as 24, but the set was not given its id.
    EXPECT_TRUE(len.UsesControl(dlg.FindCtl(24)));
    EXPECT_FALSE(len.UsesControl(dlg.FindCtl(25)));
}

TEST_F(InputSets, AnglesAndDirectionsFromPickedPoints) {
    PickDlg dlg;
    kvoInputSetAngle angle(&dlg, 1, 0, 11, 21, 12, 22, nullptr);
    points = {Pt3D(1, 1, 0), Pt3D(1, 1, 0)};
    EXPECT_EQ(angle.GetInputData(), 1);
    EXPECT_NEAR(dlg.Value(21), 360 - V3_2PtAngle(Pt3D(0, 0, 0), Pt3D(1, 1, 0)), 1e-9)
        << "the same point twice measures from the origin";
    EXPECT_GT(dlg.Value(21), 0);

    kvoInputSetAngle3Pt three(&dlg, 1, 0, 13, 23, 14, 24);
    // The second point is the vertex: its arms to the other two lie along x and y, a right angle.
    // With either other point as vertex the angle would be 45 degrees. The two edits hold the
    // angle and its rest to 360, and the test accepts them either way round.
    points = {Pt3D(1, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 1, 0)};
    EXPECT_EQ(three.GetInputData(), 1);
    const double a = dlg.Value(23);
    EXPECT_NEAR(a + dlg.Value(24), 360, 1e-9);
    EXPECT_TRUE(std::abs(a - 90) < 1e-9 || std::abs(a - 270) < 1e-9) << a;
    // The first arm now has no length, so there is no angle to compute.
    points = {Pt3D(5, 5, 0), Pt3D(5, 5, 0), Pt3D(0, 1, 0)};
    EXPECT_EQ(three.GetInputData(), 1) << "coincident points still end the pick";
    EXPECT_DOUBLE_EQ(dlg.Value(23), a) << "and write nothing";

    // The points differ by (3, 4), which divided by its length 5 gives 0.6 and 0.8. The closing
    // zero ids leave the set without a z label and edit.
    kvoInputSetVector vec(&dlg, 1, 0, 15, 25, 16, 26, 0, 0);
    points = {Pt3D(1, 1, 0), Pt3D(4, 5, 0)};
    EXPECT_EQ(vec.GetInputData(), 1);
    EXPECT_DOUBLE_EQ(dlg.Value(25), 0.6);
    EXPECT_DOUBLE_EQ(dlg.Value(26), 0.8);
    double z = 7;
    EXPECT_EQ(vec.GetVector(nullptr, nullptr, &z), 0) << "no z edit bound";
    EXPECT_EQ(z, 7);
}

TEST_F(InputSets, OnlyNumberEditsAreBound) {
    PickDlg dlg;
    const long beeps = SYS_BeepCount();
    // Control 30 is a plain edit, so the x pair is left without an edit while the y pair still
    // binds. Control 40 is the indicator, which gets its star during construction.
    kvoInputSetXYZ xyz(&dlg, 1, 40, 11, 30, 12, 22, 13, 23);
    EXPECT_EQ(SYS_BeepCount(), beeps + 2);
    EXPECT_EQ(xyz.xPair.editControl, nullptr);
    EXPECT_NE(xyz.yPair.editControl, nullptr);
    char text[64] = {};
    dlg.FindCtl(40)->GetText(text, sizeof text);
    EXPECT_STREQ(text, "Point*");
    xyz.SetIndicatorControl(40);
    dlg.FindCtl(40)->GetText(text, sizeof text);
    EXPECT_STREQ(text, "Point*") << "one mark only";
}

TEST_F(InputSets, AModalDialogPicksForEachSetInTurn) {
    PickDlg dlg(kvoFlagModal);
    kvoInputSetXYZ a(&dlg, 1, 0, 11, 21, 12, 22, 13, 23);
    // Only the length has a label and edit; the zero ids leave the deltas unbound.
    kvoInputSetLength b(&dlg, 1, 0, 14, 24, 0, 0, 0, 0, 0, 0);
    dlg.AddInputSet(&a, 0);
    dlg.AddInputSet(&b, 0);
    std::vector<std::string> order;
    int calls = 0;
    // Replaces the fixture's picker. Every point of one call carries that call's number as x, so a
    // value in an edit tells which call wrote it.
    INPUTSET_PickerSlot() = [&](long* count, Pt3D* out) -> short {
        order.push_back(dlg.GetActiveInputSet() == &a ? "A" : "B");
        ++calls;
        for (long i = 0; i < *count; ++i)
            out[i] = Pt3D(calls, 0, 0);
        // Ends the loop from inside the third pick. That pick is still written, which is why edit
        // 21 shows 3 and not the 1 of the first call.
        if (order.size() == 3) dlg.Terminate(1);
        return 1;
    };
    dlg.Manage();
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "A"}));
    EXPECT_DOUBLE_EQ(dlg.Value(21), 3);
    EXPECT_DOUBLE_EQ(dlg.Value(24), 0) << "both of B's points came in one call";
}

} // namespace
