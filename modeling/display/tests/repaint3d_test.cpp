// A drawing window repainted through its isometric view on real GL: a faceted cube and a mesh
// in the shaded modes, compared with tests/golden/repaint3d_mode<N>.png (within 3 a channel on
// all but 0.5 % of the pixels), the fallback without the 3D layer, and the clip planes. After a
// deliberate change run once with QM_UPDATE_GOLDEN=1, look at the images, and commit them.
#include "modeling/base/globals/globals.h"
#include "modeling/base/istring/testing/teststrings.h"
#include "modeling/cad_entities/core/entlist.h"
#include "modeling/cad_entities/core/mesh.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/surfaces/surf.h"
#include "modeling/dialogs/drawsize.h"
#include "modeling/display/docwindow.h"
#include "modeling/display/lights.h"
#include "modeling/display/renderoptions.h"
#include "modeling/display/rgbtable.h"
#include "modeling/display/rndfacets.h"
#include "modeling/display/rndsoft.h"
#include "modeling/display/trifacets.h"
#include "modeling/display/viewlist.h"
#include "modeling/display/viewrepaint.h"
#include "modeling/display/window/window.h"
#include "modeling/macfiles/sys_draw2d.h"
#include "modeling/macfiles/sys_draw3d.h"
#include "modeling/macfiles/sys_screenshot.h"
#include "modeling/macfiles/sys_winmgr.h"
#include "modeling/macfiles/testing/headless_screen.h"
#include "modeling/preferences/prefs.h"
#include "modeling/ui/events/events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string GoldenPath(int mode) {
    return std::string(QM_DISPLAY_TEST_DIR) + "/golden/repaint3d_mode" + std::to_string(mode) +
           ".png";
}

// A solid cube of side 2 at the origin, one quadrilateral a face, face 12 red.
SolidClass* Cube() {
    // The facets, their colours and the two box corners are filled in separately, and the caller
    // owns the new entity until it inserts it in a list.
    auto* s = new SolidClass;
    struct Face {
        float n[3];
        float c[4][3];
    };
    const Face faces[6] = {
        {{0, 0, 1}, {{0, 0, 2}, {2, 0, 2}, {2, 2, 2}, {0, 2, 2}}},
        {{0, 0, -1}, {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}}},
        {{1, 0, 0}, {{2, 0, 0}, {2, 2, 0}, {2, 2, 2}, {2, 0, 2}}},
        {{-1, 0, 0}, {{0, 0, 0}, {0, 0, 2}, {0, 2, 2}, {0, 2, 0}}},
        {{0, 1, 0}, {{0, 2, 0}, {0, 2, 2}, {2, 2, 2}, {2, 2, 0}}},
        {{0, -1, 0}, {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}}},
    };
    for (int i = 0; i < 6; ++i) {
        // The face ids run from 10 to 15 in table order, so id 12 is faces[2], the side at x = 2,
        // and m_faceColors must use that same id.
        const long id = 10 + i;
        s->m_facets.Prepare(id, 4, 1, 4, false);
        for (const auto& c : faces[i].c) {
            // Corners are not shared between faces: each face brings its own four with its own
            // flat normal, 24 vertices for the 8 corners of the cube, which keeps the edges sharp
            // in the smooth modes.
            s->m_facets.AddVertex(id, c[0], c[1], c[2]);
            s->m_facets.AddNormal(id, faces[i].n[0], faces[i].n[1], faces[i].n[2]);
        }
        // One index array serves for vertices and normals, because both were added in the same
        // order, corner by corner.
        const int32_t v[4] = {0, 1, 2, 3};
        s->m_facets.AddFacet(id, v, v);
    }
    const Pt3D box[2] = {Pt3D(0, 0, 0), Pt3D(2, 2, 2)};
    s->AssignPts(box, 2);
    s->Color(RGB8(60, 130, 210));
    s->m_faceColors[12] = RGB8(200, 40, 40);
    return s;
}

// A curved mesh strip beside the cube.
MeshClass* Strip() {
    // Half a cylinder of radius 1 about the line x = 3, z = 0, running from y = 0 to y = 3. Two
    // rows of nine points make the 1 by 8 grid, so the loop bounds and the counts given to
    // MESH_FromGrid must change together.
    auto* m = new MeshClass;
    std::vector<Pt3D> pts, normals;
    for (int j = 0; j <= 1; ++j)
        for (int k = 0; k <= 8; ++k) {
            // The angle goes from 0 to pi: k = 0 gives x = 4, k = 4 the crest at x = 3, z = 1, and
            // k = 8 gives x = 2, in line with the red side of the cube.
            const double a = 3.141592653589793 * k / 8;
            pts.push_back(Pt3D(3 + std::cos(a), 3 * j, std::sin(a)));
            normals.push_back(Pt3D(std::cos(a), 0, std::sin(a)));
        }
    MESH_FromGrid(m, 1, 8, pts.data(), normals.data(), 1, 1);
    m->Color(RGB8(90, 180, 90));
    return m;
}

