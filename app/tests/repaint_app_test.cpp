// What the drawing window shows after each edit, read from the screen as the application last
// sent it there: the event loop's own passes repaint what changed, and nothing here asks for a
// repaint before it looks. Selecting, deselecting, deleting, undo and redo; the marquee and the
// drag of a selection while the button is held; a line finished by a typed length; the quick
// bar after the tool changes.
#include "app/tests/running_app.h"

#include "display/windows/window.h"
#include "interaction/drawingviews/auxviewtools.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/annotations/hatch.h"
#include "model/annotations/pict.h"
#include "model/annotations/poly.h"
#include "model/annotations/symbol.h"
#include "model/annotations/text.h"
#include "model/curves/bspline.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/dimensions/dimendefaults.h"
#include "model/dimensions/ndim.h"
#include "model/dimensions/ndimlinear.h"
#include "model/drafting/auxview.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/entities/mesh.h"
#include "model/modeler/gei_nurbs_surfaces.h"
#include "model/modeler/testing/nurbs_net.h"
#include "model/solids/primitives.h"
#include "model/surfaces/ssurf.h"
#include "model/views/view.h"
#include "platform/system/sys_textedit.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/menubar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// A window's content as shown.
struct Shot {
    std::vector<uint32_t> px;
    int w = 0, h = 0;

    uint32_t At(int x, int y) const {
        return x >= 0 && y >= 0 && x < w && y < h ? px[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF
                                                  : 0xFFFFFF;
    }
    // Something dark at the pixel: ink on the white drawing.
    bool Dark(int x, int y) const {
        const uint32_t c = At(x, y);
        return ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255) < 3 * 160;
    }
    // Ink within one pixel of (x, y).
    bool Ink(int x, int y) const {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Dark(x + dx, y + dy)) return true;
        return false;
    }
    // The share of 40 points along the segment, its ends left out, with ink by them.
    double Along(double ax, double ay, double bx, double by) const {
        int inked = 0;
        for (int i = 1; i <= 40; ++i) {
            const double t = 0.05 + 0.9 * (i - 1) / 39.0;
            inked +=
                Ink(int(std::lround(ax + t * (bx - ax))), int(std::lround(ay + t * (by - ay))));
        }
        return inked / 40.0;
    }
    bool Empty() const { return px.empty(); }
};

class RepaintApp : public RunningApp {
protected:
    static Shot Shown() {
        Shot s;
        s.px = PresentedShot(CurrentId(), &s.w, &s.h);
        return s;
    }
    // The corners of the selection handle around an end of a horizontal line lie above and below
    // it, where the line itself never is.
    static bool Handle(Shot const& s, int x, int y) {
        return s.Dark(x - 2, y - 2) && s.Dark(x + 2, y - 2) && s.Dark(x - 2, y + 2) &&
               s.Dark(x + 2, y + 2);
    }
    // Free points: neither the grid nor the alignments move the clicks.
    static void FreeSnaps() {
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->UpdateInternalMasks();
    }
    static std::vector<LineClass*> Lines() {
        std::vector<LineClass*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (e->Data() && !e->Data()->m_flags.deleted && e->Data()->m_flags.type == ENT_LINE)
                out.push_back(static_cast<LineClass*>(e->Data()));
        return out;
    }
    // The window pixel of a line's point.
    static void Pixel(LineClass const* l, int i, short* x, short* y) {
        curDrawView->ModToWin(l->m_pts[i], x, y);
    }
    // The pointer goes out of the way, so that the snap feedback stays off what is looked at.
    void Park() { MoveLocal(750, 480); }
    void Key(unsigned char c, unsigned char vkey) {
        script.PostKeyDown(c, vkey);
        script.PostKeyUp(c, vkey);
    }
};

// The drawing of one entity of every kind that the repaint journey opens, laid out in three rows
// over the window's first 900 x 420 pixels: a line, a circle, a B-spline, a text and a linear
// dimension; a hatched circle, a filled star, a picture, a symbol instance and a block; a
// surface, a mesh and a drawing view of a hidden block.
class EveryKindApp : public RepaintApp {
protected:
    static std::string Drawing() { return std::string(QM_JOURNEY_DATA) + "/everykind.vq3"; }
    static void Make();
};

