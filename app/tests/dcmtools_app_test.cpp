// The constraint palette's tools in the running application: sketch mode entered from the
// palette, curves of the sketch picked with clicks and marquees, the records each tool makes,
// the quick bar of the offset tool, and Ctrl+Z taking a tool's records and the solve back.
#include "app/tests/running_app.h"

#include "app/dcmtools.h"
#include "foundation/strings/istring.h"
#include "foundation/system/sys_beep.h"
#include "foundation/ui/menuids.h"
#include "foundation/ui/prompt.h"
#include "interaction/dialogs/dcmvcrdlg.h"
#include "interaction/dialogs/entedit.h"
#include "interaction/dialogs/equationsdlg.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/dialogc.h"
#include "interaction/ui/instream.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/annotations/dcmclass.h"
#include "model/annotations/dcmsketch.h"
#include "model/annotations/linefonts.h"
#include "model/annotations/sketchdata.h"
#include "model/annotations/text.h"
#include "model/annotations/varequation.h"
#include "model/annotations/varrelations.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/dimensions/ndim.h"
#include "model/entities/linkmgr.h"
#include "model/globals/inputslots.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_clock.h"
#include "platform/system/sys_timer.h"
#include "platform/system/sys_windows.h"
#include "platform/views/renderoptions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

class DcmTools : public RunningApp {
protected:
    void SetUp() override {
        RunningApp::SetUp();
        RenderOptions = RenderClass{};
        gDCMOffset = 0.25;
    }
    static PopUpClass* Palette() {
        PopUpClass* p = nullptr;
        return POPUP_GetPopup(kConstraintToolsMenu, &p) ? p : nullptr;
    }
    // A press on the palette's button of an option.
    void PressItem(short item) {
        Step([this, item] {
            PopUpClass* p = Palette();
            ASSERT_NE(p, nullptr);
            WindowRef w = SYS_WindowOfId(p->GetWindowID());
            ASSERT_NE(w, nullptr);
            for (short y = 1; y < p->GetHeight(); ++y)
                for (short x = 1; x < p->GetWidth(); ++x) {
                    short hit = -1;
                    p->GetItemHit(x, y, &hit);
                    if (hit != item) continue;
                    const short h = short(w->content.left + x + 4),
                                v = short(w->content.top + y + 4);
                    script.PostMouseDown(h, v);
                    script.PostMouseUp(h, v);
                    return;
                }
            FAIL() << "no button for item " << item;
        });
    }
    void StartSketch() {
        Step([] {
            // No snapping and no grid: the clicks land where they are made.
            SmartCursor->EnableSnaps(0, 0);
            SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
            instream_options(kWindowMenu, kSketchSlot);
        });
        PressItem(0);
        Step([this] { ClickLocal(200, 180); });
        Step([] {
            ASSERT_EQ(sketchData.active, 1);
            ASSERT_NE(sketchData.sketch, nullptr);
        });
    }
    // A member of the sketch.
    static LineClass* Member(Pt3D a, Pt3D b) {
        LineClass* l = Line(a, b);
        LINK_AddPCLink(l, sketchData.sketch, LINK_SKETCH, 0, 1);
        return l;
    }
    static CircleClass* Circle(Pt3D c, double r) {
        auto* circle = new CircleClass(c, r, Pt3D(0, 0, 1));
        thelist->Insert(circle);
        circle->DrawAllWindows(kDrawNormal);
        LINK_AddPCLink(circle, sketchData.sketch, LINK_SKETCH, 0, 1);
        return circle;
    }
    // The animation dialog on the screen, or null.
    static kvoDcmVcrDlgC* Animation() {
        for (kvoDialog* d : DLGC_ActiveDialogs())
            if (auto* v = dynamic_cast<kvoDcmVcrDlgC*>(d); v && v->IsManaged()) return v;
        return nullptr;
    }
    // A click on a control of a dialog.
    void ClickIn(kvoDialog* d, unsigned id) {
        ASSERT_NE(d, nullptr);
        kvoControl* c = d->FindCtl(id);
        ASSERT_NE(c, nullptr) << id;
        kvoRect r;
        ASSERT_TRUE(c->GetBounds(r, 0));
        const short x = short((r.left + r.right) / 2), y = short((r.top + r.bottom) / 2);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    void ClickAt(Pt3D const& p) {
        short x = 0, y = 0;
        curview->ModToWin(p, &x, &y);
        ClickLocal(x, y);
    }
    // A marquee from a to b (model points).
    void Marquee(Pt3D const& a, Pt3D const& b) {
        short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        curview->ModToWin(a, &x0, &y0);
        curview->ModToWin(b, &x1, &y1);
        SYS_LocalToGlobal(globals->m_curWindow, &x0, &y0);
        SYS_LocalToGlobal(globals->m_curWindow, &x1, &y1);
        script.PostMove(x0, y0);
        script.PostMouseDown(x0, y0);
        script.PostMove(x0, y0);
        script.PostMove(short((x0 + x1) / 2), short((y0 + y1) / 2));
        script.PostMove(x1, y1);
        script.PostMouseUp(x1, y1);
    }
    void Undo() {
        script.PostKeyDown('z', 6, kModCmd);
        script.PostKeyUp('z', 6, kModCmd);
    }
    static std::vector<DCMClass*> Records(short kind = DCM_ANY_KIND) {
        std::vector<DCMClass*> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (auto* d = dynamic_cast<DCMClass*>(el->Data()))
                if (!d->m_flags.deleted && (kind == DCM_ANY_KIND || d->kind == kind))
                    out.push_back(d);
        return out;
    }
    // The corner, axis and fixed records that hold a rectangle of four lines by its left side.
    static void Hold(std::vector<LineClass*> const& l) {
        auto record = [](short kind, EntData* a, EntData* b, int32_t endA, int32_t endB) {
            auto* d = new DCMClass(kind);
            d->firstEndId = endA;
            d->secondEndId = endB;
            LINK_AddPCLink(a, d, LINK_CONSTRAINTS, 0, 1);
            if (b) LINK_AddPCLink(b, d, LINK_CONSTRAINTS, 0, 1);
            thelist->Insert(d);
            return d;
        };
        for (int i = 0; i < 4; ++i)
            record(DCM_COINCIDENT, l[size_t(i)], l[size_t((i + 1) % 4)], -3, -1);
        record(DCM_HORIZONTAL, l[0], nullptr, 0, 0);
        record(DCM_HORIZONTAL, l[2], nullptr, 0, 0);
        record(DCM_VERTICAL, l[1], nullptr, 0, 0);
        record(DCM_VERTICAL, l[3], nullptr, 0, 0);
        record(DCM_FIXED, l[3], nullptr, 0, 0)->value = -1.0;
    }
    // Sketch mode, a 4 x 2 rectangle of lines drawn on the curve layer and held by its left
    // side, and the smart dimension of its bottom placed below it.
    void DimensionedRectangle(std::vector<LineClass*>& l) {
        StartSketch();
        Step([&l, this] {
            prefs->m_general->m_autoRegen = 1;
            SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
            SmartCursor->UpdateInternalMasks();
            const Pt3D lo = Model(150, 250);
            const Pt3D c[4] = {lo, lo + Pt3D(4, 0, 0), lo + Pt3D(4, 2, 0), lo + Pt3D(0, 2, 0)};
            for (int i = 0; i < 4; ++i)
                l.push_back(Line(c[i], c[(i + 1) % 4]));
            Hold(l);
            // The smart tool of the dimension palette, from the tools palette.
            PopUpClass* palette = nullptr;
            ASSERT_TRUE(POPUP_GetPopup(8, &palette));
            POPUP_SetCurOption(palette->GetMenuID(), 0);
            script.PostMouseDown(2 + 17, short(76 + 8 * 24 + 12));
            script.PostMouseUp(2 + 17, short(76 + 8 * 24 + 12));
        });
        Step([&l, this] { ClickAt(Along(l[0], 0.5)); });
        Step([&l, this] {
            short x = 0, y = 0;
            curview->ModToWin(Along(l[0], 0.5) - Pt3D(0, 1, 0), &x, &y);
            SYS_SetCurrentWindow(CurrentId(), 0);
            MoveLocal(x, short(y - 3));
            MoveLocal(x, y);
        });
        Step([&l, this] { ClickAt(Along(l[0], 0.5) - Pt3D(0, 1, 0)); });
    }
    // The newest dimension of the drawing.
    static DimenClass* LastDimension() {
        DimenClass* dim = nullptr;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data() && !el->Data()->m_flags.deleted && el->Data()->m_flags.type == ENT_DIMEN)
                dim = static_cast<DimenClass*>(el->Data());
        return dim;
    }
    // A model point a fraction of the way along a line.
    static Pt3D Along(LineClass* l, double t) {
        const Pt3D a = l->GetPts(0), b = l->GetPts(1);
        return Pt3D(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    }
    // A model length of n pixels.
    static double Pixels(double n) {
        return (Model(short(100 + n), 100) - Model(100, 100)).length();
    }
};

TEST_F(DcmTools, AutoOverFourConnectedLinesGivesCornersAndAxesAndUndoTakesThemBack) {
    std::vector<LineClass*> l;
    StartSketch();
    Step([&] {
        const Pt3D lo = Model(150, 250), hi = Model(350, 120);
        const Pt3D c[4] = {lo, Pt3D(hi.x, lo.y, lo.z), Pt3D(hi.x, hi.y, lo.z),
                           Pt3D(lo.x, hi.y, lo.z)};
        for (int i = 0; i < 4; ++i)
            l.push_back(Member(c[i], c[(i + 1) % 4]));
    });
    PressItem(2);
    Step([&] { Marquee(Model(120, 280), Model(380, 90)); });
    Step([&] {
        EXPECT_EQ(Records(DCM_COINCIDENT).size(), 4u);
        EXPECT_EQ(Records(DCM_HORIZONTAL).size(), 2u);
        EXPECT_EQ(Records(DCM_VERTICAL).size(), 2u);
        EXPECT_EQ(Records().size(), 8u);
        ASSERT_NE(undo->TopUndoCmd(), nullptr);
        EXPECT_STREQ(undo->TopUndoCmd()->Name(), SS_Text(4878).c_str());
        EXPECT_EQ(undo->TopUndoCmd()->Next(), nullptr) << "one command for the whole use";
        Undo();
    });
    Step([&] {
        EXPECT_TRUE(Records().empty());
        EXPECT_TRUE(undo->UndoStackIsEmpty());
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DcmTools, ParallelOnOneLineMakesNothingAndOnTwoSolvesUntilUndone) {
    LineClass* a = nullptr;
    LineClass* b = nullptr;
    Pt3D b0, b1;
    long beeps = 0;
    StartSketch();
    Step([&] {
        a = Member(Model(150, 250), Model(350, 250));
        b = Member(Model(150, 150), Model(350, 100));
        b0 = b->GetPts(0);
        b1 = b->GetPts(1);
        beeps = SYS_BeepCount();
    });
    PressItem(7);
    // The two picks of a use come in one go, as from a user who does not pause.
    Step([&] {
        ClickAt(Along(a, 0.5));
        ClickAt(Along(a, 0.3));
    });
    Step([&] {
        EXPECT_TRUE(Records().empty()) << "the same line twice";
        EXPECT_GT(SYS_BeepCount(), beeps);
        EXPECT_TRUE(undo->UndoStackIsEmpty());
        ClickAt(Along(a, 0.5));
        ClickAt(Along(b, 0.5));
    });
    Step([&] {
        ASSERT_EQ(Records(DCM_PARALLEL).size(), 1u);
        EXPECT_EQ(Records().size(), 1u);
        ASSERT_NE(undo->TopUndoCmd(), nullptr);
        EXPECT_STREQ(undo->TopUndoCmd()->Name(), SS_Text(4850).c_str());
        const Pt3D da = a->GetPts(1) - a->GetPts(0), db = b->GetPts(1) - b->GetPts(0);
        EXPECT_NEAR((da ^ db).length() / (da.length() * db.length()), 0.0, 1e-6)
            << "the solve made the lines parallel";
        Undo();
    });
    Step([&] {
        EXPECT_TRUE(Records().empty());
        EXPECT_NEAR((b->GetPts(0) - b0).length(), 0.0, 1e-9);
        EXPECT_NEAR((b->GetPts(1) - b1).length(), 0.0, 1e-9);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DcmTools, ConcentricOverThreeCirclesTiesOnlyTheCloseCentres) {
    CircleClass* c[3] = {};
    StartSketch();
    Step([&] {
        const Pt3D o = Model(250, 180);
        const double r = Pixels(20);
        c[0] = Circle(o, r);
        c[1] = Circle(Pt3D(o.x + 0.0005, o.y, o.z), 2 * r);
        c[2] = Circle(Pt3D(o.x + 0.002, o.y, o.z), 3 * r);
    });
    PressItem(10);
    Step([&] { Marquee(Model(150, 260), Model(350, 100)); });
    Step([&] {
        ASSERT_EQ(Records(DCM_CONCENTRIC).size(), 1u);
        EXPECT_EQ(Records().size(), 1u);
        std::vector<EntData*> tied;
        for (const SmartStruct* s = Records()[0]->m_links; s; s = s->next)
            if (s->direction == LINK_DIR_PARENT && s->kind == LINK_CONSTRAINTS)
                tied.push_back(s->target);
        ASSERT_EQ(tied.size(), 2u);
        EXPECT_TRUE((tied[0] == c[0] && tied[1] == c[1]) || (tied[0] == c[1] && tied[1] == c[0]));
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DcmTools, FixedTakesItsValueFromWhereTheLineWasPicked) {
    LineClass* l[3] = {};
    StartSketch();
    Step([&] {
        for (int i = 0; i < 3; ++i)
            l[i] = Member(Model(150, short(100 + 60 * i)), Model(350, short(100 + 60 * i)));
    });
    PressItem(9);
    const double at[3] = {0.01, 0.99, 0.5};
    for (int i = 0; i < 3; ++i)
        Step([&, i] { ClickAt(Along(l[i], at[i])); });
    Step([&] {
        const std::vector<DCMClass*> fixed = Records(DCM_FIXED);
        ASSERT_EQ(fixed.size(), 3u);
        const double want[3] = {0.0, 1.0, -1.0};
        for (int i = 0; i < 3; ++i) {
            const SmartStruct* s = fixed[size_t(i)]->m_links;
            while (s && !(s->direction == LINK_DIR_PARENT && s->kind == LINK_CONSTRAINTS))
                s = s->next;
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->target, l[i]);
            EXPECT_EQ(fixed[size_t(i)]->value, want[i]) << i;
        }
        // A second fixed on the same line makes nothing.
        ClickAt(Along(l[2], 0.5));
    });
    Step([&] {
        EXPECT_EQ(Records(DCM_FIXED).size(), 3u);
        Undo();
    });
    // Each fixed was a command of its own; another palette button changes the tool.
    PressItem(3);
    Step([&] {
        EXPECT_EQ(Records(DCM_FIXED).size(), 2u);
        EXPECT_EQ(promptState.text.rfind(SS_Text(4832), 0), 0u) << promptState.text;
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DcmTools, TheOffsetQuickBarSetsTheDistanceAndTheSketchSolvesToIt) {
    Pt3D a0, b1;
    LineClass* a = nullptr;
    LineClass* b = nullptr;
    StartSketch();
    Step([&] {
        prefs->m_general->m_autoRegen = 1;
        a = Member(Model(150, 250), Model(350, 250));
        b = Member(Model(150, 200), Model(350, 200));
        a0 = a->GetPts(0);
        b1 = b->GetPts(1);
    });
    PressItem(14);
    // The picks and the typed distance come in one go, as from a user who does not pause.
    Step([&] {
        ClickAt(Along(a, 0.5));
        ClickAt(Along(b, 0.5));
        for (char ch : std::string("2.5")) {
            script.PostKeyDown(static_cast<unsigned char>(ch), 0);
            script.PostKeyUp(static_cast<unsigned char>(ch), 0);
        }
        script.PostKeyDown(13, 36);
        script.PostKeyUp(13, 36);
    });
    Step([&] {
        ASSERT_NE(gQBar, nullptr);
        EXPECT_EQ(gQBar->callback, &QBDCMOffset);
        EXPECT_EQ(gDCMOffset, 2.5);
        ASSERT_EQ(Records(DCM_OFFSET).size(), 1u);
        EXPECT_EQ(Records(DCM_OFFSET)[0]->value, 2.5);
        EXPECT_NEAR(std::fabs(a->GetPts(0).y - b->GetPts(0).y), 2.5, 1e-6);
        EXPECT_NEAR(std::fabs(a->GetPts(1).y - b->GetPts(1).y), 2.5, 1e-6);
        char unreadable[1][255] = {"abc"};
        gQBar->callback(unreadable, nullptr, 0, 1);
        EXPECT_EQ(gDCMOffset, 0.0);
        Undo();
    });
    Step([&] {
        EXPECT_TRUE(Records().empty());
        EXPECT_NEAR((a->GetPts(0) - a0).length(), 0.0, 1e-9) << "undo puts the lines back";
        EXPECT_NEAR((b->GetPts(1) - b1).length(), 0.0, 1e-9);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DcmTools, SymmetricDashesItsLineInsideTheCommandAndRefusesUnlikePairs) {
    LineClass* axis = nullptr;
    LineClass* left = nullptr;
    LineClass* right = nullptr;
    CircleClass* circle = nullptr;
    unsigned char style = 0;
    StartSketch();
    Step([&] {
        axis = Member(Model(250, 100), Model(250, 260));
        left = Member(Model(150, 120), Model(200, 240));
        right = Member(Model(350, 120), Model(300, 240));
        circle = Circle(Model(320, 300), Pixels(10));
        style = axis->m_flags.pen.GetLineStyle();
        ASSERT_GT(LFM_Dashed_ID, 0);
        ASSERT_NE(style, LFM_Dashed_ID);
    });
    PressItem(11);
    Step([&] {
        ClickAt(Along(axis, 0.5));
        ClickAt(Along(left, 0.5));
        ClickAt(Along(right, 0.5));
    });
    Step([&] {
        const std::vector<DCMClass*> made = Records(DCM_SYMMETRIC);
        ASSERT_EQ(made.size(), 1u);
        std::vector<EntData*> tied;
        for (const SmartStruct* r = made[0]->m_links; r; r = r->next)
            if (r->direction == LINK_DIR_PARENT && r->kind == LINK_CONSTRAINTS)
                tied.push_back(r->target);
        EXPECT_EQ(tied, (std::vector<EntData*>{axis, left, right}));
        EXPECT_EQ(axis->m_flags.pen.GetLineStyle(), LFM_Dashed_ID);
        ASSERT_NE(undo->TopUndoCmd(), nullptr);
        EXPECT_STREQ(undo->TopUndoCmd()->Name(), SS_Text(4845).c_str());
        Undo();
    });
    Step([&] {
        EXPECT_TRUE(Records().empty());
        EXPECT_EQ(axis->m_flags.pen.GetLineStyle(), style) << "undo gives the line its pen back";
        // A line and a circle are no symmetric pair.
        ClickAt(Along(axis, 0.5));
        ClickAt(Along(left, 0.5));
        short x = 0, y = 0;
        curview->ModToWin(circle->Center(), &x, &y);
        ClickLocal(short(x + 10), y);
    });
    Step([&] {
        EXPECT_TRUE(Records().empty());
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().title, SS_Text(4847));
        EXPECT_EQ(boxes.back().text, SS_Text(4846));
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DcmTools, EachToolPromptsMakesItsKindInItsCommandAndUndoPutsTheGeometryBack) {
    struct Case {
        short option;
        unsigned prompt;
        int picks; // 1: the second line, 2: first then second line, 3: the line and the arc
        short kind;
        unsigned undoName;
    };
    static const Case cases[] = {
        {3, 4832, 1, DCM_HORIZONTAL, 4833},    {4, 4834, 1, DCM_VERTICAL, 4835},
        {6, 4838, 3, DCM_TANGENT, 4839},       {7, 4848, 2, DCM_PARALLEL, 4850},
        {8, 4857, 2, DCM_PERPENDICULAR, 4859}, {12, 4860, 2, DCM_EQUAL_LINES, 4862},
        {13, 4851, 2, DCM_COLINEAR, 4853},
    };
    LineClass* a = nullptr;
    LineClass* b = nullptr;
    CircleClass* arc = nullptr;
    std::vector<Pt3D> before;
    auto points = [&] {
        std::vector<Pt3D> out;
        for (EntData* e :
             {static_cast<EntData*>(a), static_cast<EntData*>(b), static_cast<EntData*>(arc)})
            for (long i = 0; i < e->GetNumDefPts(); ++i)
                out.push_back(e->GetPts(i));
        return out;
    };
    StartSketch();
    Step([&] {
        a = Member(Model(150, 250), Model(350, 250));
        b = Member(Model(150, 150), Model(350, 110));
        const Pt3D end = a->GetPts(1);
        const double r = Pixels(50);
        arc =
            new CircleClass(Pt3D(end.x, end.y + r, end.z), Pt3D(0, 0, 1), Pt3D(1, 0, 0), r, -90, 0);
        thelist->Insert(arc);
        LINK_AddPCLink(arc, sketchData.sketch, LINK_SKETCH, 0, 1);
        before = points();
    });
    for (Case const& c : cases) {
        // The tool as a palette press leaves it for the dispatcher.
        Step([c] {
            Palette()->SetCurSel(c.option);
            globals->m_menuId = kConstraintToolsMenu;
            globals->m_menuItem = c.option;
            NewOption = 1;
        });
        Step([&, c] {
            SCOPED_TRACE(c.option);
            // The pick adds its Shift hint after the tool's prompt.
            EXPECT_EQ(promptState.text.rfind(SS_Text(c.prompt), 0), 0u) << promptState.text;
            if (c.picks == 1) {
                ClickAt(Along(b, 0.5));
            } else if (c.picks == 2) {
                ClickAt(Along(a, 0.5));
                ClickAt(Along(b, 0.5));
            } else {
                ClickAt(Along(a, 0.5));
                const double r = arc->Radius(), t = -45 * 3.14159265358979 / 180;
                const Pt3D o = arc->Center();
                ClickAt(Pt3D(o.x + r * std::cos(t), o.y + r * std::sin(t), o.z));
            }
        });
        Step([&, c] {
            SCOPED_TRACE(c.option);
            EXPECT_EQ(Records(c.kind).size(), 1u);
            EXPECT_EQ(Records().size(), 1u);
            ASSERT_NE(undo->TopUndoCmd(), nullptr);
            EXPECT_STREQ(undo->TopUndoCmd()->Name(), SS_Text(c.undoName).c_str());
            Undo();
        });
        Step([&, c] {
            SCOPED_TRACE(c.option);
            EXPECT_TRUE(Records().empty());
            const std::vector<Pt3D> now = points();
            ASSERT_EQ(now.size(), before.size());
            for (std::size_t i = 0; i < now.size(); ++i)
                EXPECT_NEAR((now[i] - before[i]).length(), 0.0, 1e-9) << i;
        });
    }
    EXPECT_EQ(Run(), 0);
}

TEST_F(DcmTools, CoincidentTakesItsEndsFromThePointsPickedOnEachCurve) {
    LineClass* a = nullptr;
    LineClass* b = nullptr;
    StartSketch();
    Step([&] {
        a = Member(Model(150, 250), Model(300, 250));
        b = Member(Model(320, 200), Model(320, 100));
    });
    PressItem(5);
    Step([&] {
        ClickAt(Along(a, 0.5));
        ClickLocal(300, 250);
        ClickAt(Along(b, 0.5));
        ClickLocal(320, 200);
    });
    Step([&] {
        const std::vector<DCMClass*> made = Records(DCM_COINCIDENT);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->firstEndId, -3) << "a's end";
        EXPECT_EQ(made[0]->secondEndId, -1) << "b's start";
        EXPECT_NEAR(made[0]->firstParam, 1.0, 1e-9);
        EXPECT_NEAR(made[0]->secondParam, 0.0, 1e-9);
        ASSERT_NE(undo->TopUndoCmd(), nullptr);
        EXPECT_STREQ(undo->TopUndoCmd()->Name(), SS_Text(4873).c_str());
        EXPECT_NEAR((a->GetPts(1) - b->GetPts(0)).length(), 0.0, 1e-6) << "solved together";
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DcmTools, ALineAndAnArcMadeTangentWhereTheyMeetAgreeToMachinePrecision) {
    LineClass* a = nullptr;
    CircleClass* arc = nullptr;
    StartSketch();
    Step([&] {
        a = Member(Model(150, 250), Model(300, 250));
        // The arc starts on the line's end, its tangent there turned ten degrees off the line.
        const Pt3D end = a->GetPts(1);
        const double r = Pixels(60), s = -80 * M_PI / 180;
        arc = new CircleClass(Pt3D(end.x - r * std::cos(s), end.y - r * std::sin(s), end.z),
                              Pt3D(0, 0, 1), Pt3D(1, 0, 0), r, -80, 10);
        thelist->Insert(arc);
        LINK_AddPCLink(arc, sketchData.sketch, LINK_SKETCH, 0, 1);
    });
    auto onArc = [&](double degrees) {
        const double r = arc->Radius(), t = degrees * M_PI / 180;
        const Pt3D o = arc->Center();
        return Pt3D(o.x + r * std::cos(t), o.y + r * std::sin(t), o.z);
    };
    PressItem(5);
    Step([&] {
        ClickAt(Along(a, 0.5));
        ClickLocal(300, 250);
        ClickAt(onArc(-35));
        ClickAt(onArc(-80));
    });
    Step([&] { ASSERT_EQ(Records(DCM_COINCIDENT).size(), 1u); });
    PressItem(6);
    Step([&] {
        ClickAt(Along(a, 0.5));
        ClickAt(onArc(-35));
    });
    Step([&] {
        ASSERT_EQ(Records(DCM_TANGENT).size(), 1u);
        const Pt3D p = a->GetPts(0), q = a->GetPts(1), o = arc->Center();
        Pt3D along = q - p, radius = q - o;
        EXPECT_LT(std::fabs(radius.length() - arc->Radius()), 1e-9) << "the line's end on the arc";
        along.normalize();
        radius.normalize();
        // There the line is at a right angle to the radius: tangent to 1e-9, not only within
        // the square root of it.
        EXPECT_LT(std::fabs(along.x * radius.x + along.y * radius.y), 1e-9);
    });
    EXPECT_EQ(Run(), 0);
}

// The prompts written again (kind 5), seen through the bar's hook.
std::vector<std::string> gRewritten;
void (*gShownBefore)(short, const char*) = nullptr;
void RecordRewrite(short kind, const char* text) {
    if (kind == 5) gRewritten.push_back(text ? text : "");
    if (gShownBefore) gShownBefore(kind, text);
}

TEST_F(DcmTools, TheOptionKeyRestartsTheHorizontalToolAndItsReleaseShowsThePromptAgain) {
    long passes = 0;
    StartSketch();
    PressItem(3);
    Step([&] {
        EXPECT_EQ(globals->GetExecuteWhenOptionHit(), &ShareHorizontalOptions);
        passes = promptState.count;
        script.PostKeyDown(0, 58, kModOption);
    });
    Step([&] {
        EXPECT_GT(promptState.count, passes) << "the loop ended and the tool prompted again";
        gRewritten.clear();
        gShownBefore = promptHooks.message;
        promptHooks.message = RecordRewrite;
        script.PostKeyUp(0, 58, 0);
    });
    Step([&] {
        promptHooks.message = gShownBefore;
        ASSERT_FALSE(gRewritten.empty());
        EXPECT_EQ(gRewritten.front(), SS_Text(4832));
        // A held key ends the loop once per press.
        const int32_t saved = globals->m_optionKey;
        globals->m_optionKey = 777;
        NewOption = 0;
        AlignVerticalOptions(0);
        EXPECT_EQ(NewOption, 1);
        NewOption = 0;
        AlignVerticalOptions(0);
        EXPECT_EQ(NewOption, 0) << "the same press again";
        globals->m_optionKey = 0;
        AlignVerticalOptions(0);
        EXPECT_EQ(NewOption, 0) << "a released key ends nothing";
        globals->m_optionKey = saved;
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DcmTools, AConstraintToolOutsideSketchModeAlertsAndTheSketchToolRuns) {
    Step([this] {
        instream_options(kWindowMenu, kSketchSlot);
        // Outside sketch mode the palette has only two items: the loop is run as the
        // dispatcher would for a stale option.
        globals->m_menuId = kConstraintToolsMenu;
        globals->m_menuItem = 7;
        NewOption = 1;
    });
    Step([this] { ClickLocal(200, 180); });
    Step([this] {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, SS_Text(5009));
        EXPECT_EQ(boxes[0].text, SS_Text(5008));
        EXPECT_EQ(sketchData.active, 1) << "the sketch tool ran instead";
        EXPECT_EQ(globals->m_menuItem, 0);
    });
    EXPECT_EQ(Run(), 0);
}

// An option no palette item carries, as a stale dispatch may hand the loop: in sketch mode the
// placeholder tool says it is not there; outside it the alert comes first, as for any tool.
TEST_F(DcmTools, AnOptionBeyondThePaletteRunsThePlaceholderInSketchMode) {
    StartSketch();
    Step([] {
        globals->m_menuId = kConstraintToolsMenu;
        globals->m_menuItem = 16;
        NewOption = 1;
    });
    Step([] {
        EXPECT_EQ(promptState.text, SS_Text(1583));
        EXPECT_EQ(sketchData.active, 1);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(boxes.empty());
}

} // namespace

// The Animate option on a 4 x 2 rectangle whose bottom carries a driving dimension of 4: the
// picked dimension plays 1 to 10 in 20 steps, one frame per tick, the rectangle following; at the
// end, after a press on Stop halfway through a second run and after a rebound back to frame 1,
// the dimension's text, the curves and the undo list are those from before Play.
TEST_F(DcmTools, AnimatePlaysADrivingDimensionAndStopPutsEverythingBack) {
    std::vector<LineClass*> l;
    DimenClass* dim = nullptr;
    std::vector<Pt3D> before;
    UndoCmd* topBefore = nullptr;
    long countBefore = 0;
    std::vector<std::string> shown;
    std::vector<double> widths;
    kvoDcmVcrDlgC* dialog = nullptr;
    Step([] { SYS_UseManualClock(100000); });
    StartSketch();
    Step([&] {
        const Pt3D lo = Model(150, 250);
        const Pt3D c[4] = {lo, lo + Pt3D(4, 0, 0), lo + Pt3D(4, 2, 0), lo + Pt3D(0, 2, 0)};
        for (int i = 0; i < 4; ++i)
            l.push_back(Member(c[i], c[(i + 1) % 4]));
        Hold(l);
        dim = new DimenClass();
        dim->m_flags.SetSubType(kDimSubParallel);
        dim->dimData.dimFlags |= kDimFlagSketch;
        const Pt3D at[2] = {c[0], c[1]};
        dim->AssignPts(const_cast<Pt3D*>(at), 2);
        // A driving dimension reads its typed value; it measures the bottom from its start to
        // its end, linked as the tools link a linear dimension.
        dim->SetTextStr(kDimTextValue, "4");
        dim->dimData.valueInText = 0;
        dim->parentPointId1 = -1;
        dim->parentPointId2 = -3;
        LINK_AddPCLink(l[0], dim, LINK_DIM_TEXT, 0, 1);
        thelist->Insert(dim);
        dim->Regen();
        dim->DrawAllWindows(kDrawNormal);
        for (LineClass* line : l) {
            before.push_back(line->GetPts(0));
            before.push_back(line->GetPts(1));
        }
        topBefore = undo->TopUndoCmd();
        countBefore = undo->UndoCount();
    });
    // The tool waits for the next pick between the steps, as for a user watching the frames.
    // Every frame repaints the view: the repaint shows what the frame put on display.
    static std::function<void()> onRepaint;
    static void (*repaintBefore)(ViewClass*, short, short, short, PictClass*) = nullptr;
    onRepaint = [&] {
        // The frames, without the drawing as it was before and after.
        const std::string text = dim->GetTextPtr(kDimTextValue)->m_text;
        if (text == "4" || (!shown.empty() && shown.back() == text)) return;
        shown.push_back(text);
        widths.push_back((l[0]->GetPts(1) - l[0]->GetPts(0)).length());
    };
    Step([&] {
        script.waitForSteps = true;
        gSelect->SelectOne(dim, 1, 1, 1);
        ViewServices s = VIEW_Services();
        repaintBefore = s.repaint;
        s.repaint = [](ViewClass* v, short mode, short setWindow, short status, PictClass* pict) {
            if (repaintBefore) repaintBefore(v, mode, setWindow, status, pict);
            if (onRepaint) onRepaint();
        };
        VIEW_SetServices(s);
    });
    PressItem(1);
    // One tick at a time until the animation has started and ended by itself.
    int passes = 0;
    size_t limit = 1000; // frames to watch before the test stops ticking
    std::function<void()> ticks = [&] {
        dialog = Animation();
        if (!dialog) return;
        if ((!shown.empty() && dialog->State() != kvoDcmVcrDlgC::Play) || ++passes > 200 ||
            shown.size() >= limit)
            return;
        SYS_AdvanceManualClock(1);
        script.steps.push_front(ticks);
    };
    Step([&] { ticks(); });
    auto expectAsBefore = [&](const char* when) {
        SCOPED_TRACE(when);
        dialog = Animation();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->State(), kvoDcmVcrDlgC::Stop);
        EXPECT_STREQ(dim->GetTextPtr(kDimTextValue)->m_text, "4");
        for (size_t i = 0; i < l.size(); ++i)
            for (int end = 0; end < 2; ++end) {
                const Pt3D p = l[i]->GetPts(end), want = before[2 * i + size_t(end)];
                EXPECT_NEAR(p.x, want.x, 1e-9) << i << "/" << end;
                EXPECT_NEAR(p.y, want.y, 1e-9) << i << "/" << end;
            }
        EXPECT_EQ(undo->TopUndoCmd(), topBefore);
        EXPECT_EQ(undo->UndoCount(), countBefore);
    };
    Step([&] {
        ASSERT_EQ(shown.size(), 21u) << "frames 0 to 20";
        for (size_t i = 0; i < shown.size(); ++i) {
            char want[64];
            std::snprintf(want, sizeof want, "%.10g", i == 20 ? 10.0 : 1.0 + 0.45 * double(i));
            EXPECT_EQ(shown[i], want) << "frame " << i;
            EXPECT_NEAR(widths[i], std::atof(want), 1e-6) << "the bottom follows frame " << i;
        }
        // After the end frame's period the animation stopped by itself.
        expectAsBefore("at the end");
        shown.clear();
        widths.clear();
        // The dialog stays up for the next pick; its Play runs the dimension again.
        ClickIn(Animation(), kvoDcmVcrDlgC::Play);
    });
    Step([&] {
        dialog = Animation();
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->State(), kvoDcmVcrDlgC::Play);
        for (int i = 0; i < 5; ++i) {
            SYS_AdvanceManualClock(1);
            SYS_CheckTimer();
        }
        EXPECT_STRNE(dim->GetTextPtr(kDimTextValue)->m_text, "4");
        ClickIn(dialog, kvoDcmVcrDlgC::Stop);
    });
    Step([&] {
        expectAsBefore("after Stop");
        shown.clear();
        widths.clear();
        passes = 0;
        ClickIn(Animation(), kvoDcmVcrDlgC::kReboundBox);
    });
    // With rebound and no loop: up to the end, back down to frame 1, then stopped and put back.
    Step([&] {
        ASSERT_EQ(Animation()->m_rebound, 1) << "the box's click sets the flag";
        ClickIn(Animation(), kvoDcmVcrDlgC::Play);
    });
    Step([&] { ticks(); });
    Step([&] {
        ASSERT_EQ(shown.size(), 40u) << "frames 0 to 20 and 19 to 1";
        for (size_t i = 0; i < shown.size(); ++i) {
            const size_t frame = i <= 20 ? i : 40 - i;
            char want[64];
            std::snprintf(want, sizeof want, "%.10g",
                          frame == 20 ? 10.0 : 1.0 + 0.45 * double(frame));
            EXPECT_EQ(shown[i], want) << "pass " << i;
        }
        expectAsBefore("after the rebound");
        shown.clear();
        passes = 0;
        limit = 23;
        ClickIn(Animation(), kvoDcmVcrDlgC::kReboundBox);
        ClickIn(Animation(), kvoDcmVcrDlgC::kLoopBox);
    });
    // With loop and no rebound: after the end frame comes frame 0 at exactly the start value.
    Step([&] {
        ASSERT_EQ(Animation()->m_loop, 1);
        ASSERT_EQ(Animation()->m_rebound, 0);
        ClickIn(Animation(), kvoDcmVcrDlgC::Play);
    });
    Step([&] { ticks(); });
    Step([&] {
        ASSERT_EQ(shown.size(), 23u);
        EXPECT_EQ(shown[20], "10");
        EXPECT_EQ(shown[21], "1");
        EXPECT_EQ(shown[22], "1.45");
        EXPECT_EQ(Animation()->State(), kvoDcmVcrDlgC::Play) << "a loop plays on until stopped";
        ClickIn(Animation(), kvoDcmVcrDlgC::Stop);
    });
    Step([&] {
        expectAsBefore("after the loop");
        ClickIn(Animation(), kvoDcmVcrDlgC::kLoopBox);
    });
    Step([this] {
        script.waitForSteps = false;
        ViewServices s = VIEW_Services();
        s.repaint = repaintBefore;
        VIEW_SetServices(s);
        onRepaint = nullptr;
        SYS_UseSystemClock();
    });
    EXPECT_EQ(Run(), 0);
}

namespace {

// A dimension made with the smart tool while sketching drives the sketch: a 4 x 2 rectangle of
// lines drawn on the curve layer and held by its corner, axis and fixed records; the bottom
// picked and placed below; 5 typed into the quick bar: the rectangle is 5 wide, the dimension is
// the sketch's D1 with a variable of that name, and Ctrl+Z puts the width back.
TEST_F(DcmTools, ADimensionMadeWhileSketchingDrivesTheRectangleFromTheQuickBar) {
    std::vector<LineClass*> l;
    DimenClass* dim = nullptr;
    DimensionedRectangle(l);
    Step([&] {
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data() && !el->Data()->m_flags.deleted && el->Data()->m_flags.type == ENT_DIMEN)
                dim = static_cast<DimenClass*>(el->Data());
        ASSERT_NE(dim, nullptr);
        EXPECT_TRUE(dim->dimData.dimFlags & kDimFlagSketch) << "a driving dimension";
        EXPECT_EQ(dim->dimData.valueInText, 0) << "holding the value it shows";
        EXPECT_STREQ(dim->GetTextPtr(kDimTextValue)->m_text, "4");
        char name[256] = {};
        EXPECT_STREQ(dim->GetName(name, sizeof name), "D1");
        EXPECT_EQ(DCM_GetSketchSurface(l[1]), sketchData.sketch) << "the drawn lines joined";
        VarEquation* v = nullptr;
        for (long i = 0; varList && i < varList->Qty(); ++i)
            if (auto* e = static_cast<VarEquation*>(varList->Data(i)); std::string(e->name) == "D1")
                v = e;
        ASSERT_NE(v, nullptr) << "the equations palette lists its variable";
        EXPECT_EQ(v->dimensionId, sketchData.sketch->m_flags.entityId);
        EXPECT_NEAR(v->value, 4, 1e-9);
        ASSERT_NE(gQBar, nullptr);
        EXPECT_EQ(gQBar->entity, dim) << "the bar edits the new dimension's value";
        script.PostKeyDown('5', 0);
        script.PostKeyUp('5', 0);
        script.PostKeyDown(13, 36);
        script.PostKeyUp(13, 36);
    });
    Step([&] {
        EXPECT_NEAR((l[0]->GetPts(1) - l[0]->GetPts(0)).length(), 5, 1e-6) << "the width";
        EXPECT_NEAR((l[2]->GetPts(1) - l[2]->GetPts(0)).length(), 5, 1e-6) << "the top follows";
        EXPECT_NEAR((l[1]->GetPts(1) - l[1]->GetPts(0)).length(), 2, 1e-6) << "the height stays";
        EXPECT_NEAR(dim->GetDimValue(), 5, 1e-6);
        EXPECT_STREQ(dim->GetTextPtr(kDimTextValue)->m_text, "5");
        Undo();
    });
    Step([&] {
        EXPECT_NEAR((l[0]->GetPts(1) - l[0]->GetPts(0)).length(), 4, 1e-6) << "undone";
        EXPECT_NEAR((l[2]->GetPts(1) - l[2]->GetPts(0)).length(), 4, 1e-6);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace

namespace {

// The Equations palette, open while the dimension is made, lists its variable at once, under
// the sketch; 50 typed on the dimension's Edit Object page and applied makes the rectangle 50
// wide and the palette shows 50; Ctrl+Z puts both back. An expression given to the variable
// and the palette's Apply size the rectangle too.
TEST_F(DcmTools, TheEquationsPaletteListsANewSketchDimensionAndItsEditObjectPageDrivesTheSketch) {
    std::vector<LineClass*> l;
    DimenClass* dim = nullptr;
    Step([] { instream_options(kWindowMenu, kEquationsSlot); });
    Step([] {
        ASSERT_NE(DLG_EquationPalette(), nullptr);
        ASSERT_NE(DLG_EquationPalette()->Grid(), nullptr);
        EXPECT_EQ(DLG_EquationPalette()->Grid()->RowCount(), 0);
    });
    DimensionedRectangle(l);
    const auto listed = [](double value) {
        kvoGridControl* grid = DLG_EquationPalette()->Grid();
        ASSERT_EQ(grid->RowCount(), 1) << "one variable listed";
        VarEquation* v = grid->RowToEquation(0);
        ASSERT_NE(v, nullptr);
        EXPECT_STREQ(v->name, "D1");
        EXPECT_EQ(v->dimensionId, sketchData.sketch->m_flags.entityId) << "under the sketch";
        EXPECT_NEAR(VAR_ShownValue(v), value, 1e-9);
    };
    Step([&] {
        dim = LastDimension();
        ASSERT_NE(dim, nullptr);
        listed(4);
        gSelect->DeSelect(1);
        gSelect->SelectOne(dim, 1, 1, 1);
        instream_options(kWindowMenu, kEditObjectSlot);
    });
    Step([&] {
        ASSERT_NE(pTheEntEditDlg, nullptr);
        kvoControl* field = pTheEntEditDlg->FindCtl(2050);
        ASSERT_NE(field, nullptr) << "the dimension's page";
        field->SetText("50");
        ClickIn(pTheEntEditDlg, kvoIdApply);
    });
    Step([&] {
        EXPECT_NEAR((l[0]->GetPts(1) - l[0]->GetPts(0)).length(), 50, 1e-6) << "the width";
        EXPECT_NEAR((l[2]->GetPts(1) - l[2]->GetPts(0)).length(), 50, 1e-6) << "the top follows";
        EXPECT_NEAR((l[1]->GetPts(1) - l[1]->GetPts(0)).length(), 2, 1e-6) << "the height stays";
        EXPECT_STREQ(dim->GetTextPtr(kDimTextValue)->m_text, "50");
        listed(50);
        MoveLocal(300, 300);
        Undo();
    });
    Step([&] {
        EXPECT_NEAR((l[0]->GetPts(1) - l[0]->GetPts(0)).length(), 4, 1e-6) << "undone";
        EXPECT_NEAR((l[2]->GetPts(1) - l[2]->GetPts(0)).length(), 4, 1e-6);
        EXPECT_STREQ(dim->GetTextPtr(kDimTextValue)->m_text, "4");
        listed(4);
        // An expression given to the variable in the palette, and Apply.
        VarEquation* v = DLG_EquationPalette()->Grid()->RowToEquation(0);
        ASSERT_NE(v, nullptr);
        std::snprintf(v->expression, sizeof v->expression, "%s", "3*2");
        ClickIn(DLG_EquationPalette(), kvoEquationDlgC::kApply);
    });
    Step([&] {
        EXPECT_NEAR((l[0]->GetPts(1) - l[0]->GetPts(0)).length(), 6, 1e-6) << "the width";
        EXPECT_NEAR((l[2]->GetPts(1) - l[2]->GetPts(0)).length(), 6, 1e-6) << "the top follows";
        EXPECT_STREQ(dim->GetTextPtr(kDimTextValue)->m_text, "6");
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