// Builds a whole application around one drawing window on a headless screen, so that the tests can
// paint and read back real pixels. Much of this state is global, which is why TearDown has to undo
// what SetUp installs before the next test starts.
class Repaint3D : public ::testing::Test {
protected:
    void SetUp() override {
        SYSTEST_StartHeadlessScreen(614, 530);
        G2D_initpatterns();
        WINDOW_Init();
        PREFS_Init();
        prefs->m_color->m_enableGradient = 0;
        rgbTable = new RGBTableClass;
        app_ = std::make_unique<GlobalClass>();
        globals = app_.get();
        globals->m_pageProps = &page_;
        RenderOptions = RenderClass();
        VIEW_InstallServices();
        short status = -1;
        ASSERT_EQ(WINDOW_Create(0, 500, 200, 520, kWinStatus, nullptr, &status), 1);
        ASSERT_EQ(WINDOW_AddDrawing(0), 1);
        NewOption = 0;
        window_ = WINDOW_CurDrawWindow();
        ASSERT_NE(window_, nullptr);
        WINDOW_SetCurrentWindow(window_->id, 0);
        // Missing GL makes the test fail, it is not skipped. The tests without the 3D layer need
        // this too, since they switch m_has3D off later.
        globals->m_has3D = SYS_3DLibInit(Sys3DCamera{});
        ASSERT_EQ(globals->m_has3D, 1) << "GL is not available";
        SYS_Set3DLightsHook(&LIGHT_SetLights);
        RND_ForceCachedArrays(1);
    }
    // Googletest calls this even when an ASSERT in SetUp has failed, so the steps here may meet a
    // setup that stopped half way.
    void TearDown() override {
        RND_ForceCachedArrays(-1);
        SYS_Set3DLightsHook(nullptr);
        SYS_3DLibExit();
        // The windows go while globals, preferences and the colour table still exist; those are
        // released further down.
        for (short id = 100; id >= 0; --id)
            WINDOW_Destroy(id);
        VIEW_SetServices(ViewServices());
        // The global pointer is cleared before its object is destroyed, so nothing finds a
        // dangling one.
        globals = nullptr;
        app_.reset();
        delete rgbTable;
        rgbTable = nullptr;
        PREFS_CleanUp();
        WM_Reset();
        SYS_SetBackend(nullptr);
        RenderOptions = RenderClass();
    }
    void Drawing() {
        thelist->Insert(Cube());
        thelist->Insert(Strip());
        VIEW_SetCurview(1, 7, nullptr); // isometric
        // The view fits the drawing's box with a margin.
        Pt3D lo(1e9, 1e9, 1e9), hi(-1e9, -1e9, -1e9);
        // The three low bits of i choose the corner: i = 5 takes x = 4.5, y = -0.5, z = 2.5. All
        // eight corners are needed, because in a turned view the extremes need not come from two
        // opposite ones. The view must be isometric already, as ModToView uses its matrix.
        for (int i = 0; i < 8; ++i) {
            Pt3D p((i & 1) ? 4.5 : -0.5, (i & 2) ? 3.5 : -0.5, (i & 4) ? 2.5 : -0.5);
            curDrawView->ModToView(1, &p, 0);
            lo = Pt3D(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
            hi = Pt3D(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        }
        curDrawView->UpdateExtents(lo, hi);
    }
    // Copies the view's area of the window row by row from the top. When the pixels cannot be had
    // the result is empty and w and h keep their values, so callers start them at 0.
    std::vector<uint32_t> Pixels(int* w, int* h) {
        SysWindow* port = SYS_WindowOfId(window_->id);
        SysPortPixels px;
        std::vector<uint32_t> out;
        if (!WM_BeginPixels(port, &px)) return out;
        *w = curDrawView->SMaxX - curDrawView->SMinX;
        *h = curDrawView->SMaxY - curDrawView->SMinY;
        // Rows in the source are stride pixels apart, which may be more than w, and begin at the
        // port's origin. The top byte is forced to 255, so comparisons depend on colour alone.
        for (int y = 0; y < *h; ++y)
            for (int x = 0; x < *w; ++x)
                out.push_back(px.data[size_t(y + px.originY) * px.stride + x + px.originX] |
                              0xFF000000u);
        WM_EndPixels(port);
        return out;
    }
    std::vector<uint32_t> Paint(short mode, int* w, int* h) {
        curDrawView->Repaint(mode, 1, 0, nullptr);
        return Pixels(w, h);
    }

    // As a member the string table exists before SetUp and outlives TearDown, so texts can be
    // looked up during both.
    TestStringTable strings_{{{563, "Dynamic"}, {586, "Dynamic View"}, {567, "Isometric"}}};
    std::unique_ptr<GlobalClass> app_;
    // globals holds a plain pointer to this; the fixture must keep it alive as long as app_.
    DrawSizeProps page_;
    kvoDrawWindowClass* window_ = nullptr;
};

// Pixels further than 3 from the other image in some channel.
long Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    // The images must be of equal size, since b is read at the indices of a; the caller checks
    // width and height first. A channel of 100 against 103 passes, against 104 it counts, and the
    // break counts a pixel once even if several channels are off.
    long n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int sh : {0, 8, 16})
            if (std::abs(int((a[i] >> sh) & 255) - int((b[i] >> sh) & 255)) > 3) {
                ++n;
                break;
            }
    return n;
}

