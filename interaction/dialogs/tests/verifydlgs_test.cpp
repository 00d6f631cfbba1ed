// The measure result dialogs: given and measured distances, the three-point angle, the area
// texts and the coordinates, written back only where they were changed.

#include "foundation/units/units.h"
#include "interaction/dialogs/massprop2ddlg.h"
#include "interaction/dialogs/tests/inquiry_fixture.h"
#include "interaction/dialogs/verifydlgs.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/inputset.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_filedialogs.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

class MeasureDlgs : public InquiryTest {
protected:
    void SetUp() override {
        InquiryTest::SetUp();
        savedUnit = prefs->m_units->m_unitType;
        prefs->m_units->m_unitType = 1; // inches
    }
    void TearDown() override {
        DLG_MeasureResponderSlot() = nullptr;
        INPUTSET_PickerSlot() = nullptr;
        prefs->m_units->m_unitType = savedUnit;
        InquiryTest::TearDown();
    }
    static double Value(kvoDialog& d, unsigned id) {
        double v = -999;
        d.GetControlText(id, &v);
        return v;
    }
    static std::string Text(kvoDialog& d, unsigned id) {
        char buf[128] = {};
        d.GetControlText(id, buf, sizeof buf);
        return buf;
    }
    static void Type(kvoDialog& d, unsigned id, const char* text) {
        kvoControl* c = d.FindCtl(id);
        c->SetText(text);
        c->ClrAPISetText();
        Send(d, id, kvoEventEdit(0x800, c));
    }
    static void Press(kvoDialog& d, unsigned id) {
        Send(d, id, kvoEventPushBtn(0x500, d.FindCtl(id)));
    }
    static bool Enabled(kvoDialog& d, unsigned id) {
        const ControlClass* c = SYS_ControlRecord(d.FindCtl(id)->GetSysObj());
        return c && c->nativeActive;
    }
    // The picker gives these points, then ends the dialog it picks for.
    void PickThenEnd(kvoDialog& d, std::deque<Pt3D> points) {
        picks = std::move(points);
        INPUTSET_PickerSlot() = [this, &d](long* count, Pt3D* out) -> short {
            if (picks.size() < size_t(*count)) {
                d.Terminate(0);
                return 0;
            }
            for (long i = 0; i < *count; ++i) {
                out[i] = picks.front();
                picks.pop_front();
            }
            return 1;
        };
    }
    std::deque<Pt3D> picks;
    short savedUnit = 1;
};

