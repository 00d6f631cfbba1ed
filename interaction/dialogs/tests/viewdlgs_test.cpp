// The view dialogs on a view list of their own: View Properties (unique names, the name rules,
// the three ways to give the eye, standard views), View Rotation Options, Perspective Distance
// and Define Work Plane.

#include "foundation/geometry/mat.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/testing/teststrings.h"
#include "interaction/dialogs/perspdistdlg.h"
#include "interaction/dialogs/viewpropsdlg.h"
#include "interaction/dialogs/viewrotdlg.h"
#include "interaction/dialogs/workplndlg.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/testing/dialog_events.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "model/globals/globals.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

void ExpectNear(Pt3D const& a, Pt3D const& b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class ViewDialogs : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        globals = &g;
        viewlist = &list;
        curview = curDrawView = nullptr;
        ViewServices s;
        s.drawLimits = [](short* l, short* t, short* r, short* b) {
            *l = 0;
            *t = 0;
            *r = 400;
            *b = 300;
            return true;
        };
        VIEW_SetServices(s);
        DLG_MessageBoxResponderSlot() = [this](const char* text, const char*, short) {
            boxes.push_back(text ? text : "");
            return short(1);
        };
    }
    void TearDown() override {
        VIEW_SetServices(ViewServices());
        viewlist = nullptr;
        curview = curDrawView = nullptr;
        globals = nullptr;
        DialogTest::TearDown();
    }
    static ViewClass* User(const char* name, Pt3D eye = Pt3D(0, -10, 10)) {
        return VIEW_AddNewView(eye, Pt3D(0, 0, 0), Pt3D(0, 0, 1), VIEW_ID_USER, name);
    }
    static void Show(kvoDialog& d) {
        kvoEventDlg shown(257);
        kvoDialog::SysDispatchEvent(&d, kvoIdDialog, shown);
    }
    static bool Enabled(kvoDialog& d, unsigned id) {
        const ControlClass* c = SYS_ControlRecord(d.FindCtl(id)->GetSysObj());
        return c && c->nativeActive;
    }
    static bool Visible(kvoDialog& d, unsigned id) {
        const ControlClass* c = SYS_ControlRecord(d.FindCtl(id)->GetSysObj());
        return c && c->nativeVisible;
    }
    static long UserViews() { return long(VIEW_UserViews().size()); }

    TestStringTable strings{{{2559, "Points"},
                             {2560, "Azimuth and Elevation"},
                             {2561, "Rotation"},
                             {3018, "No name"},
                             {3019, "Name used"},
                             {565, "Top"}}};
    GlobalClass g;
    ViewListClass list;
    std::vector<std::string> boxes;
};

TEST_F(ViewDialogs, UniqueNamesNumberTheStem) {
    User("Top");
    User("Top-1");
    User("Front-x");
    struct Case {
        const char* src;
        const char* expected;
    } cases[] = {
        {"Top", "Top-2"},         {"Top-3", "Top-2"}, {"top-1", "top-2"},   {"A-B", "A-B-1"},
        {"Front-x", "Front-x-1"}, {"Side", "Side-1"}, {"Top-12x", "Top-2"}, {"-5", "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.src);
        char dst[256] = {};
        kvoViewPropsDlgC::MakeUniqueName(c.src, dst);
        EXPECT_STREQ(dst, c.expected);
    }
    char dst[8] = "keep";
    kvoViewPropsDlgC::MakeUniqueName(nullptr, dst);
    EXPECT_STREQ(dst, "keep");
}

TEST_F(ViewDialogs, AzimuthZeroElevationNinetyLooksStraightDown) {
    ViewClass* top = User("Top", Pt3D(3, 4, 12));
    User("Top-1");
    VIEW_SetCurviewPtr(top);
    kvoViewPropsDlgC d(nullptr, 1, 1);
    Show(d);
    EXPECT_EQ(dlgev::Text(d, kvoViewPropsDlgC::kName), "Top-2");
    EXPECT_EQ(d.Mode(), kvoViewPropsDlgC::kModePoints) << "no saved mode: the first item";
    dlgev::Choose(d, kvoViewPropsDlgC::kCreateBy, 1);
    ASSERT_EQ(d.Mode(), kvoViewPropsDlgC::kModeAzEl);
    EXPECT_FALSE(Visible(d, 106)) << "only azimuth and elevation show";
    dlgev::Type(d, 104, "0");
    dlgev::Type(d, 110, "90");
    dlgev::Press(d, kvoIdOK);
    EXPECT_EQ(d.Result(), 1);
    ViewClass* made = VIEW_FindViewName("Top-2");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->IsSubType(255), VIEW_ID_USER);
    EXPECT_EQ(curDrawView, made);
    {
        SCOPED_TRACE("above the origin at the old distance");
        ExpectNear(made->eyePt, Pt3D(0, 0, 13));
    }
    ExpectNear(made->refPt, Pt3D(0, 0, 0));
    ExpectNear(made->upPt, Pt3D(0, 1, 0));
    IniFile ini(d.QueryIniFolderFile(nullptr, 0), false);
    char saved[65] = {};
    ini.GetStr("View Properties", "CreateBy", "", saved, sizeof saved);
    EXPECT_STREQ(saved, "Azimuth and Elevation") << "the item's text, not its index";

    kvoViewPropsDlgC again(nullptr, 1, 1);
    Show(again);
    EXPECT_EQ(again.Mode(), kvoViewPropsDlgC::kModeAzEl) << "the saved mode";
    dlgev::Press(again, kvoIdCancel);
}