TEST_F(Repaint3D, ShadedModesMatchTheCommittedImages) {
    Drawing();
    for (short mode : {2, 3, 4, 5, 6}) {
        SCOPED_TRACE(mode);
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = Paint(mode, &w, &h);
        ASSERT_FALSE(pixels.empty());
        // Painting also records its mode in the global options.
        EXPECT_EQ(RenderOptions.renderMode, mode);
        // An update run writes the image and goes on to the next mode without comparing, so it
        // proves nothing about the picture.
        if (std::getenv("QM_UPDATE_GOLDEN")) {
            ASSERT_TRUE(SYS_WritePNG(GoldenPath(mode).c_str(), pixels.data(), w, h));
            continue;
        }
        std::vector<uint32_t> golden;
        int gw = 0, gh = 0;
        ASSERT_TRUE(SYS_ReadPNG(GoldenPath(mode).c_str(), &golden, &gw, &gh)) << GoldenPath(mode);
        ASSERT_EQ(gw, w);
        ASSERT_EQ(gh, h);
        // One pixel in 200 may differ: an image of 400 by 300 allows 600.
        EXPECT_LE(Differing(golden, pixels), long(pixels.size()) / 200);
    }
}

TEST_F(Repaint3D, ASecondFrameKeepsTheCachedArrays) {
    Drawing();
    int w = 0, h = 0;
    Paint(3, &w, &h);
    // The cube is the first entity that Drawing inserts.
    EntData* cube = thelist->GetFirst()->Data();
    float* first = nullptr;
    long count = 0;
    GetCVA(cube, &count, &first, nullptr);
    // A quadrilateral makes two triangles, which is six corners of three coordinates, or 18
    // numbers for each of the six faces.
    ASSERT_EQ(count, 6 * 18);
    Paint(5, &w, &h);
    float* second = nullptr;
    GetCVA(cube, &count, &second, nullptr);
    // An equal address shows that the change from mode 3 to mode 5 did not build the arrays again.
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
    // Guards the comparisons above: if m_has3D had no effect, they could hold for the wrong
    // reason.
    EXPECT_NE(Paint(5, &w, &h), phong) << "shaded with the 3D layer";
}

// Pixels that differ from the background's.
long Painted(const std::vector<uint32_t>& px, const std::vector<uint32_t>& background) {
    // Stops at the shorter image, so an empty capture gives 0 and fails the "more than" checks
    // that use this.
    long n = 0;
    for (size_t i = 0; i < px.size() && i < background.size(); ++i)
        n += px[i] != background[i];
    return n;
}

