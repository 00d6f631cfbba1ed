// A drawing window repainted through its isometric view on real GL: a faceted cube and a mesh
// in the shaded modes, compared with tests/golden/repaint3d_mode<N>.png (within 3 a channel on
// all but 0.5 % of the pixels), the fallback without the 3D layer, and the clip planes. After a
// deliberate change run once with QM_UPDATE_GOLDEN=1, look at the images, and commit them.
#include "display/views/docwindow.h"
#include "display/views/lights.h"
#include "display/views/rndfacets.h"
#include "display/views/rndsoft.h"
#include "display/views/screencurves.h"
#include "display/views/testing/gl_window_fixture.h"
#include "display/views/trifacets.h"
#include "display/views/viewkeep.h"
#include "display/views/viewrepaint.h"
#include "display/views/zebra.h"
#include "display/windows/window.h"
#include "foundation/base/safemalloc.h"
#include "foundation/basics/replacefile.h"
#include "foundation/basics/testing/scratchdir.h"
#include "foundation/strings/testing/teststrings.h"
#include "foundation/ui/prompt.h"
#include "interaction/ui/events/events.h"
#include "model/annotations/poly.h"
#include "model/curves/bspline.h"
#include "model/curves/circle.h"
#include "model/curves/ellipse.h"
#include "model/curves/line.h"
#include "model/dialogs/drawsize.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/entities/mesh.h"
#include "model/exchange/postscript.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/preferences/prefs.h"
#include "model/render/renderutils.h"
#include "model/render/sunlight.h"
#include "model/solids/solid.h"
#include "model/surfaces/surf.h"
#include "model/surfaces/surfutil.h"
#include "model/views/rgbtable.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_draw3d.h"
#include "platform/system/sys_screenshot.h"
#include "platform/system/sys_winmgr.h"
#include "platform/system/testing/headless_screen.h"
#include "platform/views/renderoptions.h"

#include "model/render/renderutils.h"
#include "model/render/sunlight.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

std::string GoldenPath(int mode) {
    return std::string(QM_DISPLAY_TEST_DIR) + "/golden/repaint3d_mode" + std::to_string(mode) +
           ".png";
}

// A solid cube of side 2 at the origin, face 12 red.
SolidClass* Cube() {
    SolidClass* s = GLTEST_FacetedBox(Pt3D(0, 0, 0), Pt3D(2, 2, 2));
    s->Color(RGB8(60, 130, 210));
    s->data.FaceColors[12] = RGB8(200, 40, 40);
    return s;
}

// A curved mesh strip beside the cube.
MeshClass* Strip() {
    auto* m = new MeshClass;
    std::vector<Pt3D> pts, normals;
    for (int j = 0; j <= 1; ++j)
        for (int k = 0; k <= 8; ++k) {
            const double a = 3.141592653589793 * k / 8;
            pts.push_back(Pt3D(3 + std::cos(a), 3 * j, std::sin(a)));
            normals.push_back(Pt3D(std::cos(a), 0, std::sin(a)));
        }
    MESH_FromGrid(m, 1, 8, pts.data(), normals.data(), 1, 1);
    m->Color(RGB8(90, 180, 90));
    return m;
}

class Repaint3D : public GLWindowTest {
protected:
    void Drawing() {
        thelist->Insert(Cube());
        thelist->Insert(Strip());
        // The view fits the drawing's box with a margin.
        TEST_FitIsometric(Pt3D(-0.5, -0.5, -0.5), Pt3D(4.5, 3.5, 2.5));
    }
    std::vector<uint32_t> Pixels(int* w, int* h) {
        return TEST_ViewPixels(window_->id, w, h, 0xFF000000u);
    }
    std::vector<uint32_t> Paint(short mode, int* w, int* h) {
        curDrawView->Repaint(mode, 1, 0, nullptr);
        return Pixels(w, h);
    }
    // The wireframe picture drawn from what was kept is the plain repaint's, and shows what
    // (more than a hundred pixels of it).
    void ExpectThePlainPicture(std::vector<uint32_t> const& kept, const char* what) {
        int w = 0, h = 0;
        curDrawView->Repaint(1, 1, 0, nullptr);
        const std::vector<uint32_t> plain = Pixels(&w, &h);
        ASSERT_EQ(kept.size(), plain.size());
        long differ = 0, ink = 0;
        for (size_t p = 0; p < plain.size(); ++p) {
            differ += plain[p] != kept[p];
            ink += plain[p] != plain[0];
        }
        EXPECT_GT(ink, 100) << what << " show";
        EXPECT_EQ(differ, 0) << "the plain repaint's pixels";
    }
};

// The depth range of a 3D frame keeps what is drawn besides the entities: a grid standing far
// in front of and behind the drawing, and the axes at the origin while they are shown.
TEST_F(Repaint3D, TheDepthRangeKeepsTheGridAndTheAxes) {
    Drawing();
    ViewClass* v = curDrawView;
    ASSERT_NE(v, nullptr);
    auto range = [v](double* nearD, double* farD) {
        Pt3D eye, target;
        VIEW_GetEyePtAndLimits(v, eye, target, *nearD, *farD, 0, 0);
    };
    // The depth of a model point, seen from the eye.
    auto depth = [v](Pt3D p) {
        const double dist = (v->eyePt - v->refPt).length();
        v->ModToView(1, &p, 0);
        return dist - p.z;
    };
    double n0 = 0, f0 = 0;
    range(&n0, &f0);
    // A grid whose box reaches 40 units out along the line of sight, both ways.
    const Pt3D sight = v->viewNorm * 40.0;
    prefs->m_grid->showGrid = true;
    prefs->m_grid->corners[0] = v->refPt - sight;
    prefs->m_grid->corners[1] = v->refPt + sight;
    double n1 = 0, f1 = 0;
    range(&n1, &f1);
    EXPECT_LE(n1, std::max(depth(v->refPt - sight), 0.01)) << "the near end of the grid";
    EXPECT_GE(f1, depth(v->refPt + sight)) << "the far end of the grid";
    EXPECT_GT(f1 - n1, f0 - n0);
    prefs->m_grid->showGrid = false;
    double n2 = 0, f2 = 0;
    range(&n2, &f2);
    EXPECT_DOUBLE_EQ(f2, f0) << "a hidden grid does not count";
    EXPECT_DOUBLE_EQ(n2, n0);
}

// A drawing view's own view, repainted for its shaded display, shows its contents alone: the
// work plane's grid the sheet shows is not drawn in it.
TEST_F(Repaint3D, ADrawingViewsOwnViewLeavesOutTheWorkPlanesGrid) {
    ASSERT_NE(cp, nullptr);
    Drawing();
    int w = 0, h = 0;
    const std::vector<uint32_t> plain = Paint(5, &w, &h);
    prefs->m_grid->showGrid = true;
    const std::vector<uint32_t> gridded = Paint(5, &w, &h);
    ASSERT_EQ(gridded.size(), plain.size());
    std::vector<size_t> grid;
    for (size_t i = 0; i < plain.size(); ++i)
        if (plain[i] != gridded[i]) grid.push_back(i);
    ASSERT_GT(grid.size(), 50u) << "the sheet shows the grid";
    // The same view as a drawing view's own view, over a cleared window.
    WINDOW_ClearAndDrawBorder();
    curDrawView->auxView = 1;
    const std::vector<uint32_t> own = Paint(5, &w, &h);
    curDrawView->auxView = 0;
    prefs->m_grid->showGrid = false;
    size_t drawn = 0;
    for (size_t i : grid)
        if (own[i] == gridded[i]) ++drawn;
    EXPECT_LT(drawn, grid.size() / 20) << drawn << " of " << grid.size();
}

