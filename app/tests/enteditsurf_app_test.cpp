// The surface feature pages of the Edit Object palette in the running application: a tube's
// diameter, a revolution's angle, a plane's centre and normal, a fillet's radius and a blend's
// edges typed and applied as one undo step regenerate the surfaces to the area the values
// describe; blank, mixed and unreadable values write nothing; both file forms keep the values.

#include "app/tests/surftools_app.h"

#include "foundation/toolstore/families.h"
#include "foundation/ui/menuids.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/entedit.h"
#include "interaction/dialogs/enteditpage.h"
#include "interaction/dialogs/enteditsurf.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/dialogc.h"
#include "interaction/ui/kvoevent.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_nurbs_surfaces.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surf.h"
#include "model/surfaces/surfutil.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_screenshot.h"
#include "tools/surfaces/surfmenus.h"
#include "tools/surfaces/surfuio_create.h"
#include "tools/surfaces/surfuio_station.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <numbers>

namespace {
// The surface tools' options: the store's record of the family.
SurfaceOptions& surfaceOptions = STORE_Families().surfaces;
} // namespace

// Window titles are drawn with Cairo's text, whose font configuration keeps what it loaded
// until the process ends; spline geometry of bodies taken back is left out as the surface
// tools' tests do.
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:BSplineCurve::Copy\nleak:BSplineSurface::Copy\n"
           "leak:Geom_BSplineSurface\nleak:Geom_BSplineCurve\nleak:Geom2d_BSplineCurve\n"
           "leak:Geom_Geometry::Transformed\nleak:NCollection_Array2\n"
           "leak:Standard_MMgrRaw::Allocate\n";
}

namespace {

constexpr double kPi = std::numbers::pi;
constexpr short kTube = 7;
constexpr short kRevolve = 3;

class SurfPagesApp : public SurfToolsApp {
protected:
    void SetUp() override {
        SurfToolsApp::SetUp();
        Step([] {
            FreeSnapping();
            surfaceOptions.gSORDegree = 360;
        });
    }
    static kvoEntEditDlgC* Palette() { return pTheEntEditDlg; }
    // The control of the shown tab with the id, else the palette's first: pages that are never
    // tabs together may use the same ids.
    static kvoControl* Ctl(unsigned id) {
        if (!pTheEntEditDlg) return nullptr;
        if (kvoCtlPage* p = pTheEntEditDlg->getTabPageMgr()->PageMgr().ActivePage())
            for (kvoControl* c : p->Controls())
                if (c->GetId() == id) return c;
        return pTheEntEditDlg->FindCtl(id);
    }
    static std::string Text(unsigned id) {
        char text[128] = {};
        if (kvoControl* c = Ctl(id)) c->GetText(text, sizeof text);
        return text;
    }
    // The number a field shows; NaN for an empty or unreadable one.
    static double Num(unsigned id) {
        const std::string t = Text(id);
        char* end = nullptr;
        const double v = std::strtod(t.c_str(), &end);
        return t.empty() || (end && *end) ? std::nan("") : v;
    }
    // The leading number of a field's text (an angle shows its degree sign); NaN when none.
    static double Lead(unsigned id) {
        const std::string t = Text(id);
        char* end = nullptr;
        const double v = std::strtod(t.c_str(), &end);
        return end == t.c_str() ? std::nan("") : v;
    }
    static bool HasTab(unsigned id) {
        if (!pTheEntEditDlg) return false;
        for (kvoEntEditCtlPage* p : pTheEntEditDlg->TabPages())
            if (p->GetId() == id) return true;
        return false;
    }
    static bool Enabled(unsigned id) {
        kvoControl* c = Ctl(id);
        ControlClass* r = c ? SYS_ControlRecord(c->GetSysObj()) : nullptr;
        return r && r->nativeActive;
    }
    static bool Shown(unsigned id) {
        kvoControl* c = Ctl(id);
        return c && c->IsVisible();
    }
    // The state a check box shows: 0, 1, or 2 mixed; -1 without the box.
    static int Box(unsigned id) {
        auto* c = dynamic_cast<kvoCheckBtnControl*>(Ctl(id));
        if (!c) return -1;
        return c->IsUnknown() ? 2 : c->IsChecked() ? 1 : 0;
    }
    void PostClickOn(unsigned id) {
        ASSERT_NE(Palette(), nullptr);
        kvoControl* c = Ctl(id);
        ASSERT_NE(c, nullptr) << id;
        kvoRect r;
        ASSERT_TRUE(c->GetBounds(r, 0));
        const short x = short((r.left + r.right) / 2), y = short((r.top + r.bottom) / 2);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    // The field emptied, clicked and typed into, as a person replaces its text.
    void PostTyping(unsigned id, const std::string& text) {
        if (kvoControl* c = Ctl(id)) c->SetText("");
        PostClickOn(id);
        for (char ch : text) {
            const unsigned char k = static_cast<unsigned char>(ch);
            script.PostKeyDown(k, 0);
            script.PostKeyUp(k, 0);
        }
    }
    void Apply() {
        Step([this] { PostClickOn(kvoIdApply); });
    }
    // Window > Edit Object, by its place in the menu.
    void WindowItem18() {
        Step([this] {
            kvoMenuItem* it = menuBar->Menu()->FindItem(unsigned(kWindowMenu) * 256 + 18u);
            ASSERT_NE(it, nullptr);
            ASSERT_NE(it->Menu(), nullptr);
            PickFromMenu(script, kWindowMenu, short(it->Menu()->IndexOf(it)));
        });
    }
    static void SelectOnly(std::vector<EntData*> const& ents) {
        gSelect->DeSelect(1);
        for (EntData* e : ents)
            gSelect->SelectOne(e, 0, 1, 1);
        ENTEDIT_Update(0);
    }
    // A surface of the kind over its inputs, made as one command of its own and drawn.
    static ASurfClass* Built(unsigned char kind, std::vector<EntData*> const& inputs, short link,
                             std::function<void(ASurfClass*)> const& set) {
        auto* s = new ASurfClass();
        s->m_flags.SetSubType(kind);
        set(s);
        for (EntData* in : inputs)
            LINK_AddPCLink(in, s, link, 0, LINK_CLASS_NORMAL);
        undo->InitList("Draw", 1);
        thelist->Insert(s);
        EXPECT_EQ(s->Regen(), 1) << int(kind);
        s->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
        s->DrawAllWindows(kDrawNormal);
        return s;
    }
    // A tube of radius r along a line of length 4 at height y.
    static ASurfClass* Tube(double r, double y) {
        EntData* path = Put(new LineClass(Pt3D(0, y, 0), Pt3D(4, y, 0)));
        return Built(20, {path}, LINK_TUBE_SURF,
                     [r](ASurfClass* s) { s->m_constructDoubles[0] = r; });
    }
    // A line 1 from the axis and 2 long, revolved by the angle about the y axis through x0.
    static ASurfClass* Lathe(double x0, double angle) {
        EntData* profile = Put(new LineClass(Pt3D(x0 + 1, 0, 0), Pt3D(x0 + 1, 2, 0)));
        return Built(12, {profile}, LINK_SOR_SURF, [x0, angle](ASurfClass* s) {
            const Pt3D axis[2] = {Pt3D(x0, 0, 0), Pt3D(x0, 2, 0)};
            s->AssignPts(axis, 2);
            s->m_constructDoubles[0] = angle;
        });
    }
    static ASurfClass* Find(unsigned char kind, int nth = 0) {
        const std::vector<ASurfClass*> all = Made(kind);
        return int(all.size()) > nth ? all[size_t(nth)] : nullptr;
    }
    static void ExpectRelNear(double got, double want, double rel = 1e-6) {
        EXPECT_NEAR(got, want, rel * std::fabs(want)) << "want " << want;
    }
    void ExpectPaletteLooksLike(const std::string& name) {
        const std::string path = root + "palette.png";
        std::vector<uint32_t> screen, out;
        int sw = 0, sh = 0;
        ASSERT_TRUE(SYS_WriteScreenshot(path.c_str()) &&
                    SYS_ReadPNG(path.c_str(), &screen, &sw, &sh));
        kvoRect r;
        ASSERT_TRUE(Palette()->GetBounds(r, 0));
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                out.push_back(x >= 0 && y >= 0 && x < sw && y < sh
                                  ? screen[size_t(y) * size_t(sw) + size_t(x)] | 0xFF000000u
                                  : 0u);
        ExpectGoldenImage(out, r.right - r.left, r.bottom - r.top, name);
    }
    size_t Alerts(unsigned message) const {
        const std::string text = SS_Text(message);
        return size_t(std::count_if(boxes.begin(), boxes.end(),
                                    [&](const AnsweredBox& b) { return b.text == text; }));
    }
};

} // namespace

// The tube of the Done-when: made with the surface palette, Window item 18, a new diameter
// applied as one step regenerates it to the area of its new radius, Ctrl+Z gives the old one
// back, and both file forms keep the new one.
TEST_F(SurfPagesApp, ATubesDiameterTypedOnItsPageRegeneratesItAndUndoesAsOneStep) {
    Step([this] {
        Put(new LineClass(Pt3D(0, 0, 0), Pt3D(4, 0, 0)));
        Fit(Pt3D(-1, -3, -3), Pt3D(5, 3, 3));
        surfaceOptions.gTubeRadius = 0.5;
    });
    Choose(1, kTube);
    Clicks({Pt3D(2, 0, 0)});
    Escape();
    ASurfClass* tube = nullptr;
    long undos = 0;
    Step([&] {
        std::vector<ASurfClass*> made = Made(20);
        for (ASurfClass* s : Made(32))
            made.push_back(s);
        ASSERT_EQ(made.size(), 1u);
        tube = made[0];
        ASSERT_EQ(tube->m_constructDoubles[0], 0.5);
        ExpectRelNear(Area(tube), 2 * kPi * 0.5 * 4);
        SelectOnly({tube});
    });
    WindowItem18();
    Step([&] {
        ASSERT_NE(Palette(), nullptr);
        ASSERT_TRUE(HasTab(23)) << "the pipe page is a tab";
        Palette()->getTabPageMgr()->SetCurTab(23u);
        EXPECT_NEAR(Num(850), 1, 1e-12) << "the diameter, twice the radius";
        undos = undo->UndoCount();
        PostTyping(850, "3");
    });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(undo->UndoCount(), undos + 1) << "one undo step";
        EXPECT_EQ(tube->m_constructDoubles[0], 1.5);
        ExpectRelNear(Area(tube), 2 * kPi * 1.5 * 4);
        EXPECT_NEAR(Num(850), 3, 1e-12) << "the page shows the regenerated tube";
        ExpectPaletteLooksLike("enteditsurf_pipe.png");
    });
    Undo();
    Step([&] {
        EXPECT_EQ(tube->m_constructDoubles[0], 0.5) << "Ctrl+Z brings the old radius back";
        ExpectRelNear(Area(tube), 2 * kPi * 0.5 * 4);
    });
    Redo();
    for (char mode : {char(2), char(1)}) {
        Step([&, mode] {
            SCOPED_TRACE(int(mode));
            ASSERT_EQ(tube->m_constructDoubles[0], 1.5);
            SaveAndReopen(root + "docs/tube" + std::to_string(mode) + ".qm", mode);
            tube = Find(tube->m_flags.subtype);
            ASSERT_NE(tube, nullptr);
            EXPECT_EQ(tube->m_constructDoubles[0], 1.5);
            ExpectRelNear(Area(tube), 2 * kPi * 1.5 * 4);
            WINDOW_SetFileChanged(0);
        });
    }
    ASSERT_EQ(Run(), 0);
}

