// View > Photo Render in the running application: Render paints the ray-traced image of the
// active view into its window (the cube where the view puts it, lit from the light's side);
// Escape ends it with the window as it was; without the renderer, or when it fails, one alert
// says so and nothing changes; Render to File writes a PNG beside its target and renames it.
#include "app/tests/running_app.h"
#include "foundation/logging/testing/logcapture.h"

#include "app/photorenderuio.h"
#include "app/tests/decal_spot.h"

#include "foundation/inicache/iniutils.h"
#include "model/filemgr/initable.h"
#include "model/filemgr/native_save.h"

#include "display/views/docwindow.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_primitives.h"
#include "foundation/kernel/kernapi.h"
#include "foundation/ui/prompt.h"
#include "interaction/dialogs/renfiledlg.h"
#include "interaction/selection/entsel.h"
#include "model/annotations/pict.h"
#include "model/curves/ellipse.h"
#include "model/curves/line.h"
#include "model/drafting/auxview.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_projectpt.h"
#include "model/render/engine/li.h"
#include "model/render/engine/povscene.h"
#include "model/render/itempreview.h"
#include "model/render/kvorenderdecal.h"
#include "model/render/kvorendermaterial.h"
#include "model/render/kvorenderprops.h"
#include "model/render/kvoshader.h"
#include "model/render/lwenvmap.h"
#include "model/render/modelrenderprops.h"
#include "model/render/renderimage.h"
#include "model/render/renderlibrary.h"
#include "model/render/renderutils.h"
#include "model/render/renderworld.h"
#include "model/render/sunlight.h"
#include "model/render/wireframeprops.h"
#include "model/solids/primitives.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/solids/solidsubtypes.h"
#include "model/views/light.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_images.h"
#include "platform/system/sys_movie.h"
#include "platform/system/sys_screenshot.h"
#include "platform/ui/menubar.h"
#include "platform/views/renderoptions.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <set>
#include <sstream>

namespace {

constexpr unsigned kRenderCommand = 139u * 256 + 1, kRenderToFileCommand = 139u * 256 + 3;

const char* const kNoRenderer =
    "No photo-realistic renderer is installed (POV-Ray). Materials, decals and render settings "
    "are kept with the drawing; nothing was rendered.";

// A cube of side 2 at the origin, one quadrilateral a face.
SolidClass* Cube() {
    auto* s = new SolidClass;
    const float n[6][3] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    const float c[6][4][3] = {
        {{0, 0, 2}, {2, 0, 2}, {2, 2, 2}, {0, 2, 2}}, {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}},
        {{2, 0, 0}, {2, 2, 0}, {2, 2, 2}, {2, 0, 2}}, {{0, 0, 0}, {0, 0, 2}, {0, 2, 2}, {0, 2, 0}},
        {{0, 2, 0}, {0, 2, 2}, {2, 2, 2}, {2, 2, 0}}, {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}},
    };
    for (int i = 0; i < 6; ++i) {
        s->data.Facets.Prepare(i + 1, 4, 1, 4, false);
        for (const auto& p : c[i]) {
            s->data.Facets.AddVertex(i + 1, p[0], p[1], p[2]);
            s->data.Facets.AddNormal(i + 1, n[i][0], n[i][1], n[i][2]);
        }
        const int32_t v[4] = {0, 1, 2, 3};
        s->data.Facets.AddFacet(i + 1, v, v);
    }
    Pt3D corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = Pt3D((i & 1) * 2, (i & 2), (i & 4) / 2);
    s->AssignPts(corners, 8);
    s->Color(RGB8(60, 130, 210));
    return s;
}

// The light comes from +x, a little from -y and above.
const Pt3D kLightFrom(10, -3, 5);

double Dot(const Pt3D& a, const Pt3D& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

int Grey(uint32_t p) {
    return (int(p & 255) + int((p >> 8) & 255) + int((p >> 16) & 255)) / 3;
}

long RenderProps() {
    long n = 0;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
        n += el->Data() && el->Data()->m_flags.type == 34;
    return n;
}

class PhotoRenderApp : public RunningApp {
protected:
    void SetUp() override {
        RunningApp::SetUp();
        unsetenv("QM_POVRAY");
        RenderOptions = RenderClass{};
    }
    void TearDown() override {
        unsetenv("QM_POVRAY");
        RunningApp::TearDown();
    }
    // The cube under one distant light in the isometric view, the drawing saved as unchanged.
    void Scene() {
        Step([] {
            thelist->Insert(Cube());
            auto* light = new LightClass(kLightDistant, kLightFrom,
                                         Pt3D(-kLightFrom.x, -kLightFrom.y, -kLightFrom.z), 1.0);
            thelist->Insert(light);
            VIEW_SetCurview(1, 7, nullptr);
            curDrawView->UpdateExtents(Pt3D(-4, -3, -10), Pt3D(4, 5, 10));
            WINDOW_SetFileChanged(0);
        });
    }
    // The solid `make` gives, with a red material on the face it names, under one distant
    // light, rendered through the menu: the top (2 up, over (1, 1)) in red, the side facing -y in
    // the solid's own blue, the drawing still unchanged.
    void ExpectTheFaceRedAndTheRestBlue(std::function<EntData*(long& face)> make) {
        Step([make] {
            long face = -1;
            EntData* solid = make(face);
            thelist->Insert(solid);
            auto* red =
                new kvoRenderMaterial(QM_APP_DATA "PhotoRender/Materials/PlasticOpaqueRough.pwm");
            red->SetWholeEntity(0);
            red->SetUseEntityColor(0);
            ASSERT_EQ(red->SetColor(RGB8(255, 0, 0), 1), 1);
            auto* props = new kvoRenderProps(red, face);
            thelist->Insert(props);
            LINK_AddPCLink(solid, props, LINK_RENDER_PROPS, 0, LINK_CLASS_NORMAL);
            thelist->Insert(new LightClass(kLightDistant, kLightFrom,
                                           Pt3D(-kLightFrom.x, -kLightFrom.y, -kLightFrom.z), 1.0));
            VIEW_SetCurview(1, 7, nullptr);
            curDrawView->UpdateExtents(Pt3D(-4, -3, -10), Pt3D(4, 5, 10));
            WINDOW_SetFileChanged(0);
            menuBar->Action(kRenderCommand);
        });
        Step([this] {
            EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
            const auto at = ShownAt();
            ASSERT_TRUE(at);
            const uint32_t top = at(Pt3D(1, 1, 2)), side = at(Pt3D(1, 0, 1));
            EXPECT_GT(int((top >> 16) & 255), 2 * int(top & 255) + 20) << "the top is red";
            EXPECT_LT(int((top >> 8) & 255), 40);
            EXPECT_GT(int(side & 255), int((side >> 16) & 255)) << "a side keeps its blue";
            EXPECT_EQ(WINDOW_fileChangedState, 0);
        });
        EXPECT_EQ(Run(), 0);
    }
    // What the window shows at a model point through the current view, read from the screen
    // once; no reader when it shows nothing.
    std::function<uint32_t(const Pt3D&)> ShownAt() {
        int w = 0, h = 0;
        std::vector<uint32_t> pixels = WindowShot(&w, &h);
        if (pixels.empty()) return {};
        return [pixels = std::move(pixels), w, h](const Pt3D& p) -> uint32_t {
            short x = 0, y = 0;
            curDrawView->ModToWin(p, &x, &y);
            return x >= 0 && y >= 0 && x < w && y < h ? pixels[size_t(y) * size_t(w) + size_t(x)]
                                                      : 0;
        };
    }
    // What the render folder holds (the renderer's work folders go with each render).
    size_t RenderLeftovers() const {
        const std::filesystem::path folder = root + "run/quillmark";
        size_t n = 0;
        if (std::filesystem::exists(folder))
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                n += entry.path().filename().string().rfind("render-", 0) == 0;
        return n;
    }
    std::string Script(const std::string& body) {
        const std::string path = root + "fake-renderer";
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }
};

// Parallel and in perspective.
class RenderPlacement : public PhotoRenderApp, public ::testing::WithParamInterface<short> {};

TEST_P(RenderPlacement, RenderPaintsTheLitCubeWhereTheViewPutsIt) {
    Scene();
    Step([] {
        if (GetParam()) {
            curDrawView->FocalLength(25);
            VIEW_SetPerspective(1);
        }
        ASSERT_NE(menuBar, nullptr);
        menuBar->Action(kRenderCommand);
    });
    Step([this] {
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = WindowShot(&w, &h);
        ASSERT_FALSE(pixels.empty());
        auto at = [&](const Pt3D& p) {
            short x = 0, y = 0;
            curDrawView->ModToWin(p, &x, &y);
            return pixels[size_t(y) * size_t(w) + size_t(x)];
        };
        // The background is the render's: black over the drawing area, the cube not.
        const ViewClass& v = *curDrawView;
        long black = 0, all = 0;
        for (int y = v.SMinY; y <= v.SMaxY && y < h; ++y)
            for (int x = v.SMinX; x <= v.SMaxX && x < w; ++x, ++all)
                black += (pixels[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF) == 0;
        EXPECT_GT(black, all / 2) << "the rendered image covers the drawing area";
        // The cube's pixels fill the box of its corners' window positions (the palettes over
        // the window lie farther out).
        double clo[2] = {1e9, 1e9}, chi[2] = {-1e9, -1e9};
        for (int i = 0; i < 8; ++i) {
            double wx = 0, wy = 0;
            curDrawView->ModToWin((i & 1) * 2.0, (i & 2) ? 2.0 : 0.0, (i & 4) ? 2.0 : 0.0, &wx,
                                  &wy);
            clo[0] = std::min(clo[0], wx), clo[1] = std::min(clo[1], wy);
            chi[0] = std::max(chi[0], wx), chi[1] = std::max(chi[1], wy);
        }
        int lo[2] = {w, h}, hi[2] = {-1, -1};
        for (int y = std::max(0, int(clo[1]) - 20); y < std::min(h, int(chi[1]) + 20); ++y)
            for (int x = std::max(0, int(clo[0]) - 20); x < std::min(w, int(chi[0]) + 20); ++x) {
                if ((pixels[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF) == 0) continue;
                lo[0] = std::min(lo[0], x), lo[1] = std::min(lo[1], y);
                hi[0] = std::max(hi[0], x), hi[1] = std::max(hi[1], y);
            }
        for (int k = 0; k < 2; ++k) {
            EXPECT_NEAR(lo[k], clo[k], 2.5) << "axis " << k;
            EXPECT_NEAR(hi[k], chi[k], 2.5) << "axis " << k;
        }
        // Of the faces the view shows, the one turned most to the light is the brightest and
        // the one turned least the darkest.
        struct Face {
            Pt3D centre, normal;
        } faces[] = {{{2, 1, 1}, {1, 0, 0}},  {{0, 1, 1}, {-1, 0, 0}}, {{1, 2, 1}, {0, 1, 0}},
                     {{1, 0, 1}, {0, -1, 0}}, {{1, 1, 2}, {0, 0, 1}},  {{1, 1, 0}, {0, 0, -1}}};
        const double len = kLightFrom.length();
        double best = -2, worst = 2;
        int bright = -1, dark = -1;
        for (const Face& f : faces) {
            if (Dot(f.normal, v.viewNorm) >= 0) continue; // turned away from the eye
            const double lit = Dot(f.normal, kLightFrom) / len;
            const int g = Grey(at(f.centre));
            if (lit > best) best = lit, bright = g;
            if (lit < worst) worst = lit, dark = g;
        }
        EXPECT_GT(best, worst);
        EXPECT_GT(bright, dark + 20) << "the lit side is brighter";
        EXPECT_GT(dark, 0) << "the drawing's ambient light reaches the far side";
        EXPECT_EQ(promptState.text.rfind("Pass: 1/1...100.00%  Elapsed: 00:00:0", 0), 0u)
            << promptState.text;
        EXPECT_NE(promptState.text.find("  Remaining: 00:00:00"), std::string::npos)
            << promptState.text;
        EXPECT_EQ(WINDOW_fileChangedState, 0) << "a render changes nothing in the drawing";

        EXPECT_EQ(RenderProps(), 0) << "no material was attached";
        EXPECT_EQ(RenderLeftovers(), 0u);
    });
    EXPECT_EQ(Run(), 0);
}

INSTANTIATE_TEST_SUITE_P(Views, RenderPlacement, ::testing::Values(short(0), short(1)));

// The ambient light of a render is the render settings' own, whatever the drawing's ambient
// light entity holds: the face the distant light does not reach is dark with the settings'
// ambient intensity at 0 and bright at 1.
TEST_F(PhotoRenderApp, TheRenderSettingsAmbientLightLightsTheFarSide) {
    struct Case {
        double settings, entity;
        bool bright;
    } const cases[] = {{0.0, 1.0, false}, {1.0, 0.0, true}};
    int grey[2] = {-1, -1};
    for (size_t i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.settings);
        Step([&] {
            thelist->FreeList(1);
            auto* ambient = new LightClass(kLightAmbient, c.entity);
            thelist->Insert(ambient);
            ASSERT_NE(REN2_pRenderWorld, nullptr);
            REN2_pRenderWorld->_PhotoProps->use_ambient_light = 1;
            REN2_pRenderWorld->_AmbientLightIntensity = c.settings;
            REN2_pRenderWorld->_AmbientLightColor = RGB8(255, 255, 255);
        });
        Scene();
        Step([] { menuBar->Action(kRenderCommand); });
        Step([&] {
            EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
            const auto at = ShownAt();
            ASSERT_TRUE(at);
            // The face the eye sees that is turned least to the light.
            const Pt3D faces[6][2] = {{{2, 1, 1}, {1, 0, 0}}, {{0, 1, 1}, {-1, 0, 0}},
                                      {{1, 2, 1}, {0, 1, 0}}, {{1, 0, 1}, {0, -1, 0}},
                                      {{1, 1, 2}, {0, 0, 1}}, {{1, 1, 0}, {0, 0, -1}}};
            double worst = 2;
            for (const auto& f : faces) {
                if (Dot(f[1], curDrawView->viewNorm) >= 0) continue;
                const double lit = Dot(f[1], kLightFrom) / kLightFrom.length();
                if (lit < worst) worst = lit, grey[i] = Grey(at(f[0]));
            }
        });
        EXPECT_EQ(Run(), 0);
    }
    EXPECT_GT(grey[1], grey[0] + 40) << grey[0] << " " << grey[1];
}

// An object without a material renders in the colour the shaded view shows it in, lit by the
// render's lights: a block drawn with the black pen in the shaded view's grey, a red one in its
// red, each face turned to the light brighter than one turned away.
TEST_F(PhotoRenderApp, ABlockWithoutAMaterialRendersInTheColourTheShadedViewShows) {
    struct Case {
        const char* what;
        RGB8 pen;
        bool grey; // else red
    } cases[] = {{"black", RGB8(0, 0, 0), true}, {"red", RGB8(220, 30, 30), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Step([&] {
            auto* block = new BlockClass(Pt3D(1, 1, 0), 2, 2, 2);
            block->Color(c.pen);
            thelist->Insert(block);
            VIEW_SetCurview(1, 7, nullptr);
            curDrawView->UpdateExtents(Pt3D(-4, -3, -10), Pt3D(4, 5, 10));
            WINDOW_SetFileChanged(0);
            menuBar->Action(kRenderCommand);
        });
        Step([&] {
            EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
            const auto at = ShownAt();
            ASSERT_TRUE(at);
            int brightest = 0, darkest = 255;
            // The top, and the sides facing +x and -y that the isometric view shows.
            for (const Pt3D& p : {Pt3D(1, 1, 2), Pt3D(2, 1, 1), Pt3D(1, 0, 1)}) {
                SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y) + "," +
                             std::to_string(p.z));
                const uint32_t px = at(p);
                const int r = int((px >> 16) & 255), g = int((px >> 8) & 255), b = int(px & 255);
                if (c.grey) {
                    EXPECT_LE(std::max({r, g, b}) - std::min({r, g, b}), 2) << "grey";
                } else {
                    EXPECT_GT(r, 3 * std::max(g, b)) << "red";
                }
                EXPECT_GT(r, 30) << "lit, not near black";
                brightest = std::max(brightest, r);
                darkest = std::min(darkest, r);
            }
            EXPECT_GT(brightest, darkest + 20) << "the faces take the light differently";
            EXPECT_EQ(RenderProps(), 0) << "no material was attached";
            EXPECT_EQ(WINDOW_fileChangedState, 0);
        });
        EXPECT_EQ(Run(), 0);
    }
}

// The journeys' drawing of two plain blocks without materials, a red one and one in the black
// pen, in the binary form (QM_UPDATE_GOLDEN writes it anew): the kept file opens with them.
TEST_F(PhotoRenderApp, TheJourneysPlainBlocksDrawingOpensWithTheirColours) {
    const std::string kept = std::string(QM_JOURNEY_DATA) + "/plainblocks.vq3";
    if (std::getenv("QM_UPDATE_GOLDEN")) {
        Step([kept] {
            for (const auto& [x, pen] :
                 {std::pair{-2.5, RGB8(220, 30, 30)}, std::pair{2.5, RGB8(0, 0, 0)}}) {
                auto* block = new BlockClass(Pt3D(x, 0, 0), 3, 3, 3);
                block->Color(pen);
                thelist->Insert(block);
            }
            ASSERT_EQ(NATIVE_SaveDrawing(kept.c_str(), 2, 0), 1);
            WINDOW_SetFileChanged(0);
        });
        ASSERT_EQ(Run(), 0);
        script.steps.clear();
    }
    Step([] {
        std::vector<RGB8> pens;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data() && el->Data()->m_flags.type == ENT_SOLID && el->Data()->m_flags.shown)
                pens.push_back(el->Data()->Color());
        EXPECT_EQ(pens, (std::vector<RGB8>{RGB8(220, 30, 30), RGB8(0, 0, 0)}));
        EXPECT_EQ(RenderProps(), 0) << "no materials";
    });
    EXPECT_EQ(Run({kept}), 0);
}