// With the sun on and its compass asked for, a shaded repaint shows the compass at the lower
// left of the window, its north tip where the sun's north points; without either, it does not.
TEST_F(Repaint3D, TheSunsCompassShowsWhileTheSunAsksForIt) {
    Drawing();
    ViewClass* v = curDrawView;
    ASSERT_NE(v, nullptr);
    auto* sun = RENU_GetSunLightRenderProperties(1);
    ASSERT_NE(sun, nullptr);
    const short cx = 45, cy = static_cast<short>(v->SMaxY - 70);
    int pw = 0, ph = 0;
    // The ring around the compass's centre that its star covers.
    auto inked = [&](int wx, int wy) {
        int w = 0, h = 0;
        const std::vector<uint32_t> px = Pixels(&w, &h);
        long n = 0;
        for (int y = wy - 4; y <= wy + 4; ++y)
            for (int x = wx - 4; x <= wx + 4; ++x)
                if (x >= 0 && y >= 0 && x < w && y < h &&
                    (px[size_t(y) * w + x] & 0xFFFFFF) != 0xFFFFFF)
                    ++n;
        return n;
    };
    struct Case {
        const char* name;
        short on, compass;
        bool shown;
    } cases[] = {{"the sun off", 0, 1, false},
                 {"no compass", 1, 0, false},
                 {"the sun on with its compass", 1, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sun->m_isOn = c.on;
        sun->m_drawCompass = c.compass;
        Paint(3, &pw, &ph);
        EXPECT_EQ(inked(cx, cy) > 20, c.shown);
    }
    // North turned to the view's right: the star's north tip lies right of the centre.
    Pt3D o, right;
    v->ViewToMod(0, 0, 0, &o.x, &o.y, &o.z);
    v->ViewToMod(1, 0, 0, &right.x, &right.y, &right.z);
    sun->m_north = right - o;
    sun->m_up = v->viewNorm.neg();
    Paint(3, &pw, &ph);
    Pt3D pts[10];
    const double r = v->GetCompassPoints(-1, -1, pts, sun->m_north, sun->m_up);
    short tx = 0, ty = 0;
    v->ModToWin(pts[2], &tx, &ty);
    EXPECT_GT(tx, cx + 2) << r;
    EXPECT_GT(inked(tx - 2, ty), 0);
}

TEST_F(Repaint3D, ShadedModesMatchTheCommittedImages) {
    Drawing();
    for (short mode : {2, 3, 4, 5, 6}) {
        SCOPED_TRACE(mode);
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = Paint(mode, &w, &h);
        ASSERT_FALSE(pixels.empty());
        EXPECT_EQ(RenderOptions.renderMode, mode);
        if (std::getenv("QM_UPDATE_GOLDEN")) {
            ASSERT_TRUE(SYS_WritePNG(GoldenPath(mode).c_str(), pixels.data(), w, h));
            continue;
        }
        std::vector<uint32_t> golden;
        int gw = 0, gh = 0;
        ASSERT_TRUE(SYS_ReadPNG(GoldenPath(mode).c_str(), &golden, &gw, &gh)) << GoldenPath(mode);
        ASSERT_EQ(gw, w);
        ASSERT_EQ(gh, h);
        EXPECT_LE(TEST_DifferingPixels(golden, pixels), long(pixels.size()) / 200);
    }
}

// A wireframe repainted through the 3D layer (the status repaint, mode 16) shows the pixels of
// the 2D path's repaint: lines at any slope, crossing the window's edges or not, polylines,
// circles and wide pens, from the top, isometric and in perspective, with the eye clip on and
// off.
TEST_F(Repaint3D, TheStatusRepaintShowsThePixelsOfThePlainRepaint) {
    unsigned seed = 7;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return double((seed >> 8) & 0xFFFF) / 65535.0;
    };
    for (int i = 0; i < 300; ++i) {
        const Pt3D a(next() * 12 - 4, next() * 10 - 4, next() * 4 - 2);
        const Pt3D b = i % 3 ? Pt3D(next() * 12 - 4, next() * 10 - 4, next() * 4 - 2)
                             : a + Pt3D(next() - 0.5, next() - 0.5, 0);
        auto* l = new LineClass(a, b);
        l->m_flags.pen.SetWidth(i % 7 == 0 ? 3.0f : i % 5 == 0 ? 2.0f : 1.0f);
        l->Color(RGB8((unsigned char)(i * 37), (unsigned char)(i * 11), 90));
        thelist->Insert(l);
        l->Regen();
    }
    for (int i = 0; i < 12; ++i) {
        auto* c = new CircleClass(Pt3D(next() * 6 - 1, next() * 5 - 1, 0), 0.2 + next());
        thelist->Insert(c);
        c->Regen();
    }
    struct Case {
        const char* name;
        short view; // standard view id
        bool perspective, eyeClip;
    };
    const Case cases[] = {{"top", 1, false, false},
                          {"top, eye clip", 1, false, true},
                          {"isometric", 7, false, false},
                          {"isometric, eye clip", 7, false, true},
                          {"isometric in perspective", 7, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VIEW_SetCurview(1, c.view, nullptr);
        curDrawView->UpdateExtents(Pt3D(-2, -2, -1), Pt3D(4, 3, 1));
        curDrawView->Perspective(c.perspective ? 1 : 0);
        RenderOptions.eyeClip = c.eyeClip;
        int w = 0, h = 0, w3 = 0, h3 = 0;
        curDrawView->Repaint(1, 1, 0, nullptr);
        const std::vector<uint32_t> plain = Pixels(&w, &h);
        curDrawView->Repaint(1, 1, 1, nullptr);
        EXPECT_EQ(RenderOptions.renderMode, 16);
        const std::vector<uint32_t> status = Pixels(&w3, &h3);
        ASSERT_EQ(plain.size(), status.size());
        long inked = 0, differ = 0;
        for (size_t k = 0; k < plain.size(); ++k) {
            inked += (plain[k] & 0xFFFFFF) != 0xFFFFFF;
            differ += plain[k] != status[k];
        }
        EXPECT_GT(inked, 5000) << "lines are painted";
        EXPECT_EQ(differ, 0);
    }
}

// The scroll bars and the grow box lie outside the drawing area: a repaint by the 2D clear or
// through the 3D frame, with lines running out of the view on every side, leaves each of their
// pixels (their inner frame lines among them) as the window drew them, with no redraw.
TEST_F(Repaint3D, ARepaintLeavesTheScrollBarsAsTheyWereDrawn) {
    Drawing();
    for (const Pt3D& end : {Pt3D(60, -40, 0), Pt3D(-40, 60, 0), Pt3D(60, 60, 0)}) {
        auto* l = new LineClass(Pt3D(1, 1, 1), end);
        thelist->Insert(l);
        l->Regen();
    }
    SysWindow* port = SYS_WindowOfId(window_->id);
    ASSERT_NE(port, nullptr);
    ASSERT_GE(port->controls.size(), 2u);
    // Every pixel of the content the bars and the box cover.
    const short cw = SYS_RectWidth(port->content), ch = SYS_RectHeight(port->content);
    std::vector<Rect> parts;
    for (const SysControl& c : port->controls)
        parts.push_back(c.bounds);
    parts.push_back(SYS_MakeRect(cw - 16, ch - 16, cw, ch));
    auto barPixels = [&] {
        std::vector<uint32_t> out;
        SysPortPixels px;
        if (!WM_BeginPixels(port, &px)) return out;
        for (const Rect& r : parts)
            for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, ch); ++y)
                for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, cw); ++x)
                    out.push_back(px.data[size_t(y + px.originY) * px.stride + x + px.originX]);
        WM_EndPixels(port);
        return out;
    };
    struct Case {
        const char* name;
        short mode;
    };
    const Case cases[] = {{"the 2D clear", 1}, {"the 3D frame", 5}, {"hidden lines", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SYS_DrawControls(window_->id, 0);
        const std::vector<uint32_t> drawn = barPixels();
        ASSERT_GT(drawn.size(), 1000u);
        curDrawView->Repaint(c.mode, 1, 0, nullptr);
        const std::vector<uint32_t> after = barPixels();
        ASSERT_EQ(after.size(), drawn.size());
        long changed = 0;
        for (size_t i = 0; i < drawn.size(); ++i)
            changed += drawn[i] != after[i];
        EXPECT_EQ(changed, 0);
    }
}

// A curve behind the shaded cube shows through its faces while curves are not depth-buffered,
// and hides behind them once they are; a curve before the cube shows either way.
TEST_F(Repaint3D, DepthBufferedCurvesHideBehindTheFaces) {
    thelist->Insert(Cube());
    TEST_FitIsometric(Pt3D(-3, -3, -3), Pt3D(5, 5, 5));
    Matrix4 const& m = curDrawView->ViewMatrix();
    const Pt3D depth(m(0, 2), m(1, 2), m(2, 2)), across(m(0, 0), m(1, 0), m(2, 0)),
        up(m(0, 1), m(1, 1), m(2, 1));
    // Above and below the middle on the screen, one behind the cube and one before it.
    Pt3D middles[2];
    for (int side : {0, 1}) {
        middles[side] = Pt3D(1, 1, 1) + depth * (side ? 2.5 : -2.5) + up * (side ? -0.4 : 0.4);
        auto* line = new LineClass(middles[side] - across * 0.3, middles[side] + across * 0.3);
        line->Color(RGB8(255, 0, 0));
        thelist->Insert(line);
        line->Regen();
    }
    auto red = [&](int side) {
        int w = 0, h = 0;
        const std::vector<uint32_t> px = Pixels(&w, &h);
        short x = 0, y = 0;
        curDrawView->ModToWin(middles[side], &x, &y);
        const uint32_t p = px[size_t(y) * size_t(w) + size_t(x)];
        return ((p >> 16) & 255) > 200 && ((p >> 8) & 255) < 60 && (p & 255) < 60;
    };
    for (bool zBuffered : {false, true}) {
        SCOPED_TRACE(zBuffered ? "depth-buffered curves" : "curves over the faces");
        RenderOptions.zBufCurves = zBuffered;
        int w = 0, h = 0;
        Paint(3, &w, &h);
        EXPECT_EQ(red(0), !zBuffered) << "the curve behind";
        EXPECT_TRUE(red(1)) << "the curve before";
    }
}