// What the pipe page does with what is typed over two tubes of radii 1 and 2 (the field blank)
// and then over one: nothing typed or unreadable text writes nothing and records no undo, an
// expression is evaluated, and millimetres are shown and read as millimetres.
TEST_F(SurfPagesApp, ThePipePageWritesOnlyATypedReadableDiameter) {
    struct Case {
        std::string typed;
        bool both;   // both tubes selected (else the first alone)
        double unit; // the unit preference while typing
        double r1, r2;
    };
    const std::vector<Case> cases = {
        {"", true, 1, 1, 2},
        {"abc", true, 1, 1, 2},
        {"3", true, 1, 1.5, 1.5},
        {"1e999", false, 1, 1.5, 1.5},
        {std::string(300, 'x'), false, 1, 1.5, 1.5},
        {"2*2", false, 1, 2, 1.5},
        {"25.4", false, 4, 0.5, 1.5},
    };
    ASurfClass* tubes[2] = {};
    Step([&] {
        tubes[0] = Tube(1, 0);
        tubes[1] = Tube(2, 6);
        Fit(Pt3D(-3, -3, -3), Pt3D(7, 9, 3));
        SelectOnly({tubes[0], tubes[1]});
    });
    WindowItem18();
    script.waitForSteps = true;
    std::vector<long> undos(cases.size(), 0);
    for (size_t i = 0; i < cases.size(); ++i) {
        Step([&, i] {
            const Case& c = cases[i];
            SCOPED_TRACE(i);
            prefs->m_units->m_unitType = short(c.unit);
            if (c.both)
                SelectOnly({tubes[0], tubes[1]});
            else
                SelectOnly({tubes[0]});
            ASSERT_TRUE(HasTab(23));
            Palette()->getTabPageMgr()->SetCurTab(23u);
            if (c.both && i == 0) {
                EXPECT_EQ(Text(850), "") << "the radii differ";
            }
            if (c.unit == 4) {
                EXPECT_NEAR(Num(850), 101.6, 1e-9) << "a radius of 2 inches in millimetres";
            }
            undos[i] = undo->UndoCount();
            PostTyping(850, c.typed);
        });
        Apply();
        Step([&, i] {
            const Case& c = cases[i];
            SCOPED_TRACE(c.typed.substr(0, 12));
            EXPECT_NEAR(tubes[0]->m_constructDoubles[0], c.r1, 1e-12);
            EXPECT_NEAR(tubes[1]->m_constructDoubles[0], c.r2, 1e-12);
            const bool changed = i > 0 && (cases[i - 1].r1 != c.r1 || cases[i - 1].r2 != c.r2);
            const bool first = i == 0 && (c.r1 != 1 || c.r2 != 2);
            EXPECT_EQ(undo->UndoCount(), undos[i] + ((changed || first) ? 1 : 0));
            ExpectRelNear(Area(tubes[0]), 2 * kPi * c.r1 * 4);
            EXPECT_TRUE(boxes.empty());
            prefs->m_units->m_unitType = 1;
        });
    }
    Step([] { WINDOW_SetFileChanged(0); });
    ASSERT_EQ(Run(), 0);
}