void EveryKindApp::Make() {
    auto at = [](double x, double y) { return Model(short(x), short(y)); };
    const double unit = (at(100, 0) - at(0, 0)).length() / 100; // one pixel in the model
    auto insert = [](EntData* e) {
        thelist->Insert(e);
        e->Regen();
        return e;
    };
    insert(new LineClass(at(40, 50), at(180, 120)));
    insert(new CircleClass(at(270, 85), 40 * unit));
    const Pt3D wave[5] = {at(330, 110), at(365, 50), at(400, 110), at(435, 50), at(470, 110)};
    insert(new BSplClass(wave, 5, 3));
    auto* text = new TextClass(at(520, 100), "Every kind");
    text->SetTextType(SYS_GetFontNumber("DejaVu Sans"));
    text->SetHeight(float(24 * unit), 1);
    text->SetHorizontal(0);
    insert(text);
    // A horizontal dimension of a line, linked to its ends.
    LineClass* measured =
        static_cast<LineClass*>(insert(new LineClass(at(700, 110), at(860, 110))));
    auto* dim = new HVPDim(&gDimenData, kDimSubHorizontal);
    dim->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    dim->dimData.valueInText = 1;
    dim->dimData.witnessStart = dim->dimData.witnessEnd = 1;
    const Pt3D dimPts[3] = {measured->m_pts[0], measured->m_pts[1], at(780, 60)};
    dim->AssignPts(dimPts, 3);
    dim->parentPointId1 = -1;
    dim->parentPointId2 = -3;
    LINK_AddPCLink(measured, dim, kDimLinkLinear, 0, 0);
    insert(dim);

    // The hatch of a circle, as Pen > Cross Hatch makes it.
    auto* hatched = insert(new CircleClass(at(100, 240), 45 * unit));
    gSelect->DeSelect(1);
    gSelect->SelectOne(hatched, 0, 1, 0);
    menuBar->Action(134 * 256 + 13);
    gSelect->DeSelect(1);
    auto* star = new PolyClass();
    star->m_flags.SetSubType(POLY_STAR);
    star->m_shapeParam = 5;
    star->m_fillPattern = 1;
    const Pt3D starPts[3] = {at(240, 240), at(285, 240), at(258, 240)};
    star->AssignPts(starPts, 3);
    insert(star);
    auto* picture = new PictClass();
    std::vector<unsigned char> px(96 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x) {
            unsigned char* p = &px[size_t(y * 96 + x) * 4];
            p[0] = static_cast<unsigned char>(x * 255 / 95);
            p[1] = static_cast<unsigned char>(y * 255 / 63);
            p[2] = 160;
            p[3] = 255;
        }
    ASSERT_TRUE(picture->SetPixels(96, 64, std::move(px)));
    ASSERT_TRUE(picture->BuildDisplayFromPixels());
    const Pt3D corners[2] = {at(340, 208), at(436, 272)};
    picture->AssignPts(corners, 2);
    insert(picture);
    auto* def = new SymbolClass;
    def->m_flags.SetSubType(kSymbolDefinition);
    const Pt3D origin(0, 0, 0);
    def->AssignPts(&origin, 1);
    std::snprintf(def->m_symbolName, sizeof def->m_symbolName, "%s", "Cross");
    thelist->Insert(def);
    for (int i = 0; i < 2; ++i) {
        auto* member = new LineClass(Pt3D(-30 * unit, (i ? -30 : 30) * unit, 0),
                                     Pt3D(30 * unit, (i ? 30 : -30) * unit, 0));
        thelist->Insert(member);
        member->Regen();
        member->ChangeLayer(kSymbolStorageLayer, nullptr);
        SYMBOL_AddMember(def, member);
    }
    def->ChangeLayer(kSymbolStorageLayer, nullptr);
    def->m_flags.membership = 1;
    Pt3D place = at(540, 240);
    insert(SYMBOL_CreateInstance(def, 1, &place, 0, Pt3D(1, 1, 1), Pt3D(0, 0, 0)));
    insert(new BlockClass(at(660, 280), 100 * unit, 70 * unit, 50 * unit));

    // A bicubic bump over 120 x 100 pixels.
    auto* sheet = new ASurfClass();
    sheet->m_flags.SetSubType(225);
    TestNet net;
    net.degreeU = net.degreeV = 3;
    net.countU = net.countV = 4;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const bool inner = (i == 1 || i == 2) && (j == 1 || j == 2);
            net.points.push_back(at(200 + 40 * i, 440 - 33 * j) +
                                 Pt3D(0, 0, inner ? 40 * unit : 0));
        }
    net.knotsU = net.knotsV = {0, 0, 0, 0, 1, 1, 1, 1};
    ASSERT_TRUE(MakeSurface(net, sheet));
    insert(sheet);
    Pt3D quad[4] = {at(380, 440), at(480, 440), at(460, 350), at(400, 350)};
    insert(new MeshClass(quad, 4));
    // A drawing view of a block that is itself hidden: the sheet shows the view only.
    auto* hidden = static_cast<SolidClass*>(insert(new BlockClass(at(420, 700), 2, 1, 1)));
    hidden->m_flags.shown = 0;
    AuxViewClass* view = AUXVIEW_MakeDrawingView(at(540, 340), at(760, 450));
    ASSERT_NE(view, nullptr);
    LINK_AddPCLink(hidden, view, LINK_AUXVIEW_PARENT, 0, 2);
    view->Data().wireframeMode = view->Data().displayMode = 20;
    view->Regen();
    view->CenterObjects(0);
}