// A wireframe repaint through the 3D layer keeps what it drew of the curves: the next repaint,
// a zoom and a pan draw them from there, an edit, a colour change, a deletion and its undoing
// draw exactly the curve they touched anew, and every picture is the plain repaint's.
TEST_F(Repaint3D, AWireframeRepaintDrawsUnchangedCurvesFromWhatItKept) {
    // The modeler gives the circles their shape.
    ASSERT_EQ(gei_test::StartSessionKeepingConsole(), 1);
    std::vector<LineClass*> lines;
    for (int i = 0; i < 400; ++i) {
        auto* l = new LineClass(Pt3D(0.013 * i - 2, 0.007 * (i % 97) - 1, 0),
                                Pt3D(0.011 * i - 1, 0.009 * (i % 53) + 0.5, 0));
        thelist->Insert(l);
        l->Regen();
        lines.push_back(l);
    }
    std::vector<CircleClass*> circles;
    for (int i = 0; i < 5; ++i) {
        circles.push_back(new CircleClass(Pt3D(0.7 * i - 1, 0.3 * i, 0), 0.3 + 0.1 * i));
        thelist->Insert(circles.back());
        circles.back()->Regen();
    }
    for (CircleClass* c : circles)
        c->CalcDisplayPts(2, 0);
    VIEW_SetCurview(1, 1, nullptr);
    curDrawView->UpdateExtents(Pt3D(-3, -2, -1), Pt3D(3, 2, 1));
    // The circles are drawn cut by the view's pixel size: their segments, and those of the ones
    // whose cut differs from the one given.
    auto cut = [&](std::vector<int>& levels, long* recut) {
        long segments = 0;
        *recut = 0;
        const double ppu = screencurves::PixelsPerUnit();
        levels.resize(circles.size(), -1);
        for (size_t k = 0; k < circles.size(); ++k) {
            std::vector<Pt3D> pts;
            EXPECT_TRUE(screencurves::Points(circles[k], ppu, pts));
            const long n = long(pts.size()) - 1;
            segments += n;
            const int level = screencurves::Level(circles[k], ppu);
            if (level != levels[k]) *recut += n;
            levels[k] = level;
        }
        return segments;
    };
    std::vector<int> levels;
    long recut = 0;
    long all = 400 + cut(levels, &recut);
    auto same = [&](const char* step, long drawn, long kept) {
        SCOPED_TRACE(step);
        int w = 0, h = 0;
        curDrawView->Repaint(1, 1, 1, nullptr);
        const Sys3DLineCounts counts = SYS_3DLastFrameLines();
        const std::vector<uint32_t> status = Pixels(&w, &h);
        // A curve kept anew in the frame may join the run of kept strips before it.
        if (drawn < 0) {
            EXPECT_EQ(counts.drawnSegments + counts.keptSegments, kept);
        } else {
            EXPECT_EQ(counts.drawnSegments, drawn);
            EXPECT_EQ(counts.keptSegments, kept);
        }
        if (drawn == 0) {
            // The circles cut anew at the zoom are kept after the lines: a run more.
            EXPECT_LE(counts.draws, 4) << "a few runs of kept strips";
        }
        curDrawView->Repaint(1, 1, 0, nullptr);
        const std::vector<uint32_t> plain = Pixels(&w, &h);
        long differ = 0;
        for (size_t k = 0; k < plain.size(); ++k)
            differ += plain[k] != status[k];
        EXPECT_EQ(differ, 0) << "the plain repaint's pixels";
    };
    same("the first repaint draws and keeps", all, 0);
    EXPECT_EQ(viewkeep::KeptCount(), 405);
    same("the next repaint draws from what it kept", 0, all);
    curDrawView->Scale(3, 0.25);
    all = 400 + cut(levels, &recut);
    EXPECT_GT(recut, 0) << "a circle drawn with fewer segments";
    same("a zoom: the circles cut anew, the lines as kept", -1, all);
    same("and then all as kept", 0, all);
    curDrawView->Scroll(0, 200);
    same("a pan", 0, all);
    Matrix4 move;
    move.translate(0.05, 0.02, 0);
    lines[17]->Modify(2, move, nullptr);
    lines[17]->Regen();
    same("a moved line", 1, all - 1);
    lines[18]->Color(RGB8(200, 0, 0));
    same("a recoloured line", 1, all - 1);
    lines[19]->m_flags.deleted = 1;
    same("a deleted line", 0, all - 1);
    lines[19]->m_flags.deleted = 0;
    same("its deletion undone", 1, all - 1);
    // What was kept went with the 3D layer's context: drawn and kept anew.
    SYS_3DLibExit();
    same("the 3D layer let go of its context", all, 0);
    same("and kept again", 0, all);
    thelist->FreeList(1);
    GEI_CleanUp();
}

// The distance from p to the polyline through pts.
double FromPolyline(Pt3D const& p, std::vector<Pt3D> const& pts) {
    double best = HUGE_VAL;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const Pt3D a = pts[i], d = pts[i + 1] - pts[i], q = p - a;
        const double dd = d.x * d.x + d.y * d.y + d.z * d.z;
        const double t =
            dd > 0 ? std::clamp((q.x * d.x + q.y * d.y + q.z * d.z) / dd, 0.0, 1.0) : 0;
        const Pt3D f(a.x + d.x * t - p.x, a.y + d.y * t - p.y, a.z + d.z * t - p.z);
        best = std::min(best, f.length());
    }
    return best;
}

// The curve through a point at every parameter step of 1 / steps.
std::vector<Pt3D> Traced(EntData* e, int steps) {
    std::vector<Pt3D> pts;
    for (int i = 0; i <= steps; ++i)
        pts.push_back(static_cast<CurveClass*>(e)->CalcOnePoint(double(i) / steps));
    return pts;
}