// A lathe set to 180 degrees through the revolved page sweeps half the area: a d l for a
// segment of length l at distance d; a lathe with a fitted revolution shows only the angle
// and takes it into both; both file forms keep the angles.
TEST_F(SurfPagesApp, ARevolutionSetTo180DegreesSweepsHalfItsArea) {
    ASurfClass* lathe = nullptr;
    Step([&] {
        lathe = Lathe(0, 360);
        Put(new LineClass(Pt3D(11, 0, 0), Pt3D(11, 2, 0)));
        Put(new LineClass(Pt3D(10, 0, 0), Pt3D(10, 2, 0)));
        Fit(Pt3D(-2, -1, -2), Pt3D(13, 3, 2));
        ExpectRelNear(Area(lathe), 2 * kPi * 1 * 2);
    });
    // A fitted revolution made with the revolve tool.
    Choose(1, kRevolve);
    Clicks({Pt3D(11, 1, 0), Pt3D(10, 1, 0)});
    Escape();
    ASurfClass* fitted = nullptr;
    long undos = 0;
    Step([&] {
        fitted = Find(24);
        ASSERT_NE(fitted, nullptr);
        SelectOnly({lathe});
    });
    WindowItem18();
    Step([&] {
        ASSERT_TRUE(HasTab(21));
        Palette()->getTabPageMgr()->SetCurTab(21u);
        EXPECT_NEAR(Lead(750), 360, 1e-9);
        EXPECT_TRUE(Shown(751) && Shown(756)) << "a lathe's axis is edited";
        EXPECT_NEAR(Num(755), 2, 1e-12) << "the axis end's y";
        undos = undo->UndoCount();
        PostTyping(750, "180");
    });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        EXPECT_EQ(lathe->m_constructDoubles[0], 180);
        ExpectRelNear(Area(lathe), kPi * 1 * 2);
        EXPECT_NEAR(lathe->GetPts(1).y, 2, 1e-12) << "the axis stays";
        SelectOnly({lathe, fitted});
        ASSERT_TRUE(HasTab(21));
        Palette()->getTabPageMgr()->SetCurTab(21u);
        EXPECT_EQ(Text(750), "") << "the angles differ";
        EXPECT_FALSE(Shown(751) || Shown(754)) << "a fitted revolution's axis is not edited";
        PostTyping(750, "90");
    });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(lathe->m_constructDoubles[0], 90);
        EXPECT_EQ(fitted->m_constructDoubles[0], 90);
        ExpectRelNear(Area(lathe), kPi / 2 * 1 * 2);
        EXPECT_NEAR(Area(fitted), kPi / 2 * 1 * 2, 0.01 * kPi);
        // The lathe alone again: a typed start y moves only that coordinate of its axis, along
        // the axis, so the revolution stays as it is.
        SelectOnly({lathe});
        Palette()->getTabPageMgr()->SetCurTab(21u);
        PostTyping(752, "-1");
    });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        EXPECT_NEAR(lathe->GetPts(0).y, -1, 1e-12);
        EXPECT_NEAR(lathe->GetPts(0).x, 0, 1e-12);
        EXPECT_NEAR(lathe->GetPts(1).y, 2, 1e-12);
        ExpectRelNear(Area(lathe), kPi / 2 * 1 * 2);
    });
    for (char mode : {char(2), char(1)}) {
        Step([&, mode] {
            SCOPED_TRACE(int(mode));
            SaveAndReopen(root + "docs/rev" + std::to_string(mode) + ".qm", mode);
            lathe = Find(12);
            fitted = Find(24);
            ASSERT_TRUE(lathe && fitted);
            EXPECT_EQ(lathe->m_constructDoubles[0], 90);
            EXPECT_EQ(fitted->m_constructDoubles[0], 90);
            EXPECT_NEAR(lathe->GetPts(0).y, -1, 1e-12);
            ExpectRelNear(Area(lathe), kPi / 2 * 1 * 2);
            WINDOW_SetFileChanged(0);
        });
    }
    ASSERT_EQ(Run(), 0);
}

// Two planes with different centres: the differing coordinates are blank; a typed Z moves
// both and keeps their own X and Y; a normal typed as the zero vector turns nothing, a real
// one turns both planes; both file forms keep centre and normal.
TEST_F(SurfPagesApp, PlanesMoveAndTurnOnTheirPageAndAZeroNormalTurnsNothing) {
    SurfClass* planes[2] = {};
    double angle2 = 0;
    Step([&] {
        planes[0] = SURFUIO_MakePlane(Pt3D(0, 0, 0), Pt3D(0, 0, 1));
        planes[1] = SURFUIO_MakePlane(Pt3D(1, 2, 0), Pt3D(0, 0, 1));
        ASSERT_TRUE(planes[0] && planes[1]);
        Fit(Pt3D(-3, -3, -3), Pt3D(4, 5, 3));
        SelectOnly({planes[0], planes[1]});
    });
    WindowItem18();
    long undos = 0;
    Step([&] {
        ASSERT_TRUE(HasTab(20));
        Palette()->getTabPageMgr()->SetCurTab(20u);
        EXPECT_EQ(Text(700), "");
        EXPECT_EQ(Text(701), "");
        EXPECT_NEAR(Num(702), 0, 1e-12);
        EXPECT_NEAR(Num(705), 1, 1e-12);
        undos = undo->UndoCount();
        PostTyping(702, "5");
        PostTyping(703, "0");
        PostTyping(704, "0");
        PostTyping(705, "0");
    });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(planes[i]->GetPts(0).z, 5, 1e-12);
            EXPECT_NEAR(planes[i]->GetPts(0).x, i, 1e-12);
            EXPECT_NEAR(planes[i]->GetPts(0).y, 2 * i, 1e-12);
            EXPECT_NEAR(planes[i]->normal.z, 1, 1e-12) << "the zero normal turned nothing";
        }
        PostTyping(703, "1");
        PostTyping(704, "0");
        PostTyping(705, "0");
    });
    Apply();
    Step([&] {
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(planes[i]->normal.x, 1, 1e-9);
            EXPECT_NEAR(planes[i]->GetPts(0).z, 5, 1e-12);
        }
        angle2 = planes[1]->angle2;
        EXPECT_NEAR(Num(707), angle2, 1e-6) << "the last plane's second angle";
        PostTyping(706, "30");
    });
    Apply();
    Step([&] {
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(planes[i]->angle1, 30, 1e-9);
            EXPECT_NEAR(planes[i]->angle2, angle2, 1e-9);
            EXPECT_NEAR(planes[i]->GetPts(0).z, 5, 1e-12) << "turned about its own centre";
        }
        PostTyping(703, "1");
        PostTyping(704, "0");
        PostTyping(705, "0");
    });
    Apply();
    for (char mode : {char(2), char(1)}) {
        Step([&, mode] {
            SCOPED_TRACE(int(mode));
            SaveAndReopen(root + "docs/planes" + std::to_string(mode) + ".qm", mode);
            long n = 0;
            for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
                if (auto* p = dynamic_cast<SurfClass*>(el->Data()); p && p->IsPlane()) {
                    ++n;
                    EXPECT_NEAR(p->normal.x, 1, 1e-9);
                    EXPECT_NEAR(p->GetPts(0).z, 5, 1e-12);
                }
            EXPECT_EQ(n, 2);
            WINDOW_SetFileChanged(0);
        });
    }
    ASSERT_EQ(Run(), 0);
}