// The issue's own steps: draw a line, the select tool, a click on empty space, a click on the
// line, Delete, then Command-Z and Command-Y; the screen follows each of them by itself.
TEST_F(RepaintApp, SelectingDeselectingDeletingUndoAndRedoShowAtOnce) {
    PickTool(1);
    Step([&] {
        FreeSnaps();
        ClickLocal(300, 150);
        ClickLocal(600, 150);
        Park();
    });
    struct Look {
        const char* after;
        bool line, handles;
    };
    // Where the view shows the line's ends, taken once it is drawn.
    short ends[4] = {300, 150, 600, 150};
    auto look = [&](Look const& l) {
        Step([this, l, &ends] {
            SCOPED_TRACE(l.after);
            if (const auto lines = Lines(); !lines.empty()) {
                Pixel(lines[0], 0, &ends[0], &ends[1]);
                Pixel(lines[0], 1, &ends[2], &ends[3]);
            }
            const Shot s = Shown();
            ASSERT_FALSE(s.Empty());
            if (l.line)
                EXPECT_GT(s.Along(ends[0], ends[1], ends[2], ends[3]), 0.95) << "the line is shown";
            else
                EXPECT_EQ(s.Along(ends[0], ends[1], ends[2], ends[3]), 0.0)
                    << "nothing is left of the line";
            EXPECT_EQ(Handle(s, ends[0], ends[1]), l.handles);
            EXPECT_EQ(Handle(s, ends[2], ends[3]), l.handles);
        });
    };
    look({"drawing it: the quick bar's line is selected", true, true});
    PickTool(0);
    Step([&] {
        ClickLocal(450, 400);
        Park();
    });
    look({"a click on empty space", true, false});
    Step([&] {
        ClickLocal(450, 150);
        Park();
    });
    look({"a click on the line", true, true});
    Step([&] { Key(127, 117); });
    look({"Delete", false, false});
    CommandKey('z');
    look({"Undo", true, false});
    CommandKey('y');
    look({"Redo", false, false});
    Step([&] { EXPECT_TRUE(Lines().empty()); });
    EXPECT_EQ(Run(), 0);
}

