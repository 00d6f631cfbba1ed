// The surface feature pages of the Edit Object palette in the running application: a tube's
// diameter, a revolution's angle, a plane's centre and normal, a fillet's radius and a blend's
// edges typed and applied as one undo step regenerate the surfaces to the area the values
// describe; blank, mixed and unreadable values write nothing; both file forms keep the values.

#include "app/tests/surftools_app.h"

#include "modeling/base/units/units.h"
#include "modeling/cad_entities/core/linkmgr.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/surfaces/ssurf.h"
#include "modeling/cad_entities/surfaces/surf.h"
#include "modeling/cad_entities/surfaces/surfmenus.h"
#include "modeling/cad_entities/surfaces/surfuio_create.h"
#include "modeling/cad_entities/surfaces/surfuio_station.h"
#include "modeling/dialogs/entedit.h"
#include "modeling/dialogs/enteditpage.h"
#include "modeling/dialogs/enteditsurf.h"
#include "modeling/macfiles/sys_controls.h"
#include "modeling/macfiles/sys_screenshot.h"
#include "modeling/preferences/prefs.h"
#include "modeling/ui/ctrlbtn.h"
#include "modeling/ui/ctrledit.h"
#include "modeling/ui/ctrlslider.h"
#include "modeling/ui/dialogc.h"
#include "modeling/ui/kvoevent.h"
#include "modeling/ui/menuids.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>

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
            surfcreate::gSORDegree = 360;
        });
    }
    static kvoEntEditDlgC* Palette() { return pTheEntEditDlg; }
    static std::string Text(unsigned id) {
        char text[128] = {};
        if (pTheEntEditDlg) pTheEntEditDlg->GetControlText(id, text, sizeof text);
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
    static bool Shown(unsigned id) {
        kvoControl* c = Palette() ? Palette()->FindCtl(id) : nullptr;
        return c && c->IsVisible();
    }
    // The state a check box shows: 0, 1, or 2 mixed; -1 without the box.
    static int Box(unsigned id) {
        auto* c = Palette() ? dynamic_cast<kvoCheckBtnControl*>(Palette()->FindCtl(id)) : nullptr;
        if (!c) return -1;
        return c->IsUnknown() ? 2 : c->IsChecked() ? 1 : 0;
    }
    void PostClickOn(unsigned id) {
        ASSERT_NE(Palette(), nullptr);
        kvoControl* c = Palette()->FindCtl(id);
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
        if (kvoControl* c = Palette() ? Palette()->FindCtl(id) : nullptr) c->SetText("");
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
        surfuio::gTubeRadius = 0.5;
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
    });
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