// Display Last Image is there only after a render into the window, and paints that image again
// after a redraw took it away.
TEST_F(PhotoRenderApp, DisplayLastImagePaintsTheRenderAgainAfterARedraw) {
    constexpr unsigned kLastImage = 139u * 256 + 11;
    Scene();
    std::vector<uint32_t> rendered;
    Step([] {
        EXPECT_EQ(menuBar->Menu()->FindItem(kLastImage)->IsEnabled(), 0);
        menuBar->Action(kRenderCommand);
    });
    Step([&] {
        EXPECT_EQ(menuBar->Menu()->FindItem(kLastImage)->IsEnabled(), 1);
        int w = 0, h = 0;
        rendered = WindowShot(&w, &h);
    });
    CommandKey('r');
    Step([&] {
        int w = 0, h = 0;
        EXPECT_NE(WindowShot(&w, &h), rendered) << "the redraw painted the drawing";
        menuBar->Action(kLastImage);
    });
    Step([&] {
        int w = 0, h = 0;
        EXPECT_EQ(WindowShot(&w, &h), rendered);
    });
    EXPECT_EQ(Run(), 0);
}

// View > Render in a photo-render mode renders the view; without the renderer the view is
// shaded instead and one alert says why, as the other render commands do. A redraw in a photo
// mode without the renderer says it in the prompt bar only.
TEST_F(PhotoRenderApp, ThePhotoRenderModesRenderOrShadeTheView) {
    for (bool installed : {true, false}) {
        SCOPED_TRACE(installed ? "with the renderer" : "without it");
        if (!installed) setenv("QM_POVRAY", (root + "missing/povray").c_str(), 1);
        boxes.clear();
        Scene();
        Step([] { RenderOptions.nowMode = 23; });
        CommandKey('t');
        Step([this, installed] {
            if (installed) {
                EXPECT_TRUE(boxes.empty());
            } else {
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_EQ(boxes[0].title, "Render");
                EXPECT_EQ(boxes[0].text, kNoRenderer);
                boxes.clear();
            }
            int w = 0, h = 0;
            const std::vector<uint32_t> pixels = WindowShot(&w, &h);
            long black = 0, blue = 0;
            for (uint32_t p : pixels) {
                black += (p & 0xFFFFFF) == 0;
                blue += (p & 255) > 100 && ((p >> 16) & 255) < 100;
            }
            if (installed) {
                EXPECT_GT(black, long(pixels.size()) / 2) << "the rendered image";
            } else {
                EXPECT_EQ(RenderOptions.renderMode, 5);
                EXPECT_GT(blue, 2000) << "the cube is shaded";
                // The view at rest in the mode, drawn again.
                RenderOptions.staticMode = 23;
                curDrawView->Repaint(RenderOptions.staticMode, 1, 1, nullptr);
                EXPECT_TRUE(boxes.empty()) << "a redraw asks nothing";
                EXPECT_EQ(promptState.text, kNoRenderer);
                RenderOptions.staticMode = 1;
            }
        });
        EXPECT_EQ(Run(), 0);
    }
}

TEST_F(PhotoRenderApp, WithoutTheRendererOneAlertSaysSoAndNothingChanges) {
    setenv("QM_POVRAY", (root + "missing/povray").c_str(), 1);
    Scene();
    long before = 0;
    std::vector<uint32_t> shown;
    Step([&] {
        before = Entities();
        int w = 0, h = 0;
        shown = WindowShot(&w, &h);
        // Render, then Render to File: each its one alert, neither a file dialog.
        SYS_FileDialogResponder().saveFile = [](short, FileNameSpec*) {
            ADD_FAILURE() << "no file is asked for";
            return short(0);
        };
        menuBar->Action(kRenderCommand);
        menuBar->Action(kRenderToFileCommand);
    });
    Step([&] {
        ASSERT_EQ(boxes.size(), 2u);
        for (const AnsweredBox& box : boxes) {
            EXPECT_EQ(box.title, "Render");
            EXPECT_EQ(box.text, kNoRenderer);
        }
        EXPECT_EQ(Entities(), before);
        EXPECT_EQ(RenderProps(), 0);
        EXPECT_EQ(WINDOW_fileChangedState, 0);
        int w = 0, h = 0;
        EXPECT_EQ(WindowShot(&w, &h), shown) << "the window is as it was";
    });
    EXPECT_EQ(Run(), 0);
}

// The render read at points: the decal's red at the first, the solid's blue at the others.
void ExpectTheDecalRedAndTheSolidBlue(const std::function<uint32_t(const Pt3D&)>& at,
                                      std::initializer_list<Pt3D> decal,
                                      std::initializer_list<Pt3D> solid) {
    auto red = [](uint32_t p) { return int((p >> 16) & 255); };
    auto blue = [](uint32_t p) { return int(p & 255); };
    for (const Pt3D& p : decal)
        EXPECT_GT(red(at(p)), blue(at(p)) + 60) << p.x << "," << p.y << "," << p.z << ": the decal";
    for (const Pt3D& p : solid)
        EXPECT_GT(blue(at(p)), red(at(p)) + 30) << p.x << "," << p.y << "," << p.z << ": the solid";
}

// A decal on the cube's top face renders as its red rectangle over the cube's blue, the rest of
// the face blue; the drawing stays unchanged.
TEST_F(PhotoRenderApp, ADecalShowsOnItsFaceInTheRender) {
    Scene();
    Step([] {
        SolidClass* cube = nullptr;
        for (EntListElement* el = thelist->GetFirst(); el && !cube; el = el->Next())
            cube = dynamic_cast<SolidClass*>(el->Data());
        ASSERT_NE(cube, nullptr);
        // As the decal tool makes one: a colour logo, no mask or crop set.
        auto* decal = new kvoRenderDecal;
        ASSERT_TRUE(decal->SetLogoAsColor(RGB8(255, 0, 0)));
        decal->SetWidth(1);
        decal->SetHeight(1);
        decal->EditData().faceId = 1;
        ASSERT_EQ(LINK_AddPCLink(cube, decal, LINK_RENDER_DECAL, 0, LINK_CLASS_NORMAL), 1);
        thelist->Insert(decal);
        ASSERT_EQ(decal->Regen(Pt3D(1, 1, 2), Pt3D(0, 0, 1), 0, 0, 1), 1);
        WINDOW_SetFileChanged(0);
        menuBar->Action(kRenderCommand);
    });
    Step([this] {
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
        const auto at = ShownAt();
        ASSERT_TRUE(at);
        ExpectTheDecalRedAndTheSolidBlue(at, {Pt3D(1, 1, 2), Pt3D(0.7, 1.3, 2), Pt3D(1.3, 0.7, 2)},
                                         {Pt3D(1.8, 1.8, 2), Pt3D(0.2, 0.2, 2), Pt3D(2, 1, 1)});
        EXPECT_EQ(WINDOW_fileChangedState, 0);
    });
    EXPECT_EQ(Run(), 0);
}