TEST_F(MeasureDlgs, GivenDistancesAreShownAndOkAnswersOne) {
    EXPECT_EQ(DLG_DistanceDeltas(nullptr), 0);
    double values[4] = {5, 3, 4, 0};
    double seen[4] = {};
    DLG_MeasureResponderSlot() = [&](kvoDialog& d) {
        const unsigned ids[4] = {kvoDistanceDeltasDlgC::kDistance, kvoDistanceDeltasDlgC::kDX,
                                 kvoDistanceDeltasDlgC::kDY, kvoDistanceDeltasDlgC::kDZ};
        for (int i = 0; i < 4; ++i)
            seen[i] = Value(d, ids[i]);
        EXPECT_EQ(d.GetUserValue(), 1u);
        EXPECT_EQ(d.FindInputSet(kvoDistanceDeltasDlgC::kDistance), nullptr)
            << "given values measure nothing";
        return short(1);
    };
    EXPECT_EQ(DLG_DistanceDeltas(values), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(seen[i], values[i]) << i;
}

TEST_F(MeasureDlgs, TheMeasuringDistanceShowsZerosUntilTwoPointsArePicked) {
    kvoDistanceDeltasDlgC d(nullptr, 0, kvoFlagModal);
    Send(d, kvoIdDialog, kvoEventDlg(257));
    EXPECT_EQ(Value(d, kvoDistanceDeltasDlgC::kDistance), 0);
    ASSERT_NE(d.FindInputSet(kvoDistanceDeltasDlgC::kDX), nullptr);
    PickThenEnd(d, {Pt3D(1, 1, 0), Pt3D(4, 5, 0)});
    d.Manage();
    EXPECT_NEAR(Value(d, kvoDistanceDeltasDlgC::kDistance), 5, 1e-9);
    EXPECT_NEAR(Value(d, kvoDistanceDeltasDlgC::kDX), 3, 1e-9);
    EXPECT_NEAR(Value(d, kvoDistanceDeltasDlgC::kDY), 4, 1e-9);
    EXPECT_NEAR(Value(d, kvoDistanceDeltasDlgC::kDZ), 0, 1e-9);
}

TEST_F(MeasureDlgs, ThreePickedPointsGiveTheAngleAndItsRestToThreeSixty) {
    struct Case {
        const char* name;
        Pt3D a, vertex, b;
        double angle; // field 105; 0 when the picks change nothing
    } cases[] = {
        {"right angle", {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, 90},
        {"the other way round", {0, 1, 0}, {0, 0, 0}, {1, 0, 0}, 270},
        {"two points coincide", {0, 0, 0}, {0, 0, 0}, {0, 1, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kvoVerify3PtAngleDlgC d(0, kvoFlagModal);
        PickThenEnd(d, {c.a, c.vertex, c.b});
        d.Manage();
        const double angle = Value(d, kvoVerify3PtAngleDlgC::kAngle);
        const double other = Value(d, kvoVerify3PtAngleDlgC::kOther);
        EXPECT_NEAR(angle, c.angle, 1e-9);
        if (c.angle)
            EXPECT_NEAR(angle + other, 360, 1e-9);
        else
            EXPECT_EQ(other, 0);
    }
}

TEST_F(MeasureDlgs, TheAreaDialogNamesUnknownItemsAndUnits) {
    const double values[3] = {1.25, 2, 0.5};
    EXPECT_EQ(DLG_VerifyArea("Circle", "in2", "ft2", "yd2", nullptr), 0);
    struct Case {
        const char* name;
        const char* unit;
        std::string shownName, shownUnit;
    } cases[] = {
        {"Circle", "in2", "Circle", "in2"},
        {nullptr, nullptr, "* unknown *", "???"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownName);
        std::string name, unit, value;
        DLG_MeasureResponderSlot() = [&](kvoDialog& d) {
            name = Text(d, kvoVerifyAreaDlgC::kName);
            unit = Text(d, kvoVerifyAreaDlgC::kUnit1);
            value = Text(d, kvoVerifyAreaDlgC::kValue1);
            return short(1);
        };
        EXPECT_EQ(DLG_VerifyArea(c.name, c.unit, "ft2", "yd2", values), 1);
        EXPECT_EQ(name, c.shownName);
        EXPECT_EQ(unit, c.shownUnit);
        EXPECT_NE(value.find("1.25"), std::string::npos) << value;
    }
}

TEST_F(MeasureDlgs, TheAreaDialogShowsSmallAreasInEveryUnitNotAsZero) {
    // A circle of 10 mm: 78.54 mm², 0.785 cm² (the preference's places), 0.00007854 m².
    const double values[3] = {78.539816, 0.78539816, 0.000078539816};
    std::string shown[3];
    DLG_MeasureResponderSlot() = [&](kvoDialog& d) {
        for (unsigned i = 0; i < 3; ++i)
            shown[i] = Text(d, kvoVerifyAreaDlgC::kValue1 + i);
        return short(1);
    };
    EXPECT_EQ(DLG_VerifyArea("Circle", "mm2", "cm2", "m2", values), 1);
    const char* expected[3] = {"78.54", "0.785", "0.00007854"};
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_NE(shown[i].find(expected[i]), std::string::npos) << shown[i];
}

TEST_F(MeasureDlgs, OkWritesOnlyTheCoordinatesTheUserChanged) {
    struct Case {
        const char* name;
        short unit;
        const char* x;
        const char* y;
        bool ok; // OK pressed, else Cancel
        Pt3D after;
        short changed;
        bool okEnabled;
    } cases[] = {
        {"no edits", 1, nullptr, nullptr, true, {0.1, 0.2, 0.3}, 0, true},
        {"Y only", 1, nullptr, "7", true, {0.1, 7, 0.3}, 1, true},
        {"Y in millimetres", 4, nullptr, "25.4", true, {0.1, 1, 0.3}, 1, true},
        {"cancelled after edits", 1, "5", "7", false, {0.1, 0.2, 0.3}, 0, true},
        {"bad X then a good Y", 1, "abc", "7", true, {0.1, 7, 0.3}, 1, true},
        {"bad X last", 1, "abc", nullptr, true, {0.1, 0.2, 0.3}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs->m_units->m_unitType = c.unit;
        Pt3D p(0.1, 0.2, 0.3);
        const Pt3D before = p;
        kvoVerifyXYZDlgC d(p, nullptr, 0, kvoFlagModal);
        Send(d, 200, kvoEventDlg(257));
        if (c.x) Type(d, kvoVerifyXYZDlgC::kX, c.x);
        if (c.x && !c.y) {
            EXPECT_FALSE(Enabled(d, kvoIdOK)) << "a text that is not a number";
        }
        if (c.y) Type(d, kvoVerifyXYZDlgC::kY, c.y);
        EXPECT_EQ(Enabled(d, kvoIdOK), c.okEnabled);
        Press(d, c.ok ? kvoIdOK : kvoIdCancel);
        EXPECT_EQ(d.Result(), c.ok ? 1 : 0);
        EXPECT_EQ(d.XYZChanged(), c.changed);
        EXPECT_NEAR(p.y, c.after.y, 1e-12);
        // Unchanged coordinates keep their exact bits.
        EXPECT_EQ(std::memcmp(&p.x, &before.x, sizeof p.x), 0);
        EXPECT_EQ(std::memcmp(&p.z, &before.z, sizeof p.z), 0);
        if (!c.changed) {
            EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0);
        }
    }
}

// The developer screen dump builds each dialog with the value and style 0, takes its picture
// and destroys it: nothing of it may wait for the dialog to be run.
TEST_F(MeasureDlgs, EachBuildsAndGoesWithoutBeingRun) {
    Pt3D point(1, 2, 3);
    const Pt3D kept = point;
    double values[13] = {};
    char unit[] = "in";
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    {
        kvoDistanceDeltasDlgC distance("", 0, 0);
        kvoVerify3PtAngleDlgC angle(0, 0);
        kvoVerifyAreaDlgC area(0, 0);
        kvoVerifyXYZDlgC xyz(point, "", 0, 0);
        kvoMassProp2DDlgC planar(&line, values, unit, 0, 0);
        for (kvoDialog* d :
             std::initializer_list<kvoDialog*>{&distance, &angle, &area, &xyz, &planar})
            EXPECT_FALSE(d->IsManaged());
    }
    EXPECT_EQ(point.x, kept.x);
    EXPECT_EQ(point.y, kept.y);
    EXPECT_EQ(point.z, kept.z);
    EXPECT_EQ(undo->UndoCount(), 0);
}

TEST_F(MeasureDlgs, TheFrameTakesTheCallersCaption) {
    Pt3D p;
    kvoVerifyXYZDlgC named(p, "Line", 0, kvoFlagModal);
    EXPECT_EQ(Text(named, kvoVerifyXYZDlgC::kFrame), "Line*") << "marked as the pick's indicator";
    ASSERT_NE(named.FindInputSet(kvoVerifyXYZDlgC::kY), nullptr) << "a picked point fills it";
}

// The planar properties dialog over values as the Verify command hands them in.
class PlanarDlg : public MeasureDlgs {
protected:
    void SetUp() override {
        MeasureDlgs::SetUp();
        DLG_MessageBoxResponderSlot() = [this](const char* m, const char*, short) {
            boxes.push_back(m ? m : "");
            return short(1);
        };
        thelist->Insert(&entity_);
    }
    void TearDown() override {
        thelist->Remove(&entity_);
        SYS_FileDialogResponder() = SysFileDialogResponder{};
        DLG_MessageBoxResponderSlot() = nullptr;
        MeasureDlgs::TearDown();
    }
    static void Check(kvoDialog& d, unsigned id) {
        static_cast<kvoCheckBtnControl*>(d.FindCtl(id))->SetChecked(1);
    }
    // A unit circle about (2, 3, 0) in inches: area, centroid, moments, x and y axes, perimeter.
    double values[13] = {M_PI, 2, 3, 0, M_PI / 4, M_PI / 4, 1, 0, 0, 0, 1, 0, 2 * M_PI};
    char unit[8] = "in";
    PointClass entity_{Pt3D(0, 0, 0)};
    std::vector<std::string> boxes;
};

TEST_F(PlanarDlg, ShowsTheValuesWithTheUnitAndItsPowers) {
    kvoMassProp2DDlgC d(&entity_, values, unit, 0, kvoFlagModal);
    Send(d, kvoIdDialog, kvoEventDlg(257));
    EXPECT_NEAR(Value(d, 104), 3.14159, 1e-3) << "area, at the preferred precision";
    EXPECT_NEAR(Value(d, 102), 6.28319, 1e-3) << "perimeter";
    EXPECT_NEAR(Value(d, 108), 3, 1e-9) << "centroid y";
    EXPECT_EQ(Text(d, 103), "in");
    EXPECT_EQ(Text(d, 105), "in^2");
    EXPECT_EQ(Text(d, 113), "in^4");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PlanarDlg, MissingValuesAreToldAndCloseAsCancelled) {
    kvoMassProp2DDlgC d(&entity_, nullptr, unit, 0, kvoFlagModal);
    Send(d, kvoIdDialog, kvoEventDlg(257));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(d.Result(), 0);
}

TEST_F(PlanarDlg, OkMakesThePointAndAxisLinesInOneUndoCommand) {
    struct Case {
        const char* name;
        bool point, axes, ok;
        short unitType;
        long entities;
        long commands;
    } cases[] = {
        {"both boxes", true, true, true, 1, 3, 1},
        {"neither box", false, false, true, 1, 0, 0},
        {"the point in millimetres", true, true, true, 4, 3, 1},
        {"cancelled", true, true, false, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs->m_units->m_unitType = c.unitType;
        double shown[13];
        std::copy(values, values + 13, shown);
        for (int i = 1; i <= 3; ++i)
            shown[i] = UNIT_ConvertTo(values[i], -1);
        const long before = undoList_.UndoCount();
        {
            kvoMassProp2DDlgC d(&entity_, shown, unit, 0, kvoFlagModal);
            Send(d, kvoIdDialog, kvoEventDlg(257));
            if (c.point) Check(d, kvoMassProp2DDlgC::kCentroid);
            if (c.axes) Check(d, kvoMassProp2DDlgC::kAxes);
            Press(d, c.ok ? kvoIdOK : kvoIdCancel);
            EXPECT_EQ(d.Result(), c.ok ? 1 : 0);
        }
        EXPECT_EQ(Count(ENT_POINT) - 1 + Count(ENT_LINE), c.entities);
        EXPECT_EQ(undoList_.UndoCount() - before, c.commands);
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            if (e == &entity_ || e->m_flags.deleted) continue;
            EXPECT_NEAR(e->m_pts[0].x, 2, 1e-9) << "at the centroid, in inches";
            EXPECT_NEAR(e->m_pts[0].y, 3, 1e-9);
            if (e->m_flags.type == ENT_LINE) {
                EXPECT_NEAR((e->m_pts[1] - e->m_pts[0]).length(), 1, 1e-12) << "one inch long";
            }
        }
        if (c.commands) UNDO_UndoCmd(0);
        EXPECT_EQ(Count(ENT_POINT) - 1 + Count(ENT_LINE), 0);
    }
}

TEST_F(PlanarDlg, TheReportHasItsEightLinesAndAnUnwritableOneIsTold) {
    const std::string report = DLGTEST_Folders().File("planar.log");
    std::string target = report;
    SYS_FileDialogResponder().saveFile = [&](short type, FileNameSpec* file) {
        EXPECT_EQ(type, 30);
        file->SetFullName(target.c_str());
        return short(1);
    };
    auto run = [&] {
        kvoMassProp2DDlgC d(&entity_, values, unit, 0, kvoFlagModal);
        Send(d, kvoIdDialog, kvoEventDlg(257));
        Check(d, kvoMassProp2DDlgC::kReport);
        Press(d, kvoIdOK);
        return d.Result();
    };
    EXPECT_EQ(run(), 1);
    std::ifstream in(report);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0].rfind("Properties for '", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], std::string(38, '-'));
    EXPECT_EQ(lines[2], "Perimeter    6.283185  in ");
    EXPECT_EQ(lines[3], "Area         3.141593  in^2 ");
    EXPECT_EQ(lines[4], "Centroid     2.000000  3.000000  0.000000 ");
    EXPECT_EQ(lines[5], "Pr. Moments  0.785398  0.785398 in^4");
    EXPECT_EQ(lines[7], "Pr. Y Axis   0.000000  1.000000  0.000000 ");
    EXPECT_TRUE(boxes.empty());

    target = DLGTEST_Folders().File("no-such-folder/planar.log");
    EXPECT_EQ(run(), 1) << "the dialog still closes as OK";
    EXPECT_EQ(boxes.size(), 1u) << "the user is told";
}

} // namespace