// View > Redraw (Command-R) paints what the screen already showed: the selection's highlight and
// handles, and the scroll bars' edges, after a line is drawn, selected and deselected.
TEST_F(RepaintApp, RedrawShowsWhatTheScreenShowedBeforeIt) {
    Shot before;
    auto redrawn = [&](const char* after) {
        Step([&] { before = Shown(); });
        CommandKey('r');
        Step([&, after] {
            SCOPED_TRACE(after);
            const Shot s = Shown();
            ASSERT_FALSE(s.Empty());
            ASSERT_EQ(s.w, before.w);
            int changed = 0, firstX = -1, firstY = -1;
            for (int y = 0; y < s.h; ++y)
                for (int x = 0; x < s.w; ++x)
                    if (s.At(x, y) != before.At(x, y) && changed++ == 0) {
                        firstX = x;
                        firstY = y;
                    }
            EXPECT_EQ(changed, 0) << "first at " << firstX << "," << firstY << std::hex << " "
                                  << before.At(firstX, firstY) << " -> " << s.At(firstX, firstY);
        });
    };
    PickTool(1);
    Step([&] {
        FreeSnaps();
        ClickLocal(300, 150);
        ClickLocal(600, 150);
        Park();
    });
    redrawn("drawing a line, which stays selected");
    PickTool(0);
    Step([&] {
        ClickLocal(450, 400);
        Park();
    });
    redrawn("a click on empty space");
    Step([&] {
        ClickLocal(450, 150);
        Park();
    });
    redrawn("a click on the line");
    EXPECT_EQ(Run(), 0);
}

// The marquee is on the screen while the button is held and leaves the pixels as they were; the
// selection it made shows after the release.
TEST_F(RepaintApp, AWindowSelectionShowsItsRectangleWhileDraggingAndLeavesNoTrace) {
    Shot before, during;
    int looks = 0;
    Step([&] {
        FreeSnaps();
        Line(Model(350, 200), Model(550, 200));
        Park();
    });
    Step([&] {
        before = Shown();
        script.onStillDown = [&] {
            // The frame up to the last position the loop has drawn.
            during = Shown();
            ++looks;
        };
        short x = 250, y = 100;
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        for (short dx : {100, 300, 400, 400}) {
            short mx = static_cast<short>(250 + dx), my = 300;
            SYS_LocalToGlobal(CurrentId(), &mx, &my);
            script.PostMove(mx, my);
        }
        short ux = 650, uy = 300;
        SYS_LocalToGlobal(CurrentId(), &ux, &uy);
        script.PostMouseUp(ux, uy);
    });
    Step([&] {
        script.onStillDown = nullptr;
        ASSERT_GE(looks, 3);
        ASSERT_FALSE(during.Empty());
        // The marching frame from (250, 100) to (650, 300): dashed, so part of each side.
        EXPECT_GT(during.Along(250, 100, 650, 100), 0.3) << "top";
        EXPECT_GT(during.Along(250, 300, 650, 300), 0.3) << "bottom";
        EXPECT_GT(during.Along(250, 100, 250, 300), 0.3) << "left";
        EXPECT_GT(during.Along(650, 100, 650, 300), 0.3) << "right";
        Park();
    });
    Step([&] {
        const Shot after = Shown();
        for (int x = 250; x <= 650; ++x)
            for (int y : {100, 300}) {
                ASSERT_EQ(after.At(x, y), before.At(x, y)) << x << "," << y;
            }
        for (int y = 100; y <= 300; ++y)
            for (int x : {250, 650}) {
                ASSERT_EQ(after.At(x, y), before.At(x, y)) << x << "," << y;
            }
        ASSERT_EQ(Lines().size(), 1u);
        EXPECT_NE(Lines()[0]->m_flags.selected, 0) << "the window took the line";
        short hx, hy;
        Pixel(Lines()[0], 0, &hx, &hy);
        EXPECT_TRUE(Handle(after, hx, hy)) << "and the screen shows it";
    });
    EXPECT_EQ(Run(), 0);
}