// The fillet page checks only a radius the user typed: a fillet whose stored radius is below
// the smallest lets an Apply through silently, a typed zero is refused with one message and
// writes nothing. The draft page refuses a typed zero length, and then writes no angle either.
TEST_F(SurfPagesApp, OnlyTypedFilletRadiiAndDraftLengthsAreChecked) {
    struct Case {
        unsigned char kind;
        unsigned page;
        std::vector<std::pair<unsigned, std::string>> typed;
        size_t alerts;
        unsigned message;
    };
    const std::vector<Case> cases = {
        {30, 66, {}, 0, 2507},
        {30, 66, {{3000, "0"}}, 1, 2507},
        {30, 66, {{3000, "abc"}}, 0, 2507},
        {27, 53, {{2350, "10"}, {2351, "0"}}, 1, 2505},
    };
    std::vector<ASurfClass*> made(cases.size(), nullptr);
    script.waitForSteps = true;
    bool first = true;
    for (size_t i = 0; i < cases.size(); ++i) {
        Step([&, i] {
            // Kept out of the drawing's regeneration: only what the page writes would be due.
            auto* s = new ASurfClass();
            s->m_flags.SetSubType(cases[i].kind);
            s->m_constructDoubles[0] = 1e-7;
            s->m_constructDoubles[2] = 5;
            s->m_facetsDue = 0;
            thelist->Insert(s);
            made[i] = s;
            boxes.clear();
            SelectOnly({s});
        });
        if (first) WindowItem18();
        first = false;
        Step([&, i] {
            ASSERT_TRUE(HasTab(cases[i].page));
            Palette()->getTabPageMgr()->SetCurTab(cases[i].page);
            for (auto const& [id, text] : cases[i].typed)
                PostTyping(id, text);
        });
        Apply();
        Step([&, i] {
            SCOPED_TRACE(i);
            EXPECT_EQ(Alerts(cases[i].message), cases[i].alerts);
            EXPECT_EQ(made[i]->m_constructDoubles[0], 1e-7) << "nothing written";
            EXPECT_EQ(made[i]->m_constructDoubles[2], 5);
        });
    }
    Step([] { WINDOW_SetFileChanged(0); });
    ASSERT_EQ(Run(), 0);
}

// Two blends between edges whose options and first-edge directions differ: the boxes show the
// mixed state; typing a magnitude writes it and leaves each blend's own options; a click on
// the mixed direction box unchecks it, and Apply writes that direction into both.
TEST_F(SurfPagesApp, ABlendsOptionsMergeAndOnlyAChangedBoxIsWritten) {
    ASurfClass* blends[2] = {};
    Step([&] {
        for (int i = 0; i < 2; ++i) {
            const double x = 10.0 * i;
            EntData* a = Put(new LineClass(Pt3D(x, 0, 0), Pt3D(x + 4, 0, 0)));
            EntData* b = Put(new LineClass(Pt3D(x, 3, 1), Pt3D(x + 4, 3, 1)));
            blends[i] = Built(25, {a, b}, LINK_BLEND_SURF, [i](ASurfClass* s) {
                s->m_intA = i;
                s->m_intB = 0;
                s->m_s1 = short(1 + i);
                s->m_s2 = 1;
                s->m_constructDoubles[0] = s->m_constructDoubles[1] = 1;
            });
        }
        Fit(Pt3D(-2, -2, -2), Pt3D(16, 5, 3));
        SelectOnly({blends[0], blends[1]});
    });
    WindowItem18();
    Step([&] {
        ASSERT_TRUE(HasTab(62));
        Palette()->getTabPageMgr()->SetCurTab(62u);
        EXPECT_EQ(Box(2804), 2) << "option 1 differs";
        EXPECT_EQ(Box(2801), 2) << "the first edge's direction differs";
        EXPECT_EQ(Box(2803), 0) << "both second edges have direction flag 1";
        EXPECT_NEAR(Num(2800), 1, 1e-12);
        PostTyping(2802, "2");
    });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(blends[i]->m_constructDoubles[1], 2);
            EXPECT_EQ(blends[i]->m_intA, i) << "its own option";
            EXPECT_EQ(blends[i]->m_s1, 1 + i) << "its own direction";
        }
        EXPECT_EQ(Box(2801), 2);
        PostClickOn(2801);
    });
    Step([&] { EXPECT_EQ(Box(2801), 0) << "a click on a mixed box unchecks it"; });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(blends[i]->m_s1, 1);
            EXPECT_EQ(blends[i]->m_intA, i);
        }
    });
    for (char mode : {char(2), char(1)}) {
        Step([&, mode] {
            SCOPED_TRACE(int(mode));
            SaveAndReopen(root + "docs/blends" + std::to_string(mode) + ".qm", mode);
            const std::vector<ASurfClass*> back = Made(25);
            ASSERT_EQ(back.size(), 2u);
            int options = 0;
            for (ASurfClass* s : back) {
                EXPECT_EQ(s->m_s1, 1);
                EXPECT_EQ(s->m_constructDoubles[1], 2);
                options += s->m_intA;
            }
            EXPECT_EQ(options, 1);
            WINDOW_SetFileChanged(0);
        });
    }
    ASSERT_EQ(Run(), 0);
}

namespace {

// The features the tests make without a parent body: their regeneration keeps their values
// and answers success, ahead of the solids' own dispatchers.
std::vector<SolidClass*>& Bodiless() {
    static std::vector<SolidClass*> made;
    return made;
}

short KeepBodiless(SolidClass* s) {
    static SolidRegenFn next = nullptr;
    if (!s) {
        next = SOLIDU_RegenChain().primitive;
        return 0;
    }
    if (std::find(Bodiless().begin(), Bodiless().end(), s) != Bodiless().end()) return 1;
    return next ? next(s) : -1;
}

// A solid feature of the kind without a body, put into the drawing outside the undo history.
SolidClass* Feature(unsigned char kind, std::function<void(SolidClass*)> const& set) {
    if (SOLIDU_RegenChain().primitive != KeepBodiless) {
        KeepBodiless(nullptr);
        SOLIDU_RegenChain().primitive = KeepBodiless;
    }
    auto* s = new SolidClass();
    s->m_flags.SetSubType(kind);
    set(s);
    thelist->Insert(s);
    Bodiless().push_back(s);
    return s;
}

} // namespace

// Two skin surfaces, one drafted and one not: the draft box shows mixed and the differing
// draft values blank; checking "simplify" on both writes it into both and leaves each skin's
// own draft; a single drafted skin shows its entered angles, and unchecking its draft stores
// none and keeps its magnitudes. Both file forms keep the options.
TEST_F(SurfPagesApp, SkinOptionsMergeWithTheirDraftsAndOnlyAChangedDraftIsWritten) {
    ASurfClass* skins[2] = {};
    Step([&] {
        // The modeler here builds no drafted skins: the drawing's skins are built without
        // their draft, which stays in their values for the page.
        static ASurfRegenFn plain = nullptr;
        plain = SURFU_SetRegenRoutine(13, [](ASurfClass* s) -> short {
            const double kept[2] = {s->m_constructDoubles[4], s->m_constructDoubles[5]};
            s->m_constructDoubles[4] = s->m_constructDoubles[5] = 0;
            const short made = plain ? plain(s) : 0;
            s->m_constructDoubles[4] = kept[0];
            s->m_constructDoubles[5] = kept[1];
            return made;
        });
        for (int i = 0; i < 2; ++i) {
            const double x = 10.0 * i;
            EntData* a = Put(new CircleClass(Pt3D(x, 0, 0), 1, Pt3D(0, 0, 1)));
            EntData* b = Put(new CircleClass(Pt3D(x, 0, 3), 2, Pt3D(0, 0, 1)));
            skins[i] = Built(13, {a, b}, LINK_SURFACE_SKIN, [i](ASurfClass* s) {
                s->m_xAxis = Pt3D(1, 1, 0);
                if (i == 1) {
                    s->m_constructDoubles[4] = 365;
                    s->m_constructDoubles[5] = 355;
                }
            });
        }
        Fit(Pt3D(-3, -3, -1), Pt3D(13, 3, 4));
        SelectOnly({skins[0], skins[1]});
    });
    WindowItem18();
    long undos = 0;
    Step([&] {
        ASSERT_TRUE(HasTab(84));
        Palette()->getTabPageMgr()->SetCurTab(84u);
        EXPECT_EQ(Box(3906), 2) << "one skin is drafted, the other not";
        EXPECT_EQ(Text(3908), "") << "their start angles differ";
        EXPECT_EQ(Box(3901), 0);
        undos = undo->UndoCount();
        PostClickOn(3901);
    });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(skins[i]->m_constructDoubles[3], 1) << "simplified";
            EXPECT_EQ(skins[i]->m_constructDoubles[4], i ? 365 : 0) << "its own draft";
            EXPECT_EQ(skins[i]->m_constructDoubles[5], i ? 355 : 0);
        }
        SelectOnly({skins[1]});
        ASSERT_TRUE(HasTab(84));
        Palette()->getTabPageMgr()->SetCurTab(84u);
        EXPECT_EQ(Box(3906), 1);
        EXPECT_NEAR(Num(3908), 5, 1e-12);
        EXPECT_NEAR(Num(3910), -5, 1e-12);
        PostClickOn(3906);
    });
    Step([&] { EXPECT_EQ(Box(3906), 0); });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(skins[1]->m_constructDoubles[4], 0) << "draft off";
        EXPECT_EQ(skins[1]->m_constructDoubles[5], 0);
        EXPECT_EQ(skins[1]->m_xAxis.x, 1) << "magnitudes kept";
    });
    for (char mode : {char(2), char(1)}) {
        Step([&, mode] {
            SCOPED_TRACE(int(mode));
            SaveAndReopen(root + "docs/skins" + std::to_string(mode) + ".qm", mode);
            const std::vector<ASurfClass*> back = Made(13);
            ASSERT_EQ(back.size(), 2u);
            for (ASurfClass* s : back) {
                EXPECT_EQ(s->m_constructDoubles[3], 1);
                EXPECT_EQ(s->m_constructDoubles[4], 0);
            }
            WINDOW_SetFileChanged(0);
        });
    }
    ASSERT_EQ(Run(), 0);
}

