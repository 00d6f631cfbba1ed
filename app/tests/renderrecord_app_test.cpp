// The render commands as the engine sees them: a test engine behind the binding table records
// what each render asks for (the picture's size, its sub-image, the camera, the lights) and
// answers a plain image, so no ray tracer runs.
#include "app/tests/running_app.h"

#include "app/photorenderuio.h"
#include "app/tests/decal_spot.h"

#include "display/views/docwindow.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_primitives.h"
#include "foundation/kernel/kernapi.h"
#include "model/annotations/pict.h"
#include "model/curves/line.h"
#include "model/drafting/auxview.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_projectpt.h"
#include "model/render/engine/li.h"
#include "model/render/engine/povscene.h"
#include "model/render/kvorenderdecal.h"
#include "model/render/kvoshader.h"
#include "model/render/lwenvmap.h"
#include "model/render/renderutils.h"
#include "model/render/renderworld.h"
#include "model/render/wireframeprops.h"
#include "model/solids/primitives.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/views/light.h"
#include "model/views/view.h"
#include "platform/system/sys_images.h"
#include "platform/system/sys_movie.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"
#include "platform/ui/menubar.h"
#include "platform/views/renderoptions.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

namespace {

// What one render asked of the engine.
struct RecordedRender {
    LiRenderJob job;
    LiCamera camera;
    // Each light's engine type and intensity, and its shadow edges as the renderer reads them.
    std::vector<std::pair<std::string, double>> lights;
    struct Edges {
        unsigned type = 0;
        int resolution = -1, quality = -1;
        double softness = -1;
    };
    std::vector<Edges> edges;
    // The meshes (their materials are gone after the render), the pictures, the foreground's
    // type, the environment, and the scene as the ray tracer would have been given it.
    std::vector<LiMesh> meshes;
    std::vector<LiPicture> pictures;
    size_t wires = 0;
    std::string foreground;
    LiEnvironment environment;
    std::string text;
};

// The test engine: the product binding's shader store, its renders recorded. `during` runs
// inside each render (its number from 1) before the interrupt is asked once; the render of the
// number `hangs` goes on asking it (for five seconds at most) while `hanging`, called before each
// ask with the asks so far, answers true, and then ends as the others do.
struct RecordingEngine {
    std::vector<RecordedRender> renders;
    std::function<void(size_t)> during;
    size_t hangs = 0;
    std::function<bool(int)> hanging;
    LiBinding table = LI_ProductBinding();

    static RecordingEngine*& Current() {
        static RecordingEngine* current = nullptr;
        return current;
    }
    static LtStatus Render(const LiScene& scene, const LiRenderJob& job, LiRenderOutput* out) {
        RecordingEngine& self = *Current();
        RecordedRender r;
        r.job = job;
        r.camera = scene.camera;
        for (LtShader light : scene.lights) {
            kvoShader wrap;
            wrap.SetShPtr(light, 0);
            wrap.SetDestroyShOnDestruct(0);
            double intensity = 0;
            wrap.GetArg("intensity", intensity);
            r.lights.emplace_back(wrap.GetTypeName(), intensity);
            RecordedRender::Edges e;
            wrap.GetEnum("shadow type", e.type);
            wrap.GetArg("shadow resolution", e.resolution);
            wrap.GetArg("shadow softness", e.softness);
            wrap.GetArg("shadow quality", e.quality);
            r.edges.push_back(e);
            wrap.SetShPtr(nullptr, 0);
        }
        r.meshes = scene.meshes;
        for (LiMesh& m : r.meshes)
            m.dress = LiDress{};
        r.pictures = scene.pictures;
        r.wires = scene.wires.size();
        if (scene.foreground) {
            kvoShader wrap;
            wrap.SetShPtr(scene.foreground, 0);
            wrap.SetDestroyShOnDestruct(0);
            r.foreground = wrap.GetTypeName();
            wrap.SetShPtr(nullptr, 0);
        }
        r.environment = scene.environment;
        std::ostringstream text;
        LI_WriteScene(scene, job.width, job.height, job.textureFolders, text);
        r.text = text.str();
        self.renders.push_back(r);
        if (self.during) self.during(self.renders.size());
        if (job.interrupt && self.hangs == self.renders.size())
            for (int ask = 0; ask < 500 && (!self.hanging || self.hanging(ask)); ++ask) {
                if (job.interrupt(job.user)) return 64;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        if (job.interrupt && job.interrupt(job.user)) return 64;
        out->width = job.width, out->height = job.height;
        out->rgb.assign(size_t(job.width) * size_t(job.height) * 3, 120);
        return 0;
    }
    RecordingEngine() {
        table.RenderScene = &Render;
        Current() = this;
        LI_SetBinding(&table);
    }
    ~RecordingEngine() {
        LI_SetBinding(nullptr);
        Current() = nullptr;
    }
};

class RecordedRenderApp : public RunningApp {
protected:
    RecordingEngine engine;