// While a selected line is dragged the screen shows it where it goes and not where it was;
// after the release and after undoing the move nothing stays behind.
TEST_F(RepaintApp, ADraggedSelectionShowsWhereItGoesAndLeavesNothingBehind) {
    LineClass* line = nullptr;
    // The row the view shows the line on, before and after the drag of 150 pixels down.
    short row = 150;
    Step([&] {
        FreeSnaps();
        line = Line(Model(300, 150), Model(600, 150));
        short x;
        Pixel(line, 0, &x, &row);
        ClickLocal(450, row);
        Park();
    });
    Step([&] {
        ASSERT_NE(line->m_flags.selected, 0);
        short x = 450, y = 150;
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        for (short to : {200, 250, 300}) {
            short mx = 450, my = to;
            SYS_LocalToGlobal(CurrentId(), &mx, &my);
            script.PostMove(mx, my);
        }
    });
    Step([&] {
        // The button is still held.
        const Shot s = Shown();
        EXPECT_GT(s.Along(300, row + 150, 600, row + 150), 0.95)
            << "the line is shown where it goes";
        EXPECT_EQ(s.Along(300, row, 600, row), 0.0) << "and no longer where it was";
        short x = 450, y = 300;
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        script.PostMouseUp(x, y);
        Park();
    });
    Step([&] {
        short x0, y0;
        Pixel(line, 0, &x0, &y0);
        EXPECT_EQ(x0, 300);
        EXPECT_EQ(y0, row + 150) << "the line moved with the pointer";
        const Shot s = Shown();
        EXPECT_GT(s.Along(300, row + 150, 600, row + 150), 0.95);
        EXPECT_EQ(s.Along(300, row, 600, row), 0.0) << "no ghost at the old place";
    });
    CommandKey('z');
    Step([&] {
        const Shot s = Shown();
        EXPECT_GT(s.Along(300, row, 600, row), 0.95) << "undone: back at the old place";
        EXPECT_EQ(s.Along(300, row + 150, 600, row + 150), 0.0);
    });
    EXPECT_EQ(Run(), 0);
}

// A length typed into the quick bar while the line tool waits for the second point finishes the
// line: the rubber band goes, the pointer draws no new one, and Escape leaves the line shown.
TEST_F(RepaintApp, ALineFinishedByATypedLengthLeavesNoRubberBandNorDebris) {
    double length = 0;
    PickTool(1);
    Step([&] {
        // The first point waits for what the next steps type.
        script.waitForSteps = true;
        FreeSnaps();
        ClickLocal(300, 250);
        MoveLocal(500, 250);
        MoveLocal(600, 250);
    });
    Step([&] {
        EXPECT_GT(Shown().Along(300, 250, 600, 250), 0.95) << "the rubber band follows";
        // Half the way to the pointer.
        length = (Model(450, 250) - Model(300, 250)).length();
        ASSERT_TRUE(gQBar && gQBar->active);
        SysTextBox* box = SYS_TextBox(gQBar->edits[6]);
        WindowRef status = SYS_WindowOfId(StatusWindowId);
        ASSERT_TRUE(box && status);
        const short h = static_cast<short>(status->content.left + box->dest.left + 3);
        const short v = static_cast<short>(status->content.top + box->dest.top + 3);
        script.PostMove(h, v);
        script.PostMouseDown(h, v);
        script.PostMouseUp(h, v);
        SYS_SetEditBox(gQBar->edits[6], "", 10500);
        char text[64];
        std::snprintf(text, sizeof text, "%.12g\r", length);
        for (const char* c = text; *c; ++c)
            Key(static_cast<unsigned char>(*c), *c == '\r' ? 36 : 0);
    });
    auto lineAndNoBand = [this](const char* after) {
        SCOPED_TRACE(after);
        ASSERT_EQ(Lines().size(), 1u);
        short x0, y0, x1, y1;
        Pixel(Lines()[0], 0, &x0, &y0);
        Pixel(Lines()[0], 1, &x1, &y1);
        EXPECT_NEAR(x0, 300, 1);
        EXPECT_NEAR(x1, 450, 1);
        const Shot s = Shown();
        EXPECT_EQ(s.Along(x0, y0, x1, y1), 1.0) << "the typed line, whole";
        EXPECT_EQ(s.Along(x1 + 10, y1, 600, 250), 0.0) << "nothing of the rubber band";
    };
    Step([&] {
        lineAndNoBand("Return");
        MoveLocal(400, 400);
        MoveLocal(550, 350);
        MoveLocal(650, 420);
    });
    Step([&] {
        lineAndNoBand("moves");
        const Shot s = Shown();
        EXPECT_EQ(s.Along(300, 250, 600, 400), 0.0) << "no band from the old first point";
        Key(27, 53);
    });
    Step([&] {
        lineAndNoBand("Escape");
        EXPECT_EQ(Lines().size(), 1u);
    });
    EXPECT_EQ(Run(), 0);
}