// Curves are cut by the pixel size they are drawn at: an arc or circle into a power of two of
// segments whose chords stay within a tenth of a pixel of it, fewer when small on the screen and
// more than its own display points when zoomed in; an ellipse or a B-spline by every so many of
// its own points when small, and cut anew within a tenth of a pixel, finer than its own points,
// when zoomed in; a styled or arrowed pen and a line keep their own points.
TEST_F(Repaint3D, CurvesAreCutByThePixelSizeTheyAreDrawnAt) {
    ASSERT_EQ(gei_test::StartSessionKeepingConsole(), 1);
    auto* circle = new CircleClass(Pt3D(1, 2, 0), 0.8);
    auto* arc = new CircleClass(Pt3D(-1, 0.5, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.8, 15, 300);
    auto* turned = new CircleClass(Pt3D(0, 0, 1), Pt3D(0, 0, -1), Pt3D(1, 0, 0), 2.5, 40, 130);
    const Pt3D through[5] = {{0, 0, 0}, {0.4, 0.8, 0}, {0.8, 0.3, 0}, {1.2, 0.9, 0}, {1.6, 0, 0}};
    auto* spline = new BSplClass(through, 5, 3);
    auto* dashed = new CircleClass(Pt3D(3, 0, 0), 0.5);
    dashed->m_flags.pen.SetLineStyle(2);
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
    auto* far = new CircleClass(Pt3D(400, 300, 0), 0.8);
    const Pt3D farThrough[5] = {
        {400, 300, 0}, {400.4, 300.8, 0}, {400.8, 300.3, 0}, {401.2, 300.9, 0}, {401.6, 300, 0}};
    auto* farSpline = new BSplClass(farThrough, 5, 3);
    auto* ellipse =
        new EllipseClass(Pt3D(0, -2, 0), Pt3D(1, 0.3, 0), Pt3D(0, 0, 1), 1.5, 0.4, 0, 360, 1);
    auto* ellipticArc =
        new EllipseClass(Pt3D(2, -1, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1), 0.9, 0.6, 30, 250, 1);
    for (EntData* e : std::initializer_list<EntData*>{circle, arc, turned, spline, dashed, line,
                                                      far, farSpline, ellipse, ellipticArc}) {
        thelist->Insert(e);
        e->Regen();
        e->CalcDisplayPts(2, 0);
    }
    VIEW_SetCurview(1, 1, nullptr);
    curDrawView->UpdateExtents(Pt3D(-4, -4, -2), Pt3D(4, 4, 2));
    struct Case {
        const char* name;
        EntData* e;
        double ppu;
        bool cut;
        long fewest, most;   // segments
        bool finer = false;  // than its own points
        bool beyond = false; // the view's edges: cut coarsest
    } cases[] = {
        {"a circle a pixel across", circle, 0.7, true, 8, 8},
        {"a small circle", circle, 10, true, 8, 32},
        {"a circle zoomed in", circle, 2000, true, 256, 1024},
        {"a small arc", arc, 5, true, 4, 16},
        {"an arc zoomed in", arc, 2000, true, 128, 1024},
        {"an arc about -z", turned, 80, true, 16, 64},
        {"a B-spline within a pixel", spline, 0.1, true, 1, 5},
        {"a B-spline zoomed in", spline, 5000, true, 8, 4096, true},
        {"a B-spline zoomed in further", spline, 2e5, true, 8, 4096, true},
        {"an ellipse within a pixel", ellipse, 0.2, true, 1, 8},
        {"an ellipse zoomed in", ellipse, 3000, true, 8, 4096, true},
        {"an elliptic arc zoomed in", ellipticArc, 800, true, 8, 4096, true},
        {"a dashed circle", dashed, 10, false, 0, 0},
        {"a line", line, 10, false, 0, 0},
        {"a circle beyond the view", far, 2000, true, 2, 2, false, true},
        {"a B-spline beyond the view", farSpline, 5000, true, 1, 2, false, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Pt3D> pts;
        ASSERT_EQ(screencurves::Points(c.e, c.ppu, pts), c.cut);
        EXPECT_EQ(screencurves::Level(c.e, c.ppu) > 0, c.cut);
        if (!c.cut) continue;
        const long segments = long(pts.size()) - 1;
        EXPECT_GE(segments, c.fewest);
        EXPECT_LE(segments, c.most);
        std::vector<Pt3D> own;
        for (long i = 0; i < c.e->m_numDPts; ++i)
            own.emplace_back(c.e->m_dpts[i]);
        // The curve's own points are floats.
        EXPECT_LT((pts.front() - own.front()).length(), 1e-4) << "starts where the curve does";
        EXPECT_LT((pts.back() - own.back()).length(), 1e-4) << "ends where the curve does";
        if (auto* a = dynamic_cast<CircleClass*>(c.e)) {
            EXPECT_EQ(segments & (segments - 1), 0) << "a power of two";
            // Its points on the arc, and its chords within a tenth of a pixel of it.
            const double ownBow =
                a->Radius() * (1 - std::cos(M_PI * a->Angle() / 180 / double(own.size() - 1)));
            for (size_t i = 0; i < pts.size(); ++i) {
                EXPECT_NEAR((pts[i] - a->Center()).length(), a->Radius(), 1e-9);
                EXPECT_LT(FromPolyline(pts[i], own), ownBow + 1e-5) << "along the arc, point " << i;
                if (i == 0 || c.beyond) continue;
                const Pt3D mid((pts[i].x + pts[i - 1].x) / 2, (pts[i].y + pts[i - 1].y) / 2,
                               (pts[i].z + pts[i - 1].z) / 2);
                EXPECT_LE(a->Radius() - (mid - a->Center()).length(), 0.1 / c.ppu + 1e-12);
            }
        } else if (!c.finer) {
            EXPECT_LT(segments, long(own.size()) - 1) << "fewer than its own";
            // Every point one of its own, and every own point within a tenth of a pixel.
            for (Pt3D const& p : pts)
                EXPECT_LT(FromPolyline(p, own), 1e-9);
            if (!c.beyond) {
                for (Pt3D const& p : own)
                    EXPECT_LE(FromPolyline(p, pts), 0.1 / c.ppu * 1.5);
            }
        } else {
            // Cut anew: more points than its own, which stray from the curve by more than a
            // tenth of a pixel here, each on the curve, and the curve within a tenth of a pixel
            // of their polyline.
            EXPECT_GT(segments, long(own.size()) - 1) << "finer than its own";
            const std::vector<Pt3D> curve = Traced(c.e, 20000);
            double ownStray = 0, stray = 0, off = 0;
            for (Pt3D const& p : curve) {
                ownStray = std::max(ownStray, FromPolyline(p, own));
                stray = std::max(stray, FromPolyline(p, pts));
            }
            for (Pt3D const& p : pts)
                off = std::max(off, FromPolyline(p, curve));
            EXPECT_GT(ownStray, 0.1 / c.ppu) << "its own points show facets";
            EXPECT_LE(stray, 0.1 / c.ppu * 1.5);
            EXPECT_LT(off, 1e-3 / c.ppu) << "on the curve";
        }
    }
    // Zoomed in further, a curve cut anew gets more points, and the same level the same ones.
    {
        std::vector<Pt3D> near, nearer, again;
        ASSERT_TRUE(screencurves::Points(spline, 5000, near));
        ASSERT_TRUE(screencurves::Points(spline, 2e5, nearer));
        ASSERT_TRUE(screencurves::Points(spline, 2e5, again));
        EXPECT_GT(nearer.size(), near.size());
        ASSERT_EQ(again.size(), nearer.size());
        for (size_t i = 0; i < again.size(); ++i)
            EXPECT_EQ((again[i] - nearer[i]).length(), 0) << "point " << i;
    }
    // The cut follows the zoom: never fewer segments for more pixels.
    long before = 0;
    for (double ppu = 0.5; ppu < 1e5; ppu *= 2) {
        std::vector<Pt3D> pts;
        ASSERT_TRUE(screencurves::Points(arc, ppu, pts));
        EXPECT_GE(long(pts.size()), before);
        before = long(pts.size());
    }
    thelist->FreeList(1);
    GEI_CleanUp();
}

// A repaint under the view its curves were last cut at asks none of them its cut again; a zoom
// or a pan asks those in view, and a zoomed-in ellipse and B-spline drawn from what was kept show
// the plain repaint's pixels.
TEST_F(Repaint3D, ARepaintUnderTheViewItsCurvesWereCutAtAsksNoCut) {
    ASSERT_EQ(gei_test::StartSessionKeepingConsole(), 1);
    std::vector<EntData*> curves;
    for (int i = 0; i < 6; ++i)
        curves.push_back(new CircleClass(Pt3D(0.6 * i - 1.5, 0.2 * i - 0.5, 0), 0.2 + 0.05 * i));
    // Both pass through the middle of the view, which the zooms keep in view.
    const Pt3D through[5] = {
        {-0.3, -0.2, 0}, {-0.1, 0.15, 0}, {0.05, -0.1, 0}, {0.2, 0.1, 0}, {0.35, -0.15, 0}};
    curves.push_back(new BSplClass(through, 5, 3));
    curves.push_back(
        new EllipseClass(Pt3D(0, 0.05, 0), Pt3D(1, 0.2, 0), Pt3D(0, 0, 1), 0.25, 0.4, 0, 360, 1));
    for (EntData* e : curves) {
        thelist->Insert(e);
        e->Regen();
        e->CalcDisplayPts(2, 0);
    }
    for (int i = 0; i < 50; ++i) {
        auto* l = new LineClass(Pt3D(0.05 * i - 2, -1.5, 0), Pt3D(0.04 * i - 1, 1.5, 0));
        thelist->Insert(l);
        l->Regen();
    }
    VIEW_SetCurview(1, 1, nullptr);
    curDrawView->UpdateExtents(Pt3D(-3, -2, -1), Pt3D(3, 2, 1));
    struct Step {
        const char* name;
        std::function<void()> change;
        bool asks;
    } steps[] = {
        {"the first repaint", [] {}, true},
        {"a Redraw", [] {}, false},
        {"a zoom in", [] { curDrawView->Scale(3, 8); }, true},
        {"a Redraw zoomed in", [] {}, false},
        {"a pan", [] { curDrawView->Scroll(0, 202); }, true},
        {"a Redraw after the pan", [] {}, false},
        {"zoomed in further", [] { curDrawView->Scale(3, 4); }, true},
        {"and again a Redraw", [] {}, false},
    };
    for (Step const& step : steps) {
        SCOPED_TRACE(step.name);
        // A zoom or pan may repaint the view itself.
        const long before = screencurves::Asked();
        step.change();
        int w = 0, h = 0;
        curDrawView->Repaint(1, 1, 1, nullptr);
        const long asked = screencurves::Asked() - before;
        const std::vector<uint32_t> kept = Pixels(&w, &h);
        if (step.asks) {
            EXPECT_GT(asked, 0);
        } else {
            EXPECT_EQ(asked, 0);
            EXPECT_EQ(SYS_3DLastFrameLines().drawnSegments, 0) << "all drawn from what was kept";
        }
        // The ellipse and the B-spline are drawn finer than their own points.
        for (EntData* e : {curves[6], curves[7]}) {
            std::vector<Pt3D> pts;
            EXPECT_TRUE(screencurves::Points(e, screencurves::PixelsPerUnit(), pts));
            EXPECT_GT(long(pts.size()), long(e->m_numDPts));
        }
        ExpectThePlainPicture(kept, "the curves");
    }
    thelist->FreeList(1);
    GEI_CleanUp();
}

// Lines on a grid are kept in less room than lines off it, least while they lie at one height,
// and either way, and with one line off the grid or off that height coming after the others
// were kept, a repaint from what was kept shows the plain repaint's pixels in a few runs.
TEST_F(Repaint3D, LinesOnAGridAreKeptInLessRoomAndShowTheSamePixels) {
    enum Last { kNone, kOffTheGrid, kRaised };
    struct Case {
        const char* name;
        double step; // between the lines' ends
        Last last;   // a line added after the others were kept
    } cases[] = {
        {"on a grid", 0.0625, kNone},
        {"off the grid", 0.013, kNone},
        {"on a grid with one off it last", 0.0625, kOffTheGrid},
        {"on a grid with one raised last", 0.0625, kRaised},
    };
    size_t bytes[std::size(cases)] = {};
    std::vector<LineClass*> before;
    for (size_t k = 0; k < std::size(cases); ++k) {
        Case const& c = cases[k];
        SCOPED_TRACE(c.name);
        // The case before's lines are gone, and what was kept of them.
        for (LineClass* l : before)
            l->m_flags.deleted = 1;
        before.clear();
        viewkeep::Forget();
        for (int i = 0; i < 60; ++i) {
            auto* l = new LineClass(Pt3D(c.step * i - 2, c.step * (i % 7) - 1, 0),
                                    Pt3D(c.step * i - 1.5, c.step * (i % 5) + 0.5, 0));
            thelist->Insert(l);
            l->Regen();
            before.push_back(l);
        }
        VIEW_SetCurview(1, 1, nullptr);
        curDrawView->UpdateExtents(Pt3D(-3, -2, -1), Pt3D(3, 2, 1));
        int w = 0, h = 0;
        curDrawView->Repaint(1, 1, 1, nullptr);
        if (c.last != kNone) {
            auto* l = c.last == kOffTheGrid
                          ? new LineClass(Pt3D(-1.3, -0.7, 0), Pt3D(1.1, 0.9, 0))
                          : new LineClass(Pt3D(-1.25, -0.75, 0.5), Pt3D(1.125, 0.875, 0.5));
            thelist->Insert(l);
            l->Regen();
            before.push_back(l);
            curDrawView->Repaint(1, 1, 1, nullptr);
            EXPECT_EQ(SYS_3DLastFrameLines().drawnSegments, 1);
        }
        const long all = 60 + (c.last != kNone ? 1 : 0);
        curDrawView->Repaint(1, 1, 1, nullptr);
        const Sys3DLineCounts counts = SYS_3DLastFrameLines();
        EXPECT_EQ(counts.drawnSegments, 0);
        EXPECT_EQ(counts.keptSegments, all);
        EXPECT_LE(counts.draws, 3) << "a few runs of kept strips";
        bytes[k] = SYS_3DKeptBytes();
        ExpectThePlainPicture(Pixels(&w, &h), "the lines");
    }
    EXPECT_LE(bytes[0] * 32, bytes[1] * 16) << "grid points at one height kept in 16 bytes, not 32";
    EXPECT_EQ(bytes[2], bytes[1]) << "all kept wide once one point is off the grid";
    EXPECT_EQ(bytes[3] * 16, bytes[0] * 20) << "all kept in 20 bytes once one point is raised";
}

// Curves whose segments fall within a pixel send only the segments that reach a new pixel to
// the rasterizer, and show the plain repaint's pixels, with thin and wide pens, drawn as they
// come and from what was kept; big curves and lines send every segment.
TEST_F(Repaint3D, SegmentsWithinAPixelOfTheirStripAreNotPaintedAgain) {
    struct Case {
        const char* name;
        double size;
        float pen;
        bool fewer; // fewer bands than segments
    } cases[] = {
        {"small curves, thin pen", 0.012, 1.0f, true},
        {"small curves, wide pen", 0.012, 3.0f, true},
        {"big curves", 0.9, 1.0f, false},
    };
    std::vector<EntData*> before;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        for (EntData* e : before)
            e->m_flags.deleted = 1;
        before.clear();
        viewkeep::Forget();
        for (int i = 0; i < 40; ++i) {
            // A spiral of 45 points across the view, which looks along x.
            std::vector<Pt3D> spiral;
            for (int k = 0; k < 45; ++k) {
                const double a = 0.14 * k, r = c.size * (0.3 + 0.7 * k / 44.0);
                spiral.push_back(Pt3D(0, 0.13 * (i % 8) - 0.5 + r * std::cos(a),
                                      0.17 * (i / 8) - 0.4 + r * std::sin(a)));
            }
            auto* curve = new PolyClass();
            curve->AssignPts(spiral.data(), long(spiral.size()));
            curve->m_flags.pen.SetWidth(c.pen);
            thelist->Insert(curve);
            curve->Regen();
            before.push_back(curve);
            auto* line = new LineClass(Pt3D(0, 0.1 * i - 2, -1.5), Pt3D(0, 0.1 * i - 1.7, 1.5));
            thelist->Insert(line);
            line->Regen();
            before.push_back(line);
        }
        VIEW_SetCurview(1, 1, nullptr);
        curDrawView->UpdateExtents(Pt3D(-3, -2, -1), Pt3D(3, 2, 1));
        int w = 0, h = 0;
        curDrawView->Repaint(1, 1, 0, nullptr);
        const std::vector<uint32_t> plain = Pixels(&w, &h);
        for (const char* step : {"drawn and kept", "from what was kept"}) {
            SCOPED_TRACE(step);
            curDrawView->Repaint(1, 1, 1, nullptr);
            const Sys3DLineCounts counts = SYS_3DLastFrameLines();
            const long segments = counts.drawnSegments + counts.keptSegments;
            EXPECT_GT(segments, 40 * 8);
            if (c.fewer)
                EXPECT_LT(counts.bandSegments * 2, segments);
            else
                EXPECT_EQ(counts.bandSegments, segments);
            const std::vector<uint32_t> status = Pixels(&w, &h);
            ASSERT_EQ(plain.size(), status.size());
            long differ = 0, ink = 0;
            for (size_t k = 0; k < plain.size(); ++k) {
                differ += plain[k] != status[k];
                ink += plain[k] != plain[0];
            }
            EXPECT_GT(ink, 1000) << "the curves and lines show";
            EXPECT_EQ(differ, 0) << "the plain repaint's pixels";
        }
    }
}

// Kept curves wholly beyond an edge of a zoomed view are left out of the repaint, which shows
// the plain repaint's pixels all the same, also far from the first curve kept, where the kept
// boxes are coarse; in perspective, and with everything in view, nothing is left out.
TEST_F(Repaint3D, KeptCurvesOutsideTheViewAreLeftOut) {
    struct Case {
        const char* name;
        double zoom;
        bool perspective, leftOut;
        double far; // the grid's centre, along y and z
    } cases[] = {
        {"everything in view", 1.0, false, false, 0},
        {"zoomed in", 4.0, false, true, 0},
        {"zoomed in, in perspective", 4.0, true, false, 0},
        {"zoomed in far from the first", 4.0, false, true, 700.3},
    };
    std::vector<EntData*> grid;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        for (EntData* e : grid)
            e->m_flags.deleted = 1;
        grid.clear();
        viewkeep::Forget();
        // A line at the origin kept first, then a grid of short lines over the view, which
        // looks along x.
        auto* first = new LineClass(Pt3D(0, 0, 0), Pt3D(0, 0.1, 0));
        thelist->Insert(first);
        first->Regen();
        grid.push_back(first);
        for (int i = 0; i < 400; ++i) {
            const double y = 0.25 * (i % 20) - 2.5 + c.far, z = 0.2 * (i / 20) - 2 + c.far;
            auto* l = new LineClass(Pt3D(0, y, z), Pt3D(0, y + 0.15, z + 0.1));
            thelist->Insert(l);
            l->Regen();
            grid.push_back(l);
        }
        VIEW_SetCurview(1, 1, nullptr);
        Pt3D centre(0, c.far, c.far);
        curDrawView->ModToView(1, &centre, 0);
        curDrawView->UpdateExtents(centre - Pt3D(3, 3, 2.5), centre + Pt3D(3, 3, 2.5));
        curDrawView->Perspective(c.perspective ? 1 : 0);
        if (c.zoom != 1.0) curDrawView->Scale(3, c.zoom);
        int w = 0, h = 0;
        curDrawView->Repaint(1, 1, 0, nullptr);
        const std::vector<uint32_t> plain = Pixels(&w, &h);
        curDrawView->Repaint(1, 1, 1, nullptr);
        curDrawView->Repaint(1, 1, 1, nullptr);
        const Sys3DLineCounts counts = SYS_3DLastFrameLines();
        EXPECT_EQ(counts.keptSegments, 401) << "all drawn from what was kept";
        if (c.leftOut) {
            EXPECT_GT(counts.culledSegments, 0);
            EXPECT_LT(counts.culledSegments, 401);
        } else {
            EXPECT_EQ(counts.culledSegments, 0);
        }
        const std::vector<uint32_t> status = Pixels(&w, &h);
        ASSERT_EQ(plain.size(), status.size());
        long differ = 0, ink = 0;
        for (size_t k = 0; k < plain.size(); ++k) {
            differ += plain[k] != status[k];
            ink += plain[k] != plain[0];
        }
        EXPECT_GT(ink, 500) << "lines show";
        EXPECT_EQ(differ, 0) << "the plain repaint's pixels";
    }
}