TEST_F(ViewDialogs, NamesMustBeGivenAndFreeIgnoringCase) {
    User("Front");
    ViewClass* a = User("Alpha");
    struct Case {
        const char* name;
        bool accepted;
    } cases[] = {
        {"", false}, {"FRONT", false}, {"front", false}, {"ALPHA", true}, {"Beta", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        kvoViewPropsDlgC d(a, 0, 1);
        Show(d);
        EXPECT_EQ(dlgev::Text(d, kvoViewPropsDlgC::kName), a->name) << "an edited view keeps it";
        dlgev::Type(d, kvoViewPropsDlgC::kName, c.name);
        dlgev::Press(d, kvoIdOK);
        EXPECT_EQ(d.IsDone() != 0, c.accepted);
        EXPECT_EQ(boxes.size(), c.accepted ? 0u : 1u);
        if (!c.accepted) {
            EXPECT_EQ(boxes[0], c.name[0] ? "Name used" : "No name");
        }
        if (c.accepted) {
            EXPECT_STREQ(a->name, c.name);
        }
        EXPECT_EQ(UserViews(), 2) << "an edit adds no view";
    }
    // Defining a new view refuses even the current view's own name.
    kvoViewPropsDlgC d(nullptr, 1, 1);
    Show(d);
    dlgev::Type(d, kvoViewPropsDlgC::kName, "front");
    dlgev::Press(d, kvoIdApply);
    EXPECT_EQ(UserViews(), 2);
    ASSERT_EQ(boxes.size(), 1u);
}

TEST_F(ViewDialogs, RotationTurnsAboutXThenZOncePerApply) {
    ViewClass* v = User("Turned", Pt3D(0, -10, 0));
    kvoViewPropsDlgC d(v, 0, 1);
    Show(d);
    dlgev::Choose(d, kvoViewPropsDlgC::kCreateBy, 2);
    ASSERT_EQ(d.Mode(), kvoViewPropsDlgC::kModeRotation);
    EXPECT_FALSE(Visible(d, 110));
    dlgev::Type(d, 104, "30");
    dlgev::Type(d, 108, "45");
    dlgev::Press(d, kvoIdApply);
    Pt3D expected(0, -10, 0);
    Matrix4 m;
    MAT_RotateArbAxis(Pt3D(0, 0, 0), Pt3D(1, 0, 0), -30, &m);
    MAT_MultPts(1, &expected, m);
    MAT_RotateArbAxis(Pt3D(0, 0, 0), Pt3D(0, 0, 1), -45, &m);
    MAT_MultPts(1, &expected, m);
    ExpectNear(v->eyePt, expected);
    for (unsigned id : {104u, 106u, 108u}) {
        double shown = -1;
        d.GetControlText(id, &shown);
        EXPECT_EQ(shown, 0) << id;
    }
    dlgev::Press(d, kvoIdApply);
    {
        SCOPED_TRACE("a second apply without input leaves the eye");
        ExpectNear(v->eyePt, expected);
    }
    EXPECT_EQ(UserViews(), 1);
}

TEST_F(ViewDialogs, SwitchingModesKeepsWhatWasTyped) {
    ViewClass* v = User("Kept", Pt3D(0, -10, 10));
    IniFile(kvoViewPropsDlgC(v, 0, 1).QueryIniFolderFile(nullptr, 0), true)
        .PutStr("View Properties", "CreateBy", "No such item");
    kvoViewPropsDlgC d(v, 0, 1);
    Show(d);
    EXPECT_EQ(d.Mode(), kvoViewPropsDlgC::kModePoints) << "an unknown item: the first";
    dlgev::Type(d, 104, "5");
    dlgev::Choose(d, kvoViewPropsDlgC::kCreateBy, 1);
    dlgev::Choose(d, kvoViewPropsDlgC::kCreateBy, 0);
    double shown = 0;
    d.GetControlText(104, &shown);
    EXPECT_EQ(shown, 5);
    dlgev::Type(d, 106, "not a number");
    dlgev::Press(d, kvoIdOK);
    {
        SCOPED_TRACE("an unreadable field keeps its value");
        ExpectNear(v->eyePt, Pt3D(5, -10, 10));
    }
}

TEST_F(ViewDialogs, AStandardViewChangesOnlyItsPerspective) {
    VIEW_InitViews(0);
    VIEW_SetCurview(1, 1, nullptr);
    ViewClass* standard = curDrawView;
    ASSERT_NE(standard, nullptr);
    standard->SetName("Top");
    const Pt3D eye = standard->eyePt;
    kvoViewPropsDlgC d(standard, 0, 1);
    Show(d);
    for (unsigned id : {101u, 102u, 104u, 110u, 116u})
        EXPECT_FALSE(Enabled(d, id)) << id;
    EXPECT_TRUE(Enabled(d, kvoViewPropsDlgC::kPerspective));
    EXPECT_TRUE(Enabled(d, kvoViewPropsDlgC::kFocalLength));
    dlgev::ClickBox(d, kvoViewPropsDlgC::kPerspective);
    dlgev::Type(d, kvoViewPropsDlgC::kFocalLength, "250");
    dlgev::Press(d, kvoIdOK);
    EXPECT_EQ(d.Result(), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(standard->Perspective());
    EXPECT_DOUBLE_EQ(standard->FocalLength(), 250);
    ExpectNear(standard->eyePt, eye);
}

TEST_F(ViewDialogs, ApplyMakesTheViewAndOkThenChangesIt) {
    User("Top");
    kvoViewPropsDlgC d(nullptr, 1, 1);
    Show(d);
    dlgev::Type(d, kvoViewPropsDlgC::kName, "Plan");
    dlgev::Type(d, 104, "0");
    dlgev::Type(d, 106, "0");
    dlgev::Type(d, 108, "20");
    dlgev::Press(d, kvoIdApply);
    EXPECT_EQ(UserViews(), 2);
    ViewClass* plan = VIEW_FindViewName("Plan");
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(d.View(), plan);
    dlgev::Type(d, 108, "40");
    dlgev::Press(d, kvoIdOK);
    EXPECT_EQ(d.Result(), 1);
    EXPECT_EQ(UserViews(), 2) << "OK changes the view Apply made";
    EXPECT_NEAR(plan->eyePt.z, 40, 1e-9);
}

TEST_F(ViewDialogs, NoViewAtAllEndsTheDialog) {
    kvoViewPropsDlgC d(nullptr, 1, 1);
    Show(d);
    EXPECT_TRUE(d.IsDone());
    EXPECT_EQ(d.Result(), 0);
}

TEST_F(ViewDialogs, RotationOptionsKeepWhatTheirModeHides) {
    struct Case {
        const char* name;
        unsigned mode;
        const char* angle;
        short kind;
        double angleAfter;
    } cases[] = {
        {"mode 1 hides the angle and keeps the kind", 1, nullptr, 2, 5},
        {"mode 2 takes both", 2, "30", 1, 30},
        {"a text that is no angle keeps the angle", 2, "abc", 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kvoViewRotationDlgC d(2, 1, Pt3D(1, 2, 3), 5, c.mode, 1);
        Show(d);
        EXPECT_EQ(Visible(d, kvoViewRotationDlgC::kAngle), c.mode == 2);
        EXPECT_EQ(Enabled(d, kvoViewRotationDlgC::kKindScreen), c.mode == 2);
        if (c.angle) dlgev::Type(d, kvoViewRotationDlgC::kAngle, c.angle);
        // The origin's radios share the platform's set with the kind's.
        dlgev::ClickRadio(d, kvoViewRotationDlgC::kKindModel,
                          {kvoViewRotationDlgC::kKindScreen, kvoViewRotationDlgC::kOriginModel,
                           kvoViewRotationDlgC::kOriginCenter});
        dlgev::ClickRadio(d, kvoViewRotationDlgC::kOriginModel,
                          {kvoViewRotationDlgC::kKindModel, kvoViewRotationDlgC::kKindScreen,
                           kvoViewRotationDlgC::kOriginCenter});
        EXPECT_TRUE(dlgev::Checked(d, kvoViewRotationDlgC::kKindModel));
        dlgev::Press(d, kvoIdOK);
        EXPECT_EQ(d.Result(), 1);
        EXPECT_EQ(d.rotationKind, c.kind);
        EXPECT_DOUBLE_EQ(d.angle, c.angleAfter);
        EXPECT_EQ(d.originKind, 1);
        ExpectNear(d.origin, Pt3D(1, 2, 3));
    }
}

TEST_F(ViewDialogs, PerspectiveDistanceTakesTypedValuesAboveTheSlider) {
    User("Seen");
    struct Case {
        const char* typed;
        bool ok;
        double stored;
    } cases[] = {
        {"5", true, 5},      {"0.5", true, 0.5},   {"0", false, 0.8},   {"-2", false, 0.8},
        {"abc", false, 0.8}, {"0.001", true, 0.8}, {"1/4", true, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        g.m_perspDistance = 0.8;
        kvoPerspectiveDistDlgC d(0, 1);
        Show(d);
        dlgev::Type(d, kvoPerspectiveDistDlgC::kDistance, c.typed);
        EXPECT_EQ(Enabled(d, kvoIdOK), c.ok);
        EXPECT_EQ(Enabled(d, kvoIdApply), c.ok) << "a current view exists";
        EXPECT_DOUBLE_EQ(g.m_perspDistance, c.stored);
        dlgev::Press(d, kvoIdOK);
        EXPECT_EQ(d.Result(), 1);
        EXPECT_DOUBLE_EQ(d.distance, c.stored);
    }
}

TEST_F(ViewDialogs, TheSliderWritesTheFieldAndCancelKeepsIt) {
    User("Seen");
    g.m_perspective = 1;
    g.m_perspDistance = 0.8;
    kvoPerspectiveDistDlgC d(0, 1);
    Show(d);
    auto* slider = dynamic_cast<kvoSliderControl*>(d.FindCtl(kvoPerspectiveDistDlgC::kSlider));
    ASSERT_NE(slider, nullptr);
    slider->SetValue(0.5);
    kvoEventSlider moved(0x901, slider);
    kvoDialog::SysDispatchEvent(&d, kvoPerspectiveDistDlgC::kSlider, moved);
    double shown = 0;
    d.GetControlText(kvoPerspectiveDistDlgC::kDistance, &shown);
    EXPECT_NEAR(shown, 0.5, 0.01);
    EXPECT_NEAR(g.m_perspDistance, 0.5, 0.01);
    EXPECT_TRUE(curview->Perspective()) << "the flag reaches the view while it is on";
    EXPECT_TRUE(Enabled(d, kvoIdOK));
    dlgev::Press(d, kvoIdCancel);
    EXPECT_NEAR(g.m_perspDistance, 0.5, 0.01) << "Cancel keeps what the slider stored";
}

TEST_F(ViewDialogs, WorkPlaneDirectionsComeBackAsUnitVectors) {
    struct Case {
        const char* name;
        unsigned options;
        const char* normal[3];
        Pt3D expectedNormal;
    } cases[] = {
        {"a long normal", 1, {"0", "0", "5"}, Pt3D(0, 0, 1)},
        {"a zero normal", 0, {"0", "0", "0"}, Pt3D(0, 0, 0)},
        {"an oblique one", 3, {"3", "0", "4"}, Pt3D(0.6, 0, 0.8)},
    };
    std::vector<int> tops;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kvoWorkPlnDlgC d(c.options, 1);
        d.SetName("Bench");
        d.origin = Pt3D(1, 2, 3);
        d.normal = Pt3D(0, 0, 1);
        d.xDir = Pt3D(2, 0, 0);
        Show(d);
        kvoRect r;
        d.GetBounds(r, 0);
        EXPECT_EQ(r.bottom - r.top, c.options & 1 ? 128 : 101);
        kvoRect field;
        d.GetControlBounds(kvoWorkPlnDlgC::kOriginX, field);
        tops.push_back(field.top);
        if (c.options & 1) {
            EXPECT_EQ(Enabled(d, kvoWorkPlnDlgC::kName), (c.options & 2) == 0);
            dlgev::Type(d, kvoWorkPlnDlgC::kName, c.options & 2 ? "Bench" : "Desk");
        }
        for (int i = 0; i < 3; ++i)
            dlgev::Type(d, kvoWorkPlnDlgC::kNormalX + 2 * i, c.normal[i]);
        dlgev::Press(d, kvoIdOK);
        EXPECT_EQ(d.Result(), 1);
        ExpectNear(d.normal, c.expectedNormal);
        ExpectNear(d.xDir, Pt3D(1, 0, 0));
        ExpectNear(d.origin, Pt3D(1, 2, 3));
        EXPECT_STREQ(d.GetName(nullptr, 0), (c.options & 3) == 1 ? "Desk" : "Bench");
    }
    ASSERT_EQ(tops.size(), 3u);
    EXPECT_EQ(tops[0] - tops[1], 27) << "without the name row every row moves up by 27";
    kvoWorkPlnDlgC d(1, 1);
    d.SetName(std::string(200, 'n').c_str());
    EXPECT_EQ(std::string(d.GetName(nullptr, 0)).size(), 127u);
    char small[4] = {};
    EXPECT_STREQ(d.GetName(small, sizeof small), "nnn");
    d.SetName(nullptr);
    EXPECT_STREQ(d.GetName(nullptr, 0), "");
}

} // namespace