// The quick bar of a tool that has none is empty: nothing of the line tool's labels stays.
TEST_F(RepaintApp, TheQuickBarKeepsNoFragmentOfThePreviousToolsLabels) {
    auto strip = [] {
        Shot s;
        s.px = PresentedShot(StatusWindowId, &s.w, &s.h);
        return s;
    };
    // The fields' strip: right of the bar's icons, left of the window's right edge.
    auto right = [](Shot const& s) { return std::min(gQBar->left + gQBar->width, s.w - 17); };
    auto darkInStrip = [&](Shot const& s) {
        long dark = 0;
        for (int y = gQBar->top + 1; y <= gQBar->top + gQBar->height; ++y)
            for (int x = gQBar->left; x < right(s); ++x)
                dark += s.Dark(x, y);
        return dark;
    };
    PickTool(1);
    Step([&] {
        ASSERT_NE(gQBar, nullptr);
        EXPECT_GT(darkInStrip(strip()), 100) << "the line tool's labels and fields are shown";
    });
    PickTool(0);
    Step([&] {
        const Shot s = strip();
        EXPECT_EQ(darkInStrip(s), 0) << "the bar is empty for the select tool";
        const uint32_t grey = s.At(gQBar->left, gQBar->top + 1);
        long other = 0;
        for (int y = gQBar->top + 1; y <= gQBar->top + gQBar->height; ++y)
            for (int x = gQBar->left; x < right(s); ++x)
                other += s.At(x, y) != grey;
        EXPECT_EQ(other, 0) << "not even a highlight is left";
    });
    EXPECT_EQ(Run(), 0);
}

// Every kind of entity looks the same after Redraw, Zoom All and back, a zoom in and out, and
// the standard views and back to the top as the window's first paint showed it: the status
// repaint draws a solid by its edges as the plain repaint does (it used to leave solids out).
// The drawing is the repaint journey's (QM_UPDATE_GOLDEN writes it anew).
TEST_F(EveryKindApp, EveryKindLooksTheSameAfterRedrawZoomsAndStandardViews) {
    if (std::getenv("QM_UPDATE_GOLDEN")) {
        Step([] {
            Make();
            ASSERT_EQ(NATIVE_SaveDrawing(Drawing().c_str(), 2, 0), 1);
            WINDOW_SetFileChanged(0);
        });
        ASSERT_EQ(Run(), 0);
    }
    Shot first;
    // Opened as the command line opens it: the window's first paint.
    Step([&] {
        std::map<int, int> kinds;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (e->Data() && !e->Data()->m_flags.deleted) ++kinds[e->Data()->m_flags.type];
        for (int type : {ENT_LINE, ENT_CIRCLE, ENT_BSPL, ENT_TEXT, ENT_DIMEN, ENT_HATCH, ENT_POLY,
                         ENT_PICT, ENT_SYMBOL, ENT_SOLID, ENT_ASURF, ENT_MESH, ENT_AUXVIEW})
            EXPECT_GT(kinds[type], 0) << "type " << type;
        FreeSnaps();
        Park();
    });
    Step([&] { first = Shown(); });
    // The drawing area, the scroll bars left out (a zoom previous leaves their thumbs).
    auto same = [&](const char* after) {
        Step([&, after] {
            SCOPED_TRACE(after);
            const Shot s = Shown();
            ASSERT_FALSE(s.Empty());
            ASSERT_EQ(s.w, first.w);
            ASSERT_EQ(s.h, first.h);
            const int w = s.w - VIEW_SCROLL_BAND - 1, h = s.h - VIEW_SCROLL_BAND - 1;
            int changed = 0, fx = -1, fy = -1;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (s.At(x, y) != first.At(x, y) && changed++ == 0) fx = x, fy = y;
            EXPECT_EQ(changed, 0) << "first at " << fx << "," << fy << std::hex << " "
                                  << first.At(fx, fy) << " -> " << s.At(fx, fy);
        });
    };
    auto view = [&](short item) { Step([item] { menuBar->Action(132 * 256 + item); }); };
    CommandKey('r');
    same("Redraw");
    view(25);
    view(24);
    same("Zoom All and Zoom Previous");
    view(22);
    view(23);
    same("a zoom in and out");
    for (short item : {3, 4, 6, 7, 8, 9, 10})
        view(item);
    view(5);
    same("the standard views and back to the top");
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run({Drawing()}), 0);
}

} // namespace