    // The current drawing window's content made width x height pixels, its view following.
    static void SizeWindow(short width, short height) {
        short l = 0, t = 0, r = 0, b = 0;
        SYS_getwininfo(globals->m_curWindow, &l, &t, &r, &b, 0);
        WindowRef win = SYS_WindowOfId(globals->m_curWindow);
        ASSERT_NE(win, nullptr);
        SYS_GetWindowClass(win)->Resize(l, t, short(l + width), short(t + height));
        curDrawView->ChangeSize();
    }
    // A block in the isometric view, no lights.
    void Scene() {
        Step([] {
            thelist->Insert(new LineClass(Pt3D(-5, -6, 1), Pt3D(5, -6, 1)));
            VIEW_SetCurview(1, 7, nullptr);
            WINDOW_SetFileChanged(0);
        });
    }
};

// Rendering into a window renders its drawing area, the window less 15 pixels of scroll bar
// each way; a parallel view's field of view is the smaller of its sides in view units; a
// drawing without lights is lit by three distant lights and an ambient one.
TEST_F(RecordedRenderApp, AWindowRenderIsTheDrawingAreaWithTheViewsWidthAndDefaultLights) {
    Scene();
    Step([] {
        SizeWindow(415, 315);
        menuBar->Action(139u * 256 + 1);
    });
    Step([this] {
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
        ASSERT_EQ(engine.renders.size(), 1u);
        const RecordedRender& r = engine.renders[0];
        EXPECT_EQ(r.job.width, 400);
        EXPECT_EQ(r.job.height, 300);
        EXPECT_FALSE(r.job.crop);
        const std::vector<std::pair<std::string, double>> defaults = {
            {"distant", 0.4}, {"distant", 0.4}, {"distant", 0.4}, {"ambient", 0.2}};
        ASSERT_EQ(r.lights.size(), defaults.size());
        for (size_t i = 0; i < defaults.size(); ++i) {
            EXPECT_EQ(r.lights[i].first, defaults[i].first) << i;
            EXPECT_NEAR(r.lights[i].second, defaults[i].second, 1e-6) << i;
        }
        // 450 x 300 pixels showing 30 x 20 view units.
        SizeWindow(465, 315);
        curDrawView->UpdateExtents(Pt3D(-15, -10, -10), Pt3D(15, 10, 10));
        menuBar->Action(139u * 256 + 1);
    });
    Step([this] {
        ASSERT_EQ(engine.renders.size(), 2u);
        const RecordedRender& r = engine.renders[1];
        EXPECT_EQ(r.job.width, 450);
        EXPECT_EQ(r.job.height, 300);
        EXPECT_FALSE(r.camera.perspective);
        EXPECT_NEAR(r.camera.fieldOfView, 20, 1e-6);
        EXPECT_EQ(WINDOW_fileChangedState, 0);
    });
    EXPECT_EQ(Run(), 0);
}

// A light's shadow kind reaches the renderer as its shadow edges: medium, soft and blurry the
// soft-edge presets (resolution 512, a third of the maximum softness 4 each step, quality 15),
// its own settings whole, hard edges without a resolution.
TEST_F(RecordedRenderApp, ALightsShadowKindReachesTheRendererAsItsEdges) {
    struct Case {
        unsigned short kind;
        unsigned type;
        int resolution;
        double softness;
        int quality;
    } cases[] = {{1, 2, 0, -1, -1},
                 {2, 1, 512, 4.0 / 3, 15},
                 {3, 1, 512, 8.0 / 3, 15},
                 {4, 1, 512, 4.0, 15},
                 {5, 1, 300, 2.5, 6}};
    Scene();
    Step([&] {
        for (const Case& c : cases) {
            auto* light = new LightClass(kLightDistant, Pt3D(2, -10, 3), Pt3D(-2, 10, -3), 1.0);
            light->m_shadowType = c.kind;
            light->m_shadowResolution = 300;
            light->m_shadowSoftness = 2.5;
            light->m_shadowQuality = 6;
            thelist->Insert(light);
        }
        menuBar->Action(139u * 256 + 1);
    });
    Step([&] {
        ASSERT_EQ(engine.renders.size(), 1u);
        const RecordedRender& r = engine.renders[0];
        std::vector<RecordedRender::Edges> distant;
        for (size_t i = 0; i < r.lights.size(); ++i)
            if (r.lights[i].first == "distant") distant.push_back(r.edges[i]);
        ASSERT_EQ(distant.size(), std::size(cases));
        for (size_t i = 0; i < distant.size(); ++i) {
            SCOPED_TRACE("shadow kind " + std::to_string(cases[i].kind));
            EXPECT_EQ(distant[i].type, cases[i].type);
            EXPECT_EQ(distant[i].resolution, cases[i].resolution);
            if (cases[i].softness < 0) continue;
            EXPECT_NEAR(distant[i].softness, cases[i].softness, 1e-9);
            EXPECT_EQ(distant[i].quality, cases[i].quality);
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// A solid wearing a decal in "uv" space goes to the engine a mesh a face, each naming its face
// and carrying its parameters as uv vectors, a cylinder's side without a facet across its seam;
// a solid without one stays one mesh without them.
TEST_F(RecordedRenderApp, ASolidWithAUvDecalIsAMeshAFaceWithItsParameters) {
    Step([] {
        auto* cylinder = new CylinderClass(Pt3D(0, 0, 0), 1, 1, 3);
        thelist->Insert(cylinder);
        thelist->Insert(new BlockClass(Pt3D(5, 0, 0), 2, 2, 2));
        VIEW_SetCurview(1, 7, nullptr);
        curDrawView->UpdateExtents(Pt3D(-4, -4, -4), Pt3D(8, 4, 6));
        FaceSpot spot;
        ASSERT_TRUE(SpotAlong(cylinder, Pt3D(4, 0, 1.5), Pt3D(-1, 0, 0), spot));
        ASSERT_NE(RedUvDecalAt(cylinder, spot, 0.5), nullptr);
        WINDOW_SetFileChanged(0);
        menuBar->Action(139u * 256 + 1);
    });
    Step([this] {
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
        ASSERT_EQ(engine.renders.size(), 1u);
        const RecordedRender& r = engine.renders[0];
        const LiMesh* block = nullptr;
        std::vector<const LiMesh*> faces;
        for (const LiMesh& m : r.meshes) {
            if (m.positions.at(0).x > 3)
                block = &m;
            else
                faces.push_back(&m);
        }
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->face, -1);
        EXPECT_TRUE(block->uvs.empty()) << "no material of the block reads them";
        ASSERT_EQ(faces.size(), 3u) << "the cylinder's side and its two ends";
        std::set<int32_t> ids;
        for (const LiMesh* m : faces) {
            ids.insert(m->face);
            ASSERT_EQ(m->uvs.size(), m->positions.size() * 2) << m->face;
            // Around the side the first parameter is the angle: a facet across the seam would
            // run nearly a whole turn.
            for (size_t f = 0; f + 2 < m->indices.size(); f += 3)
                for (int k = 0; k < 3; ++k) {
                    const float a = m->uvs[m->indices[f + size_t(k)] * 2],
                                b = m->uvs[m->indices[f + size_t(k + 1) % 3] * 2];
                    EXPECT_LT(std::fabs(a - b), 3.2f) << "face " << m->face;
                }
        }
        EXPECT_EQ(ids.size(), 3u);
        EXPECT_EQ(ids.count(-1), 0u);
        EXPECT_NE(r.text.find("uv_mapping function"), std::string::npos) << "the decal's layer";
        EXPECT_EQ(WINDOW_fileChangedState, 0);
    });
    EXPECT_EQ(Run(), 0);
}

// Render Area renders the rectangle dragged, from its first pixel to its last.
TEST_F(RecordedRenderApp, RenderAreaRendersTheDraggedRectangle) {
    Scene();
    Step([this] {
        SizeWindow(400, 300);
        short x0 = 10, y0 = 20, x1 = 110, y1 = 220;
        SYS_LocalToGlobal(globals->m_curWindow, &x0, &y0);
        SYS_LocalToGlobal(globals->m_curWindow, &x1, &y1);
        script.PostMove(x0, y0);
        script.PostMouseDown(x0, y0);
        script.PostMove(short((x0 + x1) / 2), short((y0 + y1) / 2));
        script.PostMove(x1, y1);
        script.PostMouseUp(x1, y1);
        menuBar->Action(139u * 256 + 2);
    });
    Step([this] {
        ASSERT_EQ(engine.renders.size(), 1u);
        const LiRenderJob& job = engine.renders[0].job;
        EXPECT_EQ(job.width, 385);
        EXPECT_EQ(job.height, 285);
        ASSERT_TRUE(job.crop);
        EXPECT_EQ(job.cropLeft, 10);
        EXPECT_EQ(job.cropRight, 110);
        EXPECT_EQ(job.cropTop, 20);
        EXPECT_EQ(job.cropBottom, 220);
        ASSERT_NE(REN2_pRenderWorld, nullptr);
        const uint32_t* insets = REN2_pRenderWorld->_CropInsets;
        EXPECT_EQ(insets[0], 10u);
        EXPECT_EQ(insets[1], 274u);
        EXPECT_EQ(insets[2], 20u);
        EXPECT_EQ(insets[3], 64u);
        // Outside the rectangle the window shows the drawing, inside it the render's grey.
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = WindowShot(&w, &h);
        ASSERT_FALSE(pixels.empty());
        auto at = [&](int x, int y) {
            short gx = short(x), gy = short(y);
            return pixels[size_t(gy) * size_t(w) + size_t(gx)] & 0xFFFFFF;
        };
        EXPECT_EQ(at(curDrawView->SMinX + 60, curDrawView->SMinY + 120), 0x787878u);
        EXPECT_NE(at(curDrawView->SMinX + 200, curDrawView->SMinY + 120), 0x787878u);
    });
    EXPECT_EQ(Run(), 0);
}

// A sheet showing a hidden block through a model-to-sheet drawing view set to render, its frame
// 240 x 140 pixels round the window's middle, and a light.
struct Sheet {
    AuxViewClass* view = nullptr;
    Pt3D p0, p1;
};
Sheet SheetWithARenderedView() {
    Sheet sheet;
    BODY* body = nullptr;
    EXPECT_TRUE(api_make_cuboid(4, 2, 1, body).ok());
    auto* block = new SolidClass;
    GEI_AssignBody(block, body, 0);
    thelist->Insert(block);
    block->m_flags.shown = 0;
    thelist->Insert(new LightClass(kLightDistant, Pt3D(2, -10, 3), Pt3D(-2, 10, -3), 1.0));
    const short cx = short((curDrawView->SMinX + curDrawView->SMaxX) / 2);
    const short cy = short((curDrawView->SMinY + curDrawView->SMaxY) / 2);
    Pt3D corners[2];
    curDrawView->WinToMod(short(cx - 120), short(cy - 70), &corners[0].x, &corners[0].y,
                          &corners[0].z);
    curDrawView->WinToMod(short(cx + 120), short(cy + 70), &corners[1].x, &corners[1].y,
                          &corners[1].z);
    corners[0].z = corners[1].z = 0;
    sheet.p0 = corners[0], sheet.p1 = corners[1];
    auto* view = new AuxViewClass(curDrawView, corners, 1.0);
    view->m_flags.SetSubType(kAuxViewModelToSheet);
    view->OwnView()->MakeView(Pt3D(0, -100, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    AuxViewData& d = view->Data();
    d.winXMin = -1, d.winXMax = 1, d.winYMin = -1, d.winYMax = 1;
    d.wireframeMode = 20;
    d.shadedMode = 17;
    view->Scale(0.5);
    thelist->Insert(view);
    LINK_AddPCLink(block, view, LINK_AUXVIEW_PARENT, 0, 2);
    EXPECT_EQ(view->Regen(), 1);
    sheet.view = view;
    return sheet;
}

// The sheet rendered as a whole shows the drawing view as its rendered picture on a rectangle
// through its frame, the picture's left edge on the frame's left and its foot on the frame's
// foot; the lines the view generates are not rendered themselves, even with curves rendered.
TEST_F(RecordedRenderApp, TheSheetsRenderShowsTheDrawingViewAsItsPictureInItsFrame) {
    Sheet sheet;
    Step([&] {
        sheet = SheetWithARenderedView();
        ASSERT_NE(sheet.view, nullptr);
        kvoList lines;
        sheet.view->GetChildren(LINK_AUXVIEW_CHILD, &lines);
        ASSERT_GT(lines.Qty(), 0) << "the view shows the block through lines of its own";
        WireframeGeometryRenderProperties* wires = RENU_GetWireframeGeometryRenderProperties(1);
        ASSERT_NE(wires, nullptr);
        wires->m_isOn = wires->m_wireframeIsOn = 1;
        sheet.view->Data().imageValid = 0;
        engine.renders.clear();
        WINDOW_SetFileChanged(0);
        menuBar->Action(139u * 256 + 1);
    });
    Step([&] {
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
        ASSERT_GE(engine.renders.size(), 2u) << "the view's picture, then the sheet";
        const RecordedRender& made = engine.renders[engine.renders.size() - 2];
        const RecordedRender& r = engine.renders.back();
        ViewClass* own = sheet.view->OwnView();
        unsigned w = 0, h = 0;
        sheet.view->CalculateSizeDueToDPI(unsigned(own->SMaxX - own->SMinX),
                                          unsigned(own->SMaxY - own->SMinY), 150, w, h);
        EXPECT_EQ(made.job.width, int(w));
        EXPECT_EQ(made.job.height, int(h));
        EXPECT_EQ(r.job.width, curDrawView->SMaxX - curDrawView->SMinX);
        EXPECT_EQ(r.wires, 0u) << "the view's own lines";
        ASSERT_EQ(r.meshes.size(), 1u) << "the view's rectangle alone (the block is hidden)";
        ASSERT_EQ(r.pictures.size(), 1u);
        EXPECT_EQ(r.pictures[0].width, int(w));
        EXPECT_EQ(r.pictures[0].height, int(h));
        EXPECT_EQ(r.pictures[0].rgb.front(), 120) << "the view's rendered picture";
        const LiMesh& m = r.meshes[0];
        ASSERT_EQ(m.positions.size(), 4u);
        ASSERT_EQ(m.uvs.size(), 8u);
        const Pt3D expected[4] = {sheet.p0, Pt3D(sheet.p1.x, sheet.p0.y, 0), sheet.p1,
                                  Pt3D(sheet.p0.x, sheet.p1.y, 0)};
        // P0 is the frame's top left: (0, 1) in the picture; P1 its bottom right, (1, 0).
        const float uv[8] = {0, 1, 1, 1, 1, 0, 0, 0};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(m.positions[size_t(i)].x, expected[i].x, 1e-4) << i;
            EXPECT_NEAR(m.positions[size_t(i)].y, expected[i].y, 1e-4) << i;
            EXPECT_NEAR(m.positions[size_t(i)].z, 0, 1e-4) << i;
            EXPECT_FLOAT_EQ(m.uvs[size_t(2 * i)], uv[2 * i]) << i;
            EXPECT_FLOAT_EQ(m.uvs[size_t(2 * i + 1)], uv[2 * i + 1]) << i;
        }
        EXPECT_EQ(WINDOW_fileChangedState, 0);
    });
    EXPECT_EQ(Run(), 0);
}

// A fixed cross environment map round the scene: on and auto, centred on the scene's extents
// (which take in the origin) and reaching half their diagonal times 1.5 plus 1 from the centre,
// as the written scene's box shows; without auto where the map says; off, no environment.
TEST_F(RecordedRenderApp, TheEnvironmentMapStandsRoundTheScenesExtentsWhenItIsAuto) {
    // In the user's textures folder: the render reads textures from there and nowhere else.
    const std::string image = root + "user/PhotoRender/Textures/cross.png";
    std::filesystem::create_directories(root + "user/PhotoRender/Textures");
    const uint32_t argb[4] = {0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u};
    ASSERT_TRUE(SYS_WritePNG(image.c_str(), argb, 2, 2));
    Scene(); // a line from (-5, -6, 1) to (5, -6, 1), rendered as curves are
    Step([] {
        WireframeGeometryRenderProperties* wires = RENU_GetWireframeGeometryRenderProperties(1);
        ASSERT_NE(wires, nullptr);
        wires->m_isOn = wires->m_wireframeIsOn = 1;
    });
    struct Case {
        short on, automatic;
        Pt3D centre;
        double size;
    };
    const double half = std::sqrt(10.0 * 10 + 6 * 6 + 1) / 2;
    const Case cases[] = {{1, 1, Pt3D(0, -3, 0.5), half * 1.5 + 1},
                          {1, 0, Pt3D(1, 2, 3), 4},
                          {0, 1, Pt3D(0, 0, 0), 0}};
    for (const Case& c : cases) {
        Step([&] {
            kvoLwEnvMap* map = RENU_GetLwEnvMap(1);
            ASSERT_NE(map, nullptr);
            map->m_isOn = c.on;
            map->m_type = kvoLwEnvMap::FIXED_CROSS;
            map->m_images[0] = image;
            map->m_auto = c.automatic;
            map->m_centre = Pt3D(1, 2, 3);
            map->m_size = 4;
            engine.renders.clear();
            menuBar->Action(139u * 256 + 1);
        });
        Step([&] {
            SCOPED_TRACE("on " + std::to_string(c.on) + " auto " + std::to_string(c.automatic));
            ASSERT_EQ(engine.renders.size(), 1u);
            const LiEnvironment& env = engine.renders[0].environment;
            if (!c.on) {
                EXPECT_EQ(env.kind, LiEnvironment::kNone);
                EXPECT_EQ(engine.renders[0].text.find("box {"), std::string::npos);
                return;
            }
            EXPECT_EQ(env.kind, LiEnvironment::kCross);
            EXPECT_TRUE(env.fixed);
            EXPECT_NEAR(env.centre.x, c.centre.x, 1e-4);
            EXPECT_NEAR(env.centre.y, c.centre.y, 1e-4);
            EXPECT_NEAR(env.centre.z, c.centre.z, 1e-4);
            EXPECT_NEAR(env.size, c.size, 1e-4);
            // The box's corners in the scene text, to the writer's precision.
            const std::string& text = engine.renders[0].text;
            const size_t at = text.find("box { <");
            ASSERT_NE(at, std::string::npos) << text;
            double lo[3] = {}, hi[3] = {};
            ASSERT_EQ(std::sscanf(text.c_str() + at, "box { <%lf,%lf,%lf>, <%lf,%lf,%lf>", &lo[0],
                                  &lo[1], &lo[2], &hi[0], &hi[1], &hi[2]),
                      6);
            const double centre[3] = {c.centre.x, c.centre.y, c.centre.z};
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(lo[k], centre[k] - c.size, 1e-3) << k;
                EXPECT_NEAR(hi[k], centre[k] + c.size, 1e-3) << k;
            }
            // The drawing's map is left where it was.
            const kvoLwEnvMap* map = RENU_GetLwEnvMap(0);
            EXPECT_NEAR(map->m_size, 4, 1e-12);
        });
    }
    EXPECT_EQ(Run(), 0);
}

// A drawing view set to render takes the drawing's fog and environment map as the window's
// render does, the map placed round what the view shows.
TEST_F(RecordedRenderApp, ARenderedDrawingViewHasTheDrawingsFogAndEnvironment) {
    // In the user's textures folder: the render reads textures from there and nowhere else.
    const std::string image = root + "user/PhotoRender/Textures/cross.png";
    std::filesystem::create_directories(root + "user/PhotoRender/Textures");
    const uint32_t argb[4] = {0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u};
    ASSERT_TRUE(SYS_WritePNG(image.c_str(), argb, 2, 2));
    Sheet sheet;
    Step([&] {
        sheet = SheetWithARenderedView();
        ASSERT_NE(sheet.view, nullptr);
        RENU_SetForeground(new kvoShaderFGround("fog"), 0);
        kvoLwEnvMap* map = RENU_GetLwEnvMap(1);
        ASSERT_NE(map, nullptr);
        map->m_isOn = 1;
        map->m_type = kvoLwEnvMap::FIXED_CROSS;
        map->m_images[0] = image;
        map->m_auto = 1;
        engine.renders.clear();
        sheet.view->Data().imageValid = 0;
        ASSERT_EQ(sheet.view->RenderImage(), 1);
    });
    Step([&] {
        ASSERT_EQ(engine.renders.size(), 1u);
        const RecordedRender& r = engine.renders[0];
        EXPECT_EQ(r.foreground, "fog");
        EXPECT_NE(r.text.find("fog {"), std::string::npos);
        EXPECT_EQ(r.environment.kind, LiEnvironment::kCross);
        // The block of 4 x 2 x 1 round the origin, and the origin: its own extents.
        EXPECT_NEAR(r.environment.centre.x, 0, 1e-3);
        EXPECT_NEAR(r.environment.centre.y, 0, 1e-3);
        EXPECT_NEAR(r.environment.centre.z, 0, 1e-3);
        EXPECT_NEAR(r.environment.size, std::sqrt(4.0 * 4 + 2 * 2 + 1) / 2 * 1.5 + 1, 1e-3);
        EXPECT_NE(r.text.find("box { <"), std::string::npos);
        // The drawing's light, not the render's default ones.
        ASSERT_FALSE(r.lights.empty());
        EXPECT_EQ(r.lights[0].first, "distant");
        EXPECT_NEAR(r.lights[0].second, 1.0, 1e-6);
    });
    EXPECT_EQ(Run(), 0);
}

// The frames a movie file holds.
int MovieFrames(const std::string& movie) {
    AVFormatContext* f = nullptr;
    if (avformat_open_input(&f, movie.c_str(), nullptr, nullptr) != 0) return -1;
    int frames = 0;
    if (avformat_find_stream_info(f, nullptr) >= 0) {
        AVPacket* packet = av_packet_alloc();
        while (av_read_frame(f, packet) >= 0) {
            frames += packet->stream_index == 0;
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
    }
    avformat_close_input(&f);
    return frames;
}

// Escape pressed while the third of ten frames renders ends the movie after that frame.
TEST_F(RecordedRenderApp, EscapeDuringAFrameEndsTheMovieAfterIt) {
    const std::string movie = root + "docs/walk.mov";
    engine.during = [this](size_t render) {
        if (render == 3) script.PostKeyDown(27, 0, 0);
    };
    Scene();
    Step([&] {
        SYS_FileDialogResponder().saveFile = [&](short, FileNameSpec* f) {
            *f = FileNameSpec(movie.c_str());
            return short(1);
        };
        QTMOV_CompressionResponder() = [](SysMovieSettings&) { return short(1); };
        REN2_SetMovieDialog([](REN2_MovieSettings& s) -> short {
            s.frames = 9; // a point at the start and one a step: ten frames
            s.width = 32, s.height = 24;
            return 1;
        });
        menuBar->Action(139u * 256 + 5);
    });
    Step([&] {
        short x = 0, y = 0;
        curDrawView->ModToWin(Pt3D(0, -6, 1), &x, &y);
        ClickLocal(x, y);
    });
    EXPECT_EQ(Run(), 0);
    REN2_SetMovieDialog(nullptr);
    QTMOV_CompressionResponder() = nullptr;
    SYS_FileDialogResponder() = {};
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
    EXPECT_EQ(engine.renders.size(), 3u);
    EXPECT_EQ(MovieFrames(movie), 3);
}

// Escape during a frame that never ends: the first asks the movie to end after that frame, the
// second stops the frame itself; the movie keeps the frames before it.
TEST_F(RecordedRenderApp, ASecondEscapeStopsAMovieFrameThatNeverEnds) {
    const std::string movie = root + "docs/hang.mov";
    engine.hangs = 3;
    engine.hanging = [this](int ask) {
        if (ask == 2 || ask == 6) script.PostKeyDown(27, 0, 0);
        return true;
    };
    Scene();
    Step([&] {
        SYS_FileDialogResponder().saveFile = [&](short, FileNameSpec* f) {
            *f = FileNameSpec(movie.c_str());
            return short(1);
        };
        QTMOV_CompressionResponder() = [](SysMovieSettings&) { return short(1); };
        REN2_SetMovieDialog([](REN2_MovieSettings& s) -> short {
            s.frames = 9;
            s.width = 32, s.height = 24;
            return 1;
        });
        menuBar->Action(139u * 256 + 5);
    });
    Step([&] {
        short x = 0, y = 0;
        curDrawView->ModToWin(Pt3D(0, -6, 1), &x, &y);
        ClickLocal(x, y);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Run(), 0);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    REN2_SetMovieDialog(nullptr);
    QTMOV_CompressionResponder() = nullptr;
    SYS_FileDialogResponder() = {};
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
    EXPECT_EQ(engine.renders.size(), 3u);
    EXPECT_EQ(MovieFrames(movie), 2) << "the stopped frame is not in the movie";
    EXPECT_LT(took.count(), 4) << "the frame was stopped, not waited for";
}

// A render reads textures from every copy of the textures folder, the user's first, and from
// the drawing's own folder once the drawing has a file; an untitled drawing has none.
TEST_F(RecordedRenderApp, ARenderReadsTexturesFromTheTexturesFoldersAndTheDrawingsOwn) {
    Scene();
    Step([] { menuBar->Action(139u * 256 + 1); });
    Step([this] {
        ASSERT_EQ(engine.renders.size(), 1u);
        const LiRenderJob& job = engine.renders[0].job;
        EXPECT_EQ(job.drawingFolder, "");
        ASSERT_FALSE(job.textureFolders.empty());
        EXPECT_EQ(job.textureFolders[0].rfind(root + "user/", 0), 0u) << job.textureFolders[0];
        for (const char* base : {"user/", "all/", "install/"})
            EXPECT_NE(std::find(job.textureFolders.begin(), job.textureFolders.end(),
                                root + base + "PhotoRender/Textures/"),
                      job.textureFolders.end())
                << base;
        kvoDrawWindowClass* w = WINDOW_CurDrawWindow();
        ASSERT_NE(w, nullptr);
        w->file = FileNameSpec((root + "docs/walk.vq3").c_str());
        w->file.untitled = 0;
        menuBar->Action(139u * 256 + 1);
    });
    Step([this] {
        ASSERT_EQ(engine.renders.size(), 2u);
        EXPECT_EQ(engine.renders[1].job.drawingFolder, root + "docs/");
        WINDOW_MakeUntitled(WINDOW_CurDrawWindow());
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