// A blue cube from 0 to 2 on each axis (its base centred under (1, 1)) under a distant light,
// seen from the top with the view's extents about it.
BlockClass* BlueBlockUnderALight() {
    auto* block = new BlockClass(Pt3D(1, 1, 0), 2, 2, 2);
    block->Color(RGB8(60, 130, 210));
    thelist->Insert(block);
    thelist->Insert(new LightClass(kLightDistant, kLightFrom,
                                   Pt3D(-kLightFrom.x, -kLightFrom.y, -kLightFrom.z), 1.0));
    VIEW_SetCurview(1, 7, nullptr);
    curDrawView->UpdateExtents(Pt3D(-4, -3, -10), Pt3D(4, 5, 10));
    return block;
}

// A decal whose texture space is "uv" lies over its face's own parameters: on a block's top it
// shows centred on its place, its size, and on no other face.
TEST_F(PhotoRenderApp, ADecalInUvSpaceShowsOnItsFaceInTheRender) {
    Step([] {
        BlockClass* block = BlueBlockUnderALight();
        FaceSpot spot;
        ASSERT_TRUE(SpotBelow(block, 1, 1, spot));
        kvoRenderDecal* decal = RedUvDecalAt(block, spot, 0.8);
        ASSERT_NE(decal, nullptr);
        ASSERT_EQ(decal->GetWrapMode(), DECAL_WRAP_SHADER);
        WINDOW_SetFileChanged(0);
        menuBar->Action(kRenderCommand);
    });
    Step([this] {
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
        const auto at = ShownAt();
        ASSERT_TRUE(at);
        ExpectTheDecalRedAndTheSolidBlue(
            at, {Pt3D(1, 1, 2), Pt3D(1.3, 1.3, 2), Pt3D(0.7, 1.3, 2), Pt3D(1.3, 0.7, 2)},
            {Pt3D(1.55, 1, 2), Pt3D(1, 0.45, 2), Pt3D(0.2, 0.2, 2), Pt3D(2, 1, 1), Pt3D(1, 0, 1),
             Pt3D(2, 0.5, 1.5)});
        EXPECT_EQ(WINDOW_fileChangedState, 0);
    });
    EXPECT_EQ(Run(), 0);
}

// A decal whose picture lies outside the texture folders and the drawing's folder: the render
// goes on without it and one alert names the picture, where before only the message log did.
TEST_F(PhotoRenderApp, ARenderThatLeavesOutATextureItMayNotReadSaysSo) {
    if (std::system("command -v povray >/dev/null 2>&1") != 0) GTEST_SKIP() << "no renderer";
    const std::string outside = root + "elsewhere/secret.png";
    std::filesystem::create_directories(root + "elsewhere");
    const std::vector<uint32_t> red(16 * 16, 0xFFFF0000u);
    ASSERT_TRUE(SYS_WritePNG(outside.c_str(), red.data(), 16, 16));
    kvoRenderDecal* decal = nullptr;
    Step([&] {
        BlockClass* block = BlueBlockUnderALight();
        FaceSpot spot;
        ASSERT_TRUE(SpotBelow(block, 1, 1, spot));
        decal = DecalAt(block, spot, 0.8, 0.8);
        ASSERT_NE(decal, nullptr);
        ASSERT_TRUE(decal->SetLogoAsImage(outside.c_str()));
        ASSERT_EQ(decal->Regen(spot.hit[0], spot.normal, 0, 0, 1), 1);
        menuBar->Action(kRenderCommand);
    });
    Step([&] {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "Render");
        EXPECT_NE(boxes[0].text.find("\"" + outside + "\""), std::string::npos) << boxes[0].text;
        EXPECT_NE(boxes[0].text.find("left out of the render"), std::string::npos);
        // The render itself is shown, the block in its blue.
        const auto at = ShownAt();
        ASSERT_TRUE(at);
        ExpectTheDecalRedAndTheSolidBlue(at, {}, {Pt3D(0.2, 0.2, 2), Pt3D(2, 1, 1)});
        boxes.clear();
        // A render that leaves nothing out says nothing.
        decal->SetLogoAsColor(RGB8(255, 0, 0));
        menuBar->Action(kRenderCommand);
    });
    Step([&] { EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text); });
    EXPECT_EQ(Run(), 0);
}