// A curve drawn by GL itself (a pen wider than the strips' program paints) between curves that
// are kept leaves those after it kept where they belong: drawn again from what was kept, the
// picture is the first repaint's.
TEST_F(Repaint3D, ACurveGLDrawsItselfLeavesTheCurvesKeptAfterItInPlace) {
    for (int i = 0; i < 40; ++i) {
        // The view looks along x: the lines fan out in y and z.
        auto* l = new LineClass(Pt3D(0, 0.1 * i - 2, -1), Pt3D(0, 0.1 * i - 1.5, 1));
        if (i == 12) l->m_flags.pen.SetWidth(24);
        thelist->Insert(l);
        l->Regen();
    }
    VIEW_SetCurview(1, 1, nullptr);
    curDrawView->UpdateExtents(Pt3D(-3, -2, -1), Pt3D(3, 2, 1));
    int w = 0, h = 0;
    curDrawView->Repaint(1, 1, 1, nullptr);
    const std::vector<uint32_t> first = Pixels(&w, &h);
    EXPECT_EQ(viewkeep::KeptCount(), 39) << "all but the wide one";
    curDrawView->Repaint(1, 1, 1, nullptr);
    EXPECT_EQ(SYS_3DLastFrameLines().keptSegments, 39) << "the others drawn from what was kept";
    const std::vector<uint32_t> again = Pixels(&w, &h);
    ASSERT_EQ(again.size(), first.size());
    long differ = 0;
    for (size_t k = 0; k < first.size(); ++k)
        differ += first[k] != again[k];
    EXPECT_EQ(differ, 0) << "the first repaint's pixels";
}