// A deformed solid's stretch slider dragged to its middle shows 50 in its field and Apply
// stores it; a typed 150 moves the slider to its end while the field keeps 150, and Apply
// stores 150; a negative bend resistance typed with it is dropped.
TEST_F(SurfPagesApp, ADeformationSliderAndItsFieldFollowEachOtherAndApplyStoresTheField) {
    SolidClass* deformed = nullptr;
    Step([&] {
        deformed = Feature(244, [](SolidClass* s) {
            s->data.D1 = 1;
            s->data.D2 = 10;
            s->data.D3 = 20;
            s->data.S3 = 5;
        });
        SelectOnly({deformed});
    });
    WindowItem18();
    auto slider = [] {
        return dynamic_cast<kvoSliderControl*>(Palette() ? Palette()->FindCtl(3204) : nullptr);
    };
    Step([&] {
        ASSERT_TRUE(HasTab(70));
        Palette()->getTabPageMgr()->SetCurTab(70u);
        EXPECT_NEAR(Num(3203), 10, 1e-12);
        ASSERT_NE(slider(), nullptr);
        double at = -1;
        slider()->GetValue(at);
        EXPECT_EQ(at, 10);
        kvoEventSlider moved(2305, slider());
        moved.m_dValue = 50;
        moved.m_value = 50;
        kvoDialog::SysDispatchEvent(Palette(), 3204, moved);
    });
    Step([&] { EXPECT_NEAR(Num(3203), 50, 1e-12) << "the field follows the slider"; });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(deformed->data.D2, 50);
        PostTyping(3203, "150");
        PostTyping(3206, "-3");
    });
    Step([&] {
        double at = -1;
        slider()->GetValue(at);
        EXPECT_EQ(at, 100) << "the slider stops at its end";
        EXPECT_NEAR(Num(3203), 150, 1e-12);
    });
    Apply();
    Step([&] {
        EXPECT_EQ(deformed->data.D2, 150);
        EXPECT_EQ(deformed->data.D3, 20) << "a negative resistance is dropped";
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
}

// A face move of 2 along x: the page shows distance 2 and direction (1, 0, 0); a typed distance
// of 3 moves the second point to 3 along x, a typed direction y of 1 turns the move to (1, 1, 0)
// keeping its length; Ctrl+Z takes the turn back.
TEST_F(SurfPagesApp, AFaceMovesDistanceAndDirectionMoveItsSecondPoint) {
    SolidClass* move = nullptr;
    Step([&] {
        move = Feature(234, [](SolidClass* s) {
            const Pt3D pts[2] = {Pt3D(1, 1, 1), Pt3D(3, 1, 1)};
            s->AssignPts(pts, 2);
        });
        SelectOnly({move});
    });
    WindowItem18();
    Step([&] {
        ASSERT_TRUE(HasTab(67));
        Palette()->getTabPageMgr()->SetCurTab(67u);
        EXPECT_NEAR(Num(3050), 2, 1e-12);
        EXPECT_NEAR(Num(3051), 1, 1e-12);
        EXPECT_NEAR(Num(3052), 0, 1e-12);
        PostTyping(3050, "3");
    });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        EXPECT_NEAR(move->GetPts(1).x, 4, 1e-12);
        PostTyping(3052, "1");
    });
    Apply();
    Step([&] {
        const Pt3D d = move->GetPts(1) - move->GetPts(0);
        EXPECT_NEAR(d.x, 3 / std::sqrt(2.0), 1e-9);
        EXPECT_NEAR(d.y, 3 / std::sqrt(2.0), 1e-9);
        EXPECT_NEAR(move->GetPts(0).x, 1, 1e-12) << "the first point stays";
    });
    Undo();
    Step([&] {
        EXPECT_NEAR(move->GetPts(1).x, 4, 1e-12);
        EXPECT_NEAR(move->GetPts(1).y, 1, 1e-12);
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
}

// The bend, twist, stretch and stitch pages: two features of a kind whose first value differs
// show it blank; what is typed goes into both; lengths are shown in millimetres, angles and the
// heal tolerance as plain numbers.
TEST_F(SurfPagesApp, BendTwistStretchAndStitchNumbersAreWrittenWhereTyped) {
    struct Case {
        const char* name;
        unsigned char kind;
        unsigned page;
        unsigned fields[2];
        double values[2];     // of the first feature; the second has 1 more in the first value
        double shown[2];      // the second field in millimetres where it is a length
        std::string typed[2]; // into the fields, blank for none
        double written[2];    // the parameters after Apply
        int parameters[2];
    };
    const std::vector<Case> cases = {
        {"bend", 50, 83, {3950, 3951}, {2, 30}, {0, 30}, {"25.4", ""}, {1, 30}, {1, 2}},
        {"twist", 51, 98, {4341, 4342}, {0, 90}, {0, 90}, {"", "180"}, {0, 180}, {1, 2}},
        {"stretch", 52, 99, {4361, 0}, {1, 0}, {0, 0}, {"76.2", ""}, {3, 0}, {2, 0}},
        {"stitch",
         223,
         84,
         {4000, 4001},
         {0.1, 0.1},
         {0, 0.1},
         {"-1", "0.5"},
         {-1.0 / 25.4, 0.5},
         {1, 3}},
    };
    auto param = [](SolidClass* s, int n) -> double& {
        double* p[7] = {&s->data.D1, &s->data.D2, &s->data.D3, &s->data.D4,
                        &s->data.D5, &s->data.D6, &s->data.D7};
        return *p[n - 1];
    };
    script.waitForSteps = true;
    std::vector<std::array<SolidClass*, 2>> made(cases.size());
    bool first = true;
    for (size_t i = 0; i < cases.size(); ++i) {
        Step([&, i] {
            const Case& c = cases[i];
            prefs->m_units->m_unitType = 4;
            for (int k = 0; k < 2; ++k)
                made[i][size_t(k)] = Feature(c.kind, [&](SolidClass* s) {
                    for (int f = 0; f < 2; ++f)
                        if (c.parameters[f])
                            param(s, c.parameters[f]) = c.values[f] + (f == 0 ? k : 0);
                });
            SelectOnly({made[i][0], made[i][1]});
        });
        if (first) WindowItem18();
        first = false;
        Step([&, i] {
            const Case& c = cases[i];
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(HasTab(c.page));
            Palette()->getTabPageMgr()->SetCurTab(c.page);
            EXPECT_EQ(Text(c.fields[0]), "") << "the first values differ";
            if (c.fields[1]) {
                EXPECT_NEAR(Num(c.fields[1]), c.shown[1], 1e-9);
            }
            for (int f = 0; f < 2; ++f)
                if (c.fields[f] && !c.typed[f].empty()) PostTyping(c.fields[f], c.typed[f]);
        });
        Apply();
        Step([&, i] {
            const Case& c = cases[i];
            SCOPED_TRACE(c.name);
            EXPECT_TRUE(boxes.empty());
            for (int k = 0; k < 2; ++k)
                for (int f = 0; f < 2; ++f) {
                    if (!c.parameters[f]) continue;
                    const double want =
                        c.typed[f].empty() ? c.values[f] + (f == 0 ? k : 0) : c.written[f];
                    EXPECT_NEAR(param(made[i][size_t(k)], c.parameters[f]), want, 1e-12)
                        << k << " " << f;
                }
            prefs->m_units->m_unitType = 1;
        });
    }
    Step([] { WINDOW_SetFileChanged(0); });
    ASSERT_EQ(Run(), 0);
}

// A bicubic NURBS face of 6 by 4 control points: the face page shows the degrees and counts of
// the face's spline surface, and no rational mark; a second face switches the page off.
TEST_F(SurfPagesApp, TheFacePageShowsTheDegreesAndCountsOfItsSplineSurface) {
    ASurfClass* faces[2] = {};
    Step([&] {
        double knotsU[10] = {0, 0, 0, 0, 1.0 / 3, 2.0 / 3, 1, 1, 1, 1};
        double knotsV[8] = {0, 0, 0, 0, 1, 1, 1, 1};
        for (int f = 0; f < 2; ++f) {
            std::vector<Pt3D> points;
            for (int i = 0; i < 6; ++i)
                for (int j = 0; j < 4; ++j)
                    points.push_back(Pt3D(i + 10.0 * f, j, 0.1 * i * j));
            auto* s = new ASurfClass();
            s->m_flags.SetSubType(225);
            ASSERT_EQ(GEI_ControlPtsToSurf(3, 0, 6, 10, knotsU, 3, 0, 4, 8, knotsV, points.data(),
                                           nullptr, s, 0),
                      1);
            thelist->Insert(s);
            s->DrawAllWindows(kDrawNormal);
            faces[f] = s;
        }
        Fit(Pt3D(-1, -1, -1), Pt3D(16, 4, 2));
        SelectOnly({faces[0]});
    });
    WindowItem18();
    Step([&] {
        ASSERT_TRUE(HasTab(83));
        Palette()->getTabPageMgr()->SetCurTab(83u);
        NurbSurfClass net;
        ASSERT_EQ(GEI_SurfToArray(faces[0], &net), 1);
        EXPECT_EQ(Text(3852), std::to_string(net.degreeU));
        EXPECT_EQ(Text(3855), std::to_string(net.degreeV));
        EXPECT_EQ(Text(3859), std::to_string(net.nU));
        EXPECT_EQ(Text(3861), std::to_string(net.nV));
        EXPECT_EQ(Text(3852) + Text(3855) + Text(3859) + Text(3861), "3364");
        EXPECT_EQ(Text(3853) + Text(3856), "") << "not rational";
        SelectOnly({faces[0], faces[1]});
        EXPECT_FALSE(HasTab(83)) << "shown for one face alone";
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
}

// Bicubic faces of 6 by 4 control points whose weights vary along one direction: the face page
// marks that direction's row rational and leaves the other blank; weights given without a
// rational flag make no rational face.
TEST_F(SurfPagesApp, TheFacePageMarksRationalTheDirectionItsWeightsVaryAlong) {
    struct Case {
        const char* name;
        short u, v; // the rational flags given
        double du, dv;
        const char* uRow;
        const char* vRow;
    };
    const Case cases[] = {
        {"weights along u", 1, 0, 0.5, 0, "Rational", ""},
        {"weights along v", 0, 1, 0, 0.5, "", "Rational"},
        // Weights without a rational flag are not taken.
        {"no flag", 0, 0, 0.5, 0.5, "", ""},
    };
    std::vector<ASurfClass*> faces;
    Step([&] {
        double knotsU[10] = {0, 0, 0, 0, 1.0 / 3, 2.0 / 3, 1, 1, 1, 1};
        double knotsV[8] = {0, 0, 0, 0, 1, 1, 1, 1};
        for (std::size_t f = 0; f < std::size(cases); ++f) {
            const Case& c = cases[f];
            std::vector<Pt3D> points;
            std::vector<double> weights;
            for (int i = 0; i < 6; ++i)
                for (int j = 0; j < 4; ++j) {
                    points.push_back(Pt3D(i + 10.0 * double(f), j, 0.1 * i * j));
                    weights.push_back(1 + c.du * i + c.dv * j);
                }
            auto* s = new ASurfClass();
            s->m_flags.SetSubType(225);
            ASSERT_EQ(GEI_ControlPtsToSurf(3, c.u, 6, 10, knotsU, 3, c.v, 4, 8, knotsV,
                                           points.data(), weights.data(), s, 0),
                      1);
            thelist->Insert(s);
            s->DrawAllWindows(kDrawNormal);
            faces.push_back(s);
        }
        Fit(Pt3D(-1, -1, -1), Pt3D(16, 4, 2));
        SelectOnly({faces[0]});
    });
    WindowItem18();
    for (std::size_t f = 0; f < std::size(cases); ++f)
        Step([&, f] {
            SCOPED_TRACE(cases[f].name);
            SelectOnly({faces[f]});
            ASSERT_TRUE(HasTab(83));
            Palette()->getTabPageMgr()->SetCurTab(83u);
            EXPECT_EQ(Text(3853), cases[f].uRow);
            EXPECT_EQ(Text(3856), cases[f].vRow);
            WINDOW_SetFileChanged(0);
        });
    ASSERT_EQ(Run(), 0);
}

// Poly-curve surfaces show and hide their law curve (input 5 of subtype 59, input 3 of the
// others) through the page's box as one undo step; a surface without a law curve is skipped;
// Ctrl+Z shows the law curves again and both file forms keep them hidden.
TEST_F(SurfPagesApp, APolyCurveSurfacesLawCurveIsShownAndHiddenFromItsPage) {
    struct Case {
        unsigned char kind;
        int inputs; // linked curves; the law curve is 5 for 59, else 3
    };
    const std::vector<Case> cases = {{59, 5}, {56, 3}, {15, 2}};
    std::vector<ASurfClass*> surfaces;
    std::vector<EntData*> laws;
    Step([&] {
        for (size_t k = 0; k < cases.size(); ++k) {
            auto* s = new ASurfClass();
            s->m_flags.SetSubType(cases[k].kind);
            EntData* law = nullptr;
            for (int n = 1; n <= cases[k].inputs; ++n) {
                EntData* c = Put(new LineClass(Pt3D(10.0 * k, n, 0), Pt3D(10.0 * k + 4, n, 0)));
                LINK_AddPCLink(c, s, LINK_POLY_SURF, 0, LINK_CLASS_NORMAL);
                if (n == (cases[k].kind == 59 ? 5 : 3)) law = c;
            }
            s->m_facetsDue = 0;
            thelist->Insert(s);
            surfaces.push_back(s);
            laws.push_back(law);
        }
        Fit(Pt3D(-1, -1, -1), Pt3D(26, 7, 2));
        SelectOnly({surfaces.begin(), surfaces.end()});
    });
    WindowItem18();
    long undos = 0;
    Step([&] {
        ASSERT_TRUE(HasTab(54));
        Palette()->getTabPageMgr()->SetCurTab(54u);
        EXPECT_EQ(Box(2400), 2) << "the third surface has no law curve to show";
        undos = undo->UndoCount();
        PostClickOn(2400);
    });
    Step([&] { EXPECT_EQ(Box(2400), 0); });
    Apply();
    Step([&] {
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        ASSERT_EQ(laws[2], nullptr);
        for (int k = 0; k < 2; ++k)
            EXPECT_EQ(laws[size_t(k)]->m_flags.membership, 1) << "law curve " << k << " hidden";
        EXPECT_EQ(surfaces[0]->m_constructDoubles[0], 0) << "the surfaces themselves unchanged";
        SelectOnly({surfaces[0], surfaces[1]});
        EXPECT_EQ(Box(2400), 0);
    });
    Undo();
    Step([&] {
        for (int k = 0; k < 2; ++k)
            EXPECT_EQ(laws[size_t(k)]->m_flags.membership, 0) << "law curve " << k << " shown";
    });
    Redo();
    for (char mode : {char(2), char(1)}) {
        Step([&, mode] {
            SCOPED_TRACE(int(mode));
            SaveAndReopen(root + "docs/polyc" + std::to_string(mode) + ".qm", mode);
            long hidden = 0;
            for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
                if (EntData* e = el->Data(); e && e->m_flags.type == ENT_LINE)
                    hidden += e->m_flags.membership ? 1 : 0;
            EXPECT_EQ(hidden, 2);
            WINDOW_SetFileChanged(0);
        });
    }
    ASSERT_EQ(Run(), 0);
}

// Match surfaces of continuity 0 and 1: no radio button is on; choosing curvature records and
// changes only the surface that had tangent continuity.
TEST_F(SurfPagesApp, AMatchChoiceWritesOnlyTheSurfacesThatDiffer) {
    ASurfClass* matches[2] = {};
    Step([&] {
        // Match surfaces are rebuilt from surfaces these tests do not make: their rebuild keeps
        // what they have.
        SURFU_SetRegenRoutine(62, [](ASurfClass*) -> short { return 1; });
        for (int i = 0; i < 2; ++i) {
            auto* s = new ASurfClass();
            s->m_flags.SetSubType(62);
            s->m_s1 = short(i);
            s->m_facetsDue = 0;
            thelist->Insert(s);
            matches[i] = s;
        }
        SelectOnly({matches[0], matches[1]});
    });
    WindowItem18();
    long undos = 0;
    Step([&] {
        ASSERT_TRUE(HasTab(88));
        Palette()->getTabPageMgr()->SetCurTab(88u);
        auto on = [](unsigned id) {
            auto* r = dynamic_cast<kvoRadioBtnControl*>(Ctl(id));
            return r && r->IsChecked();
        };
        EXPECT_FALSE(on(4100) || on(4101)) << "the continuities differ";
        undos = undo->UndoCount();
        PostClickOn(4101);
    });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        EXPECT_EQ(matches[0]->m_s1, 1);
        EXPECT_EQ(matches[1]->m_s1, 1);
    });
    Undo();
    Step([&] {
        EXPECT_EQ(matches[0]->m_s1, 0);
        EXPECT_EQ(matches[1]->m_s1, 1) << "left alone by the Apply, and so by its undo";
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
}

// Two skin solids, the second of another kind and drafted, whose minimize-twist options differ:
// that box and the draft box show mixed; "simplify" and "arc length" checked on both simplify
// both, give the plain skin its arc length and leave the other kind's arc length, twist and
// draft as they were.
TEST_F(SurfPagesApp, SkinSolidsTakeOnlyTheOptionsTheirKindAllows) {
    SolidClass* skins[2] = {};
    Step([&] {
        skins[0] = Feature(224, [](SolidClass* s) { s->data.XAxis = Pt3D(1, 1, 0); });
        skins[1] = Feature(224, [](SolidClass* s) {
            s->data.D2 = 1;
            s->data.S1 = 1;
            s->data.D5 = 370;
            s->data.D6 = 350;
            s->data.XAxis = Pt3D(2, 3, 0);
        });
        SelectOnly({skins[0], skins[1]});
    });
    WindowItem18();
    long undos = 0;
    Step([&] {
        ASSERT_TRUE(HasTab(100));
        Palette()->getTabPageMgr()->SetCurTab(100u);
        EXPECT_EQ(Box(4385), 2) << "minimize twist differs";
        EXPECT_EQ(Box(4386), 2) << "one is drafted";
        EXPECT_EQ(Box(4381), 0);
        EXPECT_EQ(Text(4388), "");
        undos = undo->UndoCount();
        PostClickOn(4381);
        PostClickOn(4384);
    });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        EXPECT_EQ(skins[0]->data.D4, 1);
        EXPECT_EQ(skins[1]->data.D4, 1);
        EXPECT_EQ(skins[0]->data.D1, 1) << "the plain skin's arc length";
        EXPECT_EQ(skins[1]->data.D1, 0) << "another kind keeps its arc length";
        EXPECT_EQ(skins[0]->data.D2, 0);
        EXPECT_EQ(skins[1]->data.D2, 1);
        EXPECT_EQ(skins[0]->data.D5, 0) << "no draft given to the undrafted skin";
        EXPECT_EQ(skins[1]->data.D5, 370);
        EXPECT_EQ(skins[1]->data.XAxis.y, 3);
        SelectOnly({skins[0]});
        Palette()->getTabPageMgr()->SetCurTab(100u);
        EXPECT_TRUE(Enabled(4386));
        PostClickOn(4382);
    });
    // Perpendicular skins take no draft: the box and its values go grey while it is checked.
    Step([&] {
        EXPECT_EQ(Box(4382), 1);
        EXPECT_FALSE(Enabled(4386));
        EXPECT_FALSE(Enabled(4388));
        PostClickOn(4382);
    });
    Step([&] {
        EXPECT_TRUE(Enabled(4386));
        EXPECT_FALSE(Enabled(4388)) << "the draft is still off";
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
}

// Two deformed surfaces whose tangent switches differ: a typed magnitude goes into both and
// each keeps its switch; a click makes the box definite and Apply writes it into both.
TEST_F(SurfPagesApp, DeformedSurfacesKeepTheirTangentUntilItsBoxIsClicked) {
    ASurfClass* surfaces[2] = {};
    Step([&] {
        // Deformed surfaces are rebuilt from surfaces these tests do not make: their rebuild
        // keeps what they have.
        SURFU_SetRegenRoutine(58, [](ASurfClass*) -> short { return 1; });
        for (int i = 0; i < 2; ++i) {
            auto* s = new ASurfClass();
            s->m_flags.SetSubType(58);
            s->m_s2 = short(i);
            s->m_constructDoubles[0] = 1;
            s->m_constructDoubles[5] = 7;
            s->m_facetsDue = 0;
            thelist->Insert(s);
            surfaces[i] = s;
        }
        SelectOnly({surfaces[0], surfaces[1]});
    });
    WindowItem18();
    Step([&] {
        ASSERT_TRUE(HasTab(87));
        Palette()->getTabPageMgr()->SetCurTab(87u);
        EXPECT_EQ(Box(4062), 2);
        EXPECT_NEAR(Num(4060), 7, 1e-12);
        PostTyping(4051, "2.5");
        PostTyping(4060, "7.9");
    });
    Apply();
    int shown = -1;
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(surfaces[i]->m_constructDoubles[0], 2.5);
            EXPECT_EQ(surfaces[i]->m_constructDoubles[5], 7) << "a whole resolution";
            EXPECT_EQ(surfaces[i]->m_s2, i) << "its own tangent";
        }
        PostClickOn(4062);
    });
    Step([&] {
        shown = Box(4062);
        EXPECT_NE(shown, 2) << "a click leaves no mixed box";
    });
    Apply();
    Step([&] {
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(surfaces[i]->m_s2, shown);
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
}

// The drawing the surface pages' journey opens: a tube of diameter 0.5 along a line 4 long,
// seen from the top, kept in the source tree in the binary form (QM_UPDATE_GOLDEN writes it
// anew); the kept file must open with its tube.
TEST_F(SurfPagesApp, TheJourneysTubeDrawingOpensWithItsTube) {
    Step([&] {
        const std::string kept = std::string(QM_JOURNEY_DATA) + "/tube.vq3";
        if (std::getenv("QM_UPDATE_GOLDEN")) {
            EntData* path = Put(new LineClass(Pt3D(-2, 0, 0), Pt3D(2, 0, 0)));
            Built(20, {path}, LINK_TUBE_SURF,
                  [](ASurfClass* s) { s->m_constructDoubles[0] = 0.25; });
            Fit(Pt3D(-3, -2, -1), Pt3D(3, 2, 1));
            ASSERT_EQ(NATIVE_SaveDrawing(kept.c_str(), 2, 0), 1);
        }
        Reopen(kept, 2);
        ASurfClass* tube = Find(20);
        ASSERT_NE(tube, nullptr);
        EXPECT_EQ(tube->m_constructDoubles[0], 0.25);
        ExpectRelNear(Area(tube), 2 * kPi * 0.25 * 4);
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
}

namespace {

// The value pages' kinds are rebuilt from surfaces these tests do not make: their rebuild
// keeps what they have.
short KeptRebuild(ASurfClass*) {
    return 1;
}

} // namespace

// The offset, tangent-cover and cap pages: what is typed is written (a negative or zero offset
// as typed), and a cover resolution outside (1, 100) is dropped but the cover is still
// recorded and rebuilt.
TEST_F(SurfPagesApp, OffsetCoverAndCapValuesAreWrittenAsTheirPagesAllow) {
    struct Case {
        unsigned char kind;
        unsigned page, field;
        std::string typed;
        int value;   // the value number read back
        double want; // after Apply
        int steps;   // undo steps the Apply left
    };
    const std::vector<Case> cases = {
        {223, 78, 3600, "-2", 1, -2, 1},     {223, 78, 3600, "0", 1, 0, 1},
        {223, 78, 3600, "-0.5", 1, -0.5, 1}, {63, 89, 4151, "100", 6, 10, 1},
        {63, 89, 4151, "1", 6, 10, 1},       {63, 89, 4151, "50", 6, 50, 1},
        {63, 89, 4151, "50", 6, 50, 0},      {64, 90, 4176, "3", 2, 3, 1},
    };
    std::map<unsigned char, ASurfClass*> made;
    Step([&] {
        for (unsigned char kind : {223, 63, 64}) {
            SURFU_SetRegenRoutine(kind, KeptRebuild);
            // A sheet of its own stands for what the kind is built from.
            auto* s = new ASurfClass();
            double knots[4] = {0, 0, 1, 1};
            Pt3D corners[4] = {Pt3D(0, 0, kind), Pt3D(0, 1, kind), Pt3D(1, 0, kind),
                               Pt3D(1, 1, kind)};
            ASSERT_EQ(
                GEI_ControlPtsToSurf(1, 0, 2, 4, knots, 1, 0, 2, 4, knots, corners, nullptr, s, 0),
                1);
            s->m_flags.SetSubType(kind);
            s->m_constructDoubles[0] = 1;
            s->m_constructDoubles[1] = 2;
            s->m_constructDoubles[5] = 10;
            thelist->Insert(s);
            made[kind] = s;
        }
        SelectOnly({made[223]});
    });
    WindowItem18();
    script.waitForSteps = true;
    std::vector<int> counts(cases.size(), 0);
    for (size_t i = 0; i < cases.size(); ++i) {
        Step([&, i] {
            const Case& c = cases[i];
            SelectOnly({made[c.kind]});
            ASSERT_TRUE(HasTab(c.page));
            Palette()->getTabPageMgr()->SetCurTab(c.page);
            counts[i] = int(undo->UndoCount());
            PostTyping(c.field, c.typed);
        });
        Apply();
        Step([&, i] {
            const Case& c = cases[i];
            SCOPED_TRACE(i);
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(made[c.kind]->m_constructDoubles[c.value - 1], c.want);
            EXPECT_EQ(int(undo->UndoCount()) - counts[i], c.steps);
        });
    }
    Step([] { WINDOW_SetFileChanged(0); });
    ASSERT_EQ(Run(), 0);
}

// A line 2 long swept 3 along z: the sweep page shows the length and direction; a new length
// of 5 and a direction x typed beside the kept y and z tilt the sweep to (1, 0, 1), and the
// modeler's area is the line's length times the sweep's reach across it.
TEST_F(SurfPagesApp, ASweepsLengthAndDirectionRegenerateItToTheirArea) {
    ASurfClass* sweep = nullptr;
    Step([&] {
        EntData* line = Put(new LineClass(Pt3D(0, 0, 0), Pt3D(2, 0, 0)));
        sweep = Built(28, {line}, LINK_SWEEP_SURF, [](ASurfClass* s) {
            s->m_xAxis = Pt3D(0, 0, 1);
            s->m_constructDoubles[0] = 3;
        });
        ExpectRelNear(Area(sweep), 6);
        Fit(Pt3D(-1, -1, -1), Pt3D(3, 1, 4));
        SelectOnly({sweep});
    });
    WindowItem18();
    Step([&] {
        ASSERT_TRUE(HasTab(22));
        Palette()->getTabPageMgr()->SetCurTab(22u);
        EXPECT_NEAR(Num(800), 3, 1e-12);
        EXPECT_NEAR(Num(803), 1, 1e-12);
        PostTyping(800, "5");
        PostTyping(801, "1");
    });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(sweep->m_constructDoubles[0], 5);
        EXPECT_NEAR(sweep->m_xAxis.x, 1 / std::sqrt(2.0), 1e-12);
        EXPECT_NEAR(sweep->m_xAxis.z, 1 / std::sqrt(2.0), 1e-12);
        ExpectRelNear(Area(sweep), 2 * 5 / std::sqrt(2.0));
    });
    for (char mode : {char(2), char(1)}) {
        Step([&, mode] {
            SCOPED_TRACE(int(mode));
            SaveAndReopen(root + "docs/sweep" + std::to_string(mode) + ".qm", mode);
            sweep = Find(28);
            ASSERT_NE(sweep, nullptr);
            EXPECT_EQ(sweep->m_constructDoubles[0], 5);
            ExpectRelNear(Area(sweep), 2 * 5 / std::sqrt(2.0));
            WINDOW_SetFileChanged(0);
        });
    }
    ASSERT_EQ(Run(), 0);
}