// A sphere of radius 1 about the centre, one face of quadrilaterals, orange.
SolidClass* Ball(const Pt3D& c) {
    auto* s = new SolidClass;
    constexpr int kRings = 48, kSteps = 96;
    s->data.Facets.Prepare(1, (kRings + 1) * kSteps, kRings * kSteps, (kRings + 1) * kSteps, false);
    for (int i = 0; i <= kRings; ++i)
        for (int j = 0; j < kSteps; ++j) {
            const double polar = M_PI * i / kRings, a = 2 * M_PI * j / kSteps;
            const double x = std::sin(polar) * std::cos(a), y = std::sin(polar) * std::sin(a),
                         z = std::cos(polar);
            s->data.Facets.AddVertex(1, float(c.x + x), float(c.y + y), float(c.z + z));
            s->data.Facets.AddNormal(1, float(x), float(y), float(z));
        }
    for (int i = 0; i < kRings; ++i)
        for (int j = 0; j < kSteps; ++j) {
            const int k = (j + 1) % kSteps;
            const int32_t q[4] = {i * kSteps + j, (i + 1) * kSteps + j, (i + 1) * kSteps + k,
                                  i * kSteps + k};
            s->data.Facets.AddFacet(1, q, q);
        }
    Pt3D corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = c + Pt3D(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    s->AssignPts(corners, 8);
    s->Color(RGB8(220, 140, 40));
    return s;
}

// The ball of Ball(centre) in the drawing wearing a green decal width x height on its face, not
// placed yet; null when the link is refused.
kvoRenderDecal* GreenDecalOnABall(const Pt3D& centre, double width, double height) {
    SolidClass* ball = Ball(centre);
    thelist->Insert(ball);
    auto* decal = new kvoRenderDecal;
    if (!decal->SetLogoAsColor(RGB8(0, 230, 0))) return nullptr;
    decal->SetWidth(width);
    decal->SetHeight(height);
    decal->EditData().faceId = 1;
    if (LINK_AddPCLink(ball, decal, LINK_RENDER_DECAL, 0, LINK_CLASS_NORMAL) != 1) return nullptr;
    thelist->Insert(decal);
    return decal;
}

// The point of the unit ball about `centre` above (dx, dy) from its centre.
Pt3D AboveOnTheBall(const Pt3D& centre, double dx, double dy) {
    return centre + Pt3D(dx, dy, std::sqrt(1 - dx * dx - dy * dy));
}

// The render read at points: the decal's green at the first, the ball's red at the others.
void ExpectTheDecalGreenAndTheBallRed(const std::function<uint32_t(const Pt3D&)>& at,
                                      std::initializer_list<Pt3D> decal,
                                      std::initializer_list<Pt3D> ball) {
    auto red = [](uint32_t p) { return int((p >> 16) & 255); };
    auto green = [](uint32_t p) { return int((p >> 8) & 255); };
    for (const Pt3D& p : decal)
        EXPECT_GT(green(at(p)), 2 * red(at(p)) + 25)
            << p.x << "," << p.y << "," << p.z << ": the decal";
    for (const Pt3D& p : ball)
        EXPECT_GT(red(at(p)), green(at(p)) + 30) << p.x << "," << p.y << "," << p.z << ": the ball";
}

// A decal on a ball set on the cube, wrapped about the ball by its curvatures: its green shows
// at its place and half a radian to either side of it, and not a radian away nor down the
// ball's side.
TEST_F(PhotoRenderApp, ASphericalDecalWrapsItsBallInTheRender) {
    Scene();
    const Pt3D centre(1, 1, 3);
    Step([&] {
        kvoRenderDecal* decal = GreenDecalOnABall(centre, 1.4, 1.4);
        ASSERT_NE(decal, nullptr);
        globals->m_extMin = Pt3D(-4, -3, -10);
        globals->m_extMax = Pt3D(4, 5, 10);
        ASSERT_EQ(decal->Regen(centre + Pt3D(0, 0, 1), Pt3D(0, 0, 1), 1, 1, 0), 1);
        ASSERT_EQ(decal->GetWrapMode(), DECAL_WRAP_SPHERICAL);
        WINDOW_SetFileChanged(0);
        menuBar->Action(kRenderCommand);
    });
    Step([&] {
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
        const auto at = ShownAt();
        ASSERT_TRUE(at);
        // On the ball, polar angle a from its top towards the direction (dx, dy).
        auto on = [&](double a, double dx, double dy) {
            return centre + Pt3D(std::sin(a) * dx, std::sin(a) * dy, std::cos(a));
        };
        ExpectTheDecalGreenAndTheBallRed(
            at, {on(0, 1, 0), on(0.45, 1, 0), on(0.45, -1, 0), on(0.45, 0, -1)},
            {on(1.1, 1, 0), on(1.1, 0, -1), on(1.5, 0.7, -0.7)});
        EXPECT_EQ(WINDOW_fileChangedState, 0);
    });
    EXPECT_EQ(Run(), 0);
}

// A decal wrapped by its normal, half way down the ball's side towards +x, is projected along z
// (the axis nearest its normal): its green fills the rectangle 0.6 across y and 0.3 along x
// about its place seen from above, whatever the ball's curve there.
TEST_F(PhotoRenderApp, ADecalWrappedByItsNormalIsProjectedInTheRender) {
    Scene();
    const Pt3D centre(1, 1, 3);
    Step([&] {
        kvoRenderDecal* decal = GreenDecalOnABall(centre, 0.6, 0.3);
        ASSERT_NE(decal, nullptr);
        decal->EditData().autoWrap = 0;
        ASSERT_TRUE(decal->SetWrapMode(DECAL_WRAP_NORMAL, 1));
        const Pt3D n(0.5, 0, std::sqrt(0.75));
        ASSERT_EQ(decal->Regen(centre + n, n, 0, 0, 1), 1);
        WINDOW_SetFileChanged(0);
        menuBar->Action(kRenderCommand);
    });
    Step([&] {
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
        const auto at = ShownAt();
        ASSERT_TRUE(at);
        auto top = [&](double dx, double dy) { return AboveOnTheBall(centre, dx, dy); };
        ExpectTheDecalGreenAndTheBallRed(
            at, {top(0.5, 0), top(0.5, 0.2), top(0.42, -0.2), top(0.6, 0.1)},
            {top(0.5, 0.45), top(0.25, 0), top(0.8, 0)});
        EXPECT_EQ(WINDOW_fileChangedState, 0);
    });
    EXPECT_EQ(Run(), 0);
}

// A decal whose texture space is the x plane, named as its shader, at the top of the ball: it is
// projected along x from its place, so its green is the band 0.3 across y running down the
// ball, cut to its wrap radius 0.4 along x, not the rectangle on the top.
TEST_F(PhotoRenderApp, ADecalInTheXPlaneIsProjectedAlongXInTheRender) {
    Scene();
    const Pt3D centre(1, 1, 3);
    Step([&] {
        kvoRenderDecal* decal = GreenDecalOnABall(centre, 0.6, 0.3);
        ASSERT_NE(decal, nullptr);
        ASSERT_TRUE(decal->SetWrapAsShader("x plane"));
        decal->EditData().autoWrap = 0;
        ASSERT_EQ(decal->Regen(centre + Pt3D(0, 0, 1), Pt3D(0, 0, 1), 0, 0, 0.4), 1);
        ASSERT_EQ(decal->GetWrapMode(), DECAL_WRAP_SHADER);
        WINDOW_SetFileChanged(0);
        menuBar->Action(kRenderCommand);
    });
    Step([&] {
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
        const auto at = ShownAt();
        ASSERT_TRUE(at);
        auto top = [&](double dx, double dy) { return AboveOnTheBall(centre, dx, dy); };
        ExpectTheDecalGreenAndTheBallRed(at, {top(0, 0), top(0.3, 0.08), top(0.3, -0.08)},
                                         {top(0, 0.25), top(0.55, 0), top(0.3, 0.25)});
        EXPECT_EQ(WINDOW_fileChangedState, 0);
    });
    EXPECT_EQ(Run(), 0);
}

// Two red decals on the cube's top, the right one with a dull material of its own (a fifth of
// the light diffused): rendered, each wears its own finish, the plain one the cube's.
TEST_F(PhotoRenderApp, EachDecalWearsItsOwnFinishInTheRender) {
    Scene();
    Step([] {
        SolidClass* cube = nullptr;
        for (EntListElement* el = thelist->GetFirst(); el && !cube; el = el->Next())
            cube = dynamic_cast<SolidClass*>(el->Data());
        ASSERT_NE(cube, nullptr);
        for (double x : {0.5, 1.5}) {
            auto* decal = new kvoRenderDecal;
            ASSERT_TRUE(decal->SetLogoAsColor(RGB8(255, 0, 0)));
            decal->SetWidth(0.8);
            decal->SetHeight(0.8);
            decal->EditData().faceId = 1;
            ASSERT_EQ(LINK_AddPCLink(cube, decal, LINK_RENDER_DECAL, 0, LINK_CLASS_NORMAL), 1);
            thelist->Insert(decal);
            ASSERT_EQ(decal->Regen(Pt3D(x, 1, 2), Pt3D(0, 0, 1), 0, 0, 1), 1);
            if (x < 1) continue;
            auto* dull = new kvoRenderMaterial(nullptr);
            ASSERT_TRUE(dull->EnsureEngineMaterial());
            ASSERT_TRUE(dull->SetShader(1, "plain"));
            ASSERT_TRUE(dull->SetShader(2, "matte"));
            LtValue diffuse;
            diffuse.type = LI_DFLOAT;
            diffuse.df = 0.2;
            ASSERT_EQ(LiShaderSetArg(dull->GetReflPtr(), "diffuse factor", &diffuse), 0);
            auto* props = new kvoRenderProps(dull, -1);
            ASSERT_EQ(LINK_AddPCLink(decal, props, LINK_RENDER_PROPS, 0, LINK_CLASS_NORMAL), 1);
            thelist->Insert(props);
        }
        WINDOW_SetFileChanged(0);
        menuBar->Action(kRenderCommand);
    });
    Step([this] {
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
        const auto at = ShownAt();
        ASSERT_TRUE(at);
        auto red = [](uint32_t p) { return int((p >> 16) & 255); };
        auto blue = [](uint32_t p) { return int(p & 255); };
        const uint32_t plain = at(Pt3D(0.5, 1, 2)), dull = at(Pt3D(1.5, 1, 2));
        EXPECT_GT(red(plain), 2 * blue(plain) + 40) << "the plain decal";
        EXPECT_GT(red(dull), 2 * blue(dull) + 10) << "the dull decal";
        EXPECT_GT(red(plain), red(dull) + 40) << red(plain) << " against " << red(dull);
        EXPECT_EQ(WINDOW_fileChangedState, 0);
    });
    EXPECT_EQ(Run(), 0);
}

// A picture in the drawing renders as its image on a rectangle through its corners.
TEST_F(PhotoRenderApp, APictureShowsItsImageInTheRender) {
    Scene();
    const Pt3D centre(3.5, -1.5, 0); // on the lit side of the cube, out of its shadow
    Step([&] {
        auto* picture = new PictClass(230, 200, 40);
        const Pt3D corners[4] = {centre + Pt3D(-1, -1, 0), centre + Pt3D(1, 1, 0),
                                 centre + Pt3D(-1, 1, 0), centre + Pt3D(1, -1, 0)};
        ASSERT_TRUE(picture->AssignPts(corners, 4));
        thelist->Insert(picture);
        short x = 0, y = 0;
        curDrawView->ModToWin(centre, &x, &y);
        ASSERT_GT(x, curDrawView->SMinX);
        ASSERT_LT(x, curDrawView->SMaxX);
        ASSERT_GT(y, curDrawView->SMinY);
        ASSERT_LT(y, curDrawView->SMaxY);
        WINDOW_SetFileChanged(0);
        menuBar->Action(kRenderCommand);
    });
    Step([&] {
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = WindowShot(&w, &h);
        ASSERT_FALSE(pixels.empty());
        short x = 0, y = 0;
        curDrawView->ModToWin(centre, &x, &y);
        const uint32_t p = pixels[size_t(y) * size_t(w) + size_t(x)];
        const int r = int((p >> 16) & 255), g = int((p >> 8) & 255), b = int(p & 255);
        EXPECT_GT(r, 60) << "the picture's yellow";
        EXPECT_GT(g, 50);
        EXPECT_GT(r, b + 40);
        EXPECT_GT(g, b + 30);
        EXPECT_EQ(WINDOW_fileChangedState, 0);
    });
    EXPECT_EQ(Run(), 0);
}

// A renderer that fails, and a render stopped by Escape: the window as it was, nothing left.
TEST_F(PhotoRenderApp, AFailedOrStoppedRenderLeavesTheWindowAsItWas) {
    const std::string failing = Script(
        "echo \"File 'scene.pov' line 3: Parse Error: Expected 'object'\"; echo 'Render failed'; "
        "exit 1");
    std::vector<uint32_t> shown;
    Scene();
    Step([&] {
        int w = 0, h = 0;
        shown = WindowShot(&w, &h);
        // The renderer goes away for one render: the engine started, its program fails.
        setenv("QM_POVRAY", failing.c_str(), 1);
        ASSERT_EQ(LiSystemInitialise(), 0);
        menuBar->Action(kRenderCommand);
    });
    Step([&] {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "Render");
        EXPECT_EQ(boxes[0].text,
                  "The render failed:\rFile 'scene.pov' line 3: Parse Error: Expected 'object'");
        int w = 0, h = 0;
        EXPECT_EQ(WindowShot(&w, &h), shown);
        EXPECT_EQ(RenderLeftovers(), 0u);
        // The real renderer again, and Escape waiting as the render starts.
        unsetenv("QM_POVRAY");
        ASSERT_EQ(LiSystemInitialise(), 0);
        boxes.clear();
        script.PostKeyDown(27, 0, 0);
        menuBar->Action(kRenderCommand);
    });
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        int w = 0, h = 0;
        EXPECT_EQ(WindowShot(&w, &h), shown) << "a stopped render shows nothing";
        EXPECT_EQ(RenderLeftovers(), 0u);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(PhotoRenderApp, RenderToFileReplacesTheTargetOnlyWithAWholeImage) {
    const std::string target = root + "docs/cube.png";
    std::ofstream(target) << "an older file";
    std::string chosen = target;
    Scene();
    Step([&] {
        SYS_FileDialogResponder().saveFile = [&](short, FileNameSpec* f) {
            *f = FileNameSpec(chosen.c_str());
            return short(1);
        };
        // A failing renderer first: the older file stays.
        setenv("QM_POVRAY", Script("echo 'Parse Error: no'; exit 1").c_str(), 1);
        ASSERT_EQ(LiSystemInitialise(), 0);
        menuBar->Action(kRenderToFileCommand);
    });
    Step([&] {
        ASSERT_EQ(boxes.size(), 1u);
        std::ifstream in(target);
        std::string text;
        std::getline(in, text);
        EXPECT_EQ(text, "an older file");
        unsetenv("QM_POVRAY");
        ASSERT_EQ(LiSystemInitialise(), 0);
        boxes.clear();
    });
    // The kind of file follows the name's extension.
    for (const char* name : {"cube.png", "cube.tif", "cube.jpg", "cube.bmp"})
        Step([&, name] {
            chosen = root + "docs/" + name;
            menuBar->Action(kRenderToFileCommand);
            EXPECT_TRUE(boxes.empty()) << name << ": " << (boxes.empty() ? "" : boxes[0].text);
            int32_t w = 0, h = 0;
            std::vector<uint32_t> pixels;
            ASSERT_TRUE(SYS_ReadImageFile(chosen.c_str(), &w, &h, &pixels)) << name;
            EXPECT_EQ(w, curDrawView->SMaxX - curDrawView->SMinX) << name;
            EXPECT_EQ(h, curDrawView->SMaxY - curDrawView->SMinY) << name;
            long lit = 0;
            for (uint32_t p : pixels)
                lit += (p & 0xFFFFFF) > 0x101010;
            EXPECT_GT(lit, 100) << name << ": the cube is in the image";
        });
    Step([&] {
        size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(root + "docs"))
            files += entry.is_regular_file();
        EXPECT_EQ(files, 4u) << "no temporary file is left beside the targets";
        // A name of no image kind is refused, and nothing is written.
        chosen = root + "docs/cube.txt";
        menuBar->Action(kRenderToFileCommand);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "The rendered image could not be written:\r" + chosen);
        EXPECT_FALSE(std::filesystem::exists(chosen));
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace

// The drawing's render settings reach the picture: its graduated background fills the window
// from the bottom colour up to the top colour, its sun at noon on the equator lights the cube's
// top (its scene lights left out), and with wireframe geometry on a line shows as a tube of its
// pen colour. The drawing stays unchanged.
TEST_F(PhotoRenderApp, TheDrawingsRenderSettingsReachThePicture) {
    Scene();
    Step([] {
        kvoModelRenderProps* props = _FindModelRenProps(1);
        ASSERT_NE(props, nullptr);
        auto* background = new kvoShaderBGround("graduated");
        RGBFloat top, bottom;
        top.red = 0, top.green = 0, top.blue = 1;
        bottom.red = 1, bottom.green = 1, bottom.blue = 0;
        background->SetArg("top colour", top);
        background->SetArg("bottom colour", bottom);
        props->SetBackground(background);
        SunLightRenderProperties* sun = props->GetSunLightRenderProperties();
        sun->m_isOn = 1;
        sun->m_useSceneLights = 0;
        sun->m_latitude = 0, sun->m_longitude = 0, sun->m_timeZone = 0;
        sun->m_time = {2020, 3, 20, 12, 7, 0};
        props->GetWireframeGeometryRenderProperties()->m_isOn = 1;
        auto* line = new LineClass(Pt3D(-3, 4, 1), Pt3D(-3, -2, 1));
        line->Color(RGB8(255, 0, 0));
        thelist->Insert(line);
        auto* ellipse =
            new EllipseClass(Pt3D(1, 1, 4), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 1.5, 0.5, 0, 360, 0);
        ellipse->Color(RGB8(0, 255, 0));
        thelist->Insert(ellipse);
        WINDOW_SetFileChanged(0);
        menuBar->Action(kRenderCommand);
    });
    Step([this] {
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = WindowShot(&w, &h);
        ASSERT_FALSE(pixels.empty());
        const ViewClass& v = *curDrawView;
        auto px = [&](int x, int y) { return pixels[size_t(y) * size_t(w) + size_t(x)]; };
        auto red = [](uint32_t p) { return int((p >> 16) & 255); };
        auto blue = [](uint32_t p) { return int(p & 255); };
        const int x = v.SMinX + 5;
        EXPECT_GT(blue(px(x, v.SMinY + 1)), 200) << "the top colour at the top";
        EXPECT_LT(red(px(x, v.SMinY + 1)), 40);
        EXPECT_GT(red(px(x, v.SMaxY - 1)), 200) << "the bottom colour at the foot";
        EXPECT_LT(blue(px(x, v.SMaxY - 1)), 40);
        auto at = [&](const Pt3D& p) {
            short wx = 0, wy = 0;
            curDrawView->ModToWin(p, &wx, &wy);
            return px(wx, wy);
        };
        // The sun stands almost overhead: the top face is lit, the face toward +x (which the
        // drawing's own light, left out, would light best) far less.
        EXPECT_GT(Grey(at(Pt3D(1, 1, 2))), Grey(at(Pt3D(2, 1, 1))) + 30);
        // The line's tube: red over the gradient's middle, between its ends.
        const uint32_t tube = at(Pt3D(-3, 1, 1));
        EXPECT_GT(red(tube), 150);
        EXPECT_LT(blue(tube), 60);
        EXPECT_LT(int((tube >> 8) & 255), 60);
        // The ellipse's: green where its minor axis ends.
        const uint32_t oval = at(Pt3D(1, 1.75, 4));
        EXPECT_GT(int((oval >> 8) & 255), 150);
        EXPECT_GT(int((oval >> 8) & 255), red(oval) + 80);
        EXPECT_EQ(WINDOW_fileChangedState, 0);
    });
    EXPECT_EQ(Run(), 0);
}

// A spot light whose slide is a picture of the textures folder, half red and half blue, lights
// the floor under it red on one side and blue on the other when rendered through the menu.
TEST_F(PhotoRenderApp, ASpotLightWithAPictureProjectsItOntoTheFloor) {
    Pt3D lo, hi;
    Step([&] {
        const std::string folder = root + "user/PhotoRender/Textures/";
        std::filesystem::create_directories(folder);
        kvoRenderImage slide(kvoRect(0, 0, 1, 0));
        slide.SetRGB(0, 0, RGB8(255, 0, 0));
        slide.SetRGB(1, 0, RGB8(0, 0, 255));
        ASSERT_EQ(slide.SaveToFile((folder + "Slide.png").c_str()), 1);
        auto* floor = new BlockClass(Pt3D(0, 0, 0), 8, 8, 1);
        floor->Color(RGB8(255, 255, 255));
        thelist->Insert(floor);
        floor->GetExtents(2, &lo, &hi);
        const Pt3D centre((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, hi.z);
        auto* spot = new LightClass(kLightSpot, centre + Pt3D(0, 0, 4), Pt3D(0, 0, -1), 1.0);
        spot->m_coneAngle = 60;
        spot->SetImgFile("Slide.png");
        thelist->Insert(spot);
        VIEW_SetCurview(1, 7, nullptr);
        curDrawView->UpdateExtents(lo - Pt3D(1, 1, 1), hi + Pt3D(1, 1, 5));
        WINDOW_SetFileChanged(0);
        menuBar->Action(kRenderCommand);
    });
    Step([&] {
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
        const auto at = ShownAt();
        ASSERT_TRUE(at);
        const Pt3D centre((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, hi.z);
        int red = 0, blue = 0;
        for (const Pt3D& d : {Pt3D(1, 0, 0), Pt3D(-1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, -1, 0)}) {
            const uint32_t c = at(centre + d);
            const int r = int((c >> 16) & 255), b = int(c & 255);
            red += r > b + 60;
            blue += b > r + 60;
        }
        EXPECT_GE(red, 1) << "one side of the picture's light is red";
        EXPECT_GE(blue, 1) << "and the other blue";
    });
    EXPECT_EQ(Run(), 0);
}

// A light the engine does not make is logged by its kind, and the render goes on without it.
TEST_F(PhotoRenderApp, ALightTheEngineDoesNotMakeIsLoggedByItsKind) {
    static LiBinding noLights = LI_ProductBinding();
    noLights.ShaderCreate = [](uint32_t classNumber, const char* type) -> LtShader {
        if (classNumber == LI_SHADER_CLASS_BASE + 8) return nullptr;
        return LI_ProductBinding().ShaderCreate(classNumber, type);
    };
    struct Case {
        unsigned char kind;
        const char* logged;
    } const cases[] = {{kLightDistant, "AddDistantLight() failed"},
                       {kLightPoint, "AddPointLight() failed"},
                       {kLightSpot, "AddSpotLight() failed"}};
    struct Restore {
        ~Restore() { LI_SetBinding(nullptr); }
    } restore;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        Step([&] {
            thelist->FreeList(1);
            thelist->Insert(Cube());
            thelist->Insert(new LightClass(c.kind, kLightFrom,
                                           Pt3D(-kLightFrom.x, -kLightFrom.y, -kLightFrom.z), 1.0));
            VIEW_SetCurview(1, 7, nullptr);
            curDrawView->UpdateExtents(Pt3D(-4, -3, -10), Pt3D(4, 5, 10));
            logtest::TakeLog();
            LI_SetBinding(&noLights);
            menuBar->Action(kRenderCommand);
        });
        Step([&] {
            LI_SetBinding(nullptr);
            const std::string log = logtest::TakeLog();
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        });
        EXPECT_EQ(Run(), 0);
    }
}

// With the wireframe settings' common line colour in use, a curve renders in that colour, not
// in its pen's.
TEST_F(PhotoRenderApp, ACurveRendersInTheCommonLineColour) {
    Scene();
    Step([] {
        kvoModelRenderProps* props = _FindModelRenProps(1);
        ASSERT_NE(props, nullptr);
        WireframeGeometryRenderProperties* w = props->GetWireframeGeometryRenderProperties();
        w->m_isOn = 1;
        w->m_useCommonLineColour = 1;
        w->m_commonLineColour = RGB8(0, 0, 255);
        w->m_useCommonLineWeight = 1;
        w->m_commonLineWeight = 4;
        auto* line = new LineClass(Pt3D(-3, 4, 1), Pt3D(-3, -2, 1));
        line->Color(RGB8(255, 0, 0));
        thelist->Insert(line);
        menuBar->Action(kRenderCommand);
    });
    Step([this] {
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
        const auto at = ShownAt();
        ASSERT_TRUE(at);
        const uint32_t tube = at(Pt3D(-3, 1, 1));
        EXPECT_GT(int(tube & 255), int((tube >> 16) & 255) + 80) << std::hex << tube;
    });
    EXPECT_EQ(Run(), 0);
}

// Items 13 to 15 switch the drawing's sun light, environment map and wireframe geometry: each
// its check mark and the drawing changed. The marks follow the drawing that becomes current.
TEST_F(PhotoRenderApp, TheSwitchesFollowTheCurrentDrawing) {
    auto checked = [](short item) {
        kvoMenuItem* it = menuBar->Menu()->FindItem(139u * 256 + unsigned(item));
        return it ? it->IsChecked() : short(-1);
    };
    Scene();
    Step([&] {
        for (short item : {13, 14, 15})
            EXPECT_EQ(checked(item), 0) << item;
        for (short item : {13, 14, 15})
            menuBar->Action(139u * 256 + unsigned(item));
        EXPECT_EQ(WINDOW_fileChangedState, 1);
        for (short item : {13, 14, 15})
            EXPECT_EQ(checked(item), 1) << item;
        EXPECT_EQ(RENU_GetSunLightRenderProperties(0)->m_isOn, 1);
        EXPECT_EQ(RENU_GetLwEnvMap(0)->m_isOn, 1);
        EXPECT_EQ(RENU_GetWireframeGeometryRenderProperties(0)->m_isOn, 1);
        // Again: off.
        menuBar->Action(139u * 256 + 15);
        EXPECT_EQ(checked(15), 0);
        EXPECT_EQ(RENU_GetWireframeGeometryRenderProperties(0)->m_isOn, 0);
    });
    CommandKey('n');
    Step([&] {
        for (short item : {13, 14, 15})
            EXPECT_EQ(checked(item), 0) << "a new drawing has none: " << item;
        menuBar->Action(138u * 256 + 27); // back to the first drawing
    });
    Step([&] {
        EXPECT_EQ(checked(13), 1);
        EXPECT_EQ(checked(14), 1);
        EXPECT_EQ(checked(15), 0);
        menuBar->Action(138u * 256 + 28); // and to the second again
    });
    Step([&] {
        EXPECT_EQ(checked(13), 0);
        EXPECT_EQ(_FindModelRenProps(0), nullptr) << "reading the marks made nothing";
    });
    EXPECT_EQ(Run(), 0);
}

// Items 9 and 10 hand the drawing's background and foreground to the shader editor the
// settings dialogs install; a background it changed is no longer the default one. Without an
// editor, or without a foreground, nothing is edited.
TEST_F(PhotoRenderApp, EditBackgroundAndForegroundGoThroughTheShaderEditor) {
    static std::vector<std::string> edited;
    edited.clear();
    Scene();
    Step([] {
        REN2_SetShaderEditor(nullptr);
        menuBar->Action(139u * 256 + 9);
        EXPECT_TRUE(edited.empty());
        REN2_SetShaderEditor([](kvoShader& shader, bool background) -> short {
            char type[64] = {};
            kvoShader::_GetClassId(shader.GetShPtr(), type, sizeof type);
            edited.push_back(std::string(background ? "background " : "foreground ") + type);
            return 1;
        });
        RENU_GetBackground(1);
        RENU_SetIsDefaultBackground(1);
        WINDOW_SetFileChanged(0);
        menuBar->Action(139u * 256 + 9);
        EXPECT_EQ(RENU_GetIsDefaultBackground(), 0);
        EXPECT_EQ(WINDOW_fileChangedState, 1);
        menuBar->Action(139u * 256 + 10);
        REN2_SetShaderEditor(nullptr);
    });
    Step([] {
        ASSERT_GE(edited.size(), 1u);
        EXPECT_EQ(edited[0].rfind("background ", 0), 0u) << edited[0];
        for (size_t i = 1; i < edited.size(); ++i)
            EXPECT_EQ(edited[i].rfind("foreground ", 0), 0u) << edited[i];
    });
    EXPECT_EQ(Run(), 0);
}

// A material on one face of a solid dresses that face only: the top in red, the sides in the
// solid's own blue. The cube is drawn; the modeler's block was never drawn shaded, so that it
// has no facets by face until the render makes them.
TEST_F(PhotoRenderApp, AFacesMaterialDressesThatFace) {
    ExpectTheFaceRedAndTheRestBlue([](long& face) -> EntData* {
        face = 1; // the cube's top
        return Cube();
    });
}

TEST_F(PhotoRenderApp, AFacesMaterialDressesThatFaceOfABlockNeverShaded) {
    ExpectTheFaceRedAndTheRestBlue([](long& face) -> EntData* {
        auto* block = new BlockClass(Pt3D(1, 1, 0), 2, 2, 2);
        block->Color(RGB8(60, 130, 210));
        EXPECT_EQ(block->data.Facets.List(), nullptr) << "not faceted yet";
        Pt3D hit[2], normal;
        double u = 0, v = 0;
        EXPECT_EQ(GEI_ProjectPt(block, 1, Pt3D(0, 0, -1), Pt3D(1, 1, 10), 0.001, hit, &normal, &u,
                                &v, &face),
                  1);
        return block;
    });
}

// A drawing saved with a red material on its block and a green patch on the block's top, opened
// again and rendered once: the first render after the opening shows both.
TEST_F(PhotoRenderApp, TheFirstRenderAfterOpeningShowsTheMaterialsAndDecals) {
    Step([this] {
        auto* block = new BlockClass(Pt3D(1, 1, 0), 2, 2, 2);
        block->Color(RGB8(60, 130, 210));
        thelist->Insert(block);
        ASSERT_TRUE(block->Regen());
        auto* red =
            new kvoRenderMaterial(QM_APP_DATA "PhotoRender/Materials/PlasticOpaqueRough.pwm");
        red->SetUseEntityColor(0);
        ASSERT_EQ(red->SetColor(RGB8(255, 0, 0), 1), 1);
        auto* props = new kvoRenderProps(red, -1);
        thelist->Insert(props);
        LINK_AddPCLink(block, props, LINK_RENDER_PROPS, 0, LINK_CLASS_NORMAL);
        FaceSpot spot;
        ASSERT_TRUE(SpotBelow(block, 1, 1, spot));
        kvoRenderDecal* decal = DecalAt(block, spot, 1, 1);
        ASSERT_NE(decal, nullptr);
        ASSERT_TRUE(decal->SetLogoAsColor(RGB8(0, 255, 0)));
        ASSERT_EQ(decal->Regen(spot.hit[0], spot.normal, 0, 0, 1), 1);
        thelist->Insert(new LightClass(kLightDistant, kLightFrom,
                                       Pt3D(-kLightFrom.x, -kLightFrom.y, -kLightFrom.z), 1.0));
        SaveAndReopen(root + "dressed.vq3", 2);
        VIEW_SetCurview(1, 7, nullptr);
        curDrawView->UpdateExtents(Pt3D(-4, -3, -10), Pt3D(4, 5, 10));
        WINDOW_SetFileChanged(0);
        menuBar->Action(kRenderCommand);
    });
    Step([this] {
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
        const auto at = ShownAt();
        ASSERT_TRUE(at);
        const uint32_t top = at(Pt3D(1, 1, 2)), side = at(Pt3D(1, 0, 1));
        EXPECT_GT(int((top >> 8) & 255), 2 * int((top >> 16) & 255) + 20) << "the patch is green";
        EXPECT_GT(int((side >> 16) & 255), 2 * int(side & 255) + 20) << "the block is red";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// A drawing view set to render shows the rendered image of what it shows in its frame on the
// sheet: the lit block over the background just off white, made at 150 dots per inch.
TEST_F(PhotoRenderApp, ARenderedDrawingViewShowsItsImageOnTheSheet) {
    AuxViewClass* view = nullptr;
    Step([&] {
        BODY* body = nullptr;
        ASSERT_TRUE(api_make_cuboid(4, 2, 1, body).ok());
        auto* block = new SolidClass;
        GEI_AssignBody(block, body, 0);
        block->Color(RGB8(60, 130, 210));
        thelist->Insert(block);
        block->m_flags.shown = 0; // the sheet shows the view only
        thelist->Insert(new LightClass(kLightDistant, Pt3D(2, -10, 3), Pt3D(-2, 10, -3), 1.0));
        const short cx = short((curDrawView->SMinX + curDrawView->SMaxX) / 2);
        const short cy = short((curDrawView->SMinY + curDrawView->SMaxY) / 2);
        Pt3D corners[2] = {Model(short(cx - 120), short(cy - 70)),
                           Model(short(cx + 120), short(cy + 70))};
        corners[0].z = corners[1].z = 0;
        view = new AuxViewClass(curDrawView, corners, 1.0);
        view->m_flags.SetSubType(kAuxViewModelToSheet);
        view->OwnView()->MakeView(Pt3D(0, -100, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
        AuxViewData& d = view->Data();
        d.winXMin = -1, d.winXMax = 1, d.winYMin = -1, d.winYMax = 1;
        d.wireframeMode = 20;
        d.shadedMode = 17;
        view->Scale(0.5);
        thelist->Insert(view);
        LINK_AddPCLink(block, view, LINK_AUXVIEW_PARENT, 0, 2);
        ASSERT_EQ(view->Regen(), 1);
        WINDOW_SetFileChanged(0);
    });
    CommandKey('r');
    Step([&] {
        ASSERT_NE(view->picture, nullptr) << "the view was rendered";
        ViewClass* own = view->OwnView();
        unsigned w = 0, h = 0;
        view->CalculateSizeDueToDPI(unsigned(own->SMaxX - own->SMinX),
                                    unsigned(own->SMaxY - own->SMinY), 150, w, h);
        EXPECT_EQ(view->picture->Width(), long(w));
        EXPECT_EQ(view->picture->Height(), long(h));
        int sw = 0, sh = 0;
        const std::vector<uint32_t> pixels = WindowShot(&sw, &sh);
        ASSERT_FALSE(pixels.empty());
        long offWhite = 0, block = 0, all = 0;
        for (int y = own->SMinY + 3; y < own->SMaxY - 3 && y < sh; ++y)
            for (int x = own->SMinX + 3; x < own->SMaxX - 3 && x < sw; ++x, ++all) {
                const uint32_t p = pixels[size_t(y) * size_t(sw) + size_t(x)];
                const int r = int((p >> 16) & 255), g = int((p >> 8) & 255), b = int(p & 255);
                offWhite += r == 251 && g == 252 && b == 253;
                block += b > r + 40;
            }
        EXPECT_GT(offWhite, all / 3) << "the render's background";
        EXPECT_GT(block, 200) << "the block, lit, in its blue";
        EXPECT_EQ(RenderProps(), 0) << "no material was attached";
    });
    EXPECT_EQ(Run(), 0);
}

// Render to File asks the render-to-file dialog (installed by the dialogs) for its settings:
// at 640 x 480 each of PNG, TIFF and JPEG is written at that size; a cancelled dialog asks for
// no file and renders nothing; a size beyond the ray tracer's is refused.
TEST_F(PhotoRenderApp, RenderToFileRendersAtTheSizeTheDialogGives) {
    static REN2_FileSettings proposed;
    static uint32_t width = 640, height = 480;
    static short answer = 1;
    std::string chosen;
    int asked = 0;
    Scene();
    Step([&] {
        REN2_SetRenderFileDialog([](REN2_FileSettings& s) -> short {
            proposed = s;
            s.width = width, s.height = height;
            return answer;
        });
        SYS_FileDialogResponder().saveFile = [&](short, FileNameSpec* f) {
            ++asked;
            *f = FileNameSpec(chosen.c_str());
            return short(1);
        };
    });
    for (const char* name : {"big.png", "big.tif", "big.jpg"})
        Step([&, name] {
            chosen = root + "docs/" + name;
            menuBar->Action(kRenderToFileCommand);
            EXPECT_TRUE(boxes.empty()) << name << ": " << (boxes.empty() ? "" : boxes[0].text);
            EXPECT_EQ(proposed.width, uint32_t(curDrawView->SMaxX - curDrawView->SMinX));
            EXPECT_EQ(proposed.height, uint32_t(curDrawView->SMaxY - curDrawView->SMinY));
            EXPECT_EQ(proposed.mode, unsigned(-1));
            int32_t w = 0, h = 0;
            std::vector<uint32_t> pixels;
            ASSERT_TRUE(SYS_ReadImageFile(chosen.c_str(), &w, &h, &pixels)) << name;
            EXPECT_EQ(w, 640) << name;
            EXPECT_EQ(h, 480) << name;
            long lit = 0;
            for (uint32_t p : pixels)
                lit += (p & 0xFFFFFF) > 0x101010;
            EXPECT_GT(lit, 1000) << name << ": the cube is in the image";
        });
    Step([&] {
        EXPECT_EQ(asked, 3);
        answer = 0;
        chosen = root + "docs/cancelled.png";
        menuBar->Action(kRenderToFileCommand);
        EXPECT_EQ(asked, 3) << "a cancelled dialog asks for no file";
        EXPECT_FALSE(std::filesystem::exists(chosen));
        answer = 1, width = 20000;
        menuBar->Action(kRenderToFileCommand);
        EXPECT_EQ(asked, 3);
        ASSERT_EQ(boxes.size(), 1u) << "too large: refused";
        REN2_SetRenderFileDialog(nullptr);
        SYS_FileDialogResponder() = {};
    });
    EXPECT_EQ(Run(), 0);
}

// The render settings' "ToFile" section cuts a render to a file to a band of the picture: the
// file holds the band within the insets, the cube still in it; without "DoCrop" the whole.
TEST_F(PhotoRenderApp, RenderToFileKeepsTheBandTheToFileInsetsLeave) {
    std::string chosen;
    Scene();
    Step([&] {
        REN2_SetRenderFileDialog([](REN2_FileSettings& s) -> short {
            s.width = 200, s.height = 160;
            return 1;
        });
        SYS_FileDialogResponder().saveFile = [&](short, FileNameSpec* f) {
            *f = FileNameSpec(chosen.c_str());
            return short(1);
        };
    });
    struct Case {
        const char* name;
        bool crop;
        int width, height;
    } const cases[] = {{"band.png", true, 200 - 30 - 20, 160 - 10 - 40},
                       {"whole.png", false, 200, 160}};
    for (const Case& c : cases)
        Step([&, c] {
            SCOPED_TRACE(c.name);
            {
                IniFile ini(FILE_BuildIniFile(2, 7), true);
                ini.PutBool("ToFile", "DoCrop", c.crop);
                ini.PutUINT32("ToFile", "LeftInset", 30);
                ini.PutUINT32("ToFile", "RightInset", 20);
                ini.PutUINT32("ToFile", "TopInset", 10);
                ini.PutUINT32("ToFile", "BottomInset", 40);
            }
            chosen = root + "docs/" + c.name;
            menuBar->Action(kRenderToFileCommand);
            EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
            int32_t w = 0, h = 0;
            std::vector<uint32_t> pixels;
            ASSERT_TRUE(SYS_ReadImageFile(chosen.c_str(), &w, &h, &pixels));
            EXPECT_EQ(w, c.width);
            EXPECT_EQ(h, c.height);
            long lit = 0;
            for (uint32_t p : pixels)
                lit += (p & 0xFFFFFF) > 0x101010;
            EXPECT_GT(lit, 200) << "the cube is in the band";
        });
    Step([] {
        REN2_SetRenderFileDialog(nullptr);
        SYS_FileDialogResponder() = {};
    });
    EXPECT_EQ(Run(), 0);
}

// Photo Render > Walk Along Path: the line picked, 10 long, walked in 4 steps writes a movie of
// 5 frames (read back through libavformat, as ffprobe counts them) at the size the movie dialog
// gives.
TEST_F(PhotoRenderApp, AWalkAlongALineWritesAFrameAStep) {
    const std::string movie = root + "docs/walk.mov";
    const std::string description = kvoRenderWorld::GetMovieDesc(nullptr, 0);
    Scene();
    Step([&] {
        kvoRenderWorld::SetMovieDesc("Along the line");
        thelist->Insert(new LineClass(Pt3D(-5, -6, 1), Pt3D(5, -6, 1)));
        SYS_FileDialogResponder().saveFile = [&](short, FileNameSpec* f) {
            *f = FileNameSpec(movie.c_str());
            return short(1);
        };
        QTMOV_CompressionResponder() = [](SysMovieSettings&) { return short(1); };
        REN2_SetMovieDialog([](REN2_MovieSettings& s) -> short {
            EXPECT_EQ(s.dialog, 39);
            EXPECT_EQ(s.width, 320u);
            s.frames = 4;
            s.width = 64, s.height = 48;
            return 1;
        });
        // The item starts the tool; the main loop runs it next.
        menuBar->Action(139u * 256 + 5);
    });
    Step([&] {
        EXPECT_EQ(promptState.text.rfind("Select the curves to walk along", 0), 0u)
            << promptState.text;
        short x = 0, y = 0;
        curDrawView->ModToWin(Pt3D(0, -6, 1), &x, &y);
        ClickLocal(x, y);
    });

    EXPECT_EQ(Run(), 0);
    REN2_SetMovieDialog(nullptr);
    QTMOV_CompressionResponder() = nullptr;
    SYS_FileDialogResponder() = {};
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
    AVFormatContext* f = nullptr;
    ASSERT_EQ(avformat_open_input(&f, movie.c_str(), nullptr, nullptr), 0) << movie;
    ASSERT_GE(avformat_find_stream_info(f, nullptr), 0);
    EXPECT_EQ(f->streams[0]->codecpar->width, 64);
    EXPECT_EQ(f->streams[0]->codecpar->height, 48);
    int frames = 0;
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(f, packet) >= 0) {
        frames += packet->stream_index == 0;
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    const AVDictionaryEntry* comment = av_dict_get(f->metadata, "comment", nullptr, 0);
    ASSERT_NE(comment, nullptr);
    EXPECT_STREQ(comment->value, "Along the line") << "the renderer's movie description";
    avformat_close_input(&f);
    kvoRenderWorld::SetMovieDesc(description.c_str());
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(RenderLeftovers(), 0u);
}

// The same walk through the application's own movie dialog: it opens in its walk form on the
// proposed 320 wide and the world's field of view, and the size and frame count answered there
// are the movie's.
TEST_F(PhotoRenderApp, TheMovieDialogsSizeAndFramesAreTheMovies) {
    const std::string movie = root + "docs/walk2.mov";
    int asked = 0;
    Scene();
    Step([&] {
        thelist->Insert(new LineClass(Pt3D(-5, -6, 1), Pt3D(5, -6, 1)));
        SYS_FileDialogResponder().saveFile = [&](short, FileNameSpec* f) {
            *f = FileNameSpec(movie.c_str());
            return short(1);
        };
        QTMOV_CompressionResponder() = [](SysMovieSettings&) { return short(1); };
        RENFILEDLG_ResponderSlot() = [&](kvoRenFileDlgC& d) -> short {
            ++asked;
            EXPECT_EQ(d.ImageType, 39);
            EXPECT_EQ(d.ImageWidth, 320u);
            EXPECT_DOUBLE_EQ(d.ViewAngle, REN2_pRenderWorld->_PerspFieldOfView);
            d.ImageWidth = 80, d.ImageHeight = 60;
            d.Frames = 3;
            return 1;
        };
        menuBar->Action(139u * 256 + 5);
    });
    Step([&] {
        short x = 0, y = 0;
        curDrawView->ModToWin(Pt3D(0, -6, 1), &x, &y);
        ClickLocal(x, y);
    });
    EXPECT_EQ(Run(), 0);
    QTMOV_CompressionResponder() = nullptr;
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
    AVFormatContext* f = nullptr;
    ASSERT_EQ(avformat_open_input(&f, movie.c_str(), nullptr, nullptr), 0) << movie;
    ASSERT_GE(avformat_find_stream_info(f, nullptr), 0);
    EXPECT_EQ(f->streams[0]->codecpar->width, 80);
    EXPECT_EQ(f->streams[0]->codecpar->height, 60);
    int frames = 0;
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(f, packet) >= 0) {
        frames += packet->stream_index == 0;
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&f);
    EXPECT_EQ(frames, 4) << "a point at the start and one a step";
}

// The shipped material library's previews are renders of each material: 64 x 64 images that
// ImageMagick reads, whose pixels vary. Without the renderer the update says so once and keeps
// every stored preview.
TEST_F(PhotoRenderApp, TheMaterialLibrarysPreviewsAreRenders) {
    if (std::system("command -v povray >/dev/null 2>&1") != 0) GTEST_SKIP() << "no renderer";
    std::vector<std::string> caches;
    Step([&] {
        kvoRenderMaterialDB db(1);
        std::vector<kvoRenderSpec*> specs;
        for (long i = 0; i < db.Qty(); ++i)
            if (kvoRenderSpec* spec = db.Spec(i); spec && !spec->IsNoneName())
                specs.push_back(spec);
        ASSERT_GE(specs.size(), 3u);
        EXPECT_EQ(ITEMPREVIEW_UpdatePreviews(specs), int(specs.size()));
        for (kvoRenderSpec* spec : specs)
            caches.push_back(spec->_MakeFileName("bmp", "pwi"));
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
    for (const std::string& cache : caches) {
        SCOPED_TRACE(cache);
        const std::string size = root + "size.txt";
        ASSERT_EQ(
            std::system(("identify -format '%w %h' '" + cache + "' > '" + size + "'").c_str()), 0);
        std::ifstream in(size);
        int w = 0, h = 0;
        in >> w >> h;
        EXPECT_EQ(w, 64);
        EXPECT_EQ(h, 64);
        int32_t iw = 0, ih = 0;
        std::vector<uint32_t> pixels;
        ASSERT_TRUE(SYS_ReadImageFile(cache.c_str(), &iw, &ih, &pixels));
        ASSERT_EQ(pixels.size(), size_t(64 * 64));
        std::set<int> levels;
        for (uint32_t p : pixels)
            levels.insert(Grey(p) / 8);
        EXPECT_GE(levels.size(), 3u) << "the picture's pixels vary";
        // The shape stands in front of the background: its middle is not the corner's colour.
        const uint32_t middle = pixels[32 * 64 + 32], corner = pixels[64 + 1];
        int apart = 0;
        for (int k = 0; k < 3; ++k)
            apart = std::max(
                apart, std::abs(int((middle >> (8 * k)) & 255) - int((corner >> (8 * k)) & 255)));
        EXPECT_GT(apart, 12);
        // The shipped plastic is red (its own colour on the shape).
        if (cache.find("PlasticOpaque") != std::string::npos) {
            const int r = int(middle & 255), g = int((middle >> 8) & 255),
                      b = int((middle >> 16) & 255);
            EXPECT_GT(r, g + 60);
            EXPECT_GT(r, b + 60);
        }
    }
    ASSERT_FALSE(caches.empty());
    const std::string stored = caches[0];
    std::ofstream(stored, std::ios::binary) << "stored";

    setenv("QM_POVRAY", (root + "missing/povray").c_str(), 1);
    boxes.clear();
    Step([&] {
        kvoRenderMaterialDB db(1);
        std::vector<kvoRenderSpec*> specs;
        for (long i = 0; i < db.Qty(); ++i)
            specs.push_back(db.Spec(i));
        EXPECT_EQ(ITEMPREVIEW_UpdatePreviews(specs), 0);
    });
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Render");
    EXPECT_EQ(boxes[0].text, kNoRenderer);
    std::ifstream in(stored, std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "stored");
}

// A walk under a sun on its time line: the sun moves a step a frame (its azimuth in each
// frame's scene), and its start time is back after the movie.
std::vector<double> gFrameAzimuths;
LtStatus RecordFrame(const LiScene& scene, const LiRenderJob& job, LiRenderOutput* out) {
    double azimuth = -1;
    for (LtShader light : scene.lights) {
        kvoShader wrap;
        wrap.SetShPtr(light, 0);
        wrap.SetDestroyShOnDestruct(0);
        if (std::strcmp(wrap.GetTypeName(), "sun") == 0) wrap.GetArg("azimuth", azimuth);
        wrap.SetShPtr(nullptr, 0);
    }
    gFrameAzimuths.push_back(azimuth);
    out->width = job.width, out->height = job.height;
    out->rgb.assign(size_t(job.width) * size_t(job.height) * 3, 90);
    return 0;
}

TEST_F(PhotoRenderApp, TheSunMovesAlongItsTimeLineAFrameAStep) {
    const std::string movie = root + "docs/sun.mov";
    static LiBinding recording = LI_ProductBinding();
    recording.RenderScene = &RecordFrame;
    gFrameAzimuths.clear();
    const SunDateTime start{2010, 6, 21, 8, 0, 0};
    SunDateTime after;
    Scene();
    Step([&] {
        SunLightRenderProperties* sun = RENU_GetSunLightRenderProperties(1);
        ASSERT_NE(sun, nullptr);
        sun->m_isOn = 1;
        sun->m_latitude = 45, sun->m_longitude = 0, sun->m_timeZone = 0;
        sun->m_time = start;
        sun->m_end = SunDateTime{2010, 6, 21, 16, 0, 0};
        sun->m_useTimeLine = 1;
        thelist->Insert(new LineClass(Pt3D(-5, -6, 1), Pt3D(5, -6, 1)));
        LI_SetBinding(&recording);
        SYS_FileDialogResponder().saveFile = [&](short, FileNameSpec* f) {
            *f = FileNameSpec(movie.c_str());
            return short(1);
        };
        QTMOV_CompressionResponder() = [](SysMovieSettings&) { return short(1); };
        RENFILEDLG_ResponderSlot() = [](kvoRenFileDlgC& d) -> short {
            d.ImageWidth = 32, d.ImageHeight = 24;
            d.Frames = 3;
            return 1;
        };
        menuBar->Action(139u * 256 + 5);
    });
    Step([&] {
        short x = 0, y = 0;
        curDrawView->ModToWin(Pt3D(0, -6, 1), &x, &y);
        ClickLocal(x, y);
    });
    Step([&] {
        if (SunLightRenderProperties* sun = RENU_GetSunLightRenderProperties(0))
            after = sun->m_time;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
    LI_SetBinding(nullptr);
    QTMOV_CompressionResponder() = nullptr;
    ASSERT_EQ(gFrameAzimuths.size(), 4u) << "three steps along the line: four frames";
    for (size_t i = 1; i < gFrameAzimuths.size(); ++i)
        EXPECT_GT(gFrameAzimuths[i], gFrameAzimuths[i - 1] + 5) << "frame " << i;
    EXPECT_TRUE(after == start) << after.hour << ":" << after.minute;
}

// The path's sampling: a step of the path's length over the frame count, across curves; no
// frames, no length: nothing.
TEST_F(PhotoRenderApp, ThePathIsSampledAStepAFrame) {
    Step([] {
        LineClass a(Pt3D(0, 0, 0), Pt3D(10, 0, 0)), b(Pt3D(10, 0, 0), Pt3D(10, 5, 0));
        REN2_CameraPath p = REN2_SamplePath({&a}, 4, nullptr);
        ASSERT_EQ(p.eye.size(), 5u);
        EXPECT_NEAR(p.eye[1].x, 2.5, 1e-9);
        EXPECT_NEAR(p.ref[1].x, 3.5, 1e-9) << "looking along the line";
        p = REN2_SamplePath({&a, &b}, 3, nullptr);
        ASSERT_EQ(p.eye.size(), 4u);
        EXPECT_NEAR(p.eye[2].x, 10, 1e-9);
        EXPECT_NEAR(p.eye[2].y, 0, 1e-9);
        EXPECT_NEAR(p.eye[3].y, 5, 1e-9);
        const Pt3D target(1, 2, 3);
        p = REN2_SamplePath({&a}, 2, &target);
        ASSERT_EQ(p.ref.size(), 3u);
        EXPECT_EQ(p.ref[2], target);
        EXPECT_TRUE(REN2_SamplePath({&a}, 0, nullptr).eye.empty());
        EXPECT_TRUE(REN2_SamplePath({&a}, -3, nullptr).eye.empty());
        LineClass none(Pt3D(1, 1, 1), Pt3D(1, 1, 1));
        EXPECT_TRUE(REN2_SamplePath({&none}, 4, nullptr).eye.empty());
        EXPECT_TRUE(REN2_SamplePath({}, 4, nullptr).eye.empty());
        EXPECT_EQ(REN2_SamplePath({&a}, 10, nullptr, 3).eye.size(), 3u);
    });
    EXPECT_EQ(Run(), 0);
}

// A walk of no frames asks for no movie file and leaves none; without the renderer the tool
// says so in its one alert and asks for nothing.
TEST_F(PhotoRenderApp, AWalkOfNoFramesOrWithoutTheRendererMakesNoMovie) {
    static int asked = 0;
    asked = 0;
    Scene();
    Step([&] {
        thelist->Insert(new LineClass(Pt3D(-5, -6, 1), Pt3D(5, -6, 1)));
        SYS_FileDialogResponder().saveFile = [](short, FileNameSpec*) {
            ++asked;
            return short(0);
        };
        REN2_SetMovieDialog([](REN2_MovieSettings& s) -> short {
            s.frames = 0;
            return 1;
        });
        menuBar->Action(139u * 256 + 5);
    });
    Step([&] {
        short x = 0, y = 0;
        curDrawView->ModToWin(Pt3D(0, -6, 1), &x, &y);
        ClickLocal(x, y);
    });
    Step([&] {
        EXPECT_EQ(asked, 0) << "no frames: no movie file asked for";
        EXPECT_TRUE(boxes.empty());
    });
    EXPECT_EQ(Run(), 0);
    REN2_SetMovieDialog(nullptr);

    setenv("QM_POVRAY", (root + "missing/povray").c_str(), 1);
    boxes.clear();
    Scene();
    Step([] { menuBar->Action(139u * 256 + 5); });
    Step([&] {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "Render");
        EXPECT_EQ(boxes[0].text, kNoRenderer);
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(WINDOW_fileChangedState, 0);
    });
    EXPECT_EQ(Run(), 0);
    SYS_FileDialogResponder() = {};
}

// A line light and an area light over the cube, each the only light: the top it faces is lit
// and the side turned away stays dark; the light is seen as its shape in its own colour, the
// shape's material read from the default light material and kept with the light, a shape that
// neither casts nor takes shadows.
TEST_F(PhotoRenderApp, LineAndAreaLightsLightTheSceneAndShowTheirShape) {
    struct Case {
        const char* name;
        unsigned char kind;
    } const cases[] = {{"line", kLightLine}, {"area", kLightArea}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LightClass* light = nullptr;
        Step([&] {
            thelist->FreeList(1);
            thelist->Insert(Cube());
            light = new LightClass(c.kind, 1.0);
            light->Color(RGB8(255, 220, 40));
            if (c.kind == kLightLine) {
                const Pt3D pts[3] = {Pt3D(-1, 1, 5), Pt3D(1, 1, 5), Pt3D(3, 1, 5)};
                light->AssignPts(pts, 3);
            } else {
                light->m_faceList = std::make_unique<FaceListClass>();
                light->m_faceList->Init(0, 4, 1, 1);
                const double corners[4][2] = {{-0.5, -0.5}, {2.5, -0.5}, {2.5, 2.5}, {-0.5, 2.5}};
                for (const auto& k : corners)
                    light->m_faceList->AddVertex(0, k[0], k[1], 5);
                const DPt3D down(0, 0, -1);
                light->m_faceList->AddNormal(0, &down);
                light->m_faceList->AddFacet(0, 0, 1, 2, 3, 0, 0, 0, 0);
                const Pt3D pts[2] = {Pt3D(1, 1, 5), Pt3D(1, 1, 4)};
                light->AssignPts(pts, 2);
            }
            thelist->Insert(light);
            VIEW_SetCurview(1, 7, nullptr);
            curDrawView->UpdateExtents(Pt3D(-4, -3, -10), Pt3D(4, 5, 10));
            menuBar->Action(kRenderCommand);
        });
        Step([&] {
            EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
            const auto at = ShownAt();
            ASSERT_TRUE(at);
            const uint32_t top = at(Pt3D(1, 1, 2)), side = at(Pt3D(1, 0, 1));
            EXPECT_GT(Grey(top), Grey(side) + 40) << "the top faces the light";
            // The shape in the light's colour: yellow, far more red and green than blue.
            const uint32_t shape = at(Pt3D(0, 1, 5));
            EXPECT_GT(int((shape >> 16) & 255), int(shape & 255) + 60) << std::hex << shape;
            EXPECT_GT(int((shape >> 8) & 255), int(shape & 255) + 60) << std::hex << shape;
            kvoRenderProps* props = nullptr;
            kvoRenderMaterial* material = nullptr;
            ASSERT_TRUE(RENU_GetEntMainRenderProps(light, &props, &material, nullptr));
            ASSERT_NE(material, nullptr);
            EXPECT_EQ(RenderProps(), 1);
            EXPECT_EQ(material->UseEntityColor(), 1);
            EXPECT_EQ(props->m_doubleSided, 1);
            EXPECT_EQ(props->m_shadowCast, 0);
            EXPECT_EQ(props->m_shadowReceive, 0);
            const std::string file = material->FileName() ? material->FileName() : "";
            EXPECT_NE(file.find("LightDefault.pwm"), std::string::npos) << file;
        });
        EXPECT_EQ(Run(), 0);
    }
}

// An area light is seen as its body: the body's face in the light's colour, wearing the body's
// decal, and not as the body itself in its own blue.
TEST_F(PhotoRenderApp, AnAreaLightIsSeenAsItsBodyWearingTheBodysDecals) {
    Step([&] {
        thelist->FreeList(1);
        thelist->Insert(Cube());
        // A square face over the cube, 3 x 3 at z = 5, facing up.
        auto* body = new SolidClass;
        body->data.Facets.Prepare(1, 4, 1, 4, false);
        const float corners[4][2] = {{-0.5f, -0.5f}, {2.5f, -0.5f}, {2.5f, 2.5f}, {-0.5f, 2.5f}};
        for (const auto& c : corners) {
            body->data.Facets.AddVertex(1, c[0], c[1], 5);
            body->data.Facets.AddNormal(1, 0, 0, 1);
        }
        const int32_t quad[4] = {0, 1, 2, 3};
        body->data.Facets.AddFacet(1, quad, quad);
        Pt3D box[8];
        for (int i = 0; i < 8; ++i)
            box[i] = Pt3D(i & 1 ? 2.5 : -0.5, i & 2 ? 2.5 : -0.5, 5);
        body->AssignPts(box, 8);
        body->Color(RGB8(0, 0, 255));
        thelist->Insert(body);
        auto* light = new LightClass(kLightArea, 1.0);
        light->Color(RGB8(255, 220, 40));
        thelist->Insert(light);
        ASSERT_EQ(LINK_AddPCLink(body, light, kLightBodyLink, 0, LINK_CLASS_LOOSE), 1);
        light->Regen();
        ASSERT_NE(light->m_faceList, nullptr);
        // A red decal over the body's middle, projected along z.
        auto* decal = new kvoRenderDecal;
        ASSERT_TRUE(decal->SetLogoAsColor(RGB8(255, 0, 0)));
        decal->SetWidth(1);
        decal->SetHeight(1);
        decal->EditData().faceId = 1;
        ASSERT_EQ(LINK_AddPCLink(body, decal, LINK_RENDER_DECAL, 0, LINK_CLASS_NORMAL), 1);
        thelist->Insert(decal);
        ASSERT_TRUE(decal->SetWrapAsShader("z plane"));
        decal->EditData().autoWrap = 0;
        ASSERT_EQ(decal->Regen(Pt3D(1, 1, 5), Pt3D(0, 0, 1), 0, 0, 1), 1);
        VIEW_SetCurview(1, 7, nullptr);
        curDrawView->UpdateExtents(Pt3D(-4, -3, -10), Pt3D(4, 5, 10));
        menuBar->Action(kRenderCommand);
    });
    Step([&] {
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
        const auto at = ShownAt();
        ASSERT_TRUE(at);
        auto red = [](uint32_t p) { return int((p >> 16) & 255); };
        auto green = [](uint32_t p) { return int((p >> 8) & 255); };
        auto blue = [](uint32_t p) { return int(p & 255); };
        for (const Pt3D& p : {Pt3D(1, 1, 5), Pt3D(0.7, 1.3, 5), Pt3D(1.3, 0.7, 5)}) {
            const uint32_t c = at(p);
            EXPECT_GT(red(c), green(c) + 60) << p.x << "," << p.y << ": the decal";
            EXPECT_GT(red(c), blue(c) + 60) << p.x << "," << p.y << ": the decal";
        }
        for (const Pt3D& p : {Pt3D(2.2, 2.2, 5), Pt3D(0.2, 1.8, 5), Pt3D(2.2, -0.2, 5),
                              Pt3D(-0.2, -0.2, 5), Pt3D(1, 2.2, 5)}) {
            const uint32_t c = at(p);
            EXPECT_GT(red(c), blue(c) + 60) << p.x << "," << p.y << ": the light's colour";
            EXPECT_GT(green(c), blue(c) + 60) << p.x << "," << p.y << ": the light's colour";
        }
    });
    EXPECT_EQ(Run(), 0);
}

// With the wireframe settings' hidden edges on, the edge the block hides (the one from its
// corner farthest from the eye) shows through it in the edge colour; off, the block hides it.
TEST_F(PhotoRenderApp, HiddenEdgesShowThroughTheBodyWhenTheSettingsSaySo) {
    for (const bool hidden : {true, false}) {
        SCOPED_TRACE(hidden ? "hidden edges on" : "hidden edges off");
        Step([&] {
            thelist->FreeList(1);
            thelist->Insert(new BlockClass(Pt3D(1, 1, 0), 2, 2, 2));
            thelist->Insert(new LightClass(kLightDistant, kLightFrom,
                                           Pt3D(-kLightFrom.x, -kLightFrom.y, -kLightFrom.z), 1.0));
            kvoModelRenderProps* props = _FindModelRenProps(1);
            ASSERT_NE(props, nullptr);
            WireframeGeometryRenderProperties* w = props->GetWireframeGeometryRenderProperties();
            w->m_isOn = 1;
            w->m_wireframeIsOn = 0;
            w->m_edgesIsOn = 1;
            w->m_edgesColour = RGB8(255, 0, 0);
            w->m_edgesLineWeight = 4;
            w->m_visibleEdges = 1;
            w->m_hiddenEdges = hidden ? 1 : 0;
            VIEW_SetCurview(1, 7, nullptr);
            curDrawView->UpdateExtents(Pt3D(-4, -3, -10), Pt3D(4, 5, 10));
        });
        Step([] { menuBar->Action(kRenderCommand); });
        Step([&] {
            EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
            const auto at = ShownAt();
            ASSERT_TRUE(at);
            // The bottom corner farthest from the eye, and the middle of its upright edge.
            const Pt3D toEye = curview->eyePt - curview->refPt;
            Pt3D far(0, 0, 0);
            double farthest = 1e300;
            for (const double x : {0.0, 2.0})
                for (const double y : {0.0, 2.0}) {
                    const double d = x * toEye.x + y * toEye.y;
                    if (d < farthest) farthest = d, far = Pt3D(x, y, 1);
                }
            const uint32_t px = at(far);
            const int r = int((px >> 16) & 255), g = int((px >> 8) & 255), b = int(px & 255);
            if (hidden) {
                EXPECT_GT(r, 200) << std::hex << px;
                EXPECT_LT(std::max(g, b), 60) << std::hex << px;
            } else {
                EXPECT_LE(std::max({r, g, b}) - std::min({r, g, b}), 2) << std::hex << px;
            }
        });
        EXPECT_EQ(Run(), 0);
    }
}

// A line light that the light tool put in a pipe is seen as that pipe, in the light's colour;
// a piped child of another kind than the tool's pipe is no shape at all.
TEST_F(PhotoRenderApp, APipedLineLightIsSeenAsItsPipe) {
    struct Case {
        const char* name;
        bool toolsPipe;
    } const cases[] = {{"the tool's pipe", true}, {"another solid", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Step([&] {
            thelist->FreeList(1);
            thelist->Insert(Cube());
            auto* path = new LineClass(Pt3D(-1, 1, 5), Pt3D(3, 1, 5));
            thelist->Insert(path);
            auto* light = new LightClass(kLightLine, 1.0);
            light->Color(RGB8(255, 220, 40));
            const Pt3D pts[2] = {Pt3D(-1, 1, 5), Pt3D(3, 1, 5)};
            light->AssignPts(pts, 2);
            LINK_AddPCLink(path, light, kLightCurveLink, 0, LINK_CLASS_LOOSE);
            thelist->Insert(light);
            SolidClass* tube = nullptr;
            if (c.toolsPipe) {
                tube = new SolidClass;
                tube->m_flags.SetSubType(kSolidPipe);
                tube->data.D1 = 0.4;
                tube->data.D2 = 0.0;
            } else {
                tube = new BlockClass(Pt3D(-1, 0.6, 4.6), 4, 0.8, 0.8);
            }
            tube->m_flags.membership = 1;
            LINK_AddPCLink(light, tube, LINK_SOLID_PIPE, 0, LINK_CLASS_NORMAL);
            thelist->Insert(tube);
            ASSERT_TRUE(tube->Regen());
            VIEW_SetCurview(1, 7, nullptr);
            curDrawView->UpdateExtents(Pt3D(-4, -3, -10), Pt3D(4, 5, 10));
            menuBar->Action(kRenderCommand);
        });
        Step([&] {
            EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
            const auto at = ShownAt();
            ASSERT_TRUE(at);
            // Inside the pipe, well off the light's own line.
            const uint32_t px = at(Pt3D(1, 1, 5.3));
            const bool yellow = int((px >> 16) & 255) > int(px & 255) + 60 &&
                                int((px >> 8) & 255) > int(px & 255) + 60;
            EXPECT_EQ(yellow, c.toolsPipe) << std::hex << px;
        });
        EXPECT_EQ(Run(), 0);
    }
}

// With the wireframe settings' edges on, a block's visible edges are drawn over it in the edge
// colour at their line weight; with them off the same place shows the block's own grey.
TEST_F(PhotoRenderApp, TheBodysEdgesAreDrawnOverTheRenderWhenTheSettingsSaySo) {
    for (const bool edges : {true, false}) {
        SCOPED_TRACE(edges ? "edges on" : "edges off");
        Step([&] {
            thelist->FreeList(1);
            thelist->Insert(new BlockClass(Pt3D(1, 1, 0), 2, 2, 2));
            thelist->Insert(new LightClass(kLightDistant, kLightFrom,
                                           Pt3D(-kLightFrom.x, -kLightFrom.y, -kLightFrom.z), 1.0));
            kvoModelRenderProps* props = _FindModelRenProps(1);
            ASSERT_NE(props, nullptr);
            WireframeGeometryRenderProperties* w = props->GetWireframeGeometryRenderProperties();
            w->m_isOn = 1;
            w->m_wireframeIsOn = 0;
            w->m_edgesIsOn = edges ? 1 : 0;
            w->m_edgesColour = RGB8(255, 0, 0);
            w->m_edgesLineWeight = 4;
            w->m_visibleEdges = 1;
            VIEW_SetCurview(1, 7, nullptr);
            curDrawView->UpdateExtents(Pt3D(-4, -3, -10), Pt3D(4, 5, 10));
        });
        Step([] { menuBar->Action(kRenderCommand); });
        Step([&] {
            EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
            const auto at = ShownAt();
            ASSERT_TRUE(at);
            // The middle of the edge between the top and the side facing -y.
            const uint32_t px = at(Pt3D(1, 0, 2));
            const int r = int((px >> 16) & 255), g = int((px >> 8) & 255), b = int(px & 255);
            if (edges) {
                EXPECT_GT(r, 200) << std::hex << px;
                EXPECT_LT(std::max(g, b), 60) << std::hex << px;
            } else {
                EXPECT_LE(std::max({r, g, b}) - std::min({r, g, b}), 2) << std::hex << px;
            }
        });
        EXPECT_EQ(Run(), 0);
    }
}