// Each change shows on the very next repaint, as a repaint that keeps nothing draws it: a
// selection made after a frame with none, a layer hidden and shown, a line moved and moved back.
TEST_F(Repaint3D, AChangeShowsOnTheNextWireframeRepaint) {
    const unsigned short work = layerlist->GetWork();
    const unsigned short other = layerlist->AddLayerUser("Other", 0, 0);
    ASSERT_NE(other, work) << "the work layer shows whatever its visibility";
    std::vector<LineClass*> lines;
    for (int i = 0; i < 60; ++i) {
        // The view looks along x: the lines fan out in y and z.
        auto* l = new LineClass(Pt3D(0, 0.06 * i - 1.8, -1), Pt3D(0, 0.05 * i - 1, 1));
        thelist->Insert(l);
        if (i % 3 == 0) l->ChangeLayer(other, nullptr);
        l->Color(RGB8(220, 40, 40)); // seen against the background
        l->Regen();
        lines.push_back(l);
    }
    VIEW_SetCurview(1, 1, nullptr);
    curDrawView->UpdateExtents(Pt3D(-3, -2, -1), Pt3D(3, 2, 1));
    // The status repaint: the wireframe through the 3D layer, which keeps what it draws.
    auto frame = [&] {
        int w = 0, h = 0;
        curDrawView->Repaint(1, 1, 1, nullptr);
        return Pixels(&w, &h);
    };
    auto fresh = [&] {
        viewkeep::Forget();
        return frame();
    };
    frame();
    const std::vector<uint32_t> plain = frame();
    Matrix4 there, back;
    there.translate(0.4, 0.3, 0);
    back.translate(-0.4, -0.3, 0);
    struct Step {
        const char* name;
        std::function<void()> change;
        bool asPlain; // the drawing is as it was at the start
    };
    const Step steps[] = {
        {"a line selected", [&] { lines[10]->m_flags.selected = 1; }, false},
        {"and deselected", [&] { lines[10]->m_flags.selected = 0; }, true},
        {"a layer hidden", [&] { layerlist->SetVisible(other, 0); }, false},
        {"and shown", [&] { layerlist->SetVisible(other, 1); }, true},
        {"a line moved",
         [&] {
             lines[20]->Modify(2, there, nullptr);
             lines[20]->Regen();
         },
         false},
        {"and moved back",
         [&] {
             lines[20]->Modify(2, back, nullptr);
             lines[20]->Regen();
         },
         true},
        {"a line deleted", [&] { lines[31]->m_flags.deleted = 1; }, false},
        {"its deletion undone", [&] { lines[31]->m_flags.deleted = 0; }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const std::vector<uint32_t> shown = frame();
        EXPECT_EQ(shown == plain, step.asPlain);
        EXPECT_TRUE(shown == fresh()) << "as a repaint that keeps nothing draws it";
    }
}

TEST_F(Repaint3D, ASecondFrameKeepsTheCachedArrays) {
    Drawing();
    int w = 0, h = 0;
    Paint(3, &w, &h);
    EntData* cube = thelist->GetFirst()->Data();
    float* first = nullptr;
    long count = 0;
    GetCVA(cube, &count, &first, nullptr);
    ASSERT_EQ(count, 6 * 18);
    Paint(5, &w, &h);
    float* second = nullptr;
    GetCVA(cube, &count, &second, nullptr);
    EXPECT_EQ(first, second);
}

TEST_F(Repaint3D, WithoutThe3DLayerShadedModesPaintAlike) {
    Drawing();
    globals->m_has3D = 0;
    int w = 0, h = 0;
    const std::vector<uint32_t> phong = Paint(5, &w, &h);
    for (short mode : {3, 4, 6}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(Paint(mode, &w, &h), phong);
    }
    globals->m_has3D = 1;
    EXPECT_NE(Paint(5, &w, &h), phong) << "shaded with the 3D layer";
}

// Pixels that differ from the background's.
long Painted(const std::vector<uint32_t>& px, const std::vector<uint32_t>& background) {
    long n = 0;
    for (size_t i = 0; i < px.size() && i < background.size(); ++i)
        n += px[i] != background[i];
    return n;
}

TEST_F(Repaint3D, WithoutThe3DLayerTheScanlineImageIsExactAndMode9PaintsNothing) {
    Drawing();
    globals->m_has3D = 0;
    int w = 0, h = 0;
    const std::vector<uint32_t> wire = Paint(1, &w, &h);
    const std::vector<uint32_t> phong = Paint(5, &w, &h);
    const std::string path = std::string(QM_DISPLAY_TEST_DIR) + "/golden/scanline_mode5.png";
    if (std::getenv("QM_UPDATE_GOLDEN")) {
        ASSERT_TRUE(SYS_WritePNG(path.c_str(), phong.data(), w, h));
    }
    std::vector<uint32_t> golden;
    int gw = 0, gh = 0;
    ASSERT_TRUE(SYS_ReadPNG(path.c_str(), &golden, &gw, &gh)) << path;
    ASSERT_EQ(gw, w);
    ASSERT_EQ(gh, h);
    EXPECT_EQ(golden, phong);
    EXPECT_GT(Painted(phong, wire), 2000) << "the cube is filled";
    for (short mode : {2, 3, 4, 6}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(Paint(mode, &w, &h), phong);
    }
    EXPECT_EQ(Paint(9, &w, &h), wire);
}

TEST_F(Repaint3D, PrintingPaintsSortedTrianglesAndFreesThem) {
    Drawing();
    int w = 0, h = 0;
    const std::vector<uint32_t> wire = Paint(1, &w, &h);
    for (short has3D : {1, 0}) {
        SCOPED_TRACE(has3D);
        globals->m_has3D = has3D;
        globals->m_printing = 1;
        const std::vector<uint32_t> printed = Paint(5, &w, &h);
        globals->m_printing = 0;
        // The mesh is printed too; the scanline renderer leaves it out.
        globals->m_has3D = 0;
        const std::vector<uint32_t> scan = Paint(5, &w, &h);
        EXPECT_GT(Painted(printed, wire), Painted(scan, wire));
        EXPECT_EQ(FacetPtr, nullptr);
        EXPECT_EQ(NumFacets, 0);
    }
}

// A cylinder close around the cube, so that its faces cross several stripes.
class ZebraRepaint : public Repaint3D {
protected:
    void SetUp() override {
        Repaint3D::SetUp();
        saved_ = ZebraPlotData;
        ZebraPlotData.SetAxis(2);
        ZebraPlotData.SetRadius(3);
        ZebraPlotData.SetNumStripes(40);
        ZebraPlotData.centre = Pt3D(1, 1, 1);
    }
    void TearDown() override {
        ZebraPlotData = saved_;
        Repaint3D::TearDown();
    }
    CZebraPlotData saved_;
};

// The number of different colours among the pixels that are not the background.
size_t Colours(const std::vector<uint32_t>& px, const std::vector<uint32_t>& background) {
    std::vector<uint32_t> seen;
    for (size_t i = 0; i < px.size(); ++i)
        if (px[i] != background[i]) seen.push_back(px[i]);
    std::sort(seen.begin(), seen.end());
    return size_t(std::unique(seen.begin(), seen.end()) - seen.begin());
}

// The zebra modes paint through the scanline renderer with or without the 3D layer: stripes
// reflected in the faces (mode 33, a committed image) or seen along the normals (34, where each
// flat face takes one stripe), and never the plain shading.
TEST_F(ZebraRepaint, TheZebraModesStripeTheSolid) {
    Drawing();
    int w = 0, h = 0;
    const std::vector<uint32_t> wire = Paint(1, &w, &h);
    globals->m_has3D = 0;
    const std::vector<uint32_t> phong = Paint(5, &w, &h);
    const std::vector<uint32_t> reflected = Paint(33, &w, &h);
    const std::vector<uint32_t> normal = Paint(34, &w, &h);
    globals->m_has3D = 1;
    EXPECT_EQ(Paint(33, &w, &h), reflected) << "the 3D layer does not take the zebra modes";
    EXPECT_NE(reflected, phong);
    EXPECT_NE(normal, phong);
    EXPECT_NE(normal, reflected);
    EXPECT_GT(Painted(reflected, wire), 2000);
    // Dark and light stripes on the faces, lit.
    long dark = 0, light = 0;
    for (size_t i = 0; i < reflected.size(); ++i) {
        if (reflected[i] == wire[i]) continue;
        const int g = int((reflected[i] >> 8) & 255);
        dark += g < 60;
        light += g > 120;
    }
    EXPECT_GT(dark, 300);
    EXPECT_GT(light, 300);
    EXPECT_LE(Colours(normal, wire), Colours(reflected, wire));
    const std::string path = std::string(QM_DISPLAY_TEST_DIR) + "/golden/scanline_mode33.png";
    if (std::getenv("QM_UPDATE_GOLDEN")) {
        ASSERT_TRUE(SYS_WritePNG(path.c_str(), reflected.data(), w, h));
    }
    std::vector<uint32_t> golden;
    int gw = 0, gh = 0;
    ASSERT_TRUE(SYS_ReadPNG(path.c_str(), &golden, &gw, &gh)) << path;
    EXPECT_EQ(golden, reflected);
}

// A scanline render says so on the prompt line and puts back what was there.
TEST_F(Repaint3D, TheScanlineRenderShowsItsPromptAndPutsTheOldOneBack) {
    Drawing();
    globals->m_has3D = 0;
    PROMPT_Message(1, 0, "Pick a point");
    const long before = promptState.count;
    int w = 0, h = 0;
    Paint(5, &w, &h);
    EXPECT_EQ(promptState.text, "Pick a point");
    EXPECT_EQ(promptState.count, before + 2);
}

// Mode 9 draws only the analysis layers that are switched on, blended by their shares.
TEST_F(Repaint3D, TheAnalysisDisplayDrawsTheLayersThatAreOn) {
    Drawing();
    SolidClass* cube = static_cast<SolidClass*>(thelist->GetFirst()->Data());
    long nv = 0;
    SURFU_GetFacetPtr(cube, nullptr, &nv, nullptr, nullptr, nullptr, nullptr, 2);
    ASSERT_GT(nv, 0);
    SurfAnalData& a = cube->data.Analysis;
    a.m_count = int32_t(nv);
    a.m_curvatureColors = reinterpret_cast<RGB8*>(SafeMalloc(nv * long(sizeof(RGB8)), 0));
    a.m_draftColors = reinterpret_cast<RGB8*>(SafeMalloc(nv * long(sizeof(RGB8)), 0));
    for (long i = 0; i < nv; ++i) {
        a.m_curvatureColors[i] = RGB8(255, 0, 255);
        a.m_draftColors[i] = RGB8(0, 255, 0);
    }
    auto count = [](const std::vector<uint32_t>& px, int r, int g, int b) {
        long n = 0;
        for (uint32_t p : px)
            n += std::abs(int(p & 255) - r) <= 3 && std::abs(int((p >> 8) & 255) - g) <= 3 &&
                 std::abs(int((p >> 16) & 255) - b) <= 3;
        return n;
    };
    int w = 0, h = 0;
    EXPECT_EQ(count(Paint(9, &w, &h), 255, 0, 255), 0) << "nothing is switched on";
    a.m_curvaturePlot = 1;
    const long magenta = count(Paint(9, &w, &h), 255, 0, 255);
    EXPECT_GT(magenta, 2000);
    // Two layers of equal weight: the draft colour over the curvature colour at half alpha.
    a.m_draftPlot = 1;
    const std::vector<uint32_t> both = Paint(9, &w, &h);
    EXPECT_EQ(count(both, 255, 0, 255), 0);
    EXPECT_GT(count(both, 127, 127, 127), magenta * 9 / 10);
}

// Printing facets bodies of a coarse or very fine resolution again at the middle one for the
// paper, and puts their own level back; a PostScript picture receives every painted triangle.
TEST_F(Repaint3D, PrintedBodiesAreFacetedAtTheMiddleResolution) {
    ASSERT_EQ(gei_test::StartSessionKeepingConsole(), 1);
    // A drum, whose facets follow the resolution, beside the strip.
    auto* drum = new SolidClass;
    ASSERT_EQ(GEI_AssignBody(drum, gei_test::Cylinder(1, 0, 2), 0), 1);
    thelist->Insert(drum);
    thelist->Insert(Strip());
    TEST_FitIsometric(Pt3D(-1.5, -1.5, -0.5), Pt3D(4.5, 3.5, 2.5));
    auto facets = [&] {
        long n = 0;
        SURFU_GetFacetPtr(drum, nullptr, nullptr, &n, nullptr, nullptr, nullptr, 0);
        return n;
    };
    auto facetAt = [&](unsigned char level) {
        drum->m_flags.resolution = level;
        SURFU_GetFacetPtr(drum, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
        return facets();
    };
    const long middle = facetAt(3);
    ASSERT_GT(middle, 0);
    int w = 0, h = 0;
    for (unsigned char level : {1, 4}) {
        SCOPED_TRACE(int(level));
        const long own = facetAt(level);
        ASSERT_GT(own, 0);
        if (level == 1) {
            ASSERT_NE(own, middle) << "the drum must show the resolution";
        }
        globals->m_printing = 1;
        Paint(5, &w, &h);
        globals->m_printing = 0;
        EXPECT_EQ(facets(), level == 1 ? middle : own);
        EXPECT_EQ(drum->m_flags.resolution, level);
    }
    const ScratchDir scratch("qm_repaint3d_");
    const std::string eps = scratch.File("triangles.eps");
    {
        FILE_ReplacingFile out(eps);
        PS_File = &out;
        globals->m_postScript = 1;
        Paint(5, &w, &h);
        globals->m_postScript = 0;
        PS_File = nullptr;
        ASSERT_TRUE(out.Commit());
    }
    std::ifstream in(eps);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    long triangles = 0;
    for (size_t at = text.find("fill stroke"); at != std::string::npos;
         at = text.find("fill stroke", at + 1))
        ++triangles;
    EXPECT_GT(triangles, 12) << "the drum's and the strip's triangles";
    GEI_Delete(drum);
    // The drum's edge curves hold modeler edges: they go while the session lives.
    thelist->FreeList(1);
    GEI_CleanUp();
}

// The environment-map layer wraps the window's picture around the body: with a striped picture
// both its dark and its light stripes show on the faces.
TEST_F(Repaint3D, TheEnvironmentLayerWrapsThePictureAroundTheBody) {
    Drawing();
    SolidClass* cube = static_cast<SolidClass*>(thelist->GetFirst()->Data());
    static std::vector<unsigned char> stripes;
    stripes.assign(64 * 64 * 4, 255);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            for (int k = 0; k < 3; ++k)
                stripes[size_t(y * 64 + x) * 4 + size_t(k)] = (x / 4) % 2 == 0 ? 0 : 200;
    SYS_Set3DEnvironmentSource([](short, Sys3DPicture* out) {
        out->rgba = stripes.data();
        out->width = out->height = 64;
        out->key = 1;
        return true;
    });
    auto greys = [](const std::vector<uint32_t>& px, long* dark, long* light) {
        *dark = *light = 0;
        for (uint32_t p : px) {
            const int r = int(p & 255), g = int((p >> 8) & 255), b = int((p >> 16) & 255);
            if (std::abs(r - g) > 4 || std::abs(g - b) > 4) continue;
            *dark += g < 40;
            *light += g > 190 && g < 210;
        }
    };
    int w = 0, h = 0;
    long dark = 0, light = 0;
    greys(Paint(9, &w, &h), &dark, &light);
    EXPECT_EQ(dark + light, 0) << "the layer is off";
    cube->data.Analysis.m_envMap = 1;
    greys(Paint(9, &w, &h), &dark, &light);
    EXPECT_GT(dark, 500);
    EXPECT_GT(light, 500);
    SYS_Set3DEnvironmentSource(nullptr);
}

TEST_F(Repaint3D, TheAnalysisDisplayCollectsTheVisibleFacetedEntities) {
    Drawing();
    auto* hidden = Cube();
    hidden->m_flags.shown = 0;
    thelist->Insert(hidden);
    auto* gone = Cube();
    gone->m_flags.deleted = 1;
    thelist->Insert(gone);
    ASSERT_EQ(SYS_3DRepaint(1, VIEW_Camera(curDrawView), 9), 1);
    globals->m_draw3D = 1;
    EXPECT_EQ(RND_3DLib(9), 2);
    globals->m_draw3D = 0;
    SYS_3DRepaint(2, VIEW_Camera(curDrawView), 9);
    SYS_3DRepaint(3, VIEW_Camera(curDrawView), 9);
}

TEST_F(Repaint3D, EightClippingSurfacesGiveSixPlanes) {
    Drawing();
    std::vector<SurfClass*> planes;
    for (int i = 0; i < 8; ++i) {
        auto* s = new SurfClass;
        s->m_flags.SetSubType(ENT_SUB_CLIPPLANE);
        const Pt3D p[3] = {Pt3D(0, 0, -5 - i), Pt3D(1, 0, -5 - i), Pt3D(0, 1, -5 - i)};
        s->AssignPts(p, 3);
        s->normal = Pt3D(0, 0, 1);
        s->clipOn = 1;
        s->clipIndex = -1;
        thelist->Insert(s);
        planes.push_back(s);
    }
    RenderOptions.useClipPlanes = true;
    int w = 0, h = 0;
    Paint(3, &w, &h);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(planes[size_t(i)]->clipIndex, i < 6 ? i : -1) << i;
    EXPECT_EQ(globals->m_renderFlags, 1) << "the culling switch comes back";
}

TEST_F(Repaint3D, WhatThe3DPassLeavesIsDrawnOverItAndDrawingViewsAreNoted) {
    Drawing();
    // A symbol waits for the overlay, which draws it in 2D over the shaded image.
    auto* symbol = new EntData;
    symbol->m_flags.SetType(ENT_SYMBOL);
    const Pt3D across[2] = {Pt3D(-0.5, 1, 1), Pt3D(4.5, 1, 1)};
    symbol->AssignPts(across, 2);
    thelist->Insert(symbol);
    int w = 0, h = 0;
    const std::vector<uint32_t> with = Paint(3, &w, &h);
    symbol->m_flags.deleted = 1;
    const std::vector<uint32_t> without = Paint(3, &w, &h);
    long differ = 0;
    for (size_t i = 0; i < with.size(); ++i)
        differ += with[i] != without[i];
    EXPECT_GT(differ, 50) << "the overlay is drawn however quick the pass was";

    struct Case {
        bool view, deferred;
        short result;
    };
    const Case cases[] = {{false, false, 0}, {false, true, 1}, {true, false, -1}, {true, true, 2}};
    auto* drawingView = new EntData;
    drawingView->m_flags.SetType(ENT_AUXVIEW);
    thelist->Insert(drawingView);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.view << c.deferred);
        drawingView->m_flags.deleted = c.view ? 0 : 1;
        symbol->m_flags.deleted = c.deferred ? 0 : 1;
        ASSERT_EQ(SYS_3DRepaint(1, VIEW_Camera(curDrawView), 3), 1);
        globals->m_draw3D = 1;
        EXPECT_EQ(View_Repaint3DGeometry(curDrawView, 3, nullptr), c.result);
        globals->m_draw3D = 0;
        SYS_3DRepaint(2, VIEW_Camera(curDrawView), 3);
    }
}

} // namespace

