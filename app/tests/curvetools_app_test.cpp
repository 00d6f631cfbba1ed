// The curve drawing tools in the running application: chosen from the tools palette, driven by
// clicks at the platform's event seam, undone and redone with the keys, and saved and reopened
// with their drawing.
#include "app/tests/running_app.h"
#include "foundation/entities/drawmodes.h"

#include "display/windows/window.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/curves/bspline.h"
#include "model/curves/circle.h"
#include "model/curves/conic.h"
#include "model/curves/ellipse.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_windows.h"
#include "tools/curves/curvetools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

// Window titles are drawn with Cairo's text, whose font configuration keeps what it loaded
// until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

bool Near(Pt3D const& a, Pt3D const& b, double tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}

class CurveToolsApp : public RunningApp {
protected:
    static std::vector<uint32_t> DrawingPixels() {
        std::vector<uint32_t> out;
        SysWindow* port = SYS_WindowOfId(globals->m_curWindow);
        SysPortPixels px;
        if (!port || !curDrawView || !WM_BeginPixels(port, &px)) return out;
        const int w = curDrawView->SMaxX - curDrawView->SMinX;
        const int h = curDrawView->SMaxY - curDrawView->SMinY;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out.push_back(px.data[size_t(y + px.originY) * px.stride + x + px.originX] &
                              0xFFFFFF);
        WM_EndPixels(port);
        return out;
    }
    // A click at a local pixel of the drawing window.
    void ClickLocal(short x, short y) {
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    static std::vector<EntData*> Live() {
        std::vector<EntData*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (e->Data() && !e->Data()->m_flags.deleted) out.push_back(e->Data());
        return out;
    }
    // The tools palette's button of item n.
    void PickTool(short item) {
        Step([this, item] {
            script.PostMouseDown(2 + 17, short(76 + item * 24 + 12));
            script.PostMouseUp(2 + 17, short(76 + item * 24 + 12));
        });
    }
};

TEST_F(CurveToolsApp, TheLineToolMakesALineFromTwoClicksThatUndoAndRedoTakeBackAndRestore) {
    std::vector<uint32_t> clean;
    PickTool(1);
    Step([&] {
        EXPECT_EQ(globals->m_menuItem, 1);
        // Free points: the grid does not pull the clicks.
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->UpdateInternalMasks();
        clean = DrawingPixels();
        ClickLocal(100, 100);
        ClickLocal(300, 100); // along the horizontal through the start: alignments keep it
    });
    LineClass* line = nullptr;
    Step([&] {
        std::vector<EntData*> made = Live();
        ASSERT_EQ(made.size(), 1u);
        ASSERT_EQ(made[0]->m_flags.type, ENT_LINE);
        line = static_cast<LineClass*>(made[0]);
        EXPECT_EQ(line->m_flags.subtype, 1);
        ASSERT_EQ(line->NumDefPts, 2);
        const Pt3D a = Model(100, 100), b = Model(300, 100);
        EXPECT_TRUE(Near(line->m_pts[0], a, 1e-9))
            << line->m_pts[0].x << " " << line->m_pts[0].y << " " << line->m_pts[0].z << " want "
            << a.x << " " << a.y << " " << a.z;
        EXPECT_TRUE(Near(line->m_pts[1], b, 1e-9))
            << line->m_pts[1].x << " " << line->m_pts[1].y << " " << line->m_pts[1].z << " want "
            << b.x << " " << b.y << " " << b.z;
        EXPECT_EQ(line->Color(), globals->m_linePen.GetRGB());
        // The screen shows the line and nothing of its preview: every pixel that changed lies
        // on the line.
        const std::vector<uint32_t> shot = DrawingPixels();
        ASSERT_EQ(shot.size(), clean.size());
        const int w = curDrawView->SMaxX - curDrawView->SMinX;
        long onLine = 0, offLine = 0;
        for (size_t i = 0; i < shot.size(); ++i) {
            if (shot[i] == clean[i]) continue;
            const double px = double(i % w), py = double(i / w);
            // Distance from the segment (100, 100) to (300, 100) in window pixels.
            const double dx = 200, dy = 0;
            double t = ((px - 100) * dx + (py - 100) * dy) / (dx * dx + dy * dy);
            t = std::clamp(t, 0.0, 1.0);
            const double d = std::hypot(px - (100 + t * dx), py - (100 + t * dy));
            // The line is selected: its end marks are squares about its ends.
            const bool endMark =
                (std::fabs(px - 100) <= 3 || std::fabs(px - 300) <= 3) && std::fabs(py - 100) <= 3;
            (d <= 2.5 || endMark ? onLine : offLine) += 1;
        }
        EXPECT_GT(onLine, 150) << "the line is on the screen";
        EXPECT_EQ(offLine, 0) << "no preview pixel remains";
        script.PostKeyDown('z', 6, kModCmd);
        script.PostKeyUp('z', 6, kModCmd);
    });
    Step([&] {
        EXPECT_TRUE(Live().empty()) << "Ctrl+Z removed it";
        script.PostKeyDown('y', 16, kModCmd);
        script.PostKeyUp('y', 16, kModCmd);
    });
    Step([&] {
        std::vector<EntData*> back = Live();
        ASSERT_EQ(back.size(), 1u) << "redo restored it";
        EXPECT_EQ(back[0]->m_flags.type, ENT_LINE);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(CurveToolsApp, EachCurveFamilyIsReachedFromTheToolsPalette) {
    struct Case {
        short item;
        PopUpClass** palette;
    };
    const Case cases[] = {{1, &line_popup}, {2, &arc_popup}, {3, &cir_popup}, {4, &conic_popup}};
    for (Case const& c : cases) {
        PickTool(c.item);
        Step([c] {
            EXPECT_EQ(globals->m_menuItem, c.item);
            ASSERT_NE(*c.palette, nullptr);
            EXPECT_EQ(gToolLoopRunning, 1) << "the family loop runs";
        });
    }
    EXPECT_EQ(Run(), 0);
}

TEST_F(CurveToolsApp, EveryCurveKeepsItsKindAndPointsThroughBinaryAndTextFiles) {
    struct Saved {
        int type;
        unsigned char subtype;
        std::vector<Pt3D> points;
    };
    std::vector<Saved> saved;
    const std::string bin = root + "docs/curves.vq3";
    const std::string text = root + "docs/curves.asc";
    auto type = [](QBAR_Callback h, std::vector<double> v) {
        char texts[10][255] = {};
        for (size_t i = 0; i < v.size(); ++i)
            std::snprintf(texts[i], 255, "%.17g", v[i]);
        QBAR_Hilite(static_cast<EntData*>(nullptr));
        // Every value typed in, as a person makes a curve from the bar alone.
        for (size_t i = 0; i < v.size(); ++i)
            gQBar->typedAtReturn[i] = 1;
        h(texts, nullptr, 0, 0);
        for (short& t : gQBar->typedAtReturn)
            t = 0;
    };
    Step([&] {
        type(lineuio_QBCreate, {1, 2, 0, 3, 4, 0, 5, 0});
        type(QBCircleCenterOn, {1, 2, 0, 3});
        type(QBCircleOpposite, {5, 5, 0, 2, 0, 0});
        type(QBCircle3Pts, {0, 0, 0, 1, 1, 0, 2, 0, 0});
        type(QBArcCenter, {0, 0, 0, 2, 30, 100});
        type(QBArcTangent, {0, 0, 0, 20, 3, 1, 0});
        type(QBEllipse, {4, 4, 0, 2, 0, 1, 90});
        type(point_QBCreate, {7, 8, 0});
        for (EntData* e : Live()) {
            Saved s{e->m_flags.type, e->m_flags.subtype, {}};
            for (long i = 0; i < e->NumDefPts; ++i)
                s.points.push_back(e->m_pts[i]);
            saved.push_back(s);
        }
        ASSERT_EQ(saved.size(), 8u);
        // Each file read back into a drawing window of its own.
        for (auto [path, mode] : {std::pair<std::string, char>{bin, 2}, {text, 1}}) {
            SCOPED_TRACE(path);
            ASSERT_NO_FATAL_FAILURE(SaveAndReopen(path, mode));
            std::vector<Saved> read;
            for (EntData* e : Live()) {
                Saved s{e->m_flags.type, e->m_flags.subtype, {}};
                for (long i = 0; i < e->NumDefPts; ++i)
                    s.points.push_back(e->m_pts[i]);
                read.push_back(s);
            }
            ASSERT_EQ(read.size(), saved.size());
            for (size_t i = 0; i < saved.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(read[i].type, saved[i].type);
                EXPECT_EQ(read[i].subtype, saved[i].subtype);
                ASSERT_EQ(read[i].points.size(), saved[i].points.size());
                for (size_t k = 0; k < saved[i].points.size(); ++k)
                    EXPECT_TRUE(Near(read[i].points[k], saved[i].points[k], 1e-9));
            }
            WINDOW_SetFileChanged(0);
        }
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CurveToolsApp, TheSplineToolAddsEachPointAsAnUndoStepAndItsSplineSurvivesAFile) {
    const short xs[4] = {100, 170, 250, 330}, ys[4] = {210, 120, 170, 60};
    const std::string path = root + "docs/spline.vq3";
    std::vector<Pt3D> saved;
    auto through = [] {
        std::vector<Pt3D> out;
        for (EntData* e : Live())
            if (e->m_flags.type == ENT_BSPL)
                for (long i = 0; i + 2 < e->NumDefPts; ++i)
                    out.push_back(e->m_pts[i]);
        return out;
    };
    auto undoKey = [this] {
        script.PostKeyDown('z', 6, kModCmd);
        script.PostKeyUp('z', 6, kModCmd);
    };
    PickTool(6);
    Step([&] {
        EXPECT_EQ(globals->m_menuItem, 6);
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->UpdateInternalMasks();
        // Only end points snap: the clicks land where they are made, pulled by no guide from
        // the points before them.
        SmartCursor->SetMaskOnOnly(-SNAP_ENDPOINT, 0);
        for (int i = 0; i < 4; ++i)
            ClickLocal(xs[i], ys[i]);
        // The last click doubled ends the spline.
        short x = xs[3], y = ys[3];
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    });
    Step([&] {
        ASSERT_EQ(Live().size(), 1u);
        EXPECT_EQ(Live()[0]->m_flags.subtype, 1);
        saved = through();
        ASSERT_EQ(saved.size(), 4u);
        // Each point where it was clicked, give or take the snap's pull of a few pixels.
        const double pixel = (Model(1, 0) - Model(0, 0)).length();
        for (int i = 0; i < 4; ++i) {
            const Pt3D want = Model(xs[i], ys[i]);
            EXPECT_TRUE(Near(saved[size_t(i)], want, 4 * pixel))
                << i << ": " << saved[size_t(i)].x << " " << saved[size_t(i)].y << " want "
                << want.x << " " << want.y;
        }
        ASSERT_EQ(NATIVE_SaveDrawing(path.c_str(), 2, 0), 1);
        undoKey();
    });
    Step([&] {
        EXPECT_EQ(through().size(), 3u) << "one undo takes out the fourth point only";
        undoKey();
    });
    Step([&] {
        EXPECT_EQ(through().size(), 2u);
        undoKey();
    });
    Step([&] {
        EXPECT_TRUE(Live().empty()) << "the third undo removes the spline";
        ASSERT_NO_FATAL_FAILURE(Reopen(path, 2));
        const std::vector<Pt3D> read = through();
        ASSERT_EQ(read.size(), saved.size());
        for (size_t i = 0; i < saved.size(); ++i)
            EXPECT_TRUE(Near(read[i], saved[i], 1e-9)) << i;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(boxes.empty());
}

// A line dragged out from a press on a circle starts tangent to it when the drag goes along the
// circle, and perpendicular to it when it goes away from the centre.
TEST_F(CurveToolsApp, ALineDraggedFromACircleStartsTangentOrPerpendicularToIt) {
    struct Case {
        const char* what;
        double along, out; // the drag from the press, in pixels along the tangent and outward
        bool tangent;
    };
    static const Case cases[] = {{"along the circle", 160, 20, true},
                                 {"away from the centre", 10, 160, false}};
    static CircleClass* circle = nullptr;
    PickTool(1);
    for (Case const& c : cases) {
        Step([this] {
            script.waitForSteps = true;
            thelist->FreeList(1);
            circle = new CircleClass(Model(300, 220), (Model(360, 220) - Model(300, 220)).length());
            thelist->Insert(circle);
            circle->Regen();
            circle->DrawAllWindows(kDrawNormal);
            SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
            SmartCursor->UpdateInternalMasks();
            SmartCursor->SetMaskOnOnly(-SNAP_ONENTITY, 0);
            // Pressed on the circle at 30 degrees, down the screen from its centre's right.
            short x = short(300 + 60 * std::cos(M_PI / 6)),
                  y = short(220 + 60 * std::sin(M_PI / 6));
            SYS_LocalToGlobal(CurrentId(), &x, &y);
            script.PostMove(x, y);
            script.PostMouseDown(x, y);
        });
        Step([this, c] {
            // Held a moment, then dragged: the tangent of the circle there runs (-sin, cos).
            SYS_Delay(20);
            const double a = M_PI / 6;
            const double px = 300 + 60 * std::cos(a), py = 220 + 60 * std::sin(a);
            const double ex = px - c.along * std::sin(a) + c.out * std::cos(a);
            const double ey = py + c.along * std::cos(a) + c.out * std::sin(a);
            short x = short(std::lround(ex)), y = short(std::lround(ey));
            SYS_LocalToGlobal(CurrentId(), &x, &y);
            script.PostMove(short(x - 1), y);
            script.PostMove(x, y);
            script.PostMouseUp(x, y);
        });
        Step([c] {
            SCOPED_TRACE(c.what);
            LineClass* line = nullptr;
            for (EntData* e : Live())
                if (e->m_flags.type == ENT_LINE) line = static_cast<LineClass*>(e);
            ASSERT_NE(line, nullptr);
            const Pt3D o = circle->Center(), s = line->m_pts[0], e = line->m_pts[1];
            EXPECT_NEAR((s - o).length(), circle->Radius(), 1e-6) << "it starts on the circle";
            Pt3D radius = s - o, along = e - s;
            radius.normalize();
            along.normalize();
            const double cosine = radius.x * along.x + radius.y * along.y;
            if (c.tangent)
                EXPECT_NEAR(cosine, 0, 1e-6) << "tangent";
            else
                EXPECT_NEAR(std::fabs(cosine), 1, 1e-6) << "perpendicular";
        });
    }
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

// A double click ends the spline being drawn at the point clicked twice, which it takes once;
// the clicks after it start the next spline.
TEST_F(CurveToolsApp, ADoubleClickEndsTheSplineAndTheNextClicksStartAnother) {
    auto splines = [] {
        std::vector<EntData*> out;
        for (EntData* e : Live())
            if (e->m_flags.type == ENT_BSPL) out.push_back(e);
        return out;
    };
    PickTool(6);
    Step([&] {
        script.waitForSteps = true;
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->UpdateInternalMasks();
        SmartCursor->SetMaskOnOnly(-SNAP_ENDPOINT, 0);
        ClickLocal(100, 200);
        ClickLocal(170, 120);
        ClickLocal(250, 170);
        ClickLocal(250, 170); // the double click
    });
    Step([&] {
        ASSERT_EQ(splines().size(), 1u) << "the double click ended the first spline";
        EXPECT_EQ(splines()[0]->NumDefPts - 2, 3) << "through its three points, the last once";
        // A moment, so that the next click is no third click of the double one.
        SYS_Delay(kDoubleClickTicks + 1);
        SmartCursor->SetMaskOnOnly(-SNAP_ENDPOINT, 0);
        ClickLocal(300, 300);
        ClickLocal(380, 250);
        ClickLocal(380, 250);
    });
    Step([&] {
        ASSERT_EQ(splines().size(), 2u) << "the next clicks made another";
        EXPECT_EQ(splines()[0]->NumDefPts - 2, 3) << "the first as it was";
        EXPECT_EQ(splines()[1]->NumDefPts - 2, 2);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CurveToolsApp, SimpleTrimCutsAPickedLineBetweenSelectedBoundariesAsOneUndoStep) {
    double y = 0;
    auto along = [&] {
        long n = 0;
        for (EntData* e : Live())
            if (e->m_flags.type == ENT_LINE && e->m_pts && std::fabs(e->m_pts[0].y - y) < 1e-9 &&
                std::fabs(e->m_pts[1].y - y) < 1e-9)
                ++n;
        return n;
    };
    Step([&] {
        auto* line = new LineClass(Model(50, 150), Model(350, 150));
        y = line->m_pts[0].y;
        thelist->Insert(line);
        line->Regen();
        line->DrawAllWindows(kDrawNormal);
        for (short x : {140, 260}) {
            auto* b = new LineClass(Model(x, 50), Model(x, 250));
            thelist->Insert(b);
            b->Regen();
            b->DrawAllWindows(kDrawNormal);
            gSelect->SelectOne(b, 0, 1, 0);
        }
    });
    // The boundaries are selected first, then the tool is chosen and the line picked.
    PickTool(10);
    Step([&] {
        EXPECT_EQ(globals->m_menuItem, 10);
        ClickLocal(200, 150);
    });
    Step([&] {
        EXPECT_EQ(Live().size(), 4u) << "two boundaries and the two outer pieces";
        EXPECT_EQ(along(), 2);
        const double picked = Model(200, 150).x;
        for (EntData* e : Live())
            if (e->m_flags.type == ENT_LINE && e->m_pts[0].y == e->m_pts[1].y) {
                EXPECT_FALSE(std::min(e->m_pts[0].x, e->m_pts[1].x) < picked &&
                             std::max(e->m_pts[0].x, e->m_pts[1].x) > picked)
                    << "the piece under the pick is gone";
            }
        script.PostKeyDown('z', 6, kModCmd);
        script.PostKeyUp('z', 6, kModCmd);
    });
    Step([&] {
        EXPECT_EQ(Live().size(), 3u) << "one undo brings the whole line back";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CurveToolsApp, TheOffsetToolMakesAParallelCurveOnTheSideClicked) {
    LineClass* line = nullptr;
    PickTool(11);
    Step([&] {
        EXPECT_EQ(globals->m_menuItem, 11);
        ASSERT_NE(off_popup, nullptr);
        line = new LineClass(Model(100, 150), Model(300, 150));
        thelist->Insert(line);
        line->Regen();
        line->DrawAllWindows(kDrawNormal);
        SmartCursor->SetMaskOnOnly(-SNAP_ENDPOINT, 0);
        SmartCursor->UpdateInternalMasks();
        Cur0ffset = (Model(0, 0) - Model(0, 20)).length();
        ClickLocal(200, 150); // the line
        ClickLocal(200, 100); // the side: above it on the screen
    });
    Step([&] {
        std::vector<EntData*> live = Live();
        ASSERT_EQ(live.size(), 2u);
        EntData* made = live[1];
        ASSERT_EQ(made->m_flags.type, ENT_LINE);
        const Pt3D want = Model(200, 130);
        EXPECT_NEAR(made->m_pts[0].y, want.y, 1e-9) << "the offset distance on the clicked side";
        EXPECT_NEAR(made->m_pts[1].y, want.y, 1e-9);
        script.PostKeyDown('z', 6, kModCmd);
        script.PostKeyUp('z', 6, kModCmd);
    });
    Step([&] {
        EXPECT_EQ(Live().size(), 1u) << "one undo takes the offset back";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(boxes.empty());
}

// A tool that picks a curve takes it with the selection's pick box around the pointer: a click
// 3 pixels beside an arc picks the arc.
TEST_F(CurveToolsApp, TheOffsetToolPicksAnArcClickedThreePixelsBesideIt) {
    PickTool(11);
    Step([&] {
        EXPECT_EQ(globals->m_menuItem, 11);
        const Pt3D centre = Model(200, 200);
        auto* arc = new CircleClass(centre, Pt3D(0, 0, 1), Pt3D(1, 0, 0),
                                    (Model(200, 100) - centre).length(), 0, 180);
        thelist->Insert(arc);
        arc->DrawAllWindows(kDrawNormal);
        SmartCursor->SetMaskOnOnly(-SNAP_ENDPOINT, 0);
        SmartCursor->UpdateInternalMasks();
        Cur0ffset = (Model(0, 0) - Model(0, 20)).length();
        ClickLocal(200, 97); // 3 pixels above the arc's top
        ClickLocal(200, 60); // the side: outside it
    });
    Step([&] {
        std::vector<EntData*> live = Live();
        ASSERT_EQ(live.size(), 2u) << "the arc was picked and offset";
        EXPECT_EQ(live[1]->m_flags.type, ENT_CIRCLE);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
