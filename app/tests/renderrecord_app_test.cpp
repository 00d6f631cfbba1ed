// The render commands as the engine sees them: a test engine behind the binding table records
// what each render asks for (the picture's size, its sub-image, the camera, the lights) and
// answers a plain image, so no ray tracer runs.
#include "app/tests/running_app.h"

#include "app/photorenderuio.h"

#include "modeling/cad_entities/curves/line.h"
#include "modeling/display/docwindow.h"
#include "modeling/display/light.h"
#include "modeling/display/renderoptions.h"
#include "modeling/display/view.h"
#include "modeling/macfiles/sys_movie.h"
#include "modeling/macfiles/sys_windows.h"
#include "modeling/macfiles/sys_winmgr.h"
#include "modeling/photorender/engine/li.h"
#include "modeling/photorender/engine/povscene.h"
#include "modeling/photorender/kvoshader.h"
#include "modeling/photorender/renderworld.h"
#include "modeling/ui/menubar.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <cstring>
#include <functional>
#include <vector>

namespace {

// What one render asked of the engine.
struct RecordedRender {
    LiRenderJob job;
    LiCamera camera;
    // Each light's engine type and intensity.
    std::vector<std::pair<std::string, double>> lights;
};

// The test engine: the product binding's shader store, its renders recorded. `during` runs
// inside each render (its number from 1) before the interrupt is asked once.
struct RecordingEngine {
    std::vector<RecordedRender> renders;
    std::function<void(size_t)> during;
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
            wrap.SetShPtr(nullptr, 0);
        }
        self.renders.push_back(r);
        if (self.during) self.during(self.renders.size());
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

} // namespace