// The shaded picture and the view's own mapping agree, parallel and in perspective: every
// corner of the cube lands within a pixel of where ModToWin puts it (the box of painted pixels
// is the box of the corners).
TEST_F(Repaint3D, ShadedFacesLieWhereTheViewMapsTheirCorners) {
    thelist->Insert(Cube());
    struct Case {
        const char* name;
        short perspective;
        short mode;
    } cases[] = {{"parallel flat", 0, 2},
                 {"parallel Gouraud", 0, 3},
                 {"perspective flat", 1, 2},
                 {"perspective Gouraud", 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEST_FitIsometric(Pt3D(-0.5, -0.5, -0.5), Pt3D(4.5, 3.5, 2.5));
        if (c.perspective) {
            curDrawView->FocalLength(12);
            curDrawView->Perspective(1);
            curDrawView->UpdateExtents(curDrawView->viewMin, curDrawView->viewMax);
        }
        double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9};
        for (int i = 0; i < 8; ++i) {
            double wx = 0, wy = 0;
            curDrawView->ModToWin((i & 1) ? 2.0 : 0.0, (i & 2) ? 2.0 : 0.0, (i & 4) ? 2.0 : 0.0,
                                  &wx, &wy);
            wx -= curDrawView->SMinX;
            wy -= curDrawView->SMinY;
            lo[0] = std::min(lo[0], wx);
            lo[1] = std::min(lo[1], wy);
            hi[0] = std::max(hi[0], wx);
            hi[1] = std::max(hi[1], wy);
        }
        int w = 0, h = 0;
        const std::vector<uint32_t> px = Paint(c.mode, &w, &h);
        ASSERT_FALSE(px.empty());
        int plo[2] = {w, h}, phi[2] = {-1, -1};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((px[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFFu) != 0xFFFFFFu) {
                    plo[0] = std::min(plo[0], x);
                    plo[1] = std::min(plo[1], y);
                    phi[0] = std::max(phi[0], x);
                    phi[1] = std::max(phi[1], y);
                }
        // A pixel is painted when its centre lies inside: compare the centres.
        EXPECT_NEAR(plo[0] + 0.5, lo[0], 1.0);
        EXPECT_NEAR(plo[1] + 0.5, lo[1], 1.0);
        EXPECT_NEAR(phi[0] + 0.5, hi[0], 1.0);
        EXPECT_NEAR(phi[1] + 0.5, hi[1], 1.0);
        curDrawView->Perspective(0);
    }
}

// The twelve edges of the box lo..hi as the solid's edge curves.
void AddEdges(SolidClass* s, Pt3D const& lo, Pt3D const& hi) {
    for (int axis = 0; axis < 3; ++axis)
        for (int k = 0; k < 4; ++k) {
            Pt3D a = lo, b = lo;
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            double* pa[3] = {&a.x, &a.y, &a.z};
            double* pb[3] = {&b.x, &b.y, &b.z};
            const double los[3] = {lo.x, lo.y, lo.z}, his[3] = {hi.x, hi.y, hi.z};
            *pa[u] = *pb[u] = (k & 1) ? his[u] : los[u];
            *pa[v] = *pb[v] = (k & 2) ? his[v] : los[v];
            *pa[axis] = los[axis];
            *pb[axis] = his[axis];
            s->data.EdgeCurves.push_back({new LineClass(a, b), 0, 0});
        }
    s->data.DispState = 1;
}

class HistoryRepaint : public Repaint3D {
protected:
    // Pixels that are not the white background within the window box of the model box lo..hi.
    long Painted(std::vector<uint32_t> const& px, int w, int h, Pt3D const& lo, Pt3D const& hi) {
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (int i = 0; i < 8; ++i) {
            double wx = 0, wy = 0;
            curDrawView->ModToWin((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y,
                                  (i & 4) ? hi.z : lo.z, &wx, &wy);
            x0 = std::min(x0, wx);
            y0 = std::min(y0, wy);
            x1 = std::max(x1, wx);
            y1 = std::max(y1, wy);
        }
        long n = 0;
        for (int y = std::max(0, int(y0) - 1); y < std::min(h, int(y1) + 2); ++y)
            for (int x = std::max(0, int(x0) - 1); x < std::min(w, int(x1) + 2); ++x)
                n += (px[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFFu) != 0xFFFFFFu;
        return n;
    }
    uint32_t At(std::vector<uint32_t> const& px, int w, Pt3D const& p) {
        double wx = 0, wy = 0;
        curDrawView->ModToWin(p.x, p.y, p.z, &wx, &wy);
        return px[size_t(wy) * size_t(w) + size_t(wx)] & 0xFFFFFFu;
    }
};

// Entities held by another (a hidden history step, a history container) stay out of the shaded
// picture; free-standing ones and group members are in it.
TEST_F(HistoryRepaint, HeldEntitiesStayOutOfTheShadedPicture) {
    SolidClass* cube = Cube();
    thelist->Insert(cube);
    TEST_FitIsometric(Pt3D(-0.5, -0.5, -0.5), Pt3D(4.5, 3.5, 2.5));
    const struct {
        unsigned char membership;
        bool drawn;
    } cases[] = {{0, true}, {1, false}, {2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.membership));
        cube->m_flags.membership = c.membership;
        int w = 0, h = 0;
        const std::vector<uint32_t> px = Paint(3, &w, &h);
        ASSERT_FALSE(px.empty());
        const long n = Painted(px, w, h, Pt3D(0, 0, 0), Pt3D(2, 2, 2));
        if (c.drawn)
            EXPECT_GT(n, 5000);
        else
            EXPECT_EQ(n, 0);
    }
}

// A selected step of a history that the explorer shows is drawn even while it is hidden: an
// earlier step as its edges only, the last step as usual; the repaint's render mode and facet
// outlines stay as they were.
TEST_F(HistoryRepaint, TheExplorerShowsASelectedHistoryStep) {
    const Pt3D lo(0, 0, 0), hi(2, 2, 2), lo2(3, 2, 0), hi2(5, 4, 2);
    SolidClass* first = Cube();
    AddEdges(first, lo, hi);
    first->m_flags.pen.SetRGB(RGB8(0, 0, 0));
    SolidClass* last = GLTEST_FacetedBox(lo2, hi2);
    last->Color(RGB8(90, 180, 90));
    thelist->Insert(first);
    thelist->Insert(last);
    ASSERT_EQ(LINK_AddPCLink(first, last, LINK_SOLID_HOLE, 0, LINK_CLASS_FEATURE), 1);
    first->m_flags.membership = 1; // hidden behind the later step
    first->m_flags.selected = 1;
    // Already shown through its history (as while the trackball turns the view): the bodiless
    // box is not regenerated for it.
    first->data.HistShown = 1;
    TEST_FitIsometric(Pt3D(-0.5, -0.5, -0.5), Pt3D(5.5, 4.5, 2.5));
    RenderOptions.facetEdges = true;
    const Pt3D onTop(0.5, 1.2, 2); // inside the top face, on no edge's image

    int w = 0, h = 0;
    std::vector<uint32_t> px = Paint(3, &w, &h);
    EXPECT_EQ(Painted(px, w, h, lo, hi), 0) << "hidden and not asked for";

    first->data.ThroughHist = 1;
    px = Paint(3, &w, &h);
    const long edges = Painted(px, w, h, lo, hi);
    EXPECT_GT(edges, 300) << "its edges";
    EXPECT_LT(edges, 3000) << "no faces";
    EXPECT_EQ(At(px, w, onTop), 0xFFFFFFu);
    EXPECT_NE(At(px, w, Pt3D(4, 3, 2)), 0xFFFFFFu) << "the last step shaded";
    EXPECT_EQ(RenderOptions.renderMode, 3);
    EXPECT_TRUE(RenderOptions.facetEdges);

    // The last step itself is drawn as usual: shaded, even while hidden.
    LINK_RemovePCLink(first, last);
    first->m_flags.membership = 1;
    px = Paint(3, &w, &h);
    EXPECT_NE(At(px, w, onTop), 0xFFFFFFu);
    EXPECT_GT(Painted(px, w, h, lo, hi), 5000);
}