TEST_F(Repaint3D, WithoutThe3DLayerTheScanlineImageIsExactAndMode9PaintsNothing) {
    Drawing();
    globals->m_has3D = 0;
    int w = 0, h = 0;
    // The wireframe is the background against which filled pixels are counted, and also what mode
    // 9 must leave.
    const std::vector<uint32_t> wire = Paint(1, &w, &h);
    const std::vector<uint32_t> phong = Paint(5, &w, &h);
    const std::string path = std::string(QM_DISPLAY_TEST_DIR) + "/golden/scanline_mode5.png";
    if (std::getenv("QM_UPDATE_GOLDEN"))
        ASSERT_TRUE(SYS_WritePNG(path.c_str(), phong.data(), w, h));
    // Here an update run goes on to read back the file it has just written, so the remaining
    // checks still apply.
    std::vector<uint32_t> golden;
    int gw = 0, gh = 0;
    ASSERT_TRUE(SYS_ReadPNG(path.c_str(), &golden, &gw, &gh)) << path;
    ASSERT_EQ(gw, w);
    ASSERT_EQ(gh, h);
    // No tolerance, unlike the images made through GL.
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
        // Set on each pass, because the body switches the layer off for its scanline image.
        globals->m_has3D = has3D;
        globals->m_printing = 1;
        const std::vector<uint32_t> printed = Paint(5, &w, &h);
        globals->m_printing = 0;
        // The mesh is printed too; the scanline renderer leaves it out.
        globals->m_has3D = 0;
        const std::vector<uint32_t> scan = Paint(5, &w, &h);
        EXPECT_GT(Painted(printed, wire), Painted(scan, wire));
        // The printed triangles hang on these globals; both must be empty again whether or not the
        // 3D layer was on.
        EXPECT_EQ(FacetPtr, nullptr);
        EXPECT_EQ(NumFacets, 0);
    }
}

TEST_F(Repaint3D, TheAnalysisDisplayCollectsTheVisibleFacetedEntities) {
    Drawing();
    auto* hidden = Cube();
    hidden->m_flags.shown = 0;
    thelist->Insert(hidden);
    auto* gone = Cube();
    gone->m_flags.deleted = 1;
    thelist->Insert(gone);
    // Stage 1 opens the 3D pass, and stages 2 and 3 below follow once the entities are collected.
    // m_draw3D is set just for the call in between.
    ASSERT_EQ(SYS_3DRepaint(1, VIEW_Camera(curDrawView), 9), 1);
    globals->m_draw3D = 1;
    // Four entities are in the list, but the hidden cube and the deleted one do not count.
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
        // The planes lie at z = -5 down to z = -12, parallel to each other and below the whole
        // model.
        const Pt3D p[3] = {Pt3D(0, 0, -5 - i), Pt3D(1, 0, -5 - i), Pt3D(0, 1, -5 - i)};
        s->AssignPts(p, 3);
        s->m_clipOn[0] = s->m_clipOn[1] = 1;
        // Starting from -1 shows which surfaces the repaint numbered: the first six in list order
        // get 0 to 5, the last two stay as they are.
        s->m_clipPlane = -1;
        thelist->Insert(s);
        planes.push_back(s);
    }
    RenderOptions.useClipPlanes = true;
    int w = 0, h = 0;
    Paint(3, &w, &h);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(planes[size_t(i)]->m_clipPlane, i < 6 ? i : -1) << i;
    EXPECT_EQ(globals->m_renderFlags, 1) << "the culling switch comes back";
}

TEST_F(Repaint3D, WhatThe3DPassLeavesIsDrawnOverItAndDrawingViewsAreNoted) {
    Drawing();
    // A symbol waits for the overlay, which draws it in 2D over the shaded image.
    auto* symbol = new EntData;
    symbol->m_flags.SetType(ENT_SYMBOL);
    // The line runs across both the cube and the strip, so it must change pixels that the 3D pass
    // has shaded.
    const Pt3D across[2] = {Pt3D(-0.5, 1, 1), Pt3D(4.5, 1, 1)};
    symbol->AssignPts(across, 2);
    thelist->Insert(symbol);
    int w = 0, h = 0;
    const std::vector<uint32_t> with = Paint(3, &w, &h);
    // Marking the symbol deleted takes it out of the picture but keeps it in the list, so the
    // cases below can bring it back.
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
    // The result tells what the pass left behind: 0 nothing, 1 deferred entities, -1 a drawing
    // view, 2 both.
    const Case cases[] = {{false, false, 0}, {false, true, 1}, {true, false, -1}, {true, true, 2}};
    auto* drawingView = new EntData;
    drawingView->m_flags.SetType(ENT_AUXVIEW);
    thelist->Insert(drawingView);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.view << c.deferred);
        drawingView->m_flags.deleted = c.view ? 0 : 1;
        symbol->m_flags.deleted = c.deferred ? 0 : 1;
        // Each case opens and closes its own pass, so no case depends on the one before.
        ASSERT_EQ(SYS_3DRepaint(1, VIEW_Camera(curDrawView), 3), 1);
        globals->m_draw3D = 1;
        EXPECT_EQ(View_Repaint3DGeometry(curDrawView, 3, nullptr), c.result);
        globals->m_draw3D = 0;
        SYS_3DRepaint(2, VIEW_Camera(curDrawView), 3);
    }
}

} // namespace
